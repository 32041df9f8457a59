// The frame globals the effect renderers draw with: the renderer table (set once when the renderer
// starts) and the camera of the frame's one display pass, written by FXManager::Display before any
// effect is drawn and valid until the next one.
#pragma once

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

struct rndTable;

class FXGL {
public:
    static rndTable* m_gl;
    static matrix4 m_view;
    static vector3 m_position;
    static vector3 m_forward;
    static matrix4 m_projectionMatrix;
    // The projection of the camera with the manager's alternate vertical field of view.
    static matrix4 m_alternateProjectionMatrix;
};
