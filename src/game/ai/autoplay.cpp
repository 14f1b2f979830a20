/*
 * Stores and tidies the computer's plans for a turn, decides whether to take the discard or hold
 * melds back, and runs the sessions in which the computer plays the player's side. Plans are
 * edited in autoPlay.Scenario and copied, with the game fields they rest on, to the preferred or
 * final store. EnactAutoPlay enters RunSession, whose loop calls DoHint until AutoSessionActive
 * falls; then the game it found comes back, unless the player keeps an AutoStep result.
 * ProcessAPButton changes the flags that loop and its waits test. OnlineAutoLoop plays an online
 * game's turns similarly but keeps no copy.
 */
#include "game/ai/autoplay.h"
#include "game/onlinegamestate.h"

#include <cstdlib>
#include <cstring>

#include "game/ai/hints.h"
#include "game/ai/oppnent.h"
#include "game/ai/tutorial.h"
#include "game/backups.h"
#include "game/cardcodes.h"
#include "game/cardctrl.h"
#include "game/endroundstate.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/moves/moves.h"
#include "game/moves/tableinputstate.h"
#include "game/scoring/players.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoreboardstate.h"
#include "game/scoring/scoresheet.h"
#include "game/scoring/scoringstate.h"
#include "game/scoring/switchform.h"
#include "game/undo.h"
#include "game/undostate.h"
#include "media/narration.h"
#include "media/soundstate.h"
#include "online/link.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/general.h"
#include "shell/generalstate.h"
#include "shell/message.h"
#include "shell/pointers.h"
#include "shell/random.h"
#include "shell/selectors.h"
#include "table/cards/carddispstate.h"
#include "table/cards/handdisplay.h"
#include "table/images/animation.h"
#include "table/images/animationstate.h"
#include "table/layout.h"
#include "table/panels.h"
#include "table/pointer.h"
#include "table/statusbar.h"
#include "table/statusbarstate.h"
#include "table/tutorialbar.h"
#include "ui/menus.h"
#include "ui/menusstate.h"
#include "ui/menutree.h"

AutoPlayState autoPlay;

namespace {

constexpr int kStepsCopied = 5;  // a step holds at most five cards

void CopyStep(const ScenarioStep& from, ScenarioStep& to) {
    to.Kind = from.Kind;
    to.Count = from.Count;
    to.Suit = from.Suit;
    std::memcpy(&to.Cards[1], &from.Cards[1], kStepsCopied * sizeof(int));
    to.Target = from.Target;
    to.Value = from.Value;
}

// Drops the last digit of a card code, so that codes differing only there count as one card: 523
// and 527 both give 52.
int Identity(int code) { return code / 10; }

}  // namespace

// ---- Scenario store ----

void InitScenario() {
    Guard("Autoplay:InitScenario", [] {
        // An empty plan has length 2, not 0: slot 1 is the head and the steps are looked for from
        // slot 3, so LiveScenarioCount answers 0 at once. Only Kind is cleared below; cards and
        // counts of an earlier plan stay until a step is written again.
        autoPlay.ScenarioLength = 2;
#pragma GCC unroll 24
        for (int i = 2; i <= 25; ++i) autoPlay.Scenario[i].Kind = stepEmpty;
    });
}

void HoldPreferredScenario() {
    Guard("Autoplay:HoldPreferredScenario", [] {
        auto& plan = autoPlay.PreferredScenario;
        // The whole plan goes first, because the head fields written next replace what slot 1 got
        // from this loop. The order reversed would lose the length and the pile position.
        for (int i = 1; i <= autoPlay.ScenarioLength; ++i) CopyStep(autoPlay.Scenario[i], plan[i]);
        ScenarioStep& head = plan[1];
        head.Count = autoPlay.ScenarioLength;
        head.Cards[1] = game.TakenPileIndex;
        head.Cards[2] = game.DiscardTop;
        // Entries 3 and 5 describe the hand at the moment of holding. RecoverPreferredScenario
        // puts only entries 1, 2 and 4 back into the game, but it copies the head whole, and
        // CheckScenario reads the points from entry 3 of the working plan's head.
        head.Cards[3] = PointsInOpponentHand();
        head.Cards[4] = game.TakenDiscard;
        head.Cards[5] = HighestOpponentCard();
        for (int k = 0; k <= 5; ++k) autoPlay.StatsHold[k] = game.OppStats[k];
    });
}

void RecoverPreferredScenario() {
    Guard("Autoplay:RecoverPreferredScenario", [] {
        const ScenarioStep& head = autoPlay.PreferredScenario[1];
        // The length has to come back before the loop that copies by it. That loop also brings the
        // head into Scenario[1], so afterwards its Count is the plan's length, which CheckScenario
        // depends on.
        autoPlay.ScenarioLength = head.Count;
        game.TakenPileIndex = head.Cards[1];
        game.DiscardTop = head.Cards[2];
        game.TakenDiscard = head.Cards[4];
        for (int i = 1; i <= autoPlay.ScenarioLength; ++i)
            CopyStep(autoPlay.PreferredScenario[i], autoPlay.Scenario[i]);
        for (int k = 0; k <= 5; ++k) game.OppStats[k] = autoPlay.StatsHold[k];
    });
}

