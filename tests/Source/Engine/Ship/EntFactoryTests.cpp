// The object factory and the ship substitutions; the ship type's record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/VisualKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

using SimKit::World;

// A data folder with a substitution file.
class Substitutions {
public:
    // The release comes last, once the script is written and the "data" alias points at it, so the
    // next instance() call starts from this script and not from rows held by an earlier test.
    explicit Substitutions(const std::string& script)
    {
        QvTest::WriteFile(m_dir / "scripts/EntSubstitutionList.lua", script);
        SimKit::aliasFolder("data", m_dir.Path());
        EntSubstitutionList::release();
    }
    // Runs before m_dir is destroyed. Releasing the list first and then removing the alias keeps
    // later tests from seeing these rows or an alias to a folder that is gone.
    ~Substitutions()
    {
        EntSubstitutionList::release();
        SimKit::removeAliasFolder("data", m_dir.Path());
    }

private:
    // Holds the script on disk for as long as the alias stands; as a member it goes only after the
    // destructor body has removed that alias.
    QvTest::TempDir m_dir;
};

// A row number is the entry's position among the table entries, from 0. The string 'a note' takes
// no number: kpr_a is row 0, the 32 fillers are rows 1 to 32 and ROW33 is row 33. Counting the
// note would make it 34.
TEST(EntSubstitutionListTest, RowsAreCountedOverTableEntriesOnly)
{
    std::string script = "SubstitutionData = {\n  { entName = 'kpr_a', subEntName = 'Kpr_B' },\n  'a note',\n";
    for (int i = 1; i < 33; ++i)
        script += "  { entName = 'filler" + std::to_string(i) + "', subEntName = 'x' },\n";
    script += "  { entName = 'ROW33', subEntName = 'row33_sub' },\n}\n";
    Substitutions data(script);
    EntSubstitutionDefinition out;
    ASSERT_TRUE(EntSubstitutionList::instance()->getSubstitution("KPR_a", out));
    // The lookup ignores case and the answer comes back in capitals: asking for "KPR_a" matches
    // 'kpr_a' and turns 'Kpr_B' into "KPR_B".
    EXPECT_EQ(out.name, "KPR_B");
    EXPECT_EQ(out.row, 0);
    ASSERT_TRUE(EntSubstitutionList::instance()->getSubstitution("row33", out));
    EXPECT_EQ(out.row, 33);
    // The reverse lookup goes from the substitute back to the entity it replaces, with the same
    // handling of case.
    ASSERT_TRUE(EntSubstitutionList::instance()->getReverseSubstitution("kpr_b", out));
    EXPECT_EQ(out.name, "KPR_A");
    // The result is filled with a marker first, to show that a failed lookup returns false and
    // leaves the caller's name as it was.
    out = {"unchanged", 7};
    EXPECT_FALSE(EntSubstitutionList::instance()->getSubstitution("nothing", out));
    EXPECT_EQ(out.name, "unchanged");
}

TEST(EntSubstitutionListTest, AMissingOrBrokenFileMeansNoSubstitutions)
{
    // The second script breaks off inside its table and the third gives a number where the table
    // belongs. In either case the lookup reports no match instead of failing.
    for (const char* script : {"", "SubstitutionData = {", "SubstitutionData = 3"}) {
        Substitutions data(script);
        EntSubstitutionDefinition out;
        EXPECT_FALSE(EntSubstitutionList::instance()->getSubstitution("kpr_a", out)) << script;
    }
}

// Fixture for the tests that need a running world. The view is a base class, so it is set up
// before the world member and outlives it; the records are then made in the constructor body, when
// both exist.
class FactoryTest : public ::testing::Test, private SimKit::WithView {
protected:
    FactoryTest()
    {
        // The default batch formation, as its file gives it, before the types that name it.
        StrikeGroupFormationManager::getInstance()->addFormation("Batch_delta");
        SimKit::plainRecord(EntType::Ship, "KPR_A");
        SimKit::plainRecord(EntType::Ship, "KPR_B");
    }
    World world;
};

