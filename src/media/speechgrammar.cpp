// The command grammar file and the recogniser's grammar made from it.
#include "media/speechgrammar.h"

#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>

namespace {
// A file over this count is refused whole rather than cut short: the 1001st phrase sets the error,
// and everything read before it is dropped.
constexpr int kMostPhrases = 1000;
constexpr int kLongestValue = 30;

// JsgfOfGrammar pastes the words into its text unescaped, so this check is also what keeps
// characters with a meaning in JSGF, such as | or ;, out of the grammar.
bool WordOK(const QString& w) {
    static const QRegularExpression re(QStringLiteral("^[a-z']{1,40}$"));
    return re.match(w).hasMatch();
}

// Blanks inside a value are allowed, but one at either end is refused because the trimmed text
// then differs.
bool ValueOK(const QString& v) {
    if (v.isEmpty() || v.size() > kLongestValue || v.trimmed() != v) return false;
    return std::none_of(v.begin(), v.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}
}  // namespace

// The first reason found ends the loop and is the one reported; phrases already collected are then
// thrown away, so a caller gets the whole grammar or nothing.
QList<GrammarPhrase> ReadCommandGrammar(const QByteArray& text, QString* error) {
    QList<GrammarPhrase> out;
    QString why;
    QXmlStreamReader xml(text);
    QString value;
    bool inGrammar = false, inCommand = false;
    while (!xml.atEnd() && why.isEmpty()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (!inGrammar) {
                if (name != QLatin1String("grammar")) why = QStringLiteral("the file is not a command grammar");
                inGrammar = true;
            } else if (!inCommand && name == QLatin1String("command")) {
                value = xml.attributes().value(QLatin1String("value")).toString();
                if (!ValueOK(value)) why = QStringLiteral("a command has no usable value");
                inCommand = true;
            } else if (inCommand && name == QLatin1String("say")) {
                // readElementText reads on past the closing tag of the phrase, so the loop meets
                // only the end of a command. Line breaks and runs of blanks in the phrase shrink
                // to one blank.
                const QString said = xml.readElementText().simplified();
                const QStringList words = said.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (words.isEmpty() || !std::all_of(words.begin(), words.end(), WordOK)) {
                    why = QStringLiteral("the phrase \"%1\" has other than lower-case words").arg(said.left(40));
                } else if (out.size() >= kMostPhrases) {
                    why = QStringLiteral("the grammar has too many phrases");
                } else {
                    out.append({words, value});
                }
            } else {
                // A command inside a command and a phrase outside one both end up here.
                why = QStringLiteral("unexpected element <%1>").arg(name.toString().left(40));
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("command")) {
            inCommand = false;
        }
    }
    if (why.isEmpty() && xml.hasError()) why = QStringLiteral("the XML is damaged: ") + xml.errorString();
    if (why.isEmpty() && out.isEmpty()) why = QStringLiteral("the grammar has no phrase");
    if (!why.isEmpty()) {
        if (error) *error = why;
        return {};
    }
    return out;
}

QString JsgfOfGrammar(const QList<GrammarPhrase>& phrases) {
    QStringList alternatives;
    QSet<QString> seen;
    for (const GrammarPhrase& p : phrases) {
        const QString said = p.words.join(QLatin1Char(' '));
        // The same words may stand under two commands; the recogniser needs them once, and
        // CommandWordsOf then gives the value of the earlier one.
        if (!seen.contains(said)) {
            seen.insert(said);
            alternatives.append(said);
        }
    }
    return QStringLiteral("#JSGF V1.0;\n\ngrammar tavlgram;\n\npublic <utterance> = <phrase>;\n\n<phrase> = ") +
           alternatives.join(QStringLiteral("\n    | ")) + QStringLiteral(";\n");
}

QStringList GrammarWords(const QList<GrammarPhrase>& phrases) {
    QSet<QString> words;
    for (const GrammarPhrase& p : phrases)
        for (const QString& w : p.words) words.insert(w);
    // A QSet has no fixed order, so the sort makes the result the same from run to run.
    QStringList out(words.begin(), words.end());
    out.sort();
    return out;
}

// With the phrases "roll" and "roll dice", the text "roll(2) dice please" becomes three plain
// words. At place 0 both phrases fit and the longer wins, the search moves to place 2, "please"
// fits nothing, and the result is the one value of "roll dice".
QStringList CommandWordsOf(const QList<GrammarPhrase>& phrases, const QString& hypothesis) {
    // A word of another pronunciation comes as "word(2)".
    static const QRegularExpression variant(QStringLiteral("\\(\\d+\\)"));
    const QStringList heard =
        QString(hypothesis).remove(variant).toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList out;
    int at = 0;
    while (at < heard.size()) {
        const GrammarPhrase* best = nullptr;
        for (const GrammarPhrase& p : phrases) {
            // The length test must come before std::equal, which would otherwise read past the end
            // of the heard words. Only a strictly longer phrase replaces the best, so the first of
            // equals stays.
            if (p.words.size() > heard.size() - at || (best && p.words.size() <= best->words.size())) continue;
            if (std::equal(p.words.begin(), p.words.end(), heard.begin() + at)) best = &p;
        }
        if (best) {
            out.append(best->value);
            // Each phrase needs at least one word, as ReadCommandGrammar ensures; an empty one
            // would match and leave the place unmoved for ever.
            at += int(best->words.size());
        } else {
            ++at;
        }
    }
    return out;
}
