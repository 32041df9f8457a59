#include "VRK3/Private/VRK.App.h"

#include <SDL.h>

#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <future>
#include <list>
#include <mutex>
#include <unistd.h>

#include "Compat/Steam/steam_api.h"
#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "VRK3/External/SDL/WIP/src/joystick/darwin/SDL_sysjoystick_xinput.h"
#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "VRK3/Private/Emu/Win/VRK.DirectInput.h"
#include "VRK3/Private/Emu/Win/VRK.MSG.h"
#include "VRK3/Private/Emu/Win/VRK.WinReg.h"
#include "VRK3/Private/Emu/Win/VRK.XInput.h"
#include "VRK3/Private/VRK.Debug.h"
#include "VRK3/Private/VRK.Display.h"
#include "VRK3/Private/VRK.File.h"
#include "VRK3/Private/VRK.SDL.h"
#include "VRK3/Private/VRK.Util.h"

extern "C" {
int __argc = 0;
char** __argv = nullptr;
}

namespace {

// The command line under construction and, once built, the text WinMain receives a pointer into.
std::string sCmdLine;
char* sszCmdLine = nullptr;
bool siCmdShow = false;
std::atomic<bool>* spRunning = nullptr;
int sWinMainResult = 0;

std::deque<std::packaged_task<void()>> sUITaskQ;
std::mutex sUITaskQMutex;
std::condition_variable sUITaskQCond;
std::atomic<int32_t> sProcessEvents{0};

// __argv points into this vector; the texts live in sArgTexts, whose nodes never move.
std::vector<char*> sVRKCommandLineArgs;
std::list<std::string> sArgTexts;

void AddCommandLineArg(char* text)
{
    ++__argc;
    sVRKCommandLineArgs.push_back(text);
    __argv = sVRKCommandLineArgs.data();
}

DWORD WINAPI WinMainThread(void*)
{
    sWinMainResult = WinMain(nullptr, nullptr, sszCmdLine, siCmdShow ? SW_SHOW : SW_HIDE);
    spRunning->exchange(false);
    return 0;
}

}  // namespace

namespace VRK {

std::atomic<bool> VRK_AppBase::smCreated{false};

WindowsCommandLine BuildWindowsCommandLine(const std::string& appPath, const std::vector<std::string>& args,
                                           const std::string& extra)
{
    WindowsCommandLine result;
    result.line = "\"" + appPath + "\"";
    result.argv.push_back(result.line);

    std::string joined;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i].starts_with("-psn_"))
            continue;
        joined += ' ';
        joined += args[i];
    }
    if (!extra.empty()) {
        if (extra[0] != ' ')
            joined += ' ';
        joined += extra;
    }
    if (!joined.empty()) {
        if (joined[0] != ' ')
            result.line += ' ';
        result.line += joined;
        // Split at runs of spaces; quotes get no special treatment and empty words are dropped.
        size_t pos = 0;
        while (pos < joined.size()) {
            while (pos < joined.size() && joined[pos] == ' ')
                ++pos;
            const size_t end = joined.find(' ', pos);
            const size_t stop = end == std::string::npos ? joined.size() : end;
            if (stop > pos)
                result.argv.push_back(joined.substr(pos, stop - pos));
            pos = stop;
        }
    }
    const size_t afterPath = appPath.size() + 2;
    result.argumentOffset = afterPath + (result.line.size() > afterPath ? 1 : 0);
    return result;
}

VRK_AppBase::VRK_AppBase(bool) : mMainThread(pthread_self()) {}

VRK_AppBase& VRK_AppBase::InternalInst()
{
    static Corvask::Corvask_AppMac sInstance(false);
    // Once: every special-folder path asks for the object, and moving to the resource folder (or
    // naming the calling thread the main one) again on each of those calls would undo the
    // working folder of the program and race the main thread's locale.
    static const bool sPrepared = (sInstance.AfterConstruct(), true);
    (void)sPrepared;
    smCreated.store(true);
    return sInstance;
}

void VRK_AppBase::AfterConstruct()
{
    if (!mResourceFolder.empty() && chdir(mResourceFolder.c_str()) != 0)
        ReportStartupProblem("cannot make the resource folder %s the working folder: %s", mResourceFolder.c_str(),
                             std::strerror(errno));
    for (const std::string* folder : {&mUserDataFolder, &mUserDataSubFolder}) {
        if (!folder->empty() && !VRK_CreateDir(folder->c_str()))
            ReportStartupProblem("cannot create the user-data folder %s: %s", folder->c_str(), std::strerror(errno));
    }
    PrepareMainThread();
    // Multibyte text is UTF-8. Many Linux systems have no en_US.UTF-8 locale; C.UTF-8 gives the
    // same character handling.
    if (setlocale(LC_CTYPE, "en_US.UTF-8") == nullptr)
        setlocale(LC_CTYPE, "C.UTF-8");
}

