// The legacy objects' drawing: the fog an object sees and whether its type lets fog cover it, the
// camera's zoom limit by the viewport's field of view, an object's mesh instance drawn at its
// level of detail with "$fogColour" set on every block, and a mesh object drawn through its
// hierarchy (frame counter, root transform, level of detail from the true camera distance, fade,
// visual alpha, fog, mode 3), followed through recording hooks; a hierarchy's own drawing of its
// shown joints, at rest and animated; the object's own mesh instance,
// taken from the game renderer and given back once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Graphics/FogManager.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MeshAnimator.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// Puts the eye of an orbit camera at `eye`, looking down -z, as the game places one: through its
// input view (world to camera) and update().
void PlaceEye(CameraOrbitTarget& camera, const vector3& eye)
{
    matrix4 view = matrix4::ident;
    view.m[12] = -eye.x;
    view.m[13] = -eye.y;
    view.m[14] = -eye.z;
    camera.setUseInputMatrix(true);
    camera.setInputMatrix(view);
    camera.update();
}

class Drawn : public EntWithMesh {
public:
    explicit Drawn(EntType type = EntType::Ship) : EntWithMesh(type, "Lamp", true, nullptr) {}
    const char* saveToken() const override { return "LegacyTestDrawn"; }
};

class SilentProxy : public MeshRenderProxy {
public:
    void Render(SubMesh*, const matrix4&, const MeshInstance*, uint32_t, float, const vector4&, bool) override {}
};

// The shader blocks the recording device makes: each keeps the "$fogColour" values it was given.
struct FakeBlock {
    std::vector<vector4> fog;
};
std::vector<std::unique_ptr<FakeBlock>>& Blocks()
{
    static std::vector<std::unique_ptr<FakeBlock>> blocks;
    return blocks;
}
CompoundStateBlockInstance* NewBlock()
{
    Blocks().push_back(std::make_unique<FakeBlock>());
    return reinterpret_cast<CompoundStateBlockInstance*>(Blocks().back().get());
}
FakeBlock* AsBlock(CompoundStateBlockInstance* block) { return reinterpret_cast<FakeBlock*>(block); }

std::vector<std::string>& Reports()
{
    static std::vector<std::string> reports;
    return reports;
}
void KeepReport(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    Reports().push_back(line);
}

class LegacyMeshDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        EntID::Initialize();
        universe = SimKit::newUniverse();
        for (EntType type : {EntType::Ship, EntType::Asteroid}) {
            EntStatic* record = EntStatic::Create("Lamp", type);
            record->boundingSphere = Collision::Sphere(vector3::zero, 40.0f);
        }
    }
    void TearDown() override
    {
        Camera::setCurrent(nullptr);
        FogManager::release();
        delete universe;
        universe = nullptr;
        staticClose();
        PhysicsEngine::shutdown();
        EntID::Shutdown();
    }
    EntStatic& Type() { return *staticGet(EntType::Ship, "Lamp", false); }
};

