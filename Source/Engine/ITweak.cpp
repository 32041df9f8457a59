/*
 * Loads the game's tuning values from a Lua file into one shared ITweak object and hands them out.
 * Each table of the file is described by a list of keys, each pairing a name with a byte offset
 * and a default or limits, and kTuningTables ties each list to a reset step and, where needed, a
 * finishing step that turns the values as written into the form the game reads. ITweak::initialize
 * creates the shared object and LoadFrom runs the tables into it in list order. The static
 * accessors read that object, so callers of i() get null before initialize and after shutdown,
 * while the two formation multipliers and the lookups have fallbacks of their own.
 */
#include "Source/Engine/ITweak.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ITweak_reader.h"
#include "Source/Mathlib/fastmath.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Owned here: initialize replaces it and shutdown deletes it. A pointer got from ITweak::i()
// dangles after either call, so it should not be kept across them.
ITweak* s_instance = nullptr;

// These two serve twice, as the Formation table's defaults and as what the static accessors return
// while there is no instance. Both uses must share the constant, or the answer would change
// between having no object and loading a file that leaves the key out.
constexpr float kDefaultVelocityMultiplier = 0.6f;
constexpr float kDefaultTurnVelocityMultiplier = 0.7f;

// Scales a three-float vector to length 1 in place, so (3, 0, 4) becomes (0.6, 0, 0.8). It must be
// given at least three floats.
void Normalise(float* v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector cannot be divided by its length, so it becomes +Z and the result still has
    // unit length. A NaN length fails this test too and also ends as +Z.
    if (length > 0.0f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    } else {
        v[0] = 0.0f;
        v[1] = 0.0f;
        v[2] = 1.0f;
    }
}

// Shared default for four-component colours: opaque white when the file gives none. The reader is
// told how many floats to take, so a default array must hold at least that many.
const float kOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// Four floats long, though its user below, windStrength, takes three of them.
const float kZeros[4] = {0.0f, 0.0f, 0.0f, 0.0f};
// Only the direction matters, as the Docking table's finishing step normalises it: 0.707 on two
// axes has a length of about 0.99985 and is scaled to about 0.7071.
const float kQueueSpacing[3] = {0.0f, 0.707f, -0.707f};
const float kQueueHeight[3] = {-1.0f, 0.0f, 0.0f};
const float kTrailFactors[3] = {0.0f, 1.0f, 1.0f};

using namespace ITweakReader;

// What this edition's tables write into: the values, and the armour families' kamikaze multipliers
// (kept where only the loader reaches them).
struct TuningLoad {
    // Both members are references, so a TuningLoad must not outlive the ITweak it fills. LoadFrom
    // keeps it on the stack for the length of one load.
    ITweak& tweak;
    std::map<int32_t, float>& kamikazeMultipliers;
};

// This edition's tuning file, table by table in reading order (another edition's file is another
// such list).
#define QV_TWEAK_RESET(member)                                                                                  \
    [](TuningLoad& l) -> void* {                                                                                \
        l.tweak.member = {};                                                                                    \
        return &l.tweak.member;                                                                                 \
    }

// Each key gives the name as spelled in the file, where the value goes and its default. The offset
// counts from the address returned by the table's reset step, so it must be taken from that same
// struct. offsetof drops the field's type, so the kind of key has to match the field by hand:
// Whole for an integer, Real for a float. The two goal tolerances are written in the file as plain
// distances and are squared once the table is read; StartFadeResources becomes its reciprocal.
const TuningKey kResourceKeys[] = {
    Whole("similarDistance", offsetof(ITweak::ResourceTweaks, similarDistance), 2000),
    Real("earlyDockingMinCapacity", offsetof(ITweak::ResourceTweaks, earlyDockingMinCapacity), 0.5f),
    Real("earlyDockingFactor", offsetof(ITweak::ResourceTweaks, earlyDockingFactor), 0.2f),
    Real("earlyDockingMinDistance", offsetof(ITweak::ResourceTweaks, earlyDockingMinDistance), 3000.0f),
    Real("MaxDistancetoNewRU", offsetof(ITweak::ResourceTweaks, MaxDistancetoNewRU), 6000.0f),
    Real("flyingToResourceGoalTolerance", offsetof(ITweak::ResourceTweaks, flyingToResourceGoalTolerance), 100.0f),
    Real("flyingUpFromResourceGoalTolerance", offsetof(ITweak::ResourceTweaks, flyingUpFromResourceGoalTolerance), 50.0f),
    Real("pointAboveResourceDistance", offsetof(ITweak::ResourceTweaks, pointAboveResourceDistance), 200.0f),
    Real("startGettingInPositionDistanceFromResource",
         offsetof(ITweak::ResourceTweaks, startGettingInPositionDistanceFromResource), 500.0f),
    Real("StartFadeResources", offsetof(ITweak::ResourceTweaks, StartFadeResources), 100.0f),
    Real("initialExtraResourcesDistance", offsetof(ITweak::ResourceTweaks, initialExtraResourcesDistance), 800.0f),
    Real("speechWaitTime", offsetof(ITweak::ResourceTweaks, speechWaitTime), 20.0f),
    Real("speechIdleWaitTime", offsetof(ITweak::ResourceTweaks, speechIdleWaitTime), 45.0f),
};

