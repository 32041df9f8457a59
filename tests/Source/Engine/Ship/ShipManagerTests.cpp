// A ship's managers and what its type's records give it: the managers made in construction order
// and updated in the update's order, the magnetic field, the hyperspace, resource and repair
// getters, a change of owner, research upgrades, tumbling, the timed effects on its visual and an idle harvester's news.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/CustomCodeManager.h"
#include "Source/Engine/CustomCommandManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/Ent/MagneticField/MagneticField.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/HyperspaceInhibitorManager.h"
#include "Source/Engine/MagneticFieldStatic.h"
#include "Source/Engine/ParadeManager.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/SalvageManager.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/GameEventListener.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/VisualKit.h"

namespace {

using SimKit::World;

// The calls of the ship's managers (and of the hyperspace manager's inhibitor set) among `names`.
std::vector<std::string> ManagerCalls(const std::vector<std::string>& names, bool updates)
{
    // Prefixes tested against the start of a recorded name. HyperspaceManager is listed with its
    // addInhibitor call alone, so its other calls stay out of the result.
    static const char* const kinds[] = {"BuildQueue::",     "ShipHold::",
                                        "CaptureManager::", "SalvageManager::", "RepairManager::",
                                        "CloakManager::",   "DefenseFieldManager::", "HyperspaceManager::addInhibitor",
                                        "HyperspaceInhibitorManager::", "SensorPingManager::", "SalCapManager::",
                                        "CustomCodeManager::", "CustomCommandManager::", "MagneticField::"};
    std::vector<std::string> out;
    for (const std::string& name : names) {
        // Keeps a name when its being an update call agrees with the flag: with updates false,
        // "BuildQueue::update" is dropped and "BuildQueue::BuildQueue" goes on to the prefix test;
        // with true it is the other way round.
        if ((name.find("::update") != std::string::npos) != updates)
            continue;
        for (const char* kind : kinds) {
            // rfind from position 0 can match at the start alone, so this is a starts-with test.
            // The break keeps a name from being listed twice; the recorded order is kept, which
            // the order tests rely on.
            if (name.rfind(kind, 0) == 0) {
                out.push_back(name);
                break;
            }
        }
    }
    return out;
}

// Registers a ship type under the name that Spawn later takes. The cast down to ShipStatic is
// unchecked and rests on the record being asked for with EntType::Ship.
ShipStatic* Type(const char* name)
{
    return static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 500.0f, vector3(10, 5, 20)));
}

// Every manager record a type can have.
ShipStatic* FullType(const char* name)
{
    // The magnetic field's record is not among these; a test that wants the field adds
    // magneticFieldData itself. Call this before Spawn, since a ship gets its managers from the
    // records while it is being made.
    ShipStatic* type = Type(name);
    type->buildData = std::make_unique<BuildQueueStatic>();
    auto* hold = new ShipHoldStatic();
    // Three dock paths of two points each, at z 0 and 100. The count matters: the construction
    // test expects launch path 2 to exist and launch path 3 to be null.
    for (int i = 0; i < 3; ++i) {
        DockPathStatic* path = DockPathStatic::create(PathType_Dock, false, "", false, false, false, 0, nullptr);
        for (float z : {0.0f, 100.0f})
            path->addPoint(DockPathPointStatic::create(vector3(0, 0, z), matrix3::ident, false, 10.0f, 0.0f, false, false));
        hold->m_staticDockPaths.push_back(path);
    }
    type->setShipHoldStatic(hold);
    SimKit::paradeHost(type);
    type->captureData = std::make_unique<ShipStatic::LatchPointData>();
    type->salvageData = std::make_unique<ShipStatic::LatchPointData>();
    type->repairData = std::make_unique<ShipStatic::LatchPointData>();
    type->cloakData = std::make_unique<CloakStatic>();
    type->defenseFieldData = std::make_unique<DefenseFieldManagerStatic>();
    type->hyperspaceInhibitorData = std::make_unique<HyperspaceInhibitorStatic>();
    type->sensorPingData = std::make_unique<SensorPingStatic>();
    type->salCapData = std::make_unique<ShipStatic::LatchPointData>();
    type->customCodeData = std::make_unique<CustomCodeManagerStatic>();
    type->customCommandData = std::make_unique<CustomCommandManagerStatic>();
    return type;
}

// Makes a one-type squadron and hands back its lead ship. The type must be registered first and
// the fixture's world must be alive, since the factory and the universe are reached as globals.
// Several tests use the result without a null check, so a failed creation there crashes the test
// instead of failing an expectation.
Ship* Spawn(const char* type, int32_t player = 0)
{
    Squadron* squadron = EntFactory::instance()->createSquadron("kit", type, player, 0);
    // No squadron gives a null ship, so a test can stop with ASSERT_NE.
    if (squadron == nullptr)
        return nullptr;
    Ship* ship = squadron->getLeadShip();
    universe->rouseEnt(ship);
    return ship;
}

