// Effect animations of a render model read from its event file and played on a ship: events at
// their times, ambient sounds, children by a parameter, modes, game events, and the updaters that
// make effects and sounds follow markers; all against the recording effects and sound managers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SimVis/EffectContainer.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/RenderAnim/AnimEvents.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/SimVis/RenderModelEvents.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXRecordStyle.h"
#include "Source/SoundManager/SoundEntity.h"
#include "Source/SoundManager/SoundManager.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/SoundPatches.h"
#include "tests/Support/Sim/GameEventListener.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/VisualKit.h"

namespace {

// Markers at the given positions (no parents, no turn).
void AddMarkers(RenderModel& model, const std::vector<std::pair<std::string, vector3>>& markers)
{
    // The helper returns void because ASSERT_TRUE needs that. A failure here leaves just the
    // helper, and the calling test or run goes on. Marker indices follow the list's order, so with
    // {"Dish", "Tail"} the dish is 0 and the tail 1.
    ASSERT_TRUE(SimKit::AddMarkers(model, markers));
}

// The event times are fractions of the animation's length: "mid" at 0.5 of the 2-second Damage
// fires one second after the start. The mixed cases ("damage", "DAMAGE"), the unknown marker
// "Nowhere" and the malformed entries of "odd" are deliberate input for the tests below, which
// also count on these exact times and ranges.
const char* kEvents = R"(
effects = {
  animations = {
    { name = "Damage", length = 2, parent = "", markers = { "Dish", "Nowhere" } },
    { name = "DamageLight", length = 1, loop = 1, parent = "damage", minimum = 0, maximum = 0.5 },
    { name = "DamageHeavy", length = 1, loop = 1, parent = "Damage", minimum = 0.4, maximum = 1 },
    { name = "Hum", length = 1, loop = 1 },
  },
  events = {
    hum = { { "anim", "Hum" }, { "sound", "engine_hum" }, { "marker", "Dish" } },
    beat = { { "anim", "hum" }, { "animtime", "0.5" }, { "gameEv", "Beat" } },
    start = { { "anim", "Damage" }, { "animtime", "0" }, { "fx", "spark" }, { "marker", "Dish" } },
    mid = { { "anim", "DAMAGE" }, { "animtime", "0.5" }, { "fx", "flash,flash" }, { "fx_scale", "2.5" }, { "marker", "Dish" } },
    death = { { "anim", "Damage" }, { "animtime", "1" }, { "gameEv", "ShipDied" } },
    light = { { "anim", "DamageLight" }, { "animtime", "0.5" }, { "fx", "glow" } },
    bad = { { "anim", "Damage" }, { "animtime", "0.2" }, { "fx", "spark" }, { "marker", "Nowhere,Either" } },
    odd = { { "anim", "Damage" }, { "animtime", "0.3" }, { "fx" }, { "a", "b", "c" } },
  },
}
)";

// Records the render model events published while it exists, so a test creates it before the
// updates whose events it wants to see.
class Published : public SimKit::GameEventListener {
public:
    void OnEvent(const GameEventSys::Event& event) override
    {
        // The kind must be checked before the cast: other game events arrive here too and have no
        // such name to read.
        if (event.m_kind == kGameEventRenderModel)
            names.push_back(static_cast<const RenderModelGameEvent&>(event).name);
    }
    // In order of arrival with repeats kept, so a test can tell an event fired twice from one
    // fired once.
    std::vector<std::string> names;
};

// Counts entries equal to the whole text, not ones that contain it: "create spark" does not match
// a longer line.
long Count(const std::vector<std::string>& log, const std::string& entry)
{
    return std::count(log.begin(), log.end(), entry);
}

// Member order matters here: the sounds and the world are built before SetUp spawns the ship, and
// the tree before the model that refers to it. TearDown deletes the instance while the ship, model
// and world it was made from still exist.
class EffectAnimationTest : public ::testing::Test {
protected:
    // The ambient sounds' patches load by name, as the game's patch classes make them.
    QvTest::AnyPatchSounds m_sounds;

