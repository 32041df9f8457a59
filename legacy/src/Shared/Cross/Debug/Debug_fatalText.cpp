// The legacy program keeps no copy of a fatal report's text: its reports are only counted.
#include "src/Shared/Cross/Debug/Debug.h"

void dbFatalKeepText(uint32_t number, const char* text);

void dbFatalKeepText(uint32_t, const char*) {}

bool dbFatalReportText(uint32_t, char* out, size_t size)
{
    if (out != nullptr && size > 0)
        out[0] = '\0';
    return false;
}
