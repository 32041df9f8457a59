// The porting layer's Windows interface, one header per Windows header family.
#pragma once

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "VRK3/Public/Emu/Win/VRK.WinError.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "VRK3/Private/Emu/Win/VRK.WinUser.h"
#include "VRK3/Public/Emu/Win/VRK.WinFileAPI.h"
#include "VRK3/Public/Emu/Win/VRK.ObjBase.h"
#include "VRK3/Private/Emu/Win/VRK.Unknown.h"
#include "VRK3/Public/Emu/Win/VRK.WinSock2.h"
#include "VRK3/Public/Emu/Win/VRK.ShellAPI.h"
