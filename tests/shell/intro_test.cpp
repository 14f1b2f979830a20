/*
 * Runs the one IntroForm in its two roles, the splash of the start-up and the About box, and
 * checks what each shows and how it goes away. ShowSplash returns with the form on screen, so a
 * test inspects it through IntroFormNow(). ShowAbout is modal, so its checks sit in a responder
 * that is handed the dialog and must close it. Both roles share the `intro` flags and the
 * requested mouse pointer, which the fixture sets back afterwards.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/intro.h"
#include "shell/message.h"
#include "shell/pointers.h"
#include "shell/programstate.h"

namespace {
class IntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        prefs.AutoDialog = false;
    }
    // Runs even when a test stops at a failed ASSERT. The responders, the preference and the
    // pointer belong to the whole process and would otherwise carry over into the next test.
    void TearDown() override {
        UnloadSplash();
        SetModalResponder({});
        SetMessageResponder({});
        intro = {};
        prefs.AutoDialog = false;
        SetMousePointer(0);
    }
};
}  // namespace

TEST_F(IntroTest, SplashShowsProgressWithoutButtonOrLinkAndWithTheBusyPointer) {
    ShowSplash();
    IntroForm* form = IntroFormNow();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(intro.SplashShowing);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(form->OkButton()->isVisible());
    EXPECT_FALSE(form->WebLink()->isVisible());
    EXPECT_EQ(pointers.RequestedPointer, 97);
    // One version, the one --version and the package give; the build number is not shown.
    EXPECT_EQ(form->findChild<QLabel*>("Label3_0")->text(), "Version " TAVOLINE_VERSION);
    // Label5 is still a child of the form and is only hidden, so findChild must find it here.
    EXPECT_FALSE(form->findChild<QLabel*>("Label5")->isVisible());
    EXPECT_EQ(form->size(), QSize(394, 262));
    EXPECT_EQ(form->windowTitle(), "Rev Orari");  // the game's name in the desktop's lists, not the program's
    EXPECT_EQ(form->Loading()->text(), "Loading Rev Orari");
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    // The form stands 10 pixels below the middle of the free screen area. With 800 pixels free and
    // a height of 262 that is (800 - 262) / 2 + 10 = 279 from its top.
    EXPECT_EQ(form->y(), avail.top() + (avail.height() - form->height()) / 2 + 10);
    SetSplashProgress("Checking installation integrity...");
    EXPECT_EQ(form->Loading()->text(), "Checking installation integrity...");
}

TEST_F(IntroTest, AClickOnATitleRemovesTheSplashAndLaterProgressIsIgnored) {
    ShowSplash();
    // The click may delete the form. A QPointer turns null in that case, so the check below
    // accepts a deleted form as well as a hidden one.
    QPointer<IntroForm> form = IntroFormNow();
    form->Label1_Click(1);
    EXPECT_FALSE(intro.SplashShowing);
    EXPECT_FALSE(form && form->isVisible());
    SetSplashProgress("Establishing preferences...");  // nothing to write into
    EXPECT_FALSE(intro.SplashShowing);
}

// The splash stays on top of other windows and could cover a question the user has to answer, so
// ShowMessage has to take it away first.
TEST_F(IntroTest, AMessageBoxTakesTheSplashsPlace) {
    SetMessageResponder([](const MessageRequest&) { return 1; });
    ShowSplash();
    ShowMessage("Note", 1, "OK", {}, {}, {}, 1, "Rev Orari");
    EXPECT_FALSE(intro.SplashShowing);
}

TEST_F(IntroTest, AboutBoxHasItsButtonAndLinkAndTheLinkLightsUpOnce) {
    // The checks below run only if ShowAbout reaches the responder. This flag makes the test fail
    // if the responder is skipped or stops at its ASSERT.
    bool checked = false;
    SetModalResponder([&](QDialog& dialog) {
        auto* form = qobject_cast<IntroForm*>(&dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->OkButton()->text(), "OK");
        // isHidden() reads the widget's own state, so it holds whether or not the dialog is on
        // screen; isVisible() would also need a shown parent.
        EXPECT_FALSE(form->OkButton()->isHidden());
        EXPECT_FALSE(form->WebLink()->isHidden());
        EXPECT_EQ(form->windowTitle(), "Rev Orari");
        EXPECT_EQ(form->Loading()->text(), "");  // nothing is loading
        // The whole address shows, underlined too, within the form.
        QFont underlined = form->WebLink()->font();
        underlined.setUnderline(true);
        EXPECT_LE(QFontMetrics(underlined).horizontalAdvance(form->WebLink()->text()), form->WebLink()->width());
        EXPECT_TRUE(form->rect().contains(form->WebLink()->geometry()));
        EXPECT_TRUE(MakerWebAddress().contains(form->WebLink()->text()));
        EXPECT_TRUE(intro.SplashShowing);
        EXPECT_NE(pointers.RequestedPointer, 97);  // no busy pointer in the About role
        form->weblab_MouseMove(0, 0, 5, 5);
        EXPECT_TRUE(form->LinkUnderlined());
        EXPECT_EQ(form->WebLink()->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        EXPECT_EQ(pointers.RequestedPointer, 89);
        // `applied` stands still during the second move over the link: once it is lit, further
        // moves must not set the pointer again. Leaving for the form undoes the colour, the
        // underline and the pointer.
        const int applied = pointers.applied;
        form->weblab_MouseMove(0, 0, 6, 5);
        EXPECT_EQ(pointers.applied, applied);  // no repeated work
        form->Form_MouseMove(0, 0, 50, 50);
        EXPECT_FALSE(form->LinkUnderlined());
        EXPECT_EQ(form->WebLink()->palette().color(QPalette::WindowText), QColor(0xE0, 0xE0, 0xE0));
        EXPECT_EQ(pointers.RequestedPointer, 96);
        form->Command2_Click();
        checked = true;
    });
    ShowAbout();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(intro.AboutMode);  // stays set
    EXPECT_FALSE(intro.SplashShowing);
    EXPECT_EQ(pointers.RequestedPointer, 96);
}

TEST_F(IntroTest, WithAutoDialogThePointerLandsOnTheOkButton) {
    prefs.AutoDialog = true;
    QPoint expected;
    SetModalResponder([&](QDialog& dialog) {
        auto* form = qobject_cast<IntroForm*>(&dialog);
        form->show();
        const QRect b = form->OkButton()->geometry();
        // The target is the middle of the button's width and 0.66 of its height: a button 30 high
        // whose top is at 300 on the screen gives 319.8, rounded to 320.
        expected = QPoint(qRound(form->x() + b.left() + 0.5 * b.width()), qRound(form->y() + b.top() + 0.66 * b.height()));
        // Called directly, so the pointer's move does not depend on the window system activating
        // the form.
        form->Form_Activate();
        form->close();
    });
    ShowAbout();
    EXPECT_EQ(QCursor::pos(), expected);
}
