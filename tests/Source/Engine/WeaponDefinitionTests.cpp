// Weapon definitions (.wepn) run into their records, the accuracy and tactics functions of ship and
// missile types, and the mounting of weapons, shields and magnetic fields on ships and subsystems,
// over definition files and models the tests write.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/MagneticFieldStatic.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Render/FxGL/FXManager.h"
#include "tests/Source/Engine/GameDataTestSupport.h"
#include "tests/Support/TestProgram.h"

namespace {

// The 25 arguments of StartWeaponConfig with a few of them replaced (by argument number); a
// string at 23 adds the shield penetration and moves the rest up by one.
std::string StartCall(std::map<int, std::string> replaced = {})
{
    // The map is ordered by argument number, so walking it writes the arguments in call order
    // whatever order the replacements come in.
    std::map<int, std::string> args = {
        {1, "nil"},       {2, "'Fixed'"},  {3, "'Bullet'"}, {4, "'Shell'"}, {5, "'Normal'"}, {6, "3000"},
        {7, "1000"},      {8, "5"},        {9, "2"},        {10, "0"},      {11, "1"},        {12, "2"},
        {13, "1"},        {14, "0"},       {15, "0.5"},     {16, "0"},      {17, "0"},        {18, "1"},
        {19, "0"},        {20, "90"},      {21, "45"},      {22, "1.5"},    {23, "0"},        {24, "1"},
        {25, "250"},
    };
    // A replacement for a number that is not in the map adds an argument: 26 would be written
    // after 25.
    for (const auto& r : replaced)
        args[r.first] = r.second;
    std::string call = "StartWeaponConfig(";
    for (const auto& a : args) {
        // This value leaves the argument out altogether, so those after it move down by one place
        // in the call, unlike 'nil', which keeps the place.
        if (a.second == "<none>")
            continue;
        // The comma is left out by argument number, not by position, so argument 1 has to stay in
        // the call.
        call += (a.first == 1 ? "" : ", ") + a.second;
    }
    // The call ends in a bracket and a line break. Callers append further script lines straight
    // after it, and one test counts back over these two characters to insert an argument.
    return call + ")\n";
}

// Each test gets a script state with known families, writes its definition files through m_data
// and loads them with Weapon() or Ship(). A definition runs inside that call, so the files and
// models it refers to must be written beforehand.
class WeaponDefinitionTest : private SimKit::WithView, public GameDataTest::ScriptFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because m_data is used right after it, and the family list
        // is written before the scripts start. The list order gives the indices the tests rely on:
        // Fighter 0, Frigate 1, Capital 2, and light 0, heavy 1.
        GameDataTest::ScriptFixture::SetUp();
        m_data.SynthesizeDefinitions(false);
        m_data.Write("scripts/FamilyList.lua",
                     "attackFamily = { {name = \"Fighter\"}, {name = \"Frigate\"}, {name = \"Capital\"} }\n"
                     "armourFamily = { {name = \"light\"}, {name = \"heavy\"} }\n");
        StartScripts();
    }
    void TearDown() override
    {
        // The records and the shield penetration defaults are held statically and would carry over
        // into the next test. Two tests write different defaults for the same names, so the
        // defaults have to be reset as well.
        WeaponStatic::Clear();
        WeaponStatic::resetShieldPenetrationDefaults();
        GameDataTest::ScriptFixture::TearDown();
        FamilyListMgr::release();
    }
    // Writes the definition and loads it at once, returning null when it fails. The name has to be
    // new within a test: for a name already registered, Create returns the existing record and the
    // new body would not run. The record belongs to the registry, so tests do not delete it.
    WeaponStatic* Weapon(const std::string& name, const std::string& body)
    {
        m_data.Write("Weapon/" + name + "/" + name + ".wepn", body);
        return WeaponStatic::Create(name, nullptr, false);
    }
    // The body reaches the new ship through the script variable s. The result is null both when
    // loading fails and when the record is of another type, since the cast turns either into null.
    ShipStatic* Ship(const std::string& name, const std::string& body)
    {
        m_data.Write("Ship/" + name + "/" + name + ".ship", "s = StartShipConfig()\n" + body);
        return dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false));
    }
};

TEST_F(WeaponDefinitionTest, StartWeaponConfigReadsItsArgumentsInOrder)
{
    SimKit::CallRecorder recorder;
    // The replaced names all differ from those that entry 0 of their kind stands for, so a name
    // that was not recognised would show as a fallback value in the checks below.
    WeaponStatic* w = Weapon("Gun", StartCall({{2, "'Gimble'"}, {3, "'Missile'"}, {5, "'Dropped'"}, {12, "0"}}));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_weaponType, WeaponStatic::Gimble);
    EXPECT_EQ(w->m_fireType, WeaponStatic::Missile);
    EXPECT_EQ(w->m_activation, WA_Dropped);
    EXPECT_EQ(w->m_weaponFireName, "Shell");
    EXPECT_EQ(w->m_fireSpeed, 3000.0f);
    EXPECT_EQ(w->m_range, 1000.0f);
    for (float range : w->m_stanceRanges)
        EXPECT_EQ(range, 1000.0f) << "every stance starts at the range";
    EXPECT_EQ(w->m_maxEffectSpawned, 1u) << "0 is stored as 1";
    EXPECT_TRUE(m_diagnostics.contains("Weapon fire loading, maxEffectSpawns < 1, setting to 1 for weapon Shell"));
    EXPECT_TRUE(w->m_useVelocityPred);
    EXPECT_FALSE(w->m_lineOfFireCheck);
    EXPECT_EQ(w->m_fireTime, 0.5f);
    EXPECT_TRUE(w->m_shootAtSecondaries);
    // 90 degrees a second over one tick of 0.05 s.
    EXPECT_NEAR(w->m_azimuthPerStep, 0.0785398f, 1e-6f);
    EXPECT_NEAR(w->m_cosAzimuthPerStep, std::cos(0.0785398), 1e-6);
    // 45 degrees a second over the same tick is 2.25 degrees, or 0.0392699 radians.
    EXPECT_NEAR(w->m_declinationPerStep, 0.0392699f, 1e-6f);
    EXPECT_EQ(w->m_speedMultWhenPointingAtTarget, 1.5f);
    // Arguments 23 and 24 are 0 and 1, so reading these two flags in the wrong order would fail
    // here.
    EXPECT_FALSE(w->m_trackOutOfArc);
    EXPECT_TRUE(w->m_useCodeRed);
    EXPECT_EQ(w->m_blowThroughHealth, 250.0f);
    EXPECT_EQ(w->m_shieldPenetration, 1.0f) << "Normal unless named";
    // Opened files are looked up by their path in upper case with backslashes. At least one is
    // asked for, since the number of times the file is opened is not what is tested.
    EXPECT_GE(m_data.Opens("SCRIPTS\\WEAPONFIRE\\SHELL\\SHELL.WF"), 1) << "the fire type is loaded with the weapon";
}

