// Spoken commands on the real main window: the phrase built word by word, checked against the round, and what
// the status bar shows of it.
#include "windowfixture.h"

#include "media/speechrec.h"
#include "game/moves/tableinputstate.h"
#include "support/dealtround.h"

#include <vector>

namespace {

int Code(int rank, int suit) { return (13 * (suit - 1) + rank) * 10; }
enum { C = 1, D = 2, S = 3, H = 4 };

class SpokenCommandsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        fx::UnattendedPrefs();
        // Hand: 7 8 9 of hearts, 7 of clubs, 7 and king of spades, ace and 10 of diamonds, 2 of clubs, queen of
        // hearts. The pile: the seven of spades on top.
        const int hand[] = {Code(7, H), Code(8, H), Code(9, H), Code(7, C), Code(7, S),
                            Code(13, S), Code(1, D), Code(10, D), Code(2, C), Code(12, H)};
        game.PlayerSlots = 10;
        for (int i = 0; i < 10; ++i) game.PlayerHand[i + 1] = hand[i];
        game.DiscardPile[1] = Code(7, S);
        game.DiscardTop = 1;
        tableInput.TableEnabled = true;
    }
};

struct PhraseCase {
    int playStatus;
    std::vector<const char*> words;
    const char* shown;  // the status bar's heard words after the last word
    int phraseState;
};

