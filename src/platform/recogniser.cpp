// PocketSphinx behind the recogniser of recogniser.h.
#include "platform/recogniser.h"

#include <QAudioFormat>
#include <QAudioDevice>
#include <QAudioSource>
#include <QFile>
#include <QHash>
#include <QMediaDevices>
#include <QPointer>
#include <QTemporaryFile>

#include <pocketsphinx.h>

#include "platform/lazylibrary.h"

#include <deque>
#include <vector>

namespace asr {
namespace {
const QString kModelDir = QStringLiteral("/usr/share/pocketsphinx/model/en-us/en-us");
const QString kDictionary = QStringLiteral("/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict");
// Input kept from before the first pass notices speech, so the second pass hears the utterance's start.
constexpr int kPreRollSamples = kSampleRate * 4 / 10;
// An utterance is cut off after this long.
constexpr qsizetype kLongestUtterance = kSampleRate * 10;

// cache: the dictionary's lines by word (the word's own and its variants "word(2)"), read once
const QHash<QString, QStringList>& DictionaryLines() {
    // The lambda runs once, at the first call, and its result lasts as long as the process. If the
    // file cannot be opened the empty table stays, and MissingWords then reports each word as
    // missing.
    static const QHash<QString, QStringList> lines = [] {
        QHash<QString, QStringList> out;
        QFile f(kDictionary);
        if (!f.open(QIODevice::ReadOnly)) return out;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            const int blank = line.indexOf(QLatin1Char(' '));
            if (blank <= 0) continue;
            QString word = line.left(blank);
            // A variant is filed under its plain word while the stored line keeps its own
            // spelling: "word(2) W ER D" has the bracket at 4, so the key is "word" and the line
            // goes in unchanged. One lookup in Open thus gives a word with its variants.
            const int paren = word.indexOf(QLatin1Char('('));
            if (paren > 0) word.truncate(paren);
            out[word].append(line);
        }
        return out;
    }();
    return lines;
}

// PocketSphinx is opened by its versioned file name at the first decoder, not linked: a start without spoken
// commands does not load it and the numeric libraries it needs.
#define TAVOLINE_PS_CALLS(X) \
    X(cmd_ln_init) X(cmd_ln_free_r) X(ps_args) X(ps_init) X(ps_free) X(ps_set_jsgf_string) X(ps_set_search) \
    X(ps_start_utt) X(ps_end_utt) X(ps_process_raw) X(ps_get_in_speech) X(ps_get_hyp)

TAVOLINE_LAZY_CALLS(PsCalls, TAVOLINE_PS_CALLS);

// The library's calls, or null when it cannot be opened (no spoken commands then, as without the model).
const PsCalls* Ps() { return lazylib::Calls<PsCalls>(TAVOLINE_POCKETSPHINX_LIBRARY); }

struct PsDeleter {
    void operator()(ps_decoder_t* ps) const { Ps()->ps_free(ps); }  // made by MakeDecoder: the library is open
};
using Decoder = std::unique_ptr<ps_decoder_t, PsDeleter>;

Decoder MakeDecoder(const QString& dict, const QString& jsgf, QString* error) {
    if (!Ps()) {
        if (error) *error = QStringLiteral("the recogniser's library could not be opened");
        return {};
    }
    const QByteArray hmm = kModelDir.toLocal8Bit();
    const QByteArray dictPath = dict.toLocal8Bit();
    // The null pointer ends the list of settings. TRUE makes the parser strict, so a setting the
    // library does not know gives null here.
    cmd_ln_t* config = Ps()->cmd_ln_init(nullptr, Ps()->ps_args(), TRUE, "-hmm", hmm.constData(), "-dict",
                                         dictPath.constData(), "-logfn", "/dev/null", "-vad_postspeech", "30", nullptr);
    if (!config) {
        if (error) *error = QStringLiteral("the recogniser's settings were refused");
        return {};
    }
    Decoder ps(Ps()->ps_init(config));
    // The settings are let go whether or not ps_init succeeded, so the failure returns below have
    // nothing of them to free.
    Ps()->cmd_ln_free_r(config);
    if (!ps) {
        if (error) *error = QStringLiteral("the recogniser's model could not be loaded");
        return {};
    }
    // The grammar must be stored under its name before it can be chosen by that name; the
    // short-circuit keeps that order and stops at the first failure. On the early return PsDeleter
    // frees the decoder.
    if (Ps()->ps_set_jsgf_string(ps.get(), "commands", jsgf.toUtf8().constData()) != 0 ||
        Ps()->ps_set_search(ps.get(), "commands") != 0) {
        if (error) *error = QStringLiteral("the recogniser refused the grammar");
        return {};
    }
    return ps;
}
}  // namespace

bool ModelPresent() {
    return QFile::exists(kModelDir + QStringLiteral("/mdef")) && QFile::exists(kDictionary);
}

QStringList MissingWords(const QStringList& words) {
    QStringList out;
    const auto& lines = DictionaryLines();
    for (const QString& w : words)
        if (!lines.contains(w)) out.append(w);
    return out;
}

bool InputPresent() { return !QMediaDevices::defaultAudioInput().isNull(); }

struct Recogniser::Decoders {
    Decoder follow;  // the first pass: where utterances begin and end
    Decoder whole;   // the second: each utterance decoded whole
    bool inSpeech = false;
    std::deque<qint16> preRoll;
    std::vector<qint16> utterance;
    QPointer<QAudioSource> source;
    QPointer<QIODevice> input;
};

Recogniser::Recogniser(QObject* parent) : QObject(parent), d_(std::make_unique<Decoders>()) {}

