// Physics bodies and the engine: hand-worked steps with their exact bits, the engine's lists, the
// shared matrix-to-quaternion conversion, a two-body run against a double-precision reference, the
// saved chunks (and damaged ones) and the zero-mass pool.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Source/Engine/FixedSizeObjAllocator.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Physics/RigidBodyController.h"
#include "Source/Engine/Physics/ZeroMassBody.h"
#include "Source/Engine/SaveGameData.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

uint32_t Bits(float value)
{
    uint32_t out;
    std::memcpy(&out, &value, 4);
    return out;
}

constexpr float kDt = 0.05f;

// A controller that pushes by a fixed acceleration inside the step (and records that it ran).
class PushController : public RigidBodyController {
public:
    explicit PushController(const vector3& push) : m_push(push) {}
    void applyForcesAndTorques(float) override
    {
        ++m_calls;
        m_rigidBody->addForce(m_push);
    }
    vector3 m_push;
    int m_calls = 0;
};

// A body that counts its steps, for the engine's order.
class CountingBody : public RigidBody {
public:
    CountingBody(std::vector<int>* log, int tag) : RigidBody("counting", false), m_log(log), m_tag(tag) {}
    void simulateTimeStep(float dt) override
    {
        m_log->push_back(m_tag);
        RigidBody::simulateTimeStep(dt);
    }
    std::vector<int>* m_log;
    int m_tag;
};

class PhysicsEngineTest : public ::testing::Test {
protected:
    void SetUp() override { PhysicsEngine::shutdown(); }
    void TearDown() override { PhysicsEngine::shutdown(); }
};

}  // namespace

TEST_F(PhysicsEngineTest, StepsInListOrderSkipsDisabledBodiesAndRemovesBySwappingWithTheLast)
{
    std::vector<int> log;
    CountingBody a(&log, 1), b(&log, 2), c(&log, 3);
    PhysicsEngine* engine = PhysicsEngine::i();
    for (RigidBody* body : {&a, &b, &c})
        engine->addPhysicsObject(body);
    b.m_simulationEnabled = false;
    b.setVelocity(vector3(1, 0, 0));
    engine->solve(kDt);
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    EXPECT_EQ(b.getPosition(), vector3::zero) << "a switched-off body keeps both states";
    EXPECT_FALSE(b.hasMoved());
    engine->removePhysicsObject(&a);
    ASSERT_EQ(engine->deterministicObjects().size(), 2u);
    EXPECT_EQ(engine->deterministicObjects()[0], &c);
    EXPECT_EQ(engine->deterministicObjects()[1], &b);
    engine->removePhysicsObject(&a);  // not held: nothing changes
    EXPECT_EQ(engine->bodyCount(), 2u);
    engine->removePhysicsObject(&b);
    engine->removePhysicsObject(&c);
}

