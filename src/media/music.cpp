/*
 * Plays background music one piece at a time and moves on when a piece ends. StartMusic opens and
 * plays a file through the device functions and arms the timer; MusicTimerTick compares the length
 * with the played position and calls SwitchMusic at the end, which picks a file by mode and starts
 * again. The shared state is in music, where a non-empty NowPlaying means a piece is under way and
 * MusicDeviceId holds the position of a pause, or -999. The device functions report by text, so
 * StartMusic compares their results with kSuccess.
 */
#include "media/music.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <cmath>

#include "platform/audio.h"
#include "platform/errors.h"
#include "platform/filelistbox.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/pointers.h"
#include "shell/random.h"
#include "table/tablesurface.h"

MusicState music;
// test hook: the window puts its refreshes in, tests their own
MusicHooks musicHooks;

namespace {
const QString kSuccess = QStringLiteral("Success");
const QString kAlias = QStringLiteral("movie0");
// The longest interval the timer is armed with at once.
constexpr int kLongestInterval = 65000;

// handle: the music timer when there is no window
QPointer<QTimer> ownTimer;
// test hook: SetMusicPositionSource
std::function<int()> positionSource;

void CheckMuteButtons() {
    // Calling an empty std::function throws, so a hook that nobody has filled is skipped.
    if (musicHooks.checkMuteButtons) musicHooks.checkMuteButtons();
}

void StatusItems(bool on) {
    if (musicHooks.statusItems) musicHooks.statusItems(on);
}

QString DeviceError(const QString& what) { return QStringLiteral("The device could not ") + what + QLatin1Char('.'); }

bool IsOurs(const QString& alias) { return alias == kAlias; }

QString Join(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}
}  // namespace

// ---------------------------------------------------------------- the timer

QTimer* MusicTimer() {
    // The window's own timer comes first. Without a window one is made on first use, owned by the
    // application; ownTimer is a QPointer, so it turns null if that timer is destroyed. Without an
    // application the result is null, which is why callers test it.
    if (TableSurface* window = TableBoxes()) return window->MusicTimer;
    if (!ownTimer && QCoreApplication::instance()) {
        ownTimer = new QTimer(QCoreApplication::instance());
        ownTimer->setObjectName(QStringLiteral("MusicTimer"));
        QObject::connect(ownTimer, &QTimer::timeout, ownTimer, [] {
            Guard("Music:MusicTimer", [] { MusicTimerTick(*ownTimer, false); });
        });
    }
    return ownTimer;
}

// Works out the rest from the device's position, not from time passed, so a late tick corrects
// itself. A piece of 200000 ms starts at the 65000 limit; ticks with about 135000 and 70000 left
// keep that interval, the one with about 5000 left sets 5000, and the tick after it finds the end.
void MusicTimerTick(QTimer& timer, bool cardFloats) {
    if (music.NowPlaying.isEmpty()) {
        timer.stop();
        return;
    }
    const double rest = std::nearbyint(double(music.MusicLength) - MusicPlayed());
    if (rest > 1) {
        if (rest < kLongestInterval) timer.setInterval(int(rest));
        return;
    }
    // The piece has ended; a card in flight lands first.
    if (cardFloats) {
        timer.setInterval(150);
        return;
    }
    SwitchMusic(prefs.MusicPlayMethod);
}

// ---------------------------------------------------------------- the device layer

QString OpenMultimedia(int device, const QString& path) {
    return Guard("Music:OpenMultimedia", [&]() -> QString {
        if (device != 0) return DeviceError(QStringLiteral("be opened"));  // only "movie0" is used
        int length = 0;
        if (path.isEmpty() || !audio::OpenMusic(path, length)) return DeviceError(QStringLiteral("open the file"));
        // StartMusic takes the length from here, so it is stored once the open has succeeded.
        music.MovieLength[device] = length;
        return kSuccess;
    }, device, path);
}