void HoldFinalScenario() {
    Guard("Autoplay:HoldFinalScenario", [] {
        for (int i = 1; i <= autoPlay.ScenarioLength; ++i)
            CopyStep(autoPlay.Scenario[i], autoPlay.FinalScenario[i]);
        ScenarioStep& head = autoPlay.FinalScenario[1];
        // Unlike in the preferred store, entries 3 and 5 are not set here: they keep what
        // Scenario[1] held. The OppStats figures are not kept either.
        head.Count = autoPlay.ScenarioLength;
        head.Cards[1] = game.TakenPileIndex;
        head.Cards[2] = game.DiscardTop;
        head.Cards[4] = game.TakenDiscard;
    });
}

int LiveScenarioCount() {
    return Guard("Autoplay:LiveScenarioCount", [] {
        int n = 0;
        for (int i = 3; i <= autoPlay.ScenarioLength; ++i)
            if (autoPlay.Scenario[i].Kind != stepEmpty) ++n;
        return n;
    });
}

bool ValidScenario() {
    return Guard("Autoplay:ValidScenario", [] {
        // The two start values differ, so a plan without a take or without a discard is never
        // refused as a rediscard.
        int taken = -1;
        int discarded = -2;
        for (int i = 1; i <= autoPlay.ScenarioLength; ++i) {
            const ScenarioStep& step = autoPlay.Scenario[i];
            // A take step holds an index into DiscardPile, a discard step the card itself. Taking
            // card 523 and discarding 527 both give identity 52, which makes the plan invalid when
            // NoRediscard is set.
            if (step.Kind == stepTakeDiscard) taken = Identity(game.DiscardPile[step.Cards[1]]);
            if (step.Kind == stepDiscard) discarded = Identity(step.Cards[1]);
        }
        // The computer's own plans carry no take step: the card it took this turn counts as taken.
        if (taken == -1 && game.TakenDiscard != 0) taken = Identity(game.TakenDiscard);
        return !(taken == discarded && prefs.NoRediscard);
    });
}

// ---- Take decision ----

bool ShouldWeTakeDiscard(bool opponentAsking) {
    return Guard(
        "Autoplay:ShouldWeTakeDiscard",
        [&] {
            // The upcard offer is accepted without weighing the card. Clearing the state uses the
            // offer up, so the next call goes on to the ordinary tests.
            if (opponentAsking && game.TurnOwner == SeatOpponent && game.UpcardOfferState != 0 &&
                !prefs.NoStartChoice) {
                game.UpcardOfferState = 0;
                return true;
            }
            if (game.DiscardTop < 1) return false;
            InitMeldabilityTest(5, selNormal);
            // 9999 remains when no slot holds a card that can be weighed, and then the tests for a
            // weakest of at most 500 and of 0 both fail. On equal worth the earliest slot wins, as
            // only a lower worth replaces it.
            int weakest = 9999;
            int weakestPoints = 0;
            for (int i = 1; i <= game.OppSlots; ++i) {
                const int card = game.OppHand[i];
                if (card == EmptySlot || card == kWithheldCard) continue;
                const int worth = GetOppCardWorth(card, selNormal);
                if (worth < weakest) {
                    weakest = worth;
                    weakestPoints = GetCardPoints(card);
                }
            }
            const int top = game.DiscardPile[game.DiscardTop];
            const int topPoints = GetCardPoints(top);
            // This test uses the grid before scrubbing. A top card worth 500 is taken when the
            // weakest card in hand is worth 500 or less; below skill 3 no further test is made.
            if (GetOppCardWorth(top, selNormal) >= 500 && weakest <= 500) return true;
            const int skill = game.DecisionSkill;
            if (skill < 3) return false;
            // Clears finished runs and then finished sets from CardGrid before the top card is
            // weighed again, so cards already bound in a meld do not speak for it. Runs go first,
            // so a card used in a run no longer counts toward a set. The weakest figure stays the
            // one from before.
            ScrubRuns();
            ScrubSameKinds();
            const int scrubbed = GetOppCardWorth(top, selNormal);
            // With scrubbed 450 and weakest 50 the gap is 400 and the card is taken, unless it
            // counts 9 points or more and turn 5 has been reached.
            if (skill >= 4 && scrubbed - weakest >= 400 && !(topPoints >= 9 && game.TurnNo >= 5)) return true;
            // Trades a worthless card for a low one: a top card of 3 points is taken against a
            // weakest of 8, but not against one of 7.
            if (topPoints <= 3 && weakest == 0 && weakestPoints > 7) return true;
            if (skill >= 4 && game.OppStats[statOtherCards] == 1 && game.OppStats[statMiddleBandCards] == 0 &&
                game.TurnNo > 15) {
                // The slot comes from the statistics, so its range and contents are checked before
                // its points are read. The exchange must save more than 8 points: 10 against 1 is
                // enough, 10 against 2 is not.
                const int slot = game.OppStats[statLastOtherSlot];
                if (slot >= 1 && slot <= game.OppSlots && game.OppHand[slot] != EmptySlot &&
                    game.OppHand[slot] != kWithheldCard && GetCardPoints(game.OppHand[slot]) - topPoints > 8)
                    return true;
            }
            return false;
        },
        opponentAsking);
}

void ScrubRuns() {
    Guard("Autoplay:ScrubRuns", [] {
        // Works on the shared grid, from low to high, three neighbours at a time. Cards 3, 4, 5
        // and 6 of one suit lose 3, 4 and 5 and keep the 6, since the window starting at 4 finds
        // its first card already cleared.
        auto& grid = oppnent.CardGrid;
        for (int s = 1; s <= 4; ++s) {
            for (int v = 1; v <= 12; ++v) {
                int a = v, b = v + 1, c = v + 2;
                // The two windows with an ace depend on the rules: 12-13-1 needs a high ace and
                // wraps c back to column 1, 1-2-3 needs a low one.
                if (v == 12) {
                    if (!AceCanBeHigh()) continue;
                    c = 1;
                } else if (v == 1) {
                    if (!AceCanBeLow()) continue;
                }
                if (grid[s][a] != 0 && grid[s][b] != 0 && grid[s][c] != 0) {
                    grid[s][a] = 0;
                    grid[s][b] = 0;
                    grid[s][c] = 0;
                }
            }
        }
    });
}

