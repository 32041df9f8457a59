// The legacy definition vocabulary over definition files the tests write: each key's conversion
// and the message of a wrong type (which ends the file's run, storing nothing), the class chain
// answering ancestors' keys and dropping unknown ones, the legacy defaults the keys keep, the
// damage rates of the environment keys, and the functions registered and not.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StaticObjRecords.h"
#include "Source/Engine/StaticObjVocabulary.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace LegacyClassVarsTest {

using FileIOTest::Report;
using FileIOTest::Reports;

std::string WindowsPath(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

// One record of each class a definition file can start, published as the records under
// construction.
struct Records {
    ShipStatic ship{"Probe"};
    MissileStatic missile{"Probe"};
    SubSystemStatic subsystem{"Probe"};
    AsteroidStatic asteroid{"Probe"};
    SalvageStatic salvage{"Probe"};
    DustCloudStatic dustCloud{"Probe"};
    CloudStatic cloud{"Probe"};
    PebbleStatic pebble{"Probe"};
    NebulaStatic nebula{"Probe"};

    Records()
    {
        gNewShipStatic = &ship;
        gNewMissileStatic = &missile;
        gNewSubSystemStatic = &subsystem;
        gNewAsteroidStatic = &asteroid;
        gNewSalvageStatic = &salvage;
        gNewDustCloudStatic = &dustCloud;
        gNewCloudStatic = &cloud;
        gNewPebbleStatic = &pebble;
        gNewNebulaStatic = &nebula;
    }
    ~Records()
    {
        gNewShipStatic = nullptr;
        gNewMissileStatic = nullptr;
        gNewSubSystemStatic = nullptr;
        gNewAsteroidStatic = nullptr;
        gNewSalvageStatic = nullptr;
        gNewDustCloudStatic = nullptr;
        gNewCloudStatic = nullptr;
        gNewPebbleStatic = nullptr;
        gNewNebulaStatic = nullptr;
    }
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;
};

class LegacyClassVars : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        Write("ui/UI.lua", "-- no tuning values yet\n");
        Write("scripts/FamilyList.lua",
              "avoidanceFamily = { { name = \"Strikecraft\" }, { name = \"Frigate\" } }\n"
              "unitcapsFamily = { { name = \"Fighter\" }, { name = \"Frigate\" }, { name = \"Capital\" } }\n"
              "unitcapsShipType = { { name = \"Scout\" }, { name = \"Interceptor\" } }\n");
        Write("scripts/tuning.lua", "Formation = { VelocityMultiplier = 0.5, TurnVelocityMultiplier = 0.25 }\n");
        FilePathHD* source = FilePathHD::Create(WindowsPath(m_dir.Path()).c_str(), SM_Read);
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(FilePath::AddAlias("data", m_dir.Path().c_str(), 100, source));
        ASSERT_TRUE(ITweak::initialize());
        ASSERT_TRUE(sctInitialize());
        Reports().clear();
    }
    void TearDown() override
    {
        sctDenitialize();
        FamilyListMgr::release();
        ITweak::shutdown();
        FileIOTest::Fixture::TearDown();
    }
    void Write(const std::string& relative, const std::string& text) const { QvTest::WriteFile(m_dir / relative, text); }

    // Runs `text` as the definition file def/<name>.ship in the object state.
    bool Run(const std::string& name, const std::string& text)
    {
        Write("def/" + name + ".ship", text);
        const std::string path = "data:def\\" + name + ".ship";
        sctSetState(SCT_ObjectState);
        const bool ran = sctDefinitionRun(path.c_str());
        sctResetState();
        return ran;
    }
    static std::vector<std::string> FatalTexts()
    {
        std::vector<std::string> texts;
        for (const Report& report : Reports())
            if (report.Fatal())
                texts.push_back(report.pieces[0]);
        return texts;
    }

    QvTest::TempDir m_dir;
};

bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::fmax(1.0f, std::fabs(b)); }

