// Circle strafing: a formation circles a point in steps of 15 degrees, taking the next point only
// once its controller has reached the last, each point the radius from the point circled and raised
// by the height along the axis, its ships facing the point (its body too when asked); the circle
// follows a moving point, is turned round by a new direction, and is saved with the formation. A
// circle saved by an older game (its centre object, axis and direction) goes on from the body's
// bearing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include <zlib.h>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/TestSupport.h"

namespace {

constexpr float kCos = 0.9914449f;  // cos 7.5 degrees
constexpr float kSin = 0.1305262f;

class CircleStrafeTest : public ::testing::Test {
protected:
    CircleStrafeTest() { SquadronKit::AbleType("CS_SHIP"); }
    // A squadron placed there, its formation's body with its ship.
    Squadron* Spawn(const vector3& at)
    {
        Squadron* squadron = SquadronKit::Spawn("CS_SHIP", 0, at);
        squadron->m_formation->reposition(false);
        return squadron;
    }
    static DynamicPoint On(const Squadron* squadron)
    {
        DynamicPoint point;
        point.UseSpaceObject(squadron->m_ship);
        return point;
    }
    // The flight's point relative to the point circled.
    static vector3 Offset(const Formation* formation, const Squadron* centre)
    {
        return formation->getFlightTarget()->getDynamicPoint().getPosition() - centre->m_ship->getPosition();
    }
    static void ExpectNear(const vector3& a, const vector3& b, const char* what)
    {
        EXPECT_NEAR(a.x, b.x, 0.05f) << what;
        EXPECT_NEAR(a.y, b.y, 0.05f) << what;
        EXPECT_NEAR(a.z, b.z, 0.05f) << what;
    }
    SimKit::World world{2};
};

// The turn between points is (cos 7.5, axis x sin 7.5), the sine negated for the other direction
// and the axis taken as given; a zero axis keeps only the scalar part.
TEST_F(CircleStrafeTest, TheTurnBetweenPointsIsFifteenDegreesAboutTheAxis)
{
    struct Case {
        const char* what;
        vector3 axis;
        bool reverse;
        quat turn;
    };
    const Case cases[] = {
        {"about y", vector3(0, 1, 0), false, quat(kCos, 0, kSin, 0)},
        {"the other way", vector3(0, 1, 0), true, quat(kCos, 0, -kSin, 0)},
        {"an axis of length 2, unnormalised", vector3(0, 0, 2), false, quat(kCos, 0, 0, 2 * kSin)},
        {"no axis", vector3::zero, false, quat(kCos, 0, 0, 0)},
    };
    Squadron* centre = Spawn(vector3::zero);
    Formation* formation = Spawn(vector3(1000, 0, 0))->m_formation;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        formation->circleStrafe(On(centre), 500.0f, 0.0f, c.axis, c.reverse, false);
        EXPECT_TRUE(formation->isCircleStrafing());
        // Two points on, the rotation has turned twice from the first frame.
        const quat first = formation->getCircleStrafeCurrent();
        formation->setupNewCircleStrafePoint();
        const quat second = formation->getCircleStrafeCurrent();
        const quat expected(c.turn.w * first.w - c.turn.x * first.x - c.turn.y * first.y - c.turn.z * first.z,
                            c.turn.w * first.x + c.turn.x * first.w + c.turn.y * first.z - c.turn.z * first.y,
                            c.turn.w * first.y - c.turn.x * first.z + c.turn.y * first.w + c.turn.z * first.x,
                            c.turn.w * first.z + c.turn.x * first.y - c.turn.y * first.x + c.turn.z * first.w);
        EXPECT_FLOAT_EQ(second.w, expected.w);
        EXPECT_FLOAT_EQ(second.x, expected.x);
        EXPECT_FLOAT_EQ(second.y, expected.y);
        EXPECT_FLOAT_EQ(second.z, expected.z);
    }
}

