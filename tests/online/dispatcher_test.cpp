// The dispatcher: every code reaches its handling, and MA, OR, LS and EX change the game's state.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "game/ai/autoplaystate.h"
#include "game/gamestate.h"
#include "online/forum.h"
#include "online/forumstate.h"
#include "online/onlineprefs.h"
#include "platform/errors.h"
#include "rawpeer.h"

namespace {
QString Q(const char* s) { return QString::fromLatin1(s); }

struct Dispatch : ::testing::Test {
    void SetUp() override {
        SetMessageResponder([this](const MessageRequest& r) {
            boxes.push_back(r.title + Q(": ") + r.text);
            return 1;
        });
        // A peer's chat line opens the chat window; it closes at once.
        SetModalResponder([this](QDialog&) {
            ++chatOpened;
            if (onlineLink.DispatchDepth > 0) ++chatOpenedInsideHandling;
        });
    }
    // Sends the packet at level 1 and gives back what the link wrote in answer once it has handled it.
    QString Feed(RawPeer& peer, const QString& packet) {
        peer.Send(packet);
        return peer.Settle(1);
    }
    QStringList boxes;
    int chatOpened = 0;
    int chatOpenedInsideHandling = 0;
};

struct Routed {
    const char* packet;
    std::function<void()> before;
    const char* answer;                 // what the link writes back
    std::function<void(const QStringList& boxes)> check;
};
}  // namespace

