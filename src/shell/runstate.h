#pragma once
// The program-wide values through which one run tells the next run, a second instance or the updater its
// state. They live in the settings store: the top section "Rev Orari", the maker key "" and the player's section.
#include <QString>

namespace runstate {
inline const QString RunningHwnd = QStringLiteral("RunningHwnd");  // the running instance (its process id)
inline const QString RunState = QStringLiteral("RunState");        // 1 starting, 2 start-up completed
inline const QString LastExitOK = QStringLiteral("LastExitOK");    // -1 orderly end, 0 running, 1 closed from outside
inline const QString CheckSprec = QStringLiteral("CheckSprec");    // 0..3 the speech-recognition probe
inline const QString LastUpdateAdvisory = QStringLiteral("LastUpdateAdvisory");  // days since 1 January 1994
inline const QString VersionNumber = QStringLiteral("VersionNumber");
inline const QString BuildNumber = QStringLiteral("BuildNumber");
inline const QString RunPath = QStringLiteral("RunPath");
inline const QString LastPlayer = QStringLiteral("LastPlayer");
inline const QString AutoResume = QStringLiteral("AutoResume");
inline const QString LastGameRun = QStringLiteral("LastGameRun");  // maker key
inline const QString LastMainLeft = QStringLiteral("LastMainLeft");  // player's section, twips or -1
inline const QString LastMainTop = QStringLiteral("LastMainTop");

inline const QString kVersion = QStringLiteral("2008");
inline const QString kBuild = QStringLiteral("71019");
inline constexpr int kMissingRunState = 99;
inline constexpr int kMissingAutoResume = 99;
inline constexpr int kMissingMainPosition = -999;
}  // namespace runstate

// Readers with the defaults of the table; writers that always write unless a skip value is named there.
qint64 ReadRunningHwnd();            // default 0
void WriteRunningHwnd(qint64 id);
int ReadRunState();                  // default 99
void WriteRunState(int state);
int ReadLastExitOK();                // default -1
void WriteLastExitOK(int value);
int ReadCheckSprec();                // default 0
void WriteCheckSprec(int value);
int ReadLastUpdateAdvisory();        // default 0
void WriteLastUpdateAdvisory(int dateCode);  // skip value 0
QString ReadLastPlayer();            // default ""
QString ReadRunPath();               // default ""
void WriteLastPlayer(const QString& name);
int ReadAutoResume();                // default 99 (missing)
// "VersionNumber", "BuildNumber", "RunPath" (the program folder with a trailing "/") and the maker key's
// "LastGameRun", rewritten at every start.
void WriteStartValues();
// The player's main-window position at the last orderly end; -999 when missing.
int ReadLastMainLeft(const QString& player);
int ReadLastMainTop(const QString& player);
void WriteLastMainPosition(const QString& player, int left, int top);  // skip value -999
