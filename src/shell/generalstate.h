#pragma once
// The state of the module of general.h, apart from its procedures.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

#include "platform/numtext.h"

class PictureBox;

// The program's name in titles and messages.
inline const QString kProgramTitle = QStringLiteral("Rev Orari");

// Shell-folder numbers understood by GetSpecialfolder.
enum SpecialFolder : int {
    csidlPersonal = 5,   // the user's documents folder
    csidlAppData = 26,   // the user's application-data folder
};

struct GeneralState {
    // Per-user folders, fixed by SetFileLocations; never end with "/".
    QString dataFolder;
    QString docsFolder;
    // The file the file selector gave back.
    QString SelectorResult;

    // System details.
    bool MidiPresent = false;
    int TwipsPerPixelX = 15;
    int TwipsPerPixelY = 15;
    float TwipScaleX = 1.0f;
    float TwipScaleY = 1.0f;
    quint32 SavedWaveVolume = 0;

    // Event loop and waits.
    bool InDoEvents = false;
    bool WaitInterrupted = false;
    qint64 stopwatchStart = 0;  // ms on the monotonic clock
    qint64 lastSlicedPass = -1000000;  // ms of the last event-loop pass (long before the start: the first is due)
    int actionDepth = 0;        // open GameAction scopes
    int eventHolds = 0;         // open EventHold scopes: no event is dispatched while above 0
    int doubleClickCount = 0;
};
extern GeneralState general;
