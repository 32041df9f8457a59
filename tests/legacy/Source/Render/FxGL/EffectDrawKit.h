// What the legacy effect styles' suites share to see what they drew: the primitives the recording
// renderer table was asked to draw, each with its vertices, and the vertices' fields.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"

namespace FxDrawKit {

struct Drawn {
    uint32_t primitive;
    uint32_t format;
    std::vector<FatVertex> vertices;
};

inline std::vector<Drawn>& DrawnPrimitives()
{
    static std::vector<Drawn> drawn;
    return drawn;
}

// Puts the recording of drawn primitives into the table's renderPrimitive slot.
inline void RecordPrimitives(rndTable& table)
{
    table.renderPrimitive = [](PrimitiveType type, int count, const FatVertex* vertices, unsigned int format) {
        DrawnPrimitives().push_back({uint32_t(type), format, std::vector<FatVertex>(vertices, vertices + count)});
    };
    DrawnPrimitives().clear();
}

inline vector3 PositionOf(const FatVertex& v)
{
    return vector3(v.values[kFatPosition], v.values[kFatPosition + 1], v.values[kFatPosition + 2]);
}
inline vector4 ColourOf(const FatVertex& v)
{
    return vector4(v.values[kFatColour], v.values[kFatColour + 1], v.values[kFatColour + 2], v.values[kFatColour + 3]);
}

inline void ExpectNear(const vector3& a, const vector3& b, const std::string& label, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << label;
    EXPECT_NEAR(a.y, b.y, tolerance) << label;
    EXPECT_NEAR(a.z, b.z, tolerance) << label;
}

}  // namespace FxDrawKit
