// Trails and hyperspace gates without a device: trail segments, trims and fades on a stepped clock,
// the strips they build (colours, texture coordinates, billboard sides, the pull onto the drawn
// length); gate timing, offsets, fades, quads and outlines, and the batches and line loops they
// draw, recorded by a sink; the bindings' limits. Textures stand in as bare records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Render/FxGL/FXHyperspace.h"
#include "Source/Render/FxGL/FXLoad.h"
#include "Source/Render/FxGL/FXShader.h"
#include "Source/Render/FxGL/FXTrail.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "Source/Render/Objects/Texture.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "tests/Source/Render/FxGL/FxFiles.h"
#include "tests/Source/Render/FxGL/FxStubStyle.h"

namespace {

// 0.04 s per update. 75 of them make 3 s, and three make 0.12 s, the spacing at which the first
// test expects another segment to freeze.
constexpr float kStep = 0.04f;

// Shared ground for the trail tests and, by inheritance, the gate tests. Each test gets a manager
// of its own, so type names and live objects do not carry over from one test to the next.
class Trails : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx = FxTest::FreshManager();
        // A fixed seed makes the random factors drawn when an object is created the same on each
        // run. A test that needs known factors seeds again just before it makes the object.
        srand_wincompatible(4242);
    }
    void TearDown() override { FxTest::Finish(); }

    // Adds a trail type that names a texture which will not be found, so drawing has to be given
    // one by hand. The type is handed to the manager by TypeAdd and nothing here deletes it; the
    // returned pointer is for changing its fields. Fields that feed the random factors, such as
    // duration, must be changed before the object is made.
    FXTrail::Type* Trail(const char* name)
    {
        auto* type = new FXTrail::Type(name);
        type->texture = "Data:art/fx/not_there.tga";
        fx->TypeAdd(type);
        return type;
    }
    // A new object of the type, its handle kept as the last one made.
    template<class T>
    T* Made(const char* name)
    {
        const FXManager::Handle h = fx->ObjectCreate(name, nullptr, 2);
        EXPECT_TRUE(h.isValid());
        // Overwritten by each call. A test with two objects must copy the handle before making the
        // next one if it still needs the earlier object.
        last = h;
        // The manager's object is read as const, but the tests call Update and Display on it, so
        // the const is cast away. An object of another style gives null here.
        return const_cast<T*>(dynamic_cast<const T*>(fx->ObjectGet(h)));
    }
    FXTrail::Obj* Make(const char* name) { return Made<FXTrail::Obj>(name); }
    // Moves the trail to (0, speed x t, 0) and updates it by dt; t follows the trail's own clock.
    static bool StepAlongY(FXTrail::Obj* trail, float speed, float dt)
    {
        // The position is set for the time the clock will show after the update, so the head lies
        // at speed x elapsed. At speed 10, the third step of 0.04 s puts it at y = 1.2. The result
        // is Update's own: true once the trail has finished.
        MathHelp::SetTranslation(trail->transform, vector3(0.0f, speed * (trail->elapsed + dt), 0.0f));
        return trail->Update(dt);
    }

    FXManager* fx = nullptr;
    FXManager::Handle last;
};

// Records what a renderer draws.
class Strips : public FXTrail::StripSink {
public:
    void Strip(const FXTrail::Vertex* vertices, int count) override
    {
        // Copied, so that the vertices can be examined after the renderer's call has returned.
        drawn.emplace_back(vertices, vertices + count);
    }
    std::vector<std::vector<FXTrail::Vertex>> drawn;
};

// The expected count is 2 + (updates - 1) / 3 in whole numbers: 1 to 3 updates give 2 segments,
// the 4th gives 3, the 7th gives 4 and the 13th gives 6. The last segment is the live head and
// moves with the object; the ones before it stay where they were left.
TEST_F(Trails, AFrozenSegmentIsLeftEveryThirdUpdateOfFortyMilliseconds)
{
    Trail("streak");
    FXTrail::Obj* trail = Make("streak");
    struct Row {
        int updates;
        size_t segments;
    };
    // Counts on over the rows, so they are stages in the life of one trail of 13 updates, not
    // separate trails. The rows must therefore stay in rising order.
    int done = 0;
    for (const Row& r : {Row{1, 2}, Row{2, 2}, Row{3, 2}, Row{4, 3}, Row{6, 3}, Row{7, 4}, Row{10, 5}, Row{13, 6}}) {
        for (; done < r.updates; ++done)
            EXPECT_FALSE(StepAlongY(trail, 10.0f, kStep));
        EXPECT_EQ(trail->segments.size(), r.segments) << r.updates << " updates";
        EXPECT_EQ(trail->segments.back().time, trail->elapsed) << "the head is live";
    }
}

