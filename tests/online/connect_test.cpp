// Connecting as host and guest and agreeing the rules: this test's process is the guest; the host is a second
// game process (this program again, one test of it by filter) listening on a free port.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

#include "forum_fixture.h"
#include "online/onlinesettingsstate.h"
#include "online/connect.h"
#include "online/link.h"
#include "online/linkpacket.h"
#include "online/linksocket.h"
#include "online/online.h"
#include "online/onlineprefs.h"
#include "online/prefneg.h"
#include "platform/errors.h"
#include "support/childprogram.h"
#include "platform/savefile.h"
#include "rawpeer.h"
#include "shell/general.h"
#include "support/test_env.h"

namespace {
QString Marker(const QString& name) { return testenv::Home() + "/host-" + name; }

bool AwaitMarker(const QString& name, qint64 ms = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(Marker(name)) && clock.elapsed() < ms) SleepInEvents(10);
    return QFile::exists(Marker(name));
}

QString ReadMarker(const QString& name) {
    QFile f(Marker(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void SetMarker(const QString& name, const QString& text = QStringLiteral("x")) {
    ASSERT_TRUE(WriteFileWhole(Marker(name), text.toUtf8()));
}

bool Pump(const std::function<bool()>& done, qint64 ms = 20000) { return RawPeer::Pump(done, ms); }

const MessageRequest* Titled(const std::vector<MessageRequest>& boxes, const QString& title) {
    for (const auto& b : boxes)
        if (b.title == title) return &b;
    return nullptr;
}
}  // namespace

// The host's process, started by the tests below; skipped when run on its own. It hosts with Direct Host on
// the port given, with the rule word given, answers the guest's acceptance box as told (1 Disconnect,
// 2 Decline, 3 Accept) and writes what it saw into markers of the shared home.
TEST(ConnectHost, HostsOneGuest) {
    if (qEnvironmentVariableIsEmpty("TAVOLINE_CONNECT_HOST")) GTEST_SKIP() << "run by the tests of DirectConnect";
    onlineSettings.OnlineIPPort = qEnvironmentVariableIntValue("TAVOLINE_CONNECT_HOST");
    onlineSettings.OnlineName = "Hostess";
    onlineSettings.OnlineMinDialog = true;  // the first deal starts without waiting in a box for the guest
    onlinePrefs.SavedOnlinePrefs = qEnvironmentVariableIntValue("TAVOLINE_CONNECT_WORD");
    const int answer = qEnvironmentVariableIntValue("TAVOLINE_CONNECT_ANSWER");
    std::vector<MessageRequest> boxes;
    // What this side holds once the game is on, written at the first box of the game (the game then goes on
    // inside its own waits) or when the wait below ends.
    const auto noteAgreed = [] {
        if (!onlineLink.OnlineGame || QFile::exists(Marker("agreed"))) return;
        SetMarker("agreed", QString::number(onlineLink.AgreedRuleMask) + " " + onlineLink.PeerOnlineName + " " +
                                forum.PeerAddress + (onlineLink.Hosting ? " hosting" : ""));
    };
    SetMessageResponder([&](const MessageRequest& r) {
        boxes.push_back(r);
        noteAgreed();
        if (r.title.endsWith(" Guest (Direct)")) return 2;  // OK: listen
        if (r.title.endsWith(" - Guest Acceptance")) {
            SetMarker("acceptance", r.text);
            return answer;
        }
        return 1;
    });
    ClickOnlineDirectConnect();
    ASSERT_TRUE(onlineLink.Hosting);
    ASSERT_EQ(GameSocket().State(), sckListening);
    SetMarker("listening");
    if (answer == 0) {
        // The guest leaves at the agreement: this copy goes on waiting, with no word of a disconnection.
        ASSERT_TRUE(Pump([] { return onlinePrefs.HostRuleMask != 0 && GameSocket().State() == sckListening; }));
        EXPECT_TRUE(onlineLink.Hosting);
        EXPECT_EQ(onlineLink.OnlineSide, 1);
        EXPECT_EQ(Titled(boxes, "Rev Orari - Offline"), nullptr);
        SetMarker("waiting");
        AwaitMarker("done");
        return;
    }
    ASSERT_TRUE(Pump([&] { return Titled(boxes, "Rev Orari - Guest Acceptance") != nullptr; }));
    if (answer == 3) {
        const bool online = Pump([&] {
            noteAgreed();
            return QFile::exists(Marker("agreed"));
        });
        for (const auto& b : boxes)
            if (!online) ADD_FAILURE() << "box: " << b.title.toStdString() << ": " << b.text.toStdString();
        ASSERT_TRUE(online);
        // The guest's end stays until the guest has looked.
        AwaitMarker("done");
    } else if (answer == 2) {
        // Declined: waiting as host again, listening on the same port.
        ASSERT_TRUE(Pump([] { return GameSocket().State() == sckListening; }));
        EXPECT_TRUE(onlineLink.Hosting);
        EXPECT_EQ(onlineLink.OnlineSide, 1);
        EXPECT_NE(Titled(boxes, "Waiting As Host"), nullptr);
        SetMarker("declined");
        AwaitMarker("done");
    } else {
        EXPECT_FALSE(onlineLink.Hosting);
        SetMarker("disconnected");
    }
    EXPECT_EQ(DeliveredErrorCount(), 0);
}

// The guest hosts a child process: what a test of it sets up.
class DirectConnect : public ForumFixture {
protected:
    void SetUp() override {
        ForumFixture::SetUp();
        port = testports::FreePort(true);
        ASSERT_GT(port, 0);
        onlineSettings.OnlineName = "Visitor";
        onlineSettings.OnlineMinDialog = true;
        onlineSettings.OnlineIPPort = port;
        SetMessageResponder([this](const MessageRequest& r) {
            boxes.push_back(r);
            if (r.title.endsWith("Preference Agreement")) {
                const int a = agreement.empty() ? (r.captions[3].isEmpty() ? 3 : 4) : TakeAgreement();
                // Adjust: the box, once closed, shows the online preferences form, as the real box does.
                if (a == 2) ShowPrefNeg(pnAgreement);
                return a;
            }
            return 1;
        });
    }
    void TearDown() override {
        // The guest leaves first: the host's game, waiting for the guest's move, ends with it.
        IPClose();
        SetMarker("done");
        if (host.Running()) {
            EXPECT_TRUE(host.EndsInOrder(0, testenv::Deadline(20000)));
        }
        IPClose();
        ForumFixture::TearDown();
    }
    int TakeAgreement() {
        const int a = agreement.front();
        agreement.erase(agreement.begin());
        return a;
    }
    void StartHost(int word, int answer) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TAVOLINE_CONNECT_HOST", QString::number(port));
        env.insert("TAVOLINE_CONNECT_WORD", QString::number(word));
        env.insert("TAVOLINE_CONNECT_ANSWER", QString::number(answer));
        env.insert(testenv::kChildHomeVariable, testenv::Home());
        host.SetEnvironment(env);
        host.ForwardOutput();
        ASSERT_TRUE(host.Start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ConnectHost.HostsOneGuest"}));
        ASSERT_TRUE(AwaitMarker("listening"));
    }
    // The Direct Guest command: the window in its direct mode, the address and port typed, Connect pressed.
    void ConnectTo(const QString& address) {
        SetModalResponder([&](QDialog& form) {
            if (!qobject_cast<CommForm*>(&form)) {
                if (prefNeg) prefNeg(form);
                return;
            }
            auto* ip = form.findChild<QLineEdit*>("HostingIP");
            auto* portBox = form.findChild<QLineEdit*>("HostingPort");
            ASSERT_TRUE(ip && portBox);
            EXPECT_EQ(portBox->text(), QString::number(port));
            ip->setText(address);
            HostingIP_KeyUp();
            form.findChild<QPushButton*>("Request")->click();
        });
        ClickOnlineDirectGuest();
        SetModalResponder([&](QDialog& form) {
            if (prefNeg) prefNeg(form);
        });
    }
    // Answers the online preferences form.
    std::function<void(QDialog&)> prefNeg;
    int port = 0;
    fx::ChildProgram host;
    std::vector<int> agreement;  // the answers to the guest's agreement boxes, in order; then Accept
};

TEST_F(DirectConnect, ByNameWithTheSameRules) {
    onlinePrefs.SavedOnlinePrefs = ruleDeal11 | ruleDoubleGin;
    StartHost(ruleDeal11 | ruleDoubleGin, 3);
    ConnectTo("localhost");
    ASSERT_TRUE(Pump([] { return onlineLink.OnlineGame; }));
    EXPECT_EQ(onlineLink.OnlineSide, 2);
    EXPECT_TRUE(onlineLink.HandshakeDone);
    EXPECT_EQ(Titled(boxes, "Rev Orari - Guest Preference Agreement"), nullptr);
    EXPECT_EQ(onlineLink.AgreedRuleMask, ruleDeal11 | ruleDoubleGin);
    EXPECT_EQ(onlineLink.PeerOnlineName, "Hostess");
    EXPECT_EQ(forum.PeerAddress, "127.0.0.1");
    ASSERT_TRUE(AwaitMarker("agreed"));
    EXPECT_EQ(ReadMarker("agreed"), QString::number(ruleDeal11 | ruleDoubleGin) + " Visitor 127.0.0.1");
    const QString acceptance = ReadMarker("acceptance");
    EXPECT_TRUE(acceptance.startsWith("Your online invitation has been accepted.\r\n\r\nYour opponent is \"Visitor\""));
    // The host asked for minimal dialogs: no "Select:" block, the same three buttons.
    EXPECT_FALSE(acceptance.contains("Select:"));
    EXPECT_EQ(DeliveredErrorCount(), 0);
}

TEST_F(DirectConnect, ByAddressAcceptingTheHostsRules) {
    onlinePrefs.SavedOnlinePrefs = ruleDeal11 | ruleOklaAceGin;
    StartHost(ruleDeal11 | ruleDoubleSpade, 3);
    ConnectTo("127.0.0.1");
    ASSERT_TRUE(Pump([] { return onlineLink.OnlineGame; }));
    const MessageRequest* box = Titled(boxes, "Rev Orari - Guest Preference Agreement");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, "The Host has different online preferences.\r\n\r\nIf you accept, the game will be played as "
                         "follows:\r\n     Disabled: + Ace Must Gin\r\n     Enabled: Double Scoring When Spade");
    EXPECT_EQ(box->captions, (QStringList{"Disconnect", "Adjust", "Counter", "Accept"}));
    EXPECT_EQ(box->defaultButton, 4);
    EXPECT_EQ(onlineLink.AgreedRuleMask, ruleDeal11 | ruleDoubleSpade);
    ASSERT_TRUE(AwaitMarker("agreed"));
    EXPECT_TRUE(ReadMarker("agreed").startsWith(QString::number(ruleDeal11 | ruleDoubleSpade) + " "));
    // The host heard of no conditions.
    EXPECT_FALSE(ReadMarker("acceptance").contains("contingent"));
}

TEST_F(DirectConnect, CounterProposalBecomesTheRules) {
    onlinePrefs.SavedOnlinePrefs = ruleMustGin;
    StartHost(ruleHollywoodScoring, 3);
    agreement = {3};  // Counter
    ConnectTo("localhost");
    ASSERT_TRUE(Pump([] { return onlineLink.OnlineGame; }));
    EXPECT_EQ(onlineLink.AgreedRuleMask, ruleMustGin);
    ASSERT_TRUE(AwaitMarker("agreed"));
    EXPECT_TRUE(ReadMarker("agreed").startsWith(QString::number(ruleMustGin) + " "));
    const QString acceptance = ReadMarker("acceptance");
    EXPECT_TRUE(acceptance.contains("\r\n\r\nAcceptance is contingent upon your agreement\r\nto the following preference "
                                    "changes:\r\n     Disabled: Hollywood Scoring\r\n     Enabled: Must Gin"))
        << acceptance.toStdString();
}

TEST_F(DirectConnect, AdjustingUntilTheyAgree) {
    onlinePrefs.SavedOnlinePrefs = ruleRunMeldsOnly;
    StartHost(ruleNoRediscard, 3);
    // Adjust: the online preferences form makes the guest's word the host's; then the agreement box.
    agreement = {2, 3};
    // On the online preferences form the player ticks the host's choice instead of its own, and presses OK.
    int forms = 0;
    prefNeg = [&](QDialog& form) {
        ++forms;
        form.findChild<QCheckBox*>("Check2_6")->setChecked(false);
        form.findChild<QCheckBox*>("Check2_3")->setChecked(true);
        form.findChild<QPushButton*>("OKButt")->click();
    };
    ConnectTo("localhost");
    ASSERT_TRUE(Pump([] { return onlineLink.OnlineGame; }));
    const MessageRequest* agree = Titled(boxes, "Rev Orari - Preference Agreement");
    ASSERT_NE(agree, nullptr);
    EXPECT_EQ(agree->text, "Preferences agree.");
    EXPECT_EQ(agree->captions, (QStringList{"Disconnect", "Adjust", "Accept", ""}));
    EXPECT_EQ(onlineLink.AgreedRuleMask, ruleNoRediscard);
    EXPECT_EQ(onlinePrefs.PrefNegMode, 1);
    EXPECT_EQ(forms, 1);
    SetModalResponder({});
    ASSERT_TRUE(AwaitMarker("agreed"));
}

TEST_F(DirectConnect, HostDeclines) {
    StartHost(0, 2);
    ConnectTo("localhost");
    // The host's "DE" ends the guest's link (its notice belongs to the end of the link).
    ASSERT_TRUE(Pump([] { return onlineLink.disconnects > 0 && GameSocket().State() == sckClosed; }));
    EXPECT_FALSE(onlineLink.OnlineGame);
    EXPECT_FALSE(onlineLink.HandshakeDone);
    // The decline is read before the host's close: no word that the opponent disconnected.
    for (const auto& b : boxes) EXPECT_FALSE(b.text.startsWith("Your opponent has disconnected.")) << b.text.toStdString();
    ASSERT_TRUE(AwaitMarker("declined"));
}

TEST_F(DirectConnect, GuestLeavesAtTheAgreement) {
    onlinePrefs.SavedOnlinePrefs = ruleDeal11;
    StartHost(0, 0);
    agreement = {1};  // Disconnect
    ConnectTo("localhost");
    ASSERT_TRUE(Pump([] { return GameSocket().State() == sckClosed; }));
    EXPECT_EQ(onlinePrefs.GuestAgreement, -1);
    EXPECT_FALSE(onlineLink.OnlineGame);
    // The host never saw a guest to accept; it listens on.
    ASSERT_TRUE(AwaitMarker("waiting"));
    EXPECT_FALSE(QFile::exists(Marker("acceptance")));
}

// ---- Failures of connecting, in this process alone ----

class GuestFailure : public ForumFixture {
protected:
    void SetUp() override {
        ForumFixture::SetUp();
        SetMessageResponder([this](const MessageRequest& r) {
            boxes.push_back(r);
            return r.title == "Connection Timed Out" && ++timeouts == 1 ? 1 : 2;  // Wait once, then OK
        });
    }
    void Connect(const QString& address, int port) {
        CommFormSetup(1);
        commForm.CommFormActive = true;
        commForm.GuestConnectMode = 1;
        ConnectAsGuest(address, QString::number(port));
    }
    int timeouts = 0;
};

TEST_F(GuestFailure, RefusedConnection) {
    const int port = testports::FreePort(true);  // nothing listens there
    Connect("127.0.0.1", port);
    std::vector<QString> texts;
    for (const auto& b : boxes)
        if (b.title == "Connection Timed Out") texts.push_back(b.text);
    // Wait brings the box back at once, the refusal still standing.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "127.0.0.1 is not responding.");
    EXPECT_EQ(texts[1], "127.0.0.1 is still not responding.");
    EXPECT_EQ(boxes[0].captions, (QStringList{"Wait", "OK", "", ""}));
    EXPECT_EQ(boxes[0].defaultButton, 2);
    EXPECT_EQ(CommFormWindow(), nullptr);
    EXPECT_EQ(GameSocket().State(), sckClosed);
    EXPECT_EQ(DeliveredErrorCount(), 0);
}

TEST_F(GuestFailure, OwnPortInUse) {
    const int port = testports::FreePort(true);
    QTcpServer hold;
    ASSERT_TRUE(hold.listen(QHostAddress::Any, static_cast<quint16>(port + 1)));
    Connect("localhost", port);
    const MessageRequest* box = Titled(boxes, "Cannot Open Port");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, QString("IP Port %1 is reported as being in use.").arg(port + 1));
    EXPECT_EQ(CommFormWindow(), nullptr);
    EXPECT_EQ(onlineLink.OnlineSide, 0);
}

