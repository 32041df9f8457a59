// Base-system calls answered from Linux: process and system queries, heaps, lstr functions,
// FormatMessageA.
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "VRK3/Private/Emu/Win/VRK.WinBase.h"

#include <malloc.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "VRK3/Private/Mac/VRK.App.Mac.h"
#include "VRK3/Private/Mac/VRK.OSX.Mac.h"

namespace {

// Copies `text` into `buffer` of `size` bytes, cut to fit and always terminated (size 0: nothing).
void CopyBounded(char* buffer, size_t size, const std::string& text)
{
    if (size == 0)
        return;
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = 0;
}

// A value of `key` in /proc/meminfo, in KiB; false when it cannot be read.
bool MemInfo(const char* key, uint64_t* kib)
{
    std::ifstream in("/proc/meminfo");
    std::string name;
    uint64_t value = 0;
    std::string unit;
    while (in >> name >> value) {
        std::getline(in, unit);
        if (name == std::string(key) + ":") {
            *kib = value;
            return true;
        }
    }
    return false;
}

// ---- Heaps: a record per heap handle, with the blocks it has handed out, so that a wrong heap or
// block is refused and a destroyed heap frees what it held.
struct HeapRecord {
    DWORD options = 0;
    DWORD initialSize = 0;
    DWORD maximumSize = 0;
    std::unordered_set<void*> blocks;
};

struct Heaps {
    std::mutex lock;
    std::unordered_set<HeapRecord*> live;
    HeapRecord* process = nullptr;
};

Heaps& AllHeaps()
{
    static Heaps* sHeaps = new Heaps;
    return *sHeaps;
}

LPTOP_LEVEL_EXCEPTION_FILTER sCurrentExceptionFilter = nullptr;

}  // namespace

// ---- Process and system ------------------------------------------------------------------------

LPSTR GetCommandLineA()
{
    static std::string sCommandLine = Corvask::Corvask_AppMac::Inst().CommandLine();
    return sCommandLine.data();
}

HANDLE GetCurrentProcess_Win32() { return INVALID_HANDLE_VALUE; }

DWORD GetCurrentProcessId() { return DWORD(getpid()); }

BOOL TerminateProcess(HANDLE process, UINT exitCode)
{
    if (process != INVALID_HANDLE_VALUE)
        return FALSE;
    Corvask::Corvask_AppMac::Inst().Exit(int(exitCode), true, nullptr);
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size)
{
    if (buffer == nullptr)
        return 0;
    CopyBounded(buffer, size, "./");
    return 2;
}

DWORD GetModuleFileNameA(HMODULE, LPSTR buffer, DWORD size)
{
    std::string path = GetAppPath();
    if (path.size() >= 1024)
        path.clear();
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    if (buffer != nullptr)
        CopyBounded(buffer, size, path);
    if (path.size() >= size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return DWORD(path.size());
}

BOOL GetVersionExA(LPOSVERSIONINFOA information)
{
    information->dwMajorVersion = 5;
    information->dwMinorVersion = 1;
    information->dwBuildNumber = 0x05010000;
    information->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(information->szCSDVersion, 0, sizeof(information->szCSDVersion));
    return TRUE;
}

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status)
{
    if (status == nullptr || status->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    uint64_t totalKiB = 0, freeKiB = 0, activeKiB = 0, inactiveKiB = 0;
    const uint64_t pageSize = uint64_t(sysconf(_SC_PAGESIZE));
    if (!MemInfo("MemTotal", &totalKiB) || !MemInfo("MemFree", &freeKiB) || !MemInfo("Active", &activeKiB) ||
        !MemInfo("Inactive", &inactiveKiB) || totalKiB == 0 || pageSize == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const uint64_t freePages = freeKiB * 1024 / pageSize;
    const uint64_t activePages = activeKiB * 1024 / pageSize;
    const uint64_t inactivePages = inactiveKiB * 1024 / pageSize;
    status->ullTotalPhys = (totalKiB / 1024) * 1048576;
    status->ullAvailPhys = pageSize * freePages;
    status->ullTotalPageFile = status->ullTotalPhys;
    status->ullAvailPageFile = pageSize * (freePages + activePages + inactivePages);
    status->ullTotalVirtual = 0x100000000ull;
    status->ullAvailVirtual = VRKGetUnusedAddressSpace();
    status->ullAvailExtendedVirtual = 0;
    const uint64_t used = status->ullTotalPhys > status->ullAvailPhys ? status->ullTotalPhys - status->ullAvailPhys : 0;
    status->dwMemoryLoad = DWORD(used * 100 / status->ullTotalPhys);
    return TRUE;
}

BOOL GetDiskFreeSpaceExA(LPCSTR path, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER totalBytes,
                         PULARGE_INTEGER totalFreeBytes)
{
    struct statvfs volume;
    bool found = false;
    if (path != nullptr) {
        std::string posix = path;
        for (char& c : posix) {
            if (c == '\\')
                c = '/';
        }
        found = statvfs(posix.c_str(), &volume) == 0;
    }
    if (!found && statvfs(".", &volume) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const uint64_t blockSize = volume.f_frsize != 0 ? volume.f_frsize : volume.f_bsize;
    const uint64_t freeBytes = uint64_t(volume.f_bavail) * blockSize;
    if (totalBytes != nullptr)
        totalBytes->QuadPart = uint64_t(volume.f_blocks) * blockSize;
    if (totalFreeBytes != nullptr)
        totalFreeBytes->QuadPart = freeBytes;
    if (freeToCaller != nullptr)
        freeToCaller->QuadPart = freeBytes;
    return TRUE;
}

BOOL IsDebuggerPresent()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("TracerPid:", 0) == 0)
            return std::atol(line.c_str() + 10) != 0 ? TRUE : FALSE;
    }
    return FALSE;
}

