// A ship's weapons and attackers: the hull's weapons with those of the subsystems on its weapon
// hardpoints, the weapon steps of the tick, the list of ships attacking it with the combat events,
// and the players it attacks.

#include <strings.h>

#include <cfloat>
#include <cmath>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponStatic.h"

namespace {

// Combat sub-kinds of the ship's owner's combat event.
constexpr int32_t kCombatFirstAttacker = 4;
// More than 135 degrees away from the heading.
constexpr int32_t kCombatFromBehind = 10;
// More than 45 and up to 135 degrees away from the heading.
constexpr int32_t kCombatFromTheSide = 11;

constexpr float kPi = 3.14159265f;

// Letter case is ignored. A null name matches no weapon and must be caught first, because
// strcasecmp needs two valid strings.
bool SameName(const Weapon* weapon, const char* name)
{
    return name != nullptr && strcasecmp(weapon->getName().c_str(), name) == 0;
}

}  // namespace

// ---- Set-up ----

void Ship::setupWeapons()
{
    // Unmounting comes before the type is checked, so it also happens for a ship without a type,
    // and a repeated set-up starts from the unmounted state.
    cleanUpWeapons();
    const ShipStatic* type = getShipStatic();
    if (type == nullptr)
        return;
    type->weaponInfo.mountWeapons(this, m_weapons, m_gunAnimators);
}

void Ship::cleanUpWeapons() { WeaponStaticInfo::unmountWeapons(m_weapons, m_gunAnimators); }

// ---- Queries ----

Weapon* Ship::getWeaponWithID(int32_t index) const { return Weapon::withIndex(m_weapons, index); }

// The hull's weapons are searched before the subsystems, and the first match wins when several
// weapons share a name.
Weapon* Ship::getWeaponWithName(const char* name) const
{
    for (Weapon* weapon : m_weapons) {
        if (SameName(weapon, name))
            return weapon;
    }
    for (SubSystem* subSystem : getWeaponSubSystems()) {
        if (Weapon* weapon = subSystem->getWeaponWithName(name))
            return weapon;
    }
    return nullptr;
}

Weapon* Ship::getSpecialAttackWeapon() const
{
    // The weapon named by the type is taken first, whatever its activation. If no weapon of that
    // name is mounted, the search goes on by activation.
    if (m_static != nullptr && !m_static->specialCooldownName.empty()) {
        if (Weapon* named = getWeaponWithName(m_static->specialCooldownName.c_str()))
            return named;
    }
    for (Weapon* weapon : m_weapons) {
        if (weapon->getActivation() == WA_SpecialAttack)
            return weapon;
    }
    for (SubSystem* subSystem : getWeaponSubSystems()) {
        if (Weapon* weapon = subSystem->getSpecialAttackWeapon())
            return weapon;
    }
    return nullptr;
}

int32_t Ship::getSpecialAttackIndex() const
{
    const ShipStatic* type = getShipStatic();
    const AttackCommandStaticInfo* attack = type != nullptr ? type->getAttackData() : nullptr;
    // -1 stands for a missing type or missing attack data.
    return attack != nullptr ? attack->m_specialAttack : -1;
}

int32_t Ship::getWeaponActivation() const
{
    // The ability outranks the squadron's command: while it is on, the active command's own
    // activation is not asked for.
    if (isAbilityAble(AB_UseSpecialWeaponsInNormalAttack))
        return WA_SpecialAttack;
    if (m_pSquadron != nullptr && m_pSquadron->m_pActiveCommand != nullptr)
        return m_pSquadron->m_pActiveCommand->getWeaponActivation();
    return WA_Normal;
}

int32_t Ship::getNumberOfWeaponsWithActivation(int32_t activation) const
{
    int32_t count = 0;
    for (const Weapon* weapon : m_weapons) {
        // This is an exact comparison, unlike the bit test of the range queries: a weapon whose
        // activation combines several bits counts only for that same combination.
        if (weapon->getActivation() == activation)
            ++count;
    }
    for (SubSystem* subSystem : getWeaponSubSystems())
        count += subSystem->getNumberOfWeaponsWithActivation(activation);
    return count;
}

