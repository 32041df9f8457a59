// The legacy move disc without a device: the destination placed through a fixed camera over a
// table of cameras and modes, the cursor put back on the destination, the readouts, the feet and
// the snap, and the disc's vertices as the recording renderer table receives them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"
#include "tests/legacy/Source/Engine/PrevelDrawCapture.h"
#include "tests/legacy/Source/Render/Objects/LegacyFontKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace {

// A camera at `eye` looking at `target` (world up +y), with a square 60 degree view.
class FixedCamera : public Camera {
public:
    // Builds the view from an orthonormal basis instead of taking one from the game's camera code.
    // With the eye at (0, 1000, -1000) and the target at the origin, forward is (0, -0.707, 0.707)
    // and right comes out as (-1, 0, 0): for the cameras here that look along +z, a point at
    // negative x appears on the right of the screen.
    FixedCamera(const vector3& eye, const vector3& target)
    {
        setVerticalFOV(60.0f);
        setAspectRatio(1.0f);
        vector3 forward = target - eye;
        forward = forward * (1.0f / forward.length());
        vector3 right = cross(forward, vector3(0.0f, 1.0f, 0.0f));
        // Looking straight down, forward is parallel to world up and the cross product vanishes;
        // dividing by its length would ruin the matrix. The "straight down" case gets here: its
        // target is only 0.001 off the vertical at a distance of 1000, so the length is about
        // 1e-6.
        if (right.length() < 1e-4f)
            right = vector3(1.0f, 0.0f, 0.0f);
        right = right * (1.0f / right.length());
        const vector3 up = cross(right, forward);
        // View space looks along -z, so the third axis points away from the target and points in
        // front of the camera get a negative depth.
        const vector3 back = forward * -1.0f;
        matrix4 view = matrix4::ident;
        const vector3 axes[3] = {right, up, back};
        // Each axis fills one column, because vectors are rows multiplied from the left. The last
        // row moves the eye to the origin of view space: a point p ends up at dot(p - eye, axis)
        // along each axis.
        for (int c = 0; c < 3; ++c) {
            view.m[0 + c] = axes[c].x;
            view.m[4 + c] = axes[c].y;
            view.m[8 + c] = axes[c].z;
            view.m[12 + c] = -dot(eye, axes[c]);
        }
        m_view = view;
        update();
    }
};

// The mouse motion waiting to be read by the next call of FakeDelta. A test sets it just before
// the disc is updated.
float g_dx = 0.0f, g_dy = 0.0f;
// Stands in for the disc's cursor source. Reading empties the motion, so one value set by a test
// moves the disc once and later updates see a still mouse.
bool FakeDelta(float& dx, float& dy)
{
    dx = g_dx;
    dy = g_dy;
    g_dx = g_dy = 0.0f;
    return true;
}

class LegacyMovepad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are shared by the whole process and several tests change them. Without this
        // reset a colour or a scale time set in one test would still hold in the next.
        MovepadSettings::shared() = MovepadSettings();
        // The cursor source is a static of the class, so it is kept here and put back in TearDown
        // for discs used outside this fixture.
        m_previousDelta = Movepad::s_cursorDelta;
        Movepad::s_cursorDelta = &FakeDelta;
        // The disc is a member and therefore made before SetUp runs, so its reach is set on the
        // disc itself. The limit of 8 * 40000 in the ray test rests on this number.
        m_disc.data().maxMovementDistance = 40000.0f;
        m_disc.setOrigin(vector3(0.0f, 0.0f, 0.0f));
        m_disc.setMode(Movepad::Mode_On);
    }
    void TearDown() override { Movepad::s_cursorDelta = m_previousDelta; }

    Movepad m_disc;
    bool (*m_previousDelta)(float&, float&) = nullptr;
};

