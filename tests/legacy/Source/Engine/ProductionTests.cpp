// The legacy research and build items read from their tables (keys, display priorities, unit-caps
// indices, research targets that name nothing), the build and research files that fail, and the
// legacy build queue's production: payment at the job type's fixed-point rate one job of each kind
// at a time, paused kinds, ship jobs held back by used-up unit caps and overtaken, empty accounts,
// build times of zero, completion into the builder's hold with its events and ping; the queue, its
// jobs and the items saved, loaded and saved again; the sync word over a yard's queue. Research:
// paid each tick from the account, completed with its upgrade, cancelled with a refund, moved to the
// top, started by an order through the local network, and saved mid-way. What a yard offers under
// its families and restrictions, and the interface's unit-caps flags.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventKinds.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Network/DummyNetwork.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Network/SyncCheckingQueue.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Source/Engine/Subsystems/SubSystemModelKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_production {
namespace {

// Seconds given to each queue and research update. The per-tick sums the tests expect (2550, 637,
// 3060, 1020 raw) are worked out for this step, where 0.1 x 1024 is cut to 102, so another step
// means working them out again.
constexpr float kTick = 0.1f;

// The events of the kinds production publishes, in order.
class Heard : public GameEventSys::Listener {
public:
    // Listening starts with construction and ends with destruction, so where a test declares its
    // Heard decides which events it counts. Declared before yard() it hears the yard's first
    // offer; declared after the orders it hears what the updates cause.
    Heard() { GameEventSys::Instance()->RegisterClient(this); }
    ~Heard() override { GameEventSys::Instance()->UnregisterClient(this); }
    // A copy would not be registered, yet its destructor would unregister, so copying is ruled
    // out.
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;

    // The kind alone decides which event type the static_cast goes to; nothing checks it at run
    // time. A kind paired here with the wrong event type would read foreign memory.
    void OnEvent(const GameEventSys::Event& event) override
    {
        m_kinds.push_back(event.m_kind);
        if (event.m_kind == GameEventKind::BuildUnitComplete)
            m_squadrons.push_back(static_cast<const GameEvent_BuildUnitComplete&>(event).m_squadron);
        if (event.m_kind == GameEventKind::BuildAvailable)
            m_offered.push_back(static_cast<const GameEvent_BuildAvailable&>(event).m_thingIds);
    }
    // Gives 0 for a kind that was not heard, so a test can also assert that something did not
    // happen.
    size_t count(int32_t kind) const
    {
        size_t n = 0;
        for (const int32_t k : m_kinds)
            n += k == kind ? 1 : 0;
        return n;
    }

    std::vector<int32_t> m_kinds;
    // One entry for each completed ship job, in order. The pointers are borrowed from the events
    // and are not deleted here.
    std::vector<Squadron*> m_squadrons;
    // The thing ids of each "build available" event.
    std::vector<std::vector<uint32_t>> m_offered;
};

// The pings the local player's builders raise.
struct Pings {
    // A function-local static, because the hook takes a plain function with no object behind it.
    // The list therefore outlives a single test: SetUp empties it, and a test that compares the
    // whole list for several owners empties it again for each.
    static std::vector<std::string>& kinds()
    {
        static std::vector<std::string> heard;
        return heard;
    }
    // Keeps just the kind; the text and the entity of the ping are dropped.
    static void Record(const wchar_t*, const char* kind, Ent*) { kinds().push_back(kind); }
};

// Runs `table` (Lua) and hands its table "item" to `make`.
template <class Make>
void FromTable(const std::string& table, Make make)
{
    // The config lives for this one call, so `make` has to read what it needs from the table
    // before it returns and must not keep the reference.
    LuaConfig config("");
    // A failed assertion returns from this function alone: `make` is not run and the caller
    // carries on. That is why callers start with a null pointer and check it afterwards.
    ASSERT_TRUE(config.RunString(("item = " + table).c_str(), false)) << table;
    // The table stays pushed while `make` runs, since the Create functions read their keys from
    // it, and it is popped again so that the push and the pop balance.
    config.PushTable("item");
    make(config);
    config.PopTable();
}

// A world of two players; a yard type that builds the "Line" build family, with a hold; ships of
// that family to build (a skiff and a cutter, unit-caps family 0 and ship types 0 and 1); a
// subsystem type the yard builds.
class LegacyProduction : public ::testing::Test {
protected:
    // The order counts: the definitions are registered before staticGet looks them up, and the
    // types get their families, costs and queue data before a test builds a ship or an item from
    // them. A fatal failure here skips the test body, but TearDown still runs, with the ship and
    // squadron lists empty.
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        ASSERT_TRUE(GameEventSys::Initialize());
        ASSERT_TRUE(Qv2Identify::Initialize());
        FamilyListMgr* families = FamilyListMgr::instance();
        // The family list is a singleton that may already hold the family from an earlier test, so
        // it is added just when the lookup fails. The comma expression adds it and then yields the
        // last index, which is where the new family sits.
        m_line = families->buildFamily.DoesExist("LINE") ? families->buildFamily.GetFamilyIndex("LINE")
                                                          : (families->buildFamily.AddFamily("Line"), families->buildFamily.size() - 1);
        m_definitions.ship("Yard", "s.maxhealth = 5000\n");
        m_definitions.ship("Skiff", "s.maxhealth = 100\n");
        m_definitions.ship("Cutter", "s.maxhealth = 100\n");
        // The sensor has a model: a finished one is fitted on the yard's hardpoint.
        SubSystemModelKit::SubSystemType(m_definitions, "Sensor", "s.type = \"System\"");
        // The cast gives null both for a type that was not found and for one of another kind; the
        // assertion below catches either before the pointers are used.
        m_yard = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Yard", false));
        m_skiff = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Skiff", false));
        m_cutter = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Cutter", false));
        m_sensor = dynamic_cast<SubSystemStatic*>(staticGet(EntType::SubSystem, "Sensor", false));
        ASSERT_TRUE(m_yard != nullptr && m_skiff != nullptr && m_cutter != nullptr && m_sensor != nullptr);
        // The builder ability and the build data go on the yard type alone. The skiff and the
        // cutter get neither, and the sync word test relies on a skiff having no queue.
        m_yard->abilities[AB_Builder] = true;
        m_yard->buildData = std::make_unique<BuildQueueStatic>();
        m_yard->buildData->m_buildableFamilies = {m_line};
        m_yard->setShipHoldStatic(new ShipHoldStatic());
        // A yard has room for one sensor: a free system hardpoint it fits on.
        auto bay = std::make_unique<HardPointStatic>();
        bay->m_name = "Bay";
        // Agrees with the type "System" the sensor is defined with above.
        bay->m_type = SST_System;
        bay->m_family = SSF_Generic;
        bay->addFittingSubSystem(Qv2Identify::GetEntStaticId("Sensor"));
        // The type takes over the hardpoint; `bay` is null from here on. There is one bay a yard,
        // so the completion test can expect exactly one fitted subsystem.
        m_yard->hardPoints.push_back(std::move(bay));
        // The price and time most tests work from: 1000 x 1024 / 40 = 25600 raw a second, and
        // 25600 x 102 >> 10 = 2550 raw a tick. Both ships share family 0, so using up the family's
        // cap blocks both of them.
        for (ShipStatic* type : {m_skiff, m_cutter}) {
            type->BuildFamily = m_line;
            type->UnitCapsFamily = 0;
            type->buildCost = 1000;
            type->buildTime = 40;
        }
        // Different ship types within the shared family, so a test can use up the cap of one and
        // leave the other buildable.
        m_skiff->UnitCapsShipType = 0;
        m_cutter->UnitCapsShipType = 1;
        m_sensor->BuildFamily = m_line;
        m_sensor->costToBuild = 300;
        m_sensor->timeToBuild = 10;
        // Not the id of "Sensor" itself, so a test can tell the subsystem's own type id from the
        // id of the thing being built.
        m_sensor->typeStringId = Qv2Identify::GetEntStaticId("SensorArray");
        // Caps high enough that a test about something else is not held back by them.
        setCaps(100, 100, 100);
        Pings::kinds().clear();
        // The hook belongs to the session and not to the fixture, so TearDown has to take it out
        // again.
        SimHooks::session().ownerPing = &Pings::Record;
    }
    // The ping hook goes first, so nothing done while cleaning up reaches it. Squadrons are
    // deleted before the ships they were made from, the ships newest first, and the id and event
    // systems are shut down last, in the reverse of the order SetUp started them.
    void TearDown() override
    {
        SimHooks::session().ownerPing = nullptr;
        for (Squadron* squadron : m_squadrons)
            delete squadron;
        for (auto it = m_ships.rbegin(); it != m_ships.rend(); ++it)
            delete *it;
        Qv2Identify::Shutdown();
        GameEventSys::Shutdown();
    }

