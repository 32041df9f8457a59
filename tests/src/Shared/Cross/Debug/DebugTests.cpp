/*
 * Checks the reporting calls of Debug.h by registering an output handler that records what it is
 * given and comparing the recorded pieces. The DebugTest fixture empties the shared list, silences
 * the message boxes and adds the handler before each of its tests, and removes the handler
 * afterwards, so a test sees its own reports alone. The last three tests stand outside the
 * fixture: one reports without the recorder, two prove that an undeclared fatal report fails the
 * running test.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"
#include "tests/VRK3/Private/Emu/Win/MessageBoxRecorder.h"

namespace {

// Holds one entry for each handler call. The list is static and outlives a test, so counts are
// right only because SetUp clears it.
std::vector<std::vector<std::string>>& Messages()
{
    static std::vector<std::vector<std::string>> messages;
    return messages;
}

void Record(const char** pieces, uint32_t count, uint32_t key)
{
    // The warning raised below with 0x44495350 as its first argument must arrive here with 0 too.
    EXPECT_EQ(key, 0u);
    // Copies the pieces into owned strings, so the record does not depend on the caller's buffers.
    // Each piece must be non-null for that.
    Messages().emplace_back(pieces, pieces + count);
}

int s_otherCalls = 0;
void Other(const char**, uint32_t, uint32_t) { ++s_otherCalls; }

// The reports are the subject here: the test programs' check of fatal reports stands aside.
class DebugTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Messages().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(Record);
    }
    void TearDown() override { dbOutputHandlerRmv(Record); }

private:
    // As a member it exists before SetUp and until after TearDown, so fatal reports are expected
    // during the whole test.
    QvTest::FatalReportsExpected mReportsAreTheSubject;
};

TEST_F(DebugTest, TrailingLineEndsAndBlanksAreStripped)
{
    struct Case {
        const char* text;
        std::string expected;
    };
    // Line feeds, carriage returns and blanks go from the end in any mix, but a tab stops the
    // stripping. A text of one character stays even if it is a line end or a blank.
    const Case cases[] = {
        {"text\n\r  ", "text"},
        {"\n", "\n"},
        {"tab\t", "tab\t"},
        {" ", " "},
        {"", ""},
        {"a \n b \n", "a \n b"},
    };
    for (const Case& c : cases) {
        Messages().clear();
        dbTracefAux("%s", c.text);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], std::vector<std::string>{c.expected}) << '"' << c.text << '"';
    }
}

TEST_F(DebugTest, LongTextIsCut)
{
    dbTracefAux("%s", std::string(3000, 'x').c_str());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0][0].size(), 1023u);
}

TEST_F(DebugTest, ConditionalVariants)
{
    // The first argument is the condition that should hold: true reports nothing, false reports.
    dbTracefAuxExpr(true, "never %d", 1);
    dbWarningfAuxExpr(true, 1, "never");
    dbFatalfAuxExpr(true, "never");
    EXPECT_TRUE(Messages().empty());
    // The text is passed as an argument, so a second formatting pass would take its "%d" for a
    // directive and change it.
    dbTracefAuxExpr(false, "%s", "100%d done");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0][0], "100%d done") << "formatted once";
}

TEST_F(DebugTest, WarningAndFatalPieces)
{
    dbWarningfAux(0x44495350 /* DISP */, "warn %d", 7);
    dbFatalfAux("fatal %s\n", "end");
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0], std::vector<std::string>{"warn 7"});
    EXPECT_EQ(Messages()[1], (std::vector<std::string>{"fatal end", "-- FATAL ERROR --", "", "--stack trace--"}))
        << "the program goes on: no exit is claimed";
}

// An operation that stops at a fatal report names it by its number: the last few texts are kept.
TEST_F(DebugTest, TheLatestFatalReportsAreKeptByNumber)
{
    // Earlier tests may have made fatal reports, so the numbers below are relative to this count.
    const uint32_t before = dbFatalReportCount();
    dbFatalfAux("first %d\n", 1);
    dbTracefAux("not a fatal report");
    dbFatalfAux("second");
    ASSERT_EQ(dbFatalReportCount(), before + 2);
    char text[64];
    ASSERT_TRUE(dbFatalReportText(before + 1, text, sizeof text));
    EXPECT_STREQ(text, "first 1");
    ASSERT_TRUE(dbFatalReportText(before + 2, text, sizeof text));
    EXPECT_STREQ(text, "second");
    char small[4];
    ASSERT_TRUE(dbFatalReportText(before + 2, small, sizeof small));
    EXPECT_STREQ(small, "sec") << "cut to the buffer";
    EXPECT_FALSE(dbFatalReportText(before + 3, text, sizeof text)) << "not made yet";
    // A failed look-up still writes the buffer: the earlier "second" is replaced by the empty
    // text.
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(dbFatalReportText(0, text, sizeof text));
    // With these, 21 reports follow "first 1", enough to push it out.
    for (int i = 0; i < 20; ++i)
        dbFatalfAux("more %d", i);
    EXPECT_FALSE(dbFatalReportText(before + 1, text, sizeof text)) << "long overwritten";
    ASSERT_TRUE(dbFatalReportText(dbFatalReportCount(), text, sizeof text));
    EXPECT_STREQ(text, "more 19");
}

