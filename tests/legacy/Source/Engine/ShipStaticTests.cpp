// The legacy ship types' static data: the defaults a definition that names no key keeps, the
// command data slots, the damage rates and stored speeds, the capture, repair and salvage point
// checks after loading, the spawn lists, the race and docking steps both editions share, and the
// other static classes' defaults and parents.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "Source/Engine/Ent/Cloud/CloudStatic.h"
#include "Source/Engine/Ent/DustCloud/DustCloudStatic.h"
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/Ent/Pebble/PebbleStatic.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntPointMassStatic.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Engine/Qv2Identify.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/Support/TestProgram.h"

namespace {

// The output handler is a plain function with no user data, so it reaches the live log's list
// through this pointer. It is null while no log is alive, which lets the handler drop a report
// instead of writing to a dead list. There is one pointer, so only one log may be alive at a time.
std::vector<std::string>* gShipStaticReports = nullptr;

// Keeps only the first piece of a report, so any text a test searches for has to lie within that
// piece. The severity or kind in the third argument is ignored.
void KeepShipStaticReport(const char** pieces, uint32_t count, uint32_t)
{
    // An empty report or a null first piece is skipped, since a std::string cannot be built from a
    // null pointer.
    if (gShipStaticReports != nullptr && count > 0 && pieces[0] != nullptr)
        gShipStaticReports->push_back(pieces[0]);
}

// Collects the diagnostics' reports while alive.
class ShipStaticReportLog {
public:
    ShipStaticReportLog()
    {
        // The list is in place before the handler is registered, so the first report that arrives
        // already has somewhere to go.
        gShipStaticReports = &m_reports;
        dbOutputHandlerAdd(&KeepShipStaticReport);
    }
    ~ShipStaticReportLog()
    {
        // The reverse of the constructor: the handler goes first, then the pointer, and m_reports
        // itself is destroyed only after this body has run.
        dbOutputHandlerRmv(&KeepShipStaticReport);
        gShipStaticReports = nullptr;
    }
    // Counts reports that contain the text, not occurrences: a report holding it twice still adds
    // 1. The match is case-sensitive and may start anywhere, so a test can pass a whole message or
    // just its tail.
    size_t count(const std::string& text) const
    {
        size_t n = 0;
        for (const std::string& report : m_reports)
            n += report.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

private:
    std::vector<std::string> m_reports;
};

// GoogleTest builds a new fixture for each test, so the definitions are written afresh each time.
// The static registry and the tuning record are global and outlive the fixture, which is why both
// SetUp and TearDown clear them.
class LegacyShipStatics : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Records left in the registry by an earlier test would be handed back by staticGet in
        // place of ones loaded from this fixture's definitions, so it is emptied before anything
        // is defined.
        staticClose();
        ASSERT_TRUE(m_definitions.ready());
        for (const char* name : {"KIND", "HGN_SCOUT"})
            m_definitions.ship(name);
        // These kinds share the name "Kind" so that the registry test can ask for each of them
        // with one string. The ships use "KIND" and the look-ups still find it, because names are
        // matched whatever their case.
        for (EntType kind : {EntType::SubSystem, EntType::Asteroid, EntType::Salvage, EntType::DustCloud, EntType::Nebula,
                             EntType::Missile})
            m_definitions.define(kind, "Kind");
        m_definitions.define(EntType::Salvage, "Slv_Chunk");
        m_definitions.define(EntType::DustCloud, "Haze");
        // Pebbles and clouds are given as literal definition files with their own start call,
        // unlike the kinds above that go through define.
        m_definitions.file("Pebble/Kind/Kind.pebble", "s = StartPebbleConfig()\n");
        m_definitions.file("Cloud/Kind/Kind.cloud", "s = StartCloudConfig()\n");
    }
    void TearDown() override
    {
        staticClose();
        // Only the speed test creates the tuning record. Shutting it down here restores the "no
        // tuning record" state which that test's first check relies on, and the null test lets the
        // other tests through.
        if (ITweak::i() != nullptr)
            ITweak::shutdown();
    }

    // Ship types are read from their definitions.
    LegacyDefinitionKit::ShipDefinitions m_definitions;
};

