// A ship: every flying unit of a player (fighters to capital ships and platforms, and missiles and
// mines built from ship definitions).
//
// Ownership: the universe owns the ship through its lists. The ship owns its flight controller,
// its managers (build queue, hold, capture, repair, cloak, defense field, hyperspace inhibitor,
// sensor ping, salvage, salvage-capture, custom command and custom code), its parade formations,
// its hardpoint manager and its multiplier container; it refers to its squadron and formation
// without owning them (they drive its update). Every manager pointer is null or owned and is
// deleted by RemoveAllSimData, which runs again harmlessly from the destructor.
//
// Every performance figure (speeds, accelerations, ranges, maximum health) is computed on demand
// from the type's value and the ship's multipliers; nothing of it is cached. Game thread only.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/ModifierTargetCache.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Mathlib/QV2_Fixed.h"

#include "Source/Engine/Command.h"

class BuildQueue;
struct namedData;
class BaseCommandStaticInfo;
enum class OrderType : uint8_t;
class SoundEntityHandle;
class Camera;
class CaptureManager;
class CloakManager;
class CustomCodeManager;
class CustomCommandManager;
class DefenseFieldManager;
class DynamicPoint;
class Formation;
class HardPoint;
class HyperspaceInhibitorManager;
class LatchPointManager;
class ResearchData;
class ParadeFormation;
class RepairManager;
class SalCapManager;
class SalvageManager;
class SensorPingManager;
class ShipController;
class ShipHold;
class ShipStatic;
class ShipVis;
class Squadron;
class SubSystem;
class AnimatorGun;
class Weapon;
class WeaponFire;
struct WeaponTargetInfo;

// A ship's nine flight figures, as its getters give them (see Ship::getFlightFigures).
struct ShipFlightFigures {
    float thrusterMaxSpeed = 0.0f;
    float mainEngineMaxSpeed = 0.0f;
    float rotationMaxSpeed = 0.0f;
    float thrusterAccel = 0.0f;
    float mainEngineAccel = 0.0f;
    float rotationAccel = 0.0f;
    float thrusterBrake = 0.0f;
    float mainEngineBrake = 0.0f;
    float rotationBrake = 0.0f;
};

class Ship : public EntWithMesh {
public:
    enum PointToBehaviour : int32_t { PTB_None = 0, PTB_PointToTarget = 1, PTB_GoalOrientation = 2 };
    enum ShieldType : int32_t { Bullet = 0, EMP = 1 };

    static constexpr float ATTACKING_ME_LIST_STALE_TIME = 10.0f;

    Ship(const char* typeName, Player* owner);
    // The restore construction: the empty members and the defaults; restore and postRestore fill
    // the rest.
    explicit Ship(SaveGameData* data);
    ~Ship() override;

    // Saving.
    bool save(SaveGameData* data, SaveType type) override;
    uint32_t saveSpan() const override { return sizeof(*this); }
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "Ship"; }
    bool isDeterministic() const override { return true; }
    void postPostRestore();

    // The per-tick update: false once a dead ship is to leave the world.
    bool update(float dt) override;
    void clearCloaking() override;
    // Entering hyperspace makes this ship its hold's rally object.
    void setInHyperspace(bool inHyperspace) override;
    void setSleepingFlag(bool sleeping) override;
    void setCollisions(bool on) override;
    bool isMoving() const override;
    bool isRotating() const override;
    void RemoveFromSimulation() override;
    float getMaxHealth() const override;
    float getHealthRegenMultiplier() const override;
    float getAttackPriorityMultiplier() const override;
    // Drawing (ShipRender.cpp, the view's): draw pass only, nothing of it feeds the simulation.
    // Must never be called: a ship draws through its visual. The mesh object's and the object's
    // render forms stay callable.
    using EntWithMesh::render;
    void render(const Camera* camera);
    // Whether the world renderer draws the ship's mesh this frame: a ship too far for its mesh
    // gets its dot in the overlay colour of its owner instead (false); a drawn one gets the view's
    // alpha, and, while highlighting is on and it is far, its highlight as an additive colour,
    // with its fitted subsystems.
    bool renderThisFrame();
    // Fills the mesh's frame record and draws the ship and its subsystems; `shadowPass` is the
    // shadow mode of ShadowSetup. A ship whose alpha is 0 or less is not clipped, shadowed or
    // drawn.
    void renderUpdateWS(float dt, MeshRenderProxy& proxy, int shadowPass);
    // The clip plane and fade of the frame: the holding salvage-capture ship's, the hyperspace
    // window's or the dock path's; (0, 0, 0, 10000) and -1 when nothing cuts the ship.
    void renderUpdateWS_Clipping();
    // Full power, or while hyperspacing the squadron's progress p: entering 5p below 0.2, leaving
    // 5(p - 0.8) above 0.8, else 0; the subsystems' lights get the same.
    void renderUpdateWS_Navlights(bool hyperspacing);
    // The box the hyperspace window wraps round: the ship's box (scaled by (dscl + 1) / 2) about
    // its centre, grown by the held salvage-capture ship's box, in this ship's axes.
    void calculateHyperspaceBounds(vector3& min, vector3& max) const;
    // Sends a changed engine glow to the mesh's shaders, then refreshes them.
    void adjustShader();
    // The ship holding this one as its salvage-capture prize, or null.
    Ship* getHoldingSalCapShip() const;

    // The ship's visual, when it has one.
    ShipVis* getShipVis() const;

    // Sounds (ShipSound.cpp, the view's, which the sound hooks run). Slots 0, 2 and 4 are the
    // engine sounds, 1, 3 and 5 the ambient loops, each placed at its marker of the model.
    // The visual readies itself and the type's sound markers are resolved again.
    void entVisInit();
