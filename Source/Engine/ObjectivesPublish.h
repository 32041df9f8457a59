// How an objective's addition, completion or failure reaches the game event bus: for the current
// player, as the objectives and events screens read it.
#pragma once

#include <cstdint>

class Objective;

enum ObjectiveChange : int32_t { ObjectiveChange_Added = 0, ObjectiveChange_Completed = 1, ObjectiveChange_Failed = 2 };

// Nothing without an event bus.
void PublishObjectiveChange(Objective* objective, int32_t change);
