#include "game/scoring/players.h"

#include <QScopedValueRollback>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>

#include "game/ai/autoplaystate.h"
#include "game/backups.h"
#include "game/gamectrl.h"
#include "game/finishload.h"
#include "game/gamestate.h"
#include "table/pointer.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoresheet.h"
#include "game/scoring/switchform.h"
#include "game/session.h"
#include "media/sound.h"
#include "media/speech.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/pointers.h"
#include "shell/runstate.h"
#include "shell/selectors.h"
#include "table/backgroundstate.h"
#include "table/cards/carddisp.h"
#include "table/cards/handdisplay.h"
#include "table/cards/meldmat.h"
#include "table/cards/stockdisplay.h"
#include "table/images/animation.h"
#include "table/layout.h"
#include "table/panels.h"
#include "table/statusbar.h"
#include "table/tableboxes.h"
#include "ui/menucommands.h"
#include "ui/menus.h"
#include "ui/toolbar.h"

PlayersState players;

namespace {
const QString kTitle = QStringLiteral("Rev Orari");
const QString kDefaultPlayer = QStringLiteral("Player");
const QString kTvs = QStringLiteral(".tvs");

QString BackupFile(const QString& name) { return BackupPath(bkPlayer, name, 0, 0, 0); }

// The top value that holds a rename whose files have not all moved yet: "old|new".
const QString kRenamePending = QStringLiteral("RenamePending");

// A rename's move: a file that is not there, or a name already taken, is passed over.
void MoveFile(const QString& from, const QString& to) {
    if (from.isEmpty() || to.isEmpty() || from == to || !QFile::exists(from) || QFile::exists(to)) return;
    QFile::rename(from, to);
}

// The files of a rename whose store changes are made: the board, then the backup (one left under the new name
// by a removed player gives way), then the note goes. Each move is one rename, so that repeating the whole after
// a kill at any point finishes it.
void FinishRename(const QString& from, const QString& to) {
    MoveFile(ScoreboardPath(from), ScoreboardPath(to));
    const QString backup = BackupFile(from), moved = BackupFile(to);
    if (!backup.isEmpty() && !moved.isEmpty() && backup != moved && QFile::exists(backup))
        ::rename(QFile::encodeName(backup).constData(), QFile::encodeName(moved).constData());
    RegistryDeleteValue(kBaseSection, kRenamePending);
}

bool IsSkillName(const QString& name) {
    return std::any_of(std::begin(SkillNames), std::end(SkillNames),
                       [&](const QString& s) { return s.compare(name, Qt::CaseInsensitive) == 0; });
}

// Settings sections and game backups of players whose scoreboard is gone (an add or a removal cut short) go;
// "Player", the player in force and the automatic players keep theirs.
void TidyRoster() {
    // Only against a folder that holds the roster: one that is missing or unreadable for now says nothing.
    if (RegistryRead(kBaseSection, kRenamePending) || RosterNames().isEmpty()) return;
    QDir docs(DocsFolder());
    docs.setFilter(QDir::Files);
    QStringList boards;  // every scoreboard's stem in lower case, whatever the case of its file
    for (const QString& file : docs.entryList({QStringLiteral("*.tvs")}))
        if (file.endsWith(kTvs, Qt::CaseInsensitive)) boards << file.chopped(kTvs.size()).toLower();
    const auto gone = [&](const QString& name) {
        return ValidPlayerName(name) && name.compare(kDefaultPlayer, Qt::CaseInsensitive) != 0 && !IsSkillName(name) &&
               name.compare(players.PlayerName, Qt::CaseInsensitive) != 0 && !boards.contains(name.toLower());
    };
    const QString prefix = kBaseSection + QLatin1Char('\\');
    QStringList orphans;
    for (const QString& section : RegistrySections())
        if (section.startsWith(prefix) && gone(section.mid(prefix.size()))) orphans << section.mid(prefix.size());
    for (const QString& file : docs.entryList({QStringLiteral("*.tbk")}))
        if (file.endsWith(QStringLiteral(".tbk"), Qt::CaseInsensitive) && gone(file.chopped(4)))
            KillFile(docs.filePath(file));
    if (orphans.isEmpty()) return;
    RegistryBatch batch;
    for (const QString& name : orphans) IniDelete(name);
    batch.Commit();
}

// The save question of a change of player; true for Yes (or the box closed).
bool SaveQuestion(const QString& outgoing) {
    sound.SpeechSpeaker = 0;
    sound.SpeechText = QStringLiteral("Save scoreboard?");
    const int answer = ShowMessage(QStringLiteral("Save updated scoreboard for ") + outgoing + QStringLiteral("?\r\n\r\n") +
                                       QStringLiteral("(If you respond \"No\", this session will be forgotten and\r\n") +
                                       QStringLiteral("your next session will start from where this one began.)"),
                                   2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                                   QStringLiteral("Change Players"));
    return answer != 2;
}

// The table cleared for the Start button: both hands, the melds and the pile, the stock's back (999: a plain
// copy); the Start button then puts the stock in its place.
void ClearTableForStart() {
    ClearOpponent();
    ClearPlayer(true);
    HideFloatCard();
    ClearMeldArea(true);
    ClearDiscard(true);
    ShowDeckBack(999);
}

// The incoming player's game from its backup: true when it was resumed. A backup that cannot be resumed is said
// (results 1 to 3) and goes, as does one without a round.
bool ResumeFromBackup(int mode) {
    const QString backup = BackupFile(players.PlayerName);
    if (!prefs.AutoRestore || !FileExists(backup)) {
        KillFile(backup);
        return false;
    }
    const int result = ReadBackup(bkPlayer);
    if (result != brRestored) {
        static const char* const kTitles[] = {"", " Backup File Version Mismatch", " Backup File Is Corrupt",
                                              " Backup And Scoreboard Mismatch"};
        if (result >= 1 && result <= 3)
            ShowMessage(UnresumableBackupText(backup), 1, QStringLiteral("OK"), {}, {}, {}, 1,
                        kTitle + QString::fromLatin1(kTitles[result]));
        KillFile(backup);
        return false;
    }
    autoPlay.AutoPlayButtons = false;
    game.RoundIdle = false;
    layout.DisplayFrozen = false;
    if (mode == 100) ClearDisplay(selNormal);
    SetPlayStatus(game.PlayStatus);
    RedrawDisplay();
    RedrawStatusBar(true);
    ShowButtons(0);
    ShowPointsInHand();
    DrawButtonDown(sidTurn);
    StartMenusEnabled(true);
    ShowDeckBack(999);
    layout.Resizing = true;
    return true;
}
}  // namespace

