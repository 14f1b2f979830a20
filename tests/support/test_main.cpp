// The one main of every test program: a QApplication on the offscreen platform with the program's own faces;
// before each test a fresh HOME and XDG set, every module's state at its start value and no test stand-ins left
// from the test before.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/ai/oppnent.h"
#include "game/ai/tipday.h"
#include "game/cardctrl.h"
#include "game/roundscoreform.h"
#include "game/turnfiles.h"
#include "game/onlinegame.h"
#include "online/link.h"
#include "platform/errors.h"
#include "shell/entry.h"
#include "shell/fonter.h"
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
    InstallOnlineRules();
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
    // Speech Dispatcher's client holds a stream lock while its reader waits, which stalls the flush that every death
    // test makes: only the media tests, which close it after each case, reach the service.
    if (std::string(argv[0]).rfind("test_media") == std::string::npos)
        ::setenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/tavoline-tests/speechd.sock", 1);
    testenv::FreshHome();
    QApplication app(argc, argv);
    // The program's own faces, as the game registers them at start-up.
    InstallProgramFonts(ProgramFontsFolder());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStartListener);
    const int rc = RUN_ALL_TESTS();
    testenv::Cleanup();
    return rc;
}
