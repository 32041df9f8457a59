// The particle dynamics of the effects. Stand-in of the wind a level sets; the effects issue
// completes it.
#pragma once

#include "Source/Mathlib/vector3.h"

// stand-in: qv_effects
class FXDynamicsNewton {
public:
    // The wind applied to effect particles.
    static void SetWind(const vector3& wind);
    static const vector3& GetWind();
};
