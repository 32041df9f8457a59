#include "VRK3/Private/Emu/Win/VRK.WinThread.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>

namespace {

// The smallest stack an emulated thread gets.
constexpr size_t kMinimumStack = 0x80000;
// Linux keeps the first 15 bytes of a thread's name.
constexpr size_t kSystemNameLength = 15;

struct ThreadData {
    ThreadData() { lock.Init(); }
    std::map<pthread_t, ThreadHANDLE*> byPosixThread;
    std::map<DWORD, ThreadHANDLE*> byNumber;
    VRKCriticalSection lock;  // guards everything here
    // Full names by thread number; a thread's system name is cut to 15 bytes and copied by the
    // threads it creates, so the registry keeps the real one.
    std::map<DWORD, std::string> names;
    // The system names this layer has given, and the process's own: a foreign thread whose system
    // name is one of them inherited it from its creator and has no name of its own.
    std::set<std::string> inheritedNames;
    VRK::MsgQueueProvider msgQueues;
};

ThreadData& threadData()
{
    static ThreadData* spThreadData = new ThreadData;  // never destroyed
    return *spThreadData;
}

thread_local DWORD stWinThreadID = 0;
thread_local ThreadHANDLE* stThreadHandle = nullptr;
thread_local DWORD sLastError = 0;
thread_local std::string stThreadName;

std::atomic<DWORD> sWinThreadIDCounter{0};
std::atomic<bool> sInitialized{false};

std::string SystemNameOf(const std::string& name)
{
    size_t length = std::min(name.size(), kSystemNameLength);
    // Never cut a UTF-8 sequence in half.
    while (length > 0 && length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        --length;
    return name.substr(0, length);
}

// The process's name, which the main thread carries before it is named and every thread it
// creates inherits. Read during static initialisation, on the main thread.
const std::string sProcessName = [] {
    char name[64] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    return std::string(name);
}();

void Register(ThreadHANDLE* handle, pthread_t thread, DWORD number)
{
    ThreadData& data = threadData();
    VRKScopeLock lock(&data.lock);
    data.byPosixThread[thread] = handle;
    data.byNumber[number] = handle;
}

void Unregister(ThreadHANDLE* handle, pthread_t thread, DWORD number)
{
    ThreadData& data = threadData();
    VRKScopeLock lock(&data.lock);
    auto posix = data.byPosixThread.find(thread);
    if (posix != data.byPosixThread.end() && posix->second == handle)
        data.byPosixThread.erase(posix);
    auto numbered = data.byNumber.find(number);
    if (numbered != data.byNumber.end() && numbered->second == handle) {
        data.byNumber.erase(numbered);
        data.names.erase(number);
    }
}

ThreadHANDLE* LookUp(DWORD number)
{
    ThreadData& data = threadData();
    VRKScopeLock lock(&data.lock);
    auto found = data.byNumber.find(number);
    return found != data.byNumber.end() ? found->second : nullptr;
}

VRK::MsgQueueProvider MsgQueues()
{
    ThreadData& data = threadData();
    VRKScopeLock lock(&data.lock);
    return data.msgQueues;
}

[[noreturn]] void Park()
{
    for (;;)
        pause();
}

}  // namespace

// The end of an emulated thread, however it ends: its function returns, it calls _endthreadex or
// ExitThread (both unwind the stack through here). Waiters see the thread ended, its registry
// entries go, and the thread gives up its hold on its handle.
struct ThreadEnd {
    ThreadHANDLE* handle;
    ~ThreadEnd()
    {
        handle->MacFinish(0, false);
        stThreadHandle = nullptr;
        handle->MacUnhold();
    }
};

// ---- ThreadHANDLE ------------------------------------------------------------------------------

ThreadHANDLE::ThreadHANDLE(ThreadFunction function, void* argument, size_t stackSize, bool endsWithEndthread,
                           bool createSuspended)
    : mCreatedSuspended(createSuspended),
      mStarted(!createSuspended),
      mFunction(function),
      mArgument(argument),
      mEndsWithEndthread(endsWithEndthread)
{
    mThreadID = ++sWinThreadIDCounter;
    const VRK::MsgQueueProvider queues = MsgQueues();
    if (queues.create != nullptr)
        mMsgQueue = queues.create(this);

    if (function != nullptr) {
        mStackSize = stackSize > kMinimumStack ? stackSize : kMinimumStack;
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) == 0) {
            if (pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_JOINABLE) == 0 &&
                pthread_attr_setstacksize(&attributes, mStackSize) == 0) {
                MacHold();  // the running thread's own hold, given up when it ends
                pthread_t thread;
                if (pthread_create(&thread, &attributes, ThreadProc, this) == 0) {
                    mPosixThread = thread;
                    mThread.store(thread, std::memory_order_release);
                } else {
                    MacUnhold();
                }
            }
            pthread_attr_destroy(&attributes);
        }
    } else {
        mPosixThread = pthread_self();
        mThread.store(mPosixThread, std::memory_order_release);
    }
    if (mPosixThread != 0)
        MacRegister();

    // The new thread waits for this before it runs its function, so that a function that ends at
    // once finds the handle complete and its end is not overwritten.
    {
        std::lock_guard<std::mutex> lock(mStartMutex);
        mConstructed = true;
    }
    mStartCondition.notify_all();
}

