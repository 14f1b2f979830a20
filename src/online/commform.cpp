/*
 * Runs one online window in three modes set by CommFormSetup: 1 asks for a host's address, 2 lists
 * the forum's waiting hosts, 3 is the chat. Button captions and flags live in commForm and are
 * copied to the widgets, so they can be set with no window loaded. ShowCommForm shows the window,
 * activates it for its mode and holds it in a modal loop; OpenForumWindow shows the forum without
 * that loop. Closing retires the window instead of deleting it. Cancel can be pressed while
 * another click handler is still at work, so handlers leave word for each other in flags such as
 * forum.HostRequestPending.
 */
#include "online/commform.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>

#include "game/moves/tableinputstate.h"
#include "media/sound.h"
#include "online/connect.h"
#include "online/forum.h"
#include "online/onlinesettingsstate.h"
#include "online/hostlist.h"
#include "online/link.h"
#include "online/linksocket.h"
#include "online/locallink.h"
#include "online/online.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/pointers.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "table/tablesurface.h"

// Outlives the window: closing and reloading keep these values, and ResetCommForm puts them back
// to their defaults.
CommFormState commForm;

namespace {
// handle: the loaded window
QPointer<CommForm> loadedForm;
// handle: an unloaded window waiting to be deleted
QPointer<CommForm> retiredForm;

// Twips to one pixel. The divisions are whole-number ones and drop any remainder: 6480 / 15 gives
// 432 pixels, 1700 / 15 gives 113.
constexpr int kTwips = 15;
// The longest chat line the window takes.
constexpr int kMaxChatLine = 200;
// scratch: what the chat window found when it opened (the pointer and the table's input block), given back
// when it closes
int savedPointer = ptNormal;
// scratch: as above
bool savedMouseInhibit = false;

// Gives back what CommForm_Activate saved when the chat opened, so it must follow such an opening.
// The busy flag is set on both sides of SetMousePointer, so that it holds during the call and
// after it, whatever the call does with it.
void RestoreChatInput() {
    tableInput.MouseInhibited = savedMouseInhibit;
    pointers.PointerBusy = true;
    SetMousePointer(savedPointer);
    pointers.PointerBusy = true;
}

// Copies one button's recorded state to its widget. With no window loaded the state just stays in
// commForm until CommFormSetup mirrors all the buttons.
void Mirror(CommButtonId button) {
    if (!loadedForm) return;
    QPushButton* b = loadedForm->Buttons[button];
    b->setText(commForm.Caption[button]);
    b->setEnabled(commForm.Enabled[button]);
    b->setVisible(commForm.Visible[button]);
}
}  // namespace

