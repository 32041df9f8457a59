// Modifier effects in the running tick: which ships each influence reaches, on which ticks a
// carrier searches its sphere again, the cap of temporary multipliers, the activity of a
// subsystem, the display colours of "data:ui/modifiers.lua", and the target caches saved with a
// game. Ship types are definitions the tests write, or records made in code for the saved games.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/ModifierTargetCache.h"
#include "Source/Engine/Modifiers/ModifierUIInfo.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "tests/Source/Engine/Ship/WeaponsKit.h"
#include "tests/Support/TestProgram.h"

namespace {

float MaxSpeedOf(const Ship* ship) { return const_cast<Ship*>(ship)->getMultiplierContainer().getTemporaryMultiplier(MAXSPEED); }

class ModifierTest : public WeaponsKit::World {
protected:
    void TearDown() override
    {
        ModifierUIInfo::resetColours();
        WeaponsKit::World::TearDown();
    }
    // The next ship made gets this object number.
    static void NextShipNumber(uint32_t number) { EntID::setLastNumberPart(EntType::Ship, number - 1); }
    static uint32_t NumberOf(const Ship* ship) { return ship->getEntID().getNumberPartOfID(); }
};

// ---- Refresh ticks ----

TEST_F(ModifierTest, ACarrierSearchesItsSphereOnItsOwnTicksOnly)
{
    // Object number 7 with "modifierTiming" 10: searches at frames 3, 13, 23, 33. A ship in the
    // sphere from the start is reached from frame 3; moved out after frame 25, it keeps the
    // effect up to frame 32 and loses it at 33.
    Plain("AURA", "AddShipMultiplier(nil, 'MaxSpeed', 'AllShipsWithinRadiusExcludingThisShip', 'None', 1.25, 1, 500)\n");
    Plain("PLAIN");
    NextShipNumber(7);
    Ship* carrier = Spawn("AURA", vector3::zero);
    ASSERT_NE(carrier, nullptr);
    ASSERT_EQ(NumberOf(carrier), 7u);
    Ship* target = Spawn("PLAIN", vector3(100, 0, 0));
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(world.u().m_frameCount, 0u);

    std::vector<uint32_t> reached;
    for (uint32_t frame = 1; frame <= 40; ++frame) {
        world.tick();
        ASSERT_EQ(world.u().m_frameCount, frame);
        if (MaxSpeedOf(target) == 1.25f)
            reached.push_back(frame);
        else
            EXPECT_EQ(MaxSpeedOf(target), 1.0f) << "frame " << frame;
        EXPECT_EQ(MaxSpeedOf(carrier), 1.0f) << "the carrier is left out, frame " << frame;
        if (frame == 25) {
            target->setTransform(vector3(5000, 0, 0), matrix3::ident);
            target->changedPosition();
        }
    }
    std::vector<uint32_t> expected;
    for (uint32_t frame = 3; frame <= 32; ++frame)
        expected.push_back(frame);
    EXPECT_EQ(reached, expected);
}

TEST_F(ModifierTest, RefreshFramesByObjectNumberAndTiming)
{
    struct Case {
        uint32_t timing;
        uint32_t number;
        std::vector<uint32_t> frames;  // the refresh frames among 0..30
    };
    const Case cases[] = {
        {10, 7, {3, 13, 23}},
        {10, 10, {0, 10, 20, 30}},
        {10, 0, {0, 10, 20, 30}},
        {4, 7, {1, 5, 9, 13, 17, 21, 25, 29}},
        {25, 3, {22}},
        {1, 12345, {0, 1, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
        // A tuning of 0 searches every tick rather than dividing by zero.
        {0, 7, {0, 1, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
    };
    for (const Case& c : cases) {
        ITweak::i()->TimingInfo.modifierTiming = c.timing;
        std::vector<uint32_t> frames;
        for (uint32_t frame = 0; frame <= 30; ++frame) {
            if (modifierRefreshesOn(c.number, frame))
                frames.push_back(frame);
        }
        EXPECT_EQ(frames, c.frames) << "timing " << c.timing << " number " << c.number;
    }
    // Far up the counter the sum wraps as the unsigned counter does on every peer.
    ITweak::i()->TimingInfo.modifierTiming = 10;
    EXPECT_TRUE(modifierRefreshesOn(7, 0xFFFFFFFFu - 6u));
}

TEST_F(ModifierTest, AnEffectWithoutACacheSearchesEveryCall)
{
    Plain("PLAIN");
    NextShipNumber(7);
    Ship* carrier = Spawn("PLAIN", vector3::zero);
    SimKit::KitShip* target = SimKit::spawnShip(0, vector3(5000, 0, 0));
    ASSERT_NE(target, nullptr);
    const ModifierMultiplier effect(MAXSPEED, ALLSHIPSWITHINRADIUSEXCLUDINGTHISSHIP, AR_NONE, 1.25f, 1.0f, 500.0f);
    Selection cache;
    world.u().m_frameCount = 3;  // 7 + 3: a search
    effect.apply(carrier, vector3::zero, 1.0f, &cache);
    EXPECT_TRUE(cache.empty()) << "nothing in the sphere yet";

    target->setTransform(vector3(100, 0, 0), matrix3::ident);
    target->changedPosition();
    struct Step {
        uint32_t frame;
        bool cached;
        float expected;
    };
    const Step steps[] = {
        {4, true, 1.0f},    // not a search tick: the empty cache
        {4, false, 1.25f},  // without a cache: searched now
        {12, true, 1.0f},   //
        {13, true, 1.25f},  // 7 + 13 = 20: searched, cached
        {14, true, 1.25f},  // from the cache
    };
    for (const Step& s : steps) {
        MultiplierContainer::cleanAllTemporaryMultipliers();
        world.u().m_frameCount = s.frame;
        effect.apply(carrier, vector3::zero, 1.0f, s.cached ? &cache : nullptr);
        EXPECT_EQ(MaxSpeedOf(target), s.expected) << "frame " << s.frame << (s.cached ? " cached" : " uncached");
    }
    EXPECT_EQ(cache.count(), 1u);

    // A ship that leaves the simulation leaves the cache with it.
    target->m_failUpdate = true;
    world.tick(2);
    EXPECT_TRUE(cache.empty());
    effect.apply(nullptr, vector3::zero, 1.0f, &cache);  // no carrier: nothing, no crash
}

// ---- Reach ----

TEST_F(ModifierTest, EachInfluenceReachesItsShipsWithinTheSphere)
{
    // Player 0 carries; player 1 is its ally (same team), player 2 its enemy. Each influence gets
    // a region of its own; the ships around the carrier: own and allied ones, an enemy the
    // player sees, a sleeping enemy, and an own ship just outside the 1000 sphere.
    ASSERT_TRUE(Alliance::isAllied(0, 1));
    ASSERT_FALSE(Alliance::isAllied(0, 2));
    enum Who { Carrier, Own, Ally, Enemy, Sleeper, Outside, Count };
    struct Case {
        const char* influence;
        bool reached[Count];
    };
    const Case cases[] = {
        {"ThisShipOnly", {true, false, false, false, false, false}},
        {"AllShipsWithinRadius", {true, true, true, true, false, false}},
        {"OwnShipsWithinRadius", {true, true, true, false, false, false}},
        {"EnemyShipsWithinRadius", {false, false, false, true, false, false}},
        {"AllShipsWithinRadiusExcludingThisShip", {false, true, true, true, false, false}},
        {"OwnShipsWithinRadiusExcludingThisShip", {false, true, true, false, false, false}},
        {"EnemyShipsWithinRadiusIncludingSleeping", {false, false, false, true, true, false}},
    };
    std::vector<std::vector<Ship*>> ships;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string type = "AURA" + std::to_string(i);
        Plain(type, std::string("AddShipMultiplier(nil, 'MaxSpeed', '") + cases[i].influence +
                        "', 'None', 1.25, 1, 1000)\n");
        const vector3 at(static_cast<float>(i) * 100000.0f, 0, 0);
        std::vector<Ship*> group(Count);
        group[Carrier] = Spawn(type.c_str(), at, 0);
        group[Own] = SimKit::spawnShip(0, at + vector3(0, 200, 0));
        group[Ally] = SimKit::spawnShip(1, at + vector3(0, -200, 0));
        group[Enemy] = SimKit::spawnShip(2, at + vector3(0, 0, 200));
        group[Sleeper] = SimKit::spawnShip(2, at + vector3(0, 0, -200));
        group[Outside] = SimKit::spawnShip(0, at + vector3(1500, 0, 0));
        for (Ship* ship : group)
            ASSERT_NE(ship, nullptr) << cases[i].influence;
        world.u().anesthetizeEnt(group[Sleeper]);
        ships.push_back(group);
    }
    // Ten ticks: every carrier has searched once; the enemies are in sight of player 0 for it.
    for (int t = 0; t < 10; ++t) {
        for (const auto& group : ships) {
            group[Enemy]->getVisibility().visualSpot(0);
            group[Sleeper]->getVisibility().visualSpot(0);
        }
        world.tick();
    }
    const char* const names[Count] = {"carrier", "own", "ally", "enemy", "sleeping enemy", "outside"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        for (int who = 0; who < Count; ++who)
            EXPECT_EQ(MaxSpeedOf(ships[i][who]), cases[i].reached[who] ? 1.25f : 1.0f)
                << cases[i].influence << ": " << names[who];
    }
}

TEST_F(ModifierTest, AnEnemyOutOfSightIsNotReached)
{
    Plain("PLAIN");
    Plain("JAMMER", "AddShipMultiplier(nil, 'MaxSpeed', 'EnemyShipsWithinRadius', 'None', 0.5, 1, 1000)\n");
    Ship* carrier = Spawn("JAMMER", vector3::zero, 0);
    Ship* enemy = Spawn("PLAIN", vector3(0, 0, 200), 2);
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(enemy, nullptr);
    enemy->getVisibility().visualSpot(0);
    // The search happens on whichever of the next ten ticks is the carrier's; the spot is given
    // before each tick and the sight taken away in a second run below.
    for (int t = 0; t < 10; ++t) {
        enemy->getVisibility().visualSpot(0);
        world.tick();
    }
    EXPECT_EQ(MaxSpeedOf(enemy), 0.5f) << "seen: reached";
    for (int t = 0; t < 10; ++t) {
        enemy->getVisibility().clearAll();
        world.tick();
    }
    EXPECT_EQ(MaxSpeedOf(enemy), 1.0f) << "unseen at the next search: let go";
}

TEST_F(ModifierTest, RadiusAbilitiesReachShipsWhateverTheirPlaceInTheList)
{
    // The ships before and after the carrier in the awake list get the granted ability alike: the
    // reset of every ship's abilities comes before any carrier applies its effects.
    Plain("PLAIN");
    Plain("BEACON", "AddShipAbility(nil, 'Cloak', 1, 'OwnShipsWithinRadiusExcludingThisShip', 1000)\n"
                    "AddShipAbility(nil, 'Move', 0, 'OwnShipsWithinRadiusExcludingThisShip', 1000)\n");
    Ship* before = Spawn("PLAIN", vector3(100, 0, 0));
    Ship* carrier = Spawn("BEACON", vector3::zero);
    Ship* after = Spawn("PLAIN", vector3(-100, 0, 0));
    ASSERT_NE(after, nullptr);
    world.tick(10);
    for (Ship* ship : {before, after}) {
        EXPECT_TRUE(ship->isAbilityAble(AB_Cloak)) << ship->getID();
        EXPECT_FALSE(ship->isAbilityAble(AB_Move)) << ship->getID();
    }
    EXPECT_FALSE(carrier->isAbilityAble(AB_Cloak));
}

// ---- Factors and caps ----

TEST_F(ModifierTest, FactorsMultiplyAndAreCapped)
{
    struct Case {
        const char* what;
        std::vector<float> factors;  // this-ship-only speed multipliers
        float cap;                   // "MultiplierCap" of SPEED
        float expected;
    };
    const Case cases[] = {
        {"none", {}, 1.5f, 1.0f},
        {"one", {1.2f}, 1.5f, 1.2f},
        {"1.2 and 1.5 at cap 1.5", {1.2f, 1.5f}, 1.5f, 1.5f},
        {"1.2 and 1.5 at cap 2", {1.2f, 1.5f}, 2.0f, 1.8f},
        {"halves: no lower bound", {0.5f, 0.5f}, 1.5f, 0.25f},
        {"over the cap then down", {2.0f, 0.5f}, 1.5f, 0.75f},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::string lines;
        for (float f : c.factors)
            lines += "AddShipMultiplier(nil, 'Speed', 'ThisShipOnly', 'None', " + std::to_string(f) + ", 1, 0)\n";
        const std::string type = "BOOST" + std::to_string(i);
        Plain(type, lines);
        ITweak::i()->MultiplierCap[SPEED] = c.cap;
        Ship* ship = Spawn(type.c_str(), vector3(static_cast<float>(i) * 10000.0f, 0, 0));
        ASSERT_NE(ship, nullptr) << c.what;
        world.tick(10);
        EXPECT_FLOAT_EQ(ship->getMultiplierContainer().getTemporaryMultiplier(SPEED), c.expected) << c.what;
        EXPECT_EQ(ship->getMultiplierContainer().getTemporaryMultiplier(MAXSPEED), 1.0f) << c.what;
    }
}

TEST_F(ModifierTest, ASubsystemScalesItsLinearFactorsByItsActivity)
{
    // A pod of 100 health whose linear speed multiplier runs from 1 (activity 0) to 2 (activity
    // 1) and which grants Cloak to its ship.
    Model("Subsystem/Pod/Pod.pmx", {});
    Write("Subsystem/Pod/Pod.subs", "p = StartSubSystemConfig()\nLoadModel(p)\np.maxhealth = 100\n"
                                    "AddSubSystemMultiplier(nil, 'Speed', 'ThisShipOnly', 'Linear', 2, 1, 0)\n"
                                    "AddSubSystemAbility(nil, 'Cloak', 1, 'ThisShipOnly', 0)\n");
    Model("Ship/CARRIER/CARRIER.pmx", {{"D_Position", vector3(0, 10, 0)}});
    Write("Ship/CARRIER/CARRIER.ship", "s = StartShipConfig()\nLoadModel(s)\ns.maxhealth = 1000\n"
                                       "StartShipHardPointConfig(s, 'Dam', 'D', 'System', 'Generic', 'Damageable', 'Pod')\n");
    Ship* carrier = Spawn("CARRIER", vector3::zero);
    ASSERT_NE(carrier, nullptr);
    SubSystem* pod = carrier->getSubSystem("Dam");
    ASSERT_NE(pod, nullptr);
    ITweak::i()->MultiplierCap[SPEED] = 2.0f;  // the full factor 2 is not cut to the default 1.5
    struct Case {
        float activity;  // the pod's health over its maximum
        float factor;
    };
    const Case cases[] = {{1.0f, 2.0f}, {0.5f, 1.5f}, {0.25f, 1.25f}, {0.125f, 1.125f}};
    for (const Case& c : cases) {
        pod->setCurrentHealth(c.activity * pod->getMaxHealth());
        ASSERT_EQ(pod->getActivity(), c.activity);
        world.tick(10);
        EXPECT_FLOAT_EQ(carrier->getMultiplierContainer().getTemporaryMultiplier(SPEED), c.factor) << c.activity;
        EXPECT_TRUE(carrier->isAbilityAble(AB_Cloak)) << c.activity;
    }
}

// ---- Display colours ----

TEST_F(ModifierTest, DisplayEntriesTakeTheColoursOfTheirKinds)
{
    Write("ui/modifiers.lua", "Abilities = {\n"
                              "  cloak = { colour = { 0.1, 0.2, 0.3, 0.4 } },\n"
                              "  Move = { colour = { 1, 1 } },\n"            // short: left as it was
                              "  Teleport = { colour = { 0, 0, 1, 1 } },\n"  // unknown: kind 0
                              "  Guard = 5,\n"                               // not a table: skipped
                              "}\n"
                              "Multipliers = {\n"
                              "  maxSpeed = { colour = { 0.5, 0.5, 0, 1 } },\n"
                              "  Speed = { size = 3 },\n"  // no colour: left as it was
                              "}\n");
    Plain("SHOWY", "AddShipMultiplier(nil, 'MaxSpeed', 'AllShipsWithinRadius', 'None', 1.25, 1, 700)\n"
                   "AddShipMultiplier(nil, 'Speed', 'ThisShipOnly', 'None', 1.25, 1, 0)\n"
                   "AddShipAbility(nil, 'Cloak', 1, 'OwnShipsWithinRadius', 300)\n"
                   "AddShipAbility(nil, 'Move', 0, 'ThisShipOnly', 0)\n");
    Ship* ship = Spawn("SHOWY", vector3::zero);
    ASSERT_NE(ship, nullptr);
    const ModifierUIInfo& info = ship->getShipStatic()->modifierUIInfo;
    ASSERT_TRUE(info.hasEffectsToDraw());
    struct Expected {
        vector4 colour;
        float radius;
        bool isMultiplier;
        int32_t ability;
        int32_t multiplier;
    };
    const Expected expected[] = {
        {vector4(0.5f, 0.5f, 0, 1), 700.0f, true, 0, MAXSPEED},
        {vector4(0, 0, 0, 0), 0.0f, true, 0, SPEED},
        {vector4(0.1f, 0.2f, 0.3f, 0.4f), 300.0f, false, AB_Cloak, 0},
        {vector4(0, 0, 0, 0), 0.0f, false, AB_Move, 0},
    };
    ASSERT_EQ(info.entries().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ModifierUIInfo::Entry& e = info.entries()[i];
        const Expected& x = expected[i];
        EXPECT_EQ(e.colour.x, x.colour.x) << i;
        EXPECT_EQ(e.colour.y, x.colour.y) << i;
        EXPECT_EQ(e.colour.z, x.colour.z) << i;
        EXPECT_EQ(e.colour.w, x.colour.w) << i;
        EXPECT_EQ(e.radius, x.radius) << i;
        EXPECT_EQ(e.isMultiplier, x.isMultiplier) << i;
        EXPECT_EQ(e.abilityType, x.ability) << i;
        EXPECT_EQ(e.multiplierType, x.multiplier) << i;
    }
    EXPECT_EQ(ModifierUIInfoStatics::s_abilities[0].z, 1.0f) << "an unknown name lands on kind 0";
    EXPECT_EQ(ModifierUIInfoStatics::s_abilities[AB_Guard].w, 0.0f);

    // Null and an effect of no kind add nothing; a missing file leaves the colours and is traced.
    ModifierUIInfo other;
    other.addEffect(nullptr);
    EXPECT_FALSE(other.hasEffectsToDraw());
    diagnostics.clear();
    EXPECT_FALSE(ModifierUIInfo::init("data:ui/none.lua"));
    EXPECT_TRUE(diagnostics.contains("data:ui/none.lua"));
    EXPECT_EQ(ModifierUIInfoStatics::s_multipliers[MAXSPEED].x, 0.5f);
}

TEST_F(ModifierTest, TheShippedColourFileGivesEveryKindAColour)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/data/ui/modifiers.lua");
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    Write("ui/modifiers.lua", text.str());
    ModifierUIInfo::resetColours();
    ASSERT_TRUE(ModifierUIInfo::init());
    const auto visible = [](const vector4& c) { return c.w > 0.0f && (c.x > 0.0f || c.y > 0.0f || c.z > 0.0f); };
    for (int32_t a = 1; a < ModifierUIInfoStatics::kAbilityCount; ++a)
        EXPECT_TRUE(visible(ModifierUIInfoStatics::s_abilities[a])) << getAbilityTypeName(a);
    for (int32_t m = 1; m < ModifierUIInfoStatics::kMultiplierCount; ++m)
        EXPECT_TRUE(visible(ModifierUIInfoStatics::s_multipliers[m])) << getMultiplierTypeName(m);
    EXPECT_FALSE(visible(ModifierUIInfoStatics::s_abilities[0]));
    EXPECT_FALSE(visible(ModifierUIInfoStatics::s_multipliers[0]));
}

// ---- Saved caches ----

// The saved form: the count, then per list its token and the selection.
std::string CacheBytes(ModifierTargetCache& cache)
{
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    EXPECT_TRUE(cache.save(&data, SaveType_Full));
    return std::string(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
}

TEST(ModifierTargetCacheSave, DamagedCountsAndMissingEntriesReadSafely)
{
    const QvTest::FatalReportsExpected damagedInputIsReported;
    ModifierTargetCache two(2);
    const std::string whole = CacheBytes(two);
    const std::string head = "ModifierTargetCache:m_cache:";
    ASSERT_EQ(whole.compare(0, head.size(), head), 0) << whole;
    const std::string tail = whole.substr(head.size() + 4);
    const auto withCount = [&](uint32_t count, const std::string& rest) {
        std::string bytes = head;
        bytes.append(reinterpret_cast<const char*>(&count), 4);
        return bytes + rest;
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool restores;
        uint32_t lists;
        const char* report;
    };
    const Case cases[] = {
        {"as saved", whole, true, 2, ""},
        {"a count beyond any type", withCount(0xFFFFFFF0u, tail), false, 0, "ModifierTargetCache holds 4294967280 lists"},
        {"entries missing", withCount(3, "ModifierTargetCache:"), true, 0, ""},
        {"no count", head, false, 0, "Savegame truncated: chunk ModifierTargetCache, member m_cache"},
    };
    for (const Case& c : cases) {
        SimKit::Diagnostics diagnostics;
        // Read back from memory: the bytes written, then the cursor at their start.
        SaveGameData load(nullptr, SM_Write, SST_Memory, SSWM_Binary);
        load.getStream()->writeEntry(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        load.getStream()->setCursorPos(0);
        ModifierTargetCache back(5);
        EXPECT_EQ(back.restore(&load), c.restores) << c.what;
        if (c.restores) {
            EXPECT_EQ(back.slots(), c.lists) << c.what;
        }
        if (c.report[0] != '\0') {
            EXPECT_TRUE(diagnostics.contains(c.report)) << c.what;
        }
        // The applier gives a short cache its lists back.
        back.ensureSlots(4);
        EXPECT_EQ(back.slots(), 4u) << c.what;
        EXPECT_NE(back.list(3), nullptr) << c.what;
        EXPECT_EQ(back.list(99), nullptr) << c.what;
    }
    SaveGameData::m_saveables.clear();
}

// A record made in code: a carrier whose speed aura reaches every other ship within 1000.
void AuraTypes()
{
    ShipStatic* aura = SimKit::flyerRecord("AURAFLYER", 200.0f, 50.0f, 1.0f, vector3(12, 6, 25));
    aura->modifierApplier.clear();
    aura->modifierApplier.addEffect(
        new ModifierMultiplier(MAXSPEED, ALLSHIPSWITHINRADIUSEXCLUDINGTHISSHIP, AR_NONE, 1.25f, 1.0f, 1000.0f));
    SimKit::flyerRecord("PLAINFLYER", 200.0f, 50.0f, 1.0f, vector3(12, 6, 25));
}

TEST(ModifierTargetCacheSave, ARestoredGameReachesTheCachedShipsUntilTheNextSearch)
{
    // The carrier searches on its own ticks; a save between two searches, after the target left
    // the sphere, still reaches the target from the restored cache until the next search, as the
    // game that was not saved does.
    std::string save;
    uint32_t carrierId = 0;
    uint32_t targetId = 0;
    std::vector<float> continued;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        AuraTypes();
        EntID::setLastNumberPart(EntType::Ship, 6);  // the carrier is number 7
        Squadron* a = EntFactory::instance()->createSquadron("aura", "AURAFLYER", 0, 0);
        Squadron* b = EntFactory::instance()->createSquadron("plain", "PLAINFLYER", 0, 0);
        ASSERT_NE(b, nullptr);
        Ship* carrier = a->getLeadShip();
        Ship* target = b->getLeadShip();
        carrierId = carrier->getID();
        targetId = target->getID();
        universe->rouseEnt(carrier);
        universe->rouseEnt(target);
        target->setTransform(vector3(300, 0, 0), matrix3::ident);
        target->changedPosition();
        // Run to a frame just past a search of number 7 (frames ending in 3).
        while (universe->m_frameCount % 10 != 4)
            app.frameDigests(1);
        ASSERT_EQ(MaxSpeedOf(target), 1.25f);
        target->setTransform(vector3(50000, 0, 0), matrix3::ident);
        target->changedPosition();
        save = SimKit::saveRunningGame(SaveType_Full);
        ASSERT_FALSE(save.empty());
        for (int t = 0; t < 10; ++t) {
            app.frameDigests(1);
            continued.push_back(MaxSpeedOf(EntID(targetId).getShipPtr()));
        }
    }
    // Saved at frame 4: reached at frames 5 to 12 from the cache, let go by frame 13's search.
    const std::vector<float> expected = {1.25f, 1.25f, 1.25f, 1.25f, 1.25f, 1.25f, 1.25f, 1.25f, 1.0f, 1.0f};
    EXPECT_EQ(continued, expected);

    SimKit::GameApp app(2);
    AuraTypes();
    ASSERT_TRUE(SimKit::loadGame(save));
    Ship* carrier = EntID(carrierId).getShipPtr();
    ASSERT_NE(carrier, nullptr);
    std::vector<float> resumed;
    for (int t = 0; t < 10; ++t) {
        app.frameDigests(1);
        resumed.push_back(MaxSpeedOf(EntID(targetId).getShipPtr()));
    }
    EXPECT_EQ(resumed, continued);
}

}  // namespace
