#include "Source/Engine/Selection.h"

#include <algorithm>
#include <utility>

#include "Source/Engine/Ent.h"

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
    return count() == other.count() &&
           std::all_of(other.begin(), other.end(), [this](const Ent* ent) { return has(ent); });
}

void Selection::keepWhere(Predicate pred, bool holds)
{
    m_list.erase(std::remove_if(m_list.begin(), m_list.end(), [pred, holds](const Ent* ent) { return pred(ent) != holds; }),
                 m_list.end());
}

// The box grows from the first member's interpolated centre; a sleeping member past it counts
// where it stands.
float Selection::getInterpolatedExtents(vector3* minOut, vector3* maxOut, vector3* centreOut) const
{
    if (m_list.empty())
        return 0.0f;
    vector3 box[2] = {m_list.front()->getInterpolatedGeometricCenter(), m_list.front()->getInterpolatedGeometricCenter()};
    for (auto it = m_list.begin() + 1; it != m_list.end(); ++it) {
        const Ent* ent = *it;
        const vector3 at = ent->isSleeping() ? ent->getPosition() : ent->getInterpolatedGeometricCenter();
        box[0].minimum(at);
        box[1].maximum(at);
    }
    const vector3 mid = (box[0] + box[1]) * 0.5f;
    for (auto [out, value] : {std::pair<vector3*, vector3>{minOut, box[0]}, {maxOut, box[1]}, {centreOut, mid}}) {
        if (out != nullptr)
            *out = value;
    }
    return (box[1] - mid).length();
}
