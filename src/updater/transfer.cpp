#include "updater/transfer.h"

#include <QElapsedTimer>

#include <cmath>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "platform/registry.h"
#include "shell/general.h"

namespace {
// test hook: the connection answer tests give
std::function<bool()> connectedProbe;

const QString kDefaultArea = QStringLiteral("https://velmorand.net/download");
}  // namespace

namespace {
QString MinSec(qint64 seconds) {
    return QString::number(seconds / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
}  // namespace

QString ReceivedText(double fraction, qint64 size) {
    return QStringLiteral("Received ") + QString::number(static_cast<int>(fraction * 100)) + QStringLiteral("% of ") +
           QString::number(size / 1024) + QLatin1Char('K');
}

QString TimesText(qint64 elapsed, double fraction) {
    const qint64 total = static_cast<qint64>(std::nearbyint(static_cast<double>(elapsed) / fraction));
    return QStringLiteral("Time Elapsed: ") + MinSec(elapsed) + QStringLiteral(",  Remaining: ") +
           MinSec(std::max<qint64>(0, total - elapsed));
}

QString DownloadArea() {
    QString area = RegistryRead(QString(), QStringLiteral("DownloadArea"), kDefaultArea).trimmed();
    while (area.endsWith(QLatin1Char('/'))) area.chop(1);
    return area;
}

QUrl AreaUrl(const QString& name) { return QUrl(DownloadArea() + QLatin1Char('/') + name); }

bool SystemConnected() {
    if (connectedProbe) return connectedProbe();
    static const bool loaded =  // the system's backend, looked for once
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    (void)loaded;
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!info || info->reachability() == QNetworkInformation::Reachability::Unknown) return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void SetConnectedProbe(std::function<bool()> probe) { connectedProbe = std::move(probe); }

HttpTransfer::HttpTransfer(QObject* parent) : QObject(parent) {
    manager_.setTransferTimeout(kRequestTimeoutMs);
}

HttpTransfer::~HttpTransfer() { Cancel(); }

bool HttpTransfer::WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        const qint64 left = ms - clock.elapsed();
        if (left <= 0) return false;
        SleepInEvents(std::min<qint64>(left, 50));
    }
    return true;
}

void HttpTransfer::Note(QNetworkReply* reply) {
    finished_ = true;
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || code < 200 || code > 299) {
        failed_ = true;
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        error_ = QStringLiteral("Error! ") + QString::number(code).trimmed() + QStringLiteral(": ") +
                 (reason.isEmpty() ? reply->errorString() : reason);
        emit stateChanged(11);
    } else {
        emit stateChanged(12);
    }
}

qint64 HttpTransfer::RemoteSize(const QUrl& url) {
    Cancel();
    QNetworkRequest request(url);
    // A cancel during the wait (the connection watch) takes the reply away.
    QPointer<QNetworkReply> reply = manager_.head(request);
    reply_ = reply;
    const bool ended = WaitFor([&reply] { return !reply || reply->isFinished(); }, kRequestTimeoutMs + 1000);
    qint64 size = 0;
    if (!reply) return 0;
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (ended && reply->error() == QNetworkReply::NoError && code >= 200 && code <= 299) {
        size = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    }
    if (reply == reply_) reply_ = nullptr;
    reply->abort();
    reply->deleteLater();
    return size < 0 ? 0 : size;
}

void HttpTransfer::Get(const QUrl& url) {
    Cancel();
    finished_ = failed_ = false;
    error_.clear();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    emit stateChanged(5);
    QNetworkReply* reply = manager_.get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (reply == reply_) Note(reply);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply == reply_) emit stateChanged(8);
    });
    emit stateChanged(6);
}

int HttpTransfer::ReadChunk(QByteArray& chunk, int waitMs) {
    chunk.clear();
    QPointer<QNetworkReply> reply = reply_;
    if (!reply) return chunkFailed;
    WaitFor([this, &reply] { return !reply || reply != reply_ || reply->bytesAvailable() > 0 || finished_; }, waitMs);
    if (!reply || reply != reply_) return chunkFailed;  // cancelled meanwhile
    if (reply->bytesAvailable() > 0) {
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (code != 0 && (code < 200 || code > 299)) return chunkFailed;
        chunk = reply->read(kChunkBytes);
        return chunkData;
    }
    if (!finished_) return chunkEmpty;
    return failed_ ? chunkFailed : chunkComplete;
}

void HttpTransfer::Cancel() {
    if (QNetworkReply* reply = reply_) {
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

bool HttpTransfer::Executing() const { return reply_ && !finished_; }

QByteArray HttpTransfer::FetchSmall(const QUrl& url, int maxBytes, bool& ok) {
    ok = false;
    Get(url);
    QByteArray all, chunk;
    int empty = 0;
    for (;;) {
        const int got = ReadChunk(chunk, kRequestTimeoutMs / 5);
        if (got == chunkData) {
            empty = 0;
            all += chunk;
            if (all.size() > maxBytes) break;  // more than a small file may hold
        } else if (got == chunkComplete) {
            ok = true;
            break;
        } else if (got == chunkFailed || ++empty >= 5) {
            break;
        }
    }
    Cancel();
    return ok ? all : QByteArray();
}
