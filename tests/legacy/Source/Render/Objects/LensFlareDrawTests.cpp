// The legacy lens flares without a device, over the recording renderer table: the fixed projection
// of flares at infinity, where flares fall on the screen, which are hidden (off screen, behind the
// camera, behind what the collision service reports) and how they fade, the spots' shares,
// colours and corners, the washout and the state put back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Graphics/GameRenderModules.h"
#include "Source/Engine/Viewer.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/LensFlare.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/Texture.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/legacy/Support/GL/DrawnKit.h"

namespace {

using DrawnKit::Drawn;
using DrawnKit::Primitives;

// Answers "hidden" for every point and counts the questions.
class AlwaysHidden : public LensFlareManager::CollisionInterface {
public:
    // The interface declares this method const, so what the call leaves behind goes into mutable
    // members. A test keeps the service object itself and reads them after Render.
    bool CheckOcclusion(const Camera* camera, const vector2& point) const override
    {
        ++asked;
        lastCamera = camera;
        lastPoint = point;
        return true;
    }
    mutable int asked = 0;
    mutable const Camera* lastCamera = nullptr;
    mutable vector2 lastPoint;
};

constexpr uint32_t kQuads = 0x207;

// The fixture wires one recording table to both the core and the manager by pointer, so a test may
// swap an entry of the table later and the next Render uses the new one. Flares go in through
// Define and ObjectCreate, Render draws them, and the checks read either the object's state or the
// recorded calls and primitives.
class LegacyLensFlares : public ::testing::Test {
protected:
    void SetUp() override
    {
        table = RglKit::MakeTable();
        RglKit::ResetAnswers();
        DrawnKit::Record(table);
        Core::setTable(&table);
        // A manager left by an earlier test would bring its definitions and flares along, so each
        // test shuts it down first and starts a fresh one.
        LensFlareManager::Shutdown();
        ASSERT_TRUE(LensFlareManager::Startup());
        flares = LensFlareManager::Instance();
        flares->SetGL(&table);
        camera.update();
    }
    void TearDown() override
    {
        // The manager goes while the core still has its table, the reverse of the order in SetUp.
        LensFlareManager::Shutdown();
        Core::setTable(nullptr);
    }

    // A definition of spots at the offsets (each with a texture, colour (1, 1, 1, 0.5), scale 1),
    // stored under the name, with its fade times and washout strength.
    LensFlare* Define(const char* name, const std::vector<float>& offsets, float washout = 0.0f,
                      const std::vector<float>& fadeTimes = {0.0f, 0.0f, 0.0f, 0.0f})
    {
        // The tests never delete the flare. They hand it to the manager with addToMap and use the
        // returned pointer only while that manager stands.
        auto* flare = new LensFlare;
        for (float offset : offsets)
            flare->addSpot(new Texture(0, texture2DTarget), offset, 1.0f, 0.0f, vector4(1.0f, 1.0f, 1.0f, 0.5f));
        // The list must hold at least four times, as nothing checks its length. The first two are
        // the fade-ins and the last two the fade-outs, one for each track, in seconds.
        for (int i = 0; i < 4; ++i)
            flare->fadeTimes[i] = fadeTimes[size_t(i)];
        flare->washoutStrength = washout;
        flare->washoutColour = vector4(1.0f, 0.5f, 0.25f, 0.8f);
        flares->addToMap(name, flare);
        return flare;
    }
    // The id must belong to a flare that still exists, because the result is dereferenced
    // unchecked. The tests fetch the object anew for each check instead of keeping a reference
    // across Render or ObjectDelete.
    const LensFlareManager::Object& Of(LensFlareManager::ObjectId id) const { return *flares->ObjectGet(id); }
    // The time is a point on a clock, not a step: the fades move by the difference from the render
    // before. Render(1.0f) followed by Render(1.25f) advances them by a quarter second.
    void Render(float time)
    {
        flares->Render(&camera, camera.getViewMatrix(), flares->InfiniteProjection(), time);
    }
    // Spots and washouts are recorded with the same primitive type, so the vertex components alone
    // tell them apart: a spot's corners carry texture coordinates and a washout's do not.
    static std::vector<const Drawn*> Spots() { return DrawnKit::Of(kQuads, kVertexPosition2 | kVertexUV0); }
    static std::vector<const Drawn*> Washouts() { return DrawnKit::Of(kQuads, kVertexPosition2); }

