/*
 * Brings the program from process start to a usable main window, and holds the checks that go with
 * it: the installation, the update advisory and the companion programs. Form_Load runs the first
 * half as a fixed chain of logged steps, then arms Timer2, whose tick runs the rest in
 * Timer2_Timer from the event loop. The two halves pass results through the shared startup record,
 * such as whether a game was resumed and how the speech probe was found. A close can arrive while
 * a step waits for events, so shell.ProgramEnded is tested between steps and the chain stops
 * there. The order matters: several stored markers must be read before this run overwrites them.
 */
#include "shell/startup.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QToolBar>

#include "game/ai/autoplaystate.h"
#include "game/ai/helpasst.h"
#include "game/backups.h"
#include "game/turnfiles.h"
#include "game/undostate.h"
#include "game/scoring/players.h"
#include "media/mutecheck.h"
#include "platform/gamefiles.h"
#include "platform/picturebox.h"
#include "platform/registry.h"
#include "platform/signature.h"
#include "game/endroundstate.h"
#include "game/finishload.h"
#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoresheet.h"
#include "game/gamectrl.h"
#include "table/pointer.h"
#include "media/sound.h"
#include "media/recognition.h"
#include "media/speech.h"
#include "platform/errors.h"
#include "prefs/cardsize.h"
#include "prefs/options.h"
#include "prefs/prefs.h"
#include "shell/entry.h"
#include "shell/general.h"
#include "shell/intro.h"
#include "shell/message.h"
#include "shell/pointers.h"
#include "shell/runstate.h"
#include "shell/selectors.h"
#include "shell/shutdown.h"
#include "table/cardload.h"
#include "table/images/cardimages.h"
#include "table/layout.h"
#include "ui/menucommands.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"
#include "ui/menucommands.h"
#include "game/moves/tableinputstate.h"
#include "shell/tray.h"
#include "ui/menus.h"
#include "ui/toolbar.h"

// Outlives Form_Load on purpose: Timer2_Timer later reads GameResumed to decide on showing the
// window, and CheckSprecState to report a stalled speech probe.
StartupState startup;

