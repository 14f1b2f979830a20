// The program's life from launch to exit on the real main window: the start-up in its order, the resume of a
// game in progress, safe mode after a crash, the installation error, the roads out, and SIGTERM in a child.
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QApplication>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include "game/ai/tipday.h"
#include "game/ai/tipdaystate.h"
#include "ui/menusstate.h"
#include "game/gamectrl.h"
#include "game/endround.h"
#include "game/gamestate.h"
#include "game/roundscoreview.h"
#include "game/scoring/scoring.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoreboard.h"
#include "game/session.h"
#include "game/sessionstate.h"
#include "shell/selectors.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/savefile.h"
#include "platform/picturebox.h"
#include "table/cards/carddispstate.h"
#include "table/layout.h"
#include "table/layoutstate.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/entry.h"
#include "shell/errorreport.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/programstate.h"
#include "shell/runstate.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "table/statusbar.h"
#include "online/rawpeer.h"
#include "support/childprogram.h"
#include "support/dealtround.h"
#include "support/fixtures.h"
#include "support/filelimit.h"
#include "support/test_env.h"
#include "launchfixture.h"
#include "ui/mainwindow.h"
#include "table/cards/handdisplay.h"

namespace {
class Startup : public LaunchTest {};

TEST_F(Startup, AStartFromNothingReachesTheStartButton) {
    answer = [](const MessageRequest&) { return 1; };  // "Skip" the tutorial, then "Rename"
    QStringList forms;
    SetModalResponder([&](QDialog& d) { forms << d.windowTitle(); });  // the rename left
    Launch();
    SetModalResponder([](QDialog&) {});
    ASSERT_TRUE(shell.StartupComplete);
    EXPECT_EQ(forms, QStringList{"Rev Orari - Change Player Name"});
    const QStringList steps{"Build 71019",        "Getting System Details",  "Checking Fonts",
                            "Main Loaded",        "Displaying Intro Splash", "Checking Registry",
                            "Writing Registry Start Info", "Checking Help File", "Setting Game Menu",
                            "Examining Download Area", "Checking Card Images", "Defining Help Type",
                            "Checking AutoResume", "Setting Inital Colors", "Setting Window Dimensions",
                            "Loading Card Images", "Checking Card Bounds", "Checking Safe Mode Status",
                            "Initializing Player", "Examining Registry...", "Seeking Speech Engines",
                            "Reading Preferences", "Loading Button Images", "Setting Mousepointer",
                            "Preparing Main Window", "Loaded", "Displaying Main Window", "Checking Scoremasts"};
    QStringList seen = logDuringStart;
    seen.removeIf([](const QString& l) { return l.startsWith("Linux "); });
    EXPECT_EQ(seen, steps);
    EXPECT_FALSE(QFileInfo::exists(StartupLogPath()));  // gone once start-up completed

    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(game.StartButtonArmed);
    EXPECT_EQ(players.PlayerName, "Player");
    EXPECT_TRUE(QFileInfo::exists(ScoreboardPath("Player")));
    EXPECT_EQ(ReadRunState(), 2);
    EXPECT_EQ(ReadLastPlayer(), "Player");
    EXPECT_EQ(ReadAutoResume(), 0);  // derived on the first start and stored
    EXPECT_EQ(ReadLastUpdateAdvisory(), DateCodeOfBuild());
    // The build's age counts from its own date, not from the fixed build number (19 October 2007).
    EXPECT_GE(DateCodeOfBuild(), DateCodeOfBuildCode("260101"));
    EXPECT_TRUE(BoxTitled("Welcome To Rev Orari"));
    EXPECT_FALSE(BoxTitled("Rev Orari - Abnormal Termination Detected"));
    EXPECT_TRUE(UnhandledErrors().empty());

    // The second start knows the player: no welcome.
    bool cancel = false;
    Form_QueryUnload(cancel, crUser);
    Relaunch();
    ASSERT_TRUE(shell.StartupComplete);
    EXPECT_FALSE(BoxTitled("Welcome To Rev Orari"));
    EXPECT_FALSE(BoxTitled("Rev Orari - Abnormal Termination Detected"));
    EXPECT_FALSE(BoxTitled("Outdated Version Advisory"));  // a build of these days is not outdated
}

// The first start's tip of the day comes over the finished table: the start-up complete, the window and its
// status bar shown, no deal under way; with the Start button waiting and with the first round dealt at once.
TEST_F(Startup, TheFirstTipComesOverTheFinishedTable) {
    for (const bool autoStart : {false, true}) {
        SCOPED_TRACE(autoStart ? "AutoStart" : "Start button");
        if (autoStart) {
            bool cancel = false;
            Form_QueryUnload(cancel, crUser);
            window.reset();
            CloseMutex();
            ResetProgramState();
            IniWrite("Player", "AutoStart", -1, 0);
            IniWrite("Player", "ShowTipOfTheDay", -1, 0);
        }
        struct Seen {
            bool complete, windowShown, barShown, dealing;
            int status;
            bool showHowOpened;
        };
        std::vector<Seen> seen;
        SetTipWindowStandIn([&] {
            Seen now{shell.StartupComplete, window && window->isVisible(), window && window->picStatusBar->isVisible(),
                     game.CardsDealt || game.DealAnimating, game.PlayStatus, false};
            // The tip's Show How, as its button runs it: the preferences open at the first press.
            const qsizetype opened = menus.configured.size();
            tipDay.TipTopic = 2014;
            DoTipPref();
            now.showHowOpened = menus.configured.size() > opened;
            seen.push_back(now);
        });
        Launch();
        ASSERT_TRUE(shell.StartupComplete);
        QElapsedTimer clock;
        clock.start();
        while (seen.empty() && clock.elapsed() < 5000) WaitAMoment(5);
        SetTipWindowStandIn([] {});
        ASSERT_EQ(seen.size(), 1u) << "the tip of the day was not offered once";
        EXPECT_TRUE(seen[0].complete);
        EXPECT_TRUE(seen[0].windowShown);
        EXPECT_TRUE(seen[0].barShown);
        EXPECT_FALSE(seen[0].dealing);
        EXPECT_TRUE(seen[0].showHowOpened) << "Show How was refused";
        if (autoStart) {
            EXPECT_NE(seen[0].status, psNoRound);
            EXPECT_NE(seen[0].status, psDealing);
        }
    }
}

// A screen of 640 x 512 (1280 x 1024 at a scale of 2): the window-size preset of 800 x 600 falls back to
// 640 x 480, which fits.
TEST_F(Startup, ASmallScreenGetsTheLargestPresetThatFits) {
    answer = [](const MessageRequest&) { return 1; };
    layout.screenWidth = layout.freeWidth = 640;
    layout.screenHeight = layout.freeHeight = 512;
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    EXPECT_EQ(layout.MaxScreenRes, 640);
    EXPECT_TRUE(layout.Res640);
    EXPECT_EQ(MainOuterWidth(), 640);
    EXPECT_EQ(MainOuterHeight(), 480);
}

TEST_F(Startup, StartDealsTheFirstRound) {
    prefs.NoAnimation = true;
    Launch();
    ASSERT_TRUE(game.StartButtonArmed);
    prefs.NoAnimation = prefs.QuickDeal = true;
    ClickButtonToStart();
    EXPECT_FALSE(game.StartButtonArmed);
    EXPECT_FALSE(game.RoundIdle);
    EXPECT_GE(game.PlayerHeld, 10);
    EXPECT_TRUE(UnhandledErrors().empty());
}

// With the flights and the turn-over of the hand (animation on, the default), the hand boxes are hidden while the
// cards are dealt and the row turns over; both must be in sight with their cards once the deal is done, and the
// stock back at its rest.
TEST_F(Startup, AnAnimatedDealLeavesBothHandsInSight) {
    Launch();
    ASSERT_TRUE(game.StartButtonArmed);
    prefs.NoAnimation = prefs.QuickDeal = prefs.NoFlip = false;
    ClickButtonToStart();
    ASSERT_GE(game.PlayerHeld, 10);
    for (PictureBox* hand : {window->PlayerArea, window->OpponentArea}) {
        ASSERT_TRUE(hand->isVisible()) << hand->objectName().toStdString();
        const QRect shown = hand->geometry().intersected(window->Surface->rect());
        EXPECT_GE(shown.height(), hand->height()) << hand->objectName().toStdString();
    }
    // The stock went back to its rest beside the table, box and mirror alike.
    EXPECT_EQ(window->DeckBox->pos(), QPoint(carddisp.DeckLeft, carddisp.DeckTop));
    EXPECT_LE(window->DeckBox->x() + window->DeckBox->width(), window->Table->x());
    // The first card's face stands where the row begins.
    const QImage& row = window->PlayerArea->Image();
    const int x = carddisp.PlayerLeft + layout.CardWidth / 2, y = layout.CardHeight / 2;
    EXPECT_NE(row.pixel(x, y), ColorFromValue(prefs.MainTableColor).rgb());
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(Startup, AGameInProgressResumesWhereItStood) {
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    fx::DealPlainRound();
    game.TurnNo = 3;
    const auto hand = game.PlayerHand;
    // "Display cards face up" ticked and stored: in force for the game that comes back.
    prefs.ShowOpponent = true;
    IniWrite("Player", "ShowOpponent", -1, 0);
    bool cancel = false;
    Form_QueryUnload(cancel, crUser);  // AutoRestore is on: the round is kept
    ASSERT_FALSE(cancel);
    ASSERT_TRUE(QFileInfo::exists(DocsFolder() + "/player.tbk"));

    Relaunch();
    ASSERT_TRUE(shell.StartupComplete);
    EXPECT_TRUE(startup.GameResumed);
    EXPECT_EQ(startup.BackupError, 0);
    EXPECT_EQ(game.TurnNo, 3);
    EXPECT_EQ(game.PlayStatus, psMustTake);
    EXPECT_FALSE(game.RoundIdle);
    EXPECT_TRUE(game.PlayerHand == hand);
    EXPECT_FALSE(game.StartButtonArmed);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(prefs.ShowOpponent);
    EXPECT_TRUE(game.OppFaceUp);

    // A damaged backup: its notice, then the start as without one, and the file is gone.
    Form_QueryUnload(cancel, crUser);
    QFile f(DocsFolder() + "/player.tbk");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a backup\r\n");
    f.close();
    Relaunch();
    EXPECT_FALSE(startup.GameResumed);
    EXPECT_NE(startup.BackupError, 0);
    EXPECT_FALSE(QFileInfo::exists(DocsFolder() + "/player.tbk"));
    EXPECT_TRUE(game.StartButtonArmed);
}

TEST_F(Startup, AStartAfterACrashOffersSafeMode) {
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    EXPECT_EQ(ReadLastExitOK(), 0);  // running
    // The process dies here: no road out runs.
    Relaunch();
    EXPECT_TRUE(BoxTitled("Rev Orari - Abnormal Termination Detected"));
    EXPECT_TRUE(shell.StartupComplete);

    // "Quit" in the question ends the start at once; the next start asks again.
    answer = [](const MessageRequest& r) { return r.title.contains("Abnormal") ? 1 : r.defaultButton; };
    Relaunch();
    EXPECT_TRUE(shell.ProgramEnded);
    EXPECT_FALSE(shell.StartupComplete);
    EXPECT_EQ(ReadRunState(), 1);
}

void StartChildUntilRunning(fx::ChildProgram& child);
void KnownPlayerAnn();

// A game finished in a session that is then killed was recorded in the session's list only: the next start puts
// it on the board, as the session's end would have, and the next game's number follows it.
TEST_F(Startup, AGameFinishedBeforeAKillIsKept) {
    KnownPlayerAnn();
    const QByteArray first = "52,4721,3,11000,120,80\r\n";
    ASSERT_TRUE(WriteFileWhole(ScoreboardPath("Ann"), first + FormatSeparator(0)));
    fx::ChildProgram child;
    StartChildUntilRunning(child);
    if (HasFatalFailure()) return;
    // The child's session finishes a game: the end of a game appends it to the session's list.
    game.StockSize = 52;
    game.DealSeed = 9000;
    WriteGameRec(150, 90);
    ASSERT_EQ(ParseFinishedGames([] {
                  QByteArray b;
                  ReadFileWhole(FinishedGamesListPath(), b);
                  return b;
              }())->size(), 2);
    child.Signal(SIGKILL);  // no road out runs
    ASSERT_TRUE(child.WaitForEnd());
    EXPECT_EQ(child.Process().exitStatus(), QProcess::CrashExit);

    ResetProgramState();
    Launch();  // the safe-mode question answered with its default, "Normal"
    ASSERT_TRUE(shell.StartupComplete);
    EXPECT_TRUE(BoxTitled("Rev Orari - Abnormal Termination Detected"));
    EXPECT_EQ(players.PlayerName.toLower(), "ann");
    EXPECT_EQ(game.GameNo, 3);
    QByteArray board;
    ASSERT_TRUE(ReadFileWhole(ScoreboardPath("Ann"), board));
    const auto content = ParseScoreboard(board);
    ASSERT_TRUE(content);
    ASSERT_EQ(content->Games.size(), 2);
    EXPECT_EQ(content->Games[1].PlayerScore, 150);
    EXPECT_EQ(content->Games[1].OppScore, 90);
}

// A read-only documents folder at the first start: one box names it and says why, the start goes on, and a
// later save that fails there says nothing more.
TEST_F(Startup, AReadOnlyDocumentsFolderIsToldOnceAndTheGameGoesOn) {
    const ErrorSink before = SetErrorSink([](const ProgramError& e) {
        if (!TellSaveFailure(e)) ADD_FAILURE() << qPrintable(e.location);
    });
    QDir().mkpath(DocsFolder());
    {
        fx::RefusedFolder refused(DocsFolder(), EROFS);
        Launch();
        EXPECT_TRUE(shell.StartupComplete);
        EXPECT_FALSE(shell.ProgramEnded);
        SaveScoreboard(1);
    }
    SetErrorSink(before);
    int told = 0;
    for (const MessageRequest& r : boxes) {
        if (r.title != "Rev Orari - Cannot Save") continue;
        ++told;
        EXPECT_TRUE(r.text.contains("\n\n" + DocsFolder() + "\n\nThe folder is read-only.")) << qPrintable(r.text);
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(game.GameNo, 1);
}

// A full disk at the first start: each folder that cannot be written is told once, the preferences' too, and
// the start goes on (it used to end with "Multiple errors encountered." once the error report's own file could
// not be written either).
// An add-on card pack of an older version is reminded of at two starts, the second time for the last time.
TEST_F(Startup, AnOutdatedAddOnPackIsRemindedOfTwice) {
    answer = [](const MessageRequest&) { return 1; };
    RegistryWrite("Deckmore Pack", "BuildNumber", "612");
    auto notice = [this]() -> QString {
        for (const MessageRequest& r : boxes)
            if (r.title == "Deckmore Pack Update Required") return r.text;
        return {};
    };
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    EXPECT_TRUE(notice().startsWith("The Deckmore Pack card sets were restructured for\r\n")) << notice().toStdString();
    EXPECT_TRUE(notice().endsWith("and sizes."));
    EXPECT_EQ(RegistryRead("Deckmore Pack", "BuildNumber", ""), "1");
    for (const char* expected : {"0", "0"}) {
        bool cancel = false;
        Form_QueryUnload(cancel, crUser);
        const bool reminded = RegistryRead("Deckmore Pack", "BuildNumber", "") == "1";
        boxes.clear();
        Relaunch();
        ASSERT_TRUE(shell.StartupComplete);
        if (reminded) {
            EXPECT_TRUE(notice().startsWith("REMINDER:\r\n\r\nThe Deckmore Pack"));
            EXPECT_TRUE(notice().endsWith("and sizes.\r\n\r\n       (This message will not appear again.)"));
        } else {
            EXPECT_TRUE(notice().isEmpty()) << "no third time";
        }
        EXPECT_EQ(RegistryRead("Deckmore Pack", "BuildNumber", ""), expected);
    }
}

TEST_F(Startup, AFullDiskAtTheFirstStartIsToldAndTheGameGoesOn) {
    const ErrorSink before = SetErrorSink([](const ProgramError& e) {
        if (!TellSaveFailure(e)) ADD_FAILURE() << qPrintable(e.location);
    });
    {
        fx::FileSizeLimit limit(1);  // no file grows past a byte
        ASSERT_TRUE(limit.Active());
        Launch();
        EXPECT_TRUE(shell.StartupComplete);
        EXPECT_FALSE(shell.ProgramEnded);
    }
    SetErrorSink(before);
    QStringList told;
    for (const MessageRequest& r : boxes) {
        if (r.title != "Rev Orari - Cannot Save") continue;
        EXPECT_TRUE(r.text.contains("The disk is full.")) << qPrintable(r.text);
        told << r.text.section('\n', 2, 2);
    }
    EXPECT_TRUE(told.contains(QFileInfo(RegistryStoreFile()).absolutePath())) << qPrintable(told.join(" | "));
    EXPECT_TRUE(told.contains(DocsFolder())) << qPrintable(told.join(" | "));
    EXPECT_EQ(told.size(), QSet<QString>(told.begin(), told.end()).size());  // each folder once
}

// The program's own crash report stands in for a core dump, which could carry the settings' secrets.
TEST_F(Startup, TheProgramWritesNoCoreDump) {
    KnownPlayerAnn();
    // The child would inherit a limit that allows dumps.
    rlimit core{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &core), 0);
    const rlimit before = core;
    rlimit allowing{RLIM_INFINITY, RLIM_INFINITY};
    if (setrlimit(RLIMIT_CORE, &allowing) != 0) {
        allowing = {core.rlim_max, core.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_CORE, &allowing), 0);
    }
    ASSERT_NE(allowing.rlim_cur, 0u) << "this process may not allow core dumps";
    fx::ChildProgram child;
    StartChildUntilRunning(child);
    setrlimit(RLIMIT_CORE, &before);
    if (HasFatalFailure()) return;
    QFile limits(QStringLiteral("/proc/%1/limits").arg(child.Pid()));
    ASSERT_TRUE(limits.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(limits.readAll());
    const qsizetype at = text.indexOf("Max core file size");
    ASSERT_GE(at, 0);
    EXPECT_EQ(text.mid(at).section(QLatin1Char(10), 0, 0).simplified().toStdString(), "Max core file size 0 0 bytes");
}

TEST_F(Startup, MissingCardImagesEndWithTheInstallationError) {
    const QString empty = testenv::Home() + "/emptyinstall";
    QDir().mkpath(empty);
    qputenv("TAVOLINE_PROGRAM_FOLDER", empty.toUtf8());
    Launch();
    qunsetenv("TAVOLINE_PROGRAM_FOLDER");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().title, "Rev Orari Installation Error - Cannot Proceed");
    EXPECT_TRUE(boxes.front().text.contains("    - The card and/or button images."));
    EXPECT_TRUE(shell.ProgramEnded);
    EXPECT_FALSE(shell.StartupComplete);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(logDuringStart.last(), "Main Loaded");  // the step that stopped the start
}

TEST_F(Startup, MissingForumCommunicatorEndsWithTheInstallationError) {
    const QString install = testenv::Home() + "/nocommunicator";
    QDir().mkpath(install + "/Cards/Images");
    ASSERT_TRUE(QFile::copy(ProgramFolder() + "/Cards/Images/Standard2.bmp", install + "/Cards/Images/Standard2.bmp"));
    const QString art = ButtonArtFile();
    const QString artInInstall = install + art.mid(ProgramFolder().size());
    QDir().mkpath(QFileInfo(artInInstall).path());
    ASSERT_TRUE(QFile::copy(art, artInInstall));
    qputenv("TAVOLINE_PROGRAM_FOLDER", install.toUtf8());
    EXPECT_EQ(LobbyhostPath(), install + "/online/Lobbyhost");
    Launch();
    qunsetenv("TAVOLINE_PROGRAM_FOLDER");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().title, "Rev Orari Installation Error - Cannot Proceed");
    EXPECT_TRUE(boxes.front().text.contains("    - The online forum server communicator."));
    EXPECT_FALSE(boxes.front().text.contains("    - The card and/or button images."));
    EXPECT_TRUE(shell.ProgramEnded);
    // The build tree's own communicator is there.
    EXPECT_TRUE(QFileInfo(LobbyhostPath()).isExecutable());
}

