// PENDING: see PortingPending.h.
#include "Source/Platform/PortingPending.h"

#include <cstdio>

int MessageBoxA(HWND, LPCSTR text, LPCSTR, UINT)
{
    // No modal box without the porting layer's alerts: the text goes to standard error.
    std::fprintf(stderr, "%s\n", text != nullptr ? text : "");
    return 1;
}

HWND GetActiveWindow() { return nullptr; }
HWND GetForegroundWindow() { return nullptr; }
HWND SetCapture(HWND) { return nullptr; }
BOOL ReleaseCapture() { return TRUE; }

UINT MapVirtualKeyA(UINT code, UINT mapType)
{
    // The US keyboard's set-1 scan codes of the letters and digits.
    static const char kRows[][11] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const UINT kFirstScan[] = {0x02, 0x10, 0x1E, 0x2C};
    for (int row = 0; row < 4; ++row) {
        for (int i = 0; kRows[row][i] != '\0'; ++i) {
            const UINT vk = UINT(kRows[row][i]);
            const UINT scan = kFirstScan[row] + UINT(i);
            if (mapType == 0 && code == vk)
                return scan;
            if (mapType == 1 && code == scan)
                return vk;
        }
    }
    return 0;
}

int GetKeyNameTextW(LONG, LPWSTR, int) { return 0; }
