// Movable objects in the universe: rigid-body objects (orientation cache, latching, filters, the
// random spin), mesh objects (die times, resource spawns, hull target points), volumes and
// zero-mass objects, with the draws they take from the deterministic streams counted, and a game
// saved at a tick, loaded and continued against the same game played through.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntZeroMassBody.h"
#include "Source/Engine/FixedSizeObjAllocator.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/NULLPoint.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Physics/ZeroMassBody.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/MeshAnimator.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Volume.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

using SimKit::World;

namespace {

// How many draws took `stream` from `before` to its state now (at most `limit`; -1 beyond).
int DrawsSince(const RandomStream& before, const RandomStream& now, int limit = 64)
{
    // Replays the draws: a scratch stream is set to the five state words of `before` and stepped
    // until its words equal those of `now`. The count of steps is the count of draws, so neither
    // stream is changed by being measured.
    uint32_t target[5], words[5];
    now.parametersGet(&target[0], &target[1], &target[2], &target[3], &target[4]);
    RandomStream copy(true);
    before.parametersGet(&words[0], &words[1], &words[2], &words[3], &words[4]);
    copy.parametersSet(words[0], words[1], words[2], words[3], words[4]);
    for (int n = 0; n <= limit; ++n) {
        // Compared before stepping, so an untouched stream gives 0. With the default limit a
        // distance of 64 draws is still found; 65 gives -1.
        copy.parametersGet(&words[0], &words[1], &words[2], &words[3], &words[4]);
        if (std::equal(words, words + 5, target))
            return n;
        // One hashRandom is the unit of the count: a call that takes several values from the
        // stream counts once for each of them.
        copy.hashRandom();
    }
    return -1;
}

// Gives null when the record found is not one with a mesh, since the cast is checked at run time.
EntWithMeshStatic* MeshRecord(EntType type, const char* name)
{
    return dynamic_cast<EntWithMeshStatic*>(SimKit::plainRecord(type, name));
}

}  // namespace

// The ship moves at 10 along x. The first tick must leave it at the origin, the second carries it
// one step of 0.05, to x = 0.5, and the old position then still holds the place before that step.
TEST(RigidBodyObjectTest, NoPhysicsOnTheFirstTickThenTheBodyCarriesTheObject)
{
    World world;
    SimKit::KitShip* ship = SimKit::spawnShip(0, vector3(0, 0, 0), vector3(10, 0, 0));
    world.tick();
    EXPECT_EQ(ship->getPosition(), vector3::zero) << "tick 1 runs no physics";
    world.tick();
    EXPECT_EQ(ship->getPosition().x, 10.0f * 0.05f);
    EXPECT_TRUE(ship->isMoving());
    EXPECT_EQ(ship->getOldPosition(), vector3::zero);
}

// Three ways to reach the orientation are told apart: changing the body directly leaves the cached
// matrix standing, a new frame drops it, and the object's own setter drops it within the frame.
TEST(RigidBodyObjectTest, TheOrientationMatrixIsComputedOncePerFrameAndAgainAfterASetter)
{
    World world;
    SimKit::KitShip* ship = SimKit::spawnShip(0, vector3::zero);
    // This first read fills the cache for the current frame; without it the next read would
    // compute the matrix from the turned body.
    const matrix3 first = ship->getCoordSys();
    // Turning the body behind the object's back: the cached matrix stands for this frame.
    ship->getRigidBody()->setOrientation(physQuatFromCoordSys(matrix3(0, 0, -1, 0, 1, 0, 1, 0, 0)));
    EXPECT_EQ(ship->getCoordSys(), first);
    world.tick();
    EXPECT_NE(ship->getCoordSys(), first) << "a new frame computes it again";
    // No tick lies between this setter and the read after it, so only the setter itself can have
    // dropped the matrix computed for this frame.
    ship->setCoordSys(matrix3::ident);
    EXPECT_EQ(ship->getCoordSys().GetRow(2), vector3(0, 0, 1)) << "a setter invalidates it at once";
}

TEST(RigidBodyObjectTest, FiltersOnSingleObjects)
{
    World world;
    // Squared distances from the origin: 36 + 64 = 100 for this ship, exactly on the limit for a
    // radius of 10, and 101 for the next, just past it.
    SimKit::KitShip* near = SimKit::spawnShip(1, vector3(6, 8, 0));
    SimKit::KitShip* far = SimKit::spawnShip(0, vector3(6, 8, 1));
    // Flags 1 and 4 are set and 2 is not. So "all of 5" passes, "all of 7" fails for want of 2,
    // "any of 2" fails and "unset 2" passes.
    near->setScriptFlag(0x5, true);
    struct Case {
        Ent* ent;
        const char* filter;
        const char* a;
        const char* b;
        bool passes;
    };
    // An empty mask is a case of its own: all of no flags holds for an object without flags, any
    // of no flags does not. A NearPoint text that can't be read as three numbers passes the object
    // instead of rejecting it.
    const Case cases[] = {
        {near, "NearPoint", "0,0,0", "10", true},      // distance² 100 ≤ 100
        {far, "NearPoint", "0,0,0", "10", false},      // 101
        {far, "NearPoint", "0,0", "10", true},         // two numbers: every object passes
        {far, "NearPoint", "garbage", "10", true},
        {far, "NearPoint", nullptr, nullptr, true},
        {far, "ScriptFlagsSetAll", "0", nullptr, true},
        {far, "ScriptFlagsSetAny", "0", nullptr, false},
        {near, "ScriptFlagsSetAll", "5", nullptr, true},
        {near, "ScriptFlagsSetAll", "7", nullptr, false},
        {near, "ScriptFlagsSetAny", "2", nullptr, false},
        {near, "ScriptFlagsUnset", "2", nullptr, true},
        {near, "PlayerOwner", "1", nullptr, true},
        {far, "PlayerOwner", "1", nullptr, false},
        {near, "Health", "1", nullptr, false},
    };
    for (const Case& c : cases) {
        // The names go through the parser rather than using enum values, so a misspelt or dropped
        // name stops the test here instead of testing the wrong filter.
        const SquadronFilterType type = squadronFilterTypeFromString(c.filter);
        ASSERT_NE(type, SFT_Invalid) << c.filter;
        EXPECT_EQ(c.ent->passesFilter(type, c.a, c.b), c.passes)
            << c.filter << " " << (c.a != nullptr ? c.a : "(null)");
    }
    // Filter names are matched without regard to case, and an unknown name gives SFT_Invalid.
    EXPECT_EQ(squadronFilterTypeFromString("nearpoint"), SFT_NearPoint);
    EXPECT_EQ(squadronFilterTypeFromString("NoFilter"), 1);
    EXPECT_EQ(squadronFilterTypeFromString("Nowhere"), SFT_Invalid);
}

