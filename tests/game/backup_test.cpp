#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "game/ai/oppnent.h"
#include "game/backups.h"
#include "game/moves/moves.h"
#include "game/turnfilesstate.h"
#include "game/undo.h"
#include "platform/errors.h"
#include "prefs/prefs.h"
#include "game/scoring/playersstate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "support/filelimit.h"
#include "support/fixtures.h"
#include "table/cards/carddispstate.h"
#include "table/statusbar.h"

namespace {
// A dealt round: every card once, ten to each side, one on the pile, the player to take a card.
void DealRound() {
    game = {};
    undo = {};
    statusbar.CanUndo = false;
    game.StockSize = 52;
    for (int i = 1; i <= 52; ++i) game.Deck[i] = ((i * 7) % 52 + 1) * 10;
    for (int i = 1; i <= 10; ++i) {
        game.PlayerHand[i] = game.Deck[2 * i - 1];
        game.OppHand[i] = game.Deck[2 * i];
    }
    game.PlayerSlots = game.PlayerHeld = 10;
    game.OppSlots = game.OppHeld = 10;
    game.DiscardPile[1] = game.Deck[21];
    game.DiscardTop = 1;
    game.Upcard = game.Deck[21];
    game.StockPtr = 22;
    game.PlayStatus = 2;
    game.TurnNo = 1;
    game.GameNo = 2;
    game.RoundNo = 3;
    game.KnockLevel = 10;
    game.ImpasseCard = -1;
}

// The first three held cards laid as a set, which makes the player the knocker.
void LayFirstThreeAsMeld() {
    MeldRecord& m = game.MeldTable[1];
    m = MeldRecord{MeldSet, 999, 3, {}, 5, 5};
    for (int c = 1; c <= 3; ++c) {
        m.Cards[c] = game.PlayerHand[c];
        game.PlayerHand[c] = EmptySlot;
    }
    game.MeldCount = 1;
    game.PlayerGaps = 3;
    game.PlayerHeld = 8;
    game.Knocker = SeatPlayer;
}
// The player has drawn, melded three cards, and the opponent holds a gap.
void MidRound() {
    DealRound();
    game.TurnNo = 4;
    game.ReturnTurn = 4;
    game.PrevReturnTurn = 3;
    game.PlayerHand[11] = game.Deck[22];
    game.PlayerSlots = 11;
    game.StockPtr = 23;
    // a "meld" of the player's first three cards (the format does not judge meld rules)
    LayFirstThreeAsMeld();
    game.OppHand[4] = game.OppHand[4] + 1;  // shown by the opponent
    game.PlayStatus = 3;
    game.PlayerStats[4] = 15;
    game.OppStats[0] = 999;
    game.OppGameScore = 44;
    game.PlayerRoundsWon = 2;
    game.TakenDiscard = 0;
    game.DeadwoodValue = 17;
    game.OppFaceUp = true;
}

BackupImage Image() { return BackupImage{game, -999}; }

QList<QByteArray> Lines(const QByteArray& b) {
    QList<QByteArray> l = b.split('\n');
    l.removeLast();
    return l;
}

QByteArray FromLines(const QList<QByteArray>& l) {
    QByteArray b;
    for (const QByteArray& x : l) b += x + (x.endsWith('\r') ? "\n" : "");
    return b;
}

int Parse(const QByteArray& b, bool turn, BackupImage* out = nullptr) {
    BackupImage o;
    const int r = ParseBackup(b, turn, Image(), o);
    if (out) *out = o;
    return r;
}
}  // namespace