// The events published while it lives.
class EventLog : public SimKit::GameEventListener {
public:
    // Sorts events into three cases: a resource event keeps its status and ship, a field event
    // likewise in its own ship list, and other events are logged with status -1. The ship pointers
    // are compared by address in the tests and not followed, so it does no harm if the ship has
    // died since.
    void OnEvent(const GameEventSys::Event& event) override
    {
        const auto* field = dynamic_cast<const GameEvent_MagneticFieldStatusChange*>(&event);
        if (const auto* resources = dynamic_cast<const GameEvent_ShipResourceCollection*>(&event)) {
            m_events.push_back({event.m_kind, resources->m_status});
            m_resourceShips.push_back(resources->m_ship);
            // Leaves early so that a resource event is not logged a second time below with status
            // -1.
            return;
        }
        m_events.push_back({event.m_kind, field != nullptr ? field->m_status : -1});
        if (field != nullptr)
            m_fieldShips.push_back(field->m_ship);
    }
    struct Entry {
        int32_t kind;
        int32_t status;
        // Lets the tests compare whole vectors of entries and use std::count on them; kind and
        // status must both match.
        bool operator==(const Entry& o) const { return kind == o.kind && status == o.status; }
    };
    std::vector<Entry> m_events;
    std::vector<const Ship*> m_fieldShips;
    std::vector<const Ship*> m_resourceShips;
};

// The base is built before the members and destroyed after them, so the view is in place before
// the world exists and outlives it. The listener comes after the world and goes before it. Keep
// this order when adding members.
class ShipManagerTest : public ::testing::Test, private SimKit::WithView {
protected:
    World world;
    SimKit::VisualListener heard;
};

TEST_F(ShipManagerTest, TheTypesRecordsGiveItsManagersInConstructionOrder)
{
    FullType("FULLSHIP");
    // Made after the type and before the ship, so that it hears the calls of the ship's
    // construction.
    SimKit::CallRecorder recorder;
    Ship* ship = Spawn("FULLSHIP");
    ASSERT_NE(ship, nullptr);
    // Of the managers in the prefix list, the build queue is the one expected to report its
    // constructor; the others are checked below through the ship's getters.
    const std::vector<std::string> expected = {"BuildQueue::BuildQueue"};
    EXPECT_EQ(ManagerCalls(recorder.names(), false), expected);
    // The latch-point abilities (built: they report no calls) manage this ship.
    ASSERT_NE(ship->getCaptureManager(), nullptr);
    ASSERT_NE(ship->getSalvageManager(), nullptr);
    ASSERT_NE(ship->getSalCapManager(), nullptr);
    EXPECT_EQ(ship->getCaptureManager()->m_managedShip, ship);
    EXPECT_EQ(ship->getSalvageManager()->m_managedShip, ship);
    EXPECT_EQ(ship->getSalCapManager()->m_managedShip, ship);
    ASSERT_NE(ship->getShipHold(), nullptr);
    EXPECT_NE(ship->getShipHold()->getDockLaunchPath(2), nullptr) << "sized by the hold's dock paths";
    EXPECT_EQ(ship->getShipHold()->getDockLaunchPath(3), nullptr);
    // The inhibitor: registered with the hyperspace manager, its manager naming the ship.
    ASSERT_NE(ship->getHyperspaceInhibitorManager(), nullptr);
    EXPECT_EQ(ship->getHyperspaceInhibitorManager()->getOwner().getEntPtr(), ship);
    const std::vector<EntID>& inhibitors = universe->getHyperspaceManager().getInhibitors();
    // Counted before the bare ship is spawned; exactly one entry also shows that the ship
    // registered itself once.
    ASSERT_EQ(inhibitors.size(), 1u);
    EXPECT_EQ(inhibitors[0].getEntPtr(), ship);
    // The parade formation and the rally point's one must be two objects, not one shared by both
    // getters.
    EXPECT_NE(ship->getParadeFormation(), ship->getRallyPointParadeFormation());
    ASSERT_NE(ship->getSensorPingManager(), nullptr);
    EXPECT_EQ(ship->getSensorPingManager()->m_managedShip.getEntPtr(), ship);
    // The script managers last (their callbacks: CustomCodeTests).
    ASSERT_NE(ship->getCustomCodeManager(), nullptr);
    ASSERT_NE(ship->getCustomCommandManager(), nullptr);
    EXPECT_EQ(ship->getCustomCodeManager()->m_owner.getEntPtr(), ship);
    EXPECT_EQ(ship->getCustomCommandManager()->m_owner.getEntPtr(), ship);

    // A type without records: no manager at all.
    Type("BARESHIP");
    Ship* bare = Spawn("BARESHIP");
    // The getters return unrelated pointer types; casting them to const void* lets one list and
    // one null check serve them.
    for (const void* manager :
         {static_cast<const void*>(bare->getBuildQueue()), static_cast<const void*>(bare->getShipHold()),
          static_cast<const void*>(bare->getParadeFormation()), static_cast<const void*>(bare->getCaptureManager()),
          static_cast<const void*>(bare->getSalvageManager()), static_cast<const void*>(bare->getRepairManager()),
          static_cast<const void*>(bare->getCloakManager()), static_cast<const void*>(bare->getDefenseFieldManager()),
          static_cast<const void*>(bare->getHyperspaceInhibitorManager()),
          static_cast<const void*>(bare->getSensorPingManager()), static_cast<const void*>(bare->getSalCapManager()),
          static_cast<const void*>(bare->getCustomCodeManager()),
          static_cast<const void*>(bare->getCustomCommandManager())})
        EXPECT_EQ(manager, nullptr);
}

