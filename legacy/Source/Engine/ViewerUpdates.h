// The legacy render lists' per-kind updates and the groups they walk: the universe's groups are
// lists of objects, and each update takes the viewer's one camera, whose frustum alone decides
// whether an object is culled (Viewer_task.cpp). Included by Viewer.h.
#pragma once

#include <vector>

class Camera;
class Ent;

// What the viewer and the camera-distance task walk.
using ViewerGroup = std::vector<Ent*>;

// Each says whether a member belongs on the render list, given whether the local player may see
// it; a listed member has its picking target computed for the camera and its culled flag set.
struct ShipMissileUpdate {
    bool Do(Ent* ent, const Camera& camera, float dt, bool visible) const;
};
struct WeaponFireUpdate {
    bool Do(Ent* ent, const Camera& camera, float dt, bool visible) const;
};
struct EntWithMeshUpdate {
    bool Do(Ent* ent, const Camera& camera, float dt, bool visible) const;
};
struct SubSystemUpdate {
    bool Do(Ent* ent, const Camera& camera, float dt, bool visible) const;
};
struct GenericUpdate {
    bool Do(Ent* ent, const Camera& camera, float dt, bool visible) const;
};
