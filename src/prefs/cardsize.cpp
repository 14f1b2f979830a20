/*
 * Turns a card-size index into menu flags, loaded card images and a saved setting, and switches
 * the window between its presets. The size in force lives as one set flag among four in cardsize,
 * beside separate flags for which sizes fit; CurrentCardSize and SelectCardSize convert between
 * flags and index. A card switch loads the images first and changes the flags only if that
 * succeeds and no automatic mode is on. The dialog's checks work on PendingCardSize and the same
 * flags without loading images.
 */
#include "prefs/cardsize.h"

#include "game/scoring/playersstate.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "prefs/dialog/configstate.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/selectors.h"
#include "table/images/cardimages.h"
#include "table/layout.h"
#include "table/toolbarroom.h"

CardSizeState cardsize;

// autoSize wins when both modes are set, so one code carries at most one mode: index 3 gives 3
// when plain, 13 when it follows the window and 23 when it is the largest that fits.
int EncodeCardSize(int index, bool autoSize, bool largest) {
    return index + (autoSize ? 10 : largest ? 20 : 0);
}

CardSizeCodeParts DecodeCardSize(int code) {
    CardSizeCodeParts p;
    // The 20 range must be tested first, since such a code is also above 10: 23 gives largest with
    // index 3, and 13 gives autoSize with index 3. The remaining index is not range-checked here.
    if (code > 20) {
        p.largest = true;
        code -= 20;
    } else if (code > 10) {
        p.autoSize = true;
        code -= 10;
    }
    p.index = code;
    return p;
}

// The thresholds rise with the size, so the first one missed decides the result. With index 4,
// height 600 and offsets 40, the limits are 460, 580 and 748: the first two are met, the third is
// not, and 3 is returned. Index 1 is the floor, and values outside 2 to 4 come back unchanged.
int CapCardSizeToHeight(int index, double height, double offsets) {
    if (index >= 2 && index <= 4 && height < kStandardFitHeight + offsets) return 1;
    if (index >= 3 && index <= 4 && height < kLargeFitHeight + offsets) return 2;
    if (index == 4 && height < kXLargeFitHeight + offsets) return 3;
    return index;
}

double CardFitOffsets() { return ToolBarTopOffset() + MenuBarOffset(); }

// The preset flags are tested before mainMaximised, so a preset that is set is reported even if
// the window is also marked maximised.
int ResolutionCode() {
    if (layout.Res640) return 480;
    if (layout.Res800) return 600;
    if (layout.Res1024) return 768;
    if (layout.Res1280) return 1024;
    return layout.mainMaximised ? -1 : 0;
}

int DefaultResolution() { return ScreenHeightPixels() > 700 ? 600 : 480; }

// Gives 0 when no size flag is set, which is not a loadable size; callers that need 1 to 4 have to
// check for it.
int CurrentCardSize() {
    return Guard("Options:CurrentCardSize", [] {
        if (cardsize.CardSizeSmall) return 1;
        if (cardsize.CardSizeStandard) return 2;
        if (cardsize.CardSizeLarge) return 3;
        if (cardsize.CardSizeXLarge) return 4;
        return 0;
    });
}

// Assigning all four flags together keeps at most one set. An index outside 1 to 4 clears them
// all, and CurrentCardSize then gives 0.
void SelectCardSize(int index) {
    Guard(
        "Options:SelectCardSize",
        [&] {
            cardsize.CardSizeSmall = index == 1;
            cardsize.CardSizeStandard = index == 2;
            cardsize.CardSizeLarge = index == 3;
            cardsize.CardSizeXLarge = index == 4;
        },
        index);
}

void CheckmenuCards(int index) {
    Guard(
        "Oppnent:CheckmenuCards",
        [&] {
            SelectCardSize(index);
            if (index == 2) cardsize.StandardFits = true;
            if (index == 3) cardsize.LargeFits = true;
            if (index == 4) cardsize.XLargeFits = true;
        },
        index);
}