// (class, key, Lua value) -> the stored field, over every kind and the legacy rows.
TEST_F(LegacyClassVars, KeysStoreTheirValuesByKind)
{
    struct Case {
        const char* start;  // the start function
        const char* key;
        const char* value;  // Lua text
        std::function<bool(Records&)> stored;
    };
    const Case cases[] = {
        // real, real kept whole, sdword (toward zero), udword (low 32 bits)
        {"StartShipConfig", "maxhealth", "2000.5", [](Records& r) { return r.ship.maxhealth == 2000.5f; }},
        {"StartShipConfig", "healthBarStyle", "2.9", [](Records& r) { return r.ship.healthBarStyle == 2; }},
        {"StartShipConfig", "selectionPriority", "-7.8", [](Records& r) { return r.ship.selectionPriority == -7.0f; }},
        {"StartShipConfig", "battleScarMaxTriBase", "40.6", [](Records& r) { return r.ship.battleScarMaxTriBase == 40; }},
        {"StartShipConfig", "buildCost", "12.9", [](Records& r) { return r.ship.buildCost == 12; }},
        {"StartShipConfig", "buildCost", "-3.5", [](Records& r) { return r.ship.buildCost == -3; }},
        {"StartShipConfig", "SquadronSize", "3", [](Records& r) { return r.ship.SquadronSize == 3u; }},
        {"StartShipConfig", "nbRestrictedHardpoints", "-1",
         [](Records& r) { return r.ship.nbRestrictedHardpoints == 4294967295u; }},
        {"StartMissileConfig", "numberSubMunitions", "4.7", [](Records& r) { return r.missile.numberSubMunitions == 4u; }},
        // flag: the udword test, true above 0
        {"StartShipConfig", "isTransferable", "0", [](Records& r) { return !r.ship.isTransferable; }},
        {"StartShipConfig", "isTransferable", "2", [](Records& r) { return r.ship.isTransferable; }},
        {"StartShipConfig", "militaryUnit", "0.5", [](Records& r) { return r.ship.militaryUnit; }},
        {"StartShipConfig", "shipHoldActive", "-1", [](Records& r) { return !r.ship.shipHoldActive; }},
        {"StartSubSystemConfig", "visible", "0", [](Records& r) { return !r.subsystem.visible; }},
        {"StartSubSystemConfig", "innate", "1", [](Records& r) { return r.subsystem.innate; }},
        // bool: a number or nil, true above 0; visibleInSecondary on the truncated number
        {"StartShipConfig", "canHaveFog", "0", [](Records& r) { return !r.ship.canHaveFog; }},
        {"StartShipConfig", "canHaveShadows", "nil", [](Records& r) { return !r.ship.canHaveShadows; }},
        {"StartShipConfig", "alwaysInRenderList", "0.25", [](Records& r) { return r.ship.alwaysInRenderList; }},
        {"StartShipConfig", "visibleInSecondary", "0.5", [](Records& r) { return !r.ship.visibleInSecondary; }},
        {"StartShipConfig", "visibleInSecondary", "-1.5", [](Records& r) { return r.ship.visibleInSecondary; }},
        {"StartDustCloudConfig", "chargeable", "nil", [](Records& r) { return !r.dustCloud.chargeable; }},
        // colour: components above 1 divided by 255
        {"StartShipConfig", "pixelColour", "{ 255, 0.5, 51, 1 }",
         [](Records& r) {
             const float* c = r.ship.pixelColour;
             return Near(c[0], 1.0f) && Near(c[1], 0.5f) && Near(c[2], 0.2f) && Near(c[3], 1.0f);
         }},
        {"StartAsteroidConfig", "pixelColourDepleted", "{ 0, 0, 0, 102 }",
         [](Records& r) { return Near(r.asteroid.pixelColourDepleted[3], 0.4f); }},
        // text, and the values derived from text
        {"StartShipConfig", "controllerType", "'Frigate'", [](Records& r) { return r.ship.controllerType == "Frigate"; }},
        {"StartMissileConfig", "weaponName", "'Torpedo'", [](Records& r) { return r.missile.weaponName == "Torpedo"; }},
        {"StartShipConfig", "SMRepresentation", "'HardDot'", [](Records& r) { return r.ship.SMRepresentation == 3; }},
        {"StartShipConfig", "mirrorAboveManeuver", "'Roll,  Loop,Split'",
         [](Records& r) {
             return r.ship.mirrorAboveManeuver == std::vector<std::string>{"Roll", "Loop", "Split"};
         }},
        {"StartSubSystemConfig", "typeString", "'Engine'", [](Records& r) { return r.subsystem.typeString == "Engine"; }},
        {"StartShipConfig", "displayedName", "'Scout'", [](Records& r) { return r.ship.displayedName == L"Scout"; }},
        {"StartShipConfig", "alternativeHyperspaceV", "'warp_in'",
         [](Records& r) { return r.ship.alternativeHyperspaceV == "warp_in"; }},
        // formations keep names, "" keeps the one there
        {"StartShipConfig", "dockFormation", "'wall'", [](Records& r) { return r.ship.dockFormation == "wall"; }},
        {"StartShipConfig", "dockFormation", "''", [](Records& r) { return r.ship.dockFormation == "delta"; }},
        {"StartShipConfig", "aggressiveFormation", "'claw'",
         [](Records& r) { return r.ship.aggressiveFormation == "claw"; }},
        // families: the index in the key's list; "" keeps it
        {"StartShipConfig", "UnitCapsFamily", "'Capital'", [](Records& r) { return r.ship.UnitCapsFamily == 2; }},
        {"StartShipConfig", "UnitCapsFamily", "''", [](Records& r) { return r.ship.UnitCapsFamily == -1; }},
        {"StartShipConfig", "UnitCapsShipType", "'interceptor'", [](Records& r) { return r.ship.UnitCapsShipType == 1; }},
        {"StartShipConfig", "MinimalFamilyToFindPathAround", "'Frigate'",
         [](Records& r) { return r.ship.MinimalFamilyToFindPathAround == 1; }},
        // the converted reals: speeds over the formation multipliers, angles, cosines, tangents
        {"StartShipConfig", "thrusterMaxSpeed", "100", [](Records& r) { return Near(r.ship.thrusterMaxSpeed, 200.0f); }},
        {"StartShipConfig", "rotationMaxSpeed", "90",
         [](Records& r) { return Near(r.ship.rotationMaxSpeed, 1.5707964f / 0.25f); }},
        {"StartShipConfig", "mirrorAngle", "60", [](Records& r) { return Near(r.ship.mirrorAngle, 0.5f); }},
        {"StartShipConfig", "accelerationAngle", "60",
         [](Records& r) { return Near(r.ship.accelerationAngle, 0.5f); }},
        {"StartMissileConfig", "targetAngle", "45", [](Records& r) { return Near(r.missile.targetAngle, 1.0f); }},
        {"StartMissileConfig", "spiralsPerSecondMax", "0.5", [](Records& r) { return Near(r.missile.spiralsPerSecondMax, 3.1415927f); }},
        {"StartShipConfig", "tumbleSpecialDynamicY", "180",
         [](Records& r) { return Near(r.ship.tumbleSpecialDynamicY, 3.1415927f); }},
        // the levels of detail gather into a sorted list
        {"StartShipConfig", "upLOD", "300", [](Records& r) { return r.ship.upLOD == std::vector<float>{300.0f}; }},
        // the dust cloud damages fully or not at all
        {"StartDustCloudConfig", "damageMultiplier", "0.5", [](Records& r) { return r.dustCloud.damageMultiplier == 1.0f; }},
        {"StartDustCloudConfig", "damageMultiplier", "0", [](Records& r) { return r.dustCloud.damageMultiplier == 0.0f; }},
        {"StartNebulaConfig", "damageMultiplier", "0.5", [](Records& r) { return r.nebula.damageMultiplier == 0.5f; }},
        // the pebble's own dot
        {"StartPebbleConfig", "pixelColour", "{ 0, 0, 1, 0.5 }",
         [](Records& r) { return r.pebble.pixelColour[2] == 1.0f && r.pebble.pixelColour[3] == 0.5f; }},
        {"StartPebbleConfig", "SMPixelSize", "4", [](Records& r) { return r.pebble.SMPixelSize == 4.0f; }},
        {"StartAsteroidConfig", "pixelSize", "3", [](Records& r) { return r.asteroid.pixelSize == 3.0f; }},
        {"StartSalvageConfig", "salvageSpeedFraction", "0.25", [](Records& r) { return r.salvage.salvageSpeedFraction == 0.25f; }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.key + " = " + c.value);
        Records records;
        Reports().clear();
        const std::string text = std::string("local s = ") + c.start + "()\ns." + c.key + " = " + c.value + "\n";
        EXPECT_TRUE(Run("kind" + std::to_string(index++), text));
        EXPECT_TRUE(FatalTexts().empty()) << AllReports();
        EXPECT_TRUE(c.stored(records));
    }
}

