// The repair command: a squadron latches onto damaged ships, or beams at them, to repair them. So
// far its targets, its answers to the squadron and its end at its first update; the ship commands
// issue completes it in place.
#pragma once

#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class RepairByLatchingCommand : public Command {
public:
    RepairByLatchingCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin, const vector3& offset);
    explicit RepairByLatchingCommand(SaveGameData* data);

    bool update(float dt) override;
    // Without a current target yet, any new command replaces it.
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    bool strikeGroupLeaveInterrupts() const override { return false; }
    CommandType getCommandType() const override { return COMMAND_Repair; }
    const char* getName() const override { return "COMMAND_Repair"; }
    // The object of the selection the squadron would take first, or null (stand-in: the first).
    static Ent* getBestTarget(Squadron* squadron, const Selection& targets);

    // "RepairByLatchingCommand": the targets by id, the offset; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "RepairByLatchingCommand"; }

    std::vector<EntID> m_targets;
    vector3 m_offset;
};
