#include "platform/speechengines.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QLocale>
#include <QMediaDevices>
#include <QPointer>
#include <QTextToSpeech>
#include <QVoice>

extern "C" {
#include <flite/flite.h>
}
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <libspeechd.h>

#include "platform/lazylibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tts {
namespace {

Notice notice;

// Hands a notice to the event loop's thread: the engines' own threads never touch the program's state.
void Post(int engine, int channel, bool started) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app, [engine, channel, started] {
            if (notice) notice(engine, channel, started);
        },
        Qt::QueuedConnection);
}

// The engines' libraries are opened by their versioned file names when each engine is first opened, not linked:
// a start that finds no sound output, or a run that never speaks through one, does not load them.
#define TAVOLINE_ESPEAK_CALLS(X) \
    X(espeak_ng_InitializePath) X(espeak_ng_Initialize) X(espeak_ng_ClearErrorContext) X(espeak_ng_InitializeOutput) \
    X(espeak_ng_GetSampleRate) X(espeak_Terminate) X(espeak_SetVoiceByName) X(espeak_GetCurrentVoice) X(espeak_SetSynthCallback) \
    X(espeak_SetParameter) X(espeak_Synth)
#define TAVOLINE_FLITE_CALLS(X) \
    X(flite_init) X(flite_get_param_float) X(flite_feat_set_float) X(flite_text_to_wave) X(delete_wave)
#define TAVOLINE_SPEECHD_CALLS(X) X(spd_open2) X(spd_list_modules) X(free_spd_modules) X(spd_close)
TAVOLINE_LAZY_CALLS(EspeakCalls, TAVOLINE_ESPEAK_CALLS);
TAVOLINE_LAZY_CALLS(FliteCalls, TAVOLINE_FLITE_CALLS);
TAVOLINE_LAZY_CALLS(SpeechdCalls, TAVOLINE_SPEECHD_CALLS);
// Null when the library cannot be opened: the engine counts as absent then, as without its data. Each is called
// only where its engine is open (or is being opened, after the check).
const EspeakCalls* Es() { return lazylib::Calls<EspeakCalls>(TAVOLINE_ESPEAK_LIBRARY); }
const FliteCalls* Fl() { return lazylib::Calls<FliteCalls>(TAVOLINE_FLITE_LIBRARY); }
const SpeechdCalls* Spd() { return lazylib::Calls<SpeechdCalls>(TAVOLINE_SPEECHD_LIBRARY); }

// ---------------------------------------------------------------- a line played from memory

// Engines 1 and 2 make each line whole into memory (16-bit mono samples) and play it through a QAudioSink: the
// start and end notices come from the sink, so a stopped line ends at once and a line heard to its end says so.
struct Player {
    explicit Player(int e) : engine(e) {}
    int engine;
    QPointer<QAudioSink> sink;
    QBuffer* sound = nullptr;
    int channel = 0;
    bool speaking = false;
};
Player espeakPlayer(kEspeak), flitePlayer(kFlite);

void EndPlaying(Player& p, bool notify) {
    QAudioSink* sink = p.sink.data();
    p.sink = nullptr;
    if (sink) {
        sink->disconnect();
        sink->stop();
        sink->deleteLater();
    }
    if (p.sound) {
        p.sound->deleteLater();
        p.sound = nullptr;
    }
    if (p.speaking) {
        p.speaking = false;
        if (notify) Post(p.engine, p.channel, false);
    }
}

