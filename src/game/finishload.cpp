/*
 * Takes the program from loaded to playable. Its dialogs come first, each waiting for an answer,
 * then the table boxes and scoresheet are drawn, and after that play resumes, starts by itself or
 * waits for the Start button. Input stays held by the wait state until the chosen way has set up
 * the table. A tutorial picked in the early welcome dialog is remembered in a local and started at
 * the very end, and the tip of the day is left to the event loop.
 */
#include "game/finishload.h"

#include <QCoreApplication>
#include <QTimer>

#include "game/ai/autoplay.h"
#include "game/ai/autoplaystate.h"
#include "game/ai/tipday.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "table/pointer.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoresheet.h"
#include "media/sound.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "prefs/dialog/config.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/pointers.h"
#include "shell/selectors.h"
#include "shell/startup.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "table/tableboxes.h"
#include "game/moves/tableinputstate.h"
#include "ui/menucommands.h"
#include "ui/menus.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Returns the answer of a box with a single button. Buttons are numbered from 1, so a notice does
// not give the 2 that FinishLoading takes as a wish for the tutorial.
int Notice(const QString& text, const QString& title) {
    return ShowMessage(text, 1, QStringLiteral("OK"), {}, {}, {}, 1, title);
}

// An add-on card pack installed for an older version: the reminder to update it, shown at two starts at most.
void AddOnNotice() {
    const QString section = QStringLiteral("Deckmore Pack"), name = QStringLiteral("BuildNumber");
    bool number = false;
    // A missing entry reads as "0", so a user without the pack is never bothered.
    const int build = RegistryRead(section, name, QStringLiteral("0")).trimmed().toInt(&number);
    // Text that is no number, zero or less, and builds from 800 up all pass without a notice.
    if (!number || build <= 0 || build >= 800) return;
    QString text = build == 1 ? QStringLiteral("REMINDER:") + kCrLf + kCrLf : QString();
    text += QStringLiteral("The Deckmore Pack card sets were restructured for") + kCrLf +
            QStringLiteral("versions 2006 of the Velmorand Games.") + kCrLf + kCrLf +
            QStringLiteral("You will need to update to the latest Deckmore Pack") + kCrLf +
            QStringLiteral("(\"Check for Updates\" in the Admin menu) in order ") + kCrLf +
            QStringLiteral("to continue to use the additional card designs") + kCrLf + QStringLiteral("and sizes.");
    if (build == 1) text += kCrLf + kCrLf + QStringLiteral("       (This message will not appear again.)");
    // The stored number doubles as the counter. Build 750 shows the notice and is replaced by 1;
    // the next start finds 1, adds the reminder lines and writes 0; the start after that returns
    // early. It is written before the box opens, so closing the program there does not repeat a
    // showing.
    RegistryWrite(section, name, build == 1 ? QStringLiteral("0") : QStringLiteral("1"));
    ShowMessage(text, 5, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Deckmore Pack Update Required"));
}
}  // namespace

void GoOnWithResumedGame() {
    SpeakOut(0, GetRandomText(24));
    EnableTableBox(boxDeck, true);
    // A player who must take a card is led to the stock; in any other status the next move is made
    // from the hand.
    if (game.PlayStatus == psMustTake)
        AutoMouseToDeck();
    else
        AutoMouseToPlayer();
    SetMousePointer(ptNormal);
    // Lifted last, once the deck takes input and the pointer is in place.
    ClearMustWait();
}

