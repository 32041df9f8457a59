// Dust clouds on a stepped clock: the charge lost per tick, the charged level and its colour, the
// jump of the charge to a neighbour, the lightning intervals from the objects' stream and the
// effects from a display-only one, ships hidden and damaged inside, the cloud events by local
// player, the groups' one-second record, and saving.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "tests/Source/Engine/Ent/EnvironmentTestKit.h"

using EnvironmentKit::DustType;
using EnvironmentKit::SpawnDust;
using SimKit::World;

namespace {

// Drives dust clouds mostly by hand, calling update, charge and doCollision directly so that each
// step has a known length and result. A test brings up a world and a tuning, registers a cloud
// type, spawns clouds of it and reads back charge, timers, groups and what was heard. Lightning is
// observed by replacing the display hook with one that records names. The local player index is a
// setting shared between tests, so a test that changes it puts it back to -1. The save tests hand
// their set-up and checks to a common helper as callbacks.
constexpr float kTick = 0.05f;

// Every lightning effect asked for, by name.
std::vector<std::string>& Lightnings()
{
    // Kept in a static because the hook is a plain function pointer and can't carry a list of its
    // own.
    static std::vector<std::string> names;
    return names;
}

// The view's lightning hook, recording, for the test's life.
class LightningHeard {
public:
    // Keeps the present hook before replacing it, so that the destructor can put it back, and
    // clears names left by an earlier use. The object must therefore live as long as the clouds
    // that are being observed.
    LightningHeard()
    {
        m_saved = SimHooks::effects().lightning;
        Lightnings().clear();
        SimHooks::effects().lightning = [](const char* name, const vector3&, const vector3&) {
            Lightnings().push_back(name);
        };
    }
    ~LightningHeard() { SimHooks::effects().lightning = m_saved; }

private:
    void (*m_saved)(const char*, const vector3&, const vector3&);
};

// Compares the five parameters bit for bit. Equal parameters are taken to mean that both streams
// stand at the same point of their sequence, which is what the counting of draws below relies on.
bool SameState(const RandomStream& a, const RandomStream& b)
{
    uint32_t x[5], y[5];
    a.parametersGet(&x[0], &x[1], &x[2], &x[3], &x[4]);
    b.parametersGet(&y[0], &y[1], &y[2], &y[3], &y[4]);
    return std::memcmp(x, y, sizeof x) == 0;
}

}  // namespace

TEST(DustCloudTest, TheChargeFallsByAFixedAmountPerTickWhateverTheTickLength)
{
    World world;
    EnvironmentKit::Tuning tuning;
    DustType("kit_dust");
    // The lengths differ by a factor of 40, so a loss scaled by time would miss the expected
    // values at once.
    for (float dt : {0.05f, 0.1f, 0.5f, 2.0f}) {
        DustCloud* cloud = SpawnDust(nullptr, "kit_dust", vector3(0, 0, 0));
        ASSERT_NE(cloud, nullptr);
        cloud->charge(1.0f);
        for (int tick = 1; tick <= 4; ++tick) {
            cloud->update(dt);
            // A full charge of 1 goes 0.8, 0.6, 0.4, 0.2, whatever dt is.
            EXPECT_NEAR(cloud->getCurrentCharge(), 1.0f - 0.2f * static_cast<float>(tick), 1e-6f) << dt;
        }
        cloud->update(dt);
        // Five subtractions of 0.2 need not end at exactly 0 in floating point, so a tiny rest is
        // allowed here; the sixth update has to bring it to exactly 0.
        EXPECT_LE(cloud->getCurrentCharge(), 1e-6f) << "gone after five ticks of " << dt;
        cloud->update(dt);
        EXPECT_EQ(cloud->getCurrentCharge(), 0.0f) << "never below 0";
        // The next pass spawns at the same place in the same world, and a live neighbour there
        // could take part in its charge.
        cloud->kill();
    }
}

