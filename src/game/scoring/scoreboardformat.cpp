// The scoreboard and finished-games file formats.
#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/scoring/scoreboard.h"
#include "platform/localclock.h"

namespace {
// Reads and writes the scoreboard and the finished-games list as lines of comma-separated numbers.
// Both parsers go through LinesOf and NumbersOf and answer nullopt for the whole text at the first
// bad line they reach, so a caller never gets half a board. The Format functions write the
// six-field form that the parsers read back. BoardWithSessionGames and BoardFromParked use both
// halves to choose or rebuild a board from two sources.
constexpr int MaxRoundsInProgress = 100;

struct Fields {
    QList<double> v;
};

// Splits one line into numbers; fields are plain decimals, spaces around them allowed.
std::optional<QList<double>> NumbersOf(const QByteArray& line) {
    QList<double> out;
    for (const QByteArray& part : line.split(',')) {
        const QByteArray t = part.trimmed();
        if (t.isEmpty()) return std::nullopt;
        for (char ch : t) {
            if (!(ch == '-' || ch == '.' || (ch >= '0' && ch <= '9'))) return std::nullopt;
        }
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok || !std::isfinite(d)) return std::nullopt;
        out.append(d);
    }
    return out;
}

// Fields are tested with these before the cast to int, so 1.5 or 40000 in a 16-bit field rejects
// the file instead of being cut or let in.
bool Is16(double d) { return d == std::floor(d) && d >= -32768 && d <= 32767; }
bool Is32(double d) { return d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0; }

// The records of a text, CR LF or LF ends; empty lines are skipped.
QList<QByteArray> LinesOf(const QByteArray& bytes) {
    QList<QByteArray> lines;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        lines.append(line);
    }
    return lines;
}

QByteArray Join(const QStringList& fields) { return fields.join(QLatin1Char(',')).toLatin1() + "\r\n"; }
}  // namespace