    rndTable table{};
    LensFlareManager* flares = nullptr;
    // Identity view: looking down -z from the origin.
    Camera camera;
};

TEST_F(LegacyLensFlares, FlaresAtInfinityUseAFixedProjectionOfFiftyFiveDegrees)
{
    // Elements are numbered column by column. Elements 10 and 14 are those of a perspective with
    // near plane 1 and far plane 100: -(100 + 1) / (100 - 1) = -1.020202 and -2 x 100 x 1 / (100 -
    // 1) = -2.020202. Element 11 makes w the distance ahead of the camera.
    const matrix4& m = flares->InfiniteProjection();
    const float t = std::tan(27.5f * 3.14159265f / 180.0f);
    struct Case {
        int element;
        float value;
    };
    // Without a window the aspect is 1.
    const Case cases[] = {{0, 1.0f / t}, {5, 1.0f / t}, {10, -1.020202f}, {11, -1.0f}, {14, -2.020202f}};
    for (const Case& c : cases)
        EXPECT_NEAR(m.m[c.element], c.value, 1e-5f) << "m[" << c.element << "]";
    // These are the other eleven of the sixteen elements. They are compared exactly, so even a
    // tiny offset or skew in the projection fails here.
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15})
        EXPECT_EQ(m.m[i], 0.0f) << "m[" << i << "]";
}

TEST_F(LegacyLensFlares, ScreenPositionsOfFlaresAtInfinityAndPlaced)
{
    const float t = std::tan(27.5f * 3.14159265f / 180.0f);
    struct Case {
        vector3 direction;
        float x, y, depth;
    };
    // Screen positions run from 0 to 1 with the centre at 0.5. For (0, t, -1) the clip y is t / t
    // = 1, which lands on 0.5 + 0.5 x 1 = 1, the edge. The last case lies behind the camera yet
    // still yields the centre, so only the negative depth tells it from a flare straight ahead.
    const Case cases[] = {{vector3(0, 0, -10), 0.5f, 0.5f, 10.0f},
                          {vector3(0, t, -1), 0.5f, 1.0f, 1.0f},
                          {vector3(-t, 0, -1), 0.0f, 0.5f, 1.0f},
                          {vector3(0, 0, 5), 0.5f, 0.5f, -5.0f}};
    for (const Case& c : cases) {
        float x = 0.0f, y = 0.0f, depth = 0.0f;
        flares->calculateInfinitePos(nullptr, &camera, camera.getViewMatrix(), camera.getProjectionMatrix(),
                                     c.direction, x, y, depth);
        EXPECT_NEAR(x, c.x, 1e-5f) << c.direction.x << " " << c.direction.y << " " << c.direction.z;
        EXPECT_NEAR(y, c.y, 1e-5f);
        EXPECT_NEAR(depth, c.depth, 1e-5f);
    }
    // A placed flare 5 ahead and 2 to the right, size 1, through the same projection.
    const matrix4& projection = flares->InfiniteProjection();
    // With t about 0.5206 the half width of the view at depth 5 is about 2.603. The flare
    // therefore lands at x = 0.5 + 0.5 x 2 / 2.603, about 0.884, with a size of 0.5 / 2.603, about
    // 0.192.
    float x = 0.0f, y = 0.0f, depth = 0.0f, size = 0.0f;
    flares->calculateNonInfinitePos(nullptr, &camera, matrix4::ident, projection, vector3(2, 0, -5), 1.0f, x, y, depth,
                                    size);
    EXPECT_NEAR(x, 0.5f + 0.5f * 2.0f / (t * 5.0f), 1e-5f);
    EXPECT_NEAR(y, 0.5f, 1e-5f);
    EXPECT_NEAR(depth, 5.0f, 1e-5f);
    EXPECT_NEAR(size, 0.5f / (t * 5.0f), 1e-5f) << "half the clip width of the size at its depth";
}

