// The legacy ship's own sounds through the game sound manager over the recording devices: the
// type's sound markers named on its model as the ship is readied, no emitter before the view has
// made the ship's visual, the loops (slots 1, 3, 5) started where none plays and kept only while
// the local player sees the ship fully, at their markers with the ship's velocity and heading, the
// engine sounds (slots 0, 2, 4) after more than a quarter of a second of thrust and stopped after a
// quarter of a second at rest, all six stopped as the ship leaves; a visual dropped with its
// emitters still playing releases them; and the same battle with and without sound has the same
// state, tick by tick.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/SoundManager/SoundEntity.h"
#include "Source/SoundManager/SoundHooks.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tests/Support/Sim/ThrustShip.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace legacy_ship_sound {
namespace {

constexpr float kTick = 0.05f;
constexpr int kViewer = 0;

std::string PatchName(int slot) { return "data:sound/sfx/ship/chorus" + std::to_string(slot); }

using ThrustShip = ::ThrustShip<Ship>;

// The type's render model: the markers "Sound0" to "Sound4", slot s's at (0, 0, 10 s) in the
// ship's frame, and "Beacon" before them; slot 5's marker is not on the model.
void MarkTheModel(ShipStatic& type)
{
    if (type.model == nullptr)
        type.model = std::make_shared<EntStatic::Model>();
    PMXWrite::ChunkWriter w;
    PMXLegacy::MarkerForm beacon;
    beacon.name = "Beacon";
    beacon.parent = "Root";
    PMXLegacy::WriteMRKR(w, beacon);
    for (int slot = 0; slot < 5; ++slot) {
        PMXLegacy::MarkerForm marker;
        marker.name = "Sound" + std::to_string(slot);
        marker.parent = "Root";
        marker.position = {0.0, 0.0, 10.0 * slot};
        PMXLegacy::WriteMRKR(w, marker);
    }
    std::vector<uint8_t> bytes = w.finish();
    delete type.model->renderModel;
    type.model->renderModel = new RenderModel(*type.model->hierarchy);
    RamStream stream;
    stream.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    stream.SetStreamName("chorus.pmx");
    IFF iff;
    iff.attach(&stream);
    RenderModel::addParseHandlers(iff, type.model->renderModel);
    ASSERT_EQ(iff.parse(), 0);
    ASSERT_EQ(type.model->renderModel->getMarkerCount(), 6u);
}

// The game sound manager with the six patches (the loops' looping).
void StartSounds()
{
    QvTest::KnownSounds& sounds = QvTest::StartSuiteSounds();
    for (int slot = 0; slot < 6; ++slot)
        sounds.add(PatchName(slot), 1.0f, slot % 2 == 1);
}

// The ship type "Chorus" with a flight controller, its marked model and its sound patch by slot
// (marker "Sound<s>"); null when it does not load or a patch is missing.
ShipStatic* ChorusType(LegacyDefinitionKit::ShipDefinitions& definitions)
{
    definitions.ship("Chorus", "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 300\n"
                               "s.thrusterMaxSpeed = 100\ns.rotationMaxSpeed = 4\n");
    auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Chorus", false));
    if (type == nullptr)
        return nullptr;
    type->maxhealth = 500.0f;
    // Ships within a few hundred units see one another.
    type->visualRange = 2000.0f;
    type->prmSensorRange = 3000.0f;
    type->secSensorRange = 5000.0f;
    type->detectionStrength = 0.5f;
    MarkTheModel(*type);
    for (int slot = 0; slot < 6; ++slot) {
        EntStatic::PatchMarker entry;
        if (!entry.soundPatch.Load(PatchName(slot).c_str()))
            return nullptr;
        entry.name = "Sound" + std::to_string(slot);
        type->patchMarkers[static_cast<uint32_t>(slot)] = entry;
    }
    return type;
}

// The ship type "Chorus" with a flight controller, its sound patches by slot (marker "Sound<s>")
// and its marked model; the game sound manager with those patches (the loops' looping); the
// legacy sound hooks in; the local player 0.
class LegacyShipSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        StartSounds();
        m_type = ChorusType(m_definitions);
        ASSERT_NE(m_type, nullptr);
        m_saved = SimHooks::sound();
        installSoundHooks();
        universe->setCurrentPlayerIndex(kViewer);
        m_liveBefore = SoundManager::i()->Emitters().Count();
    }
    void TearDown() override
    {
        // The visuals go first (their emitters with them), while the sound manager is there.
        SimVis::clear();
        SimHooks::sound() = m_saved;
        QvTest::EndSuiteSounds();
    }

    // Made and readied as the factory does, filed awake at `at` for player 1.
    ThrustShip* Make(const vector3& at)
    {
        auto* ship = new ThrustShip("Chorus", m_world.u().getPlayer(1));
        ship->entVisInit();
        SimKit::file(ship, at);
        EXPECT_NE(ship->getShipController(), nullptr);
        return ship;
    }
    // The visual the view makes when it first draws the ship.
    static RenderModelVis* Draw(Ship* ship) { return SimVis::visualFor(ship); }
    static void Seen(Ship* ship, uint8_t level) { ship->getVisibility().setLevel(kViewer, level); }
    static void Ticks(Ship* ship, int count)
    {
        for (int i = 0; i < count; ++i)
            SimHooks::sound().shipTicked(ship, kTick);
    }
    // The slots with an emitter in the ship's visual (none without a visual).
    static std::set<int> Playing(Ship* ship)
    {
        std::set<int> slots;
        RenderModelVis* visual = SimVis::visualOf(ship->getID());
        for (int slot = 0; visual != nullptr && slot < 6; ++slot)
            if (visual->getEmitterContainer()->FindEmitter(static_cast<unsigned long>(slot)) != SoundEntityHandle::Invalid)
                slots.insert(slot);
        return slots;
    }
    static SoundEntityHandle Handle(Ship* ship, int slot)
    {
        return SimVis::visualOf(ship->getID())->getEmitterContainer()->FindEmitter(static_cast<unsigned long>(slot));
    }
    // What the sound manager holds for the slot's emitter.
    static SoundEntityList::Entry Emitter(Ship* ship, int slot)
    {
        const SoundEntityList::Entry* entry = SoundManager::i()->Emitters().Find(Handle(ship, slot));
        EXPECT_NE(entry, nullptr) << slot;
        return entry != nullptr ? *entry : SoundEntityList::Entry();
    }
    size_t Live() const { return SoundManager::i()->Emitters().Count() - m_liveBefore; }

    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    ShipStatic* m_type = nullptr;
    SimHooks::Sound m_saved;
    size_t m_liveBefore = 0;
    const std::set<int> m_loops{1, 3, 5};
    const std::set<int> m_all{0, 1, 2, 3, 4, 5};
};