    void SetUp() override
    {
        // The effects manager is a singleton shared with other tests, so its log and live effects
        // are emptied before the types are defined. Without this, the counts of "create" and
        // "stop" entries would include earlier ones.
        FXManager* fx = FXManager::Instance();
        fx->reset();
        fx->DefineType("spark", 0.0f);
        fx->DefineType("flash", 0.0f);
        fx->DefineType("glow", 0.0f);
        m_data.SynthesizeDefinitions(false);
        m_data.Write("ships/radar.events", kEvents);
        m_ship = SimKit::spawnShip(0, vector3(100, 0, 0));
        // The two markers lie 10 units apart on the ship's z axis; the stretched effect's length
        // below rests on that.
        AddMarkers(m_model, {{"Dish", vector3(0, 0, 5)}, {"Tail", vector3(0, 0, -5)}});
    }
    void TearDown() override
    {
        // Tests that make no instance leave the pointer null, for which delete does nothing. The
        // instance goes first, before the manager holding the effects it started is reset.
        delete m_instance;
        FXManager::Instance()->reset();
    }
    // Loads the events before making the instance. Tests that need a model without events, or that
    // check the loading itself, skip this and do their own setup.
    void Play()
    {
        ASSERT_TRUE(m_model.loadEvents("data:ships/radar.events"));
        m_instance = RenderModelEventSink::MakeInstance(&m_model, nullptr, m_ship);
    }
    void SeeShip(bool seen)
    {
        // Visibility is kept per player, and the sound test depends on what the current player
        // sees, so that player's index is the one to set.
        Player* viewer = universe->getCurrentPlayer();
        ASSERT_NE(viewer, nullptr);
        m_ship->getVisibility().inherentlyVisible(static_cast<uint32_t>(viewer->m_playerIndex), seen ? VisFull : VisNone);
    }
    const std::vector<std::string>& Log() const { return FXManager::Instance()->log(); }

    SimKit::World m_world{2};
    StaticDataTest::DataFolder m_data;
    HierarchyStatic m_tree;
    // Refers to m_tree, so it has to stay declared after it.
    RenderModel m_model{m_tree};
    // Spawned into m_world; the fixture does not delete it.
    SimKit::KitShip* m_ship = nullptr;
    // Owned by the fixture and deleted in TearDown.
    RenderModelInstance* m_instance = nullptr;
};

}  // namespace

TEST_F(EffectAnimationTest, TheEventFileGivesLowerCaseAnimationsSortedEventsAndChildren)
{
    ASSERT_TRUE(m_model.loadEvents("data:ships/radar.events"));
    // The lookup ignores case although the stored name is lower case. Setting an effect variable
    // is stricter, as a later test shows.
    const AnimEventContainer::Animation* damage = m_model.getEvents().findEvent("DaMaGe");
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->name, "damage");
    // start 0, odd 0.3, mid 0.5, death 1; "bad" names no marker the model has and is skipped.
    std::vector<float> times;
    for (const auto& event : damage->events)
        times.push_back(event.time);
    // The file lists the events in another order, so this checks the sorting as well as the
    // skipped "bad" event.
    EXPECT_EQ(times, (std::vector<float>{0.0f, 0.3f, 0.5f, 1.0f}));
    // Event 1 is "odd" at 0.3: just its "anim" and "animtime" pairs remain, while { "fx" } and {
    // "a", "b", "c" } are dropped without losing the event.
    EXPECT_EQ(damage->events[1].data.params.size(), 2u) << "entries of one or three strings add nothing";
    EXPECT_EQ(damage->events[0].data.markers, (std::vector<int32_t>{0}));
    EXPECT_TRUE(damage->events[3].data.markers.empty()) << "an event without markers has none of its own";
    const AnimEventContainer::Animation* hum = m_model.getEvents().findEvent("hum");
    ASSERT_NE(hum, nullptr);
    // The time of -1 also sorts the ambient event ahead of "beat" at 0.5, which is why it is at
    // the front.
    EXPECT_EQ(hum->events.front().time, -1.0f) << "no time: ambient";
    const EffectAnimation* parent = m_model.getEffectAnimation(m_model.findEffectAnimation("Damage"));
    ASSERT_NE(parent, nullptr);
    // One child names its parent "damage" and the other "Damage", so parents are matched without
    // regard to case.
    EXPECT_EQ(parent->children.size(), 2u);
    EXPECT_EQ(parent->markers, (std::vector<int32_t>{0})) << "names that match nothing are dropped";
    // The length is 2 seconds, so its inverse is 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(parent->inverseLength, 0.5f);
    // A failed load must not leave the previous file's events in place; the model held four Damage
    // events until this call.
    EXPECT_FALSE(m_model.loadEvents("data:ships/missing.events"));
    EXPECT_TRUE(m_model.getEvents().animations().empty()) << "emptied first";
}

