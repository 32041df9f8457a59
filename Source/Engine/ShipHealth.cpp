// A ship's health, shields and death, and the exceptions its commands make to collisions and
// avoidance.
#include <cmath>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Saga/Saga.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The option "deathshake", read the first time a ship dies near the camera (-1: not read yet).
int32_t gCmd_DoDeathShake = -1;

void PublishCombat(Player* owner, Squadron* squadron, int32_t subKind)
{
    if (GameEventSys::Instance() == nullptr)
        return;
    GameEvent_ShipCombat event(owner, subKind, squadron);
    GameEventSys::Instance()->PublishEvent(event);
}

bool SameStrikeGroup(const Squadron* a, const Squadron* b)
{
    return a != nullptr && b != nullptr && a->m_strikeGroup != nullptr && a->m_strikeGroup == b->m_strikeGroup;
}

float RandomUnit()
{
    return randomStreams != nullptr ? randomUnit(randomStreams->m_diceyGame.hashRandom()) : 0.0f;
}

}  // namespace

GameEvent_ShipCombat::GameEvent_ShipCombat(Player* player, int32_t subKind, Squadron* squadron)
    : GameEvent_Combat(player, subKind), m_squadron(squadron), m_selection(SelectionFlagMask(2))
{
}

LatchPointManager* Ship::getLatchPointManager() const
{
    if (m_salCapManager != nullptr)
        return m_salCapManager;
    return m_captureManager;
}

// Health -----------------------------------------------------------------------------------------

void Ship::onHealthChange(float change)
{
    EntWithMesh::onHealthChange(change);
    const float maxHealth = getMaxHealth();
    const float health = m_currentHealth;
    if (m_pSquadron == nullptr || !(health < maxHealth))
        return;
    m_recentHealthChanges += change;
    const float before = health - change;
    const float critical = ControllerTuning::criticallyDamagedFraction();
    const float damaged = ControllerTuning::damagedFraction();
    if (before / maxHealth > critical && health / maxHealth < critical)
        PublishCombat(m_playerOwner, m_pSquadron, 8);
    else if (before / maxHealth > damaged && health / maxHealth < damaged)
        PublishCombat(m_playerOwner, m_pSquadron, 6);
    if (change < 0.0f)
        setTakingDamage(true);
}

int32_t Ship::damageAssessmentPeriod()
{
    // The tuning file must hold 0.1 s or more; a smaller value would make the period 0 ticks.
    const int32_t period = static_cast<int32_t>(ControllerTuning::numberOfSecondsForDamageAssesment() * 10.0f);
    return period >= 1 ? period : 1;
}

void Ship::updateDamageAssesment()
{
    const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0;
    const uint32_t period = static_cast<uint32_t>(damageAssessmentPeriod());
    if ((getEntID().getNumberPartOfID() + frame) % period != 0)
        return;
    if (m_recentHealthChanges < 0.0f) {
        const float damage = -m_recentHealthChanges;
        const int32_t kind = damage / getMaxHealth() > ControllerTuning::heavyDamageFraction() ? 5 : 3;
        PublishCombat(m_playerOwner, m_pSquadron, kind);
    }
    m_recentHealthChanges = 0.0f;
}

// Shields ----------------------------------------------------------------------------------------

void Ship::enforceShieldBounds(ShieldType type)
{
    const float maximum = getMaxShield(type);
    if (m_shields[type] >= maximum)
        m_shields[type] = maximum;
    else if (m_shields[type] < 0.0f)
        m_shields[type] = 0.0f;
}

void Ship::takeDamageToShield(ShieldType type, float amount)
{
    m_shields[type] -= amount;
    m_shieldDamageTimers[type] = ControllerTuning::shieldDamageTimeout();
    enforceShieldBounds(type);
}

void Ship::regenerateShields(float dt)
{
    const ShipStatic* type = getShipStatic();
    if (type == nullptr)
        return;
    // The two factors are pure reads of the ship's state, nothing below changes them: read once,
    // they answer for every kind as getMaxShield and getMultiplier would.
    const float maxFactor = getMultiplier(MAXSHIELD);
    float regenFactor = 0.0f;
    bool regenRead = false;
    for (int32_t kind = Bullet; kind <= EMP; ++kind) {
        const float recharge = type->shieldRechargeTime[kind];
        const float maximum = type->shieldMax[kind];
        const float top = maximum * maxFactor;
        if (recharge > 0.0f && maximum > 0.0f) {
            if (!regenRead) {
                regenFactor = getMultiplier(SHIELDREGENERATIONRATE);
                regenRead = true;
            }
            float& shield = m_shields[kind];
            shield += top * dt / recharge * regenFactor;
            if (shield >= top)
                shield = top;
            else if (shield < 0.0f)
                shield = 0.0f;
        }
        // Regeneration does not wait for the timer: it only tells others the shield was hit.
        if (m_shields[kind] >= top) {
            const float left = m_shieldDamageTimers[kind] - dt;
            m_shieldDamageTimers[kind] = left > 0.0f ? left : 0.0f;
        }
    }
}

