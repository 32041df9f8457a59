// The collision response. Stand-in: records each contact it is given; the collision-response issue
// completes it.
#pragma once

#include <cstdint>

class Ent;
class vector3;

void CollisionCallback(Ent* first, Ent* second, const vector3* point);
// The option "preciseColl": 0 none, 1 hierarchy, 2 tree, 3 mesh.
void CollisionPreciseMethodSet(int32_t method);
int32_t CollisionPreciseMethodGet();
