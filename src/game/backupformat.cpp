// The backup and turn file format: writing and the whole-file check of a read.
#include <QList>

#include <array>

#include "game/backups.h"
#include "game/cardcodes.h"

namespace {
constexpr int MaxMelds = 19;
constexpr int MaxMeldCards = 14;
constexpr int MaxDeck = 60;
constexpr int MaxSlots = 70;

class Writer {
public:
    void operator()(int v) { out += QByteArray::number(v) + "\r\n"; }
    QByteArray out;
};

// Reads the lines as 16-bit integers; fails on anything else.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) {
        QList<QByteArray> lines = bytes.split('\n');
        // A final line end leaves one empty piece behind; any other empty piece is an empty line.
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
        else if (!lines.isEmpty()) unterminated = true;
        for (QByteArray& l : lines) {
            if (l.endsWith('\r')) l.chop(1);
        }
        items = lines;
    }
    bool Next(int& v) {
        if (pos >= items.size()) return false;
        const QByteArray& t = items[pos++];
        if (t.isEmpty() || t.size() > 6) return false;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char ch = t[i];
            if (!((ch >= '0' && ch <= '9') || (ch == '-' && i == 0 && t.size() > 1))) return false;
        }
        bool ok = false;
        const int n = t.toInt(&ok);
        if (!ok || n < -32768 || n > 32767) return false;
        v = n;
        return true;
    }
    bool AtEnd() const { return pos == items.size(); }
    bool unterminated = false;

private:
    QList<QByteArray> items;
    qsizetype pos = 0;
};

bool ValidCode(int code) {
    const int id = code / 10;
    const int tag = code % 10;
    return code > 0 && id >= 1 && id <= 52 && tag >= 0 && tag <= 2;
}
bool IsFlag(int v) { return v == 0 || v == -1; }
bool IsSeat(int v) { return v == SeatPlayer || v == SeatOpponent; }

// Hand sizes, melds and the knock as play leaves them. Before a knock no meld lies on the table and both sides
// hold ten cards, the side on turn eleven once it has taken one (or, under Deal11, as the starter). The first
// meld makes its side the knocker, and the player takes a card only while nobody has knocked. After the knock
// hands only shrink: the side not on turn holds at most ten, and a gin's meld count needs the knocker's hand
// empty. Whatever the round's end (6) left stays readable within those bounds.
bool Reachable(const GameState& g) {
    const int player = g.PlayerSlots - g.PlayerGaps;
    const int opp = g.OppSlots - g.OppGaps;
    if (player > 11 || opp > 11) return false;
    if (g.Knocker == SeatNone) {
        if (g.MeldCount != 0 || g.KnockMeldCount != 0) return false;
        switch (g.PlayStatus) {
            case psMustTake: return player == 10 && opp == 10;
            case psHoldsExtra: return player == 11 && opp == 10;
            case psOpponentsTurn: return player == 10 && (opp == 10 || opp == 11);
            default: return true;
        }
    }
    if (g.MeldCount < 1 || g.PlayStatus == psMustTake) return false;
    if (g.KnockMeldCount > 0 && (g.Knocker == SeatPlayer ? player : opp) != 0) return false;
    if (g.PlayStatus == psHoldsExtra) return opp <= 10 && (g.Knocker == SeatPlayer || player <= 10);
    if (g.PlayStatus == psOpponentsTurn) return player <= 10 && (g.Knocker == SeatOpponent || opp <= 10);
    return true;
}

