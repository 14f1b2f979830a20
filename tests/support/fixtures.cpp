/*
 * Lets tests write card positions as short text and read them back the same way. Card turns a
 * token into an integer code and Name turns it back. The setters parse whole lines into the global
 * `game` with its counters, and the text functions read the same fields. Hands, pile, deck and
 * melds are filled from index 1. A bad token records a test failure and yields code 0, and the
 * test goes on. EveryCardOnce checks that the 52 plain cards are spread over the table without
 * loss or duplicate.
 */
#include "support/fixtures.h"

#include "game/gamestate.h"
#include "table/cards/carddispstate.h"
#include "game/cardcodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace fx {
namespace {

std::vector<std::string> Split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// The order C, D, S, H is part of the card code, since Card multiplies by it; 0 marks an unknown
// letter.
int SuitIndex(char c) {
    switch (c) {
        case 'C': case 'c': return 1;
        case 'D': case 'd': return 2;
        case 'S': case 's': return 3;
        case 'H': case 'h': return 4;
        default: return 0;
    }
}

// Gaps take up a slot but are not held: "AC -- 5D" gives 3 slots, 1 gap and 2 held cards. The old
// hand is cleared first, so a shorter one leaves nothing behind.
template <class Hand>
void FillHand(Hand& hand, int& slotCount, int& gapCount, int& heldCount, const std::string& text) {
    const auto codes = Cards(text);
    hand.Fill(0);
    slotCount = 0;
    gapCount = 0;
    for (int c : codes) {
        hand[++slotCount] = c;
        if (c == EmptySlot) ++gapCount;
    }
    heldCount = slotCount - gapCount;
}

template <class Hand>
std::string HandText(const Hand& hand, int slotCount) {
    std::vector<int> codes;
    for (int i = 1; i <= slotCount; ++i) codes.push_back(hand[i]);
    return Names(codes);
}

// In a MeldRun the ace ranks above the king as 14; in other kinds it stays 1.
int RunValue(int code, int kind) {
    const int v = ValueOf(code);
    return (kind == MeldRun && v == 1) ? 14 : v;
}

}  // namespace

// A code is identity * 10 + tag, where the tag is one optional digit after a dot. "7S.2" has suit
// 3 and value 7, so identity 2 * 13 + 7 = 33 and code 332. Value X lies outside the 52 and gets
// identities 53 to 56: "XH" is 560.
int Card(const std::string& token) {
    if (token == "--") return EmptySlot;
    std::string t = token;
    int tag = 0;
    if (const auto dot = t.find('.'); dot != std::string::npos) {
        if (dot + 2 != t.size() || t[dot + 1] < '0' || t[dot + 1] > '9') {
            ADD_FAILURE() << "bad card tag: " << token;
            return 0;
        }
        tag = t[dot + 1] - '0';
        t.resize(dot);
    }
    if (t.size() < 2) {
        ADD_FAILURE() << "bad card: " << token;
        return 0;
    }
    const int suit = SuitIndex(t.back());
    // Everything before the last character is the value, which lets "10H" work beside "TH".
    const std::string v = t.substr(0, t.size() - 1);
    int value = 0;
    if (v == "A" || v == "a") value = 1;
    else if (v == "T" || v == "t" || v == "10") value = 10;
    else if (v == "J" || v == "j") value = 11;
    else if (v == "Q" || v == "q") value = 12;
    else if (v == "K" || v == "k") value = 13;
    else if (v == "X" || v == "x") value = 14;
    else if (v.size() == 1 && v[0] >= '2' && v[0] <= '9') value = v[0] - '0';
    if (suit == 0 || value == 0) {
        ADD_FAILURE() << "bad card: " << token;
        return 0;
    }
    const int identity = value == 14 ? 52 + suit : (suit - 1) * 13 + value;
    return identity * 10 + tag;
}

std::vector<int> Cards(const std::string& text) {
    std::vector<int> out;
    for (const auto& t : Split(text)) out.push_back(Card(t));
    return out;
}

