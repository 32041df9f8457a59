// The object definition loader over a fixture tree: definition files run into their records, the
// class variables' conversions, the data functions and queries, failures that discard a record
// and go on, nested loads, weapon pre-loads and reloads of changed files.

#include <gtest/gtest.h>
#include <utime.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/ParadeManager.h"
#include "Source/Engine/PropManager.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StaticModelRegistry.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/TagManager.h"
#include "Source/Engine/WeaponStatic.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Source/Engine/GameDataTestSupport.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/RulesFixture.h"
#include "tests/Support/TestProgram.h"

namespace {

// Gives the tests a fixture tree and started scripts. A test writes its definition files through
// `m_data` first and asks for the type afterwards, because the file is run when the type is
// loaded.
class LoaderTest : private SimKit::WithView, public GameDataTest::ScriptFixture {
protected:
    // The base set-up comes first because it prepares the tree that the next lines write to, and
    // the family list has to be in that tree before `StartScripts` runs.
    void SetUp() override
    {
        GameDataTest::ScriptFixture::SetUp();
        m_data.SynthesizeDefinitions(false);
        // The place in a list is the family's number, counted from 0: Fighter is 0 and Frigate is
        // 1. Tests below compare against these numbers, so changing the order here changes what
        // they expect.
        m_data.Write("scripts/FamilyList.lua",
                     "attackFamily = { {name = \"Fighter\"}, {name = \"Frigate\"} }\n"
                     "armourFamily = { {name = \"light\"}, {name = \"heavy\"} }\n");
        StartScripts();
    }
    // Weapon types are cleared while the fixture still stands; the family lists and textures go
    // after the base tear-down. These are static, process-wide stores, so anything left in them
    // would be seen by the next test.
    void TearDown() override
    {
        WeaponStatic::Clear();
        GameDataTest::ScriptFixture::TearDown();
        FamilyListMgr::release();
        TextureRegistry::release();  // the build icons the ship types loaded
    }
    void Ship(const std::string& name, const std::string& body)
    {
        m_data.Write("Ship/" + name + "/" + name + ".ship", "s = StartShipConfig()\n" + body);
    }
    // Gives null when the registry returns no type, as after a failed definition, and also when
    // the type found is not a ship. Callers therefore assert the result before reading members
    // from it.
    ShipStatic* LoadShip(const std::string& name)
    {
        return dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false));
    }
};

TEST_F(LoaderTest, AShipDefinitionFillsItsRecord)
{
    // The model has to exist on disk before the load, since `LoadModel(s)` in the script below
    // fetches it by the type's own name.
    m_data.WriteModel("Ship/TestFighter/TestFighter.pmx", StaticDataTest::JointModel({{"Root", ""}}));
    m_data.Write("Ship/TestFighter/Tags/base.lua", "Tags = \"agile\"\n");
    // Several lines here test a rule and not a plain copy. Colour components above 1 are taken as
    // bytes and divided by 255 (51 gives 0.2), while 0.5 stays as it is. The batch of 20 is cut to
    // the upper limit of 12. Repeated `upLOD` assignments add to a list kept in ascending order,
    // so 4000, 1000, 2500 is read back as 1000, 2500, 4000.
    Ship("TestFighter",
         "LoadModel(s)\n"
         "s.displayedName = \"Interceptor\"\n"
         "s.maxhealth = 1000\n"
         "s.regentime = 100\n"
         "s.nebulaDamageTime = 10\n"
         "s.thrusterMaxSpeed = 300\n"
         "s.rotationMaxSpeed = 70\n"
         "s.descendPitch = 45\n"
         "s.pixelColour = {255, 0.5, 51, 1}\n"
         "s.AttackFamily = \"frigate\"\n"
         "s.ArmourFamily = \"Wooden\"\n"
         "s.buildBatch = 20\n"
         "s.upLOD = 4000  s.upLOD = 1000  s.upLOD = 2500\n"
         "unknownSeen = s.maxhealth\n");
    // The two tests that look at `fileTimeStamp` put their loads between this start-up and the
    // matching shutdown.
    SysUtilImpl::startup();
    ShipStatic* ship = LoadShip("TESTFIGHTER");
    SysUtilImpl::shutdown();
    ASSERT_NE(ship, nullptr);
    EXPECT_NE(ship->model, nullptr);
    EXPECT_NE(ship->fileTimeStamp, 0u);
    EXPECT_EQ(ship->displayedName, L"Interceptor");
    EXPECT_EQ(ship->maxhealth, 1000.0f);
    EXPECT_FLOAT_EQ(ship->nebulaDamageTime, 110.0f) << "1000 / 10 + 1000 / 100";
    EXPECT_FLOAT_EQ(ship->thrusterMaxSpeed, 500.0f) << "300 under the default velocity multiplier 0.6";
    // Degrees become radians and are then divided by the default multiplier 0.7: 70 degrees ends
    // as 100 degrees, about 1.745 radians.
    EXPECT_FLOAT_EQ(ship->rotationMaxSpeed, 70.0f * 0.017453292f / 0.7f);
    EXPECT_FLOAT_EQ(ship->descendPitch, 45.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(ship->pixelColour[0], 1.0f);
    EXPECT_FLOAT_EQ(ship->pixelColour[1], 0.5f);
    EXPECT_FLOAT_EQ(ship->pixelColour[2], 0.2f);
    // Frigate is the second entry of the attack families written in `SetUp`, hence 1.
    EXPECT_EQ(ship->AttackFamily, 1) << "names compared in upper case";
    // An unknown family is reported and stored as -1, but it does not fail the definition: the
    // record is still returned with its other values.
    EXPECT_EQ(ship->ArmourFamily, -1);
    EXPECT_TRUE(m_diagnostics.contains("could not find family Wooden"));
    EXPECT_EQ(ship->buildBatch, 12);
    EXPECT_EQ(ship->upLOD, (std::vector<float>{1000.0f, 2500.0f, 4000.0f}));
    EXPECT_TRUE(TagManager::TagSetContains(ship->tags, "agile")) << "tags read before the definition";
    EXPECT_EQ(GameDataTest::GlobalType(1, "unknownSeen"), LUA_TNIL) << "no getters: reading a variable gives nil";
}

// A ship type with a build icon in its folder gets that texture; one naming another hyperspace
// effect has that effect's type pre-cached once its definition has loaded.
TEST_F(LoaderTest, TheBuildIconAndTheAlternativeHyperspaceEffect)
{
    // A 1 x 1 32-bit TGA: the 18-byte header (uncompressed true colour, depth 32), one pixel.
    const uint8_t tga[18 + 4] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0, 10, 20, 30, 255};
    // The icon is found by its file name in the type's folder; the definition written next does
    // not mention it.
    m_data.Write("Ship/IconShip/buildIcon_800.tga", std::vector<uint8_t>(std::begin(tga), std::end(tga)));
    // The case differs on purpose from the `fx_jump` defined below, so a match shows that effect
    // names are compared without regard to case.
    Ship("IconShip", "s.alternativeHyperspaceV = \"FX_Jump\"\n");
    Ship("PlainShip", "");
    FXManager* fx = FXManager::Instance();
    // The effect manager is a shared instance. Resetting it first means the log compared below
    // holds only what this test causes.
    fx->reset();
    fx->DefineType("fx_jump", 1.0f);
    // A second type that no definition names: if loading pre-cached more than the named effect,
    // this one would show up in the log.
    fx->DefineType("fx_other", 1.0f);
    ShipStatic* icon = LoadShip("ICONSHIP");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->buildIcon, nullptr);
    EXPECT_NE(TextureRegistry::instance()->keyOf(icon->buildIcon).find("BUILDICON_800.TGA"), std::string::npos)
        << "the icon for windows under 1024 wide";
    EXPECT_EQ(icon->buildIcon->getWidth(), 1);
    const std::vector<std::string> precached{"precache fx_jump"};
    EXPECT_EQ(fx->log(), precached) << "the named type alone, found whatever the name's case";
    // The control case: no icon file and no effect named, so the icon stays null and the log keeps
    // its single entry.
    ShipStatic* plain = LoadShip("PLAINSHIP");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->buildIcon, nullptr);
    EXPECT_EQ(fx->log(), precached) << "nothing to pre-cache";
    // Takes the two effect types defined here out of the shared manager before the test ends.
    fx->reset();
    // A reload fetches the same texture again.
    Texture* first = icon->buildIcon;
    // Passing an existing record makes `Create` run the definition into it again and return that
    // same pointer, so pointers held elsewhere stay good over a reload.
    EXPECT_EQ(ShipStatic::Create("ICONSHIP", icon), icon);
    EXPECT_EQ(icon->buildIcon, first);
}

