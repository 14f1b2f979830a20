// The wordings of the spoken lines: every topic's wordings, their variation and the marks of each engine.
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>

#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "media/chatlines.h"
#include "media/sound.h"
#include "media/speech.h"
#include "platform/errors.h"
#include "shell/random.h"

namespace {

// Puts the speech settings the wordings depend on in place. Mode 1 and below give the terse
// wording, mode 2 the varied ones. The default engine adds no marks, so lines can be compared with
// the table as they stand.
void Mode(int mode, int engine = engineWinSpeech) {
    speech.CurrentSpeechSettings.SpeechModeType = mode;
    speech.CurrentSpeechSettings.SpeechEngine = engine;
}

// Every wording of every topic with the player "Ann", round 3, game 4, ten cards in the player's hand, the
// insert "Round 3 " and no points text, under an engine without marks; [0] is the terse wording.
const std::map<int, QStringList>& Wordings() {
    // A wording's position is its speech code, so the order within a topic matters: 0 is the terse
    // one and 1 upwards are the varied ones. Double blanks, as in "Round  3", and blanks at the
    // end belong to the expected text. Some entries hang on the fixture's values: "Continue to
    // game 5?" is GameNo 4 plus one.
    static const std::map<int, QStringList> all = {
        {1, {"Welcome", "Welcome to Ruz Ivize", "This is Ruz Ivize", "Playing Ruz Ivize", "Let's play Ruz Ivize",
             "Starting Ruz Ivize"}},
        {2, {"Hello", "Hello Ann", "Hi Ann", "Greetings Ann", "Good evening Ann", "Get ready Ann", "Good luck Ann",
             "Ann let's play."}},
        {3, {"Press deal", "Press button to start", "Press deal button", "Ready to start"}},
        {4, {"My round", "Round  3 to me", "I win round  3", "Round  3 is mine", "You lose round  3"}},
        {5, {"Your round ", "Round  3 to you", "You win round  3", "Round  3 is yours", "Your opponent lost round  3"}},
        {7, {"My game", "I won game  4 by ", "I won game  4", "Game  4 is mine"}},
        {8, {"Your game ", "You won game  4 by ", "You won game  4", "Game  4 is yours"}},
        {10, {"Another?", "Play another?", "Another game?", "Continue to game 5?", "Should we continue?",
              "Do you want to go on?"}},
        {11, {"Sure?", "Are you sure?", "Please confirm", "Is this OK?", "May I carry on?", "Shall we carry on?",
              "OK to carry on?", "Should I continue?", "Is this alright?", "OK to continue?", "Alright to proceed?"}},
        {111, {"Sure?", "Are you sure?", "Please confirm", "Is this OK?", "OK to finish?", "Are we done?",
               "Are we finished?", "Is this alright?", "Alright to finish?"}},
        {12, {"Take care", "Take care Ann", "Goodnight Ann", "See you later Ann", "So long Ann", "Goodbye Ann",
              "Bye  for now Ann", "Let's meet again soon Ann"}},
        {13, {"Cut", "Cut for deal", "Cut the cards", "Please cut"}},
        {14, {"Cut", "Cut again", "Once more", "Recut the cards"}},
        {15, {"Tied", "Tied cut", "Both the same", "No winner"}},
        {16, {"Mine", "My deal", "Me to deal", "I am dealing", "I deal this"}},
        {17, {"Yours", "Your deal", "You to deal", "You are dealing", "You deal this"}},
        {18, {"I start", "I start Round 3 ", "Round 3 , I go first", "I take first"}},
        {19, {"You start", "You start Round 3 ", "Round 3 , You go first", "You take first", "Take your first card"}},
        {20, {"Hint", "I would do this", "My suggestion is this", "This might be good", "How about this?",
              "This is what I'd do"}},
        {21, {"Continuing", "And then this", "Now you could do this", "And follow with this"}},
        {22, {"Hello again", "Hello again Ann", "Let us continue Ann", "Good luck Ann"}},
        {23, {"Goodbye", "Come back soon", "Until next time", "We're always open", "See you again", "Drop by any time"}},
        {24, {"Resuming", "Continue your game", "Resuming your game", "Your game is restored",
              "Resuming where you left off"}},
        {40, {"Want discard?", "Do you want the discard?", "Would you like the discard?"}},
        {41, {"Jin", "My jin", "I played a Jin", "That's jin"}},
        {42, {"<none>", "Lay down your cards", "Play your melds", "Meld your cards"}},
        {43, {"Jin", "Your jin", "You played a Jin", "That's jin"}},
        {44, {"Undercut", "I undercut you Ann", "My undercut", "I undercut you"}},
        {45, {"Jin off", "I jinned off", "Bad luck Ann", "My jin off"}},
        {46, {"Undercut", "You undercut me", "Undercut, well done", "Your undercut"}},
        {47, {"Jin off", "You jinned off", "Jin off, well done", "Well done Ann"}},
    };
    return all;
}

class ChatLinesTest : public ::testing::Test {
protected:
    // These values are the ones the table was written for. Changing one here means changing the
    // entries that contain it.
    void SetUp() override {
        players.PlayerName = "Ann";
        game.RoundNo = 3;
        game.GameNo = 4;
        game.PlayerHeld = 10;
        sound.ChatInsert = "Round 3 ";
        sound.ChatPointsText.clear();
        // From 20:00 on TimeOfDay gives "Good evening " and "Goodnight ", the words the table
        // holds for topics 2 and 12.
        SetSeedClock([] { return 21 * 3600.0; });  // 9 in the evening
        // Errors left from earlier would otherwise fail this test in TearDown.
        ClearUnhandledErrors();
    }
    void TearDown() override {
        SetSeedClock(nullptr);
        // A test that provokes an error on purpose has to check and clear it before it ends, as
        // the last test does.
        EXPECT_TRUE(UnhandledErrors().empty());
    }
    // The wording without the blank every wording ends with.
    static QString Said(int topic) {
        const QString text = GetRandomText(topic);
        EXPECT_TRUE(text.endsWith(' ')) << topic;
        // Only one blank comes off, so a wording that itself ends in a blank, such as "Your round
        // ", keeps its own.
        return text.chopped(1);
    }
};

// A topic number entered twice in the table would be dropped by the map without a word; the count
// shows it.
TEST_F(ChatLinesTest, ThereAreThirtyOneTopics) { EXPECT_EQ(Wordings().size(), 31u); }

TEST_F(ChatLinesTest, TerseModeGivesEachTopicItsShortWordingAndTouchesNoSlot) {
    for (int mode : {1, 0, -2}) {
        Mode(mode);
        for (const auto& [topic, wordings] : Wordings()) {
            EXPECT_EQ(Said(topic), wordings[0]) << topic << " in mode " << mode;
        }
    }
    // Slot 60 is the last one looked at, since 61 is already reported as out of range.
    for (int slot = 0; slot <= 60; ++slot) EXPECT_EQ(chatLines.LastSpeechCode[slot], 0) << slot;
}

TEST_F(ChatLinesTest, StandardModeGivesEveryVariedWordingAndNeverOneTwiceInARow) {
    Mode(2);
    for (const auto& [topic, wordings] : Wordings()) {
        SCOPED_TRACE(topic);
        // Leaves out the terse wording, which must not turn up in this mode.
        const QStringList varied = wordings.mid(1);
        QSet<QString> seen;
        // Starts empty, which no wording is, so the first line passes the comparison below.
        QString previous;
        // The number of draws grows with the wordings: 80 for the two of topic 40, 400 for the ten
        // of topic 11. That makes it very unlikely that a wording stays unheard by chance.
        for (int i = 0; i < 40 * int(varied.size()); ++i) {
            const QString said = Said(topic);
            ASSERT_TRUE(varied.contains(said)) << said.toStdString();
            // Topics 11 and 111 share a slot: only a topic against itself is compared here.
            EXPECT_NE(said, previous);
            previous = said;
            seen.insert(said);
        }
        // Everything in the set is known to come from the varied wordings, so equal sizes mean
        // that each was heard.
        EXPECT_EQ(seen.size(), varied.size());
        // 111 lies beyond the slots; that topic keeps its last code in slot 11.
        const int slot = topic == 111 ? 11 : topic;
        EXPECT_GE(chatLines.LastSpeechCode[slot], 1);
        EXPECT_LE(chatLines.LastSpeechCode[slot], int(varied.size()));
    }
}

// With two wordings and no repeat allowed, the choice is forced: whichever comes first returns at
// every even step.
TEST_F(ChatLinesTest, TopicFortyAlternatesBetweenItsTwoWordings) {
    Mode(2);
    const QString first = Said(40);
    for (int i = 1; i < 10; ++i) {
        const QString next = Said(40);
        EXPECT_EQ(next == first, i % 2 == 0) << i;
    }
}

TEST_F(ChatLinesTest, TheTwoConfirmationTopicsShareOneSlot) {
    Mode(2);
    chatLines.LastSpeechCode[11] = 4;  // topic 111 last said "OK to finish?"
    for (int i = 0; i < 50; ++i) {
        // Set again on each turn, because the request below stores its own code in the slot.
        chatLines.LastSpeechCode[11] = 4;
        EXPECT_NE(Said(11), "May I carry on?");
    }
}

TEST_F(ChatLinesTest, EachEngineMarksTheStressedWords) {
    struct Case {
        int engine;
        const char* dealThis;  // topic 17, wording 4
        const char* playFirst;  // topic 19, wording 4, eleven cards
    };
    const Case cases[] = {
        {engineSapi5, "<emph>You </emph>deal <emph>this</emph>", "<emph>Play your first card"},
        {engineSapi4, "\\emp\\You deal \\emp\\this", "\\emp\\Play your first card"},
        {engineWinSpeech, "You deal this", "Play your first card"},
        {engineNone, "You deal this", "Play your first card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine);
        Mode(2, c.engine);
        // With eleven cards the player already holds the first card, so topic 19 says "Play your
        // first card" where the table, made for ten, has "Take your first card".
        game.PlayerHeld = 11;
        bool dealt = false, played = false;
        for (int i = 0; i < 200 && !(dealt && played); ++i) {
            // Once a line has been heard its topic is no longer requested; the loop ends early
            // when both have been.
            dealt = dealt || Said(17) == c.dealThis;
            played = played || Said(19) == c.playFirst;
        }
        EXPECT_TRUE(dealt);
        EXPECT_TRUE(played);
    }
}

TEST_F(ChatLinesTest, ThePlayersNameCarriesNoMarkupOfTheEngine) {
    Mode(1, engineSapi5);
    players.PlayerName = "A<b>&c";
    speech.CurrentSpeechSettings.SpeechModeType = 2;
    QSet<QString> seen;
    for (int i = 0; i < 100; ++i) seen.insert(Said(44));
    // The characters that would open a tag or an entity arrive escaped, so the engine speaks them
    // as part of the name.
    EXPECT_TRUE(seen.contains("I undercut you A&lt;b&gt;&amp;c"));
    Mode(2, engineSapi4);
    players.PlayerName = "Ann\\spd=1\\";
    seen.clear();
    for (int i = 0; i < 100; ++i) seen.insert(Said(47));
    // Each backslash of the name becomes a blank. The one at the end stays, because Said takes off
    // only the wording's own.
    EXPECT_TRUE(seen.contains("Well done Ann spd=1 "));
}

TEST_F(ChatLinesTest, ThePointsTextIsUsedOnceAndEmptiedByEveryRequest) {
    Mode(2);
    QSet<QString> seen;
    for (int i = 0; i < 60; ++i) {
        // Filled anew on each turn, since the request empties it whichever wording is drawn.
        sound.ChatPointsText = "25 points";
        seen.insert(Said(8));
        EXPECT_TRUE(sound.ChatPointsText.isEmpty());
    }
    EXPECT_TRUE(seen.contains("You won game  4 by 25 points"));
    sound.ChatPointsText = "25 points";
    // Even a topic that has nothing to say returns the closing blank and uses up the points text.
    EXPECT_EQ(GetRandomText(25), " ");  // a topic without wordings
    EXPECT_TRUE(sound.ChatPointsText.isEmpty());
}

TEST_F(ChatLinesTest, TheGreetingAndTheFarewellFollowTheHour) {
    struct Case {
        double at;  // seconds since midnight
        const char* greeting;
        const char* farewell;
    };
    // The times stand on both sides of each change. The greeting changes at 12:00 and 18:00, the
    // farewell at 16:00 and 20:00, so the two have to be checked separately.
    const Case cases[] = {
        {0, "Good morning ", "Have a nice day "},
        {11 * 3600 + 59 * 60, "Good morning ", "Have a nice day "},
        {12 * 3600, "Good afternoon ", "Have a nice day "},
        {15 * 3600 + 59 * 60, "Good afternoon ", "Have a nice day "},
        {16 * 3600, "Good afternoon ", "Have a pleasant evening "},
        {17 * 3600 + 59 * 60, "Good afternoon ", "Have a pleasant evening "},
        {18 * 3600, "Good evening ", "Have a pleasant evening "},
        {19 * 3600 + 59 * 60, "Good evening ", "Have a pleasant evening "},
        {20 * 3600, "Good evening ", "Goodnight "},
        {23 * 3600 + 59 * 60 + 59.9, "Good evening ", "Goodnight "},
    };
    for (const Case& c : cases) {
        // The time is copied into the clock, which therefore does not depend on the loop's
        // variable.
        SetSeedClock([at = c.at] { return at; });
        EXPECT_EQ(TimeOfDay(1), c.greeting) << c.at;
        EXPECT_EQ(TimeOfDay(2), c.farewell) << c.at;
    }
    // The greeting of topic 2 and the farewell of topic 12 at 9 in the morning.
    SetSeedClock([] { return 9 * 3600.0; });
    Mode(2);
    bool greeted = false, left = false;
    // Each line is one of several wordings, so both topics are drawn repeatedly until the wanted
    // ones have come up.
    for (int i = 0; i < 200 && !(greeted && left); ++i) {
        greeted = greeted || Said(2) == "Good morning Ann";
        left = left || Said(12) == "Have a nice day Ann";
    }
    EXPECT_TRUE(greeted);
    EXPECT_TRUE(left);
}

TEST_F(ChatLinesTest, ASlotOutOfRangeIsReportedAndGivesTheTerseWording) {
    Mode(2);
    // Code 0 is the position of the terse wording, so a caller still gets a usable line after the
    // error.
    EXPECT_EQ(GetRandomSpeechCode(61, 3), 0);
    // Stops the test here if nothing was reported, as front() on an empty list is undefined.
    ASSERT_EQ(UnhandledErrors().size(), 1u);
    EXPECT_EQ(UnhandledErrors().front().location, "Chatlines:GetRandomSpeechCode (61, 3)");
    // Without this the expected error would fail the check in TearDown.
    ClearUnhandledErrors();
}

}  // namespace
