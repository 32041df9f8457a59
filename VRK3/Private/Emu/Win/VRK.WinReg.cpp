#include "VRK3/Private/Emu/Win/VRK.WinReg.h"

// Nothing is opened before the registry emulation exists.
void CloseMacRegistry() {}
