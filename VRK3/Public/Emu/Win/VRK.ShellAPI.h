// Shell execution: not available (every call fails).
#pragma once

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

#define SEE_MASK_FLAG_NO_UI 0x00000400

struct SHELLEXECUTEINFOA {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCSTR lpClass;
    void* hkeyClass;
    DWORD dwHotKey;
    HANDLE hIconOrMonitor;
    HANDLE hProcess;
};
typedef SHELLEXECUTEINFOA* LPSHELLEXECUTEINFOA;

// Returns FALSE without doing anything; the last error is not set.
BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info);
