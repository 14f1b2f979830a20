#pragma once
// The settings store: a tree of sections (key paths below the maker key, parts joined by a backslash) holding
// named text values. Section and value names match whatever their case; the case first written is kept. Every
// change reaches the store file at once and whole (a temporary file renamed over it), so a crash never loses a
// value nor leaves a half-written store. A store file that cannot be read is kept aside, never overwritten, and
// reported (RegistryNotice).
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/registrystate.h"
#include "platform/savefile.h"

#include <memory>
#include <optional>

// Where the store lives: $XDG_CONFIG_HOME/Velmorand Games/registry.txt.
QString RegistryStoreFile();

// The value's text, or nothing when the section or value is missing.
std::optional<QString> RegistryRead(const QString& section, const QString& name);
// The value's text, or def when it cannot be read.
QString RegistryRead(const QString& section, const QString& name, const QString& def);
// Stores data; creates the section and its parents when missing.
void RegistryWrite(const QString& section, const QString& name, const QString& data);
// True when the section's key exists ("" is the maker key, which exists once anything was written).
bool RegistryExists(const QString& section);
// Deletes a section that has no subsections (as the platform's key deletion); a missing one does nothing.
void RegistryDelete(const QString& section);
void RegistryDeleteValue(const QString& section, const QString& name);
// The names of a section's values, in their order.
QList<RegistryValue> RegistryValues(const QString& section);
// Every section's path, in the order first created.
QStringList RegistrySections();

// The whole store as text in the .reg layout (ExportReg in prefs/options.h writes it to a file). Values whose
// name holds "password" are left out.
QString RegistryExportText();
// A name or value as the export writes it between its quotes.
QString RegistryExportEscape(const QString& text);

// The report of a store file that could not be read and was kept aside; empty once taken or when none.
QString RegistryNotice();

// The exclusive lock of the store's lock file, held while one change (or one batch) reads, alters and writes
// the store; let go when it ends.
class StoreLock {
public:
    explicit StoreLock(const QString& path);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int fd_ = -1;
};

// Groups many changes into one write of the store: the file is written once, when the outermost batch ends
// with Commit(). A batch that ends without Commit() (an error on the way) leaves store and file as they were.
class RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;
    void Commit();

private:
    std::unique_ptr<StoreLock> lock_;
    QList<RegistryKey> snapshot_;
    bool done_ = false;
};

// Drops the in-memory copy; the next access reads the file again (tests, and a store changed elsewhere).
void RegistryForget();
