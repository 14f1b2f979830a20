#pragma once
// The state of the module of turnfiles.h, apart from its procedures.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/savefile.h"

// A turn file of the player: its name and numbers.
struct TurnFileEntry {
    QString Name;
    int Game = 0, Round = 0, Turn = 0;
};

struct TurnFilesState {
    int RestartMode = 1;  // 1 an earlier turn of this round, 2 a round of this game to deal again
    // The folder's files as last read, with its stamp then; kept while the stamp stays when Valid.
    struct Listing {
        bool Valid = false;
        QString Folder;
        FileStamp Stamp;
        QStringList Files;
        // The player's turn files among them, for the player's name as it was.
        bool Parsed = false;
        QString ParsedFor;
        QList<TurnFileEntry> Turns;
    } LastListing;
};
extern TurnFilesState turnfiles;
