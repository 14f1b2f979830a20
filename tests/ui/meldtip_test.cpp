// The tip over the meld mat: the right button held over a meld names the card under the pointer, beside the
// pointer, and says it once per card.
#include "game/cardcodes.h"
#include "game/moves/mouseactstate.h"
#include "media/sound.h"
#include "media/soundstate.h"
#include "media/speechstate.h"
#include "support/fixtures.h"
#include "table/cards/carddispstate.h"
#include "table/layoutstate.h"
#include "table/statusbarstate.h"
#include "windowfixture.h"

namespace {
class MeldTipTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Two melds: a set of kings and a run of clubs; columns 80 apart, cards 18 apart down a column.
        fx::SetMelds("KH KS KD | 5C 6C 7C 8C");
        carddisp.MeldSpacing = 80;
        carddisp.MeldRowStep = 18;
        // What is said is kept without an engine to say it.
        sound.WavePresent = true;
        speech.CurrentSpeechSettings.SpeechModeType = 2;
        speech.CurrentSpeechSettings.SpeechEngine = 0;
    }
    QWidget* Tip() const { return window->picTip; }
    // The name of card r (1 the top) of meld c.
    static QString Name(int c, int r) { return DescribeCard(game.MeldTable(c).Cards(r)); }
    static QString Said(int c, int r) { return QStringLiteral("0:") + Name(c, r); }
    // The text the tip is as wide as: the card's name with a blank either side.
    int TipWidthFor(int c, int r) const {
        return window->picTip->TextWidth(QLatin1Char(' ') + Name(c, r) + QLatin1Char(' ')) + 4;
    }
};

TEST_F(MeldTipTest, TheHeldRightButtonNamesTheCardUnderThePointerAndSaysEachOnce) {
    // On the second card of the kings (y 18..35 is its uncovered strip).
    Press(window->MeldArea, Qt::RightButton, 20, 25);
    ASSERT_TRUE(Tip()->isVisible());
    EXPECT_EQ(Name(1, 2), QStringLiteral("King of Spades"));
    EXPECT_EQ(Tip()->width(), TipWidthFor(1, 2));
    EXPECT_EQ(Tip()->y() + Tip()->height() + 1, window->MeldArea->y() + 25) << "the tip stands above the pointer";
    EXPECT_EQ(sound.spoken, QStringList{Said(1, 2)});

    // Down the column: the last card answers over its whole height; each new card is said once.
    Move(window->MeldArea, Qt::RightButton, 20, 45);
    Move(window->MeldArea, Qt::RightButton, 20, 100);
    EXPECT_EQ(Tip()->width(), TipWidthFor(1, 3));
    // Holding still over one card says nothing more, while the tip follows the pointer.
    const int left = Tip()->x();
    Move(window->MeldArea, Qt::RightButton, 30, 101);
    EXPECT_EQ(Tip()->x(), left + 10);
    EXPECT_EQ(sound.spoken, (QStringList{Said(1, 2), Said(1, 3)}));
    // Into the next column (its step, not the card's width, decides: 80 and beyond is the run).
    Move(window->MeldArea, Qt::RightButton, 85, 5);
    EXPECT_EQ(Tip()->width(), TipWidthFor(2, 1));
    // Off the cards: below the kings' last card the tip goes and the last name is forgotten.
    Move(window->MeldArea, Qt::RightButton, 20, 18 * 2 + layout.CardHeight + 5);
    EXPECT_FALSE(Tip()->isVisible());
    EXPECT_TRUE(mouseAct.lastMeldDescription.isEmpty());
    Move(window->MeldArea, Qt::RightButton, 20, 100);  // back on a card: said again
    EXPECT_TRUE(Tip()->isVisible());
    EXPECT_EQ(sound.spoken.mid(2), (QStringList{Said(2, 1), Said(1, 3)}));

    // The release hides the tip and leaves a single blank in the message field.
    Release(window->MeldArea, Qt::RightButton, 20, 100);
    EXPECT_FALSE(Tip()->isVisible());
    EXPECT_TRUE(mouseAct.lastMeldDescription.isEmpty());
    EXPECT_EQ(statusField.StatusMessage, QStringLiteral(" "));
}

TEST_F(MeldTipTest, EachNewNameStartsWithoutWaitingForTheNameStillBeingSaid) {
    speech.CurrentSpeechSettings.SpeechEngine = 3;
    int clockReads = 0;
    qint64 now = 0;
    SetSoundClock([&] {
        ++clockReads;
        return now += 700;
    });
    // The line said before never reports its end: a wait for quiet would last its four seconds.
    const auto stillSpeaking = [] {
        sound.CurrentSoundKind = kindSapi5;
        speech.Sapi5Speaking = true;
    };
    Press(window->MeldArea, Qt::RightButton, 20, 25);
    stillSpeaking();
    Move(window->MeldArea, Qt::RightButton, 20, 45);
    stillSpeaking();
    Move(window->MeldArea, Qt::RightButton, 85, 5);
    EXPECT_EQ(sound.spoken, (QStringList{Said(1, 2), Said(1, 3), Said(2, 1)}));
    EXPECT_EQ(clockReads, 0) << "a move waited for the speech in progress";
    EXPECT_FALSE(sound.SoundSuppressed);
    Release(window->MeldArea, Qt::RightButton, 85, 5);
    SetSoundClock(nullptr);
}

TEST_F(MeldTipTest, NoCardNoTip) {
    // Right of the last column's card, and a mat without melds.
    Press(window->MeldArea, Qt::RightButton, 80 + layout.CardWidth + 3, 10);
    EXPECT_FALSE(Tip()->isVisible());
    Release(window->MeldArea, Qt::RightButton, 80 + layout.CardWidth + 3, 10);
    fx::SetMelds("");
    Press(window->MeldArea, Qt::RightButton, 10, 10);
    EXPECT_FALSE(Tip()->isVisible());
    Release(window->MeldArea, Qt::RightButton, 10, 10);  // no button stays held for the next case
    EXPECT_TRUE(sound.spoken.isEmpty());
}
}  // namespace
