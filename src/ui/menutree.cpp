/*
 * Builds the window's menus from lists of lines and keeps every menu, item and separator reachable
 * by name afterwards. BuildMenus empties the registry, fills it through AddMenu, applies the
 * states set by the preferences and then gives the link, music and recognition hooks callbacks
 * that change items later. The functions that set or ask a state go through MenuItem, which gives
 * nullptr without a window, so they can be called at any time. Items must be registered before
 * their state is set, because setting an unknown name does nothing.
 */
#include "ui/menutree.h"
#include "ui/configrefresh.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <functional>

#include "game/ai/helpasst.h"
#include "media/recognition.h"
#include "media/music.h"
#include "online/link.h"
#include "online/onlinesettingsstate.h"
#include "ui/mainwindow.h"
#include "ui/menuhandlers.h"
#include "ui/menus.h"
#include "ui/toolbar.h"

namespace {
// The items of the window now built, by name.
struct Registry {
    // Becomes null by itself when the window is destroyed. The raw pointers in the two maps do
    // not, so each lookup tests this first.
    QPointer<MainForm> form;
    // Also holds the entry of each menu itself, beside the items and separators. Names must be
    // unique: a second insert under the same name replaces the first action, which could then no
    // longer be reached.
    QHash<QString, QAction*> items;
    QHash<QString, QMenu*> menus;
};
Registry registry;

// The two flags are separate bits of Line::initially, so a line can start both hidden and
// disabled; 0 starts shown and enabled.
constexpr int kHidden = 1;
constexpr int kDisabled = 2;

// One line of a menu: a separator when the caption is null.
struct Line {
    QString name;
    // The test is for null, not for empty: an item with an empty caption would still be added as
    // an item.
    QString caption;
    int initially = 0;
    // With 0 the item has no topic of its own, and F1 falls back to the topic of its menu.
    int topic = 0;
    // Empty for a separator; AddMenu then makes no connection.
    std::function<void()> click;
};

// In a caption, & marks the access key and && shows a single ampersand, as in "Re&call && Deduce".
Line Item(const char* name, const char* caption, std::function<void()> click, int initially = 0, int topic = 0) {
    return {QString::fromLatin1(name), QString::fromUtf8(caption), initially, topic, std::move(click)};
}
// The default QString is null, and that is what makes AddMenu add a separator. It still gets a
// name, so that it can be hidden together with the items around it.
Line Separator(const char* name, int initially = 0) { return {QString::fromLatin1(name), QString(), initially, 0, {}}; }

// F1 on a highlighted item (or on the menu itself) opens the help at its topic.
class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;
    // Looks for a topic on the highlighted item first and on the menu second. F1 on
    // menuRestartRound, whose topic is 0, opens the 1022 of menuGame; on menuHint both are 0, so
    // the key passes on to the menu unhandled.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu) return false;
        int topic = 0;
        // No action is active while the menu is open without a highlighted item; the topic then
        // stays 0 and the menu's own is taken.
        if (QAction* active = menu->activeAction()) topic = active->property("helpTopic").toInt();
        if (topic == 0) topic = menu->menuAction()->property("helpTopic").toInt();
        if (topic == 0) return false;
        ShowHelp(topic);
        return true;
    }
};

// Fills a menu the caller has already created, either on the bar or as a popup with the window as
// parent. An item gets its name, topic and first state here, before its click is connected.
QMenu* AddMenu(MainForm& form, QMenu* menu, const char* name, const char* caption, const std::vector<Line>& lines,
               std::function<void()> opening, int topic = 0) {
    menu->setObjectName(QString::fromLatin1(name));
    menu->setTitle(QString::fromUtf8(caption));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setProperty("helpTopic", topic);
    // MenuEnabled reads this property while the entry is hidden, so the menu's own entry needs it
    // as much as the items do.
    menu->menuAction()->setProperty("itemEnabled", true);
    // The filter is a child of the menu and is deleted with it.
    menu->installEventFilter(new HelpKeyFilter(menu));
    registry.menus.insert(menu->objectName(), menu);
    // The entry goes in under the menu's name, so SetMenuEnabled with "menuGame" acts on the whole
    // menu.
    registry.items.insert(menu->objectName(), menu->menuAction());
    for (const Line& line : lines) {
        QAction* action = line.caption.isNull() ? menu->addSeparator() : menu->addAction(line.caption);
        action->setObjectName(line.name);
        action->setProperty("helpTopic", line.topic);
        action->setVisible(!(line.initially & kHidden));
        action->setEnabled(!(line.initially & kDisabled));
        // Keeps the wanted state apart from what the action reports. menuTerminate starts hidden
        // but not disabled, so this is true and MenuEnabled answers true for it.
        action->setProperty("itemEnabled", !(line.initially & kDisabled));
        // The handler is copied into the lambda because the list of lines is gone by the time of
        // the click. With the form as context, the connection ends when the form does.
        if (line.click) QObject::connect(action, &QAction::triggered, &form, [click = line.click] {
            // Declared before the handler runs, so its scope spans the whole command and ends only
            // after the handler has returned.
            GameAction command;
            click();
        });
        registry.items.insert(line.name, action);
    }
    // aboutToShow comes before the menu is drawn, so the opening handler can still change what the
    // user will see. An empty function, as for mPopupSys, connects nothing.
    if (opening) QObject::connect(menu, &QMenu::aboutToShow, &form, opening);
    return menu;
}

