#include "game/backups.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>

#include "game/ai/oppnent.h"
#include "game/cardctrl.h"
#include "game/turnfiles.h"
#include "game/undo.h"
#include "game/scoring/playersstate.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/selectors.h"
#include "table/cards/carddispstate.h"
#include "table/statusbar.h"
#include "table/cards/handdisplay.h"
#include "table/tableboxes.h"

BackupsState backups;

namespace {
const QString kShutdownName = QStringLiteral("!!!finishing!!!");

QString LowerName(const QString& name) { return name.trimmed().toLower(); }

// The state to store: the live game, or, while the player's turn can still be undone, the state at the start
// of the turn's actions as the whole-turn undo gives it back (with the knock taken back when no meld is left),
// so that a backup never holds a half-made move; the game in play is left as it is.
BackupImage StateToStore() {
    BackupImage im{game, carddisp.SplitSlot};
    if (statusbar.CanUndo && !undo.UndoStack.empty()) {
        SnapshotExtras extras;
        extras.SplitSlot = carddisp.SplitSlot;
        RestoreSnapshot(im.Game, undo.UndoStack.front(), SeatPlayer, extras);
        TakeBackKnockWithoutMelds(im.Game);
        im.SplitSlot = extras.SplitSlot;
    }
    return im;
}
}  // namespace

QString TurnFileName(const QString& playerName, int gameNo, int roundNo, int turnNo) {
    return LowerName(playerName) + QStringLiteral("~g%1r%2t%3.tvt").arg(gameNo).arg(roundNo).arg(turnNo);
}

QString BackupPath(int kind, const QString& playerName, int gameNo, int roundNo, int turnNo) {
    const QString name = LowerName(playerName);
    if (!ValidPlayerName(name)) return {};
    switch (kind) {
        case bkTemporary: return DataFolder() + QLatin1Char('/') + name + QStringLiteral(".tbktmp");
        case bkParked: return DataFolder() + QLatin1Char('/') + name + QStringLiteral(".tbkoff");
        case bkTurnFile:
            return DataFolder() + QStringLiteral("/Turn Data/") + TurnFileName(name, gameNo, roundNo, turnNo);
        default: return DocsFolder() + QLatin1Char('/') + name + QStringLiteral(".tbk");
    }
}

QString UnresumableBackupText(const QString& path) {
    const QString copy = KeepDamagedCopy(path);
    QString text = QStringLiteral("Cannot resume game in progress");
    if (!copy.isEmpty()) text += QStringLiteral("\n\nThe backup file is kept as\n") + copy;
    return text;
}

void WriteBackup(int kind) {
    Guard("Backups:WriteBackup", [&] {
        if (kind < bkDiagnostic || kind > bkTurnFile) kind = bkPlayer;
        BackupImage im = StateToStore();
        const QString name = LowerName(players.PlayerName);
        if (kind == bkDiagnostic) {
            QFile diag(shell.DiagFile);
            if (!diag.open(QIODevice::WriteOnly | QIODevice::Append)) RaiseError(errPathAccess);
            diag.write("\"========== " + name.toUtf8() + ".tbk ==========\"\r\n");
            diag.write(FormatBackup(im, false));
            return;
        }
        if (name == kShutdownName) return;
        if (kind == bkTurnFile) {
            // The file stores its own turn as the return turn; the game takes it over once the file is written.
            im.Game.PrevReturnTurn = game.ReturnTurn;
            im.Game.ReturnTurn = game.TurnNo;
        }
        const QString path = BackupPath(kind, name, game.GameNo, game.RoundNo, game.TurnNo);
        if (path.isEmpty()) RaiseError(errPathNotFound);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!WriteFileWhole(path, FormatBackup(im, kind == bkTurnFile))) RaiseSaveFailure(path);
        if (kind == bkTurnFile) {
            // The turn can now be returned to.
            game.PrevReturnTurn = im.Game.PrevReturnTurn;
            game.ReturnTurn = im.Game.ReturnTurn;
            DrawButtonUp(sidUndo);
            RefreshStatusBar();
        }
    }, kind);
}

int ReadBackup(int kind) {
    int result = brDamaged;
    Guard("Backups:ReadBackup", [&] {
        if (kind < bkTemporary || kind > bkTurnFile) kind = bkPlayer;
        const bool turnFile = kind == bkTurnFile;
        const int turnNo = turnFile ? backups.RequestedTurn : game.TurnNo;
        const QString path = BackupPath(kind, players.PlayerName, game.GameNo, game.RoundNo, turnNo);
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) return;
        file.close();

        // The whole file is checked before anything of the game in play changes.
        BackupImage read;
        result = ParseBackup(bytes, turnFile, BackupImage{game, carddisp.SplitSlot}, read);
        if (result == brNothingDealt) {
            CleanupTurnFilesFor(game.GameNo, game.RoundNo, read.Game.TurnNo,
                                SavingTurns() ? read.Game.ReturnTurn : -99);
            return;
        }
        if (result != brRestored) return;

        if (!SavingTurns()) {
            read.Game.ReturnTurn = -99;
            read.Game.PrevReturnTurn = -99;
        }
        // The files do not hold it: under Oklahoma a round without an up-card still waits for its first discard.
        read.Game.FirstDiscardPending = prefs.Oklahoma && read.Game.Upcard == 0 && read.Game.DiscardTop == 0;
        read.Game.PlayerHiliteFlags.Fill(false);
        read.Game.HiliteCount = 0;
        game = read.Game;
        carddisp.SplitSlot = read.SplitSlot;
        SetCanUndo(false);
        CleanupTurnBackups();
        BackupGameStatus(SeatPlayer, bgBase);
        // After the opponent's knock the player lays off and taps the table to end.
        if (game.Knocker == SeatOpponent) EnableTableBox(boxTable, true);
        if (turnFile && game.PlayerSlots > 1) {
            SortPlayer(selNormal);
            ShowPlayer(true);
        }
    }, kind);
    return result;
}

void ContinueRestoredTurn() {
    Guard("Backups:ContinueRestoredTurn", [] {
        if (game.PlayStatus == psOpponentsTurn) {
            // The opponent's turn was stored: it is played on.
            game.TurnOwner = SeatOpponent;
            OpponentsTurn();
        } else if (game.PlayStatus == psMustTake || game.PlayStatus == psHoldsExtra) {
            game.TurnOwner = SeatPlayer;
        }
    });
}
