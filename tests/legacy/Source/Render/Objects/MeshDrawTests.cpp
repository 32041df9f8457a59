// The legacy meshes drawn on this machine's OpenGL through the drawing kit's window (256 x 192,
// offscreen): the model tool's two-joint model (a three-level hull, a pod and a greeble, two
// shaders of the edition's data) through its joint hierarchy and the direct mesh proxy, from
// buffer objects, from client memory under -noVBO and from display lists, at alphas 1 and 0.5
// against one reference and at 0.002 against the clear colour; a progressive mesh; and a simple mesh
// as lines and as triangles; the clouds' model (its embedded glow texture through the edition's
// "cloudGlow" block) as soft puffs tinted by the instance's colour. Frames are
// compared with references/ at the kit's tolerance; any OpenGL error fails a case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Camera/Camera.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/GL/rglInternal.h"
#include "Source/Render/Objects/BatchMeshRender.h"
#include "Source/Render/Objects/DirectMeshRender.h"
#include "Source/Render/Objects/MeshBatcher.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/MiscTextureManager.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "legacy/Source/Render/Objects/StateBlock/StateVariableInstance.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/Render/Objects/VaryMesh.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/ScopedOption.h"
#include "tests/Support/TestSupport.h"
#include "tests/VRK3/InputProbe.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace {

constexpr int kMeshFrameWidth = 256;
constexpr int kMeshFrameHeight = 192;
const vector4 kMeshClear(0.1f, 0.1f, 0.15f, 1.0f);

ParentMesh* ReadLegacyModel(const std::vector<uint8_t>& bytes)
{
    RamStream stream;
    stream.Attach(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    stream.SetStreamName("fixture.pmx");
    IFF iff;
    iff.attach(&stream);
    Mesh* mesh = nullptr;
    std::string warnings;
    MeshLoader::addIFFParseHandlers(&iff, &mesh, &warnings);
    EXPECT_EQ(iff.parse(), 0);
    return static_cast<ParentMesh*>(mesh);
}

// The two-joint model's joints, "Root" and "Pod" below it, at rest, with the mesh hung on them.
void HangOnTwoJoints(HierarchyStatic& tree, ParentMesh* mesh)
{
    const HierarchyTransform still;
    tree.createChild("Root", "", still);
    tree.createChild("Pod", "Root", still);
    tree.setParentMesh(mesh);
}

class LegacyMeshDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string failed = mWindow.open(gl, kMeshFrameWidth, kMeshFrameHeight);
        ASSERT_EQ(failed, "");
        Core::setTable(&gl);
        std::string windows = LEGACY_DATA_FOLDER;
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("data", "legacy mesh data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
        ASSERT_TRUE(StateBlockManager::startup());
        StateBlockManager::i()->attachGL(&gl);
        MiscTextureManager::startup();
    }
    void TearDown() override
    {
        MiscTextureManager::shutdown();
        StateBlockManager::shutdown();
        FilePath::RemoveAlias("data", "legacy mesh data");
        gfxOptionsManager::shutdown();
        if (mWindow.attached()) {
            mWindow.finish();
            EXPECT_EQ(mWindow.error(), 0u) << "an OpenGL error was left";
        }
        Core::setTable(nullptr);
        mWindow.close();
        InputProbe::DestroyAllWindows();
    }
    std::vector<uint8_t> EndMeshFrame()
    {
        std::vector<uint8_t> frame = mWindow.readFrame();
        EXPECT_EQ(mWindow.error(), 0u);
        gl.disableArrayElement(rglgl::VERTEX_ARRAY);
        gl.disableArrayElement(rglgl::NORMAL_ARRAY);
        gl.disableArrayElement(rglgl::COLOR_ARRAY);
        gl.endFrame();
        return frame;
    }
    std::string CompareMesh(const std::vector<uint8_t>& frame, const char* name)
    {
        return RglKit::CompareWithReference(frame, kMeshFrameWidth, kMeshFrameHeight, RENDER_OBJECTS_REFERENCES, name);
    }

    rndTable gl{};
    RglKit::Window mWindow;
};

