/*
 * Supplies services used across the program: the folders of its files, waits that keep the event
 * loop turning, starting other programs, conversions of numbers and texts, and some drawing. The
 * folders are worked out at the first request and kept in the shared state. The waits measure time
 * with NowMs, whose clock SetMsClock can replace, and pass events through a few common procedures
 * that do nothing while EventsHeld says so. Handlers run inside such a pass, so a caller must
 * expect shared state to have changed when a wait returns.
 */
#include "shell/general.h"

#include <QMainWindow>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <ctime>

#include "game/ai/autoplaystate.h"
#include "game/moves/tableinputstate.h"
#include "media/sound.h"
#include "online/link.h"
#include "platform/audio.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "shell/message.h"
#include "shell/monochrome.h"
#include "shell/runstate.h"
#include "platform/picturebox.h"
#include "platform/registry.h"
#include "platform/savefile.h"
#include "prefs/dialog/selector.h"
#include "platform/audio.h"
#include "prefs/prefsstate.h"
#include "table/cards/cardbackstate.h"
#include "table/tablesurface.h"
#include "media/speech.h"
#include "ui/menusstate.h"

GeneralState general;

namespace {
const QString kMakerFolder = QStringLiteral("Velmorand Games");
const QString kGameFolder = QStringLiteral("Rev Orari");

// Gives a reference, so that SetMsClock can exchange the clock that is kept. As a local static it
// exists as soon as it is asked for, even while other static objects are being set up. An empty
// function means real time.
MsClock& InjectedClock() {
    // test hook: the clock a test puts in place of the real one.
    static MsClock clock;
    return clock;
}

// One clock for the whole program: monotonic, 64 bits, never wraps.
qint64 NowMs() {
    // handle: the program's monotonic clock, started once.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    if (InjectedClock()) return InjectedClock()();
    // Counted from the first call of this function, so a single value means little and callers
    // work with differences.
    return clock.elapsed();
}

void MakeFolder(const QString& path) {
    if (!QFileInfo(path).isDir()) QDir().mkpath(path);  // a failure shows later, where a file is written
}

// Rounds to the nearest whole number, halves to the even one, into 16 bits.
int ToInteger16(double v) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v);
    // The test is written as a negation so that NaN, which fails both comparisons, raises the
    // error as well. It looks at the rounded value: 32767.4 passes, while 32767.5 has become 32768
    // and overflows.
    if (!(r >= -32768.0 && r <= 32767.0)) RaiseError(errOverflow);
    return static_cast<int>(r);
}

// A value read as a Boolean: a number is true when not 0; a text when "True", or a number that is not 0.
bool TextAsBoolean(const QString& value) {
    const QString t = value.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double n = t.toDouble(&ok);  // C locale
    // An empty text ends here too, since it is neither one of the two words nor a number.
    if (!ok) RaiseError(errTypeMismatch);
    return n != 0.0;
}
}  // namespace

// ---------------------------------------------------------------- folders

QString GetSpecialfolder(int folder) {
    QString path;
    switch (folder) {
        case csidlAppData: path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); break;
        case csidlPersonal: path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); break;
        // An unknown folder number gives the same empty answer as a folder the system does not
        // have.
        default: return {};
    }
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    // Trailing slashes are gone by now, so callers can append a slash and a name. A lone "/" is
    // kept.
    return path;
}

void SetFileLocations() {
    Guard("General:SetFileLocations", [] {
        // Without a shell folder the home folder is the base, never the root of the file system.
        QString appData = GetSpecialfolder(csidlAppData);
        if (appData.isEmpty()) appData = QDir::homePath();
        QString docs = GetSpecialfolder(csidlPersonal);
        if (docs.isEmpty()) docs = QDir::homePath();

        general.dataFolder = appData + QLatin1Char('/') + kMakerFolder;
        MakeFolder(general.dataFolder);
        MakeFolder(general.dataFolder + QStringLiteral("/Turn Data"));
        MakeFolder(general.dataFolder + QStringLiteral("/Downloads"));

        general.docsFolder = docs + QLatin1Char('/') + kMakerFolder + QLatin1Char('/') + kGameFolder;
        // mkpath makes missing parents too, so this one call creates both the maker's folder and
        // the game's folder in it.
        MakeFolder(general.docsFolder);
    });
}

// Either getter fills both folders when its own is still empty, and creates them on disk. The
// reference is to the shared state, so it shows a later change by SetFileLocations.
const QString& DataFolder() {
    if (general.dataFolder.isEmpty()) SetFileLocations();
    return general.dataFolder;
}

const QString& DocsFolder() {
    if (general.docsFolder.isEmpty()) SetFileLocations();
    return general.docsFolder;
}

