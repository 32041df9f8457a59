// The interface's region tree. Stand-in of core input's region callback, which reports its call;
// the UI toolkit issue completes the tree.
#pragma once

#include <cstdint>

// stand-in: qv_uitoolkit
class Region {
public:
    // Runs a full walk of the region tree for a key event that core input routes to it.
    static void CoreEvent(int keyId, int code, int user);
};
