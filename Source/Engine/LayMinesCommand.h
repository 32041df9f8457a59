// The lay-mines command: a squadron flies over a field's points one after the other, stops at each,
// waits the type's drop time and drops its mines there. It watches the mines it laid: a mine that
// disappears puts its launch point back at the end of the list, to be laid again. The command never
// ends by itself. Also the two layouts of a field's points (a box and a sphere), each dealt out
// into one list per minelayer, and the game's precomputed unit spheres (start-up row "MineSpheres").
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

    // True always: 0 choose the next point, 1 fly to it, 2 wait the drop time and drop.
    bool update(float dt) override;
    // The next point to lay, the base's answer when none is left.
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;

    // A mine of this command that leaves the world is laid again after the rest of the list.
    void Notify_Insertion(Ent*) override {}
    void Notify_Removal(Ent* ent) override;

    // The edition's own answers and record.
#include "Source/Engine/LayMinesCommand_slots.inl"

    // The first formation flies to the point (fixed, no heading to match, path finding, as close
    // as it can); state 1.
    void flyToPoint(const vector3& point);

    // The "MineSpheres" entry of the game start-up list: spheres 0 to kSphereCount - 1, sphere k
    // with 2k + 4 divisions; shut-down deletes them. Both answer true.
    static constexpr uint32_t kSphereCount = 20;
    static bool initialiseSpheres();
    static bool shutdownSpheres();
    // Sphere `index` (null before initialiseSpheres or out of range).
    static const MineSphere* sphere(uint32_t index);

    // Mine points on the sphere of `radius` about `centre`: the precomputed sphere
    // floor(0.001 * radius * density) (19 above 19 or below 0), dealt out into `lists` lists
    // appended to `out`. No points for zero lists or before the spheres are built.
    static void getPointsFromSphereFor(const vector3& centre, float radius, float density, uint32_t lists,
                                       std::list<std::list<vector3>>& out);

    // Mine points on a grid "mineSpacing" apart filling the box centre ± the half extents taken
    // along the rows of `axes`, walked as a serpentine (consecutive points are neighbours), dealt
    // out into `lists` lists appended to `out`: the first (total % lists) lists take one point more.
    // No points for zero lists, a spacing that is not positive, or extents that are not finite or
    // would give more than kMaxCuboidPoints points (a field no sender asks for).
    static constexpr uint32_t kMaxCuboidPoints = 65536;
    static void getPointsFromCuboidFor(const matrix3& axes, const vector3& centre, const vector3& halfExtents,
                                       uint32_t lists, std::list<std::list<vector3>>& out);

    std::list<vector3> m_points;
    Selection m_droppedMines;
    float m_Time = 0.0f;
    int32_t m_State = 0;

private:
    void dropMine();
};
