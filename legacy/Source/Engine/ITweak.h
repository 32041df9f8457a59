// The legacy gameplay tuning record, read once at application start-up from
// data:scripts/tuning.lua (the "ITweak" start-up entry) and read-only afterwards. Each group is the
// byte image peers fold into the sync token: fixed-width fields in a fixed order, no padding the
// compiler chooses (the asserts below hold the lengths), little-endian as the processor keeps them.
// A group is zeroed before it is read, so the bytes after a string's end and the two after the trail
// flags are 0 in every program. Values hold their stored form (squares, cosines, reciprocals, whole
// tenths). Game thread only.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

class ITweak {
public:
    // One cap per legacy multiplier type, 0 to 28.
    static constexpr int32_t kMultiplierCaps = 29;

    struct ResourceTweaks {
        uint32_t similarDistance;
        float earlyDockingMinCapacity;
        float earlyDockingFactor;
        float earlyDockingMinDistance;
        float MaxDistancetoNewRU;
        float flyingToResourceGoalTolerance;  // squared
        float flyingUpFromResourceGoalTolerance;  // squared
        float pointAboveResourceDistance;
        float startGettingInPositionDistanceFromResource;
        float StartFadeResources;  // reciprocal
        float initialExtraResourcesDistance;
        float speechWaitTime;
        float speechIdleWaitTime;
    };
    struct DustCloudTweaks {
        float damageToChargeFactor;
        float jumpRadiusMultiplier;
        float dissipationPerSecond;  // maxCharge / dissipationTime
        float maxCharge;
        float chargedPercentage;
        float progressLightningChargeDifference;
        float timeBetweenLightningMin;
        float timeBetweenLightningMax;
        float timeBetweenChargedLightningMin;
        float timeBetweenChargedLightningMax;
        float chargedColour[4];
        float chargedEmissiveColour[4];
        float sensorsOutlineColour[4];
        float chargedEmissiveFalloffTime;
        float maxSpinSpeed;
        float wobbleFrequency;
        float wobbleAmplitude;
        float radiusScale;
    };
    struct NebulaTweaks {
        float radiusScale;
    };
    struct FormationTweaks {
        float VelocityMultiplier;
        float TurnVelocityMultiplier;
        float RecalcPathTime;
        float PathFollowRadius;  // squared
        // Not read from the file: what a formation stores when a member leaves it.
        float removalValue;
    };
    struct ShipControllerTweaks {
        float GoalInfluence;
        float zRotationAccelerationMultiplier;
        float flightManeuverRotationBoost;
        float accelerationPow;
        float glancingBounceFactor;
    };
    struct ShipTweaks {
        float battleTimeOutTime;
        float sensorsHiddenTimeOutTime;
        float radiationTimeOutTime;
        float chargedDustCloudTimeOutTime;
        float salvageSpawnPercentage;
        char subSystemMouseEnterSound[256];
        char subSystemMouseClickSound[256];
    };
    struct DockingTweaks {
        float FlyBehindQueueDistance;
        float QueueSpacingDirection[3];
        float QueueHeightDirection[3];  // unit length
        float dockQueueSelectionQueueMultiplier;
        float dockQueueSelectionOccupiedMultiplier;
        float approachDistanceMultiplier;
        float minDockingTime;
        uint32_t dockingDistanceBandSize;
        union {
            float timeForReChoosingDockShip;  // as read, while the table is read
            int32_t reChoosingDockShipTenths;  // stored: timeForReChoosingDockShip x 10, truncated
        };
        float timeForLatchInterpolation;
        float latchInterpolationStep;  // 0.1 / timeForLatchInterpolation
    };
    struct LaunchingTweaks {
        char familyDontAvoidOnLaunch[256];
    };
    struct ParadeTweaks {
        float ParadeDefaultGrowthSpacing;
        float rallyPointMinDistance;
    };
    struct ResearchDataTweaks {
        float ResearchShipExponent;
    };
    struct BuildDataTweaks {
        float retireRefundRatio;
        float buildCancelRefundRatio;
        float buildMaxCircleSize;
    };
    struct OrderDataTweaks {
        float maxDistanceFromGoal;
    };
    struct WeaponFireTweaks {
        float FriendlyFireRatio;
    };
    struct HyperSpaceTweaks {
        float costPerMetre;
        float minSpeedForHyperspace;
    };
    struct SensorPingTweaks {
        float cost;
    };
    struct CaptureTweaks {
        float zeroHealthMultiplier;
        float lowShipsPerShipMultiplier;
        float highShipsPerShipMultiplier;
        uint32_t highShips;
        float minModifier;
        float maxModifier;
        float immobilisedCaptureProgress;
        float disableTime;
        float startLatchCommandDistance;
    };
    struct RepairInfoTweaks {
        float timeToWaitAfterLastDamageBeforeUnlatching;
        float slowDownFactor;
    };
    struct UnitCapsInfoTweaks {
        uint32_t minUnitCaps;
    };
    struct AutoFormationInfoTweaks {
        float paddingX;
        float paddingY;
        float paddingZ;
    };
    struct EngineTrailInfoTweaks {
        float BaseToTrailTime[4];
        float BaseToTrailFactors[4][3];
        uint32_t TrailTextureWidth;
        float NearFadeDistance;
        float FarFadeDistance;
        float FarFadeValue;
        float TotalFadeStartDistance;
        float TotalFadeEndDistance;  // the smaller first
        float OrphanFadeTime;
        bool UseRefTexture;
        bool UseHueShift;
        uint8_t zero[2];
        float TrailSaturationLimit;
        float BurnSaturationLimit;
        float TrailColourLuminanceMin;
        float BlackLimit;
        float BlackTrailHue;
        float BlackTrailSat;
        float BlackTrailLum;
        float RefTextureColour[4];
    };
    struct CombatInfoTweaks {
        float numberOfSecondsForDamageAssesment;
        float heavyDamageFraction;
        float damagedFraction;
        float damagedFractionSubsystem;
        float criticallyDamagedFraction;
        float battleTrackerReductionFraction;
        float priorityDistanceBandSize;
        float distanceBandSize;
        uint32_t attackerBandSize;
        float maxWeaponOffsetTime;
        uint32_t numberOfBlockedShotsBeforeMove;
        float shieldDamageTimeout;
    };
    struct LatchInfoTweaks {
        float flyingAboveLatchPointDistance;  // squared
        float flyingToLatchPointTolerance;  // squared
        float initialOffsetFromLatchPoint;
        float tooFarFromPointSqr;  // squared
    };
    struct StrikeGroupInfoTweaks {
        float minSpeedFraction;
        float maxSpeedFraction;
        float maxSpeedWhenCloserThan;
        float minSpeedWhenFurtherThan;  // squared
        float strikeGroupSpacing;
        float mirrorAngle;  // cosine
    };
    struct AvoidanceTweaks {
        float extraAvoidanceDistance;
        float extraShipAvoidanceDistance;
        float formationPathfindRadiusMultiplier;
        float formationPathfindRadiusAddition;
        float capsuleLookAheadTime;
        float shipPathfindLookAheadTime;
        uint32_t avoidingForALongTimeTurns;
        char familyAvoidanceBoxPriority[256];
    };
    struct TimingInfoTweaks {
        uint32_t modifierTiming;
        uint32_t combatScanForRetaliationTargetsTiming;
        float inactiveIdleTime;
        uint32_t idleScanningForRetaliationTargetsTiming;
        uint32_t guardScanningForRetaliationTargetsTiming;
        uint32_t moveScanningForRetaliationTargetsTiming;
    };
    struct MineLayingInfoTweaks {
        float maxFieldRadius;
        float distanceMultiplierForSphere;
        float mineSpacing;
    };
    struct CollisionInfoTweaks {
        float kamikazeDamageMultiplier;
        float normalCollisionDamageMultiplier;
    };
    struct FXInfoTweaks {
        float windStrength[3];
        float fadePointDistance;
        float maxPointDistance;
        float beamFadePercentage;
    };
    struct AutoLODInfoTweaks {
        float DesiredFPS;
        float MinScaleFactor;
        float MaxScaleFactor;
        float ScaleDelta;
        float IncreaseDelta;
        float DecreaseDelta;
        float RenderTimeDelta;
    };

