// The legacy layout of squadrons at a shared destination: walls of at most three rows of five, the
// buckets' order by unsigned priority, the rows' columns centred on the destination and kept in
// left-to-right order, a lone ship's hull widening its wall, squadrons without ships left out; and
// the grouping of squadrons by their formations' spheres. The squadrons are the program's own
// Lancers (three a squadron) and Bastions (one), read from legacy/data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AutoFormation/DestinationFormation.h"
#include "Source/Engine/AutoFormation/GroupifySquadrons.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Mathlib/matrix3.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Source/Engine/LegacySquadronKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_destinations {
namespace {

using DestinationFormation::SquadronPosition;

// The heading is world z and up is world y, so a station's depth and height can be read straight
// off its z and y.
const vector3 kUp(0.0f, 1.0f, 0.0f);
const vector3 kAhead(0.0f, 0.0f, 1.0f);

// Holds the data services, the world and the frame the layout tests measure in. A test makes
// squadrons with Make or Lancers, hands them to Generate with kAhead and kUp, then turns the
// stations back into offsets with Local or Rows, so it checks the layout's shape and not world
// coordinates.
class LegacyDestinations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp before the world is built and skips the test body.
        // TearDown still runs, and resetting the empty pointer does nothing.
        ASSERT_TRUE(m_services.servicesReady());
        m_world = std::make_unique<SimKit::World>(2);
        // Built from the same heading and up that the tests pass to Generate. If the two differed,
        // Local would mix depth with width and the rows could not be told apart.
        physCreateCoordSysFromHeadingAndUp(m_frame, kAhead, kUp);
    }
    void TearDown() override { m_world.reset(); }

    // A squadron of the type at a point, its ships 40 apart along x, its formations set there.
    Squadron* Make(const char* type, const vector3& at)
    {
        // The counter keeps names apart across types and cases: Lancer0, Lancer1, then Bastion2.
        // Callers check the result for null before using it.
        return LegacySquadronKit::make(std::string(type) + std::to_string(m_made++), type, 0, at, false);
    }
    // `count` Lancer squadrons in a line across the heading, 1000 apart.
    SquadronList Lancers(uint32_t count)
    {
        SquadronList list;
        for (uint32_t i = 0; i < count; ++i) {
            Squadron* squadron = Make("Lancer", vector3(1000.0f * static_cast<float>(i), 0.0f, -5000.0f));
            // ASSERT_NE needs a function returning void, so a failed make is only recorded here.
            // The null is left out of the list.
            EXPECT_NE(squadron, nullptr);
            if (squadron != nullptr)
                list.push_back(squadron);
        }
        return list;
    }
    // The station's offsets across, up and along the heading from the destination.
    vector3 Local(const vector3& station, const vector3& destination) const
    {
        const vector3 d = station - destination;
        return vector3(dot(d, m_frame.GetRow(0)), dot(d, m_frame.GetRow(1)), dot(d, m_frame.GetRow(2)));
    }
    // Rows as the stations come: for each distinct (depth, height) pair, the offsets across.
    std::map<std::pair<float, float>, std::vector<float>> Rows(const std::vector<SquadronPosition>& positions,
                                                               const vector3& destination) const
    {
        // Keyed by depth first, then height, so rows of one wall are neighbours in the map. The
        // offsets within a row keep the order of the positions.
        std::map<std::pair<float, float>, std::vector<float>> rows;
        for (const SquadronPosition& p : positions) {
            const vector3 l = Local(p.position, destination);
            // Rounding to whole units gives stations of one row the same key despite float error:
            // depths of -0.2 and 0.3 both become 0, and minus zero compares equal to zero.
            rows[{std::round(l.z), std::round(l.y)}].push_back(l.x);
        }
        return rows;
    }

    // Must stay above m_services, whose initializer takes its path. Members are destroyed in
    // reverse order, so the directory also outlives the services.
    QvTest::TempDir m_saves;
    LegacyDataServices m_services{m_saves.Path()};
    SimKit::Diagnostics m_quiet;
    std::unique_ptr<SimKit::World> m_world;
    matrix3 m_frame;
    uint32_t m_made = 0;
};

