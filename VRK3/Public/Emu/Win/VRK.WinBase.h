// The kernel and base-system calls: handles and waits, threads, synchronisation objects, sleeps
// and I/O completion, interlocked lists, virtual memory, heaps, time, process and system queries.
// A HANDLE is the address of an emulated kernel object; errors go to the calling thread's
// last-error value.
#pragma once

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "VRK3/Public/Emu/Win/VRK.WinError.h"

#include <cstdarg>

// ---- Handles and waits -------------------------------------------------------------------------

BOOL CloseHandle(HANDLE handle);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

void SetLastError(DWORD code);
DWORD GetLastError();

// ---- Threads -----------------------------------------------------------------------------------

#define CREATE_SUSPENDED 0x00000004

HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
// Starts a thread made with CREATE_SUSPENDED; returns the previous suspend count (1, or 0 when
// the thread was not suspended), or 0xFFFFFFFF for a handle that is not a thread.
DWORD ResumeThread(HANDLE thread);
[[noreturn]] void ExitThread(DWORD exitCode);
BOOL TerminateThread(HANDLE thread, DWORD exitCode);
// The calling thread's handle: the game thread's for the main thread and numbered foreign threads.
HANDLE GetCurrentThread_Win32();
DWORD GetCurrentThreadId();

// The MSVC run-time's thread calls.
uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned(WINAPI* start)(void*), void* argument,
                         unsigned initFlag, unsigned* threadId);
[[noreturn]] void _endthreadex(unsigned exitCode);
void _endthread();

// ---- Synchronisation objects -------------------------------------------------------------------

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL PulseEvent(HANDLE event);

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount, LPCWSTR name);
HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount, LPCSTR name);
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount);

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);

// The Windows critical section: the lock-semaphore word holds the address of a recursive POSIX
// mutex; the other words are kept at 0.
struct RTL_CRITICAL_SECTION {
    void* DebugInfo;
    LONG LockCount;
    LONG RecursionCount;
    HANDLE OwningThread;
    HANDLE LockSemaphore;
    ULONG_PTR SpinCount;
};
typedef RTL_CRITICAL_SECTION CRITICAL_SECTION;
typedef RTL_CRITICAL_SECTION* LPCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);

// ---- Sleeps, overlapped I/O and interlocked lists ----------------------------------------------

void Sleep(DWORD milliseconds);
// With `alertable` set, a thread with finished overlapped requests runs at most one completion
// routine (the request that finished last) instead of sleeping the whole time. Returns 0.
DWORD SleepEx(DWORD milliseconds, BOOL alertable);

struct OVERLAPPED {
    ULONG_PTR Internal;       // 259 (STATUS_PENDING) while the request runs, then its result
    ULONG_PTR InternalHigh;   // the pending request's address while it runs
    union {
        struct {
            DWORD Offset;
            DWORD OffsetHigh;
        };
        PVOID Pointer;
    };
    HANDLE hEvent;
};
typedef OVERLAPPED* LPOVERLAPPED;
typedef void(WINAPI* LPOVERLAPPED_COMPLETION_ROUTINE)(DWORD errorCode, DWORD bytesTransferred,
                                                      LPOVERLAPPED overlapped);

// An interlocked singly linked list (a stack). With 64-bit pointers the header is 16 bytes,
// replaced as one unit: `Next` is the first entry; `DepthAndSequence` holds the depth in bits 0-15
// and the sequence (bumped by every push and pop) in bits 16-31.
struct SLIST_ENTRY {
    SLIST_ENTRY* Next;
};
typedef SLIST_ENTRY* PSLIST_ENTRY;
struct alignas(16) SLIST_HEADER {
    ULONGLONG Next;
    ULONGLONG DepthAndSequence;
};
typedef SLIST_HEADER* PSLIST_HEADER;

void InitializeSListHead(PSLIST_HEADER header);
PSLIST_ENTRY InterlockedPushEntrySList(PSLIST_HEADER header, PSLIST_ENTRY entry);
PSLIST_ENTRY InterlockedPopEntrySList(PSLIST_HEADER header);
USHORT QueryDepthSList(PSLIST_HEADER header);

