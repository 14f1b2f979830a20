/*
 * Runs one download from start to end in a small progress window: the name is checked against a
 * fixed list, the bytes go to a temporary file, and a signature check decides whether they reach
 * the data folder. Form_Load must accept the name before the window is shown; showing it queues
 * Activate, which runs the whole transfer in one call. That call handles events between chunks, so
 * the button, the close box and the timer act in the middle of it and report through st.cancel and
 * ended_. The ways out meet in EndProgram, whose signal ends the event loop.
 */
#include "retriever/retriever.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "platform/gamefiles.h"
#include "platform/savefile.h"
#include "platform/signature.h"
#include "shell/general.h"
#include "shell/message.h"

namespace {
// Layout units to pixels at 15 to 1, fractions dropped: (120, 180, 3735, 255) becomes (8, 12, 249,
// 17).
QRect Twips(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

QLabel* Label(QWidget* parent, const QRect& place) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(place);
    return l;
}

}  // namespace

const QStringList& RetrievableFiles() {
    static const QStringList files{gamefiles::kUserGuide};
    return files;
}

RetrieverForm::RetrieverForm() {
    setWindowTitle(QStringLiteral("Transfer Progress"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(3975 / 15, 1650 / 15);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    recmess = Label(this, Twips(120, 180, 3735, 255));
    Label4 = Label(this, Twips(720, 480, 2640, 255));
    Label4->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Created after Label4, so it is drawn over that frame; its width is the progress, starting at
    // 0.
    Label5 = Label(this, Twips(750, 510, 2580, 195));
    Label5->setStyleSheet(QStringLiteral("background-color: rgb(0, 192, 0);"));
    Label5->setFixedWidth(0);
    Statuslab = Label(this, Twips(120, 780, 3735, 255));
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setGeometry(Twips(1500, 1140, 1095, 375));
    // Must follow the creation of the labels and the button, since it measures and moves them.
    FitLongestTexts();
    connect(Cancel, &QPushButton::clicked, this, &RetrieverForm::Cancel_Click);
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &RetrieverForm::WatchConnection);
}

// The two text lines run across the window; where the desktop's font needs more room for the longest texts they
// show, the window widens and the bar and the button stay centred.
void RetrieverForm::FitLongestTexts() {
    const QStringList texts{QStringLiteral("UNABLE TO RETRIEVE FILE AT THIS TIME."), ReceivedText(0.99, 99999 * 1024),
                            TimesText(600, 0.1), QStringLiteral("Cancelled - Please Wait...")};
    int need = 0;
    for (const QString& t : texts) need = std::max(need, Statuslab->fontMetrics().horizontalAdvance(t));
    const int margin = recmess->x();
    // Both margins and 8 spare pixels are added to the longest text. With a margin of 8 and a text
    // of 300 the window grows from 265 to 324, and the centred widgets move right by (324 - 265) /
    // 2 = 29.
    const int width = std::max(this->width(), need + 2 * margin + 8);
    if (width == this->width()) return;
    setFixedSize(width, height());
    for (QLabel* line : {recmess, Statuslab}) line->setGeometry(margin, line->y(), width - 2 * margin, line->height());
    const int shift = (width - 3975 / 15) / 2;
    for (QWidget* w : {static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label5), static_cast<QWidget*>(Cancel)})
        w->move(w->x() + shift, w->y());
}

// May be reached several times in one run, for example from the timer and again when the
// interrupted transfer unwinds; ended_ lets the signal out once.
void RetrieverForm::EndProgram() {
    if (ended_) return;
    ended_ = true;
    Timer1.stop();
    inet.Cancel();
    hide();
    emit ended(0);
}

