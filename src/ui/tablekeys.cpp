/*
 * Lets the keyboard play the table and tells screen readers what lies on it. The content of a
 * place is turned into PlaceItems, each with a name, a rectangle and a click point, and KeysFilter
 * turns keys into the mouse signals of the boxes at those points. The lists are rebuilt from the
 * game state at each use, so the positions kept in tableKeys are fitted to the current list
 * whenever they are read. Paint, show, hide, move and resize events queue a check that moves the
 * focus frame and reports changed content.
 */
#include "ui/tablekeys.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "platform/errors.h"
#include "platform/metrics.h"
#include "shell/busygate.h"

#include <algorithm>

#include "game/ai/helpasst.h"
#include "game/cardcodes.h"
#include "game/gamestate.h"
#include "game/moves/mouseact.h"
#include "game/scoring/scoresheet.h"
#include "platform/picturebox.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "table/cards/carddispstate.h"
#include "table/layoutstate.h"
#include "table/statusbar.h"
#include "table/statusbarstate.h"
#include "ui/mainwindow.h"

TableKeysState tableKeys;

namespace {
MainForm* Form() { return MainWindow(); }

// The box is given as a pointer to member, so the comparison uses the window that exists now;
// without a window or a place the answer is false.
bool Is(QWidget* place, PictureBox* MainForm::*box) {
    MainForm* f = Form();
    return f && place && place == f->*box;
}

int CardWidth() { return layout.CardWidth; }
int CardHeight() { return layout.CardHeight; }

// ---------------------------------------------------------------- the items of each place

QList<PlaceItem> HandItems() {
    QList<PlaceItem> out;
    const int spacing = carddisp.PlayerSpacing;
    // The last occupied slot holds the card that no other one covers, so it alone gets the full
    // card width below.
    int last = 0;
    for (int s = 1; s <= game.PlayerSlots; ++s)
        if (game.PlayerHand[s] != EmptySlot) last = s;
    for (int s = 1; s <= game.PlayerSlots; ++s) {
        const int card = game.PlayerHand[s];
        if (card == EmptySlot || card <= 0) continue;
        // Empty slots count in the position, so a gap in the hand stays a gap here.
        const int x = carddisp.PlayerLeft + (s - 1) * spacing;
        const int top = prefs.StaggerActive ? carddisp.SuitStagger[SuitOf(card)] : 0;
        // A covered card shows only a strip. With a spacing of 20 and a card width of 71, the
        // cards are 20 wide and the last one 71. The lower limit of 1 keeps the rectangle from
        // being empty.
        const int w = s == last ? CardWidth() : std::min(std::max(spacing, 1), CardWidth());
        // The click point lies in the middle of the visible strip: a spacing of 20 puts it 10
        // pixels in, clear of the neighbour.
        PlaceItem item{DescribeCard(card), QRect(x, top, w, CardHeight()),
                       QPoint(x + std::min(std::max(spacing, 2), CardWidth()) / 2, top + CardHeight() / 2),
                       game.PlayerHiliteFlags[s]};
        // The slot is kept because a list index says nothing about gaps: with slots 1, 2 and 4
        // occupied, index 2 is slot 4.
        item.slot = s;
        out.append(item);
    }
    return out;
}

bool OpponentFaceUp() { return game.OppFaceUp; }

QList<PlaceItem> OpponentItems() {
    QList<PlaceItem> out;
    const bool up = OpponentFaceUp();
    for (int s = 1; s <= game.OppSlots; ++s) {
        const int card = game.OppHand[s];
        if (card == EmptySlot || card <= 0) continue;
        const int x = carddisp.OppLeft + (s - 1) * carddisp.OppSpacing;
        // Cards that are face down share one text, so that a screen reader does not give them
        // away.
        PlaceItem item{up ? DescribeCard(card) : QStringLiteral("Card face down"),
                       QRect(x, 0, std::min(std::max(carddisp.OppSpacing, 1), CardWidth()), CardHeight()),
                       QPoint(x + CardWidth() / 4, CardHeight() / 2)};
        item.slot = s;
        out.append(item);
    }
    return out;
}

// The pile from its top card down; the cards under the top only while the pile is spread.
QList<PlaceItem> PileItems() {
    QList<PlaceItem> out;
    const int spread = carddisp.DiscardSpread;
    // Starting at the top makes the top card index 0, which is the index CursorIndex gives for
    // this place.
    for (int i = game.DiscardTop; i >= 1; --i) {
        const int x = (i - 1) * spread;
        const int w = i == game.DiscardTop ? CardWidth() : std::max(spread, 1);
        out.append({DescribeCard(game.DiscardPile[i]), QRect(x, 0, w, CardHeight()),
                    QPoint(x + std::min(6, w / 2), CardHeight() / 2), carddisp.DiscardHilite[i]});
        if (spread <= 0) break;
    }
    return out;
}

QList<PlaceItem> MeldItems() {
    QList<PlaceItem> out;
    for (int k = 1; k <= game.MeldCount; ++k) {
        const MeldRecord& m = game.MeldTable[k];
        QStringList cards;
        for (int c = 1; c <= m.Count; ++c) cards << DescribeCard(m.Cards[c]);
        // The product is cut to whole pixels only after the multiplication, so a fractional
        // spacing does not add up an error from meld to meld.
        const int x = static_cast<int>((k - 1) * carddisp.MeldSpacing);
        // Each card after the first adds one row step: 4 cards with a height of 96 and a step of
        // 20 give 156.
        const int h = CardHeight() + std::max(0, m.Count - 1) * carddisp.MeldRowStep;
        out.append({QStringLiteral("Meld %1: %2").arg(k).arg(cards.join(QStringLiteral(", "))),
                    QRect(x, 0, CardWidth(), h), QPoint(x + 4, 4)});
    }
    return out;
}

// The status bar's buttons as its own hit test finds them: the square buttons, the wide button over them, the
// Dead counter.
QList<PlaceItem> StatusItems() {
    QList<PlaceItem> out;
    const StatusBarState& sb = statusbar;
    const int y = 3 + sb.ButtonSize / 2;
    // The wide button answers at several of the probed positions; this list lets each answer in
    // only once.
    QList<int> seen;
    const auto add = [&](int x, const QRect& cell) {
        const int item = WhereMouseOnStatus(x, y);
        if (item == 0 || item == 10 || item == 11 || item == 13 || seen.contains(item)) return;
        seen << item;
        QString name;
        if (item >= 1 && item <= 6) {
            // ButtonDescText takes no argument and describes the highlighted button, so the
            // highlight is set for the call and put back at once.
            const int kept = statusbar.HilitedButton;
            statusbar.HilitedButton = item;
            name = ButtonDescText().trimmed();
            statusbar.HilitedButton = kept;
        }
        QRect r = cell;
        if (item >= 995) r = QRect(sb.ButtonsLeft, 2, sb.ButtonCount * sb.ButtonSize + 9, sb.ButtonSize);  // as drawn
        // A text on the bar names the item when its span covers the middle of the cell. The first
        // match is kept, and a name found above is not replaced.
        for (const StatusBarField& f : sb.readableFields)
            if (f.left <= r.center().x() && r.center().x() < std::max(f.right, f.left + 1) && f.left >= r.left() - 2)
                if (name.isEmpty()) name = f.text;
        if (item == 14 && name.isEmpty()) name = QStringLiteral("Dead");
        PlaceItem p{name, r, QPoint(x, y)};
        // The slot holds the number given by the hit test, not a position in the list.
        p.slot = item;
        out.append(p);
    };
    const int pitch = sb.ButtonSize + 2;
    // Probes all six positions whatever the number of buttons; where the hit test answers 0,
    // nothing is added.
    for (int i = 1; i <= 6; ++i) {
        const int left = sb.ButtonsLeft + (i - 1) * pitch;
        add(left + sb.ButtonSize / 2, QRect(left, 2, sb.ButtonSize, sb.ButtonSize));
    }
    if (sb.CounterCount >= 5)
        add(sb.DeadFieldLeft + sb.CounterWidth / 2, QRect(sb.DeadFieldLeft, 2, sb.CounterWidth, sb.ButtonSize));
    return out;
}

// The index of the item the keyboard is on: the hand's by its slot, the others by their order.
int CursorIndex(QWidget* place, const QList<PlaceItem>& items) {
    if (items.isEmpty()) return -1;
    if (Is(place, &MainForm::PlayerArea)) {
        // Takes the first card at or after the kept slot, so the cursor survives cards leaving the
        // hand. With slots 1, 2 and 5 occupied, a kept 4 gives index 2, and a kept 7 gives the
        // last card.
        for (int i = 0; i < items.size(); ++i)
            if (items[i].slot >= tableKeys.HandSlot) return i;
        return static_cast<int>(items.size()) - 1;
    }
    // MeldIndex counts from 1 and StatusItem from 0, so only the first is shifted.
    if (Is(place, &MainForm::MeldArea)) return std::clamp(tableKeys.MeldIndex - 1, 0, int(items.size()) - 1);
    if (Is(place, &MainForm::picStatusBar)) return std::clamp(tableKeys.StatusItem, 0, int(items.size()) - 1);
    // The other places keep no cursor and stay on their first item.
    return 0;
}

void SetCursorIndex(QWidget* place, const QList<PlaceItem>& items, int index) {
    if (items.isEmpty()) return;
    // Callers may ask for one step beyond either end; the cursor then stays on the first or last
    // item.
    index = std::clamp(index, 0, int(items.size()) - 1);
    if (Is(place, &MainForm::PlayerArea))
        tableKeys.HandSlot = items[index].slot;
    else if (Is(place, &MainForm::MeldArea))
        tableKeys.MeldIndex = index + 1;
    else if (Is(place, &MainForm::picStatusBar))
        tableKeys.StatusItem = index;
}

// A point of the mat that no other box covers (right of the melds, low on the mat).
QPoint FreeMatPoint(MainForm& f) {
    PictureBox* mat = f.Table;
    // Tries points from the right edge leftwards, 7 pixels apart at two thirds of the height,
    // until the topmost widget there is the mat itself.
    for (int x = mat->width() - 10; x > 0; x -= 7) {
        const QPoint p(x, mat->height() * 2 / 3);
        if (f.Surface->childAt(mat->mapTo(f.Surface, p)) == mat) return p;
    }
    // Used when every point tried was covered by another box.
    return QPoint(mat->width() - 10, mat->height() - 10);
}

QRect StockRect() { return QRect(0, 0, CardWidth(), CardHeight()); }

// ---------------------------------------------------------------- the focus frame

// Drawn over the table where the keyboard is; the mouse goes through it.
class FocusFrame : public QWidget {
public:
    explicit FocusFrame(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("KeyboardFocusFrame"));
        setAccessibleName(QStringLiteral("Keyboard focus"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        // Keeps the frame from ever taking the focus away from the place it marks.
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Black inside white inside black: seen on the teal table, the olive mat, the grey bar and a card.
        const QRect r = rect().adjusted(0, 0, -1, -1);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(r);
        p.setPen(QPen(QColor(255, 230, 0), 2));
        p.drawRect(r.adjusted(2, 2, -1, -1));
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(r.adjusted(4, 4, -4, -4));
    }
};

// handle: the focus frame of the main window
QPointer<FocusFrame> frame;

// The order is also the Tab order that InstallTableKeys sets, and the start of the numbering used
// for tableKeys.Told.
QList<QWidget*> Places(MainForm& f) {
    return {f.OpponentArea, f.DeckBox, f.DiscardArea, f.MeldArea, f.Table, f.PlayerArea, f.picStatusBar};
}

// The places that tell a screen reader of their changes: the Tab stops and the scoresheet.
QList<QWidget*> ToldPlaces(MainForm& f) { return Places(f) << f.picScoresheet; }

QWidget* FocusedPlace() {
    MainForm* f = Form();
    if (!f) return nullptr;
    QWidget* w = QApplication::focusWidget();
    return Places(*f).contains(w) ? w : nullptr;
}

// The rectangle the frame marks in the place: the item the keyboard is on, or the whole place.
QRect MarkedRect(QWidget* place) {
    const QList<PlaceItem> items = PlaceItems(place);
    const int i = CursorIndex(place, items);
    if (i >= 0) return items[i].rect;
    // The stock has no items, so the card at its upper left corner is marked instead of the whole
    // box.
    if (Is(place, &MainForm::DeckBox)) return StockRect();
    return place->rect();
}

void PlaceFrame() {
    MainForm* f = Form();
    if (!frame || !f) return;
    QWidget* place = FocusedPlace();
    // The frame shows only while the keyboard is in use; after a mouse press the focus may stay
    // where it is, but without the mark.
    if (!place || !tableKeys.KeyboardInUse || !place->isVisible()) {
        frame->hide();
        return;
    }
    const int pad = 3;
    // An item can reach beyond its place, so it is cut to the place plus 3 pixels; if nothing is
    // left of it, the whole place is marked.
    QRect r = MarkedRect(place).intersected(place->rect().adjusted(-pad, -pad, pad, pad));
    if (r.isEmpty()) r = place->rect();
    // The frame is a child of the surface, so the rectangle is moved into the surface's
    // coordinates and widened: an item 20 pixels wide at 40 is framed from 37 with a width of 26.
    r = QRect(place->mapTo(f->Surface, r.topLeft()), r.size()).adjusted(-pad, -pad, pad, pad);
    r = r.intersected(f->Surface->rect());
    // Only a change moves or shows it: its own painting paints the place under it again.
    if (frame->geometry() != r) frame->setGeometry(r);
    if (frame->isHidden()) {
        // Raising the frame would put it over the floating card and the tip, so both are raised
        // again after it.
        frame->show();
        frame->raise();
        if (f->picFloatCard) f->picFloatCard->raise();
        if (f->picTip) f->picTip->raise();
    }
}

// A screen reader hears of the item the keyboard moved to.
void TellFocus(QWidget* place) {
    const QList<PlaceItem> items = PlaceItems(place);
    const int i = CursorIndex(place, items);
    if (i < 0) return;
    QAccessibleEvent e(place, QAccessible::Focus);
    // The child number is the index in PlaceItems, so the accessible children must be numbered in
    // that same order.
    e.setChild(i);
    QAccessible::updateAccessibility(&e);
}

// A place whose description or items changed since it last told: the change told to a screen reader.
void TellChanges(QWidget* place) {
    MainForm* f = Form();
    if (!f) return;
    // The index here picks the entry in tableKeys.Told, so the number of places must not exceed
    // the size of that array.
    const int at = static_cast<int>(ToldPlaces(*f).indexOf(place));
    if (at < 0) return;
    QString now = PlaceDescription(place);
    for (const PlaceItem& item : PlaceItems(place)) now += QLatin1Char('\n') + item.name;
    // The comparison stops repeated reports, since every paint event leads here. Selecting a card
    // changes the description and so counts as a change.
    if (now == tableKeys.Told[size_t(at)]) return;
    tableKeys.Told[size_t(at)] = now;
    ++tableKeys.changesTold;
    QAccessibleEvent reorder(place, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
    QAccessibleEvent described(place, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

// ---------------------------------------------------------------- clicks

void Hover(PictureBox* box, QPoint p) { emit box->MouseMove(0, 0, p.x(), p.y()); }

// A click as a person makes it: onto the point, press, release. The place keeps the focus it had.
void ClickAt(PictureBox* box, QPoint p, int button) {
    MainForm* f = Form();
    if (!f) return;
    // While this is set, the focus events of the status bar do not add hover moves of their own to
    // the click.
    const ScopedFlag<bool> acting(tableKeys.Acting, true);
    ++tableKeys.keysActed;
    // The press may run code that destroys the box; the release is sent only if it still exists.
    const QPointer<PictureBox> place(box);
    // Gives the place of a popup in screen coordinates. It is cleared right after the release, so
    // that a later right click with the mouse does not find it.
    if (button == vbRightButton) tableKeys.PopupAt = box->mapToGlobal(p);
    Hover(box, p);
    emit box->MouseDown(button, 0, p.x(), p.y());
    if (place) emit place->MouseUp(button, 0, p.x(), p.y());
    tableKeys.PopupAt.reset();
    // The focus returns only if the click opened no dialog or popup and the window is still
    // active; otherwise it would be taken from what has just opened.
    if (place && place->isVisible() && place->isEnabled() && QApplication::activeModalWidget() == nullptr &&
        !QApplication::activePopupWidget() && f->isActiveWindow())
        place->setFocus(Qt::OtherFocusReason);
}

// Carries the hand's card at the keyboard one place to the left or right, as a drag does.
void CarryCard(MainForm& f, int step) {
    const QList<PlaceItem> items = HandItems();
    const int i = CursorIndex(f.PlayerArea, items);
    const int j = i + step;
    // At either end of the hand there is no neighbour to pass: from index 0 a step of -1 gives -1,
    // and nothing is done.
    if (i < 0 || j < 0 || j >= items.size()) return;
    const ScopedFlag<bool> acting(tableKeys.Acting, true);
    ++tableKeys.keysActed;
    const QPoint from = items[i].point;
    // Past the neighbour's middle, so that the card lands on the neighbour's other side.
    const QPoint to = step > 0 ? QPoint(items[j].rect.right() - 2, from.y()) : QPoint(items[j].rect.left() + 2, from.y());
    // The code is noted before the drag because the slots change with the drop; the loop at the
    // end finds the card again by it, so the cursor travels along.
    const int card = game.PlayerHand[items[i].slot];
    PictureBox* box = f.PlayerArea;
    Hover(box, from);
    emit box->MouseDown(vbLeftButton, 0, from.x(), from.y());
    for (int k = 1; k <= 4; ++k) {
        // Four equal steps: from 100 to 140 the moves go to 110, 120, 130 and 140. The first also
        // dips 6 pixels.
        const QPoint p = from + (to - from) * k / 4 + QPoint(0, k == 1 ? 6 : 0);
        emit box->MouseMove(vbLeftButton, 0, p.x(), p.y());
    }
    emit box->MouseUp(vbLeftButton, 0, to.x(), to.y());
    for (int s = 1; s <= game.PlayerSlots; ++s)
        if (game.PlayerHand[s] == card) tableKeys.HandSlot = s;
}

bool Activate(QKeyEvent* e) {
    const int k = e->key();
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    // The menu key and Shift+F10 stand for the right button. Space and Enter stand for the left
    // one, but not together with Ctrl or Alt.
    if (k == Qt::Key_Menu || (k == Qt::Key_F10 && shift)) return true;
    return (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter) &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// Returns true when the key is used up, even if it had nothing to act on; false lets the event go
// on to the widget.
bool HandleKey(MainForm& f, QWidget* place, QKeyEvent* e) {
    // The cast holds because the filter lets through only widgets from Places, which are picture
    // boxes.
    auto* box = static_cast<PictureBox*>(place);
    const int k = e->key();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    QList<PlaceItem> items = PlaceItems(place);
    const int at = CursorIndex(place, items);
    // Must come before the plain arrow keys, which do not look at Ctrl and would only move the
    // cursor.
    if ((k == Qt::Key_Left || k == Qt::Key_Right) && ctrl && place == f.PlayerArea) {
        CarryCard(f, k == Qt::Key_Left ? -1 : 1);
        return true;
    }
    if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home || k == Qt::Key_End) {
        if (items.isEmpty()) return true;
        const int to = k == Qt::Key_Home ? 0 : k == Qt::Key_End ? int(items.size()) - 1 : at + (k == Qt::Key_Left ? -1 : 1);
        SetCursorIndex(place, items, to);
        // The index is asked for again because SetCursorIndex may have limited it. The hover move
        // makes the bar react as it does to a mouse over that button.
        if (place == f.picStatusBar) Hover(box, items[CursorIndex(place, items)].point);
        TellFocus(place);
        return true;
    }
    if (!Activate(e)) return false;
    const int button = k == Qt::Key_Menu || k == Qt::Key_F10 ? vbRightButton : vbLeftButton;
    // On the opponent's hand a key held is the left button held: the quick peek shows until the key is let go.
    if (place == f.OpponentArea && button == vbLeftButton && at >= 0) {
        // A held key repeats its press. Those repeats, and a second key pressed meanwhile, are
        // swallowed, so each press of the button is matched by one release.
        if (e->isAutoRepeat() || tableKeys.HeldKey != 0) return true;
        const ScopedFlag<bool> acting(tableKeys.Acting, true);
        ++tableKeys.keysActed;
        tableKeys.HeldKey = k;
        // The point is stored because the cards may have changed by the time the key is let go.
        tableKeys.HeldAt = items[at].point;
        Hover(box, tableKeys.HeldAt);
        emit box->MouseDown(vbLeftButton, 0, tableKeys.HeldAt.x(), tableKeys.HeldAt.y());
        return true;
    }
    QPoint p;
    // The mat and the stock have no items, so their points are chosen here, before the index is
    // looked at.
    if (place == f.Table) {
        p = FreeMatPoint(f);
    } else if (place == f.DeckBox) {
        p = StockRect().center();
    } else if (at >= 0) {
        p = items[at].point;
    } else if (button == vbRightButton) {
        // A right click still makes sense on an empty place, so it goes to the middle of it.
        p = place->rect().center();
    } else {
        return true;  // nothing there to click
    }
    ClickAt(box, p, button);
    return true;
}

// The help page of a window that names no topic of its own, by the window.
QString WindowPage(QWidget* w) {
    static const struct {
        const char* name;
        const char* page;
    } pages[] = {
        {"Scoreboard", "Scoreboard"},        {"LeagueTable", "Scoreboard"}, {"TipDay", "Tip_Of_The_Day"},
        {"CardDist", "Explore_Menu"},        {"HelpWindow", "Using_Help"},  {"Intro", "About"},
        {"RoundScoreForm", "Scoring"},
    };
    // A window matches by its object name or by its class, base classes included; the first match
    // wins, and without one the page is empty.
    for (const auto& p : pages)
        if (w->objectName() == QLatin1String(p.name) || w->inherits(p.name)) return QString::fromLatin1(p.page);
    return {};
}

// ---------------------------------------------------------------- the places' events

// The key held on the opponent's hand is let go: its button comes up where it went down.
void LetHeldKeyGo() {
    MainForm* f = Form();
    if (!f || tableKeys.HeldKey == 0) return;
    // Cleared before the release is sent, so that a loss of focus caused by the release cannot
    // send a second one.
    tableKeys.HeldKey = 0;
    Guard("Tavoline:TableKeyUp", [&] {
        const ScopedFlag<bool> acting(tableKeys.Acting, true);
        emit f->OpponentArea->MouseUp(vbLeftButton, 0, tableKeys.HeldAt.x(), tableKeys.HeldAt.y());
    });
}

class KeysFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress: {
                auto* e = static_cast<QKeyEvent*>(event);
                MainForm* f = Form();
                auto* w = qobject_cast<QWidget*>(watched);
                // The scoresheet carries this filter too but is not one of the places, so its keys
                // pass through.
                if (!f || !w || !Places(*f).contains(w)) return false;
                tableKeys.KeyboardInUse = true;
                bool done = false;
                // The answer is kept outside the guarded call and stays false if HandleKey does
                // not finish.
                Guard("Tavoline:TableKey", [&] { done = HandleKey(*f, w, e); }, e->key());
                PlaceFrame();
                return done;
            }
            case QEvent::KeyRelease: {
                auto* e = static_cast<QKeyEvent*>(event);
                // Repeats also deliver releases, marked as such; only the real release of the held
                // key ends the press.
                if (e->isAutoRepeat() || e->key() != tableKeys.HeldKey) return false;
                LetHeldKeyGo();
                return true;
            }
            case QEvent::FocusIn: {
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                // Arriving by Tab counts as keyboard use. ClickAt gives the focus back with
                // another reason and so leaves the flag alone.
                if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) tableKeys.KeyboardInUse = true;
                MainForm* f = Form();
                auto* w = qobject_cast<QWidget*>(watched);
                if (f && w == f->picStatusBar && !tableKeys.Acting && tableKeys.KeyboardInUse) {
                    const QList<PlaceItem> items = StatusItems();
                    const int i = CursorIndex(w, items);
                    if (i >= 0) Guard("Tavoline:StatusBarFocus", [&] { Hover(f->picStatusBar, items[i].point); });
                }
                if (w) TellFocus(w);
                PlaceFrame();
                return false;
            }
            case QEvent::FocusOut: {
                // Must not wait for the release, or the button would stay down on the opponent's
                // hand.
                LetHeldKeyGo();  // the key's release goes elsewhere now
                MainForm* f = Form();
                // Moves the hover to (1, 1), above the button cells, which begin at 2.
                if (f && watched == f->picStatusBar && !tableKeys.Acting)
                    Guard("Tavoline:StatusBarFocus", [&] { Hover(f->picStatusBar, QPoint(1, 1)); });
                PlaceFrame();
                return false;
            }
            case QEvent::MouseButtonPress:
                // Reached by a real mouse only: ClickAt emits the box's signals and sends no mouse
                // event.
                tableKeys.KeyboardInUse = false;
                PlaceFrame();
                return false;
            case QEvent::Paint:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::Move:
            case QEvent::Resize: {
                // What is drawn changed: the frame follows, and a screen reader hears of a new content.
                QPointer<QWidget> place = qobject_cast<QWidget*>(watched);
                // Queued, so that it runs after the paint event has ended and not inside it.
                // Painting caused by the frame comes back here, but an unmoved frame and unchanged
                // content end the chain.
                QMetaObject::invokeMethod(
                    this,
                    [place] {
                        if (FocusedPlace()) PlaceFrame();
                        if (place) TellChanges(place);
                    },
                    Qt::QueuedConnection);
                return false;
            }
            default:
                return false;
        }
    }

