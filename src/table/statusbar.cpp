/*
 * Draws the table's status bar: message and stock fields at the left, buttons in the middle,
 * counters at the right, and the tip box above. SetButtonPositions works out the layout in the
 * shared statusbar state, so it must run before drawing. DrawButtonDown and DrawButtonUp take an
 * id, check whether the game's state lets it be drawn, and choose text, colour or icon;
 * ShowPressLabel paints the box and passes its text to the list kept for screen readers. Larger
 * redraws hold back the refresh until their parts are painted.
 */
#include "table/statusbar.h"

#include <QAccessible>
#include <QMainWindow>

#include <QAction>
#include <QCursor>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/ai/autoplaystate.h"
#include "game/cardcodes.h"
#include "game/endroundstate.h"
#include "game/gamestate.h"
#include "game/moves/tableinputstate.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoresheetstate.h"
#include "game/scoring/skillnames.h"
#include "game/undostate.h"
#include "game/upcalls.h"
#include "media/sound.h"
#include "media/speechstate.h"
#include "online/linkstate.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/cardsizestate.h"
#include "prefs/dialog/configstate.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/general.h"
#include "shell/icons.h"
#include "shell/pointers.h"
#include "shell/selectors.h"
#include "table/cards/carddispstate.h"
#include "table/cards/handdisplay.h"
#include "table/cards/stockdisplay.h"
#include "table/images/animation.h"
#include "table/layout.h"
#include "table/panels.h"
#include "table/pointer.h"
#include "table/tablesurface.h"

StatusBarState statusbar;
StatusFieldState statusField;

namespace {
// The record of what was drawn keeps the latest draws only: a long session would otherwise grow it without end.
constexpr qsizetype kDrawnKept = 4096;
template <class T>
void Record(QList<T>& list, const T& item) {
    // Trimmed at twice the limit rather than on every append: at 8192 entries the oldest 4096 go,
    // and the next trim is 4096 draws away.
    if (list.size() >= 2 * kDrawnKept) list.remove(0, list.size() - kDrawnKept);
    list.append(item);
}
// A short name for the same object; the code below uses both names.
StatusBarState& sb = statusbar;

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

// Red is the lowest byte and blue the highest, so yellow is 255 + 256 * 255 = 65535. This order
// differs from QRgb, hence ColourValue for converting a QColor.
constexpr int Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
constexpr int kYellow = Rgb(255, 255, 0), kLightGreen = Rgb(149, 255, 149), kLightRed = Rgb(255, 85, 85);
constexpr int kCyan = Rgb(0, 255, 255), kRed = Rgb(255, 0, 0), kGreen = Rgb(0, 255, 0);
const QColor kGrey(128, 128, 128), kWhite(255, 255, 255);

PictureBox* Bar() {
    TableSurface* f = TableBoxes();
    return f ? f->picStatusBar : nullptr;
}

// The fields of a stretch of the bar that was painted over.
void ForgetFields(int left, int right) {
    // A field belongs to the stretch if its left edge lies in it; right itself is excluded. One
    // that starts further left and reaches in is kept.
    sb.readableFields.removeIf([&](const StatusBarField& f) { return f.left >= left && f.left < right; });
}

// A field drawn at left: its text takes the place of what was drawn there before (an empty text removes it),
// and a screen reader following the bar hears of the change.
void ReadableField(int left, int right, const QString& text) {
    // The list is kept sorted by left edge, which also identifies a field. The loop below finds
    // its place, and that index doubles as the child number given to screen readers.
    QList<StatusBarField>& fields = sb.readableFields;
    qsizetype i = 0;
    while (i < fields.size() && fields[i].left < left) ++i;
    const bool same = i < fields.size() && fields[i].left == left;
    const QString shown = text.trimmed();
    // Nothing changed, so repeated redraws of the same text do not disturb a screen reader.
    if (same && fields[i].text == shown && fields[i].right == right) return;
    if (shown.isEmpty()) {
        if (same) fields.removeAt(i);
    } else if (same) {
        fields[i] = {left, right, shown};
    } else {
        fields.insert(i, {left, right, shown});
    }
    // The list is up to date by now even if there is no bar; just the announcement needs one.
    PictureBox* bar = Bar();
    if (bar && QAccessible::isActive()) {
        // An added or removed field shifts the numbers of those after it, so the bar as a whole is
        // reported as reordered. A new text in an existing field is a change of name for that one
        // child.
        QAccessibleEvent changed(bar, shown.isEmpty() || !same ? QAccessible::ObjectReorder : QAccessible::NameChanged);
        if (same && !shown.isEmpty()) changed.setChild(static_cast<int>(i));
        QAccessible::updateAccessibility(&changed);
    }
}

int ColourValue(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }
int BarColour(const PictureBox& bar) { return ColourValue(bar.BackColor); }

void SetBold(PictureBox& bar, bool bold) {
    QFont f = bar.font();
    if (f.bold() == bold) return;
    f.setBold(bold);
    bar.setFont(f);
}

void Refresh(PictureBox& bar) {
    if (!sb.StatusRefreshHeld) bar.Refresh();
}

// The art grid in use: its first x, its cell and its icon side.
struct ArtGrid {
    // lastX and lastY are the last pixels that belong to the grid, not its size.
    int x, lastX, lastY, cell, icon;
};
// Three grids stand side by side in one picture, each 5 columns by 11 rows: 5 * 27 = 135 pixels,
// then 5 * 20 = 100, then 5 * 15 = 75. The extra large setting wins if both flags are set.
ArtGrid GridInUse() {
    if (cardsize.CardSizeXLarge) return {0, 134, 296, 27, 25};
    if (cardsize.CardSizeLarge) return {135, 234, 219, 20, 18};
    return {235, 309, 164, 15, 13};
}

// Buttons count from 1 and stand two pixels apart: with ButtonsLeft 300 and size 24, button 3
// starts at 300 + 2 * 26 = 352.
int ButtonX(int button) { return sb.ButtonsLeft + (button - 1) * (sb.ButtonSize + 2); }

// True in player mode while the automatic play runs, but not in an online game.
bool AutoPlayOffline() { return autoPlay.AutoPlayerMode && autoPlay.AutoPlayActive && !onlineLink.OnlineGame; }
bool OnlineOpponentsTurn() {
    return onlineLink.OnlineGame && (game.PlayStatus == psOpponentsTurn || game.TurnOwner == SeatOpponent);
}

// A text field of the bar between x1 and x2.
void Field(int x1, int x2, int colour, const QString& text, int style = 4) {
    // The fields share one height, from 2 to the button size, and are filled (selNormal).
    ShowPressLabel(style, x1, x2, 2, sb.ButtonSize, colour, selNormal, text);
}
int DialogBack() { return prefs.DialogBackColor; }

void TimerStop() {
    if (TableSurface* f = TableBoxes(); f && f->Timer1) f->Timer1->stop();
}

}  // namespace

