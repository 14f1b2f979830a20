#pragma once
// The table input's shared busy flags, and which table boxes take input.
#include "game/moves/tableinputstate.h"
#include "shell/pointers.h"  // SetMousePointer
#include "ui/menus.h"         // StartMenusEnabled, ClearMustWait
