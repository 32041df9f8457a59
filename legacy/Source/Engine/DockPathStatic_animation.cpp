// Where a path's door animation carries ships: this edition's carriers animate no doors yet, so
// the paths start where their points say.
#include "Source/Engine/DockPathStatic.h"

// stand-in: qv_orders_prevel
vector3 DockPathStatic::getAnimationPosition(const Ship*) const { return vector3::zero; }
