#pragma once
// The computer opponent: its turn, the card grid and card worth, the meld search and planner with the Master
// combinations, the discard choice, and the execution of a plan on the table.
#include <QString>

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

struct OppnentState {
    CardGridTable CardGrid;

    // Discard choice.
    int DiscardSlot = 0;
    bool DiscardDanger = false;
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

};

extern OppnentState oppnent;

// Card grid and worth.
int InitMeldabilityTest(int selector, int extra);
int GetOppCardWorth(int card, int mode);

// Meld search and planner.
bool BuildOpponentScenario();
void SeekScenarioRuns(int stop, int order);
void SeekScenarioSameValues();
void SeekScenarioSingles();
bool ValidTestRun(int suit, int start);
bool A23_OK(int suit);

// Master combinations.
void SeekMeldCombos();
bool CandidateCollide(int a, int b);
void ProcessOKCombo(int combo);

// Discard choice.
int SelectOppDiscard();
int HighestOpponentCard();
void SeekScenarioDiscard();

// Taking a card.
bool OpponentTakeCard();
void DiscardToOpponent();
void HiliteDiscard(int pilePosition);
int LastOpponentLive();

// The opponent's turn.
void OpponentsTurn();
// Tests of other modules may stand in for the whole opponent's turn (a stand-in that calls OpponentsTurn plays
// the real turn); an empty function restores it.
using OpponentTurnStandIn = std::function<void()>;
void SetOpponentTurnStandIn(OpponentTurnStandIn standIn);
void PlayOpponentTurn();
void ParseOLCardStr(const QString& code);

// Carrying a plan out.
void ExecuteOpponentSequence();
void ReExpandSingletons();
void MoveScenarioToMeld(int step);
void RemoveScenarioFromOpponent(int step);
void OpponentDiscard();
