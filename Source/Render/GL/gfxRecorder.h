// Until the rendering core drives OpenGL, what it would send to the device is recorded here so
// that its callers can be checked: every viewport that would reach glViewport, in order.
// Game thread only, like the rest of the rendering core.
#pragma once

#include <vector>

#include "Source/Render/GL/gfxTypes.h"

class GFXRecorder {
public:
    static const std::vector<displayRect>& viewports();
    static void clear();

    static void recordViewport(const displayRect& r);
};
