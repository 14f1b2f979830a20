/*
 * Checks the program's message boxes at two levels. The layout tests feed text sizes, a style and
 * captions to LayOutDialog and compare the rectangles it returns. The fixture tests call
 * ShowMessage, which normally blocks until the box is answered, so a test first arms a timer that
 * finds the open box and presses a button, or installs a responder that answers in its place.
 * Results count buttons from 1, while Press and Button count slots from 0. Box sizes are in twips,
 * 15 to the pixel; the rectangles inside are in pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <functional>

#include "game/ai/autoplaystate.h"
#include "game/gamestate.h"
#include "media/music.h"
#include "media/soundstate.h"
#include "media/speechstate.h"
#include "online/link.h"
#include "prefs/prefs.h"
#include "platform/metrics.h"
#include "shell/dialog.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/messagehooks.h"
#include "shell/pointers.h"
#include "shell/programstate.h"
#include "platform/metrics.h"
#include "platform/picturebox.h"
#include "table/layout.h"
#include "ui/mainwindow.h"
#include "media/speech.h"

namespace {
// Fresh state of everything the box reads.
class MessageBoxTest : public ::testing::Test {
protected:
    // The state is global, so every test starts from a reset. messageHooks is emptied because
    // tests store lambdas there that refer to their own locals. StartupComplete is true since
    // boxes shown earlier than that stay on top.
    void SetUp() override {
        ResetProgramState();
        messageHooks = {};
        shell.StartupComplete = true;
        SetMessageResponder({});
        SetLinkServiceTick({});
    }
    // The responder and the tick may refer to locals of the finished test. A box that does not
    // block can outlive its call; closing it keeps the next test's timer from finding it.
    void TearDown() override {
        SetMessageResponder({});
        SetLinkServiceTick({});
        if (QDialog* box = MessageBoxForm()) box->close();
        autoPlay = {};
    }
};

// Acts on the next real box once it has come up and finished activating.
void OnNextBox(std::function<void(MessageDialog&)> act) {
    // Call this before Show, which does not return until the box is answered; the timer fires
    // inside the box's event loop. It polls until it finds a box, so a call without a box to
    // follow would act on a later one.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* box = qobject_cast<MessageDialog*>(MessageBoxForm());
        if (!box || !box->isVisible() || !speech.DialogListening) return;
        // Stopped before the action runs, because the action may open another box whose event loop
        // would fire the timer again. The slot is running on this timer's signal, hence
        // deleteLater.
        timer->stop();
        timer->deleteLater();
        act(*box);
    });
    timer->start();
}

int Show(const QString& text, int style, const QStringList& caps, int def, const QString& title) {
    return ShowMessage(text, style, caps.value(0), caps.value(1), caps.value(2), caps.value(3), def, title);
}

// The sizes are those of the bare text. The layout adds 4 to each for the label, so 100 x 13
// becomes 104 x 17.
DialogLayoutInput Input(int w, int h, int style, QStringList caps, QString title = "T") {
    DialogLayoutInput in;
    in.textWidth = w;
    in.textHeight = h;
    in.style = style;
    in.captions = caps;
    in.title = title;
    return in;
}
}  // namespace

// Slots are 67 wide and 84 apart starting at 18, so the second ends at 102 + 67 = 169, and a
// margin of 18 makes 187. The box takes the larger width, 214, and both buttons move by the same
// 14.
TEST(DialogLayout, TextWiderThanButtonsMovesButtonsRightByHalfTheDifference) {
    // Label 104 x 17 at 72: text right 104 + 72 + 18 + 20 = 214; two buttons end at 187.
    const DialogLayout lay = LayOutDialog(Input(100, 13, 2, {"OK", "Assist", "", ""}));
    EXPECT_EQ(lay.label, QRect(72, 24, 104, 17));
    EXPECT_EQ(lay.boxWidth, 214 * 15);
    EXPECT_EQ(lay.span, 2);
    EXPECT_EQ(lay.slotRects[0], QRect(18 + 14, 17 + 48, 67, 25));  // (214 - 187) / 2 = 13.5 -> 14
    EXPECT_EQ(lay.slotRects[1].left(), 102 + 14);
    EXPECT_TRUE(lay.iconVisible);
    // Integer division truncates towards zero: (17 - 32) / 2 is -7, so the icon's top is 17, above
    // the label's 24.
    EXPECT_EQ(lay.icon, QRect(18, 24 + (17 - 32) / 2, 32, 32));
    EXPECT_EQ(lay.boxHeight, 17 * 15 + 1650);
}

TEST(DialogLayout, TextNarrowerThanButtonsStandsCentredAboveThem) {
    // Style 0: no icon, the text where the icon stands; text right 24 + 18 + 18 + 20 = 80; four buttons end at 355.
    const DialogLayout lay = LayOutDialog(Input(20, 13, 0, {"A", "B", "C", "D"}));
    EXPECT_FALSE(lay.iconVisible);
    EXPECT_EQ(lay.boxWidth, 355 * 15);
    EXPECT_EQ(lay.label.left(), 18 + 138);  // (355 - 80) / 2 = 137.5 -> 138
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lay.slotRects[i].left(), 18 + 84 * i);
}

// The span runs to the last slot with a caption and counts empty ones before it, so captions in
// slots 1 to 3 give 4. The height depends on whether there is a button, not on how many.
TEST(DialogLayout, SlotsSpanAndHeight) {
    struct Case {
        QStringList caps;
        int span;
        bool visible0;
        int height;
    } cases[] = {
        {{"", "", "", ""}, 0, false, 17 * 15 + 1650 - 400},    // no button: 400 twips shorter
        {{"", "Pause", "Select", "OK"}, 4, false, 17 * 15 + 1650},  // an empty first slot keeps its place
        {{"OK", "", "", ""}, 1, true, 17 * 15 + 1650},
    };
    for (const Case& c : cases) {
        const DialogLayout lay = LayOutDialog(Input(200, 13, 1, c.caps));
        EXPECT_EQ(lay.span, c.span) << c.caps.join('|').toStdString();
        EXPECT_EQ(lay.slotVisible[0], c.visible0);
        EXPECT_EQ(lay.boxHeight, c.height);
    }
    const DialogLayout empty = LayOutDialog(Input(200, 13, 1, {"", "", "", ""}));
    EXPECT_EQ(empty.boxWidth, (204 + 72 + 18 + 20) * 15);
}

// The title alone does not make a box tight: with tutorialActive false the label's top is 24
// again. The buttons rise by 30 pixels, which is the 450 twips the box loses.
TEST(DialogLayout, TutorialBoxesAreTighterAndMusicStatusTextRunsPastTheEdge) {
    DialogLayoutInput in = Input(20, 13, 0, {"Help", "Exit", "Next >>", ""}, "Rev Orari Tutorial");
    in.tutorialActive = true;
    const DialogLayout tight = LayOutDialog(in);
    EXPECT_EQ(tight.label.top(), 12);
    EXPECT_EQ(tight.slotRects[0].top(), 17 + 48 - 30);
    EXPECT_EQ(tight.boxHeight, 17 * 15 + 1650 - 450);
    in.tutorialActive = false;
    EXPECT_EQ(LayOutDialog(in).label.top(), 24);

    // This title is exempt from centring. The text would end at 24 + 72 + 18 + 20 = 134 in a box
    // of 355, yet the label stays at 72, and its width is 710, twice the box.
    const DialogLayout music = LayOutDialog(Input(20, 13, 5, {"Skip", "Pause", "Select", "OK"}, "Music Status"));
    EXPECT_EQ(music.label.width(), 2 * music.boxWidth / 15);
    EXPECT_EQ(music.label.left(), 72);
}

// The text makes the narrow box 24 + 72 + 18 + 20 = 134 pixels wide. A title of 234 widens it by
// 100, and label, icon and button each move by 50 with their sizes unchanged.
TEST(DialogLayout, ALongTitleWidensTheBoxAndItsContentsStandCentred) {
    DialogLayoutInput in = Input(20, 13, 2, {"OK", "", "", ""});
    const DialogLayout narrow = LayOutDialog(in);
    in.titleWidth = narrow.boxWidth / 15 + 100;
    const DialogLayout wide = LayOutDialog(in);
    EXPECT_EQ(wide.boxWidth, in.titleWidth * 15);
    EXPECT_EQ(wide.label, narrow.label.translated(50, 0));
    EXPECT_EQ(wide.icon, narrow.icon.translated(50, 0));
    EXPECT_EQ(wide.slotRects[0], narrow.slotRects[0].translated(50, 0));
    in.titleWidth = narrow.boxWidth / 15 - 10;  // a short title changes nothing
    EXPECT_EQ(LayOutDialog(in).boxWidth, narrow.boxWidth);
    EXPECT_EQ(LayOutDialog(in).label, narrow.label);
}

// Press(1) is the second slot and gives 2. Closing or rejecting the box gives the default, which
// need not belong to a button: the last box has none and returns 0.
TEST_F(MessageBoxTest, ButtonChosenIsTheResultAndClosingGivesTheDefault) {
    OnNextBox([](MessageDialog& box) { box.Press(1); });
    EXPECT_EQ(Show("Save?", 2, {"Yes", "No", "Cancel", ""}, 1, "Question"), 2);
    OnNextBox([](MessageDialog& box) { box.close(); });
    EXPECT_EQ(Show("Save?", 2, {"Yes", "No", "Cancel", ""}, 3, "Question"), 3);
    OnNextBox([](MessageDialog& box) { box.reject(); });  // Escape
    EXPECT_EQ(Show("Gone", 0, {"", "", "", ""}, 0, "No buttons"), 0);
    EXPECT_FALSE(message.MessageShowing);
}

// The boxes whose titles the window manager cut: each is wider than its whole title in the title font, with the
// room of a title bar's buttons beside it.
TEST_F(MessageBoxTest, ABoxIsAsWideAsItsTitleNeeds) {
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics fm(titleFont);
    const struct {
        QString text, title;
        QStringList caps;
    } boxes[] = {
        {"You dealt.\n\nOpponent's turn to start.", "Game 1 - Round 1", {"OK"}},
        {"Do you want the discard?", "Opponent Doesn't Want Discard", {"Hint", "Yes", "No"}},
        {"Redealing.", "Tied Round", {"OK"}},
    };
    for (const auto& b : boxes) {
        int width = 0;
        OnNextBox([&](MessageDialog& box) {
            width = box.frameGeometry().width();
            box.Press(0);
        });
        Show(b.text, 5, b.caps, 1, b.title);
        // The title, and the window menu and three buttons of the bar's height beside it.
        EXPECT_GE(width, fm.horizontalAdvance(b.title) + 4 * SystemMetric(SM_CYCAPTION)) << b.title.toStdString();
    }
}

// The inner call passes default 1 but gets 0, which no button gives, so a refused call can be told
// from an answered one. The first box stays open and is answered afterwards.
TEST_F(MessageBoxTest, SecondCallWhileABoxShowsGivesZeroAtOnce) {
    int inner = -1;
    OnNextBox([&](MessageDialog& box) {
        inner = Show("Another", 1, {"OK", "", "", ""}, 1, "Second");
        box.Press(0);
    });
    EXPECT_EQ(Show("First", 1, {"OK", "", "", ""}, 1, "First"), 1);
    EXPECT_EQ(inner, 0);
}

// The hidden slot 0 still gets its geometry, so the row's top can be read from it: label height +
// 48, as in the layout tests. Carriage returns leave the text along with the final line break.
TEST_F(MessageBoxTest, RealBoxLaysOutItsControlsAsItsLayout) {
    QRect slot0, label;
    bool slot0Visible = true, iconVisible = false;
    QString text;
    OnNextBox([&](MessageDialog& box) {
        slot0 = box.Button(0)->geometry();
        slot0Visible = box.Button(0)->isVisible();
        label = box.Layout().label;
        iconVisible = box.Icon()->isVisible();
        text = box.Label()->text();
        EXPECT_EQ(box.Button(1)->text(), "Pause");
        EXPECT_TRUE(box.Button(3)->hasFocus() || box.Button(3)->isDefault());
        box.Press(3);
    });
    EXPECT_EQ(Show("Line one\r\nLine two\n", 1, {"", "Pause", "Select", "OK"}, 4, "Box"), 4);
    EXPECT_FALSE(slot0Visible);
    EXPECT_TRUE(iconVisible);
    EXPECT_EQ(text, "Line one\nLine two");  // the final line break is dropped
    EXPECT_EQ(slot0.top(), label.height() + 48);
}

// The box is closed without a press, so each case must return its own default. The row of 3000
// letters has no space to wrap at and 400 lines are too tall for a usual screen, yet the box must
// fit.
TEST_F(MessageBoxTest, BadInputStillGivesAUsableBox) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString longLine(3000, QChar('W'));
    QString tall;
    for (int i = 0; i < 400; ++i) tall += "line\n";
    struct Case {
        QString text;
        QStringList caps;
        int def;
    } cases[] = {
        {"\n\n\n\n", {"OK", "", "", ""}, 1},
        {"", {"OK", "", "", ""}, 1},
        {"No buttons at all", {"", "", "", ""}, 1},
        {"Caption", {"A caption far longer than any button can hold", "", "", ""}, 1},
        {longLine, {"OK", "", "", ""}, 1},
        {"Words " + QString("and more words ").repeated(300), {"OK", "", "", ""}, 1},
        {tall, {"OK", "Cancel", "", ""}, 2},
    };
    for (const Case& c : cases) {
        QSize size;
        bool buttonInside = true, iconInside = false, linesFit = true, textUncovered = false;
        OnNextBox([&](MessageDialog& box) {
            size = box.size();
            for (int i = 0; i < 4; ++i) {
                if (box.Button(i)->isVisible() && !box.rect().contains(box.Button(i)->geometry())) buttonInside = false;
            }
            iconInside = box.rect().contains(box.Icon()->geometry());
            // Every line the label shows lies within it, and no scroll bar covers the text.
            const QFontMetrics fm(box.Label()->font());
            // The text is split at its line breaks, so wrapping must be in the text itself; a line
            // left for the label to wrap would measure too wide.
            for (const QString& line : box.Label()->text().split('\n')) {
                if (fm.horizontalAdvance(line) > box.Label()->width()) linesFit = false;
            }
            textUncovered = box.Label()->parentWidget()->width() >= box.Label()->width();
            box.close();
        });
        const std::string what = c.text.left(20).toStdString();
        EXPECT_EQ(Show(c.text, 1, c.caps, c.def, "Odd"), c.def) << what;
        EXPECT_GT(size.width(), 0);
        EXPECT_LE(size.width(), screen.width());
        EXPECT_LE(size.height(), screen.height());
        EXPECT_TRUE(buttonInside) << what;
        EXPECT_TRUE(iconInside) << what;
        EXPECT_TRUE(linesFit) << what;
        EXPECT_TRUE(textUncovered) << what;
    }
}

// The responder counts the calls that get as far as asking. A plain title in a tutorial returns
// its default, 2, unasked, while the Tutorial and Overview titles get the responder's 1. With
// TutorialBarState at 1 the Tutorial title returns its default, 3.
TEST_F(MessageBoxTest, TutorialShowsOnlyItsOwnBoxesAndTheBarHidesEvenThose) {
    int asked = 0;
    SetMessageResponder([&](const MessageRequest&) {
        ++asked;
        return 1;
    });
    autoPlay.TutorialActive = true;
    EXPECT_EQ(Show("Play on?", 2, {"Yes", "No", "", ""}, 2, "Rev Orari"), 2);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Show("Step", 0, {"Help", "Exit", "Next >>", ""}, 3, "Rev Orari Tutorial"), 1);
    EXPECT_EQ(Show("Look", 0, {"OK", "", "", ""}, 1, "Rev Orari Overview"), 1);
    EXPECT_EQ(asked, 2);
    autoPlay.TutorialBarState = 1;
    EXPECT_EQ(Show("Step", 0, {"Help", "Exit", "Next >>", ""}, 3, "Rev Orari Tutorial"), 3);
    EXPECT_EQ(asked, 2);
}

TEST_F(MessageBoxTest, OnlyTheFinalLineBreakIsDropped) {
    QString seen;
    SetMessageResponder([&](const MessageRequest& r) {
        seen = r.text;
        return -998;
    });
    EXPECT_EQ(Show("Two\n\n", 1, {"OK", "", "", ""}, 1, "T"), 1);  // closed without a choice: the default
    EXPECT_EQ(seen, "Two\n");
}

TEST_F(MessageBoxTest, ConfirmationQuestionIsHeardAsARandomPhraseAndTheBoxListens) {
    speech.CurrentSpeechSettings.SpeechModeType = 1;
    sound.WavePresent = true;
    sound.DialogText = "Second line";
    QStringList listening;
    OnNextBox([&](MessageDialog& box) {
        for (int i = 0; i < 4; ++i) listening << speech.DialogButtonCaptions[i];
        box.Press(0);
    });
    EXPECT_EQ(Show("Are You Sure? Really?", 2, {"Yes", "No", "", ""}, 2, "Confirm"), 1);
    EXPECT_EQ(sound.spoken, QStringList({"0:Sure? ", "0:Second line"}));  // the terse wording and its blank
    EXPECT_EQ(listening, QStringList({"Yes", "No", "", ""}));
    EXPECT_TRUE(sound.SpeechText.isEmpty());
    EXPECT_FALSE(speech.DialogListening);  // put back when the box closed
}

// The box uses the same caption list as a dialog that is already listening. It overwrites Deal
// with OK, then puts the outer captions back and, with DialogSpeechActive true beforehand, leaves
// listening on; in the test before, it ends off.
TEST_F(MessageBoxTest, OuterListeningDialogIsRestoredAfterTheBox) {
    speech.DialogSpeechActive = true;
    speech.DialogButtonCaptions[0] = "Deal";
    speech.DialogButtonCaptions[1] = "Quit";
    OnNextBox([](MessageDialog& box) {
        EXPECT_EQ(speech.DialogButtonCaptions[0], "OK");
        box.Press(0);
    });
    Show("Note", 1, {"OK", "", "", ""}, 1, "T");
    EXPECT_TRUE(speech.DialogSpeechActive);
    EXPECT_TRUE(speech.DialogListening);
    EXPECT_EQ(speech.DialogButtonCaptions[1], "Quit");
}

TEST_F(MessageBoxTest, SwitchingLeadReturnsAtOnceAndItsDisconnectDropsWithoutAResult) {
    EXPECT_EQ(Show("Please wait (or disconnect).", 2, {"Disconnect", "", "", ""}, 1, "Switching Lead"), 1);
    EXPECT_FALSE(message.MessageShowing);
    auto* box = qobject_cast<MessageDialog*>(MessageBoxForm());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    // Set to a known value to prove that the press does not write its 1 there. The call has
    // already returned, so the press reports through DropPending and UpcardOfferState instead.
    message.DialogResult = -998;
    box->Press(0);
    EXPECT_EQ(onlineLink.DropPending, -1);
    EXPECT_EQ(game.UpcardOfferState, -998);
    EXPECT_EQ(message.DialogResult, -998);
    EXPECT_FALSE(box->isVisible());
    game = {};
}

TEST_F(MessageBoxTest, PeerDroppingWhileABoxIsOpenGivesTheBoxsAnswerThenTheOfflineNotice) {
    onlineLink.OnlineGame = true;
    // The tick marks the link as dropped while the first box is open. That box is not cut short:
    // its answer, 2, is still the result, and the notice is shown and closed before Show returns.
    SetLinkServiceTick([] {
        onlineLink.LinkDropped = true;
        return false;
    });
    QString secondTitle;
    OnNextBox([&](MessageDialog& box) {
        // The delay lets the tick run before the press. The second timer is set up only now,
        // because it acts on whatever box is up and would otherwise answer the first one.
        QTimer::singleShot(30, &box, [&box, &secondTitle] {
            OnNextBox([&secondTitle](MessageDialog& notice) {
                secondTitle = notice.windowTitle();
                EXPECT_EQ(notice.Label()->text(), "Your opponent has disconnected.\n\nYou are no longer online.");
                notice.Press(0);
            });
            box.Press(1);
        });
    });
    EXPECT_EQ(Show("Take it?", 2, {"Yes", "No", "", ""}, 1, "Offer"), 2);
    EXPECT_EQ(secondTitle, "Rev Orari - Offline");
    EXPECT_EQ(onlineLink.disconnects, 1);
    EXPECT_EQ(onlineLink.LinkCloseState, -998);
    EXPECT_FALSE(onlineLink.LinkDropped);
}

// Results, Scores and Help go to the hooks and leave the box open with DialogResult at -998,
// nothing chosen yet. Only OK ends the call, with 3 in the first box and 2 in the second.
TEST_F(MessageBoxTest, ButtonsThatActInPlaceKeepTheBoxOpen) {
    QList<int> views, topics;
    messageHooks.showScoreboard = [&](int view) { views << view; };
    messageHooks.showHelp = [&](int topic) { topics << topic; };
    game.GameNo = 2;
    OnNextBox([](MessageDialog& box) {
        box.Press(0);  // Results
        box.Press(1);  // Scores
        EXPECT_TRUE(box.isVisible());
        EXPECT_EQ(message.DialogResult, -998);
        box.Press(2);
    });
    EXPECT_EQ(Show("Round over", 2, {"Results", "Scores", "OK", ""}, 3, "Round"), 3);
    EXPECT_EQ(views, QList<int>({1, 2}));
    OnNextBox([](MessageDialog& box) {
        box.Press(0);
        EXPECT_TRUE(box.isVisible());
        box.Press(1);
    });
    EXPECT_EQ(Show("Files", 2, {"Help", "OK", "", ""}, 2, "Old Install Files"), 2);
    EXPECT_EQ(topics, QList<int>({4805}));
    game = {};
}

TEST_F(MessageBoxTest, BusyPointerGivesWayToTheNormalOneAndTheCallersPointerComesBack) {
    pointers = {};
    SetMousePointer(98);
    // PointerBusy is set after the request, because SetMousePointer clears it when a forced
    // pointer is applied. The box saves 98, shows 96 while open and asks for 98 again when it
    // closes.
    pointers.PointerBusy = true;
    int shown = 0;
    bool busyLeft = true;
    OnNextBox([&](MessageDialog& box) {
        shown = pointers.RequestedPointer;
        busyLeft = pointers.PointerBusy;
        box.Press(0);
    });
    Show("Waiting", 1, {"OK", "", "", ""}, 1, "T");
    EXPECT_EQ(message.SavedPointer, 98);
    EXPECT_EQ(shown, 96);
    EXPECT_FALSE(busyLeft);
    EXPECT_EQ(pointers.RequestedPointer, 98);  // set back after the button

    // Without PointerBusy the box leaves the pointer alone.
    SetMousePointer(97);
    OnNextBox([&](MessageDialog& box) {
        shown = pointers.RequestedPointer;
        box.Press(0);
    });
    Show("Busy", 1, {"OK", "", "", ""}, 1, "T");
    EXPECT_EQ(shown, 97);
    pointers = {};
}

TEST_F(MessageBoxTest, BoxesKnownByTheirTitleAct) {
    QList<int> topics;
    int prefNeg = 0;
    bool boxGoneFirst = false;
    messageHooks.showHelp = [&](int topic) { topics << topic; };
    messageHooks.showPrefNeg = [&] {
        ++prefNeg;
        boxGoneFirst = !MessageBoxForm() || !MessageBoxForm()->isVisible();
    };
    // "Adjust" in slot 1 of an agreement box closes with 2, then the negotiation form opens.
    OnNextBox([](MessageDialog& box) { box.Press(1); });
    EXPECT_EQ(Show("Agree?", 2, {"Accept", "Adjust", "Decline", ""}, 1, "Rules Agreement"), 2);
    EXPECT_EQ(prefNeg, 1);
    EXPECT_TRUE(boxGoneFirst);
    // "Adjust" elsewhere, or outside an agreement box, is a plain button.
    OnNextBox([](MessageDialog& box) { box.Press(1); });
    EXPECT_EQ(Show("Agree?", 2, {"Accept", "Adjust", "", ""}, 1, "Rules"), 2);
    EXPECT_EQ(prefNeg, 1);

    // The tutorial's Help opens its topic in place; a Shift press of slot 2 marks the tutorial button.
    autoPlay.TutorialActive = true;
    bool open = false;
    OnNextBox([&](MessageDialog& box) {
        // Visibility is read between the two presses, as only the second one closes the box. The 1
        // passed to Press is the Shift state, and ShiftClick is false again afterwards, so it does
        // not carry over to the next box.
        box.Press(0);
        open = box.isVisible();
        box.Press(2, 1);
    });
    EXPECT_EQ(Show("Step", 0, {"Help", "Exit", "Next >>", ""}, 3, "Rev Orari Tutorial"), 3);
    EXPECT_TRUE(open);
    EXPECT_EQ(topics, QList<int>({4321}));
    EXPECT_TRUE(autoPlay.TutorialButtonPressed);
    EXPECT_FALSE(message.ShiftClick);
    autoPlay = {};

    // An abnormal-termination box stays on top also after start-up.
    bool onTop = false;
    OnNextBox([&](MessageDialog& box) {
        onTop = box.windowFlags() & Qt::WindowStaysOnTopHint;
        box.Press(0);
    });
    Show("The last game ended badly.", 1, {"OK", "", "", ""}, 1, "Rev Orari - Abnormal Termination");
    EXPECT_TRUE(onTop);
}

// Both boxes have the same title, so the second one's exemption rests on its text. onTop2 starts
// true and onTop false, so each check fails if its action never ran.
TEST_F(MessageBoxTest, BoxesBeforeStartUpCompletesStayOnTop) {
    shell.StartupComplete = false;
    bool onTop = false, onTop2 = true;
    OnNextBox([&](MessageDialog& box) {
        onTop = box.windowFlags() & Qt::WindowStaysOnTopHint;
        box.Press(0);
    });
    Show("Starting", 1, {"OK", "", "", ""}, 1, "Rev Orari");
    OnNextBox([&](MessageDialog& box) {
        onTop2 = box.windowFlags() & Qt::WindowStaysOnTopHint;
        box.Press(0);
    });
    Show("Click the deck for your turn to start.", 1, {"OK", "", "", ""}, 1, "Rev Orari");
    EXPECT_TRUE(onTop);
    EXPECT_FALSE(onTop2);
    shell.StartupComplete = true;
}

TEST_F(MessageBoxTest, AFailingBoxDoesNotBlockTheNextOne) {
    SetMessageResponder([](const MessageRequest&) -> int { throw std::runtime_error("boom"); });
    // The error list is global, so it is emptied to make the one entry counted below this test's
    // own. ShowMessage catches the exception, records it and returns 0.
    ClearUnhandledErrors();
    const ErrorSink previous = SetErrorSink({});
    EXPECT_EQ(Show("x", 1, {"OK", "", "", ""}, 1, "T"), 0);
    ASSERT_EQ(UnhandledErrors().size(), 1u);
    EXPECT_TRUE(UnhandledErrors()[0].location.startsWith("Message:ShowMessage (x, 1, OK, , , , 1, T)"));
    EXPECT_FALSE(message.MessageShowing);
    SetMessageResponder([](const MessageRequest&) { return 1; });
    EXPECT_EQ(Show("y", 1, {"OK", "", "", ""}, 1, "T"), 1);
    SetErrorSink(previous);
    ClearUnhandledErrors();
}

TEST_F(MessageBoxTest, MusicStatusShowsLiveProgressAndItsButtonsActInPlace) {
    music = {};
    music.NowPlaying = "/music/a.mid";
    music.MusicLength = 125000;  // 2 min 5 sec
    // A fixed 62500 of 125000 is 50%. The text passed in says 0%, so reading 50% proves that the
    // box updates its own label.
    SetMusicPositionSource([] { return 62500; });
    const QString folder = FilePath(music.NowPlaying);
    const QString text = "Folder: " + folder + LineBreak + LineBreak + "Mode:  Single Play" + LineBreak + LineBreak +
                         LineBreak + "File:      a.mid" + LineBreak + LineBreak + "Playing: 0% of 2 min 5 sec";
    QStringList seen;
    bool resumeCaption = false, pauseDisabled = false;
    OnNextBox([&](MessageDialog& box) {
        auto* poll = new QTimer(&box);
        poll->setInterval(20);
        // The length of seen is the stage. At 50% the poll presses Pause and clears NowPlaying as
        // if the piece had ended. When the label says Finished it presses slot 3, and only that
        // closes the box, so both stages must be reached.
        QObject::connect(poll, &QTimer::timeout, [&box, &seen, &resumeCaption, &pauseDisabled, poll] {
            const QString now = box.Label()->text();
            if (seen.isEmpty() && now.contains("50%")) {
                seen << now;
                box.Press(1);  // Pause
                resumeCaption = box.Button(1)->text() == "Resume";
                music.NowPlaying.clear();
            } else if (seen.size() == 1 && now.endsWith(" Finished")) {
                seen << now;
                pauseDisabled = !box.Button(1)->isEnabled();
                poll->stop();
                box.Press(3);
            }
        });
        poll->start();
    });
    EXPECT_EQ(Show(text, 5, {"Skip", "Pause", "Select", "OK"}, 4, "Music Status"), 4);
    ASSERT_EQ(seen.size(), 2);
    const QString mode = "Mode:  Single Play\n\n\n";
    EXPECT_EQ(seen[0], "Folder: " + folder + "\n\n" + mode + "File:      a.mid\n\nPlaying: 50% of 2 min 5 sec");
    EXPECT_EQ(seen[1], "Folder: " + folder + "\n\n" + mode + "File:      a.mid\n\nPaused:  Finished");
    EXPECT_TRUE(resumeCaption);
    EXPECT_TRUE(music.MusicPaused);
    EXPECT_TRUE(pauseDisabled);
    SetMusicPositionSource(nullptr);
    music = {};
}

TEST_F(MessageBoxTest, WithAutoDialogThePointerGoesOntoTheDefaultButton) {
    prefs.AutoDialog = true;
    QPoint expected;
    OnNextBox([&](MessageDialog& box) {
        // Default 2 is slot 1, and the aim is its middle plus 24 pixels down. Odd sizes such as 67
        // x 25 make both coordinates end in a half, and nearbyint takes these to the even
        // neighbour: 100.5 gives 100, 101.5 gives 102.
        QPushButton* b = box.Button(1);
        const QRect f = box.frameGeometry();
        // Halves round to even.
        expected = QPoint(int(std::nearbyint(f.left() + b->x() + b->width() / 2.0)),
                          int(std::nearbyint(f.top() + b->y() + b->height() / 2.0 + 24)));
        box.Press(1);
    });
    Show("Pointer", 1, {"Yes", "No", "", ""}, 2, "T");
    EXPECT_EQ(QCursor::pos(), expected);
    EXPECT_EQ(message.LastAutoMouseTarget, 5);
    prefs.AutoDialog = false;
}

TEST_F(MessageBoxTest, BoxStandsCentredOverTheMatAndStyleSevenHigher) {
    MainForm window;
    window.setGeometry(100, 80, 800, 600);
    window.show();
    AdjustTableLayout();
    const QRect m = window.frameGeometry();
    QRect placed, placed7;
    OnNextBox([&](MessageDialog& box) {
        placed = QRect(box.frameGeometry().topLeft(), QSize(box.Layout().boxWidth / 15, box.Layout().boxHeight / 15));
        box.Press(0);
    });
    Show("Centred", 1, {"OK", "", "", ""}, 1, "T");
    OnNextBox([&](MessageDialog& box) {
        placed7 = QRect(box.frameGeometry().topLeft(), QSize(box.Layout().boxWidth / 15, box.Layout().boxHeight / 15));
        box.Press(0);
    });
    Show("Centred", 7, {"OK", "", "", ""}, 1, "T");
    // Across: centred over the mat (the outer frame counted as the metrics give it).
    const QRect mat = window.Table->geometry();
    EXPECT_EQ(placed.left(), m.left() + mat.left() + (mat.width() - placed.width()) / 2 + SystemMetric(SM_CXFRAME));
    EXPECT_EQ(placed.top(), m.top() + 10 + (m.height() - placed.height()) / 2);
    // Style 7 stands half its height further up. For a window 600 high and a box of 200 the
    // offsets are (600 - 200) / 2 = 200 and (600 - 400) / 2 = 100.
    EXPECT_EQ(placed7.top(), m.top() + 10 + (m.height() - 2 * placed7.height()) / 2);
    window.close();
}

TEST_F(MessageBoxTest, SystemBoxShowsPlainTextAndGivesTheButtonChosen) {
    QString text, title;
    // The call blocks in a modal box, so the action is queued before it. No is the second caption,
    // which gives 2 against a default of 1.
    QTimer::singleShot(20, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == "No") b->click();
        }
    });
    EXPECT_EQ(SystemMessage("Create it?\r\n\r\n<b>now</b>", "Create Diagnostic File", sysNoIcon, {"Yes", "No"}, 1), 2);
    EXPECT_EQ(text, "Create it?\n\n<b>now</b>");
    EXPECT_EQ(title, "Create Diagnostic File");
}