// On false the caller leaves without an event loop, so ended_ is set directly and no signal is
// sent.
bool RetrieverForm::Form_Load(const QString& commandLine) {
    if (commandLine.isEmpty()) {
        ShowMessage(QStringLiteral("Missing filename argument."), 1, QStringLiteral("OK"), {}, {}, {}, 1,
                    QStringLiteral("Transfer Progress"));
        ended_ = true;
        return false;
    }
    QString name = commandLine;
    if (name.startsWith(QLatin1Char('+'))) {
        name = name.mid(1);
        st.openAfter = true;
    }
    // Only a file of the list is fetched: the name never becomes an address or a path of its own.
    if (!RetrievableFiles().contains(name)) {
        ShowMessage(QStringLiteral("\"") + name + QStringLiteral("\" is not a file that can be retrieved."), 1,
                    QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Transfer Progress"));
        ended_ = true;
        return false;
    }
    st.fileName = name;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        // QRect::right() is left + width - 1, hence the + 1 to reach the true edge.
        move(work.right() + 1 - frameGeometry().width(), work.bottom() + 1 - frameGeometry().height());
    }
    return true;
}

void RetrieverForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Queued rather than called, because Activate returns only when the transfer is over and would
    // hold up the show event.
    QTimer::singleShot(0, this, &RetrieverForm::Activate);
}

void RetrieverForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) raise();
}

void RetrieverForm::closeEvent(QCloseEvent* event) {
    if (ended_) {
        event->accept();
        return;
    }
    // The close box counts as the button: a running transfer has to unwind first, and the window
    // goes away in EndProgram.
    event->ignore();
    Cancel_Click();
}

void RetrieverForm::Activate() {
    // The window can be shown more than once. The button text doubles as state: "OK" means the
    // file was unavailable and the message is waiting to be dismissed.
    if (ended_ || running_ || st.fileName.isEmpty() || Cancel->text() == QLatin1String("OK")) return;
    running_ = true;
    raise();
    setWindowTitle(QStringLiteral("Retrieving ") + st.fileName);
    Label5->setFixedWidth(0);
    Timer1.start();
    SystemConnected();
    GoDoEvents();
    recmess->setText(QStringLiteral("Connecting..."));
    st.progressShown = true;
    RetrieveFile();
    running_ = false;
    if (!ended_ && Cancel->text() != QLatin1String("OK")) EndProgram();
}

void RetrieverForm::RetrieveFile() {
    const QString folder = DataFolder();
    st.tempFile = folder + QLatin1Char('/') + gamefiles::kRetrieveTemporary;
    Timer1.start();
    st.cancel = st.downloading = st.sizeRequest = false;
    KillFile(st.tempFile);
    QFile out(st.tempFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        AbortRetrieval(true);
        return;
    }
    st.startTime = QDateTime::currentDateTime();
    st.received = 0;
    st.progressShownAt = -1;
    st.downloading = true;
    st.sizeRequest = true;
    // A size of 0 means the file cannot be had and leads to the message at the end; the signature
    // is then not requested.
    st.size = inet.RemoteSize(AreaUrl(st.fileName));
    st.sizeRequest = false;
    bool signedOk = false;
    const QByteArray signature =
        st.size != 0 ? inet.FetchSmall(AreaUrl(st.fileName + kSignatureSuffix), 1024, signedOk) : QByteArray();
    if (st.size != 0 && !st.cancel && !ended_) {
        if (!signedOk) {
            AbortRetrieval(true);
            return;
        }
        inet.Get(AreaUrl(st.fileName), st.size);
        // The signature is checked over the bytes as they are written.
        SignatureStream check(st.fileName);
        int empty = 0;
        QByteArray chunk;
        for (;;) {
            const int result = inet.ReadChunk(chunk, st.chunkWaitMs);
            GoDoEvents();
            // GoDoEvents may have run Cancel_Click or WatchConnection, so the flags are tested
            // before the chunk is used.
            if (st.cancel || ended_) break;
            if (result == chunkData) {
                empty = 0;
                st.received += chunk.size();
                check.Add(chunk);
                if (out.write(chunk) != chunk.size()) break;
                ShowProgress();
                continue;
            }
            // Four empty reads in a row are tolerated and the fifth gives up; a data chunk resets
            // the count. A lost connection gives up at once.
            if (result == chunkEmpty && SystemConnected() && ++empty < 5) continue;
            if (result != chunkComplete) break;
            ShowProgress(true);
            // Closed before the error test so that buffered bytes are written out and a failure
            // there still counts.
            out.close();
            GoDoEvents();
            const QString target = folder + QLatin1Char('/') + st.fileName;
            const QString fetchedSig = st.tempFile + kSignatureSuffix;
            // The file is put in place and opened only when it is the maker's.
            if (out.error() != QFileDevice::NoError || !WriteFileWhole(fetchedSig, signature) ||
                !check.Valid(signature, ReleasePublicKey())) {
                KillFile(fetchedSig);
                break;
            }
            // The signature goes first; if it cannot be placed, the file already at the target is
            // left as it was.
            if (!PutInPlace(fetchedSig, target + kSignatureSuffix) || !PutInPlace(st.tempFile, target)) break;
            GoDoEvents();
            OpenRetrievedFile(target);
            st.downloading = false;
            return;
        }
        AbortRetrieval(true);
        return;
    }
    if (st.cancel || ended_) {
        AbortRetrieval(true);
        return;
    }
    // Reached only with size 0 and no cancel. The window stays open with this message until the
    // player presses OK.
    out.close();
    KillFile(st.tempFile);
    st.downloading = false;
    recmess->setText(QStringLiteral("UNABLE TO RETRIEVE FILE AT THIS TIME."));
    Statuslab->setText(QStringLiteral("PLEASE TRY AGAIN LATER."));
    Statuslab->move(Statuslab->x(), 700 / 15);
    Label4->hide();
    Label5->hide();
    Cancel->setText(QStringLiteral("OK"));
}

