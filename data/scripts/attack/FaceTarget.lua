-- Holds an ideal firing distance, facing the target, sweeping its aim across it.
AttackStyleName = FaceTarget
Data = {
    inRangeFactor = 0.8,
    inRangeFactorAg = 0.6,
    facingAngle = 10,
    slideDistanceMultiplier = 1.8,
    stopAndFaceTheTargetDelay = 0.2,
    tryToMatchHeight = 1,
    RandomActions = {
        { Type = NoAction, Weighting = 5 },
        { Type = InterpolateTarget, Weighting = 1, minParam = 1, maxParam = 3, heatCost = 3, heatThresh = 0 },
    },
}
