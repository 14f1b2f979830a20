// Spoken commands where no recogniser can listen, and the player's own grammar and training files behind the
// Microphone panel's buttons.
#include "windowfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "game/scoring/playersstate.h"
#include "media/recognition.h"
#include "prefs/dialog/micpanel.h"
#include "ui/menutree.h"

namespace {

// Calls the panel's Edit, Reset and Train commands against a fake editor and the fixture's message
// boxes. The editor script and its log sit in a temporary folder of this object, while the
// player's own files are made in DocsFolder(). The log is the evidence of what was started and
// with which arguments.
class SpokenFilesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        players.PlayerName = QStringLiteral("anna");
        QDir().mkpath(DocsFolder());
        // The editor: a script that notes the arguments it was started with.
        editor = dir.filePath(QStringLiteral("editor"));
        QFile script(editor);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script appends to a log beside itself, so the starts of one test add up in one file.
        // Each argument gets a line of its own, and a path with spaces still fills just one line.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$0.args\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The variable belongs to the whole process, so TearDown unsets it. Otherwise later tests
        // would inherit a path into a folder that is gone with this object.
        qputenv("VISUAL", editor.toLocal8Bit());
    }
    void TearDown() override {
        qunsetenv("VISUAL");
        WindowTest::TearDown();
    }
    // The arguments the editor was started with, one a line, once it has run.
    QStringList EditorArguments(int starts) {
        // The editor is a process of its own and writes its log some time after the click. The
        // loop reads the whole log again until it holds enough lines or five seconds are over. A
        // late editor gives a short list, and the caller's comparison then fails.
        QElapsedTimer t;
        t.start();
        QStringList lines;
        while (t.elapsed() < 5000) {
            QFile f(editor + QStringLiteral(".args"));
            if (f.open(QIODevice::ReadOnly)) lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (lines.size() >= starts) break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return lines;
    }
    // A file that cannot be opened reads as an empty array instead of failing the test here.
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    QString editor;
};

// The preference is switched on first, so that the refusal does not come from the preference being
// off.
TEST_F(SpokenFilesTest, WithoutAMicrophoneRecognitionIsNotAvailable) {
    // The tests' sound server does not exist here: no input to listen to.
    prefs.SpeechRecBeta = true;
    CheckSpeechRec();
    EXPECT_FALSE(speech.SpeechRecReady);
    EXPECT_TRUE(prefs.SpeechRecBeta) << "the test leaves the preference as it was";
    InitListen(2);
    EXPECT_FALSE(recognition.SpeechRecInit);
    EXPECT_EQ(RecoContext(), nullptr);
    EXPECT_FALSE(MenuVisible(QStringLiteral("menuspeechtrain")));
    ResetSpeechRec();  // nothing set up: nothing to do
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(SpokenFilesTest, EditMakesThePlayersOwnCopyOnceAndOpensItWithItsPathAsTheOneArgument) {
    const QString personal = PersonalGrammarFile();
    ASSERT_EQ(personal, DocsFolder() + QStringLiteral("/anna_tavlgram.xml"));
    ASSERT_FALSE(QFile::exists(personal));
    optGramEdit_Click();
    ASSERT_EQ(EditorArguments(1), QStringList{personal});
    EXPECT_EQ(Read(personal), Read(ShippedGrammarFile()));
    // The player's changes stay: a second Edit opens the file as it is.
    {
        QFile f(personal);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("<!-- mine -->\n");
    }
    // Taken after the line was added, so the comparison below fails if the second Edit copies the
    // shipped file over the player's.
    const QByteArray changed = Read(personal);
    optGramEdit_Click();
    EXPECT_EQ(EditorArguments(2), (QStringList{personal, personal}));
    EXPECT_EQ(Read(personal), changed);

    optTrainEdit_Click();
    // The log already holds two grammar paths, so the third line belongs to the training file.
    EXPECT_EQ(EditorArguments(3).last(), PersonalTrainingFile());
    EXPECT_EQ(Read(PersonalTrainingFile()), Read(ShippedTrainingFile()));
}

TEST_F(SpokenFilesTest, ResetAsksThenDeletesThePlayersOwnFile) {
    optGramEdit_Click();
    const QString personal = PersonalGrammarFile();
    ASSERT_TRUE(QFile::exists(personal));
    // The responder returns the number of the button, counted from 1 through the captions: 2 is No
    // and 1 is Yes. It keeps each request, so boxes grows by one with each question.
    SetMessageResponder([this](const MessageRequest& r) {
        boxes.push_back(r);
        return 2;  // "No"
    });
    optGramReset_Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Are you sure that you want to reset?"));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Reset Personal Speech Grammar File"));
    EXPECT_EQ(boxes[0].captions.mid(0, 2), (QStringList{"Yes", "No"}));
    EXPECT_TRUE(QFile::exists(personal));
    SetMessageResponder([this](const MessageRequest& r) {
        boxes.push_back(r);
        return 1;
    });
    optGramReset_Click();
    EXPECT_FALSE(QFile::exists(personal));
    EXPECT_TRUE(QFile::exists(ShippedGrammarFile()));
    // No training file was edited in this test, yet the command still asks its question.
    optTrainReset_Click();
    EXPECT_EQ(boxes.back().title, QStringLiteral("Reset Personal Speech Training File"));
}

TEST_F(SpokenFilesTest, APlayerNameThatIsNoNameMakesNoFile) {
    // Used as part of a path, this name would climb out of the documents folder. No file name is
    // made of it, so Edit has nothing to open.
    players.PlayerName = QStringLiteral("../../x");
    EXPECT_TRUE(PersonalGrammarFile().isEmpty());
    optGramEdit_Click();
    QElapsedTimer t;
    // A start that must not happen cannot be waited for. Events are handled for 300 ms, and only
    // then is the log looked for.
    t.start();
    while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(QFile::exists(editor + QStringLiteral(".args"))) << "no editor started";
    EXPECT_TRUE(QDir(DocsFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(SpokenFilesTest, TrainingSaysThisRecogniserHasNone) {
    SAPI5Train();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].systemBox);
    EXPECT_EQ(boxes[0].text, QStringLiteral("User Speech Training is not available."));
}

}  // namespace
