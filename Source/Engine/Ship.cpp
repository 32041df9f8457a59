/*
 * Builds a ship's simulation state from its type's static data, advances it tick by tick, derives
 * its figures from stacked multipliers, and saves, restores and tears it down. A new ship gets
 * controller, weapons, hardpoints, managers and shields in its constructor; a restored one starts
 * from defaults, is filled by restore and completed by postRestore. On a tick, update runs the
 * timers, the controller's state, the managers and then the base class, with updateController
 * copying fresh flight figures into the controller. RemoveAllSimData undoes the construction for
 * both removal and destruction.
 */
#include "Source/Engine/Ship.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/CustomCodeManager.h"
#include "Source/Engine/CustomCommandManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/Ent/MagneticField/MagneticField.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/HyperspaceInhibitorManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MagneticFieldStatic.h"
#include "Source/Engine/ParadeFormation.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/RepairManager.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/SalvageManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/MissileController.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/Prefetch.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipManagers.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

bool Ship::s_recoverCostOnDestroy = false;

namespace {

// Ability indices the ship's own steps read.
constexpr int32_t kAbilitySteering = AB_Steering;
constexpr int32_t kAbilitySensors = AB_Sensors;

// Deletes an owned pointer and clears it (safe to run twice).
template <class T>
void DeleteAndClear(T*& pointer)
{
    delete pointer;
    pointer = nullptr;
}

// A saved reference to a manager that is not a saved object (the hyperspace inhibitor's holds no
// state: the ship makes it from its type's data): the reference is always empty.
bool SaveNoObject(void*, SaveGameData* data, SaveType)
{
    // One 32-bit zero holds the member's place in the stream, which LoadNoObject reads back.
    data->getStream()->Write(static_cast<uint32_t>(0));
    return true;
}

bool LoadNoObject(void*, SaveGameData* data)
{
    // The word is read only to keep the stream in step; the member is not touched, and
    // createManagers makes the manager later.
    uint32_t id = 0;
    data->getStream()->Read(id);
    return true;
}

// A latch-point ability in the same word an absent manager writes (0), so ships without one save
// as before: 1 and the manager's records when there is one.
template <class Manager>
bool SaveAbility(void* member, SaveGameData* data, SaveType type)
{
    // The table passes the address of the Ship member, which is itself a pointer, hence the cast
    // to a pointer to a pointer.
    Manager* manager = *static_cast<Manager**>(member);
    data->getStream()->Write(static_cast<uint32_t>(manager != nullptr ? 1 : 0));
    return manager == nullptr || manager->save(data, type);
}

template <class Manager>
bool LoadAbility(void* member, SaveGameData* data)
{
    uint32_t present = 0;
    // A failed read is an error, while a word of 0 is a valid answer and leaves the member as it
    // was.
    if (!data->getStream()->Read(present))
        return false;
    if (present == 0)
        return true;
    auto*& manager = *static_cast<Manager**>(member);
    // The manager is made if the ship has none, and then reads its own records. It learns its ship
    // later, when postRestore calls rebind.
    if (manager == nullptr)
        manager = new Manager(data);
    return manager->restore(data);
}

bool SaveWeapons(void* member, SaveGameData* data, SaveType type) { return Weapon::saveList(member, data, type); }

bool SaveFloats(void* member, SaveGameData* data, SaveType)
{
    // Writes the count and then the values: three entries give the word 3 followed by three
    // floats.
    const auto& values = *static_cast<const std::vector<float>*>(member);
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(values.size()));
    for (float value : values)
        s->Write(value);
    return true;
}

bool LoadFloats(void* member, SaveGameData* data)
{
    auto& values = *static_cast<std::vector<float>*>(member);
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    s->Read(count);
    values.clear();
    // The count comes from the stream, so the loop also ends once the stream has run past its end;
    // otherwise a damaged count could go on filling the vector.
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        float value = 0.0f;
        s->Read(value);
        values.push_back(value);
    }
    return true;
}

}  // namespace

// ---- Saving ----