void ScrubSameKinds() {
    Guard("Autoplay:ScrubSameKinds", [] {
        auto& grid = oppnent.CardGrid;
        for (int v = 1; v <= 13; ++v) {
            int n = 0;
            for (int s = 1; s <= 4; ++s)
                if (grid[s][v] != 0) ++n;
            if (n >= 3)
                for (int s = 1; s <= 4; ++s) grid[s][v] = 0;
        }
    });
}

// ---- Knock decision ----

int MyRunTotal() {
    return Guard("Autoplay:MyRunTotal",
                 [] { return game.TurnOwner == SeatOpponent ? game.OppGameScore : game.PlayerGameScore; });
}

int MyGameMargin() {
    return Guard("Autoplay:MyGameMargin", [] {
        return game.TurnOwner == SeatOpponent ? game.OppGameScore - game.PlayerGameScore
                                              : game.PlayerGameScore - game.OppGameScore;
    });
}

void CheckScenario() {
    Guard("Autoplay:CheckScenario", [] {
        auto& plan = autoPlay.Scenario;
        // Needs the head that HoldPreferredScenario writes, brought into slot 1 by
        // RecoverPreferredScenario: Count is the plan's length and Cards[3] the points in hand.
        const int n = plan[1].Count;
        if (n <= 2) return;
        int kept = plan[1].Cards[3];
        int cardsKept = 0;
        bool danger = false;
        int discardStep = 0;
        for (int i = 3; i <= n; ++i) {
            if (plan[i].Kind == stepDiscard) {
                // In a discard step Cards[3] is read as the number of cards kept, and -1 in
                // Cards[4] as the danger mark. The points left are the head's points less those of
                // the first discard.
                discardStep = i;
                kept -= GetCardPoints(plan[i].Cards[1]);
                cardsKept = plan[i].Cards[3];
                danger = plan[i].Cards[4] == -1;
                break;
            }
        }
        const int skill = game.DecisionSkill;
        const int turn = game.TurnNo;
        if (game.Knocker != SeatNone || kept == 0) return;
        if (skill < 4 || turn < 7) return;
        if (skill == 5 && kept <= 2) return;
        if ((turn < 8 || kept <= 5) && danger) return;
        if (MyRunTotal() > 85) return;
        // With the tests above, only turns 7 and 8 get past here. For example, turn 7, skill 4, 14
        // points in hand and a 10-point discard leave kept at 4; with cardsKept 2, no danger and a
        // total of 60, the melds are held back.
        if (!(turn < 9 && cardsKept == 2 && kept > 2)) return;
        for (int i = 3; i <= n; ++i)
            if (plan[i].Kind >= stepNewSet && plan[i].Kind <= stepLayOff) plan[i].Kind = stepEmpty;
        if (discardStep != 0) plan[discardStep].Cards[1] = plan[discardStep].Cards[2];
    });
}

// ---- Tidying and ordering ----

