// The debug drawing records both editions queue alike: 2D points, lines, triangles, outlines and
// textured rectangles, 3D points, lines, triangles, cubes and cylinders. A colour is r, g, b, a from
// 0 to 1; 2D positions are screen units (0 to 1 from the bottom left), 3D ones world coordinates.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Texture;

struct DebugRenderShapes {
    struct Point2D {
        float x = 0.0f, y = 0.0f;
        vector4 colour;
    };
    // `w` goes to the line drawing: the ends' fourth component in the current edition, the
    // line's width in the legacy one.
    struct Line2D {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        vector4 colour;
        float w = 1.0f;
    };
    struct Tri2D {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
        vector4 colour;
    };
    // Two opposite corners.
    struct RectOutline {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        vector4 colour;
    };
    struct OvalOutline {
        float x = 0.0f, y = 0.0f, radiusX = 0.0f, radiusY = 0.0f;
        vector4 colour;
        float w = 1.0f;
    };
    struct QV2_Point {
        vector3 position;
        vector4 colour;
    };
    struct Line {
        vector3 start, end;
        vector4 colour;
    };
    struct Tri {
        vector3 corners[3];
        vector4 colour;
    };
    // Corners 0 to 3 are one face in order around it, 4 to 7 the opposite face, k + 4 facing k.
    struct Cube {
        vector3 corners[8];
        vector4 colour;
    };
    // Base centre, radii along x and z, height along y.
    struct Cylinder {
        vector3 base;
        float radiusX = 0.0f, radiusZ = 0.0f, height = 0.0f;
        vector4 colour;
        uint32_t segments = 0;
    };
    // A rectangle in screen units showing the whole texture (not owned).
    struct Texture2D {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        Texture* texture = nullptr;
        vector4 colour;
    };
};