ThreadHANDLE::~ThreadHANDLE()
{
    if (mPendingIOSemaphore != INVALID_HANDLE_VALUE) {
        ::CloseHandle(mPendingIOSemaphore);
        mPendingIOSemaphore = INVALID_HANDLE_VALUE;
    }
    delete mPendingIO;
    mPendingIO = nullptr;
    const VRK::MsgQueueProvider queues = MsgQueues();
    if (mMsgQueue != nullptr && queues.destroy != nullptr)
        queues.destroy(mMsgQueue);
    // No registry entry may outlive the handle it points to.
    if (mRegistered)
        MacUnregister();
    if (mPosixThread != 0 && mFunction != nullptr)
        pthread_detach(mPosixThread);
}

void ThreadHANDLE::MacRegister()
{
    Register(this, mPosixThread, mThreadID);
    mRegistered = true;
}

void ThreadHANDLE::MacUnregister()
{
    Unregister(this, mPosixThread, mThreadID);
    mRegistered = false;
}

bool ThreadHANDLE::MacFinish(DWORD exitCode, bool storeCode)
{
    if (mFinished.exchange(true))
        return false;
    if (storeCode)
        mExitCode.store(exitCode);
    // The game thread stays registered: it stands for the Windows main thread to the end.
    if (mThreadID >= 3 && mRegistered)
        MacUnregister();
    mThread.store(0, std::memory_order_release);
    return true;
}

void* ThreadHANDLE::ThreadProc(void* argument)
{
    ThreadHANDLE* handle = static_cast<ThreadHANDLE*>(argument);
    stWinThreadID = handle->mThreadID;
    stThreadHandle = handle;
    VRK::OnCreateThread(handle->mThreadID > 2 ? "Win" : "WinMain");
    {
        std::unique_lock<std::mutex> lock(handle->mStartMutex);
        handle->mStartCondition.wait(lock, [handle] { return handle->mConstructed && handle->mStarted; });
    }
    ThreadEnd end{handle};
    const DWORD code = handle->mFunction(handle->mArgument);
    handle->MacFinish(code, true);
    if (handle->mEndsWithEndthread)
        _endthread();
    _endthreadex(code);
}

DWORD ThreadHANDLE::WaitForSingleObject(DWORD milliseconds)
{
    const timespec yield = {0, 1};
    if (milliseconds == INFINITE) {
        while (MacIsRunning()) {
            GetCurrentThread_Win32();
            nanosleep(&yield, nullptr);
        }
        return WAIT_OBJECT_0;
    }
    const DWORD start = GetTickCount();
    while (MacIsRunning()) {
        if (GetTickCount() - start >= milliseconds)
            break;
        GetCurrentThread_Win32();
        nanosleep(&yield, nullptr);
    }
    return MacIsRunning() ? WAIT_TIMEOUT : WAIT_OBJECT_0;
}

