// The camera the effects draw with: the frame's draw preparation sets the primary camera's, the
// drawing each sub-view's in turn; between frames it keeps the last drawn sub-view's, which the
// objects' updates read.
#pragma once

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

class FXGL {
public:
    static matrix4 m_view;
    static vector3 m_position;
    static vector3 m_forward;
};