// dissipationTime is held in chargeDropPerUpdate until the table is read.
const TuningKey kDustCloudKeys[] = {
    Real("damageToChargeFactor", offsetof(ITweak::DustCloudTweaks, damageToChargeFactor), 1.0f),
    Real("jumpRadiusMultiplier", offsetof(ITweak::DustCloudTweaks, jumpRadiusMultiplier), 1.5f),
    Real("dissipationTime", offsetof(ITweak::DustCloudTweaks, chargeDropPerUpdate), 5.0f),
    Clipped("maxCharge", offsetof(ITweak::DustCloudTweaks, maxCharge), 1.0f, 100000.0f),
    Clipped("chargedPercentage", offsetof(ITweak::DustCloudTweaks, chargedPercentage), 0.1f, 1.0f),
    Real("progressLightningChargeDifference", offsetof(ITweak::DustCloudTweaks, progressLightningChargeDifference), 100.0f),
    Vector("chargedColour", offsetof(ITweak::DustCloudTweaks, chargedColour), 4, kOnes),
    Vector("chargedEmissiveColour", offsetof(ITweak::DustCloudTweaks, chargedEmissiveColour), 4, kOnes),
    Vector("sensorsOutlineColour", offsetof(ITweak::DustCloudTweaks, sensorsOutlineColour), 4, kOnes),
    Real("chargedEmissiveFalloffTime", offsetof(ITweak::DustCloudTweaks, chargedEmissiveFalloffTime), 1.0f),
    Real("maxSpinSpeed", offsetof(ITweak::DustCloudTweaks, maxSpinSpeed), 0.1f),
    Real("wobbleFrequency", offsetof(ITweak::DustCloudTweaks, wobbleFrequency), 3.0f),
    Real("wobbleAmplitude", offsetof(ITweak::DustCloudTweaks, wobbleAmplitude), 20.0f),
    Real("timeBetweenLightningMin", offsetof(ITweak::DustCloudTweaks, timeBetweenLightningMin), 2.0f),
    Real("timeBetweenLightningMax", offsetof(ITweak::DustCloudTweaks, timeBetweenLightningMax), 2.0f),
    Real("timeBetweenChargedLightningMin", offsetof(ITweak::DustCloudTweaks, timeBetweenChargedLightningMin), 2.0f),
    Real("timeBetweenChargedLightningMax", offsetof(ITweak::DustCloudTweaks, timeBetweenChargedLightningMax), 2.0f),
    Real("radiusScale", offsetof(ITweak::DustCloudTweaks, radiusScale), 0.8f),
};

// The name radiusScale also appears under DustCloud. The two do not clash, because each belongs to
// its own table in the file and its own struct here.
const TuningKey kNebulaKeys[] = {
    Real("radiusScale", offsetof(ITweak::NebulaTweaks, radiusScale), 0.8f),
};

// PathFollowRadius is a plain radius here and is held squared after loading; the other three stay
// as written.
const TuningKey kFormationKeys[] = {
    Real("VelocityMultiplier", offsetof(ITweak::FormationTweaks, VelocityMultiplier), kDefaultVelocityMultiplier),
    Real("TurnVelocityMultiplier", offsetof(ITweak::FormationTweaks, TurnVelocityMultiplier), kDefaultTurnVelocityMultiplier),
    Real("RecalcPathTime", offsetof(ITweak::FormationTweaks, RecalcPathTime), 2.0f),
    Real("PathFollowRadius", offsetof(ITweak::FormationTweaks, PathFollowRadius), 50.0f),
};

// The sound names default to stock button sounds, so a file without them still yields a name and
// not an empty string.
const TuningKey kShipKeys[] = {
    Real("battleTimeOutTime", offsetof(ITweak::ShipTweaks, battleTimeOutTime), 10.0f),
    Real("sensorsHiddenTimeOutTime", offsetof(ITweak::ShipTweaks, sensorsHiddenTimeOutTime), 1.0f),
    Real("radiationTimeOutTime", offsetof(ITweak::ShipTweaks, radiationTimeOutTime), 1.0f),
    Real("chargedDustCloudTimeOutTime", offsetof(ITweak::ShipTweaks, chargedDustCloudTimeOutTime), 1.0f),
    Real("salvageSpawnPercentage", offsetof(ITweak::ShipTweaks, salvageSpawnPercentage), 0.2f),
    Text("subSystemMouseEnterSound", offsetof(ITweak::ShipTweaks, subSystemMouseEnterSound), "SFX_ButtonEnter"),
    Text("subSystemMouseClickSound", offsetof(ITweak::ShipTweaks, subSystemMouseClickSound), "SFX_ButtonClick"),
};

// No finishing step follows for this table, so these factors reach their readers just as the file
// gives them.
const TuningKey kShipControllerKeys[] = {
    Real("GoalInfluence", offsetof(ITweak::ShipControllerTweaks, GoalInfluence), 0.3f),
    Real("zRotationAccelerationMultiplier", offsetof(ITweak::ShipControllerTweaks, zRotationAccelerationMultiplier), 2.0f),
    Real("flightManeuverRotationBoost", offsetof(ITweak::ShipControllerTweaks, flightManeuverRotationBoost), 2.0f),
    Real("accelerationPow", offsetof(ITweak::ShipControllerTweaks, accelerationPow), 1.0f),
    Real("glancingBounceFactor", offsetof(ITweak::ShipControllerTweaks, glancingBounceFactor), 0.6f),
};