TEST_F(WeaponDefinitionTest, NamesThatMatchNothingFallBack)
{
    struct Case {
        const char* weaponType;
        const char* fireType;
        const char* activation;
        int32_t type, fire, active;
    };
    // The names are case-sensitive: 'gimble', 'instanthit' and 'dropped' fall back although their
    // properly spelled forms are known. Types fall back to 0 and activations to WA_Both. 'Normal'
    // itself means WA_Both; only 'Normal Only' gives WA_Normal.
    const Case cases[] = {
        {"Fixed", "Bullet", "Normal", 0, 0, WA_Both},
        {"AnimatedTurret", "SphereBurst", "Special Attack", 2, 3, WA_SpecialAttack},
        {"Gimble", "Mine", "Normal Only", 1, 4, WA_Normal},
        {"gimble", "instanthit", "dropped", 0, 0, WA_Both},
        {"Turret", "InstantHit", "Sometimes", 0, 1, WA_Both},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A name of its own for each case, as a repeated one would return the record of the case
        // before.
        const std::string name = "Kind" + std::to_string(n++);
        WeaponStatic* w = Weapon(name, StartCall({{2, std::string("'") + c.weaponType + "'"},
                                                  {3, std::string("'") + c.fireType + "'"},
                                                  {5, std::string("'") + c.activation + "'"}}));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->m_weaponType, c.type) << c.weaponType;
        EXPECT_EQ(w->m_fireType, c.fire) << c.fireType;
        EXPECT_EQ(w->m_activation, c.active) << c.activation;
    }
}

TEST_F(WeaponDefinitionTest, AStringAtTwentyThreeIsTheShieldPenetration)
{
    // The table has to be spelled WeoponStatic to be found. Normal is left out on purpose of the
    // check below: it then keeps its built-in 1.0 while the three named entries are replaced.
    m_data.Write("scripts/ArmourAndShields.lua", "WeoponStatic = { None = 0.25, Enhanced = 4, Bypass = -2 }\n");
    // 26 arguments: the penetration name, then trackOutOfArc, useCodeRed, blowThroughHealth.
    std::string call = StartCall({{23, "'Enhanced'"}, {24, "1"}, {25, "0"}});
    // The call ends in a bracket and a line break, so size() - 2 is the place of the bracket and
    // 77 becomes the 26th argument. With the name at 23, the 1 at 24 is trackOutOfArc and the 0 at
    // 25 is useCodeRed.
    call.insert(call.size() - 2, ", 77");
    WeaponStatic* w = Weapon("Piercer", call);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_shieldPenetration, 4.0f);
    EXPECT_TRUE(w->m_trackOutOfArc);
    EXPECT_FALSE(w->m_useCodeRed);
    EXPECT_EQ(w->m_blowThroughHealth, 77.0f);

    struct Case {
        const char* name;
        float expected;
    };
    // Sharp is in neither the script table nor the built-in names, so it gets the value of Normal.
    // Each call overwrites the last value, which lets one record serve all the cases.
    const Case cases[] = {{"None", 0.25f}, {"Normal", 1.0f}, {"Bypass", -2.0f}, {"Sharp", 1.0f}};
    for (const Case& c : cases) {
        w->initialiseShieldPenetration(c.name);
        EXPECT_EQ(w->m_shieldPenetration, c.expected) << c.name;
    }
}

