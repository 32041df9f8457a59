// A legacy model's effect animations without a device: the event file read over the markers of
// "MRKR" forms the model tool writes, an instance keeping a frame per marker that the animations
// listing the marker move (and the joints' frames past the markers), and an effect started by an
// animation's event on an animated marker, following the marker as it moves and stopping with its
// animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/RenderAnim/AnimEvents.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Camera/Camera.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/SimVis/RenderModelEvents.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/FxGL/FXManager.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace legacy_model_animation {
namespace {

// Two markers: "Still" without curves, "Orbit" sweeping along x, rising and falling on y and
// turning about y over an animation's course (its curves are keyed by the fraction played).
std::vector<uint8_t> MarkedModel()
{
    PMXLegacy::MarkerForm still;
    still.name = "Still";
    still.parent = "Root";
    still.position = {0.0, 0.0, -12.0};
    PMXLegacy::MarkerForm orbit;
    orbit.name = "Orbit";
    orbit.parent = "Root";
    orbit.position = {5.0, 5.0, 5.0};
    PMXLegacy::MarkerForm::Curve sweep;
    sweep.channel = "Orbit_translateX";
    sweep.keys = {{0.0, -100.0, {1, 0, 1, 0}}, {1.0, 100.0, {1, 0, 1, 0}}};
    PMXLegacy::MarkerForm::Curve rise;
    rise.channel = "Orbit_translateY";
    rise.keys = {{0.0, 0.0, {1, 0, 1, 0}}, {0.5, 50.0, {1, 0, 1, 0}}, {1.0, 0.0, {1, 0, 1, 0}}};
    PMXLegacy::MarkerForm::Curve turn;
    turn.channel = "Orbit_rotateY";
    turn.keys = {{0.0, 0.0, {1, 0, 1, 0}}, {1.0, 3.0, {1, 0, 1, 0}}};
    orbit.curves = {sweep, rise, turn};
    PMXWrite::ChunkWriter w;
    PMXLegacy::WriteMRKR(w, still);
    PMXLegacy::WriteMRKR(w, orbit);
    return w.finish();
}

void ReadMarkers(const std::vector<uint8_t>& bytes, RenderModel& model)
{
    RamStream stream;
    stream.Attach(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    stream.SetStreamName("marked.pmx");
    IFF iff;
    iff.attach(&stream);
    RenderModel::addParseHandlers(iff, &model);
    ASSERT_EQ(iff.parse(), 0);
    ASSERT_EQ(model.getMarkerCount(), 2u);
}

// The test's own files under an alias of their own, as a model's folder is in the game.
class EventFolder {
public:
    EventFolder()
    {
        std::string windows = m_dir.Path();
        std::replace(windows.begin(), windows.end(), '/', '\\');
        m_aliased = FilePath::AddAlias("animtest", "model events", 100, FilePathHD::Create(windows.c_str(), SM_Read));
    }
    ~EventFolder()
    {
        if (m_aliased)
            FilePath::RemoveAlias("animtest", "model events");
    }
    // The alias path of the written file.
    std::string write(const std::string& name, const std::string& text) const
    {
        QvTest::WriteFile(m_dir / name, text);
        return "animtest:" + name;
    }
    bool aliased() const { return m_aliased; }

private:
    QvTest::TempDir m_dir;
    bool m_aliased = false;
};

constexpr const char* kSweepEvents = R"(
effects = {
  animations = {
    { name = "Sweep", length = 6, markers = { "Orbit" } },
  },
  events = {
    glint = { { "anim", "Sweep" }, { "animtime", "0" }, { "fx", "spark" }, { "marker", "Orbit" } },
    body = { { "anim", "Sweep" }, { "fx", "spark" } },
  },
}
)";

// The effects' level of detail is taken from a camera near the object.
bool CameraAtOrigin(vector3& at)
{
    at = vector3(0.0f, 0.0f, 0.0f);
    return true;
}

class LegacyModelAnimation : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.aliased());
        ReadMarkers(MarkedModel(), m_model);
        SimKit::registerKitClasses();
        SimKit::kitStatic(EntType::Salvage, "animated_hull", 1000.0f, 20.0f);
        m_hull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "animated_hull", nullptr), vector3(10.0f, 20.0f, 30.0f));
        m_hull->getVisibility().visualSpot(0);
        universe->setCurrentPlayerIndex(0);
        FXManager::Initialize();
        FXManager::Instance()->DefineType("spark", 100.0f);
        FXManager::Instance()->clearLog();
        LodFX::Startup();
        LodFX::SetCameraSource(&CameraAtOrigin);
    }
    void TearDown() override
    {
        SimVis::shutdown();
        LodFX::SetCameraSource(nullptr);
        LodFX::Shutdown();
        FXManager::Instance()->reset();
        FXManager::Shutdown();
    }

    SimKit::World m_world;
    EventFolder m_folder;
    HierarchyStatic m_tree;
    RenderModel m_model{m_tree};
    SimKit::KitHull* m_hull = nullptr;
};