TEST(RigidBodyObjectTest, ARandomSpinDrawsFourValuesFromStreamSevenEvenForZero)
{
    World world;
    SimKit::KitShip* ship = SimKit::spawnShip(0, vector3::zero);
    // Zero comes first: a spin of no speed must still take its four draws, or every later value
    // from the stream would depend on whether some speed happened to be zero.
    for (float maxSpeed : {0.0f, 2.0f}) {
        // Both streams are copied inside the loop, so each speed is counted from its own start.
        const RandomStream ent = randomStreams->m_diceyEnt;
        const RandomStream game = randomStreams->m_diceyGame;
        ship->setRandomAngularVelocity(maxSpeed);
        EXPECT_EQ(DrawsSince(ent, randomStreams->m_diceyEnt), 4) << maxSpeed;
        EXPECT_EQ(DrawsSince(game, randomStreams->m_diceyGame), 0) << maxSpeed;
        // The factor leaves room for rounding only. For a maximum of 0 the bound is 0 as well, so
        // that spin must be exactly zero.
        EXPECT_LE(ship->getAngularVelocity().length(), maxSpeed * 1.0001f);
    }
    // The ship still has the spin of the last round, with a maximum of 2; this rules out a setter
    // that passes the bound above by never turning anything.
    EXPECT_GT(ship->getAngularVelocity().length(), 0.0f);
}

TEST(RigidBodyObjectTest, ALatchedObjectIsCarriedAndReleasedWhenItsCarrierDies)
{
    World world;
    SimKit::KitShip* carrier = SimKit::spawnShip(0, vector3(0, 0, 0), vector3(0, 0, 20));
    SimKit::KitShip* rider = SimKit::spawnShip(0, vector3(5, 0, 0));
    // Latching takes the rider out of the simulation: its body is switched off and its position
    // comes from the carrier, so the two can't pull against each other.
    ASSERT_TRUE(carrier->latchObject(rider, false));
    EXPECT_TRUE(rider->isLatched());
    EXPECT_TRUE(rider->isMoving()) << "latched counts as moving";
    EXPECT_FALSE(rider->getRigidBody()->m_simulationEnabled);
    EXPECT_TRUE(carrier->shouldNotCollideWithEnt(rider));
    world.tick(3);
    // The carrier moves along z only, so the rider's x offset of 5 must survive the ticks exactly,
    // with no drift allowed.
    EXPECT_EQ(rider->getPosition(), carrier->getPosition() + vector3(5, 0, 0)) << "carried with the carrier";
    EXPECT_GT(carrier->getPosition().z, 0.0f);
    EXPECT_EQ(rider->getVelocity(), carrier->getVelocity());

    // The carrying side released: the latch manager goes with the carrier's removal.
    carrier->unLatchObject(rider);
    EXPECT_FALSE(rider->isLatched());
    // Release has to switch the body on again; a rider left disabled would stay where it was let
    // go.
    EXPECT_TRUE(rider->getRigidBody()->m_simulationEnabled);

    // The carried side alone: a latch to an object that leaves ends on the next update.
    SimKit::KitShip* other = SimKit::spawnShip(1, vector3(0, 50, 0));
    // Only the rider knows of this latch, as `other` never called latchObject. Its release
    // therefore can't come from the other ship's latch manager and must come from the rider's own
    // update.
    rider->setLatched(other->getEntID());
    other->kill();
    world.tick();  // the carrier becomes a zombie at the end of this tick
    // The rider is still latched after the tick in which the other ship goes; its next update is
    // the one that finds the ship gone and lets go.
    EXPECT_TRUE(rider->isLatched());
    world.tick();
    EXPECT_FALSE(rider->isLatched());
    EXPECT_TRUE(rider->getRigidBody()->m_simulationEnabled);
}

