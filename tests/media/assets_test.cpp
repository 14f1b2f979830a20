// The shipped effects and music, listened to with sox (and the MIDI pieces played through FluidSynth): nothing
// clips, nothing is silent, every length is as planned.
#include <gtest/gtest.h>

#include "shell/general.h"
#include "support/childprogram.h"

TEST(SoundAssets, PassTheListeningCheck) {
    fx::ChildProgram check;
    ASSERT_TRUE(check.Start(ProgramFolder() + "/../tools/makesounds/check-sounds", {ProgramFolder()}));
    EXPECT_TRUE(check.EndsInOrder(0, testenv::Deadline(100000)));
    const QString report = QString::fromLocal8Bit(check.Output());
    EXPECT_EQ(report.count(" ok\n"), 11 + 2 * 3) << report.toStdString();
}
