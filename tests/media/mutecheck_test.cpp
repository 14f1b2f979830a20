// The speaker mute and volume watch against the private sound server, changed from outside with pactl.
#include <QTimer>

#include "media_fixture.h"
#include "media/speech.h"

namespace {
using MuteCheckTest = MediaTest;

// Changes the sink from outside and waits until the watch has seen it.
bool Outside(const QStringList& pactl, const std::function<bool()>& seen) {
    // A failed pactl call returns false at once, without polling; otherwise the condition has
    // three seconds to become true.
    return soundserver::Pactl(pactl) && soundserver::SpinUntil(3000, seen);
}
}  // namespace

// The sink is muted before the watch starts, so SpeakersMuted can be true only if InitMuteCheck
// reads the present state instead of waiting for a change.
TEST_F(MuteCheckTest, TheWatchFindsTheSpeakersAndReadsThem) {
    soundserver::Pactl({"set-sink-mute", "tavoline_null", "1"});
    InitMuteCheck();
    EXPECT_NE(muteCheck.MixerHandle, 0u);
    EXPECT_NE(muteCheck.MuteControlId, 0u);
    EXPECT_NE(muteCheck.VolumeControlId, 0u);
    EXPECT_TRUE(muteCheck.SpeakersMuted);
    EXPECT_FALSE(muteCheck.SpeakersVolumeZero);
    EXPECT_TRUE(SoundIsOff());
    CloseMuteCheck();
    EXPECT_EQ(muteCheck.MixerHandle, 0u);
    CloseMuteCheck();  // a second close does nothing
}

TEST_F(MuteCheckTest, MutingSilencesEffectsAndSpeechAtOnceAndUnmutingRestoresThem) {
    InitMuteCheck();
    ASSERT_FALSE(SoundIsOff());
    // Speech must be switched on first, or the muted line would stay unspoken for another reason
    // and prove nothing.
    speech.CurrentSpeechSettings.SpeechModeType = 2;

    ASSERT_TRUE(Outside({"set-sink-mute", "tavoline_null", "1"}, [] { return muteCheck.SpeakersMuted; }));
    EXPECT_TRUE(SoundIsOff());
    // The effect starts from a timer because RecordPeak holds this thread; after 50 ms the
    // recording is already under way.
    QTimer::singleShot(50, [] { PlaySoundEffect(Effect("knock.wav"), false, false); });
    EXPECT_LT(soundserver::RecordPeak(700), 0.01);
    SpeakOut(0, "Muted line");
    // The counters show that nothing was even started, and the later count of 1 depends on this
    // muted attempt not being counted.
    EXPECT_EQ(sound.effectsStarted, 0);
    EXPECT_TRUE(sound.spoken.isEmpty());

    ASSERT_TRUE(Outside({"set-sink-mute", "tavoline_null", "0"}, [] { return !muteCheck.SpeakersMuted; }));
    EXPECT_FALSE(SoundIsOff());
    QTimer::singleShot(50, [] { PlaySoundEffect(Effect("knock.wav"), false, false); });
    EXPECT_GT(soundserver::RecordPeak(900), 0.2);
    SpeakOut(0, "Heard line");
    EXPECT_EQ(sound.effectsStarted, 1);
    EXPECT_EQ(sound.spoken, QStringList{"0:Heard line"});
}

TEST_F(MuteCheckTest, MutingSilencesTheMusicPlayingAndUnmutingBringsItBack) {
    InitMuteCheck();
    StartMusic(Piece("Recorded/Evening Stroll.ogg"));
    ASSERT_FALSE(music.NowPlaying.isEmpty());
    // Hearing the music first ties the later silence to the mute, not to a piece that never began.
    EXPECT_TRUE(soundserver::HeardWithin(1500, 0.05));
    ASSERT_TRUE(Outside({"set-sink-mute", "tavoline_null", "1"}, [] { return muteCheck.SpeakersMuted; }));
    Settle();
    EXPECT_LT(soundserver::RecordPeak(800), 0.01);
    EXPECT_FALSE(music.NowPlaying.isEmpty());  // the music goes on, unheard
    ASSERT_TRUE(Outside({"set-sink-mute", "tavoline_null", "0"}, [] { return !muteCheck.SpeakersMuted; }));
    EXPECT_TRUE(soundserver::HeardWithin(1500, 0.05));
}

TEST_F(MuteCheckTest, TheVolumeFollowsAndOnlyZeroCountsAsOff) {
    InitMuteCheck();
    ASSERT_TRUE(Outside({"set-sink-volume", "tavoline_null", "0"}, [] { return muteCheck.SpeakersVolumeZero; }));
    EXPECT_TRUE(SoundIsOff());
    PlaySoundEffect(Effect("card.wav"), false, false);
    EXPECT_EQ(sound.effectsStarted, 0);
    qint32 level = -1;
    EXPECT_TRUE(GetSetSpeakerVolume(level));
    EXPECT_EQ(level, 0);

    ASSERT_TRUE(Outside({"set-sink-volume", "tavoline_null", "1%"}, [] { return !muteCheck.SpeakersVolumeZero; }));
    EXPECT_FALSE(SoundIsOff());
    level = -1;
    EXPECT_TRUE(GetSetSpeakerVolume(level));
    EXPECT_GT(level, 0);
    // One percent of 0x10000 is about 655, below the bound of 65536 / 50 = 1310 yet above zero.
    EXPECT_LT(level, 0x10000 / 50);
    // Quieter speakers play the effect more quietly.
    ASSERT_TRUE(Outside({"set-sink-volume", "tavoline_null", "30%"}, [] { return true; }));
    QTimer::singleShot(50, [] { PlaySoundEffect(Effect("knock.wav"), false, false); });
    const double quiet = soundserver::RecordPeak(900);
    // PulseAudio's volume scale is cubic, so 30% leaves about 0.027 of the amplitude, hence the
    // low floor. The ceiling of 0.2 is what the same knock exceeds at full volume.
    EXPECT_GT(quiet, 0.005);
    EXPECT_LT(quiet, 0.2);
}

