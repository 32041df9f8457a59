// What every edition's trail scars share: the objects' pending changes and their commit or undo,
// the acceptance rules near existing scars, and the bracket of a damage event (its textures drawn,
// its commit with statistics and effects, or its undo).
#include "Source/Engine/BattleScar/BattleScarTrail.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "Source/Engine/BattleScar/BattleScarLists.h"
#include "Source/Engine/BattleScar/BattleScarStats.h"
#include "Source/Engine/BattleScar/BattleScarUtil.h"
#include "Source/Render/FxGL/FXManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace BattleScarTrail {

// Obj ---------------------------------------------------------------------------------------------------

Obj::Obj(const Type* type, const BattleScarManager::Handle& handle) : BattleScarManager::Object(type, handle) {}

bool Obj::inProximity(const vector3& jointPosition, float distanceSquared) const
{
    const vector3 d = jointPosition - bounds.Center;
    // A position exactly at the distance does not count as near. A scar without decals is never
    // near, and front() below relies on that check.
    if (!(dot(d, d) < distanceSquared) || m_decals.empty())
        return false;
    const float first = m_decals.front()->distanceSqr(jointPosition);
    for (size_t i = 1; i < m_decals.size(); ++i) {
        if (m_decals[i]->distanceSqr(jointPosition) < first)
            return true;
    }
    return false;
}

// Makes the change prepared by the current hit permanent. One and Two only added decals, so
// committing them updates the scar's texture transform, and for Two also its bounds. Replace keeps
// the old transform, takes the new bounds and destroys the decals set aside, which until now were
// kept for a possible undo.
void Obj::finalizeCmdCommit(const TextureTransform& eventDot, const TextureTransform& eventDash)
{
    switch (pending) {
    case Pending_None:
        break;
    case Pending_One:
        textureTransform = eventDot;
        break;
    case Pending_Two:
        textureTransform = eventDash;
        bounds = pendingBounds;
        break;
    case Pending_Replace:
        bounds = pendingBounds;
        BattleScarManager::Object::Decal::destroy(savedFirst);
        BattleScarManager::Object::Decal::destroy(savedSecond);
        break;
    default:
        dbFatalfAux("Unknown finalize command");
        break;
    }
    // Clearing the pointers and the state means a second call cannot destroy or restore the same
    // decals again.
    savedFirst = nullptr;
    savedSecond = nullptr;
    pending = Pending_None;
}

// The counterpart of finalizeCmdCommit: removes the decals the hit appended, one or two according
// to the pending state. The texture transform and bounds need no restoring here, because only the
// commit writes them from the event.
void Obj::finalizeCmdAbort()
{
    switch (pending) {
    case Pending_None:
        break;
    case Pending_One:
        deleteLastDecal();
        break;
    case Pending_Two:
        deleteLastDecal();
        deleteLastDecal();
        break;
    case Pending_Replace:
        deleteLastDecal();
        deleteLastDecal();
        // The saved decals go back with savedFirst last, so it becomes the newest decal of the
        // list again. Either may be null if fewer than two were set aside.
        for (BattleScarManager::Object::Decal* decal : {savedSecond, savedFirst}) {
            if (decal != nullptr)
                pushbackDecal(decal);
        }
        break;
    default:
        dbFatalfAux("Unknown finalize command");
        break;
    }
    savedFirst = nullptr;
    savedSecond = nullptr;
    pending = Pending_None;
}

// Type --------------------------------------------------------------------------------------------------

BattleScarManager::Type* Type::creator(const char* name) { return new Type(name); }

void Type::loadSettings(LuaConfig& config)
{
    // A missing key keeps the value before loading.
    config.GetFloat("radius", radius, radius);
    // Shared scratch value, used only after a successful read. Angles are stored as cosines (60
    // degrees gives 0.5) and distances squared (5 gives 25), so later tests need neither acos nor
    // a square root.
    float value = 0.0f;
    if (config.GetFloat("shallowAngleDeg", value))
        shallowAngleCos = std::cos(value * 3.14159265358979f / 180.0f);
    if (config.GetFloat("minScarDist", value))
        minScarDistSquared = value * value;
    if (config.GetFloat("minExtendDist", value))
        minExtendDistSquared = value * value;
    if (config.GetFloat("maxExtendDist", value))
        maxExtendDistSquared = value * value;
    int flag = 0;
    // Only the value 1 switches a flag on; any other number switches it off.
    if (config.GetInt("batchRender", flag))
        batchRender = flag == 1;
    if (config.GetInt("dashOverDot", flag))
        dashOverDot = flag == 1;
}

