#include "Source/Engine/ITweak.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Mathlib/fastmath.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

ITweak* s_instance = nullptr;

constexpr float kDefaultVelocityMultiplier = 0.6f;
constexpr float kDefaultTurnVelocityMultiplier = 0.7f;

void __LCMsgTrace(const char* format, const char* table, const char* key) { dbTracefAux(format, table, key); }

// Reads the keys of one table of the tuning file: a present key of the right type is stored, a
// missing one traces and takes its default.
class TableReader {
public:
    TableReader(LuaConfig& config, const char* table, const char* reportedName)
        : m_config(config), m_name(reportedName != nullptr ? reportedName : table)
    {
        m_config.PushTableEx(table);
    }
    ~TableReader() { m_config.PopTable(); }
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    bool IsNumber(const char* key) { return m_config.GetType(key) == LuaConfig::LT_Number; }

    float F(const char* key, float def)
    {
        double value = 0.0;
        if (IsNumber(key) && m_config.GetNumber(key, value))
            return static_cast<float>(value);
        Missing(key, "%s field '%s' is missing, setting to default");
        return def;
    }

    // A value with a range: clipped into it; missing gives the minimum.
    float Clip(const char* key, float minimum, float maximum)
    {
        double value = 0.0;
        if (!IsNumber(key) || !m_config.GetNumber(key, value)) {
            Missing(key, "%s field '%s' is missing, setting to min");
            return minimum;
        }
        float stored = static_cast<float>(value);
        if (stored < minimum || stored > maximum) {
            __LCMsgTrace("%s field '%s' is out of bounds, clipping to valid range", m_name, key);
            stored = stored < minimum ? minimum : maximum;
        }
        return stored;
    }

    uint32_t U(const char* key, uint32_t def)
    {
        double value = 0.0;
        if (IsNumber(key) && m_config.GetNumber(key, value))
            return static_cast<uint32_t>(static_cast<int64_t>(value));
        Missing(key, "%s field '%s' is missing, setting to default");
        return def;
    }

    bool B(const char* key, bool def)
    {
        double value = 0.0;
        if (IsNumber(key) && m_config.GetNumber(key, value))
            return value != 0.0;
        Missing(key, "%s field '%s' is missing, setting to default");
        return def;
    }

    void V(const char* key, float* out, uint32_t count, const float* def)
    {
        float read[4] = {};
        if (m_config.GetType(key) == LuaConfig::LT_Table && m_config.GetFloatArray(key, read, count) == count) {
            std::memcpy(out, read, sizeof(float) * count);
            return;
        }
        Missing(key, "%s field '%s' is missing, setting to default");
        std::memcpy(out, def, sizeof(float) * count);
    }

    // Returns false when the text did not fit the 256-byte member (it is cut to 255 characters).
    bool S(const char* key, char (&out)[256], const char* def)
    {
        std::string value;
        if (m_config.GetType(key) != LuaConfig::LT_String || !m_config.GetString(key, value)) {
            Missing(key, "%s field '%s' is missing, setting to default");
            value = def;
        }
        std::snprintf(out, sizeof out, "%s", value.c_str());
        return value.size() < sizeof out;
    }

    LuaConfig& config() { return m_config; }

private:
    void Missing(const char* key, const char* format) { __LCMsgTrace(format, m_name, key); }

    LuaConfig& m_config;
    const char* m_name;
};

