/*
 * Moves the preferences between the global state and the controls of the loaded window, and keeps
 * the controls consistent with each other. LoadConfigOptions fills the controls through the kBoxes
 * table and runs the dependency rules; ApplyConfigOptions writes them back, runs the refresh and
 * retakes the held copies that the Revert functions restore. A change of a check box goes through
 * optNum_Click, which arms Apply where needed and calls CheckEnabled, and the presets reach the
 * same path by changing boxes. config.ConfigChecking is the shared switch that keeps changes made
 * by code from being handled as clicks. The functions that use F() directly need the window to be
 * loaded.
 */
#include "prefs/dialog/configoptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "game/gamestate.h"
#include "media/musicstate.h"
#include "media/soundstate.h"
#include "media/speechpanel.h"
#include "media/speechstate.h"
#include "prefs/cardsize.h"
#include "prefs/catalogue.h"
#include "prefs/dialog/cardspanel.h"
#include "prefs/dialog/config.h"
#include "prefs/dialog/configform.h"
#include "prefs/dialog/onlinepanel.h"
#include "prefs/dialog/configspeech.h"
#include "prefs/dialog/refresh.h"
#include "prefs/options.h"
#include "prefs/prefs.h"
#include "shell/errorreportstate.h"
#include "shell/fonter.h"
#include "shell/fonterstate.h"
#include "shell/selectors.h"
#include "shell/general.h"
#include "shell/message.h"
#include "table/cards/handdisplay.h"
#include "table/images/cardimages.h"
#include "table/images/cardimagesstate.h"
#include "table/layout.h"
#include "table/layoutstate.h"
#include "ui/menusstate.h"
#include "media/speech.h"

