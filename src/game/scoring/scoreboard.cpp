/*
 * Moves a player's scores between the scoreboard file, a working list of finished games and the
 * totals in memory. Loading resets the totals, then sends the board's finished games to the list
 * file and the rounds of the game in progress to the rounds table; saving joins the two again
 * around a separator. Games finished in between are appended to the list, and a memo keyed to the
 * file's stamp spares rereading it to learn who won last. Reading adds to the game number, round
 * number and scores, so ResetScoreboard has to run before it. Parked copies in the data folder are
 * merged back or dropped by the recovery functions.
 */
#include "game/scoring/scoreboard.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QScopedValueRollback>
#include <QTextStream>

#include <algorithm>

#include "game/backups.h"
#include "game/backupsstate.h"
#include "platform/savefile.h"
#include "game/gamestate.h"
#include "game/scoring/scoresheet.h"
#include "game/scoring/scoring.h"
#include "game/session.h"
#include "game/endroundstate.h"
#include "game/ai/autoplaystate.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/roundscore.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "shell/shutdown.h"
#include "table/statusbar.h"
#include "ui/menus.h"

ScoreboardState scoreboard;

namespace {
const QString kTitle = QStringLiteral("Rev Orari");
const QString kNoticeTitle = QStringLiteral("Rur Idudu Zareduduv");

QString LowerName(const QString& name) { return name.trimmed().toLower(); }

// The whole file, false when it could not be opened or not read to its end.
bool ReadWhole(const QString& path, QByteArray& out) {
    bool complete = false;
    return ReadFileWhole(path, out, &complete) && complete;
}

// A game or round read back: the player's when its score is higher, else (equal scores too) the opponent's.
void CountWin(bool playerWon, int& playerWins, int& oppWins, int& lastWinner) {
    (playerWon ? playerWins : oppWins) += 1;
    lastWinner = playerWon ? SeatPlayer : SeatOpponent;
}

QByteArray FinishedGamesBytes() {
    QByteArray bytes;
    ReadWhole(FinishedGamesListPath(), bytes);
    return bytes;
}

// The text of the finished-games list as a text stream reads it: every carriage return dropped. Plain ASCII
// reads as it stands; anything else goes through the stream's own decoding.
QString FinishedGamesText(const QByteArray& bytes, bool& ascii) {
    // The cast matters where char is signed: a byte from 0x80 up would be negative there and pass
    // for ASCII.
    ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
    if (ascii) return QString::fromLatin1(bytes).remove(QLatin1Char('\r'));
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    return QTextStream(&buffer).readAll();
}

// Steps over index commas, so "0,0,3,7,120,85" with index 4 gives "120". The line must hold that
// many commas: a failed search gives -1, and adding 1 would start again at the first field.
// ScanFinishedGameLine counts the fields beforehand for this reason.
QStringView FieldOf(QStringView line, int index) {
    qsizetype from = 0;
    for (int i = 0; i < index; ++i) from = line.indexOf(QLatin1Char(','), from) + 1;
    const qsizetype to = line.indexOf(QLatin1Char(','), from);
    return line.mid(from, to < 0 ? -1 : to - from);
}

// Text that is no number reads as 0 and raises no error.
double NumberOf(QStringView field) { return field.trimmed().toDouble(); }

// One line of the list into the memo: nothing counts after the separator or a damaged line.
void ScanFinishedGameLine(FinishedGamesMemo& memo, QStringView line) {
    if (memo.Ended || memo.Damaged) return;
    const qsizetype fields = line.count(QLatin1Char(',')) + 1;
    if (fields < 6) {
        // A blank line, such as the rest after a final line end, is no damage; any other line
        // short of six fields is.
        if (fields == 1 && line.trimmed().isEmpty()) return;
        memo.Damaged = true;
        return;
    }
    // The separator is known by -1 in both of its first two fields.
    if (NumberOf(FieldOf(line, 0)) == -1 && NumberOf(FieldOf(line, 1)) == -1) {
        memo.Ended = true;
        return;
    }
    // Each game overwrites the result of the one before, so after the scan the memo tells of the
    // last game. Equal scores count as not won by the player, as in CountWin.
    memo.HasGame = true;
    memo.PlayerWon = NumberOf(FieldOf(line, 4)) > NumberOf(FieldOf(line, 5));
}

void ScanFinishedGames(FinishedGamesMemo& memo, const QString& text) {
    qsizetype from = 0;
    while (from < text.size() && !memo.Ended && !memo.Damaged) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), from);
        // A last line without a line feed is still scanned: the length -1 takes the rest of the
        // text.
        ScanFinishedGameLine(memo, QStringView(text).mid(from, lf < 0 ? -1 : lf - from));
        from = lf < 0 ? text.size() : lf + 1;
    }
}

