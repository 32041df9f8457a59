// The legacy static data of a ship type: what its definition file sets through the ship keys and
// functions, what its model adds, and the defaults a definition that never names a key keeps. One
// record per type name, shared by every ship of the type; a reload refills it in place.
//
// The record owns everything the definition's abilities create (command data by legacy command
// type, the build, latch-point, cloak, salvage, defense-field, inhibitor and hold records) and the
// two lists of objects spawned when a ship of the type dies. Unlike the current edition's record it
// has no salvage-capture, custom-code or custom-command data. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/ModifierUIInfo.h"
#include "Source/Engine/ShipAbilityStatics.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Weapon.h"

class SensorPingStatic;
class Texture;

class ShipStatic : public EntWithMeshStatic {
public:
    // Command data slots: one per legacy command type (Idle 0 ... RallyParade 21).
    static constexpr int32_t kCommandCount = 22;
    // The health per second a ship takes when the definition names no damage time: enough to
    // destroy any ship at once.
    static constexpr float kNoDamageTimeRate = 1000000.0f;

    // One object of a salvage type to spawn when a ship of the type dies (SpawnSalvageOnDeath).
    struct spawnSalvage {
        std::string name;
        uint32_t count = 0;
        float percentage = 0.0f;
        float posX = 0.0f, posY = 0.0f, posZ = 0.0f, posRandom = 0.0f;
        float rotX = 0.0f, rotY = 0.0f, rotZ = 0.0f, rotRandom = 0.0f;
        float velX = 0.0f, velY = 0.0f, velZ = 0.0f, velRandom = 0.0f;
        float angVelX = 0.0f, angVelY = 0.0f, angVelZ = 0.0f, angVelRandom = 0.0f;
    };
    // One dust cloud to spawn when a ship of the type dies (SpawnDustCloudOnDeath).
    struct spawnDustCloud {
        std::string name;
        uint32_t count = 0;
        float percentage = 0.0f;
        float posX = 0.0f, posY = 0.0f, posZ = 0.0f, posRandom = 0.0f;
        float rot = 0.0f, rotRandom = 0.0f;
        float velX = 0.0f, velY = 0.0f, velZ = 0.0f, velRandom = 0.0f;
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
        float size = 0.0f, sizeRandom = 0.0f;
    };

    explicit ShipStatic(const std::string& name, EntType type = EntType::Ship);
    ~ShipStatic() override;

    // A new record, or `existing` refilled; null when its definition fails (a new record is then
    // deleted; a refilled record stays as the failed definition left it).
    static ShipStatic* Create(const std::string& name, ShipStatic* existing);

    // The first four characters upper-cased, the first in the top byte; 0 below four characters.
    static int32_t GenerateRaceHash(const std::string& name);

    // The mesh object's steps, then the capture, repair and salvage points from the model: a type
    // marked for one of them whose model has no such points loses it (traced).
    void postStaticLoad() override;
    // The model steps (ShipStatic_model.cpp): the mesh object's, and the DOCK chunk's paths kept
    // with the model; a type that has hold data gets copies of them, whether its hold ability
    // comes before or after its model.
    void OnHandlingDTRM(IFF* iff, IFFChunk* chunk, void* env, void* renderModel) override;
    bool LoadModelFromCache(const char* key) override;
    // The hold data's paths become copies of the model's (nothing without hold data, without a
    // model or when the model has no paths, so that paths given by hand stay).
    void copyModelDockPaths();
    bool CanDockWith(const ShipStatic* other) const;
    // Stores the hold record (owned) and marks the hold active.
    void setShipHoldStatic(ShipHoldStatic* hold);
    ShipHoldStatic* getShipHoldStatic() const { return m_shipHoldStatic; }
    // The command data of a legacy command type, or null (also outside 0 to 21).
    const BaseCommandStaticInfo* getCommandData(int32_t commandType) const;
    // Puts the data (owned; null empties the slot) in its command type's slot, deleting what was
    // there. A type outside 0 to 21 deletes the data.
    void setCommandData(int32_t commandType, BaseCommandStaticInfo* data);

    // Append a copy of the record, then fetch the static it names so that it is loaded before any
    // ship of the type dies.
    void addSalvageToSpawnWhenDying(const spawnSalvage& record);
    void addDustCloudToSpawnWhenDying(const spawnDustCloud& record);

    // A damage time stored as the rate it gives: maxhealth / t, plus maxhealth / regentime when the
    // type regenerates, so that the damage outpaces the regeneration; 0 for t <= 0. Reads the
    // health the record holds when the key is set.
    float damageRateFor(float seconds) const;
    void setNebulaDamageTime(float seconds) { nebulaDamageTime = damageRateFor(seconds); }
    void setDustCloudDamageTime(float seconds) { dustCloudDamageTime = damageRateFor(seconds); }
    // A maximum speed as the ships read it: divided by the formation tuning's VelocityMultiplier
    // (1 without a tuning record or with a multiplier of 0), which the ship multiplies back.
    static float storedMaxSpeed(float speed);

    // The build menus' picture of the type: the texture of its icon file for the window's width, or
    // none (no such file, or no renderer to load it), looked up again on every load.
    Texture* buildIcon = nullptr;
    std::string buildIconPath;

