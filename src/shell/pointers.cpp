/*
 * Turns pointer codes into cursors and applies them either to the whole program or to the main
 * window alone. SetMousePointer maps the code, has AssignMouseIcon load an image into the shared
 * holder where one is needed, and then has AssignMousePointer show it; the image must be loaded
 * first, since kind 99 means whatever the holder contains. The pointer timer watches the window's
 * sizing frame: on the frame it hands the program-wide pointer back, and inside again it repeats
 * the pending request. The codes remembered in the shared state decide whether a request changes
 * anything.
 */
#include "shell/pointers.h"

#include <QMainWindow>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include "game/ai/autoplaystate.h"
#include "game/moves/movesstate.h"
#include "online/linkstate.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "prefs/prefsstate.h"
#include "shell/monochromestate.h"
#include "table/tablesurface.h"
#include "game/moves/tableinputstate.h"

PointerState pointers;

// Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands outside the unnamed
// one below.
static void InitImages() { Q_INIT_RESOURCE(images); }

namespace {
struct PointerImage {
    const char* name;
    int hx, hy;
};

// The game's pointer images and their hot spots; each has a black-and-white twin "bw" + name.
constexpr PointerImage kImages[] = {
    {"mousepoint", 11, 6}, {"pointonline", 5, 3}, {"pointwait", 5, 3},   {"pwonline", 5, 3},
    {"mousewait", 16, 15}, {"hand", 16, 8},       {"carddrop", 16, 16},  {"carddiscard", 16, 16},
    {"cardshift", 16, 15}, {"cardnodrop", 11, 13},
};

// handle: the pointer image holder and the pointer timer
QCursor cursors;  // the pointer image holder
// Made on first need while there is no main window, and owned by the application object.
QTimer* mouseTimer = nullptr;

QTimer& MouseTimer() {
    if (TableSurface* w = TableBoxes()) return *w->MouseTimer;  // the window's own timer while it exists
    if (!mouseTimer) {
        mouseTimer = new QTimer(QCoreApplication::instance());
        mouseTimer->setObjectName(QStringLiteral("MouseTimer"));
        mouseTimer->setInterval(100);
        QObject::connect(mouseTimer, &QTimer::timeout, [] { MouseTimer_Timer(); });
    }
    return *mouseTimer;
}

bool OnlineLook() { return onlineLink.OnlineGame && !onlineLink.LinkDropped && !prefs.NoOnlineMouse; }

QCursor SystemCursor(int kind) {
    switch (kind) {
        case 4: return QCursor(Qt::CrossCursor);
        case 9: return QCursor(Qt::SizeHorCursor);
        case 11: return QCursor(Qt::WaitCursor);
        case 12: return QCursor(Qt::ForbiddenCursor);
        case 13: return QCursor(Qt::BusyCursor);
        default: return QCursor(Qt::ArrowCursor);
    }
}

// Has to agree with the cases of SystemCursor. A code missing here is taken for an image code and
// shown as whatever image the holder has.
bool IsSystemKind(int code) {
    return code == 0 || code == 4 || code == 9 || code == 11 || code == 12 || code == 13;
}
}  // namespace

// Only 96 and 98 have an online form, and 91 and 94 share one image. Code 96 with online and mono
// set gives "bwpointonline"; an unlisted code such as 92 gives an empty name.
QString PointerImageName(int code, bool online, bool mono) {
    QString name;
    switch (code) {
        case 89: name = QStringLiteral("hand"); break;
        case 90: name = QStringLiteral("cardnodrop"); break;
        case 91: name = QStringLiteral("carddrop"); break;
        case 93: name = QStringLiteral("cardshift"); break;
        case 94: name = QStringLiteral("carddrop"); break;
        case 95: name = QStringLiteral("carddiscard"); break;
        case 96: name = online ? QStringLiteral("pointonline") : QStringLiteral("mousepoint"); break;
        case 97: name = QStringLiteral("mousewait"); break;
        case 98: name = online ? QStringLiteral("pwonline") : QStringLiteral("pointwait"); break;
        default: return {};
    }
    return mono ? QStringLiteral("bw") + name : name;
}

