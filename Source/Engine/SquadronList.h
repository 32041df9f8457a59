// An ordered list of squadrons, the usual argument of orders and queries. Stand-in of the parts
// used so far; the players issue completes it (observers, batches).
#pragma once

#include <vector>

class Squadron;

class SquadronList {
public:
    // Appends unless present.
    void push_back(Squadron* squadron);
    bool remove(Squadron* squadron);
    size_t size() const { return m_list.size(); }
    Squadron* operator[](size_t i) const { return m_list[i]; }
    std::vector<Squadron*>::const_iterator begin() const { return m_list.begin(); }
    std::vector<Squadron*>::const_iterator end() const { return m_list.end(); }

private:
    std::vector<Squadron*> m_list;
};
