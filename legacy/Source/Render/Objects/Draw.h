// The legacy 2D drawing object: a 2D projection around interface drawing (depth test, culling and
// lighting off) and rectangle outlines, through the renderer table of Core. One instance.
#pragma once

#include <cstdint>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/Mesh.h"

class Material;

class Draw : public Core {
public:
    static Draw* getInstance();
    bool release() override;

    // False when already in 2D. Else saves the projection, projects (left, right, bottom, top) of
    // rect (0, 1, 0, 1 without one) with the model-view identity, applies the material and turns
    // depth test, culling and lighting off, saving each.
    bool begin2D(vector4* rect);
    // False when not in 2D; else puts back the projection, model-view and the three capabilities.
    bool end2D();
    // The outline of (x, y) to (x + w, y + h) as a line loop of that colour and line width (the
    // line width is put back after).
    void rectOutline(float x, float y, float w, float h, const vector4& colour, float width);
    // Any rectangle of x, y, width and height (the interface's PrimRectangle).
    template <class Rect>
    void rectOutline(const Rect& rect, const vector4& colour, float width)
    {
        rectOutline(rect.x, rect.y, rect.width, rect.height, colour, width);
    }

    bool in2D() const { return m_in2D != 0; }
    // The drawing area of the 2D projection, or null (outside 2D or without one).
    const vector4* rect() const { return m_rect; }
    const matrix4& savedProjection() const { return m_savedProjection; }

private:
    Draw();
    ~Draw() override;

    Material* m_material;
    uint8_t m_in2D = 0;
    matrix4 m_savedProjection = matrix4::ident;
    uint8_t m_savedCaps[3] = {0, 0, 0};
    vector4* m_rect = nullptr;

    static Draw* s_instance;
    friend void Draw_releaseInstance();
};
// Deletes the instance when there is one.
void Draw_releaseInstance();