// A carrier type's hold data reads the dock chunk of its model; a second type sharing that model
// takes the model from the cache and copies the first type's dock paths instead.
TEST_F(LoaderTest, ATypeSharingACarriersModelCopiesItsDockPaths)
{
    // The registry may already be running from elsewhere. The test starts it only when it is
    // absent, and at the end shuts down only what it started itself.
    const bool startRegistry = StaticModelRegistry::Instance() == nullptr;
    if (startRegistry)
        StaticModelRegistry::Startup();
    m_data.WriteModel("Ship/Carrier/Carrier.pmx", StaticDataTest::JointModel({{"Root", ""}}));
    Ship("Carrier", "LoadModel(s)\n");
    // The second parameter is the name of the type whose model is shared, so this definition ends
    // up with the carrier's model without having a model file of its own.
    Ship("Escort", "LoadSharedModel(s, \"Carrier\")\n");
    // The hold data come from the definitions' hold ability; here the records get them first.
    auto* carrier = new ShipStatic("CARRIER");
    auto* carrierHold = new ShipHoldStatic();
    for (int i = 0; i < 2; ++i)
        carrierHold->m_staticDockPaths.push_back(DockPathStatic::create(PathType_Dock, false, "", false, false, false, 0, nullptr));
    // The hold data have to be on the record before `Create` runs, because it is during the load
    // that dock paths are registered for the model or copied from it.
    carrier->setShipHoldStatic(carrierHold);
    auto* escort = new ShipStatic("ESCORT");
    escort->setShipHoldStatic(new ShipHoldStatic());
    // A second record under the name ESCORT, this time without hold data. It runs the same
    // definition, so the missing hold is the only difference between the two.
    auto* bare = new ShipStatic("ESCORT");
    // The carrier must be created first. Its load puts the model in the cache and ties its hold
    // data to the model's key; the escort's load then finds both there.
    ASSERT_EQ(ShipStatic::Create("CARRIER", carrier), carrier);
    ASSERT_NE(carrier->model, nullptr);
    ASSERT_EQ(ShipStatic::Create("ESCORT", escort), escort);
    EXPECT_EQ(escort->model, carrier->model) << "from the model cache";
    EXPECT_EQ(escort->getShipHoldStatic()->getDockPathCount(), 2u) << "the carrier's paths copied";
    // Still two after the escort's load: the paths were copied and not moved out of the carrier.
    EXPECT_EQ(carrierHold->getDockPathCount(), 2u);
    ASSERT_EQ(ShipStatic::Create("ESCORT", bare), bare);
    EXPECT_EQ(bare->getShipHoldStatic(), nullptr) << "a type without hold data copies nothing";
    // Copied into a string of its own, because the key is looked up once more after the carrier
    // that holds `modelKey` has been deleted.
    const std::string key = carrier->modelKey;
    EXPECT_EQ(StaticModelRegistry::Instance()->ShipHoldStatic_Find(key.c_str()), carrierHold);
    // From here on `carrierHold` must not be used. The registry holds a plain pointer to it, so
    // the entry has to go together with the type, or a later type sharing the model would copy
    // from freed memory.
    delete carrier;
    EXPECT_EQ(StaticModelRegistry::Instance()->ShipHoldStatic_Find(key.c_str()), nullptr)
        << "a deleted type's hold data leave the cache";
    delete escort;
    delete bare;
    if (startRegistry)
        StaticModelRegistry::Shutdown();
}

