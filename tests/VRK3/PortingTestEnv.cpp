// The engine's WinMain, for the porting-layer suites that run in-process: the porting layer refers
// to it, and these tests never start it.
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }
