// Two copies of the game play an online game against each other, each in a process of its own with the AutoPilot
// on: every round is dealt the same on both sides, both score every round and game alike (each from its own
// side), and each side's offline game is back afterwards exactly as it was parked.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cstdio>

#include "support/gamepeers.h"

namespace {
QString Q(const char* s) { return QString::fromLatin1(s); }

// One move text as a side printed it: "SENT|GOT game round deal first text".
struct Move {
    bool sent = false;
    QString deal;        // "game round deal"
    bool first = false;  // the side that printed it started the round
    QString text;
};
// A side's moves, sent and received, in their order.
QList<Move> Moves(const GamePeers& play, int side) {
    QList<Move> moves;
    for (const QString& line : play.lines[side]) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f[0] != QLatin1String("SENT") && f[0] != QLatin1String("GOT")) continue;
        if (f.size() != 6) {
            ADD_FAILURE() << line.toStdString();
            continue;
        }
        moves << Move{f[0] == QLatin1String("SENT"), f.mid(1, 3).join(QLatin1Char(' ')), f[4] == QLatin1String("1"),
                      f[5]};
    }
    return moves;
}
QStringList Texts(const QList<Move>& moves, bool sent) {
    QStringList texts;
    for (const Move& m : moves)
        if (m.sent == sent) texts << m.text;
    return texts;
}

// Both copies ended well, got their offline games back, dealt alike, scored every round and game alike (each from
// its own side), and each took in every move the other sent, in the same order (the last may have been under way
// when the link ended).
void ExpectPlayedAlike(const GamePeers& play, qsizetype rounds) {
    for (int side : {0, 1}) {
        EXPECT_EQ(play.peers[side].ExitCode(), 0) << side;
        EXPECT_EQ(play.Lines(side, Q("OFFLINE")), QStringList{Q("OFFLINE same")}) << side;
        const QStringList sent = Texts(Moves(play, side), true), got = Texts(Moves(play, 1 - side), false);
        EXPECT_LE(got.size(), sent.size()) << side;
        EXPECT_GE(got.size(), sent.size() - 1) << side;
        for (qsizetype i = 0; i < std::min(got.size(), sent.size()); ++i) EXPECT_EQ(sent[i], got[i]) << side << " move " << i;
    }
    const QStringList hostRounds = play.Lines(0, Q("ROUND")), guestRounds = play.Lines(1, Q("ROUND"));
    EXPECT_GE(std::min(hostRounds.size(), guestRounds.size()), rounds);
    for (qsizetype i = 0; i < std::min(hostRounds.size(), guestRounds.size()); ++i)
        EXPECT_EQ(MirroredLine(hostRounds[i]), guestRounds[i]) << i;
    const QStringList hostDeals = play.Lines(0, Q("DEAL")), guestDeals = play.Lines(1, Q("DEAL"));
    for (qsizetype i = 0; i < std::min(hostDeals.size(), guestDeals.size()); ++i)
        EXPECT_EQ(hostDeals[i], guestDeals[i]) << i;
    const QStringList hostGames = play.Lines(0, Q("GAME")), guestGames = play.Lines(1, Q("GAME"));
    for (qsizetype i = 0; i < std::min(hostGames.size(), guestGames.size()); ++i)
        EXPECT_EQ(MirroredLine(hostGames[i]), guestGames[i]) << i;
}
}  // namespace

TEST(OnlineGame, TwoCopiesDealAndScoreAlikeAndGetTheirOfflineGamesBack) {
    const int rounds = 6;
    GamePeers play;
    ASSERT_TRUE(play.Play(rounds, 240000)) << play.lines[0].join(Q("\n")).toStdString();
    for (int side : {0, 1}) {
        EXPECT_EQ(play.peers[side].ExitCode(), 0) << side;
        EXPECT_EQ(play.Lines(side, Q("OFFLINE")), QStringList{Q("OFFLINE same")}) << side;
    }
    const QStringList hostRounds = play.Lines(0, Q("ROUND")), guestRounds = play.Lines(1, Q("ROUND"));
    ASSERT_GE(hostRounds.size(), rounds);
    ASSERT_GE(guestRounds.size(), rounds);
    for (int i = 0; i < rounds; ++i) EXPECT_EQ(MirroredLine(hostRounds[i]), guestRounds[i]) << i;
    // Every deal both played is the same deck: as many as the rounds and redeals both saw.
    const QStringList hostDeals = play.Lines(0, Q("DEAL")), guestDeals = play.Lines(1, Q("DEAL"));
    const qsizetype common = std::min(hostDeals.size(), guestDeals.size());
    ASSERT_GE(common, rounds);
    for (qsizetype i = 0; i < common; ++i) EXPECT_EQ(hostDeals[i], guestDeals[i]) << i;
    // The games finished online, from each side.
    const QStringList hostGames = play.Lines(0, Q("GAME")), guestGames = play.Lines(1, Q("GAME"));
    const qsizetype games = std::min(hostGames.size(), guestGames.size());
    for (qsizetype i = 0; i < games; ++i) EXPECT_EQ(MirroredLine(hostGames[i]), guestGames[i]) << i;
}

