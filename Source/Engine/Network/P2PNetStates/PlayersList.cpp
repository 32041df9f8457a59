/*
 * Keeps ids in a plain vector used as an insertion-ordered set; add and the equality test both
 * rest on the linear search in contains.
 */
#include "Source/Engine/Network/P2PNetStates/PlayersList.h"

#include <algorithm>
#include <stdexcept>

void PlayersList::add(uint64_t id)
{
    if (!contains(id))
        m_ids.push_back(id);
}

bool PlayersList::contains(uint64_t id) const { return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end(); }

uint64_t PlayersList::operator[](int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_ids.size())
        throw std::out_of_range("PlayersList index out of range");
    return m_ids[static_cast<size_t>(index)];
}

bool PlayersList::operator==(const PlayersList& other) const
{
    // Between lists without duplicates, equal sizes make a one-way check enough: {1, 2} equals {2,
    // 1}.
    if (size() != other.size())
        return false;
    for (uint64_t id : other.m_ids) {
        if (!contains(id))
            return false;
    }
    return true;
}

std::string PlayersList::ToString() const
{
    std::string text = "PList { ";
    for (uint64_t id : m_ids)
        text += std::to_string(id % 1000000) + " ";
    return text + "}";
}
