// The legacy ship's abilities (able, currently able, in use), the orders it can carry out, its
// squadron's commands as it asks them and the tick's multipliers-and-abilities step.
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/HyperspaceInhibitorManager.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/RepairManager.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"

namespace {

// Both ends are excluded, so AB_None and AB_Count themselves fail. The ability ids index the flag
// arrays directly, so the methods that take an id test it here first: a bad id reads as false and
// writes nothing.
bool ValidAbility(int32_t a) { return a > AB_None && a < AB_Count; }

// The legacy order ids the checks name (the legacy orders number them so).
namespace LegacyOrder {
// canExecuteOrder compares these with the order cast to uint8_t, so the numbers must match
// OrderType. WaypointMove, Launch, AttackMove and TempWaypointMove have no case there and fall to
// its default.
constexpr uint8_t Move = 1, Attack = 2, Build = 3, Dock = 4, Resource = 5, Idle = 6, WaypointMove = 7, Launch = 8,
                  Parade = 10, Halt = 14, Guard = 22, Capture = 23, Hyperspace = 24, Scuttle = 25, MoveToEnt = 26,
                  FormHyperspaceGate = 27, HyperspaceViaGate = 28, Repair = 30, Cloak = 31, HyperspaceOffMap = 32,
                  Retire = 33, Despawn = 35, LayMines = 36, DefenseField = 37, Salvage = 40, AttackMove = 42,
                  TempWaypointMove = 44;
}  // namespace LegacyOrder

}  // namespace

// Combines the three flag arrays: a permanent or a temporary grant is enough, but a temporary
// disable beats both. With active = true, temp active = true and disabled = true the answer is
// false.
bool Ship::isAbilityAble(int32_t a) const
{
    // ValidAbility has to stay first, since the short circuit is what keeps a bad id from indexing
    // the arrays.
    return ValidAbility(a) && !m_tempAbilityDisabled[a] && (m_abilityActive[a] || m_tempAbilityActive[a]);
}

// Sets the lasting flag, which removeTemporaryAbilities leaves alone.
void Ship::setAbilityActive(int32_t a, bool active)
{
    if (ValidAbility(a))
        m_abilityActive[a] = active;
}

void Ship::setTempAbilityActive(int32_t a, bool active)
{
    if (ValidAbility(a))
        m_tempAbilityActive[a] = active;
}

void Ship::setTempAbilityDisabled(int32_t a, bool disabled)
{
    if (ValidAbility(a))
        m_tempAbilityDisabled[a] = disabled;
}

// Raises one of the two temporary flags and never lowers either. If one effect enables an ability
// and another disables it, both flags stand and isAbilityAble answers false, whichever came first.
void Ship::modifierAbility(int32_t a, bool enable)
{
    if (!ValidAbility(a))
        return;
    if (enable)
        m_tempAbilityActive[a] = true;
    else
        m_tempAbilityDisabled[a] = true;
}

// This getter and the next two return one raw flag each; only isAbilityAble weighs them together.
bool Ship::getAbilityActive(int32_t a) const { return ValidAbility(a) && m_abilityActive[a]; }

bool Ship::getTempAbilityActive(int32_t a) const { return ValidAbility(a) && m_tempAbilityActive[a]; }

bool Ship::getTempAbilityDisabled(int32_t a) const { return ValidAbility(a) && m_tempAbilityDisabled[a]; }

// Drops temporary grants and disables alike, so abilities fall back to their lasting flags. Called
// after applyMultipliersAndAbilities, it would also wipe the disables set there.
void Ship::removeTemporaryAbilities()
{
    for (int32_t a = 0; a < AB_Count; ++a)
        m_tempAbilityActive[a] = m_tempAbilityDisabled[a] = false;
}

// Adds to the flags the means to act: command data from the type for most orders, or the manager,
// queue or hold for the rest. An ability not listed in the switch passes on its flags alone.
bool Ship::isCurrentlyAble(int32_t a) const
{
    if (!isAbilityAble(a))
        return false;
    const auto has = [this](int32_t kind) { return getCommandDataStatic(kind) != nullptr; };
    switch (a) {
    case AB_Move: return has(LCOMMAND_Move);
    case AB_Attack: return has(LCOMMAND_Attack);
    case AB_Guard: return has(LCOMMAND_Guard);
    case AB_Repair: return has(LCOMMAND_Repair);
    case AB_Harvest: return has(LCOMMAND_Resource);
    case AB_Mine: return has(LCOMMAND_LayMines);
    case AB_Capture: return has(LCOMMAND_Capture);
    case AB_Dock: return has(LCOMMAND_Dock);
    case AB_Hyperspace: return has(LCOMMAND_Hyperspace);
    case AB_Parade: return has(LCOMMAND_Parade);
    case AB_FormHyperspaceGate: return has(LCOMMAND_FormHyperspaceGate);
    case AB_HyperspaceViaGate: return has(LCOMMAND_HyperspaceViaGate);
    case AB_Retire: return has(LCOMMAND_Retire);
    case AB_Salvage: return has(LCOMMAND_Salvage);
    case AB_Cloak: return m_cloakManager != nullptr;
    case AB_AcceptDocking:
        // A hold is not enough: the ship must be alive and in a squadron that allows passive
        // actions at the moment.
        return m_shipHold != nullptr && !isDead() && m_pSquadron != nullptr && m_pSquadron->allowPassiveActions();
    case AB_Builder: return m_buildQueue != nullptr;
    // False while a ping is running, so a second one can't be started over it.
    case AB_SensorPing: return m_sensorPingManager != nullptr && !m_sensorPingManager->isPinging();
    // Activation 2 is the same value isCurrentAbility looks for on an attack command.
    case AB_SpecialAttack: return getNumberOfWeaponsWithActivation(2) > 0;
    case AB_DefenseField:
    case AB_DefenseFieldShield: return m_defenseFieldManager != nullptr;
    case AB_HyperspaceInhibitor: return m_hyperspaceInhibitorManager != nullptr;
    default: return true;  // Stop, Scuttle, UseSpecialWeaponsInNormalAttack, Steering, Targeting, Sensors, Lights
    }
}

