/*
 * Drives the update manager's window from the first look at the connection to the start of the
 * installer. One button does the work: its caption (Connect, Start, Retrieve, Install) is the
 * stage, and MainButtonAction branches on it. The signed version directory fills the package slots
 * in st.pkgs, the ticks choose among them, the retrieval loop downloads one slot after another,
 * and the end is an install list handed to a separate installer process. Waiting runs the event
 * loop, so the user can stop, skip or leave in the middle of a method; ended_ and the flags in
 * st.transfer carry that news back to the waiting code.
 */
#include "updater/onupd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QProcess>
#include <QScreen>

#include <csignal>
#include <sys/stat.h>

#include "game/ai/helpasst.h"
#include "platform/gamefiles.h"
#include "platform/registry.h"
#include "platform/savefile.h"
#include "platform/signature.h"
#include "shell/entry.h"
#include "shell/general.h"
#include "shell/message.h"
#include "ui/helpwindow.h"
#include "updater/versiondir.h"

namespace {
using gamefiles::kInstaller;
using gamefiles::kNewUpdater;
using gamefiles::kUpdater;
const QString kSection = QStringLiteral("Update Manager");
const QString kCrLf = QStringLiteral("\r\n");
// How long a closing game is given to end, and how long the machine is given to come online.
constexpr int kUpdaterHelpTopic = 4400;  // the update manager's help page
constexpr int kCloseWaitMs = 60000;
constexpr int kOnlineWaitMs = 60000;
// 8280 / 15 gives a window 552 pixels wide; the frames, buttons and centred labels are placed from
// this value.
constexpr int kWindowWidth = 8280;  // twips

// Converts form units to pixels at 15 twips a pixel, with integer division: (360, 120, 3495, 255)
// becomes (24, 8, 233, 17).
QRect Twips(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

QLabel* Label(QWidget* parent, const QRect& place, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(parent);
    // Package names and versions come out of the downloaded directory; as plain text, Qt does not
    // interpret markup in them.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align);
    l->setGeometry(place);
    return l;
}

// The folder of the running program file, as opposed to UpdaterFolder, where the downloads and the
// install list go.
QString RunFolder() { return QCoreApplication::applicationDirPath(); }

void SetBold(QLabel* label, bool bold) {
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

}  // namespace

// Root of the manager's working files: the short-lived copy of the directory, the downloads
// folder, the installer module, the install list and the updater2.con marker are addressed from
// here.
QString UpdaterFolder() { return DataFolder(); }

// ---- the progress window

UpdateProgress::UpdateProgress(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Transfer Progress"));
    // The title bar has no close button, so a transfer is ended through Stop or Skip.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(3975 / 15, (1800 + 375 + 150) / 15);
    whatmess = Label(this, Twips(360, 120, 3495, 255));
    Progresslab = Label(this, Twips(360, 360, 3495, 255));
    recmess = Label(this, Twips(480, 840, 3015, 255), Qt::AlignCenter);
    Label4 = Label(this, Twips(600, 1140, 2640, 255));
    Label4->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The moving part of the bar. It lies 30 twips (2 pixels) inside the frame Label4 on each side
    // and starts with no width; SetBar widens it.
    Label5 = Label(this, Twips(630, 1170, 2580, 195), Qt::AlignCenter);
    Label5->setStyleSheet(QStringLiteral("background-color: rgb(0, 192, 0);"));
    Label5->setFixedWidth(0);
    Statuslab = Label(this, Twips(120, 1440, 3735, 255), Qt::AlignCenter);
    cmddownskip = new QPushButton(QStringLiteral("Skip"), this);
    cmddownskip->setGeometry(Twips(240, 1800, 1095, 375));
    // Hidden until OpenProgress finds that another ticked file follows.
    cmddownskip->hide();
    cmddownstop = new QPushButton(QStringLiteral("Stop"), this);
    cmddownstop->setGeometry(Twips(2640, 1800, 1095, 375));
    connect(cmddownstop, &QPushButton::clicked, this, &UpdateProgress::stopPressed);
    connect(cmddownskip, &QPushButton::clicked, this, &UpdateProgress::skipPressed);
}

// The state number is the index into the table, so the order of the texts must not change. State
// 11 is the error: its table entry is empty and the caller's text is shown instead. A number
// outside 0 to 12 leaves the label as it is.
void UpdateProgress::ShowInetState(int state, const QString& error) {
    static const QStringList texts{QString(),
                                   QStringLiteral("Resolving Host"),
                                   QStringLiteral("Host Resolved"),
                                   QStringLiteral("Initiating..."),
                                   QStringLiteral("Connected!"),
                                   QStringLiteral("Requesting..."),
                                   QStringLiteral("Request Sent"),
                                   QStringLiteral("Requesting data..."),
                                   QStringLiteral("Receiving data..."),
                                   QStringLiteral("Stopping..."),
                                   QStringLiteral("Disconnected"),
                                   QString(),
                                   QStringLiteral("Response Completed!")};
    if (state == 11) Progresslab->setText(error);
    else if (state >= 0 && state < texts.size()) Progresslab->setText(texts[state]);
    // Paints at once, since the transfer code may not return to the event loop for a while.
    Progresslab->repaint();
}

// Takes the fraction done and holds it between 0 and 1. The 4 pixels are the inset on both sides:
// the frame is 2640 / 15 = 176 pixels wide, so 1.0 gives 172 and 0.5 gives 86.
void UpdateProgress::SetBar(double fraction) {
    Label5->setFixedWidth(static_cast<int>((Label4->width() - 4) * std::clamp(fraction, 0.0, 1.0)));
}

// ---- the running game, found by its process

qint64 RunningGameProcess(const QString& type) {
    if (type != QLatin1String("tv")) return 0;  // the only title of the maker on this system
    // The game is recognised by the lock it holds on its instance file, not by a process name. No
    // lock file means no running game, and the result is 0; the inode read here is what the lines
    // of /proc/locks are compared with.
    struct stat lock {};
    if (::stat(QFile::encodeName(InstanceLockPath()).constData(), &lock) != 0) return 0;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return 0;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:567 0 EOF": the holder's process and the locked file's inode.
    const QList<QByteArray> lines = locks.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // In the example line f[1] is the lock kind, f[4] the process 1234 and f[5] the place. A
        // process that merely waits for a lock is listed with "->" in second position, so it fails
        // this test and is not taken for the holder.
        if (f.size() < 6 || f[1] != "FLOCK") continue;
        const QList<QByteArray> place = f[5].split(':');
        // The third part of the place is the inode in decimal, 567 in the example; the line counts
        // only when it equals the lock file's.
        if (place.size() != 3 || place[2].toULongLong() != static_cast<qulonglong>(lock.st_ino)) continue;
        const qint64 pid = f[4].toLongLong();
        // Signal 0 sends nothing and just asks whether the process exists and may be signalled.
        // One that has gone, or belongs to another user, is passed over.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0) return pid;
    }
    return 0;
}

// ---- the window

OnUpd::OnUpd() {
    setWindowTitle(QStringLiteral("Velmorand Games Online Update"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("OnUpd"));
    BuildWindow();
    // While the timer runs, the connection is looked at twice a second. OpenConnection and
    // DownloadItem start it; AbortDownload and EndProgram stop it.
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &OnUpd::WatchConnection);
    connect(&inet, &HttpTransfer::stateChanged, this, [this](int state) {
        // The progress window is created at the first download, and size requests also change the
        // transfer's state, so both the flag and the pointer are tested.
        if (st.transfer.progressOpen && progress) progress->ShowInetState(state, inet.ErrorText());
    });
}

OnUpd::~OnUpd() = default;

// Creates the widgets for both faces of the window: the picture with its description, shown first,
// and the item list, which takes the same area once the directory has been read. Qt deletes the
// widgets with their parents.
void OnUpd::BuildWindow() {
    // Wider than the 7080 twips of the form's first design: the desktop's sans serif font needs the room.
    setFixedSize(kWindowWidth / 15, 4890 / 15);
    QFont small(QStringLiteral("MS Sans Serif"), 8);
    setFont(small);
    Picture1 = Label(this, Twips((kWindowWidth - 4965) / 2, 240, 4965, 2790), Qt::AlignCenter);
    // The game's icon: installed beside the program folder, or the source tree's packaging.
    QIcon icon = QIcon::fromTheme(QStringLiteral("net.velmorand.Tavoline"));
    for (const QString& place : {QStringLiteral("/../icons/hicolor/128x128/apps/net.velmorand.Tavoline.png"),
                                 QStringLiteral("/../packaging/icons/hicolor/128x128/apps/net.velmorand.Tavoline.png")}) {
        // A place is tried only while no icon has been found, so the theme's icon wins, then the
        // installed file, then the one in the source tree. With none of them the picture is drawn
        // without an icon.
        if (icon.isNull() && FileExists(ProgramFolder() + place)) icon = QIcon(ProgramFolder() + place);
    }
    QPixmap picture(4965 / 15, 2790 / 15);
    picture.fill(QColor(0, 96, 48));
    {
        // The painter lives in its own block so that it has finished with the pixmap before the
        // label takes it.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        if (!icon.isNull()) p.drawPixmap(picture.width() / 2 - 48, 16, icon.pixmap(96, 96));
        QFont title = font();
        title.setPointSize(16);
        title.setBold(true);
        p.setFont(title);
        p.setPen(QColor(255, 248, 220));
        p.drawText(QRect(0, 120, picture.width(), 40), Qt::AlignCenter, QStringLiteral("Online Update"));
    }
    Picture1->setPixmap(picture);
    desclab = Label(this, Twips((kWindowWidth - 5415) / 2, 3045, 5415, 645), Qt::AlignCenter);
    desclab->setWordWrap(true);

    Frame6 = new QGroupBox(QStringLiteral("Optional Add-Ons"), this);
    Frame6->setGeometry(Twips(120, 390, kWindowWidth - 240, 900));
    Frame3 = new QGroupBox(QStringLiteral("Other Velmorand Games"), this);
    Frame3->setGeometry(Twips(120, 1320, kWindowWidth - 240, 2010));
    // Both frames overlap the picture, so they stay hidden until RetrieveVersionDetails hides the
    // picture and shows them.
    Frame6->hide();
    Frame3->hide();
    // Row i of the label and box arrays belongs to slot i of st.pkgs. Rows 1 and 2 go into the
    // add-ons frame, 4 to 10 into the frame of other games, and 3, the game itself, stands on the
    // window above them. Row 5, for example, gets top 285 + 235 = 520 twips, which is 34 pixels.
    for (int i = 0; i <= 11; ++i) {
        QWidget* parent = this;
        int top = 90;
        int left = 240;  // the top line lines up with the frames' columns
        if (i == 1 || i == 2) {
            parent = Frame6;
            top = i == 1 ? 360 : 600;
            left = 120;
        } else if (i >= 4 && i <= 10) {
            parent = Frame3;
            top = 285 + (i - 4) * 235;
            left = 120;
        }
        lblName[i] = Label(parent, Twips(left, top, 1860, 225), Qt::AlignRight | Qt::AlignVCenter);
        lblBuild[i] = Label(parent, Twips(left + 1920, top, 1230, 225));
        lblSize[i] = Label(parent, Twips(left + 3150, top, 780, 225), Qt::AlignRight | Qt::AlignVCenter);
        lblMess[i] = Label(parent, Twips(left + 4350, top, 3300, 225));
        Check1[i] = new QCheckBox(parent);
        Check1[i]->setGeometry(Twips(left + 4020, top, 300, 225));
        Check1[i]->hide();
        const int index = i;
        connect(Check1[i], &QCheckBox::clicked, this, [this, index] {
            // Qt has already toggled the box when this runs, so the new state is worked out from
            // checkValue_ and written back over it: 0 becomes 1, 1 becomes 0, and a greyed 2
            // becomes 1.
            SetCheckValue(index, checkValue_[index] == 1 ? 0 : 1);
            Check1_Click(index);
        });
        // These two rows exist so that code can address them by index without a special case;
        // RetrievalLoop, for one, ticks row 0 for the self-update.
        if (i == 0 || i == 11) {  // off the visible area, never shown
            for (QWidget* w : {static_cast<QWidget*>(lblName[i]), static_cast<QWidget*>(lblBuild[i]),
                               static_cast<QWidget*>(lblSize[i]), static_cast<QWidget*>(lblMess[i])})
                w->setGeometry(-2000, -2000, 10, 10);
            Check1[i]->setGeometry(-2000, -2000, 10, 10);
        }
    }
    lblName[3]->setText(QStringLiteral("This game"));
    for (QLabel* l : {lblName[3], lblBuild[3], lblSize[3], lblMess[3]}) SetBold(l, true);
    lblName[3]->hide();
    cmdHelp = new QPushButton(QStringLiteral("Help"), this);
    cmdHelp->setGeometry(Twips(480, 3720, 1095, 375));
    // The first caption; Form_Load changes it to "Start" when the machine is already online.
    // MainButtonAction compares these exact words, so a caption changed here must be changed there
    // too.
    cmdMain = new QPushButton(QStringLiteral("Connect"), this);
    cmdMain->setGeometry(Twips((kWindowWidth - 1095) / 2, 3720, 1095, 375));
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setGeometry(Twips(kWindowWidth - 480 - 1095, 3720, 1095, 375));
    connect(cmdHelp, &QPushButton::clicked, this, &OnUpd::cmdHelp_Click);
    connect(cmdMain, &QPushButton::clicked, this, &OnUpd::MainButtonAction);
    connect(cmdExit, &QPushButton::clicked, this, &OnUpd::ExitUpdater);
    Frame1 = new QGroupBox(QStringLiteral("Status"), this);
    QFont bold = Frame1->font();
    bold.setBold(true);
    Frame1->setFont(bold);
    Frame1->setGeometry(Twips(120, 4155, kWindowWidth - 240, 615));
    lblstatus = Label(Frame1, Twips(120, 270, kWindowWidth - 480, 255));
    QFont plain = small;
    plain.setBold(false);
    // The label would otherwise inherit the bold font that the frame uses for its title.
    lblstatus->setFont(plain);
}

// checkValue_ is the record and the box merely shows it. 0 is not chosen, 1 is ticked by the user,
// 2 is a tick set by the program: a needed runtime or a file already fetched. setChecked does not
// emit clicked, so this does not run Check1_Click again.
void OnUpd::SetCheckValue(int index, int value) {
    checkValue_[index] = value;
    // A greyed tick (2) shows as a tick; the box is disabled or greyed by its row.
    Check1[index]->setChecked(value != 0);
}

void OnUpd::SetStatus(const QString& text) {
    lblstatus->setText(text);
    // Painted at once, because a long request often follows the message.
    lblstatus->repaint();
}

QString OnUpd::SlotName(int slot) const { return st.pkgs[slot].name; }

// The common way out, and it does its work once however often it is called. ended_ is set before
// anything else so that a download or wait further down the call stack sees it and returns; main
// ends the event loop on the signal.
void OnUpd::EndProgram() {
    if (ended_) return;
    ended_ = true;
    Timer1.stop();
    inet.Cancel();
    CloseProgress();
    hide();
    emit ended(0);
}

// Prepares the window before it is shown and returns false for an unknown product code, in which
// case main leaves without showing it. "RERUNtv" gives the code "tv" with st.rerun set; plain "tv"
// gives the same product and waits for the user's press.
bool OnUpd::Form_Load(const QString& argument) {
    st.installPath = RegistryRead(QString(), QStringLiteral("DefaultInstallPath"), QString());
    if (st.installPath.isEmpty()) st.installPath = RunFolder();  // installed beside the game
    // The path is kept with a slash at its end, whichever source it came from.
    if (!st.installPath.endsWith(QLatin1Char('/'))) st.installPath += QLatin1Char('/');
    {
        RegistryBatch batch;
        RegistryWrite(kSection, QStringLiteral("VersionNumber"), QStringLiteral("5.0"));
        RegistryWrite(kSection, QStringLiteral("BuildNumber"), QString::number(kOwnBuild));
        RegistryWrite(kSection, QStringLiteral("RunPath"), RunFolder() + QLatin1Char('/'));
        batch.Commit();
    }
    QString code = argument.trimmed();
    if (code.left(5) == QLatin1String("RERUN")) {
        st.rerun = true;
        code = code.mid(5);
    }
    const ProductRow* product = FindProduct(code);
    if (!product) {
        // Nothing has been started yet; with the flag set, a later EndProgram does nothing and
        // emits no signal.
        ended_ = true;
        return false;
    }
    st.productCode = code;
    st.productTitle = product->title;
    st.productStem = product->stem;
    st.productProgram = product->program;
    desclab->setText(QStringLiteral("Online Update will ensure that you have the very latest version of ") +
                     st.productTitle +
                     QStringLiteral(", and will check the status of add-ons and other Velmorand Games."));
    st.windowsVersion = WindowsVersion();
    CheckConnected();
    GoDoEvents();
    // Looks again after the pending events have run; this second answer decides the caption and
    // the status text.
    CheckConnected();
    if (st.connected) {
        SetStatus(QStringLiteral("Internet connection open"));
        cmdMain->setText(QStringLiteral("Start"));
    } else {
        SetStatus(QStringLiteral("Not connected to Internet"));
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Subtracting the window's own centre from the screen's gives the top left corner that
        // centres it.
        move(screen->availableGeometry().center() - rect().center());
    }
    return true;
}

// After a rerun the window presses its own button. The zero timer puts the action behind the show
// event, so the window is up before the long requests start. The action depends on the caption,
// not on the button being visible, so hiding it first does no harm.
void OnUpd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (st.rerun && !activated_) {
        activated_ = true;
        st.rerun = false;
        cmdMain->hide();
        QTimer::singleShot(0, this, &OnUpd::MainButtonAction);
    }
}

