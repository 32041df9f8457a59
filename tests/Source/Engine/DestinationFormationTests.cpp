// Group destinations: stations laid out in walls of rows (worked tables), the frames of path legs,
// the clustering of squadrons into overlapping spheres (a worked table), and the commands the
// resolver gives: one squadron on the point, strike-group members on their centre's station,
// offsets from a target object, temporary-waypoint legs that turn the block with the path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/AutoFormation/DestinationFormation.h"
#include "Source/Engine/AutoFormation/GroupifySquadrons.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/MoveToEntCommand.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointMoveCommand.h"
#include "Source/Mathlib/matrix3.h"
#include "tests/Source/Engine/SquadronTestKit.h"

namespace {

using DestinationFormation::StationInfo;

std::string Point(const vector3& v)
{
    char text[96];
    // (Adding 0 turns -0 into 0.)
    std::snprintf(text, sizeof text, "%g %g %g", v.x + 0.0f, v.y + 0.0f, v.z + 0.0f);
    return text;
}

class DestinationFormationTest : public ::testing::Test {
protected:
    DestinationFormationTest()
    {
        // The worked tables assume the default paddings of 200.
        if (ITweak* tweak = ITweak::i()) {
            tweak->AutoFormationInfo.paddingX = 200.0f;
            tweak->AutoFormationInfo.paddingY = 200.0f;
            tweak->AutoFormationInfo.paddingZ = 200.0f;
        }
        SquadronKit::AbleType("MOVER");
    }
    // A station of the family at `at` whose box reaches 20 across, 10 up and 40 fore and aft:
    // wall terms width 60, height 25, depths 40 and 40.
    static StationInfo Station(int32_t family, const vector3& at)
    {
        StationInfo s;
        s.family = family;
        s.position = at;
        s.extentsMin = vector3(-20, -10, -40);
        s.extentsMax = vector3(20, 10, 40);
        return s;
    }
    static std::vector<std::string> Stations(const std::vector<StationInfo>& stations)
    {
        std::vector<std::string> out;
        for (const StationInfo& s : stations)
            out.push_back(Point(s.station));
        return out;
    }
    Squadron* Spawn(const vector3& at, int32_t player = 0) { return SquadronKit::Spawn("MOVER", player, at); }
    SimKit::World world{3};
};

// Worked by hand: column spacing 60 + 200, row spacing 25 + 200; one wall's depth sum is
// 40 + 40 + 12.5 + 200 = 292.5, so centring moves it back by (292.5 - 200) / 2 = 46.25 and
// putting it behind by 92.5.
TEST_F(DestinationFormationTest, SmallBlocks)
{
    const vector3 z(0, 0, 1);
    const vector3 up(0, 1, 0);
    struct Case {
        const char* what;
        std::vector<StationInfo> stations;
        vector3 destination;
        vector3 heading;
        DestinationFormation::Spacing spacing;
        std::vector<std::string> expected;
    };
    std::vector<StationInfo> six;
    for (int i = 0; i < 6; ++i)
        six.push_back(Station(-1, vector3(500.0f - 100.0f * i, 0, 0)));
    std::vector<StationInfo> sixteen(16, Station(-1, vector3::zero));
    const Case cases[] = {
        {"six: a row of 5 by their places across the heading, one centred above", six, vector3::zero, z,
         DestinationFormation::Spacing_Centre,
         {"520 -112.5 -6.25", "260 -112.5 -6.25", "0 -112.5 -6.25", "-260 -112.5 -6.25", "-520 -112.5 -6.25",
          "0 112.5 -6.25"}},
        {"six behind the point", six, vector3(0, 0, 1000), z, DestinationFormation::Spacing_Behind,
         {"520 -112.5 947.5", "260 -112.5 947.5", "0 -112.5 947.5", "-260 -112.5 947.5", "-520 -112.5 947.5",
          "0 112.5 947.5"}},
        {"six as spaced", six, vector3::zero, z, DestinationFormation::Spacing_None,
         {"520 -112.5 40", "260 -112.5 40", "0 -112.5 40", "-260 -112.5 40", "-520 -112.5 40", "0 112.5 40"}},
        {"two heading along x keep their sides", {Station(-1, vector3(0, 0, 100)), Station(-1, vector3(0, 0, -100))},
         vector3(1000, 0, 0), vector3(1, 0, 0), DestinationFormation::Spacing_Centre,
         {"993.75 0 130", "993.75 0 -130"}},
    };
    for (const Case& c : cases) {
        std::vector<StationInfo> stations = c.stations;
        DestinationFormation::Generate(stations, c.destination, c.heading, up, c.spacing);
        EXPECT_EQ(Stations(stations), c.expected) << c.what;
    }

    // Sixteen: a wall of 3 rows of 5 and a second wall of one, 292.5 further along the heading;
    // equal places keep the list order left to right.
    std::vector<std::string> wall;
    for (const char* height : {"-225", "0", "225"}) {
        for (const char* x : {"-520", "-260", "0", "260", "520"})
            wall.push_back(std::string(x) + " " + height + " -152.5");
    }
    wall.push_back("0 0 140");
    DestinationFormation::Generate(sixteen, vector3::zero, z, up, DestinationFormation::Spacing_Centre);
    EXPECT_EQ(Stations(sixteen), wall);
    DestinationFormation::Generate(sixteen, vector3::zero, z, up, DestinationFormation::Spacing_Behind);
    EXPECT_EQ(Point(sixteen[0].station), "-520 -225 -345");
    EXPECT_EQ(Point(sixteen[15].station), "0 0 -52.5") << "its front half its height term behind the point";
}

// A family of higher priority lies further back along the heading, whatever the list order.
TEST_F(DestinationFormationTest, HigherPrioritiesFurtherBack)
{
    FamilyList& families = FamilyListMgr::instance()->getList(FamilyListMgr::AutoFormation);
    families.AddFamily("DF_LOW").numParam = 1;
    families.AddFamily("DF_HIGH").numParam = 10;
    const int32_t low = families.GetFamilyIndex("DF_LOW", false, true);
    const int32_t high = families.GetFamilyIndex("DF_HIGH", false, true);
    std::vector<StationInfo> stations = {Station(low, vector3::zero), Station(high, vector3::zero)};
    DestinationFormation::Generate(stations, vector3::zero, vector3(0, 0, 1), vector3(0, 1, 0),
                                   DestinationFormation::Spacing_Centre);
    EXPECT_EQ(Stations(stations), (std::vector<std::string>{"0 0 140", "0 0 -152.5"}));
}

// Leg frames: rows right, up, forward; a zero leg faces (0, 0, 1); a vertical leg takes right
// (0, 0, 1).
TEST_F(DestinationFormationTest, LegFrames)
{
    struct Case {
        vector3 from, to;
        const char* right;
        const char* up;
        const char* forward;
    };
    const Case cases[] = {
        {vector3(0, 0, 0), vector3(0, 0, 10), "1 0 0", "0 1 0", "0 0 1"},
        {vector3(5, 0, 0), vector3(-5, 0, 0), "0 0 1", "0 1 0", "-1 0 0"},
        {vector3(1, 2, 3), vector3(1, 2, 3), "1 0 0", "0 1 0", "0 0 1"},
        {vector3(0, 0, 0), vector3(0, 5, 0), "0 0 1", "1 0 0", "0 1 0"},
    };
    for (const Case& c : cases) {
        matrix3 frame;
        DestinationFormation::getCoordSys(c.from, c.to, frame);
        EXPECT_EQ(Point(frame.GetRow(0)), c.right);
        EXPECT_EQ(Point(frame.GetRow(1)), c.up);
        EXPECT_EQ(Point(frame.GetRow(2)), c.forward);
    }
}

// Worked by hand: A and B overlap, B and C overlap (A's sweep stops before C, B's reaches it), so
// the three chain into A's cluster; E is as near as A but clear of it; D is alone and far.
TEST_F(DestinationFormationTest, ClusteringChainsOverlappingSpheres)
{
    const auto blob = [](float x, float z) {
        GroupifySquadrons::Blob b;
        b.position = vector3(x, 0, z);
        b.radius = 50.0f;
        return b;
    };
    // D, C, A, B, E.
    std::vector<GroupifySquadrons::Blob> blobs = {blob(0, 1000), blob(260, 0), blob(100, 0), blob(180, 0), blob(-100, 0)};
    std::vector<std::vector<size_t>> groups;
    GroupifySquadrons::GenerateGroups(vector3::zero, blobs, groups);
    EXPECT_EQ(groups, (std::vector<std::vector<size_t>>{{2, 3, 1}, {4}, {}, {}, {0}}));
    EXPECT_EQ(blobs[2].nearDistance, 50.0f);
    EXPECT_EQ(blobs[0].nearDistance, 950.0f);

    // Squadrons: those without a lead ship are left out; two far apart make two clusters.
    Squadron* near = Spawn(vector3(100, 0, 0));
    Squadron* far = Spawn(vector3(0, 0, 50000));
    for (Squadron* s : {near, far})
        s->m_formation->setPositionAndOrientation(s->getPositionDtrm(), matrix3::ident);
    SquadronList list;
    list.push_back(far);
    list.push_back(near);
    std::vector<std::vector<Squadron*>> out;
    GroupifySquadrons::GenerateGroups(vector3::zero, list, out);
    EXPECT_EQ(out, (std::vector<std::vector<Squadron*>>{{near}, {far}}));
}

// The resolver: one squadron on the point itself; a strike group's members on their centre's
// station; a preview does nothing.
TEST_F(DestinationFormationTest, ResolvedMoves)
{
    const auto destinationOf = [](Squadron* s) {
        auto* move = dynamic_cast<MoveCommand*>(s->m_pActiveCommand);
        return move != nullptr ? Point(move->m_destination) : std::string("no move");
    };
    Squadron* lone = Spawn(vector3(-300, 0, 0));
    SquadronList one;
    one.push_back(lone);
    const vector3 point(1234, 5, 678);
    DestinationFormation::DestinationInfo request;
    request.squadrons = &one;
    request.destination = &point;
    request.preview = true;
    DestinationFormation::ResolvePositions(&request);
    EXPECT_EQ(destinationOf(lone), "no move") << "a preview";
    request.preview = false;
    DestinationFormation::ResolvePositions(&request);
    EXPECT_EQ(destinationOf(lone), "1234 5 678");

    Squadron* a = Spawn(vector3(0, 0, 0));
    Squadron* b = Spawn(vector3(200, 0, 0));
    auto* group = new StrikeGroup;
    universe->addStrikeGroup(group);
    group->groupDefault(group->addMember(a, -1, 0));
    group->groupDefault(group->addMember(b, -1, 0));
    SquadronList grouped;
    grouped.push_back(b);
    grouped.push_back(a);
    request = DestinationFormation::DestinationInfo{};
    request.squadrons = &grouped;
    request.destination = &point;
    DestinationFormation::ResolvePositions(&request);
    EXPECT_EQ(destinationOf(a), "1234 5 678") << "one strike group lands on the point";
    EXPECT_EQ(destinationOf(b), "1234 5 678");

    grouped.push_back(lone);
    DestinationFormation::ResolvePositions(&request);
    EXPECT_EQ(destinationOf(a), destinationOf(b)) << "members share their centre's station";
    EXPECT_NE(destinationOf(a), destinationOf(lone));
    EXPECT_NE(destinationOf(lone), "1234 5 678");
}

// A squadron without a lead ship gets no station and no command; the others are placed as if it
// were not listed (here one squadron alone: on the point itself).
TEST_F(DestinationFormationTest, SquadronsWithoutAShipAreSkipped)
{
    Squadron* shipless = Spawn(vector3(0, 0, 0));
    Squadron* flying = Spawn(vector3(500, 0, 0));
    Ship* ship = shipless->m_ship;
    const Command* before = shipless->m_pActiveCommand;
    shipless->m_ship = nullptr;
    SquadronList both;
    both.push_back(shipless);
    both.push_back(flying);
    const vector3 point(100, 0, 2000);
    DestinationFormation::DestinationInfo request;
    request.squadrons = &both;
    request.destination = &point;
    DestinationFormation::ResolvePositions(&request);
    EXPECT_EQ(shipless->m_pActiveCommand, before);
    auto* move = dynamic_cast<MoveCommand*>(flying->m_pActiveCommand);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(Point(move->m_destination), "100 0 2000");
    shipless->m_ship = ship;
}

// Move to an object: every squadron gets its offset from the object; temporary waypoints: each
// squadron's offset from the first point is kept in every leg's own frame, so a turn of the path
// turns the block.
TEST_F(DestinationFormationTest, ObjectOffsetsAndWaypointLegs)
{
    Squadron* left = Spawn(vector3(-300, 0, 0));
    Squadron* right = Spawn(vector3(300, 0, 0));
    Squadron* object = Spawn(vector3(1000, 0, 0), 1);
    SquadronList pair;
    pair.push_back(left);
    pair.push_back(right);

    const vector3 offset(0, 0, 200);
    DestinationFormation::DestinationInfo request;
    request.squadrons = &pair;
    request.kind = DestinationFormation::DestinationInfo::Kind_MoveToEnt;
    request.target = object->getLeadShip()->getEntID();
    request.destination = &offset;
    DestinationFormation::ResolvePositions(&request);
    auto* l = dynamic_cast<MoveToEntCommand*>(left->m_pActiveCommand);
    auto* r = dynamic_cast<MoveToEntCommand*>(right->m_pActiveCommand);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(r, nullptr);
    // Relative to the object, and the block as a whole behind (200 - 1000 away along the travel).
    EXPECT_EQ(l->m_target, object->getLeadShip()->getEntID());
    EXPECT_LT(l->m_offsetInWorldSpace.length(), 1000.0f);
    EXPECT_EQ(l->m_offsetInWorldSpace.y, r->m_offsetInWorldSpace.y);

    const vector3 points[2] = {vector3(0, 0, 5000), vector3(5000, 0, 5000)};
    request = DestinationFormation::DestinationInfo{};
    request.squadrons = &pair;
    request.kind = DestinationFormation::DestinationInfo::Kind_Waypoints;
    request.destination = points;
    request.pointCount = 2;
    DestinationFormation::ResolvePositions(&request);
    for (Squadron* s : {left, right}) {
        auto* path = dynamic_cast<WaypointMoveCommand*>(s->m_pActiveCommand);
        ASSERT_NE(path, nullptr);
        ASSERT_EQ(path->m_path.size(), 2u);
        const vector3 first = path->m_path[0] - points[0];
        const vector3 second = path->m_path[1] - points[1];
        // First leg along +z (right +x), second along +x (right -z): (x, y, z) becomes (z, y, -x).
        EXPECT_EQ(Point(second), Point(vector3(first.z, first.y, -first.x))) << s->m_id;
        EXPECT_LE(first.z, 0.0f) << "behind the point";
    }
    auto* lp = dynamic_cast<WaypointMoveCommand*>(left->m_pActiveCommand);
    auto* rp = dynamic_cast<WaypointMoveCommand*>(right->m_pActiveCommand);
    EXPECT_LT(lp->m_path[0].x, rp->m_path[0].x) << "left stays left";
}

}  // namespace
