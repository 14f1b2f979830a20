/*
 * Deals the deck and keeps hands and melds in order, working in place on the shared game state. A
 * deal first settles one base number, from the link, the auto-player, the tournament code, the
 * stored seed or the clock, then adds round and redeal count and seeds the generator with the
 * result. Sorting a hand files each card under a numeric key and rewrites the hand from the filled
 * keys. Cards are matched by identity, code / 10, because the tag digit may differ between two
 * mentions of one card.
 */
#include "game/cardctrl.h"

#include "game/ai/autoplaystate.h"
#include "game/gamectrl.h"
#include "game/moves/moves.h"
#include "media/sound.h"
#include "online/link.h"
#include "online/wirecodes.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/random.h"
#include "shell/selectors.h"
#include "table/cards/carddispstate.h"
#include "game/cardcodes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include <cmath>

namespace {

// A fresh draw from the clock: seeded without a reset, so earlier draws stay mixed in.
double ClockDraw() {
    SeedRandom(SeedClockNow() - 43.0);
    return Rnd();
}

// Value first, then suit: Ace of Clubs is 1, Ace of Hearts 4, King of Hearts 4 * 12 + 4 = 52.
// Jokers follow as 53 to 56, so each identity has a key of its own.
int RankKey(int code) {
    const int v = ValueOf(code);
    if (v == 14) return 52 + SuitOf(code);
    return 4 * (v - 1) + SuitOf(code);
}

// Suit first, then value: the Seven of Spades is 13 * 2 + 7 = 33. Jokers again come last.
int SuitKey(int code) {
    const int v = ValueOf(code);
    if (v == 14) return 52 + SuitOf(code);
    return 13 * (SuitOf(code) - 1) + v;
}

// A hand sorted by its cards' keys (0 to 70): the cards by key, and which keys are filled, so that the hand is
// read back over the filled keys only.
class KeyedHand {
public:
    // One card fits under a key; a second Put with the same key replaces the first, so keys must
    // be unique within a hand.
    void Put(int key, int code) {
        if (key < 0 || key > 70) RaiseError(errSubscript);
        cards[static_cast<size_t>(key)] = code;
        // The key's upper part picks the word and its low six bits the bit: key 68 sets bit 4 of
        // words[1].
        words[key >> 6] |= std::uint64_t{1} << (key & 63);
    }
    // Each card of the keys from 1 to last, lowest key first, or highest first when down.
    template <class F>
    void Each(int last, bool down, F take) const {
        std::uint64_t w[2] = {words[0] & ~std::uint64_t{1}, words[1]};  // key 0 is never read back
        if (last < 64) {
            // Keeps bits 0 to last. For last = 63 the shift pushes the bit out, and 0 - 1 gives
            // the full mask that is wanted.
            w[0] &= (std::uint64_t{2} << last) - 1;
            w[1] = 0;
        } else {
            // For last = 70 this is (2 << 6) - 1 = 127, which keeps keys 64 to 70.
            w[1] &= (std::uint64_t{2} << (last - 64)) - 1;
        }
        // Going up, m &= m - 1 drops the lowest set bit after each card; going down, the high word
        // comes first and the highest set bit is found and cleared.
        if (!down) {
            for (int h = 0; h < 2; ++h)
                for (std::uint64_t m = w[h]; m != 0; m &= m - 1) Take(64 * h + std::countr_zero(m), take);
        } else {
            for (int h = 1; h >= 0; --h)
                for (std::uint64_t m = w[h]; m != 0;) {
                    const int bit = 63 - std::countl_zero(m);
                    m &= ~(std::uint64_t{1} << bit);
                    Take(64 * h + bit, take);
                }
        }
    }

private:
    template <class F>
    void Take(int key, F& take) const {
        const int code = cards[static_cast<size_t>(key)];
        if (code != 0) take(code);
    }
    std::array<int, 71> cards;  // only the filled keys are read: left unset

    std::uint64_t words[2] = {0, 0};
};

// Waits for the peer while servicing the link; false when the link is gone.
bool ServiceLink() { return !DoIPActionsAndDropPending(); }

}  // namespace

