#include "media/mutecheck.h"

#include <cstdlib>

#include "game/endroundstate.h"
#include "platform/errors.h"
#include "platform/mixer.h"
#include "shell/entrystate.h"

MuteCheckState muteCheck;

namespace {
constexpr quint32 kMixerHandle = 1;
}

void InitMuteCheck() {
    Guard("Mutecheck:InitMuteCheck", [] {
        // The notifications arrive between events and are relayed as the hidden form relays them.
        if (!mixer::Open([](int control) { MixerLineNotify(muteCheck.MixerHandle, quint32(control)); })) return;
        muteCheck.MixerHandle = kMixerHandle;
        unsigned value = 0;
        if (!mixer::Read(mixer::MuteControl, value)) return;
        muteCheck.MuteControlId = mixer::MuteControl;
        SyncCheckboxMuteValue();
        if (!mixer::Read(mixer::VolumeControl, value)) return;
        muteCheck.VolumeControlId = mixer::VolumeControl;
        SyncSliderVolumeValue();
    });
}

void CloseMuteCheck() {
    Guard("Mutecheck:CloseMuteCheck", [] {
        mixer::Close();
        muteCheck.MixerHandle = 0;
    });
}

void SyncCheckboxMuteValue() {
    Guard("Mutecheck:SyncCheckboxMuteValue", [] {
        qint32 value = -1;
        GetSetSpeakerMute(value);
        muteCheck.SpeakersMuted = value != 0;  // a failed read counts as muted
    });
}

void SyncSliderVolumeValue() {
    Guard("Mutecheck:SyncSliderVolumeValue", [] {
        qint32 value = -1;
        GetSetSpeakerVolume(value);
        muteCheck.SpeakersVolumeZero = value == 0;  // a failed read does not count as zero
    });
}

bool SoundIsOff() {
    return Guard("Mutecheck:SoundIsOff", [] { return muteCheck.SpeakersMuted || muteCheck.SpeakersVolumeZero; });
}

bool GetSetSpeakerMute(qint32& value) {
    return Guard("Mutecheck:GetSetSpeakerMute", [&] {
        unsigned now = 0;
        if (muteCheck.MuteControlId == 0 || !mixer::Read(mixer::MuteControl, now)) return false;
        switch (value) {
        case -1: value = qint32(now); return true;
        case 0:
        case 1:
            if (unsigned(value) == now) return false;
            return mixer::Write(mixer::MuteControl, unsigned(value));
        case 2: return mixer::Write(mixer::MuteControl, now == 0 ? 1 : 0);
        default: return false;
        }
    }, value);
}

bool GetSetSpeakerVolume(qint32& value) {
    return Guard("Mutecheck:GetSetSpeakerVolume", [&] {
        unsigned now = 0;
        if (muteCheck.VolumeControlId == 0 || !mixer::Read(mixer::VolumeControl, now)) return false;
        if (value == -1) {
            value = qint32(now);
            return true;
        }
        if (value < 0 || unsigned(value) == now) return false;
        return mixer::Write(mixer::VolumeControl, unsigned(value));
    }, value);
}

void MixerLineNotify(quint32, quint32 control) {
    if (control == 0) return;
    if (control == muteCheck.MuteControlId) SyncCheckboxMuteValue();
    else if (control == muteCheck.VolumeControlId) SyncSliderVolumeValue();
}

void IconsFormLoad() {
    Guard("Icons:Form_Load", [] {
        if (shell.EndingProgram || shell.ProgramEnded || endround.GameOverPrompt) std::_Exit(0);
    });
}

void IconsFormUnload(int& cancel) {
    Guard("Icons:Form_Unload", [&] {
        if (shell.EndingProgram) {
            cancel = -1;
            return;
        }
        CloseMuteCheck();
    }, cancel);
}
