#pragma once
// The state of the module of scoresheet.h, apart from its procedures.
#include <QString>

#include "game/scoring/scoringstate.h"
#include "platform/canvas.h"

struct ScoresheetState {
    int ScoresheetLabelWidth = 0;  // the label column at the left edge ("GB", "SB", "BB")
    int ScoresheetCellWidth = 0;   // one score cell
    QString SheetFontName;         // the main window's font, which the sheet's labels keep
    // What was composed last, for the tests of the rules (the window paints the same); see ScoresheetItems.
    QList<CanvasItem> Sheet;
    bool SheetPending = false;  // composed without its items (no window): Sheet is empty until asked for
    QList<CanvasItem> Banners[2];
    int sheetRows = 0;     // round rows drawn by the last redraw
    int sheetTotalsY = 0;  // the top of the totals block of the last redraw
    bool scoresPublished = false;  // the last redraw published the running game scores
};
extern ScoresheetState scoresheet;
