#include "media/speech.h"

SpeechState speech;
HeardWordsState heard;

void ShutSpeechUp() { ++speech.shutUps; }      // not built yet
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
