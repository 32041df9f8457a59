// The static data registry and model loading: keys and kinds, walks, rules-dependent records, the
// model cache, the bounding sphere, patch scripts, battle-scar budgets, the mesh kinds' steps, the
// record operations (level of detail, orientations from joints, tags and properties, families and
// supply) and the kinds' Create functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/Ent/Cloud/CloudStatic.h"
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/EngineBurn.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/PropManager.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/TagManager.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/WindowManage.h"
#include "tests/Support/FakeWindow.h"
#include "Source/Render/Objects/Mesh.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"
#include "tests/Support/TestProgram.h"
#include "tools/pmxtool/MadWriter.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

using StaticDataTest::JointModel;


// Sets up the ground on which static data records are loaded from files and then inspected. A test
// writes files into a temporary folder served as "data:", asks staticGet for a record, and checks
// the record, the calls recorded or the number of file opens. Definitions that a test does not
// write are made up by the counting source, so a test supplies one when its content or its failure
// matters. Model files have to be written before the first request for their record, since later
// requests find it filed. The view is the first base, so it is built before the data folder and
// destroyed after it.
class RegistryTest : private SimKit::WithView, public StaticDataTest::Fixture {
protected:
    void TearDown() override
    {
        // The base closes the records and registries first. Releasing the family lists makes the
        // next test read its own FamilyList.lua, or start with empty lists, and stopping the walk
        // keeps a cursor left open here from reaching the next test.
        StaticDataTest::Fixture::TearDown();
        FamilyListMgr::release();
        staticFindStop();
    }
    // A model file for a kind and model name.
    void Model(EntType type, const std::string& name, const PMXWrite::Model& model)
    {
        m_data.WriteModel(Folder(type, name) + "/" + name + ".pmx", model);
    }
    static std::string Folder(EntType type, const std::string& name)
    {
        // The kind's path is written with '\' while the disk folder needs '/': an asteroid named
        // rock gives "Resource/Asteroid/rock".
        std::string folder = std::string(EntTypePath[toIndex(type)]) + "/" + name;
        std::replace(folder.begin(), folder.end(), '\\', '/');
        return folder;
    }
    int Opens(EntType type, const std::string& name) const
    {
        // The '\' separators stay, unlike in Folder, because opens are counted under the path as
        // the file system hands it over. Case does not matter, as both sides are upper-cased, and
        // a file that was not opened counts 0.
        return m_data.Opens(std::string(EntTypePath[toIndex(type)]) + "\\" + name + "\\" + name + ".pmx");
    }
};


// Keys, kinds and walks ---------------------------------------------------------------------------

TEST_F(RegistryTest, ShipNamesFoldToOneRecordVolumeNamesDoNot)
{
    EntStatic* lower = staticGet(EntType::Ship, "testfighter", false);
    EXPECT_EQ(staticGet(EntType::Ship, "TESTFIGHTER", false), lower);
    EXPECT_EQ(lower->name, "TESTFIGHTER");
    EXPECT_NE(dynamic_cast<ShipStatic*>(lower), nullptr);
    // The identifier matches the hash of the lower-case spelling although the record stores its
    // name in upper case, so finding a record by identifier does not depend on how the name was
    // typed.
    EXPECT_EQ(lower->identifier, Qv2Identify::GetHash("testfighter"));
    EXPECT_EQ(Qv2Identify::GetStatic(lower->identifier), lower);
    EntStatic* volumeLower = staticGet(EntType::Volume, "testfighter", false);
    EntStatic* volumeUpper = staticGet(EntType::Volume, "TESTFIGHTER", false);
    EXPECT_NE(volumeLower, volumeUpper);
    // The second argument is a mask with one bit per kind index: bit 0 for ships, bit 2 for
    // volumes.
    EXPECT_EQ(staticFind("testfighter", 1u << 2), volumeLower);
    // Both a ship and a volume are stored under TESTFIGHTER, and the mask 5 admits both. The lower
    // bit is tried first, so the ship is returned.
    EXPECT_EQ(staticFind("TESTFIGHTER", (1u << 0) | (1u << 2)), lower) << "kinds in ascending order";
    // Unlike staticGet, staticFind compares the name as given with the stored one, so a ship has
    // to be asked for in upper case.
    EXPECT_EQ(staticFind("testfighter", 1u << 0), nullptr) << "no case folding";
    EXPECT_EQ(staticGetId(EntType::Ship, lower->identifier, false), lower);
}

TEST_F(RegistryTest, WalksFollowTheCompatibleHashMapAndOneWalkRunsAtATime)
{
    const std::vector<std::pair<EntType, std::string>> made = {
        {EntType::Volume, "alpha"}, {EntType::Ship, "bravo"}, {EntType::Weapon, "charlie"},
        {EntType::Volume, "delta"}, {EntType::Waypoint, "echo"}, {EntType::Ship, "foxtrot"},
    };
    // The walk has to visit records as this hash map would, so the map gets the same keys in the
    // same sequence as the registry. Both are filled in one loop because the order of insertion
    // can affect the order of iteration.
    stdext::MSVC2012::hash_map<std::string, int> oracle;
    for (const auto& m : made) {
        staticGet(m.first, m.second, false);
        oracle[staticKey(m.first, m.second)] = 0;
    }
    std::vector<std::string> expected;
    for (const auto& entry : oracle)
        expected.push_back(entry.first);
    std::vector<std::string> walked;
    for (EntStatic* record = staticFindFirst(); record != nullptr; record = staticFindNext())
        walked.push_back(staticKey(record->type, record->name));
    EXPECT_EQ(walked, expected);
    // This guards the comparison above: if the six keys happened to come out sorted, a registry
    // built on an ordered map would pass as well.
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NE(walked, sorted) << "the hash map's order, not the names' order";

    struct ShipsOnly : StaticFinder {
        bool operator()(const EntStatic* record) const override { return record->type == EntType::Ship; }
    };
    std::list<EntStatic*> ships;
    staticGetMatchingStatics(ShipsOnly(), ships);
    ASSERT_EQ(ships.size(), 2u);

    // A walk begun inside another is refused and leaves the first going.
    SimKit::Diagnostics diagnostics;
    EntStatic* first = staticFindFirst();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(staticFindFirst(), nullptr);
    EXPECT_TRUE(diagnostics.contains("a walk over the static data is already under way"));
    size_t rest = 0;
    // Six records were made and the first call took one, so five must follow. A refused start that
    // moved or reset the cursor would change this count.
    while (staticFindNext() != nullptr)
        ++rest;
    EXPECT_EQ(rest, made.size() - 1);
    EXPECT_NE(staticFindFirst(), nullptr) << "the ended walk freed the cursor";
    // The check before this began a new walk, which has to be ended by hand because it was not run
    // to its end. Afterwards staticFindNext has no walk to continue and gives null.
    staticFindStop();
    EXPECT_EQ(staticFindNext(), nullptr);
}

