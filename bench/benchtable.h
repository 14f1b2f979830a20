#pragma once
// A dealt table in the main window at a card size, both effect pictures on, for the drawing benchmarks.
#include <QCoreApplication>

#include <memory>

#include "game/cardctrl.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "platform/picturebox.h"
#include "prefs/cardsize.h"
#include "prefs/prefs.h"
#include "table/cards/carddisp.h"
#include "table/images/cardimages.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"

// The effect pictures are read once, at the first redraw, which this does; shown, the window is on screen too.
inline std::unique_ptr<MainForm> DealtTable(int size, bool trueCorners, bool shown) {
    prefs = DefaultPrefs();
    prefs.TableEffect = prefs.MatEffect = -1;
    prefs.QuickDeal = true;
    prefs.TrueCorners = trueCorners;
    auto form = std::make_unique<MainForm>();
    form->picStatusBar->resize(100, 21);
    LoadButtons();
    LoadCards(size);  // the card images at that size
    CheckCardBounds(1, 1);  // the boxes at the cards' height
    // The smallest preset window the size fits.
    if (size <= 58) SwitchToRes640();
    else if (size <= 72) SwitchToRes800();
    else if (size <= 90) SwitchToRes1024();
    else SwitchToRes1280();
    game.DealSeed = 424242;
    game.StockPtr = 1;
    Shuffle();
    DealCards();
    SortPlayer(800);
    game.RoundIdle = false;
    game.PlayStatus = 3;
    if (shown) form->show();
    RedrawDisplay();
    if (shown) QCoreApplication::processEvents();
    return form;
}
