/*
 * Fills the speech panel's lists and sliders from the speech settings in force and carries the
 * user's choices back into them. The controls are plain state in speechPanel; setting one from
 * code raises a change count for the window and then runs the same handler as a user's action.
 * Each event goes through a _Click or _Change function to a body whose name starts with x, which
 * changes the settings and enables Apply. Because filling the panel fires these handlers too,
 * speech.SpeechPanelLoading is raised meanwhile, and the engine, voice and slider bodies do
 * nothing while it is on.
 */
#include "media/speechpanel.h"

#include <cmath>

#include "media/sound.h"
#include "media/speech.h"
#include "platform/errors.h"
#include "shell/general.h"
#include "shell/pointers.h"

SpeechPanelState speechPanel;

namespace {

// This is a reference to the live settings, not a copy, so what the panel writes through it is in
// force at once and does not wait for Apply.
SpeechSettings& Current() { return speech.CurrentSpeechSettings; }

// Engines are numbered 1 to 3, so slot 0 belongs to none of them; the panel reads it as the sign
// that there is an engine to configure.
bool EngineUsable() { return speech.EnginePresent[0]; }

// Code sets a control: the window shows the change.
void Changed() { ++speechPanel.changes; }

// The handler runs even when the value stays the same. Whether the value reaches the settings
// depends on the loading flag, which the handler checks. Min must not exceed Max here, as
// std::clamp requires; SetRange keeps that order.
void SetSlider(SpeechSlider& slider, int value, void (*handler)(int), int n) {
    slider.Value = std::clamp(value, slider.Min, slider.Max);
    Changed();
    handler(n);
}

// A reversed pair of bounds collapses to the single value lo. The page step is a twentieth of the
// range, so 0 to 200 gives 10, while 0 to 10 gives 0.5, which rounds to 0 and is lifted to 1.
void SetRange(SpeechSlider& slider, int lo, int hi, void (*handler)(int), int n) {
    slider.Min = lo;
    slider.Max = std::max(lo, hi);
    // A range of 10 or less still moves a step a page.
    slider.LargeChange = std::max(1, int(std::lrint((slider.Max - slider.Min) / 20.0)));
    // The new bounds must already be stored, since SetSlider clamps the old value to them.
    if (slider.Value < slider.Min || slider.Value > slider.Max) SetSlider(slider, slider.Value, handler, n);
}

}  // namespace

QString EngineEntryName(int engine) {
    switch (engine) {
    case engineWinSpeech: return QStringLiteral("eSpeak NG");
    case engineSapi4: return QStringLiteral("Flite");
    case engineSapi5: return QStringLiteral("Speech Dispatcher");
    default: return {};
    }
}

QString NoSpeechText() {
    if (!sound.WavePresent) return QStringLiteral("No sound output is available, so nothing can be spoken.");
    return QStringLiteral("Your system does not have a speech engine installed.");
}

// ---------------------------------------------------------------- filling the panel

void InitConfigEngineList() {
    Guard("Soundproc:InitConfigEngineList", [] {
        if (!EngineUsable()) return;
        speechPanel.spcheng.List.clear();
        speechPanel.spcheng.ListIndex = -1;
        // The list runs from engine 3 down and leaves out absent ones, so an entry's place is not
        // its engine number. With engines 1 and 3 present, engine 1 is entry 1, which is why the
        // current engine is looked up by name below.
        for (int engine = 3; engine >= 1; --engine) {
            if (speech.EnginePresent[engine]) speechPanel.spcheng.List << EngineEntryName(engine);
        }
        const int at = speechPanel.spcheng.List.indexOf(EngineEntryName(Current().SpeechEngine));
        // An engine that is not in the list falls back to the first entry. This call runs the
        // click handler, which goes on to ChangeSpeechEngine unless the caller has raised the
        // loading flag.
        SetEngineEntry(at >= 0 ? at : 0);
    });
}

void InitSpeechConfig() {
    Guard("Soundproc:InitSpeechConfig", [] {
        const bool usable = EngineUsable();
        if (usable) {
            // LoadMS5Config does not raise this flag itself, so it has to be on before the call;
            // otherwise choosing the saved voices would go through InitVoiceName and reset their
            // speed, pitch and volume.
            speech.SpeechPanelLoading = true;
            switch (Current().SpeechEngine) {
            case 1: LoadWSConfig(); break;
            case 2: LoadMS4Config(); break;
            case 3: LoadMS5Config(); break;
            default: break;
            }
            speech.SpeechPanelLoading = false;
        }
        speechPanel.spchmode.List.clear();
        speechPanel.spchmode.ListIndex = -1;
        if (usable) {
            speechPanel.spchmode.List << QStringLiteral("Terse Mode") << QStringLiteral("Standard Mode");
        } else {
            speechPanel.SpeakerFramesShown = false;
        }
        Changed();
        if (usable) {
            // The tick has to be set before the mode entry, because xspchmode takes the sign of
            // the mode from it. A saved -2 gives an unticked box and entry 1, and the handler
            // writes -2 back.
            SetSpeechEnabled(Current().SpeechModeType > 0);
            const int entry = std::abs(Current().SpeechModeType) - 1;
            if (entry >= 0 && entry < speechPanel.spchmode.List.size()) SetModeEntry(entry);
        } else {
            // A negative mode means speech is off with the choice remembered, here the second
            // entry, Standard Mode.
            Current().SpeechModeType = -2;
            speechPanel.Enabled = false;
        }
        speechPanel.InterruptEnabled = Current().SpeechModeType > 0;
    });
}