namespace {

using enum BoxSense;

// The row order is part of the contract: OptBoxRowOf uses the box index as the position here, and
// vispreset_Click and ApplyConfigOptions rely on the order too. Normal and Inverted rows are
// loaded and applied by the generic loops. Rows of another sense are skipped there, because two
// boxes share one value, the sign carries the tick, or the box mirrors a partner. An Inverted row
// stores the opposite of its tick, so a ticked boxNoRediscard is stored as 0.
const OptBoxRow kBoxes[kOptBoxes] = {
    {boxAutoSave, panelFrame, "", "Save Preferences", "AutoSave"},
    {boxTableEffect, panelScreen, "Appearance", "Enable Table effect", "TableEffect"},
    {boxMatEffect, panelScreen, "Appearance", "Enable Mat effect", "MatEffect"},
    {boxNo3D, panelScreen, "Appearance", "Suppress 3D effect", "No3D"},
    {boxMusicEnabled, panelMusic, "", "Enable", "MusicEnabled"},
    {boxSoundEnabled, panelSound, "", "Enable", "SoundEnabled"},
    {boxShrinkScoresheetNames, panelScreen, "Scoresheet Headings", "...and shrink to fit", "ShrinkScoresheetNames"},
    {boxNewGameDealCut, panelDealing, "Cut For Deal", "Cut at the start of each game", "NewGameDealCut"},
    {boxQuickDeal, panelDealing, "Quicker Deal", "Do not deal cards individually", "QuickDeal"},
    {boxDisplayErrorBox, panelMessages, "Display Error Box", "Display errors as dialog boxes", "DisplayErrorBox"},
    {boxNoStatus, panelMessages, "No Messages", "Suppress status messages (except errors) ", "NoStatus"},
    {boxNoStartReminder, panelMessages, "No Start Reminders", "Suppress reminders of who starts each round ", "NoStartReminder"},
    {boxNoBell, panelMessages, "No Bell", "Do not sound the bell (or beep) ", "NoBell"},
    {boxAutoStart, panelGame, "AutoDeal", "Start dealing automatically (no \"Deal\" buttons)", "AutoStart"},
    {boxAutoResume, panelGame, "AutoResume", "Resume for the previous player when starting Rev Orari", "AutoResume"},
    {boxAutoMouse, panelMouse, "AutoMouse", "Cards - Move the mouse pointer with the cards", "AutoMouse"},
    {boxAutoDialog, panelMouse, "AutoMouse", "Dialogs - Move the mouse pointer to message boxes", "AutoDialog"},
    {boxTrueCorners, panelCards, "Card Display", "Draw rounded \"True Corners\" on cards", "TrueCorners"},
    {boxExtraBoxes, panelScoring, "Box Bonus", "Score extra box bonuses", "ExtraBoxes", ExtraBoxes},
    {boxNoCardDrag, panelAnimation, "Drag and Drop", "Suppress card display when dragging", "NoCardDrag"},
    {boxNoAnimation, panelAnimation, "Animation Control", "Suppress card animation", "NoAnimation"},
    {boxConfirmDiscard, panelPlayer, "Discard Options", "Discard protect (confirm from popup menu)", "ConfirmDiscard"},
    {boxCheckMeldableDiscard, panelPlayer, "Discard Options", "Warn if card is meldable", "CheckMeldableDiscard"},
    {boxNoPlayerSort, panelPlayer, "Sorting", "Do not sort player's hand", "NoPlayerSort"},
    {boxAceCanMeldHigh, panelRules, "Melding", "Ace can meld high", "AceCanMeldHigh"},
    {boxSortBySuit, panelPlayer, "Sorting", "When sorting, sort within suits", "SortBySuit"},
    {boxStaggerHand, panelPlayer, "Display Options", "Display suit groups at staggered height levels", "StaggerHand"},
    {boxQuickDisplay, panelOpponent, "Display", "Quick display (do not pause)", "QuickDisplay"},
    {boxNoDiscardHilite, panelOpponent, "Display", "Suppress highlighting when discards are taken", "NoDiscardHilite"},
    {boxNoStockHilite, panelOpponent, "Display", "Suppress highlighting when stock card is taken", "NoStockHilite"},
    {boxShowOpponent, panelOpponent, "Show Cards", "Display cards face up...", "ShowOpponent"},
    {boxShowRemaining, panelOpponent, "Show Cards", "...but only at the end of a round (when player knocks)", "ShowRemaining"},
    {boxColorOppMelds, panelOpponent, "End Of Round", "Show final discard", "ColorOppMelds"},
    {boxDeadwoodSelected, panelPlayer, "Display Options", "Display deadwood counter", "DeadwoodSelected"},
    {boxHollywoodScoring, panelScoring, "Alternative Scoresheets", "Hollywood scoring", "HollywoodScoring"},
    {boxSeriesScoring, panelScoring, "Alternative Scoresheets", "Series scoring", "SeriesScoring"},
    {boxNoStartChoice, panelRules, "Starting", "Do not offer exchange of lead when declining opening discard", "NoStartChoice"},
    {boxDoubleGin, panelRules, "Gin Variations", "Double Gin (all eleven cards)", "DoubleGin"},
    {boxLayoffOnGin, panelRules, "Gin Options", "May layoff on other's gin", "LayoffOnGin"},
    {boxMustGin, panelRules, "Gin Options", "Must gin (no deadwood)", "MustGin"},
    {boxVantryGin, panelRules, "Gin Variations", "Vantry Gin (single suit bonus)", "VantryGin"},
    {boxOklahoma, panelRules, "Gin Variations", "Oklahoma Gin (variable knock)", "Oklahoma"},
    {boxSameRankMeldsOnly, panelRules, "Melding", "Melds of same rank only", "SameRankMeldsOnly"},
    {boxRunMeldsOnly, panelRules, "Melding", "Melds of runs only", "RunMeldsOnly"},
    {boxDoubleSpade, panelScoring, "", "Double scoring when spade", "DoubleSpade"},
    {boxTwoClubs, panelScoring, "Box Bonus", "Include bonuses in shutout", "TwoClubs"},
    {boxNoTips, panelMessages, "No Messages", "Suppress Tool Tips", "NoTips"},
    {boxCheckMissedLayoff, panelPlayer, "End of Round", "Warn if missed layoff", "CheckMissedLayoff"},
    {boxTitlebarScores, panelScreen, "Alternative Game Scores Display Location", "In the title bar", "TitlebarScores"},
    {boxStatusScores, panelScreen, "Alternative Game Scores Display Location", "In the status bar (and suppress status messages)",
     "StatusScores"},
    {boxStandardPointers, panelMouse, "MousePointers", "Use Windows mouse pointers", "StandardPointers"},
    {boxSheetScores, panelScreen, "Alternative Game Scores Display Location", "Top of the scoresheet", "SheetScores"},
    {boxQuietDeal, panelDealing, "Quicker Deal", "Deal cards silently", "QuietDeal"},
    {boxGinOffBoxes, panelScoring, "Box Bonus", "3 extra boxes for Gin Off ", "ExtraBoxes", ExtraBoxes},
    {boxNoRulesPanel, panelScreen, "Appearance", "Hide Rules/Points panel", "NoRulesPanel"},
    {boxNoFlip, panelAnimation, "Animation Control", "Suppress animated card twisting", "NoFlip"},
    {boxConstantSpeed, panelAnimation, "Card Animation Speed", "Constant travel time (distance independent)", "ConstantSpeed"},
    {boxHollywoodDoubling, panelScoring, "Alternative Scoresheets", "...with accelerated doubling", "HollywoodDoubling"},
    {boxTournamentSequenceCode, panelDealing, "Tournament Play", "Tournament dealing:", "TournamentSequenceCode", Tournament},
    {boxDoubleAutoStep, panelGame, "AutoStep", "Full cycle step (Player turn to player turn, no pause for opponent)",
     "DoubleAutoStep"},
    {boxLoserStarts, panelDealing, "Starter of Game or Round", "Loser of previous ", "LoserStarts"},
    {boxAlternatingStarts, panelDealing, "Starter of Game or Round", "Alternating", "", Opposite},
    {boxDeal11, panelDealing, "Dealing Method", "Deal 11/10.  Non-dealer starts by discarding (or going out)", "Deal11"},
    {boxNoRediscard, panelRules, "Discarding", "May re-discard a card just taken from the discard pile", "NoRediscard",
     Inverted},
    {boxAutoRestore, panelGame, "AutoRestore", "Always save and restore the state of a game in progress", "AutoRestore"},
    {boxScoresheetYouMe, panelScreen, "Scoresheet Headings", "Use \"You\"/\"Me\"", "ScoresheetYouMe"},
    {boxScoresheetNames, panelScreen, "Scoresheet Headings", "Use Player/Skill names", "ScoresheetNames"},
    {boxOwnPointers, panelMouse, "MousePointers", "Use Velmorand Games mouse pointers", "", Opposite},
    {boxMonoMouse, panelMouse, "MousePointers", "... in black && white", "MonoMouse"},
    {boxNoOnlineMouse, panelMouse, "MousePointers", "... without online indicators", "NoOnlineMouse"},
    {boxHandwriteScores, panelScreen, "Scoresheet Headings", "Handwritten Scores", "HandwriteScores"},
    {boxDialogResize, panelCards, "Card && Font Size", "Apply to dialog font size", "DialogResize"},
    {boxCardFrame, panelCardBack, "Selection", "With frame", "CardFrame"},
    {boxHoldWindowPos, panelScreen, "Main Window", "Remember position", "HoldWindowPos"},
    {boxNoRUSure, panelMessages, "No Messages", "Suppress \"Are You Sure?\" for Game Menu items", "NoRUSure"},
    {boxQuickPeek, panelOpponent, "Show Cards", "Permit quick peek", "QuickPeek"},
    {boxLeftToolbar, panelScreen, "Appearance", "... show on left side", "LeftToolbar"},
    {boxEnableToolbar, panelScreen, "Appearance", "Enable Toolbar", "EnableToolbar"},
    {boxFullToolbar, panelScreen, "Appearance", "... with all buttons", "FullToolbar"},
    {boxNoMultiSelect, panelPlayer, "Advanced Features", "Disable MultiSelect", "NoMultiSelect"},
    {boxNoAutoMeld, panelPlayer, "Advanced Features", "Disable AutoMeld", "NoAutoMeld"},
    {boxNoTakeHilite, panelPlayer, "Card Tinting", "Suppress tinting of cards taken from the stock", "NoTakeHilite"},
    {boxNoSuperSlide, panelAnimation, "Card Interleaving", "Suppress card interleaving", "NoSuperSlide"},
    {boxTrueSlide, panelAnimation, "Card Interleaving", "Enable TrueSlide", "TrueSlide"},
    {boxNoDragDrop, panelMouse, "Drag And Drop", "Disable card drag and drop", "NoDragDrop"},
    {boxDoubleSpread, panelCards, "Card Display", "Wider hand spreads", "DoubleSpread"},
    {boxSpeechInterrupt, panelSpeech, "", "Stop when interrupted", "SpeechInterrupt"},
    {boxButtonNavigator, panelFrame, "", "Button Navigator", "ButtonNavigator"},
    {boxSpeechEnabled, panelSpeech, "", "Enabled", "", SpeechSign},
    {boxNoTurnSave, panelPlayer, "Advanced Features", "Disable Undo Turn", "NoTurnSave"},
    {boxDealIndicator, panelDealing, "Dealer Indicator", "Show who dealt (left side of status bar)", "DealIndicator"},
    {boxAutoCardBack, panelCardBack, "Selection", "Link Deck Design to Card Preferences", "AutoCardBack"},
    {boxSortHighLow, panelPlayer, "Sorting", "When sorting, sort high to low", "SortHighLow"},
    {boxSpeechRecBeta, panelMicrophone, "", "Enable", "SpeechRecBeta"},
    {boxSRConfAct, panelMicrophone, "Confirmation", "Confirm Play Actions with \"OK\"", "SRConfAct"},
    {boxSRCustGram, panelMicrophone, "Advanced Options", "Use Personal Grammar File", "SRCustGram"},
    {boxSRCustTrain, panelMicrophone, "Advanced Options", "Use Personal Training File", "SRCustTrain"},
    {boxSRSayAgain, panelMicrophone, "Invalid Word Audio Notification", "Speak \"Say Again\" (if Speech enabled) ",
     "SRSayAgain"},
    {boxSRBeep, panelMicrophone, "Invalid Word Audio Notification", "Beep", "SRBeep"},
    {boxSRConfGame, panelMicrophone, "Confirmation", "Confirm Game Actions with \"OK\"", "SRConfGame"},
    {boxSRConfDialog, panelMicrophone, "Confirmation", "Confirm Dialog Actions with \"OK\"", "SRConfDialog"},
};

// Bars 0 to 5 run parallel to kPoints and bar 6 is the tournament sequence code. The first two
// numbers are the lowest and highest value the bar can show.
const CountBar kBars[7] = {
    {"Points per game", 100, 500, 25, 50}, {"Winning bonus", 0, 200, 10, 50}, {"Points", 0, 50, 5, 50},
    {"Undercut", 0, 50, 5, 50},            {"Gin", 0, 50, 5, 50},             {"Gin Off ", 0, 50, 5, 50},
    {"Sequence code:", 1, 100, 1, 1},
};
// The position must match kBars: SetPointsPanel shows kPoints[k] within the limits of kBars[k].
int* const kPoints[6] = {&prefs.PointsPerGame,       &prefs.GameBonusPoints, &prefs.LineBonusPoints,
                         &prefs.UndercutBonusPoints, &prefs.GinBonusPoints,  &prefs.GinOffBonusPoints};

// The position plus one is the stored AnimationRate. The steps are not even: rate 6 is 600
// milliseconds, rate 7 is 800 and rate 8 is one second, so the time cannot be computed from the
// rate.
const char* const kSpeeds[8] = {"100 milliseconds", "200 milliseconds", "300 milliseconds", "400 milliseconds",
                                "500 milliseconds", "600 milliseconds", "800 milliseconds", "1 Second"};

// Gives nullptr while the window is not loaded. The short helpers below use the result unchecked,
// so their callers must make sure that the window exists.
ConfigDialog* F() { return ConfigWindow(); }
QCheckBox* Box(int i) { return F()->optnum[i]; }
int Val(int i) { return Box(i)->isChecked() ? 1 : 0; }
bool On(int i) { return Box(i)->isChecked(); }
// A real change of state emits toggled and so runs optNum_Click, unless ConfigChecking is set;
// setting the state a box already has emits nothing.
void Set(int i, bool on) { Box(i)->setChecked(on); }
void Enable(int i, bool on) { Box(i)->setEnabled(on); }

// The global a box's row names: the catalogue's field, or one of the two melding flags the catalogue keeps in
// one stored value.
struct PrefRef {
    // At most one of the two pointers is set. Both stay null when the row names no bool or int
    // preference.
    bool* flag = nullptr;
    int* number = nullptr;
};
// Turns the row's name into a pointer into prefs. The two melding flags are matched before the
// catalogue is asked, since there they share one stored value. For other names the catalogue's
// pointer to member decides between flag and number, and a name that is not found, or a field of
// another type, gives an empty result.
PrefRef RefOf(const OptBoxRow& row) {
    const QString name = QString::fromLatin1(row.pref);
    if (name == QLatin1String("SameRankMeldsOnly")) return {&prefs.SameRankMeldsOnly, nullptr};
    if (name == QLatin1String("RunMeldsOnly")) return {&prefs.RunMeldsOnly, nullptr};
    const PrefRow* p = FindPref(name);
    if (!p) return {};
    if (auto* b = std::get_if<bool PrefsState::*>(&p->field)) return {&(prefs.**b), nullptr};
    if (auto* n = std::get_if<int PrefsState::*>(&p->field)) return {nullptr, &(prefs.**n)};
    return {};
}

}  // namespace