// Stopping here, while d_ still exists, ends the capture before QObject's destructor would delete
// the source as a child; the readyRead handler reads d_.
Recogniser::~Recogniser() { Stop(); }

// The old decoders go first, so a failed Open leaves the recogniser closed. New ones are built in
// locals and moved in only when both exist, which is why IsOpen can look at follow alone.
bool Recogniser::Open(const QString& jsgf, const QStringList& words, QString* error) {
    Stop();
    d_->follow.reset();
    d_->whole.reset();
    if (!ModelPresent()) {
        if (error) *error = QStringLiteral("the recogniser's model is not installed");
        return false;
    }
    const QStringList missing = MissingWords(words);
    if (!missing.isEmpty()) {
        if (error) *error = QStringLiteral("the recogniser does not know the word \"%1\"").arg(missing.first());
        return false;
    }
    // The dictionary of the grammar's words alone: loading it takes a moment, the whole one some seconds.
    QTemporaryFile dict;
    if (!dict.open()) {
        if (error) *error = QStringLiteral("no room for the recogniser's dictionary");
        return false;
    }
    const auto& lines = DictionaryLines();
    for (const QString& w : words)
        for (const QString& line : lines.value(w)) dict.write(line.toUtf8() + '\n');
    // The library opens the dictionary by name, so buffered lines have to reach the file first.
    // The temporary file is removed when this function returns, so both decoders are made before
    // that.
    dict.flush();
    Decoder follow = MakeDecoder(dict.fileName(), jsgf, error);
    if (!follow) return false;
    Decoder whole = MakeDecoder(dict.fileName(), jsgf, error);
    if (!whole) return false;
    d_->follow = std::move(follow);
    d_->whole = std::move(whole);
    d_->inSpeech = false;
    d_->preRoll.clear();
    d_->utterance.clear();
    // Feed passes samples straight to ps_process_raw, which needs an utterance under way. The
    // first pass therefore has one open from here on; Feed closes and reopens it at each
    // utterance's end.
    Ps()->ps_start_utt(d_->follow.get());
    return true;
}

bool Recogniser::IsOpen() const { return bool(d_->follow); }

bool Recogniser::Listen() {
    if (!IsOpen()) return false;
    if (Listening()) return true;
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) return false;
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return false;
    auto* source = new QAudioSource(device, format, this);
    source->setBufferSize(kSampleRate / 10 * 2);  // 100 ms
    QIODevice* input = source->start();
    if (!input || source->error() != QAudio::NoError) {
        delete source;
        return false;
    }
    d_->source = source;
    d_->input = input;
    connect(input, &QIODevice::readyRead, this, [this] {
        if (!d_->input) return;
        const QByteArray bytes = d_->input->readAll();
        Feed(reinterpret_cast<const qint16*>(bytes.constData()), bytes.size() / 2);
    });
    return true;
}

// The decoders are left as they are, so Listen can be called again without another Open. Calling
// this when nothing is listening only sets two null pointers to null.
void Recogniser::Stop() {
    if (d_->source) {
        d_->source->stop();
        delete d_->source.data();
    }
    d_->source = nullptr;
    d_->input = nullptr;
}

bool Recogniser::Listening() const { return bool(d_->source); }

void Recogniser::Feed(const qint16* samples, qsizetype count) {
    if (!IsOpen() || count <= 0) return;
    ps_decoder_t* follow = d_->follow.get();
    // In steps of 10 ms, so that the end of an utterance is found where it is.
    constexpr qsizetype kStep = kSampleRate / 100;
    for (qsizetype at = 0; at < count; at += kStep) {
        const qsizetype n = std::min(kStep, count - at);
        const qint16* chunk = samples + at;
        Ps()->ps_process_raw(follow, chunk, size_t(n), FALSE, FALSE);
        const bool now = Ps()->ps_get_in_speech(follow) != 0;
        // At the first step of speech the utterance begins with the pre-roll, which does not yet
        // hold this chunk; the next line adds it. Filling preRoll before these two lines would put
        // the chunk in twice.
        if (now && !d_->inSpeech) d_->utterance.assign(d_->preRoll.begin(), d_->preRoll.end());
        if (now || d_->inSpeech) d_->utterance.insert(d_->utterance.end(), chunk, chunk + n);
        d_->preRoll.insert(d_->preRoll.end(), chunk, chunk + n);
        while (qsizetype(d_->preRoll.size()) > kPreRollSamples) d_->preRoll.pop_front();
        // Either speech has just stopped or the utterance has passed 160000 samples. In the second
        // case inSpeech is cleared although now is true, so if speech goes on, the next step
        // starts a new utterance from the pre-roll.
        const bool ended = (!now && d_->inSpeech) || qsizetype(d_->utterance.size()) > kLongestUtterance;
        d_->inSpeech = now && !ended;
        if (!ended) continue;
        Ps()->ps_end_utt(follow);
        Ps()->ps_start_utt(follow);
        ps_decoder_t* whole = d_->whole.get();
        Ps()->ps_start_utt(whole);
        // The last argument tells the library that this block is the entire utterance, which the
        // first pass cannot say of its 10 ms pieces.
        Ps()->ps_process_raw(whole, d_->utterance.data(), d_->utterance.size(), FALSE, TRUE);
        Ps()->ps_end_utt(whole);
        d_->utterance.clear();
        int32 score = 0;
        const char* hyp = Ps()->ps_get_hyp(whole, &score);
        // The text belongs to the decoder, so it is copied into a QString. A null result is sent
        // as an empty string: listeners hear of an ended utterance even when nothing was
        // recognised.
        emit Heard(hyp ? QString::fromUtf8(hyp) : QString());
    }
}

}  // namespace asr
