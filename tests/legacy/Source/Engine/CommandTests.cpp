// The legacy command base: its table of command types and names, its slots as the squadron runs
// them, its clean-ups and move requests, the idle command's scans and the commands' saved records.
#include <gtest/gtest.h>

#include <cstring>

#include "Source/Engine/Command.h"

namespace legacy_command {
namespace {

TEST(LegacyCommandTable, TheTableHas22Rows)
{
    EXPECT_EQ(LCOMMAND_Count, 22);
}

}  // namespace
}  // namespace legacy_command