// The seven sibling-switch items (their game numbers are the handler's).
struct Sibling {
    const char* name;
    const char* caption;
};
// The position decides the number given to the handler: entry 0 is passed as 1, entry 6 as 7.
// Reordering the table would change what the items do.
const Sibling kSiblings[] = {
    {"menuswitchSibling1", "Switch To Velmorand &Cribbage"},
    {"menuswitchSibling2", "Switch To Velmorand &Euchre"},
    {"menuswitchSibling3", "Switch To Velmorand Pi&nochle"},
    {"menuswitchSibling4", "Switch To Velmorand Spa&des"},
    {"menuswitchSibling5", "Switch To Velmorand &Hearts"},
    {"menuswitchSibling6", "Switch To Velmorand Can&asta"},
    {"menuswitchSibling7", "Switch To Velmorand &Bridge"},
};

// Indexed by the number of the menupref item, 0 to 18, which is also the number given to
// menupref_Click. A caption that is moved ends up on another item's action.
const char* const kPrefCaptions[19] = {
    "Animation Preferences", "Card Preferences",    "CardBack Preferences", "Color Preferences",
    "Dealing Preferences",   "Game Preferences",    "Message Preferences",  "Microphone Preferences",
    "Mouse Preferences",     "Music Preferences",   "Online Preferences",   "Opponent Preferences",
    "Player Preferences",    "QuickSet Preferences", "Rule Preferences",    "Scoring Preferences",
    "Screen Preferences",    "Sound Preferences",   "Speech Preferences",
};
}  // namespace

QString ItemName(const char* array, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index); }

