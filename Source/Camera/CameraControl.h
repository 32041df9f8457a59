// The player's camera input applied to a placement once per frame: drags rotate or zoom, wheel
// steps zoom by a factor through a damped tracker, other controls rotate at a rate; and the
// 360-degree screenshot series, which turns the camera once around its target.
#pragma once

#include <cstdint>

#include "Source/Camera/CameraOrbitTarget.h"

class CameraControl {
public:
    // The defaults; the option "CameraZoomFactor" replaces the wheel factor of 1.5, which is
    // then multiplied by 1.0001.
    CameraControl();

    // This frame's mouse movement, and the rotation rate (per second) of other controls; each
    // call replaces the previous pair.
    void mouseMoved(float dx, float dy);
    void cameraMoved(float dx, float dy);
    // Pending wheel steps: in is -1, out +1.
    void zoom(bool in);
    void zoom(float steps);
    void zoomSmooth(float amount);

    void mouseWheelZoom(OrbitParameters& p, float dt);
    // Applies this frame's input to `p`; every orbit and declination change is added to
    // `rotated`. `zoomDrag` and `drag` are the states of the left and right mouse buttons.
    void execute(OrbitParameters& p, float dt, bool zoomDrag, bool drag, float& rotated);
    // Reads the five tuning values of this class; false when the file cannot be loaded. A
    // missing or non-numeric key keeps its value and is reported.
    bool loadTuning(const char* file);

    float m_mouseDX = 0.0f;
    float m_mouseDY = 0.0f;
    float m_moveDX = 0.0f;
    float m_moveDY = 0.0f;
    float m_zoomSteps = 0.0f;
    float m_zoomSmooth = 0.0f;
    float cameraDragZoomScalar = 4.0f;
    float cameraDragRotateScalar = 120.0f;
    float cameraMouseWheelEvalThreshold = 0.001f;
    float cameraMouseWheelTrackingTimeSteps = 240.0f;
    float cameraMouseWheelZoomTrack = 0.05f;
    float m_zoomFactor = 1.5f;
    float m_wheelRemaining = 0.0f;
    float m_wheelVelocity = 0.0f;
    // 1 after a rotation, 2 after a zoom.
    int32_t m_lastAction = 0;
    float m_lastZoom = 0.0f;
    float m_lastOrbit = 0.0f;
    float m_lastDeclination = 0.0f;
};

// Starts a series of screenshots while the camera turns once around its target: the option
// "Screen360_Shots" sets the number of shots per turn. A number below 1 (or not a number) starts
// nothing.
void Start360Screenshot();

// The series is running.
extern bool g_360Screenshot;
// A screenshot is requested; the main loop captures one and clears it.
extern bool g_bTakeScreenshot;
// Shots per turn (60 at first).
extern float g_numOrbitScreenShots;
