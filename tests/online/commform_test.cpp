// The online window: each mode's layout, its buttons and boxes, and how it closes.
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "forum_fixture.h"
#include "online/onlinesettingsstate.h"
#include "game/moves/tableinputstate.h"
#include "online/connect.h"
#include "online/linksocket.h"
#include "online/online.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "rawpeer.h"
#include "shell/entrystate.h"
#include "ui/mainwindow.h"

namespace {
// One row of a layout table. The shown flag is checked for every row, while an empty place or an
// empty caption leaves out just that one check.
struct Placed {
    const char* name;
    bool shown;
    QRect place;  // an empty rectangle: only whether it shows
    // Compared only when not empty. It must not be null, since the test reads its first character.
    const char* caption;
};

// What one mode should look like. The client size is the one before any widening for label text,
// which the test adds for mode 1.
struct ModeLayout {
    int mode;
    const char* title;
    QSize client;
    std::vector<Placed> controls;
};

// Finds a control by its Qt object name at any depth below the form. A name that matches nothing
// gives null, so the caller asserts before using the result.
QWidget* Control(CommForm& form, const char* name) { return form.findChild<QWidget*>(QString::fromLatin1(name)); }

// For a line edit this is the text typed in it, which lets the layout table check the stored
// address and port like captions. Any other kind of widget gives an empty string.
QString CaptionOf(QWidget* w) {
    if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return {};
}

// Sends the press and the release straight to the widget, so it needs no keyboard focus. Both are
// handled before this returns, and the result can be checked on the next line.
void PressKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}
}  // namespace

class OnlineWindow : public ForumFixture {
protected:
    // The flag is shared by the whole program and keeps the window from closing while it is set,
    // so it is cleared before the base fixture takes things down.
    void TearDown() override {
        shell.EndingProgram = false;
        ForumFixture::TearDown();
    }
};

TEST_F(OnlineWindow, EachModeIsLaidOutWithinTheWindow) {
    onlineSettings.OnlineDirectHost = "gamebox.local";
    onlineSettings.OnlineIPPort = 54321;
    const ModeLayout modes[] = {
        {1, "Connect To Rev Orari Host (Direct)", {354, 85},
         {{"HostingIP", true, {120, 21, 129, 19}, "gamebox.local"},
          {"HostingPort", true, {120, 44, 73, 19}, "54321"},
          {"Request", true, {256, 18, 73, 25}, "Connect"},
          {"StopDiscon", true, {256, 53, 73, 25}, "Cancel"},
          {"hostlab", true, {}, "Host's IP Address:"}}},
        {2, "Rev Orari Online Forum", {432, 244},
         {{"HostingIP", false, {}, ""}, {"Request", false, {344, 128, 73, 25}, "Connect"},
          {"StopDiscon", true, {344, 205, 73, 25}, "Cancel"}, {"ButtButton", false, {}, "Refresh"},
          {"BeHost", true, {}, "Be A Host"}, {"ConverseOut", false, {}, ""}}},
        {3, "Rev Orari - Online Conversation ", {432, 283},
         {{"HostingIP", false, {}, ""}, {"Request", false, {}, "Connect"},
          {"StopDiscon", true, {344, 248, 73, 25}, "Hide"}, {"ButtButton", true, {}, "Send"},
          {"BeHost", false, {}, "Be A Host"}, {"ConverseOut", true, {}, ""}, {"conlab2", true, {}, "Message to Send:"}}},
    };
    // The window goes from mode to mode without being closed in between. Mode 3 must stay last,
    // because the history box checks after the loop look at whatever mode was left standing.
    for (const ModeLayout& m : modes) {
        CommFormSetup(m.mode);
        CommForm& form = *CommFormWindow();
        EXPECT_EQ(commForm.CommFormMode, m.mode);
        EXPECT_EQ(form.windowTitle(), m.title) << m.mode;
        // The direct mode's labels take the width their text needs; what stands right of them moves over.
        const int dx = m.mode == 1 ? form.hostlab->width() - 105 : 0;
        EXPECT_GE(dx, 0);
        // If the label came out 130 wide, dx would be 25 and the direct window 379 by 85. In the
        // other modes dx is 0 and the size must match exactly.
        EXPECT_EQ(form.size(), m.client + QSize(dx, 0)) << m.mode;
        // isHidden reads the control's own state, so the answer does not depend on the form being
        // on screen, as isVisible would.
        EXPECT_EQ(!form.ChatStream->isHidden(), m.mode != 1) << m.mode;
        const QRect inside(QPoint(0, 0), form.size());
        for (const Placed& c : m.controls) {
            QWidget* w = Control(form, c.name);
            ASSERT_NE(w, nullptr) << c.name;
            EXPECT_EQ(!w->isHidden(), c.shown) << m.mode << " " << c.name;
            // geometry() counts from the parent's corner, so a control inside a frame cannot be
            // compared with a place given on the form.
            if (!c.place.isEmpty() && w->parentWidget() == &form) {
                // Only controls starting at 120 or further right shift by dx: with dx 25 the
                // address box stands at 145 and Connect at 281.
                EXPECT_EQ(w->geometry(), c.place.translated(c.place.left() >= 120 ? dx : 0, 0)) << m.mode << " " << c.name;
            }
            if (*c.caption) {
                EXPECT_EQ(CaptionOf(w), c.caption) << m.mode << " " << c.name;
            }
            if (!c.shown) continue;
            // A label's text fits it; nothing shown is cut off by the window's edge.
            if (auto* l = qobject_cast<QLabel*>(w)) {
                EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << m.mode << " " << c.name;
            }
            // Mapped to the form's coordinates, so that controls nested in a frame are measured
            // against the window's edge too.
            const QRect onForm(w->mapTo(&form, QPoint(0, 0)), w->size());
            EXPECT_TRUE(inside.contains(onForm)) << m.mode << " " << c.name;
        }
    }
    // The chat mode's history box fits inside its frame, above the line to send.
    CommForm& form = *CommFormWindow();
    // The division is exact: 6015 / 15 is 401, less 4 leaves 397 pixels.
    EXPECT_EQ(form.ConverseHist->width(), 6015 / 15 - 4);
    EXPECT_TRUE(form.ChatStream->rect().contains(form.HistBorder->geometry()));
    EXPECT_LT(form.HistBorder->geometry().bottom(), form.conlab2->geometry().top());
}

