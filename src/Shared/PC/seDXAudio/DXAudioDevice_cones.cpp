// Cones: this device accepts a channel's cone and ignores it, and keeps no attenuation table.
#include "src/Shared/PC/seDXAudio/DXAudioDevice.h"
#include "src/Shared/PC/seDXAudio/DXAudioMixer.h"

namespace DXA {

void BuildConeTable() {}

const float* ConeTable() { return nullptr; }

}  // namespace DXA
