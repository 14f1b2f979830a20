#pragma once
// The speakers' mute and volume in place of the platform's mixer: the default output (sink) of the sound server,
// read and set through libpulse. Changes made anywhere (a desktop's volume control, pactl) are reported on the
// thread of the application object, between other events.
#include <functional>

namespace mixer {

// The two controls of the speakers line.
enum Control { MuteControl = 1, VolumeControl = 2 };
// The volume level of a full, unamplified output; a level is one number for all channels (their average).
constexpr unsigned FullVolume = 0x10000;

// Connects to the sound server and starts watching its default output. changed(control) runs on the
// application's thread whenever the mute or the volume of the default output (or which output is the default)
// has changed. False when no server answers; the watch is then not open.
bool Open(std::function<void(int control)> changed);
// Stops watching and disconnects; false when the watch was not open.
bool Close();
bool IsOpen();

// Reads a control of the default output: mute 0 or 1, volume the level. False when it cannot be read.
bool Read(int control, unsigned& value);
// Sets a control of the default output (mute 0 or 1, volume a level for all channels). False on failure.
bool Write(int control, unsigned value);

}  // namespace mixer