// One step of 0.05 s from rest at the origin, each row a case worked by hand in 32-bit floats.
TEST(RigidBodyStepTest, EdgeCasesToTheBit)
{
    struct Case {
        const char* what;
        vector3 velocity;
        bool damping;
        uint32_t velocityX;  // bits after the step
        uint32_t positionX;
    };
    const Case cases[] = {
        // -0.2 × 10 = -2 of controller force, 10 + (-2 × 0.05) = 9.9f; 9.9f × 0.05 = 0.495f.
        {"damping from 10", vector3(10, 0, 0), true, 0x411E6666u, 0x3EFD70A3u},
        // 0.03² = 0.0009 < 0.001: the velocity is zeroed before it moves the body.
        {"0.0009 stops", vector3(0.03f, 0, 0), false, 0x00000000u, 0x00000000u},
        // sqrt(0.0011)² = 0.0011: it keeps moving.
        {"0.0011 moves", vector3(std::sqrt(0.0011f), 0, 0), false, Bits(std::sqrt(0.0011f)),
         Bits(std::sqrt(0.0011f) * kDt)},
    };
    for (const Case& c : cases) {
        RigidBody body("case", false);
        body.setVelocity(c.velocity);
        body.setDamping(c.damping, false);
        body.simulateTimeStep(kDt);
        EXPECT_EQ(Bits(body.getVelocity().x), c.velocityX) << c.what;
        EXPECT_EQ(Bits(body.getPosition().x), c.positionX) << c.what;
        EXPECT_EQ(body.previous().velocity, c.velocity) << c.what << ": the old state stays readable";
    }
    // Angular: below 1e-10 squared the spin is dropped, above it stays.
    RigidBody slow("slow", false), spin("spin", false);
    slow.setAngularVelocity(vector3(0, 0.9e-5f, 0));
    spin.setAngularVelocity(vector3(0, 1.1e-5f, 0));
    slow.simulateTimeStep(kDt);
    spin.simulateTimeStep(kDt);
    EXPECT_EQ(slow.getAngularVelocity(), vector3::zero);
    EXPECT_EQ(spin.getAngularVelocity().y, 1.1e-5f);
    EXPECT_EQ(slow.getOrientation(), quat::identity) << "no spin leaves the orientation";
}

TEST(RigidBodyStepTest, DampingOnlyWhileNoControllerThrusts)
{
    RigidBody body("damped", false);
    body.setVelocity(vector3(10, 0, 0));
    body.setDamping(true, true);
    PushController push(vector3(0, 1, 0));
    body.addController(&push);
    body.simulateTimeStep(kDt);
    EXPECT_EQ(body.getVelocity().x, 10.0f) << "a thrusting controller suspends the damping";
    EXPECT_EQ(body.getVelocity().y, 1.0f * kDt);
    push.m_push = vector3::zero;
    body.simulateTimeStep(kDt);
    EXPECT_LT(body.getVelocity().x, 10.0f);
    body.removeController(&push);
    EXPECT_FALSE(push.isControllingRigidBody());
}

TEST(RigidBodyStepTest, ForcesFromControllersOutsideAndAdditionalVelocities)
{
    RigidBody body("forces", false);
    PushController push(vector3(2, 0, 0));
    body.addController(&push);
    body.addForce(vector3(0, 4, 0));  // from outside: the next step
    body.simulateTimeStep(kDt);
    EXPECT_EQ(push.m_calls, 1);
    EXPECT_EQ(body.current().force, vector3(2, 4, 0)) << "the controller's push reached the same step";
    EXPECT_EQ(body.pendingForce(), vector3::zero) << "the outside force is used once";
    body.removeAllControllers();
    body.simulateTimeStep(kDt);
    EXPECT_EQ(body.current().force, vector3::zero);

    // The additional velocity: replaced, not added; one step only.
    RigidBody extra("extra", false);
    extra.setAdditionalVelocity(vector3(100, 0, 0));
    extra.setAdditionalVelocity(vector3(20, 0, 0));
    extra.simulateTimeStep(kDt);
    EXPECT_EQ(extra.getPosition().x, 20.0f * kDt);
    extra.simulateTimeStep(kDt);
    EXPECT_EQ(extra.getPosition().x, 20.0f * kDt) << "it lasted one step";
    EXPECT_EQ(extra.getVelocity(), vector3::zero);

    // stop() clears the states and the controller sums, not what waits from outside.
    RigidBody stopped("stopped", false);
    stopped.setVelocity(vector3(5, 0, 0));
    stopped.addForce(vector3(1, 1, 1));
    stopped.addTorque(vector3(0, 2, 0));
    stopped.stop();
    EXPECT_EQ(stopped.getVelocity(), vector3::zero);
    EXPECT_EQ(stopped.pendingForce(), vector3(1, 1, 1));
    EXPECT_EQ(stopped.pendingTorque(), vector3(0, 2, 0));
}

