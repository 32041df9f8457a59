#include "Source/Engine/BattleScar/BattleScarTrail.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Source/Engine/BattleScar/BattleScarLists.h"
#include "Source/Engine/BattleScar/BattleScarStats.h"
#include "Source/Engine/BattleScar/BattleScarUtil.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace BattleScarTrail {

// Obj ---------------------------------------------------------------------------------------------------

Obj::Obj(const Type* type, const BattleScarManager::Handle& handle) : BattleScarManager::Object(type, handle) {}

void Obj::display() const { static_cast<const Type*>(m_type)->render(this); }

bool Obj::inProximity(const vector3& jointPosition, float distanceSquared) const
{
    const vector3 d = jointPosition - bounds.Center;
    if (!(dot(d, d) < distanceSquared) || m_decals.empty())
        return false;
    const float first = m_decals.front()->distanceSqr(jointPosition);
    for (size_t i = 1; i < m_decals.size(); ++i) {
        if (m_decals[i]->distanceSqr(jointPosition) < first)
            return true;
    }
    return false;
}

void Obj::commit()
{
    switch (pending) {
    case Pending_None:
    case Pending_One:
    case Pending_Two:
        break;
    case Pending_Replace:
        for (BattleScarManager::Object::Decal* decal : replaced)
            BattleScarManager::Object::Decal::destroy(decal);
        break;
    default:
        dbFatalfAux("Unknown finalize command");
        break;
    }
    replaced.clear();
    pending = Pending_None;
}

void Obj::rollback()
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
        for (BattleScarManager::Object::Decal* decal : replaced)
            pushbackDecal(decal);
        break;
    default:
        dbFatalfAux("Unknown finalize command");
        break;
    }
    replaced.clear();
    pending = Pending_None;
}

// Type --------------------------------------------------------------------------------------------------

BattleScarManager::Type* Type::creator(const char* name) { return new Type(name); }

Type::Type(const char* name) : BattleScarManager::Type(name)
{
    if (BattleScarManager::instance() != nullptr) {
        const std::string path = std::string(BattleScarManager::instance()->getFolder()) + "\\dashMask.tga";
        dashMask = TextureRegistry::find(path, true, true, false, "def");
        if (dashMask != nullptr) {
            dashMask->setAnisotropy(4);
            dashMask->setWrap(TWRAP_ClampBorder, TWRAP_Repeat, TWRAP_ClampBorder);
        }
    }
}

Type::~Type()
{
    for (TextureSet& set : textures)
        set.release();
    BattleScarTextures::release(dashMask);
}

bool Type::load(LuaConfig& config)
{
    config.GetFloat("radius", radius, radius);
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
    if (config.GetInt("batchRender", flag))
        batchRender = flag == 1;
    if (config.GetInt("dashOverDot", flag))
        dashOverDot = flag == 1;

    auto add = [this](const std::string& name, bool dash) {
        TextureSet set;
        if (!set.find(name.c_str()))
            return false;
        set.dash = dash;
        // Dashes repeat along the trail, never across it; dots show once.
        set.diffuse->setWrap(TWRAP_Repeat, TWRAP_ClampBorder, TWRAP_ClampBorder);
        textures.push_back(set);
        return true;
    };
    for (const std::string& name : BattleScarLists::strings(config, "dotTextures"))
        dotCount += add(name, false) ? 1 : 0;
    for (const std::string& name : BattleScarLists::strings(config, "dashTextures")) {
        if (!add(name, true))
            continue;
        ++dashCount;
        const Texture* texture = textures.back().diffuse;
        const float aspect = texture->getWidth() > 0
                                 ? static_cast<float>(texture->getHeight()) / static_cast<float>(texture->getWidth())
                                 : 0.0f;
        if (dashCount == 1)
            dashAspect = aspect;
        else if (aspect != dashAspect)
            dbWarningfAux(0, "Inconsistent dash texture aspect ratios for trail scar (%s) and texture (%d)",
                          getName().c_str(), dashCount);
    }
    if (dotCount == 0) {
        dbFatalfAux("Invalid battle scar type (%s).  Cannot have scar type with no dot texture.", getName().c_str());
        return false;
    }
    if (dashCount == 0) {
        dbFatalfAux("Invalid battle scar type (%s).  Cannot have scar type with no dash texture.", getName().c_str());
        return false;
    }

    config.GetFloat("fxProbability", fxProbability, fxProbability);
    for (const std::string& name : BattleScarLists::strings(config, "fxs")) {
        if (name.empty())
            continue;
        effects.push_back(name);
        FXManager::TypePrecache(name.c_str());
    }
    for (const std::string& name : BattleScarLists::strings(config, "transitionFXs")) {
        if (!name.empty())
            transitionEffects.push_back(name);
    }
    return true;
}

