// The legacy latch manager's least form: its making and deletion reported.
#include "Source/Engine/LatchManager.h"

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/StandIn.h"

// stand-in: qv_orders_prevel
LatchManager::LatchManager(EntWithMesh* owner) : m_owner(owner) { StandIn::record("LatchManager::LatchManager"); }

// stand-in: qv_orders_prevel
LatchManager::~LatchManager() { StandIn::record("LatchManager::~LatchManager"); }

// The latch as far as the resources need it: the mark on the latched object (saved with it) and
// its place; the manager's records and the carrying come with the legacy latching commands (the
// declarations carry the marks).
bool EntWithMesh::latchObject(EntWithMesh* other, bool)
{
    if (other == nullptr || other == this)
        return false;
    other->setLatched(getEntID());
    return true;
}

bool EntWithMesh::latchObject(EntWithMesh* other, const vector3& position, const matrix3& orientation, bool flag)
{
    if (other == nullptr || other == this)
        return false;
    const matrix3 frame = getCoordSys();
    const vector3 at = getPosition() + position.x * frame.GetRow(0) + position.y * frame.GetRow(1) +
                       position.z * frame.GetRow(2);
    other->setTransform(at, orientation * frame);
    other->setVelocity(getVelocity());
    return latchObject(other, flag);
}

void EntWithMesh::unLatchObject(EntWithMesh* other)
{
    if (other != nullptr && other->getWhatWeAreLatchedTo() == this)
        other->unSetLatched();
}
