// The legacy ship's health: its shields' arithmetic, the damage marks its health changes publish,
// its periodic damage assessment, its death (the death trail, the tumble, the die time) and debris
// (salvage and dust clouds) drawn from a fixed stream 3, the points weapons aim at on it, and the
// eight steps of its avoidance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/DustCloud/DustCloudGroup.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Platform/CmdLine.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_ship_health {
namespace {

// The combat events the bus carried: kind (status), player and squadron.
struct CombatLog : GameEventSys::Listener {
    struct Entry {
        int32_t kind;
        Player* player;
        Squadron* squadron;
    };
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (event.m_kind != GameEventKind::Combat)
            return;
        const auto& combat = static_cast<const GameEvent_ShipCombat&>(event);
        entries.push_back({combat.m_status, combat.m_player, combat.m_squadron});
    }
    std::vector<int32_t> kinds() const
    {
        std::vector<int32_t> out;
        for (const Entry& e : entries)
            out.push_back(e.kind);
        return out;
    }
    std::vector<Entry> entries;
};

// The death effects the ship asked for, by name.
std::vector<std::string>& Deaths()
{
    static std::vector<std::string> names;
    return names;
}

class LegacyShipHealth : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.ship("Frigate");
        m_definitions.define(EntType::DustCloud, "Dust");
        m_type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Frigate", false));
        ASSERT_NE(m_type, nullptr);
        m_type->maxhealth = 100.0f;
        m_type->boundingSphere = Collision::Sphere(vector3::zero, 20.0f);
        ASSERT_TRUE(GameEventSys::Initialize());
        GameEventSys::Instance()->RegisterClient(&m_events);
        Deaths().clear();
        SimHooks::effects().death = [](Ent*, const char* name) { Deaths().push_back(name != nullptr ? name : ""); };
        resourceSpawnCalls().clear();
    }
    void TearDown() override
    {
        SimHooks::effects() = SimHooks::Effects();
        GameEventSys::Instance()->UnregisterClient(&m_events);
        GameEventSys::Shutdown();
        resourceSpawnCalls().clear();
        // The clouds a death spawned made their groups, which stay listed for saving until the
        // manager goes.
        DustCloudGroupManager::shutdown();
    }
    Ship* ship(const vector3& at = vector3::zero, const vector3& velocity = vector3::zero)
    {
        return SimKit::file(new Ship("Frigate", m_world.u().getPlayer(0)), at, velocity);
    }
    // A squadron of its own for a ship.
    Squadron* squadron(Ship* member, uint32_t id)
    {
        Selection ships;
        ships.push_back(member);
        auto* made = new Squadron(ships, "wing");
        made->setID(id);
        m_world.u().addSquadron(made);
        return made;
    }
    // The next draws of stream 3, taken from a copy so that the stream itself is left as it is.
    static std::vector<float> nextDraws(int count)
    {
        RandomStream copy = randomStreams->stream(3);
        std::vector<float> draws;
        for (int i = 0; i < count; ++i)
            draws.push_back(randomUnit(copy.hashRandom()));
        return draws;
    }

    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    ShipStatic* m_type = nullptr;
    CombatLog m_events;
};

// ---- Shields ------------------------------------------------------------------------------------

