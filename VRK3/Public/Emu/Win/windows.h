// The porting layer's Windows interface, one header per Windows header family.
#pragma once

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "VRK3/Private/Emu/Win/VRK.WinUser.h"
