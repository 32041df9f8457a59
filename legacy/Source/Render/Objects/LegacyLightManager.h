// The legacy edition's light manager, as far as the renderer's program selection needs it: how many
// lights the last light set-up turned on.
#pragma once

#include <cstdint>

// stand-in: qv_rgl
class LightManager {
public:
    static bool startup();
    static bool shutdown();
    // The manager, or null before startup.
    static LightManager* i();
    // The number of lights the last light set-up turned on.
    uint32_t lightCount() const { return m_lightCount; }
    void setLightCount(uint32_t count) { m_lightCount = count; }

private:
    uint32_t m_lightCount = 0;
};
