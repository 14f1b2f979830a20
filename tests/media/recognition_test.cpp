// Spoken commands: words said by a synthetic voice are heard by the real recogniser with the shipped grammar and
// carried out on the real main window. The tables of commands feed the sound to the recogniser directly; one case
// of each behaviour goes end to end, played in real time into a microphone of the private sound server.
#include "ui/windowfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include "game/ai/oppnent.h"
#include "game/gamectrl.h"
#include "game/moves/movesstate.h"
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
#include "support/childprogram.h"
#include "support/fixtures.h"
#include "support/test_env.h"
#include "table/cards/meldmat.h"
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
    // Through the sound server's microphone, in real time; else the samples straight to the recogniser.
    virtual bool ThroughMicrophone() const { return true; }
    void SetUp() override {
        if (!asr::ModelPresent()) GTEST_SKIP() << "the recogniser's model is not installed";
        if (ThroughMicrophone()) SetUpMicrophone();
        if (HasFatalFailure()) return;
        WindowTest::SetUp();
        fx::UnattendedPrefs();
        prefs.NoSortActive = true;
        prefs.SpeechRecBeta = true;
        SetOpponentTurnStandIn([this] { ++opponentTurns; });
        layout.CardWidth = 71;
        layout.CardHeight = 96;
        carddisp.PlayerLeft = 10;
        carddisp.PlayerSpacing = 20;
        if (ThroughMicrophone()) {
            CheckSpeechRec();
            ASSERT_TRUE(speech.SpeechRecReady);
            InitListen(2);
            // The microphone's null sink starts in blocks of two seconds, which hold back what is played into it
            // and its player's end: a suspend and resume puts it on the low latency its listener asks for.
            ASSERT_TRUE(soundserver::Pactl({QStringLiteral("suspend-sink"), kMic, QStringLiteral("1")}));
            ASSERT_TRUE(soundserver::Pactl({QStringLiteral("suspend-sink"), kMic, QStringLiteral("0")}));
        } else {
            ASSERT_TRUE(StartRecognitionFed());
        }
        ASSERT_TRUE(recognition.SpeechRecInit);
        QObject::connect(RecoContext(), &asr::Recogniser::Heard, [this](const QString& h) { hypotheses << h; });
        // The recogniser settles on the room first.
        Play(spokenaudio::Say({QStringLiteral("uh")}), 1);
    }
    void SetUpMicrophone() {
        ASSERT_FALSE(soundserver::Address().isEmpty()) << "no private sound server";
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
    }
    void TearDown() override {
        ResetSpeechRec();
        SetOpponentTurnStandIn({});
        WindowTest::TearDown();
    }
    // A round of its own, as a deal leaves it: nothing of the command before (its melds, which made the player
    // the knocker; the card it took) is left in it.
    void Round(const char* hand, const char* pile, int status) {
        fx::DealPlainRound();
        fx::SetPlayerHand(hand);
        fx::SetPile(pile);
        game.TurnNo = 3;
        game.TurnOwner = SeatPlayer;
        game.KnockLevel = 10;
        ResetMeldArray();
        game.Knocker = SeatNone;
        game.KnockMeldCount = 0;
        game.TakenDiscard = 0;
        moves.DrawnCard = 0;
        fx::Select({});  // no card selected, by flag and count
        SetPlayStatus(status);
        carddisp.PlayerWidth = (game.PlayerSlots - 1) * carddisp.PlayerSpacing + layout.CardWidth;
        tableInput.TableEnabled = true;
    }
    // Plays the sound into the microphone and serves events until it has been heard to its end (the recogniser
    // has ended `utterances` utterances, or a pause has passed); or feeds it.
    void Play(const std::vector<short>& samples, qsizetype utterances = 0) {
        if (!ThroughMicrophone()) return Feed(samples);
        const qsizetype before = hypotheses.size();
        const QString file = dir.filePath(QStringLiteral("said%1.wav").arg(++played));
        ASSERT_TRUE(spokenaudio::WriteWav(file, samples));
        fx::ChildProgram player;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), soundserver::Address());
        player.SetEnvironment(env);
        ASSERT_TRUE(player.Start(QStringLiteral("paplay"), {QStringLiteral("--device=") + kMic, file}));
        ASSERT_TRUE(player.EndsInOrder(0, testenv::Deadline(30000)));
        // The last utterance's end is found after a pause; its words then go through the trigger.
        soundserver::SpinUntil(1500, [&] {
            return utterances > 0 && hypotheses.size() - before >= utterances && HandedOn();
        });
    }
    // The samples straight to the recogniser, a tenth of a second at a time. The next part is fed once the words
    // of an utterance have been handed on (the recogniser's one-shot trigger) and what they did is done (the table
    // takes input again: words heard while it is busy are dropped), as a speaker's pauses allow in real time.
    void Feed(std::vector<short> samples) {
        // The pause after the last word, as the microphone goes on hearing the room: the utterance's end.
        const std::vector<short> pause = spokenaudio::Quiet(1500);
        samples.insert(samples.end(), pause.begin(), pause.end());
        constexpr size_t kChunk = spokenaudio::kRate / 10;
        for (size_t at = 0; at < samples.size(); at += kChunk) {
            RecoContext()->Feed(samples.data() + at, qsizetype(std::min(kChunk, samples.size() - at)));
            ASSERT_TRUE(soundserver::SpinUntil(testenv::Deadline(), HandedOn)) << "the heard words were never handed on";
        }
    }
    // The words heard have gone through the trigger and what they did is done: the table takes input again.
    static bool HandedOn() {
        return recognition.HeardWords.isEmpty() && !tableInput.ActionBusy && !tableInput.MouseUpBusy &&
               !tableInput.MouseInhibited;
    }
    void Say(const std::vector<const char*>& words) {
        QStringList w;
        for (const char* s : words) w.append(QString::fromLatin1(s));
        Play(spokenaudio::Say(w), w.size());
    }
    // Says each command and counts those carried out; a recogniser mishears now and then (fed, the same sound the
    // same way every time), so most of them, not all, must come through. Through the microphone a command misheard
    // is said once more, as a player would.
    void ExpectCarriedOut(const std::vector<Command>& commands, int allowedMisses = 0) {
        QStringList missed;
        for (const Command& c : commands) {
            bool done = false;
            for (int attempt = 0; attempt < (ThroughMicrophone() ? 2 : 1) && !done; ++attempt) {
                ResetSpeechActions();
                c.setUp();
                hypotheses.clear();
                Say(c.words);
                // Fed, the words have been handed on and carried out when the feed returns.
                done = ThroughMicrophone() ? soundserver::SpinUntil(testenv::Deadline(), c.done) : c.done();
            }
            if (!done)
                missed.append(QString::fromLatin1(c.name) + QStringLiteral(" (shown: ") + heard.HeardText +
                              QStringLiteral("; heard: \"") + hypotheses.join(QStringLiteral("\" \"")) +
                              QStringLiteral("\")"));
        }
        EXPECT_LE(missed.size(), allowedMisses) << missed.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(UnhandledErrors().empty());
    }
    std::vector<Command> Plays() {
        return {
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
    }
    std::vector<Command> GameCommands() {
        return {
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
    }
    int stockBefore = 0;
    QStringList hypotheses;  // what the recogniser heard in each utterance of the last command
    int opponentTurns = 0;
    int played = 0;
    QTemporaryDir dir;
};

class FedRecognitionTest : public RecognitionTest {
protected:
    bool ThroughMicrophone() const override { return false; }
};

TEST_F(FedRecognitionTest, ListeningOffersNoTrainingTheRecogniserDoesNotHave) {
    ASSERT_FALSE(SpeechTrainingAvailable());
    EXPECT_FALSE(MenuItem(QStringLiteral("menuspeechtrain"))->isVisible());
    EXPECT_FALSE(MenuItem(QStringLiteral("dumspeechin"))->isVisible());
}

TEST_F(FedRecognitionTest, SpokenPlaysAreCarriedOut) { ExpectCarriedOut(Plays(), 0); }

TEST_F(FedRecognitionTest, SpokenGameCommandsAreCarriedOut) { ExpectCarriedOut(GameCommands(), 1); }

// A command said into the microphone, in real time through the sound server.
TEST_F(RecognitionTest, ASpokenCommandIsHeardThroughTheMicrophone) { ExpectCarriedOut({Plays().front()}); }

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

TEST_F(FedRecognitionTest, NoiseAndSilenceCarryOutNothing) {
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

TEST_F(FedRecognitionTest, TheMicrophoneButtonMakesTheGameDeaf) {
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
