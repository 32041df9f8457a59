#include "VRK3/Public/Emu/Win/VRK.ShellAPI.h"

BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA) { return FALSE; }
