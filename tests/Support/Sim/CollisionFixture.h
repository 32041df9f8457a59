// The collision fixture: a level whose DetermChunk puts two squadrons on a collision course and an
// asteroid across a third's path, and whose NonDetermChunk sets the inner world bounds; loaded
// through the level catalogue and played by the game session, with a scripted order feed (the
// flights at the start, one ship's death later). The determinism driver plays it twice in separate
// processes (and with perturbations that must not matter) and compares every tick.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "Source/Engine/Command.h"
#include "tests/Support/Sim/SimKit.h"

namespace SimKit {

// What must not change the simulation's bits.
struct FixturePerturbation {
    uint32_t heapSeed = 0;      // non-zero: blocks of odd sizes held through the run
    uint32_t streamSeed = 0;    // non-zero: other seeds for the non-deterministic streams 12 to 17
    uint32_t hookSeed = 0;      // non-zero: the view installed, and 0 to 5 draw and interpolation
                                // passes after every tick
    uint32_t listingSeed = 0;   // non-zero: a data source listing its folders in a shuffled order
    uint32_t localPlayer = 0;   // the local player's index
};

// The move command the fixture gives each squadron: it runs until replaced, evades explosions and
// records where to; a ramming one does not avoid what is in its way. It is not saved.
class FixtureMoveCommand : public Command {
public:
    FixtureMoveCommand(Squadron* squadron, bool avoid) : Command(squadron, CO_Order), m_avoid(avoid) { Unlink(); }
    bool update(float) override { return true; }
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    CommandType getCommandType() const override { return COMMAND_Move; }
    const char* getName() const override { return "COMMAND_Move"; }
    const char* saveToken() const override { return "FixtureMoveCommand"; }
    bool useAvoidance() const override { return m_avoid; }
    bool shouldEvadeExplosion() const override { return true; }
    void evadeExplosion(const vector3& point) override { evaded.push_back(point); }
    std::vector<vector3> evaded;

private:
    bool m_avoid;
};

class CollisionFixture {
public:
    static constexpr int kDeathTick = 150;
    static const vector3 kRedGoal, kBlueGoal, kGreenGoal, kRockPosition;

    explicit CollisionFixture(const FixturePerturbation& perturbation = FixturePerturbation());
    ~CollisionFixture();
    CollisionFixture(const CollisionFixture&) = delete;
    CollisionFixture& operator=(const CollisionFixture&) = delete;

    bool started() const { return m_started; }
    // The tick's orders, one frame of the game session, the display hooks; the digest after it.
    uint64_t step(int tick);
    // Every object's fields after the tick, one line each: "O tick id field hex".
    void dump(std::FILE* out, int tick) const;

    // The lead ship of the squadron of that name, alive or not (null once it left the world).
    Ship* ship(const char* squadronName) const;
    FixtureMoveCommand* command(const char* squadronName) const;
    const std::vector<uint32_t>& shipIds() const { return m_shipIds; }

private:
    void Orders(int tick);
    static void RunOrders(int tick);
    void DisplayHooks();

    FixturePerturbation m_perturbation;
    // Made before the game and let go after it.
    std::optional<WithView> m_view;
    std::unique_ptr<GameApp> m_app;
    bool m_started = false;
    uint32_t m_noise;
    std::vector<void*> m_heapNoise;
    std::vector<uint32_t> m_shipIds;
    static CollisionFixture* s_playing;
};

}  // namespace SimKit
