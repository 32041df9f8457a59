/*
 * Switches a ship's cloak on and off and keeps the usage that limits it. Only the owner's id and
 * m_usage are held here; whether the cloak is on is read from the ship's own state, and the limits
 * come from its type. Activation adds a cost, update then raises usage until it passes the
 * capacity and shutDownCloaking ends the cloak, after which update lowers it again. Hiding objects
 * is a separate step in applyCloakEffect, which changes no usage. The time getters derive their
 * values from the same recovery formula as update.
 */
#include "Source/Engine/CloakManager.h"

#include "Source/Engine/AbilityManagerAccess.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Universe.h"

namespace {

// Status 0 means going on, 1 going off, 2 going off with the usage at capacity, and 3 the usage
// coming up to 80 percent of capacity.
void PublishCloakStatus(Ship* ship, int32_t status)
{
    if (GameEventSys* events = GameEventSys::Instance())
        events->PublishEvent(GameEvent_CloakingStatusChange(ship != nullptr ? ship->getPlayerOwner() : nullptr, status, ship));
}

}  // namespace

// The on state is not among the rows because it belongs to the ship. A new member that must
// survive a save needs a row here and a larger array bound, in the header too.
constexpr SaveData CloakManager::s_rows[2] = {
    AbilityManagerAccess::EntIDRow("m_owner", QV_SAVE_OFFSET(CloakManager, m_owner)),
    SaveRow::Plain("m_usage", QV_SAVE_OFFSET(CloakManager, m_usage), 4, 1, SDF_Determ),
};

// Saved with a saveable ship (a ship made for display only is not).
CloakManager::CloakManager(const EntID& ship)
    : SaveObject(AbilityManagerAccess::SavedWith(ship)), m_owner(ship)
{
}

CloakManager::CloakManager(SaveGameData*) : SaveObject(true) {}

// The on state lives on the ship and would otherwise outlast the manager that ends it.
CloakManager::~CloakManager() { shutDownCloaking(); }

// Resolved from the id on each call, so the result can be null and should not be kept.
Ship* CloakManager::ship() const { return m_owner.getShipPtr(); }

// The record stays owned by the ship type; null also when the type has no cloak data.
const CloakStatic* CloakManager::getStatic() const
{
    const Ship* owner = ship();
    const ShipStatic* type = owner != nullptr ? owner->getShipStatic() : nullptr;
    return type != nullptr ? type->cloakData.get() : nullptr;
}

bool CloakManager::cloakingActive() const
{
    return AbilityManagerAccess::FieldStateOn(ship());
}

bool CloakManager::canActivateCloaking() const
{
    const CloakStatic* data = getStatic();
    // With capacity 100 and margin 30, a usage of 70 still allows the cloak and 71 does not.
    return !cloakingActive() && data != nullptr && data->capacity() - m_usage >= data->activationMargin();
}

void CloakManager::activateCloaking()
{
    if (!canActivateCloaking())
        return;
    // canActivateCloaking has already established that the record exists, so its pointer needs no
    // second check.
    m_usage += getStatic()->activationCost();
    if (Ship* owner = ship()) {
        // Published before the state changes, so a handler run by this call still finds the cloak
        // off.
        PublishCloakStatus(owner, 0);
        AbilityManagerAccess::EnterFieldState(owner, true);
        SimHooks::effects().cloakGen(owner, nullptr, true);
    }
}

void CloakManager::shutDownCloaking()
{
    if (!cloakingActive())
        return;
    const CloakStatic* data = getStatic();
    Ship* owner = ship();
    // The status depends on the usage at this moment: at capacity 100, a usage of 40 reports 1 and
    // 100 reports 2.
    PublishCloakStatus(owner, data != nullptr && m_usage >= data->capacity() ? 2 : 1);
    if (owner != nullptr) {
        AbilityManagerAccess::EnterFieldState(owner, false);
        SimHooks::effects().cloakGen(owner, nullptr, false);
    }
}

