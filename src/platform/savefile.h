#pragma once
#include <QByteArray>
#include <QString>

// Writes bytes to path whole: to a temporary file beside it ("<name>.tavsave-XXXXXX", held locked while it is
// written), flushed to the disk and checked, then renamed over the old file. On any failure the old file stays
// as it was, the temporary is gone and false comes back. The stale temporaries of the same file (left by a
// program ended in the middle of a write) are removed first.
bool WriteFileWhole(const QString& path, const QByteArray& bytes);

// Appends bytes at the end of the file (made when missing); false when they could not all be written.
bool AppendToFile(const QString& path, const QByteArray& bytes);

// Reads the file to its end into out, as a read-only file reads it (a folder does not open); false when it could
// not be opened. A failed read ends the bytes there and clears complete, when given.
bool ReadFileWhole(const QString& path, QByteArray& out, bool* complete = nullptr);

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