// A substitution applies only when the owning player's flag word has the bit numbered row % 32.
// Row 0 uses bit 0 (mask 1), and row 33 uses 33 % 32 = 1 (mask 2), so rows 32 apart share a bit.
TEST_F(FactoryTest, TheSubstitutionBitIsTheRowModulo32)
{
    std::string script = "SubstitutionData = {\n  { entName = 'kpr_a', subEntName = 'kpr_b' },\n";
    for (int i = 1; i < 33; ++i)
        script += "  { entName = 'filler" + std::to_string(i) + "', subEntName = 'x' },\n";
    script += "  { entName = 'KPR_C', subEntName = 'kpr_b' },\n}\n";
    Substitutions data(script);
    // KPR_C needs a record of its own because the case with flags 1 leaves its bit clear and
    // builds it unsubstituted.
    SimKit::plainRecord(EntType::Ship, "KPR_C");
    struct Case {
        const char* type;
        uint32_t flags;
        const char* built;
    };
    // With flags 1 kpr_a becomes KPR_B, and with flags 2 it stays KPR_A; kpr_c behaves the other
    // way round. The last case sets all 32 bits, yet kpr_b is built as itself because no row
    // replaces it.
    const Case cases[] = {{"kpr_a", 1, "KPR_B"}, {"KPR_A", 1, "KPR_B"}, {"Kpr_A", 2, "KPR_A"},
                          {"kpr_c", 2, "KPR_B"}, {"kpr_c", 1, "KPR_C"}, {"kpr_b", 0xFFFFFFFF, "KPR_B"}};
    for (const Case& c : cases) {
        // The flags belong to player 0, for whom the ship is built, and are set before each
        // creation because they decide which type it uses.
        universe->getPlayer(0)->m_subFlags = c.flags;
        Ship* ship = EntFactory::instance()->createShip(c.type, 0);
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->getStatic()->name, c.built) << c.type << " flags " << c.flags;
        EXPECT_TRUE(ship->isSleeping()) << "filed asleep";
        EXPECT_TRUE(universe->getSleepingEntsOfType(EntType::Ship).has(ship));
    }
}

// Creation that cannot succeed returns null, whether the player index is absent, the ship type is
// unknown or a subsystem has no parent object.
TEST_F(FactoryTest, AbsentPlayersAndUnknownTypesGetNothing)
{
    EXPECT_EQ(EntFactory::instance()->createShip("KPR_A", 9), nullptr);
    EXPECT_EQ(EntFactory::instance()->createSquadron("s", "KPR_A", 9, 0), nullptr) << "no squadron round no ship";
    // Counted just before the unknown type is tried, so a squadron left registered after its ship
    // failed to build would show up below.
    const size_t squadrons = universe->getSquadronIDMap().size();
    {
        // The unknown type raises a fatal report, which is expected only within this block.
        // Diagnostics must also be listening before the call to catch the message.
        QvTest::FatalReportsExpected expected;
        SimKit::Diagnostics diagnostics;
        EXPECT_EQ(EntFactory::instance()->createSquadron("s", "NOSUCH", 0, 0), nullptr);
        EXPECT_TRUE(diagnostics.contains("Error: Universe::createSquadron: could not find ship type (NOSUCH)"));
    }
    EXPECT_EQ(universe->getSquadronIDMap().size(), squadrons);
    EXPECT_EQ(EntFactory::instance()->createMissile("m", vector3::zero, matrix3::ident, 9), nullptr);
    EXPECT_EQ(EntFactory::instance()->createSubSystem("s", nullptr), nullptr);
}

