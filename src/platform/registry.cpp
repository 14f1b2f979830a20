/*
 * Keeps sections of name and value pairs in memory and in one text file that several processes may
 * share. Reads first call Refresh, which loads the file, or loads it again when its stamp has
 * changed. Changes take the lock file, refresh, alter the lists in the shared registry state and
 * end in Flush, which writes the whole file anew. A RegistryBatch holds the lock across several
 * changes and puts the write off until it ends. A file that cannot be read is moved aside, or else
 * saving is switched off for the run.
 */
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include <memory>

#include "platform/errors.h"
#include "platform/savefile.h"

RegistryState registry;

StoreLock::StoreLock(const QString& path) {
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    // A holder that does not let go within two seconds is waited for no longer: the change is still made.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= giveUp) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

StoreLock::~StoreLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

namespace {

const QString kHeader = QStringLiteral("TAVOLINE-SETTINGS 1");

// Section paths compare without regard to case and to doubled or edge backslashes.
QString NormalPath(const QString& section) {
    // Dropping the empty parts does the normalising: \A\\B becomes A\B. Letter case survives here
    // and is folded only for comparison, so a stored path keeps the spelling it was created with.
    QStringList parts = section.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}
QString FoldPath(const QString& section) { return NormalPath(section).toCaseFolded(); }

// A record is one line and a tab parts name from data, so neither character may appear raw in
// either. The backslash is doubled so that Unescape can tell a real one from the start of an
// escape.
QString Escape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
            case '\\': out += QStringLiteral("\\\\"); break;
            case '\n': out += QStringLiteral("\\n"); break;
            case '\r': out += QStringLiteral("\\r"); break;
            case '\t': out += QStringLiteral("\\t"); break;
            case 0: out += QStringLiteral("\\0"); break;
            default: out += c;
        }
    }
    return out;
}

bool Unescape(const QString& text, QString& out) {
    out.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // A backslash at the very end has nothing to escape and fails the text, as an unknown
        // letter does below. out then holds what was decoded so far, so callers must go by the
        // result.
        if (++i >= text.size()) return false;
        switch (text[i].unicode()) {
            case '\\': out += QLatin1Char('\\'); break;
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            case '0': out += QChar(0); break;
            default: return false;
        }
    }
    return true;
}

void Remember(const FileStamp& s) {
    registry.fileStamp = s;
}

bool Parse(const QByteArray& bytes, QList<RegistryKey>& keys) {
    keys.clear();
    const QString text = QString::fromUtf8(bytes);
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.first() != kHeader) return false;
    // Points into keys, where an append may move the elements; it is set again right after each
    // append. Appending values to a key does not move the keys.
    RegistryKey* current = nullptr;
    // The file is written whole and ends with the end mark; a missing mark is a torn or foreign file.
    if (lines.size() < 3 || lines[lines.size() - 2] != QLatin1String(".") || !lines.last().isEmpty()) return false;
    for (qsizetype i = 1; i < lines.size() - 2; ++i) {
        const QString& line = lines[i];
        if (line.startsWith(QLatin1String("K "))) {
            QString path;
            if (!Unescape(line.mid(2), path)) return false;
            keys.append(RegistryKey{NormalPath(path), {}});
            current = &keys.last();
        } else if (line.startsWith(QLatin1String("V "))) {
            if (!current) return false;
            // Escape leaves no raw tab in a name, so the first one found is the separator: for the
            // name Size it is at index 6, and mid(2, 4) gives the name back.
            const qsizetype tab = line.indexOf(QLatin1Char('\t'), 2);
            if (tab < 0) return false;
            RegistryValue v;
            if (!Unescape(line.mid(2, tab - 2), v.name) || !Unescape(line.mid(tab + 1), v.data)) return false;
            current->values.append(v);
        } else {
            return false;
        }
    }
    return true;
}

QByteArray Serialise(const QList<RegistryKey>& keys) {
    QString out = kHeader + QLatin1Char('\n');
    for (const RegistryKey& k : keys) {
        out += QStringLiteral("K ") + Escape(k.path) + QLatin1Char('\n');
        for (const RegistryValue& v : k.values)
            out += QStringLiteral("V ") + Escape(v.name) + QLatin1Char('\t') + Escape(v.data) + QLatin1Char('\n');
    }
    out += QStringLiteral(".\n");
    return out.toUtf8();
}

void KeepAside(const QString& path, const QString& why) {
    const QString aside = DamagedAsideName(path);
    if (QFile::rename(path, aside)) {
        registry.keptAside = aside;
        registry.notice = QStringLiteral("The settings file ") + path + QStringLiteral(" could not be read (") + why +
                          QStringLiteral(") and has been kept as ") + aside +
                          QStringLiteral(". The program starts with default settings.");
        Remember(FileStamp{});
    } else {
        // It cannot even be moved: leave it untouched and write nothing over it.
        registry.writeBlocked = true;
        registry.notice = QStringLiteral("The settings file ") + path + QStringLiteral(" could not be read (") + why +
                          QStringLiteral("). It has been left as it is and no settings will be saved in this run.");
        Remember(FileStampOf(path));
    }
    qWarning("%s", qPrintable(registry.notice));
}

