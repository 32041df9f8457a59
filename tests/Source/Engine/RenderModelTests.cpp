// Static joint hierarchies, the model cache and battle-scar reference meshes, against worked
// transforms and hand-built grids.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/StaticModelRegistry.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/Sim/SimKit.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

// A quarter turn in radians.
constexpr float kQuarter = 1.5707963f;

// Runs `handler` over the one chunk the bytes hold.
int ParseOne(const std::vector<uint8_t>& bytes, uint32_t id, IFFType type, IFFCallback handler, void* user1,
             void* user2 = nullptr)
{
    RamStream stream;
    // Attach wants a non-const pointer, hence the cast; the stream is opened for reading.
    stream.Attach(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    // Diagnostics quote this name: the detached joint test expects "Mesh file 'model.pmx'" in its
    // message.
    stream.SetStreamName("model.pmx");
    IFF iff;
    iff.attach(&stream);
    iff.addHandler(id, type, handler, user1, user2, 0);
    // A handler's nonzero result comes back from here, which is how Import and Load learn that a
    // chunk was refused.
    return iff.parse();
}

// Writes the joints as a HIER form and reads them back through the real parser. `count` replaces
// the count the writer would put in the header, so a test can try one that does not fit the
// joints.
std::unique_ptr<HierarchyStatic> Import(const std::vector<PMXWrite::Joint>& joints, std::optional<int32_t> count = {})
{
    PMXWrite::ChunkWriter w;
    PMXWrite::WriteHIER(w, joints, count);
    auto hierarchy = std::make_unique<HierarchyStatic>();
    const int result = ParseOne(w.finish(), PMXWrite::Id("HIER"), IFF_FORM,
                                [](IFF*, IFFChunk* chunk, void* h, void*) {
                                    // The lambda captures nothing, so that it converts to a plain
                                    // callback; the hierarchy arrives through the first user
                                    // pointer. Import's true becomes 0, the parser's value for
                                    // success.
                                    return static_cast<HierarchyStatic*>(h)->import(chunk) ? 0 : 1;
                                },
                                hierarchy.get());
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed import is
    // reported here and the hierarchy is returned anyway.
    EXPECT_EQ(result, 0);
    return hierarchy;
}

// Compares by distance, since the sines and cosines of float angles leave small errors.
bool Near(const vector3& a, const vector3& b) { return (a - b).length() < 1e-5f; }

TEST(HierarchyStaticTest, JointsAreFoundWithoutRegardToCaseAndPlacedFromTheRootDown)
{
    // Arm: turned a quarter about z by its rotation and a quarter about x by its axis rotation.
    // Worked: RotateX(-pi/2) = rows (1,0,0) (0,0,1) (0,-1,0); RotateZ(-pi/2) = rows (0,1,0) (-1,0,0)
    // (0,0,1); their product has rows (0,1,0) (0,0,1) (1,0,0).
    const auto hierarchy = Import({
        {"Root", "", vector3(0, 0, 0), vector3::zero, vector3::zero},
        {"Arm", "Root", vector3(0, 0, 5), vector3(0, 0, kQuarter), vector3(kQuarter, 0, 0)},
        {"Hand", "ARM", vector3(1, 0, 0), vector3::zero, vector3::zero},
        {"Finger", "hand", vector3(0, 0, 2), vector3::zero, vector3::zero},
    });
    ASSERT_EQ(hierarchy->getJoints().size(), 4u);
    vector3 at;
    ASSERT_TRUE(hierarchy->getJointPosition("hand", at));
    // Hand's (1, 0, 0) picks Arm's row 0, (0, 1, 0), and Arm's position (0, 0, 5) is added.
    EXPECT_TRUE(Near(at, vector3(0, 1, 5))) << at.x << " " << at.y << " " << at.z;
    ASSERT_TRUE(hierarchy->getJointPosition("FINGER", at));
    // Finger inherits Arm's orientation through Hand, which does not turn. Its (0, 0, 2) is twice
    // Arm's row 2, giving (2, 0, 0), and Hand's (0, 1, 5) makes it (2, 1, 5).
    EXPECT_TRUE(Near(at, vector3(2, 1, 5))) << at.x << " " << at.y << " " << at.z;
    matrix3 arm;
    ASSERT_TRUE(hierarchy->getJointOrientation("Arm", arm));
    EXPECT_TRUE(Near(arm.GetRow(0), vector3(0, 1, 0)));
    EXPECT_TRUE(Near(arm.GetRow(1), vector3(0, 0, 1)));
    EXPECT_TRUE(Near(arm.GetRow(2), vector3(1, 0, 0)));
    const HierarchyJoint* armJoint = hierarchy->getJoint("arm");
    // The sum of both rotations, component by component: (0, 0, q) + (q, 0, 0). Nothing but zeros
    // is added, so the comparison can be exact.
    EXPECT_EQ(armJoint->angleSum, vector3(kQuarter, 0, kQuarter));
    EXPECT_EQ(armJoint->index, 1);
    EXPECT_EQ(armJoint->parent, hierarchy->getRoot());
    EXPECT_TRUE(armJoint->isVisible());

    // A failed look-up must leave the output as it was, so callers may preset a fallback.
    vector3 unchanged(7, 7, 7);
    EXPECT_FALSE(hierarchy->getJointPosition("Toe", unchanged));
    EXPECT_EQ(unchanged, vector3(7, 7, 7));
    EXPECT_EQ(HierarchyStatic().getJoint("Root"), nullptr) << "an empty tree";
}

TEST(HierarchyStaticTest, CountsAboveZeroAddNoJointsAndUnknownParentsLeaveJointsDetached)
{
    // A header count of 1 yields an empty tree although a joint record follows, and the import
    // still succeeds, since Import expects a result of 0.
    EXPECT_TRUE(Import({{"Root", "", {}, {}, {}}}, 1)->getJoints().empty());
    EXPECT_TRUE(Import({}, 0)->getJoints().empty());
    // Set up before the import so that the messages it raises are caught.
    SimKit::Diagnostics diagnostics;
    const auto hierarchy = Import({{"Root", "", {}, {}, {}}, {"Other", "", {}, {}, {}}, {"Lost", "Nowhere", {}, {}, {}}});
    EXPECT_EQ(hierarchy->getJoints().size(), 3u) << "created and listed";
    // The joint list and the look-up by name differ here: detached joints are in getJoints() but
    // getJoint() does not reach them. Code that goes through the list can meet joints outside the
    // tree.
    EXPECT_EQ(hierarchy->getJoint("Other"), nullptr) << "a second root is not attached";
    EXPECT_EQ(hierarchy->getJoint("Lost"), nullptr);
    EXPECT_TRUE(diagnostics.contains("joint 'Other' hangs on '(a second root)'"));
    EXPECT_TRUE(diagnostics.contains("Mesh file 'model.pmx': joint 'Lost' hangs on 'Nowhere'"));
}

TEST(HierarchyStaticTest, SubMeshesHangOnTheirJoints)
{
    PMXWrite::Model model;
    model.deterministic = false;
    // The order gives the sub-mesh numbers checked below: "" is 0, "Gun" 1, "Nowhere" 2 and "gun"
    // 3.
    for (const char* parent : {"", "Gun", "Nowhere", "gun"}) {
        PMXWrite::SubMesh mesh;
        mesh.parent = parent;
        model.meshes.push_back(mesh);
    }
    const std::vector<uint8_t> bytes = PMXWrite::WriteModel(model);
    RamStream stream;
    stream.Attach(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    IFF iff;
    iff.attach(&stream);
    Mesh* mesh = nullptr;
    std::string errors;
    MeshLoader::addIFFParseHandlers(&iff, &mesh, &errors);
    ASSERT_EQ(iff.parse(), 0);
    MeshLoader::clearIFFParseHandlers();
    // Owns the mesh from here on. It is declared before `hierarchy`, so the hierarchy, which keeps
    // a plain pointer to the mesh, is destroyed first.
    std::unique_ptr<Mesh> owned(mesh);
    const auto hierarchy = Import({{"Root", "", {}, {}, {}}, {"Gun", "Root", {}, {}, {}}});
    hierarchy->setParentMesh(mesh);
    EXPECT_EQ(hierarchy->getParentMesh(), mesh);
    // An empty parent name means the root. Number 2 appears on neither joint, as no joint is
    // called "Nowhere"; 1 and 3 meet on Gun because case does not count.
    EXPECT_EQ(hierarchy->getRoot()->meshIndices, std::vector<int32_t>{0});
    EXPECT_EQ(hierarchy->getJoint("Gun")->meshIndices, (std::vector<int32_t>{1, 3}));
}

TEST(StaticModelRegistryTest, ModelsAreSharedReplacedAndDroppedByName)
{
    ASSERT_TRUE(StaticModelRegistry::Startup());
    StaticModelRegistry* registry = StaticModelRegistry::Instance();
    auto* first = new EntStatic::Model;
    // The registry takes over the raw pointer and returns a shared one. From here `first` must not
    // be deleted by hand.
    std::shared_ptr<EntStatic::Model> held = registry->EntStatic_Register("Ship\\A", first);
    EXPECT_EQ(held.get(), first);
    EXPECT_EQ(registry->EntStatic_Find("Ship\\A"), held);
    EXPECT_EQ(registry->EntStatic_Find("Ship\\a"), nullptr) << "names differ by case";
    auto* second = new EntStatic::Model;
    // Registering a taken name replaces the entry. The first model lives on through `held` alone,
    // which is why it can still be read below.
    registry->EntStatic_Register("Ship\\A", second);
    EXPECT_EQ(registry->EntStatic_Find("Ship\\A").get(), second);
    EXPECT_NE(held->hierarchy, nullptr) << "the old holder keeps its model";
    registry->Register("Ship\\A");
    EXPECT_TRUE(registry->IsRegistered("Ship\\A"));
    EXPECT_FALSE(registry->IsRegistered("Ship\\a"));
    auto* meshModel = new EntWithMeshStatic::Model;
    // One name can stand for an entity model, a mesh model and a ship hold at once; each kind has
    // its own look-up.
    registry->EntWithMeshStatic_Register("Ship\\A", meshModel);
    EXPECT_EQ(registry->EntWithMeshStatic_Find("Ship\\A").get(), meshModel);
    int hold = 0;
    // The address of a local int stands in for a ship hold. That works as long as the registry
    // merely stores and returns the pointer, without reading through it or freeing it.
    registry->ShipHoldStatic_Register("Ship\\A", reinterpret_cast<ShipHoldStatic*>(&hold));
    EXPECT_EQ(registry->ShipHoldStatic_Find("Ship\\A"), reinterpret_cast<ShipHoldStatic*>(&hold));
    EXPECT_EQ(registry->ShipHoldStatic_Find("Ship\\B"), nullptr);
    registry->UnregisterAll("Ship\\A");
    // Dropping a name that was not registered is allowed and changes nothing.
    registry->UnregisterAll("Ship\\Never");
    // One call cleared the name mark and the entries of all three kinds.
    EXPECT_FALSE(registry->IsRegistered("Ship\\A"));
    EXPECT_EQ(registry->EntStatic_Find("Ship\\A"), nullptr);
    EXPECT_EQ(registry->EntWithMeshStatic_Find("Ship\\A"), nullptr);
    EXPECT_EQ(registry->ShipHoldStatic_Find("Ship\\A"), nullptr);
    ASSERT_TRUE(StaticModelRegistry::Shutdown());
    EXPECT_EQ(StaticModelRegistry::Instance(), nullptr);
}

// Battle-scar reference meshes ------------------------------------------------------------------

class DecalRefMeshTest : public ::testing::Test {
protected:
    // Startup gives false when a registry already exists. The fixture then uses that one and
    // leaves it running in TearDown.
    void SetUp() override { m_owns = DecalRefMeshRegistry::Startup(); }
    void TearDown() override
    {
        // The meshes go first: their destruction takes their names out of the registry, which
        // therefore still has to exist.
        m_meshes.clear();
        if (m_owns)
            DecalRefMeshRegistry::Shutdown();
    }

    // Sends a scar mesh through writer and parser. The result is a borrowed pointer that the
    // fixture owns until TearDown, or null when the load is refused.
    DecalRefMesh* Load(const PMXWrite::ScarMesh& scar, const char* model = "model")
    {
        PMXWrite::ChunkWriter w;
        PMXWrite::WriteSCAR(w, scar);
        auto mesh = std::make_unique<DecalRefMesh>();
        const int result = ParseOne(w.finish(), PMXWrite::Id("SCAR"), IFF_NRML,
                                    [](IFF* iff, IFFChunk* chunk, void* m, void* name) {
                                        // The model name travels as the second user pointer, and
                                        // load's result goes back to the parser unchanged.
                                        return static_cast<DecalRefMesh*>(m)->load(iff, chunk, name, nullptr);
                                    },
                                    mesh.get(), const_cast<char*>(model));
        // The refused mesh is destroyed on return. That must not remove a name held by another
        // mesh, which the registry test checks.
        if (result != 0)
            return nullptr;
        // The vector holds pointers, so meshes handed out earlier keep their address when it
        // grows.
        m_meshes.push_back(std::move(mesh));
        return m_meshes.back().get();
    }

    // A flat square of two triangles in the plane z = 0 over (0, 0)..(2, 2), on a grid over
    // (-1, -1, -1)..(3, 3, 1) of `cells` along each axis whose every cell lists `items`.
    static PMXWrite::ScarMesh Square(uint32_t cells, std::vector<uint16_t> items)
    {
        PMXWrite::ScarMesh scar;
        scar.name = "square";
        scar.parent = "Root";
        // With two cells along each axis a cell measures 2 by 2 by 1, and the inner borders lie at
        // x = 1, y = 1 and z = 0.
        scar.boxMin = vector3(-1, -1, -1);
        scar.boxMax = vector3(3, 3, 1);
        scar.sphereCentre = vector3(1, 1, 0);
        // Half the square's diagonal, so the sphere just reaches the four corners.
        scar.sphereRadius = std::sqrt(2.0f);
        scar.positions = {vector3(0, 0, 0), vector3(2, 0, 0), vector3(2, 2, 0), vector3(0, 2, 0)};
        scar.normals = {vector3(0, 0, 1)};
        // The first three numbers are position indices. Triangle 0 is the half at corner (2, 0),
        // triangle 1 the half at (0, 2), and they share the diagonal from (0, 0) to (2, 2).
        scar.triangles = {{0, 1, 2, 0, 0, 0}, {0, 2, 3, 0, 0, 0}};
        scar.cells[0] = scar.cells[1] = scar.cells[2] = cells;
        for (uint32_t i = 0; i < cells * cells * cells; ++i) {
            // Items form one flat list, cell after cell, and cellCounts says how many belong to
            // each. Two cells per axis and items {0, 1} make 8 counts of 2 and 16 items.
            scar.items.insert(scar.items.end(), items.begin(), items.end());
            scar.cellCounts.push_back(static_cast<uint16_t>(items.size()));
        }
        return scar;
    }

    bool m_owns = false;
    std::vector<std::unique_ptr<DecalRefMesh>> m_meshes;
};

TEST_F(DecalRefMeshTest, EveryCellListingATriangleGivesItOnce)
{
    PMXWrite::ScarMesh scar = Square(2, {5});
    // Six triangles, so that triangle 5 exists: the last four repeat the first.
    for (int i = 0; i < 4; ++i)
        scar.triangles.push_back(scar.triangles[i % 2]);
    DecalRefMesh* mesh = Load(scar);
    ASSERT_NE(mesh, nullptr);
    std::vector<unsigned short> found;
    // Radius 5 covers the whole box, so all 8 cells are visited and triangle 5 is met eight times
    // but reported once.
    EXPECT_EQ(mesh->getGrid().intersect(vector3(1, 1, 0), 5.0f, found), 1);
    EXPECT_EQ(found, std::vector<unsigned short>{5});
    found.clear();
    // Marks left over from the first query would make this one return 0.
    EXPECT_EQ(mesh->getGrid().intersect(vector3(1, 1, 0), 5.0f, found), 1) << "the visited marks were cleared";
}

TEST_F(DecalRefMeshTest, CellsOfPointsAndQueries)
{
    DecalRefMesh* mesh = Load(Square(2, {0, 1}));
    ASSERT_NE(mesh, nullptr);
    const AABBGrid& grid = mesh->getGrid();
    unsigned long x = 9, y = 9, z = 9;
    // In x this is (3 + 1) / 2 = 2, one past the last cell, so the index is held at 1.
    grid.getCell(vector3(3, 3, 1), x, y, z);
    EXPECT_EQ(std::vector<unsigned long>({x, y, z}), std::vector<unsigned long>({1, 1, 1})) << "the maximum: last cells";
    // In y this is (0.99 + 1) / 2 = 0.995, still cell 0; y = 1 would start cell 1.
    grid.getCell(vector3(0, 0.99f, -1), x, y, z);
    EXPECT_EQ(std::vector<unsigned long>({x, y, z}), std::vector<unsigned long>({0, 0, 0}));
    unsigned long x0, x1, y0, y1, z0, z1;
    // In x and y the sphere spans 0.3 to 0.7, inside cell 0, so the count is 1 * 1 * 2.
    EXPECT_EQ(grid.intersect(vector3(0.5f, 0.5f, 0), 0.2f, x0, x1, y0, y1, z0, z1), 2) << "z from -0.2 to 0.2: two cells";
    // The range -9 to 11 is cut to the box, giving 2 * 2 * 2 cells.
    EXPECT_EQ(grid.intersect(vector3(1, 1, 0), 10.0f, x0, x1, y0, y1, z0, z1), 8);
    // The sphere starts at x = 4, beyond the box's 3. No cell is met, and it is not pulled in to
    // the last one.
    EXPECT_EQ(grid.intersect(vector3(5, 5, 5), 1.0f, x0, x1, y0, y1, z0, z1), 0);
}

TEST_F(DecalRefMeshTest, QueriesKeepTheTrianglesThatMeetTheSphere)
{
    // With a single cell each query that reaches the box gets the same three candidates, so the
    // differences below come from the sphere and triangle tests.
    DecalRefMesh* mesh = Load(Square(1, {0, 1, 7}));  // 7 is no triangle: passed over
    ASSERT_NE(mesh, nullptr);
    std::vector<unsigned short> found = {42};
    // Near the corner (2, 0): only the first triangle (0, 1, 2) reaches it.
    EXPECT_EQ(mesh->intersect(vector3(1.9f, 0.05f, 0.1f), 0.2f, found), 1);
    // The 42 is gone: a query that passes the sphere test replaces the list instead of adding to
    // it.
    EXPECT_EQ(found, std::vector<unsigned short>{0});
    EXPECT_EQ(mesh->intersect(vector3(1, 1, 0.05f), 0.1f, found), 2) << "on the shared edge: both";
    // In the plane's reach but beyond the square's area: dropped by the triangle test.
    found.clear();
    // The sphere's centre lies in the plane, but the edge at x = 2 is 0.5 away and the radius is
    // 0.4. The mesh's own sphere does not stop it, as 1.5 is less than 1.41 + 0.4.
    EXPECT_EQ(mesh->intersect(vector3(2.5f, 1, 0), 0.4f, found), 0);
    // Touching the mesh's sphere but outside the grid's box: nothing; far away: the list stays.
    EXPECT_EQ(mesh->intersect(vector3(1, 1, 2.2f), 0.9f, found), 0);
    found = {42};
    EXPECT_EQ(mesh->intersect(vector3(50, 50, 50), 1.0f, found), 0);
    EXPECT_EQ(found, std::vector<unsigned short>{42}) << "rejected by the sphere before anything is touched";
}

TEST_F(DecalRefMeshTest, RegistryNamesAreUniqueAndGoWithTheirMeshes)
{
    const QvTest::FatalReportsExpected fatalReportsAreTheSubject;
    PMXWrite::ScarMesh scar = Square(1, {0});
    // The name joins model, joint, mesh and crc. The crc is printed signed, so -5 puts a minus
    // sign straight after "crc".
    scar.crc = -5;
    DecalRefMesh* mesh = Load(scar, "Fighter");
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->getModelName(), "Fighter");
    EXPECT_EQ(DecalRefMeshRegistry::GetRegistryName(mesh), "Fighter_Root_square_crc-5");
    EXPECT_EQ(DecalRefMeshRegistry::Instance()->Find("Fighter_Root_square_crc-5"), mesh);
    SimKit::Diagnostics diagnostics;
    // Loading the same scar for the same model gives the same name, so the load fails and Load
    // returns null.
    EXPECT_EQ(Load(scar, "Fighter"), nullptr);
    EXPECT_TRUE(diagnostics.contains("Decal reference mesh (Fighter_Root_square_crc-5) already registered.  Please make "
                                     "sure this model does not have joints with the same name."));
    EXPECT_EQ(DecalRefMeshRegistry::Instance()->Find("Fighter_Root_square_crc-5"), mesh) << "the first keeps the name";
    // The registry refers to the meshes without owning them; destroying them empties it.
    m_meshes.clear();
    EXPECT_EQ(DecalRefMeshRegistry::Instance()->size(), 0u);
    // A second Startup reports false, the value that SetUp keeps in m_owns.
    EXPECT_FALSE(DecalRefMeshRegistry::Startup()) << "exists";
}

}  // namespace
