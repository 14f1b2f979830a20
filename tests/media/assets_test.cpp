// The shipped effects and music, listened to with sox (and the MIDI pieces played through FluidSynth): nothing
// clips, nothing is silent, every length is as planned.
#include <QProcess>
#include <gtest/gtest.h>

#include "shell/general.h"

TEST(SoundAssets, PassTheListeningCheck) {
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(ProgramFolder() + "/../tools/makesounds/check-sounds", {ProgramFolder()});
    ASSERT_TRUE(check.waitForStarted(5000));
    ASSERT_TRUE(check.waitForFinished(100000));
    const QString report = QString::fromLocal8Bit(check.readAll());
    EXPECT_EQ(check.exitCode(), 0) << report.toStdString();
    EXPECT_EQ(report.count(" ok\n"), 11 + 2 * 3) << report.toStdString();
}
