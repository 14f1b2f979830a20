/*
 * Packs the table's state into flat arrays of numbers and unpacks it again, so that moves can be
 * taken back. BackupGameStatus keeps the player's snapshots in undo.UndoStack, with the start of
 * the turn at entry 0 and the pushed actions above it, and a single snapshot for the opponent.
 * Values held outside GameState travel in SnapshotExtras: LiveExtras gathers them for a save and
 * ApplyExtras puts them back after a restore. The base has to be saved before the turn's first
 * push. UndoPlayer restores through this and then redraws the table from the result.
 */
#include "game/undo.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "game/ai/autoplaystate.h"
#include "game/ai/oppnent.h"
#include "game/ai/playerside.h"
#include "platform/bytes.h"
#include "media/sound.h"
#include "shell/entrystate.h"
#include "shell/message.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "game/scoring/scoresheet.h"
#include "shell/selectors.h"
#include "table/cards/carddisp.h"
#include "table/cards/handdisplay.h"
#include "table/cards/meldmat.h"
#include "table/cards/stockdisplay.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "table/tableboxes.h"
#include "ui/tableinput.h"
#include "game/moves/moves.h"

UndoState undo;

namespace {
// Word numbers of a snapshot.
enum : int {
    // The cards of all melds lie end to end without separators; the counts stored from word 63 on
    // are what divides them again.
    wCards = 1,          // 1..60 the packed meld cards
    wPackPos = 61,
    wMeldCount0 = 62,    // + m
    wMeldCount = 83,
    wKnockMeldCount = 84,
    wMeldedPoints = 85,
    // Hand slots 1 to 70 fill words 87 to 156, right up to wSlots, so a larger hand would need the
    // later words moved.
    wHand0 = 86,         // + i
    wSlots = 157,
    wGaps = 158,
    wSplitSlot = 159,
    // This block and the next three have room for melds 1 to 20: High takes words 162 to 181, Low
    // begins at 183, and Kind ends at 244, just before wStockPtr.
    wHigh0 = 161,
    wLow0 = 182,
    wSuit0 = 203,
    wKind0 = 224,
    wStockPtr = 245,
    wDiscardTop = 246,
    wPlayStatus = 247,
    wMeldAreaWidth = 248,
    wHintCard = 249,
    wTookDiscard = 250,
    wTakenPileIndex = 253,
    wTurnActionCount = 254,
    wScenarioLength = 256,
    wImpasseCount = 257,
    wTakenDiscard = 258,
};
constexpr int LastPackWord = 60;

using HandSlots = Checked<int, 0, 70>;
constexpr int MeldTableUpper = decltype(GameState::MeldTable)::upper;

// Snapshot words first.. into hand slots 1..count, as the word-by-word copy does (a count past the hand fails at
// its first slot outside).
void WordsToHand(HandSlots& hand, const UndoSnapshot& s, int first, int count) {
    // The block copy needs the whole range to fit on both sides: first 87 with count 70 ends at
    // word 156. A count of 0 or less falls through to the loop, which then copies nothing.
    if (count >= 1 && count <= HandSlots::upper && first + count - 1 <= UndoSnapshot::upper) {
        std::memcpy(&hand[1], &s[first], static_cast<std::size_t>(count) * sizeof(int));
        return;
    }
    for (int i = 1; i <= count; ++i) hand[i] = s[first + i - 1];
}

void HandToWords(UndoSnapshot& s, const HandSlots& hand, int first, int count) {
    if (count >= 1 && count <= HandSlots::upper && first + count - 1 <= UndoSnapshot::upper) {
        std::memcpy(&s[first], &hand[1], static_cast<std::size_t>(count) * sizeof(int));
        return;
    }
    for (int i = 1; i <= count; ++i) s[first + i - 1] = hand[i];
}

// RestoreSnapshot blanks unused meld records as raw bytes, which holds only while the record is
// plain integers. A member that changes its size stops the build here.
static_assert(std::is_trivially_copyable_v<MeldRecord> && sizeof(MeldRecord) == 20 * sizeof(int),
              "a blank record is all zero bytes");


SnapshotExtras LiveExtras() {
    SnapshotExtras e;
    e.SplitSlot = carddisp.SplitSlot;
    e.TurnActionCount = moves.TurnActionCount;
    e.ScenarioLength = autoPlay.ScenarioLength;
    const int tinted = game.HintCardSlot;
    // The card is stored rather than its slot, because slots can shift between the save and the
    // restore. A slot number outside the present hand stores no card.
    if (game.HintCardShown && tinted >= 1 && tinted <= game.PlayerSlots) e.HintCard = game.PlayerHand[tinted];
    return e;
}

void ApplyExtras(const SnapshotExtras& e, int seat) {
    // These values belong to the player's turn, so restoring the opponent's snapshot leaves them
    // alone.
    if (seat == SeatPlayer) {
        carddisp.SplitSlot = e.SplitSlot;
        moves.TurnActionCount = e.TurnActionCount;
        autoPlay.ScenarioLength = e.ScenarioLength;
        // The tinted card is found again by identity; no tint when it was not tinted or is not in the hand.
        game.HintCardShown = false;
        for (int s = 1; e.HintCard > 0 && s <= game.PlayerSlots; ++s) {
            // Cards are compared without their last digit, so 123 and 127 would count as the same
            // card. A HintCard of 0 ends the loop before its first pass.
            if (game.PlayerHand[s] != EmptySlot && game.PlayerHand[s] / 10 == e.HintCard / 10) {
                game.HintCardShown = true;
                game.HintCardSlot = s;
                break;
            }
        }
    }
}
}  // namespace

