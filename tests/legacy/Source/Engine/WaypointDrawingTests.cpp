// The legacy waypoint drawing over the recording renderer table with the vertices of every
// primitive kept: rings, path lines, the pass over the paths and the join arrow, and the waypoint
// objects, paths and path editor drawing themselves through it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/PathList.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/WaypointDrawing.h"
#include "Source/Engine/WaypointManager.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"
#include "tests/Support/GL/RglKit.h"

namespace {

// Runs the waypoint drawing against a renderer table that records instead of drawing, then checks
// the geometry and the state calls it produced. The fixture puts the table into Core. From there
// each primitive passes through the renderPrimitive slot, which copies its vertices into one list
// and logs the call in RglKit's list beside the state changes. Both lists outlive a single
// drawing, so a test clears them before the step it measures. The early tests call the drawing
// functions directly, while the last one reaches them through the editor, its paths and a
// waypoint.
struct Primitive {
    PrimitiveType type;
    std::vector<FatVertex> vertices;
    unsigned int flags;
};

// A function static, because the capture-free lambda in the table has no fixture to write to. It
// is shared by all the tests in the process, hence the clearing in SetUp.
std::vector<Primitive>& Primitives()
{
    static std::vector<Primitive> primitives;
    return primitives;
}

class LegacyWaypointDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        RglKit::ResetAnswers();
        Primitives().clear();
        mTable = RglKit::MakeTable();
        // The vertices are copied by value, so a test can read them after the drawing has
        // returned, whatever became of the caller's buffer.
        mTable.renderPrimitive = [](PrimitiveType type, int count, const FatVertex* vertices, unsigned int flags) {
            Primitives().push_back(Primitive{type, std::vector<FatVertex>(vertices, vertices + count), flags});
            // Logged here as well so that primitives keep their place in the order of calls that
            // Slots() reports.
            RglKit::Calls().push_back(RglKit::Call{"renderPrimitive", {double(type), double(count), double(flags)}});
        };
        mTable.genRotation = [](matrix4& out, const vector3& axis, float degrees) {
            // Degrees about a unit axis (Rodrigues), rows as the engine's matrices hold them.
            const float r = degrees * 3.14159265f / 180.0f, s = std::sin(r), c = std::cos(r), t = 1.0f - c;
            const float x = axis.x, y = axis.y, z = axis.z;
            // For 90 degrees about +y, s = 1, c = 0 and t = 1, so the third row becomes (1, 0, 0):
            // with row vectors multiplied from the left, +z turns onto +x. The arrow's frame test
            // relies on this sense of rotation.
            out = matrix4(t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0.0f, t * x * y - s * z, t * y * y + c,
                          t * y * z + s * x, 0.0f, t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0.0f, 0.0f,
                          0.0f, 0.0f, 1.0f);
        };
        Core::setTable(&mTable);
    }
    // Core was given the address of a fixture member, so it must let go of it before the fixture
    // is destroyed.
    void TearDown() override { Core::setTable(nullptr); }

    static vector3 Position(const FatVertex& v)
    {
        return vector3(v.values[kFatPosition], v.values[kFatPosition + 1], v.values[kFatPosition + 2]);
    }
    // The names of the recorded calls, oldest first, for checks on order rather than on arguments.
    static std::vector<std::string> Slots()
    {
        std::vector<std::string> slots;
        for (const RglKit::Call& call : RglKit::Calls())
            slots.push_back(call.slot);
        return slots;
    }

    rndTable mTable;
};