// The tick passes over an object that holds nothing and runs only its hold animator; what it
// takes on after such ticks must still be served from the next tick on.
TEST(MeshObjectTest, LatchesAndAnimatorsTakenOnAfterIdleTicksAreServed)
{
    World world;
    SimKit::KitShip* carrier = SimKit::spawnShip(0, vector3(0, 0, 0), vector3(0, 0, 20));
    SimKit::KitShip* rider = SimKit::spawnShip(0, vector3(5, 0, 0));
    // Idle ticks first, so that the carrier has already been passed over as holding nothing when
    // the rider is latched.
    world.tick(2);
    EXPECT_FALSE(carrier->shouldNotCollideWithEnt(rider));
    EXPECT_FALSE(carrier->getHierarchy()->isAnimating());

    // The second round latches again after the first release and two more idle ticks: going back
    // to idle must not be final either.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(carrier->latchObject(rider, true)) << round;
        // Measured after the latch, so the ticks are held to the offset the latch began with, not
        // to the distance at which the ship was spawned.
        const vector3 offset = rider->getPosition() - carrier->getPosition();
        EXPECT_TRUE(carrier->shouldNotCollideWithEnt(rider)) << round;
        world.tick(3);
        const vector3 carried = rider->getPosition() - carrier->getPosition();
        // Here the offset is the difference of two moved positions, hence a tolerance instead of
        // equality.
        EXPECT_NEAR(carried.x, offset.x, 1e-3f) << round;
        EXPECT_NEAR(carried.z, offset.z, 1e-3f) << round;
        EXPECT_EQ(rider->getVelocity(), carrier->getVelocity()) << round;
        carrier->unLatchObject(rider);
        EXPECT_FALSE(carrier->shouldNotCollideWithEnt(rider)) << round;
        world.tick(2);
        EXPECT_FALSE(carrier->shouldNotCollideWithEnt(rider)) << round;
    }

    // An animator that ends on its third update.
    struct Counted : MeshAnimator {
        explicit Counted(int* updates) : updates(updates) {}
        // True asks for another update. The count goes 1, 2, 3 and the third call returns false,
        // which ends the animator.
        bool update(float) override { return ++*updates < 3; }
        // The counter lives in the test, so it can still be read after the animator has ended.
        int* updates;
    };
    int updates = 0;
    carrier->getHierarchy()->addAnimator(new Counted(&updates));
    EXPECT_TRUE(carrier->getHierarchy()->isAnimating());
    // Two ticks more than the animator needs: a count of 3 afterwards shows that it was dropped on
    // returning false and not called again.
    world.tick(5);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(carrier->getHierarchy()->isAnimating());
}

TEST(MeshObjectTest, DieTimesByReasonAndTheCountDownInTheUniverse)
{
    World world;
    EntStatic* record = SimKit::plainRecord(EntType::Missile, "dying_missile");
    // All the missiles below share this record, so the differences between cases come from the
    // reason and from sleeping, not from the die time.
    record->entDieTime = 3.0f;
    struct Case {
        Ent::ReasonDied reason;
        bool sleeping;
        bool staysDying;
    };
    // With a die time of 3 an awake object lingers for the ordinary reasons, and for a number
    // outside the named ones too. A script group kill, a death with the carrier, or being asleep
    // removes it by the end of one tick.
    const Case cases[] = {
        {Ent::RD_None, false, true},          {Ent::RD_Damage, false, true},
        {Ent::RD_Scuttle, false, true},       {static_cast<Ent::ReasonDied>(7), false, true},
        {Ent::RD_ScriptGroupKill, false, false}, {Ent::RD_Damage, true, false},
        {Ent::RD_KilledWithCarrier, false, false},
    };
    for (const Case& c : cases) {
        auto* missile =
            SimKit::file(new SimKit::KitMissile("dying_missile", world.u().getPlayer(0), 0), vector3::zero);
        ASSERT_NE(missile, nullptr);
        if (c.sleeping)
            world.u().anesthetizeEnt(missile);
        // The number is kept because the tick may delete the missile; afterwards it is looked up
        // by number and the old pointer is not touched.
        const uint32_t id = missile->getID();
        missile->makeDead(c.reason, 0, nullptr);
        EXPECT_TRUE(missile->isDead());
        world.tick();
        EXPECT_EQ(EntID(id).getEntPtr() != nullptr, c.staysDying) << c.reason << " sleeping " << c.sleeping;
    }
}

TEST(MeshObjectTest, ADieTimeOfThreeRunsOutOnTheSixtyFirstUpdate)
{
    World world;
    SimKit::plainRecord(EntType::Missile, "three_seconds")->entDieTime = 3.0f;
    auto* missile = SimKit::file(new SimKit::KitMissile("three_seconds", world.u().getPlayer(0), 0), vector3::zero);
    ASSERT_NE(missile, nullptr);
    missile->makeDead(Ent::RD_Damage, 1, nullptr);
    EXPECT_EQ(missile->getMyEntDieTime(), 3.0f);
    int updates = 0;
    // Counts only the calls that return true. The one that returns false is also an update, hence
    // the + 1 below.
    while (missile->updateTimeOfDeath(0.05f))
        ++updates;
    EXPECT_EQ(updates + 1, 61) << "in 32-bit floats 3 − 60 × 0.05 is still a hair above 0";
    EXPECT_TRUE(missile->productsSpawned());
    // The remaining time stops at 0 instead of going negative, and further updates keep returning
    // false.
    EXPECT_EQ(missile->getMyEntDieTime(), 0.0f);
    EXPECT_FALSE(missile->updateTimeOfDeath(0.05f));

    // In the universe: the missile stays through 60 ticks of dying and is gone after the 61st.
    auto* second = SimKit::file(new SimKit::KitMissile("three_seconds", world.u().getPlayer(0), 0), vector3::zero);
    // The universe must need the same number of updates as the direct calls above: present after
    // tick 60, gone after tick 61.
    const uint32_t id = second->getID();
    second->makeDead(Ent::RD_Damage, 1, nullptr);
    world.tick(60);
    EXPECT_NE(EntID(id).getEntPtr(), nullptr);
    world.tick();
    EXPECT_EQ(EntID(id).getEntPtr(), nullptr);

    // A cinematic object never spawns its products.
    auto* cinematic = SimKit::file(new SimKit::KitMissile("three_seconds", world.u().getPlayer(0), 0), vector3::zero);
    cinematic->setNISShip(true);
    cinematic->makeDead(Ent::RD_Damage, 1, nullptr);
    // Whole-second steps empty the three seconds quickly; the loop runs until the death is
    // complete, the point at which an ordinary missile would have spawned its products.
    while (cinematic->updateTimeOfDeath(1.0f)) {
    }
    EXPECT_FALSE(cinematic->productsSpawned());
}