// Death ------------------------------------------------------------------------------------------

void Ship::doDeathEffects(const char* effectName)
{
    if (m_shipController != nullptr) {
        if (m_rigidBody != nullptr)
            m_rigidBody->removeController(m_shipController);
        delete m_shipController;
        m_shipController = nullptr;
    }
    const ShipStatic* type = getShipStatic();
    if (type == nullptr) {
        SimHooks::effects().death(this, effectName);
        return;
    }
    const float topSpeed = getMaxSpeedWithFormation();
    float k;
    if (topSpeed > 0.001f)
        k = m_lastSpeed / topSpeed;
    else
        k = m_lastSpeed > type->specialDeathSpeed ? 1.0f : 0.0f;
    const float f = RandomUnit();
    vector3 dynamic;
    if (type->specialDeathSpeed * type->specialDeathSpeed > getVelocity().lengthSquared() ||
        f > type->chanceOfSpecialDeath) {
        SimHooks::effects().death(this, effectName);
        dynamic = vector3(type->tumbleDynamicX, type->tumbleDynamicY, type->tumbleDynamicZ);
    } else {
        SimHooks::effects().death(this, "deathTrail");
        m_doingSpecialDeath = true;
        dynamic = vector3(type->tumbleSpecialDynamicX, type->tumbleSpecialDynamicY, type->tumbleSpecialDynamicZ);
    }
    vector3 tumble(type->tumbleStaticX + k * dynamic.x, type->tumbleStaticY + k * dynamic.y,
                   type->tumbleStaticZ + k * dynamic.z);
    tumble.x *= 2.0f * RandomUnit() - 1.0f;
    tumble.y *= 2.0f * RandomUnit() - 1.0f;
    tumble.z *= 2.0f * RandomUnit() - 1.0f;
    setAngularVelocity(getAngularVelocity() + tumble);
}

namespace {

// The ships around a dying ship that may fly clear of its explosion are told so at once; the
// damage lands when the ship leaves the world.
void WarnNeighbours(Ship* ship, float radius)
{
    std::vector<Ent*> targets;
    Ent::findFalloffRadiusDamageTargets(ship, nullptr, radius, false, targets);
    for (Ent* target : targets) {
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
    const int top = lua_gettop(L);
    lua_getglobal(L, "shipCallback_Destroyed");
    if (lua_isfunction(L, -1)) {
        lua_pushnumber(L, static_cast<double>(eventID));
        lua_pushnumber(L, static_cast<double>(killerPlayer));
        lua_call(L, 2, 0);
    }
    lua_settop(L, top);
}

bool HasLivingShips(const Squadron* squadron)
{
    const Ship* ship = squadron->m_ship;
    return ship != nullptr && !ship->isDead() && ship->getCurrentHealth() > 0.0f;
}

}  // namespace

void Ship::makeDead(ReasonDied reason, uint32_t killerPlayer, const char* effectName)
{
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
        m_doDeathRadiusDamage = type->explosiveDamageOnDeath;
        if (m_doDeathRadiusDamage > 0.0f)
            WarnNeighbours(this, type->maxFalloffDamageDist);
    } else if (reason == RD_Scuttle && type->explosiveScuttleDamageOnDeath > 0.0f) {
        m_doDeathRadiusDamage = type->explosiveScuttleDamageOnDeath;
        WarnNeighbours(this, type->maxFalloffScuttleDamageDist);
    }
}

float Ship::getEntDieTime(const char* effectName) const
{
    if (m_doingSpecialDeath && getShipStatic() != nullptr)
        return getShipStatic()->entSpecialDieTime;
    return EntWithMesh::getEntDieTime(effectName);
}

