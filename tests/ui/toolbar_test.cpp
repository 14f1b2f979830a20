// The toolbar: the two bars as built, their place and the room they take, the dispatch of a click, the button
// states, the customise dialog and the player's layouts in the settings store.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <set>
#include <stdexcept>

#include "game/ai/tipdaystate.h"
#include "game/turnfiles.h"
#include "menus_fixture.h"
#include "platform/picturebox.h"
#include "platform/registry.h"
#include "prefs/optionsstate.h"
#include "shell/introstate.h"
#include "table/images/animationstate.h"
#include "table/layout.h"
#include "ui/menucommands.h"
#include "ui/toolbar.h"
#include "media/speech.h"

namespace {

// One expected entry: "-" a separator, "~" the placeholder.
struct Entry {
    // Becomes the object name of the button. It also sets the style that ExpectBar asks for: 3 for
    // "-", 4 for "~" and 0 for all other keys.
    const char* key;
    // Counted from 1 through the 53 toolbar pictures. Separators and the placeholder carry 1 as
    // well.
    int image;
    // Expected as the tool tip and as the Description property. The customise dialog lists the
    // buttons by this text too.
    const char* tip;
};

// The toolbar functions count from 1 and this table from 0, so the last of the 29 entries, the
// placeholder, is ToolbarButton(29) and kShortBar[28].
const std::vector<Entry> kShortBar = {
    {"New Game", 1, "Redeal This Game"}, {"Restart Game", 2, "Restart This Game"}, {"Restart Round", 3, "Restart Round"},
    {"-", 1, ""}, {"Online Host", 9, "Online As Host"}, {"Online Guest", 10, "Online As Guest"},
    {"Online Forum", 11, "Online Find-A-Partner"}, {"OLDisc", 29, "Online Disconnect"}, {"-", 1, ""},
    {"ChangePlayer", 14, "Switch Players"}, {"OppSkill", 15, "Opponent Skill"}, {"-", 1, ""},
    {"Preferences", 12, "Preferences"}, {"-", 1, ""}, {"Microphone", 52, "Toggle Microphone"},
    {"Music", 6, "Toggle Music"}, {"Speech", 7, "Toggle Speech"}, {"Sound", 8, "Toggle Sound Effects"}, {"-", 1, ""},
    {"Toolbar", 19, "Customize Toolbar"}, {"EnableToolbar", 20, "Hide Toolbar"}, {"-", 1, ""},
    {"Update", 13, "Online Update"}, {"Website", 18, "Home Page"}, {"-", 1, ""}, {"Help", 5, "Help"}, {"-", 1, ""},
    {"Exit", 4, "Exit"}, {"~", 1, ""}};

// Holds every button of the short bar and adds the game switches, more online and player commands,
// the tip, About and the preference pages. The first eight entries are the seven switches and
// their separator, which is why the tests look at mid(0, 9) to see New Game follow them.
const std::vector<Entry> kFullBar = {
    {"SwitchCribbage", 21, "Switch To Velmorand Cribbage"}, {"SwitchEuchre", 23, "Switch To Velmorand Euchre"},
    {"SwitchPinochle", 24, "Switch To Velmorand Pinochle"}, {"SwitchSpades", 25, "Switch To Velmorand Spades"},
    {"SwitchHearts", 26, "Switch To Velmorand Hearts"}, {"SwitchCanasta", 27, "Switch To Velmorand Canasta"},
    {"SwitchBridge", 51, "Switch To Velmorand Bridge"}, {"-", 1, ""},
    {"New Game", 1, "Redeal This Game"}, {"Restart Game", 2, "Restart This Game"}, {"Restart Round", 3, "Restart Round"},
    {"-", 1, ""}, {"Online Host", 9, "Online As Host"}, {"Online Guest", 10, "Online As Guest"},
    {"Online Forum", 11, "Online Find-A-Partner"}, {"OLAlign", 50, "Online Preference Alignment"},
    {"OLStat", 30, "Online Status"}, {"OLDisc", 29, "Online Disconnect"}, {"-", 1, ""},
    {"ChangeName", 49, "Change Player Name"}, {"ChangePlayer", 14, "Switch Players"}, {"OppSkill", 15, "Opponent Skill"},
    {"-", 1, ""}, {"Preferences", 12, "Preferences"}, {"-", 1, ""}, {"Microphone", 52, "Toggle Microphone"},
    {"Music", 6, "Toggle Music"}, {"Speech", 7, "Toggle Speech"}, {"Sound", 8, "Toggle Sound Effects"}, {"-", 1, ""},
    {"Toolbar", 19, "Customize Toolbar"}, {"EnableToolbar", 20, "Hide Toolbar"}, {"-", 1, ""},
    {"Update", 13, "Online Update"}, {"Website", 18, "Home Page"}, {"-", 1, ""}, {"Tip", 48, "Tip Of The Day"},
    {"Help", 5, "Help"}, {"About", 28, "About Rev Orari"}, {"-", 1, ""}, {"Exit", 4, "Exit"}, {"-", 1, ""},
    {"PrefScreen", 45, "Screen Preferences"}, {"PrefColor", 34, "Color Preferences"},
    {"PrefCards", 33, "Card Preferences"}, {"PrefCardBack", 32, "Card Back Preferences"},
    {"PrefMouse", 37, "Mouse Preferences"}, {"PrefMike", 53, "Microphone Preferences"},
    {"PrefDealing", 35, "Dealing Preferences"}, {"PrefAnimation", 31, "Animation Preferences"},
    {"PrefSound", 46, "Sound Preferences"}, {"PrefMusic", 38, "Music Preferences"},
    {"PrefSpeech", 47, "Speech Preferences"}, {"PrefOper", 40, "Game Preferences"},
    {"PrefMess", 36, "Message Preferences"}, {"PrefPlayer", 42, "Player Preferences"},
    {"PrefOpp", 41, "Opponent Preferences"}, {"PrefRules", 16, "Rule Preferences"},
    {"PrefScores", 17, "Scoring Preferences"}, {"PrefOnline", 39, "Online Preferences"},
    {"PrefQuick", 43, "QuickSet Preferences"}, {"~", 1, ""}};

// Builds the bar on a window that stays hidden until a test shows it, then reads it back through
// its actions and through the layout text in the settings store. SetUp resets the shared state
// that an earlier test may have changed. One responder counts each modal dialog and passes the
// customise dialog to the steps a test has set.
class ToolbarTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        toolbar = {};
        floatCard = {};
        intro = {};
        registry = {};
        RegistryForget();
        players.PlayerName = Q("alice");
        prefs.EnableToolbar = true;
        // Every audio feature present, so that the four toggles are shown.
        prefs.MusicEnabled = prefs.SoundEnabled = prefs.SpeechRecBeta = true;
        speech.SpeechRecReady = true;
        // The Speech button goes by this mode: 1 shows it and 0 hides it.
        speech.CurrentSpeechSettings.SpeechModeType = 1;
        dialogs = 0;
        SetModalResponder([this](QDialog& d) {
            ++dialogs;
            // Outside Customize() there are no steps, so a dialog opened by a click is counted and
            // nothing in it is pressed.
            if (d.objectName() == Q("CustomizeToolbar") && customize) customize(d);
        });
    }
    void TearDown() override {
        // The responder holds a pointer to this object, so it is removed before the fixture goes
        // away.
        SetModalResponder({});
        MenusTest::TearDown();
    }

    QToolBar& Bar() { return *form->Toolbar; }
    // The preference has to be set before LoadToolBar, which picks the bar by it. The result is
    // the bar as built; a player's stored layout comes back only with a later step such as
    // RecoverBar.
    void Build(bool full) {
        prefs.FullToolbar = full;
        LoadToolBar();
    }
    // The bar's entries: keys, "-" separators, "~" the placeholder; a hidden entry in parentheses.
    static QStringList Entries(bool withHidden = true) {
        QStringList out;
        for (int i = 1; i <= ToolbarButtonCount(); ++i) {
            const QAction* a = ToolbarButton(i);
            // Style 3 is a separator and 4 the placeholder; the others are named by their key. The
            // parentheses follow the action's own visibility, which does not depend on the window
            // being shown, so the tests can read it on a hidden window.
            const int style = a->property("Style").toInt();
            QString text = style == 3 ? Q("-") : style == 4 ? Q("~") : a->objectName();
            if (!a->isVisible()) {
                if (!withHidden) continue;
                text = Q("(") + text + Q(")");
            }
            out.append(text);
        }
        return out;
    }
    // A missing key is reported, but the null pointer is still returned. A caller that uses the
    // result at once must ask for a key the bar now has.
    static QAction* B(const char* key) {
        QAction* a = ToolbarButtonByKey(Q(key));
        EXPECT_NE(a, nullptr) << key;
        return a;
    }
    // The bar's name is the subkey and the player's name is the value in it. The marker for a
    // missing value keeps it apart from a layout stored as an empty text.
    static QString Stored(const char* subkey, const char* player = "alice") {
        return RegistryRead(Q("Rev Orari\\") + Q(subkey), Q(player), Q("<missing>"));
    }
    // Runs the customise dialog, working it through its buttons and lists.
    void Customize(std::function<void(QDialog&)> steps) {
        // The responder set in SetUp runs the steps while CustomizeToolbar is still at work. They
        // are emptied afterwards, so that a later dialog does not repeat them.
        customize = std::move(steps);
        CustomizeToolbar();
        customize = {};
    }
    // Looks for the whole text and takes the first match when several entries read the same. A
    // failed ASSERT ends only this helper, and the steps after it still run.
    static void Select(QDialog& d, const char* list, const QString& text) {
        auto* l = d.findChild<QListWidget*>(Q(list));
        ASSERT_NE(l, nullptr);
        const auto found = l->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        l->setCurrentItem(found.first());
    }
    // A click on a disabled button does nothing in Qt. The check makes that a failure here instead
    // of a wrong bar later.
    static void Press(QDialog& d, const char* button) {
        auto* b = d.findChild<QPushButton*>(Q(button));
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isEnabled()) << button;
        b->click();
    }

    int dialogs = 0;
    std::function<void(QDialog&)> customize;
};