TEST_F(FactoryTest, ASquadronJoinsTheUniverseAndItsPlayer)
{
    // Has to exist before the squadron is created, since it is the calls made during creation that
    // are checked.
    SimKit::CallRecorder recorder;
    Squadron* squadron = EntFactory::instance()->createSquadron("alpha", "KPR_A", 1, 99);
    ASSERT_NE(squadron, nullptr);
    EXPECT_NE(squadron->m_id, 0u);
    EXPECT_EQ(universe->findSquadron(squadron->m_id), squadron);
    EXPECT_EQ(squadron->m_name, "alpha");
    // The link runs both ways: the squadron knows its lead ship and that ship points back to the
    // squadron.
    EXPECT_EQ(squadron->getLeadShip()->getSquadron(), squadron);
    EXPECT_EQ(recorder.idsOf("Player::addSquadron"), std::vector<uint32_t>{1});
    // Order matters here: the squadron is added to the player first and the upgrades follow.
    // Comparing the positions of the two recorded calls fails if they are swapped.
    EXPECT_LT(recorder.indexOf("Player::addSquadron"), recorder.indexOf("ResearchManager::ApplyAllUpgradesToShip"))
        << "then the player's research upgrades the new ship";
    EXPECT_EQ(recorder.count("ResearchManager::ApplyAllUpgradesToShip"), 1u);
}

// A count of 0 means the type's own buildBatch, and a buildBatch of 0 still yields one squadron. A
// count above 0 overrides it: buildBatch 3 with count 1 gives one, and buildBatch 1 with count 2
// gives two. A strike group is formed only when more than one squadron results.
TEST_F(FactoryTest, BatchesUseTheBuildBatchAndFormAStrikeGroup)
{
    struct Case {
        int32_t buildBatch;
        uint32_t count;
        size_t squadrons;
        bool strikeGroup;
    };
    const Case cases[] = {{0, 0, 1, false}, {3, 0, 3, true}, {3, 1, 1, false}, {1, 2, 2, true}};
    for (const Case& c : cases) {
        auto* type = static_cast<ShipStatic*>(staticGet(EntType::Ship, "KPR_A", false));
        // Changes the shared record in place, so each case must set the value again before it
        // builds.
        type->buildBatch = c.buildBatch;
        ASSERT_GE(type->batchFormation, 0) << "the default batch formation is Batch_delta";
        // A fresh list for each case, so that its size is the number of squadrons from this one
        // call.
        SquadronList out;
        SimKit::CallRecorder recorder;
        EntFactory::instance()->createBatchSquadron("batch", "KPR_A", 0, c.count, out);
        EXPECT_EQ(out.size(), c.squadrons) << c.buildBatch << " / " << c.count;
        EXPECT_EQ(out[0]->m_strikeGroup != nullptr, c.strikeGroup);
        if (c.strikeGroup) {
            EXPECT_NE(out[0]->m_strikeGroup, nullptr);
            // The squadrons of a batch share one group object; separate groups for the first two
            // would fail here.
            EXPECT_EQ(out[0]->m_strikeGroup, out[1]->m_strikeGroup);
        }
    }
    // A type without a batch formation forms none.
    auto* type = static_cast<ShipStatic*>(staticGet(EntType::Ship, "KPR_A", false));
    // An index of -1 stands for no formation. The three squadrons are still built, but they stay
    // ungrouped although there is more than one.
    type->batchFormation = -1;
    SquadronList out;
    SimKit::CallRecorder recorder;
    EntFactory::instance()->createBatchSquadron("batch", "KPR_A", 0, 3, out);
    EXPECT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0]->m_strikeGroup, nullptr);
}

