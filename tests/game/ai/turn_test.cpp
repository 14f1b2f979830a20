/*
 * Sets up tables by hand and checks what the computer does with them: drawing, discarding,
 * knocking, laying off and answering the opening up-card. Table names the cards that matter and
 * spreads the rest so that the pack is complete. Most tests then run OpponentsTurn and read the
 * shared game state, while a few call a single stage of the turn directly. Table also sets the
 * turn's status fields, so a test that needs other values must write them after calling it.
 * Message boxes are answered by a responder that has to be installed before the turn starts.
 */
#include "ai_support.h"

#include <memory>
#include <set>

#include "shell/message.h"
#include "shell/random.h"
#include "table/cards/carddispstate.h"
#include "game/moves/tableinputstate.h"
#include "game/cardcodes.h"

using namespace aitest;

namespace {

// Deals every card not named to the player (ten) and the stock (after the named stock top).
void Table(const std::string& opp, const std::string& pile, const std::string& stockTop, const std::string& melds = "",
           const std::string& player = "") {
    // Identities without their tags (code / 10), so that a card named with a tag still counts as
    // the same card.
    std::set<int> known;
    auto add = [&](const std::string& text) {
        std::string t = text;
        // The bar only separates melds, so it becomes a space before the text is read as cards.
        for (char& ch : t)
            if (ch == '|') ch = ' ';
        // Empty slots in a named hand are not cards and must not enter the set.
        for (int c : fx::Cards(t))
            if (c != EmptySlot) known.insert(c / 10);
    };
    // All five texts have to be collected before the rest is worked out, or a named card would be
    // dealt a second time.
    add(opp);
    add(pile);
    add(stockTop);
    add(melds);
    add(player);
    std::vector<int> rest;
    for (int id = 1; id <= 52; ++id)
        if (!known.count(id)) rest.push_back(id * 10);
    std::string playerText = player;
    size_t at = 0;
    // The player gets the ten lowest free identities, counted through clubs first. With 2C, QC and
    // KC named, that is AC and 3C to JC. The index then carries on, so the stock takes over where
    // the hand stopped. With a named player hand it stays 0 and every free card goes to the stock.
    if (player.empty())
        for (; at < 10 && at < rest.size(); ++at) playerText += fx::Name(rest[at]) + " ";
    std::string stock = stockTop + " ";
    for (; at < rest.size(); ++at) stock += fx::Name(rest[at]) + " ";
    fx::SetOppHand(opp);
    fx::SetPlayerHand(playerText);
    fx::SetPile(pile);
    if (!melds.empty()) fx::SetMelds(melds);
    SetStockTop(stock);
    game.PlayStatus = 5;
    game.TurnOwner = SeatOpponent;
    game.TookDiscard = 0;
    game.UpcardOffer = 999;
}

}  // namespace

class OpponentTurn : public AiTest {};

TEST_F(OpponentTurn, DrawsDiscardsAndHandsBack) {
    for (int skill = 0; skill <= 5; ++skill) {
        ResetAll();
        prefs.OpponentSkill = skill;
        Table("2C 5D 8H JS KC 3S 6H 9D QC 4H", "7S", "AD");
        const int stock = game.StockPtr;
        OpponentsTurn();
        EXPECT_EQ(game.PlayStatus, 2) << skill;
        EXPECT_EQ(game.TurnOwner, SeatPlayer);
        EXPECT_EQ(game.TurnNo, 4);
        EXPECT_EQ(game.StockPtr, stock + 1);
        EXPECT_EQ(game.OppHeld, 10);
        EXPECT_EQ(game.DiscardTop, 2);
        EXPECT_EQ(game.Knocker, SeatNone);
        // The same 5 is expected at all six levels, so this field does not simply mirror
        // OpponentSkill.
        EXPECT_EQ(game.DecisionSkill, 5);
        EXPECT_EQ(game.DiscardPile[2] % 10, 1);  // thrown face up by the opponent
        EXPECT_EQ(CardPlaces(), "");
    }
}

TEST_F(OpponentTurn, TakesTheDiscardWithItsTag) {
    prefs.OpponentSkill = 3;
    prefs.NoRediscard = true;
    // The last card named is the top of the pile: 7H completes 5H 6H. Taking it and throwing
    // another card leaves two on the pile, so index 2 below is the new discard.
    Table("5H 6H 2C 8D JS KC 3S 9D QC 4S", "TD 7H", "AD");
    const int stock = game.StockPtr;
    OpponentsTurn();
    EXPECT_EQ(game.StockPtr, stock);
    EXPECT_EQ(game.PlayStatus, 2);
    bool held = false;
    // The tag 2 marks a card taken from the pile. 7H is identity 46, so the hand must hold 462,
    // not 460.
    for (int i = 1; i <= game.OppSlots; ++i)
        if (game.OppHand[i] == fx::Card("7H.2")) held = true;
    EXPECT_TRUE(held);
    EXPECT_NE(game.DiscardPile[2] / 10, fx::Card("7H") / 10);
    EXPECT_EQ(CardPlaces(), "");
}

