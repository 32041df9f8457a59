// The stand-ins' entry points and the tests' recorder, linked with nothing of the game: a stand-in
// on any floor reports through them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/StandIn.h"
#include "tests/Support/StandInRecorder.h"

namespace {

using QvTest::StandInRecorder;

// No recorder is made here, so the test relies on earlier ones having let theirs go: the assertion
// on the sink ends the test at once if one is still installed.
TEST(StandInTest, WithoutARecorderReportsVanishAndAnswersSayTheSubsystemIsAbsent)
{
    ASSERT_EQ(StandIn::getSink(), nullptr);
    StandIn::record("Nobody::listens", 7);
    struct Case {
        const char* call;
        bool absent;
    };
    // With nobody listening, answer hands back the caller's own default. Both values are tried
    // because a fixed answer would still pass one of them.
    for (const Case& c : {Case{"Radar::present", false}, Case{"Radar::present", true}})
        EXPECT_EQ(StandIn::answer(c.call, c.absent), c.absent) << c.call << " absent=" << c.absent;
    EXPECT_TRUE(StandIn::succeeds("Save::game"));
}

TEST(StandInTest, TheRecorderKeepsCallsInOrderWithTheirIds)
{
    StandInRecorder recorder;
    StandIn::record("Fleet::launch", 3);
    StandIn::record("Fleet::dock", 4);
    StandIn::record("Fleet::launch", 5);
    EXPECT_TRUE(StandIn::succeeds("Hold::save", 6));

    const std::vector<std::string> expected = {"Fleet::launch", "Fleet::dock", "Fleet::launch", "Hold::save"};
    EXPECT_EQ(recorder.names(), expected);
    EXPECT_EQ(recorder.idsOf("Fleet::launch"), (std::vector<uint32_t>{3, 5}));
    EXPECT_EQ(recorder.count("Fleet::launch"), 2u);
    EXPECT_EQ(recorder.count("Fleet::rally"), 0u);
    // Positions count from 0 over the whole list: launch 0, dock 1, launch 2, save 3.
    EXPECT_EQ(recorder.indexOf("Fleet::dock"), 1);
    EXPECT_EQ(recorder.indexOf("Fleet::rally"), -1);
    EXPECT_EQ(recorder.namesWithout({"Fleet::"}), (std::vector<std::string>{"Hold::save"}));
    recorder.clear();
    EXPECT_TRUE(recorder.calls().empty());
}

TEST(StandInTest, ACallTheRecorderFailsAnswersNoUntilEverythingSucceedsAgain)
{
    StandInRecorder recorder;
    recorder.failOn("Hold::restore");
    // Each call, and what the stand-ins asking about it hear.
    struct Case {
        const char* call;
        bool succeeds;
    };
    for (const Case& c : {Case{"Hold::restore", false}, Case{"Hold::save", true}}) {
        EXPECT_EQ(StandIn::succeeds(c.call), c.succeeds) << c.call;
        // The default passed in is the opposite of the expected result, so a pass shows that the
        // recorder decided: restore offers true and hears false, save offers false and hears true.
        EXPECT_EQ(StandIn::answer(c.call, !c.succeeds), c.succeeds) << c.call;
    }
    // Two questions were asked about each call, yet each name is listed once: succeeds leaves an
    // entry, answer does not.
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"Hold::restore", "Hold::save"}));
    recorder.succeedAll();
    EXPECT_TRUE(StandIn::succeeds("Hold::restore"));
}

TEST(StandInTest, TheLastRecorderMadeListensAndLeavingUninstallsOnlyItself)
{
    auto first = std::make_unique<StandInRecorder>();
    auto second = std::make_unique<StandInRecorder>();
    StandIn::record("Both::made");
    // The second recorder replaced the first as the sink. If the first cleared the sink without
    // checking that it was still installed, First::gone would be lost.
    first.reset();
    StandIn::record("First::gone");
    EXPECT_EQ(second->names(), (std::vector<std::string>{"Both::made", "First::gone"}));

    second->failOn("Hold::save");
    second.reset();
    EXPECT_EQ(StandIn::getSink(), nullptr);
    // The responder went with it: the stand-in's own default answers again.
    EXPECT_TRUE(StandIn::succeeds("Hold::save"));
    EXPECT_FALSE(StandIn::answer("Hold::save", false));
}

}  // namespace