TEST_F(RegistryTest, ARecordReadUnderOtherRulesIsMadeAgainWithItsModelReadAgain)
{
    Model(EntType::Ship, "RULED", JointModel({{"Root", ""}}));
    Model(EntType::Ship, "PLAIN", JointModel({{"Root", ""}}));
    SetRules(0xA, "");
    EntStatic* ruled = staticGet(EntType::Ship, "ruled", false);
    // The made-up definition does not query the rules, so the dependency is set by hand to the
    // symbol now in force. The value 0, which the other ship keeps, means that the record does not
    // depend on rules.
    ruled->rulesDependency = 0xA;  // as a definition that queried the rules leaves it
    EntStatic* plain = staticGet(EntType::Ship, "plain", false);
    EXPECT_EQ(Opens(EntType::Ship, "RULED"), 1);
    EXPECT_EQ(staticGet(EntType::Ship, "ruled", false), ruled) << "same rules: the record stands";

    // The symbol is now 0xB while the record carries 0xA, so the next request replaces it. The old
    // pointer must not be used from here on.
    SetRules(0xB, "");
    EntStatic* rebuilt = staticGet(EntType::Ship, "ruled", false);
    ASSERT_NE(rebuilt, nullptr);
    // The cleared dependency is what proves a new record. Comparing addresses would not do, since
    // the allocator may hand out the same memory again.
    EXPECT_EQ(rebuilt->rulesDependency, 0u) << "a new record";
    EXPECT_NE(rebuilt->model, nullptr);
    EXPECT_EQ(Opens(EntType::Ship, "RULED"), 2) << "its model was dropped from the cache and read again";
    EXPECT_EQ(staticGet(EntType::Ship, "plain", false), plain) << "independent of the rules";
    EXPECT_EQ(Opens(EntType::Ship, "PLAIN"), 1);
}

TEST_F(RegistryTest, ReloadingRefillsMostKindsButNotAFormation)
{
    Model(EntType::Waypoint, "wp", JointModel({{"Root", ""}}));
    EntStatic* formation = staticGet(EntType::Formation, "wall", false);
    // The value is a marker: a refill that built the record afresh would wipe it. A formation
    // asked to reload comes back untouched.
    formation->maxhealth = 5.0f;
    EXPECT_EQ(staticGet(EntType::Formation, "wall", true), formation);
    EXPECT_EQ(formation->maxhealth, 5.0f);
    EntStatic* waypoint = staticGet(EntType::Waypoint, "wp", false);
    EXPECT_EQ(waypoint->boundingSphere.Radius, 0.0f) << "a mesh file without its mesh kind's forms gives an empty sphere";
    ASSERT_NE(waypoint->model, nullptr);
    waypoint->maxhealth = 7.0f;
    EXPECT_EQ(staticGet(EntType::Waypoint, "wp", true), waypoint);
    EXPECT_EQ(waypoint->maxhealth, 7.0f) << "only the model is loaded again";
    EXPECT_EQ(Opens(EntType::Waypoint, "wp"), 1) << "from the cache";

    EntStatic* ship = staticGet(EntType::Ship, "refill", false);
    // The recorder is made after the first load, so the single loader call it counts belongs to
    // the reload.
    SimKit::CallRecorder recorder;
    EXPECT_EQ(staticGet(EntType::Ship, "refill", true), ship) << "refilled in place";
    EXPECT_EQ(recorder.count("solLoadShip"), 1u);
}

TEST_F(RegistryTest, AKindWhoseDefinitionFailsIsDiscardedAndARefillThatFailsKeepsTheRecord)
{
    // Each failing definition file is a fatal report naming it.
    QvTest::FatalReportsExpected expected;
    m_data.WriteFailingDefinition(EntType::Asteroid, "rock");
    SimKit::Diagnostics diagnostics;
    EXPECT_EQ(staticGet(EntType::Asteroid, "rock", false), nullptr);
    EXPECT_TRUE(diagnostics.contains("ASTEROID ERROR: Could not load asteroid rock"));
    // Bit 3 stands for asteroids. A failed first load must leave no half-filled record behind for
    // later searches to find.
    EXPECT_EQ(staticFind("rock", 1u << 3), nullptr) << "nothing filed";

    EntStatic* ship = staticGet(EntType::Ship, "fragile", false);
    // The file is written after the first load, which ran on a made-up definition, so only the
    // refill meets the error. Its name is in upper case like the stored ship name.
    m_data.WriteFailingDefinition(EntType::Ship, "FRAGILE");
    // A null result from a reload means that the refill failed, not that the record is gone: the
    // next line, which asks without reloading, still gets the old pointer.
    EXPECT_EQ(staticGet(EntType::Ship, "fragile", true), nullptr);
    EXPECT_EQ(staticGet(EntType::Ship, "fragile", false), ship) << "the old record stays in its entry";
    EXPECT_EQ(ship->name, "FRAGILE");

    struct Case {
        EntType type;
        const char* message;
    };
    const Case cases[] = {
        {EntType::Salvage, "SALVAGE ERROR: Could not load salvage bad"},
        {EntType::DustCloud, "DUSTCLOUD ERROR: Could not load DustCloud bad"},
        {EntType::Nebula, "NEBULA ERROR: could not load data for bad"},
        {EntType::Cloud, "CLOUD ERROR: Could not load non deterministic cloud bad"},
        {EntType::Pebble, "PEBBLE ERROR, could not load data for bad"},
        {EntType::Missile, "MISSILE ERROR: could not load data for bad"},
        {EntType::WeaponFire, "WEAPON FIRE ERROR: Could not load weapon fire bad"},
    };
    for (const Case& c : cases)
        m_data.WriteFailingDefinition(c.type, "bad");
    // Subsystem names are folded to upper case like ship names, so the definition is filed as BAD
    // and the report names BAD although "bad" is requested. That is why this kind stands outside
    // the table.
    m_data.WriteFailingDefinition(EntType::SubSystem, "BAD");
    for (const Case& c : cases) {
        // Without clearing, a message left from an earlier kind could satisfy the check for this
        // one.
        diagnostics.clear();
        EXPECT_EQ(staticGet(c.type, "bad", false), nullptr) << entTypeName(c.type);
        EXPECT_TRUE(diagnostics.contains(c.message)) << c.message;
    }
    diagnostics.clear();
    EXPECT_EQ(staticGet(EntType::SubSystem, "bad", false), nullptr);
    EXPECT_TRUE(diagnostics.contains("SUBSYSTEM ERROR: problem loading the subs file for BAD"));
}

