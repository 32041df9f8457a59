// Lens flares without a device: the fade tracks (worked tables), the spots' squares and
// intensities for sources placed by hand, the screen positions of flares at infinity and in the
// world through views with simple matrices, occlusion only at infinity, fades advancing with power
// 0 and behind the camera, the "showCasts" grid, and flare files (keys, defaults, spots without
// textures dropped) with the bad ones reported once, naming the file, and never making a flare.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/Objects/LensFlare.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Source/Render/GL/RenderScriptKit.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

using Manager = LensFlareManager;
constexpr float kTol = 1e-5f;

// A camera at `eye` looking down -z with a 90-degree square perspective: a point (x, y, z) of the
// view lands at x / -z, y / -z in normalised coordinates.
Manager::View StraightView(const vector3& eye = vector3(0.0f, 0.0f, 0.0f))
{
    Manager::View v;
    v.view = matrix4::ident;
    v.view.m[12] = -eye.x;
    v.view.m[13] = -eye.y;
    v.view.m[14] = -eye.z;
    v.rotation = matrix4::ident;
    matrix4 p;
    p.m[0] = 1.0f;
    p.m[5] = 1.0f;
    p.m[10] = -1.0f;
    p.m[11] = -1.0f;
    p.m[14] = -2.0f;
    v.projection = p;
    v.rotationProjection = p;
    v.forward = vector3(0.0f, 0.0f, -1.0f);
    return v;
}

class FakeViews : public Manager::ViewSource {
public:
    std::vector<Manager::View> views{StraightView()};
    int near = 0;
    vector3 eyeAt = vector3(0.0f, 0.0f, 0.0f);
    vector3 ray = vector3(0.0f, 0.0f, -1.0f);
    int output = 0;
    vector4 outputView = vector4(0.0f, 1.0f, 0.0f, 1.0f);

    int viewCount() const override { return static_cast<int>(views.size()); }
    const Manager::View& view(int index) const override { return views[static_cast<size_t>(index)]; }
    int nearView(const vector3&) const override { return near; }
    vector3 viewRay(float x, float y) const override
    {
        // The ray through the point of the straight view.
        vector3 d((x - 0.5f) * 2.0f, (y - 0.5f) * 2.0f, -1.0f);
        d.normalize();
        return d;
    }
    vector3 eye() const override { return eyeAt; }
    float nearClip() const override { return 2.0f; }
    float farClip() const override { return 1002.0f; }
    int currentOutput() const override { return output; }
    vector4 outputViewport(int) const override { return outputView; }
};

// Blocks every segment whose direction leans to the right; keeps what it was asked.
class RightBlocked : public Manager::CollisionInterface {
public:
    struct Call {
        vector3 start, direction;
        float length;
    };
    std::vector<Call> calls;
    bool segmentBlocked(const vector3& start, const vector3& direction, float length) override
    {
        calls.push_back({start, direction, length});
        return direction.x > 0.0f;
    }
};

