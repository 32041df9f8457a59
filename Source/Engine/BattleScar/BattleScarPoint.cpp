#include "Source/Engine/BattleScar/BattleScarPoint.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "Source/Engine/BattleScar/BattleScarLists.h"
#include "Source/Engine/BattleScar/BattleScarStats.h"
#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"


namespace BattleScarPoint {

// Obj -------------------------------------------------------------------------------------------------

Obj::Obj(const Type* type, const BattleScarManager::Handle& handle) : BattleScarManager::Object(type, handle) {}

void Obj::display() const { static_cast<const Type*>(m_type)->render(this); }

bool Obj::inProximity(const vector3& jointPosition, float distanceSquared) const
{
    const vector3 d = jointPosition - bounds.Center;
    return dot(d, d) < distanceSquared;
}

// Type: definition -------------------------------------------------------------------------------------

BattleScarManager::Type* Type::creator(const char* name) { return new Type(name); }

Type::Type(const char* name) : BattleScarManager::Type(name) {}

Type::~Type()
{
    for (TextureSet& set : textures)
        set.release();
}

bool Type::load(LuaConfig& config)
{
    config.GetInt("version", version, version);
    config.GetFloat("radius", radius, radius);
    config.GetFloat("scarProbability", scarProbability, scarProbability);
    float degrees = 0.0f;
    if (config.GetFloat("shallowAngleDeg", degrees))
        shallowAngleCos = std::cos(degrees * 3.14159265358979f / 180.0f);
    float minimum = 0.0f;
    if (config.GetFloat("minScarDist", minimum))
        minScarDistSquared = minimum * minimum;
    config.GetInt("textureOrient", textureOrient, textureOrient);
    config.GetFloat("fxProbability", fxProbability, fxProbability);

    auto add = [this](const std::string& name, float size, int kind) {
        TextureSet set;
        if (!set.find(name.c_str()))
            return;
        set.size = size;
        // A scar's decal reaches past its texture square: outside it the texture must show
        // nothing, not repeat across the hull.
        set.diffuse->setWrap(TWRAP_ClampBorder, TWRAP_ClampBorder, TWRAP_ClampBorder);
        textures.push_back(set);
        ++kindCount[kind];
    };
    if (version == 1) {
        for (const std::string& name : BattleScarLists::strings(config, "textures"))
            add(name, 0.0f, 0);
    } else {
        for (const BattleScarLists::Entry& entry : BattleScarLists::entries(config, "textures"))
            add(entry.name, entry.size, 0);
        kindFirst[1] = static_cast<int32_t>(textures.size());
        for (const BattleScarLists::Entry& entry : BattleScarLists::entries(config, "heavyDamageTextures"))
            add(entry.name, entry.size, 1);
    }
    kindFirst[0] = 0;
    kindFirst[1] = kindCount[0];
    if (textures.empty()) {
        dbFatalfAux("Invalid battle scar type (%s).  Cannot have scar type with no texture.", getName().c_str());
        return false;
    }

    if (version == 1 || version == 2) {
        for (const std::string& name : BattleScarLists::strings(config, "fxs"))
            effects.push_back({name, 0.0f, 0});
    } else {
        for (const BattleScarLists::Entry& entry : BattleScarLists::entries(config, "fxs"))
            effects.push_back({entry.name, entry.size, entry.kind == 1 ? 1 : 0});
    }
    effects.erase(std::remove_if(effects.begin(), effects.end(), [](const Effect& e) { return e.name.empty(); }),
                  effects.end());
    for (const Effect& effect : effects)
        FXManager::TypePrecache(effect.name.c_str());
    return true;
}

void Type::createObject(void* memory, const BattleScarManager::Handle& handle)
{
    static_assert(sizeof(Obj) <= BattleScarInternal::kScarObjectStorage, "a point scar fits a node");
    new (memory) Obj(this, handle);
}

void Type::reloadTextures()
{
    for (TextureSet& set : textures)
        set.reload(TWRAP_ClampBorder, TWRAP_ClampBorder, TWRAP_ClampBorder);
}

bool Type::randIgnore() const { return !(scarProbability > BattleScarUtil::random()); }

bool Type::ignoreDamage(const BattleScarManager::DamageInfo& info, float,
                        const std::vector<BattleScarManager::Handle>* jointScars, const matrix4& jointTransform) const
{
    if (jointScars == nullptr)
        return false;
    matrix4 inverse;
    invertMatrix(jointTransform, inverse);
    const vector3 position = info.position * inverse;
    for (const BattleScarManager::Handle& handle : *jointScars) {
        const BattleScarManager::Object* scar = BattleScarManager::objectGet(handle);
        if (scar != nullptr && scar->inProximity(position, minScarDistSquared))
            return true;
    }
    return false;
}

// Type: a hit -------------------------------------------------------------------------------------------

void Type::damageBegin(const BattleScarManager::DamageInfo& info, float time, int triangleBudget, long source,
                       BattleScarStats& stats)
{
    m_event.info = info;
    m_event.time = time;
    m_event.source = source;
    m_event.triangleCap = std::max(10, static_cast<int32_t>(static_cast<float>(triangleBudget) * 0.5f));
    m_event.triangles = 0;
    m_event.targetsScarred = 0;
    m_event.touched.clear();
    m_event.abort = false;
    m_event.stats = &stats;
    m_event.position = info.position;
    m_event.scars.clear();

    int kind = 0;
    const float u1 = BattleScarUtil::random();
    if (!effects.empty() && fxProbability > u1) {
        const float u2 = BattleScarUtil::random();
        m_event.effect = std::min(static_cast<int32_t>(effects.size()) - 1,
                                  static_cast<int32_t>(static_cast<float>(effects.size()) * u2));
        const float u3 = BattleScarUtil::random();
        m_event.effectScale = radius + u3 * effects[m_event.effect].size;
        kind = effects[m_event.effect].kind;
    } else {
        m_event.effect = -1;
        m_event.effectScale = 0.0f;
    }
    // An effect of a kind the definition has no texture for takes the normal-damage textures, so
    // that no index outside the lists is ever chosen.
    if (kindCount[kind] == 0)
        kind = 0;
    const float u4 = BattleScarUtil::random();
    const int32_t count = kindCount[kind];
    m_event.texture =
        kindFirst[kind] + std::min(count - 1, static_cast<int32_t>(static_cast<float>(count) * u4));
    if (m_event.texture < 0 || m_event.texture >= static_cast<int32_t>(textures.size()))
        m_event.texture = 0;

    const float u5 = BattleScarUtil::random();
    const float size = textures.empty() ? 0.0f : textures[m_event.texture].size;
    m_event.radius = radius >= size ? radius + u5 * size : size + u5 * radius;
}

bool Type::onDamage(BattleScarManager::DamageTarget& target)
{
    if (m_event.abort || target.mesh == nullptr || textures.empty())
        return false;
    matrix4 inverse;
    invertMatrix(target.jointTransform, inverse);
    const vector3 position = m_event.info.position * inverse;
    if (!onDamagePoint(position, target))
        return false;
    if (std::find(m_event.touched.begin(), m_event.touched.end(), target.jointScars) == m_event.touched.end())
        m_event.touched.push_back(target.jointScars);
    ++m_event.targetsScarred;
    return true;
}

bool Type::onDamagePoint(const vector3& position, BattleScarManager::DamageTarget& target)
{
    BattleScarManager* manager = BattleScarManager::instance();
    const BattleScarManager::Handle handle = manager->objectCreate(this);
    Obj* scar = static_cast<Obj*>(BattleScarManager::objectGet(handle));

    if (BattleScarUtil::findIntersectGeom(position, m_event.radius, target.mesh, m_mesh.vertices, m_mesh.indices,
                                          m_mesh.triangles) == 0) {
        manager->objectDestroy(handle);
        return false;
    }
    if (!assignUVs(position, m_mesh, &scar->historyFrame, &scar->historyOrigin)) {
        m_event.abort = true;
        manager->objectDestroy(handle);
        return false;
    }
    BattleScarUtil::pruneUntexturedTris(m_mesh.vertices, m_mesh.indices, m_mesh.triangles, true, true);
    const vector3& n = m_event.normal;
    if (n.x != 0.0f || n.y != 0.0f || n.z != 0.0f) {
        // Faces turned away from the projection would show the mark through the hull.
        size_t kept = 0;
        for (size_t k = 0; k < m_mesh.triangles.size(); ++k) {
            const FatVertex* c = &m_mesh.vertices[3 * k];
            const vector3 sum(c[0].norm[0] + c[1].norm[0] + c[2].norm[0], c[0].norm[1] + c[1].norm[1] + c[2].norm[1],
                              c[0].norm[2] + c[1].norm[2] + c[2].norm[2]);
            if (dot(sum, n) < 0.0f)
                continue;
            for (int i = 0; i < 3; ++i) {
                m_mesh.vertices[3 * kept + i] = c[i];
                m_mesh.indices[3 * kept + i] = static_cast<unsigned short>(3 * kept + i);
            }
            m_mesh.triangles[kept] = m_mesh.triangles[k];
            ++kept;
        }
        m_mesh.vertices.resize(3 * kept);
        m_mesh.indices.resize(3 * kept);
        m_mesh.triangles.resize(kept);
    }
    if (m_mesh.triangles.empty()) {
        manager->objectDestroy(handle);
        return false;
    }

    BattleScarManager::Object::Decal* decal = scar->createDecal();
    decal->decal = manager->getDecalManager()->DecalNew();
    if (!decal->decal->SetMesh(target.mesh, m_mesh.vertices, m_mesh.indices, m_mesh.triangles)) {
        m_event.abort = true;
        manager->objectDestroy(handle);
        return false;
    }
    decal->samples.push_back({position, m_event.radius});
    decal->textureIndex = m_event.texture;
    scar->birthTime = m_event.time;
    scar->bounds = Collision::Sphere(position, m_event.radius);
    scar->jointTransform = target.jointTransform;
    if (target.jointScars != nullptr)
        target.jointScars->push_back(handle);
    m_event.scars.push_back(handle);
    m_event.triangles += static_cast<int32_t>(m_mesh.triangles.size());
    return true;
}

bool Type::assignUVs(const vector3& position, BattleScarUtil::TempMesh& mesh, matrix3* history,
                     vector3* historyOrigin)
{
    const float r = m_event.radius;
    const float total = BattleScarUtil::triListAreaInSphere(mesh.vertices, mesh.indices, position, r * r, 16,
                                                            3.14159265358979f * r * r * 0.05f, m_areas, nullptr);
    BattleScarUtil::normalizeTriAreas(m_areas, total);
    if (m_event.targetsScarred == 0) {
        m_event.normal = BattleScarUtil::averageNormal(mesh.vertices, mesh.indices, m_areas);
        const vector3& n = m_event.normal;
        if (textureOrient == 0) {
            BattleScarUtil::randomOrient(n, m_event.u, m_event.v);
        } else if (textureOrient == 1) {
            const float u6 = BattleScarUtil::random();
            const float u7 = BattleScarUtil::random();
            const bool flip = u6 > 0.5f;
            const float sign = u7 > 0.5f ? 1.0f : -1.0f;
            const float c0 = flip ? sign : 0.0f;
            const float c1 = flip ? 0.0f : sign;
            vector3 v;
            if (std::fabs(n.z) >= 0.95f)
                v = vector3(c0, c1, 0.0f);
            else if (std::fabs(n.x) >= 0.95f)
                v = vector3(0.0f, c0, c1);
            else if (std::fabs(n.y) >= 0.95f)
                v = vector3(c0, 0.0f, c1);
            else
                v = vector3(c0, c1, 0.0f);
            v = v - n * dot(v, n);
            const float length = v.length();
            v = length > 0.0f ? v * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
            m_event.v = v;
            m_event.u = cross(v, n);
        } else {
            dbFatalfAux("Unknown orientation");
            return false;
        }
        m_event.texScale = BattleScarUtil::averageTexScale(n, mesh.vertices, mesh.indices, m_areas);
    }
    // Too oblique a projection would smear the texture across the hull.
    if (m_event.texScale > 500.0f)
        return false;
    BattleScarUtil::projectUVs(position, m_event.normal, m_event.u, m_event.v, m_event.texScale, m_event.texScale, r,
                               mesh.vertices, history, historyOrigin);
    return true;
}

void Type::undoEvent()
{
    BattleScarManager* manager = BattleScarManager::instance();
    for (const BattleScarManager::Handle& handle : m_event.scars)
        manager->objectDestroy(handle);
    for (std::vector<BattleScarManager::Handle>* list : m_event.touched)
        manager->validate(*list);
}

void Type::damageEnd()
{
    if (m_event.abort || m_event.triangles > m_event.triangleCap) {
        undoEvent();
        m_event.scars.clear();
        return;
    }
    const size_t count = m_event.scars.size();
    if (count == 0)
        return;
    const float share = m_event.info.damage / static_cast<float>(count);
    for (const BattleScarManager::Handle& handle : m_event.scars) {
        BattleScarManager::Object* scar = BattleScarManager::objectGet(handle);
        if (scar == nullptr)
            continue;
        scar->damage = share;
        scar->source = static_cast<int32_t>(m_event.source);
        scar->countDecalTriangles();
        m_event.stats->addScar(handle);
    }
    if (m_event.effect >= 0)
        BattleScarUtil::createFX(BattleScarManager::objectGet(m_event.scars.front()),
                                 effects[m_event.effect].name.c_str(), m_event.effectScale);
    m_event.scars.clear();
}

// Drawing -----------------------------------------------------------------------------------------------

void Type::render(const Obj* object) const
{
    if (object == nullptr)
        return;
    GFX_texHandleBind(m_defaults.white, 4);
    for (const BattleScarManager::Object::Decal* decal : object->getDecalList()) {
        const int32_t i = decal->textureIndex;
        if (decal->decal == nullptr || i < 0 || i >= static_cast<int32_t>(textures.size()))
            continue;
        textures[i].bind(m_defaults);
        decal->decal->Render();
    }
}

}  // namespace BattleScarPoint
