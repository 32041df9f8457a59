// The collision fixture level played by the game session: two squadrons ram each other, exchanging
// damage and velocity; the third flies round the asteroid to its goal; a ship dies, tumbles through
// its die time and is removed, its neighbours warned at the death and hit by the explosion's
// falloff at the removal. Far away a carrier launches the squadrons made inside it, and repairs
// the damaged ones one at a time before they go.
#include <gtest/gtest.h>

#include <cmath>

#include "Source/Engine/Avoidance/AvoidanceBoxes.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Ship/ShipController.h"
#include "tests/Support/Sim/CollisionFixture.h"
#include "tests/Support/TestProgram.h"

namespace {

using SimKit::CollisionFixture;

TEST(CollisionFixtureTest, TheLevelPlaysOutUnderTheGameSession)
{
    SimKit::Diagnostics quiet;
    CollisionFixture fixture;
    ASSERT_TRUE(fixture.started());
    ASSERT_NE(universe, nullptr);
    EXPECT_EQ(universe->getWorldBoundsInner(), vector3(20000, 5000, 20000)) << "the NonDetermChunk ran";
    ASSERT_EQ(universe->getAwakeEntsOfType(EntType::Asteroid).count(), 1u);
    // The game start-up list built the avoidance box round the level's asteroid.
    ASSERT_EQ(AvoidanceBoxes::instance()->getBoxes().size(), 1u);
    EXPECT_EQ(AvoidanceBoxes::instance()->getBoxes()[0].Center, CollisionFixture::kRockPosition);
    fixture.step(0);
    Ship* red = fixture.ship("Red");
    Ship* blue = fixture.ship("Blue");
    Ship* green = fixture.ship("Green");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    ASSERT_NE(green, nullptr);
    const EntID blueId = blue->getEntID();
    Ent* rock = universe->getAwakeEntsOfType(EntType::Asteroid)[0];

    // The rammers meet: both lose health, and each is turned back along the line between them.
    int met = -1;
    for (int tick = 1; tick < CollisionFixture::kDeathTick && met < 0; ++tick) {
        fixture.step(tick);
        if (red->getCurrentHealth() < 800.0f)
            met = tick;
    }
    ASSERT_GT(met, 0) << "Red and Blue collided";
    EXPECT_LT(blue->getCurrentHealth(), 800.0f);
    EXPECT_LT(red->getVelocity().x, 0.0f) << "Red, flying +x, was thrown back";
    EXPECT_GT(blue->getVelocity().x, 0.0f) << "Blue, flying -x, was thrown back";

    // Until the death Green flies round the rock: off its straight line, never touching it.
    float farthestOff = 0.0f;
    bool avoided = false;
    for (int tick = met + 1; tick < CollisionFixture::kDeathTick; ++tick) {
        fixture.step(tick);
        const vector3 p = green->getPosition();
        farthestOff = std::fmax(farthestOff, std::sqrt(p.x * p.x + p.y * p.y));
        avoided = avoided || green->getShipController()->m_avoidanceTurnsCount > 0;
        EXPECT_EQ(green->getCurrentHealth(), 800.0f) << "no collision with the rock, tick " << tick;
    }
    EXPECT_TRUE(avoided);
    EXPECT_GT(farthestOff, 50.0f);

    // Blue dies: it tumbles and stays through its die time; Red and Green are warned at once.
    fixture.step(CollisionFixture::kDeathTick);
    ASSERT_TRUE(blue->isDead());
    EXPECT_GT(blue->getAngularVelocity().length(), 0.1f);
    EXPECT_FALSE(fixture.command("Red")->evaded.empty());
    EXPECT_FALSE(fixture.command("Green")->evaded.empty());
    const float redAtDeath = red->getCurrentHealth();
    int removed = -1;
    for (int tick = CollisionFixture::kDeathTick + 1; tick < 220 && removed < 0; ++tick) {
        const float before = red->getCurrentHealth();
        fixture.step(tick);
        if (blueId.getEntPtr() == nullptr) {
            removed = tick;
            EXPECT_LT(red->getCurrentHealth(), before) << "the falloff lands at the removal";
        } else {
            EXPECT_EQ(red->getCurrentHealth(), redAtDeath) << "no falloff while Blue breaks up, tick " << tick;
        }
    }
    ASSERT_GT(removed, 0);
    EXPECT_GE(removed - CollisionFixture::kDeathTick, 19) << "a die time of one second";

    // Green reaches its goal beyond the rock.
    for (int tick = removed + 1; tick < 450; ++tick)
        fixture.step(tick);
    EXPECT_LT((green->getPosition() - CollisionFixture::kGreenGoal).length(), 10.0f);
    EXPECT_EQ(rock->getPosition(), CollisionFixture::kRockPosition);
}

// Three squadrons made inside at tick 0 are in the hold after one update and gone, one launch
// after another, once the docking time has run; two made at tick 200 with 400 of 800 health get 5 a tick (100 a second),
// the last one in first, and leave repaired.
TEST(CollisionFixtureTest, TheCarrierLaunchesWhatItMadeInsideAndRepairsOneAtATime)
{
    SimKit::Diagnostics quiet;
    CollisionFixture fixture;
    ASSERT_TRUE(fixture.started());
    fixture.step(0);
    Ship* carrier = fixture.ship("Carrier");
    ASSERT_NE(carrier, nullptr);
    ShipHold* hold = carrier->getShipHold();
    ASSERT_NE(hold, nullptr);
    fixture.step(1);
    EXPECT_EQ(hold->m_squadsInHold.size(), 3u);
    // Each leaves by the one launch path, its type's start time (2 s) after the one before it.
    int tick = 2;
    for (; tick < 200 && !hold->m_squadsInHold.empty(); ++tick)
        fixture.step(tick);
    EXPECT_TRUE(hold->m_squadsInHold.empty()) << "launched and out";
    EXPECT_GE(tick, 40) << "not before the start time";
    for (; tick <= 201; ++tick)
        fixture.step(tick);
    ASSERT_EQ(hold->m_squadsInHold.size(), 2u);
    Ship* first = hold->m_squadsInHold[0]->getLeadShip();
    Ship* last = hold->m_squadsInHold[1]->getLeadShip();
    for (tick = 202; tick <= 240; ++tick)
        fixture.step(tick);
    EXPECT_EQ(first->getCurrentHealth(), 400.0f);
    EXPECT_GT(last->getCurrentHealth(), 500.0f);
    EXPECT_LT(last->getCurrentHealth(), 800.0f);
    for (tick = 241; tick < 800 && !hold->m_squadsInHold.empty(); ++tick)
        fixture.step(tick);
    EXPECT_TRUE(hold->m_squadsInHold.empty());
    EXPECT_EQ(first->getCurrentHealth(), 800.0f);
    EXPECT_EQ(last->getCurrentHealth(), 800.0f);
}

}  // namespace