TEST(MeshObjectTest, TheSmallerDieTimeWinsAndTheRatioCountsDown)
{
    World world;
    SimKit::KitSquadron* squadron = nullptr;
    SimKit::KitShip* ship = SimKit::spawnShip(0, vector3::zero, vector3::zero, &squadron);
    EXPECT_EQ(ship->getMyEntDieRatio(), 1.0f) << "no die time set";
    ship->setMyEntDieTime(5.0f);
    // A later, longer time must not prolong a death already set, so 8 leaves the 5 in place.
    ship->setMyEntDieTime(8.0f);
    EXPECT_EQ(ship->getMyEntDieTime(), 5.0f);
    ship->updateMyEntDieTime(2.0f);
    // The ratio is the time left over the time set: (5 - 2) / 5 = 0.6. Had the refused 8 been kept
    // as the divisor, it would be 0.375.
    EXPECT_FLOAT_EQ(ship->getMyEntDieRatio(), 0.6f);
    // Ten seconds taken from the remaining three must end at 0, not at -7.
    ship->updateMyEntDieTime(10.0f);
    EXPECT_EQ(ship->getMyEntDieTime(), 0.0f);
    EXPECT_TRUE(ship->getMadState()->getState(MADSTATE_Normal)) << "a new mesh object is in state Normal";
    EXPECT_NE(ship->getLatchManager(), nullptr);
    ship->RemoveFromSimulation();
    EXPECT_EQ(ship->getLatchManager(), nullptr) << "the latch manager goes first";
    EXPECT_EQ(ship->getRigidBody(), nullptr);
    // Out of the universe's lists, the ship is no longer the world's to delete: it goes here, or
    // it would stay among the saved objects, pointing at a player that goes with the world.
    squadron->removeInternals();
    delete ship;
}

TEST(MeshObjectTest, ResourceSpawnsAmountsAndTheirDraws)
{
    World world;
    EntWithMeshStatic* record = MeshRecord(EntType::Ship, "salvage_maker");
    ASSERT_NE(record, nullptr);
    EntWithMeshStatic::SpawnResource salvage;
    salvage.kind = EntType::Salvage;
    salvage.typeName = "scrap";
    salvage.number = 1;
    // The percentages work as weights, not as parts of a hundred: 30 and 10 add up to 40, so an
    // amount of 400 is split into 400 × 30 / 40 = 300 and 400 × 10 / 40 = 100.
    salvage.buildCostPercent = 30.0f;
    EntWithMeshStatic::SpawnResource small = salvage;
    small.buildCostPercent = 10.0f;
    EntWithMeshStatic::SpawnResource rock;
    rock.kind = EntType::Asteroid;
    rock.typeName = "rock";
    rock.number = 1;
    // Salvage with a percentage of 0, so its share is nothing and it is not spawned, yet it still
    // takes its draws.
    EntWithMeshStatic::SpawnResource nothing = rock;
    nothing.kind = EntType::Salvage;
    EntWithMeshStatic::SpawnResource dust = rock;
    dust.kind = EntType::DustCloud;
    // The order matters: the calls are recorded in it, and the checks below go by index.
    record->deathSpawns = {salvage, small, rock, nothing, dust};
    SimKit::KitShip* ship = SimKit::spawnShip(0, vector3(100, 0, 0), vector3::zero, nullptr, "salvage_maker");
    float totals[4];
    ship->spawnResourceTotals(&totals[0], &totals[1], &totals[2], &totals[3]);
    EXPECT_EQ(totals[0], 40.0f);
    // The recorder is shared, so it is emptied before each measured spawn.
    resourceSpawnCalls().clear();
    const RandomStream before = randomStreams->m_diceyGame;
    ship->spawnResources(400.0f, 0.0f, 0.0f);
    // Per item: three random vectors of four draws and one unused draw; no size draw (no dust).
    EXPECT_EQ(DrawsSince(before, randomStreams->m_diceyGame, 200), 5 * 13);
    // A reference to the recorder, not a copy: after it is cleared and filled again for the dust
    // cloud, the same name shows the new calls.
    const std::vector<ResourceSpawnCall>& calls = resourceSpawnCalls();
    ASSERT_EQ(calls.size(), 3u) << "zero amounts: the asteroid only";
    EXPECT_EQ(calls[0].function, "SpawnSalvage");
    EXPECT_EQ(calls[0].amount, 300);
    EXPECT_EQ(calls[1].amount, 100);
    EXPECT_EQ(calls[2].function, "SpawnAsteroid");
    EXPECT_EQ(calls[2].amount, 0);
    EXPECT_FALSE(calls[0].flag1 || calls[0].flag2);
    // Zero random lengths: the spawn sits at the object, and the directions drawn did not move it.
    EXPECT_EQ(calls[0].position, vector3(100, 0, 0));

    // A dust cloud with an amount draws its size too, and is named by the object's number.
    dust.absoluteResources = 50.0f;
    dust.size = 10.0f;
    dust.sizeRandom = 4.0f;
    record->deathSpawns = {dust};
    resourceSpawnCalls().clear();
    const RandomStream again = randomStreams->m_diceyGame;
    ship->spawnResources(0.0f, 0.0f, 0.0f);
    // The 13 draws of any item and one for the size, taken this time because the cloud has an
    // amount.
    EXPECT_EQ(DrawsSince(again, randomStreams->m_diceyGame), 14);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].function, "DustCloud::Spawn");
    EXPECT_EQ(calls[0].amount, 50);
    // The name is made from the object's number without its lowest four bits.
    EXPECT_EQ(calls[0].name, std::to_string(ship->getID() >> 4));
    // The random part is added to the base size and never taken from it: between 10 and 10 + 4.
    EXPECT_GE(calls[0].size, 10.0f);
    EXPECT_LE(calls[0].size, 14.0f);
}