// The kind of entity decides its visual companion: ships and weapon fire have their own classes,
// asteroids and nebulae use the general model visual, and volumes, formations and waypoints have
// none.
TEST_F(FactoryTest, VisualCompanionsByKind)
{
    struct Case {
        EntType type;
        const char* vis;  // null: none
    };
    const Case cases[] = {{EntType::Ship, "ShipVis"},          {EntType::WeaponFire, "WeaponFireVis"},
                          {EntType::Asteroid, "RenderModelVis"}, {EntType::Nebula, "RenderModelVis"},
                          {EntType::Volume, nullptr},            {EntType::Formation, nullptr},
                          {EntType::Waypoint, nullptr}};
    for (const Case& c : cases) {
        Ent* ent = SimKit::spawnOfType(c.type, vector3::zero);
        ASSERT_NE(ent, nullptr);
        EntVis* vis = ent->getEntVis();
        if (c.vis == nullptr) {
            EXPECT_EQ(vis, nullptr) << entTypeName(c.type);
            continue;
        }
        ASSERT_NE(vis, nullptr) << entTypeName(c.type);
        // The class is checked by dynamic_cast. The RenderModelVis branch also rules out ShipVis,
        // so an asteroid or nebula given a ship's visual does not pass.
        const bool right = (std::string(c.vis) == "ShipVis" && dynamic_cast<ShipVis*>(vis) != nullptr) ||
                           (std::string(c.vis) == "WeaponFireVis" && dynamic_cast<WeaponFireVis*>(vis) != nullptr) ||
                           (std::string(c.vis) == "RenderModelVis" && dynamic_cast<RenderModelVis*>(vis) != nullptr &&
                            dynamic_cast<ShipVis*>(vis) == nullptr);
        EXPECT_TRUE(right) << entTypeName(c.type);
    }
    // With nothing to show, the visuals hook returns null, so callers must be ready for an entity
    // without a companion.
    EXPECT_EQ(SimHooks::visuals().create(nullptr, nullptr), nullptr);
}

// This createMissile overload takes a player index and no launcher or target. It files the missile
// as sleeping, whereas a waypoint goes straight to the awake list.
TEST_F(FactoryTest, MissilesAndFieldsAreFiledAndPlaced)
{
    SimKit::plainRecord(EntType::Missile, "kit_missile");
    // Listens from before the creation, because the trail is announced while the missile is being
    // made; exactly one is expected, under the missile's own ID.
    SimKit::VisualListener heard;
    Missile* missile = EntFactory::instance()->createMissile("kit_missile", vector3(1, 2, 3), matrix3::ident, 1);
    ASSERT_NE(missile, nullptr);
    EXPECT_TRUE(missile->createdWithoutTarget());
    EXPECT_EQ(missile->getPosition(), vector3(1, 2, 3));
    EXPECT_TRUE(universe->getSleepingEntsOfType(EntType::Missile).has(missile));
    EXPECT_EQ(heard.missileTrails(), std::vector<uint32_t>{missile->getID()});
    Waypoint* waypoint = EntFactory::instance()->createWayPoint(vector3(4, 5, 6));
    ASSERT_NE(waypoint, nullptr);
    EXPECT_EQ(waypoint->getPosition(), vector3(4, 5, 6));
    EXPECT_TRUE(universe->getAwakeEntsOfType(EntType::Waypoint).has(waypoint));
}

