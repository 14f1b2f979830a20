/*
 * Keeps the shared game state and answers questions about it: what the player must do now, which
 * rules apply, and who starts. SetPlayStatus stores a status and has ShowPlayerPrompt choose a
 * prompt code, which ShowStatusDisplay turns into text for the status bar. WhoStartsGame and
 * WhoStartsRound work out the starter from the settings and recorded results, and ShowStarter
 * announces a starter it is given. The last two functions have the computer judge the upcard, once
 * for the opponent and once, with the sides swapped, for the player.
 */
#include "game/gamectrl.h"

#include "game/ai/autoplay.h"
#include "game/ai/oppnent.h"
#include "game/ai/playerside.h"
#include "game/cardctrl.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoringstate.h"
#include "game/undo.h"
#include "media/sound.h"
#include "online/linkstate.h"
#include "platform/savefile.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "table/cards/carddispstate.h"
#include "table/statusbar.h"
#include "ui/menutree.h"
#include "game/moves/tableinputstate.h"
#include "game/cardcodes.h"

#include <algorithm>
#include <array>
#include <iterator>
#include "media/speech.h"

GameState game;

// ---- Play status

void SetPlayStatus(int status) {
    Guard(
        "Gamectrl:SetPlayStatus",
        [&] {
            game.PlayStatus = status;
            // Under auto play the status is stored, but the turn owner, the menu and the prompt
            // are left alone.
            if (autoPlay.AutoPlayActive) return;
            if (status == psMustTake) {
                game.TurnOwner = SeatPlayer;
                SetMenuEnabled(QStringLiteral("menuswitch"), true);
            }
            ShowPlayerPrompt();
        },
        status);
}

void ShowPlayerPrompt() {
    Guard("Gamectrl:ShowPlayerPrompt", [] {
        if (autoPlay.AutoPlayActive) return;
        // Statuses other than the two handled here leave the present prompt standing.
        if (game.PlayStatus == psMustTake) {
            ErrorMessage(0);
            ShowStatusDisplay(4);
        } else if (game.PlayStatus == psHoldsExtra) {
            ErrorMessage(0);
            int code;
            // A new meld takes three cards. With one or two highlighted the prompt points to the
            // melds on the table (6), or asks for more cards if there are none (7). From three on,
            // a new meld can be played, next to others (8) or as the first (9).
            if (game.HiliteCount == 0) code = 5;
            else if (game.HiliteCount <= 2) code = game.MeldCount > 0 ? 6 : 7;
            else code = game.MeldCount > 0 ? 8 : 9;
            ShowStatusDisplay(code);
        }
    });
}

// ---- Rule queries

int GetDealSize() {
    return Guard("Gamectrl:GetDealSize", [] { return prefs.Deal11 ? 11 : 10; });
}

// The whole deck, whatever is left of it during a round.
int GetStockSize() { return 52; }

bool HollywoodDouble() {
    return Guard("Gamectrl:HollywoodDouble", [] {
        if (!prefs.HollywoodDoubling) return false;
        // Both sides need a won round in this column: 2 wins against 0 do not double yet, 2
        // against 1 do.
        const ScoreColumn& c = scoring.ScoreColumns[3];
        return c.Player.RoundsWon > 0 && c.Opp.RoundsWon > 0;
    });
}

// The upcard's suit counts just while a discard lies on the pile, so an empty pile never doubles
// the round.
bool SpadeDouble() {
    return Guard("Gamectrl:SpadeDouble",
                 [] { return prefs.DoubleSpade && SuitOf(game.Upcard) == 3 && game.DiscardTop > 0; });
}

void SetKnockLevel() {
    Guard("Gamectrl:SetKnockLevel", [] {
        // Oklahoma goes before MustGin and takes the limit from the first discard, which must
        // therefore be on the pile already. A 7 gives 7; an ace gives 1, or 0 under OklaAceGin,
        // the same level MustGin sets.
        if (prefs.Oklahoma) {
            game.KnockLevel = GetCardPoints(game.DiscardPile[1]);
            if (game.KnockLevel == 1 && prefs.OklaAceGin) game.KnockLevel = 0;
        } else if (prefs.MustGin) {
            game.KnockLevel = 0;
        } else {
            game.KnockLevel = 10;
        }
        // Cleared under all three rules, also when the discard had no part in the limit.
        game.FirstDiscardPending = false;
    });
}

// ---- Status-bar prompts

QString StatusPromptText(int code) {
    // Some codes (5, 10 and 39) read the game state, so the same code can give another text later.
    // An unknown code gives an empty text, which ShowStatusDisplay records as status 0.
    switch (code) {
        case 1: return QStringLiteral("Setting up game...");
        case 2: return QStringLiteral("Shuffling...");
        case 21: return QStringLiteral("Cutting for deal...");
        case 3: return QStringLiteral("Dealing...");
        case 39:
            // The side that does not start is the dealer, so with the opponent starting it is the
            // player's own deal that is waited for.
            return WhoStartsRound(game.RoundNo) == SeatOpponent ? QStringLiteral("Waiting for OK to deal...")
                                                               : QStringLiteral("Waiting for deal...");
        case 4: return QStringLiteral("Your turn.  Take a card.");
        case 5:
            // Once the opponent has knocked, the player can no longer knock and lays off cards
            // instead.
            return game.Knocker == SeatOpponent ? QStringLiteral("Play your turn.  Layoff cards")
                                                : QStringLiteral("Play your turn.  Knock or discard.");
        case 6: return QStringLiteral("Click on a meld to add card(s).");
        case 7: return QStringLiteral("Select at least three cards to meld.");
        case 8: return QStringLiteral("Click on table to play new meld.");
        case 9: return QStringLiteral("Click on the mat to play the meld.");
        case 10:
            return onlineLink.OnlineGame ? QStringLiteral("Waiting for online opponent...")
                                         : QStringLiteral("Opponent is thinking...");
        case 11: return QStringLiteral("End of round.");
        case 13: return QStringLiteral("Ready to start.");
        case 15: return QStringLiteral("End of AutoPlay.");
        case 16: return QStringLiteral("  <--- Press button to start");
        default: return {};
    }
}

namespace {
// The prompts of automatic play: the mode's name and what play is at. Made once; a round asks for them at
// every turn.
enum AutoPrompt {
    apStopped,
    apDealing,
    apStarting,
    apPausedPlayer,
    apPausedOpponent,
    apPlayersTurn,
    apOpponentsTurn,
    apWaitingForOk,
    apWaitingForDeal,
    // Has to stay last, as it sizes the table in AutoPromptText; the state texts there stand in
    // the order of this enum.
    apCount
};

// The mode must be 0 to 3, in the order ShowStatusDisplay chooses it, since the index is not
// checked. Mode 2 with apDealing gives "AutoPlay: Dealing...". The reference stays valid because
// the table is static.
const QString& AutoPromptText(int mode, AutoPrompt prompt) {
    static const auto texts = [] {
        const QString modes[] = {QStringLiteral("Tutorial"), QStringLiteral("AutoPilot"), QStringLiteral("AutoPlay"),
                                 QStringLiteral("AutoStep")};
        const QString states[apCount] = {QStringLiteral(": Stopped"),
                                         QStringLiteral(": Dealing..."),
                                         QStringLiteral(": Starting..."),
                                         QStringLiteral(" Paused: (Player's Turn)"),
                                         QStringLiteral(" Paused: (Opponent's Turn)"),
                                         QStringLiteral(": Player's Turn"),
                                         QStringLiteral(": Opponent's Turn"),
                                         QStringLiteral(": Waiting for OK to deal..."),
                                         QStringLiteral(": Waiting for deal...")};
        std::array<std::array<QString, apCount>, std::size(modes)> t;
        for (size_t m = 0; m < std::size(modes); ++m)
            for (int k = 0; k < apCount; ++k) t[m][k] = modes[m] + states[k];
        return t;
    }();
    return texts[mode][prompt];
}
}  // namespace

