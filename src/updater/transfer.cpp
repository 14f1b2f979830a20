/*
 * Carries one HTTP request at a time over Qt's asynchronous replies, but through calls that return
 * only when data, an end or a time-out is there. Get resets the counters and sends the request,
 * the reply's signals record its end through Note, and repeated ReadChunk calls hand out the bytes
 * until one gives chunkComplete or chunkFailed. Since a wait spins the event loop, other code can
 * cancel or replace the request in the middle of a read, so a method must look at its reply again
 * after waiting. Free functions beside the class build addresses and progress texts, ask for the
 * network state and rename fetched files.
 */
#include "updater/transfer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/registry.h"
#include "shell/general.h"

namespace {
// test hook: the connection answer tests give
std::function<bool()> connectedProbe;

const QString kDefaultArea = QStringLiteral("https://velmorand.net/download");

// The files as they are: a length the server gives is then the file's own, never that of a compressed answer.
QNetworkRequest Request(const QUrl& url) {
    QNetworkRequest request(url);
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}
}  // namespace

namespace {
// Minutes are not padded and there are no hours: 65 gives "1:05", 3600 gives "60:00".
QString MinSec(qint64 seconds) {
    return QString::number(seconds / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
}  // namespace

// Both figures are cut, not rounded: 0.409 of 123000 bytes reads "Received 40% of 120K".
QString ReceivedText(double fraction, qint64 size) {
    return QStringLiteral("Received ") + QString::number(static_cast<int>(fraction * 100)) + QStringLiteral("% of ") +
           QString::number(size / 1024) + QLatin1Char('K');
}

QString TimesText(qint64 elapsed, double fraction) {
    // The whole time is projected from the share done, so `fraction` must be above 0. 5 s at 0.4
    // give 12.5, rounded to the even 12, and 7 s remain.
    const qint64 total = static_cast<qint64>(std::nearbyint(static_cast<double>(elapsed) / fraction));
    return QStringLiteral("Time Elapsed: ") + MinSec(elapsed) + QStringLiteral(",  Remaining: ") +
           MinSec(std::max<qint64>(0, total - elapsed));
}

QString DownloadArea() {
    // Trailing slashes go because AreaUrl puts its own between the area and the name.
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
    // Without a backend, or with an unknown state, the answer is true. Local or site-only
    // reachability counts as connected too; just Disconnected gives false.
    if (!info || info->reachability() == QNetworkInformation::Reachability::Unknown) return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void SetConnectedProbe(std::function<bool()> probe) { connectedProbe = std::move(probe); }

// A rename works within one file system only, so the fetched file must lie on the same one as its
// final name. On failure an old file there stays as it was.
bool PutInPlace(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

HttpTransfer::HttpTransfer(QObject* parent) : QObject(parent) {
    manager_.setTransferTimeout(kRequestTimeoutMs);
}

HttpTransfer::~HttpTransfer() { Cancel(); }

// The condition is tested before the clock, so one that already holds succeeds even with ms 0.
// Sleeping in slices of at most 50 ms bounds how late a change is noticed.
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
    // No HTTP answer leaves the code at 0, and the text then falls back to Qt's own: "Error! 0: "
    // and the error string.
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
    const QNetworkRequest request = Request(url);
    // A cancel during the wait (the connection watch) takes the reply away.
    QPointer<QNetworkReply> reply = manager_.head(request);
    reply_ = reply;
    // One second more than the manager's own time-out, 31 s against 30 s, so that Qt normally ends
    // the reply first.
    const bool ended = WaitFor([&reply] { return !reply || reply->isFinished(); }, kRequestTimeoutMs + 1000);
    qint64 size = 0;
    if (!reply) return 0;
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (ended && reply->error() == QNetworkReply::NoError && code >= 200 && code <= 299) {
        size = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    }
    // A request started by someone else during the wait must keep its place in reply_.
    if (reply == reply_) reply_ = nullptr;
    reply->abort();
    reply->deleteLater();
    return size < 0 ? 0 : size;
}

void HttpTransfer::Get(const QUrl& url, qint64 size, qint64 limit) {
    Cancel();
    finished_ = failed_ = overlong_ = receiving_ = false;
    error_.clear();
    size_ = std::max<qint64>(0, size);
    // A known size overrides `limit`: size 5000 with limit 100 allows 5000 bytes, size 0 with
    // limit 100 allows 100.
    limit_ = size_ > 0 ? size_ : std::max<qint64>(0, limit);
    got_ = 0;
    QNetworkRequest request = Request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    emit stateChanged(5);
    QNetworkReply* reply = manager_.get(request);
    // Qt stops reading the socket while this much waits unread: memory stays flat whatever the server sends.
    reply->setReadBufferSize(kReadBufferBytes);
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // A late signal of a replaced reply must not mark the current request as finished.
        if (reply == reply_) Note(reply);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply != reply_ || receiving_) return;
        receiving_ = true;
        emit stateChanged(8);
    });
    emit stateChanged(6);
}