// Missiles that weapons fire and the three kinds of weapon fire: placed where they start, owned by
// the firing object's player; the fire filed awake, the missile left to its caller.
TEST_F(FactoryTest, WeaponFireIsPlacedOwnedAndFiledAwake)
{
    SimKit::plainRecord(EntType::Missile, "kit_missile");
    Ship* shooter = EntFactory::instance()->createShip("KPR_A", 1);
    ASSERT_NE(shooter, nullptr);
    // The target belongs to player 0 and the shooter to player 1, so an owner taken from the wrong
    // ship would show in the player index checks.
    Ship* aimedAt = EntFactory::instance()->createShip("KPR_A", 0);
    WeaponTargetInfo target;
    target.reset(aimedAt, vector3::zero, vector3::zero, vector3(0, 0, 500));
    // Rows side, up, forward: facing +x.
    const matrix3 turned(0, 0, -1, 0, 1, 0, 1, 0, 0);

    SimKit::CallRecorder recorder;
    SimKit::VisualListener heard;
    // Sleeping and awake missiles are added together, so the later comparison catches the new
    // missile being filed in either list.
    const size_t missilesBefore = universe->getSleepingEntsOfType(EntType::Missile).count() +
                                  universe->getAwakeEntsOfType(EntType::Missile).count();
    // The overload for missiles fired by a weapon: it takes the launcher, the tactic, the target
    // and the owning player, and hands back a missile that is in neither list.
    Missile* missile = EntFactory::instance()->createMissile("kit_missile", vector3(7, 8, 9), turned, shooter, 2,
                                                             nullptr, target, universe->getPlayer(1));
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->getPosition(), vector3(7, 8, 9));
    EXPECT_EQ(missile->getLauncher().getEntPtr(), shooter);
    EXPECT_EQ(missile->getTactic(), 2) << "the launcher's tactic";
    EXPECT_EQ(missile->getPlayerIndex(), 1);
    EXPECT_FALSE(missile->createdWithoutTarget());
    EXPECT_EQ(missile->getTarget().m_entID.getEntPtr(), aimedAt);
    EXPECT_EQ(heard.missileTrails(), std::vector<uint32_t>{missile->getID()});
    EXPECT_EQ(universe->getSleepingEntsOfType(EntType::Missile).count() +
                  universe->getAwakeEntsOfType(EntType::Missile).count(),
              missilesBefore)
        << "the caller files it";
    // A zero target names no object, so the missile counts as created without a target even though
    // it has a launcher.
    Missile* blind = EntFactory::instance()->createMissile("kit_missile", vector3::zero, matrix3::ident, shooter, 0,
                                                           nullptr, WeaponTargetInfo::zero, universe->getPlayer(1));
    EXPECT_TRUE(blind->createdWithoutTarget()) << "no target object";
    // Nothing in the universe's lists holds these two missiles, so the test still owns them and
    // must delete them itself.
    delete missile;
    delete blind;

    SimKit::plainRecord(EntType::WeaponFire, "kit_fire");
    struct Case {
        const char* kind;
        int32_t fireType;
    };
    // Each kind has its own factory method but the same expected results. The sphere burst takes
    // no target, only a place and an orientation.
    for (const Case& c : {Case{"bullet", WFT_Bullet}, Case{"instant hit", WFT_InstantHit}, Case{"burst", WFT_SphereBurst}}) {
        WeaponFire* fire = nullptr;
        if (c.fireType == WFT_Bullet)
            fire = EntFactory::instance()->createBullet("kit_fire", shooter, target, vector3(1, 1, 1), turned);
        else if (c.fireType == WFT_InstantHit)
            fire = EntFactory::instance()->createInstantHit("kit_fire", shooter, target, vector3(1, 1, 1), turned);
        else
            fire = EntFactory::instance()->createSphereBurst("kit_fire", shooter, vector3(1, 1, 1), turned);
        ASSERT_NE(fire, nullptr) << c.kind;
        EXPECT_EQ(fire->m_type, c.fireType) << c.kind;
        // No player is passed to these methods; the index 1 comes from the shooter.
        EXPECT_EQ(fire->m_playerIndex, 1) << c.kind;
        EXPECT_EQ(fire->getPosition(), vector3(1, 1, 1)) << c.kind;
        // Row 2 is the forward axis, (1, 0, 0) in the turned matrix. The orientation passes
        // through a quaternion and picks up rounding error, hence a tolerance instead of an exact
        // comparison.
        EXPECT_LT((fire->getCoordSys().GetRow(2) - vector3(1, 0, 0)).length(), 1e-5f) << c.kind << " (through a quaternion)";
        EXPECT_TRUE(universe->getAwakeEntsOfType(EntType::WeaponFire).has(fire)) << c.kind;
        EXPECT_NE(dynamic_cast<WeaponFireVis*>(fire->getEntVis()), nullptr) << c.kind;
    }
    // Fire of no player's object belongs to no player.
    WeaponFire* stray = EntFactory::instance()->createBullet("kit_fire", nullptr, WeaponTargetInfo::zero, vector3::zero,
                                                             matrix3::ident);
    ASSERT_NE(stray, nullptr);
    // The index is -1 and not 0, since 0 is a real player.
    EXPECT_EQ(stray->m_playerIndex, -1);
}

