// Motion nodes and the first game's conversions: rotate orders, path sampling and its cache,
// cameras, effects, and followers that move real objects in a game world.
#include <cmath>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraQV.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Engine/NIS/MotionQV1.h"
#include "Source/Engine/NURBSCurve.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Render/GL/DebugRender.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitWorld.h"

namespace {

// Compares element by element. A tolerance of 0 asks for equal values, which the path test uses
// where no rotation should be applied.
void expectMatrixNear(const matrix3& a, const matrix3& b, float tol, const char* what)
{
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(a.m[i], b.m[i], tol) << what << " element " << i;
}

// Builds a turn about a single axis. The axis has to be 0, 1 or 2; with another number no branch
// runs and m stays as it was constructed.
matrix3 rot(int axis, float a)
{
    matrix3 m;
    if (axis == 0) m.MakeRotateX(a);
    if (axis == 1) m.MakeRotateY(a);
    if (axis == 2) m.MakeRotateZ(a);
    return m;
}

// Two equal keys with flat tangents hold the value from 0 to 100 s, a range that covers the times
// at which the tests sample it.
SharedAnimCurve constantCurve(float value)
{
    auto curve = std::make_shared<AnimCurve>();
    curve->addKey(0.0f, value, 1, 0, 1, 0);
    curve->addKey(100.0f, value, 1, 0, 1, 0);
    return curve;
}

// With both tangents equal to the line's slope, the curve between the keys is straight. From (0,
// 0) to (10, 20) the slope is 2, so time 5 gives 10. The key times must differ, or the slope
// divides by zero.
SharedAnimCurve linearCurve(float t0, float v0, float t1, float v1)
{
    auto curve = std::make_shared<AnimCurve>();
    const float slope = (v1 - v0) / (t1 - t0);
    curve->addKey(t0, v0, 1, slope, 1, slope);
    curve->addKey(t1, v1, 1, slope, 1, slope);
    return curve;
}

// A curve of degree 1 with two control points needs 2 + 1 + 1 = 4 knots. With 0, 0, 1, 1 the
// parameter runs from a at 0 to b at 1, so 0.25 lies a quarter of the way along. precompute comes
// last, once points and knots are in place. The caller owns the curve and must keep it alive while
// a path uses it.
std::unique_ptr<NURBSCurve> segment(const vector3& a, const vector3& b)
{
    auto curve = std::make_unique<NURBSCurve>();
    curve->setDegree(1);
    curve->addCV(a.x, a.y, a.z, 1);
    curve->addCV(b.x, b.y, b.z, 1);
    for (float k : {0.0f, 0.0f, 1.0f, 1.0f}) curve->addKnot(k);
    curve->precompute();
    return curve;
}

}  // namespace

TEST(MotionNode, RotateOrdersMultiplyTheNegatedAngles)
{
    // Three different angles, none of them zero, so the six products differ and a mixed-up order
    // shows.
    const vector3 r(0.3f, -0.7f, 1.1f);
    const matrix3 X = rot(0, -r.x), Y = rot(1, -r.y), Z = rot(2, -r.z);
    // Orders 1 to 6 name the six ways to multiply the three turns. 0, 7 and the large value fall
    // outside that range, and the orientation is then the identity although the rotation is set.
    struct Row {
        uint32_t order;
        matrix3 expected;
    } rows[] = {
        {0, matrix3::ident}, {1, X * Y * Z}, {2, Y * Z * X}, {3, Z * X * Y},
        {4, X * Z * Y},      {5, Y * X * Z}, {6, Z * Y * X}, {7, matrix3::ident}, {0x58595A20, matrix3::ident},
    };
    // Setting the rotation and the order is not enough: nodeUpdate works out the orientation, so
    // it has to run before the matrix is read.
    for (const Row& row : rows) {
        MotionFollower node;
        node.setNodeRotation(r);
        node.setRotateOrder(row.order);
        node.nodeUpdate(0.0f);
        expectMatrixNear(node.getNodeOrientation(), row.expected, 1e-6f, "rotate order");
    }
    // With a turn about z alone the other two factors are identities, so the result shows the
    // negated angle by itself.
    MotionFollower z;
    z.setNodeRotation(vector3(0, 0, 0.8f));
    z.setRotateOrder(1);
    z.nodeUpdate(0.0f);
    expectMatrixNear(z.getNodeOrientation(), rot(2, -0.8f), 1e-7f, "(0, 0, a) in order 1");
}