class LensFlares : public RenderKit::ScriptFixture {
protected:
    void SetUp() override
    {
        RenderKit::ScriptFixture::SetUp();
        for (const char* kind : {"glow", "ring"}) {
            const std::vector<uint8_t> tga = PMXWrite::SpotTarga(kind, 8);
            Write(std::string("effect/lensflare/") + kind + ".tga", std::string(tga.begin(), tga.end()));
        }
    }
    void TearDown() override
    {
        Manager::Shutdown();
        TextureRegistry::release();
        RenderKit::ScriptFixture::TearDown();
    }
    Manager* Start()
    {
        EXPECT_TRUE(Manager::Startup());
        Manager* m = Manager::Instance();
        m->SetViewSource(&m_views);
        return m;
    }
    // A definition of the spots (offset, rotation), no textures, with the fade times.
    static LensFlare* Definition(std::initializer_list<std::pair<float, float>> spots, std::array<float, 4> times = {})
    {
        auto* flare = new LensFlare;
        for (const auto& [offset, rotation] : spots)
            flare->addSpot(nullptr, offset, 1.0f, rotation, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        std::copy(times.begin(), times.end(), flare->fadeTimes);
        return flare;
    }

    FakeViews m_views;
};

TEST(LensFlareFades, TracksRiseAndFallOverTheirOwnTimes)
{
    LensFlare flare;
    // In: A over 0.5 s, B over 2 s; out: A over 0.25 s, B at once.
    flare.fadeTimes[0] = 0.5f;
    flare.fadeTimes[1] = 2.0f;
    flare.fadeTimes[2] = 0.25f;
    flare.fadeTimes[3] = 0.0f;
    const struct {
        bool shown;
        float elapsed;
        float a, b;
    } steps[] = {
        {true, 0.1f, 0.2f, 0.05f},   // 0.1 / 0.5, 0.1 / 2
        {true, 0.5f, 1.0f, 0.3f},    // 1.2 clamped
        {true, 0.2f, 1.0f, 0.4f},    // A stays at 1
        {false, 0.1f, 0.6f, 0.0f},   // A down 0.1 / 0.25; B at once
        {false, 1.0f, 0.0f, 0.0f},   // clamped at 0
        {true, 0.0f, 0.0f, 0.0f},    // no time, no change
    };
    float a = 0.0f, b = 0.0f;
    int row = 0;
    for (const auto& s : steps) {
        flare.computeFades(s.shown, s.elapsed, a, b);
        EXPECT_NEAR(a, s.a, kTol) << "row " << row;
        EXPECT_NEAR(b, s.b, kTol) << "row " << row;
        ++row;
    }

    // Times of 0.001 s or less switch at once; all zero shows and hides at once.
    LensFlare quick;
    quick.fadeTimes[0] = 0.001f;
    quick.fadeTimes[1] = 0.0015f;
    a = b = 0.0f;
    quick.computeFades(true, 0.0001f, a, b);
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.0001f / 0.0015f, kTol);
    quick.computeFades(false, 0.0001f, a, b);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
}