TEST_F(WeaponDefinitionTest, WrongArgumentTypesStopTheDefinitionAndDiscardTheRecord)
{
    QvTest::FatalReportsExpected expected;
    struct Case {
        const char* body;
        const char* report;
    };
    const std::string start = StartCall();
    // The arguments ahead of the wrong one are valid, so the report can only name that one: 'axis'
    // is the 11th and the table is the 23rd. A table at 23 is neither a penetration name nor a
    // number and is reported as trackOutOfArc. The number 3 for weaponType is refused too, though
    // Lua would readily convert it to a string.
    const Case cases[] = {
        {"StartWeaponConfig(nil, 3)", "WeaponConfig: Invalid type for weaponType"},
        {"StartWeaponConfig(nil, 'Fixed', 'Bullet', 'Shell', 'Normal', 'fast')", "WeaponConfig: Invalid type for weaponFireSpeed"},
        {"StartWeaponConfig(nil, 'Fixed', 'Bullet', 'Shell', 'Normal', 1, 2, 3, 4, 5, 'axis')", "WeaponConfig: Invalid type for weaponFireAxis"},
        {"StartWeaponConfig(nil, 'Fixed', 'Bullet', 'Shell', 'Normal', 1, 2, 3, 4, 5, 6, 7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, {}, 1, 1)",
         "WeaponConfig: Invalid type for trackOutOfArc"},
        {"AddWeaponResult(nil, 'Hit', 'DamageHealth', 'Target', 'lots', 2)", "AddWeaponResult: Invalid type for Parameter1"},
        {"setAccuracy(nil, 'high')", "solSetAccuracy - Second parm should be the default accuracy for the ship"},
        {"setAngles(nil, 1, 2, 3, 4)", "solSetAngles - angles for the weapons are not filled in correctly"},
        {"setMiscValues(nil, 'x', 1)", "solSetMiscValues - angles for the weapons are not filled in correctly"},
        {"setFrustratedTimers(nil, 1)", "solSetFrustratedTimers - frustrated timers for the weapons are not filled in"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Reports of an earlier case must not satisfy the checks of this one.
        m_diagnostics.clear();
        const std::string name = "Broken" + std::to_string(n++);
        // A body that itself begins with StartWeaponConfig stands alone. The others follow a valid
        // call, so that the failure is theirs and not that of a definition lacking its start.
        const std::string body = std::string(c.body).rfind("StartWeaponConfig", 0) == 0 ? c.body : start + c.body;
        // The assignment comes after the failing call, so the global stays nil only if the error
        // ended the script there.
        EXPECT_EQ(Weapon(name, body + "\nreachedTheEnd = 1\n"), nullptr) << c.body;
        EXPECT_TRUE(m_diagnostics.contains(c.report)) << c.body;
        EXPECT_TRUE(m_diagnostics.contains("Warning! WeaponStatic file '" + name + "' not loaded!")) << c.body;
        EXPECT_EQ(WeaponStatic::Find(name), nullptr) << "no record is kept";
        EXPECT_EQ(GameDataTest::GlobalType(2, "reachedTheEnd"), LUA_TNIL) << "the run stops at the report";
    }
    // A file that does not exist ends in the same warning and the same null as a definition that
    // fails.
    EXPECT_EQ(WeaponStatic::Create("NoSuchWeapon", nullptr, false), nullptr);
    EXPECT_TRUE(m_diagnostics.contains("Warning! WeaponStatic file 'NoSuchWeapon' not loaded!"));
}

TEST_F(WeaponDefinitionTest, ARecordStartsWithTheDefaultOfEveryField)
{
    // Only StartWeaponConfig runs: every optional function's field keeps its default.
    WeaponStatic* w = Weapon("Bare", StartCall());
    ASSERT_NE(w, nullptr);
    const float miss[6] = {0.02f, 0.04f, 0.25f, 0.75f, 0.75f, 0.75f};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w->m_missProperties[i], miss[i]) << "miss property " << i + 1;
    EXPECT_EQ(w->m_lifetimeMult, 1.25f);
    EXPECT_TRUE(w->m_ballistic) << "ballistics on until set";
    EXPECT_EQ(w->m_ballisticValues[0], 0.0f);
    EXPECT_EQ(w->m_ballisticValues[1], 0.0f);
    EXPECT_EQ(w->m_groupingCount, -1) << "no groups";
    EXPECT_EQ(w->m_groupingValue, 0.0f);
    EXPECT_EQ(w->m_damageMultFactor, 1.0f);
    EXPECT_EQ(w->m_fireMultFactor, 1.0f);
    // The names mislead here: Start holds the rate of the falloff and End the distance at which it
    // begins. setDamageFalloff(nil, 300, 0.75) on a weapon of range 1000 stores 300 in the first
    // and 750 in the second.
    EXPECT_EQ(w->m_damageFalloffStart, 0.0f) << "falloff rate";
    EXPECT_EQ(w->m_damageFalloffEnd, 1.0f) << "falloff start";
    EXPECT_EQ(w->m_accuracyFalloffStart, 0.0f);
    EXPECT_EQ(w->m_accuracyFalloffEnd, 1.0f);
    EXPECT_EQ(w->m_shieldPenetration, 1.0f);
    EXPECT_EQ(w->m_rangeBoost, 0.0f);
    EXPECT_FALSE(w->m_missileKiller);
    EXPECT_FALSE(w->m_speedvsAccuracy);
    EXPECT_EQ(w->m_speedvsAccuracyCount, 0);
    EXPECT_EQ(w->m_cosMaxAngleFromNormal, 0.0f);
    EXPECT_EQ(w->m_minAzimuth, 0.0f);
    EXPECT_EQ(w->m_maxDeclination, 0.0f);
    EXPECT_EQ(w->m_offsetFireTime, 0.0f);
    EXPECT_EQ(w->m_recoilDistance, 0.0f);
    EXPECT_EQ(w->m_frustratedTimeOut, 0.0f);
    EXPECT_EQ(w->m_sphereFrustratedTimeOut, 0.0f);
    // With no accuracy or penetration tables set, both lookups answer with the neutral factor 1
    // for an index they hold nothing for.
    EXPECT_EQ(w->getFamilyAccuracy(0), 1.0f);
    EXPECT_EQ(w->calculatePentrationVs(1), 1.0f);
    EXPECT_TRUE(w->hitResults.empty());
    EXPECT_FALSE(w->isHealing());

    // A record no definition has run into.
    const WeaponStatic blank("blank");
    EXPECT_EQ(blank.m_range, 0.0f);
    // The stance ranges start at 1 while the range is 0; they take the value of the range only
    // when StartWeaponConfig runs.
    for (float range : blank.m_stanceRanges)
        EXPECT_EQ(range, 1.0f);
    EXPECT_EQ(blank.m_activation, WA_Both) << "a fixed activation before the script runs";
    EXPECT_TRUE(blank.m_trackOutOfArc);
    EXPECT_EQ(blank.m_maxEffectSpawned, 1u);
    EXPECT_EQ(blank.m_speedMultWhenPointingAtTarget, 0.0f);
    // The cosines start at plain 0, not at the cosine of a zero step, which would be 1.
    // StartWeaponConfig fills them in together with the angles.
    EXPECT_EQ(blank.m_cosAzimuthPerStep, 0.0f);
    EXPECT_EQ(blank.m_cosDeclinationPerStep, 0.0f);
}