TEST_F(OpponentTurn, KnocksAndLetsThePlayerLayOff) {
    prefs.OpponentSkill = 3;
    // Nine cards form three melds. The drawn 5S is thrown and AS stays, which leaves 1 point in
    // hand.
    Table("2C 3C 4C 8D 8S 8H JD QD KD AS", "9C", "5S");
    OpponentsTurn();
    EXPECT_EQ(game.Knocker, SeatOpponent);
    EXPECT_EQ(game.PlayStatus, 3);
    EXPECT_EQ(game.TookDiscard, 0);
    EXPECT_EQ(game.MeldCount, 3);
    EXPECT_EQ(game.OppHeld, 1);
    EXPECT_EQ(fx::Name(game.DiscardPile[game.DiscardTop]), "5S.1");
    EXPECT_GT(game.OppMeldedPoints, 0);
    for (int m = 1; m <= 3; ++m) EXPECT_EQ(game.MeldTable[m].Cards[1] % 10, 1);
    EXPECT_TRUE(game.OppFaceUp) << "the knocker's card left is shown for the lay-offs";
    EXPECT_EQ(CardPlaces(), "");
}

TEST_F(OpponentTurn, GinRecordsTheMeldCount) {
    prefs.OpponentSkill = 5;
    // Draws AD, which fits nowhere: the other ten cards meld and AD is thrown.
    Table("2C 3C 4C 8D 8S 8H JD QD KD 5C", "9C", "AD");
    OpponentsTurn();
    EXPECT_EQ(game.Knocker, SeatOpponent);
    EXPECT_EQ(game.OppHeld, 0);
    // A gin leaves no card in hand: four clubs, three eights and three diamonds make ten. The meld
    // count is recorded at that moment.
    EXPECT_EQ(game.KnockMeldCount, game.MeldCount);
    EXPECT_EQ(game.PlayStatus, 3);
    EXPECT_EQ(CardPlaces(), "");
}

TEST_F(OpponentTurn, ExhaustedStockEndsTheRound) {
    prefs.OpponentSkill = 2;
    Table("2C 5D 8H JS KC 3S 6H 9D QC 4H", "7S", "AD");
    // The pointer names the next card to draw, so one past the stock size means that nothing is
    // left. 7S fits no meld in this hand either.
    game.StockPtr = game.StockSize + 1;
    AnswerBoxes(1);
    OpponentsTurn();
    ASSERT_FALSE(boxTitles.empty());
    EXPECT_EQ(boxTitles[0], "No More Cards");
    EXPECT_EQ(roundScoreDialogs, 1);  // the round was scored
}

TEST_F(OpponentTurn, TableActionsWaitWhileTheTurnRuns) {
    prefs.OpponentSkill = 2;
    Table("2C 5D 8H JS KC 3S 6H 9D QC 4H", "7S", "AD");
    game.StockPtr = game.StockSize + 1;
    std::vector<bool> busyAtBox;
    // The flag has to be sampled while the box is open, since it is already down again when
    // OpponentsTurn returns.
    SetMessageResponder([&busyAtBox](const MessageRequest&) {
        busyAtBox.push_back(tableInput.ActionBusy);
        return 1;
    });
    OpponentsTurn();
    ASSERT_FALSE(busyAtBox.empty());
    EXPECT_TRUE(busyAtBox[0]);  // the "No More Cards" box comes inside the turn
    EXPECT_FALSE(tableInput.ActionBusy);

    // An ordinary turn gives the flag back as it found it.
    ResetAll();
    prefs.OpponentSkill = 2;
    Table("2C 5D 8H JS KC 3S 6H 9D QC 4H", "7S", "AD");
    OpponentsTurn();
    EXPECT_EQ(game.PlayStatus, 2);
    EXPECT_FALSE(tableInput.ActionBusy);
}

TEST_F(OpponentTurn, ElevenCardsPlanAtOnce) {
    prefs.OpponentSkill = 3;
    // With eleven cards and an empty pile the draw is skipped: the stock pointer stays, and the
    // discard becomes the pile's first card.
    Table("2C 5D 8H JS KC 3S 6H 9D QC 4H 7C", "", "AD");
    const int stock = game.StockPtr;
    OpponentsTurn();
    EXPECT_EQ(game.StockPtr, stock);
    EXPECT_EQ(game.OppHeld, 10);
    EXPECT_EQ(game.DiscardTop, 1);
    EXPECT_EQ(game.PlayStatus, 2);
}

