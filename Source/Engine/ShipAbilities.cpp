// A ship's abilities: the per-tick rebuild of its granted and disabled abilities from modifiers
// and timed states, what it can do and does now, which orders it may execute, and its records of
// the command panel.

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/CustomCommandManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/HyperspaceInhibitorManager.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/RepairManager.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipUIInfo.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Engine/ShipStatic.h"

// Records a grant or a denial for the current rebuild. The two lists are separate, so a grant and
// a denial of the same ability can stand side by side and neither call undoes the other.
void Ship::modifierAbility(int32_t ability, bool enable)
{
    // The id indexes both lists directly, so anything outside them is dropped here.
    if (ability <= AB_None || ability >= AB_Count)
        return;
    if (enable)
        m_tempAbilityActive[ability] = true;
    else
        m_tempAbilityDisabled[ability] = true;
    // Must go with every write to the lists: without it removeTemporaryAbilities would return
    // early and the entry would outlive its cause.
    m_tempAbilitiesSet = true;
}

// Has to run before applyMultipliersAndAbilities in a rebuild. Run afterwards, it would wipe the
// grants and denials just made.
void Ship::removeTemporaryAbilities()
{
    // Nothing granted or denied since the last reset: both lists are clear already, and the pass
    // reads one line of the ship instead of writing two.
    if (!m_tempAbilitiesSet)
        return;
    for (int32_t i = 0; i < AB_Count; ++i)
        m_tempAbilityActive[i] = m_tempAbilityDisabled[i] = false;
    m_tempAbilitiesSet = false;
}

// Collects the effects of the ship's type, its managers and its timed states. The parts a ship
// does not have are null and are skipped. Grants and denials only accumulate here, so a state that
// has ended disappears because nothing sets it again after the reset.
void Ship::applyMultipliersAndAbilities()
{
    const ShipStatic* type = getShipStatic();
    if (type != nullptr && !type->modifierApplier.empty())
        type->modifierApplier.applyModifierEffects(this, getPosition(), 1.0f, &m_modifierTargets);
    if (m_captureManager != nullptr)
        m_captureManager->applyCaptureSlowDown();
    if (m_repairManager != nullptr)
        m_repairManager->applySlowDown();
    if (m_hyperspaceInhibitorManager != nullptr)
        m_hyperspaceInhibitorManager->applyHyperspaceModifiers();
    // A raised field is not enough: the type needs both the field and the shield data, and the
    // shield ability itself must be able.
    if (type != nullptr && type->defenseFieldData != nullptr && type->defenseFieldShieldData != nullptr &&
        m_defenseFieldManager != nullptr && m_defenseFieldManager->fieldActive() && isAbilityAble(AB_DefenseFieldShield))
        type->defenseFieldShieldData->applyModifierEffects(this, getPosition(), 1.0f, nullptr);
    if (m_salCapManager != nullptr)
        m_salCapManager->applySalCapSlowDown();
    // Writes the list directly instead of going through modifierAbility, so it has to raise the
    // flag itself. The timer is only read here, not counted down.
    if (m_disabledTime > 0.0f) {
        m_tempAbilityDisabled[AB_Steering] = true;
        m_tempAbilityDisabled[AB_Targeting] = true;
        m_tempAbilityDisabled[AB_Sensors] = true;
        m_tempAbilityDisabled[AB_Lights] = true;
        m_tempAbilitiesSet = true;
    }
    // The narrower state, which takes steering alone. Both timers may run at once, as setting the
    // same entry twice changes nothing.
    if (m_disabledSteeringTime > 0.0f) {
        m_tempAbilityDisabled[AB_Steering] = true;
        m_tempAbilitiesSet = true;
    }
}

// ---- Questions about abilities and orders ----

