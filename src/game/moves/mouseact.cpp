/*
 * Turns mouse presses, moves and releases over the stock, the discard pile, the melds, the hand
 * and the status bar into game actions. A press notes its point and slot in mouseAct, moves and
 * carddisp, a move carries floatCard and picks the pointer shape, and a release finds the box
 * under the drop and hands over to the procedure that plays it. The three therefore depend on each
 * other's state and must come in that order. Coordinates are relative to the box that took the
 * press, so a drop on another box is translated through TableBoxRect first. The handler bodies run
 * inside Guard, and the outermost call is also logged through Recorded.
 */
#include "game/moves/mouseact.h"

#include "game/ai/autoplay.h"
#include "media/narration.h"
#include "game/ai/oppnent.h"
#include "game/ai/playerside.h"
#include "game/deadwood.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/cardctrl.h"
#include "game/moves/moves.h"
#include "table/pointer.h"
#include "game/seats.h"
#include "game/turnfiles.h"
#include "game/undostate.h"
#include "media/sound.h"
#include "online/link.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "prefs/optionsstate.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/pointers.h"
#include "shell/selectors.h"
#include "table/cards/carddisp.h"
#include "table/cards/handdisplay.h"
#include "table/cards/meldmat.h"
#include "table/images/animation.h"
#include "table/layoutstate.h"
#include "table/statusbar.h"
#include "table/tableboxes.h"
#include "ui/menus.h"
#include "game/moves/tableinputstate.h"

#include <cmath>

// Press, move and release arrive as separate calls, so whatever one of them must tell the next
// (press point, last carry point, pile top before a lift) lives in this one object.
MouseActState mouseAct;

namespace {
// scratch: the depth of the recorded calls now running, 0 between them
int recordDepth = 0;

// Records a call made from outside these procedures; the calls they make of each other are not recorded.
struct [[nodiscard]] Recorded {
    // The depth goes up even when nothing is recorded, because the destructor lowers it in either
    // case. When DiscardMouseUp calls GetPlayerSelect, the inner object finds depth 1, raises it
    // to 2 and returns; only the outer call is appended.
    Recorded(const char* name, int a, int b, double x, double y) {
        if (recordDepth++ > 0) return;
        const QString call = QStringLiteral("%1 %2 %3 %4 %5")
                                 .arg(QString::fromLatin1(name))
                                 .arg(a)
                                 .arg(b)
                                 .arg(NumberText(x), NumberText(y));
        mouseAct.calls.append(call);
        try {
            // The hook runs before the handler's own body and with the depth already at 1, so
            // handlers called from inside the hook are not recorded. What it throws passes to the
            // handler's caller, since the object is built outside Guard.
            if (mouseAct.during) mouseAct.during(call);
        } catch (...) {
            --recordDepth;  // the destructor does not run for a constructor that throws
            throw;
        }
    }
    ~Recorded() { --recordDepth; }
    // A copy would lower the depth a second time when destroyed, so copying is ruled out.
    Recorded(const Recorded&) = delete;
    Recorded& operator=(const Recorded&) = delete;
};

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int Round(double v) { return static_cast<int>(std::lround(v)); }

// A box's place taken within another box (the coordinates of the mouse event).
struct Within {
    // Left and top are negative when the box lies to the left of or above the origin box.
    double left, top, width, height;
    // All four edges count as inside, so a point on an edge shared by two boxes belongs to both,
    // and the order of the caller's tests decides.
    bool Contains(double x, double y) const {
        return x >= left && x <= left + width && y >= top && y <= top + height;
    }
};
// With the box at left 300 and the origin at left 100 the result is left 200, the x a mouse event
// of the origin box would report there. Width and height are unchanged.
Within BoxWithin(TableBox box, TableBox origin) {
    const BoxRect b = TableBoxRect(box);
    const BoxRect o = TableBoxRect(origin);
    return {double(b.left - o.left), double(b.top - o.top), double(b.width), double(b.height)};
}

// Looks at the last meld alone. Melds are numbered from 1, so MeldCount is also the last one's
// index, and the count is tested first so that meld 0 is never asked for.
bool UnfinishedMeld() { return game.MeldCount > 0 && game.MeldTable(game.MeldCount).Count < 3; }

// Over the hand for a card carried from the stock or the pile: the card's lower edge (or the pointer without a
// floating card) within the hand box's height, with a tolerance of the card above the box.
bool OverHandForPile(TableBox origin, double x, double y) {
    // Horizontally the pointer is tested, vertically the card. With a floating card the answer
    // turns true once its lower edge reaches the top of the hand.
    const Within hand = BoxWithin(boxPlayer, origin);
    double b = y;
    double t = 0;
    if (floatCard.Visible) {
        const BoxRect o = TableBoxRect(origin);
        const BoxRect h = TableBoxRect(boxPlayer);
        b = Round(layout.CardHeight + floatCard.Top - o.top);
        // The tolerance is how far the card's top lies below the hand's top, held between 0 and
        // one card height. With the hand at 400, 100 high, and a card 96 high at 430, the
        // tolerance is 30: the lower edge 526 passes the limit 530. Without it a card lying well
        // inside the hand would be refused for sticking out below.
        t = std::min(std::max(0, floatCard.Top - h.top), layout.CardHeight);
    }
    return x >= hand.left && x <= hand.left + hand.width && b >= hand.top && b <= hand.top + hand.height + t;
}

// The drop point in hand-box pixels: the floating card's corner, else the pointer.
QPointF HandDropPoint(TableBox origin, double x, double y) {
    const BoxRect h = TableBoxRect(boxPlayer);
    // The floating card and the box rectangles share one coordinate space, so a plain subtraction
    // is enough here. The pointer is relative to the origin box and must have that box's corner
    // added first.
    if (floatCard.Visible) return {double(floatCard.Left - h.left), double(floatCard.Top - h.top)};
    const BoxRect o = TableBoxRect(origin);
    return {o.left + x - h.left, o.top + y - h.top};
}

// Moves the floating card by the pointer's step since the last move.
void CarryFloatCard(double x, double y, int dragSlot) {
    // An active slide is processed even when the pointer has not moved or card dragging is
    // switched off; a plain floating card needs both a step and dragging allowed.
    if (((x != mouseAct.FloatPrevX || y != mouseAct.FloatPrevY) && !prefs.NoCardDrag) || floatCard.SlideActive) {
        // The step is added to the card's own position, so the grip stays where the card was
        // picked up. A card at 200 with the last point at 50 and the pointer now at 57 goes to
        // 207, and 57 becomes the new last point.
        const int left = Round(floatCard.Left + x - mouseAct.FloatPrevX);
        const int top = Round(floatCard.Top + y - mouseAct.FloatPrevY);
        // The new place is passed before the card is moved there; on the plain path
        // SetFloatCorners follows the move.
        GetFloatCorners(left, top, layout.CardWidth, layout.CardHeight);
        if (floatCard.SlideActive && !prefs.NoSuperSlide) {
            SuperSlidePrepare(dragSlot, left, top);
            SuperSlideApply(selAlternative, true);
        } else {
            PositionFloatCard(left, top);
            SetFloatCorners(false);
        }
        // Updated only when the card was handled. A skipped step stays in the difference and is
        // made up by the next one.
        mouseAct.FloatPrevX = Round(x);
        mouseAct.FloatPrevY = Round(y);
    }
}
}  // namespace

// ---- The stock ----

