// The legacy version text that scripts read.
#include <gtest/gtest.h>

#include <string>

#include "Source/Engine/App/AppLua.h"

TEST(LegacyVersionInfo, NamesVersionDateAndNetworkWithoutFullStop)
{
    EXPECT_EQ(std::string(GetVersionInfo()), "Version: 2.1 (Quorvane Nexform August 2015)  Net: 131073");
}
