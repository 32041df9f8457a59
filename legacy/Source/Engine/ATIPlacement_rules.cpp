#include "Source/Engine/ATIPlacement.h"

#include "Source/Camera/Camera.h"
#include "Source/Engine/Selector_helpers.h"
#include "Source/Engine/renderer.h"

// The game window's stored size (at least one pixel each way) and the window's aspect.
ATIScreen ATIPlacementScreen()
{
    const float W = static_cast<float>(g_windowWidth > 0 ? g_windowWidth : 1);
    const float H = static_cast<float>(g_windowHeight > 0 ? g_windowHeight : 1);
    return ATIScreen{W, H, 1.0f / W, 1.0f / H, SelectorParts::ViewAspect()};
}

// The ranges are plain screen areas whatever the window's shape.
float ATIReferenceArea(const PrimRectangle& reference, float, float) { return reference.width * reference.height; }

// Every edge gets the same bias before it is cut to whole pixels.
float ATICornerSnap() { return 0.001f; }

// The drawing's camera, as its last update left it; without one the sprites face the origin.
vector3 ATIPlacementEye(const Camera* camera) { return camera != nullptr ? camera->getPosition() : vector3::zero; }
