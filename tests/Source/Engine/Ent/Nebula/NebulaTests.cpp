// Nebulae on a stepped clock: radiation damage and the type's modifiers on the squadrons inside
// (also with a damage multiplier of 0), the fade that halves strength half-way and deletes the
// group a tick after its end, the tendril definitions by length and by use count, the definitions
// file read as the game reads it (lines cut at 1020 characters, a missing file: no tendrils), and
// saving with and without a tendril's "TEND" block.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/GameObj.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "tests/Source/Engine/Ent/EnvironmentTestKit.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"

using EnvironmentKit::NebulaType;
using EnvironmentKit::SpawnNebula;
using SimKit::World;

namespace {

constexpr float kTick = 0.05f;

// The kit's ships take `rate` health a second in nebulae.
void NebulaRate(float rate)
{
    static_cast<ShipStatic*>(SimKit::kitStaticGet(EntType::Ship, "kit_ship"))->nebulaDamageTime = rate;
}

// A ship of player 0 of that kind.
SimKit::KitShip* Sensitive(const vector3& at, float rate)
{
    SimKit::KitShip* ship = SimKit::spawnShip(0, at);
    NebulaRate(rate);
    ship->setCurrentHealth(100000.0f);
    return ship;
}

// The tendrils asked of the view: effect, link, scale, length.
struct TendrilMade {
    std::string effect;
    std::string link;
    float scale;
    float length;
};
std::vector<TendrilMade>& Tendrils()
{
    static std::vector<TendrilMade> made;
    return made;
}

class TendrilsHeard {
public:
    TendrilsHeard()
    {
        m_saved = SimHooks::effects().tendril;
        Tendrils().clear();
        SimHooks::effects().tendril = [](Ent*, Ent*, const char* effect, const char* link, float scale,
                                              float length, float, uint32_t* handles) {
            Tendrils().push_back({effect, link, scale, length});
            handles[0] = handles[1] = 0;
        };
    }
    ~TendrilsHeard() { SimHooks::effects().tendril = m_saved; }

private:
    decltype(SimHooks::effects().tendril) m_saved;
};

}  // namespace

TEST(NebulaTest, AFadeOfTenSecondsHalvesStrengthAtFiveAndDeletesTheGroupATickAfterTen)
{
    World world;
    EnvironmentKit::Tuning tuning;
    NebulaType("kit_fog", 1.0f);
    Nebula* a = SpawnNebula("veil", "kit_fog", vector3(0, 0, 0));
    Nebula* b = SpawnNebula("veil", "kit_fog", vector3(3000, 0, 0));
    ASSERT_NE(a, nullptr);
    SimKit::KitShip* ship = Sensitive(vector3::zero, 40.0f);
    NebulaGroupManager* manager = NebulaGroupManager::instance();
    NebulaGroup* group = manager->findGroup("veil");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group, a->getGroup());
    // Full strength: 40 a second for one tick.
    a->doCollision(ship);
    float health = ship->getCurrentHealth();
    manager->update(kTick);
    EXPECT_FLOAT_EQ(health - ship->getCurrentHealth(), 40.0f * kTick);
    group->fadeNebula(10.0f);
    struct Step {
        int ticks;  // updates since the fade began
        float fading;
        float damageFactor;  // of the last update: the fade before its clock moved on
    };
    const Step steps[] = {{100, 0.5f, 0.505f}, {199, 0.005f, 0.01f}};
    int stepped = 0;
    for (const Step& step : steps) {
        for (; stepped < step.ticks - 1; ++stepped) {
            a->doCollision(ship);
            manager->update(kTick);
        }
        a->doCollision(ship);
        health = ship->getCurrentHealth();
        manager->update(kTick);
        ++stepped;
        SCOPED_TRACE(step.ticks);
        EXPECT_NEAR(a->getFading(), step.fading, 1e-4f);
        EXPECT_NEAR(b->getFading(), step.fading, 1e-4f);
        EXPECT_NEAR(health - ship->getCurrentHealth(), 40.0f * kTick * step.damageFactor, 1e-3f);
        EXPECT_FALSE(a->isDead());
        EXPECT_EQ(manager->findGroup("veil"), group);
    }
    // 10 s and a tick past the fade's start: dead, forgotten, the group deleted.
    manager->update(kTick);
    manager->update(kTick);
    EXPECT_TRUE(a->isDead());
    EXPECT_TRUE(b->isDead());
    EXPECT_EQ(a->getGroup(), nullptr);
    EXPECT_EQ(manager->findGroup("veil"), nullptr);
}

