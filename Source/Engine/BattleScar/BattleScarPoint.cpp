/*
 * Places point scars: one weapon hit becomes a set of decals that share a texture, a radius and a
 * projection frame, with at most one effect. The definition is loaded first; then a hit runs
 * through damageBegin, which makes the random choices, onDamage for a target mesh at a time, and
 * damageEnd, which keeps or undoes the whole hit. These steps pass their state through m_event, a
 * member of the type, so two hits on one type must not overlap. Positions are compared and
 * projected in joint space.
 */
#include "Source/Engine/BattleScar/BattleScarPoint.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "Source/Engine/BattleScar/BattleScarLists.h"
#include "Source/Engine/BattleScar/BattleScarStats.h"
#include "Source/Render/FxGL/FXManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace BattleScarPoint {

// Obj -------------------------------------------------------------------------------------------------

Obj::Obj(const Type* type, const BattleScarManager::Handle& handle) : BattleScarManager::Object(type, handle) {}

// Both points are in joint space and the limit is already squared, which saves the root. The
// comparison is strict, so a limit of 0 matches nothing, not even a hit on the centre itself.
bool Obj::inProximity(const vector3& jointPosition, float distanceSquared) const
{
    const vector3 d = jointPosition - bounds.Center;
    return dot(d, d) < distanceSquared;
}

// Type: definition -------------------------------------------------------------------------------------

BattleScarManager::Type* Type::creator(const char* name) { return new Type(name); }

bool Type::load(LuaConfig& config)
{
    config.GetInt("version", version, version);
    config.GetFloat("radius", radius, radius);
    config.GetFloat("scarProbability", scarProbability, scarProbability);
    float degrees = 0.0f;
    // Stored as a cosine so that the angle is converted once at load; 60 degrees becomes 0.5.
    // Without the key the member keeps its value.
    if (config.GetFloat("shallowAngleDeg", degrees))
        shallowAngleCos = std::cos(degrees * 3.14159265358979f / 180.0f);
    float minimum = 0.0f;
    // Squared here because inProximity compares squared distances: a distance of 3 is kept as 9.
    if (config.GetFloat("minScarDist", minimum))
        minScarDistSquared = minimum * minimum;
    config.GetInt("textureOrient", textureOrient, textureOrient);
    config.GetFloat("fxProbability", fxProbability, fxProbability);
    if (!loadTextures(config, version))
        return false;

    // These versions list bare names. Size 0 makes the effect scale equal to the scar radius, and
    // kind 0 selects the normal-damage textures.
    if (version == 1 || version == 2) {
        for (const std::string& name : BattleScarLists::strings(config, "fxs"))
            effects.push_back({name, 0.0f, 0});
    } else {
        // Any kind other than 1 becomes 0, since damageBegin uses the kind as an index into
        // kindCount and kindFirst.
        for (const BattleScarLists::Entry& entry : BattleScarLists::entries(config, "fxs"))
            effects.push_back({entry.name, entry.size, entry.kind == 1 ? 1 : 0});
    }
    // Nameless entries go before the precache and before damageBegin picks by list size, so no
    // draw can land on one.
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

// A tie counts as ignored: with a probability of 0.25, a draw of 0.1 keeps the hit and a draw of
// 0.25 drops it.
bool Type::randIgnore() const { return !(scarProbability > BattleScarUtil::random()); }

bool Type::ignoreDamage(const BattleScarManager::DamageInfo& info, float,
                        const std::vector<BattleScarManager::Handle>* jointScars, const matrix4& jointTransform) const
{
    if (jointScars == nullptr)
        return false;
    // The hit arrives in world space while the scars keep their bounds in joint space, so the
    // point is moved by the inverse once, before the loop.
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
    // One hit may use half the object's budget, cut to a whole number, but at least 10 triangles:
    // 300 gives 150, 25 gives 12, and 12 gives 10.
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
        // The clamp covers a draw of exactly 1: with 4 effects, 0.6 picks index 2, while 1.0 would
        // give 4 and is held at 3.
        m_event.effect = std::min(static_cast<int32_t>(effects.size()) - 1,
                                  static_cast<int32_t>(static_cast<float>(effects.size()) * u2));
        const float u3 = BattleScarUtil::random();
        m_event.effectScale = radius + u3 * effects[m_event.effect].size;
        kind = effects[m_event.effect].kind;
    } else {
        // The value -1 tells damageEnd to create no effect.
        m_event.effect = -1;
        m_event.effectScale = 0.0f;
    }
    // An effect of a kind the definition has no texture for takes the normal-damage textures, so
    // that no index outside the lists is ever chosen.
    if (kindCount[kind] == 0)
        kind = 0;
    const float u4 = BattleScarUtil::random();
    const int32_t count = kindCount[kind];
    // Textures of one kind lie side by side in the index range: with first 3 and count 2, a draw
    // of 0.7 gives 3 + 1 = 4.
    m_event.texture =
        kindFirst[kind] + std::min(count - 1, static_cast<int32_t>(static_cast<float>(count) * u4));
    // An empty kind 0 makes count - 1 negative and can push the index out of range. Without
    // textures even 0 names none, so the size below is not looked up and onDamage refuses the
    // target.
    if (m_event.texture < 0 || m_event.texture >= textureCount())
        m_event.texture = 0;

    const float u5 = BattleScarUtil::random();
    const float size = textureCount() == 0 ? 0.0f : textureSize(m_event.texture);
    // The result runs from the larger of the two values up to their sum: 4 and 1 with a draw of
    // 0.5 give 4.5, whichever of them is the radius.
    m_event.radius = radius >= size ? radius + u5 * size : size + u5 * radius;
}

