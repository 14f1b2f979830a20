#include "media/music.h"

MusicState music;

void StartMusic(const QString& file) {
    // not built yet: nothing plays
    music.NowPlaying = file;
    ++music.starts;
}
void StopMusic() { music.NowPlaying.clear(); }
void SwitchMusic(int) {
    // not built yet
    ++music.starts;
}
QString FindAMidi() {
    // not built yet: no system music folder is searched
    return {};
}
