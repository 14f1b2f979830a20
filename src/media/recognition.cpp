// The recognition context, its triggers, and the grammar and training files.
#include "media/recognition.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <memory>

#include "game/moves/tableinputstate.h"
#include "game/scoring/playersstate.h"
#include "media/speech.h"
#include "media/speechrec.h"
#include "platform/errors.h"
#include "platform/recogniser.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/message.h"

RecognitionState recognition;
// handle: the window puts its training item in
RecognitionHooks recognitionHooks;

namespace {
const QString kGrammarName = QStringLiteral("tavlgram.xml");
const QString kTrainingName = QStringLiteral("tavlspch.txt");

// handle: the recogniser while recognition is set up
std::unique_ptr<asr::Recogniser> reco;
// handle: the one-shot triggers that hand the heard words on outside the recogniser's event
QTimer* mainTrigger = nullptr;
QTimer* dialogTrigger = nullptr;

QTimer* Trigger(QTimer*& timer, void (*body)()) {
    if (!timer) {
        timer = new QTimer;
        timer->setSingleShot(true);
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, body);
    }
    return timer;
}

void TrainingItems(bool shown) {
    if (recognitionHooks.trainingItems) recognitionHooks.trainingItems(shown);
}

QString PersonalFile(const QString& shipped) {
    const QString name = players.PlayerName.toLower();
    if (!ValidPlayerName(name)) return {};
    return DocsFolder() + QLatin1Char('/') + name + QLatin1Char('_') + shipped;
}

// The phrases of a grammar file; empty when it cannot be read or is no grammar.
QList<GrammarPhrase> ReadGrammarFile(const QString& path) {
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly) || f.size() > 1 << 20) return {};
    return ReadCommandGrammar(f.readAll());
}

// Sets the recogniser up with a grammar file; false when the file or the recogniser refuses. The shipped grammar
// comes with its recogniser's grammar made (tools' makegrammar); a player's own is made here.
bool StartWith(const QString& path, bool shipped) {
    const QList<GrammarPhrase> phrases = ReadGrammarFile(path);
    if (phrases.isEmpty()) return false;
    QString jsgf;
    if (shipped) {
        QFile made(ProgramFolder() + QStringLiteral("/tavlgram.gram"));
        if (!made.open(QIODevice::ReadOnly)) return false;
        jsgf = QString::fromUtf8(made.readAll());
    } else {
        jsgf = JsgfOfGrammar(phrases);
    }
    if (!reco->Open(jsgf, GrammarWords(phrases))) return false;
    recognition.Phrases = phrases;
    return true;
}

void HandOn() {
    const QStringList words = recognition.HeardWords;
    const QString phrase = recognition.HeardPhrase;
    recognition.HeardWords.clear();
    for (const QString& w : words) HearWord(w, phrase);
}

void Release() {
    reco.reset();
    recognition.Phrases.clear();
    recognition.SpeechRecInit = false;
    TrainingItems(false);
}

void EditPersonal(const QString& personal, const QString& shipped) {
    if (personal.isEmpty()) return;
    if (!FileExists(personal)) {
        if (!FileExists(shipped)) RaiseError(53);  // the shipped file is missing
        QFile::copy(shipped, personal);
        QFile::setPermissions(personal, QFile::ReadOwner | QFile::WriteOwner);
        GoDoEvents();
    }
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"VISUAL", "EDITOR"}) {
        // The variable names a program and perhaps its own arguments ("gedit -s"): split as words, never given to
        // a shell; the file is the last argument.
        QStringList words = QProcess::splitCommand(env.value(QString::fromLatin1(var)));
        if (words.isEmpty()) continue;
        const QString program = words.takeFirst();
        if (RunProgWait(program, words << personal, false) != 0) return;
    }
    LaunchFile(personal);
}

void ResetPersonal(const QString& personal, const QString& title) {
    if (ShowMessage(QStringLiteral("Are you sure that you want to reset?"), 2, QStringLiteral("Yes"),
                    QStringLiteral("No"), {}, {}, 1, title) != 1)
        return;
    if (!personal.isEmpty()) KillFile(personal);
}
}  // namespace

asr::Recogniser* RecoContext() { return reco.get(); }

QString ShippedGrammarFile() { return ProgramFolder() + QLatin1Char('/') + kGrammarName; }
QString PersonalGrammarFile() { return PersonalFile(kGrammarName); }
QString ShippedTrainingFile() { return ProgramFolder() + QLatin1Char('/') + kTrainingName; }
QString PersonalTrainingFile() { return PersonalFile(kTrainingName); }

bool CheckSRInstalled() {
    return GuardOr("Speechrec:CheckSRInstalled", false, [] { return asr::ModelPresent() && asr::InputPresent(); });
}

