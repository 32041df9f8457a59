#include "Source/Engine/SensorPingManager.h"

#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "src/Shared/Cross/Debug/Debug.h"

constexpr SaveData SensorPingManager::s_rows[4] = {
    SaveRow::Kind("m_managedShip", QV_SAVE_OFFSET(SensorPingManager, m_managedShip), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_remainingPingTime", QV_SAVE_OFFSET(SensorPingManager, m_remainingPingTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_remainingExpandTime", QV_SAVE_OFFSET(SensorPingManager, m_remainingExpandTime), 4, 1,
                   SDF_Determ),
    SaveRow::Plain("m_pingRadius", QV_SAVE_OFFSET(SensorPingManager, m_pingRadius), 4, 1, SDF_Determ),
};

SensorPingManager::SensorPingManager(Ship* ship)
    : SaveObject(ship == nullptr || ship->isSaveable()), m_managedShip(ship != nullptr ? ship->getEntID() : EntID())
{
}

SensorPingManager::SensorPingManager(SaveGameData*) : SaveObject(true) {}

const SensorPingStatic* SensorPingManager::getStatic() const
{
    const Ship* ship = m_managedShip.getShipPtr();
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    return type != nullptr ? type->sensorPingData.get() : nullptr;
}

float SensorPingManager::getDuration() const
{
    const SensorPingStatic* data = getStatic();
    return data != nullptr ? data->m_duration : 0.0f;
}

void SensorPingManager::onPing()
{
    const SensorPingStatic* data = getStatic();
    if (data == nullptr) {
        dbFatalfAux("Oops! Missing SensorPing static in pinging ship.");
        return;
    }
    m_remainingPingTime = data->m_duration;
    m_remainingExpandTime = data->m_expandTime;
    m_pingRadius = 0.0f;
}

void SensorPingManager::update(float dt)
{
    if (!(m_remainingPingTime > 0.0f))
        return;
    m_remainingPingTime -= dt;
    if (m_remainingPingTime < 0.0f)
        m_remainingPingTime = 0.0f;
    if (!(m_remainingExpandTime > 0.0f))
        return;
    m_remainingExpandTime -= dt;
    if (m_remainingExpandTime < 0.0f)
        m_remainingExpandTime = 0.0f;
    // The ship or its record may be gone mid-ping (a restored game before its types): the
    // sphere then stays as it was.
    const SensorPingStatic* data = getStatic();
    const Ship* ship = m_managedShip.getShipPtr();
    if (data == nullptr || ship == nullptr)
        return;
    const float range = data->m_global ? kGlobalPingRange : ship->getSecondarySensorsRange();
    m_pingRadius = (data->m_expandTime - m_remainingExpandTime) * range;
}

bool SensorPingManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<SensorPingManager::s_rows>(data, *this, "SensorPingManager", this, type);
}

bool SensorPingManager::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "SensorPingManager", this, s_rows);
}

// Each squadron's lead ship pings at its owner's cost; the squadrons of one build batch ping once
// per order. Only the ordering player's own ships ping: a peer's order never spends another
// player's resources.
void SensorPingOrder::Execute() const
{
    std::vector<int32_t> batchesPinged;
    for (Squadron* squadron : squadrons) {
        Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        if (ship == nullptr || squadron->m_batchLost)
            continue;
        const int32_t batch = squadron->m_batchToken;
        if (batch >= 0) {
            bool pinged = false;
            for (int32_t token : batchesPinged)
                pinged = pinged || token == batch;
            if (pinged)
                continue;
            batchesPinged.push_back(batch);
        }
        Player* owner = ship->getPlayerOwner();
        if (owner == nullptr || owner->m_playerIndex != static_cast<int32_t>(getPlayer()))
            continue;
        const QV2_Fixed<10> cost =
            QV2_Fixed<10>::FromRaw(static_cast<int32_t>(ship->getSensorPingCost() * 1024.0f));
        if (owner->getNumResourceUnitsFixedPoint() < cost)
            continue;
        SensorPingManager* manager = ship->getSensorPingManager();
        if (manager == nullptr || !ship->isCurrentlyAble(AB_SensorPing))
            continue;
        manager->onPing();
        owner->decreaseResourceUnits(cost);
    }
    executeHook(*this);
}
