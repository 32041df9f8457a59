// Focal points and the focus history: the bounded list, stepping forward and back at both ends,
// and what a focal point makes of its objects (hyperspace, mirroring, unlocking).
#include <gtest/gtest.h>

#include <vector>

#include "Source/Engine/CameraList.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "tests/Source/Engine/CameraGameKit.h"

using namespace CameraKit;

namespace {

class CameraHistory : public CameraGame {
protected:
    CameraHistory()
    {
        for (int i = 0; i < 4; ++i)
            ships.push_back(ship(0, vector3(1000.0f * static_cast<float>(i), 0.0f, 0.0f)));
    }
    Selection Only(int i)
    {
        Selection s;
        s.push_back(ships[static_cast<size_t>(i)]);
        return s;
    }
    // The index of the ship each entry follows, -1 for a point entry, oldest first.
    static std::vector<int> Layout(const CameraList& list, const std::vector<KitShip*>& ships)
    {
        std::vector<int> out;
        for (const FocalPoint* point : list.entries()) {
            int which = -1;
            for (size_t i = 0; i < ships.size(); ++i)
                if (point->m_selection.has(ships[i]))
                    which = static_cast<int>(i);
            out.push_back(which);
        }
        return out;
    }
    static int CurrentIndex(const CameraList& list)
    {
        int i = 0;
        for (const FocalPoint* point : list.entries()) {
            if (point == list.getCurrent())
                return i;
            ++i;
        }
        return -1;
    }
    std::vector<KitShip*> ships;
};

}  // namespace

TEST_F(CameraHistory, TheHistoryKeepsItsLastTwentyEntries)
{
    CameraList list(20);
    for (int i = 0; i < 21; ++i)
        list.append(vector3(static_cast<float>(i), 0.0f, 0.0f));
    EXPECT_EQ(list.count(), 20u);
    EXPECT_EQ(list.entries().front()->m_point.x, 1.0f) << "the oldest went";
    EXPECT_EQ(list.getCurrent()->m_point.x, 20.0f);

    // A capacity of one: the new entry replaces the current one.
    CameraList one(1);
    one.append(Only(0));
    FocalPoint* second = one.append(Only(1));
    EXPECT_EQ(one.count(), 1u);
    EXPECT_EQ(one.getCurrent(), second);
}

TEST_F(CameraHistory, AppendingAfterSteppingBackDropsTheEntriesAfterTheCurrent)
{
    CameraList list(20);
    list.append(Only(0));
    list.append(Only(1));
    list.append(Only(2));
    list.previous(false);
    list.previous(false);
    EXPECT_EQ(CurrentIndex(list), 0);
    list.append(Only(3));
    EXPECT_EQ(Layout(list, ships), (std::vector<int>{0, 3}));
    EXPECT_EQ(CurrentIndex(list), 1);

    // An equal selection adds nothing and answers the current entry.
    FocalPoint* current = list.getCurrent();
    EXPECT_EQ(list.append(Only(3)), current);
    EXPECT_EQ(list.count(), 2u);
    // A point is always appended.
    list.append(vector3::zero);
    list.append(vector3::zero);
    EXPECT_EQ(list.count(), 4u);
}

// Stepping at both ends, with point entries (never legal) on the way.
TEST_F(CameraHistory, StepsWrapAtBothEndsAndDropPointEntriesOnTheWay)
{
    struct Step {
        const char* name;
        bool forward;
        std::vector<int> layout;
        int current;
    };
    // Start: [ship 0, point, ship 1, point, ship 2], current ship 2 (the last).
    CameraList list(20);
    list.append(Only(0));
    list.append(vector3(1.0f, 0.0f, 0.0f));
    list.append(Only(1));
    list.append(vector3(2.0f, 0.0f, 0.0f));
    list.append(Only(2));
    const Step steps[] = {
        {"forward from the last wraps to the first", true, {0, -1, 1, -1, 2}, 0},
        {"forward drops the point on the way", true, {0, 1, -1, 2}, 1},
        {"back from the second", false, {0, 1, -1, 2}, 0},
        {"back from the first wraps to the last", false, {0, 1, -1, 2}, 3},
        {"back over the point", false, {0, 1, 2}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.forward)
            list.next(true);
        else
            list.previous(true);
        EXPECT_EQ(Layout(list, ships), step.layout);
        EXPECT_EQ(CurrentIndex(list), step.current);
    }

    // Orientation carries over with preserveOrientation only.
    list.getCurrent()->m_params.orbit = 33.0f;
    list.getCurrent()->m_params.declination = -12.0f;
    list.next(true);
    EXPECT_EQ(list.getCurrent()->m_params.orbit, 33.0f);
    EXPECT_EQ(list.getCurrent()->m_params.declination, -12.0f);
    list.getCurrent()->m_params.orbit = 5.0f;
    list.next(false);
    EXPECT_NE(list.getCurrent()->m_params.orbit, 5.0f);
}

