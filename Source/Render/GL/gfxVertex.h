// Vertex layouts of the rendering core and the arithmetic behind its vertex arrays: the twelve
// attribute locations, raw vertices (the attributes whose bits are set, tightly packed), fat
// vertices (one 104-byte record with every part, flags saying which are valid), the 40-byte
// vertices of the 2D batches, primitive kinds, and where a streaming array writes next.
//
// Attribute locations are fixed (every program declares them with layout(location = N)):
//   0 pos (4 floats)   1 norm (4)   2 tan (3)    3 binorm (3)   4 rgba (4)   5 unnamed (4)
//   6 uv0 (2)          7 uv1 (2)    8 uv2 (2)    9 uv3 (2)     10 misc0 (4) 11 misc1 (4)
// The raw bit of location N is 1 << N.
//
// Device-free: nothing here includes GL.
#pragma once

#include <cstdint>

constexpr int kAttrLocations = 12;

enum : int32_t {
    ATTR_Pos = 0x1,
    ATTR_Norm = 0x2,
    ATTR_Tan = 0x4,
    ATTR_Binorm = 0x8,
    ATTR_Rgba = 0x10,
    ATTR_Spare5 = 0x20,
    ATTR_Uv0 = 0x40,
    ATTR_Uv1 = 0x80,
    ATTR_Uv2 = 0x100,
    ATTR_Uv3 = 0x200,
    ATTR_Misc0 = 0x400,
    ATTR_Misc1 = 0x800,
};

// The floats of each location.
extern const int kAttrFloats[kAttrLocations];

// Which parts of a FatVertex are valid.
enum : int32_t {
    FAT_Pos3 = 0x1,
    FAT_Norm = 0x2,
    FAT_Rgba = 0x4,
    FAT_Uv0 = 0x8,
    FAT_Uv1 = 0x10,
    FAT_Uv2 = 0x20,
    FAT_Uv3 = 0x40,
    FAT_Pos4 = 0x800,
    FAT_Pos2 = 0x1000,
    FAT_Tan = 0x2000,
    FAT_Binorm = 0x4000,
};

struct FatVertex {
    float pos[4];
    float norm[4];
    float rgba[4];
    float uv[4][2];
    float tan[3];
    float binorm[3];
};
static_assert(sizeof(FatVertex) == 104);

// The raw layout of the bits 0x51: position, colour, texture coordinate.
struct batchVertex {
    float pos[4];
    float rgba[4];
    float uv[2];
};
static_assert(sizeof(batchVertex) == 40);
constexpr int kBatchRawBits = ATTR_Pos | ATTR_Rgba | ATTR_Uv0;

enum PrimitiveType : int32_t {
    PRIM_Points = 512,
    PRIM_Lines,
    PRIM_Triangles,
    PRIM_LineLoop,
    PRIM_LineStrip,
    PRIM_TriangleFan,
    PRIM_TriangleStrip,
    // Kept for callers of old; the core profile has none of them: they draw nothing.
    PRIM_Quads,
    PRIM_QuadStrip,
    PRIM_Polygon,
};

// The GL mode of a primitive kind (GL_POINTS to GL_TRIANGLE_FAN), -1 for the kinds the core
// profile lacks (quads, quad strip, polygon) and for any other value.
int HELP_PrimitiveMode(PrimitiveType kind);
// Whether a kind is one the core profile lacks; the first time each such kind is asked for, a
// trace says so (true also for the later times).
bool HELP_PrimitiveAbsent(PrimitiveType kind);

// For raw bits: each location's float count (0 when its bit is clear) and byte offset; returns the
// stride in bytes.
int HELP_AttrMapFromRaw(int raw, int* counts, int* offsets);
// For fat flags: the packed layout (each fed location's own float count, at running offsets; the
// position always 4 floats), its stride, and where each part lies in a FatVertex (its float count
// there and byte offset). Returns the raw bits of the fed locations. 0x800 wins over 0x1, 0x1 over
// 0x1000.
int HELP_AttrMapFromFat(int fat, int* packedCounts, int* packedOffsets, int* packedStride, int* sourceCounts,
                        int* sourceOffsets);
// Packs fat vertices into the packed layout of their flags: out holds count x stride / 4 floats,
// every float a part does not give (the w of a three-float position) 0.
void HELP_PackFat(const FatVertex* vertices, int count, int fat, float* out);

// Where a vertex array writes count x stride bytes. A fresh array makes its storage on the first
// write: for streaming three times the write (at least the minimum), else exactly the write. A
// later write larger than the storage makes streaming storage of three times it; otherwise it goes
// behind the previous write when it ends below the capacity (unsynchronised), else at 0 over an
// invalidated buffer. A write behind the previous one starts at a whole vertex of its own stride
// (the array may have been laid out anew since), so that its first vertex is a vertex index.
struct vaoStream {
    int32_t capacity = 0;
    int32_t offset = 0;
    int32_t size = 0;
    bool fresh = true;
    int32_t minCapacity = 8192;
};

struct vaoWrite {
    // Bytes of new storage to make (0: keep the storage).
    int32_t allocate = 0;
    // The new storage is for streaming (else static, made with the data).
    bool streamingStorage = false;
    int32_t offset = 0;
    // The write goes to 0 over the whole buffer, orphaned.
    bool invalidate = false;
    // The write goes behind data the GPU may still read: no wait.
    bool unsynchronised = false;
};

vaoWrite HELP_PlanWrite(vaoStream& stream, int32_t bytes, bool streaming, int32_t stride = 1);