void DeckMouseDown(int button, int shift, double x, double y) {
    // Declared outside Guard, so the depth is still raised while the body runs and falls when the
    // handler returns.
    const Recorded recorded("DeckMouseDown", button, shift, x, y);
    Guard(
        "Mouseact:DeckMouseDown",
        [&] {
            if (carddisp.ShowingTableCards || game.StartButtonArmed) return;
            // Each accepted press starts as not yet dragged away; DeckMouseMove sets the flag once
            // the pointer leaves the stock.
            mouseAct.StockDragLeft = false;
            moves.SelSlot = 0;
            moves.PointerX = Round(x);
            // A stock card can be lifted only in psMustTake with the opponent's turn not marked
            // done. When it is marked done the press tries to take back the discard instead, and
            // the mark is cleared only if RevertDiscard succeeds. Both ways end the press here.
            if (!(game.PlayStatus == psMustTake && !game.OppTurnDone)) {
                if (game.OppTurnDone) {
                    if (RevertDiscard()) game.OppTurnDone = false;
                } else {
                    ErrorMessage(2);
                }
                return;
            }
            // The first turn online: the up-card is offered to the peer first.
            if (game.TurnNo == 1 && onlineLink.OnlineGame && !game.PeerTurnMark && !prefs.NoStartChoice) {
                // -998 stands for an offer still without an answer. It has to be set before the
                // offer is transmitted, because the loop below waits for the value to change.
                game.UpcardOfferState = -998;
                SetMousePointer(ptWaiting);
                if (!autoPlay.AutoPlayActive)
                    ShowMessage(QStringLiteral("Offering opponent the discard.\r\n\r\nPlease wait (or disconnect)."), 1,
                                QStringLiteral("Disconnect"), {}, {}, {}, 1, QStringLiteral("Switching Lead"));
                // The record is reset before it is filled, so nothing of an earlier action goes
                // out with the offer. Field 0 carries the kind of action and field 4 the card on
                // top of the pile.
                moves.TurnActions[1] = ActionRecord{};
                moves.TurnActions[1][0] = actOfferUpcard;
                moves.TurnActions[1][4] = game.DiscardPile[game.DiscardTop];
                moves.TurnActionCount = 1;
                TransmitPlayerActions();
                // Three things end the wait: an answer replacing -998, a pending drop, or
                // DoIPActionsAndDropPending returning true. The message box is closed after the
                // loop whichever it was.
                while (game.UpcardOfferState == -998 && onlineLink.DropPending == 0) {
                    if (DoIPActionsAndDropPending()) break;
                }
                CloseMessageBox();
                // The link is checked before the pending drop, so that a game already back offline
                // leaves without starting a drop.
                if (!onlineLink.OnlineGame) {
                    // The link ended inside the wait and was taken down there, the player told: the table holds
                    // the offline game again.
                    SetMousePointer(ptNormal);
                    return;
                }
                if (onlineLink.DropPending != 0) {
                    // The box's Disconnect is this player's drop; it and the peer's complete once the action
                    // is over.
                    if (onlineLink.DropPending == -1) {
                        onlineLink.DropPending = 1;
                        onlineLink.DropMessagePending = true;
                    }
                    ClearMustWait();
                    return;
                }
                SetMousePointer(ptNormal);
                // With any answer but -1 the press is marked as handled. The next test then sends
                // every non-zero state to the opponent's claim, so only 0 goes on to lift a stock
                // card.
                if (game.UpcardOfferState != -1) tableInput.DeckPressHandled = true;
            }
            if (game.TurnNo == 1 && game.UpcardOfferState != 0 && !prefs.NoStartChoice) {
                AddScenarioTrack(5, 107);
                if (autoPlay.TutorialActive) DescribeScenarioTrack(selNormal);
                // Raised before the message box opens: the hand's move and release handlers return
                // at once while ActionBusy is set. It is lowered again before OpponentsTurn runs.
                tableInput.ActionBusy = true;
                tableInput.MouseInhibited = true;
                // An online game on autopilot goes on without the spoken line and the box, which
                // would otherwise wait for a player to press OK.
                if (!(autoPlay.OnlineAutopilot && onlineLink.OnlineGame)) {
                    SpeakOut(1, QStringLiteral("I'll take the discard"));
                    ShowMessage(QStringLiteral("Opponent wants discard"), 1, QStringLiteral("OK"), QString(),
                                QString(), QString(), 1, QStringLiteral("Switching Lead"));
                }
                game.UpcardOffer = 999;
                SetPlayStatus(psOpponentsTurn);
                tableInput.DeckPressHandled = false;
                tableInput.ActionBusy = false;
                OpponentsTurn();
                tableInput.DeckPressHandled = false;
                ClearMustWait();
                // Back to 0 after the opponent has played, so that a later press on the stock is
                // not taken for the same claim again.
                if (onlineLink.OnlineGame) game.UpcardOfferState = 0;
                return;
            }
            // StockPtr is the index of the next card to lift, so a value past StockSize means the
            // stock is used up. The press then ends with nothing lifted, and DeckFaceShown is not
            // set by it.
            if (game.StockPtr > game.StockSize) return;
            ClearMustWait();
            if (prefs.NoAnimation || prefs.NoFlip) {
                FloatCardToDeck(true);
            } else {
                FloatCardToDeck(false);
                // Holds off the hand's handlers while the card turns over. The flag returns to its
                // former value at the end of this block, before the card is marked as lifted.
                ScopedFlag busy(tableInput.ActionBusy, true);
                SetFlipInfo(1, 1, game.Deck(game.StockPtr));
                const BoxRect deck = TableBoxRect(boxDeck);
                MoveFloatCard(2, true, deck.left, deck.top);
            }
            floatCard.StockCardLifted = true;
            // The card is lifted whether or not a floating card carries it.
            tableInput.DeckFaceShown = true;
            // The carry starts at the press point, so the first move shifts the card by just the
            // distance covered since the press.
            mouseAct.FloatPrevX = Round(x);
            mouseAct.FloatPrevY = Round(y);
            // The card comes from outside the hand, so -998 is passed where PlayerMouseUp passes
            // the dragged slot.
            if (!prefs.NoSuperSlide) SuperSlideInit(carddisp.PlayerLeft, -998, -998, false);
        },
        button, shift, x, y);
}

// Carries the lifted stock card and shows what a release at this point would do. The button must
// be exactly 1, so a move with several buttons held is ignored.
void DeckMouseMove(int button, int shift, double x, double y) {
    const Recorded recorded("DeckMouseMove", button, shift, x, y);
    Guard(
        "Mouseact:DeckMouseMove",
        [&] {
            if (carddisp.ShowingTableCards || game.StartButtonArmed || game.OppTurnDone || button != 1 ||
                floatCard.DragInProgress)
                return;
            // A move arriving while this one is still being worked on finds the flag set and
            // returns. The scope restores it on every way out.
            ScopedFlag moving(floatCard.DragInProgress, true);
            if (floatCard.Visible) CarryFloatCard(x, y, carddisp.DragSlot);
            AfterDragRefresh();
            // The hand is tested first, then the pile, the melds and the stock itself, so where
            // areas overlap the earlier one wins. Each branch but the stock's sets StockDragLeft:
            // the normal pointer shows until the card first leaves the stock, and coming back over
            // it then shows no drop.
            if (game.PlayStatus == psMustTake) {
                const BoxRect deck = TableBoxRect(boxDeck);
                if (OverHandForPile(boxDeck, x, y)) {
                    SetMousePointer(ptCardDrop);
                    mouseAct.StockDragLeft = true;
                } else if (BoxWithin(boxDiscard, boxDeck).Contains(x, y)) {
                    SetMousePointer(ptCardDiscard);
                    mouseAct.StockDragLeft = true;
                } else if (BoxWithin(boxMeld, boxDeck).Contains(x, y)) {
                    SetMousePointer(ptCardDrop);
                    mouseAct.StockDragLeft = true;
                } else if (x >= 0 && x <= deck.width && y >= 0 && y <= deck.height && !mouseAct.StockDragLeft) {
                    SetMousePointer(ptNormal);
                } else {
                    SetMousePointer(ptCardNoDrop);
                    mouseAct.StockDragLeft = true;
                }
            }
            if (tableInput.MouseHeld) SuperSlideCheckPop();
        },
        button, shift, x, y);
}

// Ends a press on the stock. Over the row of cards the drawn card goes to the slot under the drop,
// over the pile it is discarded directly, and any other place, a simple click included, goes to
// MouseOnDeck with no slot chosen.
void DeckMouseUp(int button, int shift, double x, double y) {
    const Recorded recorded("DeckMouseUp", button, shift, x, y);
    Guard(
        "Mouseact:DeckMouseUp",
        [&] {
            // DeckMouseDown ignores the press while the start button is armed, so it is the
            // release that starts the game.
            if (game.StartButtonArmed) {
                ClickButtonToStart();
                return;
            }
            if (game.OppTurnDone) return;
            SetMousePointer(ptNormal);
            // Set by a press that lifted a card. Without it there is nothing to drop, for instance
            // after a press refused for an empty stock.
            if (!tableInput.DeckFaceShown) return;
            const Within hand = BoxWithin(boxPlayer, boxDeck);
            // Tests the pointer against the row of cards (PlayerLeft and PlayerWidth), which is
            // narrower in meaning than the hand box; the vertical range is the box's.
            if (button == 1 && game.PlayStatus == psMustTake && x >= carddisp.PlayerLeft + hand.left &&
                x <= carddisp.PlayerLeft + hand.left + carddisp.PlayerWidth && y >= hand.top &&
                y <= hand.top + hand.height) {
                const QPointF drop = HandDropPoint(boxDeck, x, y);
                // Sets moves.SelSlot, the slot the card is dropped at, and also overwrites
                // moves.PointerX. The next call therefore passes the drop's x in hand pixels, not
                // the x of the press, and so must stay after this one.
                GetPlayerSelect(selAlternative, button, drop.x(), drop.y());
                MouseOnDeck(button, moves.PointerX, 0);
            } else if (button == 1 && game.PlayStatus == psMustTake &&
                       BoxWithin(boxDiscard, boxDeck).Contains(x, y)) {
                DeckToDiscard(100);
            } else {
                moves.SelSlot = 0;
                MouseOnDeck(button, Round(x), Round(y));
            }
            // Cleared last, so that a second release without a new press does nothing.
            tableInput.DeckFaceShown = false;
        },
        button, shift, x, y);
}

// ---- The discard pile ----

