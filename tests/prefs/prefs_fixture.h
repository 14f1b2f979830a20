/*
 * Tests that touch stored settings derive from PrefsTest, which resets the program's globals
 * before each test and restores the message responder after it. A message box never waits for a
 * person: the responder records the request in boxes and takes the next number from answers, or
 * the box's default button when none is queued. Tests reach the store through the static helpers,
 * past the code under test, and Restart drops what is in memory so that the next read comes from
 * disk.
 */
#pragma once
// A clean store, preferences and neighbours for every test; the message box answered by a script.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "game/gamestate.h"
#include "game/scoring/players.h"
#include "media/music.h"
#include "media/sound.h"
#include "platform/registry.h"
#include "prefs/cardsize.h"
#include "prefs/dialog/config.h"
#include "prefs/options.h"
#include "prefs/prefs.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/programstate.h"
#include "table/images/cardimages.h"
#include "table/layout.h"
#include "ui/menus.h"

// GoogleTest finds these overloads by argument type and prints readable text when a comparison
// fails.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        prefs = DefaultPrefs();
        // A second card design, "Classic *", made of the shipped Standard layouts.
        for (int n = 1; n <= 4; ++n) {
            const QString to = DocsFolder() + QStringLiteral("/CustomCards/Layouts/Classic") + QString::number(n) +
                               QStringLiteral(".txt");
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(ProgramFolder() + QStringLiteral("/Cards/Layouts/Standard") + QString::number(n) +
                            QStringLiteral(".txt"),
                        to);
        }
        general.MidiPresent = true;
        sound.WavePresent = true;
        layout.screenHeight = 768;
        layout.MaxScreenRes = 1280;
        boxes.clear();
        answers.clear();
        // The lambda holds this, so TearDown must put the earlier responder back before the
        // fixture is destroyed.
        previous = SetMessageResponder([this](const MessageRequest& r) {
            boxes.append(r);
            return answers.isEmpty() ? r.defaultButton : answers.takeFirst();
        });
    }
    void TearDown() override {
        SetMessageResponder(previous);
        registry = {};
    }

    // A fresh process: nothing in memory, the store read again from disk.
    void Restart() {
        // Player name, layout, card size and menus stay as they are; a test that needs those fresh
        // too resets them itself.
        registry = {};
        options = {};
        prefs = DefaultPrefs();
    }
    static QString Section(const QString& player) { return QStringLiteral("Rev Orari\\") + player; }
    static void Store(const QString& player, const QString& name, const QString& value) {
        RegistryWrite(Section(player), name, value);
    }
    static QStringList StoredNames(const QString& player) {
        QStringList names;
        for (const RegistryValue& v : RegistryValues(Section(player))) names << v.name;
        return names;
    }
    static QString StoredValue(const QString& player, const QString& name) {
        // The fallback text tells a name that is absent from one stored with an empty value.
        return RegistryRead(Section(player), name, QStringLiteral("<missing>"));
    }
    // Makes an empty file and gives its path.
    static QString MakeFile(const QString& name) {
        const QString dir = QDir::homePath() + QStringLiteral("/files");
        QDir().mkpath(dir);
        QFile f(dir + QLatin1Char('/') + name);
        f.open(QIODevice::WriteOnly);
        return f.fileName();
    }

    QList<MessageRequest> boxes;
    // Buttons count from 1, and each box uses up one entry, so a test queues an answer again
    // before every box it wants to steer.
    QList<int> answers;
    MessageResponder previous;
};