#include "Source/Engine/Ship_sounds.inl"
    // Fetches into the caches the parts of the ship that its tick reads (its body, controller,
    // managers, proxies and visibility). Changes nothing.
    void warmForUpdate() const;

    // Health, shields and death (ShipHealth.cpp).
    void onHealthChange(float change) override;
    void doDeathEffects(const char* effectName) override;
    void makeDead(ReasonDied reason, uint32_t killerPlayer, const char* effectName) override;
    float getEntDieTime(const char* effectName) const override;
    void spawnDebris() override;
    void spawnSkeleton() override;
    float getShield(ShieldType type) const { return m_shields[type]; }
    void setShield(ShieldType type, float value) { m_shields[type] = value; }
    // True while that shield's damage timer runs (it was hit recently).
    bool getRecentDamageToShield(ShieldType type) const { return m_shieldDamageTimers[type] > 0.0f; }
    float getShieldDamageTimer(ShieldType type) const { return m_shieldDamageTimers[type]; }
    void takeDamageToShield(ShieldType type, float amount);
    void enforceShieldBounds(ShieldType type);
    void regenerateShields(float dt);
    // Once a tick: on the ship's assessment ticks, the damage taken since the last one raises a
    // combat event.
    void updateDamageAssesment();
    // The damage assessment's period in ticks (at least 1).
    static int32_t damageAssessmentPeriod();
    float getRecentHealthChanges() const { return m_recentHealthChanges; }
    void kamikaze(Ent* target);
    void evadeExplosion(Ent* source, float radius);
    void takeDamageFromGateAbort();
    void retire();
    void setTakingDamage(bool on) { setLocalFlag(LF_TakingDamage, on); }
    bool isTakingDamage() const { return isLocalFlagSet(LF_TakingDamage); }
    bool isDoingSpecialDeath() const { return m_doingSpecialDeath; }
    void setScuttleRadiusDamage(bool on) { m_doScuttleRadiusDamage = on; }
    bool getScuttleRadiusDamage() const { return m_doScuttleRadiusDamage; }
    float getDeathRadiusDamage() const { return m_doDeathRadiusDamage; }
    void setEventID(int32_t id) { m_eventID = id; }
    int32_t getEventID() const { return m_eventID; }

    // Commands, collisions and avoidance (ShipHealth.cpp).
    Command* getActiveCommand() const;
    // The squadron's active command when it is of that kind, else its inactive one when that is,
    // else null.
    Command* tryToGetCommand(CommandType kind) const;
    bool shouldNotCollideWithEnt(Ent* other) const override;
    bool shouldNotAvoidEnt(Ent* other) const override;
    bool needsToAvoid(Ent* other);
    float getDisabledSteeringTime() const { return m_disabledSteeringTime; }
    void setDisabledSteeringTime(float seconds) { m_disabledSteeringTime = seconds; }
    bool isFrozen() const { return m_frozen; }
    void setFrozen(bool frozen) { m_frozen = frozen; }

    // The hooks of the tick's abilities, multipliers and weapons steps.
    void removeTemporaryAbilities();
    void applyMultipliersAndAbilities();
    void weaponUpdate(float dt);

    // Weapons: the hull's first, then, hardpoint by hardpoint, those of the subsystem fitted to
    // each weapon hardpoint.
    const std::vector<Weapon*>& getWeapons() const { return m_weapons; }
    Weapon* getWeaponWithID(int32_t index) const;
    Weapon* getWeaponWithName(const char* name) const;
    Weapon* getSpecialAttackWeapon() const;
    int32_t getSpecialAttackIndex() const;
    int32_t getWeaponActivation() const;
    int32_t getNumberOfWeaponsWithActivation(int32_t activation) const;
    float getMaxActiveWeaponRange(bool healingOnly) const;
    float getMinActiveWeaponRange(bool healingOnly) const;
    float getPerSecondDamageRating() const;
    void fireWeaponsAtTarget(const WeaponTargetInfo& info, const Selection& selection);
    void fireHealingWeaponsAtTarget(const WeaponTargetInfo& info, const Selection& selection);
    void fireDroppables(const vector3& position, std::list<Ent*>& created);
    void flushWeaponTargets();
    void setEnableDisableWeapon(const char* name, bool enable);
    // The fitted subsystems of the weapon hardpoints, in hardpoint order.
    std::vector<SubSystem*> getWeaponSubSystems() const;

    // Attackers.
    void addAttacker(Ship* attacker);
    void purgeFriendliesFromAttackingList();
    void clearAttackingMeList();
    bool isBeingAttacked() const { return !m_shipsAttacking.empty(); }
    const Selection& getShipsAttacking() const { return m_shipsAttacking; }
    float getShipsAttackingUpdateTime() const { return m_shipsAttackingUpdateTime; }
    // This ship fires at that player: it counts as attacking the player (and as in battle) for the
    // battle time-out.
    void attackingPlayer(uint32_t playerIndex);
    bool blockedLineOfFire() const;
    void registerBlockedLineOfFire() { ++m_numberOfBlockedShots; }
    void registerClearLineOfFire() { m_numberOfBlockedShots = 0; }
    void shipDidDamage(float amount) { m_damageDone += amount; }
    float getDamageDone() const { return m_damageDone; }
    bool weaponsFiredLastTurn() const { return m_weaponsFiredLastTurn; }

    // Grants (enable) or denies the ability for this tick (modifier effects).
    void modifierAbility(int32_t ability, bool enable);

    // Flight-controller coupling.
    void setupShipController();
    void initialUpdateController();
    void updateController();
    ShipController* getShipController() const { return m_shipController; }
    void enableControllerSteering(bool enable);
    void setPointToBehaviour(int32_t behaviour);
    void setPointToTarget(const DynamicPoint& target, float angle);
    void flyShipToDynamicPosition(const DynamicPoint& point, float speed);
    void setEnforceMaximumAngles(bool enforce);
    void avoid(Ent* obstacle);
    float getMainEngineUsage() const;
    virtual float getHorizontalRotationalThrusterUsage() const;
    virtual float getVerticalRotationalThrusterUsage() const;
    float calcManeuverMult() const;

    // Squadron and formation.
    Squadron* getSquadron() const { return m_pSquadron; }
    void setSquadron(Squadron* squadron);
    Formation* getFormation() const { return m_pFormation; }
    void setFormation(Formation* formation) { m_pFormation = formation; }
    // The squadron's batch token; -1 without squadron.
    int32_t getBatchToken() const;
    // The squadron's ship type id; -1 without squadron.
    uint32_t getShipTypeId() const;
    // The objects within the type's retaliation range of the ship that pass the filter (0x1 own,
    // 0x2 allied, 0x4 enemy in the owner's sight): ships, and missiles too (so mines are found)
    // when the ship can lay mines; `out` is emptied first. True when it found any.
    bool getShipsInRetaliationRange(Selection& out, uint32_t filter) const;
    // The squadron's hyperspace progress is complete.
    bool inHyperspace() const;
    // The ship's visual still shows a hyperspace window, or its hyperspace effects are playing (the
    // view's answer, ShipRender.cpp).
    bool isVisHyperspacing() const;
    // False when dead or without squadron, else the squadron's answer.
    bool allowPassiveActions() const;
    bool canJoinStrikeGroup() const;
    // Out of a carrier: the Launched animation state, and a strike-group member regroups with its
    // batch (or into the group's default formation group).
    void handleLaunch();

    // Timed states.
    void setSensorsHidden();
    void setInRadiation();
    void setInChargedDustCloud();
    bool isSensorsHidden() const { return m_sensorsHiddenTime > 0.0f; }
    bool isInChargedDustCloud() const { return m_inChargedDustCloudTime > 0.0f; }
    bool isAttacking() const { return m_battleTime > 0.0f; }
    void setBattleTime(float seconds) { m_battleTime = seconds; }
    // This ship counts as attacking that player for `seconds`.
    void setFiredAtPlayer(uint32_t player, float seconds);
    bool isAttackingPlayer(uint32_t player) const;
    // Whether the ship does something cloaking cannot go with (a salvage capture under way).
    bool doingCloakIncompatibleAction() const;
    // True also raises the visual's update flag.
    void setFOWVisible(bool visible);
    bool isFOWVisible() const { return m_fowVisible; }
    void setDisabledTime(float seconds) { m_disabledTime = seconds; }
    // How many of the type's hardpoints the build panel shows as restricted: the type's count until
    // a mission changes it. Presentation only; the hardpoints' shader values follow it.
    int32_t getNbRestrictedHardpoints() const { return m_nbRestrictedHardpoints; }
    // The hot-key group the interface shows for the ship (0 none): the group it last joined or
    // was recalled with. Display state of this machine; full saves keep it, the digest never.
    int32_t getDisplayedHotkeyGroup() const { return m_displayedHotkeyGroup; }
    void setDisplayedHotkeyGroup(int32_t group) { m_displayedHotkeyGroup = group; }
    void setNbRestrictedHardpoints(int32_t count)
    {
        m_nbRestrictedHardpoints = count;
        markShadersDirty();
    }
    float getDisabledTime() const { return m_disabledTime; }
    // The mesh animation states of the ship (none without a state record): the cloak and the
    // defense field are on while theirs is set.
    bool madState(int32_t state) const;
    void setMadStateOn(int32_t state);
    CloakManager* getCloakManager() const { return m_cloakManager; }
    // The latch points others hold while salvaging or capturing this ship: the salvage-capture
    // manager's, else the capture manager's; null without either.
    LatchPointManager* getLatchPointManager() const;
    SensorPingManager* getSensorPingManager() const { return m_sensorPingManager; }
    BuildQueue* getBuildQueue() const { return m_buildQueue; }
    ShipHold* getShipHold() const { return m_shipHold; }
    DefenseFieldManager* getDefenseFieldManager() const { return m_defenseFieldManager; }
    HyperspaceInhibitorManager* getHyperspaceInhibitorManager() const { return m_hyperspaceInhibitorManager; }
    CaptureManager* getCaptureManager() const { return m_captureManager; }
    RepairManager* getRepairManager() const { return m_repairManager; }
    SalvageManager* getSalvageManager() const { return m_salvageManager; }
    SalCapManager* getSalCapManager() const { return m_salCapManager; }
    CustomCodeManager* getCustomCodeManager() const { return m_customCodeManager; }
    CustomCommandManager* getCustomCommandManager() const { return m_customCommandManager; }
    ParadeFormation* getParadeFormation() const { return m_paradeFormation; }
    ParadeFormation* getRallyPointParadeFormation() const { return m_rallyPointParadeFormation; }
    const EntID& getMagneticField() const { return m_magneticField; }
    // The type's command record of that kind, or null.
    const BaseCommandStaticInfo* getCommandDataStatic(int32_t commandType) const;

    // Salvage capture: the ship this ship holds, and the one it is capturing (null clears).
    void setHeldSalCapShip(Ship* ship);
    void setShipBeingSalCap(Ship* ship);
    const EntID& getHeldSalCapShip() const { return m_heldSalCapShip; }
    const EntID& getShipBeingSalCap() const { return m_shipBeingSalCap; }
    bool isShipBeingCaptured() const;
    // This ship (a salvage-capture craft) is registered with the salvage-capture ability of the
    // other ship, or holds it.
    bool isShipInvolvedInSameSalCap(const Ship* other) const;

    // The rigid body tumbles with that angular velocity, its angular damping off, until cleared.
    void tumbleForever(const vector3& angularVelocity);
    void clearTumbleForever();

    // Research upgrades: the hull's health (and every fitted subsystem's) times the factor; the
    // completed research items of the owner that upgrade this ship, in the owner's list order.
    void upgradeHealth(float factor);
    void getListOfAllUpgrades(std::list<ResearchData*>& out) const;

    // Multiplier getters (type value × the multipliers involved, in the order of their terms).
    float getMultiplier(MultiplierType type) const;
    MultiplierContainer& getMultiplierContainer() { return m_multiplierContainer; }
    const MultiplierContainer& getMultiplierContainer() const { return m_multiplierContainer; }
    float getMaxShield(ShieldType type) const;
    float getWeaponAccuracy() const;
    float getDamageAppliedMult() const;
    float getBuildSpeedMultiplier() const;
    float getThrusterMaxSpeed() const;
    float getMainEngineMaxSpeed() const;
    float getRotationMaxSpeed() const;
    float getThrusterAccel() const;
    float getMainEngineAccel() const;
    float getRotationAccel() const;
    float getThrusterBrake() const;
    float getMainEngineBrake() const;
    float getRotationBrake() const;
    // The nine figures above at once, each factor asked once: the same values, bit for bit, as
    // the nine getters called one after the other with nothing changed in between.
    ShipFlightFigures getFlightFigures() const;
    float getMaxSpeedWithFormation() const;
    float getHyperspaceTransitTime() const;
    float getGateTransitTime() const;
    float getHyperspaceRecoveryTime() const;
    // The cost of a jump over that distance, between the type's minimum and maximum.
    float getHyperspaceCost(float distance) const;
    float getResourceCollectionRate() const;
    int32_t getResourceCapacity() const;
    float getResourceDropOffRate() const;
    // The repair rate this ship's weapons give the target (by its dock family); 1 without data.
    float getRepairByWeaponRateForTarget(const Ent* target) const;
    float getSensorPingCost() const;
    float getCloakDetectionLevel() const;
    float getVisualRange() const;
    float getPrimarySensorsRange() const;
    float getSecondarySensorsRange() const;
    float getMaxSensorRange() const;
    // The two factors of SENSORDISTORTION multiplied (how far sensors see this ship).
    float getSensorDistortionMultiplier() const;
    float getCosAccelerationAngle() const;
    float getCosMirrorAngle() const;
    float getCosSpecialTurnAngle() const;
    const ShipStatic* getShipStatic() const;

    // Abilities.
    bool isAbilityAble(int32_t ability) const;
    // Able, and the type has what the ability needs.
    bool isCurrentlyAble(int32_t ability) const;
    // The squadron's active command is the ability at work.
    bool isCurrentAbility(int32_t ability) const;
    bool canExecuteOrder(OrderType order) const;
    // The command panel's records of this ship, in panel order; the number added.
    int UpdateShipInfoRecords(ShipUIInfoList* list) override;
    void setAbilityActive(int32_t ability, bool active);

    // Resources carried.
    void increaseResources(const QV2_Fixed<10>& amount, int32_t kind);
    void decreaseResources(const QV2_Fixed<10>& amount);
    const QV2_Fixed<10>& getResources() const { return m_resources; }

    void setPlayerOwner(Player* owner);
    // What the squadron's speed settings store for the flight: a total the squadron adds to and the
    // maximum-speed factor.
    float m_speedMultiplierTotal = 1.0f;
    float m_maxSpeedMultiplier = 1.0f;
    // The carrier path a latched ship sits at the end of.
    void setLatchPathID(uint8_t id) { m_latchPathID = id; }
    // Docks with other races' carriers whatever its type says.
    bool getOverrideDock() const { return m_overrideDock; }
    // Mission scripts let the player dock the ship from the interface whatever its type says.
    void setOverrideDock(bool on) { m_overrideDock = on; }
    uint8_t getLatchPathID() const { return m_latchPathID; }

    // Hardpoints and subsystems, answered by the hardpoint manager. A subsystem type is its
    // name-hash id; a generic type (the subsystems' type string) its name-hash id too.
    std::vector<SubSystem*> getSubSystems() const { return m_hardPointManager.getSubSystems(); }
    // Empties `out`, then the fitted subsystems in hardpoint order.
    void getSubSystems(std::vector<SubSystem*>& out) const { m_hardPointManager.getSubSystems(out); }
    // Appends the free hardpoints in order.
    void getFreeHardpoints(std::vector<HardPoint*>& out) const { m_hardPointManager.getFreeHardpoints(out); }
    // The subsystem of the first hardpoint of that name (any case), or null.
    SubSystem* getSubSystem(const char* hardPointName) const { return m_hardPointManager.getSubSystem(hardPointName); }
    // Some free hardpoint takes a subsystem of that type (its name-hash id).
    bool availableSpaceForSubSystem(uint32_t subSystemId) const { return m_hardPointManager.availableSpaceForSubSystem(subSystemId); }
    // Fits a new subsystem of the type on the first free hardpoint that takes it (the mesh's
    // shaders are sent again); null when none does.
    SubSystem* buildSubSystem(uint32_t subSystemId);
    // At once and unpaid: false for id 0; true when a subsystem of the type is fitted already;
    // otherwise the build queue's answer (false without one).
    bool instantlyBuildSubSystem(uint32_t subSystemId);
    bool canRetrofitSubSystem(uint32_t subSystemId) const { return m_hardPointManager.canRetrofitSubSystem(subSystemId); }
    // A subsystem of the generic type is fitted; by name (any case) or by id.
    bool isSubSystemTypePresentOnShip(const std::string& typeName) const;
    bool isSubSystemTypePresentOnShip(uint32_t typeStringId) const { return m_hardPointManager.isSubSystemTypePresent(typeStringId); }
    // Hardpoints that take the type, fitted or free.
    uint32_t NumberOfSpacesCompatibleWithSubSystem(uint32_t subSystemId) const { return m_hardPointManager.getNumberOfHardPoints(subSystemId); }
    // Hardpoints holding a subsystem of the generic type.
    uint32_t getNumberOfSubSystemsFitted(uint32_t typeStringId) const
    {
        return m_hardPointManager.getNumberOfOccupiedHardPointsByGenericType(typeStringId);
    }
    // Hardpoints holding a subsystem of exactly the type.
    uint32_t getNumberOfSubSystems(uint32_t subSystemId) const { return m_hardPointManager.getNumberOfOccupiedHardPoints(subSystemId); }
    uint32_t getNumberOfFamilyHardpoints(int32_t family) const { return m_hardPointManager.getNumberOfFamilyHardpoints(family); }
    uint32_t getNumberOfFreeFamilyHardpoints(int32_t family) const { return m_hardPointManager.getNumberOfFreeFamilyHardpoints(family); }
    HardPointManager& getHardPointManager() { return m_hardPointManager; }
    const HardPointManager& getHardPointManager() const { return m_hardPointManager; }

    // Class-wide: whether a destroyed ship's cost goes back to its player (the game sets it after a
    // level has loaded).
    static void setRecoverCostOnDestroy(bool recover) { s_recoverCostOnDestroy = recover; }
    static bool getRecoverCostOnDestroy() { return s_recoverCostOnDestroy; }

