#include "Source/Render/FxGL/FXRing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Source/FileIO/FilePath.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/FXShader.h"
#include "Source/Render/FxGL/FXSpray.h"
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

constexpr float kDegrees = 0.017453292f;
constexpr float kLargestFloat = 3.4028235e38f;

// The extension of a name in lower case ("" when none).
std::string LowerExtension(const std::string& name) { return TextureRegistry::extensionOf(name.c_str()); }

}  // namespace

// Type ------------------------------------------------------------------------------------------------

Type::Type(const char* name) : FXRenderedType<Renderer>(name)
{
    m_props.Add(new FXPropTimeFloat("Radius", "", &radius, 0.0f, 10000.0f));
    m_props.Add(new FXPropTimeVector3("Offset", "", &offset));
    m_props.Add(new FXPropTimeFloat("SpinX", "Spin around X axis in Degrees", &spinX, -360.0f, 360.0f));
    m_props.Add(new FXPropTimeFloat("SpinY", "Spin around Y axis in Degrees", &spinY, -360.0f, 360.0f));
    m_props.Add(new FXPropTimeFloat("SpinZ", "Spin around Z axis in Degrees (used for billboards)", &spinZ, -360.0f,
                                    360.0f));
    m_props.Add(new FXPropTimeColour("Colour", "", &colour));
    m_props.Add(new FXPropFloat("RadiusEpsilon", "Radius random modifier (0.0-1.0)", &radiusEpsilon, 0.0f, 1.0f));
    m_props.Add(new FXPropFloat("RateEpsilon", "Rate random modifier (0.0-1.0)", &rateEpsilon, 0.0f, 1.0f));
    m_props.Add(new FXPropFloat("SpinEpsilonX", "Spin random modifier in X (0.0-1.0)", &spinEpsilonX, 0.0f, 1.0f));
    m_props.Add(new FXPropFloat("SpinEpsilonY", "Spin random modifier in Y (0.0-1.0)", &spinEpsilonY, 0.0f, 1.0f));
    m_props.Add(new FXPropFloat("SpinEpsilonZ", "Spin random modifier in Z (0.0-1.0)", &spinEpsilonZ, 0.0f, 1.0f));
    m_props.Add(new FXPropFloat("BeamScale",
                                "When not zero, sets the off-axis scale used with beam length to stretch...",
                                &beamScale, -10000.0f, 10000.0f));
    m_props.Add(new FXPropBool("SpinRandom", "Spin random direction", &spinRandom));
    m_props.Add(new FXPropFloat("Duration", "", &duration, 0.1f, 500.0f));
    m_props.Add(new FXPropBool("UseMesh", "Set to true to use a mesh instead of a texture", &useMesh));
    m_props.Add(new FXPropBool("UseDepthTest", "Set to true to allow depth sorting of mesh", &useDepthTest));
    m_props.Add(new FXPropBool("UseDepthSort", "Depth Sort the particles of this type", &useDepthSort));
    m_props.Add(new FXPropBool("Loop", "", &loop));
    m_props.Add(new FXPropBool("AlternateFOV", "Use the alternate FOV (for rendering FX on the background)",
                               &alternateFOV));
    m_props.Add(new FXPropBool("Billboard", "", &billboard));
    m_props.Add(new FXPropBool("SelfIlluminated", "", &selfIlluminated));
    m_props.Add(new FXPropInt("Blending", "0: None, 1: Alpha, 2: Additive, 3: Multiply, 4: AdditiveAlpha", &blending,
                              0, 4));
    m_props.Add(new FXPropString("Texture", "Name of texture", &texture));
    m_props.Add(new FXPropString("Mesh", "Name of mesh", &mesh));
    m_props.Add(new FXPropString("Spawn_Fx", "Name of fx that will be spawned when this one dies", &spawnFx));
    m_props.Add(new FXPropString("BirthSpawn_Fx",
                                 "Name of fx that will be spawned when this one is created, attached to it",
                                 &birthSpawnFx));
    m_props.Add(new FXPropBool("RandomBitmap", "Choose one frame from the animated texture to use", &randomBitmap));
    m_props.Add(new FXPropIntFree("SortOrder", "If not zero this value will be used to determine rendering order",
                                  SortOrderField()));
    m_props.Add(new FXPropFloatFree("DepthOffset",
                                    "For billboards this will adjust the depth of the ring, in the viewing direction",
                                    &depthOffset));
    m_props.Add(new FXPropFloat("PointDistance",
                                "The distance from the camera at which the ring renders as a point (set to -1 for no "
                                "points)",
                                &pointDistance, -3.0f, kLargestFloat));
}

