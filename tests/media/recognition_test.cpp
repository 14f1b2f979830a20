// Spoken commands end to end: words said by a synthetic voice are played into a microphone of the private sound
// server, heard by the real recogniser with the shipped grammar, and carried out on the real main window.
#include "ui/windowfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "game/ai/oppnent.h"
#include "game/gamectrl.h"
#include "game/scoring/playersstate.h"
#include "game/seats.h"
#include "media/recognition.h"
#include "media/speechrec.h"
#include "platform/recogniser.h"
#include "prefs/options.h"
#include "shell/entrystate.h"
#include "soundserver.h"
#include "spokenaudio.h"
#include "support/dealtround.h"
#include "support/fixtures.h"
#include "ui/menusstate.h"
#include "ui/menutree.h"

namespace {

const QString kMic = QStringLiteral("tavoline_mic");

struct Command {
    const char* name;
    std::function<void()> setUp;
    std::vector<const char*> words;
    std::function<bool()> done;
};

const char* const kHand = "7H 8H 9H 7C 7S KS AD TD 2C QH";
const char* const kEleven = "7H 8H 9H 7C 7S KS AD TD 2C QH JC";

class RecognitionTest : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(soundserver::Address().isEmpty()) << "no private sound server";
        if (!asr::ModelPresent()) GTEST_SKIP() << "the recogniser's model is not installed";
        // The microphone: a sink of its own, whose sound comes back as a source (Qt lists no sink's monitor as an
        // input), the default input.
        const QString sinks = soundserver::PactlOutput({QStringLiteral("list"), QStringLiteral("short"),
                                                        QStringLiteral("sinks")});
        if (!sinks.contains(kMic)) {
            ASSERT_TRUE(soundserver::Pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                            QStringLiteral("sink_name=") + kMic, QStringLiteral("rate=16000"),
                                            QStringLiteral("channels=1")}));
            ASSERT_TRUE(soundserver::Pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                                            QStringLiteral("master=") + kMic + QStringLiteral(".monitor"),
                                            QStringLiteral("source_name=tavoline_microphone")}));
        }
        ASSERT_TRUE(soundserver::Pactl({QStringLiteral("set-default-source"), QStringLiteral("tavoline_microphone")}));
        WindowTest::SetUp();
        fx::UnattendedPrefs();
        prefs.NoSortActive = true;
        prefs.SpeechRecBeta = true;
        SetOpponentTurnStandIn([this] { ++opponentTurns; });
        layout.CardWidth = 71;
        layout.CardHeight = 96;
        carddisp.PlayerLeft = 10;
        carddisp.PlayerSpacing = 20;
        CheckSpeechRec();
        ASSERT_TRUE(speech.SpeechRecReady);
        InitListen(2);
        ASSERT_TRUE(recognition.SpeechRecInit);
        // The recogniser settles on the room first.
        Play(spokenaudio::Say({QStringLiteral("uh")}));
    }
    void TearDown() override {
        ResetSpeechRec();
        SetOpponentTurnStandIn({});
        WindowTest::TearDown();
    }
    void Round(const char* hand, const char* pile, int status) {
        fx::DealPlainRound();
        fx::SetPlayerHand(hand);
        fx::SetPile(pile);
        game.TurnNo = 3;
        game.TurnOwner = SeatPlayer;
        game.KnockLevel = 10;
        game.MeldCount = 0;
        game.HiliteCount = 0;
        SetPlayStatus(status);
        carddisp.PlayerWidth = (game.PlayerSlots - 1) * carddisp.PlayerSpacing + layout.CardWidth;
        tableInput.TableEnabled = true;
    }
    // Plays the sound into the microphone and serves events until it has been heard to its end.
    void Play(const std::vector<short>& samples) {
        const QString file = dir.filePath(QStringLiteral("said%1.wav").arg(++played));
        ASSERT_TRUE(spokenaudio::WriteWav(file, samples));
        QProcess player;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), soundserver::Address());
        player.setProcessEnvironment(env);
        player.start(QStringLiteral("paplay"), {QStringLiteral("--device=") + kMic, file});
        ASSERT_TRUE(player.waitForStarted(5000));
        soundserver::SpinUntil(30000, [&] { return player.state() == QProcess::NotRunning; });
        // The last utterance's end is found after a pause; its words then go through the trigger.
        soundserver::SpinUntil(1500, [] { return false; });
    }
    void Say(const std::vector<const char*>& words) {
        QStringList w;
        for (const char* s : words) w.append(QString::fromLatin1(s));
        Play(spokenaudio::Say(w));
    }
    // Says each command and counts those carried out; a recogniser mishears now and then, so most of them, not
    // all, must come through.
    void ExpectMostCarriedOut(const std::vector<Command>& commands, int allowedMisses) {
        int carriedOut = 0;
        QStringList missed;
        for (const Command& c : commands) {
            ResetSpeechActions();
            c.setUp();
            Say(c.words);
            if (c.done())
                ++carriedOut;
            else
                missed.append(QString::fromLatin1(c.name) + QStringLiteral(" (shown: ") + heard.HeardText +
                              QStringLiteral(")"));
        }
        EXPECT_GE(carriedOut, int(commands.size()) - allowedMisses) << missed.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(UnhandledErrors().empty());
    }
    int opponentTurns = 0;
    int played = 0;
    QTemporaryDir dir;
};

