#include "game/ai/oppnent.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "game/ai/autoplay.h"
#include "media/narration.h"
#include "game/ai/playerside.h"
#include "game/backups.h"
#include "game/cardctrl.h"
#include "game/endround.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/moves/moves.h"
#include "game/scoring/scoresheet.h"
#include "game/scoring/scoring.h"
#include "game/turnfiles.h"
#include "game/undo.h"
#include "media/sound.h"
#include "game/ai/peermove.h"
#include "online/link.h"
#include "online/linkstate.h"
#include "online/wirecodes.h"
#include "platform/bytes.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/random.h"
#include "shell/selectors.h"
#include "table/cards/carddispstate.h"
#include "table/images/animation.h"
#include "table/statusbar.h"
#include "ui/menutree.h"
#include "game/moves/tableinputstate.h"
#include "ui/menus.h"
#include "shell/pointers.h"
#include "table/pointer.h"
#include "game/cardcodes.h"
#include "table/cards/handdisplay.h"
#include "table/cards/meldmat.h"
#include "table/cards/stockdisplay.h"
#include "media/speech.h"

OppnentState oppnent;

namespace {

int Identity(int code) { return code / 10; }

// Without branches: which slots hold a card is no pattern a predictor learns.
bool IsCard(int code) { return (code != EmptySlot) & (code != kWithheldCard) & (code != 0); }

// a when pick, else b, without a branch (the compiler turns a plain ?: on such a test back into one).
int Pick(bool pick, int a, int b) { return b ^ ((a ^ b) & -static_cast<int>(pick)); }

bool IsTakenCard(int code) { return game.TakenDiscard != 0 && Identity(code) == Identity(game.TakenDiscard); }

// The cell of each code from 0 to 999 in the grid's 5 x 15 entries (suit x 15 + value; all lie inside).
constexpr std::array<unsigned char, 1000> kGridCells = [] {
    std::array<unsigned char, 1000> cells{};
    for (int code = 0; code < 1000; ++code)
        cells[static_cast<size_t>(code)] = static_cast<unsigned char>(
            cardcodes_detail::SuitOfIdentity(code / 10) * 15 + cardcodes_detail::ValueOfIdentity(code / 10));
    return cells;
}();
static_assert(sizeof(CardGridTable) == 5 * 15 * sizeof(int), "the grid's rows lie end to end");

[[gnu::always_inline]] inline void SetEntry(int code, int entry) {
    if (static_cast<unsigned>(code) < 1000u) {
        (&oppnent.CardGrid[0][0])[kGridCells[static_cast<size_t>(code)]] = entry;
        return;
    }
    const int suit = SuitOf(code), value = ValueOf(code);
    if (value < 0 || value > 14) RaiseError(errSubscript);  // a code outside the pack
    (&oppnent.CardGrid[suit][0])[value] = entry;
}

// Stop test of the seekers: a running automatic session has been asked to stop.
bool Stopped() { return AutoPlayStopped(); }

// True when events were dispatched (a handler may have changed anything).
bool PumpEvents() {
    if (!autoPlay.AutoPlayActive || EventsHeld()) return false;
    TimeSlicedEvents();
    return true;
}

// Hand test: a new meld is sought only while enough cards are held.
bool RoomForMeld() { return game.OppHeld >= game.TookDiscard + 3; }

void TakeOutOfHand(int slot) {
    game.OppHand[slot] = EmptySlot;
    game.OppGaps += 1;
    game.OppHeld = game.OppSlots - game.OppGaps;
}

int RunStepValue(int start) {
    if (start <= 8) return 3 * start + 3;
    if (start == 9) return 29;
    if (start <= 11) return 30;
    return 31;
}

int SetStepValue(int value, int n) {
    if (value == 1) return 15 * n;
    if (value <= 9) return value * n;
    if (value <= 13) return 10 * n;
    return 20 * n;
}

// Value of the entry's run position (v = 14 means the ace at value 1).
int GridValue(int v) { return v == 14 ? 1 : v; }

// ValidTestRun on one row, the ace rules given.
bool RunInRow(const CardGridRow& row, int start, bool high, bool low) {
    if (start == 12) return high && row[12] != 0 && row[13] != 0 && row[1] != 0;
    if (start == 1) return low && row[1] != 0 && row[2] != 0 && row[3] != 0;
    return row[start] != 0 && row[start + 1] != 0 && row[start + 2] != 0;
}

// The filled cells of a grid row as bits (bit v for value v), for RunInMask.
[[gnu::always_inline]] inline unsigned RowMask(const CardGridRow& row) {
#if defined(__SSE2__)
    // Four cells to a compare: bit k of a group's answer is set where its cell k is empty.
    const int* cells = &row[0];
    const __m128i zero = _mm_setzero_si128();
    const auto empty = [&](int first) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + first));
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, zero))));
    };
    // Cells 1-4, 5-8, 9-12 and 11-14 (the last two groups agree on 11 and 12).
    const unsigned gaps = empty(1) | empty(5) << 4 | empty(9) << 8 | empty(11) << 10;
    return (~gaps & 0x3FFFu) << 1;
#else
    unsigned m = 0;
    for (int v = 1; v <= 14; ++v) m |= static_cast<unsigned>(row[v] != 0) << v;
    return m;
#endif
}

// The starts (bits 1 to 12) of the runs in a row's mask: RunInMask of each start at once.
unsigned RunStarts(unsigned m, bool high, bool low) {
    unsigned r = m & (m >> 1) & (m >> 2) & 0xFFEu;
    if (!low) r &= ~2u;
    if (high && (m >> 12 & 3u) == 3u && (m & 2u) != 0) r |= 1u << 12;
    return r;
}

// RunInRow on a row's mask (starts 1 to 12; any other start is asked of the row).
[[gnu::always_inline]] inline bool RunInMask(unsigned m, const CardGridRow& row, int start, bool high, bool low) {
    constexpr unsigned three = 7u;
    if (start == 12) return high && (m >> 12 & 3u) == 3u && (m >> 1 & 1u) != 0;
    if (start == 1) return low && (m >> 1 & three) == three;
    if (start < 1 || start > 12) return RunInRow(row, start, high, low);
    return (m >> start & three) == three;
}

// body(k, array[k]) for k = from..to in order, each read bounds-checked as array[k] would be: the bound is read
// once, and a read outside raises where it would.
template <class Array, class F>
[[gnu::always_inline]] inline void EachIn(const Array& array, int from, int to, F&& body) {
    if (from > to) return;
    const int* cells = &array[from];
    const int last = std::min(to, Array::upper);
    for (int k = from; k <= last; ++k) body(k, cells[k - from]);
    if (last < to) (void)array[last + 1];
}

}  // namespace

// ---- Card grid ----

int InitMeldabilityTest(int selector, int extra) {
    return Guard(
        "Oppnent:InitMeldabilityTest",
        [&] {
            auto& grid = oppnent.CardGrid;
            if (extra == selNormal || selector == 200)
                for (int s = 1; s <= 4; ++s) std::fill_n(&grid[s][1], 14, 0);
            int count = 0;
            const auto enter = [&](int code, int entry) __attribute__((always_inline)) {
                SetEntry(code, entry);
                ++count;
            };
            const auto enterAt = [&](int k, int code) __attribute__((always_inline)) { enter(code, k); };
            switch (selector) {
            case 5:
                EachIn(game.OppHand, 1, game.OppSlots, [&](int i, int code) {
                    if (IsCard(code)) enter(code, i);
                });
                break;
            case 600:
            case 650:
                EachIn(game.OppHand, 1, game.OppSlots, [&](int i, int code) {
                    if (IsCard(code) && (code % 10 != 0) == (selector == 600)) enter(code, i);
                });
                break;
            case 500:
            case 550:
                EachIn(game.PlayerHand, 1, game.PlayerSlots, [&](int i, int code) {
                    if (IsCard(code) && (code % 10 != 0) == (selector == 500)) enter(code, i);
                });
                break;
            case 670:
                EachIn(autoPlay.GuessedPlayerCards, 1, autoPlay.GuessCount, enterAt);
                break;
            case 200:
                EachIn(game.DiscardPile, std::max(extra, 1), game.DiscardTop, enterAt);
                break;
            case 300:
                for (int m = 1; m <= game.MeldCount; ++m)
                    for (int k = 1; k <= game.MeldTable[m].Count; ++k)
                        enter(game.MeldTable[m].Cards[k], 100 * m + k);
                break;
            case 700:
                // Every card still in the stock, the last one included.
                EachIn(game.Deck, std::max(game.StockPtr, 1), game.StockSize,
                       [&](int p, int code) { enter(code, 100 * p); });
                break;
            default:
                break;
            }
            return count;
        },
        selector, extra);
}

// ---- Card worth ----

