/*
 * Greys the main window out, gives it back, and looks for a linked program's window on the
 * desktop. GoGray gathers the controls afresh on each change and lets each one carry its former
 * state in a property, so no list has to last between the two calls. WindowGreyed tells whether a
 * call has work to do, and the pointer code picks its black-and-white images by it.
 * LinkedProgActive sets the search text, and LinkedWindowsProc tests one title at a time, leaving
 * its hit in LinkedWindow.
 */
#include "shell/monochrome.h"

#include <QAction>
#include <QFrame>
#include <QGraphicsColorizeEffect>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <vector>

#include "game/siblings.h"
#include "game/moves/tableinputstate.h"
#include "game/sessionstate.h"
#include "platform/desktopwindows.h"
#include "platform/errors.h"
#include "platform/filelistbox.h"
#include "platform/picturebox.h"
#include "shell/general.h"
#include "shell/icons.h"
#include "shell/pointers.h"
#include "table/tablesurface.h"
#include "ui/menus.h"

MonochromeState monochrome;

namespace {
// The property that keeps a control's enabled state while the window is grey (the control's tag).
const char* const kKeptEnabled = "GreyKeptEnabled";

QIcon NormalIcon() { return ProgramIcon(); }
// The greyed window's icon: the program's icon in its disabled form.
QIcon GreyIcon() { return QIcon(NormalIcon().pixmap(64, QIcon::Disabled)); }

// A step whose error is ignored: the next step runs.
void Try(const std::function<void()>& step) {
    // Whatever is thrown is swallowed, so a control that fails does not keep the ones after it
    // from being switched.
    try {
        step();
    } catch (...) {
    }
}

// Every control of the main window, in the window's order: its widgets, its timers and the items of its menus.
struct Controls {
    std::vector<QWidget*> widgets;
    std::vector<QTimer*> timers;
    std::vector<QAction*> items;
};

Controls ControlsOf(TableSurface& f) {
    Controls c;
    auto add = [&](QWidget* w) {
        if (w) c.widgets.push_back(w);
    };
    add(f.Surface);
    add(f.Toolbar);
    for (QPushButton* b : f.Command1) add(b);
    for (PictureBox* b : {f.picTip, f.picStatusBar, f.picFloatCard, f.DeckBox, f.picBanner[0], f.picBanner[1],
                          f.picRules, f.picScoresheet})
        add(b);
    add(f.flbFileList);
    for (PictureBox* b : {f.MeldArea, f.PlayerArea, f.DiscardArea, f.OpponentArea, f.Table}) add(b);
    add(f.Line1);
    for (QLabel* l : f.Label1) add(l);
    for (QTimer* t : {f.Timer2, f.MouseTimer, f.MusicTimer, f.Timer1})
        if (t) c.timers.push_back(t);
    for (QMenu* menu : f.Window->findChildren<QMenu*>()) {
        c.items.push_back(menu->menuAction());
        // A hidden item is no control the player can reach; its own state stays as it is.
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isVisible()) c.items.push_back(a);
    }
    return c;
}

// A button that was disabled before the greying keeps false and is still disabled afterwards. A
// control without a kept value, such as one added while the window was grey, is left as it is.
template <typename T> void KeepOrGiveBack(T* control, bool mode, bool enabled, const std::function<void(bool)>& set) {
    if (mode) {
        control->setProperty(kKeptEnabled, enabled);
        set(false);
    } else {
        const QVariant kept = control->property(kKeptEnabled);
        if (kept.isValid()) set(kept.toBool());
        // An invalid QVariant removes the dynamic property, so an old value is not given back a
        // second time.
        control->setProperty(kKeptEnabled, QVariant());
    }
}
}  // namespace

QString SwitchTitle(int target) {
    const SiblingGame* row = SiblingRow(target);
    return row ? QString::fromLatin1(row->name) : QString();
}

void SetMono(PictureBox* box, bool mode) {
    // The arguments after the body are worked out before it runs, so they need a null test of
    // their own.
    Guard("Monochrome:SetMono", [&] {
        if (!box) return;
        if (mode) {
            // Only the screen turns grey: the box's own picture is left as it is.
            auto* grey = new QGraphicsColorizeEffect(box);
            // Black adds no tint, so full strength leaves plain grey levels.
            grey->setColor(Qt::black);
            grey->setStrength(1.0);
            box->setGraphicsEffect(grey);
        } else {
            box->setGraphicsEffect(nullptr);
        }
        box->update();
    }, box ? box->objectName() : QString(), mode ? -1 : 0);
}

