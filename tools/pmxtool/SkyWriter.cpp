/*
 * Builds sky files, their light files and cube-map faces as bytes in memory, along with a demo sky
 * to put in them. DemoSky fills a Sky with joints, meshes, star lists and spheres, and WriteSky
 * turns such a Sky into one run of top-level chunks: the model part first, then the sky's own
 * chunks. The star and sphere writers take an open ChunkWriter and close each chunk they begin.
 * Nothing is random or kept between calls, so the same arguments give the same bytes.
 */
#include "tools/pmxtool/SkyWriter.h"

#include <cmath>

#include "Source/Mathlib/matrix3.h"

namespace PMXWrite {

namespace {

void AppendFile(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) { out.insert(out.end(), more.begin(), more.end()); }

constexpr float kPi = 3.14159265f;

}  // namespace

// Lays out rings + 1 rows of segments + 1 vertices, pole to pole, with normals pointing at the
// centre. Both counts must be at least 1, since they are divisors, and (rings + 1) * (segments +
// 1) may not pass 65536, as the indices are 16 bits. For 16 rings and 24 segments that is 17 * 25
// = 425 vertices and 16 * 24 * 6 = 2304 indices.
TriangleGroup SphereGroup(float radius, int rings, int segments, int surface)
{
    TriangleGroup group;
    group.surface = surface;
    group.flags = 0x1 | 0x2 | 0x8;
    for (int r = 0; r <= rings; ++r) {
        const float v = float(r) / float(rings);
        const float theta = v * kPi;
        // The last column repeats the first one's positions with u = 1 instead of 0; without it
        // the texture would run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float u = float(s) / float(segments);
            const float phi = u * 2.0f * kPi;
            const vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            group.positions.push_back(n * radius);
            group.normals.push_back(n * -1.0f);
            group.uv0.push_back({u, v});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Corners of one quad: a and b on this row, c and d below them on the next. With row =
            // 25, r = 1 and s = 2 they are 27, 28, 52 and 53.
            const uint16_t a = uint16_t(r * row + s), b = uint16_t(a + 1), c = uint16_t(a + row), d = uint16_t(c + 1);
            group.indices.insert(group.indices.end(), {a, b, c, b, d, c});
        }
    return group;
}

// One star takes 28 bytes: position, three colour floats, then size. A set countField changes only
// the stored count; the stars are still all written.
void WriteSTRF(ChunkWriter& w, const std::vector<PointStar>& stars, std::optional<uint32_t> countField)
{
    w.beginNormal(Id("STRF"), 1);
    w.u32(countField ? *countField : uint32_t(stars.size()));
    for (const PointStar& s : stars) {
        w.vec3(s.position);
        w.f32(s.red);
        w.f32(s.green);
        w.f32(s.blue);
        w.f32(s.size);
    }
    w.end();
}

// Unlike STRF, this is a form without a version, and its records put size before colour and add
// alpha: 32 bytes a star.
void WriteBGSG(ChunkWriter& w, const StarGroup& group)
{
    w.beginForm(Id("BGSG"));
    w.string(group.texture);
    w.u32(group.countField ? *group.countField : uint32_t(group.stars.size()));
    for (const TexturedStar& s : group.stars) {
        w.vec3(s.position);
        w.f32(s.size);
        w.f32(s.red);
        w.f32(s.green);
        w.f32(s.blue);
        w.f32(s.alpha);
    }
    w.end();
}

std::vector<uint8_t> WriteSky(const Sky& sky)
{
    std::vector<uint8_t> out;
    // A model with neither meshes nor joints is cut down to its version chunk, so surfaces,
    // textures or lights given alone are not written.
    if (!sky.model.meshes.empty() || !sky.model.joints.empty()) {
        out = WriteModel(sky.model);
    } else {
        ChunkWriter w;
        WriteVERS(w, sky.model.version);
        out = w.finish();
    }
    // A second writer without pools: the model's bytes are already finished, so sphere vertices
    // and indices stay inside their own chunks even when the model uses pools.
    ChunkWriter w;
    if (sky.lightFile) {
        w.beginNormal(Id("BGLT"), 1);
        w.end();
    }
    // Each list becomes its own STRF chunk, an empty one too; the count override reaches only the
    // first.
    for (size_t l = 0; l < sky.pointLists.size(); ++l)
        WriteSTRF(w, sky.pointLists[l], l == 0 ? sky.pointCountField : std::nullopt);
    if (!sky.spheres.empty()) {
        w.beginForm(Id("BGMS"));
        // One BMSH per sphere, each as level 0. Version 1400 has no texture coordinates 1 to 3, so
        // groups given here should not rely on them.
        for (const std::vector<TriangleGroup>& groups : sky.spheres)
            WriteBMSH(w, groups, 1400, 0);
        w.end();
    }
    for (const StarGroup& group : sky.groups)
        WriteBGSG(w, group);
    AppendFile(out, w.finish());
    return out;
}

// Switching off the hierarchy and the deterministic form leaves a model file that carries just the
// lights.
std::vector<uint8_t> WriteSkyLights(const std::vector<MeshLight>& lights)
{
    Model model;
    model.lights = lights;
    model.hierarchy = false;
    model.deterministic = false;
    return WriteModel(model);
}

// The result is 128 bytes: the 4-byte magic, then 31 words making up the 124 that the header gives
// as its own size. Adding or dropping a word shifts the pixels that follow.
std::vector<uint8_t> DdsHeader(uint32_t size)
{
    std::vector<uint8_t> out = {'D', 'D', 'S', ' '};
    // Least significant byte first, whatever the host's byte order: 124 becomes 7C 00 00 00.
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    u32(124);
    u32(0x1 | 0x2 | 0x4 | 0x1000 | 0x8);  // caps, height, width, pixel format, pitch
    u32(size);
    u32(size);
    u32(size * 4);
    u32(0);
    u32(0);
    for (int i = 0; i < 11; ++i)
        u32(0);
    u32(32);
    u32(0x40 | 0x1);  // RGB with alpha
    u32(0);
    u32(32);
    // Red, green, blue and alpha masks; they match the 0xAARRGGBB values SkyFace returns, so the
    // two must change together.
    u32(0xFF0000);
    u32(0xFF00);
    u32(0xFF);
    u32(0xFF000000u);
    u32(0x1000);  // a texture
    for (int i = 0; i < 4; ++i)
        u32(0);
    return out;
}

// Faces 0 to 5 are +x, -x, +y, -y, +z, -z, the Direct3D cube order; any other number gives -z.
// Colour depends only on the direction through the pixel, so neighbouring faces meet without a
// visible edge.
std::vector<uint8_t> SkyFace(int face, uint32_t size)
{
    return DdsImage(size, [face, size](uint32_t x, uint32_t y) {
        // The direction through the pixel on the cube face.
        const float a = (float(x) + 0.5f) / float(size) * 2.0f - 1.0f;
        // Pixel centres, so a and b stay inside -1 to 1: with size 4 they are -0.75, -0.25, 0.25
        // and 0.75.
        const float b = (float(y) + 0.5f) / float(size) * 2.0f - 1.0f;
        vector3 d;
        switch (face) {
        case 0: d = vector3(1.0f, -b, -a); break;
        case 1: d = vector3(-1.0f, -b, a); break;
        case 2: d = vector3(a, 1.0f, b); break;
        case 3: d = vector3(a, -1.0f, -b); break;
        case 4: d = vector3(a, -b, 1.0f); break;
        default: d = vector3(-a, -b, -1.0f); break;
        }
        const float length = std::sqrt(dot(d, d));
        d = d * (1.0f / length);
        const float up = 0.5f + 0.5f * d.y;
        // Brightest on the tilted plane y = 0.3x and fading to both sides: 0.25 off it leaves
        // exp(-1), about 0.37. Straight up, the band is almost nothing and the colour comes to 31,
        // 38, 102.
        const float band = std::exp(-std::pow((d.y - 0.3f * d.x) * 4.0f, 2.0f));
        const float r = 0.02f + 0.10f * up * up + 0.25f * band;
        const float g = 0.03f + 0.12f * up * up + 0.10f * band;
        const float bl = 0.10f + 0.30f * up + 0.30f * band;
        auto byte = [](float v) { return uint32_t(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f)); };
        return 0xFF000000u | (byte(r) << 16) | (byte(g) << 8) | byte(bl);
    });
}

