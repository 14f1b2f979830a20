// Online play between two processes on the loopback, measured in one run so the figures can be set side by side:
// - a bare TCP round trip (a few bytes to an echo and back), blocking, and through the event loop as the link
//   waits;
// - the link's round trip at level 4 against a real second copy of the link (the test suite's link peer): a packet
//   written until the other side's receipt has come and been confirmed;
// - whole online rounds: two copies of the game, each in a process of its own (tests/support/gamepeer), with
//   animation off and the AutoPilot on both sides, from the start of the two processes to their end.
// The round trips report their median and 99th percentile in microseconds.
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "benchmain.h"
#include "online/link.h"
#include "online/linksocket.h"
#include "shell/general.h"
#include "shell/message.h"
#include "support/gamepeers.h"

namespace {
void Report(benchmark::State& state, std::vector<qint64>& ns) {
    if (ns.empty()) return;
    std::sort(ns.begin(), ns.end());
    state.counters["median_us"] = static_cast<double>(ns[ns.size() / 2]) / 1000.0;
    state.counters["p99_us"] = static_cast<double>(ns[std::min(ns.size() - 1, ns.size() * 99 / 100)]) / 1000.0;
}

// An echo on 127.0.0.1 in a thread of its own, plain blocking sockets: what TCP alone costs.
struct Echo {
    Echo() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener, 1);
        socklen_t len = sizeof a;
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        worker = std::thread([this] {
            const int c = accept(listener, nullptr, nullptr);
            const int one = 1;
            setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            char buf[256];
            for (ssize_t n; (n = recv(c, buf, sizeof buf, 0)) > 0;) send(c, buf, static_cast<size_t>(n), 0);
            close(c);
        });
    }
    ~Echo() {
        worker.join();
        close(listener);
    }
    int listener = -1;
    quint16 port = 0;
    std::thread worker;
};

void BM_BareTcpRoundTripBlocking(benchmark::State& state) {
    Echo echo;
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(echo.port);
    connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    const int one = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const char packet[] = "~K2/1%MA=TRUE\r\n";
    std::vector<qint64> ns;
    QElapsedTimer t;
    char buf[64];
    for (auto _ : state) {
        t.start();
        send(s, packet, sizeof packet - 1, 0);
        for (size_t got = 0; got < sizeof packet - 1;) {
            const ssize_t n = recv(s, buf, sizeof buf, 0);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        ns.push_back(t.nsecsElapsed());
    }
    close(s);
    Report(state, ns);
}
BENCHMARK(BM_BareTcpRoundTripBlocking)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same bytes through Qt's socket, the answer awaited by spinning the event loop as the link's waits do.
void BM_BareTcpRoundTripEventLoop(benchmark::State& state) {
    Echo echo;
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), echo.port);
    s.waitForConnected(5000);
    s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QByteArray packet("~K2/1%MA=TRUE\r\n");
    std::vector<qint64> ns;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        s.write(packet);
        s.flush();
        qint64 got = 0;
        while (got < packet.size() && s.state() == QAbstractSocket::ConnectedState) {
            PassEvents(1);
            got += s.readAll().size();
        }
        ns.push_back(t.nsecsElapsed());
    }
    s.disconnectFromHost();
    Report(state, ns);
}
BENCHMARK(BM_BareTcpRoundTripEventLoop)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One level-4 packet to the link peer: written, receipted by the peer, the receipt confirmed.
void BM_LinkRoundTripToReceipt(benchmark::State& state) {
    SetMessageResponder([](const MessageRequest&) { return 1; });
    IPListen(0);
    QProcess peer;
    peer.start(QStringLiteral(LINK_PEER), {QString::number(GameSocket().LocalPort())});
    peer.waitForStarted(5000);
    for (int i = 0; i < 100000 && GameSocket().State() != sckConnected; ++i) PassEvents(1);
    if (GameSocket().State() != sckConnected) {
        state.SkipWithError("no link peer");
        return;
    }
    onlineLink.OnlineGame = true;
    onlineLink.OnlineSide = 1;
    onlineLink.LinkLevel = 4;
    onlineLink.PacketTerminator = QStringLiteral("\r\n");
    std::vector<qint64> ns;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        // A waiting state the peer keeps to itself: nothing comes back but the receipt.
        IPSend(QStringLiteral("MA"), QStringLiteral("TRUE"));
        ns.push_back(t.nsecsElapsed());
    }
    IPSend(QStringLiteral("OR"), QStringLiteral("END"));
    peer.waitForFinished(5000);
    IPReset();
    Report(state, ns);
}
BENCHMARK(BM_LinkRoundTripToReceipt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OnlineRoundsPerSecond(benchmark::State& state) {
    const int rounds = static_cast<int>(state.range(0));
    double seconds = 0;
    qint64 played = 0;
    for (auto _ : state) {
        GamePeers play;
        QElapsedTimer t;
        t.start();
        if (!play.Play(rounds, 600000)) {
            state.SkipWithError("the two copies did not end");
            return;
        }
        seconds += static_cast<double>(t.nsecsElapsed()) / 1e9;
        played += std::min(play.Lines(0, QStringLiteral("ROUND")).size(), play.Lines(1, QStringLiteral("ROUND")).size());
    }
    if (played > 0 && seconds > 0) {
        state.counters["s_per_round"] = seconds / static_cast<double>(played);
        state.counters["rounds_per_s"] = static_cast<double>(played) / seconds;
    }
    state.counters["rounds"] = static_cast<double>(played);
}
BENCHMARK(BM_OnlineRoundsPerSecond)->Arg(12)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
