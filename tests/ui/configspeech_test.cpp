// The Speech panel on the real preferences window: its lists, its sliders within each engine's ranges, Defaults,
// Test and Cancel, with the engines of a machine as the speech settings see them.
#include "configfixture.h"
#include "media/speech.h"
#include "media/speechpanel.h"
#include "support/speechmachine.h"

namespace {

// Runs the Speech panel in the real preferences window against a prepared machine whose engines
// three flags switch on or off. SetUp starts with all three engines and the settings read from
// them, and the two tests about a missing engine or missing sound clear the speech state and set
// it up again. A test body works on the open window, finds controls by object name and compares
// them with the global speech.CurrentSpeechSettings. The panel writes there at the moment of a
// change, before Apply, so the values can be checked while the window is still up. The bodies end
// with Cancel, which has to give the earlier settings back.
class SpeechPanelTest : public ConfigWindowTest {
protected:
    void SetUp() override {
        ConfigWindowTest::SetUp();
        options.UseLegacySettings = false;
        Machine(true, true, true);
    }
    // A machine whose engines were found (two voices for each of engines 2 and 3), its settings read.
    static void Machine(bool ws, bool ms4, bool ms5) {
        // The machine has to be in place first, because the settings are then read from it.
        fx::SpeechMachine(ws, ms4, ms5);
        ReadSpeechRegistry();
    }
    template <class T>
    static T* Get(ConfigDialog& d, const QString& name) {
        // The search goes through nested frames and also finds hidden widgets, so a control can be
        // fetched while its panel is not in front. A name that does not exist is reported here by
        // its text.
        T* w = d.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    static QStringList Items(QComboBox* box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        return items;
    }
    // Chooses an entry of a list as the user does: opens it and clicks the entry.
    static void Choose(QComboBox* box, const QString& entry) {
        const int i = box->findText(entry);
        // An unknown entry gives -1, and setCurrentIndex(-1) would clear the list's selection. The
        // assertion leaves this helper before that happens; the calling test goes on.
        ASSERT_GE(i, 0) << entry.toStdString();
        box->setCurrentIndex(i);
    }
    // The ends of a scroll bar and its page step. In the cases below the page is a twentieth of
    // the span, rounded: 0 to 255 gives 12.75 and so 13, 50 to 200 gives 7.5 and so 8, -10 to 10
    // gives 1.
    struct Range {
        int lo, hi, page;
    };
    static void ExpectRange(QScrollBar* bar, Range r) {
        EXPECT_EQ(bar->minimum(), r.lo) << bar->objectName().toStdString();
        EXPECT_EQ(bar->maximum(), r.hi) << bar->objectName().toStdString();
        EXPECT_EQ(bar->pageStep(), r.page) << bar->objectName().toStdString();
    }
};

TEST_F(SpeechPanelTest, TheListsShowTheEnginesAndVoicesAndTheSlidersEachEnginesRanges) {
    struct Case {
        const char* entry;
        int engine;
        QStringList voices;
        Range speed, pitch, volume;
        // The host's speed once the engine has been chosen. It differs per engine, so a value left
        // over from the engine before would be noticed.
        int hostSpeed;
    };
    const Case cases[] = {
        {"eSpeak NG", 1, {Q("Standard Voice")}, {0, 255, 13}, {0, 255, 13}, {0, 255, 13}, 255},
        {"Flite", 2, {Q("kal"), Q("slt")}, {50, 250, 10}, {50, 200, 8}, {0, 1000, 50}, 180},
        {"Speech Dispatcher", 3, {Q("Alpha"), Q("Bravo")}, {-10, 10, 1}, {-10, 10, 1}, {0, 100, 5}, 2},
    };
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelSpeech);
        auto* engines = Get<QComboBox>(d, Q("spcheng"));
        // The list runs against the engine numbers: 3 first, 1 last.
        EXPECT_EQ(Items(engines), QStringList({Q("Speech Dispatcher"), Q("Flite"), Q("eSpeak NG")}));
        EXPECT_EQ(engines->currentText(), Q("Speech Dispatcher"));
        // Filling the lists and bars at opening must not count as a change by the user.
        EXPECT_FALSE(d.cmdApply->isEnabled());
        // The order matters: the window opens on Speech Dispatcher, so starting with eSpeak NG
        // makes the choice in every round a real change. Choosing the entry already current would
        // signal nothing.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.entry);
            Choose(engines, Q(c.entry));
            EXPECT_EQ(EmphasisKind(), c.engine);
            EXPECT_TRUE(d.cmdApply->isEnabled());
            // 0 is the host and 1 the opponent. One engine serves both, so both sets of controls
            // must follow it.
            for (int n = 0; n <= 1; ++n) {
                EXPECT_EQ(Items(Get<QComboBox>(d, Q("spchvoice") + QString::number(n))), c.voices);
                ExpectRange(Get<QScrollBar>(d, Q("spchspeed") + QString::number(n)), c.speed);
                ExpectRange(Get<QScrollBar>(d, Q("spchpitch") + QString::number(n)), c.pitch);
                ExpectRange(Get<QScrollBar>(d, Q("spchvol") + QString::number(n)), c.volume);
            }
            EXPECT_EQ(Get<QScrollBar>(d, Q("spchspeed0"))->value(), c.hostSpeed);
            EXPECT_EQ(speech.CurrentSpeechSettings.Speed[0], c.hostSpeed);
        }
        ClickOn(d.cmdCancel);
    });
}

