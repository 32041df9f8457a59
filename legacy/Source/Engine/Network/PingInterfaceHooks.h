// What the pings' drawing asks of the main interface: its selector's mouse-over selection, whether
// it is in move mode (with the move origin's height), whether the camera is moving, and where a
// group click target goes. Drawing-only: nothing of the simulation reads these answers. The game
// session sets the main interface's while a game runs; otherwise every answer is neutral (no
// selection, not in move mode, a still camera, no click targets).
#pragma once

#include <cstdint>

class Selection;

struct PingInterfaceHooks {
    const Selection* (*mouseOverSelection)() = nullptr;
    bool (*moveMode)(float& originY) = nullptr;
    bool (*cameraMoving)() = nullptr;
    void (*addMetaSelTarg)(const Selection& selection, float x, float y, float radius, float depth, uint32_t kind,
                           uint32_t priority) = nullptr;
};

// The hooks in use (the neutral ones until set); setting a table with empty slots makes those
// slots neutral again.
const PingInterfaceHooks& PingInterface();
void SetPingInterface(const PingInterfaceHooks& hooks);
