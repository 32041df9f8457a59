// The legacy static data: the registry's keys (ship and subsystem names without regard to case,
// every other type's as given), what each type's creator makes, the records' defaults, the
// greebles' fade and the sensors view's representation names.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/WeaponStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"

namespace {

// Set only while a test captures output, and null otherwise. The handler's parameters carry no
// context, so the list to fill has to be reached through this global.
std::vector<std::string>* gStaticReports = nullptr;

// Keeps a report's first piece only, so the tests can match text in that piece but not in later
// ones.
void KeepStaticReport(const char** pieces, uint32_t count, uint32_t)
{
    // The count is tested before the first piece is read, so a report without pieces never touches
    // the array.
    if (gStaticReports != nullptr && count > 0 && pieces[0] != nullptr)
        gStaticReports->push_back(pieces[0]);
}

class LegacyStatics : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Records left by an earlier test would otherwise be answered here instead of being made
        // from this test's definitions.
        staticClose();
        ASSERT_TRUE(m_definitions.ready());
        // Defined in upper case, the form ship names are folded to, so the tests can ask for
        // "frigate", "Box" or "hgn_scout" and still find them.
        for (const char* name : {"HGN_SCOUT", "KIND", "FRIGATE", "BOX", "SCOUT"})
            m_definitions.ship(name);
        m_definitions.define(EntType::SubSystem, "Hgn_Engine");
        // Both spellings are defined because case counts for these types: each is a type of its
        // own, and the key test needs a record for both.
        for (const char* name : {"rock_a", "ROCK_A"})
            m_definitions.define(EntType::Asteroid, name);
        for (const char* name : {"haze", "Haze"})
            m_definitions.define(EntType::DustCloud, name);
        for (const char* name : {"veil", "VEIL"})
            m_definitions.define(EntType::Nebula, name);
        // No body is given, so the record made from it shows the missile defaults.
        m_definitions.define(EntType::Missile, "Kind");
    }
    void TearDown() override
    {
        staticClose();
        // The forced level and the greeble interpolation are globals, not fields of a record, so
        // closing the registry does not reset them and later tests would inherit them.
        gbForceLOD = false;
        gForcedLOD = 0;
        EntStatic::setGreebleAlphaInterp(true);
    }

    // Ship types are read from their definitions.
    LegacyDefinitionKit::ShipDefinitions m_definitions;
};