TEST(LensFlareSpots, SquaresAndIntensitiesForPlacedSources)
{
    // One spot at offset 1: at the source, track A only (t = 1).
    LensFlare one;
    one.addSpot(nullptr, 1.0f, 1.0f, 0.0f, vector4(1.0f, 0.5f, 0.25f, 0.8f));
    std::vector<LensFlare::Square> out;
    one.computeSquares(0.75f, 0.5f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, out);
    ASSERT_EQ(out.size(), 1u);
    // Line length 0.25: intensity (1 - 0.25) = 0.75 of the spot's alpha 0.8.
    EXPECT_NEAR(out[0].colour.w, 0.6f, kTol);
    EXPECT_NEAR(out[0].colour.x, 1.0f, kTol);
    EXPECT_NEAR(out[0].colour.y, 0.5f, kTol);
    // Centre (0.75, 0.5), half-extent 0.125, no turn: corners right, below, left, above.
    const float ex[4] = {0.875f, 0.75f, 0.625f, 0.75f}, ey[4] = {0.5f, 0.375f, 0.5f, 0.625f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(out[0].x[k], ex[k], kTol) << k;
        EXPECT_NEAR(out[0].y[k], ey[k], kTol) << k;
    }
    // Track B alone gives it nothing.
    one.computeSquares(0.75f, 0.5f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, out);
    EXPECT_TRUE(out.empty());
    // A wide display: the same point lies twice as far from the centre, at x 1.0 of the stretched
    // units, with intensity 0.5.
    one.computeSquares(0.75f, 0.5f, 1.0f, 0.0f, 1.0f, 1.0f, 2.0f, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].x[0] - 0.125f, 1.0f, kTol);
    EXPECT_NEAR(out[0].colour.w, 0.4f, kTol);

    // Three spots 1, 0, -1 (offset range clamped to 0..1), source straight above the centre at
    // 0.9: line length 0.4, so 0.6 of the fades; t = 1, 0, 0 between fade A 1 and fade B 0.5.
    LensFlare three;
    for (float offset : {1.0f, 0.0f, -1.0f})
        three.addSpot(nullptr, offset, 2.0f, 1.0f, vector4(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(three.smallestOffset, 0.0f);
    EXPECT_EQ(three.largestOffset, 1.0f);
    three.computeSquares(0.5f, 0.9f, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f, out);
    ASSERT_EQ(out.size(), 3u);
    const float centres[3] = {0.9f, 0.5f, 0.1f}, intensities[3] = {0.6f, 0.3f, 0.3f};
    for (size_t i = 0; i < 3; ++i) {
        // The line points down (angle -90 degrees, turned once): corners below, left, above, right.
        const float h = 2.0f * 0.125f * 0.5f;
        EXPECT_NEAR(out[i].x[0], 0.5f, kTol) << i;
        EXPECT_NEAR(out[i].y[0], centres[i] - h, kTol) << i;
        EXPECT_NEAR(out[i].x[1], 0.5f - h, kTol) << i;
        EXPECT_NEAR(out[i].y[1], centres[i], kTol) << i;
        EXPECT_NEAR(out[i].colour.w, intensities[i], kTol) << i;
    }

    // Far from the centre: distance 0.9 along a line of 0.9 keeps (1.25 - 0.9) x 2 = 0.7 of
    // (1 - 0.9); beyond 1.25 nothing is drawn; a source a whole unit away has no intensity left.
    one.computeSquares(0.5f, -0.4f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].colour.w, 0.8f * 0.1f * 0.7f, kTol);
    LensFlare far;
    far.addSpot(nullptr, 1.4f, 1.0f, 0.0f, vector4(1.0f, 1.0f, 1.0f, 1.0f));
    far.computeSquares(0.5f, -0.4f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, out);
    EXPECT_TRUE(out.empty()) << "distance 1.26";
    one.computeSquares(0.5f, -0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, out);
    EXPECT_TRUE(out.empty()) << "line length 1";
    // At the centre the line has no direction: the spot sits there, unturned.
    one.computeSquares(0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].x[0], 0.625f, kTol);
    EXPECT_NEAR(out[0].colour.w, 0.8f, kTol);
}

TEST_F(LensFlares, ScreenPositionsAtInfinityAndInTheWorld)
{
    Manager* m = Start();
    m->addToMap("plain", Definition({{1.0f, 0.0f}}));
    // A direction right and ahead: scaled to length 10, seen at x 0.5 / 1 of the half-screen.
    const Manager::ObjectId sun = m->ObjectCreate("plain", vector3(1.0f, 0.0f, -2.0f), true);
    ASSERT_NE(sun, 0u);
    EXPECT_NEAR(m->ObjectGet(sun)->position.length(), 10.0f, 1e-4f);
    float x = 0, y = 0, depth = 0, size = 0;
    ASSERT_TRUE(m->screenPosition(*m->ObjectGet(sun), 0, x, y, depth, size));
    EXPECT_NEAR(x, 0.75f, kTol);
    EXPECT_NEAR(y, 0.5f, kTol);
    EXPECT_NEAR(depth, 20.0f / std::sqrt(5.0f), 1e-4f);
    EXPECT_EQ(size, 1.0f);

    // A second view of the output facing right gets the direction (largest dot product); its
    // viewport is the right half of the screen.
    Manager::View right = StraightView();
    right.rotation = matrix4(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1);  // world +x to view -z
    right.forward = vector3(1.0f, 0.0f, 0.0f);
    right.x0 = 0.5f;
    m_views.views.push_back(right);
    m->ObjectSetPosition(sun, vector3(10.0f, 5.0f, 0.0f));
    ASSERT_TRUE(m->screenPosition(*m->ObjectGet(sun), 0, x, y, depth, size));
    EXPECT_NEAR(x, 0.75f, kTol) << "the centre of the right half";
    EXPECT_NEAR(y, 0.75f, kTol);
    EXPECT_NEAR(depth, 10.0f, kTol);
    // No view of output 1: no position.
    EXPECT_FALSE(m->screenPosition(*m->ObjectGet(sun), 1, x, y, depth, size));
    m_views.views.pop_back();

    // In the world: the near view's matrices; the size factor is half the screen height a
    // displacement of base size x scale (2) along the view's up spans: 2 / 10 of the half-height.
    m_views.views[0] = StraightView(vector3(0.0f, 0.0f, 5.0f));
    const Manager::ObjectId lamp = m->ObjectCreate("plain", vector3(-2.0f, 4.0f, -5.0f), false);
    m->ObjectSetScale(lamp, 2.0f);
    EXPECT_EQ(m->ObjectGet(lamp)->position, vector3(-2.0f, 4.0f, -5.0f)) << "kept as given";
    ASSERT_TRUE(m->screenPosition(*m->ObjectGet(lamp), 0, x, y, depth, size));
    EXPECT_NEAR(x, 0.4f, kTol);
    EXPECT_NEAR(y, 0.7f, kTol);
    EXPECT_NEAR(depth, 10.0f, kTol);
    EXPECT_NEAR(size, 0.05f, kTol);
    m_views.near = -1;
    EXPECT_FALSE(m->screenPosition(*m->ObjectGet(lamp), 0, x, y, depth, size));
}

