// The kit's scripted game of the determinism checks, and what drawing does between its ticks.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/Support/Sim/SimKitWorld.h"

namespace SimKit {

// What drawing does between ticks, `passes` times: a render frame of the interpolation clock, and
// for every awake object its interpolation, its dot and its pixel colour (which draws from the
// rendering stream); for mesh objects also their selection target, shader values, render
// workspace, lights and highlight colour, and for ships their drawing hooks as the world renderer
// asks them (renderThisFrame, renderUpdateWS). None of it may change the simulation.
void displayPasses(int passes);

// The scripted game of the determinism checks: `orders(tick)` gives the same orders for the same
// seed and tick, from the simulation's state only. The perturbation knobs vary what must not
// change the digest: heap layout, display hooks and the display-only random stream.
struct Perturbation {
    bool enabled = false;
    uint32_t seed = 0;
};

class Scenario {
public:
    Scenario(uint32_t seed, Perturbation perturbation);
    ~Scenario();
    // The orders of one frame, then the tick, then the display hooks; returns the digest.
    uint64_t step(World& world, int tick);
    // The same in a running game: the frame's orders travel as an order of the local player
    // through GameObj::SendOrder and run in the game-session task's next frame, which the
    // scheduler runs; each frame also draws from the deterministic streams. Returns the digest.
    uint64_t step(GameApp& app, int tick);

private:
    uint32_t Next();
    void Orders(int tick);
    void DisplayHooks();
    void Begin();
    static void RunOrders(int tick);
    static Scenario* s_playing;

    uint32_t m_state;
    Perturbation m_perturbation;
    uint32_t m_noiseState;
    std::vector<void*> m_heapNoise;
};

}  // namespace SimKit
