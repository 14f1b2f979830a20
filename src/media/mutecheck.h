#pragma once
// The speaker mute and volume watch: two flags kept in step with the system mixer's speakers (the sound server's
// default output), which every effect and spoken line consults through SoundIsOff.
#include <QtGlobal>

#include "media/mutecheckstate.h"

// Opens the mixer, finds the speakers' controls, reads them and starts following their changes.
void InitMuteCheck();
// Stops following and closes the mixer; a second call does nothing.
void CloseMuteCheck();
// Read the mute or the volume control into SpeakersMuted or SpeakersVolumeZero.
void SyncCheckboxMuteValue();
void SyncSliderVolumeValue();
// True while the speakers are muted or at volume 0.
bool SoundIsOff();
// Read (value -1) or set (0 or 1; 2 toggles) the speakers' mute; true when read or changed.
bool GetSetSpeakerMute(qint32& value);
// Read (value -1) or set the speakers' volume level; true when read or changed.
bool GetSetSpeakerVolume(qint32& value);

// The hidden form's side: a change notification of a mixer control, relayed to the watch.
void MixerLineNotify(quint32 handle, quint32 control);
// The hidden form's load and unload during shutdown: loading again once the end has begun ends the program at
// once; unloading while the end procedure runs is refused (cancel -1), else it closes the watch.
void IconsFormLoad();
void IconsFormUnload(int& cancel);