// Engine 1 offers a single voice here, so entry 0 is right for both speakers. The loading flag
// keeps that choice from resetting their speed, pitch and volume to the defaults.
void LoadWSConfig() {
    Guard("Soundproc:LoadWSConfig", [] {
        speech.SpeechPanelLoading = true;
        for (int n = 0; n <= 1; ++n) {
            speechPanel.spchvoice[n].List = {QStringLiteral("Standard Voice")};
            speechPanel.spchvoice[n].ListIndex = -1;
            SetVoiceEntry(n, 0);
        }
        speech.SpeechPanelLoading = false;
    });
}

void LoadMS4Config() {
    Guard("Soundproc:LoadMS4Config", [] {
        CheckWSEngineClosed();
        speech.SpeechPanelLoading = true;
        int host = 0, opp = 0;
        for (int n = 0; n <= 1; ++n) {
            speechPanel.spchvoice[n].List.clear();
            speechPanel.spchvoice[n].ListIndex = -1;
        }
        for (int p = 1; p <= speech.Sapi4VoiceCount; ++p) {
            for (int n = 0; n <= 1; ++n) speechPanel.spchvoice[n].List << speech.Sapi4VoiceNames[p];
            if (speech.Sapi4VoiceNames[p] == Current().VoiceName[0]) host = p;
            if (speech.Sapi4VoiceNames[p] == Current().VoiceName[1]) opp = p;
        }
        // Voice numbers of engine 2 count from 1 and list entries from 0. A saved name that
        // matches no voice gives number 0, and the list is then left without a selection.
        Current().VoiceNumber[0] = host;
        Current().VoiceNumber[1] = opp;
        for (int n = 0; n <= 1; ++n) {
            const int entry = Current().VoiceNumber[n] - 1;
            if (entry >= 0) SetVoiceEntry(n, entry);
        }
        speech.SpeechPanelLoading = false;
    });
}

void LoadMS5Config() {
    Guard("Soundproc:LoadMS5Config", [] {
        CheckWSEngineClosed();
        // The voices of engine 3 are listed only on demand, so this must come before the loop that
        // reads their count and names.
        ListMS5Voices();
        int host = 0, opp = 0;
        for (int n = 0; n <= 1; ++n) {
            speechPanel.spchvoice[n].List.clear();
            speechPanel.spchvoice[n].ListIndex = -1;
        }
        for (int p = 1; p <= speech.SapiVoiceCount; ++p) {
            for (int n = 0; n <= 1; ++n) speechPanel.spchvoice[n].List << speech.SapiVoiceNames[p];
            if (speech.SapiVoiceNames[p] == Current().VoiceName[0]) host = p - 1;
            if (speech.SapiVoiceNames[p] == Current().VoiceName[1]) opp = p - 1;
        }
        // Here host and opp are list entries counted from 0, while the voice tables count from 1.
        // A name matched at p = 3 gives entry 2 and the position stored in slot 3. Without a match
        // both stay 0, which selects the first voice, unlike engine 2.
        Current().VoiceNumber[0] = speech.SapiTokenPositions[host + 1];
        Current().VoiceNumber[1] = speech.SapiTokenPositions[opp + 1];
        SetVoiceEntry(0, host);
        SetVoiceEntry(1, opp);
    });
}

// Choosing a voice also brings back the default speed, pitch and volume for that speaker. The new
// values are put together in WorkingSpeechSettings, which then replaces the settings in force as a
// whole.
void InitVoiceName(int n) {
    Guard("Soundproc:InitVoiceName", [&] {
        // The name must be stored before the settings are copied to w, or copying them back at the
        // end would restore the old name.
        Current().VoiceName(n) = speechPanel.spchvoice(n).Text();
        SpeechSettings& w = speech.WorkingSpeechSettings;
        w = Current();
        const int i = speechPanel.spchvoice(n).ListIndex;
        // The meaning of a voice number differs by engine: for the first list entry it is 0 with
        // engine 1, 1 with engine 2, and the position stored in slot 1 with engine 3.
        switch (Current().SpeechEngine) {
        case 1:
            w.VoiceNumber(n) = i;
            SetWSDefPSV(n);
            break;
        case 2:
            w.VoiceNumber(n) = i + 1;
            SetMS4DefPSV(n);
            break;
        case 3:
            w.VoiceNumber(n) = speech.SapiTokenPositions(i + 1);
            SetMS5DefPSV(n);
            break;
        default: break;
        }
        ResetPSV(n);
        Current() = w;
        // The sliders are filled from the settings in force, so this has to follow the copy back.
        SetSpeechSliders();
    }, n);
}

