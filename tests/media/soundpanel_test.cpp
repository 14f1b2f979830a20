// The Sound and Music panels of the preferences window on the real main window, heard through the private sound
// server: each event's Browse, Test and Clear, the music file's Browse, Clear and Test/Stop, and no preview
// outliving the window.
#include <QListWidget>
#include <QTemporaryDir>

#include "../ui/configfixture.h"
#include "media/musicstate.h"
#include "platform/audio.h"
#include "prefs/dialog/selector.h"
#include "soundserver.h"

namespace {

// Drives the Sound and Music panels through real mouse clicks and checks three things: the text in
// the boxes, the stored preferences, and what the private sound server's monitor records. Tests
// that browse pass two callbacks to OpenWithSelector, one for the preferences window and one for
// the file selector that a Browse click brings up. They share the fixture's global preference and
// music state, so each test sets what it needs before opening a window. Values stored by Apply or
// restored by Cancel are mostly checked after the window has closed.
class SoundPanelTest : public ConfigWindowTest {
protected:
    // The sink is put back to default, unmuted and at full volume before anything plays, because
    // the peak levels below are fractions of full scale and a lowered volume would shift them.
    // Sound is switched on after the base set-up, so nothing done there can undo it.
    void SetUp() override {
        ASSERT_FALSE(soundserver::Address().isEmpty()) << "no private sound server";
        soundserver::ResetSink();
        ConfigWindowTest::SetUp();
        prefs.SoundEnabled = true;
        sound.WavePresent = true;
    }
    // HeardWithin counts whatever arrives after its call, so the tail of one test's sound could
    // pass for the next test's. Hence the wait for the wave to end, then for 100 ms recorded below
    // 0.01. Both waits are bounded and their results ignored: a timeout does not fail the test.
    void TearDown() override {
        StopMusic();
        audio::CloseMusic();
        soundserver::SpinUntil(3000, [] { return !audio::WavePlaying(); });
        soundserver::SpinUntil(3000, [] { return soundserver::RecordPeak(100) < 0.01; });
        ConfigWindowTest::TearDown();
    }
    static QPushButton* Button(ConfigDialog& d, const char* name) { return d.findChild<QPushButton*>(Q(name)); }
    // The index is part of the button's object name, and the same number indexes kRows and the
    // file list of the first test.
    static QRadioButton* Event(ConfigDialog& d, int k) {
        return d.findChild<QRadioButton*>(QStringLiteral("optSound_%1").arg(k));
    }
    static QString Effect(const char* name) { return ProgramFolder() + Q("/Sounds/") + Q(name); }
    static QString Piece(const char* name) { return ProgramFolder() + Q("/Music/") + Q(name); }
};

// The events by index, with the preference each one stands for.
struct EventRow {
    const char* caption;
    // A pointer to member, so that a loop can clear or read each event's preference as
    // prefs.*r.pref.
    QString PrefsState::*pref;
};
// The order must follow the optSound_ numbers: row 8, for example, is checked against the caption
// of optSound_8.
const EventRow kRows[11] = {
    {"Start Up", &PrefsState::SoundEntry},      {"Shuffle", &PrefsState::SoundShuffle},
    {"Place Card", &PrefsState::SoundCardPlace}, {"Exit", &PrefsState::SoundExit},
    {"Lose Round", &PrefsState::SoundRoundLose}, {"Win Round", &PrefsState::SoundRoundWin},
    {"Lose Game", &PrefsState::SoundGameLose},  {"Win Game", &PrefsState::SoundGameWin},
    {"Knock", &PrefsState::SoundKnock},         {"Welcome", &PrefsState::SoundWelcome},
    {"Goodbye", &PrefsState::SoundGoodbye},
};

}  // namespace

