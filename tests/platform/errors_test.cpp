/*
 * Checks that Guard turns an error raised inside its callable into a report and a fallback result,
 * so that the caller carries on. Reports go to the sink set with SetErrorSink, or to the
 * UnhandledErrors list when there is none. Both outlive a single test, so the tests put them back
 * as they were or empty them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/checked.h"
#include "platform/errors.h"

namespace {
struct SinkCapture {
    std::vector<ProgramError> got;
    ErrorSink previous;
    SinkCapture() { previous = SetErrorSink([this](const ProgramError& e) { got.push_back(e); }); }
    // The sink holds this object's address, so it must be replaced before the object goes.
    ~SinkCapture() { SetErrorSink(previous); }
};

// The bounds are 1 to 3, so index 2 gives 7 and index 4 raises errSubscript, for which Guard
// returns 0. The trailing arguments only feed the location text.
int Lookup(int i, const QString& name) {
    Checked<int, 1, 3> items;
    items.Fill(7);
    return Guard("General:Lookup", [&] { return items[i]; }, i, name);
}
}  // namespace

TEST(Guard, ReportsLocationWithArgumentsAndReturnsEmptyValue) {
    SinkCapture capture;
    EXPECT_EQ(Lookup(2, "bob"), 7);
    EXPECT_TRUE(capture.got.empty());
    EXPECT_EQ(Lookup(4, "bob"), 0);
    ASSERT_EQ(capture.got.size(), 1u);
    EXPECT_EQ(capture.got[0].number, errSubscript);
    EXPECT_EQ(capture.got[0].description, "Subscript out of range");
    EXPECT_EQ(capture.got[0].location, "General:Lookup (4, bob)");
}

TEST(Guard, RaisedErrorCarriesNumberAndLine) {
    SinkCapture capture;
    // RaiseError must stay on the very next line, as the expected number is counted from here.
    const int line = __LINE__ + 1;
    const QString r = GuardOr("Registry:Read", QString("fallback"), [&]() -> QString { RaiseError(errPathNotFound); });
    EXPECT_EQ(r, "fallback");
    ASSERT_EQ(capture.got.size(), 1u);
    EXPECT_EQ(capture.got[0].number, errPathNotFound);
    EXPECT_EQ(capture.got[0].line, line);
    EXPECT_EQ(capture.got[0].location, "Registry:Read");
}

TEST(Guard, WithoutSinkErrorsAreKept) {
    ClearUnhandledErrors();
    Guard("General:Fail", [] { RaiseError(errOverflow, "too big"); });
    ASSERT_EQ(UnhandledErrors().size(), 1u);
    EXPECT_EQ(UnhandledErrors()[0].description, "too big");
    ClearUnhandledErrors();
}

TEST(Guard, NumbersInTheLocationAreWrittenWhole) {
    struct Case { double value; const char* text; };
    // Six significant digits, a common default, would turn 1234567 into 1.23457E+06.
    const Case cases[] = {{1234567, "1234567"}, {2.5, "2.5"}, {-0.125, "-0.125"}, {1e15, "1E+15"}};
    for (const Case& c : cases) {
        EXPECT_EQ(LocationText("General:RightFormat", c.value, QString("###")),
                  QString("General:RightFormat (") + c.text + ", ###)");
    }
    EXPECT_EQ(LocationText("General:ElapsedTime", 3, true), "General:ElapsedTime (3, True)");
}
