// What the chatter handler's files share: the distance the filters and numbers measure, the name an
// object is spoken of by (the name it was made with) and the attack family of a type the scripts
// name. Display only.
#pragma once

#include <cmath>
#include <string>

#include "Source/Engine/Ent.h"
#include "Source/Mathlib/vector3.h"

inline float ChatterDistance(const vector3& a, const vector3& b)
{
    const vector3 d = a - b;
    return std::sqrt(dot(d, d));
}

inline std::string ChatterTypeName(const Ent* object) { return object != nullptr ? object->getEntName() : std::string(); }

// The attack family of a type named by a script (the scripts' `getFamily`): "" for an unknown type
// or one without a display family. Each edition's own (SoundEventHandler_events.cpp).
std::string ChatterFamily(const char* name);
