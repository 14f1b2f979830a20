// The music status box: its text and buttons as the command opens it (the live box is the message box's).
#include "menus_fixture.h"

namespace {

class MusicStatusTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        music.NowPlaying = Q("/music/evening/nocturne.mid");
        music.MusicLength = 65000;
        SetMenuEnabled(Q("menuMusicNowPlaying"), true);
        SetMenuVisible(Q("menuPopPlaying"), true);
    }
};

TEST_F(MusicStatusTest, TheTextNamesFolderModeFileAndProgress) {
    struct Case {
        int method;
        bool folder, paused;
        const char *mode, *state, *skip, *pause;
    };
    const Case cases[] = {
        {0, false, false, "Single Play", "Playing: ", "", "Pause"},
        {1, true, false, "Repeat Play", "Playing: ", "Skip", "Pause"},
        {2, true, true, "Cycle Play", "Paused: ", "Skip", "Resume"},
        {3, true, false, "Random Play", "Playing: ", "Skip", "Pause"},
        {7, false, false, "", "Playing: ", "", "Pause"},
    };
    for (const Case& c : cases) {
        prefs.MusicPlayMethod = c.method;
        prefs.MusicFolderMode = c.folder;
        music.MusicDeviceId = c.paused ? 1000 : -999;  // a paused piece keeps its position
        Pick("menuMusicNowPlaying");
        ASSERT_EQ(boxes.size(), 1u);
        const MessageRequest& r = boxes[0];
        // No device plays in the tests: the position is the device's, the rest is exact.
        const QString head = Q("Folder: /music/evening\n\nMode:  ") + Q(c.mode) +
                             Q("\n\n\nFile:      nocturne.mid\n\n") + Q(c.state);
        EXPECT_TRUE(r.text.startsWith(head)) << r.text.toStdString();
        EXPECT_TRUE(r.text.endsWith(Q("% of 1 min 5 sec"))) << r.text.toStdString();
        EXPECT_EQ(r.style, 5);
        EXPECT_EQ(r.captions, (QStringList{Q(c.skip), Q(c.pause), "Select", "OK"}));
        EXPECT_EQ(r.defaultButton, 4);
        EXPECT_EQ(r.title, Q("Music Status"));
        boxes.clear();
    }
    // The popup's item opens the same box; a piece of unknown length shows 0 %.
    music.MusicLength = 0;
    Pick("menuPopPlaying");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.endsWith(Q("Playing: 0% of 0 min 0 sec")));
    boxes.clear();
    menus.MenuBusy = true;
    Pick("menuMusicNowPlaying");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(sound.bellsRung, 1);
}

}  // namespace
