#pragma once
// The state of the module of registry.h, apart from its procedures.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/savefile.h"

struct RegistryValue {
    QString name;
    QString data;
};

struct RegistryKey {
    QString path;  // as first written, "" for the maker key itself
    QList<RegistryValue> values;  // in the order first written
};

struct RegistryState {
    QString storeFile;         // "" = the default location under the user's configuration folder
    bool loaded = false;
    QList<RegistryKey> keys;   // in the order first created
    // What the file looked like when we last read or wrote it (reloaded when another process changed it).
    FileStamp fileStamp;
    int batchDepth = 0;        // inside a RegistryBatch: changes wait for the outermost one to end
    bool batchDirty = false;
    bool writeBlocked = false; // the store file could not be kept aside: nothing is written over it
    QString keptAside;         // where an unreadable store file was moved ("" none)
    QString notice;            // the report of that, until taken
};

extern RegistryState registry;
