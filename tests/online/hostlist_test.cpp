// The forum host list: which names it takes, how it is drawn and how a click selects.
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QApplication>

#include "forum_fixture.h"
#include "online/linksocket.h"
#include "online/linkstate.h"
#include "platform/picturebox.h"
#include "platform/savefile.h"
#include "support/test_env.h"

namespace {
// The count starts at -1 and the first name taken lands in row 1. If every name is refused it
// would stay at -1, so it is turned to 0 and a test can compare plain counts.
void Add(const QStringList& names) {
    hostList.HostCount = -1;
    for (const QString& n : names) HostListAdd(n, false);
    if (hostList.HostCount == -1) hostList.HostCount = 0;
}
}  // namespace

// Nine names go in and three rows come out. A refused name leaves no gap, so the rows stay
// numbered 1 to 3 in the order given.
TEST(HostList, TakesAnnouncementsAndSplitsAtTheFirstX) {
    // Must be set before the list is filled: the row whose file equals this name gets state -2,
    // where another host gets 1.
    forum.OwnHostFile = QStringLiteral("10d0d0d9c54001XMe.tvh");
    // Refused are names with no address and port before the X, a port with a letter in it, port 0,
    // and a path separator at either end. Only the first X splits, so "NameXWith" keeps its own.
    Add({"192d0d2d7c54001XAlpha.tvh", "readme.tvh", "10d0d0d1c54002XNameXWith.tvh", "10d0d0d9c54001XMe.tvh",
         "192d0d2d7c54a01XBad.tvh", "../10d0d0d1c54001XUp.tvh", "10d0d0d1c54001X../Up.tvh", "host.name.tvh",
         "10d0d0d1c0XZero.tvh"});
    ASSERT_EQ(hostList.HostCount, 3);
    EXPECT_EQ(hostList.HostNames[1], "Alpha");
    EXPECT_EQ(hostList.HostAddresses[1], "192.0.2.7");
    EXPECT_EQ(hostList.HostPorts[1], 54001);
    EXPECT_EQ(hostList.HostStates[1], 1);
    EXPECT_EQ(hostList.HostNames[2], "NameXWith");
    EXPECT_EQ(hostList.HostPorts[2], 54002);  // each row its own port, not the last one listed
    EXPECT_EQ(hostList.HostNames[3], "Me");
    EXPECT_EQ(hostList.HostStates[3], -2);
    EXPECT_EQ(hostList.HostFiles[3], "10d0d0d9c54001XMe.tvh");
}

// Names run from Host0 to Host100, one more than fits. Rows count from 1, so row 100 holds Host99
// and Host100 is dropped.
TEST(HostList, HoldsAHundredHosts) {
    QStringList names;
    for (int i = 0; i < 101; ++i) names << QStringLiteral("10d0d0d%1c54001XHost%1.tvh").arg(i);
    Add(names);
    EXPECT_EQ(hostList.HostCount, 100);
    EXPECT_EQ(hostList.HostNames[100], "Host99");
}

TEST(FiledAddress, Decodes) {
    forum.DecodedPort = 1234;
    EXPECT_EQ(IPDecodeFiledAddress("192d0d2d7c54001"), "192.0.2.7");
    EXPECT_EQ(forum.DecodedPort, 54001);
    EXPECT_EQ(IPDecodeFiledAddress("192.0.2.8:54002"), "192.0.2.8");
    EXPECT_EQ(forum.DecodedPort, 54002);
    EXPECT_EQ(IPDecodeFiledAddress("192d0d2d7c54001XAlpha.tvh"), "192.0.2.7");
    EXPECT_EQ(forum.DecodedPort, 54002);  // "54001XAlpha.tvh" is no port
    EXPECT_EQ(IPDecodeFiledAddress("192d0d2d7c54a01"), "192.0.2.7");
    EXPECT_EQ(forum.DecodedPort, 54002);
    EXPECT_EQ(IPDecodeFiledAddress("localhost"), "");
    EXPECT_EQ(FTPBackupName("192d0d2d7c54001XAlpha.tvh"), "192d0d2d7c54001XAlpha.tvp");
}

