// The speech engines, the speech settings and the Speech panel against the real engines of this machine,
// heard through the private sound server.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <unistd.h>

#include "game/scoring/playersstate.h"
#include "media/speechpanel.h"
#include "media_fixture.h"
#include "memoryspeech.h"
#include "platform/speechengines.h"
#include "prefs/options.h"
#include "shell/shutdown.h"
#include "support/speechmachine.h"

namespace {

// The machine a test runs on: without speech-dispatcher, Qt finds no plugin for it where it looks (flite's
// library is linked into the program: it is there wherever the program runs, and speaks wherever there is a sound
// output). Qt reads its list of speech plugins once per process and never again, and espeak-ng keeps its data:
// a machine without an engine is made only in a program of its own (Found, GoneAtFirstNeed below), since hiding
// the plugins in the test program would hide speech-dispatcher from every later test. Finding the engines opens
// none of engine 3, so the tests of engines 1 and 2 need no hiding.
class Machine {
public:
    explicit Machine(bool speechd) {
        if (speechd) return;
        savedPaths_ = QCoreApplication::libraryPaths();
        // Every plugin folder as it is, but the speech engines' empty.
        dir_ = std::make_unique<QTemporaryDir>();
        const QDir real(QLibraryInfo::path(QLibraryInfo::PluginsPath));
        for (const QString& sub : real.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (sub != QLatin1String("texttospeech")) QFile::link(real.filePath(sub), dir_->filePath(sub));
        }
        QDir(dir_->path()).mkdir("texttospeech");
        QCoreApplication::setLibraryPaths({dir_->path()});
    }
    ~Machine() {
        if (dir_) QCoreApplication::setLibraryPaths(savedPaths_);
    }

private:
    QStringList savedPaths_;
    std::unique_ptr<QTemporaryDir> dir_;
};

class SpeechTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        players.PlayerName = "Ann";
        options.UseLegacySettings = false;  // a reading writes at once only from the older location
    }

    // Speaks a line through SpeakOut and listens until the engine has said it has ended.
    static soundserver::Heard SpeakHeard(int speaker, const QString& text, int ms = 8000) {
        const int engine = EmphasisKind();
        SpeakOut(speaker, text);
        return soundserver::Listen(ms, [engine] { return !EngineSpeaking(engine); });
    }

    static QStringList ListOf(const Checked<QString, 0, 100>& names, int count) {
        QStringList list;
        for (int i = 1; i <= count; ++i) list << names[i];
        return list;
    }
};


// What a check in a program of its own found wrong: written to the error output, the exit code 0 when nothing.
struct Findings {
    QStringList wrong;
    void operator()(bool ok, const char* what) {
        if (!ok) wrong << what;
    }
    int Report() const {
        std::fprintf(stderr, "wrong: %s\n", qPrintable(wrong.join(", ")));
        std::fflush(stderr);
        return wrong.isEmpty() ? 0 : 1;
    }
};