TEST(DustCloudTest, TheChargedLevelTheFactorAndTheColour)
{
    World world;
    EnvironmentKit::Tuning tuning;
    // Charged is pure red and the cloud's own colour below is pure green, so after blending red
    // reads as the factor and green as 1 minus the factor. The alphas differ too, 1 against 0.5,
    // to show which one is kept.
    const float charged[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(tuning.dust().chargedColour, charged, sizeof charged);
    DustType("kit_dust");
    DustType("kit_inert", false);
    // The factor is the charge divided by the charged level and capped at 1: 0.05 / 0.1 gives 0.5,
    // and 0.4 / 0.1 gives 4, cut to 1. At exactly 0.1 the factor is already 1 while the cloud does
    // not yet count as charged, because that test is a strict one.
    struct Case {
        const char* type;
        float charge;
        bool isCharged;
        float factor;
    };
    // maxCharge 1, chargedPercentage 0.1: charged above 0.1.
    const Case cases[] = {
        {"kit_dust", 0.0f, false, 0.0f},  {"kit_dust", 0.05f, false, 0.5f}, {"kit_dust", 0.1f, false, 1.0f},
        {"kit_dust", 0.4f, true, 1.0f},   {"kit_inert", 0.4f, false, 0.0f},
    };
    for (const Case& c : cases) {
        DustCloud* cloud = SpawnDust(nullptr, c.type, vector3::zero);
        ASSERT_NE(cloud, nullptr);
        cloud->setColour(vector4(0.0f, 1.0f, 0.0f, 0.5f));
        cloud->charge(c.charge);
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.charge));
        EXPECT_EQ(cloud->isCharged(), c.isCharged);
        EXPECT_NEAR(cloud->getChargedFactor(), c.factor, 1e-6f);
        const vector4 colour = cloud->getColour();
        EXPECT_NEAR(colour.x, c.factor, 1e-6f);
        EXPECT_NEAR(colour.y, 1.0f - c.factor, 1e-6f);
        EXPECT_EQ(colour.w, 0.5f) << "its own alpha";
        cloud->kill();
    }
    // A type that cannot be charged ignores the weapons.
    DustCloud* inert = SpawnDust(nullptr, "kit_inert", vector3::zero);
    // Fifty times the limit, so that even a small share getting through would show.
    inert->charge(50.0f);
    EXPECT_EQ(inert->getCurrentCharge(), 0.0f);
}

TEST(DustCloudTest, AChargedLevelOfZeroIsFatalAndDividesNothing)
{
    World world;
    EnvironmentKit::Tuning tuning;
    DustType("kit_dust");
    DustCloud* cloud = SpawnDust(nullptr, "kit_dust", vector3::zero);
    // Set after the spawn, so that the cloud itself is made with a usable tuning and only the
    // factor meets the zero.
    tuning.dust().chargedPercentage = 0.0f;
    // With a charge above 0 an unguarded division would give infinity, which the cap would turn
    // into a factor of 1. The expected 0 shows that the zero is caught first.
    cloud->setCurrentCharge(0.5f);
    QvTest::FatalReportsExpected expected;
    SimKit::Diagnostics diagnostics;
    EXPECT_EQ(cloud->getChargedFactor(), 0.0f);
    EXPECT_EQ(diagnostics.fatalCount(), 1u);
    EXPECT_TRUE(diagnostics.contains(
        "Either maxCharge or chargedPercentage in the dustcloud part of tuning.lua is zero. It shouldn't be!"));
}

