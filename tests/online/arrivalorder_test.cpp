// The order the link handles what the peer sent: packets in the order they came at every level, also when one
// is read inside the handling of another, and the peer's close right behind its last packets once they are
// handled.
#include <gtest/gtest.h>

#include <QTcpSocket>

#include "platform/errors.h"
#include "rawpeer.h"

namespace {
QString Q(const char* s) { return QString::fromLatin1(s); }

// The packet as the peer writes it at the level, with the digit from level 2.
QString Packet(int level, int digit, const char* body) {
    QString text = Q("~K2/");
    if (level >= 2) text += QString::number(digit) + Q("%");
    text += Q(body);
    if (level >= 3) text += Q("\r\n");
    return text;
}

// The codes of the data packets as the link hands them on, in order.
struct Handled {
    Handled() {
        previous = SetLinkPacketWatch([this](bool sent, const QString& code, const QString& data) {
            if (previous) previous(sent, code, data);
            if (!sent && code != QLatin1String("xR") && code != QLatin1String("xZ")) codes << code;
        });
    }
    ~Handled() { SetLinkPacketWatch(std::move(previous)); }
    QStringList codes;
    LinkPacketWatch previous;
};

// The link's own end of the connection.
QTcpSocket* LinkEnd() {
    for (QTcpSocket* s : GameSocket().findChildren<QTcpSocket*>())
        if (s->state() == QAbstractSocket::ConnectedState) return s;
    return nullptr;
}
}  // namespace

TEST(ArrivalOrder, APacketReadInsideAnothersHandlingComesAfterThoseBeforeIt) {
    // Two packets in one read, the first opening a box; while the box is open the link is served (as the box's
    // timer does) and the peer's third packet comes. At levels 2 and 3 this copy's own packet still waits for
    // its receipt, so the link reads on inside the handling too. At level 4 each packet follows the confirmation
    // of the last one's receipt, as a peer at that level sends them.
    for (int level = 0; level <= 4; ++level) {
        SCOPED_TRACE(level);
        RawPeer peer(level);
        if (level == 4) {
            peer.answer = [](RawPeer& p) {
                if (p.received.contains(Q("~K2/1%xR=1\r\n"))) p.Send(Q("~K2/1%xZ=1\r\n") + Packet(4, 2, "MA=TRUE"));
                if (p.received.contains(Q("~K2/2%xR=2\r\n"))) p.Send(Q("~K2/2%xZ=2\r\n") + Packet(4, 3, "OR=9H"));
                if (p.received.contains(Q("~K2/3%xR=3\r\n"))) p.Send(Q("~K2/3%xZ=3\r\n"));
                p.Take();
            };
        }
        onlineLink.AwaitingReceipt = level == 2 || level == 3;
        onlineLink.OutPacketSeq = 5;  // its digit: no receipt of the peer's matches it
        Handled handled;
        SetMessageResponder([&](const MessageRequest&) {
            if (level < 4) peer.Send(Packet(level, 3, "OR=9H"));
            // The box stays open until the packet after this one has reached the link.
            const QString next = level < 4 ? Q("OR=9H") : Q("MA=TRUE");
            EXPECT_TRUE(RawPeer::Pump([&] {
                return handled.codes.contains(next.left(2)) || onlineLink.PacketCarryOver.contains(next);
            }));
            return 1;
        });
        peer.Send(Packet(level, 1, "LS=REVERT") + (level == 4 ? QString() : Packet(level, 2, "MA=TRUE")));
        peer.Settle(3);
        EXPECT_EQ(handled.codes, (QStringList{Q("LS"), Q("MA"), Q("OR")}));
        EXPECT_EQ(onlineLink.ReceivedMoveText, Q("9H"));
        EXPECT_TRUE(onlineLink.PeerWaitingForMove);
        SetMessageResponder({});
        onlineLink.AwaitingReceipt = false;
    }
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST(ArrivalOrder, ThePeersCloseRightBehindItsLastPacketsIsHandledOnceTheyAre) {
    // The link learns of the close before it has read what came before it: the packets are handled as sent,
    // their receipts wait for no confirmation from a peer that is gone, and the close follows at once.
    for (const char* sent : {"~K2/1%MA=TRUE\r\n", "~K2/1%MA=TRUE\r\n~K2/2%OR=3C\r\n"}) {
        qint64 now = 0;
        SetMsClock([&] { return now += 1; });
        QStringList boxes;
        SetMessageResponder([&](const MessageRequest& r) {
            boxes << r.title;
            return 1;
        });
        RawPeer peer(4);
        Handled handled;
        QTcpSocket* near = LinkEnd();
        ASSERT_NE(near, nullptr);
        peer.Send(Q(sent));
        peer.socket->disconnectFromHost();
        ASSERT_TRUE(near->waitForDisconnected(10000)) << sent;
        EXPECT_TRUE(RawPeer::Pump([] { return !onlineLink.OnlineGame; })) << sent;
        SetMsClock({});
        SetMessageResponder({});
        const QStringList expected = QString::fromLatin1(sent).contains(Q("OR=")) ? QStringList{Q("MA"), Q("OR")}
                                                                                   : QStringList{Q("MA")};
        EXPECT_EQ(handled.codes, expected) << sent;
        EXPECT_EQ(boxes, QStringList{Q("Rev Orari - Offline")}) << sent;  // the peer's leaving, told once
        EXPECT_LT(now, 5000) << sent;
        EXPECT_EQ(GameSocket().State(), sckClosed);
    }
    EXPECT_TRUE(UnhandledErrors().empty());
}
