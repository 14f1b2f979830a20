// Recall and Deduce: the texts, exactly.
#include "menus_fixture.h"
#include "support/fixtures.h"

namespace {

const QString kPad(10, QLatin1Char(' '));

class RecallTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        game.RoundIdle = false;
        game.StockSize = 52;
    }
    // The text of the one box shown (the box drops the text's final line break), with its style, buttons and
    // title checked.
    QString Shown() {
        EXPECT_EQ(boxes.size(), 1u);
        if (boxes.empty()) return {};
        EXPECT_EQ(boxes[0].style, 5);
        EXPECT_EQ(boxes[0].captions, (QStringList{"OK", "", "", ""}));
        EXPECT_EQ(boxes[0].defaultButton, 1);
        EXPECT_EQ(boxes[0].title, Q("Rur Idudu Zareduduv"));
        const QString text = boxes[0].text;
        boxes.clear();
        return text;
    }
};

TEST_F(RecallTest, AtTheFirstTurnRecallListsTheUpCardAlone) {
    fx::SetPlayerHand("AS 2S 3S 7H 8H 9H KD KC 4C 5D");
    fx::SetOppHand("2D 3D 4D 6C 6H 6S JS JD 9C TC");
    fx::SetPile("TH");
    Pick("menuRecall");
    EXPECT_EQ(Shown(), Q("You know that the discard pile contains:\n") + kPad + Q("Hearts: 10"));
}

TEST_F(RecallTest, NothingSeenAndNothingUnseen) {
    fx::SetPlayerHand("AS 2S");
    fx::SetOppHand("2D 3D");
    game.StockPtr = -1;
    Pick("menuRecall");
    EXPECT_EQ(Shown(), Q("Nothing seen to recall"));
    fx::SetOppHand("2D.1 3D.1");
    Pick("menudeduce");
    EXPECT_EQ(Shown(), Q("Nothing unseen to deduce"));
    Pick("menurecded");
    EXPECT_EQ(Shown(), Q("\nYou know that the opponent holds:\n") + kPad + Q("Diamonds: 2, 3"));
}

TEST_F(RecallTest, RecallAndDeduceShowEverySectionInSuitAndValueOrder) {
    // The opponent took the queen of spades from the pile; the player took the seven of hearts.
    fx::SetPlayerHand("AS 2S 3S 7H.2 8H 9H KD KC 4C 5D");
    fx::SetOppHand("2D 3D QS.1 6C 6H 6S JS JD 9C TC");
    fx::SetPile("KC.0 TH 5C AC");
    fx::SetDeck("AS 2S 3S 7H 8H 9H KD KC 4C 5D 2D 3D QS 6C 6H 6S JS JD 9C TC KH TH 5C AC AD 2H 4S");
    game.StockPtr = 25;  // AD 2H 4S are left
    game.StockSize = 27;
    Pick("menurecded");
    EXPECT_EQ(Shown(), Q("You know that the discard pile contains:\n") + kPad + Q("Clubs: A, 5, K\n") + kPad +
                           Q("Hearts: 10\n") + Q("\nYou know that the opponent holds:\n") + kPad + Q("Spades: Q\n") +
                           Q("\nThe opponent knows you hold:\n") + kPad + Q("Hearts: 7\n") +
                           Q("\nYou have not yet seen:\n") + kPad + Q("Clubs: 6, 9, 10\n") + kPad +
                           Q("Diamonds: A, 2, 3, J\n") + kPad + Q("Spades: 4, 6, J\n") + kPad + Q("Hearts: 2, 6"));
    // Deduce alone begins with an empty line and never lists the player's own cards.
    Pick("menudeduce");
    const QString deduce = Shown();
    EXPECT_TRUE(deduce.startsWith(Q("\nYou have not yet seen:\n")));
    EXPECT_FALSE(deduce.contains(Q("Hearts: 7")));
    EXPECT_FALSE(deduce.contains(Q("Spades: A")));
}

TEST_F(RecallTest, RecallChangesNoGameStateAndRefusesWhileBusy) {
    fx::SetPile("TH");
    const GameState before = game;
    menus.MenuBusy = true;
    Pick("menuRecall");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(sound.bellsRung, 1);
    menus.MenuBusy = false;
    Pick("menuRecall");
    Shown();
    EXPECT_TRUE(game == before);
}

}  // namespace