TEST_F(Startup, TheUsersCloseSavesAndRecordsAnOrderlyEnd) {
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    prefs.AutoRestore = false;
    prefs.HoldWindowPos = true;
    window->move(120, 90);
    WriteFileWhole(FinishedGamesListPath(), {});
    WriteFileWhole(DocsFolder() + "/player.tbk", "old");
    scoreboard.RedealUnsaved = true;
    prefs.SoundEntry.clear();  // not the default, so the backup holds it ("[none]")
    bool cancel = false;
    Form_QueryUnload(cancel, crUser);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(BoxTitled("Exit Rev Orari"));  // the save question: answered "Yes"
    EXPECT_FALSE(ScoreSaveOutDated());
    EXPECT_FALSE(QFileInfo::exists(DocsFolder() + "/player.tbk"));  // no round in play: the backup goes
    EXPECT_FALSE(QFileInfo::exists(FinishedGamesListPath()));
    EXPECT_EQ(ReadLastExitOK(), -1);
    EXPECT_GT(ReadLastMainLeft("Player"), 0);
    EXPECT_GT(ReadLastMainTop("Player"), 0);
    EXPECT_FALSE(IniReadString("Player-PreSafe", "SoundEntry", "").isEmpty());  // the preferences backed up
    EXPECT_TRUE(IsShutdownMarker(players.PlayerName));
    EXPECT_TRUE(shell.EndingProgram);
    EXPECT_TRUE(shell.ProgramEnded);
    // Nothing per player is written after the marker, and a second close is refused.
    IniWrite(players.PlayerName, "LateValue", 5, 0);
    EXPECT_EQ(IniReadInteger(players.PlayerName, "LateValue", 0), 0);
    Form_QueryUnload(cancel, crUser);
    EXPECT_TRUE(cancel);
}

