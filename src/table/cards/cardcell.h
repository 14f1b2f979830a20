#pragma once
// Card cell drawing: every card on the table is a copy of its cell of the card-image strip (Icons().CardImages),
// plain, inverted or tinted, with rounded corners when TrueCorners is on. Target boxes are told apart by their
// object names ("PlayerArea", "OpponentArea", "DeckBox", "DiscardArea", "Table", "MeldArea", "picFloatCard").
// None of these refreshes its target: the caller does when its drawing is complete.
#include <QtGlobal>

class PictureBox;

// Sets carddisp.ImageSrcX / ImageSrcY to the top-left of the card's strip cell.
void SetImageCoords(int code);
// Copies width x height from (srcX, srcY) of the strip to (x, y) of the target; rop SRCCOPY (plain) or
// NOTSRCCOPY (selected: inverted, or tinted with CardHiliteColor when that is not 0).
void CrdBlt(PictureBox& target, int x, int y, int width, int height, int srcX, int srcY, quint32 rop);
// Restores a rectangle of a box to its background: its effect picture when that effect is on, else the colour.
void BoxClear(PictureBox& target, double x, double y, double width, double height, int colour);
// The one-pixel black outline of a card-sized picture, and its rounded corners (in the colour) with TrueCorners.
void TrimCard(PictureBox& target, int width, int height, int colour);
// Makes sure a corner language is chosen and redraws the strip's aces and court cards for it.
void SetCardCorners();