protected:
    void defaultSettings();
    void createManagers();
    void createLateManagers(bool newShip);
    void updateTimers(float dt);
    void updateIdleHarvester(float dt);
    void updateShipControllerState();
    void updateManagers(float dt);
    void updateMagneticField(float dt);
    void setupWeapons();
    void cleanUpWeapons();
    // The emitter of the slot moves with the ship (its marker, velocity and heading).
    void placeEmitter(int slot, const SoundEntityHandle& handle, bool withPosition) const;
    // Starts the slot's sound at its marker with the ship's velocity and heading.
    void startSound(int slot);
    // The full-of-resources effect follows the whole units carried against 0.8 × the capacity.
    void updateResourceEffect(const QV2_Fixed<10>& before);
    void RemoveAllSimData();
    // The falloff damage of the explosion (or scuttle) that killed the ship, when it leaves.
    void applyPendingDeathDamage();
    bool hasDespawnCommand() const;
    // The squadron's stance, 0 without squadron.
    uint32_t stance() const;
    // The strike-group factor of a kind.
    float SG(int32_t kind) const;

private:
    friend struct ShipSaveAccess;
    // The latch-point abilities and the salvage-capture command mark abilities unavailable for the
    // tick, override docking and mark a captured ship inactive.
    friend class CaptureManager;
    friend class SalCapManager;
    friend class SalCapCommand;
    static bool s_recoverCostOnDestroy;

    // Read or written by the tick's passes over every ship, kept together after the base classes
    // so that each pass touches few cache lines of each ship; a ship is aligned to a cache line
    // and each group below starts one. The rest further down is read on events.
    //
    // The temporary abilities' reset and the multipliers' pass: one line.
    alignas(64) bool m_tempAbilitiesSet = false;  // some temporary ability granted or denied since the last reset
    bool m_frozen = false;
    bool m_fowVisible = false;
    bool m_doingSpecialDeath = false;
    float m_disabledTime = 0.0f;
    float m_disabledSteeringTime = 0.0f;
    CaptureManager* m_captureManager = nullptr;
    RepairManager* m_repairManager = nullptr;
    HyperspaceInhibitorManager* m_hyperspaceInhibitorManager = nullptr;
    DefenseFieldManager* m_defenseFieldManager = nullptr;
    SalCapManager* m_salCapManager = nullptr;
    ShipController* m_shipController = nullptr;
    // The weapons' pass: a ship with nothing to fire reads the flag and the two lists, in one line.
    alignas(64) bool m_weaponsFiredLastTurn = false;
    std::vector<Weapon*> m_weapons;
    HardPointManager m_hardPointManager;
    // The update.
    Squadron* m_pSquadron = nullptr;
    Formation* m_pFormation = nullptr;
    BuildQueue* m_buildQueue = nullptr;
    ShipHold* m_shipHold = nullptr;
    SalvageManager* m_salvageManager = nullptr;
    CloakManager* m_cloakManager = nullptr;
    SensorPingManager* m_sensorPingManager = nullptr;
    CustomCommandManager* m_customCommandManager = nullptr;
    CustomCodeManager* m_customCodeManager = nullptr;
    float m_battleTime = 0.0f;
    float m_sensorsHiddenTime = 0.0f;
    float m_radiationTime = 0.0f;
    float m_inChargedDustCloudTime = 0.0f;
    float m_shipsAttackingUpdateTime = 0.0f;
    float m_resourceIdleTime = 0.0f;
    float m_recentHealthChanges = 0.0f;
    float m_damageDone = 0.0f;
    float m_shields[2] = {0.0f, 0.0f};
    float m_shieldDamageTimers[2] = {0.0f, 0.0f};
    std::vector<float> m_firedAtPlayerTime;
    bool m_abilityActive[33];
    bool m_tempAbilityActive[33];
    bool m_tempAbilityDisabled[33];
    // Its first two lines hold the flight and shield factors (see MultiplierContainer).
    alignas(64) MultiplierContainer m_multiplierContainer;

    ModifierTargetCache m_modifierTargets;
    int32_t m_nbRestrictedHardpoints = 0;
    std::vector<std::unique_ptr<AnimatorGun>> m_gunAnimators;
    int32_t m_displayedHotkeyGroup = 0;
    Selection m_shipsAttacking;
    EntID m_heldSalCapShip;
    EntID m_shipBeingSalCap;
    uint8_t m_latchPathID = 0;
    int32_t m_lastResourceTypeCollected = 0;
    QV2_Fixed<10> m_resources;
    ParadeFormation* m_paradeFormation = nullptr;
    ParadeFormation* m_rallyPointParadeFormation = nullptr;
    EntID m_defenseShield;
    EntID m_magneticField;
    int32_t m_numberOfBlockedShots = 0;
    int32_t m_eventID = -1;
    float m_attackPriorityMultiplier = 1.0f;
    bool m_overrideDock = false;
    bool m_inactiveWhenCaptured = false;
    float m_engineGlowCache = -1.0f;
    bool m_doScuttleRadiusDamage = false;
    float m_doDeathRadiusDamage = -1.0f;
};

// The ship's shader value "ENT_engine" (the engine glow in x) and the named data set that carries
// it, built at program start.
extern vector4 shipAdjustWS;
extern std::vector<namedData*> shipAdj_DataSet;

// The combat event of a ship (kind GE_Combat; its status is the sub-kind: 3 and 5 damage
// assessments, 6 damaged, 8 critically damaged), with the ship's squadron and an empty selection.
// Resource-collection news about one ship (sub-kind 6: an idle harvester).
class GameEvent_ShipResourceCollection : public GameEvent_ResourceCollection {
public:
    GameEvent_ShipResourceCollection(Player* player, int32_t subKind, Ship* ship);
    Ship* m_ship;
};

class GameEvent_ShipCombat : public GameEvent_Combat {
public:
    GameEvent_ShipCombat(Player* player, int32_t subKind, Squadron* squadron);
    Squadron* m_squadron;
    Selection m_selection;
};
