// The rotate command: turns a squadron at a point to face a direction. Its first update hands the
// formation the turn; it finishes once the formation runs no command any more.
#pragma once

#include "Source/Engine/Command.h"

class RotateCommand : public Command {
public:
    // The direction first, then the point the squadron turns at.
    RotateCommand(Squadron* squadron, const vector3& direction, const vector3& origin, CommandOrigin commandOrigin);
    explicit RotateCommand(SaveGameData* data);

    bool update(float dt) override;
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    CommandType getCommandType() const override { return COMMAND_Rotate; }
    // Stops the formation; the next update issues the turn again.
    void resetCommand() override;
    const char* getName() const override { return "COMMAND_Rotate"; }

    // "RotateCommand": the point, the direction, the state; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "RotateCommand"; }

    vector3 m_origin;
    vector3 m_direction;
    int32_t m_rotateState = 0;
};
