// A hostile peer, a program of its own, lies to the link in every way it knows: the link always ends dropped
// with a message, and nothing reaches the error reporter.
#include <gtest/gtest.h>

#include <QProcess>

#include "online/linkpacket.h"
#include "platform/errors.h"
#include "rawpeer.h"

namespace {
QString Q(const char* s) { return QString::fromLatin1(s); }

struct Outcome {
    int exitCode = -1;
    std::vector<MessageRequest> boxes;
};

// The link hosts an online game at level 4; the hostile peer connects and lies.
Outcome Lie(const char* mode) {
    Outcome out;
    SetMessageResponder([&](const MessageRequest& r) {
        out.boxes.push_back(r);
        return 1;
    });
    EXPECT_TRUE(IPListen(0));
    fx::ChildProgram peer;
    EXPECT_TRUE(peer.Start(Q(HOSTILE_PEER), {QString::number(GameSocket().LocalPort()), Q(mode)}));
    EXPECT_TRUE(RawPeer::Pump([] { return GameSocket().State() == sckConnected; })) << mode;
    onlineLink.OnlineGame = true;
    onlineLink.DropNoticeShown = false;  // a new link, as connecting starts one
    onlineLink.OnlineSide = 1;
    onlineLink.LinkLevel = 4;
    onlineLink.PacketTerminator = Q("\r\n");
    // A peer that closes the connection itself may be gone before the link has seen the close.
    EXPECT_TRUE(RawPeer::Pump([&] {
        return !peer.Running() && GameSocket().State() == sckClosed && !onlineLink.OnlineGame;
    })) << mode;
    out.exitCode = peer.ExitCode();
    SetMessageResponder({});
    return out;
}
}  // namespace

TEST(HostilePeer, EveryLieEndsWithTheLinkDroppedAndAMessage) {
    for (const char* mode : {"oversized", "oversized-terminated", "bad-digit", "zero-digit", "no-code",
                             "marker-in-data", "not-a-packet", "control-in-data", "bad-offer", "bad-seed",
                             "other-game", "flood", "unknown-flood", "drop-mid-packet"}) {
        const Outcome out = Lie(mode);
        EXPECT_EQ(out.exitCode, 0) << mode << ": the connection stayed open";
        EXPECT_EQ(GameSocket().State(), sckClosed) << mode;
        EXPECT_FALSE(onlineLink.OnlineGame) << mode;
        ASSERT_EQ(out.boxes.size(), 1u) << mode;
        EXPECT_EQ(out.boxes[0].title, Q("Rev Orari - Offline")) << mode;
        EXPECT_TRUE(out.boxes[0].text.endsWith(Q("You are no longer online."))) << mode;
        EXPECT_TRUE(UnhandledErrors().empty()) << mode;
        EXPECT_TRUE(onlineLink.PacketCarryOver.isEmpty()) << mode;
        IPReset();
        onlineLink.ProtocolFault.clear();
    }
}

TEST(HostilePeer, TheMessageSaysWhatThePeerDid) {
    const Outcome out = Lie("bad-digit");
    ASSERT_EQ(out.boxes.size(), 1u);
    EXPECT_EQ(out.boxes[0].text, Q("The connection to your opponent was closed:\r\nthe other computer sent a bad sequence "
                                   "digit.\r\n\r\nYou are no longer online."));
    EXPECT_EQ(onlineLink.ProtocolFault, Q("a bad sequence digit"));
}

TEST(HostilePeer, PacketsThatMoveNothingOnAreBoundedWithinASecond) {
    // Just under the limit the link stays; the next one drops it.
    RawPeer peer(4);
    SetMessageResponder([](const MessageRequest&) { return 1; });
    QString burst;
    for (int i = 0; i < kFloodLimit; ++i) burst += (i % 2 ? Q("~K2/7%MA=TRUE\r\n") : Q("~K2/8%MA=TRUE\r\n"));
    SetMsClock([] { return qint64(1000); });  // all within one second
    peer.Send(burst);
    RawPeer::Pump([&] { return onlineLink.PacketCarryOver.isEmpty() && GameSocket().BytesAvailable() == 0 && peer.socket->bytesToWrite() == 0; });
    for (int i = 0; i < 20; ++i) {
        PassEvents(1);
        ServiceLinkSocket();
    }
    EXPECT_EQ(GameSocket().State(), sckConnected);
    peer.Send(Q("~K2/7%MA=TRUE\r\n"));
    EXPECT_TRUE(RawPeer::Pump([] { return GameSocket().State() == sckClosed; }));
    SetMsClock({});
}
