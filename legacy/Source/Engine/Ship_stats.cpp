// The legacy ship's statistics (the static value times the ship's own multipliers, nothing of a
// squadron or strike group), its flight controller's set-up and limits, and its weapons' ranges and
// switches.
#include <algorithm>
#include <cfloat>
#include <cstring>
#include <new>
#include <strings.h>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MadStateNames.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/MissileController.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"

namespace {

// A controller in a slot of the controllers' pool, built in place: the pool's own delete gives it
// back (its virtual destructor and class delete), and no cleanup path of a new-expression pairs
// the pool's slot with another deallocation.
template <class T, class... Args>
ShipController* MakeController(Args... args)
{
    // Sized for T and not for the base, as a derived controller may be larger. The global
    // placement form below then builds in this slot without asking the class for a second one.
    void* slot = ShipController::operator new(sizeof(T));
    return ::new (slot) T(args...);
}

// Without the tweaks the factor is 1, so the speed in formation equals the ship's ordinary top
// speed.
float FormationVelocityMultiplier()
{
    const ITweak* tweak = ITweak::i();
    return tweak != nullptr ? tweak->Formation.VelocityMultiplier : 1.0f;
}

}  // namespace

// The multiplier is read at every call, so the maximum follows a modifier at once: 1000 under a
// multiplier of 1.5 gives 1500. The current health is not adjusted here. Without a static the
// maximum is 0.
float Ship::getMaxHealth() const { return getMultiplier(MAXHEALTH) * (m_static != nullptr ? m_static->maxhealth : 0.0f); }

float Ship::getHealthRegenMultiplier() const { return getMultiplier(HEALTHREGENERATIONRATE); }

void Ship::upgradeHealth(float factor)
{
    setCurrentHealth(getCurrentHealth() * factor);
    for (SubSystem* subSystem : getSubSystems())
        subSystem->setCurrentHealth(subSystem->getCurrentHealth() * factor);
}

float Ship::getBuildSpeedMultiplier() const { return getMultiplier(BUILDSPEED); }

float Ship::getMaxShield(ShieldType type) const
{
    // The type is used as an array index, so it is held to 0 up to but not including
    // ShieldTypeCount.
    if (m_shipStatic == nullptr || type < 0 || type >= ShieldTypeCount)
        return 0.0f;
    return getMultiplier(MAXSHIELD) * m_shipStatic->shieldMax[type];
}

// The rate that reaches the static top speed in the static time: 100 over 4 seconds under a SPEED
// multiplier of 1.5 gives 37.5. MAXSPEED has no part in it, so doubling MAXSPEED also doubles the
// time needed to reach the higher top speed. The other acceleration and brake getters follow the
// same pattern, and updateController repeats these formulas, so a change to one must be made in
// both.
float Ship::getThrusterAccel() const
{
    return m_shipStatic != nullptr ? getMultiplier(SPEED) * m_shipStatic->thrusterMaxSpeed / m_shipStatic->thrusterAccelTime : 0.0f;
}

float Ship::getMainEngineAccel() const
{
    return m_shipStatic != nullptr ? getMultiplier(SPEED) * m_shipStatic->mainEngineMaxSpeed / m_shipStatic->mainEngineAccelTime
                                   : 0.0f;
}

float Ship::getRotationAccel() const
{
    return m_shipStatic != nullptr ? getMultiplier(SPEED) * m_shipStatic->rotationMaxSpeed / m_shipStatic->rotationAccelTime : 0.0f;
}

float Ship::getThrusterBrake() const
{
    return m_shipStatic != nullptr ? getMultiplier(SPEED) * m_shipStatic->thrusterMaxSpeed / m_shipStatic->thrusterBrakeTime : 0.0f;
}

float Ship::getMainEngineBrake() const
{
    return m_shipStatic != nullptr ? getMultiplier(SPEED) * m_shipStatic->mainEngineMaxSpeed / m_shipStatic->mainEngineBrakeTime
                                   : 0.0f;
}

float Ship::getRotationBrake() const
{
    return m_shipStatic != nullptr ? getMultiplier(SPEED) * m_shipStatic->rotationMaxSpeed / m_shipStatic->rotationBrakeTime : 0.0f;
}

// Both multipliers apply. SPEED raises the acceleration and the top speed together and leaves the
// time between them unchanged, while MAXSPEED moves only the top speed.
float Ship::getThrusterMaxSpeed() const
{
    return m_shipStatic != nullptr ? getMultiplier(MAXSPEED) * getMultiplier(SPEED) * m_shipStatic->thrusterMaxSpeed : 0.0f;
}