TEST_F(LegacyMeshDraw, TheEditionsDataHoldsEveryCompoundBlockTheShaderTableNames)
{
    const char* const names[] = {
        "default", "defaultAdditiveLight", "defaultLight", "matte", "matteAdditiveLight", "matteLight",
        "matteAlpha", "matteAlphaAdditiveLight", "matteAlphaLight", "ship", "shipAdditiveLight", "shipLight",
        "badge", "badgeAdditiveLight", "badgeLight", "megalith", "megalithAdditiveLight", "thruster",
        "thrusterAdditiveLight", "thrusterLight", "alphateamglow", "alphateamglowAdditiveLight", "shadowLight",
        "innateSS", "innateSSLight"};
    // The shadowing light's passes of the opaque hulls lay the hull down and then darken it where
    // the shadow falls: two passes; every other block has one.
    const std::set<std::string> twoPasses = {"defaultLight", "matteLight", "shipLight", "badgeLight"};
    for (const char* name : names) {
        CompoundStateBlock* block = StateBlockManager::i()->findCompoundStateBlock(name, nullptr);
        ASSERT_NE(block, nullptr) << name;
        EXPECT_EQ(block->getNumBlocksOwn(), twoPasses.count(name) != 0 ? 2 : 1) << name;
    }
}

TEST_F(LegacyMeshDraw, TheTwoJointModelDrawsAlikeFromBufferObjectsClientMemoryAndDisplayLists)
{
    struct Case {
        const char* what;
        bool noVBO;
        bool displayLists;
        float alpha;
        const char* reference;
    };
    const Case cases[] = {
        {"buffer objects", false, false, 1.0f, "legacy_mesh_two_joints"},
        {"buffer objects at half alpha", false, false, 0.5f, "legacy_mesh_two_joints"},
        {"-noVBO", true, false, 1.0f, "legacy_mesh_two_joints"},
        {"display lists", false, true, 1.0f, "legacy_mesh_two_joints"},
        {"alpha 0.002", false, false, 0.002f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QvTest::Option> noVBO;
        if (c.noVBO)
            noVBO = std::make_unique<QvTest::Option>("noVBO", "");
        gfxOptionsManager::shutdown();
        ASSERT_TRUE(gfxOptionsManager::startup(&gl));
        ParentMesh* mesh = ReadLegacyModel(PMXLegacy::WriteModel(PMXLegacy::TwoJointModel()));
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(mesh->getShaders(SBT_Base)[0], nullptr) << "the edition's data holds the shader \"ship\"";
        ASSERT_NE(mesh->getShaders(SBT_Light)[1], nullptr) << "and \"matteLight\"";
        BasicMesh* hull = mesh->getSubMesh(0, 0);
        ASSERT_NE(hull, nullptr);
        if (c.displayLists) {
            for (int i = 0; i < mesh->numSubMesh(); ++i)
                mesh->getSubMesh(i)->createDisplayLists();
            mesh->getGreeble(0)->createDisplayLists();
            EXPECT_NE(hull->groups[0].displayList, 0);
            EXPECT_EQ(hull->groups[0].vertexArray, nullptr);
        } else {
            ASSERT_NE(hull->groups[0].vertexArray, nullptr);
            EXPECT_EQ(hull->groups[0].vertexArray->isVBO(), !c.noVBO);
        }
        HierarchyStatic tree;
        HangOnTwoJoints(tree, mesh);
        MeshInstance* instance = MeshInstance::create();
        instance->attachMesh(mesh);
        RglKit::BeginPerspective(gl, kMeshFrameWidth, kMeshFrameHeight, kMeshClear);
        DirectMeshRender proxy;
        tree.render(nullptr, matrix4::ident, proxy, instance, 0, c.alpha, 1.0f, vector4(1, 1, 1, 1), 3);
        const std::vector<uint8_t> frame = EndMeshFrame();
        if (c.reference != nullptr) {
            EXPECT_EQ(CompareMesh(frame, c.reference), "");
        } else {
            const uint8_t* centre = &frame[(size_t(96) * kMeshFrameWidth + 100) * 4];
            EXPECT_NEAR(centre[0], 26, 2) << "nothing is drawn below 1/255";
        }
        instance->release();
        mesh->release();
    }
}

TEST_F(LegacyMeshDraw, TheTwoJointModelDrawsTheSameBatchedAsDrawnDirectly)
{
    ASSERT_TRUE(gfxOptionsManager::startup(&gl));
    ASSERT_TRUE(MeshBatcher::Startup());
    MeshBatcher* batcher = MeshBatcher::Instance();
    ASSERT_TRUE(batcher->AttachGL(&gl));
    ParentMesh* mesh = ReadLegacyModel(PMXLegacy::WriteModel(PMXLegacy::TwoJointModel()));
    ASSERT_NE(mesh, nullptr);
    HierarchyStatic tree;
    HangOnTwoJoints(tree, mesh);
    MeshInstance* instance = MeshInstance::create();
    instance->attachMesh(mesh);
    // Twice, so that the second frame's batch runs on the nodes of the first.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        RglKit::BeginPerspective(gl, kMeshFrameWidth, kMeshFrameHeight, kMeshClear);
        MeshBatcher::ClearStats();
        batcher->StartBatch();
        BatchMeshRender proxy;
        tree.render(nullptr, matrix4::ident, proxy, instance, 0, 1.0f, 1.0f, vector4(1, 1, 1, 1), 3);
        batcher->Render(Camera());
        EXPECT_GT(batcher->GetStats()[MeshBatcher::TriGroups], 0u);
        EXPECT_EQ(CompareMesh(EndMeshFrame(), "legacy_mesh_two_joints"), "");
    }
    instance->release();
    mesh->release();
    MeshBatcher::Shutdown();
}