void DiscardMouseDown(int button, int shift, double x, double y) {
    // Nothing is lifted on the press. It only notes the point and the pile's top, and leaves
    // DiscardMouseMove to tell a drag from a click.
    const Recorded recorded("DiscardMouseDown", button, shift, x, y);
    Guard(
        "Mouseact:DiscardMouseDown",
        [&] {
            moves.SelSlot = 0;
            moves.PointerX = mouseAct.PressX = Round(x);
            moves.PointerY = mouseAct.PressY = Round(y);
            // The top card is the one to be taken. On an empty pile the index is below 1, which
            // DiscardMouseMove checks before lifting.
            game.TakenPileIndex = game.DiscardTop;
            mouseAct.SavedDiscardTop = game.DiscardTop;
        },
        button, shift, x, y);
}

void DiscardMouseMove(int button, int shift, double x, double y) {
    const Recorded recorded("DiscardMouseMove", button, shift, x, y);
    Guard(
        "Mouseact:DiscardMouseMove",
        [&] {
            if (button != 1 || tableInput.DoubleClicked || floatCard.DragInProgress) return;
            ScopedFlag moving(floatCard.DragInProgress, true);
            // The card is lifted once the pointer is more than 5 pixels from the press on either
            // axis: pressed at x 40, 45 leaves it lying and 46 lifts it. This keeps a slightly
            // shaky click from becoming a drag.
            if (!floatCard.Visible && (std::abs(x - mouseAct.PressX) > 5 || std::abs(y - mouseAct.PressY) > 5) &&
                !prefs.NoCardDrag && game.TakenPileIndex >= 1) {
                FloatCardToDiscard(game.TakenPileIndex);
                // Without a floating card to carry it, the card stays on the pile and the release decides.
                if (floatCard.Visible) {
                    // The carry is counted from the press, not from the point where the threshold
                    // was passed, so the card catches up with the pointer on its first step.
                    mouseAct.FloatPrevX = mouseAct.PressX;
                    mouseAct.FloatPrevY = mouseAct.PressY;
                    // The full top is saved before it is lowered, so that the pile is drawn
                    // without the lifted card. DiscardMouseUp puts the saved value back; any new
                    // way of ending the drag must do the same or the pile loses a card.
                    mouseAct.SavedDiscardTop = game.DiscardTop;
                    game.DiscardTop = game.TakenPileIndex - 1;
                    RemoveDiscards(game.TakenPileIndex);
                }
            }
            // Lifting does not depend on the play status, but following the pointer does. Outside
            // psMustTake the pointer just shows that no drop is possible.
            if (game.PlayStatus == psMustTake) {
                if (floatCard.Visible) CarryFloatCard(x, y, carddisp.DragSlot);
                AfterDragRefresh();
                const BoxRect pile = TableBoxRect(boxDiscard);
                // The pile itself counts as a place to drop, since a release there is either a
                // click or a return of the card.
                const bool inPile = x >= 0 && x <= pile.width && y >= 0 && y <= pile.height;
                SetMousePointer(OverHandForPile(boxDiscard, x, y) || inPile ? ptCardDrop : ptCardNoDrop);
            } else {
                SetMousePointer(ptCardNoDrop);
            }
            if (tableInput.MouseHeld) SuperSlideCheckPop();
        },
        button, shift, x, y);
}

namespace {
// A lifted pile card flies back to its place on the pile.
void PutDiscardBack() {
    // Pile cards are counted from 1 and each lies DiscardSpread further right: card 4 with a
    // spread of 20 goes to 60 pixels from the pile's left edge. DiscardTop must already include
    // the card, because ShowDiscard draws it before the floating one is hidden.
    const BoxRect pile = TableBoxRect(boxDiscard);
    MoveFloatCard(1, false, pile.left + (game.TakenPileIndex - 1) * carddisp.DiscardSpread, pile.top);
    ShowDiscard();
    RefreshDiscardArea();
    HideFloatCard();
}
}  // namespace

// Ends a press on the pile: a click or a drop on the hand takes the card, other drops send it
// back.
void DiscardMouseUp(int button, int shift, double x, double y) {
    const Recorded recorded("DiscardMouseUp", button, shift, x, y);
    Guard(
        "Mouseact:DiscardMouseUp",
        [&] {
            SetMousePointer(ptNormal);
            // Read now because the branches below hide the floating card.
            const bool lifted = floatCard.Visible;
            // The pile gets its full count back before anything is decided, even for a release
            // with another button, so the procedures called below see the card as lying on the
            // pile.
            if (lifted) game.DiscardTop = mouseAct.SavedDiscardTop;
            ErrorMessage(0);
            if (button != 1) return;
            const BoxRect pile = TableBoxRect(boxDiscard);
            if (x >= 0 && x <= pile.width && y >= 0 && y <= pile.height) {
                // A card never lifted, or one brought back to within 1 pixel of the press on both
                // axes, counts as a click. Any other release on the pile is a drag called off.
                if (!lifted || (std::abs(mouseAct.PressX - x) <= 1 && std::abs(mouseAct.PressY - y) <= 1)) {
                    HideFloatCard();
                    MouseOnDiscard(button, Round(x), Round(y));
                } else {
                    PutDiscardBack();
                }
                return;
            }
            if (OverHandForPile(boxDiscard, x, y)) {
                if (prefs.NoDragDrop) {
                    carddisp.DragSlot = 0;
                } else if (game.PlayStatus == psMustTake) {
                    // GetPlayerSelect notes the slot under the drop. MouseOnDiscard then gets the
                    // x of the press, because the release point lies outside the pile.
                    const QPointF drop = HandDropPoint(boxDiscard, x, y);
                    GetPlayerSelect(selAlternative, button, drop.x(), drop.y());
                    MouseOnDiscard(button, mouseAct.PressX, 0);
                } else {
                    PutDiscardBack();
                    // The card has gone back first; the message follows only when the player
                    // already holds the extra card.
                    if (game.PlayStatus == psHoldsExtra) ErrorMessage(2);
                }
                return;
            }
            PutDiscardBack();
            if (game.PlayStatus == psHoldsExtra) ErrorMessage(2);
        },
        button, shift, x, y);
}

// ---- The melds ----

namespace {
// The code of the meld card under a point of the mat, 0 none.
int GetMeldCard(double x, double y) {
    // Melds lie in columns MeldSpacing wide and their cards in rows MeldRowStep high. With spacing
    // 90, row step 20 and three cards in meld 2, the point (100, 50) gives column 2 and row 3. The
    // spacing test also keeps the division below from dividing by zero.
    if (game.MeldCount < 1 || carddisp.MeldSpacing <= 0) return 0;
    int c = static_cast<int>(std::floor(x / carddisp.MeldSpacing)) + 1;
    if (c < 1) return 0;
    // The right limit is the start of the last column plus a card's width: two melds at spacing 90
    // with cards 71 wide end at 161.
    if (x > (game.MeldCount - 1) * carddisp.MeldSpacing + layout.CardWidth) return 0;
    // Cards wider than the spacing reach into the next column's range. At spacing 60 and width 71,
    // x 125 computes as column 3 but still lies on the second meld, which ends at 131.
    c = std::min(c, game.MeldCount);
    const int n = game.MeldTable(c).Count;
    if (n < 1 || y > (n - 1) * carddisp.MeldRowStep + layout.CardHeight) return 0;
    // The last card is not covered by another, so its lower part belongs to it too: with three
    // cards and a step of 20, y 100 computes as row 6 and is held to 3. A negative y gives a row
    // below 1 and is refused next.
    const int r = std::min(static_cast<int>(std::floor(y / std::max(1, carddisp.MeldRowStep))) + 1, n);
    if (r < 1) return 0;
    return game.MeldTable(c).Cards(r);
}

// The tip's text: the card's name with a blank either side.
QString MeldTipText(const QString& name) { return QLatin1Char(' ') + name + QLatin1Char(' '); }

// The shift value is compared as a whole, so 4 together with another key's bit, say 5, does not
// count.
bool RightOrAlt(int button, int shift) { return button == 2 || (button == 1 && shift == 4); }

void ClearMessageField(const QString& text) {
    // Also used to write a single blank. That is not an empty text: WhereMouseOnStatus answers 11
    // for it and 10 for an empty one.
    statusField.StatusMessage = text;
    DrawButtonDown(sidPrompt);
}
}  // namespace

// A right or Alt press names the meld card under the pointer, in a tip and by voice. Plain left
// presses pass by, as MeldMouseUp handles them.
void MeldMouseDown(int button, int shift, double x, double y) {
    const Recorded recorded("MeldMouseDown", button, shift, x, y);
    Guard(
        "Mouseact:MeldMouseDown",
        [&] {
            if (!RightOrAlt(button, shift)) return;
            const int card = GetMeldCard(x, y);
            if (card == 0) {
                ClearMessageField(QString());
                return;
            }
            const QString d = DescribeCard(card);
            // A card already named is not spoken again. The remembered name is cleared by the
            // release, or by a move off the cards.
            if (d == mouseAct.lastMeldDescription) return;
            ShowMeldDesc(MeldTipText(d), x, y);
            SpeakOut(0, d);
            mouseAct.lastMeldDescription = d;
        },
        button, shift, x, y);
}

