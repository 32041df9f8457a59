// The legacy lay-mines command: a minelayer flies from point to point, stops at each, waits the
// type's drop time and drops its mines there. It watches the mines it laid: a mine that leaves the
// world puts its point back at the end of the list. With no point left it stops and waits, and
// never ends by itself. The mine fields' points and the precomputed unit spheres (start-up row
// "MineSpheres") are both editions'.
//
// States: 0 next point, 1 flying to a point, 2 dropping. Saved with the game. Game thread only.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

// A precomputed layout of points on the unit sphere: rings from the north pole to the south pole.
struct MineSphere {
    std::vector<std::vector<vector3>> rings;
    uint32_t total = 0;
};

class LayMinesCommand : public Command, public Selection::Observer {
public:
    LayMinesCommand(Squadron* squadron, const std::list<vector3>& points, CommandOrigin origin);
    // Restoring: no points until the saved ones are read.
    explicit LayMinesCommand(SaveGameData* data);
    ~LayMinesCommand() override;
    const char* getName() const override { return "COMMAND_LayMines"; }
    const char* saveToken() const override { return "LayMinesCommand"; }
    CommandType getCommandType() const override { return LCOMMAND_LayMines; }

    // True always.
    bool update(float dt) override;
    // The next point to lay, the base's answer when none is left.
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;

    // Slots after the base's 21, then the observer's.
    void Notify_Insertion(Ent*) override {}
    // A mine of this command that leaves the world is laid again after the rest of the list.
    void Notify_Removal(Ent* ent) override;

    // The first formation flies to the point (fixed, no heading to match, path finding, as close
    // as it can); state 1.
    void flyToPoint(const vector3& point);

    static constexpr uint32_t kSphereCount = 20;
    static bool initialiseSpheres();
    static bool shutdownSpheres();
    static const MineSphere* sphere(uint32_t index);
    static void getPointsFromSphereFor(const vector3& centre, float radius, float density, uint32_t lists,
                                       std::list<std::list<vector3>>& out);
    static constexpr uint32_t kMaxCuboidPoints = 65536;
    static void getPointsFromCuboidFor(const matrix3& axes, const vector3& centre, const vector3& halfExtents,
                                       uint32_t lists, std::list<std::list<vector3>>& out);

    // Saved, in this order.
    int32_t m_State = 0;
    std::list<vector3> m_points;
    Selection m_droppedMines;
    float m_Time = 0.0f;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    void dropMine();
};
