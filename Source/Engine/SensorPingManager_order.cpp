// The sensor-ping order.
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Mathlib/QV2_Fixed.h"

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
