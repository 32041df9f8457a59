// The legacy ship: every flying unit of a legacy player, a mesh object that carries its ShipStatic,
// a flight controller, its own weapons, a hardpoint manager with the subsystems fitted to its
// hardpoints, two shields, an optional hold, build queue, parade formations and ability managers,
// and its MultiplierContainer.
//
// What sets it apart from the current edition's ship: no strike group, no squadron or strike-group
// factor in any statistic (a stat is the static value times the ship's own multipliers), no
// salvage-capture, custom-code or custom-command managers, no magnetic field, no kamikaze and no
// tumble state; damage goes through the plain Ent::takeDamage; on death the ship spawns salvage
// and dust clouds from the lists of its static data; it draws through render sections.
//
// Virtual slots: Ent's 53 and EntWithMesh's eight, in their order, then three of its own:
// getHorizontalRotationalThrusterUsage, getVerticalRotationalThrusterUsage and render(camera).
//
// Ownership: the universe's lists hold the ship. It owns its flight controller, weapons, build
// queue, hold, parade formations and ability managers (each null or owned; RemoveAllSimData
// deletes them and runs again harmlessly from the destructor); it embeds its hardpoint manager,
// multipliers and modifier target cache; it refers to its squadron and formation without owning
// them. Game thread only.
//
// The members below the public interface lie in the order of the ship's save record.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Modifiers/ModifierTargetCache.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class AnimatorGun;
class BuildQueue;
class Camera;
class CaptureManager;
class CloakManager;
class Command;
class DefenseFieldManager;
class DynamicPoint;
class Formation;
class HardPoint;
class HyperspaceInhibitorManager;
class MeshRenderProxy;
class ParadeFormation;
class RepairManager;
class SalvageManager;
class SensorPingManager;
class SoundEntityHandle;
class ShipController;
class ShipHold;
class Squadron;
class SubSystem;
class Weapon;
struct WeaponTargetInfo;
enum class OrderType : uint8_t;

class Ship : public EntWithMesh {
public:
    enum PointToBehaviour : int32_t { PTB_None = 0, PTB_PointToTarget = 1, PTB_GoalOrientation = 2 };
    enum ShieldType : int32_t { Bullet = 0, EMP = 1, ShieldTypeCount = 2 };
    // The sections the ship pass draws: 0 the light pass (far ships as dots, navigation lights), 1
    // the mesh, 2 a pass that draws nothing of the ship itself, 3 nothing at all.
    enum RenderStyle : int32_t { RS_Light = 0, RS_Mesh = 1, RS_NoShip = 2, RS_Nothing = 3 };

    static constexpr float ATTACKING_ME_LIST_STALE_TIME = 10.0f;
    // What a sensor range is while the ability Sensors is not able.
    static constexpr float kBlindSensorRange = 0.01f;

    // Construction in seven steps (Ship.cpp): the mesh object and the empty members; the fog
    // colour variable; the abilities, damping, controller, weapons and hardpoints; the optional
    // parts the static asks for; full shields; the continuous sounds; the restricted hardpoints
    // and the shader variables.
    Ship(const char* typeName, Player* owner);
    // The restoring construction: the same empty members and no optional parts; restore and
    // postRestore fill the rest.
    explicit Ship(SaveGameData* data);
    ~Ship() override;