// ---- Porting-layer functions -------------------------------------------------------------------

namespace VRK {

void PrepareMainThread()
{
    sInitialized.exchange(true);
    OnCreateThread("VRK_App::Run");
}

void OnCreateThread(const char* text)
{
    if (stWinThreadID == 0)
        stWinThreadID = ++sWinThreadIDCounter;
    if (!stThreadName.empty())
        return;
    ThreadData& data = threadData();

    // A thread this layer did not start may have a name of its own (SDL's timer thread has).
    if (stThreadHandle == nullptr) {
        char systemName[200] = {};
        if (pthread_getname_np(pthread_self(), systemName, sizeof(systemName)) == 0 && systemName[0] != 0 &&
            systemName != sProcessName) {
            VRKScopeLock lock(&data.lock);
            if (data.inheritedNames.count(systemName) == 0) {
                stThreadName = systemName;
                data.names[stWinThreadID] = stThreadName;
                return;
            }
        }
    }

    std::string name = text != nullptr ? text : "";
    if (stWinThreadID >= 2) {
        if (!name.empty())
            name += ' ';
        name += "(Win " + std::to_string(stWinThreadID) + ")";
    }
    stThreadName = name;
    const std::string systemName = SystemNameOf(name);
    {
        VRKScopeLock lock(&data.lock);
        data.names[stWinThreadID] = name;
        data.inheritedNames.insert(systemName);
    }
    pthread_setname_np(pthread_self(), systemName.c_str());
}

const char* CurrentThreadName() { return stThreadName.c_str(); }

std::string GetThreadName(DWORD number)
{
    ThreadData& data = threadData();
    VRKScopeLock lock(&data.lock);
    auto found = data.names.find(number);
    return found != data.names.end() ? found->second : std::string();
}

ThreadHANDLE* GetCurrentThreadHANDLE() { return LookUp(stWinThreadID); }

ThreadHANDLE* GetThreadHANDLEByID(DWORD number) { return LookUp(number); }

ThreadHANDLE* GetCallingThreadHANDLE() { return stThreadHandle; }

HandleRef AcquireThreadHANDLEByID(DWORD number)
{
    ThreadData& data = threadData();
    VRKScopeLock lock(&data.lock);
    auto found = data.byNumber.find(number);
    // A registered handle is alive: its destructor leaves the registry under this lock first.
    return HandleRef(found != data.byNumber.end() ? static_cast<HANDLE_Mac*>(found->second) : nullptr);
}

void SetMsgQueueProvider(const MsgQueueProvider& provider)
{
    ThreadData& data = threadData();
    VRKScopeLock lock(&data.lock);
    data.msgQueues = provider;
}

CWin32MSGQueue* DefaultMessageQueue() { return MsgQueues().defaultQueue; }

CWin32MSGQueue* GetCurrentThreadMsgQueue()
{
    ThreadHANDLE* handle = GetCurrentThreadHANDLE();
    return handle != nullptr && handle->MacMsgQueue() != nullptr ? handle->MacMsgQueue() : DefaultMessageQueue();
}

CWin32MSGQueue* GetMsgQueueByThreadID(DWORD number)
{
    ThreadHANDLE* handle = GetThreadHANDLEByID(number);
    return handle != nullptr && handle->MacMsgQueue() != nullptr ? handle->MacMsgQueue() : DefaultMessageQueue();
}

namespace Internal {

void TerminationPoint()
{
    ThreadHANDLE* handle = stThreadHandle;
    if (handle == nullptr || !handle->MacIsTerminated())
        return;
    stThreadHandle = nullptr;
    handle->MacPark();
    Park();
}

}  // namespace Internal

}  // namespace VRK