TEST_F(LegacyMeshDrawing, TheFogAnObjectSeesFollowsTheFogAndItsType)
{
    struct Case {
        const char* name;
        bool active;
        uint32_t type;
        bool canHaveFog;
        float distance;
        vector4 expected;
        bool shows;
    };
    const vector4 given(0.2f, 0.3f, 0.4f, 0.7f);
    const Case cases[] = {
        {"fog off", false, FogManager::Linear, true, 500.0f, vector4(1.0f, 1.0f, 1.0f, 0.0f), false},
        {"before the start", true, FogManager::Linear, true, 50.0f, vector4(0.5f, 0.6f, 0.7f, 0.0f), false},
        {"a quarter in", true, FogManager::Linear, true, 300.0f, vector4(0.5f, 0.6f, 0.7f, 0.25f), true},
        {"the middle: the density caps it", true, FogManager::Linear, true, 500.0f, vector4(0.5f, 0.6f, 0.7f, 0.5f), true},
        {"past the end", true, FogManager::Linear, true, 5000.0f, vector4(0.5f, 0.6f, 0.7f, 0.5f), true},
        {"a type fog may not cover", true, FogManager::Linear, false, 500.0f, vector4(0.5f, 0.6f, 0.7f, 0.0f), false},
        {"exponential fog leaves what was given", true, FogManager::Exponential, true, 500.0f, given, true},
    };
    FogManager* fog = FogManager::i();
    fog->setFogStart(100.0f);
    fog->setFogEnd(900.0f);
    fog->setFogDensity(0.5f);
    fog->setFogColour(vector4(0.5f, 0.6f, 0.7f, 1.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fog->setFogActive(c.active);
        fog->setFogType(c.type);
        Type().canHaveFog = c.canHaveFog;
        Drawn lamp;
        lamp.setDistanceToCamera(c.distance);
        vector4 colour = given;
        EXPECT_EQ(lamp.computeFogColour(colour), c.shows);
        EXPECT_FLOAT_EQ(colour.x, c.expected.x);
        EXPECT_FLOAT_EQ(colour.y, c.expected.y);
        EXPECT_FLOAT_EQ(colour.z, c.expected.z);
        EXPECT_FLOAT_EQ(colour.w, c.expected.w);
    }
    // A fog that may not be switched on stays off.
    fog->setFogActive(false);
    fog->setFogCanActivate(false);
    EXPECT_FALSE(fog->setFogActive(true));
    EXPECT_FALSE(fog->isActive());
}

TEST_F(LegacyMeshDrawing, TheZoomLimitTakesTheViewportsFieldOfViewNarrowedByAnAspectBelowOne)
{
    struct Case {
        const char* name;
        bool viewport;
        float fov, aspect, asked, least;
    };
    // Radius 40 x factor 2 = 80 over the sine of half the field of view.
    const Case cases[] = {
        {"nearer than the limit", true, 60.0f, 4.0f / 3.0f, 100.0f, 160.0f},
        {"farther stays", true, 60.0f, 4.0f / 3.0f, 200.0f, 200.0f},
        {"a tall viewport narrows the view", true, 60.0f, 0.5f, 100.0f, 80.0f / std::sin(15.0f * 3.14159265f / 180.0f)},
        {"a square one does not", true, 60.0f, 1.0f, 100.0f, 160.0f},
        {"no viewport", false, 60.0f, 1.0f, 100.0f, 100.0f},
    };
    Type().minimumZoomFactor = 2.0f;
    Drawn lamp;
    Camera viewport;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewport.setVerticalFOV(c.fov);
        viewport.setAspectRatio(c.aspect);
        Camera::setCurrent(c.viewport ? &viewport : nullptr);
        float distance = c.asked;
        lamp.validateZoomDistance(distance);
        EXPECT_NEAR(distance, c.least, 1e-2f);
    }
}