TEST_F(LegacyShipStatics, ANewTypeKeepsTheDefaultsOfEveryKeyItsDefinitionLeavesOut)
{
    // Constructed directly rather than fetched with staticGet, so the values seen are the ones the
    // record starts with before any key is applied.
    const ShipStatic ship("Hgn_Scout");
    struct Real {
        const char* key;
        float value;
        float expected;
    };
    // The compares are exact, which is right here because each default is a stored literal and not
    // a computed value. The two damage time entries are already rates, as the setters store them,
    // so 1000000 is health lost per second and not a duration.
    const Real reals[] = {
        {"sideArmourDamage", ship.sideArmourDamage, 1.0f},
        {"rearArmourDamage", ship.rearArmourDamage, 1.0f},
        {"formationSpacing", ship.formationSpacing, 100.0f},
        {"retaliationRange", ship.retaliationRange, 4000.0f},
        {"visualRange", ship.visualRange, 15000.0f},
        {"prmSensorRange", ship.prmSensorRange, 0.0f},
        {"secSensorRange", ship.secSensorRange, 0.0f},
        {"detectionStrength", ship.detectionStrength, 0.0f},
        {"retaliationDistanceFromGoal", ship.retaliationDistanceFromGoal, 0.0f},
        {"dockTimeBetweenTwoFormations", ship.dockTimeBetweenTwoFormations, 1.0f},
        {"dockTimeBeforeStart", ship.dockTimeBeforeStart, 2.0f},
        {"launchTimeBetweenTwoFormations", ship.launchTimeBetweenTwoFormations, 1.0f},
        {"launchTimeBeforeStart", ship.launchTimeBeforeStart, 2.0f},
        {"collisionMultiplier", ship.collisionMultiplier, 1.0f},
        {"specialDeathSpeed", ship.specialDeathSpeed, 40.0f},
        {"chanceOfSpecialDeath", ship.chanceOfSpecialDeath, 0.2f},
        {"targetRandomPointXMin", ship.targetRandomPointXMin, 0.0f},
        {"targetRandomPointXMax", ship.targetRandomPointXMax, 0.0f},
        {"targetRandomPointYMin", ship.targetRandomPointYMin, 0.0f},
        {"targetRandomPointYMax", ship.targetRandomPointYMax, 0.0f},
        {"targetRandomPointZMin", ship.targetRandomPointZMin, 0.0f},
        {"targetRandomPointZMax", ship.targetRandomPointZMax, 0.0f},
        {"swayUpdateTime", ship.swayUpdateTime, 1.0f},
        {"swayOffsetRandomX", ship.swayOffsetRandomX, 0.0f},
        {"swayOffsetRandomY", ship.swayOffsetRandomY, 0.0f},
        {"swayOffsetRandomZ", ship.swayOffsetRandomZ, 0.0f},
        {"swayBobbingFactor", ship.swayBobbingFactor, 0.0f},
        {"swayRotateFactor", ship.swayRotateFactor, 0.0f},
        {"mirrorAngle", ship.mirrorAngle, 1.0f},
        {"secondaryTurnAngle", ship.secondaryTurnAngle, 1.0f},
        {"slideMoveRange", ship.slideMoveRange, 100.0f},
        {"dockQueueSelectionQueueMultiplier", ship.dockQueueSelectionQueueMultiplier, 600.0f},
        {"dockQueueSelectionOccupiedMultiplier", ship.dockQueueSelectionOccupiedMultiplier, 600.0f},
        {"nebulaDamageTime", ship.nebulaDamageTime, 1000000.0f},
        {"dustCloudDamageTime", ship.dustCloudDamageTime, 1000000.0f},
        {"shield 0 maximum", ship.shieldMax[0], 0.0f},
        {"shield 1 maximum", ship.shieldMax[1], 0.0f},
        {"shield 0 regeneration", ship.shieldRechargeTime[0], 0.0f},
        {"shield 1 regeneration", ship.shieldRechargeTime[1], 0.0f},
    };
    for (const Real& r : reals)
        EXPECT_EQ(r.value, r.expected) << r.key;
    // The fields differ in type (signed, unsigned, flags), and widening them to 64 bits lets one
    // table hold them all. It also keeps -1 honest: an unsigned 32-bit field holding all ones
    // would widen to 4294967295 and fail the check.
    struct Whole {
        const char* key;
        int64_t value;
        int64_t expected;
    };
    const Whole wholes[] = {
        {"buildCost", ship.buildCost, 1},
        {"buildTime", ship.buildTime, 1},
        {"buildPriorityOrder", ship.buildPriorityOrder, 0},
        {"dockNrOfShipsInDockFormation", ship.dockNrOfShipsInDockFormation, 1},
        {"launchNrOfShipsInDockFormation", ship.launchNrOfShipsInDockFormation, 1},
        {"SquadronSize", ship.SquadronSize, 1},
        {"MinimalFamilyToFindPathAround", ship.MinimalFamilyToFindPathAround, -1},
        {"nbRestrictedHardpoints", ship.nbRestrictedHardpoints, 0},
        {"UnitCapsFamily", ship.UnitCapsFamily, -1},
        {"UnitCapsShipType", ship.UnitCapsShipType, -1},
        {"isTransferable", ship.isTransferable, 1},
        {"militaryUnit", ship.militaryUnit, 0},
        {"useTargetRandom", ship.useTargetRandom, 0},
        {"dontDockWithOtherRaceShips", ship.dontDockWithOtherRaceShips, 0},
        {"ignoreRaceWhenDocking", ship.ignoreRaceWhenDocking, 0},
        {"shipHoldActive", ship.shipHoldActive, 0},
    };
    for (const Whole& w : wholes)
        EXPECT_EQ(w.value, w.expected) << w.key;
    struct Text {
        const char* key;
        const std::string& value;
        const char* expected;
    };
    const Text texts[] = {
        {"controllerType", ship.controllerType, "Fighter"},
        {"dockFormation", ship.dockFormation, "delta"},
        {"queueFormation", ship.queueFormation, "dockline"},
        {"passiveFormation", ship.passiveFormation, ""},
        {"defensiveFormation", ship.defensiveFormation, ""},
        {"aggressiveFormation", ship.aggressiveFormation, ""},
        {"launchFormation", ship.launchFormation, ""},
        {"spawnShipOnDeath", ship.spawnShipOnDeath, ""},
    };
    for (const Text& t : texts)
        EXPECT_EQ(t.value, t.expected) << t.key;
    EXPECT_EQ(ship.paradeData, "");
    EXPECT_EQ(ship.goalReachEpsilon, 5.0f);
    EXPECT_TRUE(ship.mirrorAboveManeuver.empty());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ship.pixelColour[i], 0.0f) << "pixelColour " << i;
}

