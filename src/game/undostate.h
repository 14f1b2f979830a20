#pragma once
// The state of the module of undo.h, apart from its procedures.
#include <vector>

#include "game/gamestate.h"
#include "platform/checked.h"

// 259 words, 0 to 258 (word 0 unused).
using UndoSnapshot = Checked<int, 0, 258>;

// The display values a snapshot carries besides the game state.
struct SnapshotExtras {
    int SplitSlot = -999;
    int MeldAreaWidth = 0;
    int TurnActionCount = 0;
    int ScenarioLength = 0;
    int HintCard = 0;  // the tinted card (the one just drawn, or a hint's), 0 none
};

// The "Undo &Last Action" menu item is enabled exactly while UndoCount is above 0.
struct UndoState {
    std::vector<UndoSnapshot> UndoStack = std::vector<UndoSnapshot>(6);  // slots 0 to 5 at start
    int UndoCount = 0;
    UndoSnapshot OppUndoSnapshot;
};
extern UndoState undo;
