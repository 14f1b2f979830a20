#pragma once
// A move text as the link carries it, read by the tests on their own: items "#"-separated, each a two-letter code
// and "/"-separated numbers; the cards by their codes (ten times 1..52, plus a place digit).
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace movetext {
struct Item {
    QString code;
    QList<int> numbers;
};
inline QList<Item> Items(const QString& text) {
    QList<Item> items;
    for (const QString& part : text.split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
        Item item{part.left(2), {}};
        for (const QString& n : part.mid(2).split(QLatin1Char('/'), Qt::SkipEmptyParts)) item.numbers << n.toInt();
        items << item;
    }
    return items;
}
inline int Value(int card) { return (card / 10 - 1) % 13 + 1; }
inline int Suit(int card) { return (card / 10 - 1) / 13 + 1; }
// A new meld: a set ("MV"), a run with the ace low ("ML"), any other run or one-card meld ("MH").
inline bool IsNewMeld(const Item& item) {
    return item.code == QLatin1String("MV") || item.code == QLatin1String("ML") || item.code == QLatin1String("MH");
}
// The cards of a new meld's item (its last three numbers are the placeholder, the suit and the points).
inline QList<int> MeldCards(const Item& item) {
    return item.numbers.mid(0, item.numbers.size() > 3 ? item.numbers.size() - 3 : 0);
}

// The kinds of play one move text shows: "aces ace first" (a lone ace laid, then another ace onto it), "ace low"
// and "ace high" (a run with the ace below the two, above the king, laid at once or card by card), and for a text
// that lays new melds and discards, "gin" (the whole hand melded) or "knock" (cards left).
inline QStringList KindsOf(const QString& text) {
    QStringList shown;
    const QList<Item> items = Items(text);
    QList<int> loneAces;
    int melded = 0;
    bool discarded = false;
    for (const Item& item : items) {
        if (IsNewMeld(item)) {
            const QList<int> cards = MeldCards(item);
            melded += static_cast<int>(cards.size());
            if (cards.size() == 1 && Value(cards[0]) == 1) loneAces << cards[0] / 10;
            const bool ace = std::any_of(cards.begin(), cards.end(), [](int c) { return Value(c) == 1; });
            const bool king = std::any_of(cards.begin(), cards.end(), [](int c) { return Value(c) == 13; });
            if (item.code == QLatin1String("ML")) shown << QStringLiteral("ace low");
            if (item.code == QLatin1String("MH") && ace && king) shown << QStringLiteral("ace high");
        } else if (item.code == QLatin1String("MS") && item.numbers.size() == 4) {
            ++melded;
            const int card = item.numbers[0], target = item.numbers[1];
            const bool sameSuit = Suit(card) == Suit(target);
            if (Value(card) == 1 && Value(target) == 1 && loneAces.contains(target / 10))
                shown << QStringLiteral("aces ace first");
            if (Value(card) == 1 && Value(target) == 2 && sameSuit) shown << QStringLiteral("ace low");
            if (((Value(card) == 1 && Value(target) == 13) || (Value(card) == 13 && Value(target) == 1)) && sameSuit)
                shown << QStringLiteral("ace high");
        } else if (item.code == QLatin1String("DS")) {
            discarded = true;
        }
    }
    if (std::any_of(items.begin(), items.end(), IsNewMeld) && discarded)
        shown << (melded >= 10 ? QStringLiteral("gin") : QStringLiteral("knock"));
    return shown;
}
}  // namespace movetext
