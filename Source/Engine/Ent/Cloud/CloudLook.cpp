// A decorative cloud's look as both editions' clouds pick it: its spin and phase from the
// display-only stream.
#include "Source/Engine/Ent/Cloud/CloudLook.h"

#include "Source/Engine/ITweak.h"
#include "Source/Engine/RandomStream.h"

namespace {

constexpr int32_t kCloudDisplayStream = 17;
constexpr float kCloudFullTurn = 2.0f * 3.14159265358979f;

float CloudDisplayUniform(float low, float high)
{
    if (randomStreams == nullptr)
        return low;
    return low + (high - low) * randomUnit(randomStreams->stream(kCloudDisplayStream).hashRandom());
}

}  // namespace

void CloudLook::randomizeVisual()
{
    const ITweak* tweak = ITweak::i();
    const float maxSpin = tweak != nullptr ? tweak->DustCloud.maxSpinSpeed : 0.1f;
    m_billboardRender.m_spin = CloudDisplayUniform(-1.0f, 1.0f) * maxSpin;
    m_billboardRender.m_phase = CloudDisplayUniform(0.0f, kCloudFullTurn);
}
