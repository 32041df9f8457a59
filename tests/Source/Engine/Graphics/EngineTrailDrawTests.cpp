// The drawing of engine trails without a device, on a stepped render clock: where a ribbon starts,
// which frames it leaves out, its fade with distance, the order of the draw records, the ribbon
// buffer's flushes, and the paused frames' visual stream.
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Viewer.h"
#include "Source/Render/Objects/Texture.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// A trail type of `nozzles` nozzles, each with a texture of its own and a round cross-section of
// radius 3 (ribbon width 3 x 2 near the camera), lingering `linger` seconds.
std::unique_ptr<EngineTrailStatic> TrailType(unsigned long nozzles, float linger = 10.0f)
{
    auto type = std::make_unique<EngineTrailStatic>();
    // The nozzle count is set first, because the loop then addresses textures, shapes and tweaks
    // by nozzle index.
    type->setNumNozzles(nozzles);
    for (unsigned long i = 0; i < nozzles; ++i) {
        type->setTexture(i, new Texture);
        // Flat x, y pairs: four points on the axes, each 3 from the centre, so the smallest and
        // largest radius are equal.
        type->setShape(i, {3, 0, 0, 3, -3, 0, 0, -3});
        type->getTweaks(i)->lingerTime = linger;
    }
    return type;
}

// Lays frames at the positions, oldest first, one a second from `t0`, each pointing at the one
// laid before it.
void Lay(EngineTrail& trail, const std::vector<vector3>& positions, float t0 = 0.0f)
{
    // The frames are added directly and not through update, so the strength is set by hand here.
    trail.m_strength = 1.0f;
    for (size_t i = 0; i < positions.size(); ++i) {
        vector3 dir(0, 0, 0);
        float length = 0.0f;
        if (i > 0) {
            // Points from the new frame back to the older one: going from z -20 to z -10 gives a
            // length of 10 and a direction of (0, 0, -1). Neighbouring positions must differ, or
            // the division is by zero. The oldest frame has nothing behind it and keeps a zero
            // direction and length.
            const vector3 d = positions[i - 1] - positions[i];
            length = d.length();
            dir = vector3(d.x / length, d.y / length, d.z / length);
        }
        trail.add(t0 + static_cast<float>(i), 1.0f, dir, length, positions[i]);
    }
    // The bounds are computed from the newest position, which an empty list does not have.
    if (!positions.empty())
        trail.computeBoundingBox(positions.back(), t0);
}

// The positions of the start and far edges of the ribbon's quads.
std::vector<std::pair<vector3, vector3>> Quads(const EngTrailInstance& instance, float now)
{
    std::vector<float> vertices(static_cast<size_t>(EngineTrail::kMaxQuads) * 4 * EngineTrail::kVertexFloats);
    // Builds from the start of the buffer with a flush that does nothing, so this helper suits
    // ribbons of at most kMaxQuads quads.
    const int quads = EngineTrail::buildRibbon(instance, now, vertices.data(), 0, [](int) {});
    std::vector<std::pair<vector3, vector3>> out;
    for (int q = 0; q < quads; ++q) {
        // Each quad has four vertices; the first lies on the start edge and the third on the far
        // edge. The position is the first three floats and lies on the trail's own line, so tests
        // can compare it with frame positions without adding the width.
        const float* v = &vertices[static_cast<size_t>(q) * 4 * EngineTrail::kVertexFloats];
        const float* far = v + 2 * EngineTrail::kVertexFloats;
        out.push_back({vector3(v[0], v[1], v[2]), vector3(far[0], far[1], far[2])});
    }
    return out;
}

class EngineTrailDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clock, camera and draw records are static and shared by all trails, so each test starts
        // from known values: the time is 10 and the eye is at the origin.
        Interpolator::m_oldTime = 10.0f;
        Interpolator::m_renderTime = 0.0f;
        Camera::m_primaryCam.eye = vector3(0, 0, 0);
        EngineTrail::cacheReset();
    }
    void TearDown() override
    {
        EngineTrail::cacheReset();
        Interpolator::m_oldTime = 0.0f;
    }
};