// Clipped keys carry a low and a high limit where Real keys carry a default, so minDockingTime is
// kept between 0.2 and 100. The two direction vectors need not have unit length in the file.
// timeForReChoosingDockShip and timeForLatchInterpolation keep their values as read, and the
// finishing step derives one further field from each.
const TuningKey kDockingKeys[] = {
    Clipped("FlyBehindQueueDistance", offsetof(ITweak::DockingTweaks, FlyBehindQueueDistance), 0.0f, 10000.0f),
    Vector("QueueSpacingDirection", offsetof(ITweak::DockingTweaks, QueueSpacingDirection), 3, kQueueSpacing),
    Vector("QueueHeightDirection", offsetof(ITweak::DockingTweaks, QueueHeightDirection), 3, kQueueHeight),
    Clipped("dockQueueSelectionQueueMultiplier", offsetof(ITweak::DockingTweaks, dockQueueSelectionQueueMultiplier),
            1.0f, 10000.0f),
    Clipped("dockQueueSelectionOccupiedMultiplier",
            offsetof(ITweak::DockingTweaks, dockQueueSelectionOccupiedMultiplier), 1.0f, 10000.0f),
    Clipped("approachDistanceMultiplier", offsetof(ITweak::DockingTweaks, approachDistanceMultiplier), 0.0f, 100.0f),
    Clipped("minDockingTime", offsetof(ITweak::DockingTweaks, minDockingTime), 0.2f, 100.0f),
    Whole("dockingDistanceBandSize", offsetof(ITweak::DockingTweaks, dockingDistanceBandSize), 500),
    Real("timeForReChoosingDockShip", offsetof(ITweak::DockingTweaks, timeForReChoosingDockShip), 1.0f),
    Real("timeForLatchInterpolation", offsetof(ITweak::DockingTweaks, timeForLatchInterpolation), 1.0f),
};

// The last argument is the message for a name that does not fit its field; as it says, 255
// characters is the most a file may use.
const TuningKey kLaunchingKeys[] = {
    Text("familyDontAvoidOnLaunch", offsetof(ITweak::LaunchingTweaks, familyDontAvoidOnLaunch), "SmallRock",
         "Launching::familyDontAvoidOnLaunch string is too long in tuning.lua! Max size is 255"),
};

// Both are plain distances and stay so; neither is squared after loading.
const TuningKey kParadeKeys[] = {
    Real("ParadeDefaultGrowthSpacing", offsetof(ITweak::ParadeTweaks, ParadeDefaultGrowthSpacing), 1000.0f),
    Real("rallyPointMinDistance", offsetof(ITweak::ParadeTweaks, rallyPointMinDistance), 1500.0f),
};

// The exponent is held between 0 and 10, so a wild number in the file cannot reach the research
// sums.
const TuningKey kResearchDataKeys[] = {
    Clipped("ResearchShipExponent", offsetof(ITweak::ResearchDataTweaks, ResearchShipExponent), 0.0f, 10.0f),
};

// With these defaults a file that leaves out the two refund ratios gets 0 for both, so refunds
// have to be asked for in the file.
const TuningKey kBuildDataKeys[] = {
    Real("retireRefundRatio", offsetof(ITweak::BuildDataTweaks, retireRefundRatio), 0.0f),
    Real("buildCancelRefundRatio", offsetof(ITweak::BuildDataTweaks, buildCancelRefundRatio), 0.0f),
    Real("buildMaxCircleSize", offsetof(ITweak::BuildDataTweaks, buildMaxCircleSize), 1.0f),
};

// Unlike Formation's PathFollowRadius, the distances here are not squared after loading. Code that
// compares them with a squared distance has to square them itself.
const TuningKey kAvoidanceKeys[] = {
    Real("extraAvoidanceDistance", offsetof(ITweak::AvoidanceTweaks, extraAvoidanceDistance), 10.0f),
    Real("extraShipAvoidanceDistance", offsetof(ITweak::AvoidanceTweaks, extraShipAvoidanceDistance), 20.0f),
    Real("formationPathfindRadiusMultiplier", offsetof(ITweak::AvoidanceTweaks, formationPathfindRadiusMultiplier), 2.0f),
    Real("formationPathfindRadiusAddition", offsetof(ITweak::AvoidanceTweaks, formationPathfindRadiusAddition), 20.0f),
    Real("capsuleLookAheadTime", offsetof(ITweak::AvoidanceTweaks, capsuleLookAheadTime), 2.0f),
    Real("shipPathfindLookAheadTime", offsetof(ITweak::AvoidanceTweaks, shipPathfindLookAheadTime), 1.5f),
    Whole("avoidingForALongTimeTurns", offsetof(ITweak::AvoidanceTweaks, avoidingForALongTimeTurns), 10),
    Text("familyAvoidanceBoxPriority", offsetof(ITweak::AvoidanceTweaks, familyAvoidanceBoxPriority), "SmallRock",
         "Avoidance::familyAvoidanceBoxPriority string is too long in tuning.lua! Max size is 255"),
};

const TuningKey kOrderDataKeys[] = {
    Real("maxDistanceFromGoal", offsetof(ITweak::OrderDataTweaks, maxDistanceFromGoal), 500.0f),
};

// A file without this key gives a ratio of 0.
const TuningKey kWeaponFireKeys[] = {
    Real("FriendlyFireRatio", offsetof(ITweak::WeaponFireTweaks, FriendlyFireRatio), 0.0f),
};

const TuningKey kHyperSpaceKeys[] = {
    Real("costPerMetre", offsetof(ITweak::HyperSpaceTweaks, costPerMetre), 0.1f),
    Real("minSpeedForHyperspace", offsetof(ITweak::HyperSpaceTweaks, minSpeedForHyperspace), 5.0f),
};

const TuningKey kSensorPingKeys[] = {
    Real("cost", offsetof(ITweak::SensorPingTweaks, cost), 0.1f),
};