// An index out of range gets a harmless row with index -1 and panelNone instead of a read past the
// table, so a caller can test the result.
const OptBoxRow& OptBoxRowOf(int index) {
    static const OptBoxRow none{static_cast<BoxName>(-1), panelNone, "", "", ""};
    if (index < 0 || index >= kOptBoxes) return none;
    return kBoxes[index];
}

// An index outside 0 to 6 gets the row of bar 0.
const CountBar& CountBarOf(int index) { return kBars[index < 0 || index > 6 ? 0 : index]; }

// Any value but zero counts as on, so a stored -1 and a stored 1 both tick the box.
int OnOff(int value) { return value != 0 ? 1 : 0; }
int OffOn(int value) { return value != 0 ? 0 : 1; }
// Maps a box state to the stored form of true, which is -1. Only exactly 1 counts as ticked here,
// unlike OnOff; passing a stored -1 back in would give 0.
int TrueFalse(int value) { return value == 1 ? -1 : 0; }

// Bool and int preferences come out in one form: a bool reads as -1 or 0, an int as it is stored,
// and a row without a preference as 0.
int BoxPrefValue(const OptBoxRow& row) {
    const PrefRef r = RefOf(row);
    if (r.flag) return *r.flag ? -1 : 0;
    if (r.number) return *r.number;
    return 0;
}

// A bool field takes any value but zero as true, while an int field keeps the number itself. A row
// without a preference is left without effect.
void SetBoxPrefValue(const OptBoxRow& row, int value) {
    const PrefRef r = RefOf(row);
    if (r.flag) *r.flag = value != 0;
    if (r.number) *r.number = value;
}

// Returns a reference, so the caller can write through it. The order is that of kPoints, and a k
// outside 0 to 5 refers to PointsPerGame.
int& PointsPreference(int k) { return *kPoints[k < 0 || k > 5 ? 0 : k]; }

// Returns a reference into prefs, so assigning to the result changes the preference. A k outside 0
// to 10 refers to SoundGameWin.
QString& SoundPreference(int k) {
    static QString* const sounds[11] = {&prefs.SoundGameWin,  &prefs.SoundGameLose,  &prefs.SoundRoundWin,
                                        &prefs.SoundRoundLose, &prefs.SoundEntry,    &prefs.SoundExit,
                                        &prefs.SoundShuffle,  &prefs.SoundCardPlace, &prefs.SoundKnock,
                                        &prefs.SoundWelcome,  &prefs.SoundGoodbye};
    return *sounds[k < 0 || k > 10 ? 0 : k];
}

// Reads the label and not the scroll bar, because the bar runs in the opposite direction to the
// number. Gives 0 while the window is not loaded.
int CountValue(int index) { return F() ? F()->CountLabel[index]->text().toInt() : 0; }

// ---------------------------------------------------------------- the panels' own controls

void SetSkillControl() {
    Guard("Options:SetSkillControl", [] {
        QComboBox* c = F()->cboSkill;
        c->clear();
        for (const char* s : {"Carefree", "Novice", "Standard", "Expert", "Champion", "Master"})
            c->addItem(QString::fromLatin1(s));
        // The position in the list is the stored skill, 0 to 5. A value outside that range leaves
        // the list without a selection.
        c->setCurrentIndex(prefs.OpponentSkill >= 0 && prefs.OpponentSkill <= 5 ? prefs.OpponentSkill : -1);
        // Taken from the preference and not from the list, so when nothing is selected
        // ApplyConfigOptions leaves this value standing.
        config.PendingSkill = prefs.OpponentSkill;
    });
}

void SetAnimateSpeedControl() {
    Guard("Options:SetAnimateSpeedControl", [] {
        QComboBox* c = F()->cboAnimateSpeed;
        c->clear();
        for (const char* s : kSpeeds) c->addItem(QString::fromLatin1(s));
        // Rates count from 1 and list positions from 0: rate 3 selects position 2, "300
        // milliseconds". A rate outside 1 to 8 selects nothing, and ApplyConfigOptions then keeps
        // the stored rate.
        c->setCurrentIndex(prefs.AnimationRate >= 1 && prefs.AnimationRate <= 8 ? prefs.AnimationRate - 1 : -1);
    });
}

namespace {
void SetBar(int k, int n) {
    const CountBar& b = kBars[k];
    // The bar runs against the number, so its position is lo + hi - n. For bar 0, with limits 100
    // and 500, the number 150 puts the bar at 450; the valueChanged handler turns 450 back into
    // 150 with the same sum.
    F()->CountScroll[k]->setValue(b.lo + b.hi - n);
    // The text is set here as well, because setValue emits no signal when the position does not
    // change and the handler would then leave the label as it was.
    F()->CountLabel[k]->setText(QString::number(n));
}
}  // namespace

void SetPointsPanel() {
    Guard("Options:SetPointsPanel", [] {
        // A stored value outside its bar's range shows at the nearest end.
        for (int k = 0; k <= 5; ++k)
            SetBar(k, static_cast<int>(CheckLimits(*kPoints[k], kBars[k].lo, kBars[k].hi)));
    });
}

// Changes the controls and leaves the point preferences alone. Unticking boxExtraBoxes through its
// click handler also clears and locks boxGinOffBoxes by rule 4, so that box needs no line of its
// own.
void ResetPoints() {
    Guard("Options:ResetPoints", [] {
        const int standard[6] = {100, 100, 25, 25, 25, 25};
        for (int k = 0; k <= 5; ++k) SetBar(k, standard[k]);
        F()->Opt1->setChecked(true);
        Set(boxDoubleSpade, true);
        Set(boxTwoClubs, false);
        Set(boxExtraBoxes, false);
    });
}

void SetScreenSizeControl() {
    Guard("Options:SetScreenSizeControl", [] {
        QComboBox* c = F()->cboScreenSize;
        // The custom entry needs both sides to be at least 1; the list below and the handling of
        // ResCustom depend on this flag.
        layout.ResUserSized = prefs.CustomWidth >= 1 && prefs.CustomHeight >= 1;
        // Without the blocker, clearing and filling the list would run the cboScreenSize handler,
        // which arms Apply in a visible window and rebuilds the card sizes.
        const QSignalBlocker quiet(c);
        c->clear();
        // The list leaves out sizes that do not fit, so a position says nothing about the size.
        // This list keeps the code for each position: with a largest width of 1024 and no custom
        // size the codes are 1, 2, 3 and 6, and Maximized sits at position 3.
        QList<int> codes;
        auto add = [&](int code, const QString& text) {
            codes.append(code);
            c->addItem(text);
        };
        add(1, QStringLiteral("640x480"));
        if (layout.MaxScreenRes >= 800) add(2, QStringLiteral("800x600"));
        if (layout.MaxScreenRes >= 1024) add(3, QStringLiteral("1024x768"));
        if (layout.MaxScreenRes >= 1280) add(4, QStringLiteral("1280x1024"));
        if (layout.ResUserSized)
            add(5, QStringLiteral("Custom (%1 x %2)").arg(prefs.CustomWidth).arg(prefs.CustomHeight));
        add(6, QStringLiteral("Maximized"));
        // The first flag that holds wins, so a maximised window shows as Maximized even while one
        // of the size flags is set. With no flag set the code is 0, which is not in the list.
        int code = layout.mainMaximised ? 6
                   : layout.Res640      ? 1
                   : layout.Res800      ? 2
                   : layout.Res1024     ? 3
                   : layout.Res1280     ? 4
                   : layout.ResCustom   ? 5
                                        : 0;
        if (codes.contains(code)) {
            config.AppliedScreenSize = code;
            c->setCurrentIndex(static_cast<int>(codes.indexOf(code)));
        } else {
            // The current size is not on offer, so nothing is selected and AppliedScreenSize keeps
            // the value it had.
            c->setCurrentIndex(-1);
        }
        // Pending starts equal to applied, so the two differ only after a choice in the list.
        config.PendingScreenSize = config.AppliedScreenSize;
    });
}

// Rebuilds the list from the sizes that fit. With selNormal it also records the selection as
// applied and pending; with another selector, as when the screen size list changes, it leaves both
// as they were.
void SetCardSizeControl(int selector) {
    Guard(
        "Options:SetCardSizeControl",
        [&] {
            QComboBox* c = F()->cboCardSize;
            const QSignalBlocker quiet(c);
            c->clear();
            QList<int> sizes;
            // A design that cannot be resized offers one size, and the shared size flags are
            // forced to Standard before CurrentCardSize is asked below.
            if (!layout.DesignResizable) {
                c->addItem(QStringLiteral("Standard"));
                sizes.append(2);
                cardsize.CardSizeSmall = cardsize.CardSizeLarge = cardsize.CardSizeXLarge = false;
                cardsize.CardSizeStandard = true;
            } else {
                c->addItem(QStringLiteral("Small"));
                sizes.append(1);
                // The comma joins both calls under the one condition, so the list and the codes
                // grow together. If Large does not fit but Extra Large does, the codes are 1, 2
                // and 4, and size 4 sits at position 2.
                if (cardsize.StandardFits) c->addItem(QStringLiteral("Standard")), sizes.append(2);
                if (cardsize.LargeFits) c->addItem(QStringLiteral("Large")), sizes.append(3);
                if (cardsize.XLargeFits) c->addItem(QStringLiteral("Extra Large")), sizes.append(4);
            }
            const int current = CurrentCardSize();
            // When the current size is not on offer this is -1, which clears the selection and
            // makes the recorded size 0.
            const int at = static_cast<int>(sizes.indexOf(current));
            c->setCurrentIndex(at);
            const int size = at >= 0 ? current : 0;
            if (selector == selNormal) {
                config.AppliedCardSize = size;
                cardsize.PendingCardSize = size;
            }
        },
        selector);
}

