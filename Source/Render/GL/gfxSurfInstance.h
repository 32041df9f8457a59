// A surface of a mesh instance as the renderer draws it: the shader values an object sends to it
// are kept here until the surface is drawn. Stand-in: the surface keeps a copy of the last bytes
// of each value it received and counts the sets sent (no device); the rendering issue completes
// it in place. Draw pass, game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Source/Render/GL/gfxTypes.h"

// stand-in: qv_rendercore
class surfInstance {
public:
    // The last bytes received for a value identifier (empty when none came).
    const std::vector<unsigned char>& valueOf(uint32_t identifier) const;

    uint32_t setsReceived = 0;
    std::map<uint32_t, std::vector<unsigned char>> values;
};

// Sends the values of the set to the surface (nothing for a null surface or set).
void GFX_surfInstanceSetData(surfInstance* surface, const std::vector<namedData*>* set);