void LoadFromDisk() {
    const QString path = RegistryStoreFile();
    registry.keys.clear();
    registry.loaded = true;
    // Taken before reading: if another process replaces the file meanwhile, the remembered stamp
    // is the older one and the next Refresh loads again. A stamp taken afterwards could hide that
    // change.
    const FileStamp stamp = FileStampOf(path);
    if (stamp.inode < 0) {  // no store yet
        Remember(stamp);
        return;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        KeepAside(path, f.errorString());
        return;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    QList<RegistryKey> keys;
    if (!Parse(bytes, keys)) {
        KeepAside(path, QStringLiteral("damaged contents"));
        return;
    }
    registry.keys = keys;
    Remember(stamp);
}

// Reads the file again when another process (a second instance, the updater) changed it since.
void Refresh() {
    // A reload inside a batch would throw away changes that exist only in memory.
    if (registry.batchDepth > 0 && registry.loaded) return;
    if (!registry.loaded) {
        LoadFromDisk();
        return;
    }
    if (registry.writeBlocked) return;
    const FileStamp now = FileStampOf(RegistryStoreFile());
    if (!(now == registry.fileStamp)) LoadFromDisk();
}

void Flush() {
    if (registry.batchDepth > 0) {
        registry.batchDirty = true;
        return;
    }
    if (registry.writeBlocked) return;
    const QString path = RegistryStoreFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (WriteFileWhole(path, Serialise(registry.keys))) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Stamped after the write and the permission change, so that Refresh does not take our own
        // write for another process's.
        Remember(FileStampOf(path));
    } else {
        // The value stays in force for this run; the player is told once that it cannot be kept.
        DeliverSaveFailure(path, QStringLiteral("Registry:RegistryWrite"));
    }
}

// Another process (a second instance, the updater) may change the store at the same time: a change reads the
// file, alters it and writes it back under an exclusive lock of the lock file beside it, so neither loses the
// other's values. The kernel lets the lock go with its holder however that ends, so no lock is ever stale.
std::unique_ptr<StoreLock> LockStore() {
    // flock counts a second open of the lock file as another holder, even within one process, so
    // locking again here would wait out the two seconds against our own batch.
    if (registry.batchDepth > 0) return nullptr;  // the batch holds the lock
    const QString path = RegistryStoreFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return std::make_unique<StoreLock>(path + QStringLiteral(".lock"));
}

// The pointer leads into registry.keys and holds only until that list is appended to, shortened or
// reloaded; callers refresh first and look up afterwards.
RegistryKey* FindKey(const QString& section) {
    const QString folded = FoldPath(section);
    for (RegistryKey& k : registry.keys)
        if (k.path.toCaseFolded() == folded) return &k;
    return nullptr;
}

// Creates the missing ancestors too: for A\B\C the keys are the root with its empty path, A, A\B
// and A\B\C. RegistryExists is therefore true for a parent that was never written to itself. An
// empty section yields the root.
RegistryKey& MakeKey(const QString& section) {
    const QStringList parts = NormalPath(section).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!FindKey(QString())) registry.keys.append(RegistryKey{QString(), {}});
    QString path;
    for (const QString& part : parts) {
        path = path.isEmpty() ? part : path + QLatin1Char('\\') + part;
        if (!FindKey(path)) registry.keys.append(RegistryKey{path, {}});
    }
    return *FindKey(path);
}

RegistryValue* FindValue(RegistryKey& key, const QString& name) {
    const QString folded = name.toCaseFolded();
    for (RegistryValue& v : key.values)
        if (v.name.toCaseFolded() == folded) return &v;
    return nullptr;
}

bool HasSubkeys(const QString& section) {
    // With the backslash in the prefix, section A has A\B beneath it but not AB. For the empty
    // section the test is instead whether a key other than the root exists.
    const QString prefix = FoldPath(section) + QLatin1Char('\\');
    for (const RegistryKey& k : registry.keys) {
        const QString folded = k.path.toCaseFolded();
        if (section.isEmpty() ? !k.path.isEmpty() : folded.startsWith(prefix)) return true;
    }
    return false;
}

// The machine-wide speech voice keys are not ours: they read as missing.
bool IsMachineSection(const QString& section) { return section.contains(QLatin1String("Voices\\Tokens")); }

QString RegText(const QString& text) {
    QString out = text;
    // Backslashes go first; done later, this would also double the ones that the quote and
    // line-end replacements put in.
    out.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    out.replace(QLatin1String("\""), QLatin1String("\\\""));
    out.replace(QLatin1String("\r"), QLatin1String("\\r"));
    out.replace(QLatin1String("\n"), QLatin1String("\\n"));
    return out;
}

}  // namespace

QString RegistryStoreFile() {
    if (!registry.storeFile.isEmpty()) return registry.storeFile;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QStringLiteral("/Velmorand Games/registry.txt");
}