float Ship::getMaxActiveWeaponRange(bool healingOnly) const
{
    // A ship without a squadron is measured with stance 2.
    const uint32_t stanceNow = m_pSquadron != nullptr ? m_pSquadron->getStance() : 2u;
    const int32_t activation = getWeaponActivation();
    float range = 0.0f;
    for (const Weapon* weapon : m_weapons) {
        // Activation is tested as a bit mask, so one shared bit is enough. Disabled weapons do not
        // count towards the range.
        if (!weapon->m_enabled || (weapon->getActivation() & activation) == 0 || (healingOnly && !weapon->isHealing()))
            continue;
        range = std::max(range, weapon->getStatic()->getRange(stanceNow));
    }
    for (SubSystem* subSystem : getWeaponSubSystems())
        range = std::max(range, subSystem->getMaxActiveWeaponRange(healingOnly, stanceNow));
    return range;
}

float Ship::getMinActiveWeaponRange(bool healingOnly) const
{
    const uint32_t stanceNow = m_pSquadron != nullptr ? m_pSquadron->getStance() : 2u;
    const int32_t activation = getWeaponActivation();
    // FLT_MAX is also the result when no weapon qualifies, where the maximum query gives 0; a
    // caller has to expect both.
    float range = FLT_MAX;
    for (const Weapon* weapon : m_weapons) {
        if (!weapon->m_enabled || (weapon->getActivation() & activation) == 0 || (healingOnly && !weapon->isHealing()))
            continue;
        range = std::min(range, weapon->getStatic()->getRange(stanceNow));
    }
    for (SubSystem* subSystem : getWeaponSubSystems())
        range = std::min(range, subSystem->getMinActiveWeaponRange(healingOnly, stanceNow));
    return range;
}

// The hull's part sums all its weapons, disabled and healing ones included, and does not look at
// the current activation.
float Ship::getPerSecondDamageRating() const
{
    float rating = 0.0f;
    for (const Weapon* weapon : m_weapons)
        rating += weapon->getPerSecondDamageRating();
    for (SubSystem* subSystem : getWeaponSubSystems())
        rating += subSystem->getPerSecondDamageRating();
    return rating;
}

// ---- The weapon steps ----

void Ship::weaponUpdate(float dt)
{
    // A ship without weapons or hardpoints whose flag is already down has nothing to do: this is
    // read from the ship's weapon line alone, without the mesh's salvage-capture flag.
    if (!m_weaponsFiredLastTurn && m_weapons.empty() && m_hardPointManager.getHardPoints().empty())
        return;
    // This return comes before the flag is lowered, so a ship being captured keeps the value of
    // its last full update.
    if (m_beingSalCap)
        return;
    m_weaponsFiredLastTurn = false;
    // shoot stands on the left of the || on purpose: with the flag first, short-circuiting would
    // keep the remaining weapons from shooting once one had fired.
    for (Weapon* weapon : m_weapons)
        m_weaponsFiredLastTurn = weapon->shoot(dt) || m_weaponsFiredLastTurn;
    if (m_hardPointManager.getHardPoints().empty())
        return;
    // The fitted weapon subsystems are taken before any of them fires, into a list kept from tick
    // to tick (no allocation per ship per tick).
    static std::vector<SubSystem*> fitted;
    // The list is static and shared by all ships, so it is emptied here, and this function must
    // not be entered again while the loop below is running.
    fitted.clear();
    for (const HardPoint* hardPoint : m_hardPointManager.getHardPoints()) {
        const HardPointStatic* statics = hardPoint->getStatic();
        SubSystem* subSystem = hardPoint->getSubSystem();
        if (statics != nullptr && statics->m_type == SubSystemStatic::SST_Weapon && subSystem != nullptr)
            fitted.push_back(subSystem);
    }
    // As with the hull's weapons, the update is called before the flag is tested, so each fitted
    // subsystem gets its tick.
    for (size_t i = 0; i < fitted.size(); ++i)
        m_weaponsFiredLastTurn = fitted[i]->weaponUpdate(dt) || m_weaponsFiredLastTurn;
}