// The black-and-white twin shares its hot spot: "bwhand" is looked up as "hand" and gives (16, 8).
// An unknown name gives (-1, -1), which LoadPointerImage tests for.
QPoint PointerHotSpot(const QString& name) {
    QString base = name.toLower();
    if (base.startsWith(QStringLiteral("bw"))) base = base.mid(2);
    for (const PointerImage& p : kImages) {
        if (base == QLatin1String(p.name)) return QPoint(p.hx, p.hy);
    }
    return QPoint(-1, -1);
}

qreal ScreenRatio() {
    if (TableSurface* t = TableBoxes(); t && t->Window) return t->Window->devicePixelRatioF();
    return qGuiApp->devicePixelRatio();
}

// Any ratio above 1, such as 1.5, asks for the double picture; when that is absent the plain one
// serves. Marked with ratio 2, a picture 64 pixels wide takes up 32 units, so layout and hot spots
// need no change.
QPixmap SmallImage(const QString& base) {
    InitImages();
    // Above ratio 1 the picture drawn at twice the size, shown at the same size.
    if (ScreenRatio() > 1.0) {
        QPixmap twice(base + QStringLiteral("@2x.png"));
        if (!twice.isNull()) {
            twice.setDevicePixelRatio(2.0);
            return twice;
        }
    }
    return QPixmap(base + QStringLiteral(".png"));
}

QCursor LoadPointerImage(const QString& name) {
    const QString lower = name.toLower();
    // Kept by name and by the size it was drawn at.
    const QString key = ScreenRatio() > 1.0 ? lower + QStringLiteral("@2x") : lower;
    if (const auto kept = pointers.images.constFind(key); kept != pointers.images.cend()) return *kept;
    const QPoint hot = PointerHotSpot(lower);
    const QPixmap image = SmallImage(QStringLiteral(":/cursors/") + lower);
    // Raised before anything is kept, so a failed name is tried again at the next call.
    if (hot.x() < 0 || image.isNull()) RaiseError(errFileNotFound, QStringLiteral("Cannot load pointer ") + name);
    ++pointers.imagesRead;
    // The hot spot is in the picture's own units, whatever its ratio.
    return *pointers.images.insert(key, QCursor(image, hot.x(), hot.y()));
}

void RefreshPointerImage() {
    Guard("General:RefreshPointerImage", [] {
        if (pointers.lastLoaded == 0) return;
        // Target 2 is neither the program nor the window, so this only reloads the holder; force
        // is needed because the code has not changed. Qt holds its own copy of the cursor, so each
        // place showing kind 99 is then given the new one.
        AssignMouseIcon(2, pointers.lastLoaded, true);
        if (pointers.appKind == 99) AssignMousePointer(0, 99);
        if (pointers.mainKind == 99) AssignMousePointer(1, 99);
    });
}

QPixmap MessageIcon() { return SmallImage(QStringLiteral(":/icons/dialog")); }

void AssignMousePointer(int target, int kind) {
    Guard(
        "General:AssignMousePointer",
        [&] {
            const QCursor c = kind == 99 ? cursors : SystemCursor(kind);
            if (target == 0) {
                // Qt stacks override cursors, and any left on the stack would still hide the
                // window's own pointer, so all are removed. Changing the top one below, instead of
                // pushing another, keeps the stack from growing.
                if (kind == 0) {
                    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
                } else if (QGuiApplication::overrideCursor()) {
                    QGuiApplication::changeOverrideCursor(c);
                } else {
                    QGuiApplication::setOverrideCursor(c);
                }
                pointers.appKind = kind;
                ++pointers.applied;
            } else if (target == 1) {
                if (QWidget* main = (TableBoxes() ? TableBoxes()->Window : nullptr)) {
                    if (kind == 0) {
                        main->unsetCursor();
                    } else {
                        main->setCursor(c);
                    }
                }
                pointers.mainKind = kind;
                ++pointers.applied;
            }
        },
        target, kind);
}

