// A legacy model's effect animations without a device: the event file read over the markers of
// "MRKR" forms the model tool writes, an instance framing those markers at its own time, and an
// effect started by an animation's event on an animated marker, following the marker as it moves
// and stopping with its animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/RenderAnim/AnimEvents.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/SimVis/RenderModelEvents.h"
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
// turning about y over six seconds.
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
    sweep.keys = {{0.0, -100.0, {1, 0, 1, 0}}, {6.0, 100.0, {1, 0, 1, 0}}};
    PMXLegacy::MarkerForm::Curve rise;
    rise.channel = "Orbit_translateY";
    rise.keys = {{0.0, 0.0, {1, 0, 1, 0}}, {3.0, 50.0, {1, 0, 1, 0}}, {6.0, 0.0, {1, 0, 1, 0}}};
    PMXLegacy::MarkerForm::Curve turn;
    turn.channel = "Orbit_rotateY";
    turn.keys = {{0.0, 0.0, {1, 0, 1, 0}}, {6.0, 3.0, {1, 0, 1, 0}}};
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
    { name = "Sweep", length = 6 },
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

TEST_F(LegacyModelAnimation, TheEventFileNamesTheModelsMarkersAndStopsAtAnEntryThatIsNoTable)
{
    struct Case {
        const char* name;
        const char* text;  // null: no file
        bool complete;
        size_t sweepEvents;
        std::vector<int32_t> firstMarkers;  // of the earliest event of "sweep"
    };
    const Case cases[] = {
        {"two events, one on a marker", kSweepEvents, true, 2, {}},
        {"a marker named twice and one that is none",
         "effects = { animations = { { name = \"Sweep\" } }, events = {\n"
         "  a = { { \"anim\", \"Sweep\" }, { \"animtime\", \"0\" }, { \"fx\", \"spark\" }, { \"marker\", \"Orbit,Nowhere,Still\" } } } }\n",
         true, 1, {1, 0}},
        {"an event whose markers are all unknown is left out",
         "effects = { animations = { { name = \"Sweep\" } }, events = {\n"
         "  a = { { \"anim\", \"Sweep\" }, { \"fx\", \"spark\" }, { \"marker\", \"orbit\" } } } }\n",
         true, 0, {}},
        {"an entry that is no table ends the file after the event before it",
         "effects = { animations = { { name = \"Sweep\" } }, events = {\n"
         "  { { \"anim\", \"Sweep\" }, { \"fx\", \"spark\" } }, 7, { { \"anim\", \"Sweep\" }, { \"fx\", \"spark\" } } } }\n",
         false, 1, {}},
        {"no file", nullptr, false, 0, {}},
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
        if (sweep != nullptr && !sweep->events.empty()) {
            const AnimEventData& first = sweep->events.back().data;
            if (!c.firstMarkers.empty()) {
                EXPECT_EQ(first.markers, c.firstMarkers);
            }
        }
        EXPECT_EQ(model.findEffectAnimation("Sweep") >= 0, c.text != nullptr);
    }
}

TEST_F(LegacyModelAnimation, AnInstanceFramesItsMarkersAtItsOwnTime)
{
    std::unique_ptr<RenderModelInstance> instance(RenderModelEventSink::MakeInstance(&m_model, m_hull));
    EXPECT_EQ(instance->markerInstanceCount(), 2u) << "a record per marker";
    matrix4 previous;
    instance->getMarkerTransform(1, previous);
    for (const float time : {1.5f, 3.0f, 4.5f}) {
        SCOPED_TRACE(time);
        instance->update(time, 1.5f);
        EXPECT_EQ(instance->getTime(), time);
        matrix4 got, want;
        instance->getMarkerTransform(1, got);
        m_model.getMarkerTransform(1, time, want);
        ExpectNear(got, want, "the marker's frame at the instance's time");
        EXPECT_GT((got.GetRow(3) - previous.GetRow(3)).length(), 10.0f) << "the marker moved on";
        previous = got;
        for (const int32_t index : {-1, 0, 2}) {
            instance->getMarkerTransform(index, got);
            ExpectNear(got, matrix4::ident, "a marker without curves, none, or past the markers");
        }
    }
    RenderModelInstance bare;
    matrix4 got;
    bare.getMarkerTransform(1, got);
    ExpectNear(got, matrix4::ident, "no model");
    EXPECT_EQ(bare.markerInstanceCount(), 0u);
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
        m_model.getMarkerTransform(1, time, marker);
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

}  // namespace
}  // namespace legacy_model_animation