TEST_F(WeaponDefinitionTest, FactorsAreClampedToZeroToOne)
{
    struct Case {
        const char* call;
        float damage, fire;
    };
    // Each factor is tried above, inside and below the range: 1.7 becomes 1, -3 becomes 0, and
    // 0.25 and 0.5 pass unchanged. Those two are exact in binary, so the checks can compare for
    // equality.
    const Case cases[] = {
        {"setDamageMultFactor(nil, 1.7)  setFireMultFactor(nil, -3)", 1.0f, 0.0f},
        {"setDamageMultFactor(nil, 0.25)  setFireMultFactor(nil, 0.5)", 0.25f, 0.5f},
        {"setDamageMultFactor(nil, -0.1)  setFireMultFactor(nil, 9)", 0.0f, 1.0f},
    };
    int n = 0;
    for (const Case& c : cases) {
        WeaponStatic* w = Weapon("Factor" + std::to_string(n++), StartCall() + c.call + "\n");
        ASSERT_NE(w, nullptr) << c.call;
        EXPECT_EQ(w->m_damageMultFactor, c.damage) << c.call;
        EXPECT_EQ(w->m_fireMultFactor, c.fire) << c.call;
    }
}

TEST_F(WeaponDefinitionTest, ShieldKindNamesAreExactOtherwiseNormal)
{
    // Normal is set to 1.5 here, so a name that falls back shows the script's value and not the
    // built-in 1.0. The misses differ from a known name by case, by a trailing space or by one
    // missing letter.
    m_data.Write("scripts/ArmourAndShields.lua", "WeoponStatic = { None = 0.5, Normal = 1.5, Enhanced = 3, Bypass = -4 }\n");
    WeaponStatic* w = Weapon("Shielded", StartCall());
    ASSERT_NE(w, nullptr);
    const struct {
        const char* name;
        float expected;
    } cases[] = {{"None", 0.5f},   {"Normal", 1.5f},   {"Enhanced", 3.0f}, {"Bypass", -4.0f},
                 {"enhanced", 1.5f}, {"BYPASS", 1.5f}, {"Enhanced ", 1.5f}, {"Enhancd", 1.5f}};
    for (const auto& c : cases) {
        w->initialiseShieldPenetration(c.name);
        EXPECT_EQ(w->m_shieldPenetration, c.expected) << "'" << c.name << "'";
    }
}

TEST_F(WeaponDefinitionTest, AFailingDefinitionNamesItsFile)
{
    QvTest::FatalReportsExpected expected;
    m_diagnostics.clear();
    // The bracket is never closed, so Lua rejects the whole text and no line of it runs. The
    // failure comes from the parser and not from an argument check.
    EXPECT_EQ(Weapon("Unfinished", "StartWeaponConfig(nil, 'Fixed', 'Bullet'"), nullptr) << "a script that does not parse";
    EXPECT_TRUE(m_diagnostics.contains("Unfinished.wepn")) << "the report names the file";
    EXPECT_EQ(WeaponStatic::Find("Unfinished"), nullptr);
}

TEST_F(WeaponDefinitionTest, TheOtherWeaponFunctionsStoreWhatTheyRead)
{
    // The functions run in the order written, and those that take a fraction multiply it by the
    // range known at that moment. The falloff set ahead of StartWeaponConfig is replaced by the
    // later call, so only 300 and 0.75 remain.
    WeaponStatic* w = Weapon("Full", "setDamageFalloff(nil, 100, 0.5)\n" + StartCall() +
                                         "setAccuracyFalloff(nil, 200, 0.25)\n"
                                         "setDamageFalloff(nil, 300, 0.75)\n"
                                         "setRangeByStance(nil, 1, 0.8, 0.5)\n"
                                         "setDamageMultFactor(nil, 1.5)  setFireMultFactor(nil, -2)\n"
                                         "setMissProperties(nil, 1, 2, 3, 4, 5, 6)\n"
                                         "setLifetimeMult(nil, 3)  setBallistics(nil, 1, 7)\n"
                                         "setMissileKiller(nil, 0)  setRangeBoost(nil, 12)  setGrouping(nil, 3.9, 0.5)\n"
                                         "setAngles(nil, 60, 10, 20, -30, 40)\n"
                                         "setMiscValues(nil, 2, 0.1, 'no', 9)\n"
                                         "setMagneticFieldPenetration(nil, 0.5, {Storm = 0.1}, {Storm = 0.9}, {Calm = 1})\n"
                                         "addAnimTurretSound(nil, 'Whirr')\n");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_damageFalloffStart, 300.0f);
    EXPECT_EQ(w->m_damageFalloffEnd, 750.0f) << "0.75 of the range";
    // A quarter of the range of 1000.
    EXPECT_EQ(w->m_accuracyFalloffEnd, 250.0f);
    EXPECT_EQ(w->m_stanceRanges[0], 1000.0f);
    // The three stance arguments are fractions of the range, stored as distances: 0.8 of 1000 is
    // 800.
    EXPECT_EQ(w->m_stanceRanges[1], 800.0f);
    EXPECT_EQ(w->m_stanceRanges[2], 500.0f);
    EXPECT_EQ(w->m_damageMultFactor, 1.0f);
    EXPECT_EQ(w->m_fireMultFactor, 0.0f);
    EXPECT_EQ(w->m_missProperties[5], 6.0f);
    EXPECT_TRUE(w->m_ballistic);
    // Only 7 was given after the switch, and it fills both ballistic values.
    EXPECT_EQ(w->m_ballisticValues[1], 7.0f) << "the second value is the first when absent";
    EXPECT_FALSE(w->m_missileKiller);
    // 3.9 is cut down to 3, not rounded to 4.
    EXPECT_EQ(w->m_groupingCount, 3);
    // The first angle is stored as its cosine: 60 degrees gives 0.5. The azimuth and declination
    // limits are kept as angles in radians.
    EXPECT_NEAR(w->m_cosMaxAngleFromNormal, 0.5f, 1e-6f);
    EXPECT_NEAR(w->m_minDeclination, -30.0f * 0.017453292f, 1e-6f);
    EXPECT_EQ(w->m_recoilDistance, 2.0f);
    // The 'no' in this place is passed over and the script goes on to store the 9 after it. A
    // string in the first place of setMiscValues stops the definition instead.
    EXPECT_EQ(w->m_frustratedTimeOut, 0.0f) << "stored only when a number";
    EXPECT_EQ(w->m_sphereFrustratedTimeOut, 9.0f);
    EXPECT_EQ(w->getMagneticFieldPenetration("Storm"), 0.1f) << "the first value for a name stays";
    EXPECT_EQ(w->getMagneticFieldPenetration("Calm"), 1.0f);
    // A name in none of the tables gets the 0.5 passed ahead of them.
    EXPECT_EQ(w->getMagneticFieldPenetration("Elsewhere"), 0.5f);
    EXPECT_EQ(w->m_animTurretSound, PatchID::ID_Invalid) << "a Fixed weapon takes no turret sound";

    // No StartWeaponConfig at all still yields a record. The range is then 0, so half of it is 0
    // as well, not the default of 1.
    WeaponStatic* early = Weapon("Early", "setDamageFalloff(nil, 10, 0.5)\n");
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->m_damageFalloffEnd, 0.5f * WeaponStatic("blank").m_range) << "from the range of a new record";
}

