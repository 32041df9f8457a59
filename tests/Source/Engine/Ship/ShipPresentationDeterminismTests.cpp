// The ships' drawing and sound hooks feed nothing back into the simulation: a game of flying,
// turning, jumping, cloaked and salvage-held ships gives the same universe digest every tick
// whether the draw hooks run 0, 1 or 3 times a tick (or a varying number), with highlighting on
// or off, and whichever player is the local one (which decides which ships keep sound emitters),
// and whether the view is there at all (the first run has none: no visual, drawing or sound).
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "tests/Support/Sim/VisualKit.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/gameSettings.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundEntity.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

struct Variant {
    const char* what;
    int localPlayer;
    // Draw passes per tick by tick; -1: (tick % 4).
    int passes;
    bool highlighting;
    bool switchLocalPlayer;  // the local player alternates every tick
    bool view = true;        // the view's hooks installed
};

struct HookRun {
    std::vector<uint64_t> digests;
    // Meshes drawn and sound emitters started over the run.
    uint32_t drawn = 0;
    size_t emitters = 0;
};

// The emitters the sound manager holds, each once however long it lives: a pool entry given
// again is another emitter under a new serial.
void NoteEmitters(std::set<std::pair<const void*, uint16_t>>& seen)
{
    SoundManager* sound = SoundManager::i();
    if (sound == nullptr)
        return;
    const SoundEntityList& emitters = sound->Emitters();
    for (size_t i = 0; i < emitters.Count(); ++i)
        seen.emplace(emitters.At(i), emitters.At(i)->serial);
}

HookRun Play(const Variant& variant)
{
    std::optional<SimKit::WithView> view;
    if (variant.view)
        view.emplace();
    SimKit::World world(3);
    GameSettings::Instance()->setLocalPlayerIndex(variant.localPlayer);
    MainUI::i()->setHighlighting(variant.highlighting);

    ShipStatic* flyer = SimKit::flyerRecord("present_flyer", 120.0f, 60.0f, 1.2f);
    for (int slot = 0; slot < 6; ++slot) {
        PatchID patch;
        patch.Load("present_sound");
        EntStatic::PatchMarker entry;
        entry.soundPatch = patch;
        entry.name = "Marker";
        flyer->patchMarkers[static_cast<uint32_t>(slot)] = entry;
    }
    std::vector<Ship*> ships;
    for (int i = 0; i < 6; ++i) {
        const int32_t owner = i % 3;
        Ship* ship = SimKit::spawnShip(owner, vector3(300.0f * i, 50.0f * (i % 2), 0.0f),
                                       vector3(5.0f * i, 0.0f, -3.0f * i), nullptr,
                                       i < 3 ? "present_flyer" : "kit_ship");
        ship->setAngularVelocity(vector3(0.0f, 0.1f * i, 0.0f));
        ship->getVisibility().inherentlyVisible(static_cast<uint32_t>(i % 2), VisFull);
        ships.push_back(ship);
    }
    // A jump in progress, a cloaked ship, a salvage-capture ship holding its prize.
    SimKit::StartGate(dynamic_cast<ShipVis*>(ships[1]->getEntVis()));
    ships[1]->getSquadron()->m_hyperspaceEntering = true;
    ships[2]->getVisibility().cloakByPlayer(1, 1.0f);
    ships[3]->setHeldSalCapShip(ships[4]);
    ships[4]->setLatched(ships[3]->getEntID());

    HookRun run;
    MeshRenderProxy proxy;
    std::set<std::pair<const void*, uint16_t>> emitters;
    NoteEmitters(emitters);
    for (int tick = 0; tick < 80; ++tick) {
        ships[1]->getSquadron()->m_hyperspaceProgress = static_cast<float>(tick) / 80.0f;
        if (variant.switchLocalPlayer)
            GameSettings::Instance()->setLocalPlayerIndex(tick % 2);
        world.tick();
        NoteEmitters(emitters);
        const int passes = variant.passes < 0 ? tick % 4 : variant.passes;
        for (int pass = 0; pass < passes; ++pass) {
            proxy.frameCounter += 1;
            for (size_t i = 0; i < ships.size(); ++i) {
                Ship* ship = ships[i];
                ship->getInterpolData().update(true, 100.0f);
                ship->setViewMask(1u << (i % 3));
                ship->setDistanceToCamera(400.0f * static_cast<float>(i + pass));
                if (ship->renderThisFrame())
                    ship->renderUpdateWS(0.02f, proxy, pass % 3);
            }
        }
        NoteEmitters(emitters);
        run.digests.push_back(SimKit::digest(*universe));
    }
    MainUI::i()->setHighlighting(false);
    run.drawn = proxy.hierarchiesDrawn;
    run.emitters = emitters.size();
    return run;
}

TEST(ShipPresentationDeterminismTest, DrawHooksAndTheLocalPlayerLeaveTheDigests)
{
    const Variant plain{"no view, local player 0", 0, 0, false, false, false};
    const HookRun expected = Play(plain);
    ASSERT_EQ(expected.digests.size(), 80u);
    EXPECT_NE(expected.digests.front(), expected.digests.back()) << "the ships moved";
    EXPECT_EQ(expected.drawn, 0u);
    EXPECT_EQ(expected.emitters, 0u) << "no view, no sound";
    const Variant variants[] = {
        {"the view, no drawing", 0, 0, false, false},
        {"drawn once a tick", 0, 1, false, false},
        {"drawn three times a tick", 0, 3, true, false},
        {"drawn 0..3 times, local player 1", 1, -1, true, false},
        {"drawn three times, local player 2", 2, 3, false, false},
        {"local player switching every tick", 0, -1, true, true},
    };
    // The sound emitters of a game with the view and a steady local player.
    size_t steadyEmitters = 0;
    for (const Variant& variant : variants) {
        const HookRun run = Play(variant);
        if (&variant == &variants[0]) {
            steadyEmitters = run.emitters;
            EXPECT_GT(steadyEmitters, 0u) << "the view's ships keep emitters";
        }
        if (variant.passes != 0) {
            EXPECT_GT(run.drawn, 80u) << variant.what << ": the hooks drew";
        }
        ASSERT_EQ(run.digests.size(), expected.digests.size()) << variant.what;
        for (size_t tick = 0; tick < run.digests.size(); ++tick)
            ASSERT_EQ(run.digests[tick], expected.digests[tick]) << variant.what << ": first difference at tick " << tick;
        if (variant.switchLocalPlayer) {
            EXPECT_GT(run.emitters, steadyEmitters) << "switching sides starts and stops sounds";
        }
    }
}

}  // namespace
