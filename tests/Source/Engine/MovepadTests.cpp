// The move disc's geometry over a fixed camera (60 degrees of view, looking at the origin from 1000
// units above and behind): the plane point under the mouse and beyond the reach, the height and
// the box's angle, the box's corner, the rally point's least distance, the readout, the feet with
// their fade, merging and snapping, and the settings file with its bad forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Source/Camera/Camera.h"
#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/GL/gen3WS.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

// Checks the move disc by steering it as a player would and reading back its data. The fixture
// puts one fixed view into the global cameras, resets the shared settings and routes the disc's
// mouse movement through s_padDy. The tests then set modes or locks, call calculateMoveTo with a
// screen point and compare the destination, height or angle. Where only a derived result matters,
// they write the disc's data directly. The settings tests stand apart: they write a Lua file into
// a temporary folder and load it through an alias.
float s_padDy = 0.0f;
bool ScriptedPadDelta(float& dx, float& dy)
{
    // The same dy is handed out on each call and is not used up, so a test must set s_padDy again
    // when the next calculateMoveTo should move by another amount.
    dx = 0.0f;
    dy = s_padDy;
    return true;
}

// A square 60-degree view of the origin from `distance`, `declination` degrees above the plane.
CameraInfo LookingDown(float declination, float distance)
{
    CameraOrbitTarget camera;
    camera.setVerticalFOV(60.0f);
    camera.setAspectRatio(1.0f);
    camera.setNearClip(3.0f);
    camera.setTarget(vector3::zero);
    camera.setDeclination(declination);
    camera.setDistance(distance);
    camera.update();
    CameraInfo info;
    info.aspect = 1.0f;
    info.verticalFOV = 60.0f;
    // The extents are the tangent of half the view angle: tan(30 degrees) = 0.57735026, the same
    // both ways because the aspect is 1. They must agree with the 60 degrees given to the camera
    // above.
    for (float& extent : info.fovExtents)
        extent = 0.57735026f;
    info.nearClip = 3.0f;
    info.view = camera.getViewMatrix();
    info.projection = camera.getProjectionMatrix();
    // build() comes last, once the matrices and the near clip are filled in.
    info.build();
    return info;
}

class MovepadTest : public ::testing::Test {
protected:
    MovepadTest()
    {
        // Eye above and behind the origin, looking down at it.
        CameraInfo view = LookingDown(-20.0f, 1000.0f);
        view.farClip = 1000000.0f;
        view.viewport = vector4(0.0f, 1.0f, 0.0f, 1.0f);
        // Both the first subview and the primary camera get the view, and the destructor clears
        // both, so that no later test inherits this camera.
        Camera::m_subviewInfos[0] = view;
        Camera::m_primaryCam = view;
        Camera::m_primaryCam.globalIndex = 1;
        gG3WS.viewportAspect = gG3WS.viewportOOAspect = 1.0f;
        // The settings are shared by the whole process; starting from a default-built set keeps
        // values left by another test out of the expected numbers.
        MovepadSettings::shared() = MovepadSettings();
        Movepad::s_cursorDelta = ScriptedPadDelta;
        s_padDy = 0.0f;
        disc.setMode(Movepad::Mode_On);
        disc.setOrigin(vector3::zero);
    }
    ~MovepadTest() override
    {
        Camera::m_primaryCam = CameraInfo();
        Camera::m_subviewInfos[0] = CameraInfo();
    }
    Movepad disc;
};

TEST_F(MovepadTest, TheMouseRayMeetsThePlaneOrStopsAtTheReach)
{
    // Guards the sign of the declination: the fixture passes -20, and the cases below hold only if
    // that puts the eye above the plane.
    ASSERT_GT(Camera::m_primaryCam.eye.y, 0.0f) << "the eye is above the plane";
    disc.calculateMoveTo(0.5f, 0.5f);
    EXPECT_NEAR(disc.getMoveTo().y, 0.0f, 1e-3f);
    EXPECT_LT(disc.getMoveTo().length(), 1.0f) << "the centre of the view looks at the origin";

    // Towards the sky: the point at 8 x the reach along the ray, laid on the plane.
    disc.setMaxMovementDistance(1000.0f);
    // At y = 0.99 the ray is atan(0.98 * 0.577), about 29.5 degrees, above the view's centre line.
    // The centre line dips 20 degrees, so the ray climbs about 9.5 degrees and never meets the
    // plane ahead of the eye.
    disc.calculateMoveTo(0.5f, 0.99f);
    const vector3 ray = Camera::calcViewRay(0.5f, 0.99f);
    ASSERT_GE(ray.y, 0.0f) << "the ray climbs";
    // 8 times the reach of 1000 set above. The disc keeps x and z of this point and drops its
    // height to 0.
    const vector3 far = Camera::m_primaryCam.eye + ray * 8000.0f;
    EXPECT_NEAR(disc.getMoveTo().x, far.x, 0.05f);
    EXPECT_NEAR(disc.getMoveTo().z, far.z, 0.05f);
    EXPECT_EQ(disc.getMoveTo().y, 0.0f);
}

