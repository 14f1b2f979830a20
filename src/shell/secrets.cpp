#include "shell/secrets.h"

#include <QStringList>

#include <algorithm>

#include "online/forum.h"
#include "online/onlinesettingsstate.h"
#include "platform/registry.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kMask = QStringLiteral("********");

// The values that hold a forum location with its account: the player's own forum and the installation's default.
bool IsForumValue(const QString& name) {
    return name.trimmed().compare(QStringLiteral("PrivateServer"), Qt::CaseInsensitive) == 0 ||
           name.trimmed().compare(QStringLiteral("DefaultForum"), Qt::CaseInsensitive) == 0;
}

QString MaskLocation(const QString& value) {
    const int at = ForumPasswordStart(value);
    return at < 0 ? value : value.left(at) + kMask;
}

// Every form in which a stored forum password can turn up in a text: as stored, as the program reads it
// (trimmed), and as the settings export writes it; the longest first, so that no part of one is left over.
QStringList StoredForumPasswords() {
    QStringList out;
    auto add = [&](const QString& p) {
        if (!p.trimmed().isEmpty() && !out.contains(p)) out << p;
    };
    auto addAll = [&](const QString& p) {
        for (const QString& q : {p, p.trimmed()}) {
            add(q);
            add(RegistryExportEscape(q));
        }
    };
    for (const QString& section : RegistrySections()) {
        for (const RegistryValue& v : RegistryValues(section)) {
            // The password of a player whose desktop keeps no secrets, in the player's section beside the location.
            if (v.name.trimmed().compare(QStringLiteral("PrivateServerPassword"), Qt::CaseInsensitive) == 0)
                addAll(v.data);
            if (!IsForumValue(v.name)) continue;
            for (const QString& value : {v.data, v.data.trimmed()}) {
                const int at = ForumPasswordStart(value);
                if (at < 0) continue;
                addAll(value.mid(at));
            }
        }
    }
    // The player's password as the program holds it (the Secret Service's, which no store shows).
    if (const int at = ForumPasswordStart(onlineSettings.PrivateServer); at >= 0)
        addAll(onlineSettings.PrivateServer.mid(at));
    const QString builtIn = QString::fromLatin1(kBuiltInForumEndpoint);
    if (const int at = ForumPasswordStart(builtIn); at >= 0) add(builtIn.mid(at));
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return out;
}
}  // namespace

int ForumPasswordStart(const QString& value) {
    const int first = value.indexOf(QLatin1Char(':'));
    if (first < 0) return -1;
    const int second = value.indexOf(QLatin1Char(':'), first + 1);
    return second < 0 ? -1 : second + 1;
}

QString MaskSecrets(const QString& line) {
    const QString valueName = line.trimmed().startsWith(QStringLiteral("\"DefaultForum\"="), Qt::CaseInsensitive) ||
                                      line.trimmed().startsWith(QStringLiteral("DefaultForum="), Qt::CaseInsensitive)
                                  ? QStringLiteral("DefaultForum")
                                  : QStringLiteral("PrivateServer");
    const QString name = QLatin1Char('"') + valueName + QStringLiteral("\"=");
    if (!line.trimmed().startsWith(name, Qt::CaseInsensitive)) {
        // The same value in a plain name=value layout.
        if (line.trimmed().startsWith(valueName + QLatin1Char('='), Qt::CaseInsensitive)) {
            const int eq = line.indexOf(QLatin1Char('='));
            return line.left(eq + 1) + MaskLocation(line.mid(eq + 1));
        }
        return line;
    }
    const int start = line.indexOf(name, 0, Qt::CaseInsensitive) + name.size();
    QString value = line.mid(start);
    const bool quoted = value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')) && value.size() >= 2;
    if (quoted) value = value.mid(1, value.size() - 2);
    const QString masked = MaskLocation(value);
    return line.left(start) + (quoted ? QStringLiteral("\"") + masked + QStringLiteral("\"") : masked);
}

QString MaskForumPasswords(const QString& text) {
    QString out = text;
    for (const QString& password : StoredForumPasswords()) out.replace(password, kMask, Qt::CaseInsensitive);
    return out;
}

QString MaskedRegistryExport() {
    QStringList lines = RegistryExportText().split(kCrLf);
    for (QString& line : lines) line = MaskSecrets(line);
    return MaskForumPasswords(lines.join(kCrLf));
}
