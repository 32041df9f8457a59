// A selection's behaviour switches, both editions'.
#pragma once

#include <cstdint>

enum SelectionFlag : int32_t {
    // A removal keeps the order of the remaining elements; without it the last element moves
    // into the vacated place.
    SF_Ordered = 0,
    // The selection does not register with its objects and does not tell observers of insertions.
    SF_Unwatched = 1,
    // Carried and saved; no operation of the selection reads it.
    SF_Marked = 2,
};

// Flag bits: flag n is 1 << n.
typedef uint32_t SelectionFlagMask;
