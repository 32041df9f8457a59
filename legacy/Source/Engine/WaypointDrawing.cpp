/*
 * Draws waypoint paths as line strips, rings at given positions, and wireframe cone arrows placed
 * by a matrix. The path and arrow routines go through the shared renderer in Core::m_gl and draw
 * nothing when it is null. Render states they change are read first and put back afterwards, so
 * callers keep their own settings. An arrow is built along +z about the origin by arrowVertices,
 * while arrowFrame supplies the turn, size and place that drawArrow loads before the cone is
 * drawn.
 */
#include "Source/Engine/WaypointDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matvec.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"

namespace {

constexpr uint32_t kPositionColour = kVertexPosition | kVertexColour;
constexpr float kTwoPi = 6.2831853f;
constexpr float kDegreesPerRadian = 57.295776f;

FatVertex Vertex(const vector3& p, const vector4& colour)
{
    FatVertex v;
    // Clears the attributes not set below, which would otherwise hold indeterminate values.
    std::memset(&v, 0, sizeof v);
    v.values[kFatPosition + 0] = p.x;
    v.values[kFatPosition + 1] = p.y;
    v.values[kFatPosition + 2] = p.z;
    v.values[kFatPosition + 3] = 1.0f;
    v.values[kFatColour + 0] = colour.x;
    v.values[kFatColour + 1] = colour.y;
    v.values[kFatColour + 2] = colour.z;
    v.values[kFatColour + 3] = colour.w;
    return v;
}

}  // namespace

namespace WaypointDrawing {

uint32_t arrowSides(uint32_t tuned) { return std::clamp(tuned, kFewestArrowSides, kMostArrowSides); }

float ringRadius(bool selected, float time)
{
    // A selected ring swings through plus and minus twice kRingRadius, starting from 0 at time 0
    // and repeating each time the clock advances by pi.
    return selected ? 2.0f * kRingRadius * std::sin(2.0f * time) : kRingRadius;
}

matrix3 ringOrientation()
{
    const vector3 up(0.0f, 1.0f, 0.0f);
    vector3 a;
    vector3 b;
    mathlibMakePerpendicularVectors(up, a, b);
    return matrix3(b.x, b.y, b.z, up.x, up.y, up.z, -a.x, -a.y, -a.z);
}

void drawRing(const vector3& position, bool selected, float time, const vector4& colour)
{
    pieDrawCircle(position, ringOrientation(), ringRadius(selected, time), kRingSegments, colour);
}

void drawPathLine(const std::vector<const vector3*>& waypoints, const vector4& colour)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr || waypoints.size() < 2)
        return;
    std::vector<FatVertex> line;
    line.reserve(waypoints.size());
    for (const vector3* point : waypoints) {
        // A null point is left out, so the strip joins its neighbours directly.
        if (point != nullptr)
            line.push_back(Vertex(*point, colour));
    }
    if (!line.empty())
        gl->renderPrimitive(lineStripPrim, static_cast<int>(line.size()), line.data(), kPositionColour);
}

void drawPaths(const std::vector<PathToDraw>& paths, const vector4& colour, uint32_t overlayFlags)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr || paths.empty())
        return;
    // Depth test, line smoothing, blending.
    const BooleanCap caps[] = {1, 16, 6, kCapListEnd};
    CapChanges changes{};
    gl->ensureCaps(caps, &changes);
    // The blend factors are saved apart from the capabilities, which changes records for
    // restoreCaps.
    const unsigned int source = gl->getSrcBlend();
    const unsigned int destination = gl->getDestBlend();
    gl->setSrcBlend(0x304);
    gl->setDestBlend(0x305);
    const bool showAll = (overlayFlags & kOverlayShowsPaths) != 0;
    for (const PathToDraw& path : paths) {
        // A path being edited is drawn whatever the overlay flags say.
        if (path.editing || showAll)
            drawPathLine(path.waypoints, colour);
    }
    gl->setSrcBlend(source);
    gl->setDestBlend(destination);
    gl->restoreCaps(&changes);
}

