// The statistics monitor and the profiling registry.
#include <gtest/gtest.h>

#include "Source/Profile/Profile.h"
#include "Source/Profile/StatMonitor.h"
#include "Source/Util/LogFile.h"

namespace {

// Indexes 0, 1 and the largest uint32_t must all be harmless when there are no channels, as must
// stopping a file log this test never started.
TEST(StatMonitor, SettersOnAMonitorWithoutChannelsChangeNothing)
{
    StatMonitor monitor(const_cast<char*>("RENDER"), 0.0f, 0.8f, 0.3f, 0.15f);
    for (uint32_t index : {0u, 1u, 0xFFFFFFFFu}) {
        monitor.setChannelActive(index, true);
        monitor.setChannelName(index, "fps");
        monitor.setChannelMin(index, 0.0f);
        monitor.setChannelMax(index, 100.0f);
    }
    monitor.stopFileLog();
    EXPECT_EQ(monitor.getChannelCount(), 0u);
}

// Both checks read shared static state, so they assume nothing earlier in the process registered a
// function.
TEST(Profile, TheRegistryStartsEmptyAndTheLogClosed)
{
    EXPECT_TRUE(Profile::FunctionInfo::s_functions.empty());
    EXPECT_FALSE(Profile::logfile.IsOpened());
}

}  // namespace
