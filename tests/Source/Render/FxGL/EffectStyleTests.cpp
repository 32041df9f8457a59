// Particle dynamics, the matrix helpers, effect shaders' tables, sprays, rings, combos and
// conditionals, device-free, with the effects' generator seeded.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix3.h"
#include "Source/Render/FxGL/FXCombo.h"
#include "Source/Render/FxGL/FXDynamicsNewton.h"
#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/FXRecordStyle.h"
#include "Source/Render/FxGL/FXRing.h"
#include "Source/Render/FxGL/FXShader.h"
#include "Source/Render/FxGL/FXSpray.h"
#include "Source/Render/FxGL/FXUtil.h"
#include "Source/Render/Objects/Mesh.h"
#include "tests/Source/Render/FxGL/FxFiles.h"
#include "tools/pmxtool/PMXWriter.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "Source/Render/Objects/Texture.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "tests/Source/Render/FxGL/FxStubStyle.h"

namespace {

constexpr float kPi = 3.14159265f;

// The n-th value (from 1) the generator gives after the seed, as the fraction effects use.
float NthUnit(unsigned seed, int n)
{
    // Restarts the generator that the effects share and leaves it n draws further on, so call it
    // after the object under test has taken its own draws.
    srand_wincompatible(seed);
    int value = 0;
    for (int i = 0; i < n; ++i)
        value = rand_wincompatible();
    // The generator's largest value is 32767, so the fraction runs from 0 to 1 with both ends
    // included.
    return static_cast<float>(value / 32767.0);
}

// The tests mostly step one object directly through Obj and Update instead of running the whole
// manager. The step length is then exactly the one given, and the children are neither aged nor
// removed between steps, so counting them counts the births.
class EffectStyles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The seed is set after the manager is made, so that nothing drawn while it is built can
        // shift the sequence a test sees.
        fx = FxTest::FreshManager();
        srand_wincompatible(12345);
    }
    void TearDown() override { FxTest::Finish(); }

    // A spray type with the given time-array rate (constant) and particle type.
    FXSpray::Type* Spray(const char* name, float rate, const char* particle)
    {
        // Two keys of equal value make the rate constant over the whole life. Index 9 has no entry
        // in the dynamics registry, so particles stay where they are born, which the position
        // tests rely on. The manager gets the type; callers may still change its fields through
        // the returned pointer before creating an object.
        auto* type = new FXSpray::Type(name);
        type->rate = {{0.0f, rate}, {1.0f, rate}};
        type->particleFx = particle;
        type->particleDynamics = 9;
        fx->TypeAdd(type);
        return type;
    }
    FXRing::Type* Ring(const char* name)
    {
        auto* type = new FXRing::Type(name);
        // With no texture name the ring needs no file from disk. Tests about textures set a name
        // themselves.
        type->texture.clear();
        fx->TypeAdd(type);
        return type;
    }
    // ObjectGet gives a const object, and the cast opens it for direct steps. A T that does not
    // match the object's class gives null. The pointer is good only while the object lives, so
    // most tests fetch it again at each use.
    template<class T>
    T* Obj(const FXManager::Handle& h)
    {
        return const_cast<T*>(dynamic_cast<const T*>(fx->ObjectGet(h)));
    }
    size_t Children(const FXManager::Handle& h) { return fx->ObjectChildren(h).size(); }

    FXManager* fx = nullptr;
};

// Dynamics ------------------------------------------------------------------------------------------------

TEST_F(EffectStyles, TheRegistryHoldsTheStandardDynamicsInItsOrder)
{
    int count = 0;
    const int* order = FXDynamicsRegistry::Indices(count);
    // The order is not numeric: 7 comes before 6, and 9 has no entry, so a lookup of it gives
    // null.
    EXPECT_EQ(std::vector<int>(order, order + count), (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 6, 8, 10}));
    EXPECT_EQ(fx->DynamicsGet(9), nullptr);
    struct Row {
        int index;
        float gravity, wind;
        int response;
    };
    for (const Row& r : {Row{0, 0, 0, 0}, Row{1, 1, 0.5f, 3}, Row{2, 1, 0.5f, 1}, Row{3, 1, 0.5f, 2}, Row{4, 0, 1, 0},
                         Row{8, 1, 1, 0}}) {
        const auto* newton = dynamic_cast<const FXDynamicsNewton*>(fx->DynamicsGet(r.index));
        ASSERT_NE(newton, nullptr) << r.index;
        EXPECT_EQ(newton->GetModifierGravity(), r.gravity) << r.index;
        EXPECT_EQ(newton->GetModifierWind(), r.wind) << r.index;
        EXPECT_EQ(newton->GetCollision(), r.response) << r.index;
        EXPECT_EQ(newton->GetDrag(), 1.0f) << r.index;
    }
    // 5 and 7 share the planar class, which is why one test further down runs the same checks over
    // both.
    EXPECT_NE(dynamic_cast<const FXDynamicsPlanar*>(fx->DynamicsGet(5)), nullptr);
    EXPECT_NE(dynamic_cast<const FXDynamicsPlanar*>(fx->DynamicsGet(7)), nullptr);
    EXPECT_NE(dynamic_cast<const FXDynamicsLocal*>(fx->DynamicsGet(6)), nullptr);
    EXPECT_NE(dynamic_cast<const FXDynamicsGravfield*>(fx->DynamicsGet(10)), nullptr);
}

TEST(EffectDynamics, DragFactor)
{
    // The expected values follow 1 - (1 - drag) x dt / 0.1, with dt held to 0..0.1 and the result
    // not below 0. Drag 0.5 over 0.05 s gives 1 - 0.5 x 0.5 = 0.75; over 0.3 s it counts as 0.1 s
    // and gives 0.5; a negative step gives 1.
    struct Case {
        float drag, dt, h;
    };
    for (const Case& c : {Case{1, 0.1f, 1}, Case{0.5f, 0.1f, 0.5f}, Case{0.5f, 0.05f, 0.75f}, Case{0, 0.2f, 0},
                          Case{0.5f, 0.3f, 0.5f}, Case{0, 0.05f, 0.5f}, Case{0.5f, -1, 1}, Case{-2, 0.1f, 0}})
        EXPECT_FLOAT_EQ(FXDragFactor(c.drag, c.dt), c.h) << c.drag << " " << c.dt;
}

