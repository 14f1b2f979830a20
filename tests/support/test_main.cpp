// The one main of every test program: a QApplication on the offscreen platform; before each test a fresh HOME and
// XDG set, every module's state at its start value and no test stand-ins left from the test before.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/ai/oppnent.h"
#include "game/ai/tipday.h"
#include "game/cardctrl.h"
#include "game/roundscoreform.h"
#include "game/turnfiles.h"
#include "online/link.h"
#include "platform/errors.h"
#include "shell/entry.h"
#include "shell/message.h"
#include "shell/programstate.h"
#include "test_env.h"

namespace {
void ResetStandIns() {
    SetErrorSink({});
    ClearUnhandledErrors();
    SetMessageResponder({});
    SetModalResponder({});
    SetRoundScoreResponder({});
    SetRestartResponder({});
    SetOpponentTurnStandIn({});
    SetSeedClock({});
    SetWakeHandler({});
    SetLinkPort({});
    SetLinkServiceTick({});
    SetTipWindowStandIn([] {});
}

class FreshStartListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        testenv::FreshHome();
        ResetProgramState();
        ResetStandIns();
    }
};
}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testenv::FreshHome();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStartListener);
    const int rc = RUN_ALL_TESTS();
    testenv::Cleanup();
    return rc;
}