TEST_F(WeaponDefinitionTest, ResultsListsAndTheHealingMark)
{
    struct Case {
        const char* call;
        size_t hits, misses;
        bool heals;
    };
    // The healing mark depends on the type and the two numbers only. DamageHealth with either
    // number below zero sets it, whoever is affected: 0 and -1 on the owner is enough. Push with
    // negative numbers does not. 'Graze' goes into neither list and yet sets the mark.
    const Case cases[] = {
        {"AddWeaponResult(nil, 'Hit', 'DamageHealth', 'Target', 10, 20)", 1, 0, false},
        {"AddWeaponResult(nil, 'Miss', 'DamageHealth', 'Target', -50, 0)", 0, 1, true},
        {"AddWeaponResult(nil, 'Hit', 'Push', 'Target', -5, -5)", 1, 0, false},
        {"AddWeaponResult(nil, 'Hit', 'DamageHealth', 'Owner', 0, -1)", 1, 0, true},
        {"AddWeaponResult(nil, 'Graze', 'DamageHealth', 'Target', -9, 0)", 0, 0, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "Result" + std::to_string(n++);
        WeaponStatic* w = Weapon(name, StartCall() + c.call);
        ASSERT_NE(w, nullptr) << c.call;
        EXPECT_EQ(w->hitResults.size(), c.hits) << c.call;
        EXPECT_EQ(w->missResults.size(), c.misses) << c.call;
        EXPECT_EQ(w->isHealing(), c.heals) << c.call;
    }
    WeaponStatic* typed = Weapon("Typed", StartCall() +
                                              "AddWeaponResult(nil, 'Hit', 'Disable', 'Owner', 1, 2)\n"
                                              "AddWeaponResult(nil, 'Hit', 'LatchWithTarget', 'Nobody', 3, 4)\n"
                                              "AddWeaponResult(nil, 'Hit', 'Explode', 'Target', 5, 6)\n");
    ASSERT_NE(typed, nullptr);
    ASSERT_EQ(typed->hitResults.size(), 3u);
    EXPECT_EQ(typed->hitResults[0].type, WeaponStatic::Disable);
    EXPECT_EQ(typed->hitResults[0].affectee, WeaponStatic::Owner);
    EXPECT_EQ(typed->hitResults[1].type, WeaponStatic::LatchWithTarget);
    // 'Nobody' is no known affectee and falls back to Target.
    EXPECT_EQ(typed->hitResults[1].affectee, WeaponStatic::Target);
    EXPECT_EQ(typed->hitResults[2].type, WeaponStatic::DamageHealth) << "an unknown result type is 0";
}

TEST_F(WeaponDefinitionTest, SpawnedWeaponsLoadWithTheirWeaponAndCyclesStop)
{
    QvTest::FatalReportsExpected expected;
    // Loading writes the file, and clearing then drops the record while the file stays. Finding
    // Shrapnel later therefore proves that loading Gun brought it in.
    Weapon("Shrapnel", StartCall());
    WeaponStatic::Clear();
    // These files are written directly, because Weapon() would load each one on the spot, and Ping
    // would run before there was a Pong to find.
    m_data.Write("Weapon/Gun/Gun.wepn", StartCall() + "AddWeaponResult(nil, 'Hit', 'SpawnWeaponFire', 'Target', 1, 1, 'Shrapnel')");
    m_data.Write("Weapon/Ping/Ping.wepn", StartCall() + "AddWeaponResult(nil, 'Hit', 'SpawnWeaponFire', 'Target', 1, 1, 'Pong')");
    m_data.Write("Weapon/Pong/Pong.wepn", StartCall() + "AddWeaponResult(nil, 'Miss', 'SpawnWeaponFire', 'Target', 1, 1, 'Ping')");
    m_data.Write("Weapon/Self/Self.wepn", StartCall() + "AddWeaponResult(nil, 'Hit', 'SpawnWeaponFire', 'Target', 1, 1, 'Self')");
    WeaponStatic* gun = WeaponStatic::Create("Gun", nullptr, false);
    ASSERT_NE(gun, nullptr);
    EXPECT_NE(WeaponStatic::Find("Shrapnel"), nullptr);
    EXPECT_EQ(WeaponStatic::Create("Gun", nullptr, false), gun) << "registered once";
    // Ping loads Pong, and Pong names Ping again in a miss result, so miss results are followed
    // just like hit results. The way back is cut with a report, and Ping still gets its record.
    EXPECT_NE(WeaponStatic::Create("Ping", nullptr, false), nullptr) << "the cycle is cut where it comes back";
    EXPECT_TRUE(m_diagnostics.contains("WeaponStatic 'Ping': its weapon results lead back to it"));
    EXPECT_NE(WeaponStatic::Create("Self", nullptr, false), nullptr) << "a weapon naming itself ends too";
}

TEST_F(WeaponDefinitionTest, SpeedPairsPenetrationAndAccuracyTables)
{
    // Pair i is the speed i * 100 with the factor i, which makes nine pairs after the leading 1.
    // The table holds eight, so 900 with 9 is dropped.
    std::string nine = "setSpeedvsAccuracyAgainst(nil, 1";
    for (int i = 1; i <= 9; ++i)
        nine += ", " + std::to_string(i * 100) + ", " + std::to_string(i) + "";
    nine += ")\n";
    // Families without an entry take the value ahead of the tables. For penetration that leaves
    // light at 0.5, while heavy gets 2. For accuracy each of the three families gets an entry of
    // its own, so 0.7 shows up nowhere. Names matching no family are reported, and the definition
    // still loads.
    WeaponStatic* w = Weapon("Tables", StartCall() + nine +
                                           "setPenetration(nil, 3, 0.5, {heavy = 2}, {wood = 9})\n"
                                           "setAccuracy(nil, 0.7, {Frigate = 0.2, damage = 1}, {damage = 1}, {Capital = 0.4}, {Moon = 1})\n");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->m_speedvsAccuracy);
    ASSERT_EQ(w->m_speedvsAccuracyCount, 8) << "a ninth pair is ignored";
    EXPECT_EQ(w->m_speedvsAccuracySpeeds[7], 800.0f);
    // Worked by hand: at or below 100 the first factor, above 800 the last, between the line.
    struct Point {
        float speed, factor;
    };
    // At 150, halfway from 100 to 200, the factor is 1 + 0.5 * 1 = 1.5. At 725, a quarter of the
    // way from 700 to 800, it is 7 + 0.25 * 1 = 7.25. 900 gives 8 and not 9, because the ninth
    // pair was dropped.
    for (const Point& p : {Point{50, 1}, Point{100, 1}, Point{150, 1.5f}, Point{725, 7.25f}, Point{900, 8}})
        EXPECT_FLOAT_EQ(w->calcSpeedvsAccuracy(p.speed), p.factor) << p.speed;
    EXPECT_EQ(w->m_penetration, 3.0f);
    EXPECT_EQ(w->m_armourPenetration, (std::vector<float>{0.5f, 2.0f}));
    EXPECT_TRUE(m_diagnostics.contains("could not find family wood"));
    ASSERT_EQ(w->m_familyAccuracy.size(), 3u);
    EXPECT_FLOAT_EQ(w->m_familyAccuracy[0], 1.0f) << "a lone damage entry is family 0 at accuracy 1";
    EXPECT_EQ(w->m_familyDamage[0], 1);
    EXPECT_FLOAT_EQ(w->m_familyAccuracy[1], 0.2f);
    EXPECT_EQ(w->m_familyDamage[1], 1);
    EXPECT_FLOAT_EQ(w->m_familyAccuracy[2], 0.4f);
    EXPECT_EQ(w->m_familyDamage[2], 0) << "no damage entry stores false";
    EXPECT_TRUE(m_diagnostics.contains("WeaponConfig: Invalid family accuracy - Moon"));

    // With no pairs to look up, the factor is the neutral 1 at any speed.
    WeaponStatic empty("none");
    EXPECT_EQ(empty.calcSpeedvsAccuracy(500.0f), 1.0f);
}

