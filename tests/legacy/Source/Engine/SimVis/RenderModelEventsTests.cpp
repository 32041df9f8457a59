// The legacy render-model event sink without a device, against the recording effect types and the
// sound manager's registered patches: what each event starts, what ends an event early, the
// callbacks bound to the playing animation and their pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/GameEventKinds.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/SimVis/RenderModelEvents.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/SoundManager/SoundEntity.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// An event names a sound by its last part alone. The sink turns "boom" into this whole path, which
// is what the expected "play" and "emitter" entries hold.
constexpr const char* kBoom = "data:sound/sfx/etg/boom";
constexpr const char* kHum = "data:sound/sfx/etg/hum";
constexpr const char* kSpeech = "data:sound/sfx/etg/voice";

// Records what the sink sends through the game event system. Kinds and texts are separate lists,
// so an event of another kind adds a kind but no text.
class Events : public GameEventSys::Listener {
public:
    void OnEvent(const GameEventSys::Event& event) override
    {
        kinds.push_back(event.m_kind);
        // The kind has to be checked before the cast, because the text exists only on the
        // render-model event type.
        if (event.m_kind == GameEventKind::NDRenderModel)
            texts.push_back(static_cast<const NDGameEvent_RenderModel&>(event).m_text);
    }
    std::vector<int32_t> kinds;
    std::vector<std::string> texts;
};

// A camera source that reports no position. With it the detail check drops the effect, which the
// DetailDropped cases rely on.
bool NoCamera(vector3&) { return false; }
// Puts the viewer at the origin, near enough to the hull at (10, 20, 30) for the "spark" effect to
// be made.
bool Camera0(vector3& at)
{
    at = vector3(0.0f, 0.0f, 0.0f);
    return true;
}

// Gives each test a hull that player 0 sees, an effect manager with "spark" defined, three sound
// patches and a listener for game events. The services are global, so TearDown has to shut down
// what SetUp started, or state would leak into the next test.
class LegacyModelEvents : public testing::Test {
protected:
    void SetUp() override
    {
        SimKit::registerKitClasses();
        // The type has to be registered under this name before the hull below is built from it.
        SimKit::kitStatic(EntType::Salvage, "event_hull", 1000.0f, 20.0f);
        mHull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "event_hull", nullptr), vector3(10.0f, 20.0f, 30.0f));
        // The sink starts an ambient sound only for an object the current player fully sees, so
        // the hull is spotted for player 0 and player 0 is made current.
        mHull->getVisibility().visualSpot(0);
        universe->setCurrentPlayerIndex(0);
        FXManager::Initialize();
        FXManager::Instance()->DefineType("spark", 100.0f);
        FXManager::Instance()->clearLog();
        LodFX::Startup();
        LodFX::SetCameraSource(&Camera0);
        StartSounds();
        GameEventSys::Initialize();
        // The system is handed the address of a fixture member. TearDown shuts it down while that
        // member still exists, so no event can reach a destroyed listener.
        GameEventSys::Instance()->RegisterClient(&mEvents);
    }
    void TearDown() override
    {
        GameEventSys::Shutdown();
        QvTest::EndSuiteSounds();
        // The source is a plain function pointer in global state, so it is cleared before the
        // service goes down.
        LodFX::SetCameraSource(nullptr);
        LodFX::Shutdown();
        FXManager::Instance()->reset();
        FXManager::Shutdown();
    }

    // The sound with the three patches the events name (the hum looping).
    static void StartSounds()
    {
        // Also called again for each table case. Heard() counts started sounds from 0, so each
        // case needs a fresh record to see its own sounds alone.
        QvTest::KnownSounds& sounds = QvTest::StartSuiteSounds();
        sounds.add(kBoom);
        sounds.add(kHum, 1.0f, true);
        sounds.add(kSpeech);
    }
    // What the sound was told: every patch started ("play NAME"), then every emitter placed
    // ("emitter NAME").
    static std::vector<std::string> Heard()
    {
        // The result is grouped, not chronological: an emitter placed before a patch was started
        // would still be listed after it.
        std::vector<std::string> heard;
        for (const std::string& name : QvTest::SoundsStartedSince(0))
            heard.push_back("play " + name);
        const SoundEntityList& emitters = SoundManager::i()->Emitters();
        for (size_t i = 0; i < emitters.Count(); ++i)
            heard.push_back(std::string("emitter ") + emitters.At(i)->patch.GetFileName());
        return heard;
    }

    SimKit::World mWorld;
    SimKit::KitHull* mHull = nullptr;
    Events mEvents;
};

