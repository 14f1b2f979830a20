#include "media/speech.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

#include "game/scoring/playersstate.h"
#include "media/sound.h"
#include "media/speechpanel.h"
#include "media/voice.h"
#include "platform/errors.h"
#include "platform/speechengines.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"

SpeechState speech;
HeardWordsState heard;

// Units of the settings by engine:
// 1 (espeak-ng): speed, pitch and volume 0 to 255 each; speed 0 is 125 words a minute and 255 is 225, pitch 0 to
//   255 spans the library's pitch range, volume 255 is its normal loudness.
// 2 (flite): the "mode" values below: speed 50 to 250 (150 normal), pitch 50 to 200 (100 normal, an octave either
//   way at the ends), volume 0 to 10000 of which the settings keep a tenth.
// 3 (speech-dispatcher): rate and pitch -10 to 10, volume 0 to 100.

namespace {

// What engine 2 reports for each voice: lowest, current and highest speed, pitch and volume.
constexpr int kMs4SpeedMin = 50, kMs4SpeedNow = 150, kMs4SpeedMax = 250;
constexpr int kMs4PitchMin = 50, kMs4PitchNow = 100, kMs4PitchMax = 200;
constexpr int kMs4VolumeMin = 0, kMs4VolumeNow = 10000, kMs4VolumeMax = 10000;

// The system engine behind each number.
constexpr int kBackend[4] = {0, tts::kEspeak, tts::kFlite, tts::kSpeechd};

// handle: the two voices of engine 3, kept for the program's run as the engine is
QPointer<SpeechVoice> voices[2];
// handle: the main window's hand for them, set while the window lives
std::function<void(SpeechVoice*, SpeechVoice*)> voiceTaker;

int HalfEven(double v) { return int(std::lrint(v)); }

SpeechSettings& Working() { return speech.WorkingSpeechSettings; }
SpeechSettings& Current() { return speech.CurrentSpeechSettings; }

// The engines' notices, on the event loop's thread.
void EngineNotice(int backend, int channel, bool started) {
    if (backend == tts::kEspeak) {
        if (!started) {
            // The end notice of engine 1.
            speech.WinSpeechSpeaking = false;
            RestoreOrigVolume();
        }
    } else if (backend == tts::kFlite) {
        if (started) TTS4_AudioStart(0, channel);
        else TTS4_AudioStop(0, channel);
    } else if (backend == tts::kSpeechd && channel >= 0 && channel <= 1 && voices[channel]) {
        if (started) emit voices[channel]->StartStream(1, QVariant(0));
        else emit voices[channel]->EndStream(1, QVariant(0));
    }
}

void TakeVoices() {
    for (int i = 0; i < 2; ++i) {
        if (!voices[i]) voices[i] = new SpeechVoice(QCoreApplication::instance());
    }
    if (voiceTaker) {
        voiceTaker(voices[0], voices[1]);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        QObject::disconnect(voices[i], nullptr, nullptr, nullptr);
        QObject::connect(voices[i], &SpeechVoice::StartStream, voices[i], [] { speech.Sapi5Speaking = true; });
        QObject::connect(voices[i], &SpeechVoice::EndStream, voices[i], [] { speech.Sapi5Speaking = false; });
    }
}

// ---- the engines' speak texts read back into what the system engine is given

// Engine 2: "\name=value\" tags ("\emp\" without a value) among the words.
tts::Line ReadTaggedText(const QString& text) {
    tts::Line line;
    int volume = kMs4VolumeNow, pitch = kMs4PitchNow, speed = kMs4SpeedNow;
    static const QRegularExpression tag(QStringLiteral(R"(\\([A-Za-z]+)(?:=([^\\]*))?\\)"));
    qsizetype at = 0;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        line.text += text.mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        const QString name = m.captured(1).toLower();
        bool ok = false;
        const int value = m.captured(2).toInt(&ok);
        if (!ok) continue;
        if (name == QLatin1String("vol")) volume = value;
        else if (name == QLatin1String("pit")) pitch = value;
        else if (name == QLatin1String("spd")) speed = value;
    }
    line.text += text.mid(at);
    line.volume = double(std::clamp(volume, kMs4VolumeMin, kMs4VolumeMax)) / kMs4VolumeMax;
    line.pitch = std::log2(double(std::clamp(pitch, kMs4PitchMin, kMs4PitchMax)) / kMs4PitchNow);
    line.rate = double(std::clamp(speed, kMs4SpeedMin, kMs4SpeedMax) - kMs4SpeedNow) /
                double(kMs4SpeedMax - kMs4SpeedNow);
    return line;
}