TEST(DustCloudTest, TheJumpPrefersTheLargerDifferencePerDistance)
{
    EnvironmentKit::Tuning tuning;
    // Raised far above the charges used here, so that no cloud is overcharged and the explicit
    // call below is the one cause of a jump.
    tuning.setMaxCharge(1000.0f);
    struct Case {
        float minimum;
        int chosen;  // 0 A, 1 B, -1 none
    };
    // A: difference 50 at 10 (5 a unit); B: difference 80 at 20 (4 a unit).
    const Case cases[] = {{0.0f, 0}, {60.0f, 1}, {90.0f, -1}};
    // With no minimum A wins by 5 a unit to 4. A minimum of 60 rules out A's difference of 50 and
    // leaves B with 80; a minimum of 90 rules out both.
    for (const Case& c : cases) {
        // A jump changes the charges of two clouds, so each case starts in a new world.
        World world;
        LightningHeard lightning;
        DustCloudStatic* type = DustType("kit_dust");
        type->lightningEffectName = "kit_bolt";
        DustCloud* source = SpawnDust(nullptr, "kit_dust", vector3(0, 0, 0), 100.0f);
        DustCloud* a = SpawnDust(nullptr, "kit_dust", vector3(10, 0, 0), 100.0f);
        DustCloud* b = SpawnDust(nullptr, "kit_dust", vector3(0, 0, -20), 100.0f);
        source->setCurrentCharge(100.0f);
        a->setCurrentCharge(50.0f);
        b->setCurrentCharge(20.0f);
        SCOPED_TRACE(c.minimum);
        EXPECT_EQ(source->jumpToNeighbours(c.minimum, true), c.chosen >= 0);
        DustCloud* chosen = c.chosen == 0 ? a : (c.chosen == 1 ? b : nullptr);
        const float before[2] = {50.0f, 20.0f};
        for (int i = 0; i < 2; ++i) {
            DustCloud* other = i == 0 ? a : b;
            if (other == chosen) {
                // Source and target share their charges evenly: A ends at (100 + 50) / 2 = 75, or
                // B at (100 + 20) / 2 = 60. The source ends at the same value.
                EXPECT_EQ(other->getCurrentCharge(), (100.0f + before[i]) * 0.5f);
                EXPECT_TRUE(other->isHitByLightning());
            } else {
                EXPECT_EQ(other->getCurrentCharge(), before[i]);
                EXPECT_FALSE(other->isHitByLightning());
            }
        }
        EXPECT_EQ(source->getCurrentCharge(), chosen != nullptr ? chosen->getCurrentCharge() : 100.0f);
        // One jump asks for one effect, and a check that finds no target asks for none.
        EXPECT_EQ(Lightnings(), chosen != nullptr ? std::vector<std::string>{"kit_bolt"} : std::vector<std::string>{});
        // Holds for the third case as well, where the check ran but nothing jumped.
        EXPECT_EQ(source->getEmissiveFactor(), 1.0f) << "a jump check glows";
    }
}

TEST(DustCloudTest, AnOverchargedCloudJumpsAtItsNextCheckAndTheHitCloudPassesItOn)
{
    World world;
    EnvironmentKit::Tuning tuning;
    DustType("kit_dust");
    DustCloud* source = SpawnDust(nullptr, "kit_dust", vector3(0, 0, 0), 100.0f);
    DustCloud* next = SpawnDust(nullptr, "kit_dust", vector3(50, 0, 0), 100.0f);
    // Pushed above the limit between ticks: after this tick's loss still above it.
    source->charge(2.0f);
    // The loss comes first: 2.0 falls to 1.8, still above the limit of 1, so the jump happens
    // within this same update.
    source->update(kTick);
    EXPECT_FLOAT_EQ(next->getCurrentCharge(), 0.9f) << "(1.8 + 0) / 2";
    EXPECT_FLOAT_EQ(source->getCurrentCharge(), 0.9f);
    EXPECT_TRUE(next->isHitByLightning());
    EXPECT_EQ(source->getLightningTimer(), 0.0f) << "a jump clears the timer";
    // The hit cloud passes on only a difference above 100: nothing here; its timer is drawn anew.
    next->update(kTick);
    // The mark of having been hit lasts until the cloud's own next update.
    EXPECT_FALSE(next->isHitByLightning());
    EXPECT_EQ(next->getLightningTimer(), 2.0f);
    // Just the tick's loss, 0.9 - 0.2. Had the charge jumped back to the source at 0.9, both would
    // stand at 0.8.
    EXPECT_FLOAT_EQ(next->getCurrentCharge(), 0.7f);
}

