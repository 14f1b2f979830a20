// The menu tree on the real window: menus and items by name, captions with their access keys, initial states,
// help topics, and the menus reached from the keyboard.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "menus_fixture.h"

namespace {

// Both lists are compared whole, so an extra, missing or moved menu fails, and so would a popup
// that had slipped into the bar.
TEST_F(MenusTest, TheBarHoldsTheNineMenusInOrderAndNeverThePopups) {
    QStringList titles, names;
    for (QAction* a : form->menuBar()->actions()) {
        titles << a->text();
        names << a->objectName();
    }
    // The letter after each & is the menu's access key, and no two of the nine share one:
    // Preferences answers to F because P belongs to Player. The keyboard tests further down open
    // the menus by these same letters, so a changed caption here means a changed key there.
    EXPECT_EQ(titles, (QStringList{"&Game", "&Online", "&Player", "Pre&ferences", "&View", "&Assist", "E&xplore",
                                   "Ad&min", "&Help"}));
    EXPECT_EQ(names, (QStringList{"menuGame", "menuOnline", "menuPlayer", "menuEdit", "menuView", "menuAssistant",
                                  "menuexplore", "menuAdmin", "menuHelp"}));
    // The two popups are reached by name although the bar does not list them. The blank at the end
    // of the tray menu's title is part of the text compared.
    EXPECT_EQ(MenuOf(Q("menuPopup"))->title(), Q("Popup"));
    EXPECT_EQ(MenuOf(Q("mPopupSys"))->title(), Q("&SysTray "));
}

// Each menu's lines, top to bottom: the item's name and caption ("-" a separator).
struct MenuLines {
    // The menu's object name, as MenuOf takes it.
    const char* menu;
    // Name and caption, in the order shown. A null caption means that only the name is checked, as
    // for the menuswitchSibling items.
    std::vector<std::pair<const char*, const char*>> lines;
};

// Walks the table below menu by menu and compares each line with the action at the same place, so
// the order is checked along with the names.
TEST_F(MenusTest, EveryMenuHoldsItsItemsWithTheirCaptionsInOrder) {
    // The Player and Preferences menus are not in this table; their item arrays are checked in the
    // test after this one.
    const std::vector<MenuLines> menusTable = {
        {"menuGame",
         {{"menuRestartRound", "&Replay This Round/Hand"}, {"menuRestartgame", "Replay This &Game"},
          {"nonesuch33", "-"}, {"menuDeal", "&Start New Game"}, {"menuReplicate", "Re&plicate Previous Game"},
          {"dumdum111", "-"}, {"menuswitchSibling1", nullptr}, {"menuswitchSibling2", nullptr},
          {"menuswitchSibling3", nullptr}, {"menuswitchSibling4", nullptr}, {"menuswitchSibling5", nullptr},
          {"menuswitchSibling6", nullptr}, {"menuswitchSibling7", nullptr}, {"nonesuch56", "-"},
          {"menuTerminate", "Ter&minate"}, {"MenuQuit", "E&xit"}}},
        {"menuOnline",
         {{"menuolprefpanel", "&Online Preferences"}, {"menuOnlinePrefs", "&Preference Alignment"}, {"dx21", "-"},
          {"menuonlinedirecthost", "Direct &Host"}, {"menuonlinedirectguest", "Direct &Guest"}, {"dumm419", "-"},
          {"menuOnlineSeek", "&Find A Partner"}, {"ddd111", "-"}, {"menuonlinechat", "&Chat Window"},
          {"ddd444", "-"}, {"menuAutopilot", "&AutoPilot"}, {"menuonlinestatus", "&Show Status"}, {"dxm77", "-"},
          {"menuonlinedisconnect", "&Disconnect"}}},
        {"menuView",
         {{"menuScorerounds", "&Round Scores"}, {"MenuScoreBoard", "&Game Scores"}, {"nonesuch17", "-"},
          {"menuLeague", "&League Table"}, {"menuHallOfFame", "&Hall Of Fame"}, {"nonesuch1", "-"},
          {"menuMusicNowPlaying", "&Music Status"}, {"dummy76", "-"}, {"menuenabletoolbar", "Hide &Toolbar"},
          {"menuRulesBonuses", "Toggle Rules/&Points"}, {"dumd001", "-"}, {"menuRefreshDisplay", "Refresh &Display"}}},
        {"menuAssistant",
         {{"menututorial", "&Tutorial"}, {"dd23", "-"}, {"menuAssist", "&Explain Options"},
          {"menuHint", "&Suggest Hint"}, {"dummy67", "-"}, {"menuautostep", "AutoSte&p"},
          {"menuAutoPlay", "&AutoPlay"}}},
        {"menuexplore",
         {{"menudeadanal", "Deadwood &Analysis"}, {"dd345", "-"}, {"menuShowDistribution", "&Distribution"},
          {"df45", "-"}, {"menuRecall", "&Recall"}, {"menudeduce", "Ded&uce"}, {"menurecded", "Re&call && Deduce"},
          {"gindum11", "-"}, {"menudoctorhand", "Doctor Player &Hand"}, {"nonesuch", "-"},
          {"menuswitch", "S&wap Cards"}}},
        {"menuAdmin",
         {{"menuUpdater", "Check For &Updates"}, {"menuoldinstall", "Old Install Files"}, {"dm456", "-"},
          {"menudiag", "&Create Diagnostic File"}, {"menuprefback", "Create &Preferences Backup"},
          {"dumspeechin", "-"}, {"menuspeechtrain", "Speech Recognition &Training"},
          {"menuspreccheck", "Reinstate Speech Recognition Check"}}},
        {"menuHelp",
         {{"menushowtips", "&Tip Of The Day"}, {"tipdum", "-"}, {"menuHelpContents", "Help &Contents"},
          {"menuHelpTopics", "Help &Index"}, {"gindm22", "-"}, {"menuuserguide", "&User Guide (Printable)"},
          {"nonesuch3", "-"}, {"menuReadMe", "&Revision History"}, {"menuReadVelms", "ReadMe &File"},
          {"gindum33", "-"}, {"menuHomePage", "&Velmorand Home Page"},
          {"menuemailsupp", "Send &Email To Velmorand Games"}, {"nonesuch43", "-"},
          {"MenuAbout", "&About Rev Orari"}}},
        {"menuPopup",
         {{"menuDiscard", "Discard"}, {"discdummy", "-"}, {"menuPopPreferences", "Preferences..."},
          {"menuPopPlaying", "Music Status"}, {"dummy5555", "-"}, {"menupopexplain", "Explain Options"},
          {"menupophint", "Suggest Hint"}, {"menupopundo", "Undo"}, {"dummy7658", "-"},
          {"menuPopChangePlayers", "Add/S&witch Player..."}, {"menuPopChangeSkill", "Change Skill"},
          {"dummy212", "-"}, {"menuPopRoundScoreboard", "Round Scores"}, {"menuPopGameScoreboard", "Game Scores"},
          {"dummy664", "-"}, {"menuPopHelp", "Help"}, {"menupopquit", "Exit"}}},
        {"mPopupSys", {{"mPopRestore", "&Restore"}, {"stdum", "-"}, {"mPopExit", "&Terminate"}}},
    };
    for (const MenuLines& m : menusTable) {
        const QList<QAction*> actions = MenuOf(Q(m.menu))->actions();
        // A fatal check, since the loop uses the table's index on the menu's actions and a shorter
        // menu would be read past its end. It ends the whole test, so the menus after a mismatch
        // are not looked at.
        ASSERT_EQ(actions.size(), qsizetype(m.lines.size())) << m.menu;
        for (size_t i = 0; i < m.lines.size(); ++i) {
            QAction* a = actions[qsizetype(i)];
            EXPECT_EQ(a->objectName(), Q(m.lines[i].first)) << m.menu << " line " << i;
            // The name has been compared by now. Without this skip the null would become an empty
            // string, and the item's caption would be required to be empty.
            if (!m.lines[i].second) continue;
            // The dash is only the table's sign for a separator. The action is asked whether it is
            // one, and its text is not compared.
            if (QString(m.lines[i].second) == Q("-"))
                EXPECT_TRUE(a->isSeparator()) << m.lines[i].first;
            else
                EXPECT_EQ(a->text(), Q(m.lines[i].second)) << m.lines[i].first;
        }
    }
}

// Covers the two menus built around item arrays: the twelve player names, and the nineteen
// preference pages with the page number behind each.
TEST_F(MenusTest, TheItemArraysHoldTheirPlaceholdersAndThePreferencePagesInCaptionOrder) {
    const QList<QAction*> player = MenuOf(Q("menuPlayer"))->actions();
    ASSERT_EQ(player.size(), 23);
    for (int i = 1; i <= 12; ++i) {
        // Two lines stand before the names, so name 1 is at index 2 and name 12 at index 13. Until
        // a name is filled in, each item's caption is the bare array name without its number.
        EXPECT_EQ(player[i + 1]->objectName(), ItemName("menuplayname", i));
        EXPECT_EQ(MenuCaption(ItemName("menuplayname", i)), Q("menuplayname"));
    }
    // These are looked up by name, so their captions are checked but not their places in the menu.
    EXPECT_EQ(MenuCaption(Q("menuchangename")), Q("Change &Name"));
    EXPECT_EQ(MenuCaption(Q("menuPlayerUndo")), Q("&Undo Turn"));
    EXPECT_EQ(MenuCaption(Q("menuReturnTurn")), Q("Undo &Previous Turn"));
    EXPECT_EQ(MenuCaption(Q("menusaferestore")), Q("&Restore Pre-\"Safe Mode\" Preferences"));
    EXPECT_EQ(MenuCaption(Q("menuregreset")), Q("Reset Preferences to &Defaults"));
    const QList<QAction*> edit = MenuOf(Q("menuEdit"))->actions();
    ASSERT_EQ(edit.size(), 22);
    QStringList captions;
    // Only the first 19 of the 22 lines are preference pages; the last three are left out of the
    // order check.
    for (int i = 0; i <= 18; ++i) captions << edit[i]->text();
    // Sorting a copy and finding it unchanged proves the order without listing the captions. The
    // sort is case-sensitive, and the two checks after it pin the ends of the range.
    QStringList sorted = captions;
    sorted.sort();
    EXPECT_EQ(captions, sorted);
    EXPECT_EQ(captions.first(), Q("Animation Preferences"));
    EXPECT_EQ(captions.last(), Q("Speech Preferences"));
    // Each item opens its page; "Online Preferences" opens the same page as the Online menu's item.
    const int pages[19] = {5, 2, 3, 1, 4, 9, 10, 19, 17, 7, 15, 12, 11, 16, 13, 14, 0, 6, 8};
    // The index is the item's place in the menu, not the page: item 0, Animation Preferences,
    // gives page 5, and item 16 gives page 0. A caption inserted in sorted order shifts every
    // index after it, so the page table must shift with it.
    for (int i = 0; i <= 18; ++i) EXPECT_EQ(PrefItemPage(i), pages[i]) << captions[i].toStdString();
}

// No menu has been opened yet, so these are the states the window's creation leaves, before an
// opening handler can change them. Enabled and visible are checked apart: the first group is grey
// but shown, the second hidden, the third both enabled and shown.
TEST_F(MenusTest, ItemsStartDisabledOrHiddenAsCreated) {
    for (const char* name : {"menuPlayerUndoAction", "menuPlayerUndo", "menuMusicNowPlaying", "menudoctorhand"}) {
        EXPECT_FALSE(MenuEnabled(Q(name))) << name;
        EXPECT_TRUE(MenuVisible(Q(name))) << name;
    }
    for (const char* name : {"menuswitchSibling1", "menuswitchSibling2", "menuswitchSibling3", "menuswitchSibling4",
                             "menuswitchSibling5", "menuswitchSibling6", "menuswitchSibling7", "menuTerminate",
                             "menuoldinstall", "menuspeechtrain", "menuspreccheck", "menuPopPlaying", "dumdum111",
                             "dumspeechin"})
        EXPECT_FALSE(MenuVisible(Q(name))) << name;
    for (const char* name : {"menuDeal", "menuReplicate", "nonesuch33", "menuRestartRound", "MenuQuit", "menuHint",
                             "menuRecall", "menuswitch", "menuDiscard", "menupopquit"}) {
        EXPECT_TRUE(MenuEnabled(Q(name))) << name;
        EXPECT_TRUE(MenuVisible(Q(name))) << name;
    }
    // No item has a shortcut besides its access key, and none is checkable.
    for (QMenu* m : form->findChildren<QMenu*>())
        for (QAction* a : m->actions()) {
            // An access key lives in the caption's & and works only while the menu is open; a
            // shortcut would act from the table as well.
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
            EXPECT_FALSE(a->isCheckable()) << a->objectName().toStdString();
        }
}

TEST_F(MenusTest, ThePreferencesDecideTheirItemsAlsoWhenSetBeforeTheWindow) {
    // The fixture has already built a window, which must go first: the flags have to be set before
    // the next one is created, and assigning over the old pointer would have both alive for a
    // moment.
    form.reset();
    menus.menuTerminate = true;
    menus.menuReturnTurn = false;
    menus.menusaferestore = true;
    form = std::make_unique<MainForm>();
    EXPECT_TRUE(MenuVisible(Q("menuTerminate")));
    EXPECT_FALSE(MenuVisible(Q("menuReturnTurn")));
    EXPECT_TRUE(MenuVisible(Q("menusaferestore")));
    menus.menuTerminate = false;
    // Changing the flag does not need a new window: the Game menu's opening handler reads it again
    // and hides the item.
    Open("menuGame");
    EXPECT_FALSE(MenuVisible(Q("menuTerminate")));
    EXPECT_EQ(MenuCaption(Q("MenuQuit")), Q("E&xit"));
}

TEST_F(MenusTest, HelpTopicsAreAttachedAndF1OpensTheHighlightedOne) {
    const std::vector<std::pair<const char*, int>> topics = {
        {"menuGame", 1022}, {"menuDeal", 1022}, {"MenuQuit", 1022}, {"menuSaveScoreboard", 1022},
        {"menuswitch", 1022}, {"menuPlayerChange", 1007}, {"menuScorerounds", 1043}, {"MenuScoreBoard", 1043},
        {"menuLeague", 1043}, {"menuHallOfFame", 1043}, {"menuAssist", 1004}, {"menuAutoPlay", 1034},
        {"menuHelp", 1024}, {"MenuAbout", 1016}, {"menuHint", 0}, {"menuPlayer", 0}};
    // Topic 0 stands for no topic, as with Suggest Hint and the Player menu.
    for (const auto& [name, topic] : topics) EXPECT_EQ(MenuHelpTopic(Q(name)), topic) << name;

    QMenu* view = MenuOf(Q("menuView"));
    // popup() returns at once, where exec() would wait for a choice, so the test can highlight
    // items and send keys itself.
    view->popup(QPoint(10, 10));
    view->setActiveAction(MenuItem(Q("menuLeague")));
    QTest::keyClick(view, Qt::Key_F1);
    // An item without a topic gives the menu's own; the View menu has none.
    view->setActiveAction(MenuItem(Q("menuRefreshDisplay")));
    // Neither the item nor its menu has a topic, so this press adds nothing to help.shown: three
    // presses of F1 leave two entries.
    QTest::keyClick(view, Qt::Key_F1);
    view->close();
    // From here to the end of the test this name is the menu and hides the global game state.
    QMenu* game = MenuOf(Q("menuGame"));
    game->popup(QPoint(10, 10));
    game->setActiveAction(MenuItem(Q("menuRestartgame")));
    QTest::keyClick(game, Qt::Key_F1);
    game->close();
    EXPECT_EQ(help.shown, (QStringList{"1043", "1022"}));
}

// The keyboard alone reaches every menu by its access key and an item by its own.
class KeyboardTest : public MenusTest {
protected:
    // The base class builds the window, so it runs first. Keys need an active window; if it does
    // not become active, the fatal failure keeps the test body from running.
    void SetUp() override {
        MenusTest::SetUp();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Alt plus the menu's key opens it; the item's key then picks it. Returns the menu that opened.
    QMenu* Press(char menuKey, char itemKey) {
        // The offscreen platform does not hand activation back to the window when a popup closes.
        QApplication::setActiveWindow(form.get());
        // A null result means that the window or the menu did not come up; callers assert on it.
        if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
        QMenu* opened = nullptr;
        // Qt's codes for the letter keys equal the capital letters' character codes, so 'G'
        // becomes Key_G. Callers must pass capitals.
        QTest::keyClick(form.get(), Qt::Key(menuKey), Qt::AltModifier);
        // The popup may appear a little after the key, so it is polled for up to 50 times 10 ms,
        // about half a second.
        for (int i = 0; i < 50 && !opened; ++i) {
            opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!opened) QTest::qWait(10);
        }
        if (!opened) return nullptr;
        // An item key of 0 only opens the menu and closes it again, choosing nothing.
        if (itemKey) {
            QTest::keyClick(opened, Qt::Key(itemKey));
        } else {
            QTest::keyClick(opened, Qt::Key_Escape);
            QTest::keyClick(form.get(), Qt::Key_Escape);  // and leave the bar
        }
        // A popup still open would be taken by the next call for the menu it has just asked for.
        for (int i = 0; i < 50 && QApplication::activePopupWidget(); ++i) QTest::qWait(10);
        return opened;
    }
};

TEST_F(KeyboardTest, EveryMenuOpensByItsAccessKey) {
    const std::vector<std::pair<char, const char*>> keys = {
        {'G', "menuGame"}, {'O', "menuOnline"}, {'P', "menuPlayer"}, {'F', "menuEdit"}, {'V', "menuView"},
        {'A', "menuAssistant"}, {'X', "menuexplore"}, {'M', "menuAdmin"}, {'H', "menuHelp"}};
    for (const auto& [key, name] : keys) {
        // Zeroed for each menu, so the count of 1 below belongs to this opening alone and also
        // shows that the handler did not run twice.
        speech.resets = 0;
        QMenu* opened = Press(key, 0);
        ASSERT_NE(opened, nullptr) << name;
        EXPECT_EQ(opened->objectName(), Q(name));
        EXPECT_EQ(speech.resets, 1) << name << ": the opening ran";
    }
}

TEST_F(KeyboardTest, APersonWithoutAMouseStartsAGameAsksForAHintUndoesAndExits) {
    // Game, Start New Game: the confirmation comes (declined here).
    answer = 2;
    ASSERT_NE(Press('G', 'S'), nullptr);
    // Fatal, because the next line reads the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, Q("Redeal Fresh Game"));
    // Assist, Suggest Hint: the hint command runs (and returns quietly before a round is dealt).
    game.StockPtr = -1;
    ASSERT_NE(Press('A', 'S'), nullptr);
    // Still the one box from the declined deal: the hint raised none.
    EXPECT_EQ(boxes.size(), 1u);
    // Player, Undo Turn, enabled on opening; opened while table input is blocked it refuses with the bell.
    statusbar.CanUndo = true;
    // Set before the key is pressed, since opening the menu takes the snapshot of the busy state
    // that the item then goes by.
    tableInput.MouseInhibited = true;
    const int bells = sound.bellsRung;
    ASSERT_NE(Press('P', 'U'), nullptr);
    // Opening the menu enabled the item, which starts out disabled, because CanUndo is set. The
    // refusal therefore comes from the command itself, heard as exactly one more bell.
    EXPECT_TRUE(MenuEnabled(Q("menuPlayerUndo")));
    EXPECT_EQ(sound.bellsRung, bells + 1);
    // Game, Exit: Exit asks whether to sleep.
    tableInput.MouseInhibited = false;
    ASSERT_NE(Press('G', 'X'), nullptr);
    EXPECT_TRUE(tray.calls.contains(Q("SleepExit")));
}

}  // namespace
