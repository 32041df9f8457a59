// The legacy ship's life: construction in its seven steps, the optional parts, the tick, the
// controller state, the change of owner and leaving the simulation. Statistics are in
// Ship_stats.cpp, abilities and orders in Ship_abilities.cpp, the save record in Ship_save.cpp.
#include "Source/Engine/Ship.h"

#include <cmath>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/HyperspaceInhibitorManager.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/ParadeFormation.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/RepairManager.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/SalvageManager.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipManagers.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/gameSettings.h"

namespace {

const ShipStatic* AsShipStatic(const EntStatic* type) { return dynamic_cast<const ShipStatic*>(type); }

}  // namespace

Ship::Ship(const char* typeName, Player* owner) : EntWithMesh(EntType::Ship, typeName, true, owner)
{
    // 1. The empty members (their initialisers), bound to this ship.
    m_shipStatic = AsShipStatic(m_static);
    m_hardPointManager.bind(this);
    // One list of reached ships per modifier effect of the type, kept across ticks and saves.
    m_modifierTargets.resize(m_shipStatic != nullptr ? static_cast<uint32_t>(m_shipStatic->modifierApplier.size()) : 0u);
    // 2. The fog colour variable of the mesh's cache lives with the ship pass's shader variables.
    // 3. Abilities, damping, controller, weapons, hardpoints.
    if (m_shipStatic != nullptr) {
        for (int32_t a = 0; a < AB_Count; ++a)
            m_abilityActive[a] = m_shipStatic->abilities[a];
    }
    if (m_rigidBody != nullptr)
        m_rigidBody->setDamping(true, true);
    setupShipController();
    setupWeapons();
    m_hardPointManager.init();
    // 4. The optional parts.
    createOptionalParts();
    // 5. Full shields, timers at 0, not disabled.
    for (int32_t t = 0; t < ShieldTypeCount; ++t) {
        m_shields[t] = getMaxShield(static_cast<ShieldType>(t));
        m_shieldDamageTimers[t] = 0.0f;
    }
    m_disabledTime = 0.0f;
    // 6. The continuous sounds.
    SimHooks::sound().shipStarted(this);
    // 7. The restricted hardpoints and the shader variables.
    m_nbRestrictedHardpoints = m_shipStatic != nullptr ? static_cast<int32_t>(m_shipStatic->nbRestrictedHardpoints) : 0;
    resetShaderVars(vector4(0.0f, 0.0f, 0.0f, 0.0f));
}

Ship::Ship(SaveGameData* data) : EntWithMesh(EntType::Ship, data) { m_hardPointManager.bind(this); }

Ship::~Ship() { RemoveAllSimData(); }

void Ship::createOptionalParts()
{
    const ShipStatic* type = m_shipStatic;
    if (type == nullptr)
        return;
    if (type->buildData != nullptr)
        m_buildQueue = new BuildQueue(this);
    if (type->getShipHoldStatic() != nullptr && type->shipHoldActive)
        m_shipHold = new ShipHold(this, type->getShipHoldStatic());
    if (!type->paradeData.empty()) {
        m_paradeFormation = new ParadeFormation(this);
        m_rallyPointParadeFormation = new ParadeFormation(this);
    }
    if (type->captureData != nullptr)
        m_captureManager = new CaptureManager(this);
    if (type->salvageData != nullptr)
        m_salvageManager = new SalvageManager(this);
    if (type->repairData != nullptr)
        m_repairManager = new RepairManager(this);
    if (type->cloakData != nullptr)
        m_cloakManager = new CloakManager(getEntID());
    if (type->defenseFieldData != nullptr)
        m_defenseFieldManager = new DefenseFieldManager(getEntID());
    if (type->hyperspaceInhibitorData != nullptr) {
        if (universe != nullptr)
            universe->getHyperspaceManager().addInhibitor(getEntID());
        m_hyperspaceInhibitorManager = new HyperspaceInhibitorManager(getEntID());
    }
    if (type->abilities[AB_SensorPing])
        m_sensorPingManager = new SensorPingManager(this);
}

