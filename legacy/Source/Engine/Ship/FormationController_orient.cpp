// The legacy formation keeps the heading its goal gives up to the goal: no orient target turns it.
#include "Source/Engine/Ship/FormationController.h"

bool FormationController::blendOrientNearGoal(vector3&, vector3&, bool, float, const vector3&) { return false; }
