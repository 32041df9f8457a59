// The defense-field-shield record of a ship type: radius, dust-cloud and nebula factors, and the
// modifiers they make for the own ships within the radius while the field is up (a factor of 1
// makes none).
#pragma once

#include "Source/Engine/Modifiers/Modifier.h"

class DefenseFieldShieldStatic : public ModifierApplier {
public:
    virtual ~DefenseFieldShieldStatic() = default;
    float m_values[3] = {};
    // Makes the modifiers from the three values (after they are read).
    void makeEffects();
};