// Every case puts the mouse at (0.5, 0.5), the middle of the view, so the ray under test runs
// exactly from the eye to the target and the expected point can be worked out by hand.
TEST_F(LegacyMovepad, TheMouseRayMeetsThePlaneOrStopsAtEightTimesTheReach)
{
    struct Case {
        const char* name;
        vector3 eye, target;
        float x, y;
        // Expected plane point; a negative reach checks only the distance along the plane.
        vector3 expected;
        // Set where the ray does not come down to the plane. The loop then computes the point from
        // the ray itself and leaves `expected` unread.
        bool atReach;
    };
    const std::vector<Case> cases = {
        {"straight down", {0.0f, 1000.0f, 0.0f}, {0.0f, 0.0f, 0.001f}, 0.5f, 0.5f, {0.0f, 0.0f, 0.0f}, false},
        {"down at 45 degrees", {0.0f, 1000.0f, -1000.0f}, {0.0f, 0.0f, 0.0f}, 0.5f, 0.5f, {0.0f, 0.0f, 0.0f}, false},
        {"from below", {0.0f, -500.0f, -500.0f}, {0.0f, 0.0f, 0.0f}, 0.5f, 0.5f, {0.0f, 0.0f, 0.0f}, false},
        {"above the horizon", {0.0f, 100.0f, 0.0f}, {0.0f, 150.0f, 1000.0f}, 0.5f, 0.5f, {}, true},
        {"level with the plane", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1000.0f}, 0.5f, 0.5f, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedCamera camera(c.eye, c.target);
        m_disc.calculateMoveTo(c.x, c.y, &camera);
        const vector3 p = m_disc.data().planePoint;
        EXPECT_NEAR(p.y, 0.0f, 1e-2f) << "the plane point lies at the origin's height";
        if (c.atReach) {
            vector3 ray = c.target - c.eye;
            ray = ray * (1.0f / ray.length());
            // This is 320000 units along the ray, of which only x and z are kept. For "above the
            // horizon" the unit ray is about (0, 0.0499, 0.9988): its end lies near z = 319600 at
            // a height of about 16080, while the plane point stays at height 0.
            const float reach = 8.0f * 40000.0f;
            EXPECT_NEAR(p.x, c.eye.x + reach * ray.x, 1.0f);
            EXPECT_NEAR(p.z, c.eye.z + reach * ray.z, 1.0f);
        } else {
            EXPECT_NEAR(p.x, c.expected.x, 0.5f);
            EXPECT_NEAR(p.z, c.expected.z, 0.5f);
        }
        // With no height set and no lock, the destination coincides with the plane point in x and
        // z.
        EXPECT_FLOAT_EQ(m_disc.getMoveTo().x, p.x);
        EXPECT_FLOAT_EQ(m_disc.getMoveTo().z, p.z);
    }
}

// One disc goes through all the steps, so the clamps are reached from a known state. A delta of
// -0.5 tilts the box to -45; from there -2.0 would overshoot and stops at -90, and 5.0 brings it
// back no further than 0.
TEST_F(LegacyMovepad, ModifiersKeepTheBoxAngleAndHeightInRange)
{
    // The eye is sqrt(1000² + 1000²) = 1414.2136 from the origin, the factor in the expected
    // heights. A delta of 0.1 raises the disc by 0.15 times that, about 212; the following -0.2
    // lowers it by twice as much, to about -212.
    FixedCamera camera({0.0f, 1000.0f, -1000.0f}, {0.0f, 0.0f, 0.0f});
    m_disc.calculateMoveTo(0.5f, 0.5f, &camera);
    struct Step {
        const char* name;
        int32_t shape;
        bool depth, height;
        float dy;
        float angle, heightAfter;
    };
    // Each step starts where the previous left off.
    const std::vector<Step> steps = {
        {"the box tilts down", Movepad::Shape_Box, true, false, -0.5f, -45.0f, 0.0f},
        {"not past -90", Movepad::Shape_Box, true, false, -2.0f, -90.0f, 0.0f},
        {"not above 0", Movepad::Shape_Box, true, false, 5.0f, 0.0f, 0.0f},
        {"the box's height never below 0", Movepad::Shape_Box, false, true, -0.5f, 0.0f, 0.0f},
        {"the disc rises", Movepad::Shape_Disc, false, true, 0.1f, 0.0f, 0.15f * 1414.2136f},
        {"and sinks below the plane", Movepad::Shape_Disc, false, true, -0.2f, 0.0f, -0.15f * 1414.2136f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        m_disc.setShape(s.shape);
        m_disc.setDepthMode(s.depth);
        m_disc.setHeightMode(s.height);
        // Must be set again for each step, since the update below uses it up.
        g_dy = s.dy;
        m_disc.calculateMoveTo(0.5f, 0.5f, &camera);
        // Angle and height are both checked after every step, so a modifier that changed the other
        // one's value would show.
        EXPECT_NEAR(m_disc.data().boxAngle, s.angle, 1e-3f);
        EXPECT_NEAR(m_disc.data().height, s.heightAfter, 1.0f);
        EXPECT_NEAR(m_disc.getMoveTo().y, s.heightAfter, 1.0f) << "the destination stands at the height";
    }
}

TEST_F(LegacyMovepad, OutsideTheWorldOrTooNearARallyPointIsInvalidButNotMoved)
{
    SimKit::World world(2);
    // The limit of 5000 separates the first two cases: x = 2000 is inside the world and x = 9000
    // outside it.
    universe->setWorldBoundsOuter(vector3(0.0f, 0.0f, 0.0f), vector3(5000.0f, 5000.0f, 5000.0f));
    struct Case {
        const char* name;
        int32_t command;
        vector3 lock;
        bool invalid;
    };
    // Command 34 has a minimum distance from the disc's origin, lying between 1000 and 2000.
    // Command 1 accepts the same point at 1000, so the limit belongs to the command and not to the
    // place.
    const std::vector<Case> cases = {
        {"inside", 1, {2000.0f, 0.0f, 0.0f}, false},
        {"outside", 1, {9000.0f, 0.0f, 0.0f}, true},
        {"rally point at 1000", 34, {1000.0f, 0.0f, 0.0f}, true},
        {"rally point at 2000", 34, {2000.0f, 0.0f, 0.0f}, false},
        {"a move at 1000", 1, {1000.0f, 0.0f, 0.0f}, false},
    };
    FixedCamera camera({0.0f, 1000.0f, -1000.0f}, {0.0f, 0.0f, 0.0f});
    // The disc is reused, and valid cases follow invalid ones, so the flag also has to be cleared
    // again by a later update.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_disc.setCommand(c.command);
        // The lock fixes the destination's x and z. The mouse ray through the middle of the view
        // would otherwise put it at the origin in every case.
        m_disc.enableLock(true, c.lock.x, c.lock.z);
        m_disc.calculateMoveTo(0.5f, 0.5f, &camera);
        EXPECT_EQ(m_disc.invalidDestination(), c.invalid);
        EXPECT_FLOAT_EQ(m_disc.getMoveTo().x, c.lock.x) << "an invalid destination stays where it was put";
    }
}