// Rows are told apart by depth and height, walls by depth alone. Sixteen squadrons fill one wall
// of fifteen, and the last one opens a second wall with a row of one.
TEST_F(LegacyDestinations, SquadronsOfOneFamilyFillWallsOfThreeRowsOfFive)
{
    const struct {
        uint32_t squadrons;
        size_t walls;
        std::vector<size_t> rowSizes;  // sorted
    } cases[] = {
        {1, 1, {1}}, {5, 1, {5}}, {6, 1, {1, 5}}, {11, 1, {1, 5, 5}}, {15, 1, {5, 5, 5}}, {16, 2, {1, 5, 5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.squadrons);
        const SquadronList list = Lancers(c.squadrons);
        const vector3 destination(300.0f, 50.0f, 2000.0f);
        // Starts with a stale entry on purpose: a Generate that appended would return two
        // positions for one squadron and fail the size check.
        std::vector<SquadronPosition> positions{{nullptr, vector3::zero}};
        DestinationFormation::Generate(list, destination, kAhead, kUp, positions, DestinationFormation::Spacing_Centre);
        ASSERT_EQ(positions.size(), c.squadrons) << "the vector is cleared and gets one station a squadron";
        std::vector<Squadron*> placed;
        for (const SquadronPosition& p : positions)
            placed.push_back(p.squadron);
        // std::unique only finds equal neighbours, so the pointers are sorted first. It returns
        // the end only when no squadron appears twice.
        std::sort(placed.begin(), placed.end());
        EXPECT_EQ(std::unique(placed.begin(), placed.end()), placed.end()) << "a squadron placed twice";
        const auto rows = Rows(positions, destination);
        std::vector<size_t> sizes;
        std::vector<float> depths;
        for (const auto& [key, across] : rows) {
            sizes.push_back(across.size());
            // Exact comparison works because the depths are already rounded keys. Three rows at
            // one depth add a single entry, so sixteen squadrons give four rows but two depths.
            if (std::find(depths.begin(), depths.end(), key.first) == depths.end())
                depths.push_back(key.first);
        }
        // The map orders rows by place, not by size, so the sizes are sorted to match the table
        // whichever row is the short one.
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, c.rowSizes);
        EXPECT_EQ(depths.size(), c.walls);
    }
}

