// Arcs drawn one visible interval at a time through the renderer's table: each interval is a line
// strip over one static vertex array laid out by sine-table step, so an interval starting at table
// step b takes the vertices from index b on.
#include "Source/Engine/Graphics/ArcArray.h"

#include <cmath>

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/Mesh.h"

namespace {

constexpr float kStripTwoPi = 6.2831855f;
constexpr float kStripStep = 3.14159265f / 32.0f;
constexpr int kStripCosineOffset = 16;
constexpr int kStripVertices = ArcArray::kMaxSegmentPoints;
// Position (x, y, z) and colour: the only parts of the vertices filled.
constexpr uint32_t kStripMask = kVertexPosition | kVertexColour;

FatVertex gStrip[kStripVertices];

// Wrapped by one turn, then held to 0..2 pi: an angle further out must not index past the array.
float IntoRange(float angle)
{
    const float wrapped = ArcArray::intoCircle(angle);
    if (!(wrapped >= 0.0f))
        return 0.0f;
    return wrapped > kStripTwoPi ? kStripTwoPi : wrapped;
}

void Place(int index, const vector3& centre, float radius, const vector4& colour, float cosine, float sine)
{
    float* v = gStrip[index].values;
    v[kFatPosition + 0] = centre.x + radius * cosine;
    v[kFatPosition + 1] = centre.y;
    v[kFatPosition + 2] = centre.z + radius * sine;
    v[kFatPosition + 3] = 1.0f;
    v[kFatColour + 0] = colour.x;
    v[kFatColour + 1] = colour.y;
    v[kFatColour + 2] = colour.z;
    v[kFatColour + 3] = colour.w;
}

}  // namespace

void ArcArray::clear() { m_arcs.clear(); }

int ArcArray::renderArcSegment(const vector3& centre, float radius, const vector4& colour, float start,
                               float end) const
{
    const float from = IntoRange(start);
    const float to = IntoRange(end);
    const float* table = sineTable();
    const int first = tableIndex(from);
    int index = first;
    Place(index, centre, radius, colour, std::cos(from), std::sin(from));
    // The table angles after the start up to the end; the last slot stays for the exact end.
    for (int step = 1; index + 1 < kStripVertices - 1; ++step) {
        const float angle = from + static_cast<float>(step) * kStripStep;
        if (!(angle <= to))
            break;
        const int entry = tableIndex(angle);
        ++index;
        Place(index, centre, radius, colour, table[entry + kStripCosineOffset], table[entry]);
    }
    ++index;
    Place(index, centre, radius, colour, std::cos(to), std::sin(to));
    const int count = index - first + 1;
    if (rndTable* gl = Core::m_gl)
        gl->renderPrimitive(lineStripPrim, count, &gStrip[first], kStripMask);
    return count - 1;
}