TEST_F(LegacyLensFlares, AFlareBehindTheCameraOrOffScreenFadesOut)
{
    // Fade in at once, fade out over one second on both tracks.
    Define("sun", {1.0f}, 0.0f, {0.0f, 0.0f, 1.0f, 1.0f});
    struct Case {
        const char* what;
        vector3 direction;
    };
    // The last two directions leave the screen by far: -5 / 0.5206 gives a clip x of about -9.6, a
    // screen x of about -4.3, and the one above gives a screen y of about 5.3.
    const Case cases[] = {{"behind", vector3(0, 0, 1)}, {"off to the left", vector3(-5, 0, -1)},
                          {"above", vector3(0, 5, -1)}};
    for (const Case& c : cases) {
        const LensFlareManager::ObjectId id = flares->ObjectCreate("sun", vector3(0, 0, -1), true);
        // The flare is first shown straight ahead. Its fade-in time is 0, so one render brings it
        // to full strength, and the fade-out below starts from a known 1.
        Render(1.0f);
        ASSERT_TRUE(Of(id).shown[0]) << c.what;
        ASSERT_EQ(Of(id).fadeA[0], 1.0f) << c.what;
        flares->ObjectSetPosition(id, c.direction);
        Render(1.25f);
        EXPECT_FALSE(Of(id).shown[0]) << c.what;
        EXPECT_FLOAT_EQ(Of(id).fadeA[0], 0.75f) << c.what << ": a quarter second of a one-second fade";
        // Another 1.75 seconds pass with only 0.75 left to fade, so the value has to stop at
        // exactly 0 and not run below it.
        Render(3.0f);
        EXPECT_EQ(Of(id).fadeA[0], 0.0f) << c.what;
        // The next case starts its clock at 1 again, so it gets a new object and not one that has
        // already faded out.
        flares->ObjectDelete(id);
    }
    // A hidden flare is not visible either.
    const LensFlareManager::ObjectId id = flares->ObjectCreate("sun", vector3(0, 0, -1), true);
    // The flare lies straight ahead, on screen and unobstructed, so the visibility switch is the
    // only thing that can hide it here.
    flares->ObjectSetVisible(id, false);
    Render(1.0f);
    EXPECT_FALSE(Of(id).shown[0]);
}

TEST_F(LegacyLensFlares, OnlyFlaresAtInfinityAreHiddenByTheCollisionService)
{
    // The service lives on the stack and the manager holds its address, so the pointer has to be
    // taken back before the test returns. TearDown shuts the manager down only after that.
    AlwaysHidden service;
    flares->SetCollisionInterface(&service);
    Define("glint", {1.0f});
    const LensFlareManager::ObjectId placed = flares->ObjectCreate("glint", vector3(0, 0, -20), false);
    Render(1.0f);
    EXPECT_EQ(service.asked, 0) << "a placed flare lies among the ships";
    EXPECT_TRUE(Of(placed).shown[0]);
    const LensFlareManager::ObjectId far = flares->ObjectCreate("glint", vector3(0, 0, -1), true);
    Render(2.0f);
    // Two flares are rendered this time, yet the count is 1: the placed one still asks nothing.
    // The point passed on is the flare's screen position, here the centre.
    EXPECT_EQ(service.asked, 1);
    EXPECT_EQ(service.lastCamera, &camera);
    EXPECT_NEAR(service.lastPoint.x, 0.5f, 1e-5f);
    EXPECT_NEAR(service.lastPoint.y, 0.5f, 1e-5f);
    EXPECT_FALSE(Of(far).shown[0]);
    EXPECT_TRUE(Of(placed).shown[0]);
    flares->SetCollisionInterface(nullptr);
}

TEST_F(LegacyLensFlares, AMultiplierOfZeroDrawsNothingNotEvenTheWashout)
{
    Define("sun", {1.0f, 0.0f}, 0.5f);
    const LensFlareManager::ObjectId id = flares->ObjectCreate("sun", vector3(0, 0, -1), true);
    flares->SetColourMultiplier(0.0f);
    Render(1.0f);
    EXPECT_TRUE(Primitives().empty());
    EXPECT_EQ(Of(id).fadeA[0], 1.0f) << "the fades advance all the same";
    flares->SetColourMultiplier(1.0f);
    Render(2.0f);
    // The render with multiplier 0 recorded no primitives, so these counts belong to the second
    // render alone: two spots and one washout.
    EXPECT_EQ(Spots().size(), 2u);
    EXPECT_EQ(Washouts().size(), 1u);
}

