/*
 * Takes a session from the request to end it through to the program's exit. EndSession first
 * settles the scoreboard and asks the player, and up to there it can still turn back; after that
 * it closes the online link, settles the backup file, says goodbye and ends or switches.
 * session.SwitchTarget steers the path: 1 to 8 hands over to another game through SpeakSwitch and
 * ExeSwitch, 0 gives the farewell, and -1 skips both the questions and the goodbye. It must
 * therefore be set, along with SwitchPlayerName for a switch, before EndSession is called.
 */
#include "game/session.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include "game/ai/autoplaystate.h"
#include "game/backups.h"
#include "game/endroundstate.h"
#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoreboard.h"
#include "game/siblings.h"
#include "media/music.h"
#include "media/sound.h"
#include "media/speech.h"
#include "online/forum.h"
#include "online/link.h"
#include "online/online.h"
#include "platform/desktopwindows.h"
#include "platform/errors.h"
#include "prefs/optionsstate.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/monochrome.h"
#include "shell/monochromestate.h"
#include "shell/pointers.h"
#include "shell/runstate.h"
#include "shell/selectors.h"
#include "shell/shutdown.h"
#include "table/statusbar.h"
#include "ui/menusstate.h"
#include "game/moves/tableinputstate.h"

namespace {
// The session goes on: the box is closed and the status bar answers again.
void KeepSession() {
    // EndSession turns the status bar off and marks a dialog as open before it asks, so a path
    // that returns with the session alive has to come through here, or both stay that way.
    shell.DialogOpen = false;
    EnableStatusBar(true);
}
}  // namespace

void KeepOrDeleteBackup() {
    // AutoRestore alone does not keep the file: with RoundIdle set there is no round to resume,
    // and the old backup is deleted then too.
    if (prefs.AutoRestore && !game.RoundIdle)
        WriteBackup(bkPlayer);
    else
        KillFile(BackupPath(bkPlayer, players.PlayerName, 0, 0, 0));
}

void SayFarewell() {
    WaitForSilence();
    if (SpeechMode() > 0)
        SpeakOut(0, GetRandomText(23));
    else
        PlaySoundEffect(prefs.SoundGoodbye, false, false);
    // The goodbye has to finish before the exit sound starts; the wait after the exit sound is
    // left to the caller.
    WaitForSilence();
    PlaySoundEffect(prefs.SoundExit, false, false);
}

