// A peer that speaks the protocol well but plays what it may not: each of its moves is refused before anything
// of it is played or scored, the peer is told and the link ends. A legal move is played; a lead given back ends
// the wait for the peer's move.
#include <gtest/gtest.h>

#include <QTimer>

#include "game/cardcodes.h"
#include "game/gamestate.h"
#include "game/moves/mouseact.h"
#include "game/moves/tableinputstate.h"
#include "game/scoring/scoringstate.h"
#include "online/onlinesettingsstate.h"
#include "online/online.h"
#include "platform/errors.h"
#include "prefs/prefs.h"
#include "rawpeer.h"
#include "shell/random.h"
#include "support/dealtround.h"
#include "support/fixtures.h"

namespace {
QString Q(const char* s) { return QString::fromLatin1(s); }
QString N(int code) { return QString::number(code) + QLatin1Char('/'); }

// The guest's hand as this side dealt it (the opponent's seat).
std::vector<int> PeerHand() {
    std::vector<int> cards;
    for (int i = 1; i <= game.OppSlots; ++i)
        if (game.OppHand[i] != EmptySlot) cards.push_back(game.OppHand[i]);
    return cards;
}

// Three of the peer's cards that make no meld: values all different, not all of one suit.
QString NoMeld() {
    const auto hand = PeerHand();
    for (int a : hand)
        for (int b : hand)
            for (int c : hand) {
                const int va = ValueOf(a), vb = ValueOf(b), vc = ValueOf(c);
                if (va == vb || vb == vc || va == vc) continue;
                if (SuitOf(a) == SuitOf(b) && SuitOf(b) == SuitOf(c)) continue;
                return N(a) + N(b) + N(c) + N(0) + N(999) + N(GetCardPoints(a) + GetCardPoints(b) + GetCardPoints(c));
            }
    return {};
}

struct Refusal {
    const char* what;
    std::function<QString()> move;
    const char* fault;  // "" for a legal move
};

struct HostileMoves : ::testing::Test {
    void SetUp() override {
        SetSeedClock([] { return 777.5; });
        fx::UnattendedPrefs();
        onlineSettings.OnlineMinDialog = true;
        SetMessageResponder([this](const MessageRequest& r) {
            boxes << r.text;
            return r.defaultButton;
        });
    }
    // This side hosts and deals round 1; the guest (the peer) starts it and sends the move.
    QStringList Play(const std::function<QString()>& move) {
        RawPeer peer(0);
        onlineLink.OnlineSide = 1;
        onlineLink.LinkLevel = 0;
        onlineLink.PeerLinkLevel = 4;
        onlineLink.PacketTerminator.clear();
        bool dealt = false, sent = false;
        QStringList log;
        peer.answer = [&](RawPeer& p) {
            if (!dealt) {
                // The level-0 "DF" has no terminator: it ends where the next packet begins.
                const qsizetype next = p.received.indexOf(Q("~K2"), 1);
                if (!p.received.startsWith(Q("~K2/DF=")) || next < 0) return;
                p.received = p.received.mid(next);
                dealt = true;
            }
            for (qsizetype end; (end = p.received.indexOf(Q("\r\n"))) >= 0;) {
                const QString packet = p.received.left(end);
                p.received = p.received.mid(end + 2);
                log << packet;
                const QString code = packet.mid(6, 2), digit = packet.mid(4, 1);
                if (code == Q("xR")) {
                    p.Send(Q("~K2/") + digit + Q("%xZ=") + digit + Q("\r\n"));
                } else if (code != Q("xZ")) {
                    p.Send(Q("~K2/") + digit + Q("%xR=") + digit + Q("\r\n"));
                    if (packet.endsWith(Q("MA=TRUE")) && !sent) {
                        sent = true;
                        // A move, or a packet of its own.
                        const QString m = move();
                        p.Send((m.startsWith(Q("~K2")) ? m : Q("~K2/1%OR=") + m) + Q("\r\n"));
                    }
                }
            }
        };
        DoFirstOnlineDeal();
        RawPeer::Pump([&] { return sent && (GameSocket().State() == sckClosed || game.PlayStatus == psMustTake); }, 20000);
        RawPeer::Pump([] { return false; }, 100);  // what the peer is told arrives
        linkOpen = GameSocket().State() == sckConnected && peer.socket->state() == QAbstractSocket::ConnectedState;
        return log;
    }
    QStringList boxes;
    bool linkOpen = false;  // the link was still up when the move had been handled
};
}  // namespace

