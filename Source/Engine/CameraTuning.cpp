#include "Source/Engine/CameraTuning.h"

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
