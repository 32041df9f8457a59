// Debug output of the porting layer.
#pragma once

namespace VRK {

// Start hook of the debug output; does nothing.
void VRK_DebugInit();

// A problem met while the process starts (no log exists yet): one line on standard error,
// prefixed with the program's name.
void ReportStartupProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace VRK
