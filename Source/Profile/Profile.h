// The profiling registry: the profiled functions and the profiler's log file. Nothing registers
// a function yet.
#pragma once

#include <list>

namespace Profile {

class FunctionInfo {
public:
    static std::list<FunctionInfo*> s_functions;
};

}  // namespace Profile
