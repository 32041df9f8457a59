// The ring renderer: one per ring type, collecting a record per visible ring between Begin and End
// and drawing them as camera-facing or oriented quads through the surface "fx_ring_basic", or as
// meshes.
#include "Source/Render/FxGL/FXRingRenderer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Source/FileIO/FilePath.h"
#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/FXShader.h"
#include "Source/Render/FxGL/FXUtil.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace FXRing {

namespace {

// The extension of a name in lower case ("" when none).
std::string LowerExtension(const std::string& name) { return TextureRegistry::extensionOf(name.c_str()); }

}  // namespace

// Without an instance the call does nothing, so quad rings can be handed shader parameters like
// any other object.
void Obj::SetShaderParamsCRC(unsigned int nameCRC, unsigned int paramCRC, dataType type, const void* data, int count)
{
    if (meshInstance != nullptr)
        meshInstance->setSurfParamCRC(nameCRC, paramCRC, type, data, count);
}

// Renderer --------------------------------------------------------------------------------------------------

Renderer::Renderer(const Type* type) : m_type(type)
{
    // The surface and the scene depth handle are fetched in both modes, because End binds the
    // depth before it chooses between quads and meshes.
    const dynHandle surface = GFX_surfLoad("fx_ring_basic", false);
    if (surface.isValid())
        m_surface = GFX_surfInstanceCreate(surface);
    m_sceneDepth = GFX_textureGetNamed(GFX_identGenStr("scene_depth", false));
    // One source is loaded, the texture or the mesh. An empty name leaves the pointers null, which
    // BuildQuad tests for through m_shader.
    if (!type->useMesh) {
        if (!type->texture.empty()) {
            if (LowerExtension(type->texture) == ".anim")
                FXLoadTextureAnim(type->texture, type->blending, false, m_animation, m_shader);
            else
                FXLoadTexture(type->texture, type->blending, false, m_texture, m_shader);
        }
    } else if (!type->mesh.empty()) {
        // The extension decides between a list of meshes and a single one. If the load fails,
        // m_meshRadius keeps its default of 1.
        if (LowerExtension(type->mesh) == ".apmx") {
            if (FXLoadGeometryList(type->mesh, m_meshList))
                m_meshRadius = m_meshList->getMaxRadius();
        } else if (FXLoadGeometry(type->mesh, m_mesh)) {
            float r = 0.0f;
            vector3 centre(0.0f, 0.0f, 0.0f);
            m_mesh->getBoundingSphere(&r, &centre);
            // The sphere need not be centred on the mesh's origin, so its distance from there is
            // added: radius 2 with a centre 3 away reaches 5.
            m_meshRadius = r + centre.length();
        }
    }
}

// The shader holds plain pointers and frees nothing they point to, so the texture and the
// animation are given up here. The texture goes back to the registry only while one still exists,
// and the mesh is released, not deleted.
Renderer::~Renderer()
{
    if (m_texture != nullptr && TextureRegistry::current() != nullptr)
        TextureRegistry::current()->releaseTexture(m_texture);
    if (m_surface.isValid())
        GFX_surfInstanceDestroy(&m_surface);
    delete m_animation;
    delete m_shader;
    if (m_mesh != nullptr)
        m_mesh->release();
    delete m_meshList;
}

// Reads the columns of the view matrix, which are the camera's axes in world space, into the rows
// of m_billboard. The first is negated, so the basis has the opposite handedness to the view's.
// FXGL::m_view must be current before this runs, since Collect uses the result for meshes.
void Renderer::Begin()
{
    const matrix4& V = FXGL::m_view;
    m_billboard = matrix4::ident;
    m_billboard.PutVector3InRow(2, MathHelp::FastNormalise(vector3(V.m[2], V.m[6], V.m[10]), vector3(0, 0, 1)));
    m_billboard.PutVector3InRow(1, MathHelp::FastNormalise(vector3(V.m[1], V.m[5], V.m[9]), vector3(0, 1, 0)));
    m_billboard.PutVector3InRow(0, MathHelp::FastNormalise(vector3(-V.m[0], -V.m[4], -V.m[8]), vector3(1, 0, 0)));
    m_parms.clear();
}