    std::string controllerType = "Fighter";
    // The formation names (the empty ones: none given).
    std::string dockFormation = "delta", queueFormation = "dockline";
    std::string passiveFormation, defensiveFormation, aggressiveFormation, launchFormation;
    // The parade's name (the parade manager finds it by name).
    std::string paradeData;
    // Flight-maneuver names, each list in the order its key names them (the flight maneuvers turn
    // them into their ids).
    std::vector<std::string> mirrorAboveManeuver, mirrorBelowManeuver;
    std::vector<std::string> specialTurnLeftManeuver, specialTurnRightManeuver;
    std::vector<std::string> specialTurnUpManeuver, specialTurnDownManeuver;
    std::string spawnShipOnDeath;

    int32_t buildCost = 1, buildTime = 1;
    int32_t fighterValue = 0, corvetteValue = 0, frigateValue = 0, neutralValue = 0;
    int32_t antiFighterValue = 0, antiCorvetteValue = 0, antiFrigateValue = 0;

    float sideArmourDamage = 1.0f, rearArmourDamage = 1.0f;
    float collisionMultiplier = 1.0f;
    float dockTimeBetweenTwoFormations = 1.0f, dockTimeBeforeStart = 2.0f;
    float launchTimeBetweenTwoFormations = 1.0f, launchTimeBeforeStart = 2.0f;
    float formationSpacing = 100.0f;
    float thrusterUsage = 0.0f, descendPitch = 0.0f, maxBankingAmount = 0.0f, goalReachEpsilon = 5.0f;
    float entSpecialDieTime = 0.0f, specialDeathSpeed = 40.0f, chanceOfSpecialDeath = 0.2f;
    // The box attackers aim at a random point of when useTargetRandom is set.
    float targetRandomPointXMin = 0.0f, targetRandomPointXMax = 0.0f;
    float targetRandomPointYMin = 0.0f, targetRandomPointYMax = 0.0f;
    float targetRandomPointZMin = 0.0f, targetRandomPointZMax = 0.0f;
    // Formation sway: seconds between new offsets, the random range per axis, bobbing and turning.
    float swayUpdateTime = 1.0f;
    float swayOffsetRandomX = 0.0f, swayOffsetRandomY = 0.0f, swayOffsetRandomZ = 0.0f;
    float swayBobbingFactor = 0.0f, swayRotateFactor = 0.0f;
    float slideMoveRange = 100.0f;
    // Health per second inside a damaging dust cloud or nebula (set through the damage-time keys).
    float dustCloudDamageTime = kNoDamageTimeRate, nebulaDamageTime = kNoDamageTimeRate;
    float retaliationRange = 4000.0f, visualRange = 15000.0f;
    float prmSensorRange = 0.0f, secSensorRange = 0.0f, detectionStrength = 0.0f;
    float retaliationDistanceFromGoal = 0.0f;
    // Cosines.
    float mirrorAngle = 1.0f, secondaryTurnAngle = 1.0f;
    float dockQueueSelectionQueueMultiplier = 600.0f, dockQueueSelectionOccupiedMultiplier = 600.0f;

    uint32_t buildPriorityOrder = 0;
    uint32_t dockNrOfShipsInDockFormation = 1, launchNrOfShipsInDockFormation = 1;
    // Ships in one squadron of this type.
    uint32_t SquadronSize = 1;
    // The weapon mounts the definition's weapon functions bind on the model's joints.
    WeaponStaticInfo weaponInfo;
    uint32_t nbRestrictedHardpoints = 0;

    bool isTransferable = true, militaryUnit = false, useTargetRandom = false;
    bool dontDockWithOtherRaceShips = false, ignoreRaceWhenDocking = false, shipHoldActive = false;
    int32_t MinimalFamilyToFindPathAround = -1;

    // Per ShieldType (0 and 1), from addShield.
    float shieldMax[2] = {0.0f, 0.0f};
    float shieldRechargeTime[2] = {0.0f, 0.0f};
    // Copied into every new ship: Stop, Scuttle, Steering, Targeting, Sensors and Lights by default.
    bool abilities[AB_Count];
    int32_t raceHash = 0;
    // The name-hash identifier of the type, registered with this record as its static data from
    // the making of the record until it goes (so a type id finds the loaded record).
    uint32_t identifier = 0;
    // CanAttack's ships per micro formation, as the definition gives it (-1 without the ability).
    int32_t attackValue = -1;

    // Owned, by legacy command type (empty by default).
    std::unique_ptr<BaseCommandStaticInfo> commandData[kCommandCount];
    std::unique_ptr<BuildQueueStatic> buildData;
    std::unique_ptr<CaptureStatic> captureData;
    std::unique_ptr<RepairManagerStatic> repairData;
    std::unique_ptr<SalvageManagerStatic> salvageData;
    std::unique_ptr<CloakStatic> cloakData;
    std::unique_ptr<DefenseFieldManagerStatic> defenseFieldData;
    std::unique_ptr<DefenseFieldShieldStatic> defenseFieldShieldData;
    std::unique_ptr<HyperspaceInhibitorStatic> hyperspaceInhibitorData;
    // SensorPing (SensorPingManager.h).
    std::unique_ptr<SensorPingStatic> sensorPingData;
    // The type's own multipliers and abilities (AddShipMultiplier, AddShipAbility), applied by every
    // ship of the type in the tick's modifier step, and what the interface draws of them.
    ModifierApplier modifierApplier;
    ModifierUIInfo modifierUIInfo;
    // The hardpoints in definition order.
    std::vector<std::unique_ptr<HardPointStatic>> hardPoints;
    // In the order of the definition's calls; a name that does not load stays listed.
    std::vector<spawnSalvage> salvageToSpawn;
    std::vector<spawnDustCloud> dustCloudsToSpawn;

private:
    ShipHoldStatic* m_shipHoldStatic = nullptr;
};
