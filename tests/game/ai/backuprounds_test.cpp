// Backups written at many moments of rounds the computer plays on both sides: each reads back as written.
#include "ai_support.h"

#include <QFile>

#include "game/ai/oppnent.h"
#include "game/backups.h"
#include "game/gamectrl.h"
#include "game/roundscoreform.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoringstate.h"
#include "game/undo.h"
#include "table/cards/carddispstate.h"
#include "table/statusbarstate.h"
#include "game/cardcodes.h"
#include "table/cards/handdisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
struct Checks {
    int written = 0;
    int halfMadeTurns = 0;
    std::string fault;
};
Checks checks;

// Writes the backup of the kind now and parses the file back against the game in play.
void WriteAndReadBack(int kind, const std::string& moment) {
    if (!checks.fault.empty()) return;
    const bool turnFile = kind == bkTurnFile;
    const int returnTurn = game.ReturnTurn, prevReturnTurn = game.PrevReturnTurn;
    WriteBackup(kind);
    game.ReturnTurn = returnTurn;  // the round plays on as if no turn file had been written
    game.PrevReturnTurn = prevReturnTurn;
    QFile f(BackupPath(kind, players.PlayerName, game.GameNo, game.RoundNo, game.TurnNo));
    if (!f.open(QIODevice::ReadOnly)) {
        checks.fault = moment + ": nothing written";
        return;
    }
    const QByteArray bytes = f.readAll();
    BackupImage read;
    const int result = ParseBackup(bytes, turnFile, BackupImage{game, carddisp.SplitSlot}, read);
    ++checks.written;
    // While a deal is being made (play status 1) there is no round to resume yet.
    if (game.PlayStatus <= 1 && result == brNothingDealt) return;
    if (result != brRestored) {
        checks.fault = moment + ": read back as " + std::to_string(result) + " at play status " +
                       std::to_string(game.PlayStatus) + ", knocker " + std::to_string(game.Knocker) + ", melds " +
                       std::to_string(game.MeldCount) + ", hands " + std::to_string(game.PlayerHeld) + "/" +
                       std::to_string(game.OppHeld);
    } else if (FormatBackup(read, turnFile) != bytes) {
        checks.fault = moment + ": read back differently";
    }
}

void CheckNow(const std::string& moment) {
    WriteAndReadBack(bkPlayer, moment);
    // Turn files are written where the player's turn begins.
    if (game.PlayStatus == 2 || (game.PlayStatus == 3 && game.Knocker == SeatOpponent))
        WriteAndReadBack(bkTurnFile, moment + " (turn file)");
}

// Three cards of the hand that form a set or a run; empty when there are none.
std::vector<int> MeldInHand() {
    for (int a = 1; a <= game.PlayerSlots; ++a) {
        for (int b = a + 1; b <= game.PlayerSlots; ++b) {
            for (int c = b + 1; c <= game.PlayerSlots; ++c) {
                const int x = game.PlayerHand[a], y = game.PlayerHand[b], z = game.PlayerHand[c];
                if (x == EmptySlot || y == EmptySlot || z == EmptySlot) continue;
                const bool set = ValueOf(x) == ValueOf(y) && ValueOf(y) == ValueOf(z);
                int v[3] = {ValueOf(x), ValueOf(y), ValueOf(z)};
                std::sort(v, v + 3);
                const bool run = SuitOf(x) == SuitOf(y) && SuitOf(y) == SuitOf(z) && v[1] == v[0] + 1 &&
                                 v[2] == v[1] + 1;
                if (set || run) return {a, b, c};
            }
        }
    }
    return {};
}

// Before each of the player's hints: a backup as the turn stands, and now and then one of a half-made turn (a
// meld laid through the table, taken back again before the hint plays the turn).
void BeforeTurn() {
    CheckNow("the player's turn");
    if (game.PlayStatus != 3 || game.UpcardOffer == -1 || game.TurnNo % 2 != 0) return;
    const std::vector<int> meld = MeldInHand();
    if (meld.empty()) return;
    const int before = game.MeldCount;
    for (const int slot : meld) PlayerHilite(slot);
    moves.MeldCandidate = true;
    PlayerToMeld(-998);
    ClearPlayerHilites();
    if (game.MeldCount == before) return;
    ++checks.halfMadeTurns;
    CheckNow("a half-made turn");
    if (statusbar.CanUndo) UndoPlayer(0);
}

// The opponent's turn with a backup at its start and at its end.
void OpponentWithBackups() {
    CheckNow("the opponent's turn");
    SetOpponentTurnStandIn({});
    OpponentsTurn();
    SetOpponentTurnStandIn(OpponentWithBackups);
    if (game.PlayStatus != 1) CheckNow("after the opponent's turn");
}
}  // namespace

TEST(BackupRounds, EveryBackupWrittenDuringPlayReadsBack) {
    int halfMadeTurns = 0;
    for (const int skill : {1, 3, 5}) {
        for (int s = 1; s <= 6; ++s) {
            SCOPED_TRACE("skill " + std::to_string(skill) + " seed " + std::to_string(s));
            aitest::HeadlessRounds(skill, 6133.0 * s + skill);
            players.PlayerName = QStringLiteral("bob");
            checks = {};
            SetOpponentTurnStandIn(OpponentWithBackups);
            SetRoundScoreResponder([](const RoundScoreView&) {
                CheckNow("the round's end");
                return 1;
            });
            NewDeal();
            for (int r = 0; r < 3; ++r) {
                const std::string fault = aitest::PlayRound(skill, BeforeTurn);
                ASSERT_EQ(checks.fault, "");
                ASSERT_EQ(fault, "");
            }
            SetOpponentTurnStandIn({});
            EXPECT_GT(checks.written, 20);
            halfMadeTurns += checks.halfMadeTurns;
        }
    }
    EXPECT_GT(halfMadeTurns, 5);
    SetRoundScoreResponder({});
}
