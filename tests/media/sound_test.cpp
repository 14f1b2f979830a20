// Sound effects and the dispatcher, played through the real wave player into the private sound server.
#include <QElapsedTimer>
#include <QTimer>

#include "game/cardctrl.h"
#include "media_fixture.h"
#include "media/speech.h"
#include "platform/audio.h"
#include "support/test_env.h"

namespace {
using SoundTest = MediaTest;

qint64 Timed(const std::function<void()>& body) {
    QElapsedTimer clock;
    clock.start();
    body();
    return clock.elapsed();
}
}  // namespace

TEST_F(SoundTest, AnEffectIsHeardOnTheSpeakers) {
    QTimer::singleShot(100, [] { PlaySoundEffect(Effect("vrwnrnd.wav"), false, false); });
    const double peak = soundserver::RecordPeak(900);
    EXPECT_GT(peak, 0.2);
    EXPECT_LT(peak, 0.99);
    EXPECT_EQ(sound.effectsStarted, 1);
    EXPECT_EQ(sound.CurrentSoundKind, kindWave);  // until the next wait for quiet
    WaitForQuiet();
    EXPECT_EQ(sound.CurrentSoundKind, kindNothing);
    EXPECT_TRUE(SilenceExists());
}

// The desktop's bell, through the sound theme's event sound (its library opened at the first bell).
TEST_F(SoundTest, TheDesktopBellIsHeardOnTheSpeakers) {
    ASSERT_TRUE(audio::PlayDesktopBell());
    EXPECT_TRUE(soundserver::HeardWithin(testenv::Deadline(3000), 0.02));
}

TEST_F(SoundTest, EveryReasonForSilencePlaysNothingAndRingsNoBell) {
    struct Case {
        const char* why;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"toolbar's Sound button off", [] { sound.EffectsToggledOff = true; }},
        {"speakers muted", [] { muteCheck.SpeakersMuted = true; }},
        {"speakers at volume 0", [] { muteCheck.SpeakersVolumeZero = true; }},
        {"Sound preference off", [] { prefs.SoundEnabled = false; }},
        {"no wave device", [] { sound.WavePresent = false; }},
        {"silent start", [] { shell.SilentStart = true; }},
        {"quiet automatic play", [] { autoPlay.AutoPlayActive = autoPlay.QuietAutoDisplay = true; }},
        {"no file for the event", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Quiet();
        prefs.SoundEnabled = true;
        sound.WavePresent = true;
        c.set();
        const QString file = std::string(c.why) == "no file for the event" ? QString() : Effect("knock.wav");
        QTimer::singleShot(50, [&] { PlaySoundEffect(file, true, false); });
        EXPECT_LT(soundserver::RecordPeak(500), 0.01);
        EXPECT_EQ(sound.effectsStarted, 0);
        EXPECT_EQ(sound.bellsRung, 0);
    }
    // Quiet automatic play alone does not silence: automatic play that shows its moves is heard.
    Quiet();
    sound.WavePresent = true;
    autoPlay.AutoPlayActive = true;
    PlaySoundEffect(Effect("card.wav"), false, false);
    EXPECT_EQ(sound.effectsStarted, 1);
}

TEST_F(SoundTest, TheShuffleReturnsWhenItHasEndedAndACardAtOnce) {
    const qint64 shuffle = Timed([] { PlaySoundEffect(Effect("shuffle.wav"), false, true); });
    EXPECT_GE(shuffle, 900);  // the shuffle lasts 1 s
    EXPECT_LT(shuffle, 3000);
    EXPECT_FALSE(audio::WavePlaying());
    const qint64 card = Timed([] { PlaySoundEffect(Effect("knock.wav"), false, false); });
    EXPECT_LT(card, 300);
    EXPECT_TRUE(audio::WavePlaying());
    // The next effect waits for the knock (0.5 s) to end before it starts.
    const qint64 next = Timed([] { PlaySoundEffect(Effect("card.wav"), false, false); });
    EXPECT_GE(next, 300);
    EXPECT_LT(next, 4000);
    EXPECT_EQ(sound.effectsStarted, 3);
}

TEST_F(SoundTest, AMissingOrBrokenFilePlaysNothing) {
    const QString broken = ProgramFolder() + "/../CMakeLists.txt";  // not a wave file
    for (const QString& file : {Effect("no such sound.wav"), broken}) {
        PlaySoundEffect(file, false, false);
        EXPECT_EQ(sound.effectsStarted, 0) << file.toStdString();
        EXPECT_FALSE(audio::WavePlaying());
    }
}

TEST_F(SoundTest, TheSameEffectPlayedAgainAndAgainIsHeardEveryTime) {
    // A card placed: the same file plays many times in a game, and the last is heard as the first.
    for (int i = 0; i < 12; ++i) {
        PlaySoundEffect(Effect("card.wav"), false, false);
        EXPECT_TRUE(soundserver::HeardWithin(5000, 0.05)) << "play " << i;
        ASSERT_TRUE(soundserver::SpinUntil(5000, [] { return !audio::WavePlaying(); }));
    }
    EXPECT_EQ(sound.effectsStarted, 12);
}

