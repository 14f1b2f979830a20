#include "platform/savefile.h"

#include "platform/errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kTag = QStringLiteral(".tavsave-");
constexpr int kRandomChars = 6;

bool IsNameChar(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

QString RandomPart() {
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    for (int i = 0; i < kRandomChars; ++i) out += QLatin1Char(chars[QRandomGenerator::global()->bounded(62)]);
    return out;
}

// A descriptor that closes itself.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Removes one candidate when it is a regular file of ours that no writer holds locked. The writer keeps its
// lock until the rename, so a live write is never touched; a killed writer's lock is gone with it.
void RemoveIfStale(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat before {};
    if (::lstat(native.constData(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_uid != ::geteuid()) return;
    Fd f{::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)};
    if (f.fd < 0 || ::flock(f.fd, LOCK_EX | LOCK_NB) != 0) return;
    struct stat held {}, now {};
    if (::fstat(f.fd, &held) != 0 || ::lstat(native.constData(), &now) != 0) return;
    if (held.st_dev != now.st_dev || held.st_ino != now.st_ino) return;  // replaced meanwhile
    ::unlink(native.constData());
}

// scratch: why the last failed write failed, read right after it by the caller
int lastWriteError = 0;
// test hook: the folder every write into fails, and with which error number
QString refusedFolder;
// test hook: (with refusedFolder)
int refusedError = 0;

// A write the test hook refuses, with its error number.
bool Refused(const QString& path) {
    if (refusedFolder.isEmpty()) return false;
    const QString folder = QDir::cleanPath(refusedFolder) + QLatin1Char('/');
    if (!(QFileInfo(path).absoluteFilePath() + QLatin1Char('/')).startsWith(folder)) return false;
    lastWriteError = refusedError;
    return true;
}

bool Failed() {
    lastWriteError = errno != 0 ? errno : EIO;
    return false;
}

bool WriteAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return Failed();
        p += n;
        left -= n;
    }
    return true;
}
}  // namespace

bool IsSaveTemporaryName(const QString& fileName, const QString& ofName) {
    const qsizetype base = fileName.size() - kTag.size() - kRandomChars;
    if (base < 1 || fileName.mid(base, kTag.size()) != kTag) return false;
    for (qsizetype i = fileName.size() - kRandomChars; i < fileName.size(); ++i) {
        if (!IsNameChar(fileName[i])) return false;
    }
    return ofName.isEmpty() || fileName.left(base) == ofName;
}

void RemoveStaleTemporaries(const QString& path) {
    const QFileInfo target(path);
    const QDir dir = target.absoluteDir();
    const QString name = target.fileName();
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (IsSaveTemporaryName(entry, name)) RemoveIfStale(dir.filePath(entry));
    }
}

void RemoveStaleTemporariesIn(const QString& folder) {
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (IsSaveTemporaryName(entry)) RemoveIfStale(dir.filePath(entry));
    }
}

bool AppendToFile(const QString& path, const QByteArray& bytes) {
    if (Refused(path)) return false;
    Fd f{::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666)};
    if (f.fd < 0) return Failed();
    return WriteAll(f.fd, bytes);
}

int LastWriteError() { return lastWriteError; }

void SetRefusedFolder(const QString& folder, int error) {
    refusedFolder = folder.isEmpty() ? QString() : QFileInfo(folder).absoluteFilePath();
    refusedError = error;
}

int SaveErrorNumber() {
    switch (lastWriteError) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return errDiskFull;
        case EROFS:
        case EACCES:
        case EPERM: return errPermissionDenied;
        case ENOENT:
        case ENOTDIR: return errPathNotFound;
        default: return errPathAccess;
    }
}

void RaiseSaveFailure(const QString& path, std::source_location where) {
    ProcFailure failure(SaveErrorNumber(), {}, where);
    failure.unsaved = path;
    throw failure;
}

void DeliverSaveFailure(const QString& path, const QString& location) {
    ProgramError error;
    error.number = SaveErrorNumber();
    error.description = ErrorDescription(error.number);
    error.location = location;
    error.unsaved = path;
    DeliverError(error);
}