void CleanupStaleTemporaries() {
    Guard("General:CleanupStaleTemporaries", [] {
        const QString data = DataFolder();
        const QStringList folders{data, data + QStringLiteral("/Turn Data"), data + QStringLiteral("/Downloads"),
                                  DocsFolder(), QFileInfo(RegistryStoreFile()).absolutePath()};
        for (const QString& folder : folders) RemoveStaleTemporariesIn(folder);
    });
}

namespace {
bool InBuildTree(const QString& build, const QString& dir) {
    // With a build folder /b, the folders /b and /b/tests count, but /b/tests/x does not. The
    // canonical path of a folder that does not exist is empty; without the first test, two empty
    // paths would count as a match.
    return !build.isEmpty() && (dir == build || QFileInfo(dir).path() == build);
}
}  // namespace

QString ProgramFolderOf(const QString& programDir) {
    // A program of the build tree (the game in the build folder, the tests, tools and benchmarks one folder down)
    // takes the source tree's assets, or those the environment names; any other, installed, only its own.
    const QString build = QFileInfo(QStringLiteral(TAVOLINE_BUILD_DIR)).canonicalFilePath();
    // Canonical paths on both sides resolve symbolic links, so a program started through a link is
    // still recognised.
    const QString dir = QFileInfo(programDir).canonicalFilePath();
    if (InBuildTree(build, dir)) {
        const QString given = qEnvironmentVariable("TAVOLINE_PROGRAM_FOLDER");
        if (!given.isEmpty()) return QDir::cleanPath(given);
        return QDir::cleanPath(QStringLiteral(TAVOLINE_ASSETS_DIR));
    }
    // A companion the update manager fetched into the data folder takes the assets of the game that fetched it:
    // the program folder the game records at every start.
    if (!dir.isEmpty() && dir == QFileInfo(DataFolder()).canonicalFilePath()) {
        // An empty record, or one naming a folder that is gone, falls through to the rules for
        // installed programs. Getting this far calls DataFolder, which creates the data folder if
        // it was not there yet.
        const QString run = ReadRunPath();
        if (!run.isEmpty() && QFileInfo(run).isDir()) return QDir::cleanPath(run);
    }
    // The package's private programs (lib/tavoline) take the assets of the game beside them.
    const QFileInfo own(programDir);
    // From /usr/lib/tavoline two steps up lead to /usr/share/tavoline; from /usr/bin the last line
    // needs one step to reach the same folder. cleanPath works on the text alone, so the result
    // need not exist.
    if (own.fileName() == QLatin1String("tavoline") && QFileInfo(own.path()).fileName() == QLatin1String("lib"))
        return QDir::cleanPath(programDir + QStringLiteral("/../../share/tavoline"));
    return QDir::cleanPath(programDir + QStringLiteral("/../share/tavoline"));
}

// Worked out anew at each call, and it needs the application object to exist, because Qt takes the
// program's directory from it.
QString ProgramFolder() { return ProgramFolderOf(QCoreApplication::applicationDirPath()); }

QString BuildTreeFolder() {
    const QString build = QFileInfo(QStringLiteral(TAVOLINE_BUILD_DIR)).canonicalFilePath();
    const QString dir = QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
    // Gives the build folder itself even when the program lies one folder below it, and an empty
    // string for a program outside the tree.
    return InBuildTree(build, dir) ? build : QString();
}

QString CheckPath(const QString& fileName) {
    return Guard("General:CheckPath", [&]() -> QString {
        // A bare name such as "x.bmp" is placed in the program folder. A name with a slash in it,
        // even "sub/x.bmp", comes back unchanged, and so does an empty one.
        if (!fileName.isEmpty() && FilePath(fileName).isEmpty()) {
            return ProgramFolder() + QLatin1Char('/') + fileName;
        }
        return fileName;
    }, fileName);
}

// ---------------------------------------------------------------- system details and names

void GetSysDetails() {
    Guard("General:GetSysDetails", [] {
        // A sound server that answers with an output counts as a sound output.
        const bool wave = audio::OutputPresent();
        sound.WavePresent = wave;
        if (wave) SaveOrigVolume();
        // MIDI is played by a software synthesiser through the sound output.
        general.MidiPresent = wave;
        general.TwipsPerPixelX = TwipsPerPixel;
        general.TwipsPerPixelY = TwipsPerPixel;
        // The scale is relative to 15 twips per pixel, which gives 1.0.
        general.TwipScaleX = static_cast<float>(general.TwipsPerPixelX) / 15.0f;
        general.TwipScaleY = static_cast<float>(general.TwipsPerPixelY) / 15.0f;
    });
}

QString GetWindowsSysDir() {
    return Guard("General:GetWindowsSysDir", []() -> QString { return QStringLiteral("/usr/lib/"); });
}