// A hold record without an active hold gives no hold.
TEST_F(ShipManagerTest, AnInactiveHoldGivesNoHold)
{
    ShipStatic* type = Type("IDLEHOLD");
    type->setShipHoldStatic(new ShipHoldStatic());
    // The record alone would give a hold: FullType does not touch this flag itself and its ships
    // have one. Clearing it after the record is set makes the flag the one reason for the null
    // hold.
    type->shipHoldActive = false;
    EXPECT_EQ(Spawn("IDLEHOLD")->getShipHold(), nullptr);
}

// (The capture, salvage, repair, salvage-capture, cloak and defense-field managers and the magnetic
// field are built: they report no calls.)
TEST_F(ShipManagerTest, TheUpdateRunsTheManagersInOrderAndTheMagneticFieldAfterThem)
{
    // FullType brings the managers; the field's record is added before the spawn, with a radius
    // that the bounding sphere must repeat.
    ShipStatic* type = FullType("FULLSHIP");
    type->magneticFieldData = std::make_unique<MagneticFieldStatic>();
    type->magneticFieldData->radius = 750.0f;
    Ship* ship = Spawn("FULLSHIP");
    // Moved away from where it was spawned before the first tick, so that the field's centre can
    // match only if it is taken from the ship's present position.
    ship->setTransform(vector3(100, 200, 300), matrix3::ident);
    // Started after the spawn, so the constructor's call is not in the list; the true flag below
    // would filter it out as well.
    SimKit::CallRecorder recorder;
    world.tick();
    const std::vector<std::string> order = ManagerCalls(recorder.names(), true);
    const std::vector<std::string> expected = {"BuildQueue::update"};
    EXPECT_EQ(order, expected);
    // The ship keeps an entity handle, not a pointer. The cast gives null both when the handle
    // resolves to nothing and when it resolves to another kind of entity, and the assertion
    // catches either.
    auto* field = dynamic_cast<MagneticField*>(ship->getMagneticField().getEntPtr());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getOwner().getEntPtr(), ship);
    EXPECT_EQ(field->m_playerIndex, 0);
    EXPECT_EQ(field->getBoundingSphere().Radius, 750.0f);
    EXPECT_EQ(field->getBoundingSphere().Center, vector3(100, 200, 300)) << "placed on the ship";
}

TEST_F(ShipManagerTest, TheMagneticFieldStartsAndEndsWithItsEvents)
{
    ShipStatic* type = Type("FIELDSHIP");
    type->magneticFieldData = std::make_unique<MagneticFieldStatic>();
    type->magneticFieldData->radius = 100.0f;
    // Listening starts before the spawn, so an event sent too early, from the construction, would
    // show up in the count below.
    EventLog log;
    Ship* ship = Spawn("FIELDSHIP");
    EXPECT_FALSE(ship->getMagneticField().getEntPtr() != nullptr) << "made by the update, not the construction";
    // One tick is enough to make the field; the second proves that a later update does not make
    // another.
    world.tick(2);
    Ent* field = ship->getMagneticField().getEntPtr();
    ASSERT_NE(field, nullptr);
    // For this event status 0 marks the start of the field and 1 its end.
    const EventLog::Entry started{GameEventKind::MagneticFieldStatusChange, 0};
    const EventLog::Entry ended{GameEventKind::MagneticFieldStatusChange, 1};
    std::vector<EventLog::Entry> fieldEvents;
    for (const auto& e : log.m_events) {
        if (e.kind == GameEventKind::MagneticFieldStatusChange)
            fieldEvents.push_back(e);
    }
    EXPECT_EQ(fieldEvents, std::vector<EventLog::Entry>{started}) << "one field, made once";
    // The id is kept because the pointer may dangle once the field has died; the last check goes
    // through the id again.
    const uint32_t fieldId = field->getID();
    ship->kill();
    world.tick(3);
    // The log itself is not cleared, only this copy of it. It is filled again from the start, so
    // entry 0 is still the start event and entry 1 must be the end.
    fieldEvents.clear();
    for (const auto& e : log.m_events) {
        if (e.kind == GameEventKind::MagneticFieldStatusChange)
            fieldEvents.push_back(e);
    }
    ASSERT_GE(fieldEvents.size(), 2u);
    EXPECT_EQ(fieldEvents[1], ended);
    // m_fieldShips grows with field events alone, so its indices match those of fieldEvents and
    // not those of m_events.
    EXPECT_EQ(log.m_fieldShips[0], ship);
    EXPECT_EQ(log.m_fieldShips[1], ship);
    EXPECT_EQ(EntID(fieldId).getEntPtr() == nullptr || EntID(fieldId).getEntPtr()->isDead(), true) << "the field died";
}

