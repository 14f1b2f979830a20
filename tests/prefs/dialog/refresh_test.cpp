// Apply's refresh plan: from the held snapshot and the state applied to the ordered list of actions.
#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <ostream>

#include "prefs/dialog/refresh.h"

// The plans by their actions' names in the failure messages.
void PrintTo(RefreshAction a, std::ostream* os) { *os << RefreshActionName(a); }

namespace {

using enum RefreshAction;
using Plan = std::vector<RefreshAction>;

// What every Apply does after the requested work.
Plan Tail(bool toolbar = false) {
    // Plans are compared as whole vectors, so the order here is part of what is checked:
    // ToolbarButtons goes in between QuickDisplay and OwnRuleMask, not at the end.
    Plan p = {SoundFiles, TookDiscard, TextBackColors, QuickDisplay};
    if (toolbar) p.push_back(ToolbarButtons);
    p.push_back(OwnRuleMask);
    return p;
}
// The head is taken by value, so it can be extended and returned while the caller's plan, such as
// a row of the case table, stays as it was.
Plan Then(Plan head, const Plan& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The neutral starting point: each pending or current value set here equals its held or applied
// copy, so one field changed by a test is the only difference the plan can react to. A new
// compared pair whose defaults differ has to be evened out here, or it would show up in the plans
// of all the tests.
RefreshInput Unchanged() {
    RefreshInput in;
    in.deckDesign = in.heldDeckDesign = QStringLiteral("Standard");
    in.backDesign = in.heldBackDesign = QStringLiteral("Standard");
    in.cardLang = in.heldCardLang = QStringLiteral("Anglo-American (A/K/Q/J)");
    in.fontName = in.heldFontName = QStringLiteral("DejaVu Sans");
    in.fontSize = in.heldFontSize = 8.25f;
    in.speechMode = in.heldSpeechMode = 2;
    in.points = in.pointLabels = {100, 100, 25, 25, 25, 25};
    in.pendingMusicMethod = in.heldMusicMethod = 2;
    in.pendingSkill = in.opponentSkill = 2;
    in.pendingScreenSize = in.appliedScreenSize = 3;
    in.pendingCardSize = in.appliedCardSize = 2;
    return in;
}
// Only the current state is set and the held one is left alone, so the plan sees a box that has
// just been ticked. The index is not checked and must lie within boxes.
RefreshInput Box(int index) {
    RefreshInput in = Unchanged();
    in.boxes[static_cast<std::size_t>(index)] = 1;
    return in;
}

}  // namespace

TEST(RefreshPlan, NothingChangedRedrawsOnlyTheCountersAndTheRulesPanel) {
    EXPECT_EQ(PlanRefresh(Unchanged()), Then({PointsInHand, ShowRules}, Tail()));
    RefreshInput in = Unchanged();
    in.toolbarVisible = true;
    EXPECT_EQ(PlanRefresh(in), Then({PointsInHand, ShowRules}, Tail(true)));
}

// One box at a time against the neutral input. PointsInHand is in each row except 77, whose
// Relayout takes its place.
TEST(RefreshPlan, EachBoxAsksForItsOwnRedraws) {
    struct Case {
        int box;
        Plan plan;
    };
    // The order within a row counts too: box 3 expects Borders3D after PointsInHand, while the
    // other redraws come before it.
    const Case cases[] = {
        {1, {TableEffect, PointsInHand, ShowRules}},
        {2, {MeldArea, MatEffect, PointsInHand, ShowRules}},
        {3, {PointsInHand, Borders3D, ShowRules}},
        {10, {StatusBar, PointsInHand, ShowRules}},
        {17, {AllCards, PlayerHand, CardBacks, MeldArea, PointsInHand, ShowRules}},
        {24, {RecountDeadwood, DeadwoodFields, PointsInHand, ShowRules}},
        {25, {PlayerHand, PointsInHand, ShowRules}},
        {30, {OpponentHand, PointsInHand, ShowRules}},
        {32, {Melds, PointsInHand, ShowRules}},
        {33, {ButtonPositions, RedrawCounters, PointsInHand, ShowRules}},
        {34, {ResetDoubling, Scoresheet, PointsInHand, ShowRules}},
        {37, {Scoresheet, StatusBar, PointsInHand, ShowRules}},
        {38, {PlayerHand, OpponentHand, PointsInHand, ShowRules}},
        {41, {KnockLevel, PointsInHand, ShowRules}},
        {49, {ScoreMasts, StatusBar, PointsInHand, ShowRules}},
        {66, {Scoresheet, PointsInHand, ShowRules}},
        {72, {ReloadCardImages, AllCards, PlayerHand, CardBacks, MeldArea, PointsInHand, ShowRules}},
        {77, {ShowToolbar, Relayout, ShowRules}},
        {85, {SetSlices, PlayerHand, OpponentHand, PointsInHand, ShowRules}},
        {89, {TurnSavingOff, StatusBar, PointsInHand, ShowRules}},
        {90, {ClearStatusBar, ButtonPositions, StatusBar, PointsInHand, ShowRules}},
        {92, {SortOpponent, PlayerHand, OpponentHand, PointsInHand, ShowRules}},
        {94, {ConfirmFlags, PointsInHand, ShowRules}},
    };
    for (const Case& c : cases) {
        // The box number is printed because the plans alone would not tell which row failed.
        EXPECT_EQ(PlanRefresh(Box(c.box)), Then(c.plan, Tail())) << c.box;
    }
}

// Box 37 alone gives Scoresheet, StatusBar and PointsInHand. With card size 3 pending against 2
// applied, Relayout leads the plan and those three drop out, while Music, Colors, ShowRules and
// SpeakOff stay.
TEST(RefreshPlan, ARelayoutTakesOverThePureRedrawsButKeepsColoursMusicAndSpeech) {
    RefreshInput in = Box(37);  // scoresheet and status bar
    in.boxes[4] = 1;            // music
    in.colorsDiffer = true;
    in.speechMode = -2;         // the Speech panel's Enabled cleared
    in.pendingCardSize = 3;
    EXPECT_EQ(PlanRefresh(in), Then({Relayout, Music, Colors, ShowRules, SpeakOff}, Tail()));
    // A card size that is not offered (0) asks for nothing.
    in = Unchanged();
    in.pendingCardSize = 0;
    EXPECT_EQ(PlanRefresh(in), Then({PointsInHand, ShowRules}, Tail()));
    // A window size does.
    in.pendingScreenSize = 6;
    // The card size is still 0 here, so the Relayout comes from the window size alone, 6 against
    // 3.
    EXPECT_EQ(PlanRefresh(in), Then({Relayout, ShowRules}, Tail()));
}

// Either difference is enough by itself. SetMasterFont has to come before Relayout, so that the
// layout is made with the new font.
TEST(RefreshPlan, TheFontNameOrItsSizeIsSetAtOnceAndLaidOut) {
    RefreshInput in = Unchanged();
    in.fontName = QStringLiteral("DejaVu Serif");
    EXPECT_EQ(PlanRefresh(in), Then({SetMasterFont, Relayout, ShowRules}, Tail()));
    in = Unchanged();
    in.fontSize = 10;
    EXPECT_EQ(PlanRefresh(in), Then({SetMasterFont, Relayout, ShowRules}, Tail()));
}

// The held and new modes are compared by being above zero or not: 2 to -2 and 1 to 0 give
// SpeakOff, -2 to 2 and 0 to 2 give SpeakOn.
TEST(RefreshPlan, SpeechOnOrOffByItsSignOrFromNothingIsAnnouncedOnce) {
    RefreshInput in = Unchanged();
    in.speechMode = -2;
    EXPECT_EQ(PlanRefresh(in), Then({PointsInHand, ShowRules, SpeakOff}, Tail()));
    in.heldSpeechMode = -2;
    in.speechMode = 2;
    EXPECT_EQ(PlanRefresh(in), Then({PointsInHand, ShowRules, SpeakOn}, Tail()));
    in.heldSpeechMode = 0;
    // The new mode is still 2 from the step before; only the held one has changed.
    EXPECT_EQ(PlanRefresh(in), Then({PointsInHand, ShowRules, SpeakOn}, Tail()));
    in.heldSpeechMode = 1;
    in.speechMode = 0;
    EXPECT_EQ(PlanRefresh(in), Then({PointsInHand, ShowRules, SpeakOff}, Tail()));
    // The box clicked: its own notice.
    in = Box(88);
    // Both modes are 2 again, so this SpeakOn comes from the box and not from a change of sign.
    EXPECT_EQ(PlanRefresh(in), Then({PointsInHand, ShowRules, SpeakOn}, Tail()));
}

// Repeats are not merged: boxes 93 and 95 each add their own RestartRecognition, so the plan holds
// two.
TEST(RefreshPlan, EachChangedRecognitionBoxRestartsRecognitionOnce) {
    RefreshInput in = Box(93);
    in.boxes[95] = 1;
    EXPECT_EQ(PlanRefresh(in), Then({RestartRecognition, RestartRecognition, PointsInHand, ShowRules}, Tail()));
}

// The input is reset before each change, so no plan carries over a difference from the one before.
TEST(RefreshPlan, DesignsPicturesPointsSkillAndMusicFollowTheirHeldCopies) {
    RefreshInput in = Unchanged();
    in.deckDesign = QStringLiteral("Other");
    EXPECT_EQ(PlanRefresh(in),
              Then({ReloadCardImages, AllCards, PlayerHand, CardBacks, MeldArea, PointsInHand, ShowRules}, Tail()));
    in = Unchanged();
    in.backDesign = QStringLiteral("Other");
    EXPECT_EQ(PlanRefresh(in), Then({ApplyAltBacks, CardBacks, PointsInHand, ShowRules}, Tail()));
    in = Unchanged();
    in.pointLabels[0] = 250;
    // The first label now reads 250 against a stored 100; one differing entry is enough to store
    // the points and redraw the scoresheet.
    EXPECT_EQ(PlanRefresh(in), Then({StorePoints, Scoresheet, PointsInHand, ShowRules}, Tail()));
    in = Unchanged();
    in.pendingSkill = 5;
    EXPECT_EQ(PlanRefresh(in), Then({StoreSkill, SkillMasts, PointsInHand, ShowRules}, Tail()));
    in = Unchanged();
    in.pendingMusicFile = QStringLiteral("/music/other.mid");
    EXPECT_EQ(PlanRefresh(in), Then({Music, PointsInHand, ShowRules}, Tail()));
    in = Unchanged();
    in.matFile = QStringLiteral("/pictures/cloth.png");
    in.customFile = QStringLiteral("/pictures/back.png");
    // Two changed files share one plan: the redraws of both appear, but PointsInHand and ShowRules
    // only once.
    EXPECT_EQ(PlanRefresh(in), Then({StoreBackOffsets, CardBacks, MatEffect, PointsInHand, ShowRules}, Tail()));
    in = Unchanged();
    in.altBackPending = true;
    // The flag alone applies the backs without CardBacks, unlike a changed back design, which asks
    // for both.
    EXPECT_EQ(PlanRefresh(in), Then({ApplyAltBacks, PointsInHand, ShowRules}, Tail()));
}

TEST(RefreshPlan, TheToolbarBoxesMoveOrRebuildTheBar) {
    RefreshInput in = Box(76);
    in.boxes[77] = 1;
    in.held[77] = 1;
    in.toolbarVisible = true;
    // Box 77 is ticked in both the current and the held state, so it adds no ShowToolbar; the move
    // comes from box 76.
    EXPECT_EQ(PlanRefresh(in), Then({MoveToolbar, Relayout, ShowRules}, Tail(true)));
    in = Unchanged();
    in.held[77] = 1;  // unticked
    // The current box 77 is clear and the held one set, which hides the bar. toolbarVisible is not
    // set, so the tail has no ToolbarButtons.
    EXPECT_EQ(PlanRefresh(in), Then({HideToolbar, Relayout, ShowRules}, Tail()));
    // Reloading the bar brings no Relayout, so PointsInHand stays in the plan.
    EXPECT_EQ(PlanRefresh(Box(78)), Then({ReloadToolbar, PointsInHand, ShowRules}, Tail()));
}