TEST_F(Dispatch, EveryCodeReachesItsHandling) {
    const Routed cases[] = {
        {"~K2/Rs=0", [] { onlineLink.SharedSeed = 7; }, "~K2/DN=7", {}},
        {"~K2/Rs=0", [] { onlineLink.SharedSeed = 0; }, "", {}},
        {"~K2/Dr=0", {}, "", [](auto&) { EXPECT_TRUE(onlineLink.PeerDealRequest); }},
        {"~K2/Dp=0", {}, "", [](auto&) { EXPECT_TRUE(onlineLink.PeerDealDone); }},
        {"~K2/xL=4%ann%ignored", {}, "", [](auto&) {
             EXPECT_EQ(onlineLink.PeerLinkLevel, 4);
             EXPECT_EQ(onlineLink.PeerSheetText, Q("ann"));
         }},
        {"~K2/xR=2", [] { onlineLink.OutPacketSeq = 2; onlineLink.AwaitingReceipt = true; }, "",
         [](auto&) { EXPECT_FALSE(onlineLink.AwaitingReceipt); }},
        {"~K2/xR=1", [] { onlineLink.OutPacketSeq = 2; onlineLink.AwaitingReceipt = true; }, "",
         [](auto&) { EXPECT_TRUE(onlineLink.AwaitingReceipt); }},
        {"~K2/xZ=1", [] { onlineLink.AwaitingConfirm = true; }, "", [](auto&) {
             EXPECT_EQ(onlineLink.LinkLevel, 4);
             EXPECT_FALSE(onlineLink.AwaitingConfirm);
         }},
        // The agreement, on the host's side (the peer is its guest): its own word answers the guest's; the
        // guest's identity brings the acceptance box (answered Disconnect here).
        {"~K2/PF=1234", [] { onlinePrefs.SavedOnlinePrefs = 5; }, "~K2/xL=4%Player%~K2/PF=5",
         [](auto&) { EXPECT_EQ(onlinePrefs.HostRuleMask, 1234); }},
        {"~K2/HC=box (1.2.3.4)ann", {}, "~K2/AK=OK~K2/DE=OK", [](auto& b) {
             EXPECT_EQ(onlineLink.PeerOnlineName, Q("ann"));
             EXPECT_EQ(onlinePrefs.PeerLinkIdentity, Q("box (1.2.3.4)"));
             ASSERT_FALSE(b.isEmpty());
             EXPECT_TRUE(b[0].startsWith(Q("Rev Orari - Guest Acceptance: Your online invitation has been accepted.")));
         }},
        {"~K2/OK=box (1.2.3.4)ann", {}, "", [](auto& b) { EXPECT_TRUE(b.isEmpty()); }},
        {"~K2/NG=77/box (1.2.3.4)ann", [] { onlinePrefs.OnlineRulePrefs = 0; }, "~K2/AK=OK~K2/DE=OK", [](auto& b) {
             EXPECT_EQ(onlinePrefs.HostRuleMask, 77);
             EXPECT_EQ(onlineLink.PeerOnlineName, Q("ann"));
             ASSERT_FALSE(b.isEmpty());
             EXPECT_TRUE(b[0].contains(Q("Acceptance is contingent upon your agreement\r\nto the following preference "
                                         "changes:\r\n     Enabled: Deal 11/10\r\n")));
         }},
        {"~K2/AK=DEAL", {}, "", [](auto&) { EXPECT_TRUE(onlineLink.PeerDealAck); }},
        {"~K2/MA=TRUE", {}, "", [](auto&) { EXPECT_TRUE(onlineLink.PeerWaitingForMove); }},
        {"~K2/MA=FALSE", [] { onlineLink.PeerWaitingForMove = onlineLink.DataArrived = true; }, "", [](auto&) {
             EXPECT_FALSE(onlineLink.PeerWaitingForMove);
             EXPECT_FALSE(onlineLink.DataArrived);
         }},
        {"~K2/DF=25", {}, "", [](auto& b) {  // a first deal is the host's to give: the host refuses one
             EXPECT_EQ(onlineLink.ProtocolFault, Q("a first deal out of turn"));
             EXPECT_EQ(b.size(), 1);
         }},
        {"~K2/DN=12345", {}, "~K2/AK=OK", [](auto&) { EXPECT_EQ(onlineLink.SharedSeed, 12345); }},
        {"~K2/DN=seed=678", {}, "~K2/AK=OK", [](auto&) { EXPECT_EQ(onlineLink.SharedSeed, 678); }},
        {"~K2/LS=FALSE", [] { game.UpcardOfferState = -998; }, "", [](auto&) { EXPECT_EQ(game.UpcardOfferState, 0); }},
        {"~K2/LS=TRUE", {}, "", [](auto&) { EXPECT_EQ(game.UpcardOfferState, -1); }},
        {"~K2/LS=SIDEWAYS", [] { game.UpcardOfferState = -998; }, "", [](auto& b) {
             EXPECT_EQ(game.UpcardOfferState, -998);
             EXPECT_TRUE(b.isEmpty());
         }},
        {"~K2/OR=3C#4D", {}, "~K2/AK=OK", [](auto&) { EXPECT_EQ(onlineLink.ReceivedMoveText, Q("3C#4D")); }},
        {"~K2/OR=", [] { onlineLink.ReceivedMoveText.clear(); }, "~K2/AK=OK",
         [](auto&) { EXPECT_TRUE(onlineLink.ReceivedMoveText.isEmpty()); }},
        {"~K2/CV=hello there", {}, "~K2/AK=OK",
         [this](auto&) {
             EXPECT_EQ(onlineLink.ChatCount, 1);
             EXPECT_EQ(onlineLink.ChatText[1], Q("hello there"));
             EXPECT_EQ(onlineLink.ChatDirection[1], 2);
             // The window opens once the packet is handled, never inside its handling.
             EXPECT_TRUE(onlineLink.ChatPending || chatOpened > 0);
             EXPECT_EQ(chatOpenedInsideHandling, 0);
             onlineLink.ChatPending = false;
         }},
        {"~K2/Qq=from a newer copy", [] { onlineLink.AwaitingReply = true; }, "", [](auto& b) {
             EXPECT_FALSE(onlineLink.AwaitingReply);  // any packet ends a wait for "AK"
             EXPECT_TRUE(b.isEmpty());
             EXPECT_TRUE(onlineLink.OnlineGame);
         }},
    };
    for (const Routed& c : cases) {
        RawPeer peer(1);
        boxes.clear();
        if (c.before) c.before();
        peer.Send(Q(c.packet));
        EXPECT_TRUE(peer.Answers(Q(c.answer), 1)) << c.packet;
        if (c.check) c.check(boxes);
        EXPECT_TRUE(UnhandledErrors().empty()) << c.packet;
    }
}

