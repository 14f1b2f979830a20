#pragma once
// This process's resident memory (Linux /proc/self/status), for tests that bound what a transfer holds: the
// peak since the watch began, against what was resident when it began.
#include <QByteArray>
#include <QFile>
#include <QRegularExpression>

namespace fx {
// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"); -1 when it cannot be read.
inline qint64 StatusBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB$").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    const auto m = line.match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toLongLong() * 1024 : -1;
}

class ResidentWatch {
public:
    // Resets the peak ("5" into clear_refs) so that it counts from now.
    ResidentWatch() {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        reset_ = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
        clear.close();
        start_ = StatusBytes("VmRSS");
    }
    bool Ready() const { return reset_ && start_ > 0; }
    qint64 Start() const { return start_; }
    // How far the peak has gone above the start.
    qint64 PeakGrowth() const { return StatusBytes("VmHWM") - start_; }

private:
    bool reset_ = false;
    qint64 start_ = -1;
};
}  // namespace fx
