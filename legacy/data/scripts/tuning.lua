-- The legacy program's gameplay tuning, read once at start-up (every table and key the record
-- holds, so that no value falls back to its built-in default).
Resource =
{
    similarDistance = 2000,
    earlyDockingMinCapacity = 0.5,
    earlyDockingFactor = 0.2,
    earlyDockingMinDistance = 3000,
    MaxDistancetoNewRU = 6000,
    flyingToResourceGoalTolerance = 100,
    flyingUpFromResourceGoalTolerance = 50,
    pointAboveResourceDistance = 200,
    startGettingInPositionDistanceFromResource = 500,
    StartFadeResources = 100,
    initialExtraResourcesDistance = 800,
    speechWaitTime = 20,
    speechIdleWaitTime = 45,
}

DustCloud =
{
    damageToChargeFactor = 1,
    jumpRadiusMultiplier = 1.5,
    dissipationTime = 5,
    maxCharge = 1000,
    chargedPercentage = 0.75,
    progressLightningChargeDifference = 100,
    chargedColour = {1, 1, 1, 1},
    chargedEmissiveColour = {1, 1, 1, 1},
    sensorsOutlineColour = {1, 1, 1, 1},
    chargedEmissiveFalloffTime = 1,
    maxSpinSpeed = 0.1,
    wobbleFrequency = 3,
    wobbleAmplitude = 20,
    timeBetweenLightningMin = 2,
    timeBetweenLightningMax = 2,
    timeBetweenChargedLightningMin = 2,
    timeBetweenChargedLightningMax = 2,
    radiusScale = 0.8,
}

Nebula =
{
    radiusScale = 0.8,
}

Formation =
{
    VelocityMultiplier = 0.6,
    TurnVelocityMultiplier = 0.7,
    RecalcPathTime = 2,
    PathFollowRadius = 50,
}

Ship =
{
    battleTimeOutTime = 10,
    sensorsHiddenTimeOutTime = 1,
    radiationTimeOutTime = 1,
    chargedDustCloudTimeOutTime = 1,
    salvageSpawnPercentage = 0.2,
    subSystemMouseEnterSound = "SFX_ButtonEnter",
    subSystemMouseClickSound = "SFX_ButtonClick",
}

ShipController =
{
    GoalInfluence = 0.3,
    zRotationAccelerationMultiplier = 2,
    flightManeuverRotationBoost = 2,
    accelerationPow = 1,
    glancingBounceFactor = 0.6,
}

Docking =
{
    FlyBehindQueueDistance = 600,
    QueueSpacingDirection = {0, 0.707, -0.707},
    QueueHeightDirection = {-1, 0, 0},
    dockQueueSelectionQueueMultiplier = 2,
    dockQueueSelectionOccupiedMultiplier = 4,
    approachDistanceMultiplier = 1.5,
    minDockingTime = 1,
    dockingDistanceBandSize = 500,
    timeForReChoosingDockShip = 1.5,
    timeForLatchInterpolation = 1,
}

Launching =
{
    familyDontAvoidOnLaunch = "SmallRock",
}

Parade =
{
    ParadeDefaultGrowthSpacing = 1000,
    rallyPointMinDistance = 1500,
}

ResearchData =
{
    ResearchShipExponent = 1.2,
}

BuildData =
{
    retireRefundRatio = 0.5,
    buildCancelRefundRatio = 1,
    buildMaxCircleSize = 1,
}

Avoidance =
{
    extraAvoidanceDistance = 10,
    extraShipAvoidanceDistance = 20,
    formationPathfindRadiusMultiplier = 2,
    formationPathfindRadiusAddition = 20,
    capsuleLookAheadTime = 2,
    shipPathfindLookAheadTime = 1.5,
    avoidingForALongTimeTurns = 10,
    familyAvoidanceBoxPriority = "SmallRock",
}

OrderData =
{
    maxDistanceFromGoal = 500,
}

WeaponFire =
{
    FriendlyFireRatio = 0,
}

HyperSpace =
{
    costPerMetre = 0.1,
    minSpeedForHyperspace = 5,
}

SensorPing =
{
    cost = 0.1,
}