// The ship type's record ----------------------------------------------------------------------

TEST(ShipStaticTest, RaceHashes)
{
    struct Case {
        const char* name;
        int32_t hash;
    };
    // The hash packs the first four characters, in capitals, one per byte with the first in the
    // highest: T, E, S, T are 0x54, 0x45, 0x53, 0x54, giving 0x54455354. Later characters do not
    // count, and a name with fewer than four, such as "abc", gives 0.
    const Case cases[] = {{"TESTFIGHTER", 0x54455354}, {"test", 0x54455354}, {"TeSt_x", 0x54455354},
                          {"abc", 0},                  {"", 0},               {"Kpr_Mover", 0x4B50525F}};
    for (const Case& c : cases)
        EXPECT_EQ(ShipStatic::GenerateRaceHash(c.name), c.hash) << c.name;
}

TEST_F(FactoryTest, RecordsStartWithTheirDefaultsAndRefillInPlace)
{
    // The fixture's plain definition leaves these fields alone, so the values read here are the
    // ones a new record starts with.
    auto* type = static_cast<ShipStatic*>(staticGet(EntType::Ship, "KPR_A", false));
    EXPECT_EQ(type->controllerType, "Fighter");
    EXPECT_EQ(type->formationSpacing, 100.0f);
    EXPECT_EQ(type->visualRange, 15000.0f);
    EXPECT_EQ(type->retaliationRange, 4000.0f);
    EXPECT_EQ(type->buildBatch, 1);
    EXPECT_EQ(type->defaultTactics, 0x201u);
    EXPECT_EQ(type->nebulaDamageTime, 1000000.0f);
    EXPECT_EQ(type->radiusDamageEvadeMod, 1.1f);
    EXPECT_EQ(type->raceHash, ShipStatic::GenerateRaceHash("KPR_A"));
    EXPECT_EQ(type->tacticsMults[FIRERATE][2], 1.0f);
    // Stop (12), Scuttle (24), Steering, Targeting, Sensors and Lights (26 to 29).
    const bool expected[33] = {false, false, false, false, false, false, false, false, false, false, false,
                               false, true,  false, false, false, false, false, false, false, false, false,
                               false, false, true,  false, true,  true,  true,  true,  false, false, false};
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(type->abilities[i], expected[i]) << i;
    // The record holds the formation as an index, and the lookup by name ignores case:
    // "batch_DELTA" finds the "Batch_delta" that the fixture registered.
    EXPECT_EQ(type->batchFormation,
              StrikeGroupFormationManager::getInstance()->getSGFormationByName("batch_DELTA"));
    // Stands in for data from an earlier load. If a reload did not clear the list, old bindings
    // would remain beside those of the new definition.
    type->weaponInfo.gunBindings.push_back(GunBinding{});
    type->visualRange = 5.0f;
    // A reload runs the definition into the same record (the kit's model-less definition may
    // fail to load again; the record stays the registry's either way).
    staticGet(EntType::Ship, "KPR_A", true);
    // The address must not change, because pointers to the record, like the one held here, are
    // expected to survive a reload.
    EXPECT_EQ(staticGet(EntType::Ship, "KPR_A", false), type) << "a reload refills the record in place";
    EXPECT_TRUE(type->weaponInfo.gunBindings.empty()) << "the last load's gun bindings are gone";
}