TEST_F(LensFlares, RenderAdvancesFadesAndTestsOcclusionOnlyAtInfinity)
{
    Manager* m = Start();
    RightBlocked collision;
    m->SetCollisionInterface(&collision);
    // Fade in A over 1 s, B over 2 s; out A over 0.5 s, B over 1 s.
    m->addToMap("slow", Definition({{1.0f, 0.0f}, {0.0f, 0.0f}}, {1.0f, 2.0f, 0.5f, 1.0f}));
    const Manager::ObjectId left = m->ObjectCreate("slow", vector3(-1.0f, 0.0f, -4.0f), true);
    const Manager::ObjectId right = m->ObjectCreate("slow", vector3(1.0f, 0.0f, -4.0f), true);
    const Manager::ObjectId world = m->ObjectCreate("slow", vector3(5.0f, 0.0f, -20.0f), false);

    m->Render(0.5f, 1.0f, true);
    // Left is clear and fades in; right is occluded and stays out.
    EXPECT_NEAR(m->ObjectGet(left)->fadeA[0], 0.5f, kTol);
    EXPECT_NEAR(m->ObjectGet(left)->fadeB[0], 0.25f, kTol);
    EXPECT_TRUE(m->ObjectGet(left)->shown[0]);
    EXPECT_FALSE(m->ObjectGet(right)->shown[0]);
    EXPECT_EQ(m->ObjectGet(right)->fadeA[0], 0.0f);
    ASSERT_EQ(collision.calls.size(), 2u);
    // The segment from the near plane along the ray to the far plane.
    const RightBlocked::Call& c = collision.calls[0];
    EXPECT_NEAR(c.direction.x, -0.25f / std::sqrt(1.0625f), 1e-4f);
    EXPECT_NEAR(c.start.z, 2.0f * c.direction.z, 1e-4f);
    EXPECT_NEAR(c.length, 1000.0f, kTol);
    EXPECT_EQ(m->ObjectGet(world)->fadeA[0], 0.0f) << "not drawn in the infinite pass";
    EXPECT_EQ(m->lastDrawn(), 0) << "no surface bound without a device";

    // The world pass: a flare on the right is never occlusion-tested. Power 0: fades advance.
    collision.calls.clear();
    m->Render(0.5f, 0.0f, false);
    EXPECT_TRUE(collision.calls.empty());
    EXPECT_TRUE(m->ObjectGet(world)->shown[0]);
    EXPECT_NEAR(m->ObjectGet(world)->fadeA[0], 0.5f, kTol);

    // Output 1 keeps its own fades and draw times.
    m_views.output = 1;
    for (Manager::View& v : m_views.views)
        v.output = 1;
    m->Render(0.25f, 1.0f, true);
    EXPECT_NEAR(m->ObjectGet(left)->fadeA[1], 0.25f, kTol);
    EXPECT_NEAR(m->ObjectGet(left)->fadeA[0], 0.5f, kTol);
    m_views.output = 0;
    for (Manager::View& v : m_views.views)
        v.output = 0;

    // Turned away (behind the camera, view z positive): hidden and fading out.
    m->ObjectSetPosition(left, vector3(0.0f, 0.0f, 10.0f));
    m->Render(0.7f, 1.0f, true);
    EXPECT_FALSE(m->ObjectGet(left)->shown[0]);
    EXPECT_NEAR(m->ObjectGet(left)->fadeA[0], 0.1f, kTol);  // 0.5 - 0.2 / 0.5
    EXPECT_NEAR(m->ObjectGet(left)->fadeB[0], 0.05f, kTol);  // 0.25 - 0.2 / 1
    // Not visible: hidden too.
    m->ObjectSetPosition(left, vector3(-1.0f, 0.0f, -4.0f));
    m->ObjectSetVisible(left, false);
    m->Render(0.8f, 1.0f, true);
    EXPECT_FALSE(m->ObjectGet(left)->shown[0]);
    EXPECT_EQ(m->ObjectGet(left)->fadeA[0], 0.0f);

    // Without a collision service nothing is occluded.
    m->SetCollisionInterface(nullptr);
    EXPECT_FALSE(m->checkOcclusion(0.9f, 0.5f));
    m->SetCollisionInterface(&collision);
    EXPECT_TRUE(m->checkOcclusion(0.9f, 0.5f));
    EXPECT_TRUE(m->lastCasts().empty()) << "no grid without showCasts";
}

