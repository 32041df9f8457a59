// Writes model files (.pmx) in the layout the engine's model loaders read: side by side at the top
// level the version form VERS, the data pools POOL (raw pools, or none), the drawable mesh form
// QVMD (surfaces STAT, sub-meshes MULT with their levels BMSH, versions 1400 and 1401) and the
// deterministic form DTRM (joint hierarchy HIER, bounding box KDOP, collision data COLD with BBOX,
// BSPH and TRIS, battle-scar reference meshes SCAR of versions 2013 to 2015, and any further
// chunk given as raw bytes, e.g. docking paths DOCK); and prints a file's chunk tree.
//
// Chunk headers are big-endian, payloads little-endian; bulk arrays (vertices, indices, scar
// geometry) go to pool 1 (vertex data) or pool 2 (index data) when the model is written with
// pools, else into their chunks, in the same order and layout.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"

namespace PMXWrite {

// Big-endian four-character id.
constexpr uint32_t Id(const char (&id)[5])
{
    return (uint32_t(uint8_t(id[0])) << 24) | (uint32_t(uint8_t(id[1])) << 16) | (uint32_t(uint8_t(id[2])) << 8) |
           uint32_t(uint8_t(id[3]));
}

// A byte builder of nested chunks. Pooled data goes to the pools when pooling is on.
class ChunkWriter {
public:
    // With `pack`, each pool is stored packed (PackStream) unless packing would not make it smaller.
    explicit ChunkWriter(bool pools = false, bool pack = false) : m_pools(pools), m_pack(pack) {}

    void beginForm(uint32_t type);
    void beginChunk(uint32_t id);
    void beginNormal(uint32_t type, uint32_t version);
    // Closes the innermost open chunk, writing its size.
    void end();

    void bytes(const void* data, size_t count);
    void u16(uint16_t value);
    void i16(int16_t value) { u16(static_cast<uint16_t>(value)); }
    void u32(uint32_t value);
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    void f32(float value);
    void vec3(const vector3& value);
    // A 32-bit length, then the bytes.
    void string(const std::string& text);
    // Bulk data of pool 1 or 2: into the pool when pooling is on, else here.
    void pooled(int pool, const std::vector<uint8_t>& data);
    bool usesPools() const { return m_pools; }

    // Where the POOL chunk goes (at most once, at the top level); it is written there when the
    // file is finished if pooling is on.
    void markPool();
    // The file: the chunks written, with the POOL chunk at its mark.
    std::vector<uint8_t> finish() const;

private:
    std::vector<uint8_t> m_bytes;
    std::vector<size_t> m_open;  // offsets of the size fields of the open chunks
    bool m_pools;
    bool m_pack;
    std::vector<uint8_t> m_poolData[3];
    std::optional<size_t> m_poolMark;
};

// Little-endian encodings of arrays, as pools and chunks hold them.
std::vector<uint8_t> EncodeVectors(const std::vector<vector3>& values);
std::vector<uint8_t> EncodeIndices(const std::vector<uint16_t>& values);

// The project's packer of the pool stream (the engine's reader is Crunch_Bite::chew): the packed
// form of `size` bytes. Its last 8 bytes are always literals.
std::vector<uint8_t> PackStream(const uint8_t* data, size_t size);
std::vector<uint8_t> PackStream(const std::vector<uint8_t>& data);

// One parameter of a surface: type 4 four floats, 5 a texture index (into the textures in the
// order written), any other type raw bytes the reader drops. The name is written in STAT chunks
// of version 1001 and above.
struct SurfaceParam {
    int32_t type = 4;
    std::vector<uint8_t> value;
    std::string name;