TEST_F(Startup, AnswerNoLeavesScoreboardAndBackupAsTheyWere) {
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    prefs.AutoRestore = false;
    WriteFileWhole(DocsFolder() + "/player.tbk", "kept");
    scoreboard.RedealUnsaved = true;
    answer = [](const MessageRequest& r) { return r.title == "Exit Rev Orari" ? 2 : r.defaultButton; };
    bool cancel = false;
    Form_QueryUnload(cancel, crUser);
    EXPECT_TRUE(ScoreSaveOutDated());
    EXPECT_TRUE(QFileInfo::exists(DocsFolder() + "/player.tbk"));
    EXPECT_EQ(ReadLastExitOK(), -1);
}

TEST_F(Startup, TheSessionsEndAsksNothing) {
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    fx::DealPlainRound();
    scoreboard.RedealUnsaved = true;
    boxes.clear();
    bool cancel = false;
    Form_QueryUnload(cancel, crSession);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(ScoreSaveOutDated());  // saved silently under AutoRestore
    EXPECT_TRUE(QFileInfo::exists(DocsFolder() + "/player.tbk"));  // the game kept, as Exit keeps it
    EXPECT_EQ(ReadLastExitOK(), -1);
    EXPECT_FALSE(QFileInfo::exists(DumpFilePath()));
}