// highShips is a whole number and the rest are reals. Nothing orders minModifier and maxModifier
// after reading, so the file has to give them the right way round.
const TuningKey kCaptureKeys[] = {
    Real("zeroHealthMultiplier", offsetof(ITweak::CaptureTweaks, zeroHealthMultiplier), 0.25f),
    Real("lowShipsPerShipMultiplier", offsetof(ITweak::CaptureTweaks, lowShipsPerShipMultiplier), 0.1f),
    Real("highShipsPerShipMultiplier", offsetof(ITweak::CaptureTweaks, highShipsPerShipMultiplier), 0.05f),
    Whole("highShips", offsetof(ITweak::CaptureTweaks, highShips), 4),
    Real("minModifier", offsetof(ITweak::CaptureTweaks, minModifier), 0.1f),
    Real("maxModifier", offsetof(ITweak::CaptureTweaks, maxModifier), 2.0f),
    Real("immobilisedCaptureProgress", offsetof(ITweak::CaptureTweaks, immobilisedCaptureProgress), 0.5f),
    Real("disableTime", offsetof(ITweak::CaptureTweaks, disableTime), 2.0f),
    Real("startLatchCommandDistance", offsetof(ITweak::CaptureTweaks, startLatchCommandDistance), 600.0f),
};

const TuningKey kRepairInfoKeys[] = {
    Real("timeToWaitAfterLastDamageBeforeUnlatching",
         offsetof(ITweak::RepairInfoTweaks, timeToWaitAfterLastDamageBeforeUnlatching), 1.0f),
    Real("slowDownFactor", offsetof(ITweak::RepairInfoTweaks, slowDownFactor), 0.7f),
};

// A whole number, so its field must be an integer of the size the reader writes.
const TuningKey kUnitCapsInfoKeys[] = {
    Whole("minUnitCaps", offsetof(ITweak::UnitCapsInfoTweaks, minUnitCaps), 4),
};

// The padding is three keys and not one vector, so a file can change one axis and leave the other
// two at 200.
const TuningKey kAutoFormationInfoKeys[] = {
    Real("paddingX", offsetof(ITweak::AutoFormationInfoTweaks, paddingX), 200.0f),
    Real("paddingY", offsetof(ITweak::AutoFormationInfoTweaks, paddingY), 200.0f),
    Real("paddingZ", offsetof(ITweak::AutoFormationInfoTweaks, paddingZ), 200.0f),
};

// Takes a subscripted member as well as a plain one: QV_TRAIL(BaseToTrailTime[2]) is the offset of
// the third element, which lets each element of an array be a key with its own name.
#define QV_TRAIL(member) offsetof(ITweak::EngineTrailInfoTweaks, member)
// The trail is described at four points, each with a time and three factors, and the default times
// run nearly evenly from 0 to 1. Both total fade distances default to FLT_MAX, which puts that
// fade out of reach unless the file asks for it. The finishing step puts the two in rising order.
const TuningKey kEngineTrailInfoKeys[] = {
    Real("BaseToTrailTime0", QV_TRAIL(BaseToTrailTime[0]), 0.0f),
    Real("BaseToTrailTime1", QV_TRAIL(BaseToTrailTime[1]), 0.33f),
    Real("BaseToTrailTime2", QV_TRAIL(BaseToTrailTime[2]), 0.66f),
    Real("BaseToTrailTime3", QV_TRAIL(BaseToTrailTime[3]), 1.0f),
    Vector("BaseToTrailFactors0", QV_TRAIL(BaseToTrailFactors[0]), 3, kTrailFactors),
    Vector("BaseToTrailFactors1", QV_TRAIL(BaseToTrailFactors[1]), 3, kTrailFactors),
    Vector("BaseToTrailFactors2", QV_TRAIL(BaseToTrailFactors[2]), 3, kTrailFactors),
    Vector("BaseToTrailFactors3", QV_TRAIL(BaseToTrailFactors[3]), 3, kTrailFactors),
    Whole("TrailTextureWidth", QV_TRAIL(TrailTextureWidth), 128),
    Real("NearFadeDistance", QV_TRAIL(NearFadeDistance), 750.0f),
    Real("FarFadeDistance", QV_TRAIL(FarFadeDistance), 2250.0f),
    Real("FarFadeValue", QV_TRAIL(FarFadeValue), 0.3f),
    Real("TotalFadeStartDistance", QV_TRAIL(TotalFadeStartDistance), FLT_MAX),
    Real("TotalFadeEndDistance", QV_TRAIL(TotalFadeEndDistance), FLT_MAX),
    Real("TrailSaturationLimit", QV_TRAIL(TrailSaturationLimit), 1.0f),
    Real("BurnSaturationLimit", QV_TRAIL(BurnSaturationLimit), 1.0f),
    Real("OrphanFadeTime", QV_TRAIL(OrphanFadeTime), 1.0f),
    Real("TrailColourLuminanceMin", QV_TRAIL(TrailColourLuminanceMin), 0.1f),
    Real("BlackLimit", QV_TRAIL(BlackLimit), 0.1f),
    Real("BlackTrailHue", QV_TRAIL(BlackTrailHue), 0.0f),
    Real("BlackTrailSat", QV_TRAIL(BlackTrailSat), 1.0f),
    Real("BlackTrailLum", QV_TRAIL(BlackTrailLum), 0.5f),
    Flag("UseRefTexture", QV_TRAIL(UseRefTexture), false),
    Flag("UseHueShift", QV_TRAIL(UseHueShift), false),
    Vector("RefTextureColour", QV_TRAIL(RefTextureColour), 4, kOnes),
};
#undef QV_TRAIL