// Every value kind and rule of the setters: the assignment, and what the record then holds.
TEST_F(LoaderTest, SetterKindsAndRules)
{
    // One row of the table: the script text to run, how to fetch the member it should have
    // changed, and the value expected there.
    struct Case {
        const char* assignment;
        // Integer and flag members are converted to float so that one comparison serves the whole
        // table. The values are small whole numbers, which a float holds exactly.
        std::function<float(const ShipStatic&)> read;
        // For the packed tactics member the value is the stance in the second byte over the
        // engagement rule in the first: rule 1 with stance 1 gives 1 * 256 + 1 = 257.
        float expected;
    };
    // Whole numbers are cut towards zero (-3.7 gives -3, 9.9 gives 9), and a flag is set only by a
    // value above 0, so 0.5 sets it while -1 and nil clear it. Limiting angles are stored as
    // cosines (60 degrees gives 0.5), and speeds are divided by the 0.6 multiplier (60 gives 100).
    // Engagement rules given as numbers are truncated and held within 0 to 2; an unknown word
    // gives 2. `nebulaDamageTime` is worked out when it is assigned, from the health known then:
    // with the default 1000 it is 1000 / 10 = 100, and setting health to 5000 afterwards does not
    // change it.
    const Case cases[] = {
        {"s.maxhealth = 12.5", [](const ShipStatic& r) { return r.maxhealth; }, 12.5f},
        {"s.healthBarStyle = -3.7", [](const ShipStatic& r) { return float(r.healthBarStyle); }, -3.0f},
        {"s.buildPriorityOrder = 9.9", [](const ShipStatic& r) { return float(r.buildPriorityOrder); }, 9.0f},
        {"s.isTransferable = 0", [](const ShipStatic& r) { return float(r.isTransferable); }, 0.0f},
        {"s.agileFlight = 0.5", [](const ShipStatic& r) { return float(r.agileFlight); }, 1.0f},
        {"s.agileFlight = nil", [](const ShipStatic& r) { return float(r.agileFlight); }, 0.0f},
        {"s.agileFlight = -1", [](const ShipStatic& r) { return float(r.agileFlight); }, 0.0f},
        {"s.hasIcon = 0", [](const ShipStatic& r) { return float(r.hasIcon); }, 0.0f},
        {"s.visibleInSecondary = 2", [](const ShipStatic& r) { return float(r.visibleInSecondary); }, 1.0f},
        {"s.mirrorAngle = 60", [](const ShipStatic& r) { return r.mirrorAngle; }, fmCos(60.0f * 0.017453292f)},
        {"s.accelerationAngle = 90", [](const ShipStatic& r) { return r.accelerationAngle; }, fmCos(90.0f * 0.017453292f)},
        {"s.tumbleStaticX = 180", [](const ShipStatic& r) { return r.tumbleStaticX; }, 180.0f * 0.017453292f},
        {"s.strikeGroupSpeed = 60", [](const ShipStatic& r) { return r.strikeGroupSpeed; }, 100.0f},
        {"s.buildBatch = -3", [](const ShipStatic& r) { return float(r.buildBatch); }, 0.0f},
        {"s.buildBatch = 'many'", [](const ShipStatic& r) { return float(r.buildBatch); }, 0.0f},
        {"s.defaultROE = 'agGressive'", [](const ShipStatic& r) { return float(r.getDefaultROE()); }, 0.0f},
        {"s.defaultROE = 'dEFENSIVE'", [](const ShipStatic& r) { return float(r.getDefaultROE()); }, 1.0f},
        {"s.defaultROE = 'Evasive'", [](const ShipStatic& r) { return float(r.getDefaultROE()); }, 1.0f},
        {"s.defaultROE = 'Passive'", [](const ShipStatic& r) { return float(r.getDefaultROE()); }, 2.0f},
        {"s.defaultROE = 'whatever'", [](const ShipStatic& r) { return float(r.getDefaultROE()); }, 2.0f},
        {"s.defaultROE = 1.7", [](const ShipStatic& r) { return float(r.getDefaultROE()); }, 1.0f},
        {"s.defaultROE = 5", [](const ShipStatic& r) { return float(r.getDefaultROE()); }, 2.0f},
        {"s.defaultROE = -1", [](const ShipStatic& r) { return float(r.getDefaultROE()); }, 0.0f},
        {"s.defaultROE = 0  s.defaultStance = 'Agg'", [](const ShipStatic& r) { return float(r.defaultTactics); }, 0.0f},
        {"s.defaultROE = 1  s.defaultStance = 1", [](const ShipStatic& r) { return float(r.defaultTactics); }, 257.0f},
        {"s.maxhealth = 50  s.nebulaDamageTime = 10", [](const ShipStatic& r) { return r.nebulaDamageTime; }, 5.0f},
        {"s.nebulaDamageTime = 0", [](const ShipStatic& r) { return r.nebulaDamageTime; }, 0.0f},
        {"s.nebulaDamageTime = 10  s.maxhealth = 5000", [](const ShipStatic& r) { return r.nebulaDamageTime; }, 100.0f},
        {"s.AttackFamily = 'Fighter'  s.AttackFamily = ''", [](const ShipStatic& r) { return float(r.AttackFamily); }, 0.0f},
        {"s.SMRepresentation = 'SoftDot'  s.SMRepresentation = ''", [](const ShipStatic& r) { return float(r.SMRepresentation); }, 2.0f},
        {"s.canBlink = nil", [](const ShipStatic& r) { return float(r.canBlink); }, 0.0f},
        {"s.mass = 77", [](const ShipStatic& r) { return r.mass; }, 77.0f},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A new type name for each row gives it a record with untouched defaults. Rows such as the
        // nebula one with health set last depend on this.
        const std::string name = "KIND" + std::to_string(index++);
        // A row may hold two statements on one line. Lua needs no separator between them, and they
        // run in the order written, which is what those rows test.
        Ship(name, c.assignment);
        ShipStatic* ship = LoadShip(name);
        // The assertion comes before the read because `read` takes the record by reference. It
        // also shows that odd values, such as the word 'many' for a batch, do not fail the
        // definition.
        ASSERT_NE(ship, nullptr) << c.assignment;
        EXPECT_FLOAT_EQ(c.read(*ship), c.expected) << c.assignment;
    }
}

