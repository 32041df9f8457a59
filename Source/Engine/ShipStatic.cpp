/*
 * Builds, completes and tears down the record that ships of one type share. Construction fills in
 * defaults. After the definition has created the ability records, postStaticLoad gathers their
 * latch points and drops any record left without one, so a null record then means the type lacks
 * the ability. Command records are handed out as borrowed pointers that last only as long as this
 * record holds them.
 */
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
    // Needs the base constructor to have run, as the race hash is computed from the inherited
    // name.
    resetDefaults();
    registerIdentifier();
}

ShipStatic::~ShipStatic()
{
    for (auto& data : commandData) {
        // Kinds the type has no command for are null and skipped.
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
        // Types can share a model key, so the entry is removed only when it is this type's own
        // hold; another type's stays registered. The comparison needs the pointer, so it comes
        // before the delete.
        if (m_shipHoldStatic != nullptr && cache->ShipHoldStatic_Find(modelKey.c_str()) == m_shipHoldStatic)
            cache->ShipHoldStatic_Unregister(modelKey.c_str());
    }
    delete m_shipHoldStatic;
    releaseIdentifier();
}

void ShipStatic::resetDefaults()
{
    // Neither tacticsMults nor abilities has an initializer in the class, so both hold
    // indeterminate values until these loops run. A factor of 1 is neutral, the same value
    // getTacticsMultiplier returns for an index out of range.
    for (auto& row : tacticsMults) {
        for (float& factor : row)
            factor = 1.0f;
    }
    for (bool& ability : abilities)
        ability = false;
    // Must follow the clearing loop, which would otherwise switch these six off again.
    abilities[AB_Stop] = abilities[AB_Scuttle] = abilities[AB_Steering] = true;
    abilities[AB_Targeting] = abilities[AB_Sensors] = abilities[AB_Lights] = true;
    raceHash = GenerateRaceHash(name);
    batchFormation = StrikeGroupFormationManager::getInstance()->getSGFormationByName("Batch_delta");
}

void ShipStatic::postStaticLoad()
{
    EntWithMeshStatic::postStaticLoad();
    struct Check {
        // Points at the owning member, not the record, so that a failed check can empty the member
        // itself.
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
        // A base name the definition gave wins over the default, and it has to be settled before
        // the points are loaded.
        if (data->m_defaultBaseName.empty())
            data->m_defaultBaseName = check.defaultBase;
        data->loadLatchPoints(this);
        data->latchPointCount = static_cast<int32_t>(data->m_latchPoints.size());
        if (data->latchPointCount == 0) {
            dbTracefAux(check.message, name.c_str());
            check.data->reset();
        }
    }
    // Explicit layout bounds take precedence. Without them, a strikeGroupRadius of 150 gives 150
    // on all three axes.
    if (!useLayoutBounds && strikeGroupRadius > 0.0f) {
        useLayoutBounds = true;
        layoutBoundX = layoutBoundY = layoutBoundZ = strikeGroupRadius;
    }
    if (!alternativeHyperspaceV.empty())
        SimHooks::effects().precache(alternativeHyperspaceV.c_str());
}

const BaseCommandStaticInfo* ShipStatic::getCommandData(int32_t commandType) const
{
    // Valid kinds are 0 to 24; -1 or 25 would index outside the array.
    if (commandType < 0 || commandType >= kCommandCount)
        return nullptr;
    return commandData[commandType].get();
}