TEST_F(EngineTrailDrawTest, LiveTrailsStartAtTheNozzleOrphansAtTheirNewestFrame)
{
    const matrix3 orientation = matrix3::ident;
    const vector3 ship(0, 0, 5);
    struct Case {
        const char* name;
        std::vector<vector3> frames;  // oldest first
        bool live;
        vector3 nozzle;
        bool recorded;
        int skip;
        std::vector<std::pair<vector3, vector3>> quads;
    };
    // A live ribbon begins at the nozzle and skips the newest frame when that is under 1 unit
    // away: with the nozzle at 0 and a frame at -0.5, the first quad runs to -10. An orphan begins
    // at its newest frame and so always skips it; with one frame nothing is left and no record is
    // made. A live trail with its nozzle on its only frame is recorded but yields no quads.
    const Case cases[] = {
        {"one frame", {vector3(0, 0, -10)}, true, vector3(0, 0, 0), true, 0, {{vector3(0, 0, 0), vector3(0, 0, -10)}}},
        {"one frame, nozzle on it", {vector3(0, 0, -10)}, true, vector3(0, 0, -10.4f), true, 0, {}},
        {"orphan of one frame", {vector3(0, 0, -10)}, false, vector3(), false, 0, {}},
        {"three frames",
         {vector3(0, 0, -20), vector3(0, 0, -10), vector3(0, 0, -5)},
         true,
         vector3(0, 0, 0),
         true,
         0,
         {{vector3(0, 0, 0), vector3(0, 0, -5)}, {vector3(0, 0, -5), vector3(0, 0, -10)}, {vector3(0, 0, -10), vector3(0, 0, -20)}}},
        {"start under 1 unit from the newest",
         {vector3(0, 0, -20), vector3(0, 0, -10), vector3(0, 0, -0.5f)},
         true,
         vector3(0, 0, 0),
         true,
         1,
         {{vector3(0, 0, 0), vector3(0, 0, -10)}, {vector3(0, 0, -10), vector3(0, 0, -20)}}},
        {"orphan of three frames",
         {vector3(0, 0, -20), vector3(0, 0, -10), vector3(0, 0, -5)},
         false,
         vector3(),
         true,
         1,
         {{vector3(0, 0, -5), vector3(0, 0, -10)}, {vector3(0, 0, -10), vector3(0, 0, -20)}}},
    };
    auto type = TrailType(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trail of the previous case is gone by now, so its record must not stay in the list.
        EngineTrail::cacheReset();
        EngineTrail trail(0, type.get());
        Lay(trail, c.frames, 5.0f);
        if (c.live)
            trail.drawRibbon(0, 0, &orientation, &ship, &c.nozzle, 0, 1.0f, nullptr, 1);
        else
            trail.drawRibbon(0, 0, nullptr, nullptr, nullptr, 0, 1.0f, nullptr, 1);
        EngineTrail::cacheFinalize();
        const auto list = EngineTrail::cacheList();
        ASSERT_EQ(list.size(), c.recorded ? 1u : 0u);
        if (!c.recorded)
            continue;
        EXPECT_EQ(list[0]->skip, c.skip);
        // The limit allows one quad more than there are frames, while a live trail draws at most
        // one per frame, the first starting at the nozzle.
        EXPECT_EQ(list[0]->quadLimit, static_cast<int>(c.frames.size()) + 1);
        // A live ribbon starts at the present time, 10. An orphan starts at the time of its newest
        // frame: three frames laid from 5 end at 7.
        EXPECT_EQ(list[0]->startTime, c.live ? 10.0f : 5.0f + static_cast<float>(c.frames.size() - 1));
        const auto quads = Quads(*list[0], 10.0f);
        ASSERT_EQ(quads.size(), c.quads.size());
        for (size_t q = 0; q < quads.size(); ++q) {
            EXPECT_EQ(quads[q].first, c.quads[q].first) << q;
            EXPECT_EQ(quads[q].second, c.quads[q].second) << q;
        }
    }
}

TEST_F(EngineTrailDrawTest, ARibbonEndsWithItsFirstFullyFadedQuad)
{
    auto type = TrailType(1, 2.0f);
    EngineTrail trail(0, type.get());
    // Frames at times 5, 6, 7, 8, 9: at time 10 with a linger of 2 the fades are -2, -1.5, ... 0.5.
    Lay(trail, {vector3(0, 0, -40), vector3(0, 0, -30), vector3(0, 0, -20), vector3(0, 0, -10), vector3(0, 0, -2)}, 5.0f);
    const matrix3 orientation = matrix3::ident;
    const vector3 ship;
    const vector3 nozzle;
    trail.drawRibbon(0, 0, &orientation, &ship, &nozzle, 0, 1.0f, nullptr, 1);
    EngineTrail::cacheFinalize();
    // The fade is 1 - age / linger: the frame of time 9 gives 1 - 1 / 2 = 0.5 and that of time 8
    // gives 1 - 2 / 2 = 0. The quad that reaches 0 is kept so the ribbon runs out smoothly; the
    // three older frames would only add invisible quads.
    const auto quads = Quads(*EngineTrail::cacheList()[0], 10.0f);
    // Quads to -2 (fade 0.5), -10 (0), stop.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].second, vector3(0, 0, -10));
}