TEST_F(CameraHistory, BackFromTheFirstOverPointEntriesTurnsTowardTheEnd)
{
    // [point, point, ship 1], current ship 1: back deletes both points; once the first is gone
    // the walk turns toward the end and lands on ship 1 again.
    CameraList list(20);
    list.append(vector3(1.0f, 0.0f, 0.0f));
    list.append(vector3(2.0f, 0.0f, 0.0f));
    list.append(Only(1));
    list.previous(false);
    EXPECT_EQ(Layout(list, ships), (std::vector<int>{1}));
    EXPECT_EQ(CurrentIndex(list), 0);

    // [point, enemy ship, point]: a ship that is neither the player's nor drawn is not legal
    // either; every entry goes, and nothing is current.
    CameraList gone(20);
    KitShip* enemy = ship(1, vector3(0.0f, 0.0f, 0.0f));
    Selection s;
    s.push_back(enemy);
    gone.append(vector3(1.0f, 0.0f, 0.0f));
    gone.append(s);
    gone.append(vector3(2.0f, 0.0f, 0.0f));
    gone.previous(false);
    EXPECT_EQ(gone.count(), 0u);
    EXPECT_EQ(gone.getCurrent(), nullptr);
    gone.next(false);
    EXPECT_EQ(gone.getCurrent(), nullptr);
}

TEST_F(CameraHistory, AMatchingAppendKeepsTheOrientationAndTheLargerDistance)
{
    CameraList list(20);
    OrbitParameters params;
    params.orbit = 45.0f;
    params.declination = 20.0f;
    params.distance = 10.0f;
    params.held = true;
    // One ship of radius 13 framed at 26 (field of view 60): the framing wins over 10.
    FocalPoint* point = list.appendMatchingCamera(Only(0), params, vector3::zero);
    EXPECT_EQ(point->m_params.orbit, 45.0f);
    EXPECT_EQ(point->m_params.declination, 20.0f);
    EXPECT_NEAR(point->m_params.distance, 26.0f, 1e-3f);
    EXPECT_FALSE(point->m_params.held);
    params.distance = 3000.0f;
    point = list.appendMatchingCamera(vector3(5.0f, 0.0f, 0.0f), params, vector3::zero);
    EXPECT_EQ(point->m_params.distance, 3000.0f) << "a point frames nothing";
}

TEST_F(CameraHistory, AFocalPointOnShipsInHyperspaceKeepsItsTargetAndFramesNothing)
{
    Selection both;
    both.push_back(ships[0]);
    both.push_back(ships[1]);
    FocalPoint point(both);
    float framing = -1.0f;
    EXPECT_EQ(point.update(&framing), 2);
    EXPECT_NEAR(point.m_params.target.x, 500.0f, 1e-3f);
    EXPECT_NEAR(framing, 2.0f * (500.0f + 13.0f), 1e-2f);
    ships[0]->setInHyperspace(true);
    ships[1]->setInHyperspace(true);
    framing = -1.0f;
    EXPECT_EQ(point.update(&framing), 0);
    EXPECT_EQ(framing, -1.0f);
    EXPECT_NEAR(point.m_params.target.x, 500.0f, 1e-3f);
    EXPECT_TRUE(point.m_selection.empty());
}

