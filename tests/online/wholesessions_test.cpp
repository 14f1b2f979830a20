// Whole online games, each to its end: two copies of the game (tests/support/gamepeer, a process and a home each)
// over the real link on 127.0.0.1 with the AutoPilot on both sides, one session per seeded deal and rule word the
// online agreement carries. No link drops; both end the same game with the same scoresheet and keep the same
// melds on the table (kinds and values too); each session shows
// the kind of play it was chosen for (sets of aces laid ace first, runs with the ace low and high, gins,
// undercuts).
#include <gtest/gtest.h>

#include <QHash>

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "online/onlineprefs.h"
#include "support/gamepeers.h"
#include "support/movetext.h"

namespace {
QString Q(const char* s) { return QString::fromLatin1(s); }

using movetext::IsNewMeld;
using movetext::Item;
using movetext::Items;

// What one side's moves show: "aces ace first" (a lone ace laid, then another ace onto it), "ace low" (a run with
// the ace below the two), "ace high" (a run with the ace above the king), "gin" (the whole hand melded with the
// discard), "undercut" (this side knocked and the other side won the round).
QStringList Shown(const GamePeers& play, int side) {
    QStringList shown;
    QStringList knockedRounds;  // "g n" of this side's knocks without gin
    for (const QString& line : play.Lines(side, Q("SENT"))) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() != 6) continue;
        QStringList kinds = movetext::KindsOf(f[5]);
        if (kinds.removeAll(Q("knock")) > 0) knockedRounds << f[1] + QLatin1Char(' ') + f[2];
        shown << kinds;
    }
    for (const QString& line : play.Lines(side, Q("ROUND"))) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() == 5 && knockedRounds.contains(f[1] + QLatin1Char(' ') + f[2]) && f[3].toInt() == 0 &&
            f[4].toInt() > 0)
            shown << Q("undercut");
    }
    shown.removeDuplicates();
    shown.sort();
    return shown;
}

// The melds on the table agree: when a side sends a move that lays nothing, its table is the other side's as
// that side had it once it made the move this one received last (the same melds, kinds, suits, values and cards).
// Returns the number of tables compared.
int ExpectTablesAgree(const GamePeers& play) {
    int compared = 0;
    for (int side : {0, 1}) {
        // The other side's tables, by its move: "deal|text|n" (the n-th time it sent that text in that deal).
        QHash<QString, QString> theirs;
        QHash<QString, int> seen;
        const QStringList& other = play.lines[1 - side];
        for (qsizetype i = 0; i + 1 < other.size(); ++i) {
            const QStringList f = other[i].split(QLatin1Char(' '));
            if (f[0] != QLatin1String("SENT") || f.size() != 6 || !other[i + 1].startsWith(QLatin1String("TABLE"))) continue;
            const QString key = f.mid(1, 3).join(QLatin1Char(' ')) + QLatin1Char('|') + f[5];
            theirs[key + QLatin1Char('|') + QString::number(seen[key]++)] = other[i + 1];
        }
        seen.clear();
        QString lastGot;
        const QStringList& mine = play.lines[side];
        for (qsizetype i = 0; i + 1 < mine.size(); ++i) {
            const QStringList f = mine[i].split(QLatin1Char(' '));
            if (f.size() != 6) continue;
            const QString key = f.mid(1, 3).join(QLatin1Char(' ')) + QLatin1Char('|') + f[5];
            if (f[0] == QLatin1String("GOT")) {
                lastGot = key + QLatin1Char('|') + QString::number(seen[key]++);
                continue;
            }
            if (f[0] != QLatin1String("SENT") || !mine[i + 1].startsWith(QLatin1String("TABLE"))) continue;
            const QList<Item> items = Items(f[5]);
            const bool lays = std::any_of(items.begin(), items.end(),
                                          [](const Item& it) { return IsNewMeld(it) || it.code == QLatin1String("MS"); });
            if (lays || !lastGot.startsWith(f.mid(1, 3).join(QLatin1Char(' ')) + QLatin1Char('|')) ||
                !theirs.contains(lastGot))
                continue;
            ++compared;
            EXPECT_EQ(mine[i + 1].toStdString(), theirs[lastGot].toStdString())
                << (side == 0 ? "host" : "guest") << " after " << lastGot.toStdString();
        }
    }
    return compared;
}