TEST_F(LensFlares, ShowCastsGridPulses)
{
    CmdLine::Add("showCasts", "");
    Manager* m = Start();
    CmdLine::Remove("showCasts");
    RightBlocked collision;
    m->SetCollisionInterface(&collision);
    // The grid goes to debug drawing as 2D points in the default channel.
    DebugRenderProxyImp debug;
    DebugRender::Register(&debug);
    m->Render(0.0f, 1.0f, false);
    DebugRender::Unregister(&debug);
    ASSERT_NE(debug.channel(""), nullptr);
    ASSERT_EQ(debug.channel("")->points2D.size(), 61u * 61u);
    EXPECT_EQ(debug.channel("")->points2D[0].colour.w, m->lastCasts()[0].colour.w);
    EXPECT_EQ(debug.channel("")->points2D[61 * 61 - 1].x, m->lastCasts()[61 * 61 - 1].x);
    // The alpha over calls: phase 0.025, 0.05, ... wrapping from 2 to 0; max(0.25, |1 - phase|).
    std::vector<float> alphas{m->lastCasts()[0].colour.w};
    for (int call = 1; call < 82; ++call) {
        m->Render(0.0f, 1.0f, false);
        ASSERT_EQ(m->lastCasts().size(), 61u * 61u);
        alphas.push_back(m->lastCasts()[0].colour.w);
    }
    EXPECT_NEAR(alphas[0], 0.975f, 1e-4f);
    EXPECT_NEAR(alphas[9], 0.75f, 1e-4f);
    EXPECT_NEAR(alphas[39], 0.25f, 1e-4f) << "phase 1";
    EXPECT_NEAR(alphas[35], 0.25f, 1e-4f) << "phase 0.9: floor";
    EXPECT_NEAR(alphas[78], 0.975f, 1e-4f) << "phase 1.975";
    EXPECT_NEAR(alphas[79], 1.0f, 1e-4f) << "phase just below 2";
    EXPECT_NEAR(alphas[80], 1.0f, 1e-4f) << "past 2: wrapped to 0";
    EXPECT_NEAR(alphas[81], 0.975f, 1e-4f);
    // Each point red where the game reports a hit, green where clear (the grid's spacing on a
    // window is the GL suite's).
    for (const Manager::CastPoint& p : m->lastCasts()) {
        const bool hit = m_views.viewRay(p.x, p.y).x > 0.0f;
        EXPECT_EQ(p.colour.x, hit ? 1.0f : 0.0f);
        EXPECT_EQ(p.colour.y, hit ? 0.0f : 1.0f);
        EXPECT_EQ(p.colour.z, 0.25f);
    }
    EXPECT_EQ(collision.calls.size(), 82u * 61u * 61u);
}