void RetrieverForm::ShowProgress(bool last) {
    if (!st.progressShown || st.size <= 0) return;
    // Nothing is shown for the first 0.2 percent: of 1,000,000 bytes, the first 2000.
    if (st.received <= 0.002 * static_cast<double>(st.size)) return;
    // A few redraws a second at most, whatever the rate; the last one always.
    const qint64 now = ProgramMs();
    if (!last && st.progressShownAt >= 0 && now - st.progressShownAt < kProgressIntervalMs) return;
    st.progressShownAt = now;
    const double p = std::min(1.0, static_cast<double>(st.received) / static_cast<double>(st.size));
    recmess->setText(ReceivedText(p, st.size));
    if (st.received > 1000) {
        Statuslab->setText(TimesText(st.startTime.secsTo(QDateTime::currentDateTime()), p));
        Statuslab->repaint();
    }
    // The 4 pixels keep the bar inside the frame: 176 wide gives 172 when full and 86 at half.
    Label5->setFixedWidth(static_cast<int>((Label4->width() - 4) * p));
}

void RetrieverForm::OpenRetrievedFile(const QString& path) {
    if (st.openAfter) LaunchFile(path);  // a document of the list, checked above
}

// Setting st.cancel also stops a RetrieveFile loop still on the stack when this is called from an
// event.
void RetrieverForm::AbortRetrieval(bool stopping) {
    if (stopping) st.cancel = true;
    st.downloading = false;
    if (!st.tempFile.isEmpty()) {
        KillFile(st.tempFile);
        KillFile(st.tempFile + kSignatureSuffix);
    }
    inet.Cancel();
    EndProgram();
}

void RetrieverForm::Cancel_Click() {
    st.cancel = true;
    if (Cancel->text() == QLatin1String("OK")) {
        AbortRetrieval(true);
        return;
    }
    Statuslab->setText(QStringLiteral("Cancelled - Please Wait..."));
    // While a transfer runs, only the flag is set and RetrieveFile cleans up when it sees it;
    // otherwise nobody would, so it is done here.
    if (!running_) AbortRetrieval(true);
}

// Acts only during the size request or the download, so a lost connection does not close the
// window while the unavailable message is up.
void RetrieverForm::WatchConnection() {
    if ((st.sizeRequest || st.downloading) && !SystemConnected()) AbortRetrieval(true);
}
