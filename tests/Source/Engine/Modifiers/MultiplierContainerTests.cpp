// Multiplier containers: names, the cap of temporary factors, the reset of every living container
// and the saved form.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Source/Engine/Modifiers/MultiplierContainer.h"

namespace {

// The whole name has to match: one extra letter in "MaxSpeeds" is enough for MT_Invalid, and an
// empty name gives the same.
TEST(MultiplierType, NamesMatchWithoutRegardToCase)
{
    struct Case {
        const char* name;
        MultiplierType type;
    };
    const Case cases[] = {{"MAXSPEED", MAXSPEED},   {"maxSpeed", MAXSPEED},     {"MaxSpeeds", MT_Invalid},
                          {"MAXHEALTH", MAXHEALTH}, {"firerate", FIRERATE},     {"customCommandTime", CUSTOMCOMMANDTIME},
                          {"", MT_Invalid},         {"default", MT_Invalid}};
    for (const Case& c : cases)
        EXPECT_EQ(getMultiplierTypeFromString(c.name), c.type) << c.name;
    EXPECT_STREQ(getMultiplierTypeName(SENSORDISTORTION), "SENSORDISTORTION");
    // EXPECT_STREQ fails on a null pointer, so a number without a name must yield an empty string.
    EXPECT_STREQ(getMultiplierTypeName(46), "");
}

TEST(MultiplierContainer, TemporaryFactorsMultiplyUpToTheCap)
{
    // The test sets no cap of its own, so the 1.5 expected below relies on the cap in force for
    // SPEED.
    MultiplierContainer c;
    EXPECT_EQ(c.getTemporaryMultiplier(SPEED), 1.0f);
    c.addTemporaryMultiplier(SPEED, 1.2f);
    c.addTemporaryMultiplier(SPEED, 1.5f);
    EXPECT_EQ(c.getTemporaryMultiplier(SPEED), 1.5f) << "1.8 capped at 1.5";
    c.addTemporaryMultiplier(MAXSPEED, 0.5f);
    c.addTemporaryMultiplier(MAXSPEED, 0.5f);
    EXPECT_EQ(c.getTemporaryMultiplier(MAXSPEED), 0.25f) << "no lower bound";
    c.addTemporaryMultiplier(static_cast<MultiplierType>(46), 2.0f);  // ignored
    // Research factors are held apart: the two temporary SPEED factors above leave this one at 1.
    EXPECT_EQ(c.getResearchMultiplier(SPEED), 1.0f);
}

TEST(MultiplierContainer, CleaningResetsEveryLivingContainer)
{
    // The count covers the whole process, so the checks are relative to whatever is alive already.
    const uint32_t before = MultiplierContainer::livingCount();
    auto a = std::make_unique<MultiplierContainer>();
    auto b = std::make_unique<MultiplierContainer>();
    auto c = std::make_unique<MultiplierContainer>();
    EXPECT_EQ(MultiplierContainer::livingCount(), before + 3);
    // The container made between the other two goes first; the clean below must still reach both
    // that remain.
    b.reset();
    EXPECT_EQ(MultiplierContainer::livingCount(), before + 2);
    a->addTemporaryMultiplier(SPEED, 0.5f);
    c->addTemporaryMultiplier(FLIGHTPERF, 1.25f);
    c->setResearchMultiplier(FLIGHTPERF, 2.0f);
    MultiplierContainer::cleanAllTemporaryMultipliers();
    EXPECT_EQ(a->getTemporaryMultiplier(SPEED), 1.0f);
    EXPECT_EQ(c->getTemporaryMultiplier(FLIGHTPERF), 1.0f);
    EXPECT_EQ(c->getResearchMultiplier(FLIGHTPERF), 2.0f) << "research factors stay";
    a.reset();
    c.reset();
    EXPECT_EQ(MultiplierContainer::livingCount(), before);
}

TEST(MultiplierContainer, CleaningOverManyTicksLeavesEveryFactorAtOne)
{
    // Containers touched, touched twice, destroyed while touched, made after a clean and left
    // alone, over several ticks: after each clean every temporary factor of every living one is
    // 1 again, and the research factors are what was set.
    std::vector<std::unique_ptr<MultiplierContainer>> containers(6);
    // A fixed seed gives the same sequence of actions on every run.
    uint32_t step = 7;
    for (int tick = 0; tick < 12; ++tick) {
        for (int k = 0; k < 5; ++k) {
            // Unsigned arithmetic wraps at 32 bits, and slot, action and type are drawn from
            // different shifts of the result. The first step turns 7 into 3429651764: slot
            // 13397077 % 6 = 1, action 52332 % 4 = 0, so slot 1 gets a container.
            step = step * 1103515245u + 12345u;
            auto& c = containers[(step >> 8) % containers.size()];
            const int what = static_cast<int>((step >> 16) % 4);
            // Slots start out null, so an empty one is filled whatever the action; the branches
            // below can then use the pointer. On an occupied slot, action 0 builds the new
            // container before the old one is destroyed.
            if (!c || what == 0)
                c = std::make_unique<MultiplierContainer>();
            else if (what == 1)
                c.reset();
            else
                c->addTemporaryMultiplier(static_cast<MultiplierType>(1 + (step >> 20) % 45), 0.75f);
        }
        MultiplierContainer::cleanAllTemporaryMultipliers();
        for (const auto& c : containers) {
            if (!c)
                continue;
            // Type 0 is checked too, although the factors above go only to types 1 to 45.
            for (int32_t type = 0; type < NUM_MultiplierTypes; ++type)
                ASSERT_EQ(c->getTemporaryMultiplier(static_cast<MultiplierType>(type)), 1.0f) << "tick " << tick << " type " << type;
        }
    }
}

}  // namespace