bool Type::onDamage(BattleScarManager::DamageTarget& target)
{
    if (m_event.abort || target.mesh == nullptr || textureCount() == 0)
        return false;
    matrix4 inverse;
    invertMatrix(target.jointTransform, inverse);
    const vector3 position = m_event.info.position * inverse;
    if (!onDamagePoint(position, target))
        return false;
    // Targets may share a joint's list; entering it once lets undoEvent validate it once.
    if (std::find(m_event.touched.begin(), m_event.touched.end(), target.jointScars) == m_event.touched.end())
        m_event.touched.push_back(target.jointScars);
    // Counted only after success: while this is 0, assignUVs works out the projection frame
    // afresh, so a refused target does not fix the frame for the next one.
    ++m_event.targetsScarred;
    return true;
}

bool Type::assignUVs(const vector3& position, BattleScarUtil::TempMesh& mesh, matrix3* history,
                     vector3* historyOrigin)
{
    const float r = m_event.radius;
    // The last area argument is 5 percent of the disc of radius r, about 0.63 for r = 2. The areas
    // left in m_areas become the weights for the normal and the texture scale.
    const float total = BattleScarUtil::triListAreaInSphere(mesh.vertices, mesh.indices, position, r * r, 16,
                                                            3.14159265358979f * r * r * 0.05f, m_areas, nullptr);
    BattleScarUtil::normalizeTriAreas(m_areas, total);
    // The first scarred target sets normal, u, v and texScale; later targets of the same hit reuse
    // them.
    if (m_event.targetsScarred == 0) {
        m_event.normal = BattleScarUtil::averageNormal(mesh.vertices, mesh.indices, m_areas);
        const vector3& n = m_event.normal;
        if (textureOrient == 0) {
            BattleScarUtil::randomOrient(n, m_event.u, m_event.v);
        } else if (textureOrient == 1) {
            const float u6 = BattleScarUtil::random();
            const float u7 = BattleScarUtil::random();
            // One draw picks the axis and the other the sign, giving four directions. Draws of 0.7
            // and 0.2 with normal (0, 0, 1) give v = (-1, 0, 0) and u = (0, 1, 0).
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
            // Removing the part along the normal lays v in the surface plane; the length test then
            // avoids dividing by zero if nothing remains.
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
    // Destroying comes first because validate drops only handles that are already stale; in the
    // other order the lists would keep dead handles.
    for (const BattleScarManager::Handle& handle : m_event.scars)
        manager->objectDestroy(handle);
    for (std::vector<BattleScarManager::Handle>* list : m_event.touched)
        manager->validate(*list);
}

void Type::damageEnd()
{
    // The cap is judged on the hit's total, so a hit stays whole or vanishes whole: with a cap of
    // 150, 150 triangles pass and 151 are undone. The stats need no rollback, as scars enter them
    // only further down.
    if (m_event.abort || m_event.triangles > m_event.triangleCap) {
        undoEvent();
        m_event.scars.clear();
        return;
    }
    const size_t count = m_event.scars.size();
    if (count == 0)
        return;
    // The damage is split evenly so that the scars together carry the hit's amount: 90 over 3
    // scars is 30 each.
    const float share = m_event.info.damage / static_cast<float>(count);
    for (const BattleScarManager::Handle& handle : m_event.scars) {
        BattleScarManager::Object* scar = BattleScarManager::objectGet(handle);
        if (scar == nullptr)
            continue;
        scar->damage = share;
        scar->source = static_cast<int32_t>(m_event.source);
        // The damage, source and triangle count are filled in before addScar, which is given
        // nothing but the handle.
        scar->countDecalTriangles();
        m_event.stats->addScar(handle);
    }
    // One effect per hit, made with the first scar however many targets were marked.
    if (m_event.effect >= 0)
        BattleScarUtil::createFX(BattleScarManager::objectGet(m_event.scars.front()),
                                 effects[m_event.effect].name.c_str(), m_event.effectScale);
    m_event.scars.clear();
}

}  // namespace BattleScarPoint