TEST_F(LegacyWaypointDrawing, RingsLieFlatAtTheirRadiusAndPulseWhileSelected)
{
    struct Case {
        const char* name;
        bool selected;
        float time;
        float radius;
    };
    // The pulse swings to twice the resting radius: at t = 0.25 it is 600 x sin 0.5, about 287.7,
    // and at t = pi/4 the sine is 1, which gives the full 600.
    const Case cases[] = {
        {"unselected at any time", false, 0.7f, 300.0f},
        {"selected: 2 x 300 x sin 2t", true, 0.25f, 600.0f * std::sin(0.5f)},
        {"selected at a quarter turn: the largest", true, 3.14159265f / 4.0f, 600.0f},
        {"selected at t = 0: nothing", true, 0.0f, 0.0f},
    };
    const vector3 centre(100.0f, -50.0f, 20.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(WaypointDrawing::ringRadius(c.selected, c.time), c.radius, 1e-3f);
        Primitives().clear();
        WaypointDrawing::drawRing(centre, c.selected, c.time, vector4(1, 1, 0, 1));
        ASSERT_EQ(Primitives().size(), 1u);
        const Primitive& ring = Primitives()[0];
        EXPECT_EQ(ring.type, lineLoopPrim);
        // A line loop joins its last vertex to its first by itself, so there is one vertex per
        // segment and no repeated one.
        ASSERT_EQ(ring.vertices.size(), size_t(WaypointDrawing::kRingSegments));
        for (const FatVertex& v : ring.vertices) {
            const vector3 p = Position(v);
            EXPECT_NEAR(p.y, centre.y, 1e-3f) << "horizontal";
            // A distance has no sign but the pulse's sine can have one, hence the absolute value.
            // At radius 0 the ring is still drawn, with all its vertices on the centre.
            EXPECT_NEAR((p - centre).length(), std::fabs(c.radius), 1e-2f);
            EXPECT_EQ(v.values[kFatColour + 0], 1.0f);
            EXPECT_EQ(v.values[kFatColour + 2], 0.0f);
        }
    }
    const matrix3 orientation = WaypointDrawing::ringOrientation();
    EXPECT_EQ(orientation.GetRow(1), vector3(0.0f, 1.0f, 0.0f)) << "the second row is up";
}

