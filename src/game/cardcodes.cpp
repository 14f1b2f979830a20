#include "game/cardcodes.h"

#include <array>

namespace {
const std::array<const char*, 15> kValueNames = {"",     "Ace",  "Two", "Three", "Four",  "Five", "Six",  "Seven",
                                                 "Eight", "Nine", "Ten", "Jack",  "Queen", "King", "Joker"};
const std::array<const char*, 5> kSuitNames = {"", "Clubs", "Diamonds", "Spades", "Hearts"};
}  // namespace

int SuitOf(int code) {
    const int n = code / 10;
    if (n <= 52) return (n - 1) / 13 + 1;
    if (n <= 56) return n - 52;
    return 0;
}

int ValueOf(int code) {
    const int n = code / 10;
    if (n > 52 && n <= 56) return 14;
    return n - 13 * ((n - 1) / 13);
}

int GetCardPoints(int code) {
    const int v = ValueOf(code);
    return v > 10 ? 10 : v;
}

QString DescribeSuit(int code) {
    const int s = SuitOf(code);
    return (s >= 1 && s <= 4) ? QString::fromLatin1(kSuitNames[s]) : QString();
}

QString DescribeValue(int code) {
    const int v = ValueOf(code);
    return (v >= 1 && v <= 14) ? QString::fromLatin1(kValueNames[v]) : QString();
}

QString DescribeCard(int code) {
    if (code / 10 > 52) return QStringLiteral("Joker");
    return DescribeValue(code) + QStringLiteral(" of ") + DescribeSuit(code);
}
