#include "prefs/options.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <limits>

#include "platform/errors.h"
#include "platform/registry.h"
#include "prefs/folders.h"
#include "prefs/prefs.h"

OptionsState options;

namespace {

// The text of a raw read: the stored value, or the default's text when it is missing.
QString RawRead(const QString& section, const QString& name, const QString& def) {
    const QString path = ResolveSection(kBaseSection, section);
    CheckWhichRegSect(path);
    // There is no older settings store on this system: the legacy location reads as missing, so a section
    // without a key of its own gives the defaults. A key created since the check is read at once.
    return RegistryRead(path, name, def);
}

// A number as the readers accept it: decimal in the C locale, surrounding blanks allowed.
bool ParseNumber(const QString& text, double& out) {
    bool ok = false;
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    // Only plain decimal numbers: no hexadecimal, no infinities.
    for (QChar c : t) {
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+') ||
              c == QLatin1Char('e') || c == QLatin1Char('E')))
            return false;
    }
    out = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(out);
}

}  // namespace

QString IniValue::Text() const {
    switch (kind_) {
        case Kind::Number:
            if (number_ == std::floor(number_) && std::fabs(number_) < 1e15)
                return QString::number(static_cast<qint64>(number_));
            return QLocale::c().toString(number_, 'g', 15);
        case Kind::Text: return text_;
        case Kind::Unset: break;
    }
    return {};
}

bool IniSame(const IniValue& a, const IniValue& b) {
    using K = IniValue::Kind;
    const bool aNum = a.kind_ != K::Text, bNum = b.kind_ != K::Text;
    if (aNum && bNum) return a.number_ == b.number_;
    if (!aNum && !bNum) return a.text_ == b.text_;
    if (a.kind_ == K::Unset) return b.text_.isEmpty();
    if (b.kind_ == K::Unset) return a.text_.isEmpty();
    return a.Text() == b.Text();
}

bool IsShutdownMarker(const QString& section) {
    return section.toLower() == kShutdownMarker.toLower();
}

QString ResolveSection(const QString& base, const QString& section) {
    return Guard(
        "Options:ResolveSection",
        [&] {
            if (section.isEmpty()) return QString();
            if (section == base) return base;
            return base + QLatin1Char('\\') + section;
        },
        base, section);
}

void CheckWhichRegSect(const QString& keyPath) {
    Guard(
        "Options:CheckWhichRegSect",
        [&] {
            if (keyPath == options.LastCheckedSection) return;
            options.LastCheckedSection = keyPath;
            options.UseLegacySettings = !RegistryExists(keyPath);
        },
        keyPath);
}

QString IniReadString(const QString& section, const QString& name, const QString& def) {
    return Guard(
        "Options:IniReadString", [&] { return RawRead(section, name, def).trimmed(); }, section, name, def);
}

int IniReadInteger(const QString& section, const QString& name, int def) {
    try {
        const QString raw = RawRead(section, name, QString::number(def)).trimmed();
        double v = 0;
        if (ParseNumber(raw, v)) {
            const double r = std::nearbyint(v);  // halves to even
            if (r < -32768.0 || r > 32767.0) return def;
            return static_cast<int>(r);
        }
        if (raw.left(4) == QLatin1String("True")) return -1;
        return 0;  // "False", empty and any other text
    } catch (...) {
        return 0;
    }
}

bool IniReadBool(const QString& section, const QString& name, bool def) {
    return IniReadInteger(section, name, def ? -1 : 0) == -1;
}

int IniReadLong(const QString& section, const QString& name, int def) {
    try {
        const QString raw = RawRead(section, name, QString::number(def));
        double v = 0;
        if (!ParseNumber(raw, v)) return 0;
        const double r = std::nearbyint(v);
        if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
            return def;
        return static_cast<int>(r);
    } catch (...) {
        return 0;
    }
}

QString IniReadFilename(const QString& section, const QString& name, const QString& def) {
    try {
        QString text = RawRead(section, name, def).trimmed();
        if (text == QLatin1String("[none]")) return {};
        if (!PrefFileExists(text) && PrefPathFile(text) != QLatin1String("[none]")) {
            text = def;
            if (!PrefFileExists(text)) return {};
        }
        return text;
    } catch (...) {
        return {};
    }
}

void IniWrite(const QString& section, const QString& name, const IniValue& value, const IniValue& skip) {
    Guard(
        "Options:IniWrite",
        [&] {
            if (IsShutdownMarker(section) || IniSame(value, skip)) return;
            RegistryWrite(ResolveSection(kBaseSection, section), name, value.Text());
        },
        section, name, value.Text(), skip.Text());
}

void IniWriteString(const QString& section, const QString& name, const QString& value, const QString& skip) {
    Guard(
        "Options:IniWriteString",
        [&] {
            if (IsShutdownMarker(section)) return;
            if (value.toLower().trimmed() == skip.toLower().trimmed()) return;
            RegistryWrite(ResolveSection(kBaseSection, section), name, value);
        },
        section, name, value, skip);
}

void IniWriteSoundFile(const QString& section, const QString& name, const QString& value, const QString& skip) {
    Guard(
        "Options:IniWriteSoundFile",
        [&] {
            // The marker holds here too, or a save after it would leave a section named after the marker.
            if (IsShutdownMarker(section)) return;
            if (value.toLower().trimmed() == skip.toLower().trimmed()) return;
            RegistryWrite(ResolveSection(kBaseSection, section), name,
                          value.isEmpty() ? QStringLiteral("[none]") : value);
        },
        section, name, value, skip);
}

void IniDelete(const QString& section) {
    try {
        const QString path = ResolveSection(kBaseSection, section);
        CheckWhichRegSect(path);
        // With no older store on this system, deleting its section is done at once.
        if (!options.UseLegacySettings) RegistryDelete(path);
    } catch (...) {
    }
}

void IniDeleteValue(const QString& base, const QString& section, const QString& name) {
    try {
        const QString path = base + QLatin1Char('\\') + section;
        CheckWhichRegSect(path);
        RegistryDeleteValue(path, name);
    } catch (...) {
    }
}

QString DefaultSoundFile(const QString& fileName) {
    return PrefProgramFolder() + QStringLiteral("/Sounds/") + fileName;
}

int FinalDiscardRule() { return (prefs.MustGin && !prefs.DoubleGin) ? 1 : 0; }

void ExportReg(int) {
    // not built yet
}

void ReadOptions() {
    // not built yet
}

void SaveOptions() {
    // not built yet
}

void CheckSafeMode() {
    // not built yet
}

void BackupPrefs() {
    // not built yet
}

void CheckAutoSaveConfig() {
    if (!options.OptionsLoading && prefs.AutoSave) SaveOptions();
}
