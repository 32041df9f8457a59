// Drawing the legacy move disc through the renderer's table: the circle helpers it shares with the
// order feedback, the plane disc and its spokes, the destination with its lines and readout, the
// range disc (a fan fading to its centre, a fan facing the camera, or a box), and the feet.
#include "Source/Engine/Movepad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/DustCloud/DustCloudGroup.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/SoundManager/SoundManager.h"

namespace {

constexpr float kPadTwoPi = 6.2831853f;
// The smallest world size of a destination circle and the readout's colour: fixed, not read.
constexpr float kPadSmallestDestinationSize = 5.0f;
const vector4 kPadReadoutColour(1.0f, 0.0f, 0.0f, 1.0f);
constexpr int32_t kPadOrderHyperspace = 24;
// Vertex format for primitives that carry a colour per vertex. The box is drawn with
// kVertexPosition alone instead and takes its colour from the renderer's setVertexColour state.
constexpr uint32_t kPadPositionColour = kVertexPosition | kVertexColour;

// Distance over the ground plane only. Height is left out because feet are circles on that plane
// and overlap there whatever the heights of their objects.
float PadHorizontalDistance(const vector3& a, const vector3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

vector4 PadHalfAlpha(vector4 colour, bool half)
{
    if (half)
        colour.w *= 0.5f;
    return colour;
}

void PadVertex(FatVertex& v, const vector3& p, const vector4& colour)
{
    // Clears every attribute of the vertex, not just the two written below, so a vertex on the
    // stack never hands leftover values to the renderer.
    std::memset(&v, 0, sizeof v);
    v.values[kFatPosition + 0] = p.x;
    v.values[kFatPosition + 1] = p.y;
    v.values[kFatPosition + 2] = p.z;
    v.values[kFatPosition + 3] = 1.0f;
    v.values[kFatColour + 0] = colour.x;
    v.values[kFatColour + 1] = colour.y;
    v.values[kFatColour + 2] = colour.z;
    v.values[kFatColour + 3] = colour.w;
}

void PadColour(FatVertex& v, const vector4& colour)
{
    v.values[kFatColour + 0] = colour.x;
    v.values[kFatColour + 1] = colour.y;
    v.values[kFatColour + 2] = colour.z;
    v.values[kFatColour + 3] = colour.w;
}

// Colours may differ at the two ends, which gives a gradient along the line. Without a renderer
// table the call does nothing, so callers need no check of their own.
void PadLine(const vector3& a, const vector4& colourA, const vector3& b, const vector4& colourB)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    FatVertex line[2];
    PadVertex(line[0], a, colourA);
    PadVertex(line[1], b, colourB);
    gl->renderPrimitive(linePrim, 2, line, kPadPositionColour);
}

// A line loop of `count` points made by `fill`, every vertex in the colour.
template <class Fill>
void PadLineLoop(int count, const vector4& colour, Fill fill)
{
    rndTable* gl = Core::m_gl;
    // The count is tested before it is cast to size_t: a negative value would otherwise become an
    // enormous vector size.
    if (gl == nullptr || count < 2)
        return;
    std::vector<FatVertex> points(static_cast<size_t>(count));
    fill(points.data());
    // The circle fillers write transparent black, so the colour has to be painted after fill has
    // run, not before.
    for (FatVertex& v : points)
        PadColour(v, colour);
    gl->renderPrimitive(lineLoopPrim, count, points.data(), kPadPositionColour);
}

// The identity scaled by `scale`, with `origin` as its translation.
matrix4 PadScaledAt(const vector3& origin, float scale)
{
    // Vectors are multiplied on the left of matrices here, so the translation sits in elements 12
    // to 14 and the three scales on the diagonal. Element 15 keeps the identity's 1.
    matrix4 m = matrix4::ident;
    m.m[0] = m.m[5] = m.m[10] = scale;
    m.m[12] = origin.x;
    m.m[13] = origin.y;
    m.m[14] = origin.z;
    return m;
}

// The fallback covers a zero-length vector, which has no direction and would otherwise cause a
// division by zero.
vector3 PadUnitOr(const vector3& v, const vector3& fallback)
{
    const float length = v.length();
    return length > 0.0f ? v * (1.0f / length) : fallback;
}

}  // namespace

// ---- Projection and circles ----------------------------------------------------------------------