void PointerToButton(int button) {
    PictureBox* bar = Bar();
    if (!bar) return;
    // Button 1 gives the middle of the first button, and any other number that of the second: with
    // size 24 that is 17 or 41 right of ButtonsLeft.
    const double dx = sb.ButtonsLeft + 5 + (button == 1 ? sb.ButtonSize / 2.0 : 3.0 * sb.ButtonSize / 2.0);
    QCursor::setPos(bar->mapToGlobal(QPoint(Round(dx), Round(sb.ButtonSize / 2.0))));
}

// ---- Cells and art ----

QString ButtonArtFile() { return ProgramFolder() + QStringLiteral("/Cards/allbutts.png"); }

void SetButtonPositions() {
    Guard("Layout:SetButtonPositions", [] {
        // With a count of 0 nothing is placed. Past this test the count is set to 4 or 5 before it
        // serves as a divisor.
        if (sb.CounterCount == 0) return;
        sb.ChatButtonIndex = 6;
        const bool autoStep = autoPlay.AutoSessionActive && !autoPlay.TutorialActive && !autoPlay.AutoPlayerMode;
        // The sixth button exists while hosting, in an online game, and in an automatic session
        // that is neither a tutorial nor in player mode. The number decides how wide the block is,
        // so it must be known before the positions below.
        sb.ButtonCount = autoStep || onlineLink.Hosting || onlineLink.OnlineGame ? 6 : 5;
        ColorButtons();
        PictureBox* bar = Bar();
        if (!bar) return;
        sb.ButtonSize = Round(bar->height() - 5.0);
        sb.StockFieldLeft = 3;
        // The widest expected count reserves the room, so the field does not change size as the
        // stock shrinks. The two leading spaces leave a place for the deal marker.
        const QString sample = prefs.DealIndicator ? QStringLiteral("  Stock:999") : QStringLiteral("Stock:999");
        sb.StockFieldWidth = Round(bar->TextWidth(sample) + 2.0);
        sb.MessageFieldLeft = sb.StockFieldWidth + sb.StockFieldLeft + 3;
        // Centres the block in the main window: width 1000, size 24 and 5 buttons give (1000 -
        // 135) / 2 = 432.5, rounded to 432. The counters then start at 135 + 432 - 3 = 564.
        sb.ButtonsLeft = Round((double(MainOuterWidth()) - (sb.ButtonSize + 3.0) * sb.ButtonCount) / 2.0);
        sb.RoundFieldLeft = (sb.ButtonSize + 3) * sb.ButtonCount + sb.ButtonsLeft - 3;
        sb.CounterCount = prefs.DeadwoodSelected ? 5 : 4;
        // The counters share what is left to the right of the buttons: on a bar 1000 wide with
        // RoundFieldLeft 564 and 4 counters, 426 / 4 is cut down to 106.
        sb.CounterWidth = static_cast<int>(Round(bar->width() - sb.RoundFieldLeft - 10.0) / double(sb.CounterCount));
        // The gaps between counters can still push the last one too far: 108 * 4 + 564 = 996 is
        // more than 995, so the width drops from 106 to 105.
        if (bar->width() - 5 < (sb.CounterWidth + 2) * sb.CounterCount + sb.RoundFieldLeft) --sb.CounterWidth;
        // Message text gets what lies between the stock field and the buttons, so a wider button
        // block makes it shorter.
        sb.MessageFieldWidth = sb.ButtonsLeft - sb.MessageFieldLeft - 2;
        sb.TurnFieldLeft = sb.RoundFieldLeft + sb.CounterWidth + 3;
        sb.KnockFieldLeft = sb.TurnFieldLeft + sb.CounterWidth + 3;
        sb.HandFieldLeft = sb.KnockFieldLeft + sb.CounterWidth + 3;
        sb.DeadFieldLeft = sb.HandFieldLeft + sb.CounterWidth + 3;
        // The left edge of the counters is also kept in the second state object; both must change
        // together.
        statusField.RoundFieldLeft = sb.RoundFieldLeft;
    });
}

void ShowPressLabel(int style, int x1, int x2, int y1, int y2, int colour, int mode, const QString& text) {
    Guard("Layout:ShowPressLabel", [&] {
        // Called before the bar is looked up and before the text is shortened, so a screen reader
        // gets the full text. An empty text removes the entry at x1, which is how drawing the
        // first button drops a wide label such as "Deal".
        ReadableField(x1, x2, text);
        PictureBox* barp = Bar();
        if (!barp) return;
        PictureBox& bar = *barp;
        const QColor c = ColorFromValue(colour);
        QString t = text;
        double cutWidth = 0;
        if (!t.isEmpty() && bar.TextWidth(t) >= x2 - x1) {
            const QString dots = QStringLiteral("...");
            // Heard speech is cut at its start so that the latest words stay in view; other text
            // loses its end.
            if (heard.HeardState != 0) {
                double dropped = 0;
                while (!t.isEmpty() && bar.TextWidth(dots + t) >= x2 - x1) {
                    dropped += bar.TextWidth(t.left(1));
                    t.remove(0, 1);
                }
                t = dots + t;
                // How far the remaining text has moved left: 60 pixels dropped and 9 taken by the
                // dots make 51. The two-colour style below needs it to find its place in the
                // shortened text.
                cutWidth = dropped - bar.TextWidth(dots);
            } else {
                while (!t.isEmpty() && bar.TextWidth(t + dots) >= x2 - x1) t.chop(1);
                t += dots;
            }
        }
        const int top = y1 + 1, bottom = y2 + 1;
        // "Hg" has both a tall and a hanging letter, so the height does not depend on the text
        // shown and the labels line up. With y1 2, y2 24 and a text 15 high, 7 / 2 gives 3, and
        // the text starts at 3 + 3 = 6.
        const int centredY = top + static_cast<int>(Round((y2 - y1) - bar.TextHeight(QStringLiteral("Hg"))) / 2);
        // Styles 1 and 5 centre their text over the whole button block, not between x1 and x2.
        const double wideSpan = sb.ButtonCount * sb.ButtonSize + 8.0;
        if (style == 0 || style == 1) {
            // The box is filled with selNormal; in another mode just its outline is drawn and the
            // picture inside survives.
            bar.Box(x1, top, x2, bottom, c, mode == selNormal);
            if (sb.HilitedButton != 0 || (autoPlay.AutoPlayerMode && autoPlay.AutoPlayActive) ||
                game.StartButtonArmed || autoPlay.TutorialActive) {
                // White along the top and left over a grey frame makes the box look raised. It is
                // drawn while a button is highlighted, the start button is armed, or a tutorial or
                // player-mode run is on.
                bar.Box(x1, top, x2, bottom, kGrey, false);
                bar.Line(x1, top, x2, top, kWhite);
                bar.Line(x1, top, x1, bottom, kWhite);
            }
            if (!t.isEmpty()) {
                bar.CurrentX = style == 1 ? x1 + (wideSpan - bar.TextWidth(t.trimmed())) / 2 : x1 + 5;
                bar.CurrentY = centredY;
                bar.Print(t, false);
            }
        } else {
            if (mode == selNormal && style == 41) {
                bar.Box(x1, top, x2, bottom, ColorFromValue(kYellow), true);
                // Style 41 shows two colours: yellow up to a point, the given colour from there to
                // the end of the text. HeardTimer is measured in pixels of the uncut text, so with
                // 80 and a cut of 51 the second colour starts 29 right of x1.
                bar.Box(x1 + static_cast<int>(heard.HeardTimer - cutWidth), top, x1 + bar.TextWidth(t), bottom, c,
                        true);
            } else {
                bar.Box(x1, top, x2, bottom, c, mode == selNormal);
            }
            bar.Box(x1, top, x2, bottom, kGrey, false);
            if (!t.isEmpty()) {
                if (style == 4 || style == 41) {
                    bar.CurrentX = x1 + 3;
                    bar.CurrentY = centredY;
                } else if (style == 5) {
                    bar.CurrentX = x1 + 1 + (wideSpan - bar.TextWidth(t.trimmed())) / 2;
                    bar.CurrentY = y1 + 2;
                } else {
                    bar.CurrentX = x1 + 6;
                    bar.CurrentY = y1 + 2;
                }
                bar.Print(t, false);
            }
            // White along the bottom and right gives the sunken look, the reverse of the raised
            // styles above.
            bar.Line(x2, bottom, x1, bottom, kWhite);
            bar.Line(x2, bottom, x2, top, kWhite);
        }
        Refresh(bar);
    }, style, x1, x2, y1, y2, colour, mode, text);
}