TEST(MeshObjectTest, RandomVectorsLeanTowardsThePositiveOctant)
{
    World world;
    EntWithMeshStatic* record = MeshRecord(EntType::Ship, "scatterer");
    EntWithMeshStatic::SpawnResource rock;
    rock.kind = EntType::Asteroid;
    rock.typeName = "rock";
    // One item with a number of 400 gives 400 separate spawns, enough for the mean to settle.
    rock.number = 400;
    rock.positionRandom = 1.0f;
    record->deathSpawns = {rock};
    SimKit::KitShip* ship = SimKit::spawnShip(0, vector3::zero, vector3::zero, nullptr, "scatterer");
    resourceSpawnCalls().clear();
    ship->spawnResources(0.0f, 0.0f, 0.0f);
    // 2u − 0.5 is positive three times out of four: the mean offset is well inside the octant.
    vector3 sum;
    for (const ResourceSpawnCall& call : resourceSpawnCalls())
        sum += call.position;
    // The mean below divides by 400, so the number of spawns has to be certain first.
    ASSERT_EQ(resourceSpawnCalls().size(), 400u);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_GT(sum[axis] / 400.0f, 0.1f) << axis;
}

TEST(MeshObjectTest, HullTargetPointsMarginCentreBiasAndFlatBoxes)
{
    World world;
    EntWithMeshStatic* record = MeshRecord(EntType::Ship, "targeted");
    SimKit::KitShip* ship = SimKit::spawnShip(0, vector3(0, 0, 0), vector3::zero, nullptr, "targeted");
    vector3 offset, normal;
    // No box has extent on all three axes: the box centre and the up axis, no draw.
    record->targetBoxes[0][0] = vector3(-1, -1, 0.5f);
    record->targetBoxes[0][1] = vector3(1, 1, 0.5f);
    RandomStream before = randomStreams->m_diceyGame;
    ship->getTargetOnEnt(vector3(0, 0, 100), offset, normal, 0.0f, 0.0f);
    EXPECT_EQ(offset, vector3::zero);
    EXPECT_EQ(normal, vector3(0, 1, 0));
    EXPECT_EQ(DrawsSince(before, randomStreams->m_diceyGame), 0);

    // One box, the front half (z from 0 to 1 in half extents of 10).
    record->targetBoxes[0][0] = vector3(-1, -1, 0);
    record->targetBoxes[0][1] = vector3(1, 1, 1);
    record->targetAxes[0].axis = vector3(0, 0, 1);
    record->targetAxes[0].value = -2.0f;
    before = randomStreams->m_diceyGame;
    ship->getTargetOnEnt(vector3(0, 0, 100), offset, normal, 1.0f, 1.0f);
    // The three draws are taken even though full centre bias leaves them no influence on the
    // point.
    EXPECT_EQ(DrawsSince(before, randomStreams->m_diceyGame), 3);
    EXPECT_EQ(offset, vector3(0, 0, 5)) << "a centre bias of 1 gives the box centre";
    // The centre (0, 0, 0.5) is nearest the z faces (0.5 each): the minimum face wins the tie.
    EXPECT_EQ(normal, vector3(0, 0, -1));
    // Margin 0 means 0.2: from far in front, the point lies within 0.2 of the front face.
    for (int i = 0; i < 50; ++i) {
        ship->getTargetOnEnt(vector3(0, 0, 100), offset, normal, 0.0f, 0.0f);
        // In units of the ship the margin is 0.2 × 10 = 2: z stays between 8 and 10, and x within
        // 2 of the line from straight ahead.
        EXPECT_GE(offset.z, 10.0f * 0.8f - 1e-4f);
        EXPECT_LE(offset.z, 10.0f);
        EXPECT_LE(std::fabs(offset.x), 2.0f + 1e-4f);
        EXPECT_EQ(normal, vector3(0, 0, 1));
    }
}