TEST_F(LegacyMeshDraw, TheCloudModelDrawsSoftPuffsTintedByItsInstance)
{
    ASSERT_TRUE(gfxOptionsManager::startup(&gl));
    ParentMesh* mesh = ReadLegacyModel(PMXLegacy::WriteModel(PMXLegacy::CloudModel()));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->numTextures(), 1);
    ASSERT_NE(mesh->findTexture(0), nullptr) << "the embedded glow is read";
    ASSERT_NE(mesh->getShaders(SBT_Base)[0], nullptr) << "the edition's data holds the shader \"cloudGlow\"";
    HierarchyStatic tree;
    HangOnTwoJoints(tree, mesh);
    MeshInstance* instance = MeshInstance::create();
    instance->attachMesh(mesh);
    // The tint a billboard writes before it draws: orange, opaque.
    const vector4 tint(1.0f, 0.5f, 0.2f, 1.0f);
    for (size_t i = 0; i < instance->getShaders(instance->getCurrentList()).size(); ++i) {
        if (StateVariableInstance* values = instance->getVariable(int(i))) {
            EXPECT_TRUE(values->setVariable("$diffuseColour", &tint));
        }
    }
    RglKit::BeginPerspective(gl, kMeshFrameWidth, kMeshFrameHeight, kMeshClear);
    DirectMeshRender proxy;
    tree.render(nullptr, matrix4::ident, proxy, instance, 0, 1.0f, 1.0f, vector4(1, 1, 1, 1), 3);
    const std::vector<uint8_t> frame = EndMeshFrame();
    const auto at = [&](int x, int y) { return &frame[(size_t(y) * kMeshFrameWidth + size_t(x)) * 4]; };
    // The unit square is about 58 pixels from the centre to its side at this view.
    const int cx = kMeshFrameWidth / 2, cy = kMeshFrameHeight / 2;
    const uint8_t* centre = at(cx, cy);
    // Thick where the puffs overlap, yet blended: the clear colour still shows through.
    EXPECT_GT(centre[0], 140);
    EXPECT_LT(centre[0], 245) << "the cloud is opaque";
    EXPECT_GT(centre[0], centre[1] + 40) << "tinted by the instance's colour";
    EXPECT_GT(centre[1], centre[2] + 15);
    // The square's corner, outside every puff, keeps the clear colour.
    const uint8_t* corner = at(cx + 55, cy + 55);
    EXPECT_NEAR(corner[0], 26, 3);
    EXPECT_NEAR(corner[2], 38, 3);
    // Soft: from the centre out past the puffs' rims the red falls step by small step to the clear
    // colour; a flat square would jump at its edge.
    int largest = 0;
    for (int x = cx; x < cx + 70; ++x)
        largest = std::max(largest, std::abs(int(at(x, cy)[0]) - int(at(x + 1, cy)[0])));
    EXPECT_LT(largest, 24) << "the cloud has a hard edge";
    EXPECT_NEAR(at(cx + 70, cy)[0], 26, 3);
    instance->release();
    mesh->release();
    TextureRegistry::release();
}