// Engine 3: an XML text; its pitch element's "absmiddle" gives the pitch, the other elements only stress words.
tts::Line ReadXmlText(const QString& text) {
    tts::Line line;
    QXmlStreamReader xml(QStringLiteral("<speak>") + text + QStringLiteral("</speak>"));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("pitch")) {
            bool ok = false;
            const int p = xml.attributes().value(QLatin1String("absmiddle")).toInt(&ok);
            if (ok) line.pitch = std::clamp(p, -10, 10) / 10.0;
        } else if (xml.isCharacters()) {
            line.text += xml.text();
        }
    }
    if (xml.hasError()) {
        // Not well formed (an unescaped "<" or "&"): the words without anything that looks like a tag.
        static const QRegularExpression anyTag(QStringLiteral("<[^>]*>"));
        line.text = QString(text).remove(anyTag);
    }
    return line;
}

// Engine 3's voices, other than the sample voice, sorted by name with their places among the engine's: false when
// it cannot be opened or has no voice (or more than the list holds).
bool ReadMS5Voices() {
    speech.SapiVoiceCount = 0;
    if (!sound.WavePresent || !tts::Open(tts::kSpeechd)) return false;
    TakeVoices();
    const QStringList tokens = tts::Voices(tts::kSpeechd);
    for (int k = 0; k < tokens.size(); ++k) {
        if (tokens[k] == QLatin1String("Sample TTS Voice")) continue;
        if (speech.SapiVoiceCount == 100) return false;
        const int count = ++speech.SapiVoiceCount;
        speech.SapiTokenPositions[count] = k;
        speech.SapiVoiceNames[count] = tokens[k];
    }
    if (speech.SapiVoiceCount == 0) return false;
    // Sorted by an ordinal comparison of the names; equal names keep their order.
    std::vector<std::pair<QString, int>> list;
    for (int p = 1; p <= speech.SapiVoiceCount; ++p)
        list.emplace_back(speech.SapiVoiceNames[p], speech.SapiTokenPositions[p]);
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0;
    });
    for (int p = 1; p <= speech.SapiVoiceCount; ++p) {
        speech.SapiVoiceNames[p] = list[size_t(p - 1)].first;
        speech.SapiTokenPositions[p] = list[size_t(p - 1)].second;
    }
    return true;
}

// The places of a copy's two voices of engine 3, found by their names.
void MatchMS5Voices(SpeechSettings& w) {
    for (int i = 1; i <= speech.SapiVoiceCount; ++i) {
        if (speech.SapiVoiceNames[i] == w.VoiceName[0]) w.VoiceNumber[0] = speech.SapiTokenPositions[i];
        if (speech.SapiVoiceNames[i] == w.VoiceName[1]) w.VoiceNumber[1] = speech.SapiTokenPositions[i];
    }
}

// Engine 3's default voices: the first two of the sorted list (the one voice for both when it has one).
void MS5DefaultNames(SpeechSettings& w) {
    w.VoiceName[0] = speech.SapiVoiceNames[1];
    w.VoiceNumber[0] = speech.SapiTokenPositions[1];
    const int opp = speech.SapiVoiceCount >= 2 ? 2 : 1;
    w.VoiceName[1] = speech.SapiVoiceNames[opp];
    w.VoiceNumber[1] = speech.SapiTokenPositions[opp];
}

// Engine 3 could not be opened after all: it counts as absent, and settings in force on it move to the best
// engine left with that engine's defaults, as a reading does for an engine that is missing. Nothing is stored.
void MS5Missing() {
    speech.SapiVoiceCount = 0;
    speech.EnginePresent[3] = false;
    speech.BestEngine = speech.EnginePresent[2] ? 2 : speech.EnginePresent[1] ? 1 : 0;
    speech.EnginePresent[0] = speech.BestEngine > 0;
    if (Current().SpeechEngine != engineSapi5) return;
    SpeechSettings& w = Working();
    w = Current();
    w.SpeechEngine = speech.BestEngine;
    if (w.SpeechEngine == 0) {
        w.SpeechModeType = 0;
    } else {
        SetSpchNameDefaults();
        SetSpchPSVDefaults();
        ResetPSV(0);
        ResetPSV(1);
    }
    Current() = w;
}

}  // namespace

