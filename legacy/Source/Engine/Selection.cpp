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

bool Selection::equalContents(const Selection& other) const
{
    if (count() != other.count())
        return false;
    for (const Ent* ent : other) {
        if (!has(ent))
            return false;
    }
    return true;
}

void Selection::makeElements(Predicate pred)
{
    m_list.erase(std::remove_if(m_list.begin(), m_list.end(), [pred](const Ent* ent) { return !pred(ent); }),
                 m_list.end());
}

void Selection::makeElementsNot(Predicate pred)
{
    m_list.erase(std::remove_if(m_list.begin(), m_list.end(), [pred](const Ent* ent) { return pred(ent); }),
                 m_list.end());
}

bool Selection::areAnyElements(Predicate pred) const { return std::any_of(m_list.begin(), m_list.end(), pred); }

bool Selection::areAllElements(Predicate pred) const { return std::all_of(m_list.begin(), m_list.end(), pred); }