TEST_F(LegacyMeshDraw, AProgressiveMeshDrawsItsFacesAtFullDetail)
{
    ASSERT_TRUE(gfxOptionsManager::startup(&gl));
    PMXLegacy::Model model;
    model.shaders.push_back(PMXLegacy::Shader{"matte", {}, 1001});
    PMXLegacy::Vary vary;
    vary.name = "Fan";
    // A fan of four triangles about the origin, in four colours (alpha, blue, green, red bytes read
    // as a little-endian word: red on top).
    vary.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    const uint32_t colours[] = {0xFFFFFFFFu, 0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFF00FFu};
    for (int i = 0; i < 5; ++i) {
        PMXLegacy::Vary::Wedge wedge;
        wedge.position = i;
        wedge.colour = colours[i];
        vary.wedges.push_back(wedge);
    }
    vary.faces = {{0, {0, 1, 2}}, {0, {0, 2, 3}}, {0, {0, 3, 4}}, {0, {0, 4, 1}}};
    // Collapses hide the last faces first; drawing is at full detail, so all four show.
    vary.collapses = {{{0, 3, 0, 0}}, {{0, 2, 0, 0}}};
    model.varies.push_back(vary);
    ParentMesh* mesh = ReadLegacyModel(PMXLegacy::WriteModel(model));
    ASSERT_NE(mesh, nullptr);
    auto* fan = dynamic_cast<VaryMesh*>(mesh->getSubMesh(0));
    ASSERT_NE(fan, nullptr);
    MeshInstance* instance = MeshInstance::create();
    instance->attachMesh(mesh);
    fan->adjustDetail(0.0f, 2);
    // Detail 0 applies all but one collapse.
    EXPECT_EQ(fan->visibleFaces, 3);
    RglKit::BeginPerspective(gl, kMeshFrameWidth, kMeshFrameHeight, kMeshClear);
    fan->render(instance, 2, 0, 1.0f, 1.0f);
    EXPECT_EQ(fan->visibleFaces, 4);
    const std::vector<uint8_t> frame = EndMeshFrame();
    EXPECT_EQ(CompareMesh(frame, "legacy_mesh_progressive"), "");
    instance->release();
    mesh->release();
}

TEST_F(LegacyMeshDraw, ASimpleMeshDrawsAsLinesWithoutIndicesAndAsTrianglesWithThem)
{
    ASSERT_TRUE(gfxOptionsManager::startup(&gl));
    std::vector<PMXLegacy::Vertex> corners(4);
    corners[0].position = {-1.0f, -0.8f, 0, 1};
    corners[1].position = {1.0f, -0.8f, 0, 1};
    corners[2].position = {1.0f, 0.8f, 0, 1};
    corners[3].position = {-1.0f, 0.8f, 0, 1};
    struct Case {
        const char* what;
        std::vector<int32_t> indices;
    };
    const Case cases[] = {{"lines", {}}, {"triangles", {0, 1, 2, 0, 2, 3}}};
    QvTest::TempDir dir;
    std::vector<std::vector<uint8_t>> frames;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = PMXLegacy::WriteSimpleMesh("frame", corners, c.indices);
        const std::string path = dir / "simple.pmx";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        SimpleMesh* mesh = SimpleMesh::loadSimpleMesh(path.c_str());
        ASSERT_NE(mesh, nullptr);
        mesh->optimize();
        ASSERT_NE(mesh->vertexArray, nullptr);
        RglKit::BeginPerspective(gl, kMeshFrameWidth, kMeshFrameHeight, kMeshClear);
        gl.setVertexColour(vector4(1.0f, 0.9f, 0.2f, 1.0f));
        mesh->render(0.0f);
        frames.push_back(EndMeshFrame());
        mesh->release();
    }
    EXPECT_EQ(CompareMesh(frames[0], "legacy_simple_mesh_lines"), "");
    EXPECT_EQ(CompareMesh(frames[1], "legacy_simple_mesh_triangles"), "");
}

}  // namespace
