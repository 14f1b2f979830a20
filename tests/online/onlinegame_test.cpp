// Two copies of the game play an online game against each other, each in a process of its own with the AutoPilot
// on: every round is dealt the same on both sides, both score every round and game alike (each from its own
// side), and each side's offline game is back afterwards exactly as it was parked.
#include <gtest/gtest.h>

#include "support/gamepeers.h"

namespace {
QString Q(const char* s) { return QString::fromLatin1(s); }

// "ROUND g n a b" seen from the other side: "ROUND g n b a".
QString Mirrored(const QString& line) {
    QStringList f = line.split(QLatin1Char(' '));
    std::swap(f[f.size() - 1], f[f.size() - 2]);
    return f.join(QLatin1Char(' '));
}
}  // namespace

TEST(OnlineGame, TwoCopiesDealAndScoreAlikeAndGetTheirOfflineGamesBack) {
    const int rounds = 6;
    GamePeers play;
    ASSERT_TRUE(play.Play(rounds, 240000)) << play.lines[0].join(Q("\n")).toStdString();
    for (int side : {0, 1}) {
        EXPECT_EQ(play.peers[side].exitCode(), 0) << side;
        EXPECT_EQ(play.Lines(side, Q("OFFLINE")), QStringList{Q("OFFLINE same")}) << side;
    }
    const QStringList hostRounds = play.Lines(0, Q("ROUND")), guestRounds = play.Lines(1, Q("ROUND"));
    ASSERT_GE(hostRounds.size(), rounds);
    ASSERT_GE(guestRounds.size(), rounds);
    for (int i = 0; i < rounds; ++i) EXPECT_EQ(Mirrored(hostRounds[i]), guestRounds[i]) << i;
    // Every deal both played is the same deck: as many as the rounds and redeals both saw.
    const QStringList hostDeals = play.Lines(0, Q("DEAL")), guestDeals = play.Lines(1, Q("DEAL"));
    const qsizetype common = std::min(hostDeals.size(), guestDeals.size());
    ASSERT_GE(common, rounds);
    for (qsizetype i = 0; i < common; ++i) EXPECT_EQ(hostDeals[i], guestDeals[i]) << i;
    // The games finished online, from each side.
    const QStringList hostGames = play.Lines(0, Q("GAME")), guestGames = play.Lines(1, Q("GAME"));
    const qsizetype games = std::min(hostGames.size(), guestGames.size());
    for (qsizetype i = 0; i < games; ++i) EXPECT_EQ(Mirrored(hostGames[i]), guestGames[i]) << i;
}
