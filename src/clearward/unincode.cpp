#include "clearward/unincode.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "platform/gamefiles.h"

namespace clearward {
namespace {
// The names come from the list the game's programs write them by.
using gamefiles::kMakerFolder;
const QString& kTitle = gamefiles::kGameTitle;
// What `WriteFileWhole` names its temporaries: the file's name, ".tavsave-" and six characters.
const QString kTemporarySuffix = QStringLiteral(".tavsave-??????");

// The folders and patterns of one removal pass, in order.
struct Step {
    GameFolder UnInCodeState::*folder;
    QString sub;  // a subfolder of it, or empty
    QStringList patterns;
};

// A descriptor closed when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

QByteArray Native(const QString& name) { return QFile::encodeName(name); }

// Opens the folder's base, then each of the game's folder names below it without following a link. -1 when a
// name is missing, is a link or is no folder; a link is noted in the state's LinkedFolders.
int OpenFolder(UnInCodeState& s, const GameFolder& folder) {
    int fd = ::open(Native(folder.base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    GameFolder reached{folder.base, {}};
    for (const QString& name : folder.names) {
        if (fd < 0) return -1;
        reached.names << name;
        const int next = ::openat(fd, Native(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st{};
        if (next < 0 && ::fstatat(fd, Native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode) &&
            !s.LinkedFolders.contains(reached.Path()))
            s.LinkedFolders << reached.Path();
        ::close(fd);
        fd = next;
    }
    return fd;
}

// The names of the folder's entries, "." and ".." left out.
QList<QByteArray> EntryNames(int folderFd) {
    QList<QByteArray> names;
    const int listFd = ::dup(folderFd);
    if (listFd < 0) return names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listFd), ::closedir);
    if (!dir) {
        ::close(listFd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") names << name;
    }
    return names;
}

bool Matches(const QByteArray& pattern, const QByteArray& name) {
    return ::fnmatch(pattern.constData(), name.constData(), 0) == 0;
}

// The desktop's folder, or empty text when it names none, names a relative path or the folder is missing.
QString DesktopFolder(QStandardPaths::StandardLocation location) {
    QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !QFileInfo(path).isDir()) return {};
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

void DeleteEndFiles(UnInCodeState& s) {
    for (const char* name : {"tavoli.tmp", "tavoline.tmp"})
        DeleteMatchingFiles(s, s.AppDataFolder, QString::fromLatin1(name));
    for (const char* name : {"tvstart.log", "tavldiag.tmp"})
        DeleteMatchingFiles(s, s.GameDocsFolder, QString::fromLatin1(name));
}

QString EndMessage(const UnInCodeState& s) {
    QStringList parts;
    if (!s.LinkedFolders.isEmpty()) {
        parts << QStringLiteral("These folders of %1 are symbolic links, so nothing in them was removed (remove them "
                                "yourself if you wish):\n\n%2")
                     .arg(s.GameTitle, s.LinkedFolders.join(QLatin1Char('\n')));
    }
    if (!s.Kept.isEmpty()) {
        parts << QStringLiteral("These files of %1 were left in place (read-only, a link, or not removable):\n\n%2")
                     .arg(s.GameTitle, s.Kept.join(QLatin1Char('\n')));
    }
    return parts.join(QStringLiteral("\n\n"));
}
}  // namespace

QString GameFolder::Path() const {
    QString path = base;
    for (const QString& name : names) path += QLatin1Char('/') + name;
    return path;
}

GameFolder GameFolder::Sub(const QString& name) const {
    GameFolder sub = *this;
    sub.names << name;
    return sub;
}

QStringList SetExplanationTexts(const QString& title, const QString& title2) {
    return {QStringLiteral("In the period since you installed ") + title +
                QStringLiteral(", scoreboard files and other information files have been created."),
            QStringLiteral("Press \"De-Install\" to remove only that which was installed by the installation "
                           "program.  This option will leave all subsequently created files (such as scoreboard "
                           "information and update downloads) in place.  If you install ") +
                title2 + QStringLiteral(" again in the future, these files will remain intact."),
            QStringLiteral("Press \"Full Removal\" to remove all subsequently created files in addition to those "
                           "that were installed by the installation program.  Should you install ") +
                title2 + QStringLiteral(" again in the future, it will be a fresh installation.")};
}

QString SetFileLocations(UnInCodeState& s) {
    const QString data = DesktopFolder(QStandardPaths::GenericDataLocation);
    const QString docs = DesktopFolder(QStandardPaths::DocumentsLocation);
    const auto missing = [&](const QString& which, QStandardPaths::StandardLocation location) {
        const QString named = QStandardPaths::writableLocation(location);
        return QStringLiteral("The %1 folder cannot be found%2, so the files of %3 cannot be found either.\n\n"
                              "Nothing was removed.")
            .arg(which, named.isEmpty() ? QString() : QStringLiteral(" (") + named + QStringLiteral(")"),
                 s.GameTitle);
    };
    if (data.isEmpty()) return missing(QStringLiteral("data"), QStandardPaths::GenericDataLocation);
    if (docs.isEmpty()) return missing(QStringLiteral("documents"), QStandardPaths::DocumentsLocation);
    s.AppDataFolder = {data, {kMakerFolder}};
    s.MakerDocsFolder = {docs, {kMakerFolder}};
    s.GameDocsFolder = s.MakerDocsFolder.Sub(s.GameTitle);
    return {};
}

int DeleteMatchingFiles(UnInCodeState& s, const GameFolder& folder, const QString& pattern) {
    const Fd dir(OpenFolder(s, folder));
    if (dir.fd < 0) return 0;
    const QByteArray wanted = Native(pattern), temporary = Native(pattern + kTemporarySuffix);
    int count = 0;
    for (const QByteArray& name : EntryNames(dir.fd)) {
        if (!Matches(wanted, name) && !Matches(temporary, name)) continue;
        struct stat st{};
        if (::fstatat(dir.fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        const QString path = folder.Path() + QLatin1Char('/') + QFile::decodeName(name);
        if (S_ISDIR(st.st_mode)) continue;  // a folder of that name is not the game's file
        if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR) || ::unlinkat(dir.fd, name.constData(), 0) != 0) {
            s.Kept << path;
            continue;
        }
        ++count;
    }
    s.Deleted += count;
    return count;
}

void RemoveFolder(UnInCodeState& s, const GameFolder& folder) {
    if (folder.names.isEmpty()) return;  // never a base folder
    GameFolder parent = folder;
    const QString name = parent.names.takeLast();
    const Fd dir(OpenFolder(s, parent));
    if (dir.fd < 0) return;
    // rmdir removes only an empty folder and never one behind a link.
    if (::unlinkat(dir.fd, Native(name).constData(), AT_REMOVEDIR) == 0) ++s.FoldersRemoved;
}

void RemoveUserFiles(UnInCodeState& s) {
    using namespace gamefiles;
    // The update manager's packages and their signatures, and its temporary download.
    QStringList packages{kDownloadTemporary};
    for (const QString& type : kPackageTypes) {
        for (const QString& ending : kPackageEndings) {
            packages << type + QLatin1Char('*') + ending << type + QLatin1Char('*') + ending + kSignatureSuffix;
        }
    }
    // The help file, and the update manager's and the downloader's files with their signatures.
    QStringList companions{QStringLiteral("tavoline.hlp"), QStringLiteral("*.tvh")};
    companions << CompanionDataFiles();
    const Step steps[] = {
        {&UnInCodeState::GameDocsFolder, {}, {QStringLiteral("*.tvs"), QStringLiteral("*.tbk")}},
        {&UnInCodeState::AppDataFolder, {},
         {QStringLiteral("*.tvsoff"), QStringLiteral("*.tbkoff"), QStringLiteral("*.tvstmp"), QStringLiteral("*.tbktmp")}},
        {&UnInCodeState::AppDataFolder, {}, companions},
        {&UnInCodeState::AppDataFolder, kTurnDataFolder, {QStringLiteral("*.tvt")}},
        {&UnInCodeState::AppDataFolder, kDownloadsFolder, packages},
        {&UnInCodeState::GameDocsFolder, {},
         {QStringLiteral("*dump.txt"), QStringLiteral("*diag.txt"), QStringLiteral("*tavlspch.txt"),
          QStringLiteral("*tavlgram.xml"), QStringLiteral("vrgemail.txt"), kPrefsExport}},
    };
    for (const Step& step : steps) {
        const GameFolder& base = s.*step.folder;
        const GameFolder folder = step.sub.isEmpty() ? base : base.Sub(step.sub);
        for (const QString& pattern : step.patterns) DeleteMatchingFiles(s, folder, pattern);
    }
    // The end step's files go before the folders, so that a folder they alone kept is removed too.
    DeleteEndFiles(s);
    for (const GameFolder& folder : {s.AppDataFolder.Sub(kDownloadsFolder), s.AppDataFolder.Sub(kTurnDataFolder),
                                     s.GameDocsFolder, s.MakerDocsFolder, s.AppDataFolder})
        RemoveFolder(s, folder);
}

void DoEnd(UnInCodeState& s) { DeleteEndFiles(s); }

QString DeInstall(UnInCodeState& s) {
    s.GameTitle = kTitle;
    if (QString missing = SetFileLocations(s); !missing.isEmpty()) return missing;
    DoEnd(s);
    return EndMessage(s);
}

QString FullRemoval(UnInCodeState& s) {
    s.GameTitle = kTitle;
    if (QString missing = SetFileLocations(s); !missing.isEmpty()) return missing;
    RemoveUserFiles(s);
    return EndMessage(s);
}
}  // namespace clearward
