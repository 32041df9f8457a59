// The legacy object factory: ships only for players that exist, asleep in the universe; squadrons
// of the type's size (a count of 0 takes it, a larger one is traced and reduced to it), named, in
// their player's sleeping squadrons with the player's research applied to each ship; missiles
// placed where they are fired.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// Runs the object factory against a small simulated world and checks what it returns and what it
// leaves in the universe and the player. Trace text is caught through this pointer: a case aims it
// at its own local vector, registers the handler below, makes the call, then removes the handler
// and clears the pointer. The world is built before the factory is used and is still alive when
// the factory shuts down at the end of a test.
std::vector<std::string>* gFactoryReports = nullptr;

void KeepFactoryReport(const char** pieces, uint32_t count, uint32_t)
{
    // Just the first piece is kept, so the text searched for has to lie in it. A null piece is
    // passed over, since a string cannot be built from null.
    if (gFactoryReports != nullptr && count > 0 && pieces[0] != nullptr)
        gFactoryReports->push_back(pieces[0]);
}

TEST(LegacyEntFactory, ShipsAreMadeOnlyForPlayersThatExist)
{
    SimKit::World world(2);
    EntFactory& factory = *EntFactory::instance();
    struct Case {
        int32_t player;
        bool made;
    };
    // A world of two has players 0 and 1, so 2 is the first index past the end and -1 lies below
    // the start.
    const Case cases[] = {{0, true}, {1, true}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        const size_t before = world.u().getSleepingEntsOfType(EntType::Ship).size();
        Ship* ship = factory.createShip("Scout", c.player);
        EXPECT_EQ(world.u().getSleepingEntsOfType(EntType::Ship).size(), before + (c.made ? 1u : 0u));
        EXPECT_EQ(ship != nullptr, c.made);
        if (ship != nullptr) {
            EXPECT_EQ(ship->getPlayerOwner(), world.u().getPlayer(c.player));
            const std::vector<Ent*>& sleepers = world.u().getSleepingEntsOfType(EntType::Ship);
            // The emptiness check and the guard on the next line keep back() from being called on
            // an empty vector.
            EXPECT_FALSE(sleepers.empty());
            EXPECT_EQ(sleepers.empty() ? nullptr : sleepers.back(), ship);
        }
    }
    EntFactory::shutdown();
}

TEST(LegacyEntFactory, SquadronsTakeTheTypesSizeForNoCountOrOneTooLarge)
{
    SimKit::World world(2);
    LegacyDefinitionKit::ShipDefinitions definitions;
    ASSERT_TRUE(definitions.ready());
    definitions.ship("Fighter");
    EntFactory& factory = *EntFactory::instance();
    auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Fighter", false));
    ASSERT_NE(type, nullptr);
    // Set by hand, so the counts in the table rest on 5 alone.
    type->SquadronSize = 5;
    struct Case {
        const char* name;
        uint32_t count;
        int32_t player;
        uint32_t ships;
        bool traced;
    };
    // With a size of 5, a count of 0 gives 5, 3 stays 3, 5 stays 5 untraced, and 9 gives 5 with a
    // trace. Player 7 is not in this world: the squadron is still made but holds no ships.
    const Case cases[] = {
        {"no count", 0, 0, 5, false},  {"fewer", 3, 0, 3, false},       {"exactly", 5, 1, 5, false},
        {"too many", 9, 1, 5, true},   {"no such player", 2, 7, 0, false},
    };
    uint32_t squadrons = world.u().getSquadronCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> reports;
        gFactoryReports = &reports;
        Player* owner = world.u().getPlayer(c.player);
        const uint32_t upgradedBefore = owner != nullptr ? owner->getResearchManager().getShipsUpgraded() : 0;
        dbOutputHandlerAdd(&KeepFactoryReport);
        // The type was defined as "Fighter", so the lookup has to disregard case.
        Squadron* squadron = factory.createSquadron(c.name, "fighter", c.player, c.count);
        dbOutputHandlerRmv(&KeepFactoryReport);
        gFactoryReports = nullptr;
        ASSERT_NE(squadron, nullptr);
        EXPECT_EQ(squadron->count(), c.ships);
        EXPECT_EQ(squadron->getName(), c.name);
        if (owner != nullptr) {
            ASSERT_FALSE(owner->m_sleepingSquadrons.empty());
            EXPECT_EQ(owner->m_sleepingSquadrons.getSquadronAtIndex(static_cast<int32_t>(owner->m_sleepingSquadrons.count()) - 1),
                      squadron);
            // The upgrade total carries over from case to case, so the difference is compared: for
            // player 0 the first case adds 5 and the second 3.
            EXPECT_EQ(owner->getResearchManager().getShipsUpgraded() - upgradedBefore, c.ships);
        }
        EXPECT_EQ(world.u().findSquadron(squadron->getID()), squadron);
        // The expected count rises by one in each case, also for the squadron without ships.
        EXPECT_EQ(world.u().getSquadronCount(), ++squadrons);
        const std::string expected =
            std::string("user specified squadron count greater then max - reducing to max. Name(") + c.name + ")";
        bool traced = false;
        for (const std::string& report : reports)
            traced = traced || report.find(expected) != std::string::npos;
        EXPECT_EQ(traced, c.traced);
    }
    EntFactory::shutdown();
}

TEST(LegacyEntFactory, AMissileStartsWhereItIsFired)
{
    SimKit::World world(1);
    // A missile type made in code (its definition would be read otherwise).
    EntStatic::Create("Dart", EntType::Missile);
    // A quarter turn about the y axis.
    const matrix3 turned(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f);
    Missile* missile = EntFactory::instance()->createMissile("Dart", vector3(10.0f, 20.0f, 30.0f), turned, nullptr,
                                                             nullptr, WeaponTargetInfo(), world.u().getPlayer(0));
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->getPosition(), vector3(10.0f, 20.0f, 30.0f));
    EXPECT_TRUE(missile->createdWithoutTarget());
    // The test deletes the missile itself, while the factory and the world still stand.
    delete missile;
    EntFactory::shutdown();
}

}  // namespace
