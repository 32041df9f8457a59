-- Keeps flying at the target at no less than most of its top speed, now and then choosing a fresh
-- target, more often when hit.
AttackStyleName = DogFight

Data = {
    minSpeedFraction = 0.8,
    howToBreakFormation = ClimbAndPeelOff,
    RandomActions = {
        { Type = NoAction, Weighting = 8 },
        { Type = PickNewTarget, Weighting = 1 },
    },
    BeingAttackedActions = {
        { Type = PickNewTarget, Weighting = 1 },
        { Type = NoAction, Weighting = 3 },
    },
    FiringActions = {
        { Type = NoAction, Weighting = 1 },
    },
}
