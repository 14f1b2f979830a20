#pragma once
// The state of the game in play: the deck and stock, both hands, the discard pile, the melds on the table, the
// play status and whose turn it is, the counters and the flags of a deal and a round. One instance, `game`,
// read and written directly by every module; ResetProgramState puts it back.
#include <QString>

#include "game/seats.h"
#include "platform/checked.h"

// Play status (SetPlayStatus changes it; backups, turn files and undo write the stored value back).
enum PlayStatusCode : int {
    psNoRound = 0,        // no round in play
    psDealing = 1,        // a round being set up or dealt; also after start-up until the first deal
    psMustTake = 2,       // the player must take a card
    psHoldsExtra = 3,     // the player holds the extra card: meld, lay off, knock or discard
    psOpponentsTurn = 5,  // the opponent's turn
    psRoundOver = 6,      // the round is over
};


// Card code of an emptied hand slot.
inline constexpr int EmptySlot = 999;

// Meld kinds.
inline constexpr int MeldSet = 3;
inline constexpr int MeldRunAceLow = 4;
inline constexpr int MeldRun = 5;

// One meld on the table: cards in Cards(1)..Cards(Count), a run from its highest value down, a set by suit
// from Hearts down to Clubs.
struct MeldRecord {
    int Kind = 0;                // 3 set, 4 run with a low ace, 5 other run
    int Suit = 0;                // 1..4 for a run, 999 for a set
    int Count = 0;               // 1..14
    Checked<int, 0, 14> Cards;   // Cards(0) is never used
    int High = 0;                // highest value (14 for an ace above a king); the set's value
    int Low = 0;                 // lowest value; the set's value
    bool operator==(const MeldRecord&) const = default;
};

// Six counters per side: [0]..[3] the computer opponent's discard-choice counters, [4] and [5] the turn
// targets of gin and undercut.
using SideStats = Checked<int, 0, 5>;

struct GameState {
    // Deck and stock: Deck(1..StockSize) holds the shuffled codes (tag 0); Deck(StockPtr) is the stock's top.
    Checked<int, 0, 60> Deck;
    int StockSize = 52;
    int StockPtr = 0;

    // Hands: slots 1..Slots in display order, 999 a gap; Held = Slots - Gaps.
    Checked<int, 0, 70> PlayerHand;
    Checked<int, 0, 70> OppHand;
    int PlayerSlots = 0, OppSlots = 0;
    int PlayerGaps = 0, OppGaps = 0;
    int PlayerHeld = 0, OppHeld = 0;

    // Selection of hand cards: per-slot flags (true selected) and their count (kept by the selection module;
    // whoever moves cards between slots moves the flags along).
    Checked<bool, 0, 70> PlayerHiliteFlags;
    int HiliteCount = 0;

    // Discard pile: DiscardPile(1) is the bottom card.
    Checked<int, 0, 70> DiscardPile;
    int DiscardTop = 0;
    int Upcard = 0;

    // Melds on the table: records 1..MeldCount; record 0 is never used.
    Checked<MeldRecord, 0, 19> MeldTable;
    int MeldCount = 0;
    int KnockMeldCount = 0;
    int PlayerMeldedPoints = 0, OppMeldedPoints = 0;

    // Turn and round control.
    int PlayStatus = psDealing;  // 0 reading preferences, 1 dealing/idle, 2 take a card, 3 play, 5 opponent, 6 over
    int TurnOwner = SeatNone;
    int GameStarter = SeatPlayer;
    int RoundStarter = SeatPlayer;
    int Knocker = SeatNone;
    int KnockLevel = 0;
    bool FirstDiscardPending = false;
    int GameNo = 1;
    int RoundNo = 1;
    int TurnNo = 0;
    int ReturnTurn = -99;
    int PrevReturnTurn = -99;

    // Deal control.
    double DealSeed = -1.0;
    int RedealCount = 0;
    int DealsMade = 0;           // one more at every deal (a redeal and a replayed round too)
    bool DoctoredHand = false;
    int LastTournamentCode = 0;
    bool DealByCut = false;
    int CutState = 0;            // 0 none, 1 wait for the cut, 2 clicked, 3 wait after a tie
    bool StartButtonArmed = false;
    bool StartButtonState = false;
    bool DealStarted = false;
    bool Dealing = false;
    bool CardsDealt = false;
    bool DealAnimating = false;
    bool RoundIdle = true;

    // Facts of the current turn.
    int TakenDiscard = 0;
    int TakenPileIndex = 0;
    int TookDiscard = 1;
    int HilitedDiscard = 0;
    bool OppDiscarded = false;
    int ImpasseCard = -1;
    int ImpasseCount = 0;

    // First up-card offer.
    int UpcardOffer = 0;         // 0 open, -1 the opponent declined, 999 closed
    int UpcardOfferState = 0;    // 0 none, -1 the opponent wants it, -998 waiting for the peer
    bool PlayerWantsDiscard = false;
    bool EvaluatingUpcard = false;

    // Outcome of the round.
    bool DoubleGinMade = false;
    int SingleSuitWinner = SeatNone;
    bool DoublingAnnounced = false;
    int PlayerGameScore = 0, OppGameScore = 0;
    int PlayerRoundsWon = 0, OppRoundsWon = 0;

    // Displayed values the deal refreshes.
    int PlayerDeadwood = 0;
    int DeadwoodValue = 999;
    bool OppFaceUp = false;
    bool ScorePanelShown = false;  // the rules panel shows the score parameters instead of the rules
    bool OppTurnDone = false;
    int PeerTurnMark = 0;
    bool HintCardShown = false;
    int HintCardSlot = 0;

    // Per-side statistics.
    SideStats PlayerStats = InitialStats();
    SideStats OppStats = InitialStats();
    int DecisionSkill = 5;

    // Scratch slots 0..70, free for any procedure between calls (the discard choice's keep scores).
    Checked<int, 0, 70> HandSwap;

    // The session's end.
    bool SessionEnding = false;  // the session is being ended

    // Status-bar prompt now shown.
    int StatusCode = 0;

    bool operator==(const GameState&) const = default;

    static SideStats InitialStats() {
        SideStats s;
        s[4] = 16;
        s[5] = 16;
        return s;
    }
};

extern GameState game;

// The one procedure that changes the play status; refreshes the prompt for the player's states.
void SetPlayStatus(int status);
// The status-bar prompt of the player's turn as the play status and the selection are now (2 and 3 only).
void ShowPlayerPrompt();
