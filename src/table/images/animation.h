#pragma once
#include <QtGlobal>
// The floating card that carries moving cards above the table, until card animation is built.

void FloatCardToDeck(bool showFace);
void FloatCardToPlayer(int card, int slot);
void FloatCardToOpponent(int card, int slot, bool flag);
void SetFlipInfo(int count, int kind, int card);
void MoveFloatCard(int speedDivisor, bool flip, int x, int y);
void HideFloatCard();
void ReturnCardsToStock();

// The floating card and the hand slide as the player's moves use them.
struct FloatCardState {
    bool Visible = false;
    int Left = 0, Top = 0;
    bool SlideActive = false;   // the hand parts around a carried card
    int SlideInsertSlot = 0;    // slot after which the gap stands; negative before the first card
    int SlideDragSlot = 0;
    bool DragInProgress = false;
    bool StockCardLifted = false;
    bool OppFlipped = false;    // the opponent's cards are being turned over
};
extern FloatCardState floatCard;
void FloatCardToDiscard(int n);
void ReturnFloatCardToPlayer();
void SuperSlideInit(int left, int dragSlot, int insertSlot, bool flag);
void SuperSlidePrepare(int slot, int left, int top);
void SuperSlideApply(int selector, bool moveCard);
// Slides the stock box to a new place and redraws it there.
void SlideDeckBox(int x, int y);
// Samples the table under the four rounded corners of a card placed at (left, top) (TrueCorners only), and
// paints the sampled colours into the floating card's corners.
void GetFloatCorners(int left, int top, int width, int height);
void SetFloatCorners(bool useSaved);
// Shows the floating card or hides it.
void ShowFloatCard(bool visible);
// Draws a card on the floating card with a raster code (999: the back in use).
void ShowFloatCard(quint32 rop, int card);
// Slides the hand's suit stagger to percent (0 flat, 100 full) over the normal flight time.
void SlideStagger(int percent);
// With a right button held during a drag: lets the slide pop the carried card.
void SuperSlideCheckPop();