// The names are part of the file's format, odd spellings included. Changing the text of
// numberOfSecondsForDamageAssesment here alone would make the loader miss the file's entry and use
// 3 seconds instead.
const TuningKey kCombatInfoKeys[] = {
    Real("numberOfSecondsForDamageAssesment", offsetof(ITweak::CombatInfoTweaks, numberOfSecondsForDamageAssesment), 3.0f),
    Real("heavyDamageFraction", offsetof(ITweak::CombatInfoTweaks, heavyDamageFraction), 0.3f),
    Real("damagedFraction", offsetof(ITweak::CombatInfoTweaks, damagedFraction), 0.2f),
    Real("damagedFractionSubsystem", offsetof(ITweak::CombatInfoTweaks, damagedFractionSubsystem), 0.4f),
    Real("criticallyDamagedFraction", offsetof(ITweak::CombatInfoTweaks, criticallyDamagedFraction), 0.05f),
    Real("battleTrackerReductionFraction", offsetof(ITweak::CombatInfoTweaks, battleTrackerReductionFraction), 0.99f),
    Real("priorityDistanceBandSize", offsetof(ITweak::CombatInfoTweaks, priorityDistanceBandSize), 0.99f),
    Real("distanceBandSize", offsetof(ITweak::CombatInfoTweaks, distanceBandSize), 0.99f),
    Whole("attackerBandSize", offsetof(ITweak::CombatInfoTweaks, attackerBandSize), 400),
    Real("maxWeaponOffsetTime", offsetof(ITweak::CombatInfoTweaks, maxWeaponOffsetTime), 0.6f),
    Whole("numberOfBlockedShotsBeforeMove", offsetof(ITweak::CombatInfoTweaks, numberOfBlockedShotsBeforeMove), 15),
    Real("shieldDamageTimeout", offsetof(ITweak::CombatInfoTweaks, shieldDamageTimeout), 1.0f),
};

// The two distances are held as read until the table is read.
const TuningKey kLatchInfoKeys[] = {
    Real("flyingToLatchPointTolerance", offsetof(ITweak::LatchInfoTweaks, flyingToLatchPointTolerance), 10.0f),
    Real("flyingAboveLatchPointDistance", offsetof(ITweak::LatchInfoTweaks, flyingAboveLatchPointDistance), 30.0f),
    Real("initialOffsetFromLatchPoint", offsetof(ITweak::LatchInfoTweaks, initialOffsetFromLatchPoint), 70.0f),
    Real("tooFarFromPointSqr", offsetof(ITweak::LatchInfoTweaks, tooFarFromPointSqr), 1000.0f),
};

// The file gives mirrorAngle in degrees and the two speed distances as plain lengths. After
// loading, the angle is held as a cosine and the distances as squares, so these defaults are not
// the numbers other code sees.
const TuningKey kStrikeGroupInfoKeys[] = {
    Real("minSpeedFraction", offsetof(ITweak::StrikeGroupInfoTweaks, minSpeedFraction), 0.4f),
    Real("maxSpeedFraction", offsetof(ITweak::StrikeGroupInfoTweaks, maxSpeedFraction), 0.9f),
    Real("maxSpeedWhenCloserThan", offsetof(ITweak::StrikeGroupInfoTweaks, maxSpeedWhenCloserThan), 200.0f),
    Real("minSpeedWhenFurtherThan", offsetof(ITweak::StrikeGroupInfoTweaks, minSpeedWhenFurtherThan), 700.0f),
    Real("strikeGroupSpacing", offsetof(ITweak::StrikeGroupInfoTweaks, strikeGroupSpacing), 150.0f),
    Real("mirrorAngle", offsetof(ITweak::StrikeGroupInfoTweaks, mirrorAngle), 20.0f),
    Real("batchlingDockDelay", offsetof(ITweak::StrikeGroupInfoTweaks, batchlingDockDelay), 1.25f),
};

// The scan timings are whole numbers and the two waiting times are reals, so a new key must follow
// the type of its field and not that of the line above it.
const TuningKey kTimingInfoKeys[] = {
    Whole("modifierTiming", offsetof(ITweak::TimingInfoTweaks, modifierTiming), 10),
    Whole("combatScanForRetaliationTargetsTiming",
          offsetof(ITweak::TimingInfoTweaks, combatScanForRetaliationTargetsTiming), 20),
    Whole("idleScanningForRetaliationTargetsTiming",
          offsetof(ITweak::TimingInfoTweaks, idleScanningForRetaliationTargetsTiming), 30),
    Whole("guardScanningForRetaliationTargetsTiming",
          offsetof(ITweak::TimingInfoTweaks, guardScanningForRetaliationTargetsTiming), 20),
    Whole("moveScanningForRetaliationTargetsTiming",
          offsetof(ITweak::TimingInfoTweaks, moveScanningForRetaliationTargetsTiming), 30),
    Real("inactiveIdleTime", offsetof(ITweak::TimingInfoTweaks, inactiveIdleTime), 10.0f),
    Real("moveToHomeWaitTime", offsetof(ITweak::TimingInfoTweaks, moveToHomeWaitTime), 1.0f),
};

const TuningKey kMineLayingInfoKeys[] = {
    Real("maxFieldRadius", offsetof(ITweak::MineLayingInfoTweaks, maxFieldRadius), 5000.0f),
    Real("distanceMultiplierForSphere", offsetof(ITweak::MineLayingInfoTweaks, distanceMultiplierForSphere), 0.001f),
    Real("mineSpacing", offsetof(ITweak::MineLayingInfoTweaks, mineSpacing), 100.0f),
};

