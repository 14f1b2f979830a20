#pragma once
// Round and turn control: the play status, the rule queries, the deal, who starts, the cut and the prompts.
#include "game/gamestate.h"
#include "game/upcalls.h"
#include "prefs/prefs.h"

// Rule queries (these two inline: the card worth asks them for every card it scores).
inline bool AceCanBeHigh() { return prefs.AceCanMeldHigh; }
inline bool AceCanBeLow() { return true; }
int GetDealSize();
int GetStockSize();
// Fixes KnockLevel for the round (Oklahoma before Must Gin) and clears FirstDiscardPending.
void SetKnockLevel();

// The prompt text of a code outside automatic play.
QString StatusPromptText(int code);

// Who starts: seat 100 or 5 (0 when the finished-games file cannot be read).
int WhoStartsGame(int gameNo);
void ShowStarter(int seat);
void CheckOpponentWantsDiscard();
void CheckPlayerWantsDiscard();

// Starting and dealing a round.
void ClickButtonToStart();
void StartRound(bool fromStartup);
// mode 800: the whole game again; any other: the same round again with one more redeal.
void InitiateRedeal(int mode, bool keepDeck);
void NewDeal();
// Starts the whole game again dealt from the seed, as the game of that seed was: the scoresheet cleared, the
// deal started without waiting for the Start button.
void ReplicateGame(double seed);
void DealCards();

// The cut for the deal.
// Runs the cut; the deck dealt afterwards is the one seedAtStart gives (a fresh one for -1).
void CutForDeal(double seedAtStart);
void PlayerCutStock(int depth);
void OpponentCutStock(int depth);
void PlayerCutReturn(int card);
void OpponentCutReturn(int card);
