#include "media/music.h"

MusicState music;

// not built yet: these only keep the state the status display reads
void SwitchMusic(int mode) { music.switches.append(mode); }
void PauseMusic() { music.paused = true; }
void ResumeMusic() { music.paused = false; }
bool MusicIsPaused() { return music.paused; }
int MusicPlayed() { return music.position; }
