#include "Source/Engine/ShipStatic.h"

#include <cctype>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/CustomCodeManager.h"
#include "Source/Engine/CustomCommandManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/HyperspaceInhibitorManager.h"
#include "Source/Engine/MagneticFieldStatic.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/StaticModelRegistry.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/FileIO/IFF.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The latch points' joint base names when the ability names none.
const char kCapturePointBaseName[] = "CapturePoint";
const char kRepairPointBaseName[] = "RepairPoint";
const char kSalvagePointBaseName[] = "SalvagePoint";

}  // namespace

ShipStatic::ShipStatic(const std::string& name_, EntType type_) : EntWithMeshStatic(type_, name_)
{
    resetDefaults();
    registerIdentifier();
}

ShipStatic::~ShipStatic()
{
    for (auto& data : commandData) {
        if (data != nullptr)
            data->clear();
        data.reset();
    }
    buildData.reset();
    captureData.reset();
    repairData.reset();
    sensorPingData.reset();
    cloakData.reset();
    salvageData.reset();
    defenseFieldData.reset();
    defenseFieldShieldData.reset();
    hyperspaceInhibitorData.reset();
    customCodeData.reset();
    salCapData.reset();
    customCommandData.reset();
    magneticFieldData.reset();
    weaponInfo.clear();
    buildIcon = nullptr;
    // The model cache must not hand out this type's hold data once it is gone.
    if (StaticModelRegistry* cache = StaticModelRegistry::Instance()) {
        if (m_shipHoldStatic != nullptr && cache->ShipHoldStatic_Find(modelKey.c_str()) == m_shipHoldStatic)
            cache->ShipHoldStatic_Unregister(modelKey.c_str());
    }
    delete m_shipHoldStatic;
    releaseIdentifier();
}

void ShipStatic::resetDefaults()
{
    for (auto& row : tacticsMults) {
        for (float& factor : row)
            factor = 1.0f;
    }
    for (bool& ability : abilities)
        ability = false;
    abilities[AB_Stop] = abilities[AB_Scuttle] = abilities[AB_Steering] = true;
    abilities[AB_Targeting] = abilities[AB_Sensors] = abilities[AB_Lights] = true;
    raceHash = GenerateRaceHash(name);
    batchFormation = StrikeGroupFormationManager::getInstance()->getSGFormationByName("Batch_delta");
}

int32_t ShipStatic::GenerateRaceHash(const std::string& typeName)
{
    if (typeName.size() < 4)
        return 0;
    uint32_t hash = 0;
    for (int i = 0; i < 4; ++i)
        hash = (hash << 8) | static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(typeName[i])));
    return static_cast<int32_t>(hash);
}

ShipStatic* ShipStatic::Create(const std::string& name, ShipStatic* existing)
{
    ShipStatic* record = existing != nullptr ? existing : new ShipStatic(name);
    // A reload must not add to the entries of the last load.
    record->weaponInfo.clear();
    record->hardPoints.clear();
    record->modifierUIInfo.clear();
    record->modifierApplier.clear();
    record->upLOD.clear();
    record->downLOD.clear();
    if (!solLoadShip(record, name)) {
        if (record != existing)
            delete record;
        return nullptr;
    }
    record->buildIcon = nullptr;
    char path[kPathMax + 1];
    record->buildIconPath = staticGetBuildIconFilename(record->type, record->name, path) ? path : "";
    if (!record->buildIconPath.empty())
        record->buildIcon = SimHooks::drawing().findTexture(record->buildIconPath, 1, 1, 0, "def");
    record->postStaticLoad();
    return record;
}

void ShipStatic::postStaticLoad()
{
    EntWithMeshStatic::postStaticLoad();
    struct Check {
        std::unique_ptr<LatchPointData>* data;
        const char* defaultBase;
        const char* message;
    };
    const Check checks[] = {
        {&captureData, kCapturePointBaseName, "%s is marked as captureable in the shiptuning but has no capture points!"},
        {&salCapData, kCapturePointBaseName, "%s is marked as captureable in the shiptuning but has no capture points!"},
        {&repairData, kRepairPointBaseName, "%s is marked as repairable in the shiptuning but has no repair points!"},
        {&salvageData, kSalvagePointBaseName, "%s is marked as salvageable in the shiptuning but has no salvage points!"},
    };
    for (const Check& check : checks) {
        LatchPointData* data = check.data->get();
        if (data == nullptr)
            continue;
        if (data->m_defaultBaseName.empty())
            data->m_defaultBaseName = check.defaultBase;
        data->loadLatchPoints(this);
        data->latchPointCount = static_cast<int32_t>(data->m_latchPoints.size());
        if (data->latchPointCount == 0) {
            dbTracefAux(check.message, name.c_str());
            check.data->reset();
        }
    }
    if (!useLayoutBounds && strikeGroupRadius > 0.0f) {
        useLayoutBounds = true;
        layoutBoundX = layoutBoundY = layoutBoundZ = strikeGroupRadius;
    }
    if (!alternativeHyperspaceV.empty())
        SimHooks::effects().precache(alternativeHyperspaceV.c_str());
}

bool ShipStatic::LoadModelBegin(EntType kind, const char* modelName)
{
    if (!EntWithMeshStatic::LoadModelBegin(kind, modelName))
        return false;
    m_modelLoadContext = std::make_unique<ShipHoldLoadContext>();
    m_modelLoadContext->hold = m_shipHoldStatic;
    m_modelLoadContext->ship = this;
    return true;
}

void ShipStatic::OnHandlingDTRM(IFF* iff, IFFChunk* chunk, void* env, void* renderModel)
{
    EntWithMeshStatic::OnHandlingDTRM(iff, chunk, env, renderModel);
    if (type == EntType::Ship && m_modelLoadContext != nullptr)
        iff->addHandler(IFF_ID("DOCK"), IFF_CHUNK, ShipHoldStatic::handle_DockingChunk, m_modelLoadContext.get(), nullptr,
                        0);
}

void ShipStatic::LoadModelExecute() { EntWithMeshStatic::LoadModelExecute(); }

void ShipStatic::LoadModelEnd(const char* key)
{
    EntWithMeshStatic::LoadModelEnd(key);
    StaticModelRegistry* cache = StaticModelRegistry::Instance();
    if (cache != nullptr && key != nullptr && m_modelLoadContext != nullptr && m_modelLoadContext->hold != nullptr)
        cache->ShipHoldStatic_Register(key, m_modelLoadContext->hold);
    m_modelLoadContext.reset();
}

bool ShipStatic::LoadModelFromCache(const char* key)
{
    if (!EntWithMeshStatic::LoadModelFromCache(key))
        return false;
    StaticModelRegistry* cache = StaticModelRegistry::Instance();
    if (m_shipHoldStatic != nullptr && cache != nullptr && key != nullptr)
        m_shipHoldStatic->copyDockingChunk(cache->ShipHoldStatic_Find(key));
    return true;
}

bool ShipStatic::CanDockWith(const ShipStatic* other) const
{
    if (other == nullptr)
        return false;
    return raceHash == other->raceHash || ignoreRaceWhenDocking || other->ignoreRaceWhenDocking;
}

void ShipStatic::setShipHoldStatic(ShipHoldStatic* hold)
{
    m_shipHoldStatic = hold;
    shipHoldActive = true;
}

const BaseCommandStaticInfo* ShipStatic::getCommandData(int32_t commandType) const
{
    if (commandType < 0 || commandType >= kCommandCount)
        return nullptr;
    return commandData[commandType].get();
}