TEST(MotionNode, CurvesOverwriteTheStaticValuesAndNamedChannelsMapToAxes)
{
    MotionFollower node;
    node.setNodeTranslation(vector3(1, 2, 3));
    // The last letter picks the axis, so translateY drives slot 1. At time 5 it gives 10 in place
    // of the static 2, while x and z keep 1 and 3. Channels other than translation and rotation,
    // here scaleX, are refused with false.
    EXPECT_TRUE(node.setNodeMayaCurve("translateY", linearCurve(0, 0, 10, 20)));
    EXPECT_TRUE(node.setNodeMayaCurve("rotateZ", constantCurve(0.25f)));
    EXPECT_FALSE(node.setNodeMayaCurve("scaleX", constantCurve(1.0f)));
    node.setRotateOrder(1);
    node.nodeUpdate(5.0f);
    EXPECT_EQ(node.getNodeTranslation().x, 1.0f);
    EXPECT_NEAR(node.getNodeTranslation().y, 10.0f, 1e-4f);
    EXPECT_EQ(node.getNodeTranslation().z, 3.0f);
    EXPECT_NEAR(node.getNodeRotation().z, 0.25f, 1e-6f);
    EXPECT_EQ(node.getNodeTranslationCurve(0), nullptr);
    EXPECT_NE(node.getNodeRotationCurve(2), nullptr);
}