TEST_F(RegistryTest, EnvironmentKindsLoadTheirModelBeforeTheirDefinition)
{
    Model(EntType::Asteroid, "rock", JointModel({{"Root", ""}}));
    SimKit::CallRecorder recorder;
    EntStatic* rock = staticGet(EntType::Asteroid, "rock", false);
    ASSERT_NE(rock, nullptr);
    EXPECT_NE(rock->model, nullptr);
    const std::vector<std::string> calls = recorder.names();
    // The view prepares the model's trails once its file is read.
    const auto parse = std::find(calls.begin(), calls.end(), "engineTrailShapePrep");
    const auto definition = std::find(calls.begin(), calls.end(), "solLoadAsteroid");
    // Both calls must be present before their positions are compared. Otherwise a missing
    // definition call would sit at the end of the list and pass as the later one.
    ASSERT_NE(parse, calls.end());
    ASSERT_NE(definition, calls.end());
    EXPECT_LT(parse - calls.begin(), definition - calls.begin());

    struct Case {
        EntType type;
        const char* loader;
    };
    const Case cases[] = {
        {EntType::Salvage, "solLoadSalvage"}, {EntType::DustCloud, "solLoadDustCloud"}, {EntType::Nebula, "solLoadNebula"},
        {EntType::Cloud, "solLoadCloud"},     {EntType::Pebble, "solLoadPebble"},       {EntType::Missile, "solLoadMissile"},
    };
    // No model file exists for these records, and each still loads: a missing model is not a
    // failure, unlike a definition that stops with an error.
    for (const Case& c : cases) {
        recorder.clear();
        EntStatic* record = staticGet(c.type, "kind", false);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->type, c.type);
        EXPECT_EQ(recorder.count(c.loader), 1u) << c.loader;
    }
    EXPECT_NE(dynamic_cast<NebulaStatic*>(staticGet(EntType::Nebula, "kind", false)), nullptr);
    EXPECT_NE(dynamic_cast<CloudStatic*>(staticGet(EntType::Cloud, "kind", false)), nullptr);
    // A cloud may own a model but is not a record of the mesh family, so code that handles kinds
    // in general has to check this cast for null before it uses mesh data.
    EXPECT_EQ(dynamic_cast<EntWithMeshStatic*>(staticGet(EntType::Cloud, "kind", false)), nullptr);
}

TEST_F(RegistryTest, ShipPathsBuiltFromUpperCasedNamesFindMixedCaseFolders)
{
    // The folder on disk is in mixed case while the path asked for is built from TESTFIGHTER. The
    // lookup has to ignore case even where the disk itself does not.
    m_data.WriteModel("Ship/TestFighter/TestFighter.pmx", JointModel({{"Root", ""}}));
    EntStatic* record = staticGet(EntType::Ship, "testfighter", false);
    ASSERT_NE(record->model, nullptr);
    EXPECT_EQ(record->modelKey, "Ship\\TESTFIGHTER");
    // One character more than the longest path leaves room for the terminating zero.
    char path[kPathMax + 1];
    EXPECT_TRUE(staticGetMeshFilename(EntType::Ship, "TESTFIGHTER", path, "pmx"));
    EXPECT_STREQ(path, "data:Ship\\TESTFIGHTER\\TESTFIGHTER.pmx");
    // The answer tells whether the file exists, not merely whether a path could be built: there is
    // no .mad file in this folder.
    EXPECT_FALSE(staticGetMeshFilename(EntType::Ship, "TESTFIGHTER", path, "mad"));
    m_data.Write("Ship/TestFighter/buildIcon_800.tga", "icon");
    EXPECT_TRUE(staticGetBuildIconFilename(EntType::Ship, "TESTFIGHTER", path)) << "no window: below 1024 wide";
    EXPECT_STREQ(path, "data:Ship\\TESTFIGHTER\\buildIcon_800.tga");
    EXPECT_FALSE(staticGetBuildIconFilename(EntType::Ship, "OTHER", path));
    // On failure the buffer is emptied, so the path left by the previous call cannot be taken for
    // a result.
    EXPECT_STREQ(path, "");
    // A width of 1280 is not below 1024, so the larger icon is wanted from here to the end of the
    // test. The _800 icon is still on disk, and the next check shows that it does not serve as a
    // fallback.
    QvTest::FakeWindow wide(1280, 768);
    EXPECT_FALSE(staticGetBuildIconFilename(EntType::Ship, "TESTFIGHTER", path)) << "no _1024 icon yet";
    m_data.Write("Ship/TestFighter/buildIcon_1024.tga", "icon");
    EXPECT_TRUE(staticGetBuildIconFilename(EntType::Ship, "TESTFIGHTER", path));
    EXPECT_STREQ(path, "data:Ship\\TESTFIGHTER\\buildIcon_1024.tga");
}

TEST_F(RegistryTest, ShipsWhoseDefinitionChangedAreLoadedAgain)
{
    SysUtilImpl::startup();
    EntStatic* ship = staticGet(EntType::Ship, "changing", false);
    EntStatic* other = staticGet(EntType::Ship, "steady", false);
    // Both ships were loaded without a file and so hold the stamp 0. Writing one file now makes a
    // difference that does not depend on how finely the disk measures time.
    m_data.Write("Ship/CHANGING/CHANGING.ship", "-- definition");
    SimKit::CallRecorder recorder;
    staticLoadChangedStatics();
    EXPECT_EQ(recorder.count("solLoadShip"), 1u) << "only the ship whose file stamp differs";
    EXPECT_NE(ship->fileTimeStamp, 0u);
    EXPECT_EQ(other->fileTimeStamp, 0u) << "no file: nothing to compare";
    EXPECT_EQ(staticGet(EntType::Ship, "changing", false), ship) << "refilled in place";
    recorder.clear();
    // The first pass stored the file's stamp in the record. If it did not, each pass would load
    // the ship again.
    staticLoadChangedStatics();
    EXPECT_EQ(recorder.count("solLoadShip"), 0u) << "unchanged since";
    SysUtilImpl::shutdown();
}

// The model cache and the sphere ----------------------------------------------------------------

TEST_F(RegistryTest, AModelIsParsedOncePerKeyAndASecondRecordOpensNoFile)
{
    Model(EntType::Ship, "SHARED", JointModel({{"Root", ""}}, vector3(-1, -1, -1), vector3(1, 1, 1)));
    EntStatic* first = staticGet(EntType::Ship, "one", false);
    EntStatic* second = staticGet(EntType::Ship, "two", false);
    // Neither ship has a model file under its own name, so nothing has been loaded for them yet.
    // The name passed here picks the model, and it is folded to upper case in the key, which is
    // why "Shared" below hits the same entry.
    first->LoadModel("shared");
    EXPECT_EQ(Opens(EntType::Ship, "SHARED"), 1);
    second->LoadModel("Shared");
    EXPECT_EQ(Opens(EntType::Ship, "SHARED"), 1) << "taken from the cache";
    ASSERT_NE(first->model, nullptr);
    EXPECT_EQ(first->model, second->model) << "one shared model";
    EXPECT_EQ(first->modelKey, "Ship\\SHARED");
    auto* meshFirst = dynamic_cast<EntWithMeshStatic*>(first);
    auto* meshSecond = dynamic_cast<EntWithMeshStatic*>(second);
    ASSERT_NE(meshFirst->meshModel, nullptr);
    EXPECT_EQ(meshFirst->meshModel, meshSecond->meshModel);
    EXPECT_EQ(second->boundingSphere.Radius, first->boundingSphere.Radius);
    // The model outlives the cache's share of it.
    StaticModelRegistry::Instance()->UnregisterAll("Ship\\SHARED");
    EXPECT_NE(first->model->hierarchy->getRoot(), nullptr);
    EXPECT_EQ(StaticModelRegistry::Instance()->EntStatic_Find("Ship\\SHARED"), nullptr);
}