namespace {
// The words of a snapshot of g, into s whose words are all 0.
void WriteSnapshot(UndoSnapshot& s, const GameState& g, int seat, const SnapshotExtras& extras) {
    const bool player = seat == SeatPlayer;
    // The position runs on across the melds: with melds of 3 and 4 cards the first takes words 1
    // to 3 and the second 4 to 7, and wPackPos then holds 8.
    int pos = 1;
    for (int m = 1; m <= g.MeldCount; ++m) {
        const MeldRecord& meld = g.MeldTable[m];
        s[wMeldCount0 + m] = meld.Count;
        s[wHigh0 + m] = meld.High;
        s[wLow0 + m] = meld.Low;
        s[wSuit0 + m] = meld.Suit;
        s[wKind0 + m] = meld.Kind;
        for (int c = 1; c <= meld.Count; ++c) {
            // A 61st card would land on wPackPos, so the error is raised before the write.
            if (pos > LastPackWord) RaiseError(errSubscript);
            s[wCards + pos - 1] = meld.Cards[c];
            ++pos;
        }
    }
    s[wPackPos] = pos;
    s[wMeldCount] = g.MeldCount;
    s[wKnockMeldCount] = g.KnockMeldCount;
    s[wMeldedPoints] = player ? g.PlayerMeldedPoints : g.OppMeldedPoints;
    const int slotCount = player ? g.PlayerSlots : g.OppSlots;
    HandToWords(s, player ? g.PlayerHand : g.OppHand, wHand0 + 1, slotCount);
    s[wSlots] = slotCount;
    s[wGaps] = player ? g.PlayerGaps : g.OppGaps;
    s[wStockPtr] = g.StockPtr;
    s[wDiscardTop] = g.DiscardTop;
    s[wPlayStatus] = g.PlayStatus;
    s[wMeldAreaWidth] = extras.MeldAreaWidth;
    s[wTookDiscard] = g.TookDiscard;
    // For the opponent these words stay 0; RestoreSnapshot likewise reads them for the player
    // alone.
    if (player) {
        s[wSplitSlot] = extras.SplitSlot;
        s[wHintCard] = extras.HintCard;
        s[wTakenPileIndex] = g.TakenPileIndex;
        s[wTurnActionCount] = extras.TurnActionCount;
        s[wScenarioLength] = extras.ScenarioLength;
    }
    s[wImpasseCount] = g.ImpasseCount;
    s[wTakenDiscard] = g.TakenDiscard;
}

// Whether writing a snapshot of g fails nowhere: its melds, their packed cards and its hand fit.
bool SnapshotFits(const GameState& g, int seat) {
    if (g.MeldCount > MeldTableUpper) return false;
    int cards = 0;
    // A negative count adds nothing here, just as the writing loop runs no pass for it.
    for (int m = 1; m <= g.MeldCount; ++m) cards += std::max(g.MeldTable[m].Count, 0);
    return cards <= LastPackWord && (seat == SeatPlayer ? g.PlayerSlots : g.OppSlots) <= HandSlots::upper;
}

}  // namespace

UndoSnapshot SaveSnapshot(const GameState& g, int seat, const SnapshotExtras& extras) {
    UndoSnapshot s;
    WriteSnapshot(s, g, seat, extras);
    return s;
}

void SaveSnapshotInto(UndoSnapshot& to, const GameState& g, int seat, const SnapshotExtras& extras) {
    // A snapshot that would fail leaves the one held as it was.
    if (!SnapshotFits(g, seat)) {
        // The new snapshot is built apart and assigned at the end, so an error raised on the way
        // comes before the one held is overwritten.
        to = SaveSnapshot(g, seat, extras);
        return;
    }
    // Writing in place needs the zeroing first: a smaller hand or fewer melds would otherwise
    // leave words of the older snapshot behind.
    ClearBytes(&to, sizeof to);
    WriteSnapshot(to, g, seat, extras);
}

