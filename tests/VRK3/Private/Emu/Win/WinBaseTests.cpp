// Base-system services: fixed answers, time, memory and disk figures, heaps, strings, timers.
#include <gtest/gtest.h>

#include <SDL.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "VRK3/Private/Mac/VRK.App.Mac.h"
#include "VRK3/Private/Mac/VRK.OSX.Mac.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "VRK3/Private/Emu/Win/VRK.WinBase.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "tests/Support/TestSupport.h"
#include "tests/VRK3/Private/Emu/Win/KernelTestSupport.h"

using KernelTest::Eventually;
using KernelTest::Observe;
using KernelTest::Outcome;

namespace {

// Checks the emulated base services against fixed answers, the C library, SDL, and files written
// to temporary folders. Observe runs a call and its result is compared with an Outcome, which
// pairs the return value with the last error. The timer tests share a fixture that starts SDL's
// timers; callbacks on another thread report through atomics in a Fired, whose address travels as
// the timer's user value. Some tests change state of the whole process, such as the time zone and
// the open-file limit, so their order within the process can matter.
uint64_t ToU64(const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; }
// The inverse of ToU64: the first cast keeps the low 32 bits, so 0x100000002 becomes low 2 and
// high 1.
FILETIME ToFileTime(uint64_t v) { return FILETIME{DWORD(v), DWORD(v >> 32)}; }

TEST(WinBase, FixedAnswers)
{
    OSVERSIONINFOA version;
    // A nonzero fill makes a field that the call leaves unwritten show up in the checks below.
    std::memset(&version, 0x5A, sizeof(version));
    version.dwOSVersionInfoSize = 1234;
    EXPECT_EQ(GetVersionExA(&version), TRUE);
    EXPECT_EQ(version.dwOSVersionInfoSize, 1234u);  // neither read nor written
    EXPECT_EQ(version.dwMajorVersion, 5u);
    EXPECT_EQ(version.dwMinorVersion, 1u);
    EXPECT_EQ(version.dwBuildNumber, 0x05010000u);
    EXPECT_EQ(version.dwPlatformId, 2u);
    // Compares the whole 128-byte array, since a comparison as a C string would stop at the first
    // zero and miss leftover fill.
    EXPECT_EQ(std::string(version.szCSDVersion, 128), std::string(128, '\0'));

    // The size counts the terminator: 3 holds "./" in full, 2 cuts it to "." and 1 leaves room for
    // the terminator alone. The return value is 2 in each row, the full length and not the number
    // of characters written.
    const struct {
        UINT size;
        const char* text;
    } directories[] = {{260, "./"}, {3, "./"}, {2, "."}, {1, ""}};
    for (const auto& c : directories) {
        char buffer[8];
        std::memset(buffer, 'x', sizeof(buffer));
        EXPECT_EQ(GetSystemDirectoryA(buffer, c.size), 2u) << c.size;
        EXPECT_STREQ(buffer, c.text) << c.size;
    }
    EXPECT_EQ(GetSystemDirectoryA(nullptr, 10), 0u);

    EXPECT_EQ(GetCurrentProcess_Win32(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetCurrentProcessId(), DWORD(getpid()));
    EXPECT_EQ(TerminateProcess(nullptr, 3), FALSE);  // only the running process can be ended
    EXPECT_EQ(IsDebuggerPresent(), FALSE);
    // Has to return without stopping the process, or the checks after it would not run.
    DebugBreak();
    OutputDebugStringA("nothing happens");  // no receiver: discarded
    // Static storage lets the lambda below use the string without a capture.
    static std::string sDebugOutput;
    // Setting a receiver returns the previous one, here null because none was set.
    EXPECT_EQ(VRK::Internal::SetDebugOutputForTests([](const char* text) { sDebugOutput += text; }), nullptr);
    OutputDebugStringA("one ");
    // Null text adds nothing, so the collected output runs from "one " straight on to "two".
    OutputDebugStringA(nullptr);
    OutputDebugStringA("two\n");
    // Takes the receiver away again, so "gone" is not collected and later tests do not write to
    // this string.
    VRK::Internal::SetDebugOutputForTests(nullptr);
    OutputDebugStringA("gone");
    EXPECT_EQ(sDebugOutput, "one two\n");

    auto filter = [](EXCEPTION_POINTERS*) -> LONG { return 1; };
    EXPECT_EQ(SetUnhandledExceptionFilter(filter), nullptr);
    // Each call returns the filter it replaces; passing null also leaves none installed for the
    // tests that follow.
    EXPECT_EQ(SetUnhandledExceptionFilter(nullptr), static_cast<LPTOP_LEVEL_EXCEPTION_FILTER>(filter));
}

TEST(WinBase, FormatMessage)
{
    char* allocated = nullptr;
    // With these flags the buffer argument is the address of a pointer, which receives a newly
    // allocated block. The result counts characters without the terminator: "Win32 error #" is 13,
    // and one digit makes 14.
    EXPECT_EQ(FormatMessageA(0x1100, nullptr, 5, 0, reinterpret_cast<LPSTR>(&allocated), 0, nullptr), 14u);
    ASSERT_NE(allocated, nullptr);
    EXPECT_STREQ(allocated, "Win32 error #5");
    // The caller owns the block and gives it back with the C library's free.
    std::free(allocated);

    char buffer[32];
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 4294967295u, 0, buffer, sizeof(buffer), nullptr),
              23u);
    EXPECT_STREQ(buffer, "Win32 error #4294967295");
    // A buffer too small is never written past.
    char small[8];
    // The message needs 15 bytes with its terminator and the call is told of 4. All 8 must keep
    // their 'x', so not even a shortened text is written.
    std::memset(small, 'x', sizeof(small));
    EXPECT_EQ(Observe([&] { return FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 5, 0, small, 4, nullptr); }),
              (Outcome{0, ERROR_INSUFFICIENT_BUFFER}));
    EXPECT_EQ(std::string(small, 8), std::string(8, 'x'));
    // Without a flag that names a source the call returns 0, but it still empties the buffer,
    // which held the previous message.
    EXPECT_EQ(FormatMessageA(0, nullptr, 5, 0, buffer, sizeof(buffer), nullptr), 0u);
    EXPECT_STREQ(buffer, "");
}