// ---- Virtual memory ----------------------------------------------------------------------------

#define MEM_COMMIT 0x00001000
#define MEM_RESERVE 0x00002000
#define MEM_DECOMMIT 0x00004000
#define MEM_RELEASE 0x00008000

#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define PAGE_EXECUTE 0x10
#define PAGE_EXECUTE_READ 0x20
#define PAGE_EXECUTE_READWRITE 0x40

LPVOID VirtualAllocEx(HANDLE process, LPVOID address, SIZE_T size, DWORD allocationType, DWORD protection);
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protection);
BOOL VirtualFreeEx(HANDLE process, LPVOID address, SIZE_T size, DWORD freeType);
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);

// ---- Heaps -------------------------------------------------------------------------------------

#define HEAP_ZERO_MEMORY 0x00000008

HANDLE GetProcessHeap();
HANDLE HeapCreate(DWORD options, SIZE_T initialSize, SIZE_T maximumSize);
LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID block);
BOOL HeapDestroy(HANDLE heap);
BOOL HeapValidate(HANDLE heap, DWORD flags, LPCVOID block);

// ---- Time --------------------------------------------------------------------------------------

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

// Milliseconds since SDL started (SDL_GetTicks).
DWORD GetTickCount();
void GetSystemTimeAsFileTime(LPFILETIME fileTime);
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
BOOL FileTimeToDosDateTime(const FILETIME* fileTime, WORD* fatDate, WORD* fatTime);
void GetLocalTime(LPSYSTEMTIME systemTime);
void GetSystemTime(LPSYSTEMTIME systemTime);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// ---- Process and system ------------------------------------------------------------------------

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
typedef OSVERSIONINFOA* LPOSVERSIONINFOA;
#define VER_PLATFORM_WIN32_NT 2

struct MEMORYSTATUSEX {
    DWORD dwLength;   // must be sizeof(MEMORYSTATUSEX), 64
    DWORD dwMemoryLoad;
    ULONGLONG ullTotalPhys;
    ULONGLONG ullAvailPhys;
    ULONGLONG ullTotalPageFile;
    ULONGLONG ullAvailPageFile;
    ULONGLONG ullTotalVirtual;
    ULONGLONG ullAvailVirtual;
    ULONGLONG ullAvailExtendedVirtual;
};
typedef MEMORYSTATUSEX* LPMEMORYSTATUSEX;

struct EXCEPTION_POINTERS;
typedef LONG(WINAPI* LPTOP_LEVEL_EXCEPTION_FILTER)(EXCEPTION_POINTERS* exceptionInfo);

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000

LPSTR GetCommandLineA();
// The pseudo-handle of the running process, all-ones.
HANDLE GetCurrentProcess_Win32();
DWORD GetCurrentProcessId();
BOOL TerminateProcess(HANDLE process, UINT exitCode);
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
BOOL GetVersionExA(LPOSVERSIONINFOA information);
BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status);
BOOL GetDiskFreeSpaceExA(LPCSTR path, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER totalBytes,
                         PULARGE_INTEGER totalFreeBytes);
BOOL IsDebuggerPresent();
void DebugBreak();
void OutputDebugStringA(LPCSTR text);
#define EXCEPTION_EXECUTE_HANDLER 1
#define EXCEPTION_CONTINUE_SEARCH 0
#define EXCEPTION_CONTINUE_EXECUTION (-1)

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                     va_list* arguments);

// ---- Strings -----------------------------------------------------------------------------------

LPSTR lstrcpynA(LPSTR destination, LPCSTR source, int length);
LPSTR lstrcpyA(LPSTR destination, LPCSTR source);
LPWSTR lstrcpyW(LPWSTR destination, LPCWSTR source);
int lstrlenA(LPCSTR text);
int lstrlenW(LPCWSTR text);
int lstrcmpiA(LPCSTR a, LPCSTR b);
LPSTR lstrcatA(LPSTR destination, LPCSTR source);
