// The level's shadow colour, set by the shadow script library and read into the ships' shadow
// colour. One instance from the game renderer's start-up to its shut-down.
#pragma once

#include "Source/Mathlib/vector4.h"

class ShadowManager {
public:
    // False when the instance exists (it is kept); else makes it with 0, 0, 0, 1.
    static bool startup();
    // False without an instance.
    static bool shutdown();
    static ShadowManager* m_instance;

    const vector4& colour() const { return m_colour; }
    void setColour(const vector4& colour) { m_colour = colour; }

private:
    vector4 m_colour{0.0f, 0.0f, 0.0f, 1.0f};
};