void LoadButtons() {
    Guard("Layout:LoadButtons", [] {
        PictureBox& art = *Icons().Buttons;
        // The size covers the three art grids exactly: last column 309 and last row 296.
        art.resize(310, 297);
        if (!art.LoadPicture(ButtonArtFile(), false)) RaiseError(53);  // file not found
        GoDoEvents();
        art.Refresh();
    });
}

void ColorButtons() {
    Guard("Layout:ColorButtons", [] {
        PictureBox* bar = Bar();
        if (!bar) return;
        PictureBox& box = *Icons().Buttons;
        const QImage& art = std::as_const(box).Image();
        const ArtGrid g = GridInUse();
        // The art may not be loaded yet, or be too small; reading its pixels would then go outside
        // the picture.
        if (art.width() <= g.lastX || art.height() <= g.lastY) return;
        // A pixel near the corner of the first cell stands for the art's background. Once
        // recoloured it holds the bar's colour, so a second call finds nothing to do, and a later
        // change of the bar's colour is still picked up from it.
        const QRgb key = art.pixel(g.x + 2, 2);
        // Row 1 is read because ClearStatusBar draws a black line along row 0.
        const QRgb colour = bar->Point(1, 1);
        if (key == colour) return;
        // The art and its picture at the screen's ratio alike.
        auto recolour = [key, colour](QImage& img, const QRect& area) {
            for (int y = std::max(area.top(), 0); y <= area.bottom() && y < img.height(); ++y)
                for (int x = std::max(area.left(), 0); x <= area.right() && x < img.width(); ++x)
                    if (img.pixel(x, y) == key) img.setPixel(x, y, colour);
        };
        // The picture may also have a copy at the screen's ratio, and the area has to be converted
        // for it. Without that copy the pointer is null and the plain picture alone is changed.
        box.EditBoth([&](QImage& image, QImage* device) {
            const QRect area(QPoint(g.x, 0), QPoint(g.lastX, g.lastY));
            recolour(image, area);
            if (device) recolour(*device, box.DeviceRect(area.x(), area.y(), area.width(), area.height()));
        });
    });
}

void ClearStatusBar() {
    Guard("Layout:ClearStatusBar", [] {
        if (layout.DisplayFrozen) return;
        PictureBox* bar = Bar();
        if (!bar) return;
        bar->Box(0, 0, bar->width(), bar->height(), bar->BackColor, true);
        bar->Box(0, 0, bar->width(), 0, Qt::black, true);
        // The texts are painted over, so their entries go too; otherwise a screen reader would
        // still find them.
        sb.readableFields.clear();
    });
}

// ---- Fields, buttons and counters ----