void Ship::RemoveAllSimData()
{
    // 1. Weapons and the hardpoints' simulation data.
    cleanUpWeapons();
    m_hardPointManager.RemoveAllSimData();
    // 2. The controller.
    if (m_shipController != nullptr) {
        if (m_rigidBody != nullptr)
            m_rigidBody->removeController(m_shipController);
        delete m_shipController;
        m_shipController = nullptr;
    }
    // 3. The optional parts, in this order.
    delete m_buildQueue;
    m_buildQueue = nullptr;
    delete m_paradeFormation;
    m_paradeFormation = nullptr;
    delete m_rallyPointParadeFormation;
    m_rallyPointParadeFormation = nullptr;
    delete m_shipHold;
    m_shipHold = nullptr;
    delete m_captureManager;
    m_captureManager = nullptr;
    delete m_salvageManager;
    m_salvageManager = nullptr;
    delete m_repairManager;
    m_repairManager = nullptr;
    delete m_cloakManager;
    m_cloakManager = nullptr;
    delete m_defenseFieldManager;
    m_defenseFieldManager = nullptr;
    delete m_hyperspaceInhibitorManager;
    m_hyperspaceInhibitorManager = nullptr;
    delete m_sensorPingManager;
    m_sensorPingManager = nullptr;
    // 4. and 5. The sounds and the visual's hyperspace effect and scars go with the view.
    SimHooks::sound().shipRemoved(this);
}

void Ship::RemoveFromSimulation()
{
    RemoveAllSimData();
    EntWithMesh::RemoveFromSimulation();
}

// A legacy object's visual is the view's, made when the ship is first drawn, so what the ship
// readies here is its type's: the marker each of the type's sound patches plays at, looked up on the
// type's model, which every visual of the type shows. The markers stay -1 (the sound plays at the
// ship's centre) for a model without that marker, and all do without a model.
void Ship::entVisInit()
{
    Ent::entVisInit();
    if (m_static == nullptr)
        return;
    const RenderModel* model = m_static->model != nullptr ? m_static->model->renderModel : nullptr;
    for (auto& [slot, entry] : m_static->patchMarkers)
        entry.value = model != nullptr ? model->findMarker(entry.name.c_str()) : -1;
}

bool Ship::update(float dt)
{
    updateTimers(dt);
    regenerateShields(dt);
    updateShipControllerState();
    SimHooks::sound().shipTicked(this, dt);
    updateDamageAssesment();
    const ITweak* tweak = ITweak::i();
    m_damageDone *= tweak != nullptr ? tweak->CombatInfo.battleTrackerReductionFraction : 0.99f;
    updateManagers(dt);
    EntWithMesh::update(dt);
    return updateTimeOfDeath(dt);
}

void Ship::updateShipControllerState()
{
    if (m_shipController == nullptr)
        return;
    m_shipController->m_enabled = isAbilityAble(AB_Steering);
    Formation* formation = m_pFormation;
    const bool leads = formation != nullptr && formation->getLeadShip() == this;
    if (m_shipController->m_movementState == 1) {
        if (m_madState != nullptr && m_madState->getState() != MADSTATE_DoingFlightManeuver)
            m_madState->setState(MADSTATE_DoingFlightManeuver);
        if (leads)
            formation->reposition(false);
        return;
    }
    if (m_shipController->m_flightManeuverFinished >= 0)
        return;
    if (m_madState != nullptr && m_madState->getState() == MADSTATE_DoingFlightManeuver)
        m_madState->setState(MADSTATE_Normal);
    if (leads) {
        formation->reposition(true);
        formation->m_flightManeuverInProgress = false;
    }
}

void Ship::updateTimers(float dt)
{
    const auto down = [dt](float& time) { time = time - dt > 0.0f ? time - dt : 0.0f; };
    // The marks of nebulae and dust clouds end their effects as they run out.
    const auto mark = [this, dt](float& time, int effect) {
        if (!(time > 0.0f))
            return;
        time -= dt;
        if (time <= 0.0f) {
            SimHooks::visuals().shipEffect(this, effect, false);
            time = 0.0f;
        }
    };
    down(m_sensorsHiddenTime);
    mark(m_radiationTime, SimHooks::ShipEffect_Radiation);
    mark(m_inChargedDustCloudTime, SimHooks::ShipEffect_ChargedDustCloud);
    down(m_disabledSteeringTime);
    down(m_disabledTime);
    if (m_shipsAttackingUpdateTime > 0.0f) {
        m_shipsAttackingUpdateTime -= dt;
        if (m_shipsAttackingUpdateTime <= 0.0f) {
            m_shipsAttacking.clear();
            m_shipsAttackingUpdateTime = 0.0f;
        }
    }
    // An expired entry reads as not attacking.
    for (float& time : m_firedAtPlayerTime) {
        if (time > 0.0f)
            time -= dt;
    }
}

