/*
 * Gates, starts and times what the program makes audible. Effects enter through PlaySoundEffect
 * and spoken lines through SpeakOut; both tests end in SoundPlay, which lets the output before
 * finish and then notes the new one in sound.CurrentSoundKind. WaitForQuiet reads that kind to
 * choose the busy test: the wave player for effects, the engines' speaking flags for speech. Those
 * flags are lowered by engine notices.
 */
#include "media/sound.h"

#include <QElapsedTimer>

#include "game/ai/autoplaystate.h"
#include "media/narration.h"
#include "media/mutecheck.h"
#include "media/speech.h"
#include "platform/audio.h"
#include "platform/errors.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "game/moves/tableinputstate.h"
#include "shell/selectors.h"

SoundState sound;

namespace {
// test hook: SetSoundClock
std::function<qint64()> soundClock;

qint64 SoundNow() {
    if (soundClock) return soundClock();
    // handle: the process's monotonic clock, started once.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

bool QuietAutoPlay() { return autoPlay.AutoPlayActive && autoPlay.QuietAutoDisplay; }

// Appends the low bytes of value, lowest first, as RIFF files store numbers: 11025 (0x2B11) in 4
// bytes becomes 11 2B 00 00.
void PutLE(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xff);
}
}  // namespace

void SetSoundClock(std::function<qint64()> clock) { soundClock = std::move(clock); }

// Returns a reference, so callers raise and lower the flag through it. A number outside 1 to 3
// raises an error, so check the range first, as ShutSpeechUp does.
bool& EngineSpeaking(int engine) {
    switch (engine) {
    case 1: return speech.WinSpeechSpeaking;
    case 2: return speech.Sapi4Speaking;
    case 3: return speech.Sapi5Speaking;
    default: RaiseError(errInvalidCall);
    }
}

// ---------------------------------------------------------------- effects

void PlaySoundEffect(const QString& file, bool bell, bool wait) {
    Guard("Soundproc:PlaySoundEffect", [&] {
        // Heard only when nothing silences it; SoundIsOff is asked every time.
        const bool off = SoundIsOff();
        if (shell.SilentStart || sound.EffectsToggledOff || off || !prefs.SoundEnabled || !sound.WavePresent ||
            QuietAutoPlay()) {
            return;
        }
        // SoundPlay has no parameter for these, so they are stored before the call; PlayEffect
        // reads EffectWait from here.
        sound.EffectBell = bell;
        sound.EffectWait = wait;
        SoundPlay(kindWave, 0, file);
    }, file, bell, wait);
}

void PlayEffect(const QString& file) {
    Guard("Soundproc:PlayEffect", [&] {
        // Tested here too, because SoundPlay can be called directly and runs the event loop before
        // it gets here.
        if (!sound.WavePresent || QuietAutoPlay()) return;
        // An empty, missing or unreadable file plays nothing (and no default sound in its place).
        if (!file.isEmpty() && audio::PlayWave(file, sound.EffectWait)) ++sound.effectsStarted;
        GoDoEvents();
    }, file);
}

QByteArray PrepareSilence() {
    return Guard("Soundproc:PrepareSilence", []() -> QByteArray {
        QByteArray image("RIFF");
        // The RIFF size leaves out its own 8-byte header: 60 - 8 = 52.
        PutLE(image, 52, 4);
        image += "WAVEfmt ";
        PutLE(image, 16, 4);
        PutLE(image, 1, 2);  // PCM
        PutLE(image, 1, 2);  // mono
        PutLE(image, 11025, 4);
        // Bytes per second: 11025 samples of one byte each.
        PutLE(image, 11025, 4);
        PutLE(image, 1, 2);
        PutLE(image, 8, 2);
        image += "fact";
        PutLE(image, 4, 4);
        PutLE(image, 4, 4);
        image += "data";
        PutLE(image, 4, 4);
        // Samples of 8 bits are unsigned around 0x80, so these four stay within one step of
        // silence.
        image += QByteArray("\x81\x80\x80\x81", 4);
        return image;
    });
}

bool SilenceExists() {
    // The wave player itself tells whether an effect still sounds; the probe image is kept for the record of the
    // probe's state.
    if (!sound.WavePresent || sound.SilentWaveState == 2) return true;
    if (sound.SilentWaveState == 0) {
        sound.SilentWave = PrepareSilence();
        // Any size but 60 counts as a failed probe; state 2 then answers quiet without asking the
        // player.
        sound.SilentWaveState = sound.SilentWave.size() == 60 ? 1 : 2;
        if (sound.SilentWaveState == 2) return true;
    }
    return !audio::WavePlaying();
}

// ---------------------------------------------------------------- the dispatcher