struct Session {
    const char* name;
    const char* seed;
    int rules;
    bool animate;       // the cards fly as in the window: the AutoPilot lays each new meld card by card
    QStringList shows;  // what the session was chosen for, by either side
};

void PrintTo(const Session& s, std::ostream* os) { *os << s.name << " (seed " << s.seed << ", rules " << s.rules << ")"; }

void PrintBothSides(const GamePeers& play) {
    for (int side : {0, 1}) {
        std::fprintf(stderr, "%s:\n", side == 0 ? "host" : "guest");
        for (const QString& l : play.lines[side])
            if (!l.startsWith(QLatin1String("DEAL "))) std::fprintf(stderr, "  %s\n", qPrintable(l));
    }
}

class WholeSession : public ::testing::TestWithParam<Session> {};
}  // namespace

TEST_P(WholeSession, PlaysToTheEndOfTheGameAlike) {
    const Session& s = GetParam();
    GamePeers play;
    // Whatever failed, both sides' lines (a dropped link's with its last packets) are shown.
    struct OnFailure {
        const GamePeers& play;
        ~OnFailure() {
            if (::testing::Test::HasFailure()) PrintBothSides(play);
        }
    } onFailure{play};
    for (int side : {0, 1})
        play.options[side] = QStringList{Q("games"), Q("1"), Q("seed"), Q(s.seed), Q("rules"), QString::number(s.rules)} +
                             (s.animate ? QStringList{Q("animate")} : QStringList{});
    ASSERT_TRUE(play.Play(999, 100000)) << "the session did not end";
    for (int side : {0, 1}) {
        SCOPED_TRACE(side == 0 ? "host" : "guest");
        EXPECT_EQ(play.peers[side].ExitCode(), 0);
        EXPECT_EQ(play.Lines(side, Q("LINK")).join(Q(" | ")).toStdString(), "LINK ok") << "the link dropped";
        EXPECT_EQ(play.Lines(side, Q("OFFLINE")).join(Q(" | ")).toStdString(), "OFFLINE same");
        ASSERT_EQ(play.Lines(side, Q("GAME")).size(), 1) << "not played to the end of the game";
        // The round the game's last move ended is recorded too, after that move.
        qsizetype lastMove = -1, lastRound = -1;
        for (qsizetype i = 0; i < play.lines[side].size(); ++i) {
            const QString& l = play.lines[side][i];
            if (l.startsWith(Q("SENT 1 ")) || l.startsWith(Q("GOT 1 "))) lastMove = i;
            if (l.startsWith(Q("ROUND 1 "))) lastRound = i;
        }
        EXPECT_GT(lastRound, lastMove) << "the game's last round is not recorded";
        // Every move the one sent the other took in, in order.
        QStringList sent, got;
        for (const QString& l : play.Lines(side, Q("SENT"))) sent << l.section(QLatin1Char(' '), 5);
        for (const QString& l : play.Lines(1 - side, Q("GOT"))) got << l.section(QLatin1Char(' '), 5);
        EXPECT_EQ(sent.join(Q("\n")).toStdString(), got.join(Q("\n")).toStdString());
    }
    // The same scoresheet: every round, the game and its scores, each from its own side.
    const QStringList hostRounds = play.Lines(0, Q("ROUND")), guestRounds = play.Lines(1, Q("ROUND"));
    EXPECT_FALSE(hostRounds.isEmpty());
    ASSERT_EQ(hostRounds.size(), guestRounds.size());
    for (qsizetype i = 0; i < hostRounds.size(); ++i) EXPECT_EQ(MirroredLine(hostRounds[i]), guestRounds[i]) << i;
    EXPECT_EQ(MirroredLine(play.Lines(0, Q("GAME")).value(0)), play.Lines(1, Q("GAME")).value(0));
    EXPECT_EQ(MirroredLine(play.Lines(0, Q("SCORES")).value(0)), play.Lines(1, Q("SCORES")).value(0));
    EXPECT_GT(ExpectTablesAgree(play), 0);
    QStringList shown = Shown(play, 0) + Shown(play, 1);
    shown.removeDuplicates();
    for (const QString& kind : s.shows)
        EXPECT_TRUE(shown.contains(kind)) << kind.toStdString() << " not in " << shown.join(Q(", ")).toStdString();
}

