/*
 * Finds, prunes and copies the turn files of the current player, and takes the game back to an
 * earlier turn or round. The cleanup and the diagnostic report go through ListTurnFiles, which
 * parses a folder listing cached in turnfiles.LastListing, while LoadTurnReturns asks the disk
 * about each turn. For a return, turnfiles.RestartMode has to be set first; ShowRestartForm then
 * builds the view, gets a choice from the form or a test's responder and passes it to
 * RestartChoose.
 */
#include "game/turnfiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

#include "game/ai/autoplaystate.h"
#include "game/backups.h"
#include "game/gamestate.h"
#include "game/restartform.h"
#include "game/scoring/scoresheet.h"
#include "game/scoring/scoringstate.h"
#include "media/sound.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "table/layout.h"
#include "ui/menus.h"
#include "online/linkstate.h"
#include "prefs/prefsstate.h"
#include "game/scoring/playersstate.h"
#include "shell/entrystate.h"
#include "shell/general.h"

TurnFilesState turnfiles;

namespace {
QString TurnDataFolder() { return DataFolder() + QStringLiteral("/Turn Data"); }

// The folder's files, sorted by name. A folder whose entries change gets a new change time: files read under a
// settled stamp (see StampSettled) are still the files there while the stamp stays.
TurnFilesState::Listing& TurnFolderFiles() {
    const QString folder = TurnDataFolder();
    const FileStamp stamp = FileStampOf(folder);
    TurnFilesState::Listing& seen = turnfiles.LastListing;
    if (seen.Valid && seen.Stamp == stamp && seen.Folder == folder) return seen;
    const qint64 clock = StampClockNs();  // before the read: whatever changes after it has a later stamp
    // The whole record is replaced, which also resets Parsed, so the turn files are parsed again
    // from the new names. Valid stays false until the stamp proves settled; an unsettled listing
    // is used once and read again at the next call.
    seen = {false, folder, stamp, QDir(folder).entryList(QDir::Files, QDir::Name), false, {}, {}};
    seen.Valid = StampSettled(stamp, clock);
    return seen;
}

// The player's turn files in the folder, each with its numbers; names that do not parse exactly are skipped.
QList<TurnFileEntry> ListTurnFiles() {
    TurnFilesState::Listing& seen = TurnFolderFiles();
    // A change of player makes the parsed entries stale although the folder has not changed, so
    // the name is compared as well.
    if (seen.Parsed && seen.ParsedFor == players.PlayerName) return seen.Turns;
    seen.Turns.clear();
    const QString name = players.PlayerName.trimmed().toLower();
    // A name that is not valid gives an empty list, and that result is cached like any other.
    if (ValidPlayerName(name)) {
        const QString prefix = name + QStringLiteral("~g");
        std::optional<QRegularExpression> re;
        for (const QString& f : std::as_const(seen.Files)) {
            if (!f.startsWith(prefix)) continue;
            // The expression is built at the first file with the right prefix, so a folder without
            // any costs no compilation. For the player guest, guest~g3r2t7.tvt gives game 3, round
            // 2, turn 7; at most five digits per number keep toInt within range.
            if (!re) re.emplace(QStringLiteral("^") + QRegularExpression::escape(name) +
                                QStringLiteral("~g(\\d{1,5})r(\\d{1,5})t(\\d{1,5})\\.tvt$"));
            const auto m = re->match(f);
            if (!m.hasMatch()) continue;
            seen.Turns.append({f, m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()});
        }
    }
    seen.Parsed = true;
    seen.ParsedFor = players.PlayerName;
    return seen.Turns;
}
}  // namespace

bool SavingTurns() { return !(autoPlay.AutoPlayActive || onlineLink.OnlineGame || prefs.NoTurnSave); }

void CleanupTurnFilesFor(int gameNo, int roundNo, int turnNo, int returnTurn) {
    Guard("Gamectrl:CleanupTurnBackups", [&] {
        for (const TurnFileEntry& t : ListTurnFiles()) {
            // Files of this round up to the given turn stay, and a returnTurn of -99 keeps none.
            // With game 3, round 2, turn 5, g3r2t5 stays while g3r2t6 and g3r1t4 are deleted.
            const bool keep = t.Game == gameNo && t.Round == roundNo && t.Turn <= turnNo && returnTurn != -99;
            if (!keep) KillFile(TurnDataFolder() + QLatin1Char('/') + t.Name);
        }
    });
}

void CleanupTurnBackups() { CleanupTurnFilesFor(game.GameNo, game.RoundNo, game.TurnNo, game.ReturnTurn); }

QStringList LoadTurnReturns() {
    return Guard("Gamectrl:LoadTurnReturns", [] {
        QStringList list;
        // The count starts below the current turn, which is no earlier turn to return to. At turn
        // 4 with files for turns 1 and 3 the list is 3, 1.
        for (int t = game.TurnNo - 1; t >= 1; --t) {
            if (QFile::exists(BackupPath(bkTurnFile, players.PlayerName, game.GameNo, game.RoundNo, t)))
                list.append(QString::number(t));
        }
        return list;
    });
}

