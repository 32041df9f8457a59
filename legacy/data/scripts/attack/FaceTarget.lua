-- Holds an ideal firing range facing the target, sliding to keep it, and shifts its aim over the
-- target's hull.
AttackStyleName = FaceTarget

Data = {
    inRangeFactor = 0.9,
    slideDistanceMultiplier = 2.0,
    tooSlowSpeed = 3.0,
    tooFastMultiplier = 1.2,
    facingAngle = 0,
    tryToMatchHeight = 0,
    tryToGetAboveTarget = 0,
    angleFromUp = 70,
    flyToTargetBecauseItsFarOutOfRangeDelay = 0,
    flyToTargetBecauseItsMovingAwayDelay = 0.2,
    stopAndFaceTheTargetDelay = 0.2,
    flyToAboveTheTargetDelay = 0,
    maxTimeToSpendFlyingToAbove = 10,
    howToBreakFormation = StraightAndScatter,
    RandomActions = {
        { Type = NoAction, Weighting = 5 },
        { Type = InterpolateTarget, Weighting = 1, minParam = 2, maxParam = 4 },
        { Type = MoveRoundTarget, Weighting = 1, minParam = 0.2, maxParam = 0.6 },
    },
}
