// A legacy list of squadrons in the order they were added, each at most once: what a player's
// awake, sleeping and builder lists and a transfer's argument need. Its observers, strike-group
// and batch orders and save come with the legacy squadrons. Game thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

class Squadron;

// stand-in: qv_players_prevel
class SquadronList {
public:
    typedef std::vector<Squadron*>::const_iterator const_iterator;

    bool has(const Squadron* squadron) const
    {
        return std::find(m_list.begin(), m_list.end(), squadron) != m_list.end();
    }
    // At the end unless it is there already (null is ignored).
    void push_back(Squadron* squadron)
    {
        if (squadron != nullptr && !has(squadron))
            m_list.push_back(squadron);
    }
    void push_back_no_find(Squadron* squadron) { m_list.push_back(squadron); }
    // False when it was not listed.
    bool remove(const Squadron* squadron)
    {
        const auto found = std::find(m_list.begin(), m_list.end(), squadron);
        if (found == m_list.end())
            return false;
        m_list.erase(found);
        return true;
    }
    void clear() { m_list.clear(); }
    uint32_t count() const { return static_cast<uint32_t>(m_list.size()); }
    bool empty() const { return m_list.empty(); }
    Squadron* getSquadronAtIndex(int32_t index) const
    {
        return index >= 0 && static_cast<size_t>(index) < m_list.size() ? m_list[static_cast<size_t>(index)] : nullptr;
    }
    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }

private:
    std::vector<Squadron*> m_list;
};