TEST_F(EffectStyles, NewtonFlight)
{
    fx->DefineType("probe", 0.0f);
    const FXManager::Handle h = fx->ObjectCreate("probe", nullptr, 2);
    FXManager::Object* probe = Obj<FXManager::Object>(h);
    // The wind is static and shared by all Newton dynamics. Dynamics 8 takes it in full, so it is
    // set to zero to leave gravity as the only pull.
    FXDynamicsNewton::SetWind(vector3(0, 0, 0));
    // Grav(Ignore) from rest: the velocity is updated before the position.
    std::unique_ptr<FXManager::Dynamics> fall(fx->DynamicsGet(8)->Clone());
    fall->InitialPosition(vector3(0, 0, 0));
    fall->InitialVelocity(vector3(0, 0, 0));
    // The height fits a pull of 58.86: the speed becomes -5.886 after 0.1 s and the same step
    // moves by -0.5886. Moving before the velocity changed would leave the probe at 0. False means
    // that the particle goes on.
    EXPECT_FALSE(fall->MoveObject(probe, 0.1f));
    EXPECT_NEAR(probe->transform.m[13], -0.5886f, 1e-5f);
    EXPECT_NEAR(probe->transform.m[9], -1.0f, 1e-5f) << "it faces along its velocity";
    // Forw with drag 1 keeps a straight line; with drag 0 it stops in one step.
    std::unique_ptr<FXManager::Dynamics> forw(fx->DynamicsGet(0)->Clone());
    forw->InitialPosition(vector3(0, 0, 0));
    forw->InitialVelocity(vector3(4, 0, 0));
    // 4 a second for 0.5 s puts the probe at x = 2.
    forw->MoveObject(probe, 0.5f);
    EXPECT_EQ(MathHelp::GetTranslation(probe->transform), vector3(2, 0, 0));
    // At drag 0 a step of 0.1 s has the factor 0. The velocity is gone before the position is
    // moved, so x stays at 2.
    forw->InitialDrag(0.0f);
    forw->MoveObject(probe, 0.1f);
    EXPECT_EQ(static_cast<FXDynamicsNewton*>(forw.get())->GetVelocity(), vector3(0, 0, 0));
    EXPECT_EQ(MathHelp::GetTranslation(probe->transform), vector3(2, 0, 0));
}

TEST_F(EffectStyles, WaterAndLandLieFlatOnTheGround)
{
    fx->DefineType("probe", 0.0f);
    FXManager::Object* probe = Obj<FXManager::Object>(fx->ObjectCreate("probe", nullptr, 2));
    for (int index : {5, 7}) {
        std::unique_ptr<FXManager::Dynamics> d(fx->DynamicsGet(index)->Clone());
        // The height of 7 and the velocity are given so that they can be seen to have no effect: y
        // becomes 0, while x and z keep their start. The second step shows that nothing drifts.
        d->InitialPosition(vector3(3, 7, -2));
        d->InitialVelocity(vector3(1, 1, 1));
        d->MoveObject(probe, 0.1f);
        d->MoveObject(probe, 0.1f);
        EXPECT_EQ(MathHelp::GetTranslation(probe->transform), vector3(3, 0, -2)) << index;
        EXPECT_NEAR(probe->transform.m[5], 1.0f, 1e-5f) << index;
        EXPECT_EQ(probe->transform.m[4], 0.0f) << index;
    }
}

TEST_F(EffectStyles, ALocalParticleStopsWhenItsParentHasGone)
{
    fx->DefineType("probe", 0.0f);
    const FXManager::Handle parent = fx->ObjectCreate("probe", nullptr, 2);
    // The particle's start of 12 is a world position, 2 beside the parent at 10. When the parent
    // goes to 20, that distance of 2 puts it at 22.
    matrix4 at = matrix4::ident;
    MathHelp::SetTranslation(at, vector3(10, 0, 0));
    fx->ObjectSetTransform(parent, at);
    const FXManager::Handle child = fx->ObjectCreateLink("probe", nullptr, parent, 0.0f);
    std::unique_ptr<FXManager::Dynamics> local(fx->DynamicsGet(6)->Clone());
    local->InitialPosition(vector3(12, 0, 0));
    local->InitialVelocity(vector3(0, 0, 0));
    EXPECT_FALSE(local->MoveObject(Obj<FXManager::Object>(child), 0.1f));
    EXPECT_EQ(MathHelp::GetTranslation(Obj<FXManager::Object>(child)->transform), vector3(12, 0, 0));
    // The parent moves: the particle keeps its place beside it; then the parent goes.
    MathHelp::SetTranslation(at, vector3(20, 0, 0));
    fx->ObjectSetTransform(parent, at);
    local->MoveObject(Obj<FXManager::Object>(child), 0.1f);
    EXPECT_EQ(MathHelp::GetTranslation(Obj<FXManager::Object>(child)->transform), vector3(22, 0, 0));
    // Destroying the parent destroys its linked child too, so the child cannot be used for the
    // last check. This object stands outside the manager with an invalid parent handle, and true
    // tells that its movement is over.
    FXRecordObject orphan(static_cast<const FXRecordType*>(fx->TypeGet("probe", false)), FXManager::InvalidHandle,
                          FXManager::InvalidHandle, 0);
    fx->ObjectDestroy(parent);
    EXPECT_TRUE(local->MoveObject(&orphan, 0.1f));
}

