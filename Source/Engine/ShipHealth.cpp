// A ship's death as this edition's ships die (the destroyed callback, the refund, the explosion
// its neighbours evade, the kamikaze, retiring), the latch points its captors use, and the
// exceptions its commands make to collisions and avoidance. Its health, shields, death effects,
// debris and avoidance are the Ship_<topic>.cpp files.
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/Squadron.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Saga/Saga.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The option "deathshake", read the first time a ship dies near the camera (-1: not read yet).
int32_t gCmd_DoDeathShake = -1;

// Two squadrons without a strike group do not count as sharing one, hence the null test before the
// comparison.
bool SameStrikeGroup(const Squadron* a, const Squadron* b)
{
    return a != nullptr && b != nullptr && a->m_strikeGroup != nullptr && a->m_strikeGroup == b->m_strikeGroup;
}

}  // namespace

GameEvent_ShipCombat::GameEvent_ShipCombat(Player* player, int32_t subKind, Squadron* squadron)
    : GameEvent_Combat(player, subKind), m_squadron(squadron), m_selection(SelectionFlagMask(2))
{
}

int32_t Ship::damageAssessmentPeriod() { return ShipDamageAssessmentPeriod(); }

// The salvage manager comes first when a ship has both. The result is null when it has neither, so
// callers have to test it.
LatchPointManager* Ship::getLatchPointManager() const
{
    if (m_salCapManager != nullptr)
        return m_salCapManager;
    return m_captureManager;
}

// Death ------------------------------------------------------------------------------------------

namespace {

// The ships around a dying ship that may fly clear of its explosion are told so at once; the
// damage lands when the ship leaves the world.
void WarnNeighbours(Ship* ship, float radius)
{
    std::vector<Ent*> targets;
    Ent::findFalloffRadiusDamageTargets(ship, nullptr, radius, false, targets);
    for (Ent* target : targets) {
        // The search returns entities of any sort; those that are not ships, and the dying ship
        // itself, are passed over.
        Ship* other = target->getShipPtr();
        if (other == nullptr || other == ship || other->getSquadron() == nullptr || ship->getSquadron() == nullptr)
            continue;
        if (SameStrikeGroup(other->getSquadron(), ship->getSquadron()))
            continue;
        other->evadeExplosion(ship, radius);
    }
}

void CallDestroyedCallback(int32_t eventID, uint32_t killerPlayer)
{
    Saga* saga = Saga::i();
    LuaConfig* config = saga != nullptr ? saga->getLuaConfig() : nullptr;
    lua_State* L = config != nullptr ? config->GetState() : nullptr;
    if (L == nullptr)
        return;
    // lua_getglobal pushes a value even when the script defines no such function. Restoring the
    // saved top drops it, so the stack is as deep after the call as before on both paths.
    const int top = lua_gettop(L);
    lua_getglobal(L, "shipCallback_Destroyed");
    if (lua_isfunction(L, -1)) {
        lua_pushnumber(L, static_cast<double>(eventID));
        lua_pushnumber(L, static_cast<double>(killerPlayer));
        lua_call(L, 2, 0);
    }
    lua_settop(L, top);
}

// makeDead asks this before it passes the death on to EntWithMesh, just after finding the ship not
// dead, so there it is the health test that recognises a lost ship.
bool HasLivingShips(const Squadron* squadron)
{
    const Ship* ship = squadron->m_ship;
    return ship != nullptr && !ship->isDead() && ship->getCurrentHealth() > 0.0f;
}

}  // namespace

