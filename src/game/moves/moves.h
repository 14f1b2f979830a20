#pragma once
// The player's moves on the table: selection of hand cards, taking from the stock or the pile, meld validation,
// melds and lay-offs, the discard, and the turn's action list with its move text.
#include <QString>

#include "game/moves/movesstate.h"
#include "game/upcalls.h"
#include "platform/checked.h"

// Selection of hand cards.
void PlayerHilite(int slot);
// The table takes drops and clicks while cards are selected or the opponent has knocked.
void UpdateTableEnabled();
void AutoHilite();
void RemovePlayer(int slot);

// Drawing from the stock and taking the discard.
void MouseOnDeck(int button, int x, int y);
void DeckToPlayer();
bool MouseOnDiscard(int button, int x, int y);
void DiscardToPlayer();

// Meld validation.
void PreparePlayerMeld();
void SortTestMeld();
bool MeldValid(const int& meldIndex);

// Laying melds and laying off.
void MouseOnMeld(int button, double x, double y);
void MouseOnNewMeld(int button, double x, double y);
void TableMouseUp(int button, double x, double y);
void AutoMeld();
void PlayerToMeld(int target);
void TransferMelded(int firstPosition);

// After the knock: the opponent lays its cards off onto the knocker's melds.
void OpponentLayoffSequence();

// Some meld on the table holds fewer than three cards (not only the last one: three selected cards may start a
// new meld beside an unfinished one).
bool ShortMeldOnTable();

// Discard, knock and going out.
void PlayerDiscard();
bool RevertDiscard();
// The lead goes back to the opponent, which declined the first up-card: the pointer to the stock, the peer told,
// the opponent's turn.
void RevertLead();

// The turn action list and its move text.
void BuildOnlineMeldRec(int kind, int points);
void AppendTurnAction(int code, int card = 0);
QString BuildMoveText();
