// The game link's packets on a real socket: the bytes at every level, sequence digits and receipts, duplicates,
// framing across every split of the stream, several packets in one read, reset, close and listen.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTcpServer>
#include <QTimer>

#include "game/ai/autoplaystate.h"
#include "game/gamestate.h"
#include "online/linkpacket.h"
#include "platform/errors.h"
#include "rawpeer.h"

namespace {
// The terminator written at levels 3 and 4; packets below level 3 end without one.
const QString crlf = QStringLiteral("\r\n");
QString Q(const char* s) { return QString::fromLatin1(s); }

// Answers each message box with 1 and keeps its request, so a test can check which boxes came up.
// The responder captures this object, so tests declare it before their RawPeer: the peer is then
// torn down first, while the record still exists.
struct Boxes {
    Boxes() {
        SetMessageResponder([this](const MessageRequest& r) {
            shown.push_back(r);
            return 1;
        });
    }
    std::vector<MessageRequest> shown;
};

// One send and the exact text it must put on the wire at the given level.
struct SentBytes {
    int level;
    const char* code;
    const char* data;
    const char* wire;
};
}  // namespace

// The rows show how the form grows: levels 0 and 1 write marker, code and data; level 2 adds a
// sequence digit and a percent sign; level 3 adds the terminator. Level 4 writes the same bytes as
// level 3 but also runs the receipt exchange. A new peer for each row makes the digit start at 1
// again.
TEST(LinkPackets, EveryLevelWritesItsOwnForm) {
    const SentBytes cases[] = {
        {0, "MA", "TRUE", "~K2/MA=TRUE"},
        {1, "OR", "3C#4D", "~K2/OR=3C#4D"},
        {0, "xL", "4%ann%", "~K2/xL=4%ann%"},
        {2, "MA", "TRUE", "~K2/1%MA=TRUE"},
        {2, "EX", "OK", "~K2/1%EX=OK"},
        {3, "MA", "FALSE", "~K2/1%MA=FALSE\r\n"},
        {3, "OR", "", "~K2/1%OR=\r\n"},
        {4, "LS", "TRUE", "~K2/1%LS=TRUE\r\n"},
    };
    for (const SentBytes& c : cases) {
        Boxes boxes;
        RawPeer peer(c.level);
        if (c.level == 4) peer.AnswerLevel4();
        EXPECT_TRUE(IPSend(Q(c.code), Q(c.data))) << c.wire;
        if (c.level == 4) {
            EXPECT_TRUE(RawPeer::Pump([&] { return peer.log.size() >= 2; }));
            // The log holds packets without their terminator, so the two characters are cut from
            // the expected text. After the peer's receipt a confirmation must follow:
            // "~K2/1%LS=TRUE" and then "~K2/1%xZ=1", with the same digit.
            EXPECT_EQ(peer.log.join(QStringLiteral("|")), QString::fromLatin1(c.wire).chopped(2) + Q("|~K2/1%xZ=1"));
            EXPECT_FALSE(onlineLink.AwaitingReceipt);
        } else {
            EXPECT_TRUE(peer.Answers(Q(c.wire))) << c.wire;
        }
        EXPECT_EQ(onlineLink.LastSentCode, Q(c.code));
        EXPECT_TRUE(boxes.shown.empty());
    }
}

// IPSend returns true although nothing is written, so its result alone does not prove that bytes
// left. The skipped packet must not use up a digit either, or the peer would see a gap at the next
// real one.
TEST(LinkPackets, AnAcknowledgementIsNeverWrittenFromLevelTwo) {
    RawPeer peer(2);
    EXPECT_TRUE(IPSend(Q("AK"), Q("OK")));
    EXPECT_TRUE(peer.Answers(QString()));
    EXPECT_EQ(onlineLink.OutPacketSeq, 0);
}

TEST(LinkPackets, DigitsRunOneToNineAndTheFirstIsOne) {
    RawPeer peer(3);
    for (int i = 0; i < 10; ++i) IPSend(Q("MA"), Q("TRUE"));
    QString expected;
    // Ten sends give 1 to 9 and then 1 again. Zero is skipped when the digits wrap; it is the
    // counter's value before the first send.
    for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9, 1}) expected += Q("~K2/") + QString::number(d) + Q("%MA=TRUE\r\n");
    EXPECT_TRUE(peer.Answers(expected));
    EXPECT_EQ(IPNextPacketSeq(9), 1);
    EXPECT_EQ(IPPrevPacketSeq(1), 9);
    EXPECT_EQ(IPPrevPacketSeq(5), 4);
    // The resend store is indexed by digit, so the tenth send, which has digit 1 again, takes the
    // slot of the first.
    EXPECT_EQ(onlineLink.ResendCodes[1], Q("MA"));
}

