// Undo as a property: after any sequence of legal melds and lay-offs, undoing each action returns the whole game
// state to what it was before that action, and undoing the turn returns it to the turn's start.
#include <random>
#include <type_traits>

#include "shell/programstate.h"
#include "table_fixture.h"

namespace {

// What an undo must give back: the game state whole, the hand's split and the turn's action list. The deadwood
// counter is left out (the undo counts it afresh for the restored hand, while melding leaves the count of the
// take), and so are the hand's slots past its end.
struct Whole {
    GameState g;
    int splitSlot = 0;
    int actions = 0;
    static Whole Now() {
        Whole w{game, carddisp.SplitSlot, moves.TurnActionCount};
        w.g.DeadwoodValue = 0;
        // Slots past the hand's end hold nothing anyone reads.
        for (int s = w.g.PlayerSlots + 1; s <= w.g.PlayerHand.upper; ++s) w.g.PlayerHand[s] = 0;
        return w;
    }
};

template <typename T>
std::string Shown(const T& a, const T& b) {
    if constexpr (std::is_arithmetic_v<T>) {
        return " (" + std::to_string(a) + " before, " + std::to_string(b) + " after the undo)";
    } else {
        (void)a;
        (void)b;
        return {};
    }
}

// The first field group that differs, for the failure message.
std::string Difference(const Whole& want, const Whole& got) {
    const GameState &a = want.g, &b = got.g;
    std::string out;
    const auto note = [&](bool same, const char* name) {
        if (!same) out += std::string(out.empty() ? "" : ", ") + name;
    };
#define TAVOLINE_FIELD(f) if (!(a.f == b.f)) out += std::string(out.empty() ? "" : ", ") + #f + Shown(a.f, b.f);
    TAVOLINE_FIELD(StockSize)
    TAVOLINE_FIELD(StockPtr)
    TAVOLINE_FIELD(PlayerSlots)
    TAVOLINE_FIELD(OppSlots)
    TAVOLINE_FIELD(PlayerGaps)
    TAVOLINE_FIELD(OppGaps)
    TAVOLINE_FIELD(PlayerHeld)
    TAVOLINE_FIELD(OppHeld)
    TAVOLINE_FIELD(HiliteCount)
    TAVOLINE_FIELD(DiscardTop)
    TAVOLINE_FIELD(Upcard)
    TAVOLINE_FIELD(MeldCount)
    TAVOLINE_FIELD(KnockMeldCount)
    TAVOLINE_FIELD(PlayerMeldedPoints)
    TAVOLINE_FIELD(OppMeldedPoints)
    TAVOLINE_FIELD(PlayStatus)
    TAVOLINE_FIELD(TurnOwner)
    TAVOLINE_FIELD(GameStarter)
    TAVOLINE_FIELD(RoundStarter)
    TAVOLINE_FIELD(Knocker)
    TAVOLINE_FIELD(KnockLevel)
    TAVOLINE_FIELD(FirstDiscardPending)
    TAVOLINE_FIELD(GameNo)
    TAVOLINE_FIELD(RoundNo)
    TAVOLINE_FIELD(TurnNo)
    TAVOLINE_FIELD(ReturnTurn)
    TAVOLINE_FIELD(PrevReturnTurn)
    TAVOLINE_FIELD(DealSeed)
    TAVOLINE_FIELD(RedealCount)
    TAVOLINE_FIELD(DoctoredHand)
    TAVOLINE_FIELD(LastTournamentCode)
    TAVOLINE_FIELD(DealByCut)
    TAVOLINE_FIELD(CutState)
    TAVOLINE_FIELD(StartButtonArmed)
    TAVOLINE_FIELD(StartButtonState)
    TAVOLINE_FIELD(DealStarted)
    TAVOLINE_FIELD(Dealing)
    TAVOLINE_FIELD(CardsDealt)
    TAVOLINE_FIELD(DealAnimating)
    TAVOLINE_FIELD(RoundIdle)
    TAVOLINE_FIELD(TakenDiscard)
    TAVOLINE_FIELD(TakenPileIndex)
    TAVOLINE_FIELD(TookDiscard)
    TAVOLINE_FIELD(HilitedDiscard)
    TAVOLINE_FIELD(OppDiscarded)
    TAVOLINE_FIELD(ImpasseCard)
    TAVOLINE_FIELD(ImpasseCount)
    TAVOLINE_FIELD(UpcardOffer)
    TAVOLINE_FIELD(UpcardOfferState)
    TAVOLINE_FIELD(PlayerWantsDiscard)
    TAVOLINE_FIELD(EvaluatingUpcard)
    TAVOLINE_FIELD(DoubleGinMade)
    TAVOLINE_FIELD(SingleSuitWinner)
    TAVOLINE_FIELD(DoublingAnnounced)
    TAVOLINE_FIELD(PlayerGameScore)
    TAVOLINE_FIELD(OppGameScore)
    TAVOLINE_FIELD(PlayerRoundsWon)
    TAVOLINE_FIELD(OppRoundsWon)
    TAVOLINE_FIELD(PlayerDeadwood)
    TAVOLINE_FIELD(DeadwoodValue)
    TAVOLINE_FIELD(OppFaceUp)
    TAVOLINE_FIELD(OppTurnDone)
    TAVOLINE_FIELD(PeerTurnMark)
    TAVOLINE_FIELD(HintCardShown)
    TAVOLINE_FIELD(HintCardSlot)
    TAVOLINE_FIELD(DecisionSkill)
    TAVOLINE_FIELD(SessionEnding)
    TAVOLINE_FIELD(StatusCode)
    TAVOLINE_FIELD(Deck)
    TAVOLINE_FIELD(PlayerHand)
    TAVOLINE_FIELD(OppHand)
    TAVOLINE_FIELD(PlayerHiliteFlags)
    TAVOLINE_FIELD(DiscardPile)
    TAVOLINE_FIELD(PlayerStats)
    TAVOLINE_FIELD(OppStats)
    TAVOLINE_FIELD(HandSwap)
#undef TAVOLINE_FIELD
    for (int m = 0; m <= 19; ++m) {
        const MeldRecord &x = a.MeldTable[m], &y = b.MeldTable[m];
        if (x == y) continue;
        out += (out.empty() ? "" : ", ") + std::string("meld record ") + std::to_string(m) + " (kind " +
               std::to_string(x.Kind) + "/" + std::to_string(y.Kind) + ", suit " + std::to_string(x.Suit) + "/" +
               std::to_string(y.Suit) + ", count " + std::to_string(x.Count) + "/" + std::to_string(y.Count) +
               ", high " + std::to_string(x.High) + "/" + std::to_string(y.High) + ", low " + std::to_string(x.Low) +
               "/" + std::to_string(y.Low) + ", cards";
        for (int i = 0; i <= 14; ++i) {
            if (x.Cards[i] != y.Cards[i]) out += " [" + std::to_string(i) + "] " + std::to_string(x.Cards[i]) + "/" + std::to_string(y.Cards[i]);
        }
        out += ")";
    }
    note(want.splitSlot == got.splitSlot, "SplitSlot");
    note(want.actions == got.actions, ("TurnActionCount" + Shown(want.actions, got.actions)).c_str());
    if (out.empty() && !(a == b)) out = "another field of GameState";
    const auto melds = [](const GameState& g) {
        std::string t;
        for (int m = 1; m <= g.MeldCount; ++m) {
            t += " |";
            for (int i = 1; i <= g.MeldTable[m].Count; ++i) t += " " + fx::Name(g.MeldTable[m].Cards[i]);
            t += " (kind " + std::to_string(g.MeldTable[m].Kind) + ")";
        }
        return t;
    };
    const auto hand = [](const GameState& g) {
        std::string t;
        for (int s = 1; s <= g.PlayerSlots; ++s) t += " " + (g.PlayerHand[s] == EmptySlot ? "--" : fx::Name(g.PlayerHand[s]));
        return t;
    };
    if (a.HintCardShown && a.HintCardSlot != b.HintCardSlot) {
        out += "\n  tinted card before " + fx::Name(a.PlayerHand[a.HintCardSlot]) + ", after " +
               fx::Name(b.PlayerHand[b.HintCardSlot]);
    }
    out += "\n  want melds" + melds(a) + "\n  got  melds" + melds(b) + "\n  want hand" + hand(a) + "\n  got  hand" +
           hand(b);
    return out;
}

class UndoProperty : public RandomTableTest {
protected:
    // A fresh deal with the player to take; the hand gets a few sets and runs now and then.
    void Deal() {
        ResetProgramState();
        prefs = DefaultPrefs();
        prefs.AutoStart = true;
        prefs.AceCanMeldHigh = Chance(50);
        prefs.NoSortActive = Chance(30);
        std::vector<int> ids = ShuffledPack();
        if (Chance(70)) {  // a hand with melds: a run of four and a set of three at its front
            const int suit = Pick(0, 3), low = Pick(1, 9), value = Pick(1, 13);
            std::vector<int> want;
            for (int v = low; v < low + 4; ++v) want.push_back(13 * suit + v);
            for (int s = 0; s < 4; ++s) {
                const int id = 13 * s + value;
                if (std::find(want.begin(), want.end(), id) == want.end() && want.size() < 7) want.push_back(id);
            }
            for (size_t k = 0; k < want.size(); ++k) {
                const auto at = std::find(ids.begin(), ids.end(), want[k]);
                std::iter_swap(ids.begin() + 2 * static_cast<long>(k), at);
            }
        }
        DealPack(ids);
        game.PlayerDeadwood = PointsinPlayerHand();  // as the deal counts it
        game.TurnNo = 3;
        game.TookDiscard = 1;
        SetPlayStatus(2);
        game.TurnOwner = SeatPlayer;
    }