TEST_F(Dispatch, TheLeadRevertedTellsThePlayerUnlessTheAutopilotPlays) {
    for (bool autopilot : {false, true}) {
        RawPeer peer(1);
        boxes.clear();
        autoPlay.OnlineAutopilot = autopilot;
        game.PlayStatus = 5;
        Feed(peer, Q("~K2/LS=REVERT"));
        EXPECT_EQ(game.PlayStatus, 2);
        EXPECT_EQ(game.PeerTurnMark, -1);
        if (autopilot)
            EXPECT_TRUE(boxes.isEmpty());
        else
            EXPECT_EQ(boxes, QStringList{Q("Reverting Lead: The opponent has reverted the lead.")});
        autoPlay.OnlineAutopilot = false;
    }
}

TEST_F(Dispatch, ThePeerLeavingDeclinedOrOfAnotherGameEndsTheLink) {
    for (const char* packet : {"~K2/EX=OK", "~K2/DE=OK", "~K2/WG=~K3"}) {
        RawPeer peer(1);
        boxes.clear();
        Feed(peer, Q(packet));
        EXPECT_FALSE(onlineLink.OnlineGame) << packet;
        EXPECT_TRUE(onlineLink.DealConfirmed) << packet;
        EXPECT_EQ(GameSocket().State(), sckClosed) << packet;
        EXPECT_EQ(boxes.size(), 1) << packet;
    }
}

TEST_F(Dispatch, AGuestThatDeclinesLeavesTheHostListeningAgain) {
    // The host's announcement on a shared-folder forum, reserved by the guest that now declines.
    QTemporaryDir folder;
    forum.ForumEndpoint = folder.path();
    forum.OwnHostFile = Q("10d0d0d2c54001XBeta.tvh");
    QFile twin(folder.filePath(FTPBackupName(forum.OwnHostFile)));
    ASSERT_TRUE(twin.open(QIODevice::WriteOnly));
    twin.close();
    RawPeer peer(1);
    Feed(peer, Q("~K2/FS=OK"));
    EXPECT_TRUE(QFile::exists(folder.filePath(forum.OwnHostFile))) << "the announcement is offered again";
    EXPECT_EQ(GameSocket().State(), sckListening);
    EXPECT_FALSE(onlineLink.OnlineGame);
    forum = {};
}

TEST_F(Dispatch, AtLevelFourAPacketIsHandledOnlyAfterItsReceiptIsConfirmed) {
    RawPeer peer(4);
    bool handledBeforeConfirmation = true;
    peer.answer = [&](RawPeer& p) {
        if (!p.received.contains(Q("~K2/1%xR=1\r\n"))) return;
        p.Take();
        handledBeforeConfirmation = !onlineLink.ReceivedMoveText.isEmpty() || !onlineLink.AwaitingConfirm;
        p.Send(Q("~K2/1%xZ=1\r\n"));
    };
    peer.Send(Q("~K2/1%OR=3C\r\n"));
    ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.ReceivedMoveText == QLatin1String("3C"); }));
    EXPECT_FALSE(handledBeforeConfirmation);
    EXPECT_FALSE(onlineLink.AwaitingConfirm);
}

TEST_F(Dispatch, ThePeersReceiptOfAMoveTellsThatTheMoveArrived) {
    RawPeer peer(4);
    peer.AnswerLevel4();
    EXPECT_TRUE(IPSend(Q("OR"), Q("3C")));
    EXPECT_TRUE(onlineLink.DataArrived);
    EXPECT_FALSE(onlineLink.AwaitingReceipt);
}

TEST_F(Dispatch, DataThatComesWhileAPacketIsHandledIsKeptForAfterIt) {
    // At level 3 nothing resends: data that came while the lead-reverted box was up was lost before.
    RawPeer peer(3);
    SetMessageResponder([&](const MessageRequest&) {
        peer.Send(Q("~K2/2%OR=9H\r\n"));
        RawPeer::Pump([&] { return GameSocket().BytesAvailable() > 0 || onlineLink.PacketCarryOver.size() > 0; });
        ServiceLinkSocket();
        EXPECT_TRUE(onlineLink.ReceivedMoveText.isEmpty());  // not handled inside the other packet's box
        return 1;
    });
    peer.Send(Q("~K2/1%LS=REVERT\r\n"));
    ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.ReceivedMoveText == QLatin1String("9H"); }));
    EXPECT_TRUE(peer.Answers(Q("~K2/1%xR=1\r\n~K2/2%xR=2\r\n")));
}

