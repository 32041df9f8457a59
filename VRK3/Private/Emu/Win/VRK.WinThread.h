// Emulated Windows threads over POSIX threads.
#pragma once

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

#define CREATE_SUSPENDED 0x00000004

HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
DWORD GetCurrentThreadId();

namespace VRK {

// Marks the thread machinery ready and makes the calling thread emulated thread number 1.
void PrepareMainThread();
// Registers the calling thread under `name` (and gives it the next thread number if it has none).
void OnCreateThread(const char* name);
// The name the calling thread was registered under ("" for an unregistered thread).
const char* CurrentThreadName();

}  // namespace VRK