void Ship::applyPendingDeathDamage()
{
    const ShipStatic* type = getShipStatic();
    if (type == nullptr)
        return;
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

void Ship::kamikaze(Ent* target)
{
    const ShipStatic* type = getShipStatic();
    if (target != nullptr) {
        const float health = m_currentHealth > 1.0f ? m_currentHealth : 1.0f;
        const EntStatic* targetType = target->getStatic();
        const float armour = ITweak::i() != nullptr && targetType != nullptr
                                 ? ITweak::i()->GetKamikazeMultiplierForArmourFamily(targetType->GetArmourFamilyIndex())
                                 : 1.0f;
        const float damage = health * ControllerTuning::kamikazeDamageMultiplier() * armour *
                             (type != nullptr ? type->collisionMultiplier : 1.0f);
        if (damage > 0.0f) {
            if (m_playerOwner != nullptr)
                target->takeDamage(damage, nullptr, static_cast<uint32_t>(m_playerOwner->m_playerIndex), RD_Damage, false);
            else
                target->takeDamage(damage, static_cast<WeaponFire*>(nullptr));
        }
    }
    takeDamage(m_currentHealth, static_cast<WeaponFire*>(nullptr));
    if (m_pSquadron != nullptr && m_pSquadron->m_formation != nullptr)
        m_pSquadron->m_formation->fullStop();
    m_doScuttleRadiusDamage = true;
}

void Ship::evadeExplosion(Ent* source, float radius)
{
    Command* command = getActiveCommand();
    if (m_pSquadron == nullptr || command == nullptr || !command->shouldEvadeExplosion() || source == nullptr)
        return;
    vector3 away = getPosition() - source->getPosition();
    if (away.lengthSquared() == 0.0f)
        away = vector3(0.0f, 0.0f, 1.0f);
    else
        away.normalize();
    const ShipStatic* type = getShipStatic();
    if (type == nullptr || !(type->radiusDamageEvadeMod > 0.0f))
        return;
    command->evadeExplosion(source->getPosition() + away * (radius * type->radiusDamageEvadeMod));
}

// A jump pulled out of hyperspace early: the type's gate-abort fraction of the maximum health,
// scaled by the abort-damage multipliers; a ship without gate data takes nothing.
void Ship::takeDamageFromGateAbort()
{
    const auto* gate =
        static_cast<const HyperSpaceViaGateCommandStaticInfo*>(getCommandDataStatic(ShipStatic::CMD_HyperspaceViaGate));
    if (gate == nullptr)
        return;
    takeDamage(gate->m_abortDamageFraction * getMultiplier(HYPERSPACEABORTDAMAGE) * getMaxHealth(),
               static_cast<WeaponFire*>(nullptr));
}

void Ship::retire()
{
    const ShipStatic* type = getShipStatic();
    if (!s_recoverCostOnDestroy && m_playerOwner != nullptr && type != nullptr) {
        const Squadron* squadron = m_pSquadron;
        const uint32_t batch = squadron != nullptr ? squadron->batchShipCount() : 0;
        const bool lost = squadron != nullptr && squadron->m_batchLost;
        if ((batch > 0 && batch <= 1) || (batch == 0 && !lost)) {
            const QV2_Fixed<10> ratio =
                QV2_Fixed<10>::FromRaw(static_cast<int32_t>(ControllerTuning::retireRefundRatio() * 1024.0f));
            m_playerOwner->increaseResourceUnits(ratio * QV2_Fixed<10>(type->buildCost), 0);
        }
    }
    makeDead(RD_ShipSpecial, 0, nullptr);
}

void Ship::spawnDebris()
{
    const ShipStatic* type = getShipStatic();
    if (m_playerOwner == nullptr || !m_playerOwner->m_playerAlive || type == nullptr)
        return;
    const float amount = static_cast<float>(type->buildCost) * ControllerTuning::salvageSpawnPercentage();
    if (amount > 0.0f || m_resources.Whole() >= 1)
        spawnResources(amount, static_cast<float>(m_resources.Whole()), 0.0f);
}

void Ship::spawnSkeleton()
{
    const ShipStatic* type = getShipStatic();
    if (m_playerOwner == nullptr || !m_playerOwner->m_playerAlive || type == nullptr || type->spawnShipOnDeath.empty())
        return;
    const vector3 position = getPosition();
    const matrix3 orientation = getCoordSys();
    const vector3 velocity = getVelocity();
    const vector3 spin = getAngularVelocity();
    Squadron* squadron = EntFactory::instance()->createSquadron("skeletonShip", type->spawnShipOnDeath.c_str(),
                                                                m_playerOwner->m_playerIndex, 0);
    Ship* skeleton = squadron != nullptr ? squadron->m_ship : nullptr;
    if (skeleton == nullptr)
        return;
    skeleton->setTransform(position, orientation);
    skeleton->setVelocity(velocity);
    skeleton->setAngularVelocity(spin);
    skeleton->setLocalFlag(LF_NotSelectable, true);
    squadron->rouseSquadronOnly();
    if (Player* owner = skeleton->getPlayerOwner())
        owner->rouseSingleShip(skeleton);
    if (universe != nullptr && skeleton->isSleeping())
        universe->rouseEnt(skeleton);
    const uint32_t players = GameSettings::Started() ? GameSettings::Instance()->getMaxPlayers() : 0;
    for (uint32_t player = 0; player < players; ++player)
        skeleton->getVisibility().visualSpot(player);
    skeleton->getInterpolData().resetTransform(position, orientation);
    skeleton->getInterpolData().update(true, 10.0f);
}

// Commands, collisions and avoidance -------------------------------------------------------------

Command* Ship::getActiveCommand() const { return m_pSquadron != nullptr ? m_pSquadron->m_pActiveCommand : nullptr; }

Command* Ship::tryToGetCommand(CommandType kind) const
{
    if (m_pSquadron == nullptr)
        return nullptr;
    if (m_pSquadron->m_pActiveCommand != nullptr && m_pSquadron->m_pActiveCommand->getCommandType() == kind)
        return m_pSquadron->m_pActiveCommand;
    if (m_pSquadron->m_pInactiveCommand != nullptr && m_pSquadron->m_pInactiveCommand->getCommandType() == kind)
        return m_pSquadron->m_pInactiveCommand;
    return nullptr;
}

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
    if (command != nullptr && other != nullptr && command->getEntToNotCollideWith() == other)
        return true;
    if (InSameSalCap(other, m_heldSalCapShip, m_shipBeingSalCap, m_salCapManager))
        return true;
    return EntWithMesh::shouldNotCollideWithEnt(other);
}