TEST_F(LegacyMeshDrawing, AnObjectsMeshInstanceDrawsAtItsLevelWithTheFogOnEveryBlock)
{
    Blocks().clear();
    Reports().clear();
    MeshDeviceReset();
    MeshDeviceHooks hooks = MeshDeviceDefaults();
    hooks.copyShader = [](const CompoundStateBlockInstance*) { return NewBlock(); };
    hooks.deleteShader = [](CompoundStateBlockInstance*) {};
    hooks.setByName = [](CompoundStateBlockInstance* block, const char* name, const void* value) {
        if (std::string(name) == "$fogColour")
            AsBlock(block)->fog.push_back(*static_cast<const vector4*>(value));
    };
    MeshDeviceInstall(hooks);
    auto* mesh = new ParentMesh;
    for (int i = 0; i < 3; ++i)
        mesh->getShaderList(SBT_Base)->push_back(NewBlock());
    // A block of another list is not drawn now.
    mesh->getShaderList(SBT_Light)->push_back(NewBlock());
    MeshInstance* instance = MeshInstance::create();
    instance->attachMesh(mesh);
    const size_t copies = Blocks().size();

    Type().upLOD = {1000.0f, 4000.0f};
    Type().downLOD = {800.0f, 3500.0f};
    FogManager* fog = FogManager::i();
    fog->setFogType(FogManager::Linear);
    fog->setFogStart(0.0f);
    fog->setFogEnd(10000.0f);
    fog->setFogDensity(1.0f);
    fog->setFogColour(vector4(0.1f, 0.2f, 0.3f, 1.0f));
    fog->setFogActive(true);
    Drawn lamp;
    lamp.setMeshInstance(instance);
    dbOutputHandlerAdd(KeepReport);
    {
        // The legacy parent mesh's whole-mesh path is obsolete: it reports and draws nothing.
        QvTest::FatalReportsExpected expected;
        struct Step {
            float distance;
            uint32_t lod;
        };
        // Up past each step, down only below the level's down distance.
        for (const Step& step : {Step{500.0f, 0}, Step{2000.0f, 1}, Step{900.0f, 1}, Step{700.0f, 0}, Step{5000.0f, 2}}) {
            lamp.setDistanceToCamera(step.distance);
            matrix4 transform = matrix4::ident;
            lamp.render(transform);
            EXPECT_EQ(lamp.getCurrentLOD(), step.lod) << step.distance;
        }
    }
    dbOutputHandlerRmv(KeepReport);
    size_t obsolete = 0;
    for (const std::string& report : Reports())
        obsolete += report.find("obsolete") != std::string::npos ? 1 : 0;
    EXPECT_EQ(obsolete, 5u);
    ASSERT_EQ(copies, 8u);
    // The copies of the drawn list (made after the mesh's four) each got every frame's fog.
    for (size_t i = 4; i < copies; ++i) {
        const std::vector<vector4>& given = Blocks()[i]->fog;
        if (i == 7) {
            EXPECT_TRUE(given.empty()) << "the light list's copy";
            continue;
        }
        ASSERT_EQ(given.size(), 5u) << i;
        EXPECT_FLOAT_EQ(given[0].w, 0.05f);
        EXPECT_FLOAT_EQ(given[4].x, 0.1f);
        EXPECT_FLOAT_EQ(given[4].w, 0.5f);
    }
    // Without a mesh instance nothing is drawn.
    lamp.setMeshInstance(nullptr);
    lamp.setDistanceToCamera(100.0f);
    matrix4 transform = matrix4::ident;
    lamp.render(transform);
    EXPECT_EQ(lamp.getCurrentLOD(), 2u);
    instance->release();
    mesh->release();
    MeshDeviceReset();
}