// ---------------------------------------------------------------- engines

void CheckEngines() {
    Guard("Soundproc:CheckEngines", [] {
        tts::SetNotice(EngineNotice);
        speech.BestEngine = 0;
        speech.EnginePresent[0] = false;
        speech.EnginePresent[1] = CheckWSInstalled();
        if (speech.EnginePresent[1]) speech.BestEngine = 1;
        speech.EnginePresent[2] = CheckMS4Installed();
        if (speech.EnginePresent[2]) speech.BestEngine = 2;
        speech.EnginePresent[3] = CheckMS5Installed();
        if (speech.EnginePresent[3]) speech.BestEngine = 3;
        if (speech.BestEngine > 0) speech.EnginePresent[0] = true;
    });
}

bool CheckWSInstalled() {
    // Stands for the library and its dictionary and voice files: the engine's library opens with its data.
    if (!sound.WavePresent || !tts::Open(tts::kEspeak)) return false;
    CheckWSEngineOpen();
    if (!speech.WinSpeechOpen) return false;
    speech.WinSpeechVolume = 255;  // the library's own loudness, the top of the 0 to 255 scale
    return true;
}

void CheckWSEngineOpen() {
    if (speech.WinSpeechOpen) return;
    if (tts::Open(tts::kEspeak)) {
        speech.WinSpeechHandle = 1;
        speech.WinSpeechOpen = true;
    } else {
        speech.WinSpeechHandle = -1;
        speech.WinSpeechOpen = false;
    }
}

void CheckWSEngineClosed() {
    if (!speech.WinSpeechOpen) return;
    WaitForQuiet();
    speech.WinSpeechOpen = false;
    tts::Stop(tts::kEspeak);  // queued speech is discarded; the library stays loaded
}

bool CheckMS4Installed() {
    speech.Sapi4VoiceCount = 0;
    if (!sound.WavePresent || !tts::Open(tts::kFlite)) return false;
    // Every mode of the control is a voice of this engine.
    const QStringList modes = tts::Voices(tts::kFlite);
    for (int a = 1; a <= modes.size(); ++a) {
        if (speech.Sapi4VoiceCount == 100) return false;
        const int count = ++speech.Sapi4VoiceCount;
        speech.Sapi4ModeIndexes[count] = a - 1;
        speech.Sapi4VoiceNames[count] = modes[a - 1];
    }
    return speech.Sapi4VoiceCount > 0;
}

bool CheckMS5Installed() {
    // The system's version is the newest kind: no registry and file checks come first. Whether the service
    // answers is found at once; opening the engine lists every voice it has, which waits for its first need.
    speech.SapiVoiceCount = 0;
    speech.SapiVoicesListed = false;
    return sound.WavePresent && tts::Available(tts::kSpeechd);
}

bool ListMS5Voices() {
    if (speech.SapiVoicesListed) return speech.SapiVoiceCount > 0;
    if (!speech.EnginePresent[3]) return false;
    speech.SapiVoicesListed = true;
    return Guard("Soundproc:ListMS5Voices", [] {
        if (!ReadMS5Voices()) {
            MS5Missing();
            return false;
        }
        for (SpeechSettings* copy : {&Current(), &speech.HeldSpeechSettings, &Working()}) {
            if (copy->SpeechEngine != engineSapi5) continue;
            MatchMS5Voices(*copy);
            if (copy->VoiceNumber[0] == -999) MS5DefaultNames(*copy);
        }
        return true;
    });
}

void ChangeSpeechEngine() {
    Guard("Soundproc:ChangeSpeechEngine", [] {
        const int noted = Current().SpeechEngine;
        const QString chosen = speechPanel.spcheng.Text();
        for (int engine = 1; engine <= 3; ++engine) {
            if (chosen == EngineEntryName(engine)) Current().SpeechEngine = engine;
        }
        const int engine = Current().SpeechEngine;
        if (engine != noted) {
            if (engine == speech.HeldSpeechSettings.SpeechEngine) {
                Current() = speech.HeldSpeechSettings;
            } else {
                Working().SpeechEngine = engine;
                SetSpchNameDefaults();
                SetSpchPSVDefaults();
                ResetPSV(0);
                ResetPSV(1);
                Current() = Working();
            }
            SetSpeechSliders();
            InitSpeechConfig();
        }
        speechPanel.ApplyEnabled = true;
    });
}

