#pragma once
// A private PulseAudio server for the sound tests: one null sink ("tavoline_null", the default output) on a
// socket of its own, started once for the test program and stopped at its end. The program's sound reaches it
// through PULSE_SERVER; the tests listen to what it plays through the sink's monitor.
#include <QString>
#include <QStringList>

#include <functional>

namespace soundserver {

// The server's socket address ("unix:..."), empty when it did not start.
QString Address();
// Runs pactl against the server; true when it succeeded.
bool Pactl(const QStringList& args);
// The same, answering what pactl printed (trimmed); empty when it failed.
QString PactlOutput(const QStringList& args);
// Records the sink's monitor for the given time while serving events; answers the peak level (0 to 1).
double RecordPeak(int ms);
// Serves events until the condition holds or the time is up.
bool SpinUntil(int ms, const std::function<bool()>& condition);
// Back to an unmuted sink at full volume, as the default output.
void ResetSink();

}  // namespace soundserver