TEST_F(LegacyMeshDrawing, AMeshObjectDrawsThroughItsHierarchyFromTheTrueCameraDistance)
{
    HierarchyStatic tree;
    tree.createChild("Root", nullptr, HierarchyTransform{})->attachRenderableIndex(0);
    EntStatic& type = Type();
    type.hierarchy = &tree;
    type.upLOD = {1000.0f, 4000.0f};
    type.dscl = 0.001f;
    type.dsclRange = 100000.0f;
    type.dsclFarRange = 200000.0f;
    FogManager* fog = FogManager::i();
    fog->setFogType(FogManager::Linear);
    fog->setFogStart(0.0f);
    fog->setFogEnd(8000.0f);
    fog->setFogDensity(1.0f);
    fog->setFogColour(vector4(0.1f, 0.2f, 0.3f, 1.0f));
    fog->setFogActive(true);
    Drawn lamp;
    lamp.setPosition(vector3(0.0f, 0.0f, 3000.0f));
    // The camera distance the pass keeps says the first level; the eye is 3000 away.
    lamp.setDistanceToCamera(500.0f);
    lamp.computeDscl(500.0f);
    CameraOrbitTarget camera;
    PlaceEye(camera, vector3::zero);
    SilentProxy proxy;
    proxy.frameCounter = 41;
    EXPECT_EQ(lamp.getLOD(nullptr), 0u);
    EXPECT_EQ(lamp.getLOD(&camera), 1u);
    QvTest::StandInRecorder recorder;
    lamp.customRender(&camera, proxy);
    EXPECT_EQ(lamp.getLastRenderedFrame(), 41u);
    EXPECT_EQ(lamp.getCurrentLOD(), 1u);
    const HierarchyDynamic::Drawn& drawn = lamp.getHierarchy()->lastDrawn();
    EXPECT_EQ(drawn.count, 1u);
    EXPECT_EQ(drawn.mode, 3);
    EXPECT_EQ(drawn.lod, 1u);
    EXPECT_EQ(drawn.alpha, 1.0f);
    EXPECT_EQ(drawn.greebleAlpha, 1.0f);
    // The fog at the pass's camera distance, 500 of 8000.
    EXPECT_FLOAT_EQ(drawn.colour.x, 0.1f);
    EXPECT_FLOAT_EQ(drawn.colour.w, 0.0625f);
    // The root: the object's axes scaled by 1 + the near-plane scale (0.001 x 500), then its place.
    EXPECT_FLOAT_EQ(drawn.root.m[0], 1.5f);
    EXPECT_FLOAT_EQ(drawn.root.m[5], 1.5f);
    EXPECT_FLOAT_EQ(drawn.root.m[10], 1.5f);
    EXPECT_FLOAT_EQ(drawn.root.m[14], 3000.0f);
    EXPECT_EQ(drawn.root.m[15], 1.0f);
    EXPECT_TRUE(recorder.names().empty()) << "the hierarchy draws itself";

    // Farther than the last step by the eye: the top level.
    PlaceEye(camera, vector3(0.0f, 0.0f, -2000.0f));
    ASSERT_FLOAT_EQ(camera.getPosition().z, -2000.0f);
    EXPECT_EQ(lamp.getLOD(&camera), 2u);
    // Without a greeble-on type, the greebles fade out.
    type.greeblesOff = 1;
    lamp.customRender(&camera, proxy);
    EXPECT_EQ(lamp.getHierarchy()->lastDrawn().greebleAlpha, 0.0f);
    EXPECT_EQ(lamp.getHierarchy()->lastDrawn().lod, 2u);
    EXPECT_EQ(lamp.getHierarchy()->lastDrawn().count, 2u);
}

TEST_F(LegacyMeshDrawing, AnObjectWithoutAMeshInViewDrawsNothingThroughItsHierarchy)
{
    HierarchyStatic tree;
    tree.createChild("Root", nullptr, HierarchyTransform{});
    Type().hierarchy = &tree;
    Type().meshRenderLimit = 1000.0f;
    Type().dotRenderLimit = 2000.0f;
    Drawn lamp;
    universe->spliceNewbornList();
    SilentProxy proxy;
    QvTest::StandInRecorder recorder;
    for (float distance : {500.0f, 5000.0f}) {
        lamp.setDistanceToCamera(distance);
        lamp.render(nullptr, proxy);
    }
    EXPECT_TRUE(recorder.names().empty());
    EXPECT_EQ(lamp.getHierarchy()->lastDrawn().mode, 3);
}


// A proxy that keeps the matrix each sub-mesh level was handed with.
class PlacingProxy : public MeshRenderProxy {
public:
    std::vector<std::pair<const SubMesh*, matrix4>> drawn;
    void Render(SubMesh* mesh, const matrix4& world, const MeshInstance*, uint32_t, float, const vector4&, bool) override
    {
        drawn.emplace_back(mesh, world);
    }
};