void Type::createObject(void* memory, const BattleScarManager::Handle& handle)
{
    static_assert(sizeof(Obj) <= BattleScarInternal::kScarObjectStorage, "a trail scar fits a node");
    new (memory) Obj(this, handle);
}

void Type::reloadTextures()
{
    for (TextureSet& set : textures)
        set.reload(TWRAP_Repeat, TWRAP_ClampBorder, TWRAP_ClampBorder);
}

bool Type::healthLimitDamage(float time, const BattleScarStats& stats) const
{
    return time - stats.getLastScarTime(this) > 1.0f;
}

bool Type::ignoreDamage(const BattleScarManager::DamageInfo& info, float time,
                        const std::vector<BattleScarManager::Handle>* jointScars, const matrix4& jointTransform) const
{
    if (jointScars == nullptr)
        return false;
    const bool anyValid = std::any_of(jointScars->begin(), jointScars->end(),
                                      [](const BattleScarManager::Handle& h) { return BattleScarManager::isValid(h); });
    if (!anyValid)
        return false;
    matrix4 inverse;
    invertMatrix(jointTransform, inverse);
    return tooCloseToExisting(info.position * inverse, time, *jointScars);
}

bool Type::tooCloseToExisting(const vector3& position, float time,
                              const std::vector<BattleScarManager::Handle>& jointScars) const
{
    for (const BattleScarManager::Handle& handle : jointScars) {
        const BattleScarManager::Object* scar = BattleScarManager::objectGet(handle);
        if (scar == nullptr)
            continue;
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
    m_event.dotTexture = std::min(dotCount - 1, static_cast<int32_t>(static_cast<float>(dotCount) * u1));
    const float u2 = BattleScarUtil::random();
    m_event.dashTexture = dotCount + std::min(dashCount - 1, static_cast<int32_t>(static_cast<float>(dashCount) * u2));
}

void Type::damageEnd()
{
    BattleScarManager* manager = BattleScarManager::instance();
    if (m_event.abort) {
        for (const BattleScarManager::Handle& handle : m_event.scars) {
            Obj* scar = static_cast<Obj*>(BattleScarManager::objectGet(handle));
            if (scar == nullptr)
                continue;
            scar->rollback();
            if (scar->getDecalList().empty())
                manager->objectDestroy(handle);
        }
        for (std::vector<BattleScarManager::Handle>* list : m_event.touched)
            manager->validate(*list);
        m_event.scars.clear();
        return;
    }
    // The placement of this type makes no scar: every hit ends here without a draw and without
    // a recorded scar time.
    if (m_event.scars.empty())
        return;
    const float share = m_event.info.damage / static_cast<float>(m_event.scars.size());
    for (const BattleScarManager::Handle& handle : m_event.scars) {
        Obj* scar = static_cast<Obj*>(BattleScarManager::objectGet(handle));
        if (scar == nullptr)
            continue;
        const bool extended = scar->damage > 0.0f;
        const int32_t before = scar->triangles;
        scar->damage += share;
        scar->source = static_cast<int32_t>(m_event.source);
        scar->countDecalTriangles();
        scar->commit();
        if (extended)
            m_event.stats->modifyScar(share, scar->triangles - before, scar->damage, scar->triangles);
        else
            m_event.stats->addScar(handle);
    }
    BattleScarUtil::random();
    BattleScarManager::Object* first = BattleScarManager::objectGet(m_event.scars.front());
    if (!transitionEffects.empty()) {
        const float u = BattleScarUtil::random();
        const size_t index = std::min(transitionEffects.size() - 1,
                                      static_cast<size_t>(static_cast<float>(transitionEffects.size()) * u));
        BattleScarUtil::createFX(first, transitionEffects[index].c_str(), radius);
    }
    const float u2 = BattleScarUtil::random();
    if (!effects.empty() && fxProbability > u2) {
        const float u3 = BattleScarUtil::random();
        const size_t index = std::min(effects.size() - 1, static_cast<size_t>(static_cast<float>(effects.size()) * u3));
        BattleScarUtil::createFX(first, effects[index].c_str(), radius);
    }
    m_event.scars.clear();
    m_event.stats->recordScarTime(this, m_event.time);
}

void Type::render(const Obj* object) const
{
    if (object == nullptr)
        return;
    auto pass = [&](int32_t mask) {
        for (const BattleScarManager::Object::Decal* decal : object->getDecalList()) {
            if ((decal->kind & mask) == 0 || decal->decal == nullptr)
                continue;
            const int32_t i = decal->textureIndex;
            if (i < 0 || i >= static_cast<int32_t>(textures.size()))
                continue;
            const TextureSet& set = textures[i];
            set.bind(m_defaults);
            BattleScarTextures::bind(set.dash ? dashMask : nullptr, m_defaults.white, 4);
            decal->decal->Render();
        }
    };
    if (dashOverDot) {
        pass(5);
        pass(8);
    } else {
        pass(13);
    }
}

}  // namespace BattleScarTrail