void FinishLoading() {
    Guard("Gamectrl:FinishLoading", [] {
        SetMousePointer(ptNormal);
        SetTreeEquivs();
        // Stays 0 unless a box below sets it; the value 2, Tutorial, is the one acted on at the
        // end.
        int welcomeAnswer = 0;
        // SwitchFile holds a fixed marker word in this case instead of a file name.
        if (shell.SwitchFile == QStringLiteral("newfilecreated")) {
            welcomeAnswer = Notice(QStringLiteral("New ") + kProgramTitle + QStringLiteral(" scoreboard created for ") +
                                       shell.PresetPlayerName,
                                   kProgramTitle);
        }
        AddOnNotice();
        if (startup.FirstStart) {
            welcomeAnswer = ShowMessage(
                QStringLiteral("As this is the first time that you have played ") + kProgramTitle +
                    QStringLiteral(", you") + kCrLf +
                    QStringLiteral("might care to use the tutorial feature and see a game in action") + kCrLf +
                    QStringLiteral("with step by step explanations.") + kCrLf + kCrLf +
                    QStringLiteral("In any case, you may click on the \"?\" button in the status bar") + kCrLf +
                    QStringLiteral("at any point in order to see what you may do and how to do it."),
                5, QStringLiteral("Skip"), QStringLiteral("Tutorial"), {}, {}, 2,
                QStringLiteral("Welcome To ") + kProgramTitle);
            // Asked just while the name is still the default. The answer needs its own variable:
            // Skip is button 2 here, and in welcomeAnswer that would start the tutorial.
            if (players.PlayerName == QStringLiteral("Player")) {
                const int rename = ShowMessage(QStringLiteral("One other thing before we get started... ") + kCrLf + kCrLf +
                                QStringLiteral("The default player name in ") + kProgramTitle +
                                QStringLiteral(" is \"Player\".") + kCrLf +
                                QStringLiteral("If you would like to make this more personal now,") + kCrLf +
                                QStringLiteral("You may click the Rename button now.") + kCrLf + kCrLf +
                                QStringLiteral("(You can change it now or later via the Player menu)"),
                            5, QStringLiteral("Rename"), QStringLiteral("Skip"), {}, {}, 1,
                            QStringLiteral("Welcome To ") + kProgramTitle);
                if (rename == 1) clickmenuchangename();
            }
        }
        // A resumed game keeps the stock position it was restored with; resetting it would bring
        // cards already drawn back into play.
        if (!startup.GameResumed) game.StockPtr = 1;
        MouseInhibit(false);
        // The resumed game may have reached the doubling stage already, so the player is told
        // again.
        if (startup.GameResumed && HollywoodDouble()) WarnHollyDouble();
        layout.Resizing = false;

        // Indexed directly by BackupError, with an empty entry for 0. The range test below keeps
        // other codes out of the array; error 2 gives a title ending in "Backup File Is Corrupt".
        static const char* const kBackupTitles[] = {"", " Backup File Version Mismatch", " Backup File Is Corrupt",
                                                    " Backup And Scoreboard Mismatch"};
        if (startup.BackupError >= 1 && startup.BackupError <= 3)
            Notice(startup.BackupNotice,
                   kProgramTitle + QString::fromLatin1(kBackupTitles[startup.BackupError]));
        KillFile(StartupLogPath());
        ShowTableBoxes();
        RedrawScoresheet(selNormal);
        ShowRules();
        // Swapped once for -1 and saved under the player's name, so the next start no longer finds
        // -999.
        if (prefs.ShowTipOfTheDay == -999) {
            prefs.ShowTipOfTheDay = -1;
            IniWrite(players.PlayerName, QStringLiteral("ShowTipOfTheDay"), prefs.ShowTipOfTheDay, -999);
        }
        if (startup.GameResumed) {
            GoOnWithResumedGame();
        } else if (prefs.AutoStart) {
            // Menus, buttons and counters are made ready before the deal, and the wait state is
            // lifted after it.
            StartMenusEnabled(true);
            ShowButtons(0);
            ClearCounters();
            CheckScoremasts();
            StartRound(true);
            ClearMustWait();
        } else {
            ShowStartButton(true);
            CheckScoremasts();
            ClearMustWait();
            ShowMainWindow();
        }
        // The tip follows once the start-up has completed, so a start is never held by the tip's window, and
        // only now: a tip asked for before would come up over the table while the deal and the window are built.
        QTimer::singleShot(0, qApp, [] { OfferTipOfTheDay(); });
        // Runs after the normal start, so under AutoStart a round has already been started. Both
        // mode flags are set before EnactAutoPlay, so that it begins as a tutorial and not as auto
        // play.
        if (welcomeAnswer == 2) {
            autoPlay.AutoPlayerMode = false;
            autoPlay.TutorialActive = true;
            EnactAutoPlay(true);
        }
    });
}