// A joint that the drawn frame has `by` off its rest place (the simulation's frame stays at rest).
class Slide : public MeshAnimator {
public:
    class Joint : public MeshAnimJoint {
    public:
        Joint(Slide* owner, const vector3& by) : MeshAnimJoint(owner), m_by(by) {}
        const matrix4* updateCoordSys(const HierarchyJoint* joint) override
        {
            MakeJointMatrix(m_matrix, joint->localRotation, joint->localPosition + m_by);
            return &m_matrix;
        }
        const matrix4* GetDeterministicMatrix(const HierarchyJoint* joint) override
        {
            MakeJointMatrix(m_matrix, joint->localRotation, joint->localPosition);
            return &m_matrix;
        }

    private:
        vector3 m_by;
        matrix4 m_matrix = matrix4::ident;
    };
    bool update(float) override { return true; }
};

TEST(LegacyHierarchyDrawing, ShownJointsDrawInModelSpaceAndMoveWithTheirAnimatedJoints)
{
    // Root; Tower raised 10 on y under it, Mast 5 further up under the tower; Bare carries nothing.
    // Each of the first three carries one mesh, stored in model space as the legacy models are.
    HierarchyStatic tree;
    HierarchyTransform rest{};
    tree.createChild("Root", nullptr, rest);
    rest.position = vector3(0.0f, 10.0f, 0.0f);
    tree.createChild("Tower", "Root", rest);
    rest.position = vector3(0.0f, 5.0f, 0.0f);
    tree.createChild("Mast", "Tower", rest);
    tree.createChild("Bare", "Root", rest);
    tree.getRoot()->updateTransform(vector3::zero, matrix3::ident);
    ParentMesh mesh;
    std::vector<const SubMesh*> levels;
    for (const char* joint : {"Root", "Tower", "Mast"}) {
        MultiMesh* multi = MultiMesh::create();
        multi->parentName = joint;
        multi->levels.push_back(BasicMesh::create());
        levels.push_back(multi->levels.back());
        mesh.addSubMesh(multi);
    }
    tree.setParentMesh(&mesh);
    matrix4 root = matrix4::ident;
    root.m[12] = 100.0f;
    const vector4 none(0.0f, 0.0f, 0.0f, 0.0f);

    struct Case {
        const char* name;
        bool towerShown;
        bool sliding;
        float alpha;
        // Per mesh (root, tower, mast): drawn, and its x when drawn.
        bool drawn[3];
        float x[3];
    };
    const Case cases[] = {
        {"at rest every mesh takes the object's matrix", true, false, 1.0f, {true, true, true}, {100, 100, 100}},
        {"a hidden joint hides its subtree", false, false, 1.0f, {true, false, false}, {100, 0, 0}},
        {"alpha 0 draws nothing", true, false, 0.0f, {false, false, false}, {0, 0, 0}},
        {"the sliding tower carries the mast along", true, true, 1.0f, {true, true, true}, {100, 107, 107}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HierarchyDynamic hierarchy(&tree);
        Slide* slide = nullptr;
        std::unique_ptr<Slide::Joint> joint;
        if (c.sliding) {
            slide = new Slide;
            joint = std::make_unique<Slide::Joint>(slide, vector3(7.0f, 0.0f, 0.0f));
            ASSERT_TRUE(hierarchy.addAnimator(slide));
            ASSERT_TRUE(hierarchy.pushAnimJoint(joint.get(), tree.getJoint("Tower")));
        }
        hierarchy.setJointVisible(tree.getJoint("Tower"), c.towerShown);
        PlacingProxy proxy;
        hierarchy.render(nullptr, root, proxy, nullptr, 0, c.alpha, 0.0f, none, 3);
        EXPECT_EQ(hierarchy.lastDrawn().count, 1u) << "the call is recorded, drawn or not";
        size_t expected = 0;
        for (int i = 0; i < 3; ++i) {
            const auto found = std::find_if(proxy.drawn.begin(), proxy.drawn.end(),
                                            [&](const auto& entry) { return entry.first == levels[size_t(i)]; });
            EXPECT_EQ(found != proxy.drawn.end(), c.drawn[i]) << "mesh " << i;
            if (!c.drawn[i] || found == proxy.drawn.end())
                continue;
            ++expected;
            EXPECT_FLOAT_EQ(found->second.m[12], c.x[i]) << "mesh " << i;
            EXPECT_FLOAT_EQ(found->second.m[13], 0.0f) << "model space: no joint offset added, mesh " << i;
            EXPECT_FLOAT_EQ(found->second.m[0], 1.0f);
        }
        EXPECT_EQ(proxy.drawn.size(), expected) << "each mesh once, nothing for the bare joint";
        if (c.sliding) {
            ASSERT_TRUE(hierarchy.removeAnimator(slide));
        }
    }
}

}  // namespace

