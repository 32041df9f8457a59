// A label's clip rectangle: left, top, right, bottom as fractions of the viewport (y upward, top
// above bottom), applied with the renderer's scissor test between ClipBegin and ClipEnd (paired;
// nested ones restore in reverse order). Game thread only.
#pragma once

#include <cstdint>

#include "Source/Render/Objects/Mesh.h"

class ClipRect : public Core {
public:
    ClipRect() = default;
    void Set(float left, float top, float right, float bottom);
    // Scissors the viewport's part (each edge rounded to the nearest pixel) and keeps the test's state.
    void ClipBegin();
    void ClipEnd();

    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool isSet() const { return m_set; }

private:
    uint8_t m_previous = 0;
    bool m_set = false;
};