TEST(MotionNode, ACurveNamedByTwoSlotsIsHeldByBoth)
{
    SharedAnimCurve shared = linearCurve(0, 0, 1, 1);
    // The weak pointer watches the curve without holding it, so it expires when the last slot lets
    // go. With the local pointer reset and a destroyed, b's slot alone keeps the curve alive and
    // can still evaluate it.
    std::weak_ptr<AnimCurve> watch = shared;
    auto a = std::make_unique<MotionFollower>();
    auto b = std::make_unique<MotionFollower>();
    a->setNodeTranslationCurve(0, shared);
    b->setNodeRotationCurve(1, shared);
    shared.reset();
    a.reset();
    ASSERT_FALSE(watch.expired());
    b->nodeUpdate(0.5f);
    EXPECT_NEAR(b->getNodeRotation().y, 0.5f, 1e-5f);
    b.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(MotionPath, ClampsCachesAndSamplesByArcLength)
{
    auto first = segment(vector3(0, 0, 0), vector3(10, 0, 0));
    auto second = segment(vector3(0, 0, 0), vector3(0, 10, 0));
    MotionPath path;
    // The cached time starts at a tiny positive value, not at 0, so a first evaluation at exactly
    // 0 does not compare equal to it.
    EXPECT_EQ(path.getCacheTime(), 1.17549435e-38f);
    path.setCurve3D(first.get());
    path.setTimes(1.0f, 3.0f);
    // Times are clamped to 1 .. 3 and mapped onto the 10-unit line: 2.5 is three quarters of the
    // way, x 7.5, while 0 and 9 land on the ends. The row for 9 must stay last, because it leaves
    // the cache at 3 for the steps below.
    struct Row {
        float t;
        float x;
    } rows[] = {{2.0f, 5.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {2.5f, 7.5f}, {9.0f, 10.0f}};
    for (const Row& row : rows) {
        vector3 pos;
        matrix3 orient;
        path.evaluate(row.t, pos, orient);
        EXPECT_NEAR(pos.x, row.x, 0.02f) << "t " << row.t;
        expectMatrixNear(orient, matrix3::ident, 0.0f, "no heading, no twist");
    }
    EXPECT_EQ(path.getCacheTime(), 3.0f);
    // The same (clamped) time answers from the cache without the curve.
    path.setCurve3D(second.get());
    vector3 pos;
    matrix3 orient;
    // 7 clamps to 3, the cached time, so the old end point comes back although the path now has
    // another curve; on the new one x would be 0. Time 2 then misses the cache and is read from
    // the new curve. Swapping a path's curve therefore does not show until the evaluated time
    // changes.
    path.evaluate(7.0f, pos, orient);
    EXPECT_NEAR(pos.x, 10.0f, 0.02f);
    path.evaluate(2.0f, pos, orient);
    EXPECT_NEAR(pos.y, 5.0f, 0.02f);
}

TEST(MotionPath, PositionCurveTwistAndHeadingMakeTheOrientation)
{
    auto line = segment(vector3(0, 0, 0), vector3(10, 0, 0));
    // Axes 0, 1 and 2 turn by the negated twist, in the same sense as a node's rotation. With 3 or
    // -1 the twist curve is set but has no effect.
    struct Row {
        int32_t axis;
        matrix3 twist;
    } rows[] = {{0, rot(0, -0.5f)}, {1, rot(1, -0.5f)}, {2, rot(2, -0.5f)}, {3, matrix3::ident}, {-1, matrix3::ident}};
    for (const Row& row : rows) {
        MotionPath path;
        path.setCurve3D(line.get());
        path.setTimes(4.0f, 4.0f);  // no range: parameter 0 unless a position curve gives one
        path.setParametric(true);
        path.setFollow(true);
        path.setTwistAxis(row.axis);
        EXPECT_TRUE(path.setMayaCurve("frontTwist", constantCurve(0.5f)));
        vector3 pos;
        matrix3 orient;
        path.evaluate(4.0f, pos, orient);
        EXPECT_NEAR(pos.x, 0.0f, 1e-5f);
        // The expected heading is built along +x, the direction of the line, with the same kind of
        // frame the follow option gives.
        matrix3 heading;
        physCreateCoordSysFromHeading(heading, vector3(1, 0, 0));
        // The twist is the left factor. Matrix products depend on their order, so swapping the two
        // would turn about another axis.
        expectMatrixNear(orient, row.twist * heading, 1e-5f, "twist times heading");
    }
    MotionPath path;
    path.setCurve3D(line.get());
    path.setTimes(0.0f, 10.0f);
    path.setParametric(true);
    EXPECT_TRUE(path.setMayaCurve("uValue", constantCurve(0.25f)));
    // A null curve is accepted but does not take the place of the one already set. The evaluation
    // at time 8 still uses the parameter 0.25 and gives x 2.5, where the time range alone would
    // give 0.8 and x 8.
    EXPECT_TRUE(path.setMayaCurve("uValue", nullptr));
    EXPECT_FALSE(path.setMayaCurve("other", constantCurve(0.5f)));
    vector3 pos;
    matrix3 orient;
    path.evaluate(8.0f, pos, orient);
    EXPECT_NEAR(pos.x, 2.5f, 1e-5f);
}

TEST(MotionCamera, LensAndLookDirection)
{
    MotionCamera camera;
    EXPECT_EQ(camera.getFocalLength(), 10.0f);
    camera.setFocalLength(35.0f, 24.0f, 1.0f);
    // The arc tangent of 24 / 35 is about 34.4 degrees, and the factor 1.2375 widens it to about
    // 42.6.
    EXPECT_NEAR(camera.getVerticalFOV(), std::atan(24.0f / 35.0f) * 57.2957763671875f * 1.2375f, 1e-4f);
    MotionFollower eye, target;
    camera.setEye(&eye);
    // A null target is allowed and reads back as null, so code that asks for the target must be
    // ready for that.
    camera.setTarget(nullptr);
    EXPECT_EQ(camera.getTarget(), nullptr);
    camera.setTarget(&target);
    // Attached as eye or target, a follower reads as a plain volume whose name tells which of the
    // two it serves.
    EXPECT_EQ(eye.getType(), EntType::Volume);
    EXPECT_STREQ(eye.getEntName(), "MotionCamera::eye");
    EXPECT_STREQ(target.getEntName(), "MotionCamera::target");
    // Neither has an object: eye and target coincide, and the camera looks along +z.
    matrix3 m;
    // With no distance between eye and target there is no direction to normalize, so +z stands in
    // for it.
    camera.getEyeCoordSys(m);
    EXPECT_EQ(m.GetRow(2), vector3(0, 0, 1));
}

TEST(MotionFollower, AFifthLiveEffectIsDroppedAndFlagsAreBits)
{
    MotionFollower follower;
    FXManager* fx = FXManager::Instance();
    ASSERT_NE(fx, nullptr);
    fx->DefineType("nis_probe", 100.0f);
    FXManager::Handle handles[5];
    // Five effects are added while none has ended. The four slots keep the first four handles, and
    // the fifth is dropped without an error.
    for (auto& h : handles) {
        h = fx->ObjectCreate("nis_probe", nullptr, 2);
        ASSERT_TRUE(h.isValid());
        follower.addEffect(h);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(follower.getEffect(i), handles[i]);
    // Once an effect has died its slot takes the next handle.
    fx->ObjectDestroy(handles[1]);
    // Slot 1 is free because its effect was destroyed just before. Without that step this handle
    // would be dropped a second time.
    follower.addEffect(handles[4]);
    EXPECT_EQ(follower.getEffect(1), handles[4]);
    follower.destroyEffects();
    // The effect manager is one shared instance, so it is emptied before the test ends.
    fx->reset();
    // The mask can hold several bits at once. Clearing 4 leaves bit 1 alone, and a query for 4 | 2
    // is false once neither bit is set.
    follower.setDynamicFlag(1 | 4, true);
    EXPECT_TRUE(follower.isDynamicFlagSet(4));
    follower.setDynamicFlag(4, false);
    EXPECT_FALSE(follower.isDynamicFlagSet(4 | 2));
    EXPECT_TRUE(follower.isDynamicFlagSet(1));
    follower.setNodeName("Hero");
    // The answer has three values: 0 for no match, 1 for a match by name without regard to case,
    // and 2 once the follower has been marked, whatever name is asked for.
    EXPECT_EQ(follower.isCentreShip("hERO", 7), 1);
    EXPECT_EQ(follower.isCentreShip("other", -1), 0);
    follower.setCentreShip();
    EXPECT_EQ(follower.isCentreShip("other", -1), 2);
}

TEST(QV1Conversion, ZeroAnglesAndChannelPositions)
{
    const vector3 zero(0, 0, 0);
    matrix3 m;
    nisShipEulerToMatrix(&m, &zero);
    // Zero angles do not give the identity here but an exchange of axes, which is the starting
    // frame for both conversions below.
    expectMatrixNear(m, matrix3(0, 0, 1, -1, 0, 0, 0, -1, 0), 1e-7f, "first game identity");
    // The conversions change the matrix in place, so the object and the camera each start from a
    // copy of m.
    matrix3 object = m;
    nisCoordinatesQV1ToQV2Object(&object);
    expectMatrixNear(object, matrix3(-1, 0, 0, 0, 1, 0, 0, 0, -1), 1e-7f, "object");
    matrix3 camera = m;
    nisCoordinatesQV1ToQV2Camera(&camera);
    expectMatrixNear(camera, matrix3(0, 0, 1, 0, 1, 0, -1, 0, 0), 1e-7f, "camera");
    // The position is scaled by 0.35 and its x and z change places: (10, 20, 30) becomes (30 *
    // 0.35, 20 * 0.35, 10 * 0.35).
    const vector3 p = nisPositionQV1ToQV2(10, 20, 30);
    EXPECT_NEAR(p.x, 10.5f, 1e-5f);
    EXPECT_NEAR(p.y, 7.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.5f, 1e-5f);
    // A heading turns about the first game's z axis.
    const vector3 heading(0.5f, 0, 0);
    nisShipEulerToMatrix(&m, &heading);
    float about[9];
    const vector3 z(0, 0, 1);
    // The comparison uses the negated angle, and the turn is multiplied on the right of the
    // zero-angle frame.
    nisRotateAboutVector(about, &z, -0.5f);
    expectMatrixNear(m, matrix3(0, 0, 1, -1, 0, 0, 0, -1, 0) * matrix3(about[0], about[1], about[2], about[3], about[4],
                                                                        about[5], about[6], about[7], about[8]),
                     1e-6f, "heading");
}

TEST(QV1Follower, NamesInstancesAndCentreShip)
{
    // Instance 0 leaves the name bare, while 3 is appended to it.
    struct Row {
        uint32_t instance;
        const char* name;
    } rows[] = {{0, "name"}, {3, "name3"}};
    for (const Row& row : rows) {
        NISQV1ObjectPath record;
        record.name = "name";
        record.instance = row.instance;
        MotionFollowerQV1 follower;
        follower.attachToMotionPath(&record);
        EXPECT_STREQ(follower.getName(), row.name);
        // A null name matches any follower and -1 any instance. A given name is compared without
        // case against the record's plain name, so "NAME" also finds the follower called "name3".
        EXPECT_EQ(follower.isCentreShip(nullptr, -1), 1);
        EXPECT_EQ(follower.isCentreShip("NAME", -1), 1);
        // The right name with the wrong instance does not match: 1 is asked for where the record
        // has 0, and 4 where it has 3.
        EXPECT_EQ(follower.isCentreShip("name", int(row.instance) + 1), 0);
        // The mark outweighs both name and instance, so even "other" with 99 now gives 2.
        follower.setCentreShip();
        EXPECT_EQ(follower.isCentreShip("other", 99), 2);
    }
}

TEST(QV1Follower, ChannelsGiveConvertedSamplesAndEndWithTheirKeys)
{
    NISQV1ObjectPath record;
    record.name = "Rock";
    record.keys.keyCount = 4;
    // Times, shape values and all six channels have one entry per key, so their lengths must agree
    // with keyCount.
    record.keys.times = {0, 1, 2, 3};
    record.keys.shape = std::vector<tcb>(4, tcb{0, 0, 0});
    // The first three channels are the position and the last three the angles. Held constant, they
    // give the same position at any time inside the range.
    const float values[6] = {10, 20, 30, 0, 0, 0};
    for (int c = 0; c < 6; ++c) record.keys.channels[c] = std::vector<float>(4, values[c]);
    MotionFollowerQV1 follower;
    follower.attachToMotionPath(&record);
    vector3 pos;
    matrix3 orient;
    // At a time between two keys the sample comes back converted: z takes 10 * 0.35 = 3.5 and x
    // takes 30 * 0.35 = 10.5.
    follower.evaluateCurves(1.5f, pos, orient);
    EXPECT_NEAR(pos.x, 10.5f, 1e-4f);
    EXPECT_NEAR(pos.z, 3.5f, 1e-4f);
    expectMatrixNear(orient, matrix3(-1, 0, 0, 0, 1, 0, 0, 0, -1), 1e-6f, "object at zero angles");
    // The last key's time already counts as past the end, and what comes back is a zero position
    // with the identity, not the last sample. Callers must stay below that time to get a place on
    // the path.
    follower.evaluateCurves(3.0f, pos, orient);
    EXPECT_EQ(pos, vector3::zero);
    EXPECT_EQ(orient, matrix3::ident);
    follower.draw3d(4, vector3::zero, matrix3::ident);
    EXPECT_EQ(follower.sampleCount(), 4u);
}

TEST(QV1Camera, EyeTargetAndLensFromTheChannels)
{
    NISQV1CameraPath record;
    record.keys.keyCount = 3;
    record.keys.times = {0, 1, 2};
    record.keys.shape = std::vector<tcb>(3, tcb{0, 0, 0});
    const float values[6] = {100, 0, 0, 0, 0, 0};
    for (int c = 0; c < 6; ++c) record.keys.channels[c] = std::vector<float>(3, values[c]);
    MotionCameraQV1 camera;
    camera.setCameraPath(&record);
    // Channel 0 feeds z, so 100 becomes 35 and is added to the origin's 3, while x stays at the
    // origin's 1.
    camera.update(1.0f, vector3(1, 2, 3), matrix3::ident);
    vector3 eye;
    camera.getEyePosition(eye);
    EXPECT_NEAR(eye.x, 1.0f, 1e-4f);
    EXPECT_NEAR(eye.z, 3.0f + 35.0f, 1e-3f);
    matrix3 m;
    camera.getEyeCoordSys(m);
    // The target is not stored in the channels. It lies 2000 units from the eye along the third
    // column of the eye's matrix.
    const vector3 target = camera.getTargetPosition();
    EXPECT_NEAR(target.x, eye.x + 2000.0f * m.GetCol(2).x, 1e-2f);
    EXPECT_NEAR(target.y, eye.y + 2000.0f * m.GetCol(2).y, 1e-2f);
    EXPECT_NEAR(target.z, eye.z + 2000.0f * m.GetCol(2).z, 1e-2f);
    // Past the last key the last eye stays.
    camera.update(5.0f, vector3::zero, matrix3::ident);
    vector3 kept;
    camera.getEyePosition(kept);
    EXPECT_EQ(kept, eye);
}

// Both first-game classes draw their path as white debug lines between consecutive samples (the
// last key time is past the channels' end, so three samples make two lines), taken through the
// origin frame, and leave their channels where playback had them.
TEST(QV1Path, TheDebugPolylineIsDrawnAsWhiteLinesWithoutDisturbingPlayback)
{
    NISQV1Keys keys;
    keys.keyCount = 4;
    keys.times = {0, 1, 2, 3};
    keys.shape = std::vector<tcb>(4, tcb{0, 0, 0});
    // Only the first channel moves, by 10 per key, so each sample differs from the one before by
    // 3.5 in z and nowhere else.
    keys.channels[0] = {0, 10, 20, 30};
    keys.channels[1] = {0, 0, 0, 0};
    keys.channels[2] = {0, 0, 0, 0};
    for (int c = 3; c < 6; ++c) keys.channels[c] = std::vector<float>(4, 0.0f);
    NISQV1ObjectPath objectPath;
    objectPath.name = "Rock";
    objectPath.keys = keys;
    NISQV1CameraPath cameraPath;
    cameraPath.keys = keys;
    MotionFollowerQV1 follower;
    follower.attachToMotionPath(&objectPath);
    MotionCameraQV1 camera;
    camera.setCameraPath(&cameraPath);
    // Two small functions per class hide their different interfaces, so one loop can check both.
    // For the camera, play passes a zero origin, which leaves the eye at its converted channel
    // position.
    struct Case {
        const char* what;
        std::function<void(int, const vector3&, const matrix3&)> draw;
        std::function<vector3(float)> play;
    } const cases[] = {
        {"follower", [&](int n, const vector3& o, const matrix3& m) { follower.draw3d(n, o, m); },
         [&](float t) {
             vector3 pos;
             matrix3 orient;
             follower.evaluateCurves(t, pos, orient);
             return pos;
         }},
        {"camera", [&](int n, const vector3& o, const matrix3& m) { camera.draw3d(n, o, m); },
         [&](float t) {
             camera.update(t, vector3::zero, matrix3::ident);
             vector3 eye;
             camera.getEyePosition(eye);
             return eye;
         }},
    };
    const vector3 origin(1, 2, 3);
    for (const Case& c : cases) {
        // A new collector for each class, so the lines of the follower are not counted with those
        // of the camera.
        DebugRenderProxyImp debug;
        DebugRender::Register(&debug);
        // The position is taken before any drawing, because drawing samples the same channels at
        // other times. Comparing it again at the end shows that playback was not moved.
        const vector3 before = c.play(1.5f);
        // A line needs two samples, so a single one draws nothing. The channel may then be missing
        // or empty, and both are accepted.
        c.draw(1, origin, matrix3::ident);
        EXPECT_TRUE(debug.channel("") == nullptr || debug.channel("")->lines3D.empty()) << c.what << ": one sample";
        c.draw(3, origin, matrix3::ident);
        ASSERT_NE(debug.channel(""), nullptr) << c.what;
        // The lines belong to the local collector and stay readable after it is unregistered.
        const std::vector<DebugRender::Line>& lines = debug.channel("")->lines3D;
        DebugRender::Unregister(&debug);
        ASSERT_EQ(lines.size(), 2u) << c.what;
        // Channel 0 is the converted position's z (0.35 of it), then through the origin.
        const vector3 expected[] = {vector3(1, 2, 3), vector3(1, 2, 6.5f), vector3(1, 2, 10)};
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i].start.z, expected[i].z, 1e-4f) << c.what << " line " << i;
            EXPECT_NEAR(lines[i].end.z, expected[i + 1].z, 1e-4f) << c.what << " line " << i;
            EXPECT_EQ(lines[i].start.x, 1.0f) << c.what;
            EXPECT_EQ(lines[i].end.y, 2.0f) << c.what;
            EXPECT_EQ(lines[i].colour, vector4(1, 1, 1, 1)) << c.what;
        }
        // The lines share their middle point exactly, with no tolerance, so the path has no break
        // in it.
        EXPECT_EQ(lines[0].end, lines[1].start) << c.what;
        EXPECT_EQ(c.play(1.5f), before) << c.what << ": playback goes on where it was";
    }
}

