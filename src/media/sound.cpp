#include "media/sound.h"

#include "shell/general.h"

SoundState sound;

void WaitForQuiet() {
    // not built yet: nothing plays, so one pass is the whole wait
    GoDoEvents();
    sound.CurrentSoundKind = 0;
}

void SpeakOut(int, const QString&) {
    sound.SpeechText.clear();  // not built yet: speech output
}

QString GetRandomText(int) { return {}; }  // not built yet: the phrase tables

void PlaySoundEffect(const QString&, bool, bool) {}  // not built yet
