// Background music through the real players (FluidSynth for MIDI, the media player for OGG) into the private
// sound server, and the music timer that moves on at the end of a piece.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include "game/cardctrl.h"
#include "media_fixture.h"
#include "shell/pointersstate.h"

namespace {
using MusicTest = MediaTest;

QByteArray BE(quint32 v, int bytes) {
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i) out += char((v >> (8 * i)) & 0xff);
    return out;
}

QByteArray Tempo(quint32 usPerQuarter) { return QByteArray("\xff\x51\x03", 3) + BE(usPerQuarter, 3); }

// A format-0 MIDI file at 480 ticks a quarter from its track's events (delta times included).
QByteArray Midi(const QByteArray& events, quint32 division = 480) {
    const QByteArray track = events + QByteArray("\x00\xff\x2f\x00", 4);
    return "MThd" + BE(6, 4) + BE(0, 2) + BE(1, 2) + BE(division, 2) + "MTrk" + BE(quint32(track.size()), 4) + track;
}

// One piano chord held for the given number of quarters at 120 a minute (500 ms each).
QByteArray Chord(int quarters) {
    QByteArray e = QByteArray("\x00", 1) + Tempo(500000);
    e += QByteArray("\x00\x90\x3c\x64", 4);  // note on, C
    e += QByteArray("\x00\x40\x64", 3);      // running status: E
    e += QByteArray("\x00\x43\x64", 3);      // G
    const quint32 ticks = quint32(480 * quarters);
    QByteArray delta;
    delta += char(0x80 | ((ticks >> 7) & 0x7f));
    delta += char(ticks & 0x7f);
    e += delta + QByteArray("\x80\x3c\x00", 3) + QByteArray("\x00\x40\x00", 3) + QByteArray("\x00\x43\x00", 3);
    return Midi(e);
}

void Write(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The ids of the streams playing into the private sound server.
QStringList Streams() {
    QStringList ids;
    for (const QString& line : soundserver::PactlOutput({"list", "short", "sink-inputs"}).split('\n')) {
        const QString id = line.section('\t', 0, 0).trimmed();
        if (!id.isEmpty() && id != "ok") ids << id;
    }
    return ids;
}

bool Advances(int ms) {
    const double before = MusicPlayed();
    // A loaded machine lags behind the wall clock (the player's position reports are starved when every core is
    // busy): a quarter of the time within eight times as long counts.
    soundserver::SpinUntil(8 * ms, [&] { return MusicPlayed() > before + ms / 4; });
    return MusicPlayed() > before + ms / 4;
}
}  // namespace

