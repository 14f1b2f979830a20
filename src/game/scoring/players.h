#pragma once
// The roster of players and the change of the player in force. A player exists exactly when its scoreboard
// (lower-case name + ".tvs") lies in the documents folder; its game backup and preferences section go with it.
#include <QString>
#include <QStringList>

#include "game/scoring/playersstate.h"
#include "game/scoring/skillnames.h"


// The display form of a name: the first character upper-cased, the rest lower-cased (bOB is Bob).
QString DisplayPlayerName(const QString& name);
// The players of the documents folder in the order of their file names, in display form. Only files named
// exactly ".tvs" whose stem is a valid lower-case player name count; every other file is passed over.
QStringList RosterNames();
// Whether a scoreboard of that name (in any case) exists.
bool PlayerExists(const QString& name);

// The roster's operations, once the form has checked the name (valid, in display form, not in use).
// Creates the empty scoreboard and, when asked, the request to copy the named player's preferences; false when
// the file cannot be created (SaveErrorNumber then tells why, unless the name is taken).
bool AddPlayer(const QString& name, bool inherit, const QString& inheritFrom);
// The player in force takes the new name: its scoreboard and backup move, its preferences go under the new name.
void RenamePlayer(const QString& newName);
// Another player's scoreboard, backup and preferences go ("Player" keeps its preferences).
void DeletePlayer(const QString& name);
// At a start, before anything reads the roster: a rename cut short is finished, and settings sections of players
// that no longer exist go.
void MendRoster();

// Chooses the player: 1 at start-up (the handed-over player, the last one under AutoResume, the only one, or the
// form), 3 the switch through the form (from ChangePlayers 800 only), 99 the rename of the player in force.
void SwitchPlayers(int mode);
// The full change of the player in force: 800 through the form, 100 to PresetPlayerName, 801 and 802 around
// automatic play. The outgoing game and scoreboard are kept first; the incoming player's are loaded and resumed.
void ChangePlayers(int mode);