TEST_F(LegacyShipStatics, SixAbilitiesAreOnAndTheTwentyTwoCommandSlotsEmpty)
{
    const ShipStatic ship("Kus_Mothership");
    const AbilityType on[] = {AB_Stop, AB_Scuttle, AB_Steering, AB_Targeting, AB_Sensors, AB_Lights};
    // Walks every ability and not just the six, so an ability that is wrongly on by default fails
    // as surely as one that is missing.
    for (int32_t a = 0; a < AB_Count; ++a) {
        bool expected = false;
        // Works out whether ability a is in the list; the flag stays true once one entry has
        // matched.
        for (AbilityType o : on)
            expected = expected || o == a;
        EXPECT_EQ(ship.abilities[a], expected) << "ability " << a;
    }
    static_assert(ShipStatic::kCommandCount == 22);
    // Runs from -1 to 22 inclusive, one step past each end of the valid slots 0 to 21. An index
    // outside the range has to give null as an empty slot does, not read beyond the array.
    for (int32_t slot = -1; slot <= ShipStatic::kCommandCount; ++slot)
        EXPECT_EQ(ship.getCommandData(slot), nullptr) << "slot " << slot;
    EXPECT_TRUE(ship.salvageToSpawn.empty());
    EXPECT_TRUE(ship.dustCloudsToSpawn.empty());
}

TEST_F(LegacyShipStatics, ACommandDataSlotHoldsTheRecordOfItsLegacyCommandType)
{
    ShipStatic ship("Hgn_Collector");
    // The record is handed over as a raw pointer and the slot holds it through an owning one, so
    // the test deletes neither this record nor the second that takes its place.
    auto* first = new ResourceCommandStaticInfo();
    first->m_capacity = 1;
    ship.setCommandData(LCOMMAND_Resource, first);
    auto* second = new ResourceCommandStaticInfo();
    second->m_capacity = 12;
    ship.setCommandData(LCOMMAND_Resource, second);
    ship.setCommandData(LCOMMAND_Repair, new RepairByLatchingCommandStaticInfo());
    // Slot 22 is one past the last. The call is made between the valid ones and the checks below
    // still expect slots 5 and 15 to hold their own records.
    ship.setCommandData(ShipStatic::kCommandCount, new RepairByLatchingCommandStaticInfo());
    // The slot returns the common base type, so the cast is only valid because the slot number
    // decides which record class is stored there. Asking by the literal 5 also pins the number of
    // LCOMMAND_Resource, as 15 below pins LCOMMAND_Repair.
    EXPECT_EQ(static_cast<const ResourceCommandStaticInfo*>(ship.getCommandData(5))->m_capacity, 12)
        << "a second record replaces the first";
    // Taken from the slot's owning pointer, so the edits below change the very record the ship
    // holds.
    auto* repair = static_cast<RepairByLatchingCommandStaticInfo*>(ship.commandData[LCOMMAND_Repair].get());
    // m_value is the fallback rate. Family 4 gets a rate of its own, 9, while family 5 has none
    // and so reads 7.
    repair->m_value = 7.0f;
    repair->m_repairRates[4] = 9.0f;
    ASSERT_NE(ship.getCommandData(5), nullptr);
    EXPECT_EQ(ship.getCommandData(5)->getCommandType(), 5);
    EXPECT_EQ(ship.getCommandData(15)->getCommandType(), 15);
    EXPECT_EQ(repair->getRepairRate(4), 9.0f);
    EXPECT_EQ(repair->getRepairRate(5), 7.0f) << "a family without a rate takes the default";
    // The constructor argument sets how many priorities the record holds, here 6, so family index
    // 2 is within range although nothing has been set for it.
    const AttackCommandStaticInfo attack(6);
    EXPECT_EQ(attack.getCommandType(), LCOMMAND_Attack);
    EXPECT_EQ(attack.m_priorities.size(), 6u);
    EXPECT_EQ(attack.GetAttackStyleForFamilyIndex(2), 1) << "the default style until the definition names one";
}

