// The link's waits on the test clock: resending against a silent peer, the give-up after about a minute, the
// repeated receipt, a nested wait that leaves the outer one's schedule alone, the reminder of the wait for "AK".
#include <gtest/gtest.h>

#include <QTimer>

#include "game/gamestate.h"
#include "game/moves/tableinputstate.h"
#include "platform/errors.h"
#include "rawpeer.h"

namespace {
QString Q(const char* s) { return QString::fromLatin1(s); }

struct Waits : ::testing::Test {
    void SetUp() override {
        SetMsClock([this] { return now += 1; });
        SetMessageResponder([this](const MessageRequest& r) {
            shown.push_back(r);
            shownAt.push_back(now);
            if (answers.empty()) return 1;
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    }
    void TearDown() override { SetMsClock({}); }
    // Records when each packet reaches the peer.
    void Clock(RawPeer& peer) {
        peer.answer = [this](RawPeer& p) {
            for (qsizetype end; (end = p.received.indexOf(Q("\r\n"))) >= 0;) {
                arrivals.push_back({p.received.left(end), now});
                p.received = p.received.mid(end + 2);
            }
        };
    }
    qint64 now = 0;
    std::vector<MessageRequest> shown;
    std::vector<qint64> shownAt;
    std::vector<int> answers;
    std::vector<std::pair<QString, qint64>> arrivals;
};

const QString kTimedOut = Q("Your opponent's computer has not responded\r\nto repeated attempts to verify the connection\r\n"
                            "during the past 60 seconds.\r\n\r\nYou are no longer online.");
}  // namespace

TEST_F(Waits, TheIntervalFollowsTheRoundTrip) {
    const std::pair<int, std::pair<int, int>> table[] = {{0, {400, 150}}, {350, {700, 85}}, {900, {1000, 60}}};
    for (const auto& [rtt, expected] : table) {
        onlineLink.RoundTripMs = rtt;
        EXPECT_EQ(IPResendInterval(), expected.first) << rtt;
        EXPECT_EQ(IPResendTries(), expected.second) << rtt;
    }
}

TEST_F(Waits, ASilentPeerGetsEveryResendAndTheLinkGivesUpAfterAMinute) {
    for (int rtt : {0, 900}) {
        RawPeer peer(4);
        Clock(peer);
        arrivals.clear();
        shown.clear();
        shownAt.clear();
        onlineLink.RoundTripMs = rtt;
        const int interval = IPResendInterval();
        const int tries = IPResendTries();
        const qint64 start = now;
        EXPECT_FALSE(onlineLink.AwaitingReceipt);
        IPSend(Q("OR"), Q("3C#4D"));
        // Every copy, then the give-up's leaving.
        RawPeer::Pump([&] { return arrivals.size() >= static_cast<size_t>(tries) + 1; });
        ASSERT_EQ(arrivals.size(), static_cast<size_t>(tries) + 1) << rtt;
        EXPECT_EQ(arrivals.back().first, Q("~K2/2%EX=OK"));
        arrivals.pop_back();
        for (size_t i = 0; i < arrivals.size(); ++i) {
            EXPECT_EQ(arrivals[i].first, Q("~K2/1%OR=3C#4D")) << i;  // the same digit every time
            const qint64 due = i == 0 ? 0 : 2 * interval + static_cast<qint64>(i) * interval;
            EXPECT_NEAR(static_cast<double>(arrivals[i].second - start), static_cast<double>(due), 30.0) << rtt << " " << i;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, Q("Connection Timed Out"));
        EXPECT_EQ(shown[0].text, kTimedOut);
        EXPECT_NEAR(static_cast<double>(shownAt[0] - start), 2.0 * interval + (tries - 1) * interval, 30.0);
        EXPECT_FALSE(onlineLink.OnlineGame);
        EXPECT_EQ(onlineLink.ReceiptWaitCount, 0);
    }
}

TEST_F(Waits, AReceiptInTheFirstTwoIntervalsEndsTheWaitWithoutAResend) {
    RawPeer peer(4);
    peer.AnswerLevel4();
    const qint64 start = now;
    IPSend(Q("OR"), Q("3C"));
    EXPECT_LT(now - start, 800);
    RawPeer::Pump([&] { return peer.log.size() >= 2; });
    EXPECT_EQ(peer.log, (QStringList{Q("~K2/1%OR=3C"), Q("~K2/1%xZ=1")}));
    EXPECT_GT(onlineLink.RoundTripMs, 0);
    EXPECT_EQ(onlineLink.MinRoundTripMs, onlineLink.RoundTripMs);
    EXPECT_EQ(onlineLink.DataSentTick, 0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(Waits, AReceiptNeverConfirmedIsRepeatedUntilTheGiveUp) {
    RawPeer peer(4);
    Clock(peer);
    const qint64 start = now;
    peer.Send(Q("~K2/1%MA=TRUE\r\n"));
    RawPeer::Pump([&] { return !shown.empty() && arrivals.size() >= 151; });
    // Every repeat, then the give-up's leaving.
    ASSERT_EQ(arrivals.size(), 151u);
    EXPECT_EQ(arrivals.back().first, Q("~K2/1%EX=OK"));
    arrivals.pop_back();
    for (const auto& [packet, at] : arrivals) EXPECT_EQ(packet, Q("~K2/1%xR=1"));
    EXPECT_NEAR(static_cast<double>(arrivals[1].second - arrivals[0].second), 1200.0, 30.0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, Q("Connection Timed Out"));
    EXPECT_NEAR(static_cast<double>(shownAt[0] - start), 60400.0, 60.0);
    EXPECT_EQ(onlineLink.ConfirmWaitCount, 0);
}

TEST_F(Waits, AWaitNestedInAnotherLeavesTheOuterOnesScheduleAlone) {
    // The peer never receipts the move; after the third copy it sends a packet of its own and confirms that
    // packet's receipt only after five repeats, so a confirmation wait runs inside the receipt wait.
    RawPeer peer(4);
    int moves = 0, receipts = 0;
    std::vector<qint64> copies;
    peer.answer = [&](RawPeer& p) {
        for (qsizetype end; (end = p.received.indexOf(Q("\r\n"))) >= 0;) {
            const QString packet = p.received.left(end);
            p.received = p.received.mid(end + 2);
            if (packet.contains(Q("%OR="))) {
                copies.push_back(now);
                if (++moves == 3) p.Send(Q("~K2/1%MA=TRUE\r\n"));
            } else if (packet.contains(Q("%xR=")) && ++receipts == 6) {
                p.Send(Q("~K2/1%xZ=1\r\n"));
            }
        }
    };
    bool peerWaiting = false;  // as the give-up comes: the tear-down after it resets the link
    SetMessageResponder([&](const MessageRequest& r) {
        shown.push_back(r);
        shownAt.push_back(now);
        peerWaiting = onlineLink.PeerWaitingForMove;
        return 1;
    });
    const qint64 start = now;
    IPSend(Q("OR"), Q("3C"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(peerWaiting);  // the nested packet was handled
    EXPECT_EQ(receipts, 6);
    // The give-up comes when the receipt wait's own minute is over, however long the nested wait took.
    EXPECT_NEAR(static_cast<double>(shownAt[0] - start), 60400.0, 60.0);
    // After the nested wait one copy goes at once and the rest are back on the outer wait's own grid.
    int offGrid = 0;
    for (size_t i = 1; i < copies.size(); ++i) {
        const qint64 offset = (copies[i] - start - 800) % 400;
        if (offset > 30 && offset < 370) ++offGrid;
    }
    EXPECT_LE(offGrid, 1);
    EXPECT_GT(copies.size(), 140u);
}

TEST_F(Waits, TheWaitForAnAcknowledgementRemindsEveryFifteenSeconds) {
    for (const char* last : {"OR", "DF"}) {
        RawPeer peer(1);
        shown.clear();
        shownAt.clear();
        answers = {1, 2};  // Remind, then Wait
        IPSend(Q(last), Q("0.5"));
        EXPECT_TRUE(onlineLink.AwaitingReply);
        peer.Take();
        // Once "Wait" was chosen no box comes again; the peer's answer, a minute on the test clock later, ends the
        // wait (on the clock the wait reads, not on real time, which a loaded machine stretches).
        const qint64 sent = now;
        QTimer answer;
        answer.callOnTimeout([&] {
            if (now - sent < 60000) return;
            answer.stop();
            peer.Send(Q("~K2/AK=OK"));
        });
        answer.start(0);
        EXPECT_TRUE(IPSend(Q("MA"), Q("TRUE")));
        RawPeer::Pump([&] { return peer.received.contains(Q("MA")); });
        EXPECT_EQ(peer.Take(), Q("~K2/MA=TRUE"));
        ASSERT_EQ(shown.size(), 2u) << last;
        const QString body = Q("No response has been received in the last 15 seconds.\r\n\r\nYou can be reminded in another 15 "
                               "seconds,\r\nwait indefinitely, or disconnect.");
        const QString first = QString::fromLatin1(last) == QLatin1String("DF")
                                  ? Q("Waiting for opponent to acknowledge start of game.\r\n\r\n")
                                  : QString();
        EXPECT_EQ(shown[0].text, first + body);
        EXPECT_EQ(shown[1].text, body);
        EXPECT_EQ(shown[0].title, Q("Waiting For Remote Opponent"));
        EXPECT_EQ(shown[0].captions.mid(0, 3), (QStringList{Q("Remind"), Q("Wait"), Q("Disconnect")}));
        EXPECT_NEAR(static_cast<double>(shownAt[1] - shownAt[0]), 15000.0, 30.0);
    }
}

TEST_F(Waits, DisconnectInTheReminderEndsTheLink) {
    RawPeer peer(1);
    answers = {3};
    IPSend(Q("OR"), Q("3C"));
    EXPECT_FALSE(IPSend(Q("MA"), Q("TRUE")));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(onlineLink.OnlineGame);
}

TEST_F(Waits, AChatLineOrAnExitGoesWithoutWaitingForTheAcknowledgement) {
    RawPeer peer(1);
    IPSend(Q("OR"), Q("3C"));
    EXPECT_TRUE(IPSend(Q("CV"), Q("hi")));
    EXPECT_TRUE(IPSend(Q("EX"), Q("OK")));
    RawPeer::Pump([&] { return peer.received.contains(Q("EX")); });
    EXPECT_EQ(peer.Take(), Q("~K2/OR=3C~K2/CV=hi~K2/EX=OK"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(Waits, TheTimedWaitEndsOnItsModesEvent) {
    RawPeer peer(1);
    qint64 start = now;
    IPWaitAMoment(0, 700);
    EXPECT_GE(now - start, 700);
    onlineLink.PeerWaitingForMove = true;
    start = now;
    IPWaitAMoment(3, 500);
    EXPECT_LT(now - start, 50);
    onlineLink.PeerWaitingForMove = false;
    onlineLink.OnlineGame = false;
    start = now;
    IPWaitAMoment(0, 5000);
    EXPECT_LT(now - start, 50);
}

TEST_F(Waits, APeerThatStallsAtADealsMeetingIsGivenUpWithOneNotice) {
    // The guest's side of the meeting after a deal: the host's "Dp" comes, and then nothing; the wait for its
    // receipt's confirmation gives up. The leaving waits for the deal's end, whose own "Dp" still goes: the
    // player hears of the lost link once, and no second minute is spent waiting on it.
    RawPeer peer(4);
    Clock(peer);
    onlineLink.OnlineSide = 2;
    tableInput.MouseInhibited = true;  // the deal is an action: the leaving waits for its end
    game.PlayStatus = psDealing;
    peer.Send(Q("~K2/1%Dp=0\r\n"));
    const qint64 start = now;
    while (!onlineLink.PeerDealDone)
        if (DoIPActionsAndDropPending()) break;
    if (onlineLink.PeerDealDone) IPSend(Q("Dp"), Q("0"));
    const qint64 waited = now - start;
    ClearMustWait();  // the deal's end
    int timedOut = 0;
    for (const MessageRequest& r : shown) timedOut += r.title == Q("Connection Timed Out");
    EXPECT_EQ(timedOut, 1);
    EXPECT_LT(waited, 62000);  // the first wait's minute, and no second one
    EXPECT_FALSE(onlineLink.OnlineGame);
    EXPECT_EQ(GameSocket().State(), sckClosed);
    RawPeer::Pump([&] { return !arrivals.empty() && arrivals.back().first.contains(Q("%EX=")); });
    int exits = 0;
    for (const auto& [packet, at] : arrivals) exits += packet.contains(Q("%EX="));
    EXPECT_EQ(exits, 1);
    tableInput.MouseInhibited = false;
}

TEST_F(Waits, ALinkTornDownInASendsWaitAwaitsNothingOfThatPacketAfterwards) {
    // The player left while the move went (the leaving waited for the sending action): the move's receipt wait
    // completes the drop, and the link after it waits for no acknowledgement of that move.
    RawPeer peer(4);
    Clock(peer);
    tableInput.MouseInhibited = true;
    game.PlayStatus = psHoldsExtra;
    onlineLink.DropPending = 1;
    IPSend(Q("OR"), Q("3C"));
    EXPECT_FALSE(onlineLink.OnlineGame);
    EXPECT_EQ(onlineLink.LinkLevel, 0);
    EXPECT_FALSE(onlineLink.AwaitingReply);
    EXPECT_TRUE(onlineLink.LastSentCode.isEmpty());
    tableInput.MouseInhibited = false;
}