void GoGray(bool mode) {
    // A second greying must not get through: it would keep the already disabled states as the ones
    // to give back.
    if (monochrome.WindowGreyed == mode) return;
    TableSurface* f = TableBoxes();
    if (mode) {
        Try([] {
            tableInput.MouseInhibited = true;
            tableInput.ActionBusy = true;
        });
        Try([f] {
            if (f && f->Toolbar) f->Toolbar->setEnabled(false);
        });
        Try(DisableMenus);
        Try(GoDoEvents);
    }
    if (f) {
        const Controls controls = ControlsOf(*f);
        for (QWidget* w : controls.widgets) {
            Try([&] {
                if (auto* box = qobject_cast<PictureBox*>(w)) SetMono(box, mode);
                // A control's own state: a box inside a disabled one is disabled only through its parent.
                KeepOrGiveBack(w, mode, !w->testAttribute(Qt::WA_ForceDisabled), [w](bool on) { w->setEnabled(on); });
            });
        }
        // For a timer, enabled means running; one given back starts a full interval anew.
        for (QTimer* t : controls.timers) {
            Try([&] {
                KeepOrGiveBack(t, mode, t->isActive(), [t](bool on) {
                    if (on)
                        t->start();
                    else
                        t->stop();
                });
            });
        }
        for (QAction* a : controls.items)
            Try([&] { KeepOrGiveBack(a, mode, a->isEnabled(), [a](bool on) { a->setEnabled(on); }); });
    }
    Try(GoDoEvents);
    if (mode) {
        // Set before the pointer request below, because AssignMouseIcon chooses the
        // black-and-white image by this flag.
        monochrome.WindowGreyed = true;
        Try([f] {
            if (f) f->Window->setWindowIcon(GreyIcon());
        });
        // Gets the request past the automatic-play test and loads the image anew even when the
        // busy pointer is already in force.
        pointers.PointerBusy = true;
        Try([] { SetMousePointer(ptBusy); });
        return;
    }
    monochrome.WindowGreyed = false;
    Try([f] {
        if (f) f->Window->setWindowIcon(NormalIcon());
    });
    tableInput.MouseInhibited = false;
    tableInput.ActionBusy = false;
    // The toolbar was disabled before its state was kept, so the loop above gave it back as
    // disabled; this step enables it.
    Try([f] {
        if (f && f->Toolbar) f->Toolbar->setEnabled(true);
    });
    Try(EnableMenus);
    Try(GoDoEvents);
}

bool LinkedWindowsProc(qint64 window, const QString& title) {
    return GuardOr("Monochrome:LinkedWindowsProc", false, [&] {
        // Every title contains an empty text, so without this test any window could match. It also
        // ends the search after a hit: the hit itself returns true, and the emptied text stops the
        // loop at the next window.
        if (monochrome.WindowSearchText.isEmpty()) return false;
        if (!title.isEmpty() && title.contains(monochrome.WindowSearchText) &&
            title.contains(QStringLiteral("Velmorand"))) {
            monochrome.WindowSearchText.clear();
            monochrome.LinkedWindow = window;
        }
        return true;
    }, window, 0);
}

qint64 LinkedProgActive() {
    return GuardOr("Monochrome:LinkedProgActive", qint64(0), [] {
        monochrome.LinkedWindow = 0;
        // For a target outside 1 to 8 the text of the last search stays. After a hit that text is
        // empty, so the loop ends at its first window and the result is 0.
        if (session.SwitchTarget >= 1 && session.SwitchTarget <= 8)
            monochrome.WindowSearchText = SwitchTitle(session.SwitchTarget);
        for (const DesktopWindow& w : DesktopWindows())
            if (!LinkedWindowsProc(w.id, w.title)) break;
        return monochrome.LinkedWindow;
    });
}

bool LinkedWindowVisible() {
    return monochrome.LinkedWindow != 0 && DesktopWindowShown(static_cast<quint32>(monochrome.LinkedWindow));
}
