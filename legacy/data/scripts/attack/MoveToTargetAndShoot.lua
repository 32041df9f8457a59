-- Closes to a fraction of its weapon range, levels with the target and keeps firing; after a
-- faster target it waits a moment before chasing again.
AttackStyleName = MoveToTargetAndShoot

Data = {
    inRangeMultiplier = 0.9,
    happilySameHeight = 250,
    tooLongOutOfRange = 1.0,
    tryToGetAboveTarget = 0,
    angleFromUp = 70,
    flyToTargetBecauseItsFarOutOfRangeDelay = 0,
    flyToSameHeightAsTargetDelay = 0.3,
    flyToAboveTheTargetDelay = 0,
    maxTimeToSpendFlyingToAbove = 10,
    maxTimeToSpendTryingToMatchHeight = 10,
    howToBreakFormation = StraightAndScatter,
    moveAttackMaxDistanceMultiplier = 1.2,
    RandomActions = {
        { Type = NoAction, Weighting = 6 },
        { Type = MoveRoundTarget, Weighting = 1, minParam = 0.3, maxParam = 0.8 },
    },
}
