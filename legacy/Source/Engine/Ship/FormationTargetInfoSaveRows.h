// The legacy flight-target record from the rows both editions keep (FormationTargetInfoSaveRows,
// in FormationTargetInfo.cpp): 14 members, whether the flight keeps with its strike group after
// the path-finding flag.
// No include guard: read once, in FormationTargetInfo.cpp.

constexpr SaveData FormationTargetInfoSaveRows::rows[] = {
    position,
    minVelocity,
    maxVelocity,
    slowDownAtGoal,
    infinitelyClose,
    enforceMaximumAngles,
    forceBehaviour,
    pointToTargetState,
    pointToTarget,
    angleToTarget,
    matchGoalHeading,
    doPathFinding,
    followStrikeGroup,
    disableFlightManeuvers,
};
