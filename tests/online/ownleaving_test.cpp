// The player's own Disconnect, held while an action runs, stays the player's own when a box opens before the
// action ends (the up-card question of the opponent's turn, say): the peer gets "EX" once the action ends, and the
// player is not told that the opponent left.
#include <gtest/gtest.h>

#include <QTimer>

#include "online/online.h"
#include "rawpeer.h"
#include "shell/dialog.h"
#include "shell/entrystate.h"
#include "shell/general.h"

namespace {
QString Q(const char* s) { return QString::fromLatin1(s); }
}  // namespace

TEST(OwnLeaving, ADisconnectHeldByTheActionStaysOwnThroughABoxAndTellsThePeer) {
    SetMessageResponder({});  // the real box, with its timer that serves the link
    shell.StartupComplete = true;
    RawPeer peer(4);
    peer.AnswerLevel4();
    QStringList titles;
    bool catcherStopped = false;
    int ticks = 0;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<MessageDialog*>(MessageBoxForm());
        if (!box || !box->isVisible()) return;
        auto* catcher = box->findChild<QTimer*>(Q("EventCatcher"));
        // The player answers once the box's timer has looked at the link (or after a while, for the failure).
        catcherStopped = catcher && !catcher->isActive();
        if (catcherStopped || ++ticks > 400) {
            titles << box->windowTitle();
            box->Press(1);
        }
    });
    {
        GameAction running;  // the opponent's turn, say
        ClickOnlineDisconnect();
        EXPECT_EQ(onlineLink.DropPending, 1) << "held while the action runs";
        watch.start();
        ShowMessage(Q("Do you want the discard?"), 2, Q("Yes"), Q("No"), {}, {}, 2, Q("Opponent Doesn't Want Discard"));
        watch.stop();
        EXPECT_TRUE(catcherStopped);
        EXPECT_EQ(onlineLink.DropPending, 1) << "still this player's own drop";
        EXPECT_TRUE(peer.log.isEmpty()) << "nothing goes while the action runs";
    }
    ClearMustWait();  // the action's end completes the drop
    ASSERT_TRUE(RawPeer::Pump([&] { return peer.socket->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(peer.log, QStringList{Q("~K2/1%EX=OK")});
    EXPECT_EQ(titles, QStringList{Q("Opponent Doesn't Want Discard")}) << "no notice that the opponent left";
    EXPECT_FALSE(onlineLink.OnlineGame);
    EXPECT_EQ(GameSocket().State(), sckClosed);
}
