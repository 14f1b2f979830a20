#include "game/ai/playerside.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "game/ai/autoplay.h"
#include "game/ai/bestdeadwood.h"
#include "game/ai/helpasst.h"
#include "game/ai/hints.h"
#include "game/ai/oppnent.h"
#include "game/ai/sidesexchange.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/moves/moves.h"
#include "game/scoring/scoresheet.h"
#include "game/undo.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "prefs/prefsstate.h"
#include "shell/random.h"
#include "shell/selectors.h"
#include "table/cards/carddispstate.h"
#include "game/cardcodes.h"

PlayerSideState playerSide;

namespace {

constexpr int WithheldCard = 900;  // a hand slot withheld from one pass of the search
constexpr int GuessMark = 20000;   // a grid cell judged: not in the other hand, or entered in the guess

int Identity(int code) { return code / 10; }

bool IsCard(int code) { return code != 0 && code != EmptySlot && code != WithheldCard; }

// The keep-a-card flag of the side being planned after a take.
int KeepACard(bool knockedOut) {
    return knockedOut || autoPlay.EvaluatingPlayer || prefs.DoubleGin ? 0 : 1;
}

// The taken card into a new last slot of the hand being planned.
void AddToPlannedHand(int code) {
    game.OppSlots += 1;
    game.OppHand[game.OppSlots] = code;
    game.OppHeld = game.OppSlots - game.OppGaps;
}

void AppendStep(int kind) {
    autoPlay.ScenarioLength += 1;
    ScenarioStep& step = autoPlay.Scenario[autoPlay.ScenarioLength];
    step.Kind = kind;
    step.Count = 0;
}

// One search pass of the planner.
void SearchPass(int skill, int passes, int p, int mode) {
    if (skill == 5) {
        ProcessOKCombo(passes - p + 1);  // combinations from the last to the first
    } else if (p % 2 == 1) {
        SeekScenarioRuns(1, mode);
        if (p == 3 || p == 7)
            SeekScenarioSingles();
        else
            SeekScenarioRuns(999, mode);
        SeekScenarioSameValues();
        SeekScenarioRuns(999, mode);
    } else {
        SeekScenarioSameValues();
        if (p == 4 || p == 8) SeekScenarioSingles();
        SeekScenarioRuns(999, mode);
    }
}

// Points left in the planned hand, less the card the plan discards (a count with no discard to come ranks the
// plans by their full points, the figure it reports).
int PlanPoints() {
    int pts = PointsInOpponentHand();
    if (playerSide.DeadwoodCounting && !playerSide.DiscardToCome) return pts;
    const int length = autoPlay.ScenarioLength;
    const ScenarioStep& last = autoPlay.Scenario[length];
    if (last.Kind == stepDiscard) {
        pts -= GetCardPoints(last.Cards[1]);
    } else if (last.Kind == stepGoOut && length > 1 && autoPlay.Scenario[length - 1].Kind == stepDiscard) {
        pts -= GetCardPoints(autoPlay.Scenario[length - 1].Cards[1]);
    }
    return pts;
}

// Whether the plan of the hand as it now lies could still be held once its discard is chosen: PlanPoints is at
// least the hand's points less the most points of any slot's card.
bool HoldableAfterDiscard(int wpts, int bound) {
    int pts = PointsInOpponentHand();
    if (!(playerSide.DeadwoodCounting && !playerSide.DiscardToCome)) {
        int most = 0;
        for (int i = 0; i <= game.OppSlots; ++i) most = std::max(most, GetCardPoints(game.OppHand[i]));
        pts -= most;
    }
    return (wpts == 0 && pts <= 0) || wpts + pts <= bound;
}

// Cards of the hand that might go onto the melds on the table, one after another.
CardMask LayableOnTable(CardMask hand) {
    CardMask out = 0;
    auto at = [](int suit, int value) { return CardBit(13 * (suit - 1) + value); };
    for (int m = 1; m <= game.MeldCount; ++m) {
        const MeldRecord& meld = game.MeldTable[m];
        if (meld.Kind == MeldSet) {
            if (meld.Low >= 1 && meld.Low <= 13)
                for (int s = 1; s <= 4; ++s) out |= hand & at(s, meld.Low);
            continue;
        }
        if (meld.Suit < 1 || meld.Suit > 4) continue;
        for (int v = meld.Low - 1; v >= 1 && (hand & at(meld.Suit, v)); --v) out |= at(meld.Suit, v);
        int v = meld.High + 1;
        for (; v <= 13 && (hand & at(meld.Suit, v)); ++v) out |= at(meld.Suit, v);
        if (v == 14 && AceCanBeHigh()) out |= hand & at(meld.Suit, 1);
    }
    return out;
}

// The least points a plan of the hand being planned can leave, as PlanPoints counts them. Every plan lays its
// cards in melds the exact search also weighs, or onto the melds on the table, and a combination's plan makes
// new melds only around its own candidates; none is known (0) with a card outside the pack.
class PlanFloors {
public:
    // The hand as every pass sets it up (a count's: no card is taken), then the combinations' candidates.
    void Load() {
        known = false;
        keeps = game.TookDiscard;
        CardMask hand = 0;
        for (int i = 1; i <= game.OppSlots; ++i) {
            const int code = game.OppHand[i];
            if (!IsCard(code)) continue;
            const int identity = Identity(code);
            if (identity < 1 || identity > 52) return;
            hand |= CardBit(identity);
        }
        for (int m = 1; m <= game.MeldCount; ++m)
            for (int k = 1; k <= game.MeldTable[m].Count; ++k) {
                const int identity = Identity(game.MeldTable[m].Cards[k]);
                if (identity < 1 || identity > 52) return;
            }
        afterDiscard = !(playerSide.DeadwoodCounting && !playerSide.DiscardToCome);
        melds.Load(hand, CurrentMeldRules(), LayableOnTable(hand));
        whole = -1;
        known = true;
    }
    void LoadCores() {
        if (!known) return;
        for (int c = 1; c <= oppnent.CandidateCount; ++c) {
            const MeldCandidateEntry& e = oppnent.MeldCandidates[c];
            cores[static_cast<size_t>(c)] = CardBit(Identity(e.Card1)) | CardBit(Identity(e.Card2)) |
                                            CardBit(Identity(e.Card3));
        }
        for (int combo = 1; combo <= oppnent.MeldComboCount; ++combo)
            figures[static_cast<size_t>(combo)].fill(-1);
    }
    bool Known() const { return known; }
    int Whole() {
        if (whole < 0) whole = melds.Least(afterDiscard);
        return whole;
    }
    // The card count a pass keeps back from the melds (at least one left to discard when above 0).
    int Keeps() const { return keeps; }
    // The floor of the combination's plan with the card withheld (0 none): its candidates without that card.
    // Kept per combination and set of candidates kept: a count asks again with card after card withheld.
    int OfCombo(int combo, int withheld) {
        CardMask kept[3];
        int n = 0, keptBits = 0;
        const CardMask out = withheld != 0 ? CardBit(Identity(withheld)) : 0;
        for (int col = 1; col <= 3; ++col) {
            const int c = oppnent.MeldCombos[combo][col];
            if (c == 0) break;
            if ((cores[static_cast<size_t>(c)] & out) != 0) continue;
            kept[n++] = cores[static_cast<size_t>(c)];
            keptBits |= 1 << (col - 1);
        }
        int& floor = figures[static_cast<size_t>(combo)][static_cast<size_t>(keptBits)];
        if (floor < 0) floor = melds.LeastWith(kept, n, afterDiscard);
        return floor;
    }

private:
    HandMeldList melds;
    std::array<CardMask, 101> cores{};
    std::array<std::array<int, 8>, 101> figures{};  // OfCombo's figures, -1 not yet
    bool known = false;
    bool afterDiscard = false;
    int keeps = 0;
    int whole = -1;
};

// The cards the meld steps of the preferred plan (steps 1..length) lay on the table, by identity.
class MeldedCards {
public:
    explicit MeldedCards(int length) {
        if (length > ScenarioSteps::upper) known = false;
        for (int s = 1; s <= length && known; ++s) {
            const ScenarioStep& step = autoPlay.PreferredScenario[s];
            if (step.Kind < stepNewSet || step.Kind > stepLayOff) continue;
            if (step.Count > 14) known = false;  // an odd step: each card is sought step by step
            for (int k = 1; k <= step.Count && known; ++k) {
                const int identity = Identity(step.Cards[k]);
                if (identity < 0 || identity > 63) known = false;
                else identities |= std::uint64_t{1} << identity;
            }
        }
    }
    bool Holds(int code, int length) const {
        const int identity = Identity(code);
        if (known) return identity >= 0 && identity <= 63 && (identities >> identity & 1u) != 0;
        bool found = false;
        for (int s = 1; s <= length && !found; ++s) {
            const ScenarioStep& step = autoPlay.PreferredScenario[s];
            if (step.Kind < stepNewSet || step.Kind > stepLayOff) continue;
            for (int k = 1; k <= step.Count; ++k)
                if (Identity(step.Cards[k]) == identity) found = true;
        }
        return found;
    }

private:
    std::uint64_t identities = 0;
    bool known = true;
};

// What the count being made draws: seedings from the clock, each with one draw, and whether a discard choice fell
// back on its random slot (the plan then rests on the draw).
struct CountTally {
    int replays = 0;  // draws of the choices left out
    int choices = 0;  // discard choices made
    bool drawRead = false;
};
// scratch: cleared when a count starts, read when it ends
CountTally countTally;

void ReplayDraws() {
    ReplayDiscardDraws();
    countTally.replays += 1;
}

void ChooseDiscard() {
    const int before = oppnent.DiscardChoiceCalls;
    SeekScenarioDiscard();
    const int made = oppnent.DiscardChoiceCalls - before;
    countTally.choices += made;
    if (made != 0 && !oppnent.LastDiscardChoice.Replayable) countTally.drawRead = true;
}

// The parts of the program a count reads or leaves outside the game, which it gives back whole, and the game
// less the figures the count is shown in (which it never reads); handed to part(first, bytes) one after another
// until part says false. A part's length may rest on a count handed before it.
template <class F>
bool EachCountPart(F&& part) {
    const auto span = [&](const void* first, const void* end) {
        return part(first, static_cast<std::size_t>(static_cast<const unsigned char*>(end) -
                                                    static_cast<const unsigned char*>(first)));
    };
    const auto one = [&](const auto& field) { return part(&field, sizeof field); };
    const OppnentState& o = oppnent;
    const HintWording& w = hints.Wording;
    if (!(span(&game, &game.PlayerDeadwood) && span(&game.DeadwoodValue + 1, &game + 1) &&
          span(&autoPlay, &autoPlay.FinalScenario) && span(&autoPlay.ScenarioLength, &autoPlay + 1) &&
          one(playerSide) && span(&o, &o.DiscardChoiceCalls) && span(&o.DiscardChoiceCalls + 1, &o.MeldCandidates) &&
          one(o.CandidateCount) && one(o.MeldComboCount) && one(o.ComboCandidate) && one(moves.MeldCandidate) &&
          one(moves.MeldIndex) && one(moves.NewMeldCount) && one(moves.NewMeldKind) && one(prefs.RunMeldsOnly) &&
          one(prefs.SameRankMeldsOnly) && one(prefs.AceCanMeldHigh) && one(prefs.NoRediscard) &&
          one(prefs.LayoffOnGin) && one(prefs.DoubleGin) && one(hints.HintTargetCard) && one(hints.HintContinues) &&
          one(w.hint) && one(w.length) && one(w.continues) && one(w.drawnCard) && one(w.opening) &&
          one(w.newCardToo) && one(w.worded) && one(w.pileCard)))
        return false;
    const auto upTo = [](int n, int upper) { return static_cast<std::size_t>(std::clamp(n, 0, upper)); };
    return part(&o.MeldCandidates[1], upTo(o.CandidateCount, 100) * sizeof(MeldCandidateEntry)) &&
           part(&o.MeldCombos[1], upTo(o.MeldComboCount, 100) * sizeof(o.MeldCombos[1])) &&
           part(&w.plan[1], upTo(w.length, 25) * sizeof(ScenarioStep));
}

// The last count: everything it read or left (EachCountPart) as it was left, byte for byte. A count asked again
// with none of that changed finds and leaves the same again: only its draws and its tally of discard choices are
// made anew. Counts whose discard choice fell back on a random slot, that reported an error or that could show a
// prompt are not kept.
class CountMemo {
public:
    void Forget() { known = false; }
    void Record(int selector, int figure) {
        known = autoPlay.AutoPlayActive && !countTally.drawRead;
        if (!known) return;
        this->selector = selector;
        result = figure;
        draws = countTally.replays + countTally.choices;
        choices = countTally.choices;
        length = 0;
        known = EachCountPart([&](const void* first, std::size_t n) {
            if (n > kept.size() - length) return false;
            CopyBytes(kept.data() + length, first, n);
            length += n;
            return true;
        });
    }
    // The figure of the count asked again, its draws and choices made; false when it must be counted.
    bool Repeat(int selector, int& figure) {
        if (!known || selector != this->selector || !autoPlay.AutoPlayActive) return false;
        std::size_t at = 0;
        const bool same = EachCountPart([&](const void* first, std::size_t n) {
            if (n > length - at || std::memcmp(kept.data() + at, first, n) != 0) return false;
            at += n;
            return true;
        });
        if (!same || at != length) return false;
        for (int i = 0; i < draws; ++i) ReplayDiscardDraws();
        oppnent.DiscardChoiceCalls += choices;
        figure = result;
        return true;
    }

private:
    bool known = false;
    int selector = 0;
    int result = 0;
    int draws = 0;    // seedings, each with its draw
    int choices = 0;  // discard choices among them
    std::size_t length = 0;
    std::array<unsigned char, sizeof(GameState) + sizeof(AutoPlayState) + sizeof(OppnentState) +
                                  sizeof(PlayerSideState) + sizeof(HintsState) + 64>
        kept{};
};
// cache: used only for the very state it was kept from
CountMemo countMemo;

int CountOnce(int selector) {
    // The count is a query: the game is left exactly as it was, whatever happens below.
    SidesExchange sides(SidesExchange::Keep::WholeState);
    playerSide.DeadwoodCounting = true;
    struct Done {
        ~Done() {
            playerSide.DeadwoodCounting = false;
            playerSide.DiscardToCome = false;
        }
    } done;
    const int keptSkill = game.DecisionSkill;
    struct SkillBack {
        int skill;
        ~SkillBack() { game.DecisionSkill = skill; }
    } skillBack{keptSkill};

    if (game.PlayStatus != psHoldsExtra) game.TookDiscard = 0;
    const int keptStatus = game.PlayStatus;
    game.HilitedDiscard = 0;

    sides.Exchange();
    // The same test as the figure's below: the player holds the extra card and has not been knocked on.
    playerSide.DiscardToCome = keptStatus == 3 && game.Knocker != SeatOpponent && selector == selNormal;
    game.PlayStatus = psHoldsExtra;
    game.DecisionSkill = 5;
    const quint64 errorsBefore = DeliveredErrorCount();
    BuildPlayerScenario();
    SetPlayStatus(keptStatus);
    // A plan made without an error ends with the seat restored from the snapshot, whose status is the one
    // just set again: the seat is restored anew only after an error.
    if (DeliveredErrorCount() != errorsBefore) BackupGameStatus(SeatOpponent, bgRestoreOpponent);

    const ScenarioStep& header = autoPlay.PreferredScenario[1];
    int discard = 0;
    if (game.PlayStatus == psHoldsExtra && game.Knocker != SeatOpponent && selector == selNormal) {
        const int slot = header.Cards[5];
        if (slot >= 1 && slot <= game.OppSlots && IsCard(game.OppHand[slot])) discard = game.OppHand[slot];
    }
    const int result = header.Cards[3] - (discard != 0 ? GetCardPoints(discard) : 0);

    game.HilitedDiscard = 0;
    ConstructHintText(selAlternative);

    // The role of each card of the player's hand under the assumed plan. The hand is read from the snapshot
    // (what exchanging back would put in the player's seat); the game comes back whole when the count ends.
    playerSide.DeadwoodListCount = 0;
    const int length = autoPlay.PreferredScenario[1].Count;
    const MeldedCards melded(length);
    const int handSlots = SnapshotSlots(undo.OppUndoSnapshot);
    for (int slot = 1; slot <= handSlots; ++slot) {
        const int code = SnapshotHandCard(undo.OppUndoSnapshot, slot);
        if (code == EmptySlot) continue;
        int role = RoleDeadwood;
        if (discard != 0 && Identity(code) == Identity(discard)) {
            role = RoleDiscard;
        } else if (melded.Holds(code, length)) {
            role = RoleMelded;
        }
        if (playerSide.DeadwoodListCount >= 15) break;
        playerSide.DeadwoodListCount += 1;
        playerSide.DeadwoodList[playerSide.DeadwoodListCount] = Identity(code) * 10 + role;
    }
    return result;
}

}  // namespace