TEST_F(GuestFailure, NamesThatAreNoHost) {
    for (const char* address : {"", "no-such-host.invalid", "1.2.3.4.5"}) {
        boxes.clear();
        Connect(address, 54001);
        ASSERT_EQ(boxes.size(), 1u) << address;
        EXPECT_EQ(boxes[0].text, "The IP address is not valid.");
        EXPECT_EQ(boxes[0].title, "Invalid IP Address");
        EXPECT_EQ(GameSocket().State(), sckClosed);
    }
}

// A host beyond this machine needs a network to reach it by: without one the guest is told and nothing is tried;
// the loopback needs none. The check is answered here in place of the machine's interfaces.
TEST_F(GuestFailure, NoNetworkForAHostBeyondThisMachine) {
    int asked = 0;
    connection.InternetCheck = [&] {
        ++asked;
        return false;
    };
    Connect("192.0.2.99", 54001);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot connect to the Internet.");
    EXPECT_EQ(boxes[0].title, "Connection Failure");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(CommFormWindow(), nullptr);
    EXPECT_EQ(GameSocket().State(), sckClosed);
    EXPECT_NE(onlineLink.OnlineSide, 2);
    boxes.clear();
    Connect("localhost", testports::FreePort(true));
    EXPECT_EQ(Titled(boxes, "Connection Failure"), nullptr);
    EXPECT_NE(Titled(boxes, "Connection Timed Out"), nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(DeliveredErrorCount(), 0);
}

// ---- Hosting, in this process ----

class Hosting : public ForumFixture {
protected:
    void SetUp() override {
        ForumFixture::SetUp();
        SetMsClock([this] { return now; });
        port = testports::FreePort(true);
        onlineSettings.OnlineIPPort = port;
        SetMessageResponder([this](const MessageRequest& r) {
            boxes.push_back(r);
            return r.title.endsWith("Guest (Direct)") ? hostAnswer : 1;
        });
    }
    void TearDown() override {
        IPClose();
        RunHostWaitingTimer(false);
        onlineLink.Hosting = false;
        SetMsClock({});
        ForumFixture::TearDown();
    }
    qint64 now = 1000;
    int port = 0;
    int hostAnswer = 2;
};

TEST_F(Hosting, TheWaitingBoxAndWithdraw) {
    addresses.LocalAddressStandIn = "192.0.2.7";
    hostAnswer = 1;  // Withdraw
    ClickOnlineDirectConnect();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Wait For Rev Orari Guest (Direct)");
    EXPECT_EQ(boxes[0].text, QString("You will be listening to...\r\nPort: %1\r\nIP Address: 192.0.2.7\r\n\r\n"
                                     "Press \"OK\" and you will be notified \r\n when your guest joins you.\r\n\r\n"
                                     "NOTE: You must press \"OK\" before\r\nyour guest attempts to connect.")
                                 .arg(port));
    EXPECT_EQ(boxes[0].captions, (QStringList{"Withdraw", "OK", "", ""}));
    EXPECT_EQ(boxes[0].defaultButton, 2);
    EXPECT_FALSE(onlineLink.Hosting);
    EXPECT_EQ(GameSocket().State(), sckClosed);
    EXPECT_EQ(connection.OwnLinkIdentity, WS_GetLocalHostName() + QString(" (192.0.2.7:%1)").arg(port));
}

TEST_F(Hosting, PortInUse) {
    QTcpServer hold;
    ASSERT_TRUE(hold.listen(QHostAddress::Any, static_cast<quint16>(port)));
    ClickOnlineDirectConnect();
    EXPECT_FALSE(onlineLink.Hosting);
    EXPECT_EQ(GameSocket().State(), sckClosed);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].title, "Initialization Failed");
}

