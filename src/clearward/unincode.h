#pragma once
// The removal of the game's files from the player's folders: De-Install deletes the temporary and log files, Full
// Removal also every scoreboard, backup, parked and temporary copy, turn file, help download, forum file, update
// download, diagnostic file and personal speech file, and the game's folders that became empty. Only the game's
// own names are deleted, only regular files, and a symbolic link is never followed: every folder is opened below
// its base without following links, and files are deleted by name inside the opened folder.
#include <QString>
#include <QStringList>

// Clearward is a program of its own: its names stay apart from the game's.
namespace clearward {

// A folder of the game: a base folder the desktop names (the data or the documents folder) and the game's folder
// names below it.
struct GameFolder {
    QString base;
    QStringList names;

    QString Path() const;  // for messages
    GameFolder Sub(const QString& name) const;
};

struct UnInCodeState {
    QString GameTitle;
    GameFolder AppDataFolder;    // data folder + "Velmorand Games", shared with the maker's other programs
    GameFolder MakerDocsFolder;  // documents folder + "Velmorand Games"
    GameFolder GameDocsFolder;   // MakerDocsFolder + the game's title
    QStringList Kept;            // game files left in place (read-only, a link, or refused by the system)
    QStringList LinkedFolders;   // game folders that are symbolic links: nothing behind them is touched
    int Deleted = 0;             // files deleted
    int FoldersRemoved = 0;
};

// The explanation texts of the window's three labels.
QStringList SetExplanationTexts(const QString& title, const QString& title2);

// Sets the game's folders from the desktop's data and documents folders. When either cannot be found (none
// named, not an absolute path, or not an existing folder) nothing is set and the message to show is returned;
// otherwise the result is empty.
QString SetFileLocations(UnInCodeState& s);

// Deletes the folder's regular files whose names match the pattern (a wildcard pattern, letter case exact) or are
// the stale temporaries of such a file ("<name>.tavsave-XXXXXX"). A read-only file, a link or a file the system
// refuses is kept and noted in `Kept`; the other matches are still deleted. Answers the number deleted.
int DeleteMatchingFiles(UnInCodeState& s, const GameFolder& folder, const QString& pattern);
// Removes the folder when it is empty; a folder that is not empty, missing or a link is left in place.
void RemoveFolder(UnInCodeState& s, const GameFolder& folder);

// Full Removal's pass over the game's folders, then the end step.
void RemoveUserFiles(UnInCodeState& s);
// The end step: the temporary and log files.
void DoEnd(UnInCodeState& s);

// The two buttons' work. Each answers the message to show when it ends: a folder that cannot be found (then
// nothing was removed), the game's folders that are links (nothing in them was removed), or the game's files left
// in place; empty when all went as meant.
QString DeInstall(UnInCodeState& s);
QString FullRemoval(UnInCodeState& s);
}  // namespace clearward
