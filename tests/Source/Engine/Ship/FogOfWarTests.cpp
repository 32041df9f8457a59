// Fog of war: which frames update which player, forced updates, ranges, cloaking and detection,
// the kinds' own rules and the levels that scripts set.
#include <gtest/gtest.h>

#include <algorithm>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FogOfWar.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/gameSettings.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

using SimKit::World;

TEST(FogOfWarFrames, EachPlayerOnceInEightFramesSpreadEvenly)
{
    struct Case {
        uint32_t players;
        uint32_t player;
        uint32_t firstFrame;  // within 0..7
    };
    const Case cases[] = {{3, 0, 0}, {3, 1, 6}, {3, 2, 3}, {1, 0, 0}, {2, 1, 4}, {8, 7, 1}, {4, 3, 2}};
    for (const Case& c : cases) {
        std::vector<uint32_t> frames;
        for (uint32_t f = 0; f < 24; ++f) {
            if (FogOfWar::isPlayersFrame(c.player, c.players, f))
                frames.push_back(f);
        }
        const std::vector<uint32_t> expected = {c.firstFrame, c.firstFrame + 8, c.firstFrame + 16};
        EXPECT_EQ(frames, expected) << c.players << " players, player " << c.player;
    }
}

// Three players (0 and 1 share vision, 2 plays alone); a spotter of player 0 and objects of
// player 2 at set distances.
class FogTest : public ::testing::Test {
protected:
    FogTest()
    {
        auto* spotter = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "SPOTTER"));
        spotter->visualRange = 1000.0f;
        spotter->prmSensorRange = 3000.0f;
        spotter->secSensorRange = 6000.0f;
        spotter->detectionStrength = 0.5f;
        SimKit::plainRecord(EntType::Ship, "TARGET");
    }
    Ship* spawn(const char* type, int32_t player, const vector3& at)
    {
        return SimKit::spawnSquadronShip(type, player, at);
    }
    // Every player's fog now.
    static void update() { FogOfWar::forceUpdate(); }
    static int32_t level(Ent* ent, uint32_t player) { return ent->getVisibility().getVisibility(player); }

    World world{3};
};

TEST_F(FogTest, RangesGiveFullOrSecondarySight)
{
    spawn("SPOTTER", 0, vector3::zero);
    struct Case {
        float distance;
        int32_t expected;
    };
    const Case cases[] = {{500.0f, VisFull}, {2500.0f, VisFull}, {5000.0f, VisSecondary}, {7000.0f, VisNone}};
    std::vector<Ship*> targets;
    for (const Case& c : cases)
        targets.push_back(spawn("TARGET", 2, vector3(c.distance, 0, 0)));
    update();
    for (size_t i = 0; i < targets.size(); ++i)
        EXPECT_EQ(level(targets[i], 0), cases[i].expected) << cases[i].distance;
    // Player 2 has no spotter of its own but sees its own ships (shared vision with itself).
    EXPECT_EQ(level(targets[3], 2), VisFull);
    // Player 1 shares player 0's vision: its spotter sees for it.
    EXPECT_EQ(level(targets[0], 1), VisFull);
}

TEST_F(FogTest, ACloakAboveTheDetectionLevelHidesEvenInPrimaryRange)
{
    spawn("SPOTTER", 0, vector3::zero);
    Ship* near = spawn("TARGET", 2, vector3(500, 0, 0));
    Ship* sensed = spawn("TARGET", 2, vector3(2500, 0, 0));
    // A cloak of strength 1.0 that is kept up during the update (the cloak manager's work).
    near->getVisibility().cloakByPlayer(2, 1.0f);
    sensed->getVisibility().cloakByPlayer(2, 1.0f);
    FogOfWar::calculateFogForPlayer(0);
    near->getVisibility().finaliseVisibilityForThisUpdate();
    sensed->getVisibility().finaliseVisibilityForThisUpdate();
    EXPECT_EQ(level(near, 0), VisNone) << "detection 0.5 against cloak 1.0, in visual range";
    EXPECT_EQ(level(sensed, 0), VisNone) << "and in primary sensors range";
    EXPECT_EQ(near->getVisibility().getDetectionLevel(0), 0.5f);
    EXPECT_TRUE(near->getVisibility().isCloakDetected(2)) << "the cloaking player sees through its own cloak";
}

TEST_F(FogTest, AnAttackingShipLosesItsCloak)
{
    spawn("SPOTTER", 0, vector3::zero);
    Ship* target = spawn("TARGET", 2, vector3(500, 0, 0));
    target->getVisibility().cloakByPlayer(2, 1.0f);
    target->setBattleTime(5.0f);
    target->getVisibility().finaliseVisibilityForThisUpdate();
    EXPECT_FALSE(target->getVisibility().isCloaked());
    FogOfWar::calculateFogForPlayer(0);
    EXPECT_EQ(level(target, 0), VisFull);
}

