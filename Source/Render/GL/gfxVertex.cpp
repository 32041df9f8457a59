/*
 * Turns attribute flags into vertex layouts, repacks fat vertices to fit them and chooses where in
 * a buffer the next write lands, as arithmetic without a device call. Both layout functions walk
 * the locations upwards with the same widths, so raw bits and fat flags that feed the same
 * locations give the same packed stride. The packer asks the fat layout function for its offsets,
 * which keeps data and layout in step for equal flags. The write planner keeps its memory in the
 * caller's vaoStream, so one stream must stay with one buffer.
 */
#include "Source/Render/GL/gfxVertex.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "src/Shared/Cross/Debug/Debug.h"

// Indexed by location; the stride of a packed vertex is four times the sum of the widths in use,
// 152 bytes with all twelve.
const int kAttrFloats[kAttrLocations] = {4, 4, 3, 3, 4, 4, 2, 2, 2, 2, 4, 4};

int HELP_PrimitiveMode(PrimitiveType kind)
{
    // GL_POINTS, GL_LINES, GL_TRIANGLES, GL_LINE_LOOP, GL_LINE_STRIP, GL_TRIANGLE_FAN,
    // GL_TRIANGLE_STRIP: the kinds' order is not GL's.
    static const int kModes[] = {0x0, 0x1, 0x4, 0x2, 0x3, 0x6, 0x5};
    // The table is indexed by distance from PRIM_Points, so a kind outside its seven entries must
    // be turned away first. PRIM_TriangleStrip is 518 and reads entry 6, mode 0x5.
    if (kind < PRIM_Points || kind > PRIM_TriangleStrip)
        return -1;
    return kModes[kind - PRIM_Points];
}

bool HELP_PrimitiveAbsent(PrimitiveType kind)
{
    if (kind < PRIM_Quads || kind > PRIM_Polygon)
        return false;
    // Static, so the trace appears once per kind for the whole run and not once per draw.
    static bool reported[3] = {false, false, false};
    bool& once = reported[kind - PRIM_Quads];
    if (!once) {
        once = true;
        static const char* const kNames[3] = {"quads", "quad strips", "polygons"};
        dbTracefAux("Render: %s (primitive %d) are not drawn: the core profile has none", kNames[kind - PRIM_Quads],
                    static_cast<int>(kind));
    }
    return true;
}

int HELP_AttrMapFromRaw(int raw, int* counts, int* offsets)
{
    int stride = 0;
    for (int location = 0; location < kAttrLocations; ++location) {
        const bool set = (raw & (1 << location)) != 0;
        // Taken before the stride grows, so a location whose bit is clear gets the offset of the
        // next set one, with count 0. Bits 0x51 put locations 0, 4 and 6 at 0, 16 and 32, stride
        // 40.
        offsets[location] = stride;
        counts[location] = set ? kAttrFloats[location] : 0;
        stride += 4 * counts[location];
    }
    return stride;
}

namespace {

// One part of a fat vertex: its flag, the location it feeds, its floats and offset in the record.
struct FatPart {
    int32_t flag;
    int location;
    int floats;
    int offset;
};

// Position is left out because its width depends on which flag is set; PositionFloats settles
// that. Locations 5, 10 and 11 have no part in the record, so fat flags never feed them.
constexpr FatPart kFatParts[] = {
    {FAT_Norm, 1, 4, offsetof(FatVertex, norm)},     {FAT_Tan, 2, 3, offsetof(FatVertex, tan)},
    {FAT_Binorm, 3, 3, offsetof(FatVertex, binorm)}, {FAT_Rgba, 4, 4, offsetof(FatVertex, rgba)},
    {FAT_Uv0, 6, 2, offsetof(FatVertex, uv[0])},     {FAT_Uv1, 7, 2, offsetof(FatVertex, uv[1])},
    {FAT_Uv2, 8, 2, offsetof(FatVertex, uv[2])},     {FAT_Uv3, 9, 2, offsetof(FatVertex, uv[3])},
};

// The floats of the position a fat vertex gives (0: none).
int PositionFloats(int fat)
{
    if (fat & FAT_Pos4)
        return 4;
    if (fat & FAT_Pos3)
        return 3;
    if (fat & FAT_Pos2)
        return 2;
    return 0;
}

}  // namespace