TEST_F(LegacyLensFlares, ASpotsShareRunsFromTheSmallestToTheLargestPosition)
{
    struct Case {
        std::vector<float> offsets;
        std::vector<float> shares;
    };
    // Positions are kept within 0..1 for the range; a single spot maps -1..1 onto 0..1.
    const Case cases[] = {{{1.0f}, {1.0f}},
                          {{0.0f}, {0.5f}},
                          {{-1.0f}, {0.0f}},
                          {{1.0f, 0.5f, 0.0f}, {1.0f, 0.5f, 0.0f}},
                          {{0.5f, 0.5f}, {1.0f, 1.0f}},
                          {{1.0f, -0.5f}, {1.0f, 0.0f}}};
    int n = 0;
    for (const Case& c : cases) {
        // Every case is stored under a name of its own, f0, f1 and so on, so no definition
        // replaces another. The counter has already moved on when the message is built, which is
        // why failures number the cases from 1.
        LensFlare* flare = Define(("f" + std::to_string(n++)).c_str(), c.offsets);
        for (size_t i = 0; i < c.shares.size(); ++i)
            EXPECT_FLOAT_EQ(flare->spotShare(i), c.shares[i]) << n << " spot " << i;
    }
}

TEST_F(LegacyLensFlares, ASpotsAlphaMixesWashoutAndFadeByItsShare)
{
    // One spot at the source: m = 1, so the washout track does not count.
    LensFlare* one = Define("one", {1.0f});
    struct Case {
        float x, y, fade, washout, brightness, alpha;
    };
    // The expected alpha is the spot's own 0.5, times the fade, times 1 minus the distance of the
    // source from the centre, times the brightness. For (0.8, 0.5) the distance is 0.3, giving 0.5
    // x 0.7 x 2 = 0.7. In the second case the washout value of 0.9 leaves no trace: 0.5 x 0.5 =
    // 0.25.
    const Case cases[] = {{0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 0.5f},
                          {0.5f, 0.5f, 0.5f, 0.9f, 1.0f, 0.25f},
                          {0.8f, 0.5f, 1.0f, 0.0f, 2.0f, 0.5f * 0.7f * 2.0f},
                          {0.5f, 0.2f, 1.0f, 0.3f, 1.0f, 0.5f * 0.7f}};
    for (const Case& c : cases) {
        RglKit::Calls().clear();
        // The definition is drawn directly, without the manager, so the fade and washout tracks
        // can be given values independent of each other.
        one->render(table, c.x, c.y, c.fade, c.washout, c.brightness, 1.0f);
        const auto colours = RglKit::CallsOf("setVertexColour");
        ASSERT_EQ(colours.size(), 2u) << "the spot's colour, then the one found";
        EXPECT_NEAR(colours[0][3], c.alpha, 1e-5) << c.x << ", " << c.y;
        EXPECT_EQ(colours[0][0], 1.0);
    }
    // A spot at the screen centre (m = 0 of two) takes the washout track alone.
    LensFlare* two = Define("two", {1.0f, 0.0f});
    RglKit::Calls().clear();
    two->render(table, 0.5f, 0.5f, 1.0f, 0.25f, 1.0f, 1.0f);
    const auto colours = RglKit::CallsOf("setVertexColour");
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_NEAR(colours[0][3], 0.5, 1e-6);
    // The two shares are 1 and 0, so the first spot follows the fade (0.5 x 1) and the second the
    // washout track (0.5 x 0.25 = 0.125).
    EXPECT_NEAR(colours[1][3], 0.125, 1e-6);
}

