#include "media/sound.h"

#include "shell/general.h"

SoundState sound;

void WaitForQuiet() {
    // not built yet: nothing plays, so one pass is the whole wait
    GoDoEvents();
    sound.CurrentSoundKind = 0;
}
