#pragma once
// A private PulseAudio server for the sound tests: one null sink ("tavoline_null", the default output) on a
// socket of its own, started once for the test program and stopped at its end. The program's sound reaches it
// through PULSE_SERVER; the tests listen to what it plays through the sink's monitor. Beside it one speech service
// (speech-dispatcher) for the whole run, on a socket of its own (SPEECHD_ADDRESS), speaking into that server.
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <vector>

namespace soundserver {

// The server's socket address ("unix:..."), empty when it did not start.
QString Address();
// Runs pactl against the server; true when it succeeded.
bool Pactl(const QStringList& args);
// The same, answering what pactl printed (trimmed); empty when it failed.
QString PactlOutput(const QStringList& args);
// Records the sink's monitor for the given time while serving events; answers the peak level (0 to 1).
double RecordPeak(int ms);
// What the sink played while events were served for the given time (or until done() holds, and then until the sink
// has been quiet for a moment, for what was on its way): the peak level (0 to 1), the time from the start to the
// first and to the end of the last block above the level (-1 when none was), and the time of all blocks above it,
// in milliseconds of the sink's own clock.
struct Heard {
    double peak = 0;
    int firstMs = -1;
    int lastMs = -1;
    int audibleMs = 0;
    int SpanMs() const { return firstMs < 0 ? 0 : lastMs - firstMs; }
};
Heard Listen(int ms, const std::function<bool()>& done = {}, double level = 0.02);
// What a sound made in memory is heard as, measured as the sink's blocks are (20 ms each, from its first sample).
Heard Measure(const std::vector<short>& samples, int rate, double level = 0.02);
// Serves events until the sink plays a block above the level (true) or the time is up (false): for a sound that
// is due, the time only bounds a fault.
bool HeardWithin(int ms, double level);
// A moment of the sink's record, and the peak level (0 to 1) of what the sink played since.
using Mark = std::chrono::steady_clock::time_point;
inline Mark Now() { return std::chrono::steady_clock::now(); }
double PeakSince(Mark from);
// Serves events until the sink's blocks since the call have been below the level for the time at their end (what
// was on its way when the call came has been heard by then); false when that did not come within `bound` ms.
bool QuietFor(int ms, double level, int bound);
// The tests of this program started so far, the one running counted.
int TestsStarted();
// Starts the server (the test programs' environment does it before the first test; other programs call it).
bool Start();
// Stops it (the test programs' end does it; other programs call it before they end).
void Stop();
// Serves events until the condition holds or the time is up.
bool SpinUntil(int ms, const std::function<bool()>& condition);
// Back to an unmuted sink at full volume, as the default output.
void ResetSink();

}  // namespace soundserver
