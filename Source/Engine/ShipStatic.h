// The static data of a ship type: what its .ship definition sets through the class variables, with
// the defaults a type has before its definition runs. The ships issue adds the rest of the type's
// data (holds, hardpoints, weapons, abilities, commands).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EntStatic.h"

struct ParadeStaticData;

class ShipStatic : public EntWithMeshStatic {
public:
    explicit ShipStatic(const std::string& name, EntType type = EntType::Ship);
    ~ShipStatic() override;

    // A new record, or `existing` refilled; null when its definition fails (a refilled record then
    // stays as it was).
    static ShipStatic* Create(const std::string& name, ShipStatic* existing);

    // 0 for names shorter than 4 characters; otherwise the first four characters upper-cased,
    // packed first character in the top byte.
    static int32_t GenerateRaceHash(const std::string& name);
    // Equal race hashes, or either type ignores race when docking.
    bool CanDockWith(const ShipStatic* other) const;

    // The rules of engagement (bits 0 to 3) and the stance (bits 8 to 11) of the default tactics.
    uint32_t getDefaultROE() const { return defaultTactics & 0xFu; }
    uint32_t getDefaultStance() const { return (defaultTactics >> 8) & 0xFu; }

    // The build icon's file, when the type has one.
    std::string buildIconPath;

    std::string controllerType = "Fighter";
    // Flight-maneuver ids, in this order: mirror above, mirror below, special turn left, up,
    // right, down.
    enum ManeuverList { MirrorAbove, MirrorBelow, SpecialTurnLeft, SpecialTurnUp, SpecialTurnRight, SpecialTurnDown, ManeuverListCount };
    std::vector<uint32_t> maneuverLists[ManeuverListCount];
    float formationSpacing = 100.0f;
    const ParadeStaticData* paradeData = nullptr;
    float dockTimeBetweenTwoFormations = 1.0f;
    float dockTimeBeforeStart = 2.0f;
    int32_t dockNrOfShipsInDockFormation = 1;
    // Index of a strike-group formation, -1 for none.
    int32_t batchFormation = -1;
    bool agileFlight = false;
    float autoHomeDistance = -1.0f;
    float autoHomeDelay = -1.0f;
    float launchTimeBetweenTwoFormations = 1.0f;
    float launchTimeBeforeStart = 2.0f;
    int32_t launchNrOfShipsInDockFormation = 1;
    uint32_t defaultTactics = 1u | (2u << 8);
    float holdSlots = 1.0f;
    int32_t buildBatch = 1;
    int32_t buildCost = 1;
    int32_t buildTime = 1;
    int32_t buildPriorityOrder = 0;
    int32_t batchSubs = -1;
    bool isTransferable = true;
    int32_t fighterValue = 0;
    int32_t corvetteValue = 0;
    int32_t frigateValue = 0;
    int32_t neutralValue = 0;
    int32_t antiFighterValue = 0;
    int32_t antiCorvetteValue = 0;
    int32_t antiFrigateValue = 0;
    float retaliationRange = 4000.0f;
    float visualRange = 15000.0f;
    float prmSensorRange = 0.0f;
    float secSensorRange = 0.0f;
    float detectionStrength = 0.0f;
    int32_t MinimalFamilyToFindPathAround = -1;
    float collisionMultiplier = 1.0f;
    float sideArmourDamage = 1.0f;
    float rearArmourDamage = 1.0f;
    float retaliationDistanceFromGoal = 0.0f;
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
    bool alliesCanAttack = false;
    bool canAttackAllies = false;
    bool canJoinStrikeGroup = true;
    float strikeGroupRadius = 0.0f;
    float radiusDamageEvadeMod = 1.1f;
    bool noChatter = false;
    bool hideNormalAttackUICooldown = false;
    bool canRetireSubSystems = false;
    std::string spawnShipOnDeath;
};