TEST_F(Dispatch, APacketThatComesWhileTheLastOneWaitsForItsConfirmationIsHandledAfterIt) {
    // The peer's next packet may come right behind the confirmation the link waits for before it handles the
    // last one. Both are handled, in their order: the "MA" was lost before, and the two copies stalled at the
    // next deal.
    RawPeer peer(4);
    onlineLink.PeerWaitingForMove = true;
    onlineLink.AwaitingReceipt = true;  // this copy's own packet still waits for its receipt
    QStringList order;
    peer.answer = [&](RawPeer& p) {
        if (p.received.contains(Q("~K2/1%xR=1\r\n"))) p.Send(Q("~K2/1%xZ=1\r\n~K2/2%Dr=0\r\n"));
        if (p.received.contains(Q("~K2/2%xR=2\r\n"))) p.Send(Q("~K2/2%xZ=2\r\n"));
        p.Take();
    };
    peer.Send(Q("~K2/1%MA=FALSE\r\n"));
    ASSERT_TRUE(RawPeer::Pump([&] {
        if (!onlineLink.PeerWaitingForMove && !order.contains(Q("MA"))) order << Q("MA");
        if (onlineLink.PeerDealRequest && !order.contains(Q("Dr"))) order << Q("Dr");
        return order.size() == 2;
    }, 5000)) << order.join(Q(" "));
    EXPECT_EQ(order, (QStringList{Q("MA"), Q("Dr")}));
    onlineLink.AwaitingReceipt = false;
}

TEST_F(Dispatch, TheNextPacketAheadOfTheLastOnesConfirmationIsHandledAfterIt) {
    // The peer's next packet comes before the confirmation this copy waits for, the confirmation right behind it:
    // the packet proves the receipt arrived, the last packet is handled, then this one, with no resend needed.
    RawPeer peer(4);
    onlineLink.PeerWaitingForMove = true;
    QStringList order, receipts;
    peer.answer = [&](RawPeer& p) {
        for (qsizetype end; (end = p.received.indexOf(Q("\r\n"))) >= 0;) {
            const QString packet = p.received.left(end);
            p.received = p.received.mid(end + 2);
            receipts << packet;
            if (packet == Q("~K2/1%xR=1")) p.Send(Q("~K2/2%Dr=0\r\n~K2/1%xZ=1\r\n"));
            if (packet == Q("~K2/2%xR=2")) p.Send(Q("~K2/2%xZ=2\r\n"));
        }
    };
    peer.Send(Q("~K2/1%MA=FALSE\r\n"));
    ASSERT_TRUE(RawPeer::Pump([&] {
        if (!onlineLink.PeerWaitingForMove && !order.contains(Q("MA"))) order << Q("MA");
        if (onlineLink.PeerDealRequest && !order.contains(Q("Dr"))) order << Q("Dr");
        return order.size() == 2 && !onlineLink.AwaitingConfirm;
    }, 5000)) << order.join(Q(" ")) << " / " << receipts.join(Q(" ")) << " / carry " << onlineLink.PacketCarryOver
               << " in " << onlineLink.InPacketSeq << " ip " << onlineLink.InputProcessing << " ac "
               << onlineLink.AwaitingConfirm << " ar " << onlineLink.AwaitingReceipt << " fault " << onlineLink.ProtocolFault;
    EXPECT_EQ(order, (QStringList{Q("MA"), Q("Dr")}));
    peer.Settle();
    EXPECT_EQ(receipts, (QStringList{Q("~K2/1%xR=1"), Q("~K2/2%xR=2")}));  // each receipted once, nothing skipped
    EXPECT_EQ(onlineLink.InPacketSeq, 2);
    EXPECT_TRUE(onlineLink.OnlineGame);
    EXPECT_TRUE(onlineLink.ProtocolFault.isEmpty()) << onlineLink.ProtocolFault;
}

TEST_F(Dispatch, TheWaitingStateGoesOnlyOnceThePeerNoLongerWaits) {
    RawPeer peer(1);
    onlineLink.PeerWaitingForMove = true;
    QTimer::singleShot(20, [&] { peer.Send(Q("~K2/MA=FALSE")); });
    IPSendMCA(Q("TRUE"));
    EXPECT_FALSE(onlineLink.PeerWaitingForMove);
    EXPECT_TRUE(peer.Answers(Q("~K2/MA=TRUE")));
}