    // F1: the help of the window in front (a dialog's "helpTopic" or "helpPage", the table's page for the main
    // window). A menu's own F1 goes to its item's topic.
    static bool OpenWindowHelp() {
        // An open menu has its own filter for F1, which knows the highlighted item.
        if (QApplication::activePopupWidget()) return false;
        QWidget* w = QApplication::activeModalWidget();
        if (!w) w = QApplication::activeWindow();
        // Walks from the focused widget up to its window, so the nearest widget with a topic or
        // page wins over the window as a whole.
        for (QWidget* at = QApplication::focusWidget(); at; at = at->parentWidget()) {
            if (at->property("helpTopic").toInt() != 0 || !at->property("helpPage").toString().isEmpty()) {
                w = at;
                break;
            }
            if (at->isWindow()) break;
        }
        if (!w) return false;
        const int topic = w->property("helpTopic").toInt();
        QString page = w->property("helpPage").toString();
        // The table of window names is asked only when neither property is set; after that a topic
        // number goes before a page.
        if (topic == 0 && page.isEmpty()) page = WindowPage(w);
        if (topic != 0) {
            ShowHelp(topic);
            return true;
        }
        if (!page.isEmpty()) {
            ShowHelp(page);
            return true;
        }
        return false;
    }
};

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) return false;
        // Holding F1 opens the help once; the repeats are used up here.
        if (static_cast<QKeyEvent*>(event)->isAutoRepeat()) return true;
        bool done = false;
        Guard("Tavoline:HelpKey", [&] { done = KeysFilter::OpenWindowHelp(); });
        return done;
    }
};
}  // namespace