// The per-family kamikaze multipliers sit in the same table of the file but are a nested list,
// which no key can describe; the finishing step reads them with ReadKamikazeMultipliers.
const TuningKey kCollisionInfoKeys[] = {
    Real("kamikazeDamageMultiplier", offsetof(ITweak::CollisionInfoTweaks, kamikazeDamageMultiplier), 1.5f),
    Real("normalCollisionDamageMultiplier", offsetof(ITweak::CollisionInfoTweaks, normalCollisionDamageMultiplier),
         0.01f),
};

// windStrength has three components, so the default is no wind along any axis.
const TuningKey kFXInfoKeys[] = {
    Vector("windStrength", offsetof(ITweak::FXInfoTweaks, windStrength), 3, kZeros),
    Real("fadePointDistance", offsetof(ITweak::FXInfoTweaks, fadePointDistance), 4000.0f),
    Real("maxPointDistance", offsetof(ITweak::FXInfoTweaks, maxPointDistance), 8000.0f),
    Real("beamFadePercentage", offsetof(ITweak::FXInfoTweaks, beamFadePercentage), 0.75f),
};

// The default cap, held in the first type's slot (the type 0 that no name gives) until the table's
// entries are read.
const TuningKey kMultiplierCapKeys[] = {
    Real("default", 0, 1.5f),
};

// These are used as read, with no finishing step.
const TuningKey kAutoLODInfoKeys[] = {
    Real("DesiredFPS", offsetof(ITweak::AutoLODInfoTweaks, DesiredFPS), 15.0f),
    Real("MinScaleFactor", offsetof(ITweak::AutoLODInfoTweaks, MinScaleFactor), 1.0f),
    Real("MaxScaleFactor", offsetof(ITweak::AutoLODInfoTweaks, MaxScaleFactor), 50.0f),
    Real("ScaleDelta", offsetof(ITweak::AutoLODInfoTweaks, ScaleDelta), 0.08f),
    Real("IncreaseDelta", offsetof(ITweak::AutoLODInfoTweaks, IncreaseDelta), 0.01f),
    Real("DecreaseDelta", offsetof(ITweak::AutoLODInfoTweaks, DecreaseDelta), 0.005f),
    Real("RenderTimeDelta", offsetof(ITweak::AutoLODInfoTweaks, RenderTimeDelta), 0.33f),
};

// Squares in place, so a distance can be compared with a squared length without a square root. The
// sign is lost (-50 gives 2500), and a second call would square the square, so it must run once
// for each fresh read.
void Square(float& value) { value *= value; }

// kamikazeArmourFamilyDamageMultiplier: a list of {family name, multiplier}.
void ReadKamikazeMultipliers(LuaConfig& config, std::map<int32_t, float>& multipliers)
{
    // Emptied before the check below, so a reload from a file without the list drops the old
    // multipliers and every family goes back to 1.
    multipliers.clear();
    if (config.GetType("kamikazeArmourFamilyDamageMultiplier") != LuaConfig::LT_Table)
        return;
    // From here until the last PopTable the list is the open table, and the iterator walks that.
    config.PushTable("kamikazeArmourFamilyDamageMultiplier");
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        // Skipped before anything is pushed, so this path has nothing to pop.
        if (it.type != LuaConfig::LT_Table)
            continue;
        // Opens the entry itself, whose two values then go by their positions: "1" is the family
        // name and "2" the multiplier.
        config.PushTable(it.name.c_str());
        std::string family;
        double multiplier = 0.0;
        // The types are checked as well as the reads, so an entry such as {5, 2.0}, with a number
        // where the name belongs, is turned down and not taken as a family called "5".
        if (config.GetType("1") == LuaConfig::LT_String && config.GetString("1", family) &&
            config.GetType("2") == LuaConfig::LT_Number && config.GetNumber("2", multiplier)) {
            const int32_t index = FamilyListMgr::instance()->armourFamily.GetFamilyIndex(family, false, false);
            // Assignment through the index overwrites, so when a family is listed twice the entry
            // walked last wins.
            multipliers[index] = static_cast<float>(multiplier);
        } else {
            // A malformed entry costs only itself: it is logged, and the walk goes on to the next
            // one.
            dbTracefAux("Tweaks: warning kamikaze armour family multiplier found without an armour family defined");
        }
        // Runs after good and bad entries alike. Without it the next NextEntry would look inside
        // this entry instead of the list.
        config.PopTable();
    }
    config.PopTable();
}

// Every type's cap is the default (read into the first slot), then each entry naming a type sets its
// own (1 when it is no number), in the table's own walk.
void ReadMultiplierCaps(float* caps, LuaConfig& config)
{
    // The reader has just put the file's default, or 1.5 without one, in this slot. Other slots
    // may still hold caps from an earlier load, as this table's reset clears nothing, and the loop
    // below overwrites them all.
    const float cap = caps[0];
    for (float* value = caps; value != caps + NUM_MultiplierTypes; ++value)
        *value = cap;
    // Nothing is pushed here, unlike in the kamikaze list: the finishing step runs with its own
    // table open, and the entries wanted are that table's own.
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        double value = 1.0;
        // An entry that is present but not a number gives 1, not the default. With a default of 2,
        // a type set to a string ends at 1, while a type not mentioned stays at 2.
        if (it.type != LuaConfig::LT_Number || !config.GetNumber(it.name.c_str(), value))
            value = 1.0;
        const int32_t type = getMultiplierTypeFromString(it.name.c_str());
        // Names that map to type 0 are passed over, so slot 0 keeps the default.
        if (type != 0)
            caps[type] = static_cast<float>(value);
    }
}

