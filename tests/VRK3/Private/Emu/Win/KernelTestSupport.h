// Shared set-up of the kernel-object tests: the thread machinery is prepared once, on the test
// program's main thread, as the application object does it.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "tests/Support/Waiting.h"

namespace KernelTest {

// Prepares the main thread and starts the first thread, number 2 (the game thread's number),
// which ends at once; the tests' own threads are numbered from 3.
class Environment : public ::testing::Environment {
public:
    void SetUp() override;
};

// Runs `body` on a new emulated thread; the handle is the caller's to close.
HANDLE Start(std::function<DWORD()> body, DWORD flags = 0, SIZE_T stack = 0, DWORD* number = nullptr);

// Polls a condition until it holds (or a generous bound passes); threads' kernel states.
using QvTest::Eventually;

// The result of a call and the last error it left.
struct Outcome {
    DWORD result;
    DWORD error;
    bool operator==(const Outcome&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << "{result 0x" << std::hex << o.result << ", error " << std::dec << o.error << "}";
}
template <class Call>
Outcome Observe(Call call)
{
    SetLastError(0xDEAD);
    const DWORD result = DWORD(call());
    return {result, GetLastError()};
}

}  // namespace KernelTest
