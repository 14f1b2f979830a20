// Two copies of the built game (build/Tavoline), each a process with its own home, on the test program's own X
// server and session bus, worked as a person works them: over AT-SPI and the X server (drive.py), the Online menu's
// Direct Host and Direct Guest, the address typed, the rule agreement's boxes, then the AutoPilot on both sides.
// They play whole games; the guest reaches the host through a relay of the test's own on 127.0.0.1, which passes
// every piece on as it comes and reads the packets that pass: no link may drop, the finished games each side writes
// in its home must be the same games seen from the two seats, the rounds each scoresheet reads to a screen reader
// the same rounds from the two seats, and the moves and rounds show the kinds of play each seeded session was
// chosen for. A drop or a wait that runs out prints the last packets both ways, each copy's windows and
// its output.
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "desktop.h"
#include "online/onlineprefs.h"
#include "shell/random.h"
#include "support/childprogram.h"
#include "support/freeport.h"
#include "support/movetext.h"
#include "support/test_env.h"

namespace {
QString Q(const char* s) { return QString::fromLatin1(s); }

// ---------------------------------------------------------------- the relay
struct Packet {
    bool fromHost = false;
    QString code, data;
};

// Guest to relay to host: every piece goes on at once and whole; the packets are read from a copy.
class Relay {
public:
    bool Listen(quint16 port) { return server_.listen(QHostAddress::LocalHost, port); }
    // The host's port: a guest that comes is joined to it.
    void JoinTo(quint16 hostPort) {
        QObject::connect(&server_, &QTcpServer::newConnection, [this, hostPort] {
            QTcpSocket* guest = server_.nextPendingConnection();
            if (guest_ || !guest) {
                if (guest) guest->abort();
                return;
            }
            guest_ = guest;
            host_ = new QTcpSocket(guest);
            Pass(guest_, host_, false);
            Pass(host_, guest_, true);
            host_->connectToHost(QHostAddress::LocalHost, hostPort);
        });
    }
    bool Joined() const { return guest_ && host_ && host_->state() == QAbstractSocket::ConnectedState; }
    // Who closed the link first ("" while both ends hold).
    QString Closed() const { return closed_; }
    const QList<Packet>& Packets() const { return packets_; }
    // The last packets that passed each way.
    std::string Last(int count = 16) const {
        std::string out;
        for (bool fromHost : {true, false}) {
            out += fromHost ? "host's last packets:\n" : "guest's last packets:\n";
            QStringList lines;
            for (qsizetype i = packets_.size() - 1; i >= 0 && lines.size() < count; --i)
                if (packets_[i].fromHost == fromHost) lines.prepend(packets_[i].code + QLatin1Char('=') + packets_[i].data);
            for (const QString& l : lines) out += "  " + l.toStdString() + "\n";
            const QByteArray rest = carry_[fromHost ? 1 : 0];
            if (!rest.isEmpty()) out += "  (unfinished: " + rest.toStdString() + ")\n";
        }
        if (!closed_.isEmpty()) out += "closed first by the " + closed_.toStdString() + "\n";
        return out;
    }

private:
    void Pass(QTcpSocket* from, QTcpSocket* to, bool fromHost) {
        QObject::connect(from, &QTcpSocket::readyRead, [this, from, to, fromHost] {
            const QByteArray bytes = from->readAll();
            if (to->state() == QAbstractSocket::ConnectedState) to->write(bytes);
            else pending_[fromHost ? 1 : 0] += bytes;
            Read(bytes, fromHost);
        });
        QObject::connect(from, &QTcpSocket::connected, [this, from, fromHost] {
            QByteArray& waiting = pending_[fromHost ? 0 : 1];  // what the guest sent before the host's end was up
            if (!waiting.isEmpty()) from->write(waiting);
            waiting.clear();
        });
        QObject::connect(from, &QTcpSocket::disconnected, [this, to, fromHost] {
            if (closed_.isEmpty()) closed_ = fromHost ? Q("host") : Q("guest");
            to->disconnectFromHost();
        });
    }
    // Packets begin with the game's magic "~K2/"; a sequence digit and "%" may follow; the terminator is CR LF.
    void Read(const QByteArray& bytes, bool fromHost) {
        QByteArray& carry = carry_[fromHost ? 1 : 0];
        carry += bytes;
        const QByteArray magic("~K2/");
        for (;;) {
            const qsizetype start = carry.indexOf(magic);
            if (start < 0) return;
            const qsizetype next = carry.indexOf(magic, start + magic.size());
            qsizetype end = carry.indexOf("\r\n", start);
            if (end < 0 || (next >= 0 && next < end)) end = next;
            if (end < 0) {
                carry = carry.mid(start);
                return;
            }
            QString text = QString::fromLatin1(carry.mid(start + magic.size(), end - start - magic.size()));
            carry = carry.mid(end);
            if (carry.startsWith("\r\n")) carry = carry.mid(2);
            if (text.size() > 2 && text[1] == QLatin1Char('%')) text = text.mid(2);
            packets_ << Packet{fromHost, text.left(2), text.mid(3)};
        }
    }