void LoadCardSize(int index) {
    Guard(
        "Options:LoadCardSize",
        [&] {
            // The check keeps the lookup inside the five-entry width table and off its unused
            // entry 0.
            if (index >= 1 && index <= 4) LoadCards(kCardCellWidth[index]);
        },
        index);
}

// Measures the live window height with the toolbar offset alone. With an offset of 40 and a height
// of 600, Standard (460) and Large (580) fit and Extra Large (748) does not.
void SetCardLimits() {
    Guard("Options:SetCardLimits", [] {
        const double h = layout.mainHeight;
        const double t = ToolBarTopOffset();
        cardsize.SmallFits = true;
        cardsize.StandardFits = h >= kStandardFitHeight + t;
        cardsize.LargeFits = h >= kLargeFitHeight + t;
        cardsize.XLargeFits = h >= kXLargeFitHeight + t;
    });
}

void CheckCardSizes(const QString& code) {
    Guard(
        "Options:CheckCardSizes",
        [&] {
            if (!config.visible) return;
            // An empty code keeps the fit flags as they stand and only applies them to the pending
            // size. Any other code first marks every size as fitting and then rules some out, so
            // an unlisted code leaves all four allowed.
            if (!code.isEmpty()) {
                cardsize.SmallFits = cardsize.StandardFits = cardsize.LargeFits = cardsize.XLargeFits = true;
                if (code == QLatin1String("64")) {
                    cardsize.LargeFits = cardsize.XLargeFits = false;
                } else if (code == QLatin1String("80")) {
                    cardsize.XLargeFits = false;
                } else if (code == QLatin1String("Cu")) {
                    // The custom case tests the stored CustomHeight, not the live window, and
                    // counts the menu bar as well as the toolbar.
                    const double t = ToolBarTopOffset() + MenuBarOffset();
                    cardsize.StandardFits = prefs.CustomHeight >= kStandardFitHeight + t;
                    cardsize.LargeFits = prefs.CustomHeight >= kLargeFitHeight + t;
                    cardsize.XLargeFits = prefs.CustomHeight >= kXLargeFitHeight + t;
                }
            }
            // A reference, so the capping below writes straight into the shared state. Sizes are
            // tested from the smallest up: with code 64, a pending 4 falls to 2 because Standard
            // fits and Large does not.
            int& pending = cardsize.PendingCardSize;
            const int before = pending;
            if (!cardsize.StandardFits && pending > 1) pending = 1;
            else if (!cardsize.LargeFits && pending > 2) pending = 2;
            else if (!cardsize.XLargeFits && pending > 3) pending = 3;
            if (pending != before) SelectCardSize(pending);
            // Options 2 and 3 replace the capped choice altogether. Option 3 takes the largest
            // size that fits; option 2 takes one step below it, but never less than 1.
            if (config.cardResizeOption == 2) {
                pending = cardsize.XLargeFits ? 3 : cardsize.LargeFits ? 2 : 1;
                SelectCardSize(pending);
            } else if (config.cardResizeOption == 3) {
                pending = cardsize.XLargeFits ? 4 : cardsize.LargeFits ? 3 : cardsize.StandardFits ? 2 : 1;
                SelectCardSize(pending);
            }
        },
        code);
}

void SaveCardSize() {
    Guard("Options:SaveCardSize", [] {
        // The player's name is the section written to, so nothing is saved while it is empty or
        // holds the shutdown marker.
        if (players.PlayerName == kShutdownMarker || players.PlayerName.isEmpty()) return;
        const int v = EncodeCardSize(CurrentCardSize(), cardsize.CardAutoSize,
                                     !cardsize.CardAutoSize && cardsize.CardAutoSizeLargest);
        // Written with a leading blank, so it never equals the skip value.
        IniWrite(players.PlayerName, QStringLiteral("CardSize"), QStringLiteral(" ") + QString::number(v),
                 QStringLiteral("2"));
    });
}

