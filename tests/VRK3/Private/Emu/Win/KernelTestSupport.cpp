#include "tests/VRK3/Private/Emu/Win/KernelTestSupport.h"

#include <memory>

#include "VRK3/Private/VRK.App.h"

// Under ThreadSanitizer: threads stopped by TerminateThread and the never-closed game-thread
// handle outlive the tests on purpose.
extern "C" const char* __tsan_default_options() { return "report_thread_leaks=0"; }

// The porting layer calls the engine's WinMain; these tests never start it.
int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace KernelTest {

namespace {

const auto* sEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

// The body goes with the thread's stack, also when the thread ends inside it (ExitThread,
// _endthreadex and _endthread unwind the stack).
DWORD WINAPI RunBody(void* argument)
{
    const std::unique_ptr<std::function<DWORD()>> body(static_cast<std::function<DWORD()>*>(argument));
    return (*body)();
}

}  // namespace

void Environment::SetUp()
{
    VRK::PrepareMainThread();
    HANDLE game = Start([] { return DWORD(0); });
    WaitForSingleObject(game, INFINITE);
    // Kept open, as the application object keeps the game thread's handle.
}

HANDLE Start(std::function<DWORD()> body, DWORD flags, SIZE_T stack, DWORD* number)
{
    auto* copy = new std::function<DWORD()>(std::move(body));
    HANDLE thread = CreateThread(nullptr, stack, RunBody, copy, flags, number);
    if (thread == nullptr)
        delete copy;
    return thread;
}

}  // namespace KernelTest