void Renderer::Collect(const Obj& ring, const vector4& colour)
{
    const Type& T = *m_type;
    const float size = ring.scale * ring.currentRadius;
    // Written as a negated test so that a NaN size is dropped along with zero and negative ones.
    if (!(size > 0.0f))
        return;
    Parms p;
    p.transform = matrix4::ident;
    // The offset is a fraction of the ring's length: 0.5 along Z at length 10 puts the centre 5
    // units along the ring's own Z axis.
    const vector3 centre0 = (ring.currentOffset * ring.length) * ring.transform;
    vector3 centre = centre0;
    if (size != 1.0f)
        p.transform.Scale(size);
    // Only meshes are turned to the camera here. A quad keeps an unturned matrix of scale and Z
    // spin, and its vertices carry the billboard flag instead.
    if (T.billboard) {
        if (T.useMesh)
            p.transform = m_billboard * p.transform;
        if (ring.spin.z != 0.0f)
            MathHelp::Matrix4RotateZ(p.transform, ring.spin.z);
    } else {
        matrix4 rotation = ring.transform;
        // The position is already in centre; left in the rotation it would be added a second time
        // by TranslateSelf.
        MathHelp::SetTranslation(rotation, vector3(0.0f, 0.0f, 0.0f));
        p.transform = p.transform * rotation;
        // Rotations do not commute, so changing the X, Y, Z order changes how a ring with several
        // spins looks.
        if (ring.spin.x != 0.0f)
            MathHelp::Matrix4RotateX(p.transform, ring.spin.x);
        if (ring.spin.y != 0.0f)
            MathHelp::Matrix4RotateY(p.transform, ring.spin.y);
        if (ring.spin.z != 0.0f)
            MathHelp::Matrix4RotateZ(p.transform, ring.spin.z);
        // Rows 0 and 1 are the local X and Y axes, row 2 is Z. With size 1, scale 0.5 and length 8
        // the axes become 0.5, 0.5 and 8 long. BuildQuad reads only rows 0 and 1, so the stretch
        // by length shows on meshes alone.
        if (T.beamScale != 0.0f) {
            for (int c = 0; c < 3; ++c) {
                p.transform.m[c] *= T.beamScale;
                p.transform.m[4 + c] *= T.beamScale;
                p.transform.m[8 + c] *= ring.length;
            }
        }
    }
    // A mesh is moved bodily along the view's Z axis; a quad passes its depth offset on in its
    // vertices.
    if (T.useMesh && T.depthOffset != 0.0f)
        centre = centre + m_billboard.GetRow(2) * T.depthOffset;
    MathHelp::TranslateSelf(p.transform, centre);
    p.colour = colour;
    p.age = ring.age;
    p.size = size;
    p.depthOffset = T.depthOffset;
    p.frameIndex = ring.frameIndex;
    // The record keeps a bare pointer, so the instance has to stay alive until End has drawn it.
    p.meshInstance = ring.meshInstance;
    p.billboard = T.billboard ? 1 : 0;
    m_parms.push_back(p);
}

void Renderer::End()
{
    if (m_parms.empty())
        return;
    if (m_sceneDepth.isValid())
        GFX_texHandleBind(m_sceneDepth, 7);
    if (m_type->useMesh) {
        if (m_parms.front().meshInstance != nullptr)
            DrawMeshes();
    } else if (m_surface.isValid() && GFX_surfInstanceBind(m_surface)) {
        // Each layer of the surface draws the whole set again, so DrawQuads must leave m_parms as
        // it found it.
        for (int layer = GFX_surfInstanceNextLayer(0, 0); layer > 0; layer = GFX_surfInstanceNextLayer(layer, 0))
            DrawQuads();
    }
    m_parms.clear();
}

void Renderer::DrawMeshes()
{
    static const unsigned fxInfoId = GFX_identGenStr("fxInfo", false);
    const FXBlendFactors factors = FXBlendFor(m_type->blending);
    // Blending belongs to the type, so it is set once for the whole batch, with the same factors
    // for colour and alpha.
    GFX_globalQuickStateBlendOps(factors.source, factors.source, factors.destination, factors.destination, true);
    const matrixType previous = GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixPush();
    const bool alphaSource = factors.source == BLEND_SrcAlpha;
    for (const Parms& p : m_parms) {
        // Rings without a mesh of their own (a list that did not load for them) draw nothing.
        if (p.meshInstance == nullptr)
            continue;
        ParentMesh* mesh = dynamic_cast<ParentMesh*>(const_cast<Mesh*>(p.meshInstance->mesh()));
        if (mesh == nullptr)
            continue;
        GFX_matrixSet(p.transform);
        // After the colour come two flags: whether the source factor is source alpha, and whether
        // the destination counts at all. Blending 1 gives 1 and 1, blending 2 gives 0 and 1,
        // blending 3 gives 0 and 0.
        const float info[8] = {p.colour.x, p.colour.y, p.colour.z, p.colour.w, alphaSource ? 1.0f : 0.0f,
                               factors.destination != BLEND_Zero ? 1.0f : 0.0f, 0.0f, 0.0f};
        GFX_globalSetDataSingle(fxInfoId, DT_Float, info, sizeof info);
        mesh->renderSubMesh(FXGL::m_view, p.meshInstance, 0, 1.0f, 0);
    }
    GFX_matrixPop();
    GFX_matrixSetType(previous);
}

