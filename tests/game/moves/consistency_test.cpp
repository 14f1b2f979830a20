// Random sequences of legal and illegal requests never lose, double or corrupt a card.
#include <random>

#include "shell/programstate.h"
#include "table_fixture.h"

namespace {

// Fires random requests, legal or not, at the game's input handlers and checks after each one that
// all 52 cards lie in exactly one place. Deal starts a round with random options, Request sends
// one request, CheckEveryCardOnce counts the cards and passes each meld to CheckMeld, and
// OpponentTurn answers once the turn has passed. They all work on the shared game, prefs and
// moves, so a round must be dealt before the first request. The counters show at the end that
// enough really happened.
class ConsistencyTest : public RandomTableTest {
protected:
    int rounds = 0, meldsLaid = 0, discards = 0;

    void Deal() {
        ResetProgramState();
        prefs = DefaultPrefs();
        prefs.AutoStart = true;
        prefs.DoubleGin = Chance(30);
        prefs.AceCanMeldHigh = Chance(50);
        prefs.NoRediscard = Chance(70);
        prefs.LayoffOnGin = Chance(50);
        prefs.NoSortActive = Chance(30);
        std::vector<int> ids = ShuffledPack();
        DealPack(ids);
        game.TurnNo = 1;
        // OpponentTurn ends with the same rule, so the player's turn starts from the same values
        // after a deal and after an opponent's discard.
        game.TookDiscard = prefs.DoubleGin ? 0 : 1;
        SetPlayStatus(2);
        game.TurnOwner = SeatPlayer;
        ++rounds;
    }

    // Moves the stock card of that identity to the stock's top and takes it.
    int TakeFromStock(int id) {
        // A card code is ten times the identity plus one digit, so the search compares code / 10
        // and ignores that digit.
        for (int p = game.StockPtr; p <= game.StockSize; ++p) {
            if (game.Deck[p] / 10 == id) {
                // The swap puts the old top card where the wanted one lay, so no stock card is
                // lost when StockPtr moves on.
                std::swap(game.Deck[p], game.Deck[game.StockPtr]);
                return game.Deck[game.StockPtr++];
            }
        }
        // Zero means the card is not in the stock. OpponentTurn looks for all three cards first,
        // because a 0 in a meld would fail the count as a bad code.
        return 0;
    }

    // The opponent's side of the table, played by the test: a draw and a discard, now and then a knock with a
    // run taken from the stock, leaving the player to lay off.
    void OpponentTurn() {
        // At least four cards must be left, so one remains after the run is taken and the main
        // loop does not redeal at once for an empty stock.
        if (game.StockPtr <= game.StockSize - 3 && game.MeldCount == 0 && Chance(15)) {
            // The lowest card is at most 11, so the highest run is 11-12-13 and this run never
            // needs an ace above the king.
            const int suit = Pick(1, 4), low = Pick(1, 11);
            bool there = true;
            for (int v = low; v < low + 3; ++v) {
                bool found = false;
                for (int p = game.StockPtr; p <= game.StockSize; ++p) {
                    // Identities run suit by suit, thirteen to each: suit 2, value 5 is 13 * 1 + 5
                    // = 18.
                    if (game.Deck[p] / 10 == 13 * (suit - 1) + v) found = true;
                }
                there = there && found;
            }
            if (there) {
                MeldRecord& m = game.MeldTable[++game.MeldCount];
                m = MeldRecord{};
                m.Kind = low == 1 ? MeldRunAceLow : MeldRun;
                m.Suit = suit;
                m.High = low + 2;
                m.Low = low;
                m.Count = 3;
                // Cards are stored from the highest down, as CheckMeld expects: with low 5 the
                // values 7, 6, 5 go to places 1, 2, 3.
                for (int k = 0; k < 3; ++k) m.Cards[k + 1] = TakeFromStock(13 * (suit - 1) + low + 2 - k);
                game.Knocker = SeatOpponent;
                // A count of 1 presents the knock as a gin, where laying off depends on
                // prefs.LayoffOnGin; 0 presents a plain knock.
                game.KnockMeldCount = Chance(50) ? 1 : 0;
                game.TookDiscard = 0;
                SetPlayStatus(3);
                return;
            }
        }
        if (game.StockPtr <= game.StockSize) {
            game.OppHand[++game.OppSlots] = game.Deck[game.StockPtr++];
            ++game.OppHeld;
        }
        const int slot = Pick(1, game.OppSlots);
        const int card = game.OppHand[slot];
        // Closes the gap, because CheckEveryCardOnce expects a card in each opponent slot up to
        // OppSlots.
        for (int s = slot; s < game.OppSlots; ++s) game.OppHand[s] = game.OppHand[s + 1];
        --game.OppSlots;
        --game.OppHeld;
        // Keeps the identity and sets the last digit to 1: 237 becomes 231.
        game.DiscardPile[++game.DiscardTop] = card / 10 * 10 + 1;
        game.TakenDiscard = 0;
        game.TookDiscard = prefs.DoubleGin ? 0 : 1;
        SetPlayStatus(2);
        game.TurnOwner = SeatPlayer;
    }