TEST_F(LegacyMovepad, TheCursorGoesBackOnTheDestinationOrInsideThePanZones)
{
    FixedCamera camera({0.0f, 1000.0f, -1000.0f}, {0.0f, 0.0f, 0.0f});
    m_disc.calculateMoveTo(0.3f, 0.4f, &camera);
    float x = 0.0f, y = 0.0f;
    // The reverse of calculateMoveTo: the plane point is projected through the same two matrices
    // and should land on the mouse position it came from.
    m_disc.calculateMousePos(x, y, camera.getViewMatrix(), camera.getProjectionMatrix());
    EXPECT_NEAR(x, 0.3f, 2e-3f) << "on screen: where the mouse was";
    EXPECT_NEAR(y, 0.4f, 2e-3f);

    // Off screen to the right, with the origin in view: pulled in along its direction.
    m_disc.data().planePoint = vector3(-20000.0f, 0.0f, 0.0f);
    m_disc.calculateMousePos(x, y, camera.getViewMatrix(), camera.getProjectionMatrix());
    // Works out to 0.99609375, and the opposite edge to 0.00390625. The check accepts any of the
    // four edges, as the direction from the origin decides which one is met first.
    const float edge = 0.5f * (1.0f - 4.0f * 0.001953125f) + 0.5f;
    EXPECT_TRUE(std::fabs(x - edge) < 1e-3f || std::fabs(y - edge) < 1e-3f || std::fabs(x - (1.0f - edge)) < 1e-3f ||
                std::fabs(y - (1.0f - edge)) < 1e-3f)
        << "just inside the pan zone: " << x << ", " << y;
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 1.0f);

    // Both behind the camera: the last mouse position.
    m_disc.data().planePoint = vector3(0.0f, 0.0f, -50000.0f);
    // The camera stands at z = -1000 and looks towards +z, so -40000 and -50000 are both behind it
    // and neither can be projected. x and y still hold the edge position from the call before; 0.3
    // and 0.4 are what calculateMoveTo was last given.
    m_disc.setOrigin(vector3(0.0f, 0.0f, -40000.0f));
    m_disc.calculateMousePos(x, y, camera.getViewMatrix(), camera.getProjectionMatrix());
    EXPECT_FLOAT_EQ(x, 0.3f);
    EXPECT_FLOAT_EQ(y, 0.4f);
}