TEST(RigidBodyStepTest, EachStepRunsTheControllersTheListHoldsThen)
{
    // The first controller is reached from the body itself: it must follow every change of the list.
    RigidBody body("driven", false);
    PushController a(vector3(1, 0, 0));
    PushController b(vector3(0, 1, 0));
    const struct {
        std::function<void()> change;
        vector3 force;
        int callsA, callsB;
    } steps[] = {
        {[&] { body.addController(&a); }, vector3(1, 0, 0), 1, 0},
        {[&] { body.addController(&b); }, vector3(1, 1, 0), 2, 1},
        {[&] { body.removeController(&a); }, vector3(0, 1, 0), 2, 2},
        {[&] { body.addController(&a); }, vector3(1, 1, 0), 3, 3},
        {[&] { body.removeController(&b); }, vector3(1, 0, 0), 4, 3},
        {[&] { body.removeAllControllers(); }, vector3::zero, 4, 3},
        {[&] { body.addController(&b); }, vector3(0, 1, 0), 4, 4},
    };
    int step = 0;
    for (const auto& s : steps) {
        s.change();
        body.simulateTimeStep(kDt);
        EXPECT_EQ(body.current().force, s.force) << "step " << step;
        EXPECT_EQ(a.m_calls, s.callsA) << "step " << step;
        EXPECT_EQ(b.m_calls, s.callsB) << "step " << step;
        ++step;
    }
    body.removeAllControllers();
}

TEST(RigidBodyStepTest, SettersWriteTheCurrentStateOnlyZeroMassSettersBoth)
{
    RigidBody rigid("rigid", false);
    rigid.setPosition(vector3(1, 2, 3));
    EXPECT_EQ(rigid.getPosition(), vector3(1, 2, 3));
    EXPECT_EQ(rigid.previous().position, vector3::zero);
    EXPECT_TRUE(rigid.hasMoved());
    rigid.copyBodyStates();
    EXPECT_FALSE(rigid.hasMoved());

    ZeroMassBody* zero = new ZeroMassBody(false);
    ASSERT_NE(zero, nullptr);
    zero->setPosition(vector3(1, 2, 3));
    zero->setVelocity(vector3(0, 0, 10));
    EXPECT_EQ(zero->current().position, zero->previous().position);
    EXPECT_EQ(zero->previous().velocity, vector3(0, 0, 10));
    zero->simulateTimeStep(kDt);
    EXPECT_EQ(zero->current().position, vector3(1, 2, 3.5f));
    EXPECT_EQ(zero->previous().position, vector3(1, 2, 3));
    EXPECT_EQ(zero->current().reserved0, vector3::zero);
    delete zero;
}

// The one conversion: rows are side, up, forward. Each case by hand (float bits of √2 / 2).
TEST(PhysicsConversionTest, MatrixToQuaternionBranchesAndTies)
{
    const float h = 0.70710677f;  // 0x3F3504F3
    ASSERT_EQ(Bits(h), 0x3F3504F3u);
    struct Case {
        const char* what;
        matrix3 m;
        quat q;
    };
    const Case cases[] = {
        {"identity (trace)", matrix3::ident, quat(1, 0, 0, 0)},
        {"quarter turn about y (trace 1)", matrix3(0, 0, -1, 0, 1, 0, 1, 0, 0), quat(h, 0, h, 0)},
        {"half turn about x (first largest)", matrix3(1, 0, 0, 0, -1, 0, 0, 0, -1), quat(0, 1, 0, 0)},
        {"half turn about z (third largest)", matrix3(-1, 0, 0, 0, -1, 0, 0, 0, 1), quat(0, 0, 0, 1)},
        // m00 = m11 = 0: the second does not win a tie.
        {"half turn about x+y (tie keeps x)", matrix3(0, 1, 0, 1, 0, 0, 0, 0, -1), quat(0, h, h, 0)},
        // m11 = m22 = 0 above m00: y wins over x, z does not win the tie with y.
        {"half turn about y+z (tie keeps y)", matrix3(-1, 0, 0, 0, 0, 1, 0, 1, 0), quat(0, 0, h, h)},
    };
    for (const Case& c : cases) {
        const quat q = physQuatFromCoordSys(c.m);
        EXPECT_EQ(Bits(q.w), Bits(c.q.w)) << c.what;
        EXPECT_EQ(Bits(q.x), Bits(c.q.x)) << c.what;
        EXPECT_EQ(Bits(q.y), Bits(c.q.y)) << c.what;
        EXPECT_EQ(Bits(q.z), Bits(c.q.z)) << c.what;
    }
}

