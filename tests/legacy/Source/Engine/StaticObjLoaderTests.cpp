// The legacy definition loaders and functions over definition files the tests write: each loader's
// path, published record, script state, time stamp and animation states; weapon mounts and
// hardpoint frames on a model the project's model writer makes with gun and hardpoint joints; the
// deaths' spawns; a weapon's accuracy and misc values; addAbility's keywords and adders. The
// definitions call only these functions (the key vocabulary is registered elsewhere), through a
// test registration of what solInit registers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Source/Engine/CloakManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StaticObjFunctions.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StaticObjLoader_kinds.h"
#include "Source/Engine/StaticObjLoader_steps.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/PlatImpl.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace LegacyDefinitionTest {

using FileIOTest::Report;
using FileIOTest::Reports;

// Takes its argument by value, so the loop edits a private copy and the caller's path keeps its
// slashes. A root such as "/tmp/x" comes back as "\tmp\x", the separator the loaders' own paths
// use ("data:Ship\Frig\Frig.ship").
std::string WindowsPath(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

// What the probe() of a definition saw while it ran.
struct Seen {
    // The two flags are separate, so a test can tell "ran in the object state", "ran in the weapon
    // state" and "never ran" (both false) apart.
    bool objectState = false;
    bool weaponState = false;
    // The record pointers are only for comparing with the record a test passed in. They stay here
    // after the loader returns, and may outlive the record, so they must not be followed.
    ShipStatic* ship = nullptr;
    DustCloudStatic* dustCloud = nullptr;
    NebulaStatic* nebula = nullptr;
    AsteroidStatic* asteroid = nullptr;
    SalvageStatic* salvage = nullptr;
    // Besides showing that a file ran once, a count of 0 is how the failure tests prove a script
    // stopped: they put probe() after the failing line and expect that it was not reached.
    int calls = 0;
};
// A script function receives nothing but the Lua state, so what it sees has to travel through a
// global. SetUp resets it, and a test that loads several files and checks it after each must reset
// it itself.
Seen gSeen;

// Copies the publishing globals while the definition is still running. The loaders set them back
// to null before they return, so a test could not look at them afterwards. The zero returned tells
// Lua that there are no results.
int Probe(lua_State*)
{
    // The running state is recognised by address: sctSetState makes gpLuaState the chosen entry's
    // state, so it equals the pointer stored in the configuration table for exactly the state in
    // use.
    gSeen.objectState = gpLuaState == sctStateConfigs[SCT_ObjectState].state;
    gSeen.weaponState = gpLuaState == sctStateConfigs[SCT_WeaponState].state;
    gSeen.ship = gNewShipStatic;
    gSeen.dustCloud = gNewDustCloudStatic;
    gSeen.nebula = gNewNebulaStatic;
    gSeen.asteroid = gNewAsteroidStatic;
    gSeen.salvage = gNewSalvageStatic;
    ++gSeen.calls;
    return 0;
}

// SetUp assigns this once per script state, so it ends up holding the tag of the last pass, the
// weapon state's, and StartShipConfig uses that value in the object state. Both passes create
// their tags in the same order; keep it so when adding types.
int gShipTag = 0;

// Gives the script its handle on the record being defined, the "s" that LoadShip's first line
// stores and the other functions take as their first argument. With no ship published it returns
// nil instead of a handle to nothing.
int StartShipConfig(lua_State* L)
{
    if (gNewShipStatic == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    // The pointer is converted to EntStatic before it loses its type on the way into the script.
    // Whoever takes it out again must start from that same base, as a derived and a base pointer
    // need not hold the same address.
    sctPutClass(static_cast<EntStatic*>(gNewShipStatic), gShipTag);
    return 1;
}

// hardpoint(name): the hardpoint frame of the ship being defined.
vector3 gHardPointPosition;
// Position and frame are kept in globals so that a test can read them after the load. They are not
// reset between loads, so they mean something only after a definition that asked for a hardpoint
// has succeeded.
matrix3 gHardPointFrame;
// Reads the published ship without a null check, unlike StartShipConfig, so it may be called only
// from a ship definition. The result of loadHardPointCoordSys is not needed: inside a running
// definition a missing joint ends the script, which LoadShip's return value then shows.
int HardPoint(lua_State*)
{
    loadHardPointCoordSys(sctGetString(1), gNewShipStatic->hierarchy, gHardPointPosition, gHardPointFrame,
                          gNewShipStatic->name.c_str());
    return 0;
}

// Gives a test a private data folder mounted as "data", both script states with the functions
// under test, and family lists with known positions. A test writes a definition, loads it into a
// record and checks the record and the reports.
class LegacyDefinitions : public FileIOTest::Fixture {
protected:
    // The order matters: the files are written and the "data" alias is mounted before the platform
    // and the scripts start, and the functions are registered only once the script states exist.
    // TearDown takes the layers down again from the scripts to the folder.
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        Write("ui/UI.lua", "-- no tuning values yet\n");
        // The attack style scripts the definitions name (the style alone, no tuning).
        Write("scripts/attack/DogFight.lua", "AttackStyleName = DogFight\n");
        Write("scripts/attack/FlyRound.lua", "AttackStyleName = FlyRound\n");
        // The source gets the folder with backslashes, while the alias below gets it as the system
        // spells it. The two calls take the same folder in different spellings.
        FilePathHD* source = FilePathHD::Create(WindowsPath(m_dir.Path()).c_str(), SM_Read);
        // A failed ASSERT here returns from SetUp; GoogleTest then skips the test body but still
        // runs TearDown.
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(FilePath::AddAlias("data", m_dir.Path().c_str(), 100, source));
        ASSERT_TRUE(SysUtilImpl::startup());
        ASSERT_TRUE(sctInitialize());
        // Tags and functions belong to the state that is selected when they are registered, so the
        // whole set is made twice. Ship definitions run in the object state and weapon definitions
        // in the weapon state, and a ship's weapon mount can start a weapon definition while the
        // ship's is still running.
        for (int state : {SCT_ObjectState, SCT_WeaponState}) {
            sctSetState(state);
            for (int32_t id : {SOL_EntStatic, SOL_ResourceStatic, SOL_AsteroidStatic, SOL_SalvageStatic,
                               SOL_DustCloudStatic, SOL_NebulaStatic, SOL_SubSystemStatic, SOL_WeaponStatic})
                sctNewTypeTag(id);
            // Only the ship's tag is kept, since StartShipConfig is the one function registered
            // here that creates a handle itself. The other tags are just made known to the state.
            gShipTag = sctNewTypeTag(SOL_ShipStatic);
            sctRegister("probe", Probe);
            sctRegister("hardpoint", HardPoint);
            sctRegister("StartShipConfig", StartShipConfig);
            sctRegister("StartShipWeaponConfig", solStartShipWeaponConfig);
            sctRegister("StartSubSystemWeaponConfig", solStartSubSystemWeaponConfig);
            sctRegister("SpawnSalvageOnDeath", solSpawnSalvageOnDeath);
            sctRegister("SpawnDustCloudOnDeath", solSpawnDustCloudOnDeath);
            sctRegister("setAccuracy", solSetAccuracy);
            sctRegister("setMiscValues", solSetMiscValues);
            sctRegister("StartWeaponConfig", solStartWeaponConfig);
            sctRegister("AddWeaponResult", solAddWeaponResult);
            sctRegister("setPenetration", solSetPenetration);
            sctRegister("setAngles", solSetAngles);
            sctRegister("addAbility", solAddAbility);
            // Pairs with the sctSetState at the top of the loop. Without it the selected state
            // would stay selected after SetUp, and the loaders would not start from the neutral
            // state the tests compare with.
            sctResetState();
        }
        // The lists are shared by the whole process, so they are thrown away before being filled;
        // names left by an earlier test would shift the positions. In the attack and dock lists
        // Fighter is 0, Frigate 1 and Corvette 2, and the expected numbers in the tests rest on
        // that.
        FamilyListMgr::release();
        for (FamilyList* list : {&FamilyListMgr::instance()->attackFamily, &FamilyListMgr::instance()->dockFamily})
            for (const char* name : {"Fighter", "Frigate", "Corvette"})
                list->AddFamily(name);
        // The build list has another order than the attack list: Frigate is 0 and Fighter 1. A
        // lookup in the wrong list therefore gives a wrong number, not one that happens to match.
        for (const char* name : {"Frigate", "Fighter"})
            FamilyListMgr::instance()->buildFamily.AddFamily(name);
        // Here Fighter is 0 and Corvette 1, against 2 for Corvette in the attack and dock lists.
        // "Barge" is in none of the lists, which the CanBuildShips case relies on.
        for (const char* name : {"Fighter", "Corvette"})
            FamilyListMgr::instance()->displayFamily.AddFamily(name);
        // Light is 0 and Heavy 1, the indices that calculatePentrationVs is asked about.
        for (const char* name : {"Light", "Heavy"})
            FamilyListMgr::instance()->armourFamily.AddFamily(name);
        gSeen = Seen();
        // Cleared last, so that whatever the start-up reported does not count towards a test's
        // expected number of reports.
        Reports().clear();
    }
    // Weapon types and family lists are process-wide and have to be cleared here:
    // WeaponStatic::Create returns a type that already exists without reading its file, so a "Gun"
    // left over would hide the next test's definition.
    void TearDown() override
    {
        sctDenitialize();
        SysUtilImpl::shutdown();
        FamilyListMgr::release();
        WeaponStatic::Clear();
        FileIOTest::Fixture::TearDown();
    }
    // The path is relative to the test's own folder and uses forward slashes. Writing the same
    // path again replaces the text, which several tests use to run one definition name with
    // different contents.
    void Write(const std::string& relative, const std::string& text) const { QvTest::WriteFile(m_dir / relative, text); }
    // The ship type "FRIG" from a definition whose body follows "s = StartShipConfig()".
    bool LoadShip(ShipStatic& ship, const std::string& body)
    {
        Write("Ship/FRIG/FRIG.ship", "s = StartShipConfig()\n" + body + "\n");
        return solLoadShip(&ship, "FRIG");
    }
    // Picks the fatal reports in the order they came and takes the first piece of each as its
    // text. Tests use the number of entries to show that a failure was reported once and not
    // repeated by a caller.
    std::vector<std::string> FatalTexts() const
    {
        std::vector<std::string> texts;
        for (const Report& report : Reports())
            if (report.Fatal())
                texts.push_back(report.pieces[0]);
        return texts;
    }
    // Searches for a part of the text, so a message is found whatever file and line stand around
    // it. It says nothing about how often the message came; where that matters the tests also
    // check the size of FatalTexts.
    bool FatalHas(const std::string& text) const
    {
        for (const std::string& fatal : FatalTexts())
            if (fatal.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Belongs to the fixture object, so the folder outlives TearDown and is still there while the
    // scripts and file sources are being closed.
    QvTest::TempDir m_dir;
};

// Compares each component with a fixed tolerance of 0.00001, since the values come out of cross
// products and degree conversions in single precision. It uses EXPECT, so one bad vector does not
// hide the checks after it.
void ExpectNear(const vector3& v, float x, float y, float z, const std::string& what)
{
    EXPECT_NEAR(v.x, x, 1e-5f) << what;
    EXPECT_NEAR(v.y, y, 1e-5f) << what;
    EXPECT_NEAR(v.z, z, 1e-5f) << what;
}

// ----- the loaders -----

// Each loader runs data:<folder>\<name>\<name>.<ext> in state 1 with its kind's record published
// (none for resources), keeps the file's time stamp, and reads the animation states of ships,
// resources and nebulae but never of dust clouds; every published record is taken back after.
TEST_F(LegacyDefinitions, EachLoaderRunsItsFileInStateOneWithItsRecordAndTimeStamp)
{
    // The file column is the path written to disk with forward slashes; the madState column is the
    // path the loader is expected to build, with the alias and backslashes. Asteroids and salvage
    // share one loader and the extension "resource" but have folders of their own.
    struct Case {
        EntType kind;
        const char* name;
        const char* file;
        const char* madState;  // null: none read
    };
    const Case cases[] = {
        {EntType::Ship, "Frig", "Ship/Frig/Frig.ship", "data:Ship\\Frig\\Frig.madState"},
        {EntType::Asteroid, "Rock", "Resource/Asteroid/Rock/Rock.resource", "data:Resource\\Asteroid\\Rock\\Rock.madState"},
        {EntType::Salvage, "Hulk", "Resource/Salvage/Hulk/Hulk.resource", "data:Resource\\Salvage\\Hulk\\Hulk.madState"},
        {EntType::DustCloud, "Cloud1", "DustCloud/Cloud1/Cloud1.dustcloud", nullptr},
        {EntType::Nebula, "N", "Nebula/N/N.nebula", "data:Nebula\\N\\N.madState"},
    };
    // Grows by one before each file, so Frig gets 1200000001, Rock 1200000002 and so on. A stamp
    // carried over from the previous case, or taken from the clock, would not match.
    uint32_t stamp = 1200000000u;
    // The state that is current before any load. Every loader has to put it back, or the next
    // script call would run in the wrong state.
    lua_State* const outside = gpLuaState;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Write(c.file, "probe()\n");
        ++stamp;
        // Sets access and modification time together, after the file is written and before it is
        // loaded, because writing it would change the time again.
        struct utimbuf times = {static_cast<time_t>(stamp), static_cast<time_t>(stamp)};
        ASSERT_EQ(utime((m_dir / c.file).c_str(), &times), 0);
        gSeen = Seen();
        // Owns whichever record the switch creates. Each case hands its pointer over straight
        // after new, so a failing ASSERT further down cannot leak it, while the typed local
        // pointer is still used for the load and the comparison.
        std::unique_ptr<EntStatic> record;
        bool ran = false;
        switch (c.kind) {
        case EntType::Ship: {
            auto* ship = new ShipStatic(c.name);
            record.reset(ship);
            ran = solLoadShip(ship, c.name);
            EXPECT_EQ(gSeen.ship, ship);
            break;
        }
        case EntType::DustCloud: {
            auto* cloud = new DustCloudStatic(c.name);
            record.reset(cloud);
            ran = solLoadDustCloud(cloud, c.name);
            EXPECT_EQ(gSeen.dustCloud, cloud);
            break;
        }
        case EntType::Nebula: {
            auto* nebula = new NebulaStatic(c.name);
            record.reset(nebula);
            ran = solLoadNebula(nebula, c.name);
            EXPECT_EQ(gSeen.nebula, nebula);
            break;
        }
        default: {
            // Asteroids and salvage are published as their kinds, so that their start functions
            // find them.
            ResourceStatic* resource = nullptr;
            // The concrete class matters here, not only the kind passed to the loader: a plain
            // ResourceStatic is not published as an asteroid, as the test of failed runs shows.
            if (c.kind == EntType::Asteroid)
                resource = new AsteroidStatic(c.name);
            else
                resource = new SalvageStatic(c.name);
            record.reset(resource);
            ran = solLoadResource(resource, c.name, c.kind);
            EXPECT_EQ(gSeen.ship, nullptr);
            // Exactly one of the two pointers may be set. For Rock the asteroid pointer must be
            // the record and the salvage pointer null, for Hulk the reverse; both are compared
            // through their common base.
            EXPECT_EQ(static_cast<ResourceStatic*>(gSeen.asteroid), c.kind == EntType::Asteroid ? resource : nullptr);
            EXPECT_EQ(static_cast<ResourceStatic*>(gSeen.salvage), c.kind == EntType::Salvage ? resource : nullptr);
            // The definition consists of probe() alone and never mentions resourcing points, so
            // this value is the loader's own doing.
            EXPECT_EQ(resource->resourcingPointsInitialised, 1);
            break;
        }
        }
        EXPECT_TRUE(ran);
        EXPECT_EQ(gSeen.calls, 1);
        EXPECT_TRUE(gSeen.objectState);
        EXPECT_EQ(record->fileTimeStamp, stamp);
        // No animation state file is written in this test, yet the record gets its object. What is
        // checked is therefore the path and prefix the loader chose, not any contents read from
        // the file.
        if (c.madState == nullptr) {
            EXPECT_EQ(record->madStatic, nullptr);
        } else {
            ASSERT_NE(record->madStatic, nullptr);
            EXPECT_EQ(record->madStatic->getPath(), c.madState);
            EXPECT_EQ(record->madStatic->getPrefix(), c.name);
        }
        // The record is deleted at the end of this round, so a global that still pointed to it
        // would dangle and the next definition could write through it.
        EXPECT_EQ(gNewShipStatic, nullptr);
        EXPECT_EQ(gNewDustCloudStatic, nullptr);
        EXPECT_EQ(gNewNebulaStatic, nullptr);
        EXPECT_EQ(gNewAsteroidStatic, nullptr);
        EXPECT_EQ(gNewSalvageStatic, nullptr);
        EXPECT_EQ(gpLuaState, outside);
    }
    // The path rule can also be asked for without loading anything. These two are the kinds whose
    // folder and extension share the same word.
    EXPECT_EQ(solDefinitionPath(EntType::DustCloud, "Cloud1"), "data:DustCloud\\Cloud1\\Cloud1.dustcloud");
    EXPECT_EQ(solDefinitionPath(EntType::Nebula, "N"), "data:Nebula\\N\\N.nebula");
}

// A ship whose definition fails gets no animation states; a resource or nebula gets them anyway.
// The failure is the one report naming the file and line; an animation state read once is kept.
TEST_F(LegacyDefinitions, AFailedRunLeavesShipsWithoutAnimationStatesButNotResourcesOrNebulae)
{
    // Announced before the first failing load, since fatal reports are an expected part of what
    // follows.
    ExpectFatal();
    Write("Ship/Bad/Bad.ship", "probe()\nerror(\"broken\")\n");
    Write("Nebula/Bad/Bad.nebula", "error(\"broken\")\n");
    Write("Resource/Asteroid/Bad/Bad.resource", "error(\"broken\")\n");
    ShipStatic ship("Bad");
    EXPECT_FALSE(solLoadShip(&ship, "Bad"));
    EXPECT_EQ(ship.madStatic, nullptr);
    EXPECT_TRUE(FatalHas("Ship\\Bad\\Bad.ship:2:"));
    NebulaStatic nebula("Bad");
    EXPECT_FALSE(solLoadNebula(&nebula, "Bad"));
    ASSERT_NE(nebula.madStatic, nullptr);
    ResourceStatic rock(EntType::Asteroid, "Bad");  // not an asteroid record: nothing is published
    EXPECT_FALSE(solLoadResource(&rock, "Bad", EntType::Asteroid));
    EXPECT_NE(rock.madStatic, nullptr);
    // The address is remembered so that the second load can be told apart from one that builds an
    // equal but new object.
    const MadStateStatic* first = nebula.madStatic.get();
    EXPECT_FALSE(solLoadNebula(&nebula, "Bad"));
    EXPECT_EQ(nebula.madStatic.get(), first);
    EXPECT_EQ(FatalTexts().size(), 3u);
}

// ----- mounts and hardpoints -----

class LegacyMounts : public LegacyDefinitions {
protected:
    // Puts a model with gun and hardpoint joints under the ship's own name and loads it, so that
    // m_ship has a hierarchy before any definition runs. Mounts and hardpoints look up their
    // joints there while the script is running.
    void SetUp() override
    {
        LegacyDefinitions::SetUp();
        // The string is built from the byte range, not from a C string, so zero bytes in the model
        // do not cut it short.
        const std::vector<uint8_t> bytes = PMXLegacy::WriteModel(PMXLegacy::MountingModel());
        Write("Ship/FRIG/FRIG.pmx", std::string(bytes.begin(), bytes.end()));
        // The mounts' weapon, read from its definition while the ship's runs.
        Write("Weapon/Gun/Gun.wepn", "StartWeaponConfig(nil, 'Fixed', 'Bullet', 'Shell', 'Normal', 2000, 1200, 1, 2, 0, "
                                     "0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0)\n");
        m_ship = std::make_unique<ShipStatic>("FRIG");
        m_ship->LoadModel("");
        ASSERT_NE(m_ship->hierarchy, nullptr);
    }
    // The ship goes first, then the shared models it refers to, and only then the scripts and the
    // platform below them.
    void TearDown() override
    {
        m_ship.reset();
        staticModelsClear();
        LegacyDefinitions::TearDown();
    }
    // Has the name "FRIG", the same as the definition LoadShip writes. One object may be loaded
    // more than once in a test, as the hardpoint test does.
    std::unique_ptr<ShipStatic> m_ship;
};

// The gun "Gun" with GunSlave and GunSlave1 is three mounts, each slave driven by and firing at an
// offset from the mount before it; "Aux" with AuxSlave and AuxSlave2 but no AuxSlave1 stops at two.
TEST_F(LegacyMounts, SlavesAreFoundByNameUpToTheFirstMissingOne)
{
    // The arguments after the ship are the weapon type, the joint's base name and the fire event.
    // Both lines mount the weapon "Gun", so the first one also shows that the weapon name and the
    // joint name are separate things.
    ASSERT_TRUE(LoadShip(*m_ship, "StartShipWeaponConfig(s, \"Gun\", \"Gun\", \"Fire\")\n"
                                  "StartShipWeaponConfig(s, \"Gun\", \"Aux\", \"\")"));
    const auto& mounts = m_ship->weaponInfo.weapons;
    ASSERT_EQ(mounts.size(), 5u);
    struct Expect {
        const char* joint;
        const char* fireEvent;
        int32_t driver, offset;
    };
    // The driver is an index into the ship's whole mount list, not into the gun's own group: Aux
    // is mount 3, so AuxSlave has driver 3 and not 0. A first mount has driver -1 and offset 0,
    // whatever its place in the list, and the slaves do not inherit the fire event.
    const Expect expects[] = {{"Gun", "Fire", -1, 0}, {"GunSlave", "", 0, 0}, {"GunSlave1", "", 1, 1},
                              {"Aux", "", -1, 0},     {"AuxSlave", "", 3, 3}};
    for (size_t i = 0; i < mounts.size(); ++i) {
        SCOPED_TRACE(expects[i].joint);
        EXPECT_EQ(mounts[i]->jointName, expects[i].joint);
        EXPECT_EQ(mounts[i]->weaponName, "Gun");
        EXPECT_EQ(mounts[i]->fireEventName, expects[i].fireEvent);
        EXPECT_EQ(mounts[i]->slaveDriverIndex, expects[i].driver);
        EXPECT_EQ(mounts[i]->fireOffsetIndex, expects[i].offset);
    }
    // The test never creates the weapon type. It exists because mounting the gun made the loader
    // read Gun.wepn in the middle of the ship's definition; 1200 is the seventh argument there.
    ASSERT_NE(WeaponStatic::Find("Gun"), nullptr);
    EXPECT_FLOAT_EQ(WeaponStatic::Find("Gun")->weaponFireRange, 1200.0f) << "read from its definition";
}

// The frame: direction and rest towards their joints, (0, 1, 0) and (0, 0, 1) without them, the
// side their cross product; a muzzle joint's offset in the frame, the position joint without one.
TEST_F(LegacyMounts, MountFramesComeFromTheJointsWithTheirDefaults)
{
    ASSERT_TRUE(LoadShip(*m_ship, "StartShipWeaponConfig(s, \"Gun\", \"Gun\", \"Fire\")"));
    const auto& mounts = m_ship->weaponInfo.weapons;
    ASSERT_EQ(mounts.size(), 3u);
    // The side is direction cross rest: (0, 0, 1) x (0, -1, 0) = (1, 0, 0). Turning the two
    // factors round would give (-1, 0, 0), so the order of the product is fixed by this check.
    ExpectNear(mounts[0]->position, 1, 0, 0, "gun position");
    ExpectNear(mounts[0]->direction, 0, 0, 1, "gun direction");
    ExpectNear(mounts[0]->rest, 0, -1, 0, "gun rest");
    ExpectNear(mounts[0]->side, 1, 0, 0, "gun side");
    ExpectNear(mounts[0]->staticCoordSys.GetRow(1), 0, 0, 1, "frame row 1");
    ExpectNear(mounts[1]->position, 2, 0, 0, "slave position");
    // GunSlave has a position joint but neither of the other two, so both defaults apply, and (0,
    // 1, 0) x (0, 0, 1) again gives the side (1, 0, 0).
    ExpectNear(mounts[1]->direction, 0, 1, 0, "slave direction without its joint");
    ExpectNear(mounts[1]->rest, 0, 0, 1, "slave rest without its joint");
    ExpectNear(mounts[1]->side, 1, 0, 0, "slave side");
    EXPECT_EQ(mounts[1]->muzzleJoint, m_ship->hierarchy->getJoint("GunSlave_Position"));
    ExpectNear(mounts[1]->muzzleOffset, 0, 0, 0, "no muzzle joint");
    EXPECT_EQ(mounts[2]->muzzleJoint, m_ship->hierarchy->getJoint("GunSlave1_Muzzle"));
    // The offset is measured along the mount's own axes, not the model's. The third component
    // belongs to the frame's third row, so the muzzle lies one unit along the rest direction from
    // the mount.
    ExpectNear(mounts[2]->muzzleOffset, 0, 0, 1, "muzzle offset in the frame");
    // A fixed weapon without recoil binds nothing.
    EXPECT_TRUE(m_ship->weaponInfo.gunBindings.empty());
}

// A turret binds each mount's base; a fixed gun with recoil binds its muzzle where there is one.
TEST_F(LegacyMounts, TurretsBindTheirBasesAndRecoilBindsMuzzles)
{
    // The types are made in code before the ship loads. Mounting then finds them by name and needs
    // no definition file, and a test sets just the one field it is about.
    WeaponStatic::Register("Turret")->m_weaponType = WeaponStatic::kAnimatedTurret;
    WeaponStatic::Register("Recoiling")->recoilDistance = 0.5f;
    ASSERT_TRUE(LoadShip(*m_ship, "StartShipWeaponConfig(s, \"Turret\", \"Gun\", \"Fire\")"));
    const auto& turret = m_ship->weaponInfo.gunBindings;
    ASSERT_EQ(turret.size(), 3u);
    for (uint8_t i = 0; i < 3; ++i) {
        EXPECT_EQ(turret[i].kind, GunBinding::TurretBase);
        EXPECT_EQ(turret[i].weaponIndex, i);
    }
    // A second ship keeps its own bindings, so the turret's three and the recoiling gun's one are
    // not mixed. It needs its own LoadModel call, since the definitions here do not load a model.
    ShipStatic other("FRIG");
    other.LoadModel("");
    ASSERT_TRUE(LoadShip(other, "StartShipWeaponConfig(s, \"Recoiling\", \"Gun\", \"Fire\")"));
    // Of the three mounts only GunSlave1 has a muzzle joint, so there is one binding with weapon
    // index 2. Its value is the weapon's recoil distance.
    ASSERT_EQ(other.weaponInfo.gunBindings.size(), 1u);
    EXPECT_EQ(other.weaponInfo.gunBindings[0].kind, GunBinding::Muzzle);
    EXPECT_EQ(other.weaponInfo.gunBindings[0].weaponIndex, 2);
    EXPECT_FLOAT_EQ(other.weaponInfo.gunBindings[0].value, 0.5f);
}

// On a subsystem the fire event is optional and only a turret's first mount is bound; its slaves
// are found and bound as a ship's.
int gSubSystemTag = 0;
// The subsystem's counterpart of StartShipConfig, without its nil case: the test must publish
// gNewSubSystemStatic before it runs a file that calls this.
int StartSubSystemProbe(lua_State*)
{
    sctPutClass(static_cast<EntStatic*>(gNewSubSystemStatic), gSubSystemTag);
    return 1;
}

TEST_F(LegacyMounts, SubSystemMountsTakeAnOptionalFireEventAndBindOnlyTurrets)
{
    SubSystemStatic subsystem("Turrets");
    // Borrows the ship's hierarchy, so no model file for a subsystem is needed. It is handed back
    // at the end of the test.
    subsystem.hierarchy = m_ship->hierarchy;
    WeaponStatic::Register("Turret")->m_weaponType = WeaponStatic::kAnimatedTurret;
    WeaponStatic::Register("Recoiling")->recoilDistance = 0.5f;
    // Registered for this test alone, and in the object state, where the file is run. SetUp made a
    // tag for this type as well but kept no copy of it, so it is asked for here.
    sctSetState(SCT_ObjectState);
    gSubSystemTag = sctNewTypeTag(SOL_SubSystemStatic);
    sctRegister("StartSubSystemConfig", StartSubSystemProbe);
    sctResetState();
    Write("SubSystem/Turrets/Turrets.subs", "u = StartSubSystemConfig()\n"
                                           "StartSubSystemWeaponConfig(u, \"Recoiling\", \"Gun\")\n"
                                           "StartSubSystemWeaponConfig(u, \"Turret\", \"Aux\", \"Flash\")\n");
    // No loader is called here, so the test does a loader's steps by hand: publish the record,
    // select the state, run the file, then restore the state and take the record back.
    gNewSubSystemStatic = &subsystem;
    sctSetState(SCT_ObjectState);
    EXPECT_TRUE(sctDefinitionRun("data:SubSystem\\Turrets\\Turrets.subs")) << AllReports();
    sctResetState();
    gNewSubSystemStatic = nullptr;
    const auto& mounts = subsystem.weaponInfo.weapons;
    ASSERT_EQ(mounts.size(), 5u);
    EXPECT_EQ(mounts[0]->fireEventName, "");
    EXPECT_EQ(mounts[3]->fireEventName, "Flash");
    // The first gun takes mounts 0 to 2 and the turret 3 and 4, so GunSlave1 is driven by mount 1
    // and AuxSlave by mount 3, numbered just as on a ship.
    EXPECT_EQ(mounts[2]->slaveDriverIndex, 1);
    EXPECT_EQ(mounts[4]->slaveDriverIndex, 3);
    // The recoiling gun's first mount is not bound, its slave GunSlave1's muzzle is; the turret's
    // two mounts bind their bases.
    const auto& bindings = subsystem.weaponInfo.gunBindings;
    ASSERT_EQ(bindings.size(), 3u);
    EXPECT_EQ(bindings[0].kind, GunBinding::Muzzle);
    EXPECT_EQ(bindings[0].weaponIndex, 2);
    EXPECT_EQ(bindings[1].kind, GunBinding::TurretBase);
    EXPECT_EQ(bindings[1].weaponIndex, 3);
    EXPECT_EQ(bindings[2].weaponIndex, 4);
    // The hierarchy was only lent, so the pointer is cleared before the subsystem is destroyed.
    subsystem.hierarchy = nullptr;
}

// A mount on a joint the model lacks ends the definition, naming joint, weapon and ship.
TEST_F(LegacyMounts, AMissingPositionJointFailsTheDefinitionNamingJointWeaponAndShip)
{
    ExpectFatal();
    EXPECT_FALSE(LoadShip(*m_ship, "StartShipWeaponConfig(s, \"Gun\", \"Nope\", \"Fire\")\nprobe()"));
    // The probe stands on the line after the failing mount. It was not reached, so the script
    // really ended there and did not just log the joint and go on.
    EXPECT_EQ(gSeen.calls, 0);
    EXPECT_TRUE(FatalHas("Cannot find the Nope_Position joint in weapon Gun on ship/subsystem FRIG"));
    EXPECT_EQ(FatalTexts().size(), 1u);
}

// A hardpoint's frame has the rows side, direction and rest; without its rest joint the definition
// fails with the message; outside a definition the frame is refused and left as it was.
TEST_F(LegacyMounts, HardPointFramesAndTheirMissingJoints)
{
    ASSERT_TRUE(LoadShip(*m_ship, "hardpoint(\"HP\")"));
    ExpectNear(gHardPointPosition, 0, 1, 0, "position");
    // Direction cross rest once more: (0, 0, 1) x (0, 1, 0) = (-1, 0, 0). The rest joint points
    // the other way than the gun's, and so does the side.
    ExpectNear(gHardPointFrame.GetRow(0), -1, 0, 0, "side");
    ExpectNear(gHardPointFrame.GetRow(1), 0, 0, 1, "direction");
    ExpectNear(gHardPointFrame.GetRow(2), 0, 1, 0, "rest");

    // Comes after the good load on purpose of the order of the checks: up to here no fatal report
    // belongs to the test.
    ExpectFatal();
    EXPECT_FALSE(LoadShip(*m_ship, "hardpoint(\"Cut\")\nprobe()"));
    EXPECT_EQ(gSeen.calls, 0);
    EXPECT_TRUE(FatalHas("Cannot find the Cut_Rest joint in the hardpoint! Are you sure you defined this joint in Maya?"));

    struct Case {
        const char* joint;
        const char* message;
    };
    // The joints are asked for in the order position, direction, rest, and the first missing one
    // is named: Zed lacks its position, GunSlave its direction, Cut its rest. A weapon mount
    // accepts GunSlave with default directions, as the frame test shows; a hardpoint has no such
    // defaults.
    const Case cases[] = {
        {"Zed", "Cannot find the Zed_Position joint in the hardpoint on ship FRIG"},
        {"GunSlave", "Cannot find the GunSlave_Direction joint in the hardpoint!"},
        {"Cut", "Cannot find the Cut_Rest joint in the hardpoint!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.joint);
        Reports().clear();
        // Sevens occur in none of the model's expected positions, so a call that wrote part of its
        // result before failing would be noticed.
        vector3 position(7, 7, 7);
        matrix3 frame = matrix3::ident;
        // With no script to end, the function reports the message and returns false. A caller in
        // code has to look at that result before using the position or frame.
        EXPECT_FALSE(loadHardPointCoordSys(c.joint, m_ship->hierarchy, position, frame, "FRIG"));
        ExpectNear(position, 7, 7, 7, "left as it was");
        EXPECT_TRUE(FatalHas(c.message));
    }
}

// ----- spawns on death -----

// Each call is one record, two of one name two; the rotations are degrees made radians; a value of
// the wrong kind ends the definition with the argument's label.
TEST_F(LegacyDefinitions, SpawnsOnDeathAreOneRecordPerCall)
{
    ShipStatic ship("FRIG");
    // After the ship come name, count and percentage, then four groups of three components and a
    // random spread: position, rotation, velocity and angular velocity. In the first call that is
    // 1, 2, 3 with spread 4, then 90, 0, 180 with spread 45, and so on. No model is needed for
    // these records.
    ASSERT_TRUE(LoadShip(ship,
                         "SpawnSalvageOnDeath(s, \"Chunk\", 2, 25, 1, 2, 3, 4, 90, 0, 180, 45, 5, 6, 7, 8, 0, 90, 0, 30)\n"
                         "SpawnSalvageOnDeath(s, \"Chunk\", 1, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)\n"
                         "SpawnDustCloudOnDeath(s, \"Puff\", 3, 10, 1, 2, 3, 4, 90, 45, 5, 6, 7, 8, 255, 0.5, 0, 1, 200, 20)"));
    ASSERT_EQ(ship.salvageToSpawn.size(), 2u);
    const ShipStatic::spawnSalvage& first = ship.salvageToSpawn[0];
    EXPECT_EQ(first.name, "Chunk");
    EXPECT_EQ(first.count, 2u);
    EXPECT_FLOAT_EQ(first.percentage, 25.0f);
    ExpectNear(vector3(first.posX, first.posY, first.posZ), 1, 2, 3, "position");
    EXPECT_FLOAT_EQ(first.posRandom, 4.0f);
    // 90 degrees become half of pi and 180 become pi. The spread of 45 is converted as well, to
    // 0.785, while positions and velocities stay as written.
    ExpectNear(vector3(first.rotX, first.rotY, first.rotZ), 1.5707963f, 0, 3.1415926f, "rotation");
    EXPECT_NEAR(first.rotRandom, 0.7853981f, 1e-5f);
    ExpectNear(vector3(first.velX, first.velY, first.velZ), 5, 6, 7, "velocity");
    EXPECT_FLOAT_EQ(first.velRandom, 8.0f);
    ExpectNear(vector3(first.angVelX, first.angVelY, first.angVelZ), 0, 1.5707963f, 0, "angular velocity");
    EXPECT_NEAR(first.angVelRandom, 0.5235987f, 1e-5f);
    EXPECT_FLOAT_EQ(ship.salvageToSpawn[1].percentage, 50.0f);
    ASSERT_EQ(ship.dustCloudsToSpawn.size(), 1u);
    // A dust cloud has one rotation angle with its spread where salvage has three, so its velocity
    // starts two arguments earlier. The colour and the size follow the velocity.
    const ShipStatic::spawnDustCloud& puff = ship.dustCloudsToSpawn[0];
    EXPECT_EQ(puff.name, "Puff");
    EXPECT_EQ(puff.count, 3u);
    EXPECT_NEAR(puff.rot, 1.5707963f, 1e-5f);
    EXPECT_NEAR(puff.rotRandom, 0.7853981f, 1e-5f);
    ExpectNear(vector3(puff.velX, puff.velY, puff.velZ), 5, 6, 7, "cloud velocity");
    // The colour components are stored as the file gives them: 255 stays 255 and is not scaled to
    // the range 0 to 1.
    EXPECT_FLOAT_EQ(puff.r, 255.0f);
    EXPECT_FLOAT_EQ(puff.a, 1.0f);
    EXPECT_FLOAT_EQ(puff.size, 200.0f);
    EXPECT_FLOAT_EQ(puff.sizeRandom, 20.0f);

    struct Case {
        const char* call;
        const char* message;
    };
    // The second case shows that a number is not accepted as a name, although Lua could turn it
    // into a string. The third call is one argument short, and the missing last value is refused
    // like one of the wrong type.
    const Case cases[] = {
        {"SpawnSalvageOnDeath(s, \"C\", 1, 1, \"x\", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
         "solSpawnSalvageOnDeath: Invalid type for the position X"},
        {"SpawnSalvageOnDeath(s, 5, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
         "solSpawnSalvageOnDeath: Invalid type for the salvage Name"},
        {"SpawnSalvageOnDeath(s, \"C\", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
         "solSpawnSalvageOnDeath: Invalid type for the addedAngularVelocity Random"},
        {"SpawnDustCloudOnDeath(s, \"P\", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, \"b\", 0, 0, 0)",
         "solSpawnDustCloudOnDeath: Invalid type for the color b"},
    };
    ExpectFatal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // A new ship for each call, so that the empty lists below prove that a refused call leaves
        // no half-filled record behind.
        ShipStatic other("FRIG");
        Reports().clear();
        EXPECT_FALSE(LoadShip(other, std::string(c.call) + "\nprobe()"));
        EXPECT_TRUE(FatalHas(c.message));
        EXPECT_TRUE(other.salvageToSpawn.empty() && other.dustCloudsToSpawn.empty());
    }
}

// ----- weapon values -----

// setAccuracy sets every attack family, then each table's family (or family 0 for "damage" alone)
// its accuracy and damage flag; an unknown family is reported and stores nothing. setMiscValues
// takes two numbers.
TEST_F(LegacyDefinitions, AccuracyPerFamilyAndMiscValuesOnTheWeaponBeingDefined)
{
    WeaponStatic weapon("Gun");
    // The functions get nil as their first argument and still work, because they act on the
    // published weapon. The default 0.5 goes to all three families, then Corvette (2) gets 0.9.
    // The last table names no family, so it applies to family 0: accuracy 1 with the damage flag
    // set.
    Write("Weapon/Gun/Gun.wepn", "setAccuracy(nil, 0.5, {Corvette = 0.9}, {damage = 1})\nsetMiscValues(nil, 3, 0.25)\nprobe()\n");
    struct utimbuf times = {static_cast<time_t>(1300000000), static_cast<time_t>(1300000000)};
    ASSERT_EQ(utime((m_dir / "Weapon/Gun/Gun.wepn").c_str(), &times), 0);
    EXPECT_TRUE(solLoadWeapon(&weapon, "Gun")) << AllReports();
    EXPECT_TRUE(gSeen.weaponState);
    EXPECT_EQ(weapon.fileTimeStamp, 1300000000u);
    // The weapon loader takes its published record back as well, so a later stray call cannot
    // change this weapon.
    EXPECT_EQ(gNewWeaponStatic, nullptr);
    ASSERT_EQ(weapon.accuracy.size(), 3u);
    EXPECT_FLOAT_EQ(weapon.accuracy[0], 1.0f);
    EXPECT_TRUE(weapon.accuracyIsDamage[0]);
    EXPECT_FLOAT_EQ(weapon.accuracy[1], 0.5f);
    EXPECT_FALSE(weapon.accuracyIsDamage[1]);
    EXPECT_FLOAT_EQ(weapon.accuracy[2], 0.9f);
    EXPECT_FLOAT_EQ(weapon.recoilDistance, 3.0f);
    EXPECT_FLOAT_EQ(weapon.offsetFireTime, 0.25f);

    ExpectFatal();
    // An unknown family is the family list's report: the file goes on.
    struct Case {
        const char* text;
        const char* message;
        // Whether the load still succeeds although a fatal report was made. It is true only for
        // the unknown family, which the list reports without ending the script.
        bool runs;
    };
    const Case cases[] = {
        {"setAccuracy(nil, \"x\")", "solSetAccuracy - Second parm should be the default accuracy for the ship", false},
        {"setAccuracy(nil, 0.7, {Nope = 0.1})", "could not find family Nope", true},
        {"setMiscValues(nil, 3)", "solSetMiscValues - angles for the weapons are not filled in correctly", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Reports().clear();
        Write("Weapon/Gun/Gun.wepn", std::string(c.text) + "\n");
        // The same weapon is loaded again and again, so values set by an earlier file stay until a
        // later one overwrites them. The two checks after the loop depend on this.
        EXPECT_EQ(solLoadWeapon(&weapon, "Gun"), c.runs);
        EXPECT_TRUE(FatalHas(c.message)) << AllReports();
    }
    // Comes from the second file: its default 0.7 replaced the earlier 1.0 and 0.9 before the
    // unknown family was reached. The failing setMiscValues file after it did not touch the
    // accuracies.
    EXPECT_FLOAT_EQ(weapon.accuracy[0], 0.7f);
    EXPECT_FLOAT_EQ(weapon.accuracy[2], 0.7f);
}

// A weapon definition: StartWeaponConfig's values (its one range the weapon's farthest and
// nearest, a shield word moving the last three up by one, no effect count counting as one), the
// results on "Hit" and "Miss" in the file's order (other events dropped, unknown result words
// DamageHealth, affectees other than "Owner" the target, a negative damage marking the weapon as
// healing, a spawned weapon registered), the field chance and armour penetration, and the angles.
// Each mistyped argument is one report naming the file.
TEST_F(LegacyDefinitions, AWeaponDefinitionFillsItsValuesAndItsHitAndMissResults)
{
    WeaponStatic weapon("Gun");
    Write("Weapon/Gun/Gun.wepn",
          "StartWeaponConfig(nil, \"AnimatedTurret\", \"Missile\", \"Dart\", \"Special Attack\", 900, 1200, 5, 3,\n"
          "                  0.5, 2, 0, 1, 0, 1.5, 2, 3, 1, 0, 90, 45, 0.5, \"None\", 0, 1, 250)\n"
          "AddWeaponResult(nil, \"Hit\", \"DamageHealth\", \"Target\", 10, 20)\n"
          "AddWeaponResult(nil, \"Miss\", \"SpawnWeaponFire\", \"Target\", 1, 2, \"Shrapnel\")\n"
          "AddWeaponResult(nil, \"Hit\", \"LatchWithTarget\", \"Owner\", 0, 0)\n"
          "AddWeaponResult(nil, \"Later\", \"Disable\", \"Target\", 4, 4)\n"
          "AddWeaponResult(nil, \"Miss\", \"Push\", \"Nobody\", 5, -3)\n"
          "AddWeaponResult(nil, \"Hit\", \"Frobnicate\", \"Target\", -1, 2)\n"
          "setPenetration(nil, 40, 0.5, {Heavy = 0.25})\n"
          "setAngles(nil, 60, -90, 90, -10, 80)\n"
          "probe()\n");
    // The weapon a result spawns is read from its own definition as the result is added.
    Write("Weapon/Shrapnel/Shrapnel.wepn", "StartWeaponConfig(nil, 'Fixed', 'SphereBurst', 'Burst', 'Normal', 0, 0, 60, "
                                           "1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0)\n");
    // An ASSERT, since a definition that stopped half-way would make the long list of checks below
    // fail for no reason of their own.
    ASSERT_TRUE(solLoadWeapon(&weapon, "Gun")) << AllReports();
    EXPECT_EQ(gSeen.calls, 1);
    EXPECT_EQ(weapon.m_weaponType, WeaponStatic::kAnimatedTurret);
    EXPECT_EQ(weapon.weaponFireType, WFT_Missile);
    EXPECT_EQ(weapon.weaponFireName, "Dart");
    EXPECT_EQ(weapon.activation, WA_SpecialAttack);
    EXPECT_FLOAT_EQ(weapon.weaponFireSpeed, 900.0f);
    EXPECT_FLOAT_EQ(weapon.weaponFireRange, 1200.0f);
    // The one range is what its ship's farthest and nearest reach are made of.
    EXPECT_FLOAT_EQ(weapon.maxRange, 1200.0f);
    EXPECT_FLOAT_EQ(weapon.minRange, 1200.0f);
    EXPECT_FLOAT_EQ(weapon.weaponFireRadius, 5.0f);
    EXPECT_FLOAT_EQ(weapon.weaponFireLifetime, 3.0f);
    EXPECT_FLOAT_EQ(weapon.weaponFireMisc1, 0.5f);
    EXPECT_EQ(weapon.weaponFireAxis, 2);
    // The file gives 0 here and the weapon ends up with 1, the smallest number of effects it can
    // have from such a line.
    EXPECT_EQ(weapon.maxEffectSpawned, 1);
    EXPECT_TRUE(weapon.useVelocityPred);
    EXPECT_FALSE(weapon.doLineOfFireCheck);
    EXPECT_FLOAT_EQ(weapon.fireTime, 1.5f);
    EXPECT_FLOAT_EQ(weapon.burstFireTime, 2.0f);
    EXPECT_FLOAT_EQ(weapon.burstWaitTime, 3.0f);
    EXPECT_TRUE(weapon.shootAtSecondaries);
    EXPECT_FALSE(weapon.shootAtSurroundings);
    // The file's 90 degrees become radians and are then stored as a tenth: 90 * 0.01745 * 0.1 is
    // about 0.157. The declination follows the same rule from 45.
    EXPECT_FLOAT_EQ(weapon.m_azimuthPerStep, 90.0f * 0.017453292f * 0.1f);
    EXPECT_FLOAT_EQ(weapon.m_declinationPerStep, 45.0f * 0.017453292f * 0.1f);
    EXPECT_FLOAT_EQ(weapon.speedMultiplierWhenPointingAtTarget, 0.5f);
    // The shield word is optional. The other definitions in these tests go straight from the
    // multiplier to three last numbers; here "None" stands between them, so the 0, 1 and 250 after
    // it must still land in the right fields.
    EXPECT_FLOAT_EQ(weapon.shieldPenetration, 0.0f);  // "None"
    EXPECT_FALSE(weapon.trackOutOfArc);
    EXPECT_TRUE(weapon.useCodeRed);
    EXPECT_FLOAT_EQ(weapon.blowThroughHealth, 250.0f);

    struct Row {
        int32_t type, affectee;
        float p1, p2;
        const char* spawned;
    };
    // The expected rows follow the file's order within each event. "Later" is neither hit nor
    // miss, so its row is gone; "Frobnicate" became DamageHealth, and its first value stays -1 and
    // is not made positive.
    const Row hits[] = {{WeaponStatic::DamageHealth, WeaponStatic::Target, 10.0f, 20.0f, ""},
                        {WeaponStatic::LatchWithTarget, WeaponStatic::Owner, 0.0f, 0.0f, ""},
                        {WeaponStatic::DamageHealth, WeaponStatic::Target, -1.0f, 2.0f, ""}};
    const Row misses[] = {{WeaponStatic::SpawnWeaponFire, WeaponStatic::Target, 1.0f, 2.0f, "Shrapnel"},
                          {WeaponStatic::Push, WeaponStatic::Target, 5.0f, -3.0f, ""}};
    // An ASSERT inside a lambda leaves only the lambda. With a wrong count the rows are not
    // compared, which avoids reading past the end, and the test continues with the next list.
    const auto same = [](const std::vector<WeaponStatic::WeaponResult>& got, const Row* want, size_t count) {
        ASSERT_EQ(got.size(), count);
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].type, want[i].type);
            EXPECT_EQ(got[i].affectee, want[i].affectee);
            EXPECT_FLOAT_EQ(got[i].parameter1, want[i].p1);
            EXPECT_FLOAT_EQ(got[i].parameter2, want[i].p2);
            EXPECT_EQ(got[i].spawnedWeaponName, want[i].spawned);
        }
    };
    same(weapon.hitResults, hits, 3);
    same(weapon.missResults, misses, 2);
    // Set by the "Frobnicate" row, whose damage is -1. It reaches the flag because the unknown
    // word was already taken as DamageHealth.
    EXPECT_TRUE(weapon.heals);
    // The test never asks for this type to be created; adding the result that names it was enough
    // to read Shrapnel.wepn and register it.
    ASSERT_NE(WeaponStatic::Find("Shrapnel"), nullptr);
    EXPECT_EQ(WeaponStatic::Find("Shrapnel")->weaponFireType, WFT_SphereBurst);
    EXPECT_FLOAT_EQ(weapon.penetration, 40.0f);
    ASSERT_EQ(weapon.armourPenetration.size(), 2u);
    // Light is not named in the table, so it has the default 0.5, while Heavy has its own 0.25.
    // Index 5 lies outside the two armour families and yields 1, so the function can be called
    // with a family it has no entry for.
    EXPECT_FLOAT_EQ(weapon.calculatePentrationVs(0), 0.5f);
    EXPECT_FLOAT_EQ(weapon.calculatePentrationVs(1), 0.25f);
    EXPECT_FLOAT_EQ(weapon.calculatePentrationVs(5), 1.0f);
    // The limit is stored as a cosine: the file's 60 degrees become 0.5. The four angles after it
    // are kept in radians, azimuth before declination and minimum before maximum.
    EXPECT_FLOAT_EQ(weapon.cosMaxAngleFromNorm, 0.5f);
    EXPECT_FLOAT_EQ(weapon.m_minAzimuth, -90.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(weapon.m_maxAzimuth, 90.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(weapon.m_minDeclination, -10.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(weapon.m_maxDeclination, 80.0f * 0.017453292f);

    ExpectFatal();
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"AddWeaponResult(nil, \"Hit\", \"Push\", \"Target\", \"x\", 1)", "AddWeaponResult: Invalid type for Parameter1"},
        {"AddWeaponResult(nil, 3, \"Push\", \"Target\", 1, 1)", "AddWeaponResult: Invalid type for onEvent"},
        {"setAngles(nil, 1, 2, 3, 4)", "solSetAngles - angles for the weapons are not filled in correctly"},
        {"StartWeaponConfig(nil, \"Fixed\", \"Bullet\", \"B\", \"Normal\", \"fast\")",
         "WeaponConfig: Invalid type for weaponFireSpeed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Reports().clear();
        WeaponStatic bad("Bad");
        Write("Weapon/Bad/Bad.wepn", std::string("\n") + c.text + "\n");
        EXPECT_FALSE(solLoadWeapon(&bad, "Bad"));
        EXPECT_TRUE(FatalHas(c.message)) << AllReports();
        EXPECT_TRUE(FatalHas("Weapon\\Bad\\Bad.wepn:2:")) << AllReports();
        // The bad argument is found before anything is stored: a result row is added whole or not
        // at all.
        EXPECT_TRUE(bad.hitResults.empty() && bad.missResults.empty());
    }
}

// A weapon type is read from its ".wepn" file the first time its name is asked for, and kept: the
// next ask finds the same record. A definition that does not run is reported once, naming its
// file and line, and its type is left out; so is a missing one, told by name. Types made in code
// (Register) read nothing.
TEST_F(LegacyDefinitions, WeaponTypesAreReadFromTheirDefinitionsAndOneThatDoesNotRunIsLeftOut)
{
    Write("Weapon/Gun/Gun.wepn",
          "StartWeaponConfig(nil, 'Gimble', 'Bullet', 'GunShell', 'Normal', 2000, 1200, 1, 2, 0, 0, 1, 0, 0, 1, 0, 0, "
          "0, 0, 0, 0, 1, 0, 0, 0)\nAddWeaponResult(nil, 'Hit', 'DamageHealth', 'Target', 12, 12)\n");
    // Create reads the file when the name is new, whereas Find only looks among the types already
    // there. The checks below use Find wherever a read must not be triggered.
    WeaponStatic* gun = WeaponStatic::Create("Gun");
    ASSERT_NE(gun, nullptr) << AllReports();
    EXPECT_EQ(gun->m_weaponType, WeaponStatic::kGimble);
    EXPECT_EQ(gun->weaponFireType, WFT_Bullet);
    EXPECT_EQ(gun->weaponFireName, "GunShell");
    EXPECT_FLOAT_EQ(gun->weaponFireSpeed, 2000.0f);
    EXPECT_FLOAT_EQ(gun->weaponFireRange, 1200.0f);
    ASSERT_EQ(gun->hitResults.size(), 1u);
    EXPECT_FLOAT_EQ(gun->hitResults[0].parameter1, 12.0f);
    EXPECT_EQ(WeaponStatic::Create("Gun"), gun) << "read once, then found";
    // GunShell has no fire file in this test, and still there is no fatal report: a gun whose fire
    // type cannot be found is itself a valid type.
    EXPECT_TRUE(FatalTexts().empty()) << AllReports();

    ExpectFatal();
    Reports().clear();
    Write("Weapon/Bad/Bad.wepn", "\nStartWeaponConfig(nil, 'Fixed', 'Bullet', 'B', 'Normal', 'fast')\n");
    EXPECT_EQ(WeaponStatic::Create("Bad"), nullptr);
    EXPECT_EQ(WeaponStatic::Find("Bad"), nullptr) << "the type is left out";
    const std::vector<std::string> fatals = FatalTexts();
    // One report has to carry both the place and the argument's name. Two separate reports, one
    // from the script and one from the caller, would fail this count.
    ASSERT_EQ(fatals.size(), 1u) << AllReports();
    EXPECT_NE(fatals[0].find("Weapon\\Bad\\Bad.wepn:2:"), std::string::npos) << fatals[0];
    EXPECT_NE(fatals[0].find("weaponFireSpeed"), std::string::npos) << fatals[0];
    // Asked again, it is read again (and fails again), never found half-made.
    EXPECT_EQ(WeaponStatic::Create("Bad"), nullptr);

    Reports().clear();
    EXPECT_EQ(WeaponStatic::Create("Absent"), nullptr);
    EXPECT_EQ(WeaponStatic::Find("Absent"), nullptr);
    // Looks through the reports of all kinds, not just the fatal ones; what is required for a
    // missing file is that its name is told.
    EXPECT_NE(AllReports().find("Absent"), std::string::npos) << AllReports();

    // An earlier failed request does not block the name: Register can still make the type, and
    // Create then returns it although there is still no file.
    WeaponStatic* made = WeaponStatic::Register("Absent");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(WeaponStatic::Create("Absent"), made) << "a type made in code is found, not read";
}

// A weapon-fire type is read from its ".wf" file when its name is first asked for: per effect kind
// the effect, the sound (under the sound folder), the detail value, clamp and far mode, and the
// scar kind; keys it does not give keep their defaults. The gun definition that names it asks for
// it. A missing file, or one that does not run, leaves no type, told by name.
TEST_F(LegacyDefinitions, FireTypesNameTheirEffectsFromTheirFilesAndTheGunsThatNameThem)
{
    // The keys are plain assignments, made of the effect kind and what is set for it: "hit_sfx" is
    // the sound and "hit_clamp" the clamp of the hit effect. The kinds are given unevenly, so the
    // table below can check values and defaults side by side.
    Write("scripts/WeaponFire/Shell/Shell.wf", "firefx = 'flash'\nbulletfx = 'tracer'\nhitfx = 'spark'\n"
                                                "hit_sfx = 'ping'\nbullet_dscl = 0.5\nhit_clamp = {1, 4}\n"
                                                "bullet_sm = 1\nscartype = 'burn'\n");
    Write("Weapon/Gun/Gun.wepn",
          "StartWeaponConfig(nil, 'Gimble', 'Bullet', 'Shell', 'Normal', 2000, 1200, 1, 2, 0, 0, 1, 0, 0, 1, 0, 0, "
          "0, 0, 0, 0, 1, 0, 0, 0)\n");
    ASSERT_NE(WeaponStatic::Create("Gun"), nullptr) << AllReports();
    // The false asks for the type without a reload. The cast leaves null if the name is unknown or
    // the record is of another class, so the single check after it covers both.
    const auto* shell = dynamic_cast<const WeaponFireStatic*>(staticGet(EntType::WeaponFire, "Shell", false));
    ASSERT_NE(shell, nullptr) << AllReports();
    const struct {
        int32_t kind;
        const char* effect;
        const char* sound;
        float dscl;
        bool far;
    } kinds[] = {
        {WeaponFireStatic::FX_Fire, "flash", "", 0.0f, false},
        {WeaponFireStatic::FX_Bullet, "tracer", "", 0.5f, true},
        {WeaponFireStatic::FX_Hit, "spark", "data:sound/sfx/etg/ping", 0.0f, false},
        {WeaponFireStatic::FX_Miss, "", "", 0.0f, false},
        {WeaponFireStatic::FX_BlowThrough, "", "", 0.0f, false},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        EXPECT_EQ(shell->getFX(k.kind), k.effect);
        EXPECT_EQ(shell->getSound(k.kind), k.sound);
        EXPECT_FLOAT_EQ(shell->getDscl(k.kind), k.dscl);
        EXPECT_EQ(shell->getFarMode(k.kind), k.far);
    }
    EXPECT_FLOAT_EQ(shell->getFXScaleClamp(WeaponFireStatic::FX_Hit)[0], 1.0f);
    EXPECT_FLOAT_EQ(shell->getFXScaleClamp(WeaponFireStatic::FX_Hit)[1], 4.0f);
    EXPECT_FLOAT_EQ(shell->getFXScaleClamp(WeaponFireStatic::FX_Bullet)[0], 0.0f) << "a clamp it does not give";
    EXPECT_EQ(shell->scarType, "burn");
    // The file has no such key, so this is the default of the type, unlike the scar kind above it,
    // which the file sets.
    EXPECT_EQ(shell->deathType, "cannon");
    EXPECT_EQ(staticGet(EntType::WeaponFire, "Shell", false), shell) << "read once, then found";
    EXPECT_TRUE(FatalTexts().empty()) << AllReports();

    Reports().clear();
    EXPECT_EQ(staticGet(EntType::WeaponFire, "Absent", false), nullptr);
    EXPECT_NE(AllReports().find("Could not load weapon fire Absent"), std::string::npos) << AllReports();

    ExpectFatal();
    Reports().clear();
    Write("scripts/WeaponFire/Bad/Bad.wf", "hitfx = 'spark'\nmissfx = nothing + 1\n");
    EXPECT_EQ(staticGet(EntType::WeaponFire, "Bad", false), nullptr);
    EXPECT_TRUE(FatalHas("Bad.wf:2:")) << AllReports();
    EXPECT_NE(AllReports().find("Could not load weapon fire Bad"), std::string::npos) << AllReports();
}

// A fire file that does not parse is told of by file and line like one that fails running; a
// type without a file is tried once (every shot asks for it) until a reload finds it written.
TEST_F(LegacyDefinitions, FireTypesThatDoNotParseOrExistAreToldOfOnceByFileAndLine)
{
    // Counts how often a text occurs in all reports put together. It goes on one character after
    // each hit, and at least one report with the text makes the result 1, so "told once" can be
    // checked as a number.
    const auto count = [this](const std::string& text) {
        const std::string all = AllReports();
        size_t found = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
            ++found;
        return found;
    };
    ExpectFatal();
    Write("scripts/WeaponFire/Torn/Torn.wf", "hitfx = 'spark'\n\nmissfx = = 1\n");
    EXPECT_EQ(staticGet(EntType::WeaponFire, "Torn", false), nullptr);
    EXPECT_TRUE(FatalHas("Torn.wf:3: ")) << AllReports();

    Reports().clear();
    // Four requests and a single report: the first failed lookup is remembered, so the later ones
    // neither look for the file nor report it again.
    for (int lookup = 0; lookup < 4; ++lookup)
        EXPECT_EQ(staticGet(EntType::WeaponFire, "Gone", false), nullptr);
    EXPECT_EQ(count("Could not load weapon fire Gone"), 1u) << AllReports();
    Write("scripts/WeaponFire/Gone/Gone.wf", "hitfx = 'late'\n");
    EXPECT_EQ(staticGet(EntType::WeaponFire, "Gone", false), nullptr) << "not read again without a reload";
    // The true asks for a reload, which drops the remembered failure and reads the file. From then
    // on a plain request finds the same record.
    const auto* gone = dynamic_cast<const WeaponFireStatic*>(staticGet(EntType::WeaponFire, "Gone", true));
    ASSERT_NE(gone, nullptr) << AllReports();
    EXPECT_EQ(gone->getFX(WeaponFireStatic::FX_Hit), "late");
    EXPECT_EQ(staticGet(EntType::WeaponFire, "Gone", false), gone);
    // The reports were not cleared since the four lookups, so this still sees the one message from
    // the first of them and shows that the later calls added none.
    EXPECT_EQ(count("Could not load weapon fire Gone"), 1u) << AllReports();
}

// The tactics script sets the retaliation levels it names, spelt as the game spells them; a data
// set without it keeps the levels (0, 1, 3), traced.
TEST_F(LegacyDefinitions, TheTacticsScriptSetsTheRetaliationLevelsItNames)
{
    // The levels are indexed by tactic: aggressive, defensive, passive, starting from 0, 1 and 3.
    struct Case {
        const char* text;
        int32_t levels[3];
    };
    const Case cases[] = {
        {"PassiveRetaliation = 2\n", {0, 1, 2}},
        {"AgressiveRetaliation = 1\nDefensiveRetaliation = 0\n", {1, 0, 3}},
        {"AggressiveRetaliation = 2\nPassiveRetaliation = 'many'\n", {0, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The levels are global and a script changes only those it names, so without this reset
        // the 2 from the first case would still be there in the second.
        resetRetaliationLevels();
        Write("scripts/tactics.lua", c.text);
        EXPECT_TRUE(tacticsInit());
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(getRetaliationLevelFor(static_cast<SquadronTactics>(i)), c.levels[i]) << i;
    }
    // Restores the defaults before the file is removed. The level 3 checked at the end is then the
    // untouched default, not a remnant of the last case.
    resetRetaliationLevels();
    std::filesystem::remove(m_dir / "scripts/tactics.lua");
    Reports().clear();
    EXPECT_FALSE(tacticsInit());
    EXPECT_NE(AllReports().find("Warning: tactics.lua did not load correctly!"), std::string::npos) << AllReports();
    EXPECT_EQ(getRetaliationLevelFor(PASSIVE), 3);
}

// ----- addAbility -----

// Each keyword (any case) sets its ability from argument 3 and fills its command slot (MoveCommand
// two), deleting what the slot held; docking, launching and mine laying fill theirs without
// clearing it first (a mine layer's drop time from argument 4);
// keywords outside the legacy table change nothing.
TEST_F(LegacyDefinitions, AddAbilityKeywordsSetTheirAbilityAndSlot)
{
    // The call column holds what follows the ship in the argument list, so the keyword is argument
    // 2 and the on/off value argument 3. A slot of 0 means "none expected", which is why slot 0
    // itself is left out of the checks below.
    struct Case {
        const char* call;
        AbilityType ability;
        int32_t slot;
        int32_t secondSlot;
        // Filled, not cleared first.
        int32_t filledSlot = 0;
    };
    const Case cases[] = {
        {"\"harvest\", 1, 4, 2, 3", AB_Harvest, LCOMMAND_Resource, 0},
        {"\"CanDock\", 1", AB_Dock, 0, 0, LCOMMAND_Dock},
        {"\"CanLaunch\", 1", AB_None, 0, 0, LCOMMAND_Launch},
        {"\"SHIPHOLD\", 1, 2, 3, \"path\", \"Fighter\"", AB_AcceptDocking, 0, 0},
        {"\"CanBuildShips\", 1", AB_Builder, LCOMMAND_Build, 0},
        {"\"MoveCommand\", 1", AB_Move, LCOMMAND_Move, LCOMMAND_MoveToEnt},
        {"\"CanAttack\", 1, 2, 0, 0, 1, 1, \"Fighter\", \"DogFight\"", AB_Attack, LCOMMAND_Attack, 0},
        {"\"WaypointMove\", 1", AB_Move, LCOMMAND_WaypointMove, 0},
        {"\"ParadeCommand\", 1", AB_Parade, LCOMMAND_Parade, 0},
        {"\"GuardCommand\", 1", AB_Guard, LCOMMAND_Guard, 0},
        {"\"CaptureCommand\", 1", AB_Capture, LCOMMAND_Capture, 0},
        {"\"SalvageCommand\", 1", AB_Salvage, LCOMMAND_Salvage, 0},
        {"\"HyperSpaceCommand\", 1", AB_Hyperspace, LCOMMAND_Hyperspace, 0},
        {"\"FormHyperspaceGateCommand\", 1", AB_FormHyperspaceGate, LCOMMAND_FormHyperspaceGate, 0},
        {"\"HyperSpaceViaGateCommand\", 1", AB_HyperspaceViaGate, LCOMMAND_HyperspaceViaGate, 0},
        {"\"CanBeCaptured\", 4, 5", AB_None, 0, 0},
        {"\"CanBeSalvaged\"", AB_None, 0, 0},
        {"\"CanBeRepaired\"", AB_None, 0, 0},
        {"\"RepairCommand\", 1, 2, 3", AB_Repair, LCOMMAND_Repair, 0},
        {"\"SensorPing\", 1", AB_SensorPing, 0, 0},
        {"\"CloakAbility\", 1", AB_Cloak, 0, 0},
        {"\"DefenseFieldAbility\", 1, 1, 5, 6, 7, 8, 9, 10, \"field\"", AB_DefenseField, 0, 0},
        {"\"DefenseFieldShieldAbility\", 1", AB_DefenseFieldShield, 0, 0},
        {"\"HyperspaceInhibitorAbility\", 1", AB_HyperspaceInhibitor, 0, 0},
        {"\"SpecialAttack\", 1", AB_SpecialAttack, 0, 0},
        {"\"RetireAbility\", 1, 1", AB_Retire, LCOMMAND_Retire, 0},
        {"\"MinelayerAbility\", 1, 1.5", AB_Mine, 0, 0, LCOMMAND_LayMines},
    };
    // Guards the table itself: a row lost in an edit would otherwise go unnoticed, as the loop
    // would simply test less.
    ASSERT_EQ(sizeof cases / sizeof cases[0], 27u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ShipStatic ship("FRIG");
        // What a slot held before is deleted: a marker there must go.
        BaseCommandStaticInfo* marker = nullptr;
        // The ship takes the marker over, and the definition is expected to delete it. It must not
        // be used through this pointer after the load; the check further down looks into the slot
        // and does not compare addresses, since a new record could get the freed one's memory.
        if (c.slot > 0) {
            auto* resource = new ResourceCommandStaticInfo();
            resource->m_capacity = 99;
            marker = resource;
            ship.setCommandData(c.slot, marker);
        }
        ASSERT_TRUE(LoadShip(ship, std::string("addAbility(s, ") + c.call + ")")) << AllReports();
        // Only the keyword's own ability changes; a type starts with some on.
        const ShipStatic defaults("FRIG");
        for (size_t a = 0; a < sizeof ship.abilities / sizeof ship.abilities[0]; ++a) {
            if (c.ability == AB_None || a != size_t(c.ability)) {
                EXPECT_EQ(ship.abilities[a], defaults.abilities[a]) << "ability " << a;
            }
        }
        if (c.ability != AB_None) {
            EXPECT_TRUE(ship.abilities[c.ability]);
        }
        for (int32_t slot = 0; slot < ShipStatic::kCommandCount; ++slot) {
            // Columns without a slot hold 0 and so match slot 0; the added condition "slot > 0" in
            // the check keeps them from expecting a record there.
            const bool filled = slot == c.slot || slot == c.secondSlot || slot == c.filledSlot;
            EXPECT_EQ(ship.getCommandData(slot) != nullptr, filled && slot > 0) << "slot " << slot;
        }
        if (c.slot > 0) {
            const auto* held = dynamic_cast<const ResourceCommandStaticInfo*>(ship.getCommandData(c.slot));
            // The capacity is compared and not just the class, because Harvest puts a record of
            // the marker's own class into the slot. Its capacity is 4 from the call, so 99 can
            // only be the old marker.
            EXPECT_TRUE(held == nullptr || held->m_capacity != 99);
        }
        if (c.filledSlot == LCOMMAND_LayMines) {
            const auto* mines = dynamic_cast<const LayMinesCommandStaticInfo*>(ship.getCommandData(c.filledSlot));
            ASSERT_NE(mines, nullptr);
            EXPECT_EQ(mines->m_dropTime, 1.5f);
        }
        if (c.slot == LCOMMAND_Retire) {
            // A type without the record could never carry out a retire order.
            const auto* retire = dynamic_cast<const RetireCommandStaticInfo*>(ship.getCommandData(c.slot));
            ASSERT_NE(retire, nullptr);
            // Comes from the second 1 in the call, argument 4; the first one is the on/off value.
            EXPECT_TRUE(retire->m_lostOnRaceChange);
        }
    }
    // The current edition's keywords that the legacy table lacks.
    for (const char* keyword : {"CustomCommand", "SalCapCommand", "CanBeSalvageCaptured", "CanHaveTechHarvested", "Fly"}) {
        SCOPED_TRACE(keyword);
        ShipStatic ship("FRIG");
        // The load has to succeed: an unknown keyword is passed over without ending the
        // definition, whatever arguments follow it.
        ASSERT_TRUE(LoadShip(ship, std::string("addAbility(s, \"") + keyword + "\", 1, 2, 3, 4, \"x\", \"y\")"));
        const ShipStatic defaults("FRIG");
        for (size_t a = 0; a < sizeof ship.abilities / sizeof ship.abilities[0]; ++a)
            EXPECT_EQ(ship.abilities[a], defaults.abilities[a]) << "ability " << a;
        for (int32_t slot = 0; slot < ShipStatic::kCommandCount; ++slot)
            EXPECT_EQ(ship.getCommandData(slot), nullptr);
        EXPECT_EQ(ship.getShipHoldStatic(), nullptr);
        EXPECT_EQ(ship.captureData, nullptr);
        EXPECT_EQ(ship.defenseFieldData, nullptr);
    }
}

// The legacy adders read their arguments where the legacy puts them.
TEST_F(LegacyDefinitions, AddAbilityAddersReadTheirArgumentPositions)
{
    ShipStatic ship("FRIG");
    // All lines run on one ship in a single definition. Their order counts for SpecialAttack,
    // which is stored in the attack record and so has to come after the CanAttack line that
    // creates it.
    ASSERT_TRUE(LoadShip(ship,
                         "addAbility(s, \"Harvest\", 1, 4.7, 2.5, 3.5)\n"
                         "addAbility(s, \"CanAttack\", 1, 3, 1, 0, 0.5, 0.75, \"Frigate,  Fighter\", \"DogFight\", "
                         "{Corvette = \"FlyRound\"})\n"
                         "addAbility(s, \"SpecialAttack\", 1, \"VolleyFire\")\n"
                         "addAbility(s, \"ShipHold\", 0, 2.5, 7.9, \"dockpath\", \"Fighter, Corvette,\", 1.5, "
                         "{Frigate = 4})\n"
                         "addAbility(s, \"CanBeCaptured\", 4, 5)\n"
                         "addAbility(s, \"DefenseFieldAbility\", 1, 1, 5, 6, 7, 8, 9, 10, \"field\")\n"
                         "addAbility(s, \"CloakAbility\", 1, 11, 12, 13, 14, 15, 16, 17)"))
        << AllReports();
    const auto* harvest = dynamic_cast<const ResourceCommandStaticInfo*>(ship.getCommandData(LCOMMAND_Resource));
    ASSERT_NE(harvest, nullptr);
    // The file gives 4.7 and the capacity is a whole number, so the fraction is cut off and not
    // rounded up to 5. The two values after it keep theirs.
    EXPECT_EQ(harvest->m_capacity, 4);
    EXPECT_FLOAT_EQ(harvest->m_collectionRate, 2.5f);
    EXPECT_FLOAT_EQ(harvest->m_value, 3.5f);

    const auto* attack = dynamic_cast<const AttackCommandStaticInfo*>(ship.getCommandData(LCOMMAND_Attack));
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(ship.attackValue, 3) << "the ships per micro formation stay with the type";
    // The 1 and 0 after the first number are these two flags. The 0.5 that follows is not checked
    // here; 0.75 is the value after it.
    EXPECT_TRUE(attack->m_kamikaze);
    EXPECT_FALSE(attack->m_thirdFlag);
    EXPECT_FLOAT_EQ(attack->m_value, 0.75f);
    // The list is indexed by family and holds the place in the file's string. Frigate is named
    // first and Fighter second, so Fighter (0) has 2, Frigate (1) has 1 and Corvette (2) has 0.
    // The double blank after the comma does not matter.
    EXPECT_EQ(attack->m_priorities, (std::vector<int32_t>{2, 1, 0})) << "1 the first named, 0 a family not named";
    EXPECT_EQ(attack->m_defaultStyle, 2);
    // The table gives Corvette, family 2, a style of its own: FlyRound, which has the number 4,
    // where the ship's default DogFight has 2. Families not in the table have no entry.
    EXPECT_EQ(attack->m_familyStyles, (std::map<int32_t, int32_t>{{2, 4}}));
    // The special attack named after the attack data: with no attacks stored, the first.
    EXPECT_TRUE(ship.abilities[AB_SpecialAttack]);
    EXPECT_EQ(attack->m_specialAttack, 0);

    ASSERT_NE(ship.getShipHoldStatic(), nullptr);
    // The line's on/off value is 0, and still the hold is created and filled. Having a hold and
    // accepting ships are two separate things, so code must check the ability and not just the
    // hold.
    EXPECT_FALSE(ship.abilities[AB_AcceptDocking]);
    const ShipHoldStatic& hold = *ship.getShipHoldStatic();
    EXPECT_FLOAT_EQ(hold.m_dropOffRate, 2.5f);
    // 7.9 is cut down to 7 as with the harvest capacity, while the rate before it keeps its
    // fraction.
    EXPECT_EQ(hold.m_parkingCapacity, 7);
    EXPECT_EQ(hold.m_holdLabel, "dockpath");
    // The comma at the end of "Fighter, Corvette," adds no third, empty name.
    EXPECT_EQ(hold.m_stayDockedFamilies, (std::vector<int32_t>{0, 2}));
    EXPECT_FLOAT_EQ(hold.m_defaultRepairRate, 1.5f);
    EXPECT_EQ(hold.m_repairRates, (std::map<int32_t, float>{{1, 4.0f}}));

    ASSERT_NE(ship.captureData, nullptr);
    // This keyword has no on/off value: its numbers start right after the keyword, at argument 3,
    // where most others have their flag.
    EXPECT_FLOAT_EQ(ship.captureData->m_values[0], 4.0f);
    EXPECT_FLOAT_EQ(ship.captureData->m_values[1], 5.0f);

    ASSERT_NE(ship.defenseFieldData, nullptr);
    EXPECT_TRUE(ship.defenseFieldData->m_enabled);
    // Radius 5, capacity 6, shut-down minimum 7, use 8, recovery 9, activation maximum 10.
    const DefenseFieldManagerStatic& field = *ship.defenseFieldData;
    const float read[6] = {field.radius(), field.capacity(), field.shutDownMinimum(),
                           field.usageRate(), field.recoveryRate(), field.activationMaximum()};
    // The file's values run from 5 to 10 in order, so entry i must be 5 + i; two swapped arguments
    // would show at both places.
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(read[i], 5.0f + static_cast<float>(i)) << i;
    EXPECT_EQ(ship.defenseFieldData->m_effectName, "field");
    ASSERT_NE(ship.cloakData, nullptr);
    EXPECT_TRUE(ship.abilities[AB_Cloak]);
    for (int i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(ship.cloakData->m_values[i], 11.0f + static_cast<float>(i)) << i;
}

// The lines without an adder of their own fill the typed record of their command with the
// arguments the current edition reads: a move's restricted-move flag (argument 4, above 0), a
// guard's range and distance, the settings of jumps and gates.
TEST_F(LegacyDefinitions, AbilityLinesFillTheTypedRecordsOfTheirCommands)
{
    // Each line comes with its own check, run on a fresh ship after a successful load, because the
    // records have different classes and fields.
    struct Case {
        const char* call;
        std::function<void(const ShipStatic&)> check;
    };
    // MoveCommand fills two slots, and the flag has to be the same in both, or a ship would treat
    // a move to a point and a move to an object differently.
    const auto move = [](const ShipStatic& ship, bool exclusive) {
        const auto* record = dynamic_cast<const MoveCommandStaticInfo*>(ship.getCommandData(LCOMMAND_Move));
        const auto* toObject = dynamic_cast<const MoveToEntCommandStaticInfo*>(ship.getCommandData(LCOMMAND_MoveToEnt));
        ASSERT_NE(record, nullptr);
        ASSERT_NE(toObject, nullptr);
        EXPECT_EQ(record->getCommandType(), LCOMMAND_Move);
        EXPECT_EQ(record->m_exclusive, exclusive);
        // The flag can also be read through this function from the base of the record; both ways
        // must agree.
        EXPECT_EQ(MoveCommandStaticInfo::exclusive(record), exclusive);
        EXPECT_EQ(toObject->m_exclusive, exclusive);
    };
    // Any value above 0 switches the flag on, so 0.5 counts as yes and is not cut to 0 first. A
    // missing argument counts as no.
    const Case cases[] = {
        {"\"MoveCommand\", 1, 1", [&](const ShipStatic& ship) { move(ship, true); }},
        {"\"MoveCommand\", 1, 0.5", [&](const ShipStatic& ship) { move(ship, true); }},
        {"\"MoveCommand\", 1, 0", [&](const ShipStatic& ship) { move(ship, false); }},
        {"\"MoveCommand\", 1", [&](const ShipStatic& ship) { move(ship, false); }},
        {"\"GuardCommand\", 1, 300, 40",
         [](const ShipStatic& ship) {
             const auto* guard = dynamic_cast<const GuardCommandStaticInfo*>(ship.getCommandData(LCOMMAND_Guard));
             ASSERT_NE(guard, nullptr);
             EXPECT_FLOAT_EQ(guard->m_guardRange, 300.0f);
             EXPECT_FLOAT_EQ(guard->m_guardDistance, 40.0f);
         }},
        {"\"CaptureCommand\", 1, 12",
         [](const ShipStatic& ship) {
             const auto* capture = dynamic_cast<const CaptureCommandStaticInfo*>(ship.getCommandData(LCOMMAND_Capture));
             ASSERT_NE(capture, nullptr);
             EXPECT_FLOAT_EQ(capture->m_latchOffset, 12.0f);
         }},
        {"\"SalvageCommand\", 1, 150",
         [](const ShipStatic& ship) {
             const auto* salvage = dynamic_cast<const SalvageCommandStaticInfo*>(ship.getCommandData(LCOMMAND_Salvage));
             ASSERT_NE(salvage, nullptr);
             EXPECT_FLOAT_EQ(salvage->m_approachDistance, 150.0f);
         }},
        {"\"HyperSpaceCommand\", 1, 2, 100, 900, 30, 8",
         [](const ShipStatic& ship) {
             const auto* jump = dynamic_cast<const HyperSpaceCommandStaticInfo*>(ship.getCommandData(LCOMMAND_Hyperspace));
             ASSERT_NE(jump, nullptr);
             EXPECT_FLOAT_EQ(jump->m_costFactor, 2.0f);
             EXPECT_FLOAT_EQ(jump->m_minCost, 100.0f);
             EXPECT_FLOAT_EQ(jump->m_maxCost, 900.0f);
             EXPECT_FLOAT_EQ(jump->m_recoveryTime, 30.0f);
             EXPECT_FLOAT_EQ(jump->m_transitTime, 8.0f);
         }},
        {"\"FormHyperspaceGateCommand\", 1, 700, 300, 250, 3",
         [](const ShipStatic& ship) {
             const auto* gate =
                 dynamic_cast<const FormHyperspaceGateCommandStaticInfo*>(ship.getCommandData(LCOMMAND_FormHyperspaceGate));
             ASSERT_NE(gate, nullptr);
             EXPECT_FLOAT_EQ(gate->m_approachDistance, 700.0f);
             EXPECT_FLOAT_EQ(gate->m_exitDistance, 300.0f);
             // These two settings are whole numbers, unlike the distances before them, and are
             // therefore compared exactly.
             EXPECT_EQ(gate->m_setUpCost, 250);
             EXPECT_EQ(gate->m_fareFactor, 3);
         }},
        {"\"HyperSpaceViaGateCommand\", 1, 5, 2, 0.25",
         [](const ShipStatic& ship) {
             const auto* gate =
                 dynamic_cast<const HyperSpaceViaGateCommandStaticInfo*>(ship.getCommandData(LCOMMAND_HyperspaceViaGate));
             ASSERT_NE(gate, nullptr);
             EXPECT_FLOAT_EQ(gate->m_transitTime, 5.0f);
             EXPECT_FLOAT_EQ(gate->m_value, 2.0f);
             EXPECT_FLOAT_EQ(gate->m_abortDamageFraction, 0.25f);
         }},
        {"\"WaypointMove\", 1",
         [](const ShipStatic& ship) {
             // Such a line has no settings; what matters is that the slot holds the command's own
             // class and not a general record.
             EXPECT_NE(dynamic_cast<const WaypointMoveCommandStaticInfo*>(ship.getCommandData(LCOMMAND_WaypointMove)), nullptr);
         }},
        {"\"ParadeCommand\", 1",
         [](const ShipStatic& ship) {
             EXPECT_NE(dynamic_cast<const ParadeCommandStaticInfo*>(ship.getCommandData(LCOMMAND_Parade)), nullptr);
         }},
        {"\"CanBuildShips\", 1",
         [](const ShipStatic& ship) {
             ASSERT_NE(ship.getCommandData(LCOMMAND_Build), nullptr);
             EXPECT_EQ(ship.getCommandData(LCOMMAND_Build)->getCommandType(), LCOMMAND_Build);
             EXPECT_TRUE(ship.abilities[AB_Builder]);
             ASSERT_NE(ship.buildData, nullptr) << "a builder builds nothing without its families";
             // The build data exists even when the line names no families, so later code can read
             // the lists without a null check. They are just empty.
             EXPECT_TRUE(ship.buildData->m_buildableFamilies.empty());
         }},
        // The build families, then the display families; a name of no family counts as -1.
        {"\"CanBuildShips\", 1, \"Frigate, Fighter,\", \"Corvette, Barge\"",
         [](const ShipStatic& ship) {
             ASSERT_NE(ship.buildData, nullptr);
             // Looked up in the build list, where Frigate is 0 and Fighter 1, and the comma at the
             // end is ignored. The second string uses the display list: Corvette is 1 there, and
             // "Barge" keeps its place as -1 and is not dropped.
             EXPECT_EQ(ship.buildData->m_buildableFamilies, (std::vector<int32_t>{0, 1}));
             EXPECT_EQ(ship.buildData->m_displayFamilies, (std::vector<int32_t>{1, -1}));
         }},
        {"\"CanBuildShips\", 0, \"Fighter\", \"Fighter\"",
         [](const ShipStatic& ship) {
             // With 0 the ability is off, but the families are stored all the same, as with a ship
             // hold that accepts no ships.
             EXPECT_FALSE(ship.abilities[AB_Builder]);
             ASSERT_NE(ship.buildData, nullptr);
             EXPECT_EQ(ship.buildData->m_buildableFamilies, (std::vector<int32_t>{1}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ShipStatic ship("FRIG");
        ASSERT_TRUE(LoadShip(ship, std::string("addAbility(s, ") + c.call + ")")) << AllReports();
        c.check(ship);
    }
}

// RepairCommand: the rates its family tables name, the default rate for any other family.
TEST_F(LegacyDefinitions, RepairRatesMapTheirDockFamiliesAndDefaultTheRest)
{
    ShipStatic ship("FRIG");
    // After the on/off value come the distance 2 and the default rate 0.25, then any number of
    // family tables. The rates are kept by dock family: Fighter is 0 and Corvette 2.
    ASSERT_TRUE(LoadShip(ship, "addAbility(s, \"RepairCommand\", 1, 2, 0.25, {Fighter = 3}, {Corvette = 5})"));
    EXPECT_TRUE(ship.abilities[AB_Repair]);
    const auto* repair = dynamic_cast<const RepairByLatchingCommandStaticInfo*>(ship.getCommandData(LCOMMAND_Repair));
    ASSERT_NE(repair, nullptr);
    EXPECT_FLOAT_EQ(repair->desiredDistance(), 2.0f);
    EXPECT_FLOAT_EQ(repair->m_value, 0.25f);
    EXPECT_EQ(repair->m_repairRates, (std::map<int32_t, float>{{0, 3.0f}, {2, 5.0f}}));
    EXPECT_FLOAT_EQ(repair->getRepairRate(0), 3.0f);
    // Frigate is in neither table, so the request falls back to the default and does not return 0
    // or fail.
    EXPECT_FLOAT_EQ(repair->getRepairRate(1), 0.25f);
    EXPECT_FLOAT_EQ(repair->getRepairRate(2), 5.0f);

    // A family the lists lack is their report and maps nothing; in a priority list its place
    // still counts.
    ExpectFatal();
    ShipStatic other("FRIG");
    // The load succeeds although "Wing" is unknown: the report is fatal in kind, but it does not
    // end the script, just as with setAccuracy.
    ASSERT_TRUE(LoadShip(other, "addAbility(s, \"RepairCommand\", 1, 2, 0.25, {Wing = 3})\n"
                                "addAbility(s, \"CanAttack\", 1, 2, 0, 0, 1, 1, \"Fighter, Wing, Frigate\", \"DogFight\", "
                                "{Wing = \"FlyRound\"})"));
    EXPECT_TRUE(FatalHas("could not find family Wing"));
    const auto* unmapped = dynamic_cast<const RepairByLatchingCommandStaticInfo*>(other.getCommandData(LCOMMAND_Repair));
    ASSERT_NE(unmapped, nullptr);
    EXPECT_TRUE(unmapped->m_repairRates.empty());
    const auto* ranked = dynamic_cast<const AttackCommandStaticInfo*>(other.getCommandData(LCOMMAND_Attack));
    ASSERT_NE(ranked, nullptr);
    // Fighter is first and gets 1, Wing takes the second place without an entry, and Frigate is
    // third and gets 3. Corvette is not named and stays 0.
    EXPECT_EQ(ranked->m_priorities, (std::vector<int32_t>{1, 3, 0}));
    EXPECT_TRUE(ranked->m_familyStyles.empty());
}

// CanAttack's refusals each end the definition with their message.
TEST_F(LegacyDefinitions, CanAttackRefusalsEndTheDefinition)
{
    ExpectFatal();
    struct Case {
        const char* arguments;
        const char* message;
        // A style without a script is first the loader's report naming the file.
        const char* missing;
    };
    // The rows follow the checks in turn: the priority string, the default style's type, the
    // default style's script, then the styles of the family table. A bad table style is reported
    // with the word "Default" too, so the style's name is what tells the two apart.
    const Case cases[] = {
        {"1, 2, 0, 0, 1, 1, 7, \"DogFight\"", "FRIG - addAbility CanAttack - incorrect parameter list. \nParam 5 must be the attack priority string", nullptr},
        {"1, 2, 0, 0, 1, 1, \"Fighter\", 3", "CanAttack : Default attackAI for ship \"FRIG\" is not a string", nullptr},
        {"1, 2, 0, 0, 1, 1, \"Fighter\", \"Wander\"", "CanAttack : Default Attack AI \"Wander\" of ship \"FRIG\" is not registered!",
         "Unable to load attack style script data:scripts\\attack\\Wander.lua, the file does not exist"},
        {"1, 2, 0, 0, 1, 1, \"Fighter\", \"DogFight\", {Frigate = \"Loiter\"}",
         "CanAttack : Default Attack AI \"Loiter\" of ship \"FRIG\" is not registered!",
         "Unable to load attack style script data:scripts\\attack\\Loiter.lua, the file does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        Reports().clear();
        ShipStatic ship("FRIG");
        EXPECT_FALSE(LoadShip(ship, std::string("addAbility(s, \"CanAttack\", ") + c.arguments + ")\nprobe()"));
        EXPECT_EQ(gSeen.calls, 0);
        EXPECT_TRUE(FatalHas(c.message)) << AllReports();
        if (c.missing != nullptr) {
            EXPECT_TRUE(FatalHas(c.missing)) << AllReports();
        }
        // With a missing script there are two reports, the style loader's and then CanAttack's
        // own; a wrong argument type never gets as far as the loader, so there is one.
        EXPECT_EQ(FatalTexts().size(), c.missing != nullptr ? 2u : 1u);
    }
    // Harvest's numbers, and the keyword and record arguments.
    const Case others[] = {
        {"addAbility(s, \"Harvest\", 1, \"x\", 2, 3)", "FRIG - addAbility Harvest - incorrect parameter list."},
        {"addAbility(s, 5)", "FRIG - addAbility - Second parm should be the ability keyword"},
        {"addAbility(5, \"CanDock\")", "addAbility - First parm should be the shipStatic class"},
    };
    for (const Case& c : others) {
        SCOPED_TRACE(c.arguments);
        Reports().clear();
        ShipStatic ship("FRIG");
        EXPECT_FALSE(LoadShip(ship, c.arguments));
        EXPECT_TRUE(FatalHas(c.message)) << AllReports();
    }
}

// ----- the shipped demo definitions -----

// The program's own demo types over their shipped files and models, with the start functions, the
// model functions and these definition functions registered as solInit registers them (the keys
// are not registered here: their assignments stay on the script object). The hardpoint start
// function is a probe that takes the hardpoint's frame. Nothing is reported.
int HardPointProbe(lua_State* L)
{
    // The joint name is the third argument here, where the HardPoint function takes it as its
    // first, since the shipped files call this in the form of the real start function. It fills
    // the same two globals, so the last hardpoint read is what a test sees.
    loadHardPointCoordSys(sctGetString(3), gNewShipStatic->hierarchy, gHardPointPosition, gHardPointFrame,
                          gNewShipStatic->name.c_str());
    (void)L;
    return 0;
}

// Uses the scripts and functions of the base fixture but swaps its temporary folder for the
// shipped data, so the test shows that the loaders, the functions and the real files fit together.
class LegacyShippedDefinitions : public LegacyDefinitions {
protected:
    void SetUp() override
    {
        LegacyDefinitions::SetUp();
        // The temporary folder is taken out before the shipped one is mounted under the same name,
        // so a file written by the base SetUp cannot stand in for a shipped one.
        FilePath::RemoveAllAliases();
        FilePathHD* shipped = FilePathHD::Create(WindowsPath(QV_DATA_DIR).c_str(), SM_Read);
        ASSERT_NE(shipped, nullptr);
        ASSERT_TRUE(FilePath::AddAlias("data", QV_DATA_DIR, 100, shipped));
        // Drops the lists the base fixture filled by hand. The next request builds them anew with
        // the shipped data mounted, and the size check makes sure that they were not left empty.
        FamilyListMgr::release();
        ASSERT_GT(FamilyListMgr::instance()->attackFamily.size(), 0);
        sctSetState(SCT_ObjectState);
        // Replaces the simpler function the base fixture registered under this name. The template
        // takes the record's class, the global it is published in and its type tag; a wrong global
        // would hand the script a null or foreign record.
        sctRegister("StartShipConfig", solStartConfig<ShipStatic, gNewShipStatic, SOL_ShipStatic>);
        sctRegister("StartAsteroidConfig", solStartConfig<AsteroidStatic, gNewAsteroidStatic, SOL_AsteroidStatic>);
        sctRegister("StartSalvageConfig", solStartConfig<SalvageStatic, gNewSalvageStatic, SOL_SalvageStatic>);
        sctRegister("StartDustCloudConfig", solStartConfig<DustCloudStatic, gNewDustCloudStatic, SOL_DustCloudStatic>);
        sctRegister("StartNebulaConfig", solStartConfig<NebulaStatic, gNewNebulaStatic, SOL_NebulaStatic>);
        sctRegister("LoadModel", solLoadModel);
        sctRegister("StartShipHardPointConfig", HardPointProbe);
        sctResetState();
        // The last step, so that the final check for no reports at all counts what the demo
        // definitions say and nothing from setting up.
        Reports().clear();
    }
    // The records are locals of the test body and are already gone, so the shared models can be
    // cleared before the base closes the scripts and the platform.
    void TearDown() override
    {
        staticModelsClear();
        LegacyDefinitions::TearDown();
    }
};

TEST_F(LegacyShippedDefinitions, TheDemoTypesRunThroughTheirLoaders)
{
    // Loaded without a LoadModel call in the test: the shipped definition loads its model itself,
    // which is why the hierarchy is checked right after.
    ShipStatic lancer("Lancer");
    ASSERT_TRUE(solLoadShip(&lancer, "Lancer")) << AllReports();
    EXPECT_NE(lancer.hierarchy, nullptr);
    EXPECT_NE(lancer.madStatic, nullptr);
    EXPECT_TRUE(lancer.abilities[AB_Move] && lancer.abilities[AB_Dock] && lancer.abilities[AB_Attack]);
    const auto* attack = dynamic_cast<const AttackCommandStaticInfo*>(lancer.getCommandData(LCOMMAND_Attack));
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->m_defaultStyle, 2);
    EXPECT_EQ(attack->m_priorities[1], 2);
    EXPECT_NE(lancer.captureData, nullptr);
    EXPECT_NE(lancer.repairData, nullptr);
    ASSERT_EQ(lancer.salvageToSpawn.size(), 1u);
    EXPECT_EQ(lancer.salvageToSpawn[0].name, "Scrap");

    ShipStatic bastion("Bastion");
    ASSERT_TRUE(solLoadShip(&bastion, "Bastion")) << AllReports();
    ASSERT_EQ(bastion.weaponInfo.weapons.size(), 3u);
    EXPECT_EQ(bastion.weaponInfo.weapons[2]->jointName, "GunSlave1");
    // The numbers are those of a gun with two slaves as in the mount tests: GunSlave1 is mount 2
    // and is driven by mount 1, not by the first gun.
    EXPECT_EQ(bastion.weaponInfo.weapons[2]->slaveDriverIndex, 1);
    // The values were left in the globals by HardPointProbe while Bastion's definition ran.
    // Loading another ship with a hardpoint before this line would overwrite them.
    ExpectNear(gHardPointPosition, 0, 1, 0, "the hardpoint's position");
    ExpectNear(gHardPointFrame.GetRow(1), 0, 0, 1, "the hardpoint's direction");
    ASSERT_NE(bastion.getShipHoldStatic(), nullptr);
    EXPECT_EQ(bastion.getShipHoldStatic()->m_parkingCapacity, 6);
    EXPECT_EQ(bastion.getShipHoldStatic()->m_stayDockedFamilies, (std::vector<int32_t>{0}));
    const auto* repair = dynamic_cast<const RepairByLatchingCommandStaticInfo*>(bastion.getCommandData(LCOMMAND_Repair));
    ASSERT_NE(repair, nullptr);
    EXPECT_FLOAT_EQ(repair->getRepairRate(0), 20.0f);
    EXPECT_FLOAT_EQ(repair->getRepairRate(2), 5.0f);
    EXPECT_EQ(bastion.dustCloudsToSpawn.size(), 1u);

    AsteroidStatic rock("Rock");
    // From here on the other kinds go through their own loaders. The haze is the one without
    // animation states, and the veil gets them together with a model.
    EXPECT_TRUE(solLoadResource(&rock, "Rock", EntType::Asteroid)) << AllReports();
    SalvageStatic scrap("Scrap");
    EXPECT_TRUE(solLoadResource(&scrap, "Scrap", EntType::Salvage)) << AllReports();
    DustCloudStatic haze("Haze");
    EXPECT_TRUE(solLoadDustCloud(&haze, "Haze")) << AllReports();
    EXPECT_EQ(haze.madStatic, nullptr);
    NebulaStatic veil("Veil");
    EXPECT_TRUE(solLoadNebula(&veil, "Veil")) << AllReports();
    EXPECT_NE(veil.hierarchy, nullptr);
    ASSERT_NE(veil.madStatic, nullptr);
    EXPECT_EQ(veil.madStatic->getPath(), "data:Nebula\\Veil\\Veil.madState");
    // Covers the reports of any kind from all six loads together, warnings included, so a shipped
    // file that loads but complains fails here.
    EXPECT_TRUE(Reports().empty()) << AllReports();
}

}  // namespace LegacyDefinitionTest
