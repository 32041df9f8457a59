// The libraries built into the program, which the shared-library interface hands out by name: a
// name loads the first row whose name it contains, without regard to case, and a handle is the
// row number + 1 (0 none). Each edition has its table (SharedLibraryImpl_table.cpp).
#pragma once

#include <cstddef>

struct BuiltinLibrary {
    const char* name;
    void* (*getProcAddress)(const char* name);
    void (*load)();
    void (*free)();
};

// The rows, `count` of them.
const BuiltinLibrary* BuiltinLibraries(size_t& count);