// Each meld's cards as its kind, suit and range say: a set holds three or four cards of its one value; a run
// holds one card of its suit for every value from High down to Low (14 an ace above the king), in that order,
// and its kind tells whether an ace is its low card. A tall run lies in consecutive records, each the upper part
// of the next, which together hold at least three cards.
bool MeldsFollowTheRules(const GameState& g) {
    auto joins = [&](int upper, int lower) {
        const MeldRecord& a = g.MeldTable[upper];
        const MeldRecord& b = g.MeldTable[lower];
        return a.Kind != MeldSet && b.Kind != MeldSet && a.Suit == b.Suit && a.Low - 1 == b.High;
    };
    int runCards = 0;  // cards of the run the records so far belong to
    for (int m = 1; m <= g.MeldCount; ++m) {
        const MeldRecord& meld = g.MeldTable[m];
        if (meld.Kind == MeldSet) {
            if (meld.Count < 3 || meld.Count > 4 || meld.High != meld.Low) return false;
            for (int c = 1; c <= meld.Count; ++c) {
                if (ValueOf(meld.Cards[c]) != meld.Low) return false;
            }
            continue;
        }
        if (meld.Count != meld.High - meld.Low + 1) return false;
        if ((meld.Kind == MeldRunAceLow) != (meld.Low == 1)) return false;
        for (int c = 1; c <= meld.Count; ++c) {
            const int value = meld.High - (c - 1);
            if (SuitOf(meld.Cards[c]) != meld.Suit || ValueOf(meld.Cards[c]) != (value == 14 ? 1 : value))
                return false;
        }
        runCards = (m > 1 && joins(m - 1, m) ? runCards : 0) + meld.Count;
        const bool continued = m < g.MeldCount && joins(m, m + 1);
        if (!continued && runCards < 3) return false;
    }
    return true;
}

// The round state the file describes must be one the game can reach: every card exactly once among the stock,
// the hands, the pile and the melds, and every pointer and count within its table.
bool Consistent(const BackupImage& im) {
    const GameState& g = im.Game;
    if (g.StockSize != 52) return false;
    if (g.StockPtr < 1 || g.StockPtr > g.StockSize + 1) return false;
    if (!IsSeat(g.GameStarter)) return false;
    if (!(g.Knocker == SeatNone || IsSeat(g.Knocker))) return false;
    const int st = g.PlayStatus;
    if (!(st == psMustTake || st == psHoldsExtra || st == psOpponentsTurn || st == psRoundOver)) return false;
    if (g.TurnNo < 1 || g.ImpasseCount < 0 || g.KnockLevel < 0 || g.KnockLevel > 10) return false;
    if (g.ReturnTurn != -99 && g.ReturnTurn < 0) return false;
    if (g.PrevReturnTurn != -99 && g.PrevReturnTurn < 0) return false;
    if (g.KnockMeldCount < 0 || g.KnockMeldCount > g.MeldCount) return false;
    if (g.PlayerRoundsWon < 0 || g.OppRoundsWon < 0) return false;
    if (!(im.SplitSlot == -999 || (im.SplitSlot >= 0 && im.SplitSlot <= MaxSlots))) return false;

    std::array<int, 53> seen{};
    bool ok = true;
    auto count = [&](int code) {
        if (!ValidCode(code)) {
            ok = false;
            return;
        }
        seen[static_cast<size_t>(code / 10)] += 1;
    };
    // The deck holds every card once with tag 0; the stock is its part from StockPtr on.
    std::array<int, 53> inDeck{};
    for (int i = 1; i <= g.StockSize; ++i) {
        const int code = g.Deck[i];
        if (!ValidCode(code) || code % 10 != 0) return false;
        inDeck[static_cast<size_t>(code / 10)] += 1;
    }
    for (int id = 1; id <= 52; ++id) {
        if (inDeck[static_cast<size_t>(id)] != 1) return false;
    }
    for (int i = g.StockPtr; i <= g.StockSize; ++i) count(g.Deck[i]);
    auto hand = [&](const Checked<int, 0, 70>& h, int slotCount, int gaps) {
        int empty = 0;
        for (int i = 1; i <= slotCount; ++i) {
            if (h[i] == EmptySlot) ++empty;
            else count(h[i]);
        }
        if (empty != gaps) ok = false;
    };
    hand(g.PlayerHand, g.PlayerSlots, g.PlayerGaps);
    hand(g.OppHand, g.OppSlots, g.OppGaps);
    for (int i = 1; i <= g.DiscardTop; ++i) count(g.DiscardPile[i]);
    for (int m = 1; m <= g.MeldCount; ++m) {
        const MeldRecord& meld = g.MeldTable[m];
        if (meld.Kind != MeldSet && meld.Kind != MeldRunAceLow && meld.Kind != MeldRun) return false;
        if (meld.Kind == MeldSet ? meld.Suit != 999 : (meld.Suit < 1 || meld.Suit > 4)) return false;
        if (meld.Low < 1 || meld.High > 14 || meld.Low > meld.High) return false;
        for (int c = 1; c <= meld.Count; ++c) count(meld.Cards[c]);
    }
    if (!ok || !MeldsFollowTheRules(g)) return false;
    for (int id = 1; id <= 52; ++id) {
        if (seen[static_cast<size_t>(id)] != 1) return false;
    }
    if (g.Upcard != 0 && !ValidCode(g.Upcard)) return false;
    if (g.TakenDiscard != 0 && !ValidCode(g.TakenDiscard)) return false;
    return Reachable(g);
}
}  // namespace

