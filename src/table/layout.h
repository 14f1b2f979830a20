#pragma once
// The table layout: card size and the places of the table's boxes, the window's size and position, the master
// font and the side panels. All box positions are pixels of the main window's client surface; the window's own
// bounds are kept here in pixels of its outer frame (twips at the boundary: 15 to the pixel).
#include <QString>

#include "table/background.h"  // DrawBackground, which every clearing box uses

class PictureBox;
class QFont;
class QWidget;

struct LayoutState {
    bool DisplayFrozen = false;  // clear, redraw and re-layout return at once
    bool Resizing = false;       // the program itself moves or resizes the main window
    int CurrentRes = 480;        // 480/600/768/1024 presets, the custom height, -1 maximised
    int MainLeftBeforeMax = 0;
    bool DesignResizable = true;  // the card design has layouts for sizes 1, 3 and 4
    // Window-size flags; at most one set.
    bool Res640 = false, Res800 = false, Res1024 = false, Res1280 = false, ResCustom = false;
    bool ResUserSized = false;
    bool ResSwitchPending = false;  // a preset is being applied
    QString CustomSizeCaption = QStringLiteral("Custom Size");
    // Card cell width and card image size in pixels.
    int CardSize = 72, CardHeight = 96, CardWidth = 71;
    // The status bar's height before rounding (0 until the first card bounds).
    double StatusBarHeight = 0;
    // Master font.
    QString MasterFontName = QStringLiteral("DejaVu Sans");
    float MasterFontSize = 8.25f;
    int MaxScreenRes = 1280;  // usable screen width in pixels
    // The main window's outer bounds in pixels and its state (0 normal, 1 minimised, 2 maximised). While a main
    // window exists these follow it; without one (tests of the rules) they are the window's model.
    int mainWidth = 640, mainHeight = 480, mainLeft = 0, mainTop = 0;
    bool mainMaximised = false;
    int screenHeight = 0;  // screen height in pixels; 0 = the primary screen's
    int screenWidth = 0;   // screen width in pixels; 0 = the primary screen's
    int freeWidth = 0, freeHeight = 0;  // the area the taskbar leaves free; 0 = the platform's
    int LastWindowState = 0;     // the state seen by the last resize event
    int RestoreWindowState = 0;  // the last state other than minimised
    // Remembered between calls: the state of the last completed resize, and the saved bounds (twips).
    int resizePrevState = 0;
    int savedLeft = 0, savedWidth = 0, savedTop = 0, savedHeight = 0;
    int TaskbarWidth = 0, TaskbarHeight = 0;  // twips
    double ResScale = 1;
};
extern LayoutState layout;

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

void LoadCustomCard();
void ShowButtons(int mode);