int DeadwoodCount(int selector) {
    return GuardOr("Autoplay:DeadwoodCount", 999, [&] {
        int figure = 0;
        if (countMemo.Repeat(selector, figure)) return figure;
        countMemo.Forget();
        countTally = {};
        const quint64 errorsBefore = DeliveredErrorCount();
        figure = CountOnce(selector);
        // Only the count of the whole hand after a take from the pile is asked again (as the card comes and as
        // the take is done): only such a count is kept.
        if (DeliveredErrorCount() == errorsBefore && selector == selNormal && game.TakenPileIndex != 0)
            countMemo.Record(selector, figure);
        return figure;
    }, selector);
}

// A plan is no play: the status it works with is set without the prompt of the player's turn, which its caller
// shows (or leaves) when the plan is done.
void BuildPlayerScenario() {
    Guard("Autoplay:BuildPlayerScenario", [] {
        const int skill = game.DecisionSkill;
        // With the take already made the combinations are sought below, for the same hand.
        if (skill == 5 && game.PlayStatus == psMustTake) {
            InitMeldabilityTest(5, selNormal);
            SeekMeldCombos();
        }
        InitScenario();
        game.TakenDiscard = 0;

        // The take.
        ScenarioStep& first = autoPlay.Scenario[1];
        bool stockOut = false;
        if (game.PlayStatus == psMustTake) {
            EvaluateTakingDiscards();
            if (game.TakenPileIndex >= 1) {
                first.Kind = stepTakeDiscard;
                AddToPlannedHand(game.DiscardPile[game.DiscardTop]);
                game.TookDiscard = KeepACard(false);
                GuestimatePlayerHand();
                HoldPreferredScenario();
                game.PlayStatus = psHoldsExtra;
            } else if (game.StockPtr > game.StockSize) {
                game.PlayStatus = psRoundOver;  // nothing left to draw: the caller ends the round
                stockOut = true;
            } else {
                InitScenario();
                game.TakenDiscard = 0;
                first.Kind = stepTakeStock;
                AddToPlannedHand(game.Deck[game.StockPtr]);
                game.TookDiscard = KeepACard(false);
                GuestimatePlayerHand();
                game.TakenPileIndex = 0;
                HoldPreferredScenario();
                // The status stays 2: the plan ends with the draw, whose card is not seen until drawn.
            }
        } else {
            // The take is already made: step 1 carries the take-made mark.
            if (first.Kind < stepTakeMade) first.Kind += stepTakeMade;
            first.Cards[1] = -1;
            game.TakenPileIndex = -1;
            game.PlayStatus = psHoldsExtra;
        }

        if (game.PlayStatus == psHoldsExtra) {
            const bool knocked = game.Knocker == SeatOpponent;
            // scratch: loaded before each use; static so its room is made once.
            static PlanFloors floors;  // a count's
            const bool floorsLoaded =
                playerSide.DeadwoodCounting && skill == 5 && autoPlay.Scenario[1].Kind >= stepTakeMade;
            if (floorsLoaded) floors.Load();
            // A count's first pass is always searched and held over the plan that only discards, and with a card
            // always left every pass makes its own discard choice: that plan's choice only draws.
            const bool heldOver = floorsLoaded && !knocked && game.TakenPileIndex != 0 && game.OppHeld > 1 &&
                                  (floors.Keeps() > 0 || (floors.Known() && floors.Whole() > 0));
            if (heldOver) {
                ReplayDraws();
            } else {
                if (knocked) {
                    game.TookDiscard = 0;
                    AppendStep(stepTapTable);
                } else {
                    ChooseDiscard();
                }
                HoldPreferredScenario();  // a plan that only discards or taps
            }

            if (skill == 5) {
                InitMeldabilityTest(5, selNormal);
                SeekMeldCombos();
            }
            if (floorsLoaded) floors.LoadCores();
            int passes = 1, withheldRounds = 0;
            if (skill == 2 || skill == 3) passes = 2;
            if (skill == 4) passes = 3;
            if (skill == 5) {
                passes = oppnent.MeldComboCount;
                withheldRounds = game.OppSlots;
            }
            int bound = 999;
            // scratch: reset before each use; static so its room is made once.
            static WithheldPasses skips;
            skips.Reset();
            for (int w = 0; w <= withheldRounds; ++w) {
                // The card the passes of this round withhold, as the snapshot holds it (0 none): no pass saves the
                // snapshot anew.
                const int slotCard = SnapshotHandCard(undo.OppUndoSnapshot, w);
                const int roundCard = IsCard(slotCard) ? slotCard : 0;
                for (int p = 1; p <= passes; ++p) {
                    const int mode = p <= 4 ? 2 : 1;
                    const bool lastPass = w == withheldRounds && p == passes;
                    const int firstKind = autoPlay.Scenario[1].Kind;
                    const bool takes = firstKind == stepTakeDiscard || firstKind == stepTakeStock;
                    // A pass the search of its combination already answered leaves nothing the next pass does
                    // not set up anew: only its bound and its discard choice are carried out.
                    if (skill == 5 && !lastPass && game.TakenPileIndex != 0 && !(takes && p == 1 && bound == 999) &&
                        roundCard != 0 && skips.CanSkip(p, w)) {
                        if (!knocked && bound == 999 && !playerSide.DeadwoodCounting) bound = game.KnockLevel;
                        if (skips.Skip(p)) countTally.replays += 1;
                        continue;
                    }
                    // A count leaves the game as it was: a pass whose plan cannot beat the bound, whatever it finds,
                    // is held by nothing, and only its discard choice's draws are carried out.
                    if (floorsLoaded && floors.Known() && !lastPass && game.TakenPileIndex != 0 && bound < 999) {
                        const int card = roundCard;
                        const int wpts = card != 0 ? GetCardPoints(card) : 0;
                        // A combination's floor is never below the whole hand's, and is asked only when needed.
                        int floor = floors.Whole();
                        if ((wpts + floor <= bound || floor == 0) && skill == 5)
                            floor = floors.OfCombo(passes - p + 1, card);
                        // Some card is left for the discard choice when the floor is above 0 or one is kept back.
                        if ((floor > 0 || (wpts > 0 && floors.Keeps() > 0)) && wpts + floor > bound) {
                            if (!knocked) ReplayDraws();
                            continue;
                        }
                    }
                    const int taken = game.TakenDiscard;
                    BackupGameStatus(SeatOpponent, bgRestoreOpponent);
                    game.TakenDiscard = taken;

                    int withheldCard = 0, wpts = 0;
                    if (w >= 1 && w <= game.OppSlots && IsCard(game.OppHand[w])) {
                        withheldCard = game.OppHand[w];
                        game.OppHand[w] = WithheldCard;
                        wpts = GetCardPoints(withheldCard);
                    }

                    if (takes) {
                        if (firstKind == stepTakeDiscard) {
                            AddToPlannedHand(game.DiscardPile[game.DiscardTop]);
                            game.TookDiscard = KeepACard(knocked);
                        } else {
                            AddToPlannedHand(game.Deck[game.StockPtr]);
                            game.TookDiscard = KeepACard(false);
                        }
                        if (p == 1 && bound == 999) {
                            InitScenario();
                            ChooseDiscard();
                            HoldPreferredScenario();
                            if (!knocked && !playerSide.DeadwoodCounting) bound = game.KnockLevel;
                        }
                    } else if (!playerSide.DeadwoodCounting) {
                        game.TookDiscard = KeepACard(knocked);
                    }
                    if (!knocked && bound == 999 && !playerSide.DeadwoodCounting) bound = game.KnockLevel;

                    InitMeldabilityTest(5, selNormal);
                    InitScenario();
                    if (game.TakenPileIndex == 0) {
                        if (withheldCard != 0) game.OppHand[w] = withheldCard;
                        continue;
                    }
                    if (skill == 5 && withheldCard != 0 && !lastPass && skips.CanSkip(p, w)) {
                        game.OppHand[w] = withheldCard;
                        if (skips.Skip(p)) countTally.replays += 1;
                        continue;
                    }
                    const int choicesBefore = oppnent.DiscardChoiceCalls;
                    SearchPass(skill, passes, p, mode);
                    if (skill == 5 && w == 0) skips.Searched(p);
                    if (withheldCard != 0) game.OppHand[w] = withheldCard;
                    // A combination's search ends by laying off what it can: with no card given back nothing is left.
                    if (!(skill == 5 && withheldCard == 0)) SeekScenarioSingles();
                    if (knocked) {
                        AppendStep(game.OppHeld < 1 ? stepGoOut : stepTapTable);
                    } else if (lastPass && playerSide.DeadwoodCounting && !HoldableAfterDiscard(wpts, bound)) {
                        // Nothing after a count's last pass reads its discard choice, and the plan cannot be held
                        // whatever it discards: only the choice's draws are made.
                        if (game.OppHeld > 0) ReplayDraws();
                        continue;
                    } else {
                        ChooseDiscard();
                    }
                    if (skill == 5 && w == 0) skips.Discarded(p, choicesBefore);

                    const int pts = PlanPoints();
                    if (ValidScenario() && ((wpts == 0 && pts == 0) || wpts + pts <= bound)) {
                        HoldPreferredScenario();
                        bound = pts - 1;
                    }
                }
            }
        }
        RecoverPreferredScenario();
        BackupGameStatus(SeatOpponent, bgRestoreOpponent);
        // The snapshot holds the status of the take; the caller must still see that nothing can be drawn.
        if (stockOut) SetPlayStatus(psRoundOver);
    });
}