TEST_F(EffectAnimationTest, BrokenEventFilesLeaveTheModelWithoutEvents)
{
    // In turn: effects that is no table, no effects at all, a number where an event belongs, a
    // number where an animation belongs, and a file that ends inside its tables.
    const char* broken[] = {"effects = 3\n", "nothing = {}\n", "effects = { events = { 7 } }\n",
                            "effects = { animations = { 3 } }\n", "effects = { events = {\n"};
    for (const char* text : broken) {
        m_data.Write("ships/broken.events", text);
        // A new model each time, so that an empty result comes from this text and not from an
        // earlier one.
        RenderModel model(m_tree);
        EXPECT_FALSE(model.loadEvents("data:ships/broken.events")) << text;
        EXPECT_TRUE(model.getEvents().animations().empty()) << text;
    }
}

// An events file with nothing in it is warned by name (the model has no effects or events); a file
// with content that is no events table is refused as before, without being called empty.
TEST_F(EffectAnimationTest, AnEmptyEventsFileIsWarnedByName)
{
    // Comments and blank lines count as empty, Windows line ends included. Text that parses but
    // holds no events table does not.
    const struct {
        const char* text;
        bool empty;
    } cases[] = {{"", true}, {"-- to be written\n\n   \r\n", true}, {"nothing = {}\n", false}, {"effects = 3\n", false}};
    for (const auto& c : cases) {
        m_data.Write("ships/quiet.events", c.text);
        // Made anew for each case, so that a warning from the case before cannot satisfy this one.
        SimKit::Diagnostics diagnostics;
        RenderModel model(m_tree);
        EXPECT_FALSE(model.loadEvents("data:ships/quiet.events")) << c.text;
        EXPECT_TRUE(model.getEvents().animations().empty()) << c.text;
        // Compared with the flag and not just expected, so a needless warning fails the test as
        // much as a missing one.
        EXPECT_EQ(diagnostics.contains("the events file data:ships/quiet.events is empty"), c.empty) << c.text;
        EXPECT_EQ(diagnostics.fatalCount(), 0u) << c.text;
    }
}

TEST_F(EffectAnimationTest, AScriptedDamageAnimationFiresItsEventsAtTheirTimesAndStopsItsEffectsAtTheEnd)
{
    Play();
    Published published;
    // Starting at 10 rather than 0 shows that the times count from the start. With length 2, the
    // position is (time - 10) / 2: 10.5 gives 0.25, 12 gives 1 and 12.5 gives 1.25.
    m_instance->startEffectAnimation("Damage", 10.0f);
    // A step of no length fires nothing, not even the event at 0, which waits for the first step
    // that moves.
    m_instance->update(10.0f, 0.0f);
    EXPECT_TRUE(Log().empty()) << "nothing before the time moves";
    m_instance->update(10.5f, 0.5f);  // [0, 0.25]: the spark at 0
    EXPECT_EQ(Count(Log(), "create spark"), 1);
    EXPECT_EQ(m_instance->extUpdateCount(), 1u) << "the spark follows its marker";
    m_instance->update(11.0f, 0.5f);  // [0.25, 0.5]: the flash at 0.5
    EXPECT_EQ(Count(Log(), "create flash"), 1);
    m_instance->update(12.0f, 1.0f);  // [0.5, 1]: 0.5 again (both ends count) and the death event
    EXPECT_EQ(Count(Log(), "create flash"), 2);
    EXPECT_EQ(published.names, (std::vector<std::string>{"ShipDied"}));
    // At position 1 exactly the animation still runs; it ends when the time goes beyond its
    // length.
    EXPECT_TRUE(m_instance->runningEffectAnimation("Damage"));
    m_instance->update(12.5f, 0.5f);  // past the length: ends, and stops what it started
    EXPECT_FALSE(m_instance->runningEffectAnimation("Damage"));
    EXPECT_EQ(Count(Log(), "stop spark"), 1);
    // Both flashes are stopped, the repeated one too, so the animation keeps track of each effect
    // it started and not one per event.
    EXPECT_EQ(Count(Log(), "stop flash"), 2);
    // A stopped effect ends at its next update (the effects' frame).
    FXManager::Instance()->advance(0.0f);
    EXPECT_EQ(FXManager::Instance()->liveCount(), 0u);
    // Updaters are dropped here and not when the effect is stopped, so the effects have to be
    // advanced first for this pass to find them ended.
    m_instance->updateExternals();
    EXPECT_EQ(m_instance->extUpdateCount(), 0u) << "the updaters of ended effects go";
    // The step to 12.5 begins at position 1, where the death event lies, yet the event is not
    // published again as the animation ends.
    EXPECT_EQ(published.names.size(), 1u);
}

