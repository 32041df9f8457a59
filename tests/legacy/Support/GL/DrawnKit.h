// What the legacy drawing tests read back from the recording renderer table (RglKit::MakeTable):
// every primitive handed to renderPrimitive with its type, vertex format and vertices, in order.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"

namespace DrawnKit {

struct Drawn {
    uint32_t primitive;
    uint32_t format;
    std::vector<FatVertex> vertices;
};

inline std::vector<Drawn>& Primitives()
{
    static std::vector<Drawn> drawn;
    return drawn;
}

// Makes the table's renderPrimitive keep what it is handed, and empties what was kept.
inline void Record(rndTable& table)
{
    table.renderPrimitive = [](PrimitiveType type, int count, const FatVertex* vertices, unsigned int format) {
        Primitives().push_back({uint32_t(type), format, std::vector<FatVertex>(vertices, vertices + count)});
    };
    Primitives().clear();
}

// The primitives of one type (and, when given, one format), in order.
inline std::vector<const Drawn*> Of(uint32_t primitive, uint32_t format = 0)
{
    std::vector<const Drawn*> out;
    for (const Drawn& d : Primitives())
        if (d.primitive == primitive && (format == 0 || d.format == format))
            out.push_back(&d);
    return out;
}

}  // namespace DrawnKit
