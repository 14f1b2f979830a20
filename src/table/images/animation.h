#pragma once
// The floating card: one picture above the table's boxes that carries every card that moves (dragged or flown).
// Its place and size live here, so the rules run without a window; with one, picFloatCard follows them.
// Flights run inside their caller on the shared stopwatch (ElapsedTime), sleeping in the event loop between
// frames; the hand slide composes the player's row around the card off-screen (Icons().PlayerSuperSlideArea).
// All positions are pixels of the main window's client area.
#include <QImage>
#include <QRgb>
#include <QtGlobal>

#include <array>

#include "table/images/animationstate.h"

// ---- The floating card ----
// Suppressed: no drag and NoAnimation, or a drag and NoCardDrag.
bool FloatSuppressed();
// Shows the floating card where it stands, or hides it (without parking it).
void ShowFloatCard(bool visible);
// Draws a card at (0, 0): a face always plain; 999 the back in use with rop (SRCCOPY or NOTSRCCOPY).
void ShowFloatCard(quint32 rop, int card);
// A card of the player's hand (selected: inverted); card -1 the selected cards as a column.
void ShowPlayerFloatCard(int card, int slot);
// The pile's top card.
void ShowDiscardFloatArray(int first);
void PositionFloatCard(double x, double y);
// Back to idle: hidden, parked, one card in size, cleared; ends a hand slide.
void HideFloatCard();
void HideTempFloat();
// Samples the colours under the card's twelve outer corner pixels for a card of that size at (x, y).
void GetFloatCorners(int x, int y, int width, int height);
// Paints the sampled corners; force bypasses the suppression rule.
void SetFloatCorners(bool force);

// ---- The flight ----
// The base flight time for AnimationRate (100 .. 1000 ms; 0 outside 1..8).
int NormalFightTime();
void SetFlipInfo(int count, int kind, int card);
void FlipFloat();
// Flies the floating card to (x, y): mode 0 the base time, 1 scaled by the distance, 2 half of mode 1,
// 3 like 1 (a third of the base time with ConstantSpeed); flip turns it over on the way.
void MoveFloatCard(int mode, bool flip, int x, int y);

// ---- Flights between table places ----
void FloatCardToDeck(bool faceUp);
void FloatCardToDiscard(int first);
void FloatCardToOpponent(int card, int slot, bool extra);
void FloatCardToPlayer(int card, int slot);
// The carried card flies back to its slot (DragSlot).
void ReturnFloatCardToPlayer();
// The opponent's hand turns face up in place, sorted.
void FlipOpponent();
// Slides the stock box to a new place and redraws it there.
void SlideDeckBox(int x, int y);
// The dealt row: its picture onto the floating card laid over the player's row, the hand box hidden; then
// the row redrawn on the floating card as a back at each slot.
void PlayerRowToFloat();
void FloatRowOfBacks();

// ---- The return of the cards to the stock ----
void ReturnCardsToStock();
// Slides the hand's suit stagger to target (0 flat, otherwise full) over half the base flight time.
void SlideStagger(int target);

// ---- The hand slide ----
void SuperSlideInit(int startX, int dragSlot, int insertSlot, bool flag);
// Recomputes the insertion slot for the card at (x, y) (-998, -998: where it stands) and composes the row.
void SuperSlidePrepare(int dragSlot, int x, int y);
// Copies the composition into the hand (803 the changed strip only); move places and stacks the card.
void SuperSlideApply(int mode, bool move);
void SuperSlideCheckPop();
void SuperSlideEnd();
// The card wholly above or below the hand row.
bool SuperSlideFloatIsClear();
// Sends the card behind the other controls (1) or brings it to the front (0).
void SuperSlideXorderSet(int which);