// The tip comes first, then n rim points, then the first rim point again to close the fan. With n
// = 4 and radius r the rim runs (0, r), (-r, 0), (0, -r), (r, 0), giving six vertices.
std::vector<FatVertex> arrowVertices(const Arrow& arrow)
{
    const uint32_t n = arrowSides(arrow.sides);
    std::vector<FatVertex> vertices;
    vertices.reserve(n + 2);
    vertices.push_back(Vertex(vector3(0.0f, 0.0f, arrow.length), arrow.colour));
    for (uint32_t k = 0; k < n; ++k) {
        const float angle = -static_cast<float>(k) * kTwoPi / static_cast<float>(n);
        vertices.push_back(
            Vertex(vector3(std::sin(angle) * arrow.radius, std::cos(angle) * arrow.radius, 0.0f), arrow.colour));
    }
    vertices.push_back(vertices[1]);
    return vertices;
}

void drawArrowCone(const Arrow& arrow)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    const std::vector<FatVertex> vertices = arrowVertices(arrow);
    const ComparisonFunc depth = gl->getDepthFunc();
    // Depth is ignored, so the arrow shows through whatever stands before it.
    gl->setDepthFunc(alwaysFunc);
    const unsigned int fill = gl->getPolyFill();
    gl->setPolyFill(lineFill);
    gl->renderPrimitive(triangleFanPrim, static_cast<int>(vertices.size()), vertices.data(), kPositionColour);
    const unsigned int cull = gl->getCullMode();
    gl->setCullMode(0xa00);
    // The base reuses the rim, skipping the tip at index 0; for four sides that is five vertices.
    gl->renderPrimitive(polygonPrim, static_cast<int>(vertices.size() - 1), vertices.data() + 1, kPositionColour);
    gl->setCullMode(cull);
    gl->setPolyFill(fill);
    gl->setDepthFunc(depth);
}

// Direction must be of unit length, because its z is taken as the cosine of the turn from +z. For
// (1, 0, 0) the axis is (0, 1, 0) and the turn 90 degrees.
matrix4 arrowFrame(const vector3& direction, const vector3& join, const vector3& cameraNormal,
                   const vector3& cameraPosition, float distanceScale)
{
    vector3 axis(-direction.y, direction.x, 0.0f);
    const float length = axis.length();
    // Along z the axis is any one across it: a turn about z would leave an arrow meant to point
    // back along -z pointing forwards.
    axis = length > 0.0f ? axis * (1.0f / length) : vector3(1.0f, 0.0f, 0.0f);
    const float degrees = safeACos(direction.z) * kDegreesPerRadian;
    matrix4 frame = matrix4::ident;
    if (rndTable* gl = Core::m_gl)
        gl->genRotation(frame, axis, degrees);
    frame(3, 0) = join.x;
    frame(3, 1) = join.y;
    frame(3, 2) = join.z;
    // Size grows with depth along the camera's normal: a distanceScale of 0.01 at depth 200 gives
    // 3.
    const float scale = 1.0f + distanceScale * dot(cameraNormal, join - cameraPosition);
    // Only the upper 3x3 part is scaled; row 3 holds the join and must stay put.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            frame(r, c) *= scale;
    }
    return frame;
}

void drawArrow(const Camera& camera, const vector3& direction, const vector3& join, float distanceScale,
               const Arrow& arrow)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    vector3 normal;
    camera.getNormalVector(normal);
    const matrix4 frame = arrowFrame(direction, join, normal, camera.getPosition(), distanceScale);
    gl->setMatrixMode(modelviewMatrix);
    gl->pushMatrix();
    gl->setIdentity();
    // The view goes on before the frame, so vertices are placed in the world first and then seen
    // from the camera.
    gl->multMatrix(camera.getViewMatrix());
    gl->multMatrix(frame);
    drawArrowCone(arrow);
    gl->popMatrix();
}

uint32_t overlayDisplayFlags() { return TacticalOverlay::i()->getCurrentSwitches(); }

}  // namespace WaypointDrawing