namespace {
// The worth of each score under 60 (57 and 59 are taken before).
constexpr std::array<int, 60> kLowScoreWorth = [] {
    std::array<int, 60> t{};
    t[58] = 500;
    t[43] = 400;
    t[29] = 350;
    t[30] = 300;
    t[28] = 250;
    t[44] = 200;
    t[14] = 100;
    return t;
}();

// The worth of a score (mode 800) with three cards of the value in other suits or not, mixed melds allowed or not.
constexpr int WorthOfScore(int score, bool three, bool mixed) {
    if (score == 57 || score == 59 || score == 73) return 450;
    if (score >= 118 && mixed) return three ? 750 : 700;
    if (score >= 60) {
        if (score == 90) return 675;
        return three ? 650 : 600;
    }
    return kLowScoreWorth[static_cast<size_t>(score)];
}

// Scores reach 4 x 29 for the value in other suits (all four for a code of no suit) and 2 x 60 for runs (the ace
// on both sides).
constexpr int kScores = 4 * 29 + 2 * 60 + 1;
constexpr auto kWorths = [] {
    std::array<std::array<std::array<short, kScores>, 2>, 2> t{};
    for (int mixed = 0; mixed <= 1; ++mixed)
        for (int three = 0; three <= 1; ++three)
            for (int score = 0; score < kScores; ++score)
                t[static_cast<size_t>(mixed)][static_cast<size_t>(three)][static_cast<size_t>(score)] =
                    static_cast<short>(WorthOfScore(score, three != 0, mixed != 0));
    return t;
}();

// The run score of a value from its row's cells two below to two above it (bits 0-4; the card's own, bit 2, is
// not read): 30 for a neighbour, and for the one beyond 30 over a neighbour, 14 over a gap.
constexpr std::array<unsigned char, 32> kRunScores = [] {
    std::array<unsigned char, 32> t{};
    for (unsigned w = 0; w < 32; ++w) {
        const auto side = [&](unsigned near, unsigned far) { return 30 * near + far * (near != 0 ? 30 : 14); };
        t[w] = static_cast<unsigned char>(side(w >> 1 & 1u, w & 1u) + side(w >> 3 & 1u, w >> 4 & 1u));
    }
    return t;
}();

// A grid row's values 1-13 as bits, the ace again above the king when aces may be high, shifted up by two: the
// cells around a value lie at bits value to value + 4. 0 when only sets meld.
[[gnu::always_inline]] inline unsigned RunBits(unsigned row, bool high) {
    const unsigned run = ((row & 0x3FFEu) | (static_cast<unsigned>(high) & (row >> 1)) << 14) << 2;
    return static_cast<unsigned>(Pick(!prefs.SameRankMeldsOnly, static_cast<int>(run), 0));
}

// What a card's worth is read from: its score against the grid and the count of its value in other suits.
struct CardScore {
    int value = 0;  // 0: no card of the pack
    int score = 0;
    int same = 0;
};

// The score of a card of value 1-14 from the count of its value in other suits and its own row's RunBits.
// Without branches: the cells met are no pattern a predictor learns.
[[gnu::always_inline]] inline CardScore ScoreOf(int value, int same, unsigned run, bool high) {
    const bool ace = value == 1;
    const int upward = Pick(ace & !AceCanBeLow(), 0, kRunScores[run >> value & 31u]);
    const int downward = Pick(ace & high, kRunScores[run >> 14 & 31u], 0);  // the ace's above the king
    const int runScore = Pick(value == 14, 0, upward + downward);
    return {value, 29 * same + runScore, same};
}

// The row a card is scored in: its suit, or row 0 (in no column) for a suit outside the grid, which raises
// where its row would be read.
[[gnu::always_inline]] inline int ScoredRow(int suit, int value) {
    if (static_cast<unsigned>(suit) <= 4u) return suit;
    if (value != 14 && !prefs.SameRankMeldsOnly) (void)oppnent.CardGrid[suit];
    return 0;
}

// The grid as the scores of cards read it, read once for many cards.
struct GridBits {
    std::uint64_t columns;        // rows 1-4 as bits (bit v for value v) in lanes of 16 bits; 0 when only runs meld
    std::array<unsigned, 5> own;  // rows 1-4 again, to take a card's own suit out of its column (row 0: none)
    std::array<unsigned, 5> runs;  // RunBits of each row
    bool high;
};

[[gnu::always_inline]] inline GridBits ReadGridBits() {
    const auto& grid = oppnent.CardGrid;
    GridBits b;
    b.high = AceCanBeHigh();
    const bool sets = !prefs.RunMeldsOnly;
    b.columns = 0;
    b.own[0] = 0;
    for (int s = 0; s <= 4; ++s) {
        const unsigned row = RowMask(grid[s]);
        b.runs[static_cast<size_t>(s)] = RunBits(row, b.high);
        if (s == 0) continue;
        b.own[static_cast<size_t>(s)] = static_cast<unsigned>(Pick(sets, static_cast<int>(row), 0));
        b.columns |= static_cast<std::uint64_t>(b.own[static_cast<size_t>(s)]) << (16 * (s - 1));
    }
    return b;
}

// Inlined: a score handed back through memory stalls its reader.
[[gnu::always_inline]] inline CardScore ScoreCard(const GridBits& bits, int card) {
    const int value = ValueOf(card);
    if (value < 1) return {};  // no card of the pack
    const auto row = static_cast<size_t>(ScoredRow(SuitOf(card), value));
    // 1 <= value <= 14: the four lanes' bits of the value summed in the top lane.
    constexpr std::uint64_t kLanes = 0x0001000100010001ull;
    const int column = static_cast<int>(((bits.columns >> value & kLanes) * kLanes) >> 48);
    return ScoreOf(value, column - static_cast<int>(bits.own[row] >> value & 1u), bits.runs[row], bits.high);
}

// The same for one card: only its column and its row are read.
[[gnu::always_inline]] inline CardScore ScoreCard(int card) {
    const int value = ValueOf(card);
    if (value < 1) return {};
    const int suit = ScoredRow(SuitOf(card), value);
    const auto& grid = oppnent.CardGrid;
    const auto at = [&](int s) { return static_cast<int>((&grid[s][0])[value] != 0) & static_cast<int>(s != suit); };
    const int same = prefs.RunMeldsOnly ? 0 : at(1) + at(2) + at(3) + at(4);
    const bool high = AceCanBeHigh();
    return ScoreOf(value, same, RunBits(RowMask(grid[suit]), high), high);
}

[[gnu::always_inline]] inline int WorthOfScore(const CardScore& card, int mode) {
    if (card.value == 0) return 0;
    const int score = card.score;
    if (mode == selNone) {
        if (card.value == 14) return 0;
        if (score == 102) return 2;
        if (score == 44 || score == 58) return 1;
        return 0;
    }
    if (mode == selAlternative) return score;
    const bool mixed = !prefs.SameRankMeldsOnly && !prefs.RunMeldsOnly;
    return kWorths[static_cast<size_t>(mixed)][static_cast<size_t>(card.same == 3)][static_cast<size_t>(score)];
}

// The worth of a card against the grid as it lies (mode 800).
[[gnu::always_inline]] inline int WorthAgainst(const GridBits& bits, int card) {
    return WorthOfScore(ScoreCard(bits, card), selNormal);
}
}  // namespace

int GetOppCardWorth(int card, int mode) { return WorthOfScore(ScoreCard(card), mode); }

// ---- Meld search ----

bool A23_OK(int suit) {
    return GuardOr("Oppnent:A23_OK", true, [] { return true; }, suit);
}

bool ValidTestRun(int suit, int start) {
    return Guard(
        "Oppnent:ValidTestRun",
        [&] {
            const auto& row = oppnent.CardGrid[suit];
            return RunInRow(row, start, start == 12 && AceCanBeHigh(), start == 1 && AceCanBeLow());
        },
        suit, start);
}

void SeekScenarioRuns(int stop, int order) {
    Guard(
        "Oppnent:SeekScenarioRuns",
        [&] {
            if (prefs.SameRankMeldsOnly) return;
            int starts[12];
            int suits[4] = {1, 2, 3, 4};
            int startCount = 0;
            int suitCount = 4;
            if (oppnent.ComboCandidate != 0) {
                const int first = oppnent.MeldCandidates[oppnent.ComboCandidate].Card1;
                starts[startCount++] = ValueOf(first);
                suits[0] = SuitOf(first);
                suitCount = 1;
            } else {
                for (int i = 0; i < 12; ++i) starts[startCount++] = order == 1 ? i + 1 : 12 - i;
            }
            auto& grid = oppnent.CardGrid;
            const bool high = AceCanBeHigh(), low = AceCanBeLow();
            unsigned rows[5] = {};
            // The starts (bits 1 to 12) where some row holds a run. With no events to dispatch only a meld changes
            // what the tests read, so a start where none does is passed over.
            unsigned runStarts = 0;
            const auto readStarts = [&] {
                runStarts = 0;
                for (int b = 0; b < suitCount; ++b) runStarts |= RunStarts(rows[suits[b]], high, low);
            };
            const auto readRows = [&] {
                for (int b = 0; b < suitCount; ++b) rows[suits[b]] = RowMask(grid[suits[b]]);
                readStarts();
            };
            readRows();
            const bool quiet = !autoPlay.AutoPlayActive || EventsHeld();
            for (int a = 0; a < startCount; ++a) {
                const int v = starts[a];
                if (quiet && v >= 1 && v <= 12 && (runStarts >> v & 1u) == 0) continue;
                for (int b = 0; b < suitCount; ++b) {
                    const int s = suits[b];
                    if (Stopped()) return;
                    if (!RoomForMeld()) return;
                    if (v == 1 && !A23_OK(s)) continue;
                    if (!RunInMask(rows[s], grid[s], v, high, low)) continue;
                    moves.MeldCandidate = true;
                    game.MeldCount += 1;
                    const int m = game.MeldCount;
                    MeldRecord& meld = game.MeldTable[m];
                    meld.Count = 0;
                    moves.MeldIndex = m;
                    moves.NewMeldCount = 3;
                    for (int k = 0; k < 3; ++k) meld.Cards[k + 1] = game.OppHand[grid[s][GridValue(v + k)]];
                    meld.Low = v;
                    meld.High = v + 2;
                    meld.Suit = s;
                    meld.Kind = v == 1 ? MeldRunAceLow : MeldRun;
                    moves.NewMeldKind = meld.Kind;
                    SortMeld(m);
                    for (int k = 0; k < 3; ++k) {
                        const int w = GridValue(v + k);
                        TakeOutOfHand(grid[s][w]);
                        grid[s][w] = 0;
                        rows[s] &= ~(1u << w);
                    }
                    readStarts();
                    autoPlay.ScenarioLength += 1;
                    ScenarioStep& step = autoPlay.Scenario[autoPlay.ScenarioLength];
                    step.Kind = meld.Kind;
                    step.Count = 3;
                    step.Suit = s;
                    step.Cards[1] = meld.Cards[3];
                    step.Cards[2] = meld.Cards[2];
                    step.Cards[3] = meld.Cards[1];
                    step.Target = 0;
                    step.Value = RunStepValue(v);
                    if (stop == 1) return;
                }
                if (PumpEvents()) readRows();
            }
        },
        stop, order);
}

void SeekScenarioSameValues() {
    Guard("Oppnent:SeekScenarioSameValues", [] {
        if (prefs.RunMeldsOnly) return;
        int firstValue = 1, lastValue = 14, excluded = 0;
        if (oppnent.ComboCandidate != 0) {
            const MeldCandidateEntry& c = oppnent.MeldCandidates[oppnent.ComboCandidate];
            firstValue = lastValue = ValueOf(c.Card1);
            excluded = 10 - SuitOf(c.Card1) - SuitOf(c.Card2) - SuitOf(c.Card3);
        }
        auto& grid = oppnent.CardGrid;
        // With no events to dispatch only a set changes what the tests read, and only in its own value: a value
        // held in fewer than three suits is passed over.
        const bool quiet = !autoPlay.AutoPlayActive || EventsHeld();
        unsigned sets = ~0u;
        if (quiet) {
            unsigned r[5] = {};
            for (int s = 1; s <= 4; ++s)
                if (s != excluded) r[s] = RowMask(grid[s]);
            sets = (r[1] & r[2] & (r[3] | r[4])) | ((r[1] | r[2]) & r[3] & r[4]);
        }
        for (int v = firstValue; v <= lastValue; ++v) {
            if (quiet && v >= 1 && v <= 14 && (sets >> v & 1u) == 0) continue;
            if (Stopped()) return;
            if (!RoomForMeld()) return;
            int n = 0;
            for (int s = 1; s <= 4; ++s)
                if (s != excluded && grid[s][v] != 0) ++n;
            int leftOut = 0;
            if (n == 4) {
                for (int s = 1; s <= 4; ++s) {
                    if (GetOppCardWorth(game.OppHand[grid[s][v]], selAlternative) == 147) {
                        leftOut = s;
                        n = 3;
                        break;
                    }
                }
            }
            if (n >= 3) {
                moves.MeldCandidate = true;
                game.MeldCount += 1;
                const int m = game.MeldCount;
                moves.MeldIndex = m;
                autoPlay.ScenarioLength += 1;
                ScenarioStep& step = autoPlay.Scenario[autoPlay.ScenarioLength];
                MeldRecord& meld = game.MeldTable[m];
                int placed = 0;
                for (int k = 1; k <= 4; ++k) {
                    if (grid[k][v] == 0 || k == leftOut || k == excluded) continue;
                    if (game.OppHeld > game.TookDiscard) {
                        ++placed;
                        const int slot = grid[k][v];
                        meld.Cards[placed] = game.OppHand[slot];
                        step.Cards[placed] = game.OppHand[slot];
                        TakeOutOfHand(slot);
                        grid[k][v] = 0;
                    } else {
                        n -= 1;
                    }
                }
                moves.NewMeldCount = n;
                moves.NewMeldKind = MeldSet;
                meld.Kind = MeldSet;
                meld.Suit = 999;
                meld.Count = 0;
                meld.Low = v;
                meld.High = v;
                SortMeld(m);
                step.Kind = stepNewSet;
                step.Count = n;
                step.Suit = 999;
                step.Target = 0;
                step.Value = SetStepValue(v, n);
            }
            PumpEvents();
        }
    });
}

