// The command grammar: the shipped file covers every word the spoken commands and the game's questions take, the
// recogniser's grammar made from it is the one shipped, and what the recogniser hears becomes command words.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include "media/recognition.h"
#include "media/speechgrammar.h"
#include "media/speechrec.h"
#include "platform/recogniser.h"
#include "shell/general.h"

namespace {

// Reads and parses the shipped file afresh at each call. The checks are EXPECT and not ASSERT
// because an ASSERT can only stand in a function that returns nothing, so a file that fails to
// open or parse is reported here and the caller goes on with whatever was read.
QList<GrammarPhrase> Shipped() {
    QFile f(ShippedGrammarFile());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ShippedGrammarFile().toStdString();
    QString why;
    const QList<GrammarPhrase> phrases = ReadCommandGrammar(f.readAll(), &why);
    EXPECT_FALSE(phrases.isEmpty()) << why.toStdString();
    return phrases;
}

TEST(SpeechGrammar, TheShippedGrammarSaysEveryCommandWordAndEveryAnswer) {
    // A set, because several phrases may give the same value: "okay" and "o k" both give "OK".
    QSet<QString> values;
    for (const GrammarPhrase& p : Shipped()) values.insert(p.value);
    // Every word of the interpreter's vocabulary, and the captions of the game's questions and the Round Score
    // dialog.
    const char* words[] = {"Junk", "Take", "Meld", "Discard", "Done", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                           "Jack", "Queen", "King", "Ace", "Clubs", "Diamonds", "Spades", "Hearts", "Stock", "No",
                           "Forget", "Hint", "Assist", "Exit", "Undo", "Cut", "Preferences", "OK", "Yes", "Cancel",
                           "Help", "Replay", "Scores", "Show", "Quit", "Skip", "Do It", "No Thanks", "Delete All"};
    for (const char* w : words) {
        const QString word = QString::fromLatin1(w);
        EXPECT_TRUE(values.contains(word)) << w;
        // The captions of questions and dialogs named here, and those with a space such as "Do
        // It", need only be in the grammar. The other words must also have a type in the
        // interpreter, where 0 means none.
        if (word != QLatin1String("Yes") && word != QLatin1String("Cancel") && word != QLatin1String("Help") &&
            word != QLatin1String("Replay") && !word.contains(QLatin1Char(' ')) && word != QLatin1String("Scores") &&
            word != QLatin1String("Show") && word != QLatin1String("Quit") && word != QLatin1String("Skip")) {
            EXPECT_NE(WhatTypeIsIt(word), 0) << w;
        }
    }
    // Every word said in the grammar is in the recogniser's dictionary.
    if (asr::ModelPresent()) {
        EXPECT_TRUE(asr::MissingWords(GrammarWords(Shipped())).isEmpty());
    }
}

TEST(SpeechGrammar, TheShippedRecogniserGrammarIsTheOneMadeFromIt) {
    QFile f(ProgramFolder() + QStringLiteral("/tavlgram.gram"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole text is compared, so a change to the command grammar that alters the made text
    // fails here until the .gram file is made again.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), JsgfOfGrammar(Shipped())) << "run tools' makegrammar again";
}

TEST(SpeechGrammar, HeardWordsBecomeCommandWordsLongestPhraseFirst) {
    const QList<GrammarPhrase> phrases = Shipped();
    struct Case {
        const char* heard;
        QStringList words;
    };
    // "no thanks" must give one caption and not "No" first, which shows that the longer phrase
    // wins. "ten(2)" carries the dictionary's mark for a second pronunciation, which must not hide
    // the word. In the king of spades line "the" and "of" each become "Junk", so five heard words
    // give five command words, while a word in no phrase gives nothing at all.
    const Case cases[] = {
        {"take", {"Take"}},
        {"seven", {"7"}},
        {"ten(2)", {"10"}},
        {"okay", {"OK"}},
        {"o k", {"OK"}},
        {"no", {"No"}},
        {"no thanks", {"No Thanks"}},
        {"forget it", {"Forget"}},
        {"exit sleep", {"Exit/Sleep"}},
        {"the", {"Junk"}},
        {"discard the king of spades", {"Discard", "Junk", "King", "Junk", "Spades"}},
        {"", {}},
        {"gobbledygook", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CommandWordsOf(phrases, QString::fromLatin1(c.heard)), c.words) << c.heard;
}

TEST(SpeechGrammar, AFileThatIsNoGrammarOfOursIsRefused) {
    const char* bad[] = {
        "",
        "not xml at all",
        "<grammar version=\"1\"></grammar>",
        "<other/>",
        "<grammar><command value=\"Take\"><say>Take</say></command></grammar>",        // not lower case
        "<grammar><command value=\"Take\"><say>ta/ke</say></command></grammar>",
        "<grammar><command><say>take</say></command></grammar>",                       // no value
        "<grammar><command value=\"Take\"><say>take</say></command>",                  // unfinished
        "<grammar><command value=\"Take\"><say>take</say><script/></command></grammar>",
    };
    for (const char* text : bad) {
        // Declared inside the loop, so a reason left by one bad text cannot pass for the next
        // one's.
        QString why;
        EXPECT_TRUE(ReadCommandGrammar(QByteArray(text), &why).isEmpty()) << text;
        EXPECT_FALSE(why.isEmpty()) << text;
    }
    QString why;
    const auto good = ReadCommandGrammar("<grammar><command value=\"Take\"><say> pick  up </say></command></grammar>");
    ASSERT_EQ(good.size(), 1);
    // The blanks around and between the words only separate them: " pick  up " gives two words and
    // no empty ones.
    EXPECT_EQ(good[0].words, (QStringList{"pick", "up"}));
}

TEST(SpeechGrammar, TheTrainingTextJoinsLinesAndBreaksAtEmptyOnes) {
    const QString file = QDir::temp().filePath(QStringLiteral("tavlspch_test.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("one\ntwo\n\nthree\n");
    // Closed before the reading, since QFile may still hold the written bytes in its buffer.
    f.close();
    // Lines are joined with nothing between them, "one" and "two" to "onetwo". The empty line
    // becomes a single line break, and the newline at the end adds none.
    EXPECT_EQ(TrainingText(file), QStringLiteral("onetwo\r\nthree"));
    QFile::remove(file);
    EXPECT_FALSE(TrainingText(ShippedTrainingFile()).isEmpty());
}

}  // namespace
