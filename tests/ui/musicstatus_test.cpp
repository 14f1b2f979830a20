// The music status box: its text and buttons as the command opens it, and the live box it opens.
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "menus_fixture.h"
#include "shell/dialog.h"

namespace {

class MusicStatusTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        music.NowPlaying = Q("/music/evening/nocturne.mid");
        music.MusicLength = 65000;
        music.position = 64935;  // 99.9 %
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
        music.paused = c.paused;
        Pick("menuMusicNowPlaying");
        ASSERT_EQ(boxes.size(), 1u);
        const MessageRequest& r = boxes[0];
        EXPECT_EQ(r.text, Q("Folder: /music/evening\n\nMode:  ") + Q(c.mode) +
                              Q("\n\n\nFile:      nocturne.mid\n\n") + Q(c.state) + Q("99% of 1 min 5 sec"));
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

TEST_F(MusicStatusTest, TheLiveBoxRefreshesAndSkipsWithoutClosing) {
    SetMessageResponder({});
    prefs.MusicPlayMethod = 3;
    prefs.MusicFolderMode = true;
    music.MusicPlayMethod = 3;
    music.position = 32500;
    QStringList seen;
    auto* poll = new QTimer(form.get());
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<MessageDialog*>(MessageBoxForm());
        if (!box || !box->isVisible()) return;
        const QString now = box->Label()->text();
        if (seen.isEmpty()) {
            seen << now;  // as the command built it
            music.position = 48750;
        } else if (seen.size() == 1 && now.contains(Q("75%"))) {
            seen << now;
            box->Press(0);  // Skip
            seen << box->Button(1)->text();
            box->Press(3);  // OK
            poll->stop();
        }
    });
    poll->start();
    Pick("menuMusicNowPlaying");
    ASSERT_EQ(seen.size(), 3);
    EXPECT_TRUE(seen[0].endsWith(Q("Playing: 50% of 1 min 5 sec")));
    EXPECT_TRUE(seen[1].endsWith(Q("Playing: 75% of 1 min 5 sec")));
    EXPECT_TRUE(seen[1].contains(Q("Mode:  Random Play\n\n\nFile:      nocturne.mid")));
    EXPECT_EQ(seen[2], Q("Pause"));
    EXPECT_EQ(music.switches, QList<int>{3});  // random play skips to a random other file
}

}  // namespace