// ---- Windows thread calls ----------------------------------------------------------------------

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId)
{
    if (!sInitialized.load(std::memory_order_relaxed))
        return nullptr;
    auto* handle = new ThreadHANDLE(start, parameter, stackSize, false, (creationFlags & CREATE_SUSPENDED) != 0);
    const bool created = handle->MacWasCreated();
    if (threadId != nullptr)
        *threadId = created ? handle->MacThreadID() : 0;
    if (!created) {
        handle->CloseHandle();
        return nullptr;
    }
    return handle;
}

uintptr_t _beginthreadex(void*, unsigned stackSize, unsigned(WINAPI* start)(void*), void* argument, unsigned,
                         unsigned* threadId)
{
    if (!sInitialized.load(std::memory_order_relaxed))
        return 0;
    auto* handle = new ThreadHANDLE(start, argument, stackSize, false, false);
    const bool created = handle->MacWasCreated();
    if (threadId != nullptr)
        *threadId = created ? handle->MacThreadID() : 0;
    if (!created) {
        handle->CloseHandle();
        return 0;
    }
    return reinterpret_cast<uintptr_t>(static_cast<HANDLE>(handle));
}

DWORD ResumeThread(HANDLE thread)
{
    HandleRef object(thread);
    ThreadHANDLE* handle = object.As<ThreadHANDLE>(HandleKind::Thread);
    if (handle == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0xFFFFFFFF;
    }
    {
        std::lock_guard<std::mutex> lock(handle->mStartMutex);
        if (handle->mStarted)
            return 0;
        handle->mStarted = true;
    }
    handle->mStartCondition.notify_all();
    return 1;
}

void _endthreadex(unsigned exitCode)
{
    // The thread's end (ThreadEnd, run as the stack unwinds) marks the handle ended.
    ExitThread(exitCode);
}

void _endthread()
{
    // Only the calling thread's own handle: never the game thread's, which GetCurrentThread_Win32
    // hands to the main thread and to foreign threads.
    ThreadHANDLE* handle = stThreadHandle;
    if (handle == nullptr)
        return;
    const DWORD code = handle->MacExitCode();
    handle->CloseHandle();
    ExitThread(code);
}

void ExitThread(DWORD exitCode) { pthread_exit(reinterpret_cast<void*>(static_cast<uintptr_t>(exitCode))); }

// Windows stops the thread where it is, without running anything more on it. Cancelling the
// POSIX thread instead would unwind it through the engine's C++ frames from any cancellation
// point (aborting the process in a catch-all handler or a noexcept function, or leaving the porting
// layer's own locks held). So the thread is marked ended at once (waiters return, the exit code
// is stored, the registry lets it go), and it stops for good, without unwinding, at its next
// emulated wait or sleep.
BOOL TerminateThread(HANDLE thread, DWORD exitCode)
{
    if (thread == nullptr)
        return FALSE;
    HandleRef object(thread);
    ThreadHANDLE* handle = object.As<ThreadHANDLE>(HandleKind::Thread);
    if (handle == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (handle->mFunction == nullptr || !handle->MacFinish(exitCode, true))
        return FALSE;  // not a thread this layer runs, or it has already ended
    handle->mTerminated.store(true);
    if (handle == stThreadHandle)
        VRK::Internal::TerminationPoint();
    return TRUE;
}

HANDLE GetCurrentThread_Win32()
{
    if (stThreadHandle != nullptr)
        return stThreadHandle;
    if (stWinThreadID == 0 && sWinThreadIDCounter.load() >= 2) {
        VRK::OnCreateThread("Non-VRK");
        return nullptr;
    }
    return LookUp(2);
}

DWORD GetCurrentThreadId()
{
    if (stWinThreadID != 0)
        return stWinThreadID;
    if (sWinThreadIDCounter.load() < 2)
        return 2;
    VRK::OnCreateThread("Non-VRK");
    return stWinThreadID;
}

void SetLastError(DWORD code) { sLastError = code; }

DWORD GetLastError() { return sLastError; }