TEST_F(LegacyWaypointDrawing, PathLinesSkipDeletedWaypointsAndNeedTwoWaypoints)
{
    const vector3 a(0, 0, 0), b(10, 0, 0), c(10, 0, 10);
    struct Case {
        const char* name;
        // A null entry stands for a deleted waypoint. The others point at the locals above, which
        // outlive the cases.
        std::vector<const vector3*> waypoints;
        std::vector<vector3> line;  // empty: nothing drawn
    };
    const Case cases[] = {
        {"one waypoint: no line", {&a}, {}},
        {"none", {}, {}},
        {"three in order", {&a, &b, &c}, {a, b, c}},
        {"a deleted one leaves no gap", {&a, nullptr, &c}, {a, c}},
        {"every one deleted", {nullptr, nullptr}, {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Primitives().clear();
        WaypointDrawing::drawPathLine(t.waypoints, vector4(1, 0, 0, 1));
        // Having entries is not enough: a list of two nulls has no live point left and must draw
        // nothing, just like an empty list.
        if (t.line.empty()) {
            EXPECT_TRUE(Primitives().empty());
            continue;
        }
        ASSERT_EQ(Primitives().size(), 1u);
        EXPECT_EQ(Primitives()[0].type, lineStripPrim);
        EXPECT_EQ(Primitives()[0].flags, 5u);
        ASSERT_EQ(Primitives()[0].vertices.size(), t.line.size());
        for (size_t i = 0; i < t.line.size(); ++i) {
            EXPECT_EQ(Position(Primitives()[0].vertices[i]), t.line[i]);
            // The fourth component must be 1 for a matrix's translation to move the point.
            EXPECT_EQ(Primitives()[0].vertices[i].values[kFatPosition + 3], 1.0f);
            EXPECT_EQ(Primitives()[0].vertices[i].values[kFatColour + 0], 1.0f);
        }
    }
}

TEST_F(LegacyWaypointDrawing, OtherPathsVanishWithTheOverlaysBitAndTheStatesArePutBack)
{
    const vector3 a(0, 0, 0), b(1, 0, 0), c(2, 0, 0);
    // Only the middle path is marked as edited, and only it starts at b, so the first vertex of a
    // lone line tells which path was drawn.
    const std::vector<WaypointDrawing::PathToDraw> paths = {
        {{&a, &b}, false},
        {{&b, &c}, true},
        {{&a, &c}, false},
    };
    struct Case {
        const char* name;
        uint32_t flags;
        size_t lines;
    };
    const Case cases[] = {
        {"paths shown: all three", WaypointDrawing::kOverlayShowsPaths, 3},
        {"paths hidden: the edited one", 0u, 1},
        {"other bits do not show paths", 0xFFu & ~WaypointDrawing::kOverlayShowsPaths, 1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        RglKit::Calls().clear();
        Primitives().clear();
        WaypointDrawing::drawPaths(paths, vector4(1, 0, 0, 1), t.flags);
        EXPECT_EQ(Primitives().size(), t.lines);
        if (t.lines == 1) {
            EXPECT_EQ(Position(Primitives()[0].vertices[0]), b) << "the edited path";
        }
        // Two calls are expected: the first sets the blend for the lines, the second puts the
        // earlier one back.
        const auto sources = RglKit::CallsOf("setSrcBlend");
        ASSERT_EQ(sources.size(), 2u);
        EXPECT_EQ(sources[0], std::vector<double>{double(0x304)});
        EXPECT_EQ(RglKit::CallsOf("setDestBlend")[0], std::vector<double>{double(0x305)});
        EXPECT_EQ(RglKit::CallsOf("ensureCaps").size(), 1u);
        EXPECT_EQ(RglKit::CallsOf("restoreCaps").size(), 1u);
        EXPECT_EQ(Slots().back(), "restoreCaps") << "the capabilities are undone last";
    }
    // With no paths even the blend and capability calls must be absent, so the whole call list is
    // checked and not just the primitives.
    RglKit::Calls().clear();
    WaypointDrawing::drawPaths({}, vector4(1, 0, 0, 1), WaypointDrawing::kOverlayShowsPaths);
    EXPECT_TRUE(RglKit::Calls().empty()) << "no paths: nothing at all";
}

TEST_F(LegacyWaypointDrawing, TheArrowIsAnOutlineOnTopWithItsSidesKeptBetweenThreeAndSixtyFour)
{
    struct Case {
        const char* name;
        uint32_t tuned;
        uint32_t sides;
    };
    const Case cases[] = {
        {"the default five", 5, 5},
        {"none from a script: three", 0, 3},
        {"two: three", 2, 3},
        {"sixty-four", 64, 64},
        {"a huge count: sixty-four", 0xFFFFFFFFu, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaypointDrawing::Arrow arrow;
        arrow.sides = c.tuned;
        const std::vector<FatVertex> vertices = WaypointDrawing::arrowVertices(arrow);
        // The tip, one vertex per side, and the first ring vertex again to close the fan: five
        // sides give 7 vertices.
        ASSERT_EQ(vertices.size(), size_t(c.sides) + 2);
        EXPECT_EQ(Position(vertices[0]), vector3(0.0f, 0.0f, 600.0f)) << "the tip";
        EXPECT_EQ(Position(vertices[1]), vector3(0.0f, 200.0f, 0.0f)) << "angle 0";
        EXPECT_EQ(Position(vertices.back()), Position(vertices[1])) << "the ring closed";
        // The ring runs in the negative direction. With five sides the step is -72 degrees, which
        // puts the second ring vertex near (-190.2, 61.8).
        const float angle = -6.2831853f / float(c.sides);
        EXPECT_NEAR(Position(vertices[2]).x, std::sin(angle) * 200.0f, 1e-3f);
        EXPECT_NEAR(Position(vertices[2]).y, std::cos(angle) * 200.0f, 1e-3f);
    }

    RglKit::Calls().clear();
    Primitives().clear();
    WaypointDrawing::drawArrowCone(WaypointDrawing::Arrow{});
    ASSERT_EQ(Primitives().size(), 2u);
    EXPECT_EQ(Primitives()[0].type, triangleFanPrim);
    EXPECT_EQ(Primitives()[0].vertices.size(), 7u);
    EXPECT_EQ(Primitives()[1].type, polygonPrim);
    EXPECT_EQ(Primitives()[1].vertices.size(), 6u) << "the base ring without the tip";
    // Index 0 is the value set for drawing; the later call to the same slot is the one that
    // restores it.
    EXPECT_EQ(RglKit::CallsOf("setDepthFunc")[0], std::vector<double>{double(alwaysFunc)});
    EXPECT_EQ(RglKit::CallsOf("setPolyFill")[0], std::vector<double>{double(lineFill)});
    EXPECT_EQ(RglKit::CallsOf("setCullMode")[0], std::vector<double>{double(0xa00)});
    const std::vector<std::string> slots = Slots();
    // The last three calls must be the restores, so nothing may be drawn or changed after them.
    const std::vector<std::string> tail(slots.end() - 3, slots.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"setCullMode", "setPolyFill", "setDepthFunc"}))
        << "cull mode, fill and depth function put back in that order";
}

TEST_F(LegacyWaypointDrawing, TheArrowsFrameTurnsZOntoTheDirectionAndKeepsItsWorldSizeWithoutADistanceScale)
{
    const vector3 join(500.0f, 0.0f, 0.0f);
    // Depth is measured along this normal, not as a straight distance. In the distance scale case
    // the join is 1000 deep, and 1 + 1000 x 0.001 gives the expected 2; the straight distance,
    // about 1118 because of the join's x of 500, would give 2.118 and fail.
    const vector3 cameraNormal(0.0f, 0.0f, 1.0f);
    struct Case {
        const char* name;
        vector3 direction;
        vector3 cameraPosition;
        float distanceScale;
        float scale;
    };
    // The last case is special because +z and its opposite have a zero cross product, which gives
    // no axis to turn about.
    const Case cases[] = {
        {"along +z, near", vector3(0, 0, 1), vector3(0, 0, -100), 0.0f, 1.0f},
        {"along +z, far: the same size", vector3(0, 0, 1), vector3(0, 0, -100000), 0.0f, 1.0f},
        {"along +x", vector3(1, 0, 0), vector3(0, 0, -100), 0.0f, 1.0f},
        {"a distance scale grows with depth", vector3(0, 0, 1), vector3(0, 0, -1000), 0.001f, 2.0f},
        {"straight back: a half turn", vector3(0, 0, -1), vector3(0, 0, 0), 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const matrix4 frame = WaypointDrawing::arrowFrame(c.direction, join, cameraNormal, c.cameraPosition, c.distanceScale);
        // The unit arrow's tip as a row vector, so the frame's scale, rotation and translation all
        // show in the result. Roll about the direction is not checked.
        const vector3 tip = vector3(0, 0, 1) * frame;
        const vector3 expected = join + c.direction * c.scale;
        EXPECT_NEAR(tip.x, expected.x, 1e-3f);
        EXPECT_NEAR(tip.y, expected.y, 1e-3f);
        EXPECT_NEAR(tip.z, expected.z, 1e-3f);
    }
}

// The objects draw themselves through the drawing: a waypoint its ring in the node colour at its
// position, a path its line in the colour it is given, the editor its edited path always and the
// others with the overlay's bit, in the path colour.
TEST_F(LegacyWaypointDrawing, WaypointsPathsAndTheEditorDrawThemselvesInTheirTunedColours)
{
    WaypointManager editor;
    editor.newPath();
    editor.addPoint(vector3(0.0f, 0.0f, 0.0f));
    editor.addPoint(vector3(1000.0f, 0.0f, 0.0f));
    editor.endPath();
    // The second path becomes the edited one and is left open; the count below shows that it is
    // already listed.
    editor.newPath();
    editor.addPoint(vector3(0.0f, 0.0f, 500.0f));
    editor.addPoint(vector3(0.0f, 0.0f, 900.0f));
    ASSERT_EQ(editor.getPaths().size(), 2u);

    Primitives().clear();
    // The waypoint at x = 1000 is used because a ring wrongly centred on the origin would go
    // unnoticed with the one at zero.
    Waypoint* first = editor.getPaths()[0]->getWaypoints()[1];
    matrix4 transform;
    first->render(transform);
    ASSERT_EQ(Primitives().size(), 1u);
    EXPECT_EQ(Primitives()[0].type, lineLoopPrim);
    EXPECT_NEAR((Position(Primitives()[0].vertices[0]) - first->getPosition()).length(), WaypointDrawing::kRingRadius,
                1e-2f);
    EXPECT_EQ(Primitives()[0].vertices[0].values[kFatColour + 1], 1.0f) << "the node colour is yellow";

    Primitives().clear();
    editor.getPaths()[0]->render(1.0f, vector4(1.0f, 1.0f, 0.0f, 1.0f));
    ASSERT_EQ(Primitives().size(), 1u);
    EXPECT_EQ(Primitives()[0].type, lineStripPrim);
    ASSERT_EQ(Primitives()[0].vertices.size(), 2u);
    EXPECT_EQ(Position(Primitives()[0].vertices[1]), vector3(1000.0f, 0.0f, 0.0f));

    struct Case {
        const char* name;
        uint32_t overlay;
        size_t lines;
    };
    const Case cases[] = {
        {"the edited path alone", 0u, 1u},
        {"every path with the overlay's bit", WaypointDrawing::kOverlayShowsPaths, 2u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The editor is not handed the switches: drawPaths finds them through the shared overlay,
        // so they must be set before it is called.
        TacticalOverlay::i()->setCurrentSwitches(c.overlay);
        Primitives().clear();
        editor.drawPaths(1.0f);
        ASSERT_EQ(Primitives().size(), c.lines);
        // Taking the last primitive works for both cases: it is the only line with the bit clear
        // and the second of two with it set.
        const Primitive& edited = Primitives().back();
        EXPECT_EQ(Position(edited.vertices[0]), vector3(0.0f, 0.0f, 500.0f)) << "the edited path, drawn last";
        EXPECT_EQ(edited.vertices[0].values[kFatColour + 0], 1.0f) << "the path colour is red";
        EXPECT_EQ(edited.vertices[0].values[kFatColour + 1], 0.0f);
    }
    TacticalOverlay::release();
}

}  // namespace
