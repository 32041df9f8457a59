/*
 * Grows the rectangle just enough to hold a point: x 10, width 5 and px 2 give x 2, width 13.
 */
#include "Source/Engine/PrimRectangle.h"

void PrimRectangle::include(float px, float py)
{
    const float right = x + width;
    const float bottom = y + height;
    const float newX = px < x ? px : x;
    const float newY = py < y ? py : y;
    width = (px > right ? px : right) - newX;
    height = (py > bottom ? py : bottom) - newY;
    x = newX;
    y = newY;
}