TEST_F(OpponentTurn, LateDiscardWithoutMeldsVoidsTheRound) {
    prefs.OpponentSkill = 3;
    Table("2C 5D 8H JS KC 3S 6H 9D QC 4H", "7S", "AD");
    game.StockPtr = 51;
    game.DealStarted = true;  // the redeal deals at once
    AnswerBoxes(1);
    OpponentsTurn();
    EXPECT_TRUE(game.OppDiscarded);
    ASSERT_FALSE(boxTitles.empty());
    EXPECT_EQ(boxTitles[0], "Tied Round");
}

TEST_F(OpponentTurn, SixthRepeatedDiscardIsAnImpasse) {
    prefs.OpponentSkill = 3;
    // TC replaces the QC of the other hands, so the king has no neighbour and stays loose. Five
    // repeats are already counted, and throwing KC makes the sixth.
    Table("2C 5D 8H JS KC 3S 6H 9D TC 4H", "7S", "AD");
    game.ImpasseCount = 5;
    // Held as an identity without a tag: KC is code 130, stored as 13.
    game.ImpasseCard = fx::Card("KC") / 10;
    // The plain discard of this hand is the king of clubs (highest loose card at Expert).
    game.DealStarted = true;
    AnswerBoxes(1);
    OpponentsTurn();
    EXPECT_TRUE(game.OppDiscarded);
    ASSERT_FALSE(boxTitles.empty());
    EXPECT_EQ(boxTitles[0], "Impasse");
}

TEST_F(OpponentTurn, LaysOffAfterThePlayersKnock) {
    prefs.OpponentSkill = 3;
    Table("8D 9D KS 2H 4C 6S TC JH 3D AS", "9C", "QH", "5D 6D 7D | 4S 4H 4D");
    game.Knocker = SeatPlayer;
    game.TookDiscard = 0;
    game.TakenPileIndex = 0;
    // The stages of a lay-off are run by hand in this order: clear the plan, build it, tidy it,
    // carry it out.
    InitScenario();
    BuildOpponentScenario();
    RationalizeScenario();
    ExecuteOpponentSequence();
    // The tag 1 tells the computer's cards from the player's. 3D cannot extend the run, because 4D
    // lies in the set, so three of the ten cards leave the hand.
    EXPECT_EQ(fx::MeldText(1), "9D.1 8D.1 7D 6D 5D");
    EXPECT_EQ(fx::MeldText(2), "4H 4S 4D 4C.1");
    EXPECT_EQ(game.OppHeld, 7);
    EXPECT_EQ(CardPlaces(), "");
}

TEST_F(OpponentTurn, ExecutorRetypesMeldsAndSplitsDoubleLayOffs) {
    fx::SetMelds("AH");
    game.MeldTable[1].Kind = MeldRunAceLow;
    fx::SetOppHand("KH QH 7C");
    InitScenario();
    autoPlay.ScenarioLength = 4;
    // One step lays two cards worth 20 together. The empty step after it already names QH and its
    // 10 points.
    auto& pair = autoPlay.Scenario[3];
    pair.Kind = stepLayOff;
    pair.Count = 2;
    pair.Cards[1] = fx::Card("KH");
    pair.Cards[2] = fx::Card("QH");
    pair.Target = fx::Card("AH");
    pair.Value = 20;
    auto& second = autoPlay.Scenario[4];
    second.Kind = stepEmpty;
    second.Count = 1;
    second.Cards[1] = fx::Card("QH");
    second.Value = 10;
    ExecuteOpponentSequence();
    EXPECT_EQ(game.MeldTable[1].Kind, MeldRun);
    EXPECT_EQ(fx::MeldText(1), "AH KH.1 QH.1");
    // With king and queen below it the ace counts 14, so the ace-low kind set above has to change.
    EXPECT_EQ(game.MeldTable[1].High, 14);
    EXPECT_EQ(game.MeldTable[1].Low, 12);
    // Ten points for each card. Adding the second step's 10 to the pair's full 20 would give 30.
    EXPECT_EQ(game.OppMeldedPoints, 20);
    EXPECT_EQ(game.Knocker, SeatOpponent);
}

// The computer's first turn with the opening up-card still on offer. The turn number and the offer
// are set after Table, which would otherwise leave the offer at 999.
class UpcardOffer : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        prefs.OpponentSkill = 3;
        Table("2C 5D 8H JS KC 3S 6H 9D QC 4H", "7S", "AD");
        game.TurnNo = 1;
        game.UpcardOffer = 0;
    }
    // Runs the turn with the given buttons, one for each box in order, and returns the boxes
    // shown. Further boxes get their default button.
    std::vector<MessageRequest> Answer(std::vector<int> buttons) {
        // Shared ownership keeps the list alive as long as the responder, which can remain
        // installed after this method returns.
        auto asked = std::make_shared<std::vector<MessageRequest>>();
        SetMessageResponder([asked, buttons](const MessageRequest& r) {
            asked->push_back(r);
            return asked->size() <= buttons.size() ? buttons[asked->size() - 1] : r.defaultButton;
        });
        stock = game.StockPtr;
        OpponentsTurn();
        return *asked;
    }
    int stock = 0;
};