TEST(DustCloudTest, IntervalsComeFromTheObjectsStreamAndVisualsFromADisplayOne)
{
    EnvironmentKit::Tuning tuning;
    // Lower and upper bounds differ, so that the intervals really depend on the draws; with equal
    // bounds a wrong stream could go unnoticed.
    tuning.dust().timeBetweenLightningMin = 1.0f;
    tuning.dust().timeBetweenLightningMax = 3.0f;
    tuning.dust().timeBetweenChargedLightningMin = 0.1f;
    tuning.dust().timeBetweenChargedLightningMax = 0.3f;
    // The same cloud played twice with other seeds for the display streams.
    std::vector<float> timers[2];
    std::vector<float> charges[2];
    uint32_t objectDraws[2] = {0, 0};
    size_t effects[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        World world;
        LightningHeard lightning;
        DustCloudStatic* type = DustType("kit_dust");
        type->chargedLightningEffectName = "kit_spark";
        // Streams from 12 up get other seeds in each run, for example 12 and 1012 for stream 12.
        // Stream 7, which supplies the lightning intervals, keeps the state the world gave it.
        for (int stream = 12; stream < GameRandomStreams::kStreamCount; ++stream)
            randomStreams->stream(stream).seedSet(static_cast<uint32_t>(1000 * run + stream));
        DustCloud* cloud = SpawnDust(nullptr, "kit_dust", vector3::zero, 100.0f);
        // A copy, not a reference: it holds the state before the first update for the count below.
        const RandomStream before = randomStreams->stream(7);
        for (int tick = 0; tick < 80; ++tick) {
            // Each 0.5 is gone before the next one: the updates leave about 0.3, 0.1, 0 and 0. The
            // cloud thus goes in and out of the charged state but never rises above the limit.
            if (tick % 4 == 0)
                cloud->charge(0.5f);
            cloud->update(kTick);
            timers[run].push_back(cloud->getLightningTimer());
            charges[run].push_back(cloud->getCurrentCharge());
        }
        // Counts the draws by stepping a copy of the old state until it matches the stream as it
        // is now. The cap of 1000 ends the walk if the states never meet.
        RandomStream walk = before;
        while (objectDraws[run] < 1000 && !SameState(walk, randomStreams->stream(7))) {
            walk.hashRandom();
            ++objectDraws[run];
        }
        effects[run] = Lightnings().size();
        for (float timer : timers[run]) {
            EXPECT_GE(timer, 0.0f);
            EXPECT_LE(timer, 3.0f);
        }
    }
    // Compared exactly and tick by tick: a single draw taken from a display stream would shift the
    // timers of one run against the other.
    EXPECT_EQ(timers[0], timers[1]) << "the display seeds change no interval";
    EXPECT_EQ(charges[0], charges[1]);
    EXPECT_EQ(objectDraws[0], objectDraws[1]);
    // 4 s at intervals of 1 to 3 s: a draw at the first tick and one at every expiry.
    EXPECT_GE(objectDraws[0], 2u);
    // Intervals near 3 s give draws at about 0 and 3 s, which is the lower bound of 2; intervals
    // near 1 s give them at about 0, 1, 2, 3 and 4 s, the upper bound of 5.
    EXPECT_LE(objectDraws[0], 5u);
    // Charged lightning every 0.1 to 0.3 s while charged.
    EXPECT_GE(effects[0], 6u);
}

