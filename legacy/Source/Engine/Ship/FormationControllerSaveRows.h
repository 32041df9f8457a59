// The legacy formation-controller record from the rows both editions keep
// (FormationControllerSaveRows, in FormationController.cpp): 19 members, no orient target (the
// legacy controller has none to steer by); its post-restore is the controller base's. A loaded
// controller is a saved one, so the restoring constructor is registered here with the record.
// No include guard: read once, in FormationController.cpp.
#include "Source/Engine/SaveGameObjectRegistry.h"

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
};

void FormationController::postRestore() { AdvRigidBodyController::postRestore(); }

namespace {

SaveObject* RestoredFormationController(SaveGameData* data) { return new FormationController(data); }
const bool kFormationControllerRegistered = [] {
    SaveGameObjectRegistry::registerClass("FormationController", &RestoredFormationController);
    return true;
}();

}  // namespace
