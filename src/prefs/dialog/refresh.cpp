/*
 * Works out what has to be redrawn, reloaded or stored after the preferences change, and hands it
 * over as an ordered list of actions. GatherRefreshInput copies the current and the held values
 * into one plain struct; PlanRefresh compares them without touching any global state;
 * ApplyConfigRefresh passes the resulting plan to the runRefresh hook, which carries it out. The
 * held values must still be the old ones when the input is gathered, or no difference is found.
 */
#include "prefs/dialog/refresh.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "media/musicstate.h"
#include "media/soundstate.h"
#include "prefs/cardsize.h"
#include "prefs/dialog/config.h"
#include "prefs/dialog/configform.h"
#include "prefs/dialog/configoptions.h"
#include "prefs/prefs.h"
#include "table/images/cardimagesstate.h"
#include "table/layoutstate.h"
#include "table/tablesurface.h"

#include <QToolBar>
#include "media/speech.h"

namespace {

using enum RefreshAction;

// The requests of one refresh.
struct Requests {
    // Flags rather than actions, so several options asking for the same redraw yield one action.
    // pointsInHand starts true: PointsInHand is in every plan except one with a relayout, which
    // clears it.
    bool layout = false, music = false, tableEffect = false, matEffect = false, allCards = false,
         cardBacks = false, playerHand = false, opponentHand = false, melds = false, meldArea = false,
         scoresheet = false, statusBar = false, skillMasts = false, colors = false, borders = false,
         scoreMasts = false, pointsInHand = true, statusButtons = false, knockLevel = false, deadwood = false,
         cardDesign = false;
    // 1 plans SpeakOn, -1 SpeakOff, 0 neither. Box 88 sets it first, then steps 3 and 8 may
    // overwrite it. A mode going from 0 to -2 gives 1 in step 3; one going from 2 to -2 is left
    // alone there and gives -1 in step 8.
    int speech = 0;
};

}  // namespace

const char* RefreshActionName(RefreshAction a) {
    // Indexed by the enumerator's numeric value, so the strings have to stand in the order of the
    // enumerators; a value past the end of the table yields "?".
    static const char* const names[] = {
        "ResetDoubling", "MoveToolbar",     "ShowToolbar",   "HideToolbar",        "ReloadToolbar",
        "SetSlices",     "TurnSavingOff",   "TurnSavingOn",  "ClearStatusBar",     "SortOpponent",
        "RestartRecognition", "ConfirmFlags", "ReloadCardImages", "ApplyAltBacks", "StorePoints",
        "RecountDeadwood", "DeadwoodFields", "ButtonPositions", "RedrawCounters",  "KnockLevel",
        "StoreSkill",    "SetMasterFont",   "StoreBackOffsets", "AllCards",        "Relayout",
        "PlayerHand",    "OpponentHand",    "CardBacks",     "SkillMasts",         "Melds",
        "MeldArea",      "Scoresheet",      "ScoreMasts",    "StatusBar",          "Music",
        "Colors",        "MatEffect",       "TableEffect",   "PointsInHand",       "Borders3D",
        "ShowRules",     "SpeakOn",         "SpeakOff",      "SoundFiles",         "TookDiscard",
        "TextBackColors", "QuickDisplay",   "ToolbarButtons", "OwnRuleMask",       "RedisplayHeldColors",
        "RestartHeldMusic",
    };
    const auto i = static_cast<std::size_t>(a);
    return i < std::size(names) ? names[i] : "?";
}

