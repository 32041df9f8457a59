// The render lists' per-kind updates and the groups they walk, as this edition has them: the
// universe's groups are selections, and each update places its object in the render sub-views
// (Viewer_task.cpp). Included by Viewer.h; the legacy edition has its own.
#pragma once

class Ent;
class Selection;

// What the viewer and the camera-distance task walk.
using ViewerGroup = Selection;

// Each says whether a member belongs on the render list, placing it when it does.
struct ShipMissileUpdate {
    bool Do(Ent* ent, float dt, bool visible) const;
};
struct EntWithMeshUpdate {
    bool Do(Ent* ent, float dt, bool visible) const;
};
struct SubSystemUpdate {
    bool Do(Ent* ent, float dt, bool visible) const;
};
struct GenericUpdate {
    bool Do(Ent* ent, float dt, bool visible) const;
};
// Weapon fire: its work is done inside the run.
struct WeaponFireUpdate {
    bool Do(Ent* ent, float dt, bool visible) const;
};