void OnUpd::closeEvent(QCloseEvent* event) {
    // Leaving by the title bar removes the same marker as the Exit button. The temporary of a
    // running download is deleted by DownloadItem when it sees ended_.
    KillFile(UpdaterFolder() + QStringLiteral("/updater2.con"));
    event->accept();
    EndProgram();
}

// The Exit button: removes what a running transfer has written so far and the marker, then ends.
// An empty tempFile means that no download has begun.
void OnUpd::ExitUpdater() {
    if (!st.transfer.tempFile.isEmpty()) KillFile(st.transfer.tempFile);
    KillFile(UpdaterFolder() + QStringLiteral("/updater2.con"));
    EndProgram();
}

void OnUpd::cmdHelp_Click() {
    // The game's help window carries the update manager's page.
    if (FileExists(HelpFolder() + QLatin1Char('/') + HelpPageForTopic(kUpdaterHelpTopic))) {
        InstallHelpWindow();
        ShowHelp(kUpdaterHelpTopic);
        return;
    }
    ShowMessage(QStringList{QStringLiteral("Your system is not configured to use ") + st.productTitle +
                                QStringLiteral("'s HTML-based help system."),
                            QString(), QStringLiteral("Either:"),
                            QStringLiteral("        1. Update Microsoft Internet Explorer to version 4.1 or later"),
                            QStringLiteral("or"),
                            QStringLiteral("        2. Download ") + st.productStem +
                                QStringLiteral(".hlp from the Velmorand Games website,"),
                            QStringLiteral("            and place it into filefolder ") + UpdaterFolder() +
                                QStringLiteral(" on your system.")}
                    .join(kCrLf),
                1, QStringLiteral("OK"), {}, {}, {}, 1, st.productTitle + QStringLiteral(" - No Help Facility"));
}

