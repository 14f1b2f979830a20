// Every way a link ends: this side leaving (at once, or once the running action ends), the peer leaving in its
// own words, the socket failing, a drop while a box is open, the end of the session and of the program; the
// other side is told once and the player is told once.
#include <gtest/gtest.h>

#include <csignal>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "game/gamestate.h"
#include "game/moves/tableinputstate.h"
#include "game/scoring/playersstate.h"
#include "game/session.h"
#include "online/forum.h"
#include "online/forumstate.h"
#include "online/online.h"
#include "platform/errors.h"
#include "prefs/prefsstate.h"
#include "rawpeer.h"
#include "shell/dialog.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/selectors.h"
#include "shell/shutdown.h"

namespace {
QString Q(const char* s) { return QString::fromLatin1(s); }

// The responder in SetUp records a box as its title, a colon with a space, and its text, so the
// expected strings here have that same form. A changed separator there breaks each comparison with
// this constant.
const QString kGone = Q("Rev Orari - Offline: Your opponent has disconnected.\r\n\r\nYou are no longer online.");
// What the wrapped restore records when called with mode 3 and selector 803, both written as
// decimal numbers with a comma and a space between them.
const QString kRestore = Q("3, 803");

// Replaces the two places where a drop becomes visible to the player, the restore of the parked
// game and the message box, by recorders. A test then compares whole lists, so a second notice or
// a second restore fails it just as a missing one does.
struct Drop : ::testing::Test {
    void SetUp() override {
        players.PlayerName = Q("Player");
        // The rules' restore of the parked game, as it is called.
        onlineRules.offlineGameState = [this, real = onlineRules.offlineGameState](int mode, int selector) {
            // The call is noted before it is passed on. The earlier function is captured by value,
            // so the wrapper still runs the real restore after taking its place, and an empty one
            // is skipped.
            restores << QString::number(mode) + Q(", ") + QString::number(selector);
            if (real) real(mode, selector);
        };
        // Stands in for the box on screen: no window opens, and each box is answered with 1 as
        // soon as the hook, if there is one, has run.
        SetMessageResponder([this](const MessageRequest& r) {
            boxes << r.title + Q(": ") + r.text;
            // The hook is emptied before it runs. A notice that opens inside it, or after the
            // first box has closed, therefore doesn't start it a second time.
            if (during) std::exchange(during, {})();
            return 1;
        });
    }
    // Spins the event loop a while, the link served.
    static void Settle() {
        // A fixed number of passes, with no condition to wait for. That suits checks that nothing
        // more happens; where something must happen, the tests use RawPeer::Pump with a condition.
        for (int i = 0; i < 40; ++i) {
            PassEvents(1);
            ServiceLinkSocket();
        }
    }
    // The packets of the code the peer got.
    static int Sent(const RawPeer& peer, const char* code) {
        // Counts log entries that contain the code between a percent sign and an equals sign:
        // "~K2/1%EX=OK" counts for EX. A packet without the percent sign isn't counted.
        return static_cast<int>(peer.log.filter(Q("%") + Q(code) + Q("=")).size());
    }
    // Watches the peer's own end of the connection rather than GameSocket, because the log can be
    // compared only after the last packet and the close have crossed over.
    static bool PeerClosed(const RawPeer& peer) {
        return RawPeer::Pump([&] { return peer.socket->state() == QAbstractSocket::UnconnectedState; });
    }
    // The state that a completed drop must leave, whichever way it came. The disconnects counter
    // is checked by the tests themselves, as it tells how often the link was torn down and not
    // merely that it is down.
    static void ExpectOffline() {
        EXPECT_FALSE(onlineLink.OnlineGame);
        EXPECT_EQ(GameSocket().State(), sckClosed);
        EXPECT_FALSE(onlineLink.LinkDropped);
        EXPECT_EQ(onlineLink.DropPending, 0);
        EXPECT_EQ(onlineLink.LinkCloseState, -998);
    }
    QStringList boxes;
    QStringList restores;          // the calls of the restore of the parked game
    std::function<void()> during;  // runs inside the next box
};
}  // namespace

