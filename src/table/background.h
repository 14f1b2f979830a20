#pragma once
// Table backgrounds: the table effect picture tiled over the main window and the boxes outside the mat, the mat
// effect picture over the mat and the boxes on it, each in phase with its surface so that no box shows a seam;
// plain colours while an effect is off. The pictures are held by the hidden boxes Icons().picBackground and
// Icons().picTableCloth.
class PictureBox;

#include "table/backgroundstate.h"

// 800 or 803; the window's new size in pixels, or -1, -1 for the size it has.
void CheckMainEffect(int mode, int width, int height);
void CheckTableEffect();
// Tiles a background picture into a rectangle of a box, in phase with the box's effect origin.
void DrawBackground(PictureBox& target, int x, int y, int width, int height, PictureBox& source);
void DrawBackgroundMain(int x, int y, int width, int height);
void DrawBackgroundTable(int x, int y, int width, int height);
// The strip behind a visible toolbar in the button-face colour; gives the toolbar's width (docked at the left)
// or height (on top), else 0.
void PaintToolbarStrip(int& L, int& T);
