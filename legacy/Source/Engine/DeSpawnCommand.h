// The legacy de-spawn: the squadron leaves the map through hyperspace once its carriers are done
// docking and launching, and stays away until spawn brings it back at a point and heading of the
// caller's choice, moved to the nearest free place when asked, with or without the hyperspace
// effects.
//
// States: 0 leaving, 1 off the map, 2 coming back, 3 fading in, 4 done. Saved with the game. Game
// thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/HyperSpaceBaseCommand.h"

class DeSpawnCommand : public HyperSpaceBaseCommand {
public:
    DeSpawnCommand(Squadron* squadron, CommandOrigin origin) : HyperSpaceBaseCommand(LCOMMAND_Despawn, squadron, origin) {}
    explicit DeSpawnCommand(SaveGameData* data) : HyperSpaceBaseCommand(LCOMMAND_Despawn, data) {}
    const char* getName() const override { return "COMMAND_Despawn"; }
    const char* saveToken() const override { return "DeSpawnCommand"; }
    CommandType getCommandType() const override { return LCOMMAND_Despawn; }
    bool update(float dt) override;
    // Nothing replaces a de-spawn: new commands wait as the frustrated command.
    bool canBeInterrupted(CommandType, Command*) override { return m_ended; }
    bool allowPassiveActions() const override { return false; }

    float getTransitTime() const override { return -1.0f; }
    void exitHyperspace() override { m_State = 2; }
    void dropOutOfHyperspace() override { m_State = 2; }

    // Brings the squadron back at `position` (moved to free space when `reposition`).
    void spawn(const vector3& position, bool useEffects, bool reposition);
    void setOrientation(const vector3& forward, const vector3& up);

    // Saved, in this order (the state is the base's member).
    vector3 m_destination;
    bool m_useHyperspaceEffects = false;
    vector3 m_forward = vector3(0.0f, 0.0f, 1.0f);
    vector3 m_up = vector3(0.0f, 1.0f, 0.0f);
    bool m_repositionForCollision = true;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;
};