// The loading flag is on while the ranges change, so a slider pulled into its new range does not
// write the pulled value over the setting. The flag is off on return, whatever it was before,
// except with engine 0, where nothing is touched.
void SetSliderBounds(int n) {
    Guard("Soundproc:SetSliderBounds", [&] {
        if (Current().SpeechEngine == 0) return;
        speech.SpeechPanelLoading = true;
        SpeechSettings& s = Current();
        SetRange(speechPanel.spchspeed(n), s.SpeedMin(n), s.SpeedMax(n), spchspeed_Change, n);
        SetRange(speechPanel.spchvol(n), s.VolumeMin(n), s.VolumeMax(n), spchvol_Change, n);
        SetRange(speechPanel.spchpitch(n), s.PitchMin(n), s.PitchMax(n), spchpitch_Change, n);
        speech.SpeechPanelLoading = false;
    }, n);
}

void SetSpeechSliders() {
    Guard("Soundproc:SetSpeechSliders", [] {
        if (!EngineUsable()) return;
        speech.SpeechPanelLoading = true;
        for (int i = 0; i <= 1; ++i) {
            // The bounds go first, because setting a value clamps it to the slider's range, and
            // the range of the previous voice or engine could cut it.
            SetSliderBounds(i);
            SpeechSettings& s = Current();
            s.Speed[i] = int(CheckLimits(s.Speed[i], s.SpeedMin[i], s.SpeedMax[i]));
            s.Pitch[i] = int(CheckLimits(s.Pitch[i], s.PitchMin[i], s.PitchMax[i]));
            s.Volume[i] = int(CheckLimits(s.Volume[i], s.VolumeMin[i], s.VolumeMax[i]));
            // The three values are taken before any slider is set, since s refers to the live
            // settings, which the change handlers can write to.
            const int speed = s.Speed[i], pitch = s.Pitch[i], volume = s.Volume[i];
            SetSpeedValue(i, speed);
            SetPitchValue(i, pitch);
            SetVolumeValue(i, volume);
        }
        speech.SpeechPanelLoading = false;
    });
}

// ---------------------------------------------------------------- the controls' events

void SetEngineEntry(int index) {
    // The entry must be stored before the click handler runs, because the handlers read the choice
    // from the control and not from an argument. The same holds for the mode and voice entries
    // below.
    speechPanel.spcheng.ListIndex = index;
    Changed();
    spcheng_Click();
}

void SetModeEntry(int index) {
    speechPanel.spchmode.ListIndex = index;
    Changed();
    spchmode_Click();
}

void SetVoiceEntry(int n, int index) {
    speechPanel.spchvoice(n).ListIndex = index;
    Changed();
    spchvoice_Click(n);
}

void SetSpeedValue(int n, int value) { SetSlider(speechPanel.spchspeed(n), value, spchspeed_Change, n); }
void SetPitchValue(int n, int value) { SetSlider(speechPanel.spchpitch(n), value, spchpitch_Change, n); }
void SetVolumeValue(int n, int value) { SetSlider(speechPanel.spchvol(n), value, spchvol_Change, n); }

void SetSpeechEnabled(bool ticked) {
    Guard("Conf:optNum_Click (88)", [&] {
        speechPanel.Enabled = ticked;
        Changed();
        // The size of the mode survives switching off: 2 becomes -2 and comes back as 2. A mode of
        // 0 stays 0 even when the box is ticked.
        const int m = std::abs(Current().SpeechModeType);
        Current().SpeechModeType = ticked ? m : -m;
        speechPanel.InterruptEnabled = Current().SpeechModeType > 0;
        speechPanel.ApplyEnabled = true;
    });
}

void spcheng_Click() {
    Guard("Conf:spcheng_Click", [] {
        xspcheng();
        speechPanel.ApplyEnabled = true;
    });
}

void spchmode_Click() {
    Guard("Conf:spchmode_Click", [] {
        xspchmode();
        speechPanel.ApplyEnabled = true;
    });
}

void spchvoice_Click(int index) {
    // Enabling Apply is left to xspchvoice, which skips it while the panel loads; the engine and
    // mode clicks enable it in either case.
    Guard("Conf:spchvoice_Click", [&] { xspchvoice(index); }, index);
}

