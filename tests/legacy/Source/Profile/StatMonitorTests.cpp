// The legacy statistics monitor's per-frame feeding: values, the 300-frame auto-range, the block
// written to the file log, and the channel timers (driven by a counter the test moves).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Source/FileIO/FileStream.h"
#include "Source/Platform/Timer.h"
#include "Source/Profile/StatMonitor.h"
#include "tests/Support/TestSupport.h"

namespace {

// Feeds one whole block of kFrames frames. The largest value appears just once, at frame 123, with
// a quarter of it everywhere else, so a range taken from the last value or the average would come
// out differently. The last nextFrame completes the block, and the range is read after that.
void RunFrames(StatMonitor& monitor, uint32_t channel, float largest)
{
    for (uint32_t frame = 0; frame < StatMonitorChannel::kFrames; ++frame) {
        monitor.logValue(channel, frame == 123 ? largest : largest / 4);
        monitor.nextFrame();
    }
}

TEST(LegacyStatMonitor, AutoRangePicksTheFirstStepHoldingTheLargestValue)
{
    // The steps are inclusive: 0.5 stays at 0.5, while 7 goes up to 10 and 0.000011 to 0.00002.
    // The range stops at 5000 even for 12000, and zero or negative values get the smallest step,
    // 0.00001.
    const struct {
        float largest;
        float maximum;
    } cases[] = {
        {0.3f, 0.5f}, {12000.0f, 5000.0f}, {0.5f, 0.5f}, {0.0f, 0.00001f}, {-3.0f, 0.00001f}, {7.0f, 10.0f},
        {0.000011f, 0.00002f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.largest);
        StatMonitor monitor("GAME", 0.5f, 0.8f, 0.3f, 0.15f);
        const uint32_t fps = monitor.addChannel("fps");
        const uint32_t idle = monitor.addChannel("idle");
        monitor.setChannelActive(fps, true);
        // No case expects 77, so any ranging of the idle channel would show in the last check.
        monitor.setChannelMax(idle, 77.0f);
        monitor.logValue(idle, 1e6f);  // inactive channels neither count nor change
        RunFrames(monitor, fps, c.largest);
        // The 300th nextFrame wraps the index back to the start of the block.
        EXPECT_EQ(monitor.getFrame(), 0u);
        EXPECT_FLOAT_EQ(monitor.getChannel(fps)->minimum, 0.0f);
        EXPECT_FLOAT_EQ(monitor.getChannel(fps)->maximum, c.maximum);
        EXPECT_FLOAT_EQ(monitor.getChannel(idle)->maximum, 77.0f);
    }
}

TEST(LegacyStatMonitor, ValuesGoToTheirFrameAndOutsideIndicesAreIgnored)
{
    StatMonitor monitor("GAME", 0, 0, 1, 1);
    // This channel is never activated, yet its values are stored: being active decides ranging and
    // logging, not whether logValue writes.
    const uint32_t a = monitor.addChannel("a");
    monitor.logValue(a, 1.5f);
    monitor.nextFrame();
    monitor.logValue(a, 2.5f);
    monitor.logValue(monitor.getChannelCount(), 9.0f);  // one past the end
    EXPECT_EQ(monitor.getFrame(), 1u);
    EXPECT_FLOAT_EQ(monitor.getChannel(a)->values[0], 1.5f);
    EXPECT_FLOAT_EQ(monitor.getChannel(a)->values[1], 2.5f);
    // Lookup ignores case, so both spellings give the same pointer; an unknown name gives null.
    EXPECT_EQ(monitor.getChannelFromName("A"), monitor.getChannelFromName("a"));
    EXPECT_EQ(monitor.getChannelFromName("b"), nullptr);
}

TEST(LegacyStatMonitor, The300thFrameWritesEveryActiveChannelToTheLog)
{
    QvTest::TempDir folder;
    const std::string path = folder / "stats.bin";
    StatMonitor monitor("GAME", 0, 0, 1, 1);
    const uint32_t first = monitor.addChannel("first");
    // Takes index 1, which the loop uses directly. It stays inactive, so its -1 samples must not
    // reach the file.
    monitor.addChannel("off");
    const uint32_t third = monitor.addChannel("third");
    monitor.setChannelActive(first, true);
    monitor.setChannelActive(third, true);
    FileStream* stream = new FileStream;
    ASSERT_TRUE(stream->Open(path.c_str(), SM_Write));
    monitor.setFileLog(stream);
    for (uint32_t frame = 0; frame < StatMonitorChannel::kFrames; ++frame) {
        monitor.logValue(first, float(frame));
        monitor.logValue(1, -1.0f);
        monitor.logValue(third, float(frame) * 2);
        monitor.nextFrame();
    }
    // Has to come before the file is read back, so that the log is finished when its size is
    // checked.
    monitor.stopFileLog();
    const std::string bytes = QvTest::ReadFile(path);
    // Two active channels of 300 floats at 4 bytes make 1200 bytes each. The assert also guards
    // the memcpy, whose target holds exactly 600 floats.
    ASSERT_EQ(bytes.size(), 2u * 1200u);
    std::vector<float> values(600);
    std::memcpy(values.data(), bytes.data(), bytes.size());
    // Each channel is written as a whole block, not interleaved by frame: 0 to 299 is the first
    // channel, 300 to 599 the third, ending at 299 x 2 = 598.
    EXPECT_FLOAT_EQ(values[0], 0.0f);
    EXPECT_FLOAT_EQ(values[299], 299.0f);
    EXPECT_FLOAT_EQ(values[300], 0.0f);
    EXPECT_FLOAT_EQ(values[599], 598.0f);
}

TEST(LegacyStatMonitor, ChannelsKeepTheirColourAndParent)
{
    StatMonitor monitor("GAME", 0.1f, 0.2f, 0.3f, 0.4f);
    // The two alphas differ so that the table below can tell from alpha alone which colour a
    // channel kept.
    const float red[4] = {1.0f, 0.0f, 0.0f, 0.5f};
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    const uint32_t frame = monitor.addChannel("frame", red);
    const uint32_t draw = monitor.addChannel("draw", green, frame);
    const uint32_t orphan = monitor.addChannel("orphan", green, 17);  // no such parent: top level
    const uint32_t plain = monitor.addChannel("plain");
    // Red under a green parent: a child keeps its own colour rather than taking its parent's.
    const uint32_t grandchild = monitor.addChannel("sort", red, draw);

    const struct {
        uint32_t index;
        bool child;
        const StatMonitorChannel* parent;
        float alpha;
    } cases[] = {
        {frame, false, nullptr, 0.5f},
        {draw, true, monitor.getChannel(frame), 1.0f},
        {orphan, false, nullptr, 1.0f},
        {plain, false, nullptr, 1.0f},
        {grandchild, true, monitor.getChannel(draw), 0.5f},
    };
    for (const auto& c : cases) {
        const StatMonitorChannel* channel = monitor.getChannel(c.index);
        ASSERT_NE(channel, nullptr);
        SCOPED_TRACE(channel->name);
        EXPECT_EQ(channel->child, c.child);
        EXPECT_EQ(channel->parent, c.parent);
        EXPECT_FLOAT_EQ(channel->colour[3], c.alpha);
        EXPECT_FALSE(channel->active);
    }
    EXPECT_FLOAT_EQ(monitor.getChannel(draw)->colour[1], 1.0f);
    EXPECT_FLOAT_EQ(monitor.getChannel(plain)->colour[0], 1.0f);
    EXPECT_EQ(monitor.getChannelCount(), 5u);
    EXPECT_FLOAT_EQ(monitor.getX(), 0.1f);
    EXPECT_FLOAT_EQ(monitor.getY(), 0.2f);
    EXPECT_FLOAT_EQ(monitor.getWidth(), 0.3f);
    EXPECT_FLOAT_EQ(monitor.getHeight(), 0.4f);
}

uint64_t sCounter = 1000;
uint64_t TestCounter() { return sCounter; }

TEST(LegacyStatMonitor, ChannelTimers)
{
    Timer::setCounterSource(TestCounter);
    StatMonitor monitor("GAME", 0, 0, 1, 1);
    const uint32_t draw = monitor.addChannel("draw");
    // The overhead is a static of Timer, so it is saved, set to zero to keep it out of the
    // measured quarter second, and put back at the end with the counter source.
    const int64_t overhead = Timer::s_overheadTicks;
    Timer::s_overheadTicks = 0;

    EXPECT_FALSE(monitor.stopChannelTimer("draw"));  // never started: false, nothing changes
    EXPECT_FALSE(monitor.stopChannelTimer("none"));
    EXPECT_FALSE(monitor.startChannelTimer("none"));
    EXPECT_FLOAT_EQ(monitor.getChannel(draw)->timer.getElapsedTimeReal(), 0.0f);

    ASSERT_TRUE(monitor.startChannelTimer("DRAW"));
    sCounter += uint64_t(Timer::counterFrequency() / 4);  // a quarter of a second
    EXPECT_TRUE(monitor.stopChannelTimer("draw"));
    EXPECT_FALSE(monitor.stopChannelTimer("draw"));
    // Writes the elapsed seconds into the current frame, here 0, and clears the timer, which is
    // why it reads zero afterwards.
    monitor.reportChannelTimer("draw");
    EXPECT_NEAR(monitor.getChannel(draw)->values[0], 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(monitor.getChannel(draw)->timer.getElapsedTimeReal(), 0.0f);
    monitor.reportChannelTimer("none");  // nothing

    Timer::s_overheadTicks = overhead;
    Timer::setCounterSource(nullptr);
}

}  // namespace