// The readout cuts down and does not round to the nearest: 150 gives 100m, 999.4 gives 900m and
// 9999 gives 9900m. Below 100 single metres are kept, and 12000 is shown in kilometres. The plain
// setting turns both steps off.
TEST_F(LegacyMovepad, ReadoutsRoundToMetresHundredsOrKilometres)
{
    struct Case {
        float distance;
        bool plain;
        const char* text;
    };
    const std::vector<Case> cases = {
        {99.0f, false, "99m"},   {150.0f, false, "100m"},  {150.0f, true, "150m"},   {999.4f, false, "900m"},
        {9999.0f, false, "9900m"}, {12000.0f, false, "12km"}, {12000.0f, true, "12000m"}, {0.0f, false, "0m"},
    };
    for (const Case& c : cases) {
        m_disc.data().plainMetres = c.plain;
        // The origin is at zero, so a destination straight above it makes the measured distance
        // equal to its height.
        m_disc.data().destination = vector3(0.0f, c.distance, 0.0f);
        EXPECT_EQ(m_disc.readoutText(), c.text) << c.distance << (c.plain ? " plain" : "");
        EXPECT_EQ(m_disc.costText(), "") << "no cost line but for a jump";
    }
    // Command 24 is the one here that has a cost line: the number without decimals, a space, then
    // the label, which is set as wide text and comes back narrow.
    m_disc.setCommand(24);
    m_disc.setHyperspaceCost(QV2_Fixed<10>(350));
    m_disc.data().costLabel = L"RU";
    EXPECT_EQ(m_disc.costText(), "350 RU");
}

TEST_F(LegacyMovepad, FeetSkipThePlaneMergeWhenTheyOverlapAndSnapOnce)
{
    const matrix4 view = matrix4::ident, projection = matrix4::ident;
    // Opens the bounds on a foot's screen size so wide that no radius is changed, which lets the
    // radii below be compared directly.
    MovepadSettings::shared().circleSizeMin = 0.0f;
    MovepadSettings::shared().circleSizeMax = 1e9f;
    // With these matrices a circle of radius r has the screen size r / 2: no scaling between the
    // bounds above.
    m_disc.singleFootCompute(vector3(0.0f, 50.0f, 0.0f), 30.0f, view, projection, true);
    EXPECT_TRUE(m_disc.data().feet.empty()) << "within 100 of the plane: no foot";
    m_disc.singleFootCompute(vector3(0.0f, 500.0f, 0.0f), 30.0f, view, projection, false);
    EXPECT_TRUE(m_disc.data().feet.empty()) << "not shown: no foot";
    m_disc.singleFootCompute(vector3(0.0f, 500.0f, 0.0f), 30.0f, view, projection, true);
    // The centres are 40 apart in x and the radii add up to 60, so the two feet overlap. The
    // merged foot sits at the mean, (0 + 40) / 2 = 20, and keeps the radius of 30.
    m_disc.singleFootCompute(vector3(40.0f, 520.0f, 0.0f), 30.0f, view, projection, true);
    ASSERT_EQ(m_disc.data().feet.size(), 1u) << "overlapping feet merge";
    EXPECT_NEAR(m_disc.data().feet[0].position.x, 20.0f, 1e-4f);
    EXPECT_NEAR(m_disc.data().feet[0].radius, 30.0f, 1e-4f);
    m_disc.singleFootCompute(vector3(1000.0f, 500.0f, 0.0f), 30.0f, view, projection, true);
    EXPECT_EQ(m_disc.data().feet.size(), 2u) << "apart, a foot of its own";

    // The highlight's sound, loaded once the sound runs (the disc was made before it).
    QvTest::KnownSounds sounds;
    const char* kHighlight = "data:sound/sfx/ui/game_space/UIE_MoveDiscHiLite";
    sounds.add(kHighlight);
    ASSERT_TRUE(m_disc.data().highlightSound.Load(kHighlight));
    // The count of started sounds is not tied to this disc, so only the difference from here on is
    // compared.
    const size_t before = QvTest::KnownSounds::Started(kHighlight);
    // Lies (10, 5) from the second foot in x and z, about 11.2 and so within its radius of 30. The
    // foot's height of 500 does not count towards the distance.
    m_disc.data().planePoint = vector3(1010.0f, 0.0f, 5.0f);
    for (int frame = 0; frame < 3; ++frame) {
        // The first frame uses the foot still in the list from above. Each call of
        // allSquadsFeetCompute empties the list, so later frames have to add the foot again to
        // keep the snap.
        if (frame > 0)
            m_disc.singleFootCompute(vector3(1000.0f, 500.0f, 0.0f), 30.0f, view, projection, true);
        m_disc.allSquadsFeetCompute(nullptr, true);
        EXPECT_NEAR(m_disc.data().snappedFoot.position.x, 1000.0f, 1e-4f) << "frame " << frame;
        EXPECT_TRUE(m_disc.data().feet.empty()) << "the list is emptied once drawn";
    }
    EXPECT_EQ(m_disc.m_highlightPlays, 1u) << "one sound per snap, not per frame";
    EXPECT_EQ(QvTest::KnownSounds::Started(kHighlight), before + 1u);
    // With an empty list the snapped foot is reset to radius 0, which marks that there is none.
    // That forgets the earlier snap, so the same foot counts as new on the next frame and sounds
    // again.
    m_disc.allSquadsFeetCompute(nullptr, true);
    EXPECT_EQ(m_disc.data().snappedFoot.radius, 0.0f) << "no foot: no snap";
    m_disc.singleFootCompute(vector3(1000.0f, 500.0f, 0.0f), 30.0f, view, projection, true);
    m_disc.allSquadsFeetCompute(nullptr, true);
    EXPECT_EQ(m_disc.m_highlightPlays, 2u) << "snapping again sounds again";
    // Takes the position of the foot snapped in the last frame, including its height, and starts
    // no sound of its own: the count stays at the two snaps.
    m_disc.tryToSnapToSquadFoot();
    EXPECT_NEAR(m_disc.getMoveTo().y, 500.0f, 1e-3f) << "the destination goes to the snapped object";
    EXPECT_EQ(QvTest::KnownSounds::Started(kHighlight), before + 2u);
    // The disc belongs to the fixture and outlives `sounds`, which ends with this test. The disc
    // gives up its patch while the sounds still exist.
    m_disc.data().highlightSound = PatchID();
}