TEST_F(Trails, LengthOneAfterThreeSecondsEndsExactlyOneSecondBehind)
{
    FXTrail::Type* type = Trail("streak");
    // Without billboarding the sides follow the object's X axis. The checks on x below rely on
    // this.
    type->billboard = false;
    FXTrail::Obj* trail = Make("streak");
    for (int i = 0; i < 75; ++i)
        ASSERT_FALSE(StepAlongY(trail, 10.0f, kStep));
    const float head = 10.0f * trail->elapsed;
    // The oldest kept segment must be older than the length, or the builder would have nothing to
    // pull in and the test would prove nothing. The head is at about y = 30, so the anchor must
    // lie below 20.
    ASSERT_GT(head - trail->segments.front().position.y, 10.0f) << "the anchor lies beyond the length";
    std::vector<FXTrail::Vertex> strip;
    FXTrail::Renderer::BuildStrip(*type, trail->segments, trail->trailLength, vector3(0, 0, 1), 1.0f, 0.0f, strip);
    // Two vertices per segment, head pair first: the pair at 0 and 1 is the object's end and the
    // last two are the tail's.
    ASSERT_EQ(strip.size(), 2 * trail->segments.size());
    const FXTrail::Vertex& endA = strip[strip.size() - 2];
    const FXTrail::Vertex& endB = strip.back();
    // One second at 10 units per second is 10 units behind the head. The tolerance covers the
    // rounding of 75 added steps.
    EXPECT_NEAR(endA.y, head - 10.0f, 1e-3f);
    EXPECT_NEAR(endB.y, head - 10.0f, 1e-3f);
    EXPECT_EQ(endA.u, 1.0f);
    // Not a billboard: the sides lie along the object's X axis, half the width each way.
    EXPECT_FLOAT_EQ(endA.x, 0.5f);
    EXPECT_FLOAT_EQ(endB.x, -0.5f);
    EXPECT_EQ(strip[0].u, 0.0f);
    EXPECT_EQ(strip[0].v, 0.0f);
    EXPECT_EQ(strip[1].v, 1.0f);
    // The tail's colour at the end, the head's at the object.
    EXPECT_FLOAT_EQ(endA.r, 1.0f);
    EXPECT_FLOAT_EQ(endA.b, 0.0f);
    EXPECT_FLOAT_EQ(strip[0].r, 0.0f);
    EXPECT_FLOAT_EQ(strip[0].b, 1.0f);
}

// fadeOutTime is a share of the duration, not seconds. With 0.2 of 10 s the fade runs from 8 s to
// 10 s, so 9 s gives (9 - 8) / 2 = 0.5. A share of 1 fades over the whole life, 0.5 at 5 s, and a
// share of 0 leaves the trail unfaded. At exactly 10 s the trail is fully faded but still running;
// it finishes at the next update.
TEST_F(Trails, FadeOutOverTheLastShareOfTheDuration)
{
    struct Row {
        float fadeOutTime;
        float at;
        float fade;
        bool finished;
    };
    const Row rows[] = {{0.2f, 8.0f, 0.0f, false}, {0.2f, 9.0f, 0.5f, false}, {0.2f, 10.0f, 1.0f, false},
                        {0.2f, 10.5f, -1.0f, true}, {0.0f, 9.5f, 0.0f, false}, {1.0f, 5.0f, 0.5f, false}};
    int n = 0;
    for (const Row& r : rows) {
        // The rows share one manager, so each needs a type name of its own.
        const std::string name = "fading" + std::to_string(n++);
        FXTrail::Type* type = Trail(name.c_str());
        type->duration = 10.0f;
        type->fadeOutTime = r.fadeOutTime;
        FXTrail::Obj* trail = Make(name.c_str());
        bool finished = false;
        // Steps of 0.5 s are exact in binary, so the clock lands on each row's time without
        // rounding. The loop also stops on the finishing update, which the 10.5 s row waits for.
        while (trail->elapsed < r.at && !finished)
            finished = StepAlongY(trail, 1.0f, 0.5f);
        EXPECT_EQ(finished, r.finished) << r.fadeOutTime << " at " << r.at;
        // A finished trail has no fade to compare, so the -1 in that row is never read.
        if (finished)
            continue;
        for (const FXTrail::Segment& s : trail->segments)
            EXPECT_FLOAT_EQ(s.fade, r.fade) << r.fadeOutTime << " at " << r.at;
        std::vector<FXTrail::Vertex> strip;
        FXTrail::Renderer::BuildStrip(*type, trail->segments, trail->trailLength, vector3(0, 0, 1), 1.0f, 0.0f, strip);
        EXPECT_FLOAT_EQ(strip[0].a, 1.0f - r.fade);
    }
}

// With blending 2 the fade goes into the colour as well as the alpha. At 9 of 10 s, with the last
// fifth fading, the fade is 0.5, and red, green, blue and alpha all become 1 - 0.5 in place of the
// head and tail colours.
TEST_F(Trails, AdditiveTrailsAreGreyByTheirFade)
{
    FXTrail::Type* type = Trail("grey");
    type->blending = 2;
    type->duration = 10.0f;
    type->fadeOutTime = 0.2f;
    FXTrail::Obj* trail = Make("grey");
    while (trail->elapsed < 9.0f)
        ASSERT_FALSE(StepAlongY(trail, 1.0f, 0.5f));
    std::vector<FXTrail::Vertex> strip;
    // The last two numbers are swapped against the other tests, 0 and 1 instead of 1 and 0. They
    // come back in each vertex as alphaSource and destination.
    FXTrail::Renderer::BuildStrip(*type, trail->segments, trail->trailLength, vector3(0, 0, 1), 0.0f, 1.0f, strip);
    for (const FXTrail::Vertex& v : strip) {
        EXPECT_FLOAT_EQ(v.r, 0.5f);
        EXPECT_FLOAT_EQ(v.g, 0.5f);
        EXPECT_FLOAT_EQ(v.b, 0.5f);
        EXPECT_FLOAT_EQ(v.a, 0.5f);
        EXPECT_EQ(v.alphaSource, 0.0f);
        EXPECT_EQ(v.destination, 1.0f);
    }
}