void Ship::makeDead(ReasonDied reason, uint32_t killerPlayer, const char* effectName)
{
    // A second death does nothing, so the callback, the refund and the explosion happen once per
    // ship.
    if (isDead())
        return;
    if (m_pSquadron != nullptr && m_pSquadron->m_strikeGroup != nullptr)
        m_pSquadron->removeFromStrikeGroup(true);
    CallDestroyedCallback(m_eventID, killerPlayer);
    if (m_distanceToCamera < 1000.0f) {
        if (gCmd_DoDeathShake == -1)
            gCmd_DoDeathShake = CmdLine::Exist("deathshake") ? 1 : 0;
        if (gCmd_DoDeathShake == 1)
            SimHooks::camera().deathShake(1.0f);
    }
    const ShipStatic* type = getShipStatic();
    // Pays the build cost back only for squadrons the player built, and m_RUsRecovered limits it
    // to once per squadron. RD_ShipSpecial, the reason retire() gives, is paid even though the
    // ship still has health.
    if (s_recoverCostOnDestroy && m_pSquadron != nullptr && m_pSquadron->m_playerBuiltSquadron &&
        !m_pSquadron->m_RUsRecovered && (reason == RD_ShipSpecial || !HasLivingShips(m_pSquadron)) &&
        m_playerOwner != nullptr && type != nullptr) {
        m_playerOwner->setNumResourceUnits(
            QV2_Fixed<10>(m_playerOwner->getNumResourceUnitsFixedPoint().Whole() + type->buildCost));
        m_pSquadron->m_RUsRecovered = true;
    }
    EntWithMesh::makeDead(reason, killerPlayer, effectName);
    if (type == nullptr)
        return;
    if (reason == RD_Damage) {
        // Only stores the amount; applyPendingDeathDamage deals it later. An amount of zero or
        // less warns nobody and is ignored there too.
        m_doDeathRadiusDamage = type->explosiveDamageOnDeath;
        if (m_doDeathRadiusDamage > 0.0f)
            WarnNeighbours(this, type->maxFalloffDamageDist);
    } else if (reason == RD_Scuttle && type->explosiveScuttleDamageOnDeath > 0.0f) {
        m_doDeathRadiusDamage = type->explosiveScuttleDamageOnDeath;
        WarnNeighbours(this, type->maxFalloffScuttleDamageDist);
    }
}

void Ship::applyPendingDeathDamage()
{
    const ShipStatic* type = getShipStatic();
    if (type == nullptr)
        return;
    // Set by kamikaze(). This branch reaches out to the scuttle distance, not the normal one.
    // Either branch resets the stored amount to -1, so a second call deals nothing.
    if (m_doScuttleRadiusDamage) {
        Ent::applyFalloffRadiusDamage(this, type->minFalloffDamageDist, type->maxFalloffScuttleDamageDist,
                                      m_doDeathRadiusDamage, type->maxFalloffForce, false, true);
        m_doScuttleRadiusDamage = false;
        m_doDeathRadiusDamage = -1.0f;
    } else if (m_doDeathRadiusDamage > 0.0f) {
        doFalloffRadiusDamage(false, true, 1.0f);
        m_doDeathRadiusDamage = -1.0f;
    }
}

// The blow grows with the health the ship has left, so it must be worked out before the ship
// destroys itself below. A health of 500 with factors of 2, 0.5 and 1 deals 500.
void Ship::kamikaze(Ent* target)
{
    const ShipStatic* type = getShipStatic();
    if (target != nullptr) {
        // A nearly dead ship still strikes with at least 1: a health of 0.2 counts as 1.
        const float health = m_currentHealth > 1.0f ? m_currentHealth : 1.0f;
        const EntStatic* targetType = target->getStatic();
        const float armour = ITweak::i() != nullptr && targetType != nullptr
                                 ? ITweak::i()->GetKamikazeMultiplierForArmourFamily(targetType->GetArmourFamilyIndex())
                                 : 1.0f;
        const float damage = health * ControllerTuning::kamikazeDamageMultiplier() * armour *
                             (type != nullptr ? type->collisionMultiplier : 1.0f);
        if (damage > 0.0f) {
            // With an owner the damage is credited to that player's index. Without one the other
            // overload is used, and the cast on nullptr selects it.
            if (m_playerOwner != nullptr)
                target->takeDamage(damage, nullptr, static_cast<uint32_t>(m_playerOwner->m_playerIndex), RD_Damage, false);
            else
                target->takeDamage(damage, static_cast<WeaponFire*>(nullptr));
        }
    }
    // Damage equal to its whole health is how the ship dies, so this runs even without a target.
    takeDamage(m_currentHealth, static_cast<WeaponFire*>(nullptr));
    if (m_pSquadron != nullptr && m_pSquadron->m_formation != nullptr)
        m_pSquadron->m_formation->fullStop();
    m_doScuttleRadiusDamage = true;
}