void SoundPlay(int kind, int speaker, const QString& text) {
    // The old value is put back at the end, not simply false, so a caller that had already
    // inhibited the mouse keeps it so.
    const bool keptInhibit = tableInput.MouseInhibited;
    tableInput.MouseInhibited = true;
    // Must come before the new kind is stored: the wait tests the previous kind and ends by
    // setting kindNothing.
    if (!sound.SoundSuppressed) WaitForQuiet();
    switch (kind) {
    case kindWave:
        sound.CurrentSoundKind = kindWave;
        PlayEffect(text);
        break;
    case kindWinSpeech:
    case kindSapi4:
    case kindSapi5: {
        // Speech kinds 2 to 4 are engines 1 to 3, so kindSapi5 (4) gives engine 3.
        const int engine = kind - 1;
        sound.CurrentSoundKind = kind;
        // Raised here because engine 1's start notice sets nothing; without it the next wait would
        // take the line as finished at once.
        EngineSpeaking(engine) = true;
        // A refused line brings no end notice, so the flag is lowered here or it could hold up the
        // next output until the time limit.
        if (!EngineSpeak(engine, speaker, text)) {
            EngineSpeaking(engine) = false;
            sound.CurrentSoundKind = kindNothing;
        }
        break;
    }
    default:
        break;
    }
    tableInput.MouseInhibited = keptInhibit;
}

void WaitForQuiet() {
    Guard("Soundproc:WaitForQuiet", [] {
        // Nothing playing is the common case (every shuffle asks twice): its one pass is a time-sliced one, and
        // the clock is read only once a pass finds something still playing.
        qint64 start = -1;
        bool first = true;
        for (;;) {
            if (first) TimeSlicedEvents();
            else GoDoEvents();
            first = false;
            bool finished = false;
            switch (sound.CurrentSoundKind) {
            case kindNothing: finished = true; break;
            case kindWave: finished = SilenceExists(); break;
            case kindWinSpeech: finished = !speech.WinSpeechSpeaking; break;
            case kindSapi4:
                // Asks the engine itself as well, so a flag left up after the speech ended does
                // not use up the whole wait.
                if (speech.Sapi4Speaking && !IsMS4Speaking()) speech.Sapi4Speaking = false;
                finished = !speech.Sapi4Speaking;
                break;
            case kindSapi5: finished = !speech.Sapi5Speaking; break;
            default: break;
            }
            if (finished) break;
            // Timing starts at the first busy pass: with a start of 1000, a reading of 5000 still
            // waits and 5001 gives up.
            if (start < 0) start = SoundNow();
            else if (SoundNow() - start > 4000) break;
            ForceWait(5);  // sleeps in the event loop until the next pass
        }
        // Also reached after the time limit, when the output may still sound; it is forgotten so
        // that the next call does not wait for it again.
        sound.CurrentSoundKind = kindNothing;
    });
}

// ---------------------------------------------------------------- speech

void SpeakOut(int speaker, const QString& text) {
    Guard("Soundproc:SpeakOut", [&] {
        // A line that cannot be heard now is dropped, never left pending for the next box to say.
        const bool none = text.startsWith(QStringLiteral("<none>"));
        const bool off = SoundIsOff();
        if (none || !sound.WavePresent || off || sound.SpeechToggledOff || shell.SilentStart) {
            sound.SpeechText.clear();
            return;
        }
        if (!text.isEmpty() && SpeechMode() > 0 && !QuietAutoPlay()) {
            if (autoPlay.TutorialActive && autoPlay.TutorialBarState > 0) DescribeScenarioTrack(selAlternative);
            // Noted before the engine is tried, so a line the engine refuses is listed too.
            sound.spoken.append(QString::number(speaker) + QLatin1Char(':') + text);
            switch (EmphasisKind()) {
            case 1: WSSpeak(speaker, text); break;
            case 2: MS4Speak(speaker, text); break;
            case 3: MS5Speak(speaker, text); break;
            default: break;
            }
        }
        sound.SpeechText.clear();
    }, speaker, text);
}

void WSSpeak(int speaker, const QString& text) {
    Guard("Soundproc:WSSpeak", [&] {
        CheckWSEngineOpen();
        // Tested before SoundPlay, so an absent engine costs no wait; for engines 2 and 3
        // EngineSpeak makes this test, after the wait.
        if (speech.EnginePresent[1]) SoundPlay(kindWinSpeech, speaker, text);
    }, speaker, text);
}

void MS4Speak(int speaker, const QString& text) { SoundPlay(kindSapi4, speaker, text); }
void MS5Speak(int speaker, const QString& text) { SoundPlay(kindSapi5, speaker, text); }