TEST_F(Drop, LeavingWhenNothingRunsTellsThePeerOnceAndGivesTheOfflineGameBack) {
    for (bool notice : {true, false}) {
        RawPeer peer(4);
        peer.AnswerLevel4();
        boxes.clear();
        restores.clear();
        IPLinkPrepareDrop(notice);
        ASSERT_TRUE(PeerClosed(peer)) << notice;
        EXPECT_EQ(peer.log, QStringList{Q("~K2/1%EX=OK")}) << notice;
        ExpectOffline();
        EXPECT_EQ(restores, QStringList{kRestore});
        EXPECT_TRUE(boxes.isEmpty()) << "the restore tells of itself: no second notice";
        // The counter isn't reset between the two passes, so it reads 1 after the first and 2
        // after the second: one tear-down for each.
        EXPECT_EQ(onlineLink.disconnects, notice ? 1 : 2);
    }
    EXPECT_TRUE(UnhandledErrors().empty());
}

// With no game parked there is no restore to tell the player anything, so here the drop has to
// show its own notice. The forum is a local folder, which lets the test see the announcement go.
TEST_F(Drop, LeavingWhileOnlyHostingStopsTheHostAndWithdrawsTheAnnouncement) {
    QTemporaryDir folder;
    forum.ForumEndpoint = folder.path();
    forum.OwnHostFile = Q("10d0d0d2c54001XBeta.tvh");
    // Both the host file and its backup are created, since the withdrawal must remove the two of
    // them: the folder has to be empty afterwards.
    for (const QString& name : {forum.OwnHostFile, FTPBackupName(forum.OwnHostFile)}) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(IPListen(0));
    onlineLink.Hosting = true;
    onlineLink.HostWaitingTimerEnabled = true;
    IPLinkPrepareDrop(true);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(onlineLink.Hosting);
    EXPECT_FALSE(onlineLink.HostWaitingTimerEnabled);
    EXPECT_EQ(GameSocket().State(), sckClosed);
    EXPECT_TRUE(restores.isEmpty()) << "nothing was parked";
    EXPECT_EQ(boxes, QStringList{Q("Rev Orari - Offline: You are no longer online.")});
    // The forum state is global and still points to the temporary folder, which is deleted when
    // this test returns.
    forum = {};
}

TEST_F(Drop, ADisconnectDuringThePlayersActionWaitsForTheActionsEnd) {
    // The action ends its wait for the peer (whose poll completes the drop) or ends without one.
    for (bool poll : {true, false}) {
        RawPeer peer(4);
        peer.AnswerLevel4();
        restores.clear();
        // Reset in each pass, so that the check at the end expects 1 both times.
        onlineLink.disconnects = 0;
        tableInput.MouseInhibited = true;
        // Together with the inhibited mouse this makes the drop wait. With psOpponentsTurn in its
        // place the same call tears the link down at once, as the next test shows.
        game.PlayStatus = psHoldsExtra;
        // All three start as false, so finding them true further down proves that the pending drop
        // set them.
        prefs.QuickDisplay = prefs.NoAnimation = prefs.QuickDeal = false;
        IPLinkPrepareDrop(true);
        Settle();
        EXPECT_TRUE(peer.log.isEmpty()) << "nothing goes while the action runs";
        // A pending drop of 1 is this side's own wish to leave. A failed socket during an action
        // leaves 2 here instead, see TheSocketFailingIsToldOnceWhetherIdleOrBusy.
        EXPECT_EQ(onlineLink.DropPending, 1);
        EXPECT_EQ(GameSocket().State(), sckConnected);
        EXPECT_TRUE(prefs.QuickDisplay && prefs.NoAnimation && prefs.QuickDeal) << "the action hurries";
        if (poll) {
            int passes = 0;
            while (!DoIPActionsAndDropPending()) ASSERT_LT(++passes, 1000);
            // The very first poll must already report the end of the wait. The bound in the loop
            // only keeps a failure from hanging the test.
            EXPECT_EQ(passes, 0);
            EXPECT_FALSE(tableInput.MouseInhibited);
        }
        // In the polling pass the drop is already complete by now, so this call must not tear down
        // or restore again. In the other pass it is what completes the drop.
        ClearMustWait();  // the action's end
        ASSERT_TRUE(PeerClosed(peer));
        EXPECT_EQ(peer.log, QStringList{Q("~K2/1%EX=OK")}) << poll;
        ExpectOffline();
        EXPECT_EQ(restores, QStringList{kRestore});
        EXPECT_EQ(onlineLink.disconnects, 1);
    }
}