// Readying the ship names each slot's marker on the type's model (past "Beacon"; -1 where the
// model has no such marker, and for every slot of a type without a model).
TEST_F(LegacyShipSound, ReadyingTheShipNamesTheMarkersItsSoundsPlayAt)
{
    Make(vector3::zero);
    const int want[] = {1, 2, 3, 4, 5, -1};
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ(m_type->patchMarkers[static_cast<uint32_t>(slot)].value, want[slot]) << slot;
    // A marker renamed in the data is found again at the next readying; without a model none is.
    m_type->patchMarkers[2].name = "Beacon";
    Make(vector3::zero);
    EXPECT_EQ(m_type->patchMarkers[2].value, 0);
    delete m_type->model->renderModel;
    m_type->model->renderModel = nullptr;
    Make(vector3::zero);
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ(m_type->patchMarkers[static_cast<uint32_t>(slot)].value, -1) << slot;
}

// The loops: none before the view made the visual; then, per what the local player sees, started
// where none plays, following the ship, or stopped.
TEST_F(LegacyShipSound, TheLoopsPlayWhereTheyAreMissingOnlyWhileTheShipIsFullySeen)
{
    ThrustShip* ship = Make(vector3(100.0f, 0.0f, 0.0f));
    Seen(ship, Visibility::kSeen);
    Ticks(ship, 3);
    EXPECT_TRUE(Playing(ship).empty()) << "no visual yet: nothing to hold an emitter";
    EXPECT_EQ(Live(), 0u);
    ASSERT_NE(Draw(ship), nullptr);

    struct Step {
        const char* name;
        uint8_t level;
        std::set<int> playing;
    };
    const Step steps[] = {
        {"fully seen", Visibility::kSeen, {1, 3, 5}},
        {"still seen: the same emitters", Visibility::kSeen, {1, 3, 5}},
        {"only on secondary sensors", Visibility::kSecondary, {}},
        {"unseen", 0, {}},
        {"seen again", Visibility::kSeen, {1, 3, 5}},
    };
    SoundEntityHandle kept = SoundEntityHandle::Invalid;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Seen(ship, step.level);
        Ticks(ship, 1);
        EXPECT_EQ(Playing(ship), step.playing);
        EXPECT_EQ(Live(), step.playing.size()) << "the manager holds exactly the slots' emitters";
        if (std::string(step.name) == "still seen: the same emitters") {
            EXPECT_EQ(Handle(ship, 3), kept);
        }
        if (!step.playing.empty())
            kept = Handle(ship, 3);
    }
    for (int slot : m_loops)
        EXPECT_EQ(Emitter(ship, slot).patch, m_type->patchMarkers[static_cast<uint32_t>(slot)].soundPatch) << slot;

    // At their markers (slot 5's is missing: at the ship), with the ship's velocity and heading:
    // turned a quarter about y (its forward now +x) and moved, the marker 30 ahead goes with it.
    ship->setTransform(vector3(200.0f, 0.0f, 0.0f), matrix3(0, 0, -1, 0, 1, 0, 1, 0, 0));
    ship->setVelocity(vector3(7.0f, 0.0f, 0.0f));
    Ticks(ship, 1);
    EXPECT_LT((Emitter(ship, 3).position - vector3(230.0f, 0.0f, 0.0f)).length(), 1e-4f);
    EXPECT_EQ(Emitter(ship, 5).position, vector3(200.0f, 0.0f, 0.0f));
    EXPECT_EQ(Emitter(ship, 1).velocity, vector3(7.0f, 0.0f, 0.0f));
    EXPECT_NEAR(Emitter(ship, 1).heading.x, 1.0f, 1e-6f);
    EXPECT_NEAR(Emitter(ship, 1).heading.z, 0.0f, 1e-6f);

    // What the making starts: only the loops missing, with the ship's velocity; one playing stays.
    SimHooks::sound().shipTicked(ship, kTick);
    const SoundEntityHandle three = Handle(ship, 3);
    ship->internalShipStopSound(1);
    ship->internalShipStopSound(5);
    ASSERT_EQ(Playing(ship), (std::set<int>{3}));
    SimHooks::sound().shipStarted(ship);
    EXPECT_EQ(Playing(ship), m_loops);
    EXPECT_EQ(Handle(ship, 3), three);
    EXPECT_EQ(Emitter(ship, 5).velocity, vector3(7.0f, 0.0f, 0.0f));
    EXPECT_EQ(Live(), 3u);

    // Leaving the simulation stops all six.
    ship->thrust(1.0f);
    Ticks(ship, 6);
    ASSERT_EQ(Playing(ship), m_all);
    ship->RemoveFromSimulation();
    EXPECT_TRUE(Playing(ship).empty());
    EXPECT_EQ(Live(), 0u);
}

