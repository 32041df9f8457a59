// The visuals' hooks: each object's visual companion by its kind (ships a ship visual, weapon fire
// its own, made afresh also when restored, the other kinds with meshes a render-model visual), its
// saved state, its mesh instance, the mesh objects' drawing and picking state and the view's parts
// of a mesh type's model.
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/EngineBurn.h"
#include "Source/Engine/EngineGlow.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/SimView/MeshPresentation.h"
#include "Source/Engine/SimView/SimView.h"
#include "Source/Engine/SimVis/EffectCreate.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/Objects/MeshInstance.h"

namespace {

EntVis* CreateVisual(Ent* ent, SaveGameData* data)
{
    if (ent == nullptr || !Ent::kindHasVisual(ent->getEntType()))
        return nullptr;
    const EntType kind = ent->getEntType();
    if (kind == EntType::Ship)
        return data != nullptr ? new ShipVis(ent, data) : new ShipVis(ent);
    if (kind == EntType::WeaponFire)
        return new WeaponFireVis(ent);
    return data != nullptr ? new RenderModelVis(ent, data) : new RenderModelVis(ent);
}

void DestroyVisual(EntVis* visual) { delete visual; }

void InitVisual(Ent* ent)
{
    if (EntVis* visual = ent->getEntVis())
        visual->init();
}

void VisualPostRestore(Ent* ent, SaveGameData* data)
{
    if (EntVis* visual = ent->getEntVis())
        visual->postRestore(data);
}

// The visual's chunk is written the same with or without the view (its state is not saved: the
// scars are display state); the visual then hands the saved game to its parts.
bool SaveVisual(const Ent* ent, SaveGameData* data, SaveType type)
{
    EntVis* visual = ent->getEntVis();
    return SimHooks::Neutral::saveVisual(ent, data, type) && (visual == nullptr || visual->save(data));
}

bool RestoreVisual(Ent* ent, SaveGameData* data)
{
    EntVis* visual = ent->getEntVis();
    return SimHooks::Neutral::restoreVisual(ent, data) && (visual == nullptr || visual->restore(data));
}

void HealthChanged(Ent* ent, float)
{
    if (EntVis* visual = ent->getEntVis())
        visual->onHealthChange();
}

// The fog of war revealed a ship: its visual shows it at once.
void VisibilityChanged(Ent* ent)
{
    EntVis* visual = ent->getEntVis();
    if (RenderModelVis* model = visual != nullptr ? visual->asRenderModelVis() : nullptr)
        model->setInstantReveal();
}

void ShipEffect(Ship* ship, int effect, bool on)
{
    switch (effect) {
    case SimHooks::ShipEffect_Radiation:
        EffectCreate::radiationEffect(ship, nullptr, on);
        break;
    case SimHooks::ShipEffect_ChargedDustCloud:
        EffectCreate::chargedDustCloudEffect(ship, nullptr, on);
        break;
    case SimHooks::ShipEffect_FullOfResources:
        EffectCreate::fullResourcesEffect(ship, nullptr, on);
        break;
    case SimHooks::ShipEffect_Boarding:
        EffectCreate::boardingEffect(ship, nullptr, on);
        break;
    default:
        break;
    }
}

void ShipRemoved(Ship* ship)
{
    if (ShipVis* visual = ship->getShipVis()) {
        visual->stopHyperspaceFX();
        if (RenderModelScars* scars = visual->getRenderModelScars())
            scars->removeAllScars();
    }
}

// The effect or sound the ship's type names for its jumps, else its owner's race's; none when
// neither names one.
std::string JumpName(const std::string& own, const Ship* ship, const char* raceProperty)
{
    if (!own.empty())
        return own;
    std::string name;
    const Player* owner = ship->getPlayerOwner();
    if (owner == nullptr || !Race::GetRaceStrProp(static_cast<int>(owner->m_raceID), raceProperty, name))
        name.clear();
    return name;
}

// The ship's hyperspace window: sized from its jump bounds by the effect settings, centred on them
// with the ship's orientation, and hidden until the visual shows it. A view without effects opens
// none.
void HyperspaceWindowOpen(Ship* ship, bool)
{
    ShipVis* visual = ship->getShipVis();
    const ShipStatic* type = ship->getShipStatic();
    if (visual == nullptr || type == nullptr || FXManager::Instance() == nullptr)
        return;
    visual->stopHyperspaceFX();
    vector3 low;
    vector3 high;
    ship->calculateHyperspaceBounds(low, high);
    const HyperspaceEffectSettings& settings = HyperspaceEffectSettings::Current();
    const std::string effect = JumpName(type->alternativeHyperspaceV, ship, "cfg_hyperspace_effect_fx");
    const std::string sound = JumpName(type->alternativeHyperspaceA, ship, "cfg_hyperspace_effect_audio");
    visual->startHyperspaceFX((low + high) * 0.5f, ship->getCoordSys(), (high.x - low.x) * settings.effectSize,
                              (high.y - low.y) * settings.effectSize, (high.z - low.z) * settings.effectLead,
                              effect.empty() ? nullptr : effect.c_str(), sound.empty() ? nullptr : sound.c_str());
    visual->setHyperspaceFXVisible(false);
}

void HyperspaceWindowClose(Ship* ship)
{
    ShipVis* visual = ship->getShipVis();
    if (visual != nullptr && FXManager::Instance() != nullptr)
        visual->stopHyperspaceFX();
}

MeshInstance* AttachMesh(Mesh* mesh)
{
    MeshInstance* instance = MeshInstance::create();
    instance->attachMesh(mesh);
    return instance;
}

void ReleaseMesh(MeshInstance* instance)
{
    if (instance != nullptr)
        instance->release();
}

MeshPresentation* CreateMesh(EntWithMesh*) { return new MeshPresentation; }

void DestroyMesh(MeshPresentation* presentation) { delete presentation; }

// A new or restored object's components: the visual follows the fresh hierarchy, the selection
// targets are chosen for it, the navigation lights and engine trails are made afresh.
void MeshComponentsMade(EntWithMesh* ent)
{
    if (EntVis* visual = ent->getEntVis())
        visual->setHierarchy(ent->getHierarchy());
    ent->SetPreciseSelection();
    MeshPresentation* presentation = ent->getPresentation();
    if (presentation == nullptr)
        return;
    delete presentation->navLights;
    presentation->navLights = new NavLights(ent);
    delete presentation->engineTrails;
    presentation->engineTrails = new EngineTrailSystem(ent);
    presentation->engineTrails->setTrailState(EngineTrailSystem::TS_Auto);
}

void MeshHierarchyChanged(EntWithMesh* ent)
{
    if (EntVis* visual = ent->getEntVis())
        visual->setHierarchy(ent->getHierarchy());
    ent->SetPreciseSelection();
}

void MeshShadersMade(EntWithMesh* ent) { ent->buildShaderMap(false); }

void MeshTicked(EntWithMesh* ent)
{
    if (EngineTrailSystem* trails = ent->getEngineTrails())
        trails->simUpdate();
}

void EngineTrailState(EntWithMesh* ent, int state)
{
    if (EngineTrailSystem* trails = ent != nullptr ? ent->getEngineTrails() : nullptr)
        trails->setTrailState(state);
}

void MeshRenderUpdate(EntWithMesh* ent, float time, float dt)
{
    if (EngineTrailSystem* trails = ent->getEngineTrails())
        trails->update(time, dt);
}

void EngineTrailsOff(EntWithMesh* ent)
{
    if (EngineTrailSystem* trails = ent->getEngineTrails())
        trails->setTrailState(EngineTrailSystem::TS_Off);
}

void ModelCreated(EntWithMeshStatic::Model* model)
{
    model->navLights = new NavLightStatic;
    model->engineTrails = new EngineTrailStatic;
}

void ModelDestroyed(EntWithMeshStatic::Model* model)
{
    delete model->navLights;
    model->navLights = nullptr;
    delete model->engineTrails;
    model->engineTrails = nullptr;
}

void AddModelChunkHandlers(IFF* iff, EntWithMeshStatic::Model* building, void* env)
{
    iff->addHandler(IFF_ID("NAVL"), IFF_NRML, handle_NavLight_Chunk_New, building, env, 0);
    iff->addHandler(IFF_ID("ETSH"), IFF_CHUNK, handle_EngineTrailShape_Chunk, building, env, 0);
    iff->addHandler(IFF_ID("GLOW"), IFF_FORM, EngineGlowManager::handle_EngineGlow_Chunk, building, env, 0);
    iff->addHandler(IFF_ID("BURN"), IFF_CHUNK, EngineBurnManager::handle_EngineBurn_Chunk, building, env, 0);
}

void PrepareModel(EntWithMeshStatic::Model* meshModel, EntStatic::Model* model) { engineTrailShapePrep(meshModel, model); }

}  // namespace

