// The menu item handlers: the twenty with the busy refusal, where each one leads, and their location texts.
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <stdexcept>

#include "game/ai/autoplaystate.h"
#include "game/scoring/scoreboard.h"
#include "online/linksocket.h"
#include "online/linkstate.h"
#include "menus_fixture.h"
#include "platform/savefile.h"
#include "platform/signature.h"
#include "shell/monochrome.h"
#include "platform/registrystate.h"
#include "prefs/options.h"
#include "shell/tray.h"
#include "support/standins.h"

namespace {

const char* const kGuarded[] = {
    "menuRestartRound",     "menuolprefpanel", "menuOnlinePrefs", "menuonlinedirecthost", "menuonlinedirectguest",
    "menuOnlineSeek",       "menuonlinestatus", "menuplayname(1)", "menuPlayerUndoAction", "menuPlayerUndo",
    "menuReturnTurn",       "menusaferestore", "menuregreset",    "menututorial",         "menuautostep",
    "menuAutoPlay",         "menudoctorhand",  "menuUpdater",     "menudiag",             "menuprefback"};

TEST_F(MenusTest, TheTwentyGuardedHandlersOnlyRingTheBellWhileBusy) {
    for (const char* name : kGuarded) SetMenuEnabled(Q(name), true);
    SetMenuCaption(ItemName("menuplayname", 1), Q("Switch To \"Bob\""));
    menus.MenuBusy = true;
    game.RoundNo = 2;
    shell.DiagFile = Q("unchanged");
    autoPlay.AutoPlayerMode = false;
    autoPlay.TutorialActive = false;
    const GameState before = game;
    int bells = 0;
    for (const char* name : kGuarded) {
        Pick(name);
        EXPECT_EQ(sound.bellsRung, ++bells) << name;
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(game == before);
    EXPECT_EQ(shell.DiagFile, Q("unchanged"));
    EXPECT_FALSE(autoPlay.AutoPlayerMode);
    EXPECT_FALSE(autoPlay.TutorialActive);
    EXPECT_TRUE(shell.PresetPlayerName.isEmpty());
    EXPECT_EQ(turnfiles.RestartMode, 1);
}

// Where each Online item leads while nothing is busy: the first box or window the player sees. A failure there is
// reported, and the item works again afterwards.
struct Route {
    const char* item;
    const char* seen;
};

TEST_F(MenusTest, EachOnlineItemShowsItsCommandsFirstWindowAndSurvivesAFailure) {
    const std::vector<Route> routes = {
        {"menuonlinedirecthost", "Wait For Rev Orari Guest (Direct)"},
        {"menuonlinedirectguest", "Connect To Rev Orari Host (Direct)"},
        {"menuOnlineSeek", "Rev Orari Online Forum"},
        {"menuonlinestatus", "Online Status"},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.item);
        SetMenuEnabled(Q(r.item), true);
        QStringList seen;
        bool fail = false;
        SetModalResponder([&](QDialog& d) {
            seen << d.windowTitle();
            if (fail) throw std::runtime_error("failed");
        });
        SetMessageResponder([&](const MessageRequest& m) {
            seen << m.title;
            if (fail) throw std::runtime_error("failed");
            return 1;  // Withdraw, OK
        });
        Pick(r.item);
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen.front(), Q(r.seen));
        fail = true;
        ClearUnhandledErrors();
        Pick(r.item);
        EXPECT_FALSE(UnhandledErrors().empty());
        fail = false;
        seen.clear();
        Pick(r.item);
        EXPECT_EQ(seen.value(0), Q(r.seen));
        SetModalResponder([](QDialog&) {});
        SetMessageResponder([this](const MessageRequest& m) {
            boxes.push_back(m);
            return answer;
        });
    }
    EXPECT_FALSE(onlineLink.OnlineGame);
    EXPECT_NE(GameSocket().State(), sckListening);
    // Preference Alignment opens the online preferences form for the player's own word.
    {
        SetMenuEnabled(Q("menuOnlinePrefs"), true);
        QStringList forms;
        SetModalResponder([&](QDialog& d) { forms << d.objectName(); });
        Pick("menuOnlinePrefs");
        SetModalResponder([](QDialog&) {});
        EXPECT_EQ(forms, QStringList{Q("PrefNeg")});
    }
    // The Exit items ask the sleep question; a switch to a game that is not installed is dropped without a
    // word, and the program goes to sleep.
    for (const char* item : {"menupopquit", "MenuQuit", "menuswitchSibling2"}) {
        SetMenuEnabled(Q(item), true);
        tray.calls.clear();
        prefs.ExitMode = 0;
        Pick(item);
        EXPECT_EQ(tray.calls, QStringList{"SleepExit"}) << item;
        prefs.ExitMode = 1;
        prefs.NoRUSure = true;
        session.SwitchTarget = 5;
        tray.calls.clear();
        ClearUnhandledErrors();
        const StandInPrograms none({});
        Pick(item);
        GoGray(false);
        EXPECT_TRUE(UnhandledErrors().empty()) << item;
        EXPECT_EQ(tray.calls, (QStringList{"SleepExit", "ExittoTaskbar"})) << item;
        EXPECT_EQ(session.SwitchTarget, 0) << item;
        RestoreFromTray();
    }
    prefs.ExitMode = 0;
    EXPECT_EQ(sound.bellsRung, 0);
    // The help and document items reach their built commands (tests/ui/help_test.cpp, tips_test.cpp and
    // documents_test.cpp follow them further).
    Pick("menuHelpContents");
    Pick("menuPopHelp");
    Pick("menuHelpTopics");
    EXPECT_EQ(help.shown, (QStringList{"Introduction", "Introduction", "-1"}));
    // The preferences window and the rules panel's flip (the section table as start-up fills it).
    SetTreeEquivs();
    Pick("menuolprefpanel");
    Pick(ItemName("menupref", 7));
    Pick("menuPopPreferences");
    Pick("menuRulesBonuses");
    EXPECT_EQ(menus.configured, (QList<int>{15, 19, 19}));
    EXPECT_EQ(menus.rulesToggles, 1);
}