// A value of the wrong type is one fatal report naming the file, line and the key's message; the
// run ends there, so neither the value nor anything after it is stored.
TEST_F(LegacyClassVars, WrongTypesEndTheRunWithTheKeysMessage)
{
    ExpectFatal();
    struct Case {
        const char* target;  // the object assigned to: a record, or a class table (no record)
        const char* key;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"ShipStatic", "maxhealth", "1", "Invalid type for class pointer"},
        {"EntStatic", "canHaveFog", "1", "solSetCanHaveFog: Invalid type for class pointer"},
        {"ShipStatic", "canHaveShadows", "1", "solSetCanHaveShadows: Invalid type for class pointer"},
        {"ShipStatic", "greeblesOff", "1", "solSetgreeblesOff: Invalid type for class pointer"},
        {"PebbleStatic", "greeblesStartFade", "1", "solSetgreeblesStartFade: Invalid type for class pointer"},
        {"StartShipConfig", "isTransferable", "nil", "Invalid type - must be udword"},
        {"StartShipConfig", "SquadronSize", "'3'", "Invalid type - must be udword"},
        {"StartShipConfig", "nbRestrictedHardpoints", "nil", "Invalid type - must be udword"},
        {"StartSubSystemConfig", "isResearch", "nil", "Invalid type - must be udword"},
        {"StartShipConfig", "buildCost", "'x'", "Invalid type - must be sdword"},
        {"StartShipConfig", "maxhealth", "{}", "Invalid type - must be real number"},
        {"StartShipConfig", "healthBarStyle", "nil", "Invalid type - must be real number"},
        {"StartShipConfig", "visibleInSecondary", "'x'", "Invalid type - must be bool"},
        {"StartShipConfig", "canHaveFog", "'x'", "solSetCanHaveFog: Invalid type for set canHaveFog"},
        {"StartShipConfig", "canHaveShadows", "{}", "solSetCanHaveShadows: Invalid type for canHaveShadows"},
        {"StartShipConfig", "greeblesOff", "'far'", "solSetgreeblesOff: Invalid type for greeblesOff"},
        {"StartShipConfig", "greeblesStartFade", "nil", "solSetgreeblesStartFade: Invalid type for greeblesStartFade"},
        {"StartShipConfig", "pixelColour", "3", "Invalid type - must be colour"},
        {"StartShipConfig", "UnitCapsFamily", "3", "Invalid type - must be string"},
        {"StartShipConfig", "dockFormation", "nil", "Invalid type - must be string"},
        {"StartShipConfig", "controllerType", "1", "solSetControllerType: Invalid type for controller type"},
        {"StartShipConfig", "nebulaDamageTime", "'x'", "Invalid type - must be real number"},
        {"StartDustCloudConfig", "damageMultiplier", "'x'", "Invalid type - must be bool"},
        {"StartPebbleConfig", "pixelColour", "'white'", "Invalid type - must be colour"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.key + " = " + c.value);
        Records records;
        Reports().clear();
        const std::string name = "wrong" + std::to_string(index++);
        const bool start = std::string(c.target).rfind("Start", 0) == 0;
        const std::string text = std::string("local s = ") + c.target + (start ? "()" : "") + "\ns." + c.key + " = " +
                                 c.value + "\nStartShipConfig().maxhealth = 5\n";
        EXPECT_FALSE(Run(name, text));
        EXPECT_EQ(FatalTexts(), std::vector<std::string>{"data:def\\" + name + ".ship:2: " + c.message}) << AllReports();
        // The line after the refused one never ran.
        EXPECT_EQ(records.ship.maxhealth, 1000.0f);
    }
    // Nothing of a refused value is stored: the defaults stay.
    Records records;
    EXPECT_FALSE(Run("flagnil", "local s = StartShipConfig()\ns.isTransferable = nil\n"));
    EXPECT_TRUE(records.ship.isTransferable);
    EXPECT_FALSE(Run("colournil", "local s = StartPebbleConfig()\ns.pixelColour = 0\n"));
    EXPECT_EQ(records.pebble.pixelColour[0], 1.0f);
}

