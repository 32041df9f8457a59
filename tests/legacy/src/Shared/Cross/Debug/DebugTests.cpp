// The legacy diagnostics: a trace taken literally, and fatal reports counted but not kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Debug/DebugNS.h"
#include "tests/Support/TestProgram.h"

namespace {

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
    char text[64] = "unchanged";
    EXPECT_FALSE(dbFatalReportText(before + 1, text, sizeof(text)));
    EXPECT_STREQ(text, "");
}

}  // namespace
