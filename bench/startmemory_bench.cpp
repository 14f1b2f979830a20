// Resident memory of the built game after its start: the program started in a home of its own (a known player, no
// first-start welcome), its start log watched until it is gone (the start has completed), then a second's pause
// for the passes of events that follow, and /proc/PID/smaps_rollup read. Arg 0: no sound output (a sound server
// that is not there), so neither music nor a speech engine opens; arg 1: the sound server of the environment
// (PULSE_SERVER), as a player's desktop has. Each iteration is one start; --benchmark_repetitions gives the
// spread. TAVOLINE_BENCH_GAME names another build of the game to start (an older one beside it, same load);
// TAVOLINE_BENCH_MAPPINGS=N prints the N largest mappings (resident kB by file) of the last start.
#include "benchmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Memory {
    QMap<QByteArray, qint64> rollup;    // kB by field (Rss, Pss, Private_Dirty, ...)
    QMap<QByteArray, qint64> mappings;  // resident kB by mapped file ("[heap]", "[anon]" for the rest)
};

Memory Read(qint64 pid) {
    Memory m;
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (rollup.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() == 3 && f[2] == "kB") m.rollup[f[0].chopped(1)] = f[1].toLongLong();
        }
    }
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (smaps.open(QIODevice::ReadOnly)) {
        static const QRegularExpression range(QStringLiteral("^[0-9a-f]+-[0-9a-f]+$"));
        QByteArray current;
        for (const QByteArray& line : smaps.readAll().split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.isEmpty()) continue;
            if (range.match(QString::fromLatin1(f[0])).hasMatch()) {
                current = f.size() > 5 ? f[5] : QByteArray("[anon]");
            } else if (f[0] == "Rss:" && f.size() > 1) {
                m.mappings[current] += f[1].toLongLong();
            }
        }
    }
    return m;
}

// One start to its end of start-up: the memory then, or an error.
bool StartAndMeasure(bool sound, Memory& memory, QString& error) {
    QTemporaryDir home;
    const QString h = home.path();
    QDir().mkpath(h + "/.config/Velmorand Games");
    QDir().mkpath(h + "/run");
    QFile::setPermissions(h + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile registry(h + "/.config/Velmorand Games/registry.txt");
    if (!registry.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write the home's settings");
        return false;
    }
    registry.write("TAVOLINE-SETTINGS 1\nK Rev Orari\nV LastPlayer\tPlayer\nV LastExitOK\t-1\nV AutoResume\t0\n.\n");
    registry.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", h);
    env.insert("XDG_CONFIG_HOME", h + "/.config");
    env.insert("XDG_DATA_HOME", h + "/.local/share");
    env.insert("XDG_RUNTIME_DIR", h + "/run");
    if (!sound) env.insert("PULSE_SERVER", "unix:" + h + "/no-sound-server");
    QProcess game;
    game.setProcessEnvironment(env);
    game.setStandardOutputFile(QProcess::nullDevice());
    game.setStandardErrorFile(QProcess::nullDevice());
    const QString program = qEnvironmentVariableIsEmpty("TAVOLINE_BENCH_GAME")
                                ? QStringLiteral(GAME_PROGRAM)
                                : qEnvironmentVariable("TAVOLINE_BENCH_GAME");
    game.start(program, {});
    if (!game.waitForStarted(10000)) {
        error = QStringLiteral("cannot start ") + program;
        return false;
    }
    const QString log = h + "/Documents/Velmorand Games/Rev Orari/tvstart.log";
    bool seen = false;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const bool present = QFileInfo::exists(log);
        seen = seen || present;
        if (seen && !present) break;
        if (game.state() != QProcess::Running || clock.elapsed() > 120000) {
            error = game.state() != QProcess::Running ? QStringLiteral("the game ended during its start")
                                                      : QStringLiteral("the start did not complete in two minutes");
            game.kill();
            game.waitForFinished(10000);
            return false;
        }
        QThread::msleep(20);
    }
    QThread::msleep(1000);
    memory = Read(game.processId());
    game.terminate();
    if (!game.waitForFinished(30000)) {
        game.kill();
        game.waitForFinished(10000);
    }
    return !memory.rollup.isEmpty();
}

void PrintMappings(const Memory& m, int count) {
    std::vector<std::pair<qint64, QByteArray>> list;
    for (auto it = m.mappings.cbegin(); it != m.mappings.cend(); ++it) list.emplace_back(it.value(), it.key());
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (int i = 0; i < count && i < int(list.size()); ++i)
        std::fprintf(stderr, "%8lld kB  %s\n", static_cast<long long>(list[size_t(i)].first),
                     list[size_t(i)].second.constData());
}

void BM_ResidentAfterStart(benchmark::State& state) {
    const bool sound = state.range(0) != 0;
    Memory last;
    double rss = 0, pss = 0, dirty = 0, heap = 0, libraries = 0;
    for (auto _ : state) {
        QString error;
        if (!StartAndMeasure(sound, last, error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        rss += last.rollup.value("Rss");
        pss += last.rollup.value("Pss");
        dirty += last.rollup.value("Private_Dirty");
        heap += last.mappings.value("[heap]");
        libraries += double(std::count_if(last.mappings.keyBegin(), last.mappings.keyEnd(),
                                          [](const QByteArray& k) { return k.contains(".so"); }));
    }
    const double n = double(state.iterations()) * 1024;  // MB per start
    state.counters["Rss_MB"] = rss / n;
    state.counters["Pss_MB"] = pss / n;
    state.counters["PrivateDirty_MB"] = dirty / n;
    state.counters["libraries"] = libraries * 1024 / n;
    state.counters["heap_MB"] = heap / n;
    if (const int count = qEnvironmentVariableIntValue("TAVOLINE_BENCH_MAPPINGS"); count > 0) {
        std::fprintf(stderr, "the largest mappings of the last of %lld starts, sound:%d\n",
                     static_cast<long long>(state.iterations()), int(sound));
        PrintMappings(last, count);
    }
}
BENCHMARK(BM_ResidentAfterStart)->ArgName("sound")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
