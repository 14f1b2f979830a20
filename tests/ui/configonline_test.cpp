// The preferences window's Online panel: the online settings shown and taken back, the password in a box of its
// own that never shows it, the port's Default button, a port that is no port, and the AutoPilot item.
#include "configfixture.h"
#include "online/onlineprefsstate.h"
#include "online/onlinesettings.h"
#include "ui/menutree.h"

namespace {
// The tests fill the global online settings, open the preferences window, and edit the Online
// panel with simulated keys and clicks. Apply or OK carries the boxes back into the settings,
// which are mostly checked once the window has closed. Checks inside the body see the window
// before or just after Apply, which shows what changes at once and what waits for the button.
class ConfigOnlineTest : public ConfigWindowTest {
protected:
    // The old text is selected and deleted by key before the new text is typed, so the box reacts
    // as it does to a user. An empty text simply leaves the box empty.
    static void Type(QLineEdit* box, const QString& text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
};
// The location has a colon of its own before the last part, so the password cannot be split off at
// the first colon.
const QString kLocation = QStringLiteral("ftp.example.net/forum:alice7");
}  // namespace

TEST_F(ConfigOnlineTest, ThePanelShowsTheSettingsWithThePasswordHiddenAndApplyTakesThemBack) {
    OnlineSettingsState& s = onlineSettings;
    s.OnlineName = "Alice";
    // The stored text is ftp.example.net/forum:alice7:s3cr:et. The split falls at the second
    // colon, as the password may contain colons too and must come out as s3cr:et.
    s.PrivateServer = kLocation + ":s3cr:et";
    s.OnlinePrivate = true;
    s.OnlineDirectHost = "192.0.2.9";
    s.OnlineIPPort = 54100;
    onlinePrefs.OnlineRulePrefs = 77;
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelOnline);
        EXPECT_EQ(d.OLName->text(), "Alice");
        EXPECT_EQ(d.OLServer->text(), kLocation);
        EXPECT_EQ(d.OLPassword->text(), "s3cr:et");
        EXPECT_EQ(d.OLPassword->echoMode(), QLineEdit::Password);
        EXPECT_EQ(d.OLPassword->displayText().indexOf("s3cr"), -1);
        EXPECT_EQ(d.OLFavIP->text(), "192.0.2.9");
        EXPECT_EQ(d.OLDefHostPort->text(), "54100");
        EXPECT_TRUE(d.olprivate->isChecked());
        EXPECT_FALSE(d.OLMinDiag->isChecked());
        EXPECT_FALSE(d.cmdApply->isEnabled());
        // Opening the window already copies the rule word, 77; the 99 set below is copied only by
        // Apply.
        EXPECT_EQ(onlinePrefs.SavedOnlinePrefs, 77);
        Type(d.OLName, "Alice B");
        EXPECT_TRUE(d.cmdApply->isEnabled());
        Type(d.OLPassword, "n3w");
        Type(d.OLFavIP, "host.example.org");
        Type(d.OLDefHostPort, "54200");
        ClickOn(d.OLMinDiag);
        ClickOn(d.OLAutopilot);
        onlinePrefs.OnlineRulePrefs = 99;  // a rule word chosen meanwhile goes with the next save
        ClickOn(d.cmdApply);
    });
    EXPECT_EQ(s.OnlineName, "Alice B");
    EXPECT_EQ(s.PrivateServer, kLocation + ":n3w");
    EXPECT_EQ(s.OnlineDirectHost, "host.example.org");
    EXPECT_EQ(s.OnlineIPPort, 54200);
    EXPECT_TRUE(s.OnlineMinDialog);
    EXPECT_TRUE(s.OnlineAutoPilotEnable);
    EXPECT_EQ(onlinePrefs.SavedOnlinePrefs, 99);
    EXPECT_TRUE(MenuVisible("menuAutopilot"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ConfigOnlineTest, ALocationTypedWithItsPasswordKeepsItAndTheNextOpeningShowsItApart) {
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelOnline);
        Type(d.OLServer, kLocation + ":typed");
        // Both places now hold a password. The one typed with the location wins, so "other" is
        // dropped.
        Type(d.OLPassword, "other");
        ClickOn(d.cmdOK);
    });
    EXPECT_EQ(onlineSettings.PrivateServer, kLocation + ":typed");
    Open([&](ConfigDialog& d) {
        EXPECT_EQ(d.OLServer->text(), kLocation);
        EXPECT_EQ(d.OLPassword->text(), "typed");
    });
}

TEST_F(ConfigOnlineTest, EmptyingTheLocationUnticksThePrivateForum) {
    onlineSettings.PrivateServer = "/srv/forum";
    onlineSettings.OnlinePrivate = true;
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelOnline);
        Type(d.OLServer, "");
        // The tick goes as soon as the box is empty, before Apply, which then stores both changes.
        EXPECT_FALSE(d.olprivate->isChecked());
        ClickOn(d.cmdApply);
    });
    EXPECT_FALSE(onlineSettings.OnlinePrivate);
    EXPECT_EQ(onlineSettings.PrivateServer, "");
}

TEST_F(ConfigOnlineTest, DefaultPutsTheStandardPortAndArmsApply) {
    onlineSettings.OnlineIPPort = 60000;
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelOnline);
        EXPECT_EQ(d.Command11->text(), "Default");
        EXPECT_FALSE(d.cmdApply->isEnabled());
        // The button only fills the box; the setting stays at 60000 until Apply.
        ClickOn(d.Command11);
        EXPECT_EQ(d.OLDefHostPort->text(), "54001");
        EXPECT_TRUE(d.cmdApply->isEnabled());
        ClickOn(d.cmdApply);
    });
    EXPECT_EQ(onlineSettings.OnlineIPPort, 54001);
}

TEST_F(ConfigOnlineTest, APortThatIsNoPortIsRefusedWithAMessageAndTheRestIsTaken) {
    onlineSettings.OnlineIPPort = 54100;
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelOnline);
        // Letters never get in; an empty box is no port.
        Type(d.OLDefHostPort, "54x");
        EXPECT_EQ(d.OLDefHostPort->text(), "54");
        Type(d.OLDefHostPort, "");
        // A second, valid change shows that the refused port does not hold back the other
        // settings.
        ClickOn(d.OLAutopilot);
        ClickOn(d.cmdApply);
        // The box goes back to the port still in force, and the message names the same number.
        EXPECT_EQ(d.OLDefHostPort->text(), "54100");
    });
    EXPECT_EQ(onlineSettings.OnlineIPPort, 54100);
    EXPECT_TRUE(onlineSettings.OnlineAutoPilotEnable);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "IP Port");
    EXPECT_TRUE(boxes[0].text.contains("54100"));
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(ConfigOnlineTest, TheAutoPilotItemFollowsTheBox) {
    EXPECT_FALSE(MenuVisible("menuAutopilot"));
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelOnline);
        ClickOn(d.OLAutopilot);
        ClickOn(d.cmdApply);
        EXPECT_TRUE(MenuVisible("menuAutopilot"));
        // The second click takes the tick out again, and the item is hidden once that is applied.
        ClickOn(d.OLAutopilot);
        ClickOn(d.cmdApply);
    });
    EXPECT_FALSE(MenuVisible("menuAutopilot"));
}
