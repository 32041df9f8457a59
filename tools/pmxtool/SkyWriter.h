// Writes a level's sky files: the sky file (a model file whose drawable mesh and joint hierarchy
// carry the sky's pre- and post-pass parts on joints named "PRE_..." and "POST_...", followed at the
// top level by the sky chunks: BGLT naming the light file, STRF point stars, BGMS with BMSH sphere
// meshes, and BGSG textured star groups), its light file (the LITE lights), the six cube faces as
// 32-bit DDS images and the Lua settings files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "tools/pmxtool/PMXWriter.h"

namespace PMXWrite {

struct PointStar {
    vector3 position;
    float red = 1.0f, green = 1.0f, blue = 1.0f;
    float size = 1.0f;
};

struct TexturedStar {
    vector3 position;
    float size = 1.0f;
    float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
};

struct StarGroup {
    std::string texture;  // below "Data:/Background/Stars/"
    std::vector<TexturedStar> stars;
    // Set: this count is written instead of the number of stars.
    std::optional<uint32_t> countField;
};

struct Sky {
    // The mesh and hierarchy (QVMD and DTRM); without meshes and joints neither is written.
    Model model;
    bool lightFile = true;  // a BGLT chunk
    std::vector<std::vector<PointStar>> pointLists;  // one STRF chunk each
    std::optional<uint32_t> pointCountField;          // written instead of the first list's count
    std::vector<std::vector<TriangleGroup>> spheres;  // one BMSH each, in one BGMS form
    std::vector<StarGroup> groups;                    // one BGSG form each
};

std::vector<uint8_t> WriteSky(const Sky& sky);
// One STRF chunk of point stars (the count written is `countField` when set) and one BGSG form of
// a textured star group; both editions' background files hold them.
void WriteSTRF(ChunkWriter& w, const std::vector<PointStar>& stars, std::optional<uint32_t> countField = std::nullopt);
void WriteBGSG(ChunkWriter& w, const StarGroup& group);
// The light file: the lights alone in a drawable mesh form.
std::vector<uint8_t> WriteSkyLights(const std::vector<MeshLight>& lights);
// A 32-bit DDS image of `size` x `size` pixels, no mip levels; `pixel(x, y)` gives 0xAARRGGBB.
template <class Pixel>
std::vector<uint8_t> DdsImage(uint32_t size, Pixel pixel);
std::vector<uint8_t> DdsHeader(uint32_t size);
// Face `face` (0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z) of the demo sky's cube: a deep blue that
// brightens toward +Y with a faint nebula band.
std::vector<uint8_t> SkyFace(int face, uint32_t size);
// The demo sky: a sphere, point stars, a textured group and the sun's disc, a planet on
// "PRE_Planet" and a dust veil on "POST_Dust", its light file's lights (a sun, a fill and an
// ambient light).
Sky DemoSky(const std::string& starTexture);
std::vector<MeshLight> DemoSkyLights();
// The demo sky's sun direction in the world (unit; its lens flare, god rays and bloom; its disc
// is placed in the sky's own space so that it shows there).
vector3 DemoSunDirection();
// A UV sphere of `radius` with `rings` x `segments` quads, wound to face inwards.
TriangleGroup SphereGroup(float radius, int rings, int segments, int surface);

template <class Pixel>
std::vector<uint8_t> DdsImage(uint32_t size, Pixel pixel)
{
    std::vector<uint8_t> out = DdsHeader(size);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const uint32_t argb = pixel(x, y);
            out.insert(out.end(), {uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24)});
        }
    return out;
}

}  // namespace PMXWrite