// The first update holds two segments at one time: no area, the head's colour, u 0, nothing infinite.
TEST_F(Trails, TheFirstUpdateDrawsNoAreaAndNoDivisionByZero)
{
    FXTrail::Type* type = Trail("fresh");
    FXTrail::Obj* trail = Make("fresh");
    ASSERT_FALSE(StepAlongY(trail, 10.0f, kStep));
    ASSERT_EQ(trail->segments.size(), 2u);
    std::vector<FXTrail::Vertex> strip;
    FXTrail::Renderer::BuildStrip(*type, trail->segments, trail->trailLength, vector3(0, 0, 1), 1.0f, 0.0f, strip);
    ASSERT_EQ(strip.size(), 4u);
    for (const FXTrail::Vertex& v : strip) {
        // isfinite rejects not-a-number as well as infinity, so a 0 / 0 between two equal times
        // would show here.
        for (float f : {v.x, v.y, v.z, v.r, v.g, v.b, v.a, v.u})
            EXPECT_TRUE(std::isfinite(f));
        EXPECT_EQ(v.u, 0.0f);
        EXPECT_EQ(vector3(v.r, v.g, v.b), vector3(0, 0, 1));
    }
    // Both pairs coincide, A side with A side (0 and 2) and B side with B side (1 and 3), so the
    // triangles between them have no area.
    EXPECT_EQ(vector3(strip[0].x, strip[0].y, strip[0].z), vector3(strip[2].x, strip[2].y, strip[2].z));
    EXPECT_EQ(vector3(strip[1].x, strip[1].y, strip[1].z), vector3(strip[3].x, strip[3].y, strip[3].z));
}

// A trail that turns back on itself keeps its A side on one side of the ribbon.
TEST(TrailStrips, BillboardSidesFlipToStayConsistent)
{
    FXTrail::Type type("turning");
    std::vector<FXTrail::Segment> segments(3);
    // The first segment points back along -Y and the others along +Y. The cross product of these
    // with (0, 0, 1) changes from -X to +X, so sides taken from the direction alone would swap
    // after the first pair and twist the ribbon. The checks want the A side at x = -2 in all three
    // pairs.
    const vector3 backs[3] = {vector3(0, -1, 0), vector3(0, 1, 0), vector3(0, 1, 0)};
    for (int i = 0; i < 3; ++i) {
        segments[i].time = 0.1f * static_cast<float>(i);
        segments[i].position = vector3(0.0f, static_cast<float>(i), 0.0f);
        segments[i].back = backs[i];
        segments[i].halfWidth = 2.0f;
    }
    std::vector<FXTrail::Vertex> strip;
    FXTrail::Renderer::BuildStrip(type, segments, 1.0f, vector3(0, 0, 1), 1.0f, 0.0f, strip);
    for (size_t pair = 0; pair < 3; ++pair) {
        // The sides are normalised with the fast inverse square root.
        EXPECT_NEAR(strip[2 * pair].x, -2.0f, 1e-4f) << pair;
        EXPECT_NEAR(strip[2 * pair + 1].x, 2.0f, 1e-4f) << pair;
        // A billboard vertex also carries the half width, in w.
        EXPECT_EQ(strip[2 * pair].w, 2.0f);
    }
}

// Stopping a trail, or setting its rate or length, changes nothing about how it runs. At 0.25 s a
// step it is still running at 0.25, 0.5, 0.75 and 1.0 s and finishes at 1.25 s. Had the rate of 10
// counted, the first update would have ended it.
TEST_F(Trails, StopRateAndLengthLeaveATrailRunningToItsDuration)
{
    FXTrail::Type* type = Trail("lasting");
    type->duration = 1.0f;
    FXTrail::Obj* trail = Make("lasting");
    // Read after the trail is made, so the count includes it. Index 4 is the budget class that a
    // trail type reports from GetBudget.
    const int before = FXManager::popCounts[4];
    fx->ObjectStop(last);
    fx->ObjectSetRate(last, 10.0f);
    fx->ObjectSetLength(last, 0.01f);
    int updates = 0;
    while (!StepAlongY(trail, 1.0f, 0.25f))
        ++updates;
    EXPECT_EQ(updates, 4) << "finished at the first update past 1 s";
    EXPECT_EQ(trail->trailLength, 1.0f);
    fx->ObjectDestroy(last);
    EXPECT_EQ(FXManager::popCounts[4], before - 1);
    EXPECT_EQ(type->LiveCount(), 0);
}

