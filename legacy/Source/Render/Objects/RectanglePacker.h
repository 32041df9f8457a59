// Places glyph rectangles on a page: each row of texels remembers how far from the left it is
// used; a rectangle goes at the left of the window of rows whose greatest use is least (the
// topmost of equal ones), so the page fills its left edge downward first.
#pragma once

#include <cstdint>
#include <vector>

class RectanglePacker {
public:
    RectanglePacker(unsigned long width, unsigned long height);
    // False when the rectangle is wider, taller or larger in area than what is free, or no window
    // of rows leaves room for it; otherwise its place in (x, y), the rows' use raised. 
    bool AddRectangle(unsigned long width, unsigned long height, unsigned long& x, unsigned long& y);

    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }
    uint64_t freeArea() const { return m_free; }
    uint32_t right() const { return m_right; }
    uint32_t bottom() const { return m_bottom; }

private:
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::vector<uint32_t> m_rows;
    uint64_t m_free = 0;
    uint32_t m_right = 0;
    uint32_t m_bottom = 0;
};