// A class answers its own keys and every ancestor's; a key no class on the chain registers is
// dropped without a word, the current edition's keys among them.
TEST_F(LegacyClassVars, ClassChainAnswersAncestorsAndDropsUnknownKeys)
{
    Records records;
    const char* text = "local s = StartShipConfig()\n"
                       "s.maxhealth = 1500\n"           // EntStatic
                       "s.mass = 40\n"                  // EntRigidBodyStatic
                       "s.mainEngineAccelTime = 3\n"    // EntWithMeshStatic
                       "s.holdSlots = 4\n"              // the current edition's
                       "s.buildBatch = 2\n"
                       "s.CombatFamily = 'Fighter'\n"
                       "s.salvageSpeedFraction = 0.5\n" // a sibling class's
                       "s.noSuchKey = 1\n"
                       "local a = StartSalvageConfig()\n"
                       "a.resourceValue = 300\n"        // ResourceStatic
                       "a.mass = 7\n"
                       "a.salvageSpeedFraction = 0.75\n"
                       "local d = StartDustCloudConfig()\n"
                       "d.resourceValue = 12\n"         // the current edition's parent
                       "d.regentime = 9\n"
                       "local n = StartNebulaConfig()\n"
                       "n.thrusterAccelTime = 6\n"      // EntWithMeshStatic, its legacy parent
                       "local p = StartPebbleConfig()\n"
                       "p.SMHighlightDistMin = 20\n";
    EXPECT_TRUE(Run("chain", text));
    EXPECT_TRUE(Reports().empty()) << AllReports();
    EXPECT_EQ(records.ship.maxhealth, 1500.0f);
    EXPECT_EQ(records.ship.mass, 40.0f);
    EXPECT_EQ(records.ship.mainEngineAccelTime, 3.0f);
    EXPECT_EQ(records.salvage.resourceValue, 300u);
    EXPECT_EQ(records.salvage.mass, 7.0f);
    EXPECT_EQ(records.salvage.salvageSpeedFraction, 0.75f);
    EXPECT_EQ(records.dustCloud.regentime, 9.0f);
    EXPECT_EQ(records.nebula.thrusterAccelTime, 6.0f);
    EXPECT_EQ(records.pebble.SMHighlightDistMin, 20.0f);
}

