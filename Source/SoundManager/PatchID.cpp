/*
 * Numbers each load of a non-empty name from one counter, so a name loaded twice gets two ids.
 */
#include "Source/SoundManager/PatchID.h"

#include <cstring>

const PatchID PatchID::ID_Invalid;

namespace {
uint32_t gNextPatch = 0;
}

bool PatchID::Load(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        *this = ID_Invalid;
        return false;
    }
    m_id = ++gNextPatch;
    m_speech = std::strstr(name, "speech") != nullptr;
    return true;
}
