/*
 * Builds the support report in memory and writes it to shell.DiagFile, then has the backup,
 * scoreboard and turn-file steps run after it. The settings arrive through a temporary file:
 * ExportReg runs first, the file is read line by line into the report, and it is deleted before
 * the report is written. A silent call skips the busy check, the question and the e-mail form, and
 * passes its silence on to Guard.
 */
#include "shell/diagnostic.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>

#include <algorithm>

#include "game/backups.h"
#include "game/scoring/scoreboard.h"
#include "game/turnfiles.h"
#include "media/soundstate.h"
#include "media/speechstate.h"
#include "platform/registry.h"
#include "platform/savefile.h"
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
// Seven significant digits without trailing zeros: 8.25 stays "8.25" and 12.0 becomes "12".
QString Number(double v) { return QString::number(v, 'g', 7); }
}  // namespace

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
                // Answers count from 1 in caption order, so 1 is "Yes"; anything else leaves
                // before a file is touched.
                if (answer != 1) return;
            }
            ExportReg(selNormal);
            const QString temp = DocsFolder() + QStringLiteral("/tavldiag.tmp");
            QStringList lines;
            lines << QStringLiteral("Windows ") + WindowsVersion() + QStringLiteral(" (") + OperatingSystemName() +
                         QStringLiteral(")");
            QScreen* screen = QGuiApplication::primaryScreen();
            // Without a primary screen the size is Qt's invalid QSize, and the line reads "-1x-1".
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
                // readLine drops the line ends, so the exported lines get the same CR LF as the
                // others when the text is joined.
                QTextStream ts(&in);
                while (!ts.atEnd()) lines << ts.readLine();
                // Closed before KillFile, because Windows does not delete a file that is still
                // held open this way.
                in.close();
            } else {
                lines << QStringLiteral("<Unable to capture registry information>");
            }
            // The export goes before anything else is written, whatever happens next.
            KillFile(temp);
            QByteArray text;
            for (const QString& l : lines) text += (l + kCrLf).toUtf8();
            // The system lines and settings must be on disk before the three steps below, since
            // they stand first in the finished report.
            if (!WriteFileWhole(shell.DiagFile, text)) RaiseSaveFailure(shell.DiagFile);
            WriteBackup(bkDiagnostic);
            SaveScoreboard(2);
            AddTurnFilesToDiag();
            // Comes last, so the form is offered only once the steps above have run.
            if (!silent) ShowEmailer(2, {}, shell.DiagFile);
        },
        silent);
}