QString DisplayPlayerName(const QString& name) {
    const QString n = name.trimmed();
    return n.left(1).toUpper() + n.mid(1).toLower();
}

QStringList RosterNames() {
    return Guard("Scoring:RosterNames", [] {
        QDir dir(DocsFolder());
        dir.setNameFilters({QStringLiteral("*") + kTvs});
        dir.setFilter(QDir::Files | QDir::CaseSensitive);
        dir.setSorting(QDir::Name);
        QStringList names;
        for (const QString& file : dir.entryList()) {
            if (!file.endsWith(kTvs)) continue;
            const QString stem = file.chopped(kTvs.size());
            // Files are made in lower case; any other stem is no player of ours.
            if (!ValidPlayerName(stem) || stem != stem.toLower()) continue;
            names << DisplayPlayerName(stem);
        }
        return names;
    });
}

bool PlayerExists(const QString& name) {
    const QString path = ScoreboardPath(name);
    return !path.isEmpty() && QFile::exists(path);
}

bool AddPlayer(const QString& name, bool inherit, const QString& inheritFrom) {
    return GuardOr(QStringLiteral("Scoring:AddPlayer (%1)").arg(name).toUtf8().constData(), false, [&] {
        const QString path = ScoreboardPath(name);
        if (path.isEmpty() || QFile::exists(path)) return false;
        // The request first: a kill before the board leaves a section of no player, which the roster tidies.
        if (inherit) IniWriteString(name, QStringLiteral("InheritPending"), inheritFrom, QString());
        QDir().mkpath(DocsFolder());
        if (WriteFileWhole(path, {})) return true;
        if (inherit) IniDeleteValue(kBaseSection, name, QStringLiteral("InheritPending"));
        return false;
    });
}

