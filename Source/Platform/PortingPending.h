// PENDING: Windows calls that the engine platform makes before the porting layer declares them
// (message boxes, active and foreground windows, mouse capture, key names). When the porting layer
// supplies them, this header and PortingPending.cpp are deleted and the callers include the
// porting layer's headers alone. The definitions are the least that lets the engine run headless
// and be tested: no window exists, no box is shown.
#pragma once

#include "VRK3/Public/Emu/Win/windows.h"

#define TME_LEAVE 0x00000002
#define TME_CANCEL 0x80000000
#define EXCEPTION_CONTINUE_SEARCH 0

int MessageBoxA(HWND window, LPCSTR text, LPCSTR caption, UINT flags);
HWND GetActiveWindow();
HWND GetForegroundWindow();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
UINT MapVirtualKeyA(UINT code, UINT mapType);
int GetKeyNameTextW(LONG keyCode, LPWSTR out, int capacity);

#ifndef SEE_MASK_FLAG_NO_UI
#define SEE_MASK_FLAG_NO_UI 0x00000400
#endif
