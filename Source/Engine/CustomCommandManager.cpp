/*
 * Switches a ship's scripted ability on and off around a usage meter that fills while it is on and
 * drains while it is off. Each switch calls the script, then sets the ship's animation state, then
 * the two flags. The animation state decides whether the ability counts as on; m_commandActivated
 * only tells cleanup that there is something to undo. The thresholds in the type's record gate
 * both switches, except in cleanupActiveCommand.
 */
#include "Source/Engine/CustomCommandManager.h"

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

// One table serves both directions: save takes it as a template argument, restore as an ordinary
// one. The record itself is not saved, as it is reached through the owner's type.
constexpr SaveData kCustomCommandManagerRows[3] = {
    SaveRow::Plain("m_usage", QV_SAVE_OFFSET(CustomCommandManager, m_usage), 4, 1, SDF_Determ),
    SaveRow::Plain("m_commandActivated", QV_SAVE_OFFSET(CustomCommandManager, m_commandActivated), 1, 1, SDF_Determ),
    SaveRow::Plain("m_commandDeactivated", QV_SAVE_OFFSET(CustomCommandManager, m_commandDeactivated), 1, 1,
                   SDF_Determ),
};

void SetAnimationState(Ship* ship, int32_t state)
{
    if (ship != nullptr && ship->getMadState() != nullptr)
        ship->getMadState()->setState(state);
}

}  // namespace

CustomCommandManager::CustomCommandManager(const EntID& owner) : CustomCodeManager(owner)
{
    // The restore constructor has no such step: its meter and flags come from the saved chunk, and
    // the activate function must not run a second time for an ability that was already on.
    const CustomCommandManagerStatic* record = getCustomCommandStatic();
    if (record != nullptr && record->m_activeAtCreation)
        activateCustomCommand();
}

CustomCommandManager::CustomCommandManager(SaveGameData* data) : CustomCodeManager(data) {}

const CustomCommandManagerStatic* CustomCommandManager::getCustomCommandStatic() const
{
    const Ship* ship = owner();
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    return type != nullptr ? type->customCommandData.get() : nullptr;
}

bool CustomCommandManager::customCommandActive() const
{
    const Ship* ship = owner();
    const MadState* state = ship != nullptr ? ship->getMadState() : nullptr;
    // Both states are read because the deactivate state overrides the activate state. A ship
    // without a MadState therefore never counts as active.
    return state != nullptr && state->getState(kStateActivate) && !state->getState(kStateDeActivate);
}

bool CustomCommandManager::canActivateCustomCommand() const
{
    const Ship* ship = owner();
    const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    const Command* current = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
    // A squadron under a hyperspace order cannot switch the ability on, whatever the meter says.
    if (current != nullptr && current->getCommandType() == COMMAND_Hyperspace)
        return false;
    const CustomCommandManagerStatic* record = getCustomCommandStatic();
    if (customCommandActive() || record == nullptr)
        return false;
    // With a threshold of 20, an ability that ran to 100 must drain back to 20 before it can be
    // switched on again.
    return m_usage <= record->m_activateThreshold;
}

bool CustomCommandManager::canShutDownCustomCommand() const
{
    const CustomCommandManagerStatic* record = getCustomCommandStatic();
    return customCommandActive() && record != nullptr && m_usage >= record->m_deactivateThreshold;
}

void CustomCommandManager::activateCustomCommand()
{
    if (!canActivateCustomCommand())
        return;
    Ship* ship = aliveOwner();
    const CustomCommandManagerStatic* record = getCustomCommandStatic();
    if (ship == nullptr || record == nullptr)
        return;
    // The result is not looked at, so the ability switches on even when the script call fails.
    // During the call customCommandActive still gives its old answer, since the animation state is
    // set afterwards.
    callLuaCallbackFunc(record->m_scriptFile.c_str(), record->m_createFunction.c_str());
    SetAnimationState(ship, kStateActivate);
    m_commandActivated = true;
    m_commandDeactivated = false;
}

void CustomCommandManager::switchOff(const CustomCommandManagerStatic& record)
{
    callLuaCallbackFunc(record.m_scriptFile.c_str(), record.m_deathFunction.c_str());
    SetAnimationState(owner(), kStateDeActivate);
    m_commandActivated = false;
    m_commandDeactivated = true;
}

void CustomCommandManager::shutDownCustomCommand()
{
    const CustomCommandManagerStatic* record = getCustomCommandStatic();
    if (record == nullptr || !canShutDownCustomCommand() || owner() == nullptr)
        return;
    switchOff(*record);
}

