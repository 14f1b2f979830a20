/*
 * Lets the move code link and run without a screen: the drawing, animation, sound and network
 * calls do nothing, while the routines that keep the hand, the melds and the selection consistent
 * do real work. They share game, prefs and moves with the moves themselves. A move empties or adds
 * slots and SortPlayer then closes the gaps; a transfer writes cards behind a meld's end and
 * SortMeld then counts them in.
 */
#include "game/moves/links.h"
HandDisplayState handDisplay;
void ShowPlayer(bool) {}
void UpdatePlayer(int, bool, bool) {}
void RefreshPlayer() {}
void ClearPlayer(bool) {}
void AdjustPlayerDisplay() {}
void AdjustPlayerWidth() {}
// Runs over the whole array, not just PlayerSlots, so no flag stays set beyond the end of the
// hand.
void ClearPlayerHilites() { for (int s = 0; s <= 70; ++s) game.PlayerHiliteFlags[s] = false; game.HiliteCount = 0; }
bool CheckSomeRemain() {
    int free = 0, last = 0;
    for (int s = 1; s <= game.PlayerSlots; ++s)
        if (game.PlayerHand[s] != EmptySlot && !game.PlayerHiliteFlags[s]) { ++free; last = game.PlayerHand[s]; }
    if (free == 0) return false;
    // A single remaining card does not count if it is the one taken from the pile. The last digit
    // is ignored because the hand holds a pile card with a 2 there: 341 and 342 both give 34.
    if (free == 1 && game.TakenDiscard != 0 && last / 10 == game.TakenDiscard / 10) return false;
    return true;
}
void CheckPlayerSplit() {}
void RemoveDiscards(int) {}
void AddToDiscardDisplay() {}
void ShowDeckBack(int) {}
void UpdateMeldDisplay(int) {}
void ShowCardsOnTable(bool, int) {}
void SelectedCardOnTable(double, double) {}
bool AceCanBeHigh() { return prefs.AceCanMeldHigh; }
bool AceCanBeLow() { return true; }
// Oklahoma reads the first pile card, so that card must lie there before the call; MustGin has no
// effect in that case.
void SetKnockLevel() { game.KnockLevel = prefs.Oklahoma ? GetCardPoints(game.DiscardPile[1]) : (prefs.MustGin ? 0 : 10); game.FirstDiscardPending = false; }
// Closes gaps but keeps the order: A B gap D E becomes A B D E with PlayerSlots 4. Selection flags
// travel with their cards, and slot numbers found earlier may no longer fit.
void SortPlayer(int) {
    int n = 0;
    Checked<int,0,70> h; Checked<bool,0,70> f;
    for (int s = 1; s <= game.PlayerSlots; ++s) if (game.PlayerHand[s] != EmptySlot) { ++n; h[n] = game.PlayerHand[s]; f[n] = game.PlayerHiliteFlags[s]; }
    for (int s = 1; s <= 70; ++s) { game.PlayerHand[s] = s <= n ? h[s] : 0; game.PlayerHiliteFlags[s] = s <= n ? f[s] : false; }
    game.PlayerSlots = n; game.PlayerGaps = 0; game.PlayerHeld = n;
}
void SortMeld(int m) {
    // Zeroing NewMeldCount keeps a second call from counting the same cards twice.
    MeldRecord& r = game.MeldTable[m]; r.Count += moves.NewMeldCount; moves.NewMeldCount = 0;
    // Highest key first. In kind 5 a value of 1 counts as 14, so 12, 1, 13 ends as 1, 13, 12;
    // equal keys are not swapped, which lets the loop end.
    auto key = [&](int c) { if (r.Kind == 3) return SuitOf(c); int v = ValueOf(c); return (r.Kind == 5 && v == 1) ? 14 : v; };
    bool swapped = true;
    while (swapped) { swapped = false; for (int i = 1; i < r.Count; ++i) if (key(r.Cards[i]) < key(r.Cards[i+1])) { std::swap(r.Cards[i], r.Cards[i+1]); swapped = true; } }
}
void InitiateRedeal(int, bool) {}
void ShowStatusDisplay(int) {}
FloatCardState floatCard;
void MoveFloatCard(int, bool, int, int) {}
void FloatCardToPlayer(int, int) {}
void FloatCardToDiscard(int) {}
void HideFloatCard() {}
void ReturnFloatCardToPlayer() {}
void SuperSlideInit(int, int, int, bool) {}
void SuperSlidePrepare(int, int, int) {}
void SuperSlideApply(int, bool) {}
LayoutState layout;
void DrawButtonDown(int) {}
void DrawButtonUp(int) {}
void SetCanUndo(bool) {}
void DisplayGameCounter() {}
void RefreshStatusBar() {}
MainWindowState mainWindow;
void ClearMustWait() {}
int LastErrorNumber = 0;
// Number 0 clears a message, so it leaves the last real number readable.
void ErrorMessage(int n) { if (n) LastErrorNumber = n; }
void SoundBell() {}
void SetMousePointer(int) {}
void WaitForSilence() {}
void WaitAMoment(int) {}
void GoDoEvents() {}
DialogState dialogs;
void PlaySoundEffect(const QString&, int, int) {}
void SpeakOut(int, const QString&) {}
QString GetRandomText(int) { return {}; }
int DeadwoodCount(int) { return 0; }
bool DiscardMeldable(int) { return false; }
void OpponentsTurn() {}
void InitScenario() {}
bool BuildOpponentScenario() { return false; }
void RationalizeScenario() {}
void ExecuteOpponentSequence() {}
void DescribeScenarioTrack(int) {}
AiFlags aiFlags;
void ClearScenarioFirstStep() {}
int PointsinPlayerHand() { int t = 0; for (int s = 1; s <= game.PlayerSlots; ++s) if (game.PlayerHand[s] != EmptySlot) t += GetCardPoints(game.PlayerHand[s]); return t; }
void CheckSingleSuit(int) {}
void ShowPointsInHand() {}
void ShowPlayerHandCounts() {}
int GameSkill = 0;
void EndRound() {}
void BackupGameStatus(int, int) {}
LinkState online;
bool DoIPActionsAndDropPending() { return true; }
void IPWaitAMoment(int, int) {}
void IPSend(const QString&, const QString&) {}
void MouseInhibit(bool) {}
void AutoMouseToDeck() {}
void AutoMouseToPlayer() {}
void AutoMouseToTable() {}
void CheckMousePosition() {}