    QTcpServer server_;
    QTcpSocket* guest_ = nullptr;
    QTcpSocket* host_ = nullptr;
    QByteArray carry_[2];
    QByteArray pending_[2];
    QList<Packet> packets_;
    QString closed_;
};

// ---------------------------------------------------------------- what the moves show
// The kinds of play the move texts of one seat show (support/movetext.h).
QStringList Shown(const QList<Packet>& packets, bool host) {
    QStringList shown;
    for (const Packet& p : packets)
        if (p.fromHost == host && p.code == QLatin1String("OR")) shown << movetext::KindsOf(p.data);
    shown.removeDuplicates();
    shown.sort();
    return shown;
}

// ---------------------------------------------------------------- what the scoresheets read
// One round as a scoresheet reads it: whether this side won it, its points and what made it ("undercut", "gin",
// "gin off", each perhaps ", doubled"; "" a knock).
struct SheetRound {
    bool own = false;
    int points = 0;
    QString made;
    bool operator==(const SheetRound&) const = default;
};
using SheetRounds = QMap<std::pair<int, int>, SheetRound>;  // by game and round

// The rounds of the readings a watch printed ("Game 2, games won 1 - 0. Round 1: Me 17. ... Score: Me 17, You
// 0."); a round read twice alike counts once, one read otherwise goes into `differs`.
SheetRounds ReadRounds(const QString& printed, QStringList* differs) {
    static const QRegularExpression game(Q("^Game (\\d+), games won \\d+ - \\d+\\.")),
        score(Q(" Score: (.+) -?\\d+, (.+) -?\\d+\\.$")), round(Q(" Round (\\d+): (.+?) (\\d+)((?:, [a-z ]+)*)\\."));
    SheetRounds rounds;
    for (const QString& line : printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch g = game.match(line), names = score.match(line);
        if (!g.hasMatch() || !names.hasMatch()) {
            if (differs) *differs << Q("unread: ") + line;
            continue;
        }
        for (auto it = round.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch r = it.next();
            const QString who = r.captured(2);
            if (who != names.captured(1) && who != names.captured(2)) {
                if (differs) *differs << Q("no such side: ") + line;
                continue;
            }
            const SheetRound read{who == names.captured(1), r.captured(3).toInt(), r.captured(4).mid(2)};
            const std::pair<int, int> key{g.captured(1).toInt(), r.captured(1).toInt()};
            if (rounds.contains(key) && rounds[key] != read && differs) *differs << Q("read again otherwise: ") + line;
            rounds.insert(key, read);
        }
    }
    return rounds;
}

// What the rules of the word never let happen.
QStringList Forbidden(int word) {
    QStringList never;
    if (!(word & ruleAceCanMeldHigh)) never << Q("ace high");
    if (word & ruleSameRankMeldsOnly) never << Q("ace low") << Q("ace high");
    if (word & ruleRunMeldsOnly) never << Q("aces ace first");
    if (word & ruleMustGin) never << Q("knock") << Q("undercut");
    if (!(word & (ruleDoubleSpade | ruleHollywoodDoubling))) never << Q("doubled");
    return never;
}

// ---------------------------------------------------------------- the copies
// The settings a player chooses for the quickest play with the fewest boxes, the AutoPilot offered, in the
// settings store's own text (platform/registry). The scoresheets are headed "Me" and "You" (both players' names
// are the same).
QByteArray Settings(const QString& name, int port, int ruleWord, bool animate) {
    const QStringList top{Q("RunState\t2"), Q("LastExitOK\t-1"), Q("LastPlayer\tPlayer"), Q("CheckSprec\t1"),
                          Q("AutoResume\t0"), Q("LastUpdateAdvisory\t99999")};
    const QStringList player{Q("SoundEnabled\t0"), Q("MusicEnabled\t0"), Q("ShowTipOfTheDay\t0"),
                             Q("NoStartReminder\t-1"), Q("NoAnimation\t") + (animate ? Q("0") : Q("-1")),
                             Q("AnimationRate\t1"), Q("QuickDeal\t-1"),
                             Q("QuickDisplay\t-1"), Q("AutoPlaySpeed\t0"), Q("NoRUSure\t-1"),
                             Q("OnlineName\t") + name, Q("OnlineIPPort\t") + QString::number(port),
                             Q("OnlineMinDialog\t1"), Q("ScoresheetNames\t0"), Q("OnlineAutoPilotEnable\t1"),
                             Q("OnlinePrefs\t") + QString::number(ruleWord)};
    QString text = Q("TAVOLINE-SETTINGS 1\nK \nV LastGameRun\tRev Orari\nK Rev Orari\n");
    for (const QString& v : top) text += Q("V ") + v + QLatin1Char('\n');
    text += Q("K Rev Orari\\\\Player\n");
    for (const QString& v : player) text += Q("V ") + v + QLatin1Char('\n');
    return (text + Q(".\n")).toUtf8();
}

struct Copy {
    QTemporaryDir home;
    fx::ChildProgram program;

