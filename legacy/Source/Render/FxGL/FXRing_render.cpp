// The ring renderer of this edition: elements collected per ring, drawn through the renderer table
// as quads in batches, as points when far, or as meshes.
#include "Source/Render/FxGL/FXRingRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/FXShader.h"
#include "Source/Render/FxGL/FXUtil.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace FXRing {

namespace {

// Turns rings into transforms with a colour, then draws all that were collected in one pass. Begin
// has to run first, because it empties the collection and takes the camera axes that Collect needs
// for billboards and depth offsets. End picks quads and points or meshes by the ring type, and
// empties the collection again. The vertex and order buffers are shared by all renderers, so two
// End calls must not overlap.
constexpr BooleanCap kRingCapDepthTest = 1, kRingCapCull = 3, kRingCapBlend = 6, kRingCapTexture2D = 8;

// The ring drawn farthest first.
struct FartherFirst {
    bool operator()(const std::pair<size_t, float>& a, const std::pair<size_t, float>& b) const
    {
        // Strict, as a sort requires: with equal depths neither ring counts as farther.
        return a.second > b.second;
    }
};

// Reused from frame to frame: the quads of one batch, the drawing order and the points.
FatVertex g_quads[Renderer::kBatchQuads * 6];
// Pairs an index into m_elements with the depth along the view, so that sorting moves small pairs
// and not whole elements.
std::vector<std::pair<size_t, float>> g_order;
std::vector<FatVertex> g_points;

FatVertex RingVertex(const vector3& p, const vector4& colour)
{
    // Zeroed first, so the texture coordinates are 0 until the caller fills them in; points leave
    // them so.
    FatVertex v{};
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

// Draws the first quads * 6 vertices of g_quads, so 3 quads send 18. The caller refills the array
// from its start afterwards. Without a binding the quads are still drawn, with whatever state is
// set.
void DrawBatch(FXShader* shader, Texture* texture, int quads)
{
    if (shader != nullptr)
        shader->apply(texture);
    FXGL::m_gl->renderPrimitive(trianglePrim, quads * 6, g_quads, Renderer::kQuadFormat);
}

}  // namespace

void Obj::SetShaderParamsCRC(unsigned int, unsigned int, dataType, const void*, int)
{
    // This edition's mesh instances carry no surface parameters of their own.
}

Renderer::Renderer(const Type* type) : m_type(type)
{
    // The type decides which resources are loaded: a texture or animation with its binding, or a
    // mesh or mesh list with its radius. An empty name loads nothing.
    if (!type->useMesh) {
        if (!type->texture.empty()) {
            if (TextureRegistry::extensionOf(type->texture.c_str()) == ".anim")
                FXLoadTextureAnim(type->texture, type->blending, false, m_animation, m_shader);
            else
                FXLoadTexture(type->texture, type->blending, false, m_texture, m_shader);
        }
    } else if (!type->mesh.empty()) {
        if (TextureRegistry::extensionOf(type->mesh.c_str()) == ".apmx") {
            if (FXLoadGeometryList(type->mesh, m_meshList))
                m_meshRadius = m_meshList->getMaxRadius();
        } else if (FXLoadGeometry(type->mesh, m_mesh)) {
            float r = 0.0f;
            vector3 centre(0.0f, 0.0f, 0.0f);
            m_mesh->getBoundingSphere(&r, &centre);
            m_meshRadius = r;
        }
    }
}

Renderer::~Renderer()
{
    // The texture and the mesh are released, not deleted, and the texture only while a registry
    // still exists to take it. The binding holds plain pointers and has no destructor of its own,
    // so it may go after the texture and animation it refers to.
    if (m_texture != nullptr && TextureRegistry::current() != nullptr)
        TextureRegistry::current()->releaseTexture(m_texture);
    delete m_animation;
    delete m_shader;
    if (m_mesh != nullptr)
        m_mesh->release();
    delete m_meshList;
}

void Renderer::Begin()
{
    m_elements.clear();
    // Without a renderer the frame's view stands in for its model-view matrix.
    matrix4 M = FXGL::m_view;
    if (FXGL::m_gl != nullptr)
        FXGL::m_gl->getMatrix(M);
    m_billboard = matrix4::ident;
    // The camera axes are the columns of the model-view rotation, written here as rows: minus
    // right, up and back. They are not normalised, so a scale in the matrix would carry over to
    // the quads. Negating one axis mirrors the basis and with it the winding of the quads, which
    // are drawn with culling off.
    m_billboard.PutVector3InRow(0, vector3(-M.m[0], -M.m[4], -M.m[8]));
    m_billboard.PutVector3InRow(1, vector3(M.m[1], M.m[5], M.m[9]));
    m_billboard.PutVector3InRow(2, vector3(M.m[2], M.m[6], M.m[10]));
}

void Renderer::Collect(const Obj& ring, const vector4& colour)
{
    DisplayRing(ring, ring.age, colour, ring.currentRadius, ring.spin, ring.currentOffset, ring.frameIndex,
                ring.meshInstance);
}

void Renderer::DisplayRing(const Obj& ring, float time, const vector4& colour, float radius, const vector3& spin,
                           const vector3& offset, uint8_t frame, MeshInstance* instance)
{
    const float r = ring.scale * radius;
    // Written as a negated test so that a NaN radius is dropped along with zero and negative ones.
    if (!(r > 0.0f))
        return;
    // The offset is given in units of the ring's length and in the ring's own space: offset (0, 0,
    // 1) with length 10 is the point (0, 0, 10) before the transform.
    vector3 centre = (offset * ring.length) * ring.transform;
    Element e;
    e.transform = matrix4::ident;
    if (r != 1.0f)
        e.transform.Scale(r);
    if (m_type->billboard) {
        // A billboard takes only its centre from the ring's transform. Its orientation is the
        // camera's, and of the spin only z applies.
        e.transform = e.transform * m_billboard;
    } else {
        matrix4 rotation = ring.transform;
        // The ring's translation is already part of centre, which is added last; left in here it
        // would count twice.
        MathHelp::SetTranslation(rotation, vector3(0.0f, 0.0f, 0.0f));
        e.transform = e.transform * rotation;
        if (spin.x != 0.0f)
            MathHelp::Matrix4RotateX(e.transform, spin.x);
        if (spin.y != 0.0f)
            MathHelp::Matrix4RotateY(e.transform, spin.y);
    }
    if (spin.z != 0.0f)
        MathHelp::Matrix4RotateZ(e.transform, spin.z);
    // Moves the centre along the camera's back axis, towards the viewer when positive. This reads
    // m_billboard for rings that are not billboards too.
    if (m_type->depthOffset != 0.0f)
        centre = centre + m_billboard.GetRow(2) * m_type->depthOffset;
    MathHelp::TranslateSelf(e.transform, centre);
    e.colour = colour;
    e.time = time;
    e.frame = frame;
    e.instance = instance;
    m_elements.push_back(e);
}

void Renderer::End()
{
    if (m_elements.empty() || FXGL::m_gl == nullptr) {
        m_elements.clear();
        return;
    }
    rndTable& gl = *FXGL::m_gl;
    const Type& T = *m_type;
    const bool depthWrite = gl.getDepthWrite();
    gl.setDepthWrite(T.useDepthTest);
    const bool culling = gl.getCap(kRingCapCull);
    // Quads have to show from both sides, as a ring that is not a billboard can turn its back to
    // the camera.
    if (!T.useMesh)
        gl.setCap(kRingCapCull, false);
    if (T.alternateFOV) {
        gl.setMatrixMode(projectionMatrix);
        gl.setMatrix(FXGL::m_alternateProjectionMatrix);
        // Back to the model-view matrix before drawing, since the mesh path pushes and multiplies
        // the current matrix.
        gl.setMatrixMode(modelviewMatrix);
    }
    if (!T.useMesh)
        RenderBillboards();
    else if (m_elements.front().instance != nullptr)
        RenderMeshesStatic();
    if (T.alternateFOV) {
        gl.setMatrixMode(projectionMatrix);
        gl.setMatrix(FXGL::m_projectionMatrix);
        gl.setMatrixMode(modelviewMatrix);
    }
    gl.setDepthWrite(depthWrite);
    if (!T.useMesh)
        gl.setCap(kRingCapCull, culling);
    m_elements.clear();
}

// Full strength up to fadeDistance, then linear down to 0 at maxDistance: with 50 and 100, a depth
// of 75 gives 1 - 25 / 50 = 0.5. The near test comes first, so it wins even if the two distances
// are equal, and the check on their difference keeps the division from a span near zero.
float Renderer::PointFade(float depth, float fadeDistance, float maxDistance)
{
    if (fadeDistance >= depth)
        return 1.0f;
    if (depth > maxDistance || maxDistance - fadeDistance < 0.0001f)
        return 0.0f;
    return 1.0f - (depth - fadeDistance) / (maxDistance - fadeDistance);
}

void Renderer::RenderBillboards()
{
    const Type& T = *m_type;
    g_points.clear();
    g_order.clear();
    // A negative point distance turns points off.
    const bool points = T.pointDistance >= 0.0f;
    const bool depths = points || T.useDepthSort;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        float depth = 0.0f;
        // Depth is measured along the view direction, not as the distance to the eye, so rings
        // behind the camera get a negative value.
        if (depths)
            depth = dot(MathHelp::GetTranslation(m_elements[i].transform) - FXGL::m_position, FXGL::m_forward);
        g_order.emplace_back(i, depth);
    }
    if (T.useDepthSort)
        VRK::StdLib::Sort::sort(g_order.begin(), g_order.end(), FartherFirst());
    FXManager* manager = FXManager::Instance();
    const float fadeDistance = points && manager != nullptr ? manager->GetFadePointDistance() : 0.0f;
    const float maxDistance = points && manager != nullptr ? manager->GetMaxPointDistance() : 0.0f;
    int quads = 0;
    Texture* batchTexture = nullptr;
    for (const auto& entry : g_order) {
        const Element& e = m_elements[entry.first];
        const vector3 P = MathHelp::GetTranslation(e.transform);
        if (points && entry.second >= T.pointDistance) {
            const float g = PointFade(entry.second, fadeDistance, maxDistance);
            vector4 c = e.colour;
            // Type 2 adds the colour without weighing it by alpha, so the colour itself is dimmed;
            // types 1, 3 and 4 scale alpha. Other types are not faded.
            if (T.blending == 1 || T.blending == 3 || T.blending == 4) {
                c.w *= g;
            } else if (T.blending == 2) {
                c.x *= g;
                c.y *= g;
                c.z *= g;
            }
            g_points.push_back(RingVertex(P, c));
            continue;
        }
        // The full square when the binding has no frames to give.
        vector2 uv[4] = {vector2(0.0f, 1.0f), vector2(1.0f, 1.0f), vector2(1.0f, 0.0f), vector2(0.0f, 0.0f)};
        Texture* texture = nullptr;
        if (m_shader != nullptr) {
            // Frame 255 means no fixed frame: the ring's age picks it. The casts below choose the
            // overload by index, as a uint8_t would fit both overloads equally well.
            if (e.frame == 255) {
                texture = m_shader->getTexture(e.time);
                m_shader->getUV(e.time, uv);
            } else {
                texture = m_shader->getTexture(static_cast<unsigned long>(e.frame));
                m_shader->getUV(static_cast<unsigned long>(e.frame), uv);
            }
        }
        // Flushed before the new quad is written, so the index stays inside g_quads. Quads keep
        // their drawing order, so textures alternating A, B, A take three batches.
        if (quads == kBatchQuads || (quads > 0 && batchTexture != nullptr && texture != batchTexture)) {
            DrawBatch(m_shader, batchTexture, quads);
            quads = 0;
        }
        const vector3 X = e.transform.GetRow(0);
        const vector3 Y = e.transform.GetRow(1);
        // Two triangles sharing the diagonal from P + X - Y to P - X + Y. X and Y carry the scale
        // r, so with unit axes a ring of r 2 is a square 4 across.
        const vector3 corners[6] = {P - X - Y, P - X + Y, P + X - Y, P + X - Y, P - X + Y, P + X + Y};
        // Which entry of uv each vertex takes: with the full square u grows along Y and v falls
        // along X.
        const int corner[6] = {0, 1, 3, 3, 1, 2};
        for (int v = 0; v < 6; ++v) {
            FatVertex& out = g_quads[quads * 6 + v];
            out = RingVertex(corners[v], e.colour);
            out.values[kFatUV + 0] = uv[corner[v]].x;
            out.values[kFatUV + 1] = uv[corner[v]].y;
        }
        ++quads;
        batchTexture = texture;
    }
    if (quads > 0)
        DrawBatch(m_shader, batchTexture, quads);
    // Points go out together after all quads, so they are not sorted in among them.
    if (!g_points.empty()) {
        rndTable& gl = *FXGL::m_gl;
        gl.setCap(kRingCapTexture2D, false);
        gl.setPointSize(2.0f);
        gl.renderPrimitive(pointPrim, static_cast<int>(g_points.size()), g_points.data(), kPointFormat);
        gl.setCap(kRingCapTexture2D, true);
        gl.setPointSize(1.0f);
    }
}

