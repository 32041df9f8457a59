-- Flies from point to point round the target, sometimes cutting across the circle.
AttackStyleName = FlyRound
Data = {
    axisRotation = 6,
    maxAxisRotation = 25,
    circleSegmentAngle = 40,
    distanceFromTarget = { 300, 200, 1 },
    distanceFromTargetAg = 200,
    percentChanceOfCutting = 20,
    distanceVariation = 0.3,
    angleVariation = 10,
    minSegmentsToCut = 2,
    maxSegmentsToCut = 3,
    circleHeight = 50,
}
