// The legacy battle-scar reference meshes read from forms the model tool writes: their grid's
// cell ranges and triangle lists, the sphere lookups with and without a grid, the registry, and
// the damaged forms they refuse.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace {

using Grid = AABBGrid<unsigned short>;
using List = std::vector<unsigned short>;

// Static because the output handler is a plain function that gets no context; SetUp and single
// cases empty it.
std::vector<std::string>& Reports()
{
    static std::vector<std::string> lines;
    return lines;
}

void KeepReport(const char** pieces, uint32_t count, uint32_t)
{
    // Later pieces of a message are ignored, so Reported sees only what stands in the first.
    if (count > 0 && pieces[0] != nullptr)
        Reports().push_back(pieces[0]);
}

// The part must lie within one kept line, but different parts may come from different lines.
bool Reported(const std::string& part)
{
    for (const std::string& line : Reports())
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// Reads the form into the caller's mesh and returns the parser's result, 0 when it was accepted.
int LoadForm(const std::vector<uint8_t>& bytes, DecalRefMesh& mesh, const char* model)
{
    RamStream stream;
    stream.Attach(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    // The refusal tests look for this name in the reports.
    stream.SetStreamName("scarred.pmx");
    IFF iff;
    iff.attach(&stream);
    iff.addHandler(
        PMXWrite::Id("BSRM"), IFF_FORM,
        [](IFF* parser, IFFChunk* chunk, void* m, void* name) {
            // Without captures, the handler gets the mesh and the model name through the void
            // pointers registered below.
            return static_cast<DecalRefMesh*>(m)->load(parser, chunk, name, nullptr);
        },
        &mesh, const_cast<char*>(model), 0);
    return iff.parse();
}

std::vector<uint8_t> FormBytes(const PMXLegacy::ScarMesh& scar)
{
    PMXWrite::ChunkWriter w;
    PMXLegacy::WriteBSRM(w, scar);
    return w.finish();
}

// A strip of four unit squares along x in the plane z = 0, from (0, 0) to (4, 1); square i is
// triangles 2i (its lower right half) and 2i + 1 (its upper left half).
PMXLegacy::ScarMesh Strip(uint32_t gridCells)
{
    // Vertices go in pairs: 2i at (i, 0) and 2i + 1 at (i, 1), ten in all.
    std::vector<vector3> positions;
    for (int i = 0; i <= 4; ++i) {
        positions.push_back(vector3(float(i), 0, 0));
        positions.push_back(vector3(float(i), 1, 0));
    }
    std::vector<uint16_t> indices;
    for (uint16_t i = 0; i < 4; ++i) {
        // Neighbouring squares share the pair between them. For square 1 these are 2, 3, 4 and 5,
        // giving triangle 2 as (2, 4, 5) and triangle 3 as (2, 5, 3).
        const uint16_t low = uint16_t(2 * i), high = uint16_t(2 * i + 1), nextLow = uint16_t(2 * i + 2),
                       nextHigh = uint16_t(2 * i + 3);
        indices.insert(indices.end(), {low, nextLow, nextHigh, low, nextHigh, high});
    }
    // The cell count is per side, so 4 makes 64 cells; 0 makes a mesh without a grid.
    return PMXLegacy::ScarMeshOf("Strip", "Root", positions, indices, gridCells);
}

// Keeps every mesh a test loads until TearDown, so plain pointers from Load stay good for the
// whole test. For the same reason, two meshes loaded in one test must differ in name.
class LegacyDecalRefMesh : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_ownsRegistry = DecalRefMeshRegistry::Startup();
        Reports().clear();
        dbOutputHandlerAdd(KeepReport);
    }
    void TearDown() override
    {
        // The meshes leave the registry as they are destroyed, so this has to come before its
        // shutdown.
        m_meshes.clear();
        dbOutputHandlerRmv(KeepReport);
        if (m_ownsRegistry)
            DecalRefMeshRegistry::Shutdown();
    }

    // Returns null if the form is refused, and the mesh is then destroyed at once. On success the
    // fixture owns it.
    const DecalRefMesh* Load(const PMXLegacy::ScarMesh& scar, const char* model = "STRIPSHIP")
    {
        auto mesh = std::make_unique<DecalRefMesh>();
        if (LoadForm(FormBytes(scar), *mesh, model) != 0)
            return nullptr;
        m_meshes.push_back(std::move(mesh));
        return m_meshes.back().get();
    }

    // The grid of the strip on four cells a side.
    const Grid* StripGrid()
    {
        const DecalRefMesh* mesh = Load(Strip(4));
        return mesh != nullptr ? mesh->getGrid() : nullptr;
    }

    bool m_ownsRegistry = false;
    // Held by pointer, so that a mesh keeps its address when the vector grows.
    std::vector<std::unique_ptr<DecalRefMesh>> m_meshes;
};

