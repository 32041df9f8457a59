/*
 * Builds a unit-size mesh for a named shape and serialises it as a complete model file in memory.
 * OverlayMesh fills a vertex list, and for the triangle shapes an index list too, then hands both
 * to Write, which lays them out in a single SIMP chunk through ChunkWriter. Line shapes leave the
 * index list empty, so their vertices pair up in the order they were pushed. The caller's buffer
 * is assigned only after a shape has been built, so a refusal leaves it as it was.
 */
#include "tools/pmxtool/OverlayWriter.h"

#include <cmath>

#include "tools/pmxtool/PMXWriter.h"

namespace PMXWrite {

namespace {

struct Vertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

// A vertex of the y = 0 plane, its texture laid flat across -1..1 in x and z.
Vertex Flat(float x, float z) { return {x, 0.0f, z, 0.0f, 1.0f, 0.0f, 0.5f * (x + 1.0f), 0.5f * (z + 1.0f)}; }

void OverlayLine(std::vector<Vertex>& v, float x0, float z0, float x1, float z1)
{
    v.push_back(Flat(x0, z0));
    v.push_back(Flat(x1, z1));
}

// Each vertex becomes ten floats, 40 bytes: position, 1, normal, 0, then u and v. The index width
// is stored nowhere in the chunk, so `legacy` has to match the edition that will read it.
std::vector<uint8_t> Write(const std::string& name, const std::vector<Vertex>& vertices,
                           const std::vector<uint16_t>& indices, bool legacy)
{
    ChunkWriter w;
    w.beginForm(Id("QVMD"));
    w.beginChunk(Id("SIMP"));
    w.string(name);
    w.i32(static_cast<int32_t>(vertices.size()));
    for (const Vertex& v : vertices) {
        for (float f : {v.x, v.y, v.z, 1.0f, v.nx, v.ny, v.nz, 0.0f, v.u, v.v})
            w.f32(f);
    }
    w.i32(static_cast<int32_t>(indices.size()));
    for (uint16_t i : indices) {
        if (legacy)
            w.i32(i);
        else
            w.u16(i);
    }
    w.end();
    w.end();
    return w.finish();
}

}  // namespace

bool OverlayMesh(const std::string& shape, int segments, std::vector<uint8_t>& out, bool legacy)
{
    const float pi = 3.14159265358979f;
    std::vector<Vertex> v;
    std::vector<uint16_t> indices;
    if (shape == "plane") {
        for (float z : {-1.0f, 1.0f})
            for (float x : {-1.0f, 1.0f})
                v.push_back(Flat(x, z));
        // Vertices 0 and 1 lie on the z = -1 edge, 2 and 3 on the z = 1 edge, so the two triangles
        // share the diagonal 0-3.
        indices = {0, 1, 3, 0, 3, 2};
    } else if (shape == "square") {
        // The 2D items' fill: 0..1 in x and z, scaled into the item's rectangle when drawn.
        for (float z : {0.0f, 1.0f})
            for (float x : {0.0f, 1.0f})
                v.push_back(Flat(x, z));
        indices = {0, 1, 3, 0, 3, 2};
    } else if (shape == "frame") {
        // The 2D items' outline: the edges of the 0..1 square as lines.
        OverlayLine(v, 0.0f, 0.0f, 1.0f, 0.0f);
        OverlayLine(v, 1.0f, 0.0f, 1.0f, 1.0f);
        OverlayLine(v, 1.0f, 1.0f, 0.0f, 1.0f);
        OverlayLine(v, 0.0f, 1.0f, 0.0f, 0.0f);
    } else if (shape == "diamond") {
        // A distant-object icon (frigates): a diamond's outline in the 0..1 square.
        OverlayLine(v, 0.5f, 0.0f, 1.0f, 0.5f);
        OverlayLine(v, 1.0f, 0.5f, 0.5f, 1.0f);
        OverlayLine(v, 0.5f, 1.0f, 0.0f, 0.5f);
        OverlayLine(v, 0.0f, 0.5f, 0.5f, 0.0f);
    } else if (shape == "triangle") {
        // A distant-object icon (harvesters): a triangle's outline in the 0..1 square, point up.
        OverlayLine(v, 0.0f, 0.0f, 1.0f, 0.0f);
        OverlayLine(v, 1.0f, 0.0f, 0.5f, 1.0f);
        OverlayLine(v, 0.5f, 1.0f, 0.0f, 0.0f);
    } else if (shape == "grid") {
        if (segments < 2)
            return false;
        // The inclusive bound draws both borders: 2 segments give t = -1, 0 and 1, so 6 lines and
        // 12 vertices.
        for (int i = 0; i <= segments; ++i) {
            const float t = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(segments);
            OverlayLine(v, t, -1.0f, t, 1.0f);
            OverlayLine(v, -1.0f, t, 1.0f, t);
        }
    } else if (shape == "ring") {
        if (segments < 3)
            return false;
        for (int i = 0; i < segments; ++i) {
            const float a0 = 2.0f * pi * static_cast<float>(i) / static_cast<float>(segments);
            const float a1 = 2.0f * pi * static_cast<float>(i + 1) / static_cast<float>(segments);
            OverlayLine(v, std::cos(a0), std::sin(a0), std::cos(a1), std::sin(a1));
        }
    } else if (shape == "sphere") {
        // Indices are 16 bits wide, which bounds the vertex count: 361 segments make 362 * 181 =
        // 65522 vertices and pass, while 362 make 363 * 182 = 66066 and are refused.
        if (segments < 3 || (segments + 1) * (segments / 2 + 1) > 65535)
            return false;
        const int rings = segments / 2 > 1 ? segments / 2 : 2;
        for (int r = 0; r <= rings; ++r) {
            const float polar = pi * static_cast<float>(r) / static_cast<float>(rings);
            // The inclusive bound repeats the first column at the seam, where one position needs
            // both u = 0 and u = 1.
            for (int s = 0; s <= segments; ++s) {
                const float around = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
                const float x = std::sin(polar) * std::cos(around), y = std::cos(polar),
                            z = std::sin(polar) * std::sin(around);
                v.push_back({x, y, z, x, y, z, static_cast<float>(s) / static_cast<float>(segments),
                             static_cast<float>(r) / static_cast<float>(rings)});
            }
        }
        const int row = segments + 1;
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                // Vertex b lies one ring below a, so a, a + 1, b and b + 1 are the corners of one
                // patch, cut along the diagonal from b to a + 1.
                const auto a = static_cast<uint16_t>(r * row + s), b = static_cast<uint16_t>(a + row);
                indices.insert(indices.end(), {a, b, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 1), b,
                                               static_cast<uint16_t>(b + 1)});
            }
    } else if (shape == "foot") {
        // Down the texture's middle column, from its top row at the origin to its bottom row.
        v.push_back({0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.0f});
        v.push_back({0.0f, -1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f});
    } else {
        return false;
    }
    out = Write(shape, v, indices, legacy);
    return true;
}

}  // namespace PMXWrite
