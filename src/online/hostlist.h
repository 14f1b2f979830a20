#pragma once
// The forum host list: the announcements of one listing (at most 100), drawn into the online window's log box,
// where a click selects the host to connect to.
#include <QString>

#include "online/hostliststate.h"

// Adds one listed announcement, or drops it when its name is not an announcement of this game.
void HostListAdd(const QString& fileName, bool flag);
// Redraws the log box from the list and sets the buttons.
void HostListDisplay();
// Selects or deselects the row under a mouse release at y (pixels of the log box) and redraws.
void HostListSelect(double y);
// Empties the rows.
void ClearHostList();
// The end of a listing: the default selection, the pointer, the drawing and the buttons.
void ShowHostList();