TEST_F(EffectStyles, AGravfieldParticleAtItsParentGetsNoPull)
{
    // Emits nothing and serves only as a source of pull: the field is the same 9.81 at both ends
    // of its life. The spray is stepped once before the strength is read.
    FXSpray::Type* well = Spray("well", 0.0f, "");
    well->gravfield = {{0.0f, 9.81f}, {1.0f, 9.81f}};
    const FXManager::Handle spray = fx->ObjectCreate("well", nullptr, 2);
    fx->ObjectAdvanceTime(spray, 0.1f);
    ASSERT_FLOAT_EQ(fx->ObjectGetGravfieldStrength(spray), 9.81f);
    fx->DefineType("probe", 0.0f);
    const FXManager::Handle child = fx->ObjectCreateLink("probe", nullptr, spray, 0.0f);
    // At the parent itself there is no direction to pull in, and the particle must stay at 0. From
    // 10 away one step gives a speed of -0.981 and a place of 10 - 0.0981 = 9.9019, the velocity
    // again changing before the position.
    for (const vector3& start : {vector3(0, 0, 0), vector3(10, 0, 0)}) {
        std::unique_ptr<FXManager::Dynamics> g(fx->DynamicsGet(10)->Clone());
        g->InitialPosition(start);
        g->InitialVelocity(vector3(0, 0, 0));
        g->InitialDrag(1.0f);
        g->MoveObject(Obj<FXManager::Object>(child), 0.1f);
        const float x = Obj<FXManager::Object>(child)->transform.m[12];
        if (start.x == 0.0f) {
            EXPECT_EQ(x, 0.0f);
        }
        else
            EXPECT_NEAR(x, 10.0f - 9.81f * 0.1f * 0.1f, 1e-5f);
    }
}

// Maths and shaders ---------------------------------------------------------------------------------------

TEST(EffectMaths, AlignAndAxes)
{
    matrix4 m;
    // A direction of no length falls back to the identity's axes, and the translation is still
    // set.
    MathHelp::MakeAlignZAxis(m, vector3(0, 0, 0), vector3(1, 2, 3));
    // Identity within the fast root's precision (two Newton steps: a few parts in a million).
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(m.m[i], matrix4::ident.m[i], 1e-5f) << i;
    EXPECT_EQ(MathHelp::GetTranslation(m), vector3(1, 2, 3));
    // The length of 5 must not reach the matrix: all three axes come out at length 1.
    MathHelp::MakeAlignZAxis(m, vector3(0, 0, 5), vector3(0, 0, 0));
    EXPECT_NEAR(m.m[0], 1.0f, 1e-5f);
    EXPECT_NEAR(m.m[5], 1.0f, 1e-5f);
    EXPECT_NEAR(m.m[10], 1.0f, 1e-5f);
    EXPECT_EQ(m.m[1], 0.0f);
    // A side-on axis takes the second branch: X = normalise(-z.y, z.x, 0).
    MathHelp::MakeAlignZAxis(m, vector3(0, 3, 0), vector3(0, 0, 0));
    EXPECT_NEAR(m.m[0], -1.0f, 1e-5f);
    matrix3 y;
    MathHelp::MakeAlignYAxis(y, vector3(0, 2, 0));
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(y.m[i], matrix3::ident.m[i], 1e-5f) << i;
    // SetZAxis divides by the true root; the align functions use the fast one.
    matrix4 exact = matrix4::ident;
    MathHelp::SetZAxis(exact, vector3(0, 3, 4));
    // 3, 4 and 5 make a right triangle, so dividing by the true root gives 0.6 and 0.8 and the
    // values can be compared directly.
    EXPECT_EQ(exact.GetRow(2), vector3(0, 0.6f, 0.8f));
    // For a zero vector the fallback is (0, 0, 1), even when it is the X axis that is set.
    MathHelp::SetXAxis(exact, vector3(0, 0, 0));
    EXPECT_EQ(exact.GetRow(0), vector3(0, 0, 1));
    matrix4 turned;
    MathHelp::MakeRotateY(turned, kPi / 2);
    MathHelp::SetTranslation(turned, vector3(5, 0, 0));
    // The step is added along the world's x. Taken along the matrix's own x axis, which the
    // quarter turn has swung round, it would have changed z and left x at 5.
    MathHelp::TranslateSelf(turned, vector3(1, 0, 0));
    EXPECT_EQ(MathHelp::GetTranslation(turned), vector3(6, 0, 0));
}

TEST(EffectMaths, FastInverseSquareRoot)
{
    // Values from far below to far above 1, with the tolerance scaled to the result: for 1e-4 the
    // root is 100 and may be off by 0.0005.
    for (float x : {1.0f, 2.0f, 25.0f, 1e-4f, 1e6f}) {
        const float exact = 1.0f / std::sqrt(x);
        EXPECT_NEAR(MathHelp::FastInvSqrt(x), exact, exact * 5e-6f) << x;
    }
    // Its first guess: the magic number less half the bits of 1.0 (0x3F800000) is 0x5F375A86 - ...
    // after two Newton steps 1.0 lands a hair below 1.
    EXPECT_LT(MathHelp::FastInvSqrt(1.0f), 1.0f);
    EXPECT_GT(MathHelp::FastInvSqrt(1.0f), 0.99999f);
}

TEST(EffectShaders, BlendTableAndCorners)
{
    struct Row {
        int blend;
        stateBlendOp source, destination;
    };
    // The last two rows are values outside the table: 7 and -1 both get the pair of row 0.
    for (const Row& r : {Row{0, BLEND_One, BLEND_Zero}, Row{1, BLEND_SrcAlpha, BLEND_InvSrcAlpha},
                         Row{2, BLEND_One, BLEND_One}, Row{3, BLEND_DstColor, BLEND_Zero},
                         Row{4, BLEND_SrcAlpha, BLEND_One}, Row{7, BLEND_One, BLEND_Zero},
                         Row{-1, BLEND_One, BLEND_Zero}}) {
        EXPECT_EQ(FXBlendFor(r.blend).source, r.source) << r.blend;
        EXPECT_EQ(FXBlendFor(r.blend).destination, r.destination) << r.blend;
    }
    FXShader shader;
    vector2 uv[4];
    // Without a texture there are no corners to read, so a caller must look at the result before
    // using uv. The texture count is 1 even then.
    EXPECT_FALSE(shader.getUV(0.0f, uv));
    EXPECT_EQ(shader.getNumTextures(), 1u);
    Texture texture;
    shader.setTexture(&texture);
    ASSERT_TRUE(shader.getUV(0.5f, uv));
    // The corners go round the quad starting at v = 1, so the first two have v = 1 and the last
    // two v = 0.
    const vector2 expected[4] = {vector2(0, 1), vector2(1, 1), vector2(1, 0), vector2(0, 0)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(uv[i].x, expected[i].x) << i;
        EXPECT_EQ(uv[i].y, expected[i].y) << i;
    }
}

// Sprays ------------------------------------------------------------------------------------------------------

