// Formation flight targets: the defaults, the comparison field by field (NaN never equal), each kind
// worked by hand on a moving, turning ship and on objects that are not ships, and the saved chunk
// of thirteen fields read back and written again to the same bytes.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitSave.h"

namespace {

// gtest builds a new fixture for each test, so every test gets its own World and no ship or rock
// carries over.
class FlightTargetTest : public ::testing::Test {
protected:
    // A ship moving along +x at 3 and turning about +y at 1 radian a second, facing +z.
    Ship* MovingShip()
    {
        // The ship stands away from the origin, so a turn wrongly measured from there would show:
        // (0, 1, 0) × (100, 0, 0) adds (0, 0, -100) to the velocity.
        SimKit::KitShip* ship = SimKit::spawnShip(0, vector3(100, 0, 0), vector3(3, 0, 0));
        ship->setAngularVelocity(vector3(0, 1, 0));
        return ship;
    }

    SimKit::World world{2};
};

// Compares by component with an absolute tolerance; around 13 that is about ten float steps. A NaN
// component fails, and a miss does not stop the test, so all three components are reported.
void ExpectVector(const vector3& got, const vector3& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

TEST_F(FlightTargetTest, ADefaultTargetPlansBrakesAndKeepsTheTurnLimitsWithoutSpeedLimits)
{
    const FormationTargetInfo target;
    EXPECT_TRUE(target.getDoPathFinding());
    EXPECT_TRUE(target.getSlowDownAtGoal());
    EXPECT_TRUE(target.getEnforceMaxAngles());
    EXPECT_EQ(target.getMinVelocity(), 0.0f);
    // Zero is the "no limit" value here, not a ban on moving.
    EXPECT_EQ(target.getMaxVelocity(), 0.0f);
    EXPECT_FALSE(target.getMoveInfinitelyClose());
    EXPECT_EQ(target.getForceBehaviour(), FormationTargetInfo::FB_None);
    EXPECT_EQ(target.getPointToTargetState(), FormationTargetInfo::PTT_None);
    EXPECT_EQ(target.getAngleToTarget(), 0.0f);
    EXPECT_FALSE(target.getMatchGoalHeading());
    EXPECT_FALSE(target.getDisableFlightManeuvers());
    // The std::string makes this a comparison of text; between two char pointers EXPECT_EQ would
    // compare addresses.
    EXPECT_EQ(target.saveToken(), std::string("FormationTargetInfo"));
    EXPECT_TRUE(target.isDeterministic());
}

TEST_F(FlightTargetTest, EveryFieldTakesPartInTheComparison)
{
    // The last two rows capture this point by reference, so it must outlive the table.
    DynamicPoint elsewhere;
    elsewhere.UseVector(vector3(1, 2, 3));
    // One row for each of the thirteen saved fields. Each setter must move its field off the value
    // it has in `base`, which is why the flags that default to true are set to false. A new field
    // needs a row here, or leaving it out of compare() goes unnoticed.
    const std::pair<const char*, std::function<void(FormationTargetInfo&)>> changes[] = {
        {"min velocity", [](FormationTargetInfo& t) { t.setMinVelocity(1.0f); }},
        {"max velocity", [](FormationTargetInfo& t) { t.setMaxVelocity(1.0f); }},
        {"slow down", [](FormationTargetInfo& t) { t.setSlowDownAtGoal(false); }},
        {"infinitely close", [](FormationTargetInfo& t) { t.setMoveInfinitelyClose(true); }},
        {"max angles", [](FormationTargetInfo& t) { t.setEnforceMaxAngles(false); }},
        {"behaviour", [](FormationTargetInfo& t) { t.setForceBehaviour(FormationTargetInfo::FB_Far); }},
        {"point state", [](FormationTargetInfo& t) { t.setPointToTargetState(FormationTargetInfo::PTT_Ships); }},
        {"angle", [](FormationTargetInfo& t) { t.setAngleToTarget(0.5f); }},
        {"match heading", [](FormationTargetInfo& t) { t.setMatchGoalHeading(true); }},
        {"path finding", [](FormationTargetInfo& t) { t.setDoPathFinding(false); }},
        {"manoeuvres", [](FormationTargetInfo& t) { t.setDisableFlightManeuvers(true); }},
        {"position", [&elsewhere](FormationTargetInfo& t) { t.setDynamicPoint(elsewhere); }},
        {"point to target", [&elsewhere](FormationTargetInfo& t) { t.setPointToTarget(elsewhere); }},
    };
    // Only the FormationTargetInfo part of the helper is kept; its point (5, 5, 5) differs from
    // `elsewhere`, so the position row is a real change.
    const FormationTargetInfo base = FlyToPoint(vector3(5, 5, 5));
    for (const auto& change : changes) {
        // A fresh copy each round. If changes piled up, the second row would already differ
        // through the first and would prove nothing about its own field.
        FormationTargetInfo changed = base;
        // Equality before the change pins the later mismatch on this one setter.
        EXPECT_TRUE(changed.compare(base)) << "a copy: " << change.first;
        change.second(changed);
        EXPECT_FALSE(changed.compare(base)) << change.first;
        // Asked from both sides, since a comparison written as a member need not be symmetric.
        EXPECT_FALSE(base.compare(changed)) << change.first;
    }
    FormationTargetInfo nan = base;
    nan.setMaxVelocity(std::numeric_limits<float>::quiet_NaN());
    const FormationTargetInfo copy = nan;
    EXPECT_FALSE(copy.compare(nan)) << "NaN never equal";
    // Even an object compared with itself is unequal, so compare() must not take a shortcut on
    // equal addresses.
    EXPECT_FALSE(nan.compare(nan));
}

TEST_F(FlightTargetTest, ObjectKindsTakeTheVelocityOfTheirBodyPointOnShipsOnly)
{
    Ship* ship = MovingShip();
    Ent* rock = SimKit::spawnOfType(EntType::Asteroid, vector3(0, 0, 500));
    // The rock moves at 7 along +y, so the zero velocities expected for it below mean its motion
    // is left out, not that it has none.
    if (auto* body = dynamic_cast<EntRigidBody*>(rock))
        body->setVelocity(vector3(0, 7, 0));
    // The ship's body point (0, 0, 10) lies 10 along +z; turning at 1 about +y it moves at
    // ω × r = (0, 1, 0) × (0, 0, 10) = (10, 0, 0), plus the ship's own (3, 0, 0).
    struct Case {
        const char* what;
        FormationTargetInfo target;
        vector3 velocity;
        bool matchHeading;
        bool infinitelyClose;
        FormationTargetInfo::ForceBehaviour behaviour;
    };
    // Without an offset r is zero and only the ship's own 3 remains; with (0, 0, 10) the turn adds
    // 10, giving 13. Passing `true` matches the heading and moves infinitely close, while passing
    // heading and up vectors matches the heading only. Flying at a ship and intercepting store no
    // velocity, although the ship moves.
    const Case cases[] = {
        {"ship", FlyToSpaceObject(ship), vector3(3, 0, 0), false, false, FormationTargetInfo::FB_None},
        {"ship at offset", FlyToSpaceObject(ship, vector3(0, 0, 10)), vector3(13, 0, 0), false, false,
         FormationTargetInfo::FB_None},
        {"ship, heading matched", FlyToSpaceObject(ship, vector3(0, 0, 10), true), vector3(13, 0, 0), true, true,
         FormationTargetInfo::FB_None},
        {"ship, heading given", FlyToSpaceObject(ship, vector3(0, 0, 10), vector3(1, 0, 0), vector3(0, 0, 1)),
         vector3(13, 0, 0), true, false, FormationTargetInfo::FB_None},
        {"rock", FlyToSpaceObject(rock), vector3::zero, false, false, FormationTargetInfo::FB_None},
        {"rock at offset", FlyToSpaceObject(rock, vector3(0, 0, 10)), vector3::zero, false, false,
         FormationTargetInfo::FB_None},
        {"at ship", FlyAtSpaceObject(ship, vector3(0, 0, 10)), vector3::zero, false, true, FormationTargetInfo::FB_Far},
        {"squadron", FlyToSquadron(ship->getSquadron(), vector3(0, 0, 10)), vector3(13, 0, 0), true, true,
         FormationTargetInfo::FB_None},
        {"intercept", IntersectTarget(ship, rock), vector3::zero, false, true, FormationTargetInfo::FB_Far},
    };
    for (const Case& c : cases) {
        const DynamicPoint& point = c.target.getDynamicPoint();
        ExpectVector(point.m_velocity, c.velocity, c.what);
        EXPECT_EQ(c.target.getMatchGoalHeading(), c.matchHeading) << c.what;
        EXPECT_EQ(c.target.getMoveInfinitelyClose(), c.infinitelyClose) << c.what;
        EXPECT_EQ(c.target.getForceBehaviour(), c.behaviour) << c.what;
        EXPECT_TRUE(c.target.getDoPathFinding()) << c.what;
    }
    // Heading and up land in rows 2 and 1 of the orientation, in that order; swapping the
    // arguments would swap the rows.
    const FlyToSpaceObject given(ship, vector3(0, 0, 10), vector3(1, 0, 0), vector3(0, 0, 1));
    ExpectVector(given.getDynamicPoint().m_orientation.GetRow(2), vector3(1, 0, 0), "heading row");
    ExpectVector(given.getDynamicPoint().m_orientation.GetRow(1), vector3(0, 0, 1), "up row");
    EXPECT_TRUE(given.getDynamicPoint().m_OffsetInBodySpace);
    EXPECT_EQ(given.getDynamicPoint().m_Type, DynamicPoint::SpaceObject);
    // No heading is passed, yet the rows come out as +z and +y, which is also how the ship faces.
    const FlyToSquadron squadron(ship->getSquadron(), vector3(0, 0, 10));
    EXPECT_EQ(squadron.getDynamicPoint().m_Type, DynamicPoint::SquadronPoint);
    ExpectVector(squadron.getDynamicPoint().m_orientation.GetRow(2), vector3(0, 0, 1), "squadron heading row");
    ExpectVector(squadron.getDynamicPoint().m_orientation.GetRow(1), vector3(0, 1, 0), "squadron up row");
    EXPECT_EQ(IntersectTarget(ship, rock).getDynamicPoint().m_Type, DynamicPoint::Intercept);
    const FlyToPoint point(vector3(1, 2, 3));
    EXPECT_EQ(point.getDynamicPoint().m_Type, DynamicPoint::Fixed);
    ExpectVector(point.getDynamicPoint().m_Position, vector3(1, 2, 3), "fixed point");
}

TEST_F(FlightTargetTest, RotateToDirectionBuildsItsOrientationFromTheHeading)
{
    struct Case {
        vector3 heading;
        vector3 side;
        vector3 up;
    };
    // Worked by hand: side = heading × (0, 1, 0) normalised, up = side × heading normalised, each
    // (0, 0, 1) when zero; the heading row stays as given.
    const Case cases[] = {
        {vector3(0, 1, 0), vector3(0, 0, 1), vector3(-1, 0, 0)},
        {vector3(0, 0, 2), vector3(-1, 0, 0), vector3(0, 1, 0)},
        {vector3(3, 0, 0), vector3(0, 0, 1), vector3(0, 1, 0)},
        {vector3(0, 0, 0), vector3(0, 0, 1), vector3(0, 0, 1)},
    };
    // For (3, 0, 0): side = (3, 0, 0) × (0, 1, 0) = (0, 0, 3), normalised (0, 0, 1); up = (0, 0,
    // 1) × (3, 0, 0) = (0, 3, 0), normalised (0, 1, 0). A heading along +y makes the first product
    // zero, so side falls back to (0, 0, 1) and up becomes (-1, 0, 0).
    for (const Case& c : cases) {
        const RotateToDirection target(c.heading, vector3(4, 5, 6));
        const matrix3& m = target.getDynamicPoint().m_orientation;
        const std::string what = std::to_string(c.heading.x) + "," + std::to_string(c.heading.y) + "," +
                                 std::to_string(c.heading.z);
        ExpectVector(m.GetRow(0), c.side, "side " + what);
        ExpectVector(m.GetRow(1), c.up, "up " + what);
        // The length survives too: (0, 0, 2) stays 2 long, so the matrix is a pure rotation only
        // for unit headings.
        ExpectVector(m.GetRow(2), c.heading, "heading " + what);
        EXPECT_TRUE(target.getMatchGoalHeading());
        ExpectVector(target.getDynamicPoint().m_Position, vector3(4, 5, 6), "position");
    }
}

TEST_F(FlightTargetTest, TheChunkOfThirteenFieldsReadsBackAndWritesTheSameBytes)
{
    Ship* ship = MovingShip();
    // The `true` turns on heading matching and infinite closeness; the setters below move the
    // other fields off their defaults. A field that restore() skipped would keep its default in
    // `back` and fail the comparison.
    FormationTargetInfo target = FlyToSpaceObject(ship, vector3(0, 0, 10), true);
    target.setMinVelocity(2.5f);
    target.setMaxVelocity(80.0f);
    target.setSlowDownAtGoal(false);
    target.setEnforceMaxAngles(false);
    target.setForceBehaviour(FormationTargetInfo::FB_Close);
    target.setPointToTargetState(FormationTargetInfo::PTT_ShipsAndFormation);
    DynamicPoint facing;
    facing.UseVector(vector3(9, 8, 7));
    target.setPointToTarget(facing);
    // 0.75, like 2.5 and 80, is exact in binary, so the exact comparison after loading is fair.
    target.setAngleToTarget(0.75f);
    target.setDoPathFinding(false);
    target.setDisableFlightManeuvers(true);

    for (SaveType type : {SaveType_Full, SaveType_Deterministic}) {
        SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
        ASSERT_TRUE(target.save(&data, type));
        const std::string first = SimKit::bytesOf(data);
        // Two empty strings would be equal, so without this a save that wrote nothing could pass
        // the byte check.
        ASSERT_FALSE(first.empty());
        // Writing leaves the cursor at the end; restore() has to start from the first byte.
        data.getStream()->setCursorPos(0);
        FormationTargetInfo back;
        ASSERT_TRUE(back.restore(&data));
        EXPECT_TRUE(back.compare(target)) << type;
        // compare() answers only yes or no; these two name the field that went wrong.
        EXPECT_EQ(back.getAngleToTarget(), 0.75f);
        EXPECT_EQ(back.getForceBehaviour(), FormationTargetInfo::FB_Close);
        SaveGameData again(nullptr, SM_Write, SST_Memory, SSWM_Binary);
        ASSERT_TRUE(back.save(&again, type));
        // Stricter than compare(): 0.0 and -0.0 are equal as floats but differ in their bytes.
        EXPECT_EQ(SimKit::bytesOf(again), first) << type;
    }
}

}  // namespace