    // Every race's caps: the family's, and each of the two ship types'.
    void setCaps(uint32_t family, uint32_t skiffs, uint32_t cutters)
    {
        // A reference to the world's own caps: a change is seen by yards that already exist, at
        // their next look at the caps. Assigning both lists afresh drops whatever an earlier call
        // left in them.
        UnitCaps& caps = m_world.u().getUnitCaps();
        caps.m_familyUnitCaps.assign(3, {});
        caps.m_shipTypeUnitCaps.assign(3, {});
        for (int race = 0; race < 3; ++race) {
            caps.m_familyUnitCaps[race][0] = family;
            caps.m_shipTypeUnitCaps[race][0] = skiffs;
            caps.m_shipTypeUnitCaps[race][1] = cutters;
        }
    }
    Player* player(int index = 0) { return m_world.u().getPlayer(index); }
    // The player's build item for a type (kind 0 ship, 1 subsystem).
    BuildData* item(const char* thing, int kind = 0, int owner = 0)
    {
        BuildData* made = nullptr;
        // The player's manager keeps the item, so the pointer returned is not the caller's to
        // delete. It is null if the table did not run.
        FromTable(std::string("{ Type = ") + std::to_string(kind) + ", ThingToBuild = \"" + thing + "\" }",
                  [&](LuaConfig& config) { made = BuildData::CreateBuildData(config, player(owner)); });
        return made;
    }
    // A yard of the player with its queue, every item of the fixture on offer.
    BuildQueue* yard(int owner = 0)
    {
        // Many tests call yard() once for each case. Making the items just for an empty manager
        // keeps a second yard from offering duplicates. The order here, skiff, cutter, sensor, is
        // the order in which the offer test expects them to be announced.
        if (player(owner)->m_BuildManager.getBuildItems().empty()) {
            item("Skiff", 0, owner);
            item("Cutter", 0, owner);
            item("Sensor", 1, owner);
        }
        auto* ship = new Ship("Yard", player(owner));
        // Appended, so the newest yard is m_ships.back() and its squadron m_squadrons.back() until
        // something else is made.
        m_ships.push_back(ship);
        Selection ships;
        ships.push_back(ship);
        m_squadrons.push_back(new Squadron(ships, "yard"));
        // Null when the type gives its ships no queue; the tests assert on it. The update fills in
        // the job types, without which no order would be accepted, and publishes the "build
        // available" event.
        BuildQueue* queue = ship->getBuildQueue();
        if (queue != nullptr)
            queue->UpdateWhatJobsCanBeDone();
        return queue;
    }
    // The test's ships and the players' items go, as a game that is left before a load.
    void dropWorld()
    {
        // Deletes in the same order as TearDown.
        for (Squadron* squadron : m_squadrons)
            delete squadron;
        for (auto it = m_ships.rbegin(); it != m_ships.rend(); ++it)
            delete *it;
        // Emptied so that TearDown does not delete the same ships and squadrons again.
        m_squadrons.clear();
        m_ships.clear();
        for (int index = 0; index < 2; ++index) {
            BuildManager& build = player(index)->m_BuildManager;
            // The items are deleted here, but the two players themselves stay with the world.
            for (BuildData* item : build.m_BuildData)
                delete item;
            build.m_BuildData.clear();
            ResearchManager& research = player(index)->m_ResearchManager;
            // The master list has each research item once, so the deletes run over it alone. The
            // other lists hold the same pointers and are just cleared.
            for (ResearchData* item : research.m_MasterList)
                delete item;
            for (auto* list : {&research.m_MasterList, &research.m_PendingResearch, &research.m_LockedResearch,
                               &research.m_ResearchQueue, &research.m_DoneResearch, &research.m_RestrictedResearch})
                list->clear();
        }
    }
    static uint32_t id(const char* thing) { return Qv2Identify::GetEntStaticId(thing); }
    void fund(int64_t raw, int owner = 0)
    {
        // `raw` counts 1/1024ths of a resource unit, and it replaces the balance instead of adding
        // to it. It has to fit 32 bits after the cast: the largest amount used, 1 << 30, is
        // 1048576 units.
        player(owner)->setNumResourceUnits(QV2_Fixed<10>::FromRaw(static_cast<int32_t>(raw)));
    }
    // A research item of the player, paid for over `time` seconds; `keys` adds to its table.
    ResearchData* research(const char* name, int cost, int time, const std::string& keys = "", int owner = 0)
    {
        ResearchData* made = nullptr;
        // `keys` is joined on with a comma just when there are some. Without an UpgradeType among
        // them the item has no upgrade and simply costs money and time.
        FromTable(std::string("{ Name = \"") + name + "\", Cost = " + std::to_string(cost) + ", Time = " +
                      std::to_string(time) + (keys.empty() ? "" : ", " + keys) + " }",
                  [&](LuaConfig& config) { made = ResearchData::CreateResearchData(config, player(owner)); });
        return made;
    }
    // A ship of the player in a squadron of its own, filed with the player's ships.
    Ship* ship(const char* type)
    {
        // Unlike a bare `new Ship`, this also files the ship with its player, which the upgrade
        // tests depend on. Right after the call m_squadrons.back() is this ship's squadron; the
        // hand-over and the proxy tests pick it up there.
        auto* made = new Ship(type, player());
        m_ships.push_back(made);
        Selection ships;
        ships.push_back(made);
        m_squadrons.push_back(new Squadron(ships, type));
        player()->addSquadronShip(made);
        return made;
    }
    static uint32_t researchId(const char* name) { return Qv2Identify::GetResearchId(name); }
    // Turns a list of items into their ids in list order, so that one comparison checks both the
    // contents and the order. The cast is needed because items hold the id as a signed number
    // while the lookup gives an unsigned one.
    static std::vector<uint32_t> ids(const std::list<ResearchData*>& items)
    {
        std::vector<uint32_t> out;
        for (const ResearchData* item : items)
            out.push_back(static_cast<uint32_t>(item->m_researchId));
        return out;
    }
    // The raw amount still to be paid. A job no longer in the queue, finished or cancelled, gives
    // -1, which cannot be mistaken for a job with nothing left to pay.
    static int32_t left(const BuildQueue& queue, uint32_t jobId)
    {
        const BuildJob* job = queue.getBuildJob(jobId);
        return job != nullptr ? job->m_costLeft.Raw() : -1;
    }

    // The first member is destroyed last, so the world with its two players outlives the
    // definitions below, and both outlive TearDown.
    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    // The four types are borrowed from the definitions and are not deleted by the fixture.
    ShipStatic* m_yard = nullptr;
    ShipStatic* m_skiff = nullptr;
    ShipStatic* m_cutter = nullptr;
    SubSystemStatic* m_sensor = nullptr;
    int32_t m_line = -1;
    // The ships and squadrons the test made and has to delete, in the order they were made.
    std::vector<Ship*> m_ships;
    std::vector<Squadron*> m_squadrons;
};

// ---- Research and build items ----

TEST_F(LegacyProduction, BuildItemsTakeTheirFamiliesUnitCapsAndDisplayPriorityFromTheThingTheyBuild)
{
    FamilyList& display = FamilyListMgr::instance()->displayFamily;
    const int32_t frigates = display.DoesExist("ITEMFRIGATE") ? display.GetFamilyIndex("ITEMFRIGATE")
                                                              : (display.AddFamily("ItemFrigate"), display.size() - 1);
    // The family is handed out as const but has to be changed in place. This number is what is
    // multiplied by 10000 in the expected priority.
    const_cast<Family*>(display.GetFamily(frigates))->numParam = 3;
    m_cutter->DisplayFamily = frigates;
    // Differs from the 1 that SetUp gave the cutter, so the expected 7 shows that the item reads
    // the type as it stands when the item is made.
    m_cutter->UnitCapsShipType = 7;
    struct Case {
        const char* what;
        const char* table;
        // The expected values; -1 stands for none. The subsystem has no unit-caps family or ship
        // type, and the skiff has no display family.
        int32_t priority, kind, display, ucFamily, ucShipType;
        uint32_t subSystemType;
    };
    const Case cases[] = {
        // 5 + 3 x 10000 + 1: the display family's number comes first.
        {"a ship of a display family", "{ Type = 0, ThingToBuild = \"Cutter\", DisplayPriority = 5 }", 30006, 0, frigates,
         0, 7, 0},
        {"a ship without one", "{ Type = 0, ThingToBuild = \"Skiff\", DisplayPriority = 5 }", 5, 0, -1, 0, 0, 0},
        {"a subsystem", "{ Type = 1, ThingToBuild = \"Sensor\", DisplayPriority = 2 }", 2, 1, -1, -1, -1,
         Qv2Identify::GetEntStaticId("SensorArray")},
        {"no keys but the thing", "{ ThingToBuild = \"Skiff\" }", 0, 0, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildData* made = nullptr;
        FromTable(c.table, [&](LuaConfig& config) { made = BuildData::CreateBuildData(config, player()); });
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->m_nDisplayPriority, c.priority);
        EXPECT_EQ(made->m_TypeToBuild, c.kind);
        EXPECT_EQ(made->m_displayFamilyIndex, c.display);
        EXPECT_EQ(made->m_buildFamilyIndex, m_line);
        EXPECT_EQ(made->m_ucFamilyIndex, c.ucFamily);
        EXPECT_EQ(made->m_ucShipTypeIndex, c.ucShipType);
        EXPECT_EQ(made->m_typeid, Qv2Identify::GetEntStaticId(made->m_ThingToBuild));
        // No table here gives a name of its own, so the name has to come from the thing.
        EXPECT_EQ(made->m_Name, made->m_ThingToBuild);
        EXPECT_EQ(made->m_SubSystemType, 3);
        EXPECT_EQ(made->m_subSystemTypeId, c.subSystemType);
        EXPECT_EQ(player()->m_BuildManager.getBuildItems().back(), made) << "the player's manager keeps it";
    }
}