// The built program started as a child, waited for until its start-up has completed ("RunState" 2).
void StartChildUntilRunning(fx::ChildProgram& child) {
    ASSERT_TRUE(child.Start(TAVOLINE_EXE));
    ASSERT_TRUE(child.WaitFor("RunState 2", [] { return ReadRunState() == 2; }, testenv::Deadline(4 * testenv::kStartMs)));
}

// A known player (the last one, with a board of her own), so that the child shows no welcome and asks nothing.
void KnownPlayerAnn() {
    QDir().mkpath(QFileInfo(RegistryStoreFile()).absolutePath());
    QDir().mkpath(DocsFolder());
    QFile board(DocsFolder() + "/ann.tvs");
    ASSERT_TRUE(board.open(QIODevice::WriteOnly));
    board.close();
    IniWriteString(kBaseSection, "LastPlayer", "Ann", "");
    IniWrite(kBaseSection, "LastExitOK", -1, 99);
    IniWrite("Ann", "HoldWindowPos", -1, 99);
    IniWriteString("Ann", "SoundEntry", "[none]", "");  // not the default, so the backup holds it
}

// SIGTERM is how a desktop session or a service manager ends a program: the orderly road of the session's end.
TEST_F(Startup, SigtermInAChildEndsTheSessionInOrder) {
    KnownPlayerAnn();
    WriteFileWhole(DumpFilePath(), "an earlier dump");
    fx::ChildProgram child;
    StartChildUntilRunning(child);
    if (HasFatalFailure()) return;
    child.Signal(SIGTERM);
    ASSERT_TRUE(child.EndsInOrder(0));
    EXPECT_EQ(ReadLastExitOK(), -1);  // the next start asks nothing
    EXPECT_FALSE(QFileInfo::exists(DumpFilePath()));
    EXPECT_TRUE(QFileInfo::exists(ScoreboardPath("Ann")));
    EXPECT_NE(ReadLastMainLeft("Ann"), runstate::kMissingMainPosition);
    EXPECT_FALSE(IniReadString("Ann-PreSafe", "SoundEntry", "").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(StartupLogPath()));
    EXPECT_FALSE(QFileInfo::exists(InstanceLockPath()));

    Launch();  // the next start: no safe-mode question
    EXPECT_TRUE(shell.StartupComplete);
    EXPECT_FALSE(BoxTitled("Rev Orari - Abnormal Termination Detected"));
}