TEST_F(EffectStyles, TheDefaultSpray)
{
    // The default spray names this type, so it has to be defined for births to happen.
    fx->DefineType("dot", 1000.0f);
    auto* type = new FXSpray::Type("plain");
    fx->TypeAdd(type);
    EXPECT_EQ(type->particleFx, "dot");
    EXPECT_EQ(type->particleDynamics, 0);
    EXPECT_FLOAT_EQ(EvalTimeArray(type->speed, 0.7f), 10.0f);
    EXPECT_FLOAT_EQ(EvalTimeArray(type->deviation, 0.5f), 90.0f);
    EXPECT_EQ(type->GetMaximumDuration(), 5.0f);
    const FXManager::Handle h = fx->ObjectCreate("plain", nullptr, 2);
    int updates = 0;
    bool finished = false;
    // The cap keeps a spray that does not finish from hanging the test. 0.125 is exact in binary,
    // so 40 steps add up to 5 with no rounding.
    while (!finished && updates < 100) {
        finished = Obj<FXSpray::Obj>(h)->Update(0.125f);
        ++updates;
    }
    EXPECT_EQ(updates, 40);
    // The rate is read at the end of each step: the sum over k = 1..40 of 50 (1 - k / 40) x 0.125
    // is 121.875, whose whole part is born (the fraction stays as remainder).
    EXPECT_GE(Children(h), 121u);
    EXPECT_LE(Children(h), 122u);
}