TEST_F(FactoryTest, DockingByRaceAndLayoutFromTheStrikeGroupRadius)
{
    // KPR_A and kpr_other share the race hash 0x4B50525F, as case is ignored; VGR_X starts with
    // other letters and hashes differently.
    auto* a = static_cast<ShipStatic*>(staticGet(EntType::Ship, "KPR_A", false));
    auto* other = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "kpr_other"));
    auto* alien = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "VGR_X"));
    EXPECT_TRUE(a->CanDockWith(other)) << "same first four characters";
    EXPECT_FALSE(a->CanDockWith(alien));
    // The flag is set on the type being docked with, not on the one asking, and that is enough to
    // allow the pairing.
    alien->ignoreRaceWhenDocking = true;
    EXPECT_TRUE(a->CanDockWith(alien));
    // The radius has to be set before postStaticLoad, which derives the layout box from it: 300 on
    // each axis, with useLayoutBounds switched on.
    a->strikeGroupRadius = 300.0f;
    a->postStaticLoad();
    EXPECT_TRUE(a->useLayoutBounds);
    EXPECT_EQ(a->layoutBoundX, 300.0f);
    EXPECT_EQ(a->layoutBoundY, 300.0f);
    EXPECT_EQ(a->layoutBoundZ, 300.0f);
    // With useLayoutBounds already on, the radius is ignored, so the box keeps its 0 and does not
    // become 300.
    other->useLayoutBounds = true;
    other->strikeGroupRadius = 300.0f;
    other->postStaticLoad();
    EXPECT_EQ(other->layoutBoundX, 0.0f) << "bounds the type gives stay";
}

TEST_F(FactoryTest, LatchPointDataWithoutPointsInTheModelIsDropped)
{
    auto* type = static_cast<ShipStatic*>(staticGet(EntType::Ship, "KPR_A", false));
    // A point needs its joint and the two it heads to and has on its left.
    for (const char* joint : {"RepairPoint0", "RepairPoint0Heading", "RepairPoint0Left"})
        type->model->hierarchy->createChild(joint, "Root", HierarchyTransform());
    // Each record pairs a joint base name with a point count, which starts at 0 and is filled in
    // by postStaticLoad. The model has no CapturePoint joints, so this record cannot survive.
    type->captureData.reset(new ShipStatic::LatchPointData{"CapturePoint", 0});
    // The lower-case base still finds RepairPoint0, as joint names are matched without regard to
    // case.
    type->repairData.reset(new ShipStatic::LatchPointData{"repairpoint", 0});
    type->salvageData.reset(new ShipStatic::LatchPointData{"", 0});
    type->salCapData.reset(new ShipStatic::LatchPointData{"", 0});
    SimKit::Diagnostics diagnostics;
    type->postStaticLoad();
    // A dropped record becomes a null pointer, so a non-null one after loading means that the
    // model really has points for that ability.
    EXPECT_EQ(type->captureData, nullptr);
    EXPECT_EQ(type->salCapData, nullptr);
    EXPECT_EQ(type->salvageData, nullptr);
    ASSERT_NE(type->repairData, nullptr) << "its points are in the model";
    // Only index 0 has its three joints, so the count rises from 0 to 1.
    EXPECT_EQ(type->repairData->latchPointCount, 1);
    EXPECT_TRUE(diagnostics.contains("KPR_A is marked as captureable in the shiptuning but has no capture points!"));
    EXPECT_TRUE(diagnostics.contains("KPR_A is marked as salvageable in the shiptuning but has no salvage points!"));
    EXPECT_FALSE(diagnostics.contains("KPR_A is marked as repairable in the shiptuning but has no repair points!"));
}