// Plays the samples at their rate on the default output after ending the player's line in progress; false when
// the output refuses them.
bool Play(Player& p, int channel, const QByteArray& samples, int rate) {
    EndPlaying(p, true);
    if (!QCoreApplication::instance() || rate <= 0) return false;
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    p.sound = new QBuffer;
    p.sound->setData(samples);
    p.sound->open(QIODevice::ReadOnly);
    auto* sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), format);
    p.sink = sink;
    p.channel = channel;
    p.speaking = true;
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink, &p](QAudio::State state) {
        if (sink != p.sink) return;
        if (state == QAudio::ActiveState) {
            Post(p.engine, p.channel, true);
        } else if (state == QAudio::IdleState || state == QAudio::StoppedState) {
            // Played to its end, or the output failed.
            EndPlaying(p, true);
        }
    });
    sink->start(p.sound);
    if (sink->error() != QAudio::NoError) {
        EndPlaying(p, false);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- espeak-ng

// The library says each line into memory (its synchronous output: no audio stream of its own is opened) at the
// rate it reports, and the line is played from there.
struct Espeak {
    bool open = false;
    QString voiceName;
    int rate = 0;
    QByteArray* made = nullptr;  // the line being said, while espeak_Synth runs
} espeak;

int EspeakSamples(short* samples, int count, espeak_EVENT*) {
    if (samples && count > 0 && espeak.made)
        espeak.made->append(reinterpret_cast<const char*>(samples), qsizetype(count) * 2);
    return 0;
}

bool OpenEspeak() {
    if (espeak.open) return true;
    if (!Es()) return false;
    // The library's data where ESPEAK_DATA_PATH names a folder holding it, else where the package puts it; data
    // that cannot be read leaves the library unused.
    Es()->espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    if (Es()->espeak_ng_Initialize(&context) != ENS_OK) {
        Es()->espeak_ng_ClearErrorContext(&context);
        Es()->espeak_Terminate();
        return false;
    }
    if (Es()->espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK ||
        Es()->espeak_SetVoiceByName("en") != EE_OK) {
        Es()->espeak_Terminate();
        return false;
    }
    espeak.rate = Es()->espeak_ng_GetSampleRate();
    const espeak_VOICE* voice = Es()->espeak_GetCurrentVoice();
    espeak.voiceName = voice && voice->name ? QString::fromUtf8(voice->name) : QStringLiteral("English");
    Es()->espeak_SetSynthCallback(EspeakSamples);
    espeak.open = true;
    return true;
}

void CloseEspeak() {
    if (!espeak.open) return;
    EndPlaying(espeakPlayer, false);
    Es()->espeak_Terminate();
    espeak.open = false;
}

bool SpeakEspeak(int channel, const Line& line) {
    if (!espeak.open) return false;
    EndPlaying(espeakPlayer, true);
    // The library's scales: words a minute (80 to 450, 175 normal), pitch 0 to 100 (50 normal), volume 0 to 100
    // of its normal loudness.
    Es()->espeak_SetParameter(espeakRATE, int(std::lround(175 + 100 * std::clamp(line.rate, -1.0, 1.0))), 0);
    Es()->espeak_SetParameter(espeakPITCH, int(std::lround(50 + 50 * std::clamp(line.pitch, -1.0, 1.0))), 0);
    Es()->espeak_SetParameter(espeakVOLUME, int(std::lround(100 * std::clamp(line.volume, 0.0, 1.0))), 0);
    const QByteArray text = line.text.toUtf8();
    QByteArray samples;
    espeak.made = &samples;
    // Plain text: no SSML and no phoneme input is read in it.
    const espeak_ERROR e = Es()->espeak_Synth(text.constData(), size_t(text.size()) + 1, 0, POS_CHARACTER, 0,
                                              espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
    espeak.made = nullptr;
    return e == EE_OK && Play(espeakPlayer, channel, samples, espeak.rate);
}

void StopEspeak() { EndPlaying(espeakPlayer, true); }

// ---------------------------------------------------------------- flite

// flite's library and its five voices: each line is made whole first (a fraction of its playing time) and then
// played from memory, so it never waits on the making. Opening flite only finds its voices' libraries (megabytes of
// voice data each); a voice's library is opened and the voice made at its first line (a few milliseconds), so a
// start, or a run that speaks with two of the voices, does not hold them all.
struct FliteVoice {
    const char* name;
    cst_voice* voice = nullptr;
    float pitchMean = 100;  // the voice's own middle pitch in Hz
};
struct Flite {
    bool open = false;
    FliteVoice voices[5] = {{"slt"}, {"rms"}, {"kal16"}, {"kal"}, {"awb"}};
} flite;

QByteArray FliteVoiceFile(const char* name) {
    return QByteArrayLiteral("libflite_cmu_us_") + name + QByteArrayLiteral(TAVOLINE_FLITE_SOVERSION);
}
QByteArray FliteVoiceCall(const char* name) { return QByteArrayLiteral("register_cmu_us_") + name; }

// The voice made from its library (left open while the voice lives) with its middle pitch, at its first need;
// false when flite's library, the voice's or its call is missing.
bool MakeFliteVoice(FliteVoice& v) {
    if (v.voice) return true;
    if (!Fl()) return false;
    static const bool initialised = Fl()->flite_init() == 0;
    if (!initialised) return false;
    const QByteArray file = FliteVoiceFile(v.name);
    void* lib = lazylib::Open(file.constData());
    if (!lib) return false;
    using Register = cst_voice* (*)(const char*);
    const auto make = reinterpret_cast<Register>(lazylib::Find(lib, file.constData(), FliteVoiceCall(v.name).constData()));
    if (!make) {
        lazylib::Close(lib);
        return false;
    }
    v.voice = make(nullptr);
    if (!v.voice) return false;
    v.pitchMean = Fl()->flite_get_param_float(v.voice->features, "int_f0_target_mean", 100);
    return true;
}

bool OpenFlite() {
    if (flite.open) return true;
    if (!QCoreApplication::instance() || QMediaDevices::audioOutputs().isEmpty()) return false;
    for (const FliteVoice& v : flite.voices) {
        if (!v.voice && !lazylib::Present(FliteVoiceFile(v.name).constData(), FliteVoiceCall(v.name).constData()))
            return false;
    }
    flite.open = true;
    return true;
}

bool SpeakFlite(int channel, const Line& line) {
    if (!flite.open || line.voice < 0 || line.voice >= 5) return false;
    EndPlaying(flitePlayer, true);
    FliteVoice& v = flite.voices[line.voice];
    if (!MakeFliteVoice(v)) return false;
    Fl()->flite_feat_set_float(v.voice->features, "duration_stretch", float(std::pow(2.0, -std::clamp(line.rate, -1.0, 1.0))));
    Fl()->flite_feat_set_float(v.voice->features, "int_f0_target_mean",
                         float(v.pitchMean * std::pow(2.0, std::clamp(line.pitch, -1.0, 1.0))));
    cst_wave* wave = Fl()->flite_text_to_wave(line.text.toUtf8().constData(), v.voice);
    if (!wave) return false;
    QByteArray samples(reinterpret_cast<const char*>(wave->samples), qsizetype(wave->num_samples) * 2);
    const double gain = std::clamp(line.volume, 0.0, 1.0);
    auto* s16 = reinterpret_cast<qint16*>(samples.data());
    for (int i = 0; i < wave->num_samples; ++i) s16[i] = qint16(std::lround(s16[i] * gain));
    const int rate = wave->sample_rate;
    Fl()->delete_wave(wave);
    return Play(flitePlayer, channel, samples, rate);
}

void StopFlite() { EndPlaying(flitePlayer, true); }

void CloseFlite() {
    EndPlaying(flitePlayer, false);
    flite.open = false;
}

// ---------------------------------------------------------------- Qt TextToSpeech

struct QtEngine {
    const char* plugin;
    QPointer<QTextToSpeech> speaker;
    QList<QVoice> voices;
    QList<QLocale> locales;  // the locale each voice belongs to
    int channel = 0;
    bool speaking = false;
};
QtEngine speechd{"speechd", {}, {}, {}};

QtEngine* QtOf(int engine) { return engine == kSpeechd ? &speechd : nullptr; }

void CloseQt(QtEngine& q) {
    q.speaking = false;
    delete q.speaker.data();
    q.speaker = nullptr;
    q.voices.clear();
    q.locales.clear();
}

// The speech-dispatcher service answers and has a voice module: a connection that asks for the module list only,
// not for the voices (listing every voice of every module is what makes opening slow).
bool SpeechdAnswers() {
    if (!Spd()) return false;
    char* error = nullptr;
    SPDConnection* connection = Spd()->spd_open2("Tavoline", "probe", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    std::free(error);
    if (!connection) return false;
    char** modules = Spd()->spd_list_modules(connection);
    const bool any = modules && modules[0];
    if (modules) Spd()->free_spd_modules(modules);
    Spd()->spd_close(connection);
    return any;
}

bool OpenQt(int engine, QtEngine& q) {
    if (q.speaker) return true;
    if (!QCoreApplication::instance() || !QTextToSpeech::availableEngines().contains(QLatin1String(q.plugin)))
        return false;
    auto* speaker = new QTextToSpeech(QLatin1String(q.plugin));
    if (speaker->state() == QTextToSpeech::Error) {
        delete speaker;
        return false;
    }
    // The game speaks English: the voices of the English locales, each once. A voice named after another with
    // "+" and a variant is only that voice's variant and is not listed.
    QStringList names;
    for (const QLocale& locale : speaker->availableLocales()) {
        if (locale.language() != QLocale::English) continue;
        speaker->setLocale(locale);
        for (const QVoice& voice : speaker->availableVoices()) {
            if (names.contains(voice.name())) continue;
            names << voice.name();
            q.voices << voice;
            q.locales << locale;
        }
    }
    for (qsizetype i = q.voices.size() - 1; i >= 0; --i) {
        const QString name = q.voices[i].name();
        const qsizetype plus = name.indexOf(QLatin1Char('+'));
        if (plus > 0 && names.contains(name.left(plus))) {
            q.voices.removeAt(i);
            q.locales.removeAt(i);
        }
    }
    QObject::connect(speaker, &QTextToSpeech::stateChanged, speaker, [engine, &q](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking) {
            if (q.speaking) Post(engine, q.channel, true);
        } else if (q.speaking) {
            q.speaking = false;
            Post(engine, q.channel, false);
        }
    });
    q.speaker = speaker;
    return true;
}

bool SpeakQt(QtEngine& q, int channel, const Line& line) {
    if (!q.speaker || line.voice < 0 || line.voice >= q.voices.size()) return false;
    if (q.speaker->state() == QTextToSpeech::Speaking) {
        q.speaking = false;
        q.speaker->stop();
    }
    if (q.speaker->locale() != q.locales[line.voice]) q.speaker->setLocale(q.locales[line.voice]);
    if (q.speaker->voice() != q.voices[line.voice]) q.speaker->setVoice(q.voices[line.voice]);
    q.speaker->setRate(std::clamp(line.rate, -1.0, 1.0));
    q.speaker->setPitch(std::clamp(line.pitch, -1.0, 1.0));
    q.speaker->setVolume(std::clamp(line.volume, 0.0, 1.0));
    q.channel = channel;
    q.speaking = true;
    q.speaker->say(line.text);
    if (q.speaker->state() == QTextToSpeech::Error) {
        q.speaking = false;
        return false;
    }
    return true;
}

void StopQt(QtEngine& q) {
    if (!q.speaker) return;
    q.speaker->stop();
    if (q.speaking) {
        q.speaking = false;
        Post(kSpeechd, q.channel, false);
    }
}

void CloseAll() {
    CloseEspeak();
    CloseFlite();
    // handle: the speech service is not waited on at the program's end (its reply may never come once the
    // session is going); the connection closes with the process.
    speechd.speaker = nullptr;
    speechd.speaking = false;
}

}  // namespace

bool Available(int engine) {
    if (engine == kEspeak || engine == kFlite) return Open(engine);
    const QtEngine* q = QtOf(engine);
    if (!q) return false;
    if (q->speaker) return true;
    return QCoreApplication::instance() && QTextToSpeech::availableEngines().contains(QLatin1String(q->plugin)) &&
           SpeechdAnswers();
}

bool Open(int engine) {
    static const bool closedAtEnd = [] {
        qAddPostRoutine(CloseAll);
        return true;
    }();
    (void)closedAtEnd;
    if (engine == kEspeak) return OpenEspeak();
    if (engine == kFlite) return OpenFlite();
    QtEngine* q = QtOf(engine);
    return q && OpenQt(engine, *q);
}

void Close(int engine) {
    if (engine == kEspeak) CloseEspeak();
    else if (engine == kFlite) CloseFlite();
    else if (QtEngine* q = QtOf(engine)) CloseQt(*q);
}

bool IsOpen(int engine) {
    if (engine == kEspeak) return espeak.open;
    if (engine == kFlite) return flite.open;
    const QtEngine* q = QtOf(engine);
    return q && q->speaker;
}

QStringList Voices(int engine) {
    if (engine == kEspeak) return espeak.open ? QStringList{espeak.voiceName} : QStringList{};
    QStringList names;
    if (engine == kFlite && flite.open) {
        for (const FliteVoice& v : flite.voices) names << QString::fromLatin1(v.name);
    }
    if (const QtEngine* q = QtOf(engine)) {
        for (const QVoice& v : q->voices) names << v.name();
    }
    return names;
}

bool Speak(int engine, int channel, const Line& line) {
    if (engine == kEspeak) return SpeakEspeak(channel, line);
    if (engine == kFlite) return SpeakFlite(channel, line);
    QtEngine* q = QtOf(engine);
    return q && SpeakQt(*q, channel, line);
}

void Stop(int engine) {
    if (engine == kEspeak) StopEspeak();
    else if (engine == kFlite) StopFlite();
    else if (QtEngine* q = QtOf(engine)) StopQt(*q);
}

bool Speaking(int engine) {
    if (engine == kEspeak) return espeak.open && espeakPlayer.speaking;
    if (engine == kFlite) return flite.open && flitePlayer.speaking;
    const QtEngine* q = QtOf(engine);
    return q && q->speaker && q->speaking;
}

void SetNotice(Notice n) { notice = std::move(n); }

}  // namespace tts