TEST(DustCloudTest, ShipsInsideAreHiddenDamagedOncePerPeriodAndHeardByTheLocalPlayer)
{
    World world;
    EnvironmentKit::Tuning tuning;
    EnvironmentKit::CloudEventsHeard events;
    GameSettings::Instance()->setLocalPlayerIndex(0);
    DustType("kit_dust", true, 2.0f);
    DustCloud* cloud = SpawnDust("haze", "kit_dust", vector3::zero);
    DustCloud* other = SpawnDust("haze", "kit_dust", vector3(10, 0, 0));
    // Both clouds were given the name haze and so share a group, which the checks on touching
    // either cloud depend on.
    ASSERT_EQ(cloud->getGroup(), other->getGroup()) << "one record for the group";
    SimKit::KitShip* ours = SimKit::spawnShip(0, vector3::zero);
    SimKit::KitShip* theirs = SimKit::spawnShip(1, vector3(300, 0, 0));
    SimKit::KitShip* stranger = SimKit::spawnShip(1, vector3(-300, 0, 0));
    // The ship hands out its type as const; the test writes through that to set the damage rate
    // used in the sums below.
    auto* type = const_cast<ShipStatic*>(ours->getShipStatic());
    type->dustCloudDamageTime = 200.0f;
    EnvironmentKit::Enemies();
    // Event 3 depends on this: their ship has to count as under attack from ours before the cloud
    // touches it. The stranger has no attacker and so stays unheard.
    theirs->addAttacker(ours);
    ASSERT_TRUE(theirs->isBeingAttacked());

    // Uncharged: ours is heard entering (2), theirs is heard by our attacker (3), the stranger by
    // nobody; nobody is damaged; all are hidden and inside.
    const float health = ours->getCurrentHealth();
    for (Ship* ship : {static_cast<Ship*>(ours), static_cast<Ship*>(theirs), static_cast<Ship*>(stranger)})
        cloud->doCollision(ship);
    using Heard = EnvironmentKit::CloudEventsHeard::Heard;
    // A pair is the event number and the local player it was heard by. The order is that of the
    // touches.
    EXPECT_EQ(events.heard, (std::vector<Heard>{{2, 0}, {3, 0}}));
    for (Ship* ship : {static_cast<Ship*>(ours), static_cast<Ship*>(theirs), static_cast<Ship*>(stranger)}) {
        EXPECT_TRUE(ship->isSensorsHidden());
        EXPECT_EQ(cloud->getGroup()->squadronsInside().count(ship->getSquadron()->m_id), 1u);
    }
    EXPECT_EQ(ours->getCurrentHealth(), health);
    // Touched again while hidden: nothing more is heard.
    cloud->doCollision(ours);
    // The second cloud of the group touches a ship the first has already hidden, so entering
    // through another cloud is not a new entry.
    other->doCollision(theirs);
    EXPECT_EQ(events.heard.size(), 2u);

    // Charged: one hit per timer period whichever cloud touches, rate × tick × sensitivity × the
    // type's multiplier, heard by the owner (4).
    events.heard.clear();
    // Both clouds are charged, so that the second touch could do damage if the period were not
    // kept by the ship.
    cloud->setCurrentCharge(1.0f);
    other->setCurrentCharge(1.0f);
    cloud->doCollision(ours);
    other->doCollision(ours);
    // 200 × 0.05 × 2 = 20, taken once although two clouds touched the ship.
    EXPECT_FLOAT_EQ(ours->getCurrentHealth(), health - 200.0f * 0.05f * 2.0f);
    EXPECT_TRUE(ours->isInChargedDustCloud());
    EXPECT_EQ(events.heard, (std::vector<Heard>{{4, 0}}));
    // Past the period (the clouds uncharged meanwhile) the next touch hits again.
    cloud->setCurrentCharge(0.0f);
    other->setCurrentCharge(0.0f);
    // 21 ticks of 0.05 s are 1.05 s, enough for the mark of the first hit to run out.
    for (int tick = 0; tick < 21; ++tick)
        world.tick();
    EXPECT_FALSE(ours->isInChargedDustCloud());
    // Read again, so that the second hit is measured by itself and not against the health at the
    // start.
    const float before = ours->getCurrentHealth();
    cloud->setCurrentCharge(1.0f);
    cloud->doCollision(ours);
    EXPECT_FLOAT_EQ(ours->getCurrentHealth(), before - 200.0f * 0.05f * 2.0f);
    GameSettings::Instance()->setLocalPlayerIndex(-1);
}

