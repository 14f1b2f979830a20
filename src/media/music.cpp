#include "media/music.h"

MusicState music;

void StartMusic(const QString& file) {
    // not built yet: nothing plays
    music.NowPlaying = file;
    ++music.starts;
}
void StopMusic() { music.NowPlaying.clear(); }
void SwitchMusic(int mode) {
    // not built yet
    music.switches.append(mode);
    ++music.starts;
}
QString FindAMidi() {
    // not built yet: no system music folder is searched
    return {};
}

// not built yet: these only keep the state the music status box reads
void PauseMusic() { music.paused = true; }
void ResumeMusic() { music.paused = false; }
bool MusicIsPaused() { return music.paused; }
int MusicPlayed() { return music.position; }