QByteArray FormatBackup(const BackupImage& image, bool turnFile) {
    const GameState& g = image.Game;
    Writer w;
    w(BackupVersion);
    w(g.GameNo);
    w(g.GameStarter);
    w(g.RoundNo);
    w(g.TurnNo);
    w(g.ReturnTurn);
    w(g.PrevReturnTurn);
    if (turnFile) w(g.OppFaceUp ? -1 : 0);
    w(g.MeldCount);
    for (int m = 1; m <= g.MeldCount; ++m) {
        const MeldRecord& meld = g.MeldTable[m];
        w(meld.Count);
        w(meld.High);
        w(meld.Low);
        w(meld.Suit);
        w(meld.Kind);
        for (int c = 1; c <= meld.Count; ++c) w(meld.Cards[c]);
    }
    w(g.KnockMeldCount);
    w(g.OppMeldedPoints);
    w(g.OppRoundsWon);
    w(g.OppGameScore);
    w(g.OppSlots);
    for (int i = 1; i <= g.OppSlots; ++i) w(g.OppHand[i]);
    w(g.OppGaps);
    w(0);
    for (int i = 0; i <= 5; ++i) w(g.OppStats[i]);
    w(g.MeldCount);
    w(g.PlayerMeldedPoints);
    w(g.PlayerRoundsWon);
    w(g.PlayerGameScore);
    w(g.PlayerSlots);
    for (int i = 1; i <= g.PlayerSlots; ++i) w(g.PlayerHand[i]);
    w(g.PlayerGaps);
    w(image.SplitSlot);
    w(g.StockSize);
    w(g.StockPtr);
    for (int i = 1; i <= g.StockSize; ++i) w(g.Deck[i]);
    w(g.DiscardTop);
    for (int i = 1; i <= g.DiscardTop; ++i) w(g.DiscardPile[i]);
    w(g.Upcard);
    w(g.PlayStatus);
    w(0);
    for (int i = 0; i <= 5; ++i) w(g.PlayerStats[i]);
    w(g.DeadwoodValue);
    w(g.KnockLevel);
    w(g.Knocker);
    w(g.ImpasseCount);
    w(g.TakenDiscard);
    return w.out;
}