void AssignMouseIcon(int target, int code, bool force) {
    Guard(
        "General:AssignMouseIcon",
        [&] {
            // Only the code is compared. When the look alone changes, to online or to black and
            // white, the caller has to force the load.
            if (force || code != pointers.lastLoaded) {
                // Leaves both the holder and lastLoaded alone, so a kind 99 applied next shows the
                // earlier image.
                if (code == 96 && moves.AutoMeldDone) return;
                const QString name =
                    PointerImageName(code, OnlineLook(), monochrome.WindowGreyed || prefs.MonoMouse);
                if (!name.isEmpty()) {
                    cursors = LoadPointerImage(name);
                    pointers.loadedImage = name;
                }
                pointers.lastLoaded = code;
            }
            if (target != 0 && target != 1) return;
            // The image in the holder becomes the target's custom pointer image.
        },
        target, code, force);
}

// Finds the nearest edge and compares its distance with the frame width. Columns count from 0 at
// the edge and rows from 1, hence the differing comparisons below. With left 100, top 50 and both
// frame widths 8, x = 107 gives 7 and is on the frame, x = 108 gives 8 and is inside; y = 57 gives
// 8 and is still on the frame, y = 58 is inside.
int FramePosition(const QRect& window, int x, int y, int fx, int fy, bool minimisedOrMaximised) {
    const int left = window.left();
    const int top = window.top();
    const int right = window.left() + window.width();   // exclusive
    const int bottom = window.top() + window.height();  // exclusive
    const int d1 = x - left;
    const int d2 = right - x - 1;
    const int d3 = y - top + 1;
    const int d4 = bottom - y;
    int best = 1 << 30;
    int edge = 0;  // 1 left/right, 2 top/bottom
    // Top and bottom come first because a tie keeps the earlier entry. Just above the window in
    // its leftmost column both distances are 0, which means outside for a row but on the frame for
    // a column; the row has to win.
    const int order[4] = {d4, d3, d2, d1};
    const int kinds[4] = {2, 2, 1, 1};
    for (int i = 0; i < 4; ++i) {
        if (order[i] < best) {
            best = order[i];
            edge = kinds[i];
        }
    }
    if (edge == 1) {
        if (best < 0) return -1;
        // A minimised or maximised window has no sizing frame to watch, so a pointer within it
        // counts as inside.
        if (best >= fx || minimisedOrMaximised) return 1;
        return 0;
    }
    if (best <= 0) return -1;
    if (best > fy || minimisedOrMaximised) return 1;
    return 0;
}

int GetMouseFramePos() {
    return Guard("General:GetMouseFramePos", [] {
        QWidget* main = (TableBoxes() ? TableBoxes()->Window : nullptr);
        if (!main) return -1;
        const QPoint at = QCursor::pos();
        return FramePosition(main->frameGeometry(), at.x(), at.y(), SystemMetric(SM_CXFRAME),
                             SystemMetric(SM_CYFRAME), main->isMinimized() || main->isMaximized());
    });
}

