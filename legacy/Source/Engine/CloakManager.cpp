/*
 * Runs one ship's cloak as a usage meter whose on/off switch is the ship's animation state, so no
 * flag is kept here. update moves m_usage up or down each tick and ends the cloak through
 * shutDownCloaking, while activateCloaking charges a cost up front. Both switches announce a
 * status first, then set the state and start the effect. applyCloakEffect reads the same state and
 * hides ships and subsystems for the owning player.
 */
#include "Source/Engine/CloakManager.h"

#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Universe.h"

namespace {

// Only the owner and the usage are stored; whether the cloak is on is read from the ship's
// MadState.
constexpr SaveData kCloakManagerRows[2] = {
    EntIDSaveRow::Row("m_owner", QV_SAVE_OFFSET(CloakManager, m_owner), SDF_Determ),
    SaveRow::Plain("m_usage", QV_SAVE_OFFSET(CloakManager, m_usage), 4, 1, SDF_Determ),
};

// The share of the capacity at which the owner hears that the cloak is running low.
constexpr float kCloakLowWarning = 0.8f;

// A missing ship or MadState counts as not being in the state, so a cloak whose ship is gone reads
// as off.
bool CloakStateIs(const Ship* ship, MADSTATE state)
{
    const MadState* mad = ship != nullptr ? ship->getMadState() : nullptr;
    return mad != nullptr && mad->getState() == state;
}

void EnterCloakState(Ship* ship, MADSTATE state)
{
    if (MadState* mad = ship != nullptr ? ship->getMadState() : nullptr)
        mad->setState(state);
}

}  // namespace

CloakManager::CloakManager(const EntID& ship) : SaveObject(true), m_owner(ship) {}

CloakManager::CloakManager(SaveGameData*) : SaveObject(true) {}

// The id is resolved anew on each call and can give null, hence the checks in the callers.
Ship* CloakManager::ship() const { return m_owner.getShipPtr(); }

const CloakStatic* CloakManager::getStatic() const
{
    const Ship* owner = ship();
    const ShipStatic* type = owner != nullptr ? owner->getShipStatic() : nullptr;
    return type != nullptr ? type->cloakData.get() : nullptr;
}

bool CloakManager::cloakingActive() const { return CloakStateIs(ship(), MADSTATE_DefenseFieldActivate); }

bool CloakManager::canActivateCloaking() const
{
    const CloakStatic* data = getStatic();
    // With capacity 100 and minimum headroom 20, a usage of 80 may still start the cloak and 81
    // may not.
    return data != nullptr && !cloakingActive() && data->capacity() - m_usage >= data->minimumHeadroom();
}

// Status 0 is switched on, 1 switched off, 2 failed at capacity and 3 running low. Without an
// event system nothing is sent.
void CloakManager::publish(int32_t status) const
{
    Ship* owner = ship();
    if (GameEventSys* events = GameEventSys::Instance())
        events->PublishEvent(GameEvent_CloakingStatusChange(owner != nullptr ? owner->getPlayerOwner() : nullptr, status, owner));
}

void CloakManager::activateCloaking()
{
    if (!canActivateCloaking())
        return;
    // The record is used unchecked because canActivateCloaking has just refused a null one.
    m_usage += getStatic()->activationCost();
    publish(0);
    Ship* owner = ship();
    EnterCloakState(owner, MADSTATE_DefenseFieldActivate);
    SimHooks::effects().cloakGen(owner, nullptr, true);
}

void CloakManager::shutDownCloaking()
{
    if (!cloakingActive())
        return;
    const CloakStatic* data = getStatic();
    publish(data != nullptr && m_usage >= data->capacity() ? 2 : 1);
    Ship* owner = ship();
    EnterCloakState(owner, MADSTATE_DefenseFieldDeActivate);
    SimHooks::effects().cloakGen(owner, nullptr, false);
}

void CloakManager::update(float)
{
    Ship* owner = ship();
    const CloakStatic* data = getStatic();
    if (owner == nullptr || data == nullptr)
        return;
    if (!cloakingActive()) {
        // The multiplier works both ways: at 2, a recovery of 4 per tick becomes 2, while below a
        // use of 4 becomes 8.
        m_usage -= data->recoveryPerStep() / owner->getMultiplier(CLOAKINGTIME);
        if (m_usage < 0.0f)
            m_usage = 0.0f;
        return;
    }
    if (!owner->isCurrentlyAble(AB_Cloak)) {
        shutDownCloaking();
        return;
    }
    const float inc = owner->getMultiplier(CLOAKINGTIME) * data->usePerStep();
    const float warning = kCloakLowWarning * data->capacity();
    // True only on the tick that crosses the mark, so the warning isn't repeated: with capacity
    // 100 and inc 2, usage 79 goes to 81 and warns, and 81 no longer does.
    if (m_usage < warning && m_usage + inc > warning)
        publish(3);
    m_usage += inc;
    if (m_usage > data->capacity()) {
        // Clamp before shutting down: shutDownCloaking compares the usage with the capacity to
        // pick status 2, and recovery then starts from exactly the capacity.
        m_usage = data->capacity();
        shutDownCloaking();
    }
}

void CloakManager::applyCloakEffect()
{
    Ship* owner = ship();
    const CloakStatic* data = getStatic();
    const Player* player = owner != nullptr ? owner->getPlayerOwner() : nullptr;
    if (data == nullptr || player == nullptr || !cloakingActive())
        return;
    const int32_t index = player->m_playerIndex;
    const float strength = data->strength() * owner->getMultiplier(CLOAKINGSTRENGTH);
    // Without a radius, or without a universe to search, only the ship itself is hidden.
    if (data->radius() <= 0.0f || universe == nullptr) {
        owner->getVisibility().cloakByPlayer(index, strength);
        return;
    }
    // The awake ships, then the awake subsystems, that are the player's own or allied.
    std::vector<Ent*> around;
    const float radiusSquared = data->radius() * data->radius();
    for (EntType list : {EntType::Ship, EntType::SubSystem})
        universe->filterEntsWithinRadius(universe->getAwakeEntsOfType(list), around, UFB_Own | UFB_Allied,
                                         owner->getPosition(), radiusSquared, index, false);
    for (Ent* ent : around)
        ent->getVisibility().cloakByPlayer(index, strength);
}

float CloakManager::getCloakingUsage() const
{
    const CloakStatic* data = getStatic();
    // The capacity test keeps the division from a zero divisor; usage 30 of 120 gives 0.25.
    return data != nullptr && data->capacity() != 0.0f ? m_usage / data->capacity() : 0.0f;
}

bool CloakManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kCloakManagerRows>(data, *this, "CloakManager", this, type);
}

bool CloakManager::restore(SaveGameData* data) { return data->readChunksOf(*this, "CloakManager", this, kCloakManagerRows); }