float Ship::getMainEngineMaxSpeed() const
{
    return m_shipStatic != nullptr ? getMultiplier(MAXSPEED) * getMultiplier(SPEED) * m_shipStatic->mainEngineMaxSpeed : 0.0f;
}

float Ship::getRotationMaxSpeed() const
{
    return m_shipStatic != nullptr ? getMultiplier(MAXSPEED) * getMultiplier(SPEED) * m_shipStatic->rotationMaxSpeed : 0.0f;
}

// The main engine's top speed times the formation factor. updateController does not use that
// factor, so the limit it gives the controller is the one without it.
float Ship::getMaxSpeedWithFormation() const
{
    if (m_shipStatic == nullptr)
        return 0.0f;
    return getMultiplier(MAXSPEED) * getMultiplier(SPEED) * m_shipStatic->mainEngineMaxSpeed * FormationVelocityMultiplier();
}

// The cast is unchecked: it relies on the data stored under this command being of this type, so
// the command constant and the cast must be changed together. The same holds for the other getters
// that read command data.
float Ship::getHyperspaceTransitTime() const
{
    const auto* data = static_cast<const HyperSpaceCommandStaticInfo*>(getCommandDataStatic(LCOMMAND_Hyperspace));
    return data != nullptr ? getMultiplier(HYPERSPACETIME) * data->m_transitTime : 0.0f;
}

float Ship::getHyperspaceCost(float distance) const
{
    const auto* data = static_cast<const HyperSpaceCommandStaticInfo*>(getCommandDataStatic(LCOMMAND_Hyperspace));
    if (data == nullptr)
        return 0.0f;
    const float perMetre = ITweak::i() != nullptr ? ITweak::i()->HyperSpace.costPerMetre : 0.1f;
    const float cost = distance * perMetre * data->m_costFactor * getMultiplier(HYPERSPACECOST);
    const float capped = data->m_maxCost < cost ? data->m_maxCost : cost;
    return data->m_minCost > capped ? data->m_minCost : capped;
}

// Fires the dropped weapons of the ship and then those of its weapon subsystems at the position.
// What they create is appended to the caller's list, which is not cleared first; a weapon that
// returns null adds nothing.
void Ship::fireDroppables(const vector3& position, std::list<Ent*>& created)
{
    for (Weapon* weapon : getWeapons()) {
        if (Ent* fire = weapon->blindFire(WA_Dropped, position))
            created.push_back(fire);
    }
    for (SubSystem* subSystem : getWeaponSubSystems()) {
        for (Weapon* weapon : subSystem->getWeapons()) {
            if (Ent* fire = weapon->blindFire(WA_Dropped, position))
                created.push_back(fire);
        }
    }
}

// Takes its time from the gate command's data but shares the HYPERSPACETIME multiplier with the
// ordinary jump, so one modifier changes both.
float Ship::getGateTransitTime() const
{
    const auto* data = static_cast<const HyperSpaceViaGateCommandStaticInfo*>(getCommandDataStatic(LCOMMAND_HyperspaceViaGate));
    return data != nullptr ? getMultiplier(HYPERSPACETIME) * data->m_transitTime : 0.0f;
}

float Ship::getHyperspaceRecoveryTime() const
{
    const auto* data = static_cast<const HyperSpaceCommandStaticInfo*>(getCommandDataStatic(LCOMMAND_Hyperspace));
    return data != nullptr ? getMultiplier(HYPERSPACERECOVERYTIME) * data->m_recoveryTime : 0.0f;
}

float Ship::getCloakDetectionLevel() const
{
    return m_shipStatic != nullptr ? getMultiplier(CLOAKDETECTION) * m_shipStatic->detectionStrength : 0.0f;
}

float Ship::getVisualRange() const
{
    // A ship whose sensors are unable gets the fixed blind range, which no multiplier touches. The
    // primary and secondary ranges do the same.
    if (!isAbilityAble(AB_Sensors) || m_shipStatic == nullptr)
        return kBlindSensorRange;
    return getMultiplier(VISUALRANGE) * m_shipStatic->visualRange;
}

float Ship::getPrimarySensorsRange() const
{
    if (!isAbilityAble(AB_Sensors) || m_shipStatic == nullptr)
        return kBlindSensorRange;
    return getMultiplier(PRIMARYSENSORSRANGE) * m_shipStatic->prmSensorRange;
}

float Ship::getSecondarySensorsRange() const
{
    if (!isAbilityAble(AB_Sensors) || m_shipStatic == nullptr)
        return kBlindSensorRange;
    return getMultiplier(SECONDARYSENSORSRANGE) * m_shipStatic->secSensorRange;
}

