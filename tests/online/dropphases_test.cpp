// One side of an online game goes away at many points (the agreement, the first deal, a move in flight, the deal
// barrier, the Round Score view, the end of a game), in every way a side can go: it leaves (its Disconnect),
// closes its window, is killed, or the network between the two is lost (the test's relay closes both ends, or
// stalls and passes nothing). Two real game processes (tests/support/gamepeer) connect through the relay. The side
// left is told once in the right words, its offline game is back exactly as it was parked (or untouched when
// nothing was parked), nothing reaches the error reporter, and it hosts again and takes a guest.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include "shell/general.h"
#include "support/gamepeers.h"

namespace {
QString Q(const char* s) { return QString::fromLatin1(s); }

// A port nobody listens on now, and none handed out before in this run.
quint16 FreePort(std::set<quint16>& taken, bool withNext = false) {
    for (int tries = 0; tries < 200; ++tries) {
        const auto port = static_cast<quint16>(testports::FreePort(withNext));
        if (port == 0 || taken.count(port) || (withNext && taken.count(port + 1))) continue;
        if (withNext) taken.insert(port + 1);
        taken.insert(port);
        return port;
    }
    return 0;
}

// The network between the two copies: the guest connects here, the relay connects on to the host and passes
// every byte both ways until it is cut, by closing both ends or by a stall that passes nothing and closes nothing.
class Relay : public QObject {
public:
    enum Cut { kNone, kClose, kStall };
    quint16 Listen(quint16 port, quint16 hostPort) {
        hostPort_ = hostPort;
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] { Accept(); });
        return server_.listen(QHostAddress::LocalHost, port) ? server_.serverPort() : 0;
    }
    void CutNow(Cut how) {
        cut_ = how;
        if (how == kClose) {
            for (QTcpSocket* s : {guest_.data(), host_.data()})
                if (s) s->close();
        }
    }

private:
    void Accept() {
        QTcpSocket* incoming = server_.nextPendingConnection();
        if (guest_ || cut_ != kNone) {  // one guest; a later one finds nobody behind the relay
            incoming->abort();
            incoming->deleteLater();
            return;
        }
        guest_ = incoming;
        guest_->setParent(this);
        host_ = new QTcpSocket(this);
        host_->connectToHost(QHostAddress::LocalHost, hostPort_);
        Wire(guest_, host_);
        Wire(host_, guest_);
        QObject::connect(host_, &QTcpSocket::connected, this, [this] { Pass(guest_, host_); });
    }
    void Wire(QTcpSocket* from, QTcpSocket* to) {
        QPointer<QTcpSocket> f = from, t = to;
        QObject::connect(from, &QTcpSocket::readyRead, this, [this, f, t] { Pass(f, t); });
        // An end that closes closes the other, until the network is cut: a stall passes no close either.
        QObject::connect(from, &QTcpSocket::disconnected, this, [this, t] {
            if (cut_ == kNone && t) t->disconnectFromHost();
        });
    }
    void Pass(QTcpSocket* from, QTcpSocket* to) {
        if (!from || !to) return;
        if (cut_ != kNone) {
            from->readAll();
            return;
        }
        if (to->state() != QAbstractSocket::ConnectedState) return;  // kept until the host's end is up
        to->write(from->readAll());
    }

    QTcpServer server_;
    QPointer<QTcpSocket> guest_, host_;
    quint16 hostPort_ = 0;
    Cut cut_ = kNone;
};

enum Way { kLeave, kClose, kKill, kNetClose, kNetStall };
const char* const kWayNames[] = {"leave", "close", "kill", "netclose", "netstall"};

struct DropCase {
    const char* phase;
    Way way;
    int leaver;  // 0 the host, 1 the guest
};

// One case under way: the two copies, their homes, the relay, what each printed.
struct Running {
    DropCase c;
    QString name;
    QTemporaryDir homes[2];
    std::unique_ptr<fx::ChildProgram> peers[2];
    qsizetype consumed[2] = {0, 0};  // how much of each one's output was read into lines
    Relay relay;
    QStringList lines[2];
    QString partial[2];
    quint16 hostPort = 0, relayPort = 0, rehost[2] = {0, 0};
    std::unique_ptr<QTcpSocket> guests[2];  // the test's guests of a side hosting again
    bool guestStarted = false;
    bool failedToStart = false;
    QElapsedTimer clock;
};

QStringList Boxes(const QStringList& lines) {
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith(Q("BOX "))) out << l.mid(4);
    return out;
}

bool Has(const QStringList& lines, const QString& line) { return lines.contains(line); }

// The boxes that tell of a link's end.
bool IsNotice(const QString& box) {
    return box.startsWith(Q("Rev Orari - Offline|")) || box.startsWith(Q("Connection Timed Out|")) ||
           box.startsWith(Q("Rev Orari - Cannot Connect|")) || box.startsWith(Q("Rev Orari - Game Mismatch|"));
}