TEST_F(LegacyLensFlares, ASpotIsASquareOnTheLineThroughTheCentre)
{
    auto* flare = new LensFlare;
    // The arguments after the texture are position, scale and turn: with a turn of 0 the square
    // keeps its angle, with 1 it takes on the angle of the line.
    flare->addSpot(new Texture(0, texture2DTarget), -1.0f, 2.0f, 0.0f, vector4(1, 1, 1, 1));
    flare->addSpot(new Texture(0, texture2DTarget), 1.0f, 4.0f, 1.0f, vector4(1, 1, 1, 1));
    flare->addSpot(nullptr, 0.5f, 1.0f, 0.0f, vector4(1, 1, 1, 1));
    flares->addToMap("line", flare);
    // Source at (0.9, 0.5): the centre lies 0.4 to its left.
    flare->render(table, 0.9f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f);
    const auto spots = Spots();
    ASSERT_EQ(spots.size(), 2u) << "a spot without a texture is skipped";
    struct Corner {
        float x, y, u, v;
    };
    // Position -1: mirrored at (0.1, 0.5); half size 2 x 0.125 = 0.25; angle 0.
    const Corner mirrored[4] = {{0.35f, 0.5f, 0, 0}, {0.1f, 0.25f, 1, 0}, {-0.15f, 0.5f, 1, 1}, {0.1f, 0.75f, 0, 1}};
    // Position 1: at the source; half size 0.5, turned by the line's angle (pi: the centre lies
    // towards -x).
    const Corner source[4] = {{0.4f, 0.5f, 0, 0}, {0.9f, 1.0f, 1, 0}, {1.4f, 0.5f, 1, 1}, {0.9f, 0.0f, 0, 1}};
    // Spots are drawn in the order they were added, so index 0 is the mirrored one and index 1 the
    // one at the source.
    for (int k = 0; k < 4; ++k) {
        const FatVertex& a = spots[0]->vertices[size_t(k)];
        EXPECT_NEAR(a.values[0], mirrored[k].x, 1e-5f) << "mirrored corner " << k;
        EXPECT_NEAR(a.values[1], mirrored[k].y, 1e-5f) << "mirrored corner " << k;
        EXPECT_EQ(a.values[kFatUV], mirrored[k].u);
        EXPECT_EQ(a.values[kFatUV + 1], mirrored[k].v);
        const FatVertex& b = spots[1]->vertices[size_t(k)];
        EXPECT_NEAR(b.values[0], source[k].x, 1e-5f) << "source corner " << k;
        EXPECT_NEAR(b.values[1], source[k].y, 1e-5f) << "source corner " << k;
    }
}

TEST_F(LegacyLensFlares, LookingIntoTheSourceGivesTheLargestWashout)
{
    Define("sun", {1.0f}, 0.5f);
    const float t = std::tan(27.5f * 3.14159265f / 180.0f);
    const LensFlareManager::ObjectId id = flares->ObjectCreate("sun", vector3(0, 0, -1), true);
    struct Case {
        vector3 direction;
        float sum;
    };
    // 0.5 x (1 - the distance from the centre) x fade 1 x fade factor 1.
    const Case cases[] = {{vector3(0, 0, -1), 0.5f},
                          {vector3(t * 0.5f, 0, -1), 0.5f * (1.0f - 0.25f)},
                          {vector3(t, t, -1), 0.5f * (1.0f - std::sqrt(0.5f))}};
    // This starts above the largest possible first sum of 0.5, so the first comparison holds and
    // each later case has to be smaller than the one before.
    float previous = 1.0f;
    for (const Case& c : cases) {
        flares->ObjectSetPosition(id, c.direction);
        // Both recordings keep growing from render to render, so they are emptied before each
        // case. Otherwise the single washout expected below would be joined by earlier ones.
        Primitives().clear();
        RglKit::Calls().clear();
        Render(1.0f);
        const LensFlareManager::Washout& w = flares->lastWashout();
        EXPECT_NEAR(w.sum, c.sum, 1e-5f);
        EXPECT_LT(w.sum, previous);
        previous = w.sum;
        EXPECT_EQ(w.count, 1);
        ASSERT_EQ(Washouts().size(), 1u);
        const auto& quad = Washouts()[0]->vertices;
        ASSERT_EQ(quad.size(), 4u);
        const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(quad[size_t(k)].values[0], corners[k][0]);
            EXPECT_EQ(quad[size_t(k)].values[1], corners[k][1]);
        }
        // The washout's colour: the mean washout colour, its alpha times the sum.
        const auto colours = RglKit::CallsOf("setVertexColour");
        ASSERT_GE(colours.size(), 2u);
        // The last colour call puts the old colour back, so the washout's own is the one before
        // it. With one flare the mean colour is that flare's: green 0.5, and alpha 0.8 x 0.5 = 0.4
        // in the first case.
        const auto& tint = colours[colours.size() - 2];
        EXPECT_NEAR(tint[1], 0.5, 1e-6);
        EXPECT_NEAR(tint[3], 0.8 * c.sum, 1e-5);
    }
}