TEST_F(EffectStyles, SprayEmission)
{
    fx->DefineType("p", 1000.0f);
    // One emission rule with the births expected from each step of 0.1 s. A rate of 25 gives 2.5 a
    // step: 2 are born and 0.5 is kept, then 3 are born and nothing is kept, and so on.
    // Force-first makes the first step give one particle whatever is due, so at rate 100 the 10
    // due at first become 1.
    struct Case {
        const char* label;
        float rate;
        bool forceFirst;
        std::vector<size_t> perUpdate;
    };
    const std::vector<Case> cases = {
        {"2.5 an update carries its fraction", 25.0f, false, {2, 3, 2, 3}},
        {"force-first with nothing due", 0.0f, true, {1, 0, 0}},
        {"force-first with several due", 100.0f, true, {1, 10, 10}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case needs a name of its own, because the manager refuses a second type of the same
        // name.
        const std::string name = "spray" + std::to_string(n++);
        FXSpray::Type* type = Spray(name.c_str(), c.rate, "p");
        type->forceFirst = c.forceFirst;
        const FXManager::Handle h = fx->ObjectCreate(name.c_str(), nullptr, 2);
        std::vector<size_t> got;
        size_t before = 0;
        for (size_t i = 0; i < c.perUpdate.size(); ++i) {
            Obj<FXSpray::Obj>(h)->Update(0.1f);
            // The child list holds all that were born so far, so the births of this step are the
            // growth since the last one.
            got.push_back(Children(h) - before);
            before = Children(h);
            if (i == 0 && c.forceFirst) {
                // What was due in a forced first step is dropped, not carried over; otherwise the
                // second step at rate 100 would give more than 10.
                EXPECT_EQ(Obj<FXSpray::Obj>(h)->remainder, 0.0f) << c.label;
            }
        }
        EXPECT_EQ(got, c.perUpdate) << c.label;
    }
}

TEST_F(EffectStyles, ALoopingSprayWrapsItsClock)
{
    FXSpray::Type* type = Spray("looping", 0.0f, "");
    type->loop = true;
    type->duration = 2.0f;
    // A looping spray has no end, and its longest life is given as the largest float.
    EXPECT_EQ(type->GetMaximumDuration(), 3.4028235e38f);
    const FXManager::Handle h = fx->ObjectCreate("looping", nullptr, 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Obj<FXSpray::Obj>(h)->Update(0.5f));
    // The fourth step brings the clock to the duration of 2. The wrap takes the duration off and
    // adds 0.00001, so the clock restarts just above 0 and not at it.
    EXPECT_EQ(Obj<FXSpray::Obj>(h)->elapsed, 2.0f - 2.0f + 0.00001f);
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(Obj<FXSpray::Obj>(h)->Update(0.5f));
}

TEST_F(EffectStyles, ASprayOfNoDurationFinishesAtOnce)
{
    // With a duration of 0 a wrap could not bring the clock back inside its range, so the looping
    // spray must finish at once as well.
    for (bool loop : {false, true}) {
        const std::string name = loop ? "instant_loop" : "instant";
        FXSpray::Type* type = Spray(name.c_str(), 0.0f, "");
        type->duration = 0.0f;
        type->loop = loop;
        const FXManager::Handle h = fx->ObjectCreate(name.c_str(), nullptr, 2);
        EXPECT_TRUE(Obj<FXSpray::Obj>(h)->Update(0.1f)) << name;
    }
}

TEST_F(EffectStyles, AVolumeDrawsOneRandomValuePerExtent)
{
    fx->DefineType("p", 1000.0f);
    struct Case {
        vector3 volume;
        int drawsPerParticle;
    };
    int n = 0;
    for (const Case& c : {Case{vector3(0, 4, 0), 1}, Case{vector3(0, 0, 0), 0}, Case{vector3(1, 0, 2), 2}}) {
        const std::string name = "volume" + std::to_string(n++);
        FXSpray::Type* type = Spray(name.c_str(), 50.0f, "p");
        type->volume = {{0.0f, c.volume}, {1.0f, c.volume}};
        const FXManager::Handle h = fx->ObjectCreate(name.c_str(), nullptr, 2);
        // Seeded after the creation, so that only the draws of this one update are counted. 50 a
        // second for 0.1 s makes 5 particles.
        srand_wincompatible(99);
        Obj<FXSpray::Obj>(h)->Update(0.1f);
        ASSERT_EQ(Children(h), 5u);
        // The next value shows how far the update has moved the generator. Starting again from the
        // same seed and throwing away 5 x drawsPerParticle values must lead to the same place: 5,
        // 0 and 10 draws for the three volumes.
        const int next = rand_wincompatible();
        srand_wincompatible(99);
        for (int i = 0; i < 5 * c.drawsPerParticle; ++i)
            rand_wincompatible();
        EXPECT_EQ(next, rand_wincompatible()) << name;
    }
}

TEST_F(EffectStyles, ParticlesSpreadAlongTheEmittersPath)
{
    fx->DefineType("p", 1000.0f);
    Spray("path", 50.0f, "p");
    const FXManager::Handle h = fx->ObjectCreate("path", nullptr, 2);
    Obj<FXSpray::Obj>(h)->Update(0.1f);
    // The births of the first step all lie at the origin. Their number is kept, because later
    // children are added behind them.
    const size_t first = Children(h);
    matrix4 moved = matrix4::ident;
    MathHelp::SetTranslation(moved, vector3(10, 0, 0));
    fx->ObjectSetTransform(h, moved);
    Obj<FXSpray::Obj>(h)->Update(0.1f);
    const std::vector<FXManager::Handle> children = fx->ObjectChildren(h);
    ASSERT_EQ(children.size(), first + 5);
    for (size_t i = 0; i < 5; ++i) {
        matrix4 m;
        fx->ObjectGetTransform(children[first + i], m);
        // The five births of the step are spread from the last emission point to the new place: i
        // / 5 of the way along 10 gives 0, 2, 4, 6 and 8. The new place itself gets none; it is
        // where the next step would start.
        EXPECT_FLOAT_EQ(m.m[12], 2.0f * static_cast<float>(i)) << i;
    }
}

TEST_F(EffectStyles, ABudgetOfNothingStillMovesTheOrigin)
{
    fx->DefineType("p", 1000.0f);
    // Moves the particle type into class 0, whose count is set to the upper limit below. There the
    // share is 0 and no birth is granted.
    static_cast<FXRecordType*>(fx->TypeGet("p", false))->SetBudget(0);
    Spray("starved", 50.0f, "p");
    const FXManager::Handle h = fx->ObjectCreate("starved", nullptr, 2);
    // The count is static, so it is saved and put back before the checks.
    const int saved = FXManager::popCounts[0];
    FXManager::popCounts[0] = FXManager::topLimits[0];
    matrix4 moved = matrix4::ident;
    MathHelp::SetTranslation(moved, vector3(0, 0, 7));
    fx->ObjectSetTransform(h, moved);
    Obj<FXSpray::Obj>(h)->Update(0.1f);
    FXManager::popCounts[0] = saved;
    EXPECT_EQ(Children(h), 0u);
    // The emission point must follow the spray even when nothing is born. Were it left behind, the
    // first births after the shortage would be strewn over the whole distance covered meanwhile.
    EXPECT_EQ(Obj<FXSpray::Obj>(h)->lastEmission, vector3(0, 0, 7));
}

TEST_F(EffectStyles, TheRotationRateIsTakenAsRadians)
{
    FXSpray::Type* type = Spray("turning", 0.0f, "");
    type->rotRate = {{0.0f, 90.0f}, {1.0f, 90.0f}};
    const FXManager::Handle h = fx->ObjectCreate("turning", nullptr, 2);
    Obj<FXSpray::Obj>(h)->Update(0.1f);
    // 90 x 0.1 = 9 is used as radians, and the cosine is about -0.91. Read as degrees it would be
    // about 0.99.
    EXPECT_NEAR(Obj<FXSpray::Obj>(h)->transform.m[0], std::cos(9.0f), 1e-4f);
}

TEST_F(EffectStyles, AStoppedSprayEndsWithoutEmitting)
{
    fx->DefineType("p", 1000.0f);
    Spray("stopped", 50.0f, "p");
    const FXManager::Handle h = fx->ObjectCreate("stopped", nullptr, 2);
    // Stopped before its first step, when 5 particles would be due: the stop is looked at before
    // the emission.
    fx->ObjectStop(h);
    EXPECT_TRUE(Obj<FXSpray::Obj>(h)->Update(0.1f));
    EXPECT_EQ(Children(h), 0u);
}

// Rings ---------------------------------------------------------------------------------------------------------

TEST_F(EffectStyles, TheDefaultRingGrowsAndTurnsGreen)
{
    Ring("ring");
    const FXManager::Handle h = fx->ObjectCreate("ring", nullptr, 2);
    auto* ring = Obj<FXRing::Obj>(h);
    EXPECT_EQ(ring->CurrentColour(), vector4()) << "no colour before the first update";
    EXPECT_FALSE(ring->Update(2.5f));
    // The defaults run over 5 s, so 2.5 s is half way: the radius stands at 2.5, and red and green
    // at 0.5 each.
    EXPECT_FLOAT_EQ(ring->currentRadius, 2.5f);
    vector4 c;
    ASSERT_TRUE(ring->GetColour(c));
    EXPECT_FLOAT_EQ(c.x, 0.5f);
    EXPECT_FLOAT_EQ(c.y, 0.5f);
    // 4.9 s in all is still short of the end; the next 0.1 s reaches 5 s and finishes the ring.
    EXPECT_FALSE(ring->Update(2.4f));
    EXPECT_TRUE(ring->Update(0.1f));
}

TEST_F(EffectStyles, RingTiming)
{
    // The ring's 5 s pass at the given rate: at rate 2 a step of 0.5 counts as 1 s, so five are
    // enough; at rate 0.5 a step of 1 s counts as half a second, so it takes ten.
    struct Case {
        const char* label;
        float rate;
        float dt;
        int updatesToFinish;
    };
    int n = 0;
    for (const Case& c : {Case{"rate 1", 1.0f, 0.5f, 10}, Case{"rate 2", 2.0f, 0.5f, 5}, Case{"rate 0.5", 0.5f, 1.0f, 10}}) {
        const std::string name = "timed" + std::to_string(n++);
        Ring(name.c_str());
        const FXManager::Handle h = fx->ObjectCreate(name.c_str(), nullptr, 2);
        fx->ObjectSetRate(h, c.rate);
        int updates = 0;
        // The count leaves out the step that returns true, hence the + 1 below.
        while (updates < 100 && !Obj<FXRing::Obj>(h)->Update(c.dt))
            ++updates;
        EXPECT_EQ(updates + 1, c.updatesToFinish) << c.label;
    }
}

TEST_F(EffectStyles, SpinZTurnsABillboardOnceASecondFromARandomStart)
{
    FXRing::Type* type = Ring("spinner");
    type->billboard = true;
    type->spinZ = {{0.0f, 36.0f}, {1.0f, 36.0f}};
    // The start angle is drawn when the object is created, so the seed goes directly before that.
    srand_wincompatible(4242);
    const FXManager::Handle h = fx->ObjectCreate("spinner", nullptr, 2);
    auto* ring = Obj<FXRing::Obj>(h);
    // Five factor draws come first, then the Z start angle.
    const float start = NthUnit(4242, 6) * 360.0f * 0.017453292f;
    EXPECT_FLOAT_EQ(ring->spin.z, start);
    ring->Update(0.25f);
    // A quarter turn in 0.25 s from a value of 36: the number acts as tens of degrees a second.
    EXPECT_NEAR(ring->spin.z - start, kPi / 2, 1e-4f);
}

TEST_F(EffectStyles, StopEndsOnlyALoopingRing)
{
    FXRing::Type* looping = Ring("looping");
    looping->loop = true;
    Ring("once");
    const FXManager::Handle a = fx->ObjectCreate("looping", nullptr, 2);
    const FXManager::Handle b = fx->ObjectCreate("once", nullptr, 2);
    fx->ObjectStop(a);
    fx->ObjectStop(b);
    // The looping ring ends at its next update. The other ignores the stop and plays on to its own
    // end.
    EXPECT_TRUE(Obj<FXRing::Obj>(a)->Update(0.1f));
    EXPECT_FALSE(Obj<FXRing::Obj>(b)->Update(0.1f));
}

TEST_F(EffectStyles, ARingSpawnsItsDeathEffectOnceAgedByTheLastStep)
{
    fx->DefineType("afterglow", 1000.0f);
    FXRing::Type* type = Ring("dying");
    type->duration = 1.0f;
    type->spawnFx = "afterglow";
    const FXManager::Handle h = fx->ObjectCreate("dying", nullptr, 2);
    EXPECT_FALSE(Obj<FXRing::Obj>(h)->Update(0.5f));
    EXPECT_EQ(Children(h), 0u);
    // The clock reaches 1.25 against a duration of 1. The spawned effect is aged by the whole last
    // step, 0.75, and not by the 0.25 past the end.
    EXPECT_TRUE(Obj<FXRing::Obj>(h)->Update(0.75f));
    const std::vector<FXManager::Handle> children = fx->ObjectChildren(h);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(fx->ObjectGet(children[0])->GetParent(), h);
    // The accumulated time is kept in the manager's cache entry and not in the object, so the
    // entry is looked up by its handle.
    for (const FXManager::FXCache& entry : fx->Table())
        if (entry.handle == children[0]) {
            EXPECT_FLOAT_EQ(entry.accumulated, 0.75f);
        }
}

TEST_F(EffectStyles, FadeByBlending)
{
    // At half its life the colour is (0.5, 0.5, 0, 1), and it is shown with a fade of 0.5.
    // Blending 2 adds without using alpha, so the colour itself is halved. 1 and 4 weigh the
    // source by alpha, so alpha is halved. 0 and 3 leave the fade out.
    struct Case {
        int blending;
        vector4 expected;
    };
    int n = 0;
    for (const Case& c : {Case{2, vector4(0.25f, 0.25f, 0, 1)}, Case{1, vector4(0.5f, 0.5f, 0, 0.5f)},
                          Case{4, vector4(0.5f, 0.5f, 0, 0.5f)}, Case{0, vector4(0.5f, 0.5f, 0, 1)},
                          Case{3, vector4(0.5f, 0.5f, 0, 1)}}) {
        const std::string name = "faded" + std::to_string(n++);
        FXRing::Type* type = Ring(name.c_str());
        type->blending = c.blending;
        const FXManager::Handle h = fx->ObjectCreate(name.c_str(), nullptr, 2);
        Obj<FXRing::Obj>(h)->Update(2.5f);
        // Display adds to the renderer's collected list, so it runs between RenderBegin and
        // RenderEnd, and the list is read before RenderEnd.
        type->RenderBegin();
        Obj<FXRing::Obj>(h)->Display(0.5f);
        ASSERT_EQ(type->GetRenderer()->Collected().size(), 1u) << c.blending;
        EXPECT_EQ(type->GetRenderer()->Collected()[0].colour, c.expected) << c.blending;
        type->RenderEnd();
    }
}

TEST_F(EffectStyles, ABillboardRingWithoutATextureBuildsNoQuad)
{
    FXRing::Type* type = Ring("bare");
    type->billboard = true;
    const FXManager::Handle h = fx->ObjectCreate("bare", nullptr, 2);
    Obj<FXRing::Obj>(h)->Update(1.0f);
    type->RenderBegin();
    Obj<FXRing::Obj>(h)->Display(1.0f);
    ASSERT_EQ(type->GetRenderer()->Collected().size(), 1u);
    // Room for the six vertices of two triangles.
    float quad[6 * FXRing::Renderer::kVertexFloats];
    Texture* texture = nullptr;
    // The ring is still collected; it is the building of the quad that refuses when there is no
    // texture.
    EXPECT_FALSE(type->GetRenderer()->BuildQuad(type->GetRenderer()->Collected()[0], quad, texture));
    type->RenderEnd();
}

TEST_F(EffectStyles, PointDistanceRules)
{
    struct Case {
        float pointDistance;
        bool neverCulled;
    };
    for (const Case& c : {Case{-1.0f, false}, Case{-1.5f, false}, Case{0.0f, true}, Case{50.0f, true},
                          Case{-2.0f, true}, Case{-3.0f, true}}) {
        // Stands outside the manager, so the same name can be used in each round. Values above -2
        // and below 0 keep distance culling; 0 and more, and -2 and less, are exempt.
        FXRing::Type type("p");
        type.pointDistance = c.pointDistance;
        EXPECT_EQ(type.NeverDistanceCulled(), c.neverCulled) << c.pointDistance;
    }
    FXRing::Type* type = Ring("far");
    type->pointDistance = 0.0f;
    fx->SetMaxPointDistance(100.0f);
    // The camera state is static, so the test sets it: at the origin, looking down -z. The rings
    // then lie 50 and 200 ahead with a greatest point distance of 100.
    FXGL::m_position = vector3(0, 0, 0);
    FXGL::m_forward = vector3(0, 0, -1);
    for (float z : {-50.0f, -200.0f}) {
        const FXManager::Handle h = fx->ObjectCreate("far", nullptr, 2);
        matrix4 at = matrix4::ident;
        MathHelp::SetTranslation(at, vector3(0, 0, z));
        fx->ObjectSetTransform(h, at);
        Obj<FXRing::Obj>(h)->Update(1.0f);
        if (z == -50.0f) {
            EXPECT_GT(Obj<FXRing::Obj>(h)->GetCullingRadius(), 0.0f);
        }
        else
            EXPECT_EQ(Obj<FXRing::Obj>(h)->GetCullingRadius(), 0.0f);
    }
}

TEST_F(EffectStyles, MissingTexturesAndMeshesDrawNothingOfThem)
{
    FXRing::Type* quad = Ring("lost_texture");
    quad->texture = "Data:art/fx/not_there.tga";
    quad->billboard = true;
    FXRing::Type* mesh = Ring("lost_mesh");
    mesh->useMesh = true;
    mesh->mesh = "Data:art/fx/not_there.pmx";
    const int before = FXManager::popCounts[1];
    const FXManager::Handle a = fx->ObjectCreate("lost_texture", nullptr, 2);
    const FXManager::Handle b = fx->ObjectCreate("lost_mesh", nullptr, 2);
    // Class 1 counts billboards and class 2 meshes. The class is settled by what could be loaded,
    // not by useMesh, so both rings land in class 1.
    EXPECT_EQ(FXManager::popCounts[1], before + 2) << "a mesh ring without its mesh counts as a billboard";
    EXPECT_EQ(Obj<FXRing::Obj>(b)->meshInstance, nullptr);
    EXPECT_FALSE(Obj<FXRing::Obj>(a)->Update(1.0f));
    EXPECT_FALSE(Obj<FXRing::Obj>(b)->Update(1.0f));
    quad->RenderBegin();
    Obj<FXRing::Obj>(a)->Display(1.0f);
    ASSERT_EQ(quad->GetRenderer()->Collected().size(), 1u);
    float vertices[6 * FXRing::Renderer::kVertexFloats];
    Texture* texture = nullptr;
    EXPECT_FALSE(quad->GetRenderer()->BuildQuad(quad->GetRenderer()->Collected()[0], vertices, texture));
    quad->RenderEnd();
    // A list without meshes, and a list file that cannot be opened, must answer with null, 0 or
    // false, so that callers need no check of their own beforehand.
    FXMeshList empty;
    EXPECT_EQ(empty.getMesh(0), nullptr);
    EXPECT_EQ(empty.getMaxRadius(), 0.0f);
    FXMeshList* none = nullptr;
    EXPECT_FALSE(FXLoadGeometryList("Data:art/fx/no_list.lua", none));
}

TEST_F(EffectStyles, MeshRingsTakeTheirMeshesFromAFileOrAList)
{
    // Files written below this folder are the ones found under the Data: names, so it has to live
    // as long as the test loads from it.
    FxTest::EffectFolder folder;
    QvTest::MakeFolders(folder.Path("art/fx"));
    std::string error;
    ASSERT_TRUE(PMXWrite::WriteModelFile(PMXWrite::BoxModel(vector3(1, 1, 1), false, false),
                                         folder.Path("art/fx/small.pmx"), &error))
        << error;
    ASSERT_TRUE(PMXWrite::WriteModelFile(PMXWrite::BoxModel(vector3(3, 3, 3), false, false),
                                         folder.Path("art/fx/large.pmx"), &error))
        << error;
    QvTest::WriteFile(folder.Path("art/fx/rocks.apmx"),
                      "mesh = { \"Data:art/fx/small.pmx\", \"Data:art/fx/absent.pmx\", \"Data:art/fx/large.pmx\" }\n");
    Mesh* small = nullptr;
    ASSERT_TRUE(FXLoadGeometry("Data:art/fx/small.pmx", small));
    float smallRadius = 0.0f;
    small->getBoundingSphere(&smallRadius, nullptr);
    // FXLoadGeometry leaves the caller with a mesh to release, while the list loaded below is
    // deleted by its caller.
    small->release();
    EXPECT_GT(smallRadius, 1.0f);
    FXMeshList* list = nullptr;
    ASSERT_TRUE(FXLoadGeometryList("Data:art/fx/rocks.apmx", list));
    EXPECT_EQ(list->getNumMeshes(), 2u) << "the mesh that is not there is left out";
    EXPECT_EQ(list->getMesh(2), nullptr);
    // The second box is three times the first in every direction, and so is its sphere. The list
    // answers with the largest radius of its meshes.
    EXPECT_NEAR(list->getMaxRadius(), 3.0f * smallRadius, 1e-3f);
    const float listRadius = list->getMaxRadius();
    delete list;
    // One mesh source and the radius expected from it. For a list that is the largest radius,
    // whichever of its meshes an object gets.
    struct Case {
        const char* mesh;
        float radius;
    };
    int n = 0;
    for (const Case& c : {Case{"Data:art/fx/small.pmx", smallRadius}, Case{"Data:art/fx/rocks.apmx", listRadius}}) {
        const std::string name = "meshring" + std::to_string(n++);
        FXRing::Type* type = Ring(name.c_str());
        type->useMesh = true;
        type->mesh = c.mesh;
        const int before = FXManager::popCounts[2];
        const FXManager::Handle h = fx->ObjectCreate(name.c_str(), nullptr, 2);
        EXPECT_NE(Obj<FXRing::Obj>(h)->meshInstance, nullptr) << c.mesh;
        // With its mesh loaded the ring counts in class 2, unlike the ring with a lost mesh in the
        // test before.
        EXPECT_EQ(FXManager::popCounts[2], before + 1) << c.mesh;
        EXPECT_NEAR(type->GetRenderer()->GetMeshRadius(), c.radius, 1e-3f) << c.mesh;
    }
}

// Combos and conditionals ---------------------------------------------------------------------------------------

TEST_F(EffectStyles, AComboStartsItsNamedChildrenInOrder)
{
    for (const char* name : {"a", "c", "h"})
        fx->DefineType(name, 1.0f);
    auto* type = new FXCombo::Type("trio");
    // The slots are filled with gaps and slot 4 names a type that does not exist. Empty and
    // unknown names are passed over, so three children start, in the order of the slots.
    type->fx[0] = "a";
    type->fx[2] = "c";
    type->fx[7] = "h";
    type->fx[4] = "missing";
    fx->TypeAdd(type);
    const FXManager::Handle h = fx->ObjectCreate("trio", nullptr, 2);
    EXPECT_EQ(Obj<FXCombo::Obj>(h)->count, 3);
    std::vector<std::string> names;
    for (const FXManager::Handle& child : fx->ObjectChildren(h))
        names.push_back(fx->find(child)->typeName());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "h"}));
    // What is set on the combo is handed on to its children, scale and fade alike.
    fx->ObjectSetScale(h, 2.0f);
    for (const FXManager::Handle& child : fx->ObjectChildren(h))
        EXPECT_EQ(fx->ObjectGet(child)->scale, 2.0f);
    fx->ObjectSetFadeT(h, 0.3f);
    for (const FXManager::Handle& child : fx->ObjectChildren(h))
        EXPECT_EQ(fx->find(child)->fadeT, 0.3f);
    // The children end after 1 s and go; the combo goes at the update after.
    fx->advance(0.5f);
    // 1.1 s in all, past the children's 1 s. The combo still had children when this update reached
    // it, so it outlives them by one update.
    fx->advance(0.6f);
    EXPECT_TRUE(fx->ObjectChildren(h).empty());
    EXPECT_FALSE(fx->ObjectIsDead(h));
    fx->advance(0.1f);
    EXPECT_TRUE(fx->ObjectIsDead(h));
}