TEST(LinkPackets, DataThatWouldBreakTheFramingNeverTravels) {
    RawPeer peer(3);
    // Each text is refused for its own reason: a packet marker inside the data, a line end that
    // would pass for the terminator, and a control character.
    for (const char* data : {"hi ~K2/1%EX=OK", "two\r\nlines", "tab\there"}) {
        EXPECT_FALSE(IPSend(Q("CV"), Q(data))) << data;
    }
    // The data alone already has the limit's length, so the head pushes the packet over it.
    EXPECT_FALSE(IPSend(Q("CV"), QString(kMaxPacketLength, QLatin1Char('a'))));
    EXPECT_TRUE(peer.Answers(QString()));
    // The refusals come before a digit is taken; the next good packet still gets 1.
    EXPECT_EQ(onlineLink.OutPacketSeq, 0);
}

TEST(LinkPackets, ASendOnADeadLinkReportsFailureAndStillCountsTheDigit) {
    IPReset();
    onlineLink.OnlineGame = true;
    // The reset closed the socket and cleared the state, so the online flag and the level are set
    // by hand to get IPSend as far as the write.
    onlineLink.LinkLevel = 2;
    EXPECT_FALSE(IPSend(Q("OR"), Q("3C")));
    EXPECT_EQ(onlineLink.OutPacketSeq, 1);
    // The failed packet stays in the store under its digit, with code and data, although it never
    // reached a peer.
    EXPECT_EQ(onlineLink.ResendCodes[1], Q("OR"));
    EXPECT_EQ(onlineLink.ResendData[1], Q("3C"));
    EXPECT_TRUE(UnhandledErrors().empty());
}

// InPacketSeq holds the last digit accepted. The same digit again means a resend, its successor is
// new data, and a digit further on is a gap. A receipt carries the digit twice, as its own
// sequence digit and as its data.
TEST(LinkReceipts, EachDataPacketIsReceiptedAndAResendOnlyRepeatsTheReceipt) {
    RawPeer peer(2);
    peer.Send(Q("~K2/1%OR=3C#4D"));
    ASSERT_TRUE(RawPeer::Pump([] { return !onlineLink.ReceivedMoveText.isEmpty(); }));
    EXPECT_EQ(onlineLink.ReceivedMoveText, Q("3C#4D"));
    EXPECT_TRUE(peer.Answers(Q("~K2/1%xR=1")));
    // Emptied so that a second handling of the same packet would show.
    onlineLink.ReceivedMoveText.clear();

    peer.Send(Q("~K2/1%OR=3C#4D"));  // the same again: skipped, its receipt goes again
    EXPECT_TRUE(peer.Answers(Q("~K2/1%xR=1")));
    EXPECT_TRUE(onlineLink.ReceivedMoveText.isEmpty());

    peer.Send(Q("~K2/3%OR=5H"));  // a gap: skipped without a word
    EXPECT_TRUE(peer.Answers(QString()));
    EXPECT_TRUE(onlineLink.ReceivedMoveText.isEmpty());
    EXPECT_EQ(onlineLink.InPacketSeq, 1);

    // The gap left InPacketSeq at 1, so digit 2 is still the one expected and is accepted.
    peer.Send(Q("~K2/2%MA=TRUE"));
    EXPECT_TRUE(peer.Answers(Q("~K2/2%xR=2")));
    EXPECT_TRUE(onlineLink.PeerWaitingForMove);
}

TEST(LinkReceipts, AReceiptClearsTheWaitBelowLevelFourOnlyForTheLastDigit) {
    RawPeer peer(3);
    IPSend(Q("MA"), Q("TRUE"));
    IPSend(Q("MA"), Q("FALSE"));
    EXPECT_TRUE(onlineLink.AwaitingReceipt);
    peer.Send(Q("~K2/1%xR=1\r\n"));
    // An outdated receipt changes nothing that could be waited for, so the link just gets time to
    // read it before the check.
    peer.Settle();
    EXPECT_TRUE(onlineLink.AwaitingReceipt);
    peer.Send(Q("~K2/2%xR=2\r\n"));
    ASSERT_TRUE(RawPeer::Pump([] { return !onlineLink.AwaitingReceipt; }));
}

