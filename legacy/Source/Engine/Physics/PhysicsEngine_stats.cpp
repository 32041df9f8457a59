// The legacy statistics monitor's line for the physics engine: its heading alone.
#include "Source/Engine/Physics/PhysicsEngine.h"

#include <cstring>

void PhysicsEngine::getStats(char* out) const { std::strcpy(out, "Physics: "); }