TEST_F(SpeechPanelTest, AValueOutsideItsRangeIsShownAndKeptAtTheNearerEnd) {
    // Speech Dispatcher's speed ends at 10 and its volume starts at 0, so 99 and -5 lie beyond
    // either end.
    speech.CurrentSpeechSettings.Speed[0] = 99;
    speech.CurrentSpeechSettings.Volume[1] = -5;
    Open([&](ConfigDialog& d) {
        EXPECT_EQ(Get<QScrollBar>(d, Q("spchspeed0"))->value(), 10);
        EXPECT_EQ(Get<QScrollBar>(d, Q("spchvol1"))->value(), 0);
        // The clamped value is also written back to the settings at opening, so bar and settings
        // agree before anything is touched.
        EXPECT_EQ(speech.CurrentSpeechSettings.Speed[0], 10);
        EXPECT_EQ(speech.CurrentSpeechSettings.Volume[1], 0);
        ClickOn(d.cmdCancel);
    });
}

TEST_F(SpeechPanelTest, SlidersVoicesAndDefaultsChangeTheSettingsAtOnceAndCancelGivesThemBack) {
    const SpeechSettings before = speech.CurrentSpeechSettings;
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelSpeech);
        auto* speed = Get<QScrollBar>(d, Q("spchspeed0"));
        // A page is 1 on this engine's range of -10 to 10, so the speed goes from 2 to 3.
        speed->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(speech.CurrentSpeechSettings.Speed[0], 3);
        EXPECT_TRUE(d.cmdApply->isEnabled());
        Get<QScrollBar>(d, Q("spchpitch1"))->triggerAction(QAbstractSlider::SliderSingleStepSub);
        EXPECT_EQ(speech.CurrentSpeechSettings.Pitch[1], -1);
        // Defaults: the host's values go back to the voice's; the opponent keeps its own.
        ClickOn(Get<QPushButton>(d, Q("spchdef0")));
        EXPECT_EQ(speech.CurrentSpeechSettings.Speed[0], 2);
        EXPECT_EQ(speed->value(), 2);
        EXPECT_EQ(speech.CurrentSpeechSettings.Pitch[1], -1);
        // Another voice for the opponent, with its defaults.
        Choose(Get<QComboBox>(d, Q("spchvoice1")), Q("Alpha"));
        EXPECT_EQ(speech.CurrentSpeechSettings.VoiceName[1], Q("Alpha"));
        // Voice numbers count from 1: Alpha is the first of the engine's two voices.
        EXPECT_EQ(speech.CurrentSpeechSettings.VoiceNumber[1], 1);
        // The pitch of -1 set above belonged to the voice before; a new voice brings its own 0.
        EXPECT_EQ(speech.CurrentSpeechSettings.Pitch[1], 0);
        // The mode and its switch.
        Choose(d.spchmode, Q("Terse Mode"));
        EXPECT_EQ(SpeechMode(), 1);
        ClickOn(d.optnum[88]);
        // The switch turns only the sign. The size still holds the mode, so Terse stays known
        // while speech is off.
        EXPECT_EQ(SpeechMode(), -1);
        EXPECT_FALSE(d.optnum[86]->isEnabled());
        ClickOn(d.cmdCancel);
    });
    EXPECT_EQ(speech.CurrentSpeechSettings, before);
}

