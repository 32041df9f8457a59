// The ship's positional sounds over a flying kit ship whose engine usage the test scripts: the
// ambient loops (slots 1, 3, 5) start with the ship and live only while the local player sees the
// ship fully; the engine sounds (slots 0, 2, 4) start after more than a quarter of a second of
// thrust and stop after more than a quarter of a second at rest; emitters sit at their markers and
// follow the ship. The sound manager is a stand-in that keeps the emitters it is given.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/Visibility.h"
#include "Source/SoundManager/SoundEntity.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/ThrustShip.h"
#include "tests/Support/Sim/VisualKit.h"

namespace {

constexpr float kTick = 0.05f;

using ThrustShip = ::ThrustShip<SimKit::KitShip>;

class ShipSoundTest : public ::testing::Test, private SimKit::WithView {
protected:
    ShipSoundTest() : world(3) {}
    void SetUp() override
    {
        type = SimKit::flyerRecord("sound_ship", 100.0f, 50.0f, 1.0f);
        // Slot → patch and marker; slot 5's marker is not on the model.
        for (int slot = 0; slot < 6; ++slot) {
            PatchID patch;
            ASSERT_TRUE(patch.Load(("ship_sound_" + std::to_string(slot)).c_str()));
            EntStatic::PatchMarker entry;
            entry.soundPatch = patch;
            entry.name = "Sound" + std::to_string(slot);
            type->patchMarkers[static_cast<uint32_t>(slot)] = entry;
        }
        liveBefore = SoundManager::i()->Emitters().Count();
    }

    ThrustShip* Make(const vector3& at)
    {
        auto* ship = SimKit::file(new ThrustShip("sound_ship", universe->getPlayer(1)), at);
        EXPECT_NE(ship, nullptr);
        EXPECT_NE(ship->getShipController(), nullptr);
        return ship;
    }
    // The type's render model with the markers of slots 0 to 4 (slot s at (0, 0, 10 s) in the
    // ship's frame), taken up by the ship's visual.
    void Markers(Ship* ship)
    {
        std::vector<std::pair<std::string, vector3>> markers;
        for (int slot = 0; slot < 5; ++slot)
            markers.emplace_back("Sound" + std::to_string(slot), vector3(0, 0, 10.0f * slot));
        ASSERT_NE(type->model, nullptr);
        auto* model = new RenderModel(tree);  // the type's model owns it
        ASSERT_TRUE(SimKit::AddMarkers(*model, markers));
        delete type->model->renderModel;
        type->model->renderModel = model;
        ship->entVisInit();
    }
    // The ship where it is drawn.
    static void Place(Ship* ship, const vector3& at, const matrix3& orientation)
    {
        ship->setTransform(at, orientation);
        ship->getInterpolData().resetTransform(at, orientation);
    }
    static RenderModelVis* Vis(Ship* ship) { return dynamic_cast<RenderModelVis*>(ship->getEntVis()); }
    static EmitterContainer* Emitters(Ship* ship) { return Vis(ship)->getEmitterContainer(); }
    static void Seen(Ship* ship, VisibilityLevel level) { ship->getVisibility().inherentlyVisible(0, level); }
    // The slots that have an emitter.
    static std::set<int> Playing(Ship* ship)
    {
        std::set<int> slots;
        for (int slot = 0; slot < 6; ++slot) {
            if (Emitters(ship)->FindEmitter(slot) != SoundEntityHandle::Invalid)
                slots.insert(slot);
        }
        return slots;
    }
    // What the sound manager holds for the slot's emitter.
    static SoundEntityList::Entry Emitter(Ship* ship, int slot)
    {
        const SoundEntityList::Entry* entry = SoundManager::i()->Emitters().Find(Emitters(ship)->FindEmitter(slot));
        EXPECT_NE(entry, nullptr) << slot;
        return entry != nullptr ? *entry : SoundEntityList::Entry();
    }
    static void Ticks(Ship* ship, int count)
    {
        for (int i = 0; i < count; ++i)
            ship->updateSounds(kTick);
    }