int HELP_AttrMapFromFat(int fat, int* packedCounts, int* packedOffsets, int* packedStride, int* sourceCounts,
                        int* sourceOffsets)
{
    int raw = 0;
    for (int location = 0; location < kAttrLocations; ++location)
        packedCounts[location] = packedOffsets[location] = sourceCounts[location] = sourceOffsets[location] = 0;
    int fed[kAttrLocations] = {};
    int fedOffset[kAttrLocations] = {};
    if (const int floats = PositionFloats(fat)) {
        fed[0] = floats;
        fedOffset[0] = offsetof(FatVertex, pos);
    }
    for (const FatPart& part : kFatParts)
        if (fat & part.flag) {
            fed[part.location] = part.floats;
            fedOffset[part.location] = part.offset;
        }
    int stride = 0;
    for (int location = 0; location < kAttrLocations; ++location) {
        packedOffsets[location] = stride;
        if (fed[location] == 0)
            continue;
        raw |= 1 << location;
        // The packed side takes the location's full width, the source side what the record really
        // gives. Flags 0x9 (three-float position and uv0) pack at 0 and 16 with stride 24, read 3
        // floats at 0 and 2 at 48, and return 0x41.
        packedCounts[location] = kAttrFloats[location];
        sourceCounts[location] = fed[location];
        sourceOffsets[location] = fedOffset[location];
        stride += 4 * kAttrFloats[location];
    }
    *packedStride = stride;
    return raw;
}

void HELP_PackFat(const FatVertex* vertices, int count, int fat, float* out)
{
    int packedCounts[kAttrLocations], packedOffsets[kAttrLocations], sourceCounts[kAttrLocations],
        sourceOffsets[kAttrLocations], stride = 0;
    HELP_AttrMapFromFat(fat, packedCounts, packedOffsets, &stride, sourceCounts, sourceOffsets);
    const int floats = stride / 4;
    // The copies below write just the floats a part supplies, so padding keeps the zero set here.
    std::fill(out, out + static_cast<size_t>(count) * static_cast<size_t>(floats), 0.0f);
    for (int v = 0; v < count; ++v) {
        const auto* record = reinterpret_cast<const unsigned char*>(vertices + v);
        float* packed = out + static_cast<size_t>(v) * static_cast<size_t>(floats);
        for (int location = 0; location < kAttrLocations; ++location)
            if (sourceCounts[location] > 0)
                std::memcpy(packed + packedOffsets[location] / 4, record + sourceOffsets[location],
                            4 * static_cast<size_t>(sourceCounts[location]));
    }
}

// Plans one write and records it in the stream as done, so the caller has to carry out each plan
// before asking for the next.
vaoWrite HELP_PlanWrite(vaoStream& stream, int32_t bytes, bool streaming, int32_t stride)
{
    if (stride < 1)
        stride = 1;
    vaoWrite write;
    if (stream.fresh) {
        // The tripling is done in 32 bits, so bytes must stay below a third of the int32 range;
        // vaoInst::Assign admits at most a quarter.
        write.allocate = streaming ? std::max(3 * bytes, stream.minCapacity) : bytes;
        write.streamingStorage = streaming;
        stream.capacity = write.allocate;
        stream.fresh = false;
        write.offset = 0;
    } else if (bytes > stream.capacity) {
        write.allocate = 3 * bytes;
        write.streamingStorage = true;
        stream.capacity = write.allocate;
        write.offset = 0;
    } else {
        // Rounded up to this write's stride: the draw starts at offset / stride.
        const int64_t end = static_cast<int64_t>(stream.offset) + stream.size;
        // With 160 bytes written at 0 and a new stride of 104, the end 160 rounds up to 208, which
        // is vertex 2 of the new layout.
        const int64_t next = (end + stride - 1) / stride * stride;
        if (next + bytes < stream.capacity) {
            write.offset = static_cast<int32_t>(next);
            write.unsynchronised = true;
        } else {
            // A static array rewritten at its first size comes here: its capacity equals that one
            // write, so nothing fits behind it.
            write.offset = 0;
            write.invalidate = true;
        }
    }
    stream.offset = write.offset;
    stream.size = bytes;
    return write;
}
