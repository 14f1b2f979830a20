/*
 * Puts a temporary folder of shell scripts at the front of PATH; programs started by name then
 * append to one file, which Starts() polls and Clear() removes.
 */
#include "support/standins.h"

#include <QElapsedTimer>
#include <QFile>

#include "shell/general.h"

StandInPrograms::StandInPrograms(const QStringList& names) : path_(qgetenv("PATH")) {
    record_ = dir_.filePath(QStringLiteral("starts.txt"));
    for (const QString& name : names) {
        QFile script(dir_.filePath(name));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nprintf '%s %s\\n' \"$(basename \"$0\")\" \"$*\" >> '" + record_.toUtf8() + "'\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The old path stays behind the folder, because the scripts themselves need basename from it.
    qputenv("PATH", dir_.path().toUtf8() + ":" + path_);
}

StandInPrograms::~StandInPrograms() { qputenv("PATH", path_); }

QStringList StandInPrograms::Starts(int atLeast, int ms) const {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QFile f(record_);
        QStringList lines;
        if (f.open(QIODevice::ReadOnly))
            lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // A missing file counts as no starts; after the timeout the list may be shorter than asked
        // for.
        if (lines.size() >= atLeast || clock.elapsed() > ms) return lines;
        PassEvents(20);
    }
}

void StandInPrograms::Clear() const { QFile::remove(record_); }