namespace {

// What the game renderer's mesh hooks were asked: the meshes attached, the instances released.
struct MeshHookCalls {
    std::vector<const Mesh*> attached;
    std::vector<const MeshInstance*> released;
};
MeshHookCalls& HookCalls()
{
    static MeshHookCalls calls;
    return calls;
}
// The instances the hooks hand out: tokens the object only keeps and hands back.
MeshInstance* Token(size_t i)
{
    static char tokens[8];
    return reinterpret_cast<MeshInstance*>(&tokens[i % 8]);
}

// An object takes its own instance of its type's mesh from the game renderer when it is made, and
// gives that one back exactly once: when it goes, or when an instance is handed in instead (which
// its giver keeps). Without the game renderer, or without a model, it has none.
TEST_F(LegacyMeshDrawing, AnObjectTakesItsOwnMeshInstanceFromTheGameRendererAndGivesItBackOnce)
{
    auto model = std::make_shared<EntStatic::Model>();
    model->mesh = new ParentMesh;
    const Mesh* mesh = model->mesh;
    Type().model = model;
    HookCalls() = MeshHookCalls{};
    struct Hooks {
        Hooks()
        {
            SimHooks::drawing().attachMesh = [](Mesh* given) {
                HookCalls().attached.push_back(given);
                return Token(HookCalls().attached.size());
            };
            SimHooks::drawing().releaseMesh = [](MeshInstance* instance) { HookCalls().released.push_back(instance); };
        }
        ~Hooks() { SimHooks::drawing() = SimHooks::Drawing(); }
    };
    {
        // No game renderer: nothing to attach.
        Drawn lamp;
        EXPECT_EQ(lamp.getMeshInstance(), nullptr);
    }
    {
        Hooks hooks;
        {
            Drawn lamp;
            ASSERT_EQ(HookCalls().attached, (std::vector<const Mesh*>{mesh}));
            EXPECT_EQ(lamp.getMeshInstance(), Token(1));
            EXPECT_TRUE(HookCalls().released.empty());
        }
        EXPECT_EQ(HookCalls().released, (std::vector<const MeshInstance*>{Token(1)}));
        {
            // A type without a model draws nothing and asks for nothing.
            Drawn rock(EntType::Asteroid);
            EXPECT_EQ(rock.getMeshInstance(), nullptr);
            EXPECT_EQ(HookCalls().attached.size(), 1u);
        }
        {
            Drawn lamp;
            ASSERT_EQ(lamp.getMeshInstance(), Token(2));
            // A handed-in instance replaces the attached one, which goes back at once; the handed-in
            // one stays its giver's.
            lamp.setMeshInstance(Token(7));
            EXPECT_EQ(HookCalls().released, (std::vector<const MeshInstance*>{Token(1), Token(2)}));
            EXPECT_EQ(lamp.getMeshInstance(), Token(7));
        }
        EXPECT_EQ(HookCalls().released, (std::vector<const MeshInstance*>{Token(1), Token(2)}));
    }
    EXPECT_EQ(HookCalls().attached.size(), 2u);
}

}  // namespace