// Two bodies over 200 steps (forces from a controller and from outside, damping, spin and an
// extra angular velocity) against the same equations integrated in double precision.
TEST(RigidBodyReferenceTest, TwoBodiesFollowADoublePrecisionReference)
{
    struct Ref {
        double p[3] = {0, 0, 0}, v[3] = {0, 0, 0}, q[4] = {1, 0, 0, 0}, w[3] = {0, 0, 0};
    };
    auto mulPure = [](const double* q, const double* v, double* out) {
        out[0] = -q[1] * v[0] - q[2] * v[1] - q[3] * v[2];
        out[1] = q[0] * v[0] + q[2] * v[2] - q[3] * v[1];
        out[2] = q[0] * v[1] - q[1] * v[2] + q[3] * v[0];
        out[3] = q[0] * v[2] + q[1] * v[1] - q[2] * v[0];
    };
    auto refStep = [&](Ref& r, const double* force, const double* torque, const double* extraW, double dt) {
        for (int i = 0; i < 3; ++i) {
            r.v[i] += force[i] * dt;
            r.p[i] += r.v[i] * dt;
            r.w[i] += torque[i] * dt;
        }
        double a[4], b[4];
        mulPure(r.q, r.w, a);
        mulPure(r.q, extraW, b);
        double n = 0;
        for (int i = 0; i < 4; ++i) {
            r.q[i] += dt * 0.5 * a[i] + dt * 0.5 * b[i];
            n += r.q[i] * r.q[i];
        }
        for (double& c : r.q)
            c /= std::sqrt(n);
    };
    // The controller outlives the body it is attached to (a body lets go of its controllers when
    // it goes).
    PushController push(vector3(1.5f, 0, -0.5f));
    RigidBody first("first", false), second("second", false);
    first.addController(&push);
    first.setVelocity(vector3(3, 0, 0));
    first.setAngularVelocity(vector3(0, 0.4f, 0));
    second.setPosition(vector3(100, 0, 0));
    second.setVelocity(vector3(-2, 1, 0));
    second.setDamping(true, false);
    Ref a, b;
    a.v[0] = 3;
    a.w[1] = 0.4;
    b.p[0] = 100;
    b.v[0] = -2;
    b.v[1] = 1;
    const double zero[3] = {0, 0, 0};
    for (int step = 0; step < 200; ++step) {
        const double outside[3] = {0, step % 10 == 0 ? 2.0 : 0.0, 0};
        if (step % 10 == 0)
            first.addForce(vector3(0, 2, 0));
        const double torque[3] = {0.1, 0, 0};
        first.addTorque(vector3(0.1f, 0, 0));
        const double extra[3] = {0, 0, step == 50 ? 1.0 : 0.0};
        if (step == 50)
            first.setAdditionalAngularVelocity(vector3(0, 0, 1));
        const double forceA[3] = {1.5, outside[1], -0.5};
        refStep(a, forceA, torque, extra, 0.05);
        const double forceB[3] = {-0.2 * b.v[0], -0.2 * b.v[1], -0.2 * b.v[2]};
        refStep(b, forceB, zero, zero, 0.05);
        first.simulateTimeStep(kDt);
        second.simulateTimeStep(kDt);
    }
    const auto close = [](double ref, float got, double tolerance) { return std::fabs(ref - got) <= tolerance; };
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(close(a.p[i], first.getPosition()[i], 1e-3 * (1 + std::fabs(a.p[i])))) << i;
        EXPECT_TRUE(close(a.v[i], first.getVelocity()[i], 1e-4 * (1 + std::fabs(a.v[i])))) << i;
        EXPECT_TRUE(close(b.p[i], second.getPosition()[i], 1e-3 * (1 + std::fabs(b.p[i])))) << i;
        EXPECT_TRUE(close(b.v[i], second.getVelocity()[i], 1e-4)) << i;
    }
    const quat q = first.getOrientation();
    EXPECT_TRUE(close(a.q[0], q.w, 1e-4) && close(a.q[1], q.x, 1e-4) && close(a.q[2], q.y, 1e-4) &&
                close(a.q[3], q.z, 1e-4))
        << q.w << " " << q.x << " " << q.y << " " << q.z;
    EXPECT_LT(std::fabs(a.q[0]), 0.99) << "the run turned the body: the comparison is not of the identity";
}

