#include "media/sound.h"

#include "shell/general.h"

SoundState sound;

void WaitForQuiet() {
    // not built yet: nothing plays, so one pass is the whole wait
    GoDoEvents();
    sound.CurrentSoundKind = 0;
}

void PlaySoundEffect(const QString&, int, int) {}  // not built yet: sound effects