float Ship::getActivePingRadius() const
{
    return m_sensorPingManager != nullptr && m_sensorPingManager->isPinging() ? m_sensorPingManager->m_pingRadius : 0.0f;
}

// The widest of the primary range, a running ping and the secondary range: 5000, 12000 and 8000
// give 12000. The ping is not tied to the sensors ability, so it still counts when both ranges
// have fallen to the blind one. The visual range is not considered.
float Ship::getMaxSensorRange() const
{
    float primary = getPrimarySensorsRange();
    if (m_sensorPingManager != nullptr && m_sensorPingManager->isPinging() && m_sensorPingManager->m_pingRadius > primary)
        primary = m_sensorPingManager->m_pingRadius;
    const float secondary = getSecondarySensorsRange();
    return primary > secondary ? primary : secondary;
}

float Ship::getResourceCollectionRate() const
{
    const auto* data = static_cast<const ResourceCommandStaticInfo*>(getCommandDataStatic(LCOMMAND_Resource));
    return data != nullptr ? getMultiplier(RESOURCECOLLECTIONRATE) * data->m_collectionRate : 0.0f;
}

int32_t Ship::getResourceCapacity() const
{
    const auto* data = static_cast<const ResourceCommandStaticInfo*>(getCommandDataStatic(LCOMMAND_Resource));
    // The cast drops the fraction: 25 under a multiplier of 1.5 is 37.5 and gives 37.
    return data != nullptr ? static_cast<int32_t>(getMultiplier(RESOURCECAPACITY) * static_cast<float>(data->m_capacity)) : 0;
}

float Ship::getResourceDropOffRate() const
{
    const ShipHoldStatic* hold = m_shipStatic != nullptr ? m_shipStatic->getShipHoldStatic() : nullptr;
    return hold != nullptr ? getMultiplier(RESOURCEDROPOFFRATE) * hold->m_dropOffRate : 0.0f;
}

// The common source of the command figures above. It gives null for a ship without a static, which
// those getters turn into 0.
const BaseCommandStaticInfo* Ship::getCommandDataStatic(int32_t commandType) const
{
    return m_shipStatic != nullptr ? m_shipStatic->getCommandData(commandType) : nullptr;
}

int32_t Ship::getSpecialAttackIndex() const
{
    const auto* attack = static_cast<const AttackCommandStaticInfo*>(getCommandDataStatic(LCOMMAND_Attack));
    // With no attack data the answer is -1 and not 0, so it cannot be taken for the first index.
    return attack != nullptr ? attack->m_specialAttack : -1;
}

// ---- The flight controller ----

void Ship::setupShipController()
{
    // The controller is attached to the rigid body and filled from the static, so both must be in
    // place before this is called.
    if (m_shipStatic == nullptr || m_rigidBody == nullptr)
        return;
    // The kinds the key names: "Ship", "Missile" and "Mine"; any other name makes none.
    const std::string& kind = m_shipStatic->controllerType;
    // The comparison is exact, case included.
    if (kind == "Ship")
        m_shipController = MakeController<ShipController>();
    else if (kind == "Missile")
        m_shipController = MakeController<MissileController>(static_cast<const MissileSteering*>(nullptr));
    else if (kind == "Mine")
        m_shipController = MakeController<MineController>();
    if (m_shipController == nullptr)
        return;
    m_rigidBody->addController(m_shipController);
    // The ship's own half size, square in the plane (its widest side both ways), grows every
    // obstacle it steers round so that its hull, not only its centre, passes clear.
    const Collision::OBB box = m_shipStatic->model != nullptr ? m_shipStatic->model->GetLocalOBB() : Collision::OBB();
    // With half sizes of 20, 10 and 60 the extent becomes 60, 10, 60, so it covers the hull
    // whichever way the ship is turned in the plane.
    const float widest = box.Extents.x > box.Extents.z ? box.Extents.x : box.Extents.z;
    m_shipController->m_avoidExtent = vector3(widest, box.Extents.y, widest);
    m_shipController->m_descendPitch = m_shipStatic->descendPitch;
    m_shipController->m_maxBankingAmount = m_shipStatic->maxBankingAmount;
    // Kept squared, so it is to be compared with a squared distance: a reach of 5 is stored as 25.
    m_shipController->m_positionEpsilonSqr = m_shipStatic->goalReachEpsilon * m_shipStatic->goalReachEpsilon;
    m_shipController->m_thrusterUsage = m_shipStatic->thrusterUsage;
    updateController();
}

