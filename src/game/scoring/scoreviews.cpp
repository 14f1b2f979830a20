/*
 * Turns stored scores into what the views show, without drawing anything. GamesListing and
 * RoundsListing produce rows with totals and a title, for the finished games or for the game in
 * progress. For the views over every player, EveryPlayersGames reads the boards from disk, and its
 * result is the input of both HallOfFameText and LeagueTableRows, which touch no file themselves.
 * No results are kept between calls, so each view has to be built again after the scores change.
 */
#include "game/scoring/scoreviews.h"

#include <algorithm>
#include <cmath>

#include "game/scoring/players.h"
#include "game/scoring/roundscore.h"
#include "game/scoring/scoreboard.h"
#include "platform/errors.h"

namespace {
// The games view's mark: the scoring type of the code.
QString GameMark(int code) {
    // Tested from the top down, since 23 would also pass the test for 10; a code under 10 gets no
    // mark.
    if (code >= 20) return QStringLiteral("(S)");
    if (code >= 10) return QStringLiteral("(H)");
    return {};
}

// The rounds view's mark from the round's boxes (1 undercut, 2 gin, 3 gin off, each doubled under spade or
// Hollywood doubling). A doubled undercut and a plain gin both store 2: where the round does not say whether it
// was doubled and doubling could have applied, the box count is shown instead of a name.
QString RoundMark(int boxes, const RoundRow& r, bool doublingPossible) {
    static const QString names[] = {QString(), QStringLiteral("U/C"), QStringLiteral("Gin"), QStringLiteral("G/O")};
    const QString doubled = QStringLiteral(" x2");
    // With the doubling on record the count is unambiguous: 4 doubled boxes give names[2] with the
    // suffix, "Gin x2", while 2 plain ones give "Gin". A count that does not fit its scale yields
    // an empty mark, which also keeps the index inside names.
    if (r.DoublingKnown) {
        if (!r.Doubled) return boxes >= 1 && boxes <= 3 ? names[boxes] : QString();
        return boxes == 2 || boxes == 4 || boxes == 6 ? names[boxes / 2] + doubled : QString();
    }
    switch (boxes) {
        case 1: return names[1];
        case 2: return doublingPossible ? QStringLiteral("2 box") : names[2];
        case 3: return names[3];
        // Plain counts stop at 3, so 4 and 6 prove the doubling by themselves.
        case 4: return names[2] + doubled;
        case 6: return names[3] + doubled;
        default: return {};
    }
}

// The best value met so far and who holds it. Value has to start out of reach on the losing side,
// so that the first offer replaces it.
struct Record {
    int Value;
    QString Name;
    int Game = 0;
};

// A record taken by a strictly greater (or smaller) value: of equal values the first one met keeps it.
void Offer(Record& r, int value, bool higher, const QString& name, int game) {
    if (higher ? value > r.Value : value < r.Value) r = {value, name, game};
}
}  // namespace

ScoreListing GamesListing(const QList<GameRecord>& games, bool drawn, int skillFilter, int typeFilter,
                          const QString& playerName) {
    ScoreListing out;
    out.Drawn = drawn;
    int number = 0;
    for (const GameRecord& g : games) {
        // Counted ahead of the filters, so a row keeps the game's place in the full list: with the
        // first two games dropped, the third is still number 3.
        ++number;
        // The last digit is the skill and the tens are the type: 14 passes skill 4 and type 1. A
        // type filter of -1 matches none of the three tests that follow and so drops nothing.
        if (skillFilter != -1 && g.Code % 10 != skillFilter) continue;
        if ((typeFilter == 0 && g.Code >= 10) || (typeFilter == 1 && (g.Code < 10 || g.Code > 19)) ||
            (typeFilter == 2 && g.Code < 20))
            continue;
        out.Rows.append({number, g.Date, g.Code, g.PlayerScore, g.OppScore, g.Pack, g.Seed, GameMark(g.Code)});
        out.PlayerTotal += g.PlayerScore;
        out.OppTotal += g.OppScore;
        (g.PlayerScore > g.OppScore ? out.Won : out.Lost) += 1;
    }
    // Judged by the rows left after filtering, not by the games passed in.
    out.Title = out.Rows.isEmpty() ? QStringLiteral("No Games Completed")
                                   : QStringLiteral("Games Won:  ") + playerName + QLatin1Char(' ') + SignPlace(out.Won) +
                                         QStringLiteral(",  Opponent ") + SignPlace(out.Lost);
    return out;
}

