// Makes the recogniser's grammar (JSGF) of the shipped command grammar: reads ASSETS/tavlgram.xml and writes
// ASSETS/tavlgram.gram. Stops with a message when the command grammar is damaged or uses a word the recogniser's
// dictionary lacks (when the recogniser's model is installed).
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "media/speechgrammar.h"
#include "platform/recogniser.h"
#include "platform/savefile.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: makegrammar ASSETS_DIR\n";
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QFile in(dir + QStringLiteral("/tavlgram.xml"));
    if (!in.open(QIODevice::ReadOnly)) {
        err << "makegrammar: cannot read " << in.fileName() << "\n";
        return 1;
    }
    QString why;
    const QList<GrammarPhrase> phrases = ReadCommandGrammar(in.readAll(), &why);
    if (phrases.isEmpty()) {
        err << "makegrammar: " << why << "\n";
        return 1;
    }
    if (asr::ModelPresent()) {
        const QStringList missing = asr::MissingWords(GrammarWords(phrases));
        if (!missing.isEmpty()) {
            err << "makegrammar: the recogniser's dictionary lacks: " << missing.join(QLatin1Char(' ')) << "\n";
            return 1;
        }
    }
    const QString out = dir + QStringLiteral("/tavlgram.gram");
    if (!WriteFileWhole(out, JsgfOfGrammar(phrases).toUtf8())) {
        err << "makegrammar: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