// The first dash texture sets the aspect ratio for the type. A later one that differs is still
// counted and only causes a warning.
void Type::addDash(float aspect)
{
    ++dashCount;
    if (dashCount == 1)
        dashAspect = aspect;
    else if (aspect != dashAspect)
        dbWarningfAux(0, "Inconsistent dash texture aspect ratios for trail scar (%s) and texture (%d)",
                      getName().c_str(), dashCount);
}

void Type::loadEffects(LuaConfig& config)
{
    config.GetFloat("fxProbability", fxProbability, fxProbability);
    for (const std::string& name : BattleScarLists::strings(config, "fxs")) {
        // Empty names are left out so that the random pick in damageEnd cannot land on one.
        if (name.empty())
            continue;
        effects.push_back(name);
        FXManager::TypePrecache(name.c_str());
    }
    for (const std::string& name : BattleScarLists::strings(config, "transitionFXs")) {
        if (!name.empty())
            transitionEffects.push_back(name);
    }
}

void Type::createObject(void* memory, const BattleScarManager::Handle& handle)
{
    // The object is built in storage supplied by the caller, so a larger Obj would write past it;
    // the assertion stops that at compile time.
    static_assert(sizeof(Obj) <= BattleScarInternal::kScarObjectStorage, "a trail scar fits a node");
    new (memory) Obj(this, handle);
}

bool Type::healthLimitDamage(float time, const BattleScarStats& stats) const
{
    // The time comes from recordScarTime in damageEnd. A difference of exactly 1.0 is still too
    // short, and a type without a record counts from 0.
    return time - stats.getLastScarTime(this) > 1.0f;
}

bool Type::ignoreDamage(const BattleScarManager::DamageInfo& info, float time,
                        const std::vector<BattleScarManager::Handle>* jointScars, const matrix4& jointTransform) const
{
    if (jointScars == nullptr)
        return false;
    // Saves the matrix inversion when no scar is alive; tooCloseToExisting would find nothing in
    // that case anyway.
    const bool anyValid = std::any_of(jointScars->begin(), jointScars->end(),
                                      [](const BattleScarManager::Handle& h) { return BattleScarManager::isValid(h); });
    if (!anyValid)
        return false;
    matrix4 inverse;
    invertMatrix(jointTransform, inverse);
    // The hit is moved into the joint's space, where it is compared with the scars.
    return tooCloseToExisting(info.position * inverse, time, *jointScars);
}

bool Type::tooCloseToExisting(const vector3& position, float time,
                              const std::vector<BattleScarManager::Handle>& jointScars) const
{
    for (const BattleScarManager::Handle& handle : jointScars) {
        const BattleScarManager::Object* scar = BattleScarManager::objectGet(handle);
        if (scar == nullptr)
            continue;
        // Scars of other types, and own scars older than 1.0, are obstacles and use the minimum
        // scar distance. A recent scar of this type may still be extended, so it is judged by its
        // newest sample instead. With minExtendDist 2, a hit 1.5 away (2.25 < 4) is ignored, while
        // one 3 away (9) passes this scar.
        if (scar->getType() != this || time - scar->birthTime > 1.0f) {
            if (scar->inProximity(position, minScarDistSquared))
                return true;
            continue;
        }
        const auto& decals = scar->getDecalList();
        if (decals.empty() || decals.back()->samples.empty())
            continue;
        const vector3 d = position - decals.back()->samples.back().centre;
        if (dot(d, d) < minExtendDistSquared)
            return true;
    }
    return false;
}