ScoreListing RoundsListing(const RoundsTableRows& rounds, int count, bool doublingPossible) {
    ScoreListing out;
    out.Drawn = count >= 1;
    for (int i = 1; i <= count; ++i) {
        const RoundRow& r = rounds[i];
        // A round value packs boxes * 1000 + points, so 2037 is 2 boxes and 37 points. The boxes
        // are taken from the player's value if it carries any, otherwise from the opponent's.
        const int boxes = r.PlayerValue >= 1000 ? r.PlayerValue / 1000 : r.OppValue / 1000;
        out.Rows.append({i, r.Date, r.Skill, r.PlayerValue % 1000, r.OppValue % 1000, boxes, 0.0,
                         RoundMark(boxes, r, doublingPossible)});
        out.PlayerTotal += r.PlayerValue % 1000;
        out.OppTotal += r.OppValue % 1000;
    }
    out.Title = QStringLiteral("Scores For Current Game");
    return out;
}

QString SkillNameOfCode(int code) {
    // 23 and 13 both reduce to 3. The range test then protects the index into SkillNames, so 7 or
    // a negative code gives "Unknown".
    const int skill = code >= 20 ? code - 20 : code >= 10 ? code - 10 : code;
    return skill >= 0 && skill <= 5 ? SkillNames[skill] : QStringLiteral("Unknown");
}

QString ResultText(const ScoreRow& row) {
    return row.PlayerScore > row.OppScore ? QStringLiteral("Won") : QStringLiteral("Lost");
}

QList<PlayerGames> EveryPlayersGames(QStringList* passedOver) {
    return Guard("Scoring:EveryPlayersGames", [&] {
        QList<PlayerGames> out;
        for (const QString& name : RosterNames()) {
            QByteArray bytes;
            bool complete = false;
            std::optional<ScoreboardContent> content;
            const QString path = ScoreboardPath(name);
            // A board counts only if it has a path, was read, was reported complete and could be
            // parsed; failing any one of these leaves content empty and the player is passed over.
            // A board that parses but holds no games still gets an entry.
            if (!path.isEmpty() && ReadFileWhole(path, bytes, &complete) && complete) content = ParseScoreboard(bytes);
            if (!content) {
                if (passedOver) passedOver->append(name);
                continue;
            }
            out.append({name, content->Games});
        }
        return out;
    });
}

