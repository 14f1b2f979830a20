#pragma once
// The table input's shared busy flags, and the menu switches the game sets (until the menus are built).
#include "game/moves/tableinputstate.h"
#include "shell/pointers.h"  // SetMousePointer
#include "ui/menus.h"         // StartMenusEnabled, ClearMustWait
