// The static data of a ship type's magnetic field (a defense field that stops or lets through
// missiles, bullets and instant hits by percentage), made by the type's addMagneticField.
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"

class MagneticFieldStatic : public EntStatic {
public:
    MagneticFieldStatic(const std::string& name, EntType type) : EntStatic(type, name) {}

    float radius = 0.0f;
    float missilePercentage = 0.0f;
    float bulletPercentage = 0.0f;
    float instantPercentage = 0.0f;
    std::string missileNoPenetrateEffect;
    std::string bulletNoPenetrateEffect;
    std::string instantNoPenetrateEffect;
    std::string effectName;
};