TEST_F(LegacyMovepad, TheRangeDiscIsAFanOf34VerticesFadingToItsCentre)
{
    PrevelDrawCapture capture;
    // A disc reads its settings as it is made: the test's values go in after.
    Movepad disc;
    MovepadSettings::shared().scaleUpTime = 0.0f;
    disc.setOrigin(vector3(100.0f, 0.0f, 0.0f));
    disc.setCommand(1);
    // The index is the command set above; the alpha of 0.8 is what the rim vertices are checked
    // for.
    MovepadSettings::shared().colours[1].range = vector4(0.2f, 0.4f, 0.6f, 0.8f);
    FixedCamera camera({0.0f, 1000.0f, -1000.0f}, {100.0f, 0.0f, 0.0f});
    disc.calculateMoveTo(0.7f, 0.5f, &camera);
    disc.setMode(Movepad::Mode_On);
    disc.enableEffect(true);
    disc.draw(&camera, camera.getProjectionMatrix(), Selection(), false);
    EXPECT_FLOAT_EQ(disc.data().scale, 1.0f) << "a scale time of 0 shows the disc at full size at once";
    const auto fans = capture.of(triangleFanPrim);
    ASSERT_EQ(fans.size(), 1u);
    // One centre, 32 points on the rim for the default 32 pie pieces, and the first rim point
    // repeated to close the circle.
    ASSERT_EQ(fans[0].vertices.size(), 34u);
    EXPECT_EQ(fans[0].components, kVertexPosition | kVertexColour);
    EXPECT_FLOAT_EQ(fans[0].vertices[0].values[kFatColour + 3], 0.0f) << "the centre is transparent";
    for (size_t k = 1; k < fans[0].vertices.size(); ++k)
        EXPECT_FLOAT_EQ(fans[0].vertices[k].values[kFatColour + 3], 0.8f) << k;
    EXPECT_FLOAT_EQ(fans[0].vertices[33].values[kFatPosition + 0], fans[0].vertices[1].values[kFatPosition + 0])
        << "the circle closes on its first point";
    const float radius = (disc.data().planePoint - disc.getOrigin()).length();
    // Guards the back() calls below, which are undefined on an empty list. The last matrix
    // recorded is taken to be the fan's: m[0] holds its scale and m[12] its x position.
    ASSERT_FALSE(capture.matrices.empty());
    EXPECT_NEAR(capture.matrices.back().m[0], radius, 1e-2f) << "the unit fan scaled by the inner radius";
    EXPECT_NEAR(capture.matrices.back().m[12], 100.0f, 1e-4f) << "at the origin";
    EXPECT_EQ(capture.count("ensureCaps"), capture.count("restoreCaps")) << "every capability change is undone";

    // The sphere: the same fan on the plane facing the camera, centred where the sphere's outline
    // lies as seen from the eye.
    capture.clear();
    disc.setShape(Movepad::Shape_Sphere);
    disc.draw(&camera, camera.getProjectionMatrix(), Selection(), false);
    ASSERT_EQ(capture.of(triangleFanPrim).size(), 1u);
    {
        const vector3 eye = camera.getPosition(), c = disc.getOrigin() - eye;
        const float R = disc.data().innerRadius, length = c.length();
        // The length of the tangent from the eye to the sphere, laid off along the line to the
        // origin. With a distance of 5 and a radius of 3 the centre would be 4 from the eye. R has
        // to stay below the distance, or the root is taken of a negative number.
        const vector3 centre = eye + c * (std::sqrt(length * length - R * R) / length);
        ASSERT_FALSE(capture.matrices.empty());
        const matrix4& m = capture.matrices.back();
        EXPECT_NEAR(m.m[12], centre.x, 1e-2f);
        EXPECT_NEAR(m.m[13], centre.y, 1e-2f);
        EXPECT_NEAR(m.m[14], centre.z, 1e-2f);
        // The second row is where the matrix sends the fan's y axis, its normal. It carries the
        // scale as well, so it is normalised before the comparison.
        const vector3 facing(m.m[4], m.m[5], m.m[6]);
        EXPECT_NEAR(dot(facing * (1.0f / facing.length()), c * (1.0f / length)), 1.0f, 1e-4f)
            << "the fan's normal points along the view of the origin";
    }

    // The box: two fans and no spokes, drawn in the vertex colour.
    capture.clear();
    disc.setShape(Movepad::Shape_Box);
    disc.draw(&camera, camera.getProjectionMatrix(), Selection(), false);
    const auto boxFans = capture.of(triangleFanPrim);
    ASSERT_EQ(boxFans.size(), 2u);
    // The vertices carry no colour of their own, unlike those of the disc's fan, which need one
    // each for the fade to the centre.
    EXPECT_EQ(boxFans[0].components, kVertexPosition);
    EXPECT_EQ(capture.of(lineLoopPrim).size(), 2u + 2u) << "the plane circle, the destination, and two box loops";

    // Off: nothing once the scale-out is over.
    capture.clear();
    disc.setMode(Movepad::Mode_Off);
    disc.draw(&camera, camera.getProjectionMatrix(), Selection(), false);
    EXPECT_TRUE(capture.primitives.empty());
}

