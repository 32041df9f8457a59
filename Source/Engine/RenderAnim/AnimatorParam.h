// A mesh animator whose time follows a parameter rather than the clock: each update places it at
// start + p x (end - start) for the parameter p (0 to 1) its callback gives for the owner. Started
// paused by its users so that only the parameter moves it. Saved as a plain AnimatorMad. Game
// thread only.
#pragma once

#include "Source/Engine/RenderAnim/AnimatorMad.h"

class AnimatorParam : public AnimatorMad {
public:
    typedef float (*ParamCallback)(EntWithMesh* owner);

    using AnimatorMad::AnimatorMad;
    // Null: the animator keeps its time.
    void setParamCallback(ParamCallback callback) { m_paramCallback = callback; }
    bool update(float dt) override;

private:
    ParamCallback m_paramCallback = nullptr;
};