// What a start of the program finds on a machine, in a program of its own (0: as expected); what differs is
// written to the error output.
int Found(bool espeak, bool flite, bool speechdPlugin, bool speechd, bool wave, int best) {
    // espeak-ng takes the folder ESPEAK_DATA_PATH names when it has an "espeak-ng-data" folder: an empty one.
    QTemporaryDir data;
    if (!espeak) {
        QDir(data.path()).mkdir("espeak-ng-data");
        qputenv("ESPEAK_DATA_PATH", data.path().toLocal8Bit());
        // A speech service of its own, started by the connection with the same empty data.
        qputenv("SPEECHD_ADDRESS", "unix_socket:" + data.filePath("speechd.sock").toLocal8Bit());
    }
    Machine machine(speechdPlugin);
    speech = {};
    sound.WavePresent = wave;
    CheckEngines();
    Findings check;
    check(speech.EnginePresent[1] == (espeak && wave), "engine 1");
    check(speech.EnginePresent[2] == (flite && wave), "engine 2");
    check(speech.EnginePresent[3] == (speechd && wave), "engine 3");
    check(speech.EnginePresent[0] == (best > 0), "any engine");
    check(speech.BestEngine == best, "the best engine");
    check(speech.WinSpeechOpen == (espeak && wave), "engine 1 open");
    QStringList modes;
    for (int p = 1; p <= speech.Sapi4VoiceCount; ++p) {
        modes << speech.Sapi4VoiceNames[p];
        check(speech.Sapi4ModeIndexes[p] == p - 1, "a mode of engine 2");
    }
    // Engine 2's own voices in its order; engine 3's sorted by name, each with its place among the engine's, listed
    // at their first need: found at start-up, engine 3 is not opened.
    check(modes == (speech.EnginePresent[2] ? tts::Voices(tts::kFlite) : QStringList{}), "engine 2's voices");
    check(!tts::IsOpen(tts::kSpeechd) && speech.SapiVoiceCount == 0, "engine 3 not opened at start-up");
    check(ListMS5Voices() == (speechd && wave), "engine 3's voices listed");
    check(speech.EnginePresent[3] == (speechd && wave), "engine 3 once listed");
    if (speech.EnginePresent[3]) {
        const QStringList tokens = tts::Voices(tts::kSpeechd);
        QStringList listed, sorted = tokens;
        std::sort(sorted.begin(), sorted.end());
        for (int p = 1; p <= speech.SapiVoiceCount; ++p) {
            listed << speech.SapiVoiceNames[p];
            check(tokens.value(speech.SapiTokenPositions[p]) == speech.SapiVoiceNames[p], "a place of engine 3");
        }
        check(!tokens.isEmpty() && listed == sorted, "engine 3's voices");
        check(Sapi5Voice(0) && Sapi5Voice(1), "engine 3's two voices");
    } else {
        check(speech.SapiVoiceCount == 0, "no voices of engine 3");
    }
    return check.Report();
}

TEST_F(SpeechTest, TheEnginesAreFoundWithAndWithoutEach) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* machine;
        bool espeak, flite, speechdPlugin, speechd, wave;
        int best;
    };
    const Case cases[] = {
        {"all three", true, true, true, true, true, 3},
        // speech-dispatcher's one voice module here is espeak-ng's: without its data it has no voices either.
        {"without espeak-ng's data", false, true, true, false, true, 2},
        {"without speech-dispatcher", true, true, false, false, true, 2},
        {"flite alone", false, true, false, false, true, 2},
        {"no sound output", true, true, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        // The program ends at once: the engines' and the sound server's threads are not wound down.
        EXPECT_EXIT(std::_Exit(Found(c.espeak, c.flite, c.speechdPlugin, c.speechd, c.wave, c.best)),
                    ::testing::ExitedWithCode(0),
                    "wrong:");
    }
}

// Engine 3 found at start-up and opened by its first line, in a program of its own (nothing of it open before):
// a new player's default voices are taken then, and a stored voice read before gets its place by its name.
int OpenedAtFirstNeed() {
    Findings check;
    speech = {};
    CheckEngines();
    players.PlayerName = "Ann";
    ReadSpeechRegistry();
    const SpeechSettings& s = speech.CurrentSpeechSettings;
    check(speech.EnginePresent[3] && s.SpeechEngine == engineSapi5, "engine 3 in force for a new player");
    check(!tts::IsOpen(tts::kSpeechd) && speech.SapiVoiceCount == 0, "engine 3 not opened at start-up");
    SpeakOut(0, "Your deal");
    const soundserver::Heard heard = soundserver::Listen(20000, [] { return !EngineSpeaking(engineSapi5); });
    check(tts::IsOpen(tts::kSpeechd) && speech.SapiVoiceCount > 0, "engine 3 opened by its first line");
    check(heard.peak > 0.05 && heard.SpanMs() > 100, "the first line heard");
    const int opp = speech.SapiVoiceCount >= 2 ? 2 : 1;
    check(s.VoiceName[0] == speech.SapiVoiceNames[1] && s.VoiceNumber[0] == speech.SapiTokenPositions[1] &&
              s.VoiceName[1] == speech.SapiVoiceNames[opp] && s.VoiceNumber[1] == speech.SapiTokenPositions[opp],
          "the default voices taken when listed");

    const int pick = std::min(3, speech.SapiVoiceCount);
    const QString name = speech.SapiVoiceNames[pick];
    const int place = speech.SapiTokenPositions[pick];
    IniWrite("Bob", "SpeechEngine", 3, -9999);
    IniWrite("Bob", "SpeechHostName", name, "");
    IniWrite("Bob", "SpeechHostNum", 777, -9999);
    speech.SapiVoicesListed = false;  // as at a start
    speech.SapiVoiceCount = 0;
    players.PlayerName = "Bob";
    ReadSpeechRegistry();
    check(s.VoiceName[0] == name && s.VoiceNumber[0] == 777, "the stored voice kept until the voices are listed");
    check(ListMS5Voices() && s.VoiceNumber[0] == place, "the stored voice's place found by its name");
    return check.Report();
}