// Copies the limits, with the multipliers worked in, to the controller. These are plain numbers
// that do not follow the multipliers, so a later change of SPEED or MAXSPEED reaches them only
// through another call.
void Ship::updateController()
{
    if (m_shipController == nullptr) {
        // With no controller to fill, the body's states are copied instead, except for a ship
        // whose static has hyperspace inhibitor data.
        if (m_rigidBody != nullptr && (m_shipStatic == nullptr || m_shipStatic->hyperspaceInhibitorData == nullptr))
            m_rigidBody->copyBodyStates();
        return;
    }
    if (m_shipStatic == nullptr)
        return;
    const ShipStatic& s = *m_shipStatic;
    const float speed = getMultiplier(SPEED);
    const float maxSpeed = getMultiplier(MAXSPEED);
    ShipController& c = *m_shipController;
    c.m_thrusterAccel = speed * s.thrusterMaxSpeed / s.thrusterAccelTime;
    c.m_mainEngineAccel = speed * s.mainEngineMaxSpeed / s.mainEngineAccelTime;
    c.m_rotationAccel = speed * s.rotationMaxSpeed / s.rotationAccelTime;
    c.m_thrusterBrake = speed * s.thrusterMaxSpeed / s.thrusterBrakeTime;
    c.m_mainEngineBrake = speed * s.mainEngineMaxSpeed / s.mainEngineBrakeTime;
    c.recalcMaxStopDistance();
    c.m_rotationBrake = speed * s.rotationMaxSpeed / s.rotationBrakeTime;
    c.m_thrusterMaxSpeed = maxSpeed * speed * s.thrusterMaxSpeed;
    c.m_mainEngineMaxSpeed = maxSpeed * speed * s.mainEngineMaxSpeed;
    // Called again because the first call, made after the new main engine brake, still saw the
    // former top speed; this one sees both new values.
    c.recalcMaxStopDistance();
    c.m_rotationMaxSpeed = maxSpeed * speed * s.rotationMaxSpeed;
}

// ---- Weapons ----

void Ship::setupWeapons()
{
    // Old weapons go first, so a repeated set-up does not mount a second set. This happens even
    // when there is no static to mount from.
    cleanUpWeapons();
    if (m_shipStatic == nullptr)
        return;
    m_shipStatic->weaponInfo.mountLiveWeapons(this, m_weaponInfo.m_weapons);
    // The animators are made from the live weapons, so the weapons have to be mounted before them.
    m_shipStatic->weaponInfo.mountGunAnimators(this, m_weaponInfo.m_weapons, m_gunAnimators);
}

void Ship::cleanUpWeapons()
{
    // The gun animators read their weapons as they leave the joints: they go first.
    m_gunAnimators.clear();
    // The ship owns its weapons. Any pointer taken from its list is dead after this loop, and the
    // list is emptied so that none stays in it.
    for (Weapon* weapon : m_weaponInfo.m_weapons)
        delete weapon;
    m_weaponInfo.m_weapons.clear();
}

Weapon* Ship::getWeaponWithID(int32_t index) const { return Weapon::withIndex(m_weaponInfo.m_weapons, index); }

// Compares for equality, unlike the range getters below, which test for a shared bit: a weapon
// whose activation combines two bits is counted only for exactly that combination. Weapons on
// subsystems are not counted.
int32_t Ship::getNumberOfWeaponsWithActivation(int32_t activation) const
{
    int32_t count = 0;
    for (const Weapon* weapon : m_weaponInfo.m_weapons) {
        if (weapon->getActivation() == activation)
            ++count;
    }
    return count;
}

// Only enabled weapons whose activation shares a bit with the ship's current activation count, and
// then the weapon subsystems' own answers. With no such weapon the ship's part is 0.
float Ship::getMaxActiveWeaponRange() const
{
    const int32_t mask = getWeaponActivation();
    float range = 0.0f;
    for (const Weapon* weapon : m_weaponInfo.m_weapons) {
        if (weapon->isEnabled() && (weapon->getActivation() & mask) != 0 && weapon->getMaxRange() > range)
            range = weapon->getMaxRange();
    }
    for (const SubSystem* subSystem : getWeaponSubSystems())
        range = std::max(range, subSystem->getMaxActiveWeaponRange());
    return range;
}