    // Slots overridden, in slot order.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // The mesh object's, the fog colour variable, one gun animator per gun binding, and every
    // weapon bound again to its static.
    void postRestore() override;
    const char* saveToken() const override { return "Ship"; }
    bool isDeterministic() const override { return true; }
    void clearCloaking() override;
    void entVisInit() override;
    void setInHyperspace(bool inHyperspace) override;
    // The per-tick update: false once a dead ship is to leave the world.
    bool update(float dt) override;
    void reloadStats() override;
    bool isMoving() const override;
    bool isRotating() const override;
    void setSleepingFlag(bool sleeping) override;
    void RemoveFromSimulation() override;
    float getMaxHealth() const override;
    // A researched health upgrade: the ship's and its subsystems' health scale by the factor.
    void upgradeHealth(float factor);
    float getHealthRegenMultiplier() const override;
    float getEntDieTime() const override;
    void doDeathEffects(const char* effectName) override;
    void onHealthChange(float delta) override;
    // The point (ship-local) and face normal a weapon aiming from `aim` hits; random within the
    // static's target box when useTargetRandom is set (stream 3).
    void getTargetOnEnt(const vector3& aim, vector3& point, vector3& normal, float tolerance) const override;
    float getMainEngineUsage() const override;
    void setPlayerOwner(Player* owner) override;
    void spawnDebris() override;
    void spawnSkeleton() override;
    using EntWithMesh::render;
    // The ship's own three slots.
    virtual float getHorizontalRotationalThrusterUsage() const;
    virtual float getVerticalRotationalThrusterUsage() const;
    // Never to be called: ships draw through renderSection. Reports once and draws nothing.
    virtual void render(const Camera* camera);

    // Drawing (ShipRender.cpp, the view's).
    void renderSection(const Camera* camera, RenderStyle style, MeshRenderProxy& proxy, bool hyperspacing,
                       int flags);
    // True when the section stops (not in view, or a dot drawn).
    bool renderHelper(const Camera* camera, bool lightPass);
    void adjustShader();
    // The owner's team colour when it changed, and cache variable 0 set to `v`, on the ship and on
    // every subsystem.
    void resetShaderVars(const vector4& v);
    // 0 no shadow, 1 multi-pass, 2 single-pass.
    int32_t shouldDrawShadow(const Camera* camera) const;
    bool isPartiallyTransparent() const;
    bool needsDirectRendering() const;

    // The static and the type.
    const ShipStatic* getStatic() const { return m_shipStatic; }
    const ShipStatic* getShipStatic() const { return m_shipStatic; }
    uint32_t getShipTypeId() const;
    // The static's command data of a legacy command type, or null.
    const BaseCommandStaticInfo* getCommandDataStatic(int32_t commandType) const;

    // Statistics: the static value times the ship's own multipliers (M(T) = permanent × temporary
    // factor of type T); nothing of the squadron or a strike group.
    float getMultiplier(MultiplierType type) const { return m_multiplierContainer.getMultiplier(type); }
    MultiplierContainer& getMultiplierContainer() { return m_multiplierContainer; }
    const MultiplierContainer& getMultiplierContainer() const { return m_multiplierContainer; }
    float getBuildSpeedMultiplier() const;
    // M(WEAPONACCURACY): how well its weapons and its subsystems' aim.
    float getWeaponAccuracy() const { return getMultiplier(WEAPONACCURACY); }
    float getMaxShield(ShieldType type) const;
    float getThrusterAccel() const;
    float getMainEngineAccel() const;
    float getRotationAccel() const;
    float getThrusterBrake() const;
    float getMainEngineBrake() const;
    float getRotationBrake() const;
    float getThrusterMaxSpeed() const;
    float getMainEngineMaxSpeed() const;
    float getRotationMaxSpeed() const;
    // The scripted main-engine speed at multipliers 1.
    float getMaxSpeedWithFormation() const;
    float getHyperspaceTransitTime() const;
    // The resource units a jump of that distance costs: the distance times the tuning's cost per
    // metre, the type's cost factor and the ship's multiplier, held between the type's least and
    // greatest cost; 0 without the type's jump record.
    float getHyperspaceCost(float distance) const;
    float getGateTransitTime() const;
    float getHyperspaceRecoveryTime() const;
    float getCloakDetectionLevel() const;
    // 0.01 unless the ability Sensors is able.
    float getVisualRange() const;
    float getPrimarySensorsRange() const;
    float getSecondarySensorsRange() const;
    // The larger of the primary range (raised to a running ping's radius) and the secondary one.
    float getMaxSensorRange() const;
    // The radius of the sensor ping going out, 0 while none does.
    float getActivePingRadius() const;
    // The two factors of SENSORDISTORTION multiplied (how far sensors see this ship).
    float getSensorDistortionMultiplier() const { return getMultiplier(SENSORDISTORTION); }
    float getResourceCollectionRate() const;
    int32_t getResourceCapacity() const;
    float getResourceDropOffRate() const;