TEST_F(MovepadTest, HeightModeChangesOnlyTheHeightAndTheBoxKeepsItsBounds)
{
    disc.calculateMoveTo(0.6f, 0.4f);
    const vector3 plane = disc.data().planePoint;
    disc.setHeightMode(true);
    s_padDy = 0.1f;
    // The mouse goes to a quite different screen point on purpose: in height mode the point must
    // not matter, and only the scripted dy may change the result.
    disc.calculateMoveTo(0.9f, 0.9f);
    EXPECT_EQ(disc.data().planePoint, plane) << "the plane point stays";
    EXPECT_GT(disc.data().height, 0.0f);
    EXPECT_FLOAT_EQ(disc.getMoveTo().y, disc.data().height);

    disc.reset();
    disc.setMode(Movepad::Mode_On);
    disc.setShape(Movepad::Shape_Box);
    disc.setHeightMode(true);
    // A downward move that would take the height below zero; the box shape has to stop it at
    // exactly 0.
    s_padDy = -1.0f;
    disc.calculateMoveTo(0.5f, 0.5f);
    EXPECT_EQ(disc.data().height, 0.0f) << "a box never goes below the plane";
    disc.setHeightMode(false);
    disc.setDepthMode(true);
    // The limits of -90 and 0 are checked after each move, not just at the end. The last move, -5,
    // is large enough to run into the lower limit, which the check after the loop expects exactly.
    for (float dy : {0.5f, -0.3f, -5.0f}) {
        s_padDy = dy;
        disc.calculateMoveTo(0.5f, 0.5f);
        EXPECT_LE(disc.data().boxAngle, 0.0f);
        EXPECT_GE(disc.data().boxAngle, -90.0f);
    }
    EXPECT_EQ(disc.data().boxAngle, -90.0f);
}

TEST_F(MovepadTest, TheBoxCornerTurnsTheOffsetByTheBoxAngle)
{
    const float a = 300.0f, b = 40.0f, c = -120.0f;
    for (float degrees : {0.0f, -30.0f, -90.0f}) {
        // The corner is worked out from the destination and the angle alone, so both are written
        // directly. At -90 degrees the cosine is 0 and the sine -1, which turns (300, 40, -120)
        // into (120, 40, 300); the height is untouched.
        disc.data().destination = vector3(a, b, c);
        disc.data().boxAngle = degrees;
        const float t = degrees * 3.14159265f / 180.0f;
        const vector3 corner = disc.getBoxCorner();
        EXPECT_NEAR(corner.x, a * std::cos(t) + c * std::sin(t), 1e-2f) << degrees;
        EXPECT_NEAR(corner.y, b, 1e-4f) << degrees;
        EXPECT_NEAR(corner.z, c * std::cos(t) - a * std::sin(t), 1e-2f) << degrees;
    }
}

