// The legacy retire command over the program data's Lancers and Bastions: a retiring fighter
// takes a carrier it can dock inside (a plain dock path) and never one offering only latch paths;
// with none it is refused (event 22) and the command ends; and gate jumps naming gates that are
// dead, an enemy's or not gates end without a crash (a gate lost: status 3).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/RetireCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_retire {
namespace {

// Step in seconds handed to updateCommand. The tests drive the fighter's commands by hand with it
// and do not rely on world ticks for that.
constexpr float kTick = 0.1f;

// The squadrons' refusals and hyperspace news the bus carried.
struct Refusals : GameEventSys::Listener {
    void OnEvent(const GameEventSys::Event& event) override
    {
        // The kind is checked before each downcast, because static_cast does no check of its own
        // and is only valid when m_kind matches the event's real type.
        if (event.m_kind == GameEventKind::CommandCouldNotBeIssued)
            refused.push_back(static_cast<const GameEvent_CommandCouldNotBeIssued&>(event).m_commandType);
        else if (event.m_kind == GameEventKind::HyperspaceStatus)
            status.push_back(static_cast<const GameEvent_HyperspaceStatus&>(event).m_status);
    }
    // Command types of the refusals, in order of arrival. Nothing removes duplicates, so a command
    // refused twice shows up twice and fails the exact comparison in the retire test.
    std::vector<int32_t> refused;
    std::vector<int32_t> status;
};

class LegacyRetire : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A global that outlives the fixture, so TearDown sets it back to true for whatever test
        // runs next in the same process.
        g_shipCollision = false;
        ASSERT_TRUE(m_services.servicesReady());
        m_world = std::make_unique<SimKit::World>(3);
        m_lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
        m_bastion = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
        ASSERT_NE(m_lancer, nullptr);
        ASSERT_NE(m_bastion, nullptr);
        m_hold = m_bastion->getShipHoldStatic();
        ASSERT_NE(m_hold, nullptr);
        // The hold static belongs to the Bastion type, not to one ship. Clearing the loaded paths
        // leaves only those that addPath adds, so each case decides exactly what a carrier offers.
        m_hold->deleteDockPaths();
        // One ship to a squadron, so m_Ships[0] in make and getFirstShip in the tests stand for
        // the whole squadron.
        m_lancer->SquadronSize = 1;
        // Each of the four commands under test gets both its ability flag here and its static info
        // below. Add both when a test needs a further command.
        for (int32_t ability : {AB_Move, AB_Dock, AB_Retire, AB_HyperspaceViaGate})
            m_lancer->abilities[ability] = true;
        m_lancer->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        m_lancer->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo());
        m_lancer->setCommandData(LCOMMAND_Retire, new RetireCommandStaticInfo());
        m_lancer->setCommandData(LCOMMAND_HyperspaceViaGate, new HyperSpaceViaGateCommandStaticInfo());
        for (int32_t ability : {AB_Move, AB_AcceptDocking})
            m_bastion->abilities[ability] = true;
        m_bastion->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        GameEventSys::Instance()->RegisterClient(&m_log);
    }
    void TearDown() override
    {
        // Done before the world is torn down, so the log hears nothing of the teardown and the bus
        // keeps no pointer to a member that is about to be destroyed.
        GameEventSys::Instance()->UnregisterClient(&m_log);
        m_world.reset();
        g_shipCollision = true;
    }

    // Adds one two-point path running in along z from 400 to 150. Plain and latch paths differ
    // only in the flag, so a different outcome between cases can only come from it.
    void addPath(bool latch)
    {
        DockPathStatic* path = DockPathStatic::create(PathType_Dock, latch, "", false, nullptr);
        // Lists the Lancer's own dock family on the path, so the fighter and the path match by
        // family.
        path->m_families.push_back(m_lancer->GetDockFamilyIndex());
        for (const vector3& at : {vector3(0.0f, 0.0f, 400.0f), vector3(0.0f, 0.0f, 150.0f)})
            path->addPoint(DockPathPointStatic::create(at, matrix3::ident, false, 10.0f, 100.0f, false, false));
        // Indices start at 0, so this is the second and last of the two points just added.
        path->m_releaseIndex = 1;
        m_hold->addDockPath(path);
    }
    // Returns null when the factory makes no squadron, so callers assert on the result before
    // using it.
    Squadron* make(const char* type, int32_t owner, const vector3& at)
    {
        Squadron* squadron = EntFactory::instance()->createSquadron(type, type, owner, 1);
        if (squadron == nullptr)
            return nullptr;
        // The ship moves first because the loop below reads the lead ship's position. In the other
        // order the formations would be placed at the old spot.
        squadron->m_Ships[0]->setPosition(at);
        for (Formation* formation : squadron->getFormations())
            formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
        squadron->rouse();
        return squadron;
    }

    // Must stay declared above m_services, whose initializer calls Path(). Members are built in
    // declaration order and destroyed in reverse, so the directory also outlasts the services.
    QvTest::TempDir m_saves;
    LegacyDataServices m_services{m_saves.Path()};
    std::unique_ptr<SimKit::World> m_world;
    ShipStatic* m_lancer = nullptr;
    ShipStatic* m_bastion = nullptr;
    ShipHoldStatic* m_hold = nullptr;
    Refusals m_log;
};