QList<PlaceItem> PlaceItems(QWidget* place) {
    if (Is(place, &MainForm::PlayerArea)) return HandItems();
    if (Is(place, &MainForm::OpponentArea)) return OpponentItems();
    if (Is(place, &MainForm::DiscardArea)) return PileItems();
    if (Is(place, &MainForm::MeldArea)) return MeldItems();
    if (Is(place, &MainForm::picStatusBar)) return StatusItems();
    // The stock, the mat and the scoresheet have no items, and callers must be ready for an empty
    // list.
    return {};
}

int KeyboardItem(QWidget* place) {
    // A place without the focus has no current item; otherwise this is the same index that the
    // frame marks.
    if (!place || !place->hasFocus()) return -1;
    return CursorIndex(place, PlaceItems(place));
}

QString PlaceDescription(QWidget* place) {
    MainForm* f = Form();
    if (!f || !place) return {};
    if (place == f->DeckBox) {
        // A negative stock pointer is read as an empty stock and gives "0 cards".
        const int left = std::max(0, game.StockPtr);
        return left == 1 ? QStringLiteral("1 card") : QStringLiteral("%1 cards").arg(left);
    }
    if (place == f->Table) return game.HiliteCount > 0 ? QStringLiteral("Lay the selected cards here") : QString();
    if (place == f->picScoresheet) return ScoresheetReading();
    QStringList parts;
    for (const PlaceItem& item : PlaceItems(place)) parts << (item.selected ? item.name + QStringLiteral(" (selected)") : item.name);
    if (parts.isEmpty()) return place == f->picStatusBar ? QString() : QStringLiteral("No cards");
    // Gives just the number, such as "10 cards, face down", and does not repeat the same words for
    // each card.
    if (place == f->OpponentArea && !OpponentFaceUp())
        return parts.size() == 1 ? QStringLiteral("1 card, face down") : QStringLiteral("%1 cards, face down").arg(parts.size());
    // The name of a meld has commas inside it, so the melds are parted by semicolons.
    return parts.join(place == f->MeldArea ? QStringLiteral("; ") : QStringLiteral(", "));
}

