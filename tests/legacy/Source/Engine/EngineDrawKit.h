// What the legacy engine trail, burn and glow tests share: a camera at a point looking down -z, and
// the primitives and vertex colours the recording table's drawing slots were given.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"

namespace EngineDrawKit {

// A camera at `eye` looking down -z.
class EyeCamera : public Camera {
public:
    explicit EyeCamera(const vector3& eye)
    {
        m_view = matrix4::ident;
        m_view.PutVector3InRow(3, vector3(-eye.x, -eye.y, -eye.z));
        update();
    }
};

struct Drawn {
    uint32_t primitive;
    uint32_t format;
    std::vector<FatVertex> vertices;
};

inline std::vector<Drawn>& Draws()
{
    static std::vector<Drawn> draws;
    return draws;
}

inline std::vector<vector4>& Colours()
{
    static std::vector<vector4> colours;
    return colours;
}

inline size_t DrawsOf(uint32_t primitive)
{
    size_t n = 0;
    for (const Drawn& d : Draws())
        n += d.primitive == primitive ? 1 : 0;
    return n;
}

// The table's primitives and vertex colours go to the lists above, emptied.
inline void Record(rndTable& table)
{
    table.renderPrimitive = [](PrimitiveType primitive, int count, const FatVertex* vertices, unsigned int format) {
        Draws().push_back(Drawn{uint32_t(primitive), format, std::vector<FatVertex>(vertices, vertices + count)});
    };
    table.setVertexColour = [](const vector4& colour) { Colours().push_back(colour); };
    Draws().clear();
    Colours().clear();
}

}  // namespace EngineDrawKit
