#include "media/sound.h"

#include "shell/general.h"

SoundState sound;

void WaitForQuiet() {
    // not built yet: nothing plays, so a (time-sliced) pass is the whole wait
    TimeSlicedEvents();
    sound.CurrentSoundKind = 0;
}

void SpeakOut(int speaker, const QString& text) {
    // not built yet: speech output; the line is recorded
    if (sound.SpeechMode >= 1 && !text.isEmpty() && !text.startsWith(QStringLiteral("<none>"))) {
        sound.spoken.append(QString::number(speaker) + QLatin1Char(':') + text);
    }
    sound.SpeechText.clear();
}

QString GetRandomText(int topic) {
    // not built yet: the phrase tables; the confirmation topics give their first wording
    if (topic == 11 || topic == 111) return QStringLiteral("Sure?");
    return {};
}

void PlaySoundEffect(const QString&, bool, bool) {}  // not built yet
