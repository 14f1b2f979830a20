// The panels beside the mat as the table's redraw calls them: the banners, the scoresheet's width and the rules
// panel (their drawing belongs to the scoresheet and the round's rules).
#include "game/gamectrl.h"
#include "game/scoring/scoresheet.h"
#include "platform/picturebox.h"
#include "prefs/prefs.h"
#include "ui/mainwindow.h"

void CheckScoremasts() {
    // not built yet: the caption and the banners' drawing; the banners are shown
    if (MainForm* f = MainWindow())
        for (PictureBox* banner : f->picBanner) banner->show();
}

void CheckScoresheetWidth(int) {
    // not built yet
}

void ShowRules() {
    // not built yet: the rules panel's drawing; the panel is shown unless it is switched off
    if (MainForm* f = MainWindow()) f->picRules->setVisible(!prefs.NoRulesPanel);
}
