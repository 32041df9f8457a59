-- Stays where it is, turns to the target and fires.
AttackStyleName = JustShoot
Data = {
    faceTargetHorizontal = 1,
    faceTargetVertical = 0,
    howToBreakFormation = BreakImmediately,
    RandomActions = {
        { Type = NoAction, Weighting = 4 },
        { Type = PickNewTarget, Weighting = 1, heatCost = 3, heatThresh = 0 },
    },
}