// Seeds chosen so that the sessions together show every kind of meld and every outcome; the rule words of the
// online agreement, each variant at least once. Each session names what it shows.
INSTANTIATE_TEST_SUITE_P(
    Seeds, WholeSession,
    ::testing::Values(
        Session{"DefaultRules", "2.5", 0, true, {Q("aces ace first"), Q("ace low"), Q("gin")}},
        Session{"AceHighMeldsAtOnce", "3.5", ruleAceCanMeldHigh, false, {Q("ace low"), Q("undercut")}},
        Session{"AceHigh", "5.5", ruleAceCanMeldHigh, true, {Q("aces ace first"), Q("ace high"), Q("ace low")}},
        Session{"Deal11", "4.5", ruleDeal11, true, {Q("aces ace first"), Q("ace low"), Q("gin")}},
        Session{"NoStartChoice", "3.5", ruleNoStartChoice, true, {Q("aces ace first"), Q("ace low"), Q("undercut")}},
        Session{"NoRediscardAceHigh", "2.5", ruleNoRediscard | ruleAceCanMeldHigh, true,
                {Q("aces ace first"), Q("ace high"), Q("ace low")}},
        Session{"SameRankOnly", "4.5", ruleSameRankMeldsOnly, true, {Q("undercut")}},
        Session{"RunsOnlyAceHigh", "1.5", ruleRunMeldsOnly | ruleAceCanMeldHigh, true,
                {Q("ace high"), Q("ace low"), Q("undercut")}},
        Session{"Oklahoma", "1.5", ruleOklahoma, true, {Q("aces ace first"), Q("ace low"), Q("gin")}},
        Session{"OklahomaAceGin", "1.5", ruleOklahoma | ruleOklaAceGin, true, {Q("aces ace first"), Q("gin")}},
        Session{"DoubleGin", "2.5", ruleDoubleGin, true, {Q("aces ace first"), Q("gin")}},
        Session{"VantryGin", "4.5", ruleVantryGin, true, {Q("aces ace first"), Q("gin")}},
        Session{"Hollywood", "3.5", ruleHollywoodScoring, true, {Q("aces ace first"), Q("ace low"), Q("gin")}},
        Session{"HollywoodDoubling", "3.5", ruleHollywoodScoring | ruleHollywoodDoubling, true, {Q("aces ace first"), Q("gin")}},
        Session{"Series", "5.5", ruleSeriesScoring, true, {Q("aces ace first"), Q("gin"), Q("undercut")}},
        Session{"MustGin", "1.5", ruleMustGin, true, {Q("aces ace first"), Q("gin")}},
        Session{"LayoffOnGinAceHigh", "3.5", ruleLayoffOnGin | ruleAceCanMeldHigh, true, {Q("ace low"), Q("undercut")}},
        Session{"ExtraBoxes", "2.5", ruleExtraBoxes, true, {Q("aces ace first"), Q("gin")}},
        Session{"GinOffBoxes", "4.5", ruleExtraBoxes | ruleGinOffBoxes, true, {Q("aces ace first"), Q("gin")}},
        Session{"TwoClubs", "3.5", ruleTwoClubs, true, {Q("aces ace first"), Q("ace low")}},
        Session{"DoubleSpadeAceHigh", "5.5", ruleDoubleSpade | ruleAceCanMeldHigh, true, {Q("aces ace first"), Q("ace high")}}),
    [](const ::testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });
