// The one main of every test program: a QApplication on the offscreen platform, and a fresh HOME and XDG set
// before each test.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "test_env.h"

namespace {
class FreshHomeListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { testenv::FreshHome(); }
};
}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testenv::FreshHome();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeListener);
    const int rc = RUN_ALL_TESTS();
    testenv::Cleanup();
    return rc;
}
