// The world renderer's debug drawing through the rendering core's debug renderer: coordinate
// axes, boxes and the level volumes (boxes, spheres and points with their names), and the one
// tuning global of the debug drawing. Drawing only, game thread.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

// The channel the debug drawing's texts go to.
#define GAMERENDERDEBUG_CHANNEL "gameRenderDebug"

// Three lines from the origin along +x (red), +y (green) and +z (blue), each `length` long.
void renderAxis(vector3 origin, float length);
// The box's eight corners as one debug cube in the colour.
void renderNiceAABB(const vector3& min, const vector3& max, const vector4& colour);
// Every awake volume of the universe by its kind: a box in the volumes' colour with its name at
// its minimum corner, a sphere of its radius with its name at its centre, a point as axes 1500
// long with its name. Nothing without a universe.
void renderLevelVolumes();
// The colour of drawn volumes (a translucent blue).
vector4 gameRenderDebugVolumeColour();
// The tuning global "obbViewLevel" (udword; not read by any drawing).
extern uint32_t g_iViewLevel;