    // The flight controller.
    void setupShipController();
    // The ten limits written to the controller (no getter called); without a controller and
    // without inhibitor data, the rigid body's states copied instead.
    void updateController();
    ShipController* getShipController() const { return m_shipController; }
    // The controller coupling both editions share (Ship_controllerCoupling.cpp).
    void enableControllerSteering(bool enable);
    // A PointToBehaviour; other values change nothing.
    void setPointToBehaviour(int32_t behaviour);
    void setPointToTarget(const DynamicPoint& target, float angle);
    void flyShipToDynamicPosition(const DynamicPoint& point, float speed);
    void setEnforceMaximumAngles(bool enforce);

    // Weapons: the ship's own, then those of the subsystems on weapon hardpoints.
    void setupWeapons();
    void cleanUpWeapons();
    const std::vector<Weapon*>& getWeapons() const { return m_weaponInfo.m_weapons; }
    // One per gun binding of the type, made with the weapons (again after a load); not saved.
    const std::vector<std::unique_ptr<AnimatorGun>>& getGunAnimators() const { return m_gunAnimators; }
    // Every dropped weapon of the ship and of its weapon subsystems fires at `position`; what it
    // made is appended to `created`.
    void fireDroppables(const vector3& position, std::list<Ent*>& created);
    Weapon* getWeaponWithID(int32_t index) const;
    // The activation mask of the squadron's current orders.
    int32_t getWeaponActivation() const;
    int32_t getNumberOfWeaponsWithActivation(int32_t activation) const;
    // Over the enabled weapons meeting the activation mask: the largest range (0 for none) and the
    // smallest (the largest float for none).
    float getMaxActiveWeaponRange() const;
    float getMinActiveWeaponRange() const;
    // The damage a second of its hull weapons and its weapon subsystems' (enabled or not).
    float getPerSecondDamageRating() const;
    // Every own weapon of that static name (any case); subsystems' weapons are not touched.
    void setEnableDisableWeapon(const char* name, bool enable);
    void weaponUpdate(float dt);
    // With the Targeting ability: tells the target's owner it is attacked when in range, and locks
    // every weapon (own, then the weapon subsystems') on the target with the selection as the
    // secondaries.
    void fireWeaponsAtTarget(const WeaponTargetInfo& info, const Selection& selection);
    void flushWeaponTargets();
    bool weaponsFiredLastTurn() const { return m_weaponsFiredLastTurn; }

    // Attackers and battles.
    void addAttacker(Ship* attacker);
    // Keeps the enemies of the owner only (here: the players' hand-overs call it from code that
    // links no ship otherwise).
    void purgeFriendliesFromAttackingList()
    {
        Player* owner = getPlayerOwner();
        std::vector<Ent*> drop;
        for (Ent* ent : m_shipsAttacking) {
            EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
            Player* other = mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
            if (other == nullptr || other == owner || (owner != nullptr && owner->isAlliedWith(other)))
                drop.push_back(ent);
        }
        for (Ent* ent : drop)
            m_shipsAttacking.remove(ent);
    }
    void clearAttackingMeList();
    // Takes an attacker that leaves the simulation off the list (its selection is not told).
    void forgetAttacker(const Ent* attacker) { m_shipsAttacking.remove(attacker); }
    const Selection& getShipsAttacking() const { return m_shipsAttacking; }
    float getShipsAttackingUpdateTime() const { return m_shipsAttackingUpdateTime; }
    bool isBeingAttacked() const;
    bool isAttacking() const;
    // Whether this ship's battle time against that player still runs (it has fired at it lately).
    bool isAttackingPlayer(uint32_t playerIndex) const
    {
        return playerIndex < m_firedAtPlayerTime.size() && m_firedAtPlayerTime[playerIndex] > 0.0f;
    }
    // This ship fires at that player: the battle time against it starts again.
    void attackingPlayer(uint32_t playerIndex);
    float getFiredAtPlayerTime(uint32_t playerIndex) const;
    void registerBlockedLineOfFire() { ++m_numberOfBlockedShots; }
    void registerClearLineOfFire() { m_numberOfBlockedShots = 0; }
    int32_t getNumberOfBlockedShots() const { return m_numberOfBlockedShots; }
    // Which of the interface's special attacks this ship answers: its type's attack command
    // data's index (the "SpecialAttack" ability names it), -1 without attack data.
    int32_t getSpecialAttackIndex() const;
    void shipDidDamage(float amount) { m_damageDone += amount; }
    float getDamageDone() const { return m_damageDone; }

