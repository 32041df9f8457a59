// The legacy diagnostics: a trace taken literally, fatal reports counted but not kept, and the
// keyboard's way into the debug console.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Debug/DebugConsole.h"
#include "src/Shared/Cross/Debug/DebugNS.h"
#include "tests/Support/TestProgram.h"

namespace {

// Checks what the debug layer hands to a registered output handler. SetUp adds Record, which turns
// each report into one vector of strings in Messages, and TearDown removes it. The list is static
// and outlives a test, so SetUp empties it first. The console test also swaps entries of the
// global console table for its own and puts the old ones back at the end.
std::vector<std::vector<std::string>>& Messages()
{
    static std::vector<std::vector<std::string>> messages;
    return messages;
}

void Record(const char** pieces, uint32_t count, uint32_t)
{
    Messages().emplace_back(pieces, pieces + count);
}

class LegacyDebugTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Messages().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(Record);
    }
    void TearDown() override
    {
        dbOutputHandlerRmv(Record);
        dbSilentErrors(false);
    }
};

TEST_F(LegacyDebugTest, TraceNSTakesTheTextLiterally)
{
    // Only the first string is a format. Its %s inserts the second as plain text, so the %s and %d
    // in there survive, while its own %d gives 50 and %% a single percent sign.
    dbTracefAuxNS("%s at %d%%", "fleet %s %d", 50);
    dbTracefAuxNS("trailing \t\n  ");
    dbTracefAuxNS("%s", std::string(2000, 'x').c_str());
    ASSERT_EQ(Messages().size(), 3u);
    EXPECT_EQ(Messages()[0], std::vector<std::string>{"fleet %s %d at 50%"});
    EXPECT_EQ(Messages()[1], std::vector<std::string>{"trailing"});
    EXPECT_EQ(Messages()[2][0], std::string(1023, 'x'));
}

TEST_F(LegacyDebugTest, FatalReportsAreCountedButTheirTextIsNotKept)
{
    const QvTest::FatalReportsExpected expected;
    const uint32_t before = dbFatalReportCount();
    dbFatalfAux("hull breach on %s", "frigate");
    EXPECT_EQ(dbFatalReportCount(), before + 1);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back()[0], "hull breach on frigate");
    // Starts non-empty so that the empty string checked below proves that the failed lookup
    // cleared the buffer.
    char text[64] = "unchanged";
    EXPECT_FALSE(dbFatalReportText(before + 1, text, sizeof(text)));
    EXPECT_STREQ(text, "");
}

std::vector<int>& Typed()
{
    static std::vector<int> typed;
    return typed;
}
int sActivations = 0;

TEST_F(LegacyDebugTest, ConsoleKeysReachTheFirstKeyHandlerAsCharacters)
{
    // Two consoles: the first without a key handler, the second with one.
    const uint32_t savedCount = dbgNumberInterfaces;
    const dbgConsoleInterface saved[2] = {dbgConsoleInterfaces[0], dbgConsoleInterfaces[1]};
    const bool savedActivated = dbgConsoleActivated;
    dbgNumberInterfaces = 2;
    dbgConsoleInterfaces[0] = dbgConsoleInterface{};
    // The lambdas capture nothing and report through Typed and sActivations, which therefore live
    // outside the test and are reset before the keys are sent.
    dbgConsoleInterfaces[0].activate = [](uint32_t index) {
        EXPECT_EQ(index, 0u);
        ++sActivations;
        return 1;
    };
    dbgConsoleInterfaces[1] = dbgConsoleInterface{};
    dbgConsoleInterfaces[1].keypress = [](int key) { Typed().push_back(key); };
    dbgConsoleActivated = false;
    Typed().clear();
    sActivations = 0;

    // Some keys arrive changed, such as 192 as 96, and two may share a character: 111 and 191 both
    // give 47. Others, such as 13 and 300, pass through as they are.
    const struct {
        int key;
        int character;
    } cases[] = {{9, 9},    {192, 96}, {109, 45}, {107, 43}, {106, 42}, {111, 47},
                 {191, 47}, {110, 46}, {220, 92}, {'A', 'A'}, {13, 13}, {300, 300}};
    for (const auto& c : cases) {
        Messages().clear();
        dbgConsoleKeypress(c.key);
        ASSERT_FALSE(Typed().empty());
        EXPECT_EQ(Typed().back(), c.character) << "key " << c.key;
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back()[0], "Console added for activation");
    }
    // The loop looks only at the last character, so this total is what would catch a key delivered
    // twice.
    EXPECT_EQ(Typed().size(), std::size(cases));
    EXPECT_EQ(sActivations, static_cast<int>(std::size(cases)));
    EXPECT_TRUE(dbgConsoleActivated);

    dbgNumberInterfaces = savedCount;
    dbgConsoleInterfaces[0] = saved[0];
    dbgConsoleInterfaces[1] = saved[1];
    dbgConsoleActivated = savedActivated;
}

}  // namespace