void DebugBreak() {}

namespace {

std::atomic<VRK::Internal::DebugOutputFn> sDebugOutput{nullptr};

}  // namespace

void OutputDebugStringA(LPCSTR text)
{
    const VRK::Internal::DebugOutputFn output = sDebugOutput.load();
    if (output != nullptr && text != nullptr)
        output(text);
}

VRK::Internal::DebugOutputFn VRK::Internal::SetDebugOutputForTests(DebugOutputFn output)
{
    return sDebugOutput.exchange(output);
}

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter)
{
    LPTOP_LEVEL_EXCEPTION_FILTER previous = sCurrentExceptionFilter;
    sCurrentExceptionFilter = filter;
    return previous;
}

DWORD FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer, DWORD size, va_list*)
{
    char text[32] = "";
    if (flags & FORMAT_MESSAGE_FROM_SYSTEM)
        std::snprintf(text, sizeof(text), "Win32 error #%u", unsigned(messageId));
    const size_t length = std::strlen(text);
    if (buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        char* allocated = static_cast<char*>(std::malloc(length + 1));
        if (allocated == nullptr) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        std::memcpy(allocated, text, length + 1);
        *reinterpret_cast<char**>(buffer) = allocated;
        return DWORD(length);
    }
    // The caller's buffer holds `size` bytes: never write past it.
    if (length + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text, length + 1);
    return DWORD(length);
}

// ---- Heaps -------------------------------------------------------------------------------------

HANDLE GetProcessHeap()
{
    Heaps& heaps = AllHeaps();
    std::lock_guard<std::mutex> lock(heaps.lock);
    if (heaps.process == nullptr) {
        heaps.process = new HeapRecord;
        heaps.live.insert(heaps.process);
    }
    return heaps.process;
}

HANDLE HeapCreate(DWORD options, SIZE_T initialSize, SIZE_T maximumSize)
{
    auto* heap = new HeapRecord;
    heap->options = options;
    heap->initialSize = DWORD(initialSize);
    heap->maximumSize = DWORD(maximumSize);
    Heaps& heaps = AllHeaps();
    std::lock_guard<std::mutex> lock(heaps.lock);
    heaps.live.insert(heap);
    return heap;
}

LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes)
{
    if (heap == nullptr || bytes > SIZE_MAX - 4)
        return nullptr;
    Heaps& heaps = AllHeaps();
    std::lock_guard<std::mutex> lock(heaps.lock);
    auto* record = static_cast<HeapRecord*>(heap);
    if (heaps.live.count(record) == 0)
        return nullptr;
    void* block = (flags & HEAP_ZERO_MEMORY) ? std::calloc(1, bytes + 4) : std::malloc(bytes + 4);
    if (block == nullptr)
        return nullptr;
    // The requested size sits in the last four usable bytes of the block.
    const uint32_t requested = uint32_t(bytes);
    std::memcpy(static_cast<char*>(block) + malloc_usable_size(block) - 4, &requested, 4);
    record->blocks.insert(block);
    return block;
}

BOOL HeapFree(HANDLE heap, DWORD, LPVOID block)
{
    if (heap == nullptr || block == nullptr)
        return FALSE;
    Heaps& heaps = AllHeaps();
    std::lock_guard<std::mutex> lock(heaps.lock);
    auto* record = static_cast<HeapRecord*>(heap);
    if (heaps.live.count(record) == 0 || record->blocks.erase(block) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::free(block);
    return TRUE;
}

BOOL HeapDestroy(HANDLE heap)
{
    Heaps& heaps = AllHeaps();
    std::lock_guard<std::mutex> lock(heaps.lock);
    auto* record = static_cast<HeapRecord*>(heap);
    if (heap == nullptr || record == heaps.process)
        return FALSE;
    if (heaps.live.erase(record) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    for (void* block : record->blocks)
        std::free(block);
    delete record;
    return TRUE;
}

BOOL HeapValidate(HANDLE, DWORD, LPCVOID) { return TRUE; }

// ---- Strings -----------------------------------------------------------------------------------

LPSTR lstrcpynA(LPSTR destination, LPCSTR source, int length)
{
    if (length <= 0)
        return destination;
    int i = 0;
    for (; i < length - 1 && source[i] != 0; ++i)
        destination[i] = source[i];
    destination[i] = 0;
    return destination;
}

LPSTR lstrcpyA(LPSTR destination, LPCSTR source) { return std::strcpy(destination, source); }

LPWSTR lstrcpyW(LPWSTR destination, LPCWSTR source) { return std::wcscpy(destination, source); }

int lstrlenA(LPCSTR text) { return text != nullptr ? int(std::strlen(text)) : 0; }

int lstrlenW(LPCWSTR text) { return text != nullptr ? int(std::wcslen(text)) : 0; }

int lstrcmpiA(LPCSTR a, LPCSTR b)
{
    // As the MSVC run-time's _stricmp: letters compared as lower case, bytes as unsigned.
    const auto* left = reinterpret_cast<const unsigned char*>(a);
    const auto* right = reinterpret_cast<const unsigned char*>(b);
    for (;; ++left, ++right) {
        const int l = (*left >= 'A' && *left <= 'Z') ? *left + 32 : *left;
        const int r = (*right >= 'A' && *right <= 'Z') ? *right + 32 : *right;
        if (l != r || l == 0)
            return l - r;
    }
}

LPSTR lstrcatA(LPSTR destination, LPCSTR source) { return std::strcat(destination, source); }