void RationalizeScenario() {
    Guard("Autoplay:RationalizeScenario", [] {
        auto& plan = autoPlay.Scenario;
        const int length = autoPlay.ScenarioLength;
        bool anyMeld = false, anyLayOff = false;
        for (int i = 3; i <= length; ++i) {
            if (plan[i].Kind >= stepNewSet && plan[i].Kind <= stepNewRun) anyMeld = true;
            if (plan[i].Kind == stepLayOff) anyLayOff = true;
        }
        // A lay-off aimed at a card of a meld still to be made can join that meld, so a plan
        // without both kinds skips this part.
        if (anyMeld && anyLayOff) {
            // Pass 1 lets only runs take lay-offs; sets follow in pass 2, with the runs still
            // open.
            for (int pass = 1; pass <= 2; ++pass) {
                bool merged = true;
                while (merged) {
                    merged = false;
                    for (int c = 3; c <= length; ++c) {
                        ScenarioStep& off = plan[c];
                        if (off.Kind != stepLayOff) continue;
                        const int v = ValueOf(off.Cards[1]);
                        for (int l = 3; l <= length && off.Kind == stepLayOff; ++l) {
                            ScenarioStep& meld = plan[l];
                            if (meld.Kind < stepNewSet || meld.Kind > stepNewRun) continue;
                            if (meld.Count >= 5) continue;
                            bool holdsTarget = false;
                            for (int k = 1; k <= meld.Count; ++k)
                                if (meld.Cards[k] == off.Target) holdsTarget = true;
                            if (!holdsTarget) continue;
                            int where = 0;  // 1 append, -1 prepend
                            if (meld.Kind == stepNewSet) {
                                if (pass == 2 && v == ValueOf(meld.Cards[meld.Count])) where = 1;
                            } else if (SuitOf(meld.Cards[1]) == SuitOf(off.Cards[1]) && v != 14) {
                                // An ace goes behind a 13 or before a 2, as the rules allow. Other
                                // values must be one above the last card or one below the first.
                                // The test for 2 keeps a two from being put behind 12-13-1, whose
                                // last value is 1.
                                if (v == 1) {
                                    if (ValueOf(meld.Cards[meld.Count]) == 13 && AceCanBeHigh()) {
                                        where = 1;
                                    } else if (ValueOf(meld.Cards[1]) == 2 && AceCanBeLow()) {
                                        where = -1;
                                        meld.Kind = stepNewLowRun;
                                    }
                                } else if (v == ValueOf(meld.Cards[meld.Count]) + 1 && v != 2) {
                                    where = 1;
                                } else if (v == ValueOf(meld.Cards[1]) - 1) {
                                    where = -1;
                                }
                            }
                            if (where == 0) continue;
                            // The count grows first because both branches address the new last
                            // slot through it. The prepend shifts from the top down so that no
                            // card is overwritten before it has moved.
                            meld.Count += 1;
                            meld.Value += off.Value;
                            off.Kind = stepEmpty;
                            if (where == 1) {
                                meld.Cards[meld.Count] = off.Cards[1];
                            } else {
                                for (int k = meld.Count; k >= 2; --k) meld.Cards[k] = meld.Cards[k - 1];
                                meld.Cards[1] = off.Cards[1];
                            }
                            // A merge calls for another sweep, since a longer meld offers new
                            // targets: an 8 aimed at the 7 fits the run 4-5-6 only after the 7 has
                            // joined it.
                            merged = true;
                        }
                    }
                }
            }
        }
        // Chains single lay-offs that remain: if one step lays the 7 on a meld and another lays
        // the 8 on that 7, the 8 becomes Cards[2] of the first and its own step is emptied.
        // Identity compares them, so the last digit of the code does not matter.
        for (int i = 2; i <= length; ++i) {
            ScenarioStep& first = plan[i];
            if (first.Kind != stepLayOff || first.Count != 1) continue;
            for (int j = 3; j <= length; ++j) {
                ScenarioStep& other = plan[j];
                if (other.Kind == stepLayOff && other.Count == 1 &&
                    Identity(other.Cards[1]) == Identity(first.Target)) {
                    other.Cards[2] = first.Cards[1];
                    other.Count = 2;
                    other.Value += first.Value;
                    first.Kind = stepEmpty;
                    break;
                }
            }
        }
    });
}

void SortScenarioCards(int step) {
    Guard(
        "Autoplay:SortScenarioCards",
        [&] {
            ScenarioStep& s = autoPlay.FinalScenario[step];
            // HandSwap serves as scratch space and loses its contents. Each card goes to the slot
            // for its value and suit, so value 3 of suit 2 gets key 2 * 4 + 2 + 1 = 11, and
            // reading the slots upward gives the order. Two cards equal in value and suit would
            // share a slot, so a step must not hold such a pair.
            auto& scratch = game.HandSwap;
            for (int k = 1; k <= 70; ++k) scratch[k] = 0;
            for (int k = 1; k <= s.Count; ++k) {
                const int v = ValueOf(s.Cards[k]);
                const int u = SuitOf(s.Cards[k]);
                int key = v == 14 ? u + 52 : (v - 1) * 4 + u;
                key += 1;
                if (key >= 0 && key <= 70) scratch[key] = s.Cards[k];
            }
            int n = 0;
            for (int key = 1; key <= 70; ++key)
                if (scratch[key] != 0) s.Cards[++n] = scratch[key];
            // Sorting puts an ace first. Where the step ends in a 13 and aces may be high it
            // belongs last, so 1-12-13 becomes 12-13-1.
            if (s.Count >= 2 && ValueOf(s.Cards[s.Count]) == 13 && ValueOf(s.Cards[1]) == 1 && AceCanBeHigh()) {
                const int ace = s.Cards[1];
                for (int k = 1; k < s.Count; ++k) s.Cards[k] = s.Cards[k + 1];
                s.Cards[s.Count] = ace;
            }
        },
        step);
}

void CheckLatchOrder(int step) {
    Guard(
        "Autoplay:CheckLatchOrder",
        [&] {
            ScenarioStep& s = autoPlay.FinalScenario[step];
            const int a = ValueOf(s.Cards[1]);
            const int t = ValueOf(s.Target);
            // The card next to the target must be laid first. Sorted cards 4 and 5 on a target of
            // 6 have the 4 in front, two away from the target, so they change places; 7 and 8 on
            // the 6 stay.
            if (a != t && std::abs(t - a) == 2) std::swap(s.Cards[1], s.Cards[2]);
        },
        step);
}

// ---- Automatic play: AutoPlay, AutoStep and the tutorial ----

namespace {

enum AutoMode { modeAutoPlay, modeAutoStep, modeTutorial };

AutoMode SessionMode() {
    if (autoPlay.AutoPlayerMode) return modeAutoPlay;
    return autoPlay.TutorialActive ? modeTutorial : modeAutoStep;
}

void SetStatusForPlayersSide() {
    SetPlayStatus(game.PlayerHeld == 10 && game.Knocker != SeatOpponent ? psMustTake : psHoldsExtra);
}

// The player's own game as AutoPlay found it, given back whole however the session ends and whatever the answer
// to the save question: the round in play, the rounds of the game and the scoreboard, the games won, the undo
// snapshots and the preferences in memory.
struct KeptGame {
    GameState game;
    int splitSlot = 0;
    UndoState undo;
    ScoringState scoring;
    ScoreboardState scoreboard;
    EndRoundState endround;
    PrefsState prefs;