// Saving a body and reading it back; a short chunk and a controller reference of another kind
// fail naming the chunk and leave the body as it was.
TEST(RigidBodySaveTest, RoundTripAndDamagedChunks)
{
    const QvTest::FatalReportsExpected damagedChunksAreReported;
    SimKit::Diagnostics diagnostics;
    RigidBody* body = new RigidBody("saved", true);
    body->setPosition(vector3(1, 2, 3));
    body->setVelocity(vector3(4, 5, 6));
    body->simulateTimeStep(kDt);
    body->setAdditionalVelocity(vector3(7, 0, 0));
    body->setDamping(true, false);
    // Pushed between steps (a collision or a weapon's hit after the tick's step): the push waits
    // for the next step, in the save too.
    body->addForce(vector3(0, 8, 0));
    body->addTorque(vector3(0, 0, 0.5f));
    body->m_simulationEnabled = false;
    std::string bytes;
    {
        SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_HexText);
        data.beginSaving(SaveType_Full);
        ASSERT_TRUE(data.createIDMap(SaveType_Full));
        ASSERT_TRUE(data.saveObjectDatabase(SaveType_Full));
        data.endSaving();
        bytes = SimKit::bytesOf(data);
    }
    const size_t rigid = bytes.find("RigidBody");
    ASSERT_NE(rigid, std::string::npos);
    for (const char* key : {"m_bodystates", "m_currentIsZero", "m_controllers", "m_additionalVelocity",
                            "m_additionalAngularVelocity", "m_linearDamping", "m_angularDamping", "m_force",
                            "m_torque", "PhysicsObject", "m_simulationEnabled"})
        EXPECT_NE(bytes.find(key, rigid), std::string::npos) << key;
    EXPECT_LT(bytes.find("m_bodystates", rigid), bytes.find("m_angularDamping", rigid));

    const RigidBodyState before = body->current();
    delete body;
    auto load = [&](const std::string& file, RigidBody*& out) {
        QvTest::TempDir dir;
        const std::string path = dir / "body.sav";
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
        SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_HexText);
        out = nullptr;
        if (!data.restoreIDMap())
            return false;
        for (SaveObject* object : SaveObject::s_list) {
            if (RigidBody* rb = dynamic_cast<RigidBody*>(object))
                out = rb;
        }
        const bool ok = data.loadObjectDatabase();
        if (ok)
            data.saveablesPostRestore();
        return ok;
    };
    RigidBody* back = nullptr;
    ASSERT_TRUE(load(bytes, back));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::memcmp(&back->current(), &before, sizeof before), 0);
    EXPECT_FALSE(back->m_simulationEnabled);
    back->m_simulationEnabled = true;
    back->simulateTimeStep(kDt);
    // Damped (the flag came back) and pushed by the additional velocity (restored too).
    const float damped = before.velocity.x + (0.0f - 0.2f * before.velocity.x) * kDt;
    EXPECT_EQ(back->getPosition().x, (before.position.x + damped * kDt) + 7.0f * kDt);
    // The waiting push reached the step: the outside force plus the damping (no controller thrusts).
    EXPECT_EQ(back->getVelocity().y, before.velocity.y + (8.0f + (0.0f - 0.2f * before.velocity.y)) * kDt);
    EXPECT_EQ(back->getAngularVelocity().z, before.angularVelocity.z + 0.5f * kDt);
    delete back;

    // Cut inside m_bodystates: the load fails naming the chunk and takes nothing.
    diagnostics.clear();
    const size_t states = bytes.find("m_bodystates", rigid);
    std::string cut = bytes.substr(0, states + 60);
    RigidBody* partial = nullptr;
    EXPECT_FALSE(load(cut, partial));
    EXPECT_TRUE(diagnostics.contains("\nSavegame truncated: chunk RigidBody, member m_bodystates") ||
                diagnostics.contains("Restoring chunk RigidBody failed at member m_bodystates"))
        << testing::PrintToString(diagnostics.lines());
    if (partial != nullptr) {
        EXPECT_EQ(partial->getPosition(), vector3::zero) << "nothing half-restored";
        delete partial;
    }
}

