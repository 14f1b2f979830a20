#pragma once
// The state of the module of animation.h, apart from its procedures.
#include <QImage>
#include <QRgb>
#include <QtGlobal>
#include <array>

struct FloatCardState {
    // The floating card as the rules see it; parked at Left -300 while idle.
    bool Visible = false;
    int Left = -300, Top = 0, Width = 71, Height = 96;
    bool DragInProgress = false;   // the player drags a card picture
    bool StockCardLifted = false;  // the press on the stock lifted its top card
    bool OppFlipped = false;       // the opponent's cards are being turned over
    bool CardsReturning = false;   // the next sweep to the stock is skipped (set when automatic play ends)
    // The flight.
    bool FloatBusy = false;        // a flight runs
    int FlipCount = 1;             // cards of the stack the flip reveals
    int FlipCard = 999;            // the card revealed at the stack's left (999 a back)
    int FramesDrawn = 0;           // frames the last flight drew
    std::array<QRgb, 12> CornerColours{};  // corner c (0..3) pixel j (0..2) at c * 3 + j
    QImage Picture;                // the card's whole picture: rows a cropped box gets back when it grows
    // The hand slide.
    bool SlideActive = false;      // the hand parts around the carried card
    int SlideDragSlot = -998;      // the slot taken out of the row; -998 the card comes from outside the hand
    int SlideInsertSlot = 0;       // the card lies after the cards up to this slot (0 or -1: before slot 1)
    int SlideState = 0;            // -1 once the card was clear of the row
    bool SlideLeftArea = false;    // the card was clear of the row at the last composition
    int SlidePreparedSlot = -998;  // the drag slot of a composition waiting to be copied; -998 none
    int SlideLastX = 0;            // the card's x in the row when the row was copied last
    int SlideFloatAreaX = 0;       // the card's x in the row in the current composition
    int SlideDirection = 1;        // 1 moving right or standing, -1 moving left
    int SlideFloatX = 0, SlideFloatY = 0;  // where SuperSlideApply places the card
    int SlideFloatHeight = 96;     // the height the slide leaves the card (its rows above the hand box)
    int SlideFloatInside = 0;      // 1 when the card's top edge is inside the hand box
    bool SlideFloatBehind = false; // the card is sent behind the other controls
    std::array<QRgb, 12> SlideCornerColours{};
};
extern FloatCardState floatCard;
