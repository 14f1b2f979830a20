#pragma once
// The update manager's state: the program-wide values, the package slots and the transfer. One instance, held by
// the main window for the life of the program.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>

inline constexpr int kSlotCount = 14;  // 0 the updater's own row, 1 to 10 listed, 11 to 13 never listed
inline constexpr int kListedSlots = 10;
inline constexpr int kOwnBuild = 501;

// Package kinds.
inline constexpr int kindFull = 1;
inline constexpr int kindUpgrade = 2;

struct PackageSlot {
    QString name;
    QString section;         // the settings section of its installed version
    QString version;         // offered version text
    int build = 0;           // offered build; 0 not yet available
    QString folder;          // remote folder
    QString fullFile, upgradeFile;
    QString betaVersion;
    int betaBuild = 0;
    QString betaFile;
    int minBuild = 0;        // lowest installed build the upgrade package applies to
    QString installLast;     // "y": install last and interactively
    QString type;            // type code
    bool installed = false;
    QString installedVersion = QStringLiteral("0");
    int installedBuild = 0;
    int kind = kindFull;
    int status = 0;
    qint64 fullSize = 0, upgradeSize = 0, betaSize = 0, chosenSize = 0;
    // The transfer's part.
    QString remoteName;      // path below the download area
    QString localPath;
    bool ready = false;
    QString savedMessage;
};

// Why a transfer was abandoned.
inline constexpr int abortUser = 0;
inline constexpr int abortFailure = 1;
inline constexpr int abortConnectionLost = 2;
inline constexpr int abortTooSlow = 3;

struct TransferState {
    int currentSlot = 0;
    QString tempFile;
    qint64 received = 0;
    QDateTime startTime;
    bool stopFlag = false, skipFlag = false;
    bool sizeRequest = false;
    bool downloading = false;
    int abortReason = abortUser;
    QString abortText;  // what the status line said when the last transfer was abandoned
    bool progressOpen = false;
    // How long one read waits for data before it counts as empty; five empty reads in a row end the transfer
    // ("Response too slow"), so 6 s gives the request time-out of 30 s.
    int chunkWaitMs = 6000;
    // The most a file whose size the server did not give may hold.
    qint64 unannouncedLimit = qint64(1) << 30;
    // When the progress texts were last drawn (the program's clock, ms), -1 before the first.
    qint64 progressShownAt = -1;
    // The signed name of what slot 0 carries (the installer module or the new updater).
    QString slot0SignedName;
};

struct UpdaterState {
    QString productCode;
    bool rerun = false;
    QString productTitle;
    QString productStem;
    QString productProgram;
    QString windowsVersion;
    QString installPath;     // the folder of the installed programs, ending in "/"
    bool connected = false;
    bool selfUpdate = false;
    int tickedCount = 0;
    int fileIndex = 0;
    int readyCount = 0;
    QString runningPrograms;
    std::array<PackageSlot, kSlotCount> pkgs;  // the package slots ("slots" is a word of Qt's)
    int listedCount = kListedSlots;
    bool needsFull = true;
    bool speech5Installed = false;
    int voiceCount = 0;
    TransferState transfer;
};