// Each row names a table, then gives its reset step, its keys and its finishing step, or nullptr
// where the values are used as read. The reset clears the struct and returns its address, the keys
// fill it, and only then may the finishing step run, since it expects values in the file's own
// units. MultiplierCap is an array, so its row returns the array itself in place of using the
// macro.
const TuningTable<TuningLoad> kTuningTables[] = {
    {"Resource", "ResourceCommand", QV_TWEAK_RESET(Resource), kResourceKeys,
     [](TuningLoad& l, LuaConfig&) {
         ITweak& t = l.tweak;
         // The default tolerances of 100 and 50 become 10000 and 2500, for comparison with squared
         // distances.
         Square(t.Resource.flyingToResourceGoalTolerance);
         Square(t.Resource.flyingUpFromResourceGoalTolerance);
         // Held as a reciprocal: the default of 100 is stored as 0.01, so readers multiply by it
         // where they would divide by the distance.
         t.Resource.StartFadeResources = 1.0f / t.Resource.StartFadeResources;
     }},
    {"DustCloud", nullptr, QV_TWEAK_RESET(DustCloud), kDustCloudKeys,
     [](TuningLoad& l, LuaConfig&) {
         ITweak::DustCloudTweaks& d = l.tweak.DustCloud;
         // Until this line the field holds dissipationTime. With a maxCharge of 1000 and a time of
         // 5, it becomes 200.
         d.chargeDropPerUpdate = d.maxCharge / d.chargeDropPerUpdate;
     }},
    {"Nebula", nullptr, QV_TWEAK_RESET(Nebula), kNebulaKeys, nullptr},
    {"Formation", nullptr, QV_TWEAK_RESET(Formation), kFormationKeys,
     [](TuningLoad& l, LuaConfig&) {
         ITweak& t = l.tweak;
         // The default radius of 50 is held as 2500.
         Square(t.Formation.PathFollowRadius);
         // No key feeds this field, so the file cannot change it. It is set after the reset, which
         // would otherwise wipe it.
         t.Formation.removalValue = 5.0f;
     }},
    {"Ship", nullptr, QV_TWEAK_RESET(Ship), kShipKeys, nullptr},
    {"ShipController", nullptr, QV_TWEAK_RESET(ShipController), kShipControllerKeys, nullptr},
    {"Docking", nullptr, QV_TWEAK_RESET(Docking), kDockingKeys,
     [](TuningLoad& l, LuaConfig&) {
         ITweak::DockingTweaks& d = l.tweak.Docking;
         // Done after reading, so a file may give any length; a direction of all zeros becomes +Z.
         Normalise(d.QueueSpacingDirection);
         Normalise(d.QueueHeightDirection);
         // The time in whole tenths, with the remainder cut off: 1.0 gives 10 and 1.25 gives 12.
         d.timeForReChoosingDockShipTenths = static_cast<uint32_t>(d.timeForReChoosingDockShip * 10.0f);
         // The share of the latch movement covered in a tenth of a second: the default time of 1
         // gives 0.1, and a time of 2 gives 0.05.
         d.latchInterpolationStep = 0.1f / d.timeForLatchInterpolation;
     }},
    {"Launching", nullptr, QV_TWEAK_RESET(Launching), kLaunchingKeys, nullptr},
    {"Parade", nullptr, QV_TWEAK_RESET(Parade), kParadeKeys, nullptr},
    {"ResearchData", nullptr, QV_TWEAK_RESET(ResearchData), kResearchDataKeys, nullptr},
    {"BuildData", nullptr, QV_TWEAK_RESET(BuildData), kBuildDataKeys, nullptr},
    {"Avoidance", nullptr, QV_TWEAK_RESET(Avoidance), kAvoidanceKeys, nullptr},
    {"OrderData", nullptr, QV_TWEAK_RESET(OrderData), kOrderDataKeys, nullptr},
    {"WeaponFire", nullptr, QV_TWEAK_RESET(WeaponFire), kWeaponFireKeys, nullptr},
    {"HyperSpace", nullptr, QV_TWEAK_RESET(HyperSpace), kHyperSpaceKeys, nullptr},
    {"SensorPing", nullptr, QV_TWEAK_RESET(SensorPing), kSensorPingKeys, nullptr},
    {"Capture", nullptr, QV_TWEAK_RESET(Capture), kCaptureKeys, nullptr},
    {"RepairInfo", nullptr, QV_TWEAK_RESET(RepairInfo), kRepairInfoKeys, nullptr},
    {"UnitCapsInfo", nullptr, QV_TWEAK_RESET(UnitCapsInfo), kUnitCapsInfoKeys, nullptr},
    {"AutoFormationInfo", nullptr, QV_TWEAK_RESET(AutoFormationInfo), kAutoFormationInfoKeys, nullptr},
    {"EngineTrailInfo", nullptr, QV_TWEAK_RESET(EngineTrailInfo), kEngineTrailInfoKeys,
     [](TuningLoad& l, LuaConfig&) {
         ITweak::EngineTrailInfoTweaks& e = l.tweak.EngineTrailInfo;
         // Keeps the start no greater than the end. The equal defaults are left alone. If the file
         // sets only the end, say to 3000, the start is still FLT_MAX, so the two change places
         // and the fade starts at 3000.
         if (e.TotalFadeStartDistance > e.TotalFadeEndDistance)
             std::swap(e.TotalFadeStartDistance, e.TotalFadeEndDistance);
     }},
    {"CombatInfo", nullptr, QV_TWEAK_RESET(CombatInfo), kCombatInfoKeys, nullptr},
    {"LatchInfo", nullptr, QV_TWEAK_RESET(LatchInfo), kLatchInfoKeys,
     [](TuningLoad& load, LuaConfig&) {
         ITweak::LatchInfoTweaks& l = load.tweak.LatchInfo;
         // Copied first because the next line overwrites the field. Taking the half from the field
         // afterwards would turn the default of 10 into 50 squared, 2500, instead of 5 squared,
         // 25.
         const float tolerance = l.flyingToLatchPointTolerance;
         l.flyingToLatchPointTolerance = tolerance * tolerance;
         l.flyingToLatchPointToleranceHalfSqr = (tolerance / 2.0f) * (tolerance / 2.0f);
         const float above = l.flyingAboveLatchPointDistance;
         // The same pair for the height above the point: the default of 30 gives 900, and its half
         // gives 225.
         l.flyingAboveLatchPointDistance = above * above;
         l.flyingAboveLatchPointDistanceHalfSqr = (above / 2.0f) * (above / 2.0f);
         // Despite its name, the file gives this as a plain distance; the default of 1000 becomes
         // 1000000 here. initialOffsetFromLatchPoint is the one field of this table that stays a
         // plain length.
         Square(l.tooFarFromPointSqr);
     }},
    {"StrikeGroupInfo", nullptr, QV_TWEAK_RESET(StrikeGroupInfo), kStrikeGroupInfoKeys,
     [](TuningLoad& l, LuaConfig&) {
         ITweak::StrikeGroupInfoTweaks& s = l.tweak.StrikeGroupInfo;
         // The defaults of 200 and 700 become 40000 and 490000.
         Square(s.maxSpeedWhenCloserThan);
         Square(s.minSpeedWhenFurtherThan);
         // Degrees to radians, then the cosine: the default of 20 is held as about 0.94. A wider
         // angle gives a smaller value, so tests against it run the opposite way from tests on the
         // angle.
         s.mirrorAngle = fmCos(s.mirrorAngle * 0.017453292f);
     }},
    {"TimingInfo", nullptr, QV_TWEAK_RESET(TimingInfo), kTimingInfoKeys, nullptr},
    {"MineLayingInfo", nullptr, QV_TWEAK_RESET(MineLayingInfo), kMineLayingInfoKeys, nullptr},
    {"CollisionInfo", nullptr, QV_TWEAK_RESET(CollisionInfo), kCollisionInfoKeys,
     [](TuningLoad& l, LuaConfig& config) { ReadKamikazeMultipliers(config, l.kamikazeMultipliers); }},
    {"FXInfo", nullptr, QV_TWEAK_RESET(FXInfo), kFXInfoKeys, nullptr},
    {"MultiplierCap", nullptr, [](TuningLoad& l) -> void* { return l.tweak.MultiplierCap; }, kMultiplierCapKeys,
     [](TuningLoad& l, LuaConfig& config) { ReadMultiplierCaps(l.tweak.MultiplierCap, config); }},
    {"AutoLODInfo", nullptr, QV_TWEAK_RESET(AutoLODInfo), kAutoLODInfoKeys, nullptr},
};