void CustomCommandManager::cleanupActiveCommand()
{
    const CustomCommandManagerStatic* record = getCustomCommandStatic();
    // Tests the flag instead of the animation state. switchOff clears the flag, so a second
    // cleanup does nothing and the deactivate function is not called twice.
    if (!m_commandActivated || record == nullptr || owner() == nullptr)
        return;
    switchOff(*record);
}

void CustomCommandManager::update(float dt)
{
    Ship* ship = aliveOwner();
    const CustomCommandManagerStatic* record = ship != nullptr ? getCustomCommandStatic() : nullptr;
    if (record == nullptr)
        return;
    // The multiplier works against the player in both directions: at 1.5 a usage rate of 2 fills
    // the meter by 3 per update, and a recharge rate of 3 drains it by 2, each before
    // UniverseDOTMultiplier. The frame time dt plays no part in the meter.
    const float multiplier = ship->getMultiplier(CUSTOMCOMMANDTIME);
    if (!customCommandActive()) {
        m_usage -= record->m_rechargeRate / multiplier * UniverseDOTMultiplier;
        if (m_usage < 0.0f)
            m_usage = 0.0f;
        return;
    }
    if (record->m_blockHyperspace) {
        ship->modifierAbility(AB_Hyperspace, false);
        ship->modifierAbility(AB_HyperspaceViaGate, false);
    }
    // This request still has to pass the deactivate threshold. Below it the ability stays on and
    // the request is repeated at the next update.
    if (!ship->isCurrentlyAble(AB_Custom))
        shutDownCustomCommand();
    m_usage += record->m_usageRate * multiplier * UniverseDOTMultiplier;
    if (m_usage > record->m_maxUsage) {
        // The meter is cut back to the maximum before the shut-down, so the drain starts from
        // there: with a maximum of 100, a step from 99 to 102 ends at 100.
        m_usage = record->m_maxUsage;
        shutDownCustomCommand();
        if (record->m_killWhenExhausted)
            ship->takeDamage(ship->getCurrentHealth(), static_cast<WeaponFire*>(nullptr));
    }
    m_timeSinceLastLuaUpdate += dt;
    // The timer restarts at zero and the excess is dropped. With an interval of 1 and steps of 0.3
    // the call comes at about 1.2, and the next one about 1.2 later.
    if (m_timeSinceLastLuaUpdate > record->m_updateInterval) {
        callLuaCallbackFunc(record->m_scriptFile.c_str(), record->m_updateFunction.c_str());
        m_timeSinceLastLuaUpdate = 0.0f;
    }
}

bool CustomCommandManager::displayATIEnergyBar() const
{
    const CustomCommandManagerStatic* record = getCustomCommandStatic();
    return record != nullptr && record->m_usageRate > 0.0f;
}

float CustomCommandManager::getCurrentUsage() const
{
    const CustomCommandManagerStatic* record = getCustomCommandStatic();
    if (record == nullptr || record->m_maxUsage == 0.0f)
        return 0.0f;
    // The share that is left, not the share used: a meter of 25 out of 100 gives 0.75.
    return 1.0f - m_usage / record->m_maxUsage;
}

float CustomCommandManager::getCooldownPercent() const
{
    const CustomCommandManagerStatic* record = getCustomCommandStatic();
    if (record == nullptr || canActivateCustomCommand() || canShutDownCustomCommand())
        return -1.0f;
    // While on, this is the part of the wait still ahead: with a deactivate threshold of 50 and a
    // meter of 20 it gives 0.6. The value falls as the meter fills.
    if (customCommandActive())
        return record->m_deactivateThreshold != 0.0f ? 1.0f - m_usage / record->m_deactivateThreshold : 0.0f;
    // While off, the value falls as the meter drains: with a maximum of 100, an activate threshold
    // of 0 and a meter of 60 it gives 0.6. An empty meter held back by a hyperspace order gives 0,
    // not -1.
    const float span = record->m_maxUsage - record->m_activateThreshold;
    return span != 0.0f ? m_usage / span : 0.0f;
}

bool CustomCommandManager::save(SaveGameData* data, SaveType type)
{
    // The own chunk goes first and the base's second, and restore must read them in the same
    // order. If the first fails, the second is not attempted.
    return SaveTable::saveOf<kCustomCommandManagerRows>(data, *this, "CustomCommandManager", this, type) && CustomCodeManager::save(data, type);
}

bool CustomCommandManager::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "CustomCommandManager", this, kCustomCommandManagerRows) && CustomCodeManager::restore(data);
}