int ParseBackup(const QByteArray& bytes, bool turnFile, const BackupImage& base, BackupImage& out) {
    out = base;
    GameState& g = out.Game;
    Reader r(bytes);
    int v = 0;
    auto field = [&](int& target) {
        if (!r.Next(v)) return false;
        target = v;
        return true;
    };
    auto count = [&](int& target, int hi) { return field(target) && target >= 0 && target <= hi; };

    int version = 0;
    if (!field(version)) return brDamaged;
    if (version != BackupVersion) return brOtherVersion;
    int gameNo = 0, roundNo = 0;
    if (!field(gameNo)) return brDamaged;
    if (gameNo != base.Game.GameNo) return brOtherGameOrRound;
    if (!field(g.GameStarter) || !field(roundNo)) return brDamaged;
    if (roundNo != base.Game.RoundNo) return brOtherGameOrRound;
    if (!field(g.TurnNo) || !field(g.ReturnTurn) || !field(g.PrevReturnTurn)) return brDamaged;
    if (turnFile) {
        int faceUp = 0;
        if (!field(faceUp) || !IsFlag(faceUp)) return brDamaged;
        g.OppFaceUp = faceUp != 0;
    }
    for (int m = 0; m <= MaxMelds; ++m) g.MeldTable[m] = MeldRecord{};
    if (!count(g.MeldCount, MaxMelds)) return brDamaged;
    for (int m = 1; m <= g.MeldCount; ++m) {
        MeldRecord& meld = g.MeldTable[m];
        if (!count(meld.Count, MaxMeldCards) || meld.Count < 1) return brDamaged;
        if (!field(meld.High) || !field(meld.Low) || !field(meld.Suit) || !field(meld.Kind)) return brDamaged;
        for (int c = 1; c <= meld.Count; ++c) {
            if (!field(meld.Cards[c])) return brDamaged;
        }
    }
    int reserved = 0;
    if (!field(g.KnockMeldCount) || !field(g.OppMeldedPoints) || !field(g.OppRoundsWon) || !field(g.OppGameScore))
        return brDamaged;
    auto hand = [&](Checked<int, 0, 70>& h, int& slotCount, int& gaps) {
        h.Fill(0);
        if (!count(slotCount, MaxSlots)) return false;
        for (int i = 1; i <= slotCount; ++i) {
            if (!field(h[i]) || h[i] == 0) return false;
        }
        return count(gaps, MaxSlots) && gaps <= slotCount;
    };
    if (!hand(g.OppHand, g.OppSlots, g.OppGaps)) return brDamaged;
    if (!field(reserved)) return brDamaged;
    for (int i = 0; i <= 5; ++i) {
        if (!field(g.OppStats[i])) return brDamaged;
    }
    int meldCountAgain = 0;
    if (!field(meldCountAgain) || meldCountAgain != g.MeldCount) return brDamaged;
    if (!field(g.PlayerMeldedPoints) || !field(g.PlayerRoundsWon) || !field(g.PlayerGameScore)) return brDamaged;
    if (!hand(g.PlayerHand, g.PlayerSlots, g.PlayerGaps)) return brDamaged;
    if (!field(out.SplitSlot)) return brDamaged;
    if (!count(g.StockSize, MaxDeck) || !field(g.StockPtr)) return brDamaged;
    g.Deck.Fill(0);
    for (int i = 1; i <= g.StockSize; ++i) {
        if (!field(g.Deck[i])) return brDamaged;
    }
    g.DiscardPile.Fill(0);
    if (!count(g.DiscardTop, MaxSlots)) return brDamaged;
    for (int i = 1; i <= g.DiscardTop; ++i) {
        if (!field(g.DiscardPile[i])) return brDamaged;
    }
    if (!field(g.Upcard) || !field(g.PlayStatus) || !field(reserved)) return brDamaged;
    for (int i = 0; i <= 5; ++i) {
        if (!field(g.PlayerStats[i])) return brDamaged;
    }
    if (!field(g.DeadwoodValue) || !field(g.KnockLevel) || !field(g.Knocker) || !field(g.ImpasseCount) ||
        !field(g.TakenDiscard))
        return brDamaged;
    // A last line without its line end may have been cut short inside its number.
    if (!r.AtEnd() || r.unterminated) return brDamaged;

    if (g.PlayerSlots + g.OppSlots + g.DiscardTop <= 1 && g.StockPtr < 1) return brNothingDealt;
    // Stored before the deal or while the next one waits for the Start button: no round is in play to resume.
    if (g.PlayStatus == psNoRound || g.PlayStatus == psDealing) return brNothingDealt;
    if (!Consistent(out)) return brDamaged;
    g.OppHeld = g.OppSlots - g.OppGaps;
    g.PlayerHeld = g.PlayerSlots - g.PlayerGaps;
    return brRestored;
}