namespace {

void LoadDesignLists() {
    ConfigDialog* f = F();
    // This comes first because the two copies below take their entries and selection from the
    // lists in cardimages.
    LoadCardDesignCombo(cardimages.CardSizeIndex);
    // The target's signals are blocked, so filling it does not run the handlers that write
    // CardDeckDesign or arm Apply.
    auto copy = [](QComboBox* to, const ListControl& from) {
        const QSignalBlocker quiet(to);
        to->clear();
        to->addItems(from.List);
        to->setCurrentIndex(from.ListIndex);
    };
    copy(f->cboCardDesign, cardimages.cboCardDesign);
    copy(f->cboCardBack, cardimages.cboCardBack);
    LoadCardLangConfig();
    {
        const QSignalBlocker quiet(f->cboFont);
        LoadFontConfig(f->cboFont);
    }
}

// One number holds both tick and code: the sign says whether tournament dealing is on, and the
// magnitude is the code. A stored -37 leaves the box unticked and still shows 37, so the code
// survives being switched off. Zero counts as on and is raised to 1, the lowest code.
void SetTournament(int code) {
    const int magnitude = static_cast<int>(CheckLimits(code < 0 ? -code : code, 1, 100));
    Set(boxTournamentSequenceCode, code >= 0);
    SetBar(6, magnitude);
}

}  // namespace

// Fills the boxes first, then runs the rules over them, then loads the speech panel and the lists.
// Setting a box runs optNum_Click unless ConfigChecking is set, and with that flag clear a load
// would arm Apply and set the three Changed flags again.
void LoadConfigOptions() {
    Guard("Options:LoadConfigOptions", [] {
        ConfigDialog* f = F();
        if (!f) return;
        OnlineOptionsLoad();
        SetPlayerStagger(100);
        config.StaggerChanged = config.SuitSortChanged = config.NoSortChanged = false;
        // The clamp keeps the radio button index valid when the stored mode lies outside 0 to 2.
        f->optAdvExit[static_cast<int>(CheckLimits(prefs.ExitMode, 0, 2))]->setChecked(true);
        f->optAdvMin[static_cast<int>(CheckLimits(prefs.MinState, 0, 2))]->setChecked(true);
        // Covers the Normal and Inverted rows. The shared, signed and mirrored boxes get their
        // state below, from the rules or from the speech panel.
        for (const OptBoxRow& row : kBoxes) {
            switch (row.sense) {
            case Normal: Set(row.index, OnOff(BoxPrefValue(row)) == 1); break;
            case Inverted: Set(row.index, OffOn(BoxPrefValue(row)) == 1); break;
            default: break;
            }
        }
        // One number feeds two boxes: 0 ticks neither, 1 ticks the extra boxes, and 2 ticks Gin
        // Off as well. In the else branch boxGinOffBoxes is not touched, because rule 4 clears it
        // in the CheckEnabled pass below.
        if (prefs.ExtraBoxes >= 1) {
            Set(boxExtraBoxes, true);
            Set(boxGinOffBoxes, prefs.ExtraBoxes == 2);
        } else {
            Set(boxExtraBoxes, false);
        }
        SetTournament(prefs.TournamentSequenceCode);
        // This box has no preference of its own; it is the opposite of boxLoserStarts, which the
        // loop has already set.
        Set(boxAlternatingStarts, !On(boxLoserStarts));
        (prefs.OklaAceGin ? f->Opt1 : f->Opt2)->setChecked(true);
        // CardAutoSizeLargest is tested first and so wins if both flags are set. Option 1 stands
        // for neither flag.
        const int resize = cardsize.CardAutoSizeLargest ? 3 : cardsize.CardAutoSize ? 2 : 1;
        f->optCardResize[resize]->setChecked(true);
        config.cardResizeOption = resize;
        LoadDesignLists();
        prefs.BackOffX = prefs.CustomBackOffX;
        prefs.BackOffY = prefs.CustomBackOffY;
        // The rules read the boxes, so this pass must follow all the box settings above. The index
        // -1 marks the load pass, in which rules 6 and 23 do not run.
        CheckEnabled(-1);
        // The Speech panel (its Enabled box and "Stop when interrupted" with it), from the speech settings.
        LoadSpeechPanel();
        SetScreenSizeControl();
        SetCardSizeControl(selNormal);
        SetSkillControl();
        SetAnimateSpeedControl();
        SetPointsPanel();
    });
}

void ApplyConfigOptions() {
    Guard("Options:ApplyConfigOptions", [] {
        ConfigDialog* f = F();
        if (!f) return;
        // Zero is the result if no button of a group is checked.
        prefs.ExitMode = prefs.MinState = 0;
        for (int n = 0; n <= 2; ++n) {
            if (f->optAdvExit[n]->isChecked()) prefs.ExitMode = n;
            if (f->optAdvMin[n]->isChecked()) prefs.MinState = n;
        }
        menus.menuTerminate = prefs.ExitMode != 0;
        OnlineOptionsApply();
        // Normal rows store -1 or 0 for the tick and Inverted rows the reverse. Boxes of another
        // sense are written separately.
        for (const OptBoxRow& row : kBoxes) {
            switch (row.sense) {
            case Normal: SetBoxPrefValue(row, TrueFalse(Val(row.index))); break;
            case Inverted: SetBoxPrefValue(row, Val(row.index) == 1 ? 0 : -1); break;
            default: break;
            }
            // The menu flag copies the preference that this same pass of the loop has just
            // written.
            if (row.index == boxEnableToolbar) menus.menuenabletoolbar = prefs.EnableToolbar;
            // By the time this row is reached, the earlier rows for boxNoPlayerSort and
            // boxSortBySuit have been written, so all three preferences are new. Moving this row
            // above them in kBoxes would copy old values. An Active setting follows its preference
            // only if its own box was changed since the load or the last Apply.
            if (row.index == boxStaggerHand) {
                if (config.StaggerChanged) prefs.StaggerActive = prefs.StaggerHand;
                if (config.SuitSortChanged) prefs.SuitSortActive = prefs.SortBySuit;
                if (config.NoSortChanged) prefs.NoSortActive = prefs.NoPlayerSort;
            }
        }
        // Rebuilds the shared number from two boxes. The Gin Off box counts only while the extra
        // boxes are on, so the result is 0, 1 or 2.
        prefs.ExtraBoxes = !On(boxExtraBoxes) ? 0 : On(boxGinOffBoxes) ? 2 : 1;
        const int code = static_cast<int>(f->CountLabel[6]->text().toDouble());
        // The reverse of SetTournament: with 37 on the label, a ticked box stores 37 and an
        // unticked one stores -37, so the code is kept for later.
        prefs.TournamentSequenceCode = On(boxTournamentSequenceCode) ? code : -code;
        // The hook is tested first because calling an empty std::function throws.
        if (configHooks.checkGameMenu) configHooks.checkGameMenu();
        prefs.OklaAceGin = f->Opt1->isChecked();
        cardsize.CardAutoSize = f->optCardResize[2]->isChecked();
        // At most one of the two flags can be true; option 1 leaves both false, which
        // LoadConfigOptions reads back as option 1.
        cardsize.CardAutoSizeLargest = !cardsize.CardAutoSize && f->optCardResize[3]->isChecked();
        if (f->cboAnimateSpeed->currentIndex() >= 0) prefs.AnimationRate = f->cboAnimateSpeed->currentIndex() + 1;
        // The chosen skill goes to PendingSkill and not into prefs.OpponentSkill. An empty
        // selection leaves the pending value alone.
        if (f->cboSkill->currentIndex() >= 0) config.PendingSkill = f->cboSkill->currentIndex();
        // The button chosen is folded into the picture number: with a pending picture of 2, the
        // first button stores 2 and the second stores 8.
        prefs.CardPicture = f->optCardBack[0]->isChecked() ? config.PendingCardPicture : config.PendingCardPicture + 6;
        prefs.CustomCardFile = config.PendingCustomCardFile;
        if (f->cboCardBack->currentIndex() >= 0) prefs.CardBackDesign = f->cboCardBack->currentText();
        // This must come before the Hold calls, so that the held copies still carry the earlier
        // values while the refresh runs. With options.MenuReread set the refresh is left out.
        if (!options.MenuReread) ApplyConfigRefresh();
        // What has just been applied becomes the new state to go back to, so a Cancel after Apply
        // undoes only what was changed since.
        HoldOptions();
        HoldColors();
        HoldOthers();
        CheckAutoSaveConfig();
        // The next Apply starts with no changes recorded, and its button stays disabled until a
        // handler arms it again.
        config.StaggerChanged = config.SuitSortChanged = config.NoSortChanged = false;
        f->cmdApply->setEnabled(false);
    });
}