Capture =
{
    zeroHealthMultiplier = 0.25,
    lowShipsPerShipMultiplier = 0.1,
    highShipsPerShipMultiplier = 0.05,
    highShips = 4,
    minModifier = 0.1,
    maxModifier = 2,
    immobilisedCaptureProgress = 0.5,
    disableTime = 2,
    startLatchCommandDistance = 600,
}

RepairInfo =
{
    timeToWaitAfterLastDamageBeforeUnlatching = 1,
    slowDownFactor = 0.7,
}

UnitCapsInfo =
{
    minUnitCaps = 4,
}

AutoFormationInfo =
{
    paddingX = 200,
    paddingY = 200,
    paddingZ = 200,
}

EngineTrailInfo =
{
    BaseToTrailTime0 = 0,
    BaseToTrailTime1 = 0.33,
    BaseToTrailTime2 = 0.66,
    BaseToTrailTime3 = 1,
    BaseToTrailFactors0 = {0, 1, 1},
    BaseToTrailFactors1 = {0, 1, 1},
    BaseToTrailFactors2 = {0, 1, 1},
    BaseToTrailFactors3 = {0, 1, 1},
    TrailTextureWidth = 128,
    NearFadeDistance = 750,
    FarFadeDistance = 2250,
    FarFadeValue = 0.3,
    TotalFadeStartDistance = 20000,
    TotalFadeEndDistance = 30000,
    TrailSaturationLimit = 1,
    BurnSaturationLimit = 1,
    OrphanFadeTime = 1,
    TrailColourLuminanceMin = 0.1,
    BlackLimit = 0.1,
    BlackTrailHue = 0,
    BlackTrailSat = 1,
    BlackTrailLum = 0.5,
    UseRefTexture = 0,
    UseHueShift = 0,
    RefTextureColour = {1, 1, 1, 1},
}

CombatInfo =
{
    numberOfSecondsForDamageAssesment = 3,
    heavyDamageFraction = 0.3,
    damagedFraction = 0.2,
    damagedFractionSubsystem = 0.4,
    criticallyDamagedFraction = 0.05,
    battleTrackerReductionFraction = 0.99,
    priorityDistanceBandSize = 0.99,
    distanceBandSize = 0.99,
    attackerBandSize = 400,
    maxWeaponOffsetTime = 0.6,
    numberOfBlockedShotsBeforeMove = 15,
    shieldDamageTimeout = 1,
}

LatchInfo =
{
    flyingToLatchPointTolerance = 10,
    flyingAboveLatchPointDistance = 30,
    initialOffsetFromLatchPoint = 70,
    tooFarFromPointSqr = 1000,
}

StrikeGroupInfo =
{
    minSpeedFraction = 0.4,
    maxSpeedFraction = 0.9,
    maxSpeedWhenCloserThan = 200,
    minSpeedWhenFurtherThan = 700,
    strikeGroupSpacing = 150,
    mirrorAngle = 20,
}

TimingInfo =
{
    modifierTiming = 10,
    combatScanForRetaliationTargetsTiming = 20,
    idleScanningForRetaliationTargetsTiming = 30,
    guardScanningForRetaliationTargetsTiming = 20,
    moveScanningForRetaliationTargetsTiming = 30,
    inactiveIdleTime = 10,
}

MineLayingInfo =
{
    maxFieldRadius = 5000,
    distanceMultiplierForSphere = 0.001,
    mineSpacing = 100,
}

CollisionInfo =
{
    kamikazeDamageMultiplier = 1.5,
    normalCollisionDamageMultiplier = 0.01,
}

FXInfo =
{
    windStrength = {0, 0, 0},
    fadePointDistance = 4000,
    maxPointDistance = 8000,
    beamFadePercentage = 0.75,
}

AutoLODInfo =
{
    DesiredFPS = 15,
    MinScaleFactor = 1,
    MaxScaleFactor = 50,
    ScaleDelta = 0.08,
    IncreaseDelta = 0.01,
    DecreaseDelta = 0.005,
    RenderTimeDelta = 0.33,
}

MultiplierCap =
{
    default = 1.5,
    SPEED = 1.25,
    MAXSPEED = 1.25,
}