TEST_F(HostileMoves, AnIllegalMoveIsRefusedBeforeAnythingOfItIsPlayed) {
    const Refusal cases[] = {
        {"a card it does not hold", [] { return Q("TD") + N(game.DiscardPile[1]) + Q("#DS") + N(game.PlayerHand[1]); },
         "a card it does not hold"},
        {"a discard of a card never drawn", [] { return Q("TS0/#DS") + N(game.Deck[game.StockPtr + 1]); },
         "a card it does not hold"},
        {"a false meld", [] { return Q("TS0/#MV") + NoMeld() + Q("#DS") + N(PeerHand().back()); }, "a false meld"},
        {"a lay-off onto no meld", [] {
             const auto hand = PeerHand();
             return Q("TS0/#MS") + N(hand[0]) + N(hand[1]) + N(1) + N(99) + Q("#DS") + N(hand[2]);
         }, "a false meld"},
        {"an end of the round it made up", [] { return Q("ER/"); }, "a move that cannot be read"},
    };
    for (const Refusal& c : cases) {
        boxes.clear();
        const QStringList log = Play(c.move);
        const auto hand = PeerHand();
        EXPECT_FALSE(linkOpen) << c.what;
        EXPECT_EQ(onlineLink.ProtocolFault, Q(c.fault)) << c.what;
        EXPECT_TRUE(log.filter(Q("%EX=OK")).size() == 1) << c.what << log.join(Q(" | ")).toStdString();
        // Nothing of the move was played or scored.
        EXPECT_EQ(hand.size(), 10u) << c.what;
        EXPECT_EQ(game.DiscardTop, 1) << c.what;
        EXPECT_EQ(game.MeldCount, 0) << c.what;
        EXPECT_EQ(scoring.RoundCount, 0) << c.what;
        EXPECT_NE(game.PlayStatus, psRoundOver) << c.what;
        EXPECT_TRUE(boxes.filter(Q("The connection to your opponent was closed")).size() == 1) << c.what;
        EXPECT_TRUE(UnhandledErrors().empty()) << c.what;
    }
}

TEST_F(HostileMoves, ALegalMoveIsPlayedAndTheTurnIsThePlayers) {
    int upcard = 0, kept = 0;
    Play([&] {
        upcard = game.DiscardPile[1];
        kept = PeerHand().front();
        return Q("TD") + N(upcard) + Q("#DS") + N(kept);
    });
    EXPECT_TRUE(linkOpen);
    EXPECT_EQ(game.PlayStatus, psMustTake);
    EXPECT_EQ(game.DiscardPile[game.DiscardTop] / 10, kept / 10);
    bool holdsUpcard = false;
    for (int c : PeerHand()) holdsUpcard |= c / 10 == upcard / 10;
    EXPECT_TRUE(holdsUpcard);
    EXPECT_EQ(PeerHand().size(), 10u);
    EXPECT_TRUE(UnhandledErrors().empty());
}

