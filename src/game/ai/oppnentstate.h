#pragma once
// The state of the module of oppnent.h, apart from its procedures.
#include <QString>
#include <array>
#include <bitset>
#include <functional>

#include "platform/checked.h"

// A hand slot holding this carries a card withheld from one pass of the meld search.
inline constexpr int kWithheldCard = 900;

// Words of the opponent's side statistics written by the discard choice.
enum DiscardStat : int {
    statEmptySlots = 0,
    statMiddleBandCards = 1,
    statOtherCards = 2,
    statLastOtherSlot = 3,
};

// Card grid: [suit 0..4][value 0..14]; non-zero where a card of the loaded source lies.
using CardGridRow = Checked<int, 0, 14>;
using CardGridTable = Checked<CardGridRow, 0, 4>;

// One three-card meld the hand could form (Master combinations).
struct MeldCandidateEntry {
    int Card1 = 0;
    int Card2 = 0;
    int Card3 = 0;
    int Kind = 0;  // 1 run, 2 set
};

// What the last discard choice did besides choosing, for the planner's replayed passes.
struct DiscardChoiceTrace {
    bool Replayable = false;      // a ranked level whose choice did not fall back on the random slot
    bool WroteLastOther = false;  // statLastOtherSlot was written
    int Stats[4] = {};            // the side statistics it wrote (statEmptySlots ..)
};

struct OppnentState {
    CardGridTable CardGrid;

    // Discard choice.
    int DiscardSlot = 0;
    bool DiscardDanger = false;
    DiscardChoiceTrace LastDiscardChoice;
    int DiscardChoiceCalls = 0;
    Checked<bool, 0, 13> TableMeldValues;

    // Master combinations.
    Checked<MeldCandidateEntry, 0, 100> MeldCandidates;
    int CandidateCount = 0;
    Checked<Checked<int, 1, 3>, 0, 100> MeldCombos;
    int MeldComboCount = 0;
    int ComboCandidate = 0;

    // Reader of the peer's move items: element 0 the count, 1..7 the numbers.
    Checked<int, 0, 7> ItemNumbers;
    int ItemValue = 0;
    int ItemSuit = 0;
    int ItemTarget = 0;
    QString ItemText;  // number text of the item being read

    // Online: the peer's move of this turn was played out whole (the round's end it brings can be scored, also
    // when the peer has left right after it).
    bool PeerMovePlayedOut = false;
};

extern OppnentState oppnent;