void BuildMenus(MainForm& form) {
    // Drops the pointers of an earlier window before the form is set, so no lookup can find an old
    // item under the new window.
    registry = {};
    // MenusBuilt is true from here on, although the maps are still empty; a name that has not been
    // added yet gives nullptr.
    registry.form = &form;
    QMenuBar* bar = form.menuBar();
    // Menus speak in the desktop's menu font, not in the window's own.
    bar->setFont(QApplication::font(bar));
    // The menu is created on the bar without a title and AddMenu supplies it, so the order of
    // these calls is the order of the menus on the bar.
    auto top = [&](const char* name, const char* caption, const std::vector<Line>& lines,
                   std::function<void()> opening, int topic = 0) {
        return AddMenu(form, bar->addMenu(QString()), name, caption, lines, std::move(opening), topic);
    };

    std::vector<Line> gameLines = {
        Item("menuRestartRound", "&Replay This Round/Hand", menuRestartRound_Click),
        Item("menuRestartgame", "Replay This &Game", menuRestartgame_Click),
        Separator("nonesuch33"),
        Item("menuDeal", "&Start New Game", menuDeal_Click, 0, 1022),
        Item("menuReplicate", "Re&plicate Previous Game", menuReplicate_Click),
        Separator("dumdum111", kHidden),
    };
    // The index is captured by value, since the loop is over long before a click. The items start
    // hidden, like the separator dumdum111 above them.
    for (int i = 0; i < 7; ++i)
        gameLines.push_back(Item(kSiblings[i].name, kSiblings[i].caption, [i] { menuswitchSibling_Click(i + 1); },
                                 kHidden));
    gameLines.push_back(Separator("nonesuch56"));
    gameLines.push_back(Item("menuTerminate", "Ter&minate", menuTerminate_Click, kHidden));
    gameLines.push_back(Item("MenuQuit", "E&xit", MenuQuit_Click, 0, 1022));
    top("menuGame", "&Game", gameLines, menuGame_Click, 1022);

    // No item here and not the menu itself has a help topic, so the menu's filter leaves F1 alone.
    top("menuOnline", "&Online",
        {
            Item("menuolprefpanel", "&Online Preferences", menuolprefpanel_Click),
            Item("menuOnlinePrefs", "&Preference Alignment", menuOnlinePrefs_Click),
            Separator("dx21"),
            Item("menuonlinedirecthost", "Direct &Host", menuonlinedirecthost_Click),
            Item("menuonlinedirectguest", "Direct &Guest", menuonlinedirectguest_Click),
            Separator("dumm419"),
            Item("menuOnlineSeek", "&Find A Partner", menuOnlineSeek_Click),
            Separator("ddd111"),
            Item("menuonlinechat", "&Chat Window", menuonlinechat_Click),
            Separator("ddd444"),
            Item("menuAutopilot", "&AutoPilot", menuAutopilot_Click),
            Item("menuonlinestatus", "&Show Status", menuonlinestatus_Click),
            Separator("dxm77"),
            Item("menuonlinedisconnect", "&Disconnect", menuonlinedisconnect_Click),
        },
        menuonline_Click);

    std::vector<Line> playerLines = {
        Item("menuchangename", "Change &Name", menuchangename_Click),
        Separator("none444"),
    };
    // Twelve entries counted from 1, "menuplayname(1)" to "menuplayname(12)", unlike the menupref
    // array, which starts at 0. The caption is only the array's name until SetMenuCaption or a
    // direct setText replaces it.
    for (int i = 1; i <= 12; ++i)
        playerLines.push_back(
            {ItemName("menuplayname", i), QStringLiteral("menuplayname"), 0, 0, [i] { menuplayname_Click(i); }});
    // The elements of a braced list are const, so each is copied into line first and only that
    // copy is moved on.
    for (Line line : {
             Separator("none123"),
             Item("menuPlayerChange", "Add/&Remove Player", menuPlayerChange_Click, 0, 1007),
             Separator("dummy93"),
             Item("menuSaveScoreboard", "&Save Scoreboard", menuSaveScoreboard_Click, 0, 1022),
             Item("menuClearScoreboard", "Reset Score&board", menuClearScoreboard_Click),
             Separator("dm56"),
             Item("menuPlayerUndoAction", "Undo &Last Action", menuPlayerUndoAction_Click, kDisabled),
             Item("menuPlayerUndo", "&Undo Turn", menuPlayerUndo_Click, kDisabled),
             Item("menuReturnTurn", "Undo &Previous Turn", menuReturnTurn_Click),
         })
        playerLines.push_back(std::move(line));
    top("menuPlayer", "&Player", playerLines, menuPlayer_Click);

    std::vector<Line> editLines;
    // The upper limit must stay within the 19 entries of kPrefCaptions.
    for (int i = 0; i <= 18; ++i)
        editLines.push_back(
            {ItemName("menupref", i), QString::fromLatin1(kPrefCaptions[i]), 0, 0, [i] { menupref_Click(i); }});
    editLines.push_back(Separator("dumdum33"));
    editLines.push_back(
        Item("menusaferestore", "&Restore Pre-\"Safe Mode\" Preferences", menusaferestore_Click));
    editLines.push_back(Item("menuregreset", "Reset Preferences to &Defaults", menuregreset_Click));
    top("menuEdit", "Pre&ferences", editLines, menuEdit_Click);

    // menuMusicNowPlaying starts disabled and is enabled through the musicHooks callback set at
    // the end of BuildMenus.
    top("menuView", "&View",
        {
            Item("menuScorerounds", "&Round Scores", menuScorerounds_Click, 0, 1043),
            Item("MenuScoreBoard", "&Game Scores", MenuScoreBoard_Click, 0, 1043),
            Separator("nonesuch17"),
            Item("menuLeague", "&League Table", menuLeague_Click, 0, 1043),
            Item("menuHallOfFame", "&Hall Of Fame", menuHallOfFame_Click, 0, 1043),
            Separator("nonesuch1"),
            Item("menuMusicNowPlaying", "&Music Status", menuMusicNowPlaying_Click, kDisabled),
            Separator("dummy76"),
            Item("menuenabletoolbar", "Hide &Toolbar", menuenabletoolbar_Click),
            Item("menuRulesBonuses", "Toggle Rules/&Points", menuRulesBonuses_Click),
            Separator("dumd001"),
            Item("menuRefreshDisplay", "Refresh &Display", menuRefreshDisplay_Click),
        },
        menuView_Click);

    top("menuAssistant", "&Assist",
        {
            Item("menututorial", "&Tutorial", menututorial_Click),
            Separator("dd23"),
            Item("menuAssist", "&Explain Options", menuAssist_Click, 0, 1004),
            Item("menuHint", "&Suggest Hint", menuHint_Click),
            Separator("dummy67"),
            Item("menuautostep", "AutoSte&p", menuautostep_Click),
            Item("menuAutoPlay", "&AutoPlay", menuAutoPlay_Click, 0, 1034),
        },
        menuAssistant_Click);

    top("menuexplore", "E&xplore",
        {
            Item("menudeadanal", "Deadwood &Analysis", menudeadanal_Click),
            Separator("dd345"),
            Item("menuShowDistribution", "&Distribution", menuShowDistribution_Click),
            Separator("df45"),
            Item("menuRecall", "&Recall", menuRecall_Click),
            Item("menudeduce", "Ded&uce", menudeduce_Click),
            Item("menurecded", "Re&call && Deduce", menurecded_Click),
            Separator("gindum11"),
            Item("menudoctorhand", "Doctor Player &Hand", menudoctorhand_Click, kDisabled),
            Separator("nonesuch"),
            Item("menuswitch", "S&wap Cards", menuswitch_Click, 0, 1022),
        },
        menuexplore_Click);

    // menuspeechtrain and dumspeechin start hidden together, so that no separator is left standing
    // without its item.
    top("menuAdmin", "Ad&min",
        {
            Item("menuUpdater", "Check For &Updates", menuUpdater_Click),
            Item("menuoldinstall", "Old Install Files", menuoldinstall_Click, kHidden),
            Separator("dm456"),
            Item("menudiag", "&Create Diagnostic File", menudiag_Click),
            Item("menuprefback", "Create &Preferences Backup", menuprefback_Click),
            Separator("dumspeechin", kHidden),
            Item("menuspeechtrain", "Speech Recognition &Training", menuspeechtrain_Click, kHidden),
            Item("menuspreccheck", "Reinstate Speech Recognition Check", menuspreccheck_Click, kHidden),
        },
        menuAdmin_Click);

    // Topic 1024 answers F1 on every item here except MenuAbout, which brings its own 1016.
    top("menuHelp", "&Help",
        {
            Item("menushowtips", "&Tip Of The Day", menushowtips_Click),
            Separator("tipdum"),
            Item("menuHelpContents", "Help &Contents", menuHelpContents_Click),
            Item("menuHelpTopics", "Help &Index", menuHelpTopics_Click),
            Separator("gindm22"),
            Item("menuuserguide", "&User Guide (Printable)", menuuserguide_Click),
            Separator("nonesuch3"),
            Item("menuReadMe", "&Revision History", menuReadMe_Click),
            Item("menuReadVelms", "ReadMe &File", menuReadVelms_Click),
            Separator("gindum33"),
            Item("menuHomePage", "&Velmorand Home Page", menuHomePage_Click),
            Item("menuemailsupp", "Send &Email To Velmorand Games", menuemailsupp_Click),
            Separator("nonesuch43"),
            Item("MenuAbout", "&About Rev Orari", MenuAbout_Click, 0, 1016),
        },
        menuHelp_Click, 1024);

    // The two hidden menus open only as popups, never on the bar.
    form.menuPopup = AddMenu(form, new QMenu(&form), "menuPopup", "Popup",
            {
                Item("menuDiscard", "Discard", menuDiscard_Click),
                Separator("discdummy"),
                Item("menuPopPreferences", "Preferences...", menuPopPreferences_Click),
                Item("menuPopPlaying", "Music Status", menuPopPlaying_Click, kHidden),
                Separator("dummy5555"),
                Item("menupopexplain", "Explain Options", menupopexplain_Click),
                Item("menupophint", "Suggest Hint", menupophint_Click),
                Item("menupopundo", "Undo", menupopundo_Click),
                Separator("dummy7658"),
                Item("menuPopChangePlayers", "Add/S&witch Player...", menuPopChangePlayers_Click),
                Item("menuPopChangeSkill", "Change Skill", menuPopChangeSkill_Click),
                Separator("dummy212"),
                Item("menuPopRoundScoreboard", "Round Scores", menuPopRoundScoreboard_Click),
                Item("menuPopGameScoreboard", "Game Scores", menuPopGameScoreboard_Click),
                Separator("dummy664"),
                Item("menuPopHelp", "Help", menuPopHelp_Click),
                Item("menupopquit", "Exit", menupopquit_Click),
            },
            menuPopup_Click);
    // There is no opening handler, so nothing is brought up to date when this menu shows.
    AddMenu(form, new QMenu(&form), "mPopupSys", "&SysTray ",
            {
                Item("mPopRestore", "&Restore", mPopRestore_Click),
                Separator("stdum"),
                Item("mPopExit", "&Terminate", mPopExit_Click),
            },
            {});
    // The item states the preferences set before the window existed.
    ApplyPreferenceItems();
    InstallConfigHooks();
    linkHooks.onlineMenusEnable = OnlineMenusEnable;
    // The callbacks written here look their item up by name at each call and hold no pointer to
    // it, so a call after the window has gone does nothing.
    linkHooks.resetAutopilotCaption = [] { SetMenuCaption(QStringLiteral("menuAutopilot"), QStringLiteral("&AutoPilot")); };
    linkHooks.checkOnlineButtons = CheckOnlineButtons;
    linkHooks.configureAtPage = ConfigureAtPage;
    linkHooks.showAutopilotItem = [](bool shown) { SetMenuVisible(QStringLiteral("menuAutopilot"), shown); };
    // The hook above covers later changes only; the setting as it stands now has to be applied
    // once here.
    SetMenuVisible(QStringLiteral("menuAutopilot"), onlineSettings.OnlineAutoPilotEnable);
    // The music shows and hides its status items as a piece starts and stops.
    musicHooks.statusItems = [](bool playing) {
        // The two items react differently: the one in the View menu stays visible and turns grey,
        // the one in the popup disappears.
        SetMenuEnabled(QStringLiteral("menuMusicNowPlaying"), playing);
        SetMenuVisible(QStringLiteral("menuPopPlaying"), playing);
    };
    // The training item and its separator show while recognition listens.
    recognitionHooks.trainingItems = [](bool shown) {
        SetMenuVisible(QStringLiteral("menuspeechtrain"), shown);
        SetMenuVisible(QStringLiteral("dumspeechin"), shown);
    };
}

