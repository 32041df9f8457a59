// The legacy scene fog: whether it is on and may be, its record in the renderer's layout (type,
// start, end, density, colour) and timed interpolations that move one of its values to a target.
// The world pass switches it on for the solid world and off before weapon fire and effects, each
// time handing the record to the renderer table (applyFog); objects that blend fog themselves ask
// for the fog at their camera distance (evalFog). One manager for the application run (not reset
// between games). Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/Graphics/FogInterpolator.h"
#include "Source/Mathlib/vector4.h"

struct rndTable;

class FogManager {
public:
    // The renderer's fog types; None draws no fog.
    enum Type : uint32_t { Linear = 3328, Exponential = 3329, ExponentialSquared = 3330, None = 3331 };

#include "Source/Engine/Graphics/FogManager_common.inl"

    // One of the renderer's fog types (Type).
    void setFogType(uint32_t type);
    // On with a type that draws: the fog capability on and the own record sent. Otherwise the
    // capability off and a neutral record (exponential, 0 to 1, density 0, transparent black),
    // so nothing of the last fog stays in the renderer either.
    void applyFog(rndTable* table) const;

    // The fog's colour and strength at a distance: (1, 1, 1, 0) while off; for linear fog its
    // colour with the strength min(1 - a, density), a the clamped share of the way from the end
    // back to the start; any other type leaves `out` as it was. Returns `out`.
    vector4& evalFog(vector4& out, float distance) const;

    uint32_t type() const { return m_type; }

private:
    float* valueOf(FogInterpParam param);

    bool m_active = false;
    uint32_t m_type = None;
    float m_start = 0.0f;
    float m_end = 1.0f;
    float m_density = 0.0f;
    vector4 m_colour = vector4(0.0f, 0.0f, 0.0f, 0.0f);
    // Levels and scripts refuse fog by clearing this; a game allows it until then.
    bool m_canActivate = true;
    std::vector<FogInterpolator> m_interpolators;
};

// The application's start-up entry's halves.
bool fogManagerStartup();
bool fogManagerShutdown();