TEST_F(WeaponDefinitionTest, TacticsAccuracyAndLeadingOfShipAndMissileTypes)
{
    // Tactics names match whatever their case, unlike the names in weapon definitions: 'maxSpeed'
    // reaches MAXSPEED. Missing values repeat the last one given, so 3, 4 is stored as 3, 4, 4.
    ShipStatic* ship = Ship("Tactician", "setTacticsMults(s, 'maxSpeed', 2)\n"
                                         "setTacticsMults(s, 'WEAPONDAMAGE', 3, 4)\n"
                                         "setTacticsMults(s, 'NotAType', 9, 9, 9)\n"
                                         "setSpeedvsAccuracyApplied(s, 10, 0.5, 20)\n");
    ASSERT_NE(ship, nullptr);
    for (int stance = 0; stance < 3; ++stance)
        EXPECT_EQ(ship->tacticsMults[MAXSPEED][stance], 2.0f) << "x0 fills all three";
    EXPECT_EQ(ship->tacticsMults[WEAPONDAMAGE][1], 4.0f);
    EXPECT_EQ(ship->tacticsMults[WEAPONDAMAGE][2], 4.0f) << "the third is the second when absent";
    // Entry 0 is checked because a fallback to the first type would have put 9 there.
    EXPECT_EQ(ship->tacticsMults[0][0], 1.0f) << "an unknown name changes nothing";
    // 10 with 0.5 is a pair; the 20 has no factor after it.
    EXPECT_EQ(ship->speedVsAccuracyCount, 1) << "an incomplete pair is not read";

    m_data.Write("Missile/Dart/Dart.miss", "m = StartMissileConfig()\nsetLeading(m, 2, 100, 900)\nsetTacticsMults(m, 'Speed', 0.5)\n");
    auto* dart = dynamic_cast<MissileStatic*>(staticGet(EntType::Missile, "Dart", false));
    ASSERT_NE(dart, nullptr);
    EXPECT_EQ(dart->leadingStrength, 2.0f);
    EXPECT_EQ(dart->leadingFar, 900.0f);
    // One value fills all three stances on a missile as it does on a ship.
    EXPECT_EQ(dart->tacticsMults[SPEED][2], 0.5f);
}

// ----- mounting -----

// A ship model with marker joints at the given positions (all hanging on the root).
PMXWrite::Model MarkerModel(const std::vector<std::pair<std::string, vector3>>& markers)
{
    // No marker is the parent of another, so each position is given in the model's own space and
    // moving one marker leaves the rest in place.
    PMXWrite::Model model = StaticDataTest::JointModel({{"Root", ""}});
    for (const auto& marker : markers)
        model.joints.push_back(PMXWrite::Joint{marker.first, "Root", marker.second, vector3::zero, vector3::zero});
    return model;
}