void ExpectNear(const matrix4& got, const matrix4& want, const std::string& what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got.m[i], want.m[i], 1e-4f) << what << ", element " << i;
}

TEST_F(LegacyModelAnimation, TheEventFileKeepsEveryEventAndStopsAtAnEntryThatIsNoTable)
{
    struct Case {
        const char* name;
        const char* text;  // null: no file
        bool complete;
        size_t sweepEvents;
        bool effects;  // the animations were read
    };
    const Case cases[] = {
        {"two events, one on a marker", kSweepEvents, true, 2, true},
        // Markers are chosen as the event fires: one naming nothing is kept, its effect then
        // placed on the object.
        {"an event whose marker names nothing",
         "effects = { animations = { { name = \"Sweep\" } }, events = {\n"
         "  a = { { \"anim\", \"Sweep\" }, { \"fx\", \"spark\" }, { \"marker\", \"orbit\" } } } }\n",
         true, 1, true},
        {"an entry that is no table ends the file after the event before it",
         "effects = { animations = { { name = \"Sweep\" } }, events = {\n"
         "  { { \"anim\", \"Sweep\" }, { \"fx\", \"spark\" } }, 7, { { \"anim\", \"Sweep\" }, { \"fx\", \"spark\" } } } }\n",
         false, 1, true},
        {"no events table: the animations stay", "effects = { animations = { { name = \"Sweep\" } } }\n", false, 0, true},
        {"no effects table", "events = { }\n", false, 0, false},
        {"no file", nullptr, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HierarchyStatic tree;
        RenderModel model(tree);
        ReadMarkers(MarkedModel(), model);
        const std::string path = c.text != nullptr ? m_folder.write("case.events", c.text) : "animtest:missing.events";
        EXPECT_EQ(model.loadEvents(path.c_str()), c.complete);
        const AnimEventContainer::Animation* sweep = model.getEvents().findEvent("Sweep");
        EXPECT_EQ(sweep != nullptr ? sweep->events.size() : 0u, c.sweepEvents);
        if (sweep != nullptr) {
            for (const auto& event : sweep->events)
                EXPECT_TRUE(event.data.markers.empty()) << "markers are named by the parameter alone";
        }
        EXPECT_EQ(model.findEffectAnimation("Sweep") >= 0, c.effects);
    }
}

TEST_F(LegacyModelAnimation, AnInstanceKeepsAFramePerMarkerThatItsAnimationsMove)
{
    // A tree of two joints under the markers: "Arm" stands 40 along x from the root.
    HierarchyStatic tree;
    tree.createChild("Root", nullptr, HierarchyTransform{});
    HierarchyJoint* arm = tree.createChild("Arm", "Root", HierarchyTransform{});
    ASSERT_NE(arm, nullptr);
    arm->concatMatrix = matrix4::ident;
    arm->concatMatrix.PutVector3InRow(3, vector3(40.0f, 0.0f, 0.0f));
    RenderModel model(tree);
    ReadMarkers(MarkedModel(), model);
    ASSERT_TRUE(model.loadEvents(m_folder.write("frames.events", kSweepEvents).c_str()));
    ASSERT_EQ(model.findMarker("Orbit"), 1);
    ASSERT_EQ(model.findMarker("Arm"), 3) << "joints come past the two markers";
    ASSERT_EQ(model.findMarker("arm"), -1) << "names match exactly";

    std::unique_ptr<RenderModelInstance> instance(RenderModelEventSink::MakeInstance(&model, m_hull));
    EXPECT_EQ(instance->markerInstanceCount(), 2u) << "a record per marker";
    matrix4 rest[2];
    for (int32_t i = 0; i < 2; ++i) {
        matrix4 got;
        instance->getMarkerTransform(i, got);
        model.getMarkerTransform(i, rest[i]);
        ExpectNear(got, rest[i], "a new record stands at its marker's rest");
    }
    EXPECT_NEAR(rest[0].GetRow(3).z, -12.0f, 1e-4f);
    EXPECT_NEAR(rest[1].GetRow(3).x, 5.0f, 1e-4f);

    // Time alone moves nothing: only a playing animation that lists the marker does.
    instance->update(2.0f, 2.0f);
    matrix4 got;
    instance->getMarkerTransform(1, got);
    ExpectNear(got, rest[1], "no animation playing");

    instance->startEffectAnimation("Sweep", 3.0f);
    matrix4 previous = rest[1];
    for (const float time : {4.5f, 6.0f, 7.5f}) {
        SCOPED_TRACE(time);
        instance->update(time, 1.5f);
        matrix4 want;
        model.getMarkerTransform(1, (time - 3.0f) / 6.0f, want);
        instance->getMarkerTransform(1, got);
        ExpectNear(got, want, "the listed marker at the fraction played");
        EXPECT_GT((got.GetRow(3) - previous.GetRow(3)).length(), 10.0f) << "the marker moved on";
        previous = got;
        instance->getMarkerTransform(0, got);
        ExpectNear(got, rest[0], "a marker the animation does not list");
    }

    // Past the markers the joints: without the object's hierarchy, and past the joints, nothing.
    instance->getMarkerTransform(3, got);
    ExpectNear(got, matrix4::ident, "a joint without a hierarchy");
    HierarchyDynamic joints(&tree);
    instance->setHierarchy(&joints);
    for (const int32_t index : {2, 3}) {
        instance->getMarkerTransform(index, got);
        ExpectNear(got, tree.getJoints()[static_cast<size_t>(index - 2)]->concatMatrix, "a joint's frame");
    }
    for (const int32_t index : {-1, 4, 100}) {
        instance->getMarkerTransform(index, got);
        ExpectNear(got, matrix4::ident, "none, or past markers and joints");
    }
    // While an animator moves the arm, its frame is where the animator has it for the drawn frame.
    class Lift : public MeshAnimator {
    public:
        class Joint : public MeshAnimJoint {
        public:
            explicit Joint(MeshAnimator* owner) : MeshAnimJoint(owner) { m_matrix.PutVector3InRow(3, vector3(0.0f, 0.0f, 5.0f)); }
            const matrix4* updateCoordSys(const HierarchyJoint*) override { return &m_matrix; }
            const matrix4* GetDeterministicMatrix(const HierarchyJoint*) override { return &m_matrix; }

        private:
            matrix4 m_matrix = matrix4::ident;
        };
        bool update(float) override { return true; }
        Joint joint{this};
    };
    auto* lift = new Lift;
    ASSERT_TRUE(joints.addAnimator(lift));
    ASSERT_TRUE(joints.pushAnimJoint(&lift->joint, arm));
    ASSERT_TRUE(joints.isAnimating());
    instance->getMarkerTransform(3, got);
    EXPECT_NEAR(got.GetRow(3).z, 5.0f, 1e-4f) << "the animated arm";
    EXPECT_NEAR(got.GetRow(3).x, 0.0f, 1e-4f) << "not its rest";
    // The frame's joint update leaves every stack at the frame the joint has for the drawn frame.
    const JointAnimStack* armStack = joints.findStackByStatic(arm);
    ASSERT_NE(armStack, nullptr);
    joints.updateJointTxfm();
    for (const JointAnimStack& stack : joints.getStacks()) {
        matrix4 frame;
        ASSERT_TRUE(joints.jointFrame(stack.joint, frame));
        ExpectNear(stack.matrix, frame, "a stack after the update");
    }
    EXPECT_NEAR(armStack->matrix.GetRow(3).z, 5.0f, 1e-4f);
    ASSERT_TRUE(joints.removeAnimator(lift));
    instance->getMarkerTransform(3, got);
    EXPECT_NEAR(got.GetRow(3).x, 40.0f, 1e-4f) << "at rest again";
    joints.updateJointTxfm();
    ExpectNear(armStack->matrix, arm->concatMatrix, "the stack back at rest");

    RenderModelInstance bare;
    bare.getMarkerTransform(1, got);
    ExpectNear(got, matrix4::ident, "no model");
    EXPECT_EQ(bare.markerInstanceCount(), 0u);
    // A model without markers: its joints start at 0.
    HierarchyStatic unmarkedTree;
    unmarkedTree.createChild("Root", nullptr, HierarchyTransform{})->concatMatrix.PutVector3InRow(3, vector3(0.0f, 7.0f, 0.0f));
    RenderModel unmarked(unmarkedTree);
    HierarchyDynamic unmarkedJoints(&unmarkedTree);
    RenderModelInstance plain;
    plain.setRenderModel(&unmarked);
    plain.setHierarchy(&unmarkedJoints);
    EXPECT_EQ(plain.markerInstanceCount(), 0u);
    plain.getMarkerTransform(0, got);
    EXPECT_NEAR(got.GetRow(3).y, 7.0f, 1e-4f) << "index 0 is the first joint";
}

TEST_F(LegacyModelAnimation, AnEffectOnAnAnimatedMarkerFollowsItAndStopsWithItsAnimation)
{
    ASSERT_TRUE(m_model.loadEvents(m_folder.write("sweep.events", kSweepEvents).c_str()));
    std::unique_ptr<RenderModelInstance> instance(RenderModelEventSink::MakeInstance(&m_model, m_hull));
    instance->startEffectAnimation("Sweep", 0.0f);
    ASSERT_TRUE(instance->runningEffectAnimation("Sweep"));
    // The ambient event fires as the animation starts: an effect at the object itself.
    const FXManager::Handle body = FXManager::Instance()->lastCreated();
    ASSERT_NE(body, FXManager::InvalidHandle);
    EXPECT_EQ(instance->extUpdateCount(), 1u);
    // The animation's clock stands at its start: nothing timed fires until it moves on.
    instance->update(0.0f, 0.0f);
    EXPECT_EQ(FXManager::Instance()->lastCreated(), body);
    instance->update(1.0f, 1.0f);
    const FXManager::Handle glint = FXManager::Instance()->lastCreated();
    ASSERT_NE(glint, body) << "the event at the start fired once the clock moved";
    EXPECT_EQ(instance->extUpdateCount(), 2u) << "both follow the object";

    const matrix4 world = RenderModelGetEntTransform(m_hull);
    vector3 last(0.0f, 0.0f, 0.0f);
    for (const float time : {1.0f, 2.0f, 4.0f, 5.5f}) {
        SCOPED_TRACE(time);
        instance->update(time, 0.5f);
        matrix4 marker, at, still;
        m_model.getMarkerTransform(1, time / 6.0f, marker);
        ASSERT_TRUE(FXManager::Instance()->ObjectGetTransform(glint, at));
        ExpectNear(at, marker * world, "the effect on the marker");
        ASSERT_TRUE(FXManager::Instance()->ObjectGetTransform(body, still));
        ExpectNear(still, world, "the effect on the object");
        if (time > 1.0f) {
            EXPECT_GT((at.GetRow(3) - last).length(), 10.0f) << "it moved with the marker";
        }
        last = at.GetRow(3);
    }
    instance->stopEffectAnimation("Sweep");
    EXPECT_FALSE(instance->runningEffectAnimation("Sweep"));
    const std::vector<std::string>& log = FXManager::Instance()->log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "stop spark"), 2) << "both stop with the animation";
    FXManager::Instance()->advance(200.0f);
    instance->update(6.0f, 0.5f);
    EXPECT_EQ(instance->extUpdateCount(), 0u) << "the followers end with their effects";
}