// Followers in a game world: ships of the current player, points for unknown kinds, velocity from
// the displacement of a tick.
class FollowerWorld : public ::testing::Test {
protected:
    SimKit::World world;
};

TEST_F(FollowerWorld, ShipFollowerIsPlacedThenMovesWithAVelocity)
{
    // A type that flies under its own controller and can steer.
    ShipStatic* type = SquadronKit::AbleType("NIS_Kestrel");
    type->controllerType = "Ship";
    type->abilities[AB_Steering] = true;
    MotionFollower follower;
    // The type, the curve and the initial flags are set before start, which creates the object and
    // takes the flags over as the current ones.
    follower.setType(EntType::Ship, "NIS_Kestrel", 0);
    follower.setNodeTranslationCurve(0, linearCurve(0, 0, 1, 100));
    follower.setInitialDynamicFlags(2);
    follower.start();
    Ent* ent = follower.getEnt();
    ASSERT_NE(ent, nullptr);
    Ship* ship = ent->getShipPtr();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(follower.getDynamicFlags(), 2u);
    // Starting a ship follower also puts the ship in a squadron of the current player, with its
    // own name and tactics, and sets a flag on the object that marks it as a cinematic's.
    ASSERT_NE(ship->getSquadron(), nullptr);
    EXPECT_EQ(ship->getSquadron()->getPlayerOwner(), world.u().getCurrentPlayer());
    EXPECT_EQ(ship->getSquadron()->m_name, "NIS_Squad");
    EXPECT_EQ(ship->getSquadron()->getTactics(), 2u);
    EXPECT_NE(ent->getDeterministicFlags() & Ent::DF_NIS, 0u);
    // Its flight controller stays off through the game's ticks, steering ability or not, until
    // the ship is let run again.
    ASSERT_NE(ship->getShipController(), nullptr);
    EXPECT_FALSE(ship->getShipController()->m_shipLetsRun);
    // Several ticks give the ability check its chance to switch steering on again. It must leave
    // the controller off while m_shipLetsRun is false, or the ship would fly against the cinematic
    // that places it.
    world.tick(3);
    EXPECT_FALSE(ship->getShipController()->m_enabled) << "the ability check does not switch it back on";
    ship->getShipController()->m_shipLetsRun = true;
    world.tick(1);
    EXPECT_TRUE(ship->getShipController()->m_enabled) << "let run again, steering comes back";
    const vector3 origin(0, 50, 0);
    // The first update puts the object in place. That jump is no movement, so the velocity stays
    // zero; counted as one, it would throw the ship off at great speed.
    follower.update(0.0f, origin, matrix3::ident);
    EXPECT_EQ(ent->getPosition(), origin);
    EXPECT_EQ(follower.getVelocity(), vector3::zero);
    follower.update(0.1f, origin, matrix3::ident);
    EXPECT_NEAR(ent->getPosition().x, 10.0f, 1e-3f);
    // The velocity is the way covered since the last update divided by the length of a game tick,
    // not by the 0.1 s that passed in the cinematic.
    EXPECT_NEAR(follower.getVelocity().x, 10.0f / UniverseUpdatePeriod, 1e-2f);
    // After stop the follower no longer has an object, so pointers taken from it earlier should
    // not be used.
    follower.stop();
    EXPECT_EQ(follower.getEnt(), nullptr);
}

