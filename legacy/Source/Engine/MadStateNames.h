// The legacy edition's mesh animation states by number and by name: 27 states (the state machine,
// MadState.h, keeps a flag for each) and the value of a name that is none of them; and the names
// the binding (MadsSystem_bind.cpp) bound for the types' animation scripts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum MADSTATE : int32_t {
    MADSTATE_Normal = 0,
    MADSTATE_Open = 1,
    MADSTATE_Closed = 2,
    MADSTATE_CodeRed = 3,
    MADSTATE_CodeGreen = 4,
    MADSTATE_ResourceStart = 5,
    MADSTATE_ResourceDo = 6,
    MADSTATE_ResourceEnd = 7,
    MADSTATE_RepairStart = 8,
    MADSTATE_RepairDo = 9,
    MADSTATE_RepairEnd = 10,
    MADSTATE_DockPathOpen = 11,
    MADSTATE_DockPathClosed = 12,
    MADSTATE_Launched = 13,
    MADSTATE_Docked = 14,
    MADSTATE_DefenseFieldActivate = 15,
    MADSTATE_DefenseFieldDeActivate = 16,
    MADSTATE_CloakFieldActivate = 17,
    MADSTATE_CloakFieldDeactivate = 18,
    MADSTATE_HyperspaceGateActivate = 19,
    MADSTATE_HyperspaceGateDeActivate = 20,
    MADSTATE_DoingFlightManeuver = 21,
    MADSTATE_CaptureActive = 22,
    MADSTATE_CaptureInActive = 23,
    MADSTATE_NIS00 = 24,
    MADSTATE_NIS01 = 25,
    MADSTATE_NIS02 = 26,
    MADSTATE_Count = 27,
    MADSTATE_Unknown = 28,
};

// The state's stored name, with its leading underscore ("_Launched"); null outside the 27 states.
const char* madsStoredName(int32_t state);
// The state whose name (the stored name less its underscore) equals `name`, with case;
// MADSTATE_Unknown when none does.
MADSTATE madsGetStateFromString(const char* name);

namespace MadsSystem {
// The names bound, in their order (empty outside Startup .. Shutdown).
const std::vector<std::string>& Exported();
}  // namespace MadsSystem
