#pragma once
// Background music: one piece at a time (MIDI through FluidSynth, OGG, MP3 and the rest through the media
// player); at the end of a piece the music timer asks SwitchMusic for the next by the player's play method.
#include <QString>
#include <QStringList>

#include <functional>

#include "media/musicstate.h"
#include "platform/checked.h"

class QTimer;

// What the music needs of the menus and the toolbar (set by them; empty: nothing to do).
struct MusicHooks {
    std::function<void(bool)> statusItems;  // enable "&Music Status" and show the pop-up "Music Status"
    std::function<void()> checkMuteButtons;  // refresh the toolbar's mute buttons
};
extern MusicHooks musicHooks;

// The timer that finds the end of a piece: the main window's MusicTimer, or the music's own while there is no
// main window.
QTimer* MusicTimer();
// The music timer's tick: re-arms the timer to the rest of the piece (in steps of at most 65000 ms), and at the
// end moves on by the play method, or looks again in 150 ms while a card floats.
void MusicTimerTick(QTimer& timer, bool cardFloats);

void StartMusic(const QString& file);
void StopMusic();
void PauseMusic();
void ResumeMusic();
bool MusicIsPaused();
// The play position of the piece in milliseconds; -1 when the device fails.
double MusicPlayed();
// The step at the end of a piece, by play method: 0 stop, 1 repeat, 2 the next of the folder, 3 another at random.
void SwitchMusic(int mode);
// The default music file for a new player; "" when there is none.
QString FindAMidi();
QString DefaultMusicDir();
// The path itself when it exists (the system has no short names), else "".
QString GetShortName(const QString& path);
// The text up to its first NUL.
QString TrimNulls(const QString& text);
// The files of a folder that SwitchMusic chooses from, sorted by name.
QStringList MusicFolderFiles(const QString& folder);

// The device layer: "Success" or the error's text.
QString OpenMultimedia(int device, const QString& path);
QString PlayMultimedia(const QString& alias, int from, int to);
QString PauseMultimedia(const QString& alias);
QString StopMultimedia(const QString& alias);
QString CloseMultimedia(const QString& alias);
int GetCurrentMultimediaPos(const QString& alias);

// Tests: where MusicPlayed reads the position from (nullptr: the device).
void SetMusicPositionSource(std::function<int()> source);