    // Selects a set or run of three or more from the hand when there is one.
    bool SelectSomeMeld() {
        ClearPlayerHilites();
        for (int a = 1; a <= game.PlayerSlots; ++a) {
            const int ca = game.PlayerHand[a];
            if (ca == EmptySlot) continue;
            std::vector<int> same, run{a};
            for (int b = 1; b <= game.PlayerSlots; ++b) {
                const int cb = game.PlayerHand[b];
                if (cb == EmptySlot) continue;
                if (ValueOf(cb) == ValueOf(ca)) same.push_back(b);
            }
            for (int step = 1; step < 5; ++step) {
                bool found = false;
                for (int b = 1; b <= game.PlayerSlots && !found; ++b) {
                    const int cb = game.PlayerHand[b];
                    if (cb != EmptySlot && SuitOf(cb) == SuitOf(ca) && ValueOf(cb) == ValueOf(ca) + step) {
                        run.push_back(b);
                        found = true;
                    }
                }
                if (!found) break;
            }
            const std::vector<int>& pick = same.size() >= 3 ? same : run;
            if (pick.size() >= 3) {
                const size_t n = std::min(pick.size(), static_cast<size_t>(Pick(3, 4)));
                for (size_t k = 0; k < n; ++k) PlayerHilite(pick[k]);
                return true;
            }
        }
        return false;
    }