TEST_F(LoaderTest, ManeuverListsAndNamedLookups)
{
    // The maneuvers the lists name, loaded as at start-up: ids 100, 101, 102.
    FlightManeuverManager::release();
    // Ids are handed out in loading order, so the order of these scripts decides the numbers
    // expected further down.
    for (const char* script : {"name = 'Old'", "name = 'RollLeft'", "name = 'Flip'"}) {
        LuaConfig config("maneuver");
        ASSERT_TRUE(config.RunString(script, false));
        ASSERT_TRUE(FlightManeuverManager::instance()->loadManeuver(config, "maneuver.lua"));
    }
    // The arguments are the slot name, position, heading, growth direction and spacing. The second
    // slot has a zero heading, a growth of length 3 and no spacing, to show how each of these is
    // made usable.
    m_data.Write("scripts/Formations/wedge.lua", "paradeSlot('mover', {0, 0, 50}, {0, 0, 1}, {1, 0, 0}, 20)\n"
                                                 "paradeSlot('Flat', {1, 2, 3}, {0, 0, 0}, {0, 3, 0}, 0)\n");
    // Assigning a maneuver list replaces the earlier one, unlike `upLOD`, which collects: 'Old'
    // (id 100) is gone and 101 and 102 remain. The blank after the comma is not part of the name.
    Ship("MOVER", "s.mirrorAboveManeuver = 'Old'\n"
                  "s.mirrorAboveManeuver = 'RollLeft, Flip'\n"
                  "s.paradeData = 'wedge'\n"
                  "s.TOIcon = 'Fighter'\n");
    ShipStatic* ship = LoadShip("MOVER");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->maneuverLists[ShipStatic::MirrorAbove], (std::vector<uint32_t>{101, 102}));
    // The ship keeps ids and not pointers, so the shared manager can be released once they have
    // been compared, leaving no maneuvers behind for other tests.
    FlightManeuverManager::release();
    ASSERT_NE(ship->paradeData, nullptr);
    // The script named by the key is read into the type's layout.
    vector3 position, heading, growth;
    float spacing = 0.0f;
    // The slot was written as 'mover' and is found under MOVER, the upper-case name of the ship
    // type itself.
    EXPECT_TRUE(ship->paradeData->getSlotData("MOVER", position, heading, growth, spacing));
    EXPECT_EQ(position, vector3(0.0f, 0.0f, 50.0f));
    EXPECT_EQ(spacing, 20.0f);
    // Upper-cased keys; a zero heading faces forward, growth is normalised, spacing 0 is the default.
    EXPECT_FALSE(ship->paradeData->isInParadeData("Flat"));
    EXPECT_TRUE(ship->paradeData->getSlotData("FLAT", position, heading, growth, spacing));
    EXPECT_EQ(heading, vector3(0, 0, 1));
    EXPECT_EQ(growth, vector3(0, 1, 0));
    EXPECT_EQ(spacing, 1000.0f);
    EXPECT_EQ(ship->TOIcon, GFX_identGenStr("Fighter", true)) << "the icon's name identifier";
}

TEST_F(LoaderTest, ClassVariablesOfTheOtherKinds)
{
    // Several script names differ from the members they fill. `spiralsPerSecondMin` goes to
    // `addedAngleMin` as radians per second (0.5 turns gives pi), and `numberSubMunitions` is cut
    // from 3.9 to 3. The two angles are stored differently: `targetAngle` as a tangent (45 degrees
    // gives 1) and `accelerationAngle` as a cosine (60 degrees gives 0.5).
    m_data.Write("Missile/Dart/Dart.miss", "m = StartMissileConfig()\n"
                                           "m.targetAngle = 45  m.spiralsPerSecondMin = 0.5  m.numberSubMunitions = 3.9\n"
                                           "m.weaponName = 'Burst'  m.accelerationAngle = 60  m.maxhealth = 9\n");
    MissileStatic* dart = dynamic_cast<MissileStatic*>(staticGet(EntType::Missile, "Dart", false));
    ASSERT_NE(dart, nullptr);
    EXPECT_FLOAT_EQ(dart->targetAngle, fmTan(45.0f * 0.017453292f));
    EXPECT_FLOAT_EQ(dart->addedAngleMin, 0.5f * 6.2831855f);
    EXPECT_EQ(dart->numberOfClusterMunitionsToSpawn, 3u);
    EXPECT_EQ(dart->weaponName, "Burst");
    EXPECT_FLOAT_EQ(dart->cosAccelerationAngle, fmCos(60.0f * 0.017453292f));
    EXPECT_EQ(dart->maxhealth, 9.0f) << "a base-class variable on a derived class";

    // `ForceAttack` is written without quotes: it is a global the script environment supplies, and
    // it has to agree with the enumeration value compared below. The colour follows the same rule
    // as for ships, so 255 becomes 1.
    m_data.Write("Resource/Asteroid/Rock/Rock.resource", "a = StartAsteroidConfig()\n"
                                                        "a.resourceValue = 250  a.pixelColourDepleted = {0.5, 1, 255, 0}\n"
                                                        "resourceAttackMode(a, ForceAttack)\n");
    AsteroidStatic* rock = dynamic_cast<AsteroidStatic*>(staticGet(EntType::Asteroid, "Rock", false));
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->resourceValue, 250u);
    EXPECT_FLOAT_EQ(rock->pixelColourDepleted[2], 1.0f);
    EXPECT_EQ(rock->attackMode, static_cast<uint32_t>(ResourceStatic::ForceAttack));
    EXPECT_EQ(rock->resourcingPointsInitialised, 1u);
}

// A missile definition that sets none of the missile keys keeps their defaults: it lives 1.2 s,
// detects at 4000, launches for 0.4 s, spreads its sub-munitions over 22.5 degrees (in radians),
// tracks targets up to 5 times its speed, ignores collisions for 1.5 s, slows down by half, and may
// accelerate within 90 degrees of its heading (stored as the cosine).
TEST_F(LoaderTest, AMissileDefinitionThatLeavesEveryKeyOutTakesTheDefaults)
{
    m_data.Write("Missile/Plain/Plain.miss", "m = StartMissileConfig()\n");
    MissileStatic* plain = dynamic_cast<MissileStatic*>(staticGet(EntType::Missile, "Plain", false));
    ASSERT_NE(plain, nullptr);
    // The key is the name a script would use and only labels a failure; the value is read from the
    // record when the table is built.
    struct Case {
        const char* key;
        float value;
        float expected;
    };
    // The rows dereference `plain`, so the table may only be built after the null check above.
    const Case cases[] = {
        {"lifeTime", plain->lifeTime, 1.2f},
        {"detectionDistance", plain->detectionDistance, 4000.0f},
        {"launchTime", plain->launchTime, 0.4f},
        {"proximityDetonationDist", plain->proximityDetonationDistance, 0.0f},
        {"clusterDistance", plain->clusterSeparationDistance, 0.0f},
        {"clusterAngle", plain->clusterRadiansAngle, 22.5f * 0.017453292f},
        {"tumbleSpeed", plain->tumbleSpeed, 0.0f},
        {"trackingSpeedMultiplier", plain->trackingSpeedMultiplier, 5.0f},
        {"noCollisionTime", plain->noCollisionTime, 1.5f},
        {"targetAngle", plain->targetAngle, 0.0f},
        {"spiralsPerSecondMin", plain->addedAngleMin, 0.0f},
        {"spiralsPerSecondMax", plain->addedAngleMax, 0.0f},
        {"slowdownFactor", plain->slowdownFactor, 0.5f},
        {"accelerationAngle", plain->cosAccelerationAngle, 0.0f},
    };
    // `EXPECT_FLOAT_EQ` allows a few units in the last place, which around zero is next to
    // nothing. Members expected at 0, the stored cosine among them, therefore have to be zero for
    // practical purposes.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.value, c.expected) << c.key;
    EXPECT_EQ(plain->numberOfClusterMunitionsToSpawn, 0u);
    EXPECT_TRUE(plain->weaponName.empty());
    EXPECT_TRUE(plain->subMunitionName.empty());
}

