#pragma once
// The state of the module of options.h, apart from its procedures.
#include <QString>
#include <concepts>
#include <type_traits>

// The base section of the game below the maker key.
inline const QString kBaseSection = QStringLiteral("Rev Orari");
// The player name the end procedure sets so that no per-player value is written any more.
inline const QString kShutdownMarker = QStringLiteral("!!!Finishing!!!");

// The player's own rule and play options while an online session runs under the agreed ones.
struct ParkedOptionSet {
    bool Deal11 = false;
    bool HollywoodScoring = false;
    int TournamentSequenceCode = -1;
    bool HollywoodDoubling = false;
    bool SeriesScoring = false;
    bool NoStartChoice = false;
    bool DoubleGin = false;
    bool LayoffOnGin = false;
    bool MustGin = false;
    bool VantryGin = false;
    bool Oklahoma = false;
    bool SameRankMeldsOnly = false;
    bool RunMeldsOnly = false;
    bool NoRediscard = true;
    bool AceCanMeldHigh = false;
    bool TwoClubs = false;
    bool DoubleSpade = false;
    bool OklaAceGin = false;
    int ExtraBoxes = 0;
    bool QuickDisplay = false;
    bool NoAnimation = false;
    bool QuickDeal = false;
    bool ShowOpponent = false;
    bool NewGameDealCut = false;
    bool LoserStarts = true;
};

struct OptionsState {
    bool UseLegacySettings = false;  // the section last tested had no key of its own
    QString LastCheckedSection;      // the key path UseLegacySettings was computed for
    bool SafeModeActive = false;     // this run uses the safe-mode preferences
    bool OptionsLoading = false;     // a reading's window- and card-size steps are running
    bool PreSafeRestorePending = false;  // the pre-safe section holds a copy to restore
    bool MenuReread = false;         // a menu command re-reads the preferences
    bool SafeModeQuit = false;       // "Quit" was chosen in the safe-mode question: the start-up ends at once
    ParkedOptionSet ParkedOptions;   // the last parking's options (OfflineOptions)
};

extern OptionsState options;
