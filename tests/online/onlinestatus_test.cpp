// The Online menu's status box in each phase (offline, waiting as host, in a game on either side), its status
// line, developer mode's figures and trace, and the Disconnect command.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>

#include <functional>

#include "game/gamestate.h"
#include "online/addressesstate.h"
#include "online/connectstate.h"
#include "online/forumstate.h"
#include "online/link.h"
#include "online/linkstate.h"
#include "online/online.h"
#include "online/onlineprefsstate.h"
#include "online/onlinesettingsstate.h"
#include "platform/errors.h"
#include "rawpeer.h"
#include "shell/entrystate.h"
#include "shell/message.h"
#include "shell/messagestate.h"
#include "shell/programstate.h"
#include "ui/shots.h"

namespace {
inline QString Q(const char* text) { return QString::fromUtf8(text); }

class OnlineStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        // Stands in for the real box: keeps the request and returns the next queued answer, or 1,
        // the first button, when none is queued. Answers count from 1, so 2 is the second caption.
        SetMessageResponder([this](const MessageRequest& r) {
            seen.push_back(r);
            return answers.empty() ? 1 : answers.takeFirst();
        });
        onlineSettings.OnlineName = Q("Pat");
    }
    // The responder holds a pointer to this fixture and must not outlive it.
    void TearDown() override { SetMessageResponder({}); }
    // The status box's text after its address lines (which depend on the machine).
    QString Tail() const {
        // Cut at the first blank line, which is itself kept, so the expected texts begin with it.
        // At least one box must have been recorded, as front() needs an element.
        const QString t = seen.front().text;
        return t.mid(t.indexOf(Q("\r\n\r\n")));
    }
    std::vector<MessageRequest> seen;
    QList<int> answers;
};

TEST_F(OnlineStatusTest, OfflineAndWaitingAsHost) {
    ClickOnlineStatus();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, Q("Online Status"));
    EXPECT_TRUE(seen[0].text.startsWith(Q("Your online name is \"Pat\"\r\n"))) << seen[0].text;
    EXPECT_EQ(seen[0].captions.value(0), Q("OK"));
    // value(1) gives an empty text where the list has no second caption.
    EXPECT_EQ(seen[0].captions.value(1), QString()) << "no Detail outside developer mode";
    EXPECT_EQ(seen[0].style, 2);
    EXPECT_EQ(Tail(), Q("\r\n\r\nOnline Status: Not Connected\r\n\r\nStatus: Ready"));

    seen.clear();
    onlineLink.Hosting = true;
    onlineLink.LinkPort = 54001;
    ClickOnlineStatus();
    EXPECT_EQ(seen[0].title, Q("Online Status")) << "no side named while only waiting";
    EXPECT_EQ(Tail(), Q("\r\n\r\nOnline Status: Waiting As Host\r\n\r\nListening on port: 54001\r\n\r\nStatus: Ready"));
}

TEST_F(OnlineStatusTest, InAGameEachSideNamesThePeerAndTheFirstStatusThatHolds) {
    onlineLink.OnlineGame = true;
    // Side 1 is the host and side 2, further down, the guest; the title and the peer lines follow
    // from it.
    onlineLink.OnlineSide = 1;
    onlineLink.LinkPort = 54001;
    onlineLink.LinkLevel = 4;
    onlineLink.PeerOnlineName = Q("Robin");
    connection.ConnectedAddress = Q("192.168.1.20");
    ClickOnlineStatus();
    EXPECT_EQ(seen[0].title, Q("Host Online Status"));
    EXPECT_TRUE(seen[0].text.contains(Q("\r\nYour guest is \"Robin\"\r\nGuest IP Address: 192.168.1.20\r\n\r\n"
                                        "Connected on port: 54001\r\nProtocol level: 4\r\n\r\nStatus: Ready")))
        << seen[0].text;

    struct Case {
        std::function<void()> set;
        const char* line;
    };
    // Listed in the order of precedence that the loop checks; a new status must go in at its rank,
    // not simply at the end.
    const std::vector<Case> cases = {
        {[] { onlineLink.AwaitingReply = true; }, "Status: Waiting for acknowledgement"},
        {[] { onlineLink.AwaitingReceipt = true; }, "Status: Waiting for read receipt"},
        {[] { onlineLink.AwaitingConfirm = true; }, "Status: Waiting for read receipt confirmation"},
        {[] { onlineLink.PeerDealRequest = true; }, "Status: Waiting to deal"},
        {[] { onlineLink.PeerDealDone = true; }, "Status: Waiting to play"},
        {[] { onlineLink.Transmitting = true; }, "Status: Transmitting"},
        {[] { onlineLink.Receiving = true; }, "Status: Receiving"},
        {[] { game.PlayStatus = psOpponentsTurn; }, "Status: Waiting for opponent"},
    };
    // Each condition with all the later ones set too: the first that holds is shown.
    for (size_t i = 0; i < cases.size(); ++i) {
        // Everything is cleared before each round, then case i and those after it are set. With i
        // = 5 Transmitting, Receiving and the opponent's turn all hold, and the line must be
        // Transmitting; with i = 7 only the opponent's turn is left.
        onlineLink.AwaitingReply = onlineLink.AwaitingReceipt = onlineLink.AwaitingConfirm = false;
        onlineLink.PeerDealRequest = onlineLink.PeerDealDone = onlineLink.Transmitting = onlineLink.Receiving = false;
        game.PlayStatus = 2;
        for (size_t j = i; j < cases.size(); ++j) cases[j].set();
        seen.clear();
        ClickOnlineStatus();
        EXPECT_TRUE(seen[0].text.endsWith(Q("\r\n\r\n") + Q(cases[i].line))) << cases[i].line;
    }

    seen.clear();
    // This resets the link only. The peer's address is kept in connection, so the one set above is
    // still expected below.
    onlineLink = {};
    onlineLink.OnlineGame = true;
    onlineLink.OnlineSide = 2;
    onlineLink.LinkLevel = 4;
    onlineLink.LinkPort = 54002;
    onlineLink.PeerOnlineName = Q("Robin");
    ClickOnlineStatus();
    EXPECT_EQ(seen[0].title, Q("Guest Online Status"));
    EXPECT_TRUE(seen[0].text.contains(Q("\r\nYour host is \"Robin\"\r\nHost IP Address: 192.168.1.20\r\n")));
}