QString DamagedAsideName(const QString& path) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    return aside;
}

QString KeepDamagedCopy(const QString& path) {
    if (!QFileInfo(path).isFile()) return {};
    const QString aside = DamagedAsideName(path);
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0) return aside;
    return QFile::copy(path, aside) ? aside : QString();
}

bool ReadFileWhole(const QString& path, QByteArray& out, bool* complete) {
    out.clear();
    Fd f{::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)};
    struct stat st {};
    if (f.fd < 0 || ::fstat(f.fd, &st) != 0 || S_ISDIR(st.st_mode)) return false;
    qsizetype size = 0;
    out.resize(std::max<qsizetype>(static_cast<qsizetype>(st.st_size) + 1, 4096));  // one read for the whole file
    for (;;) {
        if (size == out.size()) out.resize(2 * size);
        const ssize_t n = ::read(f.fd, out.data() + size, static_cast<size_t>(out.size() - size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (complete) *complete = n == 0;
            break;
        }
        size += n;
    }
    out.resize(size);
    return true;
}

bool WriteFileWhole(const QString& path, const QByteArray& bytes) {
    // A link is followed: the file it names is the one replaced.
    QString targetPath = QFileInfo(path).absoluteFilePath();
    const QFileInfo info(targetPath);
    if (info.isSymLink()) targetPath = info.symLinkTarget();
    if (Refused(targetPath)) return false;
    RemoveStaleTemporaries(targetPath);
    const QByteArray target = QFile::encodeName(targetPath);
    struct stat old {};
    const bool existed = ::stat(target.constData(), &old) == 0;

    for (int attempt = 0; attempt < 50; ++attempt) {
        const QByteArray temp = QFile::encodeName(targetPath + kTag + RandomPart());
        Fd f{::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
        if (f.fd < 0) {
            if (errno == EEXIST) continue;
            return Failed();
        }
        // Locked before anything is written; a cleanup that took it in between has unlinked it: start again.
        struct stat held {}, now {};
        if (::flock(f.fd, LOCK_EX) != 0 || ::fstat(f.fd, &held) != 0) {
            Failed();
            ::unlink(temp.constData());
            return false;
        }
        if (::stat(temp.constData(), &now) != 0 || now.st_ino != held.st_ino || now.st_dev != held.st_dev) continue;
        const bool ok = (!existed || ::fchmod(f.fd, old.st_mode & 07777) == 0) && WriteAll(f.fd, bytes) &&
                        ::fsync(f.fd) == 0 && ::rename(temp.constData(), target.constData()) == 0;
        if (!ok) {
            Failed();
            ::unlink(temp.constData());
        }
        return ok;  // the lock goes with the descriptor, after the rename
    }
    return false;
}

FileStamp FileStampOf(const QString& path) {
    FileStamp s;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        s.inode = static_cast<qint64>(st.st_ino);
        s.size = static_cast<qint64>(st.st_size);
        s.mtimeNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        s.ctimeNs = static_cast<qint64>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    }
    return s;
}

qint64 StampClockNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A change is stamped with the coarse clock, or a finer reading of the same clock at most a tick ahead, cut down
// to the file system's granularity. A stamp with nanoseconds is of a fine file system (a granularity of at most
// tens of milliseconds); one of whole seconds may be of a system counting in seconds or two.
bool StampSettled(const FileStamp& stamp, qint64 clockNs) {
    if (stamp.inode < 0) return false;
    static const qint64 margin = [] {
        timespec tick{};
        clock_getres(CLOCK_REALTIME_COARSE, &tick);
        return std::max(4 * (static_cast<qint64>(tick.tv_sec) * 1000000000LL + tick.tv_nsec), 100000000LL);
    }();
    constexpr qint64 second = 1000000000LL;
    const bool wholeSeconds = ((stamp.ctimeNs % second) + second) % second == 0;
    return clockNs - stamp.ctimeNs >= (wholeSeconds ? 2 * second : margin);
}