QString WindowsVersion() {
    return Guard("General:WindowsVersion", []() -> QString { return QStringLiteral("Vista"); });
}

QString OperatingSystemName() {
    QString name = QSysInfo::prettyProductName();
    // "Ubuntu" becomes "Linux (Ubuntu)", while a name that already begins with "Linux" stays as it
    // is.
    if (!name.startsWith(QStringLiteral("Linux"))) name = QStringLiteral("Linux (") + name + QLatin1Char(')');
    return name;
}

bool ValidPlayerName(const QString& name) {
    return Guard("General:ValidPlayerName", [&] {
        if (name.isEmpty() || name.size() > 8) return false;
        for (const QChar c : name) {
            const char16_t u = c.unicode();
            // The ranges are compared by character code because the letter test of QChar would
            // also let accented letters through.
            const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
            if (!ok) return false;
        }
        // Device names: a scoreboard folder copied to another system keeps working there.
        static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])$"),
                                               QRegularExpression::CaseInsensitiveOption);
        // The expression is anchored at both ends: "con" and "COM1" are refused, "con1" and
        // "com10" are accepted.
        return !device.match(name).hasMatch();
    }, name);
}

double MenuBarOffset() {
    return Guard("General:MenuBarOffset", []() -> double {
        QMenuBar* bar = TableBoxes() ? TableBoxes()->Window->menuBar() : nullptr;
        if (!bar) return 0.0;
        const auto actions = bar->actions();
        // The ninth menu is read by its index below, so a shorter bar has to leave here.
        if (actions.size() < 9) return 0.0;
        const QRect first = bar->actionGeometry(actions[0]);
        const QRect last = bar->actionGeometry(actions[8]);
        const int t = first.top(), b = first.bottom() + 1, l = last.bottom() + 1;
        // A bar that has not been laid out yet has no height, and the division below would be by
        // zero.
        if (b == t) return 0.0;
        // The height from the top of the first menu to the bottom of the ninth, divided by one
        // row's height, gives the number of rows. With rows of 20 pixels and the ninth menu in the
        // second row this is 40 / 20 - 1 = 1, so one menu height is returned; on a single row it
        // is 0.
        return (static_cast<double>(l - t) / (b - t) - 1.0) * SystemMetric(SM_CYMENU);
    });
}

double CheckLimits(double value, double lower, double upper) {
    return Guard("General:CheckLimits", [&] {
        // The upper limit is tested first and so wins if the limits are crossed. NaN fails both
        // tests and comes back as it is.
        if (value > upper) return upper;
        if (value < lower) return lower;
        return value;
    }, value, lower, upper);
}

// ---------------------------------------------------------------- files and programs

bool FileExists(const QString& path) {
    try {
        if (path.trimmed().isEmpty()) return false;
        const QFileInfo info(path);
        // A folder or a hidden file, which on Linux is one whose name begins with a dot, counts as
        // absent. KillFile and PicfileToFloat rely on this answer and therefore leave such files
        // alone.
        return info.exists() && info.isFile() && !info.isHidden();
    } catch (...) {
        return false;
    }
}

QString FilePath(const QString& path) {
    return Guard("General:FilePath", [&]() -> QString {
        const qsizetype i = path.lastIndexOf(QLatin1Char('/'));
        if (i < 0) return {};
        // For "/b.txt" the text before the slash is empty, which would look like a name without a
        // folder. "/a/b.txt" gives "/a" and "b.txt" gives an empty text.
        if (i == 0) return QStringLiteral("/");
        return path.left(i);
    }, path);
}

QString PathFile(const QString& path) {
    return Guard("General:PathFile", [&]() -> QString {
        const qsizetype i = path.lastIndexOf(QLatin1Char('/'));
        // The counterpart of FilePath: a path that ends in a slash gives an empty name.
        return i < 0 ? path : path.mid(i + 1);
    }, path);
}