TEST_F(FollowerWorld, UnknownKindsBecomePointsAndUnknownWordsCreateNothing)
{
    MotionFollower nebula;
    nebula.setType(EntType::Nebula, "Anything", 0);
    nebula.start();
    ASSERT_NE(nebula.getEnt(), nullptr);
    // A kind that followers cannot create still gets an object, a point with a telling name, so
    // the cinematic can go on moving something.
    auto* point = dynamic_cast<Volume*>(nebula.getEnt());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->getVolName(), "badNISFollower");
    nebula.stop();

    MotionFollower unknown;
    // A number with no kind behind it creates nothing at all. The follower then has a null object,
    // and an update must cope with that.
    unknown.setType(static_cast<EntType>(15), "Anything", 0);
    unknown.start();
    EXPECT_EQ(unknown.getEnt(), nullptr);
    unknown.update(0.5f, vector3::zero, matrix3::ident);  // nothing to move
}

TEST_F(FollowerWorld, FollowerRidesItsLeaderFrame)
{
    auto line = segment(vector3(0, 0, 0), vector3(0, 0, 100));
    MotionPath path;
    path.setCurve3D(line.get());
    path.setTimes(0.0f, 1.0f);
    path.setFollow(true);
    MotionLeader leader;
    leader.attachToMotionPath(&path);
    MotionFollower follower;
    follower.setType(EntType::Volume, "marker", 0);
    follower.setNodeTranslation(vector3(0, 5, 0));
    follower.setLeader(&leader);
    follower.start();
    // The leader goes first, since the follower takes its frame from it. Halfway through, the path
    // has reached z 50, and the follower's own offset adds 5 in y. Both calls get the same origin,
    // but it counts once: x is 1000, not 2000.
    leader.update(0.5f, vector3(1000, 0, 0), matrix3::ident);
    follower.update(0.5f, vector3(1000, 0, 0), matrix3::ident);
    const vector3 p = follower.getEnt()->getPosition();
    EXPECT_NEAR(p.x, 1000.0f, 1e-2f);
    EXPECT_NEAR(p.y, 5.0f, 1e-2f);
    EXPECT_NEAR(p.z, 50.0f, 0.05f);
    follower.stop();
}

