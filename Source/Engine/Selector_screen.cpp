// The screen the selector measures distances on: the viewport's aspect. Each edition has its own.
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Engine/Selector_helpers.h"

float SelectorParts::ViewAspect()
{
    const float a = GFX_displayGetViewportAspect();
    return a > 0.0f ? a : 1.0f;
}