namespace {
// False only when no held card passes the lay-off tests below on any meld open to it (a card or meld outside the
// pack leaves the answer to those tests).
bool AnyLayOff(bool high) {
    if (game.OppSlots > decltype(game.OppHand)::upper || game.MeldCount > decltype(game.MeldTable)::upper) return true;
    std::uint64_t hand = 0;  // bit n: the card of identity n is held
    for (int i = 1; i <= game.OppSlots; ++i) {
        const int code = game.OppHand[i];
        const int identity = Identity(code);
        if (!IsCard(code)) continue;
        if (identity < 1 || identity > 52) return true;
        hand |= std::uint64_t{1} << identity;
    }
    const auto bit = [](int suit, int v) {
        return v >= 1 && v <= 13 ? std::uint64_t{1} << (13 * (suit - 1) + v) : std::uint64_t{0};
    };
    std::uint64_t open = 0;
    for (int j = 1; j <= game.MeldCount; ++j) {
        const MeldRecord& meld = game.MeldTable[j];
        if (!(j > game.KnockMeldCount || prefs.LayoffOnGin)) continue;
        if (meld.Kind == MeldSet) {
            for (int suit = 1; suit <= 4; ++suit) open |= bit(suit, meld.Low);
        } else if (meld.Suit >= 1 && meld.Suit <= 4) {
            if (high && meld.High == 13) open |= bit(meld.Suit, 1);
            open |= bit(meld.Suit, meld.Low - 1) | bit(meld.Suit, meld.High + 1);
        }
    }
    return (hand & open) != 0;
}
}  // namespace

void SeekScenarioSingles() {
    Guard("Oppnent:SeekScenarioSingles", [] {
        if (game.MeldCount == 0) return;
        moves.MeldCandidate = false;
        const bool high = AceCanBeHigh();
        // With no events to dispatch a round that lays nothing off changes nothing.
        const bool quiet = !autoPlay.AutoPlayActive || EventsHeld();
        bool laid = true;
        while (laid) {
            if (quiet && !AnyLayOff(high)) return;
            laid = false;
            for (int i = 1; i <= game.OppSlots; ++i) {
                if (game.OppHeld == game.TookDiscard) return;
                if (Stopped()) return;
                const int card = game.OppHand[i];
                if (!IsCard(card)) continue;
                const int v = ValueOf(card);
                const int suit = SuitOf(card);
                for (int j = 1; j <= game.MeldCount; ++j) {
                    MeldRecord& meld = game.MeldTable[j];
                    int end = 0;  // 1 top, -1 bottom
                    int reference = 0;
                    if (meld.Kind == MeldSet) {
                        if (v == meld.Low) {
                            end = 1;
                            reference = meld.Cards[1];
                        }
                    } else if (meld.Suit == suit) {
                        if (v == 1 && high && meld.High == 13) {
                            end = 1;
                            reference = meld.Cards[1];
                        } else if (v == meld.Low - 1) {
                            end = -1;
                            reference = meld.Cards[meld.Count];
                        } else if (v == meld.High + 1) {
                            end = 1;
                            reference = meld.Cards[1];
                        }
                    }
                    if (end == 0 || !(j > game.KnockMeldCount || prefs.LayoffOnGin)) {
                        PumpEvents();
                        continue;
                    }
                    moves.NewMeldCount = 1;
                    laid = true;
                    moves.MeldIndex = j;
                    autoPlay.ScenarioLength += 1;
                    meld.Cards[meld.Count + 1] = card;
                    int value;
                    if (v == 14) {
                        value = 20;
                    } else if (v == 1 && meld.Kind == MeldSet) {
                        value = high ? 11 : 1;
                    } else if (v == 1 && end == 1) {
                        value = 11;
                        meld.High = 14;
                    } else {
                        value = v >= 10 ? 10 : v;
                        if (v == 1 && end == -1) meld.Kind = MeldRunAceLow;
                        if (end == 1)
                            meld.High = v;
                        else
                            meld.Low = v;
                    }
                    ScenarioStep& step = autoPlay.Scenario[autoPlay.ScenarioLength];
                    step.Kind = stepLayOff;
                    step.Count = 1;
                    step.Cards[1] = card;
                    step.Target = reference;
                    step.Value = value;
                    oppnent.CardGrid[suit][v] = 0;
                    TakeOutOfHand(i);
                    moves.NewMeldKind = meld.Kind;
                    SortMeld(j);
                    if (game.OppHeld == game.TookDiscard) return;
                    break;
                }
            }
        }
    });
}

bool BuildOpponentScenario() {
    return Guard("Oppnent:BuildOpponentScenario", [] {
        const EventHold hold;  // the trial melds lie on the table until the seat is restored
        BackupGameStatus(SeatOpponent, bgSaveOpponent);
        const bool layingOff = game.Knocker == SeatPlayer;
        if (!layingOff) SeekScenarioDiscard();
        HoldPreferredScenario();
        const int skill = game.DecisionSkill;
        if (skill == 5) {
            InitMeldabilityTest(5, selNormal);
            SeekMeldCombos();
        }
        int bound = layingOff ? 999 : game.KnockLevel;
        int passes = 1, withheldRounds = 0;
        if (skill >= 2 && skill <= 3) passes = 2;
        if (skill == 4) passes = 3;
        if (skill == 5) {
            passes = oppnent.MeldComboCount;
            withheldRounds = game.OppSlots;
        }
        // scratch: reset before each use; static so its room is made once.
        static WithheldPasses skips;
        skips.Reset();
        for (int w = 0; w <= withheldRounds; ++w) {
            for (int p = 1; p <= passes; ++p) {
                const bool lastPass = w == withheldRounds && p == passes;
                // A pass the search of its combination already answered leaves nothing the next pass does not
                // set up anew: only its discard choice is carried out.
                if (skill == 5 && !lastPass && IsCard(SnapshotHandCard(undo.OppUndoSnapshot, w)) &&
                    skips.CanSkip(p, w)) {
                    skips.Skip(p);
                    continue;
                }
                BackupGameStatus(SeatOpponent, bgRestoreOpponent);
                int keptCard = 0;
                int withheld = 0;
                if (w >= 1 && IsCard(game.OppHand[w])) {
                    keptCard = game.OppHand[w];
                    game.OppHand[w] = kWithheldCard;
                    withheld = GetCardPoints(keptCard);
                }
                InitMeldabilityTest(5, selNormal);
                InitScenario();
                if (skill == 5 && keptCard != 0 && !lastPass && skips.CanSkip(p, w)) {
                    game.OppHand[w] = keptCard;
                    skips.Skip(p);
                    continue;
                }
                const int choicesBefore = oppnent.DiscardChoiceCalls;
                if (skill == 5) {
                    ProcessOKCombo(passes - p + 1);
                } else if (p == 1) {
                    SeekScenarioRuns(1, 2);
                    SeekScenarioRuns(999, 2);
                    SeekScenarioSameValues();
                    SeekScenarioRuns(999, 2);
                } else if (p == 2) {
                    SeekScenarioSameValues();
                    SeekScenarioRuns(999, 2);
                } else {
                    SeekScenarioRuns(1, 2);
                    SeekScenarioSingles();
                    SeekScenarioSameValues();
                    SeekScenarioRuns(999, 2);
                }
                if (skill == 5 && w == 0) skips.Searched(p);
                if (keptCard != 0) game.OppHand[w] = keptCard;
                // A combination's search ends by laying off what it can: with no card given back nothing is left.
                if (!(skill == 5 && keptCard == 0)) SeekScenarioSingles();
                if (!layingOff) SeekScenarioDiscard();
                if (skill == 5 && w == 0) skips.Discarded(p, choicesBefore);
                if (Stopped()) {
                    // Leave the seat as it was; the executor will not run a stopped plan.
                    RecoverPreferredScenario();
                    BackupGameStatus(SeatOpponent, bgRestoreOpponent);
                    return false;
                }
                const int length = autoPlay.ScenarioLength;
                if (length > 3 || (length == 3 && layingOff)) {
                    int pts = PointsInOpponentHand();
                    const ScenarioStep& last = autoPlay.Scenario[length];
                    if (last.Kind == stepDiscard) {
                        pts -= GetCardPoints(last.Cards[1]);
                    } else if (last.Kind == stepGoOut && length > 3 &&
                               autoPlay.Scenario[length - 1].Kind == stepDiscard) {
                        pts -= GetCardPoints(autoPlay.Scenario[length - 1].Cards[1]);
                    }
                    if (ValidScenario() && ((withheld == 0 && pts == 0) || withheld + pts <= bound)) {
                        HoldPreferredScenario();
                        bound = pts - 1;
                    }
                }
            }
        }
        RecoverPreferredScenario();
        BackupGameStatus(SeatOpponent, bgRestoreOpponent);
        return true;
    });
}

// ---- Master combinations ----

void SeekMeldCombos() {
    Guard("Oppnent:SeekMeldCombos", [] {
        oppnent.MeldComboCount = 0;
        int n = 0;
        const auto& grid = oppnent.CardGrid;
        // The grid cells (suit x 15 + value) of each candidate's cards, blank codes left out. With the hand just
        // loaded, the cards of two candidates are the same where their cells are: each cell gives one slot, and
        // a code lies in one cell.
        std::array<unsigned __int128, 101> cells{};  // 0 and 1..n read
        auto addCandidate = [&](int kind, int s1, int v1, int s2, int v2, int s3, int v3) {
            const int a = game.OppHand[grid[s1][v1]], b = game.OppHand[grid[s2][v2]], c = game.OppHand[grid[s3][v3]];
            if (n >= 100) return;
            ++n;
            oppnent.MeldCandidates[n] = MeldCandidateEntry{a, b, c, kind};
            const auto bit = [](int code, int s, int v) {
                return static_cast<unsigned __int128>(code != 0) << (15 * s + v);
            };
            cells[static_cast<size_t>(n)] = bit(a, s1, v1) | bit(b, s2, v2) | bit(c, s3, v3);
        };
        const bool high = AceCanBeHigh(), low = AceCanBeLow();
        unsigned rows[5] = {};
        for (int s = 1; s <= 4; ++s) {
            const unsigned row = rows[s] = RowMask(grid[s]);
            for (unsigned starts = RunStarts(row, high, low); starts != 0; starts &= starts - 1) {
                const int v = std::countr_zero(starts);
                addCandidate(1, s, v, s, v + 1, s, GridValue(v + 2));
            }
        }
        // The values held in at least three suits.
        const unsigned r1 = rows[1], r2 = rows[2], r3 = rows[3], r4 = rows[4];
        const unsigned sets = ((r1 & r2 & (r3 | r4)) | ((r1 | r2) & r3 & r4)) & 0x7FFEu;
        static const int triples[4][3] = {{1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}};
        for (unsigned values = sets; values != 0; values &= values - 1) {
            const int v = std::countr_zero(values);
            unsigned column = 0;  // bit s: the row of suit s holds value v
            for (int s = 1; s <= 4; ++s) column |= (rows[s] >> v & 1u) << s;
            for (const auto& t : triples)
                if ((column >> t[0] & column >> t[1] & column >> t[2] & 1u) != 0)
                    addCandidate(2, t[0], v, t[1], v, t[2], v);
        }
        oppnent.CandidateCount = n;
        auto addCombo = [&](int x, int y, int z) {
            if (oppnent.MeldComboCount >= 100) return;
            oppnent.MeldComboCount += 1;
            auto& combo = oppnent.MeldCombos[oppnent.MeldComboCount];
            combo[1] = x;
            combo[2] = y;
            combo[3] = z;
        };
        // CandidateCollide on the list just made.
        const auto collide = [&](int a, int b) {
            return (cells[static_cast<size_t>(a)] & cells[static_cast<size_t>(b)]) != 0;
        };
        for (int a = 1; a <= n; ++a) {
            bool found = false;
            for (int b = a + 1; b <= n; ++b) {
                if (!collide(a, b)) {
                    addCombo(a, b, 0);
                    found = true;
                }
            }
            if (!found) addCombo(a, 0, 0);
        }
        const int pairs = oppnent.MeldComboCount;
        for (int c = 1; c <= n; ++c) {
            for (int e = 1; e <= pairs; ++e) {
                const int x = oppnent.MeldCombos[e][1];
                const int y = oppnent.MeldCombos[e][2];
                if (!collide(c, x) && !collide(c, y) && c > x && c > y) addCombo(x, y, c);
            }
        }
        if (oppnent.MeldComboCount == 0) addCombo(0, 0, 0);
    });
}