void RestoreSnapshot(GameState& g, const UndoSnapshot& s, int seat, SnapshotExtras& extras) {
    const bool player = seat == SeatPlayer;
    g.MeldCount = s[wMeldCount];
    g.KnockMeldCount = s[wKnockMeldCount];
    int pos = 1;
    // The records are written whole: no card of an undone meld or lay-off stays behind in the table.
    MeldRecord* const table = &g.MeldTable[0];
    // The first record past the restored melds: 1 when there are none, and one past the table's
    // end when it is full, which makes the length to clear 0.
    const int firstBlank = std::clamp(g.MeldCount + 1, 1, g.MeldTable.upper + 1);
    table[0] = MeldRecord{};
    ClearBytes(table + firstBlank, static_cast<std::size_t>(g.MeldTable.upper + 1 - firstBlank) * sizeof(MeldRecord));
    for (int m = 1; m <= g.MeldCount; ++m) {
        MeldRecord& meld = g.MeldTable[m];
        meld = MeldRecord{};
        meld.Count = s[wMeldCount0 + m];
        meld.High = s[wHigh0 + m];
        meld.Low = s[wLow0 + m];
        meld.Suit = s[wSuit0 + m];
        meld.Kind = s[wKind0 + m];
        for (int c = 1; c <= meld.Count; ++c) {
            // The cards are taken in the order WriteSnapshot packed them, with the same limit, so
            // a changed order in one needs the same change in the other.
            if (pos > LastPackWord) RaiseError(errSubscript);
            meld.Cards[c] = s[wCards + pos - 1];
            ++pos;
        }
    }
    const int slotCount = s[wSlots];
    if (player) {
        g.PlayerMeldedPoints = s[wMeldedPoints];
        g.PlayerSlots = slotCount;
        WordsToHand(g.PlayerHand, s, wHand0 + 1, slotCount);
        // Highlights are not part of a snapshot and would point at slots that may now hold other
        // cards.
        g.PlayerHiliteFlags.Fill(false);
        g.HiliteCount = 0;
        g.PlayerGaps = s[wGaps];
        extras.SplitSlot = s[wSplitSlot];
        extras.HintCard = s[wHintCard];
        // The number held is derived, not stored: 11 slots with 1 gap give 10 cards.
        g.PlayerHeld = g.PlayerSlots - g.PlayerGaps;
    } else {
        g.OppMeldedPoints = s[wMeldedPoints];
        g.OppSlots = slotCount;
        WordsToHand(g.OppHand, s, wHand0 + 1, slotCount);
        g.OppGaps = s[wGaps];
        g.OppHeld = g.OppSlots - g.OppGaps;
    }
    g.StockPtr = s[wStockPtr];
    g.DiscardTop = s[wDiscardTop];
    g.PlayStatus = s[wPlayStatus];
    extras.MeldAreaWidth = s[wMeldAreaWidth];
    g.TookDiscard = s[wTookDiscard];
    if (player) {
        g.TakenPileIndex = s[wTakenPileIndex];
        extras.TurnActionCount = s[wTurnActionCount];
        extras.ScenarioLength = s[wScenarioLength];
    }
    g.ImpasseCount = s[wImpasseCount];
    g.TakenDiscard = s[wTakenDiscard];
}

int SnapshotHandCard(const UndoSnapshot& s, int slot) {
    // Slots outside the saved hand give 0 instead of an error.
    if (slot < 1 || slot > s[wSlots]) return 0;
    return s[wHand0 + slot];
}

int SnapshotSlots(const UndoSnapshot& s) { return s[wSlots]; }

// The result tells whether the table has no melds left, not whether someone had knocked;
// UndoPlayer uses it to decide whether to hide the meld mat.
bool TakeBackKnockWithoutMelds(GameState& g) {
    if (g.MeldCount >= 1) return false;
    g.Knocker = SeatNone;
    g.KnockMeldCount = 0;
    return true;
}

