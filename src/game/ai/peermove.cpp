// The peer's move text, checked against the table as both copies know it before anything of it is replayed.
#include "game/ai/peermove.h"

#include <QStringList>

#include <algorithm>
#include <vector>

#include "game/cardcodes.h"
#include "game/seats.h"
#include "prefs/prefsstate.h"

namespace {
const QString kUnreadable = QStringLiteral("a move that cannot be read");
const QString kNotHeld = QStringLiteral("a card it does not hold");
const QString kFalseMeld = QStringLiteral("a false meld");
const QString kMadeUpScore = QStringLiteral("a made-up score");
const QString kOutOfTurn = QStringLiteral("a move out of turn");

struct ShadowMeld {
    std::vector<int> ids;  // card identities, in no order
};

int Value(int id) { return ValueOf(id * 10); }
int Suit(int id) { return SuitOf(id * 10); }
int Points(int id) { return GetCardPoints(id * 10); }

// The cards may stand together as a meld so far: one card, a set (one value, at most four), or a run (one suit,
// consecutive values, an ace below the two or, where allowed, above the king).
bool MeldShape(const std::vector<int>& ids, bool& isSet) {
    isSet = false;
    if (ids.empty()) return false;
    for (int id : ids)
        if (Value(id) < 1 || Value(id) > 13) return false;  // no joker stands in a meld here
    if (ids.size() == 1) return true;
    const int v = Value(ids[0]);
    if (std::all_of(ids.begin(), ids.end(), [&](int id) { return Value(id) == v; })) {
        isSet = true;
        return ids.size() <= 4 && !prefs.RunMeldsOnly;
    }
    if (prefs.SameRankMeldsOnly) return false;
    const int s = Suit(ids[0]);
    if (!std::all_of(ids.begin(), ids.end(), [&](int id) { return Suit(id) == s; })) return false;
    std::vector<int> values;
    for (int id : ids) values.push_back(Value(id));
    std::sort(values.begin(), values.end());
    const auto consecutive = [](const std::vector<int>& vs) {
        for (size_t i = 1; i < vs.size(); ++i)
            if (vs[i] != vs[i - 1] + 1) return false;
        return true;
    };
    if (consecutive(values)) return true;
    if (values.front() == 1 && prefs.AceCanMeldHigh) {  // the ace above the king
        values.erase(values.begin());
        values.push_back(14);
        return consecutive(values);
    }
    return false;
}

bool Contains(const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); }
void Remove(std::vector<int>& v, int id) { v.erase(std::find(v.begin(), v.end(), id)); }

// The knock limit of the discard that ends a knock: before a round's first discard without an up-card it follows
// the card that starts the pile.
int KnockLimit(const GameState& g, int discardedId, bool pileEmpty) {
    if (!g.FirstDiscardPending || !pileEmpty) return g.KnockLevel;
    if (prefs.Oklahoma) {
        const int p = Points(discardedId);
        return p == 1 && prefs.OklaAceGin ? 0 : p;
    }
    return prefs.MustGin ? 0 : 10;
}
}  // namespace

