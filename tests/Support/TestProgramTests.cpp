// What every test program does around its tests: here, a crash names where it happened.
#include <gtest/gtest.h>

#include <csignal>

namespace {

__attribute__((noinline)) void CrashHere(volatile int* target) { *target = 1; }

TEST(TestProgram, ACrashListsItsFramesAndStillEndsByItsSignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The frames name the program and an offset in it; the runner still sees the signal.
    EXPECT_EXIT(CrashHere(nullptr), ::testing::KilledBySignal(SIGSEGV),
                "test program: crashed; its frames:\n.*test_program_tests\\(");
    EXPECT_EXIT(std::raise(SIGFPE), ::testing::KilledBySignal(SIGFPE), "test program: crashed");
}

}  // namespace
