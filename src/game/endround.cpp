/*
 * Settles a finished round and moves the game on. EndRound scores both hands through ScoreRound,
 * updates wins, statistics and the rounds table, shows the result and hands over to AfterRound,
 * which deals the next round or records the finished game and starts a new one. The counters are
 * copied before they change, so that a replay or an undo chosen in the score dialog can take the
 * round back. The choices come back in endround's request flags, which are cleared before the
 * dialog opens and read after it closes. Online, the link is tested again after a dialog, because
 * the peer can go while it is open.
 */
#include "game/endround.h"

#include "game/ai/autoplaystate.h"
#include "game/ai/oppnentstate.h"
#include "media/narration.h"
#include "game/ai/tipday.h"
#include "game/backups.h"
#include "game/cardctrl.h"
#include "game/gamectrl.h"
#include "game/moves/moves.h"
#include "game/roundscoreview.h"
#include "game/scoring/roundscore.h"
#include "game/scoring/scoresheet.h"
#include "game/scoring/scoring.h"
#include "game/session.h"
#include "game/turnfiles.h"
#include "media/sound.h"
#include "online/linkstate.h"
#include "online/link.h"
#include "online/online.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "table/cards/carddispstate.h"
#include "table/images/animation.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "ui/menus.h"
#include "game/moves/tableinputstate.h"
#include "shell/pointers.h"
#include "game/cardcodes.h"
#include "table/cards/handdisplay.h"

// LastRoundWinner and LastGameWinner keep their earlier values through a round nobody wins or a
// tied game, so a reader must rule out those cases before trusting them to describe the latest
// result.
EndRoundState endround;

namespace {
// What a replayed round gives back besides the rounds table.
struct BeforeRound {
    // Put back for a replay and for an undo alike, unlike the round counts and statistics below.
    int LastRoundWinner = 0;
    // EndRound sets the live value to 0 once the round is scored, so taking the round back depends
    // on this copy.
    int GameSkill = 0;
    // The counts and statistics from here on are put back on the replay path; the undo path reads
    // a turn backup instead.
    int PlayerRoundsWon = 0;
    int OppRoundsWon = 0;
    SideStats PlayerStats;
    SideStats OppStats;
};

// True while auto play runs in player mode or as a tutorial, outside an auto session. AfterRound
// then leaves straight after NewDeal, without the pointer, wait-state or tip steps meant for a
// person at the table.
bool AutoPlayOrTutorial() {
    return autoPlay.AutoPlayActive && (autoPlay.AutoPlayerMode || autoPlay.TutorialActive) &&
           !autoPlay.AutoSessionActive;
}

// Fills in what the score result alone can tell. The Doubled text, the second button and the Undo
// button depend on the session, so EndRound adds them to the view afterwards.
RoundScoreView ViewOf(const RoundScoreResult& r, int roundNo) {
    RoundScoreView v;
    v.Caption = QStringLiteral("End Of Round ") + SignPlace(roundNo);
    v.RoundNo = roundNo;
    v.Winner = r.Winner == SeatPlayer ? QStringLiteral("Player") : QStringLiteral("Opponent");
    v.WonLost = r.Winner == SeatPlayer ? QStringLiteral("You Won This Round") : QStringLiteral("You Lost This Round");
    // The two choices above treat every seat but the player's as the opponent's, so a round
    // without a winner has to overwrite both texts here.
    if (r.Winner == SeatNone) {
        v.Winner = QStringLiteral("No Winner");
        v.WonLost = QStringLiteral("Nobody Won This Round");
    }
    v.Score = SignPlace(r.Points);
    v.BonusType = r.BonusType;
    // Without a bonus type the text stays empty, so no "+0" appears; a bonus of 25 becomes "+25".
    if (!r.BonusType.isEmpty()) v.Bonus = QStringLiteral("+") + QString::number(r.Bonus);
    if (r.SingleSuit) {
        v.SingleSuit = QStringLiteral("Single Suit");
        v.SuitBonus = QStringLiteral("+") + QString::number(r.SuitBonus);
    }
    return v;
}

// Steps 24 on: the next round, or the end of the game.
void AfterRound() {
    // The link went during the round's end: no further deal or game of the online session; a game this round
    // ended is recorded still, without the question of another.
    const bool linkGone = onlineLink.OnlineGame && !OnlinePlayGoesOn();
    // With the peer gone and the game still undecided there is nothing to record, so not even the
    // round number moves on.
    if (linkGone && !GameOverColumnClosed()) return;
    RedrawScoresheet(selNormal);
    endround.TerminateOffered = false;
    if (!GameOverColumnClosed()) {
        // The round just entered may have given both sides a win in the column HollywoodDouble
        // looks at, so the warning belongs before the next deal. DoublingAnnounced keeps it from
        // being repeated each round.
        if (HollywoodDouble() && !game.DoublingAnnounced) WarnHollyDouble();
        game.RoundNo += 1;
        DisplayGameCounter();
        ResetGameTotals();
        game.DoctoredHand = false;
        game.RedealCount = 0;
        shell.DialogOpen = false;
        NewDeal();
        if (AutoPlayOrTutorial()) return;
        ClearMustWait();
        SetMousePointer(ptNormal);
        return;
    }
    // Both totals are taken before the resets further down, and the result text, the spoken margin
    // and the scoreboard entry all use these same values.
    const int playerTotal = GameTotal(true);
    const int oppTotal = GameTotal(false);
    QString outcome = QStringLiteral("Tied");
    if (playerTotal > oppTotal) {
        outcome = QStringLiteral("Won");
        endround.LastGameWinner = SeatPlayer;
        WaitForSilence();
        PlaySoundEffect(prefs.SoundGameWin, true, false);
        AddScenarioTrack(SeatPlayer, 104);
        endround.PlayerGamesWon += 1;
    } else if (oppTotal > playerTotal) {
        outcome = QStringLiteral("Lost");
        endround.LastGameWinner = SeatOpponent;
        WaitForSilence();
        PlaySoundEffect(prefs.SoundGameLose, true, false);
        AddScenarioTrack(SeatOpponent, 104);
        endround.OppGamesWon += 1;
    }
    // Totals of 105 and 80 give "You Won This Game (105 - 80)"; with equal totals the outcome
    // keeps its starting word, "Tied".
    const QString question = QStringLiteral("You ") + outcome + QStringLiteral(" This Game (") +
                             QString::number(playerTotal) + QStringLiteral(" - ") + QString::number(oppTotal) +
                             QStringLiteral(")\n\n            Play Another?");
    if (playerTotal == oppTotal) {
        // A tie has its own line rather than an earlier game's winner's.
        sound.SpeechSpeaker = 0;
        sound.ChatPointsText.clear();
        sound.SpeechText = QStringLiteral("The game is tied.");
    } else if (endround.LastGameWinner == SeatOpponent) {
        // The totals differ in this branch and the next, so LastGameWinner was set just above and
        // is no leftover. Each branch subtracts the loser's total from the winner's, which keeps
        // the margin positive: 95 against 120 is spoken as 25 points.
        sound.SpeechSpeaker = 1;
        sound.ChatPointsText = SignPlace(oppTotal - playerTotal) + QStringLiteral(" points");
        sound.SpeechText = GetRandomText(7);
    } else {
        sound.SpeechSpeaker = 0;
        sound.ChatPointsText = SignPlace(playerTotal - oppTotal) + QStringLiteral(" points");
        sound.SpeechText = GetRandomText(8);
    }
    AddGameToScoreboard(game.GameNo, playerTotal, oppTotal);
    CheckScoremasts();  // the games won in the caption, the banners or on the sheet
    if (linkGone) return;

    // Auto play asks nothing: it speaks the result, waits for the speech to end and goes on to the
    // next game.
    if (autoPlay.AutoPlayActive) {
        SpeakOut(sound.SpeechSpeaker, sound.SpeechText);
        WaitForSilence();
    } else {
        sound.DialogText = GetRandomText(10);
        // True just while the question is open, so that code running meanwhile can tell this
        // prompt from other dialogs.
        endround.GameOverPrompt = true;
        const int answer = ShowMessage(question, 2, QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Scores"),
                                       {}, 1, QStringLiteral("END OF GAME ") + SignPlace(game.GameNo));
        endround.GameOverPrompt = false;
        // linkGone was worked out on entry; the link can also drop while the question waits for
        // its answer, so it is tested afresh.
        if (onlineLink.OnlineGame && !OnlinePlayGoesOn()) return;
        // Buttons are numbered from 1, so 2 is No. Any other answer goes on to a new game.
        if (answer == 2) {
            if (onlineLink.OnlineGame) {
                IPLinkPrepareDrop(true);
                shell.DialogOpen = false;
                return;
            }
            // EndSession is called with the state of a game not yet begun: no rounds, the next
            // game number and an idle table. The old values are kept in case the user declines.
            // After game 3, GameNo is 4 during the call, returns to 3 on a refusal, and is raised
            // to 4 again by the common path below.
            const int starter = game.GameStarter;
            const int rounds = scoring.RoundCount;
            scoring.RoundCount = 0;
            game.GameNo += 1;
            CheckGameMenu();
            game.RoundIdle = true;
            shell.DialogOpen = false;
            // Read after CheckGameMenu has worked on the idle state set above, and before
            // EndSession can change the menus.
            endround.TerminateOffered = menus.menuTerminate;
            EndSession(selAlternative);
            if (shell.ProgramEnded) return;
            // The end of the session was declined: a new game follows.
            scoring.RoundCount = rounds;
            game.GameStarter = starter;
            game.GameNo -= 1;
            game.RoundIdle = false;
            CheckGameMenu();
        }
    }
    // Shared by auto play, a plain Yes and a declined end of session. The old game is already on
    // the scoreboard, so its rounds and totals can be cleared.
    ResetRoundScores();
    ResetGameTotals();
    game.DealSeed = -1.0;
    game.GameNo += 1;
    CheckGameMenu();
    game.RoundNo = 1;
    game.PlayerRoundsWon = 0;
    game.OppRoundsWon = 0;
    DisplayGameCounter();
    game.PlayerGameScore = 0;
    game.OppGameScore = 0;
    RedrawScoresheet(selNormal);
    if (autoPlay.AutoPlayActive) WaitAMoment(prefs.AutoPlaySpeed);
    if (autoPlay.TutorialActive) DescribeScenarioTrack(selNormal);
    game.DoctoredHand = false;
    game.RedealCount = 0;
    shell.DialogOpen = false;
    NewDeal();
    if (AutoPlayOrTutorial()) return;
    // Offered after the deal, and just when a person plays.
    OfferTipOfTheDay();
}
}  // namespace

// Runs inside a guarded lambda, so each return below leaves the whole procedure. A lost link, a
// replay and a restored turn all leave early; the session-ending step at the bottom is reached
// only when AfterRound was called from the common path.
void EndRound() {
    Guard("Gamectrl:EndRound", [] {
        GameAction action;
        // Kept so that a session ending with this round can quit with the settings as they stood
        // on entry.
        const bool noAnimation = prefs.NoAnimation, quickDeal = prefs.QuickDeal, quickDisplay = prefs.QuickDisplay;
        BeforeRound before{endround.LastRoundWinner, scoring.GameSkill, game.PlayerRoundsWon, game.OppRoundsWon,
                           game.PlayerStats, game.OppStats};
        game.DealStarted = false;
        if (onlineLink.OnlineGame && onlineLink.LinkLevel > 1) onlineLink.InputProcessing = false;
        // Fixed on entry, so the later link tests still treat this as an online round even if
        // OnlineGame is cleared on the way.
        const bool online = onlineLink.OnlineGame;
        // The round's last move is this side's when its actions still wait to go out.
        const bool ownLastMove = online && moves.TurnActionCount > 0;
        // The count of waiting actions had to be read first, since sending them may empty the
        // queue.
        TransmitPlayerActions();
        // This side's last move did not reach the peer: not scored. One the peer made and this side played out
        // ended the round on both sides, also when the peer has left since: it is scored, and the game it ends
        // recorded.
        if (online && !OnlinePlayGoesOn() && (ownLastMove || !oppnent.PeerMovePlayedOut)) return;
        SetCanUndo(false);
        // Slots less gaps is the number of cards the opponent still holds: 10 slots with 3 gaps
        // leave 7 to show. With 0 left, or a hand already face up, there is nothing to turn over.
        if (game.OppSlots - game.OppGaps > 0 && !game.OppFaceUp && prefs.ShowRemaining) {
            SortOpponent();
            ShowOpponent(true);
            FlipOpponent();
        }

        RoundScoreInput in;
        in.Knocker = game.Knocker;
        in.PlayerDeadwood = PointsinPlayerHand();
        in.OppDeadwood = PointsInOpponentHand();
        in.DoubleGinMade = game.DoubleGinMade;
        in.SingleSuitWinner = game.SingleSuitWinner;
        // Worked out before the round enters the scoresheet, because HollywoodDouble reads the
        // score columns and this round's own win could change its answer. The same value is later
        // stored with the row and shown in the dialog, so all three agree.
        in.Doubled = SpadeDouble() || HollywoodDouble();
        in.GinBonusPoints = prefs.GinBonusPoints;
        in.UndercutBonusPoints = prefs.UndercutBonusPoints;
        in.GinOffBonusPoints = prefs.GinOffBonusPoints;
        const RoundScoreResult r = ScoreRound(in);

        // Voice 1 speaks for an undercut whoever knocked, with just the text depending on the
        // knocker; for gin off both the voice and the text depend on it.
        if (r.Case == RoundCase::Undercut) {
            sound.SpeechSpeaker = 1;
            SpeakOut(1, GetRandomText(game.Knocker == SeatPlayer ? 44 : 46));
        } else if (r.Case == RoundCase::GinOff) {
            SpeakOut(game.Knocker == SeatPlayer ? 1 : 0, GetRandomText(game.Knocker == SeatPlayer ? 45 : 47));
        }
        // StatsWord is flag and index in one: 0 means there is nothing to count, any other value
        // picks the entry to adjust with the turn number.
        if (r.StatsWord != 0) {
            SideStats& stats = r.StatsSeat == SeatPlayer ? game.PlayerStats : game.OppStats;
            stats[r.StatsWord] = AdjustStatsWord(stats[r.StatsWord], game.TurnNo);
        }
        const int roundNo = game.RoundNo;  // the round's view is made only where it is shown
        if (r.Winner == SeatPlayer) game.PlayerRoundsWon += 1;
        if (r.Winner == SeatOpponent) game.OppRoundsWon += 1;
        // Lets the remark above finish before the win or lose sound starts.
        WaitForSilence();
        if (r.Winner == SeatPlayer) PlaySoundEffect(prefs.SoundRoundWin, false, false);
        if (r.Winner == SeatOpponent) PlaySoundEffect(prefs.SoundRoundLose, false, false);
        if (r.Winner != SeatNone) endround.LastRoundWinner = r.Winner;
        if (r.Winner != SeatNone) AddScenarioTrack(r.Winner, 102);

        ShowGameCounters();
        // A round without a knocker scores for nobody and is not recorded.
        RoundRow recorded;
        const bool record = r.Winner != SeatNone;
        if (record) {
            // On success RoundCount is the index of the new row. The doubling facts are added
            // there before the row is copied, so the copy equals the table and can be compared
            // with it later. If the sheet is full, the copy stays a default row.
            if (!AddRoundToScoreboard(r.PlayerValue, r.OppValue)) {
                ShowMessage(QStringLiteral("The scoresheet holds no more rounds for this game."), 1, QStringLiteral("OK"),
                            {}, {}, {}, 1, QStringLiteral("End Of Round"));
            } else {
                scoring.RoundsTable[scoring.RoundCount].DoublingKnown = true;
                scoring.RoundsTable[scoring.RoundCount].Doubled = in.Doubled;
                recorded = scoring.RoundsTable[scoring.RoundCount];
            }
        }
        scoring.GameSkill = 0;
        RedrawScoresheet(scoring.WideScoresheet ? selNormal : selAlternative);
        if (autoPlay.TutorialActive) DescribeScenarioTrack(selNormal);
        // A round nobody won takes the same voice and text as a win by the player.
        sound.SpeechSpeaker = r.Winner == SeatOpponent ? 1 : 0;
        sound.SpeechText = GetRandomText(r.Winner == SeatOpponent ? 4 : 5);
        shell.DialogOpen = true;

        if (autoPlay.AutoPlayActive) {
            SpeakOut(sound.SpeechSpeaker, sound.SpeechText);
            WaitForSilence();
        } else {
            int status = 11;
            ShowStatusDisplay(status);
            moves.AutoMeldDone = false;
            endround.ReplayRequested = false;
            endround.UndoRequested = false;
            RoundScoreView view = ViewOf(r, roundNo);
            if (in.Doubled && r.Winner != SeatNone) view.Doubled = QStringLiteral("Doubled");
            // Online the same button disconnects, so a request flag found set after the dialog
            // means a drop there and not a replay.
            view.Command2 = onlineLink.OnlineGame ? QStringLiteral("Disconnect") : QStringLiteral("Replay");
            // Going back a turn needs saved turns and a game off the link; a ReturnTurn of -99
            // hides the button as well.
            view.UndoVisible = SavingTurns() && !onlineLink.OnlineGame && game.ReturnTurn != -99;
            ShowRoundScore(view);
            if (online && !OnlinePlayGoesOn()) {
                AfterRound();  // only the game this round ended is recorded
                shell.DialogOpen = false;
                return;
            }
            if (endround.ReplayRequested || endround.UndoRequested) {
                if (onlineLink.OnlineGame) {
                    // Set before the drop is prepared, so that it already holds while the link is
                    // being closed.
                    endround.OnlineRoundEnded = true;
                    IPLinkPrepareDrop(true);
                    shell.DialogOpen = false;
                    return;
                }
                // The round is taken out only if the last row is still the one added above.
                // Otherwise the subtraction would remove some other round, or one that was never
                // entered.
                const bool wasRecorded = record && scoring.RoundCount > 0 && scoring.RoundsTable[scoring.RoundCount] == recorded;
                scoring.GameSkill = before.GameSkill;
                endround.LastRoundWinner = before.LastRoundWinner;
                if (wasRecorded) SubtractRoundFromScoreboard(r.PlayerValue, r.OppValue);
                shell.DialogOpen = false;
                if (endround.ReplayRequested) {
                    game.PlayerRoundsWon = before.PlayerRoundsWon;
                    game.OppRoundsWon = before.OppRoundsWon;
                    game.PlayerStats = before.PlayerStats;
                    game.OppStats = before.OppStats;
                    // Drawn after the row is gone and the counters are back, so the sheet matches
                    // the round about to restart.
                    RedrawScoresheet(selNormal);
                    // The round is restarted at once, whatever state the menus are in.
                    DoRoundRestart();
                    return;
                }
                backups.RequestedTurn = game.ReturnTurn;
                // Copied because reading the backup works on the game state, and the failure
                // message still needs the turn asked for.
                const int turn = game.ReturnTurn;
                // A restored turn puts the round back in play, so EndRound leaves without calling
                // AfterRound.
                if (ReadBackup(bkTurnFile) == brRestored) {
                    RedrawDisplay();
                    SpeakOut(1, QStringLiteral("You have returned to Turn") + QString::number(game.TurnNo));
                    ContinueRestoredTurn();
                    return;
                }
                // The turn could not be read back: the round stays recorded and play goes on.
                if (wasRecorded) {
                    // Undoes the subtraction by hand: with 5 rounds the count fell to 4, returns
                    // to 5 here, and row 5 gets the saved copy, doubling facts included.
                    scoring.RoundCount += 1;
                    scoring.RoundsTable[scoring.RoundCount] = recorded;
                }
                scoring.GameSkill = 0;
                if (r.Winner != SeatNone) endround.LastRoundWinner = r.Winner;
                ShowMessage(QStringLiteral("Turn ") + QString::number(turn) + QStringLiteral(" could not be restored."),
                            1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Undo"));
                shell.DialogOpen = true;
            }
        }
        // Reached by auto play, by a dialog closed without a request, and by an undo that could
        // not be read back.
        AfterRound();
        if (game.SessionEnding) {
            prefs.NoAnimation = noAnimation;
            prefs.QuickDeal = quickDeal;
            prefs.QuickDisplay = quickDisplay;
            SpeakOut(1, QStringLiteral("And now to sleep."));
            ClickmenuQuit();
        }
    });
}