// Whether the memo still tells what the file holds: its stamp is unchanged, and the memo was made by our own
// append or by a read whose stamp has settled (a change after it would show in the stamp).
bool FinishedGamesMemoCurrent(const FinishedGamesMemo& memo, const FileStamp& stamp) {
    return memo.Known && memo.Stamp == stamp && (memo.OwnAppend || StampSettled(stamp, memo.ReadClock));
}

QString TypeName(int type) {
    switch (type) {
        case stHollywood: return QStringLiteral("Hollywood");
        case stSeries: return QStringLiteral("Series");
        default: return QStringLiteral("Standard");
    }
}

// The corrupt-file question: reset the board that was found corrupt, or end the session. A reset keeps the
// damaged file beside itself first, and the question says where.
void CorruptScoreboard(const QString& name, int mode) {
    const QString path = mode == 4 ? ParkedScoreboardPath(name) : ScoreboardPath(name);
    // The copy is made before the question so that the text can name it; an empty path means none
    // was kept, and the text then leaves it out.
    const QString copy = path.isEmpty() ? QString() : KeepDamagedCopy(path);
    SoundBell();
    QString text = QStringLiteral("Do you want to reset this scoreboard?\n(\"Yes\" to reset, \"No\" to exit ") + kTitle +
                   QStringLiteral(")");
    if (!copy.isEmpty()) text += QStringLiteral("\n\nA copy of the damaged file is kept as\n") + copy;
    const int answer = ShowMessage(text, 1, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                                   QStringLiteral("Corrupt Scoreboard File for ") + name);
    // Only the second button ends the session; any other answer goes on to the reset.
    if (answer == 2) {
        // The file itself stays as it was: its copy is not needed.
        if (!copy.isEmpty()) QFile::remove(copy);
        // "No": the session ends at once, with nothing saved over the corrupt board.
        EndSession(selNone);
        // ChangePlayers and SwitchPlayers test this flag and stop when it is set.
        shell.ProgramEnded = true;
        TerminateProgram();
        return;
    }
    if (mode == 4) {
        // The parked copy is the one replaced; the player's own board stays as it is.
        const QString parked = ParkedScoreboardPath(name);
        // A separator alone is a complete board with no games and no rounds.
        if (!parked.isEmpty()) WriteFileWhole(parked, FormatSeparator(stStandard));
    } else {
        NewScoreboard(name);
    }
    // Brings the counters and the finished-games list into line with the board just emptied.
    ResetScoreboard(selNormal);
}
}  // namespace

// Lower-casing makes Bob and bOB share one file. An invalid name gives an empty path, which
// callers have to test before they use it.
QString ScoreboardPath(const QString& playerName) {
    const QString n = LowerName(playerName);
    if (!ValidPlayerName(n)) return {};
    return DocsFolder() + QLatin1Char('/') + n + QStringLiteral(".tvs");
}

// The other folder and suffix keep a parked board out of RosterNames, which lists the .tvs files
// of the documents folder.
QString ParkedScoreboardPath(const QString& playerName) {
    const QString n = LowerName(playerName);
    if (!ValidPlayerName(n)) return {};
    return DataFolder() + QLatin1Char('/') + n + QStringLiteral(".tvsoff");
}

// The name carries no player: the list belongs to whichever board was loaded last, so it has to be
// emptied before another board's games go in.
QString FinishedGamesListPath() { return DataFolder() + QStringLiteral("/tavoli.tmp"); }

