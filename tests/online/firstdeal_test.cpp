// The first online deal over a real socket: the host draws the seed and sends "DF", the guest confirms with
// "AK" "DEAL"; both park their offline game, fix the level and deal the same cards from the seed.
#include <gtest/gtest.h>

#include <QFile>

#include <set>

#include "game/ai/oppnent.h"
#include "game/backups.h"
#include "game/gamestate.h"
#include "game/onlinegame.h"
#include "online/onlinesettingsstate.h"
#include "online/online.h"
#include "platform/errors.h"
#include "prefs/prefs.h"
#include "rawpeer.h"
#include "shell/programstate.h"
#include "shell/random.h"
#include "platform/numtext.h"
#include "support/dealtround.h"
#include "table/cards/carddispstate.h"

namespace {
QString Q(const char* s) { return QString::fromLatin1(s); }

template <class Hand>
std::multiset<int> Identities(const Hand& hand, int count) {
    std::multiset<int> ids;
    for (int i = 1; i <= count; ++i)
        if (hand[i] != 0) ids.insert(hand[i] / 10);
    return ids;
}

struct Dealt {
    QString seed;
    std::multiset<int> player, opponent;
    int upcard = 0;
    int starter = 0;
};

Dealt Table() {
    return {{}, Identities(game.PlayerHand, game.PlayerSlots), Identities(game.OppHand, game.OppSlots),
            game.DiscardPile[1] / 10, game.RoundStarter};
}

struct FirstDeal : ::testing::Test {
    void SetUp() override {
        SetOpponentTurnStandIn([] {});  // the deal ends where the opponent's turn begins
        SetSeedClock([] { return 4321.5; });
        fx::UnattendedPrefs();
        SetMessageResponder([this](const MessageRequest& r) {
            boxes << r.title;
            if (answer) return answer(r);
            return r.defaultButton;
        });
    }
    // The link after the handshake: an online game agreed at level 0, the peer offering level 4.
    static void Agreed(int side) {
        onlineLink.OnlineSide = side;
        onlineLink.LinkLevel = 0;
        onlineLink.PacketTerminator.clear();
        onlineLink.PeerLinkLevel = 4;
        onlineLink.PeerOnlineName = Q("Ann\x01\"bold\"");
        onlineLink.AgreedRuleMask = 0;
    }
    // An offline game of the player's on the table before the link came.
    static void OfflineRound() {
        fx::DealPlainRound();
        game.GameNo = 4;
        game.RoundNo = 2;
    }
    bool Dealt() { return RawPeer::Pump([] { return onlineLink.LinkLevel == 4 && !game.RoundIdle; }); }
    QStringList boxes;
    std::function<int(const MessageRequest&)> answer;
};
}  // namespace

