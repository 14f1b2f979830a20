#pragma once
// The command grammar: the file "tavlgram.xml" (shipped, or the player's own copy) read into its phrases, the
// recogniser's grammar made from them (JSGF), and the words the recogniser heard turned back into the command
// words the game acts on.
#include <QList>
#include <QString>
#include <QStringList>

// One way to say a command: its words (lower case, as the recogniser's dictionary has them) and the command word.
struct GrammarPhrase {
    QStringList words;
    QString value;
};

// The phrases of a grammar file's text; empty with the reason in `error` when the text is no grammar of ours
// (not XML, a command without a value or a phrase, a word with other than the letters a to z and the apostrophe,
// a value with a control character or longer than 30 characters, more than 1000 phrases).
QList<GrammarPhrase> ReadCommandGrammar(const QByteArray& text, QString* error = nullptr);
// The recognition grammar (JSGF): one phrase an utterance (runs of phrases are heard far worse).
QString JsgfOfGrammar(const QList<GrammarPhrase>& phrases);
// The dictionary words a grammar uses, each once, sorted.
QStringList GrammarWords(const QList<GrammarPhrase>& phrases);
// The command words of what the recogniser heard (its words separated by blanks), longest phrase first at each
// place; a word that starts no phrase is passed over.
QStringList CommandWordsOf(const QList<GrammarPhrase>& phrases, const QString& hypothesis);
