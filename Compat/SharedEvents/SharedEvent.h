// Named manual-reset events that every process of the user sees. The porting layer's named events
// live inside one process; a harness that coordinates two processes needs the cross-process form
// that Windows gives named events. Each event is a small shared-memory object ("/<name>") holding a
// process-shared robust mutex, a condition variable, the signalled flag and the ids of the
// processes that hold it open.
//
// Lifetime: as with Windows, an event lives while some process holds it. Opening an event that no
// live process holds (a fresh one, or one left by processes that died) starts it not signalled;
// the last process to close it removes its name. Any thread of any process may use an event.
#pragma once

#include <cstdint>
#include <string>

class SharedEvent {
public:
    static constexpr uint32_t kWaitForever = 0xFFFFFFFFu;
    static constexpr uint32_t kSignalled = 0;
    static constexpr uint32_t kTimedOut = 0x102;
    static constexpr uint32_t kFailed = 0xFFFFFFFFu;

    // Opens (creating when needed) the event of that name; null when the shared memory cannot be
    // had. '/' in the name is replaced.
    static SharedEvent* Open(const char* name);
    ~SharedEvent();
    SharedEvent(const SharedEvent&) = delete;
    SharedEvent& operator=(const SharedEvent&) = delete;

    void Set();
    void Reset();
    // kSignalled when the event is (or becomes) signalled within the time in milliseconds (0 tests
    // without waiting, kWaitForever waits for ever), kTimedOut otherwise, kFailed on an error.
    uint32_t Wait(uint32_t milliseconds);
    bool IsSignalled() { return Wait(0) == kSignalled; }

    const std::string& name() const { return m_name; }

private:
    struct Shared;
    SharedEvent(std::string name, Shared* shared);

    std::string m_name;
    Shared* m_shared;
};
