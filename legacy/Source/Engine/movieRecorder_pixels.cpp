// A movie frame read back through the renderer's table (3848 RGBA, 3847 RGB bytes); nothing
// without a table.
#include "Source/Engine/movieRecorder_pixels.h"

#include <cstdint>

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"

void movieRecorderReadFrame(int width, int height, bool rgba, void* out)
{
    if (rndTable* gl = Core::m_gl)
        gl->getPixels(0, 0, width, height, static_cast<PixelFormat>(rgba ? 3848u : 3847u), 8, out);
}