void MeldMouseMove(int button, int shift, double x, double y) {
    const Recorded recorded("MeldMouseMove", button, shift, x, y);
    Guard(
        "Mouseact:MeldMouseMove",
        [&] {
            if (button == 0 || !RightOrAlt(button, shift)) return;
            const int card = GetMeldCard(x, y);
            if (card == 0) {
                HidePicTip();
                // Forgetting the name here means that going back to the same card speaks it again.
                mouseAct.lastMeldDescription.clear();
                ClearMessageField(QString());
                return;
            }
            const QString d = DescribeCard(card);
            ShowMeldDesc(MeldTipText(d), x, y);  // the tip follows the pointer
            if (d != mouseAct.lastMeldDescription) {
                mouseAct.lastMeldDescription = d;
                // Each new name starts at once, over the one still being said.
                const bool kept = sound.SoundSuppressed;
                sound.SoundSuppressed = true;
                SpeakOut(0, d);
                sound.SoundSuppressed = kept;
            }
        },
        button, shift, x, y);
}

void MeldMouseUp(int button, int shift, double x, double y) {
    const Recorded recorded("MeldMouseUp", button, shift, x, y);
    Guard(
        "Mouseact:MeldMouseUp",
        [&] {
            // The tip and the remembered name go whichever button was released, before the buttons
            // are told apart.
            HidePicTip();
            mouseAct.lastMeldDescription.clear();
            if (RightOrAlt(button, shift)) {
                ClearMessageField(QStringLiteral(" "));
                return;
            }
            const BoxRect mat = TableBoxRect(boxMeld);
            // A release outside the mat calls the click off; otherwise the point goes on to
            // MouseOnMeld, already relative to the mat.
            if (x < 0 || x > mat.width || y < 0 || y > mat.height) return;
            MouseOnMeld(button, x, y);
        },
        button, shift, x, y);
}

// ---- The hand ----

void GetPlayerSelect(int selector, int button, double x, double y) {
    // Finds the hand slot under a point and leaves it in moves.SelSlot, 0 for none. The point and
    // button are stored in moves as well, and MouseOnPlayer later acts on that stored button. With
    // selNormal the height of staggered cards counts; selAlternative, used for drops, goes by x
    // alone.
    const Recorded recorded("GetPlayerSelect", selector, button, x, y);
    Guard(
        "Mouseact:GetPlayerSelect",
        [&] {
            moves.PointerX = Round(x);
            moves.PointerY = Round(y);
            moves.PointerButton = button;
            // A preset slot replaces the search, but the point and button above have been stored
            // by then, as in a normal call.
            if (mouseAct.selectSlot) {
                moves.SelSlot = *mouseAct.selectSlot;
                return;
            }
            const int px = moves.PointerX;
            const int py = moves.PointerY;
            const int left = carddisp.PlayerLeft;
            const int spacing = carddisp.PlayerSpacing;
            // The row of cards is tested, not the hand box; beyond either end, or with no slots,
            // nothing is selected.
            if (px > left + carddisp.PlayerWidth || px < left || game.PlayerSlots < 1) {
                moves.SelSlot = 0;
                return;
            }
            // Slots count from 1: with the row at 10 and a spacing of 20, x 75 gives floor(65 /
            // 20) + 1 = 4. A spacing of 0 would divide by zero, so it yields slot 1.
            const int d = spacing > 0 ? static_cast<int>(std::floor(double(px - left) / spacing)) + 1 : 1;
            int i = d;
            int j = 1;
            // The last card reaches past its own strip, so a position beyond it is brought back to
            // the last slot. The steps taken are added to j: position 12 of 10 slots starts at
            // slot 10 with j at 3.
            if (d > game.PlayerSlots) {
                i = game.PlayerSlots;
                j = d - game.PlayerSlots + 1;
            }
            // A card with empty slots to its right shows across them, so the search walks left to
            // it, within GapSlots. With GapSlots 3, slots 5 and 6 empty and a card in 4, a point
            // at 6 selects 4; were 4 empty too, nothing would be selected.
            while (i >= 1 && game.PlayerHand[i] == EmptySlot) {
                if (j >= carddisp.GapSlots) {
                    moves.SelSlot = 0;
                    return;
                }
                --i;
                ++j;
            }
            // The walk can run off the left end, which leaves i at 0: no slot.
            moves.SelSlot = std::max(i, 0);
            if (selector != selNormal || !prefs.StaggerActive || moves.SelSlot == 0) return;
            // SuitStagger is the height at which a suit's cards begin, so a pointer at or below it
            // is on the card found.
            if (py >= carddisp.SuitStagger[SuitOf(game.PlayerHand[moves.SelSlot])]) return;
            // The band above a low card may show a higher card to its left.
            for (int h = moves.SelSlot - 1; h >= 1; --h) {
                // Going left, the first card that begins above the pointer decides. It is selected
                // if it is wide enough to reach the pointer: slot 3 with the row at 10, spacing 20
                // and width 71 ends at 121. If it falls short, the result is 0 and no further card
                // is tried.
                const int card = game.PlayerHand[h];
                if (card == EmptySlot || carddisp.SuitStagger[SuitOf(card)] >= py) continue;
                moves.SelSlot = px < left + (h - 1) * spacing + layout.CardWidth ? h : 0;
                return;
            }
            moves.SelSlot = 0;
        },
        selector, button, x, y);
}

namespace {
// The hand-box reference point of a carried card and its vertical margin.
struct CarryPoint {
    double x, y, m;
};
// The point is the floating card's top left corner, and m is how much of the card below it may
// count as touching the hand. For a card 96 high whose top is 60 above the hand, the full height
// gives -60 + 96 = 36 and accepts it; the half height used without the super slide gives -12 and
// does not.
CarryPoint HandCarryPoint(double x, double y) {
    if (!floatCard.Visible) return {x, y, 0};
    const BoxRect hand = TableBoxRect(boxPlayer);
    const double m = prefs.NoSuperSlide ? std::nearbyint(layout.CardHeight / 2.0) : layout.CardHeight;
    return {double(Round(floatCard.Left - hand.left)), double(Round(floatCard.Top - hand.top)), m};
}

int MeldColumnAt(double x) {
    const BoxRect hand = TableBoxRect(boxPlayer);
    const BoxRect meld = TableBoxRect(boxMeld);
    // Shifts x from the hand box to the meld mat before dividing. The result is 0 or less to the
    // left of the mat and can exceed MeldCount, so callers bound it themselves.
    return static_cast<int>(std::floor((x + hand.left - meld.left) / std::max(1.0, carddisp.MeldSpacing))) + 1;
}

// The pointer shape and DragMoved for a card carried from the hand.
void ShowCarryTarget(int button, double x, double y) {
    // The areas are tried in order: hand, beside the hand, melds, pile, open table. PlayerMouseUp
    // relies on two results of this: DragMoved, which marks a reordering of the hand, and
    // moves.MeldCandidate, which marks a new meld.
    const CarryPoint p = HandCarryPoint(x, y);
    GetPlayerSelect(selAlternative, button, p.x, p.y);
    const BoxRect hand = TableBoxRect(boxPlayer);
    const int drag = carddisp.DragSlot;
    if (p.x >= 0 && p.x <= hand.width && p.y + p.m >= 0 && p.y <= hand.height) {
        if (moves.SelSlot != drag) {
            SetMousePointer(ptCardShift);
            mouseAct.DragMoved = true;
        } else {
            SetMousePointer(ptNormal);
            // Over its own slot a plain card counts as not moved, so the release acts as a click.
            // A visible sliding card still counts as moved.
            mouseAct.DragMoved = floatCard.SlideActive && floatCard.Visible;
        }
        return;
    }
    // Level with the hand but outside its box, up to the right end of the row, the card can still
    // be placed in the hand.
    if (p.x <= carddisp.PlayerLeft + carddisp.PlayerWidth && p.y + p.m >= 0 && p.y <= hand.height) {
        SetMousePointer(ptCardShift);
        mouseAct.DragMoved = true;
        return;
    }
    // Melding and discarding need the extra card in hand. Before that, only the hand, or the table
    // while it shows all cards, accepts a card.
    const bool plays = game.PlayStatus == psHoldsExtra;
    const Within meld = BoxWithin(boxMeld, boxPlayer);
    if (plays && p.x >= meld.left && p.x <= meld.left + meld.width && p.y >= meld.top - layout.CardHeight / 2.0 &&
        p.y <= meld.top + meld.height) {
        // Right of the last meld the last one is meant. With no melds, or left of the mat, k falls
        // below 1 and the drop is refused.
        const int k = std::min(MeldColumnAt(p.x), game.MeldCount);
        moves.MeldCandidate = false;
        // Without highlighted cards the carried card alone must fit the meld; otherwise the
        // highlighted ones are tested together with it.
        const bool fits = k >= 1 && (game.HiliteCount == 0 ? CardMatchesMeld(game.PlayerHand[drag], k)
                                                           : HilitesMatchMeld(drag, k));
        SetMousePointer(fits ? ptCardDrop : ptCardNoDrop);
        return;
    }
    const Within pile = BoxWithin(boxDiscard, boxPlayer);
    // The pile is taken as at least one card wide, so a narrow box still offers a full place. The
    // height is tested with the pointer, not with the card's corner.
    if (plays && p.x >= pile.left && p.x <= pile.left + std::max<double>(pile.width, layout.CardWidth) &&
        y >= pile.top && y <= pile.top + pile.height) {
        // Only one card can be discarded, so two highlighted cards rule it out, and so does a
        // single one that is not the carried card.
        const bool others = game.HiliteCount >= 2 || (game.HiliteCount == 1 && !game.PlayerHiliteFlags[drag]);
        SetMousePointer(others || game.Knocker == SeatOpponent || UnfinishedMeld() ? ptCardNoDrop : ptCardDiscard);
        return;
    }
    const Within table = BoxWithin(boxTable, boxPlayer);
    if ((plays || carddisp.ShowingTableCards) && table.Contains(p.x, p.y)) {
        if (carddisp.ShowingTableCards) {
            SetMousePointer(ptCardDrop);
            return;
        }
        // Past the last column, k becomes MeldCount + 1 for a new meld. Above the mat k is set to
        // 1, also with MeldCandidate raised. That flag later sends the release to TableMouseUp
        // rather than MouseOnMeld.
        int k = std::max(1, MeldColumnAt(p.x));
        moves.MeldCandidate = false;
        if (k > game.MeldCount) {
            k = game.MeldCount + 1;
            moves.MeldCandidate = true;
        } else if (p.y < meld.top) {
            k = 1;
            moves.MeldCandidate = true;
        }
        // With two cards or fewer in hand, or the last meld still short of three, no new meld is
        // offered.
        if (game.PlayerHeld <= 2 || UnfinishedMeld())
            SetMousePointer(ptCardNoDrop);
        else if (game.HiliteCount > 0)
            SetMousePointer(HilitesMatchMeld(drag, k) ? ptCardDrop : ptCardNoDrop);
        else
            SetMousePointer(ptCardDrop);
        return;
    }
    SetMousePointer(ptCardNoDrop);
}
}  // namespace

