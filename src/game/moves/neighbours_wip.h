/*
 * Gathers what the player's moves call and read from the rest of the game, grouped by area, with
 * each group's shared state in a plain struct that has one global instance. A move typically
 * changes the hand, has it sorted and shown, flies the floating card to its slot and then updates
 * the status bar and the snapshot. Checked has to be declared before this header is included,
 * since QString is all it brings in.
 */
#pragma once
#include <QString>

// ==== card display (table/cards)
struct HandDisplayState {
    bool ShowingTableCards = false;
    bool PlayerCleared = false;
    // -999 lies outside the slot numbers and stands for a hand that is not split.
    int SplitSlot = -999;
    int GapSlots = 0;
    int PlayerLeft = 0;
    int PlayerSpacing = 0;
    // Indexed by suit number 1 to 4.
    Checked<int, 0, 4> SuitStagger;
    Checked<bool, 0, 70> DiscardHilite;
    int DragSlot = 0;
};
extern HandDisplayState handDisplay;
void ShowPlayer(bool redraw);
void UpdatePlayer(int slot, bool a, bool b);
void RefreshPlayer();
void ClearPlayer(bool refresh);
void AdjustPlayerDisplay();
void AdjustPlayerWidth();
void ClearPlayerHilites();
// False if the selection leaves no card, or just the card taken from the pile.
bool CheckSomeRemain();
void CheckPlayerSplit();
// DiscardToPlayer passes the pile index of the first card taken, after it has lowered DiscardTop.
void RemoveDiscards(int n);
void AddToDiscardDisplay();
void ShowDeckBack(int rasterOp);
void UpdateMeldDisplay(int meld);
void ShowCardsOnTable(bool show, int selector);
void SelectedCardOnTable(double x, double y);

// ==== game control
bool AceCanBeHigh();
bool AceCanBeLow();
void SetKnockLevel();
// Cards can change slots here, so look a card up again afterwards.
void SortPlayer(int selector);
// The new cards must already stand behind the meld's counted ones, with their number in
// moves.NewMeldCount.
void SortMeld(int meld);
void InitiateRedeal(int selector, bool keepDeck);
void ShowStatusDisplay(int code);

// ==== card images and animation (table/images)
struct FloatCardState {
    bool Visible = false;
    int Left = 0, Top = 0;
    bool SlideActive = false;
    // The taken card goes after this slot: 4 means it lands in slot 5, and a negative value puts
    // it in front of the first card.
    int SlideInsertSlot = 0;
    int SlideDragSlot = 0;
    bool DragInProgress = false;
    bool StockCardLifted = false;
};
extern FloatCardState floatCard;
// The takes pass x and y in window coordinates, as SlotX gives them.
void MoveFloatCard(int speed, bool flip, int x, int y);
void FloatCardToPlayer(int card, int slot);
void FloatCardToDiscard(int n);
void HideFloatCard();
void ReturnFloatCardToPlayer();
// Here left is measured from the hand area's edge, so the takes subtract PlayerAreaLeft.
void SuperSlideInit(int left, int dragSlot, int insertSlot, bool flag);
void SuperSlidePrepare(int slot, int left, int top);
void SuperSlideApply(int selector, bool moveCard);

// ==== layout and status bar (table)
struct LayoutState {
    int CardWidth = 71, CardHeight = 96;
    double MeldSpacing = 80.0;
    int MeldRowStep = 18;
    int DiscardSpread = 14;
};
extern LayoutState layout;
void DrawButtonDown(int n);
void DrawButtonUp(int n);
void SetCanUndo(bool on);
void DisplayGameCounter();
void RefreshStatusBar();

// ==== main window (ui)
struct BoxGeometry {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Enabled = true;
};
struct MainWindowState {
    BoxGeometry Table, PlayerArea, DeckBox, MeldArea, DiscardArea, StatusBar;
    bool MouseInhibited = false;
    bool ActionBusy = false;
    bool MenuSwitchEnabled = true;
    bool MenuDoctorHandEnabled = true;
    int NewCardMarkPending = 0;
};
extern MainWindowState mainWindow;
void ClearMustWait();

// ==== shell and messages
void ErrorMessage(int number);
void SoundBell();
void SetMousePointer(int code);
void WaitForSilence();
void WaitAMoment(int ms);
void GoDoEvents();
struct DialogState {
    bool DialogOpen = false;
    QString SpeechText;
    int SpeechSpeaker = 0;
};
extern DialogState dialogs;

// ==== media
void PlaySoundEffect(const QString& file, int a, int b);
void SpeakOut(int speaker, const QString& text);
QString GetRandomText(int topic);

// ==== computer play
int DeadwoodCount(int selector);
bool DiscardMeldable(int slot);
void OpponentsTurn();
void InitScenario();
bool BuildOpponentScenario();
void RationalizeScenario();
void ExecuteOpponentSequence();
void DescribeScenarioTrack(int selector);
struct AiFlags {
    bool AutoPlayActive = false, TutorialActive = false, HintActive = false, HintGiven = false;
    bool AutoSessionActive = false, EvaluatingPlayer = false;
};
extern AiFlags aiFlags;
void ClearScenarioFirstStep();

// ==== scoring
int PointsinPlayerHand();
void CheckSingleSuit(int seat);
void ShowPointsInHand();
void ShowPlayerHandCounts();
extern int GameSkill;

// ==== end of round, undo
void EndRound();
// Where the call stands among a take's own writes decides what the snapshot holds: the stock take
// calls it after its changes, the pile take before them.
void BackupGameStatus(int seat, int operation);

// ==== online
struct LinkState {
    bool OnlineGame = false, PeerWaitingForMove = false, DataArrived = false, Transmitting = false,
         AwaitingReply = false;
    QString OutgoingMoveText;
};
extern LinkState online;
bool DoIPActionsAndDropPending();
void IPWaitAMoment(int mode, int ms);
void IPSend(const QString& code, const QString& data);
