// The joint hierarchies' drawing walks through a recording proxy: which level of which sub-mesh
// each joint hands over with what matrix, the joints' name filter, decals at level 0 only, hidden
// joints and subtrees, and the static walk in model space.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

// Records the callbacks; a joint named in `refused` is filtered out.
class RecordingProxy : public MeshRenderProxy {
public:
    // The level is kept as a pointer, so a test identifies a sub-mesh level by address through
    // Level(). Of the matrix just row 3, the translation, is kept; these tests do not see
    // rotation.
    struct Drawn {
        const SubMesh* level;
        vector3 at;
    };
    bool FilterName(const char* jointName) override
    {
        // The name is noted before the verdict, so a refused joint still shows up in `asked`. The
        // flag 4 test relies on this: "Arm" is asked about but not drawn.
        asked.push_back(jointName);
        // True lets the joint draw. The comparison is exact, so an entry in `refused` must use the
        // joint's own spelling: "arm" would not stop "Arm".
        return std::find(refused.begin(), refused.end(), jointName) == refused.end();
    }
    void Render(SubMesh* subMesh, const matrix4& m, const MeshInstance*) override { drawn.push_back({subMesh, m.GetRow(3)}); }
    void RenderDecals(const matrix4& m, int jointIndex) override { decals.push_back({jointIndex, m.GetRow(3)}); }

    std::vector<std::string> refused;
    std::vector<std::string> asked;
    std::vector<Drawn> drawn;
    std::vector<std::pair<int, vector3>> decals;
};

// The smallest geometry a level can hold here: one group with one triangle. Levels built this way
// are identical in content, which is why the tests compare addresses.
PMXWrite::Level OneTriangle()
{
    PMXWrite::TriangleGroup group;
    group.positions = {vector3(0, 0, 0), vector3(1, 0, 0), vector3(0, 1, 0)};
    group.indices = {0, 1, 2};
    return PMXWrite::Level{{group}};
}

// With the default of two levels, lods 0 and 1 exist and lod 2 is the first one missing, which the
// draw test uses for its empty case.
PMXWrite::SubMesh On(const std::string& name, const std::string& joint, int levels = 2)
{
    PMXWrite::SubMesh mesh;
    mesh.name = name;
    mesh.parent = joint;
    for (int i = 0; i < levels; ++i)
        mesh.levels.push_back(OneTriangle());
    return mesh;
}

// A tree Root (0, 0, 0) - Arm (10, 0, 0) - Hand (0, 5, 0), and Tail (0, 0, -3) under the root;
// sub-meshes on "" (the root), "Arm", "Hand", "Tail" and on a joint that does not exist.
class HierarchyDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        PMXWrite::Model model;
        model.surfaces.push_back({"hull", "ship", {}, 0});
        // The order here sets the mesh numbers passed to Level(): Body 0, Arm 1, Hand 2, Tail 3,
        // Lost 4. The lower-case "arm" hangs on the joint "Arm", so changing its case would drop
        // the check of case-blind matching.
        model.meshes = {On("Body", ""), On("Arm", "arm"), On("Hand", "Hand"), On("Tail", "Tail"), On("Lost", "Nowhere")};
        model.deterministic = false;
        // The bytes go into a member because the stream reads from this buffer; it must stay in
        // place until the parse is done.
        m_bytes = PMXWrite::WriteModel(model);
        RamStream stream;
        stream.Attach(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()), false, SM_Read);
        IFF iff;
        iff.attach(&stream);
        Mesh* mesh = nullptr;
        std::string errors;
        // The handlers get the addresses of `mesh` and `errors`, so both locals have to live until
        // parse() has returned.
        MeshLoader::addIFFParseHandlers(&iff, &mesh, &errors);
        ASSERT_EQ(iff.parse(), 0);
        MeshLoader::clearIFFParseHandlers();
        // The fixture takes ownership of the parsed mesh. The cast is unchecked and relies on the
        // loader having built a ParentMesh.
        m_mesh.reset(static_cast<ParentMesh*>(mesh));
        // Parents are created before the joints that name them. Positions are relative to the
        // parent, so Hand at (0, 5, 0) on Arm at (10, 0, 0) stands at (10, 5, 0) in the model.
        m_tree.createChild("Root", "", {vector3(0, 0, 0), vector3::zero, vector3::zero});
        m_tree.createChild("Arm", "Root", {vector3(10, 0, 0), vector3::zero, vector3::zero});
        m_tree.createChild("Hand", "Arm", {vector3(0, 5, 0), vector3::zero, vector3::zero});
        m_tree.createChild("Tail", "Root", {vector3(0, 0, -3), vector3::zero, vector3::zero});
        m_tree.getRoot()->updateTransform(vector3::zero, matrix3::ident);
        // Sub-meshes are matched to joints by name at this call, so the joints have to exist by
        // now.
        m_tree.setParentMesh(m_mesh.get());
    }
    const SubMesh* Level(int mesh, uint32_t lod) const { return m_mesh->getSubMesh(mesh, lod); }
    static matrix4 At(const vector3& p)
    {
        matrix4 m = matrix4::ident;
        // Elements 12 to 14 are row 3, the same row that RecordingProxy reads back with GetRow(3).
        m.m[12] = p.x, m.m[13] = p.y, m.m[14] = p.z;
        return m;
    }

    std::vector<uint8_t> m_bytes;
    // Declared before the tree and so destroyed after it: the tree's pointer to its parent mesh
    // stays valid for the tree's whole life.
    std::unique_ptr<ParentMesh> m_mesh;
    HierarchyStatic m_tree;
};