TEST_F(RecognitionTest, ListeningOffersNoTrainingTheRecogniserDoesNotHave) {
    ASSERT_FALSE(SpeechTrainingAvailable());
    EXPECT_FALSE(MenuItem(QStringLiteral("menuspeechtrain"))->isVisible());
    EXPECT_FALSE(MenuItem(QStringLiteral("dumspeechin"))->isVisible());
}

TEST_F(RecognitionTest, SpokenPlaysAreHeardAndCarriedOut) {
    int stockBefore = 0;
    const std::vector<Command> commands = {
        {"Take Stock", [&] { Round(kHand, "5D 7S", psMustTake); stockBefore = game.StockPtr; },
         {"take", "stock", "okay"}, [&] { return game.PlayerHeld == 11 && game.StockPtr == stockBefore + 1; }},
        {"Take 7 Spades", [&] { Round(kHand, "5D 7S", psMustTake); }, {"take", "seven", "spades", "okay"},
         [] { return game.PlayerHeld == 11 && game.DiscardTop == 1; }},
        {"Discard King Spades", [&] { Round(kEleven, "5D", psHoldsExtra); }, {"discard", "king", "spades", "okay"},
         [&] { return game.PlayerHeld == 10 && game.DiscardPile[game.DiscardTop] / 10 == fx::Card("KS") / 10; }},
        {"Meld 7 8 9 Hearts", [&] { Round(kEleven, "5D", psHoldsExtra); },
         {"meld", "seven", "eight", "nine", "hearts", "okay"}, [] { return game.MeldCount == 1; }},
        {"Meld Hearts Clubs Spades 7", [&] { Round(kEleven, "5D", psHoldsExtra); },
         {"meld", "hearts", "clubs", "spades", "seven", "okay"}, [] { return game.MeldCount == 1; }},
        {"Discard Ten Diamonds, corrected", [&] { Round(kEleven, "5D", psHoldsExtra); },
         {"discard", "jack", "no", "ten", "diamonds", "okay"},
         [&] { return game.PlayerHeld == 10 && game.DiscardPile[game.DiscardTop] / 10 == fx::Card("TD") / 10; }},
    };
    ExpectMostCarriedOut(commands, 1);
}

TEST_F(RecognitionTest, SpokenGameCommandsAreHeardAndCarriedOut) {
    const std::vector<Command> commands = {
        {"Take Queen Diamonds", [&] { Round(kHand, "5D QD", psMustTake); }, {"take", "queen", "diamonds", "okay"},
         [] { return game.PlayerHeld == 11 && game.DiscardTop == 1; }},
        {"Discard Ace Diamonds", [&] { Round(kEleven, "5D", psHoldsExtra); }, {"discard", "ace", "diamonds", "okay"},
         [&] { return game.PlayerHeld == 10 && game.DiscardPile[game.DiscardTop] / 10 == fx::Card("AD") / 10; }},
        {"Hint", [&] { Round(kEleven, "5D", psHoldsExtra); boxes.clear(); }, {"hint", "okay"},
         [&] { return !boxes.empty() && boxes.back().title == QStringLiteral("Rev Orari Hint"); }},
        {"Preferences", [&] { Round(kEleven, "5D", psHoldsExtra); menus.configured.clear(); },
         {"preferences", "okay"}, [] { return menus.configured == QList<int>{19}; }},
        {"Undo", [&] { Round(kEleven, "5D", psHoldsExtra); PlayerHilite(2); PlayerHilite(3); }, {"undo", "okay"},
         [] { return game.HiliteCount == 0; }},
        {"Cut", [&] { Round(kHand, "5D", psMustTake); game.CutState = 1; }, {"cut", "okay"},
         [] { return game.CutState == 2; }},
    };
    ExpectMostCarriedOut(commands, 1);
}