// ---- the connection

void OnUpd::CheckConnected() { st.connected = SystemConnected(); }

// Waits for the system to come online, for a minute at most, looking about every 200 ms. It
// returns nothing: st.connected holds the outcome, and the caller must test ended_, since the
// window can be closed during the wait.
void OnUpd::OpenConnection() {
    Timer1.start();
    if (!st.connected) ResetConnection();
    CheckConnected();
    if (st.connected) return;
    SetStatus(QStringLiteral("Initiating Internet connection..."));
    // No dial-up here: the wait is for the system's own connection, and bounded.
    QElapsedTimer clock;
    clock.start();
    while (!st.connected && clock.elapsed() < kOnlineWaitMs && !ended_) {
        SleepInEvents(200);
        CheckConnected();
    }
}

void OnUpd::ResetConnection() { inet.Cancel(); }

// Ends a size request or download when the connection goes. The reason is set before AbortDownload
// because that method picks its text by it; the download loop learns of the abort through
// stopFlag.
void OnUpd::WatchConnection() {
    CheckConnected();
    if ((st.transfer.sizeRequest || st.transfer.downloading) && !st.connected) {
        st.transfer.abortReason = abortConnectionLost;
        AbortDownload(true);
    }
}

// ---- the main button

void OnUpd::MainButtonAction() {
    if (ended_) return;
    // A copy, since the branches below change the caption while they work.
    const QString caption = cmdMain->text();
    if (caption == QLatin1String("Connect")) {
        SetStatus(QStringLiteral("Connecting to the Internet..."));
        cmdMain->hide();
        OpenConnection();
        // OpenConnection runs events, so the user may have left in the meantime.
        if (ended_) return;
        cmdMain->setText(QStringLiteral("Start"));
        SetStatus(QStringLiteral("Connected to Internet"));
        cmdMain->hide();
        CheckConnected();
        RetrieveVersionDetails();
    } else if (caption == QLatin1String("Start")) {
        cmdMain->hide();
        CheckConnected();
        RetrieveVersionDetails();
    } else if (caption == QLatin1String("Retrieve")) {
        RetrievalLoop();
    } else if (caption == QLatin1String("Install")) {
        Install();
    }
}

