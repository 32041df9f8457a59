#include "VRK3/Private/Emu/Win/VRK.DirectInput.h"

// DirectInput's event handler joins the handler chain with the input emulation.
void DInputMac_Init() {}