TEST_F(LegacyDecalRefMesh, TheFormGivesTheMeshItsNamesListsBoxAndFlattenedGrid)
{
    const DecalRefMesh* mesh = Load(Strip(4));
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->getModelName(), "STRIPSHIP");
    EXPECT_STREQ(mesh->getName(), "Strip");
    EXPECT_STREQ(mesh->getParentName(), "Root");
    EXPECT_EQ(mesh->getCRC(), 0);
    // Two vertices at each x from 0 to 4; eight triangles give the 24 indices.
    EXPECT_EQ(mesh->getVertices().size(), 10u);
    EXPECT_EQ(mesh->getVertIndices().size(), 24u);
    // One normal for each triangle, but one normal index for each corner.
    EXPECT_EQ(mesh->getNormals().size(), 8u);
    EXPECT_EQ(mesh->getNormIndices().size(), 24u);
    EXPECT_FLOAT_EQ(mesh->getBoxMax().x, 4.0f);
    const Grid* grid = mesh->getGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->optimized());
    EXPECT_EQ(grid->nx() * grid->ny() * grid->nz(), 64u);
    // Every triangle spans all four y cells of its x cell (z is flat: one layer).
    EXPECT_EQ(grid->flat().size(), 8u * 4u);
    // The highest triangle number, not the number of triangles.
    EXPECT_EQ(grid->largest(), 7u);
    // Cell 1 in x spans 1 to 2, which is square 1 with its triangles 2 and 3.
    EXPECT_EQ(grid->get(1, 2, 0), (List{2, 3}));
    EXPECT_TRUE(grid->get(1, 2, 1).empty());
    // Model, parent, mesh name and CRC joined together; this is the key Find takes.
    EXPECT_EQ(DecalRefMeshRegistry::GetRegistryName(mesh), "STRIPSHIP_Root_Strip_crc0");
    EXPECT_EQ(DecalRefMeshRegistry::Instance()->Find("STRIPSHIP_Root_Strip_crc0"), mesh);
}