// What a definition that never names a key leaves, where the legacy key set differs.
TEST_F(LegacyClassVars, KeysNeverNamedKeepTheLegacyDefaults)
{
    Records records;
    EXPECT_TRUE(Run("defaults", "local s = StartShipConfig()\nlocal p = StartPebbleConfig()\nlocal r = StartAsteroidConfig()\n"));
    EXPECT_EQ(records.ship.dockFormation, "delta");
    EXPECT_EQ(records.ship.queueFormation, "dockline");
    EXPECT_EQ(records.ship.passiveFormation, "");
    EXPECT_EQ(records.ship.SquadronSize, 1u);
    EXPECT_EQ(records.ship.UnitCapsFamily, -1);
    EXPECT_EQ(records.ship.UnitCapsShipType, -1);
    EXPECT_TRUE(records.ship.isTransferable);
    EXPECT_EQ(records.ship.swayUpdateTime, 1.0f);
    EXPECT_EQ(records.ship.nebulaDamageTime, 1000000.0f);
    EXPECT_EQ(records.ship.dustCloudDamageTime, 1000000.0f);
    EXPECT_TRUE(records.ship.canHaveFog);
    EXPECT_TRUE(records.ship.canHaveShadows);
    EXPECT_EQ(records.ship.greeblesOff, 0.0f);
    EXPECT_TRUE(records.subsystem.visible);
    EXPECT_EQ(records.dustCloud.damageMultiplier, 1.0f);
    const float* white = records.pebble.pixelColour;
    EXPECT_TRUE(white[0] == 1.0f && white[1] == 1.0f && white[2] == 1.0f && white[3] == 1.0f);
    EXPECT_EQ(records.pebble.pixelSize, 2.0f);
    EXPECT_EQ(records.asteroid.pixelSize, 0.0f);
    EXPECT_EQ(records.pebble.SMFadeDistance, 50000.0f);
    EXPECT_EQ(records.pebble.SMFadeMinAlpha, 0.1f);
    EXPECT_EQ(records.pebble.SMPixelSize, 2.0f);
    const float* none = records.ship.pixelColour;
    EXPECT_TRUE(none[0] == 0.0f && none[3] == 0.0f);
}

