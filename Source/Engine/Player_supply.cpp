/*
 * Adds up the supply of a player's awake and sleeping squadrons, anew on each call. The queries
 * share one visitor, which passes over the duplicates of a batch and gives the lead ship's type to
 * a callback that does the summing.
 */
#include "Source/Engine/Player.h"

#include <cfloat>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"

// ---- Supply -----------------------------------------------------------------------------------

template <class Fn>
void Player::forEachCountedShipType(Fn fn) const
{
    const uint32_t token = universe != nullptr ? universe->getUniqueToken(true) : 0;
    for (const SquadronList* list : {&m_ownedSquadrons, &m_sleepingSquadrons}) {
        for (const Squadron* squadron : *list) {
            if (squadron == nullptr)
                continue;
            // The first squadron met stamps its batch with this walk's token, and the others find
            // the stamp and are skipped, so a batch of three counts once. The callback must not
            // start another walk: it would restamp the batches and upset this one.
            if (squadron->m_batch != nullptr) {
                if (squadron->m_batch->m_supplyToken == token)
                    continue;
                squadron->m_batch->m_supplyToken = token;
            } else if (squadron->m_batchLost) {
                continue;
            }
            const Ship* ship = squadron->getLeadShip();
            const EntStatic* type = ship != nullptr ? ship->getStatic() : nullptr;
            if (type != nullptr)
                fn(*type);
        }
    }
}

float Player::getCurrentUnitsUsedByFamily(int32_t family) const
{
    float used = 0.0f;
    forEachCountedShipType([&](const EntStatic& type) { used += type.GetSupplyValue(family); });
    return used;
}

float Player::getUnitCapsLeftForShip(const EntStatic* type) const
{
    float result = FLT_MAX;
    if (type == nullptr)
        return result;
    // Capped at 8, the size of `sums`; families beyond that are not considered.
    const int count = type->supplyCount < 8 ? type->supplyCount : 8;
    if (count <= 0)
        return result;
    float sums[8] = {};
    forEachCountedShipType([&](const EntStatic& other) { other.AccumSupplyValues(type->supplyFamilies, sums, count); });
    for (int i = 0; i < count; ++i) {
        const float limit =
            universe != nullptr ? universe->getUnitCaps().GetPlayerSupply(this, type->supplyFamilies[i]) : 0.0f;
        const float left = limit - sums[i];
        // The tightest family decides: limits of 20 and 10 with 5 and 8 in use leave 15 and 2, so
        // the result is 2.
        if (left < result)
            result = left;
    }
    return result;
}

void Player::accumUnitCaps(float* sums) const
{
    if (sums == nullptr)
        return;
    forEachCountedShipType([&](const EntStatic& type) { type.AccumSupplyValues(sums); });
}
