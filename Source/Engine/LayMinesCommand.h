// The lay-mines command: a squadron flies over a field's points dropping mines. So far its points,
// its answers to the squadron and its end at its first update, and the game's mine spheres module
// (stand-ins that report their calls); the ship commands issue completes it in place.
#pragma once

#include <list>

#include "Source/Engine/Command.h"

class LayMinesCommand : public Command {
public:
    LayMinesCommand(Squadron* squadron, const std::list<vector3>& points, CommandOrigin origin);
    explicit LayMinesCommand(SaveGameData* data);

    bool update(float dt) override;
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    CommandType getCommandType() const override { return COMMAND_LayMines; }
    bool canJoinStrikeGroup() const override { return false; }
    void resetCommand() override {}
    const char* getName() const override { return "COMMAND_LayMines"; }

    // "LayMinesCommand": the points; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "LayMinesCommand"; }

    // The "MineSpheres" entry of the game start-up list.
    static bool initialiseSpheres();
    static bool shutdownSpheres();

    std::list<vector3> m_points;
};