    // Selects a set or run of three from the hand when there is one.
    void SelectSomeMeld() {
        ClearPlayerHilites();
        for (int a = 1; a <= game.PlayerSlots; ++a) {
            const int ca = game.PlayerHand[a];
            if (ca == EmptySlot) continue;
            std::vector<int> same, run;
            for (int b = 1; b <= game.PlayerSlots; ++b) {
                const int cb = game.PlayerHand[b];
                if (cb == EmptySlot) continue;
                // The card at a is itself counted here, so a set needs three entries. The run list
                // leaves it out and needs only the two values above it. An ace has value 1, so
                // Q-K-A is not found.
                if (ValueOf(cb) == ValueOf(ca)) same.push_back(b);
                if (SuitOf(cb) == SuitOf(ca) && (ValueOf(cb) == ValueOf(ca) + 1 || ValueOf(cb) == ValueOf(ca) + 2))
                    run.push_back(b);
            }
            if (same.size() >= 3) {
                for (int k = 0; k < 3; ++k) PlayerHilite(same[k]);
                return;
            }
            if (run.size() == 2) {
                PlayerHilite(a);
                for (int s : run) PlayerHilite(s);
                return;
            }
        }
    }

    void Request() {
        // Five of the fifteen equally likely cases discard, which keeps turns passing. Slot
        // numbers may be 0 or lie past the hand, so the handlers also get requests they must
        // refuse.
        switch (Pick(0, 14)) {
        case 0: PlayerHilite(Pick(0, 16)); break;
        case 1:
            carddisp.DragSlot = Pick(0, 14);
            moves.SelSlot = Pick(0, 14);
            moves.RangeDirection = Pick(-1, 1);
            AutoHilite();
            break;
        case 2:
            if (Chance(60)) ClearPlayerHilites();
            moves.SelSlot = Pick(0, 12);
            MouseOnDeck(1, 1, 1);
            break;
        case 3: moves.SelSlot = Pick(0, 12); MouseOnDiscard(1, 1, 1); break;
        case 4: MouseOnMeld(1, Pick(0, 400), Pick(0, 300)); break;
        case 5: MouseOnNewMeld(1, 0, 900); break;
        case 6:
            if (Chance(50)) ClearPlayerHilites();
            TableMouseUp(1, 300, 300);
            break;
        case 7: moves.SelSlot = Pick(0, 14); AutoMeld(); break;
        case 8:
        case 9:
        case 12:
        case 13:
        case 14:
            if (Chance(70)) ClearPlayerHilites();
            moves.SelSlot = Pick(0, 14);
            PlayerDiscard();
            break;
        // Random selections rarely form a meld, so this case looks for a real one first.
        case 10: SelectSomeMeld(); MouseOnNewMeld(1, 0, 900); break;
        case 11:
            ClearPlayerHilites();
            PlayerHilite(Pick(1, game.PlayerSlots));
            MouseOnMeld(1, Pick(0, 400), 10);
            break;
        }
    }

    void CheckEveryCardOnce(int step) {
        std::vector<int> seen(53, 0);
        // A failed ASSERT leaves only the lambda, before a bad identity can index seen. The outer
        // function goes on, and the test body stops the run through HasFatalFailure.
        const auto count = [&](int code, const char* where) {
            const int id = code / 10;
            ASSERT_TRUE(id >= 1 && id <= 52) << "bad code " << code << " in " << where << " at step " << step;
            ++seen[id];
        };
        for (int p = game.StockPtr; p <= game.StockSize; ++p) count(game.Deck[p], "stock");
        int gaps = 0, flags = 0;
        for (int s = 1; s <= game.PlayerSlots; ++s) {
            if (game.PlayerHand[s] == EmptySlot) {
                ++gaps;
                ASSERT_FALSE(game.PlayerHiliteFlags[s]) << "a gap is selected at step " << step;
            } else {
                count(game.PlayerHand[s], "hand");
            }
            if (game.PlayerHiliteFlags[s]) ++flags;
        }
        ASSERT_EQ(gaps, game.PlayerGaps) << step;
        // Slots emptied in mid-turn stay as gaps: eleven slots with three gaps hold eight cards.
        ASSERT_EQ(game.PlayerHeld, game.PlayerSlots - game.PlayerGaps) << step;
        ASSERT_EQ(flags, game.HiliteCount) << step;
        ASSERT_LE(game.HiliteCount, 13);
        for (int s = 1; s <= game.OppSlots; ++s) count(game.OppHand[s], "opponent");
        for (int p = 1; p <= game.DiscardTop; ++p) count(game.DiscardPile[p], "pile");
        for (int m = 1; m <= game.MeldCount; ++m) {
            ASSERT_GE(game.MeldTable[m].Count, 1) << step;
            for (int i = 1; i <= game.MeldTable[m].Count; ++i) count(game.MeldTable[m].Cards[i], "meld");
        }
        for (int id = 1; id <= 52; ++id) ASSERT_EQ(seen[id], 1) << "card " << id << " at step " << step;
        for (int m = 1; m <= game.MeldCount; ++m) CheckMeld(m, step);
    }