bool CandidateCollide(int a, int b) {
    return Guard(
        "Oppnent:CandidateCollide",
        [&] {
            const MeldCandidateEntry& x = oppnent.MeldCandidates[a];
            const MeldCandidateEntry& y = oppnent.MeldCandidates[b];
            const int xs[3] = {x.Card1, x.Card2, x.Card3};
            const int ys[3] = {y.Card1, y.Card2, y.Card3};
            for (int i : xs)
                for (int j : ys)
                    if (i == j && i != 0) return true;
            return false;
        },
        a, b);
}

void ProcessOKCombo(int combo) {
    Guard(
        "Oppnent:ProcessOKCombo",
        [&] {
            for (int col = 1; col <= 3; ++col) {
                const int c = oppnent.MeldCombos[combo][col];
                if (c == 0) break;
                oppnent.ComboCandidate = c;
                if (oppnent.MeldCandidates[c].Kind == 1)
                    SeekScenarioRuns(1, 1);
                else
                    SeekScenarioSameValues();
                oppnent.ComboCandidate = 0;
            }
            oppnent.ComboCandidate = 0;
            SeekScenarioSingles();
        },
        combo);
}

// ---- Discard choice ----

namespace {

// The slots 1..count of the opponent's hand that hold a card, as bits, for the loops over those slots.
class HeldSlots {
public:
    // The slots that hold a card.
    explicit HeldSlots(int count) {
        if (count < 1) return;
        const int* hand = &game.OppHand[0];
        (void)game.OppHand[count];  // the same bound as reading each slot
        unsigned __int128 held = 0;
        int i = 1;
#if defined(__SSE2__)
        // Four slots to a compare.
        const __m128i empty = _mm_set1_epi32(EmptySlot), withheld = _mm_set1_epi32(kWithheldCard);
        const __m128i zero = _mm_setzero_si128();
        for (; i + 3 <= count; i += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hand + i));
            const __m128i none = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(four, empty), _mm_cmpeq_epi32(four, withheld)),
                                              _mm_cmpeq_epi32(four, zero));
            const unsigned cards = ~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(none))) & 15u;
            held |= static_cast<unsigned __int128>(cards) << i;
        }
#endif
        for (; i <= count; ++i) held |= static_cast<unsigned __int128>(IsCard(hand[i])) << i;
        bits = {static_cast<std::uint64_t>(held), static_cast<std::uint64_t>(held >> 64)};
    }
    bool Has(int i) const { return (bits[static_cast<size_t>(i >> 6)] >> (i & 63)) & 1; }
    int Count() const { return std::popcount(bits[0]) + std::popcount(bits[1]); }
    void Drop(int i) { bits[static_cast<size_t>(i >> 6)] &= ~(std::uint64_t{1} << (i & 63)); }
    // body(slot) for each held slot, lowest first.
    template <class F>
    void Ascending(F&& body) const {
        for (size_t w = 0; w < bits.size(); ++w)
            for (std::uint64_t b = bits[w]; b != 0; b &= b - 1) body(64 * static_cast<int>(w) + std::countr_zero(b));
    }
    // body(slot) for each held slot, highest first.
    template <class F>
    void Descending(F&& body) const {
        for (size_t w = bits.size(); w-- > 0;)
            for (std::uint64_t b = bits[w]; b != 0;) {
                const int top = 63 - std::countl_zero(b);
                b &= ~(std::uint64_t{1} << top);
                body(64 * static_cast<int>(w) + top);
            }
    }

private:
    std::array<std::uint64_t, 2> bits{};  // slots 0..127
};

// The keep score of every slot of the hand being planned (game.HandSwap), the grid left as the scoring leaves it.
void ScoreKeeps(int skill, const HeldSlots& held) {
    auto& keep = game.HandSwap;
    ClearBytes(&keep[1], 56 * sizeof(int));
    GridBits bits;  // read anew after each loading of the grid
    auto worthOf = [&](int i) __attribute__((always_inline)) { return WorthAgainst(bits, game.OppHand[i]); };
    const bool ranked = skill >= 4;  // Champion and Master add the worth to the band

    if (skill == 5) {
        InitMeldabilityTest(300, selNormal);
        const auto& grid = oppnent.CardGrid;
        for (int v = 1; v <= 13; ++v)
            oppnent.TableMeldValues[v] = (grid[1][v] | grid[2][v] | grid[3][v] | grid[4][v]) != 0;
    }
    const int handCount = InitMeldabilityTest(5, selNormal);
    bits = ReadGridBits();
    // Each slot's band by its worth against the hand alone: the upper one, else the middle one (Novice passes
    // over it every fourth turn).
    const bool middleBand = !(skill == 1 && (game.RoundNo + game.TurnNo) % 4 == 0);
    const int middleFloor = skill >= 4 && handCount >= 9 ? 100 : 300;
    int middle = 0;
    held.Ascending([&](int i) {
        if (keep[i] != 0) return;
        const int w = worthOf(i);
        if (w >= 500) {
            keep[i] = ranked ? 4000 + w : 4000;
        } else if (middleBand && w >= middleFloor) {
            keep[i] = ranked ? 3000 + w : 3000;
            ++middle;
        }
    });
    if (skill >= 4 && middle > 0) {
        InitMeldabilityTest(550, selAlternative);
        InitMeldabilityTest(700, selAlternative);
        bits = ReadGridBits();
        held.Ascending([&](int i) {
            if (keep[i] < 3000 || keep[i] > 3999) return;
            const int card = game.OppHand[i];
            const int w = keep[i] - 3000;
            const int w2 = worthOf(i);
            const int points = GetCardPoints(card);
            if (w == 350 || w == 400) {
                if (!(w2 == 500 || w2 == 650 || w2 >= 700)) keep[i] = 0;
                if (skill == 5 && w2 == 500 && points > 3) keep[i] = 0;
            }
            if (w != 350 && w >= 101 && w <= 499) {
                if (!(w2 == 600 || w2 == 675 || w2 >= 700)) keep[i] = 0;
                if (skill == 5 && w2 == 600 && points > 3) keep[i] = 0;
            }
            if (skill == 5 && w == 350) {
                const int v = ValueOf(card);
                if (v >= 9 && v <= 13 && oppnent.TableMeldValues[v]) keep[i] = 0;
            }
            if (keep[i] > 0) keep[i] = skill == 5 ? 3000 + w2 : 3000 + w;
        });
        int limit = 3;
        if (skill == 4) {
            const int margin = MyGameMargin();
            limit = margin < 20 ? 1 : (margin < 40 ? 2 : 3);
        }
        int n = 0;
        int best = 0;
        held.Ascending([&](int i) {
            if (keep[i] < 3000 || keep[i] > 3999) return;
            if (GetCardPoints(game.OppHand[i]) < 9) return;
            n += 1;
            if (!(game.TurnNo <= limit + 5 && (game.TurnNo <= limit + 3 || n <= 2))) {
                if (best != 0 && keep[i] >= keep[best])
                    keep[best] = 0;
                else
                    keep[i] = 0;
                n -= 1;
            }
            if (best == 0 || keep[best] <= 0 || keep[i] < keep[best] || skill == 4) best = i;
        });
    }
    if (skill >= 4 && game.TurnNo > 10 && handCount >= 3 && handCount <= 5) {
        InitMeldabilityTest(500, selNormal);
        bits = ReadGridBits();
        held.Ascending([&](int i) {
            if (keep[i] > 0) return;
            const int w = worthOf(i);
            if (w >= 350) keep[i] = 2000 + w;
        });
    }
    if (skill == 5 && (game.TurnOwner == SeatOpponent || autoPlay.AutoPlayActive) && autoPlay.GuessCount >= 1 &&
        autoPlay.GuessCount <= 15) {
        InitMeldabilityTest(670, selNormal);
        bits = ReadGridBits();
        held.Ascending([&](int i) {
            if (keep[i] > 0) return;
            const int w = worthOf(i);
            if (w >= 700) keep[i] = 1000 + w;
        });
    }
    if (skill >= 3) {
        const int top = game.DiscardTop;
        int depth = top;
        auto larger = [](double share, int floor) {
            const int rounded = static_cast<int>(std::nearbyint(share));
            return rounded > floor ? rounded : floor;
        };
        if (skill == 3) depth = larger(top * 65 / 100.0, 9);
        if (skill == 4) depth = larger(top * 80 / 100.0, 12);
        const int first = std::max(top - depth, 1);
        InitMeldabilityTest(200, first);
        bits = ReadGridBits();
        // One score serves both tests of a card.
        held.Ascending([&](int i) {
            if (keep[i] != 0) return;
            const CardScore card = ScoreCard(bits, game.OppHand[i]);
            if (WorthOfScore(card, selNone) == 2)
                keep[i] = -3000;
            else if (top > 1 && WorthOfScore(card, selNormal) >= 200)
                keep[i] = -2000;
        });
        held.Ascending([&](int i) { keep[i] += 15 - ValueOf(game.OppHand[i]); });
    } else {
        RandomizeFromClock();
        held.Ascending([&](int i) { keep[i] += static_cast<int>(Rnd() * 14) + 1; });
    }
}

