// What this edition's ping view works with: the projection of a sphere on the screen, the
// interface's drawing hooks, and the primary camera's projection.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"

class Ent;
class Selection;
struct PingProjection;

// The view's projection of a sphere on the screen (units 0 to 1 from the bottom left); false
// when it is not on screen.
typedef bool (*PingProjector)(const vector3& centre, float radius, PingProjection& out);

// What the manager's drawing asks of the interface beyond the projection, each answer optional:
// without `cursor` the cursor is at (0, 0); without `mouseOver` no object is under the mouse;
// without `movementMode` the interface is not in movement mode; without `addMetaSelTarg` the pings
// offer no click targets. Drawing-only hooks: nothing of the simulation reads them.
struct PingViewHooks {
    // The render outputs made current for the overlays (all of them).
    void (*setOutputs)() = nullptr;
    // Whether the camera is moving (no ping is hovered by position then).
    bool (*cameraMoving)() = nullptr;
    // The cursor in the projection's screen units.
    void (*cursor)(float& x, float& y) = nullptr;
    // Whether the object is in the selector's mouse-over selection.
    bool (*mouseOver)(const Ent* object) = nullptr;
    // Whether the interface is in movement mode, with the movement origin's height.
    bool (*movementMode)(float& originY) = nullptr;
    // A group click target: the selection, its screen position, radius and depth, kind and priority.
    void (*addMetaSelTarg)(const Selection& selection, float x, float y, float radius, float depth, uint32_t kind,
                           uint32_t priority) = nullptr;
};

// The screen projection of the primary camera: screen units 0 to 1 from the bottom left, the
// depth the distance along the view; false behind the near plane or off the screen.
bool PingScreenProjection(const vector3& centre, float radius, PingProjection& out);