vector3 DemoSunDirection()
{
    // A little above and left of the demo level's opening view's centre, so that its rays show.
    const vector3 d(0.757f, -0.01f, -0.653f);
    return d * (1.0f / std::sqrt(dot(d, d)));
}

std::vector<MeshLight> DemoSkyLights()
{
    MeshLight sun;
    sun.name = "Sun";
    sun.type = 2;
    // Set apart from DemoSunDirection, which places the visible disc; changing one does not move
    // the other.
    sun.position = vector3(0.4f, 0.6f, 0.7f);
    sun.colour = vector3(1.0f, 0.95f, 0.85f);
    sun.specular = vector3(0.6f, 0.6f, 0.6f);
    MeshLight fill;
    fill.name = "Fill";
    fill.type = 2;
    fill.position = vector3(-0.5f, -0.3f, -0.6f);
    fill.colour = vector3(0.25f, 0.3f, 0.45f);
    MeshLight ambient;
    ambient.name = "Ambient";
    ambient.type = 0;
    ambient.colour = vector3(0.3f, 0.28f, 0.35f);
    return {sun, fill, ambient};
}

Sky DemoSky(const std::string& starTexture)
{
    Sky sky;
    Model& model = sky.model;
    model.joints = {{"Root", "", vector3(), vector3(), vector3()},
                    {"PRE_Planet", "Root", vector3(-900.0f, -500.0f, 2600.0f), vector3(), vector3()},
                    {"POST_Dust", "Root", vector3(0.0f, 0.0f, 0.0f), vector3(), vector3()}};
    Surface planet;
    planet.material = "planet";
    planet.surface = "bg_mesh";
    planet.version = 1001;
    planet.params.push_back(SurfaceParam::Floats("bg_tint", 0.55f, 0.35f, 0.25f, 1.0f));
    Surface dust;
    dust.material = "dust";
    dust.surface = "bg_mesh_add";
    dust.version = 1001;
    dust.params.push_back(SurfaceParam::Floats("bg_tint", 0.12f, 0.10f, 0.16f, 1.0f));
    // The groups refer to surfaces by position in this list: the planet's sphere uses 0, the veil
    // 1.
    model.surfaces = {planet, dust};
    SubMesh planetMesh;
    planetMesh.name = "PRE_Planet";
    planetMesh.parent = "PRE_Planet";
    planetMesh.levels.push_back(Level{{SphereGroup(700.0f, 16, 24, 0)}});
    // The outward-facing planet: the sphere's winding turned over.
    for (TriangleGroup& g : planetMesh.levels[0].groups)
        for (size_t i = 0; i + 2 < g.indices.size(); i += 3)
            std::swap(g.indices[i + 1], g.indices[i + 2]);
    SubMesh dustMesh;
    dustMesh.name = "POST_Dust";
    dustMesh.parent = "POST_Dust";
    TriangleGroup veil;
    veil.surface = 1;
    veil.flags = 0x1 | 0x8;
    for (int i = 0; i < 6; ++i) {
        const float angle = float(i) * 1.05f;
        const vector3 c(std::cos(angle) * 1500.0f, 300.0f * float(i % 3) - 300.0f, std::sin(angle) * 1500.0f);
        // Tangent to the circle at c, so each quad stands facing the centre. Six steps of 1.05
        // radians go about once round.
        const vector3 right(-std::sin(angle) * 500.0f, 0.0f, std::cos(angle) * 500.0f);
        const vector3 up(0.0f, 260.0f, 0.0f);
        // Taken before the four corners are added, so it is the index of the first: the second
        // quad has base 4 and indices 4, 5, 6, 4, 6, 7.
        const uint16_t base = uint16_t(veil.positions.size());
        for (const vector3& p : {c - right - up, c + right - up, c + right + up, c - right + up})
            veil.positions.push_back(p);
        veil.uv0.insert(veil.uv0.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        veil.indices.insert(veil.indices.end(),
                            {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3)});
    }
    dustMesh.levels.push_back(Level{{veil}});
    model.meshes = {planetMesh, dustMesh};

    // Point stars on a sphere of radius 2000, spread by a fixed sequence.
    std::vector<PointStar> stars;
    for (int i = 0; i < 600; ++i) {
        const float t = float(i) + 0.5f;
        // Equal steps in y cut the sphere into bands of equal area, which keeps the stars from
        // crowding at the poles. y runs from about 0.998 to -0.998.
        const float y = 1.0f - 2.0f * t / 600.0f;
        const float r = std::sqrt(std::fmax(0.0f, 1.0f - y * y));
        const float phi = t * 2.39996323f;
        PointStar s;
        s.position = vector3(std::cos(phi) * r, y, std::sin(phi) * r) * 2000.0f;
        // Steps through the hundredths in a scattered order; star 1 gets 0.37, so red 0.874 and
        // blue 0.889.
        const float warm = float((i * 37) % 100) / 100.0f;
        s.red = 0.8f + 0.2f * warm;
        s.green = 0.85f;
        s.blue = 1.0f - 0.3f * warm;
        s.size = 2.0f + float((i * 53) % 5);
        stars.push_back(s);
    }
    sky.pointLists.push_back(stars);
    // Keeps SphereGroup's own winding, unlike the planet, because it is seen from within.
    sky.spheres.push_back({SphereGroup(1000.0f, 12, 24, 0)});
    StarGroup group;
    group.texture = starTexture;
    for (int i = 0; i < 12; ++i) {
        const float angle = float(i) * 0.52f;
        TexturedStar s;
        s.position = vector3(std::cos(angle) * 1800.0f, 400.0f + 60.0f * float(i % 4), std::sin(angle) * 1800.0f);
        s.size = 60.0f + 10.0f * float(i % 3);
        s.red = 0.9f;
        s.green = 0.8f + 0.05f * float(i % 3);
        s.blue = 1.0f;
        s.alpha = 0.9f;
        group.stars.push_back(s);
    }
    sky.groups.push_back(group);
    // The sun's disc, far along the sun's direction. The sky's stars are drawn turned by the
    // sky's world rotation while its settings name the sun (rays, flare, bloom) in the world, so
    // the disc sits at the world direction turned back: there the rays find it bright.
    StarGroup sun;
    sun.texture = starTexture;
    TexturedStar disc;
    matrix3 skyRotation = matrix3::ident;
    skyRotation.MakeRotateXYZ(3.14159265f / 2.0f, 3.14159265f / 2.0f, 0.0f);
    // Multiplying by the transpose undoes the turn because the matrix is a pure rotation. The
    // angles above must stay equal to the sky's world rotation, or the disc and the rays part.
    disc.position = mulTranspose(DemoSunDirection(), skyRotation) * 1900.0f;
    disc.size = 420.0f;
    disc.red = 1.0f;
    disc.green = 0.95f;
    disc.blue = 0.8f;
    sun.stars.push_back(disc);
    sky.groups.push_back(sun);
    return sky;
}

}  // namespace PMXWrite
