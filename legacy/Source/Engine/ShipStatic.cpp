/*
 * Builds, completes and tears down the record a ship type's definition fills. The constructor sets
 * the default abilities and registers the record under its name's hash; setters then fill it,
 * postStaticLoad checks latch abilities against the model, and the destructor withdraws the
 * registration before freeing the owned data. SensorPingStatic is only forward-declared in the
 * class's header, so its full definition is needed here, where the unique_ptr holding it is
 * destroyed.
 */
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/ShipStatic.h"

#include <cstdio>
#include <vector>

#include "Source/Engine/CloakManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The numbered latch points a model may carry per ability.
constexpr int32_t kMaxLatchPoints = 20;

}  // namespace

bool LatchPointStatic::loadLatchPoints(const HierarchyStatic* hierarchy)
{
    // A reload refills the same record, so points from an earlier load must go first.
    m_latchPoints.clear();
    if (hierarchy == nullptr)
        return false;
    // A number with any of its three joints missing is skipped and the search goes on, so an
    // entry's index need not be its joint's number: with complete sets 0 and 2, set 2 becomes
    // entry 1.
    for (int32_t i = 0; i < kMaxLatchPoints; ++i) {
        char joint[128];
        std::snprintf(joint, sizeof joint, "%s%d", m_baseName.c_str(), static_cast<int>(i));
        const std::string base = joint;
        LatchPoint point;
        if (hierarchy->getJointPosition(joint, point.position) &&
            hierarchy->getJointPosition((base + "Heading").c_str(), point.heading) &&
            hierarchy->getJointPosition((base + "Left").c_str(), point.left))
            m_latchPoints.push_back(point);
    }
    return !m_latchPoints.empty();
}

ShipStatic::ShipStatic(const std::string& name_, EntType type_) : EntWithMeshStatic(type_, name_)
{
    // The array has no initializer in the class, so every flag is cleared before the defaults are
    // switched on.
    for (bool& ability : abilities)
        ability = false;
    abilities[AB_Stop] = abilities[AB_Scuttle] = abilities[AB_Steering] = true;
    abilities[AB_Targeting] = abilities[AB_Sensors] = abilities[AB_Lights] = true;
    raceHash = GenerateRaceHash(name);
    identifier = Qv2Identify::CreateEntEntry(name.c_str(), this);
}

ShipStatic::~ShipStatic()
{
    // The entry is let go only while it is still this record's: a later record of the name has
    // taken it over otherwise.
    std::vector<uint32_t> ids;
    Qv2Identify::GetEntStaticIds(ids);
    for (uint32_t id : ids)
        if (id == identifier && Qv2Identify::GetStatic(id) == this)
            Qv2Identify::CreateEntEntry(name.c_str(), nullptr);
    for (auto& data : commandData)
        data.reset();
    buildData.reset();
    captureData.reset();
    repairData.reset();
    salvageData.reset();
    cloakData.reset();
    defenseFieldData.reset();
    defenseFieldShieldData.reset();
    hyperspaceInhibitorData.reset();
    hardPoints.clear();
    salvageToSpawn.clear();
    dustCloudsToSpawn.clear();
    // The hold record is a raw pointer, so unlike the unique_ptr members it would leak without
    // this delete.
    delete m_shipHoldStatic;
}

void ShipStatic::postStaticLoad()
{
    // The base step runs before the checks below read the hierarchy; with a null hierarchy all
    // three abilities are dropped.
    EntWithMeshStatic::postStaticLoad();
    // Capture, repair and salvage need points on the model to latch to; without them the type
    // loses the ability rather than offering it with nowhere to go.
    if (captureData != nullptr && !captureData->loadLatchPoints(hierarchy)) {
        dbTracefAux("%s is marked as captureable in the shiptuning but has no capture points!", name.c_str());
        captureData.reset();
    }
    if (repairData != nullptr && !repairData->loadLatchPoints(hierarchy)) {
        dbTracefAux("%s is marked as repairable in the shiptuning but has no repair points!", name.c_str());
        repairData.reset();
    }
    if (salvageData != nullptr && !salvageData->loadLatchPoints(hierarchy)) {
        dbTracefAux("%s is marked as salvageable in the shiptuning but has no salvage points!", name.c_str());
        salvageData.reset();
    }
}

const BaseCommandStaticInfo* ShipStatic::getCommandData(int32_t commandType) const
{
    if (commandType < 0 || commandType >= kCommandCount)
        return nullptr;
    return commandData[commandType].get();
}

void ShipStatic::setCommandData(int32_t commandType, BaseCommandStaticInfo* data)
{
    // Ownership is taken before the range check, so data for an invalid type is freed on return.
    std::unique_ptr<BaseCommandStaticInfo> owned(data);
    if (commandType >= 0 && commandType < kCommandCount)
        commandData[commandType] = std::move(owned);
}

void ShipStatic::addSalvageToSpawnWhenDying(const spawnSalvage& record)
{
    salvageToSpawn.push_back(record);
    staticGet(EntType::Salvage, record.name, false);
}

void ShipStatic::addDustCloudToSpawnWhenDying(const spawnDustCloud& record)
{
    dustCloudsToSpawn.push_back(record);
    staticGet(EntType::DustCloud, record.name, false);
}

// With maxhealth 1000, regentime 50 and 10 seconds the rate is 100 + 20 = 120; regeneration gives
// back 20 a second, so the ship still lasts 10 seconds. Both fields must be set before this is
// called.
float ShipStatic::damageRateFor(float seconds) const
{
    if (seconds <= 0.0f)
        return 0.0f;
    float rate = maxhealth / seconds;
    if (regentime > 0.0f)
        rate += maxhealth / regentime;
    return rate;
}

// With a multiplier of 1.5, a speed of 300 is stored as 200.
float ShipStatic::storedMaxSpeed(float speed)
{
    const ITweak* tweak = ITweak::i();
    const float multiplier = tweak != nullptr ? tweak->Formation.VelocityMultiplier : 1.0f;
    return multiplier != 0.0f ? speed / multiplier : speed;
}
