/*
 * Turns the text of the version directory into package slots, sets them against what is installed,
 * and derives status, size, file names and the installer's list. The steps build on each other:
 * ReadVersionDirectory replaces whole slots, the `installed` flags must be set before
 * ReadInstalledVersions, and that one supplies the builds and needsFull by which ClassifyItems
 * chooses kind and status. ChooseSize and SetDownloadNames then go by the kind, and
 * InstallListText lists the slots marked ready. Names and paths are checked when the directory is
 * read and again when the list is written.
 */
#include "updater/versiondir.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "platform/registry.h"
#include "shell/general.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

bool Blank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool LineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

struct TypeDefaults {
    QString version;
    int build;
};
// The installed version a type takes when its marker is there but no build is registered.
bool DefaultsOf(const QString& type, TypeDefaults& out) {
    static const QList<QPair<QString, TypeDefaults>> table{
        {QStringLiteral("dmp"), {QStringLiteral("1.0"), 101}}, {QStringLiteral("wsp"), {QStringLiteral("2.0"), 201}},
        {QStringLiteral("t4s"), {QStringLiteral("4.0"), 401}}, {QStringLiteral("t5s"), {QStringLiteral("5.1"), 511}},
        {QStringLiteral("mmv"), {QStringLiteral("5.1"), 511}}, {QStringLiteral("msi"), {QStringLiteral("1.0"), 101}}};
    for (const auto& row : table) {
        if (row.first == type) {
            out = row.second;
            return true;
        }
    }
    // `out` keeps its old content here, so callers may use it only after true.
    return false;
}

bool Exists(const QString& path) { return !path.isEmpty() && FileExists(path); }
}  // namespace

const QList<ProductRow>& ProductTable() {
    static const QList<ProductRow> table{
        {QStringLiteral("tv"), kProgramTitle, QStringLiteral("tavoline"), QStringLiteral("Tavoline")}};
    return table;
}