TEST_F(DebugTest, WarningsShowTheirBoxBeforeTheLogAndFatalsAfter)
{
    // What the handlers had received when each box came up.
    std::vector<size_t> loggedAtBox;
    QvTest::MessageBoxRecorder boxes([&](const QvTest::MessageBoxRecorder::Box&) {
        loggedAtBox.push_back(Messages().size());
    });
    dbSilentErrors(false);
    dbWarningfAux(1, "low fuel");
    dbFatalfAux("hull breach");
    dbTracefAux("traces never show a box");
    dbSilentErrors(true);
    dbWarningfAux(1, "silent");
    dbFatalfAux("silent");

    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].message, "low fuel");
    EXPECT_EQ(boxes.Shown()[0].flags, uint32_t(SDL_MESSAGEBOX_WARNING));
    EXPECT_EQ(boxes.Shown()[1].message, "hull breach");
    // The warning's box came up with nothing logged. By the fatal's box both the warning and the
    // fatal itself were logged, hence 2.
    EXPECT_EQ(loggedAtBox, (std::vector<size_t>{0, 2}));
    // Silence holds back the boxes only: the last two reports still reach the handler.
    EXPECT_EQ(Messages().size(), 5u);
}

TEST_F(DebugTest, HandlerTable)
{
    s_otherCalls = 0;
    dbOutputHandlerAdd(Other);
    dbOutputHandlerAdd(Other);  // a programming error, yet registered twice
    dbTracefAux("once");
    EXPECT_EQ(s_otherCalls, 2);
    dbOutputHandlerRmv(Other);
    dbOutputHandlerRmv(Other);
    dbOutputHandlerRmv(Other);  // not registered: the table stays as it is
    dbOutputHandlerAdd(nullptr);
    dbTracefAux("again");
    EXPECT_EQ(s_otherCalls, 2);

    // At most ten handlers: the eleventh is not called.
    static int counts[11];
    static const dbOutputHandler handlers[11] = {
#define H(i) [](const char**, uint32_t, uint32_t) { ++counts[i]; }
        H(0), H(1), H(2), H(3), H(4), H(5), H(6), H(7), H(8), H(9), H(10),
#undef H
    };
    for (dbOutputHandler h : handlers)
        dbOutputHandlerAdd(h);
    dbTracefAux("many");
    int called = 0;
    for (int c : counts)
        called += c;
    // Ten slots less the one of Record leave nine. It also shows that the null handler added above
    // took no slot, or the sum would be 8.
    EXPECT_EQ(called, 9) << "nine slots were left beside the test's own handler";
    // The table is shared by all tests, so the slots must be freed. Removing the two handlers that
    // were never stored changes nothing.
    for (dbOutputHandler h : handlers)
        dbOutputHandlerRmv(h);
}

TEST(DebugNoHandler, ReportingWithoutHandlersIsQuiet)
{
    // Without this the fatal report below would fail the test, as no fixture declares it expected
    // here.
    QvTest::FatalReportsExpected noHandlerAtAll;
    dbSilentErrors(true);
    dbTracefAux("nobody listens");
    dbFatalfAux("nobody listens either");
    SetLevelNameForSteamError(std::string(500, 'l').c_str());
    SetExecutionGuidStringForSteamError("0123456789abcdef0123456789abcdef");
    dbSetFullMiniDump(true);
    dbgEnableInt3(false);
    EXPECT_FALSE(dbIsDebuggerPresent());
}

// Every test program's own check (tests/Support/TestProgram.h), proved in a program that contains
// the diagnostics: a fatal report fails the running test unless the test declares it expected.
TEST(FatalReportsInTests, AnUnexpectedFatalReportFailsTheTest)
{
    dbSilentErrors(true);
    // The macro catches the failure raised by its statement and passes only if there is exactly
    // one whose message contains the given text.
    EXPECT_NONFATAL_FAILURE(dbFatalfAux("hull breach %d", 7), "unexpected fatal report: hull breach 7");
    dbWarningfAux(0, "a warning fails nothing");
    dbTracefAux("nor does a trace");
}

TEST(FatalReportsInTests, AnExpectedFatalReportDoesNotFailTheTest)
{
    dbSilentErrors(true);
    {
        QvTest::FatalReportsExpected expected;
        dbFatalfAux("expected breach");
        {
            // Ending an inner expectation must not end the outer one, which the next report relies
            // on.
            QvTest::FatalReportsExpected nested;
        }
        dbFatalfAux("still expected");
    }
    EXPECT_NONFATAL_FAILURE(dbFatalfAux("after the expectation"), "unexpected fatal report: after the expectation");
}

}  // namespace
