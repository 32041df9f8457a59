// The view's battle-scar hooks: a weapon hit offered to the hit object's visual, the scar settings'
// answer for an object, and the scar types that load with the weapons. Game thread only; nothing
// goes back to the simulation.
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/SimView/SimView.h"
#include "Source/Engine/SimVis/EntVis.h"

namespace {

bool CanScar(const Ent* ent) { return BattleScarManager::canScarEnt(ent); }

void ScarHit(Ent* ent, const char* scarType, const vector3& position, const vector3& direction, const vector3& normal,
             float damage, float time, long source)
{
    RenderModelVis* visual = ent != nullptr && ent->getEntVis() != nullptr ? ent->getEntVis()->asRenderModelVis()
                                                                           : nullptr;
    if (visual == nullptr)
        return;
    BattleScarManager::DamageInfo info;
    info.position = position;
    info.direction = direction;
    info.normal = normal;
    info.damage = damage;
    BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
    visual->getRenderModelScars()->onWeaponHit(scarType, info, time, source, result);
}

void LoadScarType(const char* name)
{
    if (BattleScarManager* manager = BattleScarManager::instance())
        manager->typeGet(name);
}

}  // namespace

void SimView::installScars()
{
    SimHooks::Visuals& hooks = SimHooks::visuals();
    hooks.canScar = &CanScar;
    hooks.scarHit = &ScarHit;
    hooks.loadScarType = &LoadScarType;
}
