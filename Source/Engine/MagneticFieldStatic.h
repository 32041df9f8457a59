// The magnetic-field record of a ship type (made by its addMagneticField): a defense field whose
// radius and shares of bullets, missiles and instant hits it stops, its three effects for what
// does not get through (missile, bullet, instant hit) and its own effect.
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"

class MagneticFieldStatic : public EntStatic {
public:
    explicit MagneticFieldStatic(const std::string& name = std::string(), EntType type = EntType::DefenseField)
        : EntStatic(type, name)
    {
    }
    float radius = 0.0f;
    float bulletPercentage = 0.0f;
    float missilePercentage = 0.0f;
    float instantHitPercentage = 0.0f;
    // Missile, bullet, instant hit.
    std::string noPenetrateEffects[3];
    std::string fieldEffect;
};
