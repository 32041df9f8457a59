// The legacy dot batch: one buffer of 256 vertices, drawn as points through the renderer's table.
#include <cmath>

#include "Source/Engine/DotManager.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/Mesh.h"

namespace {

// Position (x, y, z) and colour: the vertex's first eight floats carry the point.
constexpr uint32_t kPointMask = kVertexPosition | kVertexColour;
constexpr PrimitiveType kPoints = pointPrim;

}  // namespace

DotManager* DotManager::create()
{
    auto* manager = new DotManager();
    manager->m_vertices = new FatVertex[kBufferPoints];
    return manager;
}

DotManager::~DotManager() { delete[] m_vertices; }

void DotManager::batchPoint(const vector4& position, const vector4& colour, float size, BlendFunc src, BlendFunc dst)
{
    if (m_count > 0 && m_size > 0.0f) {
        // A size that is not a number never equals anything: such a point draws on its own.
        const bool sameSize = !std::isnan(size) && !std::isnan(m_size) && size == m_size;
        if (!sameSize || src != m_src || dst != m_dst)
            flushPointBatch();
    }
    if (m_count > kMaxBatch - 1)
        flushPointBatch();
    m_size = size;
    m_src = src;
    m_dst = dst;
    float* v = m_vertices[m_count].values;
    v[kFatPosition + 0] = position.x;
    v[kFatPosition + 1] = position.y;
    v[kFatPosition + 2] = position.z;
    v[kFatPosition + 3] = position.w;
    v[kFatColour + 0] = colour.x;
    v[kFatColour + 1] = colour.y;
    v[kFatColour + 2] = colour.z;
    v[kFatColour + 3] = colour.w;
    ++m_count;
}

void DotManager::flushPointBatch()
{
    if (m_count == 0)
        return;
    rndTable* gl = Core::m_gl;
    if (gl == nullptr) {
        m_count = 0;
        return;
    }
    // Depth test, face culling, blending and point smoothing.
    const BooleanCap caps[] = {1, 3, 6, 40, kCapListEnd};
    CapChanges changed{};
    gl->ensureCaps(caps, &changed);
    const unsigned int srcBlend = gl->getSrcBlend();
    const unsigned int destBlend = gl->getDestBlend();
    const float pointSize = gl->getPointSize();
    gl->setSrcBlend(m_src);
    gl->setDestBlend(m_dst);
    gl->setPointSize(m_size);
    gl->renderPrimitive(kPoints, static_cast<int>(m_count), m_vertices, kPointMask);
    m_count = 0;
    gl->setPointSize(pointSize);
    gl->setSrcBlend(srcBlend);
    gl->setDestBlend(destBlend);
    gl->restoreCaps(&changed);
}

std::vector<DotManager::Point> DotManager::batched() const
{
    std::vector<Point> points;
    points.reserve(m_count);
    for (uint32_t k = 0; k < m_count; ++k) {
        const float* v = m_vertices[k].values;
        points.push_back({vector3(v[kFatPosition], v[kFatPosition + 1], v[kFatPosition + 2]),
                          vector4(v[kFatColour], v[kFatColour + 1], v[kFatColour + 2], v[kFatColour + 3]), m_size,
                          m_src, m_dst});
    }
    return points;
}