QString HallOfFameText(const QList<PlayerGames>& players) {
    // The start values are sentinels, -1 for the highest and 9999 for the lowest, which the first
    // game replaces as long as scores lie between 0 and 9998. The same values later tell whether
    // anything was recorded.
    Record highP{-1, {}}, lowP{9999, {}}, highO{-1, {}}, lowO{9999, {}};
    Record wideWin{-1, {}}, narrowWin{9999, {}}, wideLoss{-1, {}}, narrowLoss{9999, {}};
    for (const PlayerGames& p : players) {
        // The place in this player's own list, so it restarts at 1 for each player.
        int game = 1;
        for (const GameRecord& g : p.Games) {
            const int me = g.PlayerScore, opp = g.OppScore;
            Offer(highP, me, true, p.Name, game);
            Offer(lowP, me, false, p.Name, game);
            Offer(highO, opp, true, p.Name, game);
            Offer(lowO, opp, false, p.Name, game);
            // A tie feeds neither margin, though its scores still count for the highest and
            // lowest.
            if (me > opp) {
                Offer(wideWin, me - opp, true, p.Name, game);
                Offer(narrowWin, me - opp, false, p.Name, game);
            }
            if (opp > me) {
                Offer(wideLoss, opp - me, true, p.Name, game);
                Offer(narrowLoss, opp - me, false, p.Name, game);
            }
            ++game;
        }
    }
    if (lowP.Value == 9999) return {};
    const auto n = [](int v) { return QString::number(v); };
    QStringList lines;
    const auto scores = [&](const QString& heading, const Record& p, const Record& o) {
        lines << heading;
        lines << QStringLiteral("    Player: ") + n(p.Value) + QStringLiteral(" points scored by ") + p.Name +
                     QStringLiteral(" in game ") + n(p.Game);
        lines << QStringLiteral("    Opponent: ") + n(o.Value) + QStringLiteral(" points scored against ") + o.Name +
                     QStringLiteral(" in game ") + n(o.Game);
    };
    const auto margins = [&](const QString& heading, const QString& verb, const Record& wide, const Record& narrow) {
        lines << QString() << heading;
        lines << QStringLiteral("    Widest: ") + wide.Name + verb + n(wide.Value) + QStringLiteral(" points in game ") +
                     n(wide.Game);
        lines << QStringLiteral("    Narrowest: ") + narrow.Name + verb + n(narrow.Value) +
                     QStringLiteral(" points in game ") + n(narrow.Game);
    };
    scores(QStringLiteral("Highest Scores:"), highP, highO);
    lines << QString();
    scores(QStringLiteral("Lowest Scores:"), lowP, lowO);
    // A won game is offered to the widest and the narrowest margin alike, so testing one of them
    // is enough to know that both are filled.
    if (wideWin.Value != -1) margins(QStringLiteral("Winning Margins:"), QStringLiteral(" won by "), wideWin, narrowWin);
    if (wideLoss.Value != -1) margins(QStringLiteral("Losing Margins:"), QStringLiteral(" lost by "), wideLoss, narrowLoss);
    return lines.join(QStringLiteral("\r\n"));
}

QList<LeagueRow> LeagueTableRows(const QList<PlayerGames>& players) {
    QList<LeagueRow> rows;
    QStringList keys;
    for (qsizetype p = 0; p < players.size(); ++p) {
        LeagueRow r;
        r.Name = players[p].Name;
        for (const GameRecord& g : players[p].Games) {
            (g.PlayerScore > g.OppScore ? r.Won : r.Lost) += 1;
            r.For += g.PlayerScore;
            r.Against += g.OppScore;
        }
        // Zero games would divide by zero, hence the test. With 2 games, 401 points average 200.5
        // and give 200, while 403 average 201.5 and give 202.
        const int games = r.Won + r.Lost;
        // Halves to the even neighbour (the default rounding mode).
        r.Average = games > 0 ? static_cast<int>(std::nearbyint(double(r.For) / games)) : 0;
        rows.append(r);
        // The average is padded to five digits so that text order agrees with number order:
        // "00095" sorts before "00250", where "95" would sort after "250". The place behind the
        // comma is not padded, which decides the order of equal averages.
        keys.append(QStringLiteral("%1, %2").arg(r.Average, 5, 10, QLatin1Char('0')).arg(p + 1));
    }
    // The keys in text order, walked from the last: by average, then by the text of the place.
    std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QList<LeagueRow> ranked;
    for (qsizetype i = keys.size() - 1; i >= 0; --i) {
        // The text behind the comma leads back to the row: "00250, 3" gives place 3, which is
        // index 2. Changing the key's format means changing this parsing with it.
        LeagueRow r = rows[keys[i].mid(keys[i].indexOf(QLatin1Char(',')) + 1).trimmed().toInt() - 1];
        r.Rank = static_cast<int>(ranked.size()) + 1;
        ranked.append(r);
    }
    return ranked;
}