// The argument is also an output: it comes back as the code finally shown, which can differ from
// the one passed in.
void ShowStatusDisplay(int& code) {
    Guard(
        "Gamectrl:ShowStatusDisplay",
        [&] {
            QString prompt;
            int shown = code;
            // Code 15 has its own text even under auto play, and with scores on the status bar the
            // auto play prompts are not used.
            if (code != 15 && autoPlay.AutoPlayActive && !prefs.StatusScores) {
                int mode = 3;  // AutoStep
                // The tutorial wins over the other flags, and the online autopilot is told apart
                // before plain AutoPlay; what remains is AutoStep.
                if (autoPlay.TutorialActive) mode = 0;
                else if (autoPlay.AutoPlayerMode && autoPlay.OnlineAutopilot) mode = 1;
                else if (autoPlay.AutoPlayerMode) mode = 2;
                const auto text = [mode](AutoPrompt p) { return AutoPromptText(mode, p); };
                const bool playersTurn = game.TurnOwner == SeatPlayer;
                if (code == 1) prompt = text(apStopped);
                else if (code == 3) prompt = text(apDealing);
                else if (code == 1001) prompt = text(apStarting);
                else if (code == 1002)
                    prompt = text(playersTurn ? apPausedPlayer : apPausedOpponent);
                else if (!game.RoundIdle) {
                    // While a round runs, any code not handled above shows whose turn it is. Codes
                    // 5 and 6 in the player's turn therefore both come out as 901.
                    prompt = text(playersTurn ? apPlayersTurn : apOpponentsTurn);
                    shown = playersTurn ? 901 : 902;
                } else if (code == 39) {
                    prompt = text(WhoStartsRound(game.RoundNo) == SeatOpponent ? apWaitingForOk : apWaitingForDeal);
                }
            } else if ((!prefs.NoStatus && !prefs.StatusScores) || code == 16) {
                // Code 16, the hint at the Start button, is shown even with the status text
                // switched off.
                prompt = StatusPromptText(code);
            }
            // An unchanged prompt is not drawn again, unless a status message has been put over
            // it; that message is then dropped and the prompt returns.
            if (!statusField.StatusMessage.isEmpty() || prompt != statusField.StatusText) {
                statusField.StatusMessage.clear();
                statusField.StatusText = prompt;
                if (code == 16) PrintOnStatusBar(prompt, statusField.RoundFieldLeft, 2);
                else DrawButtonDown(sidPrompt);
            }
            code = shown;
            // An empty prompt is recorded as 0 even though the caller still gets its code back.
            game.StatusCode = prompt.isEmpty() ? 0 : shown;
            RefreshStatusBar();
        },
        code);
}

// For callers passing a constant: the rewritten code lands in a local copy and is discarded.
void ShowStatusDisplay(const int& code) {
    int c = code;
    ShowStatusDisplay(c);
}

// ---- Who starts

int WhoStartsGame(int gameNo) {
    return GuardOr(
        "Gamectrl:WhoStartsGame", 0,
        [&] {
            int seat;
            // Online each copy would read its own finished-games file and the host swaps the answer, so the
            // copies could name different starters: online games alternate.
            if (gameNo > 1 && prefs.LoserStarts && !onlineLink.OnlineGame) {
                // The winner of the last finished game gives the start to the other side.
                seat = PlayerWonLastFinishedGame() ? SeatOpponent : SeatPlayer;
            } else {
                // The player starts games 1, 3 and 5, the opponent games 2 and 4.
                seat = (gameNo % 2 != 0) ? SeatPlayer : SeatOpponent;
            }
            // Each copy calls its own user the player, so one side turns the answer round. In game
            // 1 one copy says SeatPlayer and the other SeatOpponent, and both mean the same
            // person.
            if (onlineLink.OnlineGame && onlineLink.OnlineSide == 1)
                seat = seat == SeatPlayer ? SeatOpponent : SeatPlayer;
            return seat;
        },
        gameNo);
}

int WhoStartsRound(int roundNo) {
    return Guard(
        "Gamectrl:WhoStartsRound",
        [&] {
            const bool odd = roundNo % 2 != 0;
            // Asking has a side effect in this case, as it also sets GameStarter.
            if (game.GameNo == 1 && autoPlay.AutoPlayActive && !onlineLink.OnlineGame) {
                game.GameStarter = SeatOpponent;
                return odd ? SeatPlayer : SeatOpponent;
            }
            if (roundNo > 1 && prefs.LoserStarts && scoring.RoundCount >= 1) {
                const RoundRow& last = scoring.RoundsTable(scoring.RoundCount);
                // Equal values name no loser, so such a round falls through to the alternation
                // below. Otherwise the loser starts: 25 to 0 for the player gives SeatOpponent.
                if (last.PlayerValue != last.OppValue) {
                    const RoundRow& prev = scoring.RoundsTable(roundNo - 1);
                    return prev.PlayerValue > prev.OppValue ? SeatOpponent : SeatPlayer;
                }
            }
            // The game's starter takes the odd rounds and the other side the even ones; if the
            // opponent started the game, it also starts rounds 3 and 5.
            if (game.GameStarter == SeatPlayer) return odd ? SeatPlayer : SeatOpponent;
            return odd ? SeatOpponent : SeatPlayer;
        },
        roundNo);
}