TEST_F(Drop, ADisconnectDuringTheOpponentsTurnTearsDownAtOnce) {
    RawPeer peer(4);
    peer.AnswerLevel4();
    // The mouse is inhibited here as well, so the play status alone makes the difference to the
    // test before.
    tableInput.MouseInhibited = true;
    game.PlayStatus = psOpponentsTurn;
    IPLinkPrepareDrop(true);
    ASSERT_TRUE(PeerClosed(peer));
    EXPECT_EQ(Sent(peer, "EX"), 1);
    ExpectOffline();
    // The turn's wait for the peer's move ends at once.
    EXPECT_TRUE(DoIPActionsAndDropPending());
}

TEST_F(Drop, LeavingAPeerThatStoppedAnsweringWaitsOnNoReceipt) {
    qint64 now = 0;
    // The clock moves on by one at each reading, so a wait measured with it runs out after a
    // number of readings and not after real time. A wait for the missing receipt would thus end
    // quickly, and a box it led to would show up in the list.
    SetMsClock([&now] { return ++now; });
    RawPeer peer(4);
    peer.AnswerLevel4();
    // The last move went and its receipt never came.
    onlineLink.OutPacketSeq = 3;
    onlineLink.AwaitingReceipt = true;
    IPLinkPrepareDrop(true);
    ASSERT_TRUE(PeerClosed(peer));
    // The packet number follows OutPacketSeq: it was set to 3, so the exit goes out as number 4.
    // In the other tests nothing was sent before, and the exit is number 1.
    EXPECT_EQ(peer.log, QStringList{Q("~K2/4%EX=OK")});
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(Q(" | "));
    ExpectOffline();
    SetMsClock({});
}