namespace {

// A null type has no data for any command, so callers can pass getShipStatic() unchecked.
bool HasData(const ShipStatic* type, CommandType kind) { return type != nullptr && type->getCommandData(kind) != nullptr; }

// A non-null result also proves that the type is not null, which the panel code relies on when it
// reads the type after testing only the attack data.
const AttackCommandStaticInfo* AttackData(const ShipStatic* type) { return type != nullptr ? type->getAttackData() : nullptr; }

// A null command is of no kind, so a squadron's active or inactive command can be passed as it is.
bool IsKind(const Command* command, CommandType kind) { return command != nullptr && command->getCommandType() == kind; }

}  // namespace

// While this holds, isCurrentlyAble and canExecuteOrder refuse hyperspace. A ship without a
// squadron has no such command.
bool Ship::hasDespawnCommand() const
{
    return m_pSquadron != nullptr && m_pSquadron->tryToGetCommand(COMMAND_Despawn) != nullptr;
}

// Asks whether the ship could use the ability, not whether it is doing so, which is
// isCurrentAbility's question. The general switch comes first, then the equipment: AB_Cloak may be
// able and still give false because the ship has no cloak manager.
bool Ship::isCurrentlyAble(int32_t a) const
{
    if (a <= AB_None || a >= AB_Count || !isAbilityAble(a))
        return false;
    const ShipStatic* type = getShipStatic();
    const AttackCommandStaticInfo* attack = AttackData(type);
    switch (a) {
    case AB_Move: return HasData(type, COMMAND_Move);
    // Types that can attack only by kamikaze are left out here and answer through AB_Kamikaze
    // instead.
    case AB_Attack: return attack != nullptr && !attack->kamikazeOnly();
    case AB_Guard: return HasData(type, COMMAND_Guard);
    case AB_Repair: return HasData(type, COMMAND_Repair);
    case AB_Cloak: return m_cloakManager != nullptr;
    case AB_Harvest: return HasData(type, COMMAND_Resource);
    case AB_Mine: return HasData(type, COMMAND_LayMines);
    case AB_Capture: return HasData(type, COMMAND_Capture);
    case AB_Dock: return HasData(type, COMMAND_Dock);
    // Depends on the ship's state as well as its equipment: a dead ship, or one whose squadron
    // forbids passive actions, takes nobody in.
    case AB_AcceptDocking: return m_shipHold != nullptr && !isDead() && m_pSquadron != nullptr && m_pSquadron->allowPassiveActions();
    case AB_Builder: return m_buildQueue != nullptr;
    case AB_Hyperspace: return HasData(type, COMMAND_Hyperspace) && !hasDespawnCommand();
    case AB_Parade: return HasData(type, COMMAND_Parade);
    case AB_FormHyperspaceGate: return HasData(type, COMMAND_FormHyperspaceGate);
    case AB_HyperspaceViaGate: return HasData(type, COMMAND_HyperspaceViaGate);
    // False for as long as a ping is running, so a second one cannot start over it.
    case AB_SensorPing: return m_sensorPingManager != nullptr && !m_sensorPingManager->isPinging();
    case AB_SpecialAttack: return getNumberOfWeaponsWithActivation(WA_SpecialAttack) > 0;
    case AB_Retire: return HasData(type, COMMAND_Retire);
    case AB_DefenseField:
    // One manager serves both abilities. What tells them apart is the isAbilityAble test at the
    // top.
    case AB_DefenseFieldShield: return m_defenseFieldManager != nullptr;
    case AB_HyperspaceInhibitor: return m_hyperspaceInhibitorManager != nullptr;
    case AB_Salvage: return HasData(type, COMMAND_Salvage);
    case AB_Scuttle: return type != nullptr && type->allowScuttle;
    case AB_SalCap: return HasData(type, COMMAND_SalCap);
    case AB_Custom: return HasData(type, COMMAND_Custom);
    case AB_Kamikaze: return attack != nullptr && attack->allowsKamikaze();
    // Abilities without command data or a manager to check, such as AB_Stop and AB_Steering, rest
    // on isAbilityAble alone.
    default: return true;
    }
}