// Both calls use their argument both ways: -1 asks for a reading, which is written back, and other
// values are requests. They return false when the request changes nothing or is out of range.
TEST_F(MuteCheckTest, ReadingAndSettingTheControls) {
    InitMuteCheck();
    qint32 value = -1;
    EXPECT_TRUE(GetSetSpeakerMute(value));
    EXPECT_EQ(value, 0);
    value = 0;
    EXPECT_FALSE(GetSetSpeakerMute(value));  // already unmuted: nothing is set
    value = 2;
    EXPECT_TRUE(GetSetSpeakerMute(value));  // toggles
    // The flag follows through the watch, after the call has returned, so it is waited for.
    EXPECT_TRUE(soundserver::SpinUntil(3000, [] { return muteCheck.SpeakersMuted; }));
    value = 1;
    EXPECT_FALSE(GetSetSpeakerMute(value));
    value = 7;
    EXPECT_FALSE(GetSetSpeakerMute(value));
    value = 0;
    EXPECT_TRUE(GetSetSpeakerMute(value));
    EXPECT_TRUE(soundserver::SpinUntil(3000, [] { return !muteCheck.SpeakersMuted; }));

    qint32 level = -1;
    EXPECT_TRUE(GetSetSpeakerVolume(level));
    EXPECT_EQ(level, 0x10000);  // full volume
    EXPECT_FALSE(GetSetSpeakerVolume(level));  // the level already set
    level = 0x8000;
    EXPECT_TRUE(GetSetSpeakerVolume(level));
    // Without the reset to -1 this would be a request for the level already set, and return false.
    level = -1;
    EXPECT_TRUE(GetSetSpeakerVolume(level));
    EXPECT_EQ(level, 0x8000);
}

TEST_F(MuteCheckTest, ANoticeForAnotherControlChangesNothing) {
    InitMuteCheck();
    // The sink is really unmuted, so this wrong value survives until something reads the mute
    // control again; only the notice carrying its id does.
    muteCheck.SpeakersMuted = true;  // as if read so
    MixerLineNotify(muteCheck.MixerHandle, 99);
    EXPECT_TRUE(muteCheck.SpeakersMuted);
    MixerLineNotify(muteCheck.MixerHandle, muteCheck.VolumeControlId);
    EXPECT_TRUE(muteCheck.SpeakersMuted);
    MixerLineNotify(muteCheck.MixerHandle, muteCheck.MuteControlId);
    EXPECT_FALSE(muteCheck.SpeakersMuted);
}

TEST_F(MuteCheckTest, ANewDefaultOutputIsWatchedInstead) {
    InitMuteCheck();
    const QString module = soundserver::PactlOutput({"load-module", "module-null-sink", "sink_name=tavoline_other"});
    ASSERT_FALSE(module.isEmpty());
    // Muted before it becomes the default, so the flag can turn true only once the watch has moved
    // to this sink.
    soundserver::Pactl({"set-sink-mute", "tavoline_other", "1"});
    EXPECT_TRUE(Outside({"set-default-sink", "tavoline_other"}, [] { return muteCheck.SpeakersMuted; }));
    EXPECT_TRUE(Outside({"set-default-sink", "tavoline_null"}, [] { return !muteCheck.SpeakersMuted; }));
    soundserver::Pactl({"unload-module", module});
}

TEST_F(MuteCheckTest, WithoutASoundServerNothingCountsAsOff) {
    const QByteArray saved = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/tavoline-no-server");
    InitMuteCheck();
    // Restored straight after the attempt, so that later tests reach the private server again.
    qputenv("PULSE_SERVER", saved);
    EXPECT_EQ(muteCheck.MixerHandle, 0u);
    EXPECT_EQ(muteCheck.MuteControlId, 0u);
    EXPECT_FALSE(SoundIsOff());
    qint32 value = -1;
    EXPECT_FALSE(GetSetSpeakerMute(value));
    // A failed reading leaves the argument as it was.
    EXPECT_EQ(value, -1);
}

TEST_F(MuteCheckTest, TheHiddenFormDuringShutdown) {
    InitMuteCheck();
    int cancel = 0;
    shell.EndingProgram = true;
    IconsFormUnload(cancel);
    EXPECT_EQ(cancel, -1);
    EXPECT_NE(muteCheck.MixerHandle, 0u);  // the watch stays
    shell.EndingProgram = false;
    cancel = 0;
    IconsFormUnload(cancel);
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(muteCheck.MixerHandle, 0u);
    IconsFormLoad();  // not shutting down: nothing happens
    shell.ProgramEnded = true;
    // The threadsafe style runs the program afresh for the child, which repeats this test up to
    // the exit, instead of continuing from a bare fork of a process with threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(IconsFormLoad(), ::testing::ExitedWithCode(0), "");
    // The exit happened in the child, so the flag is still set here and would carry over to later
    // tests.
    shell.ProgramEnded = false;
}