// About y from a body 1000 east of the point, the first frame heads east (side × axis) and the
// first point lies 15 degrees round: radius × (cos 15, 0, -sin 15). The height raises the point
// along the axis before it is brought back to the radius. The point follows the object; the ships
// face it, the body too when asked; the formation flies on to each point without slowing.
TEST_F(CircleStrafeTest, PointsLieTheRadiusAwayFifteenDegreesApartFacingTheCentre)
{
    const float c15 = std::cos(15.0f * 3.14159265f / 180.0f);
    const float s15 = std::sin(15.0f * 3.14159265f / 180.0f);
    struct Case {
        const char* what;
        float height;
        bool faceTarget;
        vector3 first;
    };
    const Case cases[] = {
        {"level, ships facing", 0.0f, false, vector3(500 * c15, 0, -500 * s15)},
        {"raised by one radius, body facing", 1.0f, true,
         vector3(500 * c15, 500, -500 * s15) * (1.0f / std::sqrt(2.0f))},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 10000.0f;
        Squadron* centre = Spawn(vector3(x, 0, 0));
        Formation* formation = Spawn(vector3(x + 1000, 0, 0))->m_formation;
        formation->circleStrafe(On(centre), 500.0f, c.height, vector3(0, 1, 0), false, c.faceTarget);
        const FormationTargetInfo* flight = formation->getFlightTarget();
        ASSERT_NE(flight, nullptr);
        ExpectNear(Offset(formation, centre), c.first, "the first point");
        EXPECT_EQ(flight->getPointToTargetState(),
                  c.faceTarget ? FormationTargetInfo::PTT_ShipsAndFormation : FormationTargetInfo::PTT_Ships);
        EXPECT_EQ(flight->getPointToTarget().m_EntID, centre->m_ship->getEntID());
        EXPECT_EQ(flight->getAngleToTarget(), 0.0f);
        EXPECT_FALSE(flight->getSlowDownAtGoal());
        EXPECT_TRUE(flight->getMoveInfinitelyClose());
        EXPECT_FALSE(flight->getMatchGoalHeading());
        EXPECT_FALSE(flight->getDoPathFinding());
        float radius = 0.0f;
        float height = -1.0f;
        EXPECT_TRUE(formation->queryStrafe(&radius, &height));
        EXPECT_EQ(radius, 500.0f);
        EXPECT_EQ(height, c.height);
        // The point follows the object, at that offset in world axes.
        const DynamicPoint& at = flight->getDynamicPoint();
        EXPECT_EQ(at.m_Type, DynamicPoint::SpaceObject);
        EXPECT_EQ(at.m_EntID, centre->m_ship->getEntID());
        EXPECT_FALSE(at.m_OffsetInBodySpace);
        ExpectNear(at.m_Offset, c.first, "the offset");
    }
}

// While the controller has not reached its point the formation keeps flying to it, however many
// ticks go by; once it has (the body put there), the next tick flies to the next point, 15 degrees
// further round (about y, clockwise seen from above); turned round, back again.
TEST_F(CircleStrafeTest, TheNextPointIsTakenOnlyOnceTheLastIsReached)
{
    Squadron* centre = Spawn(vector3::zero);
    Formation* formation = Spawn(vector3(1000, 0, 0))->m_formation;
    formation->circleStrafe(On(centre), 500.0f, 0.0f, vector3(0, 1, 0), false, false);
    // The first tick hands the point to the controller.
    formation->update(0.05f);
    const auto angle = [&] {
        const vector3 offset = Offset(formation, centre);
        EXPECT_NEAR(offset.length(), 500.0f, 0.05f);
        return std::atan2(-offset.z, offset.x) * 180.0f / 3.14159265f;
    };
    const float first = angle();
    for (int tick = 0; tick < 20; ++tick)
        formation->update(0.05f);
    EXPECT_NEAR(angle(), first, 1e-3f) << "not reached: the same point";
    formation->setPosition(formation->getFlightTarget()->getDynamicPoint().getPosition());
    formation->update(0.05f);
    EXPECT_NEAR(angle(), first + 15.0f, 1e-3f) << "the next point";
    const bool reverse = true;
    formation->adjustStrafe(nullptr, nullptr, vector3(0, 1, 0), &reverse);
    formation->setPosition(formation->getFlightTarget()->getDynamicPoint().getPosition());
    formation->update(0.05f);
    EXPECT_NEAR(angle(), first, 1e-3f) << "turned round";
    formation->stop();
    EXPECT_FALSE(formation->isCircleStrafing());
    EXPECT_FALSE(formation->queryStrafe(nullptr, nullptr));
}

// A save file's stream, which the game writes compressed, and the file written again from one.
std::string Unzipped(const std::string& path)
{
    std::string text;
    gzFile file = gzopen(path.c_str(), "rb");
    char block[4096];
    int got = 0;
    while (file != nullptr && (got = gzread(file, block, sizeof block)) > 0)
        text.append(block, static_cast<size_t>(got));
    if (file != nullptr)
        gzclose(file);
    return text;
}