TEST(DustCloudTest, TheLocalPlayerDecidesTheEventsAndNothingElse)
{
    // The same touches seen from each player: only the events differ.
    std::vector<EnvironmentKit::CloudEventsHeard::Heard> heard[2];
    bool hidden[2][2];
    // Everything but the local player index is built alike in both passes, in a new world each
    // time.
    for (int local = 0; local < 2; ++local) {
        World world;
        EnvironmentKit::Tuning tuning;
        EnvironmentKit::CloudEventsHeard events;
        GameSettings::Instance()->setLocalPlayerIndex(local);
        DustType("kit_dust");
        DustCloud* cloud = SpawnDust("haze", "kit_dust", vector3::zero);
        SimKit::KitShip* red = SimKit::spawnShip(0, vector3::zero);
        SimKit::KitShip* blue = SimKit::spawnShip(1, vector3(5, 0, 0));
        EnvironmentKit::Enemies();
        // The attack goes one way only: red attacks blue, and nothing attacks red.
        blue->addAttacker(red);
        ASSERT_TRUE(blue->isBeingAttacked());
        cloud->doCollision(red);
        cloud->doCollision(blue);
        heard[local] = events.heard;
        hidden[local][0] = red->isSensorsHidden();
        hidden[local][1] = blue->isSensorsHidden();
        GameSettings::Instance()->setLocalPlayerIndex(-1);
    }
    using Heard = EnvironmentKit::CloudEventsHeard::Heard;
    // Player 0 hears its own red ship enter, then blue, which red is attacking.
    EXPECT_EQ(heard[0], (std::vector<Heard>{{2, 0}, {3, 0}}));
    // Player 1 hears just its own blue ship. Red enters unheard because no ship of player 1 is
    // attacking it.
    EXPECT_EQ(heard[1], (std::vector<Heard>{{2, 1}}));
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(hidden[0][i] && hidden[1][i]);
}

TEST(DustCloudGroupTest, ASquadronCountsInsideForOneSecondAfterItsLastTouch)
{
    World world;
    EnvironmentKit::Tuning tuning;
    DustType("kit_dust");
    DustCloud* cloud = SpawnDust("haze", "kit_dust", vector3::zero);
    SimKit::KitShip* ship = SimKit::spawnShip(0, vector3::zero);
    SimKit::KitShip* sleeper = SimKit::spawnShip(0, vector3(5, 0, 0));
    SimKit::KitShip* away = SimKit::spawnShip(0, vector3(9000, 0, 0));
    // Put to sleep before the touch, to show that a sleeper is still entered in the group's
    // record.
    sleeper->getSquadron()->m_sleeping = true;
    DustCloudGroup* group = cloud->getGroup();
    cloud->doCollision(ship);
    cloud->doCollision(sleeper);
    struct Step {
        float dt;
        bool inside;
    };
    // 1 s after the touch: 0.25 + 0.5 leaves 0.25; another 0.25 takes it to 0, and it goes.
    const Step steps[] = {{0.25f, true}, {0.5f, true}, {0.25f, false}};
    for (const Step& step : steps) {
        // The manager is updated directly, without a world tick, so that the time passed is known.
        // The steps are exact in binary, so the last one brings the second to exactly 0.
        DustCloudGroupManager::instance()->update(step.dt);
        EXPECT_EQ(group->squadronsInside().count(ship->getSquadron()->m_id) != 0, step.inside) << step.dt;
    }
    // Both records have run out by now, so the squadrons have to touch the cloud again before the
    // queries.
    cloud->doCollision(ship);
    cloud->doCollision(sleeper);
    ENTGroup both("both");
    both.addSquadronToENTGroup(sleeper->getSquadron());
    EXPECT_FALSE(group->areAnySquadronsInside(both)) << "a sleeping squadron is not counted";
    both.addSquadronToENTGroup(ship->getSquadron());
    EXPECT_TRUE(group->areAnySquadronsInside(both));
    ENTGroup found("found");
    group->getSquadronsInside(found, 0);
    // Unlike areAnySquadronsInside, this query does include the sleeper, so the two can disagree
    // about the same squadron.
    EXPECT_EQ(found.getSquadrons().size(), 2u);
    ENTGroup none("none");
    // Player 1 has no squadron inside; the index filters by owner and the list stays empty.
    group->getSquadronsInside(none, 1);
    EXPECT_EQ(none.getSquadrons().size(), 0u);
    SquadronList outside;
    for (Ship* s : {static_cast<Ship*>(ship), static_cast<Ship*>(sleeper), static_cast<Ship*>(away)})
        outside.push_back(s->getSquadron());
    // Works on the caller's list and takes out those recorded as inside, the sleeper among them.
    // The one 9000 away is left.
    group->removeSquadronsInside(outside);
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside[0], away->getSquadron());
}