// The rate is maxhealth / seconds, plus maxhealth / regentime when the ship regenerates. Adding
// the regeneration makes the ship die in the stated time despite healing: 2000 / 10 + 2000 / 40 =
// 200 + 50 = 250 per second, of which 50 is healed back, leaving a net 200 and so 10 seconds.
TEST_F(LegacyShipStatics, DamageTimesAreStoredAsRatesFromTheHealthHeldWhenTheKeyIsSet)
{
    struct Case {
        const char* name;
        float maxhealth;
        float regentime;
        float seconds;
        float rate;
    };
    // Zero or negative seconds give a rate of 0, meaning no damage, instead of a division by zero
    // or a rate that heals. A regentime of zero or below leaves out the second term, so 2000 over
    // 10 seconds stays at 200.
    const Case cases[] = {
        {"no regeneration", 2000.0f, 0.0f, 10.0f, 200.0f},
        {"outpacing the regeneration", 2000.0f, 40.0f, 10.0f, 250.0f},
        {"a negative regeneration time adds nothing", 2000.0f, -5.0f, 10.0f, 200.0f},
        {"no time", 2000.0f, 40.0f, 0.0f, 0.0f},
        {"a negative time", 2000.0f, 40.0f, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShipStatic ship("Hgn_Frigate");
        // Health and regeneration time are set before the damage times, because the setters read
        // both at the moment of the call and keep only the result.
        ship.maxhealth = c.maxhealth;
        ship.regentime = c.regentime;
        ship.setNebulaDamageTime(c.seconds);
        ship.setDustCloudDamageTime(c.seconds);
        EXPECT_FLOAT_EQ(ship.nebulaDamageTime, c.rate);
        EXPECT_FLOAT_EQ(ship.dustCloudDamageTime, c.rate);
    }
    // The order of the keys matters: a time set before maxhealth reads the default health.
    ShipStatic early("Hgn_Early");
    // At this point the record still has its default health of 1000, so the stored rate is 1000 /
    // 10 = 100. Raising maxhealth to 5000 afterwards does not recompute it; a rate of 500 would
    // mean the setter had become lazy.
    early.setNebulaDamageTime(10.0f);
    early.maxhealth = 5000.0f;
    EXPECT_FLOAT_EQ(early.nebulaDamageTime, 1000.0f / 10.0f);
    EXPECT_FLOAT_EQ(early.dustCloudDamageTime, 1000000.0f) << "a key never named keeps its rate";
}

TEST_F(LegacyShipStatics, MaximumSpeedsAreStoredDividedByTheFormationsVelocityMultiplier)
{
    // Has to run before the tuning record is created below. With no record there is no multiplier
    // to divide by, and the speed is stored unchanged.
    EXPECT_EQ(ShipStatic::storedMaxSpeed(300.0f), 300.0f) << "no tuning record";
    {
        // The guard lives only to the end of this block, so fatal reports are expected from the
        // initialisation alone and not from the checks that follow.
        QvTest::FatalReportsExpected missingFile;
        ASSERT_TRUE(ITweak::initialize());
    }
    ASSERT_NE(ITweak::i(), nullptr);
    struct Case {
        float multiplier;
        float speed;
        float stored;
    };
    // Stored speed is speed / multiplier: 300 / 4 = 75 and 300 / 0.5 = 600. A multiplier of 0 is
    // treated as no multiplier and leaves 300, where dividing would give infinity.
    const Case cases[] = {{4.0f, 300.0f, 75.0f}, {0.5f, 300.0f, 600.0f}, {1.0f, 12.5f, 12.5f}, {0.0f, 300.0f, 300.0f}};
    for (const Case& c : cases) {
        // The multiplier is read on each call, so changing the live record is enough and no new
        // initialisation is needed between cases.
        ITweak::i()->Formation.VelocityMultiplier = c.multiplier;
        EXPECT_FLOAT_EQ(ShipStatic::storedMaxSpeed(c.speed), c.stored) << "multiplier " << c.multiplier;
    }
}

// A ship type whose hierarchy holds the named joints (each at the origin under Root).
struct TypeWithJoints {
    // The tree is declared before the ship, so it is already built when this body fills it and is
    // destroyed after the ship. Root is created first because the other joints name it as their
    // parent.
    explicit TypeWithJoints(const std::vector<std::string>& joints) : ship("Hgn_Target")
    {
        const HierarchyTransform rest{};
        tree.createChild("Root", nullptr, rest);
        for (const std::string& joint : joints)
            tree.createChild(joint.c_str(), "Root", rest);
        ship.hierarchy = &tree;
    }
    // The ship only borrows the tree, which is a member here and not a separate allocation.
    // Clearing the pointer before the members are destroyed keeps the ship's own destruction from
    // touching it.
    ~TypeWithJoints() { ship.hierarchy = nullptr; }
    HierarchyStatic tree;
    ShipStatic ship;
};

TEST_F(LegacyShipStatics, CaptureRepairAndSalvageNeedPointsOnTheModelOrTheTypeLosesThem)
{
    // A point counts only with all three of its joints: the point, its Heading and its Left. This
    // list therefore holds two capture points, one repair point and one salvage point. The repair
    // point has number 3 with none before it, so the search may not stop at the first gap.
    const std::vector<std::string> full = {"CapturePoint0", "CapturePoint0Heading", "CapturePoint0Left",
                                           "CapturePoint1", "CapturePoint1Heading", "CapturePoint1Left",
                                           "RepairPoint3", "RepairPoint3Heading", "RepairPoint3Left",
                                           "SalvagePoint0", "SalvagePoint0Heading", "SalvagePoint0Left"};
    struct Case {
        const char* name;
        std::vector<std::string> joints;
        size_t capture, repair, salvage;  // points kept; 0: the data is dropped
        // One expected message per kind, in the order capture, repair, salvage; null means no
        // particular message is looked for. The entries may be fragments, as the log matches
        // substrings.
        const char* traces[3];
    };
    // In the third case each kind is incomplete in its own way: capture lacks Left, repair lacks
    // Heading and salvage lacks both. In the last case point numbers run from 0 to 19, so
    // CapturePoint20 is ignored even with all its joints, while RepairPoint19 is the highest that
    // still counts.
    const Case cases[] = {
        {"every kind of point", full, 2, 1, 1, {nullptr, nullptr, nullptr}},
        {"no points at all",
         {},
         0,
         0,
         0,
         {"Hgn_Target is marked as captureable in the shiptuning but has no capture points!",
          "Hgn_Target is marked as repairable in the shiptuning but has no repair points!",
          "Hgn_Target is marked as salvageable in the shiptuning but has no salvage points!"}},
        {"points without their heading or left joint",
         {"CapturePoint0", "CapturePoint0Heading", "RepairPoint0", "RepairPoint0Left", "SalvagePoint0"},
         0,
         0,
         0,
         {"has no capture points!", "has no repair points!", "has no salvage points!"}},
        {"a point beyond the twentieth",
         {"CapturePoint20", "CapturePoint20Heading", "CapturePoint20Left", "RepairPoint19", "RepairPoint19Heading",
          "RepairPoint19Left"},
         0,
         1,
         0,
         {"has no capture points!", nullptr, "has no salvage points!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeWithJoints type(c.joints);
        // Having these three records is what marks the type as captureable, repairable and
        // salvageable. They are set by hand here and start without latch points, which
        // postStaticLoad then fills from the hierarchy.
        type.ship.captureData.reset(new CaptureStatic(1.0f, 2.0f));
        type.ship.repairData.reset(new RepairManagerStatic());
        type.ship.salvageData.reset(new SalvageManagerStatic());
        // Opened after the type is set up, so only reports made during postStaticLoad are counted.
        // It closes at the end of each pass, before the next case opens its own.
        ShipStaticReportLog reports;
        type.ship.postStaticLoad();
        // Read after the load, since postStaticLoad resets the pointer of each kind for which it
        // found no points. The shared base class lets one loop check all three.
        const LatchPointStatic* kept[] = {type.ship.captureData.get(), type.ship.repairData.get(),
                                          type.ship.salvageData.get()};
        const size_t expected[] = {c.capture, c.repair, c.salvage};
        for (int k = 0; k < 3; ++k) {
            if (expected[k] == 0) {
                EXPECT_EQ(kept[k], nullptr) << k;
            } else {
                ASSERT_NE(kept[k], nullptr) << k;
                EXPECT_EQ(kept[k]->m_latchPoints.size(), expected[k]) << k;
            }
            if (c.traces[k] != nullptr) {
                EXPECT_EQ(reports.count(c.traces[k]), 1u) << c.traces[k];
            }
        }
        // Each comparison adds 1 for a dropped kind, so the last case expects 1 + 0 + 1 = 2
        // messages. This catches what the loop above cannot: a warning about a kind whose points
        // were found.
        EXPECT_EQ(reports.count("in the shiptuning but has no"), (c.capture == 0) + (c.repair == 0) + (c.salvage == 0));
    }
    // A type that is not marked for any of them is not checked.
    TypeWithJoints unmarked({});
    ShipStaticReportLog reports;
    unmarked.ship.postStaticLoad();
    EXPECT_EQ(reports.count("in the shiptuning"), 0u);
}

TEST_F(LegacyShipStatics, SpawnRecordsKeepTheirCallOrderAndLoadTheTypesTheyName)
{
    ShipStatic ship("Hgn_Carrier");
    ShipStatic::spawnSalvage first;
    first.name = "Slv_Chunk";
    first.count = 2;
    first.percentage = 50.0f;
    // A copy with the same name and percentage, differing only in its count. That makes the two
    // records tell their order apart, 2 before 3, and shows that an equal name neither merges nor
    // replaces.
    ShipStatic::spawnSalvage second = first;
    second.count = 3;
    ship.addSalvageToSpawnWhenDying(first);
    ship.addSalvageToSpawnWhenDying(second);
    ShipStatic::spawnDustCloud cloud;
    cloud.name = "Haze";
    cloud.size = 400.0f;
    ship.addDustCloudToSpawnWhenDying(cloud);
    ASSERT_EQ(ship.salvageToSpawn.size(), 2u) << "two calls for one name give two records";
    EXPECT_EQ(ship.salvageToSpawn[0].count, 2u);
    EXPECT_EQ(ship.salvageToSpawn[1].count, 3u);
    ASSERT_EQ(ship.dustCloudsToSpawn.size(), 1u);
    EXPECT_EQ(ship.dustCloudsToSpawn[0].size, 400.0f);
    // Both names were defined in SetUp, so each look-up can give a record, and the kind checks
    // below show that the name was resolved under the right type.
    const EntStatic* salvage = staticGet(EntType::Salvage, "Slv_Chunk", false);
    const EntStatic* dust = staticGet(EntType::DustCloud, "Haze", false);
    ASSERT_NE(salvage, nullptr);
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(salvage->getEntType(), EntType::Salvage);
    EXPECT_EQ(dust->getEntType(), EntType::DustCloud);
}

TEST_F(LegacyShipStatics, RaceHashesDockingAndTheHoldAreTheSharedSteps)
{
    struct Race {
        const char* name;
        int32_t hash;
    };
    // The hash packs the first four characters, upper-cased, with the first in the highest byte:
    // "Hgn_" and "hgn_" both become 48 47 4E 5F. A name shorter than four characters gives 0. In
    // the last row the byte E9 must be taken as unsigned and left as it is, or sign extension
    // would spill into the bytes above it; only the t changes, from 74 to 54.
    const Race races[] = {
        {"Hgn_Scout", static_cast<int32_t>(0x48474E5Fu)},
        {"hgn_", static_cast<int32_t>(0x48474E5Fu)},
        {"Kus", 0},
        {"", 0},
        {"\xE9t\xE9_", static_cast<int32_t>(0xE954E95Fu)},
    };
    for (const Race& r : races)
        EXPECT_EQ(ShipStatic::GenerateRaceHash(r.name), r.hash) << r.name;
    struct Dock {
        const char* name;
        const char* first;
        const char* second;
        bool ignoreFirst, ignoreSecond;
        bool docks;
    };
    // The first pair differs in the case of its prefix, yet counts as one race because the hash
    // upper-cases it.
    const Dock docks[] = {
        {"same race", "Hgn_Scout", "HGN_Carrier", false, false, true},
        {"other race", "Hgn_Scout", "Vgr_Carrier", false, false, false},
        {"the first ignores race", "Hgn_Scout", "Vgr_Carrier", true, false, true},
        {"the second ignores race", "Hgn_Scout", "Vgr_Carrier", false, true, true},
    };
    for (const Dock& d : docks) {
        ShipStatic first(d.first), second(d.second);
        first.ignoreRaceWhenDocking = d.ignoreFirst;
        second.ignoreRaceWhenDocking = d.ignoreSecond;
        // Asked in both directions, because the answer has to be symmetric: one ship ignoring race
        // is enough, whichever of the two is asked.
        EXPECT_EQ(first.CanDockWith(&second), d.docks) << d.name;
        EXPECT_EQ(second.CanDockWith(&first), d.docks) << d.name;
    }
    ShipStatic lone("Hgn_Scout");
    EXPECT_FALSE(lone.CanDockWith(nullptr));
    auto* hold = new ShipHoldStatic();
    hold->m_parkingCapacity = 4;
    lone.setShipHoldStatic(hold);
    // Setting a hold also turns on shipHoldActive, which is off in a new type, so callers do not
    // have to set the flag themselves.
    EXPECT_TRUE(lone.shipHoldActive);
    EXPECT_EQ(lone.getShipHoldStatic(), hold) << "the type owns the hold from now on";
}

TEST_F(LegacyShipStatics, TheOtherStaticClassesKeepTheirParentsAndDefaults)
{
    // The parent checks are made at compile time, so a changed base class stops the build. The
    // negated ones matter as much: subsystems and resources are rigid bodies but must not gain the
    // mesh layer, and clouds, pebbles and point masses must not become rigid bodies.
    static_assert(std::is_base_of_v<EntWithMeshStatic, ShipStatic>);
    static_assert(std::is_base_of_v<EntWithMeshStatic, MissileStatic>);
    static_assert(std::is_base_of_v<EntWithMeshStatic, NebulaStatic>);
    static_assert(std::is_base_of_v<EntRigidBodyStatic, SubSystemStatic> &&
                  !std::is_base_of_v<EntWithMeshStatic, SubSystemStatic>);
    static_assert(std::is_base_of_v<EntRigidBodyStatic, ResourceStatic> &&
                  !std::is_base_of_v<EntWithMeshStatic, ResourceStatic>);
    static_assert(std::is_base_of_v<ResourceStatic, AsteroidStatic> && std::is_base_of_v<ResourceStatic, SalvageStatic>);
    static_assert(!std::is_base_of_v<EntRigidBodyStatic, DustCloudStatic> &&
                  !std::is_base_of_v<EntRigidBodyStatic, CloudStatic> &&
                  !std::is_base_of_v<EntRigidBodyStatic, PebbleStatic> &&
                  !std::is_base_of_v<EntRigidBodyStatic, EntPointMassStatic>);

    const PebbleStatic pebble("Pebble_0");
    EXPECT_EQ(pebble.pixelSize, 2.0f);
    EXPECT_EQ(pebble.SMFadeDistance, 50000.0f);
    EXPECT_FLOAT_EQ(pebble.SMFadeMinAlpha, 0.1f);
    EXPECT_EQ(pebble.SMPixelSize, 2.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pebble.pixelColour[i], 1.0f) << "a pebble's own colour is opaque white";
        // PebbleStatic declares its own pixelColour, which hides the one inherited from EntStatic.
        // The cast reaches the hidden field and shows that the two hold different values, 1 and 0.
        EXPECT_EQ(static_cast<const EntStatic&>(pebble).pixelColour[i], 0.0f) << "the dot colour stays apart";
    }

    // A resource's and a ship's pixelColour are one field: the dot colour every record has.
    AsteroidStatic rock("Rock_A");
    // Written through the derived class and read back through the base. If AsteroidStatic gained a
    // field of the same name, as the pebble has, the base would still read 0.
    rock.pixelColour[0] = 0.5f;
    EXPECT_EQ(static_cast<EntStatic&>(rock).pixelColour[0], 0.5f);
    EXPECT_EQ(rock.pixelSize, 0.0f);
    EXPECT_EQ(rock.resourceValue, 0u);
    EXPECT_EQ(rock.linearFriction, 0.5f);
    EXPECT_EQ(rock.angularFriction, 0.5f);
    EXPECT_EQ(SalvageStatic("Slv").salvageSpeedFraction, 1.0f);

    const DustCloudStatic dust("Haze");
    EXPECT_EQ(dust.damageMultiplier, 1.0f);
    EXPECT_TRUE(dust.chargeable);
    EXPECT_EQ(NebulaStatic("Veil").damageMultiplier, 1.0f);

    const SubSystemStatic sub("Hgn_Engine");
    EXPECT_FALSE(sub.isResearch);
    EXPECT_TRUE(sub.visible);
    EXPECT_FALSE(sub.innate);
    EXPECT_EQ(sub.timeToBuild, 1);
    EXPECT_EQ(sub.costToBuild, 1);
    EXPECT_EQ(sub.inactiveTimeAfterDamage, 1.0f);
    EXPECT_FLOAT_EQ(sub.activateHealthPercentage, 0.2f);
    EXPECT_EQ(sub.typeString, "Empty");
    EXPECT_EQ(sub.getEntType(), EntType::SubSystem);

    const MissileStatic missile("Hgn_Torpedo");
    EXPECT_FLOAT_EQ(missile.lifeTime, 1.2f);
    EXPECT_EQ(missile.detectionDistance, 4000.0f);
    EXPECT_FLOAT_EQ(missile.launchTime, 0.4f);
    EXPECT_FLOAT_EQ(missile.clusterAngle, 0.3926991f);
    EXPECT_EQ(missile.trackingSpeedMultiplier, 5.0f);
    // The field holds a cosine, not an angle, so 0 stands for 90 degrees and not for straight
    // ahead. The compare is exact, and a cosine computed from a rounded half pi would normally
    // leave a tiny non-zero rest.
    EXPECT_EQ(missile.accelerationAngle, 0.0f) << "the cosine of 90 degrees";
    EXPECT_EQ(EntPointMassStatic(EntType::Waypoint, "Mark").mass, 10.0f);

    // Weapons are obtained by name from Register instead of being constructed, and the test does
    // not delete the record it gets.
    WeaponStatic* gun = WeaponStatic::Register("Hgn_Gun");
    EXPECT_EQ(gun->m_weaponType, 0);
    EXPECT_TRUE(gun->accuracy.empty());
    EXPECT_EQ(gun->recoilDistance, 0.0f);
    EXPECT_EQ(gun->offsetFireTime, 0.0f);
}

TEST_F(LegacyShipStatics, TheRegistryMakesEachKindAsItsOwnStaticClass)
{
    struct Case {
        EntType type;
        // The lambdas capture nothing, so they convert to plain function pointers. The
        // dynamic_cast tests the class the object was really created as; a registry that made a
        // plain base record with the right type tag would pass the getEntType check but fail this
        // one.
        bool (*isOwnClass)(EntStatic*);
    };
    const Case cases[] = {
        {EntType::Ship, [](EntStatic* r) { return dynamic_cast<ShipStatic*>(r) != nullptr; }},
        {EntType::SubSystem, [](EntStatic* r) { return dynamic_cast<SubSystemStatic*>(r) != nullptr; }},
        {EntType::Asteroid, [](EntStatic* r) { return dynamic_cast<AsteroidStatic*>(r) != nullptr; }},
        {EntType::Salvage, [](EntStatic* r) { return dynamic_cast<SalvageStatic*>(r) != nullptr; }},
        {EntType::DustCloud, [](EntStatic* r) { return dynamic_cast<DustCloudStatic*>(r) != nullptr; }},
        {EntType::Missile, [](EntStatic* r) { return dynamic_cast<MissileStatic*>(r) != nullptr; }},
        {EntType::Nebula, [](EntStatic* r) { return dynamic_cast<NebulaStatic*>(r) != nullptr; }},
        {EntType::Pebble, [](EntStatic* r) { return dynamic_cast<PebbleStatic*>(r) != nullptr; }},
        {EntType::Cloud, [](EntStatic* r) { return dynamic_cast<CloudStatic*>(r) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EntTypePath[toIndex(c.type)]);
        EntStatic* record = staticGet(c.type, "Kind", false);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(c.isOwnClass(record));
        EXPECT_EQ(record->getEntType(), c.type);
        // Pointers to a record are kept by others, so a reload has to fill the existing object and
        // not replace it.
        EXPECT_EQ(staticGet(c.type, "Kind", true), record) << "a reload refills the same record";
    }
}

// A ship type's id finds its loaded record (the group and player libraries, statistics and fleet
// files ask by id) until the record goes; a type loaded again under the name takes the entry over.
TEST_F(LegacyShipStatics, ATypeIdFindsItsLoadedRecordUntilTheRecordGoes)
{
    // Remembers whether the id table was already running, so the test shuts down only what it
    // started itself.
    const bool started = Qv2Identify::Started();
    if (!started) {
        ASSERT_TRUE(Qv2Identify::Initialize());
    }
    EntStatic* scout = staticGet(EntType::Ship, "HGN_SCOUT", false);
    ASSERT_NE(scout, nullptr);
    const uint32_t id = Qv2Identify::GetEntStaticId("Hgn_Scout");
    EXPECT_EQ(Qv2Identify::GetStatic(id), scout) << "the name is found whatever its case";
    EXPECT_EQ(static_cast<ShipStatic*>(scout)->identifier, id);
    EXPECT_EQ(Qv2Identify::GetStatic(Qv2Identify::GetEntStaticId("KIND")), staticGet(EntType::Ship, "KIND", false));
    // From here on scout points to a destroyed record and must not be used; only the id, a plain
    // number, carries over. The id itself stays known, but it now leads to null.
    staticClose();
    EXPECT_EQ(Qv2Identify::GetStatic(id), nullptr) << "a closed record is not handed out";
    EntStatic* again = staticGet(EntType::Ship, "HGN_SCOUT", false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Qv2Identify::GetStatic(id), again);
    // The records are closed while the id table is still running, ahead of the shutdown below.
    // TearDown closes the registry again, so staticClose has to cope with an empty one.
    staticClose();
    if (!started)
        Qv2Identify::Shutdown();
}

TEST_F(LegacyShipStatics, AReloadEmptiesTheListsTheDefinitionAppendsToAndKeepsTheRecord)
{
    ShipStatic* first = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Hgn_Scout", false));
    ASSERT_NE(first, nullptr);
    // These entries stand for what an earlier load appended. The fixture's definition adds none,
    // so the lists can only be empty after the reload if it cleared them first; without that, each
    // reload would add the same entries once more.
    first->upLOD.push_back(100.0f);
    first->downLOD.push_back(90.0f);
    first->hardPoints.emplace_back(new HardPointStatic());
    first->SquadronSize = 5;
    // The other spelling of the name also shows that a reload finds the record whatever the case,
    // instead of making a second one.
    ShipStatic* again = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "HGN_SCOUT", true));
    EXPECT_EQ(again, first);
    EXPECT_TRUE(first->upLOD.empty());
    EXPECT_TRUE(first->downLOD.empty());
    EXPECT_TRUE(first->hardPoints.empty());
    EXPECT_EQ(first->SquadronSize, 5u) << "a key's value stays until the definition sets it again";
}

// The texture look-ups the loads below ask the renderer for, and a stand-in texture per file.
std::vector<std::string> gIconLookups;
// Logs each request as the path, then the three options as digits run together, then the fallback
// name, so one string compare covers every argument. "110 def" is mipmaps 1, filter 1, compress 0
// and the fallback "def".
Texture* LookUpIcon(const std::string& file, int32_t mipmaps, int32_t filter, int32_t compress, const char* fallback)
{
    gIconLookups.push_back(file + " " + std::to_string(mipmaps) + std::to_string(filter) + std::to_string(compress) +
                           " " + fallback);
    // The result is only an address to be tested against null and must never be read as a Texture.
    // Taking the list's size modulo 4 gives successive look-ups different addresses: the first
    // returns element 1, the second element 2.
    static char textures[4];
    return reinterpret_cast<Texture*>(&textures[gIconLookups.size() % 4]);
}

// A type with an icon file in its folder gets that file's texture (the narrow window's icon), one
// without gets none; every load looks again, so an icon removed since the last load is dropped.
TEST_F(LegacyShipStatics, EachLoadLooksUpTheBuildIconFileInTheTypesFolder)
{
    // The hook is global and stays in place until it is reset at the end of the test. The log is a
    // global as well, so it is cleared before counting starts.
    SimHooks::drawing().findTexture = &LookUpIcon;
    gIconLookups.clear();
    m_definitions.file("Ship/HGN_SCOUT/buildIcon_800.tga", "icon");
    m_definitions.file("Ship/KIND/buildIcon_1024.tga", "only the wide window's icon");
    struct Case {
        const char* name;
        bool reload;
        const char* path;
        size_t lookups;
    };
    // The lookups column is a running total, not a count per load. KIND leaves it at 1 because its
    // folder holds only the other icon size, and the reload of HGN_SCOUT brings it to 2.
    const Case cases[] = {
        {"HGN_SCOUT", false, "data:Ship\\HGN_SCOUT\\buildIcon_800.tga", 1},
        {"KIND", false, "", 1},
        {"HGN_SCOUT", true, "data:Ship\\HGN_SCOUT\\buildIcon_800.tga", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.reload ? " reloaded" : ""));
        auto* record = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, c.name, c.reload));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->buildIconPath, c.path);
        // Path and texture go together: both are set or both are empty.
        EXPECT_EQ(record->buildIcon != nullptr, c.path[0] != '\0');
        ASSERT_EQ(gIconLookups.size(), c.lookups) << "a type without the file asks for no texture";
        // Also holds after KIND, where the last entry is still the one from HGN_SCOUT, since no
        // request was added.
        EXPECT_EQ(gIconLookups.back(), std::string("data:Ship\\HGN_SCOUT\\buildIcon_800.tga 110 def"));
    }
    // With the file gone, the reload has to clear both the texture and the path left by the
    // previous load. The total stays at 2, so the file is checked for before the renderer is
    // asked.
    std::remove((m_definitions.dir() / "Ship/HGN_SCOUT/buildIcon_800.tga").c_str());
    auto* scout = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "HGN_SCOUT", true));
    ASSERT_NE(scout, nullptr);
    EXPECT_EQ(scout->buildIcon, nullptr) << "the last load's texture is not kept";
    EXPECT_EQ(scout->buildIconPath, "");
    EXPECT_EQ(gIconLookups.size(), 2u);
    SimHooks::drawing() = SimHooks::Drawing();
}

}  // namespace
