// The sky's star lists built into one vertex array each and drawn through the surface
// "bg_starfield".
#include "Source/Engine/Graphics/StarField.h"

#include <cmath>

#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/GL/gfxTypes.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace {

// "starScale": one float handed to each list's surface instance as it draws.
float starInfo_Scale = 1.0f;
// Built on the first call and kept for the program's life. The entry holds the address of
// starInfo_Scale, so a new scale needs just a write to that float, not a new set.
std::vector<namedData*>* StarInfoSet()
{
    static std::vector<namedData*>* set = [] {
        auto* values = new std::vector<namedData*>;
        auto* scale = new namedData;
        scale->identifier = GFX_identGenStr("starScale", false);
        scale->size = 4;
        scale->type = DT_Float;
        scale->data = &starInfo_Scale;
        values->push_back(scale);
        return values;
    }();
    return set;
}

// Corner offsets along right (a) and up (b) and the texture coordinates (t, v) per type.
struct Corners {
    float a[4], b[4], t[4], v[4];
};
// With half size h, the textured corners lie at (-h, h), (h, h), (h, -h), (-h, -h), a square of
// side 2h. The point corners lie on the axes at (h, 0), (0, -h), (-h, 0), (0, h), so there h is
// half the diagonal.
constexpr Corners kTexturedCorners = {{-1, 1, 1, -1}, {1, 1, -1, -1}, {1, 0, 0, 1}, {1, 1, 0, 0}};
constexpr Corners kPointCorners = {{1, 0, -1, 0}, {0, -1, 0, 1}, {0, 0, 1, 1}, {0, 1, 1, 0}};

vector3 Normalised(const vector3& v, const vector3& fallback)
{
    const float length = std::sqrt(dot(v, v));
    return length > 0.0f ? v * (1.0f / length) : fallback;
}

}  // namespace

StarList::StarList(StarType type) : m_type(type)
{
    m_surface = GFX_surfInstanceCreate(GFX_surfLoad("bg_starfield", false));
    if (type == Point)
        m_texture = TextureRegistry::find("Data:Background/Stars/point.tga", true, true, false, "def");
}

StarList::~StarList()
{
    dropTexture();
    GFX_surfInstanceDestroy(&m_surface);
    GFX_vaoHandleDestroy(&m_vertexArray);
}

// The registry may already be gone when a list dies, hence the check. The pointer is not cleared:
// a caller either overwrites it, as setTexture does, or is being destroyed.
void StarList::dropTexture()
{
    if (m_texture != nullptr && TextureRegistry::current() != nullptr)
        TextureRegistry::current()->releaseTexture(m_texture);
}

void StarList::BuildQuads(StarType type, const std::vector<Star>& stars, std::vector<FatVertex>& vertices,
                          std::vector<uint16_t>& indices)
{
    vertices.assign(stars.size() * 4, FatVertex{});
    indices.clear();
    indices.reserve(stars.size() * 6);
    const Corners& corners = type == Textured ? kTexturedCorners : kPointCorners;
    for (size_t i = 0; i < stars.size(); ++i) {
        const Star& s = stars[i];
        const vector3 p(s.x, s.y, s.z);
        const float distance = std::sqrt(dot(p, p));
        // A point's half size grows with its distance, which cancels the perspective. With near
        // width 20, near distance 10 and size 64, a star 1000 away gets 1000 * (64 / 1024 * 20) /
        // 10 = 125, and one 2000 away gets 250. The display settings are baked in here, so lists
        // have to be built after SetDisplaySettings and rebuilt when it changes; the initial near
        // width of 0 gives quads without area.
        const float h = type == Textured ? s.size * 0.5f
                                         : (s_nearDist != 0.0f ? distance * (s.size / 1024.0f * s_nearWidth) / s_nearDist
                                                               : 0.0f);
        const vector3 d = Normalised(p, vector3(0.0f, 0.0f, 1.0f));
        // World up with its part along the view direction removed. A star straight above or below
        // leaves nothing, and z steps in, so the quad keeps its area.
        const vector3 u = Normalised(vector3(0.0f, 1.0f, 0.0f) - d * d.y, vector3(0.0f, 0.0f, 1.0f));
        const vector3 r = cross(u, d);
        for (int k = 0; k < 4; ++k) {
            FatVertex& v = vertices[i * 4 + static_cast<size_t>(k)];
            const vector3 at = p + r * (corners.a[k] * h) + u * (corners.b[k] * h);
            v.pos[0] = at.x;
            v.pos[1] = at.y;
            v.pos[2] = at.z;
            v.pos[3] = 1.0f;
            v.rgba[0] = s.r;
            v.rgba[1] = s.g;
            v.rgba[2] = s.b;
            v.rgba[3] = s.a;
            v.uv[0][0] = corners.t[k];
            v.uv[0][1] = corners.v[k];
        }
        // Star 16383 starts at vertex 65532 and ends at 65535, the last 16-bit index; one more
        // star would wrap round to vertex 0.
        const uint16_t base = static_cast<uint16_t>(i * 4);
        for (uint16_t corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<uint16_t>(base + corner));
    }
}

void StarList::build()
{
    // The old array and bounds go first, so a list without stars ends with neither, and draw()
    // then does nothing.
    GFX_vaoHandleDestroy(&m_vertexArray);
    m_bounds.Reset();
    m_boundsValid = false;
    if (m_stars.empty())
        return;
    std::vector<FatVertex> vertices;
    std::vector<uint16_t> indices;
    BuildQuads(m_type, m_stars, vertices, indices);
    m_vertexArray = GFX_vaoHandleFromFat(vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                                         static_cast<int>(indices.size()), 15);
    for (const Star& s : m_stars)
        m_bounds.BuildAdd(vector3(s.x, s.y, s.z));
    m_boundsValid = true;
}

bool StarList::draw(float scale) const
{
    if (!m_vertexArray.isValid())
        return true;
    // All lists share this one float, so each draw writes its own scale before binding the
    // surface.
    starInfo_Scale = scale;
    GFX_surfInstanceSetData(m_surface, StarInfoSet());
    if (m_texture != nullptr)
        GFX_texHandleBind(m_texture->getHandle(), 0);
    if (GFX_surfInstanceBind(m_surface)) {
        for (int layer = GFX_surfInstanceNextLayer(0, 0); layer > 0; layer = GFX_surfInstanceNextLayer(layer, 0)) {
            GFX_drawVAO(PRIM_Triangles, m_vertexArray);
            ++m_drawCalls;
        }
    }
    return true;
}
