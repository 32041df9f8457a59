// The lay-mines command: a squadron flies over a field's points dropping mines. So far its points,
// its answers to the squadron and its end at its first update, and the game's mine spheres module
// (stand-ins that report their calls); the ship commands issue completes it in place. The box
// layout of a field's points is built.
#pragma once

#include <cstdint>
#include <list>

#include "Source/Engine/Command.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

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

    // Mine points on a grid "mineSpacing" apart filling the box centre ± the half extents taken
    // along the rows of `axes`, walked as a serpentine (consecutive points are neighbours), dealt
    // out into `lists` lists appended to `out`: the first (total % lists) lists take one point more.
    // No points for zero lists, a spacing that is not positive, or extents that are not finite or
    // would give more than kMaxCuboidPoints points (a field no sender asks for).
    static constexpr uint32_t kMaxCuboidPoints = 65536;
    static void getPointsFromCuboidFor(const matrix3& axes, const vector3& centre, const vector3& halfExtents,
                                       uint32_t lists, std::list<std::list<vector3>>& out);

    std::list<vector3> m_points;
};