void EvaluateTakingDiscards() {
    Guard("Autoplay:EvaluateTakingDiscards", [] {
        game.TakenPileIndex = 0;
        autoPlay.Scenario[1].Kind = stepEmpty;
        if (!ShouldWeTakeDiscard(false)) return;
        game.TakenPileIndex = game.DiscardTop;
        if (prefs.NoRediscard) game.TakenDiscard = game.DiscardPile[game.DiscardTop];
        autoPlay.Scenario[1].Kind = stepTakeDiscard;
        autoPlay.Scenario[1].Cards[1] = game.DiscardTop;
        HoldPreferredScenario();
    });
}

void GuestimatePlayerHand() {
    Guard("Autoplay:GuestimatePlayerHand", [] {
        autoPlay.GuessCount = 0;
        if (game.TurnOwner == SeatPlayer && !(game.DecisionSkill == 5 && autoPlay.AutoPlayActive)) return;
        LoadCardMap(5);
        // The cells of suits 1 to 4 and values 1 to 14 as bits 15 x (suit - 1) + value of masks: the cells of
        // no card known (below the pile's codes, cleared to 0), the pile's and the other side's shown cards.
        int* cells = &oppnent.CardGrid[1][0];
        std::uint64_t unseen = 0, pile = 0, shown = 0;
#if defined(__SSE2__)
        const __m128i pileFloor = _mm_set1_epi32(MapDiscardPile), pileTop = _mm_set1_epi32(MapDiscardPile + 1000);
        const __m128i shownCode = _mm_set1_epi32(MapOtherShown);
        const auto bits = [](__m128i lanes) {
            return static_cast<std::uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(lanes)));
        };
        for (int i = 0; i < 60; i += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i));
            const __m128i below = _mm_cmplt_epi32(four, pileFloor);
            unseen |= bits(below) << i;
            pile |= bits(_mm_andnot_si128(below, _mm_cmplt_epi32(four, pileTop))) << i;
            shown |= bits(_mm_cmpeq_epi32(four, shownCode)) << i;
        }