// Engine 3 found at start-up that cannot be opened at its first line (the service went away): it counts as absent
// from then on, the best engine left speaks with its defaults, and what was stored stays for a later run.
int GoneAtFirstNeed() {
    Findings check;
    Machine machine(false);
    speech = {};
    CheckEngines();
    speech.EnginePresent[3] = true;
    speech.BestEngine = 3;
    players.PlayerName = "Ann";
    ReadSpeechRegistry();
    const SpeechSettings& s = speech.CurrentSpeechSettings;
    check(s.SpeechEngine == engineSapi5, "engine 3 in force");
    const int stored = IniReadInteger("Ann", "SpeechEngine", -5);
    SpeakOut(0, "Your deal");
    check(!speech.EnginePresent[3] && speech.BestEngine == 2 && speech.EnginePresent[0], "engine 3 absent");
    check(s.SpeechEngine == engineSapi4 && s.SpeechModeType == 2 && s.VoiceName[0] == speech.Sapi4VoiceNames[2] &&
              s.Speed[0] == s.SpeedDefault[0],
          "engine 2 in force with its defaults");
    check(IniReadInteger("Ann", "SpeechEngine", -5) == stored, "what was stored stays");
    SpeakOut(0, "Your deal");
    const soundserver::Heard heard = soundserver::Listen(8000, [] { return !EngineSpeaking(engineSapi4); });
    check(heard.peak > 0.05, "the next line heard from engine 2");
    return check.Report();
}

TEST_F(SpeechTest, EngineThreeIsOpenedAtItsFirstLineNotAtStartUp) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(OpenedAtFirstNeed()), ::testing::ExitedWithCode(0), "wrong:");
    EXPECT_EXIT(std::_Exit(GoneAtFirstNeed()), ::testing::ExitedWithCode(0), "wrong:");
}

// With engine 3 open, its library's reader thread holds the lock of its socket's stream while it waits for the
// service: the flush before the program ends at once takes only the program's own streams, so it ends.
TEST_F(SpeechTest, TheProgramEndsAtOnceWithEngineThreeOpen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            speech = {};
            CheckEngines();
            const bool open = ListMS5Voices();
            ::alarm(20);  // a flush that waits ends the program by the alarm instead
            FlushStandardStreams();
            std::fprintf(stderr, "flushed with engine 3 %s\n", open ? "open" : "absent");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "flushed with engine 3 open");
}

TEST_F(SpeechTest, EachEngineSpeaksALineHeardToItsEndAndSaysWhenItHasEnded) {
    CheckEngines();
    for (int engine : {1, 2, 3}) {
        SCOPED_TRACE(engine);
        ASSERT_TRUE(speech.EnginePresent[engine]);
        fx::UseEngine(engine);
        const soundserver::Heard shortLine = SpeakHeard(1, "Cut");
        EXPECT_FALSE(EngineSpeaking(engine)) << "the end notice came";
        const soundserver::Heard longLine = SpeakHeard(0, "The quick brown fox jumps over the lazy dog");
        EXPECT_FALSE(EngineSpeaking(engine));
        EXPECT_GT(shortLine.peak, 0.05);
        EXPECT_GT(longLine.peak, 0.05);
        // Speech of its length: a word is a short sound, nine words a few seconds.
        EXPECT_GT(shortLine.SpanMs(), 100);
        EXPECT_LT(shortLine.SpanMs(), 1500);
        EXPECT_GT(longLine.SpanMs(), 1500);
        EXPECT_LT(longLine.SpanMs(), 7000);
        EXPECT_GT(longLine.SpanMs(), 2 * shortLine.SpanMs());
        // Nothing plays on after the notice: the next wait returns at once.
        QElapsedTimer clock;
        clock.start();
        WaitForQuiet();
        EXPECT_LT(clock.elapsed(), 500);
    }
}