namespace {
// A recogniser, a sound input and the shipped grammar are there. Loading the recogniser takes most of a second,
// so the test does not: the start with it later fails quietly, as any failure to start does.
bool RecognitionAvailable() {
    return CheckSRInstalled() && !ReadGrammarFile(ShippedGrammarFile()).isEmpty() &&
           QFile::exists(ProgramFolder() + QStringLiteral("/tavlgram.gram"));
}

// Sets the recogniser up with the player's grammar when it is wanted and loads, else the shipped one; with
// `listen`, it hears the sound input.
bool SetUpRecogniser(bool listen) {
    reco = std::make_unique<asr::Recogniser>();
    bool loaded = false;
    const QString personal = PersonalGrammarFile();
    if (prefs.SRCustGram && !personal.isEmpty() && FileExists(personal)) {
        loaded = StartWith(personal, false);
        if (!loaded) {
            prefs.SRCustGram = false;
            IniWrite(players.PlayerName, QStringLiteral("SRCustGram"), 0, 99);
        }
    }
    if (!loaded) loaded = StartWith(ShippedGrammarFile(), true);
    if (!loaded || (listen && !reco->Listen())) {
        Release();
        return false;
    }
    QObject::connect(reco.get(), &asr::Recogniser::Heard, [](const QString& h) { RecoContext_Recognition(h); });
    recognition.SpeechRecInit = true;
    TrainingItems(SpeechTrainingAvailable());
    return true;
}
}  // namespace

void InitListen(int mode) {
    Guard("Icons:InitListen", [mode] {
        if (mode == 1) speech.SpeechRecReady = RecognitionAvailable();
        if (!speech.SpeechRecReady) return;
        if (recognition.SpeechRecInit || !prefs.SpeechRecBeta || reco) return;
        SetUpRecogniser(true);
    }, mode);
}

bool StartRecognitionFed() {
    return GuardOr("Icons:StartRecognitionFed", false, [] {
        if (recognition.SpeechRecInit || reco) return false;
        speech.SpeechRecReady = asr::ModelPresent();
        return speech.SpeechRecReady && SetUpRecogniser(false);
    });
}

void ResetSpeechRec() {
    Guard("Icons:ResetSpeechRec", [] {
        if (!recognition.SpeechRecInit) return;
        Release();
        GoDoEvents();
    });
}

void RecoContext_Recognition(const QString& hypothesis) {
    Guard("Icons:RecoContext_Recognition", [&] {
        if (!prefs.SpeechRecBeta || speech.MicMuted) return;
        const bool busy = tableInput.ActionBusy || tableInput.MouseUpBusy || tableInput.MouseInhibited;
        if (busy && !speech.DialogListening) return;
        const QStringList words = CommandWordsOf(recognition.Phrases, hypothesis);
        if (words.isEmpty()) return;
        recognition.HeardWords = words;
        recognition.HeardPhrase = words.join(QLatin1Char(' '));
        if (speech.DialogListening) {
            Trigger(dialogTrigger, DialogListenTrigger_Timer)->start();
        } else {
            Trigger(mainTrigger, MainListenTrigger_Timer)->start();
        }
    }, hypothesis);
}

void MainListenTrigger_Timer() {
    Guard("Icons:MainListenTrigger_Timer", [] {
        if (mainTrigger) mainTrigger->stop();
        HandOn();
    });
}

void DialogListenTrigger_Timer() {
    Guard("Icons:DialogListenTrigger_Timer", [] {
        if (dialogTrigger) dialogTrigger->stop();
        HandOn();
    });
}

void CheckSpeechRec() {
    Guard("Speechrec:CheckSpeechRec", [] { speech.SpeechRecReady = RecognitionAvailable(); });
}

QString TrainingText(const QString& file) {
    return Guard("Speechrec:TrainingText", [&]() -> QString {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
        QString text;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).remove(QLatin1Char('\n'));
            text += line.isEmpty() ? QStringLiteral("\r\n") : line;
        }
        return text;
    }, file);
}

bool SpeechTrainingAvailable() { return false; }

void SAPI5Train() {
    Guard("Speechrec:SAPI5Train", [] {
        SystemMessage(QStringLiteral("User Speech Training is not available."), kProgramTitle, sysNoIcon);
    });
}

void SpeechGramEdit() {
    Guard("Speechrec:SpeechGramEdit", [] { EditPersonal(PersonalGrammarFile(), ShippedGrammarFile()); });
}

void SpeechTrainEdit() {
    Guard("Speechrec:SpeechTrainEdit", [] { EditPersonal(PersonalTrainingFile(), ShippedTrainingFile()); });
}

void SpeechGramReset() {
    Guard("Speechrec:SpeechGramReset", [] {
        ResetPersonal(PersonalGrammarFile(), QStringLiteral("Reset Personal Speech Grammar File"));
    });
}

void SpeechTrainReset() {
    Guard("Speechrec:SpeechTrainReset", [] {
        ResetPersonal(PersonalTrainingFile(), QStringLiteral("Reset Personal Speech Training File"));
    });
}