bool IsMS4Speaking() { return tts::Speaking(tts::kFlite); }

void TTS4_AudioStart(int hi, int lo) {
    Guard("Tts4:TTS4_AudioStart", [] { speech.Sapi4Speaking = true; }, hi, lo);
}
void TTS4_AudioStop(int hi, int lo) {
    Guard("Tts4:TTS4_AudioStop", [] { speech.Sapi4Speaking = false; }, hi, lo);
}

SpeechVoice* Sapi5Voice(int speaker) { return speaker == 0 || speaker == 1 ? voices[speaker].data() : nullptr; }

void SetVoiceTaker(std::function<void(SpeechVoice*, SpeechVoice*)> taker) {
    voiceTaker = std::move(taker);
    if (voices[0]) TakeVoices();
}

QString SpeechEscapeFor(int engine, const QString& text) {
    switch (engine) {
    case engineSapi4: return QString(text).replace(QLatin1Char('\\'), QLatin1Char(' '));
    case engineSapi5: return text.toHtmlEscaped();
    default: return text;  // engine 1 reads no markup
    }
}

QString SpeechEscape(const QString& text) { return SpeechEscapeFor(EmphasisKind(), text); }

QString EngineText(int engine, int speaker, const QString& line) {
    const SpeechSettings& s = Current();
    switch (engine) {
    case engineSapi4:
        return QStringLiteral("\\vol=") + QString::number(qint64(s.Volume[speaker]) * 10) +
               QStringLiteral("\\\\pit=") + QString::number(s.Pitch[speaker]) + QStringLiteral("\\\\spd=") +
               QString::number(s.Speed[speaker]) + QStringLiteral("\\") + line;
    case engineSapi5:
        return QStringLiteral("<pitch absmiddle=\"") + QString::number(s.Pitch[speaker]) + QStringLiteral("\">") +
               line;
    default: return line;
    }
}

bool EngineSpeak(int engine, int speaker, const QString& text) {
    // Only the two voices speak: any other speaker is refused (never read as the name of a file to speak).
    if (speaker != 0 && speaker != 1) return false;
    if (engine < 1 || engine > 3 || !speech.EnginePresent[engine]) return false;
    return Guard("Soundproc:EngineSpeak", [&]() -> bool {
        const SpeechSettings& s = Current();
        tts::Line line;
        switch (engine) {
        case engineWinSpeech:
            line.text = text;
            line.rate = s.Speed[speaker] / 255.0 - 0.5;
            line.pitch = s.Pitch[speaker] / 127.5 - 1.0;
            line.volume = s.Volume[speaker] / 255.0;
            line.voice = 0;
            break;
        case engineSapi4: {
            const int voice = s.VoiceNumber[speaker];
            if (voice < 0 || voice > 100) return false;
            const int mode = speech.Sapi4ModeIndexes[voice] + 1;
            if (speech.SelectedSapi4Mode != mode) speech.SelectedSapi4Mode = mode;
            line = ReadTaggedText(EngineText(engine, speaker, text));
            line.voice = mode - 1;
            break;
        }
        case engineSapi5: {
            if (!ListMS5Voices()) return false;
            const int token = s.VoiceNumber[speaker];
            if (token < 0 || token >= tts::Voices(tts::kSpeechd).size()) return false;
            line = ReadXmlText(EngineText(engine, speaker, text));
            line.voice = token;
            line.rate = std::clamp(s.Speed[speaker], -10, 10) / 10.0;
            line.volume = std::clamp(s.Volume[speaker], 0, 100) / 100.0;
            break;
        }
        default: return false;
        }
        return tts::Speak(kBackend[engine], speaker, line);
    }, engine, speaker, text);
}

void EngineStop(int engine) {
    if (engine >= 1 && engine <= 3) tts::Stop(kBackend[engine]);
}

void ShutSpeechUp() {
    Guard("Soundproc:ShutSpeechUp", [] {
        if (!prefs.SpeechInterrupt || EmphasisKind() < 1 || EmphasisKind() > 3) return;
        EngineSpeaking(EmphasisKind()) = false;
        EngineStop(EmphasisKind());
    });
}

// ---------------------------------------------------------------- settings

