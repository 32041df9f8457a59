/*
 * Holds the tuning values read from a Lua script, grouped by subject in one shared ITweak object.
 * Key arrays tie each script name to an offset in its group and a default, and kLegacyTables joins
 * those arrays to the groups and to the adjustments that follow reading. Those adjustments replace
 * some values in place with squares, reciprocals or a cosine, so a field may not hold the number
 * written in the script. initialize builds the object, loads it and logs a checksum that peers can
 * compare; i() gives access to it until shutdown. The checksum covers the adjusted values, so it
 * has to be taken after loading.
 */
#include "Source/Engine/ITweak.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "Source/Engine/ITweak_reader.h"
#include "Source/FileIO/CRC.h"
#include "Source/Mathlib/fastmath.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// The legacy multiplier type a script name gives (0 for none); the multiplier types' own file
// (MultiplierTypes.cpp) holds it.
enum MultiplierType : int32_t;
// The enum is declared without its enumerators but with a fixed int32_t base, which is enough to
// pass it around and cast it here. The full definition must keep the same base type, or the two
// declarations conflict.
MultiplierType getMultiplierTypeFromString(const std::string& name);

namespace {

using namespace ITweakReader;

// Owned by this file: initialize creates it, and both initialize and shutdown delete it. It is
// null before the first initialize and after shutdown.
ITweak* s_instance = nullptr;

// Default components for the Vector keys. Each such key passes a count beside the array, so an
// array needs at least that many floats: four for the colours, three for the directions and
// factors.
const float kOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kZeros[3] = {0.0f, 0.0f, 0.0f};
// Not exactly unit length (0.707 is rounded, giving about 0.99985). The Docking adjustment
// normalises whatever ends up in the group, so the defaults need no more digits.
const float kQueueSpacing[3] = {0.0f, 0.707f, -0.707f};
const float kQueueHeight[3] = {-1.0f, 0.0f, 0.0f};
const float kTrailFactors[3] = {0.0f, 1.0f, 1.0f};

// A zero direction becomes (0, 0, 1).
void MakeUnit(float* v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Written as a negated test so that a NaN length also takes this branch, since every ordered
    // comparison with NaN is false. The division below is therefore never by zero.
    if (!(length > 0.0f)) {
        v[0] = 0.0f;
        v[1] = 0.0f;
        v[2] = 1.0f;
        return;
    }
    // The length was taken before the loop, so overwriting the components one at a time does not
    // disturb the result: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

// Works in place, so the field keeps its name but changes meaning. It must run once per read: a
// second call on the same value would give the fourth power.
void Squared(float& value) { value = value * value; }

// The keys of each table in reading order, with where the group holds them and their defaults. A
// group's slot may hold what the file gives until the table is read (the dust clouds' dissipation
// time, the docking re-choosing time, the default cap in the first cap).
#define QV_AT(member) offsetof(ITweak::ResourceTweaks, member)
// Three of these do not stay as read: both goal tolerances are squared and StartFadeResources
// becomes its reciprocal once the table is done. The defaults here are therefore in the script's
// terms, not in the terms the rest of the program sees.
const TuningKey kResourceKeys[] = {
    Whole("similarDistance", QV_AT(similarDistance), 2000),
    Real("earlyDockingMinCapacity", QV_AT(earlyDockingMinCapacity), 0.5f),
    Real("earlyDockingFactor", QV_AT(earlyDockingFactor), 0.2f),
    Real("earlyDockingMinDistance", QV_AT(earlyDockingMinDistance), 3000.0f),
    Real("MaxDistancetoNewRU", QV_AT(MaxDistancetoNewRU), 6000.0f),
    Real("flyingToResourceGoalTolerance", QV_AT(flyingToResourceGoalTolerance), 100.0f),
    Real("flyingUpFromResourceGoalTolerance", QV_AT(flyingUpFromResourceGoalTolerance), 50.0f),
    Real("pointAboveResourceDistance", QV_AT(pointAboveResourceDistance), 200.0f),
    Real("startGettingInPositionDistanceFromResource", QV_AT(startGettingInPositionDistanceFromResource), 500.0f),
    Real("StartFadeResources", QV_AT(StartFadeResources), 100.0f),
    Real("initialExtraResourcesDistance", QV_AT(initialExtraResourcesDistance), 800.0f),
    Real("speechWaitTime", QV_AT(speechWaitTime), 20.0f),
    Real("speechIdleWaitTime", QV_AT(speechIdleWaitTime), 45.0f),
};
#undef QV_AT

// The macro is redefined for each group, because an offset counts from the start of that group,
// the same address its QV_GROUP entry returns. An offset taken from another group's type would
// land on the wrong field.
#define QV_AT(member) offsetof(ITweak::DustCloudTweaks, member)
// The script's dissipationTime goes into the dissipationPerSecond slot, so between reading and
// adjustment that slot holds a time, not a rate. The adjustment also needs maxCharge, which is why
// it waits until all the keys are read.
const TuningKey kDustCloudKeys[] = {
    Real("damageToChargeFactor", QV_AT(damageToChargeFactor), 1.0f),
    Real("jumpRadiusMultiplier", QV_AT(jumpRadiusMultiplier), 1.5f),
    Real("dissipationTime", QV_AT(dissipationPerSecond), 5.0f),
    Clipped("maxCharge", QV_AT(maxCharge), 1.0f, 100000.0f),
    Clipped("chargedPercentage", QV_AT(chargedPercentage), 0.1f, 1.0f),
    Real("progressLightningChargeDifference", QV_AT(progressLightningChargeDifference), 100.0f),
    Vector("chargedColour", QV_AT(chargedColour), 4, kOnes),
    Vector("chargedEmissiveColour", QV_AT(chargedEmissiveColour), 4, kOnes),
    Vector("sensorsOutlineColour", QV_AT(sensorsOutlineColour), 4, kOnes),
    Real("chargedEmissiveFalloffTime", QV_AT(chargedEmissiveFalloffTime), 1.0f),
    Real("maxSpinSpeed", QV_AT(maxSpinSpeed), 0.1f),
    Real("wobbleFrequency", QV_AT(wobbleFrequency), 3.0f),
    Real("wobbleAmplitude", QV_AT(wobbleAmplitude), 20.0f),
    Real("timeBetweenLightningMin", QV_AT(timeBetweenLightningMin), 2.0f),
    Real("timeBetweenLightningMax", QV_AT(timeBetweenLightningMax), 2.0f),
    Real("timeBetweenChargedLightningMin", QV_AT(timeBetweenChargedLightningMin), 2.0f),
    Real("timeBetweenChargedLightningMax", QV_AT(timeBetweenChargedLightningMax), 2.0f),
    Real("radiusScale", QV_AT(radiusScale), 0.8f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::NebulaTweaks, member)
const TuningKey kNebulaKeys[] = {
    Real("radiusScale", QV_AT(radiusScale), 0.8f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::FormationTweaks, member)
// The group also has removalValue, which has no key here and so cannot be tuned from the script;
// the table's adjustment sets it.
const TuningKey kFormationKeys[] = {
    Real("VelocityMultiplier", QV_AT(VelocityMultiplier), 0.6f),
    Real("TurnVelocityMultiplier", QV_AT(TurnVelocityMultiplier), 0.7f),
    Real("RecalcPathTime", QV_AT(RecalcPathTime), 2.0f),
    Real("PathFollowRadius", QV_AT(PathFollowRadius), 50.0f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::ShipTweaks, member)
const TuningKey kShipKeys[] = {
    Real("battleTimeOutTime", QV_AT(battleTimeOutTime), 10.0f),
    Real("sensorsHiddenTimeOutTime", QV_AT(sensorsHiddenTimeOutTime), 1.0f),
    Real("radiationTimeOutTime", QV_AT(radiationTimeOutTime), 1.0f),
    Real("chargedDustCloudTimeOutTime", QV_AT(chargedDustCloudTimeOutTime), 1.0f),
    Real("salvageSpawnPercentage", QV_AT(salvageSpawnPercentage), 0.2f),
    TracedText("subSystemMouseEnterSound", QV_AT(subSystemMouseEnterSound), "SFX_ButtonEnter",
        "Ship::subSystemMouseEnterSound string is too long in tuning.lua! Max size is 255"),
    TracedText("subSystemMouseClickSound", QV_AT(subSystemMouseClickSound), "SFX_ButtonClick",
        "Ship::subSystemMouseClickSound string is too long in tuning.lua! Max size is 255"),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::ShipControllerTweaks, member)
const TuningKey kShipControllerKeys[] = {
    Real("GoalInfluence", QV_AT(GoalInfluence), 0.3f),
    Real("zRotationAccelerationMultiplier", QV_AT(zRotationAccelerationMultiplier), 2.0f),
    Real("flightManeuverRotationBoost", QV_AT(flightManeuverRotationBoost), 2.0f),
    Real("accelerationPow", QV_AT(accelerationPow), 1.0f),
    Real("glancingBounceFactor", QV_AT(glancingBounceFactor), 0.6f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::DockingTweaks, member)
// timeForReChoosingDockShip is stored as a float in the slot later read as
// reChoosingDockShipTenths. timeForLatchInterpolation keeps its own slot, and a step is derived
// from it. Both directions may be given at any nonzero length, as they are normalised afterwards.
const TuningKey kDockingKeys[] = {
    Clipped("FlyBehindQueueDistance", QV_AT(FlyBehindQueueDistance), 0.0f, 10000.0f),
    Vector("QueueSpacingDirection", QV_AT(QueueSpacingDirection), 3, kQueueSpacing),
    Vector("QueueHeightDirection", QV_AT(QueueHeightDirection), 3, kQueueHeight),
    Clipped("dockQueueSelectionQueueMultiplier", QV_AT(dockQueueSelectionQueueMultiplier), 1.0f, 10000.0f),
    Clipped("dockQueueSelectionOccupiedMultiplier", QV_AT(dockQueueSelectionOccupiedMultiplier), 1.0f, 10000.0f),
    Clipped("approachDistanceMultiplier", QV_AT(approachDistanceMultiplier), 0.0f, 100.0f),
    Clipped("minDockingTime", QV_AT(minDockingTime), 0.2f, 100.0f),
    Whole("dockingDistanceBandSize", QV_AT(dockingDistanceBandSize), 500),
    Real("timeForReChoosingDockShip", QV_AT(timeForReChoosingDockShip), 1.0f),
    Real("timeForLatchInterpolation", QV_AT(timeForLatchInterpolation), 1.0f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::LaunchingTweaks, member)
const TuningKey kLaunchingKeys[] = {
    Text("familyDontAvoidOnLaunch", QV_AT(familyDontAvoidOnLaunch), "SmallRock",
        "Launching::familyDontAvoidOnLaunch string is too long in tuning.lua! Max size is 255"),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::ParadeTweaks, member)
const TuningKey kParadeKeys[] = {
    Real("ParadeDefaultGrowthSpacing", QV_AT(ParadeDefaultGrowthSpacing), 1000.0f),
    Real("rallyPointMinDistance", QV_AT(rallyPointMinDistance), 1500.0f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::ResearchDataTweaks, member)
const TuningKey kResearchDataKeys[] = {
    Clipped("ResearchShipExponent", QV_AT(ResearchShipExponent), 0.0f, 10.0f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::BuildDataTweaks, member)
const TuningKey kBuildDataKeys[] = {
    Real("retireRefundRatio", QV_AT(retireRefundRatio), 0.0f),
    Real("buildCancelRefundRatio", QV_AT(buildCancelRefundRatio), 0.0f),
    Real("buildMaxCircleSize", QV_AT(buildMaxCircleSize), 1.0f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::AvoidanceTweaks, member)
// Loaded like the other groups but left out of the sync token, so a difference between peers in
// these values does not show there. A new value that peers must agree on belongs in a group that
// is fed to the token.
const TuningKey kAvoidanceKeys[] = {
    Real("extraAvoidanceDistance", QV_AT(extraAvoidanceDistance), 10.0f),
    Real("extraShipAvoidanceDistance", QV_AT(extraShipAvoidanceDistance), 20.0f),
    Real("formationPathfindRadiusMultiplier", QV_AT(formationPathfindRadiusMultiplier), 2.0f),
    Real("formationPathfindRadiusAddition", QV_AT(formationPathfindRadiusAddition), 20.0f),
    Real("capsuleLookAheadTime", QV_AT(capsuleLookAheadTime), 2.0f),
    Real("shipPathfindLookAheadTime", QV_AT(shipPathfindLookAheadTime), 1.5f),
    Whole("avoidingForALongTimeTurns", QV_AT(avoidingForALongTimeTurns), 10),
    Text("familyAvoidanceBoxPriority", QV_AT(familyAvoidanceBoxPriority), "SmallRock",
        "Avoidance::familyAvoidanceBoxPriority string is too long in tuning.lua! Max size is 255"),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::OrderDataTweaks, member)
const TuningKey kOrderDataKeys[] = {
    Real("maxDistanceFromGoal", QV_AT(maxDistanceFromGoal), 500.0f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::WeaponFireTweaks, member)
const TuningKey kWeaponFireKeys[] = {
    Real("FriendlyFireRatio", QV_AT(FriendlyFireRatio), 0.0f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::HyperSpaceTweaks, member)
const TuningKey kHyperSpaceKeys[] = {
    Real("costPerMetre", QV_AT(costPerMetre), 0.1f),
    Real("minSpeedForHyperspace", QV_AT(minSpeedForHyperspace), 5.0f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::SensorPingTweaks, member)
const TuningKey kSensorPingKeys[] = {
    Real("cost", QV_AT(cost), 0.1f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::CaptureTweaks, member)
const TuningKey kCaptureKeys[] = {
    Real("zeroHealthMultiplier", QV_AT(zeroHealthMultiplier), 0.25f),
    Real("lowShipsPerShipMultiplier", QV_AT(lowShipsPerShipMultiplier), 0.1f),
    Real("highShipsPerShipMultiplier", QV_AT(highShipsPerShipMultiplier), 0.05f),
    Whole("highShips", QV_AT(highShips), 4),
    Real("minModifier", QV_AT(minModifier), 0.1f),
    Real("maxModifier", QV_AT(maxModifier), 2.0f),
    Real("immobilisedCaptureProgress", QV_AT(immobilisedCaptureProgress), 0.5f),
    Real("disableTime", QV_AT(disableTime), 2.0f),
    Real("startLatchCommandDistance", QV_AT(startLatchCommandDistance), 600.0f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::RepairInfoTweaks, member)
const TuningKey kRepairInfoKeys[] = {
    Real("timeToWaitAfterLastDamageBeforeUnlatching", QV_AT(timeToWaitAfterLastDamageBeforeUnlatching), 1.0f),
    Real("slowDownFactor", QV_AT(slowDownFactor), 0.7f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::UnitCapsInfoTweaks, member)
const TuningKey kUnitCapsInfoKeys[] = {
    Whole("minUnitCaps", QV_AT(minUnitCaps), 4),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::AutoFormationInfoTweaks, member)
const TuningKey kAutoFormationInfoKeys[] = {
    Real("paddingX", QV_AT(paddingX), 200.0f),
    Real("paddingY", QV_AT(paddingY), 200.0f),
    Real("paddingZ", QV_AT(paddingZ), 200.0f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::EngineTrailInfoTweaks, member)
// The numbered keys fill the elements of two arrays, one element per key, so a script can change a
// single one and leave the others at their defaults. The default times spread over 0 to 1 in
// thirds, and all four factor rows start from the same triple.
const TuningKey kEngineTrailInfoKeys[] = {
    Real("BaseToTrailTime0", QV_AT(BaseToTrailTime[0]), 0.0f),
    Real("BaseToTrailTime1", QV_AT(BaseToTrailTime[1]), 0.33f),
    Real("BaseToTrailTime2", QV_AT(BaseToTrailTime[2]), 0.66f),
    Real("BaseToTrailTime3", QV_AT(BaseToTrailTime[3]), 1.0f),
    Vector("BaseToTrailFactors0", QV_AT(BaseToTrailFactors[0]), 3, kTrailFactors),
    Vector("BaseToTrailFactors1", QV_AT(BaseToTrailFactors[1]), 3, kTrailFactors),
    Vector("BaseToTrailFactors2", QV_AT(BaseToTrailFactors[2]), 3, kTrailFactors),
    Vector("BaseToTrailFactors3", QV_AT(BaseToTrailFactors[3]), 3, kTrailFactors),
    Whole("TrailTextureWidth", QV_AT(TrailTextureWidth), 128),
    Real("NearFadeDistance", QV_AT(NearFadeDistance), 750.0f),
    Real("FarFadeDistance", QV_AT(FarFadeDistance), 2250.0f),
    Real("FarFadeValue", QV_AT(FarFadeValue), 0.3f),
    Real("TotalFadeStartDistance", QV_AT(TotalFadeStartDistance), FLT_MAX),
    Real("TotalFadeEndDistance", QV_AT(TotalFadeEndDistance), FLT_MAX),
    Real("TrailSaturationLimit", QV_AT(TrailSaturationLimit), 1.0f),
    Real("BurnSaturationLimit", QV_AT(BurnSaturationLimit), 1.0f),
    Real("OrphanFadeTime", QV_AT(OrphanFadeTime), 1.0f),
    Real("TrailColourLuminanceMin", QV_AT(TrailColourLuminanceMin), 0.1f),
    Real("BlackLimit", QV_AT(BlackLimit), 0.1f),
    Real("BlackTrailHue", QV_AT(BlackTrailHue), 0.0f),
    Real("BlackTrailSat", QV_AT(BlackTrailSat), 1.0f),
    Real("BlackTrailLum", QV_AT(BlackTrailLum), 0.5f),
    Flag("UseRefTexture", QV_AT(UseRefTexture), false),
    Flag("UseHueShift", QV_AT(UseHueShift), false),
    Vector("RefTextureColour", QV_AT(RefTextureColour), 4, kOnes),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::CombatInfoTweaks, member)
const TuningKey kCombatInfoKeys[] = {
    Real("numberOfSecondsForDamageAssesment", QV_AT(numberOfSecondsForDamageAssesment), 3.0f),
    Real("heavyDamageFraction", QV_AT(heavyDamageFraction), 0.3f),
    Real("damagedFraction", QV_AT(damagedFraction), 0.2f),
    Real("damagedFractionSubsystem", QV_AT(damagedFractionSubsystem), 0.4f),
    Real("criticallyDamagedFraction", QV_AT(criticallyDamagedFraction), 0.05f),
    Real("battleTrackerReductionFraction", QV_AT(battleTrackerReductionFraction), 0.99f),
    Real("priorityDistanceBandSize", QV_AT(priorityDistanceBandSize), 0.99f),
    Real("distanceBandSize", QV_AT(distanceBandSize), 0.99f),
    Whole("attackerBandSize", QV_AT(attackerBandSize), 400),
    Real("maxWeaponOffsetTime", QV_AT(maxWeaponOffsetTime), 0.6f),
    Whole("numberOfBlockedShotsBeforeMove", QV_AT(numberOfBlockedShotsBeforeMove), 15),
    Real("shieldDamageTimeout", QV_AT(shieldDamageTimeout), 1.0f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::LatchInfoTweaks, member)
// Despite its name, tooFarFromPointSqr is given in the script as a plain distance and squared
// after reading. The two flying values are squared as well, while initialOffsetFromLatchPoint
// stays as written.
const TuningKey kLatchInfoKeys[] = {
    Real("flyingToLatchPointTolerance", QV_AT(flyingToLatchPointTolerance), 10.0f),
    Real("flyingAboveLatchPointDistance", QV_AT(flyingAboveLatchPointDistance), 30.0f),
    Real("initialOffsetFromLatchPoint", QV_AT(initialOffsetFromLatchPoint), 70.0f),
    Real("tooFarFromPointSqr", QV_AT(tooFarFromPointSqr), 1000.0f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::StrikeGroupInfoTweaks, member)
// The script gives mirrorAngle in degrees and the two speed distances unsquared; all three are
// converted after reading. The fractions and the spacing stay as written.
const TuningKey kStrikeGroupInfoKeys[] = {
    Real("minSpeedFraction", QV_AT(minSpeedFraction), 0.4f),
    Real("maxSpeedFraction", QV_AT(maxSpeedFraction), 0.9f),
    Real("maxSpeedWhenCloserThan", QV_AT(maxSpeedWhenCloserThan), 200.0f),
    Real("minSpeedWhenFurtherThan", QV_AT(minSpeedWhenFurtherThan), 700.0f),
    Real("strikeGroupSpacing", QV_AT(strikeGroupSpacing), 150.0f),
    Real("mirrorAngle", QV_AT(mirrorAngle), 20.0f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::TimingInfoTweaks, member)
const TuningKey kTimingInfoKeys[] = {
    Whole("modifierTiming", QV_AT(modifierTiming), 10),
    Whole("combatScanForRetaliationTargetsTiming", QV_AT(combatScanForRetaliationTargetsTiming), 20),
    Whole("idleScanningForRetaliationTargetsTiming", QV_AT(idleScanningForRetaliationTargetsTiming), 30),
    Whole("guardScanningForRetaliationTargetsTiming", QV_AT(guardScanningForRetaliationTargetsTiming), 20),
    Whole("moveScanningForRetaliationTargetsTiming", QV_AT(moveScanningForRetaliationTargetsTiming), 30),
    Real("inactiveIdleTime", QV_AT(inactiveIdleTime), 10.0f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::MineLayingInfoTweaks, member)
const TuningKey kMineLayingInfoKeys[] = {
    Real("maxFieldRadius", QV_AT(maxFieldRadius), 5000.0f),
    Real("distanceMultiplierForSphere", QV_AT(distanceMultiplierForSphere), 0.001f),
    Real("mineSpacing", QV_AT(mineSpacing), 100.0f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::CollisionInfoTweaks, member)
const TuningKey kCollisionInfoKeys[] = {
    Real("kamikazeDamageMultiplier", QV_AT(kamikazeDamageMultiplier), 1.5f),
    Real("normalCollisionDamageMultiplier", QV_AT(normalCollisionDamageMultiplier), 0.01f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::FXInfoTweaks, member)
const TuningKey kFXInfoKeys[] = {
    Vector("windStrength", QV_AT(windStrength), 3, kZeros),
    Real("fadePointDistance", QV_AT(fadePointDistance), 4000.0f),
    Real("maxPointDistance", QV_AT(maxPointDistance), 8000.0f),
    Real("beamFadePercentage", QV_AT(beamFadePercentage), 0.75f),
};
#undef QV_AT

#define QV_AT(member) offsetof(ITweak::AutoLODInfoTweaks, member)
const TuningKey kAutoLODInfoKeys[] = {
    Real("DesiredFPS", QV_AT(DesiredFPS), 15.0f),
    Real("MinScaleFactor", QV_AT(MinScaleFactor), 1.0f),
    Real("MaxScaleFactor", QV_AT(MaxScaleFactor), 50.0f),
    Real("ScaleDelta", QV_AT(ScaleDelta), 0.08f),
    Real("IncreaseDelta", QV_AT(IncreaseDelta), 0.01f),
    Real("DecreaseDelta", QV_AT(DecreaseDelta), 0.005f),
    Real("RenderTimeDelta", QV_AT(RenderTimeDelta), 0.33f),
};
#undef QV_AT

// `default` caps every type, then each entry whose name is a multiplier type caps that type (1 when
// its value is no number). Names that are no type, `default` among them, change nothing, so the
// token follows only the named caps.
void ReadCaps(float* caps, LuaConfig& config)
{
    // The key at offset 0 has just put the script's default, or 1.5 without one, in the first
    // element. It is copied out here and spread over the whole array, which has to happen before
    // the named entries or it would wipe them out.
    const float cap = caps[0];
    for (int32_t type = 0; type < ITweak::kMultiplierCaps; ++type)
        caps[type] = cap;
    LuaConfig::Iterator it;
    // Walks the entries of the table being read, so this has to run while that table is still the
    // current one in the config. With a default of 2 and one entry naming type 7 with the value 3,
    // caps[7] ends as 3 and the rest stay 2.
    while (config.NextEntry(it)) {
        double value = 1.0;
        // The type is checked first, and a failed read also puts the value back to 1. An entry
        // holding text thus caps its type at 1, not at the table's default.
        if (it.type != LuaConfig::LT_Number || !config.GetNumber(it.name.c_str(), value))
            value = 1.0;
        const int32_t type = static_cast<int32_t>(getMultiplierTypeFromString(it.name));
        // Zero is the answer for a name that is no type, so it is skipped and the first element
        // keeps the default. The upper bound keeps the write inside the array should the enum have
        // more values than there are caps.
        if (type > 0 && type < ITweak::kMultiplierCaps)
            caps[type] = static_cast<float>(value);
    }
}

// The group is a bare float array with no members to take an offset of, hence the literal 0: the
// default lands in the first element, where ReadCaps picks it up. The other entries are found by
// walking the table, not by keys.
const TuningKey kMultiplierCapKeys[] = {
    Real("default", 0, 1.5f),
};

// A group is all zero bytes before its keys are read.
#define QV_GROUP(member)                                                                                        \
    [](ITweak& t) -> void* {                                                                                    \
        std::memset(&t.member, 0, sizeof t.member);                                                             \
        return &t.member;                                                                                       \
    }

// Each row gives the script table's name, the function that clears and returns the group, its keys
// and an optional last step. The order matters: clearing first, then the keys, then the last step,
// which relies on every key of its group being in place. Because reading starts afresh from
// cleared bytes, the squares are taken of script values and not of earlier squares. A new group
// needs a row here and, if peers must agree on it, a line in GetSyncToken.
const TuningTable<ITweak> kLegacyTables[] = {
    {"Resource", "ResourceCommand", QV_GROUP(Resource), kResourceKeys,
     [](ITweak& t, LuaConfig&) {
         // With the defaults, 100 becomes 10000 and 50 becomes 2500, so code using these two must
         // compare them with squared distances.
         Squared(t.Resource.flyingToResourceGoalTolerance);
         Squared(t.Resource.flyingUpFromResourceGoalTolerance);
         // Kept as a factor to multiply by: the default of 100 becomes 0.01. A larger number in
         // the script gives a smaller one here.
         t.Resource.StartFadeResources = 1.0f / t.Resource.StartFadeResources;
     }},
    {"DustCloud", nullptr, QV_GROUP(DustCloud), kDustCloudKeys,
     [](ITweak& t, LuaConfig&) {
         // The slot held dissipationTime until now.
         t.DustCloud.dissipationPerSecond = t.DustCloud.maxCharge / t.DustCloud.dissipationPerSecond;
     }},
    {"Nebula", nullptr, QV_GROUP(Nebula), kNebulaKeys, nullptr},
    {"Formation", nullptr, QV_GROUP(Formation), kFormationKeys,
     [](ITweak& t, LuaConfig&) {
         // The default radius of 50 is held as 2500 from here on.
         Squared(t.Formation.PathFollowRadius);
         // Has to be set after the group is cleared, since no key fills it and it would otherwise
         // stay 0.
         t.Formation.removalValue = 5.0f;
     }},
    {"Ship", nullptr, QV_GROUP(Ship), kShipKeys, nullptr},
    {"ShipController", nullptr, QV_GROUP(ShipController), kShipControllerKeys, nullptr},
    {"Docking", nullptr, QV_GROUP(Docking), kDockingKeys,
     [](ITweak& t, LuaConfig&) {
         // The defaults go through the same steps as values from the script, so both directions
         // are of unit length whichever was used.
         ITweak::DockingTweaks& d = t.Docking;
         MakeUnit(d.QueueSpacingDirection);
         MakeUnit(d.QueueHeightDirection);
         float read = 0.0f;
         // The slot is declared as an integer but holds the bits of a float at this point, so the
         // bits are copied out unchanged. Reading it as an integer would give 1065353216 for a
         // time of 1.0.
         std::memcpy(&read, &d.reChoosingDockShipTenths, sizeof read);
         // Converts to whole tenths, dropping the remainder: 1.0 becomes 10, and 0.25 becomes 2.
         // This overwrites the float, so it must come after the copy above.
         d.reChoosingDockShipTenths = static_cast<int32_t>(read * 10.0f);
         // The share of the interpolation covered in a tenth of the time unit: a time of 1 gives
         // 0.1, a time of 2 gives 0.05. The time itself is left as read.
         d.latchInterpolationStep = 0.1f / d.timeForLatchInterpolation;
     }},
    {"Launching", nullptr, QV_GROUP(Launching), kLaunchingKeys, nullptr},
    {"Parade", nullptr, QV_GROUP(Parade), kParadeKeys, nullptr},
    {"ResearchData", nullptr, QV_GROUP(ResearchData), kResearchDataKeys, nullptr},
    {"BuildData", nullptr, QV_GROUP(BuildData), kBuildDataKeys, nullptr},
    {"Avoidance", nullptr, QV_GROUP(Avoidance), kAvoidanceKeys, nullptr},
    {"OrderData", nullptr, QV_GROUP(OrderData), kOrderDataKeys, nullptr},
    {"WeaponFire", nullptr, QV_GROUP(WeaponFire), kWeaponFireKeys, nullptr},
    {"HyperSpace", nullptr, QV_GROUP(HyperSpace), kHyperSpaceKeys, nullptr},
    {"SensorPing", nullptr, QV_GROUP(SensorPing), kSensorPingKeys, nullptr},
    {"Capture", nullptr, QV_GROUP(Capture), kCaptureKeys, nullptr},
    {"RepairInfo", nullptr, QV_GROUP(RepairInfo), kRepairInfoKeys, nullptr},
    {"UnitCapsInfo", nullptr, QV_GROUP(UnitCapsInfo), kUnitCapsInfoKeys, nullptr},
    {"AutoFormationInfo", nullptr, QV_GROUP(AutoFormationInfo), kAutoFormationInfoKeys, nullptr},
    {"EngineTrailInfo", nullptr, QV_GROUP(EngineTrailInfo), kEngineTrailInfoKeys,
     [](ITweak& t, LuaConfig&) {
         ITweak::EngineTrailInfoTweaks& e = t.EngineTrailInfo;
         // Puts the pair in ascending order. Since both default to FLT_MAX, a script giving only
         // an end of 5000 has its start above its end, and the swap leaves a start of 5000 and an
         // end of FLT_MAX.
         if (e.TotalFadeStartDistance > e.TotalFadeEndDistance)
             std::swap(e.TotalFadeStartDistance, e.TotalFadeEndDistance);
     }},
    {"CombatInfo", nullptr, QV_GROUP(CombatInfo), kCombatInfoKeys, nullptr},
    {"LatchInfo", nullptr, QV_GROUP(LatchInfo), kLatchInfoKeys,
     [](ITweak& t, LuaConfig&) {
         // By default 1000 becomes 1000000, and the two below go from 10 to 100 and from 30 to
         // 900. Only here does the first value come to match its name.
         Squared(t.LatchInfo.tooFarFromPointSqr);
         Squared(t.LatchInfo.flyingToLatchPointTolerance);
         Squared(t.LatchInfo.flyingAboveLatchPointDistance);
     }},
    {"StrikeGroupInfo", nullptr, QV_GROUP(StrikeGroupInfo), kStrikeGroupInfoKeys,
     [](ITweak& t, LuaConfig&) {
         // The default 200 becomes 40000 and the 700 below becomes 490000. Squaring keeps their
         // order as long as neither is negative.
         Squared(t.StrikeGroupInfo.maxSpeedWhenCloserThan);
         Squared(t.StrikeGroupInfo.minSpeedWhenFurtherThan);
         // Degrees are turned into radians and then into a cosine: 20 gives about 0.94 and 60
         // gives 0.5. A wider angle thus means a smaller stored value, which reverses the sense of
         // comparisons.
         t.StrikeGroupInfo.mirrorAngle = fmCos(t.StrikeGroupInfo.mirrorAngle * 0.017453292f);
     }},
    {"TimingInfo", nullptr, QV_GROUP(TimingInfo), kTimingInfoKeys, nullptr},
    {"MineLayingInfo", nullptr, QV_GROUP(MineLayingInfo), kMineLayingInfoKeys, nullptr},
    {"CollisionInfo", nullptr, QV_GROUP(CollisionInfo), kCollisionInfoKeys, nullptr},
    {"FXInfo", nullptr, QV_GROUP(FXInfo), kFXInfoKeys, nullptr},
    {"MultiplierCap", nullptr, QV_GROUP(MultiplierCap), kMultiplierCapKeys,
     [](ITweak& t, LuaConfig& config) { ReadCaps(t.MultiplierCap, config); }},
    {"AutoLODInfo", nullptr, QV_GROUP(AutoLODInfo), kAutoLODInfoKeys, nullptr},
};

#undef QV_GROUP

}  // namespace

// May be called again to reload: the old object is deleted and a new one takes its place, so a
// pointer kept from an earlier i() no longer points to a live object. The result is true even when
// the script does not load, because the defaults are enough to go on with.
bool ITweak::initialize()
{
    delete s_instance;
    s_instance = new ITweak();
    // A file that does not load has been reported; every value keeps its default.
    s_instance->LoadFrom("data:scripts/tuning.lua");
    // What peers compare, for a log read beside another peer's.
    dbTracefAux("ITweak: sync token %08x", s_instance->GetSyncToken());
    return true;
}

// Clearing the pointer after the delete lets i() report that nothing is there, and makes a second
// call harmless, as deleting null does nothing.
bool ITweak::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

// The object stays owned by this file, so callers must not delete it. They get null outside the
// span between initialize and shutdown.
ITweak* ITweak::i() { return s_instance; }

bool ITweak::LoadFrom(const char* path) { return LoadTables<ITweak>(*this, path, kLegacyTables); }

// Type 0 is inside the range and returns the table's default cap. Outside the range the answer is
// a fixed 1.5, which does not follow the script: with a default of 2 there, type 0 gives 2 and
// type -1 gives 1.5.
float ITweak::GetMultiplierCap(int32_t type) const
{
    return type >= 0 && type < kMultiplierCaps ? MultiplierCap[type] : 1.5f;
}

// Peers with equal tuning get equal tokens whatever the layout or comments of their scripts,
// because the loaded values are hashed and not the text. Differences that the adjustments remove
// do not show either: re-choosing times of 0.25 and 0.29 both end as 2 tenths.
uint32_t ITweak::GetSyncToken() const
{
    CRC crc;
    // Hashes a group as raw bytes, including any padding between its fields. Clearing each group
    // before reading keeps bytes that no key writes the same from one peer to the next. The size
    // comes from the group's type, so a field added to a group is covered without a change here.
    const auto feed = [&crc](const auto& group) { crc.AddValues(&group, static_cast<uint32_t>(sizeof group)); };
    // One checksum runs through all the groups, so their order is part of the result. Moving,
    // adding or removing a line changes the token even for identical tuning, and peers compare
    // equal only if they feed the same groups in the same order.
    feed(Resource);
    feed(DustCloud);
    feed(Nebula);
    feed(Formation);
    feed(Ship);
    feed(ShipController);
    feed(Docking);
    feed(Launching);
    feed(Parade);
    feed(ResearchData);
    feed(BuildData);
    // The avoidance values are each peer's own: not fed.
    feed(OrderData);
    feed(WeaponFire);
    feed(HyperSpace);
    feed(SensorPing);
    feed(Capture);
    feed(RepairInfo);
    feed(UnitCapsInfo);
    feed(AutoFormationInfo);
    feed(EngineTrailInfo);
    feed(CombatInfo);
    feed(LatchInfo);
    feed(StrikeGroupInfo);
    feed(TimingInfo);
    feed(MineLayingInfo);
    feed(CollisionInfo);
    feed(FXInfo);
    // The whole cap array goes in, so types the script never names count too, with the default cap
    // they were given.
    feed(MultiplierCap);
    // The level-of-detail values count as well: peers whose scripts differ only in DesiredFPS get
    // different tokens.
    feed(AutoLODInfo);
    return crc.GetValue();
}
