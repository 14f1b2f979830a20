#include "shell/random.h"

#include <bit>
#include <utility>

#include <QDateTime>
#include <QtGlobal>

#include "platform/localclock.h"

namespace {
// Fixed starting state: the first four outputs of splitmix64 from 0.
constexpr RandomState kStart{{0xe220a8397b1dcdafULL, 0x6e789e6aa1b965f4ULL, 0x06c45d188009454fULL,
                              0xf88bb8a8724c81ecULL}};

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

using random_detail::Next;

// The value QTime::currentTime() gives, for a hundredth of its cost: the local second's time of day and the
// milliseconds since that second.
double ClockNow() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const LocalSecond& second = LocalSecondOf(now);
    return static_cast<double>(second.MsOfDay + (now - second.StartMs)) / 1000.0;
}

// At namespace scope: read at every seeding, a function's own static would be tested for its start each time.
// test hook: SetSeedClock puts a test's clock in
SeedClock seedClock = ClockNow;

// The words a seed value mixes in, kept for the last value: the clock gives one value to many seedings in a row.
struct SeedWords {
    bool known = false;
    std::uint64_t value = 0;
    std::uint64_t words[4] = {};
};
// cache: the words of the last seed value, used for that value alone
SeedWords lastSeed;

}  // namespace

RandomState randomState = kStart;

void ResetRandom() { randomState = kStart; }

void SeedRandom(std::uint64_t value) {
    SeedWords& seed = lastSeed;
    if (!seed.known || seed.value != value) {
        std::uint64_t x = value;
        for (auto& word : seed.words) word = SplitMix(x);
        seed.known = true;
        seed.value = value;
    }
    RandomState r = randomState;  // worked on in registers, stored once
    r.s[0] ^= seed.words[0];
    r.s[1] ^= seed.words[1];
    r.s[2] ^= seed.words[2];
    r.s[3] ^= seed.words[3];
    if ((r.s[0] | r.s[1] | r.s[2] | r.s[3]) == 0) r.s[0] = 1;
    // Stir so that nearby seeds part at once.
    for (int i = 0; i < 8; ++i) Next(r);
    randomState = r;
}

void SeedRandom(double value) {
    if (value == 0.0) value = 0.0;  // one pattern for +0 and -0
    SeedRandom(std::bit_cast<std::uint64_t>(value));
}

double SeedClockNow() { return seedClock(); }

void RandomizeFromClock() { SeedRandom(seedClock()); }

SeedClock SetSeedClock(SeedClock clock) {
    SeedClock old = seedClock;
    seedClock = clock ? std::move(clock) : SeedClock(ClockNow);
    return old;
}

bool FixSeedClockFromEnvironment() {
    const QString given = qEnvironmentVariable("TAVOLINE_SEED_CLOCK").trimmed();
    if (given.isEmpty()) return false;
    bool ok = false;
    const double value = given.toDouble(&ok);
    if (!ok || !(value >= 0.0 && value <= 86400.0)) return false;
    SetSeedClock([value] { return value; });
    return true;
}