TEST_F(RecognitionTest, ADialogIsAnsweredByVoice) {
    shell.StartupComplete = true;
    SetMessageResponder({});
    // Once the box listens, "no", a pause, "okay". The box may be shown from an event loop that runs the timer
    // before it: the timer looks again until the box listens, and never waits inside.
    QTimer poll;
    poll.setInterval(50);
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!speech.DialogListening && ++ticks < 400) return;
        poll.stop();
        if (speech.DialogListening) Say({"no", "okay"});
        if (MessageBoxForm()) CloseMessageBox();
    });
    poll.start();
    const int answer = ShowMessage(QStringLiteral("Play Another?"), 2, QStringLiteral("Yes"), QStringLiteral("No"),
                                   {}, {}, 1, QStringLiteral("Rev Orari"));
    EXPECT_LT(ticks, 400) << "the box never listened";
    EXPECT_EQ(answer, 2);
}

TEST_F(RecognitionTest, NoiseAndSilenceCarryOutNothing) {
    Round("7H 8H 9H 7C 7S KS AD TD 2C QH JC", "5D", psHoldsExtra);
    prefs.ConfirmPlayActions = false;
    prefs.ConfirmGameActions = false;
    const std::string before = fx::PlayerHandText();
    std::vector<short> sound = spokenaudio::Quiet(2000);
    const std::vector<short> noise = spokenaudio::Noise(1500);
    sound.insert(sound.end(), noise.begin(), noise.end());
    const std::vector<short> quiet = spokenaudio::Quiet(2000);
    sound.insert(sound.end(), quiet.begin(), quiet.end());
    Play(sound);
    EXPECT_EQ(fx::PlayerHandText(), before);
    EXPECT_EQ(game.PlayStatus, psHoldsExtra);
    EXPECT_EQ(game.MeldCount, 0);
    EXPECT_EQ(menus.configured.size(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RecognitionTest, TheMicrophoneButtonMakesTheGameDeaf) {
    Round("7H 8H 9H 7C 7S KS AD TD 2C QH", "5D 7S", psMustTake);
    speech.MicMuted = true;
    Say({"take", "stock", "okay"});
    EXPECT_EQ(game.PlayerHeld, 10);
    EXPECT_TRUE(heard.HeardText.isEmpty());
}

}  // namespace

// The player's own grammar, fed straight to the recogniser (no sound input needed).
class PersonalGrammarTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!asr::ModelPresent()) GTEST_SKIP() << "the recogniser's model is not installed";
        players.PlayerName = QStringLiteral("anna");
        QDir().mkpath(DocsFolder());
        prefs = DefaultPrefs();
        prefs.SpeechRecBeta = true;
        prefs.SRCustGram = true;
    }
    void TearDown() override { ResetSpeechRec(); }
    static void Write(const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(PersonalGrammarTest, ThePlayersOwnPhrasesAreHeard) {
    Write(PersonalGrammarFile(),
          "<grammar version=\"1\"><command value=\"Take\"><say>grab</say></command>"
          "<command value=\"Stock\"><say>stock</say></command></grammar>");
    ASSERT_TRUE(StartRecognitionFed());
    EXPECT_TRUE(prefs.SRCustGram);
    QStringList heardWords;
    const std::vector<short> said = spokenaudio::Say({QStringLiteral("uh"), QStringLiteral("grab")});
    recognition.HeardWords.clear();
    QObject::connect(RecoContext(), &asr::Recogniser::Heard, [&](const QString&) {
        heardWords += recognition.HeardWords;
    });
    RecoContext()->Feed(said.data(), qsizetype(said.size()));
    EXPECT_TRUE(heardWords.contains(QStringLiteral("Take"))) << heardWords.join(QLatin1Char(' ')).toStdString();
}

TEST_F(PersonalGrammarTest, AGrammarThatFailsToLoadIsTurnedOffForGoodAndTheShippedOneIsUsed) {
    for (const QByteArray& bad : {QByteArray("<grammar><command value=\"Take\">"),
                                  QByteArray("<grammar version=\"1\"><command value=\"Take\"><say>zzyzxq</say>"
                                             "</command></grammar>")}) {  // a word the recogniser does not know
        Write(PersonalGrammarFile(), bad);
        prefs.SRCustGram = true;
        ASSERT_TRUE(StartRecognitionFed()) << bad.toStdString();
        EXPECT_FALSE(prefs.SRCustGram);
        EXPECT_EQ(IniReadInteger(players.PlayerName, QStringLiteral("SRCustGram"), 99), 0);
        EXPECT_EQ(recognition.Phrases.size(), ReadCommandGrammar([] {
                      QFile f(ShippedGrammarFile());
                      f.open(QIODevice::ReadOnly);
                      return f.readAll();
                  }()).size());
        ResetSpeechRec();
    }
}