TEST_F(Hosting, TheTimerListensAgainAndBlinks) {
    ClickOnlineDirectConnect();
    ASSERT_TRUE(onlineLink.Hosting);
    ASSERT_EQ(GameSocket().State(), sckListening);
    EXPECT_EQ(onlineLink.HostWaitingTag, 1);
    // Less than a second of the program's clock: no tick.
    now += 900;
    PassEvents(80);
    SleepInEvents(80);
    EXPECT_EQ(onlineLink.HostWaitingTag, 1);
    // The listening socket is lost: the next tick listens again silently and the button blinks.
    GameSocket().Close();
    now += 200;
    ASSERT_TRUE(Pump([] { return onlineLink.HostWaitingTag == -1; }, 3000));
    EXPECT_EQ(GameSocket().State(), sckListening);
    EXPECT_EQ(GameSocket().LocalPort(), port);
    EXPECT_EQ(onlineLink.OnlineSide, 1);
    EXPECT_EQ(boxes.size(), 1u);
    now += 1000;
    ASSERT_TRUE(Pump([] { return onlineLink.HostWaitingTag == 1; }, 3000));
    // Lost again while another program took the port: told once, no longer hosting.
    GameSocket().Close();
    QTcpServer thief;
    ASSERT_TRUE(thief.listen(QHostAddress::Any, static_cast<quint16>(port)));
    now += 1000;
    ASSERT_TRUE(Pump([] { return !onlineLink.Hosting; }, 3000));
    const MessageRequest* box = Titled(boxes, "Can No Longer Listen.");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, "A port error has occured.\r\n\r\nYou are no longer connected.");
    now += 5000;
    PassEvents(80);
    EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(), [](const auto& b) { return b.title == "Can No Longer Listen."; }), 1);
}