// Answers from the squadron's active command, so ships of one squadron agree on the command cases.
// Without an active command everything is false, even the cloak, field and system cases that don't
// look at the command's type.
bool Ship::isCurrentAbility(int32_t a) const
{
    const Command* active = getActiveCommand();
    if (active == nullptr)
        return false;
    const int32_t k = active->getCommandType();
    switch (a) {
    // Three command types count as moving; the other command cases match a single type.
    case AB_Move: return k == LCOMMAND_Move || k == LCOMMAND_WaypointMove || k == LCOMMAND_MoveToEnt;
    case AB_Attack: return k == LCOMMAND_Attack;
    case AB_Guard: return k == LCOMMAND_Guard;
    case AB_Repair: return k == LCOMMAND_Repair;
    case AB_Harvest: return k == LCOMMAND_Resource;
    case AB_Mine: return k == LCOMMAND_LayMines;
    case AB_Capture: return k == LCOMMAND_Capture;
    case AB_Dock: return k == LCOMMAND_Dock;
    case AB_Stop: return k == LCOMMAND_Idle;
    case AB_Hyperspace: return k == LCOMMAND_Hyperspace;
    // The rally parade reports the parade's type.
    case AB_Parade: return k == LCOMMAND_Parade;
    case AB_FormHyperspaceGate: return k == LCOMMAND_FormHyperspaceGate;
    case AB_HyperspaceViaGate: return k == LCOMMAND_HyperspaceViaGate;
    case AB_Retire: return k == LCOMMAND_Retire;
    case AB_Salvage: return k == LCOMMAND_Salvage;
    // An attack with activation 2 reports both AB_Attack and AB_SpecialAttack as in use.
    case AB_SpecialAttack: return k == LCOMMAND_Attack && active->getWeaponActivation() == 2;
    // Reads the manager's state alone, without the ability flags that the field and inhibitor
    // cases also require.
    case AB_Cloak: return m_cloakManager != nullptr && m_cloakManager->cloakingActive();
    case AB_DefenseField:
    case AB_DefenseFieldShield:
        return isAbilityAble(a) && m_defenseFieldManager != nullptr && m_defenseFieldManager->fieldActive();
    // There is no on/off state to ask here: an able ship with the manager counts as using it.
    case AB_HyperspaceInhibitor: return isAbilityAble(a) && m_hyperspaceInhibitorManager != nullptr;
    // These four ignore the disable flags; isAbilityAble is the one that reflects a disabled
    // system.
    case AB_Steering:
    case AB_Targeting:
    case AB_Sensors:
    case AB_Lights: return true;
    default: return false;
    }
}

bool Ship::canExecuteOrder(OrderType order) const
{
    const auto has = [this](int32_t kind) { return getCommandDataStatic(kind) != nullptr; };
    // Both halves are needed: the flag can be withdrawn by an effect while the type's command data
    // stays.
    const auto ableWith = [&](int32_t ability, int32_t kind) { return isAbilityAble(ability) && has(kind); };
    const uint8_t o = static_cast<uint8_t>(order);
    switch (o) {
    case LegacyOrder::Move:
    // Moving to an object has no ability or data of its own and shares those of a plain move.
    case LegacyOrder::MoveToEnt: return ableWith(AB_Move, LCOMMAND_Move);
    case LegacyOrder::Attack: return ableWith(AB_Attack, LCOMMAND_Attack);
    // Building depends on the queue, not on command data; cloak and defense field likewise ask for
    // their managers.
    case LegacyOrder::Build: return isAbilityAble(AB_Builder) && m_buildQueue != nullptr;
    case LegacyOrder::Dock: return ableWith(AB_Dock, LCOMMAND_Dock);
    case LegacyOrder::Resource: return ableWith(AB_Harvest, LCOMMAND_Resource);
    case LegacyOrder::Parade: return ableWith(AB_Parade, LCOMMAND_Parade);
    case LegacyOrder::Guard: return ableWith(AB_Guard, LCOMMAND_Guard);
    case LegacyOrder::Capture: return ableWith(AB_Capture, LCOMMAND_Capture);
    case LegacyOrder::Hyperspace: return ableWith(AB_Hyperspace, LCOMMAND_Hyperspace);
    case LegacyOrder::Scuttle: return isAbilityAble(AB_Scuttle);
    case LegacyOrder::Idle:
    case LegacyOrder::Halt:
    case LegacyOrder::Despawn: return true;
    case LegacyOrder::FormHyperspaceGate: return ableWith(AB_FormHyperspaceGate, LCOMMAND_FormHyperspaceGate);
    case LegacyOrder::HyperspaceViaGate: return ableWith(AB_HyperspaceViaGate, LCOMMAND_HyperspaceViaGate);
    case LegacyOrder::Repair: return ableWith(AB_Repair, LCOMMAND_Repair);
    case LegacyOrder::Cloak: return isAbilityAble(AB_Cloak) && m_cloakManager != nullptr;
    case LegacyOrder::Retire: return ableWith(AB_Retire, LCOMMAND_Retire);
    case LegacyOrder::LayMines: return ableWith(AB_Mine, LCOMMAND_LayMines);
    case LegacyOrder::DefenseField: return isAbilityAble(AB_DefenseField) && m_defenseFieldManager != nullptr;
    case LegacyOrder::Salvage: return ableWith(AB_Salvage, LCOMMAND_Salvage);
    // Unless the squadron is leaving the game already.
    case LegacyOrder::HyperspaceOffMap: return has(LCOMMAND_Hyperspace) && tryToGetCommand(LCOMMAND_Despawn) == nullptr;
    // The other orders need the data of the command they install first; one installing none the
    // idle command's, which no type has.
    default: return has(static_cast<int32_t>(orderMapToPrimaryCommand(order)));
    }
}

// Raises temporary flags and never clears them, so earlier ones persist until
// removeTemporaryAbilities or a setter lowers them.
void Ship::applyMultipliersAndAbilities()
{
    // The type's own effects first, from the ship's position at full strength, each keeping whom it
    // reached in its list of m_modifierTargets; the managers' effects follow.
    const ShipStatic* type = getShipStatic();
    if (type != nullptr && !type->modifierApplier.empty())
        type->modifierApplier.applyModifierEffects(this, getPosition(), 1.0f, &m_modifierTargets);
    if (m_captureManager != nullptr)
        m_captureManager->applyCaptureSlowDown();
    if (m_repairManager != nullptr)
        m_repairManager->applySlowDown();
    if (m_hyperspaceInhibitorManager != nullptr)
        m_hyperspaceInhibitorManager->applyHyperspaceModifiers();
    // While the timer runs, all four systems are disabled. Because a disable outranks a grant,
    // this holds even if an effect above has just enabled one of them.
    if (m_disabledTime > 0.0f) {
        m_tempAbilityDisabled[AB_Steering] = true;
        m_tempAbilityDisabled[AB_Targeting] = true;
        m_tempAbilityDisabled[AB_Sensors] = true;
        m_tempAbilityDisabled[AB_Lights] = true;
    }
    // A separate timer that takes steering only; with m_disabledTime also running it changes
    // nothing more.
    if (m_disabledSteeringTime > 0.0f)
        m_tempAbilityDisabled[AB_Steering] = true;
}

// ---- The squadron's commands ----

Command* Ship::getActiveCommand() const { return m_pSquadron != nullptr ? m_pSquadron->getActiveCommand() : nullptr; }

// Null for a ship outside a squadron as well as when the squadron returns none, so callers can't
// tell the two apart.
Command* Ship::tryToGetCommand(int32_t commandType) const
{
    return m_pSquadron != nullptr ? m_pSquadron->tryToGetCommand(commandType) : nullptr;
}

bool Ship::allowPassiveActions() const { return !isDead() && m_pSquadron != nullptr && m_pSquadron->allowPassiveActions(); }

bool Ship::isDockingOrLaunching() const
{
    const Command* active = getActiveCommand();
    if (active == nullptr)
        return false;
    const int32_t k = active->getCommandType();
    // The command type alone doesn't decide: a dock or launch command without a path yet, or on a
    // latch path, gives false.
    return (k == LCOMMAND_Launch || k == LCOMMAND_Dock) && active->hasDockPath() && !active->dockPathIsLatchPath();
}

int32_t Ship::getWeaponActivation() const
{
    const Command* active = getActiveCommand();
    // Without an active command the answer is 1, which is not the special attack's 2.
    return active != nullptr ? active->getWeaponActivation() : 1;
}

// The squadron's ship type id; none (all bits set) for a ship outside a squadron.
uint32_t Ship::getShipTypeId() const { return m_pSquadron != nullptr ? m_pSquadron->getShipTypeId() : 0xFFFFFFFFu; }

// The tuning's price, whatever the type.
float Ship::getSensorPingCost() const
{
    const ITweak* tweak = ITweak::i();
    // 0.1 stands in only when there is no tuning instance.
    return tweak != nullptr ? tweak->SensorPing.cost : 0.1f;
}
