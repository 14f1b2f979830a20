#include "platform/audio.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <canberra.h>
#include "platform/lazylibrary.h"
#include <fluidsynth.h>
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace audio {
namespace {

// handle: the shell's wait, lent once at start-up.
EventWait eventWait = nullptr;

// Serves events until done() holds or the time is up (real time: sound plays in it), through the lent wait.
bool SpinUntil(int ms, const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms || !QCoreApplication::instance() || !eventWait) return false;
        if (!eventWait(5)) return done();
    }
    return true;
}

// The objects live under the application object, so they go when it goes.
QObject* Holder() {
    // handle: the parent of the sound objects, under the application.
    static QPointer<QObject> holder;
    if (!holder && QCoreApplication::instance()) {
        holder = new QObject(QCoreApplication::instance());
        holder->setObjectName(QStringLiteral("audio"));
    }
    return holder;
}

bool HaveOutput() { return !QMediaDevices::defaultAudioOutput().isNull(); }

// ---------------------------------------------------------------- effects

// A played effect is never started again: Qt's effect replayed over a PulseAudio stream falls silent for good
// after a few plays while it says it plays. Each play starts a new one; the decoded file is shared between them.
struct Wave {
    QPointer<QSoundEffect> effect;  // the last one started
    QDateTime modified;
    qint64 size = -1;
    qint64 lengthMs = 0;
    bool bad = false;  // the file as it is on disk is no wave the player reads
};
// cache: a file's last effect and its length, read again when the file changes
QHash<QString, Wave> waves;
// handle: the effect now sounding, with when it started and how long it lasts
QPointer<QSoundEffect> sounding;
// The player reports its end only when its stream has drained, well after the sound itself: the end is taken
// from the file's length instead.
QElapsedTimer soundingSince;
qint64 soundingFor = 0;
// What the sound server adds before a started sound is heard to its end.
constexpr qint64 kStartLatencyMs = 60;

}  // namespace

void SetEventWait(EventWait wait) { eventWait = wait; }

// The playing time of a PCM wave file: the data chunk's size over the format's bytes per second, the chunks walked
// by their sizes within the file (metadata chunks may come before either).
qint64 WaveLengthMs(QIODevice& f) {
    const qint64 fileSize = f.size();
    auto le = [](const QByteArray& b, qsizetype at) {
        quint32 v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | quint8(b[at + i]);
        return v;
    };
    if (!f.seek(0)) return 0;
    const QByteArray riff = f.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE") return 0;
    quint32 byteRate = 0;
    for (qint64 at = 12; at + 8 <= fileSize;) {
        if (!f.seek(at)) return 0;
        const QByteArray head = f.read(8);
        if (head.size() < 8) return 0;
        const quint32 size = le(head, 4);
        const qint64 body = at + 8;
        if (head.startsWith("fmt ")) {
            if (size < 16 || body + 16 > fileSize) return 0;
            const QByteArray fmt = f.read(16);
            if (fmt.size() < 16) return 0;
            byteRate = le(fmt, 8);
        } else if (head.startsWith("data")) {
            if (byteRate == 0) return 0;
            const qint64 data = std::min<qint64>(size, fileSize - body);
            return data * 1000 / byteRate;
        }
        at = body + qint64(size) + (size & 1);
    }
    return 0;
}

qint64 WaveLengthMs(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return WaveLengthMs(f);
}

namespace {

// A new effect of the file, loaded, in place of the one started before (which it stops).
QSoundEffect* LoadWave(const QString& file) {
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable() || info.size() == 0) return nullptr;
    const QString path = info.absoluteFilePath();
    Wave& w = waves[path];
    const bool same = w.size >= 0 && w.modified == info.lastModified() && w.size == info.size();
    if (same && w.bad) return nullptr;
    QObject* holder = Holder();
    if (!holder) return nullptr;
    if (!same) {
        // A file changed on disk is decoded again: nothing may hold its old samples.
        delete w.effect;
        w.lengthMs = WaveLengthMs(path);
        w.modified = info.lastModified();
        w.size = info.size();
    }
    QPointer<QSoundEffect> effect = new QSoundEffect(holder);
    effect->setSource(QUrl::fromLocalFile(path));
    SpinUntil(3000, [&] { return !effect || effect->status() != QSoundEffect::Loading; });
    // Events served while it loaded may have played other files: the cache is looked up again.
    Wave& loaded = waves[path];
    loaded.bad = effect && effect->status() == QSoundEffect::Error;
    if (!effect || effect->status() != QSoundEffect::Ready) {
        delete effect;
        return nullptr;
    }
    delete loaded.effect;
    loaded.effect = effect;
    return effect;
}