    QString Data() const { return home.path() + Q("/.local/share/Velmorand Games"); }
    // The player's own scoreboard, which no online game may write ("" while there is none).
    QByteArray Board() const {
        QFile f(home.path() + Q("/Documents/Velmorand Games/Rev Orari/player.tvs"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The offline game set aside while the online one runs.
    bool Parked() const {
        return QFile::exists(Data() + Q("/player.tvsoff")) || QFile::exists(Data() + Q("/player.tbkoff"));
    }
    // The finished games of the online session, as this side wrote them: "player opponent" each.
    QStringList Games() const {
        QFile f(Data() + Q("/tavoli.tmp"));
        QStringList games;
        if (!f.open(QIODevice::ReadOnly)) return games;
        for (const QString& line : QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.trimmed().split(QLatin1Char(','));
            if (fields.size() >= 6) games << fields[4] + QLatin1Char(' ') + fields[5];
        }
        return games;
    }
    testing::AssertionResult Start(const QString& name, int port, int ruleWord, const QString& seed, bool animate) {
        const QString h = home.path();
        QProcessEnvironment env = testenv::HomeEnvironment(h);
        QDir().mkpath(h + Q("/.config/Velmorand Games"));
        QFile store(h + Q("/.config/Velmorand Games/registry.txt"));
        if (!store.open(QIODevice::WriteOnly) || store.write(Settings(name, port, ruleWord, animate)) < 0)
            return testing::AssertionFailure() << "cannot write " << store.fileName().toStdString();
        store.close();
        env.insert(Q("PULSE_SERVER"), Q("unix:") + h + Q("/no-sound-server"));
        env.insert(Q("TAVOLINE_SEED_CLOCK"), seed);
        env.insert(Q("TAVOLINE_PUBLIC_ADDRESS_PAGE"), QString());
        env.remove(Q("TAVOLINE_TEST_HOME"));
        program.SetEnvironment(env);
        return program.Start(Q(TAVOLINE_EXE));
    }
};

// Serves events (the relay passes packets on meanwhile) until the driver has done its command on each copy, the
// commands at the same time.
// What the first command printed goes into printed.
testing::AssertionResult Drive(const std::vector<std::pair<Copy*, QStringList>>& commands, int seconds,
                               QString* printed = nullptr) {
    std::vector<std::unique_ptr<QProcess>> drivers;
    int running = 0;
    QEventLoop waiting;
    for (const auto& [copy, command] : commands) {
        auto driver = std::make_unique<QProcess>();
        driver->setProgram(Q("/usr/bin/python3"));
        driver->setArguments(QStringList{Q(TAVOLINE_DRIVE), QString::number(copy->program.Pid()),
                                         QString::number(testenv::Deadline(seconds * 1000) / 1000)} +
                             command);
        QObject::connect(driver.get(), &QProcess::finished, &waiting, [&] {
            if (--running == 0) waiting.quit();
        });
        driver->start();
        if (driver->waitForStarted()) ++running;
        drivers.push_back(std::move(driver));
    }
    QTimer::singleShot(testenv::Deadline(seconds * 1000) + 30000, &waiting, &QEventLoop::quit);
    if (running > 0) waiting.exec();
    testing::AssertionResult result = testing::AssertionSuccess();
    for (size_t i = 0; i < drivers.size(); ++i) {
        QProcess& d = *drivers[i];
        if (d.state() != QProcess::NotRunning) {
            d.kill();
            d.waitForFinished();
        }
        if (i == 0 && printed) *printed = QString::fromUtf8(d.readAllStandardOutput());
        if (d.exitStatus() == QProcess::NormalExit && d.exitCode() == 0) continue;
        if (result) result = testing::AssertionFailure();
        result << commands[i].second.join(Q(" ")).toStdString() << ": " << d.readAllStandardError().toStdString();
    }
    return result;
}
testing::AssertionResult Drive(Copy& copy, int seconds, const QStringList& command, QString* printed = nullptr) {
    return Drive({{&copy, command}}, seconds, printed);
}

// Serves events (the relay's) until done() holds or ms pass; both copies are left running for the report.
testing::AssertionResult Until(const QString& what, const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return testing::AssertionFailure() << "no " << what.toStdString() << " within " << ms << " ms";
        QEventLoop pause;
        QTimer::singleShot(20, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return testing::AssertionSuccess();
}

// Whether something listens on the port (the host's end, once its "OK" was pressed).
bool Listening(int port) {
    const QString local = QString::asprintf(":%04X", port);
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(Q(table));
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QString& line : QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'))) {
            const QStringList fields = line.simplified().split(QLatin1Char(' '));
            if (fields.size() > 3 && fields[1].endsWith(local) && fields[3] == QLatin1String("0A")) return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- the sessions
enum class Agreement { Same, Accept, Counter };
struct Session {
    const char* name;
    const char* seed;  // the seed clock of both copies
    int hostRules;
    int guestRules;        // the guest's stored word; it differs unless Same
    Agreement agreement;   // what the guest answers the host's other rules
    bool animate;          // the cards fly: the AutoPilot lays each new meld card by card
    QStringList shows;     // the kinds of play the session was chosen for, by either side
    int Agreed() const { return agreement == Agreement::Counter ? guestRules : hostRules; }
};
void PrintTo(const Session& s, std::ostream* os) { *os << s.name << " (seed " << s.seed << ", rules " << s.Agreed() << ")"; }

// Whole games each session plays at least: three, one where the cards fly.
int Games(const Session& s) { return s.animate ? 1 : 3; }

class RealPrograms : public ::testing::TestWithParam<Session> {
protected:
    void SetUp() override {
        if (!desktop::Running()) GTEST_SKIP() << "no desktop: " << desktop::Failure();
    }
    // Each copy's windows, output and the last packets: what a failure shows.
    void TearDown() override {
        if (!HasFailure()) return;
        std::fprintf(stderr, "%s", relay.Last().c_str());
        for (Copy* c : {&host, &guest}) {
            if (!c->program.Running()) continue;
            QProcess look;
            look.start(Q("/usr/bin/python3"), {Q(TAVOLINE_DRIVE), QString::number(c->program.Pid()), Q("2"), Q("report")});
            look.waitForFinished(30000);
            std::fprintf(stderr, "%s windows:\n%s%s\n%s output:\n%s\n", c == &host ? "host" : "guest",
                         look.readAllStandardOutput().constData(), look.readAllStandardError().constData(),
                         c == &host ? "host" : "guest", c->program.Output().constData());
        }
    }
    Copy host, guest;
    Relay relay;
};
}  // namespace

// The reading of the move texts that the sessions' verdicts rest on (cards: ace of clubs 10, two 20, king 130;
// ace of the second suit 140).
TEST(MoveKinds, EachKindOfMeldAndEndIsReadFromTheMoveText) {
    struct Case {
        const char* text;
        QStringList kinds;
    };
    for (const Case& c : {
             Case{"TS480/#DS20/", {}},
             Case{"MH10/0/1/1/#MS140/10/999/2/#DS50/", {Q("aces ace first"), Q("knock")}},
             Case{"MH140/0/2/1/#MS10/20/1/3/#DS50/", {Q("ace low"), Q("knock")}},
             Case{"ML10/20/30/0/1/6/#DS50/", {Q("ace low"), Q("knock")}},
             Case{"MH110/120/130/10/0/1/34/#DS50/", {Q("ace high"), Q("knock")}},
             Case{"TD131/#MS10/130/1/2/#TT/", {Q("ace high")}},
             Case{"MV10/140/270/0/999/3/#MH20/30/40/50/0/1/14/#MV60/190/320/0/999/18/#DS70/", {Q("gin")}},
             Case{"MV10/140/270/0/999/3/#MS400/10/999/1/#TT/", {}},
         }) {
        QStringList kinds = movetext::KindsOf(Q(c.text));
        kinds.sort();
        QStringList want = c.kinds;
        want.sort();
        EXPECT_EQ(kinds.join(Q(", ")).toStdString(), want.join(Q(", ")).toStdString()) << c.text;
    }
}

// The reading of the scoresheets' rounds that the sessions' verdicts rest on.
TEST(SheetReadings, EachRoundIsReadWithItsSideItsPointsAndWhatMadeIt) {
    QStringList differs;
    const SheetRounds rounds = ReadRounds(
        Q("Game 1, games won 0 - 0. Score: Player 0, Visitor 0.\n"
          "Game 1, games won 0 - 0. Round 1: Visitor 28, undercut. Score: Player 0, Visitor 28.\n"
          "Game 1, games won 0 - 0. Round 1: Visitor 28, undercut. Round 2: Player 52, gin, doubled. Score: Player 52, "
          "Visitor 28.\n"
          "Game 2, games won 1 - 0. Round 1: Player 9. Score: Player 9, Visitor 0.\n"),
        &differs);
    EXPECT_EQ(differs.join(Q("; ")).toStdString(), "");
    const SheetRounds want{{{1, 1}, {false, 28, Q("undercut")}},
                           {{1, 2}, {true, 52, Q("gin, doubled")}},
                           {{2, 1}, {true, 9, QString()}}};
    EXPECT_TRUE(rounds == want) << rounds.size() << " rounds";
    // A round read otherwise the second time, a side of no heading and an unread line are each told.
    ReadRounds(Q("Game 1, games won 0 - 0. Round 1: Player 9. Score: Player 9, Visitor 0.\n"
                 "Game 1, games won 0 - 0. Round 1: Player 10. Round 2: Nobody 3. Score: Player 10, Visitor 0.\n"
                 "Game one\n"),
               &differs);
    EXPECT_EQ(differs.size(), 3) << differs.join(Q("; ")).toStdString();
}

TEST(SeedClockHook, AFixedClockFromTheEnvironmentOnlyForANumberOfTheDay) {
    struct Case {
        const char* given;
        bool fixed;
    };
    for (const Case& c : {Case{"2.5", true}, Case{" 86400 ", true}, Case{"0", true}, Case{"", false},
                          Case{"-1", false}, Case{"86400.5", false}, Case{"nan", false}, Case{"2.5x", false}}) {
        SCOPED_TRACE(c.given);
        SetSeedClock({});
        qputenv("TAVOLINE_SEED_CLOCK", c.given);
        EXPECT_EQ(FixSeedClockFromEnvironment(), c.fixed);
        const double a = SeedClockNow();
        if (c.fixed) {
            EXPECT_EQ(a, QString::fromLatin1(c.given).trimmed().toDouble());
        } else {
            // The real clock: seconds of the day, moving on.
            EXPECT_GE(a, 0.0);
            EXPECT_LE(a, 86400.0);
        }
    }
    qunsetenv("TAVOLINE_SEED_CLOCK");
    SetSeedClock({});
}

TEST_P(RealPrograms, PlayWholeGamesAlikeOverTheRealWindows) {
    const Session& s = GetParam();
    const int hostPort = testports::FreePort();
    const int relayPort = testports::FreePort(true);  // the guest binds its own end to the port after
    ASSERT_GT(hostPort, 0);
    ASSERT_GT(relayPort, 0);
    ASSERT_TRUE(relay.Listen(static_cast<quint16>(relayPort)));
    relay.JoinTo(static_cast<quint16>(hostPort));

    const QString seed = qEnvironmentVariableIsSet("TAVOLINE_REAL_SEED") ? qEnvironmentVariable("TAVOLINE_REAL_SEED") : Q(s.seed);
    ASSERT_TRUE(host.Start(Q("Hostess"), hostPort, s.hostRules, seed, s.animate));
    ASSERT_TRUE(guest.Start(Q("Visitor"), hostPort, s.agreement == Agreement::Same ? s.hostRules : s.guestRules, seed,
                            s.animate));

    // The host listens: Online > Direct Host, then "OK" in its box.
    ASSERT_TRUE(Drive(host, 60, {Q("menu"), Q("Online"), Q("Direct Host")}));
    ASSERT_TRUE(Drive(host, 20, {Q("press"), Q("Guest (Direct)"), Q("OK")}));
    ASSERT_TRUE(Until(Q("listening host"), [&] { return Listening(hostPort); }, testenv::Deadline()));

    // The guest joins by address and port (the relay's), through the Direct Guest window.
    ASSERT_TRUE(Drive(guest, 60, {Q("menu"), Q("Online"), Q("Direct Guest")}));
    // The players' own scoreboards as the offline session left them, before any link.
    const QByteArray hostBoard = host.Board(), guestBoard = guest.Board();
    ASSERT_FALSE(hostBoard.isEmpty());
    ASSERT_FALSE(guestBoard.isEmpty());
    ASSERT_TRUE(Drive(guest, 20, {Q("type"), Q("Connect To"), Q("Host's IP Address:"), Q("127.0.0.1")}));
    ASSERT_TRUE(Drive(guest, 20, {Q("type"), Q("Connect To"), Q(" Port:"), QString::number(relayPort)}));
    ASSERT_TRUE(Drive(guest, 20, {Q("press"), Q("Connect To"), Q("Connect")}));
    if (s.agreement != Agreement::Same) {
        ASSERT_TRUE(Drive(guest, 30, {Q("press"), Q("Preference Agreement"),
                                      s.agreement == Agreement::Accept ? Q("Accept") : Q("Counter")}));
    }
    ASSERT_TRUE(Drive(host, 30, {Q("press"), Q("Guest Acceptance"), Q("Accept")}));

    // What each scoresheet reads to a screen reader, watched from now on.
    QProcess watches[2];
    for (int i = 0; i < 2; ++i) {
        Copy& c = i == 0 ? host : guest;
        watches[i].start(Q("/usr/bin/python3"), {Q(TAVOLINE_DRIVE), QString::number(c.program.Pid()),
                                                 QString::number(testenv::Deadline(90000) / 1000 + 120), Q("watch")});
        ASSERT_TRUE(watches[i].waitForStarted());
    }
    // Both hand their side to the AutoPilot, each as soon as its menu lets it (not while it waits for the other).
    ASSERT_TRUE(Drive({{&host, {Q("autopilot")}}, {&guest, {Q("autopilot")}}}, 30));

    // Whole games, until each side has written the games down; the link must hold throughout.
    const bool played = Until(
        Q("whole games"),
        [&] { return !relay.Closed().isEmpty() || (host.Games().size() >= Games(s) && guest.Games().size() >= Games(s)); },
        testenv::Deadline(90000));
    ASSERT_TRUE(played) << host.Games().size() << " and " << guest.Games().size() << " games";
    ASSERT_EQ(relay.Closed().toStdString(), "") << "the link dropped";
    ASSERT_TRUE(host.program.Running());
    ASSERT_TRUE(guest.program.Running());

    // The same games from the two seats: each side's score is the other's opponent's.
    const QStringList hostGames = host.Games(), guestGames = guest.Games();
    const qsizetype both = std::min(hostGames.size(), guestGames.size());
    for (qsizetype i = 0; i < both; ++i) {
        const QStringList h = hostGames[i].split(QLatin1Char(' '));
        EXPECT_EQ((h[1] + QLatin1Char(' ') + h[0]).toStdString(), guestGames[i].toStdString()) << "game " << i + 1;
    }
    // The agreed rules travelled (the rule words), and every move went over.
    int moves = 0;
    for (const Packet& p : relay.Packets()) moves += p.code == QLatin1String("OR");
    EXPECT_GT(moves, 10 * Games(s));
    // The rounds both scoresheets read: the same rounds from the two seats.
    QStringList differs;
    SheetRounds sheets[2];
    for (int i = 0; i < 2; ++i) {
        watches[i].terminate();
        watches[i].waitForFinished(10000);
        sheets[i] = ReadRounds(QString::fromUtf8(watches[i].readAllStandardOutput()), &differs);
    }
    int roundsBoth = 0;
    for (auto it = sheets[0].cbegin(); it != sheets[0].cend(); ++it) {
        if (!sheets[1].contains(it.key())) continue;
        ++roundsBoth;
        const SheetRound& h = it.value();
        const SheetRound& g = sheets[1][it.key()];
        EXPECT_TRUE(h.own != g.own && h.points == g.points && h.made == g.made)
            << "game " << it.key().first << " round " << it.key().second << ": the host read " << (h.own ? "its own " : "the guest's ")
            << h.points << " " << h.made.toStdString() << ", the guest " << (g.own ? "its own " : "the host's ") << g.points
            << " " << g.made.toStdString();
    }
    EXPECT_EQ(differs.join(Q("; ")).toStdString(), "");
    EXPECT_GT(roundsBoth, 0) << "no round read on both scoresheets (" << sheets[0].size() << " and " << sheets[1].size() << ")";
    QStringList shown = Shown(relay.Packets(), true) + Shown(relay.Packets(), false);
    // What made the rounds, as the sheets read it: "undercut", "gin off", "doubled" (a gin shows in the moves).
    for (const SheetRounds& sheet : sheets)
        for (const SheetRound& r : sheet)
            for (const QString& made : r.made.split(Q(", "), Qt::SkipEmptyParts))
                if (made != QLatin1String("gin")) shown << made;
    shown.removeDuplicates();
    std::fprintf(stderr, "%s: %d and %d games, %d moves, %d rounds read on both sheets, shown: %s\n", s.name,
                 static_cast<int>(hostGames.size()), static_cast<int>(guestGames.size()), moves, roundsBoth,
                 qPrintable(shown.join(Q(", "))));
    if (const QString keep = qEnvironmentVariable("TAVOLINE_REAL_PACKETS"); !keep.isEmpty()) {
        QFile f(keep + QLatin1Char('/') + Q(s.name) + Q(".txt"));
        if (f.open(QIODevice::WriteOnly))
            for (const Packet& p : relay.Packets())
                f.write(((p.fromHost ? Q("H ") : Q("G ")) + p.code + QLatin1Char('=') + p.data + QLatin1Char('\n')).toLatin1());
    }
    for (const QString& kind : s.shows)
        EXPECT_TRUE(shown.contains(kind)) << kind.toStdString() << " not in " << shown.join(Q(", ")).toStdString();
    // Both sides play under the agreed rules: what they forbid never shows.
    for (const QString& kind : Forbidden(s.Agreed()))
        EXPECT_FALSE(shown.contains(kind)) << kind.toStdString() << " under the rule word " << s.Agreed();
    // The words that were offered: the host's, and the guest's counter-offer.
    QStringList offers;
    for (const Packet& p : relay.Packets())
        if (p.code == QLatin1String("PF") || p.code == QLatin1String("NG"))
            offers << (p.fromHost ? Q("host ") : Q("guest ")) + p.code + QLatin1Char(' ') + p.data.section(QLatin1Char('/'), 0, 0);
    EXPECT_TRUE(offers.contains(Q("host PF ") + QString::number(s.hostRules))) << offers.join(Q("; ")).toStdString();
    EXPECT_EQ(offers.contains(Q("guest NG ") + QString::number(s.guestRules)), s.agreement == Agreement::Counter)
        << offers.join(Q("; ")).toStdString();
    // No box waits on either side: no drop notice, no question nobody answers.
    for (Copy* c : {&host, &guest}) {
        QString windows;
        ASSERT_TRUE(Drive(*c, 5, {Q("windows")}, &windows));
        EXPECT_EQ(windows.trimmed().toStdString(), "Rev Orari by Velmorand Games") << (c == &host ? "host" : "guest");
    }

    // The guest leaves as a person does: the AutoPilot off, then Online > Disconnect. The host is told; both have
    // their offline game back, whose finished games never held the online ones.
    ASSERT_TRUE(Drive(guest, 30, {Q("menu"), Q("Online"), Q("AutoPilot Off")}));
    const auto left = [&] {
        return std::any_of(relay.Packets().begin(), relay.Packets().end(),
                           [](const Packet& p) { return !p.fromHost && p.code == QLatin1String("EX"); });
    };
    // The table may ask the player first (the up-card the host declined, the lead switched): answered as a person
    // answers it before the menu can be reached.
    ASSERT_TRUE(Until(Q("leaving guest"), [&] {
        if (left()) return true;
        (void)Drive(guest, 2, {Q("answer")});
        (void)Drive(guest, 2, {Q("menu"), Q("Online"), Q("Disconnect")});
        return left();
    }, testenv::Deadline(30000)));
    QString told;
    ASSERT_TRUE(Drive(host, 30, {Q("read"), Q(" - Offline")}, &told));
    EXPECT_TRUE(told.contains(Q("Your opponent has disconnected."))) << told.toStdString();
    ASSERT_TRUE(Drive(host, 30, {Q("press"), Q(" - Offline"), Q("OK")}));
    ASSERT_TRUE(Until(Q("offline games back"), [&] {
        return !relay.Closed().isEmpty() && host.Games().isEmpty() && guest.Games().isEmpty() && !host.Parked() &&
               !guest.Parked();
    }, testenv::Deadline())) << host.Games().size() << " and " << guest.Games().size() << " games, closed by "
                             << relay.Closed().toStdString() << ", parked copies left: " << host.Parked() << " and "
                             << guest.Parked();
    // The online games and rounds never went into the players' own scoreboards.
    EXPECT_EQ(host.Board().toStdString(), hostBoard.toStdString());
    EXPECT_EQ(guest.Board().toStdString(), guestBoard.toStdString());
    for (Copy* c : {&host, &guest}) {
        QString windows;
        ASSERT_TRUE(Drive(*c, 5, {Q("windows")}, &windows));
        EXPECT_EQ(windows.trimmed().toStdString(), "Rev Orari by Velmorand Games") << (c == &host ? "host" : "guest");
        EXPECT_TRUE(c->program.Running());
    }
}

// Seeds of the two copies' seed clock and the rule words of the online agreement, each variant at least once;
// the agreement by the same words, by the guest's accepting the host's, and by its counter-offer.
INSTANTIATE_TEST_SUITE_P(
    Seeds, RealPrograms,
    ::testing::Values(
        Session{"DefaultRules", "3.5", 0, 0, Agreement::Same, true, {Q("aces ace first"), Q("ace low"), Q("gin"), Q("knock"), Q("undercut")}},
        Session{"AceHigh", "5.5", ruleAceCanMeldHigh, 0, Agreement::Accept, false, {Q("ace high"), Q("ace low"), Q("gin"), Q("knock")}},
        Session{"Deal11", "4.5", ruleDeal11, 0, Agreement::Accept, true, {Q("aces ace first"), Q("gin"), Q("knock")}},
        Session{"NoStartChoice", "3.5", ruleNoStartChoice, ruleNoStartChoice, Agreement::Same, false, {Q("ace low"), Q("gin"), Q("knock")}},
        Session{"NoRediscardAceHighCounter", "2.5", ruleDoubleGin, ruleNoRediscard | ruleAceCanMeldHigh, Agreement::Counter, false, {Q("ace high"), Q("ace low"), Q("knock")}},
        Session{"SameRankOnly", "4.5", ruleSameRankMeldsOnly, 0, Agreement::Accept, false, {Q("gin"), Q("knock")}},
        Session{"RunsOnlyAceHigh", "1.5", ruleRunMeldsOnly | ruleAceCanMeldHigh, 0, Agreement::Accept, false, {Q("ace high"), Q("ace low"), Q("knock"), Q("undercut")}},
        Session{"Oklahoma", "1.5", ruleOklahoma, 0, Agreement::Accept, false, {Q("ace low"), Q("gin"), Q("knock"), Q("undercut")}},
        Session{"OklahomaAceGin", "1.5", ruleOklahoma | ruleOklaAceGin, 0, Agreement::Accept, false, {Q("ace low"), Q("gin"), Q("knock"), Q("undercut")}},
        Session{"DoubleGin", "2.5", ruleDoubleGin, ruleDoubleGin, Agreement::Same, false, {Q("ace low"), Q("gin"), Q("knock")}},
        Session{"VantryGin", "4.5", ruleVantryGin, 0, Agreement::Accept, false, {Q("ace low"), Q("gin"), Q("knock"), Q("undercut")}},
        Session{"Hollywood", "3.5", ruleHollywoodScoring, 0, Agreement::Accept, false, {Q("ace low"), Q("gin"), Q("knock"), Q("undercut")}},
        Session{"HollywoodDoubling", "3.5", ruleHollywoodScoring | ruleHollywoodDoubling, 0, Agreement::Accept, false, {Q("ace low"), Q("gin"), Q("knock"), Q("undercut"), Q("doubled")}},
        Session{"Series", "5.5", ruleSeriesScoring, 0, Agreement::Accept, false, {Q("ace low"), Q("gin"), Q("knock"), Q("undercut")}},
        Session{"MustGin", "1.5", ruleMustGin, 0, Agreement::Accept, false, {Q("ace low"), Q("gin")}},
        Session{"LayoffOnGinAceHigh", "3.5", ruleLayoffOnGin | ruleAceCanMeldHigh, 0, Agreement::Accept, false, {Q("ace high"), Q("ace low"), Q("gin"), Q("knock")}},
        Session{"ExtraBoxes", "2.5", ruleExtraBoxes, 0, Agreement::Accept, false, {Q("ace low"), Q("gin"), Q("knock")}},
        Session{"GinOffBoxes", "4.5", ruleExtraBoxes | ruleGinOffBoxes, 0, Agreement::Accept, false, {Q("ace low"), Q("gin"), Q("knock"), Q("undercut")}},
        Session{"TwoClubs", "3.5", ruleTwoClubs, 0, Agreement::Accept, false, {Q("ace low"), Q("gin"), Q("knock"), Q("undercut")}},
        Session{"DoubleSpadeAceHigh", "5.5", ruleDoubleSpade | ruleAceCanMeldHigh, 0, Agreement::Accept, false, {Q("ace high"), Q("ace low"), Q("gin"), Q("knock"), Q("doubled")}}),
    [](const ::testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });
