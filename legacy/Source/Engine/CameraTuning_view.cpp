// The legacy view tuning: a clip distance or field of view the file lacks keeps its default, and
// the trace says so, since a camera tuning without them is a broken one.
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
}