// Answers mostly from the kind of the squadron's active command. Without an active command
// everything is false, even for abilities such as cloaking that are otherwise read from a manager.
bool Ship::isCurrentAbility(int32_t a) const
{
    if (m_pSquadron == nullptr || m_pSquadron->m_pActiveCommand == nullptr)
        return false;
    const Command* active = m_pSquadron->m_pActiveCommand;
    const CommandType k = active->getCommandType();
    const ShipStatic* type = getShipStatic();
    switch (a) {
    // Three kinds of command count as moving; an attack move is not among them.
    case AB_Move: return k == COMMAND_Move || k == COMMAND_WaypointMove || k == COMMAND_MoveToEnt;
    case AB_Attack: return k == COMMAND_Attack;
    case AB_Guard: return k == COMMAND_Guard;
    case AB_Repair: return k == COMMAND_Repair;
    // Cloaks, defense fields and custom commands can run beside any order, so their managers are
    // asked and the command's kind is ignored.
    case AB_Cloak: return m_cloakManager != nullptr && m_cloakManager->cloakingActive();
    case AB_Harvest: return k == COMMAND_Resource;
    case AB_Mine: return k == COMMAND_LayMines;
    case AB_Capture: return k == COMMAND_Capture;
    case AB_Dock: return k == COMMAND_Dock;
    case AB_Stop: return k == COMMAND_Idle;
    case AB_Hyperspace: return k == COMMAND_Hyperspace;
    case AB_Parade: return k == COMMAND_Parade;
    case AB_FormHyperspaceGate: return k == COMMAND_FormHyperspaceGate;
    case AB_HyperspaceViaGate: return k == COMMAND_HyperspaceViaGate;
    // A special attack is an ordinary attack command with another weapon activation, so AB_Attack
    // is true at the same time.
    case AB_SpecialAttack: return k == COMMAND_Attack && active->getWeaponActivation() == WA_SpecialAttack;
    case AB_Retire: return k == COMMAND_Retire;
    case AB_DefenseField:
    case AB_DefenseFieldShield:
        return isAbilityAble(a) && m_defenseFieldManager != nullptr && m_defenseFieldManager->fieldActive();
    case AB_HyperspaceInhibitor: return isAbilityAble(a) && m_hyperspaceInhibitorManager != nullptr;
    case AB_Salvage: return k == COMMAND_Salvage;
    // These four count as current under any active command. Whether one of them is disabled has to
    // be asked of isAbilityAble.
    case AB_Steering:
    case AB_Targeting:
    case AB_Sensors:
    case AB_Lights: return true;
    case AB_Custom:
        return isAbilityAble(a) && type != nullptr && type->customCommandData != nullptr &&
               m_customCommandManager != nullptr && m_customCommandManager->customCommandActive();
    case AB_Kamikaze: return isAbilityAble(a) && AttackData(type) != nullptr && AttackData(type)->allowsKamikaze();
    default: return false;
    }
}

