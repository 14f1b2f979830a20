#include "shell/diagnostic.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>

#include <algorithm>

#include "game/backups.h"
#include "platform/savefile.h"
#include "game/scoring/scoreboard.h"
#include "game/turnfiles.h"
#include "media/soundstate.h"
#include "media/speechstate.h"
#include "platform/registry.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/emailer.h"
#include "shell/entrystate.h"
#include "shell/errorreportstate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/messagehooks.h"
#include "shell/selectors.h"
#include "table/layoutstate.h"
#include "ui/menusstate.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kMask = QStringLiteral("********");

// A forum location is host[/folder][:account:password]; the password is what follows the second colon.
int PasswordStart(const QString& value) {
    const int first = value.indexOf(QLatin1Char(':'));
    if (first < 0) return -1;
    const int second = value.indexOf(QLatin1Char(':'), first + 1);
    return second < 0 ? -1 : second + 1;
}

QString MaskLocation(const QString& value) {
    const int at = PasswordStart(value);
    return at < 0 ? value : value.left(at) + kMask;
}

// Every form in which a stored forum password can turn up in a text: as stored, as the program reads it
// (trimmed), and as the settings export writes it; the longest first, so that no part of one is left over.
QStringList StoredForumPasswords() {
    QStringList out;
    auto add = [&](const QString& p) {
        if (!p.trimmed().isEmpty() && !out.contains(p)) out << p;
    };
    for (const QString& section : RegistrySections()) {
        for (const RegistryValue& v : RegistryValues(section)) {
            if (v.name.trimmed().compare(QStringLiteral("PrivateServer"), Qt::CaseInsensitive) != 0) continue;
            for (const QString& value : {v.data, v.data.trimmed()}) {
                const int at = PasswordStart(value);
                if (at < 0) continue;
                for (const QString& p : {value.mid(at), value.mid(at).trimmed()}) {
                    add(p);
                    add(RegistryExportEscape(p));
                }
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return out;
}

QString Number(double v) { return QString::number(v, 'g', 7); }
}  // namespace

QString MaskSecrets(const QString& line) {
    static const QString name = QStringLiteral("\"PrivateServer\"=");
    if (!line.trimmed().startsWith(name, Qt::CaseInsensitive)) {
        // The same value in a plain name=value layout.
        if (line.trimmed().startsWith(QStringLiteral("PrivateServer="), Qt::CaseInsensitive)) {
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

void ClickmenuDiag(bool silent) {
    Guard(
        "Menus:ClickmenuDiag",
        [&] {
            // A report made while a menu is busy still gets its file.
            if (!silent && MenuCommandRefused()) return;
            if (!silent) {
                const int answer = SystemMessage(
                    QStringLiteral("Do you want to create a diagnostic file for analysis by Velmorand Games?"),
                    QStringLiteral("Create Diagnostic File"), sysNoIcon, {QStringLiteral("Yes"), QStringLiteral("No")},
                    1);
                if (answer != 1) return;
            }
            ExportReg(selNormal);
            const QString temp = DocsFolder() + QStringLiteral("/tavldiag.tmp");
            QStringList lines;
            lines << QStringLiteral("Windows ") + WindowsVersion() + QStringLiteral(" (") + OperatingSystemName() +
                         QStringLiteral(")");
            QScreen* screen = QGuiApplication::primaryScreen();
            const QSize px = screen ? screen->size() : QSize();
            lines << QStringLiteral("Resolution: ") + QString::number(px.width()) + QStringLiteral("x") +
                         QString::number(px.height());
            lines << QStringLiteral("Sound: ") + YesOrNo(sound.WavePresent ? -1.0 : 0.0);
            lines << QStringLiteral("MIDI: ") + YesOrNo(general.MidiPresent ? -1.0 : 0.0);
            lines << QStringLiteral("WinSpeech: ") + YesOrNo(speech.EnginePresent[1] ? -1.0 : 0.0);
            lines << QStringLiteral("MS TTS 4: ") + YesOrNo(speech.EnginePresent[2] ? -1.0 : 0.0);
            lines << QStringLiteral("MS TTS 5: ") + YesOrNo(speech.EnginePresent[3] ? -1.0 : 0.0);
            lines << QStringLiteral("Master FontName: ") + layout.MasterFontName;
            lines << QStringLiteral("Master FontSize: ") + Number(layout.MasterFontSize);
            lines << QStringLiteral("Font Exists: ") + YesOrNo(LegalFontName(layout.MasterFontName) ? -1.0 : 0.0);
            if (!shell.StartupComplete) lines << QStringLiteral("Failed during startup");
            QFile in(temp);
            if (in.open(QIODevice::ReadOnly)) {
                QTextStream ts(&in);
                while (!ts.atEnd()) lines << ts.readLine();
                in.close();
            } else {
                lines << QStringLiteral("<Unable to capture registry information>");
            }
            // The export goes before anything else is written, whatever happens next.
            KillFile(temp);
            QByteArray text;
            for (const QString& l : lines) text += (l + kCrLf).toUtf8();
            if (!WriteFileWhole(shell.DiagFile, text)) RaiseSaveFailure(shell.DiagFile);
            WriteBackup(bkDiagnostic);
            SaveScoreboard(2);
            AddTurnFilesToDiag();
            if (!silent) ShowEmailer(2, {}, shell.DiagFile);
        },
        silent);
}
