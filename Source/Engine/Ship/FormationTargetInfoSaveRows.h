// This edition's flight-target record from the rows both editions keep (FormationTargetInfoSaveRows,
// in FormationTargetInfo.cpp): 13 members.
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
    disableFlightManeuvers,
};
