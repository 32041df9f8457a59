// Emulated Windows threads over POSIX threads: thread numbers (main thread 1, game thread 2,
// then 3, 4, ...; foreign threads are numbered on first demand), thread names, exit codes, a
// message-queue slot and a completed-I/O queue per thread, and the registry that finds a thread
// by number.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "VRK3/Private/Emu/Win/VRK.HANDLE.h"

class CWin32MSGQueue;
class ThreadHANDLE;

// A finished overlapped request waiting for an alertable sleep of the thread that started it.
// Requests that deliver a completion routine begin with this record (first base or first
// member): the thread's list carries `link`.
struct MacIOCompletion {
    SLIST_ENTRY link;
    // The thread that started the request; set by ThreadHANDLE::AddPendingIO.
    ThreadHANDLE* thread = nullptr;
    // Runs on `thread`, inside its alertable SleepEx: calls the completion routine, clears the
    // OVERLAPPED's InternalHigh, then destroys and frees the request.
    void (*deliver)(MacIOCompletion* request) = nullptr;
};

class ThreadHANDLE : public HANDLE_Mac {
public:
    typedef DWORD (*ThreadFunction)(void* argument);

    // A null `function` makes a handle that stands for the calling thread.
    ThreadHANDLE(ThreadFunction function, void* argument, size_t stackSize, bool endsWithEndthread,
                 bool createSuspended);
    ~ThreadHANDLE() override;

    DWORD WaitForSingleObject(DWORD milliseconds) override;
    HandleKind MacKind() const override { return HandleKind::Thread; }

    DWORD MacThreadID() const { return mThreadID; }
    // False when the POSIX thread could not be created.
    bool MacWasCreated() const { return mPosixThread != 0; }
    // True while the thread has not ended (nor been terminated).
    bool MacIsRunning() const { return mThread.load(std::memory_order_acquire) != 0; }
    DWORD MacExitCode() const { return mExitCode.load(); }
    // True once a thread ended by TerminateThread has stopped at a termination point.
    bool MacIsParked() const { return mParked.load(); }
    bool MacIsTerminated() const { return mTerminated.load(); }
    // Called on the thread itself when it stops for good after TerminateThread: gives up the
    // thread's hold on its handle.
    void MacPark()
    {
        mParked.store(true);
        MacUnhold();
    }
    // The stack size the thread was started with.
    size_t MacStackSize() const { return mStackSize; }
    CWin32MSGQueue* MacMsgQueue() const { return mMsgQueue; }

    // Completed-I/O queue. AddPendingIO runs on this thread when it starts a request with a
    // completion routine; SignalCompletedIO on whatever context finishes the request;
    // WaitForPendingIO on this thread (SleepEx) delivers at most one request.
    void AddPendingIO(MacIOCompletion* request);
    void SignalCompletedIO(MacIOCompletion* request);
    DWORD WaitForPendingIO(DWORD milliseconds);
    bool MacHasPendingIOQueue() const { return mPendingIO != nullptr; }

    static void* ThreadProc(void* handle);

private:
    friend BOOL TerminateThread(HANDLE, DWORD);
    friend DWORD ResumeThread(HANDLE);
    friend struct ThreadEnd;
    // The end bookkeeping, done once: registry entries (threads from 3 on), the running state,
    // and the exit code when `storeCode`. Returns false when it was already done.
    bool MacFinish(DWORD exitCode, bool storeCode);
    void MacRegister();
    void MacUnregister();

    DWORD mThreadID = 0;
    std::atomic<pthread_t> mThread{0};   // non-zero while running
    pthread_t mPosixThread = 0;          // the thread as created, detached with the handle
    bool mCreatedSuspended = false;
    bool mStarted = true;
    bool mConstructed = false;
    std::mutex mStartMutex;
    std::condition_variable mStartCondition;
    ThreadFunction mFunction = nullptr;
    void* mArgument = nullptr;
    size_t mStackSize = 0;
    std::atomic<DWORD> mExitCode{STILL_ACTIVE};
    std::atomic<bool> mFinished{false};
    std::atomic<bool> mTerminated{false};
    std::atomic<bool> mParked{false};
    SLIST_HEADER* mPendingIO = nullptr;
    HANDLE mPendingIOSemaphore = INVALID_HANDLE_VALUE;
    CWin32MSGQueue* mMsgQueue = nullptr;
    bool mEndsWithEndthread = false;
    bool mRegistered = false;
};

namespace VRK {

// Marks the thread machinery ready and makes the calling (main) thread number 1, "VRK_App::Run".
void PrepareMainThread();
// Numbers the calling thread if it has no number yet and, if it has no name of its own, names it
// `text` followed by " (Win N)" from number 2 on. The name is kept in the registry in full; the
// system thread name is its first 15 bytes.
void OnCreateThread(const char* text);
// The calling thread's registered name ("" before it has one).
const char* CurrentThreadName();
// The registered name of thread `number` ("" when unknown).
std::string GetThreadName(DWORD number);

ThreadHANDLE* GetCurrentThreadHANDLE();
// The handle of the calling thread if this layer started it (also after its function has
// returned), else null. Requests with a completion routine are queued on this one.
ThreadHANDLE* GetCallingThreadHANDLE();
ThreadHANDLE* GetThreadHANDLEByID(DWORD number);
// As GetThreadHANDLEByID, with a hold taken on the handle for the caller's use.
HandleRef AcquireThreadHANDLEByID(DWORD number);

// How the message queues plug in: `create` makes the queue of a new emulated thread, `destroy`
// ends it with the thread's handle, and `defaultQueue` is the queue of every thread without a
// handle of its own (the main thread, foreign threads). Threads made before this is installed
// have no queue of their own.
struct MsgQueueProvider {
    CWin32MSGQueue* (*create)(ThreadHANDLE* thread) = nullptr;
    void (*destroy)(CWin32MSGQueue* queue) = nullptr;
    CWin32MSGQueue* defaultQueue = nullptr;
};
void SetMsgQueueProvider(const MsgQueueProvider& provider);
CWin32MSGQueue* DefaultMessageQueue();
CWin32MSGQueue* GetCurrentThreadMsgQueue();
CWin32MSGQueue* GetMsgQueueByThreadID(DWORD number);

}  // namespace VRK