// ---------------------------------------------------------------- MIDI through FluidSynth

// FluidSynth and the many libraries it brings are opened with the first MIDI piece, not when the program starts.
#define TAVOLINE_FLUID_CALLS(X)                                                                                   \
    X(fluid_set_log_function) X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setstr)           \
    X(fluid_settings_setint) X(fluid_settings_setnum) X(new_fluid_synth) X(delete_fluid_synth)                  \
    X(fluid_synth_sfload) X(fluid_synth_all_sounds_off) X(fluid_synth_system_reset) X(new_fluid_audio_driver)   \
    X(delete_fluid_audio_driver) X(new_fluid_player) X(delete_fluid_player) X(fluid_player_add)                 \
    X(fluid_player_play) X(fluid_player_stop) X(fluid_player_seek) X(fluid_player_get_status)                   \
    X(fluid_player_get_current_tick)

TAVOLINE_LAZY_CALLS(FluidCalls, TAVOLINE_FLUID_CALLS);

// The library's calls, or null when it cannot be opened (no music then, as without a sound font).
const FluidCalls* Fluid() { return lazylib::Calls<FluidCalls>(TAVOLINE_FLUIDSYNTH_LIBRARY); }

void Quiet(int, const char*, void*) {}

class Midi {
public:
    ~Midi() { Close(); Release(); }

    bool Open(const QString& file, int& lengthMs) {
        Close();
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return false;
        MidiTiming timing;
        if (!ReadMidiTiming(f.readAll(), timing)) return false;
        const double length = timing.LengthMs();
        if (length < 1.0 || length > 24.0 * 3600 * 1000) return false;
        if (!Ready()) return false;
        driver_ = fl_->new_fluid_audio_driver(settings_, synth_);
        if (!driver_) return false;
        player_ = fl_->new_fluid_player(synth_);
        if (!player_ || fl_->fluid_player_add(player_, QFile::encodeName(file).constData()) != FLUID_OK) {
            Close();
            return false;
        }
        timing_ = timing;
        lengthMs = int(std::lround(length));
        return true;
    }

    bool Play(int fromMs) {
        if (!player_) return false;
        fl_->fluid_synth_all_sounds_off(synth_, -1);
        fl_->fluid_player_seek(player_, int(timing_.TickAt(std::max(0, fromMs))));
        seekedTo_ = std::max(0, fromMs);
        paused_ = false;
        return fl_->fluid_player_play(player_) == FLUID_OK;
    }

    bool Pause() {
        if (!player_) return false;
        seekedTo_ = Position();
        paused_ = true;
        fl_->fluid_player_stop(player_);
        fl_->fluid_synth_all_sounds_off(synth_, -1);
        return true;
    }

    bool Close() {
        const bool open = player_ != nullptr;
        // The driver's thread drives the player: end it first.
        if (driver_) fl_->delete_fluid_audio_driver(driver_);
        driver_ = nullptr;
        if (player_) {
            fl_->fluid_player_stop(player_);
            fl_->delete_fluid_player(player_);
        }
        player_ = nullptr;
        if (synth_) fl_->fluid_synth_system_reset(synth_);
        seekedTo_ = 0;
        paused_ = true;
        return open;
    }

    bool IsOpen() const { return player_ != nullptr; }

    int Position() const {
        if (!player_) return -1;
        if (paused_) return seekedTo_;
        if (fl_->fluid_player_get_status(player_) == FLUID_PLAYER_DONE) return int(std::lround(timing_.LengthMs()));
        return int(std::lround(timing_.MsAt(fl_->fluid_player_get_current_tick(player_))));
    }

