// The legacy view tuning: a clip distance or field of view the file lacks keeps its default, and
// the trace says so, since a camera tuning without them is a broken one. The values that have no
// default at all must come from the file: each one it lacks is traced too.
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/CameraTuningReader.h"

void CameraTuningReader::View(CameraTuning& tuning)
{
    const struct {
        const char* key;
        float* value;
    } keys[] = {{"nearClip", &tuning.nearClip}, {"farClip", &tuning.farClip}, {"verticalFOV", &tuning.verticalFOV}};
    for (const auto& k : keys) {
        if (Present(k.key))
            Float(k.key, *k.value);
        else
            dbTracefAux("Camera tuning '%s' has no '%s'; the camera keeps %g.", m_file, k.key, static_cast<double>(*k.value));
    }
    static const char* const kWithoutDefault[] = {
        "cameraZoomFactor",       "cameraZoomDecel",          "CAM_CUBIC_EVAL_TWEAK",      "CAM_CUBIC_EVAL_ANGLE_TWEAK",
        "cameraFloatEnableTime",  "cameraFloatShape",         "cameraFloatFrequency",      "cameraFloatAmplitude",
        "cameraFloatDistanceFactor", "panModifierAction",     "cameraTwkPanAccelTime",     "cameraTwkPanAccelCurve",
        "cameraTwkPanUnfocussedDist", "cameraTwkPanDecelTime",
    };
    for (const char* key : kWithoutDefault)
        if (!Present(key))
            dbTracefAux("Camera tuning '%s' has no '%s', which has no default.", m_file, key);
}