void Normalise(float* v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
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

const float kOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kZeros[4] = {0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

int ITweak::initialize()
{
    delete s_instance;
    s_instance = new ITweak();
    // The defaults stay for every value a broken file leaves unread; the start-up fails.
    return s_instance->LoadFrom("data:scripts/tuning.lua") ? 1 : 0;
}

int ITweak::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return 1;
}

ITweak* ITweak::i() { return s_instance; }

float ITweak::VelocityMultiplier() { return s_instance != nullptr ? s_instance->Formation.VelocityMultiplier : kDefaultVelocityMultiplier; }

float ITweak::TurnVelocityMultiplier()
{
    return s_instance != nullptr ? s_instance->Formation.TurnVelocityMultiplier : kDefaultTurnVelocityMultiplier;
}

float ITweak::GetKamikazeMultiplierForArmourFamily(int32_t family) const
{
    const auto it = m_kamikazeFamilyMultipliers.find(family);
    return it != m_kamikazeFamilyMultipliers.end() ? it->second : 1.0f;
}

float ITweak::GetMultiplierCap(int32_t type) const
{
    return type >= 0 && type < NUM_MultiplierTypes ? MultiplierCap[type] : 1.5f;
}

bool ITweak::LoadFrom(const char* path)
{
    LuaConfig config("tuning");
    const bool loaded = config.LoadFile(path);
    if (!loaded)
        dbFatalfAux("MOD -- Failed to load tuning file %s", path);

    {
        Resource = ResourceTweaks{};
        TableReader r(config, "Resource", "ResourceCommand");
        ResourceTweaks& t = Resource;
        t.similarDistance = r.U("similarDistance", 2000);
        t.earlyDockingMinCapacity = r.F("earlyDockingMinCapacity", 0.5f);
        t.earlyDockingFactor = r.F("earlyDockingFactor", 0.2f);
        t.earlyDockingMinDistance = r.F("earlyDockingMinDistance", 3000.0f);
        t.MaxDistancetoNewRU = r.F("MaxDistancetoNewRU", 6000.0f);
        t.flyingToResourceGoalTolerance = r.F("flyingToResourceGoalTolerance", 100.0f);
        t.flyingToResourceGoalTolerance *= t.flyingToResourceGoalTolerance;
        t.flyingUpFromResourceGoalTolerance = r.F("flyingUpFromResourceGoalTolerance", 50.0f);
        t.flyingUpFromResourceGoalTolerance *= t.flyingUpFromResourceGoalTolerance;
        t.pointAboveResourceDistance = r.F("pointAboveResourceDistance", 200.0f);
        t.startGettingInPositionDistanceFromResource = r.F("startGettingInPositionDistanceFromResource", 500.0f);
        t.StartFadeResources = 1.0f / r.F("StartFadeResources", 100.0f);
        t.initialExtraResourcesDistance = r.F("initialExtraResourcesDistance", 800.0f);
        t.speechWaitTime = r.F("speechWaitTime", 20.0f);
        t.speechIdleWaitTime = r.F("speechIdleWaitTime", 45.0f);
    }
    {
        DustCloud = DustCloudTweaks{};
        TableReader r(config, "DustCloud", nullptr);
        DustCloudTweaks& t = DustCloud;
        t.damageToChargeFactor = r.F("damageToChargeFactor", 1.0f);
        t.jumpRadiusMultiplier = r.F("jumpRadiusMultiplier", 1.5f);
        const float dissipationTime = r.F("dissipationTime", 5.0f);
        t.maxCharge = r.Clip("maxCharge", 1.0f, 100000.0f);
        t.chargeDropPerUpdate = t.maxCharge / dissipationTime;
        t.chargedPercentage = r.Clip("chargedPercentage", 0.1f, 1.0f);
        t.progressLightningChargeDifference = r.F("progressLightningChargeDifference", 100.0f);
        r.V("chargedColour", t.chargedColour, 4, kOnes);
        r.V("chargedEmissiveColour", t.chargedEmissiveColour, 4, kOnes);
        r.V("sensorsOutlineColour", t.sensorsOutlineColour, 4, kOnes);
        t.chargedEmissiveFalloffTime = r.F("chargedEmissiveFalloffTime", 1.0f);
        t.maxSpinSpeed = r.F("maxSpinSpeed", 0.1f);
        t.wobbleFrequency = r.F("wobbleFrequency", 3.0f);
        t.wobbleAmplitude = r.F("wobbleAmplitude", 20.0f);
        t.timeBetweenLightningMin = r.F("timeBetweenLightningMin", 2.0f);
        t.timeBetweenLightningMax = r.F("timeBetweenLightningMax", 2.0f);
        t.timeBetweenChargedLightningMin = r.F("timeBetweenChargedLightningMin", 2.0f);
        t.timeBetweenChargedLightningMax = r.F("timeBetweenChargedLightningMax", 2.0f);
        t.radiusScale = r.F("radiusScale", 0.8f);
    }
    {
        Nebula = NebulaTweaks{};
        TableReader r(config, "Nebula", nullptr);
        Nebula.radiusScale = r.F("radiusScale", 0.8f);
    }
    {
        Formation = FormationTweaks{};
        TableReader r(config, "Formation", nullptr);
        FormationTweaks& t = Formation;
        t.VelocityMultiplier = r.F("VelocityMultiplier", kDefaultVelocityMultiplier);
        t.TurnVelocityMultiplier = r.F("TurnVelocityMultiplier", kDefaultTurnVelocityMultiplier);
        t.RecalcPathTime = r.F("RecalcPathTime", 2.0f);
        t.PathFollowRadius = r.F("PathFollowRadius", 50.0f);
        t.PathFollowRadius *= t.PathFollowRadius;
        t.removalValue = 5.0f;
    }
    {
        Ship = ShipTweaks{};
        TableReader r(config, "Ship", nullptr);
        ShipTweaks& t = Ship;
        t.battleTimeOutTime = r.F("battleTimeOutTime", 10.0f);
        t.sensorsHiddenTimeOutTime = r.F("sensorsHiddenTimeOutTime", 1.0f);
        t.radiationTimeOutTime = r.F("radiationTimeOutTime", 1.0f);
        t.chargedDustCloudTimeOutTime = r.F("chargedDustCloudTimeOutTime", 1.0f);
        t.salvageSpawnPercentage = r.F("salvageSpawnPercentage", 0.2f);
        r.S("subSystemMouseEnterSound", t.subSystemMouseEnterSound, "SFX_ButtonEnter");
        r.S("subSystemMouseClickSound", t.subSystemMouseClickSound, "SFX_ButtonClick");
    }
    {
        ShipController = ShipControllerTweaks{};
        TableReader r(config, "ShipController", nullptr);
        ShipControllerTweaks& t = ShipController;
        t.GoalInfluence = r.F("GoalInfluence", 0.3f);
        t.zRotationAccelerationMultiplier = r.F("zRotationAccelerationMultiplier", 2.0f);
        t.flightManeuverRotationBoost = r.F("flightManeuverRotationBoost", 2.0f);
        t.accelerationPow = r.F("accelerationPow", 1.0f);
        t.glancingBounceFactor = r.F("glancingBounceFactor", 0.6f);
    }
    {
        Docking = DockingTweaks{};
        TableReader r(config, "Docking", nullptr);
        DockingTweaks& t = Docking;
        t.FlyBehindQueueDistance = r.Clip("FlyBehindQueueDistance", 0.0f, 10000.0f);
        const float spacing[3] = {0.0f, 0.707f, -0.707f};
        const float height[3] = {-1.0f, 0.0f, 0.0f};
        r.V("QueueSpacingDirection", t.QueueSpacingDirection, 3, spacing);
        r.V("QueueHeightDirection", t.QueueHeightDirection, 3, height);
        Normalise(t.QueueSpacingDirection);
        Normalise(t.QueueHeightDirection);
        t.dockQueueSelectionQueueMultiplier = r.Clip("dockQueueSelectionQueueMultiplier", 1.0f, 10000.0f);
        t.dockQueueSelectionOccupiedMultiplier = r.Clip("dockQueueSelectionOccupiedMultiplier", 1.0f, 10000.0f);
        t.approachDistanceMultiplier = r.Clip("approachDistanceMultiplier", 0.0f, 100.0f);
        t.minDockingTime = r.Clip("minDockingTime", 0.2f, 100.0f);
        t.dockingDistanceBandSize = r.U("dockingDistanceBandSize", 500);
        t.timeForReChoosingDockShip = r.F("timeForReChoosingDockShip", 1.0f);
        t.timeForReChoosingDockShipTenths = static_cast<uint32_t>(t.timeForReChoosingDockShip * 10.0f);
        t.timeForLatchInterpolation = r.F("timeForLatchInterpolation", 1.0f);
        t.latchInterpolationStep = 0.1f / t.timeForLatchInterpolation;
    }
    {
        Launching = LaunchingTweaks{};
        TableReader r(config, "Launching", nullptr);
        if (!r.S("familyDontAvoidOnLaunch", Launching.familyDontAvoidOnLaunch, "SmallRock"))
            dbFatalfAux("Launching::familyDontAvoidOnLaunch string is too long in tuning.lua! Max size is 255");
    }
    {
        Parade = ParadeTweaks{};
        TableReader r(config, "Parade", nullptr);
        Parade.ParadeDefaultGrowthSpacing = r.F("ParadeDefaultGrowthSpacing", 1000.0f);
        Parade.rallyPointMinDistance = r.F("rallyPointMinDistance", 1500.0f);
    }
    {
        ResearchData = ResearchDataTweaks{};
        TableReader r(config, "ResearchData", nullptr);
        ResearchData.ResearchShipExponent = r.Clip("ResearchShipExponent", 0.0f, 10.0f);
    }
    {
        BuildData = BuildDataTweaks{};
        TableReader r(config, "BuildData", nullptr);
        BuildData.retireRefundRatio = r.F("retireRefundRatio", 0.0f);
        BuildData.buildCancelRefundRatio = r.F("buildCancelRefundRatio", 0.0f);
        BuildData.buildMaxCircleSize = r.F("buildMaxCircleSize", 1.0f);
    }
    {
        Avoidance = AvoidanceTweaks{};
        TableReader r(config, "Avoidance", nullptr);
        AvoidanceTweaks& t = Avoidance;
        t.extraAvoidanceDistance = r.F("extraAvoidanceDistance", 10.0f);
        t.extraShipAvoidanceDistance = r.F("extraShipAvoidanceDistance", 20.0f);
        t.formationPathfindRadiusMultiplier = r.F("formationPathfindRadiusMultiplier", 2.0f);
        t.formationPathfindRadiusAddition = r.F("formationPathfindRadiusAddition", 20.0f);
        t.capsuleLookAheadTime = r.F("capsuleLookAheadTime", 2.0f);
        t.shipPathfindLookAheadTime = r.F("shipPathfindLookAheadTime", 1.5f);
        t.avoidingForALongTimeTurns = r.U("avoidingForALongTimeTurns", 10);
        if (!r.S("familyAvoidanceBoxPriority", t.familyAvoidanceBoxPriority, "SmallRock"))
            dbFatalfAux("Avoidance::familyAvoidanceBoxPriority string is too long in tuning.lua! Max size is 255");
    }
    {
        OrderData = OrderDataTweaks{};
        TableReader r(config, "OrderData", nullptr);
        OrderData.maxDistanceFromGoal = r.F("maxDistanceFromGoal", 500.0f);
    }
    {
        WeaponFire = WeaponFireTweaks{};
        TableReader r(config, "WeaponFire", nullptr);
        WeaponFire.FriendlyFireRatio = r.F("FriendlyFireRatio", 0.0f);
    }
    {
        HyperSpace = HyperSpaceTweaks{};
        TableReader r(config, "HyperSpace", nullptr);
        HyperSpace.costPerMetre = r.F("costPerMetre", 0.1f);
        HyperSpace.minSpeedForHyperspace = r.F("minSpeedForHyperspace", 5.0f);
    }
    {
        SensorPing = SensorPingTweaks{};
        TableReader r(config, "SensorPing", nullptr);
        SensorPing.cost = r.F("cost", 0.1f);
    }
    {
        Capture = CaptureTweaks{};
        TableReader r(config, "Capture", nullptr);
        CaptureTweaks& t = Capture;
        t.zeroHealthMultiplier = r.F("zeroHealthMultiplier", 0.25f);
        t.lowShipsPerShipMultiplier = r.F("lowShipsPerShipMultiplier", 0.1f);
        t.highShipsPerShipMultiplier = r.F("highShipsPerShipMultiplier", 0.05f);
        t.highShips = r.U("highShips", 4);
        t.minModifier = r.F("minModifier", 0.1f);
        t.maxModifier = r.F("maxModifier", 2.0f);
        t.immobilisedCaptureProgress = r.F("immobilisedCaptureProgress", 0.5f);
        t.disableTime = r.F("disableTime", 2.0f);
        t.startLatchCommandDistance = r.F("startLatchCommandDistance", 600.0f);
    }
    {
        RepairInfo = RepairInfoTweaks{};
        TableReader r(config, "RepairInfo", nullptr);
        RepairInfo.timeToWaitAfterLastDamageBeforeUnlatching = r.F("timeToWaitAfterLastDamageBeforeUnlatching", 1.0f);
        RepairInfo.slowDownFactor = r.F("slowDownFactor", 0.7f);
    }
    {
        UnitCapsInfo = UnitCapsInfoTweaks{};
        TableReader r(config, "UnitCapsInfo", nullptr);
        UnitCapsInfo.minUnitCaps = r.U("minUnitCaps", 4);
    }
    {
        AutoFormationInfo = AutoFormationInfoTweaks{};
        TableReader r(config, "AutoFormationInfo", nullptr);
        AutoFormationInfo.paddingX = r.F("paddingX", 200.0f);
        AutoFormationInfo.paddingY = r.F("paddingY", 200.0f);
        AutoFormationInfo.paddingZ = r.F("paddingZ", 200.0f);
    }
    {
        EngineTrailInfo = EngineTrailInfoTweaks{};
        TableReader r(config, "EngineTrailInfo", nullptr);
        EngineTrailInfoTweaks& t = EngineTrailInfo;
        static const char* const kTimes[4] = {"BaseToTrailTime0", "BaseToTrailTime1", "BaseToTrailTime2", "BaseToTrailTime3"};
        static const float kTimeDefaults[4] = {0.0f, 0.33f, 0.66f, 1.0f};
        static const char* const kFactors[4] = {"BaseToTrailFactors0", "BaseToTrailFactors1", "BaseToTrailFactors2",
                                                "BaseToTrailFactors3"};
        const float factorDefault[3] = {0.0f, 1.0f, 1.0f};
        for (int i = 0; i < 4; ++i)
            t.BaseToTrailTime[i] = r.F(kTimes[i], kTimeDefaults[i]);
        for (int i = 0; i < 4; ++i)
            r.V(kFactors[i], t.BaseToTrailFactors[i], 3, factorDefault);
        t.TrailTextureWidth = r.U("TrailTextureWidth", 128);
        t.NearFadeDistance = r.F("NearFadeDistance", 750.0f);
        t.FarFadeDistance = r.F("FarFadeDistance", 2250.0f);
        t.FarFadeValue = r.F("FarFadeValue", 0.3f);
        t.TotalFadeStartDistance = r.F("TotalFadeStartDistance", FLT_MAX);
        t.TotalFadeEndDistance = r.F("TotalFadeEndDistance", FLT_MAX);
        if (t.TotalFadeStartDistance > t.TotalFadeEndDistance)
            std::swap(t.TotalFadeStartDistance, t.TotalFadeEndDistance);
        t.TrailSaturationLimit = r.F("TrailSaturationLimit", 1.0f);
        t.BurnSaturationLimit = r.F("BurnSaturationLimit", 1.0f);
        t.OrphanFadeTime = r.F("OrphanFadeTime", 1.0f);
        t.TrailColourLuminanceMin = r.F("TrailColourLuminanceMin", 0.1f);
        t.BlackLimit = r.F("BlackLimit", 0.1f);
        t.BlackTrailHue = r.F("BlackTrailHue", 0.0f);
        t.BlackTrailSat = r.F("BlackTrailSat", 1.0f);
        t.BlackTrailLum = r.F("BlackTrailLum", 0.5f);
        t.UseRefTexture = r.B("UseRefTexture", false);
        t.UseHueShift = r.B("UseHueShift", false);
        r.V("RefTextureColour", t.RefTextureColour, 4, kOnes);
    }
    {
        CombatInfo = CombatInfoTweaks{};
        TableReader r(config, "CombatInfo", nullptr);
        CombatInfoTweaks& t = CombatInfo;
        t.numberOfSecondsForDamageAssesment = r.F("numberOfSecondsForDamageAssesment", 3.0f);
        t.heavyDamageFraction = r.F("heavyDamageFraction", 0.3f);
        t.damagedFraction = r.F("damagedFraction", 0.2f);
        t.damagedFractionSubsystem = r.F("damagedFractionSubsystem", 0.4f);
        t.criticallyDamagedFraction = r.F("criticallyDamagedFraction", 0.05f);
        t.battleTrackerReductionFraction = r.F("battleTrackerReductionFraction", 0.99f);
        t.priorityDistanceBandSize = r.F("priorityDistanceBandSize", 0.99f);
        t.distanceBandSize = r.F("distanceBandSize", 0.99f);
        t.attackerBandSize = r.U("attackerBandSize", 400);
        t.maxWeaponOffsetTime = r.F("maxWeaponOffsetTime", 0.6f);
        t.numberOfBlockedShotsBeforeMove = r.U("numberOfBlockedShotsBeforeMove", 15);
        t.shieldDamageTimeout = r.F("shieldDamageTimeout", 1.0f);
    }
    {
        LatchInfo = LatchInfoTweaks{};
        TableReader r(config, "LatchInfo", nullptr);
        LatchInfoTweaks& t = LatchInfo;
        const float tolerance = r.F("flyingToLatchPointTolerance", 10.0f);
        t.flyingToLatchPointTolerance = tolerance * tolerance;
        t.flyingToLatchPointToleranceHalfSqr = (tolerance / 2.0f) * (tolerance / 2.0f);
        const float above = r.F("flyingAboveLatchPointDistance", 30.0f);
        t.flyingAboveLatchPointDistance = above * above;
        t.flyingAboveLatchPointDistanceHalfSqr = (above / 2.0f) * (above / 2.0f);
        t.initialOffsetFromLatchPoint = r.F("initialOffsetFromLatchPoint", 70.0f);
        t.tooFarFromPointSqr = r.F("tooFarFromPointSqr", 1000.0f);
        t.tooFarFromPointSqr *= t.tooFarFromPointSqr;
    }
    {
        StrikeGroupInfo = StrikeGroupInfoTweaks{};
        TableReader r(config, "StrikeGroupInfo", nullptr);
        StrikeGroupInfoTweaks& t = StrikeGroupInfo;
        t.minSpeedFraction = r.F("minSpeedFraction", 0.4f);
        t.maxSpeedFraction = r.F("maxSpeedFraction", 0.9f);
        t.maxSpeedWhenCloserThan = r.F("maxSpeedWhenCloserThan", 200.0f);
        t.maxSpeedWhenCloserThan *= t.maxSpeedWhenCloserThan;
        t.minSpeedWhenFurtherThan = r.F("minSpeedWhenFurtherThan", 700.0f);
        t.minSpeedWhenFurtherThan *= t.minSpeedWhenFurtherThan;
        t.strikeGroupSpacing = r.F("strikeGroupSpacing", 150.0f);
        t.mirrorAngle = fmCos(r.F("mirrorAngle", 20.0f) * 0.017453292f);
        t.batchlingDockDelay = r.F("batchlingDockDelay", 1.25f);
    }
    {
        TimingInfo = TimingInfoTweaks{};
        TableReader r(config, "TimingInfo", nullptr);
        TimingInfoTweaks& t = TimingInfo;
        t.modifierTiming = r.U("modifierTiming", 10);
        t.combatScanForRetaliationTargetsTiming = r.U("combatScanForRetaliationTargetsTiming", 20);
        t.idleScanningForRetaliationTargetsTiming = r.U("idleScanningForRetaliationTargetsTiming", 30);
        t.guardScanningForRetaliationTargetsTiming = r.U("guardScanningForRetaliationTargetsTiming", 20);
        t.moveScanningForRetaliationTargetsTiming = r.U("moveScanningForRetaliationTargetsTiming", 30);
        t.inactiveIdleTime = r.F("inactiveIdleTime", 10.0f);
        t.moveToHomeWaitTime = r.F("moveToHomeWaitTime", 1.0f);
    }
    {
        MineLayingInfo = MineLayingInfoTweaks{};
        TableReader r(config, "MineLayingInfo", nullptr);
        MineLayingInfo.maxFieldRadius = r.F("maxFieldRadius", 5000.0f);
        MineLayingInfo.distanceMultiplierForSphere = r.F("distanceMultiplierForSphere", 0.001f);
        MineLayingInfo.mineSpacing = r.F("mineSpacing", 100.0f);
    }
    {
        CollisionInfo = CollisionInfoTweaks{};
        TableReader r(config, "CollisionInfo", nullptr);
        CollisionInfo.kamikazeDamageMultiplier = r.F("kamikazeDamageMultiplier", 1.5f);
        CollisionInfo.normalCollisionDamageMultiplier = r.F("normalCollisionDamageMultiplier", 0.01f);
        m_kamikazeFamilyMultipliers.clear();
        if (config.GetType("kamikazeArmourFamilyDamageMultiplier") == LuaConfig::LT_Table) {
            config.PushTable("kamikazeArmourFamilyDamageMultiplier");
            LuaConfig::Iterator it;
            while (config.NextEntry(it)) {
                if (it.type != LuaConfig::LT_Table)
                    continue;
                config.PushTable(it.name.c_str());
                std::string family;
                double multiplier = 0.0;
                if (config.GetType("1") == LuaConfig::LT_String && config.GetString("1", family) &&
                    config.GetType("2") == LuaConfig::LT_Number && config.GetNumber("2", multiplier)) {
                    const int32_t index = FamilyListMgr::instance()->armourFamily.GetFamilyIndex(family, false, false);
                    m_kamikazeFamilyMultipliers[index] = static_cast<float>(multiplier);
                } else {
                    dbTracefAux("Tweaks: warning kamikaze armour family multiplier found without an armour family defined");
                }
                config.PopTable();
            }
            config.PopTable();
        }
    }
    {
        FXInfo = FXInfoTweaks{};
        TableReader r(config, "FXInfo", nullptr);
        r.V("windStrength", FXInfo.windStrength, 3, kZeros);
        FXInfo.fadePointDistance = r.F("fadePointDistance", 4000.0f);
        FXInfo.maxPointDistance = r.F("maxPointDistance", 8000.0f);
        FXInfo.beamFadePercentage = r.F("beamFadePercentage", 0.75f);
    }
    {
        TableReader r(config, "MultiplierCap", nullptr);
        const float cap = r.F("default", 1.5f);
        for (float& value : MultiplierCap)
            value = cap;
        LuaConfig::Iterator it;
        while (config.NextEntry(it)) {
            double value = 1.0;
            if (it.type != LuaConfig::LT_Number || !config.GetNumber(it.name.c_str(), value))
                value = 1.0;
            const int32_t type = getMultiplierTypeFromString(it.name.c_str());
            if (type != 0)
                MultiplierCap[type] = static_cast<float>(value);
        }
    }
    {
        AutoLODInfo = AutoLODInfoTweaks{};
        TableReader r(config, "AutoLODInfo", nullptr);
        AutoLODInfoTweaks& t = AutoLODInfo;
        t.DesiredFPS = r.F("DesiredFPS", 15.0f);
        t.MinScaleFactor = r.F("MinScaleFactor", 1.0f);
        t.MaxScaleFactor = r.F("MaxScaleFactor", 50.0f);
        t.ScaleDelta = r.F("ScaleDelta", 0.08f);
        t.IncreaseDelta = r.F("IncreaseDelta", 0.01f);
        t.DecreaseDelta = r.F("DecreaseDelta", 0.005f);
        t.RenderTimeDelta = r.F("RenderTimeDelta", 0.33f);
    }
    return loaded;
}
