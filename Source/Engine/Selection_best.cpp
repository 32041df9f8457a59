// The member a comparison prefers, both editions': a later member replaces the best only when it
// compares strictly less, so ties keep the earlier one.
#include "Source/Engine/Selection.h"

Ent* Selection::minElement(const MinElementCompare& compare) const
{
    if (m_list.empty())
        return nullptr;
    Ent* best = m_list[0];
    for (uint32_t i = 1; i < m_list.size(); ++i) {
        if (compare.Compare(*m_list[i], *best))
            best = m_list[i];
    }
    return best;
}
