#pragma once
// The status bar along the window's bottom edge: its cells (the Stock field, the message field, the block of
// square buttons, the counters), the button art recoloured to the bar, what every cell shows for the game's
// state, the hover highlight with its tip, and the automatic-play controls. Every cell is addressed by a
// status id: 1..6 buttons, 10/11/111 the message field, 13..18 counters and fields, 131..181 their blank forms,
// 995..999 the wide buttons over the button block.
#include <QString>
#include <QStringList>

#include <array>

#include "table/statusbarstate.h"

// ---- Cells and art ----
void SetButtonPositions();
// One cell: style 0 button face, 1 wide raised button, 2 pressed button, 4 text field, 5 wide pressed button,
// 41 heard words with a highlighted tail; mode 800 filled, any other outlined.
void ShowPressLabel(int style, int x1, int x2, int y1, int y2, int colour, int mode, const QString& text);
void LoadButtons();
void ColorButtons();
void ClearStatusBar();
// The file of the button art.
QString ButtonArtFile();

// ---- Fields, buttons and counters ----
// The status ids of DrawButtonDown and DrawButtonUp: the buttons 1 to 6, the fields and the wide buttons.
enum StatusId : int {
    sidAssist = 1,        // the Assist button
    sidHint = 2,          // the Hint button (AutoStep: pause or step)
    sidUndo = 3,          // the Undo button (automatic play: stop)
    sidStagger = 4,       // the stagger / align button (automatic play: slower)
    sidSort = 5,          // the sort button (automatic play: faster)
    sidSixth = 6,         // the chat or host-waiting button (six buttons only)
    sidPrompt = 10,       // the message field: the prompt
    sidNotice = 11,       // the message field: a refusal or notice
    sidHeard = 111,       // the message field: heard words
    sidHand = 13,         // the Hand counter
    sidHandBlank = 131,   // the Hand counter, blank
    sidDead = 14,         // the Dead counter
    sidDeadBlank = 141,   // the Dead counter, blank
    sidStock = 15,        // the Stock field
    sidRound = 16,        // the Round counter
    sidTurn = 17,         // the Turn counter
    sidTurnBlank = 171,   // the Turn counter, blank (Turn:1)
    sidKnock = 18,        // the Knock counter
    sidKnockBlank = 181,  // the Knock counter, blank
    sidCut = 995,         // the wide cut button
    sidStopping = 997,    // the wide button after a stop request
    sidDeal = 998,        // the wide start button
    sidStop = 999,        // the wide stop or tutorial button
};
void DrawButtonDown(int id);
void DrawButtonUp(int id);
// 0 the whole button block and the Stock field; 1, 2, 3 only button 4, 5 or 6.
void ShowButtons(int which);
void RedrawStatusBar(bool clear);
void RedrawCounters();
void ClearCounters();
void DisplayGameCounter();
// The "Hand:" and "Dead:" counters, unless no hand is dealt.
void ShowPlayerHandCounts();
void SetCanUndo(bool on);
void ShowStartButton(bool announce);
// Text printed straight onto the bar at (x, y), and the bar's refresh.
void PrintOnStatusBar(const QString& text, int x, int y);
void RefreshStatusBar();
// The width of a text in the bar's font (0 without a bar), and the font's underline.
double StatusBarTextWidth(const QString& text);
void UnderlineStatusBar(bool on);
void EnableStatusBar(bool on);

// ---- Hover, tips and automatic-play controls ----
void ButtonHilite(int delay, int button);
void ClearButtonHilite();
void ShowButtonDesc();
void HidePicTip();
// The button block cleared to the bar's background (from the first button to the round counter).
void ClearButtonBlock();
// Automatic play puts the pointer on the bar: x pixels from its left edge, half a button down.
void PointerOntoStatusBar(double x);
// Moves the pointer onto button 1 or 2 of the bar.
void PointerToButton(int button);
// Sets up the popup menu for a card of the player's hand, or -1.
void PreparemenuPopup(int card);
// The tip of the highlighted button as ShowButtonDesc would show it; "" none.
QString ButtonDescText();