void PlayerMouseDown(int button, int shift, double x, double y) {
    const Recorded recorded("PlayerMouseDown", button, shift, x, y);
    Guard(
        "Mouseact:PlayerMouseDown",
        [&] {
            // Reset before the bounds test, so even a press outside the hand clears what the last
            // drag or range selection left behind.
            mouseAct.DragMoved = false;
            moves.RangeDirection = 0;
            moves.HiliteByClick = false;
            const BoxRect hand = TableBoxRect(boxPlayer);
            if (x < 0 || x > hand.width || y < 0 || y > hand.height) return;
            // The search takes the stagger into account, so the card seen under the pointer is
            // picked. DragSlot becomes 0 when there is none, which PlayerMouseMove takes as
            // nothing to drag.
            GetPlayerSelect(selNormal, button, x, y);
            carddisp.DragSlot = moves.SelSlot;
            if (!prefs.NoCardDrag) {
                mouseAct.PressX = Round(x);
                mouseAct.PressY = Round(y);
            }
        },
        button, shift, x, y);
}

// Carries a hand card. Past the threshold it is lifted from its slot and follows the pointer; the
// pointer shape is updated on smaller moves too.
void PlayerMouseMove(int button, int shift, double x, double y) {
    const Recorded recorded("PlayerMouseMove", button, shift, x, y);
    Guard(
        "Mouseact:PlayerMouseMove",
        [&] {
            if (button != 1 || tableInput.ActionBusy || moves.AutoMeldDone || floatCard.DragInProgress) return;
            if (game.StartButtonArmed) {
                if (game.TurnOwner == SeatOpponent && !autoPlay.AutoSessionActive) ErrorMessage(1);
                return;
            }
            const int drag = carddisp.DragSlot;
            if (drag == 0) return;
            ScopedFlag moving(floatCard.DragInProgress, true);
            if (std::abs(x - mouseAct.PressX) > 5 || std::abs(y - mouseAct.PressY) > 5) {
                if (!floatCard.Visible) {
                    FloatCardToPlayer(game.PlayerHand[drag], drag);
                    if (floatCard.Visible) {
                        // Lifting can leave no visible floating card, so the carry is set up only
                        // when there is one. It starts from the press point, as with the pile.
                        mouseAct.FloatPrevX = mouseAct.PressX;
                        mouseAct.FloatPrevY = mouseAct.PressY;
                        BlankPlayer(carddisp.PlayerLeft + (drag - 1) * carddisp.PlayerSpacing, layout.CardWidth);
                        // A sliding card starts with its insertion point at its own slot; without
                        // sliding the hand is redrawn with the slot blanked.
                        if (floatCard.SlideActive)
                            floatCard.SlideInsertSlot = drag;
                        else
                            ShowPlayer(true);
                    }
                }
                if (floatCard.Visible) CarryFloatCard(x, y, drag);
                AfterDragRefresh();
                // Once the drag has begun, the press point is set to the corner of the box. The
                // threshold then no longer refers to the place of the press, so a card brought
                // back there keeps following the pointer.
                if ((x != mouseAct.PressX || y != mouseAct.PressY) && (mouseAct.PressX != 0 || mouseAct.PressY != 0))
                    mouseAct.PressX = mouseAct.PressY = 0;
            }
            ShowCarryTarget(button, x, y);
        },
        button, shift, x, y);
}

namespace {
// The common end of a release. The hand is redrawn before the floating card is hidden, so the card
// does not vanish in between.
void EndPress() {
    carddisp.DragSlot = 0;
    if (floatCard.Visible) {
        ShowPlayer(true);
        HideFloatCard();
    }
    ClearMustWait();
    SetMousePointer(ptNormal);
}

// A carried card refused where it was dropped goes back to its slot.
void RefuseDrop(int message) {
    ReturnFloatCardToPlayer();
    carddisp.DragSlot = 0;
    ShowPlayer(true);
    HideFloatCard();
    ErrorMessage(message);
}

void SelectCarried() {
    const int drag = carddisp.DragSlot;
    // A card already highlighted is not passed to PlayerHilite again.
    if (drag > 0 && !game.PlayerHiliteFlags[drag]) PlayerHilite(drag);
}

// Meld requests of a hand drag, with LastActionKind telling them the card comes from the hand.
template <typename F>
void LayFromHand(F&& lay) {
    // Set before the request so that lay() can see where the card comes from. If lay() leaves it
    // non-zero, it is cleared here and the hand redrawn, so the mark does not outlast the request.
    moves.LastActionKind = 3;
    SelectCarried();
    lay();
    if (moves.LastActionKind != 0) {
        moves.LastActionKind = 0;
        ShowPlayer(true);
    }
}

// Used after ShiftPlayerCards, when the slots have changed: callers keep the card's code
// beforehand and look up its new slot by it. 0 means the card is not in the hand.
int SlotOfCard(int card) {
    for (int s = 1; s <= game.PlayerSlots; ++s)
        if (game.PlayerHand[s] == card) return s;
    return 0;
}
}  // namespace