TEST_F(UpcardOffer, DeclinedUpcardIsOfferedToThePlayer) {
    const auto asked = Answer({3});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Do you want the discard?");
    EXPECT_EQ(asked[0].title, "Opponent Doesn't Want Discard");
    EXPECT_EQ(asked[0].captions, (QStringList{"Hint", "Yes", "No", ""}));
    EXPECT_EQ(asked[0].defaultButton, 3);
    EXPECT_EQ(game.UpcardOffer, 0);
    // Buttons count from 1, so 3 is "No": the computer goes on to draw from the stock and the turn
    // number advances.
    EXPECT_EQ(game.StockPtr, stock + 1);
    EXPECT_EQ(game.PlayStatus, 2);
    EXPECT_EQ(game.TurnNo, 2);
}

TEST_F(UpcardOffer, PlayerTakesTheLead) {
    const auto asked = Answer({2});
    ASSERT_EQ(asked.size(), 1u);
    // Accepting ends the computer's turn before it draws: stock, hand and turn number stay as they
    // were.
    EXPECT_EQ(game.UpcardOffer, -1);
    EXPECT_TRUE(game.OppTurnDone);
    EXPECT_EQ(game.PlayStatus, 2);
    EXPECT_EQ(game.TurnOwner, SeatPlayer);
    EXPECT_EQ(game.StockPtr, stock);
    EXPECT_EQ(game.OppHeld, 10);
    EXPECT_EQ(game.TurnNo, 1);
}

TEST_F(UpcardOffer, HintBoxNamesTheHintedAnswer) {
    game.PlayerWantsDiscard = true;
    // The first 1 is "Hint". The second box has no such button, so there 1 means "Yes".
    const auto asked = Answer({1, 1});
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].text, "(The hint is \"Yes\")\n\nDo you want the discard?");
    EXPECT_EQ(asked[1].captions, (QStringList{"Yes", "No", "", ""}));
    EXPECT_EQ(asked[1].defaultButton, 1);
    EXPECT_EQ(game.UpcardOffer, -1);
}

TEST_F(UpcardOffer, NoChoiceRuleAsksNothing) {
    prefs.NoStartChoice = true;
    const auto asked = Answer({});
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(game.StockPtr, stock + 1);
}

TEST_F(UpcardOffer, OpeningEvaluationTakesNothing) {
    fx::SetPile("7H");
    fx::SetOppHand("5H 6H 2C 8D JS KC 3S 9D QC 4S");
    game.EvaluatingUpcard = true;
    // During the evaluation the verdict goes to UpcardOfferState, -1 for the wanted 7H, while the
    // call returns false and moves no card.
    EXPECT_FALSE(OpponentTakeCard());
    EXPECT_EQ(game.UpcardOfferState, -1);
    EXPECT_EQ(game.OppHeld, 10);
    EXPECT_EQ(game.DiscardTop, 1);
    fx::SetPile("7C");
    // Cleared by hand because the first verdict would otherwise remain; 7C helps no meld and
    // leaves it at 0.
    game.UpcardOfferState = 0;
    EXPECT_FALSE(OpponentTakeCard());
    EXPECT_EQ(game.UpcardOfferState, 0);
}

TEST_F(OpponentTurn, ChampionHoldsBackAnEarlyKnockThatExpertMakes) {
    // Eight cards meld; AS and 2H (3 points) would be kept after throwing 3D at turn 7.
    for (int skill : {3, 4}) {
        // The first pass ends with a knock and melds on the table, so the second level needs a
        // fresh state.
        ResetAll();
        prefs.OpponentSkill = skill;
        Table("2C 3C 4C 5C 8D 8S 8H 8C AS 2H", "KH", "3D");
        game.TurnNo = 7;
        OpponentsTurn();
        EXPECT_EQ(CardPlaces(), "");
        if (skill == 3) {
            EXPECT_EQ(game.Knocker, SeatOpponent);
            EXPECT_EQ(game.MeldCount, 2);
            EXPECT_EQ(fx::Name(game.DiscardPile[game.DiscardTop]), "3D.1");
        } else {
            EXPECT_EQ(game.Knocker, SeatNone);
            EXPECT_EQ(game.MeldCount, 0);
            EXPECT_EQ(game.OppHeld, 10);
            EXPECT_EQ(game.PlayStatus, 2);
            // The discard choice of the plan (made on the cards the melds would leave) is thrown instead.
            EXPECT_EQ(fx::Name(game.DiscardPile[game.DiscardTop]), "3D.1");
        }
    }
}