TEST_F(FirstDeal, HostAndGuestDealTheSameCardsFromTheHostsSeed) {
    ::Dealt host, guest;
    {
        RawPeer peer(0);
        Agreed(1);
        OfflineRound();
        answer = [&](const MessageRequest& r) {
            if (r.title != Q("Awaiting Confirmation")) return r.defaultButton;
            EXPECT_EQ(r.captions.value(0), Q("Disconnect"));
            peer.Send(Q("~K2/AK=DEAL"));
            EXPECT_TRUE(RawPeer::Pump([] { return onlineLink.PeerDealAck; }));
            return -998;  // closed by the peer's answer
        };
        DoFirstOnlineDeal();
        ASSERT_TRUE(Dealt());
        host = Table();
        const QString sent = peer.Take();
        ASSERT_TRUE(sent.startsWith(Q("~K2/DF="))) << sent;
        host.seed = sent.mid(7);
        EXPECT_EQ(host.seed, NumberText(game.DealSeed));
        EXPECT_EQ(onlineLink.PacketTerminator, Q("\r\n"));
        EXPECT_FALSE(onlineLink.FramingGrace);
        EXPECT_EQ(game.GameNo, 1);
        EXPECT_EQ(game.RoundNo, 1);
        EXPECT_TRUE(boxes.contains(Q("Awaiting Confirmation")));
        EXPECT_TRUE(QFile::exists(DataFolder() + Q("/player.tbkoff")));
    }
    ResetProgramState();
    fx::UnattendedPrefs();
    boxes.clear();
    {
        RawPeer peer(0);
        Agreed(2);
        OfflineRound();
        QString text;
        answer = [&](const MessageRequest& r) {
            if (r.title == Q("Rev Orari - Online")) {
                text = r.text;
                return 2;  // OK
            }
            return r.defaultButton;
        };
        peer.Send(Q("~K2/DF=") + host.seed);
        ASSERT_TRUE(Dealt());
        guest = Table();
        EXPECT_EQ(peer.Take(), Q("~K2/AK=DEAL"));
        // The peer's name is shown as plain text only.
        EXPECT_EQ(text, Q("Connection confirmed.\r\n\r\nYour opponent is \"Annbold\"\r\n\r\nYour opponent is ready to deal."));
        EXPECT_EQ(onlineLink.LinkLevel, 4);
    }
    // The guest's hands are the host's exchanged; the up-card and the starter agree.
    EXPECT_EQ(guest.player, host.opponent);
    EXPECT_EQ(guest.opponent, host.player);
    EXPECT_EQ(guest.upcard, host.upcard);
    EXPECT_NE(guest.starter, host.starter);
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(FirstDeal, MinimalDialogsDealAtOnceOnBothSides) {
    onlineSettings.OnlineMinDialog = true;
    {
        RawPeer peer(0);
        Agreed(1);
        DoFirstOnlineDeal();
        ASSERT_TRUE(Dealt());  // no wait for the guest's confirmation
        EXPECT_TRUE(peer.Take().startsWith(Q("~K2/DF=")));
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(Q(", ")).toStdString();
    ResetProgramState();
    onlineSettings.OnlineMinDialog = true;
    fx::UnattendedPrefs();
    {
        RawPeer peer(0);
        Agreed(2);
        peer.Send(Q("~K2/DF=1234567"));
        ASSERT_TRUE(Dealt());
        EXPECT_EQ(game.DealSeed, 1234567);
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(Q(", ")).toStdString();
}

TEST_F(FirstDeal, AtTheOpeningALateConfirmationIsTakenAndASplitPacketWaitsForItsRest) {
    // The guest starts the first game: the host waits for its move inside the deal. Its confirmation of the deal
    // (level 0, unterminated) is read only now, then its first packet of level 4 comes in two pieces 1.5 s apart:
    // the one is taken whole, the other waits for its rest and is handled once, whole.
    qint64 now = 5000;
    SetMsClock([&] { return now; });
    onlineSettings.OnlineMinDialog = true;
    RawPeer peer(0);
    peer.answer = [](RawPeer& p) {
        if (p.received.contains(Q("~K2/1%xR=1\r\n"))) {
            p.received.clear();
            p.Send(Q("~K2/1%xZ=1\r\n"));
        }
    };
    bool turnBegan = false;
    SetOpponentTurnStandIn([&] {
        turnBegan = true;
        EXPECT_TRUE(onlineLink.FramingGrace);
        peer.Send(Q("~K2/AK=DEAL"));
        EXPECT_TRUE(RawPeer::Pump([] { return onlineLink.PeerDealAck; }, 5000));
        const QString first = Q("~K2/1%MA=TRUE\r\n");
        peer.Send(first.left(9));
        EXPECT_TRUE(RawPeer::Pump([] { return onlineLink.PartialPacketPending; }, 5000));
        now += 1500;
        for (int i = 0; i < 20; ++i) {
            PassEvents(1);
            ServiceLinkSocket();
        }
        EXPECT_FALSE(onlineLink.PeerWaitingForMove);  // nothing of it handled yet
        peer.Send(first.mid(9));
        EXPECT_TRUE(RawPeer::Pump([] { return onlineLink.PeerWaitingForMove && !onlineLink.AwaitingConfirm; }, 5000));
        EXPECT_FALSE(onlineLink.FramingGrace);  // the peer frames from its first packet of level 4 on
        EXPECT_TRUE(onlineLink.ProtocolFault.isEmpty()) << onlineLink.ProtocolFault;
    });
    Agreed(1);
    DoFirstOnlineDeal();
    ASSERT_TRUE(Dealt());
    ASSERT_TRUE(RawPeer::Pump([&] { return turnBegan; }, 5000));
    EXPECT_TRUE(onlineLink.OnlineGame);
    EXPECT_EQ(onlineLink.InPacketSeq, 1);
    SetMsClock({});
}

TEST_F(FirstDeal, AConfirmationThatComesAtOnceEndsTheWait) {
    RawPeer peer(0);
    Agreed(1);
    peer.answer = [](RawPeer& p) {
        if (p.received.contains(Q("DF="))) p.Send(Q("~K2/AK=DEAL"));
    };
    answer = [](const MessageRequest& r) {
        if (r.title == Q("Awaiting Confirmation")) RawPeer::Pump([] { return onlineLink.PeerDealAck; });
        return r.title == Q("Awaiting Confirmation") ? -998 : r.defaultButton;
    };
    DoFirstOnlineDeal();
    ASSERT_TRUE(Dealt());
    // Told either way: the wait closed by the answer, or the answer in before the wait.
    EXPECT_TRUE(boxes.contains(Q("Awaiting Confirmation")) != boxes.contains(Q("Confirmation Received")));
}

TEST_F(FirstDeal, DisconnectInTheHostsWaitDealsNothing) {
    RawPeer peer(0);
    Agreed(1);
    OfflineRound();
    answer = [](const MessageRequest& r) { return r.title == Q("Awaiting Confirmation") ? 1 : r.defaultButton; };
    DoFirstOnlineDeal();
    RawPeer::Pump([] { return !onlineLink.OnlineGame; });
    EXPECT_FALSE(onlineLink.OnlineGame);
    EXPECT_EQ(onlineLink.LinkLevel, 0);
}

TEST_F(FirstDeal, TheGuestRefusesAFirstDealOutOfTurnOrWithABadSeed) {
    for (const char* packet : {"~K2/DF=12.5", "~K2/DF=-3", "~K2/DF=99999999999", "~K2/DF=12e3", "~K2/DF="}) {
        RawPeer peer(0);
        Agreed(2);
        OfflineRound();
        boxes.clear();
        peer.Send(Q(packet));
        RawPeer::Pump([] { return GameSocket().State() == sckClosed; });
        EXPECT_EQ(GameSocket().State(), sckClosed) << packet;
        EXPECT_EQ(game.GameNo, 4) << packet;  // the offline game was never left
        EXPECT_FALSE(QFile::exists(DataFolder() + Q("/player.tbkoff"))) << packet;
    }
    // A host is sent no first deal, and a guest takes only one.
    for (int side : {1, 2}) {
        RawPeer peer(0);
        Agreed(side);
        if (side == 2) onlineLink.LinkLevel = 2;  // fixed by a first deal already
        peer.Send(side == 2 ? Q("~K2/1%DF=77") : Q("~K2/DF=77"));
        RawPeer::Pump([] { return GameSocket().State() == sckClosed; });
        EXPECT_EQ(GameSocket().State(), sckClosed) << side;
        EXPECT_EQ(onlineLink.ProtocolFault, Q("a first deal out of turn")) << side;
    }
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(FirstDeal, TheGuestsDisconnectLeavesTheOfflineGame) {
    RawPeer peer(0);
    Agreed(2);
    OfflineRound();
    answer = [](const MessageRequest& r) { return r.title == Q("Rev Orari - Online") ? 1 : r.defaultButton; };
    peer.Send(Q("~K2/DF=55"));
    RawPeer::Pump([] { return !onlineLink.OnlineGame; });
    EXPECT_FALSE(onlineLink.OnlineGame);
    EXPECT_EQ(game.GameNo, 4);
    EXPECT_FALSE(QFile::exists(DataFolder() + Q("/player.tbkoff")));
}
