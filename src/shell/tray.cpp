#include "shell/tray.h"

#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>

#include "game/ai/autoplaystate.h"
#include "game/gamestate.h"
#include "game/scoring/scoreboard.h"
#include "game/session.h"
#include "game/sessionstate.h"
#include "media/music.h"
#include "media/musicstate.h"
#include "media/sound.h"
#include "media/speech.h"
#include "media/soundstate.h"
#include "media/speechstate.h"
#include "online/linkstate.h"
#include "platform/desktopwindows.h"
#include "platform/errors.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/icons.h"
#include "shell/message.h"
#include "shell/monochrome.h"
#include "shell/pointers.h"
#include "table/layout.h"
#include "table/layoutstate.h"
#include "table/tablesurface.h"
#include "ui/mainwindow.h"
#include "ui/menutree.h"
#include "ui/toolbar.h"

TrayState tray;

namespace {
// handle: the icon in the desktop's tray, made once and shown only while the record is added
QPointer<QSystemTrayIcon> trayIcon;

bool Minimised() { return MainWindowState() == 1; }

// Step 6 of the wake after a silent start: the window comes back on screen, the toolbar from the player's layout,
// and the player is greeted.
void WakeAfterSilentStart() {
    MoveMainWindow(layout.MainLeftBeforeMax, MainOuterTop(), MainOuterWidth(), MainOuterHeight());
    RecoverBar();
    shell.SilentStart = false;
    if (SpeechMode() > 0)
        SpeakOut(0, GetRandomText(1));
    else
        PlaySoundEffect(prefs.SoundWelcome, false, false);
    SpeakOut(1, GetRandomText(2));
}

// The resize handler sees the state the sleep or the wake gave the window (hidden, no change reaches it).
void HandleWindowState() {
    if (MainForm* window = MainWindow())
        window->HandleWindowChange();
    else
        ResizeCheck();
}

bool OffScreenAfterSilentStart() { return shell.SilentStart && MainOuterLeft() >= ScreenWidthPixels(); }
}  // namespace

QSystemTrayIcon* TrayIcon() {
    if (!trayIcon && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        trayIcon = new QSystemTrayIcon(ProgramIcon(), qApp);
        QObject::connect(trayIcon, &QSystemTrayIcon::activated, trayIcon, [](QSystemTrayIcon::ActivationReason r) {
            // The icon's clicks as the tray's mouse messages: a left click or double-click, the right button.
            switch (r) {
            case QSystemTrayIcon::Trigger: CheckTrayIcon(514); break;
            case QSystemTrayIcon::DoubleClick: CheckTrayIcon(515); break;
            case QSystemTrayIcon::Context: CheckTrayIcon(517); break;
            default: break;
            }
        });
    }
    return trayIcon;
}

bool TrayAvailable() {
    // On X11 the tray is asked itself: the toolkit's answer can outlive a tray that went away.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && QSystemTrayIcon::isSystemTrayAvailable() &&
           X11TrayPresent();
}

void SetTrayNID() {
    Guard("General:SetTrayNID", [] {
        tray.Tip = kTrayTitle;
        if (QSystemTrayIcon* icon = TrayIcon()) icon->setIcon(ProgramIcon());
    });
}

void AddTrayIcon() {
    QSystemTrayIcon* icon = TrayIcon();
    if (!icon || icon->isVisible()) return;  // an icon shown keeps the tip it was added with
    icon->setToolTip(tray.Tip);
    icon->show();
    ++tray.iconsAdded;
}

void RemoveTrayIcon() {
    if (!trayIcon || !trayIcon->isVisible()) return;
    trayIcon->hide();
    ++tray.iconsRemoved;
}

bool SleepExit() {
    tray.calls.append(QStringLiteral("SleepExit"));
    return GuardOr("Winmin:SleepExit", false, [] {
        if (prefs.ExitMode > 0 || shell.SilentStart) {
            const QString title =
                session.SwitchTarget > 0 ? QStringLiteral("Switch and Sleep") : QStringLiteral("Exit and Sleep");
            int answer = 1;
            if (!game.SessionEnding && !prefs.NoRUSure && !shell.SilentStart) {
                speech.DialogSpeaker = 100;
                answer = ShowMessage(QStringLiteral("Are You Sure?"), 2, QStringLiteral("Yes"), QStringLiteral("No"),
                                     {}, {}, 1, title);
                speech.DialogSpeaker = 0;
            }
            if (answer != 1) {
                shell.DialogOpen = false;
                return false;
            }
        }
        if (prefs.ExitMode != 1) {
            RemoveTrayIcon();
            tray.InTray = false;
            GoDoEvents();
        }
        if (prefs.ExitMode >= 1 || shell.SilentStart) {
            // A piece the player paused stays paused and loaded: the wake must not start it again.
            if (!music.NowPlaying.isEmpty() && !MusicIsPaused()) {
                StopMusic();
                tray.MusicStoppedForSleep = true;
            }
            if (session.SwitchTarget > 0 && LinkedProgActive() == 0) GoGray(true);
            return true;
        }
        return false;
    });
}