TEST_F(EffectAnimationTest, EffectsFollowTheirMarkerHideWithTheirAnimationAndTakeTheirScale)
{
    Play();
    m_instance->startEffectAnimation("Damage", 0.0f);
    // One large step over half the length fires each event inside it, so a low frame rate skips
    // none of these.
    m_instance->update(1.0f, 1.0f);  // [0, 0.5]: spark and flash
    const FXManager* fx = FXManager::Instance();
    const FXRecordObject* flash = nullptr;
    const FXRecordObject* spark = nullptr;
    for (const FXManager::FXCache& entry : fx->Table()) {
        // A table entry's handle may no longer lead to an object, hence the null check before the
        // type name is read.
        const FXRecordObject* object = fx->find(entry.handle);
        if (object != nullptr && object->typeName() == "flash")
            flash = object;
        if (object != nullptr && object->typeName() == "spark")
            spark = object;
    }
    ASSERT_NE(flash, nullptr);
    ASSERT_NE(spark, nullptr);
    EXPECT_FLOAT_EQ(flash->scale, 2.5f);
    // Vectors are rows here: the marker's offset is turned by the ship's axes and then moved to
    // its position. The effect's own position is row 3 of its transform.
    const vector3 dish = vector3(0, 0, 5) * m_ship->getCoordSys() + m_ship->getPosition();
    EXPECT_NEAR((spark->transform.GetRow(3) - dish).length(), 0.0f, 1e-4f);
    m_ship->setPosition(vector3(300, 0, 0));
    // No animation update or world tick is needed: the updaters alone bring the effect to the
    // ship's new place.
    m_instance->updateExternals();
    EXPECT_NEAR((spark->transform.GetRow(3) - (vector3(0, 0, 5) * m_ship->getCoordSys() + vector3(300, 0, 0))).length(),
                0.0f, 1e-4f)
        << "the effect follows the moved object";
    m_instance->postModeChange(AnimEventContext::Hidden);
    EXPECT_FALSE(spark->IsVisible());
    m_instance->postModeChange(AnimEventContext::Shown);
    EXPECT_TRUE(spark->IsVisible());
}

TEST_F(EffectAnimationTest, AmbientSoundsNeedAFullySeenShipFollowTheirMarkerAndGoWithTheAnimation)
{
    Play();
    SoundManager* speakers = SoundManager::i();
    ASSERT_NE(speakers, nullptr);
    // The checks are relative to this count, so emitters that exist already do not matter.
    const size_t before = speakers->Emitters().Count();
    SeeShip(false);
    m_instance->startEffectAnimation("Hum", 0.0f);
    EXPECT_EQ(speakers->Emitters().Count(), before) << "not heard while not seen";
    // Stopped so that the next start is a fresh one; visibility is checked as the sound starts.
    m_instance->stopEffectAnimation("Hum");
    SeeShip(true);
    m_instance->startEffectAnimation("Hum", 0.0f);
    ASSERT_EQ(speakers->Emitters().Count(), before + 1);
    m_instance->postModeChange(AnimEventContext::Hidden);
    // Stopped while hidden on purpose: the emitter has to go in that mode too.
    m_instance->stopEffectAnimation("Hum");
    EXPECT_EQ(speakers->Emitters().Count(), before) << "removed when its animation stops";
    // One follower and not two: the start while unseen added none. It outlives its emitter until
    // the next updater pass.
    EXPECT_EQ(m_instance->extUpdateCount(), 1u);
    m_instance->updateExternals();
    EXPECT_EQ(m_instance->extUpdateCount(), 0u) << "its follower goes with it";
}