// The training item says this recogniser has no training; a failure there is reported by the training itself.
TEST_F(MenusTest, TheTrainingItemSaysThereIsNoTrainingAndReportsUnderItsOwnName) {
    SetMenuEnabled(Q("menuspeechtrain"), true);
    Pick("menuspeechtrain");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Q("User Speech Training is not available."));
    SetMessageResponder([](const MessageRequest&) -> int { throw std::runtime_error("failed"); });
    ClearUnhandledErrors();
    Pick("menuspeechtrain");
    ASSERT_FALSE(UnhandledErrors().empty());
    EXPECT_EQ(UnhandledErrors().back().location, Q("Speechrec:SAPI5Train"));
}

// Check For Updates starts the update manager: a copy fetched into the data folder only when it carries the
// maker's signature; with none to start, the box says so.
TEST_F(MenusTest, CheckForUpdatesStartsOnlyASignedUpdateManager) {
    SetMenuEnabled(Q("menuUpdater"), true);
    Pick("menuUpdater");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Q("Online Update is not installed."));
    EXPECT_EQ(boxes[0].title, Q("Rev Orari Cannot Locate Program"));
    const SigningKeys keys = MakeSigningKeys();
    const QByteArray trusted = SetReleasePublicKey(keys.publicKey);
    const QString updater = DataFolder() + Q("/updater");
    QFile f(updater);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nprintf '%s' \"$*\" > \"$0.ran\"\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Unsigned: not started.
    boxes.clear();
    Pick("menuUpdater");
    EXPECT_EQ(boxes.size(), 1u);
    QFile sig(updater + kSignatureSuffix);
    ASSERT_TRUE(sig.open(QIODevice::WriteOnly));
    sig.write(SignFile(updater, Q("updater"), keys.secretKey));
    sig.close();
    boxes.clear();
    Pick("menuUpdater");
    EXPECT_TRUE(boxes.empty());
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(updater + Q(".ran")) && clock.elapsed() < 5000) SleepInEvents(20);
    QFile ran(updater + Q(".ran"));
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    EXPECT_EQ(ran.readAll(), QByteArray("tv"));
    SetReleasePublicKey(trusted);
}