// The child half of the next test: the end-of-game question ("Play Another?") opens, and the signal comes
// while it is open. The program ends in the signal's handler; returning from the question is a failure.
TEST_F(Startup, ChildSignalledAtTheEndOfGameQuestion) {
    if (qEnvironmentVariableIsEmpty(testenv::kChildHomeVariable)) GTEST_SKIP() << "runs only as a child";
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    InstallShutdownSignals();
    SetMessageResponder(nullptr);  // the real question
    SetRoundScoreResponder([](const RoundScoreView&) { return 1; });
    AddRoundToScoreboard(90, 0);
    game.RoundNo = 2;
    fx::SetPlayerHand("2C");  // 17 more: the player reaches 107 and wins the game
    fx::SetOppHand("KS 9D");
    game.Knocker = SeatPlayer;
    game.PlayStatus = psRoundOver;
    game.RoundIdle = false;
    game.TurnNo = 7;
    bool signalled = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!signalled && w->isVisible() && w->windowTitle().startsWith("END OF GAME")) {
                signalled = true;
                ::kill(::getpid(), SIGTERM);
            }
        if (clock.elapsed() > 8000) std::_Exit(7);  // the question stayed: the end was refused
    });
    poll.start(20);
    EndRound();
    std::_Exit(signalled ? 8 : 9);  // the question was answered, or never asked
}

