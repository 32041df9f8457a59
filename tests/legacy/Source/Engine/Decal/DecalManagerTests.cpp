// The legacy decals over the recording renderer table: the vertex pool's block order and
// exhaustion, decals placed in blocks and drawn with 32-bit offsets, copies, and the saved record
// against its bytes, restored in a fresh container and rebuilt from the reference mesh.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Decal/DecalManager.h"
#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/VertexArray.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace {

using Ids = std::vector<unsigned short>;
using Offsets = std::vector<int32_t>;

// A function-local static, since KeepLine is a plain handler with no context argument and needs
// somewhere to leave its text for the tests. The list lives for the whole program, so the fixture
// empties it before each test.
std::vector<std::string>& Lines()
{
    static std::vector<std::string> lines;
    return lines;
}

void KeepLine(const char** pieces, uint32_t count, uint32_t)
{
    // Only the first piece of a message is kept, so CountLines cannot find text that arrives in a
    // later piece. A message with no pieces or a null first piece is dropped.
    if (count > 0 && pieces[0] != nullptr)
        Lines().push_back(pieces[0]);
}

size_t CountLines(const std::string& text)
{
    size_t n = 0;
    // Counts lines, not occurrences: a line holding the text twice still adds one.
    for (const std::string& line : Lines())
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// Three corners a triangle with texture coordinates (k, c) and (c, k) for corner c of triangle k.
std::vector<FatVertex> Corners(size_t triangles)
{
    std::vector<FatVertex> vertices(triangles * 3);
    for (size_t i = 0; i < vertices.size(); ++i) {
        FatVertex& v = vertices[i];
        // The x position is the vertex's running number, which tells all corners apart. HullDecal
        // overwrites the position with the mesh's own.
        v.values[kFatPosition] = float(i);
        // Integer division gives the triangle, the remainder its corner: vertex 5 is corner 2 of
        // triangle 1 and gets (1, 2) and (2.5, 1.25). These values are exact in a float, so tests
        // may compare them bit for bit.
        v.values[kFatUV + 0] = float(i / 3);
        v.values[kFatUV + 1] = float(i % 3);
        v.values[kFatUV + 2] = float(i % 3) + 0.5f;
        v.values[kFatUV + 3] = float(i / 3) + 0.25f;
    }
    return vertices;
}

// The model tool's scarred fixture's reference mesh (the box of the two-joint model's bounds).
std::vector<uint8_t> HullForm()
{
    // The at() below throws if the model has no scar mesh, where an index would read past the end.
    const PMXLegacy::Model model = PMXLegacy::WithScarMesh(PMXLegacy::CollidingTwoJointModel(), 2);
    PMXWrite::ChunkWriter w;
    PMXLegacy::WriteBSRM(w, model.scarMeshes.at(0));
    return w.finish();
}

void AppendU32(std::vector<uint8_t>& out, uint32_t value)
{
    // Least significant byte first whatever the host's own order: 1000 (0x3E8) becomes E8 03 00
    // 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void AppendF32(std::vector<uint8_t>& out, float value)
{
    uint32_t bits = 0;
    // Copies the float's bits, as reading it through an integer pointer would break the aliasing
    // rules. 0.25 is 0x3E800000 and goes out as 00 00 80 3E.
    std::memcpy(&bits, &value, 4);
    AppendU32(out, bits);
}

// Each test gets a recording renderer table, a decal mesh registry and an empty list of output
// lines. TearDown undoes them in an order that matters: the hull goes before the registry it is
// entered in, and the table pointer is cleared before the table itself dies with the fixture.
class LegacyDecals : public ::testing::Test {
protected:
    void SetUp() override
    {
        RglKit::ResetAnswers();
        m_table = RglKit::MakeTable();
        Core::setTable(&m_table);
        // The answer is kept because TearDown shuts the registry down only if this call reported
        // starting it.
        m_ownsRegistry = DecalRefMeshRegistry::Startup();
        // The trace flag belongs to the class and outlives a pool. Without the reset, a test that
        // ran a pool dry earlier would leave the exhaustion test without its one line.
        VertexPool::resetExhaustionTrace();
        Lines().clear();
        dbOutputHandlerAdd(KeepLine);
    }
    void TearDown() override
    {
        dbOutputHandlerRmv(KeepLine);
        // Destroying the mesh takes it out of the registry, so the registry must still be there.
        m_hull.reset();
        if (m_ownsRegistry)
            DecalRefMeshRegistry::Shutdown();
        // Managers and pools are locals of the test bodies and are already gone here, so they were
        // destroyed while the table was still set.
        Core::setTable(nullptr);
    }

    // Loads the hull on the first call and returns the same mesh afterwards, because the registry
    // refuses a second mesh of one name. Null means the form did not parse. The fixture keeps
    // ownership, and decals made from the hull must be destroyed before it.
    const DecalRefMesh* Hull()
    {
        if (m_hull != nullptr)
            return m_hull.get();
        // Declared before the stream and the parser, so that it is destroyed after both.
        const std::vector<uint8_t> bytes = HullForm();
        RamStream stream;
        // Attach takes a mutable pointer, hence the cast; the stream is opened for reading only.
        stream.Attach(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, SM_Read);
        stream.SetStreamName("hull.pmx");
        IFF iff;
        iff.attach(&stream);
        auto mesh = std::make_unique<DecalRefMesh>();
        // The handler has no captures, so the mesh and the model name travel through its two void
        // pointers. The name becomes the front of the registry name SCARRED_Root_Hull_crc0, which
        // the record tests spell out.
        iff.addHandler(
            PMXWrite::Id("BSRM"), IFF_FORM,
            [](IFF* parser, IFFChunk* chunk, void* m, void* name) {
                return static_cast<DecalRefMesh*>(m)->load(parser, chunk, name, nullptr);
            },
            mesh.get(), const_cast<char*>("SCARRED"), 0);
        if (iff.parse() != 0)
            return nullptr;
        // Ownership moves only after a clean parse. A failed one destroys the mesh and leaves
        // m_hull null, so that the next call tries again.
        m_hull = std::move(mesh);
        return m_hull.get();
    }

    // A decal over the hull's listed triangles, its vertices read back from the mesh.
    DecalManager::Object* HullDecal(DecalManager& manager, const Ids& triangles, int textureIndex)
    {
        // Makes a decal the caller must give to DecalDestroy. The positions have to be the mesh's
        // own, because a decal's vertices are later rebuilt from the mesh by triangle number.
        const DecalRefMesh* hull = Hull();
        if (hull == nullptr)
            return nullptr;
        std::vector<FatVertex> vertices = Corners(triangles.size());
        for (size_t k = 0; k < triangles.size(); ++k) {
            for (size_t c = 0; c < 3; ++c) {
                // Corner c of triangle t is entry 3t + c of the index list: corner 2 of triangle
                // 11 is entry 35. A triangle number the hull lacks would read past the list.
                const vector3& p = hull->getVertices()[hull->getVertIndices()[3 * triangles[k] + c]];
                FatVertex& v = vertices[3 * k + c];
                v.values[kFatPosition + 0] = p.x;
                v.values[kFatPosition + 1] = p.y;
                v.values[kFatPosition + 2] = p.z;
            }
        }
        DecalManager::Object* decal = manager.DecalNew();
        decal->setTextureIndex(textureIndex);
        if (!decal->SetMesh(hull, vertices, {}, triangles)) {
            // Destroying the decal gives back whatever blocks it had already taken, so a null
            // result leaves nothing to clean up.
            manager.DecalDestroy(decal);
            return nullptr;
        }
        return decal;
    }

    // Core is given this table's address, so a test may still swap entries after SetUp, as the
    // batch test does.
    rndTable m_table{};
    bool m_ownsRegistry = false;
    std::unique_ptr<DecalRefMesh> m_hull;
};

// Block handles are vertex offsets, not block numbers, so with three vertices a block they step by
// 3.
TEST_F(LegacyDecals, ThePoolHandsOutBlocksInAscendingOrderAndFreedOnesLastFreedFirst)
{
    VertexPool pool;
    // Three vertices a block and four blocks, hence 12 vertices in the array.
    pool.Initialize(3, 4, DecalManager::kVertexFormat);
    ASSERT_NE(pool.getVertexArray(), nullptr);
    EXPECT_EQ(pool.getVertexArray()->count(), 12u);
    EXPECT_EQ(pool.getVertexArray()->mask(), 27u);
    EXPECT_EQ(pool.getVertexArray()->vbo().usage, VertexArrayVBO::kDynamicDraw);
    struct Step {
        const char* what;
        int free;  // a block to give back first (InvalidHandle: none)
        int expected;
    };
    // Block 3 is given back while 9 has not been handed out yet, and 3 still comes first: freed
    // blocks go ahead of untouched ones. The last row asks for a fifth block when all four are
    // out.
    const Step steps[] = {
        {"first", VertexPool::InvalidHandle, 0},
        {"second", VertexPool::InvalidHandle, 3},
        {"third", VertexPool::InvalidHandle, 6},
        {"the one just freed", 3, 3},
        {"fourth", VertexPool::InvalidHandle, 9},
        {"none left", VertexPool::InvalidHandle, VertexPool::InvalidHandle},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Runs on every row, so rows with InvalidHandle also show that giving it back frees
        // nothing; otherwise the last row would get a block.
        pool.DelBlock(step.free);
        EXPECT_EQ(pool.NewBlock(), step.expected);
    }
    pool.DelBlock(0);
    pool.DelBlock(9);
    pool.DelBlock(6);
    EXPECT_EQ(pool.getNumFreeBlocks(), 3);
    // A braced list is evaluated left to right, so the three calls run in the order written.
    // Blocks freed as 0, 9, 6 come out as 6, 9, 0.
    EXPECT_EQ((std::vector<int>{pool.NewBlock(), pool.NewBlock(), pool.NewBlock()}), (std::vector<int>{6, 9, 0}));
    // Set up again: every block is free and handed out from offset 0.
    pool.Initialize(3, 2, DecalManager::kVertexFormat);
    // All four old blocks were out when Initialize ran again. Their offsets mean nothing from then
    // on.
    EXPECT_EQ(pool.getNumFreeBlocks(), 2);
    EXPECT_EQ(pool.NewBlock(), 0);
}

TEST_F(LegacyDecals, APoolSetUpBeforeTheRendererUploadsOnceTheRendererIsThere)
{
    // Must come before Initialize, which would otherwise find a renderer.
    Core::setTable(nullptr);
    VertexPool pool;
    pool.Initialize(3, 2, DecalManager::kVertexFormat);
    EXPECT_FALSE(pool.uploaded());
    EXPECT_NE(pool.getVertexArray()->vertices(), nullptr) << "the client copy waits";
    const std::vector<FatVertex> corners = Corners(1);
    // With no table the write can only go to the client copy, so the pool stays not uploaded.
    pool.WriteBlock(pool.NewBlock(), corners.data());
    EXPECT_FALSE(pool.uploaded());
    Core::setTable(&m_table);
    // Drops earlier calls, so that the buffer creation counted below is the one the next write
    // causes.
    RglKit::Calls().clear();
    pool.WriteBlock(pool.NewBlock(), corners.data());
    EXPECT_TRUE(pool.uploaded());
    EXPECT_EQ(pool.getVertexArray()->vertices(), nullptr) << "uploaded, the client copy goes";
    const auto made = RglKit::CallsOf("createVertexBuffer");
    ASSERT_EQ(made.size(), 1u);
    // The array's format mask, then the vertex count: two blocks of three.
    EXPECT_EQ(made[0], (std::vector<double>{27, 6}));
}

TEST_F(LegacyDecals, ADecalOfNTrianglesTakesNBlocksAndGivesThemBackLastFreedFirst)
{
    DecalManager manager;
    manager.Initialize(6);
    DecalManager::Object* a = manager.DecalNew();
    DecalManager::Object* b = manager.DecalNew();
    EXPECT_EQ(a->getTextureIndex(), -1);
    // A decal may have no reference mesh. Its triangle ids are then merely stored, and 4 and 7
    // need not exist anywhere.
    ASSERT_TRUE(a->SetMesh(nullptr, Corners(2), {}, Ids{4, 7}));
    ASSERT_TRUE(b->SetMesh(nullptr, Corners(3), {}, Ids{1, 2, 3}));
    // In a pool of six, a takes blocks 0 and 3 and b takes 6, 9 and 12, which leaves only 15 free.
    EXPECT_EQ(a->getVertexIndices(), (Offsets{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(b->getVertexIndices(), (Offsets{6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(a->GetNumTriangles(), 2);
    EXPECT_EQ(b->GetTriIndices(), (Ids{1, 2, 3}));
    EXPECT_EQ(manager.getPool().getNumFreeBlocks(), 1);
    // a's blocks 0 then 3 go back: 3 comes out first.
    manager.DecalDestroy(a);
    EXPECT_EQ(manager.getPool().getNumFreeBlocks(), 3);
    DecalManager::Object* c = manager.DecalNew();
    ASSERT_TRUE(c->SetMesh(nullptr, Corners(3), {}, Ids{0, 0, 0}));
    // The two freed blocks come out first, 3 and then 0, followed by the untouched 15. The
    // repeated id 0 takes a block each time.
    EXPECT_EQ(c->getVertexIndices(), (Offsets{3, 4, 5, 0, 1, 2, 15, 16, 17}));
    // Setting a mesh again gives the old blocks (6, 9, 12) back first: the last of them comes out.
    ASSERT_TRUE(b->SetMesh(nullptr, Corners(1), {}, Ids{9}));
    EXPECT_EQ(b->getVertexIndices(), (Offsets{12, 13, 14}));
    EXPECT_EQ(b->GetNumTriangles(), 1);
    manager.DecalDestroy(b);
    manager.DecalDestroy(c);
    // Back to six, so setting b's mesh a second time lost none of its old blocks.
    EXPECT_EQ(manager.getPool().getNumFreeBlocks(), 6);
}

TEST_F(LegacyDecals, AnExhaustedPoolFailsTheDecalAndIsTracedOnce)
{
    DecalManager manager;
    manager.Initialize(2);
    DecalManager::Object* a = manager.DecalNew();
    // Three triangles meet a pool of two blocks: the first two are placed and the third makes the
    // call fail.
    EXPECT_FALSE(a->SetMesh(nullptr, Corners(3), {}, Ids{5, 6, 7}));
    // The triangles placed stay, and the ids follow them.
    EXPECT_EQ(a->getVertexIndices(), (Offsets{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(a->GetTriIndices(), (Ids{5, 6}));
    EXPECT_EQ(manager.getPool().getNumFreeBlocks(), 0);
    DecalManager::Object* b = manager.DecalNew();
    EXPECT_FALSE(b->SetMesh(nullptr, Corners(1), {}, Ids{1}));
    EXPECT_TRUE(b->getVertexIndices().empty());
    // By now the pool has run dry twice, for a and for b, and the line is still there once.
    EXPECT_EQ(CountLines("VertexPool exhausted; numFreeBlocks = 0"), 1u);
    EXPECT_TRUE(VertexPool::exhaustionTraced());
    // Fewer vertices than the ids ask for place what they cover and fail.
    manager.DecalDestroy(a);
    // The pool has two free blocks again, so this failure comes from the vertices alone: two ids
    // need six and there are three.
    EXPECT_FALSE(b->SetMesh(nullptr, Corners(1), {}, Ids{1, 2}));
    EXPECT_EQ(b->GetTriIndices(), (Ids{1}));
    manager.DecalDestroy(b);
}

TEST_F(LegacyDecals, OffsetsBeyondSixteenBitsAreKeptWholeAndDrawnWithAPositiveCount)
{
    DecalManager manager;
    // 21850 blocks leave four after the loop, enough for the decal's two.
    manager.Initialize(21850);
    // 21846 blocks taken: the next block starts at vertex 65538.
    for (int i = 0; i < 21846; ++i)
        ASSERT_EQ(manager.getPool().NewBlock(), 3 * i);
    DecalManager::Object* decal = manager.DecalNew();
    ASSERT_TRUE(decal->SetMesh(nullptr, Corners(2), {}, Ids{0, 1}));
    // Cut to 16 bits, 65538 would become 2 and the decal would draw another block's vertices.
    EXPECT_EQ(decal->getVertexIndices(), (Offsets{65538, 65539, 65540, 65541, 65542, 65543}));
    RglKit::Calls().clear();
    decal->Render();
    const auto draws = RglKit::CallsOf("renderIndexedVertexArray");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].at(0), double(trianglePrim));
    // The count is in indices, three for each of the two triangles.
    EXPECT_EQ(draws[0].at(1), 6.0);
    manager.DecalDestroy(decal);
}

TEST_F(LegacyDecals, ABatchAppliesThePoolsArrayOnceAroundItsDraws)
{
    // The array's buffer takes the application (the recording table refuses it).
    static std::vector<std::string> order;
    // The list is static because the table's entries are plain function pointers, so the lambdas
    // cannot capture a local. Being static it outlives the test, and a repeated run in the same
    // process has to start empty.
    order.clear();
    m_table.applyVertexBufferWithMask = [](unsigned int, unsigned int mask, int, int) {
        order.push_back("apply " + std::to_string(mask));
        return true;
    };
    m_table.unapplyVertexBuffer = [](unsigned int) {
        order.push_back("unapply");
        return true;
    };
    m_table.renderIndexedVertexArray = [](PrimitiveType, int count, const int*) {
        order.push_back("draw " + std::to_string(count));
        return true;
    };
    DecalManager manager;
    manager.Initialize(4);
    DecalManager::Object* a = manager.DecalNew();
    DecalManager::Object* b = manager.DecalNew();
    // Never given a mesh, this decal shows that an empty one issues no draw between the two real
    // ones.
    DecalManager::Object* empty = manager.DecalNew();
    ASSERT_TRUE(a->SetMesh(nullptr, Corners(1), {}, Ids{0}));
    ASSERT_TRUE(b->SetMesh(nullptr, Corners(2), {}, Ids{0, 1}));
    // From here to RenderEnd the array stays applied. If each Render applied it again, the order
    // below would show more than one apply.
    EXPECT_TRUE(manager.RenderBegin(DecalManager::kVertexFormat));
    a->Render();
    empty->Render();
    b->Render();
    manager.RenderEnd();
    // One triangle draws 3 indices and two draw 6; the empty decal leaves no entry.
    EXPECT_EQ(order, (std::vector<std::string>{"apply 27", "draw 3", "draw 6", "unapply"}));
    EXPECT_FALSE(manager.getPool().getVertexArray()->applied());
    manager.DecalDestroy(a);
    manager.DecalDestroy(b);
    manager.DecalDestroy(empty);
}

TEST_F(LegacyDecals, CopyingADecalTakesItsTrianglesAndCopyingOntoItselfChangesNothing)
{
    DecalManager manager;
    manager.Initialize(8);
    DecalManager::Object* a = HullDecal(manager, Ids{3, 0, 11}, 2);
    ASSERT_NE(a, nullptr);
    // A copy rather than a reference, to compare with after the assignment.
    const Offsets offsets = a->getVertexIndices();
    // The reference names the same decal, so the next line is a self-assignment. Had that given
    // the blocks 0, 3, 6 back and taken three anew, they would come out as 6, 3, 0 and the offsets
    // would differ.
    DecalManager::Object& self = *a;
    *a = self;
    EXPECT_EQ(a->getVertexIndices(), offsets);
    EXPECT_EQ(a->GetTriIndices(), (Ids{3, 0, 11}));
    EXPECT_EQ(a->getTextureIndex(), 2);
    EXPECT_EQ(manager.getPool().getNumFreeBlocks(), 5);

    DecalManager::Object* b = manager.DecalNew();
    *b = *a;
    EXPECT_EQ(b->GetTriIndices(), a->GetTriIndices());
    EXPECT_EQ(b->getTextureIndex(), 2);
    EXPECT_EQ(b->getRefMesh(), a->getRefMesh());
    // The copy gets its own blocks 9, 12 and 15, since a still holds the first three.
    EXPECT_EQ(b->getVertexIndices(), (Offsets{9, 10, 11, 12, 13, 14, 15, 16, 17}));
    ASSERT_EQ(b->getTextureCoords().size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(b->getTextureCoords()[i].uv0[0], a->getTextureCoords()[i].uv0[0]);
        EXPECT_EQ(b->getTextureCoords()[i].uv1[1], a->getTextureCoords()[i].uv1[1]);
    }
    std::vector<FatVertex> va, vb;
    Ids ia, ib, ta, tb;
    a->GetMesh(va, ia, ta);
    b->GetMesh(vb, ib, tb);
    ASSERT_EQ(va.size(), 9u);
    EXPECT_EQ(ia, (Ids{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Compares whole vertices bit for bit, so the values these tests never set must agree as well.
    EXPECT_EQ(std::memcmp(va.data(), vb.data(), va.size() * sizeof(FatVertex)), 0);
    // The vertices come back from the mesh: the positions of triangle 3's corners, w and the
    // normal's fourth value 1.
    const DecalRefMesh* hull = Hull();
    // Triangle 3 is the first id in the decal's list, and its first corner is entry 3 * 3 = 9 of
    // the index list.
    const vector3& corner = hull->getVertices()[hull->getVertIndices()[9]];
    EXPECT_EQ(va[0].values[kFatPosition], corner.x);
    EXPECT_EQ(va[0].values[kFatPosition + 3], 1.0f);
    EXPECT_EQ(va[0].values[kFatNormal + 3], 1.0f);
    EXPECT_EQ(va[0].values[kFatColour], 0.0f);
    manager.DecalDestroy(a);
    manager.DecalDestroy(b);
    EXPECT_EQ(manager.getPool().getNumFreeBlocks(), 8);
}

TEST_F(LegacyDecals, TheRecordHoldsTheMeshNameIdsAndTextureCoordinatesAndRestoresInAFreshContainer)
{
    QvTest::TempDir dir;
    DecalManager manager;
    manager.Initialize(8);
    DecalManager::Object* original = HullDecal(manager, Ids{1, 0}, 3);
    ASSERT_NE(original, nullptr);

    SaveGameData out("", SM_Write, SST_Memory, SSWM_BinaryLines);
    out.beginSaving(SaveType_Full);
    // Taken after beginSaving, so that whatever it wrote stays out of the comparison.
    const uint32_t start = out.getStream()->getCursorPos();
    ASSERT_TRUE(original->Save(&out));
    const uint32_t end = out.getStream()->getCursorPos();
    std::vector<uint8_t> expected;
    for (const char c : std::string("decalObj:"))
        expected.push_back(uint8_t(c));
    AppendU32(expected, 1000);
    for (const char c : std::string("SCARRED_Root_Hull_crc0"))
        expected.push_back(uint8_t(c));
    // The name ends with a zero byte: 22 characters make 23 bytes.
    expected.push_back(0);
    // The texture index, followed by the triangle count.
    AppendU32(expected, 3);
    AppendU32(expected, 2);
    // Ids 1 and 0 as 16-bit values, low byte first.
    expected.insert(expected.end(), {1, 0, 0, 0});
    // The same formulas as in Corners, four floats for each of six corners. Positions are not in
    // the record; they come back from the reference mesh.
    for (int i = 0; i < 6; ++i) {
        AppendF32(expected, float(i / 3));
        AppendF32(expected, float(i % 3));
        AppendF32(expected, float(i % 3) + 0.5f);
        AppendF32(expected, float(i / 3) + 0.25f);
    }
    const uint8_t* bytes = out.getStream()->buffer();
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(bytes + start, bytes + end), expected);
    // Adds up to 144 bytes, the last two terms being two 2-byte ids and six 16-byte sets of
    // coordinates.
    EXPECT_EQ(end - start, 9u + 4 + 23 + 4 + 4 + 2 * 2 + 6 * 16);
    out.endSaving();
    const std::string path = dir / "decal.sav";
    ASSERT_TRUE(out.writeToDisk(path.c_str()));

    SaveGameData in(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
    ASSERT_TRUE(in.checkReadable());
    DecalManager::Object* restored = manager.DecalNew();
    // Restoring takes two steps. Restore only reads the record and keeps the mesh's name, touching
    // neither the registry nor the pool.
    ASSERT_TRUE(restored->Restore(&in));
    EXPECT_EQ(restored->getRestoreName(), "SCARRED_Root_Hull_crc0");
    EXPECT_EQ(restored->getTextureIndex(), 3);
    EXPECT_EQ(restored->GetTriIndices(), (Ids{1, 0}));
    EXPECT_EQ(restored->getRefMesh(), nullptr);
    EXPECT_TRUE(restored->getVertexIndices().empty());
    RglKit::Calls().clear();
    restored->Render();
    EXPECT_TRUE(RglKit::CallsOf("renderIndexedVertexArray").empty()) << "nothing to draw before its mesh";

    // The second step finds the mesh by the kept name, takes blocks for the triangles and drops
    // the name. It needs the mesh to be registered by now.
    ASSERT_TRUE(restored->RestoreMesh());
    EXPECT_TRUE(restored->getRestoreName().empty());
    EXPECT_EQ(restored->getRefMesh(), Hull());
    // Only the number of offsets is checked: the original still holds its blocks, so the restored
    // decal sits in others.
    EXPECT_EQ(restored->getVertexIndices().size(), 6u);
    std::vector<FatVertex> va, vb;
    Ids ia, ib, ta, tb;
    original->GetMesh(va, ia, ta);
    restored->GetMesh(vb, ib, tb);
    EXPECT_EQ(tb, ta);
    ASSERT_EQ(vb.size(), va.size());
    EXPECT_EQ(std::memcmp(va.data(), vb.data(), va.size() * sizeof(FatVertex)), 0);
    restored->Render();
    // Counts since the clear above, so it covers both Render calls, of which only the second had a
    // mesh.
    EXPECT_EQ(RglKit::CallsOf("renderIndexedVertexArray").size(), 1u);
    manager.DecalDestroy(original);
    manager.DecalDestroy(restored);
}

TEST_F(LegacyDecals, ADecalWhoseMeshIsGoneOrWhoseRecordIsDamagedIsNotRestored)
{
    QvTest::TempDir dir;
    DecalManager manager;
    manager.Initialize(8);
    struct Case {
        // More than a label: the text also selects the triangle id written further down, so
        // rewording it changes the case.
        const char* what;
        std::string name;
        uint32_t count;
        uint32_t written;  // triangles whose data follows
        bool restores;
        // What RestoreMesh should answer; not looked at when Restore itself fails.
        bool rebuilds;
    };
    const Case cases[] = {
        {"a mesh the registry has", "SCARRED_Root_Hull_crc0", 1, 1, true, true},
        {"a mesh no model brought", "GONE_Root_Hull_crc0", 1, 1, true, false},
        {"a triangle the mesh lacks", "SCARRED_Root_Hull_crc0", 1, 1, true, false},
        {"more triangles than the save holds", "SCARRED_Root_Hull_crc0", 100000, 1, false, false},
    };
    // Enters the hull in the registry first. Without it the first case would fail just as the
    // unknown mesh does.
    ASSERT_NE(Hull(), nullptr);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One file for each case, as the refusal is checked for naming the very path it read.
        const std::string path = dir / ("decal" + std::to_string(index++) + ".sav");
        {
            SaveGameData out("", SM_Write, SST_Memory, SSWM_BinaryLines);
            out.beginSaving(SaveType_Full);
            // Writes by hand the layout that Save produces, so that the count can disagree with
            // the data after it.
            SaveStream* stream = out.getStream();
            stream->writeToken("decalObj");
            stream->Write(uint32_t(1000));
            stream->Write(c.name.c_str());
            stream->Write(uint32_t(0));
            stream->Write(c.count);
            // The hull's triangles run from 0 to 11, so 12 is the first one it lacks and 4 is a
            // good one.
            const unsigned short id = std::strcmp(c.what, "a triangle the mesh lacks") == 0 ? 12 : 4;
            for (uint32_t i = 0; i < c.written; ++i)
                stream->writeEntry(&id, 2);
            const DecalManager::Object::TextureCoords coords{};
            for (uint32_t i = 0; i < 3 * c.written; ++i)
                stream->writeEntry(&coords, sizeof coords);
            out.endSaving();
            ASSERT_TRUE(out.writeToDisk(path.c_str()));
        }
        SaveGameData in(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        ASSERT_TRUE(in.checkReadable());
        DecalManager::Object* decal = manager.DecalNew();
        {
            // Limited to this block, so that reports are expected from Restore alone.
            const QvTest::FatalReportsExpected expected;
            EXPECT_EQ(decal->Restore(&in), c.restores);
        }
        if (!c.restores) {
            EXPECT_TRUE(in.stopped()) << "the count's report stops the read";
            EXPECT_NE(in.refusal().find(path), std::string::npos) << in.refusal();
            EXPECT_NE(in.refusal().find("a decal's triangles counts 100000"), std::string::npos) << in.refusal();
        } else {
            EXPECT_EQ(decal->RestoreMesh(), c.rebuilds);
            // A failed rebuild leaves no offsets at all, not a part of them.
            EXPECT_EQ(decal->getVertexIndices().size(), c.rebuilds ? 3u : 0u);
        }
        manager.DecalDestroy(decal);
        // Checked after every case: neither a failed restore nor a failed rebuild may keep a
        // block.
        EXPECT_EQ(manager.getPool().getNumFreeBlocks(), 8);
    }
    // A save without the record: false, for the caller to refuse.
    const std::string path = dir / "none.sav";
    {
        SaveGameData out("", SM_Write, SST_Memory, SSWM_BinaryLines);
        out.beginSaving(SaveType_Full);
        out.getStream()->writeToken("somethingElse");
        out.endSaving();
        ASSERT_TRUE(out.writeToDisk(path.c_str()));
    }
    SaveGameData in(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
    ASSERT_TRUE(in.checkReadable());
    DecalManager::Object* decal = manager.DecalNew();
    EXPECT_FALSE(decal->Restore(&in));
    // The failed read leaves the decal as empty as a new one.
    EXPECT_EQ(decal->GetNumTriangles(), 0);
    EXPECT_TRUE(decal->getRestoreName().empty());
    manager.DecalDestroy(decal);
}

}  // namespace