// Thrust in steps of 0.05 s: the engine sounds start once the engines have run more than 0.25 s
// without a full rest between; a full rest (all usages within 0.05) starts the count again, a near
// rest (within 0.1) neither counts nor resets; 0.3 s of full rest stops them, and only a fully
// seen ship keeps them.
TEST_F(LegacyShipSound, TheEngineSoundsFollowTheThrustersTimes)
{
    ThrustShip* ship = Make(vector3::zero);
    Draw(ship);
    Seen(ship, Visibility::kSeen);
    struct Step {
        float main, horizontal, vertical;
        int ticks;
        uint8_t level;
        bool engines;  // playing afterwards
    };
    const Step steps[] = {
        {1.0f, 0, 0, 4, Visibility::kSeen, false},            // 0.2 s of thrust
        {0.0f, 0, 0, 1, Visibility::kSeen, false},            // a full rest: the count starts again
        {1.0f, 0, 0, 4, Visibility::kSeen, false},            // another 0.2 s burst
        {0.04f, 0.04f, -0.04f, 1, Visibility::kSeen, false},  // full rest within 0.05
        {0, 0.5f, 0, 4, Visibility::kSeen, false},            // turning counts as thrust
        {0.08f, 0, 0, 3, Visibility::kSeen, false},           // near rest: kept
        {0, 0, -0.3f, 2, Visibility::kSeen, true},            // 0.2 s + 0.1 s > 0.25 s
        {0.08f, 0, 0, 20, Visibility::kSeen, true},           // near rest: never quiet
        {0, 0, 0, 4, Visibility::kSeen, true},                // 0.2 s at rest
        {0, 0, 0, 2, Visibility::kSeen, false},               // 0.3 s at rest
        {1.0f, 0, 0, 20, Visibility::kSecondary, false},      // not fully seen: none start
        {1.0f, 0, 0, 6, Visibility::kSeen, true},
        {1.0f, 0, 0, 1, Visibility::kSecondary, false},       // out of full view: stopped
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        Seen(ship, step.level);
        ship->thrust(step.main, step.horizontal, step.vertical);
        Ticks(ship, step.ticks);
        const std::set<int> loops = step.level == Visibility::kSeen ? m_loops : std::set<int>{};
        EXPECT_EQ(Playing(ship), step.engines ? m_all : loops);
        EXPECT_EQ(Live(), Playing(ship).size());
    }
    // Engine sounds sit at their markers, as the loops do.
    ship->thrust(1.0f);
    Seen(ship, Visibility::kSeen);
    Ticks(ship, 6);
    ASSERT_EQ(Playing(ship), m_all);
    EXPECT_EQ(Emitter(ship, 4).position, vector3(0.0f, 0.0f, 40.0f));
}

