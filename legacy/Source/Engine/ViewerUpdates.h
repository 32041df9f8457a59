// The legacy render lists' per-kind updates and the groups they walk: the universe's groups are
// lists of objects, and each update takes the viewer's one camera, whose frustum alone decides
// whether an object is culled (Viewer_task.cpp). Included by Viewer.h.
#pragma once

#include <cstddef>
#include <vector>

#include "Source/Engine/Selection.h"

class Camera;
class Ent;

// What the viewer and the camera-distance task walk: one of the universe's lists, or a selection
// (the waypoints). Read through as it stands at each step: a walk may shorten it.
class ViewerGroup {
public:
    ViewerGroup(const std::vector<Ent*>& list) : m_list(&list) {}
    ViewerGroup(const Selection& selection) : m_selection(&selection) {}
    size_t size() const { return m_list != nullptr ? m_list->size() : m_selection->count(); }
    Ent* operator[](size_t i) const { return m_list != nullptr ? (*m_list)[i] : (*m_selection)[static_cast<uint32_t>(i)]; }
    Ent* const* begin() const { return m_list != nullptr ? m_list->data() : m_selection->begin(); }
    Ent* const* end() const { return begin() + size(); }

private:
    const std::vector<Ent*>* m_list = nullptr;
    const Selection* m_selection = nullptr;
};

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