void DrawButtonDown(int id) {
    // Recorded before any check, so the list holds the draws asked for, including those refused
    // below. DrawButtonUp records the same id with a minus sign.
    Record(statusbar.drawnFields, id);
    if (id == sidNotice) Record(statusbar.drawnMessages, statusField.StatusMessage);
    Guard("Layout:DrawButtonDown", [&] {
        // Frozen display or automatic-play buttons stop the drawing, but an active automatic play
        // still lets undo and the ids from 10 up through.
        if ((layout.DisplayFrozen || autoPlay.AutoPlayButtons) && !(autoPlay.AutoPlayActive && (id == sidUndo || id >= 10)))
            return;
        if (id == sidSort && !autoPlay.AutoPlayActive && prefs.NoSortActive) return;
        // While the start button waits and no cut is going on, the bar belongs to it: the prompt
        // and ids from 990 up are the exceptions.
        if (game.StartButtonArmed && game.CutState == 0 && id < 990 && id != sidPrompt) return;
        if (id >= 1 && id <= sb.ButtonCount) {
            // Zero marks a button that DrawButtonUp has left blank or not drawn yet, so there is
            // nothing to press.
            if (!sb.ButtonDown[id]) return;
            if (id == sidHint && autoPlay.StepRequested && autoPlay.AutoStepWaiting) return;
            // In an online game the last button can still be pressed during the opponent's turn;
            // the others cannot.
            if (id < sb.ButtonCount && game.PlayStatus == psOpponentsTurn && onlineLink.OnlineGame) return;
        }
        PictureBox* barp = Bar();
        if (!barp) return;
        PictureBox& bar = *barp;
        SetBold(bar, false);
        const int bs = sb.ButtonSize;
        const int messageRight = sb.MessageFieldLeft + sb.MessageFieldWidth;
        auto counter = [&](int left, int colour, const QString& text) { Field(left, left + sb.CounterWidth, colour, text); };
        if (id >= 1 && id < 10) {
            if (id > 6) return;
            const int x = ButtonX(id);
            // An empty label with outline mode puts a sunken frame round the button and leaves its
            // icon in place.
            ShowPressLabel(2, x, x + bs, 2, bs, BarColour(bar), selAlternative, QString());
            // Copies the button's face from the bar onto itself one pixel right and down, which
            // makes it look pushed in. The line below clears the row the face has moved away from.
            bar.BitBlt(x + 2, 5, bs - 2, bs - 4, bar, x + 1, 4, SRCCOPY);
            bar.Line(x + 1, 4, x + bs - 1, 4, bar.BackColor);
            Refresh(bar);
            return;
        }
        switch (id) {
            case sidPrompt:
                if (prefs.StatusScores) {
                    // The message field is split in two with a cleared gap: from 100 and 200 wide,
                    // the player gets 100 to 198 and the opponent 201 to 300.
                    const double half = sb.MessageFieldWidth / 2.0;
                    bar.Box(Round(sb.MessageFieldLeft + half - 2), 1, Round(sb.MessageFieldLeft + half + 2),
                            bar.height() - 2, bar.BackColor, true);
                    Field(sb.MessageFieldLeft, Round(sb.MessageFieldLeft + half - 2), DialogBack(),
                          players.PlayerName + QStringLiteral(":") + QString::number(endround.PlayerGamesWon));
                    // The skill is used as an index, so a setting outside 0 to 5 is brought to the
                    // nearest end.
                    const int skill = std::clamp(prefs.OpponentSkill, 0, 5);
                    Field(Round(sb.MessageFieldLeft + half + 1), messageRight, DialogBack(),
                          SkillNames[skill] + QStringLiteral(":") + QString::number(endround.OppGamesWon));
                } else if (prefs.NoStatus) {
                    bar.Box(sb.MessageFieldLeft, 1, messageRight, bar.height() - 2, bar.BackColor, true);
                    // The area was painted directly and not through a field, so its readable texts
                    // must be dropped by hand.
                    ForgetFields(sb.MessageFieldLeft, messageRight);
                } else {
                    const QString& text = statusField.StatusText;
                    // An empty text, or one with the arrow mark, leaves whatever the field shows
                    // now.
                    if (text.isEmpty() || text.contains(QStringLiteral("<--"))) return;
                    Field(sb.MessageFieldLeft, messageRight,
                          text.contains(QStringLiteral("AutoStep Paused")) ? kYellow : DialogBack(), text);
                }
                break;
            case sidNotice:
                bar.ForeColor = ColorFromValue(prefs.ErrorTextColor);
                Field(sb.MessageFieldLeft, messageRight, prefs.ErrorBackColor, statusField.StatusMessage);
                // The other fields print in the bar's current text colour, so the notice has to
                // put black back.
                bar.ForeColor = Qt::black;
                break;
            case sidHeard:
                if (heard.HeardState == 1) Field(sb.MessageFieldLeft, messageRight, kYellow, heard.HeardText);
                else if (heard.HeardState == 2) Field(sb.MessageFieldLeft, messageRight, kLightGreen, heard.HeardText);
                else if (heard.HeardState == 3) Field(sb.MessageFieldLeft, messageRight, kLightRed, heard.HeardText, 41);
                break;
            case sidHand:
                counter(sb.HandFieldLeft, DialogBack(), QStringLiteral("Hand:") + QString::number(game.PlayerDeadwood));
                break;
            case sidHandBlank: counter(sb.HandFieldLeft, DialogBack(), QStringLiteral("Hand:")); break;
            case sidDead: {
                // The knock colour appears when the deadwood is at or below the knock level,
                // unless the opponent is the knocker: 8 against a level of 10 lights up.
                const bool mayKnock = game.DeadwoodValue <= game.KnockLevel && game.Knocker != SeatOpponent;
                // 999 is not a count to show and is printed as 0; the comparison above still uses
                // the raw value.
                const int value = game.DeadwoodValue == 999 ? 0 : game.DeadwoodValue;
                counter(sb.DeadFieldLeft, mayKnock ? prefs.KnockFlashColor : DialogBack(),
                        QStringLiteral("Dead:") + QString::number(value));
                break;
            }
            case sidDeadBlank: counter(sb.DeadFieldLeft, DialogBack(), QStringLiteral("Dead:")); break;
            case sidStock: {
                const QString count = QStringLiteral("Stock:") + QString::number(StockCount());
                if (!prefs.DealIndicator) {
                    Field(sb.StockFieldLeft, sb.StockFieldLeft + sb.StockFieldWidth, DialogBack(), count);
                    break;
                }
                // The count and its marker are two drawings; holding the refresh makes them appear
                // together.
                sb.StatusRefreshHeld = true;
                Field(sb.StockFieldLeft, sb.StockFieldLeft + sb.StockFieldWidth, DialogBack(),
                      QStringLiteral("  ") + count);
                const int x1 = sb.StockFieldLeft + 1, x2 = sb.StockFieldLeft + bar.TextWidth(QStringLiteral("  "));
                // The marker sits in the room left by the two spaces: in the upper half if the
                // player starts the round, in the lower half otherwise. With size 24 that is rows
                // 4 to 14 or 14 to 24.
                if (WhoStartsRound(game.RoundNo) == SeatPlayer)
                    bar.Box(x1, 4, x2, (bs - 2) / 2 + 3, QColor(0, 128, 0), true);
                else
                    bar.Box(x1, bs / 2 + 2, x2, (bs - 2) / 2 + bs / 2 + 1, QColor(0, 128, 0), true);
                bar.Refresh();
                sb.StatusRefreshHeld = false;
                break;
            }
            case sidRound:
                counter(sb.RoundFieldLeft, DialogBack(),
                        QStringLiteral("Round:") + QString::number(game.RoundNo) +
                            (game.RedealCount >= 1 ? QStringLiteral("*") : QString()));
                break;
            case sidTurn: counter(sb.TurnFieldLeft, DialogBack(), QStringLiteral("Turn:") + QString::number(game.TurnNo)); break;
            case sidTurnBlank: counter(sb.TurnFieldLeft, DialogBack(), QStringLiteral("Turn:1")); break;
            case sidKnock:
                // The level is not shown while the first discard is pending; a question mark takes
                // its place.
                if (game.FirstDiscardPending)
                    counter(sb.KnockFieldLeft, DialogBack(), QStringLiteral("Knock: ?"));
                else
                    counter(sb.KnockFieldLeft, HollywoodDouble() || SpadeDouble() ? prefs.DoubleFlashColor : DialogBack(),
                            QStringLiteral("Knock:") + QString::number(game.KnockLevel));
                break;
            case sidKnockBlank: counter(sb.KnockFieldLeft, DialogBack(), QStringLiteral("Knock:")); break;
            case sidCut:
            case sidDeal:
            case sidStop: {
                QString text;
                int colour = kRed;
                if (id == sidCut) {
                    text = game.CutState == 1 ? QStringLiteral("Cut For Deal") : QStringLiteral("Cut Again");
                    colour = kCyan;
                } else if (id == sidDeal) {
                    // Bold has to be set before the label is drawn, because the text is measured
                    // for centring, and is switched off again after it.
                    SetBold(bar, true);
                    text = QStringLiteral("Deal ");
                    colour = kGreen;
                } else {
                    text = QStringLiteral("Stop AutoPlay");
                }
                ShowPressLabel(5, sb.ButtonsLeft, sb.ButtonsLeft + 5 * bs + 8, 2, bs, colour, selNormal, text);
                SetBold(bar, false);
                break;
            }
            default: break;
        }
    }, id);
}