TEST_F(FogTest, KindsScriptsAndDeadPlayers)
{
    Ship* far = spawn("TARGET", 2, vector3(90000, 0, 0));
    Ent* asteroid = SimKit::spawnOfType(EntType::Asteroid, vector3(80000, 0, 0));
    Ent* dust = SimKit::spawnOfType(EntType::DustCloud, vector3(80000, 0, 500));
    Ent* volume = SimKit::spawnOfType(EntType::Volume, vector3(80000, 0, 900));
    far->getVisibility().inherentlyVisible(0, VisFull);
    update();
    EXPECT_EQ(level(far, 0), VisFull) << "an inherent level of 2 holds";
    EXPECT_EQ(level(asteroid, 0), VisSecondary);
    EXPECT_EQ(level(dust, 0), VisFull);
    EXPECT_EQ(level(volume, 0), VisNone);
    far->getVisibility().inherentlyVisible(0, VisNone);
    update();
    EXPECT_EQ(level(far, 0), VisNone);
    universe->getPlayer(0)->m_playerAlive = false;
    update();
    EXPECT_EQ(level(far, 0), VisFull) << "a dead player sees every ship";
    universe->getPlayer(0)->m_playerAlive = true;
    Alliance::instance()->setSharedVision(0, 2, true);
    update();
    EXPECT_EQ(level(far, 0), VisFull) << "shared vision";
    Alliance::instance()->setSharedVision(0, 2, false);
    far->setFOWVisible(true);
    update();
    EXPECT_EQ(level(far, 0), VisFull) << "marked visible through the fog";
}

TEST_F(FogTest, AForcedCallUpdatesNobodyWithoutTheFlag)
{
    spawn("SPOTTER", 0, vector3::zero);
    Ship* target = spawn("TARGET", 2, vector3(500, 0, 0));
    FogOfWar::m_forceUpdate = false;
    FogOfWar::calculateFog(true);
    EXPECT_EQ(level(target, 0), VisNone);
    update();
    EXPECT_EQ(level(target, 0), VisFull);
    EXPECT_FALSE(FogOfWar::m_forceUpdate);
}

TEST_F(FogTest, TheTickUpdatesEachPlayerOnItsFrames)
{
    spawn("SPOTTER", 0, vector3::zero);
    Ship* target = spawn("TARGET", 2, vector3(500, 0, 0));
    // Player 0 of 2 is updated on frames 0, 8, ...; the world's next tick is frame 1.
    std::vector<uint32_t> seenFrom;
    for (int i = 0; i < 10 && seenFrom.empty(); ++i) {
        world.tick();
        if (level(target, 0) == VisFull)
            seenFrom.push_back(universe->m_frameCount);
    }
    ASSERT_EQ(seenFrom.size(), 1u);
    EXPECT_EQ(seenFrom[0] % 8, 0u);
}

}  // namespace

// A record keeps every player's values apart, from a game of two players to the most a game holds
// (all of them inside the record itself), and a copy reads the same.
TEST(VisibilityRecord, EachPlayerKeepsItsOwnValuesAtEveryPlayerCount)
{
    World world{2};
    const uint32_t before = GameSettings::Instance()->getMaxPlayers();
    for (uint32_t players : {2u, 5u, 8u}) {
        GameSettings::Instance()->setMaxPlayers(players);
        Visibility record;
        ASSERT_EQ(record.playerCount(), players);
        for (uint32_t p = 0; p < players; ++p) {
            record.detectByPlayer(p, 0.25f * static_cast<float>(p % 4));
            record.inherentlyVisible(p, static_cast<VisibilityLevel>(p % 3));
            if (p % 2 == 1)
                record.secondarySensorsSpot(p);
        }
        const Visibility copy = record;
        const Visibility* const both[] = {&record, &copy};
        for (const Visibility* seen : both) {
            for (uint32_t p = 0; p < players; ++p) {
                // The greater of the sensors' level (secondary for odd players) and the inherent.
                const int32_t expected = std::max<int32_t>(p % 2 == 1 ? VisSecondary : VisNone, static_cast<int32_t>(p % 3));
                EXPECT_EQ(seen->getVisibility(p), expected) << players << " players, player " << p;
                EXPECT_EQ(seen->getDetectionLevel(p), 0.25f * static_cast<float>(p % 4)) << players << " players";
            }
            EXPECT_EQ(seen->getVisibility(players), VisNone) << "a player past the count sees nothing";
        }
        record.clearAll();
        for (uint32_t p = 0; p < players; ++p)
            EXPECT_EQ(record.getVisibility(p), static_cast<VisibilityLevel>(p % 3)) << "the inherent level stays";
    }
    GameSettings::Instance()->setMaxPlayers(before);
}