TEST_F(MenusTest, ThePreferencesItemsChooseThePageAndNothingWhileInputIsBlocked) {
    for (int p = 0; p <= 19; ++p) config.PanelTreeNode[p] = 100 + p;
    Pick(ItemName("menupref", 16));  // "Screen Preferences"
    EXPECT_EQ(config.ConfigStartPage, 0);
    EXPECT_EQ(config.ConfigStartOption, 100);
    Pick("menuolprefpanel");
    EXPECT_EQ(config.ConfigStartPage, 15);
    EXPECT_EQ(config.ConfigStartOption, 115);
    EXPECT_EQ(menus.configured, (QList<int>{0, 15}));
    // Busy: the page is still chosen, and the bell comes from the dialog's command.
    menus.MenuBusy = true;
    Pick(ItemName("menupref", 7));
    EXPECT_EQ(config.ConfigStartPage, 19);
    EXPECT_EQ(sound.bellsRung, 1);
    EXPECT_EQ(menus.configured.size(), 2);
    // Input blocked: nothing at all.
    tableInput.MouseInhibited = true;
    Pick(ItemName("menupref", 0));
    EXPECT_EQ(config.ConfigStartPage, 19);
    EXPECT_EQ(sound.bellsRung, 1);
    // The popup's item opens the page already chosen.
    menus.MenuBusy = false;
    Pick("menuPopPreferences");
    EXPECT_EQ(menus.configured, (QList<int>{0, 15, 19}));
}

TEST_F(MenusTest, APlayerItemSwitchesToTheNameBetweenItsQuotes) {
    SetMenuCaption(ItemName("menuplayname", 4), Q("Switch To \"Christabel\""));
    Pick(ItemName("menuplayname", 4));
    EXPECT_EQ(shell.PresetPlayerName, Q("Christabel"));
    // No player of that name (nor a valid name): the bell, and the player in force stays.
    EXPECT_EQ(sound.bellsRung, 1);
    EXPECT_EQ(players.PlayerName, Q("Player"));
}

// The player and scoreboard items reach their commands: the selection form in its use, or the command's box.
TEST_F(MenusTest, ThePlayerItemsLeadToTheirCommands) {
    QStringList forms;
    SetModalResponder([&](QDialog& d) { forms << d.windowTitle(); });
    answer = 2;
    for (const char* item : {"menuPlayerChange", "menuPopChangePlayers", "menuchangename", "menuPopChangeSkill",
                             "menuSaveScoreboard", "menuClearScoreboard"}) {
        SetMenuEnabled(Q(item), true);
        Pick(item);
    }
    SetModalResponder({});
    EXPECT_EQ(forms, (QStringList{"Switch Players", "Switch Players", "Rev Orari - Change Player Name",
                                  "Opponent Skill Level"}));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, Q("Scoreboard saved for Player"));
    EXPECT_EQ(boxes[1].title, Q("Reset Scoreboard"));
    EXPECT_TRUE(UnhandledErrors().empty());
}