// Hand-worked: cost = distance × 0.1 (the tuning default) × cost factor × M(HYPERSPACECOST),
// held between the minimum and maximum costs.
TEST_F(ShipManagerTest, HyperspaceResourceAndRepairGetters)
{
    ShipStatic* type = Type("JUMPER");
    // Spawned while the type has no command records: times, costs and rates are then 0, while the
    // repair rate falls back to 1, the neutral factor.
    Ship* bare = Spawn("JUMPER");
    EXPECT_EQ(bare->getHyperspaceTransitTime(), 0.0f);
    EXPECT_EQ(bare->getGateTransitTime(), 0.0f);
    EXPECT_EQ(bare->getHyperspaceRecoveryTime(), 0.0f);
    EXPECT_EQ(bare->getHyperspaceCost(1000.0f), 0.0f);
    EXPECT_EQ(bare->getResourceCollectionRate(), 0.0f);
    EXPECT_EQ(bare->getResourceCapacity(), 0);
    EXPECT_EQ(bare->getResourceDropOffRate(), 0.0f);
    EXPECT_EQ(bare->getRepairByWeaponRateForTarget(bare), 1.0f);

    // As the results below show, the numbers are the cost factor 2, the minimum cost 10, the
    // maximum cost 100, the transit time 8 and the recovery time 6.
    SimKit::jumpRecord(type, 2.0f, 10.0f, 100.0f, 8.0f, 6.0f);
    auto gate = std::make_unique<HyperSpaceViaGateCommandStaticInfo>();
    gate->m_transitTime = 3.0f;
    type->commandData[ShipStatic::CMD_HyperspaceViaGate] = std::move(gate);
    auto harvest = std::make_unique<ResourceCommandStaticInfo>();
    harvest->m_capacity = 3;
    harvest->m_collectionRate = 4.0f;
    type->commandData[ShipStatic::CMD_Resource] = std::move(harvest);
    auto repair = std::make_unique<RepairByLatchingCommandStaticInfo>();
    // The repair rates are keyed by the target's DockFamily, here family 7.
    repair->m_repairRates[7] = 2.5f;
    type->commandData[ShipStatic::CMD_Repair] = std::move(repair);
    auto* hold = new ShipHoldStatic();
    hold->m_dropOffRate = 20.0f;
    type->setShipHoldStatic(hold);
    // With the hold inactive the ship has no hold, yet the drop-off rate checked below is still 20
    // before multipliers: it comes from the type's record.
    type->shipHoldActive = false;

    Ship* ship = Spawn("JUMPER");
    MultiplierContainer& m = ship->getMultiplierContainer();
    struct Row {
        float distance;
        float expected;
    };
    // 100 × 0.1 × 2 = 20 lies within the limits; 10 gives 2, raised to 10; 1000 gives 200, cut to
    // 100; a distance of 0 gives 0 and still costs the minimum of 10.
    for (const Row& row : {Row{100.0f, 20.0f}, Row{10.0f, 10.0f}, Row{1000.0f, 100.0f}, Row{0.0f, 10.0f}})
        EXPECT_EQ(ship->getHyperspaceCost(row.distance), row.expected) << row.distance;
    m.setResearchMultiplier(HYPERSPACECOST, 1.5f);
    // 100 × 0.1 × 2 × 1.5 = 30; the multiplier works on the same ship at once, without a new
    // spawn.
    EXPECT_EQ(ship->getHyperspaceCost(100.0f), 30.0f);
    m.setResearchMultiplier(HYPERSPACETIME, 0.5f);
    m.setResearchMultiplier(HYPERSPACERECOVERYTIME, 2.0f);
    // One time multiplier serves both ways of jumping: 8 × 0.5 = 4 here and 3 × 0.5 = 1.5 through
    // the gate. Recovery has its own: 6 × 2 = 12.
    EXPECT_EQ(ship->getHyperspaceTransitTime(), 4.0f);
    EXPECT_EQ(ship->getGateTransitTime(), 1.5f);
    EXPECT_EQ(ship->getHyperspaceRecoveryTime(), 12.0f);
    m.setResearchMultiplier(RESOURCECAPACITY, 1.1f);
    m.setResearchMultiplier(RESOURCECOLLECTIONRATE, 1.5f);
    m.setResearchMultiplier(RESOURCEDROPOFFRATE, 0.5f);
    EXPECT_EQ(ship->getResourceCapacity(), 3) << "3 × 1.1 truncated";
    // Rates stay fractional and are not truncated as the capacity is: 4 × 1.5 = 6, and 20 × 0.5 =
    // 10 for the drop-off.
    EXPECT_EQ(ship->getResourceCollectionRate(), 6.0f);
    EXPECT_EQ(ship->getResourceDropOffRate(), 10.0f);

    EntStatic* family7 = SimKit::plainRecord(EntType::Ship, "DOCKS7");
    family7->DockFamily = 7;
    EntStatic* family2 = SimKit::plainRecord(EntType::Ship, "DOCKS2");
    family2->DockFamily = 2;
    // The target's family picks the rate, not the repairing ship's own: 7 finds 2.5, while 2 has
    // no entry and gets the neutral 1.
    EXPECT_EQ(ship->getRepairByWeaponRateForTarget(Spawn("DOCKS7")), 2.5f);
    EXPECT_EQ(ship->getRepairByWeaponRateForTarget(Spawn("DOCKS2")), 1.0f) << "a family without a rate";
}