bool MenusBuilt() { return !registry.form.isNull(); }

QAction* MenuItem(const QString& name) {
    // Without this test the map would still hand out pointers to actions that were destroyed with
    // the window.
    if (!registry.form) return nullptr;
    return registry.items.value(name, nullptr);
}

QMenu* MenuOf(const QString& name) {
    if (!registry.form) return nullptr;
    return registry.menus.value(name, nullptr);
}

// A hidden action reads as disabled; the item's own state is kept beside it for when it shows again.
void SetMenuEnabled(const QString& name, bool on) {
    if (QAction* a = MenuItem(name)) {
        a->setEnabled(on);
        // Both writes are needed: the action shows the state on screen, and the property answers
        // for it while the item is hidden.
        a->setProperty("itemEnabled", on);
    }
}
void SetMenuVisible(const QString& name, bool on) {
    // Leaves itemEnabled as it is, so hiding an item and showing it again does not lose whether it
    // was enabled.
    if (QAction* a = MenuItem(name)) a->setVisible(on);
}
void SetMenuCaption(const QString& name, const QString& caption) {
    if (QAction* a = MenuItem(name)) a->setText(caption);
}
bool MenuEnabled(const QString& name) {
    QAction* a = MenuItem(name);
    if (!a) return false;
    // Code that calls setEnabled on an action directly leaves the property behind, and the answer
    // for a hidden item would then be out of date.
    return a->isVisible() ? a->isEnabled() : a->property("itemEnabled").toBool();
}
bool MenuVisible(const QString& name) {
    QAction* a = MenuItem(name);
    return a && a->isVisible();
}
QString MenuCaption(const QString& name) {
    QAction* a = MenuItem(name);
    return a ? a->text() : QString();
}
int MenuHelpTopic(const QString& name) {
    QAction* a = MenuItem(name);
    // Gives the topic of the item alone, without the fallback to the menu that the F1 filter has:
    // menuRestartRound gives 0 here.
    return a ? a->property("helpTopic").toInt() : 0;
}