TEST_F(Startup, SigtermAtTheEndOfGameQuestionEndsTheSessionInOrder) {
    if (!qEnvironmentVariableIsEmpty(testenv::kChildHomeVariable)) GTEST_SKIP() << "the parent half";
    WriteFileWhole(DumpFilePath(), "an earlier dump");
    fx::ChildProgram child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(testenv::kChildHomeVariable), testenv::Home());
    child.SetEnvironment(env);
    ASSERT_TRUE(child.Start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--gtest_filter=Startup.ChildSignalledAtTheEndOfGameQuestion")}));
    EXPECT_TRUE(child.EndsInOrder(0, testenv::Deadline(6 * testenv::kStartMs)));
    EXPECT_EQ(ReadLastExitOK(), -1);  // the next start asks nothing
    EXPECT_FALSE(QFileInfo::exists(DumpFilePath()));
    EXPECT_FALSE(QFileInfo::exists(FinishedGamesListPath()));
    EXPECT_TRUE(QFileInfo::exists(ScoreboardPath("Player")));
}

// SIGQUIT asks for the end with a dump, as a forced end of a stuck program does.
TEST_F(Startup, SigquitInAChildLeavesTheDump) {
    KnownPlayerAnn();
    fx::ChildProgram child;
    StartChildUntilRunning(child);
    if (HasFatalFailure()) return;
    child.Signal(SIGQUIT);
    ASSERT_TRUE(child.EndsInOrder(0));
    EXPECT_EQ(ReadLastExitOK(), 1);
    EXPECT_TRUE(QFileInfo::exists(DumpFilePath()));
    EXPECT_TRUE(QFileInfo::exists(ScoreboardPath("Ann")));
    EXPECT_FALSE(IniReadString("Ann-PreSafe", "SoundEntry", "").isEmpty());
}

// A signal taken while the start-up waits at the safe-mode question ends the process there: the start goes no
// further, and what the question is about (the earlier run's marker and dump) stays for the next start.
TEST_F(Startup, SigtermAtTheSafeModeQuestionEndsTheStartAndKeepsTheQuestion) {
    KnownPlayerAnn();
    IniWrite(kBaseSection, "LastExitOK", 1, 99);
    WriteFileWhole(DumpFilePath(), "an earlier dump");
    fx::ChildProgram child;
    ASSERT_TRUE(child.Start(TAVOLINE_EXE));
    // The question's box is open: the start stays at its step.
    ASSERT_TRUE(child.WaitForStartStep("Checking Safe Mode Status", testenv::Deadline(4 * testenv::kStartMs)));
    child.Signal(SIGTERM);
    ASSERT_TRUE(child.EndsInOrder(0));
    EXPECT_EQ(ReadLastExitOK(), 1);
    QFile dump(DumpFilePath());
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    EXPECT_EQ(dump.readAll(), "an earlier dump");
    EXPECT_EQ(ReadLastMainLeft("Ann"), runstate::kMissingMainPosition);  // the preferences were never read
    EXPECT_TRUE(IniReadString("Ann-PreSafe", "SoundEntry", "").isEmpty());
    EXPECT_EQ(StartupLogLines().value(StartupLogLines().size() - 1), "Checking Safe Mode Status");
}
}  // namespace