TEST_F(Trails, RandomFactorsAreDrawnLengthWidthDuration)
{
    FXTrail::Type* type = Trail("random");
    type->lengthEpsilon = 0.5f;
    type->widthEpsilon = 0.25f;
    type->durationEpsilon = 1.0f;
    type->width = 4.0f;
    type->duration = 10.0f;
    srand_wincompatible(99);
    // Each draw is a statement of its own, which fixes the order: length, width, duration. Drawing
    // all three inside one expression would leave the order to the compiler.
    const float u1 = static_cast<float>(rand_wincompatible() / 32767.0);
    const float u2 = static_cast<float>(rand_wincompatible() / 32767.0);
    const float u3 = static_cast<float>(rand_wincompatible() / 32767.0);
    // Seeding again replays the same three numbers for the new trail, so nothing that draws a
    // random number may come between this line and Make.
    srand_wincompatible(99);
    FXTrail::Obj* trail = Make("random");
    // The factor is 1 + epsilon x (2u - 1) with u from 0 to 1, a spread to both sides of the base
    // value. The length ranges from 0.5 to 1.5, the width from 3 to 5 and the duration from 0 to
    // 20 s.
    EXPECT_FLOAT_EQ(trail->trailLength, 1.0f * (1.0f + 0.5f * (2.0f * u1 - 1.0f)));
    EXPECT_FLOAT_EQ(trail->trailWidth, 4.0f * (1.0f + 0.25f * (2.0f * u2 - 1.0f)));
    EXPECT_FLOAT_EQ(trail->duration, 10.0f * (1.0f + 1.0f * (2.0f * u3 - 1.0f)));
}

TEST_F(Trails, OnlyVisibleTrailsWithATextureAreDrawn)
{
    FXTrail::Type* type = Trail("drawn");
    FXTrail::Obj* a = Make("drawn");
    FXTrail::Obj* b = Make("drawn");
    // Names b, the object made last.
    const FXManager::Handle hidden = last;
    for (int i = 0; i < 5; ++i) {
        StepAlongY(a, 10.0f, kStep);
        StepAlongY(b, 5.0f, kStep);
    }
    fx->ObjectSetVisible(hidden, false);
    FXTrail::Renderer* renderer = type->GetRenderer();
    ASSERT_NE(renderer, nullptr);
    // Display only queues between RenderBegin and RenderEnd. Draw leaves the queue as it is, which
    // is why the same frame can be drawn twice here, first without a texture and then with one.
    // RenderEnd empties it.
    type->RenderBegin();
    a->Display(1.0f);
    b->Display(1.0f);
    EXPECT_EQ(renderer->QueuedCount(), 1u);
    Strips none;
    renderer->Draw(none);
    EXPECT_TRUE(none.drawn.empty()) << "the texture was not found: nothing of it is drawn";
    Texture standIn;
    renderer->GetShader()->setTexture(&standIn);
    Strips strips;
    renderer->Draw(strips);
    ASSERT_EQ(strips.drawn.size(), 1u);
    EXPECT_EQ(strips.drawn[0].size(), 2 * a->segments.size());
    // The texture is a local of this test, so the shader must let go of it before the test ends,
    // or it would keep a pointer to a dead object.
    renderer->GetShader()->setTexture(nullptr);
    type->RenderEnd();
    EXPECT_EQ(renderer->QueuedCount(), 0u);
    // No texture named: no shader, nothing drawn.
    FXTrail::Type* bare = Trail("bare");
    // Cleared before the type's renderer is first asked for, which then has no shader at all. This
    // differs from a texture that is named but not found, where the shader exists and merely lacks
    // its texture.
    bare->texture.clear();
    FXTrail::Obj* c = Make("bare");
    StepAlongY(c, 1.0f, kStep);
    bare->RenderBegin();
    c->Display(1.0f);
    Strips nothing;
    bare->GetRenderer()->Draw(nothing);
    EXPECT_EQ(bare->GetRenderer()->GetShader(), nullptr);
    EXPECT_TRUE(nothing.drawn.empty());
    bare->RenderEnd();
}

// Gates ---------------------------------------------------------------------------------------------------

class Gates : public Trails {
protected:
    // Adds a gate type with a window texture and one outline texture, neither of which will be
    // found. The second outline is cleared, so a test that wants two must name it itself.
    FXHyperspace::Type* Gate(const char* name)
    {
        auto* type = new FXHyperspace::Type(name);
        type->texture = "Data:art/fx/not_there.tga";
        type->edgeTexture = "Data:art/fx/not_there.tga";
        type->edgeTexture2.clear();
        fx->TypeAdd(type);
        return type;
    }
    FXHyperspace::Obj* MakeGate(const char* name) { return Made<FXHyperspace::Obj>(name); }
};

// Keeps the order of applied shaders and textures and the vertex count of each draw call. The
// texture pointers are stored as they come and are only good while the test's textures live.
class GateCalls : public FXHyperspace::GateSink {
public:
    void Apply(FXShader* shader, Texture* texture) override { applied.emplace_back(shader, texture); }
    void Triangles(const FatVertex* vertices, int count) override
    {
        batches.push_back(count);
        firstQuad.assign(vertices, vertices + std::min(count, 6));
    }
    void LineLoop(const FatVertex* vertices, int count) override
    {
        loops.push_back(count);
        lastLoop.assign(vertices, vertices + count);
    }
    std::vector<std::pair<FXShader*, Texture*>> applied;
    std::vector<int> batches;
    std::vector<int> loops;
    std::vector<FatVertex> firstQuad;
    std::vector<FatVertex> lastLoop;
};