void SaveWindowSize(int skip) {
    Guard(
        "Options:SaveWindowSize",
        [&] {
            if (players.PlayerName == kShutdownMarker || players.PlayerName.isEmpty()) return;
            const QString& p = players.PlayerName;
            // The caller's skip value applies to Resolution only; both custom measures pass 0
            // instead.
            IniWrite(p, QStringLiteral("Resolution"), ResolutionCode(), skip);
            IniWrite(p, QStringLiteral("CustomHeight"), prefs.CustomHeight, 0);
            IniWrite(p, QStringLiteral("CustomWidth"), prefs.CustomWidth, 0);
        },
        skip);
}

namespace {
// The display is cleared before the images change and redrawn after, both under redrawCondition.
// The plain redraw argument is only handed on to Guard and does not decide any drawing here.
void SwitchCards(const char* location, int index, bool redraw, bool redrawCondition) {
    Guard(
        location,
        [&] {
            if (redrawCondition) ClearDisplay(selAlternative);
            const bool loaded = LoadCards(kCardCellWidth[index]);
            // In either automatic mode the images change but the size flags and the saved
            // configuration are left alone, so the user's own choice is not overwritten.
            if (loaded && !cardsize.CardAutoSize && !cardsize.CardAutoSizeLargest) {
                CheckmenuCards(index);
                CheckAutoSaveConfig();
            }
            // A failed load is not retried here and leaves the size flags as they were. The
            // fallback is skipped while ReloadCardImages is set.
            if (!loaded && !cardimages.ReloadCardImages) {
                // The design lacks this size: fall back to the standard design for the next load.
                prefs.CardDeckDesign = QStringLiteral("Standard");
                prefs.CardBackDesign = QStringLiteral("Standard");
                IniWriteString(players.PlayerName, QStringLiteral("CardDeckDesign"), prefs.CardDeckDesign, QString());
                IniWriteString(players.PlayerName, QStringLiteral("CardBackDesign"), prefs.CardBackDesign, QString());
            }
            if (redrawCondition) RedrawDisplay();
        },
        redraw);
}
}  // namespace

void SwitchToSmallCards(bool redraw) { SwitchCards("Options:SwitchToSmallCards", 1, redraw, redraw); }
void SwitchToRegularCards(bool redraw) {
    // Only this size also holds back the clearing and redrawing while MenuReread is set; the
    // images are still loaded.
    SwitchCards("Options:SwitchToRegularCards", 2, redraw, redraw && !options.MenuReread);
}
void SwitchToLargeCards(bool redraw) { SwitchCards("Options:SwitchToLargeCards", 3, redraw, redraw); }
void SwitchToHugeCards(bool redraw) { SwitchCards("Options:SwitchToHugeCards", 4, redraw, redraw); }

void SwitchToCardIndex(int index, bool redraw) {
    switch (index) {
        case 1: SwitchToSmallCards(redraw); break;
        case 2: SwitchToRegularCards(redraw); break;
        case 3: SwitchToLargeCards(redraw); break;
        case 4: SwitchToHugeCards(redraw); break;
        default: break;
    }
}

void SwitchRes(int code) {
    Guard(
        "Options:SwitchRes",
        [&] {
            ClearDisplay(selNormal);
            // DisplayFrozen covers just the window switch: it is set after the clearing and
            // dropped before the redraw, so both run with it off. An unknown code changes no size
            // but still clears and redraws.
            layout.DisplayFrozen = true;
            switch (code) {
                case 1: SwitchToRes640(); break;
                case 2: SwitchToRes800(); break;
                case 3: SwitchToRes1024(); break;
                case 4: SwitchToRes1280(); break;
                case 5: SwitchToResCustom(); break;
                case 6: SwitchToResMax(); break;
                default: break;
            }
            layout.DisplayFrozen = false;
            RedrawDisplay();
        },
        code);
}