TEST(LinkReceipts, AtLevelFourTheSamePacketTwiceInOneReadIsHandledOnce) {
    RawPeer peer(4);
    peer.AnswerLevel4();
    // Both copies go out in one write, so the second is met while the first one's receipt exchange
    // may still be open. Only one receipt may result.
    peer.Send(Q("~K2/1%OR=3C\r\n~K2/1%OR=3C\r\n"));
    ASSERT_TRUE(RawPeer::Pump([] { return !onlineLink.ReceivedMoveText.isEmpty(); }));
    peer.Settle();
    EXPECT_EQ(peer.log, QStringList{Q("~K2/1%xR=1")});
    EXPECT_FALSE(onlineLink.AwaitingConfirm);
    onlineLink.ReceivedMoveText.clear();
    // Received again later it is skipped and its receipt goes again.
    peer.Send(Q("~K2/1%OR=3C\r\n"));
    ASSERT_TRUE(RawPeer::Pump([&] { return peer.log.size() == 2; }));
    peer.Settle();
    EXPECT_EQ(peer.log.last(), Q("~K2/1%xR=1"));
    EXPECT_TRUE(onlineLink.ReceivedMoveText.isEmpty());
}

TEST(LinkReceipts, ARepeatedReceiptIsConfirmedAgainAndNotDispatched) {
    RawPeer peer(4);
    // Sets up a packet with digit 1 that was sent and is no longer waiting for its receipt, so the
    // receipt that follows counts as a repeat.
    onlineLink.OutPacketSeq = 1;
    onlineLink.ResendCodes[1] = Q("OR");
    peer.Send(Q("~K2/1%xR=1\r\n"));
    EXPECT_TRUE(peer.Answers(Q("~K2/1%xZ=1\r\n")));
    EXPECT_FALSE(onlineLink.DataArrived);
}

// The first sequenced packet raises the level from 0: a digit with a terminator gives 3, a digit
// alone gives 2.
TEST(LinkReceipts, AReceiverAtLevelZeroTakesTheLevelTheSequencedPacketShows) {
    {
        RawPeer peer(0);
        peer.Send(Q("~K2/1%MA=TRUE\r\n"));
        ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.PeerWaitingForMove; }));
        EXPECT_EQ(onlineLink.LinkLevel, 3);
        EXPECT_EQ(onlineLink.InPacketSeq, 1);
        EXPECT_TRUE(peer.Answers(Q("~K2/1%xR=1")));  // no terminator until the first deal sets it
    }
    {
        RawPeer peer(0);
        peer.Send(Q("~K2/1%MA=TRUE"));
        ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.PeerWaitingForMove; }));
        EXPECT_EQ(onlineLink.LinkLevel, 2);
    }
}

TEST(LinkFraming, EveryPacketSplitAtEveryBytePosition) {
    Boxes boxes;
    RawPeer peer(3);
    // Each chat line opens the chat window once its packet is handled; it closes at once.
    int chatWindows = 0;
    SetModalResponder([&chatWindows](QDialog&) { ++chatWindows; });
    const QStringList bodies = {Q("OR=3C#4D#KH"), Q("CV=hello there"), Q("MA=TRUE"), Q("OR=")};
    int digit = 0;
    for (const QString& body : bodies) {
        // The probe only supplies the range of split points. For MA it has the packet's own length
        // of 15, so the last split, k = 14, falls between the carriage return and the line feed.
        const QString probe = LinkPacketText(3, 1, body.left(2), body.mid(3), crlf);
        for (int k = 1; k < probe.size(); ++k) {
            // The digit runs on across all bodies because they share one link; starting again at 1
            // would make the packets look like repeats or gaps.
            digit = IPNextPacketSeq(digit);
            const QString code = body.left(2);
            // Each packet carries its split in its data, so a packet taken twice or merged shows.
            const QString data = code == QLatin1String("MA") ? Q("TRUE") : body.mid(3) + QString::number(k);
            const QString packet = LinkPacketText(3, digit, code, data, crlf);
            onlineLink.ReceivedMoveText.clear();
            onlineLink.PeerWaitingForMove = false;
            peer.Send(packet.left(k));
            // The second piece goes out only after the first was read and stored. Otherwise TCP
            // could join the two and the split would not be tested.
            ASSERT_TRUE(RawPeer::Pump([&] { return onlineLink.PacketCarryOver == packet.left(k); })) << packet << k;
            EXPECT_TRUE(onlineLink.PartialPacketPending);
            peer.Send(packet.mid(k));
            ASSERT_TRUE(RawPeer::Pump([&] { return peer.received.endsWith(crlf); })) << packet << k;
            EXPECT_EQ(peer.Take(), Q("~K2/") + QString::number(digit) + Q("%xR=") + QString::number(digit) + crlf);
            if (code == QLatin1String("OR")) {
                EXPECT_EQ(onlineLink.ReceivedMoveText, data) << k;
            } else if (code == QLatin1String("MA")) {
                EXPECT_TRUE(onlineLink.PeerWaitingForMove) << k;
            }
            EXPECT_FALSE(onlineLink.PartialPacketPending);
            EXPECT_TRUE(onlineLink.PacketCarryOver.isEmpty());
        }
    }
    EXPECT_EQ(onlineLink.InPacketSeq, digit);
    EXPECT_TRUE(boxes.shown.empty());  // the chat lines reached the chat, nothing else
    EXPECT_GT(chatWindows, 0);
    // The responder refers to the local counter, so it is removed before the test returns.
    SetModalResponder({});
}

