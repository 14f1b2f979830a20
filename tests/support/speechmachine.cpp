/*
 * Fills the global speech state with made-up engines and voices, and lets a test put one engine in
 * force.
 */
#include "support/speechmachine.h"

#include "media/speech.h"

namespace fx {

void SpeechMachine(bool ws, bool ms4, bool ms5) {
    speech.EnginePresent[1] = ws;
    speech.EnginePresent[2] = ms4;
    speech.EnginePresent[3] = ms5;
    speech.EnginePresent[0] = ws || ms4 || ms5;
    // The highest engine present wins: ws and ms4 without ms5 give 2, none gives 0.
    speech.BestEngine = ms5 ? 3 : ms4 ? 2 : ws ? 1 : 0;
    speech.WinSpeechVolume = 255;
    speech.Sapi4VoiceCount = 2;
    speech.Sapi4VoiceNames[1] = QStringLiteral("kal");
    speech.Sapi4VoiceNames[2] = QStringLiteral("slt");
    speech.Sapi4ModeIndexes[1] = 0;
    speech.Sapi4ModeIndexes[2] = 1;
    speech.SapiVoiceCount = 2;
    speech.SapiVoicesListed = true;
    speech.SapiVoiceNames[1] = QStringLiteral("Alpha");
    speech.SapiTokenPositions[1] = 1;
    speech.SapiVoiceNames[2] = QStringLiteral("Bravo");
    // Positions run against the list order, so mixing up list index and token position shows.
    speech.SapiTokenPositions[2] = 0;
}

void UseEngine(int engine) {
    SpeechSettings& w = speech.WorkingSpeechSettings;
    w.SpeechEngine = engine;
    SetSpchNameDefaults();
    SetSpchPSVDefaults();
    ResetPSV(0);
    ResetPSV(1);
    w.SpeechModeType = 2;
    // Copied last, to include the mode set just above.
    speech.CurrentSpeechSettings = w;
}

}  // namespace fx
