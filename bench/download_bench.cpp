// Downloads of a 50 MB signed file from a local HTTP server (the tests' server on 127.0.0.1): the update
// manager's package transfer and the downloader's, each timed in turns with curl fetching the same file from the
// same server into a file of the same folder, so that both see the same load and do the same work. Reports the
// program's rate and curl's in MB/s and their ratio.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "benchmain.h"
#include "platform/gamefiles.h"
#include "retriever/retriever.h"
#include "shell/general.h"
#include "shell/message.h"
#include "support/httpserver.h"
#include "updater/onupd.h"
#include "updater/versiondir.h"

namespace {
constexpr int kFileBytes = 50 << 20;

QByteArray FileBytes() {
    QByteArray b(kFileBytes, '\0');
    for (int i = 0; i < b.size(); ++i) b[i] = static_cast<char>((i * 131) >> 7);
    return b;
}

// Seconds curl takes to fetch the whole file into a file of the same folder; 0 when it fails.
double CurlSeconds(const QString& url) {
    const QString out = DataFolder() + QStringLiteral("/curl.out");
    QProcess curl;
    QElapsedTimer clock;
    clock.start();
    curl.start(QStringLiteral("curl"), {QStringLiteral("-sf"), QStringLiteral("-o"), out, url});
    const bool done = curl.waitForFinished(60000) && curl.exitCode() == 0;
    const double seconds = clock.nsecsElapsed() / 1e9;
    QFile::remove(out);
    return done ? seconds : 0;
}

void Report(benchmark::State& state, double programSeconds, double curlSeconds, int runs) {
    const double mb = static_cast<double>(kFileBytes) / (1 << 20) * runs;
    state.counters["program_MBps"] = programSeconds > 0 ? mb / programSeconds : 0;
    state.counters["curl_MBps"] = curlSeconds > 0 ? mb / curlSeconds : 0;
    state.counters["program/curl"] = programSeconds > 0 ? curlSeconds / programSeconds : 0;
}

// The update manager: a directory with one 50 MB card pack, the installer module already in place; each turn
// lists the rows, ticks the pack and times the "Retrieve" press (signature, transfer, check, rename).
void BM_UpdaterPackage50MB(benchmark::State& state) {
    SetMessageResponder([](const MessageRequest&) { return 1; });
    SetConnectedProbe([] { return true; });
    LocalHttpServer server;
    server.UseAsDownloadArea();
    server.Publish(QStringLiteral("files/big.bin"), FileBytes());
    server.Publish(QStringLiteral("installer"), "#!/bin/sh\n");
    server.Publish(kDirectoryName, "Live\r\n\"Deckmore Pack\",1.0,100,files/,big.bin,,1.1B,0,,0,,,n,dmp,,,\r\n");
    const QString data = DataFolder() + QLatin1Char('/');
    for (const QString& name : {gamefiles::kInstaller, gamefiles::kInstaller + kSignatureSuffix})
        QFile::copy(server.Root() + QLatin1Char('/') + name, data + name);
    const QString package = data + QStringLiteral("Downloads/dmp100.exe");
    double program = 0, curl = 0;
    int runs = 0;
    for (auto _ : state) {
        QFile::remove(package);
        OnUpd w;
        if (!w.Form_Load(QStringLiteral("tv"))) return state.SkipWithError("no window");
        w.show();
        w.MainButtonAction();  // Start: the list
        w.SetCheckValue(1, 1);
        w.Check1_Click(1);
        QElapsedTimer clock;
        clock.start();
        w.MainButtonAction();  // Retrieve
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (!w.st.pkgs[1].ready) return state.SkipWithError("the package did not come");
        state.SetIterationTime(seconds);
        program += seconds;
        curl += CurlSeconds(server.Url() + QStringLiteral("/files/big.bin"));
        runs += 1;
    }
    Report(state, program, curl, runs);
    SetConnectedProbe({});
}
BENCHMARK(BM_UpdaterPackage50MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The downloader: each turn fetches the 50 MB guide (size, signature, transfer, check, rename) and ends.
void BM_RetrieverFile50MB(benchmark::State& state) {
    SetMessageResponder([](const MessageRequest&) { return 1; });
    SetConnectedProbe([] { return true; });
    LocalHttpServer server;
    server.UseAsDownloadArea();
    server.Publish(gamefiles::kUserGuide, FileBytes());
    const QString target = DataFolder() + QLatin1Char('/') + gamefiles::kUserGuide;
    double program = 0, curl = 0;
    int runs = 0;
    for (auto _ : state) {
        QFile::remove(target);
        RetrieverForm w;
        if (!w.Form_Load(gamefiles::kUserGuide)) return state.SkipWithError("no window");
        QElapsedTimer clock;
        clock.start();
        w.show();
        while (!w.Ended()) SleepInEvents(5);
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (QFileInfo(target).size() != kFileBytes) return state.SkipWithError("the file did not come");
        state.SetIterationTime(seconds);
        program += seconds;
        curl += CurlSeconds(server.Url() + QLatin1Char('/') + gamefiles::kUserGuide);
        runs += 1;
    }
    Report(state, program, curl, runs);
    SetConnectedProbe({});
}
BENCHMARK(BM_RetrieverFile50MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
