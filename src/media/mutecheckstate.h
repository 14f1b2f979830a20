#pragma once
// The state of the module of mutecheck.h, apart from its procedures.
#include <QtGlobal>

struct MuteCheckState {
    quint32 MixerHandle = 0;      // non-zero while the mixer is open
    quint32 MuteControlId = 0;    // the speakers' mute and volume controls; 0 while not found
    quint32 VolumeControlId = 0;
    bool SpeakersMuted = false;
    bool SpeakersVolumeZero = false;
};
extern MuteCheckState muteCheck;
