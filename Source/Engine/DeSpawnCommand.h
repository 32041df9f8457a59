// The de-spawn command: takes a squadron out of the world through hyperspace and holds it there
// until something brings it back (spawn), with or without the hyperspace effect, at a point and
// heading of the caller's choice. Nothing replaces it meanwhile: new commands wait as the
// squadron's frustrated command.
#pragma once

#include "Source/Engine/HyperSpaceBaseCommand.h"

class DeSpawnCommand : public HyperSpaceBaseCommand {
public:
    // 0 start, 1 away, 2 arriving, 3 effect start, 4 effect running, 5 done.
    enum State : int32_t { Start = 0, Away = 1, Arriving = 2, EffectStart = 3, EffectRunning = 4, Done = 5 };

    DeSpawnCommand(Squadron* squadron, CommandOrigin origin);
    explicit DeSpawnCommand(SaveGameData* data);

    bool update(float dt) override;
    // Nothing replaces a de-spawn: new commands wait as the frustrated command.
    bool canBeInterrupted(CommandType, Command*) override { return false; }
    bool allowPassiveActions() const override { return false; }
    CommandType getCommandType() const override { return COMMAND_Despawn; }
    void resetCommand() override {}
    void cleanUpCommand() override {}
    const char* getName() const override { return "COMMAND_Despawn"; }

    float getTransitTime() const override { return -1.0f; }
    void jumpEffectToEnd() override;
    void exitHyperspace() override { m_State = Arriving; }
    void dropOutOfHyperspace() override { m_State = Arriving; }

    // Brings the squadron back at `position` (moved to free space when `reposition`).
    void spawn(const vector3& position, bool useEffects, bool reposition);
    void setOrientation(const vector3& forward, const vector3& up);

    // "DeSpawnCommand": the state, the destination, the effects flag, the heading, the up vector,
    // the reposition flag; then the hyperspace base's chunk and the base's.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "DeSpawnCommand"; }

    int32_t m_State = Start;
    vector3 m_destination;
    bool m_useHyperspaceEffects = false;
    vector3 m_forward = vector3(0.0f, 0.0f, 1.0f);
    vector3 m_up = vector3(0.0f, 1.0f, 0.0f);
    bool m_repositionForCollision = true;
};