TEST_F(ShipManagerTest, CarryingResourcesAboveEightTenthsOfTheCapacityShowsTheFullEffect)
{
    ShipStatic* type = Type("HARVESTER");
    auto harvest = std::make_unique<ResourceCommandStaticInfo>();
    harvest->m_capacity = 100;
    type->commandData[ShipStatic::CMD_Resource] = std::move(harvest);
    Ship* ship = Spawn("HARVESTER");
    auto* vis = dynamic_cast<ShipVis*>(ship->getEntVis());
    ASSERT_NE(vis, nullptr);
    struct Step {
        int32_t change;  // whole units; negative: decrease
        bool full;
    };
    // 80 is not above 0.8 × 100; 80.5 counts as its whole 80.
    const Step steps[] = {{80, false}, {1, true}, {-2, false}, {3, true}, {-30, false}};
    for (const Step& step : steps) {
        // Both calls take a positive amount, so a negative step is negated before it is taken
        // away.
        if (step.change > 0)
            ship->increaseResources(QV2_Fixed<10>(step.change), 2);
        else
            ship->decreaseResources(QV2_Fixed<10>(-step.change));
        EXPECT_EQ(heard.shipEffectOn(ship, SimHooks::ShipEffect_FullOfResources), step.full)
            << ship->getResources().Whole();
    }
    // Emptied first, so that the next increase is the whole load.
    ship->decreaseResources(ship->getResources());
    // Ten fraction bits make 1024 raw units to one whole: 80 × 1024 + 512 is 80.5.
    ship->increaseResources(QV2_Fixed<10>::FromRaw(80 * 1024 + 512), 1);
    EXPECT_FALSE(heard.shipEffectOn(ship, SimHooks::ShipEffect_FullOfResources));
}

TEST_F(ShipManagerTest, TimedStatesSwitchTheirEffectsOnAndOffAndTheFogFlagRefreshesTheVisual)
{
    Type("PLAIN");
    Ship* ship = Spawn("PLAIN");
    auto* vis = dynamic_cast<ShipVis*>(ship->getEntVis());
    ASSERT_NE(vis, nullptr);
    ship->setInRadiation();
    ship->setInChargedDustCloud();
    EXPECT_TRUE(heard.shipEffectOn(ship, SimHooks::ShipEffect_Radiation));
    EXPECT_TRUE(heard.shipEffectOn(ship, SimHooks::ShipEffect_ChargedDustCloud));
    // Switched off through the hook, behind the ship's back, while the ship's own radiation state
    // goes on. If the repeated setInRadiation sent the effect again, the listener would show it as
    // on.
    SimHooks::visuals().shipEffect(ship, SimHooks::ShipEffect_Radiation, false);
    ship->setInRadiation();
    EXPECT_FALSE(heard.shipEffectOn(ship, SimHooks::ShipEffect_Radiation)) << "switched on only when the state starts";
    // Set back to on, or the check after the ticks would pass even if the ship did not switch the
    // effect off when the state ends.
    SimHooks::visuals().shipEffect(ship, SimHooks::ShipEffect_Radiation, true);
    world.tick(21);  // 1.05 s after the last call
    EXPECT_FALSE(heard.shipEffectOn(ship, SimHooks::ShipEffect_Radiation));
    EXPECT_FALSE(heard.shipEffectOn(ship, SimHooks::ShipEffect_ChargedDustCloud));

    // Revealed by the fog of war, the ship's visual shows it at once.
    ship->setFOWVisible(false);
    // Hidden first, so that the call with true is a real change from hidden to visible.
    EXPECT_FALSE(vis->instantReveal());
    ship->setFOWVisible(true);
    EXPECT_TRUE(vis->instantReveal());
    EXPECT_TRUE(ship->isFOWVisible());
}