TEST_F(LegacyShipHealth, ShieldsRegenerateByTheirMultipliersClampAndTimeOutOnlyWhenFull)
{
    m_type->shieldMax[0] = 100.0f;
    m_type->shieldRechargeTime[0] = 10.0f;
    m_type->shieldMax[1] = 40.0f;  // no recharge time: never regenerates
    struct Case {
        const char* name;
        float maxFactor, regenFactor, start, timer, dt;
        float shield, timerAfter;
    };
    // shield += M(SHIELDREGENERATIONRATE) x (M(MAXSHIELD) x s x dt / r), clamped to [0, M(MAXSHIELD) x s].
    const Case cases[] = {
        {"plain", 1.0f, 1.0f, 50.0f, 0.7f, 0.1f, 51.0f, 0.7f},
        {"both factors", 2.0f, 1.5f, 50.0f, 0.7f, 0.1f, 53.0f, 0.7f},
        {"reaches the top: clamped, the timer runs", 1.0f, 1.0f, 99.5f, 0.7f, 0.1f, 100.0f, 0.6f},
        {"the timer stops at 0", 1.0f, 1.0f, 100.0f, 0.05f, 0.1f, 100.0f, 0.0f},
        {"above a lowered top: clamped down", 0.5f, 1.0f, 80.0f, 0.3f, 0.1f, 50.0f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* s = ship();
        s->getMultiplierContainer().setResearchMultiplier(MAXSHIELD, c.maxFactor);
        s->getMultiplierContainer().setResearchMultiplier(SHIELDREGENERATIONRATE, c.regenFactor);
        s->setShield(Ship::Bullet, c.start);
        s->setShieldDamageTimer(Ship::Bullet, c.timer);
        s->setShield(Ship::EMP, 10.0f);
        s->setShieldDamageTimer(Ship::EMP, 0.5f);
        s->regenerateShields(c.dt);
        EXPECT_FLOAT_EQ(s->getShield(Ship::Bullet), c.shield);
        EXPECT_NEAR(s->getShieldDamageTimer(Ship::Bullet), c.timerAfter, 1e-6f);
        // Below its top and without a recharge time: neither the shield nor its timer moves.
        EXPECT_FLOAT_EQ(s->getShield(Ship::EMP), 10.0f);
        EXPECT_FLOAT_EQ(s->getShieldDamageTimer(Ship::EMP), 0.5f);
    }
}

TEST_F(LegacyShipHealth, AHitSetsTheTimerAndTheShieldStaysWithinItsBounds)
{
    m_type->shieldMax[0] = 100.0f;
    Ship* s = ship();
    EXPECT_FLOAT_EQ(s->getShield(Ship::Bullet), 100.0f);  // full from construction
    const struct {
        float amount, shield;
    } hits[] = {{30.0f, 70.0f}, {-10.0f, 80.0f}, {-50.0f, 100.0f}, {250.0f, 0.0f}};
    for (const auto& hit : hits) {
        s->setShieldDamageTimer(Ship::Bullet, 0.0f);
        s->takeDamageToShield(Ship::Bullet, hit.amount);
        EXPECT_FLOAT_EQ(s->getShield(Ship::Bullet), hit.shield) << hit.amount;
        // The tuning's shieldDamageTimeout, 1 second without a tuning file.
        EXPECT_FLOAT_EQ(s->getShieldDamageTimer(Ship::Bullet), 1.0f) << hit.amount;
    }
}

// ---- Health events ------------------------------------------------------------------------------

TEST_F(LegacyShipHealth, AHealthChangePublishesTheMarkTheNextEqualChangeWouldCross)
{
    struct Case {
        const char* name;
        float from, to;
        std::vector<int32_t> kinds;
    };
    // Maximum 100: damaged 0.2, critically damaged 0.05 (the tuning's defaults).
    const Case cases[] = {
        {"30 % to 24 %: the next hit lands at 18 %", 30.0f, 24.0f, {6}},
        {"landing exactly on 20 %", 26.0f, 20.0f, {}},
        {"30 % to 26 %: the next hit stays above", 30.0f, 26.0f, {}},
        {"already below 20 %", 19.0f, 15.0f, {}},
        {"8 % to 6 %: the next hit lands at 4 %", 8.0f, 6.0f, {8}},
        {"critical before damaged: 25 % to 6 %", 25.0f, 6.0f, {8}},
        {"landing exactly on 5 %", 7.0f, 5.0f, {}},
        {"healing from 10 % to 30 %", 10.0f, 30.0f, {}},
        {"healing across 5 %", 3.0f, 4.9f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* s = ship();
        Squadron* own = squadron(s, 7);
        s->setCurrentHealth(c.from);
        const float recent = s->getRecentHealthChanges();
        m_events.entries.clear();
        if (c.to < c.from)
            s->takeDamage(c.from - c.to, nullptr, 0, Ent::RD_Damage);
        else
            s->increaseHealth(c.to - c.from);
        EXPECT_NEAR(s->getCurrentHealth(), c.to, 1e-4f);
        EXPECT_EQ(m_events.kinds(), c.kinds);
        for (const CombatLog::Entry& e : m_events.entries) {
            EXPECT_EQ(e.squadron, own);
            EXPECT_EQ(e.player, m_world.u().getPlayer(0));
        }
        EXPECT_NEAR(s->getRecentHealthChanges() - recent, c.to - c.from, 1e-4f);
    }
}

TEST_F(LegacyShipHealth, AShipAtItsMaximumKeepsNoRecentChanges)
{
    Ship* s = ship();
    squadron(s, 8);
    s->increaseHealth(5.0f);
    EXPECT_FLOAT_EQ(s->getRecentHealthChanges(), 0.0f);
    s->takeDamage(10.0f, nullptr, 0, Ent::RD_Damage);
    EXPECT_FLOAT_EQ(s->getRecentHealthChanges(), -10.0f);
}

TEST_F(LegacyShipHealth, TheDamageAssessmentReportsTheRecentDamageOnTheShipsFramesAndForgetsIt)
{
    struct Case {
        const char* name;
        float damage, healing;
        bool onItsFrame;
        std::vector<int32_t> kinds;
        float recentAfter;
    };
    // Maximum 100; heavy damage above 0.3 of it (the tuning's default). The ship assesses on the
    // frames where its id's number plus the frame is a multiple of the period.
    const Case cases[] = {
        {"damaged", 20.0f, 0.0f, true, {3}, 0.0f},
        {"exactly the heavy share", 30.0f, 0.0f, true, {3}, 0.0f},
        {"heavily damaged", 40.0f, 0.0f, true, {5}, 0.0f},
        {"healed more than damaged", 10.0f, 15.0f, true, {}, 0.0f},
        {"nothing changed", 0.0f, 0.0f, true, {}, 0.0f},
        {"another frame: kept for later", 40.0f, 0.0f, false, {}, -40.0f},
    };
    const uint32_t period = static_cast<uint32_t>(ShipDamageAssessmentPeriod());
    ASSERT_EQ(period, 30u);  // 3 seconds without a tuning file
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* s = ship();
        Squadron* own = squadron(s, 9);
        const uint32_t number = s->getEntID().getNumberPartOfID();
        const uint32_t itsFrame = (period - number % period) % period;
        // From 60 % with nothing recent: an assessment on its frame forgets the fall to 60.
        s->setCurrentHealth(60.0f);
        universe->m_frameCount = itsFrame;
        s->updateDamageAssesment();
        ASSERT_FLOAT_EQ(s->getRecentHealthChanges(), 0.0f);
        if (c.damage > 0.0f)
            s->takeDamage(c.damage, nullptr, 0, Ent::RD_Damage);
        if (c.healing > 0.0f)
            s->increaseHealth(c.healing);
        universe->m_frameCount = itsFrame + period + (c.onItsFrame ? 0u : 1u);
        m_events.entries.clear();
        s->updateDamageAssesment();
        EXPECT_EQ(m_events.kinds(), c.kinds);
        for (const CombatLog::Entry& e : m_events.entries) {
            EXPECT_EQ(e.squadron, own);
            EXPECT_EQ(e.player, m_world.u().getPlayer(0));
        }
        EXPECT_FLOAT_EQ(s->getRecentHealthChanges(), c.recentAfter);
    }
}

TEST_F(LegacyShipHealth, AGateAbortCostsItsShareOfTheMaximumWithTheMultiplier)
{
    Ship* s = ship();
    s->takeDamageFromGateAbort();
    EXPECT_FLOAT_EQ(s->getCurrentHealth(), 100.0f);  // no gate data: nothing
    // Transit time 5, abort fraction 0.25, the abort-damage multiplier 2: half the maximum.
    auto* gate = new HyperSpaceViaGateCommandStaticInfo();
    gate->m_transitTime = 5.0f;
    gate->m_abortDamageFraction = 0.25f;
    m_type->commandData[LCOMMAND_HyperspaceViaGate].reset(gate);
    s->getMultiplierContainer().setResearchMultiplier(HYPERSPACEABORTDAMAGE, 2.0f);
    s->takeDamageFromGateAbort();
    EXPECT_FLOAT_EQ(s->getCurrentHealth(), 50.0f);
    m_type->commandData[LCOMMAND_HyperspaceViaGate].reset();
}

TEST_F(LegacyShipHealth, ABlowThatKillsAFastShipPlaysTheDeathEffectsFirst)
{
    m_type->chanceOfSpecialDeath = 1.0f;
    m_type->entSpecialDieTime = 3.0f;
    Ship* s = ship(vector3::zero, vector3(0.0f, 0.0f, 80.0f));
    s->takeDamage(500.0f, "bigBang", 0, Ent::RD_Damage);
    EXPECT_TRUE(s->isDead());
    ASSERT_EQ(Deaths().size(), 1u);
    EXPECT_EQ(Deaths()[0], "deathTrail");
    EXPECT_FLOAT_EQ(s->getEntDieTime(), 3.0f);
    EXPECT_EQ(s->getShipController(), nullptr);  // let go before the ship dies
}

// ---- Death --------------------------------------------------------------------------------------

TEST_F(LegacyShipHealth, ADeathDrawsTheTrailOnceAndTheTumbleThreeTimesFromStreamThree)
{
    m_type->mainEngineMaxSpeed = 0.0f;  // no top speed: the dynamic share is 1 above specialDeathSpeed
    m_type->entSpecialDieTime = 7.0f;
    m_type->entDieTime = 2.0f;
    m_type->tumbleStaticX = 0.1f;
    m_type->tumbleStaticY = 0.2f;
    m_type->tumbleStaticZ = 0.3f;
    m_type->tumbleDynamicX = 1.0f;
    m_type->tumbleDynamicY = 2.0f;
    m_type->tumbleDynamicZ = 3.0f;
    m_type->tumbleSpecialDynamicX = 10.0f;
    m_type->tumbleSpecialDynamicY = 20.0f;
    m_type->tumbleSpecialDynamicZ = 30.0f;
    struct Case {
        const char* name;
        float speed;
        float chance;
        bool trail;
    };
    const Case cases[] = {
        {"slower than specialDeathSpeed: never", 39.0f, 1.0f, false},
        {"fast, the draw within the chance", 41.0f, 1.0f, true},
        {"fast, the draw above the chance", 41.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_type->chanceOfSpecialDeath = c.chance;
        Ship* s = ship(vector3::zero, vector3(c.speed, 0.0f, 0.0f));
        s->setAngularVelocity(vector3(1.0f, 1.0f, 1.0f));
        Deaths().clear();
        const std::vector<float> w = nextDraws(4);
        s->doDeathEffects("plainDeath");
        ASSERT_EQ(Deaths().size(), 1u);
        EXPECT_EQ(Deaths()[0], c.trail ? "deathTrail" : "plainDeath");
        EXPECT_EQ(s->isDoingSpecialDeath(), c.trail);
        EXPECT_FLOAT_EQ(s->getEntDieTime(), c.trail ? 7.0f : 2.0f);
        const float share = c.speed > 40.0f ? 1.0f : 0.0f;
        const vector3 dynamic = c.trail ? vector3(10.0f, 20.0f, 30.0f) : vector3(1.0f, 2.0f, 3.0f);
        const vector3 spin = s->getAngularVelocity();
        EXPECT_FLOAT_EQ(spin.x, 1.0f + (dynamic.x * share + 0.1f) * (2.0f * w[1] - 1.0f));
        EXPECT_FLOAT_EQ(spin.y, 1.0f + (dynamic.y * share + 0.2f) * (2.0f * w[2] - 1.0f));
        EXPECT_FLOAT_EQ(spin.z, 1.0f + (dynamic.z * share + 0.3f) * (2.0f * w[3] - 1.0f));
        // Four draws and no more.
        EXPECT_EQ(nextDraws(1)[0], [] {
            RandomStream copy = randomStreams->stream(3);
            return randomUnit(copy.hashRandom());
        }());
    }
}

// ---- Debris -------------------------------------------------------------------------------------

namespace {
ShipStatic::spawnSalvage Salvage(const char* name, uint32_t count, float percentage)
{
    ShipStatic::spawnSalvage record;
    record.name = name;
    record.count = count;
    record.percentage = percentage;
    return record;
}
ShipStatic::spawnDustCloud Cloud(const char* name, uint32_t count)
{
    ShipStatic::spawnDustCloud record;
    record.name = name;
    record.count = count;
    record.size = 300.0f;
    record.r = 0.5f;
    record.a = 1.0f;
    return record;
}
size_t Count(const char* function)
{
    size_t n = 0;
    for (const ResourceSpawnCall& call : resourceSpawnCalls())
        n += call.function == function ? 1u : 0u;
    return n;
}
// The dust clouds in the world, oldest first.
const std::vector<Ent*>& Clouds() { return universe->getAwakeEntsOfType(EntType::DustCloud); }
}  // namespace

TEST_F(LegacyShipHealth, DustCloudsNeedAWholeResourceUnitCarried)
{
    m_type->salvageToSpawn = {Salvage("Scrap", 1, 1.0f)};
    m_type->dustCloudsToSpawn = {Cloud("Dust", 2)};
    for (const int32_t raw : {1023, 1024}) {
        SCOPED_TRACE(raw);
        resourceSpawnCalls().clear();
        const size_t before = Clouds().size();
        Ship* s = ship();
        s->increaseResources(QV2_Fixed<10>::FromRaw(raw), 2);
        s->spawnDebris();
        EXPECT_EQ(Count("SpawnSalvage"), 1u);
        EXPECT_EQ(Clouds().size() - before, raw > 1023 ? 2u : 0u);
    }
}

// An object that is no ship plays the death effect of the blow that kills it, or its own death
// event when killed outright, through the effects' hooks; a blow it survives plays none.
TEST_F(LegacyShipHealth, AnObjectThatIsNoShipPlaysItsDeathEffectThroughTheHooks)
{
    struct Case {
        const char* name;
        float blow;  // 0: killed outright
        const char* effect;
        std::vector<std::string> played;
    };
    const Case cases[] = {{"a lethal blow", 1.0e6f, "puff", {"puff"}},
                          {"a blow survived", 0.5f, "puff", {}},
                          {"killed outright", 0.0f, nullptr, {""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DustCloud* dust = DustCloud::Spawn("deaths", "Dust", vector3::zero, vector3::zero, vector4(0.5f, 0.5f, 0.5f, 1.0f),
                                           0.0f, 50.0f);
        ASSERT_NE(dust, nullptr);
        ASSERT_GT(dust->getCurrentHealth(), 0.5f);
        Deaths().clear();
        if (c.blow > 0.0f)
            dust->takeDamage(c.blow, c.effect, 0, Ent::RD_Damage);
        else
            EXPECT_TRUE(dust->kill());
        EXPECT_EQ(Deaths(), c.played);
    }
}

TEST_F(LegacyShipHealth, SalvageValuesShareTheBuildCostAndLargePiecesNeedTheOption)
{
    m_type->buildCost = 1000;
    struct Case {
        const char* name;
        std::vector<ShipStatic::spawnSalvage> records;
        bool bunny;
        std::vector<int32_t> values;
    };
    // value = buildCost x percentage x salvageSpawnPercentage (0.2 untuned) / sum of count x
    // percentage, whole units.
    const Case cases[] = {
        {"two kinds", {Salvage("A", 2, 1.0f), Salvage("B", 1, 0.5f)}, false, {80, 80, 40}},
        {"all counts 0", {Salvage("A", 0, 1.0f), Salvage("B", 0, 2.0f)}, false, {}},
        {"2.5 without bunny", {Salvage("A", 1, 2.5f)}, false, {}},
        {"2.5 with bunny", {Salvage("A", 1, 2.5f)}, true, {200}},
        {"2.5 beside a small one, without bunny", {Salvage("A", 1, 2.5f), Salvage("B", 1, 0.5f)}, false, {33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resourceSpawnCalls().clear();
        if (c.bunny)
            CmdLine::Add("bunny", "");
        m_type->salvageToSpawn = c.records;
        ship()->spawnSalvage();
        if (c.bunny)
            CmdLine::Remove("bunny");
        std::vector<int32_t> values;
        for (const ResourceSpawnCall& call : resourceSpawnCalls()) {
            EXPECT_EQ(call.function, "SpawnSalvage");
            EXPECT_FALSE(call.flag1);  // whole units, not a percentage
            EXPECT_FALSE(call.flag2);  // not topped up by the reactive fleet
            values.push_back(call.amount);
        }
        EXPECT_EQ(values, c.values);
    }
}

TEST_F(LegacyShipHealth, APiecesPlaceAndSpeedAreTheShipsPlusTheRecordInItsFramePlusItsOffsets)
{
    ShipStatic::spawnSalvage record = Salvage("Scrap", 1, 1.0f);
    record.posX = 10.0f;
    record.velZ = 2.0f;
    record.posRandom = 4.0f;
    record.angVelY = 0.5f;
    m_type->salvageToSpawn = {record};
    Ship* s = ship(vector3(100.0f, 0.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f));
    // Turned a quarter about y: the ship's x axis is the world's -z, its z the world's x.
    s->setTransform(vector3(100.0f, 0.0f, 0.0f), matrix3(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f));
    const std::vector<float> d = nextDraws(16);
    s->spawnSalvage();
    ASSERT_EQ(resourceSpawnCalls().size(), 1u);
    const ResourceSpawnCall& call = resourceSpawnCalls()[0];
    vector3 direction(2.0f * d[0] - 0.5f, 2.0f * d[1] - 0.5f, 2.0f * d[2] - 0.5f);
    direction.normalize();
    const vector3 offset = direction * (d[3] * 4.0f);
    EXPECT_FLOAT_EQ(call.position.x, 100.0f + offset.x);
    EXPECT_FLOAT_EQ(call.position.y, offset.y);
    EXPECT_FLOAT_EQ(call.position.z, -10.0f + offset.z);
    EXPECT_FLOAT_EQ(call.velocity.x, 2.0f);
    EXPECT_FLOAT_EQ(call.velocity.y, 1.0f);
    EXPECT_FLOAT_EQ(call.angularVelocity.y, 0.5f);
    EXPECT_EQ(call.type, "Scrap");
}

TEST_F(LegacyShipHealth, DustCloudGroupsAreNamedByTheShipsNumber)
{
    m_type->dustCloudsToSpawn = {Cloud("Dust", 1)};
    Ship* s = ship();
    s->spawnDustClouds();
    ASSERT_EQ(Clouds().size(), 1u);
    const auto* cloud = static_cast<const DustCloud*>(Clouds()[0]);
    ASSERT_NE(cloud->getGroup(), nullptr);
    EXPECT_EQ(cloud->getGroup()->getName(), std::to_string(s->getEntID().getNumberPartOfID()));
    EXPECT_EQ(cloud->getEntName(), "Dust");
    EXPECT_FLOAT_EQ(cloud->getRadius(), 300.0f);
    EXPECT_FLOAT_EQ(cloud->getOwnColour().x, 0.5f);
}

// ---- Target points ------------------------------------------------------------------------------

TEST_F(LegacyShipHealth, TargetPointsFallInTheTargetBoxNearTheAimAndFaceTheNearestSide)
{
    Ship* s = ship();
    vector3 point, normal;
    s->getTargetOnEnt(vector3(50.0f, 0.0f, 0.0f), point, normal, 0.0f);
    EXPECT_EQ(point, vector3::zero);  // useTargetRandom off
    EXPECT_EQ(normal, vector3(0.0f, 1.0f, 0.0f));

    m_type->useTargetRandom = true;
    m_type->targetRandomPointXMin = -1.0f;
    m_type->targetRandomPointXMax = 1.0f;
    m_type->targetRandomPointYMin = -0.5f;
    m_type->targetRandomPointYMax = 0.5f;
    m_type->targetRandomPointZMin = -1.0f;
    m_type->targetRandomPointZMax = 1.0f;
    // No model: the box has no extent, every axis reads as its centre; the point is the centre.
    struct Case {
        const char* name;
        float tolerance;
        float spread;
    };
    const Case cases[] = {{"tolerance 0 means 0.2", 0.0f, 0.2f}, {"tolerance 0.4", 0.4f, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> d = nextDraws(3);
        s->getTargetOnEnt(vector3(500.0f, 0.0f, 0.0f), point, normal, c.tolerance);
        EXPECT_EQ(point, vector3::zero);
        // The drawn values lie within the spread of the centre (0) on each axis; the nearest face:
        const float drawn[3] = {-c.spread + d[0] * 2.0f * c.spread, -c.spread + d[1] * 2.0f * c.spread,
                                -c.spread + d[2] * 2.0f * c.spread};
        const float edges[6] = {-1.0f, 1.0f, -0.5f, 0.5f, -1.0f, 1.0f};
        int face = 0;
        for (int i = 1; i < 6; ++i) {
            if (std::fabs(drawn[i / 2] - edges[i]) < std::fabs(drawn[face / 2] - edges[face]))
                face = i;
        }
        vector3 expected = vector3::zero;
        (&expected.x)[face / 2] = face % 2 == 0 ? -1.0f : 1.0f;
        EXPECT_EQ(normal, expected);
    }
}

// ---- Avoidance ----------------------------------------------------------------------------------

TEST_F(LegacyShipHealth, AvoidanceStepsInOrder)
{
    // Avoidance ranks: Small 1, Big 5; the frigate finds its way round anything below Big.
    FamilyList& families = FamilyListMgr::instance()->avoidanceFamily;
    families.AddFamily("Small").numParam = 1;
    families.AddFamily("Big").numParam = 5;
    m_type->AvoidanceFamily = 0;
    m_type->MinimalFamilyToFindPathAround = 1;
    m_definitions.ship("Gunboat");
    auto* gunboat = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Gunboat", false));
    ASSERT_NE(gunboat, nullptr);
    gunboat->AvoidanceFamily = 0;
    Ship* me = ship(vector3::zero, vector3(5.0f, 0.0f, 0.0f));
    auto* other = SimKit::file(new Ship("Gunboat", m_world.u().getPlayer(1)), vector3(50.0f, 0.0f, 0.0f));
    Ship* lead = ship(vector3(20.0f, 0.0f, 0.0f));
    Squadron* mine = squadron(me, 1);
    Squadron* theirs = squadron(other, 2);
    auto* formation = new Formation(lead);
    mine->addFormation(formation);
    me->setFormation(formation);
    // The formation's body stands where it is put, whatever its ships do.
    formation->setTransform(vector3(20.0f, 0.0f, 0.0f), matrix3::ident);
    // Near its formation (e = 400), moving, the other ranked below the frigate's minimal family.
    ASSERT_TRUE(me->needsToAvoid(other));

    // 1. Frozen: the other always, this one never.
    other->setFrozen(true);
    EXPECT_TRUE(me->needsToAvoid(other));
    me->setFrozen(true);
    EXPECT_FALSE(me->needsToAvoid(other));
    me->setFrozen(false);
    other->setFrozen(false);

    // 2. No squadron; a ship of the own squadron.
    me->setSquadron(nullptr);
    EXPECT_FALSE(me->needsToAvoid(other));
    me->setSquadron(mine);
    other->setSquadron(mine);
    EXPECT_FALSE(me->needsToAvoid(other));
    other->setSquadron(theirs);

    // 3. Both at rest near the formation; at rest far from it, step 8 decides.
    me->setVelocity(vector3::zero);
    EXPECT_FALSE(me->needsToAvoid(other));
    lead->setTransform(vector3(200.0f, 0.0f, 0.0f), matrix3::ident);
    EXPECT_FALSE(me->needsToAvoid(other)) << "the formation's body counts, not its lead ship";
    formation->setTransform(vector3(200.0f, 0.0f, 0.0f), matrix3::ident);
    EXPECT_TRUE(me->needsToAvoid(other));
    formation->setTransform(vector3(20.0f, 0.0f, 0.0f), matrix3::ident);
    lead->setTransform(vector3(20.0f, 0.0f, 0.0f), matrix3::ident);
    me->setVelocity(vector3(5.0f, 0.0f, 0.0f));

    // 4. The squadron not to avoid.
    mine->m_squadNotToAvoid = theirs;
    EXPECT_FALSE(me->needsToAvoid(other));
    mine->m_squadNotToAvoid = nullptr;

    // 5. The commands: one without avoidance, one naming the other, the other's naming this ship.
    auto* active = new Command(LCOMMAND_Move);
    mine->setActiveCommand(active);
    active->setUseAvoidance(false);
    EXPECT_FALSE(me->needsToAvoid(other));
    active->setUseAvoidance(true);
    EXPECT_TRUE(me->needsToAvoid(other));
    active->setEntToNotAvoid(other->getEntID());
    EXPECT_FALSE(me->needsToAvoid(other));
    active->setEntToNotAvoid(EntID());
    auto* inactive = new Command(LCOMMAND_Attack);
    mine->setInactiveCommand(inactive);
    inactive->setEntToNotAvoid(other->getEntID());
    EXPECT_FALSE(me->needsToAvoid(other));
    inactive->setEntToNotAvoid(EntID());
    auto* theirCommand = new Command(LCOMMAND_Dock);
    theirs->setActiveCommand(theirCommand);
    theirCommand->setEntToNotAvoid(me->getEntID());
    EXPECT_FALSE(me->needsToAvoid(other));
    theirCommand->setEntToNotAvoid(EntID());
    EXPECT_TRUE(me->needsToAvoid(other));

    // 8. A higher rank never gives way; the same rank at or above the minimal one only far from
    // the formation or once it has reached its goals (here it flies to a far point).
    FormationTargetInfo away;
    DynamicPoint point;
    point.UseVector(vector3(5000.0f, 0.0f, 0.0f));
    away.setDynamicPoint(point);
    formation->flyTo(away);
    ASSERT_FALSE(formation->finishedMovementGoals());
    m_type->AvoidanceFamily = 1;
    EXPECT_FALSE(me->needsToAvoid(other));
    gunboat->AvoidanceFamily = 1;
    EXPECT_FALSE(me->needsToAvoid(other));
    formation->setTransform(vector3(200.0f, 0.0f, 0.0f), matrix3::ident);
    EXPECT_TRUE(me->needsToAvoid(other));
    // Near the formation again: once it has stopped (its place its goal) it has reached its goals.
    formation->setTransform(vector3(20.0f, 0.0f, 0.0f), matrix3::ident);
    EXPECT_FALSE(me->needsToAvoid(other));
    formation->stop();
    ASSERT_TRUE(formation->finishedMovementGoals());
    EXPECT_TRUE(me->needsToAvoid(other));
    FamilyListMgr::release();
}

}  // namespace
}  // namespace legacy_ship_health