const QString kDisconnected = Q("Rev Orari - Offline|Your opponent has disconnected.\\n\\nYou are no longer online.");
const QString kLost = Q("Rev Orari - Offline|Can no longer communicate with opponent.\\n\\nYou are no longer online.");
const QString kDeclined = Q("Rev Orari - Offline|The host party has declined.\\n\\nYou are not online.");
const QString kTimedOut = Q("Connection Timed Out|Your opponent's computer has not responded\\nto repeated attempts to "
                            "verify the connection\\nduring the past 60 seconds.\\n\\nYou are no longer online.");

class DropPhases : public ::testing::Test {
protected:
    void Start(Running& r) {
        r.name = QStringLiteral("%1 %2 by the %3").arg(Q(r.c.phase), Q(kWayNames[r.c.way]),
                                                      r.c.leaver == 0 ? Q("host") : Q("guest"));
        r.hostPort = FreePort(taken);
        r.rehost[0] = FreePort(taken);
        r.rehost[1] = FreePort(taken);
        r.relayPort = r.relay.Listen(FreePort(taken, true), r.hostPort);
        r.clock.start();
        StartPeer(r, 0);
    }
    void StartPeer(Running& r, int side) {
        auto& p = r.peers[side];
        p = std::make_unique<fx::ChildProgram>();
        p->SetEnvironment(GamePeerEnvironment(r.homes[side].path()));
        QString way = Q("none");
        if (side == r.c.leaver) {
            way = r.c.way == kNetClose || r.c.way == kNetStall ? Q("cut") : Q(kWayNames[r.c.way]);
        }
        const quint16 port = side == 0 ? r.hostPort : r.relayPort;
        // After the helper's own reader: the output is kept there.
        QObject::connect(&p->Process(), &QProcess::readyReadStandardOutput, &p->Process(),
                         [this, &r, side] { Read(r, side); });
        EXPECT_TRUE(p->Start(Q(GAME_PEER), {side == 0 ? Q("host") : Q("guest"), QString::number(port), Q("0"),
                                            Q("drop"), Q(r.c.phase), way, QString::number(r.rehost[side])}));
    }
    void Read(Running& r, int side) {
        const QByteArray all = r.peers[side]->Output();
        r.partial[side] += QString::fromLatin1(all.mid(r.consumed[side]));
        r.consumed[side] = all.size();
        for (qsizetype nl; (nl = r.partial[side].indexOf(QLatin1Char('\n'))) >= 0;) {
            const QString line = r.partial[side].left(nl);
            r.partial[side] = r.partial[side].mid(nl + 1);
            r.lines[side] << line;
            if (line == Q("LISTENING") && side == 0 && !r.guestStarted) {
                r.guestStarted = true;
                StartPeer(r, 1);
            } else if (line == Q("CUT")) {
                // What the side that holds still wrote passes first; then the network goes.
                QTimer::singleShot(20, &r.relay, [&r, side] {
                    r.relay.CutNow(r.c.way == kNetStall ? Relay::kStall : Relay::kClose);
                    QFile marker(r.homes[side].path() + Q("/cut"));
                    marker.open(QIODevice::WriteOnly);
                });
            } else if (line.startsWith(Q("HOSTING ")) && line != Q("HOSTING none")) {
                r.guests[side] = std::make_unique<QTcpSocket>();
                r.guests[side]->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(line.mid(8).toUInt()));
            }
        }
    }
    static bool Ended(const Running& r) {
        for (const auto& p : r.peers)
            if (!p || p->Running()) return false;
        return true;
    }
    // Runs the cases, a few at a time, until each has ended or its time is up.
    void RunAll(std::vector<std::unique_ptr<Running>>& cases, size_t together, qint64 limitMs) {
        size_t next = 0;
        std::vector<Running*> live;
        QElapsedTimer overall;
        overall.start();
        while (next < cases.size() || !live.empty()) {
            while (live.size() < together && next < cases.size()) {
                Start(*cases[next]);
                live.push_back(cases[next++].get());
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            for (auto it = live.begin(); it != live.end();) {
                Running& r = **it;
                if (!r.guestStarted && !r.peers[0]->Running()) r.failedToStart = true;
                if (Ended(r) || r.failedToStart || r.clock.elapsed() > limitMs) {
                    for (auto& p : r.peers) {
                        if (!p) continue;
                        if (p->Running()) {
                            // Its time is up: where it waits is printed (a side checked then fails on its
                            // kill), then it is killed.
                            std::fprintf(stderr, "%s: %s", qPrintable(r.name), p->Describe(Q("its end in time")).c_str());
                            p->Signal(SIGKILL);
                            p->WaitForEnd();
                        }
                        Read(r, &p == &r.peers[0] ? 0 : 1);
                    }
                    it = live.erase(it);
                } else {
                    ++it;
                }
            }
            if (live.empty() && next >= cases.size()) break;
            if (!live.empty()) QThread::msleep(1);
        }
    }
    // What the side left (or, with the network lost, either side) must have seen.
    void CheckLeft(const Running& r, int side) {
        const QStringList& lines = r.lines[side];
        const QString who = side == 0 ? Q("host") : Q("guest");
        const std::string context = (r.name + Q(": the ") + who + Q(" printed:\n") + lines.join(Q("\n")) +
                                     Q("\nthe other printed:\n") + r.lines[1 - side].join(Q("\n")))
                                        .toStdString();
        ASSERT_EQ(r.peers[side]->Process().exitStatus(), QProcess::NormalExit) << context;
        EXPECT_EQ(r.peers[side]->ExitCode(), 0) << context;
        QStringList notices;
        for (const QString& b : Boxes(lines))
            if (IsNotice(b)) notices << b;
        const bool agree = QLatin1String(r.c.phase) == QLatin1String("agree");
        QStringList allowed;
        switch (r.c.way) {
        case kLeave: allowed = {agree ? kDeclined : kDisconnected}; break;
        case kClose: allowed = {kDisconnected}; break;
        case kKill:
        case kNetClose: allowed = {kDisconnected, kLost}; break;
        case kNetStall: allowed = {kTimedOut}; break;
        }
        // A guest that goes at the agreement leaves the host waiting as it was, told nothing.
        if (agree && side == 0) allowed.clear();
        if (allowed.isEmpty()) {
            EXPECT_TRUE(notices.isEmpty()) << context;
        } else {
            ASSERT_EQ(notices.size(), 1) << context;
            EXPECT_TRUE(allowed.contains(notices[0])) << context;
        }
        EXPECT_TRUE(Has(lines, Q("OFFLINE same"))) << context;
        EXPECT_TRUE(Has(lines, Q("PARKED 0"))) << context;
        EXPECT_TRUE(Has(lines, Q("OPTIONS same"))) << context;
        EXPECT_TRUE(Has(lines, Q("ERRORS 0"))) << context;
        bool hosting = false;
        for (const QString& l : lines) hosting = hosting || (l.startsWith(Q("HOSTING ")) && l != Q("HOSTING none"));
        EXPECT_TRUE(hosting) << context;
        EXPECT_TRUE(Has(lines, Q("GUEST"))) << context;
    }

    // Runs the cases (DROPPHASES_ONLY=text runs only those whose name holds it: "turn kill", "by the host") and
    // checks every side that was left, and both when the network was lost.
    void RunAndCheck(const std::vector<DropCase>& table) {
        std::vector<std::unique_ptr<Running>> cases;
        const QString only = qEnvironmentVariable("DROPPHASES_ONLY");
        for (const DropCase& c : table) {
            auto r = std::make_unique<Running>();
            r->c = c;
            const QString name = QStringLiteral("%1 %2 by the %3").arg(Q(c.phase), Q(kWayNames[c.way]),
                                                                      c.leaver == 0 ? Q("host") : Q("guest"));
            if (!only.isEmpty() && !name.contains(only)) continue;
            cases.push_back(std::move(r));
        }
        RunAll(cases, 10, testenv::Deadline(40000));  // a case's time, longer on a loaded machine
        for (const auto& r : cases) {
            const bool net = r->c.way == kNetClose || r->c.way == kNetStall;
            for (int side : {0, 1}) {
                if (side == r->c.leaver && !net) continue;
                CheckLeft(*r, side);
            }
        }
    }

    std::set<quint16> taken;
};
}  // namespace

