#include "VRK3/Private/VRK.Debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace VRK {

void VRK_DebugInit() {}

void ReportStartupProblem(const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text);
}

}  // namespace VRK