QString PlayMultimedia(const QString& alias, int from, int to) {
    return Guard("Music:PlayMultimedia", [&]() -> QString {
        if (!IsOurs(alias) || !audio::PlayMusic(from, to)) return DeviceError(QStringLiteral("play"));
        return kSuccess;
    }, alias, from, to);
}

QString PauseMultimedia(const QString& alias) {
    return Guard("Music:PauseMultimedia", [&]() -> QString {
        if (!IsOurs(alias) || !audio::PauseMusicDevice()) return DeviceError(QStringLiteral("pause"));
        return kSuccess;
    }, alias);
}

QString StopMultimedia(const QString& alias) {
    return Guard("Music:StopMultimedia", [&]() -> QString {
        if (!IsOurs(alias) || !audio::StopMusicDevice()) return DeviceError(QStringLiteral("stop"));
        CheckMuteButtons();
        return kSuccess;
    }, alias);
}

QString CloseMultimedia(const QString& alias) {
    return Guard("Music:CloseMultimedia", [&]() -> QString {
        if (!IsOurs(alias) || !audio::CloseMusic()) return DeviceError(QStringLiteral("close"));
        return kSuccess;
    }, alias);
}

int GetCurrentMultimediaPos(const QString& alias) {
    return Guard("Music:GetCurrentMultimediaPos", [&]() -> int {
        if (positionSource) return positionSource();
        return IsOurs(alias) ? audio::MusicPosition() : -1;
    }, alias);
}

void SetMusicPositionSource(std::function<int()> source) { positionSource = std::move(source); }

// ---------------------------------------------------------------- music operations

void StartMusic(const QString& file) {
    Guard("Music:StartMusic", [&] {
        const QString shortPath = GetShortName(file);
        music.MusicDeviceId = -999;
        if (prefs.MusicEnabled) {
            ++music.starts;
            music.requested = file;
            SetMousePointer(97);
            CloseMultimedia(kAlias);
            // GetShortName gives an empty path for a missing file, so the open fails and neither
            // NowPlaying nor the timer is touched.
            if (OpenMultimedia(0, shortPath) == kSuccess &&
                PlayMultimedia(kAlias, 0, music.MovieLength[0]) == kSuccess) {
                music.NowPlaying = file;
                music.MusicLength = music.MovieLength[0];
                if (QTimer* t = MusicTimer()) {
                    t->setInterval(std::min(music.MusicLength, kLongestInterval));
                    t->start();
                }
                StatusItems(true);
            }
            SetMousePointer(96);
        }
        music.MusicPaused = false;
        CheckMuteButtons();
    }, file);
}

void StopMusic() {
    Guard("Music:StopMusic", [] {
        music.MusicDeviceId = -999;
        // With nothing playing the device and the timer are left alone, so the call can be
        // repeated.
        if (!music.NowPlaying.isEmpty()) {
            StopMultimedia(kAlias);
            if (QTimer* t = MusicTimer()) t->stop();
            music.NowPlaying.clear();
            StatusItems(false);
            GoDoEvents();
        }
        CheckMuteButtons();
    });
}

void PauseMusic() {
    Guard("Music:PauseMusic", [] {
        // The position is read before the pause and kept in MusicDeviceId, where anything but -999
        // means paused. Pausing at 42000 stores 42000, and ResumeMusic plays from there to
        // MusicLength.
        music.MusicDeviceId = int(std::lround(MusicPlayed()));
        PauseMultimedia(kAlias);
        music.MusicPaused = true;
        CheckMuteButtons();
    });
}

void ResumeMusic() {
    Guard("Music:ResumeMusic", [] {
        PlayMultimedia(kAlias, music.MusicDeviceId, music.MusicLength);
        music.MusicDeviceId = -999;
        music.MusicPaused = false;
        CheckMuteButtons();
    });
}

bool MusicIsPaused() { return music.MusicDeviceId != -999; }

double MusicPlayed() { return GetCurrentMultimediaPos(kAlias); }