TEST(LinkFraming, EveryPacketOfOneReadIsHandled) {
    RawPeer peer(3);
    // Three whole packets and the head of a fourth. The three are handled and receipted in order,
    // and the rest waits in the carry-over until "=FALSE" and the terminator complete it.
    peer.Send(Q("~K2/1%MA=TRUE\r\n~K2/2%LS=TRUE\r\n~K2/3%OR=9S\r\n~K2/4%MA"));
    ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.ReceivedMoveText == QLatin1String("9S"); }));
    EXPECT_TRUE(onlineLink.PeerWaitingForMove);
    EXPECT_EQ(game.UpcardOfferState, -1);
    EXPECT_TRUE(peer.Answers(Q("~K2/1%xR=1\r\n~K2/2%xR=2\r\n~K2/3%xR=3\r\n")));
    EXPECT_EQ(onlineLink.PacketCarryOver, Q("~K2/4%MA"));
    EXPECT_TRUE(onlineLink.PartialPacketPending);
    peer.Send(Q("=FALSE\r\n"));
    ASSERT_TRUE(RawPeer::Pump([] { return !onlineLink.PeerWaitingForMove; }));
}

// Level 1 has no terminator, so the next marker is what ends a packet. The whole run of three
// draws a single "AK".
TEST(LinkFraming, UnterminatedPacketsRunTogetherAreCutAtEachMarker) {
    RawPeer peer(1);
    peer.Send(Q("~K2/MA=TRUE~K2/LS=FALSE~K2/OR=7D"));
    ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.ReceivedMoveText == QLatin1String("7D"); }));
    EXPECT_TRUE(onlineLink.PeerWaitingForMove);
    EXPECT_TRUE(peer.Answers(Q("~K2/AK=OK")));
}

TEST(LinkFraming, WithGraceAnUnterminatedTextIsTakenWholeAndOnlyOnce) {
    // The grace is for a peer still at level 0 (the guest's "AK" "DEAL" reaching a host that fixed its level):
    // its packets carry no digit and no terminator.
    RawPeer peer(4);
    peer.AnswerLevel4();
    onlineLink.FramingGrace = true;
    peer.Send(Q("~K2/OR=2H"));
    ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.ReceivedMoveText == QLatin1String("2H"); }));
    EXPECT_TRUE(onlineLink.PacketCarryOver.isEmpty());
    onlineLink.ReceivedMoveText.clear();
    peer.Send(Q("~K2/1%MA=TRUE\r\n"));
    ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.PeerWaitingForMove; }));
    EXPECT_TRUE(onlineLink.ReceivedMoveText.isEmpty());  // the first packet was not taken again
}

TEST(LinkFraming, TheGraceEndsWithThePeersFirstTerminatedPacket) {
    RawPeer peer(4);
    peer.AnswerLevel4();
    onlineLink.FramingGrace = true;
    peer.Send(Q("~K2/AK=DEAL"));
    ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.PeerDealAck; }));
    // A packet without a terminator leaves the grace on; only a terminated one shows that the peer
    // has moved to the framed form.
    EXPECT_TRUE(onlineLink.FramingGrace);
    peer.Send(Q("~K2/1%MA=TRUE\r\n"));
    ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.PeerWaitingForMove && !onlineLink.AwaitingConfirm; }));
    EXPECT_FALSE(onlineLink.FramingGrace);
    peer.Send(Q("~K2/2%OR=9C"));  // from now on a packet without its terminator is not all there yet
    ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.PartialPacketPending; }));
    EXPECT_TRUE(onlineLink.ReceivedMoveText.isEmpty());
    peer.Send(Q("\r\n"));
    ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.ReceivedMoveText == QLatin1String("9C"); }));
}