void KillFile(const QString& path) {
    if (!FileExists(path)) return;
    QFile::remove(path);
    if (!FileExists(path)) return;
    QElapsedTimer bound;
    bound.start();
    QTimer wake;  // the passes sleep until an event or the next tick instead of polling
    wake.start(10);
    // Gives up after two seconds without saying so; a caller that must know asks FileExists again.
    // Events are handled meanwhile, so other code of the program can run inside this call.
    while (FileExists(path) && bound.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void KillTempFile() {
    Guard("General:KillTempFile", [] { KillFile(DataFolder() + QStringLiteral("/tavoli.tmp")); });
}

QString GetFileSpec(const QString& title, const QString& searchSpec, const QString& currentFile) {
    return Guard("General:GetFileSpec", [&]() -> QString {
        QString pattern = searchSpec;
        const qsizetype bar = searchSpec.indexOf(QLatin1Char('|'));
        // Drops the description together with the bar and the one character after it: "Pictures|
        // *.bmp" gives "*.bmp". A text without a bar is used whole as the pattern.
        if (bar >= 0) pattern = searchSpec.mid(bar + 2);
        return RunSelector(title, pattern, currentFile);
    }, title, searchSpec, currentFile);
}

int LaunchFile(const QString& path) {
    return Guard("General:LaunchFile", [&] {
        const QUrl url = path.contains(QStringLiteral("://")) ? QUrl(path) : QUrl::fromLocalFile(path);
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return 2;  // file not found
        // 42 says that the desktop accepted the request, not that a program has opened the file.
        return QDesktopServices::openUrl(url) ? 42 : 31;                        // 31: no association
    }, path);
}

bool LaunchText(const QString& path) {
    try {
        // The association is asked for first so that the player gets a message when there is none.
        // True covers both the launch and the message; false means that something threw.
        if (!CanRunFile(path).isEmpty()) {
            LaunchFile(path);
        } else {
            ShowMessage(QStringLiteral("Cannot locate associated reader for txt files."), 2, QStringLiteral("OK"),
                        {}, {}, {}, 1, kProgramTitle + QStringLiteral(" - Cannot Display TXT File"));
        }
        return true;
    } catch (...) {
        return false;
    }
}

QString CanRunFile(const QString& path) {
    return Guard("General:CanRunFile", [&]() -> QString {
        const auto query = [](const QStringList& args) -> QString {
            QProcess p;
            p.start(QStringLiteral("xdg-mime"), args);
            // Covers a missing xdg-mime as well as a failing or slow one. Each of the two queries
            // may hold the caller for up to five seconds, and no events are passed meanwhile.
            if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
                return {};
            }
            return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        };
        QString file = path;
        // A bare name is looked for in the data folder here, unlike in CheckPath, which takes the
        // program folder.
        if (FilePath(file).isEmpty()) file = DataFolder() + QLatin1Char('/') + file;
        const QString type = query({QStringLiteral("query"), QStringLiteral("filetype"), file});
        if (type.isEmpty()) return {};
        // The second question builds on the first: the file's type, such as text/plain, leads to
        // the desktop entry that opens it. An empty answer means that nothing is set for that
        // type.
        return query({QStringLiteral("query"), QStringLiteral("default"), type});
    }, path);
}

int RunProgWait(const QString& program, const QStringList& arguments, bool wait) {
    return Guard("General:RunProgWait", [&] {
        if (!wait) {
            QProcess p;
            p.setProgram(program);
            p.setArguments(arguments);
            // The detached program may outlive this one, so it gets the null device instead of
            // sharing this program's streams.
            p.setStandardInputFile(QProcess::nullDevice());
            p.setStandardOutputFile(QProcess::nullDevice());
            p.setStandardErrorFile(QProcess::nullDevice());
            // Without waiting, 0 means that the start failed and 259 that it worked. With waiting,
            // the result is the program's own exit code, where 0 usually means success, so the two
            // cases must be read differently.
            if (!p.startDetached()) return 0;
            return 259;  // still running
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(program, arguments);
        // A program that cannot be started cannot be waited for: -1, never an exit code of success.
        if (!p.waitForStarted(-1)) return -1;
        // Waits without a limit and passes no events, so the windows stand still until the other
        // program ends. A crash gives -1 like a failed start.
        if (!p.waitForFinished(-1)) return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }, (QStringList{program} + arguments).join(QLatin1Char(' ')), wait);
}

// ---------------------------------------------------------------- waits and the event loop

qint64 ProgramMs() { return NowMs(); }

MsClock SetMsClock(MsClock clock) {
    // The old clock is handed back so that the caller can restore it; an empty one puts real time
    // back.
    MsClock old = std::move(InjectedClock());
    InjectedClock() = std::move(clock);
    return old;
}

namespace {
// A pass with InDoEvents set that sleeps until an event comes or ms of real time pass.
void SleepUntilEvent(qint64 ms) {
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    // The timer is the event that ends the sleep if no other comes. It is capped at one second, so
    // one call may return well before a longer time has passed, and callers that need the full
    // time have to repeat it.
    wake.start(static_cast<int>(std::min<qint64>(ms, 1000)));
    general.InDoEvents = true;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    general.InDoEvents = false;
}

// The sound's waits run in real time, whatever clock a test puts in.
bool SoundEventWait(int ms) {
    // False says that no time was spent here, because events may not be passed at the moment.
    if (EventsHeld()) return false;
    SleepUntilEvent(ms);
    return true;
}
// The initialiser runs while the program's static objects are set up, so the sound gets its wait
// without a call in the start-up. Nothing reads the constant itself.
[[maybe_unused]] const bool kSoundWaitLent = (audio::SetEventWait(&SoundEventWait), true);
}  // namespace

void SleepInEvents(qint64 ms) {
    if (EventsHeld()) return;
    // Real sleep does not move a replaced clock forward, so a test gets one pass without sleeping.
    if (InjectedClock() || ms <= 0) {
        GoDoEvents();
        return;
    }
    SleepUntilEvent(ms);
}

void PassEvents(qint64 sleepMs) {
    if (EventsHeld()) return;
    // Like SleepInEvents, except that this procedure itself leaves InDoEvents and lastSlicedPass
    // untouched, whichever way it goes.
    if (InjectedClock() || sleepMs <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(static_cast<int>(std::min<qint64>(sleepMs, 1000)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

namespace {
// The clock of the event slices: the program clock while a test replaces it, else the system's tick clock
// (monotonic, a tick fine; cheaper to read than the precise one, and read before every drawn hand).
qint64 SliceClockMs() {
    if (InjectedClock()) return InjectedClock()();
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    // Seconds and nanoseconds become milliseconds: 2 s and 500000000 ns give 2500.
    return static_cast<qint64>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}
}  // namespace

bool TimeSlicedEvents() {
    if (EventsHeld()) return false;
    const qint64 now = SliceClockMs();
    // The second half covers a clock that has gone back, as when a test puts in its own. The
    // negative difference would otherwise count as a slice not yet used up and hold back the
    // passes until the clock had caught up.
    if (now - general.lastSlicedPass < kEventSliceMs && now >= general.lastSlicedPass) return false;
    GoDoEvents();
    return true;
}

void GoDoEvents() {
    if (EventsHeld()) return;
    general.InDoEvents = true;
    Guard("General:GoDoEvents", [] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    general.InDoEvents = false;
    // Stamped after the pass, so the next slice is counted from its end and a long pass is not
    // followed at once by another. A call turned away by EventsHeld sets no stamp and leaves the
    // slice due.
    general.lastSlicedPass = SliceClockMs();
}

qint64 ElapsedTime(int mode) {
    return Guard("General:ElapsedTime", [&]() -> qint64 {
        GoDoEvents();
        // Mode 1 starts the stopwatch and other modes read it. The pass above comes first, so its
        // time is left out at a start and counted in a reading. There is one stopwatch for all
        // callers: a new start discards the previous one.
        if (mode == 1) {
            general.stopwatchStart = NowMs();
            return 0;
        }
        return NowMs() - general.stopwatchStart;
    }, mode);
}

void ForceWait(qint64 ms) {
    Guard("General:ForceWait", [&] {
        // Each wait keeps its own start, so waits nested in its passes cannot lengthen it.
        const qint64 start = NowMs();
        GoDoEvents();
        QTimer wake;  // lets the loop sleep between passes instead of polling
        wake.setInterval(5);
        wake.start();
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            // Auto play in player mode or with the tutorial cuts the wait short, unless an auto
            // session is running. The test stands inside the loop, so a click handled in a pass
            // can end a wait already under way.
            if (autoPlay.AutoPlayActive && (autoPlay.AutoPlayerMode || autoPlay.TutorialActive) &&
                !autoPlay.AutoSessionActive) {
                return;
            }
            GoDoEvents();
            const qint64 passed = NowMs() - start;
            if (passed > ms) return;
            // Shortens the last tick to what is left: in a wait of 52 ms with 50 gone, the
            // interval drops from 5 to 2. It stays at 1 or more, because a timer of 0 fires on
            // every pass and the loop would no longer sleep.
            if (ms - passed < wake.interval()) wake.setInterval(static_cast<int>(std::max<qint64>(1, ms - passed)));
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }, ms);
}

void WaitAMoment(qint64 ms) {
    Guard("General:WaitAMoment", [&] {
        // The interruption is read and cleared at once, so it cancels a single wait. If it is set
        // while ForceWait below is running, it is the next call that is skipped.
        const bool interrupted = general.WaitInterrupted;
        general.WaitInterrupted = false;
        if (ms == 0 || interrupted || autoPlay.HintActive || autoPlay.NoWaitMode ||
            (autoPlay.FastAutoDisplay && autoPlay.AutoPlayActive)) {
            return;
        }
        if (autoPlay.TutorialButtonPressed && autoPlay.TutorialActive) {
            // A pressed tutorial button replaces the asked time by 50 ms, whatever ms was.
            ForceWait(50);
        } else {
            ForceWait(ms);
        }
    }, ms);
}

void WaitForSilence() {
    Guard("General:WaitForSilence", [] { WaitForQuiet(); });
}

void WaitforLinkedProgram() {
    Guard("General:WaitforLinkedProgram", [] {
        const qint64 start = NowMs();
        bool found = false;
        QTimer wake;
        wake.start(10);
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const qint64 passed = NowMs() - start;
            // The wait has two stages. Before the linked program has been seen, a count of 0 means
            // that it has not started yet; afterwards, the same 0 means that it has ended. Without
            // the flag the first look would often end the wait too early.
            if (!found && LinkedProgActive() > 0) found = true;
            if (found) {
                if (LinkedProgActive() == 0) return;
                if (LinkedWindowVisible()) return;
            }
            // The 15 seconds cover both stages together. The caller is not told which of the ways
            // out was taken.
            if (passed > 15000) return;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    });
}

void TrapDoubleClick() {
    Guard("General:TrapDoubleClick", [] {
        ++general.doubleClickCount;
        if (general.doubleClickCount <= 3) return;
        // The fourth call shows the advice. Starting again from -50, it takes 54 more calls to get
        // past 3, so the next advice is far off. The count is set before the box opens, so that
        // calls made while it is showing do not open another.
        general.doubleClickCount = -50;
        SoundBell();
        const QString lf = QStringLiteral("\n");
        const QString text = kProgramTitle + QStringLiteral(" has noticed that you use double-clicks") + lf +
                             QStringLiteral("rather frequently.") + lf + lf + QStringLiteral("Although ") +
                             kProgramTitle + QStringLiteral(" protects against this, sometimes") + lf +
                             QStringLiteral("this practice can cause unpredictable game processing") + lf +
                             QStringLiteral(" errors.") + lf + lf +
                             QStringLiteral("For safety, please use single mouse-clicks only (except") +
                             QStringLiteral("\r\n") + QStringLiteral("when double-click AutoMelding).");
        ShowMessage(text, 1, QStringLiteral("OK"), {}, {}, {}, 1, kProgramTitle + QStringLiteral(" Advisory"));
    });
}

// Actions can be nested: an inner one just lowers actionDepth, and LinkDropHeld is asked when the
// count reaches 0.
GameAction::~GameAction() {
    // The outermost action is over: the drop it was hurried for completes, and the table is given back.
    if (--general.actionDepth == 0 && LinkDropHeld()) ClearMustWait();
}

void ClearMustWait() {
    Guard("General:ClearMustWait", [] {
        // Comes before the tests below, so a held drop is completed during auto play and while
        // hosting as well.
        CompleteHeldDrop();
        // Under auto play the mouse stays inhibited and the menus stay busy.
        if (autoPlay.AutoPlayActive) return;
        tableInput.MouseInhibited = false;
        menus.MenuBusy = false;
        // A host gets the mouse back and MenuBusy is cleared, but the menus are not enabled here.
        if (onlineLink.Hosting) return;
        if (TableSurface* f = TableBoxes()) f->EnableMenus();
    });
}

// ---------------------------------------------------------------- numbers, texts and sound

int LargerOf(double a, double b) {
    // The result is rounded as in ToInteger16, so LargerOf(2.5, 1) gives 2, and a result outside
    // 16 bits raises an overflow. SmallerOf follows the same rule.
    return Guard("General:LargerOf", [&] { return ToInteger16(a > b ? a : b); }, a, b);
}

int SmallerOf(double a, double b) {
    return Guard("General:SmallerOf", [&] { return ToInteger16(a < b ? a : b); }, a, b);
}

double ReverseDigits(double value) {
    return Guard("General:ReverseDigits", [&]() -> double {
        // A whole number below 1E+15 is written as its digits alone: they are reversed without the text.
        const double whole = std::fabs(value);
        // Below this bound a double holds each whole number exactly and the value fits into 64
        // bits. The sign is dropped and zeros at the end vanish: 120 gives 0, then 2, then 21, and
        // -120 gives 21 too.
        if (whole < 1e15 && whole == std::floor(whole)) {
            double result = 0.0;
            for (auto n = static_cast<qint64>(whole); n > 0; n /= 10) result = result * 10.0 + static_cast<double>(n % 10);
            return result;
        }
        const QString text = NumberText(value).trimmed();
        QString reversed(text.size(), QChar());
        for (qsizetype i = 0; i < text.size(); ++i) reversed[i] = text[text.size() - 1 - i];
        const qsizetype e = reversed.indexOf(QLatin1Char('E'));
        // Reversing has put the exponent in front of the E, so the digits wanted are those behind
        // it.
        if (e >= 0) reversed = reversed.mid(e + 1);
        const qsizetype dot = reversed.indexOf(QLatin1Char('.'));
        // What stood after the decimal point now stands before it and is what remains: the text
        // 12.5 turns into 5.21 and gives 5.
        if (dot >= 0) reversed = reversed.left(dot);
        reversed = reversed.trimmed();
        // Read the leading digits as a number; what follows them (a sign) is not part of it.
        double result = 0.0;
        for (const QChar c : reversed) {
            if (!c.isDigit()) break;
            result = result * 10.0 + (c.unicode() - u'0');
        }
        return result;
    }, value);
}

QString RightFormat(double value, const QString& pattern) {
    return Guard("General:RightFormat", [&]() -> QString {
        const double rounded = std::round(value);  // halves away from zero
        const qsizetype firstZero = pattern.indexOf(QLatin1Char('0'));
        // The places from the first 0 of the pattern to its end are always filled: "##00" asks for
        // two digits, so 5 becomes "05" with two spaces before it. A pattern without a 0 shows the
        // value 0 as spaces alone.
        const qsizetype minDigits = firstZero < 0 ? 0 : pattern.size() - firstZero;
        QString digits = QString::number(std::fabs(rounded), 'f', 0);
        if (digits == QStringLiteral("0") && minDigits == 0) digits.clear();
        while (digits.size() < minDigits) digits.prepend(QLatin1Char('0'));
        // The sign follows the filling with zeros, so that -5 in "#00" reads "-05" and not "0-5".
        if (rounded < 0) digits.prepend(QLatin1Char('-'));
        // The minus takes up one place of the width. A number longer than the pattern is kept
        // whole.
        if (digits.size() < pattern.size()) digits = QString(pattern.size() - digits.size(), QLatin1Char(' ')) + digits;
        return digits;
    }, value, pattern);
}

bool TrueOrFalse(double value) {
    return Guard("General:TrueOrFalse", [&] { return value != 0.0; }, value);
}

bool TrueOrFalse(const QString& value) {
    return Guard("General:TrueOrFalse", [&] { return TextAsBoolean(value); }, value);
}

QString YesOrNo(double value) {
    return Guard("General:YesOrNo", [&]() -> QString {
        return value != 0.0 ? QStringLiteral("Yes") : QStringLiteral("No");
    }, value);
}

QString YesOrNo(const QString& value) {
    return Guard("General:YesOrNo", [&]() -> QString {
        return TextAsBoolean(value) ? QStringLiteral("Yes") : QStringLiteral("No");
    }, value);
}

QString PointPoints(double n) {
    return Guard("General:PointPoints", [&]() -> QString {
        // The space in front belongs to the result, so it can be joined directly to a number.
        // Values other than exactly 1, such as 0 and -1, take the plural.
        return n == 1.0 ? QStringLiteral(" point") : QStringLiteral(" points");
    }, n);
}

bool LegalFontName(const QString& name) {
    return Guard("General:LegalFontName", [&] {
        // This name is an alias that the font substitutions resolve, so it need not be among the
        // installed families. It is accepted in exactly this spelling.
        if (name == QStringLiteral("MS Shell Dlg")) return true;
        // The font database answers for the installed faces; the hand area's own font is left as it is.
        return QFontDatabase::families().contains(name, Qt::CaseInsensitive);
    }, name);
}

// The wave output's volume is the program's own (the speakers' volume belongs to the desktop and is only
// watched): its sounds play at full level, both channels, and nothing in the program turns them down, so there
// is never another level to put back.
void SaveOrigVolume() {
    Guard("General:SaveOrigVolume", [] { general.SavedWaveVolume = 0xFFFFFFFFu; });
}

void RestoreOrigVolume() {
    Guard("General:RestoreOrigVolume", [] {});
}

void SoundBell() {
    Guard("General:SoundBell", [] {
        if (SpeechIsOn() || prefs.NoBell) return;
        // Lets the sounds under way finish first. A bell suppressed above neither waits nor is
        // counted in bellsRung.
        WaitForSilence();
        ++sound.bellsRung;
        // The desktop's alert sound; without a sound output (or when no theme plays it) the display's beep.
        if (!sound.WavePresent || !audio::PlayDesktopBell()) QApplication::beep();
    });
}

// ---------------------------------------------------------------- drawing

void Effect3D(PictureBox& box, bool sunken, bool fill) {
    Guard("General:Effect3D", [&] {
        // These are the coordinates of the last column and row, not the size, so the edges drawn
        // below lie inside the box.
        const int w = box.width() - 1, h = box.height() - 1;
        if (fill) box.Box(0, 0, w, h, box.BackColor, true);
        // Without the 3D look a plain black frame is drawn, and sunken makes no difference.
        if (prefs.No3D) {
            box.Box(0, 0, w, h, Qt::black, false);
        } else {
            const QColor white(255, 255, 255), black(0, 0, 0), darkGrey(96, 96, 96);
            // The light seems to come from the upper left: a sunken box has its dark edges at the
            // top and left, a raised one at the bottom and right.
            if (sunken) {
                box.Line(w, h, 0, h, white);
                box.Line(w, h, w, 0, white);
                box.Line(0, 0, w, 0, black);
                box.Line(0, 0, 0, h, black);
            } else {
                box.Line(0, 0, w, 0, white);
                box.Line(0, 0, 0, h, white);
                box.Line(w, h, 0, h, darkGrey);
                box.Line(w, h, w, 0, darkGrey);
            }
        }
        box.CurrentY = 0;
    }, box.objectName(), sunken, fill);
}

void PicfileToFloat(const QString& file, int width, int height, bool fit) {
    Guard("General:PicfileToFloat", [&] {
        // The frame's margin is a fifteenth of the card's width: 5 pixels for a width of 75.
        const int b = width / 15;
        if (!FileExists(file)) return;
        TableSurface* window = TableBoxes();
        if (!window || !window->picFloatCard) return;
        PictureBox& card = *window->picFloatCard;

        // The work picture at its natural size.
        QImageReader reader(file);
        const QImage work = reader.read();
        if (work.isNull()) RaiseError(errInvalidPicture);
        int pw = work.width(), ph = work.height();

        card.resize(width, height);
        card.Box(0, 0, width, height, ColorFromValue(prefs.DialogBackColor), true);

        if (fit) {
            cardBack.BackOffMaxX = 0;
            cardBack.BackOffMaxY = 0;
            // The picture is too tall for the card's proportions. At 100 x 200 on a card of 70 x
            // 100, the usable height is 100 * 100 / 70, rounded to 143, and the 57 rows left over
            // become the range in which the player can shift the picture.
            if (ph > static_cast<double>(pw) * height / width) {
                const int trimmed = static_cast<int>(std::nearbyint(static_cast<double>(pw) * height / width));
                cardBack.BackOffMaxY = ph - trimmed;
                ph = trimmed;
                // A surplus of one pixel comes from rounding or is too small to shift, so it
                // counts as none. BackScale, the whole number of picture pixels to one card pixel,
                // then keeps its earlier value.
                if (cardBack.BackOffMaxY > 1) {
                    cardBack.BackScale = static_cast<int>(std::nearbyint(static_cast<double>(ph) / card.height()));
                } else {
                    cardBack.BackOffMaxY = 0;
                }
            } else if (pw > static_cast<double>(ph) * width / height) {
                // The same for a picture that is too wide: 200 x 100 on a card of 70 x 100 uses 70
                // columns and leaves 130 for shifting.
                const int trimmed = static_cast<int>(std::nearbyint(static_cast<double>(ph) * width / height));
                cardBack.BackOffMaxX = pw - trimmed;
                pw = trimmed;
                if (cardBack.BackOffMaxX > 1) {
                    cardBack.BackScale = static_cast<int>(std::nearbyint(static_cast<double>(pw) / card.width()));
                } else {
                    cardBack.BackOffMaxX = 0;
                }
            }
            // A shift chosen for another picture may be too large for this one. Cutting it back
            // keeps the copied part inside the picture; the preference itself is changed.
            if (prefs.BackOffX > cardBack.BackOffMaxX) prefs.BackOffX = cardBack.BackOffMaxX;
            if (prefs.BackOffY > cardBack.BackOffMaxY) prefs.BackOffY = cardBack.BackOffMaxY;
            card.StretchBltMode = HALFTONE;
            if (prefs.CardFrame && !SelectorShowing()) {
                card.Box(0, 0, width, height, Qt::white, true);
                // With a width of 75 and a margin of 5, the picture fills columns 5 to 68, and the
                // black line drawn afterwards runs along columns 5 and 69. It has to come after
                // the picture, which would otherwise cover its left and top sides.
                card.StretchBlt(b, b, width - 2 * b - 1, height - 2 * b - 1, work, prefs.BackOffX, prefs.BackOffY,
                                pw, ph);
                card.Box(b, b, width - b - 1, height - b - 1, Qt::black, false);
            } else {
                card.StretchBlt(0, 0, width, height, work, prefs.BackOffX, prefs.BackOffY, pw, ph);
            }
        } else {
            // Without fitting nothing is scaled: the card shrinks to a smaller picture, and a
            // larger one shows its upper left part. The shift preferences are neither used nor
            // changed.
            if (pw < card.width()) card.resize(pw, card.height());
            if (ph < card.height()) card.resize(card.width(), ph);
            card.BitBlt(0, 0, width, height, work, 0, 0);
        }
        card.Refresh();
    }, file, width, height, fit);
}