// A family name its list does not hold is the family list's fatal report naming it, and the index
// becomes -1 (the run goes on).
TEST_F(LegacyClassVars, UnknownFamilyNamesAreReportedAndGiveMinusOne)
{
    ExpectFatal();
    Records records;
    EXPECT_TRUE(Run("family", "local s = StartShipConfig()\ns.UnitCapsFamily = 'Capital'\ns.UnitCapsFamily = 'Cruiser'\n"
                              "s.maxhealth = 5\n"));
    EXPECT_EQ(records.ship.UnitCapsFamily, -1);
    EXPECT_EQ(records.ship.maxhealth, 5.0f);
    const std::vector<std::string> fatal = FatalTexts();
    ASSERT_EQ(fatal.size(), 1u) << AllReports();
    EXPECT_NE(fatal[0].find("could not find family Cruiser"), std::string::npos) << fatal[0];
}

// The mesh objects' and the resources' pixelColour keys fill one dot colour; the pebble's is its
// own.
TEST_F(LegacyClassVars, PixelColourOfResourcesAndShipsIsOneField)
{
    Records records;
    EXPECT_TRUE(Run("pixel", "local s = StartShipConfig()\ns.pixelColour = { 0.25, 0, 0, 1 }\n"
                             "local r = StartAsteroidConfig()\nr.pixelColour = { 0, 0.75, 0, 1 }\n"));
    // Both reach the field from the records' common base.
    EntRigidBodyStatic& ship = records.ship;
    EntRigidBodyStatic& asteroid = records.asteroid;
    EXPECT_EQ(ship.pixelColour[0], 0.25f);
    EXPECT_EQ(asteroid.pixelColour[1], 0.75f);
    EXPECT_EQ(records.pebble.pixelColour[0], 1.0f);
}

// The environment damage keys store a rate: health over the time, plus health over the
// regeneration time when that is positive, from the health and regeneration set so far.
TEST_F(LegacyClassVars, DamageTimesBecomeRatesFromTheHealthSetSoFar)
{
    struct Case {
        const char* lines;
        float nebula;
        float dust;
    };
    const Case cases[] = {
        {"s.nebulaDamageTime = 10\n", 100.0f, 1000000.0f},
        {"s.nebulaDamageTime = 10\ns.maxhealth = 2000\n", 100.0f, 1000000.0f},
        {"s.maxhealth = 2000\ns.nebulaDamageTime = 10\n", 200.0f, 1000000.0f},
        {"s.maxhealth = 2000\ns.regentime = 100\ns.nebulaDamageTime = 10\n", 220.0f, 1000000.0f},
        {"s.maxhealth = 2000\ns.regentime = -5\ns.nebulaDamageTime = 10\n", 200.0f, 1000000.0f},
        {"s.nebulaDamageTime = 0\n", 0.0f, 1000000.0f},
        {"s.maxhealth = 500\ns.dustCloudDamageTime = 5\n", 1000000.0f, 100.0f},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        Records records;
        EXPECT_TRUE(Run("rate" + std::to_string(index++), std::string("local s = StartShipConfig()\n") + c.lines));
        EXPECT_FLOAT_EQ(records.ship.nebulaDamageTime, c.nebula);
        EXPECT_FLOAT_EQ(records.ship.dustCloudDamageTime, c.dust);
    }
}

