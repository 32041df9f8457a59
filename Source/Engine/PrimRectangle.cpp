/*
 * Intersects, joins and trims rectangles on plain floats, each axis handled on its own.
 */
#include "Source/Engine/PrimRectangle.h"

#include <cmath>

namespace {

float Min(float a, float b) { return a < b ? a : b; }
float Max(float a, float b) { return a > b ? a : b; }

}  // namespace

void primRectIntersect(const PrimRectangle& a, const PrimRectangle& b, PrimRectangle& out)
{
    // Edges are computed before `out` is written, so `out` may be `a` or `b`. {0,0,10,10} with
    // {6,4,10,10} gives {6,4,4,6}.
    const float left = Max(a.x, b.x);
    const float right = Min(a.x + a.width, b.x + b.width);
    const float top = Max(a.y, b.y);
    const float bottom = Min(a.y + a.height, b.y + b.height);
    if (left <= right && bottom >= top)
        out = PrimRectangle{left, top, std::fabs(right - left), std::fabs(bottom - top)};
    else
        out = PrimRectangle{right, bottom, 0.0f, 0.0f};
}

void primRectCentreOnPoint(PrimRectangle& rect, float cx, float cy)
{
    // The right and bottom edges count as outside; a NaN coordinate also ends here.
    if (!(rect.x <= cx && cx < rect.x + rect.width && rect.y <= cy && cy < rect.y + rect.height))
        return;
    // For x 0 and width 10, a point at 3 gives 0 to 6, and a point at 8 gives 6 to 10.
    const float left = cx - rect.x, right = rect.x + rect.width - cx;
    if (right > left) {
        rect.width = 2.0f * left;
    } else {
        rect.x += left - right;
        rect.width -= left - right;
    }
    const float below = cy - rect.y, above = rect.y + rect.height - cy;
    if (above > below) {
        rect.height = 2.0f * below;
    } else {
        rect.y += below - above;
        rect.height -= below - above;
    }
}

void primRectUnion(const PrimRectangle& a, const PrimRectangle& b, PrimRectangle& out)
{
    const float x = Min(a.x, b.x);
    const float y = Min(a.y, b.y);
    out = PrimRectangle{x, y, Max(a.x + a.width, b.x + b.width) - x, Max(a.y + a.height, b.y + b.height) - y};
}