TEST(DustCloudGroupTest, CloudsOfOneNameShareAGroupThatTheManagerDeletesWithoutTheClouds)
{
    World world;
    EnvironmentKit::Tuning tuning;
    DustCloudGroupManager::startup();
    DustType("kit_dust");
    // Equal clouds at -100 and 100, so the centre of their extents falls on the origin.
    DustCloud* a = SpawnDust("haze", "kit_dust", vector3(-100, 0, 0), 50.0f);
    DustCloud* b = SpawnDust("haze", "kit_dust", vector3(100, 0, 0), 50.0f);
    DustCloud* c = SpawnDust("fog", "kit_dust", vector3(0, 900, 0), 50.0f);
    DustCloudGroupManager* manager = DustCloudGroupManager::instance();
    ASSERT_EQ(manager->groups().size(), 2u);
    EXPECT_EQ(manager->findGroup("haze"), a->getGroup());
    EXPECT_EQ(a->getGroup(), b->getGroup());
    EXPECT_NE(c->getGroup(), a->getGroup());
    // Looking up an unknown name answers null and makes no group.
    EXPECT_EQ(manager->findGroup("mist"), nullptr);
    EXPECT_EQ(a->getGroup()->clouds().count(), 2u);
    // Run once the clouds are placed, before the group's position is read.
    EXPECT_TRUE(DustCloudGroupManager::recomputeDustCloudGroups());
    EXPECT_EQ(a->getGroup()->getPosition(), vector3(0, 0, 0)) << "the centre of the clouds' extents";
    // The manager pointer taken above must not be used after this. The clouds' own links are
    // cleared, so getGroup answers null and does not point at a deleted group.
    DustCloudGroupManager::shutdown();
    EXPECT_EQ(a->getGroup(), nullptr);
    EXPECT_EQ(universe->getAwakeEntsOfType(EntType::DustCloud).count(), 3u) << "the clouds stay";
    // A cloud whose group is gone still hides what enters it.
    SimKit::KitShip* ship = SimKit::spawnShip(0, vector3::zero);
    a->doCollision(ship);
    EXPECT_TRUE(ship->isSensorsHidden());
}