TEST(WinBase, ModuleFileNameInDOSForm)
{
    // The expected name is the application's path with each slash turned into a backslash.
    std::string expected = GetAppPath();
    for (char& c : expected) {
        if (c == '/')
            c = '\\';
    }
    // An empty path would let the comparison below pass without testing anything.
    ASSERT_FALSE(expected.empty());
    char buffer[1100];
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, sizeof(buffer)), DWORD(expected.size()));
    EXPECT_EQ(buffer, expected);
    // Room for five characters and the terminator. A cut name is still terminated, and the call
    // returns the buffer size, 6, together with the error.
    char small[6];
    EXPECT_EQ(Observe([&] { return GetModuleFileNameA(nullptr, small, sizeof(small)); }),
              (Outcome{6, ERROR_INSUFFICIENT_BUFFER}));
    EXPECT_EQ(std::string(small), expected.substr(0, 5));
}

TEST(WinBase, MemoryAndDisk)
{
    MEMORYSTATUSEX status{};
    // One less than the structure's 64 bytes: the caller must state the size exactly, and a wrong
    // one is refused before the correct call below.
    status.dwLength = 63;
    EXPECT_EQ(Observe([&] { return GlobalMemoryStatusEx(&status); }), (Outcome{FALSE, ERROR_INVALID_PARAMETER}));
    EXPECT_EQ(Observe([&] { return GlobalMemoryStatusEx(nullptr); }), (Outcome{FALSE, ERROR_INVALID_PARAMETER}));
    status.dwLength = sizeof(status);
    ASSERT_EQ(sizeof(status), 64u);
    ASSERT_EQ(GlobalMemoryStatusEx(&status), TRUE);
    EXPECT_GT(status.ullTotalPhys, 0u);
    // The total is in whole MiB.
    EXPECT_EQ(status.ullTotalPhys % 1048576, 0u);
    EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
    EXPECT_EQ(status.ullTotalPageFile, status.ullTotalPhys);
    EXPECT_GE(status.ullAvailPageFile, status.ullAvailPhys);
    EXPECT_LE(status.dwMemoryLoad, 100u);
    // Reports an address space of exactly 4 GiB; the free part is at most one byte less, so it
    // fits in 32 bits.
    EXPECT_EQ(status.ullTotalVirtual, 0x100000000ull);
    EXPECT_LE(status.ullAvailVirtual, 0xFFFFFFFFull);
    EXPECT_EQ(status.ullAvailExtendedVirtual, 0u);

    QvTest::TempDir dir;
    ULARGE_INTEGER free{}, total{}, totalFree{};
    EXPECT_EQ(GetDiskFreeSpaceExA(dir.Path().c_str(), &free, &total, &totalFree), TRUE);
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(totalFree.QuadPart, total.QuadPart);
    // The space free to the caller and the space free on the volume are reported as the same
    // figure.
    EXPECT_EQ(free.QuadPart, totalFree.QuadPart);
    // A path that does not exist, or none: the current folder's volume.
    EXPECT_EQ(GetDiskFreeSpaceExA("Z:\\no\\such\\folder", nullptr, &total, nullptr), TRUE);
    // Each of the three output pointers is null in at least one of these last two calls, so all
    // are optional.
    EXPECT_EQ(GetDiskFreeSpaceExA(nullptr, &free, nullptr, nullptr), TRUE);
}

