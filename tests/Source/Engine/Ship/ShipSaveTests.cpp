// Ships flying to goals in a running game: 200 ticks give the same digests in a second run and
// after a save at tick 100 is loaded again; the ship's chunk reads with or without its "EXTD" tag.
#include <gtest/gtest.h>

#include <vector>

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/ShipStatic.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// The ship type as its definition leaves it (a restored game loads its types again).
void Type()
{
    SimKit::flyerRecord("SAVEFLYER", 200.0f, 50.0f, 1.0f, vector3(12, 6, 25));
}

void Fleet()
{
    Type();
    for (int i = 0; i < 6; ++i) {
        Squadron* squadron = EntFactory::instance()->createSquadron("fleet", "SAVEFLYER", i % 2, 0);
        ASSERT_NE(squadron, nullptr);
        Ship* ship = squadron->getLeadShip();
        ship->setTransform(vector3(static_cast<float>(i) * 150.0f, 0.0f, 0.0f), matrix3::ident);
        universe->rouseEnt(ship);
        DynamicPoint goal;
        goal.UseVector(vector3(static_cast<float>(i - 3) * 700.0f, static_cast<float>(i % 3) * 200.0f - 200.0f,
                               static_cast<float>(4 - i) * 900.0f));
        ship->flyShipToDynamicPosition(goal, i == 2 ? 80.0f : 0.0f);
    }
}

std::vector<uint64_t> Frames(SimKit::GameApp& app, int frames)
{
    std::vector<uint64_t> digests;
    for (int i = 0; i < frames; ++i) {
        app.frame();
        digests.push_back(SimKit::digest(*universe));
    }
    return digests;
}

TEST(ShipSaveTest, TwoHundredTicksRepeatAndResumeFromASaveAtTickOneHundred)
{
    std::vector<uint64_t> first;
    std::string save;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        Fleet();
        first = Frames(app, 100);
        save = SimKit::saveRunningGame(SaveType_Full);
        ASSERT_FALSE(save.empty());
        const std::vector<uint64_t> rest = Frames(app, 100);
        first.insert(first.end(), rest.begin(), rest.end());
    }
    std::vector<uint64_t> second;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        Fleet();
        second = Frames(app, 200);
    }
    EXPECT_EQ(first, second);
    {
        SimKit::GameApp app(2);
        Type();
        ASSERT_TRUE(SimKit::loadGame(save));
        EXPECT_EQ(SimKit::digest(*universe), first[99]) << "the loaded state is the saved one";
        const std::vector<uint64_t> resumed = Frames(app, 100);
        for (size_t i = 0; i < resumed.size(); ++i)
            ASSERT_EQ(resumed[i], first[100 + i]) << "first difference " << i << " ticks after the load";
    }
}

// A save whose ships were written without the "EXTD" tag (an older save) restores the same.
TEST(ShipSaveTest, TheExtensionTagIsOptional)
{
    std::string save;
    uint64_t saved = 0;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        Fleet();
        Frames(app, 10);
        saved = SimKit::digest(*universe);
        save = SimKit::saveRunningGame(SaveType_Full);
    }
    const std::string tag("EXTD\0\0\0\0", 8);
    std::string old = save;
    size_t removed = 0;
    for (size_t at = old.find(tag); at != std::string::npos; at = old.find(tag, at)) {
        old.erase(at, tag.size());
        ++removed;
    }
    EXPECT_EQ(removed, 6u) << "one tag per ship";
    for (const std::string* bytes : {&save, &old}) {
        SimKit::GameApp app(2);
        Type();
        ASSERT_TRUE(SimKit::loadGame(*bytes));
        EXPECT_EQ(SimKit::digest(*universe), saved) << (bytes == &save ? "with" : "without") << " the tag";
    }
}

}  // namespace
