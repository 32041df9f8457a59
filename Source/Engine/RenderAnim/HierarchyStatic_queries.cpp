// A joint tree's read-only lookups by name (the joint, its concatenated orientation and position):
// the same over either edition's HierarchyStatic.h.
#include "Source/Engine/RenderAnim/HierarchyStatic.h"

const HierarchyJoint* HierarchyStatic::getJoint(const char* name) const
{
    return const_cast<HierarchyStatic*>(this)->getJoint(name);
}

bool HierarchyStatic::getJointOrientation(const char* name, matrix3& out) const
{
    const HierarchyJoint* joint = getJoint(name);
    if (joint == nullptr)
        return false;
    for (int row = 0; row < 3; ++row)
        out.PutVector3InRow(row, joint->concatMatrix.GetRow(row));
    return true;
}

bool HierarchyStatic::getJointPosition(const char* name, vector3& out) const
{
    const HierarchyJoint* joint = getJoint(name);
    if (joint == nullptr)
        return false;
    out = joint->concatMatrix.GetRow(3);
    return true;
}
