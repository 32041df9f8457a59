// What a caller hands the overlay templates: the parameter slots of a draw and the names of the
// visibility bits its flags carry.
#pragma once

#include <cstdint>

// One parameter slot: a kind and one pointer-sized value (a float held in place for kind 1).
struct ATIParameter {
    enum Kind : int32_t {
        None = 0,
        Float = 1,
        Colour = 2,      // const vector4*
        Text = 3,        // const wchar_t*
        Position = 4,    // const vector3*
        Scale = 5,       // const vector3*
        Graphic2D = 6,   // UIGraphic2D*
        Graphic3D = 7,   // UIGraphic3D*
    };

    int32_t kind = None;
    union {
        float f;
        const void* p;
    } value = {};
};

// Names for visibility bits; a table ends with an entry whose name is null.
struct ATIPossibleVisFlag {
    const char* name;
    uint32_t bits;
};

// The registry of name tables that visibility lists are looked up in, in registration order.
void ATIPossibleVisFlagsAdd(ATIPossibleVisFlag* table);
// Removes the first occurrence; the rest keep their order.
void ATIPossibleVisFlagsRemove(ATIPossibleVisFlag* table);
