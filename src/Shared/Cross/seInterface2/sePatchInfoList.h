// The engine's list of every patch record, kept sorted by name in byte order with the compatible
// sort, so that a name is found by binary search and the order is the same on every machine.
#pragma once

#include <vector>

#include "src/Shared/Cross/seInterface2/PatchID.h"

class sePatchInfoList {
public:
    using iterator = std::vector<PatchID::Info*>::iterator;

    // Appends, then sorts the whole list.
    void push_back(PatchID::Info* info);
    // Removes a range, then sorts again.
    iterator erase(iterator first, iterator last);
    // The record of that name, else end().
    iterator find(const char* name);

    iterator begin() { return m_list.begin(); }
    iterator end() { return m_list.end(); }
    size_t size() const { return m_list.size(); }
    bool empty() const { return m_list.empty(); }
    PatchID::Info* operator[](size_t i) const { return m_list[i]; }

private:
    std::vector<PatchID::Info*> m_list;
};
