// Waypoint paths drawn as debug lines between their waypoints with their names at the first, into
// the debug drawing's recording channels: the colours (tuned, highlighted within 500 of the given
// position), nothing for fewer than two waypoints, and which paths the manager draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/PathList.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Engine/WaypointManager.h"
#include "Source/Render/GL/DebugRender.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// The debug drawing recorded while it lives.
struct Recorded {
    // Registering hands over the address of this member, so a Recorded has to stay where it was
    // built. The destructor body unregisters it before the member itself is destroyed.
    DebugRenderProxyImp debug;
    Recorded() { DebugRender::Register(&debug); }
    ~Recorded() { DebugRender::Unregister(&debug); }
    const DebugRenderProxyImp::Frame& frame() { return *debug.channel(""); }
};

// The caller owns the returned path and deletes it. The waypoints keep the order of the points,
// which fixes which one is the first.
WaypointPath* Path(const char* name, const std::vector<vector3>& points)
{
    auto* path = new WaypointPath(name);
    for (const vector3& p : points)
        path->append(new Waypoint(p));
    return path;
}

TEST(WaypointDrawing, APathIsItsLinesAndItsNameInItsColour)
{
    SimKit::World world{2};
    const vector4 tuned(1, 0, 0, 1), highlighted(1, 1, 0.5f, 1);
    struct Case {
        const char* what;
        std::vector<vector3> points;
        bool highlight;
        vector3 position;
        size_t lines;
        vector4 colour;
    };
    // Three points give two lines. The last point lies about 1414 from the first, well outside the
    // 500 within which the highlight shows.
    const std::vector<vector3> route{vector3(0, 0, 0), vector3(1000, 0, 0), vector3(1000, 0, 1000)};
    // 499 and 500 bracket the limit, which is exclusive. The last case stands right on the final
    // waypoint and still gets the tuned colour, so the distance is taken from the first waypoint
    // alone.
    const Case cases[] = {
        {"one waypoint draws nothing", {vector3(0, 0, 0)}, false, vector3::zero, 0, tuned},
        {"the tuned colour", route, false, vector3::zero, 2, tuned},
        {"highlighted near the first waypoint", route, true, vector3(0, 0, 499), 2, highlighted},
        {"500 away is not near", route, true, vector3(0, 0, 500), 2, tuned},
        {"near the last waypoint is not near", route, true, vector3(1000, 0, 1000), 2, tuned},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so that the frame holds the lines of this path only.
        Recorded recorded;
        WaypointPath* path = Path("route", c.points);
        path->render(c.highlight, 1.0f, c.position);
        const DebugRenderProxyImp::Frame& frame = recorded.frame();
        // This must stop the test on a mismatch, because the loop below reads points[i + 1], which
        // exists only while there are fewer lines than points.
        ASSERT_EQ(frame.lines3D.size(), c.lines) << c.what;
        for (size_t i = 0; i < frame.lines3D.size(); ++i) {
            EXPECT_EQ(frame.lines3D[i].start, c.points[i]) << c.what;
            EXPECT_EQ(frame.lines3D[i].end, c.points[i + 1]) << c.what;
            EXPECT_EQ(frame.lines3D[i].colour, c.colour) << c.what;
        }
        ASSERT_EQ(frame.texts3D.size(), c.lines > 0 ? 1u : 0u) << c.what;
        if (c.lines > 0) {
            EXPECT_STREQ(frame.texts3D[0].text, "route");
            EXPECT_EQ(frame.texts3D[0].position, c.points[0]);
            EXPECT_EQ(frame.texts3D[0].colour, c.colour) << c.what;
        }
        delete path;
    }
}

// The editing path is drawn highlighted; the others only when every path is to be shown.
TEST(WaypointDrawing, TheManagerDrawsItsEditingPathAndTheOthersWhenAsked)
{
    SimKit::World world{2};
    WaypointManager manager;
    manager.newPath();
    manager.addPoint(vector3(0, 0, 0));
    manager.addPoint(vector3(100, 0, 0));
    manager.endPath();
    // The second path is never ended, so it is still the editing path when drawPaths runs. Its
    // three points give the two lines expected below, and its first waypoint is the position
    // passed in, hence the highlight colour.
    manager.newPath();
    manager.addPoint(vector3(0, 0, 5000));
    manager.addPoint(vector3(100, 0, 5000));
    manager.addPoint(vector3(200, 0, 5000));
    {
        Recorded recorded;
        manager.drawPaths(1.0f, vector3(0, 0, 5000));
        ASSERT_EQ(recorded.frame().lines3D.size(), 2u) << "the editing path alone";
        EXPECT_EQ(recorded.frame().lines3D[0].colour, vector4(1, 1, 0.5f, 1));
    }
    {
        Recorded recorded;
        manager.drawPaths(1.0f, vector3(0, 0, 5000), true);
        // Two lines of the editing path and one of the ended path.
        EXPECT_EQ(recorded.frame().lines3D.size(), 3u);
    }
}

}  // namespace