TEST_F(EngineTrailDrawTest, FarTrailsFadeAndWiden)
{
    struct Row {
        float distance;
        float alpha;
    };
    // 1 to NearFadeDistance (750), then 1 - 0.7 x f^0.7 to FarFadeValue (0.3) at FarFadeDistance (2250).
    const Row rows[] = {{0, 1}, {750, 1}, {1500, 1.0f - 0.7f * std::pow(0.5f, 0.7f)}, {2250, 0.3f}, {1e6f, 0.3f}};
    auto type = TrailType(1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.distance);
        EXPECT_NEAR(trailDistanceFade(row.distance), row.alpha, 1e-5f);
        EngineTrail::cacheReset();
        EngineTrail trail(0, type.get());
        // The two frames lie 10 units either side of the wanted distance, so the middle of the
        // trail is exactly that far from the eye at the origin.
        Lay(trail, {vector3(0, 0, row.distance - 10), vector3(0, 0, row.distance + 10)});
        Camera::m_primaryCam.eye = vector3(0, 0, 0);
        trail.render(nullptr, nullptr, 0, 0, 1.0f, nullptr, 1);
        EngineTrail::cacheFinalize();
        ASSERT_EQ(EngineTrail::cacheList().size(), 1u);
        const EngTrailInstance& in = *EngineTrail::cacheList()[0];
        EXPECT_NEAR(in.alpha, row.alpha, 1e-5f);
        // The width grows by up to 2 x 0.7 as the alpha falls: 6 near the camera, about 6.86 at
        // 1500 and 7.4 from 2250 on.
        EXPECT_NEAR(in.width, 3.0f * 2.0f + 2.0f * (1.0f - row.alpha), 1e-5f);
    }
}

TEST_F(EngineTrailDrawTest, RecordsSortByTextureNozzleTextureAndMask)
{
    auto type = TrailType(2);
    Texture* nozzle0 = type->getTweaks(0)->texture;
    Texture* nozzle1 = type->getTweaks(1)->texture;
    Texture team[2];
    // The records sort by texture address, which differs from run to run. Both textures sit in one
    // array, so their order can be found here and named low and high.
    Texture* low = &team[0] < &team[1] ? &team[0] : &team[1];
    Texture* high = low == &team[0] ? &team[1] : &team[0];
    struct Record {
        unsigned int nozzle;
        Texture* texture;
        int mask;
    };
    // Given out of order on purpose, and no two agree in texture, nozzle and mask together. After
    // sorting, each record therefore differs from its neighbour and needs a flush of its own.
    const Record records[] = {{1, high, 1}, {0, high, 2}, {0, nullptr, 1}, {0, high, 1}, {1, low, 2}, {0, low, 1}};
    std::vector<std::unique_ptr<EngineTrail>> trails;
    const matrix3 orientation = matrix3::ident;
    const vector3 ship;
    const vector3 nozzle(0, 0, 10);
    for (const Record& r : records) {
        trails.push_back(std::make_unique<EngineTrail>(r.nozzle, type.get()));
        // One frame at -10 with the nozzle at 10 gives exactly one quad per record, which the
        // batch check at the end relies on.
        Lay(*trails.back(), {vector3(0, 0, -10)});
        trails.back()->drawRibbon(0, 0, &orientation, &ship, &nozzle, 0, 1.0f, r.texture, r.mask);
    }
    EngineTrail::cacheFinalize();
    const auto list = EngineTrail::cacheList();
    ASSERT_EQ(list.size(), 6u);
    auto less = [](const EngTrailInstance* a, const EngTrailInstance* b) {
        if (a->texture != b->texture)
            return std::less<const Texture*>()(a->texture, b->texture);
        if (a->nozzleTexture != b->nozzleTexture)
            return std::less<const Texture*>()(a->nozzleTexture, b->nozzleTexture);
        return a->mask < b->mask;
    };
    // Checks only that no record sorts before the one ahead of it, so equal neighbours would be
    // accepted.
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_FALSE(less(list[i], list[i - 1])) << i;
    EXPECT_EQ(list[0]->texture, nullptr) << "texture-less records first";
    EXPECT_TRUE(list[0]->nozzleTexture == nozzle0 || list[0]->nozzleTexture == nozzle1);

    // Drawn in that order: one flush per change of texture, nozzle texture or mask; the
    // texture-less record binds the white texture (recorded as no texture).
    EngineTrail::cacheDisplay();
    const auto& batches = EngineTrail::lastBatches();
    ASSERT_EQ(batches.size(), 6u);
    EXPECT_EQ(batches[0].texture, nullptr);
    for (const EngTrailBatch& batch : batches)
        EXPECT_EQ(batch.quads, 1);
}