TEST_F(RegistryTest, TheSphereIsTheRootBoxsAndMeshKindsReachItFromTheOrigin)
{
    const vector3 low(10, 0, 0);
    const vector3 high(30, 20, 20);
    const vector3 centre(20, 10, 10);
    // The box runs from (10, 0, 0) to (30, 20, 20), so its half extents are (10, 10, 10) and their
    // length is the square root of 300, about 17.32.
    const float half = std::sqrt(300.0f);
    Model(EntType::Cloud, "box", JointModel({{"Root", ""}}, low, high));
    Model(EntType::Asteroid, "box", JointModel({{"Root", ""}}, low, high));
    Model(EntType::Cloud, "huge", JointModel({{"Root", ""}}, vector3(-10000, -10000, -10000), vector3(10000, 10000, 10000)));
    Model(EntType::Asteroid, "far", JointModel({{"Root", ""}}, vector3(8000, 0, 0), vector3(8400, 10, 10)));

    const EntStatic* cloud = staticGet(EntType::Cloud, "box", false);
    EXPECT_EQ(cloud->boundingSphere.Center, centre);
    EXPECT_FLOAT_EQ(cloud->boundingSphere.Radius, half) << "the length of the half extents";
    const EntStatic* rock = staticGet(EntType::Asteroid, "box", false);
    EXPECT_EQ(rock->boundingSphere.Center, centre);
    // A mesh kind's radius also covers the way from the origin to the centre: (20, 10, 10) has
    // length 24.49, and with 17.32 added the radius is about 41.82. The centre itself is not
    // moved.
    EXPECT_FLOAT_EQ(rock->boundingSphere.Radius, centre.length() + half);
    // Half extents of 10000 on each axis would give about 17321, so the radius is cut to the limit
    // of 8192.
    EXPECT_EQ(staticGet(EntType::Cloud, "huge", false)->boundingSphere.Radius, 8192.0f);
    // The box is small but far away: its centre lies about 8200 from the origin, which passes the
    // limit before the half extents of about 200 are added.
    EXPECT_EQ(staticGet(EntType::Asteroid, "far", false)->boundingSphere.Radius, 8192.0f);
}

// Patches ---------------------------------------------------------------------------------------

class PatchTest : public RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // The box is centred on the origin, so without a patch the radius is about 17.32. The
        // radii used by the patches lie far from that, so a result shows clearly whether a patch
        // was applied.
        Model(EntType::Ship, "PATCHED",
              JointModel({{"Root", ""}, {"Engine", "Root"}, {"Gun", "Root"}}, vector3(-10, -10, -10), vector3(10, 10, 10)));
    }
    void Patch(const std::string& folder, const std::string& file, const std::string& lua)
    {
        m_data.Write("Ship/PATCHED/" + folder + "/" + file, lua);
    }
    // Once the record is filed, another call returns it without reading the patches again. A test
    // that changes a script after loading has to close the static data first.
    EntStatic* Load() { return staticGet(EntType::Ship, "patched", false); }
    static bool Visible(const EntStatic* record, const char* joint)
    {
        return record->model->hierarchy->getJoint(joint)->isVisible();
    }
};

TEST_F(PatchTest, TheLastPatchInListingOrderSetsTheRadiusAndAnExclusivePatchEndsTheList)
{
    // The file b.lua is written before a.lua on purpose, so that the order of creation cannot
    // explain why b takes effect last.
    Patch("Patches", "b.lua", "Patch_Ops = { radius = 300 }\n");
    Patch("Patches", "a.lua", "Patch_Ops = { radius = 100 }\n");
    const EntStatic* record = Load();
    ASSERT_NE(record->model, nullptr);
    EXPECT_FLOAT_EQ(record->boundingSphere.Radius, 300.0f) << "b after a; 300 replaces the computed radius";

    // Records are closed and the model registry is started again so that the next Load reads the
    // model and scripts afresh. Otherwise it would return the record filed above, with its radius
    // of 300.
    staticClose();
    StaticModelRegistry::Startup();
    // The file b.lua with radius 300 is still in the folder. The result of 100 therefore shows
    // that it was not applied after the exclusive patch.
    Patch("Patches", "a.lua", "Patch_Ops = { radius = 100 }\nPatch_Exclusive = 1\n");
    EXPECT_FLOAT_EQ(Load()->boundingSphere.Radius, 100.0f) << "an exclusive patch stops the later ones";

    staticClose();
    StaticModelRegistry::Startup();
    Patch("Patches", "a.lua", "Patch_Ops = { radius = 100000 }\n");
    // An empty table changes nothing, so the 100000 set by a.lua remains. The limit of 8192 holds
    // for patched radii as well as computed ones.
    Patch("Patches", "b.lua", "Patch_Ops = { }\n");
    EXPECT_EQ(Load()->boundingSphere.Radius, 8192.0f);
}

TEST_F(PatchTest, RulesFoldersPatchAfterTheBaseFolderInTheirOrder)
{
    Patch("Patches", "a.lua", "Patch_Ops = { radius = 100 }\n");
    Patch("R1/Patches", "a.lua", "Patch_Ops = { radius = 200 }\n");
    Patch("R2/Patches", "a.lua", "Patch_Ops = { radius = 250 }\n");
    // Folders follow the order of this list, not of their names: base 100, then R2 250, then R1
    // 200. The values are chosen so that neither the largest radius nor alphabetical order would
    // give 200.
    SetRules(1, "R2,,R1");
    EXPECT_FLOAT_EQ(Load()->boundingSphere.Radius, 200.0f) << "R1 comes last; the empty entry adds nothing";
}

TEST_F(PatchTest, OperationsRunInLuaTableOrderWithKeysMatchedByTheirBeginning)
{
    // The script works out itself which radius its table's order leaves last.
    Patch("Patches", "a.lua",
          "Patch_Ops = { RADIUS_one = 110, radiusTwo = 220, Radius3 = 330, radix = 9999 }\n"
          "Expected = 0\n"
          "for k, v in Patch_Ops do\n"
          "  if k == 'RADIUS_one' or k == 'radiusTwo' or k == 'Radius3' then Expected = v end\n"
          "end\n");
    const EntStatic* record = Load();
    // The order in which Lua walks a table is not something to write into a test, so the same
    // script is run here on its own and reports which radius came last. Keys match in any case and
    // with any ending, as RADIUS_one and Radius3 show, while radix shares just four letters and is
    // left out.
    LuaConfig config("expected");
    ASSERT_TRUE(config.LoadFile("data:Ship\\PATCHED\\Patches\\a.lua"));
    float expected = 0.0f;
    ASSERT_TRUE(config.GetFloat("Expected", expected));
    EXPECT_FLOAT_EQ(record->boundingSphere.Radius, expected);
}

TEST_F(PatchTest, AJointHiddenFirstCannotBeShownLater)
{
    // For each joint the first decision stands, the reverse of the radius, where the last one
    // wins. Here a.lua settles both joints, and b.lua then asks for the opposite of each in vain.
    // Joint names match in any case.
    Patch("Patches", "a.lua", "Patch_Ops = { hide = 'engine', show = 'Gun' }\n");
    Patch("Patches", "b.lua", "Patch_Ops = { show = 'Engine', hide2 = 'GUN' }\n");
    const EntStatic* record = Load();
    EXPECT_FALSE(Visible(record, "Engine"));
    EXPECT_TRUE(Visible(record, "Gun")) << "shown first: a later hide does not take it";
}