TEST(OSXServices, AddressSpaceBelowFourGiB)
{
    // The expected figure is 4 GiB minus what is mapped below 4 GiB, held to 0xFFFFFFFF when
    // nothing is. Two 1 MiB mappings take 0x200000 from 0x100000000 and leave 0xFFE00000. Mappings
    // above the limit do not count, and a line that cannot be read is skipped.
    const struct {
        const char* maps;
        uint32_t unused;
    } cases[] = {
        {"", 0xFFFFFFFFu},
        {"55d0c0000000-55d0c0021000 r-xp 00000000 08:01 1 /bin/x\n", 0xFFFFFFFFu},
        {"00400000-00500000 r-xp 0 0:0 0\n10000000-10100000 rw-p 0 0:0 0\n", 0xFFE00000u},
        {"fffff000-100001000 rw-p 0 0:0 0\n", 0xFFFFF000u},  // only the part below 4 GiB counts
        {"0-100000000 ---p 0 0:0 0\n", 0u},
        {"garbage line\n00001000-00002000 rw-p\n", 0xFFFFF000u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VRK::Internal::UnusedAddressSpaceFrom(c.maps), c.unused) << c.maps;
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps its shadow memory from 2 GiB up.
    EXPECT_GT(VRKGetUnusedAddressSpace(), 0x40000000u);
#else
    // The live process has no fixed figure, so only a lower bound of 2 GiB is checked.
    EXPECT_GT(VRKGetUnusedAddressSpace(), 0x80000000u);
#endif
}

TEST(OSXServices, OpenFileLimits)
{
    uint64_t current = 0, maximum = 0;
    ASSERT_TRUE(GetOSXOpenFileLimits(&current, &maximum));
    EXPECT_LE(current, maximum);
    // A request for 100000 succeeds but is held to 10240. The check makes sense only where the
    // maximum allows that many.
    if (maximum >= 10240) {
        EXPECT_TRUE(SetOSXOpenFileLimit(100000));
        GetOSXOpenFileLimits(&current, &maximum);
        EXPECT_EQ(current, 10240u);
    }
    // Lowered last, because the limit belongs to the whole process and stays at 256 for tests run
    // after this one.
    EXPECT_TRUE(SetOSXOpenFileLimit(256));
    GetOSXOpenFileLimits(&current, &maximum);
    EXPECT_EQ(current, 256u);
}

TEST(OSXServices, PCIDisplayInfo)
{
    EXPECT_EQ(GetPCIDisplayInfo(0, nullptr), kPCIDisplayNotFound);
    QvTest::TempDir dir;
    // Writes one folder per device, with an identifier in each file as hexadecimal text and a
    // newline. An empty label writes no label file, which makes a device without a model.
    auto device = [&](const std::string& name, const std::string& cls, const std::string& label) {
        QvTest::WriteFile(dir / (name + "/class"), cls + "\n");
        QvTest::WriteFile(dir / (name + "/vendor"), "0x10de\n");
        QvTest::WriteFile(dir / (name + "/device"), "0x1b80\n");
        QvTest::WriteFile(dir / (name + "/revision"), "0xa1\n");
        if (!label.empty())
            QvTest::WriteFile(dir / (name + "/label"), label + "\n");
    };
    PCIDisplayInfo info{};
    EXPECT_EQ(VRK::Internal::GetPCIDisplayInfoFrom(dir.Path(), &info), kPCIDisplayNotFound);  // empty bus
    device("0000:00:1f.0", "0x060100", "bridge");   // not a display controller
    device("0000:01:00.0", "0x030000", "");          // no model: not usable
    EXPECT_EQ(VRK::Internal::GetPCIDisplayInfoFrom(dir.Path(), &info), kPCIDisplayNotFound);
    // Adding the label is what turns this device from not found into found. Its 100 letters are
    // longer than the model field keeps: 63 are expected, then the terminator.
    QvTest::WriteFile(dir / "0000:01:00.0/label", std::string(100, 'M') + "\n");
    QvTest::WriteFile(dir / "0000:01:00.0/subsystem_device", "0x3701\n");
    ASSERT_EQ(VRK::Internal::GetPCIDisplayInfoFrom(dir.Path(), &info), 0);
    EXPECT_EQ(info.vendorID, 0x10deu);
    EXPECT_EQ(info.deviceID, 0x1b80u);
    EXPECT_EQ(info.revisionID, 0xa1u);
    EXPECT_EQ(info.subsystemID, 0x3701u);
    EXPECT_EQ(std::string(info.model), std::string(63, 'M'));
    // A missing folder gives the same answer as an empty bus.
    EXPECT_EQ(VRK::Internal::GetPCIDisplayInfoFrom(dir / "missing", &info), kPCIDisplayNotFound);
}

TEST(Time, FileTimes)
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // A null pointer is accepted and ignored.
    GetSystemTimeAsFileTime(nullptr);
    // File times count 100 ns steps from 1601: 11644473600 seconds lie between 1601 and 1970, and
    // each second has 10000000 steps. The tolerance of 2e7 steps is two seconds, which covers the
    // whole-second clock used here.
    const uint64_t expected = (uint64_t(time(nullptr)) + 11644473600ull) * 10000000ull;
    EXPECT_NEAR(double(ToU64(now)), double(expected), 2e7);

    FILETIME zero{0, 0};
    // Starts nonzero, so the zero checked below must have been written. A zero time stays zero and
    // gets no zone offset or rounding.
    FILETIME out{1, 1};
    EXPECT_EQ(FileTimeToLocalFileTime(&zero, &out), TRUE);
    EXPECT_EQ(ToU64(out), 0u);
    EXPECT_EQ(FileTimeToLocalFileTime(nullptr, &out), FALSE);
    EXPECT_EQ(FileTimeToLocalFileTime(&zero, nullptr), FALSE);
    WORD date = 7, timeOfDay = 7;
    // This conversion reports failure even for a valid time and leaves its outputs alone, so the 7
    // survives.
    EXPECT_EQ(FileTimeToDosDateTime(&now, &date, &timeOfDay), FALSE);
    EXPECT_EQ(date, 7);

    // 2021-06-15 12:00:00 UTC as a file time; the conversion adds half a millisecond.
    const uint64_t june = (1623758400ull + 11644473600ull) * 10000000ull;
    // The sign in a TZ string is reversed: "UTC-2" lies two hours east, +7200 seconds. "EST5EDT"
    // is on daylight time in June, so its offset is -4 hours and not -5.
    const struct {
        const char* zone;
        int64_t offsetSeconds;
    } zones[] = {{"UTC", 0}, {"UTC-2", 7200}, {"EST5EDT", -4 * 3600}};
    for (const auto& z : zones) {
        setenv("TZ", z.zone, 1);
        // Makes the C library read the changed TZ value before the conversion.
        tzset();
        const FILETIME in = ToFileTime(june);
        ASSERT_EQ(FileTimeToLocalFileTime(&in, &out), TRUE);
        const int64_t shift = int64_t(ToU64(out)) - int64_t(june);
        // For "UTC-2" the expected shift is 7200 * 10000000 + 5000 steps, where 5000 steps are the
        // half millisecond. The tolerance of 64 steps is 6.4 microseconds.
        EXPECT_NEAR(double(shift), double(z.offsetSeconds * 10000000 + 5000), 64) << z.zone;
    }
}

