// The legacy program's version text for scripts: no full stop after the network version.
#include <cstdio>

#include "Source/Engine/App/AppLua.h"

const char* GetVersionInfo()
{
    static char text[128];
    std::snprintf(text, sizeof(text), "Version: %d.%d (%s %s)  Net: %d", 2, 1, "Quorvane Nexform", "August 2015",
                  131073);
    return text;
}
