#include "media/speech.h"

#include "media/sound.h"
#include "platform/errors.h"
#include "prefs/prefsstate.h"

SpeechState speech;
HeardWordsState heard;

void ShutSpeechUp() {
    Guard("Soundproc:ShutSpeechUp", [] {
        if (!prefs.SpeechInterrupt || sound.EmphasisKind < 1 || sound.EmphasisKind > 3) return;
        EngineSpeaking(sound.EmphasisKind) = false;
        EngineStop(sound.EmphasisKind);
    });
}
void ResetSpeechActions() { ++speech.resets; }  // not built yet

void ReadSpeechRegistry() {
    // not built yet
}
void WriteSpeechRegistry() {
    // not built yet
}
void CheckWSEngineClosed() {
    // not built yet
}
void InitListen(int) {
    // not built yet
}
void CheckWSEngineOpen() {
    // not built yet: no engine to open
}
bool IsMS4Speaking() { return false; }  // not built yet
bool EngineSpeak(int, int, const QString&) {
    // not built yet: the engines speak nothing; a line counts as ended at once
    return false;
}
void EngineStop(int) {
    // not built yet
}