// The choice of base runs from the most binding source to the least: link, auto-player,
// tournament, stored seed, clock. If the link goes while waiting, the procedure returns early with
// the deck still all zeros.
void Shuffle() {
    Guard("Cardctrl:Shuffle", [] {
        WaitForSilence();
        PlaySoundEffect(prefs.SoundShuffle, false, true);
        WaitForSilence();

        game.StockSize = GetStockSize();
        for (int p = 1; p <= game.StockSize; ++p) game.Deck[p] = 0;

        double base = 0;
        if (onlineLink.OnlineGame) {
            // Mode 2 takes the shared seed as it stands; another nonzero mode draws one here
            // without sending it; mode 0 goes through the exchange below.
            if (onlineLink.SeedExchangeMode == 2) {
                base = onlineLink.SharedSeed;
            } else if (onlineLink.SeedExchangeMode != 0) {
                base = std::floor(ClockDraw() * 1e10);
                onlineLink.SharedSeed = base;
            } else if (WhoStartsRound(game.RoundNo) == SeatOpponent) {
                // When the opponent starts the round this side makes the seed, sends it and waits
                // until AwaitingReply is cleared.
                base = std::floor(ClockDraw() * 1e10);
                if (base == 0) base = 1;  // 0 tells the peer that nothing has arrived
                onlineLink.SharedSeed = base;
                IPSend(wcDealSeed, NumberText(onlineLink.SharedSeed));
                while (onlineLink.AwaitingReply) {
                    if (!ServiceLink()) return;
                }
            } else {
                // Otherwise the seed comes from the peer: 0 means not yet received, and the
                // request is repeated while LinkLevel is below 3.
                while (onlineLink.SharedSeed == 0) {
                    if (!ServiceLink()) return;
                    if (onlineLink.LinkLevel < 3) {
                        IPWaitAMoment(0, 700);
                        IPSend(wcSeedRequest, NumberText(onlineLink.SharedSeed));
                        PassEvents();
                    }
                }
                base = onlineLink.SharedSeed;
            }
            // The mode holds for one shuffle; unless it is set again, the next one exchanges a
            // seed.
            onlineLink.SeedExchangeMode = 0;
        } else if (autoPlay.AutoPlayActive && autoPlay.AutoPlayerMode) {
            base = game.GameNo * 43.0;
        } else if (prefs.TournamentSequenceCode > 0) {
            // Game 3 with code 7 gives 307 * 43 = 13201, so a tournament game gets the same base
            // each time it is dealt.
            base = (game.GameNo * 100.0 + prefs.TournamentSequenceCode) * 43.0;
        } else if (game.DealSeed == -1.0 || game.OppDiscarded) {
            base = std::floor(ClockDraw() * 1e8);
        } else {
            base = game.DealSeed;
        }

        // Round 2 with one redeal adds 141 to the base; redeal counts below 70 therefore cannot
        // run into the next round's numbers.
        double v = game.RoundNo * 70.0 + game.RedealCount + base;
        v = ReverseDigits(v);

        // From here to the end of the deal loop nothing else may draw.
        ResetRandom();
        // Coming straight after the reset, the seed alone decides the draws, so equal v and stock
        // size deal the same deck, which two linked players depend on.
        SeedRandom(v);
        for (int p = 1; p <= game.StockSize; ++p) game.Deck[p] = 0;
        for (int code = 10; code <= game.StockSize * 10; code += 10) {
            for (;;) {
                // With 52 cards a draw of 0.5 gives position 27. A position already taken costs
                // another draw, and since there are as many codes as positions the loop finds a
                // free one for each card.
                const int p = static_cast<int>(game.StockSize * Rnd() + 1);
                if (game.Deck[p] != 0) continue;
                game.Deck[p] = code;
                break;
            }
        }
        // Later rounds leave DealSeed alone, so they can build on the first round's base as long
        // as OppDiscarded is false.
        if (game.RoundNo == 1) game.DealSeed = base;
    });
}

// Finds the card in the melds by identity and returns the code stored there, tag digit included:
// 250 becomes 253 if the meld holds 253. A card in no meld comes back unchanged.
int NormalizeMeldCardNum(int code) {
    return GuardOr(
        "Cardctrl:NormalizeMeldCardNum", code,
        [&] {
            for (int m = 1; m <= game.MeldCount; ++m) {
                const MeldRecord& meld = game.MeldTable[m];
                for (int i = 1; i <= meld.Count; ++i)
                    if (meld.Cards[i] / 10 == code / 10) return meld.Cards[i];
            }
            return code;
        },
        code);
}

int NormalizeOppCardNum(int code) {
    return GuardOr(
        "Cardctrl:NormalizeOppCardNum", code,
        [&] {
            for (int s = 1; s <= game.OppSlots; ++s) {
                const int c = game.OppHand[s];
                // Gaps are ruled out first, so that an empty slot can never pass for a card.
                if (c != EmptySlot && c / 10 == code / 10) return c;
            }
            return code;
        },
        code);
}

