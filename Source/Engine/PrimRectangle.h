// A rectangle of the interface in screen units: x, y, width, height; and the rectangle operations.
#pragma once

struct PrimRectangle {
    float x;
    float y;
    float width;
    float height;

    // Grows the rectangle to hold the point (the legacy edition's, PrimRectangle_include.cpp).
    void include(float px, float py);
};

// The overlap; rectangles that do not overlap give a rectangle of no size at the nearer of their
// right and bottom edges.
void primRectIntersect(const PrimRectangle& a, const PrimRectangle& b, PrimRectangle& out);
// Trims the rectangle so that the point lies in its middle, each axis keeping the shorter side of
// the point; nothing when the point is outside it.
void primRectCentreOnPoint(PrimRectangle& rect, float cx, float cy);
// The smallest rectangle holding both.
void primRectUnion(const PrimRectangle& a, const PrimRectangle& b, PrimRectangle& out);
