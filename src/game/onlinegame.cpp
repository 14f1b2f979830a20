#include "game/onlinegame.h"

#include "game/ai/autoplaystate.h"
#include "game/ai/tutorial.h"
#include "game/backups.h"
#include "game/cardctrl.h"
#include "game/endroundstate.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoring.h"
#include "online/onlinesettingsstate.h"
#include "online/link.h"
#include "online/online.h"
#include "online/onlineprefs.h"
#include "platform/savefile.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "table/cards/handdisplay.h"
#include "table/images/animation.h"
#include "table/layout.h"
#include "table/panels.h"
#include "table/statusbar.h"
#include "ui/menus.h"

OnlineGameState onlineGame;

namespace {
const QString kCrLfText = QStringLiteral("\r\n");

void ParkOfflineGame(int selector) {
    OnlineGameState& o = onlineGame;
    o.ParkedStartArmed = game.StartButtonArmed;
    game.StartButtonArmed = false;
    o.ParkedRoundIdle = game.RoundIdle;
    o.ParkedGamesRead = scoreboard.ScoreboardGamesRead;
    o.ParkedRoundsRead = scoreboard.ScoreboardRoundsRead;
    o.ParkedRedealUnsaved = scoreboard.RedealUnsaved;
    OfflineOptions(1);
    // Parked under the player's own rules, so that the parked board names its own scoring type.
    SaveScoreboard(4);
    WriteBackup(bkParked);
    if (selector == selNormal && CountSetOptions() > 0) {
        ClearOptions();
        game.OppFaceUp = false;
        ShowRules();
        if (!onlineSettings.OnlineMinDialog)
            ShowMessage(QStringLiteral("Your deal, rule and/or scoring preferences") + kCrLfText +
                            QStringLiteral("may be adjusted.") + kCrLfText + kCrLfText +
                            QStringLiteral("They will be restored when your online") + kCrLfText +
                            QStringLiteral("session has concluded."),
                        1, QStringLiteral("OK"), {}, {}, {}, 1, kProgramTitle + QStringLiteral(" - Default Preferences"));
    }
    o.ParkedGame = true;
}

// The table as it waits for the Start button, with empty hands.
void StartButtonTable() {
    ClearStatusBar();
    ShowStartButton(true);
    if (prefs.StatusScores) CheckScoremasts();
    ClearPlayer(false);
    game.PlayerHeld = 0;
    ClearOpponent();
    game.OppHeld = 0;
    game.StartButtonArmed = true;
}

void RestoreOfflineGame() {
    OnlineGameState& o = onlineGame;
    // A link that ended before its first deal parked nothing: the offline game was never left.
    if (!o.ParkedGame) return;
    autoPlay.AutoPlayActive = false;
    autoPlay.AutoPlayerMode = false;
    OfflineOptions(3);
    HideFloatCard();
    if (o.ParkedStartArmed) StartButtonTable();
    ResetScoreboard(selNormal);
    ReadScoreboard(4);
    // A parked table with nothing dealt, or a parked game that cannot be read back, leaves no online round on
    // the table: the table waits for Start, with no round in play.
    const int parkedGame = ReadBackup(bkParked);
    if (parkedGame != brRestored) {
        if (parkedGame >= brOtherVersion && parkedGame <= brOtherGameOrRound)
            KeepDamagedCopy(BackupPath(bkParked, players.PlayerName, 0, 0, 0));
        game.RoundIdle = true;
        game.PlayStatus = psNoRound;
        StartButtonTable();
        o.ParkedRoundIdle = true;
    }
    scoreboard.ScoreboardGamesRead = o.ParkedGamesRead;
    scoreboard.ScoreboardRoundsRead = o.ParkedRoundsRead;
    scoreboard.RedealUnsaved = o.ParkedRedealUnsaved;
    o.ParkedGame = false;
    // The game is in play again and the session's list holds the parked games: the copies go.
    ReleaseParkedCopies(players.PlayerName);
    if (linkHooks.resetAutopilotCaption) linkHooks.resetAutopilotCaption();
    SetPlayStatus(game.PlayStatus);
    game.RoundIdle = o.ParkedRoundIdle;
    AdjustTableLayout();
    SetButtonPositions();
    RedrawDisplay();
    if (!onlineSettings.OnlineMinDialog) {
        QString text = QStringLiteral("Your offline game has been restored.");
        if (CountSetOptions() > 0) text += kCrLfText + QStringLiteral("(together with your preferences.)");
        ShowMessage(text, 1, QStringLiteral("OK"), {}, {}, {}, 1, kProgramTitle + QStringLiteral(" - Resuming Offline Game"));
    }
}

// The session starts afresh under the agreed rules: no games, rounds or scores yet.
void StartOnlineSession() {
    ShowRules();
    endround.PlayerGamesWon = 0;
    endround.OppGamesWon = 0;
    game.GameNo = 1;
    game.RoundNo = 1;
    game.TurnNo = 1;
    game.ReturnTurn = -99;
    game.PrevReturnTurn = -99;
    CheckGameMenu();
    // The offline session's finished games are in the parked board; the online session lists only its own.
    WriteFileWhole(FinishedGamesListPath(), {});
    ResetRoundScores();
    game.PlayerGameScore = 0;
    game.OppGameScore = 0;
    RedrawScoresheet(selNormal);
}

void DealFirstRound() {
    game.GameStarter = WhoStartsGame(game.GameNo);
    InitiateRedeal(selNormal, true);
}
}  // namespace

void InstallOnlineRules() {
    onlineRules.offlineGameState = [](int mode, int selector) {
        if (mode == 1) ParkOfflineGame(selector);
        else RestoreOfflineGame();
    };
    onlineRules.startSession = StartOnlineSession;
    onlineRules.shuffle = Shuffle;
    onlineRules.dealFirstRound = DealFirstRound;
}
