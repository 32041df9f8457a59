// A mesh animator whose time follows a parameter rather than the clock: the parameter (0 to 1,
// from its callback for the owner, else the stored target) is approached by `current` at `rate`
// per second, and the animator stands at start + (end - start) x current. The first update jumps
// straight to the parameter. It never pauses, loops or ends by itself (flagForDeletion is ignored).
// Saved as a plain AnimatorMad. Game thread only.
#pragma once

#include "Source/Engine/RenderAnim/AnimatorMad.h"

class AnimatorParam : public AnimatorMad {
public:
    typedef float (*ParamCallback)(EntWithMesh* owner);

    using AnimatorMad::AnimatorMad;
    // Null: the stored target is used.
    void setParamCallback(ParamCallback callback) { m_paramCallback = callback; }
    void setTarget(float target) { m_target = target; }
    void setRate(float perSecond) { m_rate = perSecond; }
    float getTarget() const { return m_target; }
    float getCurrent() const { return m_current; }
    // Always true.
    bool update(float dt) override;

private:
    float m_target = 0.0f;
    float m_current = 0.0f;
    float m_rate = 0.5f;
    ParamCallback m_paramCallback = nullptr;
    bool m_firstUpdate = true;
};