TEST_F(WeaponDefinitionTest, SlavesFollowTheirMasterUntilTheFirstGap)
{
    Weapon("Cannon", StartCall({{2, "'Gimble'"}}) + "setMiscValues(nil, 2, 0)\n");
    // A mount is found by its joint name with an ending such as _Position or _Muzzle. Its slaves
    // are searched as JSlave, JSlave1, JSlave2 and so on, and the search ends at the first one
    // without a position joint.
    m_data.WriteModel("Ship/Frigate/Frigate.pmx",
                      MarkerModel({{"J_Position", vector3(1, 2, 3)},
                                   {"J_Muzzle", vector3(1, 2, 8)},
                                   {"JSlave_Position", vector3(4, 0, 0)},
                                   {"JSlave_Muzzle", vector3(4, 0, 5)},
                                   {"JSlave2_Position", vector3(9, 0, 0)}}));
    // The model has to be loaded ahead of the mounting call, which takes its positions from the
    // model's joints.
    ShipStatic* ship = Ship("Frigate", "LoadModel(s)\nStartShipWeaponConfig(s, 'Cannon', 'J', 'Fire')\n");
    ASSERT_NE(ship, nullptr);
    const auto& weapons = ship->weaponInfo.weapons;
    ASSERT_EQ(weapons.size(), 2u) << "JSlave1 is missing: JSlave2 is not reached";
    EXPECT_EQ(weapons[0]->jointName, "J");
    EXPECT_EQ(weapons[0]->fireEventName, "Fire");
    EXPECT_EQ(weapons[0]->position, vector3(1, 2, 3));
    // -1 means no link: the master follows nobody.
    EXPECT_EQ(weapons[0]->slaveLinks[0], -1);
    EXPECT_EQ(weapons[1]->jointName, "JSlave");
    EXPECT_EQ(weapons[1]->weaponName, "Cannon");
    EXPECT_EQ(weapons[1]->slaveLinks[0], 0) << "linked to the master";
    EXPECT_EQ(weapons[1]->slaveLinks[1], 0);
    // Recoil 2 with muzzles: one muzzle binding for each mount, carrying its weapon's index.
    ASSERT_EQ(ship->weaponInfo.gunBindings.size(), 2u);
    EXPECT_EQ(ship->weaponInfo.gunBindings[0].kind, GunBinding::Muzzle);
    EXPECT_EQ(ship->weaponInfo.gunBindings[0].value, 2.0f);
    EXPECT_EQ(ship->weaponInfo.gunBindings[0].weaponIndex, 0);
    EXPECT_EQ(ship->weaponInfo.gunBindings[1].weaponIndex, 1);
    // No direction or rest joint: direction (0, 1, 0), rest (0, 0, 1); the muzzle 5 along the rest.
    EXPECT_EQ(weapons[0]->direction, vector3(0, 1, 0));
    EXPECT_EQ(weapons[0]->rest, vector3(0, 0, 1));
    // The muzzle is stored relative to the position joint: (1, 2, 8) less (1, 2, 3). With the
    // default direction and rest, the side is (1, 0, 0), so the mount's frame leaves the numbers
    // as they are.
    EXPECT_EQ(weapons[0]->muzzleOffset, vector3(0, 0, 5));
}

TEST_F(WeaponDefinitionTest, MountingFramesAndBindingsByWeaponKind)
{
    Weapon("Fixed0", StartCall());
    Weapon("Fixed2", StartCall() + "setMiscValues(nil, 2, 0)\n");
    Weapon("Turret", StartCall({{2, "'AnimatedTurret'"}}) + "setMiscValues(nil, 3, 0)\n");
    // A has a direction joint lying exactly on its position, B has none, and C has one 3 units
    // along x, whose direction must come out at length 1. C alone has a latitude joint.
    m_data.WriteModel("Ship/Mount/Mount.pmx",
                      MarkerModel({{"A_Position", vector3(0, 0, 0)},
                                   {"A_Direction", vector3(0, 0, 0)},
                                   {"B_Position", vector3(0, 0, 0)},
                                   {"B_Muzzle", vector3(0, 0, 2)},
                                   {"C_Position", vector3(0, 0, 0)},
                                   {"C_Direction", vector3(3, 0, 0)},
                                   {"C_Latitude", vector3(0, 1, 0)},
                                   {"C_Muzzle", vector3(0, 1, 4)}}));
    QvTest::FatalReportsExpected expected;
    // B is mounted twice, with recoil 0 and then 2, to show that the weapon and not the joint
    // decides on a binding. The weapons are numbered in call order: A is 0, B is 1 and 2, C is 3.
    ShipStatic* ship = Ship("Mount", "LoadModel(s)\n"
                                     "StartShipWeaponConfig(s, 'Fixed0', 'A', '')\n"
                                     "StartShipWeaponConfig(s, 'Fixed0', 'B', '')\n"
                                     "StartShipWeaponConfig(s, 'Fixed2', 'B', '')\n"
                                     "StartShipWeaponConfig(s, 'Turret', 'C', '')\n"
                                     "StartShipWeaponConfig(s, 'Fixed0', 'Nowhere', '')\n");
    ASSERT_NE(ship, nullptr);
    const auto& weapons = ship->weaponInfo.weapons;
    ASSERT_EQ(weapons.size(), 4u) << "the weapon without a position joint is skipped";
    // The weapon is skipped with a report and the ship survives, unlike a wrong argument type,
    // which discards the record. The ship's name appears in upper case.
    EXPECT_TRUE(m_diagnostics.contains("Cannot find the Nowhere_Position joint in weapon Fixed0 on ship/subsystem MOUNT"));
    // A joint without any distance to the position gives (0, 0, 1), which is not the (0, 1, 0)
    // used when the joint is missing.
    EXPECT_EQ(weapons[0]->direction, vector3(0, 0, 1)) << "a direction joint on the position joint";
    EXPECT_EQ(weapons[3]->direction, vector3(1, 0, 0));
    // Side = direction × rest = (1, 0, 0) × (0, 0, 1) = (0, -1, 0).
    EXPECT_EQ(weapons[3]->staticCoordSys.GetRow(0), vector3(0, -1, 0));
    // The latitude (0, 1, 0) in the frame (side, direction, rest): (-1, 0, 0); the muzzle (0, 1, 4)
    // is (-1, 0, 4), less the latitude.
    EXPECT_EQ(weapons[3]->latitudeOffset, vector3(-1, 0, 0));
    EXPECT_EQ(weapons[3]->muzzleOffset, vector3(0, 0, 4));
    // Bindings: Fixed with recoil 0 none; Fixed with recoil 2 and a muzzle one; the turret its
    // base, its latitude and its muzzle.
    std::vector<std::pair<int, int>> bindings;
    for (const GunBinding& b : ship->weaponInfo.gunBindings)
        bindings.emplace_back(b.weaponIndex, b.kind);
    // The pairs are weapon index and binding kind, and their order counts. Weapons 0 and 1 are
    // absent because their recoil is 0, although B has a muzzle joint.
    EXPECT_EQ(bindings, (std::vector<std::pair<int, int>>{{2, 4}, {3, 1}, {3, 2}, {3, 4}}));
}