TEST_F(EffectAnimationTest, LoopingAnimationsFireTheirEventsOnEveryPass)
{
    Play();
    Published published;
    m_instance->startEffectAnimation("Hum", 0.0f);
    // The beat lies at 0.5 of a 1-second loop, so the steps ending at 0.6, 1.6 and 2.6 cross it
    // once each. The steps ending at 0.4, 1.4 and 2.4 do not.
    for (float t : {0.4f, 0.6f, 1.4f, 1.6f, 2.4f, 2.6f})
        m_instance->update(t, 0.2f);
    EXPECT_EQ(published.names, (std::vector<std::string>{"Beat", "Beat", "Beat"}));
    EXPECT_TRUE(m_instance->runningEffectAnimation("Hum")) << "loops never end by themselves";
}

TEST_F(EffectAnimationTest, AVariablePlaysTheChildrenWhoseRangeHoldsIt)
{
    Play();
    m_instance->setEffectVariable("damage", 0.45f, 0.0f);  // names are exact: not found
    EXPECT_FALSE(m_instance->runningEffectAnimation("DamageLight"));
    // The ranges are 0 to 0.5 for the light child and 0.4 to 1 for the heavy one. They overlap, so
    // 0.45 plays both, while 0.8 leaves the heavy one alone.
    m_instance->setEffectVariable("Damage", 0.45f, 0.0f);
    EXPECT_TRUE(m_instance->runningEffectAnimation("DamageLight"));
    EXPECT_TRUE(m_instance->runningEffectAnimation("DamageHeavy"));
    m_instance->setEffectVariable("Damage", 0.8f, 1.0f);
    EXPECT_FALSE(m_instance->runningEffectAnimation("DamageLight")) << "out of its range";
    EXPECT_TRUE(m_instance->runningEffectAnimation("DamageHeavy"));
    // A count of one also shows that the parent "Damage" is not itself played by setting its
    // variable.
    EXPECT_EQ(m_instance->animations().playingCount(), 1u) << "the one still wanted is not started twice";
    // Zero is the light child's minimum and still counts as inside its range.
    m_instance->setEffectVariable("Damage", 0.0f, 2.0f);
    EXPECT_TRUE(m_instance->runningEffectAnimation("DamageLight"));
    EXPECT_FALSE(m_instance->runningEffectAnimation("DamageHeavy"));
}

TEST(AnimEventTest, AnInvalidatedParameterIsAbsentForTheNextReceiverAndPercentValuesReadTheSink)
{
    class Sink : public AnimEventSink {
    public:
        void onEvent(AnimEvent& event, AnimEventContext*) override
        {
            // An absent parameter comes back as null, which must not reach the string's
            // constructor, so it is recorded as "-".
            seen.push_back(event.findParam("fx") != nullptr ? event.findParam("fx") : "-");
            // This marks the firing and not the data behind it, so a later event made from the
            // same data still finds "fx".
            event.invalidateParam("fx");
        }
        std::vector<std::string> seen;
    } sink;
    sink.variables = {{"colour", "red"}, {"empty", ""}};
    AnimEventData data;
    data.addParam("fx", "spark");
    data.addParam("tint", "%colour");
    data.addParam("shade", "%empty");
    data.addParam("hue", "%missing");
    AnimEvent firing(&sink, &data);
    // Passing the same event twice stands for two receivers of one firing: the first sees "spark"
    // and takes it away, the second finds nothing.
    sink.onEvent(firing, nullptr);
    sink.onEvent(firing, nullptr);
    EXPECT_EQ(sink.seen, (std::vector<std::string>{"spark", "-"}));
    AnimEvent fresh(&sink, &data);
    EXPECT_STREQ(fresh.findParam("fx"), "spark") << "a new firing sees it again";
    EXPECT_STREQ(fresh.findParam("tint"), "red");
    // A variable set to empty text and one that does not exist give the same result, null, so
    // callers need one check for both.
    EXPECT_EQ(fresh.findParam("shade"), nullptr);
    EXPECT_EQ(fresh.findParam("hue"), nullptr);
    int32_t marker = 7;
    // Without markers the call returns false and leaves the caller's value alone; the 7 is there
    // to show it.
    EXPECT_FALSE(fresh.getRandomMarker(marker));
    EXPECT_EQ(marker, 7);
}