TEST_F(LegacyStatics, KeysFoldTheCaseOfShipAndSubsystemNamesOnly)
{
    // `key` is the expected key of the first spelling only; `same` says whether the second
    // spelling must reach that very record.
    struct Case {
        const char* name;
        EntType type;
        const char* first;
        const char* second;
        bool same;
        const char* key;
    };
    // The waypoint has no definition in SetUp and still gets a record, unlike a ship or a missile.
    const Case cases[] = {
        {"ship", EntType::Ship, "hgn_scout", "HGN_SCOUT", true, "Ship\\HGN_SCOUT"},
        {"subsystem", EntType::SubSystem, "Hgn_Engine", "hgn_engine", true, "SubSystem\\HGN_ENGINE"},
        {"asteroid", EntType::Asteroid, "rock_a", "ROCK_A", false, "Resource\\Asteroid\\rock_a"},
        {"dust cloud", EntType::DustCloud, "haze", "Haze", false, "DustCloud\\haze"},
        {"nebula", EntType::Nebula, "veil", "VEIL", false, "Nebula\\veil"},
        {"waypoint", EntType::Waypoint, "mark", "Mark", false, "Waypoint\\mark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(staticKey(c.type, c.first), c.key);
        EntStatic* first = staticGet(c.type, c.first, false);
        EntStatic* second = staticGet(c.type, c.second, false);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // Compares addresses: two records with equal contents would not count as the same.
        EXPECT_EQ(first == second, c.same);
        EXPECT_EQ(first->getEntType(), c.type);
        // A second fetch under the first spelling is the first record again.
        EXPECT_EQ(staticGet(c.type, c.first, false), first);
    }
}

TEST_F(LegacyStatics, EachTypeGetsTheRecordOfItsCreator)
{
    // `mesh` and `rigid` say which casts of the record must succeed; a mesh record is a rigid body
    // too, but a formation is one without a mesh.
    struct Case {
        const char* name;
        EntType type;
        bool mesh;
        bool rigid;
        float radius;
    };
    // One name serves all five types without a clash, because the type is part of the key.
    const Case cases[] = {
        {"ship: a mesh record", EntType::Ship, true, true, 0.0f},
        {"missile: a mesh record", EntType::Missile, true, true, 0.0f},
        {"formation: a rigid body of mass 10", EntType::Formation, false, true, 0.0f},
        {"waypoint without a model: radius 400", EntType::Waypoint, false, false, 400.0f},
        {"volume: a plain record", EntType::Volume, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntStatic* record = staticGet(c.type, "Kind", false);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(dynamic_cast<EntWithMeshStatic*>(record) != nullptr, c.mesh);
        auto* rigid = dynamic_cast<EntRigidBodyStatic*>(record);
        EXPECT_EQ(rigid != nullptr, c.rigid);
        // Waypoints and volumes are no rigid bodies and have no mass to read.
        if (rigid != nullptr) {
            EXPECT_EQ(rigid->mass, 10.0f);
        }
        EXPECT_EQ(record->boundingSphere.Radius, c.radius);
    }
}

TEST_F(LegacyStatics, AReloadKeepsTheRecordAndAFormationsFieldsUnchanged)
{
    EntStatic* formation = staticGet(EntType::Formation, "wall", false);
    ASSERT_NE(formation, nullptr);
    // Differs from the default of 1000, so a reload that reset the fields would show.
    formation->maxhealth = 42.0f;
    EXPECT_EQ(staticGet(EntType::Formation, "wall", true), formation);
    EXPECT_EQ(formation->maxhealth, 42.0f);

    EntStatic* ship = staticGet(EntType::Ship, "frigate", false);
    // Reloaded under another spelling: the address must stay the same, since holders of the
    // pointer are not told of a reload.
    EXPECT_EQ(staticGet(EntType::Ship, "FRIGATE", true), ship);
    EXPECT_EQ(ship->getName(), "FRIGATE");
}

TEST_F(LegacyStatics, AShipTypeWithoutADefinitionIsNoneAndIsNotKept)
{
    EXPECT_EQ(staticGet(EntType::Ship, "Nowhere", false), nullptr);
    // The definition arrives between two identical fetches, so the second can succeed only if the
    // first left no empty entry behind.
    m_definitions.ship("NOWHERE");
    EntStatic* later = staticGet(EntType::Ship, "Nowhere", false);
    ASSERT_NE(later, nullptr) << "a failed type is tried again, not remembered as none";
    EXPECT_EQ(later->getName(), "NOWHERE");
}

// A missile type is read from its definition over the missile defaults; without one there is no
// type, and it is tried again once a definition is there. One made in code is a missile record.
TEST_F(LegacyStatics, AMissileTypeIsReadFromItsDefinitionAndWithoutOneIsNone)
{
    EXPECT_EQ(staticGet(EntType::Missile, "Stray", false), nullptr);
    // Gives one field only: lifeTime comes from the text, while launchTime must still hold the
    // default.
    m_definitions.define(EntType::Missile, "Stray", "s.lifeTime = 3\n");
    auto* stray = dynamic_cast<MissileStatic*>(staticGet(EntType::Missile, "Stray", false));
    ASSERT_NE(stray, nullptr) << "a failed type is tried again, not remembered as none";
    EXPECT_FLOAT_EQ(stray->lifeTime, 3.0f);
    EXPECT_FLOAT_EQ(stray->launchTime, 0.4f) << "a value the definition does not give keeps its default";
    EXPECT_EQ(staticGet(EntType::Missile, "Stray", false), stray);
    // Create reads no definition, so a name that was never defined still yields a record.
    EXPECT_NE(dynamic_cast<MissileStatic*>(EntStatic::Create("Handmade", EntType::Missile)), nullptr);
}

TEST_F(LegacyStatics, APlainRecordMadeByHandIsTheOneTheRegistryAnswers)
{
    EntStatic* plain = EntStatic::Create("Probe", EntType::Ship);
    plain->maxhealth = 5.0f;
    // No ship "PROBE" is defined, so this fetch can succeed only through the entry Create made,
    // found under the folded name.
    EXPECT_EQ(staticGet(EntType::Ship, "probe", false), plain);
    // A second Create under the same folded name hands back the existing record and leaves its
    // fields alone, so the 5 set above survives.
    EXPECT_EQ(EntStatic::Create("PROBE", EntType::Ship), plain);
    EXPECT_EQ(plain->maxhealth, 5.0f);
}

TEST_F(LegacyStatics, RecordsStartWithTheirDefaults)
{
    EntStatic* plain = staticGet(EntType::Volume, "Box", false);
    // The ship and the volume "Box" are two records; the mesh and motion defaults exist only on
    // the ship's.
    auto* mesh = dynamic_cast<EntWithMeshStatic*>(staticGet(EntType::Ship, "Box", false));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(mesh, nullptr);
    struct Case {
        const char* name;
        float value, expected;
    };
    // The two integer fields are cast to float to share the table; -1 is exact in a float, so the
    // plain equality below holds for them as well.
    const Case cases[] = {
        {"deadEntFadeTime", plain->deadEntFadeTime, 1.0f},
        {"maxhealth", plain->maxhealth, 1000.0f},
        {"relativeMoveFactor", plain->relativeMoveFactor, 2.0f},
        {"minLOD", plain->minLOD, 0.1f},
        {"detailLevel", plain->detailLevel, 0.5f},
        {"TODistanceFade0", plain->TODistanceFade0, 5000.0f},
        {"TODistanceDisappear0", plain->TODistanceDisappear0, 4000.0f},
        {"TODistanceFade1", plain->TODistanceFade1, 1000.0f},
        {"TODistanceDisappear1", plain->TODistanceDisappear1, 800.0f},
        {"TODistanceFade2", plain->TODistanceFade2, 20000.0f},
        {"TODistanceDisappear2", plain->TODistanceDisappear2, 16000.0f},
        {"TOGroupMergeSize", plain->TOGroupMergeSize, 0.01f},
        {"mouseOverMinFadeSize", plain->mouseOverMinFadeSize, FLT_MAX},
        {"meshRenderLimit", plain->meshRenderLimit, 1000.0f},
        {"dotRenderLimit", plain->dotRenderLimit, 10.0f},
        {"selectionPriority", plain->selectionPriority, 50.0f},
        {"selectionLimit", plain->selectionLimit, FLT_MAX},
        {"SMHighlightDistMin", plain->SMHighlightDistMin, 1000000.0f},
        {"SMHighlightDistMax", plain->SMHighlightDistMax, 1000000.0f},
        {"AttackFamily", static_cast<float>(plain->AttackFamily), -1.0f},
        {"UnitCapsShipType", static_cast<float>(plain->UnitCapsShipType), -1.0f},
        {"thrusterAccelTime", mesh->thrusterAccelTime, 1.0f},
        {"rotationBrakeTime", mesh->rotationBrakeTime, 0.5f},
        {"thrusterMaxSpeed", mesh->thrusterMaxSpeed, 5.0f},
        {"mainEngineMaxSpeed", mesh->mainEngineMaxSpeed, 10.0f},
        {"rotationMaxSpeed", mesh->rotationMaxSpeed, 0.1f},
        {"mass", mesh->mass, 10.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.name;
    EXPECT_TRUE(plain->canHaveFog && plain->canHaveShadows && plain->canBlink);
    EXPECT_FALSE(plain->alwaysInRenderList || plain->visibleInSecondary);
    EXPECT_TRUE(plain->upLOD.empty() && plain->downLOD.empty());
}

TEST_F(LegacyStatics, TheGreeblesFadeBetweenTheirTwoDistances)
{
    struct Case {
        const char* name;
        bool forced;
        uint32_t forcedLevel;
        bool interp;
        float start, off, distance, alpha;
    };
    // Between the distances alpha is (off - distance) / (off - start): at 125 that is (200 - 125)
    // / 100 = 0.75. A forced level overrides the distance: level 0 gives 1 at 150, where the fade
    // would give 0.5, and level 2 gives 0 at 50, nearer than the start. Two zero distances mean no
    // fade at all, and equal ones give 0 at that distance, with no division by zero.
    const Case cases[] = {
        {"forced level 0", true, 0, true, 100.0f, 200.0f, 150.0f, 1.0f},
        {"forced level 2", true, 2, true, 100.0f, 200.0f, 50.0f, 0.0f},
        {"no fade distances", false, 0, true, 0.0f, 0.0f, 1.0e6f, 1.0f},
        {"nearer than the start", false, 0, true, 100.0f, 200.0f, 99.0f, 1.0f},
        {"beyond off", false, 0, true, 100.0f, 200.0f, 201.0f, 0.0f},
        {"a quarter of the way", false, 0, true, 100.0f, 200.0f, 125.0f, 0.75f},
        {"at off", false, 0, true, 100.0f, 200.0f, 200.0f, 0.0f},
        {"no interpolation", false, 0, false, 100.0f, 200.0f, 150.0f, 1.0f},
        {"start equals off", false, 0, true, 100.0f, 100.0f, 100.0f, 0.0f},
    };
    EntStatic* record = staticGet(EntType::Volume, "Greebled", false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets all the switches and both distances, because the record and the globals
        // are shared and would carry over from the row before.
        gbForceLOD = c.forced;
        gForcedLOD = c.forcedLevel;
        EntStatic::setGreebleAlphaInterp(c.interp);
        record->greeblesStartFade = c.start;
        record->greeblesOff = c.off;
        EXPECT_FLOAT_EQ(record->computeGreebleAlpha(c.distance), c.alpha);
    }
}

TEST_F(LegacyStatics, SensorsViewRepresentationsByExactName)
{
    struct Case {
        const char* text;
        int32_t value;
        bool fatal;
    };
    // An unknown name yields 0, the same as "Invisible", so the value alone cannot tell them
    // apart; the report does.
    const Case cases[] = {
        {"Invisible", 0, false}, {"Mesh", 1, false},   {"SoftDot", 2, false},
        {"HardDot", 3, false},   {"harddot", 0, true}, {"FOWDot", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> reports;
        gStaticReports = &reports;
        dbOutputHandlerAdd(&KeepStaticReport);
        {
            // Lives for this block only, so a fatal report is tolerated from the conversion and
            // nowhere else in the loop.
            QvTest::FatalReportsExpected expected;
            EXPECT_EQ(EntStatic::convertStringToSMRepresentation(c.text), c.value);
        }
        // The handler goes before `reports` does, or the global would point at a vector that has
        // been destroyed.
        dbOutputHandlerRmv(&KeepStaticReport);
        gStaticReports = nullptr;
        bool named = false;
        for (const std::string& report : reports)
            named = named || report.find(std::string("Invalid SMRepresentation '") + c.text + "'") != std::string::npos;
        EXPECT_EQ(named, c.fatal);
    }
}

TEST_F(LegacyStatics, BrakeTimesAboveTheirAccelerationTimesAreTraced)
{
    auto* mesh = dynamic_cast<EntWithMeshStatic*>(EntStatic::Create("dart", EntType::Missile));
    ASSERT_NE(mesh, nullptr);
    // Above the thruster's default acceleration time of 1. The main engine's times are left alone,
    // so that pair must stay unreported.
    mesh->thrusterBrakeTime = 2.0f;
    mesh->rotationBrakeTime = 3.0f;
    std::vector<std::string> reports;
    gStaticReports = &reports;
    dbOutputHandlerAdd(&KeepStaticReport);
    // Called by hand after the fields are set, because it judges the values the record holds at
    // that moment.
    mesh->postStaticLoad();
    dbOutputHandlerRmv(&KeepStaticReport);
    gStaticReports = nullptr;
    std::string all;
    for (const std::string& report : reports)
        all += report + "\n";
    EXPECT_NE(all.find("'dart': The Thruster brake time"), std::string::npos) << all;
    EXPECT_EQ(all.find("mainEngine brake time"), std::string::npos) << all;
    EXPECT_NE(all.find("'dart': The Rotation brake time"), std::string::npos) << all;
}

// The weapon types live as long as the other records: the program's close frees both.
TEST_F(LegacyStatics, ClosingTheStaticDataClearsTheWeaponTypes)
{
    WeaponStatic* gun = WeaponStatic::Register("Gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(WeaponStatic::Register("Gun"), gun);
    EXPECT_EQ(WeaponStatic::Find("Gun"), gun);
    EntStatic* ship = staticGet(EntType::Ship, "Scout", false);
    ASSERT_NE(ship, nullptr);
    // Both `gun` and `ship` dangle from here on, so the checks below go by name again.
    EXPECT_TRUE(staticClose());
    EXPECT_EQ(WeaponStatic::Find("Gun"), nullptr);
    // The definitions belong to the fixture, not to the registry, so the ship can be read afresh
    // after the close.
    EXPECT_NE(staticGet(EntType::Ship, "Scout", false), nullptr);
}

}  // namespace
