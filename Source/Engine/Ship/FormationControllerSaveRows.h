// This edition's formation-controller record from the rows both editions keep
// (FormationControllerSaveRows, in FormationController.cpp): 21 members, the orient target last;
// and its post-restore, which is the controller base's.
// No include guard: read once, in FormationController.cpp.

constexpr SaveData FormationControllerSaveRows::rows[] = {
    positionEpsilonSqr,
    forwardEpsilonSqr,
    upEpsilonSqr,
    pointInDirectionFlying,
    newGoal,
    goal,
    target,
    angleToTarget,
    slowDownAtGoal,
    neverReturnFinished,
    matchGoalHeading,
    forceBehaviour,
    useMaxSpeed,
    maxSpeed,
    useMinSpeed,
    minSpeed,
    thrusterUsage,
    enforceMaximumAngles,
    cosAccelerationAngle,
    orientAtRow,
    orientTargetRow,
};

void FormationController::postRestore(SaveGameData* data) { AdvRigidBodyController::postRestore(data); }