// addShield keeps a maximum and a recharge time per shield type ("Bullet" 0, "EMP" 1, either case);
// another type name ends the run before anything is stored.
TEST_F(LegacyClassVars, ShieldsOfTheTwoTypesAreKeptAndAnotherTypeEndsTheRun)
{
    Records records;
    EXPECT_TRUE(Run("shields", "local s = StartShipConfig()\naddShield(s, 'Bullet', 300, 12)\naddShield(s, 'emp', 50, 4)\n"));
    EXPECT_EQ(records.ship.shieldMax[0], 300.0f);
    EXPECT_EQ(records.ship.shieldRechargeTime[0], 12.0f);
    EXPECT_EQ(records.ship.shieldMax[1], 50.0f);
    EXPECT_EQ(records.ship.shieldRechargeTime[1], 4.0f);
    EXPECT_TRUE(Reports().empty()) << AllReports();

    ExpectFatal();
    Records other;
    EXPECT_FALSE(Run("beam", "local s = StartShipConfig()\naddShield(s, 'Beam', 300, 12)\n"));
    const std::vector<std::string> fatal = FatalTexts();
    ASSERT_EQ(fatal.size(), 1u) << AllReports();
    EXPECT_NE(fatal[0].find("Unknown shield type 'Beam' on ship Probe"), std::string::npos) << fatal[0];
    EXPECT_EQ(other.ship.shieldMax[0], 0.0f);
    EXPECT_EQ(other.ship.shieldMax[1], 0.0f);
}

// A ship's patch list: a patch per (marker index, suffix, name) triple over the base name, a
// missing name the text "0", a patch the sound data lacks skipped, and a second patch for an index
// left out.
TEST_F(LegacyClassVars, TheShipsPatchListKeepsTheFirstLoadedPatchOfEachMarker)
{
    QvTest::KnownSounds sounds;
    for (const char* name : {"snd_a", "snd_b", "snd_c"})
        sounds.add(name);
    Records records;
    EXPECT_TRUE(Run("patches", "local s = StartShipConfig()\n"
                               "loadShipPatchList(s, 'snd', 1, '_a', 'first', 1, '_b', 'again', 3, '_x', 'absent', 2, '_c')\n"));
    EXPECT_TRUE(Reports().empty()) << AllReports();
    ASSERT_EQ(records.ship.patchMarkers.size(), 2u);
    EXPECT_EQ(records.ship.patchMarkers.at(1).name, "first");
    EXPECT_STREQ(records.ship.patchMarkers.at(1).soundPatch.GetFileName(), "snd_a");
    EXPECT_EQ(records.ship.patchMarkers.at(1).value, -1);
    EXPECT_EQ(records.ship.patchMarkers.at(2).name, "0");
    EXPECT_STREQ(records.ship.patchMarkers.at(2).soundPatch.GetFileName(), "snd_c");
    EXPECT_EQ(records.ship.patchMarkers.count(3), 0u) << "a patch the data lacks";
}

// A ship file written for the current edition: its holdSlots is dropped silently, its
// setSupplyValue is a call of nil that stops the file, and the definition counts as failed.
TEST_F(LegacyClassVars, CurrentEditionShipFileFailsAtSetSupplyValue)
{
    ExpectFatal();
    Records records;
    EXPECT_FALSE(Run("current", "local s = StartShipConfig()\ns.holdSlots = 3\ns.maxhealth = 800\n"
                                "setSupplyValue(s, 'Fighter', 1)\ns.maxhealth = 900\n"));
    const std::vector<std::string> fatal = FatalTexts();
    ASSERT_EQ(fatal.size(), 1u) << AllReports();
    EXPECT_EQ(fatal[0].rfind("data:def\\current.ship:4: ", 0), 0u) << fatal[0];
    EXPECT_NE(fatal[0].find("setSupplyValue"), std::string::npos) << fatal[0];
    EXPECT_EQ(records.ship.maxhealth, 800.0f);
}

