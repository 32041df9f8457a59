// The legacy physics bodies through a whole save and load in the legacy container: each body comes
// back with both state records and its buffer flag, and after the post-restores its current and
// previous state are the records the flag names; the engine's statistics line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Physics/PointMass.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Physics/ZeroMassBody.h"
#include "Source/Engine/SaveGameData.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"

namespace {

bool SameBits(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

// The record the buffer flag names as current, and the other one.
template <class Body, class State>
void ExpectBoundByFlag(const Body& body, const State* records, bool currentIsZero)
{
    EXPECT_EQ(&body.current(), &records[currentIsZero ? 0 : 1]);
    EXPECT_EQ(&body.previous(), &records[currentIsZero ? 1 : 0]);
}

TEST(LegacyPhysicsBodies, ComeBackFromASaveWithTheirStatesBoundByTheBufferFlag)
{
    LegacySaveRoundTrip trip;
    // Bodies stepped an odd and an even number of times, so that each flag value is saved.
    std::vector<RigidBody*> bodies;
    for (int steps : {1, 2}) {
        auto* body = new RigidBody("body", true);
        body->setPosition(vector3(1.0f * steps, 2.0f, 3.0f));
        body->setVelocity(vector3(4.0f, -5.0f, 0.5f * steps));
        body->setAngularVelocity(vector3(0.0f, 0.25f, 0.0f));
        body->addForce(vector3(0.0f, 0.0f, 7.0f));
        for (int i = 0; i < steps; ++i)
            body->simulateTimeStep(0.1f);
        trip.keep(body);
        bodies.push_back(body);
    }
    auto* bolt = new ZeroMassBody(true);
    bolt->setPosition(vector3(-3.0f, 0.0f, 9.0f));
    bolt->setVelocity(vector3(100.0f, 0.0f, 0.0f));
    bolt->setAngularVelocity(vector3(1.0f, 0.0f, 0.0f));
    bolt->simulateTimeStep(0.1f);
    trip.keep(bolt);

    const std::vector<SaveObject*> loaded = trip.saveAndLoad();
    ASSERT_FALSE(trip.failed()) << trip.refusal();
    std::vector<RigidBody*> rigid;
    std::vector<ZeroMassBody*> zero;
    for (SaveObject* object : loaded) {
        if (auto* body = dynamic_cast<RigidBody*>(object))
            rigid.push_back(body);
        if (auto* body = dynamic_cast<ZeroMassBody*>(object))
            zero.push_back(body);
    }
    ASSERT_EQ(rigid.size(), 2u);
    ASSERT_EQ(zero.size(), 1u);
    for (size_t i = 0; i < rigid.size(); ++i) {
        SCOPED_TRACE(i);
        const RigidBody& was = *bodies[i];
        const RigidBody& is = *rigid[i];
        EXPECT_EQ(is.currentIsZero(), was.currentIsZero());
        EXPECT_TRUE(SameBits(&is.current(), &was.current(), sizeof(RigidBodyState)));
        EXPECT_TRUE(SameBits(&is.previous(), &was.previous(), sizeof(RigidBodyState)));
        EXPECT_EQ(is.m_simulationEnabled, was.m_simulationEnabled);
        // The records are the body's own, in the order the flag says.
        const RigidBodyState* records = std::min(&is.current(), &is.previous());
        ExpectBoundByFlag(is, records, is.currentIsZero());
    }
    EXPECT_NE(rigid[0]->currentIsZero(), rigid[1]->currentIsZero());
    EXPECT_TRUE(SameBits(&zero[0]->current(), &bolt->current(), sizeof(ZeroMassBodyState)));
    EXPECT_TRUE(SameBits(&zero[0]->previous(), &bolt->previous(), sizeof(ZeroMassBodyState)));
    // A restored body steps on from where the saved one stood.
    rigid[1]->simulateTimeStep(0.1f);
    bodies[1]->simulateTimeStep(0.1f);
    EXPECT_TRUE(SameBits(&rigid[1]->current(), &bodies[1]->current(), sizeof(RigidBodyState)));
}

TEST(LegacyPhysicsBodies, APointMassIsBoundByItsFlagAfterALoadOfItsChunk)
{
    LegacySaveRoundTrip trip;
    auto* mass = new PointMass(nullptr);
    mass->addForce(vector3(10.0f, 0.0f, 0.0f));
    mass->simulateTimeStep(0.1f);
    trip.keep(mass);
    const std::vector<SaveObject*> loaded = trip.saveAndLoad();
    ASSERT_FALSE(trip.failed()) << trip.refusal();
    PointMass* back = nullptr;
    for (SaveObject* object : loaded) {
        if (auto* m = dynamic_cast<PointMass*>(object))
            back = m;
    }
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(SameBits(&back->current(), &mass->current(), sizeof(PointMassState)));
    EXPECT_TRUE(SameBits(&back->previous(), &mass->previous(), sizeof(PointMassState)));
    // One step made the second record current: its velocity is the force's 10 × 0.1 × 0.1.
    EXPECT_FLOAT_EQ(back->current().velocity.x, 0.1f);
    EXPECT_EQ(back->previous().velocity.x, 0.0f);
}

TEST(LegacyPhysicsEngine, ItsStatisticsLineIsItsHeadingAlone)
{
    char line[32];
    std::memset(line, 'x', sizeof line);
    PhysicsEngine::i()->getStats(line);
    EXPECT_STREQ(line, "Physics: ");
    PhysicsEngine::shutdown();
}

}  // namespace