// Column i of n sits at i - (n - 1) / 2 steps: for four squadrons, -1.5, -0.5, 0.5 and 1.5. The
// table is indexed by position, so this also needs the stations to come out from left to right.
TEST_F(LegacyDestinations, ARowsColumnsAreCentredOnTheDestinationOneStepApart)
{
    const struct {
        uint32_t squadrons;
        std::vector<float> steps;
    } cases[] = {
        {1, {0.0f}}, {2, {-0.5f, 0.5f}}, {3, {-1.0f, 0.0f, 1.0f}}, {4, {-1.5f, -0.5f, 0.5f, 1.5f}},
        {5, {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.squadrons);
        const SquadronList list = Lancers(c.squadrons);
        const vector3 destination(-700.0f, 0.0f, 900.0f);
        std::vector<SquadronPosition> positions;
        DestinationFormation::Generate(list, destination, kAhead, kUp, positions, DestinationFormation::Spacing_Centre);
        ASSERT_EQ(positions.size(), c.squadrons);
        // The column step: three widest half widths of the wall plus the padding across.
        float halfWidth = 0.0f;
        // A formation may reach further to one side than the other, so the larger absolute value
        // counts. The widest squadron sets the one step shared by the whole row.
        for (Squadron* squadron : list) {
            vector3 lower, upper;
            squadron->getFormations().front()->getExactFormationExtents(lower, upper);
            halfWidth = std::max({halfWidth, std::fabs(lower.x), std::fabs(upper.x)});
        }
        // With a half width of 40 and a padding of 10 the step would be 130, putting two squadrons
        // at -65 and 65.
        const float step = 3.0f * halfWidth + DestinationFormation::ReadPadding().x;
        for (size_t i = 0; i < positions.size(); ++i) {
            const vector3 l = Local(positions[i].position, destination);
            EXPECT_NEAR(l.x, c.steps[i] * step, 1e-2f) << "column " << i;
            EXPECT_NEAR(l.y, 0.0f, 1e-3f) << "a single row sits at the destination's height";
        }
    }
}

TEST_F(LegacyDestinations, ARowKeepsItsSquadronsLeftToRightAcrossTheHeading)
{
    // Made in a jumbled order across the heading; the columns take them from the left.
    const float across[] = {400.0f, -1200.0f, 2500.0f, 0.0f};
    SquadronList list;
    std::vector<std::pair<float, Squadron*>> byAcross;
    for (float x : across) {
        // Placed along the frame's own across axis and not world x, so left and right agree with
        // the layout whichever way that axis points.
        const vector3 at = m_frame.GetRow(0) * x + vector3(0.0f, 0.0f, -3000.0f);
        Squadron* squadron = Make("Lancer", at);
        ASSERT_NE(squadron, nullptr);
        list.push_back(squadron);
        // Sorted by the position the squadron reports, not by the x asked for, so the expected
        // order does not depend on how its ships are set around the point.
        byAcross.push_back({dot(squadron->getPositionDtrm(), m_frame.GetRow(0)), squadron});
    }
    std::sort(byAcross.begin(), byAcross.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SquadronPosition> positions;
    DestinationFormation::Generate(list, vector3::zero, kAhead, kUp, positions, DestinationFormation::Spacing_Centre);
    ASSERT_EQ(positions.size(), 4u);
    // Four squadrons fit in one row of five, so the index of a position is also its column. The
    // expected order is -1200, 0, 400, 2500.
    for (size_t i = 0; i < positions.size(); ++i)
        EXPECT_EQ(positions[i].squadron, byAcross[i].second) << "column " << i;
}

TEST_F(LegacyDestinations, BucketsGoByUnsignedPriorityAndAShiplessSquadronIsLeftOut)
{
    // The frigates' family given a priority below zero: compared unsigned it is the highest, so
    // the frigates' wall comes first (nearest along the heading) whichever order they came in.
    const int32_t frigates = FamilyListMgr::instance()->getList(FamilyListMgr::AutoFormation).GetFamilyIndex("Frigate");
    // A negative index means the family was not found, and it must not reach GetFamily.
    ASSERT_GE(frigates, 0);
    auto* family = const_cast<Family*>(FamilyListMgr::instance()->getList(FamilyListMgr::AutoFormation).GetFamily(frigates));
    const struct {
        const char* name;
        int32_t frigatePriority;
        bool frigatesFirst;
    } cases[] = {{"negative, so highest", -1, true}, {"below the fighters'", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        family->numParam = c.frigatePriority;
        const int32_t fighters = FamilyListMgr::instance()->getList(FamilyListMgr::AutoFormation).GetFamilyIndex("Fighter");
        // The fighters get 0 against -1, which is 4294967295 unsigned, and 5 against 0. A signed
        // comparison would put the fighters first in both cases, so the first case is the one that
        // tells.
        const_cast<Family*>(FamilyListMgr::instance()->getList(FamilyListMgr::AutoFormation).GetFamily(fighters))->numParam =
            c.frigatePriority == 0 ? 5 : 0;
        SquadronList list = Lancers(2);
        // Added after the Lancers, so when its wall comes first that is due to priority and not to
        // the order of the list.
        Squadron* bastion = Make("Bastion", vector3(0.0f, 0.0f, -4000.0f));
        ASSERT_NE(bastion, nullptr);
        list.push_back(bastion);
        Squadron* empty = Make("Lancer", vector3(9000.0f, 0.0f, 0.0f));
        ASSERT_NE(empty, nullptr);
        // Removing from the back leaves the lower indices valid. Counting down to 1 and using i -
        // 1 keeps the unsigned counter from wrapping below zero.
        for (uint32_t i = empty->m_Ships.count(); i > 0; --i)
            empty->removeShip(static_cast<Ship*>(empty->m_Ships[i - 1]));
        ASSERT_EQ(empty->count(), 0u);
        list.push_back(empty);
        std::vector<SquadronPosition> positions;
        DestinationFormation::Generate(list, vector3::zero, kAhead, kUp, positions, DestinationFormation::Spacing_None);
        ASSERT_EQ(positions.size(), 3u) << "the squadron without ships has no station";
        EXPECT_EQ(positions.front().squadron == bastion, c.frigatesFirst);
        float bastionDepth = 0.0f, lancerDepth = 0.0f;
        // The conditional picks which variable is assigned. Both Lancers stand in one wall, so the
        // second only writes the same depth again.
        for (const SquadronPosition& p : positions)
            (p.squadron == bastion ? bastionDepth : lancerDepth) = Local(p.position, vector3::zero).z;
        EXPECT_EQ(bastionDepth < lancerDepth, c.frigatesFirst);
    }
    family->numParam = 1;
}

// For a squadron of one ship the half width is the largest of the formation's reach and the hull's
// x and z extents. The hull's height plays no part.
TEST_F(LegacyDestinations, ALoneShipsHullWidensItsWallsColumnsBeyondItsFormation)
{
    SquadronList list;
    for (int i = 0; i < 3; ++i) {
        Squadron* bastion = Make("Bastion", vector3(2000.0f * static_cast<float>(i), 0.0f, -3000.0f));
        ASSERT_NE(bastion, nullptr);
        list.push_back(bastion);
    }
    // The program's Bastion is a small box; stretched along its length, as a long hull would be
    // (the formation's width across does not change with it).
    EntStatic::Model* model = (*list.begin())->getFirstShip()->getShipStatic()->model.get();
    // Checked from left to right, so each pointer is known to be set before the next is read
    // through it.
    ASSERT_TRUE(model != nullptr && model->hierarchy != nullptr && model->hierarchy->getRoot() != nullptr);
    const_cast<HierarchyJoint*>(model->hierarchy->getRoot())->box.Extents.z = 150.0f;
    const Formation* formation = (*list.begin())->getFormations().front();
    ASSERT_EQ(formation->getShipsCount(), 1u);
    vector3 lower, upper;
    formation->getExactFormationExtents(lower, upper);
    const float narrow = std::max(std::fabs(lower.x), std::fabs(upper.x));
    const vector3 hull = (*list.begin())->getFirstShip()->getShipStatic()->model->GetLocalOBB().Extents;
    // If the stretched extent of 150 is the largest of the three, the columns stand 450 plus the
    // padding apart.
    const float wide = std::max({narrow, hull.x, hull.z});
    ASSERT_GT(wide, narrow) << "the hull box must reach beyond the formation for this to tell";
    std::vector<SquadronPosition> positions;
    DestinationFormation::Generate(list, vector3::zero, kAhead, kUp, positions, DestinationFormation::Spacing_Centre);
    ASSERT_EQ(positions.size(), 3u);
    // Neighbouring columns give the step without needing the row's centre. The result is positive
    // only because the columns run from left to right.
    const float step = Local(positions[1].position, vector3::zero).x - Local(positions[0].position, vector3::zero).x;
    EXPECT_NEAR(step, 3.0f * wide + DestinationFormation::ReadPadding().x, 1e-2f);
}

// The sphere is centred on the first formation with a radius of 2.5 times its width: a width of 80
// would give 200, so squadrons 30 apart overlap while one 50000 away stands alone.
TEST_F(LegacyDestinations, SquadronsWhoseFormationSpheresOverlapAreGroupedTogether)
{
    Squadron* a = Make("Lancer", vector3(0.0f, 0.0f, 0.0f));
    Squadron* b = Make("Lancer", vector3(0.0f, 0.0f, 30.0f));
    Squadron* far = Make("Lancer", vector3(0.0f, 0.0f, 50000.0f));
    ASSERT_TRUE(a != nullptr && b != nullptr && far != nullptr);
    vector3 position;
    float radius = 0.0f;
    ASSERT_TRUE(GroupifySquadrons::SquadGetFunc(*a, position, radius));
    EXPECT_EQ(position, a->getFormations().front()->getPosition());
    EXPECT_EQ(radius, 2.5f * a->getFormations().front()->getFormationWidth());
    SquadronList list;
    // The distant squadron goes in first, so the near cluster can only lead the result by its
    // distance from the given point.
    list.push_back(far);
    list.push_back(a);
    list.push_back(b);
    std::vector<std::vector<Squadron*>> groups;
    GroupifySquadrons::GenerateGroups(vector3::zero, list, groups);
    std::vector<std::vector<Squadron*>> kept;
    for (const auto& group : groups) {
        // Empty groups are allowed in the output and skipped here. The order of the others is
        // kept, since the checks below depend on it.
        if (!group.empty())
            kept.push_back(group);
    }
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], (std::vector<Squadron*>{a, b})) << "the nearest cluster first";
    EXPECT_EQ(kept[1], std::vector<Squadron*>{far});
}

}  // namespace
}  // namespace legacy_destinations