    // Abilities and orders. Able: not withdrawn for now, and granted by the static or for now.
    bool isAbilityAble(int32_t ability) const;
    bool isCurrentlyAble(int32_t ability) const;
    // The squadron's active command is the ability at work.
    bool isCurrentAbility(int32_t ability) const;
    bool canExecuteOrder(OrderType order) const;
    void setAbilityActive(int32_t ability, bool active);
    void setTempAbilityActive(int32_t ability, bool active);
    void setTempAbilityDisabled(int32_t ability, bool disabled);
    // A modifier effect grants (enable) or withdraws the ability until the next tick's reset.
    void modifierAbility(int32_t ability, bool enable);
    bool getAbilityActive(int32_t ability) const;
    bool getTempAbilityActive(int32_t ability) const;
    bool getTempAbilityDisabled(int32_t ability) const;
    // The tick's reset of the temporary grants and withdrawals.
    void removeTemporaryAbilities();
    // The tick's multipliers-and-abilities step.
    void applyMultipliersAndAbilities();

    // Commands through the squadron.
    Command* getActiveCommand() const;
    // The squadron's command of that legacy type, active or inactive, or null.
    Command* tryToGetCommand(int32_t commandType) const;
    bool allowPassiveActions() const;
    bool isDockingOrLaunching() const;
    Squadron* getSquadron() const { return m_pSquadron; }
    // Only stores the squadron.
    void setSquadron(Squadron* squadron) { m_pSquadron = squadron; }
    Formation* getFormation() const { return m_pFormation; }
    void setFormation(Formation* formation) { m_pFormation = formation; }
    // Whether this ship steers around `other`.
    bool needsToAvoid(Ent* other);
    // Hands an object in the way to the flight controller's path finder.
    void avoid(Ent* obstacle);
    bool isFrozen() const { return m_frozen; }
    void setFrozen(bool frozen) { m_frozen = frozen; }

    // Shields (ShipType 0 and 1).
    float getShield(ShieldType type) const { return m_shields[type]; }
    void setShield(ShieldType type, float value) { m_shields[type] = value; }
    float getShieldDamageTimer(ShieldType type) const { return m_shieldDamageTimers[type]; }
    void setShieldDamageTimer(ShieldType type, float seconds) { m_shieldDamageTimers[type] = seconds; }
    // A negative amount raises the shield.
    void takeDamageToShield(ShieldType type, float amount);
    void enforceShieldBounds(ShieldType type);
    void regenerateShields(float dt);

    // Health and death.
    float getRecentHealthChanges() const { return m_recentHealthChanges; }
    void takeDamageFromGateAbort();
    bool isDoingSpecialDeath() const { return m_doingSpecialDeath; }
    void spawnSalvage();
    void spawnDustClouds();

    // Timed states.
    void updateTimers(float dt);
    void setSensorsHidden();
    void setInRadiation();
    void setInChargedDustCloud();
    bool isSensorsHidden() const { return m_sensorsHiddenTime > 0.0f; }
    bool isInRadiation() const { return m_radiationTime > 0.0f; }
    bool isInChargedDustCloud() const { return m_inChargedDustCloudTime > 0.0f; }
    float getDisabledTime() const { return m_disabledTime; }
    void setDisabledTime(float seconds) { m_disabledTime = seconds; }
    float getDisabledSteeringTime() const { return m_disabledSteeringTime; }
    void setDisabledSteeringTime(float seconds) { m_disabledSteeringTime = seconds; }
    void setFOWVisible(bool visible) { m_fowVisible = visible; }
    bool isFOWVisible() const { return m_fowVisible; }