TEST_F(HierarchyDrawing, EachJointDrawsItsSubMeshesAtItsTransform)
{
    HierarchyDynamic dynamic;
    dynamic.mirrorStatic(&m_tree);
    RecordingProxy proxy;
    dynamic.render(At(vector3(100, 0, 0)), proxy, nullptr, 1, 1);
    ASSERT_EQ(proxy.drawn.size(), 4u) << "the sub-mesh on an unknown joint is never drawn";
    // Pre-order: Root, Arm, Hand, Tail; the sub-mesh without a joint name hangs on the root.
    EXPECT_EQ(proxy.drawn[0].level, Level(0, 1));
    EXPECT_EQ(proxy.drawn[0].at, vector3(100, 0, 0));
    EXPECT_EQ(proxy.drawn[1].level, Level(1, 1)) << "joint names compare without case";
    EXPECT_EQ(proxy.drawn[1].at, vector3(110, 0, 0));
    EXPECT_EQ(proxy.drawn[2].level, Level(2, 1));
    // Offsets add up along the chain: 100 from the caller's matrix, 10 from Arm and 5 in y from
    // Hand give (110, 5, 0). Tail hangs on the root and so gets just its own -3 in z.
    EXPECT_EQ(proxy.drawn[2].at, vector3(110, 5, 0));
    EXPECT_EQ(proxy.drawn[3].at, vector3(100, 0, -3));
    EXPECT_TRUE(proxy.asked.empty()) << "the filter is asked only with flag 4";
    EXPECT_TRUE(proxy.decals.empty()) << "no joint has decals";

    RecordingProxy none;
    dynamic.render(At(vector3::zero), none, nullptr, 0, 0);
    EXPECT_TRUE(none.drawn.empty()) << "without flag 1 nothing is drawn";

    RecordingProxy beyond;
    dynamic.render(At(vector3::zero), beyond, nullptr, 2, 1);
    EXPECT_TRUE(beyond.drawn.empty()) << "a level the sub-meshes lack";
}

TEST_F(HierarchyDrawing, FlagFourAsksTheFilterAndHiddenJointsDrawNothing)
{
    HierarchyDynamic dynamic;
    dynamic.mirrorStatic(&m_tree);
    RecordingProxy proxy;
    proxy.refused = {"Arm"};
    // Flag 1 draws the sub-meshes and flag 4 adds the question to the filter.
    dynamic.render(At(vector3::zero), proxy, nullptr, 0, 1 | 4);
    // The filter hears the tree's spelling, "Arm", and not the sub-mesh's "arm". Hand is asked
    // about although its parent was refused.
    EXPECT_EQ(proxy.asked, (std::vector<std::string>{"Root", "Arm", "Hand", "Tail"}));
    ASSERT_EQ(proxy.drawn.size(), 3u) << "the refused joint alone is skipped, not its children";
    // The list is now Body, Hand, Tail, so entry 1 is mesh 2.
    EXPECT_EQ(proxy.drawn[1].level, Level(2, 0));

    // The joint is named by its static pointer, but the switch is set in the dynamic copy. Unlike
    // a refusal by the filter, it takes Hand away with Arm, leaving Body and Tail.
    dynamic.setJointVisible(m_tree.getJoint("Arm"), false);
    RecordingProxy hidden;
    dynamic.render(At(vector3::zero), hidden, nullptr, 0, 1);
    ASSERT_EQ(hidden.drawn.size(), 2u) << "a hidden joint hides its subtree";
    EXPECT_EQ(hidden.drawn[1].level, Level(3, 0));
}

TEST_F(HierarchyDrawing, DecalsAreDrawnAtLevelZeroWithTheJointsMirroredIndex)
{
    // Nothing is loaded into this reference mesh. Its presence on the joint is enough for the walk
    // to call RenderDecals, which passes an index and a matrix but no mesh.
    m_tree.getJoint("Tail")->addDecalRefMesh(new DecalRefMesh);
    HierarchyDynamic dynamic;
    dynamic.mirrorStatic(&m_tree);
    RecordingProxy top;
    dynamic.render(At(vector3(0, 1, 0)), top, nullptr, 0, 1);
    ASSERT_EQ(top.decals.size(), 1u);
    EXPECT_EQ(top.decals[0].first, 3) << "Tail is the fourth mirrored entry";
    EXPECT_EQ(top.decals[0].second, vector3(0, 1, -3));
    RecordingProxy coarse;
    dynamic.render(At(vector3::zero), coarse, nullptr, 1, 1);
    EXPECT_EQ(coarse.drawn.size(), 4u);
    EXPECT_TRUE(coarse.decals.empty()) << "decals only at level 0";
}

TEST_F(HierarchyDrawing, TheStaticWalkDrawsInModelSpaceAndSkipsDisabledSubtrees)
{
    RecordingProxy proxy;
    m_tree.render(At(vector3(7, 0, 0)), proxy, nullptr, 0, 0.0f, 1);
    ASSERT_EQ(proxy.drawn.size(), 4u);
    for (const RecordingProxy::Drawn& d : proxy.drawn)
        EXPECT_EQ(d.at, vector3(7, 0, 0)) << "sub-meshes of static models are in model space";
    // Here the static joint itself is switched off. Arm and Hand drop out, so Body and Tail make
    // the two draws below. The fixture builds a new tree for each test, so the change does not
    // carry over.
    m_tree.getJoint("Arm")->setVisible(false);
    RecordingProxy disabled;
    m_tree.render(At(vector3::zero), disabled, nullptr, 0, 0.0f, 1);
    EXPECT_EQ(disabled.drawn.size(), 2u);
}

}  // namespace