// Values of the kinds the limit table uses.
bool Same(const VarMulti& a, const VarMulti& b)
{
    // Values of different kinds are never the same, even with equal numbers: the int 2 differs
    // from the float 2.0. A kind the switch does not list also counts as different.
    if (a.GetType() != b.GetType())
        return false;
    switch (a.GetType()) {
    case VarMulti::VARTYPE_FLOAT: return a.GetFloat() == b.GetFloat();
    case VarMulti::VARTYPE_INT: return a.GetInt() == b.GetInt();
    case VarMulti::VARTYPE_ARRAY_TIMEFLOAT: {
        std::vector<TimeFloat> x;
        std::vector<TimeFloat> y;
        a.GetArrayTimeFloat(x);
        b.GetArrayTimeFloat(y);
        return x == y;
    }
    default: return false;
    }
}

vector3 At(const FatVertex& v) { return vector3(v.pos[0], v.pos[1], v.pos[2]); }
vector4 ColourOf(const FatVertex& v) { return vector4(v.rgba[0], v.rgba[1], v.rgba[2], v.rgba[3]); }

TEST_F(Gates, TheDefaultGateIsATwoByTwoWindowTurningGreenWithAWhiteOutline)
{
    FXHyperspace::Type* type = Gate("gate");
    // Copied before the gate is made and compared after, so a change in any class would show.
    std::vector<int> counts(FXManager::popCounts, FXManager::popCounts + FXManager::kBudgetClasses);
    FXHyperspace::Obj* gate = MakeGate("gate");
    EXPECT_EQ(counts, std::vector<int>(FXManager::popCounts, FXManager::popCounts + FXManager::kBudgetClasses))
        << "a gate is not budgeted";
    for (int second = 1; second <= 4; ++second)
        EXPECT_FALSE(gate->Update(1.0f)) << second;
    // After 4 of 5 s the gate is at 0.8 of its life, between red at the start and green at the
    // end. Red is written as 1.0f - 0.8f because that is not the same float as 0.2f.
    EXPECT_EQ(gate->Colour(), vector4(1.0f - 0.8f, 0.8f, 0.0f, 1.0f));
    type->RenderBegin();
    gate->Display(1.0f);
    ASSERT_EQ(type->GetRenderer()->Collected().size(), 1u);
    const FXHyperspace::Parms& p = type->GetRenderer()->Collected()[0];
    FatVertex quad[6];
    FXHyperspace::Renderer::WindowQuad(p, quad);
    // Two triangles that share the diagonal from (-1, 1) to (1, -1).
    const vector3 corners[6] = {vector3(-1, -1, 0), vector3(-1, 1, 0), vector3(1, -1, 0),
                                vector3(1, -1, 0),  vector3(-1, 1, 0), vector3(1, 1, 0)};
    // The texture lies turned on the window: u runs with y as (y + 1) / 2 and v against x as (1 -
    // x) / 2. The corner (-1, 1) so gets u 1 and v 1.
    const float uv[6][2] = {{0, 1}, {1, 1}, {0, 0}, {0, 0}, {1, 1}, {1, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(At(quad[i]), corners[i]) << i;
        EXPECT_EQ(quad[i].uv[0][0], uv[i][0]) << i;
        EXPECT_EQ(quad[i].uv[0][1], uv[i][1]) << i;
        EXPECT_EQ(quad[i].pos[3], 1.0f);
    }
    FatVertex loop[6];
    FXHyperspace::Renderer::Outline(p, 0.5f, 2.0f, loop);
    // The outline starts and ends at the middle of the top edge, so its first and last points
    // coincide.
    const vector3 around[6] = {vector3(0, 1, 0),   vector3(1, 1, 0),  vector3(1, -1, 0),
                               vector3(-1, -1, 0), vector3(-1, 1, 0), vector3(0, 1, 0)};
    // Starts at the offset 0.5 and grows by 2 in all around the window. The half edges take an
    // eighth of that, 0.25, and the full edges a quarter, 0.5. The two coinciding end points need
    // different u, 0.5 and 2.5, or the texture would run backwards over the last piece.
    const float u[6] = {0.5f, 0.75f, 1.25f, 1.75f, 2.25f, 2.5f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(At(loop[i]), around[i]) << i;
        EXPECT_FLOAT_EQ(loop[i].uv[0][0], u[i]) << i;
        EXPECT_EQ(loop[i].uv[0][1], 0.5f);
        EXPECT_EQ(ColourOf(loop[i]), vector4(1, 1, 1, 1));
    }
    type->RenderEnd();
    // A gate ends when its time reaches the duration, while a trail still runs at exactly its
    // duration.
    EXPECT_TRUE(gate->Update(1.0f)) << "finished when 5 s have passed";
}

TEST_F(Gates, TheRateStretchesAGateOverTheJump)
{
    struct Row {
        float rate;
        int lastRunning;
    };
    // A gate of 5 s lasts 5 / rate seconds. Rate 5/8 stretches it to 8 s, so 7 updates of 1 s
    // leave it running and the 8th ends it. Rate 2 gives 2.5 s: 2 updates run and the 3rd ends it.
    // 5/8 is exact in binary, so the 8th update lands on the end without rounding.
    for (const Row& r : {Row{1.0f, 4}, Row{5.0f / 8.0f, 7}, Row{2.0f, 2}}) {
        Gate("timed");
        FXHyperspace::Obj* gate = MakeGate("timed");
        fx->ObjectSetRate(last, r.rate);
        int running = 0;
        while (!gate->Update(1.0f))
            ++running;
        EXPECT_EQ(running, r.lastRunning) << r.rate;
        // Empties the manager so that the next row can use the same type name.
        fx->reset();
    }
}

TEST_F(Gates, TheOffsetIsAlongTheObjectsAxesTimesItsLength)
{
    FXHyperspace::Type* type = Gate("ahead");
    type->offset = {{0.0f, vector3(0, 0, 1)}, {1.0f, vector3(0, 0, 1)}};
    FXHyperspace::Obj* gate = MakeGate("ahead");
    // Z along world X, placed at (10, 20, 30).
    matrix4 m = matrix4::ident;
    // Rows 0 and 2 are the object's X and Z axes, and row 1 keeps Y. X along world -Z with Z along
    // world X is still a proper rotation, so an offset along the object's Z shows up in world x
    // alone.
    m.PutVector3InRow(0, vector3(0, 0, -1));
    m.PutVector3InRow(2, vector3(1, 0, 0));
    MathHelp::SetTranslation(m, vector3(10, 20, 30));
    fx->ObjectSetTransform(last, m);
    fx->ObjectSetLength(last, 300.0f);
    fx->ObjectSetOffset(last, vector3(0, 0, 7));
    vector3 offset;
    ASSERT_TRUE(fx->ObjectGetOffset(last, offset));
    EXPECT_EQ(offset, vector3(0, 0, 7 * 300)) << "read back times the length";
    // The update evaluates the type's offset array and overwrites the offset set by hand: 1 x 300
    // instead of 7 x 300.
    ASSERT_FALSE(gate->Update(0.5f));
    ASSERT_TRUE(fx->ObjectGetOffset(last, offset));
    EXPECT_EQ(offset, vector3(0, 0, 300)) << "the offset array replaces what was set";
    EXPECT_GE(gate->GetCullingRadius(), 300.0f);
    // The radius spans half the width, half the height and the offset, 1, 1 and 300, so the
    // culling sphere around the object's own position still covers a window drawn far ahead of it.
    EXPECT_FLOAT_EQ(gate->GetCullingRadius(), std::sqrt(1.0f + 1.0f + 300.0f * 300.0f));
    type->RenderBegin();
    gate->Display(1.0f);
    // The offset moves the drawn matrix: 300 along the object's Z, which is world X, takes 10 to
    // 310.
    EXPECT_EQ(MathHelp::GetTranslation(type->GetRenderer()->Collected()[0].matrix), vector3(310, 20, 30));
    type->RenderEnd();
}

TEST_F(Gates, TheFadeActsByBlending)
{
    struct Row {
        int blending;
        vector4 colour, edge;
    };
    // A fade of 0.5 halves the alpha with blending 1 and the colour with blending 2, where alpha
    // stays 1. With 4 and 0 it changes nothing. The outline colour follows the same rule as the
    // window.
    const Row rows[] = {{1, vector4(1, 0, 0, 0.5f), vector4(1, 1, 1, 0.5f)},
                        {2, vector4(0.5f, 0, 0, 1), vector4(0.5f, 0.5f, 0.5f, 1)},
                        {4, vector4(1, 0, 0, 1), vector4(1, 1, 1, 1)},
                        {0, vector4(1, 0, 0, 1), vector4(1, 1, 1, 1)}};
    int n = 0;
    for (const Row& r : rows) {
        const std::string name = "faded" + std::to_string(n++);
        FXHyperspace::Type* type = Gate(name.c_str());
        type->blending = r.blending;
        FXHyperspace::Obj* gate = MakeGate(name.c_str());
        // An update of no time fills in the values for the start of the gate's life, where the
        // window is red, without moving the clock.
        gate->Update(0.0f);
        type->RenderBegin();
        gate->Display(0.5f);
        ASSERT_EQ(type->GetRenderer()->Collected().size(), 1u);
        EXPECT_EQ(type->GetRenderer()->Collected()[0].colour, r.colour) << r.blending;
        EXPECT_EQ(type->GetRenderer()->Collected()[0].edgeColour, r.edge) << r.blending;
        type->RenderEnd();
    }
}

TEST_F(Gates, SeventyGatesOfOneTextureDrawInBatchesOfSixtyFourAndSix)
{
    struct Row {
        bool secondEdge;
        size_t loops;
    };
    for (const Row& r : {Row{false, 70}, Row{true, 140}}) {
        FXHyperspace::Type* type = Gate("many");
        if (r.secondEdge)
            type->edgeTexture2 = "Data:art/fx/not_there_either.tga";
        std::vector<FXHyperspace::Obj*> gates;
        for (int i = 0; i < 70; ++i) {
            gates.push_back(MakeGate("many"));
            gates.back()->Update(1.0f);
        }
        FXHyperspace::Renderer* renderer = type->GetRenderer();
        Texture window;
        Texture edge;
        Texture edge2;
        // The named files are not found, so these local textures are put into the shaders by hand.
        // They have to outlive Draw and are taken out again below before they go out of scope.
        renderer->GetShader()->setTexture(&window);
        renderer->GetEdgeShader(0)->setTexture(&edge);
        // The second edge shader exists only when a second outline texture is named, and is null
        // otherwise.
        if (r.secondEdge)
            renderer->GetEdgeShader(1)->setTexture(&edge2);
        type->RenderBegin();
        for (FXHyperspace::Obj* gate : gates)
            gate->Display(1.0f);
        GateCalls calls;
        renderer->Draw(calls);
        // Counts are in vertices, six to a window: 64 windows make 384 and the other 6 make 36.
        EXPECT_EQ(calls.batches, (std::vector<int>{64 * 6, 6 * 6})) << r.secondEdge;
        EXPECT_EQ(calls.loops.size(), r.loops);
        for (int count : calls.loops)
            EXPECT_EQ(count, 6);
        std::vector<Texture*> textures;
        for (const auto& a : calls.applied)
            textures.push_back(a.second);
        // The window texture is applied once for each of the two batches. An outline texture is
        // applied once and then serves the loops of all 70 gates, so a second one adds one entry
        // here but 70 loops above.
        std::vector<Texture*> expected{&window, &window, &edge};
        if (r.secondEdge)
            expected.push_back(&edge2);
        EXPECT_EQ(textures, expected);
        EXPECT_EQ(renderer->GetEdgeShader(0)->sourceFactor(), BLEND_SrcAlpha);
        EXPECT_EQ(renderer->GetEdgeShader(0)->destinationFactor(), BLEND_One) << "outlines add, whatever Blending";
        renderer->GetShader()->setTexture(nullptr);
        renderer->GetEdgeShader(0)->setTexture(nullptr);
        if (r.secondEdge)
            renderer->GetEdgeShader(1)->setTexture(nullptr);
        type->RenderEnd();
        fx->reset();
    }
}

TEST_F(Gates, MissingTexturesDrawNothingOfThemAndTheGateRunsOn)
{
    FXHyperspace::Type* type = Gate("lost");
    FXHyperspace::Obj* gate = MakeGate("lost");
    EXPECT_FALSE(gate->Update(1.0f));
    type->RenderBegin();
    gate->Display(1.0f);
    GateCalls calls;
    type->GetRenderer()->Draw(calls);
    EXPECT_TRUE(calls.batches.empty());
    EXPECT_TRUE(calls.loops.empty());
    // A shader without its texture is passed over before it is even applied, so the sink sees no
    // call at all.
    EXPECT_TRUE(calls.applied.empty());
    type->RenderEnd();
    // No window texture named: no shader for it.
    FXHyperspace::Type* bare = Gate("bare");
    bare->texture.clear();
    MakeGate("bare")->Update(1.0f);
    EXPECT_EQ(bare->GetRenderer()->GetShader(), nullptr);
    EXPECT_EQ(bare->GetRenderer()->GetEdgeShader(1), nullptr);
}

TEST_F(Gates, LineWidthIsCarriedAndANegativeSizeDropsTheGate)
{
    FXHyperspace::Type* type = Gate("wide");
    type->lineWidth = {{0.0f, 4.0f}, {1.0f, 4.0f}};
    FXHyperspace::Obj* gate = MakeGate("wide");
    gate->Update(1.0f);
    EXPECT_EQ(gate->lineWidth, 4.0f);
    type->RenderBegin();
    gate->Display(1.0f);
    ASSERT_EQ(type->GetRenderer()->Collected().size(), 1u);
    EXPECT_EQ(type->GetRenderer()->Collected()[0].lineWidth, 4.0f);
    type->RenderEnd();
    // The height takes effect at the next Display, without an update. It is a half height, as the
    // drawn value of 3 for a height of 3 shows below.
    fx->ObjectSetHeight(last, -1.0f);
    type->RenderBegin();
    gate->Display(1.0f);
    EXPECT_TRUE(type->GetRenderer()->Collected().empty()) << "a negative half height drops the gate";
    fx->ObjectSetHeight(last, 3.0f);
    EXPECT_EQ(gate->GetHeight(), 3.0f);
    // Shown in the same frame as the dropped gate. Finding it at index 0 also shows that the
    // negative size left no entry behind.
    gate->Display(1.0f);
    EXPECT_EQ(type->GetRenderer()->Collected()[0].halfHeight, 3.0f);
    type->RenderEnd();
    fx->ObjectStop(last);
    // Unlike a trail, a gate obeys a stop, even when no time passes.
    EXPECT_TRUE(gate->Update(0.0f)) << "a stopped gate ends at its next update";
}

// Bindings --------------------------------------------------------------------------------------------------

TEST_F(Gates, ValuesOutsideTheLimitsAreRefusedAndTheOldValueKept)
{
    FXTrail::Type trail("t");
    FXHyperspace::Type gate("g");
    struct Row {
        FXManager::Type* type;
        const char* name;
        VarMulti value;
        bool accepted;
    };
    auto Float = [](float x) {
        VarMulti v;
        v.SetFloat(x);
        return v;
    };
    auto Int = [](int x) {
        VarMulti v;
        v.SetInt(x);
        return v;
    };
    auto Times = [](float a, float b) {
        VarMulti v;
        v.SetArrayTimeFloat({{0.0f, a}, {1.0f, b}});
        return v;
    };
    // Rows for one property run in order on the same type, so an accepted value is the old one for
    // the rows after it. A value must be of the property's own kind: Length refuses the int 2
    // though it takes the float 2.0. In an array one value out of range refuses the whole, as -1
    // does in the width pair 1, -1.
    const Row rows[] = {
        {&trail, "Length", Float(5.5f), false},     {&trail, "Length", Float(0.05f), false},
        {&trail, "Length", Float(2.0f), true},      {&trail, "Length", Int(2), false},
        {&trail, "Blending", Int(5), false},        {&trail, "Blending", Int(2), true},
        {&trail, "FadeOutTime", Float(1.5f), false}, {&trail, "Duration", Float(100.5f), false},
        {&trail, "Width", Float(0.0f), false},      {&trail, "LineDistance", Float(-2.0f), false},
        {&gate, "Duration", Float(31.0f), false},   {&gate, "Duration", Float(8.0f), true},
        {&gate, "Width", Times(1.0f, -1.0f), false}, {&gate, "Width", Times(2.0f, 3.0f), true},
        {&gate, "LineWidth", Times(0.0f, 11.0f), false}, {&gate, "EdgeTexture_U_Offset", Times(-11.0f, 0.0f), false},
        {&gate, "Blending", Int(-1), false},
    };
    for (const Row& r : rows) {
        VarMulti before;
        // Asserted, so that a name the type does not know stops the test instead of passing for a
        // refused value.
        ASSERT_TRUE(r.type->PropertyGet(r.name, before)) << r.name;
        EXPECT_EQ(r.type->PropertySet(r.name, r.value), r.accepted) << r.name;
        VarMulti after;
        r.type->PropertyGet(r.name, after);
        // The new value is read back exactly when it was accepted. A refused row must therefore
        // hold something other than the current value, or this check would fail.
        EXPECT_EQ(Same(after, r.value), r.accepted) << r.name;
        if (!r.accepted) {
            EXPECT_TRUE(Same(after, before)) << r.name;
        }
    }
    FXManager::Type::Property p;
    // The index runs over the property list in a fixed order and past its end gives false. A trail
    // has 14 properties, 0 to 13, and a gate 15.
    ASSERT_TRUE(trail.PropertyAt(0, p));
    EXPECT_EQ(p.name, "Length");
    ASSERT_TRUE(trail.PropertyAt(13, p));
    EXPECT_EQ(p.name, "LineDistance");
    EXPECT_FALSE(trail.PropertyAt(14, p));
    ASSERT_TRUE(gate.PropertyAt(14, p));
    EXPECT_EQ(p.name, "EdgeTexture2");
    EXPECT_FALSE(gate.PropertyAt(15, p));
}

TEST_F(Gates, EffectFilesMakeTrailsAndGates)
{
    // Holds the effect files written for this test. The types are not added by hand: TypeGet finds
    // them by name and builds each from its file.
    FxTest::EffectFolder folder;
    folder.Effect("file_trail", "STYLE_TRAIL", FxTest::Prop("Length", "VARTYPE_FLOAT", "2.5"));
    folder.Effect("file_gate", "STYLE_HYPERSPACE", FxTest::Prop("Duration", "VARTYPE_FLOAT", "8"));
    const auto* trail = dynamic_cast<const FXTrail::Type*>(fx->TypeGet("file_trail", false));
    const auto* gate = dynamic_cast<const FXHyperspace::Type*>(fx->TypeGet("file_gate", false));
    ASSERT_NE(trail, nullptr);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(trail->length, 2.5f);
    // The file sets only Length, so this is the default duration of a trail.
    EXPECT_EQ(trail->GetMaximumDuration(), 0.5f);
    EXPECT_EQ(trail->GetBudget(), 4);
    EXPECT_EQ(gate->GetMaximumDuration(), 8.0f);
    EXPECT_EQ(gate->GetStyle(), FXManager::STYLE_Hyperspace);
}

}  // namespace

