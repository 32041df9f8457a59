// The thread machinery before and after the main thread is prepared, in a process of its own
// (the other kernel tests start with a prepared main thread).
#include <gtest/gtest.h>

#include <pthread.h>

#include <string>
#include <thread>

#include "VRK3/Private/Emu/Win/VRK.WinThread.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

DWORD WINAPI Nothing(void*) { return 0; }
unsigned WINAPI NothingEx(void*) { return 5; }

TEST(ThreadStart, FromAnUnpreparedProcessToTheFirstThreads)
{
    // Before any thread exists, an unnumbered thread is told 2 and stays unnumbered.
    EXPECT_EQ(GetCurrentThreadId(), 2u);
    EXPECT_EQ(GetCurrentThreadId(), 2u);
    EXPECT_STREQ(VRK::CurrentThreadName(), "");
    EXPECT_EQ(GetCurrentThread_Win32(), nullptr);

    // Thread creation refuses to work before the main thread is prepared.
    DWORD number = 77;
    EXPECT_EQ(CreateThread(nullptr, 0, Nothing, nullptr, 0, &number), nullptr);
    EXPECT_EQ(number, 77u);
    unsigned numberEx = 77;
    EXPECT_EQ(_beginthreadex(nullptr, 0, NothingEx, nullptr, 0, &numberEx), 0u);
    EXPECT_EQ(numberEx, 77u);

    VRK::PrepareMainThread();
    EXPECT_EQ(GetCurrentThreadId(), 1u);
    EXPECT_STREQ(VRK::CurrentThreadName(), "VRK_App::Run");
    EXPECT_EQ(VRK::GetThreadName(1), "VRK_App::Run");
    EXPECT_EQ(GetCurrentThread_Win32(), nullptr);  // no game thread yet

    HANDLE game = CreateThread(nullptr, 0x800000, Nothing, nullptr, 0, &number);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(number, 2u);
    EXPECT_EQ(WaitForSingleObject(game, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(VRK::GetThreadName(2), "WinMain (Win 2)");
    EXPECT_EQ(GetCurrentThread_Win32(), game);  // the main thread stands for the game thread

    const uintptr_t worker = _beginthreadex(nullptr, 0, NothingEx, nullptr, 0, &numberEx);
    ASSERT_NE(worker, 0u);
    EXPECT_EQ(numberEx, 3u);
    HANDLE workerHandle = reinterpret_cast<HANDLE>(worker);
    EXPECT_EQ(WaitForSingleObject(workerHandle, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(static_cast<ThreadHANDLE*>(workerHandle)->MacExitCode(), 5u);
    CloseHandle(workerHandle);

    // A foreign thread: its first request numbers and names it.
    DWORD foreignNumber = 0;
    std::string foreignName;
    std::thread foreign([&] {
        foreignNumber = GetCurrentThreadId();
        foreignName = VRK::CurrentThreadName();
    });
    foreign.join();
    EXPECT_EQ(foreignNumber, 4u);
    EXPECT_EQ(foreignName, "Non-VRK (Win 4)");
}

}  // namespace