#else
        for (int i = 0; i < 60; ++i) {
            const int cell = cells[i];
            unseen |= std::uint64_t{cell < MapDiscardPile} << i;
            pile |= std::uint64_t{cell >= MapDiscardPile && cell <= MapDiscardPile + 999} << i;
            shown |= std::uint64_t{cell == MapOtherShown} << i;
        }
#endif
        constexpr std::uint64_t valueZero = 1u | 1u << 15 | 1u << 30 | std::uint64_t{1} << 45;  // no cells
        unseen &= ~valueZero;
        pile &= ~valueZero;
        shown &= ~valueZero;

        // Neighbours in suit of discarded cards whose value was thrown more than once are judged not held.
        auto judge = [&](int s, int v) -> bool {
            const std::uint64_t bit = std::uint64_t{1} << (15 * s + v);
            const std::uint64_t suits = pile >> v;  // the value's pile cards at bits 0, 15, 30 and 45
            const auto thrown = (suits & 1u) + (suits >> 15 & 1u) + (suits >> 30 & 1u) + (suits >> 45 & 1u);
            if ((unseen & bit) != 0 && thrown > 1) {
                unseen &= ~bit;
                return true;
            }
            return false;
        };
        const bool low = AceCanBeLow(), high = AceCanBeHigh();
        for (std::uint64_t m = pile; m != 0; m &= m - 1) {
            const int j = std::countr_zero(m);
            const int s = j / 15, v = j % 15;
            if (v >= 3 && v <= 13) judge(s, v - 1);
            if (v >= 2 && v <= 12) judge(s, v + 1);
            if (v == 2 && low && judge(s, 1)) continue;
            if (v == 13 && high && judge(s, 1)) continue;
            if (v == 1 && high && judge(s, 13)) continue;
            if (v == 1 && low) judge(s, 2);
        }

        // The cells still unseen are the guess, in value order, suits inner.
        std::array<int, 54> guess;  // from 1; each cell is written at the next place, which it keeps if unseen
        int count = 0;
        for (int v = 1; v <= 13; ++v)
            for (int s = 0; s < 4; ++s) {
                guess[static_cast<size_t>(count + 1)] = (13 * s + v) * 10;
                count += static_cast<int>(unseen >> (15 * s + v) & 1u);
            }
        if (count > 0) {
            (void)autoPlay.GuessedPlayerCards[count];  // the bound of writing each place
            std::copy_n(&guess[1], count, &autoPlay.GuessedPlayerCards[1]);
        }
        autoPlay.GuessCount = count;

        // Of the others only the shown cards stay marked; the aces above the king keep what is known of them.
        constexpr std::uint64_t values = 0x3FFEu * (1u | 1u << 15 | 1u << 30 | std::uint64_t{1} << 45);  // 1 to 13
        const std::uint64_t guessed = unseen & values;
        const std::uint64_t rewritten = values | unseen;  // the unseen aces above the king are cleared
