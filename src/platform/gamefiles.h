#pragma once
// The names of the folders and files that the game and its companion programs make in the player's folders.
// The programs that write them and Clearward, which removes them, take them from here: a name changed here
// changes for both.
#include <QString>
#include <QStringList>

#include "platform/signature.h"

namespace gamefiles {
// Below the desktop's data folder and documents folder.
inline const QString kMakerFolder = QStringLiteral("Velmorand Games");
inline const QString kGameTitle = QStringLiteral("Rev Orari");  // the game's documents folder, below the maker's
// Subfolders of the data folder.
inline const QString kTurnDataFolder = QStringLiteral("Turn Data");
inline const QString kDownloadsFolder = QStringLiteral("Downloads");

// The update manager's, in the data folder: its own copy and the new one waiting, the installer module, the
// install list and the version directory while it is read.
inline const QString kUpdater = QStringLiteral("updater");
inline const QString kNewUpdater = QStringLiteral("newupd");
inline const QString kInstaller = QStringLiteral("installer");
inline const QString kInstallList = QStringLiteral("install.dat");
inline const QString kVersionDirectory = QStringLiteral("updater6.con");
// The update manager's temporary download, in Downloads, and the downloader's, in the data folder.
inline const QString kDownloadTemporary = QStringLiteral("vrdown.tmp");
inline const QString kRetrieveTemporary = QStringLiteral("vrretrve.tmp");
// The downloader's files, in the data folder: the printable user guide.
inline const QString kUserGuide = QStringLiteral("tavoline.pdf");
// The preferences export, in the game's documents folder.
inline const QString kPrefsExport = QStringLiteral("vrgprefs.reg");

// The update manager's packages in Downloads: the item's type code, the build, and ".exe" (".msi" for a package
// installed last). These are the type codes the downloads begin with, and the endings.
inline const QStringList kPackageTypes = {QStringLiteral("tv"),  QStringLiteral("msi"), QStringLiteral("dmp"),
                                          QStringLiteral("upd"), QStringLiteral("t4s"), QStringLiteral("t5s"),
                                          QStringLiteral("mmv"), QStringLiteral("wsp")};
inline const QStringList kPackageEndings = {QStringLiteral(".exe"), QStringLiteral(".msi"), QStringLiteral(".deb")};

// The names of the data folder's files of the update manager and the downloader, each fetched file with its
// signature beside it.
inline QStringList CompanionDataFiles() {
    QStringList names;
    for (const QString& fetched : {kUpdater, kNewUpdater, kInstaller, kVersionDirectory, kUserGuide,
                                   kRetrieveTemporary})
        names << fetched << fetched + kSignatureSuffix;
    names << kInstallList;
    return names;
}
}  // namespace gamefiles