    void Take() {
        game = ::game;
        splitSlot = carddisp.SplitSlot;
        undo = ::undo;
        scoring = ::scoring;
        scoreboard = ::scoreboard;
        endround = ::endround;
        prefs = ::prefs;
    }
    // Replaces the globals whole, preferences included. A field that must differ from the kept
    // copy, such as RoundIdle or StartButtonArmed, has to be set after this call.
    void GiveBack() const {
        ::game = game;
        carddisp.SplitSlot = splitSlot;
        ::undo = undo;
        ::scoring = scoring;
        ::scoreboard = scoreboard;
        ::endround = endround;
        ::prefs = prefs;
    }
};

// One hint performed at once for the player's side, and its second half after a draw from the stock.
void PlayPlayersTurn(AutoMode mode) {
    game.DecisionSkill = autoPlay.AutoPlayerSkill;
    if (mode == modeAutoPlay) SetStatusForPlayersSide();
    game.TurnOwner = SeatPlayer;
    ShowStatusDisplay(0);
    // Cleared first, because its value after DoHint tells whether a second half is due. If none
    // is, the next WaitForStepStart is let through without a button press.
    hints.HintContinues = false;
    DoHint();
    if (hints.HintContinues) {
        SetPlayStatus(psHoldsExtra);
        DoHint();
    } else {
        autoPlay.SkipNextStepWait = true;
    }
}

bool StepState() { return statusbar.ButtonDown[0] == 2; }

void RedrawForGameInPlay() {
    AdjustTableLayout();
    ClearDisplay(selAlternative);
    RedrawDisplay();
}

// The Start button back on a bare status bar.
void RearmStartButton(bool armed) {
    ClearStatusBar();
    ShowStartButton(false);
    if (prefs.StatusScores) CheckScoremasts();
    game.StartButtonArmed = armed;
}

void RunSession(bool keptArmed) {
    const AutoMode mode = SessionMode();
    statusbar.ButtonDown.fill(0);
    narration.ScenarioTrackCount = 0;
    AddRuleNote(0);
    AddOperationNotes(0);
    autoPlay.OverviewShown = false;
    autoPlay.TutorialButtonPressed = false;

    const bool keptQuickDisplay = prefs.QuickDisplay, keptNoAnimation = prefs.NoAnimation,
               keptQuickDeal = prefs.QuickDeal;
    const bool keptIdle = game.RoundIdle;
    autoPlay.FastAutoDisplay = false;
    autoPlay.QuietAutoDisplay = false;
    autoPlay.AutoStepWaiting = false;
    autoPlay.StepButtonPressed = false;
    autoPlay.NoWaitMode = false;
    DisableMenus();

    // Filled for the tutorial and AutoPlay, which put another game on the table. AutoStep plays
    // the player's own game and goes back, when asked, by the temporary backup.
    KeptGame kept;
    if (mode == modeTutorial) {
        WriteBackup(bkPlayer);
        kept.Take();
    } else if (mode == modeAutoPlay) {
        int answer = 0;
        if (ScoreSaveOutDated()) {
            if (prefs.AutoRestore) {
                SaveScoreboard(1);
            } else {
                sound.SpeechSpeaker = 0;
                sound.SpeechText = QStringLiteral("Save scoreboard?");
                answer = ShowMessage(QStringLiteral("Save updated scoreboard for ") + players.PlayerName +
                                         QStringLiteral("?"),
                                     2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                                     QStringLiteral("Initiating AutoPlay"));
                if (answer == 1) SaveScoreboard(1);
            }
        }
        // The backup is written only with AutoRestore on and a round in play; otherwise the file
        // for this position is deleted, so that no older one stays behind.
        if (answer != 2 && prefs.AutoRestore && !game.RoundIdle)
            WriteBackup(bkPlayer);
        else
            KillFile(BackupPath(bkPlayer, players.PlayerName, game.GameNo, game.RoundNo, game.TurnNo));
        // Taken before the form and the resets below, which change the preferences, the scores and
        // the game number that have to come back.
        kept.Take();

        // A skill still negative after the form marks that none was chosen. That path returns
        // before the common ending, so it puts back the quick display preferences, the Start
        // button, the menus and the mouse itself.
        autoPlay.AutoPlayerSkill = -1;
        players.SwitchFormMode = sfAutoPlayer;
        ShowSwitchForm();
        if (autoPlay.FastAutoDisplay) prefs.QuickDisplay = prefs.NoAnimation = prefs.QuickDeal = true;
        if (autoPlay.AutoPlayerSkill < 0) {
            autoPlay.AutoSessionActive = false;
            prefs.QuickDisplay = keptQuickDisplay;
            prefs.NoAnimation = keptNoAnimation;
            prefs.QuickDeal = keptQuickDeal;
            autoPlay.FastAutoDisplay = autoPlay.QuietAutoDisplay = false;
            game.StartButtonArmed = keptArmed;
            if (game.StartButtonArmed) AutoMouseToStart();
            EnableMenus();
            tableInput.MouseInhibited = false;
            ClearMustWait();
            return;
        }
        prefs.AutoPlaySpeed = autoPlay.FastAutoDisplay ? 0 : 500;
        ShowPlayerHandCounts();
        ClearScoresheet();
        ClearStatusBar();
        scoring.RoundCount = 0;
        endround.PlayerGamesWon = endround.OppGamesWon = 0;
        ResetGameTotals();
        autoPlay.SavedPlayerName = players.PlayerName;
        players.PlayerName = SkillNames[autoPlay.AutoPlayerSkill];
        CheckScoremasts();
        game.GameNo = 1;
        CheckGameMenu();
        game.RoundNo = 1;
        game.PlayerGameScore = game.OppGameScore = 0;
    } else {
        ShowStatusDisplay(1001);
        autoPlay.AutoPlayerSkill = 5;
        prefs.AutoPlaySpeed = IniReadInteger(players.PlayerName, QStringLiteral("AutoPlaySpeed"), 1000);
        SetMenuEnabled(QStringLiteral("menuHelp"), true);
        menus.MenuBusy = false;
    }
    autoPlay.AutoPlayActive = true;

    bool keptQuickActive = prefs.QuickDisplayActive;
    if (mode == modeTutorial) {
        // The tutorial's first deal is one of the standard rules already.
        ClearOptions();
        autoPlay.AutoPlayerSkill = 5;
        ShowRules();
    }
    if (mode != modeAutoPlay) {
        if (mode == modeAutoStep) autoPlay.AutoStepWaiting = true;
        autoPlay.QuietAutoDisplay = false;
        ClearButtonBlock();
        DrawButtonUp(sidUndo);
        autoPlay.AutoPlayButtons = true;
        PointerOntoStatusBar(statusbar.ButtonsLeft + 3 * statusbar.ButtonSize);
        // An armed Start button means the session has to start the round itself. AutoSessionActive
        // is tested again right before the deal, so a session stopped by then deals nothing.
        if (keptArmed) {
            ClearStatusBar();
            DrawButtonUp(sidDeal);
            game.StartButtonArmed = false;
            RedrawStatusBar(false);
            statusField.StatusText =
                mode == modeTutorial ? QStringLiteral("Tutorial - Preparing...") : QStringLiteral("AutoStep - Preparing...");
            DrawButtonDown(sidPrompt);
            DrawButtonDown(sidStock);
            ShowAutoStepStart();
            if (autoPlay.AutoSessionActive) {
                autoPlay.AutoStartingRound = true;
                ClickButtonToStart();
                autoPlay.AutoStartingRound = false;
            }
            if (mode != modeTutorial) PointerOntoStatusBar(statusbar.ButtonsLeft + statusbar.ButtonSize + 5);
        } else {
            DrawButtonDown(sidStock);
            DrawButtonDown(sidRound);
            DrawButtonDown(sidTurn);
            autoPlay.AutoPlayButtons = false;
            if (mode == modeTutorial) DrawButtonUp(sidStop);
            else ShowButtons(0);
        }
        game.TurnOwner = SeatPlayer;
        ShowStatusDisplay(1002);
        if (!keptArmed) ShowAutoStepStart();
        if (mode != modeTutorial) PointerOntoStatusBar(statusbar.ButtonsLeft + statusbar.ButtonSize + 5);
    } else {
        PointerOntoStatusBar(statusbar.ButtonsLeft + (6 * statusbar.ButtonSize + 10) / 2);
        DrawButtonUp(sidStop);
        ChangePlayers(801);
        ResetScoreboard(selAlternative);
        RedrawScoresheet(selNormal);
        ShowHandArea(SeatOpponent, true);
        SetPlayStatus(psDealing);
        DisplayGameCounter();
        ShowStatusDisplay(13);
        game.GameStarter = SeatPlayer;
        game.TurnOwner = SeatPlayer;
        keptQuickActive = prefs.QuickDisplayActive;
        prefs.QuickDisplayActive = false;
        ShowRules();
    }
    if (mode == modeTutorial) {
        if (!keptIdle && autoPlay.AutoSessionActive) ClickmenuDeal();
        if (!autoPlay.OverviewShown && autoPlay.AutoSessionActive) ShowBriefOverview();
    }

    // The player's turns until the session is stopped; the opponent's turns, the rounds' ends and the next
    // deals all happen inside the hints.
    while (autoPlay.AutoSessionActive) {
        // AutoSessionActive can fall while a step waits and a button is handled, so it is tested
        // before and after the turn; a stopped session then leaves without StepEnd or a new play
        // status.
        if (StepState() && autoPlay.AutoStepWaiting) WaitForStepStart();
        if (autoPlay.AutoSessionActive) PlayPlayersTurn(mode);
        if (!autoPlay.AutoSessionActive) break;
        if (StepState() && autoPlay.AutoStepWaiting) StepEnd();
        if (mode != modeAutoPlay) SetStatusForPlayersSide();
    }

    // The end.
    HideFloatCard();
    ShowStatusDisplay(1);
    autoPlay.AutoPlayActive = false;
    autoPlay.NoWaitMode = false;
    if (mode == modeAutoPlay) {
        game.RoundIdle = true;
        if (!keptArmed) {
            RedrawStatusBar(true);
            ClearCounters();
            ShowStatusDisplay(15);
        }
    } else {
        // The redraw leaves the turn counter blank; the game goes on at the turn reached.
        RedrawStatusBar(true);
        DisplayGameCounter();
    }
    prefs.QuickDisplay = keptQuickDisplay;
    prefs.NoAnimation = keptNoAnimation;
    prefs.QuickDeal = keptQuickDeal;
    autoPlay.StepRequested = false;
    autoPlay.QuietAutoDisplay = false;
    if (mode == modeAutoPlay && keptArmed) RearmStartButton(keptArmed);

    sound.SpeechSpeaker = 0;
    // 1 means the old game is put back from the files. The tutorial keeps this value without
    // asking, AutoStep's answer decides between As Was and As Is, and AutoPlay sets 0 because its
    // kept copy comes back in a block of its own.
    int answer = 1;
    if (mode == modeAutoPlay) {
        sound.SpeechText = QStringLiteral("Finishing Autoplay");
        answer = ShowMessage(QStringLiteral("Finished.  Resume your game."), 5, QStringLiteral("OK"),
                             game.GameNo > 1 ? QStringLiteral("Results") : QString(), {}, {}, 1,
                             QStringLiteral("Rev Orari") + QStringLiteral(" ") + QStringLiteral("AutoPlayer"));
        narration.LastResult = answer;
        answer = 0;  // AutoPlay's own game comes back below, with the real player
    } else if (mode == modeTutorial) {
        sound.SpeechText = QStringLiteral("Finishing tutorial");
        const int barState = autoPlay.TutorialBarState;
        CloseTutorialBar();
        {
            ScopedFlag frozen(layout.DisplayFrozen, true);
            ReadOptions();
        }
        layout.Resizing = false;
        if (MainWindowState() == 2 && barState == 2) {
            AdjustTableLayout();
            CheckResizeOK();
        }
        autoPlay.TutorialBarState = 0;
    } else {
        sound.SpeechText = QStringLiteral("Finishing Autostep");
        answer = ShowMessage(QStringLiteral("Finished.  Resume your game."), 5, QStringLiteral("As Was"),
                             QStringLiteral("As Is"), {}, {}, 2, QStringLiteral("Rev Orari") + QStringLiteral(" AutoStep"));
    }
    if (answer == 1) {
        GoDoEvents();
        if (keptArmed) game.StartButtonArmed = true;
        ResetScoreboard(selNormal);
        ReadScoreboard(1);
        // The tutorial reads the backup it wrote at its start and then lays the kept copy over it;
        // AutoStep has only the temporary backup.
        ReadBackup(mode == modeTutorial ? bkPlayer : bkTemporary);
        KillFile(BackupPath(bkTemporary, players.PlayerName, game.GameNo, game.RoundNo, game.TurnNo));
        // The player's game as it was, also when no round was in play (the backup holds none then).
        if (mode == modeTutorial) kept.GiveBack();
        game.RoundIdle = keptIdle;
        // The Start button once the game is back: the stock waits on the side of the restored game's starter.
        if (keptArmed) RearmStartButton(keptArmed);
        RedrawForGameInPlay();
        if (mode == modeTutorial) {
            autoPlay.TutorialActive = false;
            ShowMessage(QStringLiteral("Finished.  Resume your game."), 5, QStringLiteral("OK"), {}, {}, {}, 1,
                        QStringLiteral("Rev Orari") + QStringLiteral(" Tutorial"));
        }
    }
    SetMousePointer(ptNormal);
    prefs.QuickDisplayActive = keptQuickActive;
    EnableMenus();

    if (mode == modeAutoPlay) {
        players.PlayerName = autoPlay.SavedPlayerName;
        floatCard.CardsReturning = true;
        // The kept game comes back below: the change of player deals no round of its own.
        game.StartButtonArmed = true;
        ChangePlayers(802);
        autoPlay.AutoPlayerMode = false;
        // The player's game as it was, whatever the save question's answer.
        kept.GiveBack();
        // The kept copy was taken after EnactAutoPlay had lowered this flag, and it was raised for
        // ChangePlayers, so only keptArmed still knows how the button stood.
        game.StartButtonArmed = keptArmed;
        RedrawForGameInPlay();
        if (keptArmed) RearmStartButton(keptArmed);
        else RedrawStatusBar(true);
        CheckGameMenu();
        if (game.StartButtonArmed) AutoMouseToStart();
    }
    autoPlay.QuietAutoDisplay = false;
    tableInput.MouseInhibited = false;
    SetPlayStatus(game.PlayStatus);
    ClearMustWait();
}

}  // namespace