void DrawButtonUp(int id) {
    Record(statusbar.drawnFields, -id);
    Guard("Layout:DrawButtonUp", [&] {
        // Stricter than for the pressed look: under automatic play just undo and the stop label
        // get through.
        if ((autoPlay.AutoPlayButtons || layout.DisplayFrozen) && !(autoPlay.AutoPlayActive && (id == sidUndo || id == sidStop)))
            return;
        HidePicTip();
        PictureBox* barp = Bar();
        if (!barp) return;
        PictureBox& bar = *barp;
        SetBold(bar, false);
        const int bs = sb.ButtonSize;
        // During the opponent's turn online the last button is still drawn, while lower numbers
        // fall through and draw nothing.
        const bool isButton = id >= 1 && (id == sb.ButtonCount || (id < sb.ButtonCount && !OnlineOpponentsTurn()));
        if (isButton) {
            const bool lastWhileHosting = id == sb.ButtonCount && onlineLink.Hosting;
            // Once NoWaitMode is set the buttons stay as they are. An armed start button covers
            // them too, apart from the last one while hosting.
            if (autoPlay.NoWaitMode || (game.StartButtonArmed && !lastWhileHosting)) return;
            // Marks the button as drawn and usable, which DrawButtonDown asks for before pressing
            // it. The blank case below sets it back to 0.
            sb.ButtonDown[id] = -1;
            int row = 0, column = 0;
            bool blank = false;
            const bool stepWaiting = autoPlay.StepRequested && autoPlay.AutoStepWaiting;
            if (!autoPlay.AutoPlayActive || onlineLink.OnlineGame) {
                // Entry 0 belongs to no button: it keeps the mode of the whole row, 0 for normal
                // play, 1 for automatic play running and 2 for paused. ButtonDescText reads it to
                // choose the tips.
                sb.ButtonDown[0] = 0;
                if (id == sidAssist) { row = 0; column = 2; }
                else if (id == sidHint) { row = 0; column = 1; }
                else if (id == sidUndo) {
                    // The order matters: selected cards or an undo step come first, then a turn to
                    // go back to, then turns being saved, and last the icon for nothing to undo.
                    // The tip texts follow a similar order.
                    if (game.HiliteCount > 0 || sb.CanUndo) { row = 0; column = 0; }
                    else if (game.PrevReturnTurn > 0) { row = 10; column = 0; }
                    else if (SavingTurns()) { row = 10; column = 1; }
                    else { row = 0; column = 3; }
                } else if (id == sidStagger) { row = 1; column = prefs.StaggerActive ? 0 : 1; }
                else if (id == sidSort) {
                    row = prefs.NoSortActive ? 4 : 2;
                    column = prefs.SuitSortActive ? 0 : 1;
                } else if (id == sb.ButtonCount && onlineLink.OnlineGame) { row = 4; column = 3; }
                else if (id == sb.ButtonCount && onlineLink.Hosting) {
                    // The first draw while hosting starts the timer. Later draws leave it alone
                    // and pick the icon from the tag, row 2 for 1 and row 1 otherwise.
                    if (!onlineLink.HostWaitingTimerEnabled) {
                        onlineLink.HostWaitingTag = 1;
                        onlineLink.HostWaitingTimerEnabled = true;
                    }
                    column = 4;
                    row = onlineLink.HostWaitingTag == 1 ? 2 : 1;
                }
            } else {
                const bool waiting = autoPlay.AutoStepWaiting;
                sb.ButtonDown[0] = waiting ? 2 : 1;
                // These places have no use in this mode: they are marked as not pressable and no
                // icon is copied.
                if ((id == sidAssist && !waiting) || id == sb.ChatButtonIndex) {
                    sb.ButtonDown[id] = 0;
                    blank = true;
                } else if (id == sidUndo) { row = 5; column = 2; }
                else if (id == sidStagger) { row = 5; column = 0; }
                else if (id == sidSort) { row = 5; column = 4; }
                else if (id == sidAssist) { row = 5; column = 3; }
                else if (id == sidHint) {
                    if (!waiting) { row = 5; column = 1; }
                    else { row = autoPlay.StepRequested ? 3 : 4; column = 4; }
                }
            }
            const ArtGrid g = GridInUse();
            // The icon is cut, not scaled, to the button's inside: size 24 leaves 20, so an icon
            // of 18 is centred with offset 1, while one of 25 is cut to 20 with offset 0.
            const int m = std::min(g.icon, bs - 4);
            const int offset = (bs - 4 - m) / 2;
            const int x = ButtonX(id);
            // The face is skipped while ShowButtons repaints the block, since it has just cleared
            // that area, and for a hint button whose step is still waiting.
            if (!sb.ButtonsRepainting && sb.ButtonDown[id] && !(id == sidHint && stepWaiting) &&
                !(lastWhileHosting && game.StartButtonArmed))
                ShowPressLabel(0, x, x + bs, 2, bs, BarColour(bar), selNormal, QString());
            if (!(onlineLink.OnlineGame || onlineLink.Hosting) || id < sb.ButtonCount) sb.StatusBarHover = false;
            // The source is the cell's corner plus one pixel: row 0, column 2 of the middle grid
            // is x 135 + 40 + 1 = 176 and y 1.
            if (!blank)
                bar.BitBlt(x + 2 + offset, 4 + offset, m + 1, m, *Icons().Buttons, g.x + column * g.cell + 1,
                           row * g.cell + 1, SRCCOPY);
            Refresh(bar);
            return;
        }
        const int right = sb.ButtonsLeft + sb.ButtonCount * bs + 8;
        auto wide = [&](int colour, const QString& text, int r) {
            ShowPressLabel(1, sb.ButtonsLeft, r, 2, bs, colour, selNormal, text);
        };
        // A request for "Deal" turns into the cut label as long as a cut is going on. A state
        // outside 1 to 3 draws nothing.
        if (id == sidCut || (id == sidDeal && game.CutState != 0)) {
            if (game.CutState == 1) wide(kCyan, QStringLiteral("Cut For Deal"), right);
            else if (game.CutState == 2) wide(kRed, QStringLiteral("Wait!"), right);
            else if (game.CutState == 3) wide(kCyan, QStringLiteral("Cut Again"), right);
            else return;
            sb.StatusBarHover = false;
        } else if (id == sidDeal) {
            sb.StatusBarHover = true;
            SetBold(bar, true);
            wide(kGreen, QStringLiteral("Deal"), right);
            bar.Refresh();
            SetBold(bar, false);
            // The bar must take clicks again, or the start button just drawn could not be used.
            EnableStatusBar(true);
        } else if (id == sidStop && autoPlay.TutorialActive && autoPlay.AutoSessionActive) {
            sb.StatusBarHover = false;
            wide(kYellow, QStringLiteral("Tutorial Mode"), sb.ButtonsLeft + sb.ButtonCount * bs + 10);
        } else if (id == sidStop && !autoPlay.TutorialActive) {
            sb.StatusBarHover = false;
            wide(kRed, QStringLiteral("Stop AutoPlay"), right);
        } else if (id == sidStopping) {
            // From here on DrawButtonUp returns early for the ordinary buttons, so this label is
            // not drawn over by them.
            autoPlay.NoWaitMode = true;
            sb.StatusBarHover = false;
            if (autoPlay.AutoPlayerMode) {
                wide(kRed, QStringLiteral("Please Wait"), right);
            } else {
                // Outside player mode the rest of the cycle still has to be played, so display,
                // animation and dealing are switched to their quick forms.
                prefs.QuickDisplay = prefs.NoAnimation = prefs.QuickDeal = true;
                wide(kRed, QStringLiteral("Completing Cycle"), right);
            }
        }
    }, id);
}

