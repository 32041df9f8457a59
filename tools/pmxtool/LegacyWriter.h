// Writes the legacy edition's model files: a form QVMD of shader scripts (STAT), multi-level meshes
// (MULT 1400 with BMSH 1400 levels, or the obsolete 1200 to 1300 layouts), greebles (GRBG),
// progressive meshes (VARY) and any raw chunk; and the two-joint fixture model the tests and
// `pmxtool legacy` write.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/pmxtool/PMXWriter.h"
#include "tools/pmxtool/SkyWriter.h"

namespace PMXLegacy {

struct Param {
    std::vector<uint8_t> value;
    std::string name;
    static Param Floats(const std::string& name, float a, float b, float c, float d);
    static Param Int(const std::string& name, int32_t value);
};

struct Shader {
    std::string shader;
    std::vector<Param> params;
    // 0: a plain STAT chunk; else an NRML STAT of this version (1001 and above name parameters).
    uint32_t version = 1001;
};

struct Vertex {
    std::array<float, 4> position = {0, 0, 0, 1};
    std::array<float, 4> normal = {0, 0, 1, 0};
    // The bytes in file order: alpha, blue, green, red.
    std::array<uint8_t, 4> colour = {255, 255, 255, 255};
    std::array<float, 2> uv = {0, 0};
};

struct Group {
    int32_t material = 0;
    // The vertex parts written (0x1 position, 0x2 normal, 0x4 colour, 0x8 set 0).
    int32_t flags = 0x7;
    std::vector<Vertex> vertices;
    // One triangle-list primitive group.
    std::vector<uint16_t> indices;
};

using Level = std::vector<Group>;

struct Multi {
    std::string name;
    std::string parent;
    std::vector<Level> levels;
    uint32_t version = 1400;
};

struct Greeble {
    std::string name;
    std::string parent;
    Level groups;
};

struct Vary {
    std::string name;
    std::string parent;
    std::vector<std::array<float, 3>> positions;
    struct Wedge {
        int32_t position = 0;
        std::array<float, 3> normal = {0, 0, 1};
        std::vector<std::array<float, 2>> uvs;
        uint32_t colour = 0xFFFFFFFFu;
    };
    std::vector<Wedge> wedges;
    struct Face {
        int32_t material = 0;
        std::array<int32_t, 3> wedges = {0, 0, 0};
    };
    std::vector<Face> faces;
    struct Fixup {
        int32_t kind = 0;
        int32_t target = 0;
        int16_t oldValue = 0;
        int16_t newValue = 0;
    };
    std::vector<std::vector<Fixup>> collapses;
    int32_t uvSets = 1;
};

struct Raw {
    uint32_t id = 0;
    // 0: a plain chunk; else an NRML chunk of this version.
    uint32_t version = 0;
    std::vector<uint8_t> bytes;
    // A form of this id whose contents are the bytes (the version is then unused).
    bool form = false;
};
// The raw chunk of the current writer's chunk makers (plain, NRML or form) as a legacy raw chunk.
Raw RawOf(const PMXWrite::RawChunk& chunk);

// The whole model's bounding volume (chunk BNDV): a box's eight corners (0 and 6 opposite) and its
// faces, as the legacy exporter wrote them.
struct Bounds {
    std::string name = "Bounds";
    std::string secondName = "Root";
    std::vector<vector3> vertices;
    struct Face {
        vector3 normal;
        uint32_t value = 0;
        std::vector<uint32_t> indices;
    };
    std::vector<Face> faces;
    // The eight corners of the box from `low` to `high` (corner i: x from bit 0 of i ^ (i >> 1),
    // y from bit 1, z from bit 2, so corner 6 is opposite corner 0) and its six faces.
    static Bounds Box(const vector3& low, const vector3& high);
};

// A battle-scar reference mesh: one form BSRM in the deterministic form, chunks DESC (name, parent
// joint, value), BSPH, BBOX, TRIS (positions, vertex indices), VNRM (normals, normal indices) and,
// with a grid, SSUB (cell counts, then each cell's triangle count and triangle numbers, x fastest,
// then y, then z).
struct ScarMesh {
    std::string name;
    std::string parent;
    uint32_t value = 0;
    vector3 sphereCentre;
    float sphereRadius = 0.0f;
    vector3 boxMin;
    vector3 boxMax;
    std::vector<vector3> positions;
    std::vector<uint16_t> vertIndices;
    std::vector<vector3> normals;
    std::vector<uint16_t> normIndices;
    bool grid = false;
    uint32_t cells[3] = {0, 0, 0};
    std::vector<std::vector<uint16_t>> cellItems;
    // Damaged fixtures: counts written in place of the true ones, the grid before the box, or a
    // chunk left out (by its id).
    std::optional<uint32_t> vertexCountField;
    std::optional<uint32_t> cellCountField;
    bool gridFirst = false;
    std::vector<std::string> leftOut;
};

// A reference mesh over the triangles (three vertex indices each): its box and the sphere round
// the box's centre through the farthest vertex, one normal per triangle (the face's, each corner's
// normal index the triangle's number) and, when `gridCells` is not 0, a grid of that many cells a
// side listing every triangle whose box meets a cell's, in triangle order.
ScarMesh ScarMeshOf(const std::string& name, const std::string& parent, std::vector<vector3> positions,
                    std::vector<uint16_t> vertIndices, uint32_t gridCells);
void WriteBSRM(PMXWrite::ChunkWriter& w, const ScarMesh& mesh);

// A render-model marker: one form MRKR in the deterministic form, a HEAD chunk (NRML: name,
// parent, two ignored words, position and rotation as doubles) and, with curves, a KEYF form of
// ANIM chunks (NRML: channel name, key count, per key time and value as doubles and four floats,
// then the pre- and post-infinity types).
struct MarkerForm {
    struct Key {
        double time = 0.0;
        double value = 0.0;
        std::array<float, 4> tangents = {0, 0, 0, 0};
    };
    struct Curve {
        std::string channel;
        std::vector<Key> keys;
        int32_t preInfinity = 0;
        int32_t postInfinity = 0;
        // Damaged fixtures: a key count written in place of the true one.
        std::optional<uint32_t> keyCountField;
    };
    std::string name;
    std::string parent;
    std::array<double, 3> position = {0, 0, 0};
    std::array<double, 3> rotation = {0, 0, 0};
    std::vector<Curve> curves;
    // Damaged fixtures: a name length written in place of the true one.
    std::optional<uint32_t> nameLengthField;
};
void WriteMRKR(PMXWrite::ChunkWriter& w, const MarkerForm& marker);

struct Model {
    // A form VERS of this version first (none when absent).
    std::optional<int32_t> version;
    // The deterministic form's joint hierarchy (DTRM with HIER; none without joints), then the
    // bounding volume and the joints' collision data.
    std::vector<PMXWrite::Joint> joints;
    std::optional<Bounds> bounds;
    std::vector<PMXWrite::CollisionData> collision;
    // After the collision data: the battle-scar reference meshes.
    std::vector<ScarMesh> scarMeshes;
    // After them: the render model's markers.
    std::vector<MarkerForm> markers;
    // Last in the deterministic form: further chunks read at its level (the navigation lights).
    std::vector<Raw> deterministicRaws;
    // Embedded textures (LMIP, before the shaders): a shader's texture parameter is an index into
    // them.
    std::vector<PMXWrite::MeshTexture> textures;
    // The scene lights the model brings (LITE, after the textures).
    std::vector<PMXWrite::MeshLight> lights;
    std::vector<Shader> shaders;
    std::vector<Multi> multis;
    std::vector<Greeble> greebles;
    std::vector<Vary> varies;
    std::vector<Raw> raws;
};

void WriteShader(PMXWrite::ChunkWriter& w, const Shader& shader);
void WriteGroups(PMXWrite::ChunkWriter& w, const Level& level);
void WriteMulti(PMXWrite::ChunkWriter& w, const Multi& multi);
void WriteGreeble(PMXWrite::ChunkWriter& w, const Greeble& greeble);
void WriteVary(PMXWrite::ChunkWriter& w, const Vary& vary);
void WriteBNDV(PMXWrite::ChunkWriter& w, const Bounds& bounds);
// The file: FORM QVMD holding the raw chunks, shaders, multi-meshes, greebles and progressive
// meshes in that order, then FORM DTRM with the joints' HIER, the bounds, the collision data and
// the battle-scar meshes.
std::vector<uint8_t> WriteModel(const Model& model);

// A NAVL chunk of the legacy layouts: layout 0 the plain chunk (joint, ignored float, size, phase,
// rate, style, colour), 1 to 3 the versioned chunk adding the point-light strength (1), the
// visible byte (2) and the extra-light byte (3). Any other version writes the version-3 records
// under that version (a chunk a reader must refuse).
Raw NavLightChunk(const std::vector<PMXWrite::NavLight>& lights, uint32_t layout);
// The model with three lights at new joints beside the hull ("NavLightPort" and
// "NavLightStarboard", a slow blink, and "NavLightTop", a strobe with a point light) in that layout.
Model WithNavLights(Model model, uint32_t layout);
// `model` with the dock path "Dock" in through the bottom of its bounds and the launch path
// "Launch" out of the front for the dock families `families` (a DOCK chunk at the end of its
// deterministic form, the paths asking no heading of the ship) (`pmxtool --legacy --dock NAMES`);
// with `queueDistance` > 0 the dock path's queue point lies that far from the model's centre and
// its other points are reached within a third of that distance (`--dock-queue D`).
Model WithDockPaths(Model model, const std::string& families, float queueDistance = 0.0f);
// `model` with `count` engine nozzles under "Root": EngineNozzle1, EngineNozzle2, ... on the back
// face (low z) of its bounds, spread evenly across the middle half of its width (one in the
// centre), unrotated so that a trail leaves along -z, each with its trail's cross-section (an ETSH
// chunk: a ring of eight points a tenth of the width across) (`pmxtool --legacy --nozzles N`).
Model WithEngineNozzles(Model model, int count);
// The model with two markers: "Exhaust" on "Root", at rest behind the hull and unanimated, and
// "Beacon" on "Root", its y axis turning a full turn over 2 s (a channel "Beacon_rotateY") and its
// height rising from 0 to 3 over the same time ("Beacon_translateY").
Model WithMarkers(Model model);
// The model with an engine: a joint "EngineNozzle" on "Root" at the back of its bounds, the burn
// "EngineNozzleBurn" on it (two paths of four points streaming back, a BURN chunk) and its glow at
// levels of detail 0 and 1 (a disc and cone, GLOW forms), at the end of its deterministic form
// (`pmxtool --legacy --engines`).
Model WithEngines(Model model);

// A level background's file: the sky model (when given: QVMD and DTRM with HIER), then BGLT naming
// the light file, the plain star fields (STRF), the textured star groups (BGSG forms) and the
// background meshes (BMSH in one BGMS form).
struct Background {
    std::optional<Model> sky;
    bool lightFile = false;
    std::vector<std::vector<PMXWrite::PointStar>> pointLists;
    // Set: written instead of the first plain field's count.
    std::optional<uint32_t> pointCountField;
    std::vector<PMXWrite::StarGroup> groups;
    std::vector<Level> meshes;
};

std::vector<uint8_t> WriteBackground(const Background& background);
// A starry sky for the legacy demo levels (`pmxtool --legacy-sky`): a dark sky sphere round the
// viewer (SkyDome) as its one background mesh, then `patches` groups of 24 stars spread evenly over
// the whole sphere (1000 out), textured star groups ("point.tga") and plain point lists by turns,
// of a few sizes and tints; the same every time. Its sky model is empty but for the scene's
// lights: a dim ambient, a warm key light from above and a cool fill from below.
Background DemoBackground(int patches);
// The sky behind the stars: a sphere of `radius` round the viewer, `rings` bands from pole to pole
// of `segments` quads each, wound to face its centre; its vertex colours run from near black below
// through a dark violet horizon to a deep blue above, with faint brighter drifts, so that space
// reads as space rather than as the clear colour.
Level SkyDome(float radius, int rings, int segments);
// The colour bytes (file order: alpha, blue, green, red) of the sky at unit direction `d`.
std::array<uint8_t, 4> SkyColour(const vector3& d);

// A simple mesh's file: FORM QVMD with one SIMP chunk (name, vertices of position, normal and
// texture set 0, 32-bit indices; none draws lines).
std::vector<uint8_t> WriteSimpleMesh(const std::string& name, const std::vector<Vertex>& vertices,
                                     const std::vector<int32_t>& indices);

// The fixture: a hull (three levels) on the root joint "Root", a pod on "Pod" and a greeble on
// "Pod" (joints "Root" and "Pod", a child of it), with two shaders ("ship" and "matte") whose
// alternatives the edition's shaders hold.
Model TwoJointModel();
// The fixture with what the legacy static data reads besides: a version, the bounding volume of
// the hull and the pod's collision box and triangles (`pmxtool --legacy` writes this one).
Model CollidingTwoJointModel();
// The colliding fixture with weapon-mount and hardpoint joints under "Root" (no rotations, so a
// joint's model position is its offset): the gun "Gun" (Gun_Position (1, 0, 0), its direction
// joint 3 along z, its rest joint 2 down y) with the slaves GunSlave (2, 0, 0, no direction or rest
// joints) and GunSlave1 (3, 0, 0, a muzzle joint 1 along z); the gun "Aux" (0, 0, 2) with AuxSlave
// and AuxSlave2 but no AuxSlave1; the hardpoint "HP" ((0, 1, 0), direction 2 along z, rest 2 up y)
// and "Cut", a hardpoint with position and direction but no rest (`pmxtool --legacy --mounts`).
Model MountingModel();
// A soft cloud for the billboards of the legacy clouds, dust clouds and nebulae: the colliding
// fixture's joints, bounds and collision with one mesh on "Root" of a few overlapping puffs inside
// the unit square (the billboard scales it by the object's radius), textured with an embedded
// glow ("cloud", white with an alpha falling from the centre, `textureSize` square) and drawn by
// the shader "cloudGlow", which blends it over the scene tinted by the object's colour
// (`pmxtool --legacy --cloud`).
Model CloudModel(uint32_t textureSize = 64);
// `model` with one latch point per ship ability that latches to it, under "Root": CapturePoint0,
// RepairPoint0 and SalvagePoint0, each a point with its "Heading" and "Left" joints
// (`pmxtool --legacy --latches`).
Model WithLatchPoints(Model model);
// `model` with a battle-scar reference mesh "Hull" on "Root": the closed box of the whole model's
// bounds, 12 triangles, on a grid of `gridCells` a side (none for 0) (`pmxtool --legacy --scar N`).
Model WithScarMesh(Model model, uint32_t gridCells);
// `model` with a collision mesh on "Root": the closed box of the whole model's bounds, 12
// triangles wound outwards, so that a ray through the hull meets it from any side, as a solid
// hull's would (the fixture's drawn hull is a flat square) (`pmxtool --legacy --hull-mesh`).
Model WithHullCollision(Model model);
// `model` with `count` resourcing spaces (at most four) under "Root": Latch0, Latch1, ..., each a
// point on the top of the model with its "Heading" (along z) and "Left" (along x) joints, so that
// a harvester latched there sits above it (`pmxtool --legacy --resource-latches N`).
// The demo rock: the colliding two-joint model whose hull is a lumpy octahedron with its faces'
// normals, every shader the lit "resource".
Model RockModel();
Model WithResourcingSpaces(Model model, int count);

}  // namespace PMXLegacy