    bool Sounding() const {
        return player_ && !paused_ && fl_->fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING;
    }

private:
    // The synthesiser and its sound font are made once and kept.
    bool Ready() {
        if (synth_) return true;
        if (failed_) return false;
        fl_ = Fluid();
        if (!fl_) return Fail();
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fl_->fluid_set_log_function(level, Quiet, nullptr);
        }
        const char* fonts[] = {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                               "/usr/share/sounds/sf2/TimGM6mb.sf2"};
        QByteArray font;
        for (const char* f : fonts) {
            if (QFileInfo(QString::fromLatin1(f)).isReadable()) {
                font = f;
                break;
            }
        }
        settings_ = fl_->new_fluid_settings();
        if (font.isEmpty() || !settings_) return Fail();
        fl_->fluid_settings_setstr(settings_, "audio.driver", "pulseaudio");
        fl_->fluid_settings_setstr(settings_, "audio.pulseaudio.media-role", "music");
        fl_->fluid_settings_setint(settings_, "audio.period-size", 1024);
        fl_->fluid_settings_setint(settings_, "audio.periods", 4);  // about 90 ms between a pause and silence
        fl_->fluid_settings_setnum(settings_, "synth.sample-rate", 44100.0);
        fl_->fluid_settings_setnum(settings_, "synth.gain", 1.2);
        fl_->fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        synth_ = fl_->new_fluid_synth(settings_);
        if (!synth_ || fl_->fluid_synth_sfload(synth_, font.constData(), 1) == FLUID_FAILED) return Fail();
        return true;
    }

    bool Fail() {
        Release();
        failed_ = true;
        return false;
    }

    void Release() {
        if (synth_) fl_->delete_fluid_synth(synth_);
        if (settings_) fl_->delete_fluid_settings(settings_);
        synth_ = nullptr;
        settings_ = nullptr;
    }

    const FluidCalls* fl_ = nullptr;  // set with the synthesiser; every call below has one
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
    fluid_player_t* player_ = nullptr;
    MidiTiming timing_;
    int seekedTo_ = 0;
    bool paused_ = true;  // stopped by us (the player's own status reads "done" then too)
    bool failed_ = false;
};

// ---------------------------------------------------------------- the music device

struct Music {
    std::unique_ptr<Midi> midi;
    QPointer<QMediaPlayer> player;
    QPointer<QAudioOutput> output;
    QString file;  // the open piece when it is not MIDI
    bool isMidi = false;
    bool open = false;
    int to = 0;
};
Music music;

Midi& TheMidi() {
    if (!music.midi) music.midi = std::make_unique<Midi>();
    return *music.midi;
}

// Opens the file in a new player, so nothing of the last one (an error, its position, its sound server stream)
// carries over, and waits until its media is loaded and its length known. The new player then takes the last one's
// place; when the file cannot be played the last one is left as it was.
bool LoadPlayer(const QString& file) {
    QObject* holder = Holder();
    if (!holder || !HaveOutput()) return false;
    QPointer<QAudioOutput> output = new QAudioOutput(holder);
    QPointer<QMediaPlayer> p = new QMediaPlayer(holder);
    p->setAudioOutput(output);
    p->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    SpinUntil(5000, [&] {
        if (!p) return true;
        const auto s = p->mediaStatus();
        return s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia ||
               p->error() != QMediaPlayer::NoError;
    });
    bool loaded = p && p->mediaStatus() == QMediaPlayer::LoadedMedia && p->error() == QMediaPlayer::NoError;
    // The length comes with the media or shortly after it.
    if (loaded) SpinUntil(1000, [&] { return !p || p->duration() > 0; });
    loaded = loaded && p && p->duration() > 0 && p->duration() <= 24LL * 3600 * 1000;
    if (!loaded) {
        delete p;
        delete output;
        return false;
    }
    delete music.player;
    delete music.output;
    music.player = p;
    music.output = output;
    // "play ... to": stop at the end position when it lies before the end of the piece.
    QObject::connect(music.player, &QMediaPlayer::positionChanged, music.player, [](qint64 pos) {
        if (music.open && !music.isMidi && music.to > 0 && pos >= music.to && music.to < music.player->duration()) {
            music.player->pause();
        }
    });
    return true;
}

bool IsMidiFile(const QString& file) {
    const QString ext = QFileInfo(file).suffix().toLower();
    return ext == QLatin1String("mid") || ext == QLatin1String("midi") || ext == QLatin1String("kar");
}

}  // namespace

// ---------------------------------------------------------------- the sound server

bool OutputPresent() {
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop) return false;
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Tavoline");
    bool present = false;
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        QElapsedTimer clock;
        clock.start();
        pa_operation* op = nullptr;
        bool asked = false;
        while (clock.elapsed() < 1000) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state)) break;
            if (state == PA_CONTEXT_READY && !asked) {
                asked = true;
                op = pa_context_get_sink_info_by_name(
                    context, "@DEFAULT_SINK@",
                    [](pa_context*, const pa_sink_info* info, int eol, void* found) {
                        if (!eol && info) *static_cast<bool*>(found) = true;
                    },
                    &present);
                if (!op) break;
            }
            if (op && pa_operation_get_state(op) != PA_OPERATION_RUNNING) break;
            if (pa_mainloop_prepare(loop, 10000) < 0) break;  // wait at most 10 ms for the next event
            pa_mainloop_poll(loop);
            pa_mainloop_dispatch(loop);
        }
        if (op) pa_operation_unref(op);
        pa_context_disconnect(context);
    }
    if (context) pa_context_unref(context);
    pa_mainloop_free(loop);
    return present;
}