// Ends a press on the hand. Inside the hand box MouseOnPlayer decides; elsewhere a left release
// with the extra card held can discard, meld or place on the table, and the rest send the card
// back. The normal way out is EndPress, while some branches return early after doing their own
// tidying.
void PlayerMouseUp(int button, int shift, double x, double y) {
    const Recorded recorded("PlayerMouseUp", button, shift, x, y);
    Guard(
        "Mouseact:PlayerMouseUp",
        [&] {
            if (tableInput.ActionBusy || moves.AutoMeldDone) return;
            // A right release that ends a range off the cards gives the range up: the highlights
            // go and nothing else happens.
            if (button == 2 && moves.RangeDirection != 0) {
                GetPlayerSelect(selAlternative, 2, x, y);
                if (moves.SelSlot == 0) {
                    if (game.HiliteCount > 0) {
                        ClearPlayerHilites();
                        ShowPlayer(true);
                    }
                    moves.RangeDirection = 0;
                    moves.HiliteByClick = false;
                    return;
                }
            }
            moves.RangeDirection = 0;
            moves.HiliteByClick = false;
            // No card was under the press. The opponent's turn gets its message, other cases just
            // the bell.
            if (button != 2 && carddisp.DragSlot == 0) {
                if (game.TurnOwner == SeatOpponent && !autoPlay.AutoSessionActive)
                    ErrorMessage(1);
                else
                    SoundBell();
                EndPress();
                return;
            }
            mouseAct.PressX = mouseAct.PressY = 0;
            const int drag = carddisp.DragSlot;
            if (!prefs.NoAnimation && !floatCard.Visible)
                SuperSlideInit(carddisp.PlayerLeft + (drag - 1) * carddisp.PlayerSpacing, drag, drag, true);
            CarryPoint p = HandCarryPoint(x, y);
            // While cards slide apart, the drop is taken from the insertion slot and not from the
            // card's corner. Slot 4 with the row at 10 and a spacing of 20 gives x 80, the middle
            // of that slot's strip, which GetPlayerSelect turns back into 4.
            if (floatCard.Visible && floatCard.SlideActive && p.y + p.m > 0 && floatCard.SlideInsertSlot > 0 &&
                floatCard.SlideInsertSlot < game.PlayerSlots) {
                p.x = floatCard.SlideInsertSlot * carddisp.PlayerSpacing + carddisp.PlayerLeft -
                      carddisp.PlayerSpacing / 2;
                GetPlayerSelect(selAlternative, 1, p.x, p.y);
            }
            const BoxRect hand = TableBoxRect(boxPlayer);
            if (p.x >= 0 && p.x <= hand.width && p.y + p.m >= 0 && p.y <= hand.height) {
                // A left release with shift 4 is passed on as the right button, the same rule
                // RightOrAlt applies on the melds.
                MouseOnPlayer(button == 1 && shift == 4 ? 2 : button, p.x, p.y);
                ClearMustWait();
                SetMousePointer(ptNormal);
            } else if (button != 1 || game.PlayStatus != psHoldsExtra) {
                // A release outside the hand with another button, or without the extra card held,
                // plays nothing; message 8 follows when a card must be taken first.
                ReturnFloatCardToPlayer();
                if (game.PlayStatus == psMustTake) ErrorMessage(8);
            } else {
                const Within pile = BoxWithin(boxDiscard, boxPlayer);
                // The target is as wide as the cards spread on the pile: five cards at spread 20
                // and width 71 make 4 * 20 + 71 = 151. An empty pile counts as one card.
                const double w =
                    game.DiscardTop > 0 ? (game.DiscardTop - 1) * carddisp.DiscardSpread + layout.CardWidth
                                        : layout.CardWidth;
                const Within meld = BoxWithin(boxMeld, boxPlayer);
                const Within table = BoxWithin(boxTable, boxPlayer);
                if (p.x >= pile.left && p.x <= pile.left + w && y >= pile.top && y <= pile.top + pile.height &&
                    !carddisp.ShowingTableCards) {
                    if (prefs.NoDragDrop) {
                        carddisp.DragSlot = 0;
                        return;
                    }
                    // The two refusals match the pointer shape shown by ShowCarryTarget. The
                    // unfinished meld is tested first, so its message 7 wins if both apply.
                    if (UnfinishedMeld()) {
                        RefuseDrop(7);
                        ClearMustWait();
                        SetMousePointer(ptNormal);
                        return;
                    }
                    if (game.Knocker == SeatOpponent) {
                        RefuseDrop(2);
                        AutoMouseToTable();
                        ClearMustWait();
                        SetMousePointer(ptNormal);
                        return;
                    }
                    // The searches above may have moved SelSlot to the place of the drop, so it is
                    // set back to the carried card before the discard.
                    moves.SelSlot = drag;
                    PlayerDiscard();
                    if (game.OppDiscarded) return;
                } else if (meld.Contains(p.x, p.y) && !carddisp.ShowingTableCards) {
                    if (prefs.NoDragDrop) {
                        carddisp.DragSlot = 0;
                        return;
                    }
                    LayFromHand([&] { MouseOnMeld(button, p.x - meld.left, p.y - meld.top); });
                } else if (table.Contains(p.x, p.y)) {
                    if (prefs.NoDragDrop) {
                        carddisp.DragSlot = 0;
                        return;
                    }
                    if (carddisp.ShowingTableCards) {
                        if (drag < 1) {
                            ShowCardsOnTable(false, selNormal);
                        } else {
                            moves.SelSlot = drag;
                            SelectedCardOnTable(p.x - table.left, p.y - table.top);
                        }
                    } else {
                        LayFromHand([&] {
                            // MeldCandidate was set by the last ShowCarryTarget, so the release
                            // follows what the pointer offered: a new meld, or a card for an
                            // existing one.
                            if (moves.MeldCandidate)
                                TableMouseUp(button, p.x, p.y);
                            else
                                MouseOnMeld(button, p.x - meld.left, p.y - meld.top);
                        });
                    }
                    carddisp.DragSlot = 0;
                } else {
                    ReturnFloatCardToPlayer();
                }
            }
            mouseAct.DragMoved = false;
            EndPress();
        },
        button, shift, x, y);
}

// Acts on a release inside the hand: reorders after a drag, highlights on a left click, and
// discards or selects a range on a right one. Button 3 stands for the carried slot and skips the
// search. SelSlot is settled first, and the action then depends on moves.PointerButton, stored by
// the latest GetPlayerSelect, not on the parameter.
void MouseOnPlayer(int button, double x, double y) {
    const Recorded recorded("MouseOnPlayer", button, 0, x, y);
    Guard(
        "Mouseact:MouseOnPlayer",
        [&] {
            ErrorMessage(0);
            // A reference, so setting it to 0 ends the drag for the other procedures as well.
            int& drag = carddisp.DragSlot;
            // The height at which the dragged card sits when suits are staggered, so flights end
            // at its proper level. The slot is bounded first because it indexes the hand.
            const int t = drag > 0 && drag <= game.PlayerSlots && prefs.StaggerActive
                              ? carddisp.SuitStagger[SuitOf(game.PlayerHand[drag])]
                              : 0;
            const BoxRect hand = TableBoxRect(boxPlayer);
            if (button == 2 && game.Knocker == SeatOpponent) {
                // Once the opponent has knocked, a right click may still select a range, from the
                // pressed slot to a different one; a discard is refused and play is sent to the
                // table.
                const bool range = game.PlayStatus != psMustTake && !UnfinishedMeld() && moves.SelSlot != 0 &&
                                   drag != 0 && moves.SelSlot != drag && !prefs.NoMultiSelect;
                if (!range) {
                    ErrorMessage(2);
                    AutoMouseToTable();
                    return;
                }
            }
            const double rowEnd = carddisp.PlayerLeft + carddisp.PlayerWidth;
            if (button == 3 || x < rowEnd) {
                if (button == 3) {
                    moves.SelSlot = drag;
                } else if (!floatCard.Visible) {
                    GetPlayerSelect(selNormal, button, x, y);
                    // Without drag and drop, the pressed card is the one acted on, wherever on the
                    // cards the button was let go.
                    if (prefs.NoDragDrop) {
                        if (moves.SelSlot == 0) {
                            drag = 0;
                            return;
                        }
                        moves.SelSlot = drag;
                    }
                } else if (!floatCard.SlideActive) {
                    // A plain floating card is placed by its own corner. A sliding one keeps the
                    // SelSlot the caller found from the insertion slot.
                    GetPlayerSelect(selAlternative, button, floatCard.Left - hand.left, floatCard.Top - hand.top);
                }
                if (moves.SelSlot == 0) {
                    if (button == 2) {
                        drag = 0;
                        return;
                    }
                    // Left of the first card: the carried card goes in front; further out it flies back.
                    if (x < carddisp.PlayerLeft - carddisp.PlayerSpacing - layout.CardWidth) {
                        ReturnFloatCardToPlayer();
                        drag = 0;
                        return;
                    }
                    if (drag != 0) {
                        // The code is read before ShiftPlayerCards changes the slots, since
                        // SlotOfCard needs it afterwards.
                        const int card = game.PlayerHand[drag];
                        if (!floatCard.SlideActive)
                            MoveFloatCard(1, false, hand.left + carddisp.PlayerLeft - carddisp.PlayerSpacing,
                                          hand.top + t);
                        ShiftPlayerCards(drag, 0);
                        if (!floatCard.SlideActive) {
                            ClearPlayer(false);
                            drag = 0;
                        }
                        floatCard.SlideDragSlot = SlotOfCard(card);
                        if (floatCard.SlideActive) {
                            SuperSlidePrepare(1, floatCard.Left, floatCard.Top + t);
                            SuperSlideApply(selNormal, false);
                            ExtricatePlayerSlideCard();
                            MoveFloatCard(1, false,
                                          hand.left + carddisp.PlayerLeft -
                                              (floatCard.SlideInsertSlot == floatCard.SlideDragSlot
                                                   ? carddisp.PlayerSpacing
                                                   : 0),
                                          hand.top + t);
                        }
                        ShowPlayer(true);
                        HideFloatCard();
                        drag = 0;
                        return;
                    }
                }
            } else if (prefs.NoDragDrop) {
                GetPlayerSelect(selAlternative, button, floatCard.Left - hand.left, floatCard.Top - hand.top);
                if (moves.SelSlot == 0) {
                    drag = 0;
                    return;
                }
            }
            if (moves.PointerButton == 1) {
                if (mouseAct.DragMoved) {
                    if (x > rowEnd && drag != 0) {
                        // Dropped right of the row, the card goes to the end. The target passed
                        // depends on whether SplitSlot is -999.
                        ShiftPlayerCards(drag, carddisp.SplitSlot == -999 ? -1 : game.PlayerSlots);
                        ClearPlayer(false);
                        AdjustPlayerDisplay();
                        drag = 0;
                        ShowPlayer(true);
                        HideFloatCard();
                    } else if (x <= rowEnd && moves.SelSlot != drag && drag != 0) {
                        const int card = game.PlayerHand[drag];
                        if (!floatCard.SlideActive)
                            MoveFloatCard(1, false,
                                          hand.left + carddisp.PlayerLeft + moves.SelSlot * carddisp.PlayerSpacing,
                                          hand.top + t);
                        while (moves.SelSlot >= 2 && game.PlayerHand[moves.SelSlot] == EmptySlot) --moves.SelSlot;
                        // The loop above has stepped left over empty slots, stopping at slot 1 at
                        // the latest, so the card lands next to another card: with 6 and 7 empty,
                        // a drop on 7 becomes 5.
                        ShiftPlayerCards(drag, moves.SelSlot);
                        if (!floatCard.SlideActive) ClearPlayer(false);
                        floatCard.SlideDragSlot = SlotOfCard(card);
                        drag = 0;
                        // The order differs by mode. A plain card has flown to its place before
                        // the shift; a sliding one flies only now, after the cards have been
                        // prepared around its new slot.
                        if (floatCard.SlideActive) {
                            SuperSlidePrepare(moves.SelSlot + 1, floatCard.Left, floatCard.Top + t);
                            SuperSlideApply(selNormal, false);
                            MoveFloatCard(1, false,
                                          hand.left + carddisp.PlayerLeft + moves.SelSlot * carddisp.PlayerSpacing,
                                          hand.top + t);
                        }
                        ShowPlayer(true);
                        HideFloatCard();
                    }
                } else if (game.PlayStatus == psMustTake && moves.SelSlot != 0) {
                    if (carddisp.ShowingTableCards)
                        PlayerHilite(moves.SelSlot);
                    else
                        ErrorMessage(8);
                } else if (!floatCard.Visible &&
                           (game.HiliteCount == 1 || game.TookDiscard == 0 || game.PlayerSlots > 1)) {
                    if (moves.SelSlot != 0) PlayerHilite(moves.SelSlot);
                } else if (!floatCard.Visible) {
                    ErrorMessage(9);
                }
            } else if (moves.PointerButton >= 2) {
                if (game.PlayStatus == psMustTake) {
                    ErrorMessage(10);
                } else if (moves.PointerButton == 2 && moves.SelSlot != 0 && drag != 0 && moves.SelSlot != drag &&
                           !prefs.NoMultiSelect) {
                    AutoHilite();
                    if (!prefs.NoAutoMeld) {
                        AutoMeld();
                        MouseInhibit(false);
                    }
                    moves.RangeDirection = 0;
                    moves.HiliteByClick = false;
                } else if (UnfinishedMeld()) {
                    RefuseDrop(7);
                } else if (button == 3 || !prefs.ConfirmDiscard || autoPlay.AutoPlayActive) {
                    if (moves.SelSlot != 0 && moves.AutoHiliteSuppressed == 0) {
                        mouseAct.LastRightClickSlot = 0;
                        PlayerDiscard();
                        if (game.OppDiscarded) return;
                        SetMousePointer(ptNormal);
                        ClearMustWait();
                    }
                } else if (moves.SelSlot != 0) {
                    // With confirmation on, a right click does not discard here: the first notes
                    // its slot, and a second on the same slot shows message 18 and forgets it, so
                    // a third starts afresh.
                    if (moves.SelSlot == mouseAct.LastRightClickSlot) {
                        ErrorMessage(18);
                        mouseAct.LastRightClickSlot = 0;
                    } else {
                        mouseAct.LastRightClickSlot = moves.SelSlot;
                    }
                } else {
                    mouseAct.LastRightClickSlot = 0;
                }
            }
            // A sliding card that no branch above has hidden is sent home. If it would land in its
            // own slot while the gap is elsewhere, it is first drawn out between the cards.
            if (floatCard.SlideActive && floatCard.Visible) {
                GetPlayerSelect(selAlternative, button, floatCard.Left - hand.left, floatCard.Top - hand.top);
                if (drag == moves.SelSlot && moves.SelSlot != floatCard.SlideInsertSlot) ExtricatePlayerSlideCard();
                ReturnFloatCardToPlayer();
            }
        },
        button, x, y);
}