// ---------------------------------------------------------------- snapshots

namespace {
// A null pointer means that the colour target has no preference for that half.
struct ColorRef {
    int* back;
    int* text;
};
// Gives the preferences behind colour target t. The loops over 0 to 9 depend on these numbers
// being the positions in HeldColors and WorkingColors. Only targets 2 and 3 have both a background
// and a text colour; 9 is reached through the default case.
ColorRef ColorTarget(int t) {
    switch (t) {
    case 0: return {&prefs.MainTableColor, nullptr};
    case 1: return {&prefs.MatColor, nullptr};
    case 2: return {&prefs.ErrorBackColor, &prefs.ErrorTextColor};
    case 3: return {&prefs.ScoresheetBackColor, &prefs.ScoresheetTextColor};
    case 4: return {nullptr, &prefs.ScoreWinColor};
    case 5: return {nullptr, &prefs.ScoreLossColor};
    case 6: return {&prefs.DoubleFlashColor, nullptr};
    case 7: return {&prefs.KnockFlashColor, nullptr};
    case 8: return {&prefs.DialogBackColor, nullptr};
    default: return {&prefs.CardHiliteColor, nullptr};
    }
}
}  // namespace

// Halves without a preference are skipped, so a value in the array for the background of target 4,
// for example, goes nowhere.
void WriteColorPrefs(const Checked<ColorPair, 0, 9>& from) {
    for (int t = 0; t <= 9; ++t) {
        const ColorRef r = ColorTarget(t);
        if (r.back) *r.back = from[t].back;
        if (r.text) *r.text = from[t].text;
    }
}

// Takes the tick states from the controls and not from prefs, so it needs the loaded window and
// must run after the boxes have been filled.
void HoldOptions() {
    Guard("Options:HoldOptions", [] {
        if (!F()) return;
        for (int i = 0; i < kOptBoxes; ++i) config.HeldOptions[i] = Val(i);
    });
}

void HoldColors() {
    Guard("Options:HoldColors", [] {
        for (int t = 0; t <= 9; ++t) {
            const ColorRef r = ColorTarget(t);
            if (r.back) config.HeldColors[t].back = *r.back;
            if (r.text) config.HeldColors[t].text = *r.text;
        }
        // The whole array is copied, including the halves no preference backs, so that the
        // comparison in RevertColors finds no difference right after a hold.
        config.WorkingColors = config.HeldColors;
    });
}

// Copies the settings that controls change before Apply, such as the font, the card language and
// the card frame. RevertOthers is the counterpart: a field added here must be restored there, or
// Cancel will leave it changed.
void HoldOthers() {
    Guard("Options:HoldOthers", [] {
        config.HeldTableEffectFile = prefs.TableEffectFile;
        config.HeldMatEffectFile = prefs.MatEffectFile;
        config.HeldMasterFontName = prefs.MasterFontName;
        config.HeldCardLang = prefs.CardLang;
        config.HeldCardDeckDesign = prefs.CardDeckDesign;
        config.HeldCardBackDesign = prefs.CardBackDesign;
        config.HeldCardPicture = prefs.CardPicture;
        config.HeldCustomCardFile = prefs.CustomCardFile;
        // What the panels write at once, beyond the copies above.
        HeldAtOnce& h = config.heldAtOnce;
        h.CardFrame = prefs.CardFrame;
        h.DesignResizable = layout.DesignResizable;
        h.MasterFontSize = layout.MasterFontSize;
        h.CardSizeSmall = cardsize.CardSizeSmall;
        h.CardSizeStandard = cardsize.CardSizeStandard;
        h.CardSizeLarge = cardsize.CardSizeLarge;
        h.CardSizeXLarge = cardsize.CardSizeXLarge;
        h.SmallFits = cardsize.SmallFits;
        h.StandardFits = cardsize.StandardFits;
        h.LargeFits = cardsize.LargeFits;
        h.XLargeFits = cardsize.XLargeFits;
        h.PendingCardSize = cardsize.PendingCardSize;
        config.HeldSpeechMode = SpeechMode();
        HoldSpeechData();
        // The held state now equals the state in force, so earlier previews and music tests no
        // longer count.
        config.ColorsPreviewed = false;
        config.MusicTested = false;
    });
}

void RevertColors() {
    Guard("Options:RevertColors", [] {
        bool changed = false;
        for (int t = 0; t <= 9; ++t) {
            // Finds out whether anything differs while bringing the working colours back. With no
            // difference the function ends before it writes preferences or redraws.
            if (!(config.WorkingColors[t] == config.HeldColors[t])) {
                config.WorkingColors[t] = config.HeldColors[t];
                changed = true;
            }
        }
        if (!changed) return;
        // The preferences must hold the old colours again before the redisplay below runs.
        WriteColorPrefs(config.HeldColors);
        RunRefreshAction(RefreshAction::RedisplayHeldColors);
    });
}

void RevertMusic() {
    Guard("Options:RevertMusic", [] { RunRefreshAction(RefreshAction::RestartHeldMusic); });
}

// Puts back what HoldOthers copied, field by field. It restores the global state and leaves the
// window's controls as they are.
void RevertOthers() {
    Guard("Options:RevertOthers", [] {
        prefs.CardPicture = config.HeldCardPicture;
        prefs.CustomCardFile = config.HeldCustomCardFile;
        prefs.TableEffectFile = config.HeldTableEffectFile;
        prefs.MatEffectFile = config.HeldMatEffectFile;
        prefs.MasterFontName = config.HeldMasterFontName;
        prefs.CardLang = config.HeldCardLang;
        prefs.CardDeckDesign = config.HeldCardDeckDesign;
        prefs.CardBackDesign = config.HeldCardBackDesign;
        const HeldAtOnce& h = config.heldAtOnce;
        prefs.CardFrame = h.CardFrame;
        layout.DesignResizable = h.DesignResizable;
        layout.MasterFontSize = h.MasterFontSize;
        cardsize.CardSizeSmall = h.CardSizeSmall;
        cardsize.CardSizeStandard = h.CardSizeStandard;
        cardsize.CardSizeLarge = h.CardSizeLarge;
        cardsize.CardSizeXLarge = h.CardSizeXLarge;
        cardsize.SmallFits = h.SmallFits;
        cardsize.StandardFits = h.StandardFits;
        cardsize.LargeFits = h.LargeFits;
        cardsize.XLargeFits = h.XLargeFits;
        cardsize.PendingCardSize = h.PendingCardSize;
        RecoverSpeechConfig();
        // Written after RecoverSpeechConfig, so the held mode is the value that stands whatever
        // the recovery did to it.
        speech.CurrentSpeechSettings.SpeechModeType = config.HeldSpeechMode;
        cardimages.AltBackPending = -1;
    });
}

// ---------------------------------------------------------------- dependency rules