bool Ship::shouldNotAvoidEnt(Ent* other) const
{
    const Command* command = getActiveCommand();
    if (command != nullptr && other != nullptr && command->getEntToNotAvoid() == other)
        return true;
    // The command's type is its tag: only an AttackCommand answers COMMAND_Attack.
    if (const auto* attack = static_cast<const AttackCommand*>(tryToGetCommand(COMMAND_Attack))) {
        if (attack->isKamikaze() && attack->isATarget(other))
            return true;
    }
    if (InSameSalCap(other, m_heldSalCapShip, m_shipBeingSalCap, m_salCapManager))
        return true;
    return EntWithMesh::shouldNotAvoidEnt(other);
}

namespace {

bool DocksAtSameObject(const Formation* a, const Formation* b)
{
    const FormationCommand* ca = a != nullptr ? a->getFormationCommand() : nullptr;
    const FormationCommand* cb = b != nullptr ? b->getFormationCommand() : nullptr;
    auto docking = [](const FormationCommand* c) {
        return c != nullptr && (c->getType() == FormationCommand::Dock || c->getType() == FormationCommand::Launch ||
                                c->getType() == FormationCommand::Latch);
    };
    return docking(ca) && docking(cb) && ca->getEntToNotAvoid() == cb->getEntToNotAvoid();
}

}  // namespace

bool Ship::needsToAvoid(Ent* other)
{
    if (m_frozen || other == nullptr)
        return false;
    Ship* otherShip = other->getShipPtr();
    if (otherShip != nullptr && otherShip->m_frozen)
        return true;
    if (m_pSquadron == nullptr)
        return false;
    if ((otherShip != nullptr && otherShip->m_pSquadron == m_pSquadron) || shouldNotAvoidEnt(other))
        return false;
    const Formation* formation = m_pSquadron->m_formation;
    const float toFormation = formation != nullptr ? (getPosition() - formation->getPosition()).lengthSquared() : 0.0f;
    if (getVelocity().lengthSquared() < 0.1f && other->getVelocity().lengthSquared() < 0.1f && toFormation <= 10000.0f &&
        other->getAngularVelocity().lengthSquared() < 0.01f && getAngularVelocity().lengthSquared() < 0.01f)
        return false;
    if (formation != nullptr && formation->getEntToNotAvoid() == other)
        return false;
    Squadron* otherSquadron = otherShip != nullptr ? otherShip->m_pSquadron : nullptr;
    if (otherSquadron != nullptr && m_pSquadron->isInNotToAvoidList(otherSquadron))
        return false;
    const Command* active = m_pSquadron->m_pActiveCommand;
    if (active != nullptr && (!active->useAvoidance() || active->getTargetEnt() == other))
        return false;
    const Command* inactive = m_pSquadron->m_pInactiveCommand;
    if (inactive != nullptr && inactive->getTargetEnt() == other)
        return false;
    if (otherSquadron != nullptr && otherSquadron->m_pActiveCommand != nullptr &&
        otherSquadron->m_pActiveCommand->getTargetEnt() == this)
        return false;
    if (isLatched())
        return false;
    if (otherShip != nullptr && otherSquadron != nullptr && DocksAtSameObject(formation, otherSquadron->m_formation))
        return false;
    const int32_t rank = m_static != nullptr ? m_static->GetAvoidanceFamilyIndex() : -1;
    const int32_t otherRank = other->getStatic() != nullptr ? other->getStatic()->GetAvoidanceFamilyIndex() : -1;
    const ShipStatic* type = getShipStatic();
    const int32_t minimal = type != nullptr ? type->MinimalFamilyToFindPathAround : -1;
    return otherRank >= rank &&
           (toFormation > 10000.0f || minimal < 0 || otherRank < minimal ||
            (formation != nullptr && formation->finishedMovementGoals()));
}
