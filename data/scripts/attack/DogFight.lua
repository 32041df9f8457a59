-- Flies at the target at no less than most of its top speed, firing.
AttackStyleName = DogFight
Data = {
    minSpeedFraction = 0.75,
    howToBreakFormation = StraightAndScatter,
    RandomActions = {
        { Type = NoAction, Weighting = 5 },
        { Type = PickNewTarget, Weighting = 1, heatCost = 4, heatThresh = 1 },
    },
}