// What the scoring reads of the game, in one array: equal keys give equal scores. Random increments (the
// lower levels) are never cached.
constexpr int kKeyWords = 1024;  // more than every hand, meld, stock, pile and guess word together
constexpr int kKeepSlots = 56;   // hands of more slots are scored afresh
constexpr int kKeepEntries = 32;
static_assert((kKeepEntries & (kKeepEntries - 1)) == 0, "entries are counted round by a mask");
// What a hit writes back lies together, ahead of the key, so that a hit reads one stretch of memory.
struct KeepCacheEntry {
    int keyLength = 0;
    std::array<int, kKeepSlots> keep{};  // slots 1..56
    CardGridTable grid;
    Checked<bool, 0, 13> tableValues;
    std::array<int, kKeyWords> key{};
};
struct KeepCache {
    std::array<std::uint64_t, kKeepEntries> hashes{};  // apart from the entries: a lookup scans them alone
    std::array<KeepCacheEntry, kKeepEntries> entries;
    int used = 0;
    int next = 0;
    std::array<int, kKeyWords> key{};  // the key being looked up
    int keyLength = 0;
    std::uint64_t hash = 0;            // the hash of its hand and melds: entries with another are passed over
};
// cache: keyed by the hand and melds it was worked out for
KeepCache keepCache;


// Copies array[from..to] to out (nothing when to < from); both ends are bounds-checked as each read would be.
template <class Array>
int* PutRange(int* out, const Array& array, int from, int to) {
    if (to < from) return out;
    const int* first = &array[from];
    (void)array[to];
    const auto n = static_cast<std::size_t>(to - from + 1);
    CopyBytes(out, first, n * sizeof(int));
    return out + n;
}

// Two 64-bit lanes over word pairs: the words of a hand hash in a quarter of the steps of one word at a time.
std::uint64_t HashWords(const int* words, int n) {
    constexpr std::uint64_t kMul = 0x9e3779b97f4a7c15ull;
    std::uint64_t a = 0x243f6a8885a308d3ull, b = 0x13198a2e03707344ull;
    const auto pair = [&](int i) {
        return static_cast<std::uint32_t>(words[i]) | static_cast<std::uint64_t>(static_cast<std::uint32_t>(words[i + 1])) << 32;
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        a = (a ^ pair(i)) * kMul;
        b = (b ^ pair(i + 2)) * kMul;
        a ^= a >> 29;
        b ^= b >> 29;
    }
    for (; i < n; ++i) a = (a ^ static_cast<std::uint32_t>(words[i])) * kMul;
    const std::uint64_t h = (a ^ (b * 0xbf58476d1ce4e5b9ull)) + static_cast<std::uint64_t>(n);
    return h ^ (h >> 31);
}

void KeepKey(int skill) {
    int* const start = keepCache.key.data();
    int* out = start;
    const auto put = [&](int v) { *out++ = v; };
    put(skill);
    put(game.TurnNo);
    put(game.TurnOwner);
    put(autoPlay.AutoPlayActive ? 1 : 0);
    put(game.OppGameScore);
    put(game.PlayerGameScore);
    put((prefs.RunMeldsOnly ? 1 : 0) | (prefs.SameRankMeldsOnly ? 2 : 0) | (prefs.AceCanMeldHigh ? 4 : 0));
    put(game.OppSlots);
    out = PutRange(out, game.OppHand, 1, game.OppSlots);
    put(game.MeldCount);
    for (int m = 1; m <= game.MeldCount; ++m) {
        const MeldRecord& meld = game.MeldTable[m];
        put(meld.Count);
        out = PutRange(out, meld.Cards, 1, meld.Count);
    }
    const int hashed = static_cast<int>(out - start);  // the words that change from pass to pass of one search
    put(game.PlayerSlots);
    out = PutRange(out, game.PlayerHand, 1, game.PlayerSlots);
    put(game.StockPtr);
    put(game.StockSize);
    out = PutRange(out, game.Deck, std::max(game.StockPtr, 1), game.StockSize);
    put(game.DiscardTop);
    out = PutRange(out, game.DiscardPile, 1, game.DiscardTop);
    put(autoPlay.GuessCount);
    out = PutRange(out, autoPlay.GuessedPlayerCards, 1, autoPlay.GuessCount);
    keepCache.keyLength = static_cast<int>(out - start);
    keepCache.hash = HashWords(start, hashed);
}

bool SameKey(const KeepCacheEntry& entry) {
    return entry.keyLength == keepCache.keyLength &&
           std::memcmp(entry.key.data(), keepCache.key.data(),
                       static_cast<std::size_t>(entry.keyLength) * sizeof(int)) == 0;
}

// The searches score the same hand over and over: the scores of a hand already scored are taken as they were.
// held: the slots of the hand that hold a card (the scoring never changes the hand).
void ScoreKeepsCached(int skill, int slotCount, const HeldSlots& held) {
    if (skill < 3 || slotCount > kKeepSlots) {
        ScoreKeeps(skill, held);
        return;
    }
    KeepCache& cache = keepCache;
    KeepKey(skill);
    // Newest first: a search mostly returns to the hand it scored last.
    for (int k = 1; k <= cache.used; ++k) {
        const int e = (cache.next - k) & (kKeepEntries - 1);
        if (cache.hashes[static_cast<size_t>(e)] != cache.hash) continue;
        const KeepCacheEntry& entry = cache.entries[static_cast<size_t>(e)];
        if (!SameKey(entry)) continue;
        CopyBytes(&game.HandSwap[1], entry.keep.data(), sizeof(entry.keep));
        CopyBytes(&oppnent.CardGrid, &entry.grid, sizeof(CardGridTable));
        if (skill == 5) oppnent.TableMeldValues = entry.tableValues;
        return;
    }
    ScoreKeeps(skill, held);
    const int e = cache.next;
    KeepCacheEntry& entry = cache.entries[static_cast<size_t>(e)];
    cache.next = (cache.next + 1) % kKeepEntries;
    cache.used = std::min(cache.used + 1, kKeepEntries);
    cache.hashes[static_cast<size_t>(e)] = cache.hash;
    entry.keyLength = cache.keyLength;
    CopyBytes(entry.key.data(), cache.key.data(), static_cast<std::size_t>(cache.keyLength) * sizeof(int));
    CopyBytes(entry.keep.data(), &game.HandSwap[1], sizeof(entry.keep));
    CopyBytes(&entry.grid, &oppnent.CardGrid, sizeof(CardGridTable));
    entry.tableValues = oppnent.TableMeldValues;
}

}  // namespace

int SelectOppDiscard() {
    return Guard("Oppnent:SelectOppDiscard", [] {
        oppnent.DiscardChoiceCalls += 1;
        oppnent.LastDiscardChoice = {};
        const int slotCount = game.OppSlots;
        auto& keep = game.HandSwap;
        // Default: a random held card, not the card just taken from the pile while others are held.
        RandomizeFromClock();
        oppnent.DiscardSlot = static_cast<int>(Rnd() * slotCount) + 1;
        for (int tries = 0; tries < slotCount; ++tries) {
            const int code = game.OppHand[oppnent.DiscardSlot];
            if (IsCard(code) && (!IsTakenCard(code) || game.OppHeld <= 1)) break;
            oppnent.DiscardSlot = oppnent.DiscardSlot >= slotCount ? 1 : oppnent.DiscardSlot + 1;
        }
        const int skill = game.DecisionSkill;
        if (skill == 0) return 0;
        HeldSlots held(slotCount);
        ScoreKeepsCached(skill, slotCount, held);
        HeldSlots choosable = held;
        if (game.TakenDiscard != 0)
            held.Ascending([&](int i) {
                if (IsTakenCard(game.OppHand[i])) choosable.Drop(i);
            });
        int lowest = 20000;
        int lowestSlot = oppnent.DiscardSlot;
        choosable.Descending([&](int i) {
            // Without a branch: whether a score is lower is no pattern a predictor learns.
            const bool lower = keep[i] < lowest;
            lowest = Pick(lower, keep[i], lowest);
            lowestSlot = Pick(lower, i, lowestSlot);
        });
        oppnent.DiscardSlot = lowestSlot;
        const int chosen = keep[oppnent.DiscardSlot];
        oppnent.DiscardDanger = chosen >= 1000 && chosen <= 2999;
        DiscardChoiceTrace& trace = oppnent.LastDiscardChoice;
        // Every slot but the chosen one: empty, in the middle band, or another card.
        const bool chosenInHand = oppnent.DiscardSlot <= slotCount;
        if (chosenInHand && held.Has(oppnent.DiscardSlot)) held.Drop(oppnent.DiscardSlot);
        const int empty = slotCount - held.Count() - (chosenInHand ? 1 : 0);
        int middleBand = 0, others = 0;
        held.Ascending([&](int i) {
            if (keep[i] >= 3000 && keep[i] <= 3999) {
                ++middleBand;
            } else {
                ++others;
                game.OppStats[statLastOtherSlot] = i;
                trace.WroteLastOther = true;
            }
        });
        game.OppStats[statEmptySlots] = empty;
        game.OppStats[statMiddleBandCards] = middleBand;
        game.OppStats[statOtherCards] = others;
        trace.Replayable = skill >= 3 && lowest != 20000;
        for (int k = 0; k <= 3; ++k) trace.Stats[k] = game.OppStats[k];
        return middleBand + others;
    });
}

void ReplayDiscardDraws() {
    // A ranked choice draws once after seeding from the clock.
    RandomizeFromClock();
    Rnd();
}

void ReplayDiscardChoice(const DiscardChoiceTrace& trace) {
    ReplayDiscardDraws();
    for (int k = 0; k <= 2; ++k) game.OppStats[k] = trace.Stats[k];
    if (trace.WroteLastOther) game.OppStats[statLastOtherSlot] = trace.Stats[statLastOtherSlot];
}

void WithheldPasses::Reset() { recorded.fill(false); }

void WithheldPasses::Searched(int p) {
    if (p < 1 || p >= kCombos) return;
    auto& kept = stays[static_cast<size_t>(p)];
    kept.reset();
    for (int i = 1; i <= game.OppSlots && i <= 70; ++i) kept[static_cast<size_t>(i)] = game.OppHand[i] != EmptySlot;
}

void WithheldPasses::Discarded(int p, int callsBefore) {
    if (p < 1 || p >= kCombos) return;
    const size_t k = static_cast<size_t>(p);
    chose[k] = oppnent.DiscardChoiceCalls != callsBefore;
    traces[k] = oppnent.LastDiscardChoice;
    recorded[k] = true;
}

bool WithheldPasses::CanSkip(int p, int slot) const {
    if (p < 1 || p >= kCombos || slot < 1 || slot > 70) return false;
    const size_t k = static_cast<size_t>(p);
    return recorded[k] && stays[k][static_cast<size_t>(slot)] && (!chose[k] || traces[k].Replayable);
}

bool WithheldPasses::Skip(int p) const {
    const size_t k = static_cast<size_t>(p);
    if (chose[k]) ReplayDiscardChoice(traces[k]);
    return chose[k];
}

namespace {
// The points + 1 of each code from 0 to 999 that is a card (IsCard), 0 for the others.
constexpr std::array<unsigned char, 1000> kCardRanks = [] {
    std::array<unsigned char, 1000> ranks{};
    for (int code = 0; code < 1000; ++code)
        if (code != 0 && code != EmptySlot && code != kWithheldCard)
            ranks[static_cast<size_t>(code)] =
                static_cast<unsigned char>(cardcodes_detail::kCodeTable.points[code] + 1);
    return ranks;
}();

// The highest of the slots' ranks: a choosable card's points + 1 above, its slot below reversed, so that the
// highest rank is the first slot of the most points; a slot that is no choice ranks below 256.
template <bool kSkipTaken>
int TopRank(const int* hand, int slotCount, int taken) {
    const unsigned takenLow = static_cast<unsigned>(taken) * 10u;  // its codes from 0 to 999 lie from here to + 9
    int top = 0;
    for (int i = 1; i <= slotCount; ++i) {
        const int code = hand[i];
        int rank;
        if (static_cast<unsigned>(code) < 1000u) [[likely]] {
            rank = kCardRanks[static_cast<size_t>(code)];
            if constexpr (kSkipTaken) rank = Pick(static_cast<unsigned>(code) - takenLow < 10u, 0, rank);
        } else {
            const int points = GetCardPoints(code);  // below 0 only for codes outside the pack, never chosen
            const bool choosable = IsCard(code) & (points >= 0) & !(kSkipTaken && Identity(code) == taken);
            rank = Pick(choosable, points + 1, 0);
        }
        top = std::max(top, rank << 8 | (255 - i));
    }
    return top;
}
}  // namespace