    // Every meld on the table is what its record says: a set of one value, or a run of one suit without a gap
    // from its lowest to its highest value, never round the corner, stored from the highest card down.
    void CheckMeld(int m, int step) {
        const MeldRecord& r = game.MeldTable[m];
        SCOPED_TRACE(testing::Message() << "meld " << m << " at step " << step << ": " << fx::MeldText(m));
        if (r.Kind == MeldSet) {
            ASSERT_EQ(r.Suit, 999);
            ASSERT_EQ(r.High, r.Low);
            for (int i = 1; i <= r.Count; ++i) ASSERT_EQ(ValueOf(r.Cards[i]), r.Low);
            ASSERT_LE(r.Count, 4);
            return;
        }
        ASSERT_TRUE(r.Kind == MeldRun || r.Kind == MeldRunAceLow);
        // Holds for an ace at either end: J-Q-K-A has 14 - 11 + 1 = 4 cards.
        ASSERT_EQ(r.High - r.Low + 1, r.Count);
        ASSERT_TRUE(r.Low >= 1 && r.High <= 14);
        if (r.High == 14 || r.Low == 14) {
            ASSERT_TRUE(prefs.AceCanMeldHigh);
        }
        if (r.Kind == MeldRunAceLow) {
            ASSERT_EQ(r.Low, 1);
        }
        // Two runs from the ace are exempt: a lone ace may be stored as MeldRun, and a run from
        // ace to king is MeldRun as well.
        if (r.Count > 1 && r.Low == 1 && r.High < 13) {
            ASSERT_EQ(r.Kind, MeldRunAceLow);
        }
        const auto rank = [&](int code) {
            const int v = ValueOf(code);
            return v == 1 && r.High == 14 ? 14 : v;
        };
        for (int i = 1; i <= r.Count; ++i) {
            ASSERT_EQ(SuitOf(r.Cards[i]), r.Suit);
            // A run of all thirteen cards is checked for suit and span, but not for order.
            if (r.Count < 13) {
                ASSERT_EQ(rank(r.Cards[i]), r.High - i + 1);
            }
        }
    }
};

TEST_F(ConsistencyTest, EveryCardStaysInExactlyOnePlace) {
    ClearUnhandledErrors();
    for (unsigned seed = 1; seed <= 200; ++seed) {
        rng.seed(seed);
        Deal();
        int still = 0;
        for (int step = 0; step < 400; ++step) {
            // Taken before the request, since what it did is judged by comparing with these
            // values.
            const int actions = moves.TurnActionCount;
            const int endings = roundsEnded;
            const int status = game.PlayStatus, melds = game.MeldCount, pile = game.DiscardTop;
            Request();
            if (game.MeldCount > melds) ++meldsLaid;
            if (game.DiscardTop > pile) ++discards;
            // Counts requests in a row that changed neither the status nor the number of melds.
            // Past 40 the round is given up as stuck.
            still = (status == game.PlayStatus && melds == game.MeldCount) ? still + 1 : 0;
            CheckEveryCardOnce(step);
            if (HasFatalFailure()) return;
            // Only a record added by this request counts, so an older tap is not taken for a new
            // one.
            const bool tapped = moves.TurnActionCount > actions && moves.TurnActions[moves.TurnActionCount][0] == actTapTable;
            if (roundsEnded > endings || game.PlayStatus == 6 || game.OppDiscarded || tapped ||
                game.StockPtr > game.StockSize || game.PlayStatus == 1 || still > 40) {
                Deal();
            } else if (game.PlayStatus == 5) {
                OpponentTurn();
                // Checks the test's own moves too, so an error in them is not blamed on the next
                // request.
                CheckEveryCardOnce(step);
            }
        }
    }
    // Each seed deals once at its start, which makes 200, so this asks for more than one further
    // deal per seed on average.
    EXPECT_GT(rounds, 400);
    EXPECT_GT(roundsEnded, 5);
    EXPECT_GT(meldsLaid, 300);
    EXPECT_GT(discards, 1000);
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(UnhandledErrors().empty()) << UnhandledErrors().front().location.toStdString();
}

}  // namespace