    SimKit::Diagnostics diagnostics;
    HierarchyStatic tree;  // the markers' model's, outliving the types
    SimKit::World world;
    ShipStatic* type = nullptr;
    size_t liveBefore = 0;
    const std::set<int> loops{1, 3, 5};
    const std::set<int> all{0, 1, 2, 3, 4, 5};
};

TEST_F(ShipSoundTest, LoopsStartWithTheShipAndLiveWhileItIsFullySeen)
{
    ThrustShip* ship = Make(vector3(100, 0, 0));
    EXPECT_EQ(Playing(ship), loops) << "started by the construction";
    EXPECT_EQ(SoundManager::i()->Emitters().Count(), liveBefore + 3);

    // Seen only by secondary sensors (or not at all): no emitters.
    for (VisibilityLevel level : {VisNone, VisSecondary}) {
        Seen(ship, level);
        Ticks(ship, 3);
        EXPECT_TRUE(Playing(ship).empty()) << level;
        EXPECT_EQ(SoundManager::i()->Emitters().Count(), liveBefore);
    }
    // Fully seen: the loops start again, at their markers (slot 5's marker is missing: at the
    // ship), and follow the ship.
    Markers(ship);
    EXPECT_EQ(type->patchMarkers[3].value, 3);
    EXPECT_EQ(type->patchMarkers[5].value, -1);
    Place(ship, vector3(100, 0, 0), matrix3::ident);
    Seen(ship, VisFull);
    ship->updateSounds(kTick);
    EXPECT_EQ(Playing(ship), loops);
    EXPECT_EQ(Emitter(ship, 3).position, vector3(100, 0, 30));
    EXPECT_EQ(Emitter(ship, 5).position, vector3(100, 0, 0));
    EXPECT_EQ(Emitter(ship, 3).patch, type->patchMarkers[3].soundPatch);

    // Turned a quarter about y (its forward now +x) and moved: the marker 30 ahead goes with it.
    Place(ship, vector3(200, 0, 0), matrix3(0, 0, -1, 0, 1, 0, 1, 0, 0));
    ship->setVelocity(vector3(7, 0, 0));
    ship->updateSounds(kTick);
    EXPECT_LT((Emitter(ship, 3).position - vector3(230, 0, 0)).length(), 1e-4f);
    EXPECT_EQ(Emitter(ship, 5).position, vector3(200, 0, 0));
    EXPECT_EQ(Emitter(ship, 5).velocity, vector3(7, 0, 0));
    const vector3 heading = Emitter(ship, 5).heading;
    EXPECT_NEAR(heading.x, 1.0f, 1e-6f);
    EXPECT_NEAR(heading.y, 0.0f, 1e-6f);
    EXPECT_NEAR(heading.z, 0.0f, 1e-6f);

    // Leaving the simulation stops every sound.
    ship->RemoveFromSimulation();
    EXPECT_TRUE(Playing(ship).empty());
    EXPECT_EQ(SoundManager::i()->Emitters().Count(), liveBefore);
}

// Thrust in steps of 0.05 s: the engine sounds start once the engines have run more than 0.25 s
// without a full rest between; a full rest (all usages within 0.05) starts the count again, a
// near rest (within 0.1) neither counts nor resets.
TEST_F(ShipSoundTest, EngineSoundsNeedMoreThanAQuarterSecondOfThrust)
{
    ThrustShip* ship = Make(vector3::zero);
    Seen(ship, VisFull);
    struct Step {
        float main, horizontal, vertical;
        int ticks;
        bool engines;  // playing afterwards
    };
    const Step steps[] = {
        {1.0f, 0, 0, 4, false},     // 0.2 s of thrust
        {0.0f, 0, 0, 1, false},     // a full rest: the count starts again
        {1.0f, 0, 0, 4, false},     // another 0.2 s burst
        {0.04f, 0.04f, -0.04f, 1, false},  // full rest within 0.05
        {0, 0.5f, 0, 4, false},     // turning counts as thrust
        {0.08f, 0, 0, 3, false},    // near rest: kept
        {0, 0, -0.3f, 2, true},     // 0.2 s + 0.1 s > 0.25 s
    };
    for (const Step& step : steps) {
        ship->thrust(step.main, step.horizontal, step.vertical);
        Ticks(ship, step.ticks);
        const std::set<int> playing = Playing(ship);
        EXPECT_EQ(playing, step.engines ? all : loops) << step.main << " " << step.horizontal << " " << step.vertical;
    }
    // Six ticks of thrust from a fresh count always start them.
    ThrustShip* other = Make(vector3(0, 500, 0));
    Seen(other, VisFull);
    other->thrust(0.5f);
    Ticks(other, 4);
    EXPECT_EQ(Playing(other), loops);
    Ticks(other, 2);
    EXPECT_EQ(Playing(other), all);
}

// At rest the engine sounds stop once the ship has been quiet more than 0.25 s; the loops stay.
TEST_F(ShipSoundTest, EngineSoundsStopAfterAQuarterSecondAtRest)
{
    ThrustShip* ship = Make(vector3::zero);
    Seen(ship, VisFull);
    ship->thrust(1.0f);
    Ticks(ship, 6);
    ASSERT_EQ(Playing(ship), all);

    ship->thrust(0.08f);  // near rest: never quiet
    Ticks(ship, 20);
    EXPECT_EQ(Playing(ship), all);
    ship->thrust(0.0f);
    Ticks(ship, 4);
    EXPECT_EQ(Playing(ship), all) << "0.2 s at rest";
    Ticks(ship, 2);
    EXPECT_EQ(Playing(ship), loops) << "0.3 s at rest";
    // Thrust in between restarts the quiet time.
    ship->thrust(1.0f);
    Ticks(ship, 6);
    ASSERT_EQ(Playing(ship), all);
    ship->thrust(0.0f);
    Ticks(ship, 4);
    ship->thrust(1.0f);
    Ticks(ship, 1);
    ship->thrust(0.0f);
    Ticks(ship, 4);
    EXPECT_EQ(Playing(ship), all);
}

// Only a fully seen ship runs its engine sounds; one that drops out of full view stops them.
TEST_F(ShipSoundTest, EngineSoundsOnlyWhileFullySeen)
{
    ThrustShip* ship = Make(vector3::zero);
    Seen(ship, VisSecondary);
    ship->thrust(1.0f);
    Ticks(ship, 20);
    EXPECT_TRUE(Playing(ship).empty());
    Seen(ship, VisFull);
    Ticks(ship, 6);
    EXPECT_EQ(Playing(ship), all);
    Seen(ship, VisSecondary);
    ship->updateSounds(kTick);
    EXPECT_TRUE(Playing(ship).empty());
    EXPECT_EQ(SoundManager::i()->Emitters().Count(), liveBefore);
}

TEST_F(ShipSoundTest, SlotsWithoutAPlayablePatchGiveNoEmitter)
{
    ThrustShip* ship = Make(vector3::zero);
    type->patchMarkers.erase(2);
    type->patchMarkers[4].soundPatch = PatchID::ID_Invalid;
    for (int slot : {2, 4, 6, -1}) {
        EXPECT_EQ(ship->internalShipPlaySound(slot), SoundEntityHandle::Invalid) << slot;
        EXPECT_EQ(Emitters(ship)->FindEmitter(slot), SoundEntityHandle::Invalid) << slot;
    }
    const SoundEntityHandle first = ship->internalShipPlaySound(0);
    EXPECT_NE(first, SoundEntityHandle::Invalid);
    const size_t live = SoundManager::i()->Emitters().Count();
    // Played again, the slot's emitter is replaced, not left playing unowned (the pool may give
    // the freed entry again, under a new serial).
    const SoundEntityHandle handle = ship->internalShipPlaySound(0);
    EXPECT_TRUE(SoundManager::i()->EmmiterIsValid(handle));
    EXPECT_FALSE(SoundManager::i()->EmmiterIsValid(first)) << "the first emitter was removed";
    EXPECT_EQ(Emitters(ship)->FindEmitter(0), handle);
    EXPECT_EQ(SoundManager::i()->Emitters().Count(), live);
    // Stopping a silent slot removes nothing; stopping the playing one removes its emitter.
    ship->internalShipStopSound(2);
    EXPECT_EQ(SoundManager::i()->Emitters().Count(), live);
    ship->internalShipStopSound(0);
    EXPECT_FALSE(SoundManager::i()->EmmiterIsValid(handle));
    EXPECT_EQ(SoundManager::i()->Emitters().Count(), live - 1);
    EXPECT_EQ(Emitters(ship)->FindEmitter(0), SoundEntityHandle::Invalid);

    // Full thrust starts only the engines that can play.
    Seen(ship, VisFull);
    ship->thrust(1.0f);
    Ticks(ship, 6);
    EXPECT_EQ(Playing(ship), (std::set<int>{0, 1, 3, 5}));
}

// A ship without a flight controller keeps only its loops.
TEST_F(ShipSoundTest, AShipWithoutControllerKeepsOnlyItsLoops)
{
    SimKit::KitShip* ship = SimKit::spawnShip(1, vector3::zero);
    ASSERT_EQ(ship->getShipController(), nullptr);
    ship->getStatic()->patchMarkers = type->patchMarkers;
    Seen(ship, VisFull);
    Ticks(ship, 10);
    EXPECT_EQ(Playing(ship), loops);
}

}  // namespace