TEST(BackupFormat, ExactLayoutOfADealtRound) {
    DealRound();
    const QByteArray b = FormatBackup(Image(), false);
    const QList<QByteArray> l = Lines(b);
    ASSERT_TRUE(b.endsWith("\r\n"));
    for (const QByteArray& x : l) ASSERT_TRUE(x.endsWith('\r'));
    // 7 header fields, melds count, knock melds, 4 opponent values, 10 cards, gaps, reserved, 6 stats,
    // melds again, 3 player values, slots, 10 cards, gaps, split, stock size, pointer, 52 cards, pile top, 1 card,
    // up-card, status, reserved, 6 stats, 5 last fields.
    EXPECT_EQ(l.size(), 7 + 1 + 1 + 4 + 10 + 1 + 1 + 6 + 1 + 3 + 1 + 10 + 1 + 1 + 1 + 1 + 52 + 1 + 1 + 1 + 1 + 1 + 6 + 5);
    auto at = [&](int field) { return l[field - 1].chopped(1); };
    EXPECT_EQ(at(1), "7");
    EXPECT_EQ(at(2), "2");
    EXPECT_EQ(at(3), "100");
    EXPECT_EQ(at(4), "3");
    EXPECT_EQ(at(5), "1");
    EXPECT_EQ(at(6), "-99");
    EXPECT_EQ(at(7), "-99");
    EXPECT_EQ(at(8), "0");   // melds
    EXPECT_EQ(at(9), "0");   // knock melds
    EXPECT_EQ(at(13), "10");  // opponent's slots
    EXPECT_EQ(at(14), QByteArray::number(game.OppHand[1]));
    EXPECT_EQ(at(25), "0");  // opponent's reserved word after its gaps
    EXPECT_EQ(at(26), "0");  // OppStats[0]
    EXPECT_EQ(at(30), "16");  // OppStats[4]
    EXPECT_EQ(at(32), "0");   // melds count again
    EXPECT_EQ(at(36), "10");  // player's slots
    EXPECT_EQ(at(48), "-999");  // split slot
    EXPECT_EQ(at(49), "52");
    EXPECT_EQ(at(50), "22");
    EXPECT_EQ(at(51), QByteArray::number(game.Deck[1]));
    EXPECT_EQ(at(103), "1");
    EXPECT_EQ(at(104), QByteArray::number(game.Deck[21]));
    EXPECT_EQ(at(106), "2");  // play status
    EXPECT_EQ(at(113), "16");   // PlayerStats[5]
    EXPECT_EQ(at(114), "999");  // deadwood shown
    EXPECT_EQ(at(115), "10");
    EXPECT_EQ(at(116), "0");
    EXPECT_EQ(at(118), "0");
}

TEST(BackupFormat, MeldFieldsAndTurnFileField) {
    MidRound();
    const QList<QByteArray> plain = Lines(FormatBackup(Image(), false));
    const QList<QByteArray> turn = Lines(FormatBackup(Image(), true));
    EXPECT_EQ(turn.size(), plain.size() + 1);
    EXPECT_EQ(turn[7], "-1\r");  // 7a: the opponent's cards face up
    // Field 8 then the meld: count, high, low, suit, kind, cards.
    EXPECT_EQ(plain[7], "1\r");
    EXPECT_EQ(plain[8], "3\r");
    EXPECT_EQ(plain[9], "5\r");
    EXPECT_EQ(plain[10], "5\r");
    EXPECT_EQ(plain[11], "999\r");
    EXPECT_EQ(plain[12], "3\r");
    EXPECT_EQ(plain[13], QByteArray::number(game.MeldTable[1].Cards[1]) + "\r");
}

TEST(BackupFormat, WriteThenReadGivesEveryFieldBack) {
    for (bool turnFile : {false, true}) {
        MidRound();
        const GameState written = game;
        BackupImage im = Image();
        im.SplitSlot = 7;
        const QByteArray bytes = FormatBackup(im, turnFile);
        // Read into a different state of the same game and round.
        DealRound();
        game.TurnNo = 9;
        game.OppFaceUp = false;
        BackupImage out;
        ASSERT_EQ(Parse(bytes, turnFile, &out), brRestored);
        out.Game.PlayerHiliteFlags = written.PlayerHiliteFlags;
        if (!turnFile) {
            EXPECT_FALSE(out.Game.OppFaceUp);
        }
        out.Game.OppFaceUp = written.OppFaceUp;
        EXPECT_TRUE(out.Game.PlayerHand == written.PlayerHand);
        EXPECT_TRUE(out.Game.MeldTable == written.MeldTable);
        EXPECT_TRUE(out.Game.Deck == written.Deck);
        EXPECT_EQ(out.Game.PlayerHeld, 8);
        EXPECT_EQ(out.Game.OppHeld, 10);
        EXPECT_EQ(out.SplitSlot, 7);
        EXPECT_EQ(FormatBackup(out, turnFile), bytes);
    }
}