std::string Name(int code) {
    if (code == EmptySlot) return "--";
    const int id = code / 10;
    // Appended, not "?" + std::to_string: GCC 12 at -O3 takes the inserting operator+ for overlapping copies.
    if (id < 1 || id > 56) return std::string("?").append(std::to_string(code));
    // Both strings are indexed from 1, with '?' filling place 0. A ten is written as T, so "10H"
    // comes back as "TH".
    static const char* values = "?A23456789TJQKX";
    static const char* suits = "?CDSH";
    std::string s{values[ValueOf(code)], suits[SuitOf(code)]};
    if (code % 10 != 0) {
        s += '.';
        s += char('0' + code % 10);
    }
    return s;
}

std::string Names(const std::vector<int>& codes) {
    std::string s;
    for (int c : codes) {
        if (!s.empty()) s += ' ';
        s += Name(c);
    }
    return s;
}

void SetPlayerHand(const std::string& text) {
    FillHand(game.PlayerHand, game.PlayerSlots, game.PlayerGaps, game.PlayerHeld, text);
}

void SetOppHand(const std::string& text) {
    FillHand(game.OppHand, game.OppSlots, game.OppGaps, game.OppHeld, text);
}

// The last card of the text ends up on top, at DiscardTop.
void SetPile(const std::string& text) {
    const auto codes = Cards(text);
    game.DiscardPile.Fill(0);
    game.DiscardTop = 0;
    for (int c : codes) game.DiscardPile[++game.DiscardTop] = c;
}

// Changes only the cards; StockPtr and StockSize stay as they are.
void SetDeck(const std::string& text) {
    const auto codes = Cards(text);
    game.Deck.Fill(0);
    int p = 0;
    for (int c : codes) game.Deck[++p] = c;
}

void SetStock(const std::string& text) {
    if (game.StockPtr < 1) game.StockPtr = 1;
    // Cards before StockPtr are left alone. The text goes in from there on, and the rest up to
    // position 60 is cleared.
    int p = game.StockPtr;
    for (int c : Cards(text)) game.Deck[p++] = c;
    for (; p <= 60; ++p) game.Deck[p] = 0;
    game.StockSize = std::max(game.StockSize, game.StockPtr - 1);
}

// Melds are separated by '|', and empty parts are skipped. Each part becomes a set or a run by its
// values alone; whether a run is unbroken or of one suit is not checked.
void SetMelds(const std::string& text) {
    for (auto& m : game.MeldTable) m = MeldRecord{};
    game.MeldCount = 0;
    std::vector<std::string> parts;
    std::string part;
    // The added '|' closes the last part, which would otherwise never be stored.
    for (char ch : text + "|") {
        if (ch != '|') {
            part += ch;
            continue;
        }
        parts.push_back(part);
        part.clear();
    }
    for (const auto& p : parts) {
        auto codes = Cards(p);
        if (codes.empty()) continue;
        MeldRecord m;
        const int v0 = ValueOf(codes[0]);
        // A single card has equal values too, so the size test sends it to the run branch.
        const bool set = std::all_of(codes.begin(), codes.end(), [&](int c) { return ValueOf(c) == v0; }) &&
                         codes.size() > 1;
        if (set) {
            m.Kind = MeldSet;
            m.Suit = 999;
            m.High = m.Low = v0;
            // Highest suit first: "7C 7H 7D" is stored as 7H 7D 7C.
            std::stable_sort(codes.begin(), codes.end(), [](int a, int b) { return SuitOf(a) > SuitOf(b); });
        } else {
            const bool ace = std::any_of(codes.begin(), codes.end(), [](int c) { return ValueOf(c) == 1; });
            const bool two = std::any_of(codes.begin(), codes.end(), [](int c) { return ValueOf(c) == 2; });
            // An ace counts low beside a two or when alone, otherwise high. "AC 2C 3C" gives High
            // 3 and Low 1; "QH KH AH" gives High 14 and Low 12.
            m.Kind = (ace && (two || codes.size() == 1)) ? MeldRunAceLow : MeldRun;
            m.Suit = SuitOf(codes[0]);
            const int kind = m.Kind;
            // Sorted from high to low, so the first and last cards give High and Low below.
            std::stable_sort(codes.begin(), codes.end(),
                             [kind](int a, int b) { return RunValue(a, kind) > RunValue(b, kind); });
            m.High = RunValue(codes.front(), kind);
            m.Low = RunValue(codes.back(), kind);
        }
        m.Count = static_cast<int>(codes.size());
        for (int i = 0; i < m.Count; ++i) m.Cards[i + 1] = codes[i];
        game.MeldTable[++game.MeldCount] = m;
    }
}

