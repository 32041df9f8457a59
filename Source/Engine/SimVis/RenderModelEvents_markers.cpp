// The choice of one name from an event's comma-separated list (markers, effects), as both
// editions make it.
#include <cstdio>
#include <cstring>

#include "Source/Engine/SimVis/RenderModelEvents.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"

const char* FindRandomMarker(const char* list, char* buffer, unsigned long size)
{
    if (list == nullptr || list[0] == '\0' || buffer == nullptr || size == 0)
        return nullptr;
    std::snprintf(buffer, size, "%s", list);
    char* names[32];
    int count = 0;
    for (char* at = buffer; count < 32;) {
        names[count++] = at;
        char* comma = std::strchr(at, ',');
        if (comma == nullptr)
            break;
        *comma = '\0';
        at = comma + 1;
    }
    return names[rand_wincompatible() % count];
}
