-- Intercepts the target until within range, then circles it firing.
AttackStyleName = CircleStrafe

Data = {
    inRangeMultiplier = 0.9,
    optimumRangeMultiplier = 15,
    rangeMultiplierForHeight = 0.1,
    howToBreakFormation = BreakImmediately,
}
