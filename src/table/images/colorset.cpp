/*
 * Puts the preference colours on the table's boxes, repaints after a colour change, runs the
 * colour chooser and reports the display's colour count. Colours are stored as plain integers with
 * red in the low byte and become QColor only for the dialog. GetNewColor loads sixteen custom
 * colours from the settings, hands them to AskColour and writes them back only after a confirmed
 * choice. It changes no table colour itself: the caller gets the value, and ShowColors reads
 * whatever prefs holds when it runs.
 */
#include "table/images/colorset.h"

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

#include "prefs/prefsstate.h"
#include "game/gamestate.h"
#include "table/panels.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/selectors.h"
#include "table/background.h"
#include "table/cards/carddispstate.h"
#include "table/layoutstate.h"
#include "table/statusbar.h"
#include "table/tablesurface.h"
#include "game/cardcodes.h"
#include "table/cards/handdisplay.h"
#include "table/cards/meldmat.h"
#include "table/cards/stockdisplay.h"

namespace {
// Doubles as the default for a missing entry and as the mark for skipping a slot on writing. Its
// three bytes are equal, so red-first or blue-first order makes no difference.
constexpr int kUnsetCustom = 0xC0C0C0;  // light grey: a custom colour never chosen
// test hook: SetColorDialogResponder
ColorDialogResponder colorResponder;

QString CustomName(int i) { return QStringLiteral("CustomColor") + QString::number(i); }
// A colour value (red in the low byte) and back.
QColor ToColor(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }
// Red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. Alpha is dropped.
int ToValue(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Both colour and custom are in-out; custom must hold sixteen entries, since the loops index it
// unchecked.
bool AskColour(QColor& colour, QList<QColor>& custom, int flags) {
    if (colorResponder) return colorResponder(colour, custom);
    // Qt keeps custom colours per application, not per dialog, so they are set before the dialog
    // is built.
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, custom[i]);
    QColorDialog dialog(QApplication::activeWindow());
    if (flags & 1) dialog.setCurrentColor(colour);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Read back even after a cancel; the caller decides whether to keep them.
    for (int i = 0; i < 16; ++i) custom[i] = QColorDialog::customColor(i);
    if (ok) colour = dialog.selectedColor();
    return ok;
}
}  // namespace

void SetColorDialogResponder(ColorDialogResponder responder) { colorResponder = std::move(responder); }

void ShowColors() {
    Guard("Colorset:ShowColors", [] {
        TableSurface* f = TableBoxes();
        if (!f) return;
        const QColor mat = ColorFromValue(prefs.MatColor), table = ColorFromValue(prefs.MainTableColor);
        for (PictureBox* b : {f->Table, f->MeldArea, f->DiscardArea}) b->BackColor = mat;
        // With TableEffect at -1 the surface keeps the back colour it had.
        if (prefs.TableEffect != -1) f->Surface->BackColor = table;
        for (PictureBox* b : {f->PlayerArea, f->OpponentArea, f->DeckBox}) b->BackColor = table;
        for (PictureBox* b : {f->picScoresheet, f->picRules}) {
            b->BackColor = ColorFromValue(prefs.ScoresheetBackColor);
            b->ForeColor = ColorFromValue(prefs.ScoresheetTextColor);
        }
    });
}

void RedisplayColors() {
    Guard("Colorset:RedisplayColors", [] {
        // The boxes need their new back colours before the calls below redraw their contents.
        ShowColors();
        CheckMainEffect(selNormal, -1, -1);
        CheckTableEffect();
        ShowDeck();
        ShowDiscard();
        RedrawStatusBar(false);
        DisplayGameCounter();
        RefreshDiscardArea();
        ShowOpponent(true);
        ShowPlayer(true);
        ShowAllMelds(selAlternative);
        RedrawScoresheet(selNormal);
        ShowRules();
    });
}

int GetNewColor(int colour, int flags) {
    return GuardOr("Colorset:GetNewColor", colour, [&] {
        QList<QColor> custom;
        for (int i = 0; i < 16; ++i) custom.append(ToColor(IniReadLong(kBaseSection, CustomName(i), kUnsetCustom)));
        QColor chosen = ToColor(colour);
        const bool ok = AskColour(chosen, custom, flags);
        // Leaving here keeps custom colours edited in a cancelled dialog out of the settings.
        if (!ok) return colour;
        for (int i = 0; i < 16; ++i) {
            const int value = ToValue(custom[i]);
            if (value == kUnsetCustom) continue;  // a slot set back to grey keeps what was stored for it
            IniWrite(kBaseSection, CustomName(i), QStringLiteral(" ") + QString::number(value), IniValue());
        }
        return ToValue(chosen);
    }, colour, flags);
}

double GetSysColors() {
    return GuardOr("Colorset:GetSysColors", 0.0, [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a screen 24 bits are assumed, giving 16777216 colours.
        const int bits = screen ? screen->depth() : 24;
        // A double holds 2 to the 32nd, which a 32-bit int cannot.
        return std::pow(2.0, bits);
    });
}