float Ship::getMinActiveWeaponRange() const
{
    const int32_t mask = getWeaponActivation();
    // The search starts from the largest float, so a ship on which no weapon qualifies gives
    // FLT_MAX and not 0. A caller must expect that value.
    float range = FLT_MAX;
    for (const Weapon* weapon : m_weaponInfo.m_weapons) {
        if (weapon->isEnabled() && (weapon->getActivation() & mask) != 0 && weapon->getMinRange() < range)
            range = weapon->getMinRange();
    }
    for (const SubSystem* subSystem : getWeaponSubSystems())
        range = std::min(range, subSystem->getMinActiveWeaponRange());
    return range;
}

// Adds up every weapon, enabled or not and whatever its activation, so switching a weapon off does
// not lower the rating through this sum.
float Ship::getPerSecondDamageRating() const
{
    float rating = 0.0f;
    for (const Weapon* weapon : m_weaponInfo.m_weapons)
        rating += weapon->getPerSecondDamageRating();
    for (const SubSystem* subSystem : getWeaponSubSystems())
        rating += subSystem->getPerSecondDamageRating();
    return rating;
}

// Switches every weapon of the named type, ignoring case. A null name matches none, and weapons on
// subsystems are left as they are.
void Ship::setEnableDisableWeapon(const char* name, bool enable)
{
    for (Weapon* weapon : m_weaponInfo.m_weapons) {
        const WeaponStatic* type = weapon->getStatic();
        if (type != nullptr && name != nullptr && strcasecmp(type->getName().c_str(), name) == 0)
            weapon->setEnabled(enable);
    }
}

void Ship::weaponUpdate(float dt)
{
    bool fired = false;
    // The call stands on the left of the "or" on purpose: the other way round, the first weapon to
    // fire would keep all later ones from being updated in that tick.
    for (Weapon* weapon : m_weaponInfo.m_weapons)
        fired = weapon->shoot(dt) || fired;
    for (SubSystem* subSystem : getWeaponSubSystems())
        fired = subSystem->weaponUpdate(dt) || fired;
    // Replaced at every update, so it speaks only of the latest one.
    m_weaponsFiredLastTurn = fired;
}

// Hands the target and the secondary enemies to the weapons; the shots themselves come from
// weaponUpdate.
void Ship::fireWeaponsAtTarget(const WeaponTargetInfo& aim, const Selection& selection)
{
    // Either the lasting or the temporary ability is enough, but a temporary disabling overrules
    // both.
    const bool targeting = (getAbilityActive(AB_Targeting) || getTempAbilityActive(AB_Targeting)) &&
                           !getTempAbilityDisabled(AB_Targeting);
    if (!targeting)
        return;
    Ent* target = aim.getObject();
    // The range test, from position to position, decides only whether the target's owner is
    // reported as attacked. The weapons are given the aim either way, also when it holds no
    // object.
    if (target != nullptr && (target->getPosition() - getPosition()).length() <= getMaxActiveWeaponRange()) {
        const EntWithMesh* mesh = target->getEntMeshPtr();
        if (mesh != nullptr && mesh->getPlayerOwner() != nullptr)
            attackingPlayer(static_cast<uint32_t>(mesh->getPlayerOwner()->getPlayerIndex()));
    }
    // Guns that come out of the hull lock on only once the attack animation holds: a ship at
    // battle stations goes to red, and the animation-gated weapons wait for red.
    MadState* mad = getMadState();
    if (mad != nullptr && mad->getState(MADSTATE_CodeGreen))
        mad->setState(MADSTATE_CodeRed);
    // Read again after the change was requested, so the weapons follow the state that actually
    // holds. A ship without animation states never counts as red, and its weapons that need red
    // are passed over.
    const bool codeRed = mad != nullptr && mad->getState(MADSTATE_CodeRed);
    // The secondaries as the weapons take them, in one list kept from call to call (no allocation
    // per ship per tick).
    static std::vector<Ent*> enemies;
    // The former contents are replaced while the storage is kept. The list is shared by all ships
    // and holds only until the next call, so a weapon must not keep a reference to it.
    enemies.assign(selection.begin(), selection.end());
    for (Weapon* weapon : m_weaponInfo.m_weapons) {
        const WeaponStatic* type = weapon->getStatic();
        if (type != nullptr && type->useCodeRed && !codeRed)
            continue;
        weapon->lockOn(aim, enemies);
    }
    // The red state is not tested for subsystems here; they receive the aim in any case.
    for (SubSystem* subSystem : getWeaponSubSystems())
        subSystem->fireWeaponsAtTarget(aim, enemies);
}

// Reaches only the weapons mounted on the ship itself, not those of its subsystems.
void Ship::flushWeaponTargets()
{
    for (Weapon* weapon : m_weaponInfo.m_weapons)
        weapon->resetTarget();
}