TEST(NebulaTest, DamageMultiplierZeroStillHidesAndModifiesButNeverIrradiates)
{
    for (float multiplier : {0.0f, 2.0f}) {
        World world;
        EnvironmentKit::Tuning tuning;
        EnvironmentKit::CloudEventsHeard events;
        NebulaStatic* type = NebulaType(multiplier == 0.0f ? "kit_calm" : "kit_hot", multiplier);
        type->modifierApplier.clear();
        type->modifierApplier.addEffect(new ModifierMultiplier(SPEED, THISSHIPONLY, AR_NONE, 0.5f, 0.5f, 0.0f));
        ASSERT_NE(SpawnNebula("veil", type->name.c_str(), vector3::zero), nullptr);
        SimKit::KitShip* ship = Sensitive(vector3::zero, 40.0f);
        // Inside from the first tick's collisions; the modifiers reach it on its refresh ticks.
        for (int tick = 0; tick < 30; ++tick)
            world.tick();
        SCOPED_TRACE(multiplier);
        EXPECT_TRUE(ship->isSensorsHidden());
        EXPECT_FLOAT_EQ(ship->getMultiplier(SPEED), 0.5f) << "the type's modifier";
        const float health = ship->getCurrentHealth();
        world.tick();
        EXPECT_NEAR(health - ship->getCurrentHealth(), 40.0f * kTick * multiplier, 1e-3f);
        size_t radiation = 0;
        for (const auto& heard : events.heard)
            radiation += heard.code == 1 ? 1 : 0;
        EXPECT_EQ(radiation != 0, multiplier != 0.0f) << "in radiation only where there is damage";
    }
}

TEST(NebulaTendrilTest, DefinitionsByLengthAndAlternationByUseCount)
{
    struct Case {
        const char* file;
        float length;
        const char* chosen;  // null: no tendril
        float scale;
    };
    const Case cases[] = {
        // Within a definition: its scale interpolated along its range.
        {"+A\n-mindist = 0\n-maxdist = 400\n-minscale = 1\n-maxscale = 3\n", 100.0f, "A", 1.5f},
        // Longer than A, shorter than B: B's smallest scale.
        {"+A\n-maxdist = 400\n-maxscale = 2\n+B\n-mindist = 600\n-maxdist = 900\n-minscale = 5\n", 500.0f, "B", 5.0f},
        // Longer than both: the one reaching furthest gives its largest scale.
        {"+A\n-maxdist = 400\n-maxscale = 2\n+C\n-maxdist = 300\n-maxscale = 7\n", 500.0f, "A", 2.0f},
        // Another nebula type's definition does not count; a one-character filter does.
        {"@other_fog\n+A\n-maxdist = 900\n@*\n+B\n-maxdist = 900\n", 500.0f, "B", 1.0f},
        // Keys without regard to case; lines before the first definition and unknown keys ignored.
        {"-maxdist = 50\n&lost\n+A\n  -MaxDist = 900\n-colour = 4\n&A_link\n", 450.0f, "A", 1.0f},
        {"", 100.0f, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        std::vector<TendrilDefinition> definitions = parseTendrilDefinitions(c.file);
        float scale = 0.0f;
        const TendrilDefinition* chosen = chooseTendrilDefinition(definitions, "kit_fog", c.length, scale);
        SCOPED_TRACE(c.file);
        ASSERT_EQ(chosen != nullptr, c.chosen != nullptr);
        if (chosen == nullptr)
            continue;
        EXPECT_EQ(chosen->effect, c.chosen);
        EXPECT_FLOAT_EQ(scale, c.scale);
    }
    std::vector<TendrilDefinition> linked = parseTendrilDefinitions("-maxdist = 50\n&lost\n+A\n&A_link\n");
    ASSERT_EQ(linked.size(), 1u);
    EXPECT_EQ(linked[0].link, "A_link");

    // Two matching definitions: used in turn by their use counts, the first on ties.
    std::vector<TendrilDefinition> two = parseTendrilDefinitions("+A\n-maxdist = 900\n+B\n-maxdist = 900\n");
    std::string order;
    for (int i = 0; i < 4; ++i) {
        float scale = 0.0f;
        order += chooseTendrilDefinition(two, "kit_fog", 500.0f, scale)->effect;
    }
    EXPECT_EQ(order, "ABAB");

    // A line is read up to 1020 characters.
    const std::string longName(1100, 'x');
    std::vector<TendrilDefinition> cut = parseTendrilDefinitions("   +" + longName + "\n");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].effect.size(), 1019u);
}