#if defined(__SSE2__)
        const __m128i lane = _mm_set_epi32(8, 4, 2, 1);
        const auto lanes = [&](std::uint64_t mask, int i) {
            const __m128i four = _mm_set1_epi32(static_cast<int>(mask >> i & 15u));
            return _mm_cmpeq_epi32(_mm_and_si128(four, lane), lane);
        };
        const __m128i guessCode = _mm_set1_epi32(GuessMark);
        for (int i = 0; i < 60; i += 4) {
            __m128i* at = reinterpret_cast<__m128i*>(cells + i);
            const __m128i kept = _mm_andnot_si128(lanes(rewritten, i), _mm_loadu_si128(at));
            const __m128i marks = _mm_or_si128(_mm_and_si128(lanes(guessed, i), guessCode),
                                               _mm_and_si128(lanes(shown & rewritten, i), shownCode));
            _mm_storeu_si128(at, _mm_or_si128(kept, marks));
        }
#else
        for (int i = 0; i < 60; ++i) {
            if ((rewritten >> i & 1u) == 0) continue;
            cells[i] = (guessed >> i & 1u) != 0 ? GuessMark : (shown >> i & 1u) != 0 ? MapOtherShown : 0;
        }
#endif
    });
}

bool DiscardMeldable(int slot) {
    return Guard("Autoplay:DiscardMeldable", [&] {
        // A query: the game is left as it was.
        SidesExchange sides(SidesExchange::Keep::WholeState);
        const int keptSkill = game.DecisionSkill;
        const int keptStatus = game.PlayStatus;
        game.DecisionSkill = 5;
        sides.Exchange();
        bool meldable = false;
        for (int round = 1; round <= 2 && !meldable; ++round) {
            InitScenario();  // the searches' steps are not read; start them on an empty plan
            InitMeldabilityTest(5, selNormal);
            SeekScenarioRuns(999, 2);
            SeekScenarioSameValues();
            SeekScenarioSingles();
            meldable = game.OppHand[slot] == EmptySlot;
            BackupGameStatus(SeatOpponent, bgRestoreOpponent);
        }
        sides.ExchangeBack();
        SetPlayStatus(keptStatus);
        game.DecisionSkill = keptSkill;
        return meldable;
    }, slot);
}