void Ship::updateManagers(float dt)
{
    updateController();
    if (m_buildQueue != nullptr)
        m_buildQueue->update(dt);
    UpdateShipOwnManagers(*this, dt);
}

void Ship::setPlayerOwner(Player* owner)
{
    Player* old = m_playerOwner;
    // 1. A race change withdraws Retire where the static's Retire data says so.
    if (old != nullptr && owner != nullptr && old->getRace() != owner->getRace() && m_shipStatic != nullptr) {
        const auto* retire = static_cast<const RetireCommandStaticInfo*>(m_shipStatic->getCommandData(LCOMMAND_Retire));
        if (retire != nullptr && retire->m_lostOnRaceChange)
            m_abilityActive[AB_Retire] = false;
    }
    // 2. The new owner's research upgrades. A ship handed to the owner it has already (a squadron
    // filed with the player that made it) got them when it was filed (Player::addSquadronShip).
    if (owner != nullptr && owner != old)
        owner->getResearchManager().ApplyAllUpgradesToShip(this);
    // 3. Out of every hot-key group and the local interface's selection: the ship's own marks, and
    // the interface's lists through its hooks.
    for (int group = 1; group <= kHotKeyGroups; ++group)
        setInGroup(group, false);
    setSelected(false);
    SimHooks::interface().shipLeavesGroups(this);
    // 4. The owner, and every subsystem's.
    EntWithMesh::setPlayerOwner(owner);
    // The subsystems take the new owner with the legacy subsystems.
    // 5. The build queue hears the old owner, the hold the new one.
    if (m_buildQueue != nullptr)
        m_buildQueue->changePlayerOwner(old);
    if (m_shipHold != nullptr)
        m_shipHold->changePlayerOwner(owner);
    // 6. The team colour.
    resetShaderVars(vector4(0.0f, 0.0f, 0.0f, 0.0f));
}

void Ship::clearCloaking() { EntWithMesh::clearCloaking(); }

void Ship::setInHyperspace(bool inHyperspace) { EntWithMesh::setInHyperspace(inHyperspace); }

void Ship::setSleepingFlag(bool sleeping) { EntWithMesh::setSleepingFlag(sleeping); }

void Ship::reloadStats()
{
    EntWithMesh::reloadStats();
    m_shipStatic = AsShipStatic(m_static);
}

bool Ship::isMoving() const { return isLatched() || isDead() || EntWithMesh::isMoving(); }

bool Ship::isRotating() const { return isLatched() || isDead() || EntWithMesh::isRotating(); }

// A dying ship whose type names a skeleton type leaves a squadron of one such ship in its place,
// moving as it moved, not selectable, and seen by every player.
void Ship::spawnSkeleton()
{
    Player* owner = getPlayerOwner();
    if (owner == nullptr || !owner->isAlive() || m_shipStatic == nullptr || m_shipStatic->spawnShipOnDeath.empty())
        return;
    const vector3 position = getPosition();
    const matrix3 orientation = getCoordSys();
    const vector3 velocity = getVelocity();
    const vector3 spin = getAngularVelocity();
    Squadron* skeleton = EntFactory::instance()->createSquadron("skeletonShip", m_shipStatic->spawnShipOnDeath.c_str(),
                                                                owner->getPlayerIndex(), 1);
    Ship* ship = skeleton != nullptr ? skeleton->getFirstShip() : nullptr;
    if (ship == nullptr)
        return;
    ship->setTransform(position, orientation);
    ship->setVelocity(velocity);
    ship->setAngularVelocity(spin);
    ship->setLocalFlag(LF_NotSelectable, true);
    skeleton->rouse();
    const uint32_t players = GameSettings::Instance() != nullptr ? GameSettings::Instance()->getMaxPlayers() : 0;
    for (uint32_t player = 0; player < players; ++player)
        skeleton->setAsSpotted(player);
}

