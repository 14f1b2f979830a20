/*
 * Checks function tables filled from a shared library at run time instead of by linking.
 * TAVOLINE_LAZY_CALLS makes a table type from a list of declared functions, and lazylib::Calls
 * returns the filled table, or null with a message on the error output. The first outcome is
 * remembered, so a test that expects the message needs a table type not yet opened in this
 * process.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <sodium.h>

#include <string>

#include "platform/lazylibrary.h"

// Declared only: no library has it.
extern "C" int tavoline_no_such_call(void);

namespace {
#define SODIUM_CALLS(X) X(sodium_init) X(sodium_version_string)
TAVOLINE_LAZY_CALLS(SodiumCalls, SODIUM_CALLS);
// The function itself exists in libsodium, so only the file name can make this table fail.
#define MISSING_CALLS(X) X(sodium_init)
TAVOLINE_LAZY_CALLS(MissingFileCalls, MISSING_CALLS);
#define INCOMPLETE_CALLS(X) X(sodium_init) X(tavoline_no_such_call)
TAVOLINE_LAZY_CALLS(IncompleteCalls, INCOMPLETE_CALLS);

// What opening the table printed on the error output, and the table.
template <typename Table>
std::string OpenSaying(const char* file, const Table*& table) {
    // Capturing must start before the call, because the message comes out while the library is
    // being opened.
    testing::internal::CaptureStderr();
    table = lazylib::Calls<Table>(file);
    return testing::internal::GetCapturedStderr();
}
}  // namespace

TEST(LazyLibrary, TheCallsComeFromTheLibraryOpenedOnceAtTheFirstNeed) {
    const SodiumCalls* calls = nullptr;
    EXPECT_EQ(OpenSaying(TAVOLINE_SODIUM_LIBRARY, calls), "");
    ASSERT_NE(calls, nullptr);
    // sodium_init returns 0 the first time, 1 when already initialised and -1 on failure.
    EXPECT_GE(calls->sodium_init(), 0);
    EXPECT_STRNE(calls->sodium_version_string(), "");
    EXPECT_EQ(lazylib::Calls<SodiumCalls>(TAVOLINE_SODIUM_LIBRARY), calls);
}

TEST(LazyLibrary, AMissingLibraryOrCallGivesNoTableAndSaysWhatWasMissingOnce) {
    const MissingFileCalls* missing = nullptr;
    const std::string said = OpenSaying("libtavoline-none.so.9", missing);
    EXPECT_EQ(missing, nullptr);
    // Searching backwards from position 0 matches only at the start; the reason that follows is
    // left open.
    EXPECT_EQ(said.rfind("libtavoline-none.so.9 could not be opened: ", 0), 0u) << said;
    EXPECT_EQ(OpenSaying("libtavoline-none.so.9", missing), "") << "said only at the first need";
    EXPECT_EQ(missing, nullptr);

    // A library without one of the calls (an older version) is not used at all.
    const IncompleteCalls* incomplete = nullptr;
    EXPECT_EQ(OpenSaying(TAVOLINE_SODIUM_LIBRARY, incomplete),
              TAVOLINE_SODIUM_LIBRARY " could not be opened: it has no tavoline_no_such_call\n");
    EXPECT_EQ(incomplete, nullptr);
    EXPECT_EQ(OpenSaying(TAVOLINE_SODIUM_LIBRARY, incomplete), "");
    EXPECT_EQ(incomplete, nullptr);
}

// A check that a library is there lets it go again: a voice's megabytes are not held by finding it.
TEST(LazyLibrary, APresenceCheckKeepsNothingOpen) {
    const char* voice = "libflite_cmu_us_kal" TAVOLINE_FLITE_SOVERSION;
    // The kernel lists here the files mapped into this process, so a library still open shows by
    // its name.
    auto mapped = [] {
        QFile maps("/proc/self/maps");
        return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray("(unreadable)");
    };
    // Without this starting point the later checks could not tell what Present left behind.
    ASSERT_FALSE(mapped().contains("libflite")) << "this program links no flite";
    testing::internal::CaptureStderr();
    EXPECT_TRUE(lazylib::Present(voice, "register_cmu_us_kal"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(mapped().contains("libflite"));

    testing::internal::CaptureStderr();
    EXPECT_FALSE(lazylib::Present(voice, "register_cmu_us_none"));
    EXPECT_FALSE(lazylib::Present("libtavoline-none.so.9", "anything"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(std::string(voice) + " could not be opened: it has no register_cmu_us_none\n"), std::string::npos)
        << said;
    // Both failures land in one capture, so each message is looked for anywhere in it.
    EXPECT_NE(said.find("libtavoline-none.so.9 could not be opened: "), std::string::npos) << said;
    EXPECT_FALSE(mapped().contains("libflite"));
}
