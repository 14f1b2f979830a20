#pragma once
// The computer opponent: its turn, the card grid and card worth, the meld search and planner with the Master
// combinations, the discard choice, and the execution of a plan on the table.
#include <QString>

#include <array>
#include <bitset>
#include <functional>

#include "game/ai/oppnentstate.h"
#include "game/upcalls.h"
#include "platform/checked.h"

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