void spchdef_Click(int index) {
    Guard("Conf:spchdef_Click", [&] {
        xspchdef(index);
        speechPanel.ApplyEnabled = true;
    }, index);
}

void spchtest_Click(int index) {
    Guard("Conf:spchtest_Click", [&] { xspchtest(index); }, index);
}

void spchspeed_Change(int index) {
    Guard("Conf:spchspeed_Change", [&] { xspchspeed(index); }, index);
}

void spchpitch_Change(int index) {
    Guard("Conf:spchpitch_Change", [&] { xspchpitch(index); }, index);
}

void spchvol_Change(int index) {
    Guard("Conf:spchvol_Change", [&] { xspchvol(index); }, index);
}

// ---------------------------------------------------------------- their bodies

void xspcheng() {
    Guard("Soundproc:xspcheng", [] {
        // Without this test, selecting the current engine while the panel is being filled would
        // start a change of engine.
        if (speech.SpeechPanelLoading) return;
        ChangeSpeechEngine();
    });
}

// Entry 1 gives mode 2, or -2 with the box unticked; no selection gives 0. There is no loading
// test, so filling the panel also writes the mode, which InitSpeechConfig allows for by setting
// the tick first.
void xspchmode() {
    Guard("Soundproc:xspchmode", [] {
        const int entry = speechPanel.spchmode.ListIndex;
        const int m = entry >= 0 ? entry + 1 : 0;
        Current().SpeechModeType = speechPanel.Enabled ? m : -m;
        speechPanel.ApplyEnabled = true;
    });
}

void xspchvoice(int n) {
    Guard("Soundproc:xspchvoice", [&] {
        if (speech.SpeechPanelLoading) return;
        InitVoiceName(n);
        speechPanel.ApplyEnabled = true;
    }, n);
}

// Restoring the defaults is the same work as choosing the current voice again, so it shares
// InitVoiceName. Unlike xspchvoice it also runs while the loading flag is on.
void xspchdef(int n) {
    Guard("Soundproc:xspchdef", [&] {
        InitVoiceName(n);
        speechPanel.ApplyEnabled = true;
    }, n);
}

void xspchspeed(int n) {
    Guard("Soundproc:xspchspeed", [&] {
        // The flag keeps a slider that is only being moved to a new range from overwriting the
        // saved speed; pitch and volume below follow the same rule.
        if (speech.SpeechPanelLoading) return;
        Current().Speed(n) = speechPanel.spchspeed(n).Value;
        speechPanel.ApplyEnabled = true;
    }, n);
}

void xspchpitch(int n) {
    Guard("Soundproc:xspchpitch", [&] {
        if (speech.SpeechPanelLoading) return;
        Current().Pitch(n) = speechPanel.spchpitch(n).Value;
        speechPanel.ApplyEnabled = true;
    }, n);
}

void xspchvol(int n) {
    Guard("Soundproc:xspchvol", [&] {
        if (speech.SpeechPanelLoading) return;
        Current().Volume(n) = speechPanel.spchvol(n).Value;
        speechPanel.ApplyEnabled = true;
    }, n);
}

void xspchtest(int n) {
    Guard("Soundproc:xspchtest", [&] {
        SetMousePointer(ptBusy);
        const int engine = Current().SpeechEngine;
        // The typed line and the voice's name are outside text: they carry no markup of the engine.
        const QString typed = SpeechEscapeFor(engine, speechPanel.spchtext(n));
        switch (engine) {
        case engineWinSpeech:
            WSSpeak(n, typed + QStringLiteral(" for ") + EngineEntryName(engine));
            break;
        case engineSapi4: {
            // The list entry becomes a voice number counted from 1. With nothing selected p is 0,
            // and the range test gives an empty name instead of reading slot 0.
            const int p = speechPanel.spchvoice(n).ListIndex + 1;
            const QString name = p >= 1 && p <= speech.Sapi4VoiceCount ? speech.Sapi4VoiceNames[p] : QString();
            MS4Speak(n, typed + QStringLiteral(" for ") + SpeechEscapeFor(engine, name));
            break;
        }
        case engineSapi5: {
            // The voice number of engine 3 is a stored position and not a place in the list, so
            // its name has to be searched for. Slot 0 supplies the name when no position matches.
            QString name = speech.SapiVoiceNames[0];
            for (int p = 1; p <= speech.SapiVoiceCount; ++p) {
                if (speech.SapiTokenPositions[p] == Current().VoiceNumber(n)) name = speech.SapiVoiceNames[p];
            }
            MS5Speak(n, typed + QStringLiteral(" for ") + SpeechEscapeFor(engine, name));
            break;
        }
        default: break;
        }
        SetMousePointer(ptNormal);
    }, n);
}
