// The objects latched to one legacy mesh object, as far as the object core reaches them: made for
// their owner, which deletes the manager with itself. The latch points, the latched list and
// selection, their save and the carrying come with the legacy latching commands; the latch points a
// resource type reads from its model are here already. Game thread only.
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class EntWithMesh;

// stand-in: qv_orders_prevel
class LatchManager {
public:
    // A point on a model something latches at: its place and orientation in the model's frame.
    struct LatchPoint {
        vector3 position;
        matrix3 orientation = matrix3::ident;
    };

    explicit LatchManager(EntWithMesh* owner);
    ~LatchManager();
    LatchManager(const LatchManager&) = delete;
    LatchManager& operator=(const LatchManager&) = delete;

    EntWithMesh* getOwner() const { return m_owner; }

private:
    EntWithMesh* m_owner;
};
