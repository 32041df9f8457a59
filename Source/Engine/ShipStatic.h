// The static data of a ship type: everything its definition script sets (class variables and
// functions of the ship class) and what its mesh file adds. One record per type name, shared by
// every ship of the type; a reload refills it in place so ships keep their pointer. Missiles and
// mines defined by ship scripts use the same class.
//
// The ability, command and hold records that the definition functions create are owned by the
// record (their kinds come with the abilities, commands and holds); the record's own values are
// complete here. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/LatchPointManagerStatic.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/ModifierUIInfo.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Weapon.h"

class BuildQueueStatic;
class CloakStatic;
class BaseCommandStaticInfo;
class CustomCodeManagerStatic;
class CustomCommandManagerStatic;
class DefenseFieldManagerStatic;
class DefenseFieldShieldStatic;
class HyperspaceInhibitorStatic;
class MagneticFieldStatic;
class SensorPingStatic;
class ShipHoldStatic;
struct ShipHoldLoadContext;
class Texture;
class StaticParadeData;

class ShipStatic : public EntWithMeshStatic {
public:
    static constexpr int32_t kAbilityCount = 33;
    static constexpr int32_t kCommandCount = 25;

    // Ability indices the ship's own steps read; a new type holds Stop, Scuttle, Steering,
    // Targeting, Sensors and Lights.
    enum : int32_t {
        AB_Harvest = 6,
        AB_Stop = 12,
        AB_Retire = 19,
        AB_Scuttle = 24,
        AB_Steering = 26,
        AB_Targeting = 27,
        AB_Sensors = 28,
        AB_Lights = 29,
    };
    // The command kinds whose records the ship reads.
    enum : int32_t { CMD_Resource = 5, CMD_Hyperspace = 11, CMD_HyperspaceViaGate = 14, CMD_Repair = 15, CMD_Retire = 16 };


    explicit ShipStatic(const std::string& name, EntType type = EntType::Ship);
    ~ShipStatic() override;

    // A new record, or `existing` refilled; null when its definition fails (a new record is then
    // deleted; a refilled record stays as the failed definition left it).
    static ShipStatic* Create(const std::string& name, ShipStatic* existing);
    // The first four characters upper-cased, the first in the top byte; 0 below four characters.
    static int32_t GenerateRaceHash(const std::string& name);

    void postStaticLoad() override;
    // Model loading: the type's mesh file also carries its hold's dock paths (the DOCK chunk); a
    // type whose model comes from the model cache copies those of the first type loaded with it.
    bool LoadModelBegin(EntType kind, const char* modelName) override;
    void OnHandlingDTRM(IFF* iff, IFFChunk* chunk, void* env, void* renderModel) override;
    void LoadModelExecute() override;
    void LoadModelEnd(const char* key) override;
    bool LoadModelFromCache(const char* key) override;
    bool CanDockWith(const ShipStatic* other) const;
    // Stores the hold record (owned) and marks the hold active.
    void setShipHoldStatic(ShipHoldStatic* hold);
    ShipHoldStatic* getShipHoldStatic() const { return m_shipHoldStatic; }
    // The command record of a kind, or null (also for kinds outside 0 to 24).
    const BaseCommandStaticInfo* getCommandData(int32_t commandType) const;
    // The stance column of a tactics factor (stance 0, 1 or 2; others read 1). Inline: read several
    // times per ship per tick.
    float getTacticsMultiplier(int32_t multiplierType, uint32_t stance) const
    {
        if (multiplierType < 0 || multiplierType >= MT_Count || stance > 2)
            return 1.0f;
        return tacticsMults[multiplierType][stance];
    }
    // The rules of engagement (bits 0 to 3) and the stance (bits 8 to 11) of the default tactics.
    uint32_t getDefaultROE() const { return defaultTactics & 0xFu; }
    uint32_t getDefaultStance() const { return (defaultTactics >> 8) & 0xFu; }