TEST_F(PatchTest, HardpointEntriesMoveOrAddJoints)
{
    Patch("Patches", "a.lua",
          "Patch_Ops = {\n"
          "  hp1 = { name = 'Gun', pos = { 1, 2, 3 } },\n"
          "  hp2 = { name = 'Turret', root = 'Gun', pos = { 0, 5, 0 } },\n"
          "  hp3 = { pos = { 9, 9, 9 } },\n"
          "}\n");
    // This entry comes too late for a joint that a.lua has already placed, so the Gun does not go
    // to (7, 7, 7).
    Patch("Patches", "b.lua", "Patch_Ops = { hp = { name = 'gun', pos = { 7, 7, 7 } } }\n");
    const EntStatic* record = Load();
    vector3 gun;
    ASSERT_TRUE(record->model->hierarchy->getJointPosition("Gun", gun));
    EXPECT_EQ(gun, vector3(1, 2, 3)) << "the first entry of a joint is kept";
    vector3 turret;
    ASSERT_TRUE(record->model->hierarchy->getJointPosition("Turret", turret));
    // The position given is relative to the root joint named in the entry: (0, 5, 0) under the Gun
    // at (1, 2, 3) gives (1, 7, 3). The Gun's own move therefore has to count whichever entry the
    // table yields first.
    EXPECT_EQ(turret, vector3(1, 7, 3)) << "added under its root, placed from the root down";
    // Root, Engine and Gun come from the file and Turret from the patch, which makes four.
    EXPECT_EQ(record->model->hierarchy->getJoints().size(), 4u) << "an entry without a name is dropped";
}

TEST_F(PatchTest, PatchMeshFilesAreReadAndTheirRenderModelsMerged)
{
    const QvTest::FatalReportsExpected fatalReportsAreTheSubject;
    PMXWrite::Model extra = JointModel({{"Root", ""}});
    extra.markers.push_back({"ExtraLight", "Root", vector3(1, 2, 3), vector3::zero});
    m_data.WriteModel("Ship/PATCHED/Patches/extra.pmx", extra);
    PMXWrite::Model broken = JointModel({{"Root", ""}});
    PMXWrite::CollisionData nowhere;
    // A collision shape that names a joint its model lacks makes reading the file fail, which
    // gives a patch mesh that exists but cannot be used.
    nowhere.joint = "Nowhere";
    broken.collision.push_back(nowhere);
    m_data.WriteModel("Ship/PATCHED/Patches/broken.pmx", broken);
    Patch("Patches", "a.lua", "Patch_Ops = { pmx = 'extra.pmx', pmx2 = 'missing.pmx' }\n");
    Patch("Patches", "b.lua", "Patch_Ops = { pmx = 'extra.pmx', pmxBroken = 'broken.pmx' }\n");
    SimKit::CallRecorder recorder;
    SimKit::Diagnostics diagnostics;
    const EntStatic* record = Load();
    ASSERT_NE(record->model, nullptr);
    // Each of the two scripts opens the file for itself: patch meshes are not shared the way a
    // type's own model is.
    EXPECT_EQ(m_data.Opens("Ship\\PATCHED\\Patches\\extra.pmx"), 2);
    EXPECT_TRUE(diagnostics.contains("Unable to find joint (Nowhere) for (data:Ship\\PATCHED\\Patches\\broken.pmx)..."));
    EXPECT_TRUE(diagnostics.contains("Patch Pmx:data:Ship\\PATCHED\\Patches\\broken.pmx"));
    // Both patches read extra.pmx: its marker reaches the model once, through the second patch
    // model, which took the first's (same name: replaced in place).
    const RenderModel* merged = record->model->renderModel;
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->getMarkerCount(), 1) << "the model takes the patches' markers";
    EXPECT_EQ(merged->findMarker("extralight"), 0);
    // The expected ID is the root joint's index 0 plus 1. The marker was read with another model's
    // hierarchy, so its parent has to be found again by name in the type's own.
    EXPECT_EQ(merged->getMarkerParentID(0), 1 + 0) << "connected to the root joint after the merge";
}

TEST_F(PatchTest, ScriptsThatFailOrAreFilteredOutAreSkipped)
{
    // The closing brace is missing, so the script does not compile. It must be passed over without
    // stopping the load of the ship.
    Patch("Patches", "a.lua", "Patch_Ops = { radius = 100 \n");  // does not load
    Patch("Patches", "b.lua", "Patch_Ops = 5\n");                // not a table
    Patch("Patches", "c.txt", "Patch_Ops = { radius = 300 }\n"); // not a script
    EXPECT_NEAR(Load()->boundingSphere.Radius, std::sqrt(300.0f), 1e-3f) << "no patch applied";
}

// Battle-scar budgets ---------------------------------------------------------------------------

PMXWrite::Model PolygonModel(int polygons)
{
    PMXWrite::Model model = PMXWrite::BoxModel(vector3(5, 5, 5), false, true);
    PMXWrite::TriangleGroup& group = model.meshes[0].levels[0].groups[0];
    // The box's own triangles are replaced by one triangle repeated as often as asked. The budgets
    // depend on the number of polygons, so it does not matter that the copies lie on top of each
    // other.
    group.indices.clear();
    for (int i = 0; i < polygons; ++i)
        group.indices.insert(group.indices.end(), {0, 1, 2});
    return model;
}

TEST_F(RegistryTest, ScarBudgetsFollowThePolygonCountUnlessSet)
{
    struct Case {
        int polygons;
        int low, next;
    };
    // The low budget fits 15 percent of the count, cut to a whole number: 5250 gives 787.5 and so
    // 787. The next one fits a line from 25 at 500 polygons to 1500 at 10000: 5250 is halfway,
    // which gives 762.5 and so 762. A count of 100 gets the same budgets as 500.
    const Case cases[] = {{500, 75, 25}, {10000, 1500, 1500}, {100, 75, 25}, {5250, 787, 762}};
    for (const Case& c : cases) {
        const std::string name = "poly" + std::to_string(c.polygons);
        Model(EntType::Ship, name, PolygonModel(c.polygons));
        const EntStatic* record = staticGet(EntType::Ship, name, false);
        ASSERT_NE(record->model, nullptr);
        EXPECT_EQ(record->model->mesh->getNumPolys(), c.polygons);
        EXPECT_EQ(record->battleScarBudgetLow, c.low) << c.polygons;
        EXPECT_EQ(record->battleScarBudetNext, c.next) << c.polygons;
    }
    Model(EntType::Ship, "SET", PolygonModel(500));
    EntStatic* set = staticGet(EntType::Ship, "set", false);
    set->battleScarBudgetLow = 0;
    // Here -1 means not set, while 0 is a real choice of no budget. Loading the model again must
    // not compute the one still missing, because the other is set.
    set->battleScarBudetNext = -1;
    set->LoadModel("");
    EXPECT_EQ(set->battleScarBudgetLow, 0) << "one budget set: both kept";
    EXPECT_EQ(set->battleScarBudetNext, -1);
    set->postStaticLoad();
    // With 0 and -1 the scar mesh stays. It takes both budgets at 0 to remove it, as the next step
    // shows.
    EXPECT_EQ(set->model->hierarchy->getRoot()->getDecalRefMeshes().size(), 1u);
    set->battleScarBudetNext = 0;
    set->postStaticLoad();
    EXPECT_TRUE(set->model->hierarchy->getRoot()->getDecalRefMeshes().empty()) << "both 0: the scar meshes go";
    // The mesh has to leave the registry as well as the joint's list, or it would stay alive under
    // its name.
    EXPECT_EQ(DecalRefMeshRegistry::Instance()->Find("SET_Root_Hull_crc0"), nullptr);
}

