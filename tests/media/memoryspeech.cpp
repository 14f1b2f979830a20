#include "memoryspeech.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

#include "support/childprogram.h"

namespace {
// The samples of a 16-bit mono WAV file's data chunk and its rate; none when it is no such file.
MemorySpeech ReadWav(const QByteArray& wav) {
    MemorySpeech said;
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") return said;
    int rate = 0;
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const QByteArray id = wav.mid(at, 4);
        const qsizetype size = qFromLittleEndian<quint32>(wav.constData() + at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= wav.size()) {
            const auto format = qFromLittleEndian<quint16>(wav.constData() + body);
            const auto channels = qFromLittleEndian<quint16>(wav.constData() + body + 2);
            const auto bits = qFromLittleEndian<quint16>(wav.constData() + body + 14);
            if (format != 1 || channels != 1 || bits != 16) return said;
            rate = int(qFromLittleEndian<quint32>(wav.constData() + body + 4));
        } else if (id == "data") {
            // A program writing to a stream leaves the size open: the data runs to the file's end.
            const qsizetype bytes = std::min(size, wav.size() - body) / 2 * 2;
            said.samples.resize(size_t(bytes / 2));
            std::memcpy(said.samples.data(), wav.constData() + body, size_t(bytes));
            said.rate = rate;
            return said;
        }
        at = body + size + (size & 1);
    }
    return said;
}
}  // namespace

MemorySpeech SayInMemory(const QString& line, const QString& folder) {
    static int made = 0;
    const QString file = folder + QStringLiteral("/line%1.wav").arg(++made);
    fx::ChildProgram espeak;
    // As engine 1 is given a line: plain UTF-8 text (after "--": never read as an option), a pause at its end.
    if (!espeak.Start(QStringLiteral("espeak-ng"),
                      {QStringLiteral("-v"), QStringLiteral("en"), QStringLiteral("-b"), QStringLiteral("1"),
                       QStringLiteral("-w"), file, QStringLiteral("--"), line}) ||
        !espeak.EndsInOrder(0)) {
        ADD_FAILURE() << "espeak-ng did not say " << line.toStdString() << ": " << espeak.Output().toStdString();
        return {};
    }
    QFile wav(file);
    MemorySpeech said = wav.open(QIODevice::ReadOnly) ? ReadWav(wav.readAll()) : MemorySpeech{};
    if (!said.rate) ADD_FAILURE() << "espeak-ng made no 16-bit mono sound of " << line.toStdString();
    return said;
}
