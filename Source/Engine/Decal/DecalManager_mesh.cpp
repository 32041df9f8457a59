// This edition's decal geometry: each decal keeps its own vertices, with a tangent frame and the
// time it was made, and draws them unindexed.
#include "Source/Engine/Decal/DecalManager.h"

#include <algorithm>
#include <cmath>

#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxNamedData.h"

namespace {

// Position, normal, texture coordinates 0, 1 and 2, tangent and binormal.
constexpr int kDecalVertexFormat = 0x603B;

struct Vec {
    float x, y, z;
};

Vec Sub(const float* a, const float* b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// v - n (n . v), normalised; (0, 0, 1) when that vanishes or is not a number.
void Orthonormal(const Vec& v, const float* n, float* out)
{
    const float d = n[0] * v.x + n[1] * v.y + n[2] * v.z;
    const float x = v.x - n[0] * d;
    const float y = v.y - n[1] * d;
    const float z = v.z - n[2] * d;
    const float length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0f) || !std::isfinite(length)) {
        out[0] = 0.0f;
        out[1] = 0.0f;
        out[2] = 1.0f;
        return;
    }
    out[0] = x / length;
    out[1] = y / length;
    out[2] = z / length;
}

}  // namespace

DecalManager::DecalManager() : m_placeholder(new Object(this)) {}

DecalManager::~DecalManager() = default;

bool DecalManager::Object::SetMesh(const DecalRefMesh* mesh, const std::vector<FatVertex>& vertices,
                                   const std::vector<unsigned short>& indices, const std::vector<unsigned short>& faces)
{
    m_mesh = mesh;
    m_vertices.clear();
    m_indices.clear();
    float table[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GFX_globalGetTimeTable(table);
    m_vertices = vertices;

    for (size_t k = 0; k + 2 < m_vertices.size(); k += 3) {
        FatVertex* v = &m_vertices[k];
        const Vec e1 = Sub(v[1].pos, v[0].pos);
        const Vec e2 = Sub(v[2].pos, v[0].pos);
        const float du1 = v[1].uv[0][0] - v[0].uv[0][0];
        const float dv1 = v[1].uv[0][1] - v[0].uv[0][1];
        const float du2 = v[2].uv[0][0] - v[0].uv[0][0];
        const float dv2 = v[2].uv[0][1] - v[0].uv[0][1];
        const float determinant = du1 * dv2 - du2 * dv1;
        // Degenerate texture coordinates have no frame: both directions fall to (0, 0, 1) below
        // instead of carrying an infinite scale into NaN.
        const bool degenerate = !(determinant != 0.0f) || !std::isfinite(1.0f / determinant);
        const float r = degenerate ? 0.0f : 1.0f / determinant;
        const Vec tangent = {(e1.x * dv2 - e2.x * dv1) * r, (e1.y * dv2 - e2.y * dv1) * r, (e1.z * dv2 - e2.z * dv1) * r};
        const Vec binormal = {(e2.x * du1 - e1.x * du2) * r, (e2.y * du1 - e1.y * du2) * r, (e2.z * du1 - e1.z * du2) * r};
        for (int i = 0; i < 3; ++i) {
            v[i].uv[2][0] = table[2];
            v[i].uv[2][1] = table[0];
            Orthonormal(tangent, v[i].norm, v[i].tan);
            Orthonormal(binormal, v[i].norm, v[i].binorm);
        }
    }

    m_indices.assign(indices.begin(), indices.begin() + std::min(indices.size(), m_vertices.size()));
    m_faces = faces;
    return true;
}

void DecalManager::Object::freeVertices()
{
    m_vertices.clear();
    m_indices.clear();
}

void DecalManager::Object::Render() const
{
    if (m_vertices.empty())
        return;
    GFX_drawDynamicFat(PRIM_Triangles, m_vertices.data(), static_cast<int>(m_vertices.size()), nullptr, 0,
                       kDecalVertexFormat);
}
