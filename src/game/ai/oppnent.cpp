// not built yet: the bodies land in the next commits.
#include "game/ai/oppnent.h"

OppnentState oppnent;

int InitMeldabilityTest(int, int) { return 0; }
int GetOppCardWorth(int, int) { return 0; }
bool BuildOpponentScenario() { return false; }
void SeekScenarioRuns(int, int) {}
void SeekScenarioSameValues() {}
void SeekScenarioSingles() {}
bool ValidTestRun(int, int) { return false; }
bool A23_OK(int) { return true; }
void SeekMeldCombos() {}
bool CandidateCollide(int, int) { return false; }
void ProcessOKCombo(int) {}
int SelectOppDiscard() { return 0; }
int HighestOpponentCard() { return 0; }
void SeekScenarioDiscard() {}
bool OpponentTakeCard() { return false; }
void DiscardToOpponent() {}
void HiliteDiscard(int) {}
int LastOpponentLive() { return 0; }
void OpponentsTurn() {}
void PlayOpponentTurn() {}
void ParseOLCardStr(const QString&) {}
void ExecuteOpponentSequence() {}
void ReExpandSingletons() {}
void MoveScenarioToMeld(int) {}
void RemoveScenarioFromOpponent(int) {}
void OpponentDiscard() {}
