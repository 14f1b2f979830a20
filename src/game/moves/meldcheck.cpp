// Meld validation: the selection is copied into the test meld, ordered, and tested as a new meld or as an
// addition to one meld on the table.
#include "game/cardcodes.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/moves/moves.h"
#include "platform/checked.h"
#include "platform/errors.h"
#include "prefs/prefsstate.h"

// Copies the selected cards in slot order into TestMeld(1..TestMeldCount) and sorts them. The hand
// and the selection stay as they are, so a refused meld needs no repair here. Without a selection
// the count is 0, which MeldValid rejects.
void PreparePlayerMeld() {
    Guard("Playr:PreparePlayerMeld", [] {
        moves.TestMeldCount = 0;
        if (game.HiliteCount > 0) {
            for (int slot = 1; slot <= game.PlayerSlots; ++slot) {
                if (!game.PlayerHiliteFlags[slot]) continue;
                // A meld record holds at most 14 cards, so the copy stops there.
                if (moves.TestMeldCount >= 14) break;
                ++moves.TestMeldCount;
                moves.TestMeld[moves.TestMeldCount] = game.PlayerHand[slot];
            }
        }
        SortTestMeld();
    });
}

// Sorts by value, then by suit, with one bucket per card. Equal values end up side by side, which
// MeldValid relies on to recognise a set from the first two cards.
void SortTestMeld() {
    Guard("Playr:SortTestMeld", [] {
        Checked<int, 0, 70> buckets;
        for (int i = 1; i <= moves.TestMeldCount; ++i) {
            const int card = moves.TestMeld[i];
            const int value = ValueOf(card);
            // A 7 of suit 2 gets key 6 * 4 + 2 = 26 and bucket 27. An ace valued 14 sorts behind
            // the kings, at keys 53 to 56, and one valued 1 sorts first. Zero marks an empty
            // bucket.
            const int key = value == 14 ? 52 + SuitOf(card) : (value - 1) * 4 + SuitOf(card);
            buckets[key + 1] = card;
        }
        int n = 0;
        for (int b = 0; b <= 70; ++b) {
            if (buckets[b] != 0 && n < moves.TestMeldCount) moves.TestMeld[++n] = buckets[b];
        }
        const int count = moves.TestMeldCount;
        // Ace, queen, king becomes queen, king, ace, so that the run starts from the queen and the
        // ace can join above the king.
        if (count > 1 && ValueOf(moves.TestMeld[count]) == 13 && ValueOf(moves.TestMeld[1]) == 1 &&
            AceCanBeHigh()) {
            const int ace = moves.TestMeld[1];
            for (int i = 1; i < count; ++i) moves.TestMeld[i] = moves.TestMeld[i + 1];
            moves.TestMeld[count] = ace;
        }
    });
}

namespace {
bool AnyKingFrom(int first) {
    for (int i = first; i <= moves.TestMeldCount; ++i) {
        if (ValueOf(moves.TestMeld[i]) == 13) return true;
    }
    return false;
}
}  // namespace