QStringList LoadRoundReturns() {
    return Guard("Gamectrl:LoadRoundReturns", [] {
        QStringList list;
        // The current round is offered too, and no file is looked for, because a round is dealt
        // again rather than read back.
        for (int r = game.RoundNo; r >= 1; --r) list.append(QString::number(r));
        return list;
    });
}

void AddTurnFilesToDiag() {
    Guard("Gamectrl:AddTurnFilesToDiag", [] {
        for (const TurnFileEntry& t : ListTurnFiles()) {
            if (t.Game == game.GameNo && t.Round == game.RoundNo)
                AppendToDiagFile(TurnDataFolder() + QLatin1Char('/') + t.Name, t.Name);
        }
    });
}

void AppendToDiagFile(const QString& path, const QString& name) {
    Guard("Gamectrl:AppendToDiagFile", [&] {
        QFile in(path);
        // The source is opened first, so a missing turn file raises its error before the report is
        // touched.
        if (!in.open(QIODevice::ReadOnly)) RaiseError(errFileNotFound);
        QFile out(shell.DiagFile);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Append)) RaiseError(errPathAccess);
        QByteArray text = "\"========== " + name.toUtf8() + " ==========\"\r\n";
        QList<QByteArray> lines = in.readAll().split('\n');
        // A final line break leaves an empty piece after the split; dropping it avoids an extra
        // blank line in the report. An empty file adds just its heading.
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
        for (QByteArray& line : lines) {
            // Lines may end in LF or CRLF; the CR is cut so that the report gets exactly one CRLF
            // for each.
            if (line.endsWith('\r')) line.chop(1);
            text += line + "\r\n";
        }
        out.write(text);
    }, path, name);
}

namespace {
// test hook: SetRestartResponder answers the question in tests
RestartResponder restartResponder;
}

// The previous responder is handed back so that a test can reinstate it; an empty one brings the
// real form back.
RestartResponder SetRestartResponder(RestartResponder next) {
    RestartResponder previous = std::move(restartResponder);
    restartResponder = std::move(next);
    return previous;
}

RestartView RestartFormView() {
    RestartView v;
    if (turnfiles.RestartMode == 1) {
        v.Caption = QStringLiteral("Return Round ") + QString::number(game.RoundNo) + QStringLiteral(" To...");
        v.Label1 = QStringLiteral("Turn number:");
        v.Choices = LoadTurnReturns();
        v.NotFound = v.Choices.isEmpty();
    } else {
        v.Caption = QStringLiteral("Return Game ") + QString::number(game.GameNo) + QStringLiteral(" To...");
        v.Label1 = QStringLiteral("Restart Round:");
        v.Choices = LoadRoundReturns();
    }
    return v;
}

void ShowRestartForm() {
    Guard("Restart:Form_Load", [] {
        const RestartView v = RestartFormView();
        QString choice;
        if (restartResponder) {
            choice = restartResponder(v);
        } else {
            choice = ExecRestartForm(v);
        }
        // An empty choice is Cancel. Anything not in the offered list is dropped as well, so
        // RestartChoose gets a number that was on show.
        if (!choice.isEmpty() && v.Choices.contains(choice)) RestartChoose(choice.toInt());
    });
}

bool RestartChoose(int choice) {
    return Guard("Restart:Command1_Click", [&] {
        if (turnfiles.RestartMode == 1) {
            // ReadBackup is given just the kind of file, so the wanted turn has to be stored
            // before the call.
            backups.RequestedTurn = choice;
            if (ReadBackup(bkTurnFile) != brRestored) {
                // The game in play is as it was; the player is told.
                ShowMessage(QStringLiteral("Turn ") + QString::number(choice) + QStringLiteral(" could not be restored."),
                            1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Return To Turn"));
                return false;
            }
            RedrawDisplay();
            SpeakOut(1, QStringLiteral("You have returned to turn ") + QString::number(game.TurnNo));
            ContinueRestoredTurn();
            return true;
        }
        // The current round is allowed, which deals it again.
        if (choice < 1 || choice > game.RoundNo) return false;
        game.RoundNo = choice;
        // The chosen round is to be played again, so its row and later ones no longer count. Going
        // back to round 3 with 4 rows recorded leaves RoundCount at 2, and the wins are recounted
        // from rows 1 and 2.
        scoring.RoundCount = std::min(scoring.RoundCount, game.RoundNo - 1);
        // The rounds won follow the rounds that remain.
        game.PlayerRoundsWon = 0;
        game.OppRoundsWon = 0;
        for (int i = 1; i <= scoring.RoundCount; ++i) {
            const RoundRow& row = scoring.RoundsTable[i];
            if (row.PlayerValue > row.OppValue) game.PlayerRoundsWon += 1;
            else game.OppRoundsWon += 1;
        }
        // The sheet is redrawn after the recount and before the new deal, so it shows the reduced
        // rows.
        RedrawScoresheet(selNormal);
        DoRoundRestart();
        SpeakOut(1, QStringLiteral("You have returned to round ") + QString::number(game.RoundNo));
        return true;
    }, choice);
}
