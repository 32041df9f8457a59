#include "Source/Engine/RenderAnim/AnimatorParam.h"

#include "Source/Engine/RenderAnim/MadHeader.h"

bool AnimatorParam::update(float dt)
{
    const MadAnimation* animation = getAnimation();
    if (m_paramCallback != nullptr && animation != nullptr) {
        float p = m_paramCallback(getOwner());
        p = p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
        setCurrentTime(animation->startTime + p * (animation->endTime - animation->startTime));
    }
    return AnimatorMad::update(dt);
}