// A type's latch points: the list the definition names when the model has it with points, else a
// list named after the ability's base name, else the numbered joints "<base><i>" with their
// "Heading" and "Left" joints (an index missing one is skipped); none leaves the record empty.
TEST_F(FactoryTest, LatchPointsComeFromTheNamedListElseTheBaseNameListElseNumberedJoints)
{
    auto* type = static_cast<ShipStatic*>(staticGet(EntType::Ship, "KPR_A", false));
    HierarchyStatic* hierarchy = type->model->hierarchy;
    // Builds a point at x with its heading joint 10 further along z and, if complete, its left
    // joint 5 further along x. The heading offset (0, 0, 10) normalises to (0, 0, 1), the forward
    // row expected below.
    const auto point = [hierarchy](const std::string& name, float x, bool complete) {
        hierarchy->createChild(name.c_str(), "Root", HierarchyTransform{vector3(x, 0, 0), {}, {}});
        hierarchy->createChild((name + "Heading").c_str(), "Root", HierarchyTransform{vector3(x, 0, 10), {}, {}});
        if (complete)
            hierarchy->createChild((name + "Left").c_str(), "Root", HierarchyTransform{vector3(x + 5, 0, 0), {}, {}});
    };
    point("RepairPoint0", 10, true);
    point("RepairPoint1", 20, false);
    point("RepairPoint2", 30, true);
    point("BowA", 40, true);
    point("BowB", 50, true);
    point("SternA", 60, true);
    // Done once all joints are in place and before any points are read. With the root at the
    // origin and unrotated, a joint's position equals the offset it was given.
    hierarchy->getRoot()->updateTransform(vector3::zero, matrix3::ident);
    // The order is deliberately not that of creation: BowB at 50 comes before BowA at 40, so the
    // expected result is 50, 40.
    type->latchPointLists["Bow"] = {"BowB", "Nowhere", "BowA"};
    type->latchPointLists["Broken"] = {"Nowhere"};

    struct Case {
        const char* listName;
        const char* base;
        std::vector<float> xs;  // the points' positions along x, in order
    };
    const Case cases[] = {
        {"Bow", "RepairPoint", {50, 40}},       // the list, in its order, a missing joint skipped
        {"", "RepairPoint", {10, 30}},          // numbered joints, index 1 lacks its left joint
        {"Broken", "RepairPoint", {10, 30}},    // a list without points falls through
        {"Absent", "RepairPoint", {10, 30}},    // so does a list the model lacks
        {"", "Stern", {}},                      // "SternA" is no numbered joint
        {"", "SternA", {}},                     // nor is it a list
        {"Bow", "Nothing", {50, 40}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.listName) + " / " + c.base);
        LatchPointManagerStatic data(c.base);
        data.m_latchPointListName = c.listName;
        data.m_latchPoints.resize(3);  // a reload replaces what was there
        // The return value says whether at least one point was found, so it is false exactly for
        // the rows with no positions.
        EXPECT_EQ(data.loadLatchPoints(type), !c.xs.empty());
        ASSERT_EQ(data.m_latchPoints.size(), c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_EQ(data.m_latchPoints[i].position, vector3(c.xs[i], 0, 0));
            EXPECT_EQ(data.m_latchPoints[i].orientation.GetRow(2), vector3(0, 0, 1)) << "heading";
        }
        // With no capacity set, the capacity equals the number of points passed in, which is 0
        // when none were found.
        EXPECT_EQ(data.capacityFor(data.m_latchPoints.size()), static_cast<int32_t>(c.xs.size()));
    }
    // Added only after the loop, because one of the cases above relies on there being no list
    // called SternA.
    type->latchPointLists["SternA"] = {"SternA"};
    LatchPointManagerStatic stern("SternA");
    // A capacity that has been set wins over the number of points: 1 is returned even when asked
    // about 5.
    stern.m_capacity = 1;
    EXPECT_TRUE(stern.loadLatchPoints(type)) << "a list named after the base name";
    EXPECT_EQ(stern.capacityFor(5), 1);
    // Loading from a null type fails and also clears the point found by the load before it, so no
    // stale points remain.
    EXPECT_FALSE(stern.loadLatchPoints(nullptr));
    EXPECT_TRUE(stern.m_latchPoints.empty());
}

}  // namespace
