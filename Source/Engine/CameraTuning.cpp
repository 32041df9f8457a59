#include "Source/Engine/CameraTuning.h"

#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

CameraTuning* CameraTuning::s_instance = nullptr;

bool CameraTuning::startup()
{
    if (s_instance == nullptr)
        s_instance = new CameraTuning;
    s_instance->initialize();
    return true;
}

bool CameraTuning::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

void CameraTuning::initialize()
{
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

namespace {

constexpr uint32_t kWarnCameraTuning = 0x43414D20;  // 'CAM '

// Reads of one tuning file: a key that is absent keeps its value quietly; one of the wrong type
// keeps it and is reported with the file's name.
class TuningReader {
public:
    TuningReader(LuaConfig& config, const char* file) : m_config(config), m_file(file) {}

    void Float(const char* key, float& out)
    {
        if (Present(key) && !m_config.GetFloat(key, out))
            Wrong(key, "a number");
    }
    void Int(const char* key, int32_t& out)
    {
        int value = 0;
        if (!Present(key))
            return;
        if (m_config.GetInt(key, value))
            out = value;
        else
            Wrong(key, "a number");
    }
    void Bool(const char* key, bool& out)
    {
        if (Present(key) && !m_config.GetBool(key, out))
            Wrong(key, "a number (0 or 1)");
    }
    // A table of at most `count` numbers; a longer one reads nothing.
    void Floats(const char* key, float* out, uint32_t count)
    {
        if (!Present(key))
            return;
        float values[4] = {};
        const uint32_t read = m_config.GetType(key) == LuaConfig::LT_Table ? m_config.GetFloatArray(key, values, count) : 0;
        if (read == 0) {
            Wrong(key, count == 2 ? "a table of one or two numbers" : "a table of numbers");
            return;
        }
        for (uint32_t i = 0; i < read; ++i)
            out[i] = values[i];
    }

private:
    bool Present(const char* key) { return m_config.GetType(key) != LuaConfig::LT_Nil; }
    void Wrong(const char* key, const char* expected)
    {
        dbWarningfAux(kWarnCameraTuning, "Camera tuning value '%s' in '%s' is not %s; it keeps %s.", key, m_file, expected,
                      "its previous value");
    }

    LuaConfig& m_config;
    const char* m_file;
};

}  // namespace

bool CameraTuning::loadTuning(const char* file)
{
    if (file == nullptr)
        return false;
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
    for (const auto& c : constants)
        config.SetNumber(c.name, c.value);
    if (!config.LoadFile(file)) {
        // A missing file is normal (the defaults serve); one that is there but does not run is not.
        if (FilePath::FileExists(file))
            dbWarningfAux(kWarnCameraTuning, "Camera tuning file '%s' could not be loaded; the camera keeps its defaults.", file);
        return false;
    }

    TuningReader r(config, file);
    r.Float("cameraDefaultMaxDistance", cameraDefaultMaxDistance);
    r.Float("cameraDistanceMin", cameraDistanceMin);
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
    r.Float("nearClip", nearClip);
    r.Float("farClip", farClip);
    r.Float("verticalFOV", verticalFOV);
    r.Bool("retainDistanceFocusCloser", retainDistanceFocusCloser);
    r.Bool("retainDistanceFocusFarther", retainDistanceFocusFarther);
    r.Float("farClipCullFactor", farClipCullFactor);
    return true;
}

bool CameraTuning::IsStateDown(PanState s)
{
    if (s < 0 || s >= PanStateCount)
        return false;
    CIKeyCombo& latch = panStates[s];
    const CoreInput* input = CoreInput::i();
    if (input != nullptr && input->KeyComboIsActive(latch))
        return true;
    latch.count = 0;
    return false;
}

void CameraTuning::ResetPanStates()
{
    for (CIKeyCombo& latch : panStates)
        latch.count = 0;
}

void CameraTuning::LatchPanState(int32_t s)
{
    const CoreInput* input = CoreInput::i();
    if (s >= 0 && s < PanStateCount && input != nullptr)
        panStates[s] = input->KeyComboGetResolving();
}

bool mscrIsPanModifier()
{
    const CameraTuning* tuning = CameraTuning::i();
    const CoreInput* input = CoreInput::i();
    return tuning != nullptr && input != nullptr && input->KeyStateGet(tuning->panModifierKey).down;
}

bool cameraTweakablesStartup()
{
    CameraTuning::startup();
    CameraTuning::i()->loadTuning("data:ui/camera.lua");
    return true;
}

bool cameraTweakablesShutdown() { return CameraTuning::shutdown(); }