TEST_F(Hosting, ASecondGuestIsRefused) {
    ClickOnlineDirectConnect();
    ASSERT_EQ(GameSocket().State(), sckListening);
    QTcpSocket first, second;
    first.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    ASSERT_TRUE(Pump([&] { return GameSocket().State() == sckConnected; }, 5000));
    second.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    EXPECT_TRUE(Pump([&] { return second.state() == QAbstractSocket::UnconnectedState; }, 3000));
    EXPECT_EQ(GameSocket().RemoteHost(), "127.0.0.1");
}

// A rule word a peer sends must be one the game knows.
TEST(RuleWordFromPeer, OutOfRangeIsAProtocolFault) {
    EXPECT_TRUE(PeerDataFault("PF", "524287").isEmpty());
    EXPECT_TRUE(PeerDataFault("NG", "5/host (1.2.3.4)name").isEmpty());
    for (const char* bad : {"524288", "-1", "x", "", "99999999"}) EXPECT_FALSE(PeerDataFault("PF", bad).isEmpty()) << bad;
    EXPECT_FALSE(PeerDataFault("NG", "5").isEmpty());
    EXPECT_FALSE(PeerDataFault("NG", "600000/x").isEmpty());
}

TEST(PeerText, OnlyPrintableAndBounded) {
    EXPECT_EQ(PeerDisplayText(QString("Bob\tby\x01the sea")), "Bobbythe sea");
    EXPECT_EQ(PeerDisplayText(QString(100, 'a')).size(), 40);
    EXPECT_EQ(LinkSafeText(QString::fromUtf8("Zoë ~K2 名")), QString::fromUtf8("Zoë ?K2 ?"));
}