int HighestOpponentCard() {
    return Guard("Oppnent:HighestOpponentCard", [] {
        // Without branches: which slots hold a card, and how many points, is no pattern a predictor learns.
        const bool skipTaken = game.OppHeld > 1 && game.TakenDiscard != 0;
        const int slotCount = game.OppSlots;
        if (slotCount >= 1) (void)game.OppHand[slotCount];  // the same bound as reading each slot
        const int* hand = &game.OppHand[0];
        const int taken = Identity(game.TakenDiscard);
        const int top = skipTaken ? TopRank<true>(hand, slotCount, taken) : TopRank<false>(hand, slotCount, taken);
        return top < 256 ? 0 : 255 - (top & 255);
    });
}

void SeekScenarioDiscard() {
    Guard("Oppnent:SeekScenarioDiscard", [] {
        if (game.OppHeld > 0) {
            autoPlay.ScenarioLength += 1;
            ScenarioStep& step = autoPlay.Scenario[autoPlay.ScenarioLength];
            step.Kind = stepDiscard;
            step.Count = 1;
            const int left = SelectOppDiscard();
            step.Cards[3] = left;
            step.Cards[4] = oppnent.DiscardDanger ? -1 : 0;
            step.Cards[2] = game.OppHand[oppnent.DiscardSlot];
            if (autoPlay.ScenarioLength > 3) {
                oppnent.DiscardSlot = HighestOpponentCard();
                step.Cards[1] = game.OppHand[oppnent.DiscardSlot];
            } else {
                step.Cards[1] = step.Cards[2];
            }
        }
        if ((game.OppHeld == 0 && game.TakenPileIndex == 0) || (game.OppHeld <= 1 && game.TakenPileIndex != 0)) {
            autoPlay.ScenarioLength += 1;
            ScenarioStep& out = autoPlay.Scenario[autoPlay.ScenarioLength];
            out.Kind = stepGoOut;
            out.Count = 0;
        }
    });
}

// ---- Taking a card ----

namespace {

// The opponent's line when it has gone out.
void SpeakGoingOut() {
    QString line = GetRandomText(41);
    if (!autoPlay.AutoPlayActive) line += QStringLiteral(", ") + GetRandomText(42);
    SpeakOut(1, line);
}

// The ordinary pause between the computer's visible actions.
void OpponentPause(int ms) {
    if (autoPlay.AutoPlayActive)
        WaitAMoment(prefs.AutoPlaySpeed);
    else if (!prefs.QuickDisplayActive)
        WaitAMoment(ms);
}

}  // namespace

int LastOpponentLive() {
    return Guard("Oppnent:LastOpponentLive", [] {
        for (int i = game.OppSlots; i >= 1; --i)
            if (game.OppHand[i] != EmptySlot) return i;
        return 0;
    });
}

void HiliteDiscard(int pilePosition) {
    Guard(
        "Oppnent:HiliteDiscard",
        [&] {
            if (prefs.NoDiscardHilite && !autoPlay.AutoPlayActive) return;
            OpponentPause(800);
            carddisp.DiscardHilite[pilePosition] = true;
            PutImageDiscard(game.DiscardPile[pilePosition], pilePosition);
            game.HilitedDiscard = game.DiscardPile[pilePosition];
            RefreshDiscardArea();
            if (autoPlay.AutoPlayActive)
                WaitAMoment(prefs.AutoPlaySpeed);
            else
                WaitAMoment(prefs.QuickDisplayActive ? 400 : 800);
            carddisp.DiscardHilite[pilePosition] = false;
            game.HilitedDiscard = 0;
        },
        pilePosition);
}

void DiscardToOpponent() {
    Guard("Oppnent:DiscardToOpponent", [] {
        const int oldTop = game.DiscardTop;
        game.OppSlots += 1;
        game.OppHeld = game.OppSlots - game.OppGaps;
        game.TookDiscard = prefs.DoubleGin ? 0 : 1;
        game.OppHand[game.OppSlots] = Identity(game.DiscardPile[oldTop]) * 10 + 2;
        game.DiscardTop -= 1;
        RemoveDiscards(oldTop);
        SortOpponent();
        WaitForSilence();
        if (!(prefs.QuickDisplayActive && !autoPlay.AutoPlayActive))
            WaitAMoment(autoPlay.AutoPlayActive ? prefs.AutoPlaySpeed : 500);
        WaitForSilence();
        ShowOpponent(true);
        PlaySoundEffect(prefs.SoundCardPlace, false, false);
    });
}

bool OpponentTakeCard() {
    return Guard("Oppnent:OpponentTakeCard", [] {
        game.OppDiscarded = false;
        game.TakenDiscard = 0;
        auto& take = autoPlay.Scenario[1];
        const bool online = onlineLink.OnlineGame;
        if (!online) {
            take.Kind = stepEmpty;
            if (ShouldWeTakeDiscard(true)) {
                game.TakenPileIndex = game.DiscardTop;
                if (prefs.NoRediscard) game.TakenDiscard = game.DiscardPile[game.DiscardTop];
            } else {
                take.Kind = stepTakeStock;
                game.TakenPileIndex = 0;
            }
            if (game.EvaluatingUpcard) {
                game.UpcardOfferState = game.TakenPileIndex >= 1 ? -1 : 0;
                return false;
            }
        }
        if (take.Kind == stepTakeStock) {
            if (game.StockPtr > game.StockSize) return false;
            if (game.UpcardOffer != 999 && game.TurnNo == 1 && !online) {
                // The opponent declined the up-card: the player is offered it.
                bool yes = false;
                if (autoPlay.AutoPlayActive) {
                    yes = !prefs.NoStartChoice && game.PlayerWantsDiscard;
                } else {
                    const QString insert = game.RoundNo == 1 ? QStringLiteral("Game ") + QString::number(game.GameNo)
                                                             : QStringLiteral("Round ") + QString::number(game.RoundNo);
                    if (prefs.NoStartReminder) {
                        sound.ChatInsert = insert;
                        if (!prefs.NoStartChoice) SpeakOut(1, GetRandomText(40));
                    } else if (!prefs.NoStartChoice) {
                        sound.ChatInsert = insert;
                        sound.SpeechSpeaker = 1;
                        sound.SpeechText = GetRandomText(40);
                    }
                }
                if (!autoPlay.AutoPlayActive && !prefs.NoStartChoice) {
                    const int answer = ShowMessage(QStringLiteral("Do you want the discard?"), 2, QStringLiteral("Hint"),
                                                   QStringLiteral("Yes"), QStringLiteral("No"), {}, 3,
                                                   QStringLiteral("Opponent Doesn't Want Discard"));
                    if (answer == 1) {
                        const QString hint = game.PlayerWantsDiscard ? QStringLiteral("(The hint is \"Yes\")")
                                                                     : QStringLiteral("(The hint is \"No\")");
                        const int second = ShowMessage(hint + "\n\n" + QStringLiteral("Do you want the discard?"), 2,
                                                       QStringLiteral("Yes"), QStringLiteral("No"), {}, {},
                                                       game.PlayerWantsDiscard ? 1 : 2,
                                                       QStringLiteral("Opponent Doesn't Want Discard"));
                        yes = second == 1;
                    } else {
                        yes = answer == 2;
                    }
                }
                if (yes) {
                    game.UpcardOffer = -1;
                    SetMousePointer(ptNormal);
                    ClearMustWait();
                    SetPlayStatus(psHoldsExtra);
                    return false;
                }
                game.UpcardOffer = 0;
            }
            {
                // The narration sees a stock take in step 1 of the plan being played.
                ScenarioStep& shown = autoPlay.FinalScenario[1];
                const int kind = shown.Kind;
                shown.Kind = stepTakeStock;
                AddScenarioTrack(SeatOpponent, 1);
                shown.Kind = kind;
            }
            DeckToOpponent();
            game.TookDiscard = prefs.DoubleGin ? 0 : 1;
        } else {
            if (SpeechMode() != 0 && prefs.NoStartReminder && game.TurnNo == 1) {
                sound.SpeechSpeaker = 1;
                sound.SpeechText = game.RoundNo == 1
                                       ? QStringLiteral("I start game ") + QString::number(game.GameNo)
                                       : QStringLiteral("I start round ") + QString::number(game.RoundNo);
            }
            HiliteDiscard(game.DiscardTop);
            DiscardToOpponent();
        }
        GuestimatePlayerHand();
        if (autoPlay.TutorialBarState > 0) DescribeScenarioTrack(selAlternative);
        return true;
    });
}

// ---- The opponent's turn ----

void ParseOLCardStr(const QString& code) {
    Guard(
        "Oppnent:ParseOLCardStr",
        [&] {
            int count = 0;
            bool malformed = false;
            QString& text = oppnent.ItemText;
            for (;;) {
                const int p = text.indexOf(QLatin1Char('/'));
                if (p < 0) break;
                const QString piece = text.left(p);
                bool ok = false;
                const int number = piece.trimmed().toInt(&ok);
                if (!ok || number < -32768 || number > 32767) break;
                text = text.mid(p + 1);
                if (count == 7) {
                    malformed = true;  // more numbers than one item carries
                    break;
                }
                oppnent.ItemNumbers[++count] = number;
            }
            if (!malformed && (code == "MV" || code == "MH" || code == "ML" || code == "MS")) {
                if (count < 3) {
                    malformed = true;
                } else {
                    oppnent.ItemValue = oppnent.ItemNumbers[count];
                    oppnent.ItemSuit = oppnent.ItemNumbers[count - 1];
                    oppnent.ItemTarget = oppnent.ItemNumbers[count - 2];
                    count -= 3;
                }
            }
            oppnent.ItemNumbers[0] = malformed ? -1 : count;
        },
        code);
}

void PlayOpponentTurn() {
    Guard("Oppnent:PlayOpponentTurn", [] {
        game.TakenDiscard = 0;
        if (!onlineLink.OnlineGame) {
            InitScenario();
            if (game.OppHeld >= 11) {
                // Dealt the eleventh card as starter: nothing to take, one card to keep for the discard.
                game.TakenPileIndex = 0;
                game.TookDiscard = prefs.DoubleGin ? 0 : 1;
            } else if (OpponentTakeCard()) {
                game.TakenPileIndex = 0;
            } else if (game.UpcardOffer == -1) {
                // The player accepted the up-card the opponent declined.
                game.TurnOwner = SeatPlayer;
                SetPlayStatus(psMustTake);
                if (SavingTurns()) WriteBackup(bkTurnFile);
                if (autoPlay.AutoPlayActive) {
                    // The automatic player takes it at once.
                    moves.LastActionKind = 0;
                    game.TakenPileIndex = game.DiscardTop;
                    HiliteDiscard(game.DiscardTop);
                    MouseOnDiscard(1, 1, 1);
                    WaitAMoment(prefs.AutoPlaySpeed);
                    SetPlayStatus(psHoldsExtra);
                    game.HilitedDiscard = 0;
                } else {
                    game.OppTurnDone = true;
                }
                game.HilitedDiscard = 0;
                return;
            } else {
                if (!autoPlay.AutoPlayActive) {
                    SoundBell();
                    ShowMessage(QStringLiteral("Opponent has declined to take") + "\n" +
                                    QStringLiteral("cards from the discard pile"),
                                4, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("No More Cards"));
                }
                SetPlayStatus(psRoundOver);
                return;
            }
            BuildOpponentScenario();
            autoPlay.Scenario[1].Kind = stepEmpty;
            OpponentPause(800);
            SortOpponent();
            ShowOpponent(true);
            autoPlay.HintGiven = 0;
            RationalizeScenario();
            CheckScenario();
        }
        ExecuteOpponentSequence();
        if (game.OppDiscarded) return;
        if (game.Knocker == SeatOpponent) {
            game.DeadwoodValue = DeadwoodCount(selAlternative);
            DrawButtonDown(sidDead);
        }
    });
}

namespace {
OpponentTurnStandIn& TurnStandIn() {
    // test hook: what plays the opponent's turn in its place.
    static OpponentTurnStandIn standIn;
    return standIn;
}
}  // namespace

void SetOpponentTurnStandIn(OpponentTurnStandIn standIn) { TurnStandIn() = std::move(standIn); }

