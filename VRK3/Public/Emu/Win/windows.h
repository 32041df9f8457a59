// The porting layer's Windows interface, one header per Windows header family.
#pragma once

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "VRK3/Public/Emu/Win/VRK.WinError.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "VRK3/Public/Emu/Win/VRK.WinFileAPI.h"