TEST_F(EffectStyles, AConditionalStopsTheLoopingChildWhenTheTimedOneEnds)
{
    // A duration of 0 means that the effect does not end by itself, so the pair's longest life
    // comes from the timed child alone.
    fx->DefineType("forever", 0.0f);
    fx->DefineType("twosec", 2.0f);
    auto* type = new FXConditional::Type("pair");
    type->fx1 = "forever";
    type->fx2 = "twosec";
    fx->TypeAdd(type);
    EXPECT_EQ(type->GetMaximumDuration(), 2.0f);
    const FXManager::Handle h = fx->ObjectCreate("pair", nullptr, 2);
    EXPECT_EQ(Obj<FXConditional::Obj>(h)->count, 2);
    // Drops the entries made by the creation, so the log starts with the first step.
    fx->clearLog();
    fx->advance(1.0f);
    fx->advance(1.0f);
    // In the update that ends the timed child the looping one is not yet touched. The conditional
    // acts on the missing child in a later update.
    EXPECT_EQ(fx->log(), (std::vector<std::string>{"end twosec", "destroy twosec"}));
    // The short updates give the conditional time to notice the ended child, stop the looping one,
    // and end itself once that has gone.
    fx->advance(0.1f);
    fx->advance(0.1f);
    fx->advance(0.1f);
    EXPECT_TRUE(fx->ObjectIsDead(h));
    const std::vector<std::string>& log = fx->log();
    EXPECT_NE(std::find(log.begin(), log.end(), "stop forever"), log.end());
}

