// The full vertex of the legacy meshes and of dynamic geometry: position x, y, z, w; normal x, y, z
// and one unread float; colour r, g, b, a; (s, t) of units 0 to 3; attribute 6 (three floats);
// attribute 7 (three floats). Read with the meshes on the foundation, drawn by the renderer.
#pragma once

#include <cstdint>

struct FatVertex {
    float values[26];
};
constexpr int kFatPosition = 0, kFatNormal = 4, kFatColour = 8, kFatUV = 12, kFatAttribute6 = 20,
              kFatAttribute7 = 23;

// Vertex format flags of the vertex buffers and primitives.
constexpr uint32_t kVertexPosition = 0x1, kVertexNormal = 0x2, kVertexColour = 0x4, kVertexUV0 = 0x8,
                   kVertexUV1 = 0x10, kVertexUV2 = 0x20, kVertexUV3 = 0x40, kVertexPosition4 = 0x800,
                   kVertexPosition2 = 0x1000, kVertexAttribute6 = 0x2000, kVertexAttribute7 = 0x4000;

