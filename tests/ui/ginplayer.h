#pragma once
// What the tests' player knows of gin: the melds a hand can make, its best partition into melds and deadwood,
// the discard that leaves the least deadwood, and whether a card extends a meld on the table.
#include <QApplication>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "game/cardcodes.h"
#include "game/gamestate.h"
#include "game/seats.h"
#include "game/moves/tableinputstate.h"

namespace gin {

using Hand = std::vector<int>;  // card codes

inline std::vector<Hand> CandidateMelds(const Hand& hand) {
    std::vector<Hand> out;
    for (int v = 1; v <= 13; ++v) {
        Hand same;
        for (int c : hand)
            if (ValueOf(c) == v) same.push_back(c);
        if (same.size() >= 3) out.push_back(same);
        if (same.size() == 4)
            for (int skip = 0; skip < 4; ++skip) {
                Hand three;
                for (int i = 0; i < 4; ++i)
                    if (i != skip) three.push_back(same[i]);
                out.push_back(three);
            }
    }
    for (int s = 1; s <= 4; ++s) {
        int bySuit[14] = {};
        for (int c : hand)
            if (SuitOf(c) == s) bySuit[ValueOf(c)] = c;
        for (int lo = 1; lo <= 11; ++lo)
            for (int hi = lo + 2; hi <= 13; ++hi) {
                Hand run;
                for (int v = lo; v <= hi && bySuit[v]; ++v) run.push_back(bySuit[v]);
                if (static_cast<int>(run.size()) == hi - lo + 1) out.push_back(run);
            }
    }
    return out;
}

inline int Points(const Hand& cards) {
    int p = 0;
    for (int c : cards) p += GetCardPoints(c);
    return p;
}

struct Partition {
    std::vector<Hand> melds;
    Hand loose;
    int deadwood = 0;
};

inline Partition BestPartition(const Hand& hand) {
    const std::vector<Hand> candidates = CandidateMelds(hand);
    Partition best{{}, hand, Points(hand)};
    std::vector<Hand> chosen;
    const std::function<void(size_t, std::set<int>&)> search = [&](size_t from, std::set<int>& used) {
        Hand loose;
        for (int c : hand)
            if (!used.count(c)) loose.push_back(c);
        if (Points(loose) < best.deadwood) best = {chosen, loose, Points(loose)};
        for (size_t i = from; i < candidates.size(); ++i) {
            const Hand& m = candidates[i];
            if (std::any_of(m.begin(), m.end(), [&](int c) { return used.count(c) > 0; })) continue;
            for (int c : m) used.insert(c);
            chosen.push_back(m);
            search(i + 1, used);
            chosen.pop_back();
            for (int c : m) used.erase(c);
        }
    };
    std::set<int> used;
    search(0, used);
    return best;
}

inline Hand Without(Hand h, int card) {
    h.erase(std::find(h.begin(), h.end(), card));
    return h;
}

// The discard that leaves the least deadwood (the higher card on a tie), never the card just taken.
inline int BestDiscard(const Hand& hand, int keep, int* deadwood) {
    int best = 0, least = 1 << 20;
    for (int c : hand) {
        if (c == keep) continue;
        const int d = BestPartition(Without(hand, c)).deadwood;
        if (d < least || (d == least && GetCardPoints(c) > GetCardPoints(best))) {
            least = d;
            best = c;
        }
    }
    if (deadwood) *deadwood = least;
    return best;
}

// Whether a card extends a meld on the table.
inline bool Extends(const MeldRecord& m, int card) {
    if (m.Count < 3) return false;
    if (m.Kind == 3) return ValueOf(card) == m.High;
    if (SuitOf(card) != m.Suit) return false;
    return ValueOf(card) == m.Low - 1 || ValueOf(card) == m.High + 1;
}


// The player's cards from the left, and the slot of a card.
inline Hand PlayerCards() {
    Hand h;
    for (int s = 1; s <= game.PlayerSlots; ++s)
        if (game.PlayerHand[s] != EmptySlot) h.push_back(game.PlayerHand[s]);
    return h;
}
inline int SlotOf(int card) {
    for (int s = 1; s <= game.PlayerSlots; ++s)
        if (game.PlayerHand[s] == card) return s;
    return 0;
}
// The game waits for the player: no input of the table is running and no dialog is up.
inline bool PlayerIdle() {
    return !tableInput.MouseInhibited && !tableInput.ActionBusy && !tableInput.MouseUpBusy &&
           QApplication::activeModalWidget() == nullptr;
}

// The player's next move in the game as it stands: what to take, then one new meld or lay-off per move when going
// down (or laying off after the opponent's knock), then the end of the lay-offs or the discard.
struct Move {
    enum Kind { None, TakePile, TakeStock, LayMeld, LayOff, EndLayOffs, Discard } kind = None;
    Hand cards;    // the meld's cards; the lay-off's card or the discard alone
    int meld = 0;  // the meld a lay-off goes on
};

// The player who chooses them: it remembers the card it took and what it tried in this turn.
class Player {
public:
    Move Next(const Hand& hand) {
        if (game.PlayStatus == psMustTake) {
            taken_ = 0;
            if (game.DiscardTop > 0) {
                const int top = game.DiscardPile[game.DiscardTop];
                Hand with = hand;
                with.push_back(top);
                int after = 0;
                BestDiscard(with, top, &after);
                if (after < BestPartition(hand).deadwood) {
                    taken_ = top;
                    return {Move::TakePile, {top}};
                }
            }
            return {Move::TakeStock, {}};
        }
        if (game.PlayStatus != psHoldsExtra) return {};
        const bool laying = game.Knocker == SeatOpponent;
        int deadwood = 0;
        const int discard = laying ? 0 : BestDiscard(hand, taken_, &deadwood);
        const Partition plan = BestPartition(laying ? hand : Without(hand, discard));
        const bool goingDown = laying || game.Knocker == SeatPlayer || deadwood <= game.KnockLevel;
        if (goingDown) {
            for (const Hand& m : plan.melds) {
                if (tried_.count(m.front())) continue;
                tried_.insert(m.front());
                return {Move::LayMeld, m};
            }
            for (int c : plan.loose)
                for (int k = 1; k <= game.MeldCount; ++k) {
                    if (!Extends(game.MeldTable[k], c) || tried_.count(c * 100 + k)) continue;
                    tried_.insert(c * 100 + k);
                    return {Move::LayOff, {c}, k};
                }
        }
        tried_.clear();
        return laying ? Move{Move::EndLayOffs, {}} : Move{Move::Discard, {discard}};
    }

private:
    int taken_ = 0;
    std::set<int> tried_;
};
}  // namespace gin