TEST_F(MusicTest, TheTempoMapGivesLengthsAndPositions) {
    audio::MidiTiming t;
    // 1 s at 120 a minute, then the tempo doubles for the second half: 1.5 s in all.
    QByteArray e = QByteArray("\x00", 1) + Tempo(500000) + QByteArray("\x00\x90\x3c\x64", 4);
    e += QByteArray("\x87\x40", 2) + Tempo(250000);               // tick 960
    e += QByteArray("\x87\x40\x3c\x00", 4);                        // tick 1920, running status
    ASSERT_TRUE(audio::ReadMidiTiming(Midi(e), t));
    EXPECT_EQ(t.lastTick, 1920);
    EXPECT_DOUBLE_EQ(t.LengthMs(), 1500.0);
    EXPECT_DOUBLE_EQ(t.MsAt(960), 1000.0);
    EXPECT_EQ(t.TickAt(500), 480);
    EXPECT_EQ(t.TickAt(1250), 1440);
    // Without a tempo event the file runs at 120 a minute.
    ASSERT_TRUE(audio::ReadMidiTiming(Midi(QByteArray("\x00\x90\x3c\x64\x83\x60\x3c\x00", 8)), t));
    EXPECT_DOUBLE_EQ(t.LengthMs(), 500.0);
    // Files that are not whole MIDI files, or keep SMPTE time, are refused.
    const QByteArray good = Chord(2);
    EXPECT_FALSE(audio::ReadMidiTiming(good.left(good.size() - 3), t));
    EXPECT_FALSE(audio::ReadMidiTiming("RIFF" + good.mid(4), t));
    EXPECT_FALSE(audio::ReadMidiTiming(Midi(QByteArray("\x00\x90\x3c\x64", 4), 0xe728), t));
    EXPECT_FALSE(audio::ReadMidiTiming(Midi(QByteArray("\x00\x3c\x64", 3)), t));  // data before any status
    EXPECT_FALSE(audio::ReadMidiTiming(QByteArray(), t));
    // Our own pieces last between one and three minutes.
    for (const QString& name : QDir(Piece("")).entryList({"*.mid"}, QDir::Files)) {
        QFile f(Piece(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(audio::ReadMidiTiming(f.readAll(), t)) << name.toStdString();
        EXPECT_GT(t.LengthMs(), 60000) << name.toStdString();
        EXPECT_LT(t.LengthMs(), 180000) << name.toStdString();
    }
}

TEST_F(MusicTest, AnOggPiecePlaysPausesResumesAndStops) {
    bool statusItems = false;
    int refreshes = 0;
    musicHooks.statusItems = [&](bool on) { statusItems = on; };
    musicHooks.checkMuteButtons = [&] { ++refreshes; };
    const QString piece = Piece("Recorded/Evening Stroll.ogg");
    StartMusic(piece);
    ASSERT_EQ(music.NowPlaying, piece);
    EXPECT_GT(music.MusicLength, 80000);
    EXPECT_LT(music.MusicLength, 90000);
    EXPECT_EQ(music.MovieLength[0], music.MusicLength);
    ASSERT_NE(MusicTimer(), nullptr);
    EXPECT_TRUE(MusicTimer()->isActive());
    EXPECT_EQ(MusicTimer()->interval(), 65000);  // longer pieces are timed in steps
    EXPECT_TRUE(statusItems);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(pointers.lastApplied, 96);
    EXPECT_GT(soundserver::RecordPeak(1500), 0.05);
    EXPECT_TRUE(Advances(400));

    PauseMusic();
    EXPECT_TRUE(MusicIsPaused());
    EXPECT_TRUE(music.MusicPaused);
    const int pausedAt = music.MusicDeviceId;
    EXPECT_GT(pausedAt, 1000);
    Settle();
    EXPECT_LT(soundserver::RecordPeak(600), 0.01);
    EXPECT_NEAR(MusicPlayed(), pausedAt, 150);
    EXPECT_TRUE(MusicTimer()->isActive());  // the timer is left running
    const QStringList pausedStreams = Streams();
    ASSERT_FALSE(pausedStreams.isEmpty());

    // It goes on from where it paused, through a stream of its own: an uncorked stream can come back with a wild
    // clock on a busy machine and fall silent for good.
    ResumeMusic();
    EXPECT_FALSE(MusicIsPaused());
    EXPECT_FALSE(music.MusicPaused);
    EXPECT_GE(MusicPlayed(), pausedAt - 150);
    EXPECT_TRUE(soundserver::HeardWithin(1200, 0.05));
    EXPECT_TRUE(Advances(400));
    EXPECT_GT(MusicPlayed(), pausedAt);
    const QStringList streams = Streams();
    const auto isNew = [&](const QString& id) { return !pausedStreams.contains(id); };
    EXPECT_TRUE(std::any_of(streams.begin(), streams.end(), isNew))
        << streams.join(' ').toStdString() << " / " << pausedStreams.join(' ').toStdString();

    StopMusic();
    EXPECT_TRUE(music.NowPlaying.isEmpty());
    EXPECT_FALSE(MusicTimer()->isActive());
    EXPECT_FALSE(statusItems);
    Settle();
    EXPECT_LT(soundserver::RecordPeak(600), 0.01);
}

TEST_F(MusicTest, MidiPlaysThroughTheSynthesiser) {
    const QString piece = Piece("Parlour Waltz.mid");
    QFile f(piece);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    audio::MidiTiming t;
    ASSERT_TRUE(audio::ReadMidiTiming(f.readAll(), t));
    StartMusic(piece);
    ASSERT_EQ(music.NowPlaying, piece);
    EXPECT_EQ(music.MusicLength, int(std::lround(t.LengthMs())));
    EXPECT_TRUE(soundserver::HeardWithin(2000, 0.05));
    EXPECT_TRUE(Advances(500));
    PauseMusic();
    const int pausedAt = music.MusicDeviceId;
    Settle();
    EXPECT_LT(soundserver::RecordPeak(700), 0.01);
    EXPECT_EQ(MusicPlayed(), pausedAt);
    ResumeMusic();
    EXPECT_TRUE(Advances(500));
    EXPECT_TRUE(soundserver::HeardWithin(1500, 0.05));
    StopMusic();
    Settle();
    EXPECT_LT(soundserver::RecordPeak(700), 0.01);
}

TEST_F(MusicTest, WithMusicOffOrAFileThatCannotPlayThereIsNoMusic) {
    int refreshes = 0;
    musicHooks.checkMuteButtons = [&] { ++refreshes; };
    prefs.MusicEnabled = false;
    music.MusicPaused = true;
    StartMusic(Piece("Parlour Waltz.mid"));
    EXPECT_TRUE(music.NowPlaying.isEmpty());
    EXPECT_FALSE(music.MusicPaused);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(music.starts, 0);

    prefs.MusicEnabled = true;
    QTemporaryDir dir;
    const QString broken = dir.path() + "/broken.mid";
    Write(broken, Chord(2).left(30));
    const QString notMusic = dir.path() + "/notes.ogg";
    Write(notMusic, "not music at all");
    for (const QString& file : {dir.path() + "/missing.mid", broken, notMusic, QString()}) {
        StartMusic(file);
        EXPECT_TRUE(music.NowPlaying.isEmpty()) << file.toStdString();
        EXPECT_EQ(pointers.lastApplied, 96);  // the pointer is normal again
        EXPECT_FALSE(MusicTimer()->isActive());
    }
    EXPECT_LT(soundserver::RecordPeak(500), 0.01);
}

TEST_F(MusicTest, TheTimerRearmsToTheRestAndMovesOnAtTheEnd) {
    StartMusic(Piece("Recorded/Card Table Rag.ogg"));
    ASSERT_FALSE(music.NowPlaying.isEmpty());
    const int length = music.MusicLength;
    QTimer* timer = MusicTimer();
    bool floating = false;
    int position = 0;
    SetMusicPositionSource([&] { return position; });

    position = length - 70000;  // 65000 or more to go leaves the interval alone
    timer->setInterval(1234);
    MusicTimerTick(*timer, floating);
    EXPECT_EQ(timer->interval(), 1234);
    position = length - 30000;
    MusicTimerTick(*timer, floating);
    EXPECT_EQ(timer->interval(), 30000);
    position = length - 2;
    MusicTimerTick(*timer, floating);
    EXPECT_EQ(timer->interval(), 2);

    // Ended while a card floats: look again in 150 ms, and move on once it has landed.
    floating = true;
    position = length;
    const int starts = music.starts;
    MusicTimerTick(*timer, floating);
    EXPECT_EQ(timer->interval(), 150);
    EXPECT_EQ(music.starts, starts);
    floating = false;
    prefs.MusicPlayMethod = 1;  // repeat
    prefs.MusicFile = music.NowPlaying;
    MusicTimerTick(*timer, floating);
    EXPECT_EQ(music.starts, starts + 1);
    EXPECT_EQ(music.NowPlaying, prefs.MusicFile);

    // A paused piece does not end: its position stands still and the timer keeps re-arming.
    position = length - 5000;
    PauseMusic();
    MusicTimerTick(*timer, floating);
    EXPECT_EQ(timer->interval(), 5000);
    EXPECT_EQ(music.starts, starts + 1);

    music.NowPlaying.clear();
    MusicTimerTick(*timer, floating);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(MusicTest, TheMusicTimerEndsARealPieceAndStartsTheNextOfTheFolder) {
    QTemporaryDir dir;
    Write(dir.path() + "/a.mid", Chord(2));
    Write(dir.path() + "/b.mid", Chord(3));
    prefs.MusicFile = dir.path() + "/a.mid";
    prefs.MusicPlayMethod = 2;
    StartMusic(prefs.MusicFile);
    ASSERT_EQ(music.NowPlaying, prefs.MusicFile);
    EXPECT_EQ(music.MusicLength, 1000);
    EXPECT_EQ(MusicTimer()->interval(), 1000);
    EXPECT_TRUE(soundserver::SpinUntil(4000, [&] { return music.NowPlaying == dir.path() + "/b.mid"; }));
    EXPECT_EQ(music.MusicLength, 1500);
    EXPECT_TRUE(soundserver::HeardWithin(800, 0.05));
}

TEST_F(MusicTest, SwitchingFollowsThePlayMethod) {
    QTemporaryDir dir;
    const QString d = dir.path();
    for (const char* name : {"a.mid", "b.mid", "c.mid"}) Write(d + "/" + name, Chord(8));
    Write(d + "/notes.txt", "not in the list");
    prefs.MusicFile = d + "/b.mid";
    EXPECT_EQ(MusicFolderFiles(d), QStringList({"a.mid", "b.mid", "c.mid"}));

    // Cycle: on from the chosen file, back to the first after the last.
    QStringList cycle;
    for (int i = 0; i < 4; ++i) {
        SwitchMusic(2);
        cycle << QFileInfo(music.NowPlaying).fileName();
    }
    EXPECT_EQ(cycle, QStringList({"c.mid", "a.mid", "b.mid", "c.mid"}));
    // A remembered file that has left the folder leads to the first.
    music.FolderTrack = d + "/gone.mid";
    SwitchMusic(2);
    EXPECT_EQ(QFileInfo(music.NowPlaying).fileName(), "a.mid");

    // Random never picks the piece that has just ended.
    SetSeedClock([n = 0]() mutable { return double(++n); });
    for (int i = 0; i < 12; ++i) {
        const QString before = music.NowPlaying;
        SwitchMusic(3);
        EXPECT_NE(music.NowPlaying, before);
        EXPECT_TRUE(music.NowPlaying.startsWith(d));
    }
    SetSeedClock(nullptr);

    // Repeat, and any method in a folder of one file, replays the chosen file.
    SwitchMusic(1);
    EXPECT_EQ(music.NowPlaying, prefs.MusicFile);
    QFile::remove(d + "/a.mid");
    QFile::remove(d + "/c.mid");
    SwitchMusic(2);
    EXPECT_EQ(music.NowPlaying, prefs.MusicFile);

    // Stop.
    SwitchMusic(0);
    EXPECT_TRUE(music.NowPlaying.isEmpty());
    EXPECT_FALSE(MusicTimer()->isActive());
}

TEST_F(MusicTest, WithTwoFilesCycleAndRandomBothAlternate) {
    QTemporaryDir dir;
    Write(dir.path() + "/one.mid", Chord(8));
    Write(dir.path() + "/two.mid", Chord(8));
    prefs.MusicFile = dir.path() + "/one.mid";
    QStringList heard;
    for (int mode : {2, 3, 3, 2}) {
        SwitchMusic(mode);
        heard << QFileInfo(music.NowPlaying).fileName();
    }
    EXPECT_EQ(heard, QStringList({"two.mid", "one.mid", "two.mid", "one.mid"}));
}

TEST_F(MusicTest, TheDefaultMusicAndTheStringHelpers) {
    EXPECT_EQ(FindAMidi(), Piece("Card Table Rag.mid"));
    EXPECT_GE(MusicFolderFiles(Piece("")).size(), 3);
    EXPECT_GE(MusicFolderFiles(Piece("Recorded")).size(), 3);
    EXPECT_EQ(DefaultMusicDir(), "");
    EXPECT_EQ(TrimNulls(QString(QChar(0)) + "abc"), "");
    EXPECT_EQ(TrimNulls("abc"), "abc");
    EXPECT_EQ(TrimNulls(QString("ab") + QChar(0) + "c"), "ab");
    EXPECT_EQ(GetShortName(Piece("Parlour Waltz.mid")), Piece("Parlour Waltz.mid"));
    EXPECT_EQ(GetShortName(Piece("none.mid")), "");
}