namespace {
// Logit ends its lines with this and StartupLogLines splits on it, so the two must keep using the
// same separator. Message boxes here join their lines with it as well.
const QString kCrLf = QStringLiteral("\r\n");

// Deletes what writes under an empty player name or under the shutdown marker left behind.
void DeleteMarkerLeftovers() {
    const QString docs = DocsFolder() + QLatin1Char('/');
    for (const char* name : {".tvs", ".tbk", "!!!finishing!!!.tvs", "!!!finishing!!!.tbk"})
        KillFile(docs + QString::fromLatin1(name));
    // mkpath creates missing parent folders too and succeeds when the folder is already there, so
    // this can run at each start.
    QDir().mkpath(DataFolder() + QStringLiteral("/Turn Data"));
}

// Reads the pictures that the later steps draw with (the installed card sheet of the first card size, the
// status-bar buttons, the table and mat effects as preset, the toolbar) so they are at hand when needed.
void ReadPicturesAhead() {
    // The player's own preferences are not read yet when this runs, so the preset effect files are
    // the best available guess. Pictures that turn out not to be needed are dropped at the end of
    // Timer2_Timer.
    const PrefsState preset = DefaultPrefs();
    for (const QString& file : {ProgramFolder() + QStringLiteral("/Cards/Images/Standard2.bmp"), ButtonArtFile(),
                                preset.TableEffectFile, preset.MatEffectFile, QStringLiteral(":/icons/toolbar.png"),
                                QStringLiteral(":/icons/toolbar@2x.png")})
        PreloadPicture(file);
}

// Form_Load has the splash up and the busy pointer set by the time the cards load, so both are
// cleared before the box opens. Ending the program is left to the caller.
void CardImageError() {
    UnloadSplash();
    SetMousePointer(ptSystemDefault);
    ShowMessage(QStringLiteral("INSTALLATION ERROR\n\nCannot find card images\n\nReinstall ") + kProgramTitle, 1,
                QStringLiteral("OK"), {}, {}, {}, 1, kProgramTitle + QStringLiteral(" Installation Error"));
}

// Centres the main window in the free screen area, or puts it where the player left it.
void PositionMainWindow(bool restore) {
    // The division by 15 brings the screen size and the stored position to the unit of the window
    // size. With a free width of 1920 and a window width of 1000, the centred left is (1920 -
    // 1000) / 2 = 460.
    const int width = MainOuterWidth(), height = MainOuterHeight();
    const int freeW = int(RealScreenWidth() / 15), freeH = int(RealScreenHeight() / 15);
    int left = (freeW - width) / 2, top = (freeH - height) / 2;
    if (restore) {
        int l = ReadLastMainLeft(players.PlayerName) / 15;
        const int t = ReadLastMainTop(players.PlayerName) / 15;
        // The stored position is refused as a whole when the window's middle would lie beyond the
        // right or bottom edge, or when the player does not hold positions. With a free width of
        // 1920 and a window width of 1000, a stored left of 1500 gives 1500 + 500 = 2000, so l
        // becomes -1 and the centred position stays.
        if (l + width / 2 > freeW || !prefs.HoldWindowPos || t + height / 2 > freeH) l = -1;
        if (l >= 0) {
            left = l;
            top = t;
        }
    }
    // Recorded even when the window is maximised and not moved: the wake after a silent start in
    // tray.cpp moves the window back to this left edge.
    layout.MainLeftBeforeMax = left;
    if (MainWindowState() != 2) MoveMainWindow(left, top, width, height);
}

// The game in progress from the player's backup, when the start may resume it; otherwise the backup goes.
void ResumeGame() {
    const QString backup = BackupPath(bkPlayer, players.PlayerName, 0, 0, 0);
    if (!options.SafeModeActive && prefs.AutoRestore && FileExists(backup)) {
        // Set before ReadBackup runs and taken back below if it fails, so after this function it
        // is true only for a game that was restored. Form_Load and Timer2_Timer both branch on it.
        startup.GameResumed = true;
        SetSplashProgress(QStringLiteral("Restoring game in progress..."));
        startup.BackupError = ReadBackup(bkPlayer);
        if (startup.BackupError == 0) {
            autoPlay.AutoPlayButtons = false;
            // A restored round is in play. Form_Load sets RoundIdle and the dealing status only
            // when no game was resumed, so the values set here survive.
            game.RoundIdle = false;
            SetPlayStatus(game.PlayStatus);
            StartMenusEnabled(true);
            layout.Resizing = true;
            if (SavingTurns()) WriteBackup(bkTurnFile);
        } else {
            // Only errors in this range get a notice; other failures drop the backup without one.
            // The text is built from the backup's path before KillFile removes that file.
            if (startup.BackupError >= brOtherVersion && startup.BackupError <= brOtherGameOrRound)
                startup.BackupNotice = UnresumableBackupText(backup);
            KillFile(backup);
            startup.GameResumed = false;
        }
    } else {
        // Also reached in safe mode or with AutoRestore off, so an existing backup is discarded
        // then and cannot be resumed by a later start.
        KillFile(backup);
    }
}
}  // namespace

// The log line of the next step; false when the program was closed from outside meanwhile (a signal handled
// while a step waited), so the start goes no further.
static bool Step(const QString& text) {
    // EndProgram sets ProgramEnded last, so true here means the session's work is already closed
    // down. Callers must return at once, since further steps would write state the end procedure
    // has finished with.
    if (shell.ProgramEnded) return false;
    Logit(text);
    return true;
}

QString StartupLogPath() { return DocsFolder() + QStringLiteral("/tvstart.log"); }

// The file is opened and closed again for each line, so after a crash or stall the last line in it
// names the step that was under way. A log that cannot be opened, and any exception, are ignored
// so that logging cannot stop the start.
void Logit(const QString& text) {
    try {
        QFile file(StartupLogPath());
        if (!file.open(QIODevice::Append)) return;
        file.write((text + kCrLf).toUtf8());
    } catch (...) {
    }
}

