#pragma once
// The procedures of the rules that the lower modules call (the table, the status bar, the message box): a
// discard on the pile ends the turn or the round and goes to the peer, the hand's selection and sorting as the
// display changes the hand, the prompt of the play status, the status bar's questions, the hand's points and the
// scoresheet's composition. Declared here and nowhere else, so that a lower module depends on these names alone
// and never on the rules' own headers; each is defined in its module (named beside it), whose header includes
// this one. scripts/check-rules keeps the list short (UPWARD_CALLS).
struct Canvas;

// ai/oppnent: the opponent's turn.
void OpponentsTurn();
// endround
void EndRound();
// moves/moves: the turn's action list to the peer.
void TransmitPlayerActions();
// moves/selection: the count of the hand's selected cards; the slot of the card's rank in the hand (0 none).
void CheckPlayerHiliteCount();
int PlayerSeq(int card);
// cardctrl: 800 sorts the player's hand by the sort mode in force; 803 keeps the order and only compacts it.
void SortPlayer(int selector);
void SortOpponent();
// gamectrl: shows the status-bar prompt of code; during automatic play a code without its own text becomes 901
// or 902 in the caller's variable.
void ShowStatusDisplay(int& code);
void ShowStatusDisplay(const int& code);
// gamectrl: the round counts double (Hollywood doubling, the spade upcard); who starts the round (seat 100 or 5).
bool HollywoodDouble();
bool SpadeDouble();
int WhoStartsRound(int roundNo);
// turnfiles: every turn of the round is kept on disk.
bool SavingTurns();
// scoring/scoresheet: the hand's points into PlayerDeadwood, then the counters; the sheet composed on the
// canvas, or given back as composed last from the same inputs.
void ShowPointsInHand();
void ComposeOrKeepScoresheet(Canvas& sheet);