// The mesh kinds' steps -------------------------------------------------------------------------

TEST_F(RegistryTest, MeshKindsReadTheirAnimationEventsAndTrails)
{
    PMXWrite::Model model = JointModel({{"Root", ""}});
    // The four extra chunks carry no data. Each reader has to accept an empty chunk and still
    // create its part of the mesh model.
    model.extras.push_back({PMXWrite::RawChunk::Normal, PMXWrite::Id("NAVL"), 1, {}});
    model.extras.push_back({PMXWrite::RawChunk::Plain, PMXWrite::Id("ETSH"), 0, {}});
    model.extras.push_back({PMXWrite::RawChunk::Form, PMXWrite::Id("GLOW"), 0, {}});
    model.extras.push_back({PMXWrite::RawChunk::Plain, PMXWrite::Id("BURN"), 0, {}});
    Model(EntType::Ship, "ANIMATED", model);
    MadFile::File animations;
    animations.curves = {MadFile::Constant("Root_rotateZ", 1.0f)};
    // The animation binds the joint Root to curve 0, the one curve in the file.
    animations.animations = {{"Open", 0.0f, 2.0f, 0.0f, 2.0f, {{"Root", {0}}}}};
    m_data.Write("Ship/ANIMATED/ANIMATED.mad", MadFile::Write(animations));
    m_data.Write("Ship/ANIMATED/ANIMATED.events",
                 "effects = { animations = { { name = 'Wave', length = 2 } },\n"
                 "            events = { e = { { 'anim', 'Wave' }, { 'animtime', '0.5' }, { 'fx', 'spark' } } } }\n");
    Model(EntType::Asteroid, "rock", model);
    // These three letters are no animation file. They are there to show that an asteroid's .mad
    // file is left alone even when it exists.
    m_data.Write("Resource/Asteroid/rock/rock.mad", "mad");

    SimKit::CallRecorder recorder;
    auto* ship = dynamic_cast<EntWithMeshStatic*>(staticGet(EntType::Ship, "animated", false));
    ASSERT_NE(ship->meshModel, nullptr);
    ASSERT_NE(ship->meshModel->madHeader, nullptr);
    const MadAnimation* open = ship->meshModel->madHeader->findAnimationByName("Open");
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->bindingCount, 1);
    // The file names the joint, and loading turns that name into a pointer to the joint of this
    // type's hierarchy. A binding to a copy would not follow the joint that is used.
    EXPECT_EQ(open->bindings[0].joint, ship->model->hierarchy->getJoint("Root")) << "bound to the type's own joint";
    EXPECT_NE(ship->meshModel->navLights, nullptr);
    EXPECT_NE(ship->meshModel->engineTrails, nullptr);
    EXPECT_TRUE(ship->meshModel->navLights->m_lights.empty()) << "a layout it does not know adds no light";
    EXPECT_EQ(recorder.count("engineTrailShapePrep"), 2u) << "before the ETSH chunk, and once the model is read";
    EXPECT_EQ(ship->meshModel->engineTrails->getBurnStatic()->count(), 0u) << "an empty BURN chunk adds no burn";
    const RenderModel* render = ship->model->renderModel;
    ASSERT_NE(render, nullptr);
    EXPECT_GE(render->findEffectAnimation("Wave"), 0) << "the events file was read";
    ASSERT_NE(render->getEvents().findEvent("wave"), nullptr);
    // The event is filed under the animation it names, Wave, and not under its own key e. The
    // lookup ignores case.
    EXPECT_EQ(render->getEvents().findEvent("wave")->events.size(), 1u);
    recorder.clear();
    auto* rock = dynamic_cast<EntWithMeshStatic*>(staticGet(EntType::Asteroid, "rock", false));
    EXPECT_EQ(rock->meshModel->madHeader, nullptr) << "only ships, missiles and subsystems have animation files";
    EXPECT_TRUE(rock->model->renderModel->getEvents().animations().empty()) << "no events file";
}

// Record operations -----------------------------------------------------------------------------

TEST_F(RegistryTest, OrientationsComeFromAJointAndItsHeadingAndLeftJoints)
{
    PMXWrite::Model model = JointModel({{"Root", ""}});
    model.joints.push_back({"LatchOrientation", "Root", vector3(0, 0, 10), vector3::zero, vector3::zero});
    // Joint positions are relative to the parent. The lengths 4 and 3 differ from 1 on purpose:
    // the directions have to be normalised, or the matrix would be scaled.
    model.joints.push_back({"LatchOrientationHeading", "LatchOrientation", vector3(0, 4, 0), vector3::zero, vector3::zero});
    model.joints.push_back({"LatchOrientationLeft", "LatchOrientation", vector3(3, 0, 0), vector3::zero, vector3::zero});
    model.joints.push_back({"SalvageOrientation", "Root", vector3(1, 2, 3), vector3::zero, vector3::zero});
    Model(EntType::Ship, "ORIENTED", model);
    auto* record = dynamic_cast<EntWithMeshStatic*>(staticGet(EntType::Ship, "oriented", false));
    // Heading (0, 1, 0), left (1, 0, 0): up = heading x left = (0, 0, -1), left = up x heading =
    // (1, 0, 0); rows left, up, heading, inverted (a rotation: transposed).
    EXPECT_EQ(record->latchPosition, vector3(0, 0, 10));
    EXPECT_EQ(record->latchOrientation, matrix3(1, 0, 0, 0, 0, 1, 0, -1, 0));
    // This joint has neither a heading nor a left joint below it, so the two results part ways
    // here.
    EXPECT_EQ(record->salvagePosition, vector3(1, 2, 3)) << "the position even without heading and left joints";
    EXPECT_EQ(record->salvageOrientation, matrix3::ident) << "the orientation stays";
}

TEST_F(RegistryTest, TagsAndPropertiesComeFromTheBaseFolderThenEachRulesFolder)
{
    m_data.Write("Ship/TAGGED/Tags/a.lua", "Tags = 'fast,Big'\n");
    m_data.Write("Ship/TAGGED/Tags/b.lua", "Other = 'x'\n");
    m_data.Write("Ship/TAGGED/Props/a.lua",
                 "Number_Properties_Priority = 2\nNumber_Properties = { speed = 10, armour = 3 }\n"
                 "String_Properties = { role = 'scout', count = 4 }\n");
    m_data.Write("Ship/TAGGED/R1/Tags/a.lua", "Tags = 'rules1'\n");
    // Numbers and strings carry separate priorities. The speed of 99 comes with 1 against the base
    // folder's 2 and loses, while the role comes with 5 against a base script that states no
    // priority and wins.
    m_data.Write("Ship/TAGGED/R1/Props/a.lua",
                 "Number_Properties_Priority = 1\nNumber_Properties = { speed = 99 }\n"
                 "String_Properties_Priority = 5\nString_Properties = { role = 'raider' }\n");
    // Priority 2 equals that of the base folder, and a tie goes to the later script. Only armour
    // is named here, so speed keeps its value of 10.
    m_data.Write("Ship/TAGGED/R2/Props/a.lua", "Number_Properties_Priority = 2\nNumber_Properties = { armour = 7 }\n");
    SetRules(1, "R1,R2");
    EntStatic* record = staticGet(EntType::Ship, "tagged", false);
    record->loadTagsAndProps("data:Ship\\TAGGED");
    ASSERT_NE(record->tags, nullptr);
    // Tags add up over the folders instead of replacing one another: fast and Big come from the
    // base, rules1 from R1. The script b.lua defines no Tags and takes nothing away. Lookups
    // ignore case.
    EXPECT_TRUE(TagManager::TagSetContains(record->tags, "big"));
    EXPECT_TRUE(TagManager::TagSetContains(record->tags, "FAST"));
    EXPECT_TRUE(TagManager::TagSetContains(record->tags, "rules1"));
    float number = 0.0f;
    EXPECT_TRUE(PropManager::NumPropsFind(record->numberProperties, "speed", number));
    EXPECT_EQ(number, 10.0f) << "priority 1 does not replace priority 2";
    EXPECT_TRUE(PropManager::NumPropsFind(record->numberProperties, "ARMOUR", number));
    EXPECT_EQ(number, 7.0f) << "the same priority later replaces";
    std::string text;
    EXPECT_TRUE(PropManager::StrPropsFind(record->stringProperties, "role", text));
    EXPECT_EQ(text, "raider");
    EXPECT_FALSE(PropManager::StrPropsFind(record->stringProperties, "count", text)) << "a number is no string property";

    // Loading again starts afresh; a type without tag scripts has none.
    SetRules(1, "");
    // R1 still has its tag script on disk but is no longer listed in the rules, and the base
    // script now defines no Tags. Tags kept from the first load would show up as a set that is not
    // null.
    m_data.Write("Ship/TAGGED/Tags/a.lua", "Other = 'y'\n");
    record->loadTagsAndProps("data:Ship\\TAGGED");
    EXPECT_EQ(record->tags, nullptr);
    EXPECT_TRUE(PropManager::NumPropsFind(record->numberProperties, "speed", number));
    EXPECT_FALSE(PropManager::NumPropsFind(record->numberProperties, "nothing", number));
}

TEST_F(RegistryTest, FamiliesAndSupplyByWorkedTables)
{
    FamilyList& caps = FamilyListMgr::instance()->unitcapsFamily;
    // Families are numbered in the order they are added, so Fighter is 0, Corvette 1, Frigate 2
    // and Capital 3. The supply pairs below refer to these numbers.
    for (const char* name : {"Fighter", "Corvette", "Frigate", "Capital"})
        caps.AddFamily(name);
    FamilyListMgr::instance()->attackFamily.AddFamily("Smallcraft");
    EntStatic* record = staticGet(EntType::Ship, "supplied", false);
    // Pairs (family, value): (0, 2), (2, 0), (3, 5).
    record->supplyCount = 3;
    const int families[] = {0, 2, 3};
    const float values[] = {2.0f, 0.0f, 5.0f};
    // Families and values are parallel arrays, and supplyCount says how many leading entries are
    // in use. The three have to be changed together.
    std::copy(families, families + 3, record->supplyFamilies);
    std::copy(values, values + 3, record->supplyValues);

    EXPECT_TRUE(record->HasSupplyFamily("fighter"));
    EXPECT_FALSE(record->HasSupplyFamily("Frigate")) << "its value is 0";
    EXPECT_FALSE(record->HasSupplyFamily("Corvette"));
    EXPECT_EQ(record->GetSupplyValue(3), 5.0f);
    // Family 1 has no pair at all, which reads as 0, just like the pair of family 2 whose value is
    // 0.
    EXPECT_EQ(record->GetSupplyValue(1), 0.0f);

    struct AllowCase {
        float available[4];
        bool allowed;
    };
    // Each array is indexed by family. A negative entry means that the family is skipped, 0 that
    // it is full, and anything above 0 that it has room, even if less than the record's value: 1
    // is enough for values of 2 and 5. At least one family has to be counted and none of those
    // counted may be full. Family 2 has the value 0 and is ignored, which is why the first row
    // passes.
    const AllowCase allow[] = {
        {{1, 0, 0, 1}, true},    // families 0 and 3 have room
        {{0, 9, 9, 9}, false},   // family 0 full
        {{-1, 0, 0, -1}, false}, // both skipped: nothing counted
        {{-1, 0, 0, 4}, true},   // 0 skipped, 3 has room
        {{-2, 5, 5, 0}, false},  // 3 full
    };
    for (const AllowCase& c : allow)
        EXPECT_EQ(record->AllowSupplyValues(c.available), c.allowed)
            << c.available[0] << " " << c.available[1] << " " << c.available[2] << " " << c.available[3];
    float totals[4] = {1, 1, 1, 1};
    record->AccumSupplyValues(totals);
    // The values are added to what is there: 1 + 2 for family 0 and 1 + 5 for family 3, with the
    // other two left at 1.
    EXPECT_EQ(std::vector<float>(totals, totals + 4), (std::vector<float>{3, 1, 1, 6}));
    const int wanted[] = {1, 3};
    float picked[2] = {0, 0};
    // This form fills the output by position in the wanted list, not by family number: family 1
    // goes to slot 0 and family 3 to slot 1.
    record->AccumSupplyValues(wanted, picked, 2);
    EXPECT_EQ(std::vector<float>(picked, picked + 2), (std::vector<float>{0, 5}));

    SimKit::Diagnostics diagnostics;
    EXPECT_EQ(record->GetAttackFamilyIndex(), -1);
    EXPECT_TRUE(diagnostics.contains("Could not find an attack family for ship name SUPPLIED!\r\nCheck spelling and "
                                     "capitalisation in the level file"));
    record->AttackFamily = 0;
    EXPECT_EQ(record->GetCombatFamilyIndex(), 0) << "the attack family stands in";
    record->CombatFamily = 4;
    // The index comes back as set, and the attack family no longer plays a part. Nothing here
    // checks it against a list of families.
    EXPECT_EQ(record->GetCombatFamilyIndex(), 4);
    ASSERT_NE(record->GetAttackFamily(), nullptr);
    EXPECT_EQ(record->GetAttackFamily()->name, "SMALLCRAFT");
    EXPECT_EQ(record->GetArmourFamily(), nullptr);
}