    // The "ITweak" start-up entry: creates the record from data:scripts/tuning.lua (true, a file that
    // does not load leaving every default).
    static bool initialize();
    static bool shutdown();
    // Null before start-up and after shut-down.
    static ITweak* i();

    // Fills every group from the file: false when it does not load (a fatal report naming it; every
    // value then holds its default).
    bool LoadFrom(const char* path);
    // The CRC-32 of every group's bytes but the avoidance values', in the order peers agree on.
    uint32_t GetSyncToken() const;
    // The cap of a multiplier type's temporary factor (1.5 for a number no type has).
    float GetMultiplierCap(int32_t type) const;

    ResourceTweaks Resource;
    DustCloudTweaks DustCloud;
    NebulaTweaks Nebula;
    FormationTweaks Formation;
    ShipControllerTweaks ShipController;
    ShipTweaks Ship;
    DockingTweaks Docking;
    LaunchingTweaks Launching;
    ParadeTweaks Parade;
    ResearchDataTweaks ResearchData;
    BuildDataTweaks BuildData;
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
    AvoidanceTweaks Avoidance;
    TimingInfoTweaks TimingInfo;
    MineLayingInfoTweaks MineLayingInfo;
    CollisionInfoTweaks CollisionInfo;
    FXInfoTweaks FXInfo;
    float MultiplierCap[kMultiplierCaps];
    AutoLODInfoTweaks AutoLODInfo;
};