TEST_F(LegacyRetire, ARetiringFighterDocksOnlyWhereItCanGoInsideAndIsRefusedElsewhere)
{
    // In the four rows docks equals plain: adding a latch path neither enables a dock nor prevents
    // one.
    struct Case {
        const char* what;
        bool plain;
        bool latch;
        bool docks;
    };
    const Case cases[] = {
        {"no carrier's path", false, false, false},
        {"latch paths only", false, true, false},
        {"a plain path beside a latch path", true, true, true},
        {"a plain path", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_hold->deleteDockPaths();
        if (c.plain)
            addPath(false);
        if (c.latch)
            addPath(true);
        // The carrier is made after its type's paths, so that its hold has them.
        Squadron* carrier = make("Bastion", 0, vector3(0.0f, 0.0f, 2000.0f));
        Squadron* fighter = make("Lancer", 0, vector3::zero);
        ASSERT_NE(carrier, nullptr);
        ASSERT_NE(fighter, nullptr);
        // Cleared after both squadrons are made, so the list holds only what this order causes.
        m_log.refused.clear();
        // The order is accepted in all four cases, even with no path to use. A refusal is seen
        // through the event, not through a false return.
        ASSERT_TRUE(fighter->orderRetireCommand(0, Command::CO_Order));
        fighter->updateCommand(kTick);
        const Command* active = fighter->getActiveCommand();
        ASSERT_NE(active, nullptr);
        if (c.docks) {
            EXPECT_TRUE(m_log.refused.empty());
            ASSERT_EQ(active->getCommandType(), LCOMMAND_Dock);
            const auto* dock = static_cast<const DockCommand*>(active);
            EXPECT_EQ(dock->getDockWithID(), carrier->getFirstShip()->getEntID());
            EXPECT_EQ(dock->m_dockLatchOverride, 1) << "plain paths before latch paths";
            ASSERT_NE(fighter->getInactiveCommand(), nullptr);
            EXPECT_EQ(fighter->getInactiveCommand()->getCommandType(), LCOMMAND_Retire) << "waits behind the dock";
        } else {
            // Exact equality: one refusal, for the retire command and nothing else.
            EXPECT_EQ(m_log.refused, std::vector<int32_t>{LCOMMAND_Retire});
            EXPECT_NE(active->getCommandType(), LCOMMAND_Retire) << "the command ended";
        }
        // The cases share one world, so both squadrons are destroyed here. A carrier left alive
        // could be picked by the next round's fighter, and the check on getDockWithID would then
        // compare against the wrong ship.
        for (Squadron* squadron : {carrier, fighter}) {
            for (Ship* ship : squadron->getShips())
                ship->takeDamage(1.0e6f, "plainDeath", 0, Ent::RD_Damage);
        }
        m_world->tick(2);
    }
}

TEST_F(LegacyRetire, AGateJumpNamingADeadForeignOrNonGateShipEndsWithoutACrash)
{
    struct Case {
        const char* what;
        int32_t owner;  // of the ship named
        bool dead;
        bool none;      // no object of that id at all
        bool lost;      // told as a lost gate (status 3)
        bool gate;      // the ship forms a gate with a partner of its owner
    };
    // Only the last row expects no status: a working gate of another owner ends the jump silently,
    // while the other four report 3 once.
    const Case cases[] = {
        {"a ship forming no gate", 0, false, false, true, false},
        {"a dead ship", 0, true, false, true, false},
        {"nothing of that id", 0, false, true, true, false},
        {"an enemy's ship", 2, false, false, true, false},
        {"an enemy's gate", 2, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Squadron* named = make("Lancer", c.owner, vector3(0.0f, 0.0f, 500.0f));
        Squadron* fighter = make("Lancer", 0, vector3::zero);
        ASSERT_NE(named, nullptr);
        ASSERT_NE(fighter, nullptr);
        if (c.gate) {
            Squadron* partner = make("Lancer", c.owner, vector3(0.0f, 0.0f, 5000.0f));
            ASSERT_NE(partner, nullptr);
            // A gate takes two squadrons, each holding a command that names the other first and
            // itself second. Both are set as active directly, without going through an order.
            named->setActiveCommand(new FormHyperspaceGateCommand(partner, named, Command::CO_Internal));
            partner->setActiveCommand(new FormHyperspaceGateCommand(named, partner, Command::CO_Internal));
        }
        // The id is taken while the ship is still alive, so the dead case orders a jump to an id
        // that was valid a moment before. The none case uses a default EntID instead.
        const EntID id = c.none ? EntID() : named->getFirstShip()->getEntID();
        if (c.dead)
            named->getFirstShip()->takeDamage(1.0e6f, "plainDeath", 0, Ent::RD_Damage);
        m_log.status.clear();
        // The return value is left unchecked; the outcome is judged by the statuses and the active
        // command after three updates, 0.3 in all.
        fighter->orderHyperspaceViaGateCommand(id, 0, Command::CO_Order);
        for (int i = 0; i < 3; ++i)
            fighter->updateCommand(kTick);
        ASSERT_NE(fighter->getActiveCommand(), nullptr);
        EXPECT_NE(fighter->getActiveCommand()->getCommandType(), LCOMMAND_HyperspaceViaGate);
        EXPECT_EQ(m_log.status, c.lost ? std::vector<int32_t>{3} : std::vector<int32_t>{});
        EXPECT_FALSE(fighter->isInHyperspace());
    }
}

}  // namespace
}  // namespace legacy_retire
