// The window managers' trace of a display-mode change.
#pragma once

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

// Traces the meaning of a display-mode change's result; true only for success (0).
bool checkModeSwitch(LONG result);
