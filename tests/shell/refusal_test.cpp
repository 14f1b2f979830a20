#include <gtest/gtest.h>

#include "game/ai/autoplaystate.h"
#include "game/gamestate.h"
#include "game/moves/movesstate.h"
#include "media/soundstate.h"
#include "media/speechstate.h"
#include "prefs/dialog/configstate.h"
#include "prefs/prefsstate.h"
#include "shell/message.h"
#include "shell/messagehooks.h"
#include "shell/programstate.h"
#include "table/statusbarstate.h"
#include "media/speech.h"

namespace {
class RefusalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        messageHooks = {};
        prefs.DisplayErrorBox = false;
        prefs.NoBell = false;
        SetMessageResponder([this](const MessageRequest& r) {
            boxes.push_back(r);
            return answer;
        });
    }
    void TearDown() override {
        SetMessageResponder({});
        prefs.DisplayErrorBox = false;
        ResetProgramState();
    }
    std::vector<MessageRequest> boxes;
    int answer = 1;
};
}  // namespace

TEST_F(RefusalTest, EveryNumberHasItsShownAndSpokenText) {
    struct Row {
        int n;
        const char* shown;
        const char* spoken;
    } rows[] = {
        {1, "Wait for your turn.", "Wait for your turn."},
        {2, "Discard to end your turn.", "You must discard."},
        {3, "There are no more cards.", "There are no more cards."},
        {4, "", "Dee select cards first."},
        {5, "", "Take a card."},
        {6, "Select cards for melding first.", "Select cards first."},
        {7, "Complete unfinished meld first.", "Unfinished meld."},
        {8, "Take a card to start your turn.", "Take a card."},
        {9, "You must discard your last card.", "You must discard."},
        {10, "You haven't taken a card yet.", "Take a card."},
        {11, "Deselect cards before discarding.", "Dee select cards first."},
        {12, "Cannot select more than thirteen cards.", "Too many cards."},
        {13, "You must have a discardable card.", "You must discard."},
        {14, "", "In valid meld."},
        {141, "These cards cannot meld together.", ""},
        {142, "Selected card doesn't fit meld.", ""},
        {143, "Selected cards do not fit meld.", ""},
        {144, "Stock card cannot fit meld.", ""},
        {145, "That discard does not fit with the meld.", ""},
        {15, "Cannot discard the card you just took.", "Discard another."},
        {16, "You must meld this card (or \"undo\").", "You must meld this card."},
        {17, "Nothing to undo.", "Nothing to undo."},
        {18, "Double-click right button to discard.", "I have knocked."},
        {19, "Cannot meld until you have been \"born\".", "I have knocked."},
        {20, "Too many points left in hand.", "Too many points."},
        {21, "You can't layoff on opponent's Gin.", "I played a jin."},
        {22, "Double click right button to discard", "Double click right button to discard"},
        {23, "Cannot knock. Undo meld before hint", "Cannot knock. Undo meld before hint"},
        {24, "You must take the discard", "You must take the discard"},
        {25, "Insufficient cards for new meld", "Not enough cards for new meld"},
        {26, "You must start by discarding.", "You must discard."},
        {30, "Ambiguous target meld.", "Ambiguous target"},
        {27, "", ""},
        {0, "", ""},
        {-1, "", ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(RefusalText(r.n), QString::fromUtf8(r.shown)) << r.n;
        EXPECT_EQ(ErrorSpeak(r.n), QString::fromUtf8(r.spoken)) << r.n;
    }
    game.MeldCount = 2;
    game.Knocker = SeatOpponent;
    EXPECT_EQ(RefusalText(2), "Opponent has knocked.");
    EXPECT_EQ(ErrorSpeak(2), "I have knocked.");
    game.Knocker = SeatPlayer;
    EXPECT_EQ(RefusalText(2), "Discard to end your turn.");
}

TEST_F(RefusalTest, FourteenIsRefinedInPlace) {
    struct Case {
        bool candidate;
        int hilited;
        int refined;
    } cases[] = {{true, 1, 141}, {false, 1, 142}, {false, 3, 143}, {false, 0, 143}};
    for (const Case& c : cases) {
        moves.MeldCandidate = c.candidate;
        game.HiliteCount = c.hilited;
        int n = 14;
        ErrorMessage(n);
        EXPECT_EQ(n, c.refined);
        EXPECT_EQ(message.LastErrorCode, c.refined);
        EXPECT_EQ(statusField.StatusMessage, RefusalText(c.refined));
    }
}

TEST_F(RefusalTest, BellRingsOnlyForANewNumberAndNeverInSpeechMode) {
    ErrorMessage(6);
    ErrorMessage(6);
    EXPECT_EQ(sound.bellsRung, 1);
    ErrorMessage(7);
    EXPECT_EQ(sound.bellsRung, 2);
    // 14 is stored refined, so it rings every time.
    ErrorMessage(14);
    ErrorMessage(14);
    EXPECT_EQ(sound.bellsRung, 4);
    // A clear resets the memory: the same refusal rings again.
    ErrorMessage(0);
    ErrorMessage(7);
    EXPECT_EQ(sound.bellsRung, 5);

    // Speech on with an engine of this machine: the refusal is spoken instead of the bell.
    speech.CurrentSpeechSettings.SpeechModeType = 1;
    speech.CurrentSpeechSettings.SpeechEngine = engineWinSpeech;
    speech.EnginePresent[engineWinSpeech] = true;
    sound.WavePresent = true;
    ErrorMessage(8);
    EXPECT_EQ(sound.bellsRung, 5);
    EXPECT_EQ(sound.spoken.last(), "0:Take a card.");
    ErrorMessage(14);
    EXPECT_EQ(sound.spoken.last(), "0:In valid meld.");  // heard as passed, before refinement
    const qsizetype heard = sound.spoken.size();
    ErrorMessage(144);
    EXPECT_EQ(sound.spoken.size(), heard);  // no spoken text
    EXPECT_EQ(sound.bellsRung, 5);
}

TEST_F(RefusalTest, StatusBarShowsTheTextUntilTheClear) {
    game.StatusCode = 4;
    game.RoundIdle = false;
    ErrorMessage(9);
    ASSERT_EQ(statusbar.drawnMessages.size(), 1);
    EXPECT_EQ(statusbar.drawnMessages[0], "You must discard your last card.");
    EXPECT_EQ(statusField.StatusMessage, "You must discard your last card.");
    // 4, 5 and unknown numbers show the text already there again.
    ErrorMessage(4);
    ErrorMessage(99);
    EXPECT_EQ(statusbar.drawnMessages.last(), "You must discard your last card.");
    EXPECT_TRUE(boxes.empty());
    statusbar.drawnFields.clear();
    ErrorMessage(0);
    EXPECT_EQ(statusbar.drawnFields, QList<int>({10}));  // the status text is written again
    EXPECT_TRUE(statusField.StatusMessage.isEmpty());
    EXPECT_EQ(message.LastErrorCode, 0);
}

TEST_F(RefusalTest, ClearDuringASpokenCommandOrWithPreferencesOpen) {
    ErrorMessage(17);
    speech.SpeechActionActive = true;
    ErrorMessage(0);
    EXPECT_EQ(statusField.StatusMessage, "Nothing to undo.");
    EXPECT_EQ(message.LastErrorCode, 0);
    speech.SpeechActionActive = false;
    statusbar.drawnFields.clear();
    config.visible = true;
    ErrorMessage(0);
    config.visible = false;
    EXPECT_TRUE(statusField.StatusMessage.isEmpty());
    EXPECT_TRUE(statusbar.drawnFields.isEmpty());  // not rewritten
}

TEST_F(RefusalTest, BoxModeAsksWithAssistAndLeavesNoStatusText) {
    prefs.DisplayErrorBox = true;
    int wizard = 0;
    int redrawn = -1;
    messageHooks.showWizard = [&] { ++wizard; };
    messageHooks.updatePlayer = [&](int slot) { redrawn = slot; };
    moves.LastActionKind = 3;
    moves.LastActionSlot = 4;
    answer = 2;
    ErrorMessage(8);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "You Can't Do That");
    EXPECT_EQ(boxes[0].text, "Take a card to start your turn.");
    EXPECT_EQ(boxes[0].captions, QStringList({"OK", "Assist", "", ""}));
    EXPECT_EQ(boxes[0].style, 2);
    EXPECT_EQ(boxes[0].defaultButton, 1);
    EXPECT_EQ(wizard, 1);
    EXPECT_EQ(redrawn, 4);
    EXPECT_TRUE(statusField.StatusMessage.isEmpty());
    EXPECT_TRUE(statusbar.drawnFields.isEmpty());
    // 1 has no Assist button.
    ErrorMessage(1);
    EXPECT_EQ(boxes[1].captions, QStringList({"OK", "", "", ""}));
    EXPECT_EQ(wizard, 1);
}

TEST_F(RefusalTest, DoublingNoticeIsShownOrOnlySpokenDuringAutomaticPlay) {
    WarnHollyDouble();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Scores will be doubled for\nthe remainder of this game.");
    EXPECT_EQ(boxes[0].title, "Hollywood Doubling");
    EXPECT_EQ(boxes[0].style, 1);
    EXPECT_TRUE(game.DoublingAnnounced);
    EXPECT_TRUE(sound.SpeechText.isEmpty());

    game.DoublingAnnounced = false;
    autoPlay.AutoPlayActive = true;
    speech.CurrentSpeechSettings.SpeechModeType = 1;
    sound.WavePresent = true;
    WarnHollyDouble();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(sound.spoken.last(), "0:Score dub ling is active");
    EXPECT_TRUE(game.DoublingAnnounced);
}
