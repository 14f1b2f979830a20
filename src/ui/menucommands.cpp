/*
 * Carries out the menu commands for the toolbar, the player roster, the opponent's skill, the
 * scoreboard and the updater. The working commands run their bodies inside Guard under a location
 * of their own, and several ask MenuCommandRefused first and return with nothing changed.
 * SetPlayerMenu writes the captions from which menuplayname_Click later cuts the player's name, so
 * the two must keep one format. The state lives in shared globals such as players, prefs and
 * scoreboard. The commands at the end so far only record that they were called.
 */
#include "ui/menucommands.h"

#include <QToolBar>

#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/scoring/players.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/switchform.h"
#include "media/soundstate.h"
#include "platform/errors.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/pointers.h"
#include "table/panels.h"
#include "table/statusbar.h"
#include "shell/busygate.h"
#include "shell/notbuilt.h"
#include "shell/selectors.h"
#include "shell/startup.h"
#include "table/layout.h"
#include "ui/mainwindow.h"
#include "ui/menutree.h"
#include "ui/toolbarstate.h"

// The View menu's Hide/Show Toolbar: hides or shows the bar for the run (the preference stays), and lays the
// table out for the room it now takes.
void clickmenuEnableToolbar() {
    Guard("Menus:clickmenuEnableToolbar", [] {
        MainForm* form = MainWindow();
        if (!form) return;
        // The item's caption serves as the toggle's state: exactly "Hide &Toolbar", ampersand
        // included, hides the bar, and any other text shows it. Rewording the caption elsewhere
        // without this line would leave the item unable to hide the bar.
        if (MenuCaption(QStringLiteral("menuenabletoolbar")) != QLatin1String("Hide &Toolbar")) {
            form->Toolbar->show();
            toolbar.ToolbarRebuild = true;
        } else {
            form->Toolbar->hide();
        }
        ClearDisplay(selAlternative);
        // The resize check and the new layout come between clearing and redrawing, so that the
        // picture is drawn once, for the final layout.
        CheckResizeOK();
        AdjustTableLayout();
        RedrawDisplay();
    });
}

// ---- Players and scoreboards ----

void SetPlayerMenu() {
    Guard("Menus:SetPlayerMenu", [] {
        const QStringList roster = RosterNames();
        int shown = 0;
        for (int p = 0; p < MaxPlayers; ++p) {
            const QString item = ItemName("menuplayname", p + 1);
            // Items are numbered from 1 and keep their place in the roster. With three names and
            // the second one playing, items 1 and 3 show and item 2 is hidden; numbers past the
            // roster's end are hidden too.
            if (p >= roster.size() || roster[p] == players.PlayerName) {
                SetMenuVisible(item, false);
                continue;
            }
            // menuplayname_Click drops the first 11 characters and the closing quote to get the
            // name back, so this wording cannot change alone.
            SetMenuCaption(item, QStringLiteral("Switch To \"") + roster[p] + QStringLiteral("\""));
            SetMenuVisible(item, true);
            ++shown;
        }
        SetMenuVisible(QStringLiteral("none123"), shown > 0);
        SetMenuCaption(QStringLiteral("menuchangename"),
                       QStringLiteral("Change Name for \"") + players.PlayerName + QStringLiteral("\""));
    });
}

void ClickmenuPlayerChange() {
    Guard("Menus:ClickmenuPlayerChange", [] {
        if (MenuCommandRefused()) return;
        ChangePlayers(800);
        // Tested after the change of players, so the warning goes by the state that ChangePlayers
        // leaves.
        if (HollywoodDouble() && !game.DoublingAnnounced) WarnHollyDouble();
    });
}

void clickmenuchangename() {
    Guard("Menus:clickmenuchangename", [] {
        if (MenuCommandRefused()) return;
        SwitchPlayers(sfRename);
    });
}

void clickmenuchangeskill() {
    Guard("Menus:clickmenuchangeskill", [] {
        // The form reports through prefs.OpponentSkill itself, so the old value is kept to tell a
        // real change from a cancelled or repeated choice, which saves nothing.
        const int kept = prefs.OpponentSkill;
        SetMousePointer(ptBusy);
        players.SwitchFormMode = sfOpponentSkill;
        ShowSwitchForm();
        if (prefs.OpponentSkill == kept) return;
        CheckScoremasts();
        // The skill is the player's preference: kept as the preferences window keeps a change.
        CheckAutoSaveConfig();
    });
}

void ClickmenuSaveScoreboard() {
    Guard("Menus:ClickmenuSaveScoreboard", [] {
        if (MenuCommandRefused()) return;
        SaveScoreboard(1);
        sound.SpeechSpeaker = 0;
        // The speech text is set before the box opens and is shorter than the shown text: it
        // leaves out the player's name.
        sound.SpeechText = QStringLiteral("Scoreboard saved.");
        ShowMessage(QStringLiteral("Scoreboard saved for ") + players.PlayerName, 4, QStringLiteral("OK"), {}, {}, {}, 1,
                    QStringLiteral("Rev Orari"));
    });
}

void ClickmenuClearScoreboard() {
    Guard("Menus:ClickmenuClearScoreboard", [] {
        // Refused before the question, so that nobody confirms a reset that then does not run.
        if (MenuCommandRefused()) return;
        // Asked even where other questions are suppressed; closing the box keeps the board.
        if (ShowMessage(QStringLiteral("Are You Sure?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 2,
                        QStringLiteral("Reset Scoreboard")) != 1)
            return;
        ResetScoreboard(selAlternative);
        CheckScoremasts();
        DisplayGameCounter();
        RedrawScoresheet(selNormal);
        // Set only after a confirmed reset; answering No or closing the box leaves the flag as it
        // was.
        scoreboard.RedealUnsaved = true;
    });
}

void ClickMenuUpdate() {
    Guard("Menus:ClickMenuUpdate", [] {
        // Runs before the updater's path is looked up, so the lookup sees whatever state the check
        // leaves. The busy refusal for this command is in menuUpdater_Click.
        CheckUpdaterIntegrity();
        const QString updater = CompanionProgram(QStringLiteral("updater"));
        if (!updater.isEmpty()) {
            RunProgWait(updater, {QStringLiteral("tv")}, false);
            return;
        }
        ShowMessage(QStringLiteral("Online Update is not installed."), 1, QStringLiteral("OK"), {}, {}, {}, 1,
                    kProgramTitle + QStringLiteral(" Cannot Locate Program"));
    });
}

// not built yet: each command records its call; those that carry the busy guard refuse first.

void ClickmenuScoreRounds() {
    // The View menu and the table popup both reach this command, so the test here covers both. A
    // refused click leaves no record.
    if (MenuCommandRefused()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuScoreRounds"));
}

void ClickmenuScoreboard() {
    if (MenuCommandRefused()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuScoreboard"));
}

void ClickmenuLeague() {
    if (MenuCommandRefused()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuLeague"));
}

void ClickmenuHallOfFame() {
    if (MenuCommandRefused()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuHallOfFame"));
}

void ClickmenuShowDistribution() {
    if (MenuCommandRefused()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuShowDistribution"));
}

void clickmenuspeechtrain() { NoteNotBuilt(QStringLiteral("clickmenuspeechtrain")); }
