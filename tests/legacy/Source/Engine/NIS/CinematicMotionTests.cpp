// The legacy cinematic followers and camera in the sim kit's world over the program's own data:
// the objects followers create (a ship of the program's own, points, a missile's stand-in point),
// their places from curves and leaders against an independent evaluation of the same key frames,
// the reset at time 0, removal at the end, effect slots, dynamic flags, key frames relative to a
// leader, the leaders' points outside the simulation (no object id, not in the universe), and the
// camera's eye, target and lens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXRecordStyle.h"
#include "tests/legacy/Source/Engine/NIS/CinematicKit.h"

namespace {

// The tolerance is absolute, 1e-3 per component, so it applies alike to places near 1000 units and
// to velocities; the label in what is the only thing that tells one failing call from another.
void expectNear(const vector3& a, const vector3& b, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// Walks the nine elements as a flat array. The bound is ten times tighter than for vectors,
// because elements of a rotation stay between -1 and 1.
void expectNear(const matrix3& a, const matrix3& b, const std::string& what)
{
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-4f) << what << " element " << i;
}

// Builds a turn about one axis, with 0, 1 and 2 for x, y and z. Another axis value would match no
// branch and return m as its constructor left it, so callers must keep to these three.
matrix3 rotation(int axis, float angle)
{
    matrix3 m;
    if (axis == 0) m.MakeRotateX(angle);
    if (axis == 1) m.MakeRotateY(angle);
    if (axis == 2) m.MakeRotateZ(angle);
    return m;
}

using LegacyCinematicMotion = CinematicKit::World;

TEST_F(LegacyCinematicMotion, FollowersCreateTheirObjectsAndMissilesBecomeAPoint)
{
    const struct {
        EntType type;
        const char* name;
        EntType made;
        const char* madeName;
    } cases[] = {
        {EntType::Ship, "Lancer", EntType::Ship, "Lancer"},
        {EntType::Volume, "marker", EntType::Volume, "marker"},
        {EntType::Missile, "Torpedo", EntType::Volume, "badNISFollower"},
        {EntType::WeaponFire, "Bolt", EntType::Volume, "badNISFollower"},
        {static_cast<EntType>(NUMBER_EntTypes), "Unknown", EntType::Volume, "badNISFollower"},
    };
    for (const auto& c : cases) {
        MotionFollower follower;
        follower.setType(c.type, c.name, 0);
        // The initial flags go in before start, and the check further down compares the whole
        // dynamic word, so start must carry over this bit and add no other.
        follower.setInitialDynamicFlags(MotionFollower::kKeepInGame);
        follower.start();
        Ent* ent = follower.getEnt();
        ASSERT_NE(ent, nullptr) << c.name;
        EXPECT_EQ(ent->getEntType(), c.made) << c.name;
        // A volume's name is read through getVolName and any other object's through getEntName, so
        // the cast picks the accessor as well as the type.
        if (auto* point = dynamic_cast<Volume*>(ent)) {
            EXPECT_EQ(point->getVolName(), c.madeName) << c.name;
        } else {
            EXPECT_EQ(ent->getEntName(), c.madeName) << c.name;
        }
        EXPECT_NE(ent->getDeterministicFlags() & Ent::DF_NIS, 0u) << c.name;
        EXPECT_EQ(follower.getDynamicFlags(), uint32_t(MotionFollower::kKeepInGame)) << c.name;
        if (c.made == EntType::Ship) {
            // The cinematic's player is the first human seat.
            EXPECT_EQ(static_cast<Ship*>(ent)->getPlayerOwner(), universe->getPlayer(0)) << c.name;
        }
        // Even with kKeepInGame set, the follower must give up its own pointer on stop.
        follower.stop();
        EXPECT_EQ(follower.getEnt(), nullptr) << c.name;
    }
}

TEST_F(LegacyCinematicMotion, PlacementFollowsTheKeyFramesInTheOriginsFrame)
{
    NIS nis;
    // An empty place in a curve list leaves that axis to the constant: tcurves=tx,ty, has no z
    // curve, so z stays at the 5 given by t=0,0,5. In the same way only the y rotation is
    // animated.
    ASSERT_TRUE(CinematicKit::load(nis, R"(
info fps=30 end=89
anim tx
key 0 10
key 1 20
key 2 40
anim ty
key 0 0
key 1 -8
key 2 -30
anim ry
key 0 0
key 1 0.25
key 2 0.75
folw hero type=Ship object=Lancer tcurves=tx,ty, rcurves=,ry, t=0,0,5 order=YZX
)")) << NISLoad::lastRefusal();
    MotionFollower* hero = nis.getMotionFollower("hero");
    ASSERT_NE(hero, nullptr);
    // The origin is both shifted and turned, so a placement that ignored either part would miss
    // the expected values. The turn is about z, which leaves local z alone: 5 becomes 5 - 50 = -45
    // at all three keys.
    const vector3 origin(100.0f, 0.0f, -50.0f);
    const matrix3 originOrient = rotation(2, 0.3f);
    nis.start(origin, originOrient);
    Ent* ship = hero->getEnt();
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->getEntType(), EntType::Ship);

    // At each key the curves give the key's value: the local place and the YZX rotation by -r.
    const struct {
        float t;
        vector3 local;
        float ry;
    } keys[] = {{0.0f, {10, 0, 5}, 0.0f}, {1.0f, {20, -8, 5}, 0.25f}, {2.0f, {40, -30, 5}, 0.75f}};
    // Holds the place expected in the pass before. The first pass has t = 0 and takes the branch
    // that does not read it.
    vector3 previous;
    for (const auto& k : keys) {
        // The follower is updated directly rather than through the NIS, so origin and orientation
        // must be handed in again on each call.
        hero->update(k.t, origin, originOrient);
        // Vectors are rows here: the local place is multiplied by the orientation first and the
        // origin is added afterwards.
        const vector3 expected = k.local * originOrient + origin;
        const std::string at = "t=" + std::to_string(k.t);
        expectNear(ship->getPosition(), expected, at);
        // The follower's own turn is applied before the origin's. Since only one angle is nonzero,
        // the YZX order does not alter the expected matrix.
        expectNear(ship->getCoordSys(), rotation(1, -k.ry) * originOrient, at);
        if (k.t == 0.0f) {
            // The first place is a reset: nothing blends from where the ship was made.
            expectNear(ship->getInterpolData().getOldPosition(), expected, at);
            expectNear(ship->getInterpolData().getInterpolPosition(), expected, at);
            expectNear(hero->getVelocity(), vector3::zero, at);
        } else {
            // Velocity is the distance moved since the previous update over one fixed universe
            // period, not over the difference in t. From key 0 to key 1 the local step is (10, -8,
            // 0), turned by the origin and divided by that period, although t advanced by 1.
            expectNear(hero->getVelocity(), (expected - previous) / UniverseUpdatePeriod, at);
        }
        previous = expected;
    }
    nis.stop();
    EXPECT_EQ(hero->getEnt(), nullptr);
}

// Neither node has curves, so the places are constant and the test isolates how the two frames are
// chained.
TEST_F(LegacyCinematicMotion, AFollowerOfALeaderMovesInTheLeadersFrame)
{
    NIS nis;
    ASSERT_TRUE(CinematicKit::load(nis, R"(
info fps=30 end=89
lead boss t=0,50,0 r=0,0,1.2 order=XYZ
folw wing type=effect object=x leader=boss t=10,0,0
)")) << NISLoad::lastRefusal();
    MotionLeader* boss = nis.getMotionLeader("boss");
    MotionFollower* wing = nis.getMotionFollower("wing");
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(wing, nullptr);
    const vector3 origin(0.0f, 0.0f, 1000.0f);
    nis.start(origin, matrix3::ident);
    nis.update(0.5f);
    matrix3 bossFrame;
    // Rotation values from the cinematic enter the matrix negated, so r=0,0,1.2 is expected as a
    // turn by -1.2.
    bossFrame.MakeRotateXYZ(0.0f, 0.0f, -1.2f);
    expectNear(boss->leaderPoint()->getPosition(), vector3(0, 50, 1000), "leader");
    // The offset of 10 is turned by the leader's frame and then added to the leader's world place,
    // (0, 50, 0) + (0, 0, 1000). The wing has no rotation of its own, so its frame must equal the
    // leader's.
    expectNear(wing->getEnt()->getPosition(), vector3(10, 0, 0) * bossFrame + vector3(0, 50, 1000), "follower");
    expectNear(wing->getEnt()->getCoordSys(), bossFrame, "follower's frame");
    nis.stop();
}

// A leader's point stands outside the simulation: loading leaders numbers no object and files none
// with the universe, so the next volume made takes the number it would have taken without them, and
// deleting the cinematic leaves every id of the game alone.
TEST_F(LegacyCinematicMotion, ALeadersPointTakesNoObjectIdAndIsNoObjectOfTheUniverse)
{
    // All three baselines are taken before the load; read later, they would already include
    // anything the leaders had registered.
    const uint32_t volumesBefore = EntID::lastNumberPart(EntType::Volume);
    const uint32_t registeredBefore = EntID::registeredCount();
    const size_t newbornsBefore = universe->getNewbornList().size();
    // Held by pointer so the cinematic can be destroyed in the middle of the test, while the
    // beacon is still alive.
    auto nis = std::make_unique<NIS>();
    ASSERT_TRUE(CinematicKit::load(*nis, R"(
info fps=30 end=89
lead boss t=0,50,0
lead second t=0,0,50
)")) << NISLoad::lastRefusal();
    for (const char* name : {"boss", "second"}) {
        SCOPED_TRACE(name);
        const MotionLeader* leader = nis->getMotionLeader(name);
        ASSERT_NE(leader, nullptr);
        ASSERT_NE(leader->leaderPoint(), nullptr);
        EXPECT_EQ(leader->leaderPoint()->getID(), 0u);
        EXPECT_FALSE(leader->leaderPoint()->isNewborn());
        const auto& newborns = universe->getNewbornList();
        EXPECT_EQ(std::find(newborns.begin(), newborns.end(), leader->leaderPoint()), newborns.end());
    }
    EXPECT_EQ(EntID::lastNumberPart(EntType::Volume), volumesBefore);
    EXPECT_EQ(EntID::registeredCount(), registeredBefore);
    EXPECT_EQ(universe->getNewbornList().size(), newbornsBefore);

    auto* beacon = new Sphere("Beacon", vector3(0.0f, 0.0f, 0.0f), 100.0f, true);
    // The running number sits above the low four bits of the id, hence the shift. If the last
    // volume was number 7, the beacon must be number 8, with no gap for the two leaders.
    EXPECT_EQ(beacon->getID() >> 4, volumesBefore + 1) << "the next volume takes the next number";
    const uint32_t beaconID = beacon->getID();
    // The leaders still move their points.
    nis->start(vector3(0.0f, 0.0f, 1000.0f), matrix3::ident);
    nis->update(0.5f);
    expectNear(nis->getMotionLeader("boss")->leaderPoint()->getPosition(), vector3(0, 50, 1000), "leader");
    nis->stop();
    nis.reset();
    // Looks the beacon up by its saved id once the leaders' points are gone. This has to come
    // before the delete, which the test does itself.
    EXPECT_EQ(EntID(beaconID).getEntPtr(), beacon) << "the points' deletion left the volume's id alone";
    delete beacon;
}

TEST_F(LegacyCinematicMotion, KeyFramesOfAFollowerOfALeaderAreKeptRelativeToIt)
{
    MotionLeader leader;
    leader.setLastTranslationKeyframe(vector3(100.0f, 0.0f, 0.0f));
    leader.setNodeRotation(vector3(0.0f, 0.0f, 0.7f));
    leader.setRotateOrder(MotionNode::kXYZ);
    // The update comes after the setters and before the frame is read, so the orientation taken
    // below reflects the rotation and order just set.
    leader.nodeUpdate(0.0f);
    matrix3 leaderFrame;
    leader.getLastOrientationKeyframe(leaderFrame);

    MotionFollower alone;
    alone.setLastTranslationKeyframe(vector3(1, 2, 3));
    vector3 back;
    alone.getLastTranslationKeyframe(back);
    expectNear(back, vector3(1, 2, 3), "without a leader");

    MotionFollower led;
    led.setLeader(&leader);
    const vector3 world(130.0f, 40.0f, -5.0f);
    led.setLastTranslationKeyframe(world);
    // With the leader attached, the setter converts from world to leader space and the getter
    // converts back, so this check alone would not show what is stored.
    led.getLastTranslationKeyframe(back);
    expectNear(back, world, "with a leader, round trip");
    // Detaching the leader exposes the stored value: (130, 40, -5) - (100, 0, 0) = (30, 40, -5),
    // then multiplied by the transpose, which for a rotation is its inverse.
    led.setLeader(nullptr);
    led.getLastTranslationKeyframe(back);
    expectNear(back, vector3(30.0f, 40.0f, -5.0f) * leaderFrame.Transpose(), "relative to the leader");
}

TEST_F(LegacyCinematicMotion, FourEffectSlotsAndEndedEffectsFreeTheirs)
{
    // Shutting down first gives the test a fresh manager, whatever state an earlier user left
    // behind.
    FXManager::Shutdown();
    ASSERT_TRUE(FXManager::Initialize());
    FXManager& fx = *FXManager::Instance();
    fx.TypeAdd(new FXRecordType("spark", 100.0f));
    // Five handles are offered to the four slots, and the sixth is kept back for the slot that is
    // freed later.
    FXManager::Handle handles[6];
    for (auto& h : handles) {
        h = fx.ObjectCreate("spark", nullptr, 0);
        ASSERT_TRUE(h.isValid());
    }
    MotionFollower follower;
    for (int i = 0; i < 5; ++i) follower.addEffect(handles[i]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(follower.getEffect(i), handles[i]) << i;
    // A fifth beside four live ones is not kept.
    for (int i = 0; i < 4; ++i) EXPECT_NE(follower.getEffect(i), handles[4]) << i;

    // The second ends: the next one added takes its slot.
    fx.ObjectDestroy(handles[1]);
    // Reuse of a slot depends on its effect being dead, so this is asserted before the next handle
    // is added.
    ASSERT_TRUE(fx.ObjectIsDead(handles[1]));
    follower.addEffect(handles[5]);
    EXPECT_EQ(follower.getEffect(0), handles[0]);
    EXPECT_EQ(follower.getEffect(1), handles[5]);
    EXPECT_EQ(follower.getEffect(2), handles[2]);
    EXPECT_EQ(follower.getEffect(3), handles[3]);

    // The effects are destroyed while the manager still exists; the follower itself goes out of
    // scope only after the shutdown.
    follower.destroyEffects();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(fx.ObjectIsDead(follower.getEffect(i))) << i;
    FXManager::Shutdown();
}

TEST_F(LegacyCinematicMotion, DynamicFlagsAskWhetherAnyBitIsSet)
{
    const struct {
        uint32_t set;
        unsigned asked;
        bool answer;
    } cases[] = {{0, 3, false}, {1, 3, true}, {2, 3, true}, {3, 3, true}, {4, 3, false}, {4, 4, true}, {1, 2, false}};
    // Rows with several bits asked tell any from all: set 1 asked 3 gives 1 & 3 = 1, so true,
    // while set 4 asked 3 gives 0, so false.
    for (const auto& c : cases) {
        MotionFollower follower;
        for (uint32_t bit = 1; bit <= 4; bit <<= 1) follower.setDynamicFlag(bit, (c.set & bit) != 0);
        EXPECT_EQ(follower.isDynamicFlagSet(c.asked), c.answer) << c.set << " asked " << c.asked;
    }
    MotionFollower follower;
    // One call may carry several bits, and clearing one of them must leave the other standing.
    follower.setDynamicFlag(MotionFollower::kEndFocus | MotionFollower::kKeepMoving, true);
    follower.setDynamicFlag(MotionFollower::kEndFocus, false);
    EXPECT_EQ(follower.getDynamicFlags(), uint32_t(MotionFollower::kKeepMoving));
}

TEST_F(LegacyCinematicMotion, TheCameraKeepsItsFollowersAndGivesItsFieldOfView)
{
    MotionFollower eye, target, other;
    // The eye starts as a ship with extra 3 so that setEye's overwriting shows: type, name and
    // extra must all be replaced.
    eye.setType(EntType::Ship, "Lancer", 3);
    MotionCamera camera;
    camera.setEye(&eye);
    camera.setTarget(&target);
    EXPECT_EQ(eye.getType(), EntType::Volume);
    EXPECT_STREQ(eye.getEntName(), "MotionCamera::eye");
    EXPECT_EQ(eye.getExtra(), 0u);
    EXPECT_STREQ(target.getEntName(), "MotionCamera::target");
    // Passing null is ignored, and the camera keeps the followers it already has.
    camera.setTarget(nullptr);
    camera.setEye(nullptr);
    EXPECT_EQ(camera.getTarget(), &target);
    EXPECT_EQ(camera.getEye(), &eye);
    EXPECT_STREQ(other.getEntName(), "");

    const struct {
        float focal, aperture;
    } lenses[] = {{21.8f, 31.928f}, {35.0f, 24.0f}, {10.0f, 0.0f}};
    for (const auto& l : lenses) {
        camera.setFocalLength(l.focal, l.aperture, 1.0f);
        // The whole aperture is divided by the focal length, without halving. For 35 and 24 the
        // arctangent is about 34.4 degrees, which scales to about 42.6; an aperture of 0 gives 0.
        const float expected = std::atan(l.aperture / l.focal) * 57.2957763671875f * 1.2375f;
        EXPECT_NEAR(camera.getVerticalFOV(), expected, 1e-3f) << l.focal << " " << l.aperture;
    }

    // The eye and target placed: the eye's frame looks at the target.
    eye.start();
    target.start();
    eye.getEnt()->setTransform(vector3(0, 0, 0), matrix3::ident);
    target.getEnt()->setTransform(vector3(0, 0, 100), matrix3::ident);
    vector3 at;
    camera.getEyePosition(at);
    expectNear(at, vector3::zero, "eye");
    matrix3 frame;
    camera.getEyeCoordSys(frame);
    // Row 2 of the frame is the viewing direction: the target lies at (0, 0, 100) from the eye,
    // which normalises to (0, 0, 1).
    expectNear(frame.GetRow(2), vector3(0, 0, 1), "looking at the target");
    eye.stop();
    target.stop();
}

}  // namespace