TEST_F(LegacyModelAnimation, EffectEventsTheObjectStartsPlayOnItsVisualWhileTheServiceRuns)
{
    // The hull's type brings the marked model with its event file, as a loaded type does.
    auto typeModel = std::make_shared<EntStatic::Model>();
    typeModel->renderModel = new RenderModel(*typeModel->hierarchy);
    ReadMarkers(MarkedModel(), *typeModel->renderModel);
    ASSERT_TRUE(typeModel->renderModel->loadEvents(m_folder.write("hull.events", kSweepEvents).c_str()));
    const_cast<EntStatic*>(m_hull->getStatic())->model = typeModel;

    // Before the service starts an event is the object's own record alone.
    m_hull->startEffectEvent("Sweep", 0.0f);
    EXPECT_TRUE(m_hull->runningEffectEvent("Sweep"));
    EXPECT_EQ(SimVis::visualCount(), 0u);
    EXPECT_EQ(FXManager::Instance()->lastCreated(), FXManager::InvalidHandle);
    m_hull->stopEffectEvent("Sweep");

    ASSERT_TRUE(SimVis::startup());
    // As a state's set event or a ship script's startEffect starts it.
    m_hull->startEffectEvent("Sweep", 0.0f);
    RenderModelVis* visual = SimVis::visualOf(m_hull->getID());
    ASSERT_NE(visual, nullptr) << "the event made the object's visual";
    ASSERT_NE(visual->getInstance(), nullptr);
    EXPECT_EQ(visual->getInstance()->getRenderModel(), typeModel->renderModel);
    EXPECT_TRUE(visual->hasEffectEvent("Sweep"));
    EXPECT_FALSE(visual->hasEffectEvent("Nothing"));
    EXPECT_TRUE(visual->runningEffectEvent("Sweep"));
    const FXManager::Handle body = FXManager::Instance()->lastCreated();
    ASSERT_NE(body, FXManager::InvalidHandle) << "the animation's ambient event started its effect";

    // The frame's visual step plays it at the render time: the marker's event fires and its effect
    // follows the marker the animation moves.
    const Camera camera;
    const matrix4 world = RenderModelGetEntTransform(m_hull);
    for (const float time : {1.5f, 3.0f}) {
        SCOPED_TRACE(time);
        SimVis::update({m_hull}, camera, time, 1.5f);
        const FXManager::Handle glint = FXManager::Instance()->lastCreated();
        ASSERT_NE(glint, body) << "the marker's event fired";
        matrix4 marker, at;
        typeModel->renderModel->getMarkerTransform(1, time / 6.0f, marker);
        ASSERT_TRUE(FXManager::Instance()->ObjectGetTransform(glint, at));
        ExpectNear(at, marker * world, "the effect on the moving marker");
    }
    EXPECT_EQ(visual->getInstance()->extUpdateCount(), 2u);

    // The state's end stops it on the visual too.
    m_hull->stopEffectEvent("Sweep");
    EXPECT_FALSE(visual->runningEffectEvent("Sweep"));
    const std::vector<std::string>& log = FXManager::Instance()->log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "stop spark"), 2) << "both effects stop with the animation";

    // After the service the visuals are gone and events reach none.
    ASSERT_TRUE(SimVis::shutdown());
    EXPECT_EQ(SimVis::visualCount(), 0u);
    m_hull->startEffectEvent("Sweep", 4.0f);
    EXPECT_EQ(SimVis::visualCount(), 0u);
}

