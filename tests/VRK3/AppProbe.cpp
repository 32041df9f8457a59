// A WinMain for the application-object tests: the probe program is the real process entry and
// application object with this WinMain in place of the engine's. QV_PROBE selects what it does
// on the game thread; it reports on standard output, one "key=value" line each.
#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "Compat/Miles/mss.h"
#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "VRK3/Private/VRK.SDL.h"
#include "tests/Support/Waiting.h"

namespace {

std::atomic<int> sSeen[3];

bool Handler(const SDL_Event& event, void* user)
{
    const int index = static_cast<int>(reinterpret_cast<intptr_t>(user));
    if (event.type == SDL_USEREVENT)
        sSeen[index].fetch_add(1);
    return index != 1;  // the second handler stops the chain
}

void Line(const char* key, const std::string& value) { std::printf("%s=%s\n", key, value.c_str()); }

std::string Seen() { return std::to_string(sSeen[0]) + "," + std::to_string(sSeen[1]) + "," + std::to_string(sSeen[2]); }

// One pass of event processing on the UI thread, as the main loop makes between its UI tasks.
// When it returns, every event the handlers were given has gone through the whole chain.
void OnePassOfEventProcessing(Corvask::Corvask_AppMac& app)
{
    VRK::SDL::Internal::OnMainThread([&] { app.ProcessEvents(); });
}

}  // namespace

int WinMain(HINSTANCE, HINSTANCE, char* commandLine, int show)
{
    Corvask::Corvask_AppMac& app = Corvask::Corvask_AppMac::Inst();
    const char* probe = std::getenv("QV_PROBE");
    const std::string what = probe != nullptr ? probe : "report";

    if (what == "report") {
        Line("winmain", commandLine);
        Line("show", std::to_string(show));
        Line("argc", std::to_string(__argc));
        for (int i = 0; i < __argc; ++i)
            Line("argv", __argv[i]);
        Line("cmdline", app.CommandLine());
        Line("thread", std::to_string(GetCurrentThreadId()));
        Line("edition", std::to_string(app.Edition()));
        Line("display", app.DisplayName());
        Line("pathname", app.AppPathName());
        Line("legal", app.LegalName());
        Line("bundleversion", std::to_string(app.BundleVersion()));
        char version[32];
        std::snprintf(version, sizeof(version), "%016llx", static_cast<unsigned long long>(app.FileVersion()));
        Line("fileversion", version);
        Line("language", std::to_string(app.Languages().empty() ? -1 : app.Languages()[0]));
        Line("apppath", app.AppPath());
        Line("resources", app.ResourceFolder());
        char cwd[4096];
        Line("cwd", getcwd(cwd, sizeof(cwd)) != nullptr ? cwd : "?");
        Line("userdata", app.UserDataFolder());
        Line("userdatasub", app.UserDataSubFolder());
        Line("temp", app.TempFolder());
        Line("tempsub", app.TempSubFolder());
        Line("redist", AIL_redist_directory());
        std::fflush(stdout);
        return 0;
    }
    if (what.rfind("exit ", 0) == 0)
        return std::atoi(what.c_str() + 5);
    if (what == "uitask") {
        bool onMain = false;
        VRK::SDL::Internal::OnMainThread([&] { onMain = app.IsUIThread(); });
        Line("ran-on-main", onMain ? "yes" : "no");
        Line("game-is-main", app.IsUIThread() ? "yes" : "no");
        try {
            VRK::SDL::Internal::OnMainThread([] { throw std::runtime_error("thrown on the main thread"); });
            Line("rethrown", "no");
        } catch (const std::runtime_error& e) {
            Line("rethrown", e.what());
        }
        // Tasks from several threads all run, on the main thread.
        std::atomic<int> ranOnMain{0};
        std::thread workers[4];
        for (std::thread& worker : workers) {
            worker = std::thread([&] {
                for (int i = 0; i < 25; ++i)
                    VRK::SDL::Internal::OnMainThread([&] { ranOnMain += app.IsUIThread() ? 1 : 0; });
            });
        }
        for (std::thread& worker : workers)
            worker.join();
        Line("worker-tasks-on-main", std::to_string(ranOnMain.load()));
        // A wrapper around a real SDL call hands back SDL's result.
        Line("num-display-modes-ok", VRK::SDL::Internal::GetNumDisplayModes(0) >= 0 ? "yes" : "no");
        std::fflush(stdout);
        return 7;
    }
    if (what == "exit-from-game") {
        std::fflush(stdout);
        app.Exit(42, false, nullptr);
        return 3;  // never reached
    }
    if (what == "events") {
        for (int i = 0; i < 3; ++i)
            app.AddEventHandler(Handler, reinterpret_cast<void*>(static_cast<intptr_t>(i)), false);
        auto push = [] {
            SDL_Event event{};
            event.type = SDL_USEREVENT;
            SDL_PushEvent(&event);
        };
        // The main loop hands the event to the handlers by itself.
        push();
        QvTest::Eventually([] { return sSeen[0] == 1; });
        OnePassOfEventProcessing(app);
        Line("after-one", Seen());
        // Held back: a pass of event processing after the one enable leaves the event queued.
        app.EnableEventProcessing(false);
        app.EnableEventProcessing(false);
        push();
        app.EnableEventProcessing(true);
        OnePassOfEventProcessing(app);
        Line("held-back", std::to_string(sSeen[0]));
        // The second enable lets the main loop deliver it.
        app.EnableEventProcessing(true);
        QvTest::Eventually([] { return sSeen[0] == 2; });
        Line("released", std::to_string(sSeen[0]));
        std::fflush(stdout);
        return 0;
    }
    if (what == "kernel") {
        // The emulated threads of the real application, then the process's end through
        // TerminateProcess.
        Line("game-thread", std::to_string(GetCurrentThreadId()));
        Line("game-name", VRK::CurrentThreadName());
        Line("main-name", VRK::GetThreadName(1));
        std::string workerName;
        DWORD workerNumber = 0;
        HANDLE worker = CreateThread(
            nullptr, 0,
            [](void* out) -> DWORD {
                *static_cast<std::string*>(out) = VRK::CurrentThreadName();
                return 0;
            },
            &workerName, 0, &workerNumber);
        WaitForSingleObject(worker, INFINITE);
        CloseHandle(worker);
        Line("worker", std::to_string(workerNumber) + " " + workerName);
        Line("commandline", GetCommandLineA());
        std::fflush(stdout);
        TerminateProcess(GetCurrentProcess_Win32(), 9);
        return 3;  // never reached
    }
    std::fprintf(stderr, "unknown probe %s\n", what.c_str());
    return 99;
}