// Depth-of-field focus on a joint: a ship of a type whose tree has "Arm" at (0, 0, 10), and a game
// camera with its eye at the origin looking along -z (a 60-degree square view).
class DofFocus : public ::testing::Test {
protected:
    // Prepares the type's tree, a ship of that type in the world and a camera whose matrices can
    // be recalculated by hand.
    DofFocus()
    {
        EntStatic* record = SimKit::plainRecord(EntType::Ship, "dof_jointed");
        HierarchyStatic* tree = record->model->hierarchy;
        // The record may already have the joint from an earlier test, so it is added just once.
        // The transforms are then worked out again from the root, as the new joint needs its place
        // in the tree.
        if (tree->getJoint("Arm") == nullptr) {
            HierarchyTransform arm;
            arm.position = vector3(0, 0, 10);
            tree->createChild("Arm", "Root", arm);
            tree->getRoot()->updateTransform(vector3::zero, matrix3::ident);
        }
        ship = SimKit::file(new SimKit::KitShip("dof_jointed", universe->getPlayer(0)), vector3::zero);
        if (ship != nullptr) universe->addSquadron(new SimKit::KitSquadron(ship, "dof_jointed"));
        // The global camera command is swapped for the fixture's own and handed back in the
        // destructor. Left in place, it would point at a member that no longer exists.
        held = g_pCameraCommand;
        g_pCameraCommand = &command;
        CameraQV& view = command.getCamera();
        view.setVerticalFOV(60.0f);
        view.setAspectRatio(1.0f);
        view.setNearClip(3.0f);
        view.setFarClip(100000.0f);
        // Comes after the settings, so that the view and projection matrices are worked out from
        // them.
        view.update();
    }
    ~DofFocus() override { g_pCameraCommand = held; }