TEST_F(Drop, ADropInsideAGameActionCompletesOnlyAsTheOutermostActionEnds) {
    // However the drop comes, neither the polls of the action's waits, nor the end of an inner action (the
    // opponent's turn inside the player's discard), nor the close of a box under way complete it: the game in play
    // stays as it is until the outermost action is over, and only then is the offline game put back.
    enum Trigger { kOwn, kOwnInTheOpponentsTurn, kPeersExit, kSocketFails, kUnderABox };
    // Indexed by the Trigger value, so the order must match the enum.
    const char* const names[] = {"own", "own in the opponent's turn", "peer's EX", "socket fails", "under a box"};
    for (Trigger how : {kOwn, kOwnInTheOpponentsTurn, kPeersExit, kSocketFails, kUnderABox}) {
        RawPeer peer(4);
        peer.AnswerLevel4();
        boxes.clear();
        restores.clear();
        onlineLink.disconnects = 0;
        game.PlayStatus = how == kOwnInTheOpponentsTurn ? psOpponentsTurn : psHoldsExtra;
        {
            // The two nested scopes are the point of the test: the inner action ends first, and
            // the drop may complete only when this outer object is destroyed at the closing brace.
            GameAction discard;
            tableInput.MouseInhibited = true;
            {
                GameAction opponentsTurn;
                const auto drop = [&] {
                    if (how == kOwn || how == kOwnInTheOpponentsTurn) {
                        IPLinkPrepareDrop(true);
                    } else {
                        if (how == kPeersExit)
                            peer.Send(Q("~K2/1%EX=OK\r\n"));
                        else
                            peer.socket->abort();
                        // The drop must have been noticed before Settle runs, or the checks below
                        // could pass merely because the news had not arrived yet.
                        ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.LinkDropped; }));
                    }
                    Settle();
                };
                if (how == kUnderABox) {
                    // Run by the responder inside ShowMessage, so the peer leaves while the box
                    // counts as open and the box closes with the drop already noticed.
                    during = [&] {
                        peer.Send(Q("~K2/1%EX=OK\r\n"));
                        ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.LinkDropped; }));
                        Settle();
                    };
                    ShowMessage(Q("Take it?"), 2, Q("Yes"), Q("No"), {}, {}, 1, Q("Offer"));
                } else {
                    drop();
                }
                // The poll has two duties that part here: it reports true so that the action stops
                // waiting for a peer that is gone, yet it must not complete the drop, as the
                // checks after the inner scope prove.
                EXPECT_TRUE(DoIPActionsAndDropPending()) << names[how] << ": the action's wait ends";
                EXPECT_FALSE(OnlinePlayGoesOn()) << names[how];
                ClearMustWait();  // the inner action's end
            }
            EXPECT_TRUE(restores.isEmpty()) << names[how] << ": nothing is put back under the action";
            EXPECT_EQ(onlineLink.disconnects, 0) << names[how];
            // The link still counts as an online game while the drop is held, although the peer
            // may be long gone. Code that runs inside the action has to ask OnlinePlayGoesOn
            // instead.
            EXPECT_TRUE(onlineLink.OnlineGame) << names[how];
            EXPECT_TRUE(LinkDropHeld()) << names[how];
        }
        EXPECT_EQ(restores, QStringList{kRestore}) << names[how];
        EXPECT_EQ(onlineLink.disconnects, 1) << names[how];
        ExpectOffline();
        EXPECT_FALSE(tableInput.MouseInhibited) << names[how] << ": the table is given back";
        if (how == kOwn || how == kOwnInTheOpponentsTurn) {
            ASSERT_TRUE(PeerClosed(peer)) << names[how];
            EXPECT_EQ(Sent(peer, "EX"), 1) << names[how];
            EXPECT_TRUE(boxes.isEmpty()) << names[how] << ": the restore tells of itself";
        } else {
            // Filtered by title because the case under a box has also recorded the offer itself.
            EXPECT_EQ(boxes.filter(Q("Rev Orari - Offline")), QStringList{kGone}) << names[how] << ": told once";
        }
    }
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(Drop, ThePeerLeavingIsToldInItsOwnWords) {
    // These packets have no number before the code, unlike the ones sent to peers made with 4. The
    // two WG rows differ in the value alone: ~K3 gets a notice that names the game the host waits
    // for, ~K9 the general one.
    const std::pair<const char*, const char*> table[] = {
        {"~K2/EX=OK", "Rev Orari - Offline: Your opponent has disconnected.\r\n\r\nYou are no longer online."},
        {"~K2/DE=OK", "Rev Orari - Offline: The host party has declined.\r\n\r\nYou are not online."},
        {"~K2/WG=~K3", "Rev Orari - Game Mismatch: The host is waiting for a Canasta player.\r\n\r\nYou are not online."},
        {"~K2/WG=~K9", "Rev Orari - Game Mismatch: The host is not waiting for a Rev Orari player.\r\n\r\nYou are not online."},
    };
    for (const auto& [packet, told] : table) {
        RawPeer peer(1);
        boxes.clear();
        peer.Send(Q(packet));
        ASSERT_TRUE(RawPeer::Pump([] { return !onlineLink.OnlineGame; })) << packet;
        Settle();
        EXPECT_EQ(boxes, QStringList{Q(told)}) << packet;
        EXPECT_EQ(peer.Take(), QString()) << "nothing is said back to a peer that left";
        ExpectOffline();
    }
}