TEST_F(SpeechPanelTest, TestSpeaksTheTypedLineAndChangesNothing) {
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelSpeech);
        // Taken after opening, so that only what typing and Test do could make a difference.
        const SpeechSettings before = speech.CurrentSpeechSettings;
        auto* text = Get<QLineEdit>(d, Q("spchtext1"));
        EXPECT_EQ(text->text(), Q("Testing opponent voice"));
        // With the old text selected, the typed word replaces it instead of being added to it.
        text->selectAll();
        QTest::keyClicks(text, Q("Hello"));
        // The line to speak lives in the panel's own state and not in the settings, which is why
        // Apply stays off below.
        EXPECT_EQ(speechPanel.spchtext[1], Q("Hello"));
        ClickOn(Get<QPushButton>(d, Q("spchtest1")));
        EXPECT_FALSE(d.cmdApply->isEnabled());
        EXPECT_EQ(speech.CurrentSpeechSettings, before);
        ClickOn(d.cmdCancel);
    });
}

TEST_F(SpeechPanelTest, WithoutAnEngineTheLabelStandsInForThePanel) {
    // Drops the engines SetUp found before the machine without engines is read.
    speech = {};
    Machine(false, false, false);
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelSpeech);
        EXPECT_TRUE(d.Label8->isVisible());
        EXPECT_EQ(d.Label8->text(), Q("Your system does not have a speech engine installed."));
        for (const char* frame : {"spFrame1", "spFrame2", "spFrame4"})
            EXPECT_FALSE(Get<QGroupBox>(d, Q(frame))->isVisible()) << frame;
        EXPECT_FALSE(d.spFrame3->isVisible());
        EXPECT_EQ(Get<QComboBox>(d, Q("spcheng"))->currentText(), Q("None Installed"));
        EXPECT_FALSE(d.optnum[88]->isChecked());
        EXPECT_FALSE(d.optnum[86]->isEnabled());
        // Off by its sign, with mode 2 kept underneath.
        EXPECT_EQ(SpeechMode(), -2);
        ClickOn(d.cmdCancel);
    });
}

// Without a sound server no engine opens: the panel names the missing sound output, not a missing engine.
TEST_F(SpeechPanelTest, WithoutSoundOutputTheLabelSaysSo) {
    speech = {};
    sound.WavePresent = false;
    // Looks for the engines again now that the sound output is gone; the result of SetUp was
    // cleared above.
    CheckEngines();
    // If an engine were still found, the label checked below would not be the one on show, so the
    // test stops here.
    ASSERT_FALSE(speech.EnginePresent[0]);
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelSpeech);
        EXPECT_TRUE(d.Label8->isVisible());
        EXPECT_EQ(d.Label8->text(), Q("No sound output is available, so nothing can be spoken."));
        EXPECT_FALSE(d.spFrame3->isVisible());
        ClickOn(d.cmdCancel);
    });
}

TEST_F(SpeechPanelTest, AnEngineOfNoneBecomesTheFirstListedWithItsDefaults) {
    // 0 matches none of the listed engines. Opening has to settle on the first entry, engine 3,
    // and take its first voice.
    speech.CurrentSpeechSettings.SpeechEngine = 0;
    Open([&](ConfigDialog& d) {
        EXPECT_EQ(Get<QComboBox>(d, Q("spcheng"))->currentText(), Q("Speech Dispatcher"));
        EXPECT_EQ(EmphasisKind(), 3);
        EXPECT_EQ(speech.CurrentSpeechSettings.VoiceName[0], Q("Alpha"));
        // The replacement is made by the window and not by the user, so there is nothing to apply.
        EXPECT_FALSE(d.cmdApply->isEnabled());
        ClickOn(d.cmdCancel);
    });
}

}  // namespace
