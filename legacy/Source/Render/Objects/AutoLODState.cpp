#include "Source/Render/Objects/AutoLODState.h"

#include <cstdio>

namespace {

const char* const kZones[] = {"Z_Min", "Z_NeedSpeed", "Z_Sufficient", "Z_Max"};
const char* const kStates[] = {"S_Stable", "S_ReducingGeometry", "S_IncreasingGeometry"};

}  // namespace

void AutoLODState::GetDebugString(char* buffer, unsigned long size) const
{
    if (buffer == nullptr || size == 0)
        return;
    // A name out of range is null; printing a null string is undefined, so it is spelt out.
    const char* zoneName = zone >= 0 && zone < 4 ? kZones[zone] : "(null)";
    const char* stateName = state >= 0 && state < 3 ? kStates[state] : "(null)";
    std::snprintf(buffer, size, "Zone = %s, State = %s, minAccum = %g, maxAccum = %g", zoneName, stateName,
                  double(accumulators[0]), double(accumulators[3]));
}