// ---- the version directory

void OnUpd::RetrieveVersionDetails() {
    // Fills the list in a fixed order: installed versions first, then the classification, then the
    // sizes, which are asked only for rows whose status calls for them, and last the display,
    // which withdraws rows without a size. The wait cursor is put back on failure as well, as
    // override cursors stack up in Qt.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = ParseVersionDirectory();
    if (read) {
        ReadInstalledVersions(st);
        cmdMain->hide();
        desclab->hide();
        Picture1->hide();
        lblName[3]->show();
        Frame3->show();
        Frame6->show();
        for (int i = 1; i <= kListedSlots; ++i) lblName[i]->setText(st.pkgs[i].name);
        SetStatus(QStringLiteral("Retrieving version details..."));
        ClassifyItems(st);
        GetItemSizes();
        ShowItemStatus();
    }
    QApplication::restoreOverrideCursor();
    // Asked only after the cursor is restored, since it may open a question box and start a
    // download.
    if (read && !ended_) SelfUpdateTest();
}

// Fetches the directory, checks its signature and reads it into st.pkgs. On false DirectoryFailed
// has already told the user and ended the program, so the caller has only to return.
bool OnUpd::ParseVersionDirectory() {
    SetStatus(QStringLiteral("Retrieving version directory (this may take a few moments)..."));
    GoDoEvents();
    const QString file = UpdaterFolder() + QLatin1Char('/') + kDirectoryName;
    KillFile(file);
    KillFile(file + kSignatureSuffix);
    bool ok = false, signedOk = false;
    // The signature is fetched first, at most 1024 bytes of it; without it the directory, limited
    // to 65536 bytes, is not requested.
    const QByteArray sig = inet.FetchSmall(AreaUrl(kDirectoryName + kSignatureSuffix), 1024, ok);
    QByteArray text;
    if (ok) text = inet.FetchSmall(AreaUrl(kDirectoryName), 1 << 16, ok);
    if (ok && WriteFileWhole(file, text) && WriteFileWhole(file + kSignatureSuffix, sig)) {
        signedOk = FileSigned(file, kDirectoryName);  // a directory that is not the maker's is never read
    }
    // The files served only for the signature check and go whatever its result; what is parsed
    // below is the same text still held in memory.
    KillFile(file);
    KillFile(file + kSignatureSuffix);
    if (!signedOk) {
        DirectoryFailed(false);
        return false;
    }
    const QString content = QString::fromUtf8(text).left(kDirectoryMaxChars);
    const DirectoryRead read =
        ReadVersionDirectory(content, st.productTitle, SpeechPackageType(st.windowsVersion), st.pkgs);
    if (read != DirectoryRead::Read) {
        DirectoryFailed(read == DirectoryRead::Closed);
        return false;
    }
    // voiceCount goes in with the places and is taken back after the loop over the slots.
    MarkerPlaces places{UpdaterFolder(), st.installPath, QString(), QString(), st.voiceCount};
    for (PackageSlot& s : st.pkgs) s.installed = IsItemInstalled(s.type, places);
    st.voiceCount = places.voiceCount;
    GoDoEvents();
    st.listedCount = kListedSlots;
    return true;
}

