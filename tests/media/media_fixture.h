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
        Quiet();
        prefs = DefaultPrefs();
        prefs.SoundEnabled = true;
        prefs.MusicEnabled = true;
        sound.WavePresent = true;
        ClearUnhandledErrors();
    }

    void TearDown() override {
        Quiet();
        // Engine 3 is closed after each test, as a program starts: its library's reader thread holds the lock of
        // its socket's stream while it waits, and the flush of every stream before a death test would wait forever.
        tts::Close(tts::kSpeechd);
        EXPECT_TRUE(UnhandledErrors().empty()) << UnhandledErrors().front().location.toStdString();
        ClearUnhandledErrors();
    }

    // Everything back to silence and the starting state.
    static void Quiet() {
        StopMusic();
        audio::CloseMusic();
        CloseMuteCheck();
        soundserver::SpinUntil(3000, [] { return !audio::WavePlaying(); });
        Settle();
        // An earlier effect than the last one may still be sounding: the next test starts in silence.
        soundserver::SpinUntil(3000, [] { return soundserver::RecordPeak(100) < 0.01; });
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
    }

    // What was already on its way to the speakers when the sound stopped or was silenced is still heard for a
    // moment (the server's latency, well under 0.3 s).
    static void Settle() { soundserver::SpinUntil(300, [] { return false; }); }

    static QString Effect(const QString& name) { return ProgramFolder() + "/Sounds/" + name; }
    static QString Piece(const QString& name) { return ProgramFolder() + "/Music/" + name; }
};