TEST_F(EffectStyles, AConditionalWithOnlyItsSecondChild)
{
    fx->DefineType("short", 0.5f);
    auto* type = new FXConditional::Type("second");
    type->fx2 = "short";
    fx->TypeAdd(type);
    const FXManager::Handle h = fx->ObjectCreate("second", nullptr, 2);
    ASSERT_EQ(Obj<FXConditional::Obj>(h)->count, 1);
    // Children are stored without gaps: with the first name empty, the second child takes place 0
    // and the count is 1.
    EXPECT_EQ(Obj<FXConditional::Obj>(h)->children[0], fx->ObjectChildren(h)[0]);
    // 1 s in all against a child of 0.5 s, which leaves updates over for the conditional to see
    // that its child has gone.
    for (int i = 0; i < 5; ++i)
        fx->advance(0.2f);
    EXPECT_TRUE(fx->ObjectIsDead(h));
}

// Types that name themselves: a longest life is still an answer and the children stop coming.
TEST_F(EffectStyles, TypesThatNameThemselvesEnd)
{
    FXRing::Type* ring = Ring("echo");
    ring->spawnFx = "echo";
    ring->duration = 1.0f;
    EXPECT_FLOAT_EQ(ring->GetMaximumDuration(), 2.0f) << "its own life and its spawn's, once";
    const FXManager::Handle echo = fx->ObjectCreate("echo", nullptr, 2);
    ASSERT_TRUE(echo.isValid());
    // 1.5 s passes the duration of 1 s, so the one step ends the ring and makes the spawn.
    EXPECT_TRUE(Obj<FXRing::Obj>(echo)->Update(1.5f)) << "it spawns its own kind once, at its end";
    EXPECT_EQ(Children(echo), 1u);
    // Clears the table, since the live count below is meant for the conditional and its child
    // alone.
    fx->ObjectDestroyAll();
    FXSpray::Type* fountain = Spray("fountain", 10.0f, "fountain");
    // Precache follows the names of the types used. Here that leads back to the type itself, and
    // the call has to return all the same.
    fountain->Precache();
    auto* conditional = new FXConditional::Type("mirror");
    conditional->fx1 = "mirror";
    fx->TypeAdd(conditional);
    // The type names nothing but itself, so there is no child's life to add up, and the answer is
    // the finite 0.5 s.
    EXPECT_EQ(conditional->GetMaximumDuration(), 0.5f);
    const FXManager::Handle h = fx->ObjectCreate("mirror", nullptr, 2);
    ASSERT_TRUE(h.isValid());
    EXPECT_EQ(fx->LiveCount(), 2u) << "the conditional and one child that starts none";
    auto* combo = new FXCombo::Type("hall");
    // All slots name the combo itself, so without a limit on nesting each level would multiply the
    // objects by the number of slots.
    for (std::string& name : combo->fx)
        name = "hall";
    fx->TypeAdd(combo);
    EXPECT_EQ(combo->GetMaximumDuration(), 0.5f);
    combo->Precache();
    conditional->Precache();
    EXPECT_TRUE(fx->ObjectCreate("hall", nullptr, 2).isValid());
}

}  // namespace
