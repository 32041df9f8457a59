#include "Source/Engine/ShipStatic.h"

#include <cctype>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/MagneticFieldStatic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The salvage-capture latch points' base name when the ability names none.
const char kSalCapPointBaseName[] = "CapturePoint";

bool StartsWithFolded(const std::string& text, const std::string& prefix)
{
    if (prefix.empty() || text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

}  // namespace

ShipStatic::ShipStatic(const std::string& name_, EntType type_) : EntWithMeshStatic(type_, name_)
{
    resetDefaults();
    registerIdentifier();
}

ShipStatic::~ShipStatic()
{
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
    record->postStaticLoad();
    return record;
}

int32_t ShipStatic::countModelLatchPoints(const std::string& baseName) const
{
    if (model == nullptr || model->hierarchy == nullptr)
        return 0;
    int32_t count = 0;
    for (const auto& joint : model->hierarchy->getJoints()) {
        if (joint != nullptr && StartsWithFolded(joint->name, baseName))
            ++count;
    }
    return count;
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
        {&captureData, "", "%s is marked as captureable in the shiptuning but has no capture points!"},
        {&salCapData, kSalCapPointBaseName, "%s is marked as captureable in the shiptuning but has no capture points!"},
        {&repairData, "", "%s is marked as repairable in the shiptuning but has no repair points!"},
        {&salvageData, "", "%s is marked as salvageable in the shiptuning but has no salvage points!"},
    };
    for (const Check& check : checks) {
        LatchPointData* data = check.data->get();
        if (data == nullptr)
            continue;
        const std::string base = data->latchPointBaseName.empty() ? check.defaultBase : data->latchPointBaseName;
        data->latchPointCount = countModelLatchPoints(base);
        if (data->latchPointCount == 0) {
            dbTracefAux(check.message, name.c_str());
            check.data->reset();
        }
    }
    if (!useLayoutBounds && strikeGroupRadius > 0.0f) {
        useLayoutBounds = true;
        layoutBoundX = layoutBoundY = layoutBoundZ = strikeGroupRadius;
    }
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

float ShipStatic::getTacticsMultiplier(int32_t multiplierType, uint32_t stance) const
{
    if (multiplierType < 0 || multiplierType >= MT_Count || stance > 2)
        return 1.0f;
    return tacticsMults[multiplierType][stance];
}
