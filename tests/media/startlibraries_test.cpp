// A start of the real program on the private sound server: what it opens at once and what waits for its first use.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>

#include "platform/registry.h"
#include "prefs/options.h"
#include "prefs/optionsstate.h"
#include "shell/runstate.h"
#include "soundserver.h"
#include "support/childprogram.h"
#include "support/test_env.h"

// With a sound output the start finds its speech engines: espeak-ng is opened, flite's voices are only found (each
// is opened at its first line), and nothing that only a later use needs is loaded.
TEST(StartWithSound, FindsTheEnginesWithoutHoldingFlitesVoices) {
    ASSERT_FALSE(soundserver::Address().isEmpty()) << "no private sound server";
    QDir().mkpath(QFileInfo(RegistryStoreFile()).absolutePath());
    IniWriteString(kBaseSection, "LastPlayer", "Ann", "");
    IniWrite(kBaseSection, "LastExitOK", -1, 99);
    for (const char* player : {"Ann", "Player"}) IniWrite(player, "MusicEnabled", 2, 99);  // off
    fx::ChildProgram child;
    ASSERT_TRUE(child.Start(TAVOLINE_EXE));
    ASSERT_TRUE(child.WaitFor("RunState 2", [] { return ReadRunState() == 2; },
                              testenv::Deadline(4 * testenv::kStartMs)));
    QFile maps(QStringLiteral("/proc/%1/maps").arg(child.Pid()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("libespeak-ng")) << "engine 1 is opened by a start with a sound output";
    for (const char* library : {"libflite", "libfluidsynth", "libpocketsphinx", "libsodium", "libsecret", "libcanberra"})
        EXPECT_FALSE(mapped.contains(library)) << library;
    child.Signal(SIGTERM);
    EXPECT_TRUE(child.EndsInOrder(0));
}