    const JointAnimStack* treeStack(const char* name)
    {
        // Goes from the name to the static joint of the type, and from there to the matching stack
        // of this ship.
        return ship->getHierarchy()->findStackByStatic(ship->getStatic()->model->hierarchy->getJoint(name));
    }

    // (p, 1) W V P worked element by element, W from the interpolated pose scaled by 1 + dscl.
    vector4 handClip(const vector3& p) const
    {
        const matrix3& o = ship->getInterpolData().getInterpolCoordSys();
        const vector3& at = ship->getInterpolData().getInterpolPosition();
        // The scale stretches the three axes but not the translation. With 0.5 the factor is 1.5,
        // so a joint 10 units from the ship's centre ends up 15 away.
        const float s = 1.0f + ship->getCurrentDscl();
        float w[16] = {};
        for (int r = 0; r < 3; ++r) {
            const vector3 row = o.GetRow(r);
            w[4 * r] = row.x * s;
            w[4 * r + 1] = row.y * s;
            w[4 * r + 2] = row.z * s;
        }
        w[12] = at.x;
        w[13] = at.y;
        w[14] = at.z;
        w[15] = 1.0f;
        float v[4] = {p.x, p.y, p.z, 1.0f};
        const float* steps[3] = {w, command.getCamera().getViewMatrix().m, command.getCamera().getProjectionMatrix().m};
        // The point is a row vector, multiplied by world, view and projection in that order. Each
        // product goes to out first, because all four old components are still needed until the
        // last new one is done.
        for (const float* m : steps) {
            float out[4];
            for (int j = 0; j < 4; ++j) out[j] = v[0] * m[j] + v[1] * m[4 + j] + v[2] * m[8 + j] + v[3] * m[12 + j];
            for (int j = 0; j < 4; ++j) v[j] = out[j];
        }
        return vector4(v[0], v[1], v[2], v[3]);
    }

    // Declared first, so it is built before the constructor puts a ship into it and destroyed
    // after the other members.
    SimKit::World world;
    CameraCommand command;
    CameraCommand* held = nullptr;
    SimKit::KitShip* ship = nullptr;
};