TEST_F(Drop, ThePeerLeavingDuringAnActionIsToldAtOnceAndTornDownOnceItsPacketIsDone) {
    RawPeer peer(4);
    peer.AnswerLevel4();
    tableInput.MouseInhibited = true;
    peer.Send(Q("~K2/1%EX=OK\r\n"));
    ASSERT_TRUE(RawPeer::Pump([] { return !onlineLink.OnlineGame; }));
    EXPECT_EQ(boxes, QStringList{kGone});
    EXPECT_TRUE(prefs.NoAnimation) << "the action hurries";
    EXPECT_FALSE(tableInput.MouseInhibited);
    // The peer's socket closes after its EX: nothing more is told, and the action's wait ends.
    peer.socket->close();
    Settle();
    EXPECT_TRUE(DoIPActionsAndDropPending());
    ClearMustWait();
    EXPECT_EQ(boxes.size(), 1);
    ExpectOffline();
    EXPECT_EQ(onlineLink.disconnects, 1);
    EXPECT_EQ(Sent(peer, "EX"), 0);
}

TEST_F(Drop, TheSocketFailingIsToldOnceWhetherIdleOrBusy) {
    for (bool busy : {false, true}) {
        RawPeer peer(4);
        boxes.clear();
        onlineLink.disconnects = 0;
        tableInput.MouseInhibited = busy;
        peer.socket->abort();
        // Either sign will do. When idle the drop may complete within the pump, which clears
        // LinkDropped again, so waiting for that flag alone could miss it; when busy the flag
        // stays set until the action ends.
        ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.LinkDropped || !onlineLink.OnlineGame; })) << busy;
        Settle();
        EXPECT_EQ(boxes, QStringList{kGone}) << busy;
        for (const auto& e : UnhandledErrors()) ADD_FAILURE() << e.location.toStdString() << " " << e.description.toStdString();
        if (busy) {
            EXPECT_EQ(onlineLink.DropPending, 2);
            // The player has been told by now, but the tear-down still waits for ClearMustWait:
            // telling and tearing down are separate steps.
            EXPECT_EQ(onlineLink.disconnects, 0);
            ClearMustWait();
        }
        ExpectOffline();
        EXPECT_EQ(onlineLink.disconnects, 1) << busy;
    }
}

TEST_F(Drop, ADropThatHurriedALinkWithoutAGameGivesThePlayersOptionsBack) {
    // A guest in the agreement, its table held, whose host declines: nothing was parked.
    RawPeer peer(1);
    // No game is marked as online from the start, so the pump below waits for the disconnects
    // counter; waiting for OnlineGame to become false would succeed at once.
    onlineLink.OnlineGame = false;
    onlineLink.OnlineSide = 2;
    prefs.QuickDisplay = prefs.QuickDeal = false;
    // Set unlike the other two on purpose of the check: clearing all three options would lose this
    // one, and leaving them hurried would keep the other two true. Only giving back the saved
    // values passes.
    prefs.NoAnimation = true;
    tableInput.MouseInhibited = true;
    peer.Send(Q("~K2/DE=OK"));
    ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.disconnects == 1; }));
    ClearMustWait();
    EXPECT_FALSE(prefs.QuickDisplay);
    EXPECT_TRUE(prefs.NoAnimation);
    EXPECT_FALSE(prefs.QuickDeal);
    EXPECT_EQ(boxes, QStringList{Q("Rev Orari - Offline: The host party has declined.\r\n\r\nYou are not online.")});
}

TEST_F(Drop, APeerThatLeavesWhileABoxIsOpenIsToldOfOnceTheBoxCloses) {
    const std::pair<const char*, QString> table[] = {
        {"~K2/1%EX=OK\r\n", kGone},
        {"", kGone},  // the socket closes
        {"~K2/1%DE=OK\r\n", Q("Rev Orari - Offline: The host party has declined.\r\n\r\nYou are not online.")},
    };
    for (const auto& [packet, told] : table) {
        RawPeer peer(4);
        peer.AnswerLevel4();
        boxes.clear();
        onlineLink.disconnects = 0;
        // The packet is copied into a QString of the lambda's own. An empty one stands for the row
        // in which the socket closes without a word.
        during = [&peer, packet = Q(packet)] {
            if (packet.isEmpty())
                peer.socket->abort();
            else
                peer.Send(packet);
            ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.LinkDropped; }));
            Settle();
            EXPECT_EQ(onlineLink.disconnects, 0) << "nothing is torn down under the box";
        };
        // The answer to the offer must come through unchanged although the link was lost while the
        // box was open.
        EXPECT_EQ(ShowMessage(Q("Take it?"), 2, Q("Yes"), Q("No"), {}, {}, 1, Q("Offer")), 1);
        // The order matters: the offer first, and the notice only after it has closed.
        EXPECT_EQ(boxes, (QStringList{Q("Offer: Take it?"), told})) << packet;
        ExpectOffline();
        EXPECT_EQ(onlineLink.disconnects, 1);
    }
}

