// The legacy static data of a point-mass object type: a plain record with its mass (the key
// `mass` of this class, as rigid bodies have theirs).
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"

class EntPointMassStatic : public EntStatic {
public:
    EntPointMassStatic(EntType type, const std::string& name) : EntStatic(type, name) {}

    float mass = 10.0f;
};
