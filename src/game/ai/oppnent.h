#pragma once
// The computer opponent: its turn, the card grid and card worth, the meld search and planner with the Master
// combinations, the discard choice, and the execution of a plan on the table.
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
// The effects of a replayable discard choice on the random generator and the side statistics, as if made again.
void ReplayDiscardChoice(const DiscardChoiceTrace& trace);
// Its draws alone.
void ReplayDiscardDraws();

// The Master search's passes that withhold a card: a pass whose combination did not use that card when nothing
// was withheld finds the same plan again, and that plan can never beat the bound it had to beat then (the
// withheld points only add to it). Such a pass is not searched again; only its discard choice's effects are
// replayed. The last pass of a search always runs, so the search leaves everything as it did.
class WithheldPasses {
public:
    void Reset();
    // After the search of combination p with nothing withheld, then after its discard choice.
    void Searched(int p);
    void Discarded(int p, int callsBefore);
    bool CanSkip(int p, int slot) const;
    // True when the skipped pass's choice made draws.
    bool Skip(int p) const;

private:
    static constexpr int kCombos = 101;
    std::array<std::bitset<71>, kCombos> stays{};  // slots still holding their card after the search
    std::array<DiscardChoiceTrace, kCombos> traces{};
    std::array<bool, kCombos> chose{};
    std::array<bool, kCombos> recorded{};
};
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