TEST_F(LegacyLensFlares, RenderPutsBackWhatItChanged)
{
    Define("sun", {1.0f, 0.0f}, 0.5f);
    flares->ObjectCreate("sun", vector3(0, 0, -1), true);
    // These answers stand for the state before drawing. They stay fixed whatever Render sets, and
    // only capability 6 reports on; every other one, 8 included, reports off.
    table.getVertexColour = []() { return vector4(0.1f, 0.2f, 0.3f, 0.4f); };
    table.getSrcBlend = []() -> unsigned int { return 0x304; };
    table.getDestBlend = []() -> unsigned int { return 0x305; };
    table.getTextureUnitMode = []() -> unsigned int { return 0x500; };
    table.getCap = [](BooleanCap cap) { return cap == 6; };
    RglKit::Calls().clear();
    Render(1.0f);
    ASSERT_FALSE(Spots().empty());
    const auto src = RglKit::CallsOf("setSrcBlend");
    const auto dst = RglKit::CallsOf("setDestBlend");
    // Two calls mean the blend is set once for all the spots and once more to restore it, so
    // front() is what Render chose and back() is what it put back.
    ASSERT_EQ(src.size(), 2u);
    EXPECT_EQ(src.front()[0], double(srcalphaBlend));
    EXPECT_EQ(dst.front()[0], double(oneBlend));
    EXPECT_EQ(src.back()[0], double(0x304));
    EXPECT_EQ(dst.back()[0], double(0x305));
    const auto modes = RglKit::CallsOf("setTextureUnitMode");
    EXPECT_EQ(modes.front()[0], double(modulateMode));
    EXPECT_EQ(modes.back()[0], double(0x500));
    const auto colours = RglKit::CallsOf("setVertexColour");
    // The expected numbers are float literals widened to double, just as the recorded ones are.
    // Plain doubles such as 0.1 would differ in the last digits and fail this exact comparison.
    EXPECT_EQ(colours.back(), (std::vector<double>{0.1f, 0.2f, 0.3f, 0.4f}));
    std::vector<double> blending, texturing;
    for (const auto& args : RglKit::CallsOf("setCap")) {
        if (args[0] == 6)
            blending.push_back(args[1]);
        if (args[0] == 8)
            texturing.push_back(args[1]);
    }
    EXPECT_EQ(blending, (std::vector<double>{1.0, 1.0})) << "on, and back as it was (on)";
    EXPECT_EQ(texturing, (std::vector<double>{1.0, 0.0})) << "on for the spots, off again before the washout";
}

TEST_F(LegacyLensFlares, NothingToDrawTouchesNothing)
{
    // No flares at all; a definition without spots; no table.
    RglKit::Calls().clear();
    // With no flare present, not one renderer call may be made, not even a state read that the
    // recorder would note or a restore.
    Render(1.0f);
    EXPECT_TRUE(RglKit::Calls().empty());
    Define("empty", {});
    flares->ObjectCreate("empty", vector3(0, 0, -1), true);
    Render(2.0f);
    EXPECT_TRUE(Spots().empty()) << "a description without spots draws nothing";
    EXPECT_TRUE(Washouts().empty());
    // Only the manager loses its table here; the core still has it. The flare created above also
    // still exists, so Render has to return on the null pointer itself.
    flares->SetGL(nullptr);
    RglKit::Calls().clear();
    Render(3.0f);
    EXPECT_TRUE(RglKit::Calls().empty());
}

TEST_F(LegacyLensFlares, TheShipTestHidesNothingWithoutAViewerOrShipsDrawn)
{
    // The game's service before a game (no viewer) and with a viewer that lists no ship.
    const LensFlareCollision& ships = LensFlareCollision::instance();
    // The viewer is a global, and it points at a local object further down. The checks are
    // EXPECTs, which do not leave the test early, so the old pointer is put back before that
    // object is destroyed.
    Viewer* const saved = g_pViewer;
    g_pViewer = nullptr;
    EXPECT_FALSE(ships.CheckOcclusion(&camera, vector2(0.5f, 0.5f)));
    Viewer viewer;
    g_pViewer = &viewer;
    EXPECT_FALSE(ships.CheckOcclusion(&camera, vector2(0.5f, 0.5f)));
    // A null camera gets the same answer while the viewer lists no ship.
    EXPECT_FALSE(ships.CheckOcclusion(nullptr, vector2(0.5f, 0.5f)));
    g_pViewer = saved;
}

}  // namespace
