// The 41 mesh animation state names, as scripts and the related-state tables name them; each is
// stored with a leading underscore, which comparisons skip. A name that is none of them reads as
// the state whose callback runs.
#include <cstring>

#include "Source/Engine/MadState.h"

namespace {

const char* const kStoredNames[MADSTATE_Count] = {
    "_Normal",          "_Open",           "_Closed",           "_CodeRed",
    "_CodeGreen",       "_ResourceStart",  "_ResourceDo",       "_ResourceEnd",
    "_RepairStart",     "_RepairDo",       "_RepairEnd",        "_DockPathOpen",
    "_DockPathOpen1",   "_DockPathOpen2",  "_DockPathOpen3",    "_DockPathOpen4",
    "_DockPathOpen5",   "_DockPathClosed", "_DockPathClosed1",  "_DockPathClosed2",
    "_DockPathClosed3", "_DockPathClosed4", "_DockPathClosed5", "_Launched",
    "_Docked",          "_DefenseFieldActivate", "_DefenseFieldDeActivate", "_CloakFieldActivate",
    "_CloakFieldDeactivate", "_HyperspaceGateActivate", "_HyperspaceGateDeActivate", "_DoingFlightManeuver",
    "_CaptureActive",   "_CaptureInActive", "_CustomCommandActivate", "_CustomCommandDeActivate",
    "_MagneticFieldActivate", "_MagneticFieldDeActivate", "_NIS00", "_NIS01",
    "_NIS02",
};

bool IsState(int32_t state) { return state >= 0 && state < MADSTATE_Count; }

}  // namespace

const char* madsStoredName(int32_t state) { return IsState(state) ? kStoredNames[state] : nullptr; }

int32_t madsGetStateFromString(const char* name)
{
    if (name != nullptr) {
        for (int32_t s = 0; s < MADSTATE_Count; ++s) {
            if (std::strcmp(kStoredNames[s] + 1, name) == 0)
                return s;
        }
    }
    return madsCalledState;
}
