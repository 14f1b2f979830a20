#pragma once
// Two copies of the game (tests/support/gamepeer) playing one online game on 127.0.0.1, each in a process of its
// own with a home of its own; what each printed, line by line.
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "support/childprogram.h"
#include "support/freeport.h"

// The environment of a copy of the game whose home is the folder given: its own settings, data and runtime folders.
inline QProcessEnvironment GamePeerEnvironment(const QString& h) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), h);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), h + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), h + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), h + QStringLiteral("/run"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QDir().mkpath(h + QStringLiteral("/run"));
    QFile::setPermissions(h + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return env;
}

// A line of one side ("ROUND g n a b", "GAME a b", "SCORES a b") as the other side prints it: the last two
// fields, this side's and the other's, swapped.
inline QString MirroredLine(const QString& line) {
    QStringList f = line.split(QLatin1Char(' '));
    if (f.size() >= 2) std::swap(f[f.size() - 1], f[f.size() - 2]);
    return f.join(QLatin1Char(' '));
}

struct GamePeers {
    // Starts the host, then the guest, and waits until both end (or limitMs passes): a failure tells where a
    // copy that did not end was waiting.
    testing::AssertionResult Play(int rounds, int limitMs) {
        if (testing::AssertionResult started = Start(rounds); !started) return started;
        return Finish(limitMs);
    }
    // Starts the host, then the guest; a failure when one did not start.
    testing::AssertionResult Start(int rounds) {
        const QString port = QString::number(testports::FreePort());
        for (int i = 0; i < 2; ++i) {
            QProcessEnvironment env = GamePeerEnvironment(homes[i].path());
            env.insert(QStringLiteral("PEER_MEETING"), meeting.path());
            peers[i].SetEnvironment(env);
            const QStringList args = QStringList{i == 0 ? QStringLiteral("host") : QStringLiteral("guest"), port,
                                                 QString::number(rounds)} + options[i];
            if (testing::AssertionResult started = peers[i].Start(QStringLiteral(GAME_PEER), args); !started)
                return started;
        }
        return testing::AssertionSuccess();
    }
    // Waits until both end (or limitMs passes) and reads what they printed: a failure tells where a copy that
    // did not end was waiting.
    testing::AssertionResult Finish(int limitMs) {
        testing::AssertionResult ended = fx::WaitForEnds(peers, limitMs);
        for (int i = 0; i < 2; ++i)
            lines[i] = QString::fromLatin1(peers[i].Output()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return ended;
    }
    // The lines of one side that begin with the word.
    QStringList Lines(int side, const QString& word) const {
        QStringList out;
        for (const QString& l : lines[side])
            if (l.startsWith(word + QLatin1Char(' '))) out << l;
        return out;
    }
    QStringList options[2];  // each side's options after its rounds ("seed S": tests/support/gamepeer)
    QTemporaryDir homes[2];
    QTemporaryDir meeting;  // where each copy says it is past its rounds
    fx::ChildProgram peers[2];
    QStringList lines[2];
};