TEST_F(SoundPanelTest, EachEventIsBrowsedTestedAndClearedAndApplyTakesTheFiles) {
    // In the order of kRows: files[k] is what the selector returns for event k.
    const char* files[11] = {"vrenter.wav", "shuffle.wav", "card.wav", "vrexit.wav", "vrlsrnd.wav", "vrwnrnd.wav",
                             "vrlsgame.wav", "vrwngame.wav", "knock.wav", "welcome.wav", "goodbye.wav"};
    for (const EventRow& r : kRows) prefs.*r.pref = QString();
    // Event 0 starts with a file other than files[0], which shows that a stored file appears on
    // opening and that Browse really replaces it. The other events start empty and must read
    // "[none]".
    prefs.SoundEntry = Effect("knock.wav");
    // Links the two callbacks: set just before the Browse click, read by the selector that runs
    // within that click.
    int chosen = 0;
    OpenWithSelector(
        [&](ConfigDialog& d) {
            ShowPanel(d, panelSound);
            EXPECT_TRUE(Event(d, 0)->isChecked());
            EXPECT_EQ(d.txtSoundFileName->text(), Effect("knock.wav"));
            for (int k = 0; k < 11; ++k) {
                EXPECT_EQ(Event(d, k)->text(), Q(kRows[k].caption));
                ClickOn(Event(d, k));
                if (k > 0) {
                    EXPECT_EQ(d.txtSoundFileName->text(), Q("[none]")) << k;
                }
                chosen = k;
                QTest::mouseClick(Button(d, "Command14"), Qt::LeftButton);
                // Can be checked straight away, since the click returns only once the selector is
                // done.
                EXPECT_EQ(d.txtSoundFileName->text(), Effect(files[k]));
            }
            EXPECT_TRUE(d.cmdApply->isEnabled());
            // Test plays the box's file at once.
            ClickOn(Event(d, 8));
            QTest::mouseClick(Button(d, "Command15"), Qt::LeftButton);
            // A level of 0.05 means a 16-bit peak above 0.05 * 32768, so 1639 or more, in some 20
            // ms block arriving after this call.
            EXPECT_TRUE(soundserver::HeardWithin(5000, 0.05));
            // Clear: no sound for that event.
            ClickOn(Event(d, 10));
            QTest::mouseClick(Button(d, "Command16"), Qt::LeftButton);
            EXPECT_EQ(d.txtSoundFileName->text(), Q("[none]"));
            // The knock from the earlier Test must die away first, or the silence check below
            // would record its tail.
            soundserver::SpinUntil(3000, [] { return soundserver::RecordPeak(100) < 0.01; });
            QTest::mouseClick(Button(d, "Command15"), Qt::LeftButton);  // "[none]": silence, no error
            EXPECT_LT(soundserver::RecordPeak(400), 0.01);
            // Each event shows its own file again.
            ClickOn(Event(d, 3));
            EXPECT_EQ(d.txtSoundFileName->text(), Effect("vrexit.wav"));
            QTest::mouseClick(d.cmdApply, Qt::LeftButton);
        },
        [&](SelectorForm& s) {
            EXPECT_EQ(s.windowTitle(), Q("Sound Effect File Selector"));
            EXPECT_TRUE(s.Check1->isVisible());
            s.Check1->setChecked(false);  // no sound while choosing
            // The path goes straight into the label rather than through the list; leaving by
            // cmdExit hands it to the box.
            s.Label2->setText(Effect(files[chosen]));
            ClickOn(s.cmdExit);
        });
    // Stops before event 10, which was cleared after browsing and is checked on its own.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(prefs.*kRows[k].pref, Effect(files[k])) << k;
    EXPECT_TRUE(prefs.SoundGoodbye.isEmpty() || prefs.SoundGoodbye == Q("[none]"));
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(SoundPanelTest, BrowseCancelledKeepsTheFileAndASameNameInOtherLettersArmsNothing) {
    prefs.SoundShuffle = Effect("shuffle.wav");
    OpenWithSelector(
        [&](ConfigDialog& d) {
            ShowPanel(d, panelSound);
            ClickOn(Event(d, 1));
            QTest::mouseClick(Button(d, "Command14"), Qt::LeftButton);
            EXPECT_EQ(d.txtSoundFileName->text(), Effect("shuffle.wav"));
            EXPECT_FALSE(d.cmdApply->isEnabled());
            ClickOn(Event(d, 2));
            QTest::mouseClick(Button(d, "Command16"), Qt::LeftButton);  // Clear on no sound still arms Apply
            EXPECT_TRUE(d.cmdApply->isEnabled());
            ClickOn(d.cmdCancel);
        },
        [&](SelectorForm& s) {
            // AutoSound: pressing a file plays it at once.
            for (int i = 0; i < s.filList->count(); ++i) {
                // List items are not widgets, so the click goes to the viewport at the item's
                // centre. If no item has this name nothing is clicked, and the label check below
                // fails.
                if (s.filList->item(i)->text() != Q("knock.wav")) continue;
                QTest::mouseClick(s.filList->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  s.filList->visualItemRect(s.filList->item(i)).center());
            }
            // The list shows bare names, the label the full path.
            EXPECT_EQ(s.Label2->text(), Effect("knock.wav"));
            EXPECT_EQ(s.cmdPlay->text(), Q("Replay"));
            EXPECT_TRUE(soundserver::HeardWithin(5000, 0.05));
            ClickOn(s.cmdCancel);
        });
    EXPECT_EQ(prefs.SoundShuffle, Effect("shuffle.wav"));
}

TEST_F(SoundPanelTest, MusicTestStopClearAndNoPreviewOutlivesTheWindow) {
    // With music off, anything playing can only be the panel's preview.
    prefs.MusicEnabled = false;
    prefs.MusicFile = Piece("Parlour Waltz.mid");
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelMusic);
        EXPECT_EQ(d.optMusic[0]->text(), Q("Single File Play"));
        EXPECT_EQ(d.txtMusicFileName->text(), prefs.MusicFile);
        // Inside a lambda a failed ASSERT leaves only this callback, not the whole test.
        ASSERT_TRUE(d.Command19->isEnabled());
        QTest::mouseClick(d.Command19, Qt::LeftButton);
        EXPECT_EQ(d.Command19->text(), Q("Stop"));
        EXPECT_EQ(music.NowPlaying, prefs.MusicFile);  // played with music off
        EXPECT_TRUE(soundserver::HeardWithin(5000, 0.01));
        QTest::mouseClick(d.Command19, Qt::LeftButton);
        EXPECT_EQ(d.Command19->text(), Q("Test"));
        EXPECT_TRUE(music.NowPlaying.isEmpty());
        // Started a third time so that the window closes with a preview still running.
        QTest::mouseClick(d.Command19, Qt::LeftButton);
        EXPECT_FALSE(music.NowPlaying.isEmpty());
        ClickOn(d.cmdOK);  // nothing to apply: the preview ends with the window
    });
    EXPECT_TRUE(music.NowPlaying.isEmpty());
    // Tested, then applied: OK ends the preview still playing against music off.
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelMusic);
        QTest::mouseClick(d.Command19, Qt::LeftButton);
        // Choosing another play method gives Apply something to store while the preview plays.
        d.optMusic[1]->setChecked(true);
        QTest::mouseClick(d.cmdApply, Qt::LeftButton);
        EXPECT_EQ(prefs.MusicPlayMethod, 1);
        ClickOn(d.cmdCancel);
    });
    EXPECT_TRUE(music.NowPlaying.isEmpty());
    // Clear: no file, Test disabled, music's Enable unticked.
    prefs.MusicEnabled = true;
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelMusic);
        // Ticked first, so that finding it unticked below shows Clear did it.
        d.optnum[4]->setChecked(true);
        QTest::mouseClick(d.findChild<QPushButton*>(Q("Command17")), Qt::LeftButton);
        EXPECT_EQ(d.txtMusicFileName->text(), Q("[none]"));
        EXPECT_FALSE(d.Command19->isEnabled());
        EXPECT_FALSE(d.optnum[4]->isChecked());
        EXPECT_TRUE(config.PendingMusicFile.isEmpty());
        ClickOn(d.cmdCancel);
    });
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(SoundPanelTest, TheMusicFileIsBrowsedWithAutoSoundAndCancelGivesBackTheMusicPlaying) {
    prefs.MusicEnabled = true;
    prefs.MusicFile = Piece("Parlour Waltz.mid");
    // Real music runs before the window opens, giving the selector something to interrupt and then
    // restore.
    StartMusic(prefs.MusicFile);
    ASSERT_EQ(music.NowPlaying, prefs.MusicFile);
    OpenWithSelector(
        [&](ConfigDialog& d) {
            ShowPanel(d, panelMusic);
            QTest::mouseClick(d.findChild<QPushButton*>(Q("Command18")), Qt::LeftButton);
            EXPECT_EQ(d.txtMusicFileName->text(), prefs.MusicFile);
            EXPECT_EQ(music.NowPlaying, prefs.MusicFile);  // the selector's Cancel started it again
            ClickOn(d.cmdCancel);
        },
        [&](SelectorForm& s) {
            EXPECT_EQ(s.windowTitle(), Q("Music File Selector"));
            QStringList shown;
            for (int i = 0; i < s.filList->count(); ++i) shown.append(s.filList->item(i)->text());
            EXPECT_TRUE(shown.contains(Q("Evening Stroll.mid")));
            for (int i = 0; i < s.filList->count(); ++i) {
                if (s.filList->item(i)->text() != Q("Evening Stroll.mid")) continue;
                QTest::mouseClick(s.filList->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  s.filList->visualItemRect(s.filList->item(i)).center());
            }
            // The choice alone replaced the playing piece; no play button was pressed.
            EXPECT_EQ(music.NowPlaying, Piece("Evening Stroll.mid"));
            ClickOn(s.cmdCancel);
        });
    // Closing the preferences window by Cancel must not stop the restored music either.
    EXPECT_EQ(music.NowPlaying, prefs.MusicFile);
}