TEST(NebulaTendrilTest, ALevelsChainMakesTendrilsFromTheFileAndAMissingFileMakesNone)
{
    for (bool withFile : {true, false}) {
        World world;
        EnvironmentKit::Tuning tuning;
        TendrilsHeard heard;
        StaticDataTest::DataFolder data;
        if (withFile)
            data.Write("ART/FX/TENDRIL/TENDRILS.DEF", "+wisp\n&wisp_link\n-maxdist = 5000\n-maxscale = 2\n");
        NebulaType("kit_fog");
        Nebula* a = SpawnNebula("veil", "kit_fog", vector3(0, 0, 0));
        Nebula* b = SpawnNebula("veil", "kit_fog", vector3(2500, 0, 0));
        Nebula* c = SpawnNebula("veil", "kit_fog", vector3(2500, 0, 2500));
        // The loader's chain: each point's nearest nebula, when within 10 (squared below 100).
        float squared = 0.0f;
        EXPECT_EQ(NebulaGroupManager::instance()->findNearest(vector3(2503, 0, 4), squared), b);
        EXPECT_FLOAT_EQ(squared, 25.0f);
        a->setTendrilNext(b);
        b->setTendrilNext(c);
        EXPECT_EQ(b->getTendrilPrevious(), a);
        for (Nebula* n : {a, b, c})
            n->update(kTick);
        SCOPED_TRACE(withFile);
        EXPECT_EQ(a->getTendrilLength(), 2500.0f);
        EXPECT_EQ(c->getTendrilLength(), -2.0f) << "no next: no tendril";
        if (withFile) {
            ASSERT_EQ(Tendrils().size(), 2u);
            EXPECT_EQ(Tendrils()[0].effect, "wisp");
            EXPECT_EQ(Tendrils()[0].link, "wisp_link");
            EXPECT_FLOAT_EQ(Tendrils()[0].scale, 1.0f + 1.0f * 2500.0f / 5000.0f);
        } else {
            EXPECT_TRUE(Tendrils().empty());
            EXPECT_TRUE(Nebula::tendrilDefinitionsLoaded()) << "not tried again while nebulae live";
        }
        // Relinking ends the old tendril; the next nebula loses its previous link.
        a->setTendrilNext(c);
        EXPECT_EQ(b->getTendrilPrevious(), nullptr);
    }
    EXPECT_FALSE(Nebula::tendrilDefinitionsLoaded()) << "freed with the last nebula";
}

TEST(NebulaSaveTest, AFadingGroupAndATendrilSaveRestoreAndSaveAgainAndPlayOnAlike)
{
    uint32_t ids[3] = {0, 0, 0};
    EnvironmentKit::SaveLoadAndSaveAgain(
        [] {
            NebulaType("kit_fog");
            NebulaRate(30.0f);
        },
        [&](SimKit::GameApp& app) {
            Nebula* a = SpawnNebula("veil", "kit_fog", vector3(0, 0, 0), 400.0f);
            Nebula* b = SpawnNebula("veil", "kit_fog", vector3(600, 0, 0), 400.0f);
            Nebula* c = SpawnNebula("mist", "kit_fog", vector3(0, 0, 3000), 400.0f);
            a->setTendrilNext(b);
            Sensitive(vector3(0, 0, 0), 30.0f)->getSquadron()->m_sleeping = false;
            NebulaGroupManager::instance()->findGroup("veil")->fadeNebula(10.0f);
            app.frame(5);
            ids[0] = a->getID();
            ids[1] = b->getID();
            ids[2] = c->getID();
        },
        [&] {
            auto* a = dynamic_cast<Nebula*>(EntID(ids[0]).getEntPtr());
            auto* b = dynamic_cast<Nebula*>(EntID(ids[1]).getEntPtr());
            auto* c = dynamic_cast<Nebula*>(EntID(ids[2]).getEntPtr());
            ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
            EXPECT_EQ(a->getTendrilNext(), b) << "the TEND block";
            EXPECT_EQ(b->getTendrilNext(), nullptr) << "no TEND block: nothing more read";
            EXPECT_EQ(c->getTendrilNext(), nullptr);
            NebulaGroup* veil = NebulaGroupManager::instance()->findGroup("veil");
            ASSERT_NE(veil, nullptr);
            EXPECT_TRUE(veil->isFading());
            EXPECT_EQ(a->getGroup(), veil);
        });
}