namespace {

// Without an installed hook every scoring type is accepted, so the scoring boxes stay free.
bool ScoresOK(int type) { return configHooks.switchScoresOK ? configHooks.switchScoresOK(type) : true; }

// Applies the rules between boxes for the box that changed, or for all boxes when index is -1. The
// order matters, since later rules read what earlier ones have set. While ConfigChecking is on, a
// box set here does not start its own rules, so a rule must carry out the further effects itself.
// Where two boxes exclude each other, the box just clicked keeps its tick; in the load pass the
// earlier rule decides.
void RunRules(int index) {
    ConfigDialog* f = F();
    const bool all = index == -1;
    // True in the load pass, or when the changed box is one of those listed.
    auto runs = [&](std::initializer_list<int> boxes) {
        if (all) return true;
        for (int b : boxes)
            if (b == index) return true;
        return false;
    };
    // 1
    if (runs({boxNewGameDealCut}))
        f->Frame40->setTitle(On(boxNewGameDealCut) ? QStringLiteral("Starter of Subsequent Rounds")
                                   : QStringLiteral("Starter of Game or Round"));
    // 2
    if (runs({boxShowOpponent})) {
        // Unticking boxShowOpponent frees the quick peek box but does not bring back the tick it
        // had.
        if (On(boxShowOpponent)) Set(boxQuickPeek, false), Enable(boxQuickPeek, false);
        else Enable(boxQuickPeek, true);
    }
    // 3
    if (runs({boxEnableToolbar})) {
        Enable(boxFullToolbar, On(boxEnableToolbar));
        Enable(boxLeftToolbar, On(boxEnableToolbar));
        // The two boxes depend on the toolbar, so they are cleared as well as locked; otherwise a
        // hidden choice would be stored by the next Apply.
        if (!On(boxEnableToolbar)) Set(boxFullToolbar, false), Set(boxLeftToolbar, false);
    }
    // 4
    if (runs({boxExtraBoxes})) {
        Enable(boxGinOffBoxes, On(boxExtraBoxes));
        if (!On(boxExtraBoxes)) Set(boxGinOffBoxes, false);
    }
    // 5
    if (runs({boxHollywoodScoring}) && On(boxHollywoodScoring)) Set(boxSeriesScoring, false);
    // 6: only for its own box
    if (index == boxHollywoodScoring) {
        // The load pass does not come here, so a stored doubling is neither cleared nor unlocked
        // by this rule; at load only rule 7 acts on that box.
        Enable(boxHollywoodDoubling, On(boxHollywoodScoring));
        if (!On(boxHollywoodScoring)) Set(boxHollywoodDoubling, false);
    }
    // 7
    if (runs({boxSeriesScoring}) && On(boxSeriesScoring)) {
        // Clearing boxHollywoodScoring does not start rule 6 while clicks are held off, so the
        // doubling box is cleared and locked here too.
        Set(boxHollywoodScoring, false);
        Set(boxHollywoodDoubling, false);
        Enable(boxHollywoodDoubling, false);
    }
    // 8
    if (runs({boxHollywoodScoring, boxSeriesScoring})) {
        // A ticked box stays enabled so that it can be unticked. An unticked one is enabled only
        // if the game in play fits its scoring, type 1 for Hollywood and type 2 for series.
        Enable(boxHollywoodScoring, On(boxHollywoodScoring) || ScoresOK(1));
        Enable(boxSeriesScoring, On(boxSeriesScoring) || ScoresOK(2));
        // Type 0 stands for the scoring left when both boxes are empty. If the game does not fit
        // that, unticking is no option either, and the ticked box is locked.
        if (!ScoresOK(0)) {
            if (On(boxHollywoodScoring)) Enable(boxHollywoodScoring, false);
            if (On(boxSeriesScoring)) Enable(boxSeriesScoring, false);
        }
    }
    // 9
    if (runs({boxShowOpponent})) {
        // The box for the end of a round refines boxShowOpponent, so it loses its tick and is
        // locked without it.
        Enable(boxShowRemaining, On(boxShowOpponent));
        if (!On(boxShowOpponent)) Set(boxShowRemaining, false);
    }
    // 10, 11
    if (runs({boxSameRankMeldsOnly}) && On(boxSameRankMeldsOnly) && On(boxRunMeldsOnly)) Set(boxRunMeldsOnly, false);
    // In a load with both boxes ticked, rule 10 has already cleared this one, so melds of the same
    // rank win. On a click the box just ticked wins.
    if (runs({boxRunMeldsOnly}) && On(boxSameRankMeldsOnly) && On(boxRunMeldsOnly)) Set(boxSameRankMeldsOnly, false);
    // 12, 13, 14
    if (runs({boxTitlebarScores}) && On(boxTitlebarScores) && (On(boxStatusScores) || On(boxSheetScores))) Set(boxStatusScores, false), Set(boxSheetScores, false);
    // The three score places exclude each other. In a load the title bar wins over the status bar,
    // and the status bar over the scoresheet, because the rules run in that order.
    if (runs({boxStatusScores}) && On(boxStatusScores) && (On(boxTitlebarScores) || On(boxSheetScores))) Set(boxTitlebarScores, false), Set(boxSheetScores, false);
    if (runs({boxSheetScores}) && On(boxSheetScores) && (On(boxTitlebarScores) || On(boxStatusScores))) Set(boxTitlebarScores, false), Set(boxStatusScores, false);
    // 15: every index
    Enable(boxNoStatus, !On(boxStatusScores));
    // Runs for every index because rules 12 and 14 can clear boxStatusScores without a click on
    // it, and the note and the lock on boxNoStatus must still follow.
    f->Label6->setVisible(On(boxStatusScores));
    // 16, 17, 18
    if (runs({boxScoresheetYouMe}) && On(boxScoresheetYouMe) && On(boxScoresheetNames)) Set(boxScoresheetNames, false);
    if (runs({boxScoresheetNames}) && On(boxScoresheetYouMe) && On(boxScoresheetNames)) Set(boxScoresheetYouMe, false);
    if (runs({boxScoresheetYouMe, boxScoresheetNames})) {
        // Also runs for boxScoresheetYouMe, since ticking that box may just have cleared the names
        // on which shrinking depends.
        Enable(boxShrinkScoresheetNames, On(boxScoresheetNames));
        if (!On(boxScoresheetNames)) Set(boxShrinkScoresheetNames, false);
    }
    // 19, 20
    if (runs({boxQuickDeal}) && On(boxQuickDeal) && On(boxQuietDeal)) Set(boxQuietDeal, false);
    if (runs({boxQuietDeal}) && On(boxQuickDeal) && On(boxQuietDeal)) Set(boxQuickDeal, false);
    // 21, 22: at load only while their own box is ticked
    if ((index == boxMustGin || (all && On(boxMustGin))) && On(boxOklahoma)) Set(boxOklahoma, false);
    // With both boxes ticked at load, rule 21 has cleared boxOklahoma first, so the load condition
    // here is false and boxMustGin stays.
    if ((index == boxOklahoma || (all && On(boxOklahoma))) && On(boxMustGin)) Set(boxMustGin, false);
    // 23: only for its own box
    if (index == boxOklahoma) Set(boxDoubleSpade, On(boxOklahoma));
    // 24
    if (runs({boxNoAnimation})) {
        if (On(boxNoAnimation)) {
            // Without animation there is nothing left to twist or interleave, so the two suppress
            // boxes are ticked, TrueSlide is cleared, and all three are locked.
            Set(boxNoFlip, true), Enable(boxNoFlip, false);
            Set(boxNoSuperSlide, true), Enable(boxNoSuperSlide, false);
            Set(boxTrueSlide, false), Enable(boxTrueSlide, false);
        } else {
            Enable(boxNoFlip, true), Enable(boxNoSuperSlide, true), Enable(boxTrueSlide, true);
            // Only the user's own untick clears the two suppress boxes. In the load pass they keep
            // the values just read from the preferences.
            if (index == boxNoAnimation) Set(boxNoSuperSlide, false), Set(boxNoFlip, false);
        }
    }
    // 25
    if (runs({boxNoSuperSlide})) {
        // In the load pass rule 24 has just unlocked TrueSlide if animation is on; this rule locks
        // it again when interleaving is suppressed.
        if (On(boxNoSuperSlide)) Set(boxTrueSlide, false), Enable(boxTrueSlide, false);
        else {
            Enable(boxTrueSlide, true);
            if (index == boxNoSuperSlide) Set(boxTrueSlide, false);
        }
    }
    // 26
    if (runs({boxConstantSpeed})) f->Label5->setVisible(On(boxConstantSpeed));
    // 27
    if (runs({boxTournamentSequenceCode})) {
        // The casts give the list one element type. The controls are greyed but keep their number,
        // so the code can still be stored with a negative sign.
        for (QWidget* w : {static_cast<QWidget*>(f->Label16), static_cast<QWidget*>(f->CountLabel[6]),
                           static_cast<QWidget*>(f->CountScroll[6]), static_cast<QWidget*>(f->Label18_7),
                           static_cast<QWidget*>(f->Label19_6)})
            w->setEnabled(On(boxTournamentSequenceCode));
    }
    // 28
    if (runs({boxTournamentSequenceCode})) {
        if (On(boxTournamentSequenceCode)) {
            // The cut box loses its tick, while the two starter boxes are locked with their ticks
            // kept and come back unchanged when tournament dealing is switched off.
            Enable(boxNewGameDealCut, false), Set(boxNewGameDealCut, false);
            Enable(boxLoserStarts, false), Enable(boxAlternatingStarts, false);
        } else {
            Enable(boxNewGameDealCut, true), Enable(boxLoserStarts, true), Enable(boxAlternatingStarts, true);
        }
    }
    // 29
    if (runs({boxLoserStarts})) Set(boxAlternatingStarts, !On(boxLoserStarts));
    else if (index == boxAlternatingStarts) Set(boxLoserStarts, !On(boxAlternatingStarts));
    // 30
    if (runs({boxDeal11})) Enable(boxNoStartChoice, !On(boxDeal11));
    // 31
    if (runs({boxStandardPointers})) {
        // The two pointer boxes are opposites and only boxStandardPointers has a stored
        // preference, so in the load pass this line gives boxOwnPointers its state. The
        // black-and-white and online variants belong to the game's own pointers and are cleared
        // and locked with the standard ones.
        Set(boxOwnPointers, !On(boxStandardPointers));
        Enable(boxMonoMouse, !On(boxStandardPointers)), Enable(boxNoOnlineMouse, !On(boxStandardPointers));
        if (On(boxStandardPointers)) Set(boxMonoMouse, false), Set(boxNoOnlineMouse, false);
    }
    // 32
    if (runs({boxOwnPointers})) {
        // The same pair from the other side, for a click on boxOwnPointers. In the load pass it
        // changes nothing, because rule 31 has just made the two opposites.
        Set(boxStandardPointers, !On(boxOwnPointers));
        Enable(boxMonoMouse, On(boxOwnPointers)), Enable(boxNoOnlineMouse, On(boxOwnPointers));
        if (!On(boxOwnPointers)) Set(boxMonoMouse, false), Set(boxNoOnlineMouse, false);
    }
}

}  // namespace