Type::~Type() = default;

float Type::GetMaximumDuration() const
{
    if (loop)
        return kLargestFloat;
    float d = duration;
    const FXNestingGuard guard(this);
    if (guard.TooDeep())
        return d;
    FXManager* manager = FXManager::Instance();
    if (const FXManager::Type* spawn = manager->TypeGet(spawnFx.c_str(), true))
        d = std::max(d, duration + spawn->GetMaximumDuration());
    if (const FXManager::Type* birth = manager->TypeGet(birthSpawnFx.c_str(), true))
        d = std::max(d, birth->GetMaximumDuration());
    return d;
}

void Type::CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent, int n) const
{
    Construct<Obj>(memory, this, self, parent, n);
}

void Type::Precache()
{
    if (!m_renderer)
        m_renderer.reset(new Renderer(this));
    const FXNestingGuard guard(this);
    if (guard.TooDeep())
        return;
    if (!spawnFx.empty())
        FXManager::TypePrecache(spawnFx.c_str());
    if (!birthSpawnFx.empty())
        FXManager::TypePrecache(birthSpawnFx.c_str());
}


void Type::LinkedFx(std::list<std::string>& names) const
{
    names.clear();
    names.push_back(spawnFx);
    names.push_back(birthSpawnFx);
}

// Object ------------------------------------------------------------------------------------------------

Obj::Obj(const Type* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
    const Type& T = *type_;
    radiusFactor = 1.0f + FXRandomUnit() * T.radiusEpsilon;
    rateFactor = 1.0f + FXRandomUnit() * T.rateEpsilon;
    spinFactor[0] = 1.0f + FXRandomUnit() * T.spinEpsilonX;
    spinFactor[1] = 1.0f + FXRandomUnit() * T.spinEpsilonY;
    spinFactor[2] = 1.0f + FXRandomUnit() * T.spinEpsilonZ;
    if (T.spinRandom)
        for (float& factor : spinFactor)
            if (FXRandomUnit() > 0.5f)
                factor = -factor;
    const std::vector<TimeFloat>* spins[3] = {&T.spinX, &T.spinY, &T.spinZ};
    for (int axis = 0; axis < 3; ++axis)
        if (!spins[axis]->empty() && spins[axis]->front().second != 0.0f)
            spin[axis] = FXRandomUnit() * 360.0f * kDegrees;
    T.AddLive(1);
    const_cast<Type&>(T).Precache();
    const Renderer* renderer = T.GetRenderer();
    if (T.randomBitmap && renderer != nullptr && renderer->GetShader() != nullptr) {
        const unsigned long frames = renderer->GetShader()->getNumTextures();
        // U may be exactly 1: that is the last frame, not one past it.
        unsigned long frame = static_cast<unsigned long>(static_cast<float>(frames) * FXRandomUnit());
        if (frame >= frames)
            frame = frames > 0 ? frames - 1 : 0;
        frameIndex = static_cast<uint8_t>(std::min<unsigned long>(frame, 254));
    }
    if (renderer != nullptr) {
        const Mesh* chosen = nullptr;
        if (renderer->GetMeshList() != nullptr && renderer->GetMeshList()->getNumMeshes() > 0) {
            const unsigned long count = renderer->GetMeshList()->getNumMeshes();
            chosen = renderer->GetMeshList()->getMesh(
                static_cast<unsigned long>(static_cast<float>(count - 1) * FXRandomUnit()));
        } else {
            chosen = renderer->GetMesh();
        }
        if (chosen != nullptr) {
            meshInstance = MeshInstance::create();
            meshInstance->attachMesh(chosen);
        }
    }
    ++FXManager::popCounts[meshInstance != nullptr ? 2 : 1];
}

Obj::~Obj()
{
    --FXManager::popCounts[meshInstance != nullptr ? 2 : 1];
    if (meshInstance != nullptr)
        meshInstance->release();
    ring().AddLive(-1);
}

