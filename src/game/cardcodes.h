#pragma once
// The identity of a card code (identity x 10 + tag digit): suit, value, points and names. Part of the card
// display's module; kept free of the display so that the rules use it without it.
#include <QString>

// Suits as card codes number them: 1 Clubs, 2 Diamonds, 3 Spades, 4 Hearts (0 none). The card-image strip
// orders its rows differently; map with the strip's own table, never with these numbers.
int SuitOf(int code);
// 1 ace .. 13 king, 14 joker.
int ValueOf(int code);
// Deadwood points: the value, at most 10.
int GetCardPoints(int code);
QString DescribeSuit(int code);
QString DescribeValue(int code);
// "Ace of Clubs" .. "King of Hearts"; "Joker" for identities above 52.
QString DescribeCard(int code);
