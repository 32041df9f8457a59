// The latch and salvage orientations a mesh type reads from its model's joints: the same in both
// editions over each edition's record and joint tree.
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"

namespace {

// A unit vector along `v`; (0, 0, 1) for the zero vector.
vector3 UnitOrForward(const vector3& v)
{
    const float length = v.length();
    if (length == 0.0f)
        return vector3(0.0f, 0.0f, 1.0f);
    return v * (1.0f / length);
}

}  // namespace

void EntStatic::loadOrientation(const char* jointName, matrix3& orientation, vector3& position) const
{
    const HierarchyStatic* tree = model != nullptr ? model->hierarchy : nullptr;
    const HierarchyJoint* joint = tree != nullptr ? tree->getJoint(jointName) : nullptr;
    if (joint == nullptr)
        return;
    joint->getConcatTranslation(&position);
    const HierarchyJoint* headingJoint = tree->getJoint((std::string(jointName) + "Heading").c_str());
    const HierarchyJoint* leftJoint = tree->getJoint((std::string(jointName) + "Left").c_str());
    if (headingJoint == nullptr || leftJoint == nullptr)
        return;
    vector3 at;
    headingJoint->getConcatTranslation(&at);
    const vector3 heading = UnitOrForward(at - position);
    leftJoint->getConcatTranslation(&at);
    vector3 left = UnitOrForward(at - position);
    const vector3 up = UnitOrForward(cross(heading, left));
    left = UnitOrForward(cross(up, heading));
    orientation.PutVector3InRow(0, left);
    orientation.PutVector3InRow(1, up);
    orientation.PutVector3InRow(2, heading);
    orientation.invert();
}