TEST_F(Drop, TheOpenBoxKeepsTheLinkServicedAndCompletesTheDropAsItCloses) {
    // The real box: its timer serves the link while it is open.
    SetMessageResponder({});
    shell.StartupComplete = true;
    RawPeer peer(4);
    peer.AnswerLevel4();
    QStringList titles;
    bool catcherRan = false, catcherStopped = false;
    int ticks = 0;
    QTimer watch;
    watch.setInterval(5);
    // ShowMessage doesn't return until its box is answered, so the buttons have to be pressed from
    // a timer that fires while the box is open.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<MessageDialog*>(MessageBoxForm());
        if (!box || !box->isVisible()) return;
        auto* catcher = box->findChild<QTimer*>(Q("EventCatcher"));
        if (box->windowTitle() == Q("Offer")) {
            // The peer leaves only once the box's own timer is seen running, and only once, so
            // that the drop is found by that timer and not before it started.
            if (catcher && catcher->isActive() && !catcherRan) {
                catcherRan = true;
                peer.Send(Q("~K2/1%EX=OK\r\n"));
            }
            // The box closes once its timer found the drop (or after a few seconds, for the failure to show).
            catcherStopped = catcher && !catcher->isActive() && onlineLink.LinkCloseState == 2;
            // At 5 ms a tick, the limit of 1000 is reached after about five seconds. The box is
            // then closed anyway, and the checks at the end show what was missing.
            if ((catcherRan && catcherStopped && onlineLink.LinkDropped) || ++ticks > 1000) {
                titles << box->windowTitle();
                box->Press(1);
            }
        } else if (box->windowTitle() != Q("Offer") && titles.size() == 1) {
            titles << box->windowTitle();
            box->Press(0);
        }
    });
    watch.start();
    // Press counts the buttons from 0 and the answer counts from 1, so Press(1) on the offer gives
    // 2, the second button. The fixture's responder would have given 1.
    EXPECT_EQ(ShowMessage(Q("Take it?"), 2, Q("Yes"), Q("No"), {}, {}, 1, Q("Offer")), 2);
    watch.stop();
    EXPECT_TRUE(catcherRan);
    EXPECT_TRUE(catcherStopped);
    EXPECT_EQ(titles, (QStringList{Q("Offer"), Q("Rev Orari - Offline")}));
    ExpectOffline();
    EXPECT_EQ(onlineLink.disconnects, 1);
}

TEST_F(Drop, TheEndOfTheProgramWhileOnlineTellsThePeerAndRestoresNothing) {
    RawPeer peer(4);
    peer.AnswerLevel4();
    // Unlike EndSession in the next test, this must leave the parked game alone, while the peer is
    // still told in the same words.
    EndProgram();
    ASSERT_TRUE(PeerClosed(peer));
    EXPECT_EQ(peer.log, QStringList{Q("~K2/1%EX=OK")});
    EXPECT_EQ(GameSocket().State(), sckClosed);
    EXPECT_FALSE(onlineLink.OnlineGame);
    EXPECT_TRUE(restores.isEmpty()) << "the parked game stays parked at the program's end";
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(shell.ProgramEnded);
}