TEST_F(SpokenCommandsTest, EachWordIsCheckedAgainstTheRoundAndShown) {
    const PhraseCase cases[] = {
        // Taking.
        {2, {"Take", "Stock"}, "Take Stock ?", 1},
        {2, {"Take", "7"}, "Take 7 ...", 3},
        {2, {"Take", "7", "Spades"}, "Take 7 Spades ?", 1},
        {2, {"Take", "7", "Hearts"}, "Take 7 Hearts ", 3},            // not the top discard
        {2, {"Take", "7", "Hearts", "Spades"}, "Take 7 Spades ?", 1},  // the rejected word is replaced
        {2, {"Take", "8"}, "Take 8 ", 3},
        {2, {"Discard"}, "Discard ", 3},                               // not in the take phase
        {3, {"Take", "Stock"}, "Stock ", 3},                           // each word rejected in turn
        {3, {"Stock"}, "Stock ", 3},
        // Discarding.
        {3, {"Discard", "King", "Spades"}, "Discard King Spades ?", 1},
        {3, {"King", "Spades", "Discard"}, "King Spades Discard ?", 1},
        {3, {"Discard", "King", "Clubs"}, "Discard King Clubs ", 3},   // not in the hand
        {3, {"Discard", "7", "8"}, "Discard 7 8 ", 3},                 // two ranks
        // Melding: a run, a set, the verb last, ranks and suits out of order.
        {3, {"Meld", "7", "8", "9", "Hearts"}, "Meld 7 8 9 Hearts ?", 1},
        {3, {"Meld", "Hearts", "7", "8", "9"}, "Meld Hearts 7 8 9 ?", 2},
        {3, {"Meld", "Hearts", "Clubs", "Spades", "7"}, "Meld Hearts Clubs Spades 7 ?", 1},
        {3, {"Meld", "7", "Hearts", "Clubs", "Spades"}, "Meld 7 Hearts Clubs Spades ?", 2},
        {3, {"7", "8", "9", "Hearts", "Meld"}, "7 8 9 Hearts Meld ?", 1},
        {3, {"Meld", "7"}, "Meld 7 ...", 3},
        {3, {"7", "Hearts", "8"}, "7 Hearts 8 ", 3},
        {3, {"Meld", "7", "7", "Hearts"}, "Meld 7 7 Hearts ", 3},     // one seven of hearts for two cards
        {3, {"Meld", "7", "Meld"}, "Meld 7 Meld ", 3},                 // a second verb
        {3, {"Meld", "7", "Diamonds", "9"}, "Meld 7 9 ...", 3},       // no seven of diamonds
        {3, {"Meld", "7", "8", "Diamonds"}, "Meld 7 8 Diamonds ", 3},
        // Game commands and Done.
        {3, {"Hint"}, "Hint ?", 1},
        {3, {"7", "Hint"}, "7 Hint ", 3},
        {3, {"Hint", "Take"}, "Hint Take ", 1},
        {3, {"Undo"}, "Undo ?", 1},
        {3, {"Assist"}, "Assist ?", 1},
        {3, {"Exit"}, "Exit ?", 1},
        {3, {"Preferences"}, "Preferences ?", 1},
        {3, {"Cut"}, "Cut ", 3},                                       // the game does not wait for the cut
        {3, {"Done"}, "Done ?", 1},
        {2, {"Done"}, "Done ", 3},
        {3, {"Meld", "Done"}, "Meld Done ", 3},
        // Corrections and words outside the phrase.
        {3, {"Meld", "7", "8", "Junk"}, "Meld 7 8 ...", 3},
        {3, {"Meld", "7", "No"}, "Meld ...", 3},
        {3, {"Meld", "7", "7", "Hearts", "No"}, "Meld 7 ...", 3},      // the rejected word, then the one before
        {3, {"No"}, "", 3},
        {3, {"Meld", "7", "Forget"}, "", 3},
        {3, {"Meld", "Frobnicate"}, "Meld ...", 3},
        {2, {"Take", "7", "OK"}, "Take 7 OK ", 3},                     // nothing to confirm yet
    };
    for (const PhraseCase& c : cases) {
        std::string said;
        for (const char* w : c.words) said += std::string(w) + ' ';
        SCOPED_TRACE(said);
        ResetSpeechActions();
        game.PlayStatus = c.playStatus;
        for (const char* w : c.words) HearWord(QString::fromLatin1(w));
        EXPECT_EQ(heard.HeardText.toStdString(), c.shown);
        EXPECT_EQ(speechRec.PhraseState, c.phraseState);
    }
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(SpokenCommandsTest, TheCommandsOfAPhraseShareTheirRankSuitAndVerb) {
    game.PlayStatus = 3;
    struct Case {
        std::vector<const char*> words;
        std::vector<int> cards;
    };
    const Case cases[] = {
        {{"Meld", "7", "8", "9", "Hearts"}, {Code(7, H), Code(8, H), Code(9, H)}},
        {{"Meld", "7", "Hearts", "Clubs", "Spades"}, {Code(7, H), Code(7, C), Code(7, S)}},
        {{"7", "Hearts", "Discard"}, {Code(7, H)}},
    };
    for (const Case& c : cases) {
        ResetSpeechActions();
        for (const char* w : c.words) HearWord(QString::fromLatin1(w));
        ConstructCommands();
        ASSERT_EQ(speechRec.SpeechCommandCount, static_cast<int>(c.cards.size()));
        for (int i = 1; i <= speechRec.SpeechCommandCount; ++i) {
            const SpeechCommand& r = speechRec.SpeechCommands[i];
            EXPECT_EQ(ConvertSpokenCard(r.RankWord, r.SuitWord) * 10, c.cards[i - 1]) << i;
            EXPECT_EQ(r.VerbWord, QString::fromLatin1(c.words[0] == std::string("7") ? "Discard" : "Meld"));
        }
    }
}

TEST_F(SpokenCommandsTest, AMouseActionDropsThePhrase) {
    game.PlayStatus = 3;
    HearWord(QStringLiteral("Meld"));
    HearWord(QStringLiteral("7"));
    ASSERT_EQ(heard.HeardText, QStringLiteral("Meld 7 ..."));
    Press(window->Table, Qt::LeftButton, 5, 5);
    Release(window->Table, Qt::LeftButton, 5, 5);
    EXPECT_EQ(speechRec.SpokenWordCount, 0);
    EXPECT_TRUE(heard.HeardText.isEmpty());
}

}  // namespace