// Moves a sliding card clear of its neighbours before it settles in SelSlot. With GapSlots 3 and
// slot 5 selected, nothing is done for an insertion slot of 7 or more, or for 5 itself.
void ExtricatePlayerSlideCard() {
    Guard("Mouseact:ExtricatePlayerSlideCard", [] {
        const int sel = moves.SelSlot;
        if (floatCard.SlideInsertSlot + 1 >= sel + carddisp.GapSlots || sel < 1 || sel == floatCard.SlideInsertSlot)
            return;
        const int t = prefs.StaggerActive && !prefs.NoSuperSlide
                          ? carddisp.SuitStagger[SuitOf(game.PlayerHand[sel])]
                          : 0;
        SuperSlidePrepare(sel, floatCard.Left, floatCard.Top + t);
        // Holds the insertion slot to at most GapSlots left of the target: from 1 with target 8
        // and a gap of 3 it is raised to 5, so the card does not cross the whole hand.
        if (floatCard.SlideInsertSlot < sel - carddisp.GapSlots) floatCard.SlideInsertSlot = sel - carddisp.GapSlots;
        SuperSlideApply(selNormal, false);
        const BoxRect hand = TableBoxRect(boxPlayer);
        // Vertically the card goes half the way to its resting height: from 300, with the hand at
        // 400 and a stagger of 10, it stops at 355.
        MoveFloatCard(1, false,
                      hand.left + carddisp.PlayerLeft + (floatCard.SlideInsertSlot - carddisp.GapSlots) *
                                                            carddisp.PlayerSpacing,
                      floatCard.Top + Round(hand.top - floatCard.Top + t) / 2);
        // Set after the flight, whose target was computed from the old value.
        floatCard.SlideInsertSlot = sel;
    });
}
// ---- The status bar ----

namespace {
bool AutoPlayRunning() { return autoPlay.AutoPlayActive && autoPlay.AutoPlayerMode; }

// The tutorial, the no-wait runs and the table showing all cards keep the bar's buttons out.
bool StatusBarIdle() {
    return autoPlay.TutorialActive || autoPlay.NoWaitMode || carddisp.ShowingTableCards;
}

void RedrawButton(int n) {
    ButtonHilite(-99, n);
    RefreshStatusBar();
}

// The hand sorted again after a change of the sort order or its lock.
void ApplySort() {
    // While sorting is locked the hand keeps the player's own order. Otherwise the cards are
    // sorted before the layout is adjusted and drawn.
    if (prefs.NoSortActive) return;
    SortPlayer(selNormal);
    AdjustPlayerDisplay();
    ShowPlayer(true);
}

bool AskStopWaiting(const QString& title) {
    // Yes is the first button, so an answer of 1 means the player agreed.
    return ShowMessage(QStringLiteral("Are you sure you want to disconnect?"), 2, QStringLiteral("Yes"),
                       QStringLiteral("No"), QString(), QString(), 1, title) == 1;
}

// A left click with cards highlighted only clears the highlights; a further click then undoes
// moves. With nothing to undo, the restart form is offered if PrevReturnTurn is above -99, and
// otherwise a message tells the player.
void UndoButton(int button) {
    if (statusbar.CanUndo || game.HiliteCount > 0) {
        if (button != 1) {
            ClickmenuPlayerUndo(0);
        } else if (game.HiliteCount > 0) {
            ClearPlayerHilites();
            ShowPlayer(true);
            RedrawButton(3);
        } else {
            ClickmenuPlayerUndo(undo.UndoCount > 0 ? undo.UndoCount : 0);
        }
    } else if (game.PrevReturnTurn > -99) {
        turnfiles.RestartMode = 1;
        ShowRestartForm();
    } else {
        ErrorMessage(game.PlayStatus == psMustTake ? 10 : 17);
    }
    ClearMustWait();
}

void SmallButton(int n, int button) {
    switch (n) {
    case 1:
        RedrawButton(1);
        ClickmenuAssist();
        break;
    case 2: {
        RedrawButton(2);
        // The hint waits until the last meld has three cards. It is also refused, with message 23,
        // when fewer than 10 cards are held and the deadwood is above the knock level.
        const bool unfinished = game.MeldCount > 0 && game.MeldTable(game.MeldCount).Count < 3;
        if (unfinished)
            ErrorMessage(7);
        else if (game.PlayerHeld < 10 && game.DeadwoodValue > game.KnockLevel)
            ErrorMessage(23);
        else
            ClickmenuHint();
        break;
    }
    case 3:
        RedrawButton(3);
        if (!autoPlay.AutoPlayActive) UndoButton(button);
        break;
    case 4:
        // Without animation the flag flips and the hand is redrawn. With it the flag is on during
        // both slides: it is cleared after sliding down to 0 and set before sliding up to 100.
        if (prefs.NoAnimation) {
            prefs.StaggerActive = !prefs.StaggerActive;
            ClearPlayer(false);
            ShowPlayer(true);
        } else if (prefs.StaggerActive) {
            SlideStagger(0);
            prefs.StaggerActive = false;
        } else {
            prefs.StaggerActive = true;
            SlideStagger(100);
        }
        RedrawButton(4);
        break;
    case 5:
        // The right button switches the sort lock itself; a left click changes the sort order and
        // does nothing while sorting is locked.
        if (button == 2) {
            prefs.NoSortActive = !prefs.NoSortActive;
            RedrawButton(5);
            SetPlayerSort();
        } else if (!prefs.NoSortActive) {
            prefs.SuitSortActive = !prefs.SuitSortActive;
            RedrawButton(5);
            ApplySort();
        }
        break;
    case 6:
        RedrawButton(statusbar.ButtonCount);
        if (onlineLink.OnlineGame)
            ClickOnlineChat();
        else if (onlineLink.Hosting && AskStopWaiting(QStringLiteral("Stop Waiting As Host")))
            ClickOnlineDisconnect();
        break;
    default:
        break;
    }
}
}  // namespace

