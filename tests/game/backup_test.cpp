#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <array>
#include <vector>

#include "game/ai/oppnent.h"
#include "game/backups.h"
#include "game/cardcodes.h"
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
#include "table/tableboxes.h"
#include "ui/tableinput.h"

namespace {
// A dealt round: every card once, ten to each side, one on the pile, the player to take a card. The hands open
// with melds: the player's with the fives of clubs, diamonds and spades; the opponent's with the nines, the two
// to five of hearts, then the kings.
void DealRound() {
    game = {};
    undo = {};
    statusbar.CanUndo = false;
    game.StockSize = 52;
    const int player[] = {5, 18, 31}, opp[] = {9, 22, 35, 41, 42, 43, 44, 13, 26, 39};
    std::array<bool, 53> placed{};
    for (int k = 0; k < 3; ++k) placed[size_t(player[k])] = true;
    for (int k = 0; k < 10; ++k) placed[size_t(opp[k])] = true;
    std::vector<int> rest;
    for (int i = 1; i <= 52; ++i) {
        const int id = (i * 7) % 52 + 1;
        if (!placed[size_t(id)]) rest.push_back(id);
    }
    size_t next = 0;
    for (int i = 1; i <= 52; ++i) {
        int id = 0;
        if (i % 2 == 1 && i <= 5) id = player[(i - 1) / 2];
        else if (i % 2 == 0 && i <= 20) id = opp[i / 2 - 1];
        else id = rest[next++];
        game.Deck[i] = id * 10;
    }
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
void LayFirstThreeAsMeld(int seat = SeatPlayer) {
    const bool player = seat == SeatPlayer;
    auto& hand = player ? game.PlayerHand : game.OppHand;
    MeldRecord& m = game.MeldTable[1];
    const int value = ValueOf(hand[1]);  // the deal gives either side a set as its first three cards
    m = MeldRecord{MeldSet, 999, 3, {}, value, value};
    for (int c = 1; c <= 3; ++c) {
        m.Cards[c] = hand[c];
        hand[c] = EmptySlot;
    }
    game.MeldCount = 1;
    game.PlayerGaps = player ? 3 : game.PlayerGaps;
    game.OppGaps = player ? game.OppGaps : 3;
    game.PlayerHeld = game.PlayerSlots - game.PlayerGaps;
    game.OppHeld = game.OppSlots - game.OppGaps;
    game.Knocker = seat;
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
    // the player's three fives laid as a set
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
    m = MeldRecord{};
    for (int i = 1; i <= used && m.Count < n; ++i) {
        if (hand[i] == EmptySlot) continue;
        m.Cards[++m.Count] = hand[i];
        hand[i] = EmptySlot;
        ++gaps;
    }
    // Highest first; a set when the values agree, otherwise a run.
    std::sort(&m.Cards[1], &m.Cards[1] + m.Count, [](int a, int b) { return ValueOf(a) > ValueOf(b); });
    m.High = ValueOf(m.Cards[1]);
    m.Low = ValueOf(m.Cards[m.Count]);
    m.Kind = m.High == m.Low ? MeldSet : (m.Low == 1 ? MeldRunAceLow : MeldRun);
    m.Suit = m.Kind == MeldSet ? 999 : SuitOf(m.Cards[1]);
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

namespace {
// Exchanges two cards everywhere in the round (each keeps its place's tag), so every card stays once.
void Exchange(int idA, int idB) {
    auto swap = [&](int& code) {
        if (code <= 0 || code == EmptySlot) return;
        if (code / 10 == idA) code = idB * 10 + code % 10;
        else if (code / 10 == idB) code = idA * 10 + code % 10;
    };
    for (int i = 1; i <= 60; ++i) swap(game.Deck[i]);
    for (int i = 1; i <= 70; ++i) {
        swap(game.PlayerHand[i]);
        swap(game.OppHand[i]);
        swap(game.DiscardPile[i]);
    }
    for (int m = 1; m <= game.MeldCount; ++m) {
        for (int c = 1; c <= 14; ++c) swap(game.MeldTable[m].Cards[c]);
    }
    swap(game.Upcard);
}
// Card identities: 13 x (suit - 1) + value, suits clubs, diamonds, spades, hearts.
int Id(int value, int suit) { return 13 * (suit - 1) + value; }
constexpr int C = 1, D = 2, S = 3, H = 4;

// The opponent's gin: its nines, its two to five of hearts and its kings on the table, the player to lay off.
void OpponentsGin() {
    DealRound();
    Draw(false);
    Meld(false, 3);
    Meld(false, 4);
    Meld(false, 3);
    EmptyHand(false);
    game.Knocker = SeatOpponent;
    game.KnockMeldCount = 3;
    game.PlayStatus = 3;
}
// Meld m as these cards, highest first, with the kind, suit and range given.
void SetMeld(int m, std::initializer_list<int> ids, int kind, int suit, int high, int low) {
    MeldRecord& meld = game.MeldTable[m];
    int c = 0;
    for (int id : ids) {
        // Bring the card into the meld's place c + 1 from wherever it lies.
        const int here = c + 1 <= meld.Count ? meld.Cards[c + 1] / 10 : 0;
        if (here != 0 && here != id) Exchange(here, id);
        ++c;
    }
    meld.Kind = kind;
    meld.Suit = suit;
    meld.High = high;
    meld.Low = low;
}
}  // namespace

TEST(BackupFormat, MeldsAreCheckedAgainstTheirKindSuitAndRange) {
    struct Case {
        const char* what;
        std::function<void()> edit;
        int result;
    };
    const std::vector<Case> cases = {
        {"the gin as dealt", [] {}, brRestored},
        {"a set of one value laid off to four", [] {
             Exchange(game.PlayerHand[1] / 10, Id(9, H));
             game.MeldTable[1].Cards[4] = game.PlayerHand[1];
             game.PlayerHand[1] = EmptySlot;
             ++game.PlayerGaps;
             game.MeldTable[1].Count = 4;
             game.Knocker = SeatOpponent;
         }, brRestored},
        {"a set of eight, nine and ten", [] { SetMeld(1, {Id(10, S), Id(9, D), Id(8, C)}, MeldSet, 999, 10, 8); },
         brDamaged},
        {"the same as a set of its high value", [] {
             SetMeld(1, {Id(10, S), Id(9, D), Id(8, C)}, MeldSet, 999, 10, 10);
         }, brDamaged},
        {"a run of three suits", [] { SetMeld(1, {Id(9, S), Id(8, D), Id(7, C)}, MeldRun, C, 9, 7); }, brDamaged},
        {"a run of one suit", [] { SetMeld(1, {Id(9, C), Id(8, C), Id(7, C)}, MeldRun, C, 9, 7); }, brRestored},
        {"a run out of order", [] { SetMeld(1, {Id(8, C), Id(9, C), Id(7, C)}, MeldRun, C, 9, 7); }, brDamaged},
        {"a run with a gap", [] { SetMeld(1, {Id(10, C), Id(8, C), Id(7, C)}, MeldRun, C, 10, 7); }, brDamaged},
        {"a run of another suit than its record's", [] {
             SetMeld(1, {Id(9, C), Id(8, C), Id(7, C)}, MeldRun, D, 9, 7);
         }, brDamaged},
        {"an ace-low run", [] { SetMeld(1, {Id(3, C), Id(2, C), Id(1, C)}, MeldRunAceLow, C, 3, 1); }, brRestored},
        {"an ace-low run recorded as another run", [] {
             SetMeld(1, {Id(3, C), Id(2, C), Id(1, C)}, MeldRun, C, 3, 1);
         }, brDamaged},
        {"an ace above the king", [] { SetMeld(1, {Id(1, H), Id(13, H), Id(12, H)}, MeldRun, H, 14, 12); },
         brRestored},
        {"a meld of two cards", [] {
             MeldRecord& m = game.MeldTable[1];
             game.DiscardPile[++game.DiscardTop] = m.Cards[3];
             m.Cards[3] = 0;
             m.Count = 2;
         }, brDamaged},
        {"a tall run in two records", [] {
             // The hearts' run cut for the mat: its five alone above its four to two.
             MeldRecord& run = game.MeldTable[2];
             MeldRecord upper{MeldRun, H, 1, {}, 5, 5};
             upper.Cards[1] = run.Cards[1];
             MeldRecord lower{MeldRun, H, 3, {}, 4, 2};
             for (int c = 1; c <= 3; ++c) lower.Cards[c] = run.Cards[c + 1];
             game.MeldTable[4] = game.MeldTable[3];
             game.MeldTable[2] = upper;
             game.MeldTable[3] = lower;
             game.MeldCount = 4;
             game.KnockMeldCount = 4;
         }, brRestored},
        {"a single card that continues no run", [] {
             MeldRecord& run = game.MeldTable[2];
             MeldRecord alone{MeldRun, H, 1, {}, 5, 5};
             alone.Cards[1] = run.Cards[1];
             MeldRecord lower{MeldRun, H, 3, {}, 4, 2};
             for (int c = 1; c <= 3; ++c) lower.Cards[c] = run.Cards[c + 1];
             game.MeldTable[4] = lower;
             game.MeldTable[2] = alone;
             game.MeldCount = 4;
             game.KnockMeldCount = 4;
         }, brDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpponentsGin();
        c.edit();
        EXPECT_EQ(Parse(FormatBackup(Image(), false), false), c.result);
    }
}

// Random damage to the melds of a valid file (cards exchanged with others, kinds, suits, ranges and counts
// changed, lines of the file overwritten): whatever the reader takes, every meld it restores, its tall runs
// joined, is one the game's own meld rule accepts as a new meld.
TEST(BackupFormat, PropertyRestoredMeldsAreMelds) {
    prefs.AceCanMeldHigh = true;
    int restored = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        OpponentsGin();
        for (int k = pick(1, 3); k > 0; --k) {
            MeldRecord& meld = game.MeldTable[pick(1, game.MeldCount)];
            switch (pick(0, 5)) {
            case 0: Exchange(meld.Cards[pick(1, meld.Count)] / 10, pick(1, 52)); break;
            case 1: meld.Kind = pick(3, 5); break;
            case 2: meld.Suit = pick(0, 1) ? 999 : pick(1, 4); break;
            case 3: (pick(0, 1) ? meld.High : meld.Low) += pick(-1, 1); break;
            case 4:
                if (meld.Count > 1) {
                    game.DiscardPile[++game.DiscardTop] = meld.Cards[meld.Count];
                    meld.Cards[meld.Count--] = 0;
                }
                break;
            default: std::swap(meld.Cards[1], meld.Cards[meld.Count]);
            }
        }
        QList<QByteArray> lines = Lines(FormatBackup(Image(), false));
        if (pick(0, 3) == 0) lines[pick(7, 40)] = QByteArray::number(pick(-2, 60)) + "\r";
        BackupImage out;
        const int result = Parse(FromLines(lines), false, &out);
        if (result != brRestored) continue;
        ++restored;
        const GameState& g = out.Game;
        for (int m = 1; m <= g.MeldCount;) {
            // A run's records are joined as the mat joins them.
            moves.TestMeldCount = 0;
            int last = m;
            while (true) {
                const MeldRecord& r = g.MeldTable[last];
                for (int c = 1; c <= r.Count; ++c) moves.TestMeld[++moves.TestMeldCount] = r.Cards[c];
                const MeldRecord* next = last < g.MeldCount ? &g.MeldTable[last + 1] : nullptr;
                if (!next || r.Kind == MeldSet || next->Kind == MeldSet || next->Suit != r.Suit ||
                    r.Low - 1 != next->High)
                    break;
                ++last;
            }
            SortTestMeld();
            moves.MeldCandidate = true;
            EXPECT_TRUE(MeldValid(0)) << "seed " << seed << ", meld " << m;
            EXPECT_EQ(moves.NewMeldKind == MeldSet, g.MeldTable[m].Kind == MeldSet) << "seed " << seed;
            m = last + 1;
        }
    }
    EXPECT_GT(restored, 10);  // the damage leaves some files whole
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

TEST(BackupFiles, AResumedLayOffAfterTheOpponentsKnockOpensTheTableForTheTap) {
    players.PlayerName = "bob";
    prefs = DefaultPrefs();
    for (const int knocker : {SeatOpponent, SeatNone}) {
        SCOPED_TRACE(knocker);
        DealRound();
        if (knocker == SeatOpponent) LayFirstThreeAsMeld(SeatOpponent);
        if (knocker == SeatOpponent) game.PlayStatus = 3;  // the player lays off
        WriteBackup(bkPlayer);
        EnableTableBox(boxTable, false);
        ASSERT_EQ(ReadBackup(bkPlayer), brRestored);
        EXPECT_EQ(tableInput.TableEnabled, knocker == SeatOpponent) << knocker;
    }
}