bool Renderer::BuildQuad(const Parms& p, float* out, Texture*& texture) const
{
    if (m_shader == nullptr)
        return false;
    vector2 uv[4];
    bool haveUV;
    // Frame 255 means the picture follows the ring's age. Another value is a fixed frame, and the
    // cast is needed to choose the overload that takes an index rather than a time.
    if (p.frameIndex == 255) {
        texture = m_shader->getTexture(p.age);
        haveUV = m_shader->getUV(p.age, uv);
    } else {
        texture = m_shader->getTexture(static_cast<unsigned long>(p.frameIndex));
        haveUV = m_shader->getUV(static_cast<unsigned long>(p.frameIndex), uv);
    }
    if (texture == nullptr || !haveUV)
        return false;
    const vector3 centre = MathHelp::GetTranslation(p.transform);
    const vector3 X = p.transform.GetRow(0);
    const vector3 Y = p.transform.GetRow(1);
    float pFlag = 1.0f;
    float qFlag = 0.0f;
    if (p.billboard != 0) {
        pFlag = m_shader->sourceFactor() == BLEND_SrcAlpha ? 1.0f : 0.0f;
        qFlag = m_shader->destinationFactor() != BLEND_Zero ? 1.0f : 0.0f;
    }
    // The axes already carry the size, so a ring of size 3 without beam stretch makes a quad 6
    // across. The two triangles share the edge from -X + Y to X - Y, and uvIndex repeats the same
    // coordinates for those shared corners.
    const vector3 corners[6] = {-X - Y, -X + Y, X - Y, X - Y, -X + Y, X + Y};
    const int uvIndex[6] = {0, 1, 3, 3, 1, 2};
    for (int v = 0; v < 6; ++v) {
        float* f = out + v * kVertexFloats;
        // The groups are 4, 4, 2, 4 and 4 floats: centre and size, colour, texture coordinates,
        // corner and billboard flag, then the blend flags and depth offset. Their order must match
        // kRawLayout.
        const float values[kVertexFloats] = {centre.x,       centre.y,       centre.z,      p.size,
                                             p.colour.x,     p.colour.y,     p.colour.z,    p.colour.w,
                                             uv[uvIndex[v]].x, uv[uvIndex[v]].y,
                                             corners[v].x,   corners[v].y,   corners[v].z,  p.billboard != 0 ? 1.0f : 0.0f,
                                             pFlag,          qFlag,          0.0f,          p.depthOffset};
        std::memcpy(f, values, sizeof values);
    }
    return true;
}

namespace {

// Puts the larger distance first, so blended quads are drawn from back to front. The comparison is
// strict, as a sort requires.
struct DistanceToCameraPred {
    bool operator()(const std::pair<size_t, float>& a, const std::pair<size_t, float>& b) const
    {
        return a.second > b.second;
    }
};

void FlushBatch(FXShader* shader, Texture* texture, const float* vertices, int quads)
{
    shader->apply(texture);
    GFX_drawDynamicRaw(PRIM_Triangles, vertices, 6 * quads, nullptr, 0, Renderer::kRawLayout);
}

}  // namespace

void Renderer::DrawQuads()
{
    // Both buffers are static and shared by every ring renderer, so two calls must not overlap.
    static float vertices[kBatchQuads * 6 * kVertexFloats];
    static std::vector<std::pair<size_t, float>> order;
    order.clear();
    for (size_t i = 0; i < m_parms.size(); ++i) {
        float distance = 0.0f;
        // This is depth along the view direction, not straight-line distance. Without sorting the
        // rings keep the order they were collected in.
        if (m_type->useDepthSort)
            distance = dot(MathHelp::GetTranslation(m_parms[i].transform) - FXGL::m_position, FXGL::m_forward);
        order.emplace_back(i, distance);
    }
    if (m_type->useDepthSort)
        VRK::StdLib::Sort::sort(order.begin(), order.end(), DistanceToCameraPred());
    int quads = 0;
    Texture* previous = nullptr;
    for (const auto& entry : order) {
        float quad[6 * kVertexFloats];
        Texture* texture = nullptr;
        if (!BuildQuad(m_parms[entry.first], quad, texture))
            continue;
        // The old batch goes out before the new quad is stored. Textures A, A, B make draws of 2
        // and 1 quads; 600 quads of one texture make 256, 256 and 88.
        if (quads > 0 && (quads == kBatchQuads || (previous != nullptr && previous != texture))) {
            FlushBatch(m_shader, previous, vertices, quads);
            quads = 0;
        }
        std::memcpy(vertices + quads * 6 * kVertexFloats, quad, sizeof quad);
        ++quads;
        previous = texture;
    }
    if (quads > 0)
        FlushBatch(m_shader, previous, vertices, quads);
}

}  // namespace FXRing