void ShowButtons(int which) {
    Guard("Layout:ShowButtons", [&] {
        // The start button covers the same area, so the buttons must not be painted over it.
        if (game.StartButtonArmed) return;
        PictureBox* bar = Bar();
        if (which == 0) {
            // Tells DrawButtonUp that the area has been cleared, so that it leaves out the button
            // faces.
            sb.ButtonsRepainting = true;
            if (bar) bar->Box(sb.ButtonsLeft, 1, sb.RoundFieldLeft - 1, bar->height(), bar->BackColor, true);
            ForgetFields(sb.ButtonsLeft, sb.RoundFieldLeft - 1);
            DrawButtonUp(sidAssist);
            DrawButtonUp(sidHint);
            DrawButtonUp(sidUndo);
        }
        if (which == 0 || which == 1) DrawButtonUp(sidStagger);
        if (which == 0 || which == 2) DrawButtonUp(sidSort);
        if (which == 0 || which == 3) DrawButtonUp(sidSixth);
        // Before the deal is finished the stock count is left out.
        if (which == 0 && game.PlayStatus != psDealing) DrawButtonDown(sidStock);
        if (bar) bar->Refresh();
        sb.ButtonsRepainting = false;
    }, which);
}

void RedrawStatusBar(bool clear) {
    Guard("Layout:RedrawStatusBar", [&] {
        if (layout.DisplayFrozen) return;
        // The many draws below change the bar's picture without showing each step; the refresh at
        // the end brings them out together.
        sb.StatusRefreshHeld = true;
        if (clear) ClearStatusBar();
        ClearCounters();
        if (game.StartButtonArmed && game.CutState == 0) {
            // Cleared again whatever the argument was, because ClearCounters has just drawn empty
            // counters that do not belong beside the start button.
            ClearStatusBar();
            ShowStartButton(true);
        } else {
            if (autoPlay.TutorialActive && autoPlay.AutoSessionActive) DrawButtonUp(sidStop);
            else ShowButtons(0);
            // A waiting notice takes the message field before the ordinary prompt.
            DrawButtonDown(statusField.StatusMessage.isEmpty() ? sidPrompt : sidNotice);
            DrawButtonDown(sidRound);
            DrawButtonDown(sidStock);
            DrawButtonDown(sidKnock);
            // Drawn after the buttons, because these wide labels cover the same area.
            if (game.CutState != 0 && game.StartButtonArmed) DrawButtonUp(sidCut);
            else if (AutoPlayOffline()) DrawButtonUp(sidStop);
            ShowPlayerHandCounts();
            DisplayGameCounter();  // a round in play shows its turn, not the blank counter
        }
        if (prefs.StatusScores) CheckScoremasts();
        sb.StatusRefreshHeld = false;
        if (PictureBox* bar = Bar()) {
            bar->Box(0, 0, bar->width(), 0, Qt::black, true);
            bar->Refresh();
            bar->show();
        }
    }, clear);
}

void RedrawCounters() {
    Guard("Layout:RedrawCounters", [] {
        PictureBox* bar = Bar();
        if (!bar) return;
        bar->Box(sb.RoundFieldLeft, 0, bar->width(), bar->height(), bar->BackColor, true);
        bar->Box(0, 0, bar->width(), 0, Qt::black, true);
        for (int id : {13, 14, 16, 17, 18}) DrawButtonDown(id);
        bar->Refresh();
    });
}

void ClearCounters() {
    Guard("Layout:ClearCounters", [] {
        if (layout.DisplayFrozen) return;
        // These draw the empty forms of the counters, or their starting text, so the frames stay
        // in place.
        for (int id : {131, 141, 171, 181}) DrawButtonDown(id);
        RefreshStatusBar();
    });
}

void DisplayGameCounter() {
    Guard("Layout:DisplayGameCounter", [] {
        // Without a round in play there is no turn to show, and the counters keep their present
        // text.
        if (game.PlayStatus == psNoRound || game.PlayStatus == psDealing || game.PlayStatus == psRoundOver) return;
        DrawButtonDown(sidRound);
        DrawButtonDown(sidTurn);
    });
}

void ShowPlayerHandCounts() {
    Guard("Scoring:ShowPlayerHandCounts", [] {
        if (game.PlayStatus == psNoRound || game.PlayStatus == psDealing) return;
        DrawButtonDown(sidHand);
        DrawButtonDown(sidDead);
        RefreshStatusBar();
    });
}