void ReadSpeechRegistry() {
    Guard("Soundproc:ReadSpeechRegistry", [] {
        const QString P = players.PlayerName;
        SpeechSettings& w = Working();
        w.SpeechEngine = IniReadInteger(P, QStringLiteral("SpeechEngine"), -1);
        w.SpeechModeType = IniReadInteger(P, QStringLiteral("SpeechModeType"), 2);
        if (!speech.EnginePresent[0]) {
            w.SpeechEngine = 0;
            w.SpeechModeType = 0;
        } else {
            if (w.SpeechEngine != -1 &&
                (w.SpeechEngine < 0 || w.SpeechEngine > 3 || !speech.EnginePresent[w.SpeechEngine])) {
                w.SpeechEngine = -1;
            }
            if (w.SpeechEngine == -1) {
                w.SpeechEngine = speech.BestEngine;
                w.SpeechModeType = 2;
                w.VoiceNumber[0] = -999;
            } else {
                w.VoiceNumber[0] = IniReadInteger(P, QStringLiteral("SpeechHostNum"), -999);
                w.VoiceName[0] = IniReadString(P, QStringLiteral("SpeechHostName"), QString());
                w.VoiceNumber[1] = IniReadInteger(P, QStringLiteral("SpeechOppNum"), -999);
                w.VoiceName[1] = IniReadString(P, QStringLiteral("SpeechOppName"), QString());
                if (w.SpeechEngine == engineSapi5) MatchMS5Voices(w);
            }
            // Engine 3 not opened yet: its voices are matched, or its defaults taken, when they are listed.
            const bool later = w.SpeechEngine == engineSapi5 && !speech.SapiVoicesListed;
            if (w.VoiceNumber[0] == -999 && !later) SetSpchNameDefaults();
            SetSpchPSVDefaults();
            w.Speed[0] = IniReadInteger(P, QStringLiteral("SpeechHostSpeed"), w.SpeedDefault[0]);
            w.Pitch[0] = IniReadInteger(P, QStringLiteral("SpeechHostPitch"), w.PitchDefault[0]);
            w.Volume[0] = IniReadLong(P, QStringLiteral("SpeechHostVol"), w.VolumeDefault[0]);
            w.Speed[1] = IniReadInteger(P, QStringLiteral("SpeechOppSpeed"), w.SpeedDefault[1]);
            w.Pitch[1] = IniReadInteger(P, QStringLiteral("SpeechOppPitch"), w.PitchDefault[1]);
            w.Volume[1] = IniReadLong(P, QStringLiteral("SpeechOppVol"), w.VolumeDefault[1]);
        }
        Current() = w;
        if (options.UseLegacySettings) WriteSpeechRegistry();
    });
}

void WriteSpeechRegistry() {
    Guard("Soundproc:WriteSpeechRegistry", [] {
        // Without a usable engine the settings in force are the machine's, not the player's: what is stored stays
        // for a run that has an engine.
        if (!speech.EnginePresent[0]) return;
        const QString P = players.PlayerName;
        const SpeechSettings& s = Current();
        const IniValue skip(-9999);
        IniWrite(P, QStringLiteral("SpeechEngine"), s.SpeechEngine, skip);
        IniWrite(P, QStringLiteral("SpeechModeType"), s.SpeechModeType, skip);
        IniWrite(P, QStringLiteral("SpeechHostSpeed"), s.Speed[0], skip);
        IniWrite(P, QStringLiteral("SpeechHostPitch"), s.Pitch[0], skip);
        IniWrite(P, QStringLiteral("SpeechHostVol"), s.Volume[0], skip);
        IniWrite(P, QStringLiteral("SpeechOppSpeed"), s.Speed[1], skip);
        IniWrite(P, QStringLiteral("SpeechOppPitch"), s.Pitch[1], skip);
        IniWrite(P, QStringLiteral("SpeechOppVol"), s.Volume[1], skip);
        IniWriteString(P, QStringLiteral("SpeechHostName"), s.VoiceName[0], QString());
        IniWriteString(P, QStringLiteral("SpeechOppName"), s.VoiceName[1], QString());
        IniWrite(P, QStringLiteral("SpeechHostNum"), s.VoiceNumber[0], skip);
        IniWrite(P, QStringLiteral("SpeechOppNum"), s.VoiceNumber[1], skip);
    });
}

void HoldSpeechData() {
    Guard("Soundproc:HoldSpeechData", [] { speech.HeldSpeechSettings = Current(); });
}

