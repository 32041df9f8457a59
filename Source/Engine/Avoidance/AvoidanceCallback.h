// The avoidance response: for a pair whose look-ahead capsules touch, each ship that needs to
// avoid the other hands it to its flight controller's path finder.
#pragma once

#include "Source/Collision/Primitives/CollisionPrimitives.h"

class Ent;

void AvoidanceCallback(Ent* a, Ent* b, const Collision::QV2_Point& point);