// The peer gives the lead back while this side waits for its move: this side says it waits no more, or the peer,
// which goes on only then, would wait for ever.
TEST_F(HostileMoves, ALeadGivenBackEndsTheWaitForThePeersMove) {
    const QStringList log = Play([] { return Q("~K2/1%LS=REVERT"); });
    EXPECT_TRUE(linkOpen);
    // After "MA TRUE" (waiting for the move) comes one "MA FALSE".
    QStringList after;
    for (const QString& packet : log)
        if (!after.isEmpty() || packet.endsWith(Q("MA=TRUE"))) after << packet;
    ASSERT_FALSE(after.isEmpty()) << log.join(Q(" | ")).toStdString();
    EXPECT_EQ(after.filter(Q("MA=FALSE")).size(), 1) << log.join(Q(" | ")).toStdString();
    EXPECT_TRUE(UnhandledErrors().empty());
}

// This side (the guest) starts the round and offers the up-card; the peer takes it and at once gives the lead
// back, saying it waits for this side's move, all while this side still shows that the peer takes it. This side
// plays its own turn then, rather than wait for the peer's turn while the peer waits for its.
TEST_F(HostileMoves, ALeadGivenBackAsTheOfferedUpcardIsTakenLeavesThisSideItsTurn) {
    RawPeer peer(0);
    onlineLink.OnlineSide = 2;
    onlineLink.LinkLevel = 0;
    onlineLink.PeerLinkLevel = 4;
    onlineLink.PacketTerminator.clear();
    // The peer's packets, each sent once the one before has its receipt, as a level-4 peer sends them.
    QStringList toSend;
    bool answered = false;
    peer.answer = [&answered, &toSend](RawPeer& p) {
        for (qsizetype end; (end = p.received.indexOf(Q("\r\n"))) >= 0;) {
            QString packet = p.received.left(end);
            p.received = p.received.mid(end + 2);
            packet = packet.mid(packet.lastIndexOf(Q("~K2")));  // after a level-0 packet without terminator
            const QString code = packet.mid(6, 2), digit = packet.mid(4, 1);
            if (code == Q("xR")) {
                p.Send(Q("~K2/") + digit + Q("%xZ=") + digit + Q("\r\n"));
                if (!toSend.isEmpty()) p.Send(toSend.takeFirst());
            } else if (code != Q("xZ")) {
                p.Send(Q("~K2/") + digit + Q("%xR=") + digit + Q("\r\n"));
                if (packet.contains(Q("%OR=OD")) && !answered) {
                    // It takes the up-card, gives the lead back at once and waits for this side's move.
                    answered = true;
                    toSend = QStringList{Q("~K2/3%LS=TRUE\r\n"), Q("~K2/4%LS=REVERT\r\n"), Q("~K2/5%MA=TRUE\r\n")};
                    p.Send(Q("~K2/2%MA=FALSE\r\n"));
                }
            }
        }
    };
    peer.Send(Q("~K2/DF=55"));
    ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.LinkLevel == 4 && !game.RoundIdle && game.PlayStatus == psMustTake; }));
    ASSERT_EQ(game.RoundStarter, SeatPlayer);
    // The peer waits for this side's move.
    peer.Send(Q("~K2/1%MA=TRUE\r\n"));
    ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.PeerWaitingForMove; }));
    // The box that says the peer takes the up-card stays up while the peer's next packets come in.
    SetMessageResponder([](const MessageRequest& r) {
        if (r.text == Q("Opponent wants discard"))
            RawPeer::Pump([] { return game.PeerTurnMark != 0 && onlineLink.PeerWaitingForMove; }, 10000);
        return r.defaultButton;
    });
    // A wait that never ends is cut short by the peer's leaving, so that the test ends.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [&peer] { peer.Send(Q("~K2/6%EX=OK\r\n")); });
    bound.start(20000);
    DeckMouseDown(1, 0, 1, 1);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(onlineLink.OnlineGame);
    EXPECT_NE(game.PeerTurnMark, 0);
    EXPECT_EQ(game.PlayStatus, psMustTake);
    EXPECT_FALSE(tableInput.MouseInhibited);
    EXPECT_EQ(game.DiscardTop, 1);  // the up-card is still there: nothing of a peer's turn was played
    EXPECT_TRUE(UnhandledErrors().empty());
}