// Gives the scenario's steps from the second on the codes, with their tags, that the opponent's
// hand now holds. Cards not found in the hand keep their code.
void RenormalizeScenCards() {
    Guard("Cardctrl:RenormalizeScenCards", [] {
        if (autoPlay.ScenarioLength < 2) return;
        for (int s = 2; s <= autoPlay.ScenarioLength; ++s) {
            ScenarioStep& step = autoPlay.FinalScenario(s);
            for (int j = 1; j <= step.Count; ++j) {
                for (int k = 1; k <= game.OppSlots; ++k) {
                    if (game.OppHand[k] / 10 == step.Cards(j) / 10) {
                        step.Cards[j] = game.OppHand[k];
                        break;
                    }
                }
            }
        }
    });
}

// Sorts the hand, or with selAlternative or NoSortActive only closes its gaps. With a split, just
// the cards left of it are sorted; those to the right keep their order behind a fresh gap.
// Highlights and the hint follow their cards to the new slots.
void SortPlayer(int selector) {
    Guard(
        "Cardctrl:SortPlayer",
        [&] {
            KeyedHand work;
            // Read before the sort, since HintCardSlot names a slot whose card is about to change.
            const int hintCode = game.PlayerHand(game.HintCardSlot);
            int& split = carddisp.SplitSlot;
            // A split at slot 1 would leave nothing on its left, so it counts as no split.
            if (split == -999 || split == 1) split = -999;
            const bool isSplit = split != -999;
            const int sortEnd = isSplit ? split - 1 : game.PlayerSlots;
            const int oldSlots = game.PlayerSlots;

            for (int s = 1; s <= game.PlayerSlots; ++s) {
                if (!game.PlayerHiliteFlags[s]) continue;
                game.PlayerHiliteFlags[s] = false;
                // The highlight travels inside the tag digit: 252 becomes 257. This needs tags of
                // 0 to 4; identity and sort key, both taken from code / 10, stay the same.
                if (game.PlayerHand[s] != EmptySlot) game.PlayerHand[s] += 5;
            }

            const bool keepOrder = selector == selAlternative || prefs.NoSortActive;
            int next = 0;
            for (int s = 1; s <= sortEnd; ++s) {
                const int code = game.PlayerHand[s];
                if (code == EmptySlot) continue;
                int key;
                // Running numbers as keys read the cards back in their present order; for the same
                // reason the descending option is ignored below.
                if (keepOrder) key = ++next;
                else if (prefs.SuitSortActive) key = SuitKey(code);
                else key = RankKey(code);
                work.Put(key, code);
            }

            Checked<int, 0, 70> right;
            int rightCount = 0;
            if (isSplit) {
                // Set aside because the rewritten left part and the new gap may cover these slots.
                for (int s = split; s <= oldSlots; ++s)
                    if (game.PlayerHand[s] != EmptySlot) right[++rightCount] = game.PlayerHand[s];
            }

            game.PlayerGaps = 0;
            game.PlayerSlots = 0;
            const bool down = prefs.SortHighLow && !keepOrder;
            work.Each(70, down, [](int code) { game.PlayerHand(++game.PlayerSlots) = code; });

            if (isSplit) {
                // Six cards on the left and three gap slots put the split at 7, the gap in 7 to 9
                // and the right part from 10.
                split = game.PlayerSlots + 1;
                for (int g = 0; g < carddisp.GapSlots; ++g) game.PlayerHand(++game.PlayerSlots) = EmptySlot;
                game.PlayerGaps += carddisp.GapSlots;
                for (int i = 1; i <= rightCount; ++i) game.PlayerHand(++game.PlayerSlots) = right[i];
            }

            bool hintPlaced = false;
            for (int s = 1; s <= game.PlayerSlots; ++s) {
                int& code = game.PlayerHand[s];
                if (code == EmptySlot) continue;
                // Undoes the +5: a tag of 5 or more sets the flag at the card's new slot and gets
                // its old value back.
                if (code % 10 >= 5) {
                    game.PlayerHiliteFlags[s] = true;
                    code -= 5;
                }
                if (hintCode > 0 && !hintPlaced && code / 10 == hintCode / 10) {
                    game.HintCardSlot = s;
                    hintPlaced = true;
                }
            }

            game.PlayerHeld = game.PlayerSlots - game.PlayerGaps;
            if (selector == selNormal) carddisp.DragSlot = 0;
            CheckPlayerHiliteCount();
        },
        selector);
}