// Mode 4 reads the parked copy, any other mode the player's own board. The win counts and read
// counts start again from 0 here, but GameNo, RoundNo and the game scores are only added to, so a
// second read without ResetScoreboard would count everything twice.
void ReadScoreboard(int mode) {
    Guard("Scoring:ReadScoreboard", [&] {
        endround.OppGamesWon = 0;
        endround.PlayerGamesWon = 0;
        game.OppRoundsWon = 0;
        game.PlayerRoundsWon = 0;
        scoreboard.ScoreboardRoundsRead = 0;
        scoreboard.ScoreboardGamesRead = 0;
        const QString name = players.PlayerName;
        // A list that cannot be written is said once; the board is still read.
        if (!WriteFileWhole(FinishedGamesListPath(), {}))
            DeliverSaveFailure(FinishedGamesListPath(), QStringLiteral("Scoring:ReadScoreboard (%1)").arg(mode));

        const QString path = mode == 4 ? ParkedScoreboardPath(name) : ScoreboardPath(name);
        scoreboard.RedealUnsaved = false;
        QByteArray bytes;
        // Stays empty for an invalid name, a failed or partial read and a board that does not
        // parse; all of these lead to the corrupt-file question.
        std::optional<ScoreboardContent> content;
        if (!path.isEmpty() && ReadWhole(path, bytes)) content = ParseScoreboard(bytes);
        if (!content) {
            CorruptScoreboard(name, mode);
            return;
        }
        // The records are gathered first and written in one go, so the list file does not grow
        // game by game during the load.
        QByteArray list;
        for (const GameRecord& g : content->Games) {
            CountWin(g.PlayerScore > g.OppScore, endround.PlayerGamesWon, endround.OppGamesWon, endround.LastGameWinner);
            scoreboard.ScoreboardGamesRead += 1;
            list += FormatGameRecord(g);
            // From 1, three finished games lead to GameNo 4. ScoreSaveOutDated relies on this:
            // GameNo - 1 equals the games read until another game ends.
            game.GameNo += 1;
        }
        if (!WriteFileWhole(FinishedGamesListPath(), list))
            DeliverSaveFailure(FinishedGamesListPath(), QStringLiteral("Scoring:ReadScoreboard (%1)").arg(mode));
        CheckGameMenu();
        scoring.RoundCount = 0;
        scoring.GameSkill = 0;
        if (content->OlderFormat) {
            SoundBell();
            ShowMessage(QStringLiteral("Scoreboard file for ") + name + QStringLiteral(" is in an older format\n\n") +
                            QStringLiteral("All previous game scores will be recovered,\n") +
                            QStringLiteral("but the rounds of the game in progress cannot."),
                        1, QStringLiteral("OK"), {}, {}, {}, 1, kNoticeTitle);
            // 999 stands for no known scoring type; ChangePlayers skips the scoring-type check
            // when it finds it.
            scoreboard.SavedScoringType = 999;
            RedrawScoresheet(selNormal);
            return;
        }
        scoreboard.SavedScoringType = content->SavedScoringType;
        for (const RoundRecord& r : content->Rounds) {
            // The skill is taken only from records of four or more fields and the seed only from
            // those of six. Each round overwrites the one before, so the last round's values stay
            // in force.
            if (content->Fields >= 4) scoring.GameSkill = r.Skill;
            if (content->Fields == 6) game.DealSeed = r.Seed;
            CountWin(r.PlayerValue > r.OppValue, game.PlayerRoundsWon, game.OppRoundsWon, endround.LastRoundWinner);
            scoreboard.ScoreboardRoundsRead += 1;
            // Counted up before the row is stored: the rounds table is filled from index 1, and
            // SaveScoreboard walks it from 1 to RoundCount.
            scoring.RoundCount += 1;
            scoring.RoundsTable[scoring.RoundCount] = RoundRow{r.Skill, r.Date, r.PlayerValue, r.OppValue};
            game.RoundNo += 1;
            // The packed values are summed as they are: 2055 and 1035 make 3090, which is 90
            // points and 3 boxes.
            game.PlayerGameScore += r.PlayerValue;
            game.OppGameScore += r.OppValue;
        }
        RedrawScoresheet(selNormal);
    }, mode);
}