// ---------------------------------------------------------------- effects

bool PlayWave(const QString& file, bool wait) {
    if (!HaveOutput()) return false;
    QSoundEffect* effect = LoadWave(file);
    if (!effect) return false;
    effect->play();
    sounding = effect;
    soundingFor = waves.value(QFileInfo(file).absoluteFilePath()).lengthMs + kStartLatencyMs;
    soundingSince.start();
    // A file far longer than an effect is not waited for beyond a minute.
    if (wait) SpinUntil(60000, [] { return !WavePlaying(); });
    return true;
}

bool WavePlaying() {
    return sounding && sounding->status() != QSoundEffect::Error && soundingSince.isValid() &&
           soundingSince.elapsed() < soundingFor;
}

// ---------------------------------------------------------------- music

bool OpenMusic(const QString& file, int& lengthMs) {
    CloseMusic();
    if (!QFileInfo(file).isFile()) return false;
    if (IsMidiFile(file)) {
        if (!TheMidi().Open(file, lengthMs)) return false;
        music.isMidi = true;
        music.open = true;
        return true;
    }
    if (!LoadPlayer(file)) return false;
    lengthMs = int(music.player->duration());
    music.file = file;
    music.isMidi = false;
    music.open = true;
    return true;
}

bool PlayMusic(int fromMs, int toMs) {
    if (!music.open) return false;
    music.to = toMs;
    if (music.isMidi) return TheMidi().Play(fromMs);
    if (!music.player) return false;
    const int from = std::max(0, fromMs);
    // Uncorked after a pause, the player's sound server stream can read a wild clock when the server answers late
    // (a busy machine): its sink then writes far past its buffer, and the piece falls silent for good while the
    // player says it plays. A paused piece therefore goes on in a new player, which starts a stream of its own.
    const bool paused = music.player->playbackState() == QMediaPlayer::PausedState;
    if (paused) {
        const QString file = music.file;
        if (!LoadPlayer(file)) return false;
        if (!music.open) {  // closed while the new player loaded
            music.player->setSource(QUrl());
            return false;
        }
    }
    // The new player stands at the start; one already within a quarter second of the position is left there.
    if (std::abs(music.player->position() - from) > (paused ? 0 : 250)) music.player->setPosition(from);
    music.player->play();
    return music.player->error() == QMediaPlayer::NoError;
}

bool PauseMusicDevice() {
    if (!music.open) return false;
    if (music.isMidi) return TheMidi().Pause();
    music.player->pause();
    return true;
}

bool StopMusicDevice() {
    if (!music.open) return false;
    if (music.isMidi) return TheMidi().Pause();
    music.player->pause();  // the position stays where it stopped, as a stopped device's does
    return true;
}

bool CloseMusic() {
    const bool wasOpen = music.open;
    if (music.midi) music.midi->Close();
    if (music.player) {
        music.player->stop();
        music.player->setSource(QUrl());
    }
    music.open = false;
    music.isMidi = false;
    music.file.clear();
    music.to = 0;
    return wasOpen;
}

int MusicPosition() {
    if (!music.open) return -1;
    if (music.isMidi) return TheMidi().Position();
    if (!music.player) return -1;
    // At the end the position is the length, whatever the last position report said.
    if (music.player->mediaStatus() == QMediaPlayer::EndOfMedia) return int(music.player->duration());
    return int(music.player->position());
}

bool MusicSounding() {
    if (!music.open) return false;
    if (music.isMidi) return TheMidi().Sounding();
    return music.player && music.player->playbackState() == QMediaPlayer::PlayingState;
}

// ---------------------------------------------------------------- MIDI timing

double MidiTiming::MsAt(long tick) const {
    if (division <= 0) return 0.0;
    double ms = 0.0;
    long at = 0;
    long us = 500000;  // 120 beats a minute until the first tempo event
    for (const auto& [t, u] : tempo) {
        if (t >= tick) break;
        ms += double(t - at) * double(us) / 1000.0 / division;
        at = t;
        us = u;
    }
    return ms + double(tick - at) * double(us) / 1000.0 / division;
}