void RenamePlayer(const QString& newName) {
    Guard(QStringLiteral("Scoring:RenamePlayer (%1)").arg(newName).toUtf8().constData(), [&] {
        const QString old = players.PlayerName;
        if (!ValidPlayerName(old) || !ValidPlayerName(newName)) return;
        // The store's changes at once, with the note of the moves to come: a kill before it leaves the old player
        // whole, one after it a rename that the next start finishes.
        try {
            RegistryBatch batch;
            IniDelete(old);
            players.PlayerName = newName;
            SaveOptions();
            IniWriteString(kTitle, runstate::LastPlayer, newName, QStringLiteral("@"));
            RegistryWrite(kBaseSection, kRenamePending, old + QLatin1Char('|') + newName);
            batch.Commit();
        } catch (...) {
            players.PlayerName = old;
            throw;
        }
        FinishRename(old, newName);
    });
}

void MendRoster() {
    Guard("Scoring:MendRoster", [] {
        const QStringList pending = RegistryRead(kBaseSection, kRenamePending, QString()).split(QLatin1Char('|'));
        if (pending.size() == 2 && ValidPlayerName(pending[0]) && ValidPlayerName(pending[1]))
            FinishRename(pending[0], pending[1]);
        else if (pending.size() > 1 || !pending[0].isEmpty())
            RegistryDeleteValue(kBaseSection, kRenamePending);
        TidyRoster();
    });
}

void DeletePlayer(const QString& name) {
    Guard(QStringLiteral("Scoring:DeletePlayer (%1)").arg(name).toUtf8().constData(), [&] {
        // Never the player in force, and never through a name that is no player's.
        if (!ValidPlayerName(name) || name.compare(players.PlayerName, Qt::CaseInsensitive) == 0) return;
        KillFile(ScoreboardPath(name));
        KillFile(BackupFile(name));
        if (name != kDefaultPlayer) IniDelete(name);
    });
}

