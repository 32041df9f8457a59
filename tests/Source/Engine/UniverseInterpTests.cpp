// Universe interpolation: which objects are advanced, in which order, and with what.
#include <gtest/gtest.h>

#include <vector>

#include "Source/Engine/Interpolation.h"
#include "Source/Engine/UniverseInterp.h"
#include "tests/Support/Sim/SimKit.h"

using SimKit::CallRecorder;
using SimKit::World;

namespace {

std::vector<const Ent*> gAdvanced;

// An object of any kind that notes when its interpolation takes its new state, and whose motion
// the test sets.
class Marked : public SimKit::KitEnt {
public:
    Marked(EntType type, bool moving) : KitEnt(type, "kit_marked"), m_moving(moving) {}
    Collision::Sphere GetAOESphere() const override
    {
        gAdvanced.push_back(this);
        return KitEnt::GetAOESphere();
    }
    bool isMoving() const override { return m_moving; }
    bool m_moving;
};

Marked* Place(EntType type, bool moving, const vector3& at = vector3::zero)
{
    return SimKit::file(new Marked(type, moving), at);
}

class UniverseInterpTest : public ::testing::Test {
protected:
    UniverseInterpTest()
    {
        SimKit::plainRecord(EntType::Weapon, "kit_marked");
        for (EntType type : {EntType::Waypoint, EntType::Pebble, EntType::Cloud})
            SimKit::plainRecord(type, "kit_marked");
        UniverseInterp::Startup();
        gAdvanced.clear();
    }
    ~UniverseInterpTest() override { UniverseInterp::Shutdown(); }

    // One tick, then one drawn frame. With `fresh`, the frame comes at a later simulation time,
    // so that every object it reaches takes a new state (and notes it), the zombie included,
    // which took its last one as it died.
    void Frame(bool fresh = false)
    {
        world.tick();
        if (fresh)
            Interpolator::m_totalTime += UniverseUpdatePeriod;
        gAdvanced.clear();
        UniverseInterp::Instance()->taskFunction(0.0f);
    }

    World world;
};

}  // namespace

TEST_F(UniverseInterpTest, AwakeObjectsThenZombiesThenWaypointsPebblesAndClouds)
{
    Marked* cloud = Place(EntType::Cloud, false);
    Marked* first = Place(EntType::Weapon, false);
    Marked* pebble = Place(EntType::Pebble, false);
    Marked* dying = Place(EntType::Weapon, false);
    Marked* waypoint = Place(EntType::Waypoint, false);
    Marked* cinematic = Place(EntType::Weapon, true);
    cinematic->setNISShip(true);
    Marked* sleeper = Place(EntType::Weapon, true);
    Marked* last = Place(EntType::Weapon, true);
    universe->anesthetizeEnt(sleeper);
    dying->kill();
    CallRecorder recorder;
    Frame(true);
    ASSERT_TRUE(dying->isZombie());
    EXPECT_EQ(gAdvanced, (std::vector<const Ent*>{first, last, dying, waypoint, pebble, cloud}));
}

TEST_F(UniverseInterpTest, ZombiesAreDrawnAsMovingAndCinematicObjectsKeepTheirPlace)
{
    Marked* still = Place(EntType::Weapon, false, vector3(10, 0, 0));
    Marked* moving = Place(EntType::Weapon, true, vector3(20, 0, 0));
    Marked* far = Place(EntType::Weapon, true, vector3(0, 0, 20000));
    Marked* dying = Place(EntType::Weapon, false, vector3(30, 0, 0));
    Marked* cinematic = Place(EntType::Weapon, true, vector3(40, 0, 0));
    cinematic->setNISShip(true);
    Frame();
    dying->kill();
    cinematic->setPosition(vector3(45, 0, 0));  // the cinematic moves it
    Frame();
    ASSERT_TRUE(dying->isZombie());
    // Orientation blending (close enough) is what "moving" buys an object near the camera.
    EXPECT_FALSE(still->getInterpolData().isCloseEnough());
    EXPECT_TRUE(moving->getInterpolData().isCloseEnough());
    EXPECT_FALSE(far->getInterpolData().isCloseEnough()) << "too far from the camera to blend";
    EXPECT_TRUE(dying->getInterpolData().isCloseEnough()) << "a zombie that stopped is still moving";
    EXPECT_EQ(cinematic->getInterpolData().getNewPosition(), vector3(40, 0, 0))
        << "the interpolation leaves a cinematic object where the cinematic put it";
}