// For a single box, ConfigChecking is on while the rules run, so the boxes they set do not come
// back through optNum_Click. With -1 the flag is left to the caller: clearing it at the end would
// switch the handlers on in the middle of a load.
void CheckEnabled(int index) {
    if (!F()) return;
    const bool own = index != -1;
    if (own) config.ConfigChecking = true;
    Guard("Options:CheckEnabled", [&] { RunRules(index); }, index);
    // An error inside the rules never leaves the handlers switched off.
    if (own) config.ConfigChecking = false;
}

// Runs on each toggled signal, from the user, a preset or code alike. It handles the boxes with
// effects of their own, arms Apply for the rest, and then runs the rules for this box.
void optNum_Click(int index) {
    Guard(
        "Conf:optNum_Click",
        [&] {
            if (config.ConfigChecking) return;
            ConfigDialog* f = F();
            if (!f) return;
            if (index == boxSpeechEnabled) {
                // The speech box goes straight to the speech settings and returns, so the rules do
                // not run for it. The interrupt box takes its enabled state from the speech panel.
                SetSpeechEnabled(On(boxSpeechEnabled));
                Enable(boxSpeechInterrupt, speechPanel.InterruptEnabled);
                speechPanel.ApplyEnabled = false;
                ArmApply();
                return;
            }
            const QString music = f->txtMusicFileName->text().trimmed();
            // Counts table effect, mat effect and the second card back button as 0 or 1 each.
            // Table effect together with that button makes 2 and ends here; below 2 the last
            // branch arms Apply just the same.
            if ((index == boxTableEffect || index == boxMatEffect) && On(index) &&
                (On(boxTableEffect) + On(boxMatEffect) + f->optCardBack[1]->isChecked()) >= 2) {
                ArmApply();  // the colour-depth warning: a display of fewer colours has no place here
            } else if (index == boxMusicEnabled && On(boxMusicEnabled) && (music.isEmpty() || music == QLatin1String("[none]"))) {
                SoundBell();
                ShowMessage(QStringLiteral("Select music file before enabling music."), 1, QStringLiteral("OK"),
                            QString(), QString(), QString(), 1, QStringLiteral("Cannot Enable Music"));
                // The tick is taken back with the handlers held off, so this function is not
                // entered a second time. Apply is not armed, since nothing has changed in the end.
                config.ConfigChecking = true;
                Set(boxMusicEnabled, false);
                config.ConfigChecking = false;
            } else if (index == boxButtonNavigator) {
                // The navigator choice is stored at once by SwitchNavigator, so Apply is not armed
                // for it here.
                SwitchNavigator(On(boxButtonNavigator));
            } else if (index == boxAutoCardBack && On(boxAutoCardBack) && f->cboCardBack->currentIndex() != f->cboCardDesign->currentIndex()) {
                // The handler of cboCardBack does not write the preference, so it is set here by
                // hand. The selection is copied by position, which needs both lists to hold the
                // designs in the same order.
                prefs.CardBackDesign = prefs.CardDeckDesign;
                f->cboCardBack->setCurrentIndex(f->cboCardDesign->currentIndex());
                cardimages.AltBackPending = 0;
            } else {
                // Written before Apply, which is why HoldOthers keeps a copy of CardFrame for
                // Cancel.
                if (index == boxCardFrame) prefs.CardFrame = On(boxCardFrame);
                // These three flags let ApplyConfigOptions carry only the changed settings over to
                // their Active counterparts.
                if (index == boxNoPlayerSort) config.NoSortChanged = true;
                if (index == boxSortBySuit) config.SuitSortChanged = true;
                if (index == boxStaggerHand) config.StaggerChanged = true;
                ArmApply();
            }
            CheckEnabled(index);
        },
        index);
}

// ---------------------------------------------------------------- QuickSet

namespace {
// A preset's change of one box: only an enabled box that differs, unless forced.
void Preset(int i, bool on, bool force = false) {
    // A box locked by a rule is skipped, so a preset does not go against the rules unless it is
    // forced.
    if (!force && !Box(i)->isEnabled()) return;
    if (On(i) == on) return;
    Set(i, on);  // its toggled signal runs optNum_Click
}
}  // namespace

// Index 0 switches music, sound and speech on, and 1 switches them off; other values do nothing.
void aupreset_Click(int index) {
    Guard(
        "Conf:aupreset_Click",
        [&] {
            if (index != 0 && index != 1) return;
            const bool all = index == 0;
            // Switching music on without a chosen file goes through optNum_Click, which shows its
            // message and takes the tick back; the preset then carries on.
            Preset(boxMusicEnabled, all);
            Preset(boxSoundEnabled, all);
            if (speech.EnginePresent[0]) {
                // Forced, so that speech can be switched even while its box is disabled.
                Preset(boxSpeechEnabled, all, true);
                if (all) F()->spchmode->setCurrentIndex(1);
                // Written after the handlers of the box and the list have run, so 2 or 0 is the
                // mode that stands.
                speech.CurrentSpeechSettings.SpeechModeType = all ? 2 : 0;
            }
            ArmApply();
        },
        index);
}

void vispreset_Click(int index) {
    Guard(
        "Conf:vispreset_Click",
        [&] {
            if (index == 0) {
                Preset(boxNo3D, false);
                Preset(boxTrueCorners, true);
                // Names must come before shrinking: rule 18 unlocks the shrink box once the names
                // are ticked, and an unforced Preset skips a locked box.
                Preset(boxScoresheetNames, true);
                Preset(boxShrinkScoresheetNames, true);
                Preset(boxSheetScores, true);
                Preset(boxEnableToolbar, true);
                // An effect is switched on only if its picture can be found. The preset is forced,
                // so a disabled box does not prevent it.
                if (FileExists(prefs.TableEffectFile)) Preset(boxTableEffect, true, true);
                if (FileExists(prefs.MatEffectFile)) Preset(boxMatEffect, true, true);
                if (FileExists(prefs.CustomCardFile)) {
                    F()->optCardBack[1]->setChecked(true);
                    Preset(boxCardFrame, true, true);
                }
            } else if (index == 1) {
                Preset(boxNo3D, true);
                // By their place in kBoxes these are true corners, scoresheet names, card frame,
                // name shrinking, scoresheet scores, table effect, mat effect and the toolbar.
                // They are forced because one may be locked by then: clearing 66 makes rule 18
                // clear and lock 6.
                for (int i : {17, 66, 72, 6, 51, 1, 2, 77}) Preset(i, false, true);
                F()->optCardBack[0]->setChecked(true);
                prefs.MasterFontName = reporter.DefaultFontName;
                layout.MasterFontSize = static_cast<float>(fonter.DefaultFontSize);
                // Selecting the font in the list makes its handler write the same name again. If
                // the default font is not listed, the preference is still set and the list keeps
                // its selection.
                const int at = F()->cboFont->findText(prefs.MasterFontName, Qt::MatchExactly);
                if (at >= 0) F()->cboFont->setCurrentIndex(at);
            } else {
                return;
            }
            ArmApply();
        },
        index);
}

void effpreset_Click(int index) {
    Guard(
        "Conf:effpreset_Click",
        [&] {
            if (index != 0 && index != 1) return;
            const bool all = index == 0;
            // The boxes suppress an effect, so switching everything on means unticking them.
            // Ticking boxNoAnimation also sets the twist and interleaving boxes through rule 24.
            Preset(boxNoAnimation, !all);
            Preset(boxNoCardDrag, !all);
            Preset(boxAutoMouse, all);
            Preset(boxAutoDialog, all);
            Preset(boxStandardPointers, !all);
            ArmApply();
        },
        index);
}

void respreset_Click(int index) {
    Guard(
        "Conf:respreset_Click",
        [&] {
            if (index != 0 && index != 1) return;
            const bool all = index == 0;
            Preset(boxAutoStart, all);
            Preset(boxAutoResume, all);
            Preset(boxAutoRestore, all);
            ArmApply();
        },
        index);
}