void Ship::fireWeaponsAtTarget(const WeaponTargetInfo& info, const Selection& selection)
{
    if (!isAbilityAble(AB_Targeting))
        return;
    // Only a target that is an object with an owner can mark a player as attacked; an aim without
    // an object goes straight to the locks.
    if (const Ent* target = info.getObject()) {
        const float range = getMaxActiveWeaponRange(false);
        const vector3 d = target->getPosition() - getPosition();
        const EntWithMesh* meshed = target->getEntMeshPtr();
        const Player* owner = meshed != nullptr ? meshed->getPlayerOwner() : nullptr;
        // Squared lengths are compared, which saves the square root. The range limits only this
        // battle mark: the weapons below are given the target at any distance.
        if (d.lengthSquared() <= range * range && owner != nullptr)
            attackingPlayer(static_cast<uint32_t>(owner->m_playerIndex));
    }
    // The guns come out before the first lock.
    if (madState(MADSTATE_CodeGreen))
        setMadStateOn(MADSTATE_CodeRed);
    // The state is read after the switch above. While it is not on, weapons with m_useCodeRed get
    // no lock from this call, and the others still do.
    const bool codeRed = madState(MADSTATE_CodeRed);
    for (Weapon* weapon : m_weapons) {
        if (weapon->getStatic()->m_useCodeRed && !codeRed)
            continue;
        // Healing weapons take their targets through fireHealingWeaponsAtTarget only.
        if (weapon->isHealing())
            continue;
        weapon->lockOn(info, selection);
    }
    for (SubSystem* subSystem : getWeaponSubSystems())
        subSystem->fireWeaponsAtTarget(info, selection);
}

// Healing neither marks a player as attacked nor restarts the battle time, and it leaves the mad
// state alone.
void Ship::fireHealingWeaponsAtTarget(const WeaponTargetInfo& info, const Selection& selection)
{
    if (!isAbilityAble(AB_Targeting))
        return;
    for (Weapon* weapon : m_weapons) {
        if (weapon->isHealing())
            weapon->lockOn(info, selection);
    }
    for (SubSystem* subSystem : getWeaponSubSystems())
        subSystem->fireHealingWeaponsAtTarget(info, selection);
}

void Ship::fireDroppables(const vector3& position, std::list<Ent*>& created)
{
    for (Weapon* weapon : m_weapons) {
        // A weapon that drops nothing returns null and adds no entry. The caller's list is
        // appended to, not emptied.
        if (Ent* fire = weapon->blindFire(WA_Dropped, position))
            created.push_back(fire);
    }
    for (SubSystem* subSystem : getWeaponSubSystems())
        subSystem->fireDroppables(position, created);
}

void Ship::flushWeaponTargets()
{
    for (Weapon* weapon : m_weapons)
        weapon->resetTarget();
    for (SubSystem* subSystem : getWeaponSubSystems())
        subSystem->flushWeaponTargets();
}

// All weapons of that name are switched, on the hull and in the subsystems, whereas
// getWeaponWithName stops at the first.
void Ship::setEnableDisableWeapon(const char* name, bool enable)
{
    for (Weapon* weapon : m_weapons) {
        if (SameName(weapon, name))
            weapon->m_enabled = enable;
    }
    for (SubSystem* subSystem : getWeaponSubSystems())
        subSystem->setEnableDisableWeapon(name, enable);
}

// ---- Attackers ----

