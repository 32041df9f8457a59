// The battle scars a hit leaves: offered to the view through the visual hooks for the hit object,
// its ship and the ship's other subsystems. Drawing only: nothing comes back to the simulation.
#pragma once

class Ent;
class vector3;

// Scars the hit object's ship, each of its other subsystems and the hit object last, when the
// view's scar settings let the hit object be scarred.
void wfScarConnected(Ent* object, const char* scarType, long source, const vector3& direction,
                     const vector3& position, const vector3& normal, float damage);