float Obj::GetBeamScale() const { return ring().beamScale; }

void Obj::SetShaderParamsCRC(unsigned int nameCRC, unsigned int paramCRC, dataType type, const void* data, int count)
{
    if (meshInstance != nullptr)
        meshInstance->setSurfParamCRC(nameCRC, paramCRC, type, data, count);
}

vector4 Obj::CurrentColour() const
{
    if (!updated)
        return vector4();
    const Type& T = ring();
    return EvalTimeArrayColour(T.colour, std::min(1.0f, age / T.duration));
}

bool Obj::Update(float dt)
{
    const Type& T = ring();
    if (IsStopRequested() && T.loop)
        return true;
    if (age == 0.0f && !T.birthSpawnFx.empty()) {
        SpawnOnBirth();
        age += 0.00001f;
    }
    const float step = rateFactor * dt * rate;
    age += step;
    if (T.loop && age >= T.duration) {
        if (IsStopRequested())
            return true;
        // Whole durations off; a clock driven absurdly far by its rate takes the remainder at once.
        if (age < T.duration * 1024.0f)
            while (age >= T.duration)
                age -= T.duration;
        else
            age = std::isfinite(age) ? std::fmod(age, T.duration) : 0.0f;
    }
    if (age >= T.duration) {
        if (!T.spawnFx.empty())
            SpawnOnDeath(dt);
        return true;
    }
    const float t = std::min(1.0f, age / T.duration);
    const std::vector<TimeFloat>* spins[3] = {&T.spinX, &T.spinY, &T.spinZ};
    for (int axis = 0; axis < 3; ++axis)
        spin[axis] += EvalTimeArray(*spins[axis], t) * 10.0f * kDegrees * step * spinFactor[axis];
    updated = true;
    currentOffset = EvalTimeArray(T.offset, t);
    currentRadius = EvalTimeArray(T.radius, t) * radiusFactor;
    UpdateCullingRadius();
    return false;
}

void Obj::UpdateCullingRadius()
{
    const Type& T = ring();
    const Renderer* renderer = T.GetRenderer();
    float size = currentRadius * scale * (renderer != nullptr ? renderer->GetMeshRadius() : 1.0f);
    float reach = (currentOffset * length).length() + size;
    if (T.beamScale != 0.0f)
        reach += 2.0f * length;
    if (T.pointDistance >= 0.0f) {
        const float depth = dot(MathHelp::GetTranslation(transform) - FXGL::m_position, FXGL::m_forward);
        if (depth >= FXManager::Instance()->GetMaxPointDistance()) {
            size = 0.0f;
            reach = 0.0f;
        }
    }
    SetCullingRadius(std::max(size, reach));
}

void Obj::SpawnOnBirth()
{
    FXManager* manager = FXManager::Instance();
    const FXManager::Type* spawn = manager->TypeGet(ring().birthSpawnFx.c_str(), true);
    if (spawn == nullptr || manager->BudgetForType(spawn, 1) <= 0)
        return;
    FXManager::Dynamics* dynamics = manager->DynamicsGet(6);
    if (dynamics != nullptr) {
        dynamics->InitialVelocity(vector3(0.0f, 0.0f, 0.0f));
        dynamics->InitialPosition(MathHelp::GetTranslation(transform));
        dynamics->InitialDrag(1.0f);
    }
    HandOn(manager->ObjectCreateLink(spawn, dynamics, self, 0.0f));
}

void Obj::SpawnOnDeath(float dt)
{
    FXManager* manager = FXManager::Instance();
    const FXManager::Type* spawn = manager->TypeGet(ring().spawnFx.c_str(), true);
    if (spawn == nullptr || manager->BudgetForType(spawn, 1) <= 0)
        return;
    HandOn(manager->ObjectCreateLink(spawn, nullptr, self, dt));
}

void Obj::HandOn(const FXManager::Handle& h) const
{
    FXManager* manager = FXManager::Instance();
    if (h == FXManager::InvalidHandle)
        return;
    manager->ObjectSetTransform(h, transform);
    manager->ObjectSetLength(h, length);
    manager->ObjectSetScale(h, scale);
    manager->ObjectSetVisible(h, IsVisible());
}

