#pragma once
// The identity of a card code (identity x 10 + tag digit): suit, value, points and names. Part of the card
// display's module; kept free of the display so that the rules use it without it.
#include <QString>

// Suits as card codes number them: 1 Clubs, 2 Diamonds, 3 Spades, 4 Hearts (0 none). The card-image strip
// orders its rows differently; map with the strip's own table, never with these numbers.
// (Inline and read from a table: the engine's searches ask these millions of times.)
namespace cardcodes_detail {
constexpr int SuitOfIdentity(int n) {
    if (n <= 52) return (n - 1) / 13 + 1;
    if (n <= 56) return n - 52;
    return 0;
}
constexpr int ValueOfIdentity(int n) {
    if (n > 52 && n <= 56) return 14;
    return n - 13 * ((n - 1) / 13);
}
// Suit and value of every code from 0 to 999 (the identities and their tags, the gap and withheld marks).
struct CodeTable {
    signed char suit[1000];
    signed char value[1000];
    signed char points[1000];
};
constexpr CodeTable MakeCodeTable() {
    CodeTable t{};
    for (int code = 0; code < 1000; ++code) {
        const int value = ValueOfIdentity(code / 10);
        t.suit[code] = static_cast<signed char>(SuitOfIdentity(code / 10));
        t.value[code] = static_cast<signed char>(value);
        t.points[code] = static_cast<signed char>(value > 10 ? 10 : value);
    }
    return t;
}
inline constexpr CodeTable kCodeTable = MakeCodeTable();
}  // namespace cardcodes_detail

inline int SuitOf(int code) {
    if (static_cast<unsigned>(code) < 1000u) return cardcodes_detail::kCodeTable.suit[code];
    return cardcodes_detail::SuitOfIdentity(code / 10);
}
// 1 ace .. 13 king, 14 joker.
inline int ValueOf(int code) {
    if (static_cast<unsigned>(code) < 1000u) return cardcodes_detail::kCodeTable.value[code];
    return cardcodes_detail::ValueOfIdentity(code / 10);
}
// Deadwood points: the value, at most 10.
inline int GetCardPoints(int code) {
    if (static_cast<unsigned>(code) < 1000u) return cardcodes_detail::kCodeTable.points[code];
    const int v = ValueOf(code);
    return v > 10 ? 10 : v;
}
QString DescribeSuit(int code);
QString DescribeValue(int code);
// "Ace of Clubs" .. "King of Hearts"; "Joker" for identities above 52.
QString DescribeCard(int code);