namespace {
// The wait for the peer's move ended without one: the link is gone or going.
void PeerWaitEnded() {
    SetPlayStatus(game.PlayStatus);
    SetMousePointer(ptNormal);
    ClearMustWait();
}

// The peer's move broke the rules: nothing of it is played or scored, the peer is told and the link ends.
void RefusePeerMove(const QString& fault) {
    onlineLink.Receiving = false;
    IPSend(wcExit, QStringLiteral("OK"));
    IPProtocolError(fault);
    PeerWaitEnded();
}

// The peer's move text into the working plan, item by item; the text was checked whole before.
void ParsePeerMove(const QString& text) {
    auto& plan = autoPlay.Scenario;
    autoPlay.ScenarioLength = 0;
    for (const QString& item : text.split(QLatin1Char('#'))) {
        const QString code = item.left(2);
        oppnent.ItemText = item.mid(2);
        ParseOLCardStr(code);
        ScenarioStep& step = plan[++autoPlay.ScenarioLength];
        step = ScenarioStep{};
        const int count = std::max(0, oppnent.ItemNumbers[0]);
        if (code == QLatin1String("TS")) {
            step.Kind = stepTakeStock;
        } else if (code == QLatin1String("TD")) {
            step.Kind = stepTakeDiscard;
        } else if (code == QLatin1String("MV") || code == QLatin1String("ML") || code == QLatin1String("MH")) {
            step.Kind = code == QLatin1String("MV") ? stepNewSet : code == QLatin1String("ML") ? stepNewLowRun : stepNewRun;
            step.Count = count;
            step.Suit = oppnent.ItemSuit;
            for (int i = 1; i <= count; ++i) step.Cards[i] = NormalizeOppCardNum(oppnent.ItemNumbers[i]);
            step.Value = oppnent.ItemValue;
        } else if (code == QLatin1String("MS")) {
            step.Kind = stepLayOff;
            step.Count = 1;
            step.Cards[1] = NormalizeOppCardNum(oppnent.ItemNumbers[1]);
            step.Target = NormalizeMeldCardNum(oppnent.ItemNumbers[2]);
            step.Value = oppnent.ItemValue;
        } else if (code == QLatin1String("DS")) {
            step.Kind = stepDiscard;
            step.Count = 1;
            step.Cards[1] = NormalizeOppCardNum(oppnent.ItemNumbers[1]);
        } else if (code == QLatin1String("WO") || code == QLatin1String("GO")) {
            step.Kind = stepGoOut;
        } else if (code == QLatin1String("TT")) {
            step.Kind = stepTapTable;
        }
    }
}

// The player's answer to the up-card the peer declined: true when the player takes it (the turn is the
// player's), false to wait on for the peer's turn.
bool PlayerTakesDeclinedUpcard() {
    bool yes = false;
    if (autoPlay.OnlineAutopilot) {
        yes = game.PlayerWantsDiscard;
    } else {
        yes = ShowMessage(QStringLiteral("Do you want the discard?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {},
                          {}, 2, QStringLiteral("Opponent Doesn't Want Discard")) == 1;
    }
    return yes;
}

// The online part of the opponent's turn: waits for the peer's move, checks it and puts it into the plan to
// carry out. False when there is nothing to play: the link ended, the peer reverted the lead, the move was
// refused, or the player takes the up-card the peer declined.
bool ReceivePeerMove() {
    OnlineLinkState& l = onlineLink;
    l.Receiving = false;
    if (DoIPActionsAndDropPending()) return false;
    game.DecisionSkill = prefs.OpponentSkill;
    SetPlayStatus(psOpponentsTurn);
    game.TakenDiscard = 0;
    game.HilitedDiscard = 0;
    MouseInhibit(true);
    ShowStatusDisplay(10);
    SetMousePointer(ptWaiting);
    l.AwaitingReply = false;
    l.ReceivedMoveText.clear();
    autoPlay.ScenarioLength = 0;
    while (l.PeerWaitingForMove) {
        // The peer took the up-card this side offered and gave the lead back before this wait began: it waits
        // for this side's own turn.
        if (game.PeerTurnMark) {
            SetPlayStatus(psMustTake);
            PeerWaitEnded();
            return false;
        }
        if (DoIPActionsAndDropPending()) return false;
    }
    IPSendMCA(QStringLiteral("TRUE"));
    l.WaitingForPeerMove = true;
    for (;;) {
        if (!l.ReceivedMoveText.isEmpty() && l.OnlineGame) {
            IPSendMCA(QStringLiteral("FALSE"));
            l.WaitingForPeerMove = false;
            l.Receiving = true;
            autoPlay.ScenarioLength = 0;
            const QString text = std::exchange(l.ReceivedMoveText, QString());
            l.LastMoveText = text;
            if (const QString fault = PeerMoveFault(text, game); !fault.isEmpty()) {
                RefusePeerMove(fault);
                return false;
            }
            if (text.startsWith(QLatin1String("OD"))) {
                const bool yes = PlayerTakesDeclinedUpcard();
                if (!OnlinePlayGoesOn()) return false;
                if (yes) {
                    IPSend(wcLead, QStringLiteral("TRUE"));
                    SetPlayStatus(psMustTake);
                    game.TurnOwner = SeatPlayer;
                    game.UpcardOffer = -1;
                    game.OppTurnDone = true;
                    l.Receiving = false;
                    ClearMustWait();
                    return false;
                }
                IPSend(wcLead, QStringLiteral("FALSE"));
                IPSendMCA(QStringLiteral("TRUE"));
                l.WaitingForPeerMove = true;
                l.Receiving = false;
            } else {
                ParsePeerMove(text);
            }
        }
        // A move taken in whole is played out, also when the peer has left right after it; one this player
        // leaves is not.
        if (autoPlay.ScenarioLength > 0 && !l.WaitingForPeerMove && l.OnlineGame && l.DropPending != 1) break;
        if (l.DropPending != 0 || !l.OnlineGame || l.LinkDropped) {
            PeerWaitEnded();
            return false;
        }
        if (game.PeerTurnMark) {
            // The peer gave the lead back; it goes on only once this side no longer waits for its move.
            IPSendMCA(QStringLiteral("FALSE"));
            l.WaitingForPeerMove = false;
            return false;
        }
        if (DoIPActionsAndDropPending()) {
            if (!l.ReceivedMoveText.isEmpty() && l.OnlineGame && l.DropPending != 1) continue;  // came with the leaving
            PeerWaitEnded();
            return false;
        }
    }
    for (int i = 1; i <= autoPlay.ScenarioLength; ++i) autoPlay.FinalScenario[i] = autoPlay.Scenario[i];
    return true;
}
}  // namespace

void OpponentsTurn() {
    Guard("Oppnent:OpponentsTurn", [] {
        GameAction action;
        // A stand-in may play the real turn itself by calling back in: the nested call runs it.
        // scratch: set only while a stand-in's nested call runs.
        static bool standingIn = false;
        if (TurnStandIn() && !standingIn) {
            standingIn = true;
            struct Back {
                ~Back() { standingIn = false; }
            } back;
            TurnStandIn()();
            return;
        }
        tableInput.MouseInhibited = true;
        game.TurnOwner = SeatOpponent;
        ShowStatusDisplay(10);
        const bool online = onlineLink.OnlineGame;
        oppnent.PeerMovePlayedOut = false;
        if (online) {
            ScopedFlag busy(tableInput.ActionBusy, true);
            if (!ReceivePeerMove()) return;
        }
        // AutoStep: the opponent's turn is a step of its own.
        if (autoPlay.AutoPlayActive && !prefs.DoubleAutoStep && !autoPlay.AutoPlayerMode && !autoPlay.TutorialActive) {
            StepEnd();
            if (statusbar.ButtonDown[0] == 2 && autoPlay.AutoStepWaiting) WaitForStepStart();
        }
        {
            // Table actions wait while the turn runs; the flag is given back before the turn hands over, also
            // when the turn fails midway.
            ScopedFlag busy(tableInput.ActionBusy, true);
            if (!onlineLink.OnlineGame) SetMousePointer(ptBusy);
            game.DecisionSkill = autoPlay.TutorialActive ? 5 : prefs.OpponentSkill;
            SetPlayStatus(psOpponentsTurn);
            game.TakenDiscard = 0;
            game.HilitedDiscard = 0;
            ShowStatusDisplay(10);
            PlayOpponentTurn();
        }
        onlineLink.Receiving = false;
        oppnent.PeerMovePlayedOut = online && onlineLink.OnlineGame && !game.OppDiscarded;
        // The link went while the peer's move was replayed: nothing follows it but the round's end it brought.
        if (online && !OnlinePlayGoesOn() && game.PlayStatus != psRoundOver) return;
        if (game.OppDiscarded) return;  // the redeal has taken over
        tableInput.MouseInhibited = false;
        if (!autoPlay.AutoPlayActive) SetMousePointer(ptNormal);
        if (game.UpcardOffer == -1) {
            // The player takes the up-card the opponent declined.
            if (!game.OppTurnDone) SetPlayStatus(psHoldsExtra);
            game.DecisionSkill = 5;
            ClearMustWait();
            return;
        }
        if (game.PlayStatus == psRoundOver) {
            ClearMustWait();
            game.DecisionSkill = 5;
            EndRound();
            return;
        }
        game.TurnNo += 1;
        DisplayGameCounter();
        game.TurnOwner = SeatPlayer;
        if (game.Knocker != SeatOpponent) {
            SetPlayStatus(psMustTake);
            if (SavingTurns()) WriteBackup(bkTurnFile);
        } else {
            if (game.OppHeld == 0) {
                game.KnockMeldCount = game.MeldCount;
                CheckSingleSuit(SeatOpponent);
                game.DeadwoodValue = DeadwoodCount(selAlternative);
                DrawButtonDown(sidDead);
            }
            SetPlayStatus(psHoldsExtra);
            UpdateTableEnabled();  // the player lays off, then taps the table
            if (SavingTurns()) WriteBackup(bkTurnFile);
            game.TookDiscard = 0;
            BackupGameStatus(SeatPlayer, bgBase);
            moves.LastActionSlot = 0;
        }
        ClearMustWait();
        game.DecisionSkill = 5;
        if (autoPlay.AutoStepWaiting) StepEnd();
    });
}

// ---- Carrying a plan out ----

void ReExpandSingletons() {
    Guard("Oppnent:ReExpandSingletons", [] {
        auto& plan = autoPlay.Scenario;
        for (int i = 1; i <= autoPlay.ScenarioLength; ++i) {
            ScenarioStep& pair = plan[i];
            if (pair.Kind != stepLayOff || pair.Count != 2) continue;
            for (int j = i + 1; j <= autoPlay.ScenarioLength; ++j) {
                ScenarioStep& other = plan[j];
                if (other.Kind == stepEmpty && other.Count == 1 && other.Cards[1] == pair.Cards[2]) {
                    other.Kind = stepLayOff;
                    other.Target = pair.Cards[1];
                    pair.Count = 1;
                    pair.Value -= other.Value;
                    break;
                }
            }
        }
    });
}

void RemoveScenarioFromOpponent(int step) {
    Guard(
        "Oppnent:RemoveScenarioFromOpponent",
        [&] {
            const MeldRecord& meld = game.MeldTable[moves.MeldIndex];
            for (int k = 1; k <= meld.Count; ++k) {
                for (int i = 1; i <= game.OppSlots; ++i) {
                    const int code = game.OppHand[i];
                    if (code == EmptySlot || Identity(code) != Identity(meld.Cards[k])) continue;
                    game.OppHand[i] = EmptySlot;
                    game.OppGaps += 1;
                    game.OppHeld = game.OppSlots - game.OppGaps;
                    if (!prefs.NoAnimation) {
                        ShowOpponent(false);
                        WaitForSilence();
                        PlaySoundEffect(prefs.SoundCardPlace, false, false);
                    }
                    break;
                }
            }
        },
        step);
}

void MoveScenarioToMeld(int step) {
    Guard(
        "Oppnent:MoveScenarioToMeld",
        [&] {
            const ScenarioStep& s = autoPlay.FinalScenario[step];
            const int m = moves.MeldIndex;
            MeldRecord& meld = game.MeldTable[m];
            SetMenuEnabled(QStringLiteral("menudoctorhand"), false);
            if (game.Knocker == SeatNone) {
                game.Knocker = SeatOpponent;
                WaitForSilence();
                PlaySoundEffect(prefs.SoundKnock, false, false);
            }
            for (int k = 1; k <= s.Count; ++k) meld.Cards[meld.Count + k] = Identity(s.Cards[k]) * 10 + 1;
            meld.Count += s.Count;
            // A run that holds an ace and a two counts the ace low, also when the ace was laid alone first.
            bool ace = false, two = false;
            for (int k = 1; k <= meld.Count; ++k) {
                if (ValueOf(meld.Cards[k]) == 1) ace = true;
                if (ValueOf(meld.Cards[k]) == 2) two = true;
            }
            if (ace && two && meld.Kind != MeldSet) meld.Kind = MeldRunAceLow;
            moves.NewMeldCount = 0;
            SortMeld(m);
            meld.Low = ValueOf(meld.Cards[meld.Count]);
            meld.High = ValueOf(meld.Cards[1]);
            // An ace heads a run only when it counts above the king; a set keeps its own value.
            if (meld.High == 1 && meld.Kind != MeldSet) meld.High = 14;
            game.OppMeldedPoints += s.Value;
            WaitForSilence();
            RemoveScenarioFromOpponent(step);
            if (prefs.NoAnimation) {
                WaitForSilence();
                ShowOpponent(false);
                PlaySoundEffect(prefs.SoundCardPlace, false, false);
            }
            if (prefs.DoubleGin && game.OppHeld == 0 && game.Knocker == SeatOpponent) game.DoubleGinMade = true;
            if (game.OppHeld == 0 && game.Knocker == SeatOpponent) SpeakGoingOut();
            ShowOpponent(false);
            moves.MeldCandidate = s.Kind != stepLayOff;
            UpdateMeldDisplay(m);
            OpponentPause(800);
            if (game.HilitedDiscard != 0 && !prefs.NoDiscardHilite) {
                for (int j = m; j <= game.MeldCount; ++j) {
                    bool found = false;
                    for (int k = 1; k <= game.MeldTable[j].Count; ++k)
                        if (Identity(game.MeldTable[j].Cards[k]) == Identity(game.HilitedDiscard)) found = true;
                    if (found) {
                        game.HilitedDiscard = 0;
                        moves.MeldCandidate = false;
                        UpdateMeldDisplay(j);
                        break;
                    }
                }
            }
        },
        step);
}

void OpponentDiscard() {
    Guard("Oppnent:OpponentDiscard", [] {
        SetPlayStatus(game.PlayStatus);
        const int slot = oppnent.DiscardSlot;
        const int identity = Identity(game.OppHand[slot]);
        game.DiscardTop += 1;
        game.DiscardPile[game.DiscardTop] = identity * 10 + 1;
        if (identity == game.ImpasseCard)
            game.ImpasseCount += 1;
        else
            game.ImpasseCard = identity;
        game.OppHand[slot] = EmptySlot;
        game.OppGaps += 1;
        game.OppHeld = game.OppSlots - game.OppGaps;
        game.TookDiscard = 0;
        WaitForSilence();
        ShowOpponent(false);
        AddToDiscardDisplay();
        if (game.Knocker == SeatOpponent) {
            SortOpponent();
            ShowOpponent(true);
        }
        PlaySoundEffect(prefs.SoundCardPlace, false, false);
        if (game.Knocker == SeatOpponent && game.OppHeld > 0 && !game.OppFaceUp) {
            // The knocker's remaining cards turn face up for the lay-offs.
            FlipOpponent();
            WaitForSilence();
            PlaySoundEffect(prefs.SoundCardPlace, false, false);
        }
        if (game.Upcard == 0) game.Upcard = game.DiscardPile[1];
        if (game.FirstDiscardPending) SetKnockLevel();
        DrawButtonDown(sidKnock);
        if (game.Knocker == SeatOpponent && game.OppHeld == 0) SpeakGoingOut();
        if (autoPlay.TutorialActive) DescribeScenarioTrack(selNormal);
        const bool tied = game.MeldCount == 0 && game.StockPtr > 50;
        if (!tied && game.ImpasseCount < 6) {
            DisplayGameCounter();
            return;
        }
        if (!autoPlay.AutoPlayActive) {
            SetMousePointer(ptNormal);
            SoundBell();
            sound.SpeechSpeaker = 0;
            sound.SpeechText = tied ? QStringLiteral("Tied round") : QStringLiteral("Impasse");
            ShowMessage(QStringLiteral("Redealing."), 1, QStringLiteral("OK"), {}, {}, {}, 1,
                        tied ? QStringLiteral("Tied Round") : QStringLiteral("Impasse"));
        }
        InitiateRedeal(selAlternative, false);
        game.OppDiscarded = true;
    });
}

void ExecuteOpponentSequence() {
    Guard("Oppnent:ExecuteOpponentSequence", [] {
        const bool online = onlineLink.OnlineGame;
        if (!online) {
            ReExpandSingletons();
            HoldFinalScenario();
        }
        for (int i = 1; i <= autoPlay.ScenarioLength; ++i) {
            if (online && !onlineLink.OnlineGame) return;
            if ((autoPlay.AutoPlayerMode || autoPlay.TutorialActive) && autoPlay.AutoPlayActive &&
                !autoPlay.AutoSessionActive)
                return;
            if (autoPlay.TutorialBarState > 0) DescribeScenarioTrack(selAlternative);
            const ScenarioStep& s = autoPlay.FinalScenario[i];
            // A take already made (kind 100 up) was told when it was made.
            if (s.Kind != stepEmpty && s.Kind != stepGoOut && s.Kind != stepTakeStock && s.Kind < stepTakeMade)
                AddScenarioTrack(SeatOpponent, i);
            switch (s.Kind) {
            case stepTakeStock:
                if (online) {
                    autoPlay.Scenario[i].Kind = stepTakeStock;
                    game.TakenPileIndex = 0;
                    OpponentTakeCard();
                }
                break;
            case stepTakeDiscard:
                if (online) {
                    autoPlay.Scenario[i].Kind = stepTakeDiscard;
                    game.TakenPileIndex = game.DiscardTop;
                    OpponentTakeCard();
                    RenormalizeScenCards();
                }
                break;
            case stepNewSet:
            case stepNewLowRun:
            case stepNewRun: {
                game.MeldCount += 1;
                moves.MeldIndex = game.MeldCount;
                MeldRecord& meld = game.MeldTable[game.MeldCount];
                meld.Count = 0;
                meld.Kind = s.Kind;
                meld.Suit = s.Kind == stepNewSet ? 999 : s.Suit;
                MoveScenarioToMeld(i);
                break;
            }
            case stepLayOff: {
                const int m = MeldContaining(s.Target);
                if (m < 1) break;  // no meld holds the target card
                moves.MeldIndex = m;
                MeldRecord& meld = game.MeldTable[m];
                const int v = ValueOf(s.Cards[1]);
                if (v == ValueOf(meld.Cards[1]) && meld.Count == 1 && meld.Kind != MeldSet) {
                    // A lone card laid first, then one of its value: a set, of no suit.
                    meld.Kind = MeldSet;
                    meld.Suit = 999;
                }
                if (v == 13 && meld.Kind == MeldRunAceLow && meld.Count == 1 && ValueOf(meld.Cards[1]) == 1)
                    meld.Kind = MeldRun;
                if (v == 1 && meld.Kind == MeldRun && ValueOf(s.Target) <= 7) meld.Kind = MeldRunAceLow;
                MoveScenarioToMeld(i);
                break;
            }
            case stepDiscard: {
                int slot = 0;
                for (int k = 1; k <= game.OppSlots && slot == 0; ++k)
                    if (game.OppHand[k] != EmptySlot && Identity(game.OppHand[k]) == Identity(s.Cards[1])) slot = k;
                if (slot == 0) break;  // the card is not in the hand
                oppnent.DiscardSlot = slot;
                OpponentDiscard();
                if (game.OppDiscarded) return;
                break;
            }
            case stepGoOut:
                game.TookDiscard = 0;
                SetPlayStatus(game.Knocker == SeatPlayer ? 6 : 3);
                break;
            default:
                break;
            }
            if (autoPlay.AutoPlayActive) TimeSlicedEvents();
        }
        if (game.Knocker == SeatPlayer) {
            AddScenarioTrack(SeatOpponent, stepTapTable);
            if (autoPlay.TutorialActive) narration.ScenarioTrack[narration.ScenarioTrackCount].EntryCode = stepTapTable;
        }
        if (autoPlay.TutorialBarState > 0)
            DescribeScenarioTrack(selAlternative);
        else if (autoPlay.TutorialActive)
            DescribeScenarioTrack(selNormal);
    });
}