TEST_F(LoaderTest, SubsystemTypesAndTheirNames)
{
    // Stands in the tests whose input makes the engine report a fatal error, and comes before the
    // calls that cause it.
    QvTest::FatalReportsExpected expected;
    struct Case {
        const char* value;
        int32_t type;
    };
    // Letter case does not matter. A word outside the three known ones gives 0 and a report, in
    // which the second argument only serves to say where the word came from.
    const Case cases[] = {{"weapon", 1}, {"System", 2}, {"HIDDEN", 3}, {"Turret", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(getSubSystemTypeFromString(c.value, "Cannon"), c.type) << c.value;
    EXPECT_TRUE(m_diagnostics.contains("Unknown Subsystem type 'Turret' on ship/subsystem 'Cannon'"));
}

TEST_F(LoaderTest, MissingShipDefinitionReadsNoAnimationStates)
{
    QvTest::FatalReportsExpected expected;
    // The record is made here and handed straight to the loader. This shows the loader's own
    // result, which the registry would otherwise turn into a discarded record.
    ShipStatic record("NOFILE");
    EXPECT_FALSE(solLoadShip(&record, "NOFILE"));
    // The loader gives up before it even tries to open the animation states, so not a single
    // attempt is counted. The missile loader in the next test goes on to them after a failure.
    EXPECT_EQ(m_data.Opens("Ship\\NOFILE\\NOFILE.madState"), 0);
    EXPECT_EQ(LoadShip("NOFILE"), nullptr) << "the registry discards the record";
}

TEST_F(LoaderTest, FailingMissileStillReadsItsStatesAndFailingResourceItsPoints)
{
    // Each failing file is reported, naming it.
    QvTest::FatalReportsExpected expected;
    m_data.WriteModel("Missile/Broken/Broken.pmx", StaticDataTest::JointModel({{"Root", ""}}));
    m_data.Write("Missile/Broken/Broken.miss", "m = StartMissileConfig()\nLoadModel(m)\nerror('broken')\n");
    MissileStatic missile("Broken");
    EXPECT_FALSE(solLoadMissile(&missile, "Broken"));
    ASSERT_NE(missile.meshModel, nullptr);
    ASSERT_NE(missile.meshModel->madStates, nullptr) << "the animation states are read all the same";
    // The state object exists and carries the type's name even though there was no file to load
    // into it; code that uses it has to ask `isLoaded`, not merely test the pointer.
    EXPECT_EQ(missile.meshModel->madStates->getPrefix(), "Broken");
    EXPECT_FALSE(missile.meshModel->madStates->isLoaded()) << "no .madState file";

    m_data.Write("Resource/Asteroid/Bad/Bad.resource", "this is not lua");
    AsteroidStatic rock("Bad");
    EXPECT_FALSE(solLoadAsteroid(&rock, "Bad"));
    // The points count as initialised although the script never ran, so the step that reads them
    // does not depend on the definition's success.
    EXPECT_EQ(rock.resourcingPointsInitialised, 1u);
    const auto fatal = GameDataTest::FatalTexts(m_diagnostics);
    ASSERT_EQ(fatal.size(), 2u);
    // `rfind` with position 0 can only match at the very start, so this checks that the report
    // begins with the path and line. The reports come in the order of the two loads.
    EXPECT_EQ(fatal[0].rfind("data:Missile\\Broken\\Broken.miss:3: ", 0), 0u) << fatal[0];
    EXPECT_EQ(fatal[1].rfind("data:Resource\\Asteroid\\Bad\\Bad.resource:1: ", 0), 0u) << fatal[1];
}

TEST_F(LoaderTest, AResourceTypeTakesItsLatchPointsFromItsModelAndItsDefaults)
{
    PMXWrite::Model model = StaticDataTest::JointModel({{"Root", ""}});
    // Hangs a joint directly under Root without rotation, so the positions given below are also
    // the points' positions in the model.
    auto joint = [&model](const char* name, const vector3& at) {
        model.joints.push_back(PMXWrite::Joint{name, "Root", at, vector3::zero, vector3::zero});
    };
    // Index 0 complete, index 1 without its left joint (skipped), index 2 absent, index 3 tilted.
    joint("Latch0", vector3(0, 10, 0));
    // The heading is the direction from the base joint to this one, made unit length: (0, 10, 5) -
    // (0, 10, 0) = (0, 0, 5) gives (0, 0, 1).
    joint("Latch0Heading", vector3(0, 10, 5));
    // Left is found the same way, (3, 0, 0) giving (1, 0, 0). Up has no joint: the row expected
    // for it equals heading cross left, here (0, 1, 0).
    joint("Latch0Left", vector3(3, 10, 0));
    joint("Latch1", vector3(0, -10, 0));
    joint("Latch1Heading", vector3(0, -10, 5));
    // Placed after a gap in the numbering, to show that a missing index does not end the search.
    joint("Latch3", vector3(4, 0, 0));
    joint("Latch3Heading", vector3(9, 0, 0));
    // Left is (0, 0, -2), made unit length as (0, 0, -1). With the heading (1, 0, 0), up again
    // comes out as (0, 1, 0).
    joint("Latch3Left", vector3(4, 0, -2));
    m_data.WriteModel("Resource/Asteroid/Pointed/Pointed.pmx", model);
    // The script has no `LoadModel` line, yet the latch points are expected: a resource type gets
    // its model without asking for it.
    m_data.Write("Resource/Asteroid/Pointed/Pointed.resource", "a = StartAsteroidConfig()\na.resourceValue = 99.9\n");
    auto* rock = dynamic_cast<AsteroidStatic*>(staticGet(EntType::Asteroid, "Pointed", false));
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->resourceValue, 99u) << "truncated";
    EXPECT_FLOAT_EQ(rock->linearFriction, 0.5f);
    EXPECT_FLOAT_EQ(rock->angularFriction, 0.5f);
    EXPECT_EQ(rock->attackMode, static_cast<uint32_t>(ResourceStatic::ForceAttack));
    // Only complete points are kept and they close up, so entry 1 of the list is joint group 3. A
    // place in this list is not the number in the joint's name.
    ASSERT_EQ(rock->latchPoints.size(), 2u);
    EXPECT_EQ(rock->latchPoints[0].position, vector3(0, 10, 0));
    EXPECT_EQ(rock->latchPoints[0].orientation.GetRow(0), vector3(1, 0, 0)) << "left";
    EXPECT_EQ(rock->latchPoints[0].orientation.GetRow(1), vector3(0, 1, 0)) << "up";
    EXPECT_EQ(rock->latchPoints[0].orientation.GetRow(2), vector3(0, 0, 1)) << "heading";
    EXPECT_EQ(rock->latchPoints[1].position, vector3(4, 0, 0));
    EXPECT_EQ(rock->latchPoints[1].orientation.GetRow(2), vector3(1, 0, 0));
    EXPECT_EQ(rock->latchPoints[1].orientation.GetRow(0), vector3(0, 0, -1));
    EXPECT_EQ(rock->latchPoints[1].orientation.GetRow(1), vector3(0, 1, 0));

    // No model file is written for this type, so it loads on its defaults alone and its list of
    // points stays empty.
    m_data.Write("Resource/Salvage/Scrap/Scrap.resource", "s = StartSalvageConfig()\n");
    auto* scrap = dynamic_cast<SalvageStatic*>(staticGet(EntType::Salvage, "Scrap", false));
    ASSERT_NE(scrap, nullptr);
    EXPECT_FLOAT_EQ(scrap->salvageSpeedFraction, 1.0f);
    EXPECT_TRUE(scrap->latchPoints.empty()) << "no model points";
}

TEST_F(LoaderTest, BrokenDefinitionsAreDiscardedAndLoadingGoesOn)
{
    QvTest::FatalReportsExpected expected;
    struct Case {
        const char* name;
        const char* body;
        // Null means that only the discarded record is checked for this row and not the wording of
        // the report.
        const char* report;  // the fatal report expected, or null
    };
    // The rows fail in different ways: one does not compile, others give a value or argument of
    // the wrong type, and two pass a table that stands for no record, either the class table
    // itself or a plain one. In contrast to the setter table, where a wrong word for a batch gives
    // 0, a wrong type for these variables ends the definition.
    const Case cases[] = {
        {"SYNTAX", "s.maxhealth = = 3", nullptr},
        {"BADNUMBER", "s.maxhealth = 'lots'\ns.regentime = 5", "Invalid type - must be real number"},
        {"BADNAME", "s.displayedName = 3", "solSetDisplayedName: Invalid type for displayedName"},
        {"BADREP", "s.SMRepresentation = 'Sparkle'", "Invalid SMRepresentation 'Sparkle'"},
        {"BADROE", "s.defaultROE = {}", "Invalid type - must be real number, or string"},
        {"CLASSTABLE", "ShipStatic.maxhealth = 1", "Invalid type for class pointer"},
        {"PLAINTABLE", "t = {}\nloadLatchPointList(t, 'a', 'b')", "solLoadLatchPointList: Invalid type for class pointer"},
        {"BADSHARE", "LoadSharedModel(s, 4)", "loadSharedModel - Second param should be the name"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so a report left by an earlier one cannot satisfy the check.
        m_diagnostics.clear();
        Ship(c.name, c.body);
        EXPECT_EQ(LoadShip(c.name), nullptr) << c.name;
        if (c.report != nullptr) {
            EXPECT_TRUE(m_diagnostics.contains(c.report)) << c.name;
        }
    }
    // Loaded after the failures on the same script state. It would fail, or get wrong values, if a
    // broken definition left the loader's state unusable.
    Ship("GOOD", "s.maxhealth = 3");
    ShipStatic* good = LoadShip("GOOD");
    ASSERT_NE(good, nullptr) << "loading goes on";
    EXPECT_EQ(good->maxhealth, 3.0f);
}

// Damaged definition files of every kind the loader reads. A file that does not run is one fatal
// report naming the file (and the line the script stood at, where it stood at one), and its type
// is left out; the weapon's own report of a type not loaded follows it. A file with nothing to
// run (0 bytes, or comments only) is warned of, naming the file, and its type keeps its defaults.
TEST_F(LoaderTest, DamagedDefinitionsAreReportedByTheirFile)
{
    QvTest::FatalReportsExpected expected;
    struct Kind {
        // Selects the folder of the type and the way it is loaded; weapons take a route of their
        // own below.
        EntType type;
        const char* extension;
        const char* start;       // the first line of a sound file
        const char* wrongValue;  // a second line giving a value of the wrong type, and its report
        const char* wrongReport;
    };
    const Kind kinds[] = {
        {EntType::Ship, "ship", "s = StartShipConfig()", "s.maxhealth = 'lots'", "Invalid type - must be real number"},
        {EntType::Missile, "miss", "s = StartMissileConfig()", "s.maxhealth = 'lots'", "Invalid type - must be real number"},
        {EntType::SubSystem, "subs", "s = StartSubSystemConfig()", "s.maxhealth = {}", "Invalid type - must be real number"},
        {EntType::Asteroid, "resource", "s = StartAsteroidConfig()", "s.maxhealth = 'lots'", "Invalid type - must be real number"},
        {EntType::Cloud, "cloud", "s = StartCloudConfig()", "s.maxhealth = 'lots'", "Invalid type - must be real number"},
        {EntType::Pebble, "pebble", "s = StartPebbleConfig()", "s.maxhealth = 'lots'", "Invalid type - must be real number"},
        {EntType::Weapon, "wepn", "-- a gun", "StartWeaponConfig(nil, 7)", "WeaponConfig: Invalid type for weaponType"},
        {EntType::WeaponFire, "wf", "bulletfx = 'tracer'", nullptr, nullptr},
    };
    struct Damage {
        const char* name;
        // True for the two forms with nothing to run, which still make a type; the other three
        // have to be left out.
        bool loads;
        int line;  // the line the report names, 0 for none
    };
    const Damage damages[] = {
        {"EMPTY", true, 0}, {"COMMENTS", true, 0}, {"TRUNCATED", false, 0}, {"SYNTAX", false, 0}, {"WRONGTYPE", false, 2},
    };
    for (const Kind& kind : kinds) {
        for (const Damage& damage : damages) {
            // Upper case: the registry names types so, and the loader forms the path from that.
            std::string name = std::string(kind.extension) + damage.name;
            // The cast to unsigned char is needed because `toupper` is undefined for negative
            // values other than EOF, which a signed `char` can hold.
            for (char& c : name)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            SCOPED_TRACE(name);
            std::string text;
            // EMPTY has no branch here: `text` keeps its initial empty state and a file of 0 bytes
            // is written.
            if (std::string(damage.name) == "COMMENTS")
                text = "-- to be written\n\n  -- soon\n";
            else if (std::string(damage.name) == "TRUNCATED")
                text = std::string(kind.start) + "\nx = {1, 2,";
            else if (std::string(damage.name) == "SYNTAX")
                text = std::string(kind.start) + "\nx = = 3\n";
            else if (std::string(damage.name) == "WRONGTYPE") {
                if (kind.wrongValue == nullptr)
                    continue;
                text = std::string(kind.start) + "\n" + kind.wrongValue + "\n";
            }
            const std::string folder = std::string(EntTypePath[toIndex(kind.type)]);
            std::string relative = folder + "/" + name + "/" + name + "." + kind.extension;
            // The type folders may contain backslashes, as the engine's own paths do. The tree on
            // disk wants forward slashes, so only this copy is changed.
            for (char& c : relative)
                c = c == '\\' ? '/' : c;
            m_data.Write(relative, text);
            // Built from the unchanged folder with backslashes, because this is the form in which
            // the reports name the file.
            const std::string path = "data:" + folder + "\\" + name + "\\" + name + "." + kind.extension;
            m_diagnostics.clear();
            // Weapons are created through their own class and the other kinds through the
            // registry; either way null means that the type was left out.
            const bool loaded = kind.type == EntType::Weapon ? WeaponStatic::Create(name, nullptr, false) != nullptr
                                                               : staticGet(kind.type, name, false) != nullptr;
            EXPECT_EQ(loaded, damage.loads);
            const auto fatal = GameDataTest::FatalTexts(m_diagnostics);
            // An empty script is a warning and not a fatal report, and the type exists afterwards.
            // The checks below this branch are for files that failed.
            if (damage.loads) {
                EXPECT_TRUE(fatal.empty()) << (fatal.empty() ? "" : fatal[0]);
                EXPECT_TRUE(m_diagnostics.contains(path + ": the definition script is empty")) << path;
                continue;
            }
            // Counts the fatal reports that contain the path, so that a failure reported twice is
            // caught as well as one not reported at all.
            int naming = 0;
            for (const std::string& report : fatal)
                naming += report.find(path) != std::string::npos ? 1 : 0;
            EXPECT_EQ(naming, 1) << path;
            // Ends the test here when there is no report, since the next lines read the first one.
            ASSERT_FALSE(fatal.empty());
            EXPECT_EQ(fatal[0].rfind(path, 0), 0u) << fatal[0];
            if (damage.line != 0) {
                EXPECT_EQ(fatal[0].rfind(path + ":" + std::to_string(damage.line) + ": " + kind.wrongReport, 0), 0u) << fatal[0];
            }
            // The second report for weapons is the one about the type not being loaded. It names
            // only the type, which is why the count of reports with the path stays at 1.
            EXPECT_EQ(fatal.size(), kind.type == EntType::Weapon ? 2u : 1u);
            if (kind.type == EntType::Weapon) {
                EXPECT_NE(fatal[1].find("Warning! WeaponStatic file '" + name + "' not loaded!"), std::string::npos);
            }
        }
    }
}

// The demo cruiser's definition emptied: the ship type loads with its defaults (a ship with no
// model, no weapons, no build abilities), and the empty file is named, once.
TEST_F(LoaderTest, AZeroByteShipScriptIsNamed)
{
    m_data.Write("Ship/Warden/Warden.ship", "");
    m_diagnostics.clear();
    // Asked for as Warden, but the messages below name WARDEN: the type is registered in upper
    // case and its path is formed from that name.
    ShipStatic* ship = LoadShip("Warden");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->model, nullptr);
    EXPECT_EQ(m_diagnostics.fatalCount(), 0u);
    int told = 0;
    // Compares whole lines and counts them, since `contains` would pass just as well if the
    // warning were given twice.
    for (const std::string& line : m_diagnostics.lines())
        told += line == "data:Ship\\WARDEN\\WARDEN.ship: the definition script is empty (0 bytes); the type keeps its defaults" ? 1 : 0;
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(m_diagnostics.contains("the ship type WARDEN has no model: its definition data:Ship\\WARDEN\\WARDEN.ship "
                                       "loads none, and its ships are not drawn"))
        << ::testing::PrintToString(m_diagnostics.lines());
}

// A definition that ends before its LoadModel (cut at a line end) runs and makes the type: the
// type without a model is named when it is made.
TEST_F(LoaderTest, AShipTypeWithoutAModelIsNamedWhenItIsMade)
{
    // The script is sound and runs to its end; it just never calls `LoadModel`. The health value
    // shows that the record was filled, so the missing model is told apart from a failed
    // definition.
    Ship("HALFSHIP", "s.maxhealth = 5\n");
    m_diagnostics.clear();
    ShipStatic* ship = LoadShip("HALFSHIP");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->maxhealth, 5.0f);
    EXPECT_EQ(ship->model, nullptr);
    EXPECT_TRUE(m_diagnostics.contains("STATIC -- the ship type HALFSHIP has no model: its definition "
                                       "data:Ship\\HALFSHIP\\HALFSHIP.ship loads none"))
        << ::testing::PrintToString(m_diagnostics.lines());
    EXPECT_EQ(m_diagnostics.fatalCount(), 0u);
}

