/*
 * Appends viewports to one static list, built on first use, which callers read by reference and
 * clear empties.
 */
#include "Source/Render/GL/gfxRecorder.h"

namespace {

std::vector<displayRect>& Viewports()
{
    static std::vector<displayRect> list;
    return list;
}

}  // namespace

const std::vector<displayRect>& GFXRecorder::viewports() { return Viewports(); }

void GFXRecorder::clear() { Viewports().clear(); }

void GFXRecorder::recordViewport(const displayRect& r) { Viewports().push_back(r); }
