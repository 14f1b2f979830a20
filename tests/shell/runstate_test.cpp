#include <gtest/gtest.h>

#include "platform/registry.h"
#include "prefs/optionsstate.h"
#include "shell/general.h"
#include "shell/programstate.h"
#include "shell/runstate.h"

namespace {
class RunState : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
    }
};
}  // namespace

TEST_F(RunState, EmptyStoreGivesTheDefaults) {
    EXPECT_EQ(ReadRunningHwnd(), 0);
    EXPECT_EQ(ReadRunState(), 99);
    EXPECT_EQ(ReadLastExitOK(), -1);
    EXPECT_EQ(ReadCheckSprec(), 0);
    EXPECT_EQ(ReadLastUpdateAdvisory(), 0);
    EXPECT_EQ(ReadLastPlayer(), "");
    EXPECT_EQ(ReadAutoResume(), 99);
    EXPECT_EQ(ReadLastMainLeft("alice"), -999);
    EXPECT_EQ(ReadLastMainTop("alice"), -999);
}

TEST_F(RunState, ValuesGoToTheirSections) {
    WriteRunningHwnd(4242);
    WriteRunState(1);
    WriteRunState(2);
    WriteLastExitOK(0);
    WriteCheckSprec(2);
    WriteLastPlayer("alice");
    WriteStartValues();
    WriteLastMainPosition("alice", 1500, -1);
    EXPECT_EQ(ReadRunningHwnd(), 4242);
    EXPECT_EQ(ReadRunState(), 2);
    EXPECT_EQ(ReadLastExitOK(), 0);
    EXPECT_EQ(ReadCheckSprec(), 2);
    EXPECT_EQ(ReadLastPlayer(), "alice");
    EXPECT_EQ(RegistryRead("Rev Orari", "VersionNumber", ""), "2008");
    EXPECT_EQ(RegistryRead("Rev Orari", "BuildNumber", ""), "71019");
    EXPECT_EQ(RegistryRead("Rev Orari", "RunPath", ""), ProgramFolder() + "/");
    EXPECT_EQ(RegistryRead("", "LastGameRun", ""), "Rev Orari");
    EXPECT_EQ(RegistryRead("Rev Orari\\alice", "LastMainLeft", ""), "1500");
    EXPECT_EQ(ReadLastMainTop("alice"), -1);
    // Zero is written where it is a state, not a skip value.
    WriteCheckSprec(0);
    EXPECT_EQ(RegistryRead("Rev Orari", "CheckSprec", "missing"), "0");
}

TEST_F(RunState, SkipValuesAreLeftOut) {
    WriteLastUpdateAdvisory(0);
    EXPECT_EQ(RegistryRead("Rev Orari", "LastUpdateAdvisory", "missing"), "missing");
    WriteLastUpdateAdvisory(11000);
    EXPECT_EQ(ReadLastUpdateAdvisory(), 11000);
    WriteLastMainPosition("bob", -999, -999);
    EXPECT_EQ(RegistryRead("Rev Orari\\bob", "LastMainLeft", "missing"), "missing");
}

TEST_F(RunState, TopSectionValuesAreWrittenDuringShutdown) {
    // Once the player name is the shutdown marker, per-player values stop; the shared ones still go in.
    WriteLastMainPosition(kShutdownMarker, 10, 20);
    WriteLastExitOK(-1);
    EXPECT_EQ(RegistryRead("Rev Orari\\!!!Finishing!!!", "LastMainLeft", "missing"), "missing");
    EXPECT_EQ(ReadLastExitOK(), -1);
    EXPECT_EQ(RegistryRead("Rev Orari", "LastExitOK", "missing"), "-1");
}
