// The automatic detail level of drawn objects. Stand-in of its game start-up entry, which reports
// its calls; the level of detail is the type's own choice.
#pragma once

#include <cstdint>

class EntWithMesh;

// stand-in: qv_gamerender
class AutoLOD {
public:
    static bool Startup();
    static bool Shutdown();
    // The level of detail to draw the object with at that camera distance (the type's own choice
    // by its detail distances; 0 without a type).
    static uint32_t GetLOD(const EntWithMesh* object, float distance, uint32_t current);
    // The frame's end for the detail balance (least form: counts the frames).
    static void EndFrame();
    static uint32_t s_framesEnded;
};