void Ship::addAttacker(Ship* attacker)
{
    // Ships without an owner and ships of the same player never enter the list.
    if (attacker == nullptr || attacker->getPlayerOwner() == nullptr || attacker->getPlayerOwner() == m_playerOwner)
        return;
    if (m_playerOwner != nullptr &&
        Alliance::isAllied(static_cast<uint32_t>(attacker->getPlayerOwner()->m_playerIndex),
                           static_cast<uint32_t>(m_playerOwner->m_playerIndex))) {
        const ShipStatic* theirs = attacker->getShipStatic();
        const ShipStatic* ours = getShipStatic();
        // Between allies one permission is enough: the attacker's type may attack allies, or this
        // ship's type may be attacked by them.
        const bool allowed = (theirs != nullptr && theirs->canAttackAllies) || (ours != nullptr && ours->alliesCanAttack);
        if (!allowed)
            return;
    }
    GameEventSys* events = GameEventSys::Instance();
    // The news carries the squadron and the attacker, so that listeners can name them.
    const auto publish = [&](int32_t subKind) {
        GameEvent_ShipCombat event(m_playerOwner, subKind, m_pSquadron);
        event.m_selection.push_back(attacker);
        events->PublishEvent(event);
    };
    // This must be tested before the attacker is added below. The news goes out again only after
    // the list has been emptied.
    if (m_shipsAttacking.empty() && events != nullptr)
        publish(kCombatFirstAttacker);
    vector3 d = attacker->getPosition() - getPosition();
    // Two ships at the same position give a zero vector, which has no direction to normalize, so
    // the z axis is used instead.
    if (d.lengthSquared() == 0.0f)
        d = vector3(0.0f, 0.0f, 1.0f);
    else
        d.normalize();
    float cosine = dot(d, getHeading());
    // Rounding can push the dot product of two unit vectors slightly past 1, and acos would then
    // return NaN.
    cosine = cosine > 1.0f ? 1.0f : (cosine < -1.0f ? -1.0f : cosine);
    const float angle = std::acos(cosine);
    // A cosine of 0.8 is about 37 degrees and sends nothing, 0 is 90 degrees and counts as the
    // side, -1 is 180 degrees and counts as behind. A first attacker from behind therefore causes
    // two events.
    if (angle > kPi / 4.0f && events != nullptr)
        publish(angle > 3.0f * kPi / 4.0f ? kCombatFromBehind : kCombatFromTheSide);
    // There is no check for duplicates: a ship reported twice is listed twice. Each accepted
    // report also restarts the stale time.
    m_shipsAttacking.push_back(attacker);
    m_shipsAttackingUpdateTime = ATTACKING_ME_LIST_STALE_TIME;
}

void Ship::purgeFriendliesFromAttackingList()
{
    if (m_playerOwner == nullptr)
        return;
    const uint32_t ours = static_cast<uint32_t>(m_playerOwner->m_playerIndex);
    for (auto it = m_shipsAttacking.begin(); it != m_shipsAttacking.end();) {
        // The entries are dereferenced here, so a ship has to leave the list before it is
        // destroyed.
        const EntWithMesh* meshed = (*it)->getEntMeshPtr();
        bool keep = true;
        if (meshed != nullptr) {
            const Player* theirs = meshed->getPlayerOwner();
            // An attacker that no longer has an owner stays listed; one being captured is dropped
            // even when it is hostile.
            keep = theirs == nullptr || !Alliance::isAllied(static_cast<uint32_t>(theirs->m_playerIndex), ours);
            if (meshed->m_beingSalCap)
                keep = false;
        }
        // erase returns the iterator after the removed entry, so the loop advances only when the
        // entry is kept.
        it = keep ? it + 1 : m_shipsAttacking.erase(it);
    }
}

void Ship::clearAttackingMeList() { m_shipsAttacking.clear(); }

void Ship::attackingPlayer(uint32_t playerIndex)
{
    const float timeOut = ControllerTuning::battleTimeOutTime();
    // An index outside the player count skips the per-player mark, but the ship's own battle time
    // is still restarted.
    if (universe != nullptr && playerIndex < universe->getPlayerCount())
        setFiredAtPlayer(playerIndex, timeOut);
    m_battleTime = timeOut;
}

bool Ship::blockedLineOfFire() const
{
    // The limit itself does not count as blocked: with a limit of 3, the fourth blocked shot is
    // the first to return true.
    return m_numberOfBlockedShots > static_cast<int32_t>(ControllerTuning::numberOfBlockedShotsBeforeMove());
}