// The score items reach their views: the viewer in its two views, the league table, the hall of fame's box and
// the card distribution window.
TEST_F(MenusTest, TheScoreItemsLeadToTheirViews) {
    QDir().mkpath(DataFolder());
    WriteFileWhole(FinishedGamesListPath(), {});
    QStringList forms;
    SetModalResponder([&](QDialog& d) {
        forms << d.windowTitle() + (d.findChild<QWidget*>("Command1")->isVisibleTo(&d) ? " 1" : " 0");
    });
    for (const char* item : {"menuScorerounds", "menuPopRoundScoreboard", "MenuScoreBoard", "menuPopGameScoreboard",
                             "menuLeague", "menuHallOfFame", "menuShowDistribution"}) {
        SetMenuEnabled(Q(item), true);
        Pick(item);
    }
    SetModalResponder({});
    EXPECT_EQ(forms, (QStringList{"Rev Orari Scoreboard 0", "Rev Orari Scoreboard 0", "Rev Orari Scoreboard 1",
                                  "Rev Orari Scoreboard 1", "League Table 1", "Rev Orari Card Distribution 1"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, Q("Hall Of Fame"));
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(MenusTest, TheAutoPilotItemFlipsItsCaptionOnEveryPick) {
    Pick("menuAutopilot");
    EXPECT_EQ(MenuCaption(Q("menuAutopilot")), Q("&AutoPilot Off"));
    // Without an online game the loop has nothing to play and gives its flags back at once.
    EXPECT_FALSE(autoPlay.OnlineAutopilot);
    EXPECT_FALSE(autoPlay.AutoPlayActive);
    autoPlay.AutoPlayerMode = true;  // the autopilot runs: the next pick ends it
    autoPlay.OnlineAutopilot = true;
    menus.MenuBusy = true;           // and it carries no guard
    Pick("menuAutopilot");
    EXPECT_EQ(MenuCaption(Q("menuAutopilot")), Q("&AutoPilot"));
    EXPECT_FALSE(autoPlay.OnlineAutopilot);
    EXPECT_EQ(sound.bellsRung, 0);
}

TEST_F(MenusTest, TheAutomaticPlayItemsSetTheirModes) {
    struct Case {
        const char* item;
        bool playerMode, tutorial;
    };
    // AutoPlay's form: the Master, and OK.
    SetModalResponder([](QDialog& d) {
        if (auto* master = d.findChild<QRadioButton*>(Q("Option1_5"))) master->click();
        if (auto* ok = d.findChild<QPushButton*>(Q("cmdOK"))) ok->click();
    });
    for (const Case& c : {Case{"menuAutoPlay", true, false}, Case{"menututorial", false, true},
                          Case{"menuautostep", false, false}}) {
        autoPlay.AutoPlayerMode = !c.playerMode;
        autoPlay.TutorialActive = !c.tutorial;
        // The session the item starts runs in its mode, and is stopped at its first wait.
        bool ran = false, playerMode = false, tutorial = false;
        QTimer::singleShot(0, [&] {
            ran = autoPlay.AutoPlayActive;
            playerMode = autoPlay.AutoPlayerMode;
            tutorial = autoPlay.TutorialActive;
            EnactAutoPlay(false);
        });
        Pick(c.item);
        EXPECT_TRUE(ran) << c.item;
        EXPECT_EQ(playerMode, c.playerMode) << c.item;
        EXPECT_EQ(tutorial, c.tutorial) << c.item;
        EXPECT_FALSE(autoPlay.AutoPlayActive) << c.item;
    }
}

TEST_F(MenusTest, TheDiagnosticItemNamesItsFileEvenWhenDeclined) {
    answer = 2;
    Pick("menudiag");
    EXPECT_EQ(shell.DiagFile, DocsFolder() + Q("/tavldiag.txt"));
}

TEST_F(MenusTest, TheSpeechCheckItemReArmsTheProbeOnlyOnYes) {
    answer = 2;
    Pick("menuspreccheck");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Q("Do you wish to reinstate Speech Recognition detection on this system?"));
    EXPECT_EQ(boxes[0].style, 3);
    EXPECT_EQ(boxes[0].captions, (QStringList{"Yes", "No", "", ""}));
    EXPECT_EQ(boxes[0].title, Q("Speech System Recognition"));
    EXPECT_EQ(IniReadInteger(Q("Rev Orari"), Q("CheckSprec"), -5), -5);
    answer = 1;
    Pick("menuspreccheck");
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].text, Q("Detection is reinstated for when you next run this program."));
    EXPECT_EQ(boxes[2].captions, (QStringList{"OK", "", "", ""}));
    EXPECT_EQ(IniReadInteger(Q("Rev Orari"), Q("CheckSprec"), -5), 0);
}

TEST_F(MenusTest, RefreshAndDoctorHandReachTheTable) {
    SetMenuEnabled(Q("menudoctorhand"), true);
    Pick("menudoctorhand");
    Pick("menuRefreshDisplay");
    Pick("menudeadanal");
    EXPECT_TRUE(UnhandledErrors().empty());
}

}  // namespace
