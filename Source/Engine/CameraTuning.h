// The game camera's tuning: distance limits, the idle float, the pan model and its key states,
// the default clip distances and field of view, and a few focus rules. One object, made by the
// start-up entry "Camera Tweakables" (which loads "data:ui/camera.lua") and deleted by its
// shut-down; read through CameraTuning::i(). Game thread only.
#pragma once

#include <cstdint>

#include "Source/Platform/CoreInput.h"

class CameraTuning {
public:
    // Pan directions latched by key bindings; read as three pairs of opposites.
    enum PanState : int32_t {
        PanStateCount = 6,
    };

    // How vertical pan input moves the camera (panModel).
    enum : int32_t {
        PAN_VerticalGoesForward = 0,
        PAN_VerticalGoesForwardLocked = 1,
        PAN_VerticalGoesUp = 2,
    };
    // What the pan modifier key does (panModifierAction).
    enum : int32_t {
        PMA_Unused = 0,
        PMA_Required = 1,
        PMA_UpWorld = 2,
        PMA_UpCamera = 3,
    };

    // Creates the object on first use, then initialize(); 1.
    static bool startup();
    // Deletes it; 1.
    static bool shutdown();
    static CameraTuning* i() { return s_instance; }

    // The defaults (values without one keep theirs) and all pan states released.
    void initialize();
    // Reads every key of the file that is present; false (nothing changed, no message) when the
    // file is missing. A file that exists but does not run, and a key of the wrong type, are
    // reported with the file's name; the values concerned keep what they had.
    bool loadTuning(const char* file);

    // True while every key of latch `s` is held; otherwise the latch is released.
    bool IsStateDown(PanState s);
    void ResetPanStates();
    // Latches the key combination that core input is resolving into pan state `s` (0 to 5).
    void LatchPanState(int32_t s);

    float cameraDefaultMaxDistance = 0.0f;
    float cameraDistanceMin = 0.0f;
    float cameraDistanceMax = 0.0f;
    float cameraMaxDeclination = 89.942696f;
    float cameraMinDeclination = -89.942696f;
    float cameraZoomFactor = 0.0f;
    float cameraZoomDecel = 0.0f;
    float CAM_CUBIC_EVAL_TWEAK = 0.0f;
    float CAM_CUBIC_EVAL_ANGLE_TWEAK = 0.0f;
    float cameraFloatEnableTime = 0.0f;
    float cameraFloatShape = 0.0f;
    float cameraFloatFrequency = 0.0f;
    // Along the right (first) and up (second) axes.
    float cameraFloatAmplitude[2] = {0.0f, 0.0f};
    float cameraFloatDistanceFactor = 0.0f;
    float panVerticalZone = 0.001953125f;
    float panHorizontalZone = 0.001953125f;
    int32_t panModel = PAN_VerticalGoesForwardLocked;
    int32_t panModifierKey = 0;
    CIKeyCombo panStates[PanStateCount] = {};
    int32_t panModifierAction = 0;
    float cameraTwkPanAccelTime = 0.0f;
    float cameraTwkPanAccelCurve = 0.0f;
    float cameraTwkPanUnfocussedDist = 0.0f;
    float cameraTwkPanDecelTime = 0.0f;
    float RENDER_VIEWABLE_DISTANCE_SQR = 0.0f;
    float RENDER_VIEWABLE_DISTANCE_SM_SQR = 0.0f;
    float RENDER_VIEWABLE_DISTANCE_MIN_SQR = 0.0f;
    float RENDER_VIEWABLE_DISTANCE_MAX_SQR = 0.0f;
    float cameraTwkPanSpeedFactor = 1.0f;
    float cameraTwkMinPanSpeed = 0.0f;
    float cameraTwkMaxPanSpeed = 3.4028235e38f;
    // Not read from the file: the pending pan must exceed the threshold; the pan's tracker step
    // and steps per second.
    float panThreshold = 1.0f;
    float panTrack = 0.05f;
    float panTimeSteps = 240.0f;
    float cameraTwkPanUnderFactor = 0.0f;
    float nearClip = 3.0f;
    float farClip = 900000.0f;
    float verticalFOV = 70.0f;
    bool retainDistanceFocusCloser = false;
    bool retainDistanceFocusFarther = false;
    float farClipCullFactor = 1.0f;

private:
    static CameraTuning* s_instance;
};

// Whether the pan modifier key is down.
bool mscrIsPanModifier();

// The start-up list entry "Camera Tweakables": creates the tuning and loads "data:ui/camera.lua";
// its shut-down deletes it.
bool cameraTweakablesStartup();
bool cameraTweakablesShutdown();