void Zip(const std::string& path, const std::string& text)
{
    gzFile file = gzopen(path.c_str(), "wb9");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(gzwrite(file, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
    gzclose(file);
}

// The older "Formation" chunk's circle rows: where the new chunk keeps its circle (from
// "m_circleStrafing" to the version after the last point), the older one kept the centre object,
// the axis and the direction.
std::string OlderCircleRows(bool active, const EntID& centre, float radius, float height, const vector3& axis,
                            bool clockwise, bool faceTarget)
{
    std::string rows;
    auto row = [&rows](const char* name, const void* data, size_t size) {
        rows += name;
        rows += ':';
        rows.append(static_cast<const char*>(data), size);
    };
    const uint32_t id = centre.getID();
    row("m_strafeActive", &active, 1);
    row("m_strafeClockwise", &clockwise, 1);
    row("m_strafeFaceTarget", &faceTarget, 1);
    row("m_strafeCentre", &id, 4);
    row("m_strafeRadius", &radius, 4);
    row("m_strafeHeight", &height, 4);
    row("m_strafeAxis", &axis.x, 12);
    return rows;
}

// A circle saved and loaded flies on the same: the same point, turn and last point, and saving
// again gives the same bytes. A game saved before the chunk's version rose loads too: its circle
// round the centre object goes on from the body's bearing, as a circle started there would.
class CircleStrafeSaveTest : public CircleStrafeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CircleStrafeSaveTest, ACircleIsSavedAndLoaded)
{
    const bool older = GetParam();
    QvTest::TempDir dir;
    const std::string file = dir / "circle.sav";
    uint32_t centreId = 0;
    uint32_t flierId = 0;
    vector3 point;
    quat current;
    std::string bytes;
    {
        Squadron* centre = Spawn(vector3::zero);
        Squadron* flier = Spawn(vector3(1000, 0, 0));
        centreId = centre->m_id;
        flierId = flier->m_id;
        flier->m_formation->circleStrafe(On(centre), 500.0f, 0.25f, vector3(0, 1, 0), true, true);
        flier->m_formation->update(0.05f);
        point = flier->m_formation->getFlightTarget()->getDynamicPoint().getPosition();
        current = flier->m_formation->getCircleStrafeCurrent();
        bytes = SimKit::SavedUniverseBytes();
        ASSERT_TRUE(SimKit::SaveUniverseToFile(file, L"Circle"));
        if (older) {
            // Every formation's chunk in the older form: the flier's circling, the other's not.
            std::string text = Unzipped(file);
            int chunks = 0;
            for (size_t from = text.find("m_circleStrafing:"); from != std::string::npos;
                 from = text.find("m_circleStrafing:", from + 1)) {
                const bool circling = text[from + std::strlen("m_circleStrafing:")] != 0;
                const size_t version = text.find("m_chunkVersion:", from);
                ASSERT_NE(version, std::string::npos);
                const size_t to = version + std::strlen("m_chunkVersion:") + 4;
                text.replace(from, to - from,
                             circling ? OlderCircleRows(true, centre->m_ship->getEntID(), 500.0f, 0.25f,
                                                        vector3(0, 1, 0), true, true)
                                      : OlderCircleRows(false, EntID(), 0.0f, 0.0f, vector3(0, 1, 0), false, false));
                ++chunks;
            }
            ASSERT_EQ(chunks, 2);
            Zip(file, text);
        }
    }
    SimKit::World loaded(2);
    Universe::Shutdown();
    {
        SaveGameData load(file.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        ASSERT_TRUE(load.restoreIDMap() && Universe::Restore(&load) && load.loadObjectDatabase());
    }
    Squadron* centre = universe->findSquadron(centreId);
    Squadron* flier = universe->findSquadron(flierId);
    ASSERT_NE(centre, nullptr);
    ASSERT_NE(flier, nullptr);
    Formation* formation = flier->m_formation;
    EXPECT_TRUE(formation->isCircleStrafing());
    float radius = 0.0f;
    float height = 0.0f;
    EXPECT_TRUE(formation->queryStrafe(&radius, &height));
    EXPECT_EQ(radius, 500.0f);
    EXPECT_EQ(height, 0.25f);
    EXPECT_EQ(formation->getFlightTarget()->getDynamicPoint().getPosition(), point) << "the point flown";
    if (!older) {
        EXPECT_EQ(formation->getCircleStrafeCurrent(), current);
        EXPECT_TRUE(bytes == SimKit::SavedUniverseBytes()) << "the second save differs";
        return;
    }
    // The older circle goes on from the body's bearing: as one started where the body is.
    const vector3 body = formation->getPosition();
    Squadron* fresh = Spawn(body + vector3(0, 3000, 0));
    fresh->m_formation->setPosition(body);
    fresh->m_formation->circleStrafe(On(centre), 500.0f, 0.25f, vector3(0, 1, 0), true, true);
    formation->setPosition(point);
    formation->update(0.05f);
    ASSERT_TRUE(formation->isCircleStrafing());
    ExpectNear(Offset(formation, centre), Offset(fresh->m_formation, centre), "the next point");
}

INSTANTIATE_TEST_SUITE_P(ThisVersionAndAnOlderOne, CircleStrafeSaveTest, ::testing::Bool());

}  // namespace
