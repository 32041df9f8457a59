// Near its goal the formation turns towards what the goal asks it to face (an orient target, or
// away from or towards the goal's core), more the nearer it comes.
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/Ship/FormationController.h"

namespace {

const vector3 kUp(0.0f, 1.0f, 0.0f);
const vector3 kForward(0.0f, 0.0f, 1.0f);

vector3 UnitOrForward(const vector3& v)
{
    const float length = v.length();
    return length > 0.0f ? v / length : kForward;
}

}  // namespace

bool FormationController::blendOrientNearGoal(vector3& h, vector3& u, bool desired, float distance, const vector3& goal)
{
    const int32_t action = m_goal.getOrientAction();
    if (action == -1 || (action == 0 && !orientAt))
        return false;
    const float near = 1.0f - distance / 75.0f;
    const float w = (near > 0.0f ? near : 0.0f) * m_goal.getOrientSettle();
    if (!(w > 0.0f))
        return false;
    vector3 aim;
    if (action == 0)
        aim = orientTarget - goal;
    else {
        const vector3 fromCore = goal - m_goal.getCorePosition();
        aim = action == 1 ? vector3(fromCore.x, fromCore.y * 0.6f, fromCore.z)
                          : vector3(-fromCore.x, fromCore.y * -0.8f, -fromCore.z);
    }
    // Without a desired orientation the blend starts from where the body points now.
    if (!desired)
        h = forward();
    h = UnitOrForward(h * (1.0f - w) + UnitOrForward(aim) * w);
    u = cross(h, cross(kUp, h));
    doHeading(h, u);
    return true;
}
