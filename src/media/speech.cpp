#include "media/speech.h"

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