TEST_F(MovepadTest, ARallyPointTooNearIsInvalid)
{
    SimKit::World world{2};
    // The tuning values (their file may be missing here: the defaults stand, and the start-up
    // says so).
    const bool ownTuning = ITweak::i() == nullptr;
    // Remembers whether the tuning values were created here, because only then may the test shut
    // them down at its end.
    if (ownTuning) {
        QvTest::FatalReportsExpected missingFile;
        ITweak::initialize();
    }
    ASSERT_NE(ITweak::i(), nullptr);
    // The tuning object may outlive this test, so the changed distance is put back below.
    const float saved = ITweak::i()->Parade.rallyPointMinDistance;
    ITweak::i()->Parade.rallyPointMinDistance = 1500.0f;
    disc.setCommand(34);
    // With a least distance of 1500, the lock at 1000 makes the rally point (command 34) invalid
    // and the lock at 2000 makes it valid. calculateMoveTo has to run after each change of lock or
    // command before the answer is read.
    disc.enableLock(true, 1000.0f, 0.0f);
    disc.calculateMoveTo(0.5f, 0.5f);
    EXPECT_TRUE(disc.invalidDestination());
    disc.enableLock(true, 2000.0f, 0.0f);
    disc.calculateMoveTo(0.5f, 0.5f);
    EXPECT_FALSE(disc.invalidDestination());
    disc.setCommand(1);
    disc.enableLock(true, 1000.0f, 0.0f);
    disc.calculateMoveTo(0.5f, 0.5f);
    EXPECT_FALSE(disc.invalidDestination()) << "only a rally point has a least distance";
    ITweak::i()->Parade.rallyPointMinDistance = saved;
    if (ownTuning)
        ITweak::shutdown();
}

TEST_F(MovepadTest, TheReadoutRoundsToItsUnit)
{
    // Without plainMetres the unit grows with the distance: 99.4 goes to whole metres, 1234 to
    // hundreds of metres (1200m) and 12345 to kilometres (12km). With plainMetres the same
    // distances stay in whole metres.
    const struct {
        float distance;
        bool plain;
        const char* text;
    } rows[] = {{45.0f, false, "45m"},   {99.4f, false, "99m"},   {1234.0f, false, "1200m"},
                {12345.0f, false, "12km"}, {1234.0f, true, "1234m"}, {12345.0f, true, "12345m"}};
    for (const auto& row : rows) {
        disc.data().destination = vector3(row.distance, 0.0f, 0.0f);
        disc.data().plainMetres = row.plain;
        disc.setCommand(1);
        EXPECT_EQ(disc.readoutText(), row.text) << row.distance;
    }
    disc.setCommand(24);
    disc.setHyperspaceCost(QV2_Fixed<10>(250));
    disc.data().plainMetres = false;
    disc.data().destination = vector3(45.0f, 0.0f, 0.0f);
    EXPECT_EQ(disc.readoutText(), "45m\n250 ") << "a jump's cost under the distance (no label without an id)";
}

TEST_F(MovepadTest, FeetFadeWithHeightMergeWhenTheyOverlapAndSnapOnce)
{
    // Far enough from the eye that a radius of 40 stays within the screen sizes.
    const struct {
        float height;
        bool foot;
        float fade;
    } rows[] = {{3500.0f, true, 0.5f}, {4500.0f, false, 0.0f}, {50.0f, false, 0.0f}, {500.0f, true, 1.0f}};
    for (const auto& row : rows) {
        disc.data().feet.clear();
        disc.addFootCandidate(vector3(0.0f, row.height, 0.0f), 40.0f);
        // This must be an ASSERT: the fade check below reads feet[0], which does not exist when no
        // foot was made.
        ASSERT_EQ(disc.data().feet.size(), row.foot ? 1u : 0u) << row.height;
        if (row.foot) {
            EXPECT_NEAR(disc.data().feet[0].fade, row.fade, 1e-5f) << row.height;
        }
    }
    disc.data().feet.clear();
    disc.addFootCandidate(vector3(0.0f, 500.0f, 0.0f), 40.0f);
    // The merge test uses the radius the disc gave the foot, not the 40 passed in, since overlap
    // depends on the foot as it is kept.
    const float r = disc.data().feet[0].radius;
    disc.addFootCandidate(vector3(50.0f, 500.0f, 0.0f), 40.0f);
    if (50.0f < 2.0f * r) {
        ASSERT_EQ(disc.data().feet.size(), 1u) << "two feet 50 apart of radius " << r << " merge";
        // The merged foot stands midway between the two: (0 + 50) / 2 = 25.
        EXPECT_NEAR(disc.data().feet[0].position.x, 25.0f, 1e-4f);
    }
    disc.addFootCandidate(vector3(5000.0f, 500.0f, 0.0f), 40.0f);
    // The merged pair counts as one foot and the distant one as the second, so this also needs the
    // merge above to have happened.
    EXPECT_EQ(disc.data().feet.size(), 2u) << "a distant one stands alone";

    // The plane point inside the first foot: one highlight for the snap, none while it stays.
    disc.data().planePoint = vector3(10.0f, 0.0f, 0.0f);
    // The argument tells settleFeet whether a foot was snapped in the frame before. It is false in
    // the first pass and true in the next two, so the highlight plays once over three frames. The
    // plane point at x = 10 is 15 from the merged foot's centre.
    for (int frame = 0; frame < 3; ++frame)
        disc.settleFeet(disc.data().snappedFoot.radius != 0.0f);
    EXPECT_NE(disc.data().snappedFoot.radius, 0.0f);
    EXPECT_EQ(disc.m_highlightPlays, 1u);
    disc.tryToSnapToSquadFoot();
    EXPECT_NEAR(disc.getMoveTo().y, disc.data().snappedFoot.position.y, 1e-3f);
    EXPECT_NEAR(disc.data().height, disc.data().snappedFoot.position.y, 1e-3f);
    // A foot is still snapped here, so the box has to clear it; a radius of 0 is the mark for no
    // snapped foot.
    disc.setShape(Movepad::Shape_Box);
    disc.findSnappedFoot();
    EXPECT_EQ(disc.data().snappedFoot.radius, 0.0f) << "a box snaps to nothing";
}