// The calendar time of `t` by the C library (UTC or local) as the system time should give it.
bool SameCalendarTime(const SYSTEMTIME& got, time_t t, bool utc)
{
    tm parts{};
    if ((utc ? gmtime_r(&t, &parts) : localtime_r(&t, &parts)) == nullptr)
        return false;
    // The C library counts years from 1900 and months from 0, so June 2021 is 121 and 5 there.
    // Milliseconds must be 0: the system times are expected in whole seconds.
    return got.wYear == parts.tm_year + 1900 && got.wMonth == parts.tm_mon + 1 && got.wDay == parts.tm_mday &&
           got.wDayOfWeek == parts.tm_wday && got.wHour == parts.tm_hour && got.wMinute == parts.tm_min &&
           got.wSecond == parts.tm_sec && got.wMilliseconds == 0;
}

TEST(Time, SystemTimesAndCounters)
{
    // Now, to the second: the calendar time of one of the seconds around the calls.
    const time_t before = std::time(nullptr);
    SYSTEMTIME local{}, utc{};
    GetLocalTime(&local);
    GetSystemTime(&utc);
    const time_t after = std::time(nullptr);
    bool localMatches = false;
    bool utcMatches = false;
    // The clock may pass into a new second between the calls, so a match with any second from
    // before to after is accepted, for each time separately.
    for (time_t t = before; t <= after; ++t) {
        localMatches = localMatches || SameCalendarTime(local, t, false);
        utcMatches = utcMatches || SameCalendarTime(utc, t, true);
    }
    EXPECT_TRUE(localMatches) << local.wYear << "-" << local.wMonth << "-" << local.wDay << " " << local.wHour << ":"
                              << local.wMinute << ":" << local.wSecond << " weekday " << local.wDayOfWeek;
    EXPECT_TRUE(utcMatches) << utc.wYear << "-" << utc.wMonth << "-" << utc.wDay << " " << utc.wHour << ":"
                            << utc.wMinute << ":" << utc.wSecond << " weekday " << utc.wDayOfWeek;

    LARGE_INTEGER frequency{}, first{}, second{};
    EXPECT_EQ(QueryPerformanceFrequency(&frequency), TRUE);
    EXPECT_EQ(frequency.QuadPart, LONGLONG(SDL_GetPerformanceFrequency()));
    EXPECT_EQ(QueryPerformanceCounter(&first), TRUE);
    // Two quick reads may give the same count, so the counter is read until it has grown.
    EXPECT_TRUE(Eventually([&] {
        QueryPerformanceCounter(&second);
        return second.QuadPart > first.QuadPart;
    }));

    const DWORD tick = GetTickCount();
    const DWORD mm = timeGetTime();
    // The subtraction is unsigned, so it holds across the 32-bit wrap: from 0xFFFFFFFF to 1 is 2.
    // It also fails if timeGetTime lags behind the earlier tick, because the difference becomes
    // huge.
    EXPECT_LE(mm - tick, 1000u);
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
}