// Writes finished games, separator and rounds in the order ReadScoreboard expects. Mode 2 appends
// the text to the diagnostics file, mode 4 writes the parked copy, and other modes write the
// player's own board.
void SaveScoreboard(int mode) {
    Guard("Scoring:SaveScoreboard", [&] {
        const QString name = LowerName(players.PlayerName);
        // An empty name or the shutdown marker belongs to no player, so nothing is saved for it;
        // the diagnostics output of mode 2 goes ahead regardless.
        if (mode != 2 && (name.isEmpty() || name == kShutdownMarker.toLower())) return;
        QByteArray bytes;
        int games = 0;
        const auto list = ParseFinishedGames(FinishedGamesBytes());
        // A damaged list would drop the finished games from the board: the old board is kept instead.
        if (!list) RaiseError(errTypeMismatch, QStringLiteral("the finished-games list is damaged"));
        for (const GameRecord& g : *list) {
            bytes += FormatGameRecord(g);
            ++games;
        }
        bytes += FormatSeparator(prefs.ScoringType);
        for (int i = 1; i <= scoring.RoundCount; ++i) {
            const RoundRow& row = scoring.RoundsTable[i];
            // Stock size and seed come from the current game and are the same in each record; only
            // skill, date and values are the row's own.
            bytes += FormatRoundRecord({game.StockSize, game.DealSeed, row.Skill, row.Date, row.PlayerValue, row.OppValue});
        }
        if (mode == 2) {
            const QByteArray header = "\"========== " + name.toUtf8() + ".tvs ==========\"\r\n";
            if (!AppendToFile(shell.DiagFile, header + bytes)) RaiseSaveFailure(shell.DiagFile);
            // No board was written, so the read counts drop to 0 and ScoreSaveOutDated reports
            // unsaved scores as soon as GameNo or RoundNo is past 1.
            scoreboard.ScoreboardGamesRead = 0;
            scoreboard.ScoreboardRoundsRead = 0;
            return;
        }
        const QString path = mode == 4 ? ParkedScoreboardPath(name) : ScoreboardPath(name);
        if (path.isEmpty()) RaiseError(errPathNotFound);
        // The new board is written whole and renamed over the old one, so the old one survives any failure.
        if (!WriteFileWhole(path, bytes)) RaiseSaveFailure(path);
        // Reached only once the board is written. The counts now match what is on disk, which is
        // what ScoreSaveOutDated compares against.
        scoreboard.RedealUnsaved = false;
        scoreboard.ScoreboardGamesRead = games;
        scoreboard.ScoreboardRoundsRead = scoring.RoundCount;
        // With RoundIdle set, the player's game backup goes along with the save; saving a parked
        // copy leaves it in place.
        if (mode != 4 && game.RoundIdle) KillFile(DocsFolder() + QLatin1Char('/') + name + QStringLiteral(".tbk"));
    }, mode);
}

// The Standard type written here does no harm under another rule option: with no rounds on the
// board RoundNo stays 1, and ReconcileScoreboardType returns at once.
void NewScoreboard(const QString& playerName) {
    Guard("Scoring:NewScoreboard", [&] {
        const QString path = ScoreboardPath(playerName);
        if (path.isEmpty()) RaiseError(errPathNotFound);
        if (!WriteFileWhole(path, FormatSeparator(stStandard))) RaiseSaveFailure(path);
    }, playerName);
}

