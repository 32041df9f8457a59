// A property of a fuzz target: when it fails, the run stops with a report (and libFuzzer keeps the
// input).
#pragma once

#include <cstdio>
#include <cstdlib>

inline void FuzzCheck(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "property failed: %s\n", what);
        std::abort();
    }
}