void SetCanUndo(bool on) {
    Guard("Layout:SetCanUndo", [&] {
        // Stored before the checks: even if the icon cannot be redrawn now, the next draw, the
        // tips and the popup menu use the new value.
        sb.CanUndo = on;
        if (autoPlay.TutorialActive || autoPlay.AutoPlayActive || OnlineOpponentsTurn()) return;
        DrawButtonUp(sidUndo);
        RefreshStatusBar();
    }, on);
}

void ShowStartButton(bool announce) {
    Guard("Layout:ShowStartButton", [&] {
        if (TableSurface* w = TableBoxes()) w->StartMenusEnabled(false);
        // No seat owns the turn and the stock has no current card until the deal.
        game.TurnOwner = SeatNone;
        game.StockPtr = -1;
        SetMousePointer(96);
        // The old prompt is cleared first, so that the status display called next does not start
        // from it.
        statusField.StatusText.clear();
        // The prompt beside the button shows while the deal waits for it too (StartButtonState set).
        ShowStatusDisplay(16);
        // Set before the button is drawn, because ShowPressLabel gives "Deal" its raised edge
        // while this flag is on.
        game.StartButtonArmed = true;
        DrawButtonUp(sidDeal);
        TableSurface* f = TableBoxes();
        // The prompt is spoken once, with the window visible and the options dialog closed.
        // StartPromptSpoken stops it from being repeated on later redraws.
        if (announce && !config.visible && f && f->Window->isVisible() && !sb.StartPromptSpoken) {
            AutoMouseToStart();
            SpeakOut(0, GetRandomText(3));
            sb.StartPromptSpoken = true;
        }
        // With this option the deck box stays where it is.
        if (prefs.NewGameDealCut) return;
        // Without a table surface the last known measures are used, so a position can still be
        // worked out.
        const int tableLeft = f ? f->Table->x() : carddisp.TableLeft;
        const int tableTop = f ? f->Table->y() : carddisp.TableTop;
        const int tableWidth = f ? f->Table->width() : carddisp.TableWidth;
        const int tableHeight = f ? f->Table->height() : carddisp.TableHeight;
        // Centred across the mat: left 200, width 600 and a card 71 wide give 200 + 529 / 2 = 464.
        const int x = tableLeft + Round(tableWidth - layout.CardWidth) / 2;
        // Ten pixels from the upper edge if the player starts the round, ten from the lower edge
        // otherwise: top 50, height 400 and a card 96 high give 60 or 344.
        const int y = WhoStartsRound(game.RoundNo) == SeatPlayer ? tableTop + 10
                                                                 : tableTop + tableHeight - layout.CardHeight - 10;
        // A slide nobody can see (the window not shown yet, at start-up) only delays the window.
        if (!prefs.QuickDeal && !prefs.NoAnimation && f && f->Window->isVisible()) SlideDeckBox(x, y);
        // Sets the final place whether or not the slide ran.
        PlaceDeckBox(x, y);
    }, announce);
}

void PrintOnStatusBar(const QString& text, int x, int y) {
    // Kept even without a bar, so the list shows what was asked to be printed.
    statusField.printed.append(text);
    PictureBox* bar = Bar();
    if (!bar) return;
    ReadableField(x, x + static_cast<int>(bar->TextWidth(text)), text);
    bar->CurrentX = x;
    bar->CurrentY = y;
    bar->Print(text, false);
    Refresh(*bar);
}

void RefreshStatusBar() {
    if (PictureBox* bar = Bar(); bar && !sb.StatusRefreshHeld) bar->Refresh();
}

void EnableStatusBar(bool on) {
    // The wish is remembered even if there is no bar to apply it to.
    statusField.Enabled = on;
    if (PictureBox* bar = Bar()) bar->setEnabled(on);
}

// ---- Hover, tips and automatic-play controls ----

void ButtonHilite(int delay, int button) {
    sb.hilites.append(button);
    Guard("Layout:ButtonHilite", [&] {
        // Must be set before the draw, since ShowPressLabel adds the raised edge while a button is
        // highlighted.
        sb.HilitedButton = button;
        DrawButtonUp(button);
        if (PictureBox* bar = Bar()) bar->Refresh();
        TableSurface* f = TableBoxes();
        if (!f || !f->Timer1) return;
        // The delay acts as a yes or no: any positive value starts the same 400 ms timer, and zero
        // or less stops it.
        if (delay > 0) {
            f->Timer1->setInterval(400);
            f->Timer1->start();
        } else {
            f->Timer1->stop();
        }
    }, delay, button);
}

void ClearButtonHilite() {
    ++sb.hiliteClears;
    Guard("Layout:ClearButtonHilite", [] {
        // A caller's pending busy request stands through the pointer's reset.
        const bool busy = pointers.PointerBusy;
        ResetMousePointer();
        pointers.PointerBusy = busy;
        // A player-mode run outside an online game gets its own pointer shape, and the highlight
        // is left as it is.
        if (AutoPlayOffline()) {
            pointers.PointerBusy = true;
            SetMousePointer(97);
            pointers.PointerBusy = false;
            return;
        }
        // Nothing is highlighted, or the number is beyond the row, or the buttons are covered by a
        // wide label.
        if (sb.HilitedButton < 1 || sb.HilitedButton > sb.ButtonCount || autoPlay.NoWaitMode || game.StartButtonArmed)
            return;
        TimerStop();
        HidePicTip();
        // If the button is also the pressed one, it is drawn up again before its edge is removed.
        if (sb.HilitedButton == sb.PressedButton) DrawButtonUp(sb.HilitedButton);
        if (PictureBox* bar = Bar()) {
            const int x = ButtonX(sb.HilitedButton);
            // Draws over the raised edge in the bar's own colour, on the same rows 3 to size + 1
            // that ShowPressLabel used.
            bar->Box(x, 3, x + sb.ButtonSize, sb.ButtonSize + 1, bar->BackColor, false);
            RefreshStatusBar();
        }
        // Reset last, because the lines above still need the button's number.
        sb.HilitedButton = 0;
    });
}