QString PeerMoveFault(const QString& moveText, const GameState& g) {
    if (moveText.isEmpty() || moveText.size() > kMaxMoveTextLength) return kUnreadable;
    const QStringList items = moveText.split(QLatin1Char('#'));
    if (items.size() > kMaxMoveItems) return kUnreadable;

    // The table as the peer sees it.
    std::vector<int> hand, pile, stock;
    for (int i = 1; i <= g.OppSlots && i <= 70; ++i)
        if (g.OppHand[i] != EmptySlot && g.OppHand[i] != 0) hand.push_back(g.OppHand[i] / 10);
    for (int i = 1; i <= g.DiscardTop && i <= 70; ++i) pile.push_back(g.DiscardPile[i] / 10);
    for (int i = std::max(1, g.StockPtr); i <= g.StockSize && i <= 70; ++i) stock.push_back(g.Deck[i] / 10);
    std::reverse(stock.begin(), stock.end());  // the top at the back
    std::vector<ShadowMeld> melds;
    for (int m = 1; m <= g.MeldCount && m <= 20; ++m) {
        ShadowMeld meld;
        for (int k = 1; k <= g.MeldTable[m].Count && k <= 14; ++k) meld.ids.push_back(g.MeldTable[m].Cards[k] / 10);
        melds.push_back(meld);
    }

    const size_t startHand = hand.size();
    const bool mustTake = startHand == 10 && g.Knocker == SeatNone;
    bool took = false, discarded = false, ended = false, melded = false, offered = false;
    int takenDiscard = 0, lastDiscard = 0;
    bool pileWasEmpty = pile.empty();

    for (int n = 0; n < items.size(); ++n) {
        const QString& item = items[n];
        if (item.size() < 2) return kUnreadable;
        const QString code = item.left(2);
        QString rest = item.mid(2);
        std::vector<int> numbers;
        if (rest == QLatin1String("/")) rest.clear();
        while (!rest.isEmpty()) {
            const qsizetype slash = rest.indexOf(QLatin1Char('/'));
            if (slash < 1 || numbers.size() == 7) return kUnreadable;
            bool ok = false;
            const int number = rest.left(slash).toInt(&ok);
            if (!ok || number < -32768 || number > 32767) return kUnreadable;
            numbers.push_back(number);
            rest = rest.mid(slash + 1);
        }
        // A card number: the sender's code of a card of this pack.
        const auto cardOf = [&](int number, int& id) {
            id = number / 10;
            return number >= 10 && number % 10 <= 2 && id >= 1 && id <= g.StockSize;
        };
        static const QStringList known = {"OD", "TS", "TD", "MV", "ML", "MH", "MS", "DS", "WO", "GO", "TT"};
        if (!known.contains(code)) return kUnreadable;  // "ER" and codes this game never sends
        if (ended && code != QLatin1String("WO") && code != QLatin1String("GO") && code != QLatin1String("TT"))
            return kOutOfTurn;
        if (offered) return kOutOfTurn;  // the offer of the up-card is a move of its own

        if (code == QLatin1String("OD")) {
            if (n != 0 || numbers.size() != 1 || g.TurnNo != 1 || pile.empty() || !mustTake) return kOutOfTurn;
            offered = true;
        } else if (code == QLatin1String("TS") || code == QLatin1String("TD")) {
            if (numbers.size() > 1) return kUnreadable;
            if (n != 0 || !mustTake) return kOutOfTurn;
            if (code == QLatin1String("TS")) {
                if (stock.empty()) return kOutOfTurn;
                hand.push_back(stock.back());
                stock.pop_back();
            } else {
                if (pile.empty()) return kOutOfTurn;
                int id = 0;
                if (!numbers.empty() && numbers[0] != 0 && (!cardOf(numbers[0], id) || id != pile.back())) return kNotHeld;
                takenDiscard = pile.back();
                hand.push_back(pile.back());
                pile.pop_back();
            }
            took = true;
        } else if (code == QLatin1String("MV") || code == QLatin1String("ML") || code == QLatin1String("MH")) {
            if (numbers.size() < 4) return kUnreadable;
            if (mustTake && !took) return kOutOfTurn;
            const size_t count = numbers.size() - 3;
            std::vector<int> ids;
            int points = 0;
            for (size_t i = 0; i < count; ++i) {
                int id = 0;
                if (!cardOf(numbers[i], id)) return kUnreadable;
                if (!Contains(hand, id) || Contains(ids, id)) return kNotHeld;
                ids.push_back(id);
                points += Points(id);
            }
            bool isSet = false;
            if (!MeldShape(ids, isSet)) return kFalseMeld;
            const bool ace = std::any_of(ids.begin(), ids.end(), [](int id) { return Value(id) == 1; });
            const bool king = std::any_of(ids.begin(), ids.end(), [](int id) { return Value(id) == 13; });
            const int suit = numbers[count + 1];
            if (ids.size() == 1) {
                // Every one-card new meld is "MH" in the card's suit, an ace too: the cards added later decide
                // whether it becomes a set or a run. A lone card is a run kind, which same-rank melds refuse.
                if (code != QLatin1String("MH") || suit != Suit(ids[0]) || prefs.SameRankMeldsOnly) return kFalseMeld;
            } else if (isSet) {
                if (code != QLatin1String("MV")) return kFalseMeld;
            } else {
                // "ML" exactly for a run whose lowest card is an ace counted low.
                if (code == QLatin1String("MV") || (code == QLatin1String("ML")) != (ace && !king)) return kFalseMeld;
                if (suit != Suit(ids[0])) return kFalseMeld;
            }
            if (numbers[count + 2] != points) return kMadeUpScore;
            for (int id : ids) Remove(hand, id);
            melds.push_back({ids});
            melded = true;
        } else if (code == QLatin1String("MS")) {
            if (numbers.size() != 4) return kUnreadable;
            if (mustTake && !took) return kOutOfTurn;
            int id = 0, target = 0;
            if (!cardOf(numbers[0], id) || !cardOf(numbers[1], target)) return kUnreadable;
            if (!Contains(hand, id)) return kNotHeld;
            auto meld = std::find_if(melds.begin(), melds.end(), [&](const ShadowMeld& m) { return Contains(m.ids, target); });
            if (meld == melds.end()) return kFalseMeld;
            std::vector<int> extended = meld->ids;
            extended.push_back(id);
            bool isSet = false;
            if (!MeldShape(extended, isSet)) return kFalseMeld;
            if (numbers[3] != Points(id)) return kMadeUpScore;
            meld->ids = extended;
            Remove(hand, id);
        } else if (code == QLatin1String("DS")) {
            if (numbers.size() != 1) return kUnreadable;
            if (discarded || (mustTake && !took) || g.Knocker == SeatPlayer) return kOutOfTurn;
            int id = 0;
            if (!cardOf(numbers[0], id)) return kUnreadable;
            if (!Contains(hand, id)) return kNotHeld;
            if (prefs.NoRediscard && takenDiscard == id && hand.size() > 1) return kOutOfTurn;
            pileWasEmpty = pile.empty();
            Remove(hand, id);
            pile.push_back(id);
            lastDiscard = id;
            discarded = ended = true;
        } else if (code == QLatin1String("WO") || code == QLatin1String("GO")) {
            if (!numbers.empty()) return kUnreadable;
            if (!hand.empty()) return kNotHeld;
            ended = true;
        } else if (code == QLatin1String("TT")) {
            if (!numbers.empty()) return kUnreadable;
            if (g.Knocker != SeatPlayer) return kOutOfTurn;
            ended = true;
        } else {
            return kUnreadable;  // "ER" and codes this game never sends
        }
    }

    if (offered) return {};
    if (mustTake && !took) return kOutOfTurn;
    if ((took || startHand == 11) && !discarded && !hand.empty()) return kOutOfTurn;
    for (const ShadowMeld& m : melds)
        if (m.ids.size() < 3) return kFalseMeld;
    // A knock: what is left in the hand after the discard is within the knock limit.
    if (melded && g.Knocker == SeatNone) {
        int left = 0;
        for (int id : hand) left += Points(id);
        if (discarded && left > KnockLimit(g, lastDiscard, pileWasEmpty)) return kFalseMeld;
    }
    return {};
}
