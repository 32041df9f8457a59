// The legacy application's system set-up: the system input hands the mouse buttons and double
// clicks (keys 0, 1, 2, 4, 6, 7, 248) to the mouse once each, and the back quote (192) to the debug
// console only with -debug; the debug layer gets the named-interface registry.
#include <gtest/gtest.h>

#include "Source/Engine/SetupInterfaces.h"
#include "Source/Platform/PlatImpl.h"
#include "src/Shared/Cross/Debug/DebugConsoleInterface.h"
#include "tests/Support/ScopedOption.h"

namespace {

class LegacySetupInterfaces : public ::testing::Test {
protected:
    void SetUp() override { gPlatSpawn(); }
    void TearDown() override { gPlatDestroy(); }
};

TEST_F(LegacySetupInterfaces, GivesTheMouseKeysToTheMouseAndTheConsoleKeyOnlyWithDebug)
{
    for (bool debug : {false, true}) {
        gPlatDestroy();
        gPlatSpawn();
        SysInputImpl* input = SysInputImpl::i();
        ASSERT_NE(input, nullptr);
        if (debug) {
            QvTest::Option option("debug", "");
            EXPECT_TRUE(setupInterfaces());
        } else {
            EXPECT_TRUE(setupInterfaces());
        }
        SysInputInterface::SystemKeyCallback mouse = input->systemKeyCallback(0);
        ASSERT_NE(mouse, nullptr) << debug;
        for (int key : {0, 1, 2, 4, 6, 7, 248}) {
            EXPECT_EQ(input->systemKeyCount(key), 1u) << key << " " << debug;
            EXPECT_EQ(input->systemKeyCallback(key), mouse) << key << " " << debug;
        }
        EXPECT_NE(mouse, &dbgConsoleKeypress);
        for (int key : {3, 5, 27, 191, 193})
            EXPECT_EQ(input->systemKeyCount(key), 0u) << key;
        EXPECT_EQ(input->systemKeyCount(192), debug ? 1u : 0u);
        EXPECT_EQ(input->systemKeyCallback(192), debug ? &dbgConsoleKeypress : nullptr);
    }
}

}  // namespace