// The same kind of test as isCurrentlyAble, but keyed by order. Most orders need both the ability
// and the type's data for the command that carries them out; the exceptions below need only one of
// the two, or neither.
bool Ship::canExecuteOrder(OrderType o) const
{
    const ShipStatic* type = getShipStatic();
    const AttackCommandStaticInfo* attack = AttackData(type);
    auto ableWith = [&](int32_t ability, CommandType kind) { return isAbilityAble(ability) && HasData(type, kind); };
    switch (o) {
    case OrderType::Move:
    case OrderType::MoveToEnt: return ableWith(AB_Move, COMMAND_Move);
    case OrderType::Attack: return isAbilityAble(AB_Attack) && attack != nullptr && !attack->kamikazeOnly();
    case OrderType::Build: return isAbilityAble(AB_Builder) && m_buildQueue != nullptr;
    case OrderType::Dock: return ableWith(AB_Dock, COMMAND_Dock);
    case OrderType::Resource: return ableWith(AB_Harvest, COMMAND_Resource);
    // Accepted whatever the ship's type or disabled abilities, so a ship can always be halted or
    // removed.
    case OrderType::Idle:
    case OrderType::Halt:
    case OrderType::Despawn: return true;
    case OrderType::Parade: return ableWith(AB_Parade, COMMAND_Parade);
    case OrderType::Guard: return ableWith(AB_Guard, COMMAND_Guard);
    case OrderType::Capture: return ableWith(AB_Capture, COMMAND_Capture);
    // Goes through isCurrentlyAble to pick up the despawn test as well as the ability and the
    // data.
    case OrderType::Hyperspace: return isCurrentlyAble(AB_Hyperspace);
    case OrderType::Scuttle: return isAbilityAble(AB_Scuttle) && type != nullptr && type->allowScuttle;
    case OrderType::FormHyperspaceGate: return ableWith(AB_FormHyperspaceGate, COMMAND_FormHyperspaceGate);
    case OrderType::HyperspaceViaGate: return ableWith(AB_HyperspaceViaGate, COMMAND_HyperspaceViaGate);
    case OrderType::Repair: return ableWith(AB_Repair, COMMAND_Repair);
    case OrderType::Cloak: return isAbilityAble(AB_Cloak) && m_cloakManager != nullptr;
    // The ability is not asked here: a ship whose AB_Hyperspace is disabled can still leave the
    // map, as long as its type has the data and no despawn command is present.
    case OrderType::HyperspaceOffMap: return HasData(type, COMMAND_Hyperspace) && !hasDespawnCommand();
    case OrderType::Retire: return ableWith(AB_Retire, COMMAND_Retire);
    case OrderType::LayMines: return ableWith(AB_Mine, COMMAND_LayMines);
    case OrderType::DefenseField: return isAbilityAble(AB_DefenseField) && m_defenseFieldManager != nullptr;
    case OrderType::Salvage: return ableWith(AB_Salvage, COMMAND_Salvage);
    case OrderType::SalCap: return ableWith(AB_SalCap, COMMAND_SalCap);
    case OrderType::Custom: return ableWith(AB_Custom, COMMAND_Custom);
    case OrderType::WaypointMove:
    // The waypoint, launch and attack move orders depend on the type's data alone, so disabling
    // AB_Move does not refuse them here.
    case OrderType::TempWaypointMove: return HasData(type, COMMAND_WaypointMove);
    case OrderType::Launch: return HasData(type, COMMAND_Launch);
    case OrderType::AttackMove: return HasData(type, COMMAND_AttackMove);
    // An order without a case of its own is accepted by types that have idle data.
    default: return HasData(type, COMMAND_Idle);
    }
}

// ---- The command panel ----

int Ship::UpdateShipInfoRecords(ShipUIInfoList* list)
{
    // A ship that is being salvaged offers no commands, so it adds no records.
    if (list == nullptr || m_beingSalCap)
        return 0;
    // The list may already hold other records, so the result is its growth: 5 before and 12 after
    // gives 7.
    const size_t before = list->records().size();
    const ShipStatic* type = getShipStatic();
    const AttackCommandStaticInfo* attack = AttackData(type);
    const Command* active = m_pSquadron != nullptr ? m_pSquadron->m_pActiveCommand : nullptr;
    const Command* inactive = m_pSquadron != nullptr ? m_pSquadron->m_pInactiveCommand : nullptr;
    // Looks at both of the squadron's commands, so a record still shows as running while its
    // command is the inactive one.
    auto running = [&](CommandType kind) { return IsKind(active, kind) || IsKind(inactive, kind); };
    // The two states do not decide which records are added. They feed the flags of records, mainly
    // the last one, current.
    const int32_t s1 = list->m_commandState1;
    const int32_t s2 = list->m_commandState2;
    auto ableWith = [&](int32_t ability, CommandType kind) { return isAbilityAble(ability) && HasData(type, kind); };
    // A time and maxTime of -1 stand for a command without a timer.
    auto add = [&](int32_t id, float time, float maxTime, bool flag, bool run, bool extra, bool current) {
        list->AddShipCommandInfo(id, time, maxTime, flag, run, extra, current);
    };
    Weapon* special = getSpecialAttackWeapon();

    // Kept because the attack move and waypoint records further down also depend on the ship being
    // able to move.
    const bool move = ableWith(AB_Move, COMMAND_Move);
    if (move)
        add(INFO_CMD_Move, -1, -1, false, running(COMMAND_Move) || running(COMMAND_MoveToEnt), false,
            s2 == 0 || s1 == 13 || s1 == 14);
    if (isAbilityAble(AB_Attack) && attack != nullptr && !attack->kamikazeOnly()) {
        float time = -1.0f, maxTime = -1.0f;
        // The times belong to the special attack weapon and are filled in only during an attack.
        // In every other case both stay at -1.
        if (IsKind(active, COMMAND_Attack) && !type->hideNormalAttackUICooldown && special != nullptr) {
            time = special->getTimeUntilCanFire();
            maxTime = special->getFireTime();
        }
        add(INFO_CMD_Attack, time, maxTime, false, IsKind(active, COMMAND_Attack), false, s1 == 1);
        if (move)
            add(INFO_CMD_AttackMove, -1, -1, false, IsKind(active, COMMAND_AttackMove), false, s2 == 8);
    }
    if (ableWith(AB_Guard, COMMAND_Guard))
        add(INFO_CMD_Guard, -1, -1, false, running(COMMAND_Guard), false, s1 == 5);
    if (ableWith(AB_Repair, COMMAND_Repair))
        add(INFO_CMD_Repair, -1, -1, false, running(COMMAND_Repair), false, s1 == 8);
    if (isAbilityAble(AB_Cloak) && m_cloakManager != nullptr) {
        const CloakManager& cloak = *m_cloakManager;
        // The extra flag marks a cloak that is down and cannot be raised yet. With an m_usage of 0
        // it stays off.
        add(INFO_CMD_Cloak, cloak.getTimeToActivate(), cloak.getMaxTimeToActivate(), false, cloak.cloakingActive(),
            !cloak.canActivateCloaking() && !cloak.cloakingActive() && cloak.m_usage > 0.0f, s1 == 9);
    }
    if (ableWith(AB_Harvest, COMMAND_Resource))
        add(INFO_CMD_Harvest, -1, -1, false, running(COMMAND_Resource), false, s1 == 6);
    if (ableWith(AB_Mine, COMMAND_LayMines))
        add(INFO_CMD_Mines, -1, -1, false, running(COMMAND_LayMines), false, s2 == 7 || s1 == 10);
    // The cast relies on the data stored under COMMAND_Dock being a DockCommandStaticInfo.
    const auto* dock = type != nullptr ? static_cast<const DockCommandStaticInfo*>(type->getCommandData(COMMAND_Dock)) : nullptr;
    // m_playerMayDock hides only the record; canExecuteOrder does not look at it and can still
    // accept a dock order.
    if (isAbilityAble(AB_Dock) && dock != nullptr && dock->m_playerMayDock)
        add(INFO_CMD_Dock, -1, -1, false,
            IsKind(inactive, COMMAND_Dock) || (IsKind(active, COMMAND_Dock) && !IsKind(inactive, COMMAND_Resource)), false,
            s1 == 7);
    if (isAbilityAble(AB_Stop))
        add(INFO_CMD_Stop, -1, -1, false, false, false, false);
    if (isCurrentlyAble(AB_Hyperspace)) {
        const bool jumping = IsKind(active, COMMAND_Hyperspace);
        // jumping is true only if the active command came from a squadron, so m_pSquadron needs no
        // test. Progress is measured against 1.0.
        add(INFO_CMD_Hyperspace, jumping ? m_pSquadron->m_hyperspaceProgress : -1.0f, jumping ? 1.0f : -1.0f, true,
            running(COMMAND_Hyperspace), jumping, s2 == 5 || s1 == 15);
    }
    // isCurrentlyAble would be false during a ping and would take the record away together with
    // its remaining time, so m_abilityActive is read directly.
    if (m_sensorPingManager != nullptr && m_abilityActive[AB_SensorPing])
        add(INFO_CMD_SensorPing, m_sensorPingManager->getPingRemainingTime(), m_sensorPingManager->getDuration(), false,
            !isAbilityAble(AB_SensorPing), s1 == 25, false);
    if (ableWith(AB_Retire, COMMAND_Retire))
        add(INFO_CMD_Retire, -1, -1, false, running(COMMAND_Retire), false, false);
    if (isAbilityAble(AB_DefenseField) && m_defenseFieldManager != nullptr) {
        const DefenseFieldManager& field = *m_defenseFieldManager;
        add(INFO_CMD_DefenseField, field.getTimeToActivate(), field.getMaxTimeToActivate(), false, field.fieldActive(),
            !field.canActivate() && !field.fieldActive() && field.m_usage > 0.0f, s1 == 20);
    }
    // Each special attack has its own record id: an m_specialAttack of 2 gives
    // INFO_SpecialAttackStart + 2. A negative value means there is no record.
    if (isCurrentlyAble(AB_SpecialAttack) && attack != nullptr && attack->m_specialAttack >= 0) {
        const float time = special != nullptr ? special->getTimeUntilCanFire() : -1.0f;
        // Gives null for a missing command or one of another class, and the running flag is then
        // false.
        const auto* attackCommand = dynamic_cast<const AttackCommand*>(active);
        add(INFO_SpecialAttackStart + attack->m_specialAttack, time, special != nullptr ? special->getFireTime() : -1.0f,
            false, attackCommand != nullptr && attackCommand->m_specialAttack, time > 0.0f, s1 == 18);
    }
    if (isAbilityAble(AB_Scuttle) && type != nullptr && type->allowScuttle)
        add(INFO_CMD_Scuttle, -1, -1, false, false, false, false);
    if (move) {
        // move is true only with a type and its move data, so type needs no test. Types whose move
        // is exclusive get no waypoints.
        if (!MoveCommandStaticInfo::exclusive(type->getCommandData(COMMAND_Move)))
            add(INFO_CMD_Waypoints, -1, -1, false, IsKind(active, COMMAND_WaypointMove), false, s2 == 4 || s1 == 12);
    }
    // Rally records are for ships that others come out of: those with a build queue or with a hold
    // that keeps ships inside.
    if (m_buildQueue != nullptr || (m_shipHold != nullptr && m_shipHold->canHoldShipsInside())) {
        add(INFO_CMD_RallyPoint, -1, -1, false, false, false, s2 == 6);
        add(INFO_CMD_RallyObject, -1, -1, false, false, false, s1 == 19);
    }
    if (ableWith(AB_Capture, COMMAND_Capture))
        add(INFO_CMD_Capture, -1, -1, false, running(COMMAND_Capture), false, s1 == 11);
    if (ableWith(AB_SalCap, COMMAND_SalCap))
        add(INFO_CMD_SalCap, -1, -1, false, running(COMMAND_SalCap), false, s1 == 24);
    // For a kamikaze-only type this is the attack it gets, since the normal attack record was
    // withheld above.
    if (isAbilityAble(AB_Kamikaze) && attack != nullptr && attack->allowsKamikaze()) {
        const auto* attackCommand = dynamic_cast<const AttackCommand*>(active);
        add(INFO_CMD_Kamikaze, -1, -1, false, attackCommand != nullptr && attackCommand->m_kamiAttack, false, s1 == 26);
    }
    if (ableWith(AB_Custom, COMMAND_Custom) && m_customCommandManager != nullptr) {
        const CustomCommandManager& custom = *m_customCommandManager;
        // A type without custom data falls back to index 0, the first custom record.
        const int32_t index = type->customCommandData != nullptr ? type->customCommandData->m_interfaceIndex : 0;
        // The extra flag is set while the command can be neither started nor shut down.
        add(INFO_CustomStart + index, custom.getCooldownPercent(), 1.0f, true, custom.customCommandActive(),
            !custom.canShutDownCustomCommand() && !custom.canActivateCustomCommand(), s1 == 25);
    }
    return static_cast<int>(list->records().size() - before);
}