TEST_F(OnlineStatusTest, DeveloperModeShowsTheRoundTripAndTheTrace) {
    shell.DevMode = true;
    onlineLink.OnlineGame = true;
    onlineLink.OnlineSide = 1;
    onlineLink.LinkLevel = 4;
    onlineLink.RoundTripMs = 12;
    onlineLink.MinRoundTripMs = 7;
    AddToCommStack(Q("Out:"), Q("1"), Q("OR"), Q("3C#1"));
    answers = {2, 1};  // Detail, then OK
    ClickOnlineStatus();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].text.contains(Q("Protocol level: 4 at 12/7 millisecs\r\n")));
    EXPECT_EQ(seen[0].captions.value(1), Q("Detail"));
    // The trace box must show the same text that CommStackString(30) gives after the click, so
    // showing the box must not add to the trace.
    EXPECT_EQ(seen[1].text, CommStackString(30));
    EXPECT_EQ(seen[1].title, seen[0].title);
    EXPECT_EQ(seen[1].captions.value(1), QString());

    // Closed with Shift held: the text once more, then developer mode is over for the run.
    seen.clear();
    answers = {1, 1};
    SetMessageResponder([this](const MessageRequest& r) {
        seen.push_back(r);
        // Set while the first box is up, as a person holds Shift when closing it. It is not set
        // again at the second box, and developer mode must be off once both are closed.
        if (seen.size() == 1) message.ShiftClick = true;
        return 1;
    });
    ClickOnlineStatus();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text, seen[0].text);
    EXPECT_EQ(seen[1].captions.value(1), Q("Detail"));
    EXPECT_FALSE(shell.DevMode);
    seen.clear();
    ClickOnlineStatus();
    EXPECT_FALSE(seen[0].text.contains(Q("millisecs")));
}

TEST_F(OnlineStatusTest, TheRealBoxShowsTheStatus) {
    // With no responder the real dialog opens, and ClickOnlineStatus does not return until it is
    // closed; so the timer that answers it has to be set up before the click.
    SetMessageResponder({});
    onlineLink.Hosting = true;
    onlineLink.LinkPort = 54001;
    QString shown;
    QTimer poll;
    AnswerRealMessageBox(poll, [&](QDialog& box) {
        shown = box.windowTitle();
        ShotOf(box, Q("online-status"));
    });
    ClickOnlineStatus();
    EXPECT_EQ(shown, Q("Online Status"));
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(OnlineStatusTest, DisconnectEndsTheLinkAtOnceBetweenMoves) {
    RawPeer peer(4);
    peer.AnswerLevel4();
    // Set after the peer's handshake, to show that a reply still due is dropped with the link and
    // does not hold the disconnect up.
    onlineLink.AwaitingReply = true;
    ClickOnlineDisconnect();
    EXPECT_FALSE(onlineLink.AwaitingReply);
    EXPECT_FALSE(onlineLink.OnlineGame);
    // The peer's socket lives in this process too and learns of the close through events, so the
    // loop has to run until then.
    EXPECT_TRUE(RawPeer::Pump([&] { return peer.socket->state() != QAbstractSocket::ConnectedState; }));
}
}  // namespace
