// The boxes the game view draws round the selector's group targets, in both editions: each target
// whose kind asks for one (bit 2; pings' and resource groups' kinds do not), its screen rectangle
// widened about its centre to at least `minimum` on each side (a far group still shows a box).
// Display only. Game thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selector.h"

inline std::vector<PrimRectangle> muiMetaSelectionBoxes(const Selector& selector, float minimum)
{
    std::vector<PrimRectangle> boxes;
    for (uint32_t k = 0; k < selector.getNumMetaSelTarg(); ++k) {
        const MetaSelTarg* target = selector.getMetaSelTarg(k);
        if (target == nullptr || (target->m_kind & 2u) == 0)
            continue;
        PrimRectangle r{0.0f, 0.0f, 0.0f, 0.0f};
        target->getRectangle(&r, false, 0.0f);
        const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
        r.width = std::max(r.width, minimum);
        r.height = std::max(r.height, minimum);
        r.x = cx - r.width * 0.5f;
        r.y = cy - r.height * 0.5f;
        boxes.push_back(r);
    }
    return boxes;
}
