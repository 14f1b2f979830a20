/*
 * Builds the directory text the reader is tested with: the Live marker line, then one line per
 * record in list order, with no field checked, so a bad value reaches the reader as it stands.
 */
#pragma once
// Version directory records for the tests: the 17 fields of a record, as the maker writes them.
#include <QString>
#include <QStringList>

struct Rec {
    explicit Rec(const QString& n) : name(n) {}
    QString name;
    QString version = QStringLiteral("1.0");
    int build = 100;
    QString folder = QStringLiteral("files/");
    QString full = QStringLiteral("full.bin");
    QString upgrade;
    int minBuild = 0;
    QString installLast = QStringLiteral("n");
    QString type = QStringLiteral("dmp");
    QString betaFile;

    QString Line() const {
        // Only the name is quoted, so it alone can hold a comma or a line end without shifting the
        // fields behind it.
        const QStringList f{QLatin1Char('"') + name + QLatin1Char('"'), version, QString::number(build), folder, full,
                            upgrade, QStringLiteral("1.1B"), QStringLiteral("0"), betaFile,
                            QString::number(minBuild), QString(), QString(), installLast, type, QString(), QString(),
                            QString()};
        return f.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
};

inline QString Directory(const QList<Rec>& recs) {
    QString text = QStringLiteral("Live\r\n");
    for (const Rec& r : recs) text += r.Line();
    return text;
}
