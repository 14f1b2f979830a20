/*
 * Answers where the main window's boxes lie and switches their mouse input, repaints them and
 * moves the pointer. Each function asks TableBoxes() afresh for the surface, so no box pointer
 * outlives a call and a missing window is handled on the spot. EnableTableBox is the one that
 * still has an effect without a window, because it also sets flags in tableInput.
 */
#include "table/tableboxes.h"

#include "platform/picturebox.h"
#include "platform/errors.h"
#include "prefs/prefsstate.h"
#include "shell/icons.h"
#include "table/background.h"
#include "table/cards/cardcell.h"
#include "table/tablesurface.h"
#include "game/moves/tableinputstate.h"

#include <QMainWindow>
#include <QCursor>

BoxRect TableBoxRect(TableBox box) {
    TableSurface* f = TableBoxes();
    if (!f) return {};
    PictureBox* p = nullptr;
    switch (box) {
    case boxDeck: p = f->DeckBox; break;
    case boxDiscard: p = f->DiscardArea; break;
    case boxPlayer: p = f->PlayerArea; break;
    case boxMeld: p = f->MeldArea; break;
    case boxTable: p = f->Table; break;
    case boxStatusBar: p = f->picStatusBar; break;
    }
    // Covers a box the window has not filled in as well as a value outside the enum; the caller
    // gets a rectangle of zero size that is not visible.
    if (!p) return {};
    // Places in the client area (the floating card's coordinates), whatever box holds the box.
    const QPoint at = p->mapTo(f->Surface, QPoint(0, 0));
    return {at.x(), at.y(), p->width(), p->height(), p->isVisible()};
}

void EnableTableBox(TableBox box, bool on) {
    TableSurface* f = TableBoxes();
    PictureBox* p = nullptr;
    switch (box) {
    case boxDeck:
        tableInput.DeckBoxEnabled = on;
        if (f) p = f->DeckBox;
        break;
    // The pile has no flag in tableInput here, so its switch lives in the widget alone and is lost
    // without a window.
    case boxDiscard:
        if (f) p = f->DiscardArea;
        break;
    case boxPlayer:
        tableInput.PlayerAreaEnabled = on;
        if (f) p = f->PlayerArea;
        break;
    case boxMeld:
        tableInput.MeldAreaEnabled = on;
        if (f) p = f->MeldArea;
        break;
    case boxTable:
        tableInput.TableEnabled = on;
        if (f) p = f->Table;
        break;
    default:
        break;
    }
    if (p) p->setEnabled(on);
}

void BlankPlayer(int x, int width) {
    Guard(
        "Mouseact:BlankPlayer",
        [&] {
            TableSurface* f = TableBoxes();
            if (!f || !f->PlayerArea) return;
            PictureBox& hand = *f->PlayerArea;
            // The background picture is drawn only when the effect is on and a picture is loaded;
            // otherwise the plain table colour fills the strip.
            if (prefs.TableEffect == -1 && Icons().picBackground)
                DrawBackground(hand, x, 0, width, hand.height(), *Icons().picBackground);
            else
                BoxClear(hand, x, 0, width, hand.height(), prefs.MainTableColor);
        },
        x, width);
}

bool PointerToWindow(int x, int y) {
    TableSurface* f = TableBoxes();
    if (!f) return false;
    QCursor::setPos(f->Surface->mapToGlobal(QPoint(x, y)));
    return true;
}

void RefreshTableBoxes() {
    TableSurface* f = TableBoxes();
    if (!f) return;
    // The casts give the list one element type, QWidget*. update() only queues a repaint, so
    // several calls in a row can merge into one.
    for (QWidget* w : {static_cast<QWidget*>(f->picFloatCard), static_cast<QWidget*>(f->Table), static_cast<QWidget*>(f->Window),
                       static_cast<QWidget*>(f->PlayerArea), static_cast<QWidget*>(f->DeckBox),
                       static_cast<QWidget*>(f->MeldArea), static_cast<QWidget*>(f->DiscardArea),
                       static_cast<QWidget*>(f->OpponentArea), static_cast<QWidget*>(f->picScoresheet),
                       static_cast<QWidget*>(f->picRules)})
        if (w) w->update();
}
