#pragma once
// The table layout: the window-size presets, the card bounds, clear and redraw, the status-bar buttons.
#include <QString>

class PictureBox;

struct LayoutState {
    bool DisplayFrozen = false;  // clear, redraw and re-layout return at once
    bool Resizing = false;       // re-entrancy guard of the window resize
    int CurrentRes = 480;        // 480/600/768/1024 presets, the custom height, -1 maximised
    int MainLeftBeforeMax = 0;
    bool DesignResizable = true;  // the card design has layouts for sizes 1, 3 and 4
    // Window-size flags; at most one set.
    bool Res640 = false, Res800 = false, Res1024 = false, Res1280 = false, ResCustom = false;
    bool ResUserSized = false;
    QString CustomSizeCaption = QStringLiteral("Custom Size");
    // Card cell width and card image size in pixels.
    int CardSize = 72, CardHeight = 96, CardWidth = 71;
    // Master font.
    QString MasterFontName = QStringLiteral("DejaVu Sans");
    float MasterFontSize = 8.25f;
    int MaxScreenRes = 1280;  // usable screen width in pixels
    // The main window's outer size and left edge in pixels, and whether it is maximised.
    int mainWidth = 640, mainHeight = 480, mainLeft = 0;
    bool mainMaximised = false;
    int screenHeight = 0;  // screen height in pixels; 0 = the primary screen's
};
extern LayoutState layout;

// Window presets: each sets its flag (clearing the others), the card-size fit flags for the preset, loads
// smaller cards when the size in force no longer fits, sizes the window and sets CurrentRes.
void SwitchToRes640();
void SwitchToRes800();
void SwitchToRes1024();
void SwitchToRes1280();
void SwitchToResCustom();
void SwitchToResMax();
void SetmenuresCustomCaption();
// Puts the user's own back picture, trimmed to a card, into the strip's cell of the back in use.
void LoadCustomCard();
// The size step of a card size: 1 below 90, 2 at 90, 3 above.
int CardSizeCode(int size);
// Rescales the fonts, the status bar and the banners by the steps between two card sizes.
void CheckCardBounds(int newCode, int oldCode);
// Tiles a background picture into a rectangle of a box, in phase with the box's effect origin.
void DrawBackground(PictureBox& target, int x, int y, int width, int height, PictureBox& source);
void ClearDisplay(int mode);
void RedrawDisplay();
void ShowButtons(int mode);
void SetMasterFont();
// The usable screen height in twips (less the taskbar).
double RealScreenHeight();
// The screen height in pixels.
int ScreenHeightPixels();

// The left edge at which a window of the given width stands centred over the table: in screen twips when
// scale (twips per pixel) is above 1, else in the main window's pixels; 0 while the main window is minimised.
int TableCenter(int width, int scale);
// Brings the main window back from the tray or the minimised state.
void RaiseMain();