void Ship::setSensorsHidden()
{
    const ITweak* tweak = ITweak::i();
    m_sensorsHiddenTime = tweak != nullptr ? tweak->Ship.sensorsHiddenTimeOutTime : 1.0f;
}

void Ship::setInRadiation()
{
    if (m_radiationTime == 0.0f)
        SimHooks::visuals().shipEffect(this, SimHooks::ShipEffect_Radiation, true);
    const ITweak* tweak = ITweak::i();
    m_radiationTime = tweak != nullptr ? tweak->Ship.radiationTimeOutTime : 1.0f;
}

void Ship::setInChargedDustCloud()
{
    if (m_inChargedDustCloudTime == 0.0f)
        SimHooks::visuals().shipEffect(this, SimHooks::ShipEffect_ChargedDustCloud, true);
    const ITweak* tweak = ITweak::i();
    m_inChargedDustCloudTime = tweak != nullptr ? tweak->Ship.chargedDustCloudTimeOutTime : 1.0f;
}

void Ship::increaseResources(const QV2_Fixed<10>& amount, int32_t kind)
{
    const QV2_Fixed<10> before = m_resources;
    m_resources += amount;
    m_lastResourceTypeCollected = kind;
    updateResourceEffect(before);
}

void Ship::decreaseResources(const QV2_Fixed<10>& amount)
{
    const QV2_Fixed<10> before = m_resources;
    m_resources -= amount;
    if (m_resources < QV2_Fixed<10>())
        m_resources = QV2_Fixed<10>();
    updateResourceEffect(before);
}

// A harvester shows that it is full while it carries more than 0.8 of its capacity in whole units:
// the effect starts and stops as the load crosses that line.
void Ship::updateResourceEffect(const QV2_Fixed<10>& before)
{
    const auto* harvest = static_cast<const ResourceCommandStaticInfo*>(getCommandDataStatic(LCOMMAND_Resource));
    if (harvest == nullptr)
        return;
    const float threshold = 0.8f * static_cast<float>(harvest->m_capacity);
    const bool wasFull = static_cast<float>(before.Whole()) > threshold;
    const bool isFull = static_cast<float>(m_resources.Whole()) > threshold;
    if (wasFull != isFull)
        SimHooks::visuals().shipEffect(this, SimHooks::ShipEffect_FullOfResources, isFull);
}

// ---- Hardpoints ----

SubSystem* Ship::buildSubSystem(uint32_t subSystemId) { return m_hardPointManager.buildSubSystem(subSystemId); }

bool Ship::instantlyBuildSubSystem(uint32_t subSystemId)
{
    if (subSystemId == 0)
        return false;
    return buildSubSystem(subSystemId) != nullptr;
}

// ---- Attackers ----

void Ship::addAttacker(Ship* attacker)
{
    Player* owner = getPlayerOwner();
    Player* other = attacker != nullptr ? attacker->getPlayerOwner() : nullptr;
    if (other == nullptr || other == owner || (owner != nullptr && owner->isAlliedWith(other)))
        return;
    m_shipsAttacking.push_back(attacker);
    m_shipsAttackingUpdateTime = ATTACKING_ME_LIST_STALE_TIME;
}

void Ship::clearAttackingMeList() { m_shipsAttacking.clear(); }

bool Ship::isBeingAttacked() const { return m_shipsAttacking.count() != 0; }

bool Ship::isAttacking() const
{
    for (float time : m_firedAtPlayerTime) {
        if (time > 0.0f)
            return true;
    }
    return false;
}

void Ship::attackingPlayer(uint32_t playerIndex)
{
    if (m_firedAtPlayerTime.size() <= playerIndex)
        m_firedAtPlayerTime.resize(playerIndex + 1, 0.0f);
    const ITweak* tweak = ITweak::i();
    m_firedAtPlayerTime[playerIndex] = tweak != nullptr ? tweak->Ship.battleTimeOutTime : 10.0f;
}

float Ship::getFiredAtPlayerTime(uint32_t playerIndex) const
{
    return playerIndex < m_firedAtPlayerTime.size() ? m_firedAtPlayerTime[playerIndex] : 0.0f;
}