TEST(BackupFormat, ReaderResults) {
    DealRound();
    const QByteArray good = FormatBackup(Image(), false);
    QList<QByteArray> l = Lines(good);
    EXPECT_EQ(Parse(good, false), brRestored);

    QList<QByteArray> v8 = l;
    v8[0] = "8\r";
    EXPECT_EQ(Parse(FromLines(v8), false), brOtherVersion);

    QList<QByteArray> g3 = l;
    g3[1] = "1\r";
    EXPECT_EQ(Parse(FromLines(g3), false), brOtherGameOrRound);
    QList<QByteArray> r = l;
    r[3] = "4\r";
    EXPECT_EQ(Parse(FromLines(r), false), brOtherGameOrRound);

    // Nothing dealt: both hands and the pile empty, the stock pointer 0.
    GameState empty = game;
    game.PlayerSlots = game.OppSlots = game.PlayerHeld = game.OppHeld = game.DiscardTop = 0;
    game.StockPtr = 0;
    const QByteArray none = FormatBackup(Image(), false);
    game = empty;
    EXPECT_EQ(Parse(none, false), brNothingDealt);

    // A turn file read as a plain backup is damaged (one field too many), and the other way round.
    EXPECT_EQ(Parse(FormatBackup(Image(), true), false), brDamaged);
    EXPECT_EQ(Parse(good, true), brDamaged);
}

TEST(BackupFormat, DamagedFilesAreRefused) {
    MidRound();
    const QList<QByteArray> l = Lines(FormatBackup(Image(), false));
    const int oppHand1 = 21;  // index of the opponent's first card line (after the header, one meld and 4 values)
    struct Bad {
        const char* what;
        std::function<void(QList<QByteArray>&)> edit;
    };
    const std::vector<Bad> bad = {
        {"truncated", [](auto& x) { x.erase(x.begin() + 40, x.end()); }},
        {"last field missing", [](auto& x) { x.removeLast(); }},
        {"extra empty line", [](auto& x) { x.append("\r"); }},
        {"extra number", [](auto& x) { x.append("0\r"); }},
        {"text for a number", [](auto& x) { x[4] = "four\r"; }},
        {"blank line inside", [](auto& x) { x.insert(10, "\r"); }},
        {"out of 16-bit range", [](auto& x) { x[4] = "40000\r"; }},
        {"hand slot 0", [=](auto& x) { x[oppHand1] = "0\r"; }},
        {"card twice", [=](auto& x) { x[oppHand1] = x[oppHand1 + 1]; }},
        {"code out of range", [=](auto& x) { x[oppHand1] = "530\r"; }},
        {"bad tag", [=](auto& x) { x[oppHand1] = QByteArray::number(game.OppHand[1] + 7) + "\r"; }},
        {"too many melds", [](auto& x) { x[7] = "20\r"; }},
        {"melds count differs", [](auto& x) { x[7 + 9 + 4 + 1 + 10 + 1 + 1 + 6] = "0\r"; }},
        {"stock pointer beyond the deck", [](auto& x) { x[x.size() - 69] = "60\r"; }},
        {"knocker not a seat", [](auto& x) { x[x.size() - 3] = "7\r"; }},
        {"play status unknown", [](auto& x) { x[x.size() - 13] = "4\r"; }},
        // The last line cut inside its number: "120" left as "12", a valid code, without its line end.
        {"last line cut short", [](auto& x) { x.back() = "12"; }},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        QList<QByteArray> x = l;
        b.edit(x);
        EXPECT_EQ(Parse(FromLines(x), false), brDamaged);
    }
}

namespace {
// Edits of a dealt round that keep every card exactly once.
void Draw(bool player) {
    Checked<int, 0, 70>& hand = player ? game.PlayerHand : game.OppHand;
    int& used = player ? game.PlayerSlots : game.OppSlots;
    hand[++used] = game.Deck[game.StockPtr++];
}
// The side's first n held cards as a new meld on the table.
void Meld(bool player, int n) {
    Checked<int, 0, 70>& hand = player ? game.PlayerHand : game.OppHand;
    const int used = player ? game.PlayerSlots : game.OppSlots;
    int& gaps = player ? game.PlayerGaps : game.OppGaps;
    MeldRecord& m = game.MeldTable[++game.MeldCount];
    m = MeldRecord{MeldSet, 999, 0, {}, 5, 5};
    for (int i = 1; i <= used && m.Count < n; ++i) {
        if (hand[i] == EmptySlot) continue;
        m.Cards[++m.Count] = hand[i];
        hand[i] = EmptySlot;
        ++gaps;
    }
}
// Every held card of the side onto the pile.
void EmptyHand(bool player) {
    Checked<int, 0, 70>& hand = player ? game.PlayerHand : game.OppHand;
    int& used = player ? game.PlayerSlots : game.OppSlots;
    for (int i = 1; i <= used; ++i) {
        if (hand[i] != EmptySlot) game.DiscardPile[++game.DiscardTop] = hand[i];
    }
    used = 0;
    (player ? game.PlayerGaps : game.OppGaps) = 0;
}
}  // namespace

