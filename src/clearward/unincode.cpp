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

namespace clearward {
namespace {
const QString kMakerFolder = QStringLiteral("Velmorand Games");
const QString kTitle = QStringLiteral("Rev Orari");
// What `WriteFileWhole` names its temporaries: the file's name, ".tavsave-" and six characters.
const QString kTemporarySuffix = QStringLiteral(".tavsave-??????");

// The folders and patterns of one removal pass, in order.
struct Step {
    GameFolder UnInCodeState::*folder;
    const char* sub;  // a subfolder of it, or null
    std::initializer_list<const char*> patterns;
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
// name is missing, is a link or is no folder.
int OpenFolder(const GameFolder& folder) {
    int fd = ::open(Native(folder.base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QString& name : folder.names) {
        if (fd < 0) return -1;
        const int next = ::openat(fd, Native(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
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
    if (s.Kept.isEmpty()) return {};
    return QStringLiteral("These files of %1 were left in place (read-only, a link, or not removable):\n\n%2")
        .arg(s.GameTitle, s.Kept.join(QLatin1Char('\n')));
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
    const Fd dir(OpenFolder(folder));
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
    const Fd dir(OpenFolder(parent));
    if (dir.fd < 0) return;
    // rmdir removes only an empty folder and never one behind a link.
    if (::unlinkat(dir.fd, Native(name).constData(), AT_REMOVEDIR) == 0) ++s.FoldersRemoved;
}

void RemoveUserFiles(UnInCodeState& s) {
    static const Step steps[] = {
        {&UnInCodeState::GameDocsFolder, nullptr, {"*.tvs", "*.tbk"}},
        {&UnInCodeState::AppDataFolder, nullptr, {"*.tvsoff", "*.tbkoff", "*.tvstmp", "*.tbktmp"}},
        {&UnInCodeState::AppDataFolder, nullptr, {"tavoline.hlp", "tavoline.pdf", "*.tvh"}},
        {&UnInCodeState::AppDataFolder, "Turn Data", {"*.tvt"}},
        {&UnInCodeState::AppDataFolder, "Downloads",
         {"tv*.exe", "msi*.exe", "dmp*.exe", "upd*.exe", "t4s*.exe", "t5s*.msi", "mmv*.exe", "wsp*.exe", "tv*.deb",
          "dmp*.deb", "upd*.deb"}},
        {&UnInCodeState::GameDocsFolder, nullptr,
         {"*dump.txt", "*diag.txt", "*tavlspch.txt", "*tavlgram.xml", "vrgemail.txt"}},
    };
    for (const Step& step : steps) {
        const GameFolder& base = s.*step.folder;
        const GameFolder folder = step.sub ? base.Sub(QString::fromLatin1(step.sub)) : base;
        for (const char* pattern : step.patterns) DeleteMatchingFiles(s, folder, QString::fromLatin1(pattern));
    }
    // The end step's files go before the folders, so that a folder they alone kept is removed too.
    DeleteEndFiles(s);
    for (const GameFolder& folder :
         {s.AppDataFolder.Sub(QStringLiteral("Downloads")), s.AppDataFolder.Sub(QStringLiteral("Turn Data")),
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