QString ButtonDescText() {
    // No tips while input is blocked, except in an automatic run outside player mode, whose
    // buttons stay in use.
    if (tableInput.MouseInhibited && !(autoPlay.AutoPlayActive && !autoPlay.AutoPlayerMode)) return QString();
    if (autoPlay.AutoPlayActive && autoPlay.AutoPlayButtons && sb.HilitedButton != 3) return QString();
    if (autoPlay.NoWaitMode) return QString();
    const int b = sb.HilitedButton;
    if (sb.ButtonDown[0] == 0) {
        switch (b) {
            case 1: return QStringLiteral(" What can I do? ");
            case 2: return QStringLiteral(" Give me a hint! ");
            case 3:
                if (game.HiliteCount >= 1) return QStringLiteral(" Deselect cards ");
                // Without single actions to take back, the tip offers the whole turn and leaves
                // out the left and right click choice.
                if (sb.CanUndo && undo.UndoCount < 1) return QStringLiteral(" Undo this turn ");
                if (sb.CanUndo) return QStringLiteral(" Undo: Last Action (L) / This Turn (R) ");
                if (SavingTurns() && game.PrevReturnTurn > 0)
                    return QStringLiteral(" Undo Turn ") + QString::number(game.PrevReturnTurn);
                return QStringLiteral(" Nothing to undo ");
            case 4: return prefs.StaggerActive ? QStringLiteral(" Align my cards ") : QStringLiteral(" Stagger my cards ");
            case 5:
                if (prefs.NoSortActive) return QStringLiteral(" Unlock sort (right-click) ");
                return prefs.SuitSortActive ? QStringLiteral(" Sort by value ") : QStringLiteral(" Sort by suit ");
            default:
                if (b == sb.ButtonCount && onlineLink.OnlineGame) return QStringLiteral(" Open Chat Window ");
                if (b == sb.ButtonCount && onlineLink.Hosting) return QStringLiteral(" Stop waiting as host");
                return QString();
        }
    }
    // The setting is a delay, so a smaller value is faster: 2000 is 0 percent, 0 is 100 percent,
    // and 1000 gives 50, for which the tips offer 40 and 60.
    const int n = (2000 - prefs.AutoPlaySpeed) / 20;
    // In automatic play the first two buttons change meaning with the pause: while it runs the
    // first has no tip and the second pauses.
    const bool waiting = sb.ButtonDown[0] == 2;
    switch (b) {
        case 1: return waiting ? QStringLiteral(" AutoStep - Run ") : QString();
        case 2: return waiting ? QStringLiteral(" AutoStep - Step ") : QStringLiteral(" AutoStep - Pause ");
        case 3: return QStringLiteral(" AutoStep - Stop ");
        case 4:
            return prefs.AutoPlaySpeed > 1999 ? QStringLiteral(" Speed is 0% (slowest) ")
                                              : QStringLiteral(" Decrease Speed To ") + QString::number(n - 10) +
                                                    QStringLiteral("%");
        case 5:
            return prefs.AutoPlaySpeed < 1 ? QStringLiteral(" Speed is 100% (fastest) ")
                                           : QStringLiteral(" Increase Speed To ") + QString::number(n + 10) +
                                                 QStringLiteral("%");
        default: return QString();
    }
}

void ShowButtonDesc() {
    ++sb.descsShown;
    Guard("Carddisp:ShowButtonDesc", [] {
        const QString text = ButtonDescText();
        TableSurface* f = TableBoxes();
        if (text.isEmpty() || !f) return;
        PictureBox& tip = *f->picTip;
        // The tip borrows the scoresheet's font and size but is not bold. It has to be set before
        // the text is measured.
        QFont font(f->picScoresheet->font().family());
        font.setPointSizeF(f->picScoresheet->font().pointSizeF());
        font.setBold(false);
        tip.setFont(font);
        // The text with two pixels about it inside a one-pixel border.
        const int w = tip.TextWidth(text) + 4 + 2, h = tip.TextHeight(text) + 4 + 2;
        tip.resize(w, h);
        tip.Box(0, 0, w, h, QColor(255, 255, 192), true);
        // The outline ends at w - 1 and h - 1, so the right and lower border lines fall inside the
        // box.
        tip.Box(0, 0, w - 1, h - 1, Qt::black, false);
        tip.CurrentX = 3;
        tip.CurrentY = 2;
        tip.Print(text, false);
        const PictureBox& bar = *f->picStatusBar;
        // Centred on the button's left edge, one pixel clear of the bar: with the bar at 700 and a
        // tip 20 high the top is 679.
        tip.move(Round(bar.x() + ButtonX(sb.HilitedButton) - w / 2.0), bar.y() - h - 1);
        tip.show();
        tip.raise();
        tip.Refresh();
    });
}

void HidePicTip() {
    // Counted before the surface is looked up, so it counts the calls. DrawButtonUp adds to it as
    // well.
    ++sb.tipsHidden;
    Guard("Layout:HidePicTip", [] {
        TableSurface* f = TableBoxes();
        if (!f) return;
        f->picTip->move(-300, f->picTip->y());
        f->picTip->hide();
    });
}

void ClearButtonBlock() {
    Guard("Layout:ClearButtonBlock", [] {
        PictureBox* bar = Bar();
        if (!bar) return;
        // Covers the buttons up to just before the counters and starts at row 1, which spares the
        // black line on top.
        bar->Box(sb.ButtonsLeft, 1, sb.RoundFieldLeft - 1, bar->height(), bar->BackColor, true);
        bar->Refresh();
    });
}

void PointerOntoStatusBar(double x) {
    Guard("Layout:PointerOntoStatusBar", [&] {
        PictureBox* bar = Bar();
        // A hidden bar or a ban on pointer moves leaves the pointer where it is.
        if (!bar || !bar->isVisible() || !PointerMoveAllowed()) return;
        QCursor::setPos(bar->mapToGlobal(QPoint(Round(x), Round(sb.ButtonSize / 2.0))));
    }, x);
}

void PreparemenuPopup(int card) {
    sb.popupsPrepared.append(card);
    Guard("Layout:PreparemenuPopup", [&] {
        TableSurface* f = TableBoxes();
        if (!f) return;
        // findChild gives null for an item the window does not have, so each one is tested before
        // use.
        auto* discard = f->Window->findChild<QAction*>(QStringLiteral("menuDiscard"));
        auto* separator = f->Window->findChild<QAction*>(QStringLiteral("discdummy"));
        auto* undoItem = f->Window->findChild<QAction*>(QStringLiteral("menupopundo"));
        if (card == -1) {
            if (discard) discard->setVisible(false);
            if (separator) separator->setVisible(false);
        } else {
            if (discard) {
                discard->setText(QStringLiteral("Discard ") + DescribeCard(card));
                discard->setVisible(true);
            }
            if (separator) separator->setVisible(true);
        }
        // Set for both kinds of popup, with or without a card.
        if (undoItem) undoItem->setVisible(sb.CanUndo);
    }, card);
}

double StatusBarTextWidth(const QString& text) {
    const PictureBox* bar = Bar();
    // Without a bar the width is 0, so callers can go on with their layout.
    return bar ? bar->TextWidth(text) : 0;
}

void UnderlineStatusBar(bool on) {
    PictureBox* bar = Bar();
    if (!bar) return;
    // font() returns the font to copy and change; the bar takes the underline only when it is set
    // back.
    QFont f = bar->font();
    f.setUnderline(on);
    bar->setFont(f);
}
