#include "game/ai/helpasst.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "game/ai/oppnent.h"
#include "game/gamestate.h"
#include "platform/errors.h"

namespace {

static_assert(sizeof(CardGridTable) == 5 * 15 * sizeof(int), "the grid's rows lie end to end");

// The cells of suits 1 to 4 and values 1 to 14 holding a code from 1 to 9999 (a load's entries; the codes
// already mapped lie above), as bit 15 x suit + value - 15 of a mask, suit by suit and value by value.
std::uint64_t EnteredCells() {
    const int* cells = &oppnent.CardGrid[1][0];
    std::uint64_t bits = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), above = _mm_set1_epi32(10000);
    for (int i = 0; i < 60; i += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i));
        const __m128i in = _mm_and_si128(_mm_cmpgt_epi32(four, zero), _mm_cmplt_epi32(four, above));
        bits |= static_cast<std::uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(in))) << i;
    }
#else
    for (int i = 0; i < 60; ++i) bits |= static_cast<std::uint64_t>(cells[i] >= 1 && cells[i] <= 9999) << i;
#endif
    constexpr std::uint64_t valueZero = 1u | 1u << 15 | 1u << 30 | std::uint64_t{1} << 45;
    return bits & ~valueZero;
}

// Rewrites every cell a load has just entered through convert.
template <class F>
void Scan(F convert) {
    int* cells = &oppnent.CardGrid[1][0];
    for (std::uint64_t bits = EnteredCells(); bits != 0; bits &= bits - 1) {
        int& cell = cells[std::countr_zero(bits)];
        cell = convert(cell);
    }
}

}  // namespace

void LoadCardMap(int selector) {
    Guard("Helpasst:LoadCardMap", [&] {
        const bool playerView = selector == 100;

        // The discard pile, with the tag digit of each card (who put it there).
        if (InitMeldabilityTest(200, 1) > 0)
            Scan([](int position) { return MapDiscardPile + game.DiscardPile[position] % 10; });

        // Cards the other side took from the pile.
        if (InitMeldabilityTest(playerView ? 600 : 500, 803) > 0) Scan([](int) { return MapOtherShown; });

        // The viewing side's own hand: its shown cards, then the rest. Either load may be the only one that
        // marked cards (a hand of nothing but taken cards), so the scan follows either.
        const int shown = InitMeldabilityTest(playerView ? 500 : 600, 803);
        const int unshown = InitMeldabilityTest(playerView ? 550 : 650, 803);
        if (shown > 0 || unshown > 0)
            Scan([playerView](int slot) {
                const int code = playerView ? game.PlayerHand[slot] : game.OppHand[slot];
                return MapOwnHand + code % 10;
            });

        // The melds on the table: 100 x meld + position.
        if (InitMeldabilityTest(300, 803) > 0)
            Scan([](int entry) {
                const int code = game.MeldTable[entry / 100].Cards[entry % 100];
                return code % 10 == 1 ? MapMeldOpponent : MapMeldPlayer;
            });
    }, selector);
}

HelpState help;

// not built yet: the help window; the topic is recorded
void ShowHelp(int topic) { help.shown.append(QString::number(topic)); }
void ShowHelp(const QString& page) { help.shown.append(page); }
