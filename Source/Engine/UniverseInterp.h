// Advances the drawing interpolation of every drawable object once per rendered frame, telling
// each whether it moves and how far it is from the camera. A task, but not scheduled: the
// game-world renderer calls taskFunction at the start of each rendered frame, before the camera
// task. It holds the camera command's orbit camera, which lives longer (its start-up entry comes
// earlier). Game thread only.
#pragma once

#include "Source/Engine/Task.h"

class CameraOrbitTarget;

class UniverseInterp : public Task {
public:
    // The "UniverseInterp" entry of the game start-up list.
    static bool Startup();
    static bool Shutdown();
    static UniverseInterp* Instance() { return s_instance; }

    // The hyperspacing ships, then the awake objects of kinds 0 to 11, the zombies (as moving),
    // then the awake objects of kinds 12 to 14; cinematic objects are left to the cinematic.
    int taskFunction(float) override;

private:
    UniverseInterp();
    // Any list of objects the universe keeps (each edition's own list type).
    template <class List>
    void Interpolate(const List& list);

    static UniverseInterp* s_instance;
    // The camera command's orbit camera (the view's, SimHooks::Camera); null when there is
    // none (distances are then taken from the origin).
    const CameraOrbitTarget* m_cameraTarget;
};