// A visual the view drops while its ship still plays (a game's end, the visuals service shut
// down) takes its emitters out of the sound manager: none plays on unowned.
TEST_F(LegacyShipSound, AVisualDroppedWithItsShipPlayingReleasesItsEmitters)
{
    ThrustShip* ship = Make(vector3::zero);
    Draw(ship);
    Seen(ship, Visibility::kSeen);
    ship->thrust(1.0f);
    Ticks(ship, 6);
    ASSERT_EQ(Live(), 6u);
    SimVis::clear();
    EXPECT_EQ(Live(), 0u);
    // The ship plays nothing more until the view makes its visual again; the engines' times were
    // the dropped visual's, so the new one counts afresh.
    Ticks(ship, 2);
    EXPECT_EQ(Live(), 0u);
    Draw(ship);
    Ticks(ship, 1);
    EXPECT_EQ(Playing(ship), m_loops);
    Ticks(ship, 5);
    EXPECT_EQ(Playing(ship), m_all);
}

// Sound never feeds the simulation: the same flight of six thrusting ships in sight of one
// another, drawn, once with the sound hooks in and once without, has the same state digest every
// tick.
TEST(LegacyShipSoundTwins, TheSameFlightWithAndWithoutSoundHasTheSameState)
{
    LegacyDefinitionKit::ShipDefinitions definitions;
    ASSERT_TRUE(definitions.ready());
    const SimHooks::Sound saved = SimHooks::sound();
    const auto fly = [&definitions](bool sound, std::vector<uint64_t>& digests, size_t& played) {
        // The manager is there in both runs (the types' patches load from it); only the first
        // run's simulation reaches it.
        StartSounds();
        SimKit::World world(2);
        ShipStatic* type = ChorusType(definitions);
        ASSERT_NE(type, nullptr);
        universe->setCurrentPlayerIndex(kViewer);
        if (sound)
            installSoundHooks();
        else
            SimHooks::sound() = SimHooks::Sound();
        for (int i = 0; i < 6; ++i) {
            auto* ship = new ThrustShip("Chorus", world.u().getPlayer(i % 2));
            ship->entVisInit();
            SimKit::file(ship, vector3(100.0f * static_cast<float>(i), 0.0f, 0.0f),
                         vector3(0.0f, 0.0f, 5.0f * static_cast<float>(i)));
            ship->thrust(i % 3 == 0 ? 1.0f : 0.0f, i % 3 == 1 ? 0.5f : 0.0f);
            ship->getVisibility().setLevel(kViewer, Visibility::kSeen);
            SimVis::visualFor(ship);
            // A ship ticks with its squadron's formation.
            Selection members;
            members.push_back(ship);
            auto* squadron = new Squadron(members, "wing");
            squadron->setID(static_cast<uint32_t>(i + 1));
            world.u().addSquadron(squadron);
        }
        for (int t = 0; t < 40; ++t) {
            world.tick();
            digests.push_back(SimKit::digest(world.u()));
        }
        played = SoundManager::i()->Emitters().Count();
        SimVis::clear();
        SimHooks::sound() = SimHooks::Sound();
        QvTest::EndSuiteSounds();
    };
    std::vector<uint64_t> heard;
    std::vector<uint64_t> silent;
    size_t playedHeard = 0;
    size_t playedSilent = 0;
    fly(true, heard, playedHeard);
    fly(false, silent, playedSilent);
    SimHooks::sound() = saved;
    EXPECT_GT(playedHeard, 0u) << "the sound run played";
    EXPECT_EQ(playedSilent, 0u);
    ASSERT_EQ(heard.size(), 40u);
    ASSERT_EQ(heard.size(), silent.size());
    for (size_t t = 0; t < heard.size(); ++t)
        ASSERT_EQ(heard[t], silent[t]) << "tick " << t;
}

}  // namespace
}  // namespace legacy_ship_sound
