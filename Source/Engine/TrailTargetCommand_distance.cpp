// When a trailing squadron has to move: beyond the outer band always, inside the band only while
// the target draws away.
#include "Source/Engine/TrailTargetCommand.h"

bool TrailTargetCommand::mustMove(float distanceSquared, float desired, const vector3& fromUsToTarget,
                                  const vector3& targetVelocity)
{
    const float outer = 1.1f * desired;
    const float inner = 0.9f * desired;
    if (distanceSquared > outer * outer)
        return true;
    if (distanceSquared > inner * inner)
        return dot(fromUsToTarget, targetVelocity) >= 0.0f;
    return false;
}