// Starts from the first selected card, or from meld meldIndex when MeldCandidate is false, and
// lets the other cards join at either end. The result is left in the NewMeld fields, which
// PlayerToMeld copies into the record; the table itself is not changed. TestMeld must be prepared
// and sorted first.
bool MeldValid(const int& meldIndex) {
    return Guard("Playr:MeldValid", [&meldIndex] {
        Checked<bool, 0, 14> used;
        const int count = moves.TestMeldCount;
        if (count < 1) return false;
        const bool extend = !moves.MeldCandidate;
        const int m = meldIndex;
        int start = 1;
        if (!extend) {
            const int first = moves.TestMeld[1];
            moves.NewMeldHigh = moves.NewMeldLow = ValueOf(first);
            moves.NewMeldSuit = SuitOf(first);
            // Two equal values at the front make it a set. Suit 999 marks that suits no longer
            // matter.
            if (count > 1 && ValueOf(moves.TestMeld[2]) == ValueOf(first)) {
                moves.NewMeldKind = 3;
                moves.NewMeldSuit = 999;
            } else if (moves.NewMeldLow == 1) {
                moves.NewMeldKind = AnyKingFrom(2) ? 5 : 4;
            } else {
                moves.NewMeldKind = 5;
            }
            used[1] = true;
            start = 2;
        } else {
            const MeldRecord& meld = game.MeldTable[m];
            moves.NewMeldHigh = meld.High;
            moves.NewMeldLow = meld.Low;
            // Two cards already fix a meld's kind. A single card can still become a set or a run,
            // so the first selected card decides.
            if (meld.Count >= 2) {
                moves.NewMeldKind = meld.Kind;
                moves.NewMeldSuit = meld.Suit;
            } else {
                const int firstValue = ValueOf(moves.TestMeld[1]);
                // A lone ace may be stored as 14 while the card's own value is 1. It goes back to
                // 1 so that the two match as a set.
                if (firstValue == 1 && moves.NewMeldHigh == 14) {
                    moves.NewMeldHigh = moves.NewMeldLow = 1;
                    moves.NewMeldKind = 3;
                    moves.NewMeldSuit = 999;
                } else if (firstValue == moves.NewMeldHigh) {
                    moves.NewMeldKind = 3;
                    moves.NewMeldSuit = 999;
                } else if (moves.NewMeldLow != 1) {
                    moves.NewMeldKind = 5;
                    moves.NewMeldSuit = meld.Suit;
                } else {
                    if (firstValue == 13 && meld.Count == 1) {
                        moves.NewMeldKind = 5;
                    } else {
                        moves.NewMeldKind = AnyKingFrom(2) ? 5 : 4;
                    }
                    moves.NewMeldSuit = meld.Suit;
                }
            }
            start = 1;
        }

        if (count == 1 && !extend) {
            used[1] = true;
        } else {
            bool accepted = true;
            // Passes repeat until one adds nothing, since a card may fit only after another has
            // joined. Laying 3, 4 and 8 on a run of 5 to 7, the first pass skips the 3 and takes
            // the 4 and the 8, and the second takes the 3.
            while (accepted) {
                accepted = false;
                for (int i = start; i <= count; ++i) {
                    if (used[i]) continue;
                    const int card = moves.TestMeld[i];
                    const int v = ValueOf(card);
                    // Which end of meld m the card joins: 1 below or a set, 2 above.
                    int joins = 0;
                    if (v == moves.NewMeldLow && moves.NewMeldKind == 3) {
                        joins = 1;
                    } else if (SuitOf(card) == moves.NewMeldSuit) {
                        if (v == 1) {
                            // The low end is tried first: an ace goes below a 2 and makes the run
                            // kind 4, or else above a king, where the high value becomes 14.
                            if (moves.NewMeldLow == 2 && AceCanBeLow()) {
                                moves.NewMeldKind = 4;
                                moves.NewMeldLow = 1;
                                joins = 1;
                            } else if (moves.NewMeldHigh == 13 && AceCanBeHigh()) {
                                moves.NewMeldHigh = 14;
                                joins = 2;
                            }
                        } else if (moves.NewMeldLow == v + 1) {
                            moves.NewMeldLow = v;
                            joins = 1;
                        } else if (v == moves.NewMeldHigh + 1) {
                            moves.NewMeldHigh = v;
                            joins = 2;
                        }
                    }
                    if (joins == 0) continue;
                    used[i] = true;
                    accepted = true;
                    if (extend) {
                        const MeldRecord& meld = game.MeldTable[m];
                        // Runs are stored from the highest card down, so the last card is the low
                        // end and Cards(1) the high end.
                        moves.LayoffTargetCard = joins == 1 ? meld.Cards[meld.Count] : meld.Cards[1];
                    }
                }
            }
        }

        bool valid = true;
        // One card that found no place fails the whole selection; there is no partial meld.
        for (int i = 1; i <= count; ++i) {
            if (!used[i]) valid = false;
        }
        if (moves.NewMeldKind != 3 && prefs.SameRankMeldsOnly) valid = false;
        if (moves.NewMeldKind == 3 && prefs.RunMeldsOnly) valid = false;
        return valid;
    }, meldIndex);
}