    // Resources carried.
    // The load changes (never below 0); a harvester's full-of-resources effect follows it.
    void increaseResources(const QV2_Fixed<10>& amount, int32_t kind);
    void decreaseResources(const QV2_Fixed<10>& amount);
    const QV2_Fixed<10>& getResources() const { return m_resources; }
    int32_t getLastResourceTypeCollected() const { return m_lastResourceTypeCollected; }

    // Optional parts (null when the static does not ask for them).
    BuildQueue* getBuildQueue() const { return m_buildQueue; }
    ShipHold* getShipHold() const { return m_shipHold; }
    ParadeFormation* getParadeFormation() const { return m_paradeFormation; }
    ParadeFormation* getRallyPointParadeFormation() const { return m_rallyPointParadeFormation; }
    CaptureManager* getCaptureManager() const { return m_captureManager; }
    RepairManager* getRepairManager() const { return m_repairManager; }
    CloakManager* getCloakManager() const { return m_cloakManager; }
    DefenseFieldManager* getDefenseFieldManager() const { return m_defenseFieldManager; }
    HyperspaceInhibitorManager* getHyperspaceInhibitorManager() const { return m_hyperspaceInhibitorManager; }
    SensorPingManager* getSensorPingManager() const { return m_sensorPingManager; }
    // The resource units a sensor ping of this ship costs: its type's (0 without one).
    float getSensorPingCost() const;
    SalvageManager* getSalvageManager() const { return m_salvageManager; }
    ModifierTargetCache& getModifierTargets() { return m_modifierTargets; }

    // Latching and docking.
    uint8_t getLatchPathID() const { return m_latchPathID; }
    void setLatchPathID(uint8_t id) { m_latchPathID = id; }
    bool getOverrideDock() const { return m_overrideDock; }
    void setOverrideDock(bool on) { m_overrideDock = on; }

    // Presentation only (not deterministic).
    int32_t getDisplayedHotkeyGroup() const { return m_displayedHotkeyGroup; }
    void setDisplayedHotkeyGroup(int32_t group) { m_displayedHotkeyGroup = group; }
    int32_t getNbRestrictedHardpoints() const { return m_nbRestrictedHardpoints; }
    void setNbRestrictedHardpoints(int32_t count) { m_nbRestrictedHardpoints = count; }

    // Hardpoints and subsystems, answered by the hardpoint manager.
    HardPointManager& getHardPointManager() { return m_hardPointManager; }
    const HardPointManager& getHardPointManager() const { return m_hardPointManager; }
    // Empties `out`, then the fitted subsystems in hardpoint order.
    void getSubSystems(std::vector<SubSystem*>& out) const { m_hardPointManager.getSubSystems(out); }
    std::vector<SubSystem*> getSubSystems() const { return m_hardPointManager.getSubSystems(); }
    // The subsystem of the hardpoint of that name, or null.
    SubSystem* getSubSystem(const char* hardPointName) const { return m_hardPointManager.getSubSystem(hardPointName); }
    SubSystem* buildSubSystem(uint32_t subSystemId);
    // The fitted subsystems of the weapon hardpoints, in hardpoint order.
    std::vector<SubSystem*> getWeaponSubSystems() const;
    // At once: true when built (or one of the type is fitted already).
    bool instantlyBuildSubSystem(uint32_t subSystemId);

    // The tick's steps (update's order): timers, shields, controller state, sounds, damage
    // assessment, the damage done decaying, managers, the mesh object, the time of death.
    void updateShipControllerState();
    // On the frames where its id's number plus the frame is a multiple of the assessment period:
    // recent damage as the squadron's combat event (3, 5 above the heavy-damage share of its
    // maximum), then the recent changes forgotten (both editions', Ship_damage.cpp).
    void updateDamageAssesment();
    void updateManagers(float dt);

