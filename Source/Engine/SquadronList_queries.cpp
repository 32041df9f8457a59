// A squadron list's copies, indexed access, membership, mean position and observers' removal: both
// editions' lists answer them alike (SquadronList.h).
#include <algorithm>

#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Mathlib/vector3.h"

SquadronList::SquadronList(const SquadronList& other)
{
    for (Squadron* squadron : other.m_list)
        push_back_no_find(squadron);
}

SquadronList& SquadronList::operator=(const SquadronList& other)
{
    if (this == &other)
        return *this;
    clear();
    for (Squadron* squadron : other.m_list)
        push_back_no_find(squadron);
    return *this;
}

Squadron* SquadronList::getSquadronAtIndex(int32_t i) const
{
    if (i < 0 || static_cast<size_t>(i) >= m_list.size())
        return nullptr;
    return m_list[static_cast<size_t>(i)];
}

bool SquadronList::has(const Squadron* squadron) const
{
    return std::find(m_list.begin(), m_list.end(), squadron) != m_list.end();
}

void SquadronList::getAveragePositionDtrm(vector3& out) const
{
    // An empty list has no mean: the origin, not a division by zero.
    out = vector3::zero;
    if (m_list.empty())
        return;
    vector3 sum = vector3::zero;
    for (const Squadron* squadron : m_list)
        sum = sum + squadron->getPositionDtrm();
    out = sum * (1.0f / static_cast<float>(m_list.size()));
}

void SquadronList::Remove_Observer(Observer* observer)
{
    const auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it == m_observers.end())
        return;
    *it = m_observers.back();
    m_observers.pop_back();
}