// The groups' byte lengths as peers feed them (no padding may creep in).
static_assert(std::endian::native == std::endian::little, "the groups are the little-endian byte image");
static_assert(sizeof(bool) == 1);
static_assert(sizeof(ITweak::ResourceTweaks) == 52);
static_assert(sizeof(ITweak::DustCloudTweaks) == 108);
static_assert(sizeof(ITweak::NebulaTweaks) == 4);
static_assert(sizeof(ITweak::FormationTweaks) == 20);
static_assert(sizeof(ITweak::ShipControllerTweaks) == 20);
static_assert(sizeof(ITweak::ShipTweaks) == 532);
static_assert(sizeof(ITweak::DockingTweaks) == 60);
static_assert(sizeof(ITweak::LaunchingTweaks) == 256);
static_assert(sizeof(ITweak::ParadeTweaks) == 8);
static_assert(sizeof(ITweak::ResearchDataTweaks) == 4);
static_assert(sizeof(ITweak::BuildDataTweaks) == 12);
static_assert(sizeof(ITweak::OrderDataTweaks) == 4);
static_assert(sizeof(ITweak::WeaponFireTweaks) == 4);
static_assert(sizeof(ITweak::HyperSpaceTweaks) == 8);
static_assert(sizeof(ITweak::SensorPingTweaks) == 4);
static_assert(sizeof(ITweak::CaptureTweaks) == 36);
static_assert(sizeof(ITweak::RepairInfoTweaks) == 8);
static_assert(sizeof(ITweak::UnitCapsInfoTweaks) == 4);
static_assert(sizeof(ITweak::AutoFormationInfoTweaks) == 12);
static_assert(sizeof(ITweak::EngineTrailInfoTweaks) == 140);
static_assert(offsetof(ITweak::EngineTrailInfoTweaks, UseRefTexture) == 92);
static_assert(offsetof(ITweak::EngineTrailInfoTweaks, TrailSaturationLimit) == 96);
static_assert(sizeof(ITweak::CombatInfoTweaks) == 48);
static_assert(sizeof(ITweak::LatchInfoTweaks) == 16);
static_assert(sizeof(ITweak::StrikeGroupInfoTweaks) == 24);
static_assert(sizeof(ITweak::AvoidanceTweaks) == 284);
static_assert(sizeof(ITweak::TimingInfoTweaks) == 24);
static_assert(sizeof(ITweak::MineLayingInfoTweaks) == 12);
static_assert(sizeof(ITweak::CollisionInfoTweaks) == 8);
static_assert(sizeof(ITweak::FXInfoTweaks) == 24);
static_assert(sizeof(ITweak::MultiplierCap) == 116);
static_assert(sizeof(ITweak::AutoLODInfoTweaks) == 28);