// A research item that upgrades the ships of one type.
class TypeUpgrade : public ResearchData {
public:
    explicit TypeUpgrade(const char* type) : m_type(type) {}
    // Matches on the type's name, so the two items made for one type both apply to its ships and
    // the third does not.
    bool doWeUpgradeThisShip(const Ship* ship) const override { return ship->getStatic()->name == m_type; }
    std::string m_type;
};

TEST_F(ShipManagerTest, ResearchUpgradesAreListedInTheOwnersOrderAndScaleHealth)
{
    Type("UPGRADED");
    Type("OTHER");
    Player* owner = universe->getPlayer(0);
    auto* first = new TypeUpgrade("UPGRADED");
    auto* unrelated = new TypeUpgrade("OTHER");
    auto* second = new TypeUpgrade("UPGRADED");
    // Marked as done before they are added and before the ship is spawned, so the manager holds
    // finished research from the start.
    for (ResearchData* item : {static_cast<ResearchData*>(first), static_cast<ResearchData*>(unrelated),
                               static_cast<ResearchData*>(second)})
        item->m_State = ResearchData::Done;
    owner->m_ResearchManager.AddResearchItem(first);
    owner->m_ResearchManager.AddResearchItem(unrelated);
    owner->m_ResearchManager.AddResearchItem(second);
    Ship* ship = Spawn("UPGRADED");
    std::list<ResearchData*> upgrades;
    ship->getListOfAllUpgrades(upgrades);
    // The unrelated item was added between the two others: the list must skip it and keep the
    // order in which they were added.
    EXPECT_EQ(upgrades, (std::list<ResearchData*>{first, second}));

    ship->setCurrentHealth(200.0f);
    ship->upgradeHealth(1.5f);
    // The current health is scaled, not just the maximum: 200 × 1.5 = 300.
    EXPECT_EQ(ship->getCurrentHealth(), 300.0f);
}

TEST_F(ShipManagerTest, AChangeOfOwnerRunsItsStepsInOrder)
{
    // The full type is used for its build queue, whose change of owner is one of the recorded
    // steps.
    ShipStatic* type = FullType("OWNED");
    type->commandData[ShipStatic::CMD_Retire] = std::make_unique<RetireCommandStaticInfo>(true);
    type->abilities[ShipStatic::AB_Retire] = true;
    Ship* ship = Spawn("OWNED");
    Player* other = universe->getPlayer(1);
    Player* player0 = universe->getPlayer(0);
    const uint32_t race = player0->m_raceID;
    // Both players get the same race, so the first change of owner gives no reason to lose Retire.
    other->m_raceID = race;
    ship->setSelected(true);
    ship->setInGroup(3, true);

    // Same race: Retire stays.
    SimKit::CallRecorder recorder;
    ship->setPlayerOwner(other);
    EXPECT_TRUE(ship->isAbilityAble(ShipStatic::AB_Retire));
    std::vector<std::string> steps;
    for (const std::string& name : recorder.names()) {
        // Picks out the three kinds of step the test is about; calls from elsewhere during the
        // change are ignored, so new ones there do not break the expected list.
        if (name.rfind("ResearchManager", 0) == 0 || name.rfind("Ship::setPlayerOwner", 0) == 0 ||
            name.rfind("BuildQueue::changePlayerOwner", 0) == 0)
            steps.push_back(name);
    }
    // The new owner's upgrades are applied first, then the ship leaves the interface's groups and
    // selection, and the build queue follows last.
    EXPECT_EQ(steps, (std::vector<std::string>{"ResearchManager::ApplyAllUpgradesToShip",
                                               "Ship::setPlayerOwner: out of the interface's groups and selection",
                                               "BuildQueue::changePlayerOwner"}));
    EXPECT_EQ(ship->getPlayerOwner(), other);
    EXPECT_FALSE(ship->isSelected());
    EXPECT_FALSE(ship->isInGroup(3));

    // Another race with the retire flag: Retire is lost; without the flag it stays.
    player0->m_raceID = race + 1;
    ship->setPlayerOwner(player0);
    EXPECT_FALSE(ship->isAbilityAble(ShipStatic::AB_Retire));
    // Put back before the next ship is spawned for player 0, so that the race it later changes
    // from is the common one.
    player0->m_raceID = race;

    ShipStatic* keeps = Type("KEEPSRETIRE");
    keeps->commandData[ShipStatic::CMD_Retire] = std::make_unique<RetireCommandStaticInfo>(false);
    keeps->abilities[ShipStatic::AB_Retire] = true;
    Ship* keeper = Spawn("KEEPSRETIRE");
    other->m_raceID = race + 1;
    // Here too the race changes, from race to race + 1; the flag in the retire record is the
    // difference that lets the ability stay.
    keeper->setPlayerOwner(other);
    EXPECT_TRUE(keeper->isAbilityAble(ShipStatic::AB_Retire));
    other->m_raceID = race;
}

