-- Strafing runs: in at the target, break away to a point about the run's axes, and back.
AttackStyleName = AttackRun

Data = {
    coordSysToUse = Target,
    maxBreakDistance = 1500,
    distanceFromTargetToBreak = 1000,
    safeDistanceFromTargetToDoActions = 1400,
    horizontalMin = 0.3,
    horizontalMax = 0.8,
    horizontalFlip = 1,
    verticalMin = 0.2,
    verticalMax = 0.6,
    verticalFlip = 1,
    howToBreakFormation = ClimbAndPeelOff,
    RandomActions = {
        { Type = NoAction, Weighting = 3 },
        { Type = FlightManeuver, Weighting = 1, FlightManeuverName = "barrelRoll" },
    },
}