TEST_F(OnlineWindow, ADialogOfTheMainWindowStandingOverIt) {
    MainForm main;
    main.setGeometry(100, 80, 800, 600);
    main.show();
    for (int mode : {1, 2, 3}) {
        CommFormSetup(mode);
        CommForm& form = *CommFormWindow();
        // Owned by the main window, so the desktop keeps it over the table and out of the taskbar; a fixed
        // dialog frame: no minimise or maximise button, whatever the desktop's defaults.
        EXPECT_EQ(form.parentWidget(), &main) << mode;
        const Qt::WindowFlags flags = form.windowFlags();
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << mode;
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint) << mode;
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint) << mode;
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint) << mode;
        form.show();
        CommFormCenter();
        // Centred across the main window, 10 pixels below its middle.
        const QRect m = main.frameGeometry(), f = form.frameGeometry();
        // Without window borders, the forum mode's 432 by 244 window lands at left 100 + (800 -
        // 432) / 2 = 284 and top 80 + (600 - 244) / 2 + 10 = 268.
        EXPECT_EQ(f.left(), m.left() + (m.width() - f.width()) / 2) << mode;
        EXPECT_EQ(f.top(), m.top() + (m.height() - f.height()) / 2 + 10) << mode;
        form.hide();
    }
    // The form is a child of the local main window and Qt deletes children with their parent, so
    // it is closed while its owner still exists.
    CloseCommForm();
}

TEST_F(OnlineWindow, TheAddressBoxAndConnect) {
    // Cleared before the setup, which fills the address box from this setting.
    onlineSettings.OnlineDirectHost.clear();
    CommFormSetup(1);
    CommForm& form = *CommFormWindow();
    form.show();
    CommForm_Activate();
    EXPECT_TRUE(commForm.CommFormActive);
    // No stored address: Connect waits for a key in the address box.
    EXPECT_FALSE(form.Buttons[cbConnect]->isEnabled());
    // While Connect is disabled, Enter neither tries a connection nor leaves a character in the
    // box.
    PressKey(form.HostingIP, Qt::Key_Return);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form.HostingIP->text(), "");
    // Shift types nothing, so the box is still empty: a key press is enough to enable Connect,
    // whatever the text.
    PressKey(form.HostingIP, Qt::Key_Shift);
    EXPECT_TRUE(form.Buttons[cbConnect]->isEnabled());
    // Enter now connects: an empty address is no host, and Connect stands again for another try.
    PressKey(form.HostingIP, Qt::Key_Return);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The IP address is not valid.");
    EXPECT_FALSE(form.Buttons[cbConnect]->isHidden());
    EXPECT_EQ(commForm.GuestConnectMode, 1);
}

TEST_F(OnlineWindow, CancelEndsDirectGuest) {
    // Any value but 0 would do; it makes the reset to 0 visible below.
    hostList.SelectedHost = 3;
    // The command shows the window as a modal dialog, so Cancel has to be pressed from this
    // responder while the dialog is up.
    SetModalResponder([](QDialog& form) { form.findChild<QPushButton*>("StopDiscon")->click(); });
    ClickOnlineDirectGuest();
    SetModalResponder({});
    EXPECT_TRUE(commForm.CommFormCancelled);
    EXPECT_FALSE(commForm.CommFormActive);
    EXPECT_EQ(CommFormWindow(), nullptr);
    EXPECT_EQ(hostList.SelectedHost, 0);
    EXPECT_EQ(GameSocket().State(), sckClosed);
}