void EndSession(int selector) {
    Guard("Gamectrl:EndSession", [&] {
        EnableStatusBar(false);
        // Online and automatic games leave the scoreboard unsaved here, and selNone rules saving
        // out altogether.
        bool needsSaving = ScoreSaveOutDated() && selector != selNone && !onlineLink.OnlineGame &&
                           !autoPlay.AutoPlayActive;
        // AutoRestore and the tray's Terminate save without a question; clearing needsSaving then
        // skips the dialog below.
        if (needsSaving && (prefs.AutoRestore || session.SwitchTarget == -1)) {
            SaveScoreboard(1);
            needsSaving = false;
        }
        const QString undoNote = selector == selAlternative && prefs.AutoRestore && !game.RoundIdle && statusbar.CanUndo
                                     ? QStringLiteral("\n\n(Unfinished turn will be undone)")
                                     : QString();
        bool asked = false, saidNo = false;
        shell.DialogOpen = true;
        if (needsSaving) {
            asked = true;
            sound.SpeechSpeaker = 0;
            sound.SpeechText = QStringLiteral("Save scoreboard?");
            const int answer = ShowMessage(
                QStringLiteral("Save updated scoreboard for ") + players.PlayerName + QStringLiteral("?") + undoNote +
                    QStringLiteral("\r\n\r\n(If you respond \"No\", this session will be forgotten and\r\nyour "
                                   "next session will start from where this one began.)"),
                2, QStringLiteral("Yes"), QStringLiteral("No"),
                selector == selAlternative ? QStringLiteral("Cancel") : QString(), {}, 1,
                QStringLiteral("Exit ") + kProgramTitle);
            // Answer 3 is Cancel, which has a caption just for selAlternative; it leaves before
            // anything has been saved or closed.
            if (answer == 3) {
                KeepSession();
                return;
            }
            // The No is remembered because it also keeps KeepOrDeleteBackup from running, so the
            // backup file stays as it was.
            if (answer == 2)
                saidNo = true;
            else
                SaveScoreboard(1);
        }
        // One question is enough: a player who has answered about saving is not asked again. With
        // target 5 the title reads "Switch To Velmorand Hearts".
        if (!asked && selector == selAlternative && !onlineLink.OnlineGame && session.SwitchTarget >= 0) {
            const bool terminate = menus.menuTerminate;
            const QString sibling = SiblingTitle(session.SwitchTarget);
            const QString title = !sibling.isEmpty() ? QStringLiteral("Switch To ") + sibling
                                  : (terminate ? QStringLiteral("Terminate ") : QStringLiteral("Exit ")) + kProgramTitle;
            const bool threeWay = title.contains(QStringLiteral("Terminate")) && endround.TerminateOffered;
            int answer = 1;
            if (!prefs.NoRUSure) {
                speech.DialogSpeaker = 100;
                if (threeWay)
                    answer = ShowMessage(QStringLiteral("Are You Sure?") + undoNote +
                                             QStringLiteral("\r\n\r\n(\"Exit/Sleep\" will be effected after the "
                                                            "next deal, when it is your turn.)"),
                                         2, QStringLiteral("Terminate"), QStringLiteral("Exit/Sleep"),
                                         QStringLiteral("No"), {}, 2, title + QStringLiteral("?"));
                else
                    answer = ShowMessage(QStringLiteral("Are You Sure?") + undoNote, 2, QStringLiteral("Yes"),
                                         QStringLiteral("No"), {}, {}, 1, title);
                speech.DialogSpeaker = 0;
            } else if (threeWay) {
                // With the confirmation switched off, the three-way case takes Exit/Sleep rather
                // than ending at once; in the plain case the preset answer 1 stands for Yes.
                answer = 2;
            }
            game.SessionEnding = false;
            // No is the third button of the three-way box but the second of the plain one.
            const int no = threeWay ? 3 : 2;
            if (answer == no) {
                KeepSession();
                endround.TerminateOffered = false;
                return;
            }
            if (threeWay && answer == 2) {
                // Exit/Sleep puts the end off: the session runs on with SessionEnding set, and the
                // three display preferences hurry the play along until then.
                game.SessionEnding = true;
                prefs.NoAnimation = prefs.QuickDeal = prefs.QuickDisplay = true;
                KeepSession();
                endround.TerminateOffered = false;
                return;
            }
            // Terminate leaves TerminateOffered set, and together with ExitMode 0 this leads to
            // TerminateProgram at the very end.
            if (threeWay && answer == 1)
                prefs.ExitMode = 0;
            else
                endround.TerminateOffered = false;
        }
        CloseAccess();
        if (onlineLink.OnlineGame || onlineLink.Hosting) {
            // Read before FTPClose and GoDoEvents, since events handled there can change
            // OnlineGame while the link still has to be closed.
            const bool online = onlineLink.OnlineGame;
            FTPClose();
            GoDoEvents();
            tableInput.MouseInhibited = false;
            if (online) {
                // The peer may have left meanwhile: only a game still online says goodbye.
                if (onlineLink.OnlineGame) IPLinkPrepareDrop(false);
                IPClose();
            }
        }
        if (!onlineLink.OnlineGame && !saidNo) KeepOrDeleteBackup();
        StopMusic();
        if (selector != selNone) SpeakSwitch();
        KillFile(FinishedGamesListPath());
        WaitForSilence();
        if (session.SwitchTarget == 0) {
            SayFarewell();
            WaitForSilence();
        }
        game.StartButtonArmed = false;
        CheckWSEngineClosed();
        WriteLastExitOK(-1);
        SetMousePointer(ptSystemDefault);
        GoDoEvents();
        // A target of -1 gets here too, but it has no row, so GoGray is not called and ExeSwitch
        // returns at once.
        if (session.SwitchTarget != 0) {
            if (SiblingRow(session.SwitchTarget) && LinkedProgActive() == 0) GoGray(true);
            ExeSwitch();
        }
        EndProgram();
        if (prefs.ExitMode == 0 && endround.TerminateOffered) TerminateProgram();
    });
}

SessionState session;

void SpeakSwitch() {
    Guard("Gamectrl:SpeakSwitch", [] {
        if (session.SwitchTarget == 0)
            SpeakOut(1, GetRandomText(12));
        else if (const SiblingGame* row = SiblingRow(session.SwitchTarget))
            SpeakOut(0, QString::fromLatin1(row->announcement));
    });
}

void ExeSwitch() {
    const SiblingGame* row = SiblingRow(session.SwitchTarget);
    if (!row) return;
    // A copy already running is brought to the front; no second copy is started.
    if (LinkedProgActive() > 0) {
        ActivateDesktopWindow(static_cast<quint32>(monochrome.LinkedWindow));
        GoDoEvents();
        return;
    }
    // The other game takes its player and scoreboard from one argument; nothing is reported when it cannot start.
    const QString name = QString::fromLatin1(row->program);
    QString program = QStandardPaths::findExecutable(name, {QCoreApplication::applicationDirPath()});
    if (program.isEmpty()) program = QStandardPaths::findExecutable(name);
    // For a player named Guest and target 5 the argument is Guest.hrt!SWITCH!, passed as one
    // string even when the name holds spaces.
    const QString argument = session.SwitchPlayerName + QString::fromLatin1(row->extension) + QStringLiteral("!SWITCH!");
    // The new process is started detached so that it outlives this one, which ends soon after.
    if (program.isEmpty() || !QProcess::startDetached(program, {argument})) session.SwitchTarget = 0;
}