TEST_F(LegacyModelAnimation, AStateSetOnAnObjectStartsTheEffectEventItsTypeHasForIt)
{
    // The type's model has an animation for the set of the state every object starts in (the
    // state's name without its underscore, then "_OnSet"); its event places a spark on the marker.
    constexpr const char* kStateEvents = R"(
effects = {
  animations = {
    { name = "Normal_OnSet", length = 2, markers = { "Orbit" } },
  },
  events = {
    glint = { { "anim", "Normal_OnSet" }, { "animtime", "0.5" }, { "fx", "spark" }, { "marker", "Orbit" } },
  },
}
)";
    auto typeModel = std::make_shared<EntStatic::Model>();
    typeModel->renderModel = new RenderModel(*typeModel->hierarchy);
    ReadMarkers(MarkedModel(), *typeModel->renderModel);
    ASSERT_TRUE(typeModel->renderModel->loadEvents(m_folder.write("state.events", kStateEvents).c_str()));
    // The animation states' tables (no related states) in a data folder of the test's own.
    QvTest::TempDir data;
    QvTest::WriteFile(data / "scripts/MeshAnimation.lua", "inclusive = { }\nexclusive = { }\n");
    std::string windows = data.Path();
    std::replace(windows.begin(), windows.end(), '/', '\\');
    ASSERT_TRUE(FilePath::AddAlias("data", "state tables", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
    EntStatic* type = const_cast<EntStatic*>(m_hull->getStatic());
    struct Undo {
        EntStatic* type;
        ~Undo()
        {
            SimVis::shutdown();
            type->setMADStatic(nullptr);
            Interpolator::m_oldTime = 0.0f;
            MadsSystem::Shutdown();
            FilePath::RemoveAlias("data", "state tables");
        }
    } undo{type};
    ASSERT_TRUE(MadsSystem::Startup());
    type->model = typeModel;
    type->setMADStatic(new MadStateStatic(m_folder.write("state.madState", "-- no functions\n").c_str(),
                                          "animated_hull", typeModel->renderModel));
    ASSERT_TRUE(type->madStatic->hasEvent(MadStateStatic::Set, MADSTATE_Normal));
    ASSERT_FALSE(type->madStatic->hasEvent(MadStateStatic::Set, MADSTATE_Open));

    ASSERT_TRUE(SimVis::startup());
    Interpolator::m_oldTime = 10.0f;
    Interpolator::m_renderTime = 0.0f;
    SimKit::KitHull* made =
        SimKit::file(new SimKit::KitHull(EntType::Salvage, "animated_hull", nullptr), vector3(0.0f, 0.0f, 50.0f));
    RenderModelVis* visual = SimVis::visualOf(made->getID());
    ASSERT_NE(visual, nullptr) << "the new object's state started its event";
    EXPECT_TRUE(visual->runningEffectEvent("Normal_OnSet"));
    EXPECT_TRUE(made->runningEffectEvent("Normal_OnSet"));
    // A state the type has no animation for starts nothing more.
    made->getMadState()->setState(MADSTATE_Open);
    EXPECT_FALSE(made->runningEffectEvent("Open_OnSet"));

    // Played from the render time it began at: the spark half way through, on the moved marker.
    const Camera camera;
    SimVis::update({made}, camera, 10.5f, 0.5f);
    EXPECT_EQ(FXManager::Instance()->lastCreated(), FXManager::InvalidHandle) << "not yet half way";
    SimVis::update({made}, camera, 11.25f, 0.75f);
    const FXManager::Handle glint = FXManager::Instance()->lastCreated();
    ASSERT_NE(glint, FXManager::InvalidHandle);
    matrix4 marker, at;
    typeModel->renderModel->getMarkerTransform(1, 1.25f / 2.0f, marker);
    ASSERT_TRUE(FXManager::Instance()->ObjectGetTransform(glint, at));
    ExpectNear(at, marker * RenderModelGetEntTransform(made), "the spark on the marker");
    // It ends with its animation, and so does its effect's follower.
    SimVis::update({made}, camera, 12.5f, 1.25f);
    EXPECT_FALSE(visual->runningEffectEvent("Normal_OnSet"));
}

}  // namespace
}  // namespace legacy_model_animation
