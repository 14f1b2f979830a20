/*
 * Tells the layout how many pixels the toolbar takes at the top or at the left; at most one of the
 * two offsets is nonzero, since both depend on AlignOf.
 */
#include "table/toolbarroom.h"

#include <QMainWindow>
#include <QToolBar>
#include <QVariant>

#include "platform/errors.h"
#include "prefs/prefsstate.h"
#include "table/tablesurface.h"

int AlignOf(const QToolBar& bar) {
    const QVariant v = bar.property(kToolbarAlign);
    return v.isValid() ? v.toInt() : kAlignTop;  // as designed: docked on top
}

int ToolBarTopOffset() {
    return Guard("Toolbar:ToolBarTopOffset", [] {
        const TableSurface* f = TableBoxes();
        if (!f) return 0;
        const QToolBar& bar = *f->Toolbar;
        if (AlignOf(bar) != kAlignTop) return 0;
        if (!bar.isHidden()) return bar.height();
        // While the window is not visible, a hidden bar still counts if the preference wants it.
        if (!f->Window->isVisible() && prefs.EnableToolbar) return bar.height();
        return 0;
    });
}

int ToolBarLeftOffset() {
    return Guard("Toolbar:ToolBarLeftOffset", [] {
        const TableSurface* f = TableBoxes();
        const QToolBar* bar = f ? f->Toolbar : nullptr;
        if (!bar || AlignOf(*bar) != kAlignLeft || bar->isHidden()) return 0;
        return bar->width();
    });
}
