#pragma once
// Music services the message box's music status display uses, with the least bodies until music is built.
#include <QList>
#include <QString>

struct MusicState {
    QString NowPlaying;        // the music file now loaded, "" none
    int MusicLength = 0;       // its length in milliseconds
    int MusicPlayMethod = 0;   // 0 single, 1 repeat, 2 cycle, 3 random
    int position = 0;          // play position in the units of MusicLength
    bool paused = false;
    QList<int> switches;       // modes passed to SwitchMusic
};
extern MusicState music;

void SwitchMusic(int mode);
void PauseMusic();
void ResumeMusic();
bool MusicIsPaused();
int MusicPlayed();