TEST(Heaps, AllocateFreeDestroy)
{
    HANDLE heap = HeapCreate(0, 4096, 0);
    ASSERT_NE(heap, nullptr);
    auto* block = static_cast<unsigned char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 10));
    ASSERT_NE(block, nullptr);
    // The heap stores the requested size in the last 4 bytes of the usable block, so 10 bytes
    // asked need at least 14. With 24 usable bytes, 0 to 19 must be zero and 20 to 23 hold the 10.
    const size_t usable = malloc_usable_size(block);
    EXPECT_GE(usable, 14u);
    for (size_t i = 0; i + 4 < usable; ++i)
        ASSERT_EQ(block[i], 0) << i;
    uint32_t stored = 0;
    std::memcpy(&stored, block + usable - 4, 4);
    EXPECT_EQ(stored, 10u);
    EXPECT_EQ(HeapValidate(heap, 0, block), TRUE);
    EXPECT_EQ(HeapFree(heap, 0, block), TRUE);
    // The heap no longer counts the block as its own, so a second free is refused with an error.
    EXPECT_EQ(Observe([&] { return HeapFree(heap, 0, block); }), (Outcome{FALSE, ERROR_INVALID_PARAMETER}));
    EXPECT_EQ(HeapFree(heap, 0, nullptr), FALSE);
    EXPECT_EQ(HeapFree(nullptr, 0, block), FALSE);
    EXPECT_EQ(HeapAlloc(nullptr, 0, 10), nullptr);

    // Destroying a heap frees what it still holds.
    for (int i = 0; i < 10; ++i)
        HeapAlloc(heap, 0, 100);
    EXPECT_EQ(HeapDestroy(heap), TRUE);
    // A destroyed heap's handle is recognised as invalid, both here and by the allocation below.
    EXPECT_EQ(Observe([&] { return HeapDestroy(heap); }), (Outcome{FALSE, ERROR_INVALID_HANDLE}));
    EXPECT_EQ(HeapAlloc(heap, 0, 10), nullptr);

    HANDLE process = GetProcessHeap();
    EXPECT_EQ(GetProcessHeap(), process);
    // The process heap cannot be destroyed, and the allocation below shows that it still works
    // after the attempt.
    EXPECT_EQ(HeapDestroy(process), FALSE);
    EXPECT_EQ(HeapDestroy(nullptr), FALSE);
    void* fromProcess = HeapAlloc(process, 0, 3);
    EXPECT_NE(fromProcess, nullptr);
    EXPECT_EQ(HeapFree(process, 0, fromProcess), TRUE);
}

