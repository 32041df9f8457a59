// What both editions' decorative clouds look like: a colour, a radius and the billboard that draws
// them, its spin and phase picked from the display-only stream (CloudLook.cpp). Display only.
#pragma once

#include "Source/Engine/BillboardRender.h"
#include "Source/Mathlib/vector4.h"

class CloudLook {
public:
    explicit CloudLook(float wobbleFrequency = 0.0f, float wobbleAmplitude = 0.0f)
        : m_billboardRender(wobbleFrequency, wobbleAmplitude)
    {
    }

    float getRadius() const { return m_radius; }
    const vector4& getColour() const { return m_colour; }
    void setColour(const vector4& colour) { m_colour = colour; }
    BillboardRender& billboard() { return m_billboardRender; }
    // Spin and phase from the display-only stream.
    void randomizeVisual();

protected:
    vector4 m_colour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    float m_radius = 1000.0f;
    BillboardRender m_billboardRender;
};
