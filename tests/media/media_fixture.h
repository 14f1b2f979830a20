#pragma once
// The sound tests' common start: the private sound server's sink unmuted at full volume, nothing playing, sound
// and music switched on, and every silencing flag off.
#include <gtest/gtest.h>

#include "game/ai/autoplay.h"
#include "media/music.h"
#include "media/mutecheck.h"
#include "media/sound.h"
#include "media/speech.h"
#include "platform/audio.h"
#include "platform/errors.h"
#include "platform/speechengines.h"
#include "prefs/prefs.h"
#include "shell/entry.h"
#include "shell/general.h"
#include "soundserver.h"
#include "ui/tableinput.h"

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(soundserver::Address().isEmpty()) << "no private sound server";
        soundserver::ResetSink();
        // Right after another of these tests, whose end left the sink silent, nothing has played since.
        if (soundserver::TestsStarted() == quietAfterTest + 1) Reset();
        else Quiet();
        prefs = DefaultPrefs();
        prefs.SoundEnabled = true;
        prefs.MusicEnabled = true;
        sound.WavePresent = true;
        ClearUnhandledErrors();
    }

    void TearDown() override {
        Quiet();
        quietAfterTest = soundserver::TestsStarted();
        // Engine 3 is closed after each test, as a program starts: its library's reader thread holds the lock of
        // its socket's stream while it waits, and the flush of every stream before a death test would wait forever.
        tts::Close(tts::kSpeechd);
        EXPECT_TRUE(UnhandledErrors().empty()) << UnhandledErrors().front().location.toStdString();
        ClearUnhandledErrors();
    }

    // Everything back to silence and the starting state.
    static void Quiet() {
        const bool sounding = audio::WavePlaying() || audio::MusicSounding() || tts::Speaking(tts::kEspeak) ||
                              tts::Speaking(tts::kFlite) || tts::Speaking(tts::kSpeechd);
        StopMusic();
        audio::CloseMusic();
        CloseMuteCheck();
        for (int engine : {tts::kEspeak, tts::kFlite, tts::kSpeechd}) {
            if (tts::IsOpen(engine)) tts::Stop(engine);
        }
        soundserver::SpinUntil(3000, [] { return !audio::WavePlaying(); });
        // What was on its way to the speakers when everything stopped has been heard once the sink has been
        // quiet for a moment since: the server's latency, well under 0.3 s after sound; when nothing sounded or
        // was heard, a tenth of a second covers what the sink had taken in.
        const bool heard = sounding || soundserver::PeakSince(quietSince) >= 0.01;
        soundserver::QuietFor(heard ? 300 : 100, 0.01, 3000);
        Reset();
    }

    // The starting state, the sink silent.
    static void Reset() {
        SetSoundClock(nullptr);
        SetMusicPositionSource(nullptr);
        sound = {};
        music = {};
        musicHooks = {};
        muteCheck = {};
        speech = {};
        autoPlay = {};
        tableInput = {};
        shell.SilentStart = false;
        quietSince = soundserver::Now();
    }

    // What was already on its way to the speakers when the sound stopped or was silenced is still heard for a
    // moment (the server's latency, well under 0.3 s).
    static void Settle() { soundserver::SpinUntil(300, [] { return false; }); }

    static QString Effect(const QString& name) { return ProgramFolder() + "/Sounds/" + name; }
    static QString Piece(const QString& name) { return ProgramFolder() + "/Music/" + name; }

    // The test whose end last left everything quiet, and when the state was last made the starting one.
    static inline int quietAfterTest = -1;
    static inline soundserver::Mark quietSince{};
};
