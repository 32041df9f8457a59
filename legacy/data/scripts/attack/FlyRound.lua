-- Flies from point to point of a wobbling circle about the target, now and then cutting across.
AttackStyleName = FlyRound

Data = {
    axisRotation = 4,
    circleSegmentAngle = 30,
    maxAxisRotation = 30,
    distanceFromTarget = 300,
    percentChanceOfCutting = 15,
    distanceVariation = 0.5,
    angleVariation = 0.2,
    minSegmentsToCut = 2,
    maxSegmentsToCut = 4,
    circleHeight = 0,
    howToBreakFormation = ClimbAndPeelOff,
    RandomActions = {
        { Type = NoAction, Weighting = 4 },
        { Type = PickNewTarget, Weighting = 1 },
    },
}