    std::string controllerType = "Fighter";
    // Flight-maneuver ids, in this order: mirror above, mirror below, special turn left, up,
    // right, down.
    enum ManeuverList { MirrorAbove, MirrorBelow, SpecialTurnLeft, SpecialTurnUp, SpecialTurnRight, SpecialTurnDown, ManeuverListCount };
    std::vector<uint32_t> maneuverLists[ManeuverListCount];
    float formationSpacing = 100.0f;
    const StaticParadeData* paradeData = nullptr;
    WeaponStaticInfo weaponInfo;
    // The hardpoints in script order.
    std::vector<std::unique_ptr<HardPointStatic>> hardPoints;
    float dockTimeBetweenTwoFormations = 1.0f;
    float dockTimeBeforeStart = 2.0f;
    int32_t dockNrOfShipsInDockFormation = 1;
    int32_t batchFormation = -1;
    bool agileFlight = false;
    float autoHomeDistance = -1.0f;
    float autoHomeDelay = -1.0f;
    float tacticsMults[MT_Count][3];
    float launchTimeBetweenTwoFormations = 1.0f;
    float launchTimeBeforeStart = 2.0f;
    int32_t launchNrOfShipsInDockFormation = 1;
    // Rules of engagement in bits 0 to 3, stance in bits 8 to 11 (a squadron's tactics word).
    uint32_t defaultTactics = 1u | (2u << 8);
    float holdSlots = 1.0f;
    int32_t buildBatch = 1;
    int32_t buildCost = 1;
    int32_t buildTime = 1;
    int32_t buildPriorityOrder = 0;
    Texture* buildIcon = nullptr;
    int32_t batchSubs = -1;
    bool isTransferable = true;
    // The latch-point part of the capture, repair, salvage and salvage-capture records that the
    // definition's abilities create (null: the type lacks the ability). Its points are loaded when
    // the type has finished loading.
    struct LatchPointData : LatchPointManagerStatic {
        explicit LatchPointData(std::string listName = {}, int32_t count = 0) : latchPointCount(count)
        {
            m_latchPointListName = std::move(listName);
        }
        // The points the model gave when the type finished loading.
        int32_t latchPointCount = 0;
        // The record's own numbers, flags and name, in the order the definition gives them.
        std::vector<float> values;
        std::vector<bool> flags;
        std::string text;
    };
    const AttackCommandStaticInfo* getAttackData() const
    {
        return static_cast<const AttackCommandStaticInfo*>(commandData[COMMAND_Attack].get());
    }
    // CanAttack's attack value: -1 when the value given is below 2.
    int32_t attackValue = -1;
    // The modifiers the type applies (AddShipMultiplier, AddShipAbility) and the interface's list.
    ModifierApplier modifierApplier;
    ModifierUIInfo modifierUIInfo;
    std::unique_ptr<LatchPointData> captureData;
    std::unique_ptr<LatchPointData> repairData;
    std::unique_ptr<SensorPingStatic> sensorPingData;
    std::unique_ptr<CloakStatic> cloakData;
    std::unique_ptr<LatchPointData> salvageData;
    std::unique_ptr<LatchPointData> salCapData;
    std::unique_ptr<CustomCommandManagerStatic> customCommandData;
    std::unique_ptr<CustomCodeManagerStatic> customCodeData;
    std::unique_ptr<DefenseFieldManagerStatic> defenseFieldData;
    std::unique_ptr<DefenseFieldShieldStatic> defenseFieldShieldData;
    std::unique_ptr<HyperspaceInhibitorStatic> hyperspaceInhibitorData;
    std::unique_ptr<MagneticFieldStatic> magneticFieldData;
    int32_t fighterValue = 0, corvetteValue = 0, frigateValue = 0, neutralValue = 0;
    int32_t antiFighterValue = 0, antiCorvetteValue = 0, antiFrigateValue = 0;
    float retaliationRange = 4000.0f;
    float visualRange = 15000.0f;
    float prmSensorRange = 0.0f;
    float secSensorRange = 0.0f;
    float detectionStrength = 0.0f;
    int32_t MinimalFamilyToFindPathAround = -1;
    float collisionMultiplier = 1.0f;
    // The command records by command kind (Move 1 ... Custom 24; Idle, Build, Despawn, RallyParade
    // and 23 stay empty).
    std::unique_ptr<BaseCommandStaticInfo> commandData[kCommandCount];
    // The build record, when the type can build.
    std::unique_ptr<BuildQueueStatic> buildData;
    float sideArmourDamage = 1.0f;
    float rearArmourDamage = 1.0f;
    float shieldMax[2] = {0.0f, 0.0f};
    float shieldRechargeTime[2] = {0.0f, 0.0f};
    float retaliationDistanceFromGoal = 0.0f;
    bool abilities[kAbilityCount];
    float entSpecialDieTime = 0.0f;
    float specialDeathSpeed = 40.0f;
    float chanceOfSpecialDeath = 0.2f;
    bool militaryUnit = false;
    bool useLayoutBounds = false;
    float layoutBoundX = 0.0f, layoutBoundY = 0.0f, layoutBoundZ = 0.0f;
    float layoutCenterX = 0.0f, layoutCenterY = 0.0f, layoutCenterZ = 0.0f;
    int32_t raceHash = 0;
    bool dontDockWithOtherRaceShips = false;
    bool ignoreRaceWhenDocking = false;
    int32_t canBeDockForSalvageCapture = 0;
    bool unavailableWhenCaptured = false;
    bool allowScuttle = true;
    float explosiveScuttleDamageOnDeath = 0.0f;
    // Cosines.
    float mirrorAngle = 1.0f;
    float secondaryTurnAngle = 1.0f;
    float slideMoveRange = 100.0f;
    float dockQueueSelectionQueueMultiplier = 600.0f;
    float dockQueueSelectionOccupiedMultiplier = 600.0f;
    // Health per second.
    float nebulaDamageTime = 1000000.0f;
    float dustCloudDamageTime = 1000000.0f;
    bool shipHoldActive = false;
    int32_t nbRestrictedHardpoints = 0;
    int32_t concurrentBuildLimits[2] = {1, 1};
    bool alliesCanAttack = false;
    bool canAttackAllies = false;
    bool canJoinStrikeGroup = true;
    float strikeGroupRadius = 0.0f;
    float radiusDamageEvadeMod = 1.1f;
    bool noChatter = false;
    bool hideNormalAttackUICooldown = false;
    bool canRetireSubSystems = false;
    std::string spawnShipOnDeath;
    // The build icon's file, when the type has one.
    std::string buildIconPath;

private:
    void resetDefaults();
    ShipHoldStatic* m_shipHoldStatic = nullptr;
    // Alive only while a model loads.
    std::unique_ptr<ShipHoldLoadContext> m_modelLoadContext;
};
