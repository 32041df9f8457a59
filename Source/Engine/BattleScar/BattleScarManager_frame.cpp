// How the manager is made and what it does each frame in this edition: the scar settings the
// effect worker refreshes, the objects' answers to them, and the scars handed to the mesh drawing.
#include "Source/Engine/BattleScar/BattleScarManager.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Render/GL/gfxEnv.h"
#include "Source/Render/GL/gfxIdent.h"

BattleScarManager::BattleScarManager() { m_decals.Initialize(0); }

void BattleScarManager::update(float)
{
    // The function-local statics generate both identifiers on the first call and keep them, so
    // later frames do no string work.
    static const unsigned quality = GFX_identGenStr("CFG_Scar_Quality", true);
    static const unsigned coverage = GFX_identGenStr("CFG_Scar_Coverage", true);
    applySettings(GFX_envGetEntry(quality), GFX_envGetEntry(coverage));
}

void BattleScarManager::applySettings(int32_t quality, int32_t coverage)
{
    // Each setting is a value of its own and publishes no other data, so relaxed order is enough.
    // A reader on the game thread may briefly pair the new quality with the old coverage.
    m_quality.store(quality, std::memory_order_relaxed);
    m_coverage.store(coverage, std::memory_order_relaxed);
}

bool BattleScarManager::canScarEnt(const Ent* ent)
{
    if (s_instance == nullptr || ent == nullptr || ent->getStatic() == nullptr)
        return false;
    // Coverage works as a threshold: at a setting of 2, a type with battleScarCoverage 2 or 3 can
    // scar and one with 1 cannot.
    return s_instance->getQuality() > 0 && s_instance->getCoverage() <= ent->getStatic()->battleScarCoverage;
}

int BattleScarManager::triScarEnt(const Ent* ent)
{
    if (s_instance == nullptr || ent == nullptr || ent->getStatic() == nullptr)
        return 0;
    const int32_t quality = s_instance->getQuality();
    if (quality <= 0)
        return 0;
    const EntStatic* type = ent->getStatic();
    // Quality 1 gives the low budget alone; with a low budget of 100 and a step of 50, quality 3
    // gives 100 + 2 * 50 = 200.
    return type->battleScarBudgetLow + (quality - 1) * type->battleScarBudetNext;
}

void BattleScarManager::gatherScars(const std::vector<Handle>* jointScars, MeshRenderProxy* proxy,
                                    const matrix4& transform) const
{
    if (jointScars == nullptr || proxy == nullptr)
        return;
    for (const Handle& handle : *jointScars) {
        // A stale handle is skipped but stays in the list, which is const here; validate is what
        // removes it.
        if (Object* object = objectGet(handle))
            proxy->Decal(object, transform);
    }
}

void BattleScarOption::SetEnable(bool) {}