void ExittoTaskbar() {
    tray.calls.append(QStringLiteral("ExittoTaskbar"));
    Guard("Winmin:ExittoTaskbar", [] {
        // MinState is the sleep's while the window goes, and the player's again on every way out.
        struct PutBack {
            int kept;
            ~PutBack() { prefs.MinState = kept; }
        } putBack{prefs.MinState};
        prefs.MinState = shell.SilentStart || prefs.ExitMode == 1 ? 1 : 2;
        if (prefs.AutoRestore && !autoPlay.AutoPlayActive && !onlineLink.OnlineGame) {
            SaveScoreboard(1);
            KeepOrDeleteBackup();
        }
        TableSurface* f = TableBoxes();
        if (f && f->MouseTimer) f->MouseTimer->stop();
        StopMouseTimer();
        tray.Tip = kTrayTitle + kTipSleeping;
        {
            // The resize handler runs at once, with the sleep's MinState.
            ScopedFlag frozen(layout.DisplayFrozen, true);
            SetMainWindowState(1);
            HandleWindowState();
        }
        const int mode = prefs.MinState;
        prefs.MinState = putBack.kept;
        // Without a tray the sleeping window stays minimised on the taskbar, where the player finds it.
        if (f && (mode == 2 || tray.InTray)) f->Window->hide();
        GoGray(false);
    });
}

void ResizeCheck() {
    Guard("Winmin:ResizeCheck", [] {
        TableSurface* f = TableBoxes();
        if (!Minimised() && tray.MusicStoppedForSleep) {
            tray.MusicStoppedForSleep = false;
            StartMusic(prefs.MusicFile);
        }
        if (Minimised()) {
            if (!tray.Tip.contains(QStringLiteral("Sleeping"))) tray.Tip = kTrayTitle + kTipMinimized;
            const bool intoTray = prefs.MinState == 1 && TrayAvailable();
            SetShowInTaskbar(prefs.MinState == 0 || (prefs.MinState == 1 && !intoTray));
            if (intoTray) {
                if (f && f->Toolbar && !f->Toolbar->isHidden()) {
                    f->Toolbar->hide();
                    tray.ToolbarHiddenForTray = true;
                }
                AddTrayIcon();
                tray.InTray = true;
            }
            return;
        }
        SetShowInTaskbar(true);
        if (tray.ToolbarHiddenForTray) {
            if (f && f->Toolbar) f->Toolbar->show();
            tray.ToolbarHiddenForTray = false;
        }
        RemoveTrayIcon();
        tray.InTray = false;
        // Brought back from the taskbar (where a sleep without a tray left it) after a silent start.
        if (!tray.RestoringFromTray && f && f->Window->isVisible() && OffScreenAfterSilentStart())
            WakeAfterSilentStart();
    });
}

void SetShowInTaskbar(bool show) {
    Guard("Winmin:SetShowInTaskbar", [&] {
        if (tray.TaskbarSwitchBusy || tray.OffTaskbar == !show) return;
        TableSurface* f = TableBoxes();
        if (!f) return;
        ScopedFlag busy(tray.TaskbarSwitchBusy, true);
        GoDoEvents();
        SetSkipTaskbar(f->Window, !show);
        tray.OffTaskbar = !show;
    }, show ? -1 : 0);
}

void CheckTrayIcon(int message) {
    tray.notices.append(message);
    Guard("Winmin:CheckTrayIcon", [&] {
        if (message == 514 || message == 515) {
            RestoreFromTray();
        } else if (message == 517) {
            TableSurface* f = TableBoxes();
            if (f) {
                f->Window->raise();
                f->Window->activateWindow();
            }
            if (QMenu* menu = MenuOf(QStringLiteral("mPopupSys"))) menu->popup(QCursor::pos());
        }
    }, message);
}

void RestoreFromTray() {
    Guard("Winmin:RestoreFromTray", [] {
        TableSurface* f = TableBoxes();
        if (!f || !(Minimised() || f->Window->isHidden()) || tray.RestoringFromTray) return;
        ScopedFlag restoring(tray.RestoringFromTray, true);
        {
            ScopedFlag frozen(layout.DisplayFrozen, true);
            f->Window->hide();
            SetShowInTaskbar(true);
            if (layout.RestoreWindowState == 2)
                f->Window->setWindowState(Qt::WindowMaximized);
            else
                f->Window->setWindowState(Qt::WindowNoState);
            f->Window->show();
            HandleWindowState();
        }
        if (tray.MusicStoppedForSleep ||
            (shell.SilentStart && prefs.MusicEnabled && prefs.MusicPlayMethod != 3)) {
            StartMusic(prefs.MusicFile);
        }
        tray.MusicStoppedForSleep = false;
        f->Window->raise();
        f->Window->activateWindow();
        SetTrayNID();
        GoDoEvents();
        SetMousePointer(ptNormal);
        if (OffScreenAfterSilentStart()) WakeAfterSilentStart();
    });
}

void WakeWindow() {
    Guard("Winmin:WakeIfAsleep", [] {
        TableSurface* f = TableBoxes();
        if (!f) return;
        if (Minimised() || f->Window->isHidden()) {
            RestoreFromTray();
            return;
        }
        f->Window->raise();
        f->Window->activateWindow();
    });
}