void SetMousePointer(int code) {
    Guard(
        "General:SetMousePointer",
        [&] {
            // During automatic play a request is dropped before anything is recorded, unless the
            // caller forces it or it is the waiting pointer of an online game.
            if (autoPlay.AutoPlayActive && !pointers.PointerBusy && !(code == 98 && onlineLink.OnlineGame)) return;
            int target = 0;
            // An override cursor hides the window's own pointer, so it is removed first; the
            // window then receives the last program-wide code.
            if (code == 999) {
                AssignMousePointer(0, 0);
                target = 1;
                code = pointers.PendingPointer;
            }
            pointers.RequestedPointer = code;
            if (prefs.StandardPointers) {
                switch (code) {
                    case 90: code = 12; break;
                    case 93: code = 9; break;
                    case 94: code = 4; break;
                    case 97: code = 11; break;
                    case 98: code = 13; break;
                    // The hand, the drop and discard images and the normal pointer have no
                    // counterpart here and become the default pointer.
                    default: code = 0; break;
                }
                MouseTimer().stop();
                pointers.CurrentPointer = -99;
            } else {
                pointers.CurrentPointer = GetMouseFramePos();
                if (!MouseTimer().isActive()) MouseTimer().start();
            }
            // The code is compared after the standard mapping, so two requests that map to the
            // same system pointer are applied once.
            if (code != pointers.lastApplied || pointers.PointerBusy) {
                int kind = 0;
                if (code == 0) {
                    kind = 0;
                } else if (IsSystemKind(code)) {
                    kind = code;
                } else {
                    AssignMouseIcon(target, code, pointers.PointerBusy);
                    kind = 99;
                }
                AssignMousePointer(target, kind);
                pointers.lastApplied = code;
                if (target == 1) {
                    pointers.PointerPending = true;
                } else {
                    // Remembered for the next ptRestore. The window's own pointer is dropped, as
                    // the program-wide one is in force again.
                    pointers.PendingPointer = code;
                    AssignMousePointer(1, 0);
                    pointers.PointerPending = false;
                }
            }
            // The force lasts for one request; a caller that needs it again has to set it again.
            pointers.PointerBusy = false;
        },
        code);
}

void ResetMousePointer() {
    Guard("General:ResetMousePointer", [] {
        if (onlineLink.OnlineGame && autoPlay.AutoPlayActive) return;
        if (onlineLink.OnlineGame && !prefs.StandardPointers) {
            pointers.PointerBusy = true;
            // While input is inhibited the waiting pointer returns, except during the status bar's
            // hover handling.
            SetMousePointer(tableInput.MouseInhibited && !pointers.StatusBarPointerSet ? 98 : 96);
            pointers.PointerBusy = false;
            return;
        }
        // Offline, the normal pointer is put back only if no program-wide pointer is in force, so
        // a busy or drag pointer stays.
        if (pointers.appKind == 0 && !prefs.StandardPointers) {
            pointers.PointerBusy = true;
            SetMousePointer(ptNormal);
        }
        pointers.PointerBusy = false;
    });
}

void MouseTimer_Timer() {
    Guard("Tavoline:MouseTimer_Timer", [] {
        pointers.CurrentPointer = GetMouseFramePos();
        if (pointers.CurrentPointer == 0) {
            pointers.PointerBusy = true;
            SetMousePointer(ptRestore);
            // SetMousePointer has just cleared the flag. Back inside, the timer asks for the
            // pending code, which equals lastApplied; with 96 in force before the frame, 96 is
            // asked for again and would be skipped without this force.
            pointers.PointerBusy = true;
        } else if (pointers.CurrentPointer == 1 && pointers.PointerPending) {
            SetMousePointer(pointers.PendingPointer);
        }
        // Inside or outside the window nothing changes until the pointer crosses the window's edge or the next
        // pointer change, which start the timer again; only the sizing frame is watched.
        if (pointers.CurrentPointer != 0) MouseTimer().stop();
    });
}

void PointerCrossedWindow() {
    Guard("Tavoline:PointerCrossedWindow", [] {
        if (!prefs.StandardPointers && !MouseTimer().isActive()) MouseTimer().start();
    });
}

// Asks without calling MouseTimer(), which would create the spare timer just to look at it.
bool MouseTimerRunning() {
    if (TableSurface* w = TableBoxes()) return w->MouseTimer->isActive();
    return mouseTimer && mouseTimer->isActive();
}

// Both are stopped, because the spare timer may still run from the time before the window existed.
void StopMouseTimer() {
    if (TableSurface* w = TableBoxes()) w->MouseTimer->stop();
    if (mouseTimer) mouseTimer->stop();
}
