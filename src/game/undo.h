#pragma once
// Undo within the player's turn: a base snapshot taken when the action phase begins and a stack of up to 30
// snapshots pushed before each meld or lay-off; one separate snapshot of the opponent side for the engine's
// trials on the live state. Snapshots live in memory only.
#include <vector>

#include "game/undostate.h"
#include "game/gamestate.h"
#include "platform/checked.h"

inline constexpr int MaxUndoPushes = 30;

// Pure forms on a given state: seat 100 the player's side, 5 the opponent's.
UndoSnapshot SaveSnapshot(const GameState& g, int seat, const SnapshotExtras& extras);
// The same into a held snapshot (left as it was when the snapshot fails).
void SaveSnapshotInto(UndoSnapshot& to, const GameState& g, int seat, const SnapshotExtras& extras);
void RestoreSnapshot(GameState& g, const UndoSnapshot& s, int seat, SnapshotExtras& extras);
// The card a snapshot holds in a hand slot (0 past its last slot): what restoring it would put there.
int SnapshotHandCard(const UndoSnapshot& s, int slot);
// The number of hand slots a snapshot holds.
int SnapshotSlots(const UndoSnapshot& s);

// With no meld left on the table the knock is taken back (Knocker and KnockMeldCount to 0); true when so.
bool TakeBackKnockWithoutMelds(GameState& g);

// The operations of BackupGameStatus; the first four on the player's seat, the last two on the opponent's.
enum BackupOperation : int {
    bgBase = 1,            // the turn's base snapshot into slot 0; the stack emptied
    bgPush = 2,            // a snapshot pushed (none past MaxUndoPushes)
    bgUndoTurn = 3,        // slot 0 restored; the stack emptied
    bgUndoAction = 4,      // the last pushed snapshot restored and dropped
    bgSaveOpponent = 1,    // the opponent side into its own snapshot
    bgRestoreOpponent = 3, // and back from it
};
void BackupGameStatus(int seat, int operation);

// The question before the lead goes back to the opponent after it declined the first up-card; true for Yes.
bool ConfirmRevertLead();

// Undo of the player's actions: 0 the whole turn, otherwise the last action.
void UndoPlayer(int count);