TEST_F(DofFocus, TheJointIsLookedUpInTheTreeThenBesideItByExactName)
{
    ASSERT_NE(ship, nullptr);
    JointAnimStack* beacon = ship->addExtraJointStack("Beacon");
    // The same name as a joint of the tree, to show which of the two the lookup takes.
    JointAnimStack* shadowArm = ship->addExtraJointStack("Arm");
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(ship->addExtraJointStack("Beacon"), beacon) << "one stack per name";
    ASSERT_NE(treeStack("Arm"), nullptr);
    QV2_Point point("dof_point", vector3::zero, false);
    struct Case {
        const char* what;
        Ent* object;
        const char* joint;
        const JointAnimStack* expected;
    } cases[] = {
        {"a joint of the tree wins over a stack of the same name beside it", ship, "Arm", treeStack("Arm")},
        {"tree names compare without case", ship, "arm", treeStack("Arm")},
        {"a joint only beside the tree", ship, "Beacon", beacon},
        {"beside the tree names compare exactly", ship, "beacon", nullptr},
        {"an unknown joint", ship, "Elbow", nullptr},
        {"no joint name", ship, nullptr, nullptr},
        {"an object without a mesh", &point, "Arm", nullptr},
    };
    for (const Case& c : cases) {
        MotionCamera camera;
        // A finished fade to a plain distance comes first, so each lookup starts from a camera
        // that already has a focus. The joint is known as soon as the second fade is set, without
        // an update in between.
        camera.setCameraDOFFade(0.25f, 40.0f, 0.1f);
        camera.DOFParametersUpdate(0.1f);
        camera.setCameraDOFFade(0.5f, c.object, c.joint, 2.0f);
        EXPECT_EQ(camera.getDOFFocusJoint(), c.expected) << c.what;
        EXPECT_NE(camera.getDOFFocusJoint(), shadowArm) << c.what;
    }
}

TEST_F(DofFocus, AJointsDistanceIsItsProjectedDepthOrTheClipVectorsLength)
{
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(command.getCamera().getPosition(), vector3::zero);
    struct Case {
        const char* what;
        vector3 at;
        bool inFront;
    } cases[] = {
        {"in front of the eye: the depth", vector3(0, 0, -500), true},
        {"behind the eye: the length of the clip vector", vector3(0, 0, 500), false},
    };
    // With a scale of 1.5 the joint lies 15 units from the ship's centre, at z -485 in the first
    // case and 515 in the second. Leaving the scale out would put it 5 units off.
    ship->setCurrentDscl(0.5f);
    for (const Case& c : cases) {
        ship->getInterpolData().resetTransform(c.at, matrix3::ident);
        // A number neither case can produce, so the checks can tell a distance worked out from the
        // joint from the stored one.
        ship->setDistanceToCamera(777.0f);
        MotionCamera camera;
        camera.setCameraDOFFade(0.5f, ship, "Arm", 0.0f);
        const vector4 clip = handClip(vector3(0, 0, 10));
        // Confirms from the hand-made vector that the case lies on the intended side of the eye.
        // Behind it the depth is not positive and cannot serve as a distance, so the vector's
        // length is used.
        ASSERT_EQ(clip.z > 0.0f, c.inFront) << c.what;
        const float expected = c.inFront ? clip.z : clip.length();
        EXPECT_NEAR(camera.distanceToDOFTarget(), expected, 1e-3f * std::fabs(expected)) << c.what;
        EXPECT_NE(camera.distanceToDOFTarget(), 777.0f) << c.what;

        // An unknown joint falls back on the distance the camera task stored.
        camera.setCameraDOFFade(0.5f, ship, "Elbow", 0.0f);
        EXPECT_EQ(camera.distanceToDOFTarget(), 777.0f) << c.what;
    }
}

TEST_F(DofFocus, AFadeTowardsAJointBlendsTheStartFocusWithItsDistance)
{
    ASSERT_NE(ship, nullptr);
    ship->getInterpolData().resetTransform(vector3(0, 0, -100), matrix3::ident);
    MotionCamera camera;
    // Completes a short fade first, so the next one starts from known values: amount 0.25 and
    // focus 40.
    camera.setCameraDOFFade(0.25f, 40.0f, 0.1f);
    camera.DOFParametersUpdate(0.1f);
    ASSERT_EQ(camera.getDOFFocusDistance(), 40.0f);
    camera.setCameraDOFFade(0.75f, ship, "Arm", 2.0f);
    const float target = handClip(vector3(0, 0, 10)).z;
    ASSERT_GT(target, 0.0f);
    // Half a second of a two-second fade is a quarter of the way. The amount is 0.75 * 0.25 + 0.25
    // * 0.75 = 0.375, and the focus distance is blended with the same weights.
    camera.DOFParametersUpdate(0.5f);
    EXPECT_NEAR(camera.getDOFAmount(), 0.75f * 0.25f + 0.25f * 0.75f, 1e-5f);
    EXPECT_NEAR(camera.getDOFFocusDistance(), 0.75f * 40.0f + 0.25f * target, 1e-3f * target);
    // Goes well beyond what is left of the fade, so the blend has to stop at the target and not
    // run past it.
    camera.DOFParametersUpdate(5.0f);
    EXPECT_NEAR(camera.getDOFFocusDistance(), target, 1e-3f * target);
    // The fade is over: the focus now follows the joint each frame.
    ship->getInterpolData().resetTransform(vector3(0, 0, -200), matrix3::ident);
    camera.DOFParametersUpdate(0.1f);
    EXPECT_NEAR(camera.getDOFFocusDistance(), handClip(vector3(0, 0, 10)).z, 1e-3f * target);
}