TEST_F(LegacyDecalRefMesh, TheCellRangeClampsTheSpheresBoxIntoTheGridAndMissesOutsideIt)
{
    const Grid* grid = StripGrid();
    ASSERT_NE(grid, nullptr);
    struct Case {
        const char* what;
        vector3 point;
        float radius;
        int cells;
        // The first and last cell on each axis, both included.
        unsigned long x0, y0, z0, x1, y1, z1;
    };
    // For the second row the sphere covers x 1.9 to 2.1, cells 1 and 2, and y 0.4 to 0.6, which in
    // cells of 0.25 is again 1 and 2. With the single flat z layer that makes 2 * 2 * 1 = 4 cells.
    // For the same reason the whole grid counts 16 cells and not 64.
    const Case cases[] = {
        {"inside one cell", vector3(0.5f, 0.1f, 0), 0.05f, 1, 0, 0, 0, 0, 0, 0},
        {"over two x cells and two y cells", vector3(2, 0.5f, 0), 0.1f, 4, 1, 1, 0, 2, 2, 0},
        {"beyond the low x side: the first cells", vector3(-5, 0.5f, 0), 5.5f, 4, 0, 0, 0, 0, 3, 0},
        {"beyond the high x side: the last cells", vector3(10, 0.5f, 0), 6.5f, 4, 3, 0, 0, 3, 3, 0},
        {"round the whole grid", vector3(2, 0.5f, 0), 100.0f, 16, 0, 0, 0, 3, 3, 0},
        {"above the flat grid", vector3(2, 0.5f, 2.5f), 0.6f, 0, 0, 0, 0, 0, 0, 0},
        {"beside it in y", vector3(2, -3, 0), 1.0f, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A value no case expects, so that a bound left unwritten on a hit shows up.
        unsigned long x0 = 99, y0 = 99, z0 = 99, x1 = 99, y1 = 99, z1 = 99;
        EXPECT_EQ(grid->intersect(c.point, c.radius, x0, y0, z0, x1, y1, z1), c.cells);
        // On a miss only the count is checked; the bounds carry no meaning.
        if (c.cells == 0)
            continue;
        EXPECT_EQ((std::vector<unsigned long>{x0, y0, z0, x1, y1, z1}),
                  (std::vector<unsigned long>{c.x0, c.y0, c.z0, c.x1, c.y1, c.z1}));
    }
}

TEST_F(LegacyDecalRefMesh, TheGridListsEachTriangleOnceInFirstSeenOrderAndClearsItsMarks)
{
    const Grid* grid = StripGrid();
    ASSERT_NE(grid, nullptr);
    struct Case {
        const char* what;
        vector3 point;
        float radius;
        List triangles;
    };
    // The grid answers by cell and does not test the triangles themselves. The first sphere
    // touches only triangle 0, yet 1 is listed as well because it shares the cell.
    const Case cases[] = {
        {"one cell", vector3(0.5f, 0.1f, 0), 0.05f, {0, 1}},
        {"four cells, each triangle in two of them", vector3(2, 0.5f, 0), 0.1f, {2, 3, 4, 5}},
        {"the whole grid", vector3(2, 0.5f, 0), 100.0f, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"clamped to the last x cells", vector3(10, 0.5f, 0), 6.5f, {6, 7}},
        {"outside the box", vector3(2, 0.5f, 2.5f), 0.6f, {}},
    };
    // Twice over: a mark left set would hide its triangle the second time.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (round == 0 ? "" : ", again"));
            // Filled beforehand to show that the grid's own lookup appends, unlike the mesh's,
            // which replaces the list.
            List out = {42};
            // The result counts only what was added, without the 42.
            EXPECT_EQ(grid->intersect(c.point, c.radius, out), int(c.triangles.size()));
            List expected = {42};
            expected.insert(expected.end(), c.triangles.begin(), c.triangles.end());
            EXPECT_EQ(out, expected) << "appended after what the list held";
        }
    }
}

TEST_F(LegacyDecalRefMesh, ASphereFindsTheTrianglesItMeetsWithOrWithoutAGrid)
{
    const DecalRefMesh* gridded = Load(Strip(4));
    PMXLegacy::ScarMesh plain = Strip(0);
    // Both meshes are alive together and the registry refuses a second of one name.
    plain.name = "Plain";
    const DecalRefMesh* ungridded = Load(plain);
    ASSERT_NE(gridded, nullptr);
    ASSERT_NE(ungridded, nullptr);
    EXPECT_EQ(ungridded->getGrid(), nullptr);
    struct Case {
        const char* what;
        vector3 point;
        float radius;
        int result;
        List triangles;
    };
    const List untouched = {9, 9, 9};
    // In the first row the grid alone would offer 2, 3, 4 and 5. Only 2 and 5 have an edge along x
    // = 2, while 3 and 4 come no nearer than about 0.35, so the mesh drops them. In the fourth row
    // the strip ends at y = 1, and the gap of 0.3 is more than the radius.
    const Case cases[] = {
        {"beside the square's edge between two squares", vector3(2, 0.5f, 0), 0.1f, 2, {2, 5}},
        {"over the first square's diagonal", vector3(0.5f, 0.5f, 0), 0.05f, 2, {0, 1}},
        {"everything", vector3(2, 0.5f, 0), 10.0f, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"near the plane but off the strip", vector3(2, 1.3f, 0), 0.2f, 0, {}},
        // Far from the mesh's own sphere: nothing is looked at and the list stays.
        {"beyond the bounding sphere", vector3(100, 0, 0), 1.0f, 0, untouched},
    };
    // Same expectations for both, so the grid may speed up the search but not change its answer or
    // order.
    for (const DecalRefMesh* mesh : {gridded, ungridded}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (mesh == gridded ? " (grid)" : " (no grid)"));
            // Starts filled, so a list that was replaced can be told from one left alone.
            List out = untouched;
            EXPECT_EQ(mesh->intersect(c.point, c.radius, out), c.result);
            EXPECT_EQ(out, c.triangles);
        }
    }
}

