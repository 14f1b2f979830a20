#pragma once
// One HTTP request at a time to the download area, read in chunks as the update manager and the downloader
// expect: a size request (HEAD, "Content-Length"), a GET taken 1024 bytes at a time, and a cancel. Every wait
// spins the event loop in place. Shared by `updater` and `retriever`.
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

inline constexpr int kChunkBytes = 1024;
inline constexpr int kRequestTimeoutMs = 30000;

// What a read gives.
inline constexpr int chunkFailed = 1;
inline constexpr int chunkEmpty = 2;
inline constexpr int chunkData = 3;
inline constexpr int chunkComplete = 4;

// The progress texts of a transfer: "Received 40% of 120K" and "Time Elapsed: 0:05,  Remaining: 0:07" (the whole
// time taken to the nearest second, halves to even).
QString ReceivedText(double fraction, qint64 size);
QString TimesText(qint64 elapsedSeconds, double fraction);

// The download area's base address (the setting "DownloadArea" of the maker's key), without a trailing "/".
QString DownloadArea();
// The address of a file below it.
QUrl AreaUrl(const QString& name);

// Whether the machine reports a network connection (true when the system cannot tell).
bool SystemConnected();
// test hook: the answer tests give in place of the system's; empty restores it.
void SetConnectedProbe(std::function<bool()> probe);

class HttpTransfer : public QObject {
    Q_OBJECT
public:
    explicit HttpTransfer(QObject* parent = nullptr);
    ~HttpTransfer() override;
    // The size the server gives for the file; 0 when it gives none or the request fails.
    qint64 RemoteSize(const QUrl& url);
    // Sends the GET; the reads follow.
    void Get(const QUrl& url);
    // Up to 1024 bytes into chunk, waiting at most waitMs for them: chunkData, chunkEmpty (nothing came),
    // chunkComplete (the answer has ended whole and all of it was read), chunkFailed (an error, a refused
    // request, or an end before the whole answer).
    int ReadChunk(QByteArray& chunk, int waitMs);
    // Cancels the running request.
    void Cancel();
    bool Executing() const;
    // The last error's text ("Error! 404: Not Found"), for the progress window.
    QString ErrorText() const { return error_; }
    // The whole answer of a small file (the version directory), at most maxBytes; empty on failure.
    QByteArray FetchSmall(const QUrl& url, int maxBytes, bool& ok);

signals:
    // The transfer's state numbers: 5 requesting, 6 request sent, 8 receiving, 11 error, 12 completed.
    void stateChanged(int state);

private:
    bool WaitFor(const std::function<bool()>& done, int ms);
    void Note(QNetworkReply* reply);
    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
    bool finished_ = false;
    bool failed_ = false;
    QString error_;
};