// The updaters -----------------------------------------------------------------------------------

TEST_F(EffectAnimationTest, UpdaterParametersScaleLengthOtherMarkerAndTransforms)
{
    FXManager* fx = FXManager::Instance();
    // Made without loading events, since the lambda below supplies each event's parameters by
    // hand.
    m_instance = RenderModelEventSink::MakeInstance(&m_model, nullptr, m_ship);
    // Builds one effect with its updater and applies it at once, so that scale and length can be
    // read without a frame in between. A marker of -1 means none.
    auto make = [&](std::vector<std::pair<const char*, const char*>> params, int marker) {
        // Keeps the event data alive after the lambda returns. The vector may move its pointers as
        // it grows, but the data they point to stays where it is.
        static std::vector<std::unique_ptr<AnimEventData>> keep;
        keep.push_back(std::make_unique<AnimEventData>());
        for (const auto& [name, value] : params)
            keep.back()->addParam(name, value);
        AnimEvent event(m_instance->getSink(), keep.back().get());
        const FXManager::Handle handle = fx->ObjectCreate("glow", nullptr, 2);
        auto* updater = new RenderModelFXUpdate(m_ship);
        // Setup reads the event's parameters and has to come before the first update. The updater
        // joins the instance's list last, already set up.
        updater->setup(m_instance, event, handle, marker);
        updater->update();
        m_instance->addExtUpdate(updater);
        return std::make_pair(updater, handle);
    };
    EXPECT_FLOAT_EQ(fx->find(make({{"fx_scale", "2.5"}}, -1).second)->scale, 2.5f);
    EXPECT_FLOAT_EQ(fx->find(make({{"fx_scale", "RADIUS"}}, -1).second)->scale, 1.0f);
    EXPECT_FLOAT_EQ(fx->find(make({{"fx_scale", "entity"}}, -1).second)->scale, 1.0f) << "no mesh";
    // Text that reads as not-a-number must not become the scale; it falls back to 1.
    EXPECT_FLOAT_EQ(fx->find(make({{"fx_scale", "nan"}}, -1).second)->scale, 1.0f);
    // Stretched from the dish (marker 0) to the tail (marker 1): 10 units, every frame.
    const auto stretched = make({{"fx_length", "distance"}, {"fx_other", "self"}, {"fx_othermarker", "Tail"},
                                 {"fx_transform", "SelfToOther"}}, 0);
    EXPECT_EQ(stretched.first->m_otherMarker, 1);
    EXPECT_NEAR(fx->find(stretched.second)->length, 10.0f, 1e-4f);
    // A fixed seed gives the same 40 picks on every run, so the check that each choice turns up
    // cannot fail by chance.
    srand_wincompatible(3);
    std::vector<int32_t> picks;
    for (int i = 0; i < 40; ++i)
        picks.push_back(make({{"fx_other", "self"}, {"fx_othermarker", "Dish,Tail,Nowhere"}}, -1).first->m_otherMarker);
    // The unknown name stays in the draw and yields -1 instead of being left out of the list.
    for (int32_t pick : {0, 1, -1})
        EXPECT_NE(std::find(picks.begin(), picks.end(), pick), picks.end()) << pick;
    // "None" stays where it was set up; "Between" with no other lies halfway to the world origin.
    const auto still = make({{"fx_transform", "None"}}, -1);
    const auto between = make({{"fx_transform", "Between"}}, 0);
    const vector3 dish = vector3(0, 0, 5) * m_ship->getCoordSys() + m_ship->getPosition();
    // Halfway between the dish and the origin is half the dish's position: (100, 0, 5) would give
    // (50, 0, 2.5).
    EXPECT_NEAR((fx->find(between.second)->transform.GetRow(3) - dish * 0.5f).length(), 0.0f, 1e-4f);
    const vector3 was = fx->find(still.second)->transform.GetRow(3);
    m_ship->setPosition(vector3(500, 0, 0));
    m_instance->updateExternals();
    EXPECT_NEAR((fx->find(still.second)->transform.GetRow(3) - was).length(), 0.0f, 1e-6f);
    // Both ends are on the ship, so moving it 400 units leaves the length at 10. The tolerance is
    // wider than before the move.
    EXPECT_NEAR((fx->find(stretched.second)->length), 10.0f, 1e-3f);
    fx->ObjectStop(still.second);
    fx->advance(0.0f);  // a stopped effect ends at its next update
    // Counted after the effect has ended but before the updater pass, so the drop of one belongs
    // to that pass alone.
    const size_t updaters = m_instance->extUpdateCount();
    m_instance->updateExternals();
    EXPECT_EQ(m_instance->extUpdateCount(), updaters - 1) << "an ended effect's updater goes";
}