TEST_F(LensFlares, ObjectsByIdAndFollowNames)
{
    Manager* m = Start();
    m->addToMap("plain", Definition({{1.0f, 0.0f}}));
    const Manager::ObjectId a = m->ObjectCreate("plain", vector3(0.0f, 0.0f, -1.0f), false);
    const Manager::ObjectId b = m->ObjectCreate("plain", vector3(0.0f, 0.0f, -1.0f), false);
    ASSERT_NE(a, 0u);
    ASSERT_NE(a, b);
    EXPECT_EQ(m->ObjectGetFollow(a), nullptr);
    m->ObjectSetFollow(a, "Beacon");
    EXPECT_STREQ(m->ObjectGetFollow(a), "Beacon");
    const std::string longName(200, 'n');
    m->ObjectSetFollow(a, longName.c_str());
    EXPECT_EQ(std::string(m->ObjectGetFollow(a)), longName.substr(0, 130)) << "cut to 130 characters";
    m->ObjectSetFollow(a, nullptr);
    EXPECT_EQ(m->ObjectGetFollow(a), nullptr);
    m->ObjectSetFade(b, 0.5f);
    EXPECT_EQ(m->ObjectGet(b)->fade, 0.5f);

    EXPECT_FALSE(m->ObjectDelete(0));
    EXPECT_TRUE(m->ObjectDelete(a));
    EXPECT_EQ(m->objectCount(), 1u);
    EXPECT_TRUE(m->ObjectDelete(a)) << "an id no longer ours still answers true";
    // A stale id changes nothing.
    m->ObjectSetScale(a, 3.0f);
    m->ObjectSetFollow(a, "x");
    EXPECT_EQ(m->ObjectGetFollow(a), nullptr);
    EXPECT_EQ(m->ObjectGet(b)->scale, 1.0f);

    // addToMap replaces a stored definition.
    m->addToMap("plain", Definition({{0.5f, 0.0f}, {0.25f, 0.0f}}));
    EXPECT_EQ(m->findDefinition("plain")->spots().size(), 2u);
}

