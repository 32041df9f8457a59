// Cones in this edition: the device's constructor fills the 181-entry attenuation table by degrees
// off the source's heading, 1 + cos(180 - j degrees) but never below 0.23, with nothing at 180.
// The mixer reads no cone: the table is kept for the device's callers.
#include <cmath>

#include "src/Shared/PC/seDXAudio/DXAudioDevice.h"
#include "src/Shared/PC/seDXAudio/DXAudioMixer.h"

namespace DXA {

namespace {
float s_coneTable[181] = {};
}

void BuildConeTable()
{
    for (int j = 0; j < 180; ++j) {
        const double radians = static_cast<double>(180 - j) * 3.14159265358979323846 / 180.0;
        const float value = 1.0f + static_cast<float>(std::cos(radians));
        s_coneTable[j] = value < 0.23f ? 0.23f : value;
    }
    s_coneTable[180] = 0.0f;
}

const float* ConeTable() { return s_coneTable; }

}  // namespace DXA