// The side that starts a round and takes from the stock first offers the up-card to the peer ("OD"), also with
// the AutoPilot and no animation; the peer takes it or declines, and both go on from there alike.
TEST(OnlineGame, TheFirstTakeFromTheStockOffersTheUpcardToThePeerFirst) {
    const int rounds = 4;
    GamePeers play;
    play.options[0] = play.options[1] = QStringList{Q("seed"), Q("1234.5")};
    ASSERT_TRUE(play.Play(rounds, 240000)) << play.lines[0].join(Q("\n")).toStdString();
    int offers = 0, taken = 0, declined = 0;
    for (int side : {0, 1}) {
        QStringList dealsStarted;
        const QList<Move> moves = Moves(play, side);
        for (qsizetype i = 0; i < moves.size(); ++i) {
            const Move& m = moves[i];
            if (!m.sent || !m.first || dealsStarted.contains(m.deal)) continue;
            dealsStarted << m.deal;
            // The starter's first move: the up-card taken, or offered to the peer.
            EXPECT_TRUE(m.text.startsWith(Q("TD")) || m.text.startsWith(Q("OD")))
                << side << " deal " << m.deal.toStdString() << ": " << m.text.toStdString();
            if (!m.text.startsWith(Q("OD")) || i + 1 == moves.size() || moves[i + 1].deal != m.deal) continue;
            ++offers;
            // Then the peer's take of the up-card, or this side's own take from the stock.
            const Move& next = moves[i + 1];
            if (!next.sent && next.text.startsWith(Q("TD"))) ++taken;
            if (next.sent && next.text.startsWith(Q("TS"))) ++declined;
        }
    }
    EXPECT_GE(offers, 2);
    EXPECT_GE(taken, 1);
    EXPECT_GE(declined, 1);
    ExpectPlayedAlike(play, rounds);
}

namespace {
// The kinds of turn one side played, from the moves it sent in their order and what it printed: "stock",
// "pile", "meld", "lay-off", "knock" (melds laid down with the discard), "gin" (all ten cards melded with the
// discard), "tap" (the lay-offs done), "offer taken" and "offer declined" (the up-card offered to the peer, which
// took it or left it), "undo" (a take undone before the move went out), "revert" (the lead given back to the
// peer).
QStringList KindsPlayed(const GamePeers& play, int side) {
    QStringList kinds;
    const QList<Move> moves = Moves(play, side);
    for (qsizetype i = 0; i < moves.size(); ++i) {
        const Move& m = moves[i];
        if (!m.sent) continue;
        int melded = 0;
        bool discarded = false;
        for (const QString& item : m.text.split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
            const QString code = item.left(2);
            if (code == QLatin1String("TS")) kinds << Q("stock");
            if (code == QLatin1String("TD")) kinds << Q("pile");
            if (code == QLatin1String("MV") || code == QLatin1String("ML") || code == QLatin1String("MH")) {
                kinds << Q("meld");
                melded += static_cast<int>(item.mid(2).split(QLatin1Char('/'), Qt::SkipEmptyParts).size()) - 3;
            }
            if (code == QLatin1String("MS")) kinds << Q("lay-off");
            if (code == QLatin1String("DS")) discarded = true;
            if (code == QLatin1String("TT")) kinds << Q("tap");
            if (code == QLatin1String("OD") && i + 1 < moves.size() && moves[i + 1].deal == m.deal)
                kinds << (moves[i + 1].sent ? Q("offer declined") : Q("offer taken"));
        }
        if (melded > 0 && discarded) kinds << (melded == 10 ? Q("gin") : Q("knock"));
    }
    if (!play.Lines(side, Q("UNDO")).isEmpty()) kinds << Q("undo");
    if (!play.Lines(side, Q("REVERT")).isEmpty()) kinds << Q("revert");
    kinds.removeDuplicates();
    kinds.sort();
    return kinds;
}
}  // namespace

// Every kind of turn, each from a first deal arranged for it (the guest starts; see gamepeerhand.h) or from a
// side played by hand: both copies play it and replay the other's alike, to the same scores.
TEST(OnlineGame, EveryKindOfTurnIsPlayedAndReplayedAlike) {
    struct Case {
        const char* what;
        QStringList host, guest;
        QStringList hostKinds, guestKinds;  // what each side must have played, among others
    };
    const Case cases[] = {
        {"gin", {Q("deal"), Q("gin")}, {Q("deal"), Q("gin")}, {Q("pile")}, {Q("gin"), Q("meld"), Q("offer taken")}},
        {"knock", {Q("deal"), Q("knock")}, {Q("deal"), Q("knock")}, {Q("lay-off"), Q("tap")},
         {Q("knock"), Q("meld"), Q("offer declined"), Q("stock")}},
        {"by hand", {Q("deal"), Q("long"), Q("hand")}, {Q("deal"), Q("long")}, {Q("revert"), Q("stock"), Q("undo")},
         {Q("knock")}},
    };
    for (const Case& c : cases) {
        GamePeers play;
        play.options[0] = c.host + QStringList{Q("seed"), Q("2468.5")};
        play.options[1] = c.guest + QStringList{Q("seed"), Q("2468.5")};
        ASSERT_TRUE(play.Play(1, 240000)) << c.what << "\n" << play.lines[0].join(Q("\n")).toStdString();
        SCOPED_TRACE(c.what);
        ExpectPlayedAlike(play, 1);
        if (::testing::Test::HasFailure())
            std::fprintf(stderr, "host:\n%s\nguest:\n%s\n", qPrintable(play.lines[0].join(Q("\n"))),
                         qPrintable(play.lines[1].join(Q("\n"))));
        for (int side : {0, 1}) {
            const QStringList kinds = KindsPlayed(play, side);
            for (const QString& k : side == 0 ? c.hostKinds : c.guestKinds)
                EXPECT_TRUE(kinds.contains(k)) << side << " " << k.toStdString() << " not in " << kinds.join(Q(", ")).toStdString();
        }
    }
}

