// Arcs drawn into the frame's line batch; emptying an array.
#include "Source/Engine/Graphics/ArcArray.h"

#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxVertex.h"

void ArcArray::clear() { m_arcs.clear(); }

int ArcArray::renderArcSegment(const vector3& centre, float radius, const vector4& colour, float start,
                               float end) const
{
    // The buffer is shared by all calls, so two threads must not draw arcs at once.
    static vector3 points[kMaxSegmentPoints];
    const int n = segmentPoints(centre, radius, start, end, points);
    unsigned short* indices = nullptr;
    batchVertex* vertices = GFX_batchGeoReserve(BATCH_Lines, n, 2 * n, &indices);
    // Without room in the batch the segment is dropped whole, before anything is written or
    // claimed.
    if (vertices == nullptr || indices == nullptr)
        return 0;
    for (int i = 0; i < n; ++i) {
        batchVertex& v = vertices[i];
        v.pos[0] = points[i].x;
        v.pos[1] = points[i].y;
        v.pos[2] = points[i].z;
        v.pos[3] = 1.0f;
        v.rgba[0] = colour.x;
        v.rgba[1] = colour.y;
        v.rgba[2] = colour.z;
        v.rgba[3] = colour.w;
        v.uv[0] = v.uv[1] = 0.0f;
    }
    // Neighbouring points share a vertex: three points give the index pairs 0-1 and 1-2, so four
    // indices are claimed of the six reserved.
    for (int i = 0; i + 1 < n; ++i) {
        indices[2 * i] = static_cast<unsigned short>(i);
        indices[2 * i + 1] = static_cast<unsigned short>(i + 1);
    }
    GFX_batchGeoClaim(BATCH_Lines, n, 2 * (n - 1));
    return n - 1;
}