    static SurfaceParam Floats(const std::string& name, float a, float b, float c, float d);
    static SurfaceParam TextureIndex(const std::string& name, int32_t index);
};

struct Surface {
    std::string material;
    std::string surface;
    std::vector<SurfaceParam> params;
    // 0: a plain STAT chunk; otherwise an NRML STAT chunk of this version (1001 and above name
    // their parameters).
    uint32_t version = 0;
};

// One texture of the mesh (LMIP): its format's four letters and its levels, the largest first,
// each with its pixel bytes (pool 0 with pools).
struct TextureLevel {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
};

struct MeshTexture {
    std::string name;
    std::string format = "8888";
    std::vector<TextureLevel> levels;
};

// A light of the mesh (LITE): type 0 ambient, 1 point, 2 directional; attenuation mode 0 none.
struct MeshLight {
    std::string name;
    int32_t type = 1;
    vector3 position;
    vector3 colour = vector3(1.0f, 1.0f, 1.0f);
    vector3 specular;
    int32_t attenuation = 0;
    float range = 0.0f;
};

struct TriangleGroup {
    int32_t surface = 0;
    // Vertex fields stored: 0x1 position (always), 0x2 normal, 0x4 colour, 0x8 texture
    // coordinate 0, in version 1401 0x10, 0x20, 0x40 coordinates 1 to 3 (taken from uv0 when
    // not given), 0x2000 tangent, 0x4000 binormal.
    uint32_t flags = 0x1;
    std::vector<vector3> positions;
    std::vector<vector3> normals;
    std::vector<uint32_t> colours;  // 0xRRGGBBAA
    std::vector<std::array<float, 2>> uv0;
    std::vector<std::array<float, 2>> uv[3];  // coordinates 1 to 3
    std::vector<vector3> tangents;
    std::vector<vector3> binormals;
    std::vector<uint16_t> indices;
};

struct Level {
    std::vector<TriangleGroup> groups;
    // False: the level is counted by its sub-mesh but has no BMSH chunk.
    bool written = true;
};

struct SubMesh {
    std::string name;
    std::string parent;
    uint32_t version = 1400;  // 1400 or 1401
    std::vector<Level> levels;
};

struct Joint {
    std::string name;
    std::string parent;
    vector3 position;
    vector3 rotation;
    vector3 axis;
};

// A named attachment frame of the render model (MRKS), relative to its parent marker or joint.
struct Marker {
    std::string name;
    std::string parent;
    vector3 position;
    vector3 angles;  // radians
};

struct Box {
    vector3 a;
    vector3 b;
};

struct Sphere {
    vector3 centre;
    float radius = 0.0f;
};

struct TriangleMesh {
    std::vector<vector3> vertices;
    std::vector<uint16_t> indices;
};

// Collision data of one joint; BBOX, BSPH and TRIS are written in this order.
struct CollisionData {
    std::string joint;
    std::optional<Box> box;
    std::optional<Sphere> sphere;
    std::vector<TriangleMesh> meshes;
};

struct ScarMesh {
    uint32_t version = 2015;  // 2013 and below are passed over by the loader; the CRC from 2015 on
    std::string name;
    std::string parent;
    uint32_t value = 0;
    vector3 boxMin;
    vector3 boxMax;
    vector3 sphereCentre;
    float sphereRadius = 0.0f;
    std::vector<vector3> positions;
    std::vector<vector3> normals;
    // Three vertex indices, then three normal indices.
    std::vector<std::array<uint16_t, 6>> triangles;
    std::vector<uint16_t> items;
    uint32_t cells[3] = {0, 0, 0};
    // Entries per cell, x fastest, then y, then z.
    std::vector<uint16_t> cellCounts;
    int32_t crc = 0;
};

// A chunk given as it is: plain (version 0), NRML (with a version) or FORM (the payload then
// holds the form's chunks).
struct RawChunk {
    enum Kind { Plain, Normal, Form };
    Kind kind = Plain;
    uint32_t id = 0;
    uint32_t version = 0;
    std::vector<uint8_t> payload;
};

struct Model {
    int32_t version = 1;
    bool pools = false;
    // With pools: store them packed.
    bool pack = false;
    std::vector<MeshTexture> textures;
    std::vector<MeshLight> lights;
    std::vector<Surface> surfaces;
    std::vector<SubMesh> meshes;
    // Without a hierarchy no HIER chunk is written.
    bool hierarchy = true;
    std::vector<Joint> joints;
    // The count field of HIER; unset: the joint count negated, as the loader expects.
    std::optional<int32_t> hierCount;
    std::optional<Box> kdop;
    uint32_t kdopValue = 0;
    std::vector<CollisionData> collision;
    std::vector<ScarMesh> scars;
    // Written as one MRKS chunk when there are any.
    std::vector<Marker> markers;
    // Further chunks of the deterministic form, after the others.
    std::vector<RawChunk> extras;
    // Without a deterministic form no DTRM is written.
    bool deterministic = true;
};

// Dock and launch paths of a carrier (the DOCK chunk). Each path is written with its two versions;
// a field is written only where its version has it.
struct DockPoint {
    vector3 position;
    vector3 rotation;  // radians about x, y, z
    int32_t useRotation = 0;
    float tolerance = 100.0f;
    float maxSpeed = 0.0f;
    int32_t checkRotation = 0;
    int32_t forceBehaviour = 0;
    int32_t controlPoint = 0;
    int32_t queueOrigin = 0;
    int32_t marker = 0;
    int32_t releasePoint = 0;
};

struct DockPath {
    std::string name;
    std::string comment;  // the second string, which readers pass over
    int32_t pathVersion = 6;
    int32_t pointVersion = 10;
    int32_t pathType = 0;
    int32_t latch = 0;
    std::string families;
    uint16_t flags = 0;
    uint16_t animationIndex = 0;
    std::string links;
    std::vector<DockPoint> points;
    // Set: this count is written instead of the number of points.
    std::optional<int32_t> pointCountField;
};

// The DOCK payload: the path count (or `countField`), then the paths.
std::vector<uint8_t> DockPayload(const std::vector<DockPath>& paths, std::optional<int32_t> countField = std::nullopt);
// A dock path "Dock" for the dock families `families` (a comma-separated list) into the bottom of a
// box of those half extents, with its queue origin, and `launchPaths` launch paths out of its front
// linked with it: "Launch" on the axis for one; for more, "Launch", "Launch2", ... side by side
// across the front, each linked with the dock path, which links with them all. With `headings` the
// door and the inside point give the flight the carrier's heading and the inside point is reached
// only in it. With `headings` false the door and the inside point ask no heading of the ship (no
// rotation is given or checked) and are reached within the box's half height (at least their
// usual 20 and 10): a ship goes in however it faces, among others docking. Either way the path is
// handed on (its release point) when its user flies from the door to the inside point.
std::vector<DockPath> SampleDockPaths(const vector3& halfExtents, const std::string& families = "Fighter",
                                      int32_t launchPaths = 1, bool headings = true);
// A latch dock path "Latch" for the dock families `families` down onto the top of a box of those
// half extents, and the launch path "LatchLaunch" it is linked with: a ship that completes "Latch"
// stays fastened above the middle of the top, heading with the box, and leaves forward and up from
// there. Both carry the latch flag; each links the other. To be appended to other paths of the box.
std::vector<DockPath> SampleLatchPaths(const vector3& halfExtents, const std::string& families);
// The same as a plain chunk for Model::extras.
RawChunk DockChunk(const std::vector<DockPath>& paths, std::optional<int32_t> countField = std::nullopt);

// Navigation lights (the NAVL chunk, version 3 or 4): per light its joint, size, blink phase and
// rate, blink style, colour and point-light radius.
struct NavLight {
    std::string joint;
    float firstValue = 0.0f;
    float size = 2.0f;
    float phase = 0.0f;
    float frequency = 1.0f;
    std::string style;
    float rgba[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float lightRadius = 0.0f;
    bool visible = true;
    bool secondFlag = false;
};
RawChunk NavLightChunk(const std::vector<NavLight>& lights, uint32_t version = 4);
// The fields every layout's record starts with: joint, the unused float, size, phase, rate, style
// and colour.
void AppendNavLightHead(std::vector<uint8_t>& out, const NavLight& light);

// Engine trail shapes (ETSH): a nozzle's joint name, a second name, then the cross-section points.
// `countField` is written instead of the number of points when set.
RawChunk EngineTrailShapeChunk(const std::string& nozzle, const std::vector<vector3>& points,
                               std::optional<int32_t> countField = std::nullopt);
// Engine burns (BURN): a name, the attachment joint, the points per path and the path count (each
// replaced by its field when set), then the paths one after the other.
RawChunk EngineBurnChunk(const std::string& name, const std::string& joint, const std::vector<std::vector<vector3>>& paths,
                         std::optional<int32_t> perPathField = std::nullopt,
                         std::optional<int32_t> pathCountField = std::nullopt);
// Engine glows (GLOW form): INFO (a name, the joint, the level of detail), then BMSH (a basic mesh
// of the groups behind an unused word).
RawChunk EngineGlowForm(const std::string& name, const std::string& joint, int32_t lod,
                        const std::vector<TriangleGroup>& groups);
// An engine glow's mesh on a nozzle pointing along +z: a disc over the mouth (radii x and y) and a
// cone from its rim to a point `length` behind it, texture coordinate v 0 where the glow is full
// (the disc's middle, the mouth's rim) and 1 where it has faded (the disc's rim, the cone's point);
// u runs once round the mouth.
TriangleGroup EngineGlowCone(float radiusX, float radiusY, float length, int segments = 16);
// The engines of ShipModel's pods: per side a nozzle joint "EngineNozzle1" / "EngineNozzle2" at the
// pod's back, a round cross-section, a burn of two paths streaming back and a glow (a disc and
// cone of the nozzle's size, EngineGlowCone) at both of the hull's levels of detail.
void AddEngines(Model& model, float length);

// The chunks one at a time, for files laid out by hand.
void WriteVERS(ChunkWriter& w, int32_t version);
void WriteSTAT(ChunkWriter& w, const Surface& surface);
void WriteLMIP(ChunkWriter& w, const MeshTexture& texture);
void WriteLITE(ChunkWriter& w, const std::vector<MeshLight>& lights);
void WriteMULT(ChunkWriter& w, const SubMesh& mesh);
// One level of a sub-mesh: its index, then its triangle groups.
void WriteBMSH(ChunkWriter& w, const std::vector<TriangleGroup>& groups, uint32_t version, int32_t level);
void WriteHIER(ChunkWriter& w, const std::vector<Joint>& joints, std::optional<int32_t> countField = std::nullopt);
void WriteKDOP(ChunkWriter& w, uint32_t value, const Box& box);
void WriteCOLD(ChunkWriter& w, const CollisionData& data);
void WriteTRIS(ChunkWriter& w, const TriangleMesh& mesh);
void WriteSCAR(ChunkWriter& w, const ScarMesh& scar);
void WriteRaw(ChunkWriter& w, const RawChunk& chunk);

// The whole file: VERS, POOL (with pools), QVMD (LMIP, LITE, STAT, MULT), DTRM.
std::vector<uint8_t> WriteModel(const Model& model);
bool WriteModelFile(const Model& model, const std::string& path, std::string* error);

// The joints of `count` latch points (at most 20) "Latch0", "Latch1", ... on the faces of a box of
// those half extents (+y, -y, +x, -x, +z, -z, then round again at other places of the faces), each the
// box's bounding radius off its face (outside the room ships flying round it keep), with its "Heading" and "Left" joints so that
// a ship latched there stands with its up out of the face. Children of `parent`, positions in the
// model's space (the parent at the origin).
std::vector<Joint> LatchJoints(const vector3& halfExtents, int32_t count, const std::string& parent = "Root");

// A box model: a cube sub-mesh on the joint "Root" with the half extents, its KDOP box, the
// collision box and cube mesh of the root, and (optionally) a battle-scar mesh of the cube.
Model BoxModel(const vector3& halfExtents, bool pools, bool scar);
// The same box as a rock of the level data: its faces apart, each with its normal and texture
// coordinates, on the surface "ship" (material "rock") with the texture "RockSkin" (grey-brown
// stone, 8888, mip levels down to 1 x 1) as its "diffuse" parameter, so that the key light and
// the skin show on it; bounds, collision and scar as BoxModel's.
Model RockModel(const vector3& halfExtents, bool pools, bool scar);
// A cloud billboard: one square of half size `half` in the xy plane about the joint "Root",
// texture coordinates 0 to 1 across it, on the surface "cloud" (the clouds' billboard surface).
Model CloudModel(float half);
// A battle-scar mesh of a box of half extents `half` about its joint's origin: twelve triangles
// wound outwards, one normal a face, all in one grid cell.
ScarMesh BoxScarMesh(const std::string& name, const std::string& parent, const vector3& half);

// A textured, lit ship of several joints: a hull on "Root" with two levels of detail (the second
// coarser), two engine pods on the joints "EngineL" and "EngineR" under the root, a turret on
// "Turret"; the surface "hull" (alias `surface`) with a team colour parameter "teamColour" and
// the texture parameter "diffuse" (STAT 1001), the texture "ShipSkin" of `format` ("8888" or
// "DXT1") with its mip levels down to 1 x 1, and a directional and a point light. With `scar`: the
// hull's box as a battle-scar mesh on the root; with `gun`: the joint "Gun_Position" at the turret's
// muzzle, where a ship's weapon named for the joint "Gun" fires from; with `navLights`: red and
// green blinking lights at the hull's sides and a strobe on the bridge that lights the hull (styles
// "slowblink" and "strobe").
// The half extents of the bounding and collision box of a ship model of that length (ShipModel).
vector3 ShipHalfExtents(float length);
Model ShipModel(float length, const std::string& surface, const std::string& format, bool pools, bool pack, bool radar = false,
                bool scar = false, bool gun = false, bool navLights = false);
// The pixel bytes of a `width` x `height` level of the ship's skin in `format` (block formats
// encode flat colours per 4 x 4 block).
std::vector<uint8_t> SkinPixels(const std::string& format, uint32_t width, uint32_t height);

// A square spot texture of `size` x `size` pixels as an uncompressed 32-bit TGA file (rows bottom
// first): white with an alpha that falls from the centre, "glow" as a soft disc, "ring" as a thin
// circle at 0.7 of the radius; the battle scars' "burn" (a dark scorch with a ragged rim) and its
// maps "burn_glow" (orange embers), "burn_spec" (black) and "burn_norm" (flat), and a trail's
// "dashmask" (opaque, fading to the ends along v), and a "sheet" (opaque, fading out over the
// outer quarter towards its square edges), and a player's "badge" (an opaque disc of grey rings
// round a white star). Empty for another kind or a size below 2.
std::vector<uint8_t> SpotTarga(const std::string& kind, uint32_t size);

// The chunk tree of a file, one chunk a line, indented by depth; damaged framing is named, and
// *whole (when given) says whether the file is chunks and nothing but whole chunks.
std::string DumpChunkTree(const std::vector<uint8_t>& file, bool* whole = nullptr);

}  // namespace PMXWrite