    // Sounds (the view's, ShipSound_slots.cpp, which the sound hooks run at the ship's making, each
    // tick and at its removal). Slots 0, 2 and 4 are the engine sounds, 1, 3 and 5 the continuous
    // loops, each at its marker of the type's model; the emitters live in the ship's visual.
#include "Source/Engine/Ship_sounds.inl"

protected:
    // Construction step 4 (the optional parts in their order) and the part of RemoveAllSimData
    // that deletes them.
    void createOptionalParts();
    void RemoveAllSimData();

private:
    friend struct ShipSaveAccess;

    // The local interface's hot-key groups are numbered 1 to this.
    static constexpr int kHotKeyGroups = 20;
    void updateResourceEffect(const QV2_Fixed<10>& before);
    // The emitter of the slot moves with the ship (its marker, velocity and heading).
    void placeEmitter(int slot, const SoundEntityHandle& handle, bool withPosition) const;
    // Starts the slot's sound at its marker with the ship's velocity and heading.
    void startSound(int slot);

    // The weapon record: the ship's own weapons, owned.
    struct WeaponInfo {
        std::vector<Weapon*> m_weapons;
    };

    // The save record, in its order.
    Selection m_shipsAttacking;
    float m_shipsAttackingUpdateTime = 0.0f;
    BuildQueue* m_buildQueue = nullptr;
    ShipHold* m_shipHold = nullptr;
    WeaponInfo m_weaponInfo;
    uint8_t m_latchPathID = 0;
    QV2_Fixed<10> m_resources;
    int32_t m_lastResourceTypeCollected = 0;
    ShipController* m_shipController = nullptr;
    Formation* m_pFormation = nullptr;
    Squadron* m_pSquadron = nullptr;
    ParadeFormation* m_paradeFormation = nullptr;
    ParadeFormation* m_rallyPointParadeFormation = nullptr;
    HardPointManager m_hardPointManager;
    float m_disabledSteeringTime = 0.0f;
    float m_shields[ShieldTypeCount] = {0.0f, 0.0f};
    float m_shieldDamageTimers[ShieldTypeCount] = {0.0f, 0.0f};
    bool m_fowVisible = false;
    CaptureManager* m_captureManager = nullptr;
    RepairManager* m_repairManager = nullptr;
    CloakManager* m_cloakManager = nullptr;
    DefenseFieldManager* m_defenseFieldManager = nullptr;
    HyperspaceInhibitorManager* m_hyperspaceInhibitorManager = nullptr;
    SensorPingManager* m_sensorPingManager = nullptr;
    bool m_frozen = false;
    bool m_doingSpecialDeath = false;
    bool m_abilityActive[AB_Count] = {};
    bool m_tempAbilityActive[AB_Count] = {};
    bool m_tempAbilityDisabled[AB_Count] = {};
    float m_recentHealthChanges = 0.0f;
    float m_damageDone = 0.0f;
    ModifierTargetCache m_modifierTargets;
    bool m_weaponsFiredLastTurn = false;
    SalvageManager* m_salvageManager = nullptr;
    float m_sensorsHiddenTime = 0.0f;
    float m_radiationTime = 0.0f;
    float m_inChargedDustCloudTime = 0.0f;
    MultiplierContainer m_multiplierContainer;
    std::vector<float> m_firedAtPlayerTime;
    float m_disabledTime = 0.0f;
    int32_t m_displayedHotkeyGroup = 0;
    int32_t m_nbRestrictedHardpoints = 0;
    int32_t m_numberOfBlockedShots = 0;
    bool m_overrideDock = false;

    // Not saved: made again by postRestore. The static as a ship static (null for a type made
    // some other way, whose ship then has no figures).
    std::vector<std::unique_ptr<AnimatorGun>> m_gunAnimators;
    const ShipStatic* m_shipStatic = nullptr;
};

// Resource-collection news about one ship (sub-kind 1: a ship emptied in its carrier's hold).
class GameEvent_ShipResourceCollection : public GameEvent_ResourceCollection {
public:
    GameEvent_ShipResourceCollection(Player* player, int32_t subKind, Ship* ship)
        : GameEvent_ResourceCollection(player, subKind), m_ship(ship)
    {
    }
    Ship* m_ship;
};
