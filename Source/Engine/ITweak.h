// The gameplay tuning values, read once at application start-up from data:scripts/tuning.lua
// ("ITweak" entry). Every value has a built-in default: a missing file, table or key still gives a
// complete set, with one trace line per key that fell back. Values are named by table and key
// (ITweak::i()->Docking.minDockingTime) and hold their stored form (squares, cosines, reciprocals
// where the table says so). Read-only after start-up. Game thread only.
#pragma once

#include <cstdint>
#include <map>

#include "Source/Engine/Modifiers/MultiplierContainer.h"

class ITweak {
public:
    struct ResourceTweaks {
        uint32_t similarDistance;
        float earlyDockingMinCapacity, earlyDockingFactor, earlyDockingMinDistance, MaxDistancetoNewRU;
        float flyingToResourceGoalTolerance;  // squared
        float flyingUpFromResourceGoalTolerance;  // squared
        float pointAboveResourceDistance, startGettingInPositionDistanceFromResource;
        float StartFadeResources;  // reciprocal
        float initialExtraResourcesDistance, speechWaitTime, speechIdleWaitTime;
    };
    struct DustCloudTweaks {
        float damageToChargeFactor, jumpRadiusMultiplier;
        float chargeDropPerUpdate;  // maxCharge / dissipationTime
        float maxCharge, chargedPercentage, progressLightningChargeDifference;
        float chargedColour[4], chargedEmissiveColour[4], sensorsOutlineColour[4];
        float chargedEmissiveFalloffTime, maxSpinSpeed, wobbleFrequency, wobbleAmplitude;
        float timeBetweenLightningMin, timeBetweenLightningMax, timeBetweenChargedLightningMin,
            timeBetweenChargedLightningMax, radiusScale;
    };
    struct NebulaTweaks {
        float radiusScale;
    };
    struct FormationTweaks {
        float VelocityMultiplier, TurnVelocityMultiplier, RecalcPathTime;
        float PathFollowRadius;  // squared
        // Not read from the file: what a formation stores when a member leaves it.
        float removalValue;
    };
    struct ShipTweaks {
        float battleTimeOutTime, sensorsHiddenTimeOutTime, radiationTimeOutTime, chargedDustCloudTimeOutTime,
            salvageSpawnPercentage;
        char subSystemMouseEnterSound[256], subSystemMouseClickSound[256];
    };
    struct ShipControllerTweaks {
        float GoalInfluence, zRotationAccelerationMultiplier, flightManeuverRotationBoost, accelerationPow,
            glancingBounceFactor;
    };
    struct DockingTweaks {
        float FlyBehindQueueDistance;
        float QueueSpacingDirection[3], QueueHeightDirection[3];  // unit length
        float dockQueueSelectionQueueMultiplier, dockQueueSelectionOccupiedMultiplier, approachDistanceMultiplier,
            minDockingTime;
        uint32_t dockingDistanceBandSize;
        float timeForReChoosingDockShip;
        uint32_t timeForReChoosingDockShipTenths;  // value x 10, truncated
        float timeForLatchInterpolation;
        float latchInterpolationStep;  // 0.1 / timeForLatchInterpolation
    };
    struct LaunchingTweaks {
        char familyDontAvoidOnLaunch[256];
    };
    struct ParadeTweaks {
        float ParadeDefaultGrowthSpacing, rallyPointMinDistance;
    };
    struct ResearchDataTweaks {
        float ResearchShipExponent;
    };
    struct BuildDataTweaks {
        float retireRefundRatio, buildCancelRefundRatio, buildMaxCircleSize;
    };
    struct AvoidanceTweaks {
        float extraAvoidanceDistance, extraShipAvoidanceDistance, formationPathfindRadiusMultiplier,
            formationPathfindRadiusAddition, capsuleLookAheadTime, shipPathfindLookAheadTime;
        uint32_t avoidingForALongTimeTurns;
        char familyAvoidanceBoxPriority[256];
    };
    struct OrderDataTweaks {
        float maxDistanceFromGoal;
    };
    struct WeaponFireTweaks {
        float FriendlyFireRatio;
    };
    struct HyperSpaceTweaks {
        float costPerMetre, minSpeedForHyperspace;
    };
    struct SensorPingTweaks {
        float cost;
    };
    struct CaptureTweaks {
        float zeroHealthMultiplier, lowShipsPerShipMultiplier, highShipsPerShipMultiplier;
        uint32_t highShips;
        float minModifier, maxModifier, immobilisedCaptureProgress, disableTime, startLatchCommandDistance;
    };
    struct RepairInfoTweaks {
        float timeToWaitAfterLastDamageBeforeUnlatching, slowDownFactor;
    };
    struct UnitCapsInfoTweaks {
        uint32_t minUnitCaps;
    };
    struct AutoFormationInfoTweaks {
        float paddingX, paddingY, paddingZ;
    };
    struct EngineTrailInfoTweaks {
        float BaseToTrailTime[4];
        float BaseToTrailFactors[4][3];
        uint32_t TrailTextureWidth;
        float NearFadeDistance, FarFadeDistance, FarFadeValue, TotalFadeStartDistance, TotalFadeEndDistance,
            TrailSaturationLimit, BurnSaturationLimit, OrphanFadeTime, TrailColourLuminanceMin, BlackLimit,
            BlackTrailHue, BlackTrailSat, BlackTrailLum;
        bool UseRefTexture, UseHueShift;
        float RefTextureColour[4];
    };
    struct CombatInfoTweaks {
        float numberOfSecondsForDamageAssesment, heavyDamageFraction, damagedFraction, damagedFractionSubsystem,
            criticallyDamagedFraction, battleTrackerReductionFraction, priorityDistanceBandSize, distanceBandSize;
        uint32_t attackerBandSize;
        float maxWeaponOffsetTime;
        uint32_t numberOfBlockedShotsBeforeMove;
        float shieldDamageTimeout;
    };
    struct LatchInfoTweaks {
        float flyingToLatchPointTolerance;  // squared
        float flyingToLatchPointToleranceHalfSqr;
        float flyingAboveLatchPointDistance;  // squared
        float flyingAboveLatchPointDistanceHalfSqr;
        float initialOffsetFromLatchPoint;
        float tooFarFromPointSqr;  // squared
    };
    struct StrikeGroupInfoTweaks {
        float minSpeedFraction, maxSpeedFraction;
        float maxSpeedWhenCloserThan, minSpeedWhenFurtherThan;  // squared
        float strikeGroupSpacing;
        float mirrorAngle;  // cosine
        float batchlingDockDelay;
    };
    struct TimingInfoTweaks {
        uint32_t modifierTiming, combatScanForRetaliationTargetsTiming, idleScanningForRetaliationTargetsTiming,
            guardScanningForRetaliationTargetsTiming, moveScanningForRetaliationTargetsTiming;
        float inactiveIdleTime, moveToHomeWaitTime;
    };
    struct MineLayingInfoTweaks {
        float maxFieldRadius, distanceMultiplierForSphere, mineSpacing;
    };
    struct CollisionInfoTweaks {
        float kamikazeDamageMultiplier, normalCollisionDamageMultiplier;
    };
    struct FXInfoTweaks {
        float windStrength[3];
        float fadePointDistance, maxPointDistance, beamFadePercentage;
    };
    struct AutoLODInfoTweaks {
        float DesiredFPS, MinScaleFactor, MaxScaleFactor, ScaleDelta, IncreaseDelta, DecreaseDelta, RenderTimeDelta;
    };

