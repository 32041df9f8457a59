/*
 * Steps a stored value towards a clamped target and maps it onto the animation's time range, so
 * the pose follows a value and not elapsed time.
 */
#include "Source/Engine/RenderAnim/AnimatorParam.h"

#include <algorithm>

#include "Source/Engine/RenderAnim/MadHeader.h"

bool AnimatorParam::update(float dt)
{
    float target = m_paramCallback != nullptr ? m_paramCallback(getOwner()) : m_target;
    target = std::clamp(target, 0.0f, 1.0f);
    m_target = target;
    if (m_firstUpdate) {
        m_current = target;
        m_firstUpdate = false;
    } else {
        // At the default rate 0.5 and a dt of 0.1 the value moves by 0.05; min and max below stop
        // it exactly on the target.
        const float step = m_rate * dt;
        if (m_current < target)
            m_current = std::min(target, m_current + step);
        else if (m_current > target)
            m_current = std::max(target, m_current - step);
    }
    if (const MadAnimation* animation = getAnimation()) {
        const float t = animation->startTime + (animation->endTime - animation->startTime) * m_current;
        setCurrentTime(std::max(animation->startTime, std::min(t, animation->endTime)));
    }
    return true;
}