std::optional<QString> RegistryRead(const QString& section, const QString& name) {
    return GuardOr(
        "Registry:RegistryRead", std::optional<QString>(QString()),
        [&]() -> std::optional<QString> {
            if (IsMachineSection(section)) return std::nullopt;
            Refresh();
            RegistryKey* key = FindKey(section);
            if (!key) return std::nullopt;
            RegistryValue* v = FindValue(*key, name);
            if (!v) return std::nullopt;
            QString data = v->data;
            if (!data.isEmpty() && data.back() == QChar(0)) data.chop(1);
            return data;
        },
        section, name);
}

QString RegistryRead(const QString& section, const QString& name, const QString& def) {
    return RegistryRead(section, name).value_or(def);
}

// The lock is taken before Refresh and lives to the end of the lambda, after Flush. Refreshing
// first would let another process write between the read and the lock, and Flush would then
// overwrite its values.
void RegistryWrite(const QString& section, const QString& name, const QString& data) {
    Guard(
        "Registry:RegistryWrite",
        [&] {
            const auto lock = LockStore();
            Refresh();
            RegistryKey& key = MakeKey(section);
            if (RegistryValue* v = FindValue(key, name)) {
                // An unchanged value costs no write, except when no store file was found: then the
                // change goes on to Flush, which can create it.
                if (v->data == data && registry.fileStamp.inode >= 0) return;
                v->data = data;
            } else {
                key.values.append(RegistryValue{name, data});
            }
            Flush();
        },
        section, name, data);
}

bool RegistryExists(const QString& section) {
    return Guard(
        "Registry:RegistryExists",
        [&] {
            Refresh();
            return FindKey(section) != nullptr;
        },
        section);
}

void RegistryDelete(const QString& section) {
    Guard(
        "Registry:RegistryDelete",
        [&] {
            const auto lock = LockStore();
            Refresh();
            RegistryKey* key = FindKey(section);
            // A section with subkeys is refused, so a tree has to be deleted from its leaves
            // upwards.
            if (!key || section.isEmpty() || HasSubkeys(section)) return;
            registry.keys.removeIf([&](const RegistryKey& k) { return &k == key; });
            Flush();
        },
        section);
}

void RegistryDeleteValue(const QString& section, const QString& name) {
    Guard(
        "Registry:RegistryDeleteValue",
        [&] {
            const auto lock = LockStore();
            Refresh();
            RegistryKey* key = FindKey(section);
            if (!key) return;
            const QString folded = name.toCaseFolded();
            // The section itself stays, even when its last value goes; without a match nothing is
            // written.
            if (key->values.removeIf([&](const RegistryValue& v) { return v.name.toCaseFolded() == folded; }) > 0)
                Flush();
        },
        section, name);
}

QList<RegistryValue> RegistryValues(const QString& section) {
    Refresh();
    RegistryKey* key = FindKey(section);
    return key ? key->values : QList<RegistryValue>{};
}

QStringList RegistrySections() {
    Refresh();
    QStringList out;
    for (const RegistryKey& k : registry.keys) out << k.path;
    return out;
}

QString RegistryExportEscape(const QString& text) { return RegText(text); }

QString RegistryExportText() {
    Refresh();
    QString out = QStringLiteral("REGEDIT4\r\n");
    for (const RegistryKey& k : registry.keys) {
        out += QStringLiteral("\r\n[HKEY_CURRENT_USER\\Software\\Velmorand Games");
        if (!k.path.isEmpty()) out += QLatin1Char('\\') + k.path;
        out += QStringLiteral("]\r\n");
        for (const RegistryValue& v : k.values) {
            // The name decides, in any letter case: a value called UserPassword2 is left out of
            // the text.
            if (v.name.contains(QLatin1String("password"), Qt::CaseInsensitive)) continue;
            out += QLatin1Char('"') + RegText(v.name) + QStringLiteral("\"=\"") + RegText(v.data) +
                   QStringLiteral("\"\r\n");
        }
    }
    out += QStringLiteral("\r\n");
    return out;
}

QString RegistryNotice() {
    QString n = registry.notice;
    registry.notice.clear();
    return n;
}

// LockStore and Refresh both return early at a batch depth above zero, so the depth has to rise
// last. A nested batch gets no lock of its own, and its snapshot includes what the outer batch has
// changed so far.
RegistryBatch::RegistryBatch() {
    lock_ = LockStore();
    Refresh();
    snapshot_ = registry.keys;
    ++registry.batchDepth;
}

// The depth drops first because Flush only marks the store dirty while it is above zero. lock_ is
// a member and goes after this body, so the outermost batch still has it during the write. When an
// outer batch fails, its older snapshot also drops what a committed inner one changed.
RegistryBatch::~RegistryBatch() {
    --registry.batchDepth;
    if (!done_) {
        registry.keys = snapshot_;  // the changes of a batch that failed are dropped
        return;
    }
    if (registry.batchDepth == 0 && registry.batchDirty) {
        registry.batchDirty = false;
        Flush();
    }
}

// Writes nothing itself; the destructor does, so leaving the scope without this call undoes the
// batch.
void RegistryBatch::Commit() { done_ = true; }

// Only the store's file name survives the reset, so a place set for it stays in force.
void RegistryForget() {
    const QString file = registry.storeFile;
    registry = RegistryState{};
    registry.storeFile = file;
}
