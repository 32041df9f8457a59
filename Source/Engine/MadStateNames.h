// The mesh animation states by number and by name: the values the state machine (MadState.h)
// keeps a flag for and the names scripts and the related-state tables use. Each edition has its own
// list (this file and MadState_names.cpp).
#pragma once

#include <cstdint>

// The 41 mesh animation states.
enum MADSTATE : int32_t {
    MADSTATE_Normal = 0,
    MADSTATE_Open,
    MADSTATE_Closed,
    MADSTATE_CodeRed,
    MADSTATE_CodeGreen,
    MADSTATE_ResourceStart,
    MADSTATE_ResourceDo,
    MADSTATE_ResourceEnd,
    MADSTATE_RepairStart,
    MADSTATE_RepairDo,
    MADSTATE_RepairEnd,
    MADSTATE_DockPathOpen,
    MADSTATE_DockPathOpen1,
    MADSTATE_DockPathOpen2,
    MADSTATE_DockPathOpen3,
    MADSTATE_DockPathOpen4,
    MADSTATE_DockPathOpen5,
    MADSTATE_DockPathClosed,
    MADSTATE_DockPathClosed1,
    MADSTATE_DockPathClosed2,
    MADSTATE_DockPathClosed3,
    MADSTATE_DockPathClosed4,
    MADSTATE_DockPathClosed5,
    MADSTATE_Launched,
    MADSTATE_Docked,
    MADSTATE_DefenseFieldActivate,
    MADSTATE_DefenseFieldDeActivate,
    MADSTATE_CloakFieldActivate,
    MADSTATE_CloakFieldDeactivate,
    MADSTATE_HyperspaceGateActivate,
    MADSTATE_HyperspaceGateDeActivate,
    MADSTATE_DoingFlightManeuver,
    MADSTATE_CaptureActive,
    MADSTATE_CaptureInActive,
    MADSTATE_CustomCommandActivate,
    MADSTATE_CustomCommandDeActivate,
    MADSTATE_MagneticFieldActivate,
    MADSTATE_MagneticFieldDeActivate,
    MADSTATE_NIS00,
    MADSTATE_NIS01,
    MADSTATE_NIS02,
    MADSTATE_Count,
};

// The state's stored name, with its leading underscore ("_Open"); null outside the 41 states.
const char* madsStoredName(int32_t state);
// The state whose name (the stored name less its underscore) equals `name`, with case; the called
// state when none does.
int32_t madsGetStateFromString(const char* name);