// Announcements are files in the shared folder, so a test posts them before it opens the window,
// then clicks and samples the log box by row. Row 0 is the instruction line, which makes row n
// host n.
class HostListWindow : public SharedFolderForum {
protected:
    void Post(const QString& name) { ASSERT_TRUE(WriteFileWhole(folder + "/" + name, "\"FN=" + name.toUtf8() + "\"\r\n")); }
    // Aims at the middle of the row: with a text height of 16, row 2 is clicked at y = 40. Both
    // events are delivered before this returns, so the selection can be checked at once.
    void ClickRow(int row) {
        PictureBox* box = LogBox();
        const QPointF at(40, row * box->TextHeight("H") + box->TextHeight("H") / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    }
    // Samples near the right edge, beyond the short names used here, so the colour is the row's
    // background and not its text. Pure green means selected.
    QColor Band(int row) {
        PictureBox* box = LogBox();
        return box->Image().pixelColor(box->ScaleWidth() - 3, row * box->TextHeight("H") + 1);
    }
};

TEST_F(HostListWindow, NoHosts) {
    OpenForumWindow();
    EXPECT_EQ(hostList.HostCount, 0);
    EXPECT_EQ(commForm.LogLines, QStringList{"There are no hosts waiting online."});
    EXPECT_FALSE(CommButton(cbConnect, buttonVisible));
    EXPECT_TRUE(CommButton(cbBeHost, buttonVisible));
    EXPECT_EQ(CommCaption(cbBeHost), "Be A Host");
    EXPECT_TRUE(CommButton(cbSend, buttonVisible));
    EXPECT_TRUE(CommFormWindow()->Buttons[cbSend]->isVisible());
}

TEST_F(HostListWindow, DrawsSelectsAndDeselects) {
    // Makes Alpha the player's own, which moves it to the last row although its name sorts first.
    forum.OwnHostFile = "192d0d2d7c54001XAlpha.tvh";
    Post("192d0d2d7c54001XAlpha.tvh");
    Post("10d0d0d2c54001XBeta.tvh");
    Post("10d0d0d3c54001XGamma.tvh");
    Post("notes.txt");
    OpenForumWindow();
    // Four files were posted; notes.txt is no announcement and gets no row.
    ASSERT_EQ(hostList.HostCount, 3);
    // Sorted by name: Beta, Gamma, then the player's own; the first selectable row is chosen.
    EXPECT_EQ(commForm.LogLines,
              (QStringList{"Select a partner and press \"Connect\".", "Beta ", "Gamma ",
                           "Alpha ( - Self )"}));
    EXPECT_EQ(hostList.SelectedHost, 1);
    EXPECT_TRUE(CommButton(cbConnect, buttonVisible));
    EXPECT_EQ(Band(1), QColor(0, 255, 0));
    EXPECT_NE(Band(2), QColor(0, 255, 0));
    ClickRow(2);
    EXPECT_EQ(hostList.SelectedHost, 2);
    EXPECT_EQ(Band(2), QColor(0, 255, 0));
    EXPECT_NE(Band(1), QColor(0, 255, 0));
    EXPECT_TRUE(CommButton(cbConnect, buttonEnabled));
    ClickRow(2);  // the selected row again: no selection
    EXPECT_EQ(hostList.SelectedHost, 0);
    EXPECT_FALSE(CommButton(cbConnect, buttonEnabled));
    ClickRow(3);  // the player's own announcement is never selected
    EXPECT_EQ(hostList.SelectedHost, 0);
    ClickRow(0);  // the instruction line
    ClickRow(7);  // below the rows
    EXPECT_EQ(hostList.SelectedHost, 0);
    // Connect needs a selection again, since the clicks before left none.
    ClickRow(1);
    EXPECT_EQ(hostList.SelectedHost, 1);
    // Connect tries the chosen host, its address and port decoded from its name (nobody answers there).
    commForm.CommFormMode = 2;
    CommFormWindow()->Buttons[cbConnect]->click();
    EXPECT_EQ(GameSocket().State(), sckClosed);
    ASSERT_FALSE(boxes.empty());
    // Either message will do, because the network the test runs on decides whether the attempt
    // goes unanswered or fails outright.
    EXPECT_TRUE(boxes.back().text == "\"Beta\" did not respond." ||
                boxes.back().text == "Cannot communicate with specified host.")
        << boxes.back().text.toStdString();
}

TEST_F(HostListWindow, WhileHostingNothingIsSelected) {
    forum.OwnHostFile = "192d0d2d7c54001XAlpha.tvh";
    Post("10d0d0d2c54001XBeta.tvh");
    Post("192d0d2d7c54001XAlpha.tvh");
    // Set before the window opens, because opening would otherwise select Beta in row 1, as in the
    // test above. The later click on that row must not select it either.
    onlineLink.Hosting = true;
    OpenForumWindow();
    EXPECT_EQ(hostList.SelectedHost, 0);
    EXPECT_TRUE(commForm.LogLines.contains("Host status prepared."));
    EXPECT_EQ(CommCaption(cbCancel), "Withdraw");
    EXPECT_EQ(CommCaption(cbBeHost), "Hide");
    EXPECT_FALSE(CommButton(cbConnect, buttonVisible));
    EXPECT_FALSE(CommButton(cbSend, buttonVisible));
    ClickRow(1);
    EXPECT_EQ(hostList.SelectedHost, 0);
}
