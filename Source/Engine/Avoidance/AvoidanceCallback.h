// The avoidance response. Stand-in: records each pair it is given; the avoidance issue completes
// it.
#pragma once

class Ent;
class vector3;

void AvoidanceCallback(Ent* first, Ent* second, const vector3* point);