TEST_F(OnlineWindow, DirectGuestNeedsAName) {
    onlineSettings.OnlineName = "UNDEFINED";
    int opened = 0;
    SetModalResponder([&](QDialog&) { ++opened; });
    ClickOnlineDirectGuest();
    // The responder refers to the local counter, so it is removed before the test returns.
    SetModalResponder({});
    // The computer's name stands in for a name never set.
    EXPECT_EQ(onlineSettings.OnlineName, WS_GetLocalHostName());
    EXPECT_EQ(opened, 1);
}

TEST_F(OnlineWindow, NoClosingWhileTheProgramEnds) {
    CommFormSetup(1);
    CommForm& form = *CommFormWindow();
    form.show();
    CommForm_Activate();
    // With the flag set, close() must leave the same window standing and active; once it is
    // cleared, the same call closes it as a cancel.
    shell.EndingProgram = true;
    form.close();
    EXPECT_EQ(CommFormWindow(), &form);
    EXPECT_TRUE(commForm.CommFormActive);
    shell.EndingProgram = false;
    form.close();
    EXPECT_EQ(CommFormWindow(), nullptr);
    EXPECT_TRUE(commForm.CommFormCancelled);
}

TEST_F(OnlineWindow, ChatModeSendsAndHidesGivingTheTableBack) {
    RawPeer peer(1);
    // Starts out inhibited so that activating the chat can be seen to free the mouse, and hiding
    // it to inhibit it again.
    tableInput.MouseInhibited = true;
    CommFormSetup(3);
    CommForm& form = *CommFormWindow();
    form.show();
    CommForm_Activate();
    EXPECT_FALSE(tableInput.MouseInhibited);
    // An empty line sends nothing; Enter sends the line, records it and empties the box.
    form.Buttons[cbSend]->click();
    EXPECT_EQ(onlineLink.ChatCount, 0);
    form.ConverseOut->setText("good luck");
    PressKey(form.ConverseOut, Qt::Key_Return);
    EXPECT_TRUE(RawPeer::Pump([&] { return peer.received.contains("~K2/CV=good luck"); }));
    EXPECT_EQ(form.ConverseOut->text(), "");
    ASSERT_EQ(onlineLink.ChatCount, 1);
    // The chat log counts from 1, so the first line stands at the index equal to ChatCount.
    EXPECT_EQ(onlineLink.ChatText[1], "good luck");
    EXPECT_EQ(onlineLink.ChatDirection[1], 1);
    // Exactly one message in all: the click on the empty box sent nothing, and Enter did not send
    // the line twice.
    EXPECT_TRUE(peer.received.count("~K2/CV=") == 1);
    form.Buttons[cbCancel]->click();  // Hide
    EXPECT_TRUE(tableInput.MouseInhibited);
    // Hide keeps the window object for later, unlike Cancel in the direct mode, after which
    // CommFormWindow() gives null.
    EXPECT_EQ(CommFormWindow(), &form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(DeliveredErrorCount(), 0);
    tableInput.MouseInhibited = false;
}

TEST_F(SharedFolderForum, WithdrawStopsWaitingAsHost) {
    CommFormSetup(2);
    CommFormWindow()->show();
    CommForm_Activate();
    // Waiting as host in the forum (on a port of the test's own).
    ASSERT_TRUE(IPListen(0));
    onlineLink.Hosting = true;
    forum.HostRequestPending = true;
    ASSERT_TRUE(FTPAddHost());
    forum.HostRequestPending = false;
    ASSERT_EQ(GameSocket().State(), sckListening);
    ASSERT_EQ(Files().size(), 1);
    // The waiting state is put together by hand here, without pressing Be A Host, so the button
    // gets its caption by hand as well.
    SetCommCaption(cbCancel, "Withdraw");
    CommFormWindow()->Buttons[cbCancel]->click();
    EXPECT_FALSE(onlineLink.Hosting);
    EXPECT_EQ(GameSocket().State(), sckClosed);
    // Withdrawing also takes the host's entry, the one file counted above, out of the shared
    // folder.
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_NE(CommFormWindow(), nullptr);
    RunHostWaitingTimer(false);
}

TEST_F(SharedFolderForum, CancelWhileConnectingToAListedHostKeepsTheWindow) {
    CommFormSetup(2);
    CommFormWindow()->show();
    CommForm_Activate();
    // Set directly to stand for an attempt under way. Cancel then only moves the mode to 2 and
    // disables itself, so it cannot be pressed twice; the window stays and does not count as
    // cancelled.
    commForm.GuestConnectMode = 3;
    CommFormWindow()->Buttons[cbCancel]->click();
    EXPECT_EQ(commForm.GuestConnectMode, 2);
    ASSERT_NE(CommFormWindow(), nullptr);
    EXPECT_FALSE(CommFormWindow()->Buttons[cbCancel]->isEnabled());
    EXPECT_FALSE(commForm.CommFormCancelled);
}
