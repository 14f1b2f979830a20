// The chat: the last twelve lines, lines both ways through a real link (a peer in the test's process that sees
// the exact bytes, and the real link in a process of its own), the chat window opened for a line that arrives,
// the opening put off while a move is on its way, and lines that cannot go out.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "online/commform.h"
#include "online/link.h"
#include "online/linksocket.h"
#include "online/linkstate.h"
#include "online/online.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "rawpeer.h"
#include "shell/message.h"
#include "shell/programstate.h"
#include "ui/shots.h"

namespace {
inline QString Q(const char* text) { return QString::fromUtf8(text); }

class ChatTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        SetMessageResponder([this](const MessageRequest& r) {
            boxes << r.text;
            return 1;
        });
        // Every chat window that opens is handed to the test's act (when it has one), then hidden.
        SetModalResponder([this](QDialog& d) {
            ++windowsOpened;
            if (onWindow) onWindow(static_cast<CommForm&>(d));
        });
    }
    void TearDown() override {
        SetModalResponder({});
        SetMessageResponder({});
        IPReset();
        ResetCommForm();
    }
    // What the history box shows, one entry a line.
    static QStringList Shown() { return commForm.LogLines; }
    static void TypeAndSend(CommForm& f, const QString& line) {
        f.ConverseOut->setFocus();
        QTest::keyClicks(f.ConverseOut, line);
        QTest::mouseClick(f.Buttons[cbSend], Qt::LeftButton);
    }

    QStringList boxes;
    int windowsOpened = 0;
    std::function<void(CommForm&)> onWindow;
};

TEST_F(ChatTest, TheHistoryKeepsTheLastTwelveLinesInTheirOrder) {
    for (int i = 1; i <= 13; ++i) ChatUpdate(i % 3 == 0 ? 2 : 1, Q("line ") + QString::number(i));
    ASSERT_EQ(onlineLink.ChatCount, 12);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(onlineLink.ChatText[i], Q("line ") + QString::number(i + 1)) << i;
        EXPECT_EQ(onlineLink.ChatDirection[i], (i + 1) % 3 == 0 ? 2 : 1) << i;
    }
    ChatUpdate(2, QString(500, QLatin1Char('x')));
    EXPECT_EQ(onlineLink.ChatText[12].size(), kMaxChatText) << "a line is cut to the chat's length";
    EXPECT_EQ(onlineLink.ChatText[1], Q("line 3"));
}

