// The legacy dot manager as far as the mesh objects' hard dots reach it: the points batched this
// frame with their colour, size and blend factors. Drawing the batch comes with the legacy
// interface's dots. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

// stand-in: qv_commandui_prevel
class DotManager {
public:
    struct Point {
        vector3 position;
        vector4 colour;
        float size;
        uint32_t blendSource;
        uint32_t blendDestination;
    };

    static DotManager& instance();

    void batchPoint(const vector3& position, const vector4& colour, float size, uint32_t blendSource,
                    uint32_t blendDestination);
    const std::vector<Point>& batched() const { return m_points; }
    void clear() { m_points.clear(); }

private:
    std::vector<Point> m_points;
};
