// The battle-scar suites' fixtures, made here: a grey TGA, a flat reference-mesh plate of any
// size on its grid (the model tool's SCAR writer), and a reference mesh read from it (null when
// the chunk does not load).
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "tools/pmxtool/PMXWriter.h"

namespace ScarFixtures {


// A 32-bit TGA of w x h pixels of one grey.
inline std::string Tga(int w, int h)
{
    std::string out(18, '\0');
    out[2] = 2;
    out[12] = static_cast<char>(w & 0xFF);
    out[13] = static_cast<char>(w >> 8);
    out[14] = static_cast<char>(h & 0xFF);
    out[15] = static_cast<char>(h >> 8);
    out[16] = 32;
    out.append(static_cast<size_t>(w * h * 4), static_cast<char>(0x80));
    return out;
}

// A flat plate in the plane z = 0 over (-half, -half)..(half, half) of quads x quads squares, two
// triangles each, facing +z, on a grid of cells x cells x 1 whose cells list every triangle whose
// box touches them.
// `normals`: the vertex normals of the triangles in turn (the surface's own normal +z by default).
inline PMXWrite::ScarMesh Plate(int quads, float half, int cells, const char* name = "Plate", const char* parent = "Root",
                         const std::vector<vector3>& normals = {vector3(0, 0, 1)})
{
    PMXWrite::ScarMesh scar;
    scar.name = name;
    scar.parent = parent;
    scar.boxMin = vector3(-half, -half, -1.0f);
    scar.boxMax = vector3(half, half, 1.0f);
    scar.sphereRadius = std::sqrt(2.0f) * half + 1.0f;
    const float step = 2.0f * half / static_cast<float>(quads);
    for (int y = 0; y <= quads; ++y)
        for (int x = 0; x <= quads; ++x)
            scar.positions.push_back(vector3(-half + step * x, -half + step * y, 0.0f));
    scar.normals = normals;
    auto at = [quads](int x, int y) { return static_cast<uint16_t>(y * (quads + 1) + x); };
    auto normal = [&](size_t t) { return static_cast<uint16_t>(t % normals.size()); };
    for (int y = 0; y < quads; ++y) {
        for (int x = 0; x < quads; ++x) {
            const uint16_t n0 = normal(scar.triangles.size()), n1 = normal(scar.triangles.size() + 1);
            scar.triangles.push_back({at(x, y), at(x + 1, y), at(x + 1, y + 1), n0, n0, n0});
            scar.triangles.push_back({at(x, y), at(x + 1, y + 1), at(x, y + 1), n1, n1, n1});
        }
    }
    scar.cells[0] = scar.cells[1] = static_cast<uint32_t>(cells);
    scar.cells[2] = 1;
    const float cellSize = 2.0f * half / static_cast<float>(cells);
    for (int cy = 0; cy < cells; ++cy) {
        for (int cx = 0; cx < cells; ++cx) {
            uint16_t count = 0;
            for (size_t t = 0; t < scar.triangles.size(); ++t) {
                float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
                for (int i = 0; i < 3; ++i) {
                    const vector3& p = scar.positions[scar.triangles[t][i]];
                    lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
                    lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
                }
                const float x0 = -half + cellSize * cx, y0 = -half + cellSize * cy;
                if (hi[0] < x0 || lo[0] > x0 + cellSize || hi[1] < y0 || lo[1] > y0 + cellSize)
                    continue;
                scar.items.push_back(static_cast<uint16_t>(t));
                ++count;
            }
            scar.cellCounts.push_back(count);
        }
    }
    return scar;
}

inline std::unique_ptr<DecalRefMesh> LoadRefMesh(const PMXWrite::ScarMesh& scar, const char* model = "model")
{
    PMXWrite::ChunkWriter w;
    PMXWrite::WriteSCAR(w, scar);
    const std::vector<uint8_t> bytes = w.finish();
    RamStream stream;
    stream.Attach(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    stream.SetStreamName("scar.pmx");
    auto mesh = std::make_unique<DecalRefMesh>();
    IFF iff;
    iff.attach(&stream);
    iff.addHandler(PMXWrite::Id("SCAR"), IFF_NRML,
                   [](IFF* file, IFFChunk* chunk, void* m, void* name) {
                       return static_cast<DecalRefMesh*>(m)->load(file, chunk, name, nullptr);
                   },
                   mesh.get(), const_cast<char*>(model), 0);
    if (iff.parse() != 0)
        return nullptr;
    return mesh;
}

}  // namespace ScarFixtures