bool CardMatchesMeld(int card, int m) {
    return Guard("Autoplay:CardMatchesMeld", [&] {
        const MeldRecord& meld = game.MeldTable[m];
        const int a = ValueOf(card);
        if (meld.Count == 0) return true;
        if (meld.Count == 1 && ValueOf(meld.Cards[1]) == a) return true;
        if (meld.Kind == MeldSet) return a == meld.Low;
        if (SuitOf(card) != meld.Suit || a == 14) return false;
        if (a == 1) return (meld.High == 13 && AceCanBeHigh()) || (meld.Low == 2 && AceCanBeLow());
        return a == meld.Low - 1 || a == meld.High + 1;
    }, card, m);
}

bool HilitesMatchMeld(int slot, int m) {
    return Guard("Autoplay:HilitesMatchMeld", [&] {
        const bool added = !game.PlayerHiliteFlags[slot];
        if (added) game.PlayerHiliteFlags[slot] = true;  // for the test only; the count is left alone
        struct Unmark {
            bool on;
            int slot;
            ~Unmark() {
                if (on) game.PlayerHiliteFlags[slot] = false;
            }
        } unmark{added, slot};
        PreparePlayerMeld();
        if (game.MeldCount == 0) moves.MeldCandidate = true;
        return MeldValid(m);
    }, slot, m);
}
