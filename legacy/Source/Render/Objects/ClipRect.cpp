/*
 * Turns a rectangle kept as fractions of the viewport into a pixel scissor box, and puts the
 * scissor test's former state back afterwards.
 */
#include "Source/Render/Objects/ClipRect.h"

#include "Source/Render/GL/rglTable.h"

namespace {
constexpr unsigned int kScissorTest = 59;
}  // namespace

void ClipRect::Set(float l, float t, float r, float b)
{
    left = l;
    top = t;
    right = r;
    bottom = b;
    m_set = true;
}

void ClipRect::ClipBegin()
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    int x = 0, y = 0, width = 0, height = 0;
    gl->getViewport(&x, &y, &width, &height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Adding 0.5 before the cast rounds to the nearest pixel: left 0.25 in a viewport 801 wide at
    // x 0 gives 200.75, cut to 200.
    const int sx = static_cast<int>(static_cast<float>(x) + left * w + 0.5f);
    const int sy = static_cast<int>(static_cast<float>(y) + bottom * h + 0.5f);
    const int sw = static_cast<int>((right - left) * w + 0.5f);
    const int sh = static_cast<int>((top - bottom) * h + 0.5f);
    // An upside-down rectangle scissors nothing rather than a size wrapped to four billion.
    gl->scissor(sx, sy, static_cast<unsigned int>(sw > 0 ? sw : 0), static_cast<unsigned int>(sh > 0 ? sh : 0));
    // ClipEnd needs this former state to leave the test on when the pair sits inside another.
    m_previous = gl->setCap(kScissorTest, true) ? 1 : 0;
}

void ClipRect::ClipEnd()
{
    if (Core::m_gl != nullptr)
        Core::m_gl->setCap(kScissorTest, m_previous != 0);
}
