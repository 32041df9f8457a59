// Waiting for a state, never for a time: polling with a generous bound, and what the kernel tells
// of a thread of this process (Linux /proc), so that a test can see a thread blocked in a call
// rather than guess it has got there.
#pragma once

#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace QvTest {

// Polls `condition` every millisecond until it holds or `limit` has passed: the limit is a bound
// for a broken build on a loaded machine, not a timing claim. True when the condition held.
template <typename Condition>
bool Eventually(Condition&& condition, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The kernel's id of the calling thread; a thread hands it out before it blocks.
inline pid_t KernelThreadId() { return gettid(); }

namespace Internal {

inline std::string TaskFile(pid_t thread, const char* name)
{
    std::string text;
    const std::string path = "/proc/self/task/" + std::to_string(thread) + "/" + name;
    if (FILE* file = std::fopen(path.c_str(), "r")) {
        char buffer[512];
        const size_t got = std::fread(buffer, 1, sizeof(buffer) - 1, file);
        text.assign(buffer, got);
        std::fclose(file);
    }
    return text;
}

}  // namespace Internal

// True while `thread` sleeps in the kernel, waiting for something (state S): not running, not
// runnable. A thread that hands out its id just before a blocking call and is then seen asleep
// has reached the call.
inline bool IsAsleep(pid_t thread)
{
    const std::string stat = Internal::TaskFile(thread, "stat");
    const size_t name = stat.rfind(')');  // the name may hold spaces and brackets
    return name != std::string::npos && name + 2 < stat.size() && stat[name + 2] == 'S';
}

// The system call `thread` is blocked in (its number, as in <sys/syscall.h>), or -1 while it runs
// or when it is gone.
inline long BlockedInSystemCall(pid_t thread)
{
    const std::string call = Internal::TaskFile(thread, "syscall");
    if (call.empty() || call.compare(0, 7, "running") == 0)
        return -1;
    return std::stol(call);
}

// True once `thread` has ended altogether (nothing of it runs any more).
inline bool HasEnded(pid_t thread) { return access(("/proc/self/task/" + std::to_string(thread)).c_str(), F_OK) != 0; }

// The id of a thread of this process whose system name is `name`, or 0.
inline pid_t ThreadNamed(const std::string& name)
{
    pid_t found = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) {
            const pid_t thread = static_cast<pid_t>(std::atoi(entry->d_name));
            if (thread > 0 && Internal::TaskFile(thread, "comm") == name + "\n") {
                found = thread;
                break;
            }
        }
        closedir(tasks);
    }
    return found;
}

}  // namespace QvTest