TEST_F(SoundTest, TheProbeImageIsASixtyByteWave) {
    const QByteArray image = PrepareSilence();
    ASSERT_EQ(image.size(), 60);
    auto le = [&](int at, int bytes) {
        quint32 v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | quint8(image[at + i]);
        return v;
    };
    EXPECT_EQ(image.left(4), "RIFF");
    EXPECT_EQ(le(4, 4), 52u);
    EXPECT_EQ(image.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(le(16, 4), 16u);
    EXPECT_EQ(le(20, 2), 1u);
    EXPECT_EQ(le(22, 2), 1u);
    EXPECT_EQ(le(24, 4), 11025u);
    EXPECT_EQ(le(28, 4), 11025u);
    EXPECT_EQ(le(32, 2), 1u);
    EXPECT_EQ(le(34, 2), 8u);
    EXPECT_EQ(image.mid(36, 4), "fact");
    EXPECT_EQ(le(40, 4), 4u);
    EXPECT_EQ(le(44, 4), 4u);
    EXPECT_EQ(image.mid(48, 4), "data");
    EXPECT_EQ(le(52, 4), 4u);
    EXPECT_EQ(image.mid(56), QByteArray("\x81\x80\x80\x81", 4));
    // Built once, on the first probe.
    EXPECT_EQ(sound.SilentWaveState, 0);
    EXPECT_TRUE(SilenceExists());
    EXPECT_EQ(sound.SilentWaveState, 1);
    EXPECT_EQ(sound.SilentWave, image);
}

TEST_F(SoundTest, AFailedProbeNeverDelaysTheNextOutput) {
    sound.SilentWaveState = 2;
    PlaySoundEffect(Effect("vrwngame.wav"), false, false);  // 1.8 s
    EXPECT_TRUE(audio::WavePlaying());
    EXPECT_TRUE(SilenceExists());
    EXPECT_LT(Timed([] { PlaySoundEffect(Effect("card.wav"), false, false); }), 300);
}

TEST_F(SoundTest, TheQuietWaitGivesUpAfterFourSeconds) {
    qint64 now = 0;
    int reads = 0;
    SetSoundClock([&] {
        ++reads;
        return now += 700;
    });
    // Speech that never reports its end.
    sound.CurrentSoundKind = kindSapi5;
    speech.Sapi5Speaking = true;
    WaitForQuiet();
    EXPECT_EQ(sound.CurrentSoundKind, kindNothing);
    EXPECT_EQ(reads, 7);  // the start at the first pass still playing, then 6 passes: 4200 ms is past the limit
    EXPECT_TRUE(speech.Sapi5Speaking);  // not stopped by the wait

    // Each kind counts as finished by its own flag: the first pass ends the wait without reading the clock.
    for (int kind : {kindWinSpeech, kindSapi4, kindSapi5}) {
        reads = 0;
        sound.CurrentSoundKind = kind;
        speech.WinSpeechSpeaking = speech.Sapi4Speaking = speech.Sapi5Speaking = false;
        WaitForQuiet();
        EXPECT_EQ(reads, 0) << kind;
        EXPECT_EQ(sound.CurrentSoundKind, kindNothing);
    }
    // Speech API 4 is asked whether it still speaks: it is silent, so its flag is cleared.
    sound.CurrentSoundKind = kindSapi4;
    speech.Sapi4Speaking = true;
    WaitForQuiet();
    EXPECT_FALSE(speech.Sapi4Speaking);
}

TEST_F(SoundTest, TheDispatcherBlocksTableInputWhileItWaitsAndRestoresIt) {
    sound.CurrentSoundKind = kindSapi5;
    speech.Sapi5Speaking = true;
    bool inhibitedDuringWait = false;
    QTimer::singleShot(30, [&] {
        inhibitedDuringWait = tableInput.MouseInhibited;
        speech.Sapi5Speaking = false;  // the voice's end-of-stream
    });
    const qint64 waited = Timed([] { SoundPlay(kindWave, 0, Effect("card.wav")); });
    EXPECT_TRUE(inhibitedDuringWait);
    EXPECT_FALSE(tableInput.MouseInhibited);
    EXPECT_GE(waited, 25);
    EXPECT_EQ(sound.CurrentSoundKind, kindWave);

    // Nested in a handler that runs during the wait, each call puts back what it found.
    Quiet();
    sound.WavePresent = true;
    tableInput.MouseInhibited = true;
    sound.CurrentSoundKind = kindSapi5;
    speech.Sapi5Speaking = true;
    bool innerRestored = false;
    QTimer::singleShot(10, [&] {
        speech.Sapi5Speaking = false;
        SoundPlay(kindWave, 0, QString());
        innerRestored = tableInput.MouseInhibited;  // the outer call still holds it
    });
    SoundPlay(kindWave, 0, QString());
    EXPECT_TRUE(innerRestored);
    EXPECT_TRUE(tableInput.MouseInhibited);
}

TEST_F(SoundTest, SuppressedSoundStartsWithoutWaiting) {
    sound.CurrentSoundKind = kindSapi5;
    speech.Sapi5Speaking = true;
    sound.SoundSuppressed = true;
    EXPECT_LT(Timed([] { SoundPlay(kindWave, 0, Effect("card.wav")); }), 300);
    EXPECT_TRUE(speech.Sapi5Speaking);
    EXPECT_EQ(sound.CurrentSoundKind, kindWave);
}

TEST_F(SoundTest, AnEngineThatCannotSpeakEndsTheOutputQuietly) {
    for (int kind : {kindWinSpeech, kindSapi4, kindSapi5}) {
        SoundPlay(kind, 1, "Your turn.");
        EXPECT_EQ(sound.CurrentSoundKind, kindNothing) << kind;
        EXPECT_FALSE(speech.WinSpeechSpeaking || speech.Sapi4Speaking || speech.Sapi5Speaking) << kind;
        EXPECT_FALSE(tableInput.MouseInhibited);
    }
}

TEST_F(SoundTest, SpokenLinesFollowTheSilencingRulesAndNeverLeaveAStaleLine) {
    struct Case {
        const char* why;
        std::function<void()> set;
        QString text;
        bool heard;
    };
    const Case cases[] = {
        {"heard", [] {}, "Your turn.", true},
        {"<none> says nothing", [] {}, "<none>Gin!", false},
        {"another letter case is passed on", [] {}, "<NONE>Gin!", true},
        {"empty text", [] {}, "", false},
        {"speech off", [] { speech.CurrentSpeechSettings.SpeechModeType = 0; }, "Your turn.", false},
        {"speech off with the mode kept", [] { speech.CurrentSpeechSettings.SpeechModeType = -2; }, "Your turn.", false},
        {"speakers muted", [] { muteCheck.SpeakersMuted = true; }, "Your turn.", false},
        {"speakers at volume 0", [] { muteCheck.SpeakersVolumeZero = true; }, "Your turn.", false},
        {"no wave device", [] { sound.WavePresent = false; }, "Your turn.", false},
        {"toolbar's Speech button off", [] { sound.SpeechToggledOff = true; }, "Your turn.", false},
        {"silent start", [] { shell.SilentStart = true; }, "Your turn.", false},
        {"quiet automatic play", [] { autoPlay.AutoPlayActive = autoPlay.QuietAutoDisplay = true; }, "Your turn.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Quiet();
        sound.WavePresent = true;
        speech.CurrentSpeechSettings.SpeechModeType = 2;
        sound.SpeechText = "A line for the next box";
        c.set();
        SpeakOut(1, c.text);
        EXPECT_EQ(sound.spoken, c.heard ? QStringList{"1:" + c.text} : QStringList{});
        // Whatever happened, the pending line is gone: the next box does not say a stale line.
        EXPECT_TRUE(sound.SpeechText.isEmpty());
    }
}

TEST_F(SoundTest, StopWhenInterruptedSilencesOnlyWhenOn) {
    speech.CurrentSpeechSettings.SpeechEngine = 3;
    speech.Sapi5Speaking = true;
    sound.CurrentSoundKind = kindSapi5;
    prefs.SpeechInterrupt = false;
    ShutSpeechUp();
    EXPECT_TRUE(speech.Sapi5Speaking);
    prefs.SpeechInterrupt = true;
    ShutSpeechUp();
    EXPECT_FALSE(speech.Sapi5Speaking);
    EXPECT_EQ(sound.CurrentSoundKind, kindSapi5);  // left for the next wait, which returns at once
    EXPECT_LT(Timed([] { WaitForQuiet(); }), 200);
}

TEST_F(SoundTest, WithoutASoundServerTheProgramIsSilent) {
    const QByteArray saved = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/tavoline-no-server");
    EXPECT_FALSE(audio::OutputPresent());
    qputenv("PULSE_SERVER", saved);
    EXPECT_TRUE(audio::OutputPresent());
    GetSysDetails();
    EXPECT_TRUE(sound.WavePresent);
}

TEST_F(SoundTest, TheShuffleOfTheDeckIsHeardToItsEnd) {
    prefs.SoundShuffle = Effect("shuffle.wav");
    // The shuffle is played with the wait flag: the deal goes on when it has been heard to its end.
    bool heard = false;
    QTimer::singleShot(400, [&] { heard = soundserver::RecordPeak(300) > 0.1; });
    const qint64 shuffle = Timed([] { Shuffle(); });
    EXPECT_GE(shuffle, 900);
    EXPECT_TRUE(heard);
    EXPECT_TRUE(sound.EffectWait);
    EXPECT_FALSE(sound.EffectBell);
    EXPECT_EQ(sound.effectsStarted, 1);
}