void SimView::installVisuals()
{
    SimHooks::Visuals& hooks = SimHooks::visuals();
    hooks.create = &CreateVisual;
    hooks.destroy = &DestroyVisual;
    hooks.init = &InitVisual;
    hooks.postRestore = &VisualPostRestore;
    hooks.save = &SaveVisual;
    hooks.restore = &RestoreVisual;
    hooks.healthChanged = &HealthChanged;
    hooks.visibilityChanged = &VisibilityChanged;
    hooks.shipEffect = &ShipEffect;
    hooks.shipRemoved = &ShipRemoved;
    hooks.hyperspaceWindowOpen = &HyperspaceWindowOpen;
    hooks.hyperspaceWindowClose = &HyperspaceWindowClose;
    hooks.attachMesh = &AttachMesh;
    hooks.releaseMesh = &ReleaseMesh;
    hooks.createMesh = &CreateMesh;
    hooks.destroyMesh = &DestroyMesh;
    hooks.meshComponentsMade = &MeshComponentsMade;
    hooks.meshHierarchyChanged = &MeshHierarchyChanged;
    hooks.meshShadersMade = &MeshShadersMade;
    hooks.meshTicked = &MeshTicked;
    hooks.engineTrailState = &EngineTrailState;
    hooks.meshRenderUpdate = &MeshRenderUpdate;
    hooks.engineTrailsOff = &EngineTrailsOff;
    hooks.modelCreated = &ModelCreated;
    hooks.modelDestroyed = &ModelDestroyed;
    hooks.addModelChunkHandlers = &AddModelChunkHandlers;
    hooks.prepareModel = &PrepareModel;
}