// Resets the event left by the previous hit and picks its textures. The triangle budget is not
// used here. The statistics are kept by address, so they must outlive the matching damageEnd.
void Type::damageBegin(const BattleScarManager::DamageInfo& info, float time, int, long source, BattleScarStats& stats)
{
    m_event.info = info;
    m_event.time = time;
    m_event.source = source;
    m_event.triangles = 0;
    m_event.touched.clear();
    m_event.abort = false;
    m_event.stats = &stats;
    m_event.position = info.position;
    m_event.scars.clear();
    const float u1 = BattleScarUtil::random();
    // The min guards against a draw of 1: with 4 dots, 0.6 gives index 2, while 1.0 would give 4
    // and is held at 3.
    m_event.dotTexture = std::min(dotCount - 1, static_cast<int32_t>(static_cast<float>(dotCount) * u1));
    const float u2 = BattleScarUtil::random();
    // Dash textures are numbered after the dots: with 4 dots and 2 dashes, a draw of 0.9 gives 4 +
    // 1 = 5.
    m_event.dashTexture = dotCount + std::min(dashCount - 1, static_cast<int32_t>(static_cast<float>(dashCount) * u2));
}

void Type::eventAbortCleanup()
{
    BattleScarManager* manager = BattleScarManager::instance();
    for (const BattleScarManager::Handle& handle : m_event.scars) {
        Obj* scar = static_cast<Obj*>(BattleScarManager::objectGet(handle));
        if (scar == nullptr)
            continue;
        scar->finalizeCmdAbort();
        // A scar that was only extended keeps its earlier decals and survives; one created by this
        // hit is left empty and goes.
        if (scar->getDecalList().empty())
            manager->objectDestroy(handle);
    }
    // Comes after the destruction above, since the touched lists may still hold handles of scars
    // that are now gone.
    for (std::vector<BattleScarManager::Handle>* list : m_event.touched)
        manager->validate(*list);
    m_event.scars.clear();
}

void Type::damageEnd()
{
    // Statistics and scar damage change only further down, so an aborted hit has none of them to
    // take back. It records no scar time either.
    if (m_event.abort) {
        eventAbortCleanup();
        return;
    }
    // A hit that placed nothing ends here without a draw and without a recorded scar time.
    if (m_event.scars.empty())
        return;
    // The damage is split evenly: 30 over 3 scars gives 10 each. The check above keeps the divisor
    // from being 0.
    const float share = m_event.info.damage / static_cast<float>(m_event.scars.size());
    for (const BattleScarManager::Handle& handle : m_event.scars) {
        Obj* scar = static_cast<Obj*>(BattleScarManager::objectGet(handle));
        if (scar == nullptr)
            continue;
        // Both values must be read before the lines below change them. Damage above 0 means the
        // scar is already in the statistics, so only the difference is reported (40 to 52
        // triangles adds 12); addScar would count it twice.
        const bool extended = scar->damage > 0.0f;
        const int32_t before = scar->triangles;
        scar->damage += share;
        scar->source = static_cast<int32_t>(m_event.source);
        scar->countDecalTriangles();
        scar->finalizeCmdCommit(m_dot, m_dash);
        if (extended)
            m_event.stats->modifyScar(share, scar->triangles - before, scar->damage, scar->triangles);
        else
            m_event.stats->addScar(handle);
    }
    // The result is dropped, but the draw still advances the random sequence; removing it would
    // change the draws that follow.
    BattleScarUtil::random();
    BattleScarManager::Object* first = BattleScarManager::objectGet(m_event.scars.front());
    // A transition effect has no probability test: one plays for each committed hit if the type
    // lists any.
    if (!transitionEffects.empty()) {
        const float u = BattleScarUtil::random();
        const size_t index = std::min(transitionEffects.size() - 1,
                                      static_cast<size_t>(static_cast<float>(transitionEffects.size()) * u));
        BattleScarUtil::createFX(first, transitionEffects[index].c_str(), radius);
    }
    // Drawn even without effects in the list, so the number of draws up to here does not depend on
    // that list. The strict test means a probability of 0 never plays, and 0.25 plays for 0.1 but
    // not for 0.3.
    const float u2 = BattleScarUtil::random();
    if (!effects.empty() && fxProbability > u2) {
        const float u3 = BattleScarUtil::random();
        const size_t index = std::min(effects.size() - 1, static_cast<size_t>(static_cast<float>(effects.size()) * u3));
        BattleScarUtil::createFX(first, effects[index].c_str(), radius);
    }
    m_event.scars.clear();
    // Starts the waiting time that healthLimitDamage checks for this type.
    m_event.stats->recordScarTime(this, m_event.time);
}

}  // namespace BattleScarTrail