// Answers 1 to 6 for a small button, 10 or 11 for the message field without or with text, 13 and
// 14 for the two counters, 998 or 999 for the wide start or stop button, and 0 for none. Callers
// compare with these numbers, and a preset statusItem replaces the search.
int WhereMouseOnStatus(double x, double y) {
    return GuardOr(
        "Mouseact:WhereMouseOnStatus", 0,
        [&] {
            if (mouseAct.statusItem) return *mouseAct.statusItem;
            const StatusBarState& sb = statusbar;
            if (y < 3 || y >= sb.ButtonSize + 3) return 0;
            // Two pixels separate the buttons and belong to neither. With size 24 and the first at
            // 10, button 2 covers 36 up to but not including 60, and 60 and 61 answer 0.
            const double pitch = sb.ButtonSize + 2;
            const double left = sb.ButtonsLeft;
            // In an offline game the wide button takes the room of six small ones, so it is tested
            // before them. Online the small buttons stay reachable.
            if ((AutoPlayRunning() || game.StartButtonArmed) && !onlineLink.OnlineGame && x >= left &&
                x < left + 6 * pitch)
                return game.StartButtonArmed ? 998 : 999;
            // Between 4 and 6 buttons are tested, whatever the count says.
            const int shown = sb.ButtonCount > 5 ? 6 : sb.ButtonCount > 4 ? 5 : 4;
            for (int i = 1; i <= shown; ++i)
                if (x >= left + (i - 1) * pitch && x < left + i * pitch - 2) return i;
            if (x >= sb.MessageFieldLeft && x < sb.MessageFieldLeft + sb.MessageFieldWidth)
                return statusField.StatusMessage.isEmpty() ? 10 : 11;
            if (x >= sb.HandFieldLeft && x < sb.HandFieldLeft + sb.CounterWidth) return 13;
            if (x >= sb.DeadFieldLeft && x < sb.DeadFieldLeft + sb.CounterWidth) return 14;
            return 0;
        },
        x, y);
}

void StatusBarMouseDown(int button, int shift, double x, double y) {
    const Recorded recorded("StatusBarMouseDown", button, shift, x, y);
    Guard(
        "Mouseact:StatusBarMouseDown",
        [&] {
            if (StatusBarIdle()) return;
            if (!game.StartButtonArmed) {
                if (!AutoPlayRunning()) tableInput.MouseInhibited = true;
                const int e = WhereMouseOnStatus(x, y);
                if (e != 0) {
                    HidePicTip();
                    // A left press on the sort button is not drawn down while sorting is locked,
                    // since SmallButton would do nothing with it.
                    if (!(e == 5 && button != 2 && prefs.NoSortActive)) {
                        DrawButtonDown(e);
                        RefreshStatusBar();
                        // The release acts only on the item noted here, so a press that notes
                        // nothing cannot trigger a small button newly.
                        statusbar.PressedButton = e;
                        mouseAct.StatusBarPressed = true;
                    }
                }
                if (!AutoPlayRunning()) ClearMustWait();
                return;
            }
            const int e = WhereMouseOnStatus(x, y);
            if (game.TurnOwner == SeatOpponent && !autoPlay.AutoSessionActive) {
                ErrorMessage(1);
            } else if (e == 998) {
                // WhereMouseOnStatus still answers 998 during the cut; 995 serves for drawing and
                // for PressedButton.
                const int shown = game.CutState != 0 ? 995 : 998;
                DrawButtonDown(shown);
                RefreshStatusBar();
                mouseAct.StatusBarPressed = true;
                statusbar.PressedButton = shown;
                ClearMustWait();
            } else {
                SoundBell();
            }
        },
        button, shift, x, y);
}

void StatusBarMouseMove(int button, int shift, double x, double y) {
    const Recorded recorded("StatusBarMouseMove", button, shift, x, y);
    Guard(
        "Mouseact:StatusBarMouseMove",
        [&] {
            if (StatusBarIdle()) return;
            // During automatic play the pointer shows busy everywhere on the bar except over the
            // stop button.
            if (autoPlay.AutoPlayActive)
                SetMousePointer(autoPlay.AutoPlayerMode && WhereMouseOnStatus(x, y) != 999 ? ptBusy : ptNormal);
            if (!AutoPlayRunning()) {
                const int e = WhereMouseOnStatus(x, y);
                if (e < 1 || e > 6) {
                    ClearButtonHilite();
                } else if (e != statusbar.HilitedButton) {
                    const bool stepWaits = statusbar.ButtonDown[0] == 2 && autoPlay.StepRequested &&
                                           autoPlay.AutoStepWaiting;
                    ClearButtonHilite();
                    // Reaching a small button not yet highlighted drops the press, so letting go
                    // there matches nothing and runs no command.
                    statusbar.PressedButton = 0;
                    if (!(e == 2 && stepWaits)) ButtonHilite(500, e);
                }
            }
            if (button == 0 || !mouseAct.StatusBarPressed) return;
            const int e = WhereMouseOnStatus(x, y);
            int& pressed = statusbar.PressedButton;
            if (e == pressed) return;
            // The sign tells whether the pressed item is drawn down. Leaving the counter 14 draws
            // it up and keeps -14; coming back finds 14 equal to -(-14), draws it down and
            // restores 14. A release while it is negative does nothing.
            if (pressed >= 1) {
                DrawButtonUp(pressed);
                pressed = -pressed;
                RefreshStatusBar();
            } else if (e == -pressed && e != 0) {
                DrawButtonDown(e);
                pressed = e;
                RefreshStatusBar();
            }
        },
        button, shift, x, y);
}

// Runs the command of the item released on. The start and stop buttons act first and by position
// alone; the others need press and release on the same item.
void StatusBarMouseUp(int button, int shift, double x, double y) {
    const Recorded recorded("StatusBarMouseUp", button, shift, x, y);
    Guard(
        "Mouseact:StatusBarMouseUp",
        [&] {
            mouseAct.StatusBarPressed = false;
            if (StatusBarIdle()) return;
            ErrorMessage(0);
            int e = WhereMouseOnStatus(x, y);
            if (e == 998 && game.StartButtonArmed) {
                // In cut states 1 and 3 the click ends the cut by setting state 2 and the button
                // stays armed; otherwise the button is disarmed before the game is started.
                if (game.CutState == 1 || game.CutState == 3) {
                    DrawButtonUp(sidCut);
                    game.CutState = 2;
                } else {
                    DrawButtonUp(sidDeal);
                    RefreshStatusBar();
                    game.StartButtonArmed = false;
                    ClickButtonToStart();
                }
                return;
            }
            if (e == 999 && autoPlay.AutoPlayActive) {
                autoPlay.AutoPlayButtons = false;
                HidePicTip();
                DrawButtonUp(sidStopping);
                RefreshStatusBar();
                EnactAutoPlay(false);
                return;
            }
            if (e == 0 || game.StartButtonArmed) {
                if (e == statusbar.ChatButtonIndex && onlineLink.Hosting && game.StartButtonArmed) {
                    SpeakOut(1, QStringLiteral("Are you sure?"));
                    if (AskStopWaiting(QStringLiteral("Rev Orari - Stop Waiting As Host"))) ClickOnlineDisconnect();
                }
                return;
            }
            // Holds for the rest of the release, the command included, and is restored on each
            // return below.
            ScopedFlag loading(options.OptionsLoading, true);
            if (e == 10 && !statusField.StatusMessage.isEmpty()) e = 11;
            int pressed = statusbar.PressedButton;
            // The message text may appear or vanish between press and release, which changes the
            // answer between 10 and 11. Both are brought to 10 so that the field still counts as
            // one item.
            if (pressed == 11) pressed = 10;
            if (e == 11) e = 10;
            if (e != pressed) return;
            // Numbers above the button count are fields, not commands; of these only the counter
            // 14 answers a click.
            if (e > statusbar.ButtonCount) {
                if (e == 14) DescribeDeadwood();
            } else if (statusbar.ButtonDown[0] != 0) {
                ProcessAPButton(e, button);
            } else {
                SmallButton(e, button);
            }
        },
        button, shift, x, y);
}