// Passes the same index to the four groups in turn. Each arms Apply itself, so nothing more is
// needed here.
void allpreset_Click(int index) {
    Guard(
        "Conf:allpreset_Click",
        [&] {
            aupreset_Click(index);
            vispreset_Click(index);
            effpreset_Click(index);
            respreset_Click(index);
        },
        index);
}

// ---------------------------------------------------------------- the controls' handlers

void LoadControlHandlers(ConfigDialog* f) {
    // The form is the context object of the connections, so they end with it. Calling this twice
    // for one form would run each handler twice per change.
    for (int i = 0; i < kOptBoxes; ++i)
        QObject::connect(f->optnum[i], &QCheckBox::toggled, f, [i](bool) { optNum_Click(i); });
    // Arms Apply on every change, even in a window not yet visible; filling these controls after
    // the connection is made therefore counts as a change.
    auto always = [f](auto* w, auto signal) { QObject::connect(w, signal, f, [] { ArmApply(); }); };
    // Arms Apply only while the window is visible, so filling the controls before it is shown does
    // not count as a change.
    auto shown = [f](auto* w, auto signal) {
        QObject::connect(w, signal, f, [] {
            if (F() && F()->isVisible()) ArmApply();
        });
    };
    for (int n = 0; n <= 2; ++n) {
        always(f->optAdvExit[n], &QRadioButton::toggled);
        always(f->optAdvMin[n], &QRadioButton::toggled);
    }
    always(f->OLAutopilot, &QCheckBox::toggled);
    always(f->OLMinDiag, &QCheckBox::toggled);
    always(f->olprivate, &QCheckBox::toggled);
    always(f->OLName, &QLineEdit::textChanged);
    always(f->OLFavIP, &QLineEdit::textChanged);
    always(f->OLDefHostPort, &QLineEdit::textChanged);
    always(f->OLPassword, &QLineEdit::textChanged);
    QObject::connect(f->OLServer, &QLineEdit::textChanged, f, [](const QString& t) {
        // A private forum needs a server, so emptying the server name takes the tick away.
        if (t.isEmpty()) F()->olprivate->setChecked(false);
        ArmApply();
    });
    shown(f->Opt1, &QRadioButton::toggled);
    shown(f->Opt2, &QRadioButton::toggled);
    for (int n = 1; n <= 3; ++n) {
        QObject::connect(f->optCardResize[n], &QRadioButton::toggled, f, [n](bool on) {
            // One change in a radio group emits toggled twice, for the button left and the button
            // chosen; the test records only the chosen one.
            if (on) config.cardResizeOption = n;
            if (F() && F()->isVisible()) ArmApply();
        });
    }
    shown(f->cboSkill, &QComboBox::currentIndexChanged);
    QObject::connect(f->cboAnimateSpeed, &QComboBox::currentIndexChanged, f, [] {
        // Held back by ConfigChecking and not by visibility, so filling this list while that flag
        // is clear arms Apply.
        if (!config.ConfigChecking) ArmApply();
    });
    for (int k = 0; k <= 6; ++k) {
        QObject::connect(f->CountScroll[k], &QScrollBar::valueChanged, f, [k](int p) {
            const CountBar& b = kBars[k];
            // The inverse of SetBar: for the sequence code, with limits 1 and 100, position 64
            // shows 37. ApplyConfigOptions reads this label, so it must follow each move of the
            // bar.
            F()->CountLabel[k]->setText(QString::number(b.lo + b.hi - p));
            if (F()->isVisible()) ArmApply();
        });
    }
    QObject::connect(f->Command4, &QPushButton::clicked, f, [] { ResetPoints(); });
    const std::pair<const char*, void (*)(int)> presets[] = {{"vispreset", vispreset_Click},
                                                             {"aupreset", aupreset_Click},
                                                             {"effpreset", effpreset_Click},
                                                             {"respreset", respreset_Click},
                                                             {"allpreset", allpreset_Click}};
    for (const auto& [name, handler] : presets) {
        for (int b = 0; b <= 1; ++b) {
            // The buttons are found by object name, such as "vispreset_0". A button with another
            // name gives nullptr here and gets no connection.
            auto* button = f->findChild<QPushButton*>(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(b));
            QObject::connect(button, &QPushButton::clicked, f, [handler, b] { handler(b); });
        }
    }
    QObject::connect(f->cboCardSize, &QComboBox::currentIndexChanged, f, [] {
        if (!F()->isVisible()) return;
        ArmApply();
        // The first two letters identify the size, since positions shift with the sizes that fit.
        // They must match the captions in SetCardSizeControl; any other text leaves the pending
        // size as it is.
        const QString t = F()->cboCardSize->currentText().left(2);
        cardsize.PendingCardSize = t == QLatin1String("Sm")   ? 1
                                   : t == QLatin1String("St") ? 2
                                   : t == QLatin1String("La") ? 3
                                   : t == QLatin1String("Ex") ? 4
                                                              : cardsize.PendingCardSize;
    });
    QObject::connect(f->cboScreenSize, &QComboBox::currentIndexChanged, f, [] {
        Guard("Conf:cboScreenSize_Click", [] {
            if (F()->isVisible()) ArmApply();
            const QString t = F()->cboScreenSize->currentText().left(2);
            // The position plus one is the code used in SetScreenSizeControl: "1280x1024" begins
            // with "12", stands at position 3 and gives code 4. The order and the beginnings must
            // therefore agree with the captions there.
            const char* codes[] = {"64", "80", "10", "12", "Cu", "Ma"};
            for (int c = 0; c < 6; ++c)
                if (t == QLatin1String(codes[c])) config.PendingScreenSize = c + 1;
            // The earlier state is kept and restored, not simply cleared, because this handler can
            // run while another step is holding the clicks off.
            const bool kept = config.ConfigChecking;
            config.ConfigChecking = true;
            if (t != QLatin1String("Ma")) {
                CheckCardSizes(t);
                // The sizes are checked for the new screen first and the list rebuilt after that.
                // The alternative selector leaves the applied and pending card size unchanged;
                // "Maximized" skips both steps.
                SetCardSizeControl(selAlternative);
            }
            config.ConfigChecking = kept;
        });
    });
    QObject::connect(f->cboFont, &QComboBox::currentIndexChanged, f, [] {
        Guard("Conf:cboFont_Click", [] {
            if (F()->isVisible()) ArmApply();
            // The font is written before Apply, so Cancel relies on the copy made by HoldOthers.
            // An empty selection, as after clearing the list, is not stored.
            if (F()->cboFont->currentIndex() >= 0) prefs.MasterFontName = F()->cboFont->currentText();
            // Shrinking depends on the font as well as on the names box, so a change of font must
            // renew the lock.
            Enable(boxShrinkScoresheetNames, CanShrinkNames(4) && On(boxScoresheetNames));
        });
    });
    QObject::connect(f->cboCardLang, &QComboBox::currentIndexChanged, f, [] {
        if (F()->isVisible()) ArmApply();
        if (F()->cboCardLang->currentIndex() >= 0) prefs.CardLang = F()->cboCardLang->currentText();
    });
    QObject::connect(f->cboCardDesign, &QComboBox::currentIndexChanged, f, [] {
        if (config.ConfigChecking) return;
        if (F()->isVisible()) ArmApply();
        QString d = F()->cboCardDesign->currentText();
        // An empty text comes from a list without a selection and must not replace the stored
        // design.
        if (!d.isEmpty()) prefs.CardDeckDesign = d;
    });
    QObject::connect(f->cboCardBack, &QComboBox::currentIndexChanged, f, [] {
        if (config.ConfigChecking) return;
        // The chosen back is not stored here; ApplyConfigOptions reads it from the list.
        if (F()->isVisible()) ArmApply();
    });
    for (int b = 0; b <= 1; ++b) {
        QObject::connect(f->optCardBack[b], &QRadioButton::toggled, f, [](bool on) {
            if (on && !config.ConfigChecking && F()->isVisible()) ArmApply();
        });
    }
    for (int m = 0; m <= 3; ++m) {
        QObject::connect(f->optMusic[m], &QRadioButton::toggled, f, [m](bool on) {
            if (!on || config.ConfigChecking) return;
            // The choice stays pending even when the window is not visible; only the arming of
            // Apply depends on visibility.
            config.PendingMusicPlayMethod = m;
            if (F()->isVisible()) ArmApply();
        });
    }
    QObject::connect(f->spchmode, &QComboBox::currentIndexChanged, f, [](int i) {
        // Ignores selections made while clicks are held off, a cleared selection, and an empty
        // list of modes, for which there is no entry to set.
        if (config.ConfigChecking || i < 0 || speechPanel.spchmode.List.isEmpty()) return;
        SetModeEntry(i);
        SpeechPanelChanged();
    });
}
