#pragma once
// The state of the module of options.h, apart from its procedures.
#include <QString>
#include <concepts>
#include <type_traits>

#include "prefs/prefsstate.h"

// The base section of the game below the maker key.
inline const QString kBaseSection = QStringLiteral("Rev Orari");
// The player name the end procedure sets so that no per-player value is written any more.
inline const QString kShutdownMarker = QStringLiteral("!!!Finishing!!!");

struct OptionsState {
    bool UseLegacySettings = false;  // the section last tested had no key of its own
    QString LastCheckedSection;      // the key path UseLegacySettings was computed for
    bool SafeModeActive = false;     // this run uses the safe-mode preferences
    bool OptionsLoading = false;     // a reading's window- and card-size steps are running
    bool PreSafeRestorePending = false;  // the pre-safe section holds a copy to restore
    bool MenuReread = false;         // a menu command re-reads the preferences
    bool SafeModeQuit = false;       // "Quit" was chosen in the safe-mode question: the start-up ends at once
    PrefsState ParkedOptions;        // the player's own online options while a session runs (OfflineOptions)
};

extern OptionsState options;
