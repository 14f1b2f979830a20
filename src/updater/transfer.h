#pragma once
// One HTTP request at a time to the download area, read in chunks as the update manager and the downloader
// expect: a size request (HEAD, "Content-Length"), a GET read as it arrives, and a cancel. What is held of an
// answer is bounded (the socket waits while the reader is behind), and a read never goes past the size the file
// was announced with: an answer longer than that fails. Every wait spins the event loop in place. Shared by
// `updater` and `retriever`.
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

inline constexpr int kChunkBytes = 1024;  // the unit of the progress texts
inline constexpr int kRequestTimeoutMs = 30000;
// What Qt holds of an answer before it stops reading the socket, and the most one read takes.
inline constexpr qint64 kReadBufferBytes = 1 << 20;
// The most an answer of a file whose size nobody gave may hold.
inline constexpr qint64 kUnannouncedLimitBytes = qint64(1) << 30;
// How often the progress texts are redrawn during a transfer at most.
inline constexpr qint64 kProgressIntervalMs = 250;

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

// Renames a whole fetched file over its final name in one step (an old file of that name is replaced).
bool PutInPlace(const QString& from, const QString& to);

class HttpTransfer : public QObject {
    Q_OBJECT
public:
    explicit HttpTransfer(QObject* parent = nullptr);
    ~HttpTransfer() override;
    // The size the server gives for the file; 0 when it gives none or the request fails.
    qint64 RemoteSize(const QUrl& url);
    // Sends the GET of a file of `size` bytes (0: not known, then at most `limit`); the reads follow.
    void Get(const QUrl& url, qint64 size = 0, qint64 limit = kUnannouncedLimitBytes);
    // All that has arrived, up to kReadBufferBytes, into chunk, waiting at most waitMs for it: chunkData,
    // chunkEmpty (nothing came), chunkComplete (the whole file was read: the answer ended, or the announced size
    // came and nothing after it), chunkFailed (an error, a refused request, an end before the whole file, or an
    // answer longer than the size or the limit).
    int ReadChunk(QByteArray& chunk, int waitMs);
    // The last GET failed for an answer longer than its file.
    bool Overlong() const { return overlong_; }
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
    // Ends the request as failed; gives chunkFailed.
    int Fail(bool overlong);
    QPointer<QNetworkReply> reply_;
    bool finished_ = false;
    bool failed_ = false;
    bool overlong_ = false;
    bool receiving_ = false;  // state 8 told
    qint64 size_ = 0;         // the announced size of the file being read, or 0
    qint64 limit_ = 0;        // the most the answer may hold
    qint64 got_ = 0;          // read so far
    QString error_;
};