#define SHIP_PLAIN(member, size, count, flags) \
    SaveRow::Plain(#member, QV_SAVE_OFFSET(Ship, member), size, count, flags)
// For a member whose place in the table is kept although it has no state to write.
#define SHIP_NONE(member) SaveRow::Custom(#member, QV_SAVE_OFFSET(Ship, member), &SaveNoObject, &LoadNoObject, SDF_Determ)

// The rows are a static member with linkage, so that save can take them as a template argument and
// restore can pass them on. More than 56 entries fail to compile; with fewer, the rest would be
// default rows.
struct ShipSaveAccess {
    static const SaveData rows[56];
};

// Sizes and counts are written by hand and must follow the members: m_shields is 4 bytes twice,
// the ability flags are 1 byte 33 times. Changing a member's type or an array's length means
// changing its row too.
constexpr SaveData ShipSaveAccess::rows[56] = {
    SaveRow::Embedded<Selection>("m_shipsAttacking", QV_SAVE_OFFSET(Ship, m_shipsAttacking), 1, SDF_Determ),
    SHIP_PLAIN(m_shipsAttackingUpdateTime, 4, 1, SDF_Determ),
    SaveRow::Pointer<BuildQueue>("m_buildQueue", QV_SAVE_OFFSET(Ship, m_buildQueue), 1, SDF_Determ),
    SaveRow::Pointer<ShipHold>("m_shipHold", QV_SAVE_OFFSET(Ship, m_shipHold), 1, SDF_Determ),
    SaveRow::Custom("m_weaponInfo.m_weapons", QV_SAVE_OFFSET(Ship, m_weapons), &SaveWeapons, &Weapon::loadList,
                    SDF_Determ),
    SHIP_PLAIN(m_latchPathID, 1, 1, SDF_Determ),
    SHIP_PLAIN(m_resources, 4, 1, SDF_Determ),
    SHIP_PLAIN(m_lastResourceTypeCollected, 4, 1, SDF_Determ),
    SaveRow::Pointer<ShipController>("m_shipController", QV_SAVE_OFFSET(Ship, m_shipController), 1, SDF_Determ),
    SaveRow::Pointer<Formation>("m_pFormation", QV_SAVE_OFFSET(Ship, m_pFormation), 1, SDF_Determ),
    SaveRow::Pointer<Squadron>("m_pSquadron", QV_SAVE_OFFSET(Ship, m_pSquadron), 1, SDF_Determ),
    SaveRow::Pointer<ParadeFormation>("m_paradeFormation", QV_SAVE_OFFSET(Ship, m_paradeFormation), 1, SDF_Determ),
    SaveRow::Pointer<ParadeFormation>("m_rallyPointParadeFormation", QV_SAVE_OFFSET(Ship, m_rallyPointParadeFormation), 1,
                                      SDF_Determ),
    SaveRow::Embedded<HardPointManager>("m_hardPointManager", QV_SAVE_OFFSET(Ship, m_hardPointManager), 1,
                                        SDF_Determ),
    SHIP_PLAIN(m_disabledSteeringTime, 4, 1, SDF_Determ),
    SHIP_PLAIN(m_shields, 4, 2, SDF_Determ),
    SHIP_PLAIN(m_shieldDamageTimers, 4, 2, SDF_Determ),
    SHIP_PLAIN(m_fowVisible, 1, 1, SDF_Determ),
    SaveRow::Custom("m_captureManager", QV_SAVE_OFFSET(Ship, m_captureManager), &SaveAbility<CaptureManager>,
                    &LoadAbility<CaptureManager>, SDF_Determ),
    SaveRow::Custom("m_repairManager", QV_SAVE_OFFSET(Ship, m_repairManager), &SaveAbility<RepairManager>,
                    &LoadAbility<RepairManager>,
                    SDF_Determ),
    SaveRow::Pointer<CloakManager>("m_cloakManager", QV_SAVE_OFFSET(Ship, m_cloakManager), 1, SDF_Determ),
    SaveRow::Pointer<DefenseFieldManager>("m_defenseFieldManager", QV_SAVE_OFFSET(Ship, m_defenseFieldManager), 1,
                                          SDF_Determ),
    SHIP_NONE(m_hyperspaceInhibitorManager),
    SaveRow::Pointer<SensorPingManager>("m_sensorPingManager", QV_SAVE_OFFSET(Ship, m_sensorPingManager), 1, SDF_Determ),
    SHIP_PLAIN(m_frozen, 1, 1, SDF_Determ),
    SHIP_PLAIN(m_doingSpecialDeath, 1, 1, SDF_Determ),
    SHIP_PLAIN(m_abilityActive, 1, 33, SDF_Determ),
    SHIP_PLAIN(m_tempAbilityActive, 1, 33, SDF_Determ),
    SHIP_PLAIN(m_tempAbilityDisabled, 1, 33, SDF_Determ),
    SHIP_PLAIN(m_recentHealthChanges, 4, 1, SDF_Determ),
    SHIP_PLAIN(m_damageDone, 4, 1, SDF_Determ),
    SaveRow::Embedded<ModifierTargetCache>("m_modifierTargets", QV_SAVE_OFFSET(Ship, m_modifierTargets), 1,
                                           SDF_Determ),
    SHIP_PLAIN(m_weaponsFiredLastTurn, 1, 1, SDF_Determ),
    SaveRow::Custom("m_salvageManager", QV_SAVE_OFFSET(Ship, m_salvageManager), &SaveAbility<SalvageManager>,
                    &LoadAbility<SalvageManager>, SDF_Determ),
    SHIP_PLAIN(m_sensorsHiddenTime, 4, 1, SDF_Determ),
    SHIP_PLAIN(m_radiationTime, 4, 1, SDF_Determ),
    SHIP_PLAIN(m_inChargedDustCloudTime, 4, 1, SDF_Determ),
    SaveRow::Embedded<MultiplierContainer>("m_multiplierContainer", QV_SAVE_OFFSET(Ship, m_multiplierContainer), 1,
                                           SDF_Determ),
    SaveRow::Custom("m_firedAtPlayerTime", QV_SAVE_OFFSET(Ship, m_firedAtPlayerTime), &SaveFloats, &LoadFloats,
                    SDF_Determ),
    SHIP_PLAIN(m_disabledTime, 4, 1, SDF_Determ),
    SHIP_PLAIN(m_displayedHotkeyGroup, 4, 1, SDF_None),
    SHIP_PLAIN(m_nbRestrictedHardpoints, 4, 1, SDF_None),
    SHIP_PLAIN(m_numberOfBlockedShots, 4, 1, SDF_Determ),
    SHIP_PLAIN(m_overrideDock, 1, 1, SDF_Determ),
    SaveRow::Custom("m_salCapManager", QV_SAVE_OFFSET(Ship, m_salCapManager), &SaveAbility<SalCapManager>,
                    &LoadAbility<SalCapManager>, SDF_Determ),
    SaveRow::Kind("m_heldSalCapShip", QV_SAVE_OFFSET(Ship, m_heldSalCapShip), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Kind("m_shipBeingSalCap", QV_SAVE_OFFSET(Ship, m_shipBeingSalCap), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Pointer<CustomCommandManager>("m_customCommandManager", QV_SAVE_OFFSET(Ship, m_customCommandManager), 1,
                                           SDF_Determ),
    SaveRow::Pointer<CustomCodeManager>("m_customCodeManager", QV_SAVE_OFFSET(Ship, m_customCodeManager), 1,
                                        SDF_Determ),
    SHIP_PLAIN(m_inactiveWhenCaptured, 1, 1, SDF_Determ),
    SHIP_PLAIN(m_doScuttleRadiusDamage, 1, 1, SDF_Determ),
    SHIP_PLAIN(m_attackPriorityMultiplier, 4, 1, SDF_Determ),
    SaveRow::Kind("m_defenseShield", QV_SAVE_OFFSET(Ship, m_defenseShield), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Kind("m_magneticField", QV_SAVE_OFFSET(Ship, m_magneticField), SDT_EntID, 1, 4, SDF_Determ),
    SHIP_PLAIN(m_doDeathRadiusDamage, 4, 1, SDF_Determ),
    // The time left in battle: its strike group reads it (isAttacking) to know that it fights, so a
    // game saved mid-fight keeps it. (A save without it restores 0: out of battle.)
    SHIP_PLAIN(m_battleTime, 4, 1, SDF_Determ),
};

#undef SHIP_PLAIN
#undef SHIP_NONE

// ---- Construction ----

Ship::Ship(const char* typeName, Player* owner) : EntWithMesh(EntType::Ship, typeName, owner, true)
{
    // The defaults come first because they clear the ability flags, which the copy from the type
    // below then sets.
    defaultSettings();
    m_hardPointManager.bind(this);
    const ShipStatic* type = getShipStatic();
    if (type != nullptr) {
        // The ship gets its own copy of the type's abilities, so setAbilityActive changes this
        // ship and not its type.
        std::copy(std::begin(type->abilities), std::end(type->abilities), std::begin(m_abilityActive));
        m_modifierTargets.resize(static_cast<uint32_t>(type->modifierApplier.size()));
    }
    if (m_rigidBody != nullptr)
        m_rigidBody->setDamping(true, true);
    setupShipController();
    setupWeapons();
    m_hardPointManager.init();
    createManagers();
    // Shields start full at the multiplied maximum: a type figure of 200 with a MAXSHIELD
    // multiplier of 1.5 starts at 300.
    for (int32_t kind = Bullet; kind <= EMP; ++kind) {
        m_shields[kind] = getMaxShield(static_cast<ShieldType>(kind));
        m_shieldDamageTimers[kind] = 0.0f;
    }
    m_disabledTime = 0.0f;
    // Made after the shields are filled, so the custom code's creation hook already finds a ship
    // with its full shields.
    createLateManagers(true);
    // The mesh object's construction readied the visual; the sound markers and loops are the ship's.
    SimHooks::sound().shipStarted(this);
    if (type != nullptr && type->pixelColour[0] == 0.0f && type->pixelColour[1] == 0.0f &&
        type->pixelColour[2] == 0.0f && type->pixelColour[3] == 0.0f)
        m_uniquePixelColour = vector4(0.0f, 0.0f, 0.0f, 0.0f);
    else
        uniquePixelColour(0.5f, 1.2f);
    if (type != nullptr)
        m_nbRestrictedHardpoints = type->nbRestrictedHardpoints;
    shadersDirty = true;
}

// Each manager the type's records ask for and the ship lacks, in this order.
void Ship::createManagers()
{
    // The null tests let this run on a ship that already has some managers: postRestore calls it
    // after the saved ones are back, and those are kept.
    const ShipStatic* type = getShipStatic();
    if (type == nullptr)
        return;
    if (type->buildData != nullptr && m_buildQueue == nullptr)
        m_buildQueue = new BuildQueue(this);
    // The type needs both the hold's data and the active flag; data alone gives no hold.
    if (type->getShipHoldStatic() != nullptr && type->shipHoldActive && m_shipHold == nullptr)
        m_shipHold = new ShipHold(this, type->getShipHoldStatic()->getDockPathCount());
    // The two formations are made as a pair under one test, on the assumption that either both
    // exist or neither does.
    if (type->paradeData != nullptr && m_paradeFormation == nullptr) {
        m_paradeFormation = new ParadeFormation(this);
        m_rallyPointParadeFormation = new ParadeFormation(this);
    }
    if (type->captureData != nullptr && m_captureManager == nullptr)
        m_captureManager = new CaptureManager(this);
    if (type->salvageData != nullptr && m_salvageManager == nullptr)
        m_salvageManager = new SalvageManager(this);
    if (type->repairData != nullptr && m_repairManager == nullptr)
        m_repairManager = new RepairManager(this);
    // Some managers are given the ship's entity ID and not its address, so the ship must have its
    // ID by the time this runs.
    if (type->cloakData != nullptr && m_cloakManager == nullptr)
        m_cloakManager = new CloakManager(getEntID());
    if (type->defenseFieldData != nullptr && m_defenseFieldManager == nullptr)
        m_defenseFieldManager = new DefenseFieldManager(getEntID());
    if (type->hyperspaceInhibitorData != nullptr && m_hyperspaceInhibitorManager == nullptr) {
        // The universe is told of the inhibitor by the ship's ID. Without a universe the manager
        // is still made, but it is not registered there.
        if (universe != nullptr)
            universe->getHyperspaceManager().addInhibitor(getEntID());
        m_hyperspaceInhibitorManager = new HyperspaceInhibitorManager(getEntID());
    }
    if (type->sensorPingData != nullptr && m_sensorPingManager == nullptr)
        m_sensorPingManager = new SensorPingManager(this);
}

// The salvage-capture, custom-code (its creation hook runs for a new ship) and custom-command
// managers, after the shields.
void Ship::createLateManagers(bool newShip)
{
    const ShipStatic* type = getShipStatic();
    if (type == nullptr)
        return;
    if (type->salCapData != nullptr && m_salCapManager == nullptr)
        m_salCapManager = new SalCapManager(this);
    if (type->customCodeData != nullptr && m_customCodeManager == nullptr) {
        m_customCodeManager = new CustomCodeManager(getEntID());
        // A restored ship passes false: its creation hook belongs to the ship's first making and
        // must not run a second time.
        if (newShip)
            m_customCodeManager->onCreation();
    }
    if (type->customCommandData != nullptr && m_customCommandManager == nullptr)
        m_customCommandManager = new CustomCommandManager(getEntID());
}

Ship::Ship(SaveGameData* data) : EntWithMesh(EntType::Ship, data)
{
    // Leaves a bare ship without controller, weapons or managers; restore and postRestore supply
    // them. The hardpoint manager is part of the ship itself, so it is bound here, before its
    // saved records are read into it.
    defaultSettings();
    m_hardPointManager.bind(this);
}

// Covers a ship that is destroyed without having left the simulation. After RemoveFromSimulation
// the owned pointers are already null and their deletes do nothing.
Ship::~Ship() { RemoveAllSimData(); }

void Ship::defaultSettings()
{
    // Both constructors begin with these values. A restored ship depends on them for what the save
    // rows do not hold, such as m_resourceIdleTime, m_eventID and m_engineGlowCache, so a new
    // member that is not saved belongs here as well.
    m_nbRestrictedHardpoints = 0;
    m_battleTime = 0.0f;
    m_sensorsHiddenTime = m_radiationTime = m_inChargedDustCloudTime = 0.0f;
    m_displayedHotkeyGroup = 0;
    m_recentHealthChanges = m_damageDone = 0.0f;
    m_doingSpecialDeath = false;
    m_shipsAttackingUpdateTime = 0.0f;
    m_heldSalCapShip = m_shipBeingSalCap = m_defenseShield = m_magneticField = EntID();
    m_latchPathID = 0;
    m_lastResourceTypeCollected = 0;
    m_resources = QV2_Fixed<10>();
    m_disabledTime = 0.0f;
    m_weaponsFiredLastTurn = false;
    m_resourceIdleTime = 0.0f;
    m_numberOfBlockedShots = 0;
    m_eventID = -1;
    m_attackPriorityMultiplier = 1.0f;
    m_overrideDock = m_inactiveWhenCaptured = false;
    m_disabledSteeringTime = 0.0f;
    m_frozen = m_fowVisible = false;
    for (int i = 0; i < 33; ++i)
        m_abilityActive[i] = m_tempAbilityActive[i] = m_tempAbilityDisabled[i] = false;
    m_engineGlowCache = -1.0f;
    m_doScuttleRadiusDamage = false;
    m_doDeathRadiusDamage = -1.0f;
}

// The cast is unchecked: a ship's m_static must be a ShipStatic. It may be null, which is why the
// callers test the result.
const ShipStatic* Ship::getShipStatic() const { return static_cast<const ShipStatic*>(m_static); }

void Ship::setupShipController()
{
    const ShipStatic* type = getShipStatic();
    // The type names its controller by text. An unknown or empty name, or no type at all, leaves
    // the ship without a controller, and the methods that use it test for that.
    const std::string kind = type != nullptr ? type->controllerType : std::string();
    if (kind == "Ship")
        m_shipController = new ShipController();
    else if (kind == "Missile")
        m_shipController = new MissileController(static_cast<const MissileSteering*>(nullptr));
    else if (kind == "Mine")
        m_shipController = new MineController();
    if (m_shipController == nullptr)
        return;
    // The body now refers to the controller, so RemoveAllSimData has to take it off the body
    // before deleting it.
    m_rigidBody->addController(m_shipController);
    // The figures that stay fixed for the type are set once, then those that change with
    // multipliers, so the controller is complete before its first tick.
    initialUpdateController();
    updateController();
}

// ---- Controller coupling ----

void Ship::initialUpdateController()
{
    const ShipStatic* type = getShipStatic();
    if (m_shipController == nullptr || type == nullptr)
        return;
    const Collision::OBB box = type->model != nullptr ? type->model->GetLocalOBB() : Collision::OBB();
    const vector3 half = box.Extents;
    // The longer of the x and z half-extents is used for both axes: half-extents of 20, 5 and 60
    // give an avoidance box of 60, 5 and 60. Its footprint is thus square and does not depend on
    // which of the two axes is the long one.
    const float m = half.x > half.z ? half.x : half.z;
    m_shipController->m_avoidExtent = vector3(m, half.y, m);
    m_shipController->m_descendPitch = type->descendPitch;
    m_shipController->m_maxBankingAmount = type->maxBankingAmount;
    // Kept squared so that it can be compared with a squared distance without a root: an epsilon
    // of 10 is stored as 100.
    m_shipController->m_positionEpsilonSqr = type->goalReachEpsilon * type->goalReachEpsilon;
    m_shipController->m_thrusterUsage = type->thrusterUsage;
}

void Ship::updateController()
{
    if (m_shipController == nullptr)
        return;
    ShipController& c = *m_shipController;
    // Called on each tick through updateManagers, so a change of research, stance or strike group
    // reaches the controller without any notice being sent.
    const ShipFlightFigures f = getFlightFigures();
    c.m_thrusterAccel = f.thrusterAccel;
    c.m_mainEngineAccel = f.mainEngineAccel;
    c.m_rotationAccel = f.rotationAccel;
    c.m_thrusterBrake = f.thrusterBrake;
    c.m_mainEngineBrake = f.mainEngineBrake;
    c.m_rotationBrake = f.rotationBrake;
    c.m_thrusterMaxSpeed = f.thrusterMaxSpeed;
    c.m_mainEngineMaxSpeed = f.mainEngineMaxSpeed;
    // Placed after the new accelerations, brakes and linear top speeds, so that the stop distance
    // is worked out from this tick's values.
    c.recalcMaxStopDistance();
    c.m_rotationMaxSpeed = f.rotationMaxSpeed;
}

// Without a controller the factor is a neutral 1.
float Ship::calcManeuverMult() const { return m_shipController != nullptr ? m_shipController->getManeuverDamage() : 1.0f; }

// ---- The tick ----

bool Ship::update(float dt)
{
    // The timers go first, so an effect or block that runs out in this tick is already over for
    // the steps below.
    updateTimers(dt);
    regenerateShields(dt);
    updateShipControllerState();
    SimHooks::sound().shipTicked(this, dt);
    updateDamageAssesment();
    // Damage done fades by a fixed fraction per tick, whatever dt is: with a fraction of 0.9, 100
    // becomes 90 and then 81.
    m_damageDone *= ControllerTuning::battleTrackerReductionFraction();
    // The managers run before the base class, so the controller has this tick's flight figures
    // when the base update starts.
    updateManagers(dt);
    updateMagneticField(dt);
    EntWithMesh::update(dt);
    // The result is that of the time-of-death step; what the base update returns is not used.
    return updateTimeOfDeath(dt);
}

void Ship::warmForUpdate() const
{
    // Changes no state: it asks for the memory that the coming update will read, so that less of
    // it has to be waited for. Leaving an object out costs time but not correctness.
    Prefetch::Object(m_rigidBody);
    Prefetch::Object(m_shipController);
    Prefetch::Range(m_latchManager, 2 * Prefetch::kLine);
    Prefetch::Range(m_hierarchy, 2 * Prefetch::kLine);
    Prefetch::Range(m_madState, Prefetch::kLine);
    Prefetch::Range(collisionProxy, 2 * Prefetch::kLine);
    Prefetch::Range(avoidanceProxy, 2 * Prefetch::kLine);
    m_visibility.warm();
}

void Ship::updateTimers(float dt)
{
    // Nothing happens while the timer stands at 0, so the return to CodeGreen comes once, in the
    // tick where the battle time runs out, and only if CodeRed is still on.
    if (m_battleTime > 0.0f) {
        m_battleTime -= dt;
        if (m_battleTime <= 0.0f) {
            if (madState(MADSTATE_CodeRed))
                setMadStateOn(MADSTATE_CodeGreen);
            m_battleTime = 0.0f;
        }
    }
    // Counts down and stops at 0: 0.05 left with a step of 0.1 gives 0 and not -0.05.
    m_sensorsHiddenTime = m_sensorsHiddenTime - dt > 0.0f ? m_sensorsHiddenTime - dt : 0.0f;
    if (m_radiationTime > 0.0f) {
        m_radiationTime -= dt;
        // The effect is switched off in the tick the time runs out. The timer must end at exactly
        // 0, because setInRadiation compares with 0 to decide whether to switch the effect on
        // again.
        if (m_radiationTime <= 0.0f) {
            SimHooks::visuals().shipEffect(this, SimHooks::ShipEffect_Radiation, false);
            m_radiationTime = 0.0f;
        }
    }
    if (m_inChargedDustCloudTime > 0.0f) {
        m_inChargedDustCloudTime -= dt;
        // Works as the radiation timer does, with setInChargedDustCloud relying on the exact 0.
        if (m_inChargedDustCloudTime <= 0.0f) {
            SimHooks::visuals().shipEffect(this, SimHooks::ShipEffect_ChargedDustCloud, false);
            m_inChargedDustCloudTime = 0.0f;
        }
    }
    m_disabledSteeringTime = m_disabledSteeringTime - dt > 0.0f ? m_disabledSteeringTime - dt : 0.0f;
    if (m_disabledTime > 0.0f) {
        m_disabledTime -= dt;
        if (m_disabledTime <= 0.0f)
            m_disabledTime = 0.0f;
    }
    if (m_shipsAttackingUpdateTime > 0.0f) {
        m_shipsAttackingUpdateTime -= dt;
        // The list of attackers is dropped as a whole when its time is up; there is no time per
        // attacker.
        if (m_shipsAttackingUpdateTime <= 0.0f) {
            m_shipsAttacking.clear();
            m_shipsAttackingUpdateTime = 0.0f;
        }
    }
    updateIdleHarvester(dt);
    // Entries are not held at 0: an expired one reads as not attacking.
    for (float& time : m_firedAtPlayerTime) {
        if (time > 0.0f)
            time -= dt;
    }
}

// A harvester left idle (or parading) for long enough says so; without the ability, the data or an
// active command the idle time stands still.
void Ship::updateIdleHarvester(float dt)
{
    // The active command is tested for null here because the next step reads its type.
    if (!isAbilityAble(ShipStatic::AB_Harvest) || getCommandDataStatic(ShipStatic::CMD_Resource) == nullptr ||
        m_pSquadron == nullptr || m_pSquadron->getActiveCommand() == nullptr)
        return;
    const CommandType kind = m_pSquadron->getActiveCommand()->getCommandType();
    if (kind != COMMAND_Idle && kind != COMMAND_Parade && kind != COMMAND_RallyParade) {
        // Any other command starts the wait again from 0, so the notice needs one unbroken stretch
        // of idling or parading.
        m_resourceIdleTime = 0.0f;
        return;
    }
    m_resourceIdleTime += dt;
    if (m_resourceIdleTime > ControllerTuning::speechIdleWaitTime()) {
        if (GameEventSys::Instance() != nullptr) {
            GameEvent_ShipResourceCollection event(m_playerOwner, 6, this);
            GameEventSys::Instance()->PublishEvent(event);
        }
        // Reset even if there was no event system to tell. A harvester that stays idle thus speaks
        // again after another full wait and not on each tick.
        m_resourceIdleTime = 0.0f;
    }
}

GameEvent_ShipResourceCollection::GameEvent_ShipResourceCollection(Player* player, int32_t subKind, Ship* ship)
    : GameEvent_ResourceCollection(player, subKind), m_ship(ship)
{
}

void Ship::updateShipControllerState()
{
    if (m_shipController == nullptr)
        return;
    // Worked out afresh on each tick: the controller needs its leave to run and a usable steering
    // ability. A value written to m_enabled elsewhere lasts until the next tick.
    m_shipController->m_enabled = m_shipController->m_shipLetsRun && isAbilityAble(kAbilitySteering);
    // While the manoeuvre runs, its state is set once and the formation is told reposition(false)
    // on each tick; the steps that end it are not reached.
    if (m_shipController->m_movementState == 1) {
        if (!madState(MADSTATE_DoingFlightManeuver))
            setMadStateOn(MADSTATE_DoingFlightManeuver);
        if (m_pFormation != nullptr)
            m_pFormation->reposition(false);
        return;
    }
    // Only a negative value lets the ending steps below run; with 0 or more the state and the
    // formation are left as they are.
    if (m_shipController->m_flightManeuverFinished >= 0)
        return;
    if (madState(MADSTATE_DoingFlightManeuver))
        setMadStateOn(MADSTATE_Normal);
    // Gives the formation back its repositioning and clears its mark, undoing what the manoeuvre's
    // ticks asked for above.
    if (m_pFormation != nullptr) {
        m_pFormation->reposition(true);
        m_pFormation->m_flightManeuverInProgress = false;
    }
}

void Ship::updateManagers(float dt)
{
    // Comes before the managers' own updates, so the controller is given its figures first; what a
    // manager changes in this tick reaches the controller on the next one.
    updateController();
    if (m_buildQueue != nullptr)
        m_buildQueue->update(dt);
    UpdateShipOwnManagers(*this, dt);
    if (m_salCapManager != nullptr)
        m_salCapManager->update(dt);
    if (m_customCommandManager != nullptr)
        m_customCommandManager->update(dt);
}

void Ship::updateMagneticField(float dt)
{
    // The field is held by ID and looked up on each tick, so a field that has gone reads as null
    // and not as a stale pointer.
    auto* field = static_cast<MagneticField*>(m_magneticField.getEntPtr());
    if (isDead()) {
        // The test for a dead field keeps the shut-down event from being published again while the
        // dead ship is still being ticked.
        if (field != nullptr && !field->isDead()) {
            setMadStateOn(MADSTATE_MagneticFieldDeActivate);
            if (GameEventSys* events = GameEventSys::Instance())
                events->PublishEvent(GameEvent_MagneticFieldStatusChange(m_playerOwner, 1, this));
            field->makeDead(RD_None, 0, nullptr);
        }
        return;
    }
    const ShipStatic* type = getShipStatic();
    // Made on the first tick that finds no field, not in the constructor. A field that disappears
    // from a living ship is therefore replaced on a later tick.
    if (field == nullptr && type != nullptr && type->magneticFieldData != nullptr && universe != nullptr) {
        field = new MagneticField(getEntID());
        // A field that got no valid ID could not be found again through m_magneticField, so it is
        // deleted and the next tick tries anew.
        if (!field->hasValidID()) {
            delete field;
            return;
        }
        // From here on the universe holds the field, and the ship keeps nothing but its ID.
        universe->addAwakeEnt(field);
        field->m_playerIndex = m_playerOwner != nullptr ? m_playerOwner->m_playerIndex : -1;
        m_magneticField = field->getEntID();
        setMadStateOn(MADSTATE_MagneticFieldActivate);
        // The second argument is 0 when the field comes up and 1 when it goes down.
        if (GameEventSys* events = GameEventSys::Instance())
            events->PublishEvent(GameEvent_MagneticFieldStatusChange(m_playerOwner, 0, this));
    }
    if (field == nullptr)
        return;
    // The field follows the ship: its position and radius are set anew before its own update runs.
    field->Set(getPosition(), type != nullptr && type->magneticFieldData != nullptr ? type->magneticFieldData->radius : 0.0f);
    field->update(dt);
}

// ---- States ----

bool Ship::madState(int32_t state) const { return m_madState != nullptr && m_madState->getState(state); }

void Ship::setMadStateOn(int32_t state)
{
    if (m_madState != nullptr)
        m_madState->setState(state);
}

void Ship::setSensorsHidden() { m_sensorsHiddenTime = ControllerTuning::sensorsHiddenTimeOutTime(); }

void Ship::setInRadiation()
{
    // The effect is started on entry alone. Calls while the time still runs just set it back to
    // its full length, so a ship that stays in the radiation keeps one unbroken effect.
    if (m_radiationTime == 0.0f)
        SimHooks::visuals().shipEffect(this, SimHooks::ShipEffect_Radiation, true);
    m_radiationTime = ControllerTuning::radiationTimeOutTime();
}

void Ship::setInChargedDustCloud()
{
    // The same entry test as in setInRadiation, with its own timer and effect.
    if (m_inChargedDustCloudTime == 0.0f)
        SimHooks::visuals().shipEffect(this, SimHooks::ShipEffect_ChargedDustCloud, true);
    m_inChargedDustCloudTime = ControllerTuning::chargedDustCloudTimeOutTime();
}

void Ship::setFOWVisible(bool visible)
{
    m_fowVisible = visible;
    // The visuals are told when the ship is set visible, even if it was so already; they are not
    // told when it is hidden.
    if (visible)
        SimHooks::visuals().visibilityChanged(this);
}

void Ship::setFiredAtPlayer(uint32_t player, float seconds)
{
    // The list grows as needed: player 3 on an empty list makes four entries, with 0 to 2 at zero,
    // which isAttackingPlayer reads as not attacking.
    if (m_firedAtPlayerTime.size() <= player)
        m_firedAtPlayerTime.resize(player + 1, 0.0f);
    m_firedAtPlayerTime[player] = seconds;
}

bool Ship::isAttackingPlayer(uint32_t player) const
{
    // A player beyond the end of the list has not been fired at, so the list need not cover all
    // players.
    return player < m_firedAtPlayerTime.size() && m_firedAtPlayerTime[player] > 0.0f;
}

bool Ship::doingCloakIncompatibleAction() const
{
    return m_salCapManager != nullptr && m_salCapManager->getState() > 1;
}

bool Ship::isAbilityAble(int32_t ability) const
{
    if (ability < 0 || ability >= 33)
        return false;
    // A temporary block beats both grants: an ability active by type and also by a temporary grant
    // is still unusable while it is blocked.
    return !m_tempAbilityDisabled[ability] && (m_abilityActive[ability] || m_tempAbilityActive[ability]);
}

void Ship::setAbilityActive(int32_t ability, bool active)
{
    // An index outside 0 to 32 is ignored, the same range that isAbilityAble accepts.
    if (ability >= 0 && ability < 33)
        m_abilityActive[ability] = active;
}

void Ship::clearCloaking()
{
    EntWithMesh::clearCloaking();
    // Subsystems keep a cloaking state of their own, so clearing the ship's alone would leave them
    // cloaked.
    for (SubSystem* subSystem : getSubSystems())
        subSystem->clearCloaking();
}

void Ship::setInHyperspace(bool inHyperspace)
{
    // On entering, the hold's rally object becomes the ship itself; leaving does not change it
    // back.
    if (inHyperspace && m_shipHold != nullptr)
        m_shipHold->setRallyObject(getEntID());
    EntWithMesh::setInHyperspace(inHyperspace);
}

void Ship::setSleepingFlag(bool sleeping)
{
    // Waking enables the controller without looking at its leave or the steering ability;
    // updateShipControllerState applies both on the next tick.
    if (m_shipController != nullptr)
        m_shipController->m_enabled = !sleeping;
    EntWithMesh::setSleepingFlag(sleeping);
}

void Ship::setCollisions(bool on)
{
    for (SubSystem* subSystem : getSubSystems())
        subSystem->setCollisions(on);
    EntWithMesh::setCollisions(on);
}

// A latched or dead ship counts as moving, so that nothing takes it for a still obstacle.
bool Ship::isMoving() const { return isLatched() || isDead() || EntWithMesh::isMoving(); }

bool Ship::isRotating() const { return isLatched() || isDead() || EntWithMesh::isRotating(); }

bool Ship::canJoinStrikeGroup() const
{
    // A ship without type data is not refused on that ground; being captured rules it out in
    // either case.
    const ShipStatic* type = getShipStatic();
    if (type != nullptr && !type->canJoinStrikeGroup)
        return false;
    return !isShipBeingCaptured();
}

void Ship::handleLaunch()
{
    if (!madState(MADSTATE_Launched))
        setMadStateOn(MADSTATE_Launched);
    // The launched state is set for any ship, but the grouping below applies only to a squadron
    // that is in a strike group.
    if (m_pSquadron == nullptr || m_pSquadron->m_strikeGroup == nullptr)
        return;
    // The squadron joins the best member of its batch if there is one, and otherwise falls back to
    // the default grouping.
    if (Squadron* member = StrikeGroup::bestBatchMember(m_pSquadron))
        StrikeGroup::groupWith(m_pSquadron, member);
    else
        StrikeGroup::groupDefault(m_pSquadron);
}

int32_t Ship::getBatchToken() const { return m_pSquadron != nullptr ? m_pSquadron->m_batchToken : -1; }

// Without a squadron the result is 0xFFFFFFFF, so callers must test for it before using it as an
// index.
uint32_t Ship::getShipTypeId() const { return m_pSquadron != nullptr ? m_pSquadron->getShipTypeId() : 0xFFFFFFFFu; }

bool Ship::getShipsInRetaliationRange(Selection& out, uint32_t filter) const
{
    const ShipStatic* type = getShipStatic();
    // The output is emptied on failure, so a selection used before cannot pass for a result.
    if (universe == nullptr || type == nullptr) {
        out.clear();
        return false;
    }
    // A mine is a missile: a layer of mines retaliates against the enemy's too.
    const uint32_t lists = isCurrentlyAble(AB_Mine) ? 0x41u : 0x1u;
    // An ownerless ship searches as player -1.
    const int32_t player = m_playerOwner != nullptr ? m_playerOwner->m_playerIndex : -1;
    return universe->requestEntsWithinRadius(out, filter, lists, getPosition(), type->retaliationRange, player, true);
}

// Exactly 1 is required, so a squadron that is part of the way in or out does not count as in
// hyperspace.
bool Ship::inHyperspace() const { return m_pSquadron != nullptr && m_pSquadron->m_hyperspaceProgress == 1.0f; }

bool Ship::allowPassiveActions() const
{
    return !isDead() && m_pSquadron != nullptr && m_pSquadron->allowPassiveActions();
}

bool Ship::isShipBeingCaptured() const { return m_captureManager != nullptr && m_captureManager->isBeingCaptured(); }

bool Ship::isShipInvolvedInSameSalCap(const Ship* other) const
{
    if (other == nullptr)
        return false;
    // The link may be recorded on either side: this ship's two references are tried first, then
    // the list of the other ship's manager.
    if (m_heldSalCapShip.getID() == other->getID() || m_shipBeingSalCap.getID() == other->getID())
        return true;
    const SalCapManager* salCap = other->getSalCapManager();
    return salCap != nullptr && salCap->isShipRegistered(this);
}

// A null ship clears the reference. The ID is stored and not the pointer, so the held ship may be
// destroyed without leaving a dangling address.
void Ship::setHeldSalCapShip(Ship* ship) { m_heldSalCapShip = ship != nullptr ? ship->getEntID() : EntID(); }

void Ship::setShipBeingSalCap(Ship* ship) { m_shipBeingSalCap = ship != nullptr ? ship->getEntID() : EntID(); }

const BaseCommandStaticInfo* Ship::getCommandDataStatic(int32_t commandType) const
{
    return getShipStatic() != nullptr ? getShipStatic()->getCommandData(commandType) : nullptr;
}

void Ship::tumbleForever(const vector3& angularVelocity)
{
    if (m_rigidBody == nullptr)
        return;
    // Simulation is turned on first so that the spin takes effect. The second damping flag, on
    // since construction, is turned off so the spin does not die away.
    m_rigidBody->m_simulationEnabled = true;
    m_rigidBody->setAngularVelocity(angularVelocity);
    m_rigidBody->setDamping(true, false);
}

void Ship::clearTumbleForever()
{
    // A dead ship is left alone and goes on tumbling.
    if (!isDead() && m_rigidBody != nullptr)
        m_rigidBody->setDamping(true, true);
}

void Ship::upgradeHealth(float factor)
{
    // Scales current health alone; the maximum comes from getMaxHealth. With 500 of 1000 and a
    // factor of 1.2 the ship has 600, still half if the maximum rises to 1200 by the same factor.
    setCurrentHealth(getCurrentHealth() * factor);
    for (SubSystem* subSystem : getSubSystems())
        subSystem->setCurrentHealth(subSystem->getCurrentHealth() * factor);
}

SubSystem* Ship::buildSubSystem(uint32_t subSystemId)
{
    SubSystem* built = m_hardPointManager.buildSubSystem(subSystemId);
    // Set even if nothing was built, which costs at most a needless refresh.
    shadersDirty = true;
    return built;
}

bool Ship::instantlyBuildSubSystem(uint32_t subSystemId)
{
    if (subSystemId == 0)
        return false;
    // A subsystem that is already there counts as success, and no second one is built. An ID of 0
    // is refused before the hardpoints are asked.
    if (m_hardPointManager.getNumberOfOccupiedHardPoints(subSystemId) != 0)
        return true;
    return m_buildQueue != nullptr && m_buildQueue->instantlyBuildSubSystem(subSystemId);
}

bool Ship::isSubSystemTypePresentOnShip(const std::string& typeName) const
{
    // The name is turned into the static ID first, since the hardpoints are searched by ID.
    return m_hardPointManager.isSubSystemTypePresent(Qv2Identify::GetEntStaticId(typeName));
}

void Ship::getListOfAllUpgrades(std::list<ResearchData*>& out) const
{
    if (m_playerOwner == nullptr)
        return;
    // Adds to the list without clearing it, so a caller that reuses one must empty it first.
    for (ResearchData* item : m_playerOwner->m_ResearchManager.getCompletedResearch()) {
        if (item->doWeUpgradeThisShip(this))
            out.push_back(item);
    }
}

void Ship::setSquadron(Squadron* squadron)
{
    // Only the pointer changes; neither the old nor the new squadron is told from here.
    if (squadron == m_pSquadron)
        return;
    m_pSquadron = squadron;
}

void Ship::increaseResources(const QV2_Fixed<10>& amount, int32_t kind)
{
    // The amount before the change is kept so that updateResourceEffect can tell whether the full
    // mark was crossed.
    const QV2_Fixed<10> before = m_resources;
    m_resources += amount;
    m_lastResourceTypeCollected = kind;
    updateResourceEffect(before);
}

void Ship::decreaseResources(const QV2_Fixed<10>& amount)
{
    // Unlike increaseResources this leaves the kind last collected as it was.
    const QV2_Fixed<10> before = m_resources;
    m_resources -= amount;
    updateResourceEffect(before);
}

void Ship::updateResourceEffect(const QV2_Fixed<10>& before)
{
    const auto* harvest = static_cast<const ResourceCommandStaticInfo*>(getCommandDataStatic(ShipStatic::CMD_Resource));
    if (harvest == nullptr)
        return;
    // The mark lies at 80 percent of the type's capacity, before any multiplier. With a capacity
    // of 100 it is 80: 80 whole units are not yet full, 81 are.
    const float threshold = 0.8f * static_cast<float>(harvest->m_capacity);
    const bool wasFull = static_cast<float>(before.Whole()) > threshold;
    const bool isFull = static_cast<float>(m_resources.Whole()) > threshold;
    // The visuals hear of a crossing only: going from 70 to 85 switches the effect on, and from 85
    // to 95 sends nothing.
    if (wasFull == isFull)
        return;
    SimHooks::visuals().shipEffect(this, SimHooks::ShipEffect_FullOfResources, isFull);
}

// stand-in: none
void Ship::setPlayerOwner(Player* owner)
{
    // The old owner is read before the base class replaces it; the race test and the build queue
    // both need it.
    Player* previous = m_playerOwner;
    // A ship whose retire command is marked as lost on a race change loses that ability here.
    // Going between players of one race keeps it.
    const auto* retire = static_cast<const RetireCommandStaticInfo*>(getCommandDataStatic(ShipStatic::CMD_Retire));
    if (owner != nullptr && previous != nullptr && owner->m_raceID != previous->m_raceID && retire != nullptr &&
        retire->m_lostOnRaceChange)
        m_abilityActive[ShipStatic::AB_Retire] = false;
    if (owner != nullptr)
        owner->m_ResearchManager.ApplyAllUpgradesToShip(this);
    // The interface forgets the ship: out of every hotkey group and the selection.
    for (int group = 1; group <= 10; ++group)
        setInGroup(group, false);
    setSelected(false);
    StandIn::record("Ship::setPlayerOwner: out of the interface's groups and selection", getID());
    EntWithMesh::setPlayerOwner(owner);
    // The subsystems have their own owner field and follow the ship's.
    for (SubSystem* subSystem : getSubSystems())
        subSystem->setPlayerOwner(owner);
    // The queue is given the previous owner, whom it could no longer learn from the ship at this
    // point, while the hold is given the new one.
    if (m_buildQueue != nullptr)
        m_buildQueue->changePlayerOwner(previous);
    if (m_shipHold != nullptr)
        m_shipHold->changePlayerOwner(owner);
    shadersDirty = true;
}

// ---- Multiplier getters ----

uint32_t Ship::stance() const { return m_pSquadron != nullptr ? m_pSquadron->getStance() : 0; }

float Ship::getMultiplier(MultiplierType type) const
{
    // The tactics factor depends on the squadron's stance and is 1 without a squadron. Research
    // 1.2, temporary 1.0 and tactics 0.9 multiply to 1.08.
    const float tactics =
        m_pSquadron != nullptr && getShipStatic() != nullptr ? getShipStatic()->getTacticsMultiplier(type, stance()) : 1.0f;
    return m_multiplierContainer.getResearchMultiplier(type) * m_multiplierContainer.getTemporaryMultiplier(type) *
           tactics;
}

float Ship::SG(int32_t kind) const
{
    // Asked about twenty times a tick by every ship, most of them in no strike group: answered
    // here, without the call, when the factor is 1 whatever the kind.
    if (m_pSquadron == nullptr || m_pSquadron->m_strikeGroup == nullptr)
        return 1.0f;
    return StrikeGroup::calcMultiplier(m_pSquadron, kind);
}

float Ship::getMaxHealth() const
{
    // Without static data the base is 1000, so the maximum does not become 0.
    return (m_static != nullptr ? m_static->maxhealth : 1000.0f) * getMultiplier(MAXHEALTH);
}

float Ship::getHealthRegenMultiplier() const { return getMultiplier(HEALTHREGENERATIONRATE); }

float Ship::getMaxShield(ShieldType kind) const
{
    const ShipStatic* type = getShipStatic();
    // Without type data the maximum is 0, so such a ship has no shields.
    return (type != nullptr ? type->shieldMax[kind] : 0.0f) * getMultiplier(MAXSHIELD);
}

float Ship::getWeaponAccuracy() const { return getMultiplier(WEAPONACCURACY) * SG(10); }

float Ship::getDamageAppliedMult() const { return getMultiplier(DAMAGEAPPLIED) * SG(14); }

float Ship::getBuildSpeedMultiplier() const { return getMultiplier(BUILDSPEED); }

// The flight figures' formulas, shared by the single getters and by getFlightFigures so that both
// give the same bits: each product is taken from left to right in the order written.
namespace {

// Floating-point products depend on their order in the last bits, so reordering the factors here
// or at a call can change results by a bit.
float TopSpeedOf(float base, float m1, float m2, float m3, float m4, float m5, float m6)
{
    return base * m1 * m2 * m3 * m4 * m5 * m6;
}

// The time factor scales the time and thus divides the rate: speed 300 over 2 seconds gives 150
// with a factor of 1 and 75 with a factor of 2.
float RateOf(float base, float time, float timeFactor, float m1, float m2, float m3, float m4, float m5)
{
    return base / (time * timeFactor) * m1 * m2 * m3 * m4 * m5;
}

// The same formula for the main engine, which has one factor fewer because the thruster and
// rotation multipliers do not apply to it.
float RateOf(float base, float time, float timeFactor, float m1, float m2, float m3, float m4)
{
    return base / (time * timeFactor) * m1 * m2 * m3 * m4;
}

}  // namespace

float Ship::getThrusterMaxSpeed() const
{
    const ShipStatic* type = getShipStatic();
    if (type == nullptr)
        return 0.0f;
    // A factor added to this getter or to one of its neighbours must go into getFlightFigures at
    // the same place, or the controller and the other callers would get different figures.
    return TopSpeedOf(type->thrusterMaxSpeed, getMultiplier(THRUSTER), getMultiplier(SPEED), getMultiplier(MAXSPEED),
                      getMultiplier(FLIGHTPERF), SG(16), SG(5));
}

float Ship::getMainEngineMaxSpeed() const
{
    const ShipStatic* type = getShipStatic();
    if (type == nullptr)
        return 0.0f;
    // The squadron's own factor applies to the main engine's top speed and to none of the other
    // flight figures. The pointer is passed on as it is, null included.
    return TopSpeedOf(type->mainEngineMaxSpeed, getMultiplier(SPEED), getMultiplier(MAXSPEED), SG(2),
                      getMultiplier(FLIGHTPERF), SG(16), Squadron::calcMultiplier(m_pSquadron, 2));
}

float Ship::getRotationMaxSpeed() const
{
    const ShipStatic* type = getShipStatic();
    if (type == nullptr)
        return 0.0f;
    return TopSpeedOf(type->rotationMaxSpeed, getMultiplier(ROTATION), getMultiplier(SPEED), getMultiplier(MAXSPEED),
                      getMultiplier(FLIGHTPERF), SG(16), SG(8));
}

float Ship::getThrusterAccel() const
{
    const ShipStatic* type = getShipStatic();
    if (type == nullptr)
        return 0.0f;
    // The rate is built on the type's raw top speed and not on getThrusterMaxSpeed, so MAXSPEED
    // raises the top speed without raising the acceleration.
    return RateOf(type->thrusterMaxSpeed, type->thrusterAccelTime, getMultiplier(THRUSTERACCEL), getMultiplier(THRUSTER),
                  getMultiplier(SPEED), getMultiplier(FLIGHTPERF), SG(16), SG(3));
}

float Ship::getMainEngineAccel() const
{
    const ShipStatic* type = getShipStatic();
    if (type == nullptr)
        return 0.0f;
    return RateOf(type->mainEngineMaxSpeed, type->mainEngineAccelTime, getMultiplier(ENGINEACCEL), getMultiplier(SPEED),
                  getMultiplier(FLIGHTPERF), SG(16), SG(0));
}

float Ship::getRotationAccel() const
{
    const ShipStatic* type = getShipStatic();
    if (type == nullptr)
        return 0.0f;
    return RateOf(type->rotationMaxSpeed, type->rotationAccelTime, getMultiplier(ROTATIONACCEL), getMultiplier(ROTATION),
                  getMultiplier(SPEED), getMultiplier(FLIGHTPERF), SG(16), SG(6));
}

float Ship::getThrusterBrake() const
{
    const ShipStatic* type = getShipStatic();
    if (type == nullptr)
        return 0.0f;
    // Braking has the same shape as acceleration, with its own time, its own time factor and its
    // own strike group kind.
    return RateOf(type->thrusterMaxSpeed, type->thrusterBrakeTime, getMultiplier(THRUSTERBRAKE), getMultiplier(THRUSTER),
                  getMultiplier(SPEED), getMultiplier(FLIGHTPERF), SG(16), SG(4));
}

float Ship::getMainEngineBrake() const
{
    const ShipStatic* type = getShipStatic();
    if (type == nullptr)
        return 0.0f;
    return RateOf(type->mainEngineMaxSpeed, type->mainEngineBrakeTime, getMultiplier(ENGINEBRAKE), getMultiplier(SPEED),
                  getMultiplier(FLIGHTPERF), SG(16), SG(1));
}

float Ship::getRotationBrake() const
{
    const ShipStatic* type = getShipStatic();
    if (type == nullptr)
        return 0.0f;
    return RateOf(type->rotationMaxSpeed, type->rotationBrakeTime, getMultiplier(ROTATIONBRAKE), getMultiplier(ROTATION),
                  getMultiplier(SPEED), getMultiplier(FLIGHTPERF), SG(16), SG(7));
}

ShipFlightFigures Ship::getFlightFigures() const
{
    ShipFlightFigures f;
    const ShipStatic* type = getShipStatic();
    // Without a type the figures are returned as the structure initialises them.
    if (type == nullptr)
        return f;
    // Every factor is a pure read of the ship's state: asked once, it answers as it would each time.
    // The squadron's stance and strike group are read once for all of them (each factor is the
    // product getMultiplier and SG give, in their order): the calls below could otherwise make
    // the compiler read them again for every factor.
    const Squadron* squadron = m_pSquadron;
    const bool tactics = squadron != nullptr;
    // Stance 0 without a squadron matches stance(); the column is not used then, because the
    // tactics factor is 1.
    const uint32_t column = tactics ? squadron->getStance() : 0;
    const MultiplierContainer& own = m_multiplierContainer;
    const auto factor = [&](MultiplierType kind) {
        return own.getResearchMultiplier(kind) * own.getTemporaryMultiplier(kind) *
               (tactics ? type->getTacticsMultiplier(kind, column) : 1.0f);
    };
    // The same test that SG makes, done once for all the kinds asked below.
    const bool grouped = squadron != nullptr && squadron->m_strikeGroup != nullptr;
    const auto sg = [&](int32_t kind) { return grouped ? StrikeGroup::calcMultiplier(squadron, kind) : 1.0f; };
    // Factors that occur in several figures are worked out once here. The calls below must pass
    // them in the order that the single getters use.
    const float thruster = factor(THRUSTER);
    const float speed = factor(SPEED);
    const float maxSpeed = factor(MAXSPEED);
    const float perf = factor(FLIGHTPERF);
    const float rotation = factor(ROTATION);
    const float thrusterAccel = factor(THRUSTERACCEL);
    const float engineAccel = factor(ENGINEACCEL);
    const float rotationAccel = factor(ROTATIONACCEL);
    const float thrusterBrake = factor(THRUSTERBRAKE);
    const float engineBrake = factor(ENGINEBRAKE);
    const float rotationBrake = factor(ROTATIONBRAKE);
    const float group = sg(16);
    const float style = Squadron::calcMultiplier(squadron, 2);
    // The strike group kinds asked in place occur in one figure each, unlike kind 16, which is
    // shared by them all.
    f.thrusterMaxSpeed = TopSpeedOf(type->thrusterMaxSpeed, thruster, speed, maxSpeed, perf, group, sg(5));
    f.mainEngineMaxSpeed = TopSpeedOf(type->mainEngineMaxSpeed, speed, maxSpeed, sg(2), perf, group, style);
    f.rotationMaxSpeed = TopSpeedOf(type->rotationMaxSpeed, rotation, speed, maxSpeed, perf, group, sg(8));
    f.thrusterAccel = RateOf(type->thrusterMaxSpeed, type->thrusterAccelTime, thrusterAccel, thruster, speed, perf,
                             group, sg(3));
    f.mainEngineAccel =
        RateOf(type->mainEngineMaxSpeed, type->mainEngineAccelTime, engineAccel, speed, perf, group, sg(0));
    f.rotationAccel = RateOf(type->rotationMaxSpeed, type->rotationAccelTime, rotationAccel, rotation, speed, perf,
                             group, sg(6));
    f.thrusterBrake = RateOf(type->thrusterMaxSpeed, type->thrusterBrakeTime, thrusterBrake, thruster, speed, perf,
                             group, sg(4));
    f.mainEngineBrake =
        RateOf(type->mainEngineMaxSpeed, type->mainEngineBrakeTime, engineBrake, speed, perf, group, sg(1));
    f.rotationBrake = RateOf(type->rotationMaxSpeed, type->rotationBrakeTime, rotationBrake, rotation, speed, perf,
                             group, sg(7));
    return f;
}

float Ship::getMaxSpeedWithFormation() const
{
    const ShipStatic* type = getShipStatic();
    if (type == nullptr)
        return 0.0f;
    // The main engine's formula with the formation multiplier in place of the squadron's own
    // factor.
    return type->mainEngineMaxSpeed * getMultiplier(SPEED) * getMultiplier(MAXSPEED) * SG(2) *
           getMultiplier(FLIGHTPERF) * SG(16) * ControllerTuning::formationVelocityMultiplier();
}

float Ship::getHyperspaceTransitTime() const
{
    // The cast relies on the command type: data found under CMD_Hyperspace must be of this class.
    // A ship without the command gets 0.
    const auto* data = static_cast<const HyperSpaceCommandStaticInfo*>(getCommandDataStatic(ShipStatic::CMD_Hyperspace));
    return data != nullptr ? data->m_transitTime * getMultiplier(HYPERSPACETIME) : 0.0f;
}

float Ship::getGateTransitTime() const
{
    const auto* data =
        static_cast<const HyperSpaceViaGateCommandStaticInfo*>(getCommandDataStatic(ShipStatic::CMD_HyperspaceViaGate));
    // Gate travel has its own base time but shares the HYPERSPACETIME multiplier with the ordinary
    // jump.
    return data != nullptr ? data->m_transitTime * getMultiplier(HYPERSPACETIME) : 0.0f;
}

float Ship::getHyperspaceRecoveryTime() const
{
    const auto* data = static_cast<const HyperSpaceCommandStaticInfo*>(getCommandDataStatic(ShipStatic::CMD_Hyperspace));
    return data != nullptr ? data->m_recoveryTime * getMultiplier(HYPERSPACERECOVERYTIME) : 0.0f;
}

float Ship::getHyperspaceCost(float distance) const
{
    const auto* data = static_cast<const HyperSpaceCommandStaticInfo*>(getCommandDataStatic(ShipStatic::CMD_Hyperspace));
    if (data == nullptr)
        return 0.0f;
    // Cost grows with distance: 1000 metres at 0.5 per metre, with both factors at 1, cost 500.
    const float cost = distance * ControllerTuning::hyperspaceCostPerMetre() * data->m_costFactor * getMultiplier(HYPERSPACECOST);
    const float capped = data->m_maxCost < cost ? data->m_maxCost : cost;
    // The minimum is applied last and so wins over the maximum. A cost of 500 with limits of 600
    // and 2000 becomes 600.
    return data->m_minCost > capped ? data->m_minCost : capped;
}

float Ship::getResourceCollectionRate() const
{
    const auto* data = static_cast<const ResourceCommandStaticInfo*>(getCommandDataStatic(ShipStatic::CMD_Resource));
    return data != nullptr ? data->m_collectionRate * getMultiplier(RESOURCECOLLECTIONRATE) : 0.0f;
}

int32_t Ship::getResourceCapacity() const
{
    const auto* data = static_cast<const ResourceCommandStaticInfo*>(getCommandDataStatic(ShipStatic::CMD_Resource));
    // The fraction is cut off and not rounded: a capacity of 125 with a multiplier of 1.1 gives
    // 137.
    return data != nullptr ? static_cast<int32_t>(static_cast<float>(data->m_capacity) * getMultiplier(RESOURCECAPACITY)) : 0;
}

float Ship::getResourceDropOffRate() const
{
    const ShipHoldStatic* hold = getShipStatic() != nullptr ? getShipStatic()->getShipHoldStatic() : nullptr;
    return hold != nullptr ? hold->m_dropOffRate * getMultiplier(RESOURCEDROPOFFRATE) : 0.0f;
}

float Ship::getRepairByWeaponRateForTarget(const Ent* target) const
{
    const auto* data = static_cast<const RepairByLatchingCommandStaticInfo*>(getCommandDataStatic(ShipStatic::CMD_Repair));
    // With no repair data or no usable target the rate is a neutral 1, not 0.
    if (data == nullptr || target == nullptr || target->getStatic() == nullptr)
        return 1.0f;
    return data->getRepairRateFor(target->getStatic()->GetDockFamilyIndex());
}

float Ship::getSensorPingCost() const { return ControllerTuning::sensorPingCost(); }

float Ship::getCloakDetectionLevel() const
{
    const ShipStatic* type = getShipStatic();
    return (type != nullptr ? type->detectionStrength : 0.0f) * getMultiplier(CLOAKDETECTION);
}

float Ship::getVisualRange() const
{
    const ShipStatic* type = getShipStatic();
    // A ship whose sensors are unusable gets 0.01 and not 0, and no multiplier is applied to it.
    // The two sensor ranges below do the same.
    if (!isAbilityAble(kAbilitySensors) || type == nullptr)
        return 0.01f;
    return type->visualRange * getMultiplier(VISUALRANGE);
}

float Ship::getPrimarySensorsRange() const
{
    const ShipStatic* type = getShipStatic();
    if (!isAbilityAble(kAbilitySensors) || type == nullptr)
        return 0.01f;
    return type->prmSensorRange * getMultiplier(PRIMARYSENSORSRANGE);
}

float Ship::getSecondarySensorsRange() const
{
    const ShipStatic* type = getShipStatic();
    if (!isAbilityAble(kAbilitySensors) || type == nullptr)
        return 0.01f;
    return type->secSensorRange * getMultiplier(SECONDARYSENSORSRANGE);
}

float Ship::getMaxSensorRange() const
{
    float primary = getPrimarySensorsRange();
    // A running ping can raise the primary range but not lower it. With primary 3000, ping 8000
    // and secondary 5000 the result is 8000.
    if (m_sensorPingManager != nullptr && m_sensorPingManager->isPinging() &&
        m_sensorPingManager->getPingRadius() > primary)
        primary = m_sensorPingManager->getPingRadius();
    const float secondary = getSecondarySensorsRange();
    return secondary > primary ? secondary : primary;
}

float Ship::getSensorDistortionMultiplier() const
{
    // Leaves out the tactics factor that getMultiplier would add, so the squadron's stance has no
    // influence here.
    return m_multiplierContainer.getResearchMultiplier(SENSORDISTORTION) *
           m_multiplierContainer.getTemporaryMultiplier(SENSORDISTORTION);
}

float Ship::getAttackPriorityMultiplier() const
{
    // The ship's own factor, which is saved with it, is multiplied by the one of its type.
    return m_attackPriorityMultiplier * (m_static != nullptr ? m_static->GetAttackPriorityMultiplier() : 1.0f);
}

float Ship::getCosAccelerationAngle() const
{
    // Without a type the result is 0, the cosine of a right angle; the two getters below fall back
    // to 1, the cosine of zero.
    return getShipStatic() != nullptr ? getShipStatic()->accelerationAngle : 0.0f;
}

float Ship::getCosMirrorAngle() const { return getShipStatic() != nullptr ? getShipStatic()->mirrorAngle : 1.0f; }

float Ship::getCosSpecialTurnAngle() const
{
    return getShipStatic() != nullptr ? getShipStatic()->secondaryTurnAngle : 1.0f;
}

// ---- Leaving the simulation ----

void Ship::RemoveAllSimData()
{
    // The custom code hears of the death first, while the weapons, subsystems and other managers
    // still exist. Its pointer is cleared below, so a second run does not call it again.
    if (m_customCodeManager != nullptr)
        m_customCodeManager->onDeath();
    cleanUpWeapons();
    m_hardPointManager.cleanUp();
    if (m_shipController != nullptr) {
        // The body must let go of the controller before it is deleted, or it would keep a pointer
        // to freed memory.
        if (m_rigidBody != nullptr)
            m_rigidBody->removeController(m_shipController);
        DeleteAndClear(m_shipController);
    }
    DeleteAndClear(m_buildQueue);
    DeleteAndClear(m_paradeFormation);
    DeleteAndClear(m_rallyPointParadeFormation);
    DeleteAndClear(m_shipHold);
    DeleteAndClear(m_captureManager);
    DeleteAndClear(m_salvageManager);
    DeleteAndClear(m_repairManager);
    DeleteAndClear(m_cloakManager);
    DeleteAndClear(m_defenseFieldManager);
    DeleteAndClear(m_hyperspaceInhibitorManager);
    DeleteAndClear(m_sensorPingManager);
    DeleteAndClear(m_salCapManager);
    DeleteAndClear(m_customCommandManager);
    DeleteAndClear(m_customCodeManager);
    // The field is not owned through a pointer and so is not deleted here; it is marked dead.
    if (auto* field = static_cast<MagneticField*>(m_magneticField.getEntPtr())) {
        setMadStateOn(MADSTATE_MagneticFieldDeActivate);
        if (GameEventSys* events = GameEventSys::Instance())
            events->PublishEvent(GameEvent_MagneticFieldStatusChange(m_playerOwner, 1, this));
        if (!field->isDead())
            field->makeDead(RD_None, 0, nullptr);
    }
    // Clearing the reference keeps a second run, from the destructor, from publishing the event
    // again.
    m_magneticField = EntID();
    // Told on each run, so a ship that is removed and later destroyed is reported twice to both
    // hooks.
    SimHooks::sound().shipRemoved(this);
    SimHooks::visuals().shipRemoved(this);
    if (m_pSquadron != nullptr) {
        Squadron* squadron = m_pSquadron;
        // The pointer is cleared before the squadron is called, so whatever the squadron does in
        // there finds a ship that no longer belongs to it.
        m_pSquadron = nullptr;
        squadron->removeInternals();
    }
}

void Ship::RemoveFromSimulation()
{
    // Damage still due from the death is applied while the ship has its managers and weapons;
    // after the next line they are gone.
    applyPendingDeathDamage();
    RemoveAllSimData();
    EntWithMesh::RemoveFromSimulation();
}

// ---- Saving ----

bool Ship::save(SaveGameData* data, SaveType type)
{
    // The parts are written in a fixed order that restore follows: the table's rows, the tag with
    // its word, then the base class.
    if (!SaveTable::save<ShipSaveAccess::rows>(data, "Ship", this, type))
        return false;
    SaveStream* s = data->getStream();
    // Written byte by byte, so the tag reads EXTD whatever the machine's byte order.
    for (char c : {'E', 'X', 'T', 'D'})
        s->Write(static_cast<uint8_t>(c));
    s->Write(static_cast<uint32_t>(0));
    return EntWithMesh::save(data, type);
}

bool Ship::restore(SaveGameData* data)
{
    if (!data->readChunks("Ship", this, ShipSaveAccess::rows))
        return false;
    // The restored temporary abilities may be anything: the next reset clears them.
    m_tempAbilitiesSet = true;
    SaveStream* s = data->getStream();
    // The tag and the value after it are optional: older saves end the chunk's part here.
    // (In a hex-text save the tag is eight hex digits, possibly after a line break.)
    const bool hex = s->writeMode() == SSWM_HexText;
    // Sixteen characters are enough for the longest case in hex text: up to eight blanks or line
    // breaks, then the tag's eight digits.
    char ahead[16] = {};
    s->Peek(ahead, 16);
    size_t at = 0;
    while (hex && at < 8 && (ahead[at] == '\n' || ahead[at] == '\r' || ahead[at] == ' ' || ahead[at] == '\t'))
        ++at;
    // E, X, T and D are 45, 58, 54 and 44 in hex. If the tag is missing nothing has been consumed,
    // since Peek leaves the position alone, and the base class reads on from here.
    if (std::memcmp(ahead + at, hex ? "45585444" : "EXTD", hex ? 8 : 4) == 0) {
        uint8_t byte = 0;
        // The tag is read back in the same units in which save wrote it, so the stream handles its
        // own text or binary form.
        for (int i = 0; i < 4; ++i)
            s->Read(byte);
        uint32_t unused = 0;
        s->Read(unused);
    }
    return EntWithMesh::restore(data);
}

void Ship::postRestore(SaveGameData* data)
{
    // The base class goes first, so that its references are settled before the ship's own parts
    // use them.
    EntWithMesh::postRestore(data);
    Weapon::rebindRestored(m_weapons, [this] { setupWeapons(); });
    // The hardpoints are part of the ship's chunk: they take their statics (and their subsystems
    // their hardpoints) again here.
    m_hardPointManager.postRestore(data);
    // The body restores its controllers by reference; one restored without it is attached again.
    if (m_shipController != nullptr && m_rigidBody != nullptr && !m_shipController->isControllingRigidBody())
        m_rigidBody->addController(m_shipController);
    // A ship a cinematic made flies without its controller until the cinematic hands it back, which
    // clears its cinematic mark at the same time: the saved mark gives the controller its leave to
    // run (the save's bytes are those of every other ship).
    if (m_shipController != nullptr)
        m_shipController->m_shipLetsRun = (getDeterministicFlags() & DF_NIS) == 0;
    // The managers saved with the ship come back by reference (the build queue, the sensor ping) or
    // inside its records (the latch-point abilities, which take their ship and points again). The others carry no saved state
    // of their own yet, so a restored ship gets them afresh.
    if (m_repairManager != nullptr)
        m_repairManager->rebind(this);
    // A manager that was loaded from its records does not know its ship until this call.
    if (m_captureManager != nullptr)
        m_captureManager->rebind(this);
    if (m_salvageManager != nullptr)
        m_salvageManager->rebind(this);
    if (m_salCapManager != nullptr)
        m_salCapManager->rebind(this);
    // Fills the gaps only: managers that came back with the save are kept. The hyperspace
    // inhibitor, saved as an empty reference, is made and registered here.
    createManagers();
    createLateManagers(false);
    shadersDirty = true;
}

// stand-in: none
void Ship::postPostRestore()
{
    StandIn::record("Ship::postPostRestore", getID());
    // Runs in a later pass than postRestore, after the hardpoints have taken their statics again.
    m_hardPointManager.postPostRestoreCleanup();
}
