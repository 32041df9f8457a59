// A movie frame read back through the graphics layer.
#include "Source/Engine/movieRecorder_pixels.h"

#include <cstdint>

#include "Source/Render/GL/gfxContext.h"

void movieRecorderReadFrame(int width, int height, bool rgba, void* out)
{
    const displayRect all{0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    GFX_displayGetPixels(all, rgba ? PIXEL_RGBA : PIXEL_RGB, out);
}