QStringList StartupLogLines() {
    QFile file(StartupLogPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The text ends with a separator, so the split leaves an empty last piece: two logged lines
    // give three pieces, and the last is removed. An empty file gives one empty piece and so an
    // empty list.
    QStringList lines = QString::fromUtf8(file.readAll()).split(kCrLf);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The environment variable counts only for a program of the build tree; an installed one ignores
// it. For a program in /usr/games, cleanPath turns the relative path into
// /usr/lib/tavoline/online/Lobbyhost.
QString LobbyhostPath() {
    const QString build = BuildTreeFolder();
    if (!build.isEmpty()) {
        const QString given = qEnvironmentVariable("TAVOLINE_PROGRAM_FOLDER");
        return (given.isEmpty() ? build : QDir::cleanPath(given)) + QStringLiteral("/online/Lobbyhost");
    }
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/tavoline/online/Lobbyhost"));
}

void CheckInstallOK() {
    Guard("General:CheckInstallOK", [] {
        // The two findings are kept as bits: 1 for missing images, 2 for the missing communicator,
        // 3 for both, so the message can list each one separately.
        int code = 0;
        if (!FileExists(ProgramFolder() + QStringLiteral("/Cards/Images/Standard2.bmp")) ||
            !FileExists(ButtonArtFile()))
            code = 1;
        if (!FileExists(LobbyhostPath())) code += 2;
        if (code == 0) return;
        QStringList lines{QStringLiteral("Critical installation files are missing:")};
        if (code & 1) lines << QStringLiteral("    - The card and/or button images.");
        if (code & 2) lines << QStringLiteral("    - The online forum server communicator.");
        lines << QString() << QStringLiteral("The problem is likely one of the following:")
              << QStringLiteral("    - Installation of an update version instead of a base version.")
              << QStringLiteral("    - Installation of an update version into a different folder.")
              << QStringLiteral("    - Relocation of Velmorand Games base installation files.") << QString()
              << QStringLiteral("Updates must be applied to the same folder as a current base installation.")
              << QStringLiteral("You will need to reinstall accordingly.");
        ShowMessage(lines.join(kCrLf), 1, QStringLiteral("OK"), {}, {}, {}, 1,
                    kProgramTitle + QStringLiteral(" Installation Error - Cannot Proceed"));
        // The end procedure does not stop the process or unwind the caller. Form_Load therefore
        // tests ProgramEnded right after this check.
        EndProgram();
    });
}

void Form_Load() {
    Guard("Tavoline:Form_Load", [] {
        // LoadStarted makes a second load event harmless to the sequence, and a load during the
        // end of the program or an open game-over prompt does nothing.
        if (startup.LoadStarted || endround.GameOverPrompt || shell.EndingProgram || shell.ProgramEnded) return;
        startup.LoadStarted = true;
        MainForm* window = MainWindow();
        // Removes the log of an earlier start before the first line is written, because Logit
        // appends.
        KillFile(StartupLogPath());
        Logit(QStringLiteral("Build ") + runstate::kBuild);
        Logit(QStringLiteral("Linux ") + QSysInfo::prettyProductName());
        Logit(QStringLiteral("Getting System Details"));
        GetSysDetails();
        InitMuteCheck();
        players.PlayerName = QStringLiteral("Player");
        // Must come before WriteRunState(1) below: once that value is stored, the run state is no
        // longer missing and a first start could not be told from a later one.
        startup.FirstStart = ReadLastPlayer().isEmpty() && ReadRunState() == runstate::kMissingRunState;
        {
            RegistryBatch batch;  // one write of the store for the two
            WriteRunningHwnd(QCoreApplication::applicationPid());
            // RunState stays 1 until Timer2_Timer writes 2, so the store shows whether a start has
            // got through to its end.
            WriteRunState(1);
            batch.Commit();
        }

        if (!Step(QStringLiteral("Checking Fonts"))) return;
        layout.DisplayFrozen = true;
        SetMasterFont();
        SetTrayNID();
        InitMuteCheck();
        DeleteMarkerLeftovers();

        if (!Step(QStringLiteral("Main Loaded"))) return;
        undo.UndoStack = std::vector<UndoSnapshot>(6);
        // Holds until ReadOptions brings the player's own choice; the busy pointer is then set
        // again if that choice is not the standard one.
        prefs.StandardPointers = true;
        CheckInstallOK();
        if (shell.ProgramEnded) return;

        if (!Step(QStringLiteral("Displaying Intro Splash"))) return;
        if (!shell.SilentStart) ShowSplash();
        GoDoEvents();
        QTimer::singleShot(0, [] { ReadPicturesAhead(); });  // while the pause waits
        WaitAMoment(250);
        // The pause above lets events through, so a close may have been carried out meanwhile;
        // this is where the chain would notice it.
        if (!Step(QStringLiteral("Checking Registry"))) return;
        if (!Step(QStringLiteral("Writing Registry Start Info"))) return;
        WriteStartValues();

        QStringList args = QCoreApplication::arguments();
        // Drops the first argument, which is the program itself. The rest are joined with blanks
        // into the one text that ReadCommandLine takes.
        if (!args.isEmpty()) args.removeFirst();
        if (!Step(QStringLiteral("Checking Help File"))) return;
        ReadCommandLine(args.join(QLatin1Char(' ')));
        if (!Step(QStringLiteral("Setting Game Menu"))) return;
        ProcessHandOver();

        if (!Step(QStringLiteral("Examining Download Area"))) return;
        DownloadAdmin(1);
        if (!Step(QStringLiteral("Checking Card Images"))) return;
        CheckDeckmoreCards(QStringLiteral("Standard"));
        game.DealSeed = -1.0;
        layout.Resizing = true;
        if (!Step(QStringLiteral("Defining Help Type"))) return;
        CheckCanDoHTMLHelp();
        MouseInhibit(true);

        if (!Step(QStringLiteral("Checking AutoResume"))) return;
        int autoResume = ReadAutoResume();
        // With nothing stored, the default depends on whether a player is on record: 0 for none,
        // -1 otherwise. The result is written back just below.
        if (autoResume == runstate::kMissingAutoResume) autoResume = ReadLastPlayer().isEmpty() ? 0 : -1;
        IniWrite(kBaseSection, runstate::AutoResume, autoResume, runstate::kMissingAutoResume);
        if (!Step(QStringLiteral("Setting Inital Colors"))) return;

        if (!Step(QStringLiteral("Setting Window Dimensions"))) return;
        SetScreenRes();  // the widest window the free screen allows, which the window-size presets scale by
        // Only centres, because the player and HoldWindowPos are not known yet. The second call,
        // after ReadOptions, may use the stored position.
        PositionMainWindow(false);
        layout.CardSize = 72;
        layout.CardHeight = 96;
        layout.CardWidth = 71;
        SetMousePointer(ptBusy);

        if (!Step(QStringLiteral("Loading Card Images"))) return;
        SetSplashProgress(QStringLiteral("Checking installation integrity..."));
        cardimages.StartupCardLoad = true;
        const bool loaded = LoadCards(72);
        // The flag covers just this one load and is cleared before the result is looked at, so the
        // failure path leaves it cleared too.
        cardimages.StartupCardLoad = false;
        if (!loaded) {
            startup.CardImagesFailed = true;
            CardImageError();
            shell.ProgramEnded = true;  // ends at once, without the end procedure
            return;
        }
        if (!Step(QStringLiteral("Checking Card Bounds"))) return;
        CheckCardBounds(CardSizeCode(72), CardSizeCode(72));

        if (!Step(QStringLiteral("Checking Safe Mode Status"))) return;
        // Read before CheckSafeMode, which replaces the earlier run's exit marker with this run's.
        // Any value other than -1 counts as an abnormal end and makes KeepSessionGames run below.
        const bool endedAbnormally = ReadLastExitOK() != -1;
        CheckSafeMode();
        if (options.SafeModeQuit) {
            shell.ProgramEnded = true;  // "Quit": ends at once, the next start asks again
            return;
        }
        // From here on the exit marker in the store belongs to this run; an end before this point
        // has to leave the earlier one alone.
        startup.SafeModeChecked = true;
        // A rename cut short is finished first. The last session's finished games are still in its list, not yet
        // on its board; an online session that did not end in the program left the offline game parked.
        MendRoster();
        if (endedAbnormally) KeepSessionGames();
        RecoverParkedGames();
        layout.DisplayFrozen = true;

        if (!Step(QStringLiteral("Initializing Player"))) return;
        SwitchPlayers(sfStartup);
        if (shell.ProgramEnded) return;
        SetPlayerMenu();

        if (!Step(QStringLiteral("Examining Registry..."))) return;
        SetSplashProgress(QStringLiteral("Reviewing options..."));
        if (!Step(QStringLiteral("Seeking Speech Engines"))) return;
        startup.CheckSprecState = ReadCheckSprec();
        CheckEngines();
        // The recognition probe, unless an earlier one stalled (2 left behind) or it was switched off (3).
        if (startup.CheckSprecState == 0 || startup.CheckSprecState == 1) {
            // Stored before the probe so that a hang or crash inside it leaves 2 behind. The next
            // start then finds 2, skips the probe, and Timer2_Timer stores 3 and tells the player.
            // A probe that returns puts 1 back, which allows it again next time.
            WriteCheckSprec(2);
            CheckSpeechRec();
            WriteCheckSprec(1);
        }
        if (!Step(QStringLiteral("Reading Preferences"))) return;
        ReadOptions();
        startup.PreferencesRead = true;
        if (!Step(QStringLiteral("Loading Button Images"))) return;
        LoadButtons();
        if (!Step(QStringLiteral("Setting Mousepointer"))) return;
        if (!prefs.StandardPointers) SetMousePointer(ptBusy);

        if (!Step(QStringLiteral("Preparing Main Window"))) return;
        LoadToolBar();
        if (window) {
            CheckMainEffect(selNormal, -1, -1);
            CheckTableEffect();
            window->Table->show();
        }
        CheckScoremasts();
        if (window) {
            RedrawScoresheet(selNormal);
            Effect3D(*window->Table, false, false);
            window->picScoresheet->show();
            ShowRules();
            window->picStatusBar->show();
        }
        layout.Resizing = false;
        autoPlay.AutoPlayButtons = true;
        // A CurrentRes of -1 stands for the maximised window, which is laid out through
        // SwitchToResMax; at other sizes the display stays frozen until the timer half.
        if (layout.CurrentRes == -1) {
            ClearDisplay(selNormal);
            SwitchToResMax();
        } else {
            layout.DisplayFrozen = true;
        }

        // Comes after ReadOptions because the decision to resume rests on prefs.AutoRestore and
        // the player's name.
        ResumeGame();

        if (window && !window->isVisible()) {
                if (!Step(QStringLiteral("Loaded"))) return;
            SetSplashProgress(QStringLiteral("Completing initialization..."));
            if (!shell.SwitchStart) PlaySoundEffect(prefs.SoundEntry, false, false);
            ClearDisplay(selNormal);
            layout.Resizing = false;
            WaitForSilence();
                if (!Step(QStringLiteral("Displaying Main Window"))) return;
            layout.DisplayFrozen = true;
            autoPlay.AutoPlayButtons = false;
                if (!Step(QStringLiteral("Checking Scoremasts"))) return;
            CheckScoremasts();
            autoPlay.AutoPlayButtons = true;
            PositionMainWindow(true);
            // Parks the window one pixel past the right edge, for example at 1921 on a screen 1920
            // wide. The tray code recognises a silent start by a left edge at or beyond the screen
            // width, and takes the window back to MainLeftBeforeMax on waking.
            if (shell.SilentStart) MoveMainWindow(ScreenWidthPixels() + 1, MainOuterTop(), MainOuterWidth(),
                                                  MainOuterHeight());
        }
        if (!shell.SwitchStart) PlaySoundEffect(prefs.SoundWelcome, false, false);

        autoPlay.AutoPlayButtons = false;
        if (!startup.GameResumed) {
            game.RoundIdle = true;
            SetPlayStatus(psDealing);
        }
        if (shell.ProgramEnded) return;
        if (window) {
            // The interval of 1 is also the mark by which Timer2_Timer knows the start-up tick, so
            // both places must agree on it. The tick is handled only when control is back in an
            // event loop.
            window->Timer2->setInterval(1);
            window->Timer2->start();
        }
        shell.ContinueAfterError = true;
    });
}

void ShowMainWindow() {
    MainForm* window = MainWindow();
    if (!window) return;
    // A maximised window is drawn by the resize handling its showing brings; one shown already gets no such
    // change and is drawn again here.
    const bool shown = window->isVisible();
    ClearDisplay(selNormal);
    // Freezing keeps show() from drawing a window of ordinary size that RedrawDisplay draws right
    // after. A maximised one is left unfrozen, since its drawing comes from the resize that
    // showing brings.
    if (layout.CurrentRes != -1) layout.DisplayFrozen = true;
    window->show();
    layout.DisplayFrozen = false;
    if (layout.CurrentRes != -1 || shown) RedrawDisplay();
    if (!window->Toolbar->isHidden()) RecoverBar();
    // Left until the window has been shown and drawn, so the splash covers the time in between.
    UnloadSplash();
}

void Timer2_Timer() {
    Guard("Tavoline:Timer2_Timer", [] {
        MainForm* window = MainWindow();
        if (!window) return;
        window->Timer2->stop();
        // Ticks with another interval are not the start-up's and are ignored. Setting the interval
        // to 0 next means a later tick cannot run this sequence a second time.
        if (window->Timer2->interval() != 1) return;
        window->Timer2->setInterval(0);  // the one tick armed by the start-up has run
        layout.DisplayFrozen = false;
        if (prefs.EnableToolbar) {
            ShowToolbar();
            toolbar.ToolbarRebuild = true;
        }
        AdjustTableLayout();
        SetButtonPositions();
        SetCardLimits();
        ColorButtons();
        SetSplashProgress(QStringLiteral("Rendering display..."));
        // A resumed game brings up the window even with AutoStart off. With neither, it is not
        // made visible here and the start goes on to FinishLoading.
        if (prefs.AutoStart || startup.GameResumed) ShowMainWindow();
        if (shell.ProgramEnded) {
            window->hide();
            return;
        }
        FinishLoading();
        DropPreloadedPictures();  // those the start did not use
        if (shell.ProgramEnded) return;  // ended while a notice was open
        // Set only after FinishLoading has returned with the program still running, together with
        // RunState 2 in the store.
        shell.StartupComplete = true;
        {
            RegistryBatch batch;
            WriteRunningHwnd(QCoreApplication::applicationPid());
            WriteRunState(2);
            batch.Commit();
        }
        if (startup.CheckSprecState == 2) {
            startup.CheckSprecState = 3;
            // Stored before the box opens, so a program ended while the box is up does not show
            // the same notice at the next start.
            WriteCheckSprec(3);
            ShowMessage(QStringList{QStringLiteral("Your previous attempt to run this program unexpectedly stalled"),
                                    QStringLiteral("while detecting speech recognition capabilities."), QString(),
                                    QStringLiteral("Therefore, this detection process has been deactivated."),
                                    QString(),
                                    QStringLiteral("If you upgrade your system, or otherwise resolve the problem"),
                                    QStringLiteral("with speech recognition on this system, you may reactivate the"),
                                    QStringLiteral("detection check via the Admin menu.")}
                            .join(kCrLf),
                        3, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Speech System Recognition Error"));
        }
        if (shell.SilentStart) {
            // SleepExit skips its question while SilentStart is set. The return also keeps the
            // update advisory from opening over a program that should stay out of sight.
            ClickmenuQuit();  // asleep in the tray, without a question
            return;
        }
        if (CheckUpdateAdvisory()) ClickMenuUpdate();
    });
}

// Five characters mean a one-digit year: "40315" gives year 4, month 3, day 15. Six give two
// digits: "990412" gives 99, 4, 12. An exception yields 0.
int DateCodeOfBuildCode(const QString& code) {
    return GuardOr("General:DateCodeOfBuild", 0, [&] {
        int year, month, day;
        if (code.size() == 5) {
            year = code.left(1).toInt();
            month = code.mid(1, 2).toInt();
            day = code.mid(3, 2).toInt();
        } else {
            year = code.left(2).toInt();
            month = code.mid(2, 2).toInt();
            day = code.mid(4, 2).toInt();
        }
        // Two-digit years below 30 belong to the 2000s, the others to the 1900s: 4 becomes 2004,
        // 99 becomes 1999, 30 becomes 1930.
        year += year < 30 ? 2000 : 1900;
        return DateCodeOf(year, month, day);
    });
}

namespace {
// The day this program was compiled as a YYMMDD build code: the advisory counts the age of this build, not of
// the version text the settings and reports carry.
QString CompiledBuildCode() {
    // The compiler pads a one-digit day with a second blank, as in "Mar  5 2024"; simplified()
    // reduces it to one so the format matches, giving "240305". If the text does not parse, the
    // build code of the settings is used.
    const QDate day = QDate::fromString(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    return day.isValid() ? day.toString(QStringLiteral("yyMMdd")) : runstate::kBuild;
}
}  // namespace

int DateCodeOfBuild() { return DateCodeOfBuildCode(CompiledBuildCode()); }

bool CheckUpdateAdvisory() {
    return GuardOr("General:CheckUpdateAdvisory", false, [] {
        const int today = DateCode();
        const int build = DateCodeOfBuild();
        const int last = ReadLastUpdateAdvisory();
        // A build newer than the last advisory restarts the count from its own date and asks
        // nothing, so an update silences the advisory for a while.
        if (last < build) {
            WriteLastUpdateAdvisory(build);
            return false;
        }
        // Exactly 120 days is still quiet; day 121 asks. With build and last both 10000 and today
        // 10121, the box says 121 days. After a "No" the next one comes at 10242 at the earliest
        // and says 242, since the text counts from the build.
        if (today - last <= 120) return false;
        // Stored before the question, so the next 120 days start now whatever the answer is.
        WriteLastUpdateAdvisory(today);
        const int answer = ShowMessage(QStringLiteral("This version was released %1 days ago.").arg(today - build) +
                                           kCrLf + kCrLf + QStringLiteral("Would you like to check for an update?"),
                                       1, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 2,
                                       QStringLiteral("Outdated Version Advisory"));
        return answer == 1;
    });
}

void CheckUpdaterIntegrity() {
    try {
        const QString data = DataFolder() + QLatin1Char('/');
        const QString fresh = data + gamefiles::kNewUpdater, updater = data + gamefiles::kUpdater;
        const QString installer = data + gamefiles::kInstaller;
        if (!FileExists(fresh)) return;
        // Only the maker's own new copy is put in place; any other is removed.
        if (!FileSigned(fresh, gamefiles::kUpdater)) {
            KillFile(fresh);
            KillFile(fresh + kSignatureSuffix);
            return;
        }
        for (const QString& old : {updater, installer}) {
            // QFile::copy does not overwrite an existing file, so the old program and its
            // signature must be gone before the copying below.
            KillFile(old);
            KillFile(old + kSignatureSuffix);
        }
        if (FileExists(updater)) return;  // held open: the replacement waits for the next time
        // The new copy is removed only when both program and signature were copied. If either
        // fails it stays in the data folder, and the next call tries again from the start.
        if (QFile::copy(fresh, updater) && QFile::copy(fresh + kSignatureSuffix, updater + kSignatureSuffix)) {
            KillFile(fresh);
            KillFile(fresh + kSignatureSuffix);
        }
    } catch (...) {
    }
}

QString CompanionProgramOf(const QString& name, const QString& programDir, bool inBuildTree) {
    // A copy the update manager fetched into the data folder, when it is the maker's.
    const QString fetched = DataFolder() + QLatin1Char('/') + name;
    // A fetched copy that fails the signature check is passed over, not deleted, and the search
    // goes on to the package's own program.
    if (FileExists(fetched) && FileSigned(fetched, name)) return fetched;
    // Else the package's own: beside the game in the build tree, among the package's private programs
    // (../lib/tavoline) once installed.
    const QString installed = inBuildTree ? programDir + QLatin1Char('/') + name
                                          : QDir::cleanPath(programDir + QStringLiteral("/../lib/tavoline/") + name);
    // For "updater" and a program in /usr/games this is /usr/lib/tavoline/updater. A file that is
    // missing or not executable gives an empty string, which callers must test before starting
    // anything.
    return QFileInfo(installed).isExecutable() ? installed : QString();
}

QString CompanionProgram(const QString& name) {
    return CompanionProgramOf(name, QCoreApplication::applicationDirPath(), !BuildTreeFolder().isEmpty());
}

void ShowTableBoxes() {
    MainForm* window = MainWindow();
    // Lets callers use this without a main window; nothing is shown then.
    if (!window) return;
    window->Table->show();
    window->DeckBox->show();
    window->picStatusBar->show();
}