TEST_F(LegacyDecalRefMesh, MissingTheGridBoxInsideTheBoundingSphereEmptiesTheList)
{
    const DecalRefMesh* mesh = Load(Strip(4));
    ASSERT_NE(mesh, nullptr);
    // 2.5 above the strip's centre: within the bounding sphere (radius about 2.06) plus 0.6, but
    // beyond the flat grid box.
    List out = {1, 2, 3};
    // The sphere reaches down only to z = 1.9. This miss differs from one at the bounding sphere,
    // which leaves the list as it was.
    EXPECT_EQ(mesh->intersect(vector3(2, 0.5f, 2.5f), 0.6f, out), 0);
    EXPECT_TRUE(out.empty());
}

TEST_F(LegacyDecalRefMesh, FewerThanThreeIndicesGiveNoTriangles)
{
    PMXLegacy::ScarMesh scar = Strip(0);
    // One index short of a triangle. The form still loads; the mesh simply has no triangles.
    scar.vertIndices = {0, 2};
    scar.normIndices.clear();
    scar.normals.clear();
    const DecalRefMesh* mesh = Load(scar);
    ASSERT_NE(mesh, nullptr);
    List out = {5};
    // The sphere is large enough to pass the bounding test, so the list is emptied although there
    // is nothing to look at.
    EXPECT_EQ(mesh->intersect(vector3(0, 0, 0), 10.0f, out), 0);
    EXPECT_TRUE(out.empty());
}

TEST_F(LegacyDecalRefMesh, ALargestTriangleNumberOnAWordBoundaryIsMarkedAndCleared)
{
    // 33 small triangles side by side: numbers 0 to 32, the last the first bit of a second word.
    for (const uint16_t count : {33, 65}) {
        SCOPED_TRACE(count);
        std::vector<vector3> positions;
        std::vector<uint16_t> indices;
        for (uint16_t t = 0; t < count; ++t) {
            positions.push_back(vector3(float(t), 0, 0));
            positions.push_back(vector3(float(t) + 0.5f, 0, 0));
            positions.push_back(vector3(float(t), 0.5f, 0));
            indices.insert(indices.end(), {uint16_t(3 * t), uint16_t(3 * t + 1), uint16_t(3 * t + 2)});
        }
        // The count goes into the name because the first mesh is still registered when the second
        // loads. A single cell holds all the triangles.
        PMXLegacy::ScarMesh scar = PMXLegacy::ScarMeshOf("Row" + std::to_string(count), "Root", positions, indices, 1);
        const DecalRefMesh* mesh = Load(scar);
        ASSERT_NE(mesh, nullptr);
        const Grid* grid = mesh->getGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->largest(), uint32_t(count - 1));
        // Asked of the class and not of this grid, so another grid may have made it larger; hence
        // at least the count, not exactly it.
        EXPECT_GE(Grid::visitedSize(), size_t(count));
        // Just inside the last triangle: for 33 it is x = 32.1, while the one before ends at 31.5.
        const vector3 last(float(count - 1) + 0.1f, 0.1f, 0);
        // The second round fails if the first left the last triangle's mark set.
        for (int round = 0; round < 2; ++round) {
            List out;
            EXPECT_EQ(mesh->intersect(last, 0.05f, out), 1);
            EXPECT_EQ(out, List{uint16_t(count - 1)});
        }
        List all;
        EXPECT_EQ(grid->intersect(vector3(0, 0, 0), 1000.0f, all), int(count));
        EXPECT_EQ(all.back(), uint16_t(count - 1));
    }
}