void RegisterNarrationHooks() {
    narrationHooks.playerPoints = [] { return PointsinPlayerHand(); };
    narrationHooks.opponentPoints = [] { return PointsInOpponentHand(); };
    narrationHooks.stopSession = [] { ProcessAPButton(3, 1); };
}

void EnactAutoPlay(bool start) {
    Guard(
        "Autoplay:EnactAutoPlay",
        [&] {
            RegisterNarrationHooks();
            tableInput.MouseInhibited = true;
            // A stop only lowers the flag and returns. The session runs further down the stack,
            // sees it at its next test and does the cleaning up, including the release of the
            // mouse.
            autoPlay.AutoSessionActive = start;
            const bool keptArmed = game.StartButtonArmed;
            if (autoPlay.AutoPlayerMode) game.StartButtonArmed = false;
            if (!start) return;
            RunSession(keptArmed);
        },
        start);
}

void OnlineAutoLoop(bool start) {
    Guard(
        "Autoplay:OnlineAutoLoop",
        [&] {
            if (!start) {
                autoPlay.OnlineAutopilot = false;
                return;
            }
            if (autoPlay.OnlineAutopilot) return;  // already running further down the stack
            autoPlay.OnlineAutopilot = autoPlay.AutoPlayActive = autoPlay.AutoPlayerMode = true;
            autoPlay.AutoSessionActive = autoPlay.FastAutoDisplay = true;
            while (onlineLink.OnlineGame && autoPlay.OnlineAutopilot) {
                if (LinkDropHeld()) {
                    // Between the turns no action is on the stack: the drop completes here. A loop started
                    // inside an action's wait leaves it to that action.
                    if (GameActionRunning()) break;
                    CompleteHeldDrop();
                    if (LinkDropHeld()) SleepInEvents(5);
                    continue;
                }
                // The loop plays the local side's turns; between them (the peer's turn ran inside the discard, a
                // round waits for its next deal) it waits, and until the first online deal has parked it the table
                // still holds the offline game, which is not played (the link's level may be fixed before).
                const bool ourTurn = onlineGame.ParkedGame && onlineLink.LinkLevel > 0 && !game.StartButtonArmed &&
                                     !game.RoundIdle &&
                                     (game.PlayStatus == psMustTake || game.PlayStatus == psHoldsExtra);
                if (!ourTurn) {
                    SleepInEvents(5);
                    continue;
                }
                // Lives until the end of this pass, so a link drop during the turn is held and
                // completed at the top of the loop, once the action is off the stack.
                GameAction turn;
                autoPlay.AutoPlayerSkill = 5;
                game.DecisionSkill = 5;
                if (autoPlay.AutoPlayerMode)
                    SetPlayStatus(game.PlayerHeld == 10 && game.Knocker != SeatOpponent ? psMustTake : psHoldsExtra);
                game.TurnOwner = SeatPlayer;
                ShowStatusDisplay(0);
                hints.HintContinues = false;
                DoHint();
                if (hints.HintContinues && OnlinePlayGoesOn()) {
                    SetPlayStatus(psHoldsExtra);
                    DoHint();
                }
            }
            // Reached by each way out of the loop, the break included, so no flag of the autopilot
            // stays raised.
            autoPlay.AutoSessionActive = autoPlay.AutoPlayActive = autoPlay.AutoPlayerMode = false;
            autoPlay.FastAutoDisplay = autoPlay.OnlineAutopilot = false;
            tableInput.MouseInhibited = false;
            SetMousePointer(ptNormal);
            SetPlayStatus(game.PlayStatus);
        },
        start);
}