void BackupGameStatus(int seat, int operation) {
    Guard("Backups:BackupGameStatus", [&] {
        SnapshotExtras extras = LiveExtras();
        if (seat == SeatPlayer) {
            switch (operation) {
                case bgBase:
                    undo.UndoCount = 0;
                    SaveSnapshotInto(undo.UndoStack.at(0), game, seat, extras);
                    break;
                case bgPush:
                    // At the limit a further push is dropped and the count stays, so the next
                    // single undo goes back to the last state that was stored.
                    if (undo.UndoCount >= MaxUndoPushes) return;
                    undo.UndoCount += 1;
                    if (static_cast<int>(undo.UndoStack.size()) <= undo.UndoCount) {
                        // Growth leaves spare entries: the first push on a stack of size 1 makes
                        // it 7, enough for counts up to 6.
                        undo.UndoStack.resize(static_cast<size_t>(undo.UndoCount + 6));
                    }
                    SaveSnapshotInto(undo.UndoStack.at(static_cast<size_t>(undo.UndoCount)), game, seat, extras);
                    break;
                case bgUndoTurn:
                    // Entry 0 is kept, so the turn can be restored from it again; the pushed
                    // actions are forgotten.
                    undo.UndoCount = 0;
                    RestoreSnapshot(game, undo.UndoStack.at(0), seat, extras);
                    ApplyExtras(extras, seat);
                    break;
                case bgUndoAction:
                    if (undo.UndoCount < 1) return;
                    // The entry restored is the state at its push, so a push has to come before
                    // the action changes the game. After 3 pushes this restores entry 3 and leaves
                    // a count of 2.
                    RestoreSnapshot(game, undo.UndoStack.at(static_cast<size_t>(undo.UndoCount)), seat, extras);
                    ApplyExtras(extras, seat);
                    undo.UndoCount -= 1;
                    break;
                default:
                    break;
            }
        } else if (seat == SeatOpponent) {
            if (operation == bgSaveOpponent) {
                // The opponent has one snapshot and no stack, so a new save replaces the last.
                SaveSnapshotInto(undo.OppUndoSnapshot, game, seat, extras);
            } else if (operation == bgRestoreOpponent) {
                RestoreSnapshot(game, undo.OppUndoSnapshot, seat, extras);
                ApplyExtras(extras, seat);
            }
        }
    }, seat, operation);
}

bool ConfirmRevertLead() {
    shell.DialogOpen = true;
    sound.SpeechText = QStringLiteral("You will revert the lead.  Are you sure?");
    sound.SpeechSpeaker = 0;
    const int answer = ShowMessage(QStringLiteral("Lead will revert to opponent.\n\nAre You Sure?"), 1,
                                   QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1, QStringLiteral("Reverting Lead"));
    shell.DialogOpen = false;
    // Anything but the Yes button counts as a refusal.
    return answer == 1;
}

void UndoPlayer(int count) {
    Guard("Playr:UndoPlayer", [&] {
        bool revert = false;
        // A count of 0 undoes the whole turn, and any other value undoes one action, not that
        // many. The lead can revert just for a whole turn, and a refusal returns before anything
        // has changed.
        if (game.UpcardOffer == -1 && count == 0) {
            if (!ConfirmRevertLead()) return;
            revert = true;
        }
        ClearMeldArea(false);
        // From here on the restored state is in force, and the drawing below reads it.
        BackupGameStatus(SeatPlayer, count == 0 ? bgUndoTurn : bgUndoAction);
        // After a draw from the stock the drawn card cannot go back: undoing its last meld ends the undo.
        if (count == 0 || (count == 1 && moves.TurnActions[1][0] == actTakeStock)) SetCanUndo(false);
        carddisp.DragSlot = 0;

        // The melds as the restored table holds them.
        PaintMeldMat();
        if (TakeBackKnockWithoutMelds(game)) {
            ClearMeldArea(true);
            HideMeldMat();
        } else {
            carddisp.MeldSpacing = layout.CardWidth;
            CheckMeldOverlaps();
            ShowAllMelds(selAlternative);
        }
        WaitForSilence();
        RefreshMeldMat();
        RedrawDiscardPile();
        AdjustPlayerDisplay();
        ShowPlayer(true);
        PlaySoundEffect(prefs.SoundCardPlace, false, false);

        moves.SelSlot = 0;
        // The deadwood is worked out anew from the restored hand, after the selection is dropped
        // and before the points are shown.
        game.DeadwoodValue = DeadwoodCount(game.PlayStatus == psHoldsExtra ? selNormal : selAlternative);
        ShowPointsInHand();
        ShowPlayerHandCounts();
        // The selection is gone: the table takes input again only while the player lays off.
        UpdateTableEnabled();
        ShowPlayerPrompt();  // no prompt of the selection may stay
        // RevertLead takes over from here, so the spoken line, the opening of the piles and
        // ClearMustWait are skipped.
        if (revert) {
            RevertLead();
            return;
        }
        if (count == 0) SpeakOut(0, QStringLiteral("As you were"));
        // The undo has gone back to before a card was taken, so both the deck and the discard pile
        // must accept a click again.
        if (game.PlayStatus == psMustTake) {
            EnableTableBox(boxDeck, true);
            EnableTableBox(boxDiscard, true);
        }
        ClearMustWait();
    }, count);
}
