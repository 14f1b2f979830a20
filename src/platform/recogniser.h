#pragma once
// The speech recogniser of this system: PocketSphinx with its English model, restricted to a grammar, listening
// to the default input through Qt's audio source. Each utterance (speech between pauses) is heard in two passes:
// one follows the input as it comes and tells where the utterance ends; the second decodes the whole utterance
// once it has ended, which recognises far better than the first pass's running guess.
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace asr {

// The sample rate the recogniser takes (mono, 16-bit).
constexpr int kSampleRate = 16000;

// True when the acoustic model and its dictionary are installed.
bool ModelPresent();
// The dictionary's words of a list that it lacks.
QStringList MissingWords(const QStringList& words);
// True when the system has a sound input the recogniser can listen to.
bool InputPresent();

class Recogniser : public QObject {
    Q_OBJECT

public:
    explicit Recogniser(QObject* parent = nullptr);
    ~Recogniser() override;

    // Loads the model with a grammar (JSGF text) over the given words; false, with the reason, when the model is
    // missing, a word is not in the dictionary or the decoder refuses the grammar.
    bool Open(const QString& jsgf, const QStringList& words, QString* error = nullptr);
    bool IsOpen() const;
    // Listens on the default input; false when there is none or it cannot be opened.
    bool Listen();
    void Stop();
    bool Listening() const;
    // Samples as the input gives them; tests and the benchmark feed them directly.
    void Feed(const qint16* samples, qsizetype count);

signals:
    // An utterance ended: what was recognised in it (words separated by blanks; empty for nothing).
    void Heard(const QString& hypothesis);

private:
    struct Decoders;
    std::unique_ptr<Decoders> d_;
};

}  // namespace asr
