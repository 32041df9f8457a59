// The legacy edition's 27 animation state names, as scripts and the related-state tables name
// them; each is stored with a leading underscore, which comparisons skip.
#include <cstring>

#include "Source/Engine/MadState.h"

namespace {

const char* const kStoredNames[MADSTATE_Count] = {
    "_Normal",         "_Open",
    "_Closed",         "_CodeRed",
    "_CodeGreen",      "_ResourceStart",
    "_ResourceDo",     "_ResourceEnd",
    "_RepairStart",    "_RepairDo",
    "_RepairEnd",      "_DockPathOpen",
    "_DockPathClosed", "_Launched",
    "_Docked",         "_DefenseFieldActivate",
    "_DefenseFieldDeActivate", "_CloakFieldActivate",
    "_CloakFieldDeactivate",   "_HyperspaceGateActivate",
    "_HyperspaceGateDeActivate", "_DoingFlightManeuver",
    "_CaptureActive",  "_CaptureInActive",
    "_NIS00",          "_NIS01",
    "_NIS02",
};

}  // namespace

const char* madsStoredName(int32_t state)
{
    return state >= 0 && state < MADSTATE_Count ? kStoredNames[state] : nullptr;
}

MADSTATE madsGetStateFromString(const char* name)
{
    if (name != nullptr) {
        for (int32_t s = 0; s < MADSTATE_Count; ++s) {
            if (std::strcmp(kStoredNames[s] + 1, name) == 0)
                return static_cast<MADSTATE>(s);
        }
    }
    return MADSTATE_Unknown;
}