void ExpectBar(const std::vector<Entry>& expected) {
    // The count is compared first, and a difference ends the function, so expected[i - 1] below is
    // never read past its end.
    ASSERT_EQ(ToolbarButtonCount(), int(expected.size()));
    for (int i = 1; i <= ToolbarButtonCount(); ++i) {
        const QAction* a = ToolbarButton(i);
        const Entry& e = expected[i - 1];
        SCOPED_TRACE(i);
        const QString key = Q(e.key);
        const int style = key == Q("-") ? 3 : key == Q("~") ? 4 : 0;
        EXPECT_EQ(a->property("Style").toInt(), style);
        // Separators and the placeholder have no object name, so "-" and "~" are marks of these
        // tables and not keys of the bar.
        EXPECT_EQ(a->objectName(), style == 0 ? key : QString());
        EXPECT_EQ(a->property("Image").toInt(), e.image);
        EXPECT_EQ(a->toolTip(), Q(e.tip));
        EXPECT_EQ(a->property("Description").toString(), Q(e.tip));
        EXPECT_EQ(a->isSeparator(), style == 3);
        if (style == 0) {
            EXPECT_FALSE(a->icon().isNull());
        }
        EXPECT_TRUE(a->text().isEmpty());  // the picture is all a button shows
    }
}

