#include "Source/Engine/Selection.h"

#include <algorithm>

// The save and restore are both editions' (Selection_save.cpp).

bool Selection::has(const Ent* ent) const { return std::find(m_list.begin(), m_list.end(), ent) != m_list.end(); }

void Selection::push_back(Ent* ent)
{
    if (ent != nullptr && !has(ent))
        m_list.push_back(ent);
}

bool Selection::remove(const Ent* ent)
{
    const auto at = std::find(m_list.begin(), m_list.end(), ent);
    if (at == m_list.end())
        return false;
    m_list.erase(at);
    return true;
}