// Actions reach the plan in two ways. Those pushed at once keep the order of the numbered steps
// and are not merged, so changing both 34 and 35 lists ResetDoubling twice. The redraws are only
// noted in r, because a later step may still add to them or cancel them, and are pushed near the
// end in a fixed order.
std::vector<RefreshAction> PlanRefresh(const RefreshInput& in) {
    std::vector<RefreshAction> out;
    Requests r;
    // The option's new state, for cases where the direction of the change matters and not just the
    // fact of it.
    auto box = [&](int i) { return in.boxes[static_cast<std::size_t>(i)] == 1; };
    // 2: the check boxes that differ from the snapshot, in index order.
    bool confirm = false;
    // Index 100 is included, so both arrays need at least 101 entries. An option without a case of
    // its own adds nothing to the plan.
    for (int i = 0; i <= 100; ++i) {
        if (in.boxes[static_cast<std::size_t>(i)] == in.held[static_cast<std::size_t>(i)]) continue;
        switch (i) {
        case 1: r.tableEffect = true; break;
        case 2: r.matEffect = r.meldArea = true; break;
        case 3: r.borders = true; break;
        case 4: r.music = true; break;
        case 10: r.statusBar = true; break;
        case 17: r.allCards = r.cardBacks = true; break;
        case 18: case 36: case 53: case 57: case 65: case 66: case 70: r.scoresheet = true; break;
        case 23: case 25: case 26: r.playerHand = true; break;
        case 24: r.deadwood = true; break;
        case 30: case 31: r.opponentHand = true; break;
        case 32: r.melds = true; break;
        case 33: r.statusButtons = true; break;
        case 34: case 35:
            out.push_back(ResetDoubling);
            r.scoresheet = true;
            break;
        case 37: r.scoresheet = r.statusBar = true; break;
        case 38: r.playerHand = r.opponentHand = true; break;
        case 39: case 41: r.knockLevel = true; break;
        case 44: case 45: r.pointsInHand = r.scoresheet = true; break;
        case 48: case 49: case 51: r.scoreMasts = r.statusBar = true; break;
        case 71: case 72: r.cardDesign = r.allCards = true; break;
        case 76:
            // A hidden toolbar takes no room in the layout, so its change asks for no relayout.
            // When 76 and 77 both changed and 77 is now on, index order puts MoveToolbar ahead of
            // ShowToolbar.
            if (in.toolbarVisible) r.layout = true;
            if (box(77)) out.push_back(MoveToolbar);
            break;
        case 77:
            out.push_back(box(77) ? ShowToolbar : HideToolbar);
            r.layout = true;
            break;
        case 78: out.push_back(ReloadToolbar); break;
        case 85:
            out.push_back(SetSlices);
            r.playerHand = r.opponentHand = true;
            break;
        case 88: r.speech = box(88) ? 1 : -1; break;
        case 89:
            out.push_back(box(89) ? TurnSavingOff : TurnSavingOn);
            r.statusBar = true;
            break;
        case 90:
            r.statusButtons = r.statusBar = true;
            out.push_back(ClearStatusBar);
            break;
        case 92:
            r.playerHand = r.opponentHand = true;
            out.push_back(SortOpponent);
            break;
        case 93: case 95: case 96: out.push_back(RestartRecognition); break;
        // Collected in a flag so that these three options together give a single ConfirmFlags,
        // pushed after the loop.
        case 94: case 99: case 100: confirm = true; break;
        default: break;
        }
    }
    if (confirm) out.push_back(ConfirmFlags);
    // 3: speech switched on or off from nothing.
    if (in.speechMode == 0 && in.heldSpeechMode != 0) r.speech = -1;
    else if (in.speechMode != 0 && in.heldSpeechMode == 0) r.speech = 1;
    // 4, 5: design, notation and back design.
    if (in.deckDesign != in.heldDeckDesign || in.cardLang != in.heldCardLang) r.cardDesign = r.allCards = true;
    // Kept in a variable because it is needed twice: for the redraw of the backs here and for
    // ApplyAltBacks below, which must come after ReloadCardImages.
    const bool backChanged = in.backDesign != in.heldBackDesign;
    if (backChanged) r.cardBacks = true;
    // 6, 7
    if (r.cardDesign) out.push_back(ReloadCardImages);
    if (in.altBackPending || backChanged) out.push_back(ApplyAltBacks);
    // 8: the sign of the mode.
    if (in.speechMode < 0 && in.heldSpeechMode > 0) r.speech = -1;
    else if (in.speechMode > 0 && in.heldSpeechMode < 0) r.speech = 1;
    // 9: points.
    if (in.pointLabels != in.points) {
        // A difference in any one of the six values is enough, since the whole arrays are
        // compared.
        out.push_back(StorePoints);
        r.scoresheet = true;
    }
    // 10: deadwood.
    if (r.deadwood) {
        out.push_back(RecountDeadwood);
        // Left out when the status bar's buttons or the whole bar are to be redone anyway. This
        // test can be made here because no later step requests either of them.
        if (!r.statusButtons && !r.statusBar) out.push_back(DeadwoodFields);
    }
    // 11: status-bar buttons and the knock level.
    if (r.statusButtons) {
        // Button positions take precedence over the knock level. Option 33 alone gives
        // ButtonPositions and RedrawCounters; with option 10 changed too, RedrawCounters gives way
        // to the later StatusBar; with option 39 changed too, no separate KnockLevel is planned.
        out.push_back(ButtonPositions);
        if (!r.statusBar) out.push_back(RedrawCounters);
    } else if (r.knockLevel && !r.statusBar) {
        out.push_back(KnockLevel);
    }
    // 12: music.
    if (in.pendingMusicMethod != in.heldMusicMethod || in.pendingMusicFile != in.heldNowPlaying) r.music = true;
    // 13: skill.
    if (in.pendingSkill != in.opponentSkill) {
        out.push_back(StoreSkill);
        r.skillMasts = true;
    }
    // 14: colours.
    if (in.colorsDiffer) r.colors = true;
    // 15: font (name or size).
    if (in.fontName != in.heldFontName || in.fontSize != in.heldFontSize) {
        // Pushed at once, so the font is set before the Relayout that follows from it.
        out.push_back(SetMasterFont);
        r.layout = true;
    }
    // 16, 17: pictures.
    if (in.matFile != in.heldMatFile) r.matEffect = true;
    if (in.tableFile != in.heldTableFile) r.tableEffect = true;
    // 18: custom back.
    if (in.customFile != in.heldCustomFile || in.cardPicture != in.heldCardPicture ||
        in.backOffX != in.customBackOffX || in.backOffY != in.customBackOffY) {
        out.push_back(StoreBackOffsets);
        r.cardBacks = true;
    }
    // 19: window and card size.
    if (in.pendingScreenSize != in.appliedScreenSize) r.layout = true;
    // A pending size of zero or below counts as no choice and never causes a relayout.
    if (in.pendingCardSize > 0 && in.pendingCardSize != in.appliedCardSize) r.layout = true;
    // 20: a relayout takes over the pure redraws; colours, music and speech stay.
    if (r.layout) {
        // Only flags are cleared. Actions already pushed, such as ReloadCardImages or StorePoints,
        // stay in the plan ahead of Relayout. Clearing allCards here also keeps the next step from
        // switching hands, backs and melds on again.
        r.tableEffect = r.matEffect = r.allCards = r.cardBacks = r.playerHand = r.opponentHand = r.melds =
            r.meldArea = r.scoresheet = r.statusBar = r.skillMasts = r.borders = r.scoreMasts = r.pointsInHand =
                false;
    }
    // 21
    if (r.allCards) {
        // With option 17 as the only change, the plan opens with AllCards, PlayerHand, CardBacks,
        // MeldArea, PointsInHand and ShowRules. OpponentHand is dropped even if another option
        // asked for it, and the melds flag set here is cleared again by the next step in favour of
        // MeldArea.
        out.push_back(AllCards);
        r.playerHand = true;
        r.opponentHand = false;
        r.cardBacks = r.melds = r.meldArea = true;
    }
    // 22
    if (r.meldArea) r.melds = false;
    // The pairs copy the flags as they are now, so every change to r has to be made above this
    // table. The table's order is the order in the plan, and ShowRules is in it unconditionally.
    const std::pair<bool, RefreshAction> ordered[] = {
        {r.layout, Relayout},     {r.playerHand, PlayerHand}, {r.opponentHand, OpponentHand},
        {r.cardBacks, CardBacks}, {r.skillMasts, SkillMasts}, {r.melds, Melds},
        {r.meldArea, MeldArea},   {r.scoresheet, Scoresheet}, {r.scoreMasts, ScoreMasts},
        {r.statusBar, StatusBar}, {r.music, Music},           {r.colors, Colors},
        {r.matEffect, MatEffect}, {r.tableEffect, TableEffect}, {r.pointsInHand, PointsInHand},
        {r.borders, Borders3D},   {true, ShowRules},
    };
    for (const auto& [on, a] : ordered)
        if (on) out.push_back(a);
    // Speech follows all the redraws, and at most one of the two actions is planned.
    if (r.speech == 1) out.push_back(SpeakOn);
    if (r.speech == -1) out.push_back(SpeakOff);
    // From here on the actions are planned at every refresh, even when nothing changed; only
    // ToolbarButtons depends on the toolbar being visible.
    out.push_back(SoundFiles);
    out.push_back(TookDiscard);
    out.push_back(TextBackColors);
    out.push_back(QuickDisplay);
    if (in.toolbarVisible) out.push_back(ToolbarButtons);
    out.push_back(OwnRuleMask);
    return out;
}

