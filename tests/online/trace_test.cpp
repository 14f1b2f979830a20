// Developer mode: the link trace, and the drop of every fifteenth arrival at level 4 that the resending makes
// good, between two real copies of the link.
#include <gtest/gtest.h>

#include <QProcess>

#include "platform/errors.h"
#include "rawpeer.h"
#include "shell/entrystate.h"
#include "support/fastclock.h"

namespace {
QString Q(const char* s) { return QString::fromLatin1(s); }

// Turns developer mode on for one test at a time and answers each message box with 1, keeping its
// title so that a test can show that no box came up.
struct DevMode : ::testing::Test {
    void SetUp() override {
        shell.DevMode = true;
        SetMessageResponder([this](const MessageRequest& r) {
            boxes.push_back(r.title);
            return 1;
        });
    }
    // The shell state outlives the fixture: left on, the flag would make later tests record and
    // drop packets too.
    void TearDown() override { shell.DevMode = false; }
    QStringList boxes;
};
}  // namespace

// Twenty rounds bring more than fifteen arrivals, so a drop that ignored the mode would show up
// here.
TEST(LinkTrace, WithoutDeveloperModeNothingIsRecordedOrDropped) {
    RawPeer peer(4);
    peer.AnswerLevel4();
    for (int i = 0; i < 20; ++i) {
        // Emptied first, or the wait below would end at once on the previous round's move.
        onlineLink.ReceivedMoveText.clear();
        EXPECT_TRUE(IPSend(Q("OR"), Q("3C")));
        peer.Send(Q("~K2/") + QString::number(IPNextPacketSeq(onlineLink.InPacketSeq)) + Q("%OR=5D\r\n"));
        ASSERT_TRUE(RawPeer::Pump([] { return !onlineLink.ReceivedMoveText.isEmpty(); })) << i;
    }
    EXPECT_EQ(CommStackString(30), QString());
    EXPECT_EQ(onlineLink.ArrivalCounter, 0);
}

TEST_F(DevMode, AnExchangeAtLevelFourReadsAsItHappened) {
    RawPeer peer(4);
    peer.AnswerLevel4();
    EXPECT_TRUE(IPSend(Q("OR"), Q("3C#4D")));
    peer.Send(Q("~K2/1%MA=TRUE\r\n"));
    // Waits for the confirmation as well as the packet; otherwise the last trace line could be
    // read before its "Received confirmation" was added.
    ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.PeerWaitingForMove && !onlineLink.AwaitingConfirm; }));
    EXPECT_EQ(CommStackString(30), Q("Out:(1):OR=3C#4D\r\n       Received receipt for 1.  Sent confirmation\r\n"
                                     "In:(1):MA=TRUE\r\n       Sent receipt for 1.  Received confirmation"));
}

