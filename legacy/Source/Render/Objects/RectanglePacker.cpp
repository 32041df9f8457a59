/*
 * Keeps one used width per row of the page and puts each rectangle just right of the widest use in
 * the chosen window of rows. Space is not given back, so a page only fills up.
 */
#include "Source/Render/Objects/RectanglePacker.h"

#include <algorithm>

RectanglePacker::RectanglePacker(unsigned long width, unsigned long height)
    : m_width(static_cast<uint32_t>(width)), m_height(static_cast<uint32_t>(height)),
      m_rows(static_cast<size_t>(height), 0u), m_free(uint64_t(width) * uint64_t(height))
{
}

bool RectanglePacker::AddRectangle(unsigned long width, unsigned long height, unsigned long& x, unsigned long& y)
{
    if (width > m_width || height > m_height || uint64_t(width) * uint64_t(height) > m_free)
        return false;
    const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    uint32_t best = m_width, bestRow = 0;
    // A rectangle of no height fits any row: it is placed at the top.
    for (uint32_t j = 0; h > 0 && j + h <= m_height; ++j) {
        const uint32_t used = *std::max_element(m_rows.begin() + j, m_rows.begin() + j + h);
        if (used < best) {
            best = used;
            bestRow = j;
        }
    }
    if (uint64_t(best) + w > m_width)
        return false;
    x = best;
    y = bestRow;
    for (uint32_t r = bestRow; r < bestRow + h; ++r) {
        // Gaps left of the rectangle count as used: on a 10 x 4 page, 4 x 2 and then 3 x 3 land at
        // (0, 0) and (4, 0), and the second takes 3 + 3 + 7 = 13.
        m_free -= (best + w) - m_rows[r];
        m_rows[r] = best + w;
    }
    m_right = std::max(m_right, best + w);
    m_bottom = std::max(m_bottom, bestRow + h);
    return true;
}