void CloakManager::update(float)
{
    Ship* owner = ship();
    const CloakStatic* data = getStatic();
    if (owner == nullptr || data == nullptr)
        return;
    if (!cloakingActive()) {
        // CLOAKINGTIME divides the recovery here and multiplies the gain below, so a multiplier of
        // 0.5 doubles the one and halves the other.
        m_usage -= data->recoveryRate() / owner->getMultiplier(CLOAKINGTIME) * UniverseDOTMultiplier;
        if (m_usage < 0.0f)
            m_usage = 0.0f;
        return;
    }
    if (!owner->isCurrentlyAble(AB_Cloak)) {
        shutDownCloaking();
        return;
    }
    const float gain = data->usageRate() * owner->getMultiplier(CLOAKINGTIME);
    const float warning = 0.8f * data->capacity();
    if (m_usage < warning && m_usage + gain > warning)
        PublishCloakStatus(owner, 3);
    m_usage += gain * UniverseDOTMultiplier;
    if (m_usage > data->capacity()) {
        // Clamped before the shutdown, which still reads it as full and reports status 2. A usage
        // of 100.5 at capacity 100 becomes 100, and recovery starts from there. Reaching the
        // capacity exactly does not end the cloak yet.
        m_usage = data->capacity();
        shutDownCloaking();
    }
}

void CloakManager::applyCloakEffect()
{
    Ship* owner = ship();
    const CloakStatic* data = getStatic();
    const Player* player = owner != nullptr ? owner->getPlayerOwner() : nullptr;
    if (!cloakingActive() || player == nullptr || data == nullptr)
        return;
    const uint32_t index = static_cast<uint32_t>(player->m_playerIndex);
    // The owner's multiplier sets the strength for each object in the radius; theirs are not
    // asked.
    const float strength = data->strength() * owner->getMultiplier(CLOAKINGSTRENGTH);
    if (data->radius() <= 0.0f || universe == nullptr) {
        owner->getVisibility().cloakByPlayer(index, strength);
        return;
    }
    Selection around;
    AbilityManagerAccess::ShipsAround(owner, data->radius(), player->m_playerIndex, around);
    for (Ent* ent : around)
        ent->getVisibility().cloakByPlayer(index, strength);
}

float CloakManager::recoveryPerSecond() const
{
    const Ship* owner = ship();
    const CloakStatic* data = getStatic();
    if (owner == nullptr || data == nullptr)
        return 0.0f;
    // The per-tick recovery of update times the ticks per second; a change to either formula must
    // be made in both or the shown times drift.
    return data->recoveryRate() / owner->getMultiplier(CLOAKINGTIME) * UniverseDOTMultiplier * UniverseUpdateRate;
}

float CloakManager::getTimeToActivate() const
{
    const CloakStatic* data = getStatic();
    if (cloakingActive() || data == nullptr)
        return -1.0f;
    // The room still missing, divided by the recovery. With capacity 100, margin 30, usage 90 and
    // 5 recovered per second, 10 are free, 20 are missing and the wait is 4 seconds.
    return (data->activationMargin() - (data->capacity() - m_usage)) / recoveryPerSecond();
}

float CloakManager::getMaxTimeToActivate() const
{
    const CloakStatic* data = getStatic();
    if (cloakingActive() || data == nullptr)
        return -1.0f;
    // The wait from a full usage, when no room is free: a margin of 30 at 5 per second gives 6
    // seconds.
    return data->activationMargin() / recoveryPerSecond();
}

float CloakManager::getCloakingUsage() const
{
    const CloakStatic* data = getStatic();
    // A capacity of 0 would divide by zero, so it reads as unused.
    return data != nullptr && data->capacity() != 0.0f ? m_usage / data->capacity() : 0.0f;
}

bool CloakManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<CloakManager::s_rows>(data, *this, "CloakManager", this, type);
}

// Uses the same chunk name and rows as save; the two must change together.
bool CloakManager::restore(SaveGameData* data) { return data->readChunksOf(*this, "CloakManager", this, s_rows); }
