#include "Source/Engine/ATIPlacement.h"

#include "Source/Camera/Camera.h"
#include "Source/Engine/renderer.h"
#include "Source/Render/GL/gfxDisplay.h"

ATIScreen ATIPlacementScreen()
{
    return ATIScreen{g_pWindowInfo->widthF, g_pWindowInfo->heightF, g_pWindowInfo->oneOverWidth,
                     g_pWindowInfo->oneOverHeight, GFX_displayGetViewportAspect()};
}

// A wide window counts its reference rectangles larger, so that ranges written for a square
// screen keep their meaning.
float ATIReferenceArea(const PrimRectangle& reference, float W, float H)
{
    const float wide = W / H;
    return reference.width * reference.height * (wide > 1.0f ? wide : 1.0f);
}

float ATICornerSnap() { return 0.0001f; }

vector3 ATIPlacementEye(const Camera* camera)
{
    return camera != nullptr ? camera->getPosition() : Camera::m_primaryCam.eye;
}