int HttpTransfer::Fail(bool overlong) {
    failed_ = true;
    overlong_ = overlong;
    error_ = overlong ? QStringLiteral("Error! The answer is longer than the file")
                      : QStringLiteral("Error! The answer is shorter than the file");
    // Cancel leaves the flags and the error text alone, so they can still be read afterwards; with
    // reply_ empty, further reads give chunkFailed.
    Cancel();
    emit stateChanged(11);
    return chunkFailed;
}

int HttpTransfer::ReadChunk(QByteArray& chunk, int waitMs) {
    chunk.clear();
    QPointer<QNetworkReply> reply = reply_;
    if (!reply) return chunkFailed;
    // Once the announced size is read, the next call still waits for surplus bytes before it
    // reports the end.
    const bool whole = size_ > 0 && got_ >= size_;
    WaitFor([this, &reply] { return !reply || reply != reply_ || reply->bytesAvailable() > 0 || finished_; }, waitMs);
    if (!reply || reply != reply_) return chunkFailed;  // cancelled meanwhile
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (code != 0) {
        if (code < 200 || code > 299) {
            // The body of an error page must never be handed out as file data. Without a body the
            // read goes on until Note has recorded the failure.
            if (reply->bytesAvailable() > 0) return chunkFailed;
        } else if (const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
                   announced.isValid()) {
            // The answer gives its length: one that differs from the file's, or beyond the limit, is refused at once.
            const qint64 length = announced.toLongLong();
            if (size_ > 0 && length != size_) return Fail(length > size_);
            if (length > limit_) return Fail(true);
        }
    }
    // Unread bytes come before the finished flag, since an ended reply can still hold data.
    if (const qint64 available = reply->bytesAvailable(); available > 0) {
        if (got_ >= limit_) return Fail(true);  // more than the file holds
        // With a size of 5000, 4000 read and 3000 waiting, this takes 1000; the next call then
        // finds the surplus and fails.
        chunk = reply->read(std::min({available, kReadBufferBytes, limit_ - got_}));
        got_ += chunk.size();
        return chunkData;
    }
    if (whole) {  // the whole file came, and nothing after it: a server that keeps the answer open is left
        if (!finished_) Cancel();
        return chunkComplete;
    }
    if (!finished_) return chunkEmpty;
    if (failed_) return chunkFailed;
    // An end before the announced size is a broken transfer; without a size, an end at any length
    // counts as complete.
    return size_ > 0 && got_ < size_ ? chunkFailed : chunkComplete;
}

void HttpTransfer::Cancel() {
    if (QNetworkReply* reply = reply_) {
        // Cleared and disconnected before the abort, because abort emits `finished` at once and
        // Note would report a wanted cancel as an error.
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

bool HttpTransfer::Executing() const { return reply_ && !finished_; }

// Each read waits up to 6 s and five empty ones in a row give up, about 30 s of silence; any data
// restarts the count. An answer beyond maxBytes fails as a whole and is not cut short.
QByteArray HttpTransfer::FetchSmall(const QUrl& url, int maxBytes, bool& ok) {
    ok = false;
    Get(url, 0, maxBytes);
    QByteArray all, chunk;
    int empty = 0;
    for (;;) {
        const int got = ReadChunk(chunk, kRequestTimeoutMs / 5);
        if (got == chunkData) {
            empty = 0;
            all += chunk;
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
