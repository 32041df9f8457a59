// The profiling registry: the profiled functions and the profiler's log file. Nothing registers
// a function yet.
#pragma once

#include <list>

class LogFile;

namespace Profile {

class FunctionInfo {
public:
    static std::list<FunctionInfo*> s_functions;
};

// The log file for per-frame profiling output.
extern LogFile logfile;

}  // namespace Profile