// Builds short, full, full and short again, so that entries left over from an earlier build would
// change the count or the order.
TEST_F(ToolbarTest, TheShortAndTheFullBarAreBuiltExactly) {
    Build(false);
    ExpectBar(kShortBar);
    EXPECT_FALSE(ToolbarButton(29)->isVisible());  // the placeholder
    EXPECT_EQ(ToolbarButtonByKey(Q("OLStat")), nullptr);
    EXPECT_EQ(ToolbarButtonByKey(Q("PrefRules")), nullptr);
    EXPECT_EQ(ToolbarButtonByKey(Q("new game")), nullptr);  // keys are case-sensitive
    Build(true);
    ExpectBar(kFullBar);
    // No other game installed: the seven switches and their separator are hidden; the bar shows New Game first.
    EXPECT_EQ(Entries().mid(0, 9), QStringList({"(SwitchCribbage)", "(SwitchEuchre)", "(SwitchPinochle)",
                                                 "(SwitchSpades)", "(SwitchHearts)", "(SwitchCanasta)",
                                                 "(SwitchBridge)", "(-)", "New Game"}));
    // Building again gives the same bar, not a doubled one.
    Build(true);
    ExpectBar(kFullBar);
    Build(false);
    ExpectBar(kShortBar);
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(ToolbarTest, EachSwitchButtonIsShownWithItsGamesMenuItem) {
    // The fourth menu item belongs to the fourth switch, SwitchSpades. One switch in view is
    // enough to show the separator behind the group, so it loses its parentheses below.
    SetMenuVisible(Q("menuswitchSibling4"), true);
    Build(true);
    EXPECT_EQ(Entries().mid(0, 9), QStringList({"(SwitchCribbage)", "(SwitchEuchre)", "(SwitchPinochle)",
                                                 "SwitchSpades", "(SwitchHearts)", "(SwitchCanasta)",
                                                 "(SwitchBridge)", "-", "New Game"}));
}

TEST_F(ToolbarTest, EveryPictureIsDrawnAtTheBarsSize) {
    Build(true);
    ASSERT_EQ(form->ToolbarImages.size(), 53);
    std::set<int> used;
    for (const Entry& e : kFullBar)
        if (Q(e.key) != Q("-") && Q(e.key) != Q("~")) used.insert(e.image);
    EXPECT_EQ(used.size(), 51u);  // 22 and 44 belong to no button
    // At the screen's ratio: 16 x 16 in the bar's units, drawn at twice the size above ratio 1.
    const int k = form->devicePixelRatioF() > 1.0 ? 2 : 1;
    for (int i = 1; i <= 53; ++i) {
        const QPixmap pixmap = form->ToolbarImages.at(i - 1).pixmap(QSize(16, 16), form->devicePixelRatioF());
        const QImage img = pixmap.toImage();
        ASSERT_EQ(img.size(), QSize(16, 16) * k) << i;
        EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(16, 16)) << i;
        int inked = 0;
        // Counts the pixels that are more than half opaque, so a picture of faint traces does not
        // pass as drawn.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) inked += qAlpha(img.pixel(x, y)) > 128;
        // A picture in use needs more than 30 inked pixels of 256 at ratio 1, and more than 120 of
        // 1024 at the double size. One that no button uses must not have a single inked pixel.
        if (used.count(i))
            EXPECT_GT(inked, 30 * k * k) << "picture " << i << " is nearly empty";
        else
            EXPECT_EQ(inked, 0) << i;
    }
}

// ---- placement ----