// A sequenced packet that TCP delivers in two pieces, the rest 1.5 s after the first (on the program's clock), is
// one packet: during the first deal's grace (the round's opening) as after it (two turns on). It is receipted
// once, whole, and nothing of it is taken for data that is no packet.
TEST(LinkFraming, APacketSplitInTwoWaitsForItsRestAtTheOpeningAndLater) {
    struct Split {
        const char* when;
        bool grace;
        const char* code;
        const char* data;
        // With digit 3, a cut at 11 leaves "~K2/3%MA=TR", and a cut at 5 leaves "~K2/3", which
        // lacks even the percent sign. Both must be held back, also during the grace.
        int at;  // characters in the first piece
    };
    const Split splits[] = {
        {"the opening", true, "MA", "TRUE", 11},
        {"the opening, inside the head", true, "MA", "TRUE", 5},
        {"the opening, a long move", true, "OR", "TS0/#MH10/0/1/1/#MS140/10/999/1/#MS270/140/999/1/#DS520/", 40},
        {"two turns on", false, "MA", "TRUE", 11},
        {"two turns on, a long move", false, "OR", "TS0/#MH10/0/1/1/#MS140/10/999/1/#MS270/140/999/1/#DS520/", 40},
    };
    for (const Split& c : splits) {
        SCOPED_TRACE(c.when);
        Boxes boxes;
        RawPeer peer(4);
        peer.AnswerLevel4();
        qint64 now = 1000;
        // The clock is set by hand, so the 1.5 s pass without a real wait.
        SetMsClock([&] { return now; });
        onlineLink.FramingGrace = c.grace;
        onlineLink.InPacketSeq = 2;  // two packets handled before
        onlineLink.PeerWaitingForMove = false;
        const QString packet = LinkPacketText(4, 3, Q(c.code), Q(c.data), crlf);
        peer.Send(packet.left(c.at));
        ASSERT_TRUE(RawPeer::Pump([&] { return onlineLink.PacketCarryOver == packet.left(c.at); }));
        EXPECT_TRUE(onlineLink.PartialPacketPending);
        now += 1500;
        // Gives the link many chances to act on the late clock; it must neither receipt the first
        // piece nor give up on it.
        for (int i = 0; i < 20; ++i) {
            PassEvents(1);
            ServiceLinkSocket();
        }
        EXPECT_TRUE(peer.log.isEmpty()) << peer.log.join(Q(" "));  // nothing receipted yet
        peer.Send(packet.mid(c.at));
        ASSERT_TRUE(RawPeer::Pump([&] { return !peer.log.isEmpty() && !onlineLink.AwaitingConfirm; }));
        peer.Settle();
        EXPECT_EQ(peer.log, QStringList{Q("~K2/3%xR=3")});
        if (QLatin1String(c.code) == QLatin1String("MA"))
            EXPECT_TRUE(onlineLink.PeerWaitingForMove);
        else
            EXPECT_EQ(onlineLink.ReceivedMoveText, Q(c.data));
        EXPECT_TRUE(onlineLink.OnlineGame);
        EXPECT_TRUE(onlineLink.ProtocolFault.isEmpty()) << onlineLink.ProtocolFault;
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_TRUE(onlineLink.PacketCarryOver.isEmpty());
        // The clock function refers to the local variable and must go before that does.
        SetMsClock({});
    }
}

TEST(LinkFraming, ASendWaitsWhileAPacketIsHalfReceived) {
    RawPeer peer(3);
    peer.Send(Q("~K2/1%MA=TR"));
    ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.PartialPacketPending; }));
    // The rest arrives while IPSend is waiting, so IPSend has to keep events running. The expected
    // bytes prove the order: first the receipt, then the held move. Both carry 1 because each
    // direction counts its own digits.
    QTimer::singleShot(30, [&] { peer.Send(Q("UE\r\n")); });
    EXPECT_TRUE(IPSend(Q("OR"), Q("4S")));
    EXPECT_TRUE(peer.Answers(Q("~K2/1%xR=1\r\n~K2/1%OR=4S\r\n")));
}