void WaitForStepStart() {
    Guard("Autoplay:WaitForStepStart", [] {
        if (autoPlay.SkipNextStepWait) {
            autoPlay.SkipNextStepWait = false;
            return;
        }
        // A press from before the wait must not end it. The wait ends on a step press, on a stop,
        // or when button 1 switches to running without pauses.
        autoPlay.StepButtonPressed = false;
        ShowStatusDisplay(1002);
        while (autoPlay.AutoSessionActive && autoPlay.AutoStepWaiting && !autoPlay.StepButtonPressed) GoDoEvents();
        autoPlay.StepRequested = true;
        ClearButtonHilite();
        DrawButtonUp(sidHint);
        RefreshStatusBar();
    });
}

void StepEnd() {
    Guard("Autoplay:StepEnd", [] {
        if (!StepState() || autoPlay.NoWaitMode) return;
        autoPlay.StepRequested = false;
        autoPlay.AutoPlayButtons = false;
        ShowButtons(0);
        ButtonHilite(-99, 2);
        RefreshStatusBar();
    });
}

void ProcessAPButton(int button, int mouseButton) {
    statusbar.apButtons.append(button * 10 + mouseButton);
    Guard("Layout:ProcessAPButton", [&] {
        auto saveSpeed = [] {
            // Uses the same key and default as RunSession's read for AutoStep and the tutorial, so
            // a speed set here carries over to the next session.
            IniWrite(players.PlayerName, QStringLiteral("AutoPlaySpeed"), prefs.AutoPlaySpeed, 1000);
        };
        if (button == 4) {
            // Mouse button 2 goes straight to the limit; otherwise the step is 200 and capped, so
            // 1700 becomes 1900 and 1900 becomes 2000. Button 5 mirrors this down to 0.
            if (mouseButton == 2) prefs.AutoPlaySpeed = 2000;
            else prefs.AutoPlaySpeed = prefs.AutoPlaySpeed > 1800 ? 2000 : prefs.AutoPlaySpeed + 200;
            ButtonHilite(-99, 2);
            ShowButtonDesc();
            saveSpeed();
            return;
        }
        if (button == 5) {
            if (mouseButton == 2) prefs.AutoPlaySpeed = 0;
            else prefs.AutoPlaySpeed = std::max(prefs.AutoPlaySpeed - 200, 0);
            saveSpeed();
            ButtonHilite(-99, 5);
            ShowButtonDesc();
            return;
        }
        if (button == 3) {
            autoPlay.AutoPlayButtons = false;
            HidePicTip();
            DrawButtonUp(sidStopping);
            {
                ScopedFlag now(statusbar.StatusRefreshHeld, false);  // the bar repaints now, held or not
                RefreshStatusBar();
            }
            EnactAutoPlay(false);
            return;
        }
        // In state 1 play runs on without pauses and only button 2, which turns waiting on, has an
        // effect. In state 2 button 1 ends the waiting for good, while button 2 releases a single
        // step; both interrupt a wait under way.
        if (statusbar.ButtonDown[0] == 1) {
            if (button == 2) {
                autoPlay.AutoStepWaiting = true;
                PointerToButton(2);
                ShowButtons(0);
            }
        } else if (statusbar.ButtonDown[0] == 2) {
            if (button == 1) {
                general.WaitInterrupted = true;
                autoPlay.AutoStepWaiting = autoPlay.StepButtonPressed = false;
                PointerToButton(1);
                ShowButtons(0);
            } else if (button == 2) {
                general.WaitInterrupted = autoPlay.StepButtonPressed = autoPlay.StepRequested = true;
                ButtonHilite(-99, 3);
            }
        }
    }, button, mouseButton);
}