TEST_F(ToolbarTest, TheBarDocksOnTopOrAtTheLeftWithItsSizeAndTheRoomItTakes) {
    Build(false);
    form->resize(800, 600);
    // While the window is still hidden the bar counts with its height once the toolbar is on.
    EXPECT_EQ(ToolBarTopOffset(), 26);
    EXPECT_EQ(ToolBarLeftOffset(), 0);
    prefs.EnableToolbar = false;
    EXPECT_EQ(ToolBarTopOffset(), 0);
    prefs.EnableToolbar = true;
    prefs.LeftToolbar = true;  // not docked yet: still on top as designed
    EXPECT_EQ(ToolBarTopOffset(), 26);
    form->show();
    EXPECT_EQ(ToolBarTopOffset(), 0);  // shown window, hidden bar
    ShowToolbar();
    EXPECT_FALSE(Bar().isHidden());
    EXPECT_EQ(Bar().orientation(), Qt::Vertical);
    // While the status bar is not shown, the bar at the left is as high as the whole surface.
    EXPECT_EQ(Bar().geometry(), QRect(0, 0, 26, form->Surface->height()));
    // At the left it reaches down to the status bar, and follows it.
    form->picStatusBar->setGeometry(0, 500, 800, 21);
    // ShowToolbar is not called again here. Showing, moving and hiding the status bar must each be
    // enough to give the bar its new height: 500, then 520, then the full surface.
    form->picStatusBar->show();
    EXPECT_EQ(Bar().geometry(), QRect(0, 0, 26, 500));
    form->picStatusBar->move(0, 520);
    EXPECT_EQ(Bar().height(), 520);
    form->picStatusBar->hide();
    EXPECT_EQ(Bar().height(), form->Surface->height());
    EXPECT_EQ(ToolBarTopOffset(), 0);
    EXPECT_EQ(ToolBarLeftOffset(), 26);
    prefs.LeftToolbar = false;
    ShowToolbar();
    EXPECT_EQ(Bar().orientation(), Qt::Horizontal);
    EXPECT_EQ(Bar().geometry(), QRect(0, 0, form->Surface->width(), 26));
    EXPECT_EQ(ToolBarTopOffset(), 26);
    EXPECT_EQ(ToolBarLeftOffset(), 0);
    // The bar follows the window's width.
    form->resize(900, 640);
    // The new size reaches the bar through the event loop, so waiting events are handled before
    // the widths are compared.
    QApplication::processEvents();
    EXPECT_EQ(Bar().width(), form->Surface->width());
    // Hidden by the View menu's command: no room taken.
    SetMenuCaption(Q("menuenabletoolbar"), Q("Hide &Toolbar"));
    // The command goes by the caption of its menu item: "Hide &Toolbar" hides the bar and "Show
    // &Toolbar" brings it back. That is why the caption is set before each call.
    clickmenuEnableToolbar();
    EXPECT_TRUE(Bar().isHidden());
    EXPECT_EQ(ToolBarTopOffset(), 0);
    EXPECT_EQ(ToolBarLeftOffset(), 0);
    EXPECT_TRUE(prefs.EnableToolbar);  // the preference stays
    // "Show &Toolbar" brings it back, and the next layout puts the player's layout back.
    SetMenuCaption(Q("menuenabletoolbar"), Q("Show &Toolbar"));
    clickmenuEnableToolbar();
    EXPECT_FALSE(Bar().isHidden());
    EXPECT_EQ(ToolBarTopOffset(), 26);
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(ToolbarTest, MovingTheBarToTheLeftRestoresTheLayoutAndLaysTheTableOutBesideIt) {
    Build(false);
    form->resize(800, 600);
    form->show();
    ShowToolbar();
    AdjustTableLayout();
    // Kept while the bar is on top, so that the checks below need only the difference: the table
    // moves 26 to the right and 26 up, whatever its own margins are.
    const int tableLeft = form->Table->x(), tableTop = form->Table->y();
    // The player's layout of the short bar: New Game last.
    QStringList layout = DefaultToolbarEntries(false);
    layout.removeAll(Q("New Game"));
    layout.append(Q("New Game"));
    // A stored layout is the word TVTB1 and then the keys, joined by semicolons. Written straight
    // into the store, it shows up on the bar only if the move reads it back.
    RegistryWrite(Q("Rev Orari\\Short Toolbar"), Q("alice"), (QStringList{Q("TVTB1")} + layout).join(Q(";")));
    prefs.LeftToolbar = true;
    MoveToolBarPosition();
    EXPECT_EQ(Bar().width(), 26);
    EXPECT_EQ(ToolBarLeftOffset(), 26);
    EXPECT_EQ(ToolBarTopOffset(), 0);
    EXPECT_EQ(Entries().first(), Q("Restart Game"));
    // The placeholder is not part of the player's order. It comes behind the last entry and is
    // hidden.
    EXPECT_EQ(Entries().mid(Entries().size() - 2), QStringList({"New Game", "(~)"}));
    EXPECT_EQ(form->Table->x(), tableLeft + 26);
    EXPECT_EQ(form->Table->y(), tableTop - 26);
    // The player's area starts one pixel beside the bar: 26 + 1.
    EXPECT_EQ(form->PlayerArea->x(), 27);
    EXPECT_TRUE(UnhandledErrors().empty());
}

// ---- dispatch ----

TEST_F(ToolbarTest, EveryKeyRunsTheCommandOfItsMenuItem) {
    Build(true);
    prefs.ExitMode = 1;  // Exit asks the sleep rule first and goes no further here
    answer = 2;           // questions answered No
    // In round 1 Restart Round asks its question in a message box, which the table below can
    // check. The next test covers round 2, where the restart form comes instead.
    game.RoundNo = 1;
    struct Case {
        const char* key;
        const char* boxTitle;  // the question of the command, "" none, nullptr not looked at
    };
    const std::vector<Case> cases = {
        {"New Game", "Redeal Fresh Game"},
        {"Restart Game", "Restart Game"},
        {"Restart Round", "Restart Round"},
        {"Online Host", "Wait For Rev Orari Guest (Direct)"},
        {"Online Guest", ""},
        {"Online Forum", ""},
        {"OLStat", "Online Status"},
        {"OLAlign", ""},  // the online preferences form
        {"ChangePlayer", ""},
        {"ChangeName", ""},
        {"OppSkill", ""},
        {"Update", "Rev Orari Cannot Locate Program"},  // no update manager beside the tests
        {"Tip", ""},
        {"Help", ""},
        {"Exit", nullptr},
        {"SwitchBridge", nullptr},
    };
    // The player commands show the selection form in their use (alice is a player of the documents folder).
    QDir().mkpath(DocsFolder());
    QFile board(DocsFolder() + Q("/alice.tvs"));
    ASSERT_TRUE(board.open(QIODevice::WriteOnly));
    board.close();
    QStringList forms;
    // Replaces the responder of SetUp for this test, so the window titles are collected and the
    // dialogs counter stands still.
    SetModalResponder([&](QDialog& d) { forms << d.windowTitle(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The records are emptied for each key, so a box or a sleep question from the key before
        // cannot be counted for this one.
        boxes.clear();
        tray.calls.clear();
        // Direct Host's waiting box is answered Withdraw, so nothing listens.
        answer = QByteArray(c.key) == "Online Host" ? 1 : 2;
        ClickToolbar(B(c.key));
        // Exit and the switches ask whether to sleep; nothing else does.
        const bool exits = QByteArray(c.key) == "Exit" || QByteArray(c.key).startsWith("Switch");
        EXPECT_EQ(tray.calls, exits ? QStringList{"SleepExit"} : QStringList{});
        if (!c.boxTitle) continue;
        // A title asks for exactly one box and an empty text for none. The null pointer of Exit
        // and SwitchBridge has already left the loop above.
        ASSERT_EQ(boxes.size(), std::string(c.boxTitle).empty() ? 0u : 1u);
        if (!boxes.empty()) {
            EXPECT_EQ(boxes.front().title, Q(c.boxTitle));
        }
    }
    SetModalResponder({});
    // The titles are not cleared between the keys, so they follow the table: Online Guest, Online
    // Forum, OLAlign, ChangePlayer, ChangeName and OppSkill open one window each, and the other
    // keys open none.
    EXPECT_EQ(forms, (QStringList{"Connect To Rev Orari Host (Direct)", "Rev Orari Online Forum",
                                  "Rev Orari - Online Alignment Preferences", "Switch Players",
                                  "Rev Orari - Change Player Name", "Opponent Skill Level"}));
    // Help opened the contents; Tip showed a tip (in tests the tip window's stand-in).
    EXPECT_EQ(help.shown, QStringList{"Introduction"});
    EXPECT_GE(tipDay.CurrentTip, 1);
    // The switch takes the player along (the switch number is given back when Exit goes no further).
    EXPECT_EQ(session.SwitchPlayerName, Q("alice"));
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(ToolbarTest, RestartRoundWaitsForTheStartButtonAndLaterRoundsOfferTheRestartForm) {
    Build(false);
    std::vector<RestartView> shown;
    SetRestartResponder([&](const RestartView& v) {
        shown.push_back(v);
        return QString();
    });
    game.StartButtonArmed = true;
    // With the start button armed the click is dropped: neither the question nor the form appears.
    // The same click further down, with the button released and in round 2, must bring the form.
    ClickToolbar(B("Restart Round"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(shown.empty());
    game.StartButtonArmed = false;
    game.RoundNo = 2;
    ClickToolbar(B("Restart Round"));
    EXPECT_EQ(turnfiles.RestartMode, 2);
    EXPECT_EQ(shown.size(), 1u);
    // The responder writes to a local vector, so it has to go before the test ends.
    SetRestartResponder({});
}

TEST_F(ToolbarTest, ThePreferenceButtonsOpenTheirPages) {
    Build(true);
    // The numbers follow the pages and not the order of the buttons: PrefMouse is 17 and PrefMike
    // is 19. Page 18 has no button in this list.
    const std::vector<std::pair<const char*, int>> pages = {
        {"PrefScreen", 0}, {"PrefColor", 1},  {"PrefCards", 2},   {"PrefCardBack", 3}, {"PrefDealing", 4},
        {"PrefAnimation", 5}, {"PrefSound", 6}, {"PrefMusic", 7}, {"PrefSpeech", 8},   {"PrefOper", 9},
        {"PrefMess", 10},  {"PrefPlayer", 11}, {"PrefOpp", 12},   {"PrefRules", 13},   {"PrefScores", 14},
        {"PrefOnline", 15}, {"PrefQuick", 16}, {"PrefMouse", 17}, {"PrefMike", 19}};
    for (int i = 0; i < 20; ++i) config.PanelTreeNode[i] = 100 + i;
    QList<int> expected;
    for (const auto& [key, page] : pages) {
        ClickToolbar(B(key));
        expected.append(page);
        EXPECT_EQ(config.ConfigStartOption, 100 + page) << key;
    }
    // "Preferences" opens at the page last asked for.
    ClickToolbar(B("Preferences"));
    // PrefMike was the last button clicked, so the plain Preferences button opens page 19 again.
    expected.append(19);
    EXPECT_EQ(menus.configured, expected);
}

TEST_F(ToolbarTest, TheBusyRuleDropsClicksSilentlyAndLetsTheOnlineKeysThroughInAnOnlineGame) {
    Build(true);
    // With automatic play in an offline game each of these clicks is dropped, without a toggle, a
    // page, a bell or a box.
    autoPlay.AutoPlayActive = true;
    for (const char* key : {"Exit", "Sound", "Help", "Preferences", "Online Host"}) ClickToolbar(B(key));
    EXPECT_FALSE(sound.EffectsToggledOff);
    EXPECT_TRUE(menus.configured.isEmpty());
    EXPECT_EQ(sound.bellsRung, 0);
    EXPECT_TRUE(boxes.empty());
    // Automatic play is still on, but now the game is online. Sound, Speech, Help, OLStat and Exit
    // get through, while Microphone, Preferences and Tip leave no trace.
    onlineLink.OnlineGame = true;
    prefs.ExitMode = 1;
    for (const char* key : {"Sound", "Speech", "Help", "OLStat", "Exit", "Microphone", "Preferences", "Tip"})
        ClickToolbar(B(key));
    QStringList titles;
    for (const MessageRequest& r : boxes) titles << r.title;
    // The status box, and the question of Exit.
    EXPECT_EQ(titles, (QStringList{Q("Guest Online Status"), Q("Exit and Sleep")}));
    // The question of Exit is not answered No here, so the command goes on from SleepExit to
    // ExittoTaskbar. With the answer 2 of the menu command test it stopped after SleepExit.
    EXPECT_EQ(tray.calls, QStringList({"SleepExit", "ExittoTaskbar"}));
    EXPECT_EQ(help.shown, QStringList{"Introduction"});
    EXPECT_EQ(tipDay.CurrentTip, 0);  // no tip during an online game
    EXPECT_TRUE(sound.EffectsToggledOff);
    EXPECT_TRUE(sound.SpeechToggledOff);
    EXPECT_FALSE(speech.MicMuted);
    EXPECT_TRUE(menus.configured.isEmpty());
    EXPECT_EQ(sound.bellsRung, 0);
}

TEST_F(ToolbarTest, TheAudioTogglesShowPressedWhileTheirOutputIsOff) {
    Build(false);
    // The mouse events go to the tool buttons that Qt makes for the actions, so the window and the
    // bar are shown first.
    form->show();
    ShowToolbar();
    QApplication::processEvents();
    // Clicked as the user clicks them: the pressed look follows the flag, not the click.
    for (const char* key : {"Sound", "Speech", "Microphone", "Music"}) {
        QWidget* button = Bar().widgetForAction(B(key));
        ASSERT_NE(button, nullptr) << key;
        QTest::mouseClick(button, Qt::LeftButton);
        // Checked means that the output is off. All four start switched on, so the first click on
        // each must leave its button pressed.
        EXPECT_TRUE(B(key)->isChecked()) << key;
    }
    EXPECT_TRUE(sound.EffectsToggledOff);
    EXPECT_TRUE(sound.SpeechToggledOff);
    EXPECT_TRUE(speech.MicMuted);
    EXPECT_TRUE(music.MusicPaused);
    EXPECT_TRUE(MusicIsPaused());
    // Only Music is clicked a second time. The flag and the look have to go back together.
    QTest::mouseClick(Bar().widgetForAction(B("Music")), Qt::LeftButton);  // paused: resumes
    EXPECT_FALSE(music.MusicPaused);
    EXPECT_FALSE(B("Music")->isChecked());
    // A click the busy rule drops leaves the look as it was.
    autoPlay.AutoPlayActive = true;
    // Sound was switched off above, so a click that got through would switch it on again and
    // release the button.
    QTest::mouseClick(Bar().widgetForAction(B("Sound")), Qt::LeftButton);
    EXPECT_TRUE(sound.EffectsToggledOff);
    EXPECT_TRUE(B("Sound")->isChecked());
    // "EnableToolbar" always hides the bar, whatever the View item said.
    autoPlay.AutoPlayActive = false;
    SetMenuCaption(Q("menuenabletoolbar"), Q("Show &Toolbar"));
    QTest::mouseClick(Bar().widgetForAction(B("EnableToolbar")), Qt::LeftButton);
    EXPECT_TRUE(Bar().isHidden());
    EXPECT_EQ(MenuCaption(Q("menuenabletoolbar")), Q("Hide &Toolbar"));
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(ToolbarTest, TheBarsMouseOpensTheDialogAndRefreshesTheStates) {
    Build(false);
    form->show();
    ShowToolbar();
    QApplication::processEvents();
    QWidget* help = Bar().widgetForAction(B("Help"));
    // The double-click on the bar and the right release anywhere on it open the customise dialog.
    const QPoint empty(Bar().width() - 5, 10);
    QTest::mouseDClick(&Bar(), Qt::LeftButton, {}, empty);
    EXPECT_EQ(dialogs, 1);
    // The number is kept before the click, so that only the reset caused by this release is
    // measured.
    const int resets = speech.resets;
    QTest::mouseClick(help, Qt::RightButton);
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(speech.resets, resets + 1);  // the release clears a half-heard spoken command
    // Not while a card floats.
    floatCard.Visible = true;
    QTest::mouseDClick(&Bar(), Qt::LeftButton, {}, empty);
    // Both ways into the dialog are tried while the card floats, and the count of dialogs must
    // stay at two.
    QTest::mouseClick(help, Qt::RightButton);
    EXPECT_EQ(dialogs, 2);
    floatCard.Visible = false;
    // A left release inside the bar changes nothing; outside it, or a move over it, the states are refreshed.
    sound.EffectsToggledOff = true;
    form->Toolbar_MouseUp(1, 0, 5, 5);
    EXPECT_FALSE(B("Sound")->isChecked());
    // The bar is 26 high, so y 40 lies below it and y 5 above was inside. The flag was changed
    // without telling the bar, so the look can change only when the states are read again.
    form->Toolbar_MouseUp(1, 0, 5, 40);
    EXPECT_TRUE(B("Sound")->isChecked());
    sound.EffectsToggledOff = false;
    // The flag was changed behind the bar's back once more, and this time a mere move over a
    // button has to bring the look up to date.
    QTest::mouseMove(help, QPoint(3, 3));
    EXPECT_FALSE(B("Sound")->isChecked());
    EXPECT_TRUE(UnhandledErrors().empty());
}

// ---- button states ----

TEST_F(ToolbarTest, TheOnlineStateEnablesTheButtonsByItsTable) {
    // A hidden button is never enabled: two other games are installed.
    SetMenuVisible(Q("menuswitchSibling1"), true);
    // Items 1 and 7 belong to SwitchCribbage and SwitchBridge, the two switches named in the lists
    // below. The other five stay hidden and are left out of the lists.
    SetMenuVisible(Q("menuswitchSibling7"), true);
    Build(true);
    struct Case {
        const char* what;
        bool online, hosting, armed;
        QStringList on, off;
    };
    // These five also depend on the deal: they are enabled only offline and with the start button
    // not armed.
    const QStringList startKeys = {"New Game", "Restart Game", "Restart Round", "ChangePlayer", "OppSkill"};
    // Enabled offline whether or not the deal waits, and disabled while hosting or in an online
    // game. OLAlign is kept apart because it stays enabled while hosting.
    const QStringList offlineOnly = {"Online Host", "Online Guest", "Online Forum", "SwitchCribbage", "SwitchBridge",
                                     "Toolbar",     "EnableToolbar", "Update",     "Website",        "ChangeName",
                                     "Preferences", "PrefScreen",   "PrefMike"};
    // CheckOnlineButtons has to leave these alone. The loop disables them before each call, so one
    // that it enabled would be found.
    const QStringList never = {"OLStat", "Tip", "Help", "About", "Exit", "Microphone", "Music", "Speech", "Sound"};
    const std::vector<Case> cases = {
        {"offline", false, false, false, offlineOnly + startKeys + QStringList{"OLAlign"}, {"OLDisc"}},
        {"offline, the deal waits", false, false, true, offlineOnly + QStringList{"OLAlign"}, startKeys + QStringList{"OLDisc"}},
        {"hosting", false, true, false, {"OLAlign", "OLDisc"}, offlineOnly + startKeys},
        {"online game", true, false, false, {"OLDisc"}, offlineOnly + startKeys + QStringList{"OLAlign"}},
        {"online game, the deal waits", true, false, true, {"OLDisc"}, offlineOnly + startKeys + QStringList{"OLAlign"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The online cases start with all buttons disabled and the others with all enabled. OLDisc
        // must therefore really be switched, off in the offline cases and on in the online ones.
        for (int i = 1; i <= ToolbarButtonCount(); ++i) ToolbarButton(i)->setEnabled(!c.online);
        for (const QString& k : never) ToolbarButtonByKey(k)->setEnabled(false);
        onlineLink.OnlineGame = c.online;
        onlineLink.Hosting = c.hosting;
        game.StartButtonArmed = c.armed;
        CheckOnlineButtons();
        for (const QString& k : c.on) EXPECT_TRUE(ToolbarButtonByKey(k)->isEnabled()) << k.toStdString();
        for (const QString& k : c.off) EXPECT_FALSE(ToolbarButtonByKey(k)->isEnabled()) << k.toStdString();
        for (const QString& k : never) EXPECT_FALSE(ToolbarButtonByKey(k)->isEnabled()) << k.toStdString();
    }
    // The toolbar off or the program closing: nothing changes.
    onlineLink = {};
    game.StartButtonArmed = false;
    // Disabled by hand in a state that would enable it: offline and no deal waiting. If it is
    // still disabled after the calls, they did nothing.
    B("New Game")->setEnabled(false);
    prefs.EnableToolbar = false;
    CheckOnlineButtons();
    CheckStartToolButtons(true);
    CheckMuteButtons();
    EXPECT_FALSE(B("New Game")->isEnabled());
    prefs.EnableToolbar = true;
    // The toolbar is on again here, so the closing program is the only reason left for the calls
    // to do nothing.
    shell.AccessClosed = true;
    CheckOnlineButtons();
    CheckStartToolButtons(true);
    // Changed so that a CheckMuteButtons that still worked would press the Sound button.
    sound.EffectsToggledOff = true;
    CheckMuteButtons();
    EXPECT_FALSE(B("New Game")->isEnabled());
    EXPECT_FALSE(B("Sound")->isChecked());
}

TEST_F(ToolbarTest, TheAudioButtonsAreShownByTheirFeatures) {
    struct Case {
        bool music, mic, speech, sound;
        QStringList entries;  // the bar from the Preferences button to Customize Toolbar
    };
    const std::vector<Case> cases = {
        {true, true, true, true, {"Preferences", "-", "Microphone", "Music", "Speech", "Sound", "-", "Toolbar"}},
        {false, false, false, false,
         {"Preferences", "-", "(Microphone)", "(Music)", "(Speech)", "(Sound)", "(-)", "Toolbar"}},
        {false, false, true, false,
         {"Preferences", "-", "(Microphone)", "(Music)", "Speech", "(Sound)", "-", "Toolbar"}},
        {true, false, false, false,
         {"Preferences", "-", "(Microphone)", "Music", "(Speech)", "(Sound)", "-", "Toolbar"}},
    };
    for (const Case& c : cases) {
        prefs.MusicEnabled = c.music;
        prefs.SpeechRecBeta = c.mic;
        // The Microphone button needs both the preference and a recogniser that is ready. The
        // cases set the two together, and the end of the test takes them apart.
        speech.SpeechRecReady = c.mic;
        speech.CurrentSpeechSettings.SpeechModeType = c.speech ? 1 : 0;
        prefs.SoundEnabled = c.sound;
        Build(false);
        const QStringList all = Entries();
        // Eight entries run from Preferences to Toolbar. The separator behind the four toggles is
        // hidden only when all of them are, as in the second case; Speech or Music alone brings it
        // back.
        EXPECT_EQ(all.mid(all.indexOf(Q("Preferences")), 8), c.entries);
    }
    // Recognition switched on but not listening: no microphone.
    prefs.SpeechRecBeta = true;
    speech.SpeechRecReady = false;
    CheckSoundButts();
    EXPECT_FALSE(B("Microphone")->isVisible());
}

// ---- the customise dialog and the layouts ----

TEST_F(ToolbarTest, TheDialogAddsRemovesReordersAndResetsAndTheLayoutIsSaved) {
    Build(false);
    Customize([](QDialog& d) {
        Select(d, "lstCurrent", Q("Redeal This Game"));
        Press(d, "cmdRemove");
        Select(d, "lstCurrent", Q("Exit"));
        // The bar ended with Help, a separator and Exit. One step up puts Exit before the
        // separator, which then closes the bar.
        Press(d, "cmdUp");
        Select(d, "lstAvailable", Q("Redeal This Game"));
        Select(d, "lstCurrent", Q("Help"));
        // An added entry goes behind the selected one, and the next one behind that. New Game
        // follows Help, and the separator added below follows New Game without a new selection.
        Press(d, "cmdAdd");
        Select(d, "lstAvailable", Q("Separator"));
        Press(d, "cmdAdd");
        Select(d, "lstCurrent", Q("Restart This Game"));
        // Restart Game was first after New Game had been removed, so one step down puts Restart
        // Round at the front.
        Press(d, "cmdDown");
        Press(d, "cmdClose");
    });
    const QStringList entries = Entries();
    EXPECT_EQ(entries.mid(0, 3), QStringList({"Restart Round", "Restart Game", "-"}));
    EXPECT_EQ(entries.mid(entries.size() - 6), QStringList({"Help", "New Game", "-", "Exit", "-", "(~)"}));
    const QString saved = Stored("Current Toolbar");
    // The dialog writes the same text twice, as the working copy and as the layout of the bar in
    // use. The other bar's layout is not touched.
    EXPECT_EQ(saved, Stored("Short Toolbar"));
    EXPECT_EQ(Stored("Full Toolbar"), Q("<missing>"));
    // A separator of the bar as built keeps a number behind its sign, while one added in the
    // dialog is the bare sign, as between New Game and Exit below. The placeholder is not written,
    // so the text ends with a separator.
    EXPECT_TRUE(saved.startsWith(Q("TVTB1;Restart Round;Restart Game;|12;Online Host;")));
    EXPECT_TRUE(saved.endsWith(Q(";|36;Help;New Game;|;Exit;|40")));
    EXPECT_EQ(saved, ToolbarLayoutText());
    // The bar rebuilt comes back as the player left it.
    Build(false);
    EXPECT_EQ(Entries().first(), Q("New Game"));
    RecoverBar();
    EXPECT_EQ(Entries(), entries);
    // Reset gives the bar as built.
    Customize([](QDialog& d) {
        Press(d, "cmdReset");
        Press(d, "cmdClose");
    });
    Build(false);
    ExpectBar(kShortBar);
    // Building alone would give the default bar in any case. RecoverBar is run as well, since a
    // customised layout still in the store would come back here.
    RecoverBar();
    ExpectBar(kShortBar);
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(ToolbarTest, EachPlayerAndEachBarKeepsItsOwnLayout) {
    Build(true);
    Customize([](QDialog& d) {
        Select(d, "lstCurrent", Q("Exit"));
        // The steps end without Close, and the layout is saved all the same: it comes back at the
        // end of this test.
        Press(d, "cmdRemove");
    });
    const QString aliceFull = Stored("Full Toolbar");
    EXPECT_FALSE(aliceFull.contains(Q("Exit")));
    EXPECT_EQ(Stored("Short Toolbar"), Q("<missing>"));  // only the bar in use is written
    players.PlayerName = Q("bob");
    Build(true);
    // A player with no stored layout: his working copy goes, the bar stays as built.
    RegistryWrite(Q("Rev Orari\\Current Toolbar"), Q("bob"), Q("TVTB1;Exit"));
    RecoverBar();
    EXPECT_EQ(Stored("Current Toolbar", "bob"), Q("<missing>"));
    ExpectBar(kFullBar);
    Customize([](QDialog& d) {
        Select(d, "lstCurrent", Q("Help"));
        Press(d, "cmdRemove");
    });
    EXPECT_EQ(Stored("Full Toolbar", "alice"), aliceFull);
    EXPECT_TRUE(Stored("Full Toolbar", "bob").contains(Q("Exit")));
    // The semicolons on both sides limit the search to the whole key.
    EXPECT_FALSE(Stored("Full Toolbar", "bob").contains(Q(";Help;")));
    // Switching to the short bar brings back that bar's own layout: none yet, so the bar as built.
    players.PlayerName = Q("alice");
    Build(false);
    RecoverBar();
    ExpectBar(kShortBar);
    Build(true);
    RecoverBar();
    // Alice's full bar still lacks Exit, although bob changed his own and she used the short bar
    // in between.
    EXPECT_EQ(ToolbarButtonByKey(Q("Exit")), nullptr);
    EXPECT_NE(ToolbarButtonByKey(Q("Help")), nullptr);
}

TEST_F(ToolbarTest, ADamagedOrForeignLayoutGivesTheDefaultBar) {
    Build(false);
    // In order: an empty text, one without the TVTB1 head, a key given twice, an unknown key, a
    // key that only the full bar has, a separator number that is refused, and another head. One
    // such fault rejects the whole text: the valid Exit behind OLStat does not give a bar of its
    // own.
    const QStringList damaged = {"", "garbage", "TVTB1;New Game;New Game", "TVTB1;Nothing Such",
                                 "TVTB1;OLStat;Exit", "TVTB1;|99", "TVTB2;Exit"};
    for (const QString& text : damaged) {
        SCOPED_TRACE(text.toStdString());
        // Puts a two-button bar in place in each round, so that the default bar found afterwards
        // is the work of RecoverBar and not left from the round before.
        ASSERT_TRUE(ApplyToolbarLayout(Q("TVTB1;Exit;Help")));  // a customised bar before
        RegistryWrite(Q("Rev Orari\\Short Toolbar"), Q("alice"), text);
        RecoverBar();
        ExpectBar(kShortBar);
    }
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(ToolbarTest, TheCopyIsByteForByteAndNothingIsSavedDuringARestore) {
    Build(false);
    RegistryWrite(Q("Rev Orari\\Short Toolbar"), Q("alice"), QString());
    ToolBarRegCopy(Q("alice"), Q("Short Toolbar"), Q("carol"), Q("Full Toolbar"));
    // An empty text is a stored value and is copied as one. A missing value would read "<missing>"
    // here.
    EXPECT_EQ(Stored("Full Toolbar", "carol"), QString());
    // The accented letter, the tab and the blank make this no usable layout. It arrives unchanged,
    // so the copy does not read or tidy the text.
    const QString odd = Q("TVTB1;Exit\u00e9;\t ;|");
    RegistryWrite(Q("Rev Orari\\Short Toolbar"), Q("alice"), odd);
    ToolBarRegCopy(Q("alice"), Q("Short Toolbar"), Q("alice"), Q("Current Toolbar"));
    EXPECT_EQ(Stored("Current Toolbar"), odd);
    // A missing source removes only the same player's working copy.
    ToolBarRegCopy(Q("dave"), Q("Short Toolbar"), Q("alice"), Q("Current Toolbar"));
    EXPECT_EQ(Stored("Current Toolbar"), odd);
    // Alice has no layout stored for the full bar, and source and target are the same player, so
    // this time the working copy is removed.
    ToolBarRegCopy(Q("alice"), Q("Full Toolbar"), Q("alice"), Q("Current Toolbar"));
    EXPECT_EQ(Stored("Current Toolbar"), Q("<missing>"));
    // The dialog closed during a restore saves nothing.
    toolbar.ToolbarRecovering = true;
    // The working copy was removed just above, so anything the dialog wrote would show up in the
    // next check.
    Customize([](QDialog& d) { Press(d, "cmdClose"); });
    EXPECT_EQ(Stored("Current Toolbar"), Q("<missing>"));
    toolbar.ToolbarRecovering = false;
    RecoverBar();
    // RecoverBar has to leave this flag down, or the dialog would go on saving nothing.
    EXPECT_FALSE(toolbar.ToolbarRecovering);
}

TEST_F(ToolbarTest, TheTableLayoutPutsTheLayoutBackOnceAfterTheBarIsShown) {
    Build(false);
    RegistryWrite(Q("Rev Orari\\Short Toolbar"), Q("alice"), Q("TVTB1;Exit;Help"));
    form->show();
    ShowToolbar();
    // The flag asks the next table layout to put the stored layout back. AdjustTableLayout lowers
    // it again, so the layouts that follow do not repeat the work.
    toolbar.ToolbarRebuild = true;
    AdjustTableLayout();
    EXPECT_FALSE(toolbar.ToolbarRebuild);
    EXPECT_EQ(Entries(), QStringList({"Exit", "Help", "(~)"}));
    // The table starts below one card height, the 26 of the bar and one pixel more.
    EXPECT_EQ(form->Table->y(), layout.CardHeight + 26 + 1);
}

}  // namespace

namespace {
TEST_F(ToolbarTest, TheResetOfThePreferencesShowsTheHiddenBarAgainWithThePlayersLayout) {
    Build(false);
    form->show();
    ShowToolbar();
    RegistryWrite(Q("Rev Orari\\Short Toolbar"), Q("alice"), Q("TVTB1;Help;Exit"));
    SetMenuCaption(Q("menuenabletoolbar"), Q("Hide &Toolbar"));
    // The caption set above makes this call hide the bar, so that the reset has a hidden one to
    // bring back.
    clickmenuEnableToolbar();
    ASSERT_TRUE(Bar().isHidden());
    // Answers the question of the reset with the first button, Yes.
    answer = 1;
    ClickMenuResetReg();
    EXPECT_FALSE(Bar().isHidden());
    EXPECT_FALSE(toolbar.ToolbarRebuild);  // the layout that followed put the player's layout back
    // The two-button layout was written to the store after the bar was built and had not been
    // applied until now. Seeing it shows that the reset kept the player's layout and that the bar
    // was restored from the store.
    EXPECT_EQ(Entries(), QStringList({"Help", "Exit", "(~)"}));
    EXPECT_EQ(form->Table->y(), layout.CardHeight + 26 + 1);
}
}  // namespace