bool convert3dCoordsTo2d(const vector3& point, const matrix4& view, const matrix4& projection, float* x, float* y)
{
    const vector4 eye = vector4(point.x, point.y, point.z, 1.0f) * view;
    const vector4 clip = eye * projection;
    // Dividing by the magnitude of w keeps x and y on their own side of the screen for points
    // behind the camera, where a signed division would mirror them. Such points are then turned
    // down by the depth test in the return.
    const float w = std::fabs(clip.w);
    // Written as a negated comparison so that a NaN is caught together with zero. Both outputs are
    // still set, so callers never read uninitialised values.
    if (!(w > 0.0f)) {
        if (x != nullptr)
            *x = 0.0f;
        if (y != nullptr)
            *y = 0.0f;
        return false;
    }
    const float nx = clip.x / w, ny = clip.y / w;
    // The coordinates are written even when the result is false, so a caller can still use the
    // position of a point that lies off screen.
    if (x != nullptr)
        *x = nx;
    if (y != nullptr)
        *y = ny;
    return nx >= -1.0f && nx <= 1.0f && ny >= -1.0f && ny <= 1.0f && clip.z / w >= 0.0f;
}

void pieCalcCirclePointsInXZ(const vector3& centre, float radius, FatVertex* out, int count, float turns)
{
    for (int i = 0; i < count; ++i) {
        // Dividing by count, not count - 1, leaves the last point one step short of the first when
        // turns is 1: four points fall at 0, 90, 180 and 270 degrees. A line loop closes the gap
        // itself; a fan needs the first point repeated.
        const float a = static_cast<float>(i) * kPadTwoPi * turns / static_cast<float>(count);
        PadVertex(out[i], vector3(centre.x + std::cos(a) * radius, centre.y, centre.z + std::sin(a) * radius),
                  vector4(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

void pieCalcCirclePoints(const vector3& centre, const matrix3& orientation, float radius, FatVertex* out, int count,
                         float turns)
{
    // The circle lies in the plane of the orientation's first and third rows. With an identity
    // orientation these are the X and Z axes, which gives the same points as
    // pieCalcCirclePointsInXZ.
    const vector3 first = orientation.GetRow(0), third = orientation.GetRow(2);
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) * kPadTwoPi * turns / static_cast<float>(count);
        PadVertex(out[i], centre + first * (std::cos(a) * radius) + third * (std::sin(a) * radius),
                  vector4(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

void pieDrawCircleInXZ(const vector3& centre, float radius, int count, const vector4& colour)
{
    PadLineLoop(count, colour, [&](FatVertex* v) { pieCalcCirclePointsInXZ(centre, radius, v, count, 1.0f); });
}

void pieDrawCircle(const vector3& centre, const matrix3& orientation, float radius, int count, const vector4& colour)
{
    PadLineLoop(count, colour, [&](FatVertex* v) { pieCalcCirclePoints(centre, orientation, radius, v, count, 1.0f); });
}

void pieDetermineDiscConnectionInXZ(const vector3& point, const vector3& centre, float radius, vector3& out)
{
    // Finds the rim point of the circle that faces the given point, so that a connecting line
    // stops at the rim instead of running to the centre. With the centre at (0, 0, 0), radius 2
    // and the point at (10, 7, 0), the result is (2, 0, 0): the height comes from the centre. A
    // point straight above or below has no horizontal direction, so the +Z side is taken.
    const vector3 direction(point.x - centre.x, 0.0f, point.z - centre.z);
    const float length = direction.length();
    out = length > 0.0f ? centre + direction * (radius / length) : centre + vector3(0.0f, 0.0f, radius);
}

void pieDetermineDiscConnection(const vector3& point, const vector3& centre, float radius, const matrix3& orientation,
                                vector3& out)
{
    const vector3 d = point - centre, first = orientation.GetRow(0), third = orientation.GetRow(2);
    // Projects the offset onto the circle's plane by dropping its part along the second row, then
    // the length is scaled to the radius as in the horizontal version.
    const vector3 direction = first * dot(d, first) + third * dot(d, third);
    const float length = direction.length();
    out = length > 0.0f ? centre + direction * (radius / length) : centre + vector3(0.0f, 0.0f, radius);
}

float pieFindMaxEntRadius(const Selection& selection)
{
    float radius = kPadSmallestDestinationSize;
    for (const Ent* ent : selection)
        if (ent != nullptr)
            radius = std::max(radius, ent->GetAOESphere().Radius);
    return radius;
}

void pieScreenSizeOfCircleComputeMinMax(const vector3& centre, float minSize, float maxSize, float worldRadius,
                                        float& radius, int& segments, const matrix4& view, const matrix4& projection)
{
    radius = worldRadius;
    segments = MovepadSettings::shared().piePieces;
    // The circle's screen radius as a fraction of the view's width.
    const vector4 eye = vector4(centre.x, centre.y, centre.z, 1.0f) * view;
    const float w = std::fabs((eye * projection).w);
    // Half the projected radius, because clip space spans 2 units across the viewport. For
    // example, radius 10 with projection.m[0] of 1 and w of 100 gives 0.05; a minimum of 0.1 would
    // then double the radius to 20.
    float size = w > 0.0f ? 0.5f * worldRadius * std::fabs(projection.m[0]) / w : 0.0f;
    // With a zero w or a zero radius there is no size to scale by. The world radius set above
    // stands, and the divisions below never see zero.
    if (!(size > 0.0f))
        return;
    if (size > maxSize) {
        radius *= maxSize / size;
        // The size is brought up to date along with the radius so that the minimum test works on
        // the limited value. Should the two bounds ever cross, the minimum therefore wins.
        size = maxSize;
    }
    if (size < minSize)
        radius *= minSize / size;
}

void pieScreenSizeOfCircleCompute(const vector3& centre, float worldRadius, float& radius, int& segments,
                                  const matrix4& view, const matrix4& projection)
{
    const MovepadSettings& s = MovepadSettings::shared();
    pieScreenSizeOfCircleComputeMinMax(centre, s.circleSizeMin, s.circleSizeMax, worldRadius, radius, segments, view,
                                       projection);
}

// ---- Renderer ------------------------------------------------------------------------------------

class Movepad::Renderer {
public:
    // Builds the unit shapes once; drawFan then places them with a matrix instead of recomputing
    // the circle each frame. The piece count is fixed at this point, so a later change of
    // piePieces reaches the line circles but not the fan. The data pointer is kept, not copied,
    // and must outlive the renderer.
    explicit Renderer(Movepad::Data* data) : m_data(data)
    {
        const MovepadSettings& settings = MovepadSettings::shared();
        const int pieces = std::max(3, settings.piePieces);
        // The unit fan: its centre, the circle, and the circle's first point again to close it.
        m_fan.resize(static_cast<size_t>(pieces + 2));
        PadVertex(m_fan[0], vector3(0.0f, 0.0f, 0.0f), vector4(0.0f, 0.0f, 0.0f, 0.0f));
        pieCalcCirclePointsInXZ(vector3(0.0f, 0.0f, 0.0f), 1.0f, m_fan.data() + 1, pieces, 1.0f);
        m_fan[static_cast<size_t>(pieces + 1)] = m_fan[1];
        m_horizon.resize(static_cast<size_t>(std::max(3, settings.horizonPieces)));
        pieCalcCirclePointsInXZ(vector3(0.0f, 0.0f, 0.0f), 1.0f, m_horizon.data(), static_cast<int>(m_horizon.size()),
                                1.0f);
    }

    const MovepadSettings::Colours& colours() const
    {
        const MovepadSettings& settings = MovepadSettings::shared();
        // An order outside the colour table falls back to entry 0, so the index below stays within
        // the array.
        const int32_t command = m_data->command >= 0 && m_data->command < MovepadSettings::kOrderTypes ? m_data->command : 0;
        return settings.colours[command];
    }

    void drawInnerDisc(float cameraDistance, bool focused)
    {
        Movepad::Data& d = *m_data;
        const MovepadSettings& settings = MovepadSettings::shared();
        // With separate discs the radius follows the camera distance, which keeps the disc at a
        // similar size on screen: 1000 away gives 750. Otherwise the circle passes through the
        // plane point, so it shows how far the move reaches over the plane.
        const float radius = settings.separateDiscs ? 0.75f * cameraDistance : (d.planePoint - d.origin).length();
        // Stored in the shared data because drawRangeDisc reads it later in the same frame. With a
        // radius of 750 and a scale of 0.5 halfway through growing, both discs are drawn at 375.
        d.innerRadius = radius * d.scale;
        const vector4 inner = PadHalfAlpha(colours().inner, !focused);
        pieDrawCircleInXZ(d.origin, d.innerRadius, settings.piePieces, inner);
        if (d.shape == Movepad::Shape_Box)
            return;
        const float r = d.innerRadius;
        PadLine(d.origin, inner, d.origin + vector3(r, 0.0f, 0.0f), inner);
        PadLine(d.origin, inner, d.origin - vector3(r, 0.0f, 0.0f), inner);
        PadLine(d.origin, inner, d.origin + vector3(0.0f, 0.0f, r), inner);
        PadLine(d.origin, inner, d.origin - vector3(0.0f, 0.0f, r), inner);
    }

    // The placement maps the unit fan, which lies in the local XZ plane, into the world. There is
    // no check for a missing renderer table here; drawRangeDisc makes it before calling.
    void drawFan(const matrix4& placement, const vector4& colour)
    {
        rndTable* gl = Core::m_gl;
        for (FatVertex& v : m_fan)
            PadColour(v, colour);
        // The disc fades to nothing at its centre.
        m_fan[0].values[kFatColour + 3] = 0.0f;
        // The push and pop keep the placement from reaching whatever is drawn next.
        gl->pushMatrix();
        gl->multMatrix(placement);
        gl->renderPrimitive(triangleFanPrim, static_cast<int>(m_fan.size()), m_fan.data(), kPadPositionColour);
        gl->popMatrix();
    }

    void drawRangeDisc(bool focused, const Camera* camera)
    {
        rndTable* gl = Core::m_gl;
        if (gl == nullptr)
            return;
        Movepad::Data& d = *m_data;
        const BooleanCap caps[] = {6, 5, 1, kCapListEnd};
        CapChanges changed{};
        // The changes are recorded so that restoreCaps can undo them at the end. Blend functions,
        // depth writing and vertex colour are not part of that record and are saved one by one.
        gl->ensureCaps(caps, &changed);
        const unsigned int src = gl->getSrcBlend(), dest = gl->getDestBlend();
        const bool depthWrite = gl->getDepthWrite();
        const vector4 vertexColour = gl->getVertexColour();
        gl->setSrcBlend(srcalphaBlend);
        gl->setDestBlend(invsrcalphaBlend);
        // The range shape is translucent. If it wrote depth, it would hide things drawn behind it
        // afterwards.
        gl->setDepthWrite(false);
        const vector4 range = PadHalfAlpha(colours().range, !focused);
        gl->setVertexColour(range);
        const float R = d.innerRadius;
        if (d.shape == Movepad::Shape_Disc) {
            drawFan(PadScaledAt(d.origin, R), range);
        } else if (d.shape == Movepad::Shape_Sphere) {
            const vector3 eye = camera != nullptr ? camera->getPosition() : vector3(0.0f, 0.0f, 0.0f);
            const vector3 c = d.origin - eye;
            const float length = c.length();
            // Moves the disc towards the camera so that it covers exactly the sphere's outline.
            // With the sphere 5 away and R of 3, along is 0.8 and the disc sits 4 away; radius 3
            // at distance 4 spans the same cone as the tangent lines to the sphere. Inside the
            // sphere the max gives 0, and the disc is centred on the eye.
            const float along = length > 0.0f ? std::sqrt(std::max(0.0f, length * length - R * R)) / length : 0.0f;
            const vector3 offset = c * along;
            const vector3 centre = eye + offset;
            const vector3 f = PadUnitOr(offset, vector3(0.0f, 0.0f, 1.0f));
            // A horizontal vector at right angles to the line of sight. Looking straight up or
            // down makes it zero, and the Z axis, still perpendicular to the sight line, takes
            // over.
            const vector3 u = PadUnitOr(vector3(-f.z, 0.0f, f.x), vector3(0.0f, 0.0f, 1.0f));
            const vector3 v = PadUnitOr(cross(u, f), vector3(0.0f, 0.0f, 1.0f));
            matrix4 m = PadScaledAt(centre, 1.0f);
            // The fan's local Y axis, its normal, is mapped to the sight line in the second row,
            // so its XZ plane faces the camera. The rows carry R themselves, hence the scale of 1
            // above.
            const vector3 rows[3] = {u * R, f * R, v * R};
            for (int r = 0; r < 3; ++r) {
                m.m[4 * r + 0] = rows[r].x;
                m.m[4 * r + 1] = rows[r].y;
                m.m[4 * r + 2] = rows[r].z;
            }
            drawFan(m, range);
        } else {
            drawBox(range, PadHalfAlpha(colours().inner, !focused));
        }
        // Puts back what was saved above. drawBox also changes the vertex colour, so this covers
        // its changes too.
        gl->setVertexColour(vertexColour);
        gl->setDepthWrite(depthWrite);
        gl->setSrcBlend(src);
        gl->setDestBlend(dest);
        gl->restoreCaps(&changed);
    }

    // Draws a box centred on the origin with a corner over the destination's distance. Colour
    // comes from setVertexColour, since the vertices are sent as positions only. The renderer
    // table is used unchecked, so the caller must have made sure of it.
    void drawBox(const vector4& range, const vector4& inner)
    {
        rndTable* gl = Core::m_gl;
        const Movepad::Data& d = *m_data;
        const vector3 v(d.destination.x - d.origin.x, 0.0f, d.destination.z - d.origin.z);
        const vector3 n(-v.z, 0.0f, v.x);
        const float theta = d.boxAngle * (kPadTwoPi / 360.0f);
        const float h = d.destination.y - d.origin.y;
        // The angle splits the horizontal distance between the two sides, while the footprint's
        // corners stay that distance from the origin. With v = (10, 0, 0) and 45 degrees both
        // sides are about 14.1 long, so each corner is 10 away. At 0 degrees B vanishes and the
        // box becomes a flat upright sheet. H doubles the height because the box reaches as far
        // below the plane as above it.
        const vector3 A = v * (2.0f * std::cos(theta)), B = n * (2.0f * std::sin(theta)), H(0.0f, 2.0f * h, 0.0f);
        const vector3 P0 = d.origin - (A + B + H) * 0.5f, P1 = P0 + A, P2 = P1 + H, P3 = P0 + H, P4 = P3 + B,
                      P5 = P0 + B, P6 = P5 + A, Q = P0 + A + B + H;
        const auto fan = [&](const vector3* points, int count) {
            FatVertex vertices[8];
            for (int i = 0; i < count; ++i)
                PadVertex(vertices[i], points[i], range);
            gl->renderPrimitive(triangleFanPrim, count, vertices, kVertexPosition);
        };
        // P0 and Q are opposite corners, and P1 to P6 form the ring of the six others. A fan from
        // each of the two covers the three faces that meet there, so two fans make all six faces;
        // P1 is repeated to close the ring.
        const vector3 low[8] = {P0, P1, P2, P3, P4, P5, P6, P1};
        const vector3 high[8] = {Q, P1, P2, P3, P4, P5, P6, P1};
        gl->setVertexColour(range);
        fan(low, 8);
        fan(high, 8);
        gl->setVertexColour(inner);
        const auto loop = [&](const vector3* points) {
            FatVertex vertices[4];
            for (int i = 0; i < 4; ++i)
                PadVertex(vertices[i], points[i], inner);
            gl->renderPrimitive(lineLoopPrim, 4, vertices, kVertexPosition);
        };
        // These are the two upright faces at either end of B, not the floor and lid. The four
        // separate edges below run along B and join them into the full wireframe.
        const vector3 bottom[4] = {P0, P1, P2, P3}, top[4] = {P5, P6, Q, P4};
        loop(bottom);
        loop(top);
        const vector3 edges[8] = {P0, P5, P1, P6, P2, Q, P3, P4};
        FatVertex lines[8];
        for (int i = 0; i < 8; ++i)
            PadVertex(lines[i], edges[i], inner);
        gl->renderPrimitive(linePrim, 8, lines, kVertexPosition);
    }

    void drawMoveTo(const matrix4& view, const matrix4& projection)
    {
        Movepad::Data& d = *m_data;
        const MovepadSettings& settings = MovepadSettings::shared();
        const vector4 lineColour = d.invalidDestination ? settings.invalidDestinationColour : settings.moveToDiscColour;
        const vector4 planeColour =
            d.invalidDestination ? settings.invalidDestinationColour : settings.moveToPlanarDiscColour;
        float f = 0.0f;
        int segments = settings.piePieces;
        // One radius, measured at the plane point, serves both the plane circle and the raised
        // one, so the two match and the line between their rims stays upright.
        pieScreenSizeOfCircleCompute(d.planePoint, pieFindMaxEntRadius(d.selection), f, segments, view, projection);
        // Within 1 unit of the plane, or with the sphere or box shape, a single circle stands for
        // the destination and takes the destination's colour. Otherwise the plane circle is only
        // the footprint and a second circle is drawn at the real height.
        const bool planar = std::fabs(d.height) <= 1.0f || d.shape != Movepad::Shape_Disc;
        pieDrawCircleInXZ(d.planePoint, f, segments, planar ? lineColour : planeColour);
        vector3 c1, c2;
        pieDetermineDiscConnectionInXZ(d.origin, d.planePoint, f, c1);
        pieDetermineDiscConnectionInXZ(d.origin, d.destination, f, c2);
        if (planar) {
            PadLine(d.origin, lineColour, c1, lineColour);
        } else {
            pieDrawCircleInXZ(d.destination, f, segments, lineColour);
            PadLine(d.origin, planeColour, c1, planeColour);
            PadLine(d.origin, planeColour, c2, planeColour);
            // Blends from the plane's colour at the footprint to the destination's colour at the
            // raised circle.
            PadLine(c1, planeColour, c2, lineColour);
        }
        drawReadout(view, projection);
    }

    void drawReadout(const matrix4& view, const matrix4& projection)
    {
        const Movepad::Data& d = *m_data;
        float sx = 0.0f, sy = 0.0f;
        // Emptied first, so that every early return leaves no text from an earlier frame.
        m_readout.clear();
        m_cost.clear();
        if (!convert3dCoordsTo2d(d.destination, view, projection, &sx, &sy))
            return;
        // The texts are made before the renderer and font checks, so they are kept even when
        // nothing can be printed. m_owner must be set by now; Movepad::draw does so before any
        // drawing.
        m_readout = m_owner->readoutText();
        m_cost = m_owner->costText();
        if (Core::m_gl == nullptr)
            return;
        FontSystem* fonts = FontSystem::instance();
        if (fonts == nullptr)
            return;
        // Choosing the font that is current already answers false: the readout is drawn whenever
        // "default" is current afterwards, and only missing when that font was never loaded.
        fonts->setFont("default");
        if (fonts->currentFont() == nullptr || fonts->currentFont()->getFontname() != "default")
            return;
        // Turns the -1 to 1 screen range into the fonts' 0 to 1: a destination at (0.2, -0.4) is
        // printed around (0.6, 0.3).
        const float x = 0.5f * sx + 0.5f, y = 0.5f * sy + 0.5f;
        const float textHeight = fonts->getFontHeight();
        // The text lies on the screen (0 to 1 both ways), not in the world the disc is drawn in:
        // the fonts' own projection and states, put back after.
        fonts->setAll(true);
        fonts->setColour(kPadReadoutColour);
        float width = 0.0f, height = 0.0f;
        fonts->getPrintSize(m_readout.c_str(), &width, &height);
        fonts->print(x - 0.5f * width, y + 0.5f * textHeight, m_readout.c_str());
        if (!m_cost.empty()) {
            fonts->getPrintSize(m_cost.c_str(), &width, &height);
            // One text height further along y than the distance, and centred on its own width, so
            // the two lines do not overlap.
            fonts->print(x - 0.5f * width, y + 1.5f * textHeight, m_cost.c_str());
        }
        fonts->setAll(false);
    }

    Movepad::Data* m_data;
    Movepad* m_owner = nullptr;
    std::vector<FatVertex> m_fan;
    std::vector<FatVertex> m_horizon;
    // The readout lines of the last frame that showed them (empty when the destination was off
    // screen).
    std::string m_readout, m_cost;
};

Movepad::Renderer* Movepad::createRenderer(Data* data) { return new Renderer(data); }

// Renderer is defined in this source file, so the deletion has to happen here, where the type is
// complete and its vectors and strings are released properly.
void Movepad::RendererDeleter::operator()(Renderer* renderer) const { delete renderer; }

// ---- Readout -------------------------------------------------------------------------------------

std::string Movepad::readoutText() const
{
    const Data& d = *m_data;
    // Rounds to the nearest metre before choosing the form, so 99.6 becomes 100 and is shown as
    // "100m".
    const int32_t m = static_cast<int32_t>(std::floor((d.destination - d.origin).length() + 0.5f));
    char text[64];
    // Past the first form the remainder is cut off, not rounded: 1999 gives "1900m", 9999 gives
    // "9900m" and 12345 gives "12km". With plainMetres the last one reads "12345m".
    if (d.plainMetres || m < 100)
        std::snprintf(text, sizeof text, "%dm", m);
    else if (m > 9999)
        std::snprintf(text, sizeof text, "%dkm", m / 1000);
    else
        std::snprintf(text, sizeof text, "%d00m", m / 100);
    return text;
}

std::string Movepad::costText() const
{
    const Data& d = *m_data;
    if (d.command != kPadOrderHyperspace)
        return std::string();
    // The label in the font's narrow text (what the readout prints).
    std::string label;
    for (wchar_t c : d.costLabel)
        label.push_back(c < 128 ? static_cast<char>(c) : '?');
    char text[96];
    // A label too long for the buffer is cut short by snprintf, not written past its end.
    std::snprintf(text, sizeof text, "%d %s", d.hyperspaceCost.Whole(), label.c_str());
    return text;
}

// ---- Feet ----------------------------------------------------------------------------------------

void Movepad::singleFootCompute(const vector3& position, float worldRadius, const matrix4& view,
                                const matrix4& projection, bool show)
{
    Data& d = *m_data;
    const MovepadSettings& settings = MovepadSettings::shared();
    if (!show || std::fabs(position.y - d.origin.y) < settings.shipCloseToPlaneDistance)
        return;
    float r = worldRadius;
    int segments = 0;
    // Sized at the point on the plane below or above the object, because that is where the foot's
    // circle is drawn.
    pieScreenSizeOfCircleComputeMinMax(vector3(position.x, d.origin.y, position.z), settings.circleSizeMin,
                                       settings.circleSizeMax, worldRadius, r, segments, view, projection);
    bool merged = false;
    for (Data::FootInfo& foot : d.feet) {
        const float sum = r + foot.radius;
        // Feet merge when their circles overlap on the plane and their heights differ by less than
        // twice the summed radii, so objects far apart vertically keep separate feet.
        if (sum > PadHorizontalDistance(foot.position, position) && 2.0f * sum > std::fabs(foot.position.y - position.y)) {
            const float half = 0.5f * (foot.position - position).length();
            // The merged foot sits midway and keeps the largest of the old radius, the new radius
            // and half the gap. A foot of radius 10 at x = 0 and a new one of 5 at x = 12, at
            // equal heights, become one at x = 6 with radius 10. Since positions shift with each
            // merge, the order of calls affects the result.
            foot.position = (foot.position + position) * 0.5f;
            foot.radius = std::max({foot.radius, half, r});
            merged = true;
        }
    }
    if (!merged)
        d.feet.push_back({position, r});
}

void Movepad::renderFootList()
{
    Data& d = *m_data;
    const MovepadSettings& settings = MovepadSettings::shared();
    // Starts from a radius of 0, which means no snap; allSquadsFeetCompute tests for exactly that.
    d.snappedFoot = Data::FootInfo();
    // One past the last index stands for none, so the comparison in the drawing loop matches no
    // foot.
    size_t snapped = d.feet.size();
    if (d.shape == Shape_Disc) {
        for (size_t k = 0; k < d.feet.size(); ++k) {
            const Data::FootInfo& foot = d.feet[k];
            // The distance is the sum of the two axis offsets, so the snap area is a diamond
            // inside the circle. With radius 10, an offset of 6 and 6 sums to 12 and does not
            // snap, though it lies about 8.5 from the centre. If several feet match, the last one
            // wins.
            if (foot.radius > std::fabs(foot.position.x - d.planePoint.x) + std::fabs(foot.position.z - d.planePoint.z)) {
                d.snappedFoot = foot;
                snapped = k;
            }
        }
    }
    for (size_t k = 0; k < d.feet.size(); ++k) {
        const Data::FootInfo& foot = d.feet[k];
        const vector3 onPlane(foot.position.x, d.origin.y, foot.position.z);
        const bool isSnapped = k == snapped;
        const vector4 plane = isSnapped ? settings.moveToPlanarDiscColour : settings.shipOnPlaneColour;
        const vector4 top = isSnapped ? settings.moveToDiscColour : settings.shipOnPlaneColour;
        pieDrawCircleInXZ(onPlane, foot.radius, settings.piePieces, plane);
        PadLine(foot.position, top, onPlane, plane);
    }
}

void Movepad::allSquadsFeetCompute(const Camera* camera, bool show)
{
    Data& d = *m_data;
    // Has to be read before renderFootList, which overwrites the snapped foot.
    const bool wasSnapped = d.snappedFoot.radius != 0.0f;
    const matrix4 view = camera != nullptr ? camera->getViewMatrix() : matrix4::ident;
    const matrix4 projection = camera != nullptr ? camera->getProjectionMatrix() : matrix4::ident;
    const vector3 eye = camera != nullptr ? camera->getPosition() : vector3(0.0f, 0.0f, 0.0f);
    const float blobThreshold = MovepadSettings::shared().blobThreshold;
    if (universe != nullptr) {
        const Player* local = universe->getCurrentPlayer();
        // The index is held at 0 or above before the cast, since a negative one would turn into a
        // huge unsigned number. Without a local player, index 0 is used.
        const uint32_t player = static_cast<uint32_t>(local != nullptr ? std::max(0, local->getPlayerIndex()) : 0);
        // The map keeps the squadrons in ascending id order: the same feet on every machine.
        for (const auto& entry : universe->getSquadronIDMap()) {
            Squadron* squadron = entry.second;
            if (squadron == nullptr || squadron->m_Ships.empty() || !(squadron->m_rectangle[2] > squadron->m_rectangle[0]))
                continue;
            EntWithMesh* first = dynamic_cast<EntWithMesh*>(squadron->m_Ships[0]);
            // The first ship stands for the whole squadron: unless this player sees it fully and
            // its mesh check answers 5, the squadron gets no foot.
            if (first == nullptr || first->getVisibility().getVisibility(player) != VisFull ||
                first->checkMeshInView(camera, nullptr) != 5)
                continue;
            // Run just before the centre and radius are read, so that the foot uses bounds
            // computed this frame.
            squadron->computeBounds();
            singleFootCompute(squadron->m_boundsCentre, squadron->m_radius, view, projection, show);
        }
        // The sensors view's blobs are gathered once the main interface holds them.
        if (DustCloudGroupManager* clouds = DustCloudGroupManager::instance()) {
            for (const auto& entry : clouds->groups()) {
                DustCloudGroup* group = entry.second;
                if (group == nullptr || group->clouds().empty())
                    continue;
                // The first cloud's distance decides for the group: from the threshold outwards
                // the group gets a single foot, nearer each cloud gets its own.
                if ((group->clouds()[0]->getPosition() - eye).length() >= blobThreshold) {
                    singleFootCompute(group->getPosition(), group->getRadius(), view, projection, show);
                } else {
                    for (Ent* cloud : group->clouds())
                        if (cloud != nullptr)
                            singleFootCompute(cloud->getPosition(), cloud->GetAOESphere().Radius, view, projection,
                                              show);
                }
            }
        }
    }
    renderFootList();
    // Only the change from no snap to a snap plays the sound. Staying on a foot, or passing
    // directly from one to another, is silent.
    if (!wasSnapped && d.snappedFoot.radius != 0.0f) {
        ++m_highlightPlays;
        if (SoundManager* sound = SoundManager::i())
            sound->PlayPatch(d.highlightSound, -1, nullptr, -1L, 0.0f);
    }
    // The list is rebuilt every frame; keeping it would merge the old feet with the new ones. The
    // snapped foot is a copy and survives this.
    d.feet.clear();
}

// ---- Frame ---------------------------------------------------------------------------------------

void Movepad::draw(const Camera* camera, const matrix4& projection, const Selection&, bool)
{
    Data& d = *m_data;
    const MovepadSettings& settings = MovepadSettings::shared();
    // A disc that is switched off is still drawn while it shrinks. Leaving here comes before any
    // renderer state is changed, so there is nothing to put back.
    if (d.mode == Mode_Off && d.scaleState != Scale_Shrinking)
        return;
    rndTable* gl = Core::m_gl;
    CapChanges changed{};
    unsigned int src = 0, dest = 0;
    if (gl != nullptr) {
        const BooleanCap caps[] = {5, 1, 16, 6, kCapListEnd};
        gl->ensureCaps(caps, &changed);
        src = gl->getSrcBlend();
        dest = gl->getDestBlend();
        gl->setSrcBlend(srcalphaBlend);
        gl->setDestBlend(invsrcalphaBlend);
    }
    // The disc's scaling in and out.
    if (d.scaleState == Scale_Growing || d.scaleState == Scale_Shrinking) {
        const bool growing = d.scaleState == Scale_Growing;
        const float time = growing ? settings.scaleUpTime : settings.scaleDownTime;
        if (time == 0.0f) {
            d.scale = 1.0f;
            d.scaleState = Scale_Steady;
        } else {
            d.scaleTimer += taskDeltaTimeElapsed();
            if (d.scaleTimer >= time) {
                // Held at the full time so that a growing disc ends at a scale of exactly 1, even
                // when a long frame overshoots. With a time of 0.5, a timer of 0.25 gives 0.5.
                d.scaleTimer = time;
                d.scaleState = Scale_Steady;
            }
            d.scale = growing ? d.scaleTimer / time : (d.scaleTimer - time) / time;
        }
    } else {
        d.scale = 1.0f;
    }
    m_renderer->m_owner = this;
    const vector3 eye = camera != nullptr ? camera->getPosition() : vector3(0.0f, 0.0f, 0.0f);
    // Must come before drawRangeDisc, which uses the radius stored here. It is also the one part
    // drawn while a switched-off disc shrinks.
    m_renderer->drawInnerDisc((eye - d.origin).length(), d.focused);
    if (d.mode == Mode_On) {
        allSquadsFeetCompute(camera, true);
        // The destination needs both focus and a camera, while the feet and the range disc are
        // drawn without focus too, the latter at half alpha. The destination uses the projection
        // passed in; the feet are sized with the camera's own.
        if (d.focused && camera != nullptr)
            m_renderer->drawMoveTo(camera->getViewMatrix(), projection);
        m_renderer->drawRangeDisc(d.focused, camera);
    }
    if (gl != nullptr) {
        gl->setSrcBlend(src);
        gl->setDestBlend(dest);
        gl->restoreCaps(&changed);
    }
}
