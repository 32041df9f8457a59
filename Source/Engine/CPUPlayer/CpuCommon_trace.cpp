// The computer player's trace: "frame[player]: message" lines to the diagnostics trace at level 2
// and above.
#include "Source/Engine/CPUPlayer/CpuCommon.h"

#include <cstdarg>
#include <cstdio>

#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

void CpuCommon::aiprintf(const char* format, ...)
{
    if (traceLevel < 1)
        return;
    char text[kDebugTextMax + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (traceLevel >= 2) {
        const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0;
        dbTracefAux("%d[%d]: %s", static_cast<int>(frame), static_cast<int>(playerIndex()), text);
    }
}