// The row lives in a static table, so the pointer stays valid for the rest of the program; an
// unknown code gives nullptr.
const ProductRow* FindProduct(const QString& code) {
    for (const ProductRow& row : ProductTable()) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

bool IsGameType(const QString& type) { return FindProduct(type) != nullptr; }

// A type added here also needs its marker in IsItemInstalled, which answers false for types it has
// no test for.
bool KnownType(const QString& type) {
    static const QStringList others{QStringLiteral("upd"), QStringLiteral("dmp"), QStringLiteral("wsp"),
                                    QStringLiteral("t4s"), QStringLiteral("t5s"), QStringLiteral("mmv"),
                                    QStringLiteral("msi")};
    return IsGameType(type) || others.contains(type);
}

// Reads one field and the separator after it. A comma and a line end count alike, so a record may
// be spread over lines; false means that the text is used up, while an empty field is a success:
// `a,,b` gives "a", "" and "b".
bool SequentialInput::Field(QString& out) {
    out.clear();
    while (pos_ < text_.size() && Blank(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return false;
    if (text_[pos_] == QLatin1Char('"')) {
        // Inside quotes commas, blanks and line ends belong to the field. There is no escape for a
        // quote: `"a""b"` gives just a. Without a closing quote the field runs to the end of the
        // text.
        const qsizetype close = text_.indexOf(QLatin1Char('"'), pos_ + 1);
        const qsizetype end = close < 0 ? text_.size() : close;
        out = text_.mid(pos_ + 1, end - pos_ - 1);
        pos_ = close < 0 ? text_.size() : close + 1;
        // Whatever follows the closing quote up to the separator is passed over.
        while (pos_ < text_.size() && text_[pos_] != QLatin1Char(',') && !LineEnd(text_[pos_])) ++pos_;
    } else {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_[pos_] != QLatin1Char(',') && !LineEnd(text_[pos_])) ++pos_;
        out = text_.mid(start, pos_ - start).trimmed();
    }
    if (pos_ < text_.size()) {
        // CR and LF together are one separator; taken singly, they would yield an extra empty
        // field and shift all that follow.
        if (text_[pos_] == QLatin1Char('\r') && pos_ + 1 < text_.size() && text_[pos_ + 1] == QLatin1Char('\n')) ++pos_;
        ++pos_;
    }
    return true;
}

// An empty field is 0 and succeeds; text such as "12a" or a value beyond int fails, and with it
// the reading of the directory.
bool SequentialInput::Number(int& out) {
    QString text;
    if (!Field(text)) return false;
    if (text.isEmpty()) {
        out = 0;
        return true;
    }
    bool ok = false;
    out = text.toInt(&ok);
    return ok;
}

// Each part between slashes must begin with a letter, a digit, "_" or "-", which rules out "..", a
// leading "/" and empty parts: "full/a.exe" passes, "../a.exe" and "full//a.exe" do not.
bool SafeRemoteName(const QString& name) {
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*(/[A-Za-z0-9_-][A-Za-z0-9._-]*)*$"));
    return pattern.match(name).hasMatch();
}

// A comma would open another column of the install list and a line break another row. Empty text
// passes.
bool SafeListField(const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char(',') || c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

// Slots are written as their records are read, so after Failed `pkgs` may hold a part of the new
// directory; it is complete only with Read. Slots without a record keep their content.
DirectoryRead ReadVersionDirectory(const QString& text, const QString& title, const QString& speechType,
                                   std::array<PackageSlot, kSlotCount>& pkgs) {
    SequentialInput in(text);
    QString live;
    if (!in.Field(live)) return DirectoryRead::Failed;
    if (live != QLatin1String("Live")) return DirectoryRead::Closed;
    int counter = 0;
    while (!in.AtEnd()) {
        QString name;
        if (!in.Field(name)) return DirectoryRead::Failed;
        // An empty name ends the list normally, for example a blank line after the last record.
        if (name.isEmpty()) break;
        int slot;
        // The order of the tests decides: a name holding both "Update" and the title goes to slot
        // 0.
        if (name.contains(QLatin1String("Update"))) {
            slot = 0;
        } else if (name.contains(title)) {
            slot = 3;
        } else if ((speechType == QLatin1String("t5s") && name.contains(QLatin1String("ch v5"))) ||
                   (speechType == QLatin1String("mmv") && name.contains(QLatin1String("Mary Voices")))) {
            slot = 2;
        } else {
            counter += 1;
            // Slot 3 is kept for the title's own record, so counted records take 1, 2, 4, 5 and so
            // on. The twelfth gets 13, the last slot; a thirteenth would get 14 and fails the read
            // below.
            if (counter == 3) counter = 4;
            slot = counter;
        }
        if (slot >= kSlotCount) return DirectoryRead::Failed;
        // A fresh slot for each record: installed state, status and transfer fields return to
        // their defaults, so they have to be filled in again after every reading.
        PackageSlot s;
        s.name = name;
        s.section = name;
        QString unused;
        // A record has 17 fields with the name, and this order of calls is the file's layout. The
        // unused ones must still be read, or the next record would begin in the wrong place.
        if (!in.Field(s.version) || !in.Number(s.build) || !in.Field(s.folder) || !in.Field(s.fullFile) ||
            !in.Field(s.upgradeFile) || !in.Field(s.betaVersion) || !in.Number(s.betaBuild) ||
            !in.Field(s.betaFile) || !in.Number(s.minBuild) || !in.Field(unused) || !in.Field(unused) ||
            !in.Field(s.installLast) || !in.Field(s.type) || !in.Field(unused) || !in.Field(unused) ||
            !in.Field(unused))
            return DirectoryRead::Failed;
        // What reaches the install list, a web address or a file name is checked here.
        if (!SafeListField(name) || s.build < 0 || s.betaBuild < 0) return DirectoryRead::Failed;
        // Every name is requested, an empty package file too (the folder alone): the folder must be safe as the
        // start of a name, and each file with it.
        if (!s.folder.isEmpty() && !SafeRemoteName(s.folder + QLatin1Char('x'))) return DirectoryRead::Failed;
        for (const QString* file : {&s.fullFile, &s.upgradeFile, &s.betaFile}) {
            if (!file->isEmpty() && !SafeRemoteName(s.folder + *file)) return DirectoryRead::Failed;
        }
        if (!KnownType(s.type)) s.build = 0;  // not a package this updater can place
        pkgs[slot] = s;
    }
    return DirectoryRead::Read;
}

// With "t4s" as speechType, ReadVersionDirectory matches neither speech name to slot 2, and such
// records are counted like others.
QString SpeechPackageType(const QString& windowsVersion) {
    if (windowsVersion == QLatin1String("95")) return QStringLiteral("t4s");
    if (windowsVersion == QLatin1String("XP")) return QStringLiteral("mmv");
    return QStringLiteral("t5s");
}

// Judges by marker files, not by the registry. File names are appended directly to the install,
// Windows and system folders, which must therefore end in "/"; the updater's folder must not need
// one.
bool IsItemInstalled(const QString& type, MarkerPlaces& places) {
    if (type == QLatin1String("upd")) return Exists(places.updaterFolder + QStringLiteral("/updater"));
    if (const ProductRow* product = FindProduct(type)) return Exists(places.installPath + product->program);
    if (type == QLatin1String("dmp")) return Exists(places.installPath + QStringLiteral("CardBack/africa.png"));
    if (type == QLatin1String("wsp")) return Exists(places.installPath + QStringLiteral("speech/general.wsd"));
    if (type == QLatin1String("t4s")) {
        return !places.windowsFolder.isEmpty() && Exists(places.windowsFolder + QStringLiteral("speech/mstts.dll")) &&
               Exists(places.windowsFolder + QStringLiteral("speech/xvoice.dll"));
    }
    if (type == QLatin1String("t5s")) {
        // This also changes the answer for "mmv", which reads the same count: after a "t5s"
        // question it is false until the count is set again.
        places.voiceCount = 0;  // the Speech API 5 voices are not on this system
        return false;
    }
    if (type == QLatin1String("mmv")) return places.voiceCount == 2;
    if (type == QLatin1String("msi")) return Exists(places.systemFolder + QStringLiteral("msiexec.exe"));
    return false;
}

void ReadInstalledVersions(UpdaterState& st) {
    PackageSlot& own = st.pkgs[0];
    own.installedVersion = RegistryRead(own.section, QStringLiteral("VersionNumber"), QStringLiteral("0"));
    own.installedBuild = RegistryRead(own.section, QStringLiteral("BuildNumber"), QStringLiteral("0")).toInt();
    st.needsFull = true;
    for (int i = 1; i <= kListedSlots; ++i) {
        PackageSlot& s = st.pkgs[i];
        s.installedVersion = RegistryRead(s.section, QStringLiteral("VersionNumber"), QStringLiteral("0"));
        s.installedBuild = RegistryRead(s.section, QStringLiteral("BuildNumber"), QStringLiteral("0")).toInt();
        TypeDefaults d;
        // Applies when the marker is there but the registered build is absent, 0 or not a number:
        // an installed "t5s" then counts as 5.1, build 511. A registered build takes precedence.
        if (s.installedBuild == 0 && s.installed && DefaultsOf(s.type, d)) {
            s.installedVersion = d.version;
            s.installedBuild = d.build;
        }
        // One installed game that reaches its own minimum is enough for the whole state. With
        // minBuild 300, an installed 250 leaves needsFull true and 300 clears it.
        if (IsGameType(s.type) && s.installed && s.installedBuild >= s.minBuild) st.needsFull = false;
        if (s.installed && s.type == QLatin1String("t5s")) st.speech5Installed = true;
    }
}

void ClassifyItems(UpdaterState& st) {
    const bool lateSystem = st.windowsVersion == QLatin1String("ME") || st.windowsVersion == QLatin1String("2K") ||
                            st.windowsVersion == QLatin1String("XP");
    for (int i = 1; i <= kListedSlots; ++i) {
        PackageSlot& s = st.pkgs[i];
        const bool game = IsGameType(s.type);
        // Only the product the updater runs for can need its full package; another game type is
        // always offered as an upgrade, and add-ons have just the full one.
        s.kind = (s.type == st.productCode && st.needsFull) ? kindFull : (game ? kindUpgrade : kindFull);
        // A "B" in the installed version marks a beta, which gives status 8 even when the offered
        // build is higher.
        const bool beta = s.installedVersion.contains(QLatin1Char('B'));
        const bool newer = s.build > s.installedBuild;
        if (beta || newer || !s.installed) {
            if (s.installed) {
                s.status = beta ? 8 : 9;
            } else {
                if (s.type == QLatin1String("msi")) s.status = 4;
                else if (s.type == QLatin1String("mmv")) s.status = st.speech5Installed ? 5 : 6;
                else s.status = 5;
                // Must come after the choices above, as it overrides them: a registered version
                // whose marker is gone is reported as missing, whatever the type.
                if (s.installedVersion != QLatin1String("0")) s.status = 7;
            }
        } else if (s.type != QLatin1String("msi")) {
            s.status = 3;
        } else {
            s.status = lateSystem ? 5 : 2;
        }
    }
}

// Needs the kind from ClassifyItems. The choice matches the one in SetDownloadNames, so that the
// size belongs to the file that is fetched.
void ChooseSize(PackageSlot& slot) {
    slot.chosenSize = (!IsGameType(slot.type) || slot.kind == kindFull) ? slot.fullSize : slot.upgradeSize;
}

StatusLook StatusOf(const PackageSlot& slot) {
    switch (slot.status) {
    case 0: return {QStringLiteral("Please inform Velmorand"), kRed, false};
    case 2: return {QStringLiteral("Already installed"), kBlue, false};
    case 3: return {QStringLiteral("You have the latest version"), kBlue, false};
    case 4: return {QStringLiteral("Needed for TTS5 install"), kGrey, false};
    case 5:
        // Compares the build's leading digits, not its value: 1000 and 10005 match, 9999 does not,
        // and the version must be exactly "1.0".
        if (QString::number(slot.build).startsWith(QLatin1String("1000")) && slot.version == QLatin1String("1.0"))
            return {QStringLiteral("Pre-release available"), kGreen, true};
        return {QStringLiteral("Not currently installed"), kBlack, true};
    case 6: return {QStringLiteral("Add-on for Windows XP users"), kBlack, true};
    case 7: return {QStringLiteral("Installed version is missing"), kBlack, true};
    case 8: return {QStringLiteral("Revert to latest non-beta"), kBlack, true};
    case 9: return {QStringLiteral("This is a newer version"), kGreen, true};
    default: return {QStringLiteral("Not yet available."), kBlack, false};
    }
}

// Needs kind and build settled. The folder is joined to the file as it stands and must bring its
// own "/". The build is part of the local name, so another build gets another file.
void SetDownloadNames(PackageSlot& slot, const QString& updaterFolder) {
    const QString build = QString::number(slot.build);
    const QString downloads = updaterFolder + QLatin1Char('/') + gamefiles::kDownloadsFolder + QLatin1Char('/');
    if (IsGameType(slot.type)) {
        const bool full = slot.kind == kindFull;
        slot.remoteName = slot.folder + (full ? slot.fullFile : slot.upgradeFile);
        // Type "tv" with build 502 becomes tvf502.exe as a full package and tvu502.exe as an
        // upgrade.
        slot.localPath = downloads + slot.type + (full ? QStringLiteral("f") : QStringLiteral("u")) + build +
                         QStringLiteral(".exe");
    } else {
        slot.remoteName = slot.folder + slot.fullFile;
        slot.localPath = downloads + slot.type + build +
                         (slot.installLast == QLatin1String("y") ? QStringLiteral(".msi") : QStringLiteral(".exe"));
    }
}

QString InstallListText(UpdaterState& st, const QString& rerunProgram) {
    QStringList lines;
    if (st.selfUpdate) {
        // A new updater travels alone: for product "tv" the row ends in ", RERUNtv" and the
        // packages keep their ready flags for a later list.
        lines << QStringLiteral("VRGRERUN,") + rerunProgram + QStringLiteral(", RERUN") + st.productCode;
    } else {
        // Two passes put the packages marked "y" after all others, with slot order kept within
        // each pass.
        for (const bool last : {false, true}) {
            for (int i = 1; i <= kListedSlots; ++i) {
                PackageSlot& s = st.pkgs[i];
                if (!s.ready || (s.installLast == QLatin1String("y")) != last) continue;
                const bool quiet = s.type != QLatin1String("msi") && s.installLast != QLatin1String("y");
                if (!SafeListField(s.name) || !SafeListField(s.localPath)) return {};
                lines << s.name + QLatin1Char(',') + s.localPath + QLatin1Char(',') +
                             (quiet ? QStringLiteral(" /silent") : QString());
                // Packages of the first pass are used up once listed; those installed last stay
                // ready, so a further call lists them again.
                if (!last) s.ready = false;
            }
        }
    }
    // Checked for both kinds of list; an empty result tells the caller that no list could be
    // written, since a real one holds at least the END row.
    if (!SafeListField(rerunProgram)) return {};
    lines << QStringLiteral("END,END,");
    return lines.join(kCrLf) + kCrLf;
}