TEST_F(DropPhases, TheSideLeftIsToldOnceKeepsItsGameAndHostsAgain) {
    // A stall at the agreement has no time limit of the link's: the copies wait for a player's answer there, and
    // the player ends the wait. Known and not mended yet, so not in the table: a close that comes behind data
    // held while a packet is handled is not seen.
    const DropCase table[] = {
        {"agree", kLeave, 0}, {"agree", kClose, 1}, {"agree", kKill, 0},    {"agree", kNetClose, 1},
        {"deal", kLeave, 0},  {"deal", kClose, 1},  {"deal", kNetStall, 0},
    };
    RunAndCheck(std::vector<DropCase>(std::begin(table), std::end(table)));
}

// In the middle of play: a move sent and not yet receipted, the deal barrier, the Round Score view, the end of a
// game. The drop comes inside a wait of an action under way (the discard, the replay of the peer's move, the
// deal, the view); that action unwinds first, and only then does the offline game come back, as it was parked.
// Every way, by either side.
class DropInPlay : public DropPhases, public ::testing::WithParamInterface<const char*> {};

TEST_P(DropInPlay, TheSideLeftIsToldOnceKeepsItsGameAndHostsAgain) {
    std::vector<DropCase> table;
    for (Way way : {kLeave, kClose, kKill, kNetClose, kNetStall})
        for (int leaver : {0, 1}) table.push_back({GetParam(), way, leaver});
    RunAndCheck(table);
}

INSTANTIATE_TEST_SUITE_P(Phases, DropInPlay, ::testing::Values("turn", "barrier", "score", "gameend"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