TEST_F(ShipManagerTest, SquadronQueriesAnswerForAShipWithoutSquadron)
{
    Type("PLAIN");
    Ship* ship = Spawn("PLAIN");
    // Kept so that the same squadron can be given back to the ship after it has been taken away.
    Squadron* squadron = ship->getSquadron();
    EXPECT_EQ(ship->getBatchToken(), -1);
    squadron->m_batchToken = 4;
    EXPECT_EQ(ship->getBatchToken(), 4);
    // Just short of the end does not count; the ship is in hyperspace once the progress reaches 1.
    squadron->m_hyperspaceProgress = 0.999f;
    EXPECT_FALSE(ship->inHyperspace());
    squadron->m_hyperspaceProgress = 1.0f;
    EXPECT_TRUE(ship->inHyperspace());
    EXPECT_TRUE(ship->allowPassiveActions());
    auto* vis = dynamic_cast<ShipVis*>(ship->getEntVis());
    ASSERT_NE(vis, nullptr);
    EXPECT_FALSE(ship->isVisHyperspacing());
    ASSERT_TRUE(SimKit::StartGate(vis));
    EXPECT_TRUE(ship->isVisHyperspacing());
    // Either the visual's running effect or the ship's local flag makes the answer true. The
    // effect is stopped first, so that the flag is tested alone.
    vis->stopHyperspaceFX();
    ship->setLocalFlag(Ent::LF_HyperspaceFX, true);
    EXPECT_TRUE(ship->isVisHyperspacing());
    ship->setLocalFlag(Ent::LF_HyperspaceFX, false);
    ship->setSquadron(nullptr);
    // The squadron still holds token 4 and progress 1, so these answers show that the ship falls
    // back to defaults when it has no squadron to ask.
    EXPECT_EQ(ship->getBatchToken(), -1);
    EXPECT_FALSE(ship->inHyperspace());
    EXPECT_FALSE(ship->allowPassiveActions());
    // Attached again before the kill, so that the refusal comes from the ship's death and not from
    // a lack of squadron.
    ship->setSquadron(squadron);
    ship->kill();
    EXPECT_FALSE(ship->allowPassiveActions()) << "dead";
}

TEST_F(ShipManagerTest, ALaunchedStrikeGroupMemberRegroups)
{
    Type("PLAIN");
    Ship* loner = Spawn("PLAIN");
    Ship* member = Spawn("PLAIN");
    StrikeGroup group;
    group.addMember(member->getSquadron(), -1, 0);
    // The member belongs to the strike group but has no place in one of its groups yet; without
    // this the check after the launch would prove nothing.
    ASSERT_EQ(group.getMemberGroup(member->getSquadron()->m_strikeGroupMember), nullptr);
    loner->handleLaunch();
    EXPECT_EQ(loner->getSquadron()->m_strikeGroup, nullptr) << "not in a strike group";
    member->handleLaunch();
    const StrikeGroupGroup* joined = group.getMemberGroup(member->getSquadron()->m_strikeGroupMember);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->flags, 0x0143) << "no batch member to join: the default group";
}

TEST_F(ShipManagerTest, ALatchedOrDeadShipCountsAsMoving)
{
    Type("PLAIN");
    Ship* carrier = Spawn("PLAIN");
    Ship* ship = Spawn("PLAIN");
    // Apart: ships in one place collide and are pushed apart.
    ship->setTransform(vector3(0, 0, 1000), matrix3::ident);
    world.tick(2);
    // At rest by both measures, so the answers that follow can come from latching or death alone.
    EXPECT_FALSE(ship->isMoving());
    EXPECT_FALSE(ship->isRotating());
    ship->setLatched(carrier->getEntID());
    EXPECT_TRUE(ship->isMoving());
    EXPECT_TRUE(ship->isRotating());
    // Unlatching takes the answer back at once, without a tick, so it is worked out from the
    // present state.
    ship->unSetLatched();
    EXPECT_FALSE(ship->isMoving());
    ship->kill();
    EXPECT_TRUE(ship->isMoving());
    EXPECT_TRUE(ship->isRotating());
}

TEST_F(ShipManagerTest, TumblingAndHyperspaceRallyObject)
{
    FullType("TUMBLER");
    Ship* ship = Spawn("TUMBLER");
    RigidBody* body = ship->getRigidBody();
    ship->tumbleForever(vector3(0.5f, 0.0f, 0.25f));
    EXPECT_EQ(body->getAngularVelocity(), vector3(0.5f, 0.0f, 0.25f));
    // The body must be simulated, or the angular velocity just set would have no effect on it.
    EXPECT_TRUE(body->m_simulationEnabled);
    ship->clearTumbleForever();
    // Cleared first, so that finding the ship as the rally object below can be put down to
    // entering hyperspace: the hold then rallies to its own ship.
    ship->getShipHold()->setRallyObject(EntID());
    ship->setInHyperspace(true);
    EXPECT_EQ(ship->getShipHold()->getRallyObject().getEntPtr(), ship);
    ship->setInHyperspace(false);
}

}  // namespace

