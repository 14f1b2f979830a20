#pragma once
#include <QByteArray>
#include <QString>

#include <source_location>

// Writes bytes to path whole: to a temporary file beside it ("<name>.tavsave-XXXXXX", held locked while it is
// written), flushed to the disk and checked, then renamed over the old file. On any failure the old file stays
// as it was, the temporary is gone and false comes back. The stale temporaries of the same file (left by a
// program ended in the middle of a write) are removed first.
bool WriteFileWhole(const QString& path, const QByteArray& bytes);

// Appends bytes at the end of the file (made when missing); false when they could not all be written.
bool AppendToFile(const QString& path, const QByteArray& bytes);

// Why the last write whole or append that failed did: the system's error number (ENOSPC, EROFS, ...).
int LastWriteError();
// The same as the program's error number: errDiskFull, errPermissionDenied, errPathNotFound or errPathAccess.
int SaveErrorNumber();
// A save of path that failed, as an error of the procedure that made it: its number tells why (errDiskFull,
// errPermissionDenied, errPathNotFound, errPathAccess, from LastWriteError) and it names the file. The central
// reporter tells the player once per folder and the program goes on.
[[noreturn]] void RaiseSaveFailure(const QString& path, std::source_location where = std::source_location::current());
// The same, handed to the reporter without ending the caller.
void DeliverSaveFailure(const QString& path, const QString& location);
// Tests: every write whole or append into the folder or below it fails at once with the error number, as on a
// read-only or full disk (the superuser is refused too); an empty folder ends it.
void SetRefusedFolder(const QString& folder, int error);

// Reads the file to its end into out, as a read-only file reads it (a folder does not open); false when it could
// not be opened. A failed read ends the bytes there and clears complete, when given.
bool ReadFileWhole(const QString& path, QByteArray& out, bool* complete = nullptr);

// A damaged file kept before anything replaces it: path + ".damaged-" + the UTC time (and "-2", "-3", ... when
// that is taken). DamagedAsideName gives a free name; KeepDamagedCopy gives the file that second name (a hard
// link, else a copy), so the file itself stays until it is replaced. The copy's path, or "" when none was made.
QString DamagedAsideName(const QString& path);
QString KeepDamagedCopy(const QString& path);

// True for the name of a temporary of WriteFileWhole; with ofName, only for a temporary of that file name.
bool IsSaveTemporaryName(const QString& fileName, const QString& ofName = {});

// Removes the stale temporaries of one file: our own temporaries beside it that no running writer holds.
void RemoveStaleTemporaries(const QString& path);
// The same for every file of a folder (not its subfolders).
void RemoveStaleTemporariesIn(const QString& folder);

// What tells a file's version apart cheaply: its inode, size, modification and change times (all -1 when it is
// missing). A file replaced or rewritten since has another stamp, even with its modification time put back.
struct FileStamp {
    qint64 inode = -1, size = -1, mtimeNs = -1, ctimeNs = -1;
    bool operator==(const FileStamp&) const = default;
};
FileStamp FileStampOf(const QString& path);

// The coarse real-time clock, the one file systems stamp their changes with (nanoseconds since 1970).
qint64 StampClockNs();
// Whether what was read of a file or folder whose stamp was `stamp` may be taken again for as long as its stamp
// stays the same, the stamp clock having stood at clockNs before the read began: every change made after that
// gets a later stamp. Stamps of whole seconds (coarse file systems) are trusted two seconds on.
bool StampSettled(const FileStamp& stamp, qint64 clockNs);
