// Debug output of the porting layer.
#pragma once

namespace VRK {

// Start hook of the debug output; does nothing.
void VRK_DebugInit();

// A problem met while the process starts (no log exists yet): one line on standard error,
// prefixed with the program's name.
void ReportStartupProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where a report that ends the process goes besides standard error: the program's log, once the
// debug output that writes it is linked in (it registers itself). A line, without line end.
using LastWordsOutput = void (*)(const char* line);
void SetLastWordsOutput(LastWordsOutput output);

// A problem that ends the process at once (the window system is gone: nothing can be drawn or
// read): one line on standard error and in the log, then the process exits with `code` without
// running exit handlers or destructors, which would call into the lost connection while other
// threads still use it. Should writing the log itself hang, an alarm ends the process a few
// seconds later.
[[noreturn]] void EndProcessReporting(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace VRK
