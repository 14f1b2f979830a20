#pragma once
// Table layout services the shell needs before the table layout is built.
#include <QString>

struct TableLayoutState {
    QString MasterFontName = QStringLiteral("Tahoma");  // the master font of the table's texts
    double MasterFontSize = 8.25;
};
extern TableLayoutState tableLayout;  // not built yet: the table layout

// The left edge at which a window of the given width stands centred over the table: in screen twips when
// scale (twips per pixel) is above 1, else in the main window's pixels; 0 while the main window is minimised.
int TableCenter(int width, int scale);
// Brings the main window back from the tray or the minimised state.
void RaiseMain();