QStringList MusicFolderFiles(const QString& folder) {
    return Guard("Music:MusicFolderFiles", [&]() -> QStringList {
        // The main window's hidden file list, as the folder's music is listed there; a list of our own while
        // there is no window.
        if (folder.isEmpty()) return {};
        FileListBox own;
        FileListBox* list = TableBoxes() ? TableBoxes()->flbFileList : &own;
        list->Path = folder;
        // The pattern of the file list, with the OGG files this system plays too.
        list->Pattern = QStringLiteral("*.mid;*.mp3;*.wma;*.ogg");
        list->Refresh();
        QStringList names;
        for (int i = 0; i < list->ListCount(); ++i) names << list->List(i);
        return names;
    }, folder);
}

// Picks and starts the next piece: mode 0 stops, 1 repeats prefs.MusicFile, 2 takes the folder's
// files in order and other modes take one at random. Unless the mode is 0, a folder with fewer
// than two files is treated as mode 1. With two files, the random modes simply alternate.
void SwitchMusic(int mode) {
    Guard("Music:SwitchMusic", [&] {
        const QString folder = FilePath(prefs.MusicFile);
        const QStringList files = MusicFolderFiles(folder);
        if (mode == 0) {
            StopMusic();
            // StopMusic stops the timer only while something plays, so it is stopped here in any
            // case.
            if (QTimer* t = MusicTimer()) t->stop();
            CheckMuteButtons();
            return;
        }
        const int count = int(files.size());
        if (count < 2 || mode == 1) {
            StopMusic();
            StartMusic(prefs.MusicFile);
        } else {
            if (music.FolderTrack.isEmpty()) music.FolderTrack = prefs.MusicFile;
            // p is the track's place counted from 1, and 0 when the track is not in the folder,
            // say after prefs.MusicFile moved to another one; in-order play then starts at the
            // first file.
            int p = 0;
            for (int i = 1; i <= count; ++i) {
                if (Join(folder, files[i - 1]) == music.FolderTrack) {
                    p = i;
                    break;
                }
            }
            if (count == 2 || mode == 2) {
                // With 5 files, place 5 gives 6, which wraps to 1.
                p = p + 1 > count ? 1 : p + 1;
            } else {
                int next = p;
                // Draws again until the place changes; at least three files are present here, so
                // another one exists.
                while (next == p) {
                    RandomizeFromClock();
                    next = int(count * Rnd()) + 1;
                }
                p = next;
            }
            music.FolderTrack = Join(folder, files[p - 1]);
            StopMusic();
            StartMusic(music.FolderTrack);
        }
        CheckMuteButtons();
    }, mode);
}

// Takes the first .mid by name from the program's Music folder. DefaultMusicDir gives no folder,
// so without such a file the result is an empty string.
QString FindAMidi() {
    return Guard("Music:FindAMidi", []() -> QString {
        // The program's own music folder stands for the system's media folder.
        const QString folder = ProgramFolder() + QStringLiteral("/Music");
        const QStringList mids = QDir(folder).entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name);
        if (!mids.isEmpty()) return folder + QLatin1Char('/') + TrimNulls(mids.first());
        const QString shared = DefaultMusicDir();
        if (shared.isEmpty()) return {};
        const QStringList wmas = QDir(shared).entryList({QStringLiteral("*.wma")}, QDir::Files, QDir::Name);
        return wmas.isEmpty() ? QString() : shared + TrimNulls(wmas.first());
    });
}

QString DefaultMusicDir() {
    // Only the oldest systems had a shared sample-music folder.
    return {};
}

// Passes an existing path through unchanged and turns a missing one into an empty string, which
// OpenMultimedia refuses.
QString GetShortName(const QString& path) {
    return Guard("Music:GetShortName", [&]() -> QString {
        return !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
    }, path);
}

// Cuts at the first null character; text without one comes back whole.
QString TrimNulls(const QString& text) {
    return Guard("Music:TrimNulls", [&]() -> QString {
        const qsizetype nul = text.indexOf(QChar(0));
        return nul < 0 ? text : text.left(nul);
    }, text);
}