TEST_F(Drop, TheEndOfTheSessionWhileOnlineTellsThePeerAndGivesTheOfflineGameBack) {
    RawPeer peer(4);
    peer.AnswerLevel4();
    // Even with the mouse inhibited the end of the session doesn't wait for an action to finish:
    // the exit goes out and the offline game comes back without a call of ClearMustWait here.
    tableInput.MouseInhibited = true;  // the end of a round's action
    EndSession(selNone);
    ASSERT_TRUE(PeerClosed(peer));
    EXPECT_EQ(peer.log, QStringList{Q("~K2/1%EX=OK")});
    EXPECT_EQ(restores, QStringList{kRestore});
    EXPECT_EQ(GameSocket().State(), sckClosed);
    EXPECT_TRUE(shell.ProgramEnded);
}

TEST_F(Drop, TheEndOfTheProgramWhileHostingClosesTheListeningPort) {
    ASSERT_TRUE(IPListen(0));
    onlineLink.Hosting = true;
    EndProgram();
    EXPECT_EQ(GameSocket().State(), sckClosed);
}

// ---- two copies of the link, the other in a process of its own ----

namespace {
struct TwoCopies : Drop {
    // A failed ASSERT returns from this method only, not from the test that called it. That is why
    // each test checks HasFatalFailure right after the call.
    void Start() {
        ASSERT_TRUE(StartLinkPeer(other));
        // One move there and back: both copies are in the game.
        ASSERT_TRUE(IPSend(Q("OR"), Q("3C")));
        ASSERT_TRUE(RawPeer::Pump([] { return !onlineLink.ReceivedMoveText.isEmpty(); }, 10000));
        // Emptied so that the answer to the opening move isn't taken for a later one.
        onlineLink.ReceivedMoveText.clear();
    }
    // What the other copy told its player.
    QStringList Told() {
        // The output is read after the process has ended, so a notice printed late is still
        // counted. EXPECT is used because ASSERT can't return from a method that gives back a
        // value.
        EXPECT_TRUE(other.WaitForEnd(testenv::Deadline(15000)));
        const QString out = QString::fromUtf8(other.Output());
        QStringList told;
        for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line.startsWith(Q("told: "))) told << line.mid(6);
        // The prefix "told: " is 6 characters long, so "told: Rev Orari - Offline" becomes "Rev
        // Orari - Offline".
        return told;
    }
    fx::ChildProgram other;  // killed with the fixture when it still runs
};
}  // namespace

TEST_F(TwoCopies, ThisSideLeavingIsToldToTheOtherCopyOnce) {
    Start();
    if (HasFatalFailure()) return;
    IPLinkPrepareDrop(true);
    EXPECT_EQ(Told(), QStringList{Q("Rev Orari - Offline")});
    EXPECT_EQ(other.ExitCode(), 0);
    ExpectOffline();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(Q(" | ")).toStdString();
}

TEST_F(TwoCopies, TheOtherCopyLeavingDuringAWaitEndsTheWaitAndIsToldOnce) {
    Start();
    if (HasFatalFailure()) return;
    tableInput.MouseInhibited = true;  // an action waits for the peer
    // The move text itself makes the other copy leave, so its exit arrives while this side is
    // polling for an answer.
    ASSERT_TRUE(IPSend(Q("OR"), Q("LEAVE")));
    int passes = 0;
    while (!DoIPActionsAndDropPending()) ASSERT_LT(++passes, 100000);
    ClearMustWait();
    EXPECT_EQ(boxes, QStringList{kGone});
    ExpectOffline();
    EXPECT_EQ(onlineLink.disconnects, 1);
    EXPECT_TRUE(Told().isEmpty()) << "the copy that left is told nothing";
}

TEST_F(TwoCopies, TheOtherCopyDyingIsToldOnce) {
    Start();
    if (HasFatalFailure()) return;
    // SIGKILL can't be caught, so the other copy has no chance to send its exit. The closed
    // connection alone must lead to the same single notice.
    other.Signal(SIGKILL);
    ASSERT_TRUE(other.WaitForEnd());
    ASSERT_TRUE(RawPeer::Pump([] { return !onlineLink.OnlineGame; }, 10000));
    Settle();
    EXPECT_EQ(boxes, QStringList{kGone});
    ExpectOffline();
}