TEST_F(LensFlares, FlareFilesAndTheirDefaults)
{
    Write("effect/lensflare/sun.flare",
          "fadetimes = { 0.25, 0.5, 0.75, 1 }\n"
          "washoutColour = { 1, 0.5, 0.25, 1 }\n"
          "washoutStrength = 0.3\n"
          "hotspots = {\n"
          "  { texture = \"effect/lensflare/glow.tga\", offset = 1.5, scale = 2, rotation = 1, colour = { 1, 0.5, 0, 0.5 } },\n"
          "  { texture = \"effect/lensflare/missing.tga\", offset = 0.5 },\n"
          "  { offset = 0.5 },\n"
          "  { texture = \"effect/lensflare/ring.tga\", offset = -0.5 },\n"
          "}\n");
    Write("effect/lensflare/bare.flare", "hotspots = { { texture = \"effect/lensflare/ring.tga\" } }\n");
    Manager* m = Start();
    LensFlare* sun = m->findDefinition("sun");
    ASSERT_NE(sun, nullptr);
    const float times[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sun->fadeTimes[i], times[i]);
    EXPECT_EQ(sun->washoutColour, vector4(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_FLOAT_EQ(sun->washoutStrength, 0.3f);
    // The spots without a texture are dropped; the rest keep their order.
    ASSERT_EQ(sun->spots().size(), 2u);
    const LensFlare::Spot& first = sun->spots()[0];
    EXPECT_NE(first.texture, nullptr);
    EXPECT_EQ(first.offset, 1.5f);
    EXPECT_EQ(first.scale, 2.0f);
    EXPECT_EQ(first.rotation, 1.0f);
    EXPECT_EQ(first.colour, vector4(1.0f, 0.5f, 0.0f, 0.5f));
    EXPECT_EQ(sun->spots()[1].offset, -0.5f);
    EXPECT_EQ(sun->largestOffset, 1.0f) << "clamped";
    EXPECT_EQ(sun->smallestOffset, 0.0f) << "clamped";

    LensFlare* bare = m->findDefinition("bare");
    ASSERT_NE(bare, nullptr);
    for (float t : bare->fadeTimes)
        EXPECT_EQ(t, 0.0f);
    EXPECT_EQ(bare->washoutColour, vector4(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(bare->washoutStrength, 0.1f);
    ASSERT_EQ(bare->spots().size(), 1u);
    EXPECT_EQ(bare->spots()[0].offset, 0.0f);
    EXPECT_EQ(bare->spots()[0].scale, 1.0f);
    EXPECT_EQ(bare->spots()[0].rotation, 0.0f);
    EXPECT_EQ(bare->spots()[0].colour, vector4(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(bare->spots()[0].texture, sun->spots()[1].texture) << "one texture, shared";
    EXPECT_EQ(RenderKit::TracesContaining("could not load lens flare"), 0);
}

TEST_F(LensFlares, BadFlareFilesAreReportedOnceAndMakeNoFlare)
{
    const struct {
        const char* name;
        const char* text;  // null: no file
    } cases[] = {
        {"missing", nullptr},
        {"broken", "hotspots = { { texture = \n"},
        {"nospots", "fadetimes = { 1, 1, 1, 1 }\n"},
        {"notatable", "hotspots = 3\n"},
        {"failing", "error(\"no\")\nhotspots = {}\n"},
    };
    for (const auto& c : cases)
        if (c.text != nullptr)
            Write(std::string("effect/lensflare/") + c.name + ".flare", c.text);
    Manager* m = Start();
    for (const auto& c : cases) {
        RenderKit::Traces().clear();
        EXPECT_EQ(m->ObjectCreate(c.name, vector3(0.0f, 0.0f, -1.0f), true), 0u) << c.name;
        EXPECT_EQ(RenderKit::TracesContaining("Error: could not load lens flare ("), 1) << c.name;
        EXPECT_EQ(RenderKit::TracesContaining(std::string(c.name) + ".flare)"), 1) << c.name << ": names the file";
        // The name is read once: later uses find the failed entry.
        EXPECT_EQ(m->ObjectCreate(c.name, vector3(0.0f, 0.0f, -1.0f), false), 0u) << c.name;
        EXPECT_EQ(m->findDefinition(c.name), nullptr);
        EXPECT_EQ(RenderKit::TracesContaining("could not load lens flare"), 1) << c.name;
    }
    EXPECT_EQ(m->objectCount(), 0u);
    // An empty spot list is a definition without spots: a flare that draws nothing.
    Write("effect/lensflare/empty.flare", "hotspots = {}\n");
    const Manager::ObjectId empty = m->ObjectCreate("empty", vector3(0.0f, 0.0f, -1.0f), false);
    EXPECT_NE(empty, 0u);
    m->Render(1.0f, 1.0f, false);
    EXPECT_EQ(m->ObjectGet(empty)->fadeA[0], 1.0f);
}

}  // namespace