// The AutoPilot plays one side of a whole game against a player who plays the other by hand (see
// gamepeerhand.h): both copies score every round alike and end the same game with the same scores.
TEST(OnlineGame, TheAutopilotPlaysAWholeGameAgainstAPlayerByHand) {
    GamePeers play;
    play.options[0] = QStringList{Q("games"), Q("1"), Q("seed"), Q("1357.5")};
    play.options[1] = QStringList{Q("games"), Q("1"), Q("hand"), Q("seed"), Q("1357.5")};
    ASSERT_TRUE(play.Play(99, 400000)) << play.lines[0].join(Q("\n")).toStdString();
    const QStringList hostGames = play.Lines(0, Q("GAME")), guestGames = play.Lines(1, Q("GAME"));
    ASSERT_EQ(hostGames.size(), 1) << play.lines[0].join(Q("\n")).toStdString();
    ASSERT_EQ(guestGames.size(), 1) << play.lines[1].join(Q("\n")).toStdString();
    EXPECT_EQ(MirroredLine(hostGames[0]), guestGames[0]);
    // The rounds of the game, on both sides.
    const QStringList hostRounds = play.Lines(0, Q("ROUND")).filter(QRegularExpression(Q("^ROUND 1 "))),
                      guestRounds = play.Lines(1, Q("ROUND")).filter(QRegularExpression(Q("^ROUND 1 ")));
    EXPECT_GE(guestRounds.size(), 2);
    // The AutoPilot's side shows no Round Score view, and its game's last round is recorded as well.
    EXPECT_EQ(hostRounds.size(), guestRounds.size());
    ExpectPlayedAlike(play, hostRounds.size());
}

// The guest knocks in the first round, which ends the game (a game of a few points); the host lays off onto its
// melds, the game's last move, and leaves the link right after it. The guest, whose cards fly, takes in the move
// and the host's leaving while it replays the lay-offs: it still records the round and the game as the host did,
// is told once that the host has gone, and gets its offline game back.
TEST(OnlineGame, APeerThatLeavesRightAfterTheGamesLastMoveLeavesTheRoundAndTheGameRecorded) {
    GamePeers play;
    const QStringList both{Q("games"), Q("1"), Q("deal"), Q("gin"), Q("points"), Q("5"), Q("seed"), Q("2468.5")};
    play.options[0] = both + QStringList{Q("leave")};
    play.options[1] = both + QStringList{Q("animate")};
    ASSERT_TRUE(play.Play(99, 240000)) << play.lines[0].join(Q("\n")).toStdString();
    const std::string bothSides =
        (Q("host:\n") + play.lines[0].join(Q("\n")) + Q("\nguest:\n") + play.lines[1].join(Q("\n"))).toStdString();
    const QStringList hostRounds = play.Lines(0, Q("ROUND")), hostGames = play.Lines(0, Q("GAME"));
    ASSERT_EQ(hostRounds.size(), 1) << bothSides;
    ASSERT_EQ(hostGames.size(), 1) << bothSides;
    // The host's lay-offs were the game's last move, and it left at once.
    const QList<Move> hostMoves = Moves(play, 0);
    ASSERT_FALSE(hostMoves.isEmpty());
    EXPECT_TRUE(hostMoves.last().sent) << bothSides;
    EXPECT_EQ(play.Lines(0, Q("LINK")), QStringList{Q("LINK ok")}) << bothSides;
    EXPECT_EQ(play.Lines(1, Q("GOT")).size(), play.Lines(0, Q("SENT")).size()) << bothSides;
    EXPECT_EQ(play.Lines(1, Q("ROUND")), QStringList{MirroredLine(hostRounds[0])}) << bothSides;
    EXPECT_EQ(play.Lines(1, Q("GAME")), QStringList{MirroredLine(hostGames[0])}) << bothSides;
    EXPECT_EQ(play.lines[1].filter(Q("Your opponent has disconnected.")).size(), 1) << bothSides;
    for (int side : {0, 1}) EXPECT_EQ(play.Lines(side, Q("OFFLINE")), QStringList{Q("OFFLINE same")}) << side;
}
