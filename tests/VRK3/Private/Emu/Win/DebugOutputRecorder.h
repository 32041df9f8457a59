// Collects what is written to the platform's debug output (OutputDebugStringA) while the object
// lives; one recorder at a time.
#pragma once

#include <mutex>
#include <string>

#include "VRK3/Private/Emu/Win/VRK.WinBase.h"

namespace QvTest {

// Swaps Append in as the debug output sink and puts the former sink back on destruction. The sink
// is a plain function pointer that carries no object, so the text and its lock are function
// statics, and the constructor clears what an earlier recorder left.
class DebugOutputRecorder {
public:
    DebugOutputRecorder()
    {
        Clear();
        mPrevious = VRK::Internal::SetDebugOutputForTests(Append);
    }
    ~DebugOutputRecorder() { VRK::Internal::SetDebugOutputForTests(mPrevious); }
    DebugOutputRecorder(const DebugOutputRecorder&) = delete;
    DebugOutputRecorder& operator=(const DebugOutputRecorder&) = delete;

    std::string Text() const
    {
        // The returned copy is made before the guard is released, so an Append on another thread
        // cannot change it midway.
        std::lock_guard<std::mutex> guard(Lock());
        return Buffer();
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(Lock());
        Buffer().clear();
    }

private:
    static std::string& Buffer()
    {
        static std::string text;
        return text;
    }
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    static void Append(const char* text)
    {
        std::lock_guard<std::mutex> guard(Lock());
        Buffer() += text;
    }

    VRK::Internal::DebugOutputFn mPrevious;
};

}  // namespace QvTest