// Every script state has the 33 functions, the 15 class tags and no enumeration names; the current
// edition's functions are not there.
TEST_F(LegacyClassVars, StatesRegisterTheLegacyVocabularyOnly)
{
    for (int state : {SCT_ObjectState, SCT_WeaponState, SCT_WeaponFireState}) {
        SCOPED_TRACE(state);
        sctSetState(state);
        lua_State* L = gpLuaState;
        for (const SolFunction& f : kSolFunctions) {
            lua_getglobal(L, f.name);
            EXPECT_TRUE(lua_iscfunction(L, -1)) << f.name;
            lua_pop(L, 1);
        }
        for (const char* absent : {"setSupplyValue", "SpawnAsteroidOnDeath", "addCustomCode", "setDamageFalloff",
                                   "getRulesNum", "setSpecialDieTime", "Unattackable", "ForceAttack", "RegularAttack",
                                   "RF_CAMPAIGN", "RF_SKIRMISH", "RF_MULTIPLAYER"}) {
            lua_getglobal(L, absent);
            EXPECT_TRUE(lua_isnil(L, -1)) << absent;
            lua_pop(L, 1);
        }
        std::vector<int> tags;
        for (int32_t id : {11, 12, 13, 14, 15, 16, 17, 18, 19, 23, 24, 25, 26, 27, 28}) {
            const int tag = sctGetTypeTag(id);
            EXPECT_NE(tag, 0) << id;
            for (int other : tags)
                EXPECT_NE(tag, other) << id;
            tags.push_back(tag);
        }
        sctResetState();
    }
    EXPECT_STREQ(kSolFunctions[0].name, "StartShipConfig");
    EXPECT_STREQ(kSolFunctions[32].name, "addAnimTurretSound");
}

// The 15 classes with their legacy parents and the number of keys each registers itself (209 in
// all); the two parents that differ from the current edition's among them.
TEST_F(LegacyClassVars, ClassesNestAndRegisterTheirKeys)
{
    struct Case {
        const char* name;
        const char* parent;  // "" for none
        int keys;
    };
    const Case cases[] = {
        {"EntStatic", "", 65},
        {"EntRigidBodyStatic", "EntStatic", 1},
        {"EntPointMassStatic", "EntStatic", 1},
        {"EntWithMeshStatic", "EntRigidBodyStatic", 20},
        {"MissileStatic", "EntWithMeshStatic", 16},
        {"ShipStatic", "EntWithMeshStatic", 76},
        {"SubSystemStatic", "EntRigidBodyStatic", 10},
        {"ResourceStatic", "EntRigidBodyStatic", 9},
        {"AsteroidStatic", "ResourceStatic", 0},
        {"SalvageStatic", "ResourceStatic", 1},
        {"DustCloudStatic", "EntStatic", 4},
        {"CloudStatic", "EntStatic", 0},
        {"PebbleStatic", "EntStatic", 5},
        {"NebulaStatic", "EntWithMeshStatic", 1},
        {"WeaponStatic", "", 0},
    };
    sctSetState(SCT_ObjectState);
    lua_State* L = gpLuaState;
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lua_getglobal(L, c.name);
        ASSERT_TRUE(lua_istable(L, -1));
        const int cls = lua_gettop(L);
        lua_pushstring(L, "_set_");
        lua_rawget(L, cls);
        int keys = 0;
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            ++keys;
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        EXPECT_EQ(keys, c.keys);
        total += keys;
        lua_pushstring(L, "_base_");
        lua_rawget(L, cls);
        std::string parent;
        if (lua_istable(L, -1)) {
            lua_pushstring(L, "_name_");
            lua_rawget(L, -2);
            parent = lua_isstring(L, -1) ? lua_tostring(L, -1) : "?";
            lua_pop(L, 1);
        }
        lua_settop(L, cls - 1);
        EXPECT_EQ(parent, c.parent);
    }
    EXPECT_EQ(total, 209);
    sctResetState();
}

}  // namespace LegacyClassVarsTest