TEST(Strings, LstrFunctions)
{
    char buffer[16];
    // The count includes the terminator: "hello" needs 6, and with 5 only "hell" is copied.
    const struct {
        const char* source;
        int n;
        const char* expected;
    } copies[] = {{"hello", 16, "hello"}, {"hello", 6, "hello"}, {"hello", 5, "hell"}, {"hello", 1, ""}};
    for (const auto& c : copies) {
        // The fill keeps a missing terminator from going unnoticed.
        std::memset(buffer, 'x', sizeof(buffer));
        EXPECT_EQ(lstrcpynA(buffer, c.source, c.n), buffer);
        EXPECT_STREQ(buffer, c.expected) << c.n;
    }
    std::memset(buffer, 'x', sizeof(buffer));
    lstrcpynA(buffer, "hello", 0);
    EXPECT_EQ(buffer[0], 'x');  // n = 0 writes nothing

    EXPECT_EQ(lstrlenA(nullptr), 0);
    EXPECT_EQ(lstrlenA("four"), 4);
    EXPECT_EQ(lstrlenW(nullptr), 0);
    // The length is in wide characters, so the u with its two dots counts as one.
    EXPECT_EQ(lstrlenW(L"f\u00fcnf"), 4);
    lstrcpyA(buffer, "ab");
    lstrcatA(buffer, "cd");
    EXPECT_STREQ(buffer, "abcd");
    wchar_t wide[8];
    lstrcpyW(wide, L"xyz");
    EXPECT_EQ(std::wstring(wide), L"xyz");

    // Only the sign of the result is fixed. '[' is 0x5B, below 'a' at 0x61 but above 'A' at 0x41,
    // so comparing in upper case would flip that row. The byte 0xE9 must compare as 233, since as
    // a signed value it would sort before "a".
    const struct {
        const char* a;
        const char* b;
        int sign;
    } compares[] = {{"Data", "DATA", 0}, {"abc", "abd", -1}, {"b", "A", 1}, {"ab", "abc", -1},
                    {"[", "a", -1},  // '[' sorts before letters: compared as lower case
                    {"\xe9", "a", 1}};
    for (const auto& c : compares) {
        const int result = lstrcmpiA(c.a, c.b);
        // Reduces a result of any size to -1, 0 or 1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " " << c.b;
    }
}

class MultimediaTimers : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running without timers.
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_TIMER); }
};

// The fields are atomic because the timer thread writes them while the test thread polls. The
// timer holds only the address, so the object must outlive the last callback.
struct Fired {
    std::atomic<int> count{0};
    std::atomic<UINT> id{0};
    std::atomic<DWORD_PTR> user{0};
    std::atomic<DWORD> thread{0};
};

// Waits until a one-shot timer set now for `delay` ms has fired. The timers fire in the order they
// are due, so every timer due before it has had its turn by then.
void AfterATimerDueIn(UINT delay)
{
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // With TIME_CALLBACK_EVENT_SET the callback argument is an event handle, which the timer sets
    // when it is due.
    ASSERT_NE(timeSetEvent(delay, 1, reinterpret_cast<LPTIMECALLBACK>(event), 0, TIME_ONESHOT | TIME_CALLBACK_EVENT_SET),
              0u);
    // The time limit turns a timer that never fires into a failed check instead of a hang.
    EXPECT_EQ(WaitForSingleObject(event, 20000), WAIT_OBJECT_0);
    CloseHandle(event);
}