TEST_F(LegacyDecalRefMesh, ADestroyedMeshLeavesTheRegistryAndASecondOfOneNameIsRefused)
{
    const DecalRefMesh* first = Load(Strip(2));
    ASSERT_NE(first, nullptr);
    {
        const QvTest::FatalReportsExpected expected;
        // The refused mesh is destroyed inside Load, and that must not remove the first one's
        // entry, which the Find below confirms.
        EXPECT_EQ(Load(Strip(2)), nullptr);
    }
    EXPECT_TRUE(Reported("STRIPSHIP_Root_Strip_crc0"));
    EXPECT_EQ(DecalRefMeshRegistry::Instance()->Find("STRIPSHIP_Root_Strip_crc0"), first);
    // Destroys the only registered mesh, which takes its name out and leaves the registry empty.
    m_meshes.clear();
    EXPECT_EQ(DecalRefMeshRegistry::Instance()->Find("STRIPSHIP_Root_Strip_crc0"), nullptr);
    EXPECT_EQ(DecalRefMeshRegistry::Instance()->size(), 0u);
}

TEST_F(LegacyDecalRefMesh, DamagedFormsAreRefusedNamingTheFileAndTheModel)
{
    struct Case {
        const char* what;
        PMXLegacy::ScarMesh scar;
        // A part of the message that belongs to this damage alone, so that a refusal for another
        // reason fails the case.
        const char* report;
    };
    std::vector<Case> cases;
    const auto add = [&cases](const char* what, PMXLegacy::ScarMesh scar, const char* report) {
        cases.push_back({what, std::move(scar), report});
    };
    {
        PMXLegacy::ScarMesh scar = Strip(2);
        // The count field is set apart from the data: it claims 100000 while the strip has ten
        // vertices.
        scar.vertexCountField = 100000;
        add("a vertex count beyond the chunk", scar, "more vertices than its chunk holds");
    }
    {
        PMXLegacy::ScarMesh scar = Strip(2);
        // Ten vertices are numbered 0 to 9, so 10 is the smallest bad index.
        scar.vertIndices[4] = 10;
        add("a vertex index at the vertex count", scar, "vertex index at or above its vertex count");
    }
    {
        PMXLegacy::ScarMesh scar = Strip(2);
        // Likewise for the eight normals, 0 to 7.
        scar.normIndices[0] = 8;
        add("a normal index at the normal count", scar, "normal index at or above its normal count");
    }
    {
        PMXLegacy::ScarMesh scar = Strip(2);
        scar.cellCountField = 5000;
        add("a cell's count beyond the chunk", scar, "more triangles in a grid cell than its chunk holds");
    }
    {
        PMXLegacy::ScarMesh scar = Strip(2);
        // With two cells on each of the other sides the product is 2 * 2 * 2^30 = 2^32, which is 0
        // in 32 bits. A check on a wrapped product would take the grid for empty.
        scar.cells[2] = 1u << 30;
        add("cell counts beyond the chunk", scar, "more grid cells than its chunk holds");
    }
    {
        PMXLegacy::ScarMesh scar = Strip(2);
        // The triangles run from 0 to 7, so 8 is the first number beyond them.
        scar.cellItems[3].push_back(8);
        add("a grid triangle beyond the triangles", scar, "grid triangle number (8) beyond its 8 triangles");
    }
    {
        PMXLegacy::ScarMesh scar = Strip(1);
        // One entry more than a 16-bit number can count; the end of this test loads a grid of
        // 65535.
        scar.cellItems[0].assign(65536, 0);
        add("a flat grid of 65536 entries", scar, "grid of 65536 entries or more");
    }
    {
        PMXLegacy::ScarMesh scar = Strip(2);
        scar.gridFirst = true;
        add("the grid before the box", scar, "grid (SSUB) before its box (BBOX)");
    }
    {
        PMXLegacy::ScarMesh scar = Strip(2);
        scar.leftOut = {"DESC"};
        add("no description", scar, "without its description (DESC)");
    }
    {
        PMXLegacy::ScarMesh scar = Strip(2);
        // Half of the 24 the eight triangles' corners need.
        scar.normIndices.resize(12);
        add("fewer normal indices than corners", scar, "fewer normal indices than its triangles' corners");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases report the same file and model names, which would otherwise satisfy the
        // checks below.
        Reports().clear();
        DecalRefMesh mesh;
        {
            const QvTest::FatalReportsExpected expected;
            EXPECT_NE(LoadForm(FormBytes(c.scar), mesh, "STRIPSHIP"), 0);
        }
        EXPECT_TRUE(Reported(c.report)) << (Reports().empty() ? "" : Reports().back());
        EXPECT_TRUE(Reported("scarred.pmx"));
        EXPECT_TRUE(Reported("STRIPSHIP"));
        EXPECT_FALSE(mesh.isRegistered());
        // No other mesh is loaded up to here, so any entry would have been left by a refused form.
        EXPECT_EQ(DecalRefMeshRegistry::Instance()->size(), 0u);
    }
    // One entry short of the limit still loads.
    PMXLegacy::ScarMesh scar = Strip(1);
    // The cell lists triangle 0 65535 times, so repeats are accepted; only the total is limited.
    // The name is free because the refused forms never registered it.
    scar.cellItems[0].assign(65535, 0);
    const DecalRefMesh* mesh = Load(scar);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getGrid()->flat().size(), 65535u);
}

