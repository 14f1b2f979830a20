#pragma once
// The table layout: card size and the places of the table's boxes, the window's size and position, the master
// font and the side panels. All box positions are pixels of the main window's client surface; the window's own
// bounds are kept here in pixels of its outer frame (twips at the boundary: 15 to the pixel).
#include <QString>

#include "table/layoutstate.h"
#include "table/background.h"  // DrawBackground, which every clearing box uses

class PictureBox;
class QFont;
class QWidget;

// ---- Card size and table geometry ----
// The size step of a card size: 1 below 90, 2 at 90, 3 above.
int CardSizeCode(int size);
// Rescales the fonts, the status bar and the banners by the steps between two card sizes and lays out the table.
void CheckCardBounds(int newCode, int oldCode);
// Places every box of the table for the window, the card size and the toolbar.
void AdjustTableLayout();
// Picks a card size for the window's height by the "When Resizing Main Window" preference.
void AutoSizeCards();
// After a resize by the user: the minimum window, the fitting card sizes, the custom size.
void CheckResizeOK();
// Whether the master font can be drawn at the size or smaller when half of it is asked for.
bool CanShrinkNames(double size);
// The font that question is asked about: the scoresheet's (the application's without a window), in the master
// font's face when one is set; and the font it starts from, before the face.
QFont ShrinkNamesFont();
QFont ShrinkNamesBaseFont();

// ---- Window size and position ----
void SetTaskBarAdjust();
double RealScreenWidth();   // twips
double RealScreenHeight();  // twips
// The screen in pixels.
int ScreenWidthPixels();
int ScreenHeightPixels();
double SetScreenRes();
void SwitchToRes640();
void SwitchToRes800();
void SwitchToRes1024();
void SwitchToRes1280();
void SwitchToResCustom();
void SwitchToResMax();
void CheckWindowBounds(int width, int height);
void CheckWindowSizeSetting();
void SetmenuresCustomCaption();
// The main window's resize handling for a change of size or state not of the program's own doing.
void ResizeWindow(int newState);
// 1 saves the window's bounds; any other mode moves the window back to them.
void WindowPosition(int mode);
// Brings the main window back from the tray or the minimised state.
void RaiseMain();
// The left edge at which a window of the given width stands centred over the table: in screen twips when
// scale (twips per pixel) is above 1, else in pixels from the main window's outer left edge; 0 while minimised.
int TableCenter(int width, double scale);
// The main window's outer bounds in pixels and its state (0 normal, 1 minimised, 2 maximised).
int MainOuterWidth();
int MainOuterHeight();
int MainOuterLeft();
int MainOuterTop();
int MainWindowState();
// Moves and sizes the main window's outer frame (pixels); the model alone without a main window.
void MoveMainWindow(int left, int top, int width, int height);
void SetMainWindowState(int state);

// ---- Master font and side panels ----
QString PreferredMasterFont(const QString& given);
void SetMasterFont();
void PositionScoresheet();
void ShowLabels(bool visible);
void SetControl2D(QWidget& control);

// ---- Clearing and full redraw ----
void ClearDeckBox();
void ClearMeldArea(bool refresh);
void ClearMain();
void ClearScoresheet();
// 800 the whole window; 803 the table boxes only.
void ClearDisplay(int mode);
void RedrawDisplay();
// The main window is on a screen of this device pixel ratio: when the pictures were made at another, the holders
// take it and the card strip, the button art and the effect pictures are made again from their files at it, and
// the display is redrawn.
void MatchScreenRatio(qreal ratio);

void LoadCustomCard();
void ShowButtons(int mode);