TEST(LinkFraming, AHalfPacketThatNeverEndsDropsTheLinkAfterItsTimeLimit) {
    Boxes boxes;
    RawPeer peer(3);
    qint64 now = 0;
    // Each reading moves the clock on by 7 ms, so the wait inside IPSend reaches its limit
    // quickly.
    SetMsClock([&] { return now += 7; });
    peer.Send(Q("~K2/1%MA=TR"));
    ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.PartialPacketPending; }));
    EXPECT_FALSE(IPSend(Q("OR"), Q("4S")));
    SetMsClock({});
    EXPECT_GT(now, kPartialPacketLimitMs);
    EXPECT_EQ(GameSocket().State(), sckClosed);
    EXPECT_FALSE(onlineLink.OnlineGame);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, Q("Rev Orari - Offline"));
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST(LinkState, ResetKeepsTheResendStoreTheRoundTripAndTheTrace) {
    RawPeer peer(3);
    // This send fills slot 1 of the resend store and sets DataSentTick; both must outlive the
    // reset.
    IPSend(Q("OR"), Q("3C"));
    onlineLink.RoundTripMs = 321;
    onlineLink.MinRoundTripMs = 300;
    onlineLink.LinkTrace[1].code = Q("OR");
    IPReset();
    EXPECT_EQ(GameSocket().State(), sckClosed);
    EXPECT_EQ(onlineLink.LinkLevel, 0);
    EXPECT_EQ(onlineLink.OutPacketSeq, 0);
    EXPECT_TRUE(onlineLink.PacketTerminator.isEmpty());
    EXPECT_FALSE(onlineLink.OnlineGame);
    EXPECT_FALSE(onlineLink.AwaitingReceipt);
    EXPECT_EQ(onlineLink.LinkCloseState, -998);
    // Unlike the last round trip, which stays 321, the minimum goes back to -1.
    EXPECT_EQ(onlineLink.MinRoundTripMs, -1);
    EXPECT_EQ(onlineLink.ResendCodes[1], Q("OR"));
    EXPECT_EQ(onlineLink.RoundTripMs, 321);
    EXPECT_NE(onlineLink.DataSentTick, 0);
    EXPECT_EQ(onlineLink.LinkTrace[1].code, Q("OR"));
}

TEST(LinkState, CloseEndsTheOnlineAutopilot) {
    RawPeer peer(1);
    autoPlay.OnlineAutopilot = autoPlay.AutoPlayActive = autoPlay.AutoPlayerMode = true;
    IPClose();
    EXPECT_FALSE(autoPlay.OnlineAutopilot || autoPlay.AutoPlayActive || autoPlay.AutoPlayerMode);
    EXPECT_EQ(GameSocket().State(), sckClosed);
    EXPECT_FALSE(onlineLink.OnlineGame);
}

TEST(LinkState, ListenOnAPortInUseSaysSoAndStaysClosed) {
    Boxes boxes;
    QTcpServer holder;
    // Port 0 lets the system choose a free port, which the holder then keeps occupied.
    ASSERT_TRUE(holder.listen(QHostAddress::Any, 0));
    EXPECT_FALSE(IPListen(holder.serverPort()));
    EXPECT_EQ(GameSocket().State(), sckClosed);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, Q("Could not initialize IP port: ") + QString::number(holder.serverPort()) +
                                       Q(".\r\n\r\nIt is probably in use or invalid."));
    EXPECT_EQ(boxes.shown[0].title, Q("Initialization Failed"));
    // The failed attempt must leave the socket usable for another listen.
    EXPECT_TRUE(IPListen(0));
    EXPECT_EQ(GameSocket().State(), sckListening);
    IPReset();
}

// The stranger's packet starts with another marker, "~K3". The host replies with its own marker as
// the data of "WG", closes that connection and returns to listening, without an error.
TEST(LinkState, AHostAnswersAStrangerOfAnotherGameAndListensAgain) {
    RawPeer peer(0);
    onlineLink.OnlineGame = false;
    bool closed = false;
    // Connected before the packet goes out, so the host's close cannot be missed.
    QObject::connect(peer.socket.get(), &QTcpSocket::disconnected, [&] { closed = true; });
    peer.Send(Q("~K3/PF=1"));
    ASSERT_TRUE(RawPeer::Pump([&] { return closed; }));
    EXPECT_EQ(peer.Take(), Q("~K2/WG=~K2"));
    EXPECT_EQ(GameSocket().State(), sckListening);
    EXPECT_TRUE(UnhandledErrors().empty());
}