// Orders the opponent's hand by rank whatever the suit-sort preference says, and closes its gaps,
// so held cards and slots end up equal.
void SortOpponent() {
    Guard("Cardctrl:SortOpponent", [] {
        KeyedHand work;
        for (int s = 1; s <= game.OppSlots; ++s) {
            const int code = game.OppHand[s];
            if (code != EmptySlot) work.Put(RankKey(code), code);
        }
        game.OppSlots = 0;
        game.OppGaps = 0;
        // 56 is the highest key RankKey gives, that of the fourth joker.
        work.Each(56, prefs.SortHighLow, [](int code) { game.OppHand[++game.OppSlots] = code; });
        game.OppHeld = game.OppSlots;
    });
}

// Takes in the NewMeldCount cards standing just past the meld's old end, then sorts the meld from
// high to low.
void SortMeld(int meld) {
    Guard(
        "Cardctrl:SortMeld",
        [&] {
            MeldRecord& m = game.MeldTable(meld);
            m.Count += moves.NewMeldCount;
            // Cleared at once so that a further call does not count the same cards again.
            moves.NewMeldCount = 0;
            auto key = [&](int code) {
                if (m.Kind == MeldSet) return SuitOf(code);
                const int v = ValueOf(code);
                // In a MeldRun the ace ranks above the king, giving Ace, King, Queen; in other
                // kinds apart from sets it stays at 1.
                return (m.Kind == MeldRun && v == 1) ? 14 : v;
            };
            const int n = m.Count;
            // The bounds are tested once here because the loop below goes through a plain pointer.
            if (n >= 0 && n <= m.Cards.upper) {
                // The order the exchanges below give, as any stable sort gives it: each card in turn after those of
                // higher or equal keys, the keys read once.
                int keys[m.Cards.upper + 1];
                int* const cards = &m.Cards[0];
                for (int i = 1; i <= n; ++i) {
                    const int card = cards[i], k = key(card);
                    int j = i - 1;
                    // The strict comparison stops at an equal key, which keeps equal cards in
                    // their order. Values 7, 5, 9 become 9, 7, 5.
                    for (; j >= 1 && keys[j] < k; --j) {
                        keys[j + 1] = keys[j];
                        cards[j + 1] = cards[j];
                    }
                    keys[j + 1] = k;
                    cards[j + 1] = card;
                }
                return;
            }
            for (bool swapped = true; swapped;) {
                swapped = false;
                for (int i = 1; i <= m.Count - 1; ++i) {
                    if (key(m.Cards(i)) < key(m.Cards(i + 1))) {
                        std::swap(m.Cards[i], m.Cards[i + 1]);
                        swapped = true;
                    }
                }
            }
        },
        meld);
}

void SwapCards() {
    Guard("Cardctrl:SwapCards", [] {
        // Only the held slots move: the slots past each hand's end keep what they held.
        const int playerSlots = game.PlayerSlots;
        const int oppSlots = game.OppSlots;
        std::array<int, 71> aside;
        if (playerSlots >= 1) (void)game.PlayerHand[playerSlots];  // the bounds of each slot's copy
        if (oppSlots >= 1) (void)game.OppHand[oppSlots];
        // A negative count is raised to 0, as it would turn into a huge size_t.
        const size_t held = static_cast<size_t>(std::max(playerSlots, 0));
        // The player's cards must be set aside before the opponent's overwrite them.
        std::copy_n(&game.PlayerHand[1], held, &aside[1]);
        std::copy_n(&game.OppHand[1], static_cast<size_t>(std::max(oppSlots, 0)), &game.PlayerHand[1]);
        game.PlayerSlots = oppSlots;
        std::copy_n(&aside[1], held, &game.OppHand[1]);
        game.OppSlots = playerSlots;
        std::swap(game.PlayerGaps, game.OppGaps);
        // Worked out only after slots and gaps have both changed hands.
        game.PlayerHeld = game.PlayerSlots - game.PlayerGaps;
        game.OppHeld = game.OppSlots - game.OppGaps;
        std::swap(game.PlayerStats, game.OppStats);
    });
}

// Exchanges the melded points on top of what SwapCards moves.
void SwitchSides() {
    Guard("Cardctrl:SwitchSides", [] {
        SwapCards();
        std::swap(game.PlayerMeldedPoints, game.OppMeldedPoints);
    });
}
