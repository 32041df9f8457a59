// The magnetic-field record of a ship type: the field's radius, the share of bullets, missiles and
// instant hits it stops, its three effects for what does not get through and its own effect.
// Stand-in of what the ship reads; the weapons and abilities issue completes it in place.
#pragma once

#include <string>

class MagneticFieldStatic {
public:
    virtual ~MagneticFieldStatic() = default;
    float radius = 0.0f;
    float bulletPercentage = 0.0f;
    float missilePercentage = 0.0f;
    float instantHitPercentage = 0.0f;
    std::string noPenetrateEffects[3];
    std::string fieldEffect;
};
