// The legacy application's input: the start-up list's entries "Input" and "System Input", which
// make the input interface's keys and ready the system input for the game window's messages, and
// the window-activation callbacks that the entry "osMainCallback" registers, which hand the keys
// to the game only while the application is in front.
//
// Game thread only (the callbacks run inside message dispatch).
#pragma once

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

namespace AppInitNS {

// "Input": the input interface's 256 keys, active and acquired (InputInterface::initialize); its
// result, false without the interface. The shut-down takes them down again (denitialize).
bool InputStartup();
bool InputShutdown();
// "System Input": the system input's key-down callback cleared and the mouse-wheel message
// registered (SysInputInterface::Initialize); its result, false without the interface.
bool SysInStartup();

// The main interface's activation callbacks: activation restores the window, gives the sound its
// focus back, acquires and activates the input, so the window procedure hands key messages on
// again, and sets the cursor's picture again; deactivation takes the sound's focus, releases and
// deactivates the input, so keys typed into another program never reach the game, and lets go of
// the camera's pan keys. With "bgNoSim" the tasks pause while the application is behind another.
void ActivateApp(HWND window);
void DeactivateApp(HWND window);

}  // namespace AppInitNS
