-- Circles the target inside weapon range, adjusting the circle now and then.
AttackStyleName = CircleStrafe
Data = {
    rangeMin = 0.6,
    rangeMax = 0.9,
    rangeMinEv = 0.75,
    rangeMaxEv = 0.95,
    heightRatio = 0.2,
    faceTarget = 1,
    budgetInit = 1,
    budgetRate = 0.25,
    RandomActions = {
        { Type = NoAction, Weighting = 8 },
        { Type = StrafeReRange, Weighting = 1, minParam = 2, maxParam = 0.5, budgetCost = 1 },
        { Type = StrafeReHeight, Weighting = 1, minParam = 2, maxParam = 0.5, budgetCost = 1 },
        { Type = StrafeReSpin, Weighting = 1, budgetCost = 2, stance = "Aggressive" },
    },
}