TEST_F(WeaponDefinitionTest, SubsystemMountsBindOnlyTurretsAndSlavesAndTakeAnOptionalFireEvent)
{
    Weapon("Gimbal", StartCall({{2, "'Gimble'"}}) + "setMiscValues(nil, 1, 0)\n");
    m_data.WriteModel("Subsystem/Pod/Pod.pmx", MarkerModel({{"G_Position", vector3::zero},
                                                            {"G_Muzzle", vector3(0, 0, 1)},
                                                            {"GSlave_Position", vector3::zero},
                                                            {"GSlave_Muzzle", vector3(0, 0, 1)}}));
    // The fire event is left out here, which a subsystem accepts and stores as an empty name. The
    // ship further down makes the same call and is refused.
    m_data.Write("Subsystem/Pod/Pod.subs", "p = StartSubSystemConfig()\nLoadModel(p)\nStartSubSystemWeaponConfig(p, 'Gimbal', 'G')\n");
    auto* pod = dynamic_cast<SubSystemStatic*>(staticGet(EntType::SubSystem, "Pod", false));
    ASSERT_NE(pod, nullptr);
    ASSERT_EQ(pod->weaponInfo.weapons.size(), 2u);
    EXPECT_EQ(pod->weaponInfo.weapons[0]->fireEventName, "");
    // On a ship the Gimble master with recoil and a muzzle gets a binding too, as the slave test
    // above shows, so code shared by both must keep the two cases apart.
    ASSERT_EQ(pod->weaponInfo.gunBindings.size(), 1u) << "the first Gimble mount gets none, its slave its muzzle";
    EXPECT_EQ(pod->weaponInfo.gunBindings[0].weaponIndex, 1);

    QvTest::FatalReportsExpected expected;
    // The model does have the position joint, so the missing fire event is the only reason for the
    // ship to fail.
    m_data.WriteModel("Ship/NoEvent/NoEvent.pmx", MarkerModel({{"G_Position", vector3::zero}}));
    EXPECT_EQ(Ship("NoEvent", "LoadModel(s)\nStartShipWeaponConfig(s, 'Gimbal', 'G')\n"), nullptr);
    EXPECT_TRUE(m_diagnostics.contains("WeaponConfig: Invalid type for fireEvent"));
}

TEST_F(WeaponDefinitionTest, ShieldsAndMagneticFields)
{
    QvTest::FatalReportsExpected expected;
    FXManager* fx = FXManager::Instance();
    // The manager is shared and its log would still hold the effects of earlier tests; it is reset
    // again after the check so that nothing is left for later ones.
    fx->reset();
    // The order matters: it is the order in which the two fields name their effects, and the log
    // is compared against it entry by entry. The effects are defined before the ship runs, since
    // adding a field precaches them.
    const char* const effects[] = {"a", "b", "c", "d", "mfx", "bfx", "ifx", "field"};
    for (const char* effect : effects)
        fx->DefineType(effect, 1.0f);
    ShipStatic* ship = Ship("Shielded", "addShield(s, 'bullet', 100, 5)\naddShield(s, 'Emp', 40, 2)\n"
                                        "addMagneticField(s, 'Old', 1, 2, 'a', 3, 'b', 4, 'c', 'd')\n"
                                        "addMagneticField(s, 'Field', 500, 0.5, 'mfx', 0.25, 'bfx', 0.75, 'ifx', 'field')\n");
    ASSERT_NE(ship, nullptr);
    // 'bullet' is shield entry 0 and 'Emp' entry 1. The first number is the maximum and the second
    // the recharge time.
    EXPECT_EQ(ship->shieldMax[0], 100.0f);
    EXPECT_EQ(ship->shieldRechargeTime[1], 2.0f);
    ASSERT_NE(ship->magneticFieldData, nullptr);
    EXPECT_EQ(ship->magneticFieldData->name, "Field") << "a later field replaces the earlier";
    EXPECT_EQ(ship->magneticFieldData->type, EntType::DefenseField);
    EXPECT_EQ(ship->magneticFieldData->radius, 500.0f);
    EXPECT_EQ(ship->magneticFieldData->instantHitPercentage, 0.75f);
    EXPECT_EQ(ship->magneticFieldData->fieldEffect, "field");
    std::vector<std::string> precached;
    for (const char* effect : effects)
        precached.push_back(std::string("precache ") + effect);
    // The effects of the replaced field are in the log as well, because each addMagneticField call
    // precaches its own at once.
    EXPECT_EQ(fx->log(), precached) << "four effects per field: the three no-penetration effects, then the field's";
    fx->reset();

    // A third shield kind has no entry: the call is refused instead of writing past the two.
    EXPECT_EQ(Ship("Plasma", "addShield(s, 'Plasma', 1, 1)\n"), nullptr);
    EXPECT_TRUE(m_diagnostics.contains("solAddShield: Unknown shield type 'Plasma' on ship PLASMA"));
    // Ship functions on another kind's record are refused.
    m_data.Write("Subsystem/Pad/Pad.subs", "p = StartSubSystemConfig()\naddShield(p, 'Bullet', 1, 1)\n");
    EXPECT_EQ(staticGet(EntType::SubSystem, "Pad", false), nullptr);
    EXPECT_TRUE(m_diagnostics.contains("solAddShield: Invalid type for class pointer"));
}

}  // namespace
