/*
 * Holds the fixed table of games a player can switch to and finds rows by game number; the title
 * is built on the row lookup, so both refuse the same numbers.
 */
#include "game/siblings.h"

namespace {
// A row's place is its game number less one: Hearts, number 5, is kRows[4], so reordering rows
// renumbers the games.
const SiblingGame kRows[8] = {
    {"Cribbage", "velmorand-cribbage", ".crb", "Let's go and play some Cribbage."},
    {"Rev Orari", "Tavoline", ".tvs", "Let's start again with Rev Orari."},
    {"Canasta", "velmorand-canasta", ".cns", "Let's go and play some Canasta."},
    {"Bridge", "velmorand-bridge", ".brg", "Let's go and play some Bridge."},
    {"Hearts", "velmorand-hearts", ".hrt", "Let's go and play some Hearts."},
    {"Spades", "velmorand-spades", ".spd", "Let's go and play some Spades."},
    {"Euchre", "velmorand-euchre", ".euc", "Let's go and play some Euchre."},
    {"Pinochle", "velmorand-pinochle", ".pin", "Let's go and play some Pinochle."},
};
}  // namespace

const SiblingGame* SiblingRow(int target) { return target >= 1 && target <= 8 ? &kRows[target - 1] : nullptr; }

QString SiblingTitle(int target) {
    const SiblingGame* row = SiblingRow(target);
    return row ? QStringLiteral("Velmorand ") + QString::fromLatin1(row->name) : QString();
}
