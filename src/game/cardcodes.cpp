/*
 * Turns card codes into English names by looking their suit and value up in two tables; a number
 * outside the tables' named range gives an empty string.
 */
#include "game/cardcodes.h"

#include <array>

namespace {
const std::array<const char*, 15> kValueNames = {"",     "Ace",  "Two", "Three", "Four",  "Five", "Six",  "Seven",
                                                 "Eight", "Nine", "Ten", "Jack",  "Queen", "King", "Joker"};
const std::array<const char*, 5> kSuitNames = {"", "Clubs", "Diamonds", "Spades", "Hearts"};
}  // namespace

QString DescribeSuit(int code) {
    const int s = SuitOf(code);
    return (s >= 1 && s <= 4) ? QString::fromLatin1(kSuitNames[s]) : QString();
}

QString DescribeValue(int code) {
    const int v = ValueOf(code);
    return (v >= 1 && v <= 14) ? QString::fromLatin1(kValueNames[v]) : QString();
}

QString DescribeCard(int code) {
    // Identity 52 (codes 520 to 529) is still the King of Hearts; 530 is the first joker.
    if (code / 10 > 52) return QStringLiteral("Joker");
    return DescribeValue(code) + QStringLiteral(" of ") + DescribeSuit(code);
}
