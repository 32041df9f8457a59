// The guard command: a squadron keeps station by the objects it guards and fights what attacks
// them. So far its guarded objects, its answers to the squadron and its end at its first update;
// the formations issue completes it in place.
#pragma once

#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class GuardCommand : public Command {
public:
    GuardCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin, const vector3& offset);
    explicit GuardCommand(SaveGameData* data);

    bool update(float dt) override;
    // Without a guard target of its own yet, any new command replaces it.
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    CommandType getCommandType() const override { return COMMAND_Guard; }
    const char* getName() const override { return "COMMAND_Guard"; }
    // The object of the selection the squadron would take first, or null (stand-in: the first).
    static Ent* getBestTarget(Squadron* squadron, const Selection& targets);

    // "GuardCommand": the targets by id, the offset; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "GuardCommand"; }

    std::vector<EntID> m_entsToGuard;
    vector3 m_offset;
};