namespace {
// What only some runs need is opened at its first use: a start with the music off and no sound output loads
// neither the MIDI synthesiser nor a speech engine, the recogniser, the password keeper, the signatures' library
// or the desktop bell's.
TEST_F(Startup, AStartLoadsNoLibraryOpenedAtFirstUse) {
    QDir().mkpath(QFileInfo(RegistryStoreFile()).absolutePath());
    IniWriteString(kBaseSection, "LastPlayer", "Ann", "");
    IniWrite(kBaseSection, "LastExitOK", -1, 99);
    for (const char* player : {"Ann", "Player"}) IniWrite(player, "MusicEnabled", 2, 99);  // off
    fx::ChildProgram child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PULSE_SERVER", "unix:" + QDir::homePath() + "/no-sound-server");  // no sound output
    child.SetEnvironment(env);
    StartChildUntilRunning(child);
    if (HasFatalFailure()) return;
    QFile maps(QStringLiteral("/proc/%1/maps").arg(child.Pid()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("libQt6Widgets"));  // the map read is the started program's
    for (const char* library :
         {"libfluidsynth", "libpocketsphinx", "libespeak-ng", "libflite", "libspeechd", "libsodium", "libsecret",
          "libcanberra"})
        EXPECT_FALSE(mapped.contains(library)) << library;
    child.Signal(SIGTERM);
    EXPECT_TRUE(child.EndsInOrder(0));
}

TEST_F(Startup, ExitAsksAreYouSureAndNoKeepsTheSession) {
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    fx::DealPlainRound();
    scoreboard.RedealUnsaved = true;
    answer = [](const MessageRequest& r) { return r.text.startsWith("Are You Sure?") ? 2 : r.defaultButton; };
    EndSession(selAlternative);
    EXPECT_FALSE(ScoreSaveOutDated());  // saved without a question under AutoRestore
    EXPECT_TRUE(BoxTitled("Exit Rev Orari"));
    EXPECT_FALSE(shell.ProgramEnded);
    EXPECT_FALSE(shell.DialogOpen);
    EXPECT_EQ(players.PlayerName, "Player");

    answer = nullptr;  // "Yes"
    EndSession(selAlternative);
    EXPECT_TRUE(shell.ProgramEnded);
    EXPECT_TRUE(QFileInfo::exists(DocsFolder() + "/player.tbk"));  // the round in play is kept
    EXPECT_EQ(ReadLastExitOK(), -1);

    // A forced end asks nothing and saves nothing.
    Relaunch();
    ASSERT_TRUE(shell.StartupComplete);
    prefs.AutoRestore = false;
    scoreboard.RedealUnsaved = true;
    boxes.clear();
    EndSession(selNone);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(ScoreSaveOutDated());
    EXPECT_TRUE(shell.ProgramEnded);
}
}  // namespace

namespace {
// Whenever SIGTERM comes during the start, the start goes no further and the program ends in order: pending from
// its first instruction (the parent started it with the signal blocked), or at any step of the start log.
TEST_F(Startup, SigtermWhileStartingEndsTheChild) {
    KnownPlayerAnn();
    for (const char* step : {"", "Build 71019", "Checking Registry", "Checking Card Images", "Seeking Speech Engines",
                             "Loading Button Images", "Displaying Main Window"}) {
        SCOPED_TRACE(*step ? step : "pending at the first instruction");
        IniWrite(kBaseSection, "LastExitOK", -1, 99);  // no safe-mode question from the start before
        QFile::remove(StartupLogPath());                // nor its log
        fx::ChildProgram child;
        if (!*step) child.BlockSignals({SIGTERM});
        ASSERT_TRUE(child.Start(TAVOLINE_EXE));
        if (*step) {
            ASSERT_TRUE(child.WaitForStartStep(step, testenv::Deadline(4 * testenv::kStartMs)));
        }
        ASSERT_TRUE(child.Signal(SIGTERM));
        ASSERT_TRUE(child.EndsInOrder(0));
        EXPECT_FALSE(QFileInfo::exists(InstanceLockPath()));
        EXPECT_NE(ReadLastExitOK(), 1) << "no dump was asked for";
    }
}
// The tip of the day comes on a pass of events after the start. A close from outside passes events on its way
// (the online link's close among them): the tip must not open then, or the end waits for a window nobody answers
// (seen as a child that never ended after SIGTERM at the end of its start).
TEST_F(Startup, NoTipOfTheDayOpensOnceTheEndHasBegun) {
    int tips = 0;
    SetTipWindowStandIn([&] { ++tips; });
    DisplayTip();
    ASSERT_EQ(tips, 1);
    CloseAccess();  // the end's first step
    DisplayTip();
    EXPECT_EQ(tips, 1);
}

// Started maximised, then restored and maximised again: each time the whole table is laid out and drawn for the
// window's size of the moment, the mat to its corner and the status bar along the bottom.
TEST_F(Startup, AMaximisedStartLaysTheTableOutForEveryStateOfTheWindow) {
    answer = [](const MessageRequest&) { return 1; };
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    bool cancel = false;
    Form_QueryUnload(cancel, crUser);
    IniWrite(QStringLiteral("Player"), QStringLiteral("Resolution"), -1, -9999);
    Relaunch();
    ASSERT_TRUE(shell.StartupComplete);
    const auto settle = [] {
        for (int i = 0; i < 40; ++i) WaitAMoment(5);
    };
    const auto expectLaidOut = [&](int state) {
        SCOPED_TRACE(testing::Message() << "state " << state);
        ASSERT_EQ(MainWindowState(), state);
        PictureBox& bar = *window->picStatusBar;
        const QRect mat = window->Table->geometry(), sheet = window->picScoresheet->geometry();
        EXPECT_TRUE(bar.isVisible());
        EXPECT_TRUE(window->Table->isVisible());
        EXPECT_TRUE(window->picScoresheet->isVisible());
        // The bar's last two rows lie below the client area, as everywhere.
        EXPECT_EQ(bar.geometry().bottom(), window->Surface->height() + 1);
        EXPECT_GE(bar.width(), window->Surface->width());
        EXPECT_LT(mat.bottom(), bar.y());
        EXPECT_GT(mat.bottom(), bar.y() - layout.CardHeight - 20);  // the player's band between
        EXPECT_LT(sheet.right(), window->Surface->width());
        EXPECT_GT(sheet.right(), window->Surface->width() - 10);
    };
    settle();
    expectLaidOut(2);
    window->showNormal();
    settle();
    expectLaidOut(0);
    window->showMaximized();
    settle();
    expectLaidOut(2);
    EXPECT_TRUE(UnhandledErrors().empty());
}
}  // namespace

TEST_F(Startup, TheUsersCloseWhileOnlineTellsThePeerOnceAndLeavesTheOfflineGameAlone) {
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    prefs.AutoRestore = true;
    WriteFileWhole(DocsFolder() + "/player.tbk", "the offline game");
    scoreboard.RedealUnsaved = true;
    RawPeer peer(4);
    peer.AnswerLevel4();
    boxes.clear();
    bool cancel = false;
    Form_QueryUnload(cancel, crUser);
    EXPECT_FALSE(cancel);
    ASSERT_TRUE(RawPeer::Pump([&] { return peer.socket->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(peer.log, QStringList{"~K2/1%EX=OK"});
    EXPECT_EQ(GameSocket().State(), sckClosed);
    // The online session's game is neither written over the player's own nor asked about.
    QFile backup(DocsFolder() + "/player.tbk");
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), QByteArray("the offline game"));
    EXPECT_FALSE(BoxTitled("Exit Rev Orari"));
    EXPECT_TRUE(shell.ProgramEnded);
}

TEST_F(Startup, TheEndWaitsForTheWindowOfTheGameSwitchedTo) {
    // No window of the game comes: the wait gives up after its 15 seconds (on a clock that runs fast).
    for (int target : {0, 3}) {
        qint64 now = 0;
        SetMsClock([&now] { return now += 100; });
        ResetProgramState();
        session.SwitchTarget = target;
        EndProgram();
        EXPECT_TRUE(shell.ProgramEnded);
        if (target == 0)
            EXPECT_LT(now, 15000);
        else
            EXPECT_GT(now, 15000);
        SetMsClock({});
    }
    ResetProgramState();
}

namespace {
// The child half: prints the folders it runs with.
TEST(TestHome, ChildPrintsItsFolders) {
    if (qEnvironmentVariableIsEmpty(testenv::kChildHomeVariable)) GTEST_SKIP() << "runs only as a child";
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "PULSE_SERVER"})
        std::printf("%s=%s\n", var, qPrintable(qEnvironmentVariable(var)));
}

// A test home named by hand (as a developer repeats a child's run) moves HOME and the XDG folders with it, so that
// the run writes nothing into the real home; a folder outside the temporary one is refused.
TEST(TestHome, AHomeSetByHandMovesTheFoldersOrIsRefused) {
    if (!qEnvironmentVariableIsEmpty(testenv::kChildHomeVariable)) GTEST_SKIP() << "the parent half";
    const QString byHand = testenv::Home() + "/byhand";
    QDir().mkpath(byHand);
    struct Case {
        QString home;
        int code;
    };
    for (const Case& c : {Case{byHand, 0}, Case{QDir::rootPath(), 2}}) {
        SCOPED_TRACE(c.home.toStdString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(testenv::kChildHomeVariable, c.home);
        env.insert("HOME", testenv::Home() + "/real");  // the developer's own
        env.insert("XDG_CONFIG_HOME", testenv::Home() + "/real/.config");
        env.insert("PULSE_SERVER", "unix:/run/user/0/pulse/native");
        fx::ChildProgram child;
        child.SetEnvironment(env);
        ASSERT_TRUE(child.Start(QCoreApplication::applicationFilePath(), {"--gtest_filter=TestHome.ChildPrintsItsFolders"}));
        ASSERT_TRUE(child.EndsInOrder(c.code));
        const QString out = QString::fromLocal8Bit(child.Output());
        if (c.code == 0) {
            EXPECT_TRUE(out.contains("HOME=" + byHand + "\n")) << out.toStdString();
            EXPECT_TRUE(out.contains("XDG_CONFIG_HOME=" + byHand + "/.config\n")) << out.toStdString();
            EXPECT_TRUE(out.contains("XDG_DATA_HOME=" + byHand + "/.local/share\n")) << out.toStdString();
            EXPECT_FALSE(out.contains("/run/user/0/pulse")) << "nor the real sound server";
        } else {
            EXPECT_TRUE(out.contains("refused")) << out.toStdString();
            EXPECT_FALSE(out.contains("XDG_CONFIG_HOME=")) << "no test ran";
        }
    }
}
}  // namespace
