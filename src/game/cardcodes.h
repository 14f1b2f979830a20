#pragma once
// The identity of a card code (identity x 10 + tag digit): suit, value, points and names. Part of the card
// display's module; kept free of the display so that the rules use it without it.
#include <QString>

// Suits as card codes number them: 1 Clubs, 2 Diamonds, 3 Spades, 4 Hearts (0 none). The card-image strip
// orders its rows differently; map with the strip's own table, never with these numbers.
// (Inline: the engine's searches ask these millions of times.)
inline int SuitOf(int code) {
    const int n = code / 10;
    if (n <= 52) return (n - 1) / 13 + 1;
    if (n <= 56) return n - 52;
    return 0;
}
// 1 ace .. 13 king, 14 joker.
inline int ValueOf(int code) {
    const int n = code / 10;
    if (n > 52 && n <= 56) return 14;
    return n - 13 * ((n - 1) / 13);
}
// Deadwood points: the value, at most 10.
inline int GetCardPoints(int code) {
    const int v = ValueOf(code);
    return v > 10 ? 10 : v;
}
QString DescribeSuit(int code);
QString DescribeValue(int code);
// "Ace of Clubs" .. "King of Hearts"; "Joker" for identities above 52.
QString DescribeCard(int code);