TEST_F(LegacyProduction, ABuildItemWhoseThingHasNoDefinitionIsAFatalReportNamingIt)
{
    // Both have to be in place before the item is made, because the report comes while
    // CreateBuildData runs.
    QvTest::FatalReportsExpected expected;
    SimKit::Diagnostics diagnostics;
    BuildData* made = nullptr;
    FromTable("{ Type = 0, ThingToBuild = \"Nowhere\" }",
              [&](LuaConfig& config) { made = BuildData::CreateBuildData(config, player()); });
    // The report does not stop the item from being made: it comes back with its family indices at
    // -1. A yard's build family is a real index, so this item matches none of them.
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(diagnostics.contains("Error: could not find static data for build data (Nowhere)"));
    EXPECT_EQ(diagnostics.fatalCount(), 1u);
    EXPECT_EQ(made->m_ucFamilyIndex, -1);
    EXPECT_EQ(made->m_buildFamilyIndex, -1) << "never offered by a queue";
}

TEST_F(LegacyProduction, AResearchTargetDecidesWhichShipsItUpgradesAndAnEmptyShipTargetUpgradesNone)
{
    FamilyList& display = FamilyListMgr::instance()->displayFamily;
    const int32_t skiffs = display.DoesExist("ITEMSKIFFS") ? display.GetFamilyIndex("ITEMSKIFFS")
                                                           : (display.AddFamily("ItemSkiffs"), display.size() - 1);
    // Set before the two ships are made, so the display family target has one ship it matches and
    // one it does not.
    m_skiff->DisplayFamily = skiffs;
    // Made directly and not through ship(): the items are asked about these ships straight out, so
    // the ships need not be filed with the player. They go into m_ships just to be deleted.
    Ship* skiff = new Ship("Skiff", player());
    Ship* cutter = new Ship("Cutter", player());
    m_ships.push_back(skiff);
    m_ships.push_back(cutter);
    struct Case {
        const char* what;
        const char* keys;
        // `traced` says whether the invalid-target report is expected, and upgradeType is what the
        // item ends up with. A target that names nothing turns the 0 in its table into 2, the same
        // value as an item with no upgrade, and from then on it upgrades no ship.
        bool traced;
        int32_t upgradeType;
        bool skiff, cutter;
    };
    const Case cases[] = {
        {"every ship", "UpgradeType = 0, UpgradeName = \"Speed\", TargetType = 0", false, 0, true, true},
        {"one ship type", "UpgradeType = 0, UpgradeName = \"Speed\", TargetType = 2, TargetName = \"Cutter\"", false, 0,
         false, true},
        {"one display family", "UpgradeType = 1, UpgradeName = \"Scuttle\", TargetType = 1, TargetName = \"ItemSkiffs\"",
         false, 1, true, false},
        {"a ship type with no name", "UpgradeType = 0, UpgradeName = \"Speed\", TargetType = 2, TargetName = \"\"", true,
         2, false, false},
        {"a ship type nobody defined", "UpgradeType = 0, UpgradeName = \"Speed\", TargetType = 2, TargetName = \"Ghost\"",
         true, 2, false, false},
        {"no upgrade", "UpgradeType = 2, TargetType = 0", false, 2, false, false},
        {"no upgrade type at all", "TargetType = 0", false, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One for each case, so that the report of an earlier case does not count for a later one.
        SimKit::Diagnostics diagnostics;
        ResearchData* made = nullptr;
        // Every case uses the same name, so the player's manager collects several items with one
        // id. The last check therefore looks at the newest entry instead of looking the item up by
        // id.
        FromTable(std::string("{ Name = \"Drive\", Cost = 400, Time = 40, DisplayPriority = 3, ") + c.keys + " }",
                  [&](LuaConfig& config) { made = ResearchData::CreateResearchData(config, player()); });
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(diagnostics.contains("RESEARCH ERROR: target of \"Drive\" is invalid"), c.traced);
        EXPECT_EQ(made->m_UpgradeType, c.upgradeType);
        EXPECT_EQ(made->doWeUpgradeThisShip(skiff), c.skiff);
        EXPECT_EQ(made->doWeUpgradeThisShip(cutter), c.cutter);
        EXPECT_EQ(made->m_nCost, 400);
        EXPECT_EQ(made->m_nTime, 40);
        EXPECT_EQ(made->m_nDisplayPriority, 3);
        EXPECT_EQ(made->m_researchId, static_cast<int32_t>(Qv2Identify::GetResearchId("Drive")));
        EXPECT_EQ(player()->m_ResearchManager.getResearch().back(), made);
    }
}

TEST_F(LegacyProduction, BuildAndResearchFilesThatFailAreFatalReportsNamingThemAndGiveNoItems)
{
    // Files of the data folder, read by the game's own paths.
    const QvTest::TempDir& dir = m_definitions.dir();
    QvTest::WriteFile(dir / "scripts/broken.lua", "build = { \n");
    QvTest::WriteFile(dir / "scripts/brokenResearch.lua", "research = { { Name = \n");
    QvTest::WriteFile(dir / "scripts/empty.lua", "-- nothing to build\n");
    // The 7 in the middle of the build list is not a table and is passed over, so the file gives
    // two items and not three. The file holds both lists, so it serves once as a build file and
    // once as a research file.
    QvTest::WriteFile(dir / "scripts/good.lua",
                      "build = { { Type = 0, ThingToBuild = \"Skiff\" }, 7, { Type = 1, ThingToBuild = \"Sensor\" } }\n"
                      "research = { { Name = \"Drive\" } }\n");
    struct Case {
        std::string file;
        bool build;
        // A file fails exactly when a report is named here. The empty file is no failure: it
        // loads, reports nothing and gives no items.
        const char* fatal;  // "" for none
        uint32_t items;
    };
    const Case cases[] = {
        {"data:scripts\\missing.lua", true, "Error: loading build file (", 0},
        {"data:scripts\\broken.lua", true, "Error: loading build file (", 0},
        {"data:scripts\\missing.lua", false, "Error: loading research file (", 0},
        {"data:scripts\\brokenResearch.lua", false, "Error: loading research file (", 0},
        {"data:scripts\\empty.lua", true, "", 0},
        {"data:scripts\\good.lua", true, "", 2},
        {"data:scripts\\good.lua", false, "", 1},
    };
    QvTest::FatalReportsExpected expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (c.build ? " as a build file" : " as a research file"));
        SimKit::Diagnostics diagnostics;
        // A new player for each case, so the item count starts at zero and shows what this one
        // file added.
        Player fresh(5, 0);
        const bool loaded = c.build ? fresh.m_BuildManager.LoadScripts(c.file.c_str())
                                    : fresh.m_ResearchManager.LoadScripts(c.file.c_str());
        const uint32_t items = c.build ? fresh.m_BuildManager.getItemCount() : fresh.m_ResearchManager.getItemCount();
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(loaded, c.fatal[0] == '\0');
        if (c.fatal[0] != '\0') {
            // The prefix ends with an open bracket; the path as it was passed in and the closing
            // bracket complete the message.
            EXPECT_TRUE(diagnostics.contains(std::string(c.fatal) + c.file + ")"));
            EXPECT_EQ(diagnostics.fatalCount(), 1u);
        } else {
            EXPECT_EQ(diagnostics.fatalCount(), 0u);
        }
    }
}

// ---- The queue ----