TEST(AlignZAxisTest, TheFrameFollowsTheWorkedRows)
{
    const struct {
        vector3 d;
        vector3 rows[3];
    } cases[] = {
        // Near z: row 1 = (1, 0, 0) x d, row 0 = d x row 1.
        {vector3(0, 0, 1), {vector3(1, 0, 0), vector3(0, -1, 0), vector3(0, 0, 1)}},
        {vector3(0, 0, 0), {vector3(1, 0, 0), vector3(0, -1, 0), vector3(0, 0, 1)}},
        // Otherwise: row 0 = d x (0, 0, 1), row 1 = row 0 x d.
        {vector3(1, 0, 0), {vector3(0, -1, 0), vector3(0, 0, 1), vector3(1, 0, 0)}},
        {vector3(0, 2, 0), {vector3(2, 0, 0), vector3(0, 0, 4), vector3(0, 2, 0)}},
    };
    // The rows are not scaled to unit length: d = (0, 2, 0) gives row 0 = (2, 0, 0) and row 1 =
    // (0, 0, 4). A zero d gives the same frame as (0, 0, 1), so row 2 is then not d itself.
    for (const auto& c : cases) {
        const matrix4 m = MakeAlignZAxis(c.d);
        for (int row = 0; row < 3; ++row) {
            EXPECT_NEAR(m.GetRow(row).x, c.rows[row].x, 1e-6f) << row;
            EXPECT_NEAR(m.GetRow(row).y, c.rows[row].y, 1e-6f) << row;
            EXPECT_NEAR(m.GetRow(row).z, c.rows[row].z, 1e-6f) << row;
        }
        EXPECT_EQ(m.GetRow(3), vector3::zero);
    }
}

// Drawing never feeds the simulation ------------------------------------------------------------------

