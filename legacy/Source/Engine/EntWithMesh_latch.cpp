// The carrying side of latching: every latch goes through the object's latch manager, which keeps
// the records the carrying, the saves and the dock choosers read. A legacy latch puts the object
// at its place at once (the flag is the caller's and changes nothing here); latching an object
// latched here already replaces its record.
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/LatchManager.h"

bool EntWithMesh::latchObject(EntWithMesh* other, bool)
{
    if (m_latchManager == nullptr || other == nullptr || other == this)
        return false;
    if (other->getWhatWeAreLatchedTo() == this)
        m_latchManager->unLatchObject(other);
    // Where it is now: its offset and orientation in this object's frame.
    const matrix3 frame = getCoordSys();
    matrix3 inverse = frame;
    inverse.Transpose();
    m_latchManager->latchObject(other, mulTranspose(other->getPosition() - getPosition(), frame),
                                other->getCoordSys() * inverse, true);
    return true;
}

bool EntWithMesh::latchObject(EntWithMesh* other, const vector3& position, const matrix3& orientation, bool)
{
    if (m_latchManager == nullptr || other == nullptr || other == this)
        return false;
    if (other->getWhatWeAreLatchedTo() == this)
        m_latchManager->unLatchObject(other);
    m_latchManager->latchObject(other, position, orientation, true);
    other->setTransform(getPositionOfBSPosition(position), orientation * getCoordSys());
    other->setVelocity(getVelocity());
    return true;
}

void EntWithMesh::unLatchObject(EntWithMesh* other)
{
    if (m_latchManager != nullptr && other != nullptr && other->getWhatWeAreLatchedTo() == this)
        m_latchManager->unLatchObject(other);
}

void EntWithMesh::moveLatchedObject(EntWithMesh* other, const vector3& delta)
{
    if (m_latchManager != nullptr)
        m_latchManager->moveLatchedObject(other, delta);
}

std::vector<EntWithMesh*> EntWithMesh::getAllLatchedObjects() const
{
    return m_latchManager != nullptr ? m_latchManager->getLatchedObjects() : std::vector<EntWithMesh*>();
}

vector3 EntWithMesh::getPositionOfBSPosition(const vector3& p) const
{
    const matrix3 m = getCoordSys();
    return getPosition() + p.x * m.GetRow(0) + p.y * m.GetRow(1) + p.z * m.GetRow(2);
}