// The readout is text on the screen: printed once a frame, every frame (also while its font is
// current already), inside the fonts' own projection, which the frame gets back after it.
TEST_F(LegacyMovepad, TheReadoutPrintsOnTheScreenEveryFrame)
{
    PrevelDrawCapture capture;
    LegacyFontKit::ProjectFont font(256, 192);
    ASSERT_TRUE(font.aliased());
    FontSystem* fonts = FontSystem::instance();
    ASSERT_NE(fonts->currentTypeface(), nullptr) << "the project's default font loads";
    Movepad disc;
    MovepadSettings::shared().scaleUpTime = 0.0f;
    disc.setOrigin(vector3(0.0f, 0.0f, 0.0f));
    disc.setCommand(1);
    disc.setMode(Movepad::Mode_On);
    FixedCamera camera({0.0f, 1000.0f, -1000.0f}, {0.0f, 0.0f, 0.0f});
    disc.calculateMoveTo(0.6f, 0.6f, &camera);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        capture.clear();
        // The counter keeps running over the frames, so each frame is measured against its own
        // start. The capture is cleared instead, and its counts are those of one frame.
        const int before = fonts->printCount();
        disc.draw(&camera, camera.getProjectionMatrix(), Selection(), false);
        EXPECT_EQ(fonts->printCount(), before + 1) << "the readout, once";
        EXPECT_EQ(capture.count("multOrthographic2D"), 1u) << "printed in screen units";
        EXPECT_EQ(capture.count("pushMatrix"), capture.count("popMatrix"));
        EXPECT_EQ(capture.count("ensureCaps"), capture.count("restoreCaps"));
    }
}

