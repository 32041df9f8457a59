/*
 * Keeps patch record pointers in name order, so that find can halve its range instead of walking
 * the list. Both changing methods sort before they return, and find relies on that order.
 */
#include "src/Shared/Cross/seInterface2/sePatchInfoList.h"

#include <cstring>

#include "VRK3/Public/Emu/MSVC/Override/algorithm"

void sePatchInfoList::push_back(PatchID::Info* info)
{
    m_list.push_back(info);
    VRK::StdLib::Sort::sort(m_list.begin(), m_list.end(), PatchIDInfoLess());
}

sePatchInfoList::iterator sePatchInfoList::erase(iterator first, iterator last)
{
    // The offset is taken before the removal, since erasing invalidates first; the same offset
    // then names the element that followed the range.
    const auto at = first - m_list.begin();
    m_list.erase(first, last);
    VRK::StdLib::Sort::sort(m_list.begin(), m_list.end(), PatchIDInfoLess());
    return m_list.begin() + at;
}

sePatchInfoList::iterator sePatchInfoList::find(const char* name)
{
    if (name == nullptr)
        return end();
    // The first record whose name is not below the given one.
    auto low = m_list.begin();
    auto count = m_list.end() - low;
    while (count > 0) {
        const auto half = count / 2;
        auto middle = low + half;
        if (std::strcmp((*middle)->name.c_str(), name) < 0) {
            low = middle + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return (low != m_list.end() && (*low)->name == name) ? low : end();
}
