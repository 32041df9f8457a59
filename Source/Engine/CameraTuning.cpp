/*
 * Holds the camera's tuning values in one heap object and overlays its defaults with values from a
 * Lua file. Start-up creates the object and initialize() writes the defaults; loadTuning() then
 * runs the file in a Lua state of its own and copies the keys it finds into the fields through
 * CameraTuningReader. The order matters, because a key that is absent leaves its field as it was:
 * defaults written after the load would wipe the file's values.
 */
#include "Source/Engine/CameraTuning.h"

#include "Source/Engine/CameraTuningReader.h"

#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

CameraTuning* CameraTuning::s_instance = nullptr;

bool CameraTuning::startup()
{
    // A second start-up keeps the existing object, so pointers taken from i() stay valid while the
    // values are reset in place.
    if (s_instance == nullptr)
        s_instance = new CameraTuning;
    s_instance->initialize();
    return true;
}

bool CameraTuning::shutdown()
{
    // Deleting null does nothing, so a shut-down without a start-up is harmless. Clearing the
    // pointer lets a later start-up make a new object.
    delete s_instance;
    s_instance = nullptr;
    return true;
}

void CameraTuning::initialize()
{
    // The zoom and idle float fields are not assigned here: a cameraZoomFactor read by an earlier
    // load survives a second start-up.
    cameraDefaultMaxDistance = 0.0f;
    cameraDistanceMin = 0.0f;
    cameraDistanceMax = 0.0f;
    cameraMaxDeclination = 89.942696f;
    cameraMinDeclination = -89.942696f;
    panVerticalZone = 0.001953125f;
    panHorizontalZone = 0.001953125f;
    panModel = PAN_VerticalGoesForwardLocked;
    panModifierKey = 0;
    ResetPanStates();
    RENDER_VIEWABLE_DISTANCE_SQR = 0.0f;
    RENDER_VIEWABLE_DISTANCE_SM_SQR = 0.0f;
    RENDER_VIEWABLE_DISTANCE_MIN_SQR = 0.0f;
    RENDER_VIEWABLE_DISTANCE_MAX_SQR = 0.0f;
    cameraTwkPanSpeedFactor = 1.0f;
    cameraTwkMinPanSpeed = 0.0f;
    // The largest finite float, so no finite speed exceeds this limit until the file sets a lower
    // one.
    cameraTwkMaxPanSpeed = 3.4028235e38f;
    panThreshold = 1.0f;
    panTrack = 0.05f;
    panTimeSteps = 240.0f;
    cameraTwkPanUnderFactor = 0.0f;
    nearClip = 3.0f;
    farClip = 900000.0f;
    verticalFOV = 70.0f;
    retainDistanceFocusCloser = false;
    retainDistanceFocusFarther = false;
    farClipCullFactor = 1.0f;
}