// Sends the ship to a point on the line from the explosion through its own position. With the
// source at the origin, the ship at (0, 0, 50), a radius of 200 and a radiusDamageEvadeMod of 1.5,
// the point is (0, 0, 300).
void Ship::evadeExplosion(Ent* source, float radius)
{
    Command* command = getActiveCommand();
    if (m_pSquadron == nullptr || command == nullptr || !command->shouldEvadeExplosion() || source == nullptr)
        return;
    vector3 away = getPosition() - source->getPosition();
    // Two objects at the same position give no direction to normalise, so an arbitrary fixed axis
    // is used.
    if (away.lengthSquared() == 0.0f)
        away = vector3(0.0f, 0.0f, 1.0f);
    else
        away.normalize();
    const ShipStatic* type = getShipStatic();
    if (type == nullptr || !(type->radiusDamageEvadeMod > 0.0f))
        return;
    command->evadeExplosion(source->getPosition() + away * (radius * type->radiusDamageEvadeMod));
}

void Ship::retire()
{
    const ShipStatic* type = getShipStatic();
    // With s_recoverCostOnDestroy on, makeDead below handles the refund itself, so paying here as
    // well would pay twice.
    if (!s_recoverCostOnDestroy && m_playerOwner != nullptr && type != nullptr) {
        const Squadron* squadron = m_pSquadron;
        const uint32_t batch = squadron != nullptr ? squadron->batchShipCount() : 0;
        const bool lost = squadron != nullptr && squadron->m_batchLost;
        // A batch is refunded once, by its last ship: with three ships left the first two to
        // retire pay nothing. A ship with no batch is paid unless its squadron is marked
        // m_batchLost.
        if ((batch > 0 && batch <= 1) || (batch == 0 && !lost)) {
            // The fixed-point type has 10 fractional bits, so 1024 is 1.0. A ratio of 0.5 becomes
            // 512, and a cost of 300 then returns 150.
            const QV2_Fixed<10> ratio =
                QV2_Fixed<10>::FromRaw(static_cast<int32_t>(ControllerTuning::retireRefundRatio() * 1024.0f));
            m_playerOwner->increaseResourceUnits(ratio * QV2_Fixed<10>(type->buildCost), 0);
        }
    }
    makeDead(RD_ShipSpecial, 0, nullptr);
}

// Commands, collisions and avoidance -------------------------------------------------------------

namespace {

// Whether the other object's ship takes part in the same salvage capture as this ship: the ship
// this one holds, or a ship registered at this ship's latch points or at those of the ship this
// one is capturing.
bool InSameSalCap(Ent* other, const EntID& held, const EntID& beingSalCap, const SalCapManager* own)
{
    const Ship* otherShip = other != nullptr ? other->getShipPtr() : nullptr;
    if (otherShip == nullptr)
        return false;
    if (held.getID() != 0 && held.getEntPtr() == other)
        return true;
    // Once any ship is registered at this ship's own latch points, they settle the answer either
    // way and the ship being captured is not consulted.
    if (own != nullptr && !own->m_registeredShips.empty())
        return own->isShipRegistered(otherShip);
    Ent* captured = beingSalCap.getEntPtr();
    Ship* capturedShip = captured != nullptr ? captured->getShipPtr() : nullptr;
    const LatchPointManager* theirs = capturedShip != nullptr ? capturedShip->getLatchPointManager() : nullptr;
    return theirs != nullptr && theirs->isShipRegistered(otherShip);
}

}  // namespace

bool Ship::shouldNotCollideWithEnt(Ent* other) const
{
    const Command* command = getActiveCommand();
    // Testing other first keeps a null object from matching a command that names no entity.
    if (command != nullptr && other != nullptr && command->getEntToNotCollideWith() == other)
        return true;
    if (InSameSalCap(other, m_heldSalCapShip, m_shipBeingSalCap, m_salCapManager))
        return true;
    return EntWithMesh::shouldNotCollideWithEnt(other);
}

// Follows the same order as shouldNotCollideWithEnt: the command's exception, the salvage capture,
// then the base class. It adds the kamikaze case.
bool Ship::shouldNotAvoidEnt(Ent* other) const
{
    const Command* command = getActiveCommand();
    if (command != nullptr && other != nullptr && command->getEntToNotAvoid() == other)
        return true;
    // The command's type is its tag: only an AttackCommand answers COMMAND_Attack.
    if (const auto* attack = static_cast<const AttackCommand*>(tryToGetCommand(COMMAND_Attack))) {
        // A kamikaze has to fly into its target; avoidance would steer it away at the last moment.
        // Other objects are still avoided on the way.
        if (attack->isKamikaze() && attack->isATarget(other))
            return true;
    }
    if (InSameSalCap(other, m_heldSalCapShip, m_shipBeingSalCap, m_salCapManager))
        return true;
    return EntWithMesh::shouldNotAvoidEnt(other);
}