class MovepadFile : public ::testing::Test {
protected:
    // Writes the text over the same file each time and returns what load says, so a test can load
    // several texts into one settings object.
    bool Load(const std::string& text)
    {
        QvTest::WriteFile(m_folder / "MovePad.lua", text);
        return settings.load("padfile:MovePad.lua");
    }
    MovepadSettings settings;
    // m_folder must be declared before m_alias: members are built in this order and the alias
    // takes its path from the folder. On the way out the alias goes first, while the folder still
    // exists.
    QvTest::TempDir m_folder;
    QvTest::AliasFolder m_alias{"padfile", m_folder.Path()};
};

TEST_F(MovepadFile, KeysOfTheWrongTypeKeepTheirBuiltInValues)
{
    // A key of the wrong type does not fail the load; its value is passed over and the other keys
    // are still taken. So the text for piePieces leaves 32 and the table for heightFactor leaves
    // 1.5, while 25000 is accepted.
    ASSERT_TRUE(Load(R"(
        pieTwkPiePieces = "many"
        pieTwkMaxMovementDist = 25000
        pieTwkHeightFactor = { 2 }
        pieTwkMoveToDiscColour = { 0, 1, 0 }
        pieTwkShipOnPlaneColour = { 0, 0, 1, 1 }
        Default = { innerPieColour = { 1, 1, 1, 1 } }
        Move = { rangePieColour = { 0, 0.5, 0, 0.5 } }
    )"));
    EXPECT_EQ(settings.piePieces, 32);
    EXPECT_EQ(settings.maxMovementDist, 25000.0f);
    EXPECT_EQ(settings.heightFactor, 1.5f);
    EXPECT_EQ(settings.moveToDiscColour.y, 1.0f) << "three numbers are no colour";
    // This is the check that tells the colours apart: the rejected { 0, 1, 0 } would give x = 0,
    // whereas y is 1 in both.
    EXPECT_EQ(settings.moveToDiscColour.x, 1.0f);
    EXPECT_EQ(settings.shipOnPlaneColour.z, 1.0f);
    EXPECT_TRUE(settings.localeID.empty()) << "no label id: an empty cost label";
    // Move fills the entry of command 1. It names no inner colour, so that part comes from the
    // Default table.
    EXPECT_EQ(settings.colours[1].inner.x, 1.0f) << "the default inner colour";
    EXPECT_EQ(settings.colours[1].range.y, 0.5f) << "the order's own range colour";
    EXPECT_EQ(settings.colours[24].range.y, 0.0f) << "other orders keep the default";

    EXPECT_FALSE(settings.load("padfile:Missing.lua")) << "a missing file is reported";
    // The earlier load had set 25000, so a failed load puts the built-in values back and does not
    // keep those of the last good file.
    EXPECT_EQ(settings.maxMovementDist, 40000.0f) << "and leaves the built-in values";
    EXPECT_FALSE(Load("this is not lua ((")) << "a failing file is reported";
    EXPECT_EQ(settings.piePieces, 32);
}

}  // namespace
