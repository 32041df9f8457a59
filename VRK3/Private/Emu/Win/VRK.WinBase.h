// Base-system calls: what tests may observe of them.
#pragma once

namespace VRK::Internal {

// Receives every text written with OutputDebugStringA; null (the default) discards it, as the
// platform has no debugger output to write to. Returns the previous receiver.
using DebugOutputFn = void (*)(const char* text);
DebugOutputFn SetDebugOutputForTests(DebugOutputFn output);

}  // namespace VRK::Internal
