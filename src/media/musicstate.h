#pragma once
// The state of the module of music.h, apart from its procedures.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/checked.h"

class QTimer;

struct MusicState {
    QString NowPlaying;        // the file playing, as passed to StartMusic; "" none
    int MusicLength = 0;       // its length in milliseconds
    int MusicDeviceId = -999;  // the position at which the music was paused; -999 when not paused
    bool MusicPaused = false;  // the toolbar's Music button shows pressed
    Checked<int, 0, 2> MovieLength;  // the length of each device when it was opened
    QString FolderTrack;       // the folder file SwitchMusic chose last
    int starts = 0;            // how often StartMusic was asked to play while music was on
    QString requested;         // the file it was last asked for
};
extern MusicState music;
