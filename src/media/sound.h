#pragma once
// Sound effects and speech output: what the shell uses of them.

struct SoundState {
    bool WavePresent = false;  // a sound output exists; set by GetSysDetails
    int SpeechMode = 0;        // 0 while speech output is off
    int CurrentSoundKind = 0;  // 0 nothing playing
};
extern SoundState sound;

// Spins the event loop until the sound or speech in progress has ended, at most 4000 ms.
void WaitForQuiet();
