// Drawing over the final picture in window fractions: the sub-views and both matrices the frame
// had are given back when the scope ends, for the drawing that relies on them afterwards.
#pragma once

#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxMatrix.h"

class GFX_Overlay2DScope {
public:
    GFX_Overlay2DScope()
        : m_previousMask(GFX_subviewsGetMask()), m_previousCurrent(GFX_subviewsGetCurrent())
    {
        GFX_subviewsApplyMask(SUBVIEW_Final);
        GFX_subviewsSetCurrent(0, false);
        m_previous = GFX_matrixSetType(MATRIX_Projection);
        GFX_matrixPush();
        GFX_matrixSetIdentity();
        GFX_matrixMultOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
        GFX_matrixSetType(MATRIX_ModelView);
        GFX_matrixPush();
        GFX_matrixSetIdentity();
    }
    ~GFX_Overlay2DScope()
    {
        GFX_matrixSetType(MATRIX_ModelView);
        GFX_matrixPop();
        GFX_matrixSetType(MATRIX_Projection);
        GFX_matrixPop();
        GFX_matrixSetType(m_previous);
        GFX_subviewsApplyMask(m_previousMask);
        if (m_previousCurrent >= 0)
            GFX_subviewsSetCurrent(m_previousCurrent, false);
    }
    GFX_Overlay2DScope(const GFX_Overlay2DScope&) = delete;
    GFX_Overlay2DScope& operator=(const GFX_Overlay2DScope&) = delete;

private:
    int m_previousMask;
    int m_previousCurrent;
    matrixType m_previous = MATRIX_ModelView;
};