void VRK_AppBase::UpdateDisplayModes(int, std::vector<VRK_DisplayMode>&) {}

void VRK_AppBase::BeforeRun(std::string&) {}

void VRK_AppBase::AfterRun() {}

int VRK_AppBase::BeforeExit(int code, bool)
{
    RemoveTempFolder();
    return code;
}

VRK_AppBase::~VRK_AppBase() { RemoveTempFolder(); }

void VRK_AppBase::RemoveTempFolder()
{
    // Only a folder this process made itself (mkdtemp) is deleted, never a guessed name, and never
    // by a forked child, whose exit would take the folder from under its parent.
    if (!mOwnsTempFolder || mTempFolderOwner != getpid())
        return;
    VRK_DeleteDir(mTempSubFolder.c_str());
    VRK_DeleteDir(mTempFolder.c_str());
    mOwnsTempFolder = false;
}

int VRK_AppBase::Run(std::vector<std::string>&& args)
{
    mArguments = std::move(args);
    mRunning.exchange(true);

    SDL::Init();
    VRK_DebugInit();
    VRK_Display::Init();
    MSG_Mac::Init();
    DInputMac_Init();
    XInput::Init();
    SteamAPI_Init();

    std::string extra;
    BeforeRun(extra);

    const WindowsCommandLine built = BuildWindowsCommandLine(mAppPath, mArguments, extra);
    sCmdLine = built.line;
    for (const std::string& word : built.argv) {
        sArgTexts.push_back(word);
        AddCommandLineArg(sArgTexts.back().data());
    }
    mCommandLine = sCmdLine;

    spRunning = &mRunning;
    sszCmdLine = sCmdLine.data() + built.argumentOffset;
    siCmdShow = true;

    DWORD threadId = 0;
    if (CreateThread(nullptr, 0x800000, WinMainThread, nullptr, 0, &threadId) == nullptr) {
        ReportStartupProblem("cannot start the game thread");
        mRunning.exchange(false);
        sWinMainResult = 1;
    }

    while (mRunning.load()) {
        {
            std::unique_lock<std::mutex> lock(sUITaskQMutex);
            if (sUITaskQ.empty())
                sUITaskQCond.wait_for(lock, std::chrono::milliseconds(8));
            while (!sUITaskQ.empty()) {
                sUITaskQ.front()();
                sUITaskQ.pop_front();
            }
        }
        ProcessEvents();
    }

    AfterRun();
    Exit(sWinMainResult, false, nullptr);
}

void VRK_AppBase::Exit(int code, bool flag, const char*)
{
    auto ending = [this, code, flag] {
        VRKShutdownChangeNotification();
        CloseMacRegistry();
        XInput::Quit();
        SDL::Quit();
        const int finalCode = BeforeExit(code, true);
        (void)flag;
        _exit(finalCode);
    };
    if (mRunning.load() && !IsUIThread()) {
        InternalDoUITask(ending);
        // The main thread ends the process while running the task; never come back.
        for (;;)
            pause();
    }
    ending();
    _exit(code);
}

void VRK_AppBase::AddEventHandler(EventHandler handler, void* user, bool front)
{
    auto insert = [this, handler, user, front] {
        if (front)
            mEventHandlers.insert(mEventHandlers.begin(), {handler, user});
        else
            mEventHandlers.push_back({handler, user});
    };
    if (IsUIThread())
        insert();
    else
        InternalDoUITask(insert);
}

void VRK_AppBase::ProcessEvents()
{
    if (!IsUIThread() || sProcessEvents.load() < 0)
        return;
    // SDL looks for new joysticks while it pumps; the wired pads' driver is looked at beside it.
    SDL_XboxJoystickDetect();
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        for (const auto& [handler, user] : mEventHandlers) {
            if (!handler(event, user))
                break;
        }
    }
}

void VRK_AppBase::EnableEventProcessing(bool enable)
{
    if (enable)
        sProcessEvents.fetch_add(1);
    else
        sProcessEvents.fetch_sub(1);
}

bool VRK_AppBase::IsUIThread() const { return pthread_equal(pthread_self(), mMainThread) != 0; }

void VRK_AppBase::InternalDoUITask(void (*run)(void* task), void* context)
{
    std::packaged_task<void()> task([run, context] { run(context); });
    std::future<void> done = task.get_future();
    if (!mRunning.load()) {
        // No main loop is left to run it (the game has ended and the process is closing down):
        // run it here rather than wait for ever.
        task();
        done.get();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(sUITaskQMutex);
        sUITaskQ.push_back(std::move(task));
    }
    sUITaskQCond.notify_one();
    done.get();
}

}  // namespace VRK
