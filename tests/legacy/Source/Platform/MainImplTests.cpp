// The legacy message drain: the queue emptied with the ANSI functions and the quit message ending
// the pass (the legacy program has no core input to update around it).
#include <gtest/gtest.h>

#include "Source/Platform/PlatImpl.h"

namespace {

class LegacyMainImplTest : public ::testing::Test {
protected:
    void SetUp() override { gPlatSpawn(); }
    void TearDown() override { gPlatDestroy(); }
};

TEST_F(LegacyMainImplTest, DrainsUntilEmptyOrQuit)
{
    MainInterface* main = MainInterface::i();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->processMessages());  // an empty queue

    SysUtilInterface::i()->shutdownMessagePost(5);
    EXPECT_FALSE(main->processMessages());
    EXPECT_TRUE(main->processMessages());
}

}  // namespace