// With one ship and mirroring on, the orbit turns with the ship's heading; a jump across +-pi of
// more than 180 degrees is reduced by 360.
TEST_F(CameraHistory, MirroringTurnsTheOrbitWithTheHeading)
{
    struct Turn {
        float headingDegrees;
        float expectedOrbit;
    };
    // The heading atan2(-M[6], M[8]) of a yaw about y is the yaw or its negation, by the matrix
    // convention; the first turn tells which, and the later turns are given as headings.
    camAction_EnableMirroring(1);
    ASSERT_TRUE(FocalPoint::m_mirrorActive);
    FocalPoint point(Only(0));
    point.update(nullptr);
    EXPECT_EQ(point.m_mirrorState, 1);
    EXPECT_EQ(point.m_params.orbit, 0.0f) << "no turn on the first frame";
    matrix3 yaw;
    yaw.MakeRotateY(10.0f * 0.017453292f);
    ships[0]->setCoordSys(yaw);
    point.update(nullptr);
    const float first = point.m_params.orbit;
    EXPECT_NEAR(std::fabs(first), 10.0f, 1e-3f);
    const float sign = first > 0.0f ? 1.0f : -1.0f;
    // Heading 10 -> -179 turns by -189 (kept: only jumps above 180 are reduced), orbit -179;
    // -179 -> 179 jumps by 358, reduced to -2: orbit -181.
    const Turn turns[] = {{-179.0f, -179.0f}, {179.0f, -181.0f}};
    for (const Turn& turn : turns) {
        yaw.MakeRotateY(sign * turn.headingDegrees * 0.017453292f);
        ships[0]->setCoordSys(yaw);
        point.update(nullptr);
        EXPECT_NEAR(point.m_params.orbit, turn.expectedOrbit, 1e-2f) << turn.headingDegrees;
    }
    camAction_EnableMirroring(-1);
    EXPECT_FALSE(FocalPoint::m_mirrorActive);
    point.update(nullptr);
    EXPECT_EQ(point.m_mirrorState, 0);
}

TEST_F(CameraHistory, AnUnlockedGroupDropsMembersThatMoveAloneAndFollowsAGroupThatMoves)
{
    Selection group;
    for (int i = 0; i < 3; ++i)
        group.push_back(ships[static_cast<size_t>(i)]);
    FocalPoint point(group);
    point.update(nullptr);
    point.unlock();
    EXPECT_TRUE(point.m_unlocked);
    EXPECT_EQ(point.m_point, point.m_params.target);

    // A ship moves when its body has stepped with a velocity.
    const auto move = [](KitShip* ship, const vector3& velocity) {
        ship->setVelocity(velocity);
        ship->getRigidBody()->simulateTimeStep(0.05f);
    };
    move(ships[1], vector3(5.0f, 0.0f, 0.0f));
    point.update(nullptr);
    EXPECT_EQ(point.m_selection.count(), 2u);
    EXPECT_FALSE(point.m_selection.has(ships[1]));
    EXPECT_TRUE(point.m_unlocked);

    move(ships[0], vector3(5.0f, 0.0f, 0.0f));
    move(ships[2], vector3(0.0f, 0.0f, 5.0f));
    point.update(nullptr);
    EXPECT_EQ(point.m_selection.count(), 2u) << "all move: the group is followed";
    EXPECT_FALSE(point.m_unlocked);

    FocalPoint plain(vector3(1.0f, 2.0f, 3.0f));
    plain.unlock();
    EXPECT_FALSE(plain.m_unlocked);
    EXPECT_EQ(plain.update(nullptr), 0);
    EXPECT_EQ(plain.m_params.target, vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(CameraHistory, TheCentreOfANewObjectIsItsBoundingSphereUntilItIsInterpolated)
{
    KitShip* fresh = ship(0, vector3(10.0f, 20.0f, 30.0f), vector3(100.0f, 0.0f, 0.0f));
    EXPECT_TRUE(fresh->getInterpolData().isBrandNew());
    EXPECT_EQ(ccEntCentre(fresh), fresh->GetAOESphere().Center);
    tickAndDraw();
    EXPECT_FALSE(fresh->getInterpolData().isBrandNew());
    EXPECT_EQ(ccEntCentre(fresh), fresh->getInterpolatedGeometricCenter());
}
