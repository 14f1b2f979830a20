#include "media/speech.h"

#include "media/sound.h"

SpeechState speech;

void SpeakOut(int speaker, const QString& text) {
    // not built yet: no engine speaks; the line is recorded and the pending text cleared
    if (text.startsWith(QStringLiteral("<none>"))) return;
    if (sound.SpeechMode >= 1 && !text.isEmpty()) speech.spoken.append(QString::number(speaker) + ':' + text);
    speech.SpeechText.clear();
}

QString GetRandomText(int topic) {
    // not built yet: the first wording of the confirmation topics
    if (topic == 11 || topic == 111) return QStringLiteral("Are you sure?");
    return {};
}

void ShutSpeechUp() { ++speech.shutUps; }      // not built yet
void ResetSpeechActions() { ++speech.resets; }  // not built yet

void ReadSpeechRegistry() {
    // not built yet
}
void WriteSpeechRegistry() {
    // not built yet
}
void CheckWSEngineClosed() {
    // not built yet
}
void InitListen(int) {
    // not built yet
}
