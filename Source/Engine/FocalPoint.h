// One thing the game camera can look at: a set of objects, whose centre and framing distance are
// recomputed every frame, or a fixed world point; with the orbit placement the camera should
// reach. Focal points are owned by the focus history (CameraList); the camera controller points at
// the current one. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector3.h"

class Ent;

class FocalPoint {
public:
    // On objects: a copy of the selection (it drops objects that leave the simulation).
    explicit FocalPoint(const Selection& selection);
    // A plain point.
    explicit FocalPoint(const vector3& point);
    FocalPoint(const FocalPoint&) = delete;
    FocalPoint& operator=(const FocalPoint&) = delete;

    // Recomputes the target; returns the number of objects followed (0 for a point, or when none
    // is left). With objects, writes the distance that frames them to `framingDistance` when it is
    // given; otherwise writes nothing, and callers keep their previous distance.
    int update(float* framingDistance);
    // On objects: the current target becomes the point, and members that start moving on their
    // own are dropped from now on. Nothing for a point.
    void unlock();

    bool m_onShips;
    bool m_unlocked = false;
    // The target before the last update: the chase step moves the camera by the difference.
    vector3 m_prevTarget;
    // Last (mean) heading of the objects, radians; valid while m_mirrorState is 1.
    float m_mirrorHeading = 0.0f;
    int32_t m_mirrorState = 0;
    Selection m_selection;
    // The point looked at when not on objects; panning moves it.
    vector3 m_point;
    OrbitParameters m_params;

    // While true the camera's orbit turns with the heading of the focused objects (the Lua command
    // camAction_EnableMirroring switches it).
    static bool m_mirrorActive;

private:
    // Work arrays of the update, kept between calls so that a steady focus does not allocate.
    static std::vector<vector3> shipCenters;
    static std::vector<float> shipRadii;
};

// |velocity|² > 1: the object moves faster than 1 unit per second.
bool isEntMoving(const Ent* ent);
// The object is in hyperspace, or, for a subsystem mounted on a ship, its ship is.
bool isEntInHyperspace(const Ent* ent);
// Copies orbit and declination.
void preserveCameraOrientation(OrbitParameters& to, const OrbitParameters& from);
// The centre the camera uses for an object: its interpolated geometric centre, or its bounding
// sphere's centre while its interpolation record has not been updated since it was reset.
vector3 ccEntCentre(const Ent* ent);
// False for an empty selection; true when a member belongs to the current player or is on a
// render list.
bool isLegalToFocusOn(const Selection& selection);
// Lua command camAction_EnableMirroring: a negative argument toggles mirroring, otherwise it is
// switched on by 1 and off by anything else.
void camAction_EnableMirroring(int on);
