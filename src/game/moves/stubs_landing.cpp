// not built yet: the bodies of the player's moves land in the next commits.
#include "game/moves/moves.h"

MovesState moves;

// Leaves the selection flags and their count untouched.
void PlayerHilite(int) {}
void AutoHilite() {}
void CheckPlayerHiliteCount() {}
// Slots start at 1, so 0 reads as a card that is not in the hand.
int PlayerSeq(int) { return 0; }
void RemovePlayer(int) {}
void MouseOnDeck(int, int, int) {}
void DeckToPlayer() {}
// False reads as a refused take; hand and pile stay as they were.
bool MouseOnDiscard(int, int, int) { return false; }
void DiscardToPlayer() {}
void PreparePlayerMeld() {}
void SortTestMeld() {}
// Turns down whatever test meld it is asked about.
bool MeldValid(const int&) { return false; }
void MouseOnMeld(int, double, double) {}
void MouseOnNewMeld(int, double, double) {}
void TableMouseUp(int, double, double) {}
void AutoMeld() {}
void PlayerToMeld(int) {}
void TransferMelded(int) {}
void PlayerDiscard() {}
bool RevertDiscard() { return false; }
void BuildOnlineMeldRec(int, int) {}
void AppendTurnAction(int, int) {}
QString BuildMoveText() { return {}; }
void TransmitPlayerActions() {}
