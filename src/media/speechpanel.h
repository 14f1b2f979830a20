#pragma once
// The Speech panel of the preferences window: filled from the speech settings in force, its handlers and their
// bodies. Each Set... procedure is one control's event as the player or code raises it.
#include <QString>

#include "media/speechpanelstate.h"

// The engine list's entry of an engine (1 to 3).
QString EngineEntryName(int engine);
// What the panel says in place of its frames when nothing can be spoken: no sound output, or no engine.
QString NoSpeechText();

// ---- filling the panel
void InitConfigEngineList();
void InitSpeechConfig();
void LoadWSConfig();
void LoadMS4Config();
void LoadMS5Config();
void InitVoiceName(int n);
void SetSliderBounds(int n);
void SetSpeechSliders();

// ---- the controls' events (the window's handlers)
void SetEngineEntry(int index);
void SetModeEntry(int index);
void SetVoiceEntry(int n, int index);
void SetSpeedValue(int n, int value);
void SetPitchValue(int n, int value);
void SetVolumeValue(int n, int value);
// The box "Enabled": speech on keeps the mode, off keeps it as its negative.
void SetSpeechEnabled(bool ticked);
void spcheng_Click();
void spchmode_Click();
void spchvoice_Click(int index);
void spchdef_Click(int index);
void spchtest_Click(int index);
void spchspeed_Change(int index);
void spchpitch_Change(int index);
void spchvol_Change(int index);

// ---- their bodies
void xspcheng();
void xspchmode();
void xspchvoice(int n);
void xspchdef(int n);
void xspchspeed(int n);
void xspchpitch(int n);
void xspchvol(int n);
void xspchtest(int n);