namespace {

// Runs the scripted game; after each tick the visuals are updated (tick % (most + 1)) times, each
// pass reseeding the Windows-compatible generator: effect animations with random markers, effect
// containers, gun and animator drawing matrices.
std::vector<uint64_t> PlayWithVisuals(int most, int ticks, size_t* objectsDrawn = nullptr, size_t* effectsMade = nullptr)
{
    // One digest of the game per tick; two runs are compared entry by entry.
    std::vector<uint64_t> digests;
    StaticDataTest::DataFolder data;
    data.SynthesizeDefinitions(false);
    data.Write("ships/radar.events", kEvents);
    FXManager* fx = FXManager::Instance();
    // Reset here and at the end, so that neither run sees effects or log entries of the other.
    fx->reset();
    fx->DefineType("spark", 0.5f);
    fx->DefineType("flash", 0.0f);
    fx->DefineType("glow", 3.0f);
    HierarchyStatic tree;
    RenderModel model(tree);
    AddMarkers(model, {{"Dish", vector3(0, 0, 5)}, {"Tail", vector3(0, 0, -5)}});
    // EXPECT and not ASSERT, because this function returns a value and ASSERT can leave only a
    // void one.
    EXPECT_TRUE(model.loadEvents("data:ships/radar.events"));
    // Keyed by entity ID, and kept until the end of the run even if the entity is no longer awake.
    std::map<uint32_t, std::unique_ptr<RenderModelInstance>> instances;
    std::map<uint32_t, std::unique_ptr<EffectContainer>> containers;
    std::vector<std::unique_ptr<EntVis>> visuals;
    {
        // The same arguments on every call, so both runs play the same script and differ in the
        // drawing alone. The inner block ends the world before the effects manager's last reset.
        SimKit::Scenario scenario(11, {});
        SimKit::World world(2);
        float drawTime = 0.0f;
        for (int tick = 0; tick < ticks; ++tick) {
            // Taken before this tick's drawing, so a change made by drawing after tick 5 would
            // show from tick 6 on.
            digests.push_back(scenario.step(world, tick));
            // With most = 3 the passes go 0, 1, 2, 3 and round again, which makes 180 over 120
            // ticks. Uneven counts would expose game code that depends on how often it is drawn.
            const int passes = most == 0 ? 0 : tick % (most + 1);
            for (int pass = 0; pass < passes; ++pass) {
                // Leaves the shared generator in a state that depends on the drawing. Game code
                // that relied on that state would then differ from the run without visuals.
                srand_wincompatible(static_cast<unsigned>(tick * 131 + pass));
                drawTime += 0.02f;
                Interpolator::m_totalTime += 0.01f;
                // Gives 0, 0.3 and 0.6 for the successive passes, like several frames drawn
                // between two ticks.
                Interpolator::m_simulationFraction = 0.3f * static_cast<float>(pass);
                Selection& all = universe->getAwakeEnts();
                for (uint32_t i = 0; i < all.count(); ++i) {
                    Ent* ent = all[i];
                    const uint32_t id = ent->getID();
                    // Visuals are made the first time an entity is seen awake and reused in later
                    // passes.
                    if (instances.count(id) == 0) {
                        instances[id].reset(RenderModelEventSink::MakeInstance(&model, nullptr, ent));
                        instances[id]->startEffectAnimation("Damage", drawTime);
                        instances[id]->startEffectAnimation("Hum", drawTime);
                        visuals.push_back(std::make_unique<WeaponFireVis>(ent));
                        // The container holds plain pointers to the visual and the instance. They
                        // stay valid as the collections grow, because those move or keep just the
                        // owning pointers.
                        containers[id].reset(new EffectContainer(visuals.back().get(), instances[id].get()));
                    }
                    instances[id]->update(drawTime, 0.02f);
                    // The value runs from 0 to 0.99, so over the passes it starts and stops the
                    // light and heavy children in varying combinations.
                    instances[id]->setEffectVariable("Damage", static_cast<float>(rand_wincompatible() % 100) / 100.0f,
                                                     drawTime);
                    containers[id]->attachEffect("spark", "random", 2, 1.0f, vector3::zero, matrix3::ident);
                    containers[id]->update(nullptr, drawTime, 0.02f, true);
                    if (EntWithMesh* mesh = ent->getEntMeshPtr(); mesh != nullptr && mesh->getHierarchy() != nullptr)
                        const_cast<HierarchyDynamic*>(mesh->getHierarchy())->updateJointTxfm(true);
                }
                // Once per pass and outside the entity loop, by the same 0.02 that the instances
                // and containers are given.
                fx->advance(0.02f);
            }
        }
        // Read before the map is cleared below; the effects are likewise counted before the reset
        // empties the log.
        if (objectsDrawn != nullptr)
            *objectsDrawn = instances.size();
        if (effectsMade != nullptr)
            *effectsMade = static_cast<size_t>(std::count_if(fx->log().begin(), fx->log().end(), [](const std::string& e) {
                // Searching backwards from position 0 can match only at the very start, so this
                // tests for the prefix.
                return e.rfind("create", 0) == 0;
            }));
        // Containers point into both other collections and have to go first, then the instances,
        // then the visuals. All three go before the world, whose entities they were made for.
        containers.clear();
        instances.clear();
        visuals.clear();
    }
    fx->reset();
    return digests;
}

}  // namespace

TEST(VisualsTwinRunTest, DrawingAnyNumberOfTimesATickLeavesTheGameAsItIs)
{
    const std::vector<uint64_t> plain = PlayWithVisuals(0, 120);
    size_t objects = 0, effects = 0;
    const std::vector<uint64_t> drawn = PlayWithVisuals(3, 120, &objects, &effects);
    // These two limits keep the comparison meaningful: a run that drew next to nothing would match
    // the plain one without proving anything.
    EXPECT_GT(objects, 40u) << "the game's objects were drawn";
    EXPECT_GT(effects, 1000u) << "and carried effects";
    // The lengths must agree before the loop indexes both lists with one counter.
    ASSERT_EQ(plain.size(), drawn.size());
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(plain[i], drawn[i]) << "first difference at tick " << i;
}
