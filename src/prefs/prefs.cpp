#include "prefs/prefs.h"

#include "shell/general.h"
#include "prefs/options.h"

PrefsState prefs;

PrefsState DefaultPrefs() {
    PrefsState p;
    const QString program = ProgramFolder();
    p.TableEffectFile = program + QStringLiteral("/Effects/Mahogany.png");
    p.MatEffectFile = program + QStringLiteral("/Effects/GreenCloth.png");
    p.SoundEntry = DefaultSoundFile(QStringLiteral("vrenter.wav"));
    p.SoundExit = DefaultSoundFile(QStringLiteral("vrexit.wav"));
    p.SoundGameWin = DefaultSoundFile(QStringLiteral("vrwngame.wav"));
    p.SoundGameLose = DefaultSoundFile(QStringLiteral("vrlsgame.wav"));
    p.SoundRoundWin = DefaultSoundFile(QStringLiteral("vrwnrnd.wav"));
    p.SoundRoundLose = DefaultSoundFile(QStringLiteral("vrlsrnd.wav"));
    p.SoundShuffle = DefaultSoundFile(QStringLiteral("shuffle.wav"));
    p.SoundCardPlace = DefaultSoundFile(QStringLiteral("card.wav"));
    p.SoundKnock = DefaultSoundFile(QStringLiteral("knock.wav"));
    p.SoundWelcome = DefaultSoundFile(QStringLiteral("welcome.wav"));
    p.SoundGoodbye = DefaultSoundFile(QStringLiteral("goodbye.wav"));
    return p;
}