void InstallTableKeys(MainForm& form) {
    // A static local is set up once, so building another window does not add a second filter to
    // the application.
    static const bool helpKey = [] {  // the F1 filter, installed once for the process
        qApp->installEventFilter(new HelpKeyFilter(qApp));
        return true;
    }();
    (void)helpKey;
    // The page F1 opens for the main window when no focused widget inside it names one of its own.
    form.setProperty("helpPage", QStringLiteral("The_Table"));
    auto* filter = new KeysFilter(&form);
    frame = new FocusFrame(form.Surface);
    const QList<QWidget*> places = Places(form);
    for (QWidget* place : places) {
        // The places accept focus by Tab but not by a mouse click, so playing with the mouse does
        // not move the keyboard's place.
        place->setFocusPolicy(Qt::TabFocus);
        place->installEventFilter(filter);
    }
    form.picScoresheet->installEventFilter(filter);  // its drawing told, as a place's
    // Each call links two neighbours, so the seven places need six calls.
    for (int i = 0; i + 1 < places.size(); ++i) QWidget::setTabOrder(places[i], places[i + 1]);
    // The tutorial bar's buttons come after the status bar.
    QWidget* last = places.back();
    for (QPushButton* b : form.Command1) {
        // Each button is linked to the one before it, which keeps the order of Command1.
        QWidget::setTabOrder(last, b);
        last = b;
    }
}
