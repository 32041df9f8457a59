-- Passes at the target, breaks off close to it and comes round again.
AttackStyleName = AttackRun
Data = {
    coordSysToUse = Target,
    distanceFromTargetToBreak = { 300, 150, 0.5 },
    maxBreakDistance = 900,
    safeDistanceFromTargetToDoActions = 600,
    attackEngineMult = 1.1,
    breakEngineMult = { 1.2, 0.2, 0.5 },
    horizontalMin = 0.2,
    horizontalMax = 0.7,
    verticalMin = 0.1,
    verticalMax = 0.5,
    approachAngle = 15,
    approachFloor = 100,
    minBreakSpeedMul = 1.1,
    maxBreakSpeedMul = 1.3,
    budgetInit = 1,
    budgetRate = 0.2,
    RandomActions = {
        { Type = NoAction, Weighting = 6 },
        { Type = PickNewTarget, Weighting = 1, budgetCost = 1 },
    },
}