void SwitchPlayers(int mode) {
    Guard(QStringLiteral("Scoring:SwitchPlayers (%1)").arg(mode).toUtf8().constData(), [&] {
        const QScopedValueRollback<bool> pending(players.PointToStartPending, true);
        TidyRoster();
        QStringList roster = RosterNames();
        if (roster.isEmpty()) {
            players.PlayerName = kDefaultPlayer;
            NewScoreboard(kDefaultPlayer);
            roster = RosterNames();
            GoDoEvents();
        }
        bool formNeeded = mode == sfSwitch || mode == sfRename;
        if (mode == sfStartup) {
            formNeeded = true;
            const QString preset = shell.PresetPlayerName;
            if (!preset.isEmpty() && ValidPlayerName(preset)) {
                players.PlayerName = DisplayPlayerName(preset);
                formNeeded = false;
            } else if (ReadAutoResume() == -1) {
                const QString last = ReadLastPlayer();
                if (roster.contains(last)) {
                    players.PlayerName = last;
                    formNeeded = false;
                }
            }
            if (roster.size() == 1) {
                players.PlayerName = roster.first();
                formNeeded = false;
            }
            // No board could be made (a read-only or full folder, said already): the default player plays on
            // without a saved board rather than at a form with no player.
            if (roster.isEmpty()) formNeeded = false;
        }
        if (formNeeded) {
            players.SwitchFormMode = mode;
            SetMousePointer(ptNormal);
            players.SwitchCancelled = false;
            ShowSwitchForm();
            if (shell.ProgramEnded) return;
            SetPlayerMenu();
            if (mode == sfRename && !players.SwitchCancelled) {
                CheckScoremasts();
                SpeakOut(0, QStringLiteral("You are now called ") + players.PlayerName);
                ShowMessage(QStringLiteral("Your new name is \"") + players.PlayerName + QStringLiteral("\"."), 2,
                            QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Named Changed"));
                return;
            }
            GoDoEvents();
            if (players.SwitchCancelled || mode == sfRename) return;
            SetMousePointer(ptBusy);
            roster = RosterNames();
            const int index = players.SelectedPlayerIndex;
            if (index < 0 || index >= std::min<int>(roster.size(), MaxPlayers)) return;
            const QString chosen = roster[index];
            if (mode == sfSwitch) {
                if (ScoreSaveOutDated() && (prefs.AutoRestore || SaveQuestion(players.PlayerName))) SaveScoreboard(1);
                KeepOrDeleteBackup();
            }
            players.PlayerName = chosen;
        }
        background.MainEffectLoaded = false;
        background.TableEffectLoaded = false;
        LoadPlayerScoreboard();
    });
}

void ChangePlayers(int mode) {
    Guard(QStringLiteral("Layout:ChangePlayers (%1)").arg(mode).toUtf8().constData(), [&] {
        const QString outgoing = players.PlayerName;
        // The item's caption is read back: only a listed player other than the one in force is switched to.
        if (mode == 100 && (!ValidPlayerName(shell.PresetPlayerName) || !PlayerExists(shell.PresetPlayerName) ||
                            shell.PresetPlayerName.compare(outgoing, Qt::CaseInsensitive) == 0)) {
            SoundBell();
            return;
        }
        const QString preset = mode == 100 ? DisplayPlayerName(shell.PresetPlayerName) : QString();
        ErrorMessage(0);
        if (mode == 802 && game.RoundIdle) {
            game.CardsDealt = false;
            PlaceDeckBox((carddisp.TableLeft - layout.CardWidth) / 2, layout.CardHeight + 2 + ToolBarTopOffset());
        }
        if (mode == 801) game.StartButtonArmed = false;
        if (mode == 100) {
            if (prefs.AutoRestore || SaveQuestion(outgoing)) SaveScoreboard(1);
            KeepOrDeleteBackup();
        }
        if (mode == 800) {
            players.SwitchFormMode = 800;
            SwitchPlayers(sfSwitch);
        } else if (mode == 100) {
            players.PlayerName = preset;
            LoadPlayerScoreboard();
            players.PlayerName = outgoing;
            players.SwitchCancelled = false;
        } else {
            if (!autoPlay.AutoPlayActive) LoadPlayerScoreboard();
            players.SwitchCancelled = false;
        }
        if (players.SwitchCancelled || shell.ProgramEnded) {
            layout.Resizing = false;
            return;
        }
        const QString incoming = mode == 100 ? preset : players.PlayerName;
        ResetMeldArray();
        SetPlayStatus(psNoRound);
        if (mode != 802) ResetGameTotals();
        if (!game.StartButtonArmed) ShowStatusDisplay(1);
        if (mode == 800 || mode == 100) {
            players.PlayerName = outgoing;
            SpeakOut(1, GetRandomText(12));
            players.PlayerName = incoming;
            SetPlayerMenu();
            game.DoublingAnnounced = false;
            ClearDisplay(selNormal);
            WaitForSilence();
            layout.DisplayFrozen = true;
            ReadOptions();
            LoadToolBar();
            if (mode == 800) RecoverBar();
        }
        bool resumed = false;
        if (mode != 801) resumed = ResumeFromBackup(mode);
        if (mode == 800 || mode == 100) {
            if (!resumed && !prefs.AutoStart) game.RoundIdle = true;
            if (scoreboard.SavedScoringType != prefs.ScoringType && scoreboard.SavedScoringType != 999)
                ReconcileScoreboardType();
            layout.DisplayFrozen = false;
            if (SpeechMode() > 0) SpeakOut(1, GetRandomText(2));
            if (speech.SpeechRecReady) SpeakOut(0, QStringLiteral("I am listening."));
            if (!resumed) RedrawDisplay();
        }
        if (resumed) {
            GoOnWithResumedGame();
            ContinueRestoredTurn();
        } else if (mode == 802 || prefs.AutoStart) {
            StartMenusEnabled(true);
            if (!game.StartButtonArmed) {
                StartRound(false);
            } else {
                ClearTableForStart();
            }
        } else if (mode == 801) {
            StartRound(false);
        } else {
            // The table waits for the Start button, on a bar of its own: nothing of the outgoing game under it.
            ClearTableForStart();
            ClearStatusBar();
            ShowStartButton(true);
            CheckScoremasts();
            ClearMustWait();
        }
        layout.Resizing = false;
    });
}