    // The "ITweak" start-up entry: creates the values from data:scripts/tuning.lua. 1.
    static int initialize();
    static int shutdown();
    // Null before start-up and after shut-down.
    static ITweak* i();

    // Fills every value from the file (a file that does not load gives every default).
    // False when the file does not load (a fatal report naming it; the defaults stay).
    bool LoadFrom(const char* path);
    // The kamikaze multiplier of an armour family, 1 when none is stored.
    float GetKamikazeMultiplierForArmourFamily(int32_t family) const;
    // The cap of a multiplier type's temporary factor.
    float GetMultiplierCap(int32_t type) const;

    // The formation multipliers that ship speeds are divided by: the loaded ones, or their defaults
    // before start-up.
    static float VelocityMultiplier();
    static float TurnVelocityMultiplier();

    ResourceTweaks Resource;
    DustCloudTweaks DustCloud;
    NebulaTweaks Nebula;
    FormationTweaks Formation;
    ShipTweaks Ship;
    ShipControllerTweaks ShipController;
    DockingTweaks Docking;
    LaunchingTweaks Launching;
    ParadeTweaks Parade;
    ResearchDataTweaks ResearchData;
    BuildDataTweaks BuildData;
    AvoidanceTweaks Avoidance;
    OrderDataTweaks OrderData;
    WeaponFireTweaks WeaponFire;
    HyperSpaceTweaks HyperSpace;
    SensorPingTweaks SensorPing;
    CaptureTweaks Capture;
    RepairInfoTweaks RepairInfo;
    UnitCapsInfoTweaks UnitCapsInfo;
    AutoFormationInfoTweaks AutoFormationInfo;
    EngineTrailInfoTweaks EngineTrailInfo;
    CombatInfoTweaks CombatInfo;
    LatchInfoTweaks LatchInfo;
    StrikeGroupInfoTweaks StrikeGroupInfo;
    TimingInfoTweaks TimingInfo;
    MineLayingInfoTweaks MineLayingInfo;
    CollisionInfoTweaks CollisionInfo;
    FXInfoTweaks FXInfo;
    AutoLODInfoTweaks AutoLODInfo;
    float MultiplierCap[NUM_MultiplierTypes];

private:
    std::map<int32_t, float> m_kamikazeFamilyMultipliers;
};