TEST_F(LegacyModelEvents, EachEventStartsWhatItNamesAndAFailedEffectEndsTheWholeEvent)
{
    // DetailDropped takes the camera position away, and NotSeen lowers the hull's visibility from
    // kSeen to kSecondary.
    enum Setting { Normal, DetailDropped, NotSeen };
    struct Case {
        const char* name;
        Params params;
        Setting setting;
        std::vector<std::string> effects;  // the effect log
        std::vector<std::string> sounds;   // what the sound was told
        std::vector<std::string> gameEvents;
        // Followers and bound callbacks are counted apart because they differ: an orphaned effect
        // has no follower but is still bound to its animation (0 and 1), as is a timed looping
        // sound, while a timed sound that plays once has neither.
        size_t followers;  // updaters added to the instance
        size_t bound;      // callbacks bound to the context
        // Parameters the event no longer finds after the sink has handled it. Those left out must
        // still be found, even with an empty value.
        std::vector<std::string> usedUp;
    };
    // Effect, sound and game event are handled in that order. If the effect is dropped or refused,
    // the other two are not started and stay unused, whereas a sound that cannot play still lets
    // the game event through.
    const Params all = {{"fx", "spark"}, {"sound", "boom"}, {"gameEv", "lights,on"}};
    const Case cases[] = {
        {"only a marker", {{"marker", "Beacon"}}, Normal, {}, {}, {}, 0, 0, {}},
        {"empty values count as absent", {{"fx", ""}, {"sound", ""}, {"gameEv", ""}}, Normal, {}, {}, {}, 0, 0, {}},
        {"an effect", {{"fx", "spark"}}, Normal, {"create spark"}, {}, {}, 1, 1, {"fx"}},
        {"an orphaned effect", {{"fx", "spark"}, {"fx_orphan", "1"}}, Normal, {"create spark"}, {}, {}, 0, 1, {"fx"}},
        {"a far-mode effect", {{"fx", "spark"}, {"fx_sm", "ON"}}, Normal, {"create-far spark"}, {}, {}, 1, 1, {"fx"}},
        {"fx_sm other than on", {{"fx", "spark"}, {"fx_sm", "off"}}, Normal, {"create spark"}, {}, {}, 1, 1, {"fx"}},
        {"everything", all, Normal, {"create spark"}, {std::string("emitter ") + kBoom}, {"lights,on"}, 2, 2,
         {"fx", "sound", "gameEv"}},
        {"the detail table drops the effect", all, DetailDropped, {}, {}, {}, 0, 0, {}},
        {"an effect that cannot be made", {{"fx", "nosuch"}, {"sound", "boom"}, {"gameEv", "x"}}, Normal,
         {"refuse nosuch"}, {}, {}, 0, 0, {}},
        {"an ambient sound", {{"sound", "boom"}}, Normal, {}, {std::string("emitter ") + kBoom}, {}, 1, 1, {"sound"}},
        {"a sound the player does not fully see", {{"sound", "boom"}, {"gameEv", "x"}}, NotSeen, {}, {}, {"x"}, 0, 0,
         {"sound", "gameEv"}},
        {"a timed sound", {{"sound", "boom"}, {"animtime", "0.5"}}, Normal, {}, {std::string("play ") + kBoom}, {}, 0, 0,
         {"sound"}},
        {"a timed looping sound", {{"sound", "hum"}, {"animtime", "0"}}, Normal, {}, {std::string("play ") + kHum}, {},
         0, 1, {"sound"}},
        {"a negative time is ambient", {{"sound", "boom"}, {"animtime", "-1"}}, Normal, {},
         {std::string("emitter ") + kBoom}, {}, 1, 1, {"sound"}},
        // Speech is a patch of the speech folder: one of the effects' folder plays as a sound.
        {"a timed patch outside the speech folder", {{"sound", "voice"}, {"animtime", "0"}}, Normal, {},
         {std::string("play ") + kSpeech}, {}, 0, 0, {"sound"}},
        {"a patch that does not load skips only the sound", {{"sound", "missing"}, {"gameEv", "after"}}, Normal, {}, {},
         {"after"}, 0, 0, {"sound", "gameEv"}},
        {"a game event", {{"gameEv", "playBgLightAnim,name"}}, Normal, {}, {}, {"playBgLightAnim,name"}, 0, 0, {"gameEv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FXManager::Instance()->clearLog();
        // Camera and visibility are both set for each case, so a DetailDropped or NotSeen case
        // does not affect the one after it.
        LodFX::SetCameraSource(c.setting == DetailDropped ? &NoCamera : &Camera0);
        mHull->getVisibility().setLevel(0, c.setting == NotSeen ? Visibility::kSecondary : Visibility::kSeen);
        StartSounds();
        mEvents.kinds.clear();
        mEvents.texts.clear();

        // The event keeps a pointer to this data, so the data is declared first and outlives it.
        // Context and instance are new for each case, so their counts start at zero.
        AnimEventData data;
        data.name = "event";
        for (const auto& [name, value] : c.params)
            data.addParam(name.c_str(), value.c_str());
        AnimEvent event(nullptr, &data);
        AnimEventContext context;
        RenderModelInstance instance(nullptr);
        RenderModelEventSink sink(&instance, mHull);
        sink.onEvent(event, &context);

        // The whole log is compared, so an extra entry fails too. A refused effect leaves its own
        // entry, "refuse nosuch", rather than an empty log.
        EXPECT_EQ(FXManager::Instance()->log(), c.effects);
        EXPECT_EQ(Heard(), c.sounds);
        EXPECT_EQ(mEvents.texts, c.gameEvents);
        // Catches an event of a wrong kind, which the comparison of texts would miss.
        for (int32_t kind : mEvents.kinds)
            EXPECT_EQ(kind, 42);
        EXPECT_EQ(instance.extUpdateCount(), c.followers);
        EXPECT_EQ(context.boundCount(), c.bound);
        for (const auto& [name, value] : c.params) {
            const bool usedUp = std::find(c.usedUp.begin(), c.usedUp.end(), name) != c.usedUp.end();
            // Checks both directions: a used-up parameter must be gone and an unused one must
            // remain. When "nosuch" is refused, for example, fx, sound and gameEv are all still
            // found.
            EXPECT_EQ(event.findParam(name.c_str()) == nullptr, usedUp) << name;
        }
    }
}

// The effect and the ambient sound follow the object; the animation's stop stops the effect and
// removes the emitter, and the followers end with them.
TEST_F(LegacyModelEvents, WhatAnEventStartedFollowsTheObjectAndStopsWithItsAnimation)
{
    AnimEventData data;
    data.addParam("fx", "spark");
    // Without an "animtime" the sound is ambient, so it is placed as an emitter that can follow
    // the hull instead of being played once.
    data.addParam("sound", "boom");
    AnimEvent event(nullptr, &data);
    AnimEventContext context;
    RenderModelInstance instance(nullptr);
    RenderModelEventSink sink(&instance, mHull);
    sink.onEvent(event, &context);
    ASSERT_EQ(instance.extUpdateCount(), 2u);
    const FXManager::Handle effect = FXManager::Instance()->lastCreated();
    ASSERT_FALSE(FXManager::Instance()->ObjectIsDead(effect));
    ASSERT_EQ(SoundManager::i()->Emitters().Count(), 1u);

    instance.updateExternals();
    EXPECT_EQ(instance.extUpdateCount(), 2u) << "both live on";

    // Stands in for the animation ending. The emitter is gone at once, while the effect is told to
    // stop, which the log shows as "stop spark".
    context.Post(AnimEventContext::Stopped);
    EXPECT_EQ(context.boundCount(), 0u) << "stopped callbacks unbind";
    EXPECT_EQ(SoundManager::i()->Emitters().Count(), 0u);
    const std::vector<std::string>& log = FXManager::Instance()->log();
    EXPECT_NE(std::find(log.begin(), log.end(), "stop spark"), log.end());
    // The effects' clock is moved on and the followers are updated once more before they are
    // counted, so that both have ended by then.
    FXManager::Instance()->advance(200.0f);
    instance.updateExternals();
    EXPECT_EQ(instance.extUpdateCount(), 0u) << "the followers end with what they follow";
}

// Bound callbacks come 32 to a block; one released is taken again before a new block.
TEST_F(LegacyModelEvents, BoundCallbacksArePooledByThirtyTwo)
{
    AnimEventData data;
    data.addParam("fx", "spark");
    // An orphaned effect binds one callback and adds no follower, so the loops below fill the pool
    // without piling up updaters on the instance.
    data.addParam("fx_orphan", "1");
    RenderModelInstance instance(nullptr);
    RenderModelEventSink sink(&instance, mHull);
    // The blocks are shared by all sinks and outlast a single test, so the count is read here
    // rather than assumed to be 1. The test needs every slot to be free at this point.
    const size_t before = RenderModelEventSink::effectCallbackBlocks();
    ASSERT_GE(before, 1u);
    AnimEventContext context;
    const size_t fill = 32 * before;
    for (size_t i = 0; i < fill; ++i) {
        // A new event each time, because the sink uses up its "fx" parameter. The data behind it
        // is unchanged and can be shared.
        AnimEvent event(nullptr, &data);
        sink.onEvent(event, &context);
    }
    EXPECT_EQ(context.boundCount(), fill);
    EXPECT_EQ(RenderModelEventSink::effectCallbackBlocks(), before) << "every slot of the blocks in use";
    {
        AnimEvent event(nullptr, &data);
        sink.onEvent(event, &context);
    }
    EXPECT_EQ(RenderModelEventSink::effectCallbackBlocks(), before + 1) << "one past them takes a new block";
    context.Post(AnimEventContext::Stopped);
    EXPECT_EQ(context.boundCount(), 0u);
    // With one block at the start, 33 callbacks were bound and released, and 33 more fit in the
    // two blocks' 64 slots. Had the released slots been lost, 66 would be needed and a third block
    // would appear.
    for (size_t i = 0; i < fill + 1; ++i) {
        AnimEvent event(nullptr, &data);
        sink.onEvent(event, &context);
    }
    EXPECT_EQ(RenderModelEventSink::effectCallbackBlocks(), before + 1) << "released slots are taken again";
}

}  // namespace
