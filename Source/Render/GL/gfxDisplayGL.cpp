// The cached viewport and scissor: the parts of the display that reach OpenGL.
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxGL.h"

void GFX_displaySetViewport(displayRect r)
{
    gen3WS& ws = gG3WS;
    // The force flag gets a rectangle sent even when it equals the cached one; it is cleared below
    // and so lasts for one call.
    if (!ws.viewportForce && r == ws.viewport)
        return;
    ws.viewportForce = false;
    ws.viewport = r;
    // 1920 x 1080 gives about 1.778 and an inverse of 0.5625; a zero width gives 0 for both.
    ws.viewportAspect = r.height == 0 ? 1.0f : static_cast<float>(r.width) / static_cast<float>(r.height);
    ws.viewportOOAspect = ws.viewportAspect > 0.0f ? 1.0f / ws.viewportAspect : 0.0f;
    gGL.Viewport(r.x, r.y, static_cast<GLsizei>(r.width), static_cast<GLsizei>(r.height));
}

void GFX_displayGetViewport(displayRect* r)
{
    if (r != nullptr)
        *r = gG3WS.viewport;
}

float GFX_displayGetViewportAspect() { return gG3WS.viewportAspect; }

float GFX_displayGetViewportOOAspect() { return gG3WS.viewportOOAspect; }

void GFX_displaySetScissor(displayRect r)
{
    gen3WS& ws = gG3WS;
    // With the test off the rectangle is sent again even if unchanged.
    if (ws.scissorOn && r == ws.scissor)
        return;
    ws.scissor = r;
    gGL.Scissor(r.x, r.y, static_cast<GLsizei>(r.width), static_cast<GLsizei>(r.height));
    if (!ws.scissorOn) {
        gGL.Enable(GL_SCISSOR_TEST);
        ws.scissorOn = true;
    }
}

void GFX_displayClearScissor()
{
    gen3WS& ws = gG3WS;
    if (!ws.scissorOn)
        return;
    // The cached rectangle stays, but with the flag off the next GFX_displaySetScissor cannot
    // return early on it.
    gGL.Disable(GL_SCISSOR_TEST);
    ws.scissorOn = false;
}