TEST_F(DevMode, TheSamePacketTwiceInARowIsOneLine) {
    AddToCommStack(Q("Out:"), Q("1"), Q("MA"), Q("TRUE"));
    AddToCommStack(Q("Out:"), Q("1"), Q("MA"), Q("TRUE"));
    EXPECT_EQ(CommStackString(30), Q("Out:(1):MA=TRUE (x2)"));
    for (int i = 0; i < 40000; ++i) AddToCommStack(Q("Out:"), Q("1"), Q("MA"), Q("TRUE"));
    // 40002 identical packets have gone in by now, yet they still share one entry and its count
    // stops at 32767.
    EXPECT_EQ(onlineLink.LinkTrace[1].repeats, 32767);  // counts no further, and never reports
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(DevMode, ThirtyOneDistinctPacketsLeaveTheFirstOut) {
    for (int i = 1; i <= 31; ++i) AddToCommStack(Q("In:"), Q("1"), Q("CV"), QString::number(i));
    const QString text = CommStackString(30);
    // The line end belongs to the search: a bare "CV=1" would also match "CV=10" to "CV=19".
    EXPECT_FALSE(text.contains(Q("CV=1\r\n")));
    EXPECT_TRUE(text.startsWith(Q("In:(1):CV=2\r\n")));
    EXPECT_TRUE(text.endsWith(Q("In:(1):CV=31")));
}

TEST_F(DevMode, ATraceNeverBeginsWithAReceiptAndLongMovesWrapAtTheirMarks) {
    // This receipt and confirmation belong to packet 4, whose own line is not in the trace, so
    // neither appears in the expected text.
    AddToCommStack(Q("Out:"), Q("4"), Q("xR"), Q("4"));
    AddToCommStack(Q("In:"), Q("4"), Q("xZ"), Q("4"));
    // Breaks fall just before a "#": 10 + 1 + 34 gives a first piece of 45 characters, "#" and 43
    // C's a second of 44, and "#DD" is left over.
    const QString move = QString(10, QLatin1Char('A')) + Q("#") + QString(34, QLatin1Char('B')) + Q("#") +
                         QString(43, QLatin1Char('C')) + Q("#DD");
    AddToCommStack(Q("Out:"), Q("5"), Q("OR"), move);
    AddToCommStack(Q("In:"), Q("5"), Q("xR"), Q("5"));
    AddToCommStack(Q("Out:"), Q("5"), Q("xZ"), Q("0"));
    AddToCommStack(Q("In:"), Q("6"), Q("MA"), Q("TRUE"));
    const QString wrap = Q("\r\n") + QString(18, QLatin1Char(' '));
    EXPECT_EQ(CommStackString(30), Q("Out:(5):OR=") + move.left(45) + wrap + move.mid(45, 44) + wrap + Q("#DD") +
                                       Q("\r\n       Received receipt for 5.  Sent confirmation\r\nIn:(6):MA=TRUE"));
}

// A dropped move gets no receipt and so no confirmation, which makes it one arrival instead of
// two: 7 x 2 + 1 = 15 at move 8, then 7 x 2 + 1 more = 30 at move 16.
TEST_F(DevMode, EveryFifteenthArrivalAtLevelFourIsLost) {
    RawPeer peer(4);
    peer.AnswerLevel4();
    QList<int> lost;
    for (int i = 1; i <= 16; ++i) {
        onlineLink.ReceivedMoveText.clear();
        // Worked out from the link's own last incoming number each round, so the peer stays in
        // step after a loss.
        const QString digit = QString::number(IPNextPacketSeq(onlineLink.InPacketSeq));
        const int droppedBefore = onlineLink.DroppedArrivals;
        peer.Send(Q("~K2/") + digit + Q("%OR=m") + QString::number(i) + Q("\r\n"));
        // The peer never resends: a move whose packet was dropped is lost for good.
        ASSERT_TRUE(RawPeer::Pump([&] {
            return !onlineLink.ReceivedMoveText.isEmpty() || onlineLink.DroppedArrivals > droppedBefore;
        })) << i;
        if (onlineLink.ReceivedMoveText.isEmpty()) lost << i;
    }
    // Each move is two arrivals (the move, then the confirmation of its receipt): the 15th and the 30th arrival
    // are the 8th and the 16th move.
    EXPECT_EQ(lost, (QList<int>{8, 16}));
    EXPECT_EQ(onlineLink.DroppedArrivals, 2);
    EXPECT_TRUE(boxes.isEmpty());
}

// The other copy sends each move back, so a matching text proves delivery in both directions
// despite the drops.
TEST_F(DevMode, TwoCopiesThatBothDropArrivalsStillDeliverEveryMove) {
    SetMsClock(FastTestClock());
    fx::ChildProgram other;
    other.ForwardOutput();
    ASSERT_TRUE(StartLinkPeer(other, {Q("--devmode"), Q("--fast-clock")}));
    QStringList back;
    for (int i = 1; i <= 30; ++i) {
        const QString move = Q("3C#") + QString::number(i);
        ASSERT_TRUE(IPSend(Q("OR"), move)) << i;
        // Also stops when the link goes down; the text is then empty and the comparison below
        // fails instead of the loop waiting on.
        ASSERT_TRUE(RawPeer::Pump([] { return !onlineLink.ReceivedMoveText.isEmpty() || !onlineLink.OnlineGame; })) << i;
        // Taking the text out also clears it, so the next round waits for its own move.
        back << std::exchange(onlineLink.ReceivedMoveText, QString());
        ASSERT_EQ(back.last(), move);
    }
    EXPECT_GT(onlineLink.DroppedArrivals, 0);
    EXPECT_TRUE(boxes.isEmpty());  // nothing told during the moves (the other copy's end below is)
    IPSend(Q("OR"), Q("END"));
    EXPECT_TRUE(other.EndsInOrder(0));
    EXPECT_TRUE(UnhandledErrors().empty());
    IPReset();
    // The clock is shared by later tests, so the default is put back once the link has been reset.
    SetMsClock({});
}