TEST_F(LegacyDecalRefMesh, AFormCutAnywhereIsRefusedOrReadWhole)
{
    const std::vector<uint8_t> whole = FormBytes(Strip(2));
    const QvTest::FatalReportsExpected expected;
    int read = 0;
    // Stops one byte short of the whole form, so every round loads a form that is cut.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        // The form's own size says what is left, so that the cut falls inside its chunks.
        if (length >= 8) {
            // The form's id and size take the first eight bytes and are not part of its size.
            // Shorter cuts have no complete size field to correct.
            const uint32_t size = uint32_t(length - 8);
            // Most significant byte first: a cut at 300 leaves 292 (0x124), written as 00 00 01
            // 24.
            for (int i = 0; i < 4; ++i)
                cut[4 + i] = uint8_t(size >> (24 - 8 * i));
        }
        // Destroyed at the end of each round, which frees the name for the next cut that reads.
        DecalRefMesh mesh;
        const int result = LoadForm(cut, mesh, "STRIPSHIP");
        EXPECT_EQ(DecalRefMeshRegistry::Instance()->size(), mesh.isRegistered() ? 1u : 0u);
        if (!mesh.isRegistered())
            continue;
        // Only a cut between whole chunks reads, and what it read holds together.
        EXPECT_EQ(result, 0);
        for (unsigned short index : mesh.getVertIndices()) {
            EXPECT_LT(index, mesh.getVertices().size());
        }
        if (mesh.getGrid() != nullptr && !mesh.getGrid()->flat().empty()) {
            // The grid's triangle numbers must fit the indices that were read. An empty grid has
            // no largest number to compare.
            EXPECT_LT(mesh.getGrid()->largest(), mesh.getVertIndices().size() / 3);
        }
        ++read;
    }
    // The cuts at the end of each of the five chunks before the grid, or up to seven bytes past
    // it (a part of a chunk header ends the form quietly).
    EXPECT_EQ(read, 5 * 8);
}

}  // namespace
