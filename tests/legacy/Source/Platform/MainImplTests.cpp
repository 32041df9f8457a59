// The legacy message drain: the queue emptied with the ANSI functions, the quit message ending the
// pass, and no core-input update around the drain.
#include <gtest/gtest.h>

#include <vector>

#include "Source/Platform/CoreInput.h"
#include "Source/Platform/PlatImpl.h"

namespace {

class LegacyMainImplTest : public ::testing::Test {
protected:
    void SetUp() override { gPlatSpawn(); }
    void TearDown() override { gPlatDestroy(); }
};

TEST_F(LegacyMainImplTest, DrainsUntilEmptyOrQuitWithoutCoreInput)
{
    MainInterface* main = MainInterface::i();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->processMessages());  // an empty queue

    // Input handed to core input is never taken in by the drain: nothing reaches the callback.
    std::vector<int> keys;
    static std::vector<int>* sKeys = &keys;
    ASSERT_NE(CoreInput::i(), nullptr);
    CoreInput::i()->KeyGenericCBAdd(0, [](int key, int, int) { sKeys->push_back(key); }, 0);
    LRESULT result = 0;
    int ids[] = {0, 100, 101, 102, 103, -1};
    void* values[] = {&result, nullptr, reinterpret_cast<void*>(uintptr_t(0x100)), reinterpret_cast<void*>(uintptr_t('K')),
                      nullptr};
    CoreInput::i()->DeviceProcCall(-1, "w32Msg", ids, values);
    EXPECT_TRUE(main->processMessages());
    EXPECT_TRUE(main->processMessages());
    EXPECT_TRUE(keys.empty());

    SysUtilInterface::i()->shutdownMessagePost(5);
    EXPECT_FALSE(main->processMessages());
    EXPECT_TRUE(main->processMessages());
}

}  // namespace