namespace {

// The demo data's gate: a gate whose window sweeps along the ship and opens and closes with its
// alpha.
TEST(DemoGate, TheDemoDataHasAHyperspaceGate)
{
    // Must come before TypeGet, which reads the effect from the data folder.
    QvTest::AliasFolder data("data", QV_DATA_DIR);
    // This test uses no fixture, so it makes its manager here and finishes it itself at the end.
    FXManager* fx = FxTest::FreshManager();
    const auto* gate = dynamic_cast<const FXHyperspace::Type*>(fx->TypeGet("hyperspace_gate", false));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetMaximumDuration(), 5.0f);
    // With blending 4 the fade given to Display leaves the colours alone, so opening and closing
    // has to come from the colour array's own alpha.
    EXPECT_EQ(gate->blending, 4);
    // Offsets are multiplied by the object's length: on a ship of length 300 the window would
    // sweep from 150 along its Z axis to -150.
    EXPECT_EQ(EvalTimeArray(gate->offset, 0.0f), vector3(0, 0, 0.5f));
    EXPECT_EQ(EvalTimeArray(gate->offset, 1.0f), vector3(0, 0, -0.5f));
    EXPECT_EQ(EvalTimeArrayColour(gate->colour, 0.0f).w, 0.0f);
    EXPECT_GT(EvalTimeArrayColour(gate->colour, 0.5f).w, 0.5f);
    EXPECT_TRUE(gate->edgeTexture2.empty());
    FxTest::Finish();
}

}  // namespace