// Appends one finished game to the list and, where it can, carries the memo forward so that
// PlayerWonLastFinishedGame need not read the file again.
void WriteGameRec(int playerTotal, int oppTotal) {
    Guard("Scoring:WriteGameRec", [&] {
        GameRecord g;
        if (autoPlay.AutoPlayActive) {
            // Automatic play records pack and seed as 0 and leaves the skill without a
            // scoring-type offset.
            g = {0, 0, scoring.GameSkill, DateCode(), playerTotal, oppTotal};
        } else {
            // The tens carry the scoring type: skill 3 is stored as 3 under Standard, 13 under
            // Hollywood and 23 under Series.
            int code = scoring.GameSkill;
            if (prefs.ScoringType == stHollywood) code += 10;
            if (prefs.ScoringType == stSeries) code += 20;
            g = {game.StockSize, game.DealSeed, code, DateCode(), playerTotal, oppTotal};
        }
        const QString path = FinishedGamesListPath();
        const QByteArray record = FormatGameRecord(g);
        FinishedGamesMemo& memo = scoreboard.FinishedGames;
        // Has to be checked before the append, which changes the stamp itself; afterwards a
        // foreign change could no longer be told from our own.
        const bool follow = memo.Known && memo.Appendable && memo.Stamp == FileStampOf(path);
        if (!AppendToFile(path, record)) {
            // A failed append may have left part of a record behind, so what the memo says can no
            // longer be relied on.
            memo = {};
            RaiseSaveFailure(path);
        }
        if (!follow) {
            memo = {};
            return;
        }
        // The scanner takes a bare line, so the record's line end is removed first.
        ScanFinishedGameLine(memo, QString::fromLatin1(record).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
        memo.Stamp = FileStampOf(path);
        // Lets FinishedGamesMemoCurrent accept the new stamp at once, without waiting for it to
        // settle.
        memo.OwnAppend = true;
    }, playerTotal, oppTotal);
}

// Answers from the memo while the file is unchanged and otherwise rebuilds it from the whole list.
// An empty list gives false, while an unreadable or damaged one raises an error.
bool PlayerWonLastFinishedGame() {
    const QString path = FinishedGamesListPath();
    FinishedGamesMemo& memo = scoreboard.FinishedGames;
    if (!FinishedGamesMemoCurrent(memo, FileStampOf(path))) {
        memo = {};
        const qint64 clock = StampClockNs();  // before the read: whatever changes after it has a later stamp
        // Taken before the read as well: if the file changes meanwhile, the memo keeps the older
        // stamp, the next comparison fails and the list is read again.
        const FileStamp stamp = FileStampOf(path);
        QByteArray bytes;
        if (!ReadFileWhole(path, bytes)) RaiseError(errFileNotFound);
        bool ascii = false;
        const QString text = FinishedGamesText(bytes, ascii);
        ScanFinishedGames(memo, text);
        memo.Known = true;
        memo.Stamp = stamp;
        memo.ReadClock = clock;
        // A record may be scanned on its own only if it starts a new line. After text without a
        // final line feed it would run on from the last line, and the memo would no longer match
        // the file.
        memo.Appendable = ascii && (text.isEmpty() || text.endsWith(QLatin1Char('\n')));
    }
    // Checked after the memo is stored, so that further calls on the unchanged file can report the
    // damage without another scan.
    if (memo.Damaged) RaiseError(errInputPastEnd);
    return memo.HasGame && memo.PlayerWon;
}

// The pack of the last finished game; 0 when the list is empty or damaged, the same value a game
// of automatic play records.
int GetPreviousPack() {
    return Guard("Scoring:GetPreviousPack", [] {
        const auto list = ParseFinishedGames(FinishedGamesBytes());
        return (list && !list->isEmpty()) ? list->back().Pack : 0;
    });
}

double GetPreviousSeed() {
    return Guard("Scoring:GetPreviousSeed", [] {
        const auto list = ParseFinishedGames(FinishedGamesBytes());
        return (list && !list->isEmpty()) ? list->back().Seed : 0.0;
    });
}

// Adds the games still in the working list to their owner's board. It has to run before the next
// LoadPlayerScoreboard, which empties that list.
void KeepSessionGames() {
    Guard("Scoring:KeepSessionGames", [] {
        // The stored name is used, not players.PlayerName: LoadPlayerScoreboard writes it after
        // loading, so it tells whose games the list holds.
        const QString owner = IniReadString(kBaseSection, QStringLiteral("LastPlayer"), QString());
        const QString path = ScoreboardPath(owner);
        // A parked board: the session was online, its games are not the board's.
        if (path.isEmpty() || FileExists(ParkedScoreboardPath(owner))) return;
        QByteArray list, board;
        if (!ReadWhole(FinishedGamesListPath(), list) || !ReadWhole(path, board)) return;
        const auto kept = BoardWithSessionGames(board, list);
        if (kept && !WriteFileWhole(path, *kept)) RaiseSaveFailure(path);
    });
}

namespace {
QString ParkedBackupPath(const QString& name) { return BackupPath(bkParked, name, 0, 0, 0); }

qint64 ModifiedNs(const QString& path) { return FileStampOf(path).mtimeNs; }

void RemoveParkedCopies(const QString& name) {
    KillFile(ParkedBackupPath(name));
    KillFile(ParkedScoreboardPath(name));
}

// One player's parked copies back into the player's own files, then gone. A board that cannot be read now, or
// a save that fails, leaves the copies for the next start.
void RecoverParkedGame(const QString& name) {
    const QString parked = ParkedScoreboardPath(name), path = ScoreboardPath(name);
    // With no board of that name, or only a parked backup, there is nothing to merge and the
    // copies are simply removed below.
    if (FileExists(parked) && FileExists(path)) {
        QByteArray park, board;
        if (!ReadWhole(parked, park) || !ReadWhole(path, board)) return;
        if (!ParseScoreboard(park)) {
            // A damaged parked board cannot be merged; a copy is kept aside before the original is
            // removed.
            KeepDamagedCopy(parked);
        } else if (!ParseScoreboard(board)) {
            return;  // the board's load asks about it first
        } else if (const auto kept = BoardFromParked(board, park, ModifiedNs(parked) >= ModifiedNs(path))) {
            if (kept->Board != board && !WriteFileWhole(path, kept->Board)) RaiseSaveFailure(path);
            const QString parkedBackup = ParkedBackupPath(name), backup = BackupPath(bkPlayer, name, 0, 0, 0);
            QByteArray game;
            // The parked game replaces the player's backup only if the merge reports Whole and the
            // player has no backup or an older one. The board is written first, and a failure in
            // either write skips the removal of the copies.
            if (kept->Whole && FileExists(parkedBackup) &&
                (!FileExists(backup) || ModifiedNs(parkedBackup) >= ModifiedNs(backup)) &&
                ReadWhole(parkedBackup, game) && !WriteFileWhole(backup, game))
                RaiseSaveFailure(backup);
        }
    }
    RemoveParkedCopies(name);
}
}  // namespace

void RecoverParkedGames() {
    Guard("Scoring:RecoverParkedGames", [] {
        QStringList names;
        const QStringList files =
            QDir(DataFolder()).entryList({QStringLiteral("*.tvsoff"), QStringLiteral("*.tbkoff")}, QDir::Files);
        for (const QString& file : files) {
            // Cut at the first dot, so bob.tvsoff and bob.tbkoff give the one name bob, which is
            // then recovered once.
            const QString stem = file.left(file.indexOf(QLatin1Char('.')));
            if (ValidPlayerName(stem) && stem == stem.toLower() && !names.contains(stem)) names << stem;
        }
        for (const QString& name : names) RecoverParkedGame(name);
    });
}

// Drops the parked copies once they hold nothing the working list lacks. Without a parked board, a
// leftover parked backup is removed directly.
void ReleaseParkedCopies(const QString& playerName) {
    Guard("Scoring:ReleaseParkedCopies", [&] {
        const QString parked = ParkedScoreboardPath(playerName);
        if (parked.isEmpty()) return;
        QByteArray park, list;
        if (FileExists(parked)) {
            if (!ReadWhole(parked, park) || !ReadWhole(FinishedGamesListPath(), list)) return;
            const auto content = ParseScoreboard(park);
            const auto games = ParseFinishedGames(list);
            // The games have to agree in full and in order; otherwise the copies stay, and
            // RecoverParkedGames can still merge them.
            if (!content || !games || *games != content->Games) return;
        }
        RemoveParkedCopies(playerName);
    });
}

// Makes the player in force's board the current one: totals reset, file created if need be, then
// read, and the name stored as the last player.
void LoadPlayerScoreboard() {
    Guard("Scoring:LoadPlayerScoreboard", [] {
        ResetScoreboard(selNormal);
        const QString path = ScoreboardPath(players.PlayerName);
        if (path.isEmpty()) RaiseError(errPathNotFound);
        // The size is 0 for a missing file as well as for the empty one AddPlayer creates. Both
        // get a fresh board here, since ReadScoreboard would not find a separator in them.
        if (QFile(path).size() == 0) NewScoreboard(players.PlayerName);
        // A board that could not be made (a read-only or full disk, said already) starts empty in memory.
        if (QFile(path).size() > 0) ReadScoreboard(1);
        IniWrite(kBaseSection, QStringLiteral("LastPlayer"), players.PlayerName, 99);
    });
}

void ResetScoreboard(int selector) {
    Guard("Scoring:ResetScoreboard", [&] {
        game.GameNo = 1;
        game.RoundNo = 1;
        game.TurnNo = 1;
        game.ReturnTurn = -99;
        game.PrevReturnTurn = -99;
        CheckGameMenu();
        // While the Start button is armed, the counters and the round display are left alone; the
        // totals below are reset either way.
        if (!game.StartButtonArmed) {
            if (selector == selNormal) ClearCounters();
            DrawButtonDown(sidRound);
        }
        endround.PlayerGamesWon = 0;
        endround.OppGamesWon = 0;
        // A failure is not reported here; when a load follows, ReadScoreboard writes the list
        // again and reports it.
        WriteFileWhole(FinishedGamesListPath(), {});
        scoring.RoundCount = 0;
        game.PlayerGameScore = 0;
        game.OppGameScore = 0;
    }, selector);
}

// With 2 rounds saved and RoundNo 3 the board is current; when the next round ends and RoundNo
// becomes 4, it is out of date. RedealUnsaved covers a change that moves neither number.
bool ScoreSaveOutDated() {
    return Guard("Scoring:ScoreSaveOutDated", [] {
        return scoreboard.ScoreboardRoundsRead != game.RoundNo - 1 || scoreboard.ScoreboardGamesRead != game.GameNo - 1 ||
               scoreboard.RedealUnsaved;
    });
}

// Settles a difference between the rule option and the type of the loaded game: either the option
// follows the game, or the game in progress starts again.
void ReconcileScoreboardType() {
    Guard("Scoring:ReconcileScoreboardType", [] {
        // The rollback restores the earlier value on each way out, the early return included.
        const QScopedValueRollback<bool> pending(players.PointToStartPending, true);
        if (game.RoundNo == 1) return;
        // Fetched before the option may change below, because the message names the old setting.
        const QString current = TypeName(prefs.ScoringType);
        const int saved = scoreboard.SavedScoringType;
        QString message;
        if (SwitchScoresOK(saved)) {
            prefs.ScoringType = saved;
            prefs.HollywoodScoring = saved == stHollywood;
            prefs.SeriesScoring = saved == stSeries;
            SoundBell();
            message = QStringLiteral("The saved rule option specifies ") + current + QStringLiteral(" Scoring\n\n") +
                      QStringLiteral("The saved game in progress for ") + players.PlayerName + QStringLiteral(" uses ") +
                      TypeName(saved) + QStringLiteral(" Scoring. \n\n") +
                      QStringLiteral("Rule option has been changed to continue game in progress.");
            SaveOptions();
        } else {
            // Only the game in progress is dropped: finished games and GameNo stay. The read count
            // is left as it was, so with 3 rounds loaded ScoreSaveOutDated compares 3 with 0 and
            // reports the board as unsaved.
            scoring.RoundCount = 0;
            game.RoundNo = 1;
            game.OppGameScore = 0;
            game.PlayerGameScore = 0;
            game.OppRoundsWon = 0;
            game.PlayerRoundsWon = 0;
            message = QStringLiteral("Game ") + SignPlace(game.GameNo) + QStringLiteral(" is being restarted");
        }
        ShowMessage(message, 5, QStringLiteral("OK"), {}, {}, {}, 1, kNoticeTitle);
    });
}