TEST(VolumeTest, InsideTablesAndSegmentHits)
{
    World world;
    QV2_Point point("p", vector3::zero, false);
    Sphere sphere("s", vector3(0, 0, 0), 2.0f, false);
    // The x and z bounds are given in reverse on purpose; the constructor has to sort them, as the
    // checks of m_x1, m_z1 and the position show.
    AxisAlignBox box("b", 10, -10, 0, 5, 3, 1, false);
    NULLPoint null;
    struct Case {
        const Volume* volume;
        vector3 at;
        bool inside;
    };
    // The edges differ by kind. A sphere includes its surface (x = 2 at radius 2), while a box
    // excludes its faces, the lower y = 0 as well as the upper x = 10 and z = 3. A point accepts a
    // small distance around itself, and a null point holds nothing.
    const Case cases[] = {
        {&point, vector3(0.001f, 0, 0), true},   {&point, vector3(-0.0005f, 0.0005f, 0), true},
        {&point, vector3(0, -5, 0), false},      {&point, vector3(0.002f, 0, 0), false},
        {&sphere, vector3(2, 0, 0), true},       {&sphere, vector3(2.001f, 0, 0), false},
        {&box, vector3(0, 2, 2), true},          {&box, vector3(10, 2, 2), false},
        {&box, vector3(0, 0, 2), false},         {&box, vector3(0, 2, 3), false},
        {&null, vector3::zero, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.volume->Inside(c.at), c.inside) << c.volume->saveToken() << " " << c.at.x << "," << c.at.y << "," << c.at.z;
    // The position of a box is its minimum corner, not its centre.
    EXPECT_EQ(box.getPosition(), vector3(-10, 0, 1));
    EXPECT_EQ(box.m_x1, 10.0f);
    EXPECT_EQ(box.m_z1, 3.0f);

    // A value no count can have, so the 1 expected below must have been written by Intersect.
    int hits = -1;
    vector3 hit;
    for (const Volume* volume : {static_cast<const Volume*>(&sphere), static_cast<const Volume*>(&box)}) {
        // A segment that begins inside reports its own start as the hit, not the place where it
        // leaves.
        const vector3 inside = volume == &sphere ? vector3(0.5f, 0, 0) : vector3(0, 1, 2);
        ASSERT_TRUE(volume->Intersect(inside, vector3(100, 100, 100), hits, &hit));
        EXPECT_EQ(hits, 1);
        EXPECT_EQ(hit, inside);
    }
    ASSERT_TRUE(sphere.Intersect(vector3(-10, 0, 0), vector3(10, 0, 0), hits, &hit));
    // Of the two crossings the one nearer the start is reported: -2 for the sphere, and likewise
    // -10 for the box.
    EXPECT_NEAR(hit.x, -2.0f, 1e-4);
    ASSERT_TRUE(box.Intersect(vector3(-20, 2, 2), vector3(20, 2, 2), hits, &hit));
    EXPECT_NEAR(hit.x, -10.0f, 1e-4);
    // Preset to 7 to tell a count set to 0 from one left alone: both volumes report no hit, but
    // only the point writes the count.
    hits = 7;
    EXPECT_FALSE(point.Intersect(vector3(5, 0, 0), vector3(-5, 0, 0), hits, &hit));
    EXPECT_EQ(hits, 0);
    hits = 7;
    EXPECT_FALSE(null.Intersect(vector3(5, 0, 0), vector3(-5, 0, 0), hits, &hit));
    EXPECT_EQ(hits, 7) << "a null point leaves the count alone";
}

TEST(VolumeTest, TheQuaternionCacheAndHyperspaceRegistration)
{
    World world;
    Sphere* zone = SimKit::file(new Sphere("zone", vector3::zero, 10.0f, true), vector3::zero);
    EXPECT_EQ(world.u().m_frameCount, 0u);
    zone->setCoordSys(matrix3(0, 0, -1, 0, 1, 0, 1, 0, 0));
    // The cache goes by frame number. In frame 0 the quaternion already counts as current, so the
    // matrix just set shows only after a tick.
    EXPECT_EQ(zone->getCoordSysQuat(), quat::identity) << "frame 0 counts as computed";
    world.tick();
    EXPECT_EQ(zone->getCoordSysQuat(), physQuatFromCoordSys(matrix3(0, 0, -1, 0, 1, 0, 1, 0, 0)));

    // Switched on, a volume inhibits jumps: registered with the hyperspace manager once; off, it
    // leaves the set (once, however often it is switched off).
    const std::vector<EntID>& inhibitors = world.u().getHyperspaceManager().getInhibitors();
    zone->setHyperspaceable(true);
    zone->setHyperspaceable(false);
    EXPECT_TRUE(inhibitors.empty());
    zone->setHyperspaceable(false);
    EXPECT_TRUE(inhibitors.empty());
    zone->setHyperspaceable(true);
    ASSERT_EQ(inhibitors.size(), 1u);
    EXPECT_EQ(inhibitors[0].getEntPtr(), zone);
    zone->setHyperspaceable(true);
    EXPECT_EQ(inhibitors.size(), 1u) << "registered once";
}

TEST(ZeroMassObjectTest, NoHealthUpdateAndTheBoxesFollowEveryTick)
{
    World world;
    // Regeneration is configured so that unchanged health means something: an object with health
    // updates would gain some over the five ticks.
    SimKit::plainRecord(EntType::WeaponFire, "slow_bullet")->regentime = 1.0f;
    // A very small speed, about 0.000005 per tick: it must still count as moving, and the bounds
    // must follow even so short a step.
    auto* fire = SimKit::file(new SimKit::KitWeaponFire("slow_bullet"), vector3::zero, vector3(0, 0, 0.0001f));
    ASSERT_NE(fire, nullptr);
    fire->setCurrentHealth(1.0f);
    EXPECT_TRUE(fire->isMoving());
    EXPECT_EQ(fire->getEntRigidBodyPtr(), nullptr);
    float lastBoxZ = fire->getBoundingSphere().Center.z;
    for (int tick = 0; tick < 5; ++tick) {
        world.tick();
        // The first tick is left out of the comparison because it runs no physics and the box has
        // nothing to follow.
        if (tick > 0) {
            EXPECT_GT(fire->getBoundingSphere().Center.z, lastBoxZ) << "tick " << tick;
        }
        lastBoxZ = fire->getBoundingSphere().Center.z;
    }
    EXPECT_EQ(fire->getCurrentHealth(), 1.0f) << "no regeneration";
    EXPECT_EQ(fire->getExistTime(), 0.0f);
    // The matrix follows a quaternion set at once.
    fire->setCoordSys(physQuatFromCoordSys(matrix3(0, 0, -1, 0, 1, 0, 1, 0, 0)));
    // No tick between setter and read: unlike the frame-bound caches above, the matrix is up to
    // date straight away. The trip through a quaternion costs a little rounding, hence the
    // tolerance.
    EXPECT_NEAR(fire->getCoordSys().GetRow(2).x, 1.0f, 1e-6);
}

TEST(ZeroMassObjectTest, APoolThatCannotGrowYieldsNoBodyAndNoCrash)
{
    const QvTest::FatalReportsExpected theExhaustedPoolIsReported;
    SimKit::Diagnostics diagnostics;
    // Fill the blocks the pool has, then refuse the next one.
    std::vector<ZeroMassBody*> held;
    // The block source is static and thus shared by everything in the process; it is kept here and
    // must be put back before other code needs a new block.
    const FixedSizeObjAllocatorBase::BlockSource source = FixedSizeObjAllocatorBase::s_blockSource;
    FixedSizeObjAllocatorBase::s_blockSource = [](uint32_t) -> void* { return nullptr; };
    ZeroMassBody* body = nullptr;
    // Uses up the free records of the existing blocks; the first null comes when the pool asks for
    // a block and is refused. Each body is held, as freeing one would give the pool a record
    // again.
    while ((body = new ZeroMassBody(false)) != nullptr)
        held.push_back(body);
    EXPECT_TRUE(diagnostics.contains("ZeroMassBody: no memory for a block of 1000 records"));
    {
        World world;
        SimKit::KitWeaponFire* fire = new SimKit::KitWeaponFire("bodiless");
        // With no body behind it the object must still work: setting a velocity has no effect, the
        // position reads as zero, and deletion copes with the missing body.
        EXPECT_EQ(fire->getZeroMassBody(), nullptr);
        fire->setVelocity(vector3(1, 0, 0));
        EXPECT_EQ(fire->getPosition(), vector3::zero);
        delete fire;
    }
    FixedSizeObjAllocatorBase::s_blockSource = source;
    for (ZeroMassBody* b : held)
        delete b;
    body = new ZeroMassBody(false);
    EXPECT_NE(body, nullptr) << "the pool works again once blocks can be had";
    delete body;
}

// A game saved at frame k, loaded and continued, gives the digests of the game played through.
TEST(PhysicsSaveTest, SaveAtATickRestoreAndContinueMatchesTheUninterruptedRun)
{
    constexpr int kBefore = 12;
    constexpr int kAfter = 30;
    // Called for the first run only. The second gets its objects from the save alone, so anything
    // the save leaves out shows up as a different digest.
    auto setUp = []() {
        SimKit::KitShip* carrier = SimKit::spawnShip(0, vector3(0, 0, 0), vector3(0, 0, 15));
        SimKit::KitShip* rider = SimKit::spawnShip(0, vector3(4, 0, 0));
        carrier->latchObject(rider, true);
        // Clear of the carrier: this game is about the bodies, not their collisions.
        SimKit::KitShip* spinner = SimKit::spawnShip(1, vector3(500, 0, 0), vector3(-3, 1, 0));
        spinner->setRandomAngularVelocity(1.5f);
        // Spin and damping change the body's state each tick, giving the save more to preserve
        // than positions in straight flight.
        spinner->getRigidBody()->setDamping(true, true);
        SimKit::file(new AxisAlignBox("box", -5, 5, -5, 5, -5, 5, true), vector3::zero);
    };
    std::vector<uint64_t> through;
    std::string save;
    {
        SimKit::Diagnostics diagnostics;
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        setUp();
        app.frame(kBefore);
        // Saved between frames 12 and 13; the same game then plays on, so `through` holds frames
        // 13 to 42, the ones the loaded game has to repeat.
        save = SimKit::saveRunningGame(SaveType_Full);
        ASSERT_FALSE(save.empty());
        through = app.frameDigests(kAfter);
        GameObj::Instance()->requestExit();
        GameObj::Instance()->ExitGame();
    }
    SimKit::Diagnostics diagnostics;
    // The first app has gone out of scope by now, so the load starts from a fresh app and can't
    // lean on objects left from the saved game.
    SimKit::GameApp app(2);
    ASSERT_TRUE(SimKit::loadGame(save));
    EXPECT_GT(PhysicsEngine::i()->deterministicObjects().size(), 3u) << "the bodies came back into the engine";
    const std::vector<uint64_t> resumed = app.frameDigests(kAfter);
    // Checked before the loop, which indexes both lists by the length of the first.
    ASSERT_EQ(resumed.size(), through.size());
    for (size_t i = 0; i < through.size(); ++i)
        ASSERT_EQ(resumed[i], through[i]) << "first difference " << i + 1 << " frames after the load";
    // Guards the comparison itself: a digest that never changed would match in every frame and
    // prove nothing.
    EXPECT_NE(through.front(), through.back());
    GameObj::Instance()->requestExit();
    GameObj::Instance()->ExitGame();
}

namespace {

// A physics-heavy game from its start: the digest after each of its frames.
std::vector<uint64_t> PlayPhysicsGame()
{
    SimKit::Diagnostics diagnostics;
    SimKit::GameApp app(2);
    std::vector<uint64_t> digests;
    // A failed start gives an empty list, which the caller's check for 60 digests catches.
    if (!GameObj::StartGame())
        return digests;
    // One second is about 20 updates, so a death begun at frame 10 runs its course and the removal
    // falls well within the 60 frames.
    SimKit::plainRecord(EntType::Ship, "twin_dier")->entDieTime = 1.0f;
    SimKit::KitShip* carrier = SimKit::spawnShip(0, vector3(0, 0, 0), vector3(0, 0, 15));
    carrier->latchObject(SimKit::spawnShip(0, vector3(4, 0, 0)), false);
    SimKit::KitShip* dier = SimKit::spawnShip(1, vector3(30, 0, 0), vector3(1, 2, 3), nullptr, "twin_dier");
    // The four spinners differ by index: owners 0, 1, 0, 1, x at 0, 50, 100 and 150, and the first
    // damping flag on for the even ones.
    for (int i = 0; i < 4; ++i) {
        SimKit::KitShip* spinner = SimKit::spawnShip(i % 2, vector3(50.0f * i, 10, 0), vector3(-3, 1, 0.5f * i));
        spinner->setRandomAngularVelocity(1.5f);
        spinner->getRigidBody()->setDamping(i % 2 == 0, true);
    }
    for (int frame = 0; frame < 60; ++frame) {
        // Killed before the frame is played, so frame 10 is already the first one of its dying.
        if (frame == 10)
            dier->makeDead(Ent::RD_Damage, 0, nullptr);
        app.frame();
        digests.push_back(SimKit::digest(*universe));
    }
    GameObj::Instance()->requestExit();
    GameObj::Instance()->ExitGame();
    return digests;
}

}  // namespace

// Two processes, one with its heap disturbed first, play the same game: the same digest every tick.
TEST(PhysicsTwinTest, TwoProcessesAgreeEveryTick)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Forked before either side starts a game, so both begin from the same process state and
    // differ only by the heap noise.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        std::vector<void*> noise;
        // Block sizes vary from 24 to 2023 bytes; i = 1, for example, gives 24 + 7919 % 2000 =
        // 1943.
        for (int i = 0; i < 2000; ++i)
            noise.push_back(std::malloc(static_cast<size_t>(24 + (i * 7919) % 2000)));
        // Freeing every second block leaves holes of many sizes, so the child's game gets other
        // addresses than the parent's. A result that depends on pointer values or their order
        // would then differ.
        for (size_t i = 0; i < noise.size(); i += 2)
            std::free(noise[i]);
        const std::vector<uint64_t> digests = PlayPhysicsGame();
        const size_t bytes = digests.size() * sizeof(uint64_t);
        // _exit ends the child here without running exit handlers or returning to the test runner,
        // which would otherwise carry on with the remaining tests a second time. The status tells
        // the parent whether everything was written.
        _exit(write(fds[1], digests.data(), bytes) == static_cast<ssize_t>(bytes) ? 0 : 1);
    }
    // The parent's write end has to be closed, or read would never report the end of the data if
    // the child sent too little.
    close(fds[1]);
    // The parent plays its whole game before reading. The child isn't held up by that: 60 digests
    // of 8 bytes are 480 bytes, which a pipe buffers.
    const std::vector<uint64_t> here = PlayPhysicsGame();
    std::vector<uint64_t> there(here.size());
    size_t got = 0;
    // A read may return only part of the data, so the rest is asked for at the offset reached. The
    // loop ends when the child's end is closed, on an error, or when the buffer is full and 0
    // bytes are asked for.
    for (ssize_t n; (n = read(fds[0], reinterpret_cast<char*>(there.data()) + got, there.size() * 8 - got)) > 0;)
        got += static_cast<size_t>(n);
    close(fds[0]);
    int status = 0;
    // Waiting also collects the child, so no finished process is left behind.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(here.size(), 60u);
    // A child that stopped early would leave zeros at the end of `there`; this reports the short
    // transfer itself instead of a false difference in some tick.
    ASSERT_EQ(got, here.size() * 8);
    for (size_t tick = 0; tick < here.size(); ++tick)
        ASSERT_EQ(there[tick], here[tick]) << "first difference at tick " << tick + 1;
    EXPECT_NE(here.front(), here.back());
}