void ShowStarter(int seat) {
    Guard(
        "Gamectrl:ShowStarter",
        [&] {
            // Nothing is announced while a drop of the link is pending or the start is meant to be
            // silent.
            if (onlineLink.DropPending != 0 || shell.SilentStart) return;
            QString mark, endMark;
            // Kind 2 marks emphasis with a tag in front alone, kind 3 with an opening and a
            // closing one; for other kinds both marks stay empty and the number is spoken plainly.
            if (EmphasisKind() == 2) mark = QStringLiteral("\\emp\\");
            else if (EmphasisKind() == 3) {
                mark = QStringLiteral("<emph>");
                endMark = QStringLiteral("</emph>");
            }
            if (game.RoundNo == 1)
                sound.ChatInsert = QStringLiteral("Game ") + mark + QString::number(game.GameNo) +
                                    QStringLiteral(" ") + endMark;
            else
                sound.ChatInsert = QStringLiteral("Round ") + mark + QString::number(game.RoundNo) +
                                    QStringLiteral(" ") + endMark;
            QString phrase;
            if (seat == SeatOpponent) {
                sound.SpeechSpeaker = 1;
                phrase = GetRandomText(18);
            } else {
                sound.SpeechSpeaker = 0;
                phrase = GetRandomText(19);
            }
            // The speaker follows the starting seat just while the phrase is picked; voice 1 makes
            // the announcement in either case.
            sound.SpeechSpeaker = 1;
            sound.SpeechText = phrase;
            // With the reminder switched off the phrase is spoken; otherwise the box below gives
            // the news, unless the session is ending.
            if (prefs.NoStartReminder) SpeakOut(1, phrase);
            if (!game.SessionEnding && !prefs.NoStartReminder) {
                QString r = QStringLiteral(" dealt.");
                // The reason stays "dealt" in the first game, and in later ones where a new game
                // is cut for and this deal was doctored or cut.
                if (game.GameNo > 1 && (!prefs.NewGameDealCut || (!game.DoctoredHand && !game.DealByCut))) {
                    const bool first = game.RoundNo == 1;
                    if (prefs.LoserStarts)
                        r = first ? QStringLiteral(" won the previous game") : QStringLiteral(" won the previous round");
                    else
                        r = first ? QStringLiteral(" led to the previous game")
                                  : QStringLiteral(" led to the previous round");
                }
                // Names the side that does not start, as the reason is about that side. Under
                // LoserStarts, with the opponent to start round 3 of game 2 and no cut, the box
                // reads "You won the previous round", then "Opponent's turn to start."
                const QString w = seat == SeatOpponent ? QStringLiteral("You") : QStringLiteral("Opponent");
                const QString t = seat == SeatOpponent ? QStringLiteral("Opponent's turn to start.")
                                                       : QStringLiteral("Your turn to start.");
                const QString title = QStringLiteral("Game ") + QString::number(game.GameNo) +
                                      QStringLiteral(" - Round ") + QString::number(game.RoundNo);
                ShowMessage(w + r + QStringLiteral("\n\n") + t, 5, QStringLiteral("OK"), {}, {}, {}, 1, title);
            }
            WaitForSilence();
        },
        seat);
}

void CheckOpponentWantsDiscard() {
    Guard("Gamectrl:CheckOpponentWantsDiscard", [] {
        // Online the peer decides about the upcard for itself.
        if (onlineLink.OnlineGame) return;
        // Raised around the call so that OpponentTakeCard can tell a judgement of the upcard from
        // an ordinary turn; it must come down again before normal play.
        game.EvaluatingUpcard = true;
        OpponentTakeCard();
        game.EvaluatingUpcard = false;
    });
}

void CheckPlayerWantsDiscard() {
    Guard("Gamectrl:CheckPlayerWantsDiscard", [] {
        // With the sides swapped, the opponent's own evaluation works on the player's cards. The
        // state is saved after the swap and restored before swapping back, so the two steps undo
        // each other in reverse order.
        SwitchSides();
        BackupGameStatus(SeatOpponent, bgSaveOpponent);
        InitScenario();
        EvaluateTakingDiscards();
        // The first step of the plan is the answer. It is held in a local and stored after the
        // restore and the second swap, so that neither can overwrite it.
        const bool planTakes = autoPlay.Scenario[1].Kind == stepTakeDiscard;
        BackupGameStatus(SeatOpponent, bgRestoreOpponent);
        SwitchSides();
        game.PlayerWantsDiscard = planTakes;
    });
}