TEST_F(RegistryTest, SmallRecordOperations)
{
    const QvTest::FatalReportsExpected fatalReportsAreTheSubject;
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case names[] = {{"Invisible", 0}, {"Mesh", 1}, {"SoftDot", 2}, {"HardDot", 3}, {"FOWDot", 4}};
    for (const Case& c : names)
        EXPECT_EQ(EntStatic::convertStringToSMRepresentation(c.text), c.value);
    SimKit::Diagnostics diagnostics;
    // The names are matched with their exact case, so "mesh" is unknown. It is reported as fatal,
    // yet the call returns and gives 3, the value of HardDot.
    EXPECT_EQ(EntStatic::convertStringToSMRepresentation("mesh"), 3);
    EXPECT_TRUE(diagnostics.contains("Invalid SMRepresentation 'mesh'"));
    EXPECT_EQ(diagnostics.fatalCount(), 1u);

    auto* record = dynamic_cast<EntWithMeshStatic*>(staticGet(EntType::Ship, "accurate", false));
    EXPECT_EQ(record->calcSpeedvsAccuracy(50.0f), 1.0f) << "no table";
    // Values between two speeds are interpolated: 150 is halfway from 0.9 to 0.5 and gives 0.7,
    // 300 is halfway from 0.3 to 0.1 and gives 0.2. Speeds outside the table take the nearest end.
    // The repeated 200 makes a step, where the speed 200 itself takes the first entry, 0.5.
    // Interpolating between the two equal speeds would divide by zero.
    const float speeds[] = {100, 200, 200, 400};
    const float accuracy[] = {0.9f, 0.5f, 0.3f, 0.1f};
    std::copy(speeds, speeds + 4, record->speedVsAccuracySpeeds);
    std::copy(accuracy, accuracy + 4, record->speedVsAccuracyValues);
    record->speedVsAccuracyCount = 4;
    struct Speed {
        float speed, expected;
    };
    const Speed table[] = {{0, 0.9f}, {100, 0.9f}, {150, 0.7f}, {200, 0.5f}, {300, 0.2f}, {400, 0.1f}, {900, 0.1f}};
    for (const Speed& s : table)
        EXPECT_FLOAT_EQ(record->calcSpeedvsAccuracy(s.speed), s.expected) << s.speed;
    // With one entry there is no pair to interpolate between, so its accuracy holds at each speed.
    record->speedVsAccuracyCount = 1;
    EXPECT_FLOAT_EQ(record->calcSpeedvsAccuracy(900.0f), 0.9f);

    EXPECT_EQ(record->getStrikeGroupSpeed(), 10.0f) << "the main engine's speed";
    // A speed of 0 counts as set and is returned as it is. Falling back to the engine therefore
    // cannot be decided by testing for 0.
    record->strikeGroupSpeed = 0.0f;
    EXPECT_EQ(record->getStrikeGroupSpeed(), 0.0f);
    EXPECT_EQ(record->pixelSize, 1.0f);

    EntWithMeshStatic::SpawnResource spawn;
    spawn.kind = EntType::Salvage;
    spawn.typeName = "chunk";
    record->addResourceToSpawnWhenDying(spawn);
    EXPECT_EQ(record->deathSpawns.size(), 1u);
    EXPECT_NE(staticFind("chunk", 1u << 4), nullptr) << "the spawned kind is loaded at once";

    SimKit::CallRecorder recorder;
    // The fixture closes the static data once more in its TearDown, so closing has to cope with a
    // registry that is already empty.
    staticClose();
    EXPECT_EQ(recorder.count("WeaponStatic::Clear"), 1u);
    EXPECT_EQ(staticFindFirst(), nullptr);
}

// Families --------------------------------------------------------------------------------------

TEST_F(RegistryTest, FamilyListsAreReadFromTheirFileInOrder)
{
    m_data.Write("scripts/FamilyList.lua",
                 "attackFamily = {\n"
                 "  { name = 'Fighter', numParam = 3, stringParam = 'Small craft', show = 'Always', indent = 2 },\n"
                 "  { stringParam = 'no name' },\n"
                 "  { name = 'Frigate', QV1toQV2FamilyName = 'corvette', show = 'never' },\n"
                 "  { name = 'Corvette', show = 'sometimes' },\n"
                 "  7,\n"
                 "  { name = 'Capital' },\n"
                 "}\n"
                 "unitcapsFamily = { { name = 'Cap' } }\n");
    // The lists are read when the manager is first asked for. Releasing it after the file is
    // written makes sure that the next call reads this file and not lists built earlier.
    FamilyListMgr::release();
    const FamilyList& attack = FamilyListMgr::instance()->attackFamily;
    // Fighter, Frigate and Corvette get the indices 0, 1 and 2: a skipped entry uses up no index.
    // Capital comes after the number 7 and is not read.
    ASSERT_EQ(attack.size(), 3) << "the entry without a name is skipped; the list stops at the number";
    const Family* fighter = attack.GetFamily(0);
    EXPECT_EQ(fighter->name, "FIGHTER");
    EXPECT_EQ(fighter->numParam, 3);
    EXPECT_EQ(fighter->stringParam, "Small craft");
    EXPECT_EQ(fighter->displayString, L"Small craft");
    EXPECT_EQ(fighter->show, Family::ShowAlways);
    EXPECT_EQ(fighter->indent, 2);
    EXPECT_EQ(attack.GetFamily(1)->show, Family::ShowNever);
    EXPECT_EQ(attack.GetFamily(2)->show, Family::ShowNotEmpty) << "an unknown show mode leaves the default";
    // An index at or past the size, or below 0, gives null, so the -1 of a failed search can be
    // passed on without a check of its own.
    EXPECT_EQ(attack.GetFamily(3), nullptr);
    EXPECT_EQ(attack.GetFamily(-1), nullptr);
    EXPECT_EQ(FamilyListMgr::instance()->unitcapsFamily.size(), 1);
    EXPECT_EQ(FamilyListMgr::instance()->armourFamily.size(), 0);

    EXPECT_EQ(attack.GetFamilyIndex("fighter", false, false), 0);
    EXPECT_EQ(attack.GetFamilyIndex("corvette", false, false), 2);
    // The second argument lets the first-game names take part. The list is searched from the
    // front, and Frigate at index 1, which carries corvette as such a name, comes before Corvette
    // itself at index 2.
    EXPECT_EQ(attack.GetFamilyIndex("corvette", true, false), 1) << "a first-game name wins over a later own name";
    EXPECT_TRUE(attack.DoesExist("CORVETTE", false));
    SimKit::Diagnostics diagnostics;
    // The third argument silences the report but leaves the result at -1, for callers that expect
    // a name to be missing.
    EXPECT_EQ(attack.GetFamilyIndex("Destroyer", false, true), -1);
    EXPECT_TRUE(diagnostics.lines().empty()) << "quiet";
    EXPECT_EQ(attack.GetFamilyIndex("Destroyer", false, false), -1);
    EXPECT_TRUE(diagnostics.contains("could not find family Destroyer, All family names should be defined in "
                                     "data\\scripts\\FamilyList.lua.\r\nCheck that any families you've assigned to "
                                     "ships / subsystems / resources are defined in this lua file."));
    EXPECT_EQ(attack.GetFamily(std::string("frigate")), attack.GetFamily(1));
}

}  // namespace