TEST_F(LegacyMovepad, AnInvalidDestinationIsDrawnInTheInvalidColour)
{
    PrevelDrawCapture capture;
    MovepadSettings::shared().invalidDestinationColour = vector4(0.9f, 0.1f, 0.1f, 1.0f);
    FixedCamera camera({0.0f, 1000.0f, -1000.0f}, {0.0f, 0.0f, 0.0f});
    m_disc.calculateMoveTo(0.6f, 0.5f, &camera);
    // Set by hand after calculateMoveTo, which decides the flag anew on every call and would
    // overwrite it.
    m_disc.data().invalidDestination = true;
    m_disc.draw(&camera, camera.getProjectionMatrix(), Selection(), false);
    bool found = false;
    // Several loops are drawn, so it is enough that one starts with this colour. The exact
    // comparison holds because the colour reaches the vertices unchanged.
    for (const auto& loop : capture.of(lineLoopPrim))
        found = found || (loop.vertices[0].values[kFatColour + 0] == 0.9f && loop.vertices[0].values[kFatColour + 1] == 0.1f);
    EXPECT_TRUE(found) << "the destination circle takes the invalid colour";
}

class LegacyMovepadFile : public ::testing::Test {
protected:
    // Writes the text as the settings file and reads it back through the alias. Each call replaces
    // the file but keeps m_settings, so a second load starts from the values the first one left.
    bool Load(const std::string& text)
    {
        QvTest::WriteFile(m_folder / "MovePad.lua", text);
        return m_settings.load("padfile:MovePad.lua");
    }
    MovepadSettings m_settings;
    QvTest::TempDir m_folder;
    // Has to be declared after m_folder, whose path it takes when it is made; it is also destroyed
    // before the folder.
    LegacyAliasFolder m_alias{"padfile", m_folder.Path()};
};

TEST_F(LegacyMovepadFile, BadKeysAndMissingFilesKeepTheBuiltInValues)
{
    EXPECT_FALSE(m_settings.load("padfile:Missing.lua")) << "a missing file is reported";
    EXPECT_EQ(m_settings.piePieces, 32);
    // Values of the wrong type do not fail the load: it returns true and each bad key is passed
    // over by itself. NoSuchOrder matches no order, and its green does not show up in the colours
    // checked below.
    ASSERT_TRUE(Load("pieTwkPiePieces = \"many\"\npieTwkMaxMovementDist = { 1 }\npieTwkMoveToDiscColour = 3\n"
                     "Default = { innerPieColour = { 1, 0, 0, 1 } }\nMove = { rangePieColour = \"red\" }\n"
                     "NoSuchOrder = { innerPieColour = { 0, 1, 0, 1 } }\n"));
    EXPECT_EQ(m_settings.piePieces, 32);
    EXPECT_FLOAT_EQ(m_settings.maxMovementDist, 40000.0f);
    EXPECT_FLOAT_EQ(m_settings.moveToDiscColour.x, 1.0f);
    // Index 1 is Move. Its table gives no inner colour, so Default's red applies. Its range colour
    // is a string, and as Default gives none either, the built-in alpha of 0 remains.
    EXPECT_FLOAT_EQ(m_settings.colours[1].inner.x, 1.0f) << "the Default table's colour";
    EXPECT_FLOAT_EQ(m_settings.colours[1].range.w, 0.0f) << "a colour of the wrong type keeps Default's";
    // A syntax error, unlike a bad value, makes the load return false, and the settings read
    // before it stay as they were.
    EXPECT_FALSE(Load("pieTwkPiePieces = = 3\n")) << "a broken file is reported";
    EXPECT_EQ(m_settings.piePieces, 32);
}

TEST_F(LegacyMovepadFile, TheProgramsOwnFileReads)
{
    // Points at the real data folder, so this test depends on the file shipped there and not on
    // text written by the test.
    LegacyAliasFolder data{"legacyui", std::string(LEGACY_DATA_FOLDER) + "/UI"};
    ASSERT_TRUE(m_settings.load("legacyui:MovePad.lua"));
    EXPECT_EQ(m_settings.piePieces, 32);
    EXPECT_GT(m_settings.colours[1].inner.w, 0.0f) << "Move has its colours";
    EXPECT_GT(m_settings.colours[0].range.w, 0.0f) << "Default gives every order colours";
}

}  // namespace