// Tells a download area closed for the moment from one that could not be reached or read, then
// ends the program. The window is hidden first so that the message stands alone.
void OnUpd::DirectoryFailed(bool closed) {
    hide();
    if (closed) {
        ShowMessage(QStringLiteral("The Velmorand Games download area is being updated.") + kCrLf + kCrLf +
                        QStringLiteral("Please try again later."),
                    1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Download Area Closed"));
    } else {
        ShowMessage(QStringLiteral("Could not access the Velmorand Games download area.") + kCrLf + kCrLf +
                        QStringLiteral("Please try again later."),
                    1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Download Area Not Found"));
    }
    EndProgram();
}

qint64 OnUpd::GetRemoteSize(const QString& name) {
    // The flag is up just for the length of the request; by it WatchConnection knows there is
    // something to abort when the connection drops.
    st.transfer.sizeRequest = true;
    const qint64 size = inet.RemoteSize(AreaUrl(name));
    st.transfer.sizeRequest = false;
    return size;
}

void OnUpd::GetItemSizes() {
    for (int i = 1; i <= kListedSlots && !ended_; ++i) {
        PackageSlot& s = st.pkgs[i];
        // Build 0 marks an item that has no release yet; status 10 makes ShowItemStatus write "is
        // coming soon." and offer no box.
        if (s.build == 0) {
            s.status = 10;
            continue;
        }
        // Below 4 nothing is to be fetched, so no request is spent on the row.
        if (s.status < 4) continue;
        s.fullSize = GetRemoteSize(s.folder + s.fullFile);
        if (!s.upgradeFile.isEmpty()) s.upgradeSize = GetRemoteSize(s.folder + s.upgradeFile);
        if (!s.betaFile.isEmpty()) s.betaSize = GetRemoteSize(s.folder + s.betaFile);
        ChooseSize(s);
    }
}

void OnUpd::SetRowColour(int slot, const QColor& colour) {
    for (QLabel* l : {lblName[slot], lblBuild[slot], lblSize[slot], lblMess[slot]}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    }
}

// The names are set afresh first, because the file to fetch depends on the kind chosen for the
// slot. Kilobytes are rounded down: 2560 bytes show as 2 KB.
void OnUpd::ShowItemSize(int slot) {
    SetDownloadNames(st.pkgs[slot], UpdaterFolder());
    lblSize[slot]->setText(QString::number(st.pkgs[slot].chosenSize / 1024) + QStringLiteral(" KB"));
}

// Redraws the listed rows from their slots and clears the ticks, so it also serves to start a new
// choice after an interrupted retrieval.
void OnUpd::ShowItemStatus() {
    int visible = 0;
    lblName[2]->setText(st.pkgs[2].name);
    for (int i = 1; i <= kListedSlots; ++i) {
        PackageSlot& s = st.pkgs[i];
        StatusLook look = StatusOf(s);
        if (s.status == 3 && (s.type == QLatin1String("t5s") || s.type == QLatin1String("mmv") ||
                              s.type == QLatin1String("t4s"))) {
            lblName[i]->setText(QStringLiteral("Speech System"));
            lblBuild[i]->clear();
        }
        // An item that would be offered but whose size is 0 cannot be fetched. It drops to status
        // 0, and the look is read again because it follows from the status: status 6 with size 0
        // ends up without a box.
        if (s.status != 10 && s.status >= 5 && s.chosenSize == 0) {
            s.status = 0;
            look = StatusOf(s);
        }
        SetRowColour(i, look.colour);
        // The speech row had its version cleared above and must stay that way.
        if (lblName[i]->text() != QLatin1String("Speech System")) lblBuild[i]->setText(s.version);
        if (s.status == 10) {
            lblBuild[i]->setText(QStringLiteral("is coming soon."));
        } else if (IsGameType(s.type)) {
            lblBuild[i]->setText(lblBuild[i]->text() + QStringLiteral(" (") + QString::number(s.build) +
                                 QLatin1Char(')'));
        }
        // Only status 5 and above, except 10, gets a box; a row with status 4 had its sizes
        // requested but is not offered.
        if (s.status < 5 || s.status == 10) {
            Check1[i]->hide();
        } else {
            Check1[i]->show();
            SetCheckValue(i, 0);
            Check1[i]->setEnabled(true);
            visible += 1;
            ShowItemSize(i);
        }
        lblMess[i]->setText(look.message);
        SetBold(lblMess[i], i == 3);
    }
    SetStatus(visible == 0 ? QStringLiteral("Nothing to update.") : QStringLiteral("Ready.  Select items to retrieve."));
}

// Works everything out again from all the rows, so it does not matter which box was clicked.
void OnUpd::Check1_Click(int /*index*/) {
    bool noGameTicked = true;
    for (int i = 1; i <= kListedSlots; ++i) {
        if (IsGameType(st.pkgs[i].type) && checkValue_[i] >= 1) noGameTicked = false;
    }
    bool fullGiven = false, anyTicked = false;
    for (int i = 1; i <= kListedSlots; ++i) {
        PackageSlot& s = st.pkgs[i];
        if (checkValue_[i] == 1) anyTicked = true;
        if (!IsGameType(s.type)) continue;
        // When a full copy is needed, one game gets it and the others get upgrades: the first
        // ticked game, or the first game listed while none is ticked. With games in rows 3 and 5
        // both ticked, row 3 is full and row 5 an upgrade; with row 5 alone ticked, row 5 is the
        // full one.
        if ((checkValue_[i] >= 1 || noGameTicked) && !fullGiven && st.needsFull) {
            fullGiven = true;
            s.chosenSize = s.fullSize;
            s.kind = kindFull;
        } else {
            s.chosenSize = s.upgradeSize;
            s.kind = kindUpgrade;
        }
        // Rows with an empty size stay blank. For the others this renews the download names as
        // well, since the kind may have changed.
        if (!lblSize[i]->text().isEmpty()) ShowItemSize(i);
    }
    int runtime = -1;
    bool speech5Ticked = false;
    for (int i = 1; i <= kListedSlots; ++i) {
        if (st.pkgs[i].type == QLatin1String("msi")) runtime = i;
        if (st.pkgs[i].type == QLatin1String("t5s") && checkValue_[i] >= 1) speech5Ticked = true;
    }
    if (runtime > 0) {
        // The runtime is not the user's choice: it is added when the speech package that needs it
        // is ticked and the runtime is not installed, and withdrawn otherwise. Value 2 makes
        // RetrievalLoop fetch it without its counting as a user's tick.
        if (!st.pkgs[runtime].installed && speech5Ticked) {
            SetCheckValue(runtime, 2);
            Check1[runtime]->show();
            ShowItemSize(runtime);
            SetRowColour(runtime, kBlack);
        } else {
            SetCheckValue(runtime, 0);
            Check1[runtime]->hide();
            lblSize[runtime]->clear();
            SetRowColour(runtime, kGrey);
        }
    }
    // The button shows only while the user has ticked something, and its caption sends the next
    // press to RetrievalLoop.
    if (anyTicked) {
        cmdMain->setText(QStringLiteral("Retrieve"));
        cmdMain->show();
    } else {
        cmdMain->hide();
        SetStatus(QStringLiteral("Ready.  Select items to retrieve."));
    }
}

// ---- the retrieval

void OnUpd::RetrievalLoop() {
    cmdMain->hide();
    // Events run during the downloads, so the boxes are locked to keep the choice fixed while the
    // loop reads it.
    for (int i = 1; i <= kListedSlots; ++i) Check1[i]->setEnabled(false);
    st.tickedCount = 0;
    for (int i = 1; i <= kListedSlots; ++i) {
        if (checkValue_[i] == 1) st.tickedCount += 1;
    }
    st.fileIndex = 0;
    st.readyCount = 0;
    // A module that is missing or not the maker's whole file (an interrupted transfer) is fetched again.
    const QString module = UpdaterFolder() + QLatin1Char('/') + kInstaller;
    // The installer is fetched at most once per run, before the first chosen item. A self-update
    // fetches it even if a good copy is there.
    bool installerNeeded = !FileExists(module) || !FileSigned(module, kInstaller) || st.selfUpdate;
    // Ticking slot 0 makes the loop below stop at its first round.
    if (st.selfUpdate) SetCheckValue(0, 1);
    bool interrupted = false;
    for (int i = 0; i <= kListedSlots && !ended_; ++i) {
        if (checkValue_[i] < 1) continue;
        SetStatus(QStringLiteral("Initiating download..."));
        st.fileIndex += 1;
        cmdMain->hide();
        // AbortDownload puts this text back if the transfer fails.
        if (i >= 1) st.pkgs[i].savedMessage = lblMess[i]->text();
        if (st.pkgs[i].type == QLatin1String("upd") || st.selfUpdate || installerNeeded) {
            FetchInstallerModule();
            installerNeeded = false;
        }
        // In a self-update the loop's sole task is the installer module; the new update manager
        // follows after the loop.
        if (st.selfUpdate) {
            interrupted = st.transfer.stopFlag || st.transfer.skipFlag || !st.pkgs[0].ready;
            break;
        }
        // Set after the installer module was fetched, because that download leaves currentSlot at
        // 0.
        st.transfer.currentSlot = i;
        DownloadItem();
        if (ended_) return;
        PackageSlot& s = st.pkgs[i];
        if (s.ready) {
            // A file that arrives clears the mark of an earlier skip: skip the first, receive the
            // second, and the way to "Install" is open.
            interrupted = false;
            SetCheckValue(i, 2);
            Check1[i]->setEnabled(false);
            lblMess[i]->setText(QStringLiteral("Ready for install"));
            SetBold(lblMess[i], true);
            SetRowColour(i, kGreen);
            lblSize[i]->clear();
            st.readyCount += 1;
        } else if (st.transfer.skipFlag) {
            interrupted = true;
            SetStatus(QStringLiteral("Download skipped."));
            SetCheckValue(i, 0);
        } else {
            interrupted = true;
            SetStatus(QStringLiteral("Download stopped."));
            // A stop or a failure ends the queue, while a skip goes on with the next item.
            // Failures land here because AbortDownload was told to stop and left skipFlag alone.
            break;
        }
    }
    if (ended_) return;
    QApplication::restoreOverrideCursor();
    if (interrupted) {
        if (st.selfUpdate) {
            EndProgram();
            return;
        }
        // The choice starts over, but files already fetched remain on disk; if ticked again,
        // DownloadItem accepts them by their signature without another transfer.
        st.readyCount = 0;
        ShowItemStatus();
        SetStatus(QStringLiteral("Download(s) skipped.  Reselect items to download, or Exit."));
        return;
    }
    if (st.selfUpdate) {
        FetchNewUpdater();
        return;
    }
    bool stillTicked = false;
    for (int i = 1; i <= kListedSlots; ++i) {
        if (checkValue_[i] == 1) stillTicked = true;
        // The runtime's box stays locked because it follows the speech package.
        if (st.pkgs[i].type != QLatin1String("msi") && checkValue_[i] != 2) Check1[i]->setEnabled(true);
    }
    if (stillTicked) cmdMain->show();
    if (st.readyCount >= 1) {
        for (int i = 1; i <= kListedSlots; ++i) {
            if (!st.pkgs[i].ready) Check1[i]->hide();
        }
        SetStatus(QStringLiteral("Ready.  Press \"Install\" to continue."));
        cmdMain->setText(QStringLiteral("Install"));
        cmdMain->show();
    }
}

// Downloads one of the manager's own files through slot 0, whose names, size and ready flag it
// overwrites. Old copies must go first, since DownloadItem gives up in slot 0 when the target
// still exists. The outcome is in st.pkgs[0].ready, and currentSlot stays at 0.
void OnUpd::FetchIntoSlot0(const QString& name, const QString& remote, const QString& local) {
    const QString path = UpdaterFolder() + QLatin1Char('/') + local;
    KillFile(path);
    KillFile(path + kSignatureSuffix);
    PackageSlot& s = st.pkgs[0];
    s.name = name;
    s.remoteName = remote;
    s.localPath = path;
    s.ready = false;
    // The signature is made for the name on the server, which can differ from the local one, so
    // that name is kept for the check.
    st.transfer.slot0SignedName = remote;
    s.chosenSize = GetRemoteSize(remote);
    st.transfer.currentSlot = 0;
    DownloadItem();
}

void OnUpd::FetchInstallerModule() { FetchIntoSlot0(QStringLiteral("Installer Module"), kInstaller, kInstaller); }

// The new copy is stored under a name of its own, beside the running program, and the installer
// then takes over.
void OnUpd::FetchNewUpdater() {
    FetchIntoSlot0(QStringLiteral("Online Update"), kUpdater, kNewUpdater);
    const PackageSlot& s = st.pkgs[0];
    if (ended_) return;
    if (!s.ready) {
        // Without a verified new copy the old one would only ask again: say so and stop.
        hide();
        ShowMessage(QStringLiteral("The new Update Manager could not be retrieved.") + kCrLf + kCrLf +
                        QStringLiteral("Please try again later."),
                    1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Velmorand Games Online Update"));
        EndProgram();
        return;
    }
    RunInstaller();
}

void OnUpd::OpenProgress() {
    // The window is created once and reused. Its buttons only raise flags; ReadChunk acts on them
    // when the current read returns.
    if (!progress) {
        progress = new UpdateProgress(this);
        connect(progress, &UpdateProgress::stopPressed, this, [this] { st.transfer.stopFlag = true; });
        connect(progress, &UpdateProgress::skipPressed, this, [this] { st.transfer.skipFlag = true; });
    }
    const int slot = st.transfer.currentSlot;
    progress->whatmess->setText(QStringLiteral("Downloading ") + SlotName(slot) + QStringLiteral("..."));
    // Skip makes sense only with another file to come: shown for file 1 of 3, hidden for 3 of 3
    // and for the manager's own files in slot 0.
    progress->cmddownskip->setVisible(slot >= 1 && st.fileIndex < st.tickedCount);
    progress->cmddownstop->show();
    progress->recmess->clear();
    progress->Statuslab->clear();
    progress->Progresslab->clear();
    progress->SetBar(0);
    progress->move(geometry().center() - progress->rect().center());
    progress->show();
    progress->raise();
    st.transfer.progressOpen = true;
}

void OnUpd::CloseProgress() {
    if (progress) progress->hide();
    st.transfer.progressOpen = false;
}

// Fetches the file of currentSlot; its names and chosenSize must be set beforehand. Success shows
// in s.ready, anything else in stopFlag, skipFlag or ended_. On failure the temporary is deleted.
void OnUpd::DownloadItem() {
    TransferState& t = st.transfer;
    const int slot = t.currentSlot;
    PackageSlot& s = st.pkgs[slot];
    const QString signedName = slot == 0 ? t.slot0SignedName : s.remoteName;
    const QString downloads = UpdaterFolder() + QLatin1Char('/') + gamefiles::kDownloadsFolder;
    QDir().mkpath(downloads);
    if (FileExists(s.localPath)) {
        // A listed package already on disk with a valid signature is taken as it is, which saves
        // repeating a finished download.
        if (slot >= 1 && FileSigned(s.localPath, signedName)) {
            FinishDownload();
            s.ready = true;
            return;
        }
        KillFile(s.localPath);
        KillFile(s.localPath + kSignatureSuffix);
        // FetchIntoSlot0 has just deleted this file, so one that is still there could not be
        // removed; the method returns with ready left false.
        if (slot == 0) return;
    }
    // Every file comes through the temporary and takes its name only whole and signed, so that an interrupted
    // transfer never leaves a part under the final name.
    t.tempFile = downloads + QLatin1Char('/') + gamefiles::kDownloadTemporary;
    // Stop sets no reason of its own, so this is the default; other causes replace it before they
    // call AbortDownload.
    t.abortReason = abortUser;
    Timer1.start();
    t.stopFlag = t.skipFlag = false;
    t.received = 0;
    // -1 means nothing has been drawn yet, so the first redraw is not held back by the interval.
    t.progressShownAt = -1;
    KillFile(t.tempFile);
    // The signature comes first: without one the package is not fetched at all.
    bool ok = false;
    signature_ = inet.FetchSmall(AreaUrl(s.remoteName + kSignatureSuffix), 1024, ok);
    QFile out(t.tempFile);
    // A missing signature and a temporary that cannot be opened end the same way, before any byte
    // of the package is requested.
    if (!ok || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        t.abortReason = abortFailure;
        AbortDownload(true);
        return;
    }
    t.startTime = QDateTime::currentDateTime();
    t.downloading = true;
    const QString quoted = QLatin1Char('"') + s.name + QLatin1Char('"');
    SetStatus(st.tickedCount < 2 ? QStringLiteral("Downloading ") + quoted
                                 : QStringLiteral("Downloading ") + quoted + QStringLiteral(" (") +
                                       QString::number(st.fileIndex) + QStringLiteral(" of ") +
                                       QString::number(st.tickedCount) + QStringLiteral(" files)"));
    inet.Get(AreaUrl(s.remoteName), s.chosenSize, t.unannouncedLimit);
    OpenProgress();
    // The signature is checked over the bytes as they are written.
    SignatureStream check(signedName);
    int empty = 0;
    QByteArray chunk;
    for (;;) {
        int result = ReadChunk(chunk);
        // Events ran inside ReadChunk, so the program may have ended meanwhile; the temporary is
        // closed and removed here.
        if (ended_) {
            out.close();
            KillFile(t.tempFile);
        }
        // For Stop, Skip and a lost connection AbortDownload has already cleaned up, so leaving is
        // enough.
        if (t.stopFlag || t.skipFlag || ended_) return;
        if (result == chunkData) {
            t.received += chunk.size();
            check.Add(chunk);
            // A short write, on a full disk for example, is turned into a failure and handled just
            // below.
            if (out.write(chunk) != chunk.size()) result = chunkFailed;
        }
        if (result == chunkFailed) {
            t.abortReason = st.connected ? abortFailure : abortConnectionLost;
            AbortDownload(true);
            // The closer explanation is set after AbortDownload, which writes a general text of
            // its own.
            if (inet.Overlong()) {
                t.abortText = s.chosenSize > 0
                                  ? QStringLiteral("Retrieval failed: the server sent more than the file's size")
                                  : QStringLiteral("Retrieval failed: the server sent more than a download may hold");
                SetStatus(t.abortText);
            }
            return;
        }
        if (result == chunkEmpty) {
            empty += 1;
            CheckConnected();
            if (!st.connected) {
                t.abortReason = abortConnectionLost;
                AbortDownload(true);
                return;
            }
            // Five empty reads in a row count as too slow. Any data sets the count back, so four
            // empty reads, a chunk and four more go on.
            if (empty >= 5) {
                t.abortReason = abortTooSlow;
                AbortDownload(true);
                return;
            }
            continue;
        }
        if (result == chunkData) {
            empty = 0;
            ShowProgress();
            continue;
        }
        // Complete: the whole file came.
        ShowProgress(true);
        out.close();
        GoDoEvents();
        // Closing flushes the last bytes, so the file's error is looked at only afterwards;
        // together with the signature it decides whether the file is kept.
        const bool written = out.error() == QFileDevice::NoError;
        if (!written || !check.Valid(signature_, ReleasePublicKey())) {
            // Not the maker's file: it is deleted and never offered to the installer.
            t.abortReason = abortFailure;
            AbortDownload(true);
            if (written) {
                t.abortText = QStringLiteral("Retrieval failed: the file is not signed by Velmorand Games");
                SetStatus(t.abortText);
            }
            return;
        }
        // Slot 0 carries programs, which need the right to run; it is given under the temporary
        // name, so the file is executable from the moment it takes its final one.
        if (slot == 0) {
            QFile::setPermissions(t.tempFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        }
        // The signature is stored before the file is moved, so a file under its final name has its
        // signature beside it. If the move fails, the signature goes too.
        if (!WriteFileWhole(s.localPath + kSignatureSuffix, signature_) || !PutInPlace(t.tempFile, s.localPath)) {
            KillFile(s.localPath + kSignatureSuffix);
            t.abortReason = abortFailure;
            AbortDownload(true);
            return;
        }
        s.ready = true;
        FinishDownload();
        return;
    }
}

// Reads one piece, then lets events run so that Stop and Skip are noticed. Either turns the result
// into chunkFailed after the clean-up; testing downloading avoids a second abort when
// WatchConnection was first. A skip passes false, which leaves stopFlag down and the queue alive.
int OnUpd::ReadChunk(QByteArray& chunk) {
    TransferState& t = st.transfer;
    const int result = inet.ReadChunk(chunk, t.chunkWaitMs);
    GoDoEvents();
    if (t.skipFlag || t.stopFlag) {
        if (t.downloading) AbortDownload(t.stopFlag);
        return chunkFailed;
    }
    return result;
}

void OnUpd::ShowProgress(bool last) {
    TransferState& t = st.transfer;
    if (!t.progressOpen || !progress) return;
    // A few redraws a second at most, whatever the rate; the last one always.
    const qint64 now = ProgramMs();
    if (!last && t.progressShownAt >= 0 && now - t.progressShownAt < kProgressIntervalMs) return;
    qint64 size = st.pkgs[t.currentSlot].chosenSize;
    if (size <= 0) size = t.received;  // a server that gave no size: the bar shows what came
    // Nothing is drawn until more than 0.2 percent has come: for 1000000 bytes, not before the
    // count passes 2000. This holds for the last call too.
    if (size <= 0 || t.received <= 0.002 * static_cast<double>(size)) return;
    t.progressShownAt = now;
    const double p = std::min(1.0, static_cast<double>(t.received) / static_cast<double>(size));
    if (st.pkgs[0].type == QLatin1String("upd") || t.currentSlot != 0) {
        progress->recmess->setText(ReceivedText(p, size));
    }
    if (t.received > 1000) {
        progress->Statuslab->setText(TimesText(t.startTime.secsTo(QDateTime::currentDateTime()), p));
        progress->Statuslab->repaint();
    }
    // With 250000 of 1000000 bytes p is 0.25 and the bar is 43 of its 172 pixels wide.
    progress->SetBar(p);
}

// Ends a successful transfer and also the case where the file was already on disk. The timer may
// run on; with downloading false, WatchConnection leaves things alone.
void OnUpd::FinishDownload() {
    CloseProgress();
    const int slot = st.transfer.currentSlot;
    if (slot >= 1) {
        SetStatus(FileExists(st.pkgs[slot].localPath) ? QStringLiteral("File ready")
                                                       : QStringLiteral("Download completed"));
    }
    st.transfer.downloading = false;
}

// Cleans up after a transfer that did not finish; abortReason must be set by then. With stopping
// true it raises stopFlag, which ends the queue in RetrievalLoop; a skip passes false.
void OnUpd::AbortDownload(bool stopping) {
    TransferState& t = st.transfer;
    CloseProgress();
    if (stopping) {
        t.stopFlag = true;
        SetStatus(QStringLiteral("Stopping.  Clearing queue..."));
    }
    t.downloading = false;
    if (!t.tempFile.isEmpty()) KillFile(t.tempFile);
    // The timer stops before the connection is reset, so WatchConnection does not abort a second
    // time.
    Timer1.stop();
    ResetConnection();
    switch (t.abortReason) {
    case abortUser: t.abortText = QStringLiteral("User pressed \"Stop\" button"); break;
    case abortConnectionLost: t.abortText = QStringLiteral("Connection lost"); break;
    case abortTooSlow: t.abortText = QStringLiteral("Response too slow"); break;
    default: t.abortText = QStringLiteral("Retrieval failed"); break;
    }
    SetStatus(t.abortText);
    // The row gets back the message it had before the retrieval; slot 0 has no visible row.
    if (t.currentSlot >= 1) lblMess[t.currentSlot]->setText(st.pkgs[t.currentSlot].savedMessage);
}

// ---- the self-update and the hand-over

void OnUpd::SelfUpdateTest() {
    // Slot 0 holds the directory's entry for the update manager itself. An equal or lower build
    // needs nothing; a higher one must be installed before anything else, and a refusal ends the
    // program.
    PackageSlot& own = st.pkgs[0];
    if (own.build <= kOwnBuild) return;
    for (int i = 1; i <= kListedSlots; ++i) Check1[i]->setEnabled(false);
    const int answer = ShowMessage(QStringLiteral("Update Manager needs to be updated.") + kCrLf + kCrLf +
                                       QStringLiteral("OK to proceed?"),
                                   2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                                   QStringLiteral("Velmorand Games Online Update"));
    if (answer != 1) {
        EndProgram();
        return;
    }
    st.selfUpdate = true;
    // FetchIntoSlot0 will overwrite the names and size in slot 0, so the entry is copied into slot
    // 1 first.
    PackageSlot& one = st.pkgs[1];
    one.name = own.name;
    one.build = own.build;
    one.folder = own.folder;
    one.fullFile = own.fullFile;
    one.type = own.type;
    one.installed = own.installed;
    SetDownloadNames(one, UpdaterFolder());
    one.chosenSize = GetRemoteSize(one.folder + one.fullFile);
    // Setting the caption and calling the action leads straight into RetrievalLoop without a
    // press.
    cmdMain->setText(QStringLiteral("Retrieve"));
    MainButtonAction();
}

// Serves two passes. With closeNow false it only adds the title of a running game to
// st.runningPrograms; with true it asks the game to end and waits up to a minute. False comes back
// only when the game is still running after that; types that are no product, or not running, give
// true.
bool OnUpd::CloseRunningProgram(const QString& type, bool closeNow) {
    const ProductRow* product = FindProduct(type);
    if (!product) return true;
    const qint64 pid = RunningGameProcess(type);
    if (pid == 0) return true;
    if (!closeNow) {
        st.runningPrograms += kCrLf + QStringLiteral("     ") + product->title;
        return true;
    }
    SetStatus(QStringLiteral("Closing down ") + product->title);
    // The game's own orderly end: it saves and writes its exit marker itself.
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    QElapsedTimer clock;
    clock.start();
    while (RunningGameProcess(type) == pid && clock.elapsed() < kCloseWaitMs) SleepInEvents(100);
    // Compared with the process that was signalled, so any other answer counts as closed.
    if (RunningGameProcess(type) != pid) return true;
    ShowMessage(product->title + QStringLiteral(" did not close.") + kCrLf + kCrLf +
                    QStringLiteral("Please close it yourself, then press \"Install\" again."),
                1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Must Close Running Programs"));
    return false;
}

// Names all the running games in one message first, then closes whichever are still open, which
// leaves the user time to close them by hand.
void OnUpd::Install() {
    cmdMain->hide();
    st.runningPrograms.clear();
    for (int i = 1; i <= kListedSlots; ++i) {
        if (st.pkgs[i].ready) CloseRunningProgram(st.pkgs[i].type, false);
    }
    if (!st.runningPrograms.isEmpty()) {
        ShowMessage(QStringLiteral("The following program(s) must be closed now:") + kCrLf + st.runningPrograms +
                        kCrLf + kCrLf + QStringLiteral("You may close them yourself before pressing \"OK\",") +
                        kCrLf + QStringLiteral("otherwise they will be closed automatically."),
                    1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Must Close Running Programs"));
    }
    for (int i = 1; i <= kListedSlots; ++i) {
        if (st.pkgs[i].ready && !CloseRunningProgram(st.pkgs[i].type, true)) {
            // The caption is still "Install", so another press repeats the whole check.
            cmdMain->show();
            return;
        }
    }
    RunInstaller();
}

void OnUpd::RunInstaller() {
    const QString folder = UpdaterFolder();
    const QString list = folder + QLatin1Char('/') + gamefiles::kInstallList;
    const QString installer = folder + QLatin1Char('/') + kInstaller;
    // An old list is removed first, so that none from an earlier run is left if writing the new
    // one fails.
    KillFile(list);
    GoDoEvents();
    const QString text = InstallListText(st, RunFolder() + QLatin1Char('/') + kUpdater);
    hide();
    GoDoEvents();
    // Without a complete list the installer is not started.
    if (text.isEmpty() || !WriteFileWhole(list, text.toUtf8())) {
        ShowMessage(QStringLiteral("The install list could not be written in ") + folder + QLatin1Char('.'), 1,
                    QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Velmorand Games Online Update"));
        EndProgram();
        return;
    }
    // Checked again right before the start, because the module may have been on disk since an
    // earlier run.
    if (FileSigned(installer, kInstaller)) {
        QStringList args;
        if (st.selfUpdate) args << QStringLiteral("nup");
        // Started detached, so that it lives on when this program ends just below; its working
        // folder is the one with the list.
        QProcess::startDetached(installer, args, folder);
    } else {
        // An installer that is not the maker's is never started.
        KillFile(installer);
        KillFile(installer + kSignatureSuffix);
        ShowMessage(QStringLiteral("The installer module is not signed by Velmorand Games and was removed.") + kCrLf +
                        kCrLf + QStringLiteral("Please try again later."),
                    1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Velmorand Games Online Update"));
    }
    EndProgram();
}