// A saved controller list naming an object of another class: the load fails naming the chunk and
// the member, and the body keeps no controller.
TEST(RigidBodySaveTest, AControllerReferenceOfAnotherKindIsRefused)
{
    const QvTest::FatalReportsExpected theWrongClassIsReported;
    SimKit::Diagnostics diagnostics;
    std::string text;
    {
        RigidBody body("carrier of a controller", true);
        PushController controller(vector3(1, 0, 0));
        body.addController(&controller);
        SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_HexText);
        data.beginSaving(SaveType_Full);
        ASSERT_TRUE(data.createIDMap(SaveType_Full));
        ASSERT_TRUE(data.saveObjectDatabase(SaveType_Full));
        data.endSaving();
        text = SimKit::bytesOf(data);
        body.removeAllControllers();
    }
    // The id map's entry of the controller now names a body.
    const size_t at = text.find("RigidBodyController");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::strlen("RigidBodyController"), "RigidBody");
    QvTest::TempDir dir;
    const std::string path = dir / "wrong.sav";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_HexText);
    ASSERT_TRUE(load.restoreIDMap());
    std::vector<RigidBody*> made;
    for (SaveObject* object : SaveObject::s_list) {
        if (RigidBody* rb = dynamic_cast<RigidBody*>(object))
            made.push_back(rb);
    }
    EXPECT_FALSE(load.loadObjectDatabase());
    EXPECT_TRUE(diagnostics.contains("Restoring chunk RigidBody failed at member m_controllers"))
        << testing::PrintToString(diagnostics.lines());
    for (RigidBody* rb : made) {
        EXPECT_TRUE(rb->controllers().empty()) << "nothing half-restored";
        delete rb;
    }
}

// Bodies and flight controllers come from pools whose blocks are handed out from their start
// upward, so that objects made one after another lie one after another in memory and a walk in
// creation order reads forward; a freed slot is the next one handed out.
TEST(ObjectPoolTest, BlocksAreHandedOutUpwardAndAFreedSlotComesBackFirst)
{
    struct Record {
        double values[5];
    };
    FixedSizeObjAllocator<Record, 8> pool("test records");
    std::vector<char*> slots;
    for (int i = 0; i < 10; ++i)
        slots.push_back(static_cast<char*>(pool.allocate()));
    EXPECT_EQ(pool.blockCount(), 2u);
    for (size_t i = 1; i < slots.size(); ++i) {
        if (i != 8) {
            EXPECT_EQ(slots[i] - slots[i - 1], static_cast<std::ptrdiff_t>(sizeof(Record))) << i;
        }
    }
    pool.release(slots[3]);
    EXPECT_EQ(pool.allocate(), slots[3]);
    for (char* slot : slots)
        pool.release(slot);
    EXPECT_EQ(pool.inUse(), 0u);
}
