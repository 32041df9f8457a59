-- Keeps within weapon range of the target, matching its height, and fires.
AttackStyleName = MoveToTargetAndShoot
Data = {
    inRangeMultiplier = 0.85,
    happilySameHeight = 300,
    tooLongOutOfRange = 2,
    flyToTargetBecauseItsFarOutOfRangeDelay = 0.3,
    flyToSameHeightAsTargetDelay = 0.5,
    budgetInit = 2,
    budgetRate = 0.5,
    RandomActions = {
        { Type = NoAction, Weighting = 6 },
        { Type = MoveRoundTarget, Weighting = 1, minParam = 0.3, maxParam = 0.8, budgetCost = 2 },
    },
    BeingAttackedActions = {
        { Type = MoveRoundTarget, Weighting = 1, minParam = 0.6, maxParam = 1.2, budgetCost = 1 },
        { Type = NoAction, Weighting = 2 },
    },
}
