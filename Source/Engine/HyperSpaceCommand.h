// The hyperspace command: a jump across the map, or off it. So far its members, its answers to the
// squadron and its end at its first update; the ship commands issue completes it in place.
#pragma once

#include "Source/Engine/HyperSpaceBaseCommand.h"

class HyperSpaceCommand : public HyperSpaceBaseCommand {
public:
    // A jump to `destination`, arriving along `forward` with `up`.
    HyperSpaceCommand(Squadron* squadron, const vector3& destination, const vector3& forward, const vector3& up,
                      CommandOrigin origin);
    // A jump off the map (`useEffects`: the entry and exit effects play).
    HyperSpaceCommand(Squadron* squadron, CommandOrigin origin, bool useEffects);
    explicit HyperSpaceCommand(SaveGameData* data);

    bool update(float dt) override;
    // No other command replaces a jump.
    bool canBeInterrupted(CommandType, Command*) override { return false; }
    bool allowPassiveActions() const override { return false; }
    bool allowPassiveDocking() const override { return true; }
    CommandType getCommandType() const override { return COMMAND_Hyperspace; }
    const char* getName() const override { return "COMMAND_Hyperspace"; }
    vector3 getDestinationDtrm() const override;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "HyperSpaceCommand"; }

    vector3 m_destination;
    bool m_useForwardUp = false;
    vector3 m_forward = vector3(0.0f, 0.0f, 1.0f);
    vector3 m_up = vector3(0.0f, 1.0f, 0.0f);
    bool m_offMap = false;
    int32_t m_State = 0;
    float m_Time = 0.0f;
    bool m_bUseEffects = true;
};
