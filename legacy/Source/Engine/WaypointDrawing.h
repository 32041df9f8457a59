// Drawing the waypoint paths through the renderer's table: a waypoint's ring in the horizontal
// plane (pulsing while it is selected), a path's line through the waypoints that still exist,
// the pass over every path (the edited one always, the others while the tactical overlay shows
// paths) and the cone-shaped arrow where an edited path joins a route, as an outline on top of
// everything. The waypoint objects and the manager hand their data in; nothing here keeps any.
// Display only. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/FatVertex.h"

class Camera;

namespace WaypointDrawing {

constexpr float kRingRadius = 300.0f;
constexpr int kRingSegments = 16;
// The arrow's sides as a script may set them, kept to what its vertex block holds.
constexpr uint32_t kFewestArrowSides = 3;
constexpr uint32_t kMostArrowSides = 64;
// The tactical overlay's display bit that shows every path, not only the edited one.
constexpr uint32_t kOverlayShowsPaths = 0x2;

uint32_t arrowSides(uint32_t tuned);
// 300, or while selected 2 x 300 x sin(2t) (passing through 0) at render time t.
float ringRadius(bool selected, float time);
// Rows b, up, -a with a and b perpendicular to the world's up (0, 1, 0): a ring in the
// horizontal plane.
matrix3 ringOrientation();
// The ring of 16 segments at the position.
void drawRing(const vector3& position, bool selected, float time, const vector4& colour);

// One path's line: nothing for fewer than two waypoints; else one vertex per waypoint that still
// exists (null entries are deleted ones), in order, drawn as one line strip when there is one.
void drawPathLine(const std::vector<const vector3*>& waypoints, const vector4& colour);

struct PathToDraw {
    std::vector<const vector3*> waypoints;
    bool editing = false;
};
// Every path in order with depth test, line smoothing and blending on and alpha blending, all put
// back afterwards; nothing at all without paths. Only the edited path unless the overlay's
// display flags show paths.
void drawPaths(const std::vector<PathToDraw>& paths, const vector4& colour, uint32_t overlayFlags);

struct Arrow {
    float length = 600.0f;
    float radius = 200.0f;
    uint32_t sides = 5;
    vector4 colour = vector4(0.0f, 1.0f, 0.0f, 1.0f);
};
// The cone along +z: the tip, then arrowSides(sides) points on the base ring (point k at angle
// -k x 2 pi / n), then the first base point again.
std::vector<FatVertex> arrowVertices(const Arrow& arrow);
// The cone as an outline that always passes the depth test: a fan through every vertex, then the
// base as a polygon with front faces culled; the depth function, fill and cull mode put back.
void drawArrowCone(const Arrow& arrow);
// The arrow's frame: +z turned onto `direction` (a unit vector), placed at `join`, scaled by 1 + `distanceScale`
// x (camera normal . (join - camera position)) so that a positive factor keeps its apparent size.
matrix4 arrowFrame(const vector3& direction, const vector3& join, const vector3& cameraNormal,
                   const vector3& cameraPosition, float distanceScale);
// The cone in that frame under the camera's view, on the model-view stack (pushed and popped).
void drawArrow(const Camera& camera, const vector3& direction, const vector3& join, float distanceScale,
               const Arrow& arrow);

// The tactical overlay's current display switches (its stage as the overlay key or a script chose
// it), which say whether the paths not being edited are shown.
uint32_t overlayDisplayFlags();

}  // namespace WaypointDrawing