TEST(BackupFormat, StatesNoGameReachesAreDamaged) {
    struct Case {
        const char* what;
        std::function<void()> edit;
        int result;
    };
    const std::vector<Case> cases = {
        {"the dealt round", [] {}, brRestored},
        {"every card in the player's hand", [] {
             EmptyHand(false);
             while (game.StockPtr <= 52) Draw(true);
             for (int i = 1; i <= game.DiscardTop; ++i) game.PlayerHand[++game.PlayerSlots] = game.DiscardPile[i];
             game.DiscardTop = 0;
             game.PlayStatus = 3;
         }, brDamaged},
        {"both hands empty while the player is to take a card", [] {
             EmptyHand(true);
             EmptyHand(false);
         }, brDamaged},
        {"eleven cards before taking one", [] { Draw(true); }, brDamaged},
        {"nine cards before taking one", [] {
             game.DiscardPile[++game.DiscardTop] = game.PlayerHand[10];
             game.PlayerSlots = 9;
         }, brDamaged},
        {"both sides holding eleven", [] {
             Draw(true);
             Draw(false);
             game.PlayStatus = 3;
         }, brDamaged},
        {"the player's extra card", [] {
             Draw(true);
             game.PlayStatus = 3;
         }, brRestored},
        {"the opponent's extra card in its turn", [] {
             Draw(false);
             game.PlayStatus = 5;
         }, brRestored},
        {"a knock while the player is to take a card", [] {
             Meld(false, 3);
             game.Knocker = SeatOpponent;
         }, brDamaged},
        {"a knock without a meld", [] {
             game.Knocker = SeatPlayer;
             game.PlayStatus = 5;
         }, brDamaged},
        {"a meld without a knock", [] {
             Draw(true);
             Meld(true, 3);
             game.PlayStatus = 3;
         }, brDamaged},
        {"a gin while the knocker still holds cards", [] {
             Draw(true);
             Meld(true, 3);
             EmptyHand(true);
             Draw(true);
             game.Knocker = SeatPlayer;
             game.KnockMeldCount = 1;
             game.PlayStatus = 5;
         }, brDamaged},
        {"laying off after the opponent's gin", [] {
             Draw(false);
             Meld(false, 3);
             Meld(false, 4);
             Meld(false, 3);
             EmptyHand(false);
             game.Knocker = SeatOpponent;
             game.KnockMeldCount = 3;
             game.PlayStatus = 3;
         }, brRestored},
        {"laying off with eleven cards", [] {
             Meld(false, 3);
             EmptyHand(false);
             Draw(true);
             game.Knocker = SeatOpponent;
             game.PlayStatus = 3;
         }, brDamaged},
        {"the opponent laying off after the player's knock", [] {
             Draw(true);
             Meld(true, 3);
             game.DiscardPile[++game.DiscardTop] = game.PlayerHand[11];
             game.PlayerHand[11] = EmptySlot;
             ++game.PlayerGaps;
             game.Knocker = SeatPlayer;
             game.PlayStatus = 5;
         }, brRestored},
        {"the round over", [] {
             Draw(true);
             Meld(true, 3);
             game.Knocker = SeatPlayer;
             game.PlayStatus = 6;
         }, brRestored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DealRound();
        c.edit();
        EXPECT_EQ(Parse(FormatBackup(Image(), false), false), c.result);
    }
}

TEST(BackupFiles, TurnFileNameAndReturnTurns) {
    players.PlayerName = "player";
    DealRound();
    game.GameNo = 1;
    game.RoundNo = 2;
    game.TurnNo = 5;
    game.ReturnTurn = 3;
    WriteBackup(bkTurnFile);
    const QString path = DataFolder() + "/Turn Data/player~g1r2t5.tvt";
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(game.ReturnTurn, 5);
    EXPECT_EQ(game.PrevReturnTurn, 3);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> l = Lines(f.readAll());
    EXPECT_EQ(l[5], "5\r");
    EXPECT_EQ(l[6], "3\r");
}

TEST(BackupFiles, ShutdownMarkerWritesNothingButTheDiagnosticSection) {
    players.PlayerName = "!!!Finishing!!!";
    DealRound();
    WriteBackup(bkPlayer);
    EXPECT_TRUE(QDir(DocsFolder()).entryList({"*.tbk"}).isEmpty());
    shell.DiagFile = DataFolder() + "/diag.txt";
    players.PlayerName = "bob";
    WriteBackup(bkDiagnostic);
    QFile f(shell.DiagFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    EXPECT_TRUE(b.startsWith("\"========== bob.tbk ==========\"\r\n7\r\n"));
}

TEST(BackupFiles, ReadRestoresAndFailedReadChangesNothing) {
    players.PlayerName = "bob";
    prefs = DefaultPrefs();
    MidRound();
    statusbar.CanUndo = false;
    WriteBackup(bkPlayer);
    const GameState saved = game;

    DealRound();
    game.GameNo = saved.GameNo;
    game.RoundNo = saved.RoundNo;
    statusbar.CanUndo = true;
    EXPECT_EQ(ReadBackup(bkPlayer), brRestored);
    EXPECT_FALSE(statusbar.CanUndo);
    EXPECT_TRUE(game.PlayerHand == saved.PlayerHand);
    EXPECT_EQ(game.TurnNo, 4);
    EXPECT_EQ(game.ReturnTurn, 4);
    EXPECT_EQ(undo.UndoCount, 0);

    // Damage the file: the read fails and the game in play keeps every value.
    const QString path = DocsFolder() + "/bob.tbk";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray b = f.readAll();
    f.close();
    b.truncate(b.size() - 6);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
    f.close();
    DealRound();
    game.GameNo = saved.GameNo;
    game.RoundNo = saved.RoundNo;
    const GameState before = game;
    statusbar.CanUndo = true;
    EXPECT_EQ(ReadBackup(bkPlayer), brDamaged);
    EXPECT_TRUE(game.PlayerHand == before.PlayerHand);
    EXPECT_TRUE(game.Deck == before.Deck);
    EXPECT_EQ(game.TurnNo, before.TurnNo);
    EXPECT_TRUE(statusbar.CanUndo);

    // Another game: result 3 and nothing restored.
    game.GameNo = saved.GameNo + 1;
    EXPECT_EQ(ReadBackup(bkPlayer), brOtherGameOrRound);  // the game number is judged first
    WriteBackup(bkPlayer);
    game.GameNo = saved.GameNo + 2;
    game.GameStarter = SeatOpponent;
    EXPECT_EQ(ReadBackup(bkPlayer), brOtherGameOrRound);
    EXPECT_EQ(game.GameStarter, SeatOpponent);
}

TEST(BackupFiles, DamagedTurnFilesChangeNothing) {
    players.PlayerName = "bob";
    prefs = DefaultPrefs();
    MidRound();
    statusbar.CanUndo = false;
    WriteBackup(bkTurnFile);
    const QString path = DataFolder() + "/Turn Data/bob~g2r3t4.tvt";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> good = Lines(f.readAll());
    f.close();
    const int oppHand1 = 22;  // one line further than in a plain backup: the face-up field
    const std::vector<std::pair<const char*, std::function<void(QList<QByteArray>&)>>> bad = {
        {"truncated", [](auto& x) { x.erase(x.begin() + 60, x.end()); }},
        {"card twice", [=](auto& x) { x[oppHand1] = x[oppHand1 + 1]; }},
        {"code out of range", [=](auto& x) { x[oppHand1] = "9990\r"; }},
        {"extra line", [](auto& x) { x.append("\r"); }},
        {"last line cut short", [](auto& x) { x.back() = "12"; }},
    };
    for (const auto& [what, edit] : bad) {
        SCOPED_TRACE(what);
        QList<QByteArray> x = good;
        edit(x);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(FromLines(x));
        f.close();
        // The game has moved on to turn 6 meanwhile.
        DealRound();
        game.TurnNo = 6;
        game.ReturnTurn = 6;
        game.PrevReturnTurn = 4;
        statusbar.CanUndo = true;
        const QByteArray beforeBytes = FormatBackup(Image(), true);
        backups.RequestedTurn = 4;
        EXPECT_EQ(ReadBackup(bkTurnFile), brDamaged);
        EXPECT_EQ(FormatBackup(Image(), true), beforeBytes);
        EXPECT_EQ(game.ReturnTurn, 6);
        EXPECT_EQ(game.PrevReturnTurn, 4);
        EXPECT_TRUE(statusbar.CanUndo);
        EXPECT_TRUE(QFile::exists(path));
    }
}

TEST(BackupFiles, ABackupStoredBetweenRoundsResumesNothing) {
    players.PlayerName = "bob";
    prefs = DefaultPrefs();
    // The next deal waits for the Start button: the player's hand is cleared and the stock pointer is 0, while
    // the opponent's hand and the pile still hold the last round's cards.
    DealRound();
    game.PlayerSlots = game.PlayerHeld = 0;
    game.StockPtr = 0;
    game.PlayStatus = 1;
    WriteBackup(bkPlayer);
    DealRound();
    const QByteArray before = FormatBackup(Image(), false);
    EXPECT_EQ(ReadBackup(bkPlayer), brNothingDealt);
    EXPECT_EQ(FormatBackup(Image(), false), before);
}

TEST(BackupFiles, AWriteCutShortKeepsThePreviousBackup) {
    players.PlayerName = "bob";
    prefs = DefaultPrefs();
    DealRound();
    WriteBackup(bkPlayer);
    QFile f(DocsFolder() + "/bob.tbk");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    MidRound();
    ClearUnhandledErrors();
    {
        fx::FileSizeLimit limit(100);
        ASSERT_TRUE(limit.Active());
        WriteBackup(bkPlayer);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(DocsFolder()).entryList(QDir::Files), QStringList{"bob.tbk"});
    ASSERT_EQ(UnhandledErrors().size(), 1u);
    EXPECT_EQ(UnhandledErrors()[0].location, "Backups:WriteBackup (1)");
    ClearUnhandledErrors();
}

TEST(BackupFiles, ATurnFileNotWrittenOffersNoReturnToIt) {
    players.PlayerName = "bob";
    prefs = DefaultPrefs();
    DealRound();
    game.TurnNo = 4;
    game.ReturnTurn = 2;
    game.PrevReturnTurn = 1;
    ClearUnhandledErrors();
    {
        fx::FileSizeLimit limit(100);
        ASSERT_TRUE(limit.Active());
        WriteBackup(bkTurnFile);
    }
    EXPECT_FALSE(QFile::exists(DataFolder() + "/Turn Data/bob~g2r3t4.tvt"));
    EXPECT_EQ(game.ReturnTurn, 2);
    EXPECT_EQ(game.PrevReturnTurn, 1);
    EXPECT_EQ(UnhandledErrors().size(), 1u);
    ClearUnhandledErrors();
    WriteBackup(bkTurnFile);
    EXPECT_EQ(game.ReturnTurn, 4);
    EXPECT_EQ(game.PrevReturnTurn, 2);
}

TEST(BackupFiles, WritingDuringATurnStoresTheTurnsStartAndLeavesTheGame) {
    players.PlayerName = "bob";
    DealRound();
    game.PlayerHand[11] = game.Deck[22];
    game.PlayerSlots = game.PlayerHeld = 11;
    game.StockPtr = 23;
    game.PlayStatus = 3;
    BackupGameStatus(SeatPlayer, 1);
    const GameState base = game;
    // A meld laid this turn.
    BackupGameStatus(SeatPlayer, 2);
    LayFirstThreeAsMeld();
    statusbar.CanUndo = true;
    const GameState live = game;

    WriteBackup(bkPlayer);
    EXPECT_TRUE(game.PlayerHand == live.PlayerHand);
    EXPECT_EQ(game.MeldCount, 1);
    EXPECT_EQ(undo.UndoCount, 1);

    QFile f(DocsFolder() + "/bob.tbk");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    BackupImage out;
    ASSERT_EQ(ParseBackup(f.readAll(), false, Image(), out), brRestored);
    EXPECT_TRUE(out.Game.PlayerHand == base.PlayerHand);
    EXPECT_EQ(out.Game.MeldCount, 0);
    EXPECT_EQ(out.Game.PlayerHeld, 11);
}

namespace {
// The player has drawn a card and laid the first three held cards as a meld, which made the player the knocker;
// the split of the hand before the turn's actions is at slot 5 and the meld ended it.
void HalfMadeKnock() {
    DealRound();
    game.PlayerHand[11] = game.Deck[22];
    game.PlayerSlots = game.PlayerHeld = 11;
    game.StockPtr = 23;
    game.PlayStatus = 3;
    game.TookDiscard = 1;
    carddisp.SplitSlot = 5;
    moves.TurnActions[1][0] = actTakeStock;
    BackupGameStatus(SeatPlayer, 1);
    SetCanUndo(true);
    BackupGameStatus(SeatPlayer, 2);
    LayFirstThreeAsMeld();
    carddisp.SplitSlot = -999;
}
}  // namespace

TEST(BackupFiles, AHalfMadeKnockIsStoredTakenBackAndTheResumedPlayerCanDiscard) {
    players.PlayerName = "bob";
    prefs = DefaultPrefs();
    HalfMadeKnock();
    WriteBackup(bkPlayer);
    EXPECT_EQ(game.Knocker, SeatPlayer);  // the game in play keeps its knock
    EXPECT_EQ(carddisp.SplitSlot, -999);

    DealRound();
    carddisp = {};
    ASSERT_EQ(ReadBackup(bkPlayer), brRestored);
    EXPECT_EQ(game.MeldCount, 0);
    EXPECT_EQ(game.Knocker, SeatNone);
    EXPECT_EQ(game.KnockMeldCount, 0);
    EXPECT_EQ(game.PlayerHeld, 11);
    EXPECT_EQ(carddisp.SplitSlot, 5);  // the split of the hand as it was before the meld
    // Far more than the knock limit in hand, but no knock: the discard is taken.
    SetOpponentTurnStandIn([] {});
    moves.SelSlot = 11;
    moves.LastRefusal = 0;
    PlayerDiscard();
    EXPECT_EQ(moves.LastRefusal, 0);
    EXPECT_EQ(game.PlayStatus, 5);
    SetOpponentTurnStandIn({});
    carddisp = {};
}

TEST(BackupFiles, AStoredOpponentsTurnIsKept) {
    shell.DiagFile.clear();
    players.PlayerName = "bob";
    prefs = DefaultPrefs();
    DealRound();
    game.PlayStatus = 5;
    WriteBackup(bkPlayer);
    game.PlayStatus = 2;
    ASSERT_EQ(ReadBackup(bkPlayer), brRestored);
    EXPECT_EQ(game.PlayStatus, 5);  // the opponent's turn goes on from here, not a status nobody plays
}

TEST(BackupFiles, AnOklahomaRoundBeforeItsFirstDiscardStillWaitsForIt) {
    players.PlayerName = "bob";
    prefs = DefaultPrefs();
    prefs.Oklahoma = true;
    DealRound();
    // Eleven cards to the player, no up-card: the pile is empty.
    game.PlayerHand[11] = game.Deck[21];
    game.PlayerSlots = game.PlayerHeld = 11;
    game.DiscardTop = 0;
    game.Upcard = 0;
    game.PlayStatus = 3;
    game.FirstDiscardPending = true;
    WriteBackup(bkPlayer);
    game.FirstDiscardPending = false;
    ASSERT_EQ(ReadBackup(bkPlayer), brRestored);
    EXPECT_TRUE(game.FirstDiscardPending);
    prefs.Oklahoma = false;
    ASSERT_EQ(ReadBackup(bkPlayer), brRestored);
    EXPECT_FALSE(game.FirstDiscardPending);
}

TEST(BackupFiles, PathsOfTheKinds) {
    EXPECT_EQ(BackupPath(bkPlayer, "Bob", 1, 2, 5), DocsFolder() + "/bob.tbk");
    EXPECT_EQ(BackupPath(9, "Bob", 1, 2, 5), DocsFolder() + "/bob.tbk");
    EXPECT_EQ(BackupPath(bkTemporary, "Bob", 1, 2, 5), DataFolder() + "/bob.tbktmp");
    EXPECT_EQ(BackupPath(bkParked, "Bob", 1, 2, 5), DataFolder() + "/bob.tbkoff");
    EXPECT_EQ(BackupPath(bkTurnFile, "Player", 1, 2, 5), DataFolder() + "/Turn Data/player~g1r2t5.tvt");
    EXPECT_EQ(BackupPath(bkPlayer, "../../x", 1, 1, 1), "");
    EXPECT_EQ(BackupPath(bkPlayer, "a*", 1, 1, 1), "");
}
