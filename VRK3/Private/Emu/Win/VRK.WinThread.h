// Emulated Windows threads over POSIX threads.
#pragma once

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

#define CREATE_SUSPENDED 0x00000004

HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
DWORD GetCurrentThreadId();

class CWin32MSGQueue;

namespace VRK {

// The queue of every thread that has no thread handle (the main thread, foreign threads).
extern CWin32MSGQueue s_defaultMessageQueue;
// The handle of the calling thread when the thread emulation started it, else null.
HANDLE GetCurrentThreadHANDLE();
// The calling thread's message queue, or the default queue.
CWin32MSGQueue* GetCurrentThreadMsgQueue();
// The message queue of the thread with that number, or the default queue.
CWin32MSGQueue* GetMsgQueueByThreadID(DWORD threadId);

// Marks the thread machinery ready and makes the calling thread emulated thread number 1.
void PrepareMainThread();
// Registers the calling thread under `name` (and gives it the next thread number if it has none).
void OnCreateThread(const char* name);
// The name the calling thread was registered under ("" for an unregistered thread).
const char* CurrentThreadName();

}  // namespace VRK