TEST_F(LoaderTest, NestedLoadGivesTheRecordPointerBack)
{
    Ship("CHILD", "s.maxhealth = 5");
    // Assigning `spawnShipOnDeath` loads Child while this script is still running, and that load
    // uses the same global record pointer, `gNewShipStatic`. The second `StartShipConfig` then
    // asks for the current record. Were the pointer not put back after the nested load, the 42
    // would not reach the parent.
    Ship("PARENT", "s.spawnShipOnDeath = 'Child'\n"
                   "again = StartShipConfig()\n"
                   "again.maxhealth = 42\n");
    ShipStatic* parent = LoadShip("PARENT");
    ASSERT_NE(parent, nullptr);
    ShipStatic* child = LoadShip("CHILD");
    ASSERT_NE(child, nullptr) << "loaded at once by the parent";
    EXPECT_EQ(parent->maxhealth, 42.0f) << "after the nested load the file writes into its own record";
    EXPECT_EQ(child->maxhealth, 5.0f);
    // Once the outermost load has ended, the pointer is null again and refers to no finished
    // record.
    EXPECT_EQ(gNewShipStatic, nullptr);
}

TEST_F(LoaderTest, ReloadTakesOnlyChangedFiles)
{
    SysUtilImpl::startup();
    Ship("EDITED", "s.maxhealth = 1");
    Ship("KEPT", "s.maxhealth = 2");
    ShipStatic* edited = LoadShip("EDITED");
    ShipStatic* kept = LoadShip("KEPT");
    ASSERT_NE(edited, nullptr);
    ASSERT_NE(kept, nullptr);
    // Changed in memory only; the file still says 2. Running the file again would bring back 2, so
    // 20 afterwards proves that it was not read.
    kept->maxhealth = 20;  // a reload of this one would show
    Ship("EDITED", "s.maxhealth = 10");
    // The file is rewritten moments after its first load, so its natural time could equal the
    // recorded one. A fixed time of 1000 seconds after the epoch is sure to differ. It is also
    // older than the first, so a reload goes by a changed time and not by a newer one.
    utimbuf times{1000, 1000};
    utime(m_data.Path("Ship/EDITED/EDITED.ship").c_str(), &times);
    solReloadEntStatic();
    // Runs changed definitions into the records that already exist: `edited` is not fetched again
    // and shows the new value.
    EXPECT_EQ(edited->maxhealth, 10.0f);
    EXPECT_EQ(kept->maxhealth, 20.0f);
    EXPECT_EQ(edited->fileTimeStamp, 1000u);
    SysUtilImpl::shutdown();
}

