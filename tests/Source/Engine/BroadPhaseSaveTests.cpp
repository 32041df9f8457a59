// What a saved game keeps of the avoidance phase and of a dying squadron's formation, so that a
// restored game sweeps, tests and saves as the original did: an avoidance box, group and capsule
// the object's present state would not give, and no formation controller left behind when its
// formation leaves the simulation.
#include <gtest/gtest.h>

#include <string>

#include "Source/Collision/BVH/Proxy.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/TestProgram.h"

namespace {

Ship* LeadOf(uint32_t squadronId)
{
    const auto& squadrons = universe->getSquadronIDMap();
    const auto found = squadrons.find(squadronId);
    return found != squadrons.end() ? found->second->getLeadShip() : nullptr;
}

// A ship placed and never updated since holds the avoidance box and group it was made with; the
// load must hand the broad phase those, not ones worked out from where the ship is now.
TEST(BroadPhaseSaveTest, AnAvoidanceBoxGroupAndCapsuleComeBackAsSaved)
{
    const Collision::AABB stale(vector3(-100.0f, -50.0f, -300.0f), vector3(100.0f, 50.0f, 300.0f));
    std::string save;
    uint32_t id = 0;
    Collision::Capsule capsule;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        SquadronKit::AbleType("BPSAVER");
        Squadron* squadron = SquadronKit::Spawn("BPSAVER", 0, vector3(2500.0f, 0.0f, -1200.0f));
        ASSERT_NE(squadron, nullptr);
        id = squadron->m_id;
        Ship* ship = squadron->getLeadShip();
        ASSERT_NE(ship->getAvoidanceProxy(), nullptr);
        ship->getAvoidanceProxy()->Update(stale);
        ship->getAvoidanceProxy()->SetGroup(0);
        capsule = ship->getAvoidanceCapsule();
        save = SimKit::saveRunningGame(SaveType_Full);
        ASSERT_FALSE(save.empty());
    }
    SimKit::GameApp app(2);
    SquadronKit::AbleType("BPSAVER");
    ASSERT_TRUE(SimKit::loadGame(save));
    Ship* ship = LeadOf(id);
    ASSERT_NE(ship, nullptr);
    const Collision::Proxy* proxy = ship->getAvoidanceProxy();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->box.Min, stale.Min);
    EXPECT_EQ(proxy->box.Max, stale.Max);
    EXPECT_EQ(proxy->Group(), 0) << "the group the proxy had, not the squadron's";
    EXPECT_EQ(ship->getAvoidanceCapsule().Seg.Origin, capsule.Seg.Origin);
    EXPECT_EQ(ship->getAvoidanceCapsule().Seg.Direction, capsule.Seg.Direction);
    EXPECT_EQ(ship->getAvoidanceCapsule().Radius, capsule.Radius);
}

// Every formation controller listed for saving belongs to a formation listed for saving; the count
// of those without one.
int OrphanControllers()
{
    int orphans = 0;
    for (SaveObject* object : SaveObject::s_list) {
        auto* controller = dynamic_cast<FormationController*>(object);
        if (controller == nullptr || !controller->isSaveable())
            continue;
        bool owned = false;
        for (SaveObject* other : SaveObject::s_list) {
            auto* formation = dynamic_cast<Formation*>(other);
            owned = owned || (formation != nullptr && formation->isSaveable() && formation->getController() == controller);
        }
        orphans += owned ? 0 : 1;
    }
    return orphans;
}

// A squadron whose only ship is killed: its formation leaves the simulation a tick before it is
// deleted, and a game saved in between must not hold the formation's controller, which a load
// would keep with nothing to delete it.
TEST(BroadPhaseSaveTest, AFormationLeavingTheSimulationTakesItsControllerOutOfTheSave)
{
    SimKit::GameApp app(2);
    ASSERT_TRUE(GameObj::StartGame());
    SquadronKit::AbleType("BPDOOMED");
    Squadron* keep = SquadronKit::Spawn("BPDOOMED", 0, vector3(0.0f, 0.0f, 0.0f));
    Squadron* doomed = SquadronKit::Spawn("BPDOOMED", 1, vector3(0.0f, 0.0f, 3000.0f));
    ASSERT_NE(keep, nullptr);
    ASSERT_NE(doomed, nullptr);
    const auto formations = [] {
        int count = 0;
        for (SaveObject* object : SaveObject::s_list)
            count += dynamic_cast<Formation*>(object) != nullptr ? 1 : 0;
        return count;
    };
    app.frame();
    const int before = formations();
    ASSERT_EQ(OrphanControllers(), 0);
    doomed->getLeadShip()->makeDead(Ent::RD_None, 0, nullptr);
    // The formation dies with the ship, leaves the simulation on the next tick and is deleted on
    // the one after: every frame on the way is checked.
    for (int frame = 0; frame < 30; ++frame) {
        app.frame();
        ASSERT_EQ(OrphanControllers(), 0) << "frame " << frame;
    }
    EXPECT_EQ(formations(), before - 1) << "the killed ship's formation has gone";
}

}  // namespace
