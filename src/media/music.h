#pragma once
// Background music: what the preferences use of it.
#include <QString>

struct MusicState {
    QString NowPlaying;  // the file loaded, "" none
    int starts = 0;      // how often music was started (StartMusic or SwitchMusic)
};
extern MusicState music;

void StartMusic(const QString& file);
void StopMusic();
void SwitchMusic(int mode);
// The default music file; "" when there is none.
QString FindAMidi();
