#pragma once
// Loading the card images for the table: the card geometry for a new size, the strip rebuilt through the card
// maker, the back in use put into its cell (a design back or the user's own picture), and whether a design has
// layouts for every card size. LoadCustomCard is declared with the layout (table/layout.h).
#include <QString>

// Rebuilds the strip at that card size (58, 72, 90, 112) and resets the measures that follow the card size; the
// layout file serves the error report.
void LoadCardImages(int size, const QString& layoutFile);
// Sets layout.DesignResizable: the design has layout files for sizes 1, 3 and 4.
void CheckDeckmoreCards(const QString& design);
