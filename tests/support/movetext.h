#pragma once
// A move text as the link carries it, read by the tests on their own: items "#"-separated, each a two-letter code
// and "/"-separated numbers; the cards by their codes (ten times 1..52, plus a place digit).
#include <QList>
#include <QString>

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
}  // namespace movetext