// What the process writes to its error output (its descriptor 2, where a library's threads write too) while it
// lives; the output goes back to where it was when it is taken.
class ErrorOutput {
public:
    ErrorOutput() {
        std::fflush(stderr);
        if (file_.open()) {
            saved_ = ::dup(2);
            ::dup2(file_.handle(), 2);
        }
    }
    ~ErrorOutput() { Restore(); }
    QByteArray Take() {
        Restore();
        file_.seek(0);
        return file_.readAll();
    }

private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

// Lines of engine 1 cut off as soon as they start, one after another (spoken lines skipped through in a game):
// each ends at once, and the engine's output is still whole afterwards: the next line is heard to its end and says
// so, and nothing went wrong on the way.
TEST_F(SpeechTest, EngineOneSpeaksOnAfterLinesStoppedAtOnce) {
    CheckEngines();
    fx::UseEngine(engineWinSpeech);
    ErrorOutput errors;
    const int topics[] = {1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    for (int i = 0; i < 40; ++i) {
        SpeakOut(i % 2, GetRandomText(topics[i % std::size(topics)]));
        // Cut before it is heard, or once it is heard.
        if (i % 2) soundserver::HeardWithin(3000, 0.02);
        EngineStop(engineWinSpeech);
    }
    EXPECT_TRUE(soundserver::SpinUntil(2000, [] { return !EngineSpeaking(engineWinSpeech); }))
        << "the stopped lines ended";
    const soundserver::Heard heard = SpeakHeard(0, "The quick brown fox jumps over the lazy dog");
    const QByteArray said = errors.Take();
    EXPECT_FALSE(EngineSpeaking(engineWinSpeech)) << "the end notice came";
    EXPECT_GT(heard.peak, 0.05);
    EXPECT_GT(heard.SpanMs(), 1500);
    EXPECT_FALSE(said.contains("Entity exists") || said.contains("error:")) << said.toStdString();
    QElapsedTimer clock;
    clock.start();
    WaitForQuiet();
    EXPECT_LT(clock.elapsed(), 500);
}

// Every topic's line, as SpeakOut hands it to engine 1 with its voice, said by the engine's library into memory: speech
// of its length. One line is also heard through the sound server, as long as it is made in memory.
TEST_F(SpeechTest, EveryTopicIsSpokenAsSpeechOfItsLength) {
    CheckEngines();
    fx::UseEngine(engineWinSpeech);
    // Both voices at the library's normal rate, as the lines are made in memory.
    speech.CurrentSpeechSettings.Speed[0] = speech.CurrentSpeechSettings.Speed[1] = 128;
    const QString aloud = GetRandomText(1);
    const soundserver::Heard heard = SpeakHeard(0, aloud);
    EXPECT_EQ(sound.spoken, QStringList{"0:" + aloud});
    QTemporaryDir made;
    const MemorySpeech line = SayInMemory(aloud, made.path());
    const soundserver::Heard inMemory = soundserver::Measure(line.samples, line.rate);
    EXPECT_GT(heard.peak, 0.05);
    EXPECT_NEAR(heard.SpanMs(), inMemory.SpanMs(), 0.2 * inMemory.SpanMs() + 100) << aloud.toStdString();

    // Engine 1 counted absent: SpeakOut records each line as it would hand it on, and nothing is played.
    speech.EnginePresent[1] = false;
    // The voice each topic is spoken with.
    const int opponent[] = {2, 4, 7, 12, 16, 18, 19, 22, 40, 41, 42, 44, 45, 46};
    for (int topic : {1, 2, 3, 4, 5, 7, 8, 10, 11, 111, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 40, 41, 42,
                      43, 44, 45, 46, 47}) {
        const QString text = GetRandomText(topic);
        SCOPED_TRACE(topic);
        SCOPED_TRACE(text.toStdString());
        const int speaker = std::find(std::begin(opponent), std::end(opponent), topic) != std::end(opponent);
        sound.spoken.clear();
        SpeakOut(speaker, text);
        ASSERT_EQ(sound.spoken, QStringList{QString::number(speaker) + ':' + text});
        const MemorySpeech said = SayInMemory(text, made.path());
        const soundserver::Heard measured = soundserver::Measure(said.samples, said.rate);
        const int words = int(text.split(' ', Qt::SkipEmptyParts).size());
        EXPECT_GT(measured.peak, 0.05);
        EXPECT_GT(measured.SpanMs(), 100 * words);
        EXPECT_LT(measured.SpanMs(), 600 * words + 900);
    }
    EXPECT_FALSE(EngineSpeaking(engineWinSpeech));
}

TEST_F(SpeechTest, TheStressMarksOfEachEngineAreNotSpokenAsWords) {
    CheckEngines();
    for (int engine : {2, 3}) {
        SCOPED_TRACE(engine);
        fx::UseEngine(engine);
        const QString marked = engine == 2 ? "\\emp\\You deal \\emp\\this " : "<emph>You </emph>deal <emph>this</emph> ";
        const soundserver::Heard plain = SpeakHeard(0, "You deal this ");
        const soundserver::Heard stressed = SpeakHeard(0, marked);
        EXPECT_GT(stressed.peak, 0.05);
        EXPECT_NEAR(stressed.SpanMs(), plain.SpanMs(), 0.3 * plain.SpanMs() + 100);
    }
}

TEST_F(SpeechTest, TextFromOutsideCarriesNoMarkup) {
    EXPECT_EQ(SpeechEscapeFor(3, "<pitch absmiddle=\"10\">Bo & Jo"),
              "&lt;pitch absmiddle=&quot;10&quot;&gt;Bo &amp; Jo");
    EXPECT_EQ(SpeechEscapeFor(2, "\\vol=0\\Bo"), " vol=0 Bo");
    EXPECT_EQ(SpeechEscapeFor(1, "<b>\\x"), "<b>\\x");  // engine 1 speaks plain text: nothing in it is markup
    EXPECT_EQ(EngineText(2, 0, "Hi"), "\\vol=0\\\\pit=0\\\\spd=0\\Hi");

    // A typed test line that would turn the voice off is spoken as words, at the speaker's volume.
    CheckEngines();
    fx::UseEngine(engineSapi4);
    speechPanel.spchtext[0] = "\\vol=0\\Hello there, can you hear me now";
    xspchtest(0);
    const soundserver::Heard heard = soundserver::Listen(8000, [] { return !EngineSpeaking(2); });
    EXPECT_GT(heard.peak, 0.05);
    EXPECT_GT(heard.SpanMs(), 1000);
}

TEST_F(SpeechTest, ASpeakerOtherThanTheTwoVoicesIsRefused) {
    CheckEngines();
    for (int engine : {1, 2}) {
        SCOPED_TRACE(engine);
        fx::UseEngine(engine);
        for (int speaker : {2, -1, 100}) {
            SoundPlay(engine + 1, speaker, ProgramFolder() + "/Sounds/card.wav");
            EXPECT_EQ(sound.CurrentSoundKind, kindNothing);
            EXPECT_FALSE(EngineSpeaking(engine));
        }
        EXPECT_LT(soundserver::RecordPeak(500), 0.01);
    }
}

TEST_F(SpeechTest, MutingTheSpeakersSilencesSpeechAtOnce) {
    CheckEngines();
    fx::UseEngine(engineWinSpeech);
    InitMuteCheck();
    SpeakOut(0, "One two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen");
    EXPECT_TRUE(soundserver::HeardWithin(5000, 0.05));
    ASSERT_TRUE(soundserver::Pactl({"set-sink-mute", "tavoline_null", "1"}));
    ASSERT_TRUE(soundserver::SpinUntil(3000, [] { return muteCheck.SpeakersMuted; }));
    Settle();
    EXPECT_LT(soundserver::RecordPeak(800), 0.01);
    // While muted a new line is not spoken at all.
    EngineStop(engineWinSpeech);
    WaitForQuiet();
    const int said = int(sound.spoken.size());
    SpeakOut(0, "Muted line");
    EXPECT_EQ(sound.spoken.size(), said);
    EXPECT_FALSE(EngineSpeaking(engineWinSpeech));
    ASSERT_TRUE(soundserver::Pactl({"set-sink-mute", "tavoline_null", "0"}));
    ASSERT_TRUE(soundserver::SpinUntil(3000, [] { return !muteCheck.SpeakersMuted; }));
    EXPECT_GT(SpeakHeard(0, "Heard again").peak, 0.05);
}

// ---------------------------------------------------------------- settings


using SpeechSettingsTest = SpeechTest;

TEST_F(SpeechSettingsTest, APlayerWithoutStoredValuesGetsTheBestEngineAndItsDefaults) {
    struct Case {
        bool ws, ms4, ms5;
        int engine, mode;
        const char *host, *opp;
        int hostNum, oppNum, hostSpeed, hostPitch, hostVol, oppSpeed, oppPitch, oppVol;
    };
    const Case cases[] = {
        {true, true, true, 3, 2, "Alpha", "Bravo", 1, 0, 2, 0, 100, 2, 0, 100},
        {false, true, false, 2, 2, "slt", "kal", 2, 1, 180, 100, 1000, 180, 100, 1000},
        {true, false, false, 1, 2, "Standard Voice", "Standard Voice", 0, 0, 255, 55, 255, 215, 204, 255},
        {false, false, false, 0, 0, "", "", 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine);
        speech = {};
        IniDelete(players.PlayerName);
        fx::SpeechMachine(c.ws, c.ms4, c.ms5);
        ReadSpeechRegistry();
        const SpeechSettings& s = speech.CurrentSpeechSettings;
        EXPECT_EQ(s.SpeechEngine, c.engine);
        EXPECT_EQ(s.SpeechModeType, c.mode);
        EXPECT_EQ(s.VoiceName[0], c.host);
        EXPECT_EQ(s.VoiceName[1], c.opp);
        EXPECT_EQ(s.VoiceNumber[0], c.hostNum);
        EXPECT_EQ(s.VoiceNumber[1], c.oppNum);
        EXPECT_EQ(s.Speed[0], c.hostSpeed);
        EXPECT_EQ(s.Pitch[0], c.hostPitch);
        EXPECT_EQ(s.Volume[0], c.hostVol);
        EXPECT_EQ(s.Speed[1], c.oppSpeed);
        EXPECT_EQ(s.Pitch[1], c.oppPitch);
        EXPECT_EQ(s.Volume[1], c.oppVol);
    }
}

TEST_F(SpeechSettingsTest, StoredSettingsComeBackAndWhatIsNotInstalledIsReplaced) {
    fx::SpeechMachine(true, true, true);
    const QString P = players.PlayerName;
    // A stored engine that is gone: the best one with its default voices; the stored values are kept.
    IniWrite(P, "SpeechEngine", 7, -9999);
    IniWrite(P, "SpeechModeType", -1, -9999);
    IniWrite(P, "SpeechHostSpeed", 9, -9999);
    IniWrite(P, "SpeechOppVol", 40, -9999);
    ReadSpeechRegistry();
    EXPECT_EQ(speech.CurrentSpeechSettings.SpeechEngine, 3);
    EXPECT_EQ(speech.CurrentSpeechSettings.SpeechModeType, 2);
    EXPECT_EQ(speech.CurrentSpeechSettings.VoiceName[0], "Alpha");
    EXPECT_EQ(speech.CurrentSpeechSettings.Speed[0], 9);
    EXPECT_EQ(speech.CurrentSpeechSettings.Volume[1], 40);
    // A stored voice name that is listed takes that voice's place, whatever number was stored.
    IniWrite(P, "SpeechEngine", 3, -9999);
    IniWrite(P, "SpeechHostName", "Bravo", "");
    IniWrite(P, "SpeechHostNum", 7, -9999);
    IniWrite(P, "SpeechOppName", "Alpha", "");
    IniWrite(P, "SpeechOppNum", 7, -9999);
    ReadSpeechRegistry();
    EXPECT_EQ(speech.CurrentSpeechSettings.SpeechModeType, -1);
    EXPECT_EQ(speech.CurrentSpeechSettings.VoiceNumber[0], 0);
    EXPECT_EQ(speech.CurrentSpeechSettings.VoiceNumber[1], 1);
    // A stored engine 0 stays, and so does a stored speed beyond the voice's range.
    IniWrite(P, "SpeechEngine", 0, -9999);
    IniWrite(P, "SpeechHostSpeed", 99, -9999);
    ReadSpeechRegistry();
    EXPECT_EQ(speech.CurrentSpeechSettings.SpeechEngine, 0);
    EXPECT_EQ(speech.CurrentSpeechSettings.Speed[0], 99);

    // Written back, every value reads as it was.
    fx::SpeechMachine(true, true, true);
    IniWrite(P, "SpeechEngine", 2, -9999);
    ReadSpeechRegistry();
    SpeechSettings written = speech.CurrentSpeechSettings;
    written.Pitch[1] = 150;
    written.SpeechModeType = -2;
    speech.CurrentSpeechSettings = written;
    WriteSpeechRegistry();
    speech.CurrentSpeechSettings = {};
    ReadSpeechRegistry();
    EXPECT_EQ(speech.CurrentSpeechSettings.SpeechModeType, -2);
    EXPECT_EQ(speech.CurrentSpeechSettings.Pitch[1], 150);
    EXPECT_EQ(speech.CurrentSpeechSettings.VoiceName[0], written.VoiceName[0]);
    EXPECT_EQ(speech.CurrentSpeechSettings.VoiceNumber[1], written.VoiceNumber[1]);
    // A number of -9999 and an empty name are not written.
    speech.CurrentSpeechSettings.Speed[0] = -9999;
    speech.CurrentSpeechSettings.VoiceName[1] = "";
    WriteSpeechRegistry();
    EXPECT_EQ(IniReadInteger(P, "SpeechHostSpeed", 12345), 99);
    EXPECT_EQ(IniReadString(P, "SpeechOppName", "?"), "Alpha");
}

TEST_F(SpeechSettingsTest, ARunWithoutSpeechLeavesThePlayersChoicesForTheNextRun) {
    const QString P = players.PlayerName;
    fx::SpeechMachine(true, false, false);
    ReadSpeechRegistry();
    speech.CurrentSpeechSettings.SpeechModeType = 1;
    speech.CurrentSpeechSettings.Speed[0] = 100;
    WriteSpeechRegistry();
    // A run on a machine without speech: engine 0, mode 0, the panel's mode -2; saving keeps what was stored.
    speech = {};
    fx::SpeechMachine(false, false, false);
    ReadSpeechRegistry();
    InitSpeechConfig();
    EXPECT_EQ(speech.CurrentSpeechSettings.SpeechModeType, -2);
    WriteSpeechRegistry();
    // The next run with an engine speaks as the player chose.
    speech = {};
    fx::SpeechMachine(true, false, false);
    ReadSpeechRegistry();
    EXPECT_EQ(speech.CurrentSpeechSettings.SpeechEngine, 1);
    EXPECT_EQ(speech.CurrentSpeechSettings.SpeechModeType, 1);
    EXPECT_EQ(speech.CurrentSpeechSettings.Speed[0], 100);
}

TEST_F(SpeechSettingsTest, TheHeldCopyComesBackWholeAndTheCopiesShareNothing) {
    fx::SpeechMachine(true, true, true);
    ReadSpeechRegistry();
    HoldSpeechData();
    const SpeechSettings held = speech.CurrentSpeechSettings;
    speech.CurrentSpeechSettings.VoiceName[0] = "Changed";
    speech.CurrentSpeechSettings.Speed[1] = -7;
    speech.CurrentSpeechSettings.SpeechEngine = 1;
    speech.CurrentSpeechSettings.SpeechModeType = -1;
    EXPECT_EQ(speech.HeldSpeechSettings, held);
    RecoverSpeechConfig();
    EXPECT_EQ(speech.CurrentSpeechSettings, held);
    speech.CurrentSpeechSettings.VoiceName[0] += "x";
    EXPECT_EQ(speech.HeldSpeechSettings.VoiceName[0], held.VoiceName[0]);
    // The working copy keeps what was last assembled in it.
    speech.WorkingSpeechSettings.Speed[0] = 3;
    ResetPSV(0);
    EXPECT_EQ(speech.WorkingSpeechSettings.Speed[0], speech.WorkingSpeechSettings.SpeedDefault[0]);
}

TEST_F(SpeechSettingsTest, TheBellRingsWheneverARefusalIsNotSpoken) {
    struct Case {
        const char* why;
        int mode;
        bool present, toggledOff;
        bool rings;
    };
    const Case cases[] = {
        {"speech on", 2, true, false, false},
        {"terse speech on", 1, true, false, false},
        {"speech switched off in the panel", -2, true, false, true},
        {"safe mode", 0, true, false, true},
        {"no engine on this machine", 2, false, false, true},
        {"the toolbar's Speech button off", 2, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        speech = {};
        sound.bellsRung = 0;
        fx::SpeechMachine(c.present, false, false);
        speech.CurrentSpeechSettings.SpeechEngine = 1;
        speech.CurrentSpeechSettings.SpeechModeType = c.mode;
        sound.SpeechToggledOff = c.toggledOff;
        prefs.NoBell = false;
        SoundBell();
        EXPECT_EQ(sound.bellsRung, c.rings ? 1 : 0);
    }
}

}  // namespace