// Can run without the window: the back design and the point values then come from the preferences,
// and the boxes read as 0.
RefreshInput GatherRefreshInput() {
    RefreshInput in;
    ConfigDialog* f = ConfigWindow();
    for (int i = 0; i <= 100; ++i) {
        in.held[static_cast<std::size_t>(i)] = config.HeldOptions[i];
        // Reduced to 1 or 0, the form in which PlanRefresh compares it with the held option.
        in.boxes[static_cast<std::size_t>(i)] = f && f->optnum[i]->isChecked() ? 1 : 0;
    }
    in.deckDesign = prefs.CardDeckDesign;
    in.heldDeckDesign = config.HeldCardDeckDesign;
    in.cardLang = prefs.CardLang;
    in.heldCardLang = config.HeldCardLang;
    // The combo box wins over the stored preference, but with no entry selected its index is -1
    // and the preference is used.
    in.backDesign = f && f->cboCardBack->currentIndex() >= 0 ? f->cboCardBack->currentText() : prefs.CardBackDesign;
    in.heldBackDesign = config.HeldCardBackDesign;
    in.altBackPending = cardimages.AltBackPending != -1;
    in.fontName = prefs.MasterFontName;
    in.heldFontName = config.HeldMasterFontName;
    in.fontSize = layout.MasterFontSize;
    in.heldFontSize = config.heldAtOnce.MasterFontSize;
    in.matFile = prefs.MatEffectFile;
    in.heldMatFile = config.HeldMatEffectFile;
    in.tableFile = prefs.TableEffectFile;
    in.heldTableFile = config.HeldTableEffectFile;
    in.customFile = prefs.CustomCardFile;
    in.heldCustomFile = config.HeldCustomCardFile;
    in.cardPicture = prefs.CardPicture;
    in.heldCardPicture = config.HeldCardPicture;
    in.backOffX = prefs.BackOffX;
    in.backOffY = prefs.BackOffY;
    in.customBackOffX = prefs.CustomBackOffX;
    in.customBackOffY = prefs.CustomBackOffY;
    in.speechMode = SpeechMode();
    in.heldSpeechMode = config.HeldSpeechMode;
    for (int k = 0; k < 6; ++k) {
        in.points[static_cast<std::size_t>(k)] = PointsPreference(k);
        // Without a window both arrays get the same values, so StorePoints is not planned.
        in.pointLabels[static_cast<std::size_t>(k)] = f ? CountValue(k) : PointsPreference(k);
    }
    in.pendingMusicMethod = config.PendingMusicPlayMethod;
    // The held method is text; toInt gives 0 when it is empty or not a number.
    in.heldMusicMethod = config.HeldMusicMethodText.toInt();
    in.pendingMusicFile = config.PendingMusicFile;
    in.heldNowPlaying = config.HeldNowPlaying;
    in.pendingSkill = config.PendingSkill;
    in.opponentSkill = prefs.OpponentSkill;
    in.colorsDiffer = !(config.WorkingColors == config.HeldColors);
    in.pendingScreenSize = config.PendingScreenSize;
    in.appliedScreenSize = config.AppliedScreenSize;
    in.pendingCardSize = cardsize.PendingCardSize;
    in.appliedCardSize = config.AppliedCardSize;
    TableSurface* t = TableBoxes();
    // isVisible is also false while a parent window is hidden, so a toolbar that is switched on
    // may still count as not visible.
    in.toolbarVisible = t && t->Toolbar && t->Toolbar->isVisible();
    return in;
}

void ApplyConfigRefresh() {
    Guard("Options:ApplyConfigRefresh", [] {
        // The plan is complete before its first action runs, so nothing the actions change can
        // alter what was decided.
        const std::vector<RefreshAction> plan = PlanRefresh(GatherRefreshInput());
        if (configHooks.runRefresh) configHooks.runRefresh(plan);
    });
}

void RunRefreshAction(RefreshAction a) {
    // Sends a one-action plan through the same hook, without comparing anything; with no hook set
    // it does nothing.
    if (configHooks.runRefresh) configHooks.runRefresh({a});
}