TEST(DustCloudTest, TheDrawnShareFadesOverTheLastFifthOfTheRange)
{
    struct Case {
        float distance, limit, zoom, fade;
    };
    // The fade is (range - distance) / (range / 5), held between 0 and 1: at 4500 of 5000 it is
    // 500 / 1000 = 0.5. A zoom of 1 stretches 5000 to 20000, so 19000 gives 1000 / 4000 = 0.25.
    // The limit of 90000 acts as 50000, so 45000 gives 5000 / 10000 = 0.5.
    const Case cases[] = {
        {1000.0f, 5000.0f, 0.0f, 1.0f},   {4000.0f, 5000.0f, 0.0f, 1.0f},  {4500.0f, 5000.0f, 0.0f, 0.5f},
        {5001.0f, 5000.0f, 0.0f, 0.0f},   {15000.0f, 5000.0f, 1.0f, 1.0f}, {19000.0f, 5000.0f, 1.0f, 0.25f},
        {60000.0f, 90000.0f, 0.0f, 0.0f}, {45000.0f, 90000.0f, 0.0f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DustCloud::drawFade(c.distance, c.limit, c.zoom), c.fade, 1e-5f) << c.distance << " " << c.zoom;
}

TEST(DustCloudSaveTest, ChargedCloudsAndTheirGroupSaveRestoreAndSaveAgainAndPlayOnAlike)
{
    // Kept as an id because the cloud is a new object after loading and a pointer to the old one
    // would be useless.
    uint32_t cloudId = 0;
    EnvironmentKit::SaveLoadAndSaveAgain(
        // The ship's type too, as a level loads its types before a save is restored: the saved
        // statistics name it, and a second save names it again only if it is known.
        [] {
            DustType("kit_dust");
            SimKit::plainRecord(EntType::Ship, "kit_ship", 1000.0f, vector3(20.0f, 10.0f, 40.0f));
        },
        [&](SimKit::GameApp& app) {
            DustCloud* cloud = SpawnDust("haze", "kit_dust", vector3(0, 0, 0), 300.0f);
            ASSERT_NE(SpawnDust("haze", "kit_dust", vector3(200, 0, 0), 300.0f), nullptr);
            // As the game's start-up does once the level's clouds are placed.
            DustCloudGroupManager::recomputeDustCloudGroups();
            // Kept awake, so that the ship standing in the cloud takes part in the frames before
            // the save.
            SimKit::spawnShip(0, vector3(0, 0, 0))->getSquadron()->m_sleeping = false;
            cloud->charge(3.0f);
            app.frame(3);
            // Charged again right before the save. The three frames lower the first charge by loss
            // and jumps, while this adds 3 at the last moment, so the saved value is surely above
            // the limit of 1.
            cloud->charge(3.0f);
            cloudId = cloud->getID();
        },
        [&] {
            auto* cloud = dynamic_cast<DustCloud*>(EntID(cloudId).getEntPtr());
            ASSERT_NE(cloud, nullptr);
            EXPECT_GT(cloud->getCurrentCharge(), 1.0f) << "restored above the limit, as saved";
            ASSERT_NE(cloud->getGroup(), nullptr);
            // The restored cloud has to be linked to the very group the manager finds by name, not
            // to a second one of the same name.
            EXPECT_EQ(cloud->getGroup(), DustCloudGroupManager::instance()->findGroup("haze"));
            EXPECT_EQ(cloud->getGroup()->clouds().count(), 2u);
        });
}

// The billboard's turn is display state: a full save brings spin, turn and phase back, so the
// turn goes on from where it was; a deterministic save leaves them out.
TEST(DustCloudSaveTest, TheBillboardsTurnComesBackFromFullSavesOnly)
{
    uint32_t cloudId = 0;
    int round = 0;
    EnvironmentKit::SaveLoadAndSaveAgain(
        [] { DustType("kit_dust"); },
        [&](SimKit::GameApp&) {
            DustCloud* cloud = SpawnDust("haze", "kit_dust", vector3(0, 0, 0), 300.0f);
            ASSERT_NE(cloud, nullptr);
            // Three different values, none of them 0, so that a field left at its default or mixed
            // up with another would show.
            cloud->billboard().m_spin = 0.25f;
            cloud->billboard().m_rotation = 1.5f;
            cloud->billboard().m_phase = 0.5f;
            cloudId = cloud->getID();
        },
        [&] {
            // The checks run once for each loaded save, the full one first, so the count before
            // the increment tells which one this is.
            const bool full = round++ == 0;
            auto* cloud = dynamic_cast<DustCloud*>(EntID(cloudId).getEntPtr());
            ASSERT_NE(cloud, nullptr);
            EXPECT_EQ(cloud->billboard().m_spin, full ? 0.25f : 0.0f);
            EXPECT_EQ(cloud->billboard().m_rotation, full ? 1.5f : 0.0f);
            EXPECT_EQ(cloud->billboard().m_phase, full ? 0.5f : 0.0f);
        });
    // Without this the test would pass even if the checks had never run.
    EXPECT_EQ(round, 2) << "a full and a deterministic save were both loaded";
}
