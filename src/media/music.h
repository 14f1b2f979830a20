#pragma once
// Background music: what the preferences use of it.
#include <QList>
#include <QString>

struct MusicState {
    QString NowPlaying;  // the file loaded, "" none
    int starts = 0;      // how often music was started (StartMusic or SwitchMusic)
    int MusicLength = 0;       // its length in milliseconds
    int MusicPlayMethod = 0;   // 0 single, 1 repeat, 2 cycle, 3 random
    int position = 0;          // play position in the units of MusicLength
    bool paused = false;
    QList<int> switches;       // modes passed to SwitchMusic
};
extern MusicState music;

void StartMusic(const QString& file);
void StopMusic();
void SwitchMusic(int mode);
// The default music file; "" when there is none.
QString FindAMidi();
void PauseMusic();
void ResumeMusic();
bool MusicIsPaused();
// The position of the playing file in the units of MusicLength.
int MusicPlayed();