TEST_F(LoaderTest, DataFunctionsAndQueries)
{
    QvTest::FatalReportsExpected expected;
    // The 77 is the value that a record querying the rules is expected to take as its
    // `rulesDependency`.
    SetRules(77, "");
    const QvTest::RulesFixture rules("Tags = \"hardcore\"\nNumber_Properties = { speed = 2.5 }\n"
                                     "String_Properties = { mode = \"siege\" }\nGameSetupOptions = {}\n");
    // An absent number gives 0, or the third argument if there is one (7). After the prefix,
    // `loadShipPatchList` takes groups of index, suffix and name; the last group lacks its name.
    // Calls to `loadLatchPointList` with the same list name append to it, and a call without
    // points makes no list. The 90 given to `SpawnAsteroidOnDeath` is a rotation in degrees.
    Ship("QUERY", "n1 = getRulesNum(s, 'speed')  n2 = getRulesNum(s, 'absent')  n3 = getRulesNum(s, 'absent', 7)\n"
                  "n4 = getRulesNum(s, 4)  t1 = doRulesHaveTag(s, 'HardCore')  t2 = doRulesHaveTag(s, '')\n"
                  "str = getRulesStr(s, 'mode')  fmt = getRulesFormat(s)\n"
                  "setCollisionDamageFromModifier(s, 'ship', 0.25)  setCollisionDamageToModifier(s, 'Asteroid', 9)\n"
                  "setSpecialDieTime(s, 'burn', 4)\n"
                  "loadShipPatchList(s, 'snd', 1, '_a', 'first', 1, '_b', 'again', 2, '_c')\n"
                  "loadLatchPointList(s, 'dock', 'p1', 'p2')  loadLatchPointList(s, 'dock', 'p3')  loadLatchPointList(s, 'none')\n"
                  "SpawnAsteroidOnDeath(s, 'Chunk', 2, 10, 0, 0, 5, 1, 2, 3, 4, 90, 0, 0, 0, 0, 0, 0, 0)\n");
    // Switches to script state 1, whose globals are read below, empties its stack, and switches
    // back before the load.
    sctSetState(1);
    lua_settop(gpLuaState, 0);
    sctResetState();
    ShipStatic* ship = LoadShip("QUERY");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->rulesDependency, 77u) << "the record is tied to the rules it read";
    EXPECT_EQ(GameDataTest::GlobalNumber(1, "n1"), 2.5);
    EXPECT_EQ(GameDataTest::GlobalNumber(1, "n2"), 0.0);
    EXPECT_EQ(GameDataTest::GlobalNumber(1, "n3"), 7.0);
    EXPECT_EQ(GameDataTest::GlobalType(1, "n4"), LUA_TNIL) << "false reaches the script as nil";
    EXPECT_EQ(GameDataTest::GlobalNumber(1, "t1"), 1.0);
    EXPECT_EQ(GameDataTest::GlobalType(1, "t2"), LUA_TNIL);
    EXPECT_EQ(GameDataTest::GlobalNumber(1, "fmt"), 1.0);
    // Slot 0 is the ship's entry: the arrays are indexed by entity type, and the name 'ship' is
    // accepted in any case.
    EXPECT_EQ(ship->collisionDamageFromModifiers[0], 0.25f);
    // The 9 given for 'Asteroid' is dropped without failing the definition, so the slot keeps its
    // 0.
    EXPECT_EQ(ship->collisionDamageToModifiers[toIndex(EntType::Asteroid)], 0.0f) << "only Ship is a type name here";
    EXPECT_EQ(ship->specialDieTimes.at("burn"), 4.0f);
    ASSERT_EQ(ship->patchMarkers.size(), 2u) << "the second marker of index 1 is not added";
    EXPECT_EQ(ship->patchMarkers.at(1).name, "first");
    EXPECT_EQ(ship->patchMarkers.at(2).name, "0") << "a missing name is the text 0";
    // The list holds the points of both calls in the order given.
    EXPECT_EQ(ship->latchPointLists.at("dock"), (std::list<std::string>{"p1", "p2", "p3"}));
    EXPECT_EQ(ship->latchPointLists.count("none"), 0u);
    ASSERT_EQ(ship->deathSpawns.size(), 1u);
    const EntWithMeshStatic::SpawnResource& spawn = ship->deathSpawns[0];
    EXPECT_EQ(spawn.kind, EntType::Asteroid);
    EXPECT_EQ(spawn.number, 2u);
    EXPECT_FLOAT_EQ(spawn.rotation.x, 90.0f * 0.017453292f);
    EXPECT_EQ(spawn.colour[0], 0.0f);
    EXPECT_EQ(spawn.size, 0.0f);

    // The control for the 77 above: a definition that asks nothing of the rules keeps 0.
    Ship("PLAIN", "s.maxhealth = 1");
    EXPECT_EQ(LoadShip("PLAIN")->rulesDependency, 0u) << "no query, no tie";
}

}  // namespace