// Stands outside the unnamed namespace, whose fixture and helpers remain visible here because they
// belong to the same source file.
TEST_F(ShipManagerTest, AnIdleHarvesterSpeaksAfterTheWaitAndOtherCommandsResetItsTime)
{
    ShipStatic* type = Type("HARVESTER");
    type->commandData[ShipStatic::CMD_Resource] = std::make_unique<ResourceCommandStaticInfo>();
    Ship* ship = Spawn("HARVESTER");
    // The idle time runs while this ability is active; a later part of the test switches it off.
    ship->setAbilityActive(ShipStatic::AB_Harvest, true);
    Squadron* squadron = ship->getSquadron();
    const auto give = [&](CommandType kind) { squadron->setActiveCommand(new SimKit::KitCommand(kind)); };
    EventLog log;
    const auto spoken = [&] {
        // Counts entries that match in kind and in status, so resource events with another status
        // do not count as speaking.
        return std::count(log.m_events.begin(), log.m_events.end(), EventLog::Entry{GameEventKind::ResourceCollection, 6});
    };
    // The default wait is 45 s; the idle time, summed tick by tick in single precision, must
    // exceed it: `wait` ticks stay within it, one more speaks.
    int wait = 0;
    // Adds the period in the same way as the ship does rather than dividing: at 0.05 s a tick the
    // exact count is 900, but rounding in the float sum can move the limit by a tick. The
    // condition mirrors the strict comparison, so a sum of exactly 45 still waits.
    for (float sum = UniverseUpdatePeriod; !(sum > 45.0f); sum += UniverseUpdatePeriod)
        ++wait;
    // Three commands count as idling. Each round ends on the tick that speaks, which leaves the
    // time at 0 for the next.
    for (CommandType kind : {COMMAND_Idle, COMMAND_Parade, COMMAND_RallyParade}) {
        SCOPED_TRACE(kind);
        log.m_events.clear();
        log.m_resourceShips.clear();
        give(kind);
        world.tick(wait);
        EXPECT_EQ(spoken(), 0);
        world.tick(1);
        EXPECT_EQ(spoken(), 1);
        ASSERT_EQ(log.m_resourceShips.size(), 1u);
        EXPECT_EQ(log.m_resourceShips[0], ship);
        world.tick(wait);
        EXPECT_EQ(spoken(), 1) << "the time starts again from 0";
        world.tick(1);
        EXPECT_EQ(spoken(), 2);
    }

    // Another command resets the time.
    give(COMMAND_Idle);
    log.m_events.clear();
    world.tick(wait / 2);
    give(COMMAND_Move);
    // The ship has to update once while the move is active; replacing the command twice between
    // ticks would leave nothing for it to notice.
    world.tick(1);
    give(COMMAND_Idle);
    // Without the reset the time would stand at wait / 2 + wait ticks by now, and the ship would
    // have spoken on the way.
    world.tick(wait);
    EXPECT_EQ(spoken(), 0) << "reset by the move";
    world.tick(1);
    EXPECT_EQ(spoken(), 1);

    // Without the ability the time stands still.
    log.m_events.clear();
    world.tick(wait / 2);
    ship->setAbilityActive(ShipStatic::AB_Harvest, false);
    world.tick(wait);
    EXPECT_EQ(spoken(), 0);
    ship->setAbilityActive(ShipStatic::AB_Harvest, true);
    // The subtraction gives the exact remainder even when wait is odd: 901 splits into 450 and
    // 451. Had the time run on while the ability was off, the check above would have failed; had
    // it been reset, the last one would.
    world.tick(wait - wait / 2);
    EXPECT_EQ(spoken(), 0);
    world.tick(1);
    EXPECT_EQ(spoken(), 1) << "the idle time stood still meanwhile";

    // So it does for the tick in which the squadron has no active command: the ship updates
    // before the squadron's commands, which then give the squadron an idle command again.
    log.m_events.clear();
    world.tick(wait / 2);
    squadron->setActiveCommand(nullptr);
    world.tick(1);
    ASSERT_NE(squadron->getActiveCommand(), nullptr);
    EXPECT_EQ(squadron->getActiveCommand()->getCommandType(), COMMAND_Idle) << "idle again";
    // Together with the first half this makes exactly wait counted ticks. If the tick without a
    // command had counted, the ship would speak one tick early; if it had reset the time, the ship
    // would still be silent at the end.
    world.tick(wait - wait / 2);
    EXPECT_EQ(spoken(), 0);
    world.tick(1);
    EXPECT_EQ(spoken(), 1) << "the idle time stood still for that tick";
}
