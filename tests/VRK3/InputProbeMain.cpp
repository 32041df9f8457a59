// The input tests' program: the real application object with a WinMain that runs the tests (or,
// with QV_INPUT_PROBE set, one scenario whose end the parent test watches).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <thread>
#include <unistd.h>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "VRK3/Private/Emu/Win/VRK.MSG.h"
#include "tests/Support/TestProgram.h"
#include "tests/VRK3/InputProbe.h"

namespace InputProbe {

namespace {

struct Recorded {
    HWND hwnd;
    Seen seen;
};
std::mutex sLogMutex;
std::vector<Recorded> sLog;

void Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard<std::mutex> lock(sLogMutex);
    sLog.push_back({hwnd, {message, wParam, lParam}});
}

LRESULT CALLBACK RecordW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Record(hwnd, message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK RecordA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Record(hwnd, message, wParam, lParam);
    return VRKDefWndProcA(hwnd, message, wParam, lParam);
}

WNDCLASSEXW sClassW{sizeof(WNDCLASSEXW), 0, RecordW, 0, 16, nullptr, nullptr, nullptr, nullptr, nullptr, L"W", nullptr};
WNDCLASSEXW sClassA{sizeof(WNDCLASSEXW), 0, RecordA, 0, 16, nullptr, nullptr, nullptr, nullptr, nullptr, L"A", nullptr};

}  // namespace

std::string Describe(const std::vector<Seen>& seen)
{
    std::ostringstream out;
    for (const Seen& s : seen)
        out << std::hex << "{0x" << s.message << ", 0x" << s.wParam << ", 0x" << s.lParam << "} ";
    return out.str();
}

void PrintTo(const Seen& seen, std::ostream* out) { *out << Describe({seen}); }

HWND_Mac* MakeWindow(bool unicode, int logicalW, int logicalH, int physicalW, int physicalH)
{
    SDL_Window* window = nullptr;
    if (physicalW > 0)
        window = VRK::SDL::Internal::CreateWindow("probe", 40, 30, physicalW, physicalH, SDL_WINDOW_SHOWN);
    auto* hwnd = new HWND_Mac(window, unicode ? &sClassW : &sClassA, unicode, logicalW, logicalH);
    if (window != nullptr) {
        // A window is made at its logical size and centred; these tests want another size and
        // place for the window itself.
        VRK::SDL::Internal::SetWindowSize(window, physicalW, physicalH);
        VRK::SDL::Internal::SetWindowPosition(window, 40, 30);
        hwnd->UpdateL2P();
    }
    return hwnd;
}

std::vector<Seen> Take(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(sLogMutex);
    std::vector<Seen> result;
    std::vector<Recorded> rest;
    for (const Recorded& r : sLog) {
        if (r.hwnd == hwnd)
            result.push_back(r.seen);
        else
            rest.push_back(r);
    }
    sLog.swap(rest);
    return result;
}

std::vector<Seen> TakeOnly(HWND hwnd, const std::vector<UINT>& numbers)
{
    std::vector<Seen> result;
    for (const Seen& s : Take(hwnd)) {
        if (std::find(numbers.begin(), numbers.end(), s.message) != numbers.end())
            result.push_back(s);
    }
    return result;
}

void DestroyAllWindows()
{
    while (!HWND_Mac::All().empty())
        DestroyWindow(HWND_Mac::All().back()->Handle());
    std::lock_guard<std::mutex> lock(sLogMutex);
    sLog.clear();
}

void Drain()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Pump()
{
    OnMain([] { Corvask::Corvask_AppMac::Inst().ProcessEvents(); });
    Drain();
}

bool Push(SDL_Event event) { return SDL_PushEvent(&event) == 1; }

}  // namespace InputProbe

namespace {

// Scenarios that end the process, run in a child.
int RunScenario(const std::string& name)
{
    if (name == "quit-without-window") {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
        std::this_thread::sleep_for(std::chrono::seconds(10));
        std::printf("still-running\n");
        std::fflush(stdout);
        return 5;
    }
    std::fprintf(stderr, "unknown scenario %s\n", name.c_str());
    return 99;
}

}  // namespace

int WinMain(HINSTANCE, HINSTANCE, char*, int)
{
    if (const char* scenario = std::getenv("QV_INPUT_PROBE"))
        return RunScenario(scenario);
    // GoogleTest expects argv[argc] to be null, which the emulated __argv has no room for: hand it
    // a terminated copy.
    std::vector<char*> argv(__argv, __argv + __argc);
    argv.push_back(nullptr);
    int argc = __argc;
    testing::InitGoogleTest(&argc, argv.data());
    QvTest::AddListeners();
    const int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    return result;
}

int main(int argc, char** argv)
{
    // No test opens a real display or sound device unless it asks for X11 (under Xvfb); the
    // application's per-user folders lie in the program's private home.
    QvTest::PrepareProgram();
    if (std::strcmp(std::getenv("SDL_VIDEODRIVER"), "x11") == 0 && std::getenv("DISPLAY") == nullptr)
        return 77;  // no X server: skipped
    std::vector<std::string> args(argv, argv + argc);
    Corvask::Corvask_AppMac& app = Corvask::Corvask_AppMac::Inst();
    return app.Run(std::move(args));
}