long MidiTiming::TickAt(double ms) const {
    if (division <= 0 || ms <= 0) return 0;
    double done = 0.0;
    long at = 0;
    long us = 500000;
    for (const auto& [t, u] : tempo) {
        const double segment = double(t - at) * double(us) / 1000.0 / division;
        if (done + segment > ms) break;
        done += segment;
        at = t;
        us = u;
    }
    return at + long(std::floor((ms - done) * 1000.0 * division / double(us)));
}

bool ReadMidiTiming(const QByteArray& data, MidiTiming& timing) {
    const auto* d = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype size = data.size();
    auto be = [&](qsizetype at, int bytes) {
        long v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | d[at + i];
        return v;
    };
    if (size < 14 || data.left(4) != "MThd") return false;
    const long headerLength = be(4, 4);
    if (headerLength < 6 || 8 + headerLength > size) return false;
    const long tracks = be(10, 2);
    const long division = be(12, 2);
    if (division == 0 || (division & 0x8000) || tracks == 0) return false;
    MidiTiming t;
    t.division = int(division);
    qsizetype pos = 8 + headerLength;
    long read = 0;
    while (read < tracks) {
        if (pos + 8 > size) return false;
        const long length = be(pos + 4, 4);
        const qsizetype end = pos + 8 + length;
        if (length < 0 || end > size) return false;
        const bool isTrack = data.mid(pos, 4) == "MTrk";
        qsizetype p = pos + 8;
        pos = end;
        if (!isTrack) continue;  // chunks of other kinds are skipped
        ++read;
        long tick = 0;
        unsigned char running = 0;
        auto var = [&](long& v) {
            v = 0;
            for (int i = 0; i < 4; ++i) {
                if (p >= end) return false;
                const unsigned char b = d[p++];
                v = (v << 7) | (b & 0x7f);
                if (!(b & 0x80)) return true;
            }
            return false;
        };
        bool ended = false;
        while (p < end && !ended) {
            long delta = 0;
            if (!var(delta)) return false;
            tick += delta;
            if (p >= end) return false;
            unsigned char status = d[p];
            if (status & 0x80) {
                ++p;
                if (status < 0xf0) running = status;
            } else {
                if (!running) return false;
                status = running;
            }
            if (status == 0xff) {
                if (p >= end) return false;
                const unsigned char type = d[p++];
                long len = 0;
                if (!var(len) || p + len > end) return false;
                if (type == 0x51 && len == 3) t.tempo.emplace_back(tick, be(p, 3));
                if (type == 0x2f) ended = true;
                p += len;
            } else if (status == 0xf0 || status == 0xf7) {
                long len = 0;
                if (!var(len) || p + len > end) return false;
                p += len;
            } else if (status >= 0xf0) {
                return false;  // system common messages have no place in a file
            } else {
                p += ((status & 0xf0) == 0xc0 || (status & 0xf0) == 0xd0) ? 1 : 2;
                if (p > end) return false;
            }
            t.lastTick = std::max(t.lastTick, tick);
        }
    }
    std::stable_sort(t.tempo.begin(), t.tempo.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [tick, us] : t.tempo) {
        if (us <= 0) return false;
    }
    timing = t;
    return true;
}

// libcanberra is opened by its versioned file name at the first bell, not linked: a start rings none.
#define TAVOLINE_CANBERRA_CALLS(X) X(ca_context_create) X(ca_context_change_props) X(ca_context_play)
TAVOLINE_LAZY_CALLS(CanberraCalls, TAVOLINE_CANBERRA_CALLS);

bool PlayDesktopBell() {
    const CanberraCalls* ca = lazylib::Calls<CanberraCalls>(TAVOLINE_CANBERRA_LIBRARY);
    if (!ca) return false;
    // handle: one context for the program's life, made at the first bell
    static ca_context* context = [ca] {
        ca_context* made = nullptr;
        if (ca->ca_context_create(&made) != CA_SUCCESS) return static_cast<ca_context*>(nullptr);
        ca->ca_context_change_props(made, CA_PROP_APPLICATION_NAME, "Rev Orari", CA_PROP_APPLICATION_ID, "tavoline",
                                    nullptr);
        return made;
    }();
    if (!context) return false;
    return ca->ca_context_play(context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "Alert", nullptr) ==
           CA_SUCCESS;
}

}  // namespace audio
