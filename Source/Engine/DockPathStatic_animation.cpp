// Where a path's door animation carries ships: the animation root joint in the carrier's animated
// hierarchy.
#include "Source/Engine/DockPathStatic.h"

#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/Ship.h"
#include "Source/Mathlib/matrix4.h"

vector3 DockPathStatic::getAnimationPosition(const Ship* carrier) const
{
    if (m_rootJoint == nullptr || carrier == nullptr || carrier->getHierarchy() == nullptr)
        return vector3::zero;
    matrix4 concatenated;
    if (!carrier->getHierarchy()->getConcatenatedDeterministicMatrix(m_rootJoint, concatenated))
        return vector3::zero;
    return concatenated.GetRow(3);
}
