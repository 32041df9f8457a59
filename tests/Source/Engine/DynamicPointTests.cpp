// Dynamic points: each kind's position, orientation and velocity with its object there and gone,
// the per-frame caches, the squadron kind's travel frame, comparison and saving.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/NULLPoint.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/TestProgram.h"

namespace {

class DynamicPointTest : public ::testing::Test {
protected:
    DynamicPointTest() { SquadronKit::AbleType("ABLE"); }
    Squadron* Spawn(const vector3& at) { return SquadronKit::Spawn("ABLE", 0, at); }
    // The next frame: the caches are stale.
    void NextFrame() { ++universe->m_frameCount; }

    SimKit::World world{2};
};

void ExpectNear(const vector3& got, const vector3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

// Each kind with its object there: a worked table. The ship faces +x (its z axis is +x), so its
// body point (0, 0, 10) lies 10 along +x.
TEST_F(DynamicPointTest, EachKindWithItsObjectThere)
{
    Squadron* squadron = Spawn(vector3(100, 0, 0));
    Ship* ship = squadron->getLeadShip();
    const matrix3 facingX(0, 0, -1, 0, 1, 0, 1, 0, 0);
    ship->setTransform(vector3(100, 0, 0), facingX);
    ship->setVelocity(vector3(0, 0, 5));
    Squadron* other = Spawn(vector3(400, 0, 0));
    struct Case {
        const char* what;
        DynamicPoint point;
        vector3 position;
    };
    DynamicPoint fixed;
    fixed.UseVector(vector3(1, 2, 3));
    DynamicPoint onObject;
    onObject.UseSpaceObject(ship);
    onObject.m_Offset = vector3(0, 0, 10);
    onObject.invalidate();
    DynamicPoint onObjectWorld = onObject;
    onObjectWorld.m_OffsetInBodySpace = false;
    DynamicPoint onSquadronWorld;
    onSquadronWorld.UseSquadron(squadron);
    onSquadronWorld.m_Offset = vector3(0, 0, 10);
    onSquadronWorld.m_OffsetInBodySpace = false;
    onSquadronWorld.invalidate();
    DynamicPoint intercept;
    intercept.UseInterceptPoint(ship, other->getLeadShip());
    const Case cases[] = {
        {"a fixed point", fixed, vector3(1, 2, 3)},
        {"a body point of the ship", onObject, vector3(110, 0, 0)},
        {"a world offset from the ship", onObjectWorld, vector3(100, 0, 10)},
        {"a world offset from the squadron's ship", onSquadronWorld, vector3(100, 0, 10)},
        {"where the ship meets the other", intercept, ship->predictIntersectionPointWithTarget(other->getLeadShip())},
    };
    for (const Case& c : cases) {
        NextFrame();
        ExpectNear(c.point.getPosition(), c.position, c.what);
    }
    NextFrame();
    EXPECT_EQ(fixed.getCorePosition(), vector3(1, 2, 3));
    EXPECT_EQ(onObject.getCorePosition(), vector3(100, 0, 0));
    EXPECT_EQ(onSquadronWorld.getCorePosition(), vector3(100, 0, 0));
    EXPECT_EQ(intercept.getCorePosition(), vector3::zero);
    EXPECT_EQ(onSquadronWorld.getSquadron(), squadron);
    // Velocities: a fixed point its own, the others the ship's at the body point; forced zero wins.
    fixed.m_velocity = vector3(7, 0, 0);
    fixed.invalidate();
    EXPECT_EQ(fixed.getVelocity(), vector3(7, 0, 0));
    ExpectNear(onObject.getVelocity(), ship->getVelocityOfBSPosition(vector3(0, 0, 10)), "on the ship");
    for (DynamicPoint* point : {&fixed, &onObject, &onSquadronWorld, &intercept}) {
        point->m_forceZeroVelocity = true;
        point->invalidate();
        EXPECT_EQ(point->getVelocity(), vector3::zero);
    }
    // Orientations: a point on the ship turns with it.
    NextFrame();
    EXPECT_EQ(onObject.getMatrix(), matrix3::ident * ship->getCoordSys());
    EXPECT_EQ(fixed.getMatrix(), matrix3::ident);
}

// An object that dies leaves its points answering what they last computed.
TEST_F(DynamicPointTest, APointKeepsItsLastAnswersWhenItsObjectGoes)
{
    Squadron* squadron = Spawn(vector3(50, 60, 70));
    DynamicPoint onObject;
    onObject.UseSpaceObject(squadron->getLeadShip());
    DynamicPoint onSquadron;
    onSquadron.UseSquadron(squadron);
    onSquadron.m_OffsetInBodySpace = false;
    onSquadron.invalidate();
    NextFrame();
    EXPECT_EQ(onObject.getPosition(), vector3(50, 60, 70));
    EXPECT_EQ(onSquadron.getPosition(), vector3(50, 60, 70));
    squadron->getLeadShip()->kill();
    for (int i = 0; i < 400 && onObject.m_EntID.getEntPtr() != nullptr; ++i)
        world.tick();
    ASSERT_EQ(onObject.m_EntID.getEntPtr(), nullptr) << "gone";
    world.tick();  // the squadron without its ship goes at the next squadron step
    NextFrame();
    EXPECT_EQ(onObject.getPosition(), vector3(50, 60, 70));
    EXPECT_EQ(onSquadron.getPosition(), vector3(50, 60, 70));
    EXPECT_EQ(onObject.getCorePosition(), vector3::zero);
    EXPECT_EQ(onSquadron.getSquadron(), nullptr);
}

// The answers of one frame come from the cache even when the object moved meanwhile.
TEST_F(DynamicPointTest, OneAnswerAFrame)
{
    Squadron* squadron = Spawn(vector3(0, 0, 0));
    DynamicPoint point;
    point.UseSpaceObject(squadron->getLeadShip());
    NextFrame();
    EXPECT_EQ(point.getPosition(), vector3::zero);
    squadron->getLeadShip()->setTransform(vector3(9, 9, 9), matrix3::ident);
    EXPECT_EQ(point.getPosition(), vector3::zero) << "the same frame";
    NextFrame();
    EXPECT_EQ(point.getPosition(), vector3(9, 9, 9));
}

// Fresh answers ignore what the frame cached and leave the cache alone; with the object gone they
// are the last cached answers.
TEST_F(DynamicPointTest, FreshAnswersWithinAFrameAndAfterTheObjectGoes)
{
    Squadron* squadron = Spawn(vector3(0, 0, 0));
    Ship* ship = squadron->getLeadShip();
    DynamicPoint point;
    point.UseSpaceObject(ship);
    NextFrame();
    EXPECT_EQ(point.getPosition(), vector3::zero);
    const matrix3 before = point.getMatrix();
    EXPECT_EQ(point.getVelocity(), vector3::zero);
    const matrix3 facingX(0, 0, -1, 0, 1, 0, 1, 0, 0);
    ship->setTransform(vector3(9, 9, 9), facingX);
    ship->setVelocity(vector3(0, 0, 4));
    EXPECT_EQ(point.freshPosition(), vector3(9, 9, 9));
    ExpectNear(point.freshMatrix().GetRow(2), vector3(1, 0, 0), "heading");
    ExpectNear(point.freshVelocity(), vector3(0, 0, 4), "velocity");
    EXPECT_EQ(point.getPosition(), vector3::zero) << "the frame's cached answer is untouched";
    EXPECT_EQ(point.getMatrix().GetRow(2), before.GetRow(2));
    EXPECT_EQ(point.getVelocity(), vector3::zero);

    // A point told to answer no velocity answers none afresh either.
    DynamicPoint still = point;
    still.m_forceZeroVelocity = true;
    EXPECT_EQ(still.freshVelocity(), vector3::zero);

    NextFrame();
    EXPECT_EQ(point.getPosition(), vector3(9, 9, 9));
    ship->kill();
    for (int i = 0; i < 400 && point.m_EntID.getEntPtr() != nullptr; ++i)
        world.tick();
    ASSERT_EQ(point.m_EntID.getEntPtr(), nullptr) << "gone";
    EXPECT_EQ(point.freshPosition(), vector3(9, 9, 9)) << "the last answer";
}

// The squadron kind with a body-space offset: its frame faces from the squadron toward its
// destination, or 100 units ahead of the ship once within 30 units of it. Worked cases: a
// destination straight along +x gives the frame rows (0,0,-1), (0,1,0), (1,0,0), so the offset
// (0, 0, 10) lies 10 along +x and (10, 0, 0) 10 along -z.
TEST_F(DynamicPointTest, TheSquadronKindTravelsInItsSquadronsFrame)
{
    struct Heading : SimKit::KitCommand {
        Heading(Squadron* s, const vector3& to) : KitCommand(COMMAND_Move, s), to(to) {}
        vector3 getDestinationDtrm() const override { return to; }
        vector3 to;
    };
    struct Case {
        const char* what;
        vector3 destination;
        vector3 offset;
        vector3 position;
    };
    const Case cases[] = {
        {"toward +x, forward", vector3(1000, 0, 0), vector3(0, 0, 10), vector3(10, 0, 0)},
        {"toward +x, sideways", vector3(1000, 0, 0), vector3(10, 0, 0), vector3(0, 0, -10)},
        {"toward -z, forward", vector3(0, 0, -500), vector3(0, 0, 10), vector3(0, 0, -10)},
        // Nearer than 30: 100 ahead of the ship, whose heading is +z.
        {"arrived: ahead of the ship", vector3(0, 0, 20), vector3(0, 0, 10), vector3(0, 0, 10)},
        {"at the very spot: ahead of the ship", vector3::zero, vector3(10, 0, 0), vector3(10, 0, 0)},
    };
    Squadron* squadron = Spawn(vector3::zero);
    for (const Case& c : cases) {
        squadron->setActiveCommand(new Heading(squadron, c.destination));
        DynamicPoint point;
        point.UseSquadron(squadron);
        point.m_Offset = c.offset;
        point.invalidate();
        NextFrame();
        ExpectNear(point.getPosition(), c.position, c.what);
    }
}

// getOrientAction and getOrientSettle answer for a point on an object with an orient action.
TEST_F(DynamicPointTest, OrientActionsOfNullPoints)
{
    auto* target = SimKit::file(new NULLPoint(), vector3(5, 5, 5));
    ASSERT_NE(target, nullptr);
    target->m_orientAction = 3;
    target->m_orientSettle = 0.25f;
    DynamicPoint onTarget;
    onTarget.UseSpaceObject(target);
    EXPECT_EQ(onTarget.getOrientAction(), 3);
    EXPECT_EQ(onTarget.getOrientSettle(), 0.25f);
    Squadron* squadron = Spawn(vector3::zero);
    DynamicPoint onShip;
    onShip.UseSpaceObject(squadron->getLeadShip());
    EXPECT_EQ(onShip.getOrientAction(), -1) << "no orient action";
    EXPECT_EQ(onShip.getOrientSettle(), 0.0f);
    DynamicPoint fixed;
    fixed.UseVector(vector3::zero);
    EXPECT_EQ(fixed.getOrientAction(), -1);
}

// compare: every saved member equal, NaN never; UseVector clears the object ids.
TEST_F(DynamicPointTest, Comparison)
{
    Squadron* squadron = Spawn(vector3::zero);
    DynamicPoint a;
    a.UseSpaceObject(squadron->getLeadShip());
    a.UseVector(vector3(1, 2, 3));
    DynamicPoint b;
    b.UseVector(vector3(1, 2, 3));
    EXPECT_TRUE(a.compare(b));
    b.m_Offset = vector3(0, 0, 1);
    EXPECT_FALSE(a.compare(b));
    b.m_Offset = vector3::zero;
    b.m_orientation.m[4] = 2.0f;
    EXPECT_FALSE(a.compare(b));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int member = 0; member < 3; ++member) {
        DynamicPoint p;
        p.UseVector(vector3(1, 2, 3));
        if (member == 0)
            p.m_Position.x = nan;
        if (member == 1)
            p.m_orientation.m[0] = nan;
        if (member == 2)
            p.m_velocity.y = nan;
        EXPECT_FALSE(p.compare(p)) << "NaN in member " << member;
    }
}

}  // namespace
