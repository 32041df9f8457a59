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
#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace SimKit {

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

class CollisionFixture : public PlayedFixture {
public:
    static constexpr int kDeathTick = 150;
    static const vector3 kRedGoal, kBlueGoal, kGreenGoal, kRockPosition;

    explicit CollisionFixture(const FixturePerturbation& perturbation = FixturePerturbation());
    // Every object's fields after the tick, one line each: "O tick id field hex".
    void dump(std::FILE* out, int tick) const;

    // The lead ship of the squadron of that name, alive or not (null once it left the world).
    Ship* ship(const char* squadronName) const;
    FixtureMoveCommand* command(const char* squadronName) const;
    const std::vector<uint32_t>& shipIds() const { return m_shipIds; }

private:
    void Orders(int tick) override;

    std::vector<uint32_t> m_shipIds;
};

}  // namespace SimKit
