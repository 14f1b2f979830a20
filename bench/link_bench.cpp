// The game link on loopback against a real second copy of it (the test suite's link peer, a process of its own)
// at level 4: the round trip of one packet (sent, receipted by the peer, its receipt confirmed), the round trip
// of a move echoed back by the peer, and how many packets go through per second. Each reports its median and
// 99th percentile in microseconds.
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <vector>

#include "benchmain.h"
#include "online/link.h"
#include "online/linksocket.h"
#include "shell/general.h"
#include "shell/message.h"

namespace {
struct PeerLink {
    PeerLink() {
        SetMessageResponder([](const MessageRequest&) { return 1; });
        IPListen(0);
        peer.start(QStringLiteral(LINK_PEER), {QString::number(GameSocket().LocalPort())});
        peer.waitForStarted(5000);
        for (int i = 0; i < 100000 && GameSocket().State() != sckConnected; ++i) PassEvents(1);
        onlineLink.OnlineGame = true;
        onlineLink.OnlineSide = 1;
        onlineLink.LinkLevel = 4;
        onlineLink.PacketTerminator = QStringLiteral("\r\n");
    }
    ~PeerLink() {
        IPSend(QStringLiteral("OR"), QStringLiteral("END"));
        peer.waitForFinished(5000);
        IPReset();
    }
    bool Up() const { return GameSocket().State() == sckConnected && onlineLink.OnlineGame; }
    QProcess peer;
};

void Report(benchmark::State& state, std::vector<qint64>& ns) {
    if (ns.empty()) return;
    std::sort(ns.begin(), ns.end());
    state.counters["median_us"] = static_cast<double>(ns[ns.size() / 2]) / 1000.0;
    state.counters["p99_us"] = static_cast<double>(ns[std::min(ns.size() - 1, ns.size() * 99 / 100)]) / 1000.0;
    state.counters["packets"] = benchmark::Counter(static_cast<double>(ns.size()), benchmark::Counter::kIsRate);
}

// Runs `once` against a fresh link peer, timing each run, and reports the times.
template <class Once>
void MeasureOnLink(benchmark::State& state, Once once) {
    PeerLink link;
    if (!link.Up()) {
        state.SkipWithError("no link peer");
        return;
    }
    std::vector<qint64> ns;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        once(link);
        ns.push_back(t.nsecsElapsed());
    }
    Report(state, ns);
}

// One level-4 packet: written, receipted by the peer, the receipt confirmed.
void BM_LinkPacketRoundTrip(benchmark::State& state) {
    MeasureOnLink(state, [](const PeerLink&) {
        // A waiting state that the peer takes and keeps to itself: nothing comes back but the receipt.
        IPSend(QStringLiteral("MA"), QStringLiteral("TRUE"));
    });
}
BENCHMARK(BM_LinkPacketRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A move to the peer and the same move back from it: two level-4 packets, each with its receipt and confirmation.
void BM_LinkMoveEcho(benchmark::State& state) {
    const QString move = QStringLiteral("1#3C#4D#KH#2#7S");
    MeasureOnLink(state, [&move](const PeerLink& link) {
        IPSend(QStringLiteral("OR"), move);
        while (onlineLink.ReceivedMoveText.isEmpty() && link.Up()) {
            PassEvents(1);
            ServiceLinkSocket();
        }
        onlineLink.ReceivedMoveText.clear();
    });
}
BENCHMARK(BM_LinkMoveEcho)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