std::string PlayerHandText() { return HandText(game.PlayerHand, game.PlayerSlots); }
std::string OppHandText() { return HandText(game.OppHand, game.OppSlots); }

std::string PileText() {
    std::vector<int> codes;
    for (int i = 1; i <= game.DiscardTop; ++i) codes.push_back(game.DiscardPile[i]);
    return Names(codes);
}

// Empty when StockPtr has passed StockSize.
std::string StockText() {
    std::vector<int> codes;
    for (int i = std::max(game.StockPtr, 1); i <= game.StockSize; ++i) codes.push_back(game.Deck[i]);
    return Names(codes);
}

std::string MeldText(int meld) {
    const MeldRecord& m = game.MeldTable[meld];
    std::vector<int> codes;
    for (int i = 1; i <= m.Count; ++i) codes.push_back(m.Cards[i]);
    return Names(codes);
}

// Uses the separator SetMelds reads, but cards come back in stored order, not as typed.
std::string MeldsText() {
    std::string s;
    for (int i = 1; i <= game.MeldCount; ++i) {
        if (i > 1) s += " | ";
        s += MeldText(i);
    }
    return s;
}

std::string SelectedSlots() {
    std::string s;
    for (int i = 1; i <= 70; ++i) {
        if (!game.PlayerHiliteFlags[i]) continue;
        if (!s.empty()) s += ' ';
        s += std::to_string(i);
    }
    return s;
}

// HiliteCount is the length of the list, so name each slot once: a repeated slot would count twice
// with one flag set.
void Select(const std::vector<int>& slotList) {
    game.PlayerHiliteFlags.Fill(false);
    for (int s : slotList) game.PlayerHiliteFlags[s] = true;
    game.HiliteCount = static_cast<int>(slotList.size());
}

// Counts by identity, without the tag, over stock, both hands, pile and melds. Codes outside 1 to
// 52 are ignored. The first card not found exactly once is named in the failure.
testing::AssertionResult EveryCardOnce(int carried) {
    std::vector<int> seen(53, 0);
    const auto count = [&](int code) {
        const int id = code / 10;
        if (id >= 1 && id <= 52) ++seen[id];
    };
    for (int p = std::max(game.StockPtr, 1); p <= game.StockSize; ++p) count(game.Deck[p]);
    for (int s = 1; s <= game.PlayerSlots; ++s)
        if (game.PlayerHand[s] != EmptySlot) count(game.PlayerHand[s]);
    for (int s = 1; s <= game.OppSlots; ++s)
        if (game.OppHand[s] != EmptySlot) count(game.OppHand[s]);
    for (int p = 1; p <= game.DiscardTop; ++p) count(game.DiscardPile[p]);
    for (int m = 1; m <= game.MeldCount; ++m)
        for (int i = 1; i <= game.MeldTable[m].Count; ++i) count(game.MeldTable[m].Cards[i]);
    // A card in transit counts only when it lies nowhere else, so both states pass. Its identity
    // is used as an index and must not exceed 52.
    if (carried != 0 && seen[carried / 10] == 0) ++seen[carried / 10];
    for (int id = 1; id <= 52; ++id)
        if (seen[id] != 1)
            return testing::AssertionFailure() << Name(id * 10) << " is in " << seen[id] << " places";
    return testing::AssertionSuccess();
}

}  // namespace fx