// Owned by the main window (when there is one): the desktop keeps it over the table as the table's dialog, out of
// the taskbar, and gives it no minimise or maximise button.
CommForm::CommForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    // The design places in twips; the form's own controls are placed in pixels by CommFormSetup.
    setWindowTitle(QStringLiteral("Offline"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setFixedSize(6480 / kTwips, 3705 / kTwips);
    ChatStream = new QGroupBox(QStringLiteral("Message Log"), this);
    QFont bold = ChatStream->font();
    bold.setBold(true);
    ChatStream->setFont(bold);
    ChatStream->setGeometry(120 / kTwips, 120 / kTwips, 6255 / kTwips, 3495 / kTwips);
    QFont plain = ChatStream->font();
    plain.setBold(false);
    // The log box sits in a sunken border of its own, as the system draws a picture box's border.
    auto* border = new QFrame(ChatStream);
    // Kept as a member because CommFormSetup gives the border another size in the forum and chat
    // modes.
    HistBorder = border;
    border->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    border->setGeometry(120 / kTwips, 240 / kTwips, 4815 / kTwips, 3135 / kTwips);
    ConverseHist = new PictureBox(border);
    ConverseHist->setObjectName(QStringLiteral("ConverseHist"));
    ConverseHist->setFont(plain);
    // Two pixels are left free on each side for the border: 321 by 209 outside leaves 317 by 205
    // for the log. CommFormSetup takes off the same 4 when it resizes.
    ConverseHist->setGeometry(2, 2, 4815 / kTwips - 4, 3135 / kTwips - 4);
    ConverseHist->SetBackColor(palette().color(QPalette::Base));
    // The log box doubles as the host list. A click selects by its height alone, and does nothing
    // while the list is empty.
    connect(ConverseHist, &PictureBox::MouseUp, this, [](int, int, double, double y) {
        if (hostList.HostCount >= 1) HostListSelect(y);
    });
    ConverseOut = new QLineEdit(ChatStream);
    ConverseOut->setObjectName(QStringLiteral("ConverseOut"));
    ConverseOut->setFont(plain);
    ConverseOut->setMaxLength(kMaxChatLine);
    ConverseOut->setGeometry(120 / kTwips, 3040 / kTwips, 4815 / kTwips, 285 / kTwips);
    ConverseOut->installEventFilter(this);
    ConverseOut->hide();
    conlab2 = new QLabel(QStringLiteral("Message to Send:"), ChatStream);
    conlab2->setObjectName(QStringLiteral("conlab2"));
    conlab2->setFont(bold);
    conlab2->setGeometry(120 / kTwips, 2800 / kTwips, 1695 / kTwips, 255 / kTwips);
    conlab2->hide();
    HostingIP = new QLineEdit(QStringLiteral("localhost"), this);
    HostingIP->setObjectName(QStringLiteral("HostingIP"));
    HostingIP->setFont(plain);
    HostingIP->setMaxLength(255);
    HostingIP->installEventFilter(this);
    HostingPort = new QLineEdit(this);
    HostingPort->setObjectName(QStringLiteral("HostingPort"));
    HostingPort->setFont(plain);
    // Room for the highest port number, 65535. The text is not checked here; Request_Click hands
    // it on as typed.
    HostingPort->setMaxLength(5);
    hostlab = new QLabel(QStringLiteral("Host's IP Address:"), this);
    hostlab2 = new QLabel(QStringLiteral(" Port:"), this);
    hostlab->setObjectName(QStringLiteral("hostlab"));
    hostlab2->setObjectName(QStringLiteral("hostlab2"));
    for (QLabel* l : {hostlab, hostlab2}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(plain);
    }
    hostlab->setBuddy(HostingIP);
    hostlab2->setBuddy(HostingPort);
    // Taken by button number, so the order must follow CommButtonId.
    const char* names[kCommButtons] = {"Request", "StopDiscon", "ButtButton", "BeHost"};
    for (int b = 0; b < kCommButtons; ++b) {
        // Send and Be A Host are children of the message frame: their positions count from its
        // corner, and they vanish with it in mode 1 whatever their own visible flags say.
        const bool inFrame = b == cbSend || b == cbBeHost;
        Buttons[b] = new QPushButton(inFrame ? static_cast<QWidget*>(ChatStream) : this);
        Buttons[b]->setObjectName(QString::fromLatin1(names[b]));
        Buttons[b]->setFont(plain);
        // A push button in a QDialog is otherwise an auto-default one, and Enter in a text box
        // such as the port's could press it. Enter is handled in eventFilter instead.
        Buttons[b]->setAutoDefault(false);
        Buttons[b]->resize(1095 / kTwips, 375 / kTwips);
    }
    Buttons[cbSend]->move(5040 / kTwips, 360 / kTwips);
    Buttons[cbBeHost]->move(5040 / kTwips, 1080 / kTwips);
    Buttons[cbConnect]->move(344, 128);
    Buttons[cbCancel]->move(344, 205);
    for (int b = 0; b < kCommButtons; ++b) Buttons[b]->raise();
    connect(Buttons[cbConnect], &QPushButton::clicked, this, [] { Request_Click(); });
    connect(Buttons[cbCancel], &QPushButton::clicked, this, [] { StopDiscon_Click(); });
    connect(Buttons[cbSend], &QPushButton::clicked, this, [] { ButtButton_Click(); });
    connect(Buttons[cbBeHost], &QPushButton::clicked, this, [] { BeHost_Click(); });
}

// Watches the address box and the chat line. Enter acts as Connect in the first and as Send in the
// second, and is swallowed there so that the dialog does not see it as well; other events go on to
// their widget.
bool CommForm::eventFilter(QObject* watched, QEvent* event) {
    const bool enter = event->type() == QEvent::KeyPress &&
                       (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    if (watched == HostingIP) {
        if (enter) {
            HostingIP_KeyPress();
            return true;  // Enter is never typed into the box
        }
        // The event is not swallowed: the box still gets the key release after Connect has been
        // enabled.
        if (event->type() == QEvent::KeyRelease) HostingIP_KeyUp();
    } else if (watched == ConverseOut && enter) {
        ButtButton_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Qt reports a loss of activation by the same event, hence the test of isActiveWindow.
// CommFormActive keeps out a window that is not open yet or is already closed.
void CommForm::changeEvent(QEvent* event) {
    // Back from another window of the program (a message box): open and not cancelled again, over the table.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && commForm.CommFormActive) {
        commForm.CommFormCancelled = false;
        CommFormCenter();
    }
    QDialog::changeEvent(event);
}

// The event is refused in every case, so Qt never hides the window by itself; where it is to go,
// CloseCommForm does that along with the state that belongs to it.
void CommForm::closeEvent(QCloseEvent* event) {
    event->ignore();
    // The forum's close box ends the forum's work as Cancel does; any other mode's only closes.
    if (commForm.CommFormMode == 2 || commForm.ForumListMode) {
        // While the program is ending the forum's close box does nothing.
        if (!shell.EndingProgram) StopDiscon_Click();
        return;
    }
    // CloseCommForm asks CommForm_QueryUnload again, but by then CommFormActive is false and the
    // second call returns at once, so the chat's saved input is not restored twice here.
    if (CommForm_QueryUnload()) CloseCommForm();
}

// Esc presses the Cancel button (whatever its caption).
void CommForm::reject() { StopDiscon_Click(); }

// Null when no window is loaded. A loaded one may be hidden, as after the chat's Hide, so a caller
// that needs it on screen must test isVisible too.
CommForm* CommFormWindow() { return loadedForm; }

void SetCommButton(CommButtonId button, CommButtonProp prop, bool on) {
    (prop == buttonEnabled ? commForm.Enabled : commForm.Visible)[button] = on;
    Mirror(button);
}

// Answers from the recorded state, not from the widget: a button can count as visible here while
// its frame or the whole window is hidden.
bool CommButton(CommButtonId button, CommButtonProp prop) {
    return (prop == buttonEnabled ? commForm.Enabled : commForm.Visible)[button];
}

// The caption also decides what a click does: StopDiscon_Click and BeHost_Click compare it with
// fixed words. A changed wording must be changed there too.
void SetCommCaption(CommButtonId button, const QString& caption) {
    commForm.Caption[button] = caption;
    Mirror(button);
}

QString CommCaption(CommButtonId button) { return commForm.Caption[button]; }

PictureBox* LogBox() { return loadedForm ? loadedForm->ConverseHist : nullptr; }

// The recorded lines go even with no window loaded, so that LogLines and the box stay in step. The
// ink returns to black for the next text.
void ClearLogBox() {
    commForm.LogLines.clear();
    if (PictureBox* box = LogBox()) {
        box->ForeColor = Qt::black;
        box->Cls();
        box->Refresh();
    }
}

// Prints text from the current column on, broken at blanks, with the following lines starting at
// that same column. With a width of 317 and a column of 50, each piece has 317 - 50 - 2 = 265 to
// fit in.
void PrintWrapped(PictureBox* box, const QString& text) {
    const int room = box->ScaleWidth() - static_cast<int>(box->CurrentX) - 2;
    QString rest = text;
    while (box->TextWidth(rest) > room && rest.contains(QLatin1Char(' '))) {
        // Looks back from the last blank to the longest piece that fits. When there is none, cut
        // ends at 0 or below and the text goes to the letter-by-letter loop.
        qsizetype cut = rest.lastIndexOf(QLatin1Char(' '));
        while (cut > 0 && box->TextWidth(rest.left(cut)) > room) cut = rest.lastIndexOf(QLatin1Char(' '), cut - 1);
        if (cut <= 0) break;
        // Print ends the line and with it the column, so the column is kept and put back for the
        // next piece.
        const double x = box->CurrentX;
        box->Print(rest.left(cut));
        box->CurrentX = x;
        rest = rest.mid(cut + 1);
    }
    // A word wider than the box goes on in the next line where it reaches the edge.
    while (rest.size() > 1 && box->TextWidth(rest) > room) {
        // At least one letter is printed each time round, so the loop ends even where the room is
        // narrower than a single letter.
        qsizetype fit = rest.size() - 1;
        while (fit > 1 && box->TextWidth(rest.left(fit)) > room) --fit;
        const double x = box->CurrentX;
        box->Print(rest.left(fit));
        box->CurrentX = x;
        rest = rest.mid(fit);
    }
    box->Print(rest);
}

// Text is dropped, not stored, while the window is not active. Code that wants its lines seen must
// set CommFormActive first, as OpenForumWindow does before it fetches the list.
void PrintLogLine(const QString& text) {
    if (!commForm.CommFormActive) return;
    commForm.LogLines << text;
    if (PictureBox* box = LogBox()) {
        PrintWrapped(box, text);
        box->Refresh();
    }
}

void PointToCommButton(CommButtonId button) {
    if (!prefs.AutoDialog || !loadedForm || !loadedForm->isVisible()) return;
    QPushButton* b = loadedForm->Buttons[button];
    QCursor::setPos(b->mapToGlobal(b->rect().center()));
}

// Prepares the window for a mode, loading it if needed, but does not show it. A loaded window is
// reused, so each mode must set again whatever another mode may have moved, resized or hidden. A
// mode outside 1 to 3 is recorded and changes nothing else.
void CommFormSetup(int mode) {
    Guard("Commform:CommFormSetup", [&] {
        commForm.CommFormMode = mode;
        if (mode < 1 || mode > 3) return;
        // A window closed earlier is deleted here, once it is off the screen, and not in
        // CloseCommForm, which may run inside that window's own handlers.
        if (retiredForm && !retiredForm->isVisible()) delete retiredForm.data();
        if (!loadedForm) {
            const TableSurface* surface = TableBoxes();
            loadedForm = new CommForm(surface ? surface->Window : nullptr);
        }
        CommForm& f = *loadedForm;
        commForm.ForumListMode = mode == 2;
        // The window's outer size in twips, less the frame the desktop draws around it.
        const int widths[] = {5400, 6570, 6570};
        const int heights[] = {1700, 4080, 4665};
        // Mode 1 gives 5400 / 15 - 6 = 354 by 1700 / 15 - 28 = 85 pixels. Modes 1 and 3 may
        // enlarge this below, always from this fresh size, so repeated set-ups do not add up.
        f.setFixedSize(widths[mode - 1] / kTwips - 6, heights[mode - 1] / kTwips - 28);
        const bool direct = mode == 1;
        f.ChatStream->setVisible(!direct);
        for (QWidget* w : std::initializer_list<QWidget*>{f.HostingIP, f.HostingPort, f.hostlab, f.hostlab2})
            w->setVisible(direct);
        f.ConverseOut->setVisible(mode == 3);
        f.conlab2->setVisible(mode == 3);
        if (direct) {
            f.setWindowTitle(QStringLiteral("Connect To ") + kProgramTitle + QStringLiteral(" Host (Direct)"));
            // The labels take the room their text needs in the font in use; what stands right of them moves over.
            const int need = std::max(f.hostlab->fontMetrics().horizontalAdvance(f.hostlab->text()),
                                      f.hostlab2->fontMetrics().horizontalAdvance(f.hostlab2->text())) + 4;
            // The design gives the labels 105 pixels. If the wider text needs 130, extra is 25:
            // the window grows to 379 and the address box moves from 120 to 145. A narrower text
            // leaves the design as it is.
            const int extra = std::max(0, need - 1575 / kTwips);
            f.setFixedSize(widths[0] / kTwips - 6 + extra, heights[0] / kTwips - 28);
            f.HostingIP->move(1800 / kTwips + extra, 21);
            f.HostingPort->move(1800 / kTwips + extra, 44);
            f.hostlab->move(120 / kTwips, 23);
            f.hostlab2->move(120 / kTwips, 46);
            f.HostingIP->resize(1935 / kTwips, 285 / kTwips);
            f.HostingPort->resize(1095 / kTwips, 285 / kTwips);
            f.hostlab->resize(1575 / kTwips + extra, 255 / kTwips);
            f.hostlab2->resize(1575 / kTwips + extra, 255 / kTwips);
            f.HostingIP->setText(onlineSettings.OnlineDirectHost);
            f.HostingPort->setText(QString::number(onlineSettings.OnlineIPPort));
            // The flags are written straight to commForm here and in the other modes; the loop at
            // the end brings them to the widgets in one go.
            commForm.Visible[cbConnect] = true;
            // With no stored address Connect starts disabled, and a key released in the address
            // box enables it.
            commForm.Enabled[cbConnect] = !onlineSettings.OnlineDirectHost.isEmpty();
            commForm.Caption[cbConnect] = QStringLiteral("Connect");
            commForm.Caption[cbCancel] = QStringLiteral("Cancel");
            commForm.Enabled[cbCancel] = true;
            commForm.Visible[cbCancel] = true;
            f.Buttons[cbConnect]->move(256 + extra, 18);
            f.Buttons[cbCancel]->move(256 + extra, 53);
        } else if (mode == 2) {
            f.setWindowTitle(kProgramTitle + QStringLiteral(" Online Forum"));
            f.ChatStream->setTitle(QStringLiteral("Players Waiting Online As Hosts"));
            commForm.Visible[cbConnect] = false;
            commForm.Caption[cbCancel] = QStringLiteral("Cancel");
            commForm.Enabled[cbCancel] = true;
            commForm.Visible[cbCancel] = true;
            commForm.Caption[cbSend] = QStringLiteral("Refresh");
            commForm.Visible[cbSend] = false;
            commForm.Visible[cbBeHost] = true;
            // Back to the forum's places, since the other modes move these buttons and the chat
            // also resizes the frame and the log's border.
            f.Buttons[cbConnect]->move(344, 128);
            f.Buttons[cbCancel]->move(344, 205);
            f.Buttons[cbSend]->move(5040 / kTwips, 360 / kTwips);
            f.ChatStream->resize(6255 / kTwips, 3495 / kTwips);
            f.HistBorder->setGeometry(120 / kTwips, 240 / kTwips, 4815 / kTwips, 3135 / kTwips);
        } else {
            f.setWindowTitle(kProgramTitle + QStringLiteral(" - Online Conversation "));
            f.ChatStream->setTitle(QStringLiteral("Message History"));
            commForm.Visible[cbConnect] = false;
            commForm.Caption[cbCancel] = QStringLiteral("Hide");
            commForm.Enabled[cbCancel] = true;
            commForm.Visible[cbCancel] = true;
            commForm.Caption[cbSend] = QStringLiteral("Send");
            commForm.Enabled[cbSend] = true;
            commForm.Visible[cbSend] = true;
            commForm.Visible[cbBeHost] = false;
            // A larger font than the design's: the frame's caption, the label and the line take the height they
            // need, and what stands below them moves down.
            const QFontMetrics boldMetrics(f.ChatStream->font()), lineMetrics(f.ConverseOut->font());
            const int top = std::max(240 / kTwips, boldMetrics.height() + 2) - 240 / kTwips;
            const int label = std::max(0, boldMetrics.height() - 255 / kTwips);
            const int line = std::max(0, lineMetrics.height() + 4 - 285 / kTwips);
            const int down = top + label + line;
            f.setFixedSize(f.width(), f.height() + down);
            f.ChatStream->resize(6255 / kTwips, 3495 / kTwips + down);
            f.Buttons[cbCancel]->move(344, 248 + down);
            // Half of the line's own growth keeps the button level with the middle of the taller
            // input line.
            f.Buttons[cbSend]->move(5040 / kTwips, 2960 / kTwips + top + label + line / 2);
            f.conlab2->setGeometry(120 / kTwips, 2800 / kTwips + top,
                                   std::max(1695 / kTwips, f.conlab2->fontMetrics().horizontalAdvance(f.conlab2->text()) + 4),
                                   255 / kTwips + label);
            f.ConverseOut->setGeometry(120 / kTwips, 3040 / kTwips + top + label, 4815 / kTwips, 285 / kTwips + line);
            f.HistBorder->setGeometry(120 / kTwips, 240 / kTwips + top, 6015 / kTwips, 2430 / kTwips);
        }
        f.ConverseHist->resize(f.HistBorder->width() - 4, f.HistBorder->height() - 4);
        // Must come last, after the mode's captions and flags are all set.
        for (int b = 0; b < kCommButtons; ++b) Mirror(static_cast<CommButtonId>(b));
    }, mode);
}

void CommFormCenter() {
    Guard("Commform:CommFormCenter", [] {
        if (loadedForm) PlaceDialogOverTable(*loadedForm, false);
    });
}

// Starts the work of the mode once the window is on screen. The active flag is set before the
// mode's own steps because PrintLogLine drops text without it.
void CommForm_Activate() {
    Guard("Commform:Form_Activate", [] {
        if (!loadedForm) return;
        if (statusbar.HilitedButton == statusbar.ButtonCount) ClearButtonHilite();
        commForm.CommFormCancelled = false;
        commForm.CommFormActive = true;
        CommFormCenter();
        loadedForm->ConverseHist->ForeColor = Qt::black;
        switch (commForm.CommFormMode) {
        case 1:
            SpeakOut(0, QStringLiteral("Direct connect to host"));
            PointToCommButton(cbConnect);
            break;
        case 2:
            // The forum is scanned on the first activation only, for as long as ForumScanned stays
            // set; OpenForumWindow sets it too, having fetched the list itself.
            if (!commForm.ForumScanned) {
                SpeakOut(0, QStringLiteral("Connecting to online forum"));
                hostList.SelectedHost = 0;
                commForm.GuestConnectMode = 0;
                SetCommButton(cbBeHost, buttonVisible, false);
                PrintLogLine(QStringLiteral("Scanning Online Forum for waiting host partners:"));
                PointToCommButton(cbSend);
                GoDoEvents();
                FTPGetHostList(true);
            }
            commForm.ForumScanned = true;
            break;
        case 3:
            SpeakOut(0, QStringLiteral("Chat window open"));
            // Saved before the lines below change them, for RestoreChatInput. A lastApplied of 0
            // falls back to the normal pointer. The table's input block is lifted while the chat
            // is open.
            savedPointer = pointers.lastApplied ? pointers.lastApplied : ptNormal;
            savedMouseInhibit = tableInput.MouseInhibited;
            tableInput.MouseInhibited = false;
            pointers.PointerBusy = true;
            SetMousePointer(ptNormal);
            pointers.PointerBusy = true;
            GoDoEvents();
            ChatShow();
            PointToCommButton(cbSend);
            // Tested again because GoDoEvents, here and inside ChatShow, may have let a handler
            // close the window.
            if (loadedForm) loadedForm->ConverseOut->setFocus();
            break;
        default: break;
        }
    });
}

void ShowCommForm() {
    Guard("Commform:ShowCommForm", [] {
        if (!loadedForm) return;
        // A copy of its own: closing sets loadedForm to null, while this pointer still tells
        // whether the window exists and turns null by itself when it is deleted.
        QPointer<CommForm> form = loadedForm;
        form->setModal(true);
        form->show();
        CommForm_Activate();
        // A step of the activation (the forum's scan, a failed look-up) may have closed it already.
        if (form && form->isVisible()) ExecModal(*form);
    });
}

// Tells whether the window may close, and undoes its hold on pointer and input if it was active.
// It refuses while the program is ending; for a window that is not active it agrees and changes
// nothing.
bool CommForm_QueryUnload() {
    return GuardOr("Commform:Form_QueryUnload", true, [] {
        if (shell.EndingProgram) return false;
        if (!commForm.CommFormActive) return true;
        if (commForm.CommFormMode == 3) RestoreChatInput();
        commForm.CommFormCancelled = true;
        SetMousePointer(ptNormal);
        commForm.CommFormActive = false;
        return true;
    });
}

// Shows the forum and returns with the window still open. CommForm_Activate is not called, so the
// flags it would set are set here, before the list is fetched.
void OpenForumWindow() {
    Guard("Commform:OpenForumWindow", [] {
        CommFormSetup(2);
        commForm.CommFormCancelled = false;
        commForm.CommFormActive = true;
        loadedForm->show();
        FTPGetHostList(false);
        commForm.ForumScanned = true;
    });
}

// From here on LogBox and CommFormWindow give null, so callers further up the stack must test
// loadedForm again before they use it.
void CloseCommForm() {
    CommForm_QueryUnload();
    commForm.CommFormActive = false;
    commForm.ForumListMode = false;
    if (!loadedForm) return;
    // Unloaded: hidden now, deleted by the next loading, since its own modal show may still be on the stack.
    loadedForm->hide();
    // There is room for one retired window, so an earlier one goes before its pointer is
    // overwritten.
    delete retiredForm.data();
    retiredForm = loadedForm;
    loadedForm = nullptr;
}

// Serves the button, Esc and the forum's close box. The caption chooses the action: Cancel gives
// up a connection or closes the window, Withdraw ends the hosting but keeps the window, and
// anything else, such as Hide, just hides it.
void StopDiscon_Click() {
    Guard("Commform:StopDiscon_Click", [] {
        const QString caption = commForm.Caption[cbCancel];
        if (caption == QLatin1String("Cancel")) {
            if (commForm.GuestConnectMode == 3) {
                // The connection to a listed host is given up; the window stays with the forum listed afresh.
                SetCommButton(cbCancel, buttonEnabled, false);
                commForm.GuestConnectMode = 2;
                FTPGetHostList(true);
                return;
            }
            SetCommButton(cbCancel, buttonEnabled, false);
            commForm.CommFormCancelled = true;
            ClearLogBox();
            if (PictureBox* box = LogBox()) box->ForeColor = QColor(0, 0, 255);
            PrintLogLine(QStringLiteral("Cancelling forum interaction.  This make take a brief moment."));
            SetMousePointer(ptNormal);
            // Be A Host still setting up, or no hosting at all: what was announced goes (a posting under way is
            // answered first, so nothing is left behind), and the forum session ends.
            const bool settingUp = forum.HostRequestPending;
            // Cleared before the window closes: a BeHost_Click still waiting in ConnectAsHost
            // finds it false on return and takes the hosting back.
            forum.HostRequestPending = false;
            // A host that is fully set up keeps its forum session when the window is cancelled;
            // the session ends for a player who does not host or whose set-up is not finished.
            if (localLink.LocalLinkActive && (!onlineLink.Hosting || settingUp)) FTPClose();
            CloseCommForm();
        } else if (caption == QLatin1String("Withdraw")) {
            // The waiting host leaves the forum: its announcement goes, and nothing listens any more.
            SetCommButton(cbBeHost, buttonVisible, false);
            // The announcement is withdrawn before the listening stops, so that the forum does not
            // go on offering a host that no longer answers.
            FTPRemoveHost(forum.OwnHostFile);
            onlineLink.Hosting = false;
            RunHostWaitingTimer(false);
            IPClose();
            if (linkHooks.checkOnlineButtons) linkHooks.checkOnlineButtons();
            FTPGetHostList(false);
            SetButtonPositions();
            RedrawStatusBar(true);
            SetMousePointer(ptNormal);
        } else {
            // The window stays loaded, and the next CommFormSetup uses it again.
            if (commForm.CommFormMode == 3) RestoreChatInput();
            if (loadedForm) loadedForm->hide();
        }
    });
}

// Connects as a guest: in the forum to the selected entry, by its host file and with no port; in
// mode 1 to the address and port as typed. GuestConnectMode notes which, 2 or 1.
void Request_Click() {
    Guard("Commform:Request_Click", [] {
        if (commForm.CommFormMode == 2) {
            // Hosts count from 1, and 0 means that none is selected.
            if (hostList.SelectedHost < 1) return;
            commForm.GuestConnectMode = 2;
            SetCommButton(cbConnect, buttonVisible, false);
            SetCommButton(cbSend, buttonVisible, false);
            SetCommButton(cbBeHost, buttonVisible, false);
            ConnectAsGuest(hostList.HostFiles[hostList.SelectedHost], QString());
            return;
        }
        if (!loadedForm) return;
        commForm.GuestConnectMode = 1;
        SetMousePointer(ptWaiting);
        // Hidden for the length of the attempt, which also stops Enter in the address box, since
        // HostingIP_KeyPress asks whether Connect is visible.
        SetCommButton(cbConnect, buttonVisible, false);
        ConnectAsGuest(loadedForm->HostingIP->text(), loadedForm->HostingPort->text());
        // An attempt that came to nothing with the window still up: the player may correct the address.
        if (loadedForm && loadedForm->isVisible() && GameSocket().State() != sckConnected)
            SetCommButton(cbConnect, buttonVisible, true);
    });
}

void BeHost_Click() {
    Guard("Commform:BeHost_Click", [] {
        // The player already waits as a host: the window goes, and the hosting is left running.
        if (commForm.Caption[cbBeHost] == QLatin1String("Hide")) {
            SpeakOut(1, QStringLiteral("You are waiting online."));
            if (CommForm_QueryUnload()) CloseCommForm();
            return;
        }
        // Set before ConnectAsHost, so that a Cancel pressed during the set-up can clear it. Still
        // true afterwards means that nobody cancelled.
        forum.HostRequestPending = true;
        commForm.HostConnectMode = 2;
        SetCommButton(cbBeHost, buttonVisible, false);
        SetCommButton(cbSend, buttonVisible, false);
        ConnectAsHost();
        if (!forum.HostRequestPending) {
            // Cancelled during the set-up: nothing is announced (the Cancel removed it from an FTP forum; a shared
            // folder has no session to end) and nothing listens.
            if (!forum.OwnHostFile.isEmpty()) FTPRemoveHost(forum.OwnHostFile);
            // The socket is asked as well as the flag, since the set-up may have been stopped when
            // only one of them was in place.
            if (onlineLink.Hosting || GameSocket().State() == sckListening) {
                RunHostWaitingTimer(false);
                IPClose();
            }
            onlineLink.Hosting = false;
            if (linkHooks.checkOnlineButtons) linkHooks.checkOnlineButtons();
            SetButtonPositions();
            RedrawStatusBar(true);
            SetMousePointer(ptNormal);
        }
        forum.HostRequestPending = false;
    });
}

// Refresh in the forum, Send in the chat. After a refresh the pointer goes to Connect if there is
// a host to choose, otherwise to Be A Host.
void ButtButton_Click() {
    Guard("Commform:ButtButton_Click", [] {
        if (commForm.CommFormMode == 2 || commForm.ForumListMode) {
            FTPGetHostList(false);
            PointToCommButton(hostList.HostCount >= 1 ? cbConnect : cbBeHost);
            return;
        }
        if (!loadedForm) return;
        const QString line = loadedForm->ConverseOut->text();
        if (line.isEmpty()) return;
        // The result is not needed: a line that did not go is marked in the history, so the input
        // box is cleared either way.
        ChatSendLine(line);
        if (loadedForm) loadedForm->ConverseOut->clear();
    });
}

// Enter counts as Connect only when the button itself could be clicked.
void HostingIP_KeyPress() {
    Guard("Commform:HostingIP_KeyPress", [] {
        if (CommButton(cbConnect, buttonEnabled) && CommButton(cbConnect, buttonVisible)) Request_Click();
    });
}

void HostingIP_KeyUp() { SetCommButton(cbConnect, buttonEnabled, true); }

// Deletes the windows at once, where CloseCommForm waits. It must not be called from a handler of
// the window or while its modal loop is running.
void ResetCommForm() {
    delete retiredForm.data();
    if (loadedForm) delete loadedForm.data();
    loadedForm = nullptr;
    commForm = {};
}