TEST_F(ChatTest, LinesGoBothWaysAndAnArrivingLineOpensTheWindow) {
    RawPeer peer(4);
    peer.AnswerLevel4();
    onlineLink.OnlineGame = true;
    // The window opens for the peer's line by itself; the player answers in it.
    onWindow = [&](CommForm& f) {
        EXPECT_EQ(commForm.CommFormMode, 3);
        EXPECT_TRUE(f.isVisible());
        ShotOf(f, Q("chat-host"));
        TypeAndSend(f, Q("Fine, and you?"));
        EXPECT_TRUE(f.ConverseOut->text().isEmpty()) << "the line empties once sent";
        QTest::mouseClick(f.Buttons[cbSend], Qt::LeftButton);  // an empty line sends nothing
    };
    peer.Send(Q("~K2/1%CV=How are you?\r\n"));
    ASSERT_TRUE(RawPeer::Pump([&] { return windowsOpened == 1; }));
    ASSERT_TRUE(RawPeer::Pump([&] { return peer.log.filter(Q("%CV=")).size() == 1; }));
    EXPECT_EQ(peer.log.filter(Q("%CV=")), QStringList{Q("~K2/1%CV=Fine, and you?")});
    ASSERT_EQ(onlineLink.ChatCount, 2);
    EXPECT_EQ(Shown(), (QStringList{Q("Guest: \"How are you?\""), Q("Sent: \"Fine, and you?\"")}));

    // A line while the window is open is drawn into it; none opens again.
    onWindow = [&](CommForm&) {
        peer.Send(Q("~K2/2%CV=Good.\r\n"));
        ASSERT_TRUE(RawPeer::Pump([] { return onlineLink.ChatCount == 3; }));
        EXPECT_EQ(Shown().last(), Q("Guest: \"Good.\""));
    };
    ClickOnlineChat();
    EXPECT_EQ(windowsOpened, 2);
    RawPeer::Pump([] { return false; }, 200);
    EXPECT_EQ(windowsOpened, 2);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(ChatTest, TheGuestLabelsTheHostsLines) {
    onlineLink.OnlineSide = 2;
    CommFormSetup(3);
    ChatUpdate(2, Q("Welcome"));
    ChatUpdate(1, Q("Thanks"));
    ChatShow();
    EXPECT_EQ(Shown(), (QStringList{Q("Host: \"Welcome\""), Q("Sent: \"Thanks\"")}));
}

// A line that holds the packet marker goes whole: escaped on the wire (no second packet starts in it, and a copy
// without the escape shows it with an invisible soft hyphen), whole again on the other side.
TEST_F(ChatTest, ALineWithThePacketMarkerGoesWhole) {
    const QString shy(kChatEscape);
    struct Case {
        QString typed, wire;
    };
    const Case cases[] = {
        {Q("hi ~K2/1%EX=OK"), Q("hi ~K") + shy + Q("2/1%EX=OK")},
        {Q("~K2~K2"), Q("~K") + shy + Q("2~K") + shy + Q("2")},
        {Q("~K") + shy + Q("2 typed"), Q("~K") + shy + shy + Q("2 typed")},
        {Q("~K ~2 K2~"), Q("~K ~2 K2~")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChatEscaped(c.typed), c.wire) << c.typed.toStdString();
        EXPECT_FALSE(ChatEscaped(c.typed).contains(Q("~K2")));
        EXPECT_EQ(ChatUnescaped(c.wire), c.typed) << c.typed.toStdString();
    }
    // Between two sides: the raw bytes a peer receives, and the real link of another process, which answers each
    // line with "Echo: " and the line as it arrived.
    {
        RawPeer peer(4);
        peer.AnswerLevel4();
        CommFormSetup(3);
        ASSERT_TRUE(ChatSendLine(cases[0].typed));
        ASSERT_TRUE(RawPeer::Pump([&] { return !peer.log.filter(Q("%CV=")).isEmpty(); }));
        EXPECT_EQ(peer.log.filter(Q("%CV=")), QStringList{Q("~K2/1%CV=") + cases[0].wire});
        EXPECT_EQ(onlineLink.ChatText[1], cases[0].typed);
        EXPECT_FALSE(onlineLink.ChatUnsent[1]);
        ChatShow();
        EXPECT_EQ(Shown().value(0), Q("Sent: \"") + cases[0].typed + Q("\""));
        IPReset();
    }
    fx::ChildProgram other;
    other.ForwardOutput();
    ASSERT_TRUE(StartLinkPeer(other));
    onWindow = [](CommForm&) {};
    for (const Case& c : cases) {
        ASSERT_TRUE(ChatSendLine(c.typed));
        ASSERT_TRUE(RawPeer::Pump([&] { return onlineLink.ChatText[onlineLink.ChatCount] == Q("Echo: ") + c.typed; }))
            << c.typed.toStdString() << " came back as " << onlineLink.ChatText[onlineLink.ChatCount].toStdString();
    }
    IPSend(Q("OR"), Q("END"));
    EXPECT_TRUE(other.EndsInOrder(0));
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(ChatTest, TheRealLinkOfAnotherProcessAnswersEachLine) {
    fx::ChildProgram other;
    other.ForwardOutput();
    ASSERT_TRUE(StartLinkPeer(other));
    onWindow = [](CommForm&) {};
    for (int i = 1; i <= 14; ++i) {
        const QString line = Q("Line number ") + QString::number(i);
        ASSERT_TRUE(ChatSendLine(line)) << i;
        ASSERT_TRUE(RawPeer::Pump([&] { return onlineLink.ChatText[onlineLink.ChatCount] == Q("Echo: ") + line; }))
            << i;
    }
    // Seven exchanges of two lines: the twelve newest stay.
    ASSERT_EQ(onlineLink.ChatCount, 12);
    EXPECT_EQ(onlineLink.ChatText[1], Q("Line number 9"));
    EXPECT_EQ(onlineLink.ChatDirection[1], 1);
    EXPECT_EQ(onlineLink.ChatText[12], Q("Echo: Line number 14"));
    EXPECT_EQ(onlineLink.ChatDirection[12], 2);
    EXPECT_GE(windowsOpened, 1);
    IPSend(Q("OR"), Q("END"));
    EXPECT_TRUE(other.EndsInOrder(0));
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(ChatTest, TheWindowWaitsWhileAMoveIsOnItsWay) {
    RawPeer peer(4);
    peer.AnswerLevel4();
    for (bool* busy : {&onlineLink.Transmitting, &onlineLink.Receiving}) {
        windowsOpened = 0;
        *busy = true;
        ClickOnlineChat();
        EXPECT_EQ(windowsOpened, 0);
        EXPECT_TRUE(onlineLink.ChatPending);
        // Still busy at the end of a send: it waits on.
        if (busy == &onlineLink.Receiving) {
            IPSend(Q("OR"), Q("3C#1"));
            EXPECT_EQ(windowsOpened, 0);
        }
        *busy = false;
        IPSend(Q("OR"), Q("3C#2"));  // the end of the next send finds the link idle
        EXPECT_EQ(windowsOpened, 1);
        EXPECT_FALSE(onlineLink.ChatPending);
    }
    // A drop that waits is carried out instead.
    onlineLink.DropPending = 2;
    windowsOpened = 0;
    ClickOnlineChat();
    EXPECT_EQ(windowsOpened, 0);
    EXPECT_FALSE(onlineLink.OnlineGame);
}

TEST_F(ChatTest, AWindowAskedForDuringTheReplayOpensOnceItEnds) {
    RawPeer peer(4);
    peer.AnswerLevel4();
    onlineLink.OnlineGame = true;
    // The peer's move is replayed: the window waits; the replay ends and nothing is sent after it (this
    // player's turn): the window opens all the same, once the table is free.
    onlineLink.Receiving = true;
    ClickOnlineChat();
    EXPECT_TRUE(onlineLink.ChatPending);
    RawPeer::Pump([] { return false; }, 150);
    EXPECT_EQ(windowsOpened, 0) << "not while the move is replayed";
    onlineLink.Receiving = false;
    ASSERT_TRUE(RawPeer::Pump([this] { return windowsOpened == 1; }, 3000));
    EXPECT_FALSE(onlineLink.ChatPending);
    // Nor over an open box: it opens when the box has closed.
    onlineLink.Transmitting = true;
    ClickOnlineChat();
    onlineLink.Transmitting = false;
    bool openedUnderTheBox = false;
    SetMessageResponder([&](const MessageRequest&) {
        RawPeer::Pump([] { return false; }, 150);
        openedUnderTheBox = windowsOpened > 1;
        return 1;
    });
    ShowMessage(Q("A box"), 2, Q("OK"), {}, {}, {}, 1, Q("Box"));
    EXPECT_FALSE(openedUnderTheBox);
    ASSERT_TRUE(RawPeer::Pump([this] { return windowsOpened == 2; }, 3000));
}

TEST_F(ChatTest, ALineThatCannotGoOutIsMarkedUnsentAndSaysWhy) {
    RawPeer peer(4);
    peer.AnswerLevel4();
    CommFormSetup(3);
    // A control character, or a character beyond what the link carries, never travels; the line says why.
    EXPECT_FALSE(ChatSendLine(Q("bell\x07")));
    EXPECT_FALSE(ChatSendLine(Q("5 \u20ac")));
    ASSERT_TRUE(ChatSendLine(Q("plain")));
    ASSERT_TRUE(RawPeer::Pump([&] { return !peer.log.isEmpty(); }));
    RawPeer::Pump([] { return false; }, 100);
    EXPECT_EQ(peer.log.filter(Q("%CV=")), QStringList{Q("~K2/1%CV=plain")});
    ASSERT_EQ(onlineLink.ChatCount, 3);
    EXPECT_TRUE(onlineLink.ChatUnsent[1]);
    EXPECT_TRUE(onlineLink.ChatUnsent[2]);
    EXPECT_FALSE(onlineLink.ChatUnsent[3]);
    ChatShow();
    EXPECT_EQ(Shown().value(0), Q("Sent: \"bell\x07\"  (not sent: it holds a control character)"));
    EXPECT_EQ(Shown().value(1), Q("Sent: \"5 \u20ac\"  (not sent: the link cannot carry one of its characters)"));
    // The peer is gone: the line is kept, marked.
    peer.socket->abort();
    ASSERT_TRUE(RawPeer::Pump([] { return GameSocket().State() != sckConnected; }));
    EXPECT_FALSE(ChatSendLine(Q("Are you there?")));
    ASSERT_GE(onlineLink.ChatCount, 1);
    EXPECT_EQ(onlineLink.ChatText[onlineLink.ChatCount], Q("Are you there?"));
    EXPECT_TRUE(onlineLink.ChatUnsent[onlineLink.ChatCount]);
    CommFormSetup(3);
    ChatShow();
    EXPECT_EQ(Shown().last(), Q("Sent: \"Are you there?\"  (not sent)"));
}
}  // namespace
