// Geometry without a device: attribute maps of raw and fat vertices, packing, where a streaming
// array writes, primitive kinds, the static arrays' refusals and the 2D batches' bookkeeping.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxVertex.h"
#include "tests/Source/Render/GL/RenderScriptKit.h"

namespace {

using RenderKit::ScriptFixture;

// One attribute mask and the layout expected from it. Bit n of raw stands for location n, and
// stride is the packed vertex size in bytes.
struct RawCase {
    int raw;
    int stride;
    // location, count, offset of the locations to check
    std::vector<std::array<int, 3>> locations;
};

TEST(AttributeMaps, RawBitsGiveTightlyPackedLocations)
{
    // 0x51 sets bits 0, 4 and 6, so 4 + 4 + 2 floats make 40 bytes. A location whose bit is clear
    // has count 0 and the offset reached so far: location 1 reports 16, where location 0 ended,
    // and location 7 reports the full 40.
    const RawCase cases[] = {
        {0x51, 40, {{0, 4, 0}, {4, 4, 16}, {6, 2, 32}, {1, 0, 16}, {7, 0, 40}}},
        {0x1, 16, {{0, 4, 0}, {1, 0, 16}}},
        {0x4 | 0x8, 24, {{2, 3, 0}, {3, 3, 12}, {0, 0, 0}}},
        // Every location: 4+4+3+3+4+4+2+2+2+2+4+4 = 38 floats.
        {0xFFF, 152, {{5, 4, 72}, {6, 2, 88}, {9, 2, 112}, {10, 4, 120}, {11, 4, 136}}},
        {0x400 | 0x40, 24, {{6, 2, 0}, {10, 4, 8}}},
    };
    for (const RawCase& c : cases) {
        // Neither array is initialised, so the checks on absent locations also need the function
        // to write their entries.
        int counts[kAttrLocations], offsets[kAttrLocations];
        EXPECT_EQ(HELP_AttrMapFromRaw(c.raw, counts, offsets), c.stride) << std::hex << c.raw;
        for (const auto& [location, count, offset] : c.locations) {
            EXPECT_EQ(counts[location], count) << std::hex << c.raw << " location " << location;
            EXPECT_EQ(offsets[location], offset) << std::hex << c.raw << " location " << location;
        }
    }
}

FatVertex Fat(float base)
{
    // The record is treated as 26 consecutive floats, so a packed value names its source: with
    // base 100, a 118 can only have come from float 18, the start of uv3.
    FatVertex v{};
    float* f = reinterpret_cast<float*>(&v);
    for (int i = 0; i < 26; ++i)
        f[i] = base + static_cast<float>(i);
    return v;
}

TEST(AttributeMaps, FatFlagsPackWhatTheyName)
{
    // A set of fat flags with the raw mask, byte stride and packed floats they must produce.
    struct Case {
        int fat;
        int raw;
        int stride;
        // The packed floats of a vertex whose record holds base, base + 1, ... (base 100).
        std::vector<float> packed;
    };
    // Record floats: pos 100..103, norm 104..107, rgba 108..111, uv0 112 113, uv1 114 115,
    // uv2 116 117, uv3 118 119, tan 120..122, binorm 123..125.
    const Case cases[] = {
        {FAT_Pos3 | FAT_Rgba, 0x11, 32, {100, 101, 102, 0, 108, 109, 110, 111}},
        {FAT_Pos4 | FAT_Pos3, 0x1, 16, {100, 101, 102, 103}},
        {FAT_Pos3 | FAT_Pos2, 0x1, 16, {100, 101, 102, 0}},
        {FAT_Pos2 | FAT_Uv0 | FAT_Uv1, 0xC1, 32, {100, 101, 0, 0, 112, 113, 114, 115}},
        {FAT_Tan | FAT_Binorm | FAT_Norm, 0xE, 40, {104, 105, 106, 107, 120, 121, 122, 123, 124, 125}},
        {FAT_Uv3, 0x200, 8, {118, 119}},
    };
    for (const Case& c : cases) {
        int counts[kAttrLocations], offsets[kAttrLocations], sourceCounts[kAttrLocations],
            sourceOffsets[kAttrLocations], stride = -1;
        EXPECT_EQ(HELP_AttrMapFromFat(c.fat, counts, offsets, &stride, sourceCounts, sourceOffsets), c.raw)
            << std::hex << c.fat;
        EXPECT_EQ(stride, c.stride) << std::hex << c.fat;
        const FatVertex vertices[2] = {Fat(100.0f), Fat(200.0f)};
        // The stride is in bytes, so dividing by 4 gives floats per vertex. The -1 fill exposes a
        // padding float that was skipped, since padding must be written as 0.
        std::vector<float> packed(2 * static_cast<size_t>(stride) / 4, -1.0f);
        HELP_PackFat(vertices, 2, c.fat, packed.data());
        const std::vector<float> first(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
        EXPECT_EQ(first, c.packed) << std::hex << c.fat;
        // The two records are 100 apart, so the second vertex must start 100 above the first, such
        // as 118 then 218 for uv3. This catches a wrong step between vertices. A leading zero
        // would be padding and stay zero.
        EXPECT_EQ(packed[packed.size() / 2], c.packed[0] == 0 ? 0.0f : c.packed[0] + 100.0f) << "the second vertex";
    }
    // Where the parts lie in the record: the dynamic fat arrays read them there.
    int counts[kAttrLocations], offsets[kAttrLocations], sourceCounts[kAttrLocations], sourceOffsets[kAttrLocations],
        stride = 0;
    // Source offsets are bytes into the whole record, not the packed vertex: rgba is float 8, so
    // 32; uv2 is float 16, so 64; binorm is float 23, so 92. The source count of Pos2 is 2,
    // although its packed location has four floats.
    HELP_AttrMapFromFat(FAT_Pos2 | FAT_Rgba | FAT_Uv2 | FAT_Binorm, counts, offsets, &stride, sourceCounts,
                        sourceOffsets);
    EXPECT_EQ(sourceCounts[0], 2);
    EXPECT_EQ(sourceOffsets[0], 0);
    EXPECT_EQ(sourceOffsets[4], 32);
    EXPECT_EQ(sourceOffsets[8], 64);
    EXPECT_EQ(sourceCounts[3], 3);
    EXPECT_EQ(sourceOffsets[3], 92);
}

TEST(Streaming, WritesGoBehindThePreviousUntilTheBufferIsFull)
{
    // One write and the plan expected for it. An allocate of 0 keeps the present storage;
    // otherwise it is the new size in bytes. A write at 0 into kept storage invalidates it, and
    // one behind earlier data goes unsynchronised, so the two flags are never set together.
    struct Write {
        int32_t bytes;
        bool streaming;
        int32_t allocate;
        int32_t offset;
        bool invalidate;
        bool unsynchronised;
        // The stride of the write's vertices (1: any byte).
        int32_t stride = 1;
    };
    struct Case {
        const char* what;
        std::vector<Write> writes;
    };
    // New streaming storage is three times the write, but at least 8192 bytes: 400 bytes would
    // give 1200 and get 8192, while 12001 gives 36003. In the last case the data ends at 8808,
    // which rounds up to 8840 for a stride of 40; 8840 + 4000 exceeds 12000, so the write returns
    // to 0.
    const Case cases[] = {
        // 100 vertices of 40 bytes, three times: 12000 bytes made, then 4000, then 8000 + 4000 is
        // not below 12000: back to 0 over an invalidated buffer.
        {"three writes of 4000",
         {{4000, true, 12000, 0, false, false}, {4000, true, 0, 4000, false, true}, {4000, true, 0, 0, true, false},
          {4000, true, 0, 4000, false, true}}},
        {"small writes get the minimum", {{400, true, 8192, 0, false, false}, {400, true, 0, 400, false, true}}},
        {"a larger write remakes the storage",
         {{4000, true, 12000, 0, false, false}, {12001, true, 36003, 0, false, false},
          {100, true, 0, 12001, false, true}}},
        {"static storage is exactly the first write",
         {{4000, false, 4000, 0, false, false}, {4000, false, 0, 0, true, false}, {4001, false, 12003, 0, false, false}}},
        // A ring's array laid out anew between draws: 100 vertices of 40 bytes end at 4000, which is
        // no whole vertex of 24 bytes; the next write starts at 4008 (vertex 167), not at 4000,
        // where a draw from vertex 4000 / 24 = 166 would begin 8 bytes early.
        {"a new stride starts at a whole vertex of it",
         {{4000, true, 12000, 0, false, false, 40}, {2400, true, 0, 4008, false, true, 24},
          {2400, true, 0, 6408, false, true, 24}, {4000, true, 0, 0, true, false, 40}}},
    };
    for (const Case& c : cases) {
        // The stream carries size and position from one write to the next, so a case's writes
        // depend on their order and each case starts with a fresh one.
        vaoStream stream;
        int n = 0;
        for (const Write& w : c.writes) {
            const vaoWrite plan = HELP_PlanWrite(stream, w.bytes, w.streaming, w.stride);
            EXPECT_EQ(plan.allocate, w.allocate) << c.what << " write " << n;
            if (plan.allocate > 0) {
                // Only the first allocation of a static array is static storage. Outgrowing it, as
                // the 4001-byte write does, remakes it as streaming storage with room for three
                // writes.
                EXPECT_EQ(plan.streamingStorage, w.streaming || n > 0) << c.what << " write " << n;
            }
            EXPECT_EQ(plan.offset, w.offset) << c.what << " write " << n;
            EXPECT_EQ(plan.invalidate, w.invalidate) << c.what << " write " << n;
            EXPECT_EQ(plan.unsynchronised, w.unsynchronised) << c.what << " write " << n;
            ++n;
        }
    }
}

TEST(Primitives, KindsTheCoreProfileLacksHaveNoMode)
{
    // GL_POINTS 0, GL_LINES 1, GL_LINE_LOOP 2, GL_LINE_STRIP 3, GL_TRIANGLES 4, GL_TRIANGLE_STRIP 5,
    // GL_TRIANGLE_FAN 6.
    const int modes[] = {0, 1, 4, 2, 3, 5, 6};
    // Paired by index with the modes above, so both lists must change together.
    const PrimitiveType kinds[] = {PRIM_Points,    PRIM_Lines,         PRIM_Triangles,    PRIM_LineLoop,
                                   PRIM_LineStrip, PRIM_TriangleStrip, PRIM_TriangleFan};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(HELP_PrimitiveMode(kinds[i]), modes[i]) << kinds[i];
        EXPECT_FALSE(HELP_PrimitiveAbsent(kinds[i]));
    }
    // Failure is -1 because 0 is a valid mode, GL_POINTS.
    for (const int other : {511, 519, 520, 521, 522, -1})
        EXPECT_EQ(HELP_PrimitiveMode(static_cast<PrimitiveType>(other)), -1) << other;
    for (const PrimitiveType absent : {PRIM_Quads, PRIM_QuadStrip, PRIM_Polygon})
        EXPECT_TRUE(HELP_PrimitiveAbsent(absent));
}

TEST_F(ScriptFixture, StaticArraysRefuseWhatTheyCannotHold)
{
    const float vertices[3 * 4] = {};
    const unsigned short indices[3] = {0, 1, 2};
    FatVertex fat[3] = {};
    struct Case {
        const char* what;
        dynHandle handle;
        bool valid;
    };
    // All the arrays are created while this table is built, before the first check. Raw data needs
    // indices and fat data does not, but a non-zero index count without indices is refused for
    // both. Null vertices are accepted only with a negative count, which asks for an empty array.
    const Case cases[] = {
        {"raw with indices", GFX_vaoHandleFromRaw(vertices, 3, indices, 3, ATTR_Pos), true},
        {"raw without indices", GFX_vaoHandleFromRaw(vertices, 3, nullptr, 0, ATTR_Pos), false},
        {"raw with an index count of 0", GFX_vaoHandleFromRaw(vertices, 3, indices, 0, ATTR_Pos), false},
        {"raw without vertices", GFX_vaoHandleFromRaw(nullptr, 3, indices, 3, ATTR_Pos), false},
        {"raw with no vertex", GFX_vaoHandleFromRaw(vertices, 0, indices, 3, ATTR_Pos), false},
        {"raw to fill later", GFX_vaoHandleFromRaw(nullptr, -1, nullptr, 0, ATTR_Pos), true},
        {"raw without bits", GFX_vaoHandleFromRaw(vertices, 3, indices, 3, 0), false},
        {"fat", GFX_vaoHandleFromFat(fat, 3, nullptr, 0, FAT_Pos3), true},
        {"fat with indices", GFX_vaoHandleFromFat(fat, 3, indices, 3, FAT_Pos3), true},
        {"fat missing its indices", GFX_vaoHandleFromFat(fat, 3, nullptr, 3, FAT_Pos3), false},
        {"fat without flags", GFX_vaoHandleFromFat(fat, 3, nullptr, 0, 0), false},
        {"fat without vertices", GFX_vaoHandleFromFat(nullptr, 3, nullptr, 0, FAT_Pos3), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.handle.isValid(), c.valid) << c.what;
        // Destroying resets the handle through the pointer, so it works on a copy of the const
        // entry. Refused handles pass through here too.
        dynHandle handle = c.handle;
        GFX_vaoHandleDestroy(&handle);
        EXPECT_FALSE(handle.isValid());
    }
    // The array to fill later is empty.
    dynHandle later = GFX_vaoHandleFromRaw(nullptr, -5, nullptr, 0, ATTR_Pos | ATTR_Rgba);
    ASSERT_NE(gG3WS.GetVAO(later), nullptr);
    EXPECT_EQ(gG3WS.GetVAO(later)->vertexCount, 0);
    // Position and colour take four floats each, 8 x 4 = 32 bytes; the layout is fixed even before
    // there is data.
    EXPECT_EQ(gG3WS.GetVAO(later)->stride, 32);
    GFX_vaoHandleDestroy(&later);
    // Counts leftovers of the whole test: a refused creation must not have left an array
    // registered either.
    EXPECT_EQ(gG3WS.vertexArrays.Count(), 0u);
}

// ---- Batches ------------------------------------------------------------------------------------

class Batches : public ScriptFixture {
protected:
    void TearDown() override
    {
        // Batches are addressed by type alone, not held by the fixture, so each one is ended here,
        // before the base class tears down its own set-up.
        for (int type = 0; type < BATCH_Count; ++type)
            GFX_batchGeoEnd(static_cast<batchType>(type));
        ScriptFixture::TearDown();
    }
    // Reserves and claims `vertices` vertices and as many indices (0, 1, 2, ...).
    static void Add(batchType type, int vertices)
    {
        unsigned short* indices = nullptr;
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE(GFX_batchGeoReserve(type, vertices, vertices, &indices), nullptr);
        // The point batch hands back no index space.
        if (indices != nullptr)
            for (int i = 0; i < vertices; ++i)
                indices[i] = static_cast<unsigned short>(i);
        GFX_batchGeoClaim(type, vertices, vertices);
    }
};

TEST_F(Batches, AReservationThatDoesNotFitDrawsAndEmptiesTheBatchFirst)
{
    // No surface binds here: drawing draws nothing, and empties the batch all the same.
    GFX_batchGeoStart(BATCH_Lines, kInvalidHandle);
    Add(BATCH_Lines, 8190);
    EXPECT_EQ(HELP_batchVertices(BATCH_Lines), 8190);
    unsigned short* indices = nullptr;
    // 8190 + 10 vertices do not fit, so this call flushes before it hands out room. The count then
    // stays 0 until the claim, because reserving alone adds nothing.
    batchVertex* room = GFX_batchGeoReserve(BATCH_Lines, 10, 2, &indices);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(HELP_batchVertices(BATCH_Lines), 0) << "drawn and emptied";
    EXPECT_EQ(HELP_batchIndices(BATCH_Lines), 0);
    ASSERT_NE(indices, nullptr);
    GFX_batchGeoClaim(BATCH_Lines, 10, 2);
    EXPECT_EQ(HELP_batchVertices(BATCH_Lines), 10) << "still active";

    // Indices fill up too: 16384 of them.
    GFX_batchGeoStart(BATCH_Triangles, kInvalidHandle);
    unsigned short* first = nullptr;
    ASSERT_NE(GFX_batchGeoReserve(BATCH_Triangles, 4, 16380, &first), nullptr);
    GFX_batchGeoClaim(BATCH_Triangles, 4, 16380);
    // Only the indices overflow here: 16380 + 6 = 16386 is above 16384, while the vertices would
    // be just 8.
    ASSERT_NE(GFX_batchGeoReserve(BATCH_Triangles, 4, 6, &first), nullptr);
    EXPECT_EQ(HELP_batchVertices(BATCH_Triangles), 0);

    // Ending draws nothing here but empties and stops the batch.
    Add(BATCH_Triangles, 3);
    GFX_batchGeoEnd(BATCH_Triangles);
    EXPECT_EQ(HELP_batchVertices(BATCH_Triangles), 0);
    EXPECT_EQ(GFX_batchGeoReserve(BATCH_Triangles, 3, 3, &first), nullptr) << "inactive";
    // The pointer still held the earlier reservation, so null shows that a refused call clears it.
    EXPECT_EQ(first, nullptr);
}

TEST_F(Batches, ClaimedIndicesCountFromTheBatchsVertices)
{
    GFX_batchGeoStart(BATCH_Triangles2, kInvalidHandle);
    Add(BATCH_Triangles2, 3);
    unsigned short* indices = nullptr;
    GFX_batchGeoReserve(BATCH_Triangles2, 4, 6, &indices);
    ASSERT_NE(indices, nullptr);
    const unsigned short quad[6] = {0, 1, 2, 0, 2, 3};
    // Indices are written relative to the reservation's own first vertex. The claim then adds the
    // 3 vertices already in the batch, in place, turning 0 1 2 0 2 3 into 3 4 5 3 5 6, so they
    // must be written before claiming.
    std::memcpy(indices, quad, sizeof(quad));
    GFX_batchGeoClaim(BATCH_Triangles2, 4, 6);
    const unsigned short expected[6] = {3, 4, 5, 3, 5, 6};
    EXPECT_EQ(std::memcmp(indices, expected, sizeof(expected)), 0);
    EXPECT_EQ(HELP_batchVertices(BATCH_Triangles2), 7);
    EXPECT_EQ(HELP_batchIndices(BATCH_Triangles2), 9);
    // A claim beyond what fits counts what fits.
    GFX_batchGeoClaim(BATCH_Triangles2, 100000, 0);
    EXPECT_EQ(HELP_batchVertices(BATCH_Triangles2), kBatchVertices);
}

TEST_F(Batches, ThePointBatchHasNoIndices)
{
    GFX_batchGeoStart(BATCH_Points, kInvalidHandle);
    // Starts as an arbitrary non-null pointer, so the null check below proves that the call wrote
    // it.
    unsigned short* indices = reinterpret_cast<unsigned short*>(this);
    batchVertex* points = GFX_batchGeoReserve(BATCH_Points, 5, 5, &indices);
    EXPECT_NE(points, nullptr) << "the vertices are given";
    EXPECT_EQ(indices, nullptr) << "no index space";
    GFX_batchGeoClaim(BATCH_Points, 5, 5);
    EXPECT_EQ(HELP_batchVertices(BATCH_Points), 5);
    EXPECT_EQ(HELP_batchIndices(BATCH_Points), 0);
    // A request larger than any batch is refused, not cut.
    EXPECT_EQ(GFX_batchGeoReserve(BATCH_Points, kBatchVertices + 1, 0, nullptr), nullptr);
    // The refusal comes before any flush, so the five claimed points are still there.
    EXPECT_EQ(HELP_batchVertices(BATCH_Points), 5);
    EXPECT_EQ(GFX_batchGeoReserve(static_cast<batchType>(7), 1, 0, nullptr), nullptr);
}

}  // namespace
