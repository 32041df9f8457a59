/*
 * Builds the goal frame from two cross products; the heading row is not normalised, so the caller
 * decides its length.
 */
#include "Source/Engine/MoveGoalFrame.h"

matrix3 moveGoalFrame(const vector3& heading)
{
    vector3 right = cross(heading, vector3(0.0f, 1.0f, 0.0f));
    if (right.lengthSquared() == 0.0f)
        right = vector3(1.0f, 0.0f, 0.0f);
    else
        right.normalize();
    vector3 up = cross(right, heading);
    // Negated so that a NaN length takes the fallback too.
    if (!(up.lengthSquared() > 0.0f))
        up = vector3(0.0f, 0.0f, 1.0f);
    else
        up.normalize();
    matrix3 frame;
    frame.PutVector3InRow(0, right);
    frame.PutVector3InRow(1, up);
    frame.PutVector3InRow(2, heading);
    return frame;
}
