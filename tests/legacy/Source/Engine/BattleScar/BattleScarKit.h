// What the legacy battle-scar suites share: square plates as battle-scar reference meshes, written
// by the project's model writer and read as a model's BSRM form is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Mathlib/vector3.h"
#include "tools/pmxtool/PMXWriter.h"

namespace ScarKit {

// A square plate of n x n quads over [-2, 2] in the plane z = 0, its normals (0, 0, sign).
inline std::vector<uint8_t> PlateForm(const std::string& name, float sign, int n = 4)
{
    using PMXWrite::Id;
    PMXWrite::ChunkWriter w;
    w.beginForm(Id("BSRM"));
    w.beginChunk(Id("DESC"));
    w.string(name);
    w.string("Root");
    w.u32(0);
    w.end();
    w.beginChunk(Id("BSPH"));
    w.vec3(vector3(0, 0, 0));
    w.f32(3.0f);
    w.end();
    w.beginChunk(Id("BBOX"));
    w.vec3(vector3(-2, -2, -1));
    w.vec3(vector3(2, 2, 1));
    w.end();
    std::vector<uint16_t> indices;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const uint16_t a = uint16_t(y * (n + 1) + x), b = uint16_t(a + 1), c = uint16_t(a + n + 1),
                           d = uint16_t(c + 1);
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    }
    w.beginChunk(Id("TRIS"));
    w.u32(uint32_t((n + 1) * (n + 1)));
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            w.vec3(vector3(-2.0f + 4.0f * float(x) / float(n), -2.0f + 4.0f * float(y) / float(n), 0.0f));
    w.u32(uint32_t(indices.size()));
    for (uint16_t i : indices)
        w.u16(i);
    w.end();
    w.beginChunk(Id("VNRM"));
    w.u32(1);
    w.vec3(vector3(0, 0, sign));
    w.u32(uint32_t(indices.size()));
    for (size_t i = 0; i < indices.size(); ++i)
        w.u16(0);
    w.end();
    w.end();
    return w.finish();
}

// Loads one BSRM form into the mesh (registered under the model "plates").
inline bool LoadMesh(DecalRefMesh& mesh, std::vector<uint8_t> bytes)
{
    RamStream stream;
    stream.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    stream.SetStreamName("plates.pmx");
    IFF iff;
    iff.attach(&stream);
    iff.addHandler(
        IFF_ID("BSRM"), IFF_FORM,
        [](IFF* i, IFFChunk* chunk, void* user, void*) {
            static char model[] = "plates";
            return static_cast<DecalRefMesh*>(user)->load(i, chunk, model, nullptr);
        },
        &mesh, nullptr, 0);
    return iff.parse() == 0;
}

}  // namespace ScarKit