void RecoverSpeechConfig() {
    Guard("Soundproc:RecoverSpeechConfig", [] { Current() = speech.HeldSpeechSettings; });
}

void SetSpchNameDefaults() {
    Guard("Soundproc:SetSpchNameDefaults", [] {
        switch (Working().SpeechEngine) {
        case 1: SetWSDefNames(); break;
        case 2: SetMS4DefNames(); break;
        case 3: SetMS5DefNames(); break;
        default: break;
        }
    });
}

void SetSpchPSVDefaults() {
    Guard("Soundproc:SetSpchPSVDefaults", [] {
        switch (Working().SpeechEngine) {
        case 1:
            CheckWSEngineOpen();
            SetWSDefPSV(0);
            SetWSDefPSV(1);
            break;
        case 2:
            SetMS4DefPSV(0);
            SetMS4DefPSV(1);
            break;
        case 3:
            SetMS5DefPSV(0);
            SetMS5DefPSV(1);
            break;
        default: break;
        }
    });
}

void SetWSDefNames() {
    Guard("Soundproc:SetWSDefNames", [] {
        for (int n = 0; n <= 1; ++n) {
            Working().VoiceNumber[n] = 0;
            Working().VoiceName[n] = QStringLiteral("Standard Voice");
        }
    });
}

void SetMS4DefNames() {
    Guard("Soundproc:SetMS4DefNames", [] {
        SpeechSettings& w = Working();
        w.VoiceNumber[1] = 1;
        w.VoiceName[1] = speech.Sapi4VoiceNames[1];
        const int host = speech.Sapi4VoiceCount >= 2 ? 2 : 1;
        w.VoiceNumber[0] = host;
        w.VoiceName[0] = speech.Sapi4VoiceNames[host];
    });
}

void SetMS5DefNames() {
    Guard("Soundproc:SetMS5DefNames", [] {
        ListMS5Voices();
        MS5DefaultNames(Working());
    });
}

void SetWSDefPSV(int n) {
    Guard("Soundproc:SetWSDefPSV", [&] {
        SpeechSettings& w = Working();
        w.PitchMax(n) = 255;
        w.PitchDefault(n) = n == 0 ? 55 : 204;
        w.PitchMin(n) = 0;
        w.SpeedMax(n) = 255;
        w.SpeedDefault(n) = n == 0 ? 255 : 215;
        w.SpeedMin(n) = 0;
        w.VolumeMax(n) = 255;
        w.VolumeDefault(n) = speech.WinSpeechVolume;
        w.VolumeMin(n) = 0;
    }, n);
}

void SetMS4DefPSV(int n) {
    Guard("Soundproc:SetMS4DefPSV", [&] {
        SpeechSettings& w = Working();
        // The mode of the speaker's voice is selected and stays selected; every voice reports the same ranges.
        speech.SelectedSapi4Mode = speech.Sapi4ModeIndexes(w.VoiceNumber(n)) + 1;
        w.PitchMin(n) = kMs4PitchMin;
        w.PitchDefault(n) = kMs4PitchNow;
        w.PitchMax(n) = kMs4PitchMax;
        w.SpeedMin(n) = kMs4SpeedMin;
        w.SpeedDefault(n) = HalfEven(kMs4SpeedNow * 1.2);
        w.SpeedMax(n) = kMs4SpeedMax;
        w.VolumeMin(n) = kMs4VolumeMin / 10;
        w.VolumeDefault(n) = kMs4VolumeNow / 10;
        w.VolumeMax(n) = kMs4VolumeMax / 10;
    }, n);
}

void SetMS5DefPSV(int n) {
    Guard("Soundproc:SetMS5DefPSV", [&] {
        SpeechSettings& w = Working();
        w.PitchMax(n) = 10;
        w.PitchDefault(n) = 0;
        w.PitchMin(n) = -10;
        w.SpeedMax(n) = 10;
        w.SpeedDefault(n) = 2;
        w.SpeedMin(n) = -10;
        w.VolumeMax(n) = 100;
        w.VolumeDefault(n) = 100;
        w.VolumeMin(n) = 0;
    }, n);
}

void ResetPSV(int n) {
    Guard("Soundproc:ResetPSV", [&] {
        SpeechSettings& w = Working();
        w.Pitch(n) = w.PitchDefault(n);
        w.Speed(n) = w.SpeedDefault(n);
        w.Volume(n) = w.VolumeDefault(n);
    }, n);
}

