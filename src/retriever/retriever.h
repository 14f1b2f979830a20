#pragma once
// `retriever`: fetches one file of a fixed list from the maker's download area into the data folder, checks its
// signature, and with a leading "+" opens it with the desktop's program for its type. One small window shows the
// progress and offers Cancel.
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "updater/transfer.h"

// The files the downloader fetches, each a document: the printable user guide.
const QStringList& RetrievableFiles();

struct RetrieverState {
    QString fileName;
    bool openAfter = false;
    bool cancel = false;
    bool downloading = false;
    bool sizeRequest = false;
    bool progressShown = false;
    qint64 size = 0;
    qint64 received = 0;
    QDateTime startTime;
    QString tempFile;
    // When the progress texts were last drawn (the program's clock, ms), -1 before the first.
    qint64 progressShownAt = -1;
    // How long one read waits before it counts as empty (five in a row end the transfer).
    int chunkWaitMs = 6000;
};

class RetrieverForm : public QDialog {
    Q_OBJECT
public:
    RetrieverForm();
    // Reads the command line's text and places the window; false when the program ends at once.
    bool Form_Load(const QString& commandLine);
    void RetrieveFile();
    void Cancel_Click();
    bool Ended() const { return ended_; }

    RetrieverState st;
    HttpTransfer inet;
    QTimer Timer1;
    QLabel* recmess = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Statuslab = nullptr;
    QPushButton* Cancel = nullptr;

signals:
    void ended(int code);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Activate();
    void FitLongestTexts();
    void AbortRetrieval(bool stopping);
    // The progress texts and bar; `last` draws them whatever the time since the last drawing.
    void ShowProgress(bool last = false);
    void OpenRetrievedFile(const QString& path);
    void WatchConnection();
    void EndProgram();
    bool ended_ = false;
    bool running_ = false;
};