bool CameraTuning::loadTuning(const char* file)
{
    if (file == nullptr)
        return false;
    // This state lasts just for the call; whatever is needed later has to be copied into the
    // fields below.
    LuaConfig config("");
    const struct {
        const char* name;
        int32_t value;
    } constants[] = {
        {"PAN_VerticalGoesForward", PAN_VerticalGoesForward},
        {"PAN_VerticalGoesForwardLocked", PAN_VerticalGoesForwardLocked},
        {"PAN_VerticalGoesUp", PAN_VerticalGoesUp},
        {"PMA_Unused", PMA_Unused},
        {"PMA_Required", PMA_Required},
        {"PMA_UpWorld", PMA_UpWorld},
        {"PMA_UpCamera", PMA_UpCamera},
    };
    // The names must exist before the file runs, because it may use them as it executes: panModel
    // = PAN_VerticalGoesUp then reads back as 2.
    for (const auto& c : constants)
        config.SetNumber(c.name, c.value);
    if (!config.LoadFile(file)) {
        // A missing file is normal (the defaults serve); one that is there but does not run is not.
        if (FilePath::FileExists(file))
            dbWarningfAux(kWarnCameraTuning, "Camera tuning file '%s' could not be loaded; the camera keeps its defaults.", file);
        return false;
    }

    CameraTuningReader r(config, file);
    r.Float("cameraDefaultMaxDistance", cameraDefaultMaxDistance);
    r.Float("cameraDistanceMin", cameraDistanceMin);
    // Checked after the file's value is read, so the switch wins over it.
    if (CmdLine::Exist("superZoom"))
        cameraDistanceMin = 0.1f;
    r.Float("cameraDistanceMax", cameraDistanceMax);
    r.Float("cameraMaxDeclination", cameraMaxDeclination);
    r.Float("cameraMinDeclination", cameraMinDeclination);
    r.Float("cameraZoomFactor", cameraZoomFactor);
    r.Float("cameraZoomDecel", cameraZoomDecel);
    r.Float("CAM_CUBIC_EVAL_TWEAK", CAM_CUBIC_EVAL_TWEAK);
    r.Float("CAM_CUBIC_EVAL_ANGLE_TWEAK", CAM_CUBIC_EVAL_ANGLE_TWEAK);
    r.Float("cameraFloatEnableTime", cameraFloatEnableTime);
    r.Float("cameraFloatShape", cameraFloatShape);
    r.Float("cameraFloatFrequency", cameraFloatFrequency);
    // A table with one number sets the right amplitude and leaves the up amplitude alone.
    r.Floats("cameraFloatAmplitude", cameraFloatAmplitude, 2);
    r.Float("cameraFloatDistanceFactor", cameraFloatDistanceFactor);
    r.Float("panVerticalZone", panVerticalZone);
    r.Float("panHorizontalZone", panHorizontalZone);
    r.Int("panModel", panModel);
    r.Int("panModifierKey", panModifierKey);
    r.Int("panModifierAction", panModifierAction);
    r.Float("cameraTwkPanAccelTime", cameraTwkPanAccelTime);
    r.Float("cameraTwkPanAccelCurve", cameraTwkPanAccelCurve);
    r.Float("cameraTwkPanUnfocussedDist", cameraTwkPanUnfocussedDist);
    r.Float("cameraTwkPanDecelTime", cameraTwkPanDecelTime);
    r.Float("RENDER_VIEWABLE_DISTANCE_SQR", RENDER_VIEWABLE_DISTANCE_SQR);
    r.Float("RENDER_VIEWABLE_DISTANCE_SM_SQR", RENDER_VIEWABLE_DISTANCE_SM_SQR);
    r.Float("RENDER_VIEWABLE_DISTANCE_MIN_SQR", RENDER_VIEWABLE_DISTANCE_MIN_SQR);
    r.Float("RENDER_VIEWABLE_DISTANCE_MAX_SQR", RENDER_VIEWABLE_DISTANCE_MAX_SQR);
    r.Float("cameraTwkPanSpeedFactor", cameraTwkPanSpeedFactor);
    r.Float("cameraTwkMinPanSpeed", cameraTwkMinPanSpeed);
    r.Float("cameraTwkMaxPanSpeed", cameraTwkMaxPanSpeed);
    r.Float("cameraTwkPanUnderFactor", cameraTwkPanUnderFactor);
    r.View(*this);
    r.Bool("retainDistanceFocusCloser", retainDistanceFocusCloser);
    r.Bool("retainDistanceFocusFarther", retainDistanceFocusFarther);
    r.Float("farClipCullFactor", farClipCullFactor);
    // True means that the file ran; a key of the wrong type is reported and does not change the
    // result.
    return true;
}

void CameraTuning::ResetPanStates()
{
    for (CIKeyCombo& latch : panStates)
        latch.count = 0;
}

bool cameraTweakablesStartup()
{
    CameraTuning::startup();
    // The result is ignored on purpose of start-up order: a missing file still leaves a usable
    // object with its defaults.
    CameraTuning::i()->loadTuning("data:ui/camera.lua");
    return true;
}

bool cameraTweakablesShutdown() { return CameraTuning::shutdown(); }