TEST_F(LegacyProduction, AJobIsPaidAtTheJobTypesFixedPointRateOnceATick)
{
    // The rate is (cost x 1024) / time; a tick pays int(0.1 x 1024) = 102 parts of it (>> 10);
    // the job completes on the tick that pays the last of cost x 1024.
    struct Case {
        const char* what;
        int32_t cost, time;
        int32_t perTick;
        // Counts the last tick too, which pays just the remainder. For cost 50 over 8: 80 x 637 =
        // 50960 leaves 240 of 51200 for tick 81. For time 0: 10 x 102000 = 1020000 leaves 4000 of
        // 1024000 for tick 11.
        int paidTicks;
    };
    const Case cases[] = {
        // 25600 a second, 2550 a tick: 401 ticks pay 1022550, the 402nd the last 1450.
        {"cost 1000, time 40", 1000, 40, 2550, 402},
        // 6400 a second, 637 a tick: 80 ticks pay 50960 of 51200.
        {"cost 50, time 8", 50, 8, 637, 81},
        // A time of zero is paid over one second: 102000 a tick, 11 ticks for 1024000.
        {"cost 1000, time 0", 1000, 0, 102000, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_skiff->buildCost = c.cost;
        m_skiff->buildTime = c.time;
        // Stands before yard(), because the report about a build time of zero is already out when
        // yard() returns. For the same reason the cost and time are changed on the type first.
        SimKit::Diagnostics diagnostics;
        BuildQueue* queue = yard();
        ASSERT_NE(queue, nullptr);
        EXPECT_EQ(diagnostics.contains("Build queue: Skiff has a build time of 0, built over one second"), c.time == 0);
        // Twice the price, so that after completion exactly one price must be left. A last tick
        // that paid a full rate would show up as a smaller balance.
        fund(int64_t(c.cost) * 1024 * 2);
        ASSERT_TRUE(queue->addJobToBuildQueue(id("Skiff"), false, false, false));
        // The id is kept and not the job, since the job leaves the queue when it completes and its
        // pointer may not be used after that.
        const uint32_t job = queue->getJobs().front()->m_id;
        Heard heard;
        EXPECT_EQ(left(*queue, job), c.cost * 1024);
        queue->update(kTick);
        EXPECT_EQ(left(*queue, job), c.cost * 1024 - c.perTick);
        int ticks = 1;
        // A finished job is gone from the queue, which ends the loop. The limit keeps a job that
        // does not finish from hanging the test. `ticks` starts at 1 for the update already run
        // above.
        while (queue->getBuildJob(job) != nullptr && ticks < 100000) {
            queue->update(kTick);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.paidTicks);
        EXPECT_EQ(player()->getNumResourceUnitsFixedPoint().Raw(), c.cost * 1024) << "paid exactly the price";
        EXPECT_EQ(heard.count(GameEventKind::BuildUnitComplete), 1u);
    }
}

TEST_F(LegacyProduction, OneJobOfEachKindIsPaidATickAndAPausedKindPaysNothing)
{
    struct Case {
        const char* what;
        uint32_t pauseType;  // 1 ships, 2 subsystems, 0 none
        // The second skiff expects 0 in all three cases: it waits behind the first, even while
        // ships are paused. The sensor stands third but is paid in the same tick as the first
        // skiff, because it is of another kind.
        int32_t firstShip, secondShip, subsystem;  // raw paid in one tick
    };
    // Ships 2550 a tick; the sensor 300 x 1024 / 10 = 30720 a second, 3060 a tick.
    const Case cases[] = {
        {"nothing paused", 0, 2550, 0, 3060},
        {"ships paused", 1, 0, 0, 3060},
        {"subsystems paused", 2, 2550, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildQueue* queue = yard();
        ASSERT_NE(queue, nullptr);
        fund(1 << 30);
        for (const char* thing : {"Skiff", "Skiff", "Sensor"})
            ASSERT_TRUE(queue->addJobToBuildQueue(id(thing), false, false, false)) << thing;
        // The ids are noted before the update, in the order queued, so the checks below do not
        // depend on where the jobs stand afterwards.
        std::vector<uint32_t> jobs;
        for (const BuildJob* job : queue->getJobs())
            jobs.push_back(job->m_id);
        ASSERT_EQ(jobs.size(), 3u);
        // A new yard starts with nothing paused, so one toggle pauses the kind.
        if (c.pauseType != 0)
            queue->toggleQueuePause(c.pauseType);
        queue->update(kTick);
        // What was paid is the price less what is left. A job that vanished would give 1024000 + 1
        // here and fail, not pass as unpaid.
        EXPECT_EQ(1000 * 1024 - left(*queue, jobs[0]), c.firstShip);
        EXPECT_EQ(1000 * 1024 - left(*queue, jobs[1]), c.secondShip) << "waits for the first";
        EXPECT_EQ(300 * 1024 - left(*queue, jobs[2]), c.subsystem);
    }
}

TEST_F(LegacyProduction, ACappedFirstJobIsOvertakenByAPayableThirdAndTheCapsEventComesOnce)
{
    // No skiff may be built; cutters may.
    setCaps(100, 0, 100);
    BuildQueue* queue = yard();
    ASSERT_NE(queue, nullptr);
    fund(1 << 30);
    for (const char* thing : {"Skiff", "Skiff", "Cutter"})
        ASSERT_TRUE(queue->addJobToBuildQueue(id(thing), false, false, false));
    // Taken before the update, while the cutter is still last and the first skiff still in front.
    const uint32_t cutter = queue->getJobs().back()->m_id;
    const uint32_t skiff = queue->getJobs().front()->m_id;
    Heard heard;
    // This tick finds the ship in front capped and is spent on bringing the cutter forward;
    // payment starts with the next one. The list of jobs and the interface's list are separate, so
    // both are checked.
    queue->update(kTick);
    EXPECT_EQ(left(*queue, skiff), 1000 * 1024) << "capped: nothing paid";
    EXPECT_EQ(left(*queue, cutter), 1000 * 1024) << "not paid in the tick it moves";
    EXPECT_EQ(queue->getJobs().front()->m_id, cutter) << "moved to the front";
    EXPECT_EQ(queue->getUIJobs().front()->m_id, cutter) << "so is its entry";
    EXPECT_EQ(heard.count(GameEventKind::BuildUnitUnitCaps), 1u);
    // Five more ticks, each paying for the cutter: 5 x 2550 = 12750 raw, leaving 1011250 of
    // 1024000. The skiff stays untouched.
    for (int tick = 0; tick < 5; ++tick)
        queue->update(kTick);
    EXPECT_EQ(left(*queue, cutter), 1000 * 1024 - 5 * 2550) << "paid from the next tick on";
    EXPECT_EQ(left(*queue, skiff), 1000 * 1024);
    EXPECT_EQ(heard.count(GameEventKind::BuildUnitUnitCaps), 1u) << "once, when the kind became blocked";
    // Both skiffs carry the flag, the second as well, although just the first one ever stood in
    // front.
    for (const BuildJob* job : queue->getJobs())
        EXPECT_EQ(job->m_unitCapsReached, job->m_id != cutter);
}

// What a yard offers: every item of its build families the player's manager allows and the yard
// does not restrict; a restriction drops the type at the next update, cancelling its job, and
// lifting it offers the type again, announced with the ids it adds.
TEST_F(LegacyProduction, AYardOffersItsFamiliesItemsUnlessRestrictedAndAnnouncesWhatItAdds)
{
    struct Case {
        const char* what;
        bool noFamilies, restrictHere, restrictInManager;
        bool skiff, cutter, sensor;  // offered after the restriction
    };
    // The manager's restriction moves the item behind the others when lifted: that case comes last.
    const Case cases[] = {
        {"nothing restricted", false, false, false, true, true, true},
        {"the cutter restricted on the yard", false, true, false, true, false, true},
        {"a yard type without build families", true, false, false, false, false, false},
        {"the cutter restricted by the player's manager", false, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because the yard type is shared by the yards of all the cases. The case without
        // families empties the list and has to put it back before it goes on to the next case.
        const std::vector<int32_t> families = m_yard->buildData->m_buildableFamilies;
        if (c.noFamilies)
            m_yard->buildData->m_buildableFamilies.clear();
        // Has to listen before yard() is called, since the first offer is announced inside it.
        Heard heard;
        BuildQueue* queue = yard();
        ASSERT_NE(queue, nullptr);
        if (c.noFamilies) {
            EXPECT_TRUE(queue->getJobTypes().empty());
            EXPECT_TRUE(heard.m_offered.empty()) << "nothing added, nothing announced";
            m_yard->buildData->m_buildableFamilies = families;
            continue;
        }
        const std::vector<std::vector<uint32_t>> first = {{id("Skiff"), id("Cutter"), id("Sensor")}};
        EXPECT_EQ(heard.m_offered, first) << "one announcement, in the manager's order";
        fund(1 << 30);
        // A queued cutter, so that dropping its type also shows what happens to a job already
        // there.
        ASSERT_TRUE(queue->addJobToBuildQueue(id("Cutter"), false, false, false));
        const uint32_t job = queue->getJobs().back()->m_id;

        if (c.restrictHere)
            queue->restrictBuildableItem(id("Cutter"));
        if (c.restrictInManager) {
            ASSERT_TRUE(player()->m_BuildManager.Restrict(id("Cutter")));
        }
        // A restriction by itself changes nothing on offer; this update applies it. It drops the
        // type, cancels the job and publishes the cancellation, but makes no "build available"
        // announcement, since nothing was added.
        queue->UpdateWhatJobsCanBeDone();
        EXPECT_EQ(queue->getBuildableItemByName(id("Skiff")) != nullptr, c.skiff);
        EXPECT_EQ(queue->getBuildableItemByName(id("Cutter")) != nullptr, c.cutter);
        EXPECT_EQ(queue->getBuildableItemByName(id("Sensor")) != nullptr, c.sensor);
        EXPECT_EQ(queue->getBuildJob(job) != nullptr, c.cutter) << "a dropped type's job is cancelled";
        EXPECT_EQ(heard.count(GameEventKind::BuildUnitCancel), c.cutter ? 0u : 1u);
        EXPECT_EQ(heard.m_offered.size(), 1u) << "dropping announces nothing";

        // Called in each remaining case, also where the yard itself had not restricted the cutter;
        // the list has to be empty afterwards either way.
        queue->unRestrictBuildableItem(id("Cutter"));
        if (c.restrictInManager) {
            ASSERT_TRUE(player()->m_BuildManager.Unrestrict(id("Cutter")));
        }
        EXPECT_TRUE(queue->m_restrictedList.empty());
        queue->UpdateWhatJobsCanBeDone();
        ASSERT_NE(queue->getBuildableItemByName(id("Cutter")), nullptr) << "offered again";
        // A cutter that was dropped comes back behind the types that stayed, and the second
        // announcement names the cutter alone and not the whole offer. A cutter that was not
        // dropped causes no second announcement.
        if (!c.cutter) {
            EXPECT_EQ(queue->getJobTypes().back()->typeIdToBuild, id("Cutter")) << "appended";
            ASSERT_EQ(heard.m_offered.size(), 2u);
            EXPECT_EQ(heard.m_offered[1], std::vector<uint32_t>{id("Cutter")});
        } else {
            EXPECT_EQ(heard.m_offered.size(), 1u) << "nothing new to announce";
        }
    }
}

// The interface's unit-caps flag of each queued job: a ship job is flagged while its family or ship
// type has no caps left, a subsystem job never; an entry only previewed has no job to flag.
TEST_F(LegacyProduction, TheInterfaceFlagsTheJobsWhoseUnitCapsAreUsedUp)
{
    struct Case {
        const char* what;
        uint32_t family, skiffs, cutters;
        bool skiff, cutter, sensor;  // flagged
    };
    const Case cases[] = {
        {"caps left for every ship", 100, 100, 100, false, false, false},
        {"no skiffs left", 100, 0, 100, true, false, false},
        {"no cutters left", 100, 100, 0, false, true, false},
        {"the family used up", 0, 100, 100, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The jobs are queued with caps to spare; the case's own caps are set later, so each flag
        // shows a change made after queueing.
        setCaps(100, 100, 100);
        BuildQueue* queue = yard();
        ASSERT_NE(queue, nullptr);
        fund(1 << 30);
        for (const char* thing : {"Skiff", "Cutter", "Sensor"})
            ASSERT_TRUE(queue->addJobToBuildQueue(id(thing), false, false, false)) << thing;
        // The third argument makes it a preview: a fourth entry in the interface's list, while the
        // queue itself keeps three jobs. The refresh below has to cope with an entry that has no
        // job.
        ASSERT_TRUE(queue->addJobToBuildQueue(id("Skiff"), false, true, false)) << "a preview";
        ASSERT_EQ(queue->getUIJobs().size(), 4u);
        // Gives the flag of the first job of that type. A missing job is recorded as a failure and
        // read as not flagged, so the remaining checks still run.
        const auto flagged = [&](const char* thing) {
            for (const BuildJob* job : queue->getJobs()) {
                if (job->m_jobTypeOwner->typeIdToBuild == id(thing))
                    return job->m_unitCapsReached;
            }
            ADD_FAILURE() << "no job of " << thing;
            return false;
        };
        setCaps(c.family, c.skiffs, c.cutters);
        // No tick is run in this test, so the flags come from this call alone.
        queue->UpdateUnitCapsForUI();
        EXPECT_EQ(flagged("Skiff"), c.skiff);
        EXPECT_EQ(flagged("Cutter"), c.cutter);
        EXPECT_EQ(flagged("Sensor"), c.sensor);
        setCaps(100, 100, 100);
        queue->UpdateUnitCapsForUI();
        EXPECT_FALSE(flagged("Skiff") || flagged("Cutter") || flagged("Sensor")) << "cleared when caps come back";
    }
}

// Research of cost 400 over 40 s pays (400 x 1024) x 102 / (40 x 1024) = 1020 raw a tick with no
// research module, from the same account.
TEST_F(LegacyProduction, AnAccountAtOrBelowZeroPaysNothingAndAShortOnePaysWhatItHolds)
{
    struct Case {
        const char* what;
        int64_t held;
        int32_t paid;
        int32_t researchPaid;
    };
    const Case cases[] = {
        {"in debt", -5000, 0, 0},
        {"empty", 0, 0, 0},
        {"short", 1000, 1000, 1000},
        {"enough", 1 << 20, 2550, 1020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildQueue* queue = yard();
        ASSERT_NE(queue, nullptr);
        ASSERT_TRUE(queue->addJobToBuildQueue(id("Skiff"), false, false, false));
        const uint32_t job = queue->getJobs().front()->m_id;
        // Set after the order is queued and just before the tick, so the balance at the end is
        // this amount less one tick's pay.
        fund(c.held);
        queue->update(kTick);
        EXPECT_EQ(1000 * 1024 - left(*queue, job), c.paid);
        EXPECT_EQ(player()->getNumResourceUnitsFixedPoint().Raw(), c.held - c.paid);

        ResearchManager& manager = player()->m_ResearchManager;
        // The manager keeps the items of earlier cases, so each case needs a name of its own to
        // find its own item again.
        const std::string name = std::string("Drive") + c.what;
        ResearchData* item = research(name.c_str(), 400, 40);
        ASSERT_NE(item, nullptr);
        // The build job has just been paid from this account, so it is filled up again for the
        // research to start from the same amount.
        fund(c.held);
        ASSERT_TRUE(manager.StartResearch(researchId(name.c_str()), 0.0f, false));
        manager.update(kTick);
        // Research counts as under way even when the account could pay nothing for it.
        EXPECT_EQ(item->m_State, ResearchData::Researching);
        EXPECT_EQ(item->m_nMoneySpent.Raw(), c.researchPaid);
        EXPECT_EQ(player()->getNumResourceUnitsFixedPoint().Raw(), c.held - c.researchPaid);
        // Takes the item out of the queue. Just the front of the queue is paid, so an item left
        // there would take the next case's money.
        manager.CancelAllResearch();
    }
}

TEST_F(LegacyProduction, AFinishedShipIsOneSquadronInTheHoldWithAPingForTheLocalPlayerAndASubsystemIsItsEvent)
{
    m_skiff->buildCost = 1;
    m_skiff->buildTime = 1;
    for (int owner : {0, 1}) {
        SCOPED_TRACE(owner == 0 ? "the local player" : "another player");
        // Makes player 0 the local one, so the first pass expects a ping and the second, for
        // player 1, none.
        m_world.u().setCurrentPlayerIndex(0);
        Pings::kinds().clear();
        BuildQueue* queue = yard(owner);
        ASSERT_NE(queue, nullptr);
        fund(1 << 30, owner);
        ASSERT_TRUE(queue->addJobToBuildQueue(id("Skiff"), false, false, false));
        ASSERT_TRUE(queue->addJobToBuildQueue(id("Sensor"), false, false, false));
        Heard heard;
        // 1024 left, 102 x 1024 >> 10 = 102 a tick: eleven ticks, the last paying the rest.
        for (int tick = 0; tick < 10; ++tick)
            queue->update(kTick);
        ASSERT_EQ(queue->getJobs().size(), 2u);
        EXPECT_EQ(queue->getJobs().front()->m_costLeft.Raw(), 4);
        queue->update(kTick);
        // The ship comes with the eleventh tick, while the sensor, paid alongside it, has had 11 x
        // 3060 = 33660 of its 307200 raw.
        ASSERT_EQ(heard.m_squadrons.size(), 1u);
        Squadron* made = heard.m_squadrons.front();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getPlayerOwner(), player(owner));
        EXPECT_EQ(made->m_Ships.count(), 1u);
        EXPECT_EQ(Pings::kinds(), owner == 0 ? std::vector<std::string>{"newShip"} : std::vector<std::string>{});
        const BuildJobType* skiffs = queue->getBuildableItemByName(id("Skiff"));
        ASSERT_NE(skiffs, nullptr);
        // With the one ship delivered, the job type has neither ships outstanding nor a batch
        // open.
        EXPECT_EQ(skiffs->numShipsRemaining, 0);
        EXPECT_EQ(skiffs->numShipsInBatch, 0);
        // The sensor: 300 x 1024 at 3060 a tick, 101 ticks.
        for (int tick = 0; tick < 200 && !queue->getJobs().empty(); ++tick)
            queue->update(kTick);
        EXPECT_TRUE(queue->getJobs().empty());
        EXPECT_EQ(heard.count(GameEventKind::BuildSubSystemComplete), 1u);
        EXPECT_EQ(queue->getShip()->getSubSystems().size(), 1u) << "fitted on the yard's hardpoint";
        EXPECT_TRUE(queue->getUIJobs().empty());
    }
}

TEST_F(LegacyProduction, OrdersCancelAndReorderJobsAndAPreviewIsTakenOverByTheExecutedOrder)
{
    BuildQueue* queue = yard();
    ASSERT_NE(queue, nullptr);
    fund(1 << 30);
    // The third argument asks for a preview: the interface shows an entry, but there is no job and
    // nothing is paid.
    ASSERT_TRUE(queue->addJobToBuildQueue(id("Skiff"), false, true, false));
    ASSERT_EQ(queue->getUIJobs().size(), 1u);
    EXPECT_TRUE(queue->getJobs().empty()) << "a preview queues nothing";
    EXPECT_FALSE(queue->addJobToBuildQueue(id("Ghost"), false, false, false)) << "not buildable here";
    for (const char* thing : {"Skiff", "Cutter", "Skiff"})
        ASSERT_TRUE(queue->addJobToBuildQueue(id(thing), false, false, false));
    // Three orders on top of one preview would make four entries; three shows that the first skiff
    // order took over the entry waiting for it.
    ASSERT_EQ(queue->getUIJobs().size(), 3u) << "the preview became the first job's entry";
    // Job ids of a new queue start at 1 and follow the order of the executed orders, which is why
    // the ids 1, 2 and 3 are written out below.
    EXPECT_EQ(queue->getUIJobs().front()->m_id, 1u);
    // Ten ticks at 2550 raw pay 25500 for the first skiff; the second skiff and the cutter wait.
    for (int tick = 0; tick < 10; ++tick)
        queue->update(kTick);
    const int64_t before = player()->getNumResourceUnitsFixedPoint().Raw();
    queue->cancelBuildJob(1, false);
    EXPECT_EQ(queue->getBuildJob(1), nullptr);
    // The tuned share of the 25500 paid comes back.
    const float ratio = ITweak::i() != nullptr ? ITweak::i()->BuildData.buildCancelRefundRatio : 0.0f;
    // The ratio is first cut to 1/1024ths, like the balance. With a ratio of 0.5, for example,
    // 25500 x 512 >> 10 = 12750 would come back. Without tweak data the expected refund is zero.
    EXPECT_EQ(player()->getNumResourceUnitsFixedPoint().Raw() - before,
              (int64_t(25500) * static_cast<int64_t>(ratio * 1024.0f)) >> 10);
    // Jobs 2 and 3 are left after the cancellation, so moving 3 to the top gives 3, 2.
    queue->moveJobToTop(3, false);
    std::vector<uint32_t> order;
    for (const BuildJob* job : queue->getJobs())
        order.push_back(job->m_id);
    EXPECT_EQ(order, (std::vector<uint32_t>{3, 2}));
    queue->moveJobToTop(2, true);
    EXPECT_EQ(queue->getJobs().front()->m_id, 3u) << "a preview moves only the entry";
    EXPECT_EQ(queue->getUIJobs().front()->m_id, 2u);
}

TEST_F(LegacyProduction, AQueueItsJobsAndItemsSaveLoadAndSaveTheSameBytes)
{
    // With no skiff allowed the cutter overtakes, so the saved queue holds a changed order, a
    // capped job, a half-paid job and, further down, a paused kind.
    setCaps(100, 0, 100);
    BuildQueue* queue = yard();
    ASSERT_NE(queue, nullptr);
    fund(1 << 30);
    ResearchData* research = nullptr;
    // Uses the target, the icon and a requirement of two terms, so that the text and the
    // dependency have to survive the save as well as the numbers.
    FromTable("{ Name = \"Drive\", Cost = 400, Time = 40, UpgradeType = 0, UpgradeName = \"Speed\", TargetType = 2, "
              "TargetName = \"Cutter\", Icon = \"drive\", RequiredResearch = \"Hull & !Old\" }",
              [&](LuaConfig& config) { research = ResearchData::CreateResearchData(config, player()); });
    ASSERT_NE(research, nullptr);
    for (const char* thing : {"Skiff", "Cutter", "Sensor"})
        ASSERT_TRUE(queue->addJobToBuildQueue(id(thing), false, false, false));
    queue->toggleQueuePause(2);
    // The first tick moves the cutter ahead without paying for it, so seven ticks make six
    // payments: 1024000 - 6 x 2550 = 1008700 left.
    for (int tick = 0; tick < 7; ++tick)
        queue->update(kTick);
    m_definitions.dropAlias();
    LegacySaveRoundTrip trip;
    ASSERT_TRUE(trip.save()) << trip.refusal();
    const std::string first = trip.savedBytes();
    // Comes after the bytes are taken, because the save still reads these objects. From here on
    // `queue` and `research` point to deleted objects; the checks use the loaded ones.
    dropWorld();
    BuildQueue* back = nullptr;
    ResearchData* backResearch = nullptr;
    std::vector<Player*> loadedPlayers;
    // The load gives back all objects in one list, so the ones wanted are picked out by their
    // type.
    for (SaveObject* object : trip.load()) {
        if (auto* found = dynamic_cast<BuildQueue*>(object))
            back = found;
        if (auto* found = dynamic_cast<ResearchData*>(object))
            backResearch = found;
        if (auto* found = dynamic_cast<Player*>(object))
            loadedPlayers.push_back(found);
    }
    // The round trip deletes every loaded object itself, the items before the players that own
    // them: the players let go of theirs first.
    struct LetGo {
        // A reference is enough: the list is declared earlier and so outlives this object.
        std::vector<Player*>& players;
        // Runs at the end of the test, before `trip` is destroyed, since locals go in reverse
        // order. It also runs when an assertion below returns early, which is why the object is
        // made before the first of them.
        ~LetGo()
        {
            for (Player* player : players) {
                player->m_BuildManager.m_BuildData.clear();
                player->m_BuildManager.m_RestrictedData.clear();
                player->m_ResearchManager.m_MasterList.clear();
            }
        }
    } letGo{loadedPlayers};
    ASSERT_FALSE(trip.failed()) << trip.refusal();
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->getJobs().size(), 3u);
    EXPECT_EQ(back->getJobs().front()->m_jobTypeOwner->entNameToBuild, "Cutter") << "moved ahead of the capped skiff";
    EXPECT_EQ(back->getJobs().front()->m_costLeft.Raw(), 1000 * 1024 - 6 * 2550);
    // The skiff and the sensor follow the cutter in an order this test does not fix, so the skiff
    // is taken from the last place or else from the middle one.
    const BuildJobType* skiffs = back->getJobs().back()->m_jobTypeOwner->entNameToBuild == "Skiff"
                                     ? back->getJobs().back()->m_jobTypeOwner
                                     : (*std::next(back->getJobs().begin()))->m_jobTypeOwner;
    EXPECT_EQ(skiffs->m_UCShipTypeIndex, 0);
    EXPECT_EQ(skiffs->typeIdToBuild, id("Skiff"));
    EXPECT_TRUE(skiffs->m_useUnitCaps);
    EXPECT_TRUE(back->isQueuePaused(2));
    EXPECT_TRUE(back->isUIQueuePaused(2)) << "the interface's copy follows the saved flag";
    EXPECT_EQ(back->getUIJobs().size(), 3u) << "one entry a job";
    EXPECT_TRUE(back->m_couldBuildSomethingInLastFrame[0]) << "the cutter in front can be paid";
    ASSERT_NE(backResearch, nullptr);
    EXPECT_EQ(backResearch->m_researchId, static_cast<int32_t>(Qv2Identify::GetResearchId("Drive")));
    EXPECT_EQ(backResearch->m_icon, "drive");
    ASSERT_NE(backResearch->m_pResearchDependency, nullptr);
    EXPECT_EQ(backResearch->m_pResearchDependency->m_SubTerms.size(), 2u);
    LegacySaveRoundTrip again;
    ASSERT_TRUE(again.save()) << again.refusal();
    // Compared inside EXPECT_TRUE, so a mismatch prints the message and not two long runs of
    // bytes.
    EXPECT_TRUE(again.savedBytes() == first) << "the second save differs from the first";
}

// ---- Research ----

// Cost 1 over 1 s: 102 raw a tick, the eleventh paying the last 4 of 1024.
TEST_F(LegacyProduction, PaidResearchIsDoneAndUpgradesTheShipsThereAndThoseThatCome)
{
    ResearchManager& manager = player()->m_ResearchManager;
    ResearchData* item = research("Engines", 1, 1, "UpgradeType = 0, UpgradeName = \"MaxSpeed\", UpgradeValue = 1.25");
    ASSERT_NE(item, nullptr);
    // This ship exists before the research is done and is upgraded by its completion; the cutter
    // made further down comes later and must be upgraded as it joins.
    Ship* before = ship("Skiff");
    fund(1 << 20);
    Heard heard;
    // The item is queued once. Starting it again, or starting a name the player has no item for,
    // is refused, and the count of two research events below shows that neither refusal published
    // one.
    ASSERT_TRUE(manager.StartResearch(researchId("Engines"), 0.0f, false));
    EXPECT_FALSE(manager.StartResearch(researchId("Engines"), 0.0f, false)) << "started once";
    EXPECT_FALSE(manager.StartResearch(researchId("Nothing"), 0.0f, false));
    for (int tick = 0; tick < 10; ++tick)
        manager.update(kTick);
    EXPECT_EQ(item->m_nMoneySpent.Raw(), 1020);
    EXPECT_FALSE(manager.ResearchItemIsDone(researchId("Engines")));
    // Research that is nearly paid gives nothing yet: the multiplier stays at the neutral 1 until
    // the last raw unit is in.
    EXPECT_FLOAT_EQ(before->getMultiplierContainer().getResearchMultiplier(MAXSPEED), 1.0f);
    manager.update(kTick);
    EXPECT_TRUE(manager.ResearchItemIsDone(researchId("Engines")));
    EXPECT_EQ(item->m_nMoneySpent.Raw(), 1024);
    EXPECT_EQ(player()->getNumResourceUnitsFixedPoint().Raw(), (1 << 20) - 1024);
    EXPECT_TRUE(manager.getResearchQueue().empty());
    EXPECT_EQ(ids(manager.getCompletedResearch()), std::vector<uint32_t>{researchId("Engines")});
    EXPECT_EQ(heard.count(GameEventKind::Research), 2u) << "started and completed";
    EXPECT_FLOAT_EQ(before->getMultiplierContainer().getResearchMultiplier(MAXSPEED), 1.25f);
    // Read after the skiff's upgrade, so the later comparison counts just what the cutter adds.
    const uint32_t counted = manager.getShipsUpgraded();
    Ship* after = ship("Cutter");
    EXPECT_FLOAT_EQ(after->getMultiplierContainer().getResearchMultiplier(MAXSPEED), 1.25f);
    EXPECT_GT(manager.getShipsUpgraded(), counted);
    // A granted item is done at once, without pay.
    research("Hulls", 500, 50);
    const int64_t held = player()->getNumResourceUnitsFixedPoint().Raw();
    EXPECT_TRUE(manager.GrantResearch(researchId("Hulls")));
    EXPECT_TRUE(manager.ResearchItemIsDone(researchId("Hulls")));
    EXPECT_EQ(player()->getNumResourceUnitsFixedPoint().Raw(), held);
}

// A squadron handed to another player takes the receiver's upgrades once, when its ships change
// owner: a health upgrade scales the ships' health by its factor, not by its square.
TEST_F(LegacyProduction, AShipHandedToAnotherPlayerTakesItsUpgradesOnce)
{
    ResearchManager& receiver = player(1)->m_ResearchManager;
    ASSERT_NE(research("Hulls", 1, 1, "UpgradeType = 0, UpgradeName = \"MaxHealth\", UpgradeValue = 1.5", 1), nullptr);
    // Granted before the squadron changes hands, so the receiver has the upgrade when the ship
    // arrives.
    ASSERT_TRUE(receiver.GrantResearch(researchId("Hulls")));
    Ship* given = ship("Skiff");
    ASSERT_FLOAT_EQ(given->getMaxHealth(), 100.0f);
    // Half health makes a second scaling visible in both numbers: once gives 75 of 150, twice
    // would give 112.5 of 225.
    given->setCurrentHealth(50.0f);
    const uint32_t upgraded = receiver.getShipsUpgraded();

    // The squadron that ship() has just made for the skiff is the last in the list.
    player()->transferOneOfOurSquadronsTo(m_squadrons.back(), player(1));
    EXPECT_EQ(given->getPlayerOwner(), player(1));
    EXPECT_FLOAT_EQ(given->getMultiplierContainer().getResearchMultiplier(MAXHEALTH), 1.5f);
    EXPECT_FLOAT_EQ(given->getMaxHealth(), 150.0f);
    EXPECT_FLOAT_EQ(given->getCurrentHealth(), 75.0f) << "scaled once";
    EXPECT_EQ(receiver.getShipsUpgraded(), upgraded + 1);
}

TEST_F(LegacyProduction, CancelledResearchRefundsItsShareAndTheTopOfTheQueueIsPaidFirst)
{
    ResearchManager& manager = player()->m_ResearchManager;
    for (const char* name : {"Armour", "Sensors", "Shields"})
        ASSERT_NE(research(name, 400, 40), nullptr);
    fund(1 << 20);
    for (const char* name : {"Armour", "Sensors", "Shields"})
        ASSERT_TRUE(manager.StartResearch(researchId(name), 0.0f, false));
    // All five ticks go to the front item: 5 x 1020 = 5100 raw. The other two are started but
    // wait.
    for (int tick = 0; tick < 5; ++tick)
        manager.update(kTick);
    EXPECT_EQ(ids(manager.getResearchQueue()),
              (std::vector<uint32_t>{researchId("Armour"), researchId("Sensors"), researchId("Shields")}));
    EXPECT_EQ(manager.GetResearchData(researchId("Armour"))->m_nMoneySpent.Raw(), 5 * 1020) << "only the front pays";
    EXPECT_EQ(manager.GetResearchData(researchId("Sensors"))->m_nMoneySpent.Raw(), 0);

    const int64_t before = player()->getNumResourceUnitsFixedPoint().Raw();
    EXPECT_TRUE(manager.CancelResearch(researchId("Armour"), false));
    EXPECT_FALSE(manager.CancelResearch(researchId("Armour"), false)) << "no longer queued";
    const float ratio = ITweak::i() != nullptr ? ITweak::i()->BuildData.buildCancelRefundRatio : 0.0f;
    // The same sum as for a cancelled build job, with the same ratio: at 0.5, for example, 5100 x
    // 512 >> 10 = 2550 would come back.
    EXPECT_EQ(player()->getNumResourceUnitsFixedPoint().Raw() - before,
              (int64_t(5 * 1020) * static_cast<int64_t>(ratio * 1024.0f)) >> 10);
    // A cancelled item starts over. It is idle, what was spent is back to zero, and it is among
    // the pending ones again, from where it can be started anew.
    ResearchData* armour = manager.GetResearchData(researchId("Armour"));
    EXPECT_EQ(armour->m_State, ResearchData::Idle);
    EXPECT_EQ(armour->m_nMoneySpent.Raw(), 0);
    EXPECT_EQ(ids(manager.getPendingResearch()), std::vector<uint32_t>{researchId("Armour")});

    // There are two lists: the queue that is paid and the one the interface shows. A preview
    // changes the shown one alone, so the payment order stays until the same move is made for
    // real.
    EXPECT_TRUE(manager.MoveResearchToTop(researchId("Shields"), true)) << "a preview moves the shown entry";
    EXPECT_EQ(ids(manager.getResearchQueue()), (std::vector<uint32_t>{researchId("Sensors"), researchId("Shields")}));
    EXPECT_EQ(manager.getDisplayList().front()->m_researchId, static_cast<int32_t>(researchId("Shields")));
    EXPECT_TRUE(manager.MoveResearchToTop(researchId("Shields"), false));
    EXPECT_EQ(ids(manager.getResearchQueue()), (std::vector<uint32_t>{researchId("Shields"), researchId("Sensors")}));
    // The tick after the move pays the new front; Sensors, which stood there before, still gets
    // nothing.
    manager.update(kTick);
    EXPECT_EQ(manager.GetResearchData(researchId("Shields"))->m_nMoneySpent.Raw(), 1020);
    EXPECT_EQ(manager.GetResearchData(researchId("Sensors"))->m_nMoneySpent.Raw(), 0);

    // A paused queue pays nothing; the player leaving the game cancels it all.
    manager.togglePaused();
    manager.update(kTick);
    EXPECT_EQ(manager.GetResearchData(researchId("Shields"))->m_nMoneySpent.Raw(), 1020);
    manager.togglePaused();
    manager.CancelAllResearch();
    EXPECT_TRUE(manager.getResearchQueue().empty());
    // Armour was already back from its own cancellation; Sensors and Shields join it.
    EXPECT_EQ(manager.getPendingResearch().size(), 3u);
}

TEST_F(LegacyProduction, ResearchOrdersThroughTheLocalNetworkStartReorderPauseAndCancelIt)
{
    ResearchManager& manager = player()->m_ResearchManager;
    for (const char* name : {"Armour", "Sensors"})
        ASSERT_NE(research(name, 400, 40), nullptr);
    fund(1 << 20);
    DummyNetwork network;
    // One game frame: the orders are sent, carried out, and then research gets one tick. An order
    // therefore already counts for the payment of its own frame. The orders are moved on, so the
    // vector passed in is used up.
    const auto frame = [&](std::vector<std::unique_ptr<Order>> orders) {
        for (auto& order : orders)
            network.SendOrder(std::move(order));
        EXPECT_TRUE(network.Execute());
        manager.update(kTick);
    };
    // Filled by push_back because the elements of an initializer list are const and a unique_ptr
    // cannot be moved out of one.
    std::vector<std::unique_ptr<Order>> start;
    start.push_back(std::make_unique<ResearchOrder>(0, researchId("Armour")));
    start.push_back(std::make_unique<ResearchOrder>(0, researchId("Sensors")));
    // The first argument is the player's index. Player 1 has no research items, so the order is
    // carried out without effect.
    start.push_back(std::make_unique<ResearchOrder>(1, researchId("Sensors")));
    frame(std::move(start));
    EXPECT_EQ(ids(manager.getResearchQueue()), (std::vector<uint32_t>{researchId("Armour"), researchId("Sensors")}));
    EXPECT_TRUE(player(1)->m_ResearchManager.getResearchQueue().empty()) << "the other player has no such item";
    EXPECT_EQ(manager.GetResearchData(researchId("Armour"))->m_nMoneySpent.Raw(), 1020);
    std::vector<std::unique_ptr<Order>> reorder;
    reorder.push_back(std::make_unique<MoveToTopOfResearchQueue>(0, researchId("Sensors")));
    // The pause arrives in the same frame as the move and before its tick, so the new front,
    // Sensors, has paid nothing yet.
    reorder.push_back(std::make_unique<PauseResearchOrder>(0));
    frame(std::move(reorder));
    EXPECT_TRUE(manager.isPaused());
    EXPECT_EQ(ids(manager.getResearchQueue()), (std::vector<uint32_t>{researchId("Sensors"), researchId("Armour")}));
    EXPECT_EQ(manager.GetResearchData(researchId("Sensors"))->m_nMoneySpent.Raw(), 0) << "paused";
    std::vector<std::unique_ptr<Order>> resume;
    // The same order that paused the queue: it toggles, so sending it again resumes the research.
    resume.push_back(std::make_unique<PauseResearchOrder>(0));
    resume.push_back(std::make_unique<CancelResearchOrder>(0, researchId("Armour")));
    frame(std::move(resume));
    EXPECT_EQ(ids(manager.getResearchQueue()), std::vector<uint32_t>{researchId("Sensors")});
    // One payment, from the frame that resumed. Armour, cancelled in that frame, has its 1020
    // cleared again.
    EXPECT_EQ(manager.GetResearchData(researchId("Sensors"))->m_nMoneySpent.Raw(), 1020);
    EXPECT_EQ(manager.GetResearchData(researchId("Armour"))->m_nMoneySpent.Raw(), 0);
}

TEST_F(LegacyProduction, ResearchSavedMidWayLoadsAndSavesTheSameBytes)
{
    ResearchManager& manager = player()->m_ResearchManager;
    for (const char* name : {"Armour", "Sensors", "Shields"})
        ASSERT_NE(research(name, 400, 40), nullptr);
    fund(1 << 20);
    // Shields is left out on purpose of the queue, so the save holds both queued and pending
    // items.
    for (const char* name : {"Armour", "Sensors"})
        ASSERT_TRUE(manager.StartResearch(researchId(name), 0.0f, false));
    for (int tick = 0; tick < 3; ++tick)
        manager.update(kTick);
    // Paused before saving, so that the flag itself is part of what has to come back.
    manager.togglePaused();
    m_definitions.dropAlias();
    LegacySaveRoundTrip trip;
    ASSERT_TRUE(trip.save()) << trip.refusal();
    const std::string first = trip.savedBytes();
    dropWorld();
    std::vector<Player*> loadedPlayers;
    for (SaveObject* object : trip.load()) {
        if (auto* found = dynamic_cast<Player*>(object))
            loadedPlayers.push_back(found);
    }
    // Same guard as in the queue's save test, but for research items alone, since this test makes
    // no build items.
    struct LetGo {
        std::vector<Player*>& players;
        ~LetGo()
        {
            for (Player* player : players)
                player->m_ResearchManager.m_MasterList.clear();
        }
    } letGo{loadedPlayers};
    ASSERT_FALSE(trip.failed()) << trip.refusal();
    ASSERT_FALSE(loadedPlayers.empty());
    // The first player in load order is taken to be the one whose research was saved; a different
    // load order would fail the checks below.
    ResearchManager& back = loadedPlayers.front()->m_ResearchManager;
    EXPECT_EQ(ids(back.getResearchQueue()), (std::vector<uint32_t>{researchId("Armour"), researchId("Sensors")}));
    EXPECT_EQ(ids(back.getDisplayList()), ids(back.getResearchQueue())) << "the shown queue is rebuilt";
    EXPECT_EQ(ids(back.getPendingResearch()), std::vector<uint32_t>{researchId("Shields")});
    ASSERT_NE(back.GetResearchData(researchId("Armour")), nullptr);
    EXPECT_EQ(back.GetResearchData(researchId("Armour"))->m_nMoneySpent.Raw(), 3 * 1020);
    // Nothing has been paid for Sensors, yet its state was already set when it was started, and
    // that state has to survive too.
    EXPECT_EQ(back.GetResearchData(researchId("Sensors"))->m_State, ResearchData::Researching);
    EXPECT_TRUE(back.isPaused());
    EXPECT_TRUE(back.isUIPaused()) << "the interface's copy follows the saved flag";
    LegacySaveRoundTrip again;
    ASSERT_TRUE(again.save()) << again.refusal();
    EXPECT_TRUE(again.savedBytes() == first) << "the second save differs from the first";
}

// ---- The sync word over a queue ----

// A word's bits of a float, as the word takes them.
uint32_t FloatBits(float value)
{
    // Copying the bytes is the defined way to read a float's bits in C++; reading it through a
    // uint32_t pointer would not be. For example, 1000.0f gives 0x447A0000.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Two ships of one player, a skiff without a queue and then a yard with one: the yard is the
// second ship the word walks (c = 2, k = 3). The word is a sum of each ship's terms, so what the
// queue adds is the difference of two words.
TEST_F(LegacyProduction, TheSyncWordTakesOnlyTheFirstJobOfTheYardsQueue)
{
    BuildQueue* queue = yard();
    ASSERT_NE(queue, nullptr);
    auto* skiff = new Ship("Skiff", player());
    m_ships.push_back(skiff);
    ASSERT_EQ(skiff->getBuildQueue(), nullptr);
    Player* owner = player();
    // The player's lists are replaced by hand, so the word walks exactly these two ships in this
    // order. The expected terms depend on the yard being the second one.
    owner->m_sleepingShips.clear();
    owner->m_ownedShips.clear();
    owner->m_ownedShips.push_back(skiff);
    // The yard was the first ship made, so it is at the front of m_ships.
    owner->m_ownedShips.push_back(m_ships.front());
    fund(int64_t(5000) * 1024);
    ASSERT_EQ(queue->getJobTypes().size(), 3u) << "skiff, cutter and sensor";

    SyncQueueView empty = SyncQueueOf(*static_cast<Ship*>(m_ships.front()));
    EXPECT_TRUE(empty.present);
    EXPECT_EQ(empty.jobTypes, 3u);
    EXPECT_FALSE(empty.hasJob);
    EXPECT_FALSE(SyncQueueOf(*skiff).present);
    // The word with an empty queue is the base for the rest of the test. Each check subtracts it,
    // which leaves the job's terms; unsigned arithmetic wraps, so the difference holds even if a
    // sum has overflowed.
    const uint32_t idle = SyncChecking::syncCheckingMinimal(true);

    ASSERT_TRUE(queue->addJobToBuildQueue(id("Skiff"), false, false, false));
    const BuildJob* first = queue->getJobs().front();
    const uint32_t job = first->m_id;
    // (v - 1) xor k xor id; the caps flag (0) xor v; 1000.0f's bits xor v; the type id xor v; the
    // skiff's unit-caps family 0 and ship type 0, each xor v.
    const uint32_t skiffTerm = ((1u ^ 3u ^ job) + (0u ^ 2u) + (0x447A0000u ^ 2u) + (id("Skiff") ^ 2u) + (0u ^ 2u) +
                                (0u ^ 2u));
    EXPECT_EQ(SyncChecking::syncCheckingMinimal(true) - idle, skiffTerm);

    // A cutter behind it changes nothing.
    ASSERT_TRUE(queue->addJobToBuildQueue(id("Cutter"), false, false, false));
    EXPECT_EQ(SyncChecking::syncCheckingMinimal(true) - idle, skiffTerm);

    // One tick pays 2550 raw: 1021450 / 1024 = 997.509765625 left.
    queue->update(kTick);
    ASSERT_EQ(left(*queue, job), 1021450);
    // Just the price term differs from before. 1021450 / 1024 needs 20 bits, so a float holds it
    // exactly and the bits can be compared.
    const uint32_t paidTerm = ((1u ^ 3u ^ job) + (0u ^ 2u) + (FloatBits(997.509765625f) ^ 2u) + (id("Skiff") ^ 2u) +
                               (0u ^ 2u) + (0u ^ 2u));
    EXPECT_EQ(SyncChecking::syncCheckingMinimal(true) - idle, paidTerm);

    // The cutter moved ahead: its id, its full price and its ship type 1 count now.
    queue->moveJobToTop(queue->getJobs().back()->m_id, false);
    const uint32_t cutter = queue->getJobs().front()->m_id;
    ASSERT_NE(cutter, job);
    // The cutter has had no payment, so the price is the full 1000.0f again, and its ship type 1
    // gives 1 xor 2 = 3 as the last term.
    const uint32_t cutterTerm = ((1u ^ 3u ^ cutter) + (0u ^ 2u) + (0x447A0000u ^ 2u) + (id("Cutter") ^ 2u) +
                                 (0u ^ 2u) + (1u ^ 2u));
    EXPECT_EQ(SyncChecking::syncCheckingMinimal(true) - idle, cutterTerm);
    // The ships are deleted in TearDown while the player lives on with the world, so the player
    // must not keep pointers to them.
    owner->m_ownedShips.clear();
}

// ---- The computer player's proxy ----

// Two builds and a cancellation of one type sent (not yet received) count one over what is queued,
// with or without the statistics running; subsystems count by their own type; the caps left follow
// the type's own family and ship-type index, and an id no loaded type has leaves none (no report).
TEST_F(LegacyProduction, TheComputerPlayersProxyCountsOrdersInFlightOverTheQueuedAndCapsByTheType)
{
    BuildQueue* queue = yard();
    ASSERT_NE(queue, nullptr);
    ASSERT_TRUE(queue->addJobToBuildQueue(id("Skiff"), false, false, false));
    ASSERT_TRUE(queue->addJobToBuildQueue(id("Sensor"), false, false, false));
    // The yard is the newest ship at this point, so its id is read before ship() adds another.
    const EntID builder = m_ships.back()->getEntID();
    // The player's builders as a game files them.
    Squadron* yardSquadron = m_squadrons.back();
    player()->m_buildQueueSquadrons.push_back(yardSquadron);
    // Needed for the cancellation below, which names a job and not a type.
    const uint32_t skiffJob = queue->getJobs().front()->m_id;
    SimProxy proxy(player());
    for (const bool statistics : {false, true}) {
        SCOPED_TRACE(statistics ? "statistics running" : "no statistics");
        if (statistics) {
            ASSERT_TRUE(StatLogging::Initialize());
        }
        // The counts have to be the same in both passes, so running statistics must not change
        // what the proxy sees.
        EXPECT_EQ(proxy.NumSquadronsQ(id("Skiff")), 1u) << "the one queued";
        EXPECT_EQ(proxy.NumSquadronsQ(id("Cutter")), 0u);
        EXPECT_EQ(proxy.NumSubSystemsQ(id("Sensor")), 1u);
        EXPECT_EQ(proxy.NumSubSystemsQ(id("Skiff")), 1u) << "any queued item of the type";
        StatLogging::Shutdown();
    }
    // With `true` the number is the type to build, with `false` it is the id of the job to cancel.
    // Nothing carries the orders out in this test, so all three stay in flight.
    proxy.SendOrder(std::make_unique<BuildOrder>(0, builder, id("Skiff"), true, EntID()));
    proxy.SendOrder(std::make_unique<BuildOrder>(0, builder, id("Skiff"), true, EntID()));
    proxy.SendOrder(std::make_unique<BuildOrder>(0, builder, skiffJob, false, EntID()));
    ASSERT_EQ(proxy.buildsInFlight().size(), 3u);
    ASSERT_TRUE(StatLogging::Initialize());
    // One queued, two more on the way and one being cancelled: 1 + 2 - 1 = 2. The count is then
    // taken once more without statistics.
    EXPECT_EQ(proxy.NumSquadronsQ(id("Skiff")), 2u) << "+2 - 1 over the one queued";
    EXPECT_EQ(proxy.NumSubSystemsQ(id("Skiff")), 2u);
    StatLogging::Shutdown();
    EXPECT_EQ(proxy.NumSquadronsQ(id("Skiff")), 2u);

    // Caps: family 20, skiffs 4, cutters 20; one skiff in play.
    setCaps(20, 4, 20);
    ship("Skiff");
    Squadron* skiffs = m_squadrons.back();
    // Filed by hand like the builder above, so that the skiff counts as one in play.
    player()->m_ownedSquadrons.push_back(skiffs);
    const struct {
        uint32_t type;
        uint32_t left;
    } caps[] = {
        {id("Skiff"), 3u},   // the tighter ship-type cap
        {id("Cutter"), 19u},  // the family's
        {12345u, 0u},         // no type of that id
        {0u, 0u},
    };
    for (const auto& c : caps)
        EXPECT_EQ(proxy.GetUCLeftForShip(c.type), c.left) << c.type;
    // Both squadrons are deleted in TearDown before the player goes, so they are taken out of the
    // player's lists first.
    player()->m_ownedSquadrons.remove(skiffs);
    player()->m_buildQueueSquadrons.remove(yardSquadron);
}

}  // namespace
}  // namespace legacy_production
