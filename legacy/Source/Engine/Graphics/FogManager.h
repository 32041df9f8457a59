// The legacy scene fog as far as the objects' drawing reads it: whether it is on and may be, and
// its record in the renderer's layout (type, start, end, density, colour), with the fog an object
// that blends fog itself sees at a camera distance (evalFog). Handing the record to the renderer,
// the timed interpolations and the script settings come with the legacy fog manager. One manager
// for the run. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector4.h"

// stand-in: qv_gamerender_prevel
class FogManager {
public:
    // The renderer's fog types.
    enum Type : uint32_t { Linear = 3328, Exponential = 3329, ExponentialSquared = 3330, None = 3331 };

    // The manager, made when missing.
    static FogManager* i();
    // Deletes it; false when there is none.
    static bool release();

    // Switching on while fog may not be is refused (false, nothing changes); else the previous state.
    bool setFogActive(bool active);
    // The previous setting.
    bool setFogCanActivate(bool can);
    void setFogType(uint32_t type) { m_type = type; }
    void setFogStart(float start) { m_start = start; }
    void setFogEnd(float end) { m_end = end; }
    void setFogDensity(float density) { m_density = density; }
    void setFogColour(const vector4& colour) { m_colour = colour; }
    bool isActive() const { return m_active; }

    // The fog's colour and strength at a distance: (1, 1, 1, 0) while off; for linear fog its
    // colour with the strength min(1 - a, density), a the clamped share of the way from the end
    // back to the start; any other type leaves `out` as it was. Returns `out`.
    vector4& evalFog(vector4& out, float distance) const;

private:
    bool m_active = false;
    uint32_t m_type = None;
    float m_start = 0.0f;
    float m_end = 1.0f;
    float m_density = 0.0f;
    vector4 m_colour = vector4(0.0f, 0.0f, 0.0f, 0.0f);
    bool m_canActivate = true;
};