#undef QV_TWEAK_RESET

}  // namespace

int ITweak::initialize()
{
    // Deleting null is harmless, so this serves the first call and also a repeated one, which
    // starts again from a fresh object.
    delete s_instance;
    // Stored before loading, so the object exists and i() returns it even when this function
    // returns 0.
    s_instance = new ITweak();
    // The defaults stay for every value a broken file leaves unread; the start-up fails.
    return s_instance->LoadFrom("data:scripts/tuning.lua") ? 1 : 0;
}

int ITweak::shutdown()
{
    delete s_instance;
    // Cleared so that a second shutdown does nothing and the static multipliers go back to their
    // constants instead of reading a deleted object.
    s_instance = nullptr;
    return 1;
}

ITweak* ITweak::i() { return s_instance; }

// Can be called at any time, as it falls back to 0.6 with no instance; code that goes through i()
// has to check for null itself.
float ITweak::VelocityMultiplier() { return s_instance != nullptr ? s_instance->Formation.VelocityMultiplier : kDefaultVelocityMultiplier; }

float ITweak::TurnVelocityMultiplier()
{
    return s_instance != nullptr ? s_instance->Formation.TurnVelocityMultiplier : kDefaultTurnVelocityMultiplier;
}

// A family the file does not list gets 1, which leaves the damage unchanged. It uses find and not
// the index operator, so a lookup adds no entry and the method can be const.
float ITweak::GetKamikazeMultiplierForArmourFamily(int32_t family) const
{
    const auto it = m_kamikazeFamilyMultipliers.find(family);
    return it != m_kamikazeFamilyMultipliers.end() ? it->second : 1.0f;
}

float ITweak::GetMultiplierCap(int32_t type) const
{
    // The range check keeps the index inside the array. A type of -1 or NUM_MultiplierTypes gets
    // the fixed 1.5, whatever default the file set.
    return type >= 0 && type < NUM_MultiplierTypes ? MultiplierCap[type] : 1.5f;
}

bool ITweak::LoadFrom(const char* path)
{
    // Made inside a member function so that it can bind the kamikaze map. The steps write straight
    // into this object, with no separate copy to fall back on if the load fails.
    TuningLoad load{*this, m_kamikazeFamilyMultipliers};
    return LoadTables<TuningLoad>(load, path, kTuningTables);
}