TEST_F(EngineTrailDrawTest, ARibbonOverTheBufferIsFlushedAndGoesOn)
{
    // With so long a linger the oldest frame, 2100 seconds old, has faded by only about 0.2
    // percent, so fading does not cut the ribbon short.
    auto type = TrailType(1, 1e6f);
    EngineTrail trail(0, type.get());
    std::vector<vector3> frames;
    const int count = 2100;
    // Positions run from -4200, the oldest, to -2, the newest. The nozzle at 0 is 2 units from the
    // newest frame, so that frame is not skipped and every frame yields a quad.
    for (int i = count; i >= 1; --i)
        frames.push_back(vector3(0, 0, -2.0f * static_cast<float>(i)));
    Lay(trail, frames, 0.0f);
    Interpolator::m_oldTime = static_cast<float>(count);
    const matrix3 orientation = matrix3::ident;
    const vector3 ship;
    const vector3 nozzle;
    trail.drawRibbon(0, 0, &orientation, &ship, &nozzle, 0, 1.0f, nullptr, 1);
    EngineTrail::cacheFinalize();
    EngineTrail::cacheDisplay();
    const auto& batches = EngineTrail::lastBatches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].quads, EngineTrail::kMaxQuads);
    EXPECT_EQ(batches[1].quads, count - EngineTrail::kMaxQuads) << "one quad a frame, none lost";
    // The second batch goes on from the edge where the first stopped.
    int quads = 0;
    const float* v = EngineTrail::lastVertices(&quads);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(quads, count - EngineTrail::kMaxQuads);
    // Quad n of the ribbon starts at z = -2n, counting from 0. The second batch opens with quad
    // kMaxQuads, so its first vertex must lie at -2 x kMaxQuads, which is what this sum gives.
    EXPECT_EQ(v[2], -2.0f * static_cast<float>(EngineTrail::kMaxQuads - 1) - 2.0f);
}

// A paused frame (step 0) puts the trails' stream back where the last running frame found it, so
// the flicker repeats; a running frame moves on.
class EngineTrailPauseTest : public ::testing::Test, private SimKit::WithView {
protected:
    EngineTrailPauseTest() : world(2) {}
    void SetUp() override
    {
        viewStartup();
        EngineTrailManager::startup();
    }
    void TearDown() override
    {
        // Stops in the reverse order of the start: the trail manager first, then the view.
        EngineTrailManager::shutdown();
        viewShutdown();
        Interpolator::m_oldTime = 0.0f;
    }
    SimKit::World world;
};

TEST_F(EngineTrailPauseTest, PausedFramesRepeatTheVisualStream)
{
    auto type = TrailType(1, 100.0f);
    auto* trail = new EngineTrail(0, type.get());
    Lay(*trail, {vector3(0, 0, -20), vector3(0, 0, -10), vector3(0, 0, 0)}, 0.0f);
    // Static because the manager is given its address and is shut down only in TearDown, after the
    // locals of this test are gone.
    static const TeamColour colour;
    Interpolator::m_oldTime = 3.0f;
    // The trail is handed over to the manager, which draws it from here on; the test does not
    // delete it.
    EngineTrailManager::i()->endTrail(&colour, trail, 3.0f);
    RandomStream& stream = engineTrailStream();
    auto state = [&stream]() {
        std::vector<uint32_t> s(5);
        stream.parametersGet(&s[0], &s[1], &s[2], &s[3], &s[4]);
        return s;
    };
    drawAllEngineTrails(0.1f);
    // Drawing this trail takes no numbers from the stream, as the last running frame below shows,
    // so the state read after the call is also the one that frame saved.
    const std::vector<uint32_t> running = state();
    // Moves the stream on by hand, so the paused frame has something to undo.
    stream.hashRandom();
    stream.hashRandom();
    drawAllEngineTrails(0.0f);
    EXPECT_EQ(state(), running) << "paused: restored";
    // Moving the stream again shows that a restore does not use up the saved state: any number of
    // paused frames can return to it.
    stream.hashRandom();
    drawAllEngineTrails(0.0f);
    EXPECT_EQ(state(), running) << "and again";
    stream.hashRandom();
    const std::vector<uint32_t> moved = state();
    drawAllEngineTrails(0.1f);
    EXPECT_EQ(state(), moved) << "running: saved, not restored";
    // Makes sure that drawing a number really changes the state; otherwise the comparisons above
    // would hold without any restoring.
    EXPECT_NE(moved, running);
}

}  // namespace