void Obj::Display(float fade)
{
    if (!IsVisible())
        return;
    const Type& T = ring();
    vector4 c = CurrentColour();
    if (T.blending == 1 || T.blending == 4)
        c.w *= fade;
    else if (T.blending == 2) {
        c.x *= fade;
        c.y *= fade;
        c.z *= fade;
    }
    if (Renderer* renderer = T.GetRenderer())
        renderer->Collect(*this, c);
}

// Renderer --------------------------------------------------------------------------------------------------

Renderer::Renderer(const Type* type) : m_type(type)
{
    const dynHandle surface = GFX_surfLoad("fx_ring_basic", false);
    if (surface.isValid())
        m_surface = GFX_surfInstanceCreate(surface);
    m_sceneDepth = GFX_textureGetNamed(GFX_identGenStr("scene_depth", false));
    if (!type->useMesh) {
        if (!type->texture.empty()) {
            if (LowerExtension(type->texture) == ".anim")
                FXLoadTextureAnim(type->texture, type->blending, false, m_animation, m_shader);
            else
                FXLoadTexture(type->texture, type->blending, false, m_texture, m_shader);
        }
    } else if (!type->mesh.empty()) {
        if (LowerExtension(type->mesh) == ".apmx") {
            if (FXLoadGeometryList(type->mesh, m_meshList))
                m_meshRadius = m_meshList->getMaxRadius();
        } else if (FXLoadGeometry(type->mesh, m_mesh)) {
            float r = 0.0f;
            vector3 centre(0.0f, 0.0f, 0.0f);
            m_mesh->getBoundingSphere(&r, &centre);
            m_meshRadius = r + centre.length();
        }
    }
}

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
    if (!(size > 0.0f))
        return;
    Parms p;
    p.transform = matrix4::ident;
    const vector3 centre0 = (ring.currentOffset * ring.length) * ring.transform;
    vector3 centre = centre0;
    if (size != 1.0f)
        p.transform.Scale(size);
    if (T.billboard) {
        if (T.useMesh)
            p.transform = m_billboard * p.transform;
        if (ring.spin.z != 0.0f)
            MathHelp::Matrix4RotateZ(p.transform, ring.spin.z);
    } else {
        matrix4 rotation = ring.transform;
        MathHelp::SetTranslation(rotation, vector3(0.0f, 0.0f, 0.0f));
        p.transform = p.transform * rotation;
        if (ring.spin.x != 0.0f)
            MathHelp::Matrix4RotateX(p.transform, ring.spin.x);
        if (ring.spin.y != 0.0f)
            MathHelp::Matrix4RotateY(p.transform, ring.spin.y);
        if (ring.spin.z != 0.0f)
            MathHelp::Matrix4RotateZ(p.transform, ring.spin.z);
        if (T.beamScale != 0.0f) {
            for (int c = 0; c < 3; ++c) {
                p.transform.m[c] *= T.beamScale;
                p.transform.m[4 + c] *= T.beamScale;
                p.transform.m[8 + c] *= ring.length;
            }
        }
    }
    if (T.useMesh && T.depthOffset != 0.0f)
        centre = centre + m_billboard.GetRow(2) * T.depthOffset;
    MathHelp::TranslateSelf(p.transform, centre);
    p.colour = colour;
    p.age = ring.age;
    p.size = size;
    p.depthOffset = T.depthOffset;
    p.frameIndex = ring.frameIndex;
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
        for (int layer = GFX_surfInstanceNextLayer(0, 0); layer > 0; layer = GFX_surfInstanceNextLayer(layer, 0))
            DrawQuads();
    }
    m_parms.clear();
}

void Renderer::DrawMeshes()
{
    static const unsigned fxInfoId = GFX_identGenStr("fxInfo", false);
    const FXBlendFactors factors = FXBlendFor(m_type->blending);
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
    const vector3 corners[6] = {-X - Y, -X + Y, X - Y, X - Y, -X + Y, X + Y};
    const int uvIndex[6] = {0, 1, 3, 3, 1, 2};
    for (int v = 0; v < 6; ++v) {
        float* f = out + v * kVertexFloats;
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
    static float vertices[kBatchQuads * 6 * kVertexFloats];
    static std::vector<std::pair<size_t, float>> order;
    order.clear();
    for (size_t i = 0; i < m_parms.size(); ++i) {
        float distance = 0.0f;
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