QString SeedText(double seed) {
    if (seed == std::floor(seed) && std::fabs(seed) < 1e15) return QString::number(static_cast<qint64>(seed));
    QString t = QString::number(seed, 'f', 6);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

QByteArray FormatGameRecord(const GameRecord& g) {
    return Join({QString::number(g.Pack), SeedText(g.Seed), QString::number(g.Code), QString::number(g.Date),
                 QString::number(g.PlayerScore), QString::number(g.OppScore)});
}

// The scoring type is folded into the last field: type 2 gives -12, and ParseScoreboard gets it
// back as -10 - (-12) = 2.
QByteArray FormatSeparator(int scoringType) {
    return Join({"-1", "-1", "-1", "-1", "-1", QString::number(-(10 + scoringType))});
}

QByteArray FormatRoundRecord(const RoundRecord& r) {
    return Join({QString::number(r.Pack), SeedText(r.Seed), QString::number(r.Skill), QString::number(r.Date),
                 QString::number(r.PlayerValue), QString::number(r.OppValue)});
}

std::optional<ScoreboardContent> ParseScoreboard(const QByteArray& bytes) {
    ScoreboardContent out;
    const qsizetype lf = bytes.indexOf('\n');
    // The first line decides the record version of the whole file. Comma counts other than one or
    // three are taken as six fields and may then fail the size test.
    const int commas = static_cast<int>((lf < 0 ? bytes : bytes.left(lf)).count(','));
    out.Fields = commas == 1 ? 2 : commas == 3 ? 4 : 6;
    const int n = out.Fields;

    const QList<QByteArray> lines = LinesOf(bytes);
    int i = 0;
    bool separator = false;
    int separatorLast = 0;
    for (; i < lines.size(); ++i) {
        const auto f = NumbersOf(lines[i]);
        if (!f || f->size() != n) return std::nullopt;
        const QList<double>& v = *f;
        if (v[n - 2] == -1 && v[n - 1] < 0) {
            if (!Is16(v[n - 1])) return std::nullopt;
            separator = true;
            separatorLast = static_cast<int>(v[n - 1]);
            // The break skips the loop's own increment; without this step the round loop would
            // start on the separator and refuse it.
            ++i;
            break;
        }
        GameRecord g;
        if (n == 6) {
            if (!Is16(v[0]) || !Is16(v[2]) || !Is32(v[3])) return std::nullopt;
            g = {int(v[0]), v[1], int(v[2]), int(v[3]), 0, 0};
        } else if (n == 4) {
            if (!Is16(v[0]) || !Is32(v[1])) return std::nullopt;
            g = {0, 0, int(v[0]), int(v[1]), 0, 0};
        } else {
            g = {0, 0, -1, 0, 0, 0};
        }
        if (!Is16(v[n - 2]) || !Is16(v[n - 1])) return std::nullopt;
        g.PlayerScore = int(v[n - 2]);
        g.OppScore = int(v[n - 1]);
        if (g.Pack < 0 || g.PlayerScore < 0 || g.OppScore < 0 || g.Date < 0) return std::nullopt;
        out.Games.append(g);
    }
    if (!separator) return std::nullopt;

    // A last separator field of -9 or higher marks the older format; -10 is the first that carries
    // a scoring type, 0.
    out.OlderFormat = n == 2 || separatorLast > -10;
    if (out.OlderFormat) {
        out.SavedScoringType = 999;
        return out;
    }
    out.SavedScoringType = -10 - separatorLast;
    if (out.SavedScoringType > 2) return std::nullopt;  // no such scoring type
    for (; i < lines.size(); ++i) {
        const auto f = NumbersOf(lines[i]);
        if (!f || f->size() != n) return std::nullopt;
        const QList<double>& v = *f;
        RoundRecord r;
        if (n == 6) {
            if (!Is16(v[0]) || !Is16(v[2]) || !Is32(v[3])) return std::nullopt;
            r = {int(v[0]), v[1], int(v[2]), int(v[3]), 0, 0};
        } else {
            if (!Is16(v[0]) || !Is32(v[1])) return std::nullopt;
            r = {0, 0, int(v[0]), int(v[1]), 0, 0};
        }
        if (!Is16(v[n - 2]) || !Is16(v[n - 1])) return std::nullopt;
        r.PlayerValue = int(v[n - 2]);
        r.OppValue = int(v[n - 1]);
        if (r.Skill < 0 || r.Skill > 5 || r.PlayerValue < 0 || r.OppValue < 0 || r.Date < 0) return std::nullopt;
        out.Rounds.append(r);
        // 100 rounds pass; the 101st refuses the whole file.
        if (out.Rounds.size() > MaxRoundsInProgress) return std::nullopt;
    }
    return out;
}

std::optional<QList<GameRecord>> ParseFinishedGames(const QByteArray& bytes) {
    QList<GameRecord> out;
    for (const QByteArray& line : LinesOf(bytes)) {
        const auto f = NumbersOf(line);
        if (!f || f->size() != 6) return std::nullopt;
        const QList<double>& v = *f;
        // The list may lack a separator, unlike a scoreboard; lines after one are not checked.
        if (v[0] == -1 && v[1] == -1) break;
        if (!Is16(v[0]) || !Is16(v[2]) || !Is32(v[3]) || !Is16(v[4]) || !Is16(v[5])) return std::nullopt;
        out.append({int(v[0]), v[1], int(v[2]), int(v[3]), int(v[4]), int(v[5])});
    }
    return out;
}

int DateCodeOf(int year, int month, int day) {
    // 1 January 1994 is day 0, 2 January 1994 day 1; earlier days come out negative, which
    // ParseScoreboard refuses.
    return static_cast<int>(QDate(1994, 1, 1).daysTo(QDate(year, month, day)));
}

int DateCode() {
    const QDate today = LocalSecondOf(QDateTime::currentMSecsSinceEpoch()).Date;
    return DateCodeOf(today.year(), today.month(), today.day());
}

int DateDecode(int code) {
    // Moves the count to one that starts at 30 December 1899: code 0 becomes 34335.
    return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(1994, 1, 1))) + code;
}

std::optional<QByteArray> BoardWithSessionGames(const QByteArray& board, const QByteArray& list) {
    const auto content = ParseScoreboard(board);
    const auto games = ParseFinishedGames(list);
    if (!content || !games || games->size() <= content->Games.size()) return std::nullopt;
    for (qsizetype i = 0; i < games->size(); ++i) {
        // With 3 games on the board and 5 in the list, the first 3 must be equal in order and the
        // last 2 must have a Pack other than 0.
        if (i < content->Games.size() ? (*games)[i] != content->Games[i] : (*games)[i].Pack == 0)
            return std::nullopt;
    }
    QByteArray bytes;
    for (const GameRecord& g : *games) bytes += FormatGameRecord(g);
    return bytes + FormatSeparator(content->OlderFormat ? 0 : content->SavedScoringType);
}

std::optional<ParkedBoard> BoardFromParked(const QByteArray& board, const QByteArray& parked, bool parkedIsNewer) {
    const auto own = ParseScoreboard(board);
    const auto park = ParseScoreboard(parked);
    if (!own || !park) return std::nullopt;
    // The size test has to come first, as std::equal reads as many games from the copy as the
    // board holds.
    const bool extends = park->Games.size() >= own->Games.size() &&
                         std::equal(own->Games.cbegin(), own->Games.cend(), park->Games.cbegin());
    // The same bytes: a start that wrote the board from the copy and was ended before the copy went.
    if (extends && (parkedIsNewer || board == parked)) return ParkedBoard{parked, true};
    QByteArray list;
    for (const GameRecord& g : park->Games) list += FormatGameRecord(g);
    // Here the parked copy gives only its games, and only if it has more than the board; its
    // rounds are dropped.
    if (auto kept = BoardWithSessionGames(board, list)) return ParkedBoard{*kept, false};
    return std::nullopt;
}
