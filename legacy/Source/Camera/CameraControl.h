// The legacy player's camera input, applied to the orbit placement once per frame: drags rotate or
// zoom, and a wheel step asks for one zoom by the factor, eased in over the next frames.
//
// Zoom requests are not counted: a second wheel step before the next step of the control asks for
// the same zoom again. The drag step, the rate rotation and the tuning loader are this program's
// as well as the current one's (CameraControl.cpp); only the wheel differs (CameraControl_zoom).
#pragma once

#include <cstdint>

#include "Source/Camera/CameraOrbitTarget.h"

class CameraControl {
public:
    // No request, a zoom factor of 2.15 and the tuning defaults.
    CameraControl();

    // This frame's mouse movement; and a rotation rate per second (no input of this program
    // sets one, but the shared drag step reads it).
    void mouseMoved(float dx, float dy);
    void cameraMoved(float dx, float dy);
    // Asks for one zoom in (true) or out (false) at the next step; a later call replaces it.
    void zoom(bool in);
    void setZoomFactor(float factor) { m_zoomFactor = factor; }

    // Takes the request into the pending distance change and works part of that off, in at most
    // 64 smoothing sub-steps whatever the frame's length.
    void mouseWheelZoom(OrbitParameters& p, float dt);
    // The wheel, then a drag with the right button (with the left too: zoom) and the rate.
    void execute(OrbitParameters& p, float dt, bool zoomDrag, bool drag, float& rotated);
    // The five tuning values below the request; a missing key keeps its default, reported.
    bool loadTuning(const char* file);

    enum : int32_t { ZoomIn = 0, ZoomOut = 1, ZoomNone = 2 };

    float m_mouseDX = 0.0f;
    float m_mouseDY = 0.0f;
    int32_t m_zoomRequest = ZoomNone;
    // A drag zooms by this times the movement times the distance, and turns this many degrees.
    float cameraDragZoomScalar = 4.0f;
    float cameraDragRotateScalar = 120.0f;
    // The smallest pending change still worked off, and sub-steps per second of the smoothing.
    float cameraMouseWheelEvalThreshold = 0.001f;
    float cameraMouseWheelTrackingTimeSteps = 240.0f;
    float cameraMouseWheelZoomTrack = 0.05f;
    float m_zoomFactor = 2.15f;
    // The distance change still to come, and the smoothing's velocity carried between frames.
    float m_wheelRemaining = 0.0f;
    float m_wheelVelocity = 0.0f;
    // 2 after a zoom, 1 after a rotation.
    int32_t m_lastAction = 0;
    float m_lastZoom = 0.0f;
    float m_lastOrbit = 0.0f;
    float m_lastDeclination = 0.0f;
    float m_moveDX = 0.0f;
    float m_moveDY = 0.0f;
};

// The turning screenshot series, which the drag step drives.
void Start360Screenshot();
extern bool g_360Screenshot;
extern bool g_bTakeScreenshot;
extern float g_numOrbitScreenShots;