void CALLBACK Count(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    auto* fired = reinterpret_cast<Fired*>(user);
    fired->id = id;
    fired->user = user;
    fired->thread = GetCurrentThreadId();
    // Counted last, so a test that sees the new count also finds the id, user value and thread
    // already stored.
    ++fired->count;
}

TEST_F(MultimediaTimers, OneShotFiresOnceAndIsGone)
{
    Fired fired;
    const MMRESULT id = timeSetEvent(5, 1, Count, reinterpret_cast<DWORD_PTR>(&fired), TIME_ONESHOT);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(Eventually([&] { return fired.count.load() == 1; }));
    AfterATimerDueIn(30);  // six of its periods, had it been made periodic
    EXPECT_EQ(fired.count.load(), 1);
    EXPECT_EQ(fired.id.load(), id);
    EXPECT_EQ(fired.user.load(), reinterpret_cast<DWORD_PTR>(&fired));
    // It ran on SDL's timer thread, a foreign thread numbered on demand.
    EXPECT_NE(fired.thread.load(), GetCurrentThreadId());
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);  // already gone
}

TEST_F(MultimediaTimers, PeriodicFiresUntilKilled)
{
    Fired fired;
    const MMRESULT id = timeSetEvent(2, 1, Count, reinterpret_cast<DWORD_PTR>(&fired), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    // Five calls from a single timeSetEvent show that the timer repeats.
    ASSERT_TRUE(Eventually([&] { return fired.count.load() >= 5; }));
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    const int atKill = fired.count.load();
    // Thirty milliseconds are fifteen periods, so a timer that survived the kill would go well
    // past the one extra call allowed.
    AfterATimerDueIn(30);
    EXPECT_LE(fired.count.load(), atKill + 1);  // at most a callback that was already running
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
    // An id of 0 is accepted as nothing to kill, while an unknown nonzero id is refused.
    EXPECT_EQ(timeKillEvent(0), TIMERR_NOERROR);
    EXPECT_EQ(timeKillEvent(0x7777777), MMSYSERR_INVALPARAM);
}

TEST_F(MultimediaTimers, EventFlags)
{
    // Auto-reset, so each successful wait uses up the signal and the next one needs a new one.
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const MMRESULT id = timeSetEvent(3, 1, reinterpret_cast<LPTIMECALLBACK>(event), 0,
                                     TIME_ONESHOT | TIME_CALLBACK_EVENT_SET);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(WaitForSingleObject(event, 20000), WAIT_OBJECT_0);

    // Pulses release a waiter each period.
    const MMRESULT pulses = timeSetEvent(2, 1, reinterpret_cast<LPTIMECALLBACK>(event), 0,
                                         TIME_PERIODIC | TIME_CALLBACK_EVENT_PULSE);
    ASSERT_NE(pulses, 0u);
    EXPECT_EQ(WaitForSingleObject(event, 20000), WAIT_OBJECT_0);
    // A second success needs a second pulse, which shows that the timer repeats.
    EXPECT_EQ(WaitForSingleObject(event, 20000), WAIT_OBJECT_0);
    // Killed before the event is closed, because the timer still refers to that handle.
    timeKillEvent(pulses);
    CloseHandle(event);
}

void CALLBACK KillSelf(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    auto* fired = reinterpret_cast<Fired*>(user);
    // Runs inside the timer's own callback, so the kill must not wait for that callback to end. It
    // comes before the count, so the timer is already killed when the test sees the count rise.
    timeKillEvent(id);
    ++fired->count;
}

TEST_F(MultimediaTimers, ACallbackMayKillItsOwnTimer)
{
    Fired fired;
    const MMRESULT id = timeSetEvent(2, 1, KillSelf, reinterpret_cast<DWORD_PTR>(&fired), TIME_PERIODIC);
    ASSERT_TRUE(Eventually([&] { return fired.count.load() >= 1; }));
    // Ten periods pass, and the count must still be exactly 1.
    AfterATimerDueIn(20);
    EXPECT_EQ(fired.count.load(), 1);
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
}

}  // namespace
