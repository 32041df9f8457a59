// What every test program does before and around its tests (the shared test main does it; the
// programs that run their tests inside the application call it from their own main).
#pragma once

namespace QvTest {

// Gives the program a private home: HOME, the XDG data, config, cache and state folders,
// XDG_RUNTIME_DIR and TMPDIR all lie in a folder made fresh for this run and removed when the
// program ends, however it ends. A process started by a test (a probe, a death-test child, the
// program itself again) inherits the folder and leaves it to the program that made it. SDL uses
// its offscreen video and dummy audio drivers, llvmpipe one thread (LP_NUM_THREADS=1) and Mesa
// the shader cache of the build tree (MESA_SHADER_CACHE_DIR), unless the environment names others.
void PrepareProgram();

// Adds the listeners every test program has; call after InitGoogleTest:
// - each test starts with the environment variables and working folder the previous one started
//   with, so a test that changes them restores nothing by hand;
// - in a program that contains the diagnostics (src/Shared/Cross/Debug), a fatal report
//   (dbFatalfAux) during a test fails that test, unless the test expects it.
void AddListeners();

// Declares that the test expects fatal reports: while one of these lives, a fatal report does
// not fail the test, and the listener's output handler is out of the diagnostics' handler table
// (so a test of the table itself sees only its own handlers).
class FatalReportsExpected {
public:
    FatalReportsExpected();
    ~FatalReportsExpected();
    FatalReportsExpected(const FatalReportsExpected&) = delete;
    FatalReportsExpected& operator=(const FatalReportsExpected&) = delete;
};

}  // namespace QvTest