    // One meld or lay-off request: a new meld of the selection, one card onto a meld, or the automatic meld.
    void Action() {
        switch (Pick(0, 3)) {
        case 0:
        case 1:
            if (SelectSomeMeld()) MouseOnNewMeld(1, 0, 900);
            break;
        case 2:
            ClearPlayerHilites();
            PlayerHilite(Pick(1, game.PlayerSlots));
            MouseOnMeld(1, Pick(0, 400), 10);
            break;
        case 3: moves.SelSlot = 0; AutoMeld(); break;
        }
        Deselect();
    }

    // Clears the selection as the player's clicks would, the prompt with it.
    static void Deselect() {
        ClearPlayerHilites();
        ShowPlayerPrompt();
    }
};

TEST_F(UndoProperty, UndoingEachActionGivesBackTheStateBeforeIt) {
    int undone = 0, turnsUndone = 0;
    for (unsigned seed = 1; seed <= 1000; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        rng.seed(seed);
        Deal();
        MeldMat();
        moves.SelSlot = 0;
        ShowPlayerPrompt();
        const Whole beforeTake = Whole::Now();
        // A card taken from the pile goes back with the turn's undo; one drawn from the stock stays.
        const bool fromStock = Chance(50);
        if (fromStock) {
            MouseOnDeck(1, 1, 1);
        } else {
            MouseOnDiscard(1, 1, 1);
        }
        if (game.PlayStatus != psHoldsExtra) continue;
        Deselect();
        const Whole turnStart = fromStock ? Whole::Now() : beforeTake;
        std::vector<Whole> before;
        for (int step = 0; step < 12 && game.PlayStatus == psHoldsExtra; ++step) {
            const Whole now = Whole::Now();
            Action();
            if (game.PlayStatus != psHoldsExtra) break;  // the hand went out
            const Whole after = Whole::Now();
            if (after.g.MeldTable != now.g.MeldTable || after.g.MeldCount != now.g.MeldCount) before.push_back(now);
        }
        if (game.PlayStatus != psHoldsExtra || before.empty()) continue;
        const bool wholeTurn = Chance(30);
        if (wholeTurn) {
            UndoPlayer(0);
            const Whole got = Whole::Now();
            ASSERT_TRUE(got.g == turnStart.g && got.splitSlot == turnStart.splitSlot && got.actions == turnStart.actions)
                << "undo of the turn after " << before.size() << " actions: " << Difference(turnStart, got);
            ++turnsUndone;
            continue;
        }
        while (!before.empty()) {
            UndoPlayer(1);
            const Whole got = Whole::Now();
            ASSERT_TRUE(got.g == before.back().g && got.splitSlot == before.back().splitSlot &&
                        got.actions == before.back().actions)
                << "undo of action " << before.size() << ": " << Difference(before.back(), got);
            before.pop_back();
            ++undone;
        }
    }
    EXPECT_GT(undone, 500);
    EXPECT_GT(turnsUndone, 100);
    EXPECT_TRUE(UnhandledErrors().empty()) << UnhandledErrors().front().location.toStdString();
}

}  // namespace