void Renderer::RenderMeshesStatic()
{
    rndTable& gl = *FXGL::m_gl;
    const bool depthTest = gl.getCap(kRingCapDepthTest);
    const bool depthWrite = gl.getDepthWrite();
    const bool blend = gl.getCap(kRingCapBlend);
    const unsigned int unitMode = gl.getTextureUnitMode();
    const ComparisonFunc depthFunc = gl.getDepthFunc();
    // Meshes write depth here whatever End chose from the type.
    gl.setDepthWrite(true);
    gl.setTextureUnitMode(modulateMode);
    gl.setDepthFunc(lessFunc);
    gl.setCap(kRingCapBlend, true);
    // The same factor pairs as FXBlendFor, set directly because this path does not go through the
    // texture binding.
    switch (m_type->blending) {
    case 1:
        gl.setSrcBlend(srcalphaBlend);
        gl.setDestBlend(invsrcalphaBlend);
        break;
    case 2:
        gl.setSrcBlend(oneBlend);
        gl.setDestBlend(oneBlend);
        break;
    case 3:
        gl.setSrcBlend(destcolourBlend);
        gl.setDestBlend(zeroBlend);
        break;
    case 4:
        gl.setSrcBlend(srcalphaBlend);
        gl.setDestBlend(oneBlend);
        break;
    default:
        gl.setSrcBlend(oneBlend);
        gl.setDestBlend(zeroBlend);
        break;
    }
    for (const Element& e : m_elements) {
        if (e.instance == nullptr)
            continue;
        // The cast also gives null for an instance without a mesh, so one test covers both cases.
        ParentMesh* mesh = dynamic_cast<ParentMesh*>(const_cast<Mesh*>(e.instance->getMesh()));
        if (mesh == nullptr)
            continue;
        gl.setVertexColour(e.colour);
        // The colour goes to the material as well as to the vertex colour, per element, because
        // rings sharing a mesh can differ in colour.
        gl.setMaterialProperty(ambientProperty, e.colour);
        gl.setMaterialProperty(diffuseProperty, e.colour);
        gl.pushMatrix();
        gl.multMatrix(e.transform);
        mesh->renderSubMesh(FXGL::m_view, e.instance, 0, 1.0f, vector4(0.0f, 0.0f, 0.0f, 0.0f), 0);
        gl.popMatrix();
    }
    gl.setDepthWrite(depthWrite);
    gl.setDepthFunc(depthFunc);
    gl.setCap(kRingCapBlend, blend);
    gl.setTextureUnitMode(unitMode);
    gl.setCap(kRingCapDepthTest, depthTest);
}

}  // namespace FXRing
